/*
 * Draws a stage item, turns presses on it into moves and resizes, and gives the default answers
 * that the kinds override. A press on a grip starts a dashed rubber band that follows the pointer
 * and becomes the new rect on release; any other press goes to Qt, which drags the selection. A
 * real change of either sort ends in the kind's setCenter, so that whatever depends on the centre
 * can follow. The position plus half the rect's size is the centre at every scale, and the
 * conversions to and from shown rects rely on that.
 */
#include "items/widgetitem.h"

#include "actions/lxaction.h"
#include "actions/storedpath.h"

#include "items/removeditems.h"
#include "items/eventtransform.h"
#include "items/filepathwalk.h"
#include "items/resizehandle.h"
#include "items/stagelook.h"
#include "items/widgettype.h"

#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

const QGraphicsItem::GraphicsItemFlags editingFlags =
    QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsFocusable
    | QGraphicsItem::ItemSendsGeometryChanges | QGraphicsItem::ItemSendsScenePositionChanges;

bool isPolygonHotspot(const QGraphicsItem &item)
{
    return item.type() == WidgetType::typeId(WidgetType::PolygonHotspot);
}

// Moves closer than this are rounding noise, not a drag.
constexpr double moveTolerance = 1e-12;

} // namespace

WidgetItem::WidgetItem(QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , actionModel(nullptr)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setEditingFlags();
}

// Delegates to the ordinary constructor, so grips, rubber band and drag state start empty and are
// not shared with the source. The action list, the anchor and the scale are not taken over here.
WidgetItem::WidgetItem(const WidgetItem &other)
    : WidgetItem(nullptr)
{
    setRect(other.rect());
    name = other.name;
    player = other.player;
}

// Only the image point is taken: the anchor's yaw and pitch keep the values they have.
void WidgetItem::copyImagePoint(const WidgetItem &other)
{
    panoAnchor.imageX = other.panoAnchor.imageX;
    panoAnchor.imageY = other.panoAnchor.imageY;
    resizable = other.resizable;
}

WidgetItem::~WidgetItem()
{
    RemovedItems::itemDeleted(this);
    // The grips are child items. Deleting them here takes them off the child list, so the base
    // destructor does not free them again; a rubber band still open goes with the other children.
    deleteGrips();
}

QRectF WidgetItem::boundingRect() const
{
    // The margin is shared out evenly around the content: a rect of 100 x 50 with a margin of 4
    // gives bounds of 104 x 54, with the content from (2, 2) to (102, 52). The grips are centred
    // on that content edge.
    return QRectF(0, 0, rect().width() + margin, rect().height() + margin);
}

QPainterPath WidgetItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void WidgetItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    const QRect contentRect(int(margin / 2), int(margin / 2), int(rect().width()), int(rect().height()));

    painter->save();
    // The clip is set before the translation, so it is in the item's own coordinates, and it
    // replaces any clip the painter came with.
    painter->setClipRect(contentRect, Qt::ReplaceClip);
    painter->setClipping(true);
    painter->translate(margin / 2, margin / 2);
    paintContent(painter, option, widget);
    const bool editing = !drawnAsInTour();
    if (editing) {
        painter->save();
        paintEditorMarks(painter, option, widget);
        painter->restore();
    }
    // Drops the clip and the translation: the dotted frame runs along the content's edge and would
    // be partly cut off by the clip.
    painter->restore();

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::DotLine));
    if (resizable && showFrame && editing)
        painter->drawRect(contentRect);

    // Runs at each paint, so the grips also take their new places after the rect has changed.
    setGripsVisible(option->state.testFlag(QStyle::State_Selected) && resizable);
}

