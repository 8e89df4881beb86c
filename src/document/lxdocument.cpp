/*
 * Keeps the open project's panoramas, maps, tours, pop-up windows and skin items together with
 * what is current among them and what is being edited. The edit state and the current records
 * together decide which item list is edited and which undo stack is active, so a change to either
 * activates the stack first and emits its signals afterwards. Callbacks set on the list models
 * clear the pointers to records about to be deleted. Items taken out of the project wait in
 * removedItems. File paths are reached by one walk, which can also cover tours, removed items and
 * undo steps.
 */
#include "document/lxdocument.h"

#include "actions/lxactpopupimage.h"
#include "actions/storedpath.h"
#include "document/editingstage.h"
#include "document/filepathholder.h"
#include "document/gmapitem.h"
#include "document/leftovers.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "document/popwindowreferences.h"
#include "document/uiservices.h"
#include "items/filepathwalk.h"
#include "items/lxfullscreenbar.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUndoCommand>
#include <QUndoStack>

#include <functional>
#include <utility>

// Sets the callbacks the list models run before deleting records. They capture this, so they count
// on the document's lists and current pointers being alive whenever a model deletes something.
LxDocument::LxDocument(const QString &projectFilePath)
    : filePath(projectFilePath)
{
    // The header names the window type without its declaration, which moc
    // then cannot register for currentPopupWindow's queued uses and spies.
    qRegisterMetaType<PopWindow *>();
    publishSettings.load(autoStageWH);
    // Nothing may keep pointing at a record that a list removes.
    panoModel.aboutToDelete = [this](const QList<LxPanoInfo *> &panos) {
        // Listeners hear of the removal before the current panorama is cleared and the tours are
        // changed, so they can still look at the records.
        emit panoramasAboutToBeRemoved(panos);
        forgetRecords(panos);
        // Key frames point at their panorama, and playback follows them.
        tourModel.removePanoFromTours(panos);
    };
    mapModel.aboutToDelete = [this](const QList<LxPanoInfo *> &maps) { forgetRecords(maps); };
    tourModel.aboutToDelete = [this](const QList<LxTour *> &tours) {
        if (tours.contains(currentTour))
            setCurrentTour(nullptr);
    };
    // The stage is told of all the windows going, not only the current one, since it may refer to
    // others; the current pointer is cleared only if its window is among them.
    popWndModel.aboutToDelete = [this](const QList<WidgetItem *> &windows) {
        if (editingStage)
            editingStage->forgetPopupWindows(windows);
        if (currentPopWnd && windows.contains(currentPopWnd))
            setCurrentPopWnd(nullptr);
    };
}

// Takes down those who refer to the records before the records themselves. holdsItem() reads the
// lists and asks the stage, so the removed items must be dealt with before stageItems is emptied
// and the stage is detached.
LxDocument::~LxDocument()
{
    // Whoever shows one of the project's panoramas (a panel's preview) lets
    // go of it before the records go.
    if (!panoModel.records.isEmpty())
        emit panoramasAboutToBeRemoved(panoModel.records);
    // First, while every list and the stage can still say what they hold.
    removedItems.deleteUnheld([this](const QGraphicsItem *item) { return holdsItem(item); });
    // Items read from the file that never reached a stage (no stage was
    // made, or the project failed to open) are the document's alone.
    if (!scene) {
        // The list is emptied before its items are deleted, so it never holds a dangling pointer.
        // An item with a scene or a parent item is passed over, since Qt makes that owner delete
        // it.
        const QVector<WidgetItem *> unplaced = std::exchange(stageItems, {});
        for (WidgetItem *item : unplaced) {
            if (item && !item->scene() && !item->parentItem())
                delete item;
        }
    }
    // The stage's viewers and items refer to the records deleted below.
    if (editingStage)
        editingStage->detachDocument();
    // The bar holds no button: they went with the stage items.
    delete fullScreenBar;
}

