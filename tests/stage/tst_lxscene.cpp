/*
 * Checks how the editor's stage scene arranges its parts and items as the document's edit state,
 * current panorama, map or pop-up window change. Most tests build a StageFixture, append items to
 * the document's or a record's lists, drive the document through enterEditStatus and the
 * setCurrent calls, then read parents, item flags, stacking order and the active undo stack from
 * the scene. Items appended to a list are placed by a later state or record change, so the order
 * of these calls matters. The last tests render items or the whole scene and compare pixels, to
 * tell what the tour shows from what the editor draws.
 */
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/imageitem.h"
#include "widgets/lxprogressbar.h"
#include "widgets/videoitem.h"

#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The virtual geometry spans all screens that form one desktop with the primary one, so on a
// machine with two monitors the stage is expected in the middle of both together, not of the
// first.
QSize desktopSize()
{
    return QGuiApplication::primaryScreen()->virtualGeometry().size();
}

// Centres the stage on the desktop: 800 x 600 on a 1920 x 1080 desktop gives the origin (560,
// 240). A stage larger than the desktop gives a negative origin, and the integer division then
// rounds toward zero.
QRect expectedArea(int width, int height)
{
    const QSize desktop = desktopSize();
    return QRect((desktop.width() - width) / 2, (desktop.height() - height) / 2, width, height);
}

// Leaves ItemIsFocusable out, while isFixed below demands that it is off as well. The two are
// therefore not opposites: an item that is movable but not selectable fails both, so a test has to
// ask for the one it means.
bool isEditable(const QGraphicsItem *item)
{
    return item->flags().testFlag(QGraphicsItem::ItemIsMovable)
        && item->flags().testFlag(QGraphicsItem::ItemIsSelectable);
}

bool isFixed(const QGraphicsItem *item)
{
    return !item->flags().testFlag(QGraphicsItem::ItemIsMovable)
        && !item->flags().testFlag(QGraphicsItem::ItemIsSelectable)
        && !item->flags().testFlag(QGraphicsItem::ItemIsFocusable);
}

// Only appends to the list: the item gets no parent and no scene here, and nothing is signalled. A
// test must afterwards enter a state or pick a record to have it placed, or set the parent by hand
// when the state has already been entered.
FakeWidgetItem *addItemTo(QVector<WidgetItem *> &list, int kind = WidgetType::Button)
{
    auto *item = new FakeWidgetItem(kind);
    list.append(item);
    return item;
}

// Calls paint directly, without a scene, so the item's local origin lands on pixel (0, 0) and its
// position, parent and selection by a view play no part; whatever it draws at negative coordinates
// is cut off. The image starts transparent, so the alpha of a pixel tells whether the item drew
// there.
QImage render(QGraphicsItem &item, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    return image;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase ahead of
// them, and calls a slot ending in _data to fill the table for the test of the same name. The
// class has no fields, so tests share nothing through it and each one builds the stage it needs.
class TestLxScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void constructionPlacesFurniture_data();
    void constructionPlacesFurniture();
    void stageChangeMovesFrameButNotLock();
    void frameColourAndPicture();
    void viewDragModeFollowsTool();

    void globalSkinAndPanoramaSwapEditableItems();
    void selectingPanoramasRebuildsContainer();
    void mapPickedWhilePanoramaIsEditedStaysOnItsViewer();
    void panoramaChangedWhileAnotherContainerIsEdited_data();
    void panoramaChangedWhileAnotherContainerIsEdited();
    void editedRecordsItemsCanBeSelected_data();
    void editedRecordsItemsCanBeSelected();
    void mapStateShowsMapViewerOverMapItem();
    void popupWindowStateAndClosing();
    void popupWindowHiddenCloseButton();
    void lockButtonSwitchesSkinAndPanorama();
    void selectionReachesDocument();
    void tourShowsWhatItsViewersSee_data();
    void tourShowsWhatItsViewersSee();
    void tourLeavesOutPlaceholders();
};

void TestLxScene::initTestCase()
{
    // Stands in initTestCase because that runs once before the first test, and so before any
    // document or scene is created here.
    TestSupport::isolateConfiguration();
}

// The last row is computed from the desktop at run time, so it is too large on whatever screen the
// test meets. On 1920 x 1080 it is 2121 x 1180 with the origin (-100, -50); the odd excess of 201
// pins the rounding of a negative half, -100 and not -101.
void TestLxScene::constructionPlacesFurniture_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("default stage") << 800 << 600;
    QTest::newRow("small stage") << 640 << 480;
    // The origin goes negative; scene and viewer follow it.
    QTest::newRow("larger than the desktop") << desktopSize().width() + 201 << desktopSize().height() + 100;
}

