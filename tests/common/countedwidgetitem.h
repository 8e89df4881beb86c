// A stage widget item that counts how many of its kind are alive, for tests
// that check who deletes items.
#pragma once

#include "items/widgetitem.h"

class CountedWidgetItem : public WidgetItem
{
public:
    CountedWidgetItem() { ++alive; }
    ~CountedWidgetItem() override { --alive; }

    QGraphicsItem *createAt(QPointF centre) override
    {
        WidgetItem *item = clone();
        item->setCenter(centre);
        return item;
    }
    WidgetItem *clone() override { return new CountedWidgetItem; }
    void setCenter(QPointF c) override { center = c; }
    void paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    static inline int alive = 0;
};
