#include "stage/lxscene.h"

#include "document/uiservices.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "properties/actmenu.h"
#include "stage/ccreatecmd.h"
#include "stage/cdeletecmd.h"
#include "stage/cmovecmd.h"
#include "stage/dataselectqmenu.h"
#include "items/eventtransform.h"
#include "stage/itemfactory.h"
#include "stage/scenevieweritem.h"
#include "items/stageresources.h"
#include "stage/toolboxdockwidget.h"
#include "stage/webmapmarker.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "viewer/lxplayer.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/cplacebarcmd.h"
#include "widgets/flashitem.h"
#include "widgets/gmap2.h"
#include "items/gmapitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "items/lxfullscreenbar.h"
#include "widgets/lxprogressbar.h"
#include "items/mapitem.h"
#include "widgets/polyhotspotitem.h"
#include "items/popwindow.h"
#include "widgets/radaritem.h"
#include "widgets/radarlinks.h"
#include "widgets/thumbnaillinks.h"
#include "widgets/statepictureitem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"
#include "widgets/webmapmarkerrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsPolygonItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QUndoGroup>
#include <QUndoStack>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

const QString lockOpenIcon = QStringLiteral(":/Widget/lock_open.png");
const QString lockClosedIcon = QStringLiteral(":/Widget/lock_closed.png");

// The look of the polygon hotspot while it is drawn.
const QColor polygonPenColour(26, 78, 200, 120);
const QColor polygonBrushColour(24, 24, 24, 120);

// What records about to be deleted lend to undo steps: their item lists,
// their items, and pop-up windows themselves, as items and as containers.
struct Footprint
{
    QSet<const QVector<WidgetItem *> *> lists;
    QSet<const QGraphicsItem *> items;
};

// Whether the command or one of its children refers to what is about to go.
bool touches(const QUndoCommand *command, const Footprint &doomed)
{
    const auto anyOf = [&doomed](const QList<QGraphicsItem *> &items) {
        for (const QGraphicsItem *item : items) {
            if (doomed.items.contains(item))
                return true;
        }
        return false;
    };
    if (const auto *create = dynamic_cast<const CCreateCmd *>(command)) {
        if (doomed.items.contains(create->item) || doomed.items.contains(create->parent)
            || doomed.lists.contains(create->itemList))
            return true;
    } else if (const auto *deletion = dynamic_cast<const CDeleteCmd *>(command)) {
        if (anyOf(deletion->items) || doomed.items.contains(deletion->parent)
            || anyOf({deletion->itemParents.cbegin(), deletion->itemParents.cend()})
            || doomed.lists.contains(deletion->itemList))
            return true;
    } else if (const auto *move = dynamic_cast<const CMoveCmd *>(command)) {
        if (anyOf(move->items))
            return true;
    }
    for (int i = 0; i < command->childCount(); ++i) {
        if (touches(command->child(i), doomed))
            return true;
    }
    return false;
}

// Clears the history when any step of it refers to what is about to go.
void dropHistoryTouching(QUndoStack &stack, const Footprint &doomed)
{
    for (int i = 0; i < stack.count(); ++i) {
        if (touches(stack.command(i), doomed)) {
            stack.clear();
            return;
        }
    }
}

// The same for every history of the document.
void dropHistoriesTouching(LxDocument *document, const Footprint &doomed)
{
    if (!document)
        return;
    for (LxPanoInfo *pano : std::as_const(document->panoModel.records))
        dropHistoryTouching(pano->undoStack, doomed);
    for (LxPanoInfo *map : std::as_const(document->mapModel.records))
        dropHistoryTouching(map->undoStack, doomed);
    dropHistoryTouching(document->webMapInfo.undoStack, doomed);
    for (int row = 0; row < document->popWndModel.rowCount(); ++row) {
        if (PopWindow *window = document->popWndModel.popWindowAt(row))
            dropHistoryTouching(window->undoStack, doomed);
    }
}

QString localTip()
{
    return LxScene::tr("Local Status.Added Component belong to current scene");
}

QString globalTip()
{
    return LxScene::tr("Global Status.Added Component belong to all scene");
}

} // namespace