// Looks at the scene as its constructor leaves it, before any edit state is entered: the panorama
// viewer is visible but not interactive, and the map viewer and the close button are hidden. The
// state changes checked in the other tests start from here.
void TestLxScene::constructionPlacesFurniture()
{
    QFETCH(int, width);
    QFETCH(int, height);
    StageFixture stage(width, height);
    LxScene *scene = stage.scene;
    const QRect area = expectedArea(width, height);

    // The links run both ways: the document must point back at the scene and at its frame, not
    // only the scene at the document.
    QCOMPARE(stage.document->scene, scene);
    QCOMPARE(stage.document->stageFrame, scene->stageFrame);
    QCOMPARE(scene->sceneRect(), QRectF(area));
    QCOMPARE(scene->backgroundBrush().color(), QColor(58, 58, 58, 255));

    SceneViewerItem *frame = scene->stageFrame;
    QCOMPARE(frame->type(), 65538);
    QCOMPARE(frame->pos(), QPointF(area.topLeft()));
    QCOMPARE(frame->rect(), QRectF(0, 0, width, height));
    QVERIFY(isFixed(frame));
    // The frame starts in translucent display, where the alpha is 150 whatever colour is set;
    // frameColourAndPicture follows that rule further.
    QCOMPARE(frame->color, QColor(255, 255, 255, 150));

    QCOMPARE(scene->panoProxy->pos(), QPointF(area.topLeft()));
    QCOMPARE(scene->panoPlayer->size(), QSize(width, height));
    QCOMPARE(scene->panoPlayer->proxyWidget(), scene->panoProxy);
    QCOMPARE(scene->mapPlayer->proxyWidget(), scene->mapProxy);
    QVERIFY(!scene->panoPlayer->isInteractive());
    QVERIFY(scene->panoProxy->flags().testFlag(QGraphicsItem::ItemClipsChildrenToShape));
    QVERIFY(scene->panoProxy->isVisible());
    QVERIFY(!scene->mapProxy->isVisible());
    QVERIFY(!scene->closeProxy->isVisible());
    QCOMPARE(scene->lockProxy->geometry(), QRectF(QPointF(area.topLeft()), QSizeF(38, 42)));
    QVERIFY(scene->lockButton->isCheckable());
    QVERIFY(!scene->lockButton->icon().isNull());
    QCOMPARE(scene->lockButton->toolTip(),
             QStringLiteral("Local Status.Added Component belong to current scene"));

    // The bar must copy its place, size and colours from the publish settings. It is a child of
    // the frame, so PosX and PosY count from the frame's corner and not from the scene's origin.
    const PublishSettings &settings = stage.document->publishSettings;
    LxProgressBar *bar = scene->progressBar;
    QCOMPARE(bar->parentItem(), frame);
    QCOMPARE(bar->pos(), QPointF(settings.PosX, settings.PosY));
    QCOMPARE(bar->rect().size(), QSizeF(settings.Width, settings.Height));
    QCOMPARE(bar->barColor, settings.barColor);
    QCOMPARE(bar->backgroundColor, settings.bgColor);
    QCOMPARE(bar->textColor, settings.progressbarColor);
    QCOMPARE(bar->anchor, settings.Anchor);
    QCOMPARE(bar->showText, settings.ShowProgressText);
}

// Setting the two size fields alone moves nothing that is checked here; the test emits
// stageChanged itself, after both are set, so that the scene lays itself out once with a matching
// width and height.
void TestLxScene::stageChangeMovesFrameButNotLock()
{
    StageFixture stage;
    const QRectF lockBefore = stage.scene->lockProxy->geometry();
    stage.document->stageWidth = 600;
    stage.document->stageHeight = 400;
    emit stage.document->stageChanged();

    const QRect area = expectedArea(600, 400);
    QCOMPARE(stage.scene->sceneRect(), QRectF(area));
    QCOMPARE(stage.scene->panoProxy->pos(), QPointF(area.topLeft()));
    QCOMPARE(stage.scene->panoPlayer->size(), QSize(600, 400));
    QCOMPARE(stage.scene->stageFrame->rect(), QRectF(0, 0, 600, 400));
    // After a change of size the frame stands 2 pixels up and left of the stage area, while right
    // after construction it stands exactly on it. On a 1920 x 1080 desktop the 600 x 400 area
    // begins at (660, 340) and the frame at (658, 338).
    QCOMPARE(stage.scene->stageFrame->pos(), QPointF(area.topLeft() - QPoint(2, 2)));
    QCOMPARE(stage.scene->lockProxy->geometry(), lockBefore);
}

void TestLxScene::frameColourAndPicture()
{
    SceneViewerItem frame;
    QCOMPARE(frame.rect(), QRectF(0, 0, 800, 600));
    QVERIFY(frame.alphaDisplay);

    // The alpha passed in is dropped: the display mode decides it, 150 when translucent and 255
    // when opaque. So 255 becomes 150 here, and 40 becomes 255 further down. Switching the mode
    // must also rewrite the alpha of the colour already set.
    frame.setColor(QColor(10, 20, 30, 255));
    QCOMPARE(frame.color, QColor(10, 20, 30, 150));
    frame.setAlphaDisplay(false);
    QCOMPARE(frame.color, QColor(10, 20, 30, 255));
    frame.setColor(QColor(10, 20, 30, 40));
    QCOMPARE(frame.color.alpha(), 255);

    QTemporaryDir dir;
    const QString picturePath = dir.filePath(QStringLiteral("red.png"));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picturePath));
    frame.setRect(0, 0, 200, 100);
    // The second call, with an empty path, must leave the picture of the first one in place, so an
    // empty path is no way to clear the background.
    frame.setBackgroundImage(picturePath);
    frame.setBackgroundImage(QString());
    QVERIFY(!frame.backgroundPixmap.isNull());

    // The corner shows the picture only while the frame is opaque.
    QCOMPARE(render(frame, QSize(200, 100)).pixelColor(20, 10), QColor(Qt::red));
    frame.setAlphaDisplay(true);
    const QColor translucent = render(frame, QSize(200, 100)).pixelColor(20, 10);
    // Translucent, the frame paints its plain colour (10, 20, 30) with alpha 150. The green value
    // of 20 shows that the picture is not under it, since pure red would give 0.
    QCOMPARE(translucent.alpha(), 150);
    QCOMPARE(translucent.green(), 20);

    // The stage finds a project's picture in the project's folder, wherever
    // the process stands.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("resource/image")));
    QVERIFY(red.save(dir.filePath(QStringLiteral("resource/image/bg.png"))));
    // Only the path of the document matters, as the folder that relative names start from; the
    // test writes no tour.lx. The scene is declared after the document so that it is destroyed
    // first, while the document it was built on still exists.
    LxDocument document(dir.filePath(QStringLiteral("tour.lx")));
    document.backgroundImage = QStringLiteral("resource/image/bg.png");
    LxScene scene(&document);
    QVERIFY(!scene.stageFrame->backgroundPixmap.isNull());
}

