#include "app/runprogressdialog.h"

#include "document/uiservices.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>

RunProgressDialog::RunProgressDialog()
    : m_cancel(UiServices::cancelOnlyByHand(*this))
{
}

RunProgressDialog::Aside::Aside(RunProgressDialog &dialog)
    : m_dialog(dialog)
{
    const bool shown = dialog.isVisible();
    ++dialog.m_asides;
    dialog.hide();
    dialog.m_showAfterwards = shown;
}

RunProgressDialog::Aside::~Aside()
{
    if (--m_dialog.m_asides == 0 && m_dialog.m_showAfterwards)
        m_dialog.show();
}

void RunProgressDialog::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    if (m_cancel)
        m_cancel->setEnabled(cancellable);
    // The dialog's Escape.
    for (QShortcut *shortcut : findChildren<QShortcut *>())
        shortcut->setEnabled(cancellable);
}

// A modal dialog shown over a question would leave the author no button but
// its own: while it is set aside, showing it is only noted. A QProgressDialog
// shows itself from a timer that no call stops while the run goes on.
void RunProgressDialog::setVisible(bool visible)
{
    if (m_asides > 0) {
        m_showAfterwards = visible;
        if (visible)
            return;
    }
    QProgressDialog::setVisible(visible);
}

void RunProgressDialog::closeEvent(QCloseEvent *event)
{
    // Closing the window cancels the run, as its Cancel does: not while the
    // run can no longer be cancelled.
    if (!m_cancellable) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
}