LxScene::LxScene(LxDocument *doc)
    : document(doc)
{
    initStageResources();

    document->setScene(this);
    document->setEditingStage(this);
    // Radars keep their linked panorama, and thumbnail strips their cells,
    // when the panorama list changes.
    new RadarLinks(document, this);
    new ThumbnailLinks(document, this);
    setBackgroundBrush(QColor(58, 58, 58, 255));
    const QRect area = stageArea();
    setSceneRect(area);

    panoPlayer = new LxPlayer(document, this);
    panoPlayer->resize(area.size());
    connect(document, &LxDocument::setWidgetType, panoPlayer, &LxPlayer::setWidgetType);
    connect(document, &LxDocument::currentPanoChanged, panoPlayer,
            qOverload<LxPanoInfo *>(&LxPlayer::setPanoInfo));
    connect(document, &LxDocument::currentPanoProChanged, panoPlayer, &LxPlayer::spinToScene);
    connect(document, &LxDocument::currentTourChanged, panoPlayer, &LxPlayer::setTour);
    connect(panoPlayer, &LxPlayer::passTimeChanged, document, &LxDocument::passTimeChanged);
    connect(panoPlayer, &LxPlayer::YawPitchFovChanged, document, &LxDocument::YawPitchFovChanged);
    connect(document, &LxDocument::seek, panoPlayer, &LxPlayer::seek);
    connect(document, &LxDocument::tourChanged, panoPlayer, &LxPlayer::setTour);
    connect(document, &LxDocument::play, panoPlayer, &LxPlayer::PlayPath);
    connect(document, &LxDocument::stop, panoPlayer, &LxPlayer::PlayPathStop);

    connect(document, &LxDocument::currentPanoChanged, this, &LxScene::LxSelected);
    connect(document, &LxDocument::currentMapChanged, this, &LxScene::LxSelected);
    connect(document, &LxDocument::stageChanged, this, &LxScene::stageChanged);
    connect(document, &LxDocument::editStateChanged, this, &LxScene::editStateChanged);
    connect(document, &LxDocument::tourPanoChanged, this, &LxScene::LxSelected);

    stageFrame = new SceneViewerItem;
    stageFrame->setRect(0, 0, area.width(), area.height());
    stageFrame->setPos(area.topLeft());
    stageFrame->setEditable(false);
    document->stageFrame = stageFrame;
    stageFrame->setColor(document->stageColor);
    // The project keeps the picture relative to its own folder, which need
    // not be the current one.
    QString picture = document->backgroundImage;
    if (!picture.isEmpty() && QDir::isRelativePath(picture))
        picture = QFileInfo(document->filePath).absoluteDir().filePath(picture);
    stageFrame->setBackgroundImage(picture);
    addItem(stageFrame);

    panoProxy = addWidget(panoPlayer);
    panoPlayer->setProxyWidget(panoProxy);
    panoProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    panoProxy->setPos(area.topLeft());

    mapPlayer = new LxPlayer(document, this);
    mapProxy = addWidget(mapPlayer);
    mapPlayer->setProxyWidget(mapProxy);
    mapProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    mapProxy->hide();
    connect(document, &LxDocument::currentMapChanged, mapPlayer,
            qOverload<LxPanoInfo *>(&LxPlayer::setPanoInfo));

    // The web map starts no web engine until the author first opens it.
    webMap = new GMap2;
    webMapProxy = addWidget(webMap);
    webMapProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    webMapProxy->hide();
    connect(webMap, &GMap2::loadingProgress, this, &LxScene::loadingProgress);
    connect(webMap, &GMap2::loadingFinished, this, &LxScene::loadingFinished);
    connect(webMap, &GMap2::viewChanged, this, &LxScene::webMapViewChanged);
    connect(webMap, &GMap2::selectionChanged, this, &LxScene::webMapSelectionChanged);
    connect(webMap, &GMap2::markerAdded, this, &LxScene::webMapMarkerAdded);
    connect(webMap, &GMap2::mapDoubleClicked, this, &LxScene::leaveWebMap);

    loadingDialog = new QProgressDialog;
    loadingDialog->resize(400, 50);
    loadingDialog->setWindowModality(Qt::ApplicationModal);
    loadingDialog->setWindowTitle(tr("Loading GoogleMap Data"));
    loadingDialog->setRange(0, 100);
    // A new progress dialog shows itself after a while unless reset.
    loadingDialog->reset();
    connect(loadingDialog, &QProgressDialog::canceled, this, &LxScene::loadingCanceled);

    const PublishSettings &settings = document->publishSettings;
    progressBar = new LxProgressBar;
    progressBar->setRect(0, 0, settings.Width, settings.Height);
    progressBar->setPos(settings.PosX, settings.PosY);
    progressBar->backgroundColor = settings.bgColor;
    progressBar->barColor = settings.barColor;
    progressBar->textColor = settings.progressbarColor;
    progressBar->anchor = settings.Anchor;
    progressBar->showText = settings.ShowProgressText;
    progressBar->document = document;
    progressBar->setParentItem(stageFrame);

    connect(this, &QGraphicsScene::selectionChanged, this, &LxScene::selectionChanged);

    lockButton = new QPushButton;
    lockButton->setCheckable(true);
    setLockIcon(lockOpenIcon);
    lockButton->setIconSize(QSize(24, 32));
    lockButton->setCursor(Qt::PointingHandCursor);
    lockButton->setStyleSheet(QStringLiteral("color: white; background-color:rgba(120,120,120,128)"));
    lockButton->setToolTip(localTip());
    lockProxy = addWidget(lockButton);
    lockProxy->setGeometry(QRectF(area.topLeft(), QSizeF(38, 42)));
    connect(lockButton, &QPushButton::clicked, this, &LxScene::buttonToggled);

    closeButton = new QPushButton;
    QIcon closeIcon;
    closeIcon.addFile(QStringLiteral(":/ToolBar/close_normal_0.png"), QSize(), QIcon::Normal, QIcon::Off);
    closeButton->setIcon(closeIcon);
    closeButton->setIconSize(QSize(18, 18));
    closeProxy = addWidget(closeButton);
    closeProxy->resize(18, 18);
    closeProxy->setMaximumSize(18, 18);
    closeProxy->hide();
    connect(closeButton, &QPushButton::clicked, this, &LxScene::closePopWnd);
}

LxScene::~LxScene()
{
    // Deleting selected items below reports a selection change, which must
    // not reach this half-destroyed scene.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &LxScene::selectionChanged);
    detachDocument();
    delete loadingDialog;
    // Global skin items off the stage (a pop-up window was edited) are no
    // graphics child of anything here; those on it go before their parents.
    qDeleteAll(detachedStageItems);
    detachedStageItems.clear();
    delete panoPlayer;
    delete mapPlayer;
    delete progressBar;
    delete stageFrame;
}

