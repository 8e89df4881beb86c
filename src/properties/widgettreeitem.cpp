/*
 * Keeps one row of a tree in which a parent deletes its children, and passes the row's check state
 * on to the visibility of its stage item.
 */
#include "properties/widgettreeitem.h"

#include "items/widgetitem.h"

WidgetTreeItem::WidgetTreeItem(const QList<QVariant> &data, WidgetTreeItem *parent)
    : m_data(data)
    , m_parent(parent)
{
}

WidgetTreeItem::~WidgetTreeItem()
{
    qDeleteAll(m_children);
}

// Takes ownership but does not set the child's parent: the child must have been made with this row
// as parent, or its row() is wrong.
void WidgetTreeItem::appendChild(WidgetTreeItem *child)
{
    m_children.append(child);
}

void WidgetTreeItem::removeChildren()
{
    qDeleteAll(m_children);
    m_children.clear();
}

WidgetTreeItem *WidgetTreeItem::child(int row) const
{
    return row >= 0 && row < m_children.size() ? m_children.at(row) : nullptr;
}

int WidgetTreeItem::childCount() const
{
    return int(m_children.size());
}

int WidgetTreeItem::columnCount() const
{
    return 1;
}

QVariant WidgetTreeItem::data(int column) const
{
    return column >= 0 && column < m_data.size() ? m_data.at(column) : QVariant();
}

int WidgetTreeItem::row() const
{
    if (!m_parent)
        return 0;
    return int(m_parent->m_children.indexOf(const_cast<WidgetTreeItem *>(this)));
}

// The cast back from void adjusts nothing, so the address must have been stored from a WidgetItem
// pointer, not a derived class's.
WidgetItem *WidgetTreeItem::item() const
{
    return static_cast<WidgetItem *>(data(1).value<void *>());
}

void WidgetTreeItem::forgetItem()
{
    if (m_data.size() > 1)
        m_data[1] = QVariant::fromValue<void *>(nullptr);
}

void WidgetTreeItem::setChecked(bool checked)
{
    m_checked = checked;
    if (WidgetItem *shown = item())
        shown->setVisible(checked);
}