// The group may be null: pushCommand(), activateStack(), delStack() and activateStackOfState()
// each check for it.
void LxDocument::setUndoGroup(QUndoGroup *group)
{
    undoGroup = group;
}

// Besides giving access to the stage's scene, this decides who deletes the skin items: with a
// scene set, the destructor leaves them alone.
void LxDocument::setScene(LxScene *stage)
{
    scene = stage;
}

void LxDocument::setEditingStage(EditingStage *stage)
{
    editingStage = stage;
}

// Takes over the command in every case: the stack owns it once pushed, and without an active stack
// it is deleted here without having been done. Qt runs the command's redo() during the push and
// may merge and delete it, so the caller must not use the pointer afterwards.
bool LxDocument::pushCommand(QUndoCommand *command)
{
    QUndoStack *stack = undoGroup ? undoGroup->activeStack() : nullptr;
    if (!stack) {
        delete command;
        return false;
    }
    stack->push(command);
    return true;
}

// Keeps an item that was taken out of the project. A window must have left popWndModel before this
// call, because one still listed there stays the current window.
void LxDocument::keepRemovedItem(WidgetItem *item)
{
    if (!item)
        return;
    removedItems.keep(item);
    if (item == currentPopWnd && !popWndModel.records.contains(item))
        setCurrentPopWnd(nullptr);
}

// Tells whether the stage, a list of the project or a pop-up window, listed or removed, still has
// the item. The destructor uses it to decide which removed items it may delete, so a new place
// that holds items has to be added here too.
bool LxDocument::holdsItem(const QGraphicsItem *item) const
{
    if (!item)
        return false;
    if (editingStage && editingStage->holdsOwnItem(item))
        return true;
    const auto lists = [item](const QVector<WidgetItem *> &items) {
        for (const WidgetItem *listed : items) {
            if (static_cast<const QGraphicsItem *>(listed) == item)
                return true;
        }
        return false;
    };
    if (lists(stageItems) || lists(webMapInfo.items) || lists(popWndModel.records))
        return true;
    for (const LxPanoInfo *pano : std::as_const(panoModel.records)) {
        if (lists(pano->items))
            return true;
    }
    for (const LxPanoInfo *map : std::as_const(mapModel.records)) {
        if (lists(map->items))
            return true;
    }
    // Removed windows are searched along with the listed ones, so a child of a removed window
    // counts as held by that window.
    QList<const QGraphicsItem *> windows;
    for (const WidgetItem *window : std::as_const(popWndModel.records))
        windows.append(window);
    const QList<QGraphicsItem *> removed = removedItems.items();
    for (const QGraphicsItem *window : removed)
        windows.append(window);
    for (const QGraphicsItem *window : std::as_const(windows)) {
        // The removed items may be of any kind, so type() has to be checked before the cast to
        // PopWindow.
        if (window->type() == PopWindow::Type && lists(static_cast<const PopWindow *>(window)->items))
            return true;
    }
    return false;
}

// Qt ignores a request to activate a stack that is not in the group, so the stack joins it first.
// The last check spares listeners a needless change.
void LxDocument::activateStack(QUndoStack *stack)
{
    if (!undoGroup || !stack)
        return;
    if (!undoGroup->stacks().contains(stack))
        undoGroup->addStack(stack);
    if (undoGroup->activeStack() != stack)
        undoGroup->setActiveStack(stack);
}

void LxDocument::notifyWidgetModelChanged()
{
    emit WidgetModelChanged();
}

// The counter belongs to the MapItem class, not to this document, so the number sent is shared by
// whatever else uses that class.
void LxDocument::notifyMapItemCountChanged()
{
    emit MapItemCountChanged(MapItem::nameCounter);
}

void LxDocument::notifyGMapItemCountChanged()
{
    emit GMapItemCountChanged(GMapItem::nameCounter);
}

// An empty selection falls back to the current map or panorama, which is announced again; in the
// other edit states nothing is emitted.
void LxDocument::selectItems(const QList<QGraphicsItem *> &items)
{
    if (items.isEmpty())
        selectByEditState();
    else
        emit itemSelected(items);
}

