#include "widgets/hotspotitem.h"

#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "viewer/lxplayer.h"
#include "widgets/hotspotprowidget.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPainter>

int HotspotItem::nameCounter = 1;

HotspotItem::HotspotItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 80, 80);
    name = QObject::tr("Hotspot");
}

HotspotItem::HotspotItem(const HotspotItem &other)
    : WidgetItem(other)
    , WebMapMarker(other)
    , normalImage(other.normalImage)
    , pressImage(other.pressImage)
    , overImage(other.overImage)
    , hint(other.hint)
    , panel(other.panel)
    , projectFolder(other.projectFolder)
{
    setCursor(Qt::PointingHandCursor);
    panoAnchor.imageX = other.panoAnchor.imageX;
    panoAnchor.imageY = other.panoAnchor.imageY;
    resizable = other.resizable;
    picture = QPixmap(absolutePicturePath(normalImage));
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

void HotspotItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (picture.isNull())
        return;
    const int x = int((rect().width() - picture.width()) * 0.5);
    const int y = int((rect().height() - picture.height()) * 0.5);
    painter->drawPixmap(x, y, picture);
}

void HotspotItem::setNormalImage(const QString &path)
{
    normalImage = path;
    if (path.isEmpty())
        return;
    picture = QPixmap(absolutePicturePath(path));
}

void HotspotItem::importDefaultPictures(const QString &folder)
{
    projectFolder = folder;
    const ProjectFolder project(folder);
    const QString normal = project.importImageFile(resourcePicture(QStringLiteral("hotspot_normal.png")));
    const QString press = project.importImageFile(resourcePicture(QStringLiteral("hotspot_press.png")));
    const QString over = project.importImageFile(resourcePicture(QStringLiteral("hotspot_over.png")));
    if (!normal.isEmpty())
        setNormalImage(normal);
    if (!press.isEmpty())
        pressImage = press;
    if (!over.isEmpty())
        overImage = over;
    update();
}

QString HotspotItem::nextDefaultName()
{
    return QStringLiteral("Hotspot") + QString::number(nameCounter++);
}

QString HotspotItem::resourcePicture(const QString &fileName)
{
    return UserPreferences::instance()->Resources + QDir::separator() + QStringLiteral("hotspot")
        + QDir::separator() + fileName;
}

QString HotspotItem::absolutePicturePath(const QString &path) const
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute() || projectFolder.isEmpty())
        return path;
    return QDir(projectFolder).filePath(QDir::fromNativeSeparators(path));
}

void HotspotItem::showState(const QString &path)
{
    if (path.isNull())
        return;
    picture = path.isEmpty() ? QPixmap() : QPixmap(absolutePicturePath(path));
    update();
}

void HotspotItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    WidgetItem::hoverEnterEvent(event);
    showState(overImage);
}

void HotspotItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    showState(normalImage);
}

void HotspotItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mousePressEvent(event);
    showState(pressImage);
}

void HotspotItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mouseReleaseEvent(event);
    showState(overImage);
}
