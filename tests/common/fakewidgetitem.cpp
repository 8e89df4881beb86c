#include "fakewidgetitem.h"

#include "items/resizehandle.h"

int FakeWidgetItem::nameCounter = 1;

FakeWidgetItem::FakeWidgetItem(int kind, QGraphicsItem *parent)
    : WidgetItem(parent)
    , kind(kind)
{
    name = QStringLiteral("Fake");
    setRect(0, 0, 100, 80);
}

FakeWidgetItem::FakeWidgetItem(const FakeWidgetItem &other)
    : WidgetItem(other)
    , kind(other.kind)
{
}

FakeWidgetItem::~FakeWidgetItem() = default;

int FakeWidgetItem::type() const
{
    return WidgetType::typeId(kind);
}

QGraphicsItem *FakeWidgetItem::createAt(QPointF centre)
{
    WidgetItem *item = clone();
    item->name = QStringLiteral("Fake") + QString::number(nameCounter++);
    item->setCenter(centre);
    return item;
}

WidgetItem *FakeWidgetItem::clone()
{
    return new FakeWidgetItem(*this);
}

void FakeWidgetItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre - QPointF(rect().width() / 2, rect().height() / 2));
    centres.append(centre);
}

void FakeWidgetItem::paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

ResizeHandle *gripOfKind(const WidgetItem &item, int kind)
{
    for (ResizeHandle *grip : item.grips) {
        if (grip->kind == kind)
            return grip;
    }
    return nullptr;
}