GMapItem *LxDocument::gmapItem() const
{
    // The project's one web map stands on the skin or in a pop-up window.
    const auto find = [](const QVector<WidgetItem *> &items) -> GMapItem * {
        for (WidgetItem *item : items) {
            if (item && item->type() == GMapItem::Type)
                return static_cast<GMapItem *>(item);
        }
        return nullptr;
    };
    if (GMapItem *item = find(stageItems))
        return item;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        const PopWindow *window = popWndModel.popWindowAt(row);
        if (GMapItem *item = window ? find(window->items) : nullptr)
            return item;
    }
    return nullptr;
}

// Finds another item on the skin or in a listed pop-up window that would clash with this one, or
// null. Items of panoramas, maps and the web map are not looked at. The item itself may already be
// listed and is passed over.
WidgetItem *LxDocument::otherOfOnePerProjectKind(const WidgetItem *item) const
{
    const int slot = item ? item->barSlot() : -1;
    if (!item || (!item->onePerProject() && slot < 0))
        return nullptr;
    // A slot of the navigation bar is held once, whatever else the button is.
    const auto same = [item, slot](const WidgetItem *listed) {
        // Two buttons for slot 2 clash even when their types differ, and two of one type with
        // slots 2 and 3 do not. With a slot of -1 the type alone decides.
        return slot >= 0 ? listed->barSlot() == slot : listed->type() == item->type();
    };
    const auto otherIn = [item, &same](const QVector<WidgetItem *> &items) -> WidgetItem * {
        for (WidgetItem *listed : items) {
            if (listed && listed != item && same(listed))
                return listed;
        }
        return nullptr;
    };
    if (WidgetItem *other = otherIn(stageItems))
        return other;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        const PopWindow *window = popWndModel.popWindowAt(row);
        if (WidgetItem *other = window ? otherIn(window->items) : nullptr)
            return other;
    }
    return nullptr;
}

// Only shows the warning; leaving the item out is up to the caller.
void LxDocument::tellOnePerProjectKindKept(const WidgetItem *item) const
{
    if (!item)
        return;
    const int slot = item->barSlot();
    const QString kind = slot >= 0 ? tr("\"%1\" button of the full-screen bar").arg(LxFullScreenBar::slotName(slot))
                                   : item->onePerProjectName();
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = tr("Warning");
    // The text names the kind twice, and a single arg() call fills both places.
    message.text = tr("The project already has a %1, and a project holds only one. "
                      "This step leaves the other %1 out.")
                       .arg(kind);
    message.buttons = QMessageBox::Ok;
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(nullptr, message);
}

bool LxDocument::hasItemOfType(int widgetType) const
{
    // Numbers outside 0 to 20 are turned away before typeId() is asked to translate them.
    if (widgetType < 0 || widgetType > 20)
        return false;
    // The bar is no item of a list: it counts while its buttons are on the skin.
    if (widgetType == WidgetType::FullScreenBar)
        return fullScreenBar && fullScreenBar->holdsAnyOf(stageItems);
    // The argument is a number of WidgetType, while items report the type id of their class, so it
    // is translated before the comparison.
    const int type = WidgetType::typeId(widgetType);
    auto holdsType = [type](const QVector<WidgetItem *> &items) {
        for (const WidgetItem *item : items) {
            if (item && item->type() == type)
                return true;
        }
        return false;
    };
    if (holdsType(stageItems))
        return true;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        const PopWindow *window = popWndModel.popWindowAt(row);
        if (window && holdsType(window->items))
            return true;
    }
    return false;
}

