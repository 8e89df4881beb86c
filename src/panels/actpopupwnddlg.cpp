/*
 * Edits a pop-up window action by copying window names from the document's list into a chosen
 * list. The chosen names stay in chosenModel and reach the action only on OK, while the effect,
 * enter point and time are written to it as their widgets change. The on_ slots have no connect
 * call here: setupUi connects them by object name, so renaming one breaks the link without a
 * compile error.
 */
#include "panels/actpopupwnddlg.h"

#include "actions/lxactpopupwnd.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "panels/actiondialogsupport.h"
#include "panels/panelform.h"

#include "ui_actpopupwnddlg.h"

#include <QIcon>
#include <QStringListModel>

ActPopupWndDlg::ActPopupWndDlg(QWidget *parent)
    : QDialog(parent)
    , chosenModel(new QStringListModel(this))
    , ui(std::make_unique<Ui::ActPopupWndDlg>())
{
    ui->setupUi(this);
    // Captions placed for one font get the room another font needs.
    PanelForm::giveCaptionsRoom(this);
    ui->pAddBtn->setIcon(QIcon(QStringLiteral(":/Widget/list-add.png")));
    ui->pRemoveBtn->setIcon(QIcon(QStringLiteral(":/Widget/list-remove.png")));
    ui->pDestTableView->setModel(chosenModel);
    // setupUi has already connected on_buttonBox_accepted, and Qt runs slots in the order they
    // were connected, so the window list is stored before accept() closes the dialog.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->m_TransitionEffectCB, &QComboBox::currentIndexChanged, this,
            &ActPopupWndDlg::currentEffectIndexChanged);
    connect(ui->m_FlyEnterPointCB, &QComboBox::currentIndexChanged, this,
            &ActPopupWndDlg::currentEnterPointIndexChanged);
    connect(ui->m_TransitionTimeLE, &QLineEdit::editingFinished, this, &ActPopupWndDlg::editingFinished);
    giveDisabledInk(this);
}

ActPopupWndDlg::~ActPopupWndDlg() = default;

void ActPopupWndDlg::setAction(LxActPopupWnd *edited)
{
    // Set before the widgets are filled, because setCurrentIndex can fire the slots below: they
    // then write the new action's own values back to it, not into the action edited before.
    action = edited;
    if (!action)
        return;
    chosenModel->setStringList(action->popupWndList);
    ui->m_TransitionEffectCB->setCurrentIndex(action->effect);
    ui->m_FlyEnterPointCB->setCurrentIndex(action->flyEnterPoint);
    ui->m_TransitionTimeLE->setText(QString::number(action->effectTime));
}

void ActPopupWndDlg::setDocument(LxDocument *doc)
{
    if (!doc)
        return;
    document = doc;
    // Setting the same model again would give the view a new selection model and lose the selected
    // row.
    if (ui->pSrcTableView->model() != &doc->popWndModel)
        ui->pSrcTableView->setModel(&doc->popWndModel);
}

void ActPopupWndDlg::on_pAddBtn_clicked()
{
    const QItemSelectionModel *selection = ui->pSrcTableView->selectionModel();
    if (!selection || !document || ui->pSrcTableView->model() != &document->popWndModel)
        return;
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return;
    const PopWindow *window = document->popWndModel.popWindowAt(rows.first().row());
    if (!window)
        return;
    QStringList names = chosenModel->stringList();
    names.append(window->name);
    // Adding a name twice changes nothing: with A and B chosen, adding A gives A, B, A, and the
    // first A is the one kept.
    names.removeDuplicates();
    chosenModel->setStringList(names);
}

void ActPopupWndDlg::on_pSrcTableView_doubleClicked(const QModelIndex &)
{
    on_pAddBtn_clicked();
}

void ActPopupWndDlg::on_pRemoveBtn_clicked()
{
    const QModelIndexList rows = ui->pDestTableView->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        chosenModel->removeRow(rows.first().row());
}

void ActPopupWndDlg::currentEffectIndexChanged(int index)
{
    if (action)
        action->effect = index;
}

void ActPopupWndDlg::currentEnterPointIndexChanged(int index)
{
    if (action)
        action->flyEnterPoint = index;
}

void ActPopupWndDlg::editingFinished()
{
    if (action)
        action->effectTime = timeFieldValue(ui->m_TransitionTimeLE->text());
}

void ActPopupWndDlg::on_buttonBox_accepted()
{
    if (action)
        action->popupWndList = chosenModel->stringList();
}