// Both the view and the scene listen to setWidgetType: the view turns the rubber band on for the
// group selection tool and off again for a button, while the scene records the tool as a number.
// The test emits the document's signal itself in place of a toolbar.
void TestLxScene::viewDragModeFollowsTool()
{
    StageFixture stage;
    QCOMPARE(stage.view->transformationAnchor(), QGraphicsView::AnchorViewCenter);
    QVERIFY(stage.view->hasMouseTracking());
    emit stage.document->setWidgetType(WidgetType::GroupSelectTool);
    QCOMPARE(stage.view->dragMode(), QGraphicsView::RubberBandDrag);
    QCOMPARE(stage.scene->currentTool, int(WidgetType::GroupSelectTool));
    emit stage.document->setWidgetType(WidgetType::Button);
    QCOMPARE(stage.view->dragMode(), QGraphicsView::NoDrag);
    QCOMPARE(stage.scene->currentTool, int(WidgetType::Button));
}

// Follows one item of the panorama and one of the global skin through the states. The item being
// edited is movable and selectable and the other is fixed; the skin item also changes its parent,
// from the panorama viewer to the frame and back.
void TestLxScene::globalSkinAndPanoramaSwapEditableItems()
{
    StageFixture stage;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    FakeWidgetItem *local = addItemTo(hall->items);
    FakeWidgetItem *global = addItemTo(stage.document->stageItems);
    stage.document->setCurrentPano(hall);
    // Created after the panorama has been picked, so the count holds only the resets caused by the
    // states entered below, one for each.
    QSignalSpy reset(scene, &LxScene::resetWidgetType);

    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(reset.count(), 1);
    QVERIFY(scene->panoPlayer->isInteractive());
    QCOMPARE(local->parentItem(), scene->panoProxy);
    QCOMPARE(local->player, scene->panoPlayer);
    QVERIFY(isEditable(local));
    QCOMPARE(global->parentItem(), scene->panoProxy);
    QCOMPARE(global->player, scene->panoPlayer);
    QVERIFY(isFixed(global));
    // While the panorama is edited the frame and the map viewer both lie at 0. The global skin
    // raises them to 1 and 2, so that the frame covers the panorama and the map viewer still
    // stands above the frame.
    QCOMPARE(scene->stageFrame->zValue(), 0.0);
    QCOMPARE(scene->mapProxy->zValue(), 0.0);

    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    QCOMPARE(reset.count(), 2);
    QVERIFY(!scene->panoPlayer->isInteractive());
    QCOMPARE(global->parentItem(), scene->stageFrame);
    QVERIFY(isEditable(global));
    QCOMPARE(local->parentItem(), scene->panoProxy);
    QVERIFY(isFixed(local));
    QCOMPARE(scene->progressBar->parentItem(), scene->stageFrame);
    QVERIFY(isEditable(scene->progressBar));
    QVERIFY(isFixed(scene->stageFrame));
    // The frame covers the panorama viewer.
    QCOMPARE(scene->stageFrame->zValue(), 1.0);
    QCOMPARE(scene->mapProxy->zValue(), 2.0);
    QVERIFY(scene->stageFrame->zValue() > scene->panoProxy->zValue());

    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(global->parentItem(), scene->panoProxy);
    QVERIFY(isFixed(global));
    QVERIFY(isEditable(local));

    // Another panorama picked while the skin is edited: the skin and the
    // loading bar stay on the frame, the panorama's items under it, fixed.
    LxPanoInfo *room = stage.addPano(QStringLiteral("Room"));
    FakeWidgetItem *inRoom = addItemTo(room->items);
    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    stage.document->setCurrentPano(room);
    QCOMPARE(scene->lastInfo, room);
    // The item of the panorama left behind is taken out of the scene but not deleted; it still
    // belongs to its record's list and can be put back when that panorama is picked again.
    QVERIFY(!local->scene());
    QCOMPARE(inRoom->parentItem(), scene->panoProxy);
    QCOMPARE(inRoom->player, scene->panoPlayer);
    QVERIFY(isFixed(inRoom));
    QCOMPARE(global->parentItem(), scene->stageFrame);
    QVERIFY(isEditable(global));
    QCOMPARE(scene->progressBar->parentItem(), scene->stageFrame);
    QCOMPARE(scene->progressBar->scene(), scene);
}

