/*
 * Builds, copies and places a picture hotspot and keeps the panel bound to it in step. A copy made
 * by createAt takes its name from the shared counter, placing it hands it to the panel, and
 * destroying it takes it out again.
 */
#include "widgets/hotspotitem.h"

#include "items/filepathwalk.h"
#include "widgets/hotspotprowidget.h"

#include <QObject>

int HotspotItem::nameCounter = 1;

HotspotItem::HotspotItem(QGraphicsItem *parent)
    : StatePictureItem(QStringLiteral("hotspot"), parent)
{
    setRect(0, 0, 80, 80);
    name = QObject::tr("Hotspot");
}

HotspotItem::HotspotItem(const HotspotItem &other)
    : StatePictureItem(other)
    , WebMapMarker(other)
    , hint(other.hint)
    , panel(other.panel)
{
    copyImagePoint(other);
}

HotspotItem::~HotspotItem()
{
    // The panel lists its hotspots by plain pointer, so this one must leave before it dies.
    if (panel)
        panel->forgetHotspot(this);
}

int HotspotItem::type() const
{
    return Type;
}

QGraphicsItem *HotspotItem::createAt(QPointF centre)
{
    return cloneAt(centre, nextDefaultName());
}

WidgetItem *HotspotItem::clone()
{
    return new HotspotItem(*this);
}

void HotspotItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

QString HotspotItem::nextDefaultName()
{
    return QStringLiteral("Hotspot") + QString::number(nameCounter++);
}

void HotspotItem::walkFilePaths(FilePathWalk &walk)
{
    if (!hint.imagePath.isEmpty())
        walk.visit(hint.imagePath);
    StatePictureItem::walkFilePaths(walk);
}
