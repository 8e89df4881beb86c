// LxScene's input: keys, the mouse (selection, drags, drawing polygons) and
// the context menus.
#include "stage/lxscene.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "items/eventtransform.h"
#include "items/lxfullscreenbar.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "stage/cmovecmd.h"
#include "stage/cnudgecmd.h"
#include "stage/cresizecmd.h"
#include "stage/dataselectqmenu.h"
#include "viewer/lxplayer.h"

#include <QFocusEvent>
#include <QGraphicsPolygonItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QUndoGroup>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The look of the polygon hotspot while it is drawn.
const QColor polygonPenColour(26, 78, 200, 120);
const QColor polygonBrushColour(24, 24, 24, 120);

} // namespace

void LxScene::keyPressEvent(QKeyEvent *event)
{
    // Handled here alone, so that the view does not scroll and no text field
    // on the stage takes the key.
    event->accept();
    QPointF step;
    switch (event->key()) {
    case Qt::Key_Left: step = QPointF(-1, 0); break;
    case Qt::Key_Right: step = QPointF(1, 0); break;
    case Qt::Key_Up: step = QPointF(0, -1); break;
    case Qt::Key_Down: step = QPointF(0, 1); break;
    default: break;
    }
    // A key held down goes on with the step its press began, whether or
    // not the window system marked its repeats as such.
    const bool repeated = keyRepeat.pressed(*event);
    // Any other key moves nothing, and leaves every item as it stands: an
    // item's place is taken anew only from where it is moved to.
    if (!step.isNull())
        nudgeSelection(step.toPoint(), repeated);
}

void LxScene::nudgeSelection(QPoint step, bool keyHeld)
{
    const QList<QGraphicsItem *> selected = selectedItems();
    std::vector<ItemSteps::Step> steps;
    QList<WidgetItem *> moved;
    for (QGraphicsItem *item : selected) {
        auto *widget = dynamic_cast<WidgetItem *>(item);
        // A marker of the web map stands where its latitude and longitude
        // put it on the map, which moves it.
        if (!widget || (document && document->webMapInfo.items.contains(widget)))
            continue;
        const ItemSteps::Shape before = ItemSteps::shapeOf(*widget);
        // An item kept over its point of a panorama or map moves its point,
        // which then keeps what it holds between whole pixels.
        if (!widget->player || !widget->player->nudgeItem(widget, step))
            widget->moveTopLeftTo(widget->pos() + step);
        const ItemSteps::Shape after = ItemSteps::shapeOf(*widget);
        if (ItemSteps::sameShape(before, after))
            continue;
        steps.push_back({widget, before, after});
        moved.append(widget);
    }
    if (!keyHeld)
        heldKeyNudge = nullptr;
    if (steps.empty() || !document)
        return;
    // A move is an undo step as a drag is: a key held down goes on with
    // the step its press began.
    if (keyHeld && heldKeyNudge && document->undoGroup) {
        CNudgeCmd *last = CNudgeCmd::lastOn(document->undoGroup->activeStack(), this);
        if (last == heldKeyNudge && last->goOn(moved, selected))
            return;
    }
    auto *nudge = new CNudgeCmd(this, steps);
    heldKeyNudge = document->pushCommand(nudge) ? nudge : nullptr;
}

void LxScene::keyReleaseEvent(QKeyEvent *event)
{
    keyRepeat.released(*event);
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        deleteSelection();
    else if (event->matches(QKeySequence::Copy))
        copySelectedItem();
    QGraphicsScene::keyReleaseEvent(event);
}

void LxScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    keyRepeat.interrupt();
    panoProxy->setCursor(Qt::ClosedHandCursor);
    QGraphicsScene::mousePressEvent(event);

    const bool left = event->button() == Qt::LeftButton;
    dragStarts.clear();
    if (left) {
        const QList<QGraphicsItem *> selected = selectedItems();
        if (selected.isEmpty())
            pressedWithoutSelection = true;
        for (QGraphicsItem *item : selected) {
            const auto *widget = dynamic_cast<const WidgetItem *>(item);
            dragStarts.append({item, item->pos(), widget ? widget->panoAnchor : WidgetItem::PanoAnchor()});
        }
    }
    noteResizeStart(left);
    if (left && currentTool == WidgetType::PolygonHotspot)
        polygonPoints.append(event->scenePos());
    if (!document || document->editState == LxDocument::WebMap)
        return;
    if (left && currentTool == WidgetType::PointerTool) {
        QGraphicsItem *top = itemAt(event->scenePos(), deviceTransformOf(event));
        if (!top) {
            emit document->stageShow();
        } else if (top == containerForEditState()) {
            clearSelection();
            document->selectByEditState();
        }
    }
}

void LxScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseMoveEvent(event);
    if (currentTool == WidgetType::PolygonHotspot) {
        discardPolygonItem(polygonPreview);
        polygonPreview = addPolygonShape(QPolygonF(polygonPoints) << event->scenePos());
    }
    if (currentTool >= WidgetType::StageFrame && document
        && document->editState == LxDocument::PopupWindowItems && document->currentPopWnd) {
        PopWindow *window = document->currentPopWnd;
        const bool inside = window->contains(window->mapFromScene(event->scenePos()));
        panoProxy->setCursor(inside ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }
}

void LxScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    keyRepeat.interrupt();
    const bool left = event->button() == Qt::LeftButton;
    if (left && !pressedWithoutSelection)
        recordDrag();
    pressedWithoutSelection = false;
    if (left && currentTool == WidgetType::PolygonHotspot) {
        panoProxy->setCursor(Qt::CrossCursor);
        discardPolygonItem(polygonPreview);
        discardPolygonItem(polygonOutline);
        polygonOutline = addPolygonShape(QPolygonF(polygonPoints));
    }
    QGraphicsScene::mouseReleaseEvent(event);
    if (left)
        recordResize();
    if (!document)
        return;

    // On the web map, the page reports clicks (see the web map's pushes).
    if (document->editState == LxDocument::WebMap)
        return;
    if (left && currentTool != WidgetType::PointerTool && currentTool != WidgetType::GroupSelectTool
        && currentTool != WidgetType::PolygonHotspot) {
        PopWindow *window = document->currentPopWnd;
        // Items of a pop-up window are made on the window only.
        if (document->editState == LxDocument::PopupWindowItems && window
            && !window->contains(window->mapFromScene(event->scenePos()))) {
            event->accept();
            return;
        }
        clearSelection();
        createItem(event->scenePos());
        event->accept();
        emit resetWidgetType();
    }
    if (event->button() == Qt::RightButton)
        openContextMenu(event->screenPos());
}

void LxScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    keyRepeat.interrupt();
    QGraphicsScene::wheelEvent(event);
}

void LxScene::focusOutEvent(QFocusEvent *event)
{
    // A key let go elsewhere is never seen let go here.
    keyRepeat.interrupt();
    QGraphicsScene::focusOutEvent(event);
}

void LxScene::recordDrag()
{
    if (settleFullScreenBar())
        return;
    const QList<QGraphicsItem *> selected = selectedItems();
    QList<QGraphicsItem *> moved;
    QVector<QPointF> displacements;
    QVector<WidgetItem::PanoAnchor> anchors;
    for (const DragStart &start : std::as_const(dragStarts)) {
        if (!selected.contains(start.item))
            continue;
        moved.append(start.item);
        displacements.append(start.item->pos() - start.pos);
        anchors.append(start.anchor);
        // The items take their new anchor before the command records it.
        auto *widget = dynamic_cast<WidgetItem *>(start.item);
        if (widget && widget->pos() != start.pos)
            widget->moveTopLeftTo(widget->pos());
    }
    // The items stand at their new places already; the command only records.
    const bool anyMoved = std::any_of(displacements.cbegin(), displacements.cend(),
                                      [](QPointF step) { return !step.isNull(); });
    if (anyMoved)
        document->pushCommand(new CMoveCmd(this, moved, displacements, anchors));
}

void LxScene::recordResize()
{
    WidgetItem *item = std::exchange(resizedItem, nullptr);
    if (!item || !document || item->isResizing())
        return;
    recordShapeChange(item, resizeStart);
}

void LxScene::recordShapeChange(WidgetItem *item, const ItemSteps::Shape &before)
{
    if (!item || !document)
        return;
    const ItemSteps::Shape after = ItemSteps::shapeOf(*item);
    if (!ItemSteps::sameShape(before, after))
        document->pushCommand(new CResizeCmd(item, before, after));
}

void LxScene::reshape(WidgetItem &item, const std::function<void()> &change, LxScene *stage)
{
    if (!stage)
        stage = dynamic_cast<LxScene *>(item.scene());
    const ItemSteps::Shape before = ItemSteps::shapeOf(item);
    change();
    if (stage)
        stage->recordShapeChange(&item, before);
}

