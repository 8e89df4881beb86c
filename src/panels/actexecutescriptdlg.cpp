/*
 * Edits one action's script: setAction copies it into the text box and accepting copies the box
 * back, while cancelling leaves the action as it was.
 */
#include "panels/actexecutescriptdlg.h"

#include "actions/lxactexecutescript.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"

#include "ui_actexecutescriptdlg.h"

ActExecuteScriptDlg::ActExecuteScriptDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ActExecuteScriptDlg>())
{
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    // setupUi has already connected on_buttonBox_accepted by its name, so the script is written
    // back before accept closes the dialog.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    centreOnPrimaryScreen(this);
    giveDisabledInk(this);
}

// Defined here because unique_ptr needs the complete Ui class to delete it.
ActExecuteScriptDlg::~ActExecuteScriptDlg() = default;

void ActExecuteScriptDlg::setAction(LxActExecuteScript *edited)
{
    action = edited;
    if (action)
        ui->pEditTextJavaScript->setPlainText(action->script);
}

void ActExecuteScriptDlg::on_buttonBox_accepted()
{
    if (action)
        action->script = ui->pEditTextJavaScript->toPlainText();
}
