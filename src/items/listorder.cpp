/*
 * Keeps, by the address of each list, the order its items stood in, and works out from it where an
 * item taken out goes back. An item must have been listed at some call of remember, or
 * rowToReturnTo has no neighbours to go by and uses the given row.
 */
#include "items/listorder.h"

#include <QSet>

#include <algorithm>

void ListOrder::remember(const QVector<WidgetItem *> &list)
{
    QVector<const WidgetItem *> &order = m_orders[&list];
    QVector<const WidgetItem *> merged(list.cbegin(), list.cend());
    const QSet<const WidgetItem *> listed(merged.cbegin(), merged.cend());
    // Each item not listed goes right after the one remembered before it.
    const WidgetItem *previous = nullptr;
    for (const WidgetItem *item : std::as_const(order)) {
        // With A B C remembered and A C listed, B goes in at index 1, giving A B C again.
        if (!listed.contains(item))
            merged.insert(previous ? merged.indexOf(previous) + 1 : 0, item);
        previous = item;
    }
    order = merged;
}

int ListOrder::rowToReturnTo(const QVector<WidgetItem *> &list, const WidgetItem *item, int row) const
{
    const auto rowOf = [&list](const WidgetItem *other) { return int(list.indexOf(const_cast<WidgetItem *>(other))); };
    const auto found = m_orders.constFind(&list);
    const int at = found == m_orders.cend() ? -1 : int(found->indexOf(item));
    if (at >= 0) {
        const QVector<const WidgetItem *> &order = *found;
        for (int i = at - 1; i >= 0; --i) {
            if (const int before = rowOf(order.at(i)); before >= 0)
                return before + 1;
        }
        for (int i = at + 1; i < order.size(); ++i) {
            if (const int after = rowOf(order.at(i)); after >= 0)
                return after;
        }
    }
    // Row 5 in a list of 3 becomes 3, its end.
    return std::clamp(row, 0, int(list.size()));
}