void LxScene::detachDocument()
{
    LxDocument *const doc = document;
    if (!doc)
        return;
    dataMenu.reset();
    actionMenu.reset();
    polygonPoints.clear();
    // Nothing the stage does from here on may reach the document.
    const QSignalBlocker blocker(this);
    disconnect(doc, nullptr, this, nullptr);
    disconnect(doc, nullptr, panoPlayer, nullptr);
    disconnect(doc, nullptr, mapPlayer, nullptr);
    disconnect(panoPlayer, nullptr, doc, nullptr);
    disconnect(mapPlayer, nullptr, doc, nullptr);
    disconnect(this, nullptr, doc, nullptr);
    clearSelection();

    panoPlayer->clear();
    mapPlayer->clear();
    hidePopupWindow();
    shownPopup = nullptr;
    lastInfo = nullptr;

    const auto release = [this](const QVector<WidgetItem *> &items) {
        for (WidgetItem *item : items) {
            if (!item)
                continue;
            takeOffStage(item);
            item->player = nullptr;
        }
    };
    for (const LxPanoInfo *pano : std::as_const(doc->panoModel.records))
        release(pano->items);
    for (const LxPanoInfo *map : std::as_const(doc->mapModel.records))
        release(map->items);
    release(doc->webMapInfo.items);
    for (int row = 0; row < doc->popWndModel.rowCount(); ++row) {
        if (PopWindow *window = doc->popWndModel.popWindowAt(row)) {
            release(window->items);
            takeOffStage(window);
        }
    }
    // The document keeps its bar; the buttons stay with the skin's items.
    if (doc->fullScreenBar) {
        doc->fullScreenBar->releaseButtons();
        takeOffStage(doc->fullScreenBar);
    }
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        if (item && !detachedStageItems.contains(item))
            detachedStageItems.append(item);
    }
    doc->stageItems.clear();

    if (doc->scene == this) {
        doc->scene = nullptr;
        doc->setEditingStage(nullptr);
        doc->stageFrame = nullptr;
    }
    document = nullptr;
}

void LxScene::forgetRecords(const QList<LxPanoInfo *> &records)
{
    panoPlayer->forget(records);
    mapPlayer->forget(records);
    if (lastInfo && records.contains(lastInfo))
        lastInfo = nullptr;
    Footprint doomed;
    for (const LxPanoInfo *record : records) {
        doomed.lists.insert(&record->items);
        for (const WidgetItem *item : record->items)
            doomed.items.insert(item);
    }
    dropHistoriesTouching(document, doomed);
}

void LxScene::forgetPopupWindows(const QList<WidgetItem *> &windows)
{
    if (shownPopup && windows.contains(shownPopup)) {
        // The close button is a child of the shown window and must not go
        // with it.
        hidePopupWindow();
        shownPopup = nullptr;
    }
    // Windows are made and moved on the skin, on a panorama's history; the
    // deletion cannot be undone, so no step before it may be either.
    Footprint doomed;
    for (const WidgetItem *window : windows) {
        doomed.items.insert(window);
        if (window->type() != PopWindow::Type)
            continue;
        const auto *popup = static_cast<const PopWindow *>(window);
        doomed.lists.insert(&popup->items);
        for (const WidgetItem *item : popup->items)
            doomed.items.insert(item);
    }
    dropHistoriesTouching(document, doomed);
}

void LxScene::releaseLeavingItem(WidgetItem *item)
{
    if (item && item == shownPopup)
        closePopWnd();
}

QRect LxScene::stageArea() const
{
    const QSize stage(document->stageWidth, document->stageHeight);
    QSize desktop = stage;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry().size();
    return QRect((desktop.width() - stage.width()) / 2, (desktop.height() - stage.height()) / 2,
                 stage.width(), stage.height());
}

QGraphicsItem *LxScene::containerForEditState() const
{
    if (!document)
        return nullptr;
    switch (document->editState) {
    case LxDocument::GlobalSkin:
        return stageFrame;
    case LxDocument::PanoramaItems:
        return panoProxy;
    case LxDocument::MapItems:
        return mapProxy;
    case LxDocument::WebMap:
        return webMapProxy;
    case LxDocument::PopupWindowItems:
        return document->currentPopWnd;
    default:
        return nullptr;
    }
}

void LxScene::showPopupWindow()
{
    if (!shownPopup)
        return;
    for (WidgetItem *item : std::as_const(shownPopup->items)) {
        item->setParentItem(shownPopup);
        item->setEditable(true);
    }
    shownPopup->setEditable(true);
    closeProxy->setParentItem(shownPopup);
    shownPopup->closeButton = closeProxy;
    closeProxy->setPos(shownPopup->rect().width() - closeProxy->size().width(), 0);
    closeProxy->setVisible(!shownPopup->hideClosedButton);
    lockProxy->hide();
}

void LxScene::hidePopupWindow()
{
    if (!shownPopup)
        return;
    for (WidgetItem *item : std::as_const(shownPopup->items))
        takeOffStage(item);
    closeProxy->setParentItem(nullptr);
    closeProxy->hide();
    shownPopup->closeButton = nullptr;
    takeOffStage(shownPopup);
    lockProxy->show();
    shownPopup = nullptr;
}

bool LxScene::holdsOwnItem(const QGraphicsItem *item) const
{
    return item && item == static_cast<const QGraphicsItem *>(progressBar);
}

void LxScene::closeShownPopupWindow(const WidgetItem *window)
{
    if (shownPopup && shownPopup == window)
        closePopWnd();
}

void LxScene::closePopWnd()
{
    hidePopupWindow();
    // Back on the panorama's items, the lock shows it: a window opened from
    // the global skin would otherwise leave it closed, and its next click
    // would change nothing.
    setLockChecked(false);
    panoProxy->setCursor(Qt::ClosedHandCursor);
}

