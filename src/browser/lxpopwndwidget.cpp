#include "browser/lxpopwndwidget.h"

#include "browser/listtable.h"
#include "browser/newpopupwnddlg.h"
#include "document/lxdocument.h"
#include "document/lxpopwndmodel.h"
#include "document/popwindow.h"
#include "document/popwindowreferences.h"
#include "stage/lxscene.h"

#include "ui_lxpopwndwidget.h"

#include <QTableView>

LxPopWndWidget::LxPopWndWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::LxPopWndWidget>())
    , m_ownModel(std::make_unique<LxPopWndModel>())
{
    initBrowserResources();
    ui->setupUi(this);
    setListPagePalette(this);

    setUpListTable(ui->pTableView);
    showListModel(ui->pTableView, m_ownModel.get());
    connect(ui->pTableView, &QAbstractItemView::clicked, this, &LxPopWndWidget::clicked);
    connect(ui->pTableView, &QAbstractItemView::doubleClicked, this, &LxPopWndWidget::doubleClicked);
}

LxPopWndWidget::~LxPopWndWidget() = default;

LxPopWndModel *LxPopWndWidget::shownModel() const
{
    return m_document ? &m_document->popWndModel : m_ownModel.get();
}

void LxPopWndWidget::setDocument(LxDocument *doc)
{
    dropConnections(m_documentConnections);
    showListModel(ui->pTableView, m_ownModel.get());
    m_document = doc;
    if (!doc)
        return;

    // The current window stays as the document has it, and shows selected:
    // entering the window's state announces the row selected.
    showListModel(ui->pTableView, &doc->popWndModel);
    if (doc->popWndModel.rowCount() > 0) {
        const int current = int(doc->popWndModel.records.indexOf(doc->currentPopWnd));
        ui->pTableView->selectRow(qMax(0, current));
    }
    m_documentConnections
        << connect(doc, &QObject::destroyed, this, [this] { setDocument(nullptr); })
        << connect(this, &LxPopWndWidget::PopWndSelected, doc, &LxDocument::setCurrentPopWnd)
        // A window made current elsewhere (a project's state taken up
        // again, an undo) shows selected, so that entering the window's
        // state keeps it.
        << connect(doc, &LxDocument::currentPopupWindow, this,
                   [this](PopWindow *window) {
                       const int row = window ? int(m_document->popWndModel.records.indexOf(window)) : -1;
                       if (row >= 0 && currentRow(ui->pTableView) != row)
                           ui->pTableView->selectRow(row);
                   })
        << connect(doc, &LxDocument::editStateChanged, this, &LxPopWndWidget::editStateChanged)
        << connect(&doc->popWndModel, &LxPopWndModel::RowChange, ui->pTableView, &QTableView::selectRow);
}

void LxPopWndWidget::on_pAddBtn_clicked()
{
    LxPopWndModel *list = shownModel();
    // The name proposed and taken is numbered in this project.
    const NameCounters::Scope counters(m_document);
    NewPopupWndDlg dialog(nullptr, list);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The document may have gone while the dialog was open.
    list = shownModel();
    const int row = list->addPopWindow(dialog.createPopWindow(m_document));
    ui->pTableView->selectRow(row);
    emit PopWndSelected(list->popWindowAt(row));
    if (m_document)
        m_document->enterEditStatus(LxDocument::PopupWindowItems);
}

bool LxPopWndWidget::confirmRemoval(const QModelIndexList &rows) const
{
    if (!m_document)
        return true;
    QStringList questions;
    for (const QModelIndex &row : rows) {
        if (const PopWindow *window = m_document->popWndModel.popWindowAt(row.row())) {
            const QString paragraph = PopWindowReferences::removalParagraph(*m_document, *window);
            if (!paragraph.isEmpty())
                questions << paragraph;
        }
    }
    return confirmRemovalOf(PopWindowReferences::questionTitle(), questions);
}

void LxPopWndWidget::on_pRemoveBtn_clicked()
{
    LxPopWndModel *list = shownModel();
    const QModelIndexList rows = selectedRows(ui->pTableView);
    if (!confirmRemoval(rows))
        return;
    QStringList names;
    for (const QModelIndex &row : rows) {
        PopWindow *window = list->popWindowAt(row.row());
        if (!window)
            continue;
        if (m_document) {
            if (window == m_document->currentPopWnd && m_document->scene
                && m_document->editState == LxDocument::PopupWindowItems)
                m_document->scene->closePopWnd();
            m_document->delStack(&window->undoStack);
        }
        names << window->name;
    }
    // The model's hook takes the windows off the stage and out of the stage's
    // histories before they go.
    list->removePopWindows(rows);
    if (m_document) {
        // With its name go the actions that show a picture in it, which
        // would show nowhere.
        for (const QString &name : std::as_const(names)) {
            if (!list->containsName(name))
                PopWindowReferences().takeOut(*m_document, name);
        }
    }
    emit PopWndSelected(list->popWindowAt(selectFirstRow(ui->pTableView)));
}

void LxPopWndWidget::clicked(const QModelIndex &index)
{
    emit PopWndSelected(shownModel()->popWindowAt(index.row()));
}

void LxPopWndWidget::doubleClicked(const QModelIndex &)
{
    if (m_document)
        m_document->enterEditStatus(LxDocument::PopupWindowItems);
}

void LxPopWndWidget::editStateChanged(int nEditState)
{
    if (nEditState != LxDocument::PopupWindowItems || !m_document)
        return;
    if (PopWindow *window = m_document->popWndModel.popWindowAt(currentRow(ui->pTableView)))
        emit PopWndSelected(window);
}
