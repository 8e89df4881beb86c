// The window's side of long work on a project (opening or saving one of
// thousands of panoramas): its progress shows in a dialog that comes up
// once the work outlasts a moment, the windows paint between its parts, its
// file work runs on a thread of its own, and the dialog's Cancel stops it.
// Until the dialog shows, the windows take no input, as they would take
// none from a busy window: what the author does then waits for the work's
// end.
#pragma once

#include "app/runprogressdialog.h"
#include "document/workprogress.h"
#include "publish/progresswait.h"

#include <QPointer>

class QWidget;

class ProgressRun : public WorkProgress
{
public:
    // The dialog stands apart from the parent's window (UiServices), titled
    // so and saying the label.
    ProgressRun(QWidget *parent, const QString &title, const QString &label);
    ~ProgressRun() override;

    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;

    bool report(qint64 done, qint64 total) override;
    bool runAway(qint64 count, const std::function<void(Away &)> &work, qint64 done, qint64 total) override;

    // The share of the dialog's bar, in percent, that the reports from now
    // on fill (all of it unless told): work of several parts fills it part
    // after part.
    void setShare(int from, int to);

    // Stops the work at its next report, as the dialog's Cancel does.
    void cancel() { m_dialog.cancel(); }
    bool wasCancelled() const { return m_wait.cancelled(); }

    RunProgressDialog &dialog() { return m_dialog; }

private:
    // The window the work is done for, active again once the dialog that
    // held the input goes.
    QPointer<QWidget> m_window;
    RunProgressDialog m_dialog;
    bool m_dialogShown = false;
    // How the windows answer while the work goes on: made after the dialog
    // it watches, gone before it.
    ProgressWait m_wait;
    int m_from = 0;
    int m_to = 100;
    int m_shown = 0;
};
