/*
 * Builds the menu's entries and turns a chosen entry into an action in the model. A slot calls
 * editAction with a null action and its kind; newAction makes the object, runEditor shows the
 * dialog if hasEditor says the kind has one, and an accepted result is appended to the model.
 * Existing actions take the same path but are edited in place and never appended. The dialogs are
 * built once and shared, so runEditor hands each one its action just before running it and takes
 * it away afterwards. Separately, an event filter moves submenus that would cover a menu further
 * up.
 */
#include "panels/actmenu.h"

#include "actions/lxactdownbehavior.h"
#include "actions/lxactexecutescript.h"
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactionmodel.h"
#include "actions/lxactleftbehavior.h"
#include "actions/lxactmutesoundbehavior.h"
#include "actions/lxactnextscenebehavior.h"
#include "actions/lxactplaypausemoviebehavior.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactpreviousscenebehavior.h"
#include "actions/lxactresetbehavior.h"
#include "actions/lxactrightbehavior.h"
#include "actions/lxactshowhidehotspotbehavior.h"
#include "actions/lxactshowhideviewer.h"
#include "actions/lxactstopbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "actions/lxactupbehavior.h"
#include "actions/lxactzoominbehavior.h"
#include "actions/lxactzoomoutbehavior.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "panels/actexecutescriptdlg.h"
#include "panels/actpopimagedlg.h"
#include "panels/actpopupwnddlg.h"
#include "panels/actswitchtoscenedlg.h"
#include "panels/lxactplaysound.h"
#include "stage/lxscene.h"
#include "stage/stageactionmenu.h"

#include <QEvent>
#include <QScreen>
#include <QStringListModel>

#include <memory>

namespace {

// Targets of the motion kinds.
constexpr int sceneTarget = 0;
constexpr int mapTarget = 1;

// A fresh action of the kind code, or null for codes without a class.
std::unique_ptr<LxAction> newAction(int kind)
{
    // The result is null for a code with no case here, so editAction turns such kinds away before
    // it calls this. A new kind needs a case here and, if it has a dialog, an entry in hasEditor
    // and in runEditor too.
    switch (kind) {
    case LxAction::KindLinkPano: return std::make_unique<LxActSwitchToPano>();
    case LxAction::KindMuteSound: return std::make_unique<LxActMuteSoundBehavior>();
    case LxAction::KindPlaySound: return std::make_unique<LxActPlaySoundBehavior>();
    // Both viewer kinds share one class and differ only in the constructor argument: 0 for
    // KindMapViewer, 1 for KindGoogleMapViewer.
    case LxAction::KindMapViewer: return std::make_unique<LxActShowHideViewer>(0);
    case LxAction::KindGoogleMapViewer: return std::make_unique<LxActShowHideViewer>(1);
    case LxAction::KindExecuteScript: return std::make_unique<LxActExecuteScript>();
    case LxAction::KindPopImage: return std::make_unique<LxActPopupImage>();
    case LxAction::KindShowPopupWindow:
    case LxAction::KindHidePopupWindow:
    case LxAction::KindShowHidePopupWindow: {
        // Three kinds share this class, so the kind has to be passed on through setType; the
        // constructor takes no argument that would tell show, hide and show/hide apart.
        auto action = std::make_unique<LxActPopupWnd>();
        action->setType(kind);
        return action;
    }
    // The six motion kinds exist once for the scene and once for the map. Both sets use the same
    // classes: KindLeftScene gives LxActLeftBehavior with target 0, KindLeftMap gives it with
    // target 1.
    case LxAction::KindLeftScene: return std::make_unique<LxActLeftBehavior>(sceneTarget);
    case LxAction::KindRightScene: return std::make_unique<LxActRightBehavior>(sceneTarget);
    case LxAction::KindUpScene: return std::make_unique<LxActUpBehavior>(sceneTarget);
    case LxAction::KindDownScene: return std::make_unique<LxActDownBehavior>(sceneTarget);
    case LxAction::KindZoomInScene: return std::make_unique<LxActZoomInBehavior>(sceneTarget);
    case LxAction::KindZoomOutScene: return std::make_unique<LxActZoomOutBehavior>(sceneTarget);
    case LxAction::KindFullScreen: return std::make_unique<LxActFullScreenBehavior>();
    case LxAction::KindPlayPauseMovie: return std::make_unique<LxActPlayPauseMovieBehavior>();
    case LxAction::KindNextScene: return std::make_unique<LxActNextSceneBehavior>();
    case LxAction::KindPreviousScene: return std::make_unique<LxActPreviousSceneBehavior>();
    case LxAction::KindResetScene: return std::make_unique<LxActResetBehavior>();
    case LxAction::KindStopScene: return std::make_unique<LxActStopBehavior>();
    case LxAction::KindShowHideHotspot: return std::make_unique<LxActShowHideHotspotBehavior>();
    case LxAction::KindLeftMap: return std::make_unique<LxActLeftBehavior>(mapTarget);
    case LxAction::KindRightMap: return std::make_unique<LxActRightBehavior>(mapTarget);
    case LxAction::KindUpMap: return std::make_unique<LxActUpBehavior>(mapTarget);
    case LxAction::KindDownMap: return std::make_unique<LxActDownBehavior>(mapTarget);
    case LxAction::KindZoomInMap: return std::make_unique<LxActZoomInBehavior>(mapTarget);
    case LxAction::KindZoomOutMap: return std::make_unique<LxActZoomOutBehavior>(mapTarget);
    default: return nullptr;
    }
}

// True for the kinds that open a dialog. It must agree with the cases in runEditor: a kind
// accepted here without a case there falls into the default branch, where the cast to
// LxActPopupWnd fails and the edit counts as rejected. The range test relies on the three pop-up
// window kinds standing next to each other in the enumeration, with show first and show/hide last.
bool hasEditor(int kind)
{
    return kind == LxAction::KindLinkPano || kind == LxAction::KindPlaySound
        || kind == LxAction::KindExecuteScript || kind == LxAction::KindPopImage
        || (kind >= LxAction::KindShowPopupWindow && kind <= LxAction::KindShowHidePopupWindow);
}

} // namespace