void LxScene::buttonToggled()
{
    if (!document)
        return;
    if (lockButton->isChecked()) {
        setLockIcon(lockClosedIcon);
        document->enterEditStatus(LxDocument::GlobalSkin);
        emit document->stageShow();
        lockButton->raise();
        lockProxy->setZValue(99);
        lockButton->setToolTip(globalTip());
    } else {
        setLockIcon(lockOpenIcon);
        document->enterEditStatus(LxDocument::PanoramaItems);
        lockButton->setToolTip(localTip());
    }
}

void LxScene::setLockIcon(const QString &path)
{
    lockPixmap = QPixmap(path);
    lockButton->setIcon(QIcon(lockPixmap));
}

void LxScene::setWidgetType(int wtType)
{
    currentTool = wtType;
    // With the hotspot or radar tool a click on the map adds a marker.
    if (document && document->editState == LxDocument::WebMap)
        webMap->setWidgetType(wtType);
}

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
    QGraphicsItem *container = containerForEditState();
    if (!pPanoInfo || pPanoInfo == lastInfo || !container)
        return;
    // A map picked while a panorama is edited (or the other way round) would
    // otherwise land in the wrong container and be edited with the wrong list.
    if (!showsItemsOf(pPanoInfo))
        return;

    clearSelection();
    if (document->editState == LxDocument::GlobalSkin) {
        // The frame holds the skin and the loading bar being edited; the
        // panorama's items sit on the viewer under it, fixed.
        const QList<QGraphicsItem *> shown = panoProxy->childItems();
        for (QGraphicsItem *child : shown)
            takeOffStage(child);
        placeItems(pPanoInfo->items, panoProxy, panoPlayer, false);
        lastInfo = pPanoInfo;
        return;
    }
    LxPlayer *viewer = document->editState == LxDocument::MapItems ? mapPlayer : panoPlayer;
    const QList<QGraphicsItem *> children = container->childItems();
    for (QGraphicsItem *child : children)
        takeOffStage(child);
    for (WidgetItem *item : std::as_const(pPanoInfo->items)) {
        item->setParentItem(container);
        item->player = viewer;
    }
    for (WidgetItem *item : std::as_const(document->stageItems)) {
        item->setParentItem(panoProxy);
        item->player = panoPlayer;
    }
    lastInfo = pPanoInfo;
}

void LxScene::delItem(WidgetItem *pItem)
{
    if (pItem && document)
        document->delItem(pItem);
}

void LxScene::Refresh()
{
    if (document && document->mapModel.rowCount() > 0)
        mapPlayer->refresh();
    panoPlayer->refresh();
}

void LxScene::DeleteItemByID(int nIndex)
{
    if (nIndex >= 0)
        webMap->deleteMarkerById(nIndex);
}

void LxScene::RcvItemByID(int nIndex)
{
    if (nIndex >= 0)
        webMap->recoverMarkerById(nIndex);
}

int LxScene::webMapMarkerOf(const QGraphicsItem *item, const QVector<WidgetItem *> *list) const
{
    // Only the web map's own items stand for markers on its page. Hotspots
    // elsewhere carry marker index 0 as well and must not touch marker 0.
    if (!document || !list || list != &document->webMapInfo.items)
        return -1;
    const auto *marker = dynamic_cast<const WebMapMarker *>(item);
    return marker ? marker->markerId : -1;
}

void LxScene::selectionChanged()
{
    if (!document)
        return;
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.isEmpty())
        emit document->stageShow();
    else
        document->selectItems(selected);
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

QList<WidgetItem *> LxScene::widgetItems() const
{
    QList<WidgetItem *> widgets;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (auto *widget = dynamic_cast<WidgetItem *>(item))
            widgets.append(widget);
    }
    return widgets;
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
    switch (nEditState) {
    case LxDocument::GlobalSkin:
        enterGlobalSkin();
        break;
    case LxDocument::PanoramaItems:
        enterPanoramaItems();
        break;
    case LxDocument::MapItems:
        panoPlayer->setInteractive(false);
        showOverItemsOf(WidgetType::Map, mapProxy, mapPlayer);
        emit resetWidgetType();
        break;
    case LxDocument::WebMap:
        panoPlayer->setInteractive(false);
        // The live map opens at the item's view.
        if (const GMapItem *item = document->gmapItem()) {
            webMap->setZoom(item->zoomLevel);
            webMap->setCenter(item->initLatLng);
        }
        showOverItemsOf(WidgetType::WebMap, webMapProxy, webMap);
        emit resetWidgetType();
        break;
    case LxDocument::PopupWindowItems:
        enterPopupWindow();
        emit resetWidgetType();
        break;
    case LxDocument::TourTimeline:
        // The author turns the viewer to the view a key frame stores, and a
        // click stops playback, whichever state came before.
        panoPlayer->setInteractive(true);
        finishEditStateChange();
        break;
    default:
        finishEditStateChange();
        break;
    }
}

void LxScene::enterGlobalSkin()
{
    // The current panorama may have changed while another state kept its
    // items off the stage.
    LxSelected(document->currentPano);

    panoPlayer->setInteractive(false);
    setFurnitureZ(1, 2, 3);
    const QList<WidgetItem *> widgets = widgetItems();
    for (WidgetItem *item : widgets)
        item->setEditable(item->parentItem() != stageFrame);
    if (document->currentPano)
        placeItems(document->currentPano->items, panoProxy, panoPlayer, false);
    placeItems(document->stageItems, stageFrame, panoPlayer, true);
    showFullScreenBar(true);
    progressBar->setParentItem(stageFrame);
    progressBar->setEditable(true);
    finishEditStateChange();
}

