#include "stage/ccreatecmd.h"

#include "document/lxdocument.h"
#include "stage/lxscene.h"
#include "items/widgetitem.h"
#include "viewer/lxplayer.h"

#include <QGraphicsScene>

CCreateCmd::CCreateCmd(QGraphicsItem *parent, QGraphicsItem *prototype, QVector<WidgetItem *> *itemList,
                       QPointF pos, bool select)
    : parent(parent)
    , itemList(itemList)
    , select(select)
{
    if (auto *stage = parent ? qobject_cast<LxScene *>(parent->scene()) : nullptr)
        document = stage->document;
    auto *original = dynamic_cast<WidgetItem *>(prototype);
    if (!original)
        return;
    // The new item's name takes the next number of its own project.
    const NameCounters::Scope counters(document);
    item = dynamic_cast<WidgetItem *>(original->createAt(pos));
    if (item && item->fixedWhereDrawn()) {
        item->setFlags(QGraphicsItem::ItemIsSelectable);
        item->resizable = false;
    }
}

CCreateCmd::~CCreateCmd()
{
    if (!everDone)
        delete item;
}

void CCreateCmd::redo()
{
    if (!item)
        return;
    everDone = true;
    if (document)
        document->removedItems.setUnmade(item, false);
    // A project holds one map viewer and one web map: another one placed
    // while another panorama's history was current keeps its place.
    if (document && document->otherOfOnePerProjectKind(item)) {
        if (itemList)
            itemList->removeAll(item);
        document->keepRemovedItem(item);
        if (tellsWhenLeftOut)
            document->tellOnePerProjectKindKept(item);
        return;
    }
    item->setParentItem(parent);
    // A deletion undone on another panorama's history may have put it back.
    if (itemList && !itemList->contains(item)) {
        // The window list is a model that the PopWindow List shows.
        if (listsWindows())
            document->popWndModel.insertPopWindow(int(itemList->size()), item);
        else
            itemList->append(item);
    }
    if (item->player)
        item->player->refresh();
    if (QGraphicsScene *scene = parent ? parent->scene() : nullptr) {
        scene->clearSelection();
        if (select)
            item->setSelected(true);
    }
    // A new marker is on the map already; one whose making was undone is
    // shown again.
    if (undone)
        showMarker(true);
    notifyDocument();
}

void CCreateCmd::undo()
{
    if (!item)
        return;
    if (auto *stage = qobject_cast<LxScene *>(item->scene()))
        stage->releaseLeavingItem(item);
    undone = true;
    // The marker leaves the map with its item.
    showMarker(false);
    if (item->scene())
        item->scene()->removeItem(item);
    item->setParentItem(nullptr);
    if (listsWindows())
        document->popWndModel.takePopWindow(item);
    else if (itemList)
        itemList->removeAll(item);
    if (document) {
        document->keepRemovedItem(item);
        document->removedItems.setUnmade(item, true);
    }
    if (item->player)
        item->player->refresh();
    notifyDocument();
}

bool CCreateCmd::listsWindows() const
{
    return document && itemList == &document->popWndModel.records;
}

LxScene *CCreateCmd::stage() const
{
    return parent ? qobject_cast<LxScene *>(parent->scene()) : nullptr;
}

void CCreateCmd::notifyDocument() const
{
    LxScene *scene = stage();
    if (!scene || !scene->document)
        return;
    scene->document->notifyWidgetModelChanged();
    item->tellCountChanged(scene->document);
}

void CCreateCmd::showMarker(bool shown) const
{
    LxScene *scene = stage();
    const int marker = scene ? scene->webMapMarkerOf(item, itemList) : -1;
    if (marker < 0)
        return;
    if (shown)
        scene->RcvItemByID(marker);
    else
        scene->DeleteItemByID(marker);
}
