/*
 * Keeps a drawn polygon attached to a panorama and paints it with a fill that follows the mouse.
 * setPolygon maps the drawn vertices through the viewer into angles and image points;
 * placeOnViewer maps these back to screen points, and placeOnScreen turns them into the item's
 * position, its rect and the local polygon that paintContent draws. The mouse handlers share one
 * brush, which showFill recolours for the state just entered. Item and panel stay in step: moving
 * the item refills the panel, and deleting it makes the panel forget it.
 */
#include "widgets/polyhotspotitem.h"

#include "items/filepathwalk.h"
#include "items/itempanel.h"
#include "viewer/lxplayer.h"

#include <QCursor>
#include <QObject>
#include <QPainter>
#include <QPen>

#include <algorithm>

int PolyHotspotItem::nameCounter = 1;

PolyHotspotItem::PolyHotspotItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    setRect(0, 0, 80, 80);
    name = QObject::tr("CustomHotspot");
    setCursor(Qt::PointingHandCursor);
}

PolyHotspotItem::PolyHotspotItem(const PolyHotspotItem &other)
    : WidgetItem(other)
    , normalColor(other.normalColor)
    , normalAlpha(other.normalAlpha)
    , clickColor(other.clickColor)
    , clickAlpha(other.clickAlpha)
    , overColor(other.overColor)
    , overAlpha(other.overAlpha)
    , hint(other.hint)
    , panel(other.panel)
    , yawPitchPolygon(other.yawPitchPolygon)
    , imagePolygon(other.imagePolygon)
    , drawnSize(other.drawnSize)
    , fillBrush(other.fillBrush)
    , shown(other.shown)
{
    setCursor(Qt::PointingHandCursor);
    copyImagePoint(other);
}

PolyHotspotItem::~PolyHotspotItem()
{
    // The QPointer turns null when the panel is destroyed first, so an item that outlives its
    // panel skips this call.
    if (panel)
        panel->forgetShownItem(this);
}

int PolyHotspotItem::type() const
{
    return Type;
}

QGraphicsItem *PolyHotspotItem::createAt(QPointF centre)
{
    return cloneAt(centre, nextDefaultName());
}

WidgetItem *PolyHotspotItem::clone()
{
    return new PolyHotspotItem(*this);
}

void PolyHotspotItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    if (panel)
        panel->setItems({this});
}

void PolyHotspotItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // A default-made QBrush has no pattern and would fill nothing, and showFill sets only its
    // colour.
    fillBrush.setStyle(Qt::SolidPattern);
    painter->setBrush(fillBrush);
    painter->setPen(QPen(QColor(255, 255, 255, 0)));
    // Fewer than three points enclose no area. The list is also empty while a vertex lies off the
    // viewer.
    if (shown.size() > 2)
        painter->drawPolygon(shown, Qt::OddEvenFill);
}

void PolyHotspotItem::setNormalColor(const QColor &colour)
{
    normalColor = colour;
    showFill(normalColor, normalAlpha);
}

void PolyHotspotItem::setPolygon(const QPolygonF &viewerPoints)
{
    imagePolygon.clear();
    if (player)
        yawPitchPolygon = player->mapPolygonToPano(viewerPoints, imagePolygon);
    // Until the viewer places it, the polygon is drawn as it was drawn.
    const QRectF bounds = viewerPoints.boundingRect();
    // Shifted so that the bounding box starts at the item's origin: (30, 40), (90, 40), (60, 100)
    // become (0, 0), (60, 0), (30, 60), with a drawn size of 60 x 60.
    shown = viewerPoints.translated(-bounds.topLeft());
    drawnSize = bounds.size();
}

bool PolyHotspotItem::placeOnViewer(LxPlayer *viewer, QSizeF viewSize)
{
    placeOnScreen(viewer->mapPolygonToScreen(yawPitchPolygon, imagePolygon), viewSize);
    return true;
}

void PolyHotspotItem::placeOnScreen(const QVector<QPointF> &screenPoints, QSizeF viewerSize)
{
    for (const QPointF &point : screenPoints) {
        // The far edges are exclusive: in a viewer 800 wide, x = 799.5 passes and x = 800 hides
        // the whole polygon.
        if (point.x() < 0 || point.y() < 0 || point.x() >= viewerSize.width()
            || point.y() >= viewerSize.height()) {
            setRect(0, 0, 0, 0);
            shown.clear();
            return;
        }
    }
    float minX = 10000;
    float minY = 10000;
    for (const QPointF &point : screenPoints) {
        minX = std::min(minX, float(point.x()));
        minY = std::min(minY, float(point.y()));
    }
    const QPolygonF screen(screenPoints);
    const QSizeF size = screen.boundingRect().size();
    if (rect() != QRectF(QPointF(), size))
        setRect(QRectF(QPointF(), size));
    // Set before the comparison below: a polygon that moved without changing its shape has the
    // same local points, so only the position tells the two apart.
    setPos(minX, minY);
    // The viewer places its items whenever it draws the view: repainting a
    // polygon that stays where it was would only ask for another paint.
    const QPolygonF placed = screen.translated(-minX, -minY);
    if (placed == shown)
        return;
    shown = placed;
    update();
}

int PolyHotspotItem::alphaOf(int percent)
{
    return alphaOfPercent(percent);
}

void PolyHotspotItem::showFill(QColor &colour, int percent)
{
    // The colour is a reference to the caller's field, so the alpha worked out here stays in that
    // state's colour as well as in the brush.
    colour.setAlpha(std::clamp(alphaOf(percent), 0, 255));
    fillBrush.setColor(colour);
    update();
}

QString PolyHotspotItem::nextDefaultName()
{
    // The number is used before it moves on: the first call gives CustomHotspot1 and leaves the
    // counter at 2.
    return QStringLiteral("CustomHotspot") + QString::number(nameCounter++);
}

void PolyHotspotItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    WidgetItem::hoverEnterEvent(event);
    showFill(overColor, overAlpha);
}

void PolyHotspotItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    showFill(normalColor, normalAlpha);
}

void PolyHotspotItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mousePressEvent(event);
    showFill(clickColor, clickAlpha);
}

void PolyHotspotItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    WidgetItem::mouseReleaseEvent(event);
    showFill(overColor, overAlpha);
}

bool PolyHotspotItem::takeDrawnOutline(const QPolygonF &outline, bool onPanorama)
{
    // Drawn on the panorama only, and with fewer than three points it would
    // be invisible, yet saved.
    if (!onPanorama || outline.size() < 3)
        return false;
    // setPolygon records the drawn size but leaves the rect alone, so the rect is sized here.
    setRect(QRectF(QPointF(), outline.boundingRect().size()));
    setPolygon(outline);
    return true;
}

void PolyHotspotItem::walkFilePaths(FilePathWalk &walk)
{
    if (!hint.imagePath.isEmpty())
        walk.visit(hint.imagePath);
    WidgetItem::walkFilePaths(walk);
}