ActMenu::ActMenu(QWidget *parent)
    : QMenu(parent)
{
    // Pairs an entry's untranslated caption with the slot it triggers. QT_TR_NOOP in the tables
    // below only marks the caption for the translation tools; the translation itself is looked up
    // by tr in addEntries.
    struct Entry
    {
        const char *text;
        void (ActMenu::*slot)();
    };
    const auto addEntries = [this](QMenu *menu, std::initializer_list<Entry> entries) {
        for (const Entry &entry : entries) {
            QAction *action = menu->addAction(tr(entry.text));
            connect(action, &QAction::triggered, this, entry.slot);
        }
    };

    // The submenus are children of this menu, so they are deleted with it. Being a child does not
    // make them appear anywhere; that takes the addMenu calls further down.
    mouseActionMenu = new QMenu(tr("Add Mouse Action"), this);
    commonMenu = new QMenu(tr("Common Action"), this);
    addEntries(commonMenu, {{QT_TR_NOOP("switchScene"), &ActMenu::switchScene},
                            {QT_TR_NOOP("Show/Hiden Mapviewer"), &ActMenu::Mapviewer},
                            {QT_TR_NOOP("Show/Hiden GoogleMapViewer"), &ActMenu::GoogleMapViewer},
                            {QT_TR_NOOP("ShowPopupWindow"), &ActMenu::ShowPopWnd},
                            {QT_TR_NOOP("HidePopupWindow"), &ActMenu::HidePopWnd},
                            {QT_TR_NOOP("ShowHidePopupWindow"), &ActMenu::ShowHidePopWnd},
                            {QT_TR_NOOP("ExecuteScript"), &ActMenu::ExecuteScript}});
    mapMenu = new QMenu(tr("Map Action"), this);
    addEntries(mapMenu, {{QT_TR_NOOP("LeftMap"), &ActMenu::LeftMap},
                         {QT_TR_NOOP("RightMap"), &ActMenu::RightMap},
                         {QT_TR_NOOP("UpMap"), &ActMenu::UpMap},
                         {QT_TR_NOOP("DownMap"), &ActMenu::DownMap},
                         {QT_TR_NOOP("ZoomInMap"), &ActMenu::ZoomInMap},
                         {QT_TR_NOOP("ZoomOutMap"), &ActMenu::ZoomOutMap}});
    sceneMenu = new QMenu(tr("Scene Action"), this);
    addEntries(sceneMenu, {{QT_TR_NOOP("LeftScene"), &ActMenu::LeftScene},
                           {QT_TR_NOOP("RightScene"), &ActMenu::RightScene},
                           {QT_TR_NOOP("UpScene"), &ActMenu::UpScene},
                           {QT_TR_NOOP("DownScene"), &ActMenu::DownScene},
                           {QT_TR_NOOP("ZoomIn"), &ActMenu::ZoomInScene},
                           {QT_TR_NOOP("ZoomOut"), &ActMenu::ZoomOutScene},
                           {QT_TR_NOOP("NextScene"), &ActMenu::NextScene},
                           {QT_TR_NOOP("PreviousScene"), &ActMenu::PreScene},
                           {QT_TR_NOOP("StopScene"), &ActMenu::StopScene},
                           {QT_TR_NOOP("ResetScene"), &ActMenu::ResetScene},
                           {QT_TR_NOOP("Play/Pause Movie"), &ActMenu::SceneMovie},
                           {QT_TR_NOOP("PlaySound"), &ActMenu::PlaySound},
                           {QT_TR_NOOP("MuteSound"), &ActMenu::MuteSound},
                           {QT_TR_NOOP("FullScreen"), &ActMenu::FullScreen},
                           {QT_TR_NOOP("ShowHotSpot"), &ActMenu::HotSpotControl}});

    // Added before the submenu, so "Copy" stands first, and it is the entry that remains when
    // setAddEntriesVisible hides the rest.
    copyAction = addAction(tr("Copy"));
    connect(copyAction, &QAction::triggered, this, &ActMenu::CopyWidget);
    // The nesting made here is this menu, then mouseActionMenu, then the three groups. openerOf
    // spells out the same tree by hand, so a submenu added or moved here has to be changed there
    // as well.
    mouseActionMenu->addMenu(commonMenu);
    mouseActionMenu->addMenu(mapMenu);
    mouseActionMenu->addMenu(sceneMenu);
    addMenu(mouseActionMenu);
    // Only the submenus are watched. This menu has no level above it that it could cover.
    for (QMenu *submenu : {mouseActionMenu, commonMenu, mapMenu, sceneMenu})
        submenu->installEventFilter(this);

    // One instance of each dialog serves every edit. They hold no action yet; runEditor supplies
    // the action, and the project where one is needed, before each run.
    switchSceneDlg = new ActSwitchTosceneDlg(this);
    scriptDlg = new ActExecuteScriptDlg(this);
    popImageDlg = new ActPopImageDlg(this);
    popupWndDlg = new ActPopupWndDlg(this);
    soundDlg = new LxActPlaySound(this);
}

