/*
 * Helpers that work on the table, buttons or connections a page hands in; apart from a once-only
 * registration they keep no state. A page sets its table up, then puts models in through
 * showListModel, which replaces the selection model along with the model. The row queries read
 * that selection model, so the table needs a model before selectedRows or firstSelectedRow is
 * called.
 */
#include "browser/listtable.h"

#include "browser/focusitemdelegate.h"
#include "document/recordresources.h"

#include <QAbstractButton>
#include <QItemSelection>
#include <QTableView>
#include <QWidget>

#include <algorithm>

void initBrowserResources()
{
    // The initialiser of a local static runs once, however many pages call this. Q_INIT_RESOURCE
    // does not work inside a namespace, so the function has to stay global.
    static const bool registered = [] {
        Q_INIT_RESOURCE(browser);
        initRecordResources();
        return true;
    }();
    Q_UNUSED(registered);
}

void setUpListTable(QTableView *table)
{
    table->setStyleSheet(QStringLiteral(
        "QTableView { color: white; background-color: rgb(110, 110, 110); "
        "selection-color: black; selection-background-color: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #FAFBFE, stop: 1 #DCDEF1); }\n"
        // White would be lost on the light sections: their captions are dark.
        "QHeaderView::section { color: black; background-color: rgba(180, 180, 180, 180); }\n"
        "QScrollBar:horizontal { height: 15px; background: rgb(60, 60, 60); }\n"
        "QScrollBar::handle:horizontal { background: rgb(80, 80, 80); border-radius: 2px; }\n"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal "
        "{ width: 15px; border: 2px solid grey; }"));
    // A view does not own its delegate; the table as parent is what deletes it.
    table->setItemDelegate(new FocusItemDelegate(table));
    table->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void setListPagePalette(QWidget *page)
{
    QPalette grey = page->palette();
    const QColor background(110, 110, 110, 150);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            grey.setColor(group, role, background);
    }
    page->setPalette(grey);
}

void showListModel(QTableView *table, QAbstractItemModel *model)
{
    // Showing the same model again keeps the selection and whatever is connected to its selection
    // model.
    if (table->model() == model)
        return;
    // The view makes a new selection model for every model and keeps the
    // old one until it is deleted itself.
    QItemSelectionModel *previous = table->selectionModel();
    table->setModel(model);
    // Null when the table had no selection model yet. The comparison keeps the one now in use from
    // being deleted.
    if (previous && previous != table->selectionModel())
        delete previous;
}

QModelIndexList selectedRows(const QTableView *table)
{
    QModelIndexList rows = table->selectionModel()->selectedRows();
    // The selection model promises no order; model indexes compare by row first.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int firstSelectedRow(const QTableView *table)
{
    const QModelIndexList rows = selectedRows(table);
    return rows.isEmpty() ? -1 : rows.first().row();
}

void updateMoveButtons(const QItemSelection &selected, int rowCount, QAbstractButton *moveUp,
                       QAbstractButton *moveDown)
{
    // indexes() leaves out items that are disabled or not selectable, so a selection with ranges
    // may still give no first index.
    if (selected.isEmpty() || selected.indexes().isEmpty())
        return;
    moveUp->setEnabled(true);
    moveDown->setEnabled(true);
    const int row = selected.indexes().first().row();
    // With three rows, row 0 can only move down and row 2 (2 + 1 == 3) only up; a single row
    // disables both buttons.
    if (row == 0)
        moveUp->setEnabled(false);
    if (rowCount == row + 1)
        moveDown->setEnabled(false);
}

void dropConnections(QList<QMetaObject::Connection> &connections)
{
    // A connection whose sender is already gone is just refused, so the list may hold stale ones.
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

int selectFirstRow(QTableView *table)
{
    if (!table->model() || table->model()->rowCount() == 0)
        return -1;
    table->selectRow(0);
    return 0;
}

int currentRow(const QTableView *table)
{
    return table->currentIndex().row();
}
