// How the window's thread waits, in a run under a progress dialog, for work
// done elsewhere (the workers that read and cut the pictures, a walk through
// the files of a tour): in short slices, between which the event loop
// turns, so that the windows go on painting and answering the desktop, the
// dialog moves and shows itself once the run outlasts its minimum duration,
// and a press of its Cancel is seen at once. While the dialog is not on
// screen (not yet, set aside for a question, or cancelled), the windows take
// no input and show a busy cursor: what the author does meanwhile waits, as
// it would for a busy window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <chrono>
#include <functional>

class ProgressWait
{
public:
    // dialog may be null: nothing shows progress and nothing cancels, but
    // the windows still paint while the run waits.
    explicit ProgressWait(QProgressDialog *dialog);
    ~ProgressWait();

    ProgressWait(const ProgressWait &) = delete;
    ProgressWait &operator=(const ProgressWait &) = delete;

    // The dialog's value for a share of the run in percent, fractions too,
    // on the dialog's own range: a range finer than 0 to 100 moves at every
    // step of a run of many items. 0 without a dialog.
    static int valueAt(const QProgressDialog *dialog, double percent);

    // Sets the dialog to the share, or to a value of its range, and keeps
    // the windows answering; false once the author cancelled (also when the
    // dialog went).
    bool reach(double percent);
    bool show(int value);
    // Lets the event loop turn when it has not for a moment: cheap enough
    // to call for each of many files. False once the author cancelled.
    bool answer();
    bool cancelled() const;
    // Names the step the run is at in the dialog's label, on a line of its
    // own what it is at within it; nothing without a dialog.
    void name(const QString &step);

    // How long done() may wait in one slice.
    static constexpr std::chrono::milliseconds slice{20};
    // Calls done(slice), which waits at most that long for the work and
    // says whether it has ended, with a turn of the event loop after each,
    // until it is true; false as soon as the author cancelled before (the
    // work may then still run).
    bool until(const std::function<bool(std::chrono::milliseconds)> &done);
    // The same to the end, whatever the author does meanwhile: for work that
    // cannot stop half way, or what is left of a run already stopped.
    void through(const std::function<bool(std::chrono::milliseconds)> &done);
    // Runs work on a thread of its own and waits for its end as through()
    // does, calling eachSlice (where given) on this thread after every
    // slice of the wait; where the system starts no thread, work runs here.
    void run(const std::function<void()> &work, const std::function<void()> &eachSlice = {});

private:
    void turn();

    QPointer<QProgressDialog> m_dialog;
    const bool m_hasDialog;
    QElapsedTimer m_sinceTurn;
    bool m_busyCursor = false;
};