ActMenu::~ActMenu() = default;

bool ActMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The position is checked at each showing, since the same submenu can open to the left one
    // time and to the right the next, depending on where the menu was popped up. The event is only
    // observed and still goes on to the base class.
    if (event->type() == QEvent::Show) {
        if (auto *submenu = qobject_cast<QMenu *>(watched))
            keepClearOfTheLevelsAbove(submenu);
    }
    return QMenu::eventFilter(watched, event);
}

QMenu *ActMenu::openerOf(const QMenu *submenu) const
{
    // The cast is needed because this method is const, while callers get the opener as an ordinary
    // menu pointer.
    if (submenu == mouseActionMenu)
        return const_cast<ActMenu *>(this);
    if (submenu == commonMenu || submenu == mapMenu || submenu == sceneMenu)
        return mouseActionMenu;
    // This menu itself ends up here, which is what ends the walk upwards in
    // keepClearOfTheLevelsAbove.
    return nullptr;
}

void ActMenu::keepClearOfTheLevelsAbove(QMenu *submenu) const
{
    // A hidden opener has no current place on the screen to measure against, so the submenu then
    // stays where it is.
    QMenu *opener = openerOf(submenu);
    if (!opener || !opener->isVisible())
        return;
    QRect place = submenu->geometry();
    bool coversALevel = false;
    // The walk starts one level above the opener, because a submenu normally overlaps its direct
    // opener by the width of the frames. For mouseActionMenu there is no such level, so it is
    // never moved.
    for (QMenu *above = openerOf(opener); above; above = openerOf(above))
        coversALevel = coversALevel || (above->isVisible() && above->geometry().intersects(place));
    if (!coversALevel)
        return;
    // To the other side of the opener, with the same overlap of the frames.
    const QRect from = opener->geometry();
    // QRect::right() is left + width - 1, hence the corrections by one. Example: the opener spans
    // 300 to 499 and the submenu 497 to 646, an overlap of 3 pixels. Its right edge goes to 300 -
    // 1 + 3 = 302, so it spans 153 to 302 and again overlaps the opener by 3 pixels. The other
    // branch is the mirror image and takes 153 to 302 back to 497 to 646.
    if (place.center().x() > from.center().x())
        place.moveRight(from.left() - 1 + (from.right() + 1 - place.left()));
    else
        place.moveLeft(from.right() + 1 - (place.right() + 1 - from.left()));
    // The move is made only if the whole width fits the available area of the submenu's screen;
    // otherwise the covering position is kept. The height on the screen does not change, so only
    // the horizontal edges are tested.
    const QScreen *screen = submenu->screen();
    if (screen && place.left() >= screen->availableGeometry().left()
        && place.right() <= screen->availableGeometry().right())
        submenu->move(place.topLeft());
}

