// Base of every container on which the author places widget items (a panorama,
// a map, the web-map layer, the pop-up window list): the items and an undo stack.
#pragma once

#include <QUndoStack>
#include <QVector>

class WidgetItem;

class LxInfo
{
public:
    LxInfo();
    virtual ~LxInfo();

    LxInfo(const LxInfo &) = delete;
    LxInfo &operator=(const LxInfo &) = delete;

    // Owned: destroying the container deletes them. Taking an item out of the
    // list does not delete it.
    QVector<WidgetItem *> items;
    QUndoStack undoStack;
};
