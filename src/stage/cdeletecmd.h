// Undo command that takes the stage's selection off the stage and out of the
// document's item list of the edit state. Undo puts them back into their
// container and their places in the list; a command that is destroyed while
// it holds items taken out of the list deletes them, as nothing else owns
// them then.
#pragma once

#include <QList>
#include <QUndoCommand>
#include <QVector>

class LxScene;
class QGraphicsItem;
class WidgetItem;

class CDeleteCmd : public QUndoCommand
{
public:
    // Takes the scene's selection as it is now.
    CDeleteCmd(LxScene *scene, QGraphicsItem *parent, QVector<WidgetItem *> *itemList);
    ~CDeleteCmd() override;

    void undo() override;
    void redo() override;

    LxScene *scene;
    QGraphicsItem *parent;
    QVector<WidgetItem *> *itemList; // not owned
    QList<QGraphicsItem *> items;

private:
    // The index of the item's marker on the web map, or -1 when the item
    // stands for none.
    int webMapMarkerOf(QGraphicsItem *item) const;

    QVector<int> listRows; // where each item stood in the list; -1 when absent
    bool done = false;     // whether the items are off the stage and the list
};
