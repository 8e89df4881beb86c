// Item look-ups for a mouse event on the stage must use the transform of the
// view the author clicked in, so that they find what he sees.
#pragma once

#include <QTransform>

class QGraphicsSceneMouseEvent;

// The scene-to-device transform of the view that sent the event; identity
// when the event came from no view.
QTransform deviceTransformOf(const QGraphicsSceneMouseEvent *event);
