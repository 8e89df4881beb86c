/*
 * Runs the caller's test over the document's items and their actions, collecting model indexes
 * grouped by item.
 */
#include "document/actionrows.h"

#include "document/lxdocument.h"
#include "items/widgetitem.h"

QList<QPair<WidgetItem *, QModelIndexList>> actionRows(const LxDocument &document,
                                                       const std::function<bool(const LxAction *)> &accepts)
{
    QList<QPair<WidgetItem *, QModelIndexList>> found;
    const QVector<WidgetItem *> items = document.itemsWithActions();
    for (WidgetItem *item : items) {
        QModelIndexList rows;
        const QList<LxAction *> &actions = item->actionModel.actions();
        for (int row = 0; row < actions.size(); ++row) {
            // The position in actions() serves as the model row, so both must keep one order.
            if (accepts(actions.at(row)))
                rows.append(item->actionModel.index(row, 0));
        }
        if (!rows.isEmpty())
            found.append({item, rows});
    }
    // Rows ascend and the indexes are not persistent: remove from the last backwards, since
    // removing row 1 first shifts row 3 to 2.
    return found;
}