void ActMenu::setDocument(LxDocument *doc)
{
    document = doc;
}

void ActMenu::setModel(LxActionModel *actions)
{
    model = actions;
}

void ActMenu::setAddEntriesVisible(bool visible)
{
    // Hiding the action that stands for the submenu removes its entry from this menu. Hiding the
    // submenu itself would merely close it.
    mouseActionMenu->menuAction()->setVisible(visible);
}

QString ActMenu::projectFolder() const
{
    // Without a document the folder is empty, and pathInProject then gives an empty path for a
    // relative one instead of looking in the current directory.
    return document ? document->projectFolder() : QString();
}

void ActMenu::editAction(LxAction *action, int kind)
{
    // For an existing action the kind passed in is ignored and replaced by the action's own, so
    // the dialog always matches the object.
    const bool isNew = !action;
    if (!isNew)
        kind = action->type;
    // Lets through the range from KindLinkPano to KindZoomOutMap except the two link kinds
    // newAction has no case for. Without this test a null action could reach the model. The range
    // depends on the order of the enumeration.
    if (kind < LxAction::KindLinkPano || kind > LxAction::KindZoomOutMap || kind == LxAction::KindLinkMap
        || kind == LxAction::KindLinkTour)
        return;
    // A new action has nowhere to go without a model.
    if (isNew && !model)
        return;
    // Kinds without a dialog: a new one goes straight to the model, which gets the pointer
    // released here, and for an existing one nothing happens.
    if (!hasEditor(kind)) {
        if (isNew)
            model->addAction(newAction(kind).release());
        return;
    }

    // A new action is edited as a scratch object owned by this function, so cancelling simply
    // drops it and the model never sees it. An existing action is changed in place; undoing a
    // cancelled edit is then up to the dialog, as ActPopImageDlg::done does.
    const std::unique_ptr<LxAction> fresh = isNew ? newAction(kind) : nullptr;
    LxAction *target = isNew ? fresh.get() : action;
    if (!runEditor(target, kind) || !isNew)
        return;
    // Accepting the dialog with no window chosen adds nothing, as the action would have no window
    // to work on. This holds for new actions only, since existing ones have returned above.
    if (kind >= LxAction::KindShowPopupWindow && kind <= LxAction::KindShowHidePopupWindow
        && popupWndDlg->chosenModel->stringList().isEmpty())
        return;
    // The item may have gone while the dialog ran.
    if (model)
        model->addAction(target->clone());
}

