/*
 * Sets up an item that takes drops and hover events, can be dragged, selected and focused, and has
 * its moves reported to itemChange.
 */
#include "stage/widgetitem.h"

WidgetItem::WidgetItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable
             | ItemSendsGeometryChanges | ItemSendsScenePositionChanges);
}

WidgetItem::~WidgetItem() = default;
