// One of the eight square grips by which a selected widget item is resized.
// It takes no mouse presses itself: a press on it reaches the owning item.
#pragma once

#include <QGraphicsRectItem>

class ResizeHandle : public QGraphicsRectItem
{
public:
    // Kinds clockwise from the top centre.
    enum Kind { Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft };

    ResizeHandle(double size, int kind, QGraphicsItem *parent);
    ~ResizeHandle() override;

    int type() const override;

    // Centres the grip on its place on the owner's bounding rectangle.
    void updatePosition();

    const int kind;
    const double size;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
};
