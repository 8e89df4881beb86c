// How long work done for the window (reading or writing a large project)
// keeps the window answering: between its parts the work says how far it
// got, which lets the windows paint and the author cancel, and it hands its
// slow file work to a thread of its own. The window's side puts it in place
// (ProgressRun); work given none runs straight through, as it did before.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

class WorkProgress
{
public:
    // What work running away from the window's thread and the window tell
    // each other.
    struct Away
    {
        // How far the work got, from 0 up to the count it was given.
        std::atomic<qint64> done{0};
        // Set once the author cancelled: the work stops as soon as it can.
        std::atomic<bool> stop{false};
    };

    virtual ~WorkProgress() = default;

    // done of total so far. False once the author cancelled: the work then
    // stops, leaving what it works on as it was before it began.
    virtual bool report(qint64 done, qint64 total) = 0;

    // Runs work on a thread of its own (on the calling one when none can be
    // had) and returns once it ended, reporting meanwhile from done up to
    // total as the work counts up to count. False when the author cancelled
    // meanwhile. work must leave alone what the window's thread uses.
    virtual bool runAway(qint64 count, const std::function<void(Away &)> &work, qint64 done, qint64 total) = 0;

    // Runs step(0) .. step(count - 1) in turn so (on the calling thread
    // without progress); the steps not begun when the author cancelled
    // never run.
    static bool runSteps(WorkProgress *progress, int count, const std::function<void(int)> &step, qint64 done,
                         qint64 total)
    {
        if (!progress) {
            for (int i = 0; i < count; ++i)
                step(i);
            return true;
        }
        return progress->runAway(
            count,
            [count, &step](Away &away) {
                for (int i = 0; i < count && !away.stop; ++i) {
                    step(i);
                    away.done = i + 1;
                }
            },
            done, total);
    }
};