bool ActMenu::runEditor(LxAction *target, int kind)
{
    // Starting from Rejected means that an action whose class does not fit its kind opens no
    // dialog and is reported as not accepted.
    int result = QDialog::Rejected;
    switch (kind) {
    case LxAction::KindLinkPano:
        if (auto *action = dynamic_cast<LxActSwitchToPano *>(target)) {
            switchSceneDlg->setDocument(document);
            switchSceneDlg->setAction(action);
            result = switchSceneDlg->exec();
            // The dialog outlives the edit, while a new action is destroyed when editAction
            // returns. Taking the pointer back after exec, here and in the other cases, keeps the
            // dialog from holding on to a deleted action.
            switchSceneDlg->setAction(nullptr);
        }
        break;
    case LxAction::KindPlaySound:
        if (auto *action = dynamic_cast<LxActPlaySoundBehavior *>(target)) {
            soundDlg->setProjectFolder(projectFolder());
            soundDlg->setAction(action);
            result = soundDlg->exec();
            soundDlg->setAction(nullptr);
        }
        break;
    case LxAction::KindExecuteScript:
        if (auto *action = dynamic_cast<LxActExecuteScript *>(target)) {
            scriptDlg->setAction(action);
            result = scriptDlg->exec();
            scriptDlg->setAction(nullptr);
        }
        break;
    case LxAction::KindPopImage:
        if (auto *action = dynamic_cast<LxActPopupImage *>(target)) {
            // The folder has to be set before the action, because setAction already reads the
            // picture and resolves its path against this folder.
            popImageDlg->setProjectFolder(projectFolder());
            popImageDlg->setAction(action);
            result = popImageDlg->exec();
            popImageDlg->setAction(nullptr);
            // Runs after setAction(nullptr), which returns before it touches the dialog's
            // imagePath, so the path chosen is still there to be read.
            if (result == QDialog::Accepted)
                showImageInWindow(*action);
        }
        break;
    // hasEditor lets only the three pop-up window kinds get this far.
    default:
        if (auto *action = dynamic_cast<LxActPopupWnd *>(target)) {
            action->setDocument(document);
            popupWndDlg->setAction(action);
            popupWndDlg->setDocument(document);
            result = popupWndDlg->exec();
            popupWndDlg->setAction(nullptr);
        }
        break;
    }
    return result == QDialog::Accepted;
}

void ActMenu::showImageInWindow(const LxActPopupImage &action)
{
    // The document is checked again here because it is a QPointer and may have become null while
    // the dialog was open.
    if (!document)
        return;
    const QRectF rect(0, 0, action.width, action.height);
    LxPopWndModel &windows = document->popWndModel;
    // The first window with the action's name is reused and ends the search; a new one is made
    // only if no row matches. An action of 640 by 480 gives either window the rectangle (0, 0,
    // 640, 480).
    for (int row = 0; row < windows.rowCount(); ++row) {
        PopWindow *window = windows.popWindowAt(row);
        if (window && window->name == action.windowName) {
            // The author's colour, anchor, opacity and close button stay;
            // the picture's size is a step of the window's, on the stage or
            // off it.
            LxScene::reshape(*window, [window, rect] { window->setRect(rect); }, document->scene);
            window->bgImagePath = popImageDlg->imagePath;
            window->update();
            return;
        }
    }
    // Name, picture and size are set before the window is handed to the model, so it is complete
    // when it first appears there.
    auto *window = new PopWindow;
    window->name = action.windowName;
    window->bgImagePath = popImageDlg->imagePath;
    window->setRect(rect);
    windows.addPopWindow(window);
}

