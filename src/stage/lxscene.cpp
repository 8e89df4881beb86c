/*
 * Builds the stage's furniture, ties it to one document and takes both apart again. The
 * constructor registers the scene and connects the document's signals to the viewers and its own
 * slots; detachDocument reverses this while the document still exists, since it walks the
 * document's records to get their items off the stage. In between, shownPopup decides what the
 * pop-up functions do: showPopupWindow lends that window the close button, and hidePopupWindow
 * takes the button back before the window leaves. Records about to be deleted pass first through
 * forgetRecords or forgetPopupWindows, which clear the undo histories that refer to them.
 */
#include "stage/lxscene.h"

#include "actions/storedpath.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "document/uiservices.h"
#include "items/lxfullscreenbar.h"
#include "items/stageresources.h"
#include "items/widgetitem.h"
#include "stage/ccreatecmd.h"
#include "stage/cdeletecmd.h"
#include "stage/cdeletewindowcmd.h"
#include "stage/cmovecmd.h"
#include "stage/cmovemarkercmd.h"
#include "stage/cresizecmd.h"
#include "stage/dataselectqmenu.h"
#include "stage/itemfactory.h"
#include "stage/livewebmap.h"
#include "stage/scenevieweritem.h"
#include "viewer/lxplayer.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QUndoStack>

namespace {

const QString lockOpenIcon = QStringLiteral(":/Widget/lock_open.png");
const QString lockClosedIcon = QStringLiteral(":/Widget/lock_closed.png");

// What records about to be deleted lend to undo steps: their item lists,
// their items, and pop-up windows themselves, as items and as containers.
struct Footprint
{
    // Lists are matched by address, because the undo steps keep a pointer to the list they work
    // on, not a copy of it.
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
    // A step of a kind not named in this chain counts as referring to nothing itself, so a new
    // command class that keeps pointers to items or lists needs its own branch here.
    if (const auto *create = dynamic_cast<const CCreateCmd *>(command)) {
        if (doomed.items.contains(create->item) || doomed.items.contains(create->parent)
            || doomed.lists.contains(create->itemList))
            return true;
    } else if (const auto *deletion = dynamic_cast<const CDeleteCmd *>(command)) {
        // The parents are copied into a temporary QList, the type anyOf takes.
        if (anyOf(deletion->items) || doomed.items.contains(deletion->parent)
            || anyOf({deletion->itemParents.cbegin(), deletion->itemParents.cend()})
            || doomed.lists.contains(deletion->itemList))
            return true;
    } else if (const auto *move = dynamic_cast<const CMoveCmd *>(command)) {
        if (anyOf(move->items))
            return true;
    } else if (const auto *resize = dynamic_cast<const CResizeCmd *>(command)) {
        if (doomed.items.contains(resize->item))
            return true;
    } else if (const auto *markerMove = dynamic_cast<const CMoveMarkerCmd *>(command)) {
        if (doomed.items.contains(markerMove->item))
            return true;
    } else if (const auto *windowDeletion = dynamic_cast<const CDeleteWindowCmd *>(command)) {
        for (const QGraphicsItem *item : windowDeletion->referredItems()) {
            if (doomed.items.contains(item))
                return true;
        }
    }
    // A macro keeps its work in child commands, so only this recursion finds the references inside
    // one.
    for (int i = 0; i < command->childCount(); ++i) {
        if (touches(command->child(i), doomed))
            return true;
    }
    return false;
}

// Clears the history when any step of it refers to what is about to go.
void dropHistoryTouching(QUndoStack &stack, const Footprint &doomed)
{
    // The count includes undone steps, which a redo could still run on items that are gone.
    for (int i = 0; i < stack.count(); ++i) {
        if (touches(stack.command(i), doomed)) {
            // QUndoStack cannot drop a step from the middle on the spot, so a single match costs
            // the whole history.
            stack.clear();
            return;
        }
    }
}

// The same for every history of the document.
void dropHistoriesTouching(LxDocument *document, const Footprint &doomed)
{
    // The scene's document is null once detachDocument has run, and then there is no history to
    // reach.
    if (!document)
        return;
    const QList<QUndoStack *> histories = document->histories();
    for (QUndoStack *history : histories)
        dropHistoryTouching(*history, doomed);
}

QString localTip()
{
    // A free function has no tr of its own, so the text is looked up in the translation context of
    // LxScene.
    return LxScene::tr("Local Status.Added Component belong to current scene");
}

QString globalTip()
{
    return LxScene::tr("Global Status.Added Component belong to all scene");
}

} // namespace

