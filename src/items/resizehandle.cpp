/*
 * Places a small square on the edge or corner of its parent that its kind selects, and shows the
 * matching resize cursor while the pointer is over it. The square's rect is centred on its own
 * origin, so its position is its centre. It does not follow the parent's size by itself: the owner
 * has to call updatePosition after a change.
 */
#include "items/resizehandle.h"

#include "items/widgettype.h"

#include <QCursor>

ResizeHandle::ResizeHandle(double size, int kind, QGraphicsItem *parent)
    : QGraphicsRectItem(-size / 2, -size / 2, size, size, parent)
    , kind(kind)
    , size(size)
{
    setAcceptHoverEvents(true);
    hide();
    updatePosition();
}

ResizeHandle::~ResizeHandle() = default;

int ResizeHandle::type() const
{
    return WidgetType::typeId(WidgetType::ResizeGrip);
}

void ResizeHandle::updatePosition()
{
    const QGraphicsItem *owner = parentItem();
    if (!owner)
        return;
    // The sums take the bounds to start at (0, 0). Bounds of 104 x 54 and a size of 4 put Right at
    // (102, 27) and TopLeft at (2, 2), so the whole grip lies inside them.
    const QRectF bounds = owner->boundingRect();
    const double w = bounds.width();
    const double h = bounds.height();
    const double s = size;
    switch (kind) {
    case Top: setPos(w / 2, s / 2); break;
    case TopRight: setPos(w - s / 2, s / 2); break;
    case Right: setPos(w - s / 2, h / 2); break;
    case BottomRight: setPos(w - s / 2, h - s / 2); break;
    case Bottom: setPos(w / 2, h - s / 2); break;
    case BottomLeft: setPos(s / 2, h - s / 2); break;
    case Left: setPos(s / 2, h / 2); break;
    case TopLeft: setPos(s / 2, s / 2); break;
    default: setPos(0, 0); break;
    }
}

void ResizeHandle::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    switch (kind) {
    case Top:
    case Bottom: setCursor(Qt::SizeVerCursor); break;
    case TopRight:
    case BottomLeft: setCursor(Qt::SizeBDiagCursor); break;
    case Right:
    case Left: setCursor(Qt::SizeHorCursor); break;
    case BottomRight:
    case TopLeft: setCursor(Qt::SizeFDiagCursor); break;
    default: break;
    }
    QGraphicsRectItem::hoverEnterEvent(event);
}

void ResizeHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    unsetCursor();
    QGraphicsRectItem::hoverLeaveEvent(event);
}
