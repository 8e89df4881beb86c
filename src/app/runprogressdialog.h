// The progress dialog of a run that may stop to ask the author something:
// while a question stands, the dialog keeps off the screen. Only a click on
// its Cancel, or Escape, cancels the run; a step that can no longer be
// cancelled says so.
#pragma once

#include <QPointer>
#include <QProgressDialog>

class QPushButton;

class RunProgressDialog : public QProgressDialog
{
public:
    RunProgressDialog();

    // Keeps the dialog off the screen while it lives, whatever would show it
    // meanwhile (the dialog itself, once its minimum duration has passed, or a
    // value that promises a long run); the dialog is shown again afterwards
    // if it was up, or would have come up meanwhile.
    class Aside
    {
    public:
        explicit Aside(RunProgressDialog &dialog);
        ~Aside();
        Aside(const Aside &) = delete;
        Aside &operator=(const Aside &) = delete;

    private:
        RunProgressDialog &m_dialog;
    };

    // While not cancellable, neither the Cancel button, Escape nor the
    // window's close cancels the run: the label says why.
    void setCancellable(bool cancellable);
    bool isCancellable() const { return m_cancellable; }

    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_asides = 0;
    bool m_showAfterwards = false;
    bool m_cancellable = true;
    QPointer<QPushButton> m_cancel;
};
