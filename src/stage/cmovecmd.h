// Undo command for items that were moved on the stage: where each item stood
// before and after, as its place on the stage and its anchor in the panorama
// or map under it. The items stand at their new places already when the
// command is pushed, so its first redo does nothing.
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
    // Where an item stands: its top-left corner in its parent and its point
    // in the panorama or map.
    struct Place
    {
        QPointF topLeft;
        WidgetItem::PanoAnchor anchor;
        bool anchorKnown = false;
        // The view the place on the stage was taken under.
        const LxPanoInfo *shown = nullptr;
        float yaw = 0;
        float pitch = 0;
        float fov = 0;
    };

    void recordPlaces(const QVector<WidgetItem::PanoAnchor> &anchorsBefore);
    // Puts every item back at its place before (or after) the move.
    void restore(bool after);

    QVector<Place> before;
    QVector<Place> afterMove;
};