void LxScene::enterPanoramaItems()
{
    LxSelected(document->currentPano);

    panoPlayer->setInteractive(true);
    setFurnitureZ(0, 0, 0);
    const QList<WidgetItem *> widgets = widgetItems();
    for (WidgetItem *item : widgets)
        item->setEditable(true);
    placeItems(document->stageItems, panoProxy, panoPlayer, false);
    finishEditStateChange();
}

void LxScene::showOverItemsOf(int kind, QGraphicsProxyWidget *proxy, QWidget *widget)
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
        if (item->type() != WidgetType::typeId(kind))
            continue;
        if (other)
            other->hide();
        if (widget)
            widget->resize(int(item->rect().width()), int(item->rect().height()));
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
            widget->resize(area.size());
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
        takeOffStage(progressBar);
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

void LxScene::createItem(QPointF scenePos, QGraphicsItem *prototype, const QString &marker)
{
    if (!document)
        return;
    if (!prototype && document->editState == LxDocument::WebMap) {
        if (!marker.isEmpty())
            createMarkerItem(currentTool, marker);
        return;
    }
    // A window copied on the skin, or while a window is edited, joins the
    // window list and stands on the skin, whatever the tool: in the edited
    // window it would become a child of that window, even of itself.
    const int state = document->editState;
    const bool windowCopy = prototype && prototype->type() == PopWindow::Type
        && (state == LxDocument::GlobalSkin || state == LxDocument::PopupWindowItems);
    QVector<WidgetItem *> *list = windowCopy ? &document->popWndModel.records
                                             : document->getWidgetItemArrayByEditStatus(currentTool);
    QGraphicsItem *container = containerForEditState();
    if (windowCopy && container)
        container = stageFrame;
    // Without an active stack there is nothing to undo the item with; making
    // it would also use up a number of the kind's name counter.
    if (!container || !list || !hasActiveStack())
        return;

    if (prototype) {
        const int type = prototype->type();
        if (type == WidgetType::typeId(WidgetType::Map) || type == WidgetType::typeId(WidgetType::WebMap)
            || type == WidgetType::typeId(WidgetType::PolygonHotspot))
            return;
        auto *original = dynamic_cast<WidgetItem *>(prototype);
        if (!original)
            return;
        const QPointF corner = original->scenePos()
            + QPointF(original->rect().width(), original->rect().height());
        auto *command = new CCreateCmd(container, original, list, container->mapFromScene(corner), true);
        giveWindowFreeName(command->item);
        document->pushCommand(command);
        return;
    }

    if (currentTool == WidgetType::FullScreenBar) {
        if (state == LxDocument::GlobalSkin)
            placeFullScreenBar(container, container->mapFromScene(scenePos));
        return;
    }
    if (state != LxDocument::GlobalSkin && state != LxDocument::PanoramaItems
        && state != LxDocument::MapItems && state != LxDocument::PopupWindowItems)
        return;
    // Only where the tool box offers the tool: a tool left chosen from
    // another state, or a kind the project already holds once, makes nothing.
    if (!ToolBoxDockWidget::mayPlace(currentTool, *document))
        return;
    std::unique_ptr<WidgetItem> made(ItemFactory::make(currentTool));
    if (!made)
        return;
    importDefaultPictures(made.get());
    // Pop-up windows never sit on a viewer.
    if (currentTool != WidgetType::PopupWindow)
        made->player = state == LxDocument::MapItems ? mapPlayer : panoPlayer;
    // An item on the skin or in a pop-up window has no point in an image to
    // be saved by; it keeps its stage position.
    if (state == LxDocument::GlobalSkin || state == LxDocument::PopupWindowItems)
        made->anchoredToImage = false;
    if (auto *strip = dynamic_cast<ThumbnailItem *>(made.get())) {
        if (!generateThumbnails(strip))
            return;
    }
    if (auto *polygon = dynamic_cast<PolyHotspotItem *>(made.get())) {
        // Drawn on the panorama only, and with fewer than three points it
        // would be invisible, yet saved.
        if (state != LxDocument::PanoramaItems || polygonPoints.size() < 3)
            return;
        QPolygonF drawn;
        for (const QPointF &point : std::as_const(polygonPoints))
            drawn << container->mapFromScene(point);
        polygon->setRect(QRectF(QPointF(), drawn.boundingRect().size()));
        polygon->setPolygon(drawn);
    }
    auto *command = new CCreateCmd(container, made.get(), list, container->mapFromScene(scenePos), true);
    giveWindowFreeName(command->item);
    document->pushCommand(command);
}

bool LxScene::generateThumbnails(ThumbnailItem *strip)
{
    if (document->panoModel.records.isEmpty())
        return true;
    ThumbnailItem::GenerateResult result;
    if (thumbnailProgress) {
        result = strip->generateThumbnails(document, thumbnailProgress);
    } else {
        QProgressDialog dialog;
        dialog.setMinimumSize(400, 50);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.setWindowTitle(tr("Generating Thumbnial Image..."));
        dialog.setRange(0, 100);
        dialog.setMinimumDuration(0);
        dialog.show();
        result = strip->generateThumbnails(document, [&dialog](int percent) {
            dialog.setValue(percent);
            return !dialog.wasCanceled();
        });
        dialog.close();
    }
    if (result.cancelled)
        return false;
    if (!result.failed.isEmpty()) {
        QWidget *window = views().isEmpty() ? nullptr : views().first()->window();
        UiServices::instance().warning(
            window, tr("Warning"),
            tr("These panoramas could not be made into thumbnails; their cells show no picture:\n%1")
                .arg(result.failed.join(QLatin1Char('\n'))));
    }
    return true;
}