// Gathers the items of the skin, of every panorama and map, of the web map and inside the listed
// pop-up windows. The windows themselves are not included. The result is a copy, so a caller may
// change the lists while going through it.
QVector<WidgetItem *> LxDocument::itemsWithActions() const
{
    QVector<WidgetItem *> items = stageItems;
    for (const LxPanoInfo *pano : std::as_const(panoModel.records))
        items += pano->items;
    for (const LxPanoInfo *map : std::as_const(mapModel.records))
        items += map->items;
    items += webMapInfo.items;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        if (const PopWindow *window = popWndModel.popWindowAt(row))
            items += window->items;
    }
    // Callers use the items without checking them, so the empty entries are dropped here.
    items.removeAll(nullptr);
    return items;
}

// Adds the removed items and what they hold directly to those of itemsWithActions(). The checks
// keep an item that was already gathered from being added a second time.
QVector<WidgetItem *> LxDocument::itemsAndRemovedItems() const
{
    QVector<WidgetItem *> items = itemsWithActions();
    const QList<QGraphicsItem *> removed = removedItems.items();
    for (QGraphicsItem *graphicsItem : removed) {
        auto *item = dynamic_cast<WidgetItem *>(graphicsItem);
        if (!item || items.contains(item))
            continue;
        items.append(item);
        if (const QVector<WidgetItem *> *held = item->heldItems()) {
            for (WidgetItem *child : *held) {
                if (child && !items.contains(child))
                    items.append(child);
            }
        }
    }
    return items;
}

void LxDocument::removePopWndActions(const QStringList &windowNames)
{
    // Web-map items and the children of the other windows carry actions as
    // well; left alone they would open windows that no longer exist.
    const QVector<WidgetItem *> items = itemsWithActions();
    for (WidgetItem *item : items)
        item->actionModel.removePopupWindows(windowNames);
}

// Deletes the first window of that name and then the references to it; an unknown name changes
// nothing. The stage and the undo group let go of the window while it still exists.
void LxDocument::deletePopupWindow(const QString &name)
{
    // The name may be the window's own, which goes with the window.
    const QString windowName = name;
    PopWindow *window = nullptr;
    for (int row = 0; row < popWndModel.rowCount() && !window; ++row) {
        PopWindow *candidate = popWndModel.popWindowAt(row);
        if (candidate && candidate->name == windowName)
            window = candidate;
    }
    if (!window)
        return;
    if (editingStage)
        editingStage->closeShownPopupWindow(window);
    delStack(&window->undoStack);
    popWndModel.removeByName(windowName);
    // References go by name, so they stay while another window of the same name can still answer
    // to them.
    if (!popWndModel.containsName(windowName))
        PopWindowReferences().takeOut(*this, windowName);
}

bool LxDocument::showsImageInWindow(const QString &windowName) const
{
    const QVector<WidgetItem *> items = itemsWithActions();
    for (const WidgetItem *item : items) {
        for (const LxAction *action : item->actionModel.actions()) {
            const auto *popImage = dynamic_cast<const LxActPopupImage *>(action);
            if (popImage && popImage->windowName == windowName)
                return true;
        }
    }
    return false;
}

// Empty for a project without a path; namedFiles() then counts relative paths from the current
// directory.
QString LxDocument::projectFolder() const
{
    return filePath.isEmpty() ? QString() : QFileInfo(filePath).absolutePath();
}

// Lists the files the project names as absolute paths, each once and in the order of the walk.
// Whether they exist is not checked.
QStringList LxDocument::namedFiles(bool everyHolder) const
{
    const QString folder = projectFolder();
    class Listing : public FilePathWalk
    {
    public:
        explicit Listing(const QString &folder)
            : base(folder.isEmpty() ? QDir::currentPath() : folder)
        {
        }
        void visit(QString &path, QString *ownFolder) override
        {
            // A holder with a folder of its own counts its relative paths from there instead of
            // from the project's folder.
            const QDir from = ownFolder && !ownFolder->isEmpty() ? QDir(*ownFolder) : base;
            // Cleaning makes different spellings of one path equal: with the base /p, both "a.jpg"
            // and "img/../a.jpg" give /p/a.jpg and are listed once.
            const QString file = QDir::cleanPath(from.absoluteFilePath(storedRelativePath(path)));
            if (!seen.contains(file)) {
                seen.insert(file);
                files << file;
            }
        }
        const QDir base;
        QStringList files;
        QSet<QString> seen;
    } listing(folder);
    // The walk only reads here.
    const_cast<LxDocument *>(this)->walkFilePaths(listing, everyHolder);
    return listing.files;
}

