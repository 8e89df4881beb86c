// Undo command that adds one item to a container of the stage: a clone of a
// prototype, centred at a point and appended to the document's item list.
#pragma once

#include <QPointF>
#include <QUndoCommand>
#include <QVector>

class QGraphicsItem;
class WidgetItem;

class CCreateCmd : public QUndoCommand
{
public:
    // The item is made here, from the prototype's createAt at pos (in the
    // container's coordinates); the prototype stays the caller's.
    CCreateCmd(QGraphicsItem *parent, QGraphicsItem *prototype, QVector<WidgetItem *> *itemList, QPointF pos,
               bool select);
    // An item that is not in the list (the push was refused, or the command
    // was undone) belongs to nobody else and goes with the command; an item
    // in the list stays.
    ~CCreateCmd() override;

    void undo() override;
    void redo() override;

    QGraphicsItem *parent;
    QVector<WidgetItem *> *itemList; // not owned
    WidgetItem *item = nullptr;
    bool select;

private:
    void notifyDocument() const;

    bool added = false; // whether the item stands in the list
};
