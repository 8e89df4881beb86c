#include "app/progressrun.h"

#include "document/uiservices.h"

#include <QApplication>

ProgressRun::ProgressRun(QWidget *parent, const QString &title, const QString &label)
    : m_window(parent ? parent->window() : nullptr)
    , m_wait(&m_dialog)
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
}

ProgressRun::~ProgressRun()
{
    const bool shown = m_dialogShown || m_dialog.isVisible();
    m_dialog.hide();
    // The dialog took the activation from the window; a desktop gives it
    // back or not, as it pleases: the author's next key goes to the window.
    if (shown && !QApplication::activeWindow() && m_window && m_window->isVisible())
        m_window->activateWindow();
}

void ProgressRun::setShare(int from, int to)
{
    m_from = qBound(0, from, 100);
    m_to = qBound(m_from, to, 100);
}

bool ProgressRun::report(qint64 done, qint64 total)
{
    m_dialogShown = m_dialogShown || m_dialog.isVisible();
    const qint64 reached = total > 0 ? qBound(qint64(0), done, total) * (m_to - m_from) / total : 0;
    const int value = m_from + int(reached);
    if (value > m_shown && !m_wait.cancelled()) {
        m_shown = value;
        return m_wait.show(value);
    }
    return m_wait.answer();
}

bool ProgressRun::runAway(qint64 count, const std::function<void(Away &)> &work, qint64 done, qint64 total)
{
    const auto reached = [done, total, count](qint64 counted) {
        return count > 0 ? done + (total - done) * qBound(qint64(0), counted, count) / count : done;
    };
    Away away;
    m_wait.run([&work, &away] { work(away); },
               [&] {
                   if (!report(reached(away.done), total))
                       away.stop = true;
               });
    return report(reached(away.done), total);
}