// Hands the walk each path by reference, so that it can rewrite the path in place. With
// everyHolder it also reaches tour frames, removed items and undo steps; a walk that changes paths
// needs these, or an undo could bring an old path back. A path held in several places is visited
// at each.
void LxDocument::walkFilePaths(FilePathWalk &walk, bool everyHolder)
{
    const auto visit = [&walk](QString &path) {
        if (!path.isEmpty())
            walk.visit(path);
    };
    visit(backgroundImage);
    visit(publishSettings.bgSound);
    for (LxPanoInfo *record : panoModel.records + mapModel.records) {
        visit(record->path);
        visit(record->soundPath);
    }
    if (everyHolder) {
        for (LxTour *tour : std::as_const(tourModel.records)) {
            for (LxLayer *layer : std::as_const(tour->layers)) {
                for (LxFrameInfo *frame : std::as_const(layer->frames))
                    visit(frame->path);
            }
        }
    }
    // These are the windows' own paths; the items inside the windows follow below with the other
    // items.
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        if (PopWindow *window = popWndModel.popWindowAt(row))
            window->walkFilePaths(walk);
    }
    const QVector<WidgetItem *> items = everyHolder ? itemsAndRemovedItems() : itemsWithActions();
    for (WidgetItem *item : items)
        item->walkFilePaths(walk);
    if (!everyHolder)
        return;
    // A step and the steps grouped in it, in the order they were done.
    const std::function<void(const QUndoCommand *)> walkStep = [&walk, &walkStep](const QUndoCommand *step) {
        if (const auto *holder = dynamic_cast<const FilePathHolder *>(step))
            holder->walkHeldFilePaths(walk);
        for (int child = 0; child < step->childCount(); ++child)
            walkStep(step->child(child));
    };
    for (const QUndoStack *history : histories()) {
        // count() takes in the undone steps too, which a redo could still apply.
        for (int step = 0; step < history->count(); ++step)
            walkStep(history->command(step));
    }
}

// Collects the undo stacks of the panoramas, the maps, the web map and the listed windows, whether
// or not they have joined the undo group. The pointers lead into the records and hold only as long
// as those do.
QList<QUndoStack *> LxDocument::histories()
{
    QList<QUndoStack *> stacks;
    for (LxPanoInfo *record : panoModel.records + mapModel.records)
        stacks << &record->undoStack;
    stacks << &webMapInfo.undoStack;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        if (PopWindow *window = popWndModel.popWindowAt(row))
            stacks << &window->undoStack;
    }
    return stacks;
}

// Builds a tour with one layer that shows all panoramas in list order. It becomes current before
// the timeline is entered, so those who hear of the new state already find it.
void LxDocument::addTour()
{
    auto *tour = new LxTour;
    auto *layer = new LxLayer(LxLayer::PanoramaLayer);
    for (LxPanoInfo *pano : std::as_const(panoModel.records))
        layer->appendPanorama(pano);
    tour->layers.append(layer);
    // The name is settled before the tour joins the list, so the model's listeners see it under
    // its final name.
    tourModel.makeUniqueName(tour, QString());
    tourModel.appendTour(tour);
    setCurrentTour(tour);
    enterEditStatus(TourTimeline);
}

QSize LxDocument::stageSize() const
{
    return QSize(stageWidth, stageHeight);
}

// Describes the listed windows by value. Empty rows are left out, so a place in the result need
// not be the row in the model.
QVector<PopupWindowLayout::Window> LxDocument::popupWindows() const
{
    QVector<Window> windows;
    for (int row = 0; row < popWndModel.rowCount(); ++row) {
        if (const PopWindow *window = popWndModel.popWindowAt(row))
            windows.append({window->name, window->anchor, window->pos(), window->rect().size()});
    }
    return windows;
}

