// Undo command for an item resized by its grips: its size, its place on the
// stage and its point in the panorama or map under it, before and after. The
// item has its new shape already when the command is pushed, so its first
// redo does nothing.
#pragma once

#include "items/widgetitem.h"

#include <QPointF>
#include <QSizeF>
#include <QUndoCommand>

class CResizeCmd : public QUndoCommand
{
public:
    // What a resize changes of an item.
    struct Shape
    {
        QSizeF size;
        QPointF topLeft;
        WidgetItem::PanoAnchor anchor;
    };
    static Shape shapeOf(const WidgetItem &item);
    static bool sameShape(const Shape &a, const Shape &b);

    CResizeCmd(WidgetItem *item, const Shape &before, const Shape &after);
    ~CResizeCmd() override;

    void undo() override;
    void redo() override;

    WidgetItem *item;

private:
    // Gives the item the target shape, or, where other steps changed it
    // since (moves on another panorama's history, undone in another order),
    // changes it by this step's own change from what it is now.
    void reshape(const Shape &target, const Shape &source);

    Shape m_before;
    Shape m_after;
    bool m_pushed = true;
};
