#include "stage/cdeletecmd.h"

#include "document/lxdocument.h"
#include "stage/lxscene.h"
#include "stage/webmapmarker.h"
#include "stage/widgetitem.h"

CDeleteCmd::CDeleteCmd(LxScene *scene, QGraphicsItem *parent, QVector<WidgetItem *> *itemList)
    : scene(scene)
    , parent(parent)
    , itemList(itemList)
{
    if (scene)
        items = scene->selectedItems();
}

CDeleteCmd::~CDeleteCmd()
{
    if (!done)
        return;
    // Items outside the list (the stage's own loading bar) stay the stage's.
    for (int i = 0; i < listRows.size() && i < items.size(); ++i) {
        if (listRows.at(i) >= 0)
            delete items.at(i);
    }
}

int CDeleteCmd::webMapMarkerOf(QGraphicsItem *item) const
{
    // Only the web map's own items stand for markers on its page. Hotspots
    // elsewhere carry marker index 0 as well and must not touch marker 0.
    if (!scene->document || itemList != &scene->document->webMapInfo.items)
        return -1;
    const auto *marker = dynamic_cast<const WebMapMarker *>(item);
    return marker ? marker->markerId : -1;
}

void CDeleteCmd::redo()
{
    if (!scene)
        return;
    done = true;
    listRows.clear();
    for (QGraphicsItem *item : std::as_const(items)) {
        if (item->scene())
            item->scene()->removeItem(item);
        auto *widget = dynamic_cast<WidgetItem *>(item);
        const int row = itemList && widget ? int(itemList->indexOf(widget)) : -1;
        if (row >= 0)
            itemList->removeAt(row);
        listRows.append(row);
        const int marker = webMapMarkerOf(item);
        if (marker >= 0)
            scene->DeleteItemByID(marker);
    }
    scene->Refresh();
    if (scene->document)
        scene->document->notifyWidgetModelChanged();
}

void CDeleteCmd::undo()
{
    done = false;
    // Back into the list in reverse order, so that every item gets its row.
    for (int i = int(listRows.size()) - 1; i >= 0; --i) {
        const int row = listRows.at(i);
        if (row >= 0 && itemList)
            itemList->insert(qMin(row, int(itemList->size())), dynamic_cast<WidgetItem *>(items.at(i)));
    }
    for (QGraphicsItem *item : std::as_const(items)) {
        item->setParentItem(parent);
        if (scene) {
            const int marker = webMapMarkerOf(item);
            if (marker >= 0)
                scene->RcvItemByID(marker);
        }
        item->setSelected(true);
    }
    if (scene && scene->document)
        scene->document->notifyWidgetModelChanged();
}