// Serves panoramas and maps alike. The stage lets go first; then a current record among those
// going is cleared, which also emits the signals of that change.
void LxDocument::forgetRecords(const QList<LxPanoInfo *> &records)
{
    if (editingStage)
        editingStage->forgetRecords(records);
    if (currentPano && records.contains(currentPano))
        setCurrentPano(nullptr);
    if (currentMap && records.contains(currentMap))
        setCurrentMap(nullptr);
}

// The function that reads the project file, shared by all documents. While it is null, open()
// returns false.
bool (*LxDocument::readProjectFile)(LxDocument *document, QString *errorText, WorkProgress *progress) = nullptr;

bool LxDocument::open(QString *errorText, WorkProgress *progress)
{
    // What a killed run left may lie among the project's files.
    tidyAfterKilledRuns();
    return readProjectFile && readProjectFile(this, errorText, progress);
}

// Signals go out even if the panorama is already current; selectByEditState() relies on that to
// announce it again. Null leaves the active undo stack as it is.
void LxDocument::setCurrentPano(LxPanoInfo *pano)
{
    currentPano = pano;
    if (pano && editsPanoramas())
        activateStack(&pano->undoStack);
    emit currentPanoChanged(currentPano);
    emit WidgetModelChanged();
}

// Works as setCurrentPano() does, but the map's history becomes active only while maps are edited.
void LxDocument::setCurrentMap(LxPanoInfo *map)
{
    currentMap = map;
    if (map && editState == MapItems)
        activateStack(&map->undoStack);
    emit currentMapChanged(currentMap);
    emit WidgetModelChanged();
}

// The states in which the current panorama's history is the active one. With nothing edited yet,
// choosing a panorama already activates its stack.
bool LxDocument::editsPanoramas() const
{
    return editState == NothingEdited || editState == GlobalSkin || editState == PanoramaItems;
}

void LxDocument::setCurrentTour(LxTour *tour)
{
    currentTour = tour;
    emit currentTourChanged(tour);
}

void LxDocument::setCurrentPopWnd(PopWindow *window)
{
    // Compared before the assignment, since afterwards the two would always be equal.
    const bool another = window != currentPopWnd;
    currentPopWnd = window;
    if (window && editState == PopupWindowItems)
        activateStack(&window->undoStack);
    emit currentPopupWindow(currentPopWnd);
    // The stage edits the current window: another one made current while a
    // window is edited is shown in its place, as when it is entered again.
    if (another && window && editState == PopupWindowItems) {
        emit editStateChanged(editState);
        emit WidgetModelChanged();
    }
}

// Takes the stack out of the group without deleting it; the record or window it is a member of
// does that. A stack outside the group is ignored.
void LxDocument::delStack(QUndoStack *stack)
{
    if (!undoGroup || !stack || !undoGroup->stacks().contains(stack))
        return;
    // If the stack was active, none is active afterwards, and pushCommand() refuses commands until
    // another one is activated.
    if (undoGroup->activeStack() == stack)
        undoGroup->setActiveStack(nullptr);
    undoGroup->removeStack(stack);
}

void LxDocument::curPanoProChanged()
{
    emit currentPanoProChanged(currentPano);
}

// Sends the same signal as choosing a map, so listeners cannot tell changed properties from
// another choice.
void LxDocument::curMapProChanged()
{
    emit currentMapChanged(currentMap);
}

// Sets the current record to itself, which repeats its signals and activates its history. States
// other than maps and panoramas do nothing.
void LxDocument::selectByEditState()
{
    if (editState == MapItems)
        setCurrentMap(currentMap);
    else if (editState == PanoramaItems)
        setCurrentPano(currentPano);
}

