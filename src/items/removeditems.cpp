#include "items/removeditems.h"

#include <QGraphicsItem>
#include <QHash>

namespace {

// Which keeper holds each kept item. GUI thread only, as every stage item.
// Never destroyed, so that an item deleted late at exit still finds it.
QHash<const QGraphicsItem *, RemovedItems *> &keepers()
{
    static auto *table = new QHash<const QGraphicsItem *, RemovedItems *>;
    return *table;
}

} // namespace

RemovedItems::~RemovedItems()
{
    for (const QGraphicsItem *item : std::as_const(m_items))
        keepers().remove(item);
}

void RemovedItems::keep(QGraphicsItem *item)
{
    if (!item || contains(item))
        return;
    // An item moves between documents never; should it ever, the last
    // keeper is the one that deletes it.
    if (RemovedItems *other = keepers().value(item))
        other->forget(item);
    m_items.append(item);
    keepers().insert(item, this);
}

bool RemovedItems::contains(const QGraphicsItem *item) const
{
    return keepers().value(item) == this;
}

void RemovedItems::setUnmade(const QGraphicsItem *item, bool unmade)
{
    if (!unmade)
        m_unmade.remove(item);
    else if (contains(item))
        m_unmade.insert(item);
}

void RemovedItems::deleteUnheld(const std::function<bool(const QGraphicsItem *)> &heldElsewhere)
{
    // Decided for all before any goes: deleting a pop-up window deletes its
    // children, which the window's list holds.
    QList<QGraphicsItem *> unheld;
    for (QGraphicsItem *item : std::as_const(m_items)) {
        if (!item->scene() && !item->parentItem() && !heldElsewhere(item))
            unheld.append(item);
    }
    for (QGraphicsItem *item : std::as_const(unheld)) {
        // An earlier deletion may have taken it along.
        if (contains(item))
            delete item;
    }
    for (const QGraphicsItem *item : std::as_const(m_items))
        keepers().remove(item);
    m_items.clear();
    m_unmade.clear();
}

void RemovedItems::itemDeleted(const QGraphicsItem *item)
{
    if (RemovedItems *keeper = keepers().value(item))
        keeper->forget(item);
}

void RemovedItems::forget(const QGraphicsItem *item)
{
    keepers().remove(item);
    m_items.removeOne(const_cast<QGraphicsItem *>(item));
    m_unmade.remove(item);
}
