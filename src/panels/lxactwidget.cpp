#include "panels/lxactwidget.h"

#include "actions/lxactionmodel.h"
#include "actions/lxactpopupimage.h"
#include "document/lxdocument.h"
#include "panels/actiondialogsupport.h"
#include "panels/actmenu.h"

#include "ui_lxactwidget.h"

#include <QIcon>
#include <QItemSelectionModel>
#include <QShowEvent>
#include <QStringList>

#include <algorithm>

LxActWidget::LxActWidget(QWidget *parent)
    : QWidget(parent)
    , ownModel(std::make_unique<LxActionModel>())
    , ui(std::make_unique<Ui::LxActWidget>())
{
    ui->setupUi(this);
    ui->pBtnAdd->setIcon(QIcon(QStringLiteral(":/Widget/list-add.png")));
    ui->pBtnDelete->setIcon(QIcon(QStringLiteral(":/Widget/list-remove.png")));
    ui->pTableView->setModel(ownModel.get());
    menu = new ActMenu(this);
    menu->copyAction->setVisible(false);
    // Left alone, the menu and its submenus would take the panel's ground
    // from the panel's style sheet, too dark for their black entries, no
    // mark on the entry under the pointer and no frame: each level would run
    // into the one it opened from. They take the grey of the program's
    // menus, framed, with the chosen entry darker.
    menu->setStyleSheet(
        QStringLiteral("QMenu { background-color: rgb(120, 120, 120); border: 1px solid rgb(50, 50, 50); }\n"
                       "QMenu::item:selected { background-color: rgb(70, 70, 70); color: white; }"));
    ui->pBtnAdd->setMenu(menu);
    connect(ui->pTableView, &QAbstractItemView::doubleClicked, this, &LxActWidget::clicked);
}

void LxActWidget::showEvent(QShowEvent *event)
{
    if (!inkFitted) {
        inkFitted = true;
        giveDisabledInk(this);
    }
    QWidget::showEvent(event);
}

LxActWidget::~LxActWidget()
{
    // The table lets go of the models before they go.
    delete menu;
    ui->pTableView->setModel(nullptr);
}

QTableView *LxActWidget::table() const
{
    return ui->pTableView;
}

void LxActWidget::setModel(LxActionModel *model)
{
    // The view makes a new selection model for every model and leaves the
    // old one to its caller; panels bind an item on every selection.
    QItemSelectionModel *previous = ui->pTableView->selectionModel();
    ui->pTableView->setModel(model ? model : ownModel.get());
    if (previous != ui->pTableView->selectionModel())
        delete previous;
    menu->setModel(model);
    // When the item goes, the table falls back to the empty list.
    disconnect(modelGone);
    if (model)
        modelGone = connect(model, &QObject::destroyed, this, [this] { setModel(nullptr); });
}

void LxActWidget::setDocument(LxDocument *doc)
{
    document = doc;
    menu->setDocument(doc);
}

void LxActWidget::clicked(const QModelIndex &index)
{
    auto *model = qobject_cast<LxActionModel *>(ui->pTableView->model());
    if (!model || index.row() < 0 || index.row() >= model->actions().size())
        return;
    LxAction *action = model->actions().at(index.row());
    menu->editAction(action, action->type);
}

void LxActWidget::on_pBtnDelete_clicked()
{
    QPointer<LxActionModel> model = qobject_cast<LxActionModel *>(ui->pTableView->model());
    if (!model)
        return;
    QModelIndexList rows = ui->pTableView->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end());
    QStringList windowNames;
    for (const QModelIndex &row : std::as_const(rows)) {
        const LxAction *action = model->actions().value(row.row());
        if (action && action->type == LxAction::KindPopImage) {
            if (const auto *popImage = dynamic_cast<const LxActPopupImage *>(action))
                windowNames.append(popImage->windowName);
        }
    }
    model->removeActions(rows);
    model->purgeRemoved();

    // A copied item shares its original's window: the window goes only with
    // the last pop-image action that shows it.
    if (document) {
        for (const QString &name : std::as_const(windowNames)) {
            if (!document->showsImageInWindow(name))
                document->deletePopupWindow(name);
        }
    }
    // Deleting a window may delete the item whose actions these were.
    if (model && model->rowCount() > 0)
        ui->pTableView->selectRow(0);
}
