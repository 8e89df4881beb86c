// One row of the component list: its text, the stage item it stands for
// (none for a caption), its check state and its child rows, which it owns.
#pragma once

#include <QList>
#include <QVariant>

class WidgetItem;

class WidgetTreeItem
{
public:
    // data: the text, then the item as a void pointer (null for none).
    explicit WidgetTreeItem(const QList<QVariant> &data, WidgetTreeItem *parent = nullptr);
    ~WidgetTreeItem();

    WidgetTreeItem(const WidgetTreeItem &) = delete;
    WidgetTreeItem &operator=(const WidgetTreeItem &) = delete;

    void appendChild(WidgetTreeItem *child);
    void removeChildren();

    // Null when row is out of range.
    WidgetTreeItem *child(int row) const;
    int childCount() const;
    int columnCount() const;
    // An invalid variant when column is out of range.
    QVariant data(int column) const;
    WidgetTreeItem *parent() const { return m_parent; }
    // Its place among its parent's children: 0 for the root, -1 when the
    // parent does not list it.
    int row() const;

    // The stage item of the row, or null.
    WidgetItem *item() const;
    // The row no longer stands for its item (which went away).
    void forgetItem();

    bool isChecked() const { return m_checked; }
    // Stores the state and shows or hides the row's item on the stage.
    void setChecked(bool checked);

private:
    QList<WidgetTreeItem *> m_children;
    QList<QVariant> m_data;
    WidgetTreeItem *m_parent;
    bool m_checked = true;
};