// The document must not be null: its stage size, colour and picture are read while the furniture
// is built.
LxScene::LxScene(LxDocument *doc)
    : document(doc)
{
    initStageResources();

    // detachDocument compares doc->scene with this scene before it clears these registrations.
    document->setScene(this);
    document->setEditingStage(this);
    // Radars keep their linked panorama, and thumbnail strips their cells,
    // when the panorama list changes.
    ItemFactory::keepRecordLinks(document, this);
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

    // Qt calls directly connected slots in the order of their connection. The panorama viewer
    // therefore has its new panorama before LxSelected runs, while the map viewer, connected
    // further down, gets its map after LxSelected. Moving these lines changes that order.
    connect(document, &LxDocument::currentPanoChanged, this, &LxScene::LxSelected);
    connect(document, &LxDocument::currentMapChanged, this, &LxScene::LxSelected);
    connect(document, &LxDocument::stageChanged, this, &LxScene::stageChanged);
    connect(document, &LxDocument::editStateChanged, this, &LxScene::editStateChanged);
    connect(document, &LxDocument::tourPanoChanged, this, &LxScene::LxSelected);

    stageFrame = new SceneViewerItem;
    // The rectangle starts at 0,0 and the position carries the offset, so children of the frame
    // count their coordinates from the stage's top left corner.
    stageFrame->setRect(0, 0, area.width(), area.height());
    stageFrame->setPos(area.topLeft());
    stageFrame->setEditable(false);
    document->stageFrame = stageFrame;
    stageFrame->setColor(document->stageColor);
    showBackgroundPicture();
    addItem(stageFrame);

    panoProxy = addWidget(panoPlayer);
    panoPlayer->setProxyWidget(panoProxy);
    // Items placed on the viewer become children of its proxy and are cut off at its edges.
    panoProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    panoProxy->setPos(area.topLeft());

    mapPlayer = new LxPlayer(document, this);
    mapProxy = addWidget(mapPlayer);
    mapPlayer->setProxyWidget(mapProxy);
    mapProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    mapProxy->hide();
    connect(document, &LxDocument::currentMapChanged, mapPlayer,
            qOverload<LxPanoInfo *>(&LxPlayer::setPanoInfo));
    // With the group select tool a press on the map starts the stage's
    // rubber band instead of moving over the map.
    connect(document, &LxDocument::setWidgetType, mapPlayer, &LxPlayer::setWidgetType);

    // The web map starts no web engine until the author first opens it.
    webMap = LiveWebMap::make();
    webMapProxy = addWidget(webMap);
    webMapProxy->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    webMapProxy->hide();
    connect(webMap, &LiveWebMap::loadingProgress, this, &LxScene::loadingProgress);
    connect(webMap, &LiveWebMap::loadingFinished, this, &LxScene::loadingFinished);
    connect(webMap, &LiveWebMap::viewChanged, this, &LxScene::webMapViewChanged);
    connect(webMap, &LiveWebMap::selectionChanged, this, &LxScene::webMapSelectionChanged);
    connect(webMap, &LiveWebMap::markerAdded, this, &LxScene::webMapMarkerAdded);
    connect(webMap, &LiveWebMap::mapDoubleClicked, this, &LxScene::leaveWebMap);

    loadingDialog = new QProgressDialog;
    UiServices::cancelOnlyByHand(*loadingDialog);
    loadingDialog->resize(400, 50);
    loadingDialog->setWindowModality(Qt::ApplicationModal);
    loadingDialog->setWindowTitle(tr("Loading GoogleMap Data"));
    loadingDialog->setRange(0, 100);
    // A new progress dialog shows itself after a while unless reset.
    loadingDialog->reset();
    connect(loadingDialog, &QProgressDialog::canceled, this, &LxScene::loadingCanceled);

    const ItemFactory::LoadingBar loadingBar = ItemFactory::makeLoadingBar(document);
    progressBar = loadingBar.bar;
    progressItem = loadingBar.item;
    // As a child of the frame the bar moves and hides with it; the destructor has to respect this
    // parentage.
    progressItem->setParentItem(stageFrame);

    // The signal of the base class and the private slot share a name, so both are written with
    // their class.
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
    // setChecked does not emit clicked, so setting the lock from the program does not switch the
    // edit state through buttonToggled.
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
    // This comes first because it fills detachedStageItems, which is deleted below, and still
    // needs the viewers.
    detachDocument();
    // The dialog may be gone already; the QPointer is then null and the delete does nothing.
    delete loadingDialog;
    // Global skin items off the stage (a pop-up window was edited) are no
    // graphics child of anything here; those on it go before their parents.
    qDeleteAll(detachedStageItems);
    detachedStageItems.clear();
    // An embedded widget and its proxy delete each other, so panoProxy and mapProxy go with these
    // two viewers and need no delete of their own.
    delete panoPlayer;
    delete mapPlayer;
    // Deleting a graphics item deletes its children, so the bar goes before the frame; the other
    // way round it would be deleted twice.
    delete progressItem;
    delete stageFrame;
}