// Picking another panorama must take the old one's items off the viewer, parent included, and put
// the new one's on, while the global items stay there. The scene compares against lastInfo, the
// panorama it shows.
void TestLxScene::selectingPanoramasRebuildsContainer()
{
    StageFixture stage;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    LxPanoInfo *room = stage.addPano(QStringLiteral("Room"));
    FakeWidgetItem *inHall = addItemTo(hall->items);
    FakeWidgetItem *inRoom = addItemTo(room->items);
    FakeWidgetItem *global = addItemTo(stage.document->stageItems);
    stage.document->setCurrentPano(hall);
    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(scene->lastInfo, hall);

    stage.document->setCurrentPano(room);
    QVERIFY(!inHall->scene());
    QVERIFY(!inHall->parentItem());
    QCOMPARE(inRoom->parentItem(), scene->panoProxy);
    QCOMPARE(global->parentItem(), scene->panoProxy);
    QCOMPARE(scene->lastInfo, room);

    // Picking the same panorama again leaves its items where they are.
    inRoom->setParentItem(scene->stageFrame);
    // The parent set by hand just above serves as a marker: a rebuild would move the item back
    // under the panorama viewer, so finding it still on the frame proves that the second pick did
    // nothing to it.
    stage.document->setCurrentPano(room);
    QCOMPARE(inRoom->parentItem(), scene->stageFrame);
}

void TestLxScene::mapPickedWhilePanoramaIsEditedStaysOnItsViewer()
{
    StageFixture stage;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    LxPanoInfo *plan = stage.addMap(QStringLiteral("Plan"));
    FakeWidgetItem *inHall = addItemTo(hall->items);
    FakeWidgetItem *onPlan = addItemTo(plan->items);
    stage.document->setCurrentPano(hall);
    stage.document->enterEditStatus(LxDocument::PanoramaItems);

    // The map viewer shows it, with its items, fixed; the panorama's items
    // are the edited ones.
    stage.document->setCurrentMap(plan);
    QCOMPARE(inHall->parentItem(), stage.scene->panoProxy);
    QCOMPARE(onPlan->parentItem(), stage.scene->mapProxy);
    QVERIFY(!(onPlan->flags() & QGraphicsItem::ItemIsSelectable));
    // Picking a map must not overwrite lastInfo here, as it names the panorama on the viewer, and
    // the panorama is still the one being edited.
    QCOMPARE(stage.scene->lastInfo, hall);

    stage.document->enterEditStatus(LxDocument::MapItems);
    // Picks the plan that is already current, now as the edited map. Its items must stay on the
    // map viewer, and those of the panorama on theirs.
    stage.document->setCurrentMap(plan);
    QCOMPARE(onPlan->parentItem(), stage.scene->mapProxy);
    QCOMPARE(onPlan->player, stage.scene->mapPlayer);
    QCOMPARE(inHall->parentItem(), stage.scene->panoProxy);
}

// Crosses the two containers that can be edited over a panorama with the two ways the panorama can
// change beneath them. The state is stored as a plain int, the type enterEditStatus is given in
// the test.
void TestLxScene::panoramaChangedWhileAnotherContainerIsEdited_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("removed"); // the shown panorama removed, as its list removes it
    QTest::newRow("a map, another made current") << int(LxDocument::MapItems) << false;
    QTest::newRow("a map, the shown one removed") << int(LxDocument::MapItems) << true;
    QTest::newRow("a window, another made current") << int(LxDocument::PopupWindowItems) << false;
    QTest::newRow("a window, the shown one removed") << int(LxDocument::PopupWindowItems) << true;
}

