#include "stage/ccreatecmd.h"

#include "document/lxdocument.h"
#include "stage/lxscene.h"
#include "stage/widgetitem.h"
#include "stage/widgettype.h"
#include "viewer/lxplayer.h"
#include "widgets/mapitem.h"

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
    item = dynamic_cast<WidgetItem *>(original->createAt(pos));
    if (item && item->type() == WidgetType::typeId(WidgetType::PolygonHotspot)) {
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
    item->setParentItem(parent);
    // A deletion undone on another panorama's history may have put it back.
    if (itemList && !itemList->contains(item))
        itemList->append(item);
    if (item->player)
        item->player->refresh();
    if (QGraphicsScene *scene = parent ? parent->scene() : nullptr) {
        scene->clearSelection();
        if (select)
            item->setSelected(true);
    }
    notifyDocument();
}

void CCreateCmd::undo()
{
    if (!item)
        return;
    if (auto *stage = qobject_cast<LxScene *>(item->scene()))
        stage->releaseLeavingItem(item);
    if (item->scene())
        item->scene()->removeItem(item);
    item->setParentItem(nullptr);
    if (itemList)
        itemList->removeAll(item);
    if (document)
        document->keepRemovedItem(item);
    if (item->player)
        item->player->refresh();
    notifyDocument();
}

void CCreateCmd::notifyDocument() const
{
    auto *stage = parent ? qobject_cast<LxScene *>(parent->scene()) : nullptr;
    if (!stage || !stage->document)
        return;
    stage->document->notifyWidgetModelChanged();
    if (item->type() == MapItem::Type)
        stage->document->notifyMapItemCountChanged(MapItem::nameCounter);
}