void LxScene::placeFullScreenBar(QGraphicsItem *container, QPointF centre)
{
    // One bar per project, placed once: while it holds buttons the tool
    // makes no more.
    LxFullScreenBar *bar = document->fullScreenBar;
    if (document->hasItemOfType(WidgetType::FullScreenBar))
        return;
    // Buttons deleted from the skin leave the bar free for new ones.
    if (bar)
        bar->releaseButtons();
    if (!bar)
        bar = document->fullScreenBar = new LxFullScreenBar;
    const QVector<ButtonItem *> made = bar->makeButtons(centre, document->projectFolder());
    auto *command = new CPlaceBarCmd(bar, container, &document->stageItems, made);
    qDeleteAll(made);
    for (ButtonItem *button : command->buttons())
        button->player = panoPlayer;
    document->pushCommand(command);
}

void LxScene::showFullScreenBar(bool show)
{
    LxFullScreenBar *bar = document ? document->fullScreenBar : nullptr;
    if (!bar)
        return;
    if (!show) {
        bar->ungroup();
        takeOffStage(bar);
        return;
    }
    bar->setParentItem(stageFrame);
    bar->setPos(0, 0);
    bar->regroup();
}

void LxScene::rejoinFullScreenBar()
{
    LxFullScreenBar *bar = document ? document->fullScreenBar : nullptr;
    if (!bar || bar->scene() != this)
        return;
    bar->regroup();
    bool memberSelected = false;
    const QList<QGraphicsItem *> members = bar->childItems();
    for (QGraphicsItem *member : members) {
        memberSelected = memberSelected || member->isSelected();
        member->setSelected(false);
    }
    if (memberSelected)
        bar->setSelected(true);
}

void LxScene::giveWindowFreeName(WidgetItem *item) const
{
    if (!item)
        return;
    if (item->type() == PopWindow::Type) {
        document->popWndModel.makeNameFree(item->name);
        return;
    }
    if (item->name.isEmpty())
        return;
    // Names tell items apart in the published tour, and pictures made for
    // an item are named after it. The counters that number new items are
    // shared by every open project and set by each project read, so a new
    // name is checked against this project's items, and against those an
    // undo may bring back.
    QSet<QString> taken;
    const auto take = [&](const QGraphicsItem *graphicsItem) {
        const auto *other = dynamic_cast<const WidgetItem *>(graphicsItem);
        if (other && other != item)
            taken.insert(other->name);
        if (other && other->type() == PopWindow::Type) {
            for (const WidgetItem *child : static_cast<const PopWindow *>(other)->items)
                taken.insert(child->name);
        }
    };
    for (const WidgetItem *other : document->itemsWithActions())
        take(other);
    const QList<QGraphicsItem *> removed = document->removedItems.items();
    for (const QGraphicsItem *other : removed)
        take(other);
    if (!taken.contains(item->name))
        return;
    // The kind's name with the number after the highest this project uses.
    qsizetype digits = item->name.size();
    while (digits > 0 && item->name.at(digits - 1).isDigit())
        --digits;
    const QString stem = item->name.left(digits);
    qint64 highest = 0;
    for (const QString &name : std::as_const(taken)) {
        if (name.startsWith(stem))
            highest = qMax(highest, name.mid(stem.size()).toLongLong());
    }
    item->name = stem + QString::number(highest + 1);
    // The kind's number moves past the name given, so that the next new
    // item does not start from a taken one again.
    if (int *counter = ItemFactory::nameCounterOf(item->type()))
        *counter = int(std::clamp<qint64>(highest + 2, *counter, std::numeric_limits<int>::max()));
}

void LxScene::importDefaultPictures(WidgetItem *item) const
{
    // The defaults go into the project the item is made for.
    if (auto *pictured = dynamic_cast<StatePictureItem *>(item))
        pictured->importDefaultPictures(document->projectFolder());
}

void LxScene::copySelectedItem()
{
    const QList<QGraphicsItem *> selected = selectedItems();
    if (selected.size() != 1 || !dynamic_cast<WidgetItem *>(selected.first()))
        return;
    createItem(QPointF(), selected.first());
}

void LxScene::arrangeSelection(StageAlignment::Operation operation)
{
    // Without an active stack the moves could not be undone; nothing moves.
    if (!hasActiveStack())
        return;
    // The full-screen bar can be selected but is no widget item: it keeps its
    // place and counts for no reference, and its slot in the command's
    // displacement list stays zero.
    const QList<QGraphicsItem *> selected = selectedItems();
    QVector<WidgetItem *> widgets;
    QVector<QRectF> rects;
    for (QGraphicsItem *item : selected) {
        if (auto *widget = dynamic_cast<WidgetItem *>(item)) {
            widgets.append(widget);
            rects.append(QRectF(widget->pos(), widget->rect().size()));
        }
    }
    const QVector<QPointF> corners = StageAlignment::arrange(operation, rects);
    if (corners.isEmpty())
        return;

    QVector<QPointF> displacements(selected.size());
    QVector<WidgetItem::PanoAnchor> anchors(selected.size());
    for (int i = 0; i < widgets.size(); ++i) {
        WidgetItem *widget = widgets.at(i);
        const QPointF corner = corners.at(i);
        // An item already in line keeps its anchor as well: moving it onto
        // its own place would have the viewer map it anew.
        if (corner == widget->pos())
            continue;
        const int slot = int(selected.indexOf(widget));
        displacements[slot] = corner - widget->pos();
        anchors[slot] = widget->panoAnchor;
        widget->moveTopLeftTo(corner);
    }
    document->pushCommand(new CMoveCmd(this, selected, displacements, anchors));
}

void LxScene::leftAlignItem()
{
    arrangeSelection(StageAlignment::AlignLeft);
}

void LxScene::rightAlignItem()
{
    arrangeSelection(StageAlignment::AlignRight);
}

