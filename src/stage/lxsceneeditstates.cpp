// LxScene's edit states: what the stage shows and edits as the document's
// edit state and current records change, and the double-click that switches
// between them.
#include "stage/lxscene.h"

#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "items/widgetitem.h"
#include "stage/livewebmap.h"
#include "stage/scenevieweritem.h"
#include "viewer/lxplayer.h"

#include <QGraphicsProxyWidget>

bool LxScene::showsItemsOf(const LxPanoInfo *info) const
{
    const bool isMap = document->mapModel.records.contains(info);
    switch (document->editState) {
    case LxDocument::GlobalSkin:
    case LxDocument::PanoramaItems:
        return !isMap;
    case LxDocument::MapItems:
        return isMap;
    default:
        return false;
    }
}

void LxScene::LxSelected(LxPanoInfo *pPanoInfo)
{
    if (!pPanoInfo || !document)
        return;
    QGraphicsItem *container = containerForEditState();
    // A map picked while a panorama is edited (or the other way round), or
    // a panorama made current or played while a pop-up window or the tour
    // is: the record's viewer shows it, and its items with it, fixed. In the
    // edited container they would be edited with the wrong list.
    if (!container || !showsItemsOf(pPanoInfo)) {
        showOnViewer(pPanoInfo);
        return;
    }
    if (pPanoInfo == lastInfo)
        return;

    clearSelection();
    if (document->editState == LxDocument::GlobalSkin) {
        // The frame holds the skin and the loading bar being edited; the
        // panorama's items sit on the viewer under it, fixed.
        const QList<QGraphicsItem *> shown = panoProxy->childItems();
        for (QGraphicsItem *child : shown)
            takeOffStage(child);
        placeItems(pPanoInfo->items, panoProxy, panoPlayer, false);
        lastInfo = panoViewerInfo = pPanoInfo;
        return;
    }
    const bool map = document->editState == LxDocument::MapItems;
    LxPlayer *viewer = map ? mapPlayer : panoPlayer;
    const QList<QGraphicsItem *> children = container->childItems();
    for (QGraphicsItem *child : children)
        takeOffStage(child);
    // Edited here, however they stood before: a viewer that showed the
    // record while another state was edited held them fixed.
    placeItems(pPanoInfo->items, container, viewer, true);
    for (WidgetItem *item : std::as_const(document->stageItems)) {
        item->setParentItem(panoProxy);
        item->player = panoPlayer;
    }
    lastInfo = pPanoInfo;
    (map ? mapViewerInfo : panoViewerInfo) = pPanoInfo;
}

void LxScene::showOnViewer(LxPanoInfo *record)
{
    const bool map = document->mapModel.records.contains(record);
    LxPanoInfo *&shown = map ? mapViewerInfo : panoViewerInfo;
    if (record == shown)
        return;
    QGraphicsProxyWidget *proxy = map ? mapProxy : panoProxy;
    // The skin's items stay where the state put them.
    const QList<QGraphicsItem *> children = proxy->childItems();
    for (QGraphicsItem *child : children) {
        const auto *item = dynamic_cast<const WidgetItem *>(child);
        if (item && !document->stageItems.contains(const_cast<WidgetItem *>(item)))
            takeOffStage(child);
    }
    placeItems(record->items, proxy, map ? mapPlayer : panoPlayer, false);
    shown = record;
    // Whatever edits a record of the kind next places its items afresh.
    if (lastInfo && document->mapModel.records.contains(lastInfo) == map)
        lastInfo = nullptr;
}

void LxScene::stageChanged()
{
    if (!document)
        return;
    const QRect area = stageArea();
    panoPlayer->resize(area.size());
    setSceneRect(area);
    panoProxy->setPos(area.topLeft());
    const QRectF frame = stageFrame->rect();
    stageFrame->setRect(frame.x(), frame.y(), area.width(), area.height());
    stageFrame->setPos(area.topLeft() - QPoint(2, 2));
}

void LxScene::placeItems(const QVector<WidgetItem *> &items, QGraphicsItem *container, LxPlayer *viewer,
                         bool editable)
{
    for (WidgetItem *item : items) {
        item->setParentItem(container);
        item->player = viewer;
        item->setEditable(editable);
    }
}

void LxScene::takeOffStage(QGraphicsItem *item)
{
    if (item && item->scene() == this)
        removeItem(item);
}

void LxScene::setFurnitureZ(double frame, double map, double webMap)
{
    stageFrame->setZValue(frame);
    mapProxy->setZValue(map);
    if (webMapProxy)
        webMapProxy->setZValue(webMap);
}

void LxScene::hideEmbeddedMaps()
{
    mapProxy->hide();
    if (webMapProxy)
        webMapProxy->hide();
}

