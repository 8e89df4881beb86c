#include "app/projectcopyrun.h"

#include "document/projectcopy.h"
#include "publish/progresswait.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>

#include <atomic>

ProjectCopyRun::ProjectCopyRun(ProjectCopy &copy, QProgressDialog &progress)
    : m_copy(copy)
    , m_progress(progress)
{
}

ProjectCopyRun::Result ProjectCopyRun::run(QString *error)
{
    const qint64 total = m_copy.bytesToCopy();
    m_leftCopies = false;
    m_progress.setRange(0, 100);
    // Reaching its end, the dialog would forget a Cancel pressed as it got
    // there.
    m_progress.setAutoReset(false);
    // Starts the dialog's clock: it shows itself once the copy outlasts its
    // minimum duration.
    m_progress.setValue(0);

    ProgressWait wait(&m_progress);
    int shown = 0;
    // Shows the progress up to the bytes copied and lets the windows paint;
    // whether the copy may go on.
    const auto keepGoing = [&](qint64 copied) {
        // The share reached, as it is: the dialog judges from it whether
        // the copy takes long enough to show itself.
        const int share = total > 0 ? int(qBound(qint64(0), copied * 100 / total, qint64(100))) : 100;
        if (share > shown && !wait.cancelled()) {
            shown = share;
            return wait.show(share);
        }
        return wait.answer();
    };
    QString failure;
    bool copied = false;
    std::atomic<qint64> bytesCopied{0};
    std::atomic<bool> stop{false};
    const QThread *windowThread = QThread::currentThread();
    wait.run(
        [&] {
            copied = m_copy.copy(&failure, [&](qint64 bytes) {
                // Where no thread could be had, the copy runs here, and
                // the windows paint between its blocks.
                if (QThread::currentThread() == windowThread)
                    return keepGoing(bytes);
                bytesCopied = bytes;
                return !stop;
            });
        },
        [&] {
            if (!keepGoing(bytesCopied))
                stop = true;
        });
    const bool cancelled = wait.cancelled();

    if (cancelled || !copied) {
        // A copy stopped removed what it made; one that ended before the
        // Cancel was seen has it removed here.
        m_leftCopies = !m_copy.removeCopies();
        if (cancelled)
            return Result::Cancelled;
        if (error)
            *error = failure;
        return Result::Failed;
    }
    return Result::Copied;
}
