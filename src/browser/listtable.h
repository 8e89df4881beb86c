// What the panorama, map and tour lists share: the look of their tables,
// switching the model a table shows, and the state of the move buttons.
#pragma once

class QAbstractButton;
class QAbstractItemModel;
class QItemSelection;
class QTableView;

// Registers the pictures of the lists' forms; call before setting one up.
void initBrowserResources();

// Grey table, white text, selected rows black on a light gradient, no focus
// rectangle.
void setUpListTable(QTableView *table);

// Shows the model in the table. The selection model of the model shown
// before goes with it.
void showListModel(QTableView *table, QAbstractItemModel *model);

// With a newly selected row, enables both buttons except that the first row
// cannot move up and the last cannot move down; with none, leaves them.
void updateMoveButtons(const QItemSelection &selected, int rowCount, QAbstractButton *moveUp,
                       QAbstractButton *moveDown);
