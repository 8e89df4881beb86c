// Undo command for items that were moved on the stage: where each item stood
// before and after, as its place on the stage and its point in the panorama
// or map under it, one step of each item's own (see ItemSteps). An item on
// the viewer that shows its panorama or map stands over its point in the
// view shown. The items stand at their new places already when the command
// is pushed, so its first redo does nothing.
#pragma once

#include "stage/itemsteps.h"

#include <QList>
#include <QPointF>
#include <QUndoCommand>
#include <QVector>

#include <vector>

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

protected:
    // The items with their shapes before and after the move, which they
    // have already.
    CMoveCmd(LxScene *scene, const std::vector<ItemSteps::Step> &steps);
    // The items moved further since the command was done, every one of
    // them its own and still the selection, and none changed by another
    // step since: the command's step goes on to where they stand now, as
    // one step. False, and nothing changes, where it cannot.
    bool goOn(const QList<WidgetItem *> &moved, const QList<QGraphicsItem *> &selection);

private:
    void recordSteps(const QVector<WidgetItem::PanoAnchor> &anchorsBefore);

    // One step for each item the move took elsewhere.
    std::vector<ItemSteps::Step> m_steps;
    bool m_taken = false;
    bool m_done = false;
};
