// A plain widget kind for tests: any type id, centred as every kind centres
// itself, remembering each centre it was given.
#pragma once

#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QList>

class ResizeHandle;

class FakeWidgetItem : public WidgetItem
{
public:
    explicit FakeWidgetItem(int kind = WidgetType::Button, QGraphicsItem *parent = nullptr);
    ~FakeWidgetItem() override;

    int type() const override;
    QGraphicsItem *createAt(QPointF centre) override;
    WidgetItem *clone() override;
    void setCenter(QPointF centre) override;
    void paintContent(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    const int kind;
    QList<QPointF> centres;
    static int nameCounter;

private:
    FakeWidgetItem(const FakeWidgetItem &other);
};

// The item's grip of that kind, or null.
ResizeHandle *gripOfKind(const WidgetItem &item, int kind);
