// The component list's tree: one caption row for what the stage edits and,
// under it, one checkable row per widget item. Checking a row shows its item
// on the stage, unchecking hides it, for the whole subtree.
#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QVariant>
#include <QVector>

#include <functional>

class WidgetItem;
class WidgetTreeItem;

class WidgetTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit WidgetTreeModel(QObject *parent = nullptr);
    ~WidgetTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The row behind an index, the root for an invalid one.
    WidgetTreeItem *rowAt(const QModelIndex &index) const;

    // Which items rows may still show or hide: a row whose item fails the
    // test lets go of it. Without a test every item passes.
    void setListedTest(std::function<bool(const WidgetItem *)> isListed);
    bool isListed(const WidgetItem *item) const;

    // No rows at all.
    void clear();

public slots:
    // One caption row in place of everything: its text and its item (a
    // void pointer, null for none).
    void addItemToRoot(const QList<QVariant> &data);
    // The rows under the caption, one per item, each checked while its item
    // is shown.
    void addItemsToChild(const QVector<WidgetItem *> &items);

private:
    WidgetTreeItem *m_root;
    std::function<bool(const WidgetItem *)> m_isListed;
};