// The panorama viewer under a map or a window being edited carries the
// items of the panorama it shows, fixed, whichever panorama is made current
// meanwhile; the steps made go on into the edited container's history.
void TestLxScene::panoramaChangedWhileAnotherContainerIsEdited()
{
    QFETCH(int, state);
    QFETCH(bool, removed);
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    LxPanoInfo *room = stage.addPano(QStringLiteral("Room"));
    LxPanoInfo *plan = stage.addMap(QStringLiteral("Plan"));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    document->popWndModel.addPopWindow(window);
    FakeWidgetItem *inHall = addItemTo(hall->items);
    FakeWidgetItem *inRoom = addItemTo(room->items);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(inHall->parentItem(), scene->panoProxy);
    if (state == LxDocument::MapItems) {
        document->setCurrentMap(plan);
        document->enterEditStatus(state);
        // Each record and window has an undo stack of its own, and entering its state makes that
        // stack the active one in the group. The pointer is kept below to show that the panorama
        // change does not swap it.
        QCOMPARE(stage.undoGroup.activeStack(), &plan->undoStack);
    } else {
        document->setCurrentPopWnd(window);
        document->enterEditStatus(state);
        QCOMPARE(stage.undoGroup.activeStack(), &window->undoStack);
    }
    QUndoStack *edited = stage.undoGroup.activeStack();

    // Hall was added first and so is row 0 of the model. It goes while the viewer still shows it
    // and before Room is picked, so the scene must cope with its shown panorama disappearing.
    // Neither hall nor inHall is used from here on.
    if (removed)
        document->panoModel.removePanos({document->panoModel.index(0, 0)});
    document->setCurrentPano(room);
    const QList<QGraphicsItem *> onViewer = scene->panoProxy->childItems();
    // Compares the whole list of children, not just the parent of inRoom, so an item of Hall left
    // on the viewer or one added twice fails as well.
    QCOMPARE(onViewer, QList<QGraphicsItem *>{inRoom});
    QVERIFY(!(inRoom->flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(stage.undoGroup.activeStack(), edited);

    // Back on the panoramas, the current one's items are edited.
    document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(inRoom->parentItem(), scene->panoProxy);
    QVERIFY(inRoom->flags() & QGraphicsItem::ItemIsSelectable);
    QCOMPARE(stage.undoGroup.activeStack(), &room->undoStack);
}

// The digits are the numeric values of the document's edit states, passed on as they are.
// Renumbering those states would change what the rows do without any compile error.
void TestLxScene::editedRecordsItemsCanBeSelected_data()
{
    // Each step: a state entered (a number), or a record made current or
    // played in the tour ("map", "hall", "room", "tour room").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("edited");
    QTest::newRow("a plan shown on its viewer, then entered")
        << QStringList{QStringLiteral("map"), QStringLiteral("3")} << QStringLiteral("map");
    QTest::newRow("a plan entered again after the tour")
        << QStringList{QStringLiteral("map"), QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("3"),
                       QStringLiteral("map")}
        << QStringLiteral("map");
    QTest::newRow("a panorama played in the tour, then made current")
        << QStringList{QStringLiteral("6"), QStringLiteral("tour room"), QStringLiteral("2"), QStringLiteral("room")}
        << QStringLiteral("room");
    QTest::newRow("a panorama under the skin, then its items edited")
        << QStringList{QStringLiteral("1"), QStringLiteral("room"), QStringLiteral("2")} << QStringLiteral("room");
}

// The items of the panorama or plan being edited can be selected, however
// a viewer showed them fixed before (the plan's while a panorama was
// edited, a panorama's in the tour or under the skin).
void TestLxScene::editedRecordsItemsCanBeSelected()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, edited);
    StageFixture stage;
    LxDocument *document = stage.document;
    QMap<QString, LxPanoInfo *> records;
    records.insert(QStringLiteral("hall"), stage.addPano(QStringLiteral("Hall")));
    records.insert(QStringLiteral("room"), stage.addPano(QStringLiteral("Room")));
    records.insert(QStringLiteral("map"), stage.addMap(QStringLiteral("Plan")));
    // Gives each record two items of different kinds, a button by default and a hotspot, so that a
    // kind handled on its own while items are fixed or freed is covered too.
    for (LxPanoInfo *record : std::as_const(records)) {
        addItemTo(record->items);
        addItemTo(record->items, WidgetType::Hotspot);
    }
    document->setCurrentPano(records.value(QStringLiteral("hall")));
    document->enterEditStatus(LxDocument::PanoramaItems);

    for (const QString &step : std::as_const(steps)) {
        bool isState = false;
        // toInt reports through isState whether the step is a number. For "tour room" the prefix
        // has five characters, so mid(5) leaves "room" as the key. A misspelt name would find no
        // record and hand on a null pointer, so new steps must use the three keys inserted above.
        const int state = step.toInt(&isState);
        if (isState)
            document->enterEditStatus(state);
        else if (step.startsWith(QLatin1String("tour ")))
            emit document->tourPanoChanged(records.value(step.mid(5)));
        else if (step == u"map")
            document->setCurrentMap(records.value(step));
        else
            document->setCurrentPano(records.value(step));
    }
    // Qt ignores setSelected on an item that lacks the selectable flag, so isSelected afterwards
    // tells whether the item was really freed. The selection is cleared each time so that the
    // items are tried one by one.
    for (WidgetItem *item : std::as_const(records.value(edited)->items)) {
        QCOMPARE(item->scene(), stage.scene);
        stage.scene->clearSelection();
        item->setSelected(true);
        QVERIFY(item->isSelected());
    }
}

void TestLxScene::mapStateShowsMapViewerOverMapItem()
{
    StageFixture stage;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    stage.addMap(QStringLiteral("Plan"));
    stage.document->setCurrentPano(hall);
    stage.document->enterEditStatus(LxDocument::PanoramaItems);

    // Without a map item the map is shown over the whole stage, so that its
    // items are edited where they can be seen.
    stage.document->enterEditStatus(LxDocument::MapItems);
    QVERIFY(scene->mapProxy->isVisible());
    QCOMPARE(scene->mapProxy->pos(), scene->panoProxy->pos());
    QCOMPARE(scene->mapPlayer->size(), scene->panoPlayer->size());

    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    // The global skin has already been entered when these items are appended, so the test sets
    // their parent by hand, as the list alone would not put them on the frame.
    FakeWidgetItem *mapItem = addItemTo(stage.document->stageItems, WidgetType::Map);
    // The fractions pin how the viewer takes its size from the map item: 320.7 x 240.2 must become
    // 320 x 240, cut off and not rounded, which would give 321. The viewer also sits 2 pixels
    // inside the item's corner.
    mapItem->setRect(0, 0, 320.7, 240.2);
    mapItem->setParentItem(scene->stageFrame);
    mapItem->setPos(40, 30);
    FakeWidgetItem *global = addItemTo(stage.document->stageItems);
    global->setParentItem(scene->stageFrame);

    QSignalSpy reset(scene, &LxScene::resetWidgetType);
    stage.document->enterEditStatus(LxDocument::MapItems);
    QCOMPARE(reset.count(), 1);
    QVERIFY(!scene->panoPlayer->isInteractive());
    QVERIFY(scene->mapProxy->isVisible());
    QCOMPARE(scene->mapPlayer->size(), QSize(320, 240));
    QCOMPARE(scene->mapProxy->pos(), mapItem->scenePos() + QPointF(2, 2));
    // The map item belongs to the skin like any other global item, so it is fixed while the map
    // over it is edited.
    QVERIFY(isFixed(global));
    QVERIFY(isFixed(mapItem));

    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    QVERIFY(!scene->mapProxy->isVisible());
}

