// What the panorama, map and tour lists share: the look of their tables,
// switching the model a table shows, their selection and their move buttons.
#pragma once

// The removal question the lists ask.
#include "document/removalquestion.h"

#include <QList>
#include <QMetaObject>
#include <QModelIndexList>
#include <QStringList>

class QAbstractButton;
class QAbstractItemModel;
class QString;
class QItemSelection;
class QTableView;
class QWidget;

// Registers the pictures of the lists' forms; call before setting one up.
void initBrowserResources();

// Grey table, white text, selected rows black on a light gradient, no focus
// rectangle.
void setUpListTable(QTableView *table);

// The translucent grey of the map and pop-up window pages.
void setListPagePalette(QWidget *page);

// Shows the model in the table. The selection model of the model shown
// before goes with it.
void showListModel(QTableView *table, QAbstractItemModel *model);

// Lets go of the connections a page made to the document it showed.
void dropConnections(QList<QMetaObject::Connection> &connections);

// The selected rows (column 0) in ascending order.
QModelIndexList selectedRows(const QTableView *table);
// The first selected row, or -1.
int firstSelectedRow(const QTableView *table);
// After rows were removed: selects the first row left and returns it, or -1
// when the list is empty.
int selectFirstRow(QTableView *table);
// The row of the table's current index, or -1 when it has none.
int currentRow(const QTableView *table);

// With a newly selected row, enables both buttons except that the first row
// cannot move up and the last cannot move down; with none, leaves them.
void updateMoveButtons(const QItemSelection &selected, int rowCount, QAbstractButton *moveUp,
                       QAbstractButton *moveDown);
