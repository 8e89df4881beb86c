// Undo command for items that were moved on the stage: where each item stood
// before and after, as its place on the stage and its anchor in the panorama
// or map under it. Undo and redo move each item from where it stands by the
// step's own change, and an item on the viewer that shows its panorama or
// map stands over its anchor in the view shown. The items stand at their
// new places already when the command is pushed, so its first redo does
// nothing.
#pragma once

#include "items/widgetitem.h"

#include <QList>
#include <QPointF>
#include <QUndoCommand>
#include <QVector>

class LxPanoInfo;
class LxScene;
class QGraphicsItem;

class CMoveCmd : public QUndoCommand
{
public:
    // One displacement per selected item, in the order of the scene's
    // selectedItems() at this moment.
    CMoveCmd(LxScene *scene, const QVector<QPointF> &displacements);
    // The items with their displacements and, where known, their anchors
    // before the move (paired by index; an item without one gets back the
    // anchor its viewer finds under its old place).
    CMoveCmd(LxScene *scene, const QList<QGraphicsItem *> &items, const QVector<QPointF> &displacements,
             const QVector<WidgetItem::PanoAnchor> &anchorsBefore);
    ~CMoveCmd() override;

    void undo() override;
    void redo() override;

    bool skipRedo = true;
    LxScene *scene;
    QList<QGraphicsItem *> items;
    QVector<QPointF> displacements;

private:
    // The view an item on the viewer of its own panorama or map is shown
    // under; empty for any other item.
    struct View
    {
        const LxPanoInfo *shown = nullptr;
        float yaw = 0;
        float pitch = 0;
        float fov = 0;
        bool operator==(const View &other) const
        {
            return shown == other.shown && yaw == other.yaw && pitch == other.pitch && fov == other.fov;
        }
    };
    // Where an item stands: its top-left corner in its parent and its point
    // in the panorama or map, and the view the corner was taken under.
    struct Place
    {
        QPointF topLeft;
        WidgetItem::PanoAnchor anchor;
        bool anchorKnown = false;
        View view;
    };

    static View viewOf(const WidgetItem &item);
    void recordPlaces(const QVector<WidgetItem::PanoAnchor> &anchorsBefore);
    // Moves every item back to its place before the move, or again to its
    // place after it.
    void restore(bool after);
    // Places an item on the viewer of its own panorama or map over the
    // point, where the view shown puts it.
    static void placeOver(WidgetItem *item, const WidgetItem::PanoAnchor &anchor);

    QVector<Place> before;
    QVector<Place> afterMove;
};
