// A widget kind that stands for a web-map marker, for tests: any type id
// (the hotspot's by default), with pictures and a picture size of its own.
#pragma once

#include "stage/webmapmarker.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

// Acts as both a stage item and a web-map marker, answering the marker's questions from public
// fields that a test fills in directly. Copies go through clone() and the private copy
// constructor, so createAt() yields a marker with the same kind and pictures, moved to a new
// centre.
class FakeMarkerItem : public WidgetItem, public WebMapMarker
{
public:
    explicit FakeMarkerItem(int kind = WidgetType::Hotspot)
        : kind(kind)
    {
        name = QStringLiteral("Marker");
        setRect(0, 0, 80, 80);
    }

    int type() const override { return WidgetType::typeId(kind); }
    QGraphicsItem *createAt(QPointF centre) override
    {
        WidgetItem *item = clone();
        item->setCenter(centre);
        return item;
    }
    WidgetItem *clone() override { return new FakeMarkerItem(*this); }
    void setCenter(QPointF centre) override
    {
        center = centre;
        // The position is that of the item's origin, not its middle: a centre of (100, 100) with
        // the 80 by 80 rectangle gives (60, 60).
        setPos(centre - QPointF(rect().width() / 2, rect().height() / 2));
    }
    void paintContent(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    QString normalPicture() const override { return normal; }
    QString overPicture() const override { return over; }
    QString pressPicture() const override { return press; }
    QSize pictureSize() const override { return size; }

    static WidgetItem *make() { return new FakeMarkerItem; }

    // Fixed at construction, so type() can't change during an item's life.
    const int kind;
    QString normal;
    QString over;
    QString press;
    QSize size;

private:
    FakeMarkerItem(const FakeMarkerItem &other)
        : WidgetItem(other)
        , WebMapMarker(other)
        , kind(other.kind)
        , normal(other.normal)
        , over(other.over)
        , press(other.press)
        , size(other.size)
    {
        // Inherited members can't be named in this class's initializer list, so they are set here.
        panoAnchor = other.panoAnchor;
        resizable = other.resizable;
    }
};
