// Undo command that takes the stage's selection off the stage and out of the
// document's item list of the edit state. Undo puts them back where they
// stood and into their places in the list. The command never deletes an item:
// the document keeps what it took off (see RemovedItems).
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
    // Where each item stood when it was taken off, paired by index: not
    // every selected item stands in the container (the panorama's items
    // stay selectable while a pop-up window is edited), and undo must not
    // make an item the child of another record's container.
    QVector<QGraphicsItem *> itemParents;

private:
    // Whether undo brings the item back: it was taken out of the list, or a
    // list or the stage still holds it (a window deleted from the skin, the
    // stage's loading bar). An item that was in no list then and is in none
    // now was removed by a step on another history, and stays removed; so
    // does one whose making was undone since.
    bool comesBack(int index) const;
    // Whether the item's making was undone on another history since: it
    // is no more, and nothing is told.
    bool unmade(int index) const;
    // Whether the item is of a kind a project holds one of, and another of
    // its kind was placed since: it stays out, and the author is told.
    bool leavesOnePerProjectKind(int index) const;
    // The item lists changed; a map viewer among the items changes what the
    // tool box offers.
    void notifyDocument() const;

    QVector<int> listRows; // where each item stood in the list; -1 when absent
};