void LxScene::editStateChanged(int nEditState)
{
    if (!document)
        return;
    // The bar stands with the skin only; its buttons go where the skin's
    // items go.
    showFullScreenBar(false);
    // A plan entered again shows at its stored view: where the author moved
    // and zoomed to reach a room goes with the state it was done in.
    if (nEditState != LxDocument::MapItems && document->lastEditStatus() == LxDocument::MapItems)
        mapPlayer->showStoredView();
    switch (nEditState) {
    case LxDocument::GlobalSkin:
        enterGlobalSkin();
        break;
    case LxDocument::PanoramaItems:
        enterPanoramaItems();
        break;
    case LxDocument::MapItems:
        enterMapItems();
        break;
    case LxDocument::WebMap:
        panoPlayer->setInteractive(false);
        // The live map opens at the item's view.
        if (const GMapItem *item = document->gmapItem()) {
            webMap->setZoom(item->zoomLevel);
            webMap->setCenter(item->initLatLng);
        }
        showOverItemsOf(LxDocument::WebMap, webMapProxy, webMap);
        emit resetWidgetType();
        break;
    case LxDocument::PopupWindowItems:
        enterPopupWindow();
        emit resetWidgetType();
        break;
    case LxDocument::TourTimeline:
        enterTour();
        break;
    default:
        finishEditStateChange();
        break;
    }
    // The lock switches between the skin and the panorama's items: it has
    // no place over a window being edited, nor over the tour, which shows
    // what its viewers will see.
    lockProxy->setVisible(!shownPopup && nEditState != LxDocument::TourTimeline);
    // Entering or leaving the tour changes how every item draws itself.
    update();
}

bool LxScene::showsTour() const
{
    return document && document->editState == LxDocument::TourTimeline;
}

void LxScene::enterGlobalSkin()
{
    // A window is shown while its own items are edited only, however the
    // state was left.
    hidePopupWindow();
    showCurrentPanorama();
    // The current panorama may have changed while another state kept its
    // items off the stage.
    LxSelected(document->currentPano);

    panoPlayer->setInteractive(false);
    setFurnitureZ(1, 2, 3);
    const QList<WidgetItem *> widgets = widgetItems();
    // The skin's own items are made editable below; switched off on the way
    // they would lose the selection the author left there (the state is
    // entered again when the project's window becomes active again).
    for (WidgetItem *item : widgets) {
        if (!document->stageItems.contains(item))
            item->setEditable(item->parentItem() != stageFrame);
    }
    if (document->currentPano)
        placeItems(document->currentPano->items, panoProxy, panoPlayer, false);
    placeItems(document->stageItems, stageFrame, panoPlayer, true);
    showFullScreenBar(true);
    progressItem->setParentItem(stageFrame);
    progressItem->setEditable(true);
    finishEditStateChange();
}

void LxScene::enterPanoramaItems()
{
    hidePopupWindow();
    showCurrentPanorama();
    LxSelected(document->currentPano);
    showSkinOverPanorama(true);
}

void LxScene::enterMapItems()
{
    panoPlayer->setInteractive(false);
    // The author moves over the map and zooms it to reach every room,
    // however the state was entered (the map list, the map viewer).
    mapPlayer->setInteractive(true);
    // The current map's items are edited, however another state left them
    // (fixed on the map viewer of the skin, or on the stage still).
    if (LxPanoInfo *map = document->currentMap) {
        LxSelected(map);
        placeItems(map->items, mapProxy, mapPlayer, true);
    }
    showOverItemsOf(LxDocument::MapItems, mapProxy, mapPlayer);
    emit resetWidgetType();
}

void LxScene::enterTour()
{
    // Whichever state the author comes from, the tour plays as its viewer
    // will see it: no pop-up window being edited on the stage, and the skin
    // fixed over the panorama, which covers the stage frame with its
    // caption and its translucent colour.
    hidePopupWindow();
    showSkinOverPanorama(false);
}

void LxScene::showSkinOverPanorama(bool editable)
{
    // The author turns the panorama (to the view a key frame stores, in the
    // tour), and a click stops playback.
    panoPlayer->setInteractive(true);
    setFurnitureZ(0, 0, 0);
    const QList<WidgetItem *> widgets = widgetItems();
    for (WidgetItem *item : widgets)
        item->setEditable(editable);
    placeItems(document->stageItems, panoProxy, panoPlayer, false);
    finishEditStateChange();
}

void LxScene::showCurrentPanorama()
{
    // The tour played on the timeline may have left another panorama on
    // the viewer: the items edited are the current panorama's, on it.
    if (document->currentPano && panoPlayer->panoInfo() != document->currentPano)
        panoPlayer->setPanoInfo(document->currentPano);
}

void LxScene::showOverItemsOf(int state, QGraphicsProxyWidget *proxy, QWidget *widget)
{
    const QList<WidgetItem *> widgets = widgetItems();
    for (WidgetItem *item : widgets) {
        if (!proxy || item->parentItem() != proxy)
            item->setEditable(false);
    }
    if (!proxy)
        return;
    QGraphicsProxyWidget *other = proxy == mapProxy ? webMapProxy : mapProxy;
    bool shown = false;
    for (WidgetItem *item : widgets) {
        if (item->ownEditState() != state)
            continue;
        if (other)
            other->hide();
        // Sized through its proxy: the widget is hidden until the proxy
        // shows, and a hidden widget's new size never reaches the proxy,
        // which then shrinks it to the least its layout needs (the web
        // map's reason to a corner of a few words).
        if (widget)
            proxy->resize(QSizeF(int(item->rect().width()), int(item->rect().height())));
        proxy->setPos(item->scenePos() + QPointF(item->margin / 2, item->margin / 2));
        proxy->show();
        shown = true;
    }
    // Without a map viewer on the skin the map's items would be edited
    // unseen: the map is shown over the whole stage while they are.
    if (!shown && proxy == mapProxy) {
        if (other)
            other->hide();
        const QRect area = stageArea();
        if (widget)
            proxy->resize(area.size());
        proxy->setPos(area.topLeft());
        proxy->show();
    }
}