void LxScene::showBackgroundPicture()
{
    // The project keeps the picture relative to its own folder, which need
    // not be the current one.
    QString picture = storedRelativePath(document->backgroundImage);
    // An empty path stays empty instead of turning into the folder itself. With the project file
    // in /work/tour, img/bg.png becomes /work/tour/img/bg.png.
    if (!picture.isEmpty() && QDir::isRelativePath(picture))
        picture = QFileInfo(document->filePath).absoluteDir().filePath(picture);
    stageFrame->setBackgroundImage(picture);
}

void LxScene::takePicturesAgain()
{
    if (!document)
        return;
    showBackgroundPicture();
    panoPlayer->showUnshownAgain();
    mapPlayer->showUnshownAgain();
    // The selected item's panel names its files where they are now.
    const QList<QGraphicsItem *> selected = selectedItems();
    if (!selected.isEmpty())
        document->selectItems(selected);
}

void LxScene::detachDocument()
{
    // When the document goes first, its destructor has already come through here, and the later
    // call from the scene's destructor stops at the null member.
    LxDocument *const doc = document;
    if (!doc)
        return;
    dataMenu.reset();
    actionMenu.reset();
    polygonPoints.clear();
    // Nothing the stage does from here on may reach the document.
    const QSignalBlocker blocker(this);
    // The blocker silences only what this scene emits, such as the change reported by
    // clearSelection. Signals of the document and the viewers need these disconnects, one for each
    // pair and direction.
    disconnect(doc, nullptr, this, nullptr);
    disconnect(doc, nullptr, panoPlayer, nullptr);
    disconnect(doc, nullptr, mapPlayer, nullptr);
    disconnect(panoPlayer, nullptr, doc, nullptr);
    disconnect(mapPlayer, nullptr, doc, nullptr);
    disconnect(this, nullptr, doc, nullptr);
    clearSelection();

    panoPlayer->clear();
    mapPlayer->clear();
    // The shown window gives back the close button here, before the windows are taken off the
    // stage below.
    hidePopupWindow();
    shownPopup = nullptr;
    lastInfo = panoViewerInfo = mapViewerInfo = nullptr;

    // The items stay with their records and may outlive the viewers, so their player pointer is
    // cleared as they leave.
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
    // From here the stage owns the global skin items. The contains test keeps an item from being
    // listed, and so deleted, twice, and clearing the document's list ends its hold on them.
    for (WidgetItem *item : std::as_const(doc->stageItems)) {
        if (item && !detachedStageItems.contains(item))
            detachedStageItems.append(item);
    }
    doc->stageItems.clear();

    // A document that has been given another scene in the meantime keeps the pointers to that one.
    if (doc->scene == this) {
        doc->scene = nullptr;
        doc->setEditingStage(nullptr);
        doc->stageFrame = nullptr;
    }
    document = nullptr;
}

