// Undo command for items that were moved on the stage: the selection and the
// displacement of each item. The items stand at their new places already when
// the command is pushed, so its first redo does nothing.
#pragma once

#include <QList>
#include <QPointF>
#include <QUndoCommand>
#include <QVector>

class LxScene;
class QGraphicsItem;

class CMoveCmd : public QUndoCommand
{
public:
    // One displacement per selected item, in the order of the scene's
    // selectedItems() at this moment.
    CMoveCmd(LxScene *scene, const QVector<QPointF> &displacements);
    ~CMoveCmd() override;

    void undo() override;
    void redo() override;

    bool skipRedo = true;
    LxScene *scene;
    QList<QGraphicsItem *> items;
    QVector<QPointF> displacements;

private:
    // Moves every item by its displacement times the sign.
    void moveBy(double sign);
};