void LxScene::enterPopupWindow()
{
    PopWindow *window = document->currentPopWnd;
    if (!window)
        return;
    panoPlayer->setInteractive(false);
    setFurnitureZ(1, 2, 3);
    stageFrame->setEditable(false);
    hideEmbeddedMaps();
    if (!shownPopup) {
        for (WidgetItem *item : std::as_const(document->stageItems))
            takeOffStage(item);
        takeOffStage(progressItem);
    } else if (shownPopup != window) {
        hidePopupWindow();
    }
    shownPopup = window;
    window->setParentItem(stageFrame);
    window->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    showPopupWindow();
}

void LxScene::finishEditStateChange()
{
    stageFrame->setEditable(false);
    hideEmbeddedMaps();
    emit resetWidgetType();
}

bool LxScene::hasActiveStack() const
{
    return document && document->undoGroup && document->undoGroup->activeStack();
}

int LxScene::previousEditState() const
{
    const int previous = document->lastEditStatus();
    if (previous < LxDocument::GlobalSkin || previous > LxDocument::TourTimeline
        || previous == document->editState)
        return LxDocument::PanoramaItems;
    return previous;
}

void LxScene::setLockChecked(bool checked)
{
    lockButton->setChecked(checked);
    buttonToggled();
}

void LxScene::switchStateByDoubleClick(QGraphicsItem *item)
{
    const int state = document->editState;
    const int type = item->type();
    const auto closedHand = [this] { panoProxy->setCursor(Qt::ClosedHandCursor); };
    const auto releaseImageLock = [this] {
        if (document->currentPano)
            document->currentPano->imageLock = 0;
    };

    if (type == QGraphicsProxyWidget::Type) {
        // The map page reports its own double-clicks; it cannot when it did
        // not load.
        if (item == webMapProxy && state == LxDocument::WebMap && webMap->loadOk)
            return;
        // A viewer, the web map, the lock or the close button.
        switch (state) {
        case LxDocument::GlobalSkin:
        case LxDocument::TourTimeline:
            document->enterEditStatus(LxDocument::PanoramaItems);
            closedHand();
            break;
        case LxDocument::PanoramaItems:
            setLockChecked(true);
            document->enterEditStatus(LxDocument::GlobalSkin);
            emit document->stageShow();
            break;
        case LxDocument::MapItems:
            releaseImageLock();
            document->enterEditStatus(previousEditState());
            closedHand();
            break;
        case LxDocument::WebMap:
            leaveWebMap();
            break;
        case LxDocument::PopupWindowItems:
            hidePopupWindow();
            document->enterEditStatus(LxDocument::PanoramaItems);
            closedHand();
            break;
        default:
            break;
        }
    } else if (type == SceneViewerItem::Type) {
        switch (state) {
        case LxDocument::GlobalSkin:
        case LxDocument::TourTimeline:
            setLockChecked(false);
            document->enterEditStatus(LxDocument::PanoramaItems);
            closedHand();
            break;
        case LxDocument::MapItems:
            document->enterEditStatus(previousEditState());
            break;
        case LxDocument::WebMap:
            webMap->reload();
            document->enterEditStatus(previousEditState());
            break;
        case LxDocument::PopupWindowItems:
            setLockChecked(false);
            hidePopupWindow();
            document->enterEditStatus(LxDocument::PanoramaItems);
            closedHand();
            break;
        default:
            break;
        }
    } else if (const auto *widget = dynamic_cast<const WidgetItem *>(item)) {
        // A kind with a layer of its own opens it, or leaves the layer
        // being edited.
        switch (widget->ownEditState()) {
        case LxDocument::MapItems:
            if (state != LxDocument::MapItems && state != LxDocument::WebMap) {
                mapPlayer->setInteractive(true);
                document->enterEditStatus(LxDocument::MapItems);
                mapProxy->setCursor(Qt::ClosedHandCursor);
            }
            break;
        case LxDocument::WebMap:
            if (state != LxDocument::MapItems && state != LxDocument::WebMap)
                openWebMap();
            break;
        case LxDocument::PopupWindowItems:
            switch (state) {
            case LxDocument::MapItems:
                document->enterEditStatus(previousEditState());
                closedHand();
                break;
            case LxDocument::WebMap:
                webMap->reload();
                document->enterEditStatus(previousEditState());
                closedHand();
                break;
            case LxDocument::PopupWindowItems:
                hidePopupWindow();
                document->enterEditStatus(LxDocument::PanoramaItems);
                closedHand();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}