void WidgetItem::paintEditorMarks(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{
}

// With a rect of 40 x 20, the centre (100, 80) gives the position (80, 70). The viewer is called
// last, when the stored centre and the position agree again, and is left out while the item has
// none or the hook is not set.
void WidgetItem::placeCentredOn(QPointF centre)
{
    center = centre;
    // The size may have changed since the item was last scaled.
    followSizeWithScaleOrigin();
    setPos(centre - QPointF(rect().width() / 2, rect().height() / 2));
    if (player && mapToViewer)
        mapToViewer(player, this);
}

void WidgetItem::setDrawnScale(qreal shownScale)
{
    // Done even when the scale stays the same, because the rect may have a new size.
    followSizeWithScaleOrigin();
    if (scale() != shownScale)
        setScale(shownScale);
}

void WidgetItem::followSizeWithScaleOrigin()
{
    const QPointF middle = boundingRect().center();
    if (transformOriginPoint() != middle)
        setTransformOriginPoint(middle);
}

// Example: a rect of 100 x 50 with a margin of 4 has its middle at (52, 27). Centred at (200, 100)
// and shown at 0.5, its top-left corner is (150, 75) + (26, 13.5) = (176, 88.5) and its size 50 x
// 25.
QRectF WidgetItem::shownRectAt(QPointF centre, qreal shownScale) const
{
    // Scaled about the middle of the bounding rect, which lies half the
    // margin beyond the rect's own middle.
    const QSizeF size = rect().size();
    const QPointF middle = boundingRect().center();
    const QPointF topLeft = centre - QPointF(size.width() / 2, size.height() / 2) + middle * (1 - shownScale);
    return QRectF(topLeft, size * shownScale);
}

QRectF WidgetItem::shownRect() const
{
    const QSizeF size = rect().size();
    if (scale() == 1)
        return QRectF(pos(), size);
    return shownRectAt(pos() + QPointF(size.width() / 2, size.height() / 2), scale());
}

void WidgetItem::moveShownTopLeftTo(QPointF topLeft)
{
    if (scale() == 1) {
        moveTopLeftTo(topLeft);
        return;
    }
    // Undoes the shift that shownRectAt adds: in the example there, asking for (176, 88.5) gives
    // the position (150, 75).
    moveTopLeftTo(topLeft - boundingRect().center() * (1 - scale()));
}

void (*WidgetItem::mapToViewer)(LxPlayer *viewer, WidgetItem *item) = nullptr;

bool WidgetItem::placeOnViewer(LxPlayer *, QSizeF)
{
    return false;
}

bool WidgetItem::placedAtAnchor() const
{
    return false;
}

int WidgetItem::alphaOfPercent(int percent)
{
    // A hand-edited file may hold any percent; the product must not overflow.
    return int(std::clamp<qint64>(qint64(percent) * 255 / 100, 0, 255));
}

QStringList WidgetItem::importDefaultPictures(const QString &, QString *, PictureImports *)
{
    return QStringList();
}

QStringList WidgetItem::defaultPictureFiles() const
{
    return QStringList();
}

bool WidgetItem::takeDrawnOutline(const QPolygonF &, bool)
{
    return true;
}

bool WidgetItem::makesPanoramaPictures() const
{
    return false;
}

bool WidgetItem::makePanoramaPictures(LxDocument *, const std::function<bool(int percent)> &, QStringList *)
{
    return true;
}

WidgetItem::ContextMenu WidgetItem::contextMenu() const
{
    return ContextMenu::Actions;
}

bool WidgetItem::keepsMapMenuAway() const
{
    return false;
}

int WidgetItem::ownEditState() const
{
    return -1;
}

bool WidgetItem::copiedOnStage() const
{
    return true;
}

bool WidgetItem::fixedWhereDrawn() const
{
    return false;
}

bool WidgetItem::standsOnViewer() const
{
    return true;
}

bool WidgetItem::onePerProject() const
{
    return false;
}

QString WidgetItem::onePerProjectName() const
{
    return QString();
}

void WidgetItem::tellCountChanged(LxDocument *) const
{
}

// Each path is handed over by reference, so a walk can rewrite it in place. Actions without a
// file, or with an empty one, are passed over.
void WidgetItem::walkFilePaths(FilePathWalk &walk)
{
    for (LxAction *action : actionModel.actions()) {
        QString *file = action->projectFile();
        if (file && !file->isEmpty())
            walk.visit(*file);
    }
}

// Runs the virtual walk with a visitor that only collects, so the paths a kind's override visits
// are listed too. Paths that are absolute or have no folder of their own are listed as held.
QStringList WidgetItem::namedFiles() const
{
    class Listing : public FilePathWalk
    {
    public:
        void visit(QString &path, QString *ownFolder) override
        {
            files << (!ownFolder || ownFolder->isEmpty() || !QDir::isRelativePath(path)
                          ? path
                          : QDir::cleanPath(QDir(*ownFolder).filePath(storedRelativePath(path))));
        }
        QStringList files;
    } listing;
    // The walk only reads here.
    const_cast<WidgetItem *>(this)->walkFilePaths(listing);
    return listing.files;
}

WidgetItem::PanoramaTie WidgetItem::tieToPanorama(int, const QString &) const
{
    return PanoramaTie::None;
}

bool WidgetItem::namesMap(const QString &) const
{
    return false;
}

bool WidgetItem::namesTour(const QString &) const
{
    return false;
}

QVariant WidgetItem::sizingSettings() const
{
    return QVariant();
}

void WidgetItem::restoreSizingSettings(const QVariant &)
{
}

const QVector<WidgetItem *> *WidgetItem::heldItems() const
{
    return nullptr;
}

void WidgetItem::setHoldingBar(LxFullScreenBar *)
{
}

int WidgetItem::barSlot() const
{
    return -1;
}

void WidgetItem::showPointerState(PointerState)
{
}

// The centre goes through the virtual setCenter, so the kind's own handling runs for the copy. The
// copy is not put in a scene here; that is left to the caller.
WidgetItem *WidgetItem::cloneAt(QPointF centre, const QString &newName)
{
    WidgetItem *copy = clone();
    copy->setCenter(centre);
    copy->name = newName;
    return copy;
}

void WidgetItem::moveTopLeftTo(QPointF topLeft)
{
    setCenter(topLeft + QPointF(rect().width() * 0.5, rect().height() * 0.5));
}

bool WidgetItem::drawnAsInTour() const
{
    // An item without a scene, or on a scene that is no StageLook, gives null here and so counts
    // as being edited.
    const auto *stage = dynamic_cast<const StageLook *>(scene());
    return stage && stage->showsTour();
}

void WidgetItem::setEditable(bool on)
{
    if (on) {
        setAcceptDrops(true);
        setAcceptHoverEvents(true);
        setEditingFlags();
        gripsAllowed = true;
        return;
    }
    // Cleared along with the grips, or the next paint or selection could make them again.
    gripsAllowed = false;
    deleteGrips();
    const GraphicsItemFlags editing = ItemIsMovable | ItemIsSelectable | ItemIsFocusable;
    // The three flags go only when all of them are set; an item that has just some keeps them. The
    // polygon hotspot is named apart because it has only the selectable flag and would fail that
    // test.
    if ((flags() & editing) == editing || isPolygonHotspot(*this))
        setFlags(flags() & ~editing);
}

void WidgetItem::setGripsVisible(bool visible)
{
    // Most items are never selected: their grips are made when first shown.
    if (visible && grips.isEmpty() && gripsAllowed)
        createGrips();
    for (ResizeHandle *grip : std::as_const(grips)) {
        grip->updatePosition();
        grip->setVisible(visible);
    }
}

void WidgetItem::createGrips()
{
    static const int order[] = {ResizeHandle::Top, ResizeHandle::TopRight, ResizeHandle::TopLeft,
                                ResizeHandle::Bottom, ResizeHandle::BottomRight, ResizeHandle::BottomLeft,
                                ResizeHandle::Right, ResizeHandle::Left};
    // The grips go under the children the item already has (as if they had
    // been made first), so that a child over an edge keeps taking presses
    // there.
    const QList<QGraphicsItem *> children = childItems();
    // Children come in stacking order, so the first one with z 0, the grips' own z, is the lowest
    // they could cover. Children with a lower z stay under the grips anyway, and those with a
    // higher z stay above.
    QGraphicsItem *lowest = nullptr;
    for (QGraphicsItem *child : children) {
        if (child->zValue() == 0) {
            lowest = child;
            break;
        }
    }
    for (int kind : order) {
        auto *grip = new ResizeHandle(margin, kind, this);
        // Each grip goes directly below that child and so above the grips made before it: where
        // grips overlap, the later kind in the order is on top.
        if (lowest)
            grip->stackBefore(lowest);
        grips.append(grip);
    }
}

void WidgetItem::deleteGrips()
{
    // Cleared first so that it does not point to a deleted grip; mouseMoveEvent then no longer
    // resizes.
    if (grips.contains(activeGrip))
        activeGrip = nullptr;
    qDeleteAll(grips);
    grips.clear();
}

void WidgetItem::setEditingFlags()
{
    // A polygon hotspot lies where the viewer puts it over its vertices: it
    // is only ever selected, never dragged.
    setFlags(isPolygonHotspot(*this) ? ItemIsSelectable : editingFlags);
}

void WidgetItem::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    if (event->buttons() != Qt::LeftButton || !parentItem())
        return;
    if (parentItem()->collidesWithItem(this, Qt::ContainsItemBoundingRect))
        event->accept();
    else
        event->ignore();
}

void WidgetItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
}

void WidgetItem::keyReleaseEvent(QKeyEvent *)
{
}

void WidgetItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // A press on a grip arrives here, at its owner, so the scene is asked what lies on top at that
    // point.
    QGraphicsItem *hit = scene() ? scene()->itemAt(event->scenePos(), deviceTransformOf(event)) : nullptr;
    auto *grip = hit && hit->type() == WidgetType::typeId(WidgetType::ResizeGrip)
        ? static_cast<ResizeHandle *>(hit) : nullptr;
    // The type alone is not enough: the grip hit may belong to another widget item.
    if (grip && grips.contains(grip)) {
        activeGrip = grip;
        // pressPos has two meanings: a scene point during a resize, but the item's position in its
        // parent during a drag.
        pressPos = event->scenePos();
        delete rubberBand;
        rubberBand = new QGraphicsRectItem(margin / 2, margin / 2, rect().width(), rect().height(), this);
        rubberBand->setPen(QPen(Qt::DashLine));
        // Qt's handler is left out, so the press neither changes the selection nor starts a move.
        return;
    }

    activeGrip = nullptr;
    // Must come before draggedItems, since this call can change the selection that draggedItems
    // reads.
    QGraphicsRectItem::mousePressEvent(event);
    // Every item the drag will move remembers where it started.
    for (WidgetItem *item : draggedItems())
        item->pressPos = item->pos();
}

