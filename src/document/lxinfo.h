// Base of every container on which the author places widget items (a panorama,
// a map, the web-map layer, the pop-up window list): the items and an undo stack.
#pragma once

#include <QUndoStack>
#include <QVector>

#include <memory>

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

    // Expires when the record is destroyed: a RecordPointer watches it.
    std::weak_ptr<const void> lifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const void> m_lifetime = std::make_shared<char>();
};