// Follows the close button, of which the scene has a single one: it is handed from window to
// window, and the window shown holds a pointer to it. Showing a window also clears the stage of
// the skin, the loading bar and the lock, and closing it has to restore what the next state needs.
void TestLxScene::popupWindowStateAndClosing()
{
    StageFixture stage;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    FakeWidgetItem *global = addItemTo(stage.document->stageItems);
    stage.document->setCurrentPano(hall);
    stage.document->enterEditStatus(LxDocument::GlobalSkin);

    auto *first = new PopWindow;
    FakeWidgetItem *child = addItemTo(first->items);
    auto *second = new PopWindow;
    second->name = QStringLiteral("Second");
    stage.document->popWndModel.addPopWindow(first);
    stage.document->popWndModel.addPopWindow(second);

    QSignalSpy reset(scene, &LxScene::resetWidgetType);
    stage.document->setCurrentPopWnd(first);
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(reset.count(), 1);
    QCOMPARE(scene->shownPopup, first);
    QCOMPARE(first->parentItem(), scene->stageFrame);
    QVERIFY(isEditable(first));
    QCOMPARE(child->parentItem(), first);
    QVERIFY(isEditable(child));
    QCOMPARE(scene->closeProxy->parentItem(), first);
    QCOMPARE(first->closeButton, scene->closeProxy);
    // The button's right edge meets that of the window: in a window 300 wide, a button 30 wide
    // would stand at x = 270.
    QCOMPARE(scene->closeProxy->pos().x(), first->rect().width() - scene->closeProxy->size().width());
    QVERIFY(scene->closeProxy->isVisible());
    QVERIFY(!scene->lockProxy->isVisible());
    QVERIFY(!global->scene());
    QVERIFY(!scene->progressBar->scene());
    QCOMPARE(stage.undoGroup.activeStack(), &first->undoStack);
    QVERIFY(!scene->panoPlayer->isInteractive());

    // Another window takes the first one's place.
    stage.document->setCurrentPopWnd(second);
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(scene->shownPopup, second);
    QVERIFY(!first->scene());
    QVERIFY(!child->scene());
    // The first window must let go of the shared button, otherwise it would keep pointing at one
    // that now belongs to the second.
    QVERIFY(!first->closeButton);
    QCOMPARE(scene->closeProxy->parentItem(), second);

    scene->closePopWnd();
    QVERIFY(!scene->shownPopup);
    QVERIFY(!second->scene());
    QVERIFY(!scene->closeProxy->parentItem());
    QVERIFY(!scene->closeProxy->isVisible());
    QVERIFY(scene->lockProxy->isVisible());
    // The windows were opened from the global skin, yet closing leads to the panorama's items and
    // not back to the state before. This is why the skin item is then found on the panorama
    // viewer.
    QCOMPARE(stage.document->editState, int(LxDocument::PanoramaItems));
    QCOMPARE(global->parentItem(), scene->panoProxy);
    // The loading bar comes back with the global skin only.
    QVERIFY(!scene->progressBar->scene());
    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    QCOMPARE(scene->progressBar->parentItem(), scene->stageFrame);
    QCOMPARE(global->parentItem(), scene->stageFrame);
}

void TestLxScene::popupWindowHiddenCloseButton()
{
    StageFixture stage;
    auto *window = new PopWindow;
    window->hideClosedButton = true;
    stage.document->popWndModel.addPopWindow(window);
    QSignalSpy reset(stage.scene, &LxScene::resetWidgetType);

    // Without a current window the state only resets the tool.
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(reset.count(), 1);
    QVERIFY(!stage.scene->shownPopup);

    stage.document->setCurrentPopWnd(window);
    stage.document->enterEditStatus(LxDocument::PopupWindowItems);
    // The hidden button is still attached to the window; hideClosedButton affects its visibility
    // alone.
    QCOMPARE(stage.scene->closeProxy->parentItem(), window);
    QVERIFY(!stage.scene->closeProxy->isVisible());
}

// One click enters the global skin and the next returns to the panorama's items, the tooltip
// changing with each. The lock must keep its height of 99 in both, above the frame at 1 and the
// map viewer at 2, or it could be covered and not clicked again.
void TestLxScene::lockButtonSwitchesSkinAndPanorama()
{
    StageFixture stage;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    stage.document->setCurrentPano(hall);
    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    QSignalSpy stageShow(stage.document, &LxDocument::stageShow);

    stage.scene->lockButton->click();
    QCOMPARE(stage.document->editState, int(LxDocument::GlobalSkin));
    QCOMPARE(stageShow.count(), 1);
    QCOMPARE(stage.scene->lockProxy->zValue(), 99.0);
    QCOMPARE(stage.scene->lockButton->toolTip(),
             QStringLiteral("Global Status.Added Component belong to all scene"));
    // Entering the global skin from a panorama leaves that panorama's undo stack active.
    QCOMPARE(stage.undoGroup.activeStack(), &hall->undoStack);

    stage.scene->lockButton->click();
    QCOMPARE(stage.document->editState, int(LxDocument::PanoramaItems));
    QCOMPARE(stage.scene->lockButton->toolTip(),
             QStringLiteral("Local Status.Added Component belong to current scene"));
    QCOMPARE(stage.scene->lockProxy->zValue(), 99.0);
}