bool LxScene::settleFullScreenBar()
{
    LxFullScreenBar *bar = document->fullScreenBar;
    if (!bar || bar->scene() != this || !bar->isSelected() || bar->pos().isNull())
        return false;
    // The file keeps each button's place on the stage, so the drag moves the
    // buttons and the bar goes back to the origin. The items dragged along
    // with the bar are moved in the same step.
    const QPointF offset = bar->pos();
    QList<QGraphicsItem *> moved;
    QVector<QPointF> displacements;
    QVector<WidgetItem::PanoAnchor> anchors;
    for (const DragStart &start : std::as_const(dragStarts)) {
        auto *widget = dynamic_cast<WidgetItem *>(start.item);
        if (!widget || !widget->isSelected() || widget->pos() == start.pos)
            continue;
        moved.append(widget);
        displacements.append(widget->pos() - start.pos);
        anchors.append(start.anchor);
        widget->moveTopLeftTo(widget->pos());
    }
    const QList<QGraphicsItem *> members = bar->childItems();
    bar->ungroup();
    bar->setPos(0, 0);
    for (QGraphicsItem *member : members) {
        auto *button = dynamic_cast<WidgetItem *>(member);
        if (!button || moved.contains(member))
            continue;
        // Out of the bar, the button stands where the drag took it.
        moved.append(member);
        displacements.append(offset);
        anchors.append(button->panoAnchor);
        button->moveTopLeftTo(button->pos());
    }
    document->pushCommand(new CMoveCmd(this, moved, displacements, anchors));
    clearSelection();
    bar->regroup();
    bar->setSelected(true);
    return true;
}

void LxScene::openContextMenu(QPoint screenPos)
{
    // Radar and hotspot items keep the map menu away while the map is
    // edited: their own menus come first there.
    bool mapMenuKeptAway = false;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *widget = dynamic_cast<WidgetItem *>(item);
        if (!widget)
            break;
        if (widget->keepsMapMenuAway())
            mapMenuKeptAway = true;
        const WidgetItem::ContextMenu menu = widget->contextMenu();
        if (menu == WidgetItem::ContextMenu::None)
            continue;
        if (menu == WidgetItem::ContextMenu::Maps)
            popupDataMenu(DataSelectQMenu::Maps, screenPos);
        else
            popupActionMenu(widget, screenPos);
        break;
    }
    if (document->editState == LxDocument::MapItems && !mapMenuKeptAway)
        popupDataMenu(DataSelectQMenu::Maps, screenPos);
    if (selected.isEmpty() && document->editState == LxDocument::PanoramaItems)
        popupDataMenu(DataSelectQMenu::Panoramas, screenPos);
}

void LxScene::popupActionMenu(WidgetItem *item, QPoint screenPos)
{
    if (!actionMenu)
        actionMenu.reset(StageActionMenu::make());
    // An action added to a kind that keeps none would be invisible and lost
    // on save: such items offer "Copy" alone.
    StageActionMenu::popup(actionMenu.get(), document, &item->actionModel,
                           WidgetType::carriesActions(item->type() - QGraphicsItem::UserType), screenPos);
}

void LxScene::popupDataMenu(int kind, QPoint screenPos)
{
    const QList<LxPanoInfo *> &records =
        kind == DataSelectQMenu::Maps ? document->mapModel.records : document->panoModel.records;
    dataMenu = std::make_unique<DataSelectQMenu>(records, kind);
    dataMenu->setDocument(document);
    dataMenu->popup(screenPos);
}

QGraphicsPolygonItem *LxScene::addPolygonShape(const QPolygonF &polygon)
{
    QGraphicsPolygonItem *shape = addPolygon(polygon, QPen(polygonPenColour), QBrush(polygonBrushColour));
    // The shape is only shown: clicks go through it to the stage.
    shape->setAcceptedMouseButtons(Qt::NoButton);
    shape->setAcceptHoverEvents(false);
    return shape;
}

void LxScene::discardPolygonItem(QGraphicsPolygonItem *&item)
{
    if (!item)
        return;
    takeOffStage(item);
    delete item;
    item = nullptr;
}

void LxScene::noteResizeStart(bool left)
{
    resizedItem = nullptr;
    if (auto *held = dynamic_cast<WidgetItem *>(mouseGrabberItem()); left && held && held->isResizing()) {
        resizedItem = held;
        resizeStart = ItemSteps::shapeOf(*held);
    }
}

void LxScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    keyRepeat.interrupt();
    QGraphicsScene::mouseDoubleClickEvent(event);
    // The second press of a double-click may take a grip, as a press does:
    // the resize it begins is recorded all the same.
    noteResizeStart(event->button() == Qt::LeftButton);
    if (!document)
        return;
    if (currentTool == WidgetType::PolygonHotspot) {
        finishPolygon();
        event->accept();
        emit resetWidgetType();
        panoProxy->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (QGraphicsItem *item = itemAt(event->scenePos(), deviceTransformOf(event)))
        switchStateByDoubleClick(item);
}

void LxScene::finishPolygon()
{
    float right = 0;
    float bottom = 0;
    for (const QPointF &point : std::as_const(polygonPoints)) {
        right = qMax(right, float(point.x()));
        bottom = qMax(bottom, float(point.y()));
    }
    const QRectF bounds = QPolygonF(polygonPoints).boundingRect();
    clearSelection();
    createItem(QPointF(right - bounds.width() * 0.5, bottom - bounds.height() * 0.5));
    // The hotspot has taken the points; the next polygon starts afresh.
    polygonPoints.clear();
    discardPolygonItem(polygonOutline);
    discardPolygonItem(polygonPreview);
}
