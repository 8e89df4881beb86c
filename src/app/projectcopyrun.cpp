#include "app/projectcopyrun.h"

#include "document/projectcopy.h"
#include "publish/workerthreads.h"

#include <QApplication>
#include <QProgressDialog>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

ProjectCopyRun::ProjectCopyRun(ProjectCopy &copy, QProgressDialog &progress)
    : m_copy(copy)
    , m_progress(progress)
{
}

ProjectCopyRun::Result ProjectCopyRun::run(QString *error)
{
    m_total = m_copy.bytesToCopy();
    m_shown = 0;
    m_cancelled = false;
    m_leftCopies = false;
    m_progress.setRange(0, 100);
    // Reaching its end, the dialog would forget a Cancel pressed as it got
    // there.
    m_progress.setAutoReset(false);
    // Starts the dialog's clock: it shows itself once the copy outlasts its
    // minimum duration.
    m_progress.setValue(0);
    // The windows take no input until the dialog shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;

    QString failure;
    bool copied = false;
    // What the copying thread tells the window's.
    struct
    {
        std::mutex mutex;
        std::condition_variable changed;
        qint64 copied = 0;
        bool done = false;
        std::atomic<bool> stop{false};
    } shared;
    std::vector<WorkerThreads::Thread> thread;
    const bool started = WorkerThreads::tryStart(thread, [this, &shared, &failure, &copied] {
        copied = m_copy.copy(&failure, [&shared](qint64 bytes) {
            {
                const std::lock_guard<std::mutex> lock(shared.mutex);
                shared.copied = bytes;
            }
            shared.changed.notify_one();
            return !shared.stop;
        });
        {
            const std::lock_guard<std::mutex> lock(shared.mutex);
            shared.done = true;
        }
        shared.changed.notify_one();
    });
    if (started) {
        qint64 seen = -1;
        for (;;) {
            bool done = false;
            {
                std::unique_lock<std::mutex> lock(shared.mutex);
                shared.changed.wait_for(lock, std::chrono::milliseconds(50),
                                        [&shared, seen] { return shared.done || shared.copied != seen; });
                seen = shared.copied;
                done = shared.done;
            }
            if (!keepGoing(seen))
                shared.stop = true;
            if (done)
                break;
        }
        thread.front().join();
    } else {
        // No thread to be had: the copy runs here, and the windows paint
        // between its blocks.
        copied = m_copy.copy(&failure, [this](qint64 bytes) { return keepGoing(bytes); });
    }
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
    m_busyCursor = false;

    if (m_cancelled || !copied) {
        // A copy stopped removed what it made; one that ended before the
        // Cancel was seen has it removed here.
        m_leftCopies = !m_copy.removeCopies();
        if (m_cancelled)
            return Result::Cancelled;
        if (error)
            *error = failure;
        return Result::Failed;
    }
    return Result::Copied;
}

bool ProjectCopyRun::keepGoing(qint64 copied)
{
    // The share reached, as it is: the dialog judges from it whether the
    // copy takes long enough to show itself.
    const int share = m_total > 0 ? int(qBound(qint64(0), copied * 100 / m_total, qint64(100))) : 100;
    if (share > m_shown && !m_cancelled) {
        m_shown = share;
        m_progress.setValue(share);
        m_cancelled = m_progress.wasCanceled();
    }
    if (m_busyCursor && m_progress.isVisible()) {
        QApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    // A modal dialog on screen keeps the input from the windows; until it
    // shows, and once it was cancelled, they take none.
    const bool dialogTakesInput = m_progress.isVisible() && m_progress.isModal() && !m_cancelled;
    QCoreApplication::processEvents(dialogTakesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_cancelled = m_cancelled || m_progress.wasCanceled();
    return !m_cancelled;
}