void TestLxScene::selectionReachesDocument()
{
    StageFixture stage;
    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    FakeWidgetItem *global = addItemTo(stage.document->stageItems);
    global->setParentItem(stage.scene->stageFrame);
    // Both spies are created after the state has been entered, so that its own signals are not
    // counted. Selecting the item must report it through itemSelected, and the single stageShow is
    // the total over selecting and clearing.
    QSignalSpy selected(stage.document, &LxDocument::itemSelected);
    QSignalSpy stageShow(stage.document, &LxDocument::stageShow);

    global->setSelected(true);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.first().first().value<QList<QGraphicsItem *>>(), QList<QGraphicsItem *>{global});
    stage.scene->clearSelection();
    QCOMPARE(stageShow.count(), 1);
}

void TestLxScene::tourShowsWhatItsViewersSee_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("after the global skin") << int(LxDocument::GlobalSkin);
    QTest::newRow("after a panorama") << int(LxDocument::PanoramaItems);
    QTest::newRow("after a pop-up window") << int(LxDocument::PopupWindowItems);
}

// Whichever state the author comes from, the tour on the timeline shows the
// panorama as its viewer draws it, with the skin standing over it as in the
// published tour, while it plays and after it stopped.
void TestLxScene::tourShowsWhatItsViewersSee()
{
    QFETCH(int, before);
    StageFixture stage;
    LxScene *scene = stage.scene;
    LxDocument *doc = stage.document;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    // A box that says how to edit the web map, away from the middle of the
    // stage, where the frame writes its caption.
    auto *webMap = new GMapItem;
    webMap->setRect(0, 0, 160, 120);
    webMap->setPos(10, 10);
    doc->stageItems.append(webMap);
    auto *window = new PopWindow;
    FakeWidgetItem *inWindow = addItemTo(window->items);
    doc->popWndModel.addPopWindow(window);
    doc->setCurrentPano(hall);
    // The window is also left selected, as an author would leave it, so the tour has to take away
    // a window that is both shown and selected.
    if (before == LxDocument::PopupWindowItems) {
        doc->setCurrentPopWnd(window);
        doc->enterEditStatus(LxDocument::PopupWindowItems);
        doc->selectItems({window});
    } else {
        doc->enterEditStatus(before);
    }

    // A failing check returns from this lambda only: the test is marked as failed, but the
    // function that called it runs on.
    const auto checkShown = [&](const char *when) {
        // Over the viewer, the middle of the stage shows the panorama alone.
        const QRectF viewer = scene->panoProxy->sceneBoundingRect();
        QImage shown(viewer.size().toSize(), QImage::Format_RGB32);
        shown.fill(Qt::magenta);
        {
            // The inner block ends the painter before the image is read below. The viewer's
            // rectangle is drawn at its own size, so a pixel of the scene matches the same pixel
            // of the viewer's grab, and any magenta left over counts as a difference.
            QPainter painter(&shown);
            scene->render(&painter, QRectF(QPointF(0, 0), viewer.size()), viewer);
        }
        const QImage drawn = scene->panoPlayer->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The middle half in each direction: for a viewer of 800 x 600 it covers x from 200 to 599
        // and y from 150 to 449. The web map's box, which ends near (170, 130), stays outside.
        // QRect's bottom and right are the last pixels inside, hence the <= in the loops.
        const QRect middle(shown.width() / 4, shown.height() / 4, shown.width() / 2, shown.height() / 2);
        int differing = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y) {
            for (int x = middle.left(); x <= middle.right(); ++x)
                differing += shown.pixel(x, y) != drawn.pixel(x, y);
        }
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels cover the panorama").arg(when).arg(differing)));
        QVERIFY2(!window->scene() && !inWindow->scene(), when);
        // Nothing of the editor stands over the tour, the lock in the
        // stage's corner included.
        QVERIFY2(!scene->lockProxy->isVisible(), when);
        QCOMPARE(webMap->parentItem(), scene->panoProxy);
        QVERIFY(isFixed(webMap));
        QVERIFY(webMap->drawnAsInTour());
    };
    doc->enterEditStatus(LxDocument::TourTimeline);
    emit doc->play();
    checkShown("playing");
    emit doc->stop();
    checkShown("stopped");

    // The box is drawn as the tour shows it, without the hint on how to edit
    // the map below its caption, and with it again once the skin is edited.
    const auto hintInk = [&] {
        const QImage box = render(*webMap, webMap->boundingRect().size().toSize());
        const int below = int(webMap->margin / 2 + webMap->rect().height() / 2)
            + QFontMetrics(QFont(QStringLiteral("Arial"), 20)).descent() + 2;
        int dark = 0;
        for (int y = below; y < box.height() - 4; ++y) {
            for (int x = 4; x < box.width() - 4; ++x)
                dark += qAlpha(box.pixel(x, y)) > 128 && qGray(box.pixel(x, y)) < 80;
        }
        return dark;
    };
    QCOMPARE(hintInk(), 0);
    doc->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(!webMap->drawnAsInTour());
    // The same count must find something once the skin is edited; without this the zero above
    // could merely mean that it looked in the wrong place.
    QVERIFY(hintInk() > 0);
    QVERIFY(scene->lockProxy->isVisible());
}

