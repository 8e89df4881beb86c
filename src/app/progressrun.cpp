#include "app/progressrun.h"

#include "document/uiservices.h"
#include "publish/workerthreads.h"

#include <QApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// The longest the windows wait for a turn while the work goes on.
constexpr int turnMs = 15;

} // namespace

ProgressRun::ProgressRun(QWidget *parent, const QString &title, const QString &label)
{
    UiServices::standApart(m_dialog, parent);
    m_dialog.setMinimumSize(400, 50);
    m_dialog.setWindowModality(Qt::ApplicationModal);
    m_dialog.setWindowTitle(title);
    m_dialog.setLabelText(label);
    m_dialog.setRange(0, 100);
    // Reaching its end, the dialog would forget a Cancel pressed as it got
    // there, and the next part of the work would start it anew.
    m_dialog.setAutoReset(false);
    m_dialog.setAutoClose(false);
    // Starts the dialog's clock: it shows itself once the work outlasts its
    // minimum duration, or promises to.
    m_dialog.setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;
    m_sinceTurn.start();
}

ProgressRun::~ProgressRun()
{
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
    m_dialog.hide();
}

void ProgressRun::setShare(int from, int to)
{
    m_from = qBound(0, from, 100);
    m_to = qBound(m_from, to, 100);
}

bool ProgressRun::report(qint64 done, qint64 total)
{
    const qint64 reached = total > 0 ? qBound(qint64(0), done, total) * (m_to - m_from) / total : 0;
    const int value = m_from + int(reached);
    // A cancelled dialog is not brought back by a value.
    const bool moved = value > m_shown && !m_cancelled;
    if (moved) {
        m_shown = value;
        m_dialog.setValue(value);
    }
    turn(moved);
    return !m_cancelled;
}

void ProgressRun::turn(bool now)
{
    if (!now && m_sinceTurn.elapsed() < turnMs)
        return;
    m_sinceTurn.restart();
    if (m_busyCursor && m_dialog.isVisible()) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    // A modal dialog on screen keeps the input from the windows; until it
    // shows, and once it was cancelled, they take none.
    const bool dialogTakesInput = m_dialog.isVisible() && m_dialog.isModal() && !m_cancelled;
    QCoreApplication::processEvents(dialogTakesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_cancelled = m_cancelled || m_dialog.wasCanceled();
}

bool ProgressRun::runAway(qint64 count, const std::function<void(Away &)> &work, qint64 done, qint64 total)
{
    const auto reached = [done, total, count](qint64 counted) {
        return count > 0 ? done + (total - done) * qBound(qint64(0), counted, count) / count : done;
    };
    Away away;
    // Whether the work ended, which the window's thread waits for.
    struct
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
    } end;
    std::vector<WorkerThreads::Thread> thread;
    const bool started = WorkerThreads::tryStart(thread, [&work, &away, &end] {
        work(away);
        {
            const std::lock_guard<std::mutex> lock(end.mutex);
            end.finished = true;
        }
        end.ended.notify_one();
    });
    if (!started) {
        // No thread to be had: the work runs here, and the windows wait.
        work(away);
        return report(reached(away.done), total);
    }
    for (;;) {
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(end.mutex);
            end.ended.wait_for(lock, std::chrono::milliseconds(turnMs), [&end] { return end.finished; });
            finished = end.finished;
        }
        if (!report(reached(away.done), total))
            away.stop = true;
        if (finished)
            break;
    }
    thread.front().join();
    return !m_cancelled;
}
