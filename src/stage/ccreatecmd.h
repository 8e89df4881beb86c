// Undo command that adds one item to a container of the stage: a clone of a
// prototype, centred at a point and appended to the document's item list.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QUndoCommand>
#include <QVector>

class LxDocument;
class LxScene;
class QGraphicsItem;
class WidgetItem;

class CCreateCmd : public QUndoCommand
{
public:
    // The item is made here, from the prototype's createAt at pos (in the
    // container's coordinates); the prototype stays the caller's.
    CCreateCmd(QGraphicsItem *parent, QGraphicsItem *prototype, QVector<WidgetItem *> *itemList, QPointF pos,
               bool select);
    // Deletes the item only when it was never done (the push was refused):
    // nothing else can know of it then. An undone item belongs to the
    // document, which keeps what undo steps take off the stage.
    ~CCreateCmd() override;

    void undo() override;
    void redo() override;

    QGraphicsItem *parent;
    QVector<WidgetItem *> *itemList; // not owned
    WidgetItem *item = nullptr;
    bool select;
    // Whether redo tells the author when it leaves the item out, a second
    // one of a kind the project holds once; a step of several such items
    // tells once itself.
    bool tellsWhenLeftOut = true;

private:
    LxScene *stage() const;
    // Whether the item list is the document's window list.
    bool listsWindows() const;
    void notifyDocument() const;
    // Hides or shows the item's marker when it stands for one on the web map.
    void showMarker(bool shown) const;

    QPointer<LxDocument> document; // of the stage the item is made on
    bool everDone = false;
    bool undone = false; // whether undo ran since the item was made
};
