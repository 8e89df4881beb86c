/*
 * Finds the view behind a mouse event through the widget it names, the viewport, whose parent is
 * the view.
 */
#include "items/eventtransform.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QWidget>

QTransform deviceTransformOf(const QGraphicsSceneMouseEvent *event)
{
    QWidget *viewport = event ? event->widget() : nullptr;
    auto *view = viewport ? qobject_cast<QGraphicsView *>(viewport->parentWidget()) : nullptr;
    return view ? view->viewportTransform() : QTransform();
}