void LxScene::upAlignItem()
{
    arrangeSelection(StageAlignment::AlignTop);
}

void LxScene::bottomAlignItem()
{
    arrangeSelection(StageAlignment::AlignBottom);
}

void LxScene::hCenterAlignItem()
{
    arrangeSelection(StageAlignment::AlignHorizontalCenter);
}

void LxScene::vCenterAlignItem()
{
    arrangeSelection(StageAlignment::AlignVerticalCenter);
}

void LxScene::hEqualSpaceItem()
{
    arrangeSelection(StageAlignment::EqualHorizontalSpace);
}

void LxScene::vEqualSpaceItem()
{
    arrangeSelection(StageAlignment::EqualVerticalSpace);
}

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
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *widget = dynamic_cast<WidgetItem *>(item);
        if (!widget)
            continue;
        widget->moveTopLeftTo(widget->pos() + step);
    }
}

void LxScene::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        deleteSelection();
    else if (event->matches(QKeySequence::Copy))
        copySelectedItem();
    QGraphicsScene::keyReleaseEvent(event);
}

void LxScene::deleteSelection()
{
    QGraphicsItem *container = containerForEditState();
    if (!container || !document || selectedItems().isEmpty())
        return;
    QVector<WidgetItem *> *list = nullptr;
    switch (document->editState) {
    case LxDocument::GlobalSkin:
        list = &document->stageItems;
        selectMembersOfSelectedBar();
        break;
    case LxDocument::PanoramaItems:
        if (document->currentPano)
            list = &document->currentPano->items;
        break;
    case LxDocument::MapItems:
        if (document->currentMap)
            list = &document->currentMap->items;
        break;
    case LxDocument::WebMap:
        list = &document->webMapInfo.items;
        break;
    case LxDocument::PopupWindowItems:
        if (PopWindow *window = document->currentPopWnd) {
            if (selectedItems().contains(window)) {
                deletePopupWindow(window);
                return;
            }
            list = &window->items;
            // The panorama's items stay selectable under the window, but
            // this step takes items out of the window's list alone: another
            // container's item would leave the stage and stay listed.
            const QList<QGraphicsItem *> selected = selectedItems();
            for (QGraphicsItem *item : selected) {
                auto *widget = dynamic_cast<WidgetItem *>(item);
                if (!widget || !list->contains(widget))
                    item->setSelected(false);
            }
            if (selectedItems().isEmpty())
                return;
        }
        break;
    default:
        break;
    }
    if (list)
        document->pushCommand(new CDeleteCmd(this, container, list));
}

void LxScene::selectMembersOfSelectedBar()
{
    // Deleting the bar deletes the buttons it shows, as one step.
    LxFullScreenBar *bar = document->fullScreenBar;
    if (!bar || !bar->isSelected())
        return;
    const QList<QGraphicsItem *> members = bar->childItems();
    bar->setSelected(false);
    bar->ungroup();
    for (QGraphicsItem *member : members)
        member->setSelected(true);
}

void LxScene::deletePopupWindow(PopWindow *window)
{
    // The shown window is the one deleted: the stage goes back to the
    // panorama's items either way.
    closePopWnd();
    document->deletePopupWindow(window->name);
}

void LxScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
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
    bool radarOrHotspot = false;
    const QList<QGraphicsItem *> selected = selectedItems();
    for (QGraphicsItem *item : selected) {
        const int type = item->type();
        if (type == WidgetType::typeId(WidgetType::PopupWindow) || type == WidgetType::typeId(WidgetType::WebMap)
            || type == WidgetType::typeId(WidgetType::Thumbnail))
            continue;
        if (type == WidgetType::typeId(WidgetType::Radar)) {
            radarOrHotspot = true;
            continue;
        }
        if (type == WidgetType::typeId(WidgetType::Map)) {
            popupDataMenu(DataSelectQMenu::Maps, screenPos);
            break;
        }
        if (auto *widget = dynamic_cast<WidgetItem *>(item))
            popupActionMenu(widget, screenPos);
        if (type == WidgetType::typeId(WidgetType::Hotspot))
            radarOrHotspot = true;
        break;
    }
    if (document->editState == LxDocument::MapItems && !radarOrHotspot)
        popupDataMenu(DataSelectQMenu::Maps, screenPos);
    if (selected.isEmpty() && document->editState == LxDocument::PanoramaItems)
        popupDataMenu(DataSelectQMenu::Panoramas, screenPos);
}

void LxScene::popupActionMenu(WidgetItem *item, QPoint screenPos)
{
    if (!actionMenu)
        actionMenu = std::make_unique<ActMenu>();
    actionMenu->setDocument(document);
    actionMenu->setModel(&item->actionModel);
    // An action added to a kind that keeps none would be invisible and lost
    // on save: such items offer "Copy" alone.
    actionMenu->setAddEntriesVisible(WidgetType::carriesActions(item->type() - QGraphicsItem::UserType));
    actionMenu->popup(screenPos);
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

void LxScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseDoubleClickEvent(event);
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
    } else if (type == WidgetType::typeId(WidgetType::StageFrame)) {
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
    } else if (type == WidgetType::typeId(WidgetType::Map)) {
        if (state != LxDocument::MapItems && state != LxDocument::WebMap) {
            mapPlayer->setInteractive(true);
            document->enterEditStatus(LxDocument::MapItems);
            mapProxy->setCursor(Qt::ClosedHandCursor);
        }
    } else if (type == WidgetType::typeId(WidgetType::WebMap)) {
        if (state != LxDocument::MapItems && state != LxDocument::WebMap)
            openWebMap();
    } else if (type == WidgetType::typeId(WidgetType::PopupWindow)) {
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
    }
}