// Where an item has nothing of its own to show yet, the editor marks its
// place with the kind's name or a file's icon; the tour leaves them out and
// shows what its viewers see.
void TestLxScene::tourLeavesOutPlaceholders()
{
    // Declared before the stage so that the folder and its picture outlive the items that were
    // given the path.
    QTemporaryDir folder;
    const QString red = TestSupport::writePicture(folder.filePath(QStringLiteral("red.png")), QSize(8, 8), Qt::red);
    QVERIFY(!red.isEmpty());
    StageFixture stage;
    LxDocument *doc = stage.document;
    doc->setCurrentPano(stage.addPano(QStringLiteral("Hall")));

    const QColor fill(40, 90, 160);
    // Kinds that can have content of their own come both with and without it, so that the tour is
    // seen to drop only the placeholder. Those with a background get a known fill, which is then
    // the one colour expected in the tour.
    auto *bareImage = new ImageItem;
    auto *picturedImage = new ImageItem;
    picturedImage->setFilePath(red);
    auto *movie = new FlashItem;
    auto *bareVideo = new VideoItem;
    auto *barlessVideo = new VideoItem;
    barlessVideo->style = VideoItem::NoBarStyle;
    auto *posterVideo = new VideoItem;
    posterVideo->setInitEndFilePath(red);
    auto *map = new MapItem;
    map->setRect(0, 0, 200, 150);
    map->bgColor = fill;
    auto *webMap = new GMapItem;
    webMap->setRect(0, 0, 200, 150);
    webMap->backgroundColor = fill;
    auto *emptyBox = new ComboxItem;
    emptyBox->setRect(0, 0, 140, 20);
    emptyBox->bgColor = fill;
    auto *listingBox = new ComboxItem;
    listingBox->setRect(0, 0, 140, 20);
    listingBox->entries = QStringList{QStringLiteral("Hall")};

    // An invalid colour, QColor(), marks a row whose content must look the same in the tour as in
    // the editor. Qt::transparent is a valid colour and means that nothing at all may be drawn
    // there.
    const struct
    {
        const char *what;
        WidgetItem *item;
        // The part of the content to look at, inside the item's borders.
        QRect area;
        // What the tour shows all over it; none: what the editor shows.
        QColor inTour;
    } rows[] = {
        {"image without a picture", bareImage, QRect(0, 0, 160, 120), Qt::transparent},
        {"image", picturedImage, QRect(0, 0, 160, 120), QColor()},
        {"Flash movie", movie, QRect(0, 0, 80, 80), Qt::transparent},
        {"video without a poster, above its bar", bareVideo, QRect(0, 0, 80, 60), Qt::transparent},
        {"video without a poster or bar", barlessVideo, QRect(0, 0, 80, 80), Qt::transparent},
        {"video's poster", posterVideo, QRect(0, 0, 80, 60), QColor()},
        {"video's bar", bareVideo, QRect(0, 60, 80, 20), QColor()},
        {"map viewer", map, QRect(1, 1, 198, 148), fill},
        {"web map", webMap, QRect(1, 1, 198, 148), fill},
        {"combo box without entries", emptyBox, QRect(2, 2, 116, 16), fill},
        {"combo box", listingBox, QRect(0, 0, 140, 20), QColor()},
    };
    for (const auto &row : rows) {
        // The video without a poster stands in two rows, one for the area above its bar and one
        // for the bar, and must enter the list only once.
        if (!doc->stageItems.contains(row.item))
            doc->stageItems.append(row.item);
    }

    // Clear of the dotted frame the editor draws round the item.
    const auto content = [](WidgetItem &item, QRect area) {
        const QImage whole = render(item, item.boundingRect().size().toSize());
        // Areas are given from the item's content corner, and the painted content begins half the
        // margin further in. Taking one pixel off each side turns QRect(0, 0, 160, 120) into (1,
        // 1) with 158 x 118, which is then shifted by half the margin.
        return whole.copy(area.adjusted(1, 1, -1, -1).translated(int(item.margin / 2), int(item.margin / 2)));
    };
    // The items are in the list by now, so entering the state places them in the scene. The
    // editor's pictures must be taken before the tour begins; they are stored in the order of the
    // rows and found again by index.
    doc->enterEditStatus(LxDocument::GlobalSkin);
    QVector<QImage> edited;
    for (const auto &row : rows) {
        QCOMPARE(row.item->scene(), static_cast<QGraphicsScene *>(stage.scene));
        edited << content(*row.item, row.area);
    }
    doc->enterEditStatus(LxDocument::TourTimeline);
    emit doc->play();
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const auto &row = rows[i];
        QVERIFY2(row.item->drawnAsInTour(), row.what);
        const QImage shown = content(*row.item, row.area);
        if (!row.inTour.isValid()) {
            // What the item has of its own shows in the tour as edited.
            QVERIFY2(shown == edited.at(i), row.what);
            // Two empty images would be equal too, so at least one pixel must have been drawn for
            // the comparison to mean anything.
            bool inked = false;
            for (int y = 0; y < shown.height() && !inked; ++y) {
                for (int x = 0; x < shown.width() && !inked; ++x)
                    inked = qAlpha(shown.pixel(x, y)) > 0;
            }
            QVERIFY2(inked, row.what);
            continue;
        }
        // Two counts against the tour's colour: the editor's picture must differ from it
        // somewhere, which proves that the area does hold a placeholder, and the tour's picture
        // must not differ at all.
        int marked = 0;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                marked += edited.at(i).pixelColor(x, y) != row.inTour;
                differing += shown.pixelColor(x, y) != row.inTour;
            }
        }
        // The editor marks the place, the tour does not.
        QVERIFY2(marked > 0, row.what);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1: %2 pixels of a placeholder over the tour")
                                                .arg(QLatin1String(row.what))
                                                .arg(differing)));
    }
    emit doc->stop();
}

// With Qt Widgets in use this creates a QApplication, which the embedded widgets and the screen
// query in desktopSize both need. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(TestLxScene)
#include "tst_lxscene.moc"
