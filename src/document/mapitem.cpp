/*
 * Draws the map viewer's placeholder box and tells the document how to treat this kind of item.
 * createAt uses the item as a template: it clones it, names the copy from the shared counter and
 * centres it. A copy keeps the template's panel, and setCenter passes the moved item to that
 * panel.
 */
#include "document/mapitem.h"

#include "document/lxdocument.h"
#include "items/itempanel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QObject>
#include <QPainter>

int MapItem::nameCounter = 1;

MapItem::MapItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    showFrame = false;
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 320, 240);
    name = QObject::tr("Map");
}

MapItem::MapItem(const MapItem &other)
    : WidgetItem(other)
    , panel(other.panel)
    , bgColor(other.bgColor)
    , borderColor(other.borderColor)
    , alpha(other.alpha)
    , displayMode(other.displayMode)
    , hideMapViewer(other.hideMapViewer)
    , markedItemVisited(other.markedItemVisited)
    , anchor(other.anchor)
{
    showFrame = false;
    setCursor(Qt::PointingHandCursor);
}

MapItem::~MapItem()
{
    // The pointer turns null by itself when the panel is destroyed first, so only a living panel
    // is told.
    if (panel)
        panel->forgetShownItem(this);
}

int MapItem::type() const
{
    return Type;
}

WidgetItem::ContextMenu MapItem::contextMenu() const
{
    return ContextMenu::Maps;
}

int MapItem::ownEditState() const
{
    return LxDocument::MapItems;
}

bool MapItem::copiedOnStage() const
{
    return false;
}

bool MapItem::onePerProject() const
{
    return true;
}

QString MapItem::onePerProjectName() const
{
    return QCoreApplication::translate("LxDocument", "map viewer");
}

void MapItem::tellCountChanged(LxDocument *document) const
{
    document->notifyMapItemCountChanged();
}

QGraphicsItem *MapItem::createAt(QPointF centre)
{
    WidgetItem *map = clone();
    // The counter is read before it steps: at 1 the copy becomes Map1 and the next one Map2.
    map->name = QStringLiteral("Map") + QString::number(nameCounter++);
    map->setCenter(centre);
    return map;
}

WidgetItem *MapItem::clone()
{
    return new MapItem(*this);
}

void MapItem::setCenter(QPointF centre)
{
    placeCentredOn(centre);
    refreshPanel();
}

void MapItem::refreshPanel()
{
    if (panel)
        panel->setItems({this});
}

void MapItem::setOpacityPercent(int percent)
{
    alpha = qBound(0, percent, 100);
    // Taken from the clamped value, so colour and percentage agree: 130 is stored as 100 and gives
    // the alpha of 100.
    bgColor.setAlpha(alphaOfPercent(alpha));
}

void MapItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(borderColor));
    painter->setBrush(QBrush(bgColor));
    // Drawn from the item's origin, so the rectangle has to start at 0,0 as the constructor sets
    // it.
    painter->drawRect(0, 0, int(rect().width()), int(rect().height()));
}

void MapItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The box stands for the map the published viewer shows in it; the
    // second line says how the map's items are opened for editing.
    const double w = rect().width();
    const double h = rect().height();
    painter->setPen(QColor(0, 0, 0, 255));
    const QFont titleFont(QStringLiteral("Arial"), 20, QFont::Normal, false);
    painter->setFont(titleFont);
    const QFontMetrics titleMetrics(titleFont);
    const QString title = QObject::tr("MapViewer");
    const int lineHeight = titleMetrics.height();
    // The point given is the start of the text's baseline: in a box of 320 by 240, a title 100
    // pixels wide starts at x 110, y 120.
    painter->drawText(int((w - titleMetrics.horizontalAdvance(title)) * 0.5), int(h * 0.5), title);

    const QFont hintFont(QStringLiteral("Arial"), 12, QFont::Normal, false);
    painter->setFont(hintFont);
    const QString hint = QObject::tr("Enter/Quit Edit by Mouse DoubleClick");
    const int hintWidth = QFontMetrics(hintFont).horizontalAdvance(hint);
    painter->drawText(int((w - hintWidth) * 0.5), int(h * 0.5 + lineHeight), hint);
}
