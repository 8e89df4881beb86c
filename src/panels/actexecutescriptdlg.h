// The editor of an execute-script action: the script in a text box.
#pragma once

#include <QDialog>

#include <memory>

class LxActExecuteScript;

namespace Ui {
class ActExecuteScriptDlg;
}

class ActExecuteScriptDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ActExecuteScriptDlg(QWidget *parent = nullptr);
    ~ActExecuteScriptDlg() override;

    // Shows the action's script; OK writes the box back into it. Null only
    // forgets the action.
    void setAction(LxActExecuteScript *action);

    Ui::ActExecuteScriptDlg *form() const { return ui.get(); }

private slots:
    void on_buttonBox_accepted();

private:
    std::unique_ptr<Ui::ActExecuteScriptDlg> ui;
    LxActExecuteScript *action = nullptr; // not owned; the menu's or the list's
};
