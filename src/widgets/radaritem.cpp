/*
 * Creates, copies and names radars, and keeps their scan colour and panel in step with them. Both
 * scan area setters finish by deriving the colour's alpha from scanAreaAlpha, so they can be
 * called in either order. Moving a radar refills its panel, and destroying it makes the panel
 * forget it.
 */
#include "widgets/radaritem.h"

#include "items/filepathwalk.h"
#include "widgets/radarprowidget.h"

#include <QObject>

#include <utility>

int RadarItem::nameCounter = 1;

RadarItem::RadarItem(QGraphicsItem *parent)
    : StatePictureItem(QStringLiteral("radar"), parent)
{
    setRect(0, 0, 40, 40);
    name = QObject::tr("Radar");
}

RadarItem::RadarItem(const RadarItem &other)
    : StatePictureItem(other)
    , WebMapMarker(other)
    , panel(other.panel)
    , bgColor(other.bgColor)
    , scanAreaColor(other.scanAreaColor)
    , startAngle(other.startAngle)
    , spanAngle(other.spanAngle)
    , radius(other.radius)
    , scanAreaAlpha(other.scanAreaAlpha)
    , bgColorCheck(other.bgColorCheck)
    , bgImageCheck(other.bgImageCheck)
    , linkScene(other.linkScene)
    , viewYaw(other.viewYaw)
    , hint(other.hint)
{
    copyImagePoint(other);
}

RadarItem::~RadarItem()
{
    if (panel)
        panel->forgetRadar(this);
}

int RadarItem::type() const
{
    return Type;
}

QGraphicsItem *RadarItem::createAt(QPointF centre)
{
    return cloneAt(centre, nextDefaultName());
}

WidgetItem *RadarItem::clone()
{
    return new RadarItem(*this);
}

void RadarItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

QStringList RadarItem::importDefaultPictures(const QString &projectFolder, QString *error, PictureImports *imports)
{
    const QStringList notCopied = StatePictureItem::importDefaultPictures(projectFolder, error, imports);
    // Has to follow the base import, which fills both pictures; swapped earlier, they would be
    // overwritten.
    std::swap(pressImage, overImage);
    return notCopied;
}

void RadarItem::setScanAreaColor(const QColor &colour)
{
    scanAreaColor = colour;
    // Drops the alpha the colour came with: a colour of alpha 10 set at 100 percent is stored with
    // 255.
    scanAreaColor.setAlpha(alphaOfPercent(scanAreaAlpha));
}

void RadarItem::setScanAreaOpacity(int percent)
{
    // The percent is kept so that a later setScanAreaColor can work out the alpha again.
    scanAreaAlpha = percent;
    scanAreaColor.setAlpha(alphaOfPercent(scanAreaAlpha));
}

QString RadarItem::nextDefaultName()
{
    return QStringLiteral("Radar") + QString::number(nameCounter++);
}

void RadarItem::walkFilePaths(FilePathWalk &walk)
{
    if (!hint.imagePath.isEmpty())
        walk.visit(hint.imagePath);
    StatePictureItem::walkFilePaths(walk);
}
