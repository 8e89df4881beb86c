#include "publish/progresswait.h"

#include "publish/workerthreads.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace {

// A turn of the event loop this often keeps the windows smooth; calls in
// between cost next to nothing.
constexpr qint64 answerMs = 10;

} // namespace

ProgressWait::ProgressWait(QProgressDialog *dialog)
    : m_dialog(dialog)
    , m_hasDialog(dialog != nullptr)
{
}

ProgressWait::~ProgressWait()
{
    if (m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
}

int ProgressWait::valueAt(const QProgressDialog *dialog, double percent)
{
    if (!dialog)
        return 0;
    const int minimum = dialog->minimum();
    const int maximum = dialog->maximum();
    // Never above the share reached: a value a hair under a whole step is
    // taken for it.
    const double value = std::floor(double(minimum) + double(maximum - minimum) * percent / 100.0 + 1e-9);
    return int(std::clamp(value, double(minimum), double(maximum)));
}

bool ProgressWait::reach(double percent)
{
    return show(valueAt(m_dialog, percent));
}

bool ProgressWait::show(int value)
{
    if (m_dialog && !m_dialog->wasCanceled())
        m_dialog->setValue(value);
    return answer();
}

bool ProgressWait::answer()
{
    if (!m_sinceTurn.isValid() || m_sinceTurn.elapsed() >= answerMs)
        turn();
    return !cancelled();
}

bool ProgressWait::cancelled() const
{
    // A dialog deleted under the run counts as a cancel.
    return m_hasDialog && (!m_dialog || m_dialog->wasCanceled());
}

void ProgressWait::turn()
{
    // A modal dialog on screen keeps the input from the other windows; until
    // it shows, and once it was cancelled, they take none.
    const bool dialogTakesInput = m_dialog && m_dialog->isVisible()
                                  && m_dialog->windowModality() == Qt::ApplicationModal && !m_dialog->wasCanceled();
    const bool busy = !dialogTakesInput && qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (busy != m_busyCursor) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        m_busyCursor = busy;
    }
    QCoreApplication::processEvents(dialogTakesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_sinceTurn.restart();
}

bool ProgressWait::until(const std::function<bool(std::chrono::milliseconds)> &done)
{
    bool ended = false;
    while (!cancelled()) {
        ended = done(slice);
        if (ended) {
            answer();
            break;
        }
        turn();
    }
    // What the author reads next (a question, the closing message) shows
    // the usual cursor.
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    return ended;
}

void ProgressWait::through(const std::function<bool(std::chrono::milliseconds)> &done)
{
    while (!done(slice))
        turn();
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
}

void ProgressWait::run(const std::function<void()> &work, const std::function<void()> &eachSlice)
{
    struct
    {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        std::exception_ptr thrown;
    } shared;
    std::vector<WorkerThreads::Thread> thread;
    const bool started = WorkerThreads::tryStart(thread, [&shared, &work] {
        std::exception_ptr thrown;
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(shared.mutex);
        shared.thrown = thrown;
        shared.done = true;
        shared.ended.notify_all();
    });
    if (!started) {
        work();
        return;
    }
    through([&shared, &eachSlice](std::chrono::milliseconds wait) {
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            done = shared.ended.wait_for(lock, wait, [&shared] { return shared.done; });
        }
        if (eachSlice)
            eachSlice();
        return done;
    });
    thread.front().join();
    if (shared.thrown)
        std::rethrow_exception(shared.thrown);
}
