#include "document/importrun.h"

#include "document/cutshortnotice.h"
#include "document/uiservices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

constexpr uint importStackBytes = 2u << 20;

} // namespace

int ImportRun::run(QWidget *parent, const QString &title, int count, const std::function<QString(int)> &label,
                   const std::function<void(int)> &step)
{
    if (count <= 0)
        return 0;
    // Pictures cut short are named once the import is over, in one warning.
    const CutShortNotice::Gathering gathering;
    // It stands apart from the window that asked, whose look is not its own.
    QProgressDialog dialog;
    UiServices::standApart(dialog, parent);
    UiServices::cancelOnlyByHand(dialog);
    dialog.setMinimumSize(400, 50);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(title);
    dialog.setRange(0, count);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    dialog.setLabelText(label(0));
    dialog.show();

    std::atomic<bool> cancelled{false};
    std::atomic<int> done{0};
    bool finished = false;
    QEventLoop loop;
    // Cancelled, the dialog goes at once; the file being read is finished.
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, [&cancelled, &loop] {
        cancelled = true;
        loop.quit();
    });
    const auto stepDone = [&dialog, &label, &cancelled, count](int i) {
        // A dialog cancelled is not brought back.
        if (cancelled)
            return;
        dialog.setValue(i + 1);
        if (i + 1 < count)
            dialog.setLabelText(label(i + 1));
    };

    std::unique_ptr<QThread> thread(QThread::create([&] {
        for (int i = 0; i < count && !cancelled; ++i) {
            step(i);
            done = i + 1;
            QMetaObject::invokeMethod(&dialog, [&stepDone, i] { stepDone(i); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            &loop,
            [&finished, &loop] {
                finished = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    }));
    thread->setStackSize(importStackBytes);
    thread->start();
    if (!thread->isRunning()) {
        // Without a thread the steps run here, the dialog painted between.
        thread.reset();
        for (int i = 0; i < count && !cancelled; ++i) {
            step(i);
            done = i + 1;
            stepDone(i);
            QCoreApplication::processEvents();
        }
        return done;
    }
    // While the dialog is up, it alone takes the author's input; once it is
    // gone, input waits until the import is over.
    while (!finished)
        loop.exec(dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    return done;
}