// Call this while the records still exist, as their item lists are read here.
void LxScene::forgetRecords(const QList<LxPanoInfo *> &records)
{
    panoPlayer->forget(records);
    mapPlayer->forget(records);
    // The loop goes over the addresses of the members, so that the members themselves are set to
    // null and not copies of them.
    for (LxPanoInfo **shown : {&lastInfo, &panoViewerInfo, &mapViewerInfo}) {
        if (*shown && records.contains(*shown))
            *shown = nullptr;
    }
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
    // A window counts as an item, for steps that made or moved it, and through its held list as a
    // container, for steps on the items in it. One that gives no list counts only as an item.
    for (const WidgetItem *window : windows) {
        doomed.items.insert(window);
        const QVector<WidgetItem *> *held = window->heldItems();
        if (!held)
            continue;
        doomed.lists.insert(held);
        for (const WidgetItem *item : *held)
            doomed.items.insert(item);
    }
    dropHistoriesTouching(document, doomed);
}

void LxScene::releaseLeavingItem(WidgetItem *item)
{
    // Without the null test, a null item would equal a null shownPopup and reset the lock for
    // nothing.
    if (item && item == shownPopup)
        closePopWnd();
}

QRect LxScene::stageArea() const
{
    const QSize stage(document->stageWidth, document->stageHeight);
    // Without a screen the desktop counts as large as the stage, which puts the stage at 0,0.
    QSize desktop = stage;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry().size();
    // The virtual geometry spans all screens of the desktop. A stage of 800 x 600 on 1920 x 1080
    // starts at 560,240; a stage wider than the desktop gets a negative left edge, so 2000 on 1920
    // starts at -40.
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
    // The remaining states have no container, so callers must be ready for null.
    default:
        return nullptr;
    }
}

void LxScene::showPopupWindow()
{
    // The caller sets shownPopup beforehand; this function only dresses the window it finds there.
    if (!shownPopup)
        return;
    for (WidgetItem *item : std::as_const(shownPopup->items)) {
        item->setParentItem(shownPopup);
        item->setEditable(true);
    }
    shownPopup->setEditable(true);
    // As a child the button moves with the window, but it would also be deleted with it, so
    // hidePopupWindow has to run before the window goes.
    closeProxy->setParentItem(shownPopup);
    shownPopup->closeButton = closeProxy;
    // The button sits in the top right corner: at 18 wide, in a window 300 wide, its x is 282.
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
    // Without a parent the button is a top-level item of the scene again and survives the window.
    closeProxy->setParentItem(nullptr);
    closeProxy->hide();
    shownPopup->closeButton = nullptr;
    takeOffStage(shownPopup);
    lockProxy->show();
    // Cleared last, since the steps above work through it; a second call then returns at once.
    shownPopup = nullptr;
}

bool LxScene::holdsOwnItem(const QGraphicsItem *item) const
{
    // Only the loading bar counts; the lock and close buttons do not.
    return item && item == static_cast<const QGraphicsItem *>(progressItem);
}

void LxScene::closeShownPopupWindow(const WidgetItem *window)
{
    if (shownPopup && shownPopup == window)
        closePopWnd();
}

void LxScene::closePopWnd()
{
    // With no window shown this does nothing, but the lock and the cursor are still reset.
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
    // A checkable button changes its state before it emits clicked, so this reads the new state:
    // checked means the global skin is to be edited.
    if (lockButton->isChecked()) {
        setLockIcon(lockClosedIcon);
        document->enterEditStatus(LxDocument::GlobalSkin);
        emit document->stageShow();
        lockButton->raise();
        // Scene items are stacked by Z value, which raise on the embedded button does not change;
        // 99 puts the lock over top-level items with lower values.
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
    // The tool is remembered in every edit state, though the page is told of it only while the web
    // map is edited.
    currentTool = wtType;
    // With the hotspot or radar tool a click on the map adds a marker.
    if (document && document->editState == LxDocument::WebMap)
        webMap->setWidgetType(wtType);
}