void ActMenu::CopyWidget()
{
    // Does nothing without a document or while the document has no scene.
    if (document && document->scene)
        document->scene->copySelectedItem();
}

// The null action in these slots is what asks editAction for a new one. They take no arguments, so
// each can be connected directly to its entry's triggered signal.
void ActMenu::switchScene() { editAction(nullptr, LxAction::KindLinkPano); }
void ActMenu::Mapviewer() { editAction(nullptr, LxAction::KindMapViewer); }
void ActMenu::GoogleMapViewer() { editAction(nullptr, LxAction::KindGoogleMapViewer); }
void ActMenu::ShowPopWnd() { editAction(nullptr, LxAction::KindShowPopupWindow); }
void ActMenu::HidePopWnd() { editAction(nullptr, LxAction::KindHidePopupWindow); }
void ActMenu::ShowHidePopWnd() { editAction(nullptr, LxAction::KindShowHidePopupWindow); }
void ActMenu::ExecuteScript() { editAction(nullptr, LxAction::KindExecuteScript); }
// The map slots and the scene slots below differ only in the kind; newAction turns that into the
// target of the behaviour.
void ActMenu::LeftMap() { editAction(nullptr, LxAction::KindLeftMap); }
void ActMenu::RightMap() { editAction(nullptr, LxAction::KindRightMap); }
void ActMenu::UpMap() { editAction(nullptr, LxAction::KindUpMap); }
void ActMenu::DownMap() { editAction(nullptr, LxAction::KindDownMap); }
void ActMenu::ZoomInMap() { editAction(nullptr, LxAction::KindZoomInMap); }
void ActMenu::ZoomOutMap() { editAction(nullptr, LxAction::KindZoomOutMap); }
void ActMenu::LeftScene() { editAction(nullptr, LxAction::KindLeftScene); }
void ActMenu::RightScene() { editAction(nullptr, LxAction::KindRightScene); }
void ActMenu::UpScene() { editAction(nullptr, LxAction::KindUpScene); }
void ActMenu::DownScene() { editAction(nullptr, LxAction::KindDownScene); }
void ActMenu::ZoomInScene() { editAction(nullptr, LxAction::KindZoomInScene); }
void ActMenu::ZoomOutScene() { editAction(nullptr, LxAction::KindZoomOutScene); }
void ActMenu::NextScene() { editAction(nullptr, LxAction::KindNextScene); }
void ActMenu::PreScene() { editAction(nullptr, LxAction::KindPreviousScene); }
void ActMenu::StopScene() { editAction(nullptr, LxAction::KindStopScene); }
void ActMenu::ResetScene() { editAction(nullptr, LxAction::KindResetScene); }
void ActMenu::SceneMovie() { editAction(nullptr, LxAction::KindPlayPauseMovie); }
void ActMenu::PlaySound() { editAction(nullptr, LxAction::KindPlaySound); }
void ActMenu::MuteSound() { editAction(nullptr, LxAction::KindMuteSound); }
void ActMenu::FullScreen() { editAction(nullptr, LxAction::KindFullScreen); }
void ActMenu::HotSpotControl() { editAction(nullptr, LxAction::KindShowHideHotspot); }

StageActionMenu::Provider ActMenu::forStage()
{
    // The lambdas capture nothing and get everything through their parameters, so one provider can
    // serve any number of menus.
    StageActionMenu::Provider provider;
    // Made without a parent, so nothing else deletes the menu; whoever calls make has to call
    // destroy.
    provider.make = [] { return new ActMenu; };
    provider.popup = [](ActMenu *menu, LxDocument *document, LxActionModel *model, bool addEntries,
                        QPoint screenPos) {
        // Document, model and visibility are set before popup, so the menu is laid out with the
        // right entries. popup returns at once, and the slots use these values later, when an
        // entry is chosen.
        menu->setDocument(document);
        menu->setModel(model);
        menu->setAddEntriesVisible(addEntries);
        menu->popup(screenPos);
    };
    provider.destroy = [](ActMenu *menu) { delete menu; };
    return provider;
}
