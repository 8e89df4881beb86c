/*
 * Presents the rows to Qt's views, each index carrying a pointer to its row, and turns check
 * changes into shown or hidden stage items. The root row is not displayed: it stands behind the
 * invalid index and holds the header text. A refill calls addItemToRoot() and then
 * addItemsToChild(), each within a model reset, since deleting rows leaves older indexes with dead
 * pointers. Rows may also outlive their items, so setData() asks the listed test before it touches
 * one.
 */
#include "properties/widgettreemodel.h"

#include "properties/widgettreeitem.h"
#include "items/widgetitem.h"

namespace {

QList<QVariant> rowData(const QString &text, WidgetItem *item)
{
    return {text, QVariant::fromValue<void *>(item)};
}

// The item's own flag, whatever its parents do: the tool bar's toggles hide
// items one by one.
bool shownOnStage(const WidgetItem *item)
{
    // isVisible() would also be false under a hidden parent, and the box would start unchecked. A
    // row without an item counts as shown.
    return !item || item->isVisibleTo(item->parentItem());
}

} // namespace

WidgetTreeModel::WidgetTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(new WidgetTreeItem(rowData(QStringLiteral("Title"), nullptr)))
{
}

WidgetTreeModel::~WidgetTreeModel()
{
    delete m_root;
}

WidgetTreeItem *WidgetTreeModel::rowAt(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<WidgetTreeItem *>(index.internalPointer()) : m_root;
}

QModelIndex WidgetTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    WidgetTreeItem *child = rowAt(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex WidgetTreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    WidgetTreeItem *parentRow = rowAt(index)->parent();
    // The root has no index of its own, so its children report an invalid parent. An item row
    // reports the caption, at row 0 and column 0.
    if (!parentRow || parentRow == m_root)
        return QModelIndex();
    return createIndex(parentRow->row(), 0, parentRow);
}

int WidgetTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return rowAt(parent)->childCount();
}

int WidgetTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WidgetTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const WidgetTreeItem *row = rowAt(index);
    if (role == Qt::CheckStateRole) {
        if (index.column() != 0)
            return QVariant();
        return int(row->isChecked() ? Qt::Checked : Qt::Unchecked);
    }
    if (role == Qt::DisplayRole)
        return row->data(index.column());
    return QVariant();
}

QVariant WidgetTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_root->data(section);
    return QVariant();
}

Qt::ItemFlags WidgetTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool WidgetTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || index.column() != 0 || !index.isValid())
        return true;
    WidgetTreeItem *row = rowAt(index);
    // The view hands the state over as an enum, a caller as a number.
    const int state = value.toInt();
    // Partly checked (1) changes nothing here, nor in the rows below, which get the same value.
    if (state == Qt::Unchecked || state == Qt::Checked) {
        // Must come before setChecked(), which would call setVisible() on an item that may be
        // deleted; the box still changes.
        if (row->item() && !isListed(row->item()))
            row->forgetItem();
        row->setChecked(state == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    // Unchecking a caption over three listed items sends four dataChanged signals and hides the
    // three; checking it again shows them all, also those unchecked singly before.
    for (int i = 0; i < rowCount(index); ++i)
        setData(this->index(i, 0, index), value, Qt::CheckStateRole);
    return true;
}

void WidgetTreeModel::setListedTest(std::function<bool(const WidgetItem *)> isListed)
{
    m_isListed = std::move(isListed);
}

// The item may be deleted already, so a test may compare the pointer but not follow it.
bool WidgetTreeModel::isListed(const WidgetItem *item) const
{
    return !m_isListed || m_isListed(item);
}

void WidgetTreeModel::clear()
{
    beginResetModel();
    m_root->removeChildren();
    endResetModel();
}

void WidgetTreeModel::addItemToRoot(const QList<QVariant> &data)
{
    beginResetModel();
    m_root->removeChildren();
    auto *caption = new WidgetTreeItem(data, m_root);
    const WidgetItem *item = caption->item();
    // Rows start checked, so only a hidden item needs this call; its setVisible(false) leaves the
    // item as it was.
    if (!shownOnStage(item))
        caption->setChecked(false);
    m_root->appendChild(caption);
    endResetModel();
}

void WidgetTreeModel::addItemsToChild(const QVector<WidgetItem *> &items)
{
    // Needs addItemToRoot() first: with no caption the items are not listed.
    WidgetTreeItem *caption = m_root->child(0);
    if (!caption)
        return;
    beginResetModel();
    caption->removeChildren();
    for (WidgetItem *item : items) {
        auto *row = new WidgetTreeItem(rowData(item ? item->name : QString(), item), caption);
        // The box shows what the stage shows.
        if (!shownOnStage(item))
            row->setChecked(false);
        caption->appendChild(row);
    }
    endResetModel();
}