// Switches what is edited: the new state's history becomes active, then the state is stored, then
// listeners are told. They can therefore rely on both when the signals arrive.
void LxDocument::enterEditStatus(int state)
{
    if (state == editState) {
        // The state may be the same while the window to edit is another, so this one is announced
        // again.
        if (state == PopupWindowItems) {
            emit editStateChanged(state);
            emit WidgetModelChanged();
        }
        return;
    }
    // Without a map there is nothing to edit, so the state stays as it was and no signal is sent.
    if (state == MapItems && mapModel.rowCount() == 0) {
        UiServices::Message message;
        message.icon = QMessageBox::Warning;
        message.title = tr("Error");
        message.text = tr(
            "The data in Map Player can not be empty.You need insert map image into map player "
            "by Map image item in data management center window!");
        message.buttons = QMessageBox::Ok;
        message.styleSheet = UiServices::darkStyleSheet;
        UiServices::instance().showMessage(nullptr, message);
        return;
    }
    activateStackOfState(state);
    // A negative number enters nothing: the present state is announced again, and lastEditState
    // keeps its value.
    if (state < 0) {
        emit editStateChanged(editState);
        emit WidgetModelChanged();
        return;
    }
    // Only one step back is kept: going from the skin to maps and on to the web map leaves maps
    // here.
    lastEditState = editState;
    editState = state;
    emit editStateChanged(state);
    emit WidgetModelChanged();
}

// Goes by its argument and not by editState, because enterEditStatus() calls it before storing the
// new state. Where the state's current record is null, the active stack stays unchanged.
void LxDocument::activateStackOfState(int state)
{
    if (state == WebMap)
        activateStack(&webMapInfo.undoStack);
    // The global skin has no stack of its own: it is edited on the current
    // panorama's.
    if ((state == GlobalSkin || state == PanoramaItems) && currentPano)
        activateStack(&currentPano->undoStack);
    if (state == MapItems && currentMap)
        activateStack(&currentMap->undoStack);
    if (state == PopupWindowItems && currentPopWnd)
        activateStack(&currentPopWnd->undoStack);
    // The tour's edits keep no history, and the stage edits nothing else.
    if (state == TourTimeline && undoGroup)
        undoGroup->setActiveStack(nullptr);
}

void LxDocument::reenterEditState()
{
    if (editState == NothingEdited) {
        // With nothing edited so far, this enters the panorama state in the usual way.
        enterEditStatus(PanoramaItems);
        return;
    }
    // Entering the state it is in would do nothing: the current records are
    // chosen again and their history made active, and everyone bound hears
    // the state once more.
    selectByEditState();
    activateStackOfState(editState);
    emit editStateChanged(editState);
    emit WidgetModelChanged();
}

int LxDocument::currentEditStatus() const
{
    return editState;
}

int LxDocument::lastEditStatus() const
{
    return lastEditState;
}

bool LxDocument::delItem(WidgetItem *)
{
    return false;
}

// Takes the item off the web map's list without deleting it; false if it was not there.
bool LxDocument::delGMapItem(WidgetItem *item)
{
    return webMapInfo.items.removeOne(item);
}

// Gives the list itself, not a copy, so changes through the pointer change the project. Callers
// must expect null: when the state has no current record, and in states without items such as the
// tour timeline.
QVector<WidgetItem *> *LxDocument::getWidgetItemArrayByEditStatus(int widgetType)
{
    switch (editState) {
    case GlobalSkin:
        // Pop-up windows have a list apart from the skin's other items, so here alone the widget
        // type matters.
        return widgetType == WidgetType::PopupWindow ? &popWndModel.records : &stageItems;
    case PanoramaItems:
        return currentPano ? &currentPano->items : nullptr;
    case MapItems:
        return currentMap ? &currentMap->items : nullptr;
    case WebMap:
        return &webMapInfo.items;
    case PopupWindowItems:
        return currentPopWnd ? &currentPopWnd->items : nullptr;
    default:
        return nullptr;
    }
}

// Only passes the panorama on to listeners; the current panorama stays as it is.
void LxDocument::PanoForTourChanged(LxPanoInfo *pano)
{
    emit tourPanoChanged(pano);
}
