// The stage items that undo steps took off the stage and out of their lists.
// Steps only refer to items, and one item's steps can lie on the histories of
// several panoramas (the skin is edited on whichever panorama is current), so
// no step can tell whether it holds an item last. The document keeps every
// such item here instead and deletes, when it goes, those that nothing else
// holds by then.
#pragma once

#include <QList>
#include <QSet>

#include <functional>

class QGraphicsItem;

class RemovedItems
{
public:
    RemovedItems() = default;
    // Lets go of whatever is still kept, without deleting it.
    ~RemovedItems();

    RemovedItems(const RemovedItems &) = delete;
    RemovedItems &operator=(const RemovedItems &) = delete;

    // Keeps the item until deleteUnheld; keeping it again changes nothing.
    // Widget items only: they report their deletion (itemDeleted).
    void keep(QGraphicsItem *item);
    bool contains(const QGraphicsItem *item) const;
    // Whether the kept item's making is undone: no step but its making
    // redone brings it back (a deletion of it on another panorama's history
    // undone leaves it out). Marking an item not kept changes nothing.
    void setUnmade(const QGraphicsItem *item, bool unmade);
    bool isUnmade(const QGraphicsItem *item) const { return m_unmade.contains(item); }
    QList<QGraphicsItem *> items() const { return m_items; }

    // Deletes every kept item that is off the stage, has no parent item and
    // is not held elsewhere (as the caller tells); lets go of the others,
    // whose holders delete them.
    void deleteUnheld(const std::function<bool(const QGraphicsItem *)> &heldElsewhere);

    // Every stage item reports here as it is deleted, so that no keeper
    // deletes an item that someone else deleted first.
    static void itemDeleted(const QGraphicsItem *item);

private:
    void forget(const QGraphicsItem *item);

    QList<QGraphicsItem *> m_items;
    QSet<const QGraphicsItem *> m_unmade;
};
