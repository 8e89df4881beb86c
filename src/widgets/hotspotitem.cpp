#include "widgets/hotspotitem.h"

#include "viewer/lxplayer.h"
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
    panoAnchor.imageX = other.panoAnchor.imageX;
    panoAnchor.imageY = other.panoAnchor.imageY;
    resizable = other.resizable;
}

HotspotItem::~HotspotItem()
{
    if (panel)
        panel->forgetHotspot(this);
}

int HotspotItem::type() const
{
    return Type;
}

QGraphicsItem *HotspotItem::createAt(QPointF centre)
{
    WidgetItem *hotspot = clone();
    hotspot->setCenter(centre);
    hotspot->name = nextDefaultName();
    return hotspot;
}

WidgetItem *HotspotItem::clone()
{
    return new HotspotItem(*this);
}

void HotspotItem::setCenter(QPointF centre)
{
    center = centre;
    setPos(centre.x() - 0.5 * rect().width(), centre.y() - 0.5 * rect().height());
    if (player)
        player->mapItemToPano(this);
    if (panel)
        panel->setItems({this});
}

QString HotspotItem::nextDefaultName()
{
    return QStringLiteral("Hotspot") + QString::number(nameCounter++);
}