void LxScene::openWebMap()
{
    webMap->stopped = false;
    if (webMap->loading) {
        if (loadingDialog)
            loadingDialog->show();
        return;
    }
    if (webMap->loadOk) {
        // The page is there: its markers go on again at once.
        webMap->reloaded = false;
        loadingFinished();
        panoProxy->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (loadingDialog)
        loadingDialog->show();
    webMap->load();
}

void LxScene::leaveWebMap()
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (document->currentPano)
        document->currentPano->imageLock = 0;
    // Reloading clears the page's markers; the next opening puts the list's
    // markers on afresh.
    webMap->reload();
    document->enterEditStatus(previousEditState());
    panoProxy->setCursor(Qt::ClosedHandCursor);
}

void LxScene::loadingProgress(int percent)
{
    if (loadingDialog)
        loadingDialog->setValue(percent);
}

void LxScene::loadingCanceled()
{
    webMap->stop();
}

void LxScene::loadingFinished()
{
    if (webMap->stopped || !document)
        return;
    // A loaded page starts with its navigation controls: the item says
    // whether they show, after a reload as well.
    if (webMap->loadOk) {
        if (const GMapItem *item = document->gmapItem())
            webMap->setNavigationBarVisible(item->isShowNavigator);
    }
    if (!webMap->reloaded) {
        if (webMap->loadOk)
            addWebMapMarkers();
        document->enterEditStatus(LxDocument::WebMap);
    }
    // Only the first load shows the dialog. Setting its value may run the
    // event loop, which may bring this very call: it goes later.
    if (loadingDialog) {
        loadingDialog->hide();
        loadingDialog->deleteLater();
        loadingDialog = nullptr;
    }
    stageFrame->setCursor(Qt::ArrowCursor);
    webMap->stopped = false;
}

QString LxScene::webMapPicture(QString path) const
{
    if (path.isEmpty() || !document)
        return path;
    // Pictures kept relative belong to the project's folder.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QFileInfo(document->filePath).absoluteDir().absoluteFilePath(path));
}

void LxScene::pushMarkerPictures(WidgetItem *item)
{
    auto *marker = dynamic_cast<WebMapMarker *>(item);
    if (!marker || !document || document->editState != LxDocument::WebMap || !webMap)
        return;
    const QSize size = marker->pictureSize();
    if (size.width() <= 0 || size.height() <= 0)
        return;
    webMap->setImagesById(marker->markerId, webMapPicture(marker->normalPicture()),
                          webMapPicture(marker->overPicture()), webMapPicture(marker->pressPicture()),
                          size.width(), size.height());
}

void LxScene::addWebMapMarkers()
{
    // The page numbers its markers in the order they come, from 0.
    int index = 0;
    for (WidgetItem *item : std::as_const(document->webMapInfo.items)) {
        auto *marker = dynamic_cast<WebMapMarker *>(item);
        if (!marker)
            continue;
        item->setParentItem(webMapProxy);
        marker->markerId = index++;
        // An item without a picture gives the page no size.
        const QSize size = marker->pictureSize().expandedTo(QSize(0, 0));
        webMap->addMarkerForOnload(item->panoAnchor.imageX, item->panoAnchor.imageY,
                                   webMapPicture(marker->normalPicture()), webMapPicture(marker->overPicture()),
                                   webMapPicture(marker->pressPicture()), size.width(), size.height());
    }
    webMap->addMarkersFinished();
}

void LxScene::createMarkerItem(int tool, const QString &record)
{
    const std::optional<WebMapMarkerRecord> parsed = WebMapMarkerRecord::only(record);
    if (!parsed || !document || (tool != WidgetType::Hotspot && tool != WidgetType::Radar)
        || !hasActiveStack())
        return;
    std::unique_ptr<WidgetItem> made(ItemFactory::make(tool));
    auto *marker = dynamic_cast<WebMapMarker *>(made.get());
    if (!marker)
        return;
    importDefaultPictures(made.get());
    marker->markerId = parsed->index;
    made->panoAnchor.imageX = parsed->latitude;
    made->panoAnchor.imageY = parsed->longitude;
    made->setRect(0, 0, 0, 0);
    made->resizable = false;
    auto *command = new CCreateCmd(webMapProxy, made.get(), &document->webMapInfo.items,
                                   QPointF(parsed->x, parsed->y), true);
    giveWindowFreeName(command->item);
    document->pushCommand(command);
}

void LxScene::webMapViewChanged(GLatLng centre, int zoom)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (GMapItem *item = document->gmapItem())
        item->takeView(centre, zoom);
}

void LxScene::webMapSelectionChanged(const QString &records)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    if (records.isEmpty()) {
        // A click beside the markers shows the web-map item's panel.
        clearSelection();
        if (GMapItem *item = document->gmapItem())
            document->selectItems(QList<QGraphicsItem *>{item});
        return;
    }
    const std::optional<WebMapMarkerRecord> selected = WebMapMarkerRecord::first(records);
    if (!selected)
        return;
    clearSelection();
    for (WidgetItem *item : std::as_const(document->webMapInfo.items)) {
        auto *marker = dynamic_cast<WebMapMarker *>(item);
        if (!marker || marker->markerId != selected->index)
            continue;
        item->panoAnchor.imageX = selected->latitude;
        item->panoAnchor.imageY = selected->longitude;
        item->setSelected(true);
    }
}

void LxScene::webMapMarkerAdded(int tool, const QString &record)
{
    if (!document || document->editState != LxDocument::WebMap)
        return;
    clearSelection();
    createMarkerItem(tool, record);
    emit resetWidgetType();
}
