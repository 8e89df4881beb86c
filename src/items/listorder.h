// The order the items of a list stood in, kept across the steps that take
// them out and put them back. One list's steps can lie on the histories of
// several panoramas (the skin is edited on whichever panorama is current),
// so deletions are not always undone in the reverse of their order: an item
// put back finds its place among the items that stood around it, whichever
// of them are back by then, rather than at a row that other steps have
// shifted.
#pragma once

#include <QHash>
#include <QVector>

class WidgetItem;

class ListOrder
{
public:
    // Takes the list's order as it is now. Items remembered from before and
    // no longer listed keep their places among the others.
    void remember(const QVector<WidgetItem *> &list);
    // The row the item goes back to in the list: after the nearest item
    // remembered before it that is listed, else before the nearest one
    // after it that is; else the row it was taken from, or the end.
    int rowToReturnTo(const QVector<WidgetItem *> &list, const WidgetItem *item, int row) const;

private:
    // Only compared, never followed: an item deleted since stays a name.
    QHash<const QVector<WidgetItem *> *, QVector<const WidgetItem *>> m_orders;
};
