/*
 * Lists the document's pop-up windows in a single column of names and controls who owns them.
 * addPopWindow() takes a window over, merging it into a listed one of the same name, and the
 * remove methods destroy windows. insertPopWindow() and takePopWindow() only pass the pointer in
 * and out, so an undo step can hold the same object meanwhile.
 */
#include "document/lxpopwndmodel.h"

#include "document/popwindow.h"

#include <algorithm>

LxPopWndModel::LxPopWndModel(QObject *parent)
    : RecordListModel(1, parent)
{
}

LxPopWndModel::~LxPopWndModel() = default;

QVariant LxPopWndModel::data(const QModelIndex &index, int role) const
{
    const WidgetItem *window = recordAt(index);
    if (!window || index.column() != 0)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return window->name;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QStringList LxPopWndModel::columnTitles() const
{
    return {tr("Name")};
}

PopWindow *LxPopWndModel::popWindowAt(int row) const
{
    WidgetItem *item = recordAt(row);
    // The records are plain widget items, so the type is checked before the static cast, which
    // checks nothing itself.
    if (!item || item->type() != PopWindow::Type)
        return nullptr;
    return static_cast<PopWindow *>(item);
}

int LxPopWndModel::addPopWindow(PopWindow *window)
{
    if (!window)
        return -1;
    const int row = rowOfName(window->name);
    if (row >= 0) {
        if (PopWindow *listed = popWindowAt(row)) {
            // Adding a listed window again must end here: the delete below would destroy the
            // object the list still points to.
            if (listed == window)
                return row;
            listed->copyFrom(*window);
            delete window;
            return row;
        }
    }
    appendRecord(window);
    return records.size() - 1;
}

void LxPopWndModel::appendPopWindow(PopWindow *window)
{
    appendRecord(window);
}

void LxPopWndModel::makeNameFree(QString &name) const
{
    while (containsName(name))
        name = PopWindow::nextDefaultName();
}

void LxPopWndModel::insertPopWindow(int row, WidgetItem *window)
{
    if (!window || records.contains(window))
        return;
    // A row equal to the size is valid and appends. With 3 windows, row 7 becomes 3 and row -1
    // becomes 0.
    row = std::clamp(row, 0, int(records.size()));
    beginInsertRows(QModelIndex(), row, row);
    records.insert(row, window);
    endInsertRows();
}

int LxPopWndModel::takePopWindow(WidgetItem *window)
{
    const int row = int(records.indexOf(window));
    if (row < 0)
        return -1;
    beginRemoveRows(QModelIndex(), row, row);
    records.removeAt(row);
    endRemoveRows();
    return row;
}

void LxPopWndModel::removePopWindows(const QModelIndexList &indexes)
{
    removeRecords(indexes);
}

void LxPopWndModel::removeByName(const QString &windowName)
{
    const int row = rowOfName(windowName);
    if (row < 0)
        return;
    // Called while the window is still alive and listed, since pointers to it dangle after the
    // delete below.
    if (aboutToDelete)
        aboutToDelete({records.at(row)});
    beginResetModel();
    delete records.takeAt(row);
    endResetModel();
}