// Needs an active grip. The rect stays unchanged until the release, so each call measures the
// whole way from the press and nothing adds up. Example: a rect of 100 x 50 with a margin of 4,
// dragged at TopLeft by (10, 5), gives (12, 7) with size 90 x 45, and the right edge stays at 102.
// The size may come out negative; mouseMoveEvent filters that.
QRectF WidgetItem::resizedRect(QPointF scenePos) const
{
    const double half = margin / 2;
    const double w = rect().width();
    const double h = rect().height();
    // In the item's own coordinates, which a viewer's zoom scales: the
    // dragged edge stays under the pointer at every scale.
    const QPointF moved = mapFromScene(scenePos) - mapFromScene(pressPos);
    const double dx = horizontalResize ? moved.x() : 0.0;
    const double dy = verticalResize ? moved.y() : 0.0;

    double x = half, y = half, width = w, height = h;
    switch (activeGrip->kind) {
    case ResizeHandle::Top: y += dy; height -= dy; break;
    case ResizeHandle::TopRight: y += dy; width += dx; height -= dy; break;
    case ResizeHandle::Right: width += dx; break;
    case ResizeHandle::BottomRight: width += dx; height += dy; break;
    case ResizeHandle::Bottom: height += dy; break;
    case ResizeHandle::BottomLeft: x += dx; width -= dx; height += dy; break;
    case ResizeHandle::Left: x += dx; width -= dx; break;
    case ResizeHandle::TopLeft: x += dx; y += dy; width -= dx; height -= dy; break;
    default: break;
    }
    return QRectF(x, y, width, height);
}

void WidgetItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!activeGrip || !rubberBand) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    const QRectF band = resizedRect(event->scenePos());
    // A band too small in either direction is not taken, so the last one that was large enough
    // stays and is what the release applies.
    if (band.width() >= minimumResizeSize && band.height() >= minimumResizeSize)
        rubberBand->setRect(band);
}

void WidgetItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (rubberBand) {
        const QRectF band = rubberBand->rect();
        delete rubberBand;
        rubberBand = nullptr;
        activeGrip = nullptr;
        // A grip let go where the item's edges are leaves the item as it
        // is: its point in the panorama is not taken again from the stage.
        if (band == QRectF(margin / 2, margin / 2, rect().width(), rect().height()))
            return;
        // The new rect is drawn where the band was, at the scale the item
        // is shown at.
        const QPointF centre = mapToParent(band.center()) - QPointF(margin / 2, margin / 2);
        setRect(0, 0, band.width(), band.height());
        followSizeWithScaleOrigin();
        setCenter(centre);
        prepareGeometryChange();
        return;
    }

    // Qt moves every selected item along; each one is re-centred, so that
    // all of them update their anchor in the panorama, not only this one.
    const QList<WidgetItem *> moved = draggedItems();
    QGraphicsRectItem::mouseReleaseEvent(event);
    for (WidgetItem *item : moved)
        item->recenterAfterMove();
}

void WidgetItem::recenterAfterMove()
{
    const QPointF delta = pos() - pressPos;
    // A plain click ends here, so the centre and the anchor are not worked out again from the
    // stage position.
    if (std::abs(delta.x()) <= moveTolerance && std::abs(delta.y()) <= moveTolerance)
        return;
    pressPos = pos();
    moveTopLeftTo(pos());
}

bool WidgetItem::isHeldByPointer() const
{
    if (isResizing())
        return true;
    const QGraphicsScene *stage = scene();
    const QGraphicsItem *grabber = stage ? stage->mouseGrabberItem() : nullptr;
    if (!grabber || !isSelected())
        return false;
    // Qt drags every selected movable item along with the one pressed.
    return grabber == this || grabber->isSelected();
}

QList<WidgetItem *> WidgetItem::draggedItems()
{
    // This item is in the list even when it is not selected. The others must be movable, which
    // leaves out polygon hotspots.
    QList<WidgetItem *> items{this};
    if (!scene())
        return items;
    const QList<QGraphicsItem *> selected = scene()->selectedItems();
    for (QGraphicsItem *graphicsItem : selected) {
        auto *item = dynamic_cast<WidgetItem *>(graphicsItem);
        if (item && item != this && (item->flags() & ItemIsMovable))
            items.append(item);
    }
    return items;
}

QVariant WidgetItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Sent before the selection changes. The item's z is kept and raised to 100, then put back on
    // deselection, so a z set by other code in between is lost. setZValue comes through here again
    // with another change and passes this branch by.
    if (change == ItemSelectedChange) {
        if (value.toBool()) {
            savedZ = zValue();
            setZValue(100);
            // Made now rather than by the paint that shows them.
            if (grips.isEmpty() && gripsAllowed && resizable)
                createGrips();
        } else {
            setZValue(savedZ);
        }
    }
    return QGraphicsRectItem::itemChange(change, value);
}
