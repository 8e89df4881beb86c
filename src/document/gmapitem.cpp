/*
 * Draws and copies the stage box that stands for the web map, and keeps the panel bound to it in
 * step. createAt goes through clone and the copy constructor, then places the copy with setCenter.
 * setCenter and takeView store the new state first and then tell the panel. The panel is held by a
 * QPointer, which turns null when the panel is destroyed, so these calls are then skipped.
 */
#include "document/gmapitem.h"

#include "document/lxdocument.h"
#include "items/itempanel.h"

#include <QCoreApplication>
#include <QCursor>
#include <QObject>
#include <QPainter>

int GMapItem::nameCounter = 1;

GMapItem::GMapItem(QGraphicsItem *parent)
    : WidgetItem(parent)
{
    setCursor(Qt::PointingHandCursor);
    setRect(0, 0, 320, 240);
    name = QObject::tr("GMap");
    showFrame = false;
}

// The copy shares the original's panel, so placing it with setCenter hands the copy to that panel.
GMapItem::GMapItem(const GMapItem &other)
    : WidgetItem(other)
    , panel(other.panel)
    , initLatLng(other.initLatLng)
    , zoomLevel(other.zoomLevel)
    , diffVisited(other.diffVisited)
    , backgroundColor(other.backgroundColor)
    , borderColor(other.borderColor)
    , isShowNavigator(other.isShowNavigator)
    , anchor(other.anchor)
{
    setCursor(Qt::PointingHandCursor);
    showFrame = false;
}

GMapItem::~GMapItem()
{
    // The panel can outlive the item, so it is told to drop it before the item's memory goes.
    if (panel)
        panel->forgetShownItem(this);
}

int GMapItem::type() const
{
    return Type;
}

WidgetItem::ContextMenu GMapItem::contextMenu() const
{
    return ContextMenu::None;
}

int GMapItem::ownEditState() const
{
    return LxDocument::WebMap;
}

bool GMapItem::copiedOnStage() const
{
    return false;
}

bool GMapItem::onePerProject() const
{
    return true;
}

QString GMapItem::onePerProjectName() const
{
    // Looked up in the "LxDocument" translation context, not the QObject one used for the item's
    // other texts, so the translation has to be filed there.
    return QCoreApplication::translate("LxDocument", "web map");
}

void GMapItem::tellCountChanged(LxDocument *document) const
{
    document->notifyGMapItemCountChanged();
}

QGraphicsItem *GMapItem::createAt(QPointF centre)
{
    WidgetItem *item = clone();
    ++nameCounter;
    item->setCenter(centre);
    return item;
}

WidgetItem *GMapItem::clone()
{
    return new GMapItem(*this);
}

void GMapItem::setCenter(QPointF centre)
{
    center = centre;
    // The position is the top left corner: a 320 by 240 box centred on (400, 300) goes to (240,
    // 180).
    setPos(centre - QPointF(rect().width() / 2, rect().height() / 2));
    if (panel)
        panel->setItems({this});
}

void GMapItem::takeView(GLatLng centre, int zoom)
{
    // The view is stored before the call below, because the panel is passed only the item and no
    // view.
    initLatLng = centre;
    zoomLevel = zoom;
    if (panel)
        panel->showItemView(this);
}

void GMapItem::paintContent(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(borderColor);
    painter->setBrush(QBrush(backgroundColor));
    painter->drawRect(0, 0, int(rect().width()), int(rect().height()));
}

void GMapItem::paintEditorMarks(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The box stands for the live map of the published tour; the second
    // line says how the live map is opened and closed.
    const double width = rect().width();
    const double height = rect().height();
    painter->setPen(QColor(0, 0, 0, 255));
    painter->setFont(QFont(QStringLiteral("Arial"), 20, QFont::Normal));
    const QString caption = QObject::tr("GMapViewer");
    // Measured while the 20 point font is set: the hint's baseline lies this far below the
    // caption's, and the smaller font set later would give a smaller step.
    const int captionHeight = painter->fontMetrics().height();
    painter->drawText(int((width - painter->fontMetrics().horizontalAdvance(caption)) * 0.5),
                      int(height * 0.5), caption);

    painter->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Normal));
    const QString hint = QObject::tr("Enter/Quit Edit by Mouse DoubleClick");
    painter->drawText(int((width - painter->fontMetrics().horizontalAdvance(hint)) * 0.5),
                      int(height * 0.5 + captionHeight), hint);
}
