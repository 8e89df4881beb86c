#include "publish/progresswait.h"

#include "publish/workerthreads.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <exception>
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

void ProgressWait::name(const QString &step)
{
    if (m_dialog && m_dialog->labelText() != step)
        m_dialog->setLabelText(step);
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
    std::exception_ptr thrown;
    std::vector<WorkerThreads::Thread> thread;
    const bool started = WorkerThreads::tryStart(thread, [&thrown, &work] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
    });
    if (!started) {
        work();
        return;
    }
    // Until the thread has ended, not only its work: its end may take a
    // while on a busy machine, and is waited for in slices too.
    through([&thread, &eachSlice](std::chrono::milliseconds wait) {
        const bool ended = thread.front().joinFor(wait);
        if (eachSlice)
            eachSlice();
        return ended;
    });
    if (thrown)
        std::rethrow_exception(thrown);
}
