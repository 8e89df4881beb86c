#include "stage/cdeletecmd.h"

#include "document/lxdocument.h"
#include "items/lxfullscreenbar.h"
#include "stage/lxscene.h"
#include "items/widgetitem.h"

CDeleteCmd::CDeleteCmd(LxScene *scene, QGraphicsItem *parent, QVector<WidgetItem *> *itemList)
    : scene(scene)
    , parent(parent)
    , itemList(itemList)
{
    if (scene)
        items = scene->selectedItems();
}

CDeleteCmd::~CDeleteCmd() = default;

bool CDeleteCmd::comesBack(int index) const
{
    if (unmade(index) || leavesOnePerProjectKind(index))
        return false;
    if (listRows.value(index, -1) >= 0)
        return true;
    return !scene || !scene->document || scene->document->holdsItem(items.at(index));
}

void CDeleteCmd::redo()
{
    if (!scene)
        return;
    listRows.clear();
    itemParents.clear();
    if (itemList && scene->document)
        scene->document->listOrder.remember(*itemList);
    for (QGraphicsItem *item : std::as_const(items)) {
        auto *widget = dynamic_cast<WidgetItem *>(item);
        if (widget)
            scene->releaseLeavingItem(widget);
        // A button selected in the navigation bar leaves its group first
        // and comes back beside the bar: the bar may hold another button in
        // its slot by then, and takes this one in again only while it holds
        // none.
        if (auto *bar = qgraphicsitem_cast<LxFullScreenBar *>(item->parentItem()))
            bar->removeFromGroup(item);
        itemParents.append(item->parentItem() ? item->parentItem() : parent);
        if (item->scene())
            item->scene()->removeItem(item);
        const int row = itemList && widget ? int(itemList->indexOf(widget)) : -1;
        if (row >= 0)
            itemList->removeAt(row);
        listRows.append(row);
        if (widget && scene->document)
            scene->document->keepRemovedItem(widget);
        const int marker = scene->webMapMarkerOf(item, itemList);
        if (marker >= 0)
            scene->DeleteItemByID(marker);
        if (widget && scene->document)
            widget->tellCountChanged(scene->document);
    }
    scene->Refresh();
    notifyDocument();
}

bool CDeleteCmd::unmade(int index) const
{
    return scene && scene->document && scene->document->removedItems.isUnmade(items.at(index));
}

bool CDeleteCmd::leavesOnePerProjectKind(int index) const
{
    const auto *widget = dynamic_cast<const WidgetItem *>(items.at(index));
    return widget && scene && scene->document && scene->document->otherOfOnePerProjectKind(widget);
}

void CDeleteCmd::undo()
{
    QVector<bool> back(items.size());
    const WidgetItem *leftOut = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        back[i] = comesBack(i);
        if (!leftOut && !unmade(i) && leavesOnePerProjectKind(i))
            leftOut = dynamic_cast<const WidgetItem *>(items.at(i));
    }
    // Back into the list in reverse order, so that every item gets its row;
    // among the items that stood around it when steps on other histories
    // took some of them out in between.
    const ListOrder *order = scene && scene->document ? &scene->document->listOrder : nullptr;
    for (int i = int(listRows.size()) - 1; i >= 0; --i) {
        const int row = listRows.at(i);
        auto *widget = dynamic_cast<WidgetItem *>(items.at(i));
        if (row >= 0 && back.at(i) && itemList && !itemList->contains(widget))
            itemList->insert(order ? order->rowToReturnTo(*itemList, widget, row) : qMin(row, int(itemList->size())),
                             widget);
    }
    for (int i = 0; i < items.size(); ++i) {
        if (!back.at(i))
            continue;
        QGraphicsItem *item = items.at(i);
        item->setParentItem(itemParents.value(i, parent));
        if (scene) {
            const int marker = scene->webMapMarkerOf(item, itemList);
            if (marker >= 0)
                scene->RcvItemByID(marker);
            const auto *widget = dynamic_cast<const WidgetItem *>(item);
            if (widget && scene->document)
                widget->tellCountChanged(scene->document);
        }
        item->setSelected(true);
    }
    if (scene) {
        QList<QGraphicsItem *> returned;
        for (int i = 0; i < items.size(); ++i) {
            if (back.at(i))
                returned.append(items.at(i));
        }
        scene->rejoinFullScreenBar(returned);
        // The viewers place the items back over their points, as they
        // placed them when they were made.
        scene->Refresh();
    }
    notifyDocument();
    if (leftOut && scene && scene->document)
        scene->document->tellOnePerProjectKindKept(leftOut);
}

void CDeleteCmd::notifyDocument() const
{
    if (!scene || !scene->document)
        return;
    scene->document->notifyWidgetModelChanged();
}
