/*
 * Checks who owns items, windows and records when parts of a project are removed or the whole of
 * it is closed. Items of a counting type are put into the document's lists, the stage is brought
 * into some state, and the count of living items then shows whether any was lost or kept too long.
 * Other tests look at the pointers that stage, viewers and document hold to a record, which have
 * to be cleared when it goes. The last two follow a deleted window through the histories, where
 * undo steps share the items with the lists.
 */
#include "countedwidgetitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "items/widgettype.h"
#include "stage/ccreatecmd.h"
#include "stage/cdeletecmd.h"
#include "stage/cmovecmd.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/lxprogressbar.h"

#include <QGraphicsProxyWidget>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The list's owner takes the item over, so the returned pointer is for looking at it and must not
// be deleted by the caller.
CountedWidgetItem *addCounted(QVector<WidgetItem *> &list)
{
    auto *item = new CountedWidgetItem;
    list.append(item);
    return item;
}

} // namespace

// Closing a project deletes its document and its stage; every item must go
// exactly once, whichever of the two goes first and whatever was edited.
class TestStageTeardown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void closingDeletesEveryItemOnce_data();
    void closingDeletesEveryItemOnce();
    void detachedStageKeepsNoRecord();
    void removedItemsLiveUntilTheProjectCloses();
    void removingShownRecordLeavesNothingPointingAtIt_data();
    void removingShownRecordLeavesNothingPointingAtIt();
    void removingCurrentTourAndShownWindow();
    void windowDeletedOnStageIsAStepOfItsHistory();
    void windowBroughtBackKeepsNoStepOfARemovedPanorama();

private:
    // A member, so that the folder and the picture in it last for all tests of the class. Records
    // given this path have a real file to load.
    QTemporaryDir folder;
    QString panoPath;
};

void TestStageTeardown::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(folder.isValid());
    panoPath = folder.filePath(QStringLiteral("hall.png"));
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // If initTestCase fails, Qt Test skips the tests, so none of them runs with a picture that
    // isn't there.
    QVERIFY(image.save(panoPath));
}

void TestStageTeardown::closingDeletesEveryItemOnce_data()
{
    QTest::addColumn<int>("editState");
    QTest::addColumn<bool>("documentFirst");
    const QList<QPair<const char *, int>> states = {
        {"panorama", LxDocument::PanoramaItems},
        {"global skin", LxDocument::GlobalSkin},
        {"map", LxDocument::MapItems},
        {"pop-up window", LxDocument::PopupWindowItems},
    };
    // Each state is closed in both orders, which makes eight rows. The two orders take different
    // ways through the destructors, and an item deleted by both sides or by neither would show in
    // just one of them.
    for (const auto &state : states) {
        QTest::addRow("%s, document first", state.first) << state.second << true;
        QTest::addRow("%s, scene first", state.first) << state.second << false;
    }
}

void TestStageTeardown::closingDeletesEveryItemOnce()
{
    QFETCH(int, editState);
    QFETCH(bool, documentFirst);
    // The counter is shared by all tests in the program, so it is set back in case an earlier row
    // failed and left items behind.
    CountedWidgetItem::alive = 0;
    {
        auto stage = std::make_unique<StageFixture>();
        LxDocument *document = stage->document;
        LxPanoInfo *hall = stage->addPano(QStringLiteral("Hall"));
        hall->path = panoPath;
        LxPanoInfo *map = stage->addMap(QStringLiteral("Plan"));
        map->path = panoPath;
        // Five items, one for each place that can own them: the panorama, the map, the skin, the
        // web map and the pop-up window.
        addCounted(hall->items);
        addCounted(map->items);
        addCounted(document->stageItems);
        addCounted(document->webMapInfo.items);
        auto *window = new PopWindow;
        addCounted(window->items);
        document->popWndModel.addPopWindow(window);

        document->setCurrentPano(hall);
        document->setCurrentMap(map);
        QCOMPARE(stage->scene->panoPlayer->panoInfo(), hall);
        QCOMPARE(stage->scene->mapPlayer->panoInfo(), map);
        // Passing through the skin first means that items have already changed places on the stage
        // before the state under test is entered.
        document->enterEditStatus(LxDocument::GlobalSkin);
        if (editState == LxDocument::PopupWindowItems)
            document->setCurrentPopWnd(window);
        document->enterEditStatus(editState);
        QCOMPARE(document->editState, editState);
        // Changing states must neither delete nor copy an item. Checking this before closing tells
        // a mistake made there from one made in teardown.
        QCOMPARE(CountedWidgetItem::alive, 5);

        stage->close(documentFirst);
    }
    QCOMPARE(CountedWidgetItem::alive, 0);
}

void TestStageTeardown::detachedStageKeepsNoRecord()
{
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    hall->path = panoPath;
    WidgetItem *local = addCounted(hall->items);
    WidgetItem *global = addCounted(document->stageItems);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    QCOMPARE(local->scene(), scene);

    scene->detachDocument();
    QVERIFY(!scene->document);
    QVERIFY(!document->scene);
    QVERIFY(!document->stageFrame);
    QVERIFY(!scene->lastInfo);
    QVERIFY(!scene->panoPlayer->panoInfo());
    QVERIFY(!scene->panoPlayer->renderer()->panoInfo());
    // The record's items are the record's again; the skin stays on the stage.
    QVERIFY(!local->scene());
    QVERIFY(!local->player);
    // The skin item leaves the document's list but remains in the scene, so from now on the stage
    // is the one to delete it. Left in both, it would be deleted twice.
    QVERIFY(document->stageItems.isEmpty());
    QCOMPARE(global->scene(), scene);
    // The document's signals reach the stage no more.
    document->setCurrentPano(nullptr);
    document->enterEditStatus(LxDocument::GlobalSkin);
    QCOMPARE(global->scene(), scene);
    // Detaching again, with no document left, has to do nothing. The fixture then closes with both
    // sides already apart.
    scene->detachDocument();
}

void TestStageTeardown::removedItemsLiveUntilTheProjectCloses()
{
    CountedWidgetItem::alive = 0;
    {
        StageFixture stage;
        LxDocument *document = stage.document;
        LxScene *scene = stage.scene;
        LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
        document->setCurrentPano(hall);
        document->enterEditStatus(LxDocument::PanoramaItems);
        QUndoStack &stack = hall->undoStack;
        // The command makes its own item after this one, which stays on the stack and is counted
        // as well. Each count below therefore includes one for the prototype.
        CountedWidgetItem prototype;
        QCOMPARE(CountedWidgetItem::alive, 1);

        // An undone creation thrown away by the next command: its item is
        // off the stage and out of the list, but kept.
        document->pushCommand(new CCreateCmd(scene->panoProxy, &prototype, &hall->items, {}, true));
        QCOMPARE(CountedWidgetItem::alive, 2);
        // Pushing after an undo makes the stack delete the undone command. The item that command
        // made must outlast it, which is why the next count is three: the prototype, the kept item
        // and the new one.
        stack.undo();
        QVERIFY(hall->items.isEmpty());
        document->pushCommand(new CCreateCmd(scene->panoProxy, &prototype, &hall->items, {}, true));
        QCOMPARE(CountedWidgetItem::alive, 3);

        // A deleted item outlives its history.
        scene->clearSelection();
        hall->items.first()->setSelected(true);
        document->pushCommand(new CDeleteCmd(scene, scene->panoProxy, &hall->items));
        QVERIFY(hall->items.isEmpty());
        // Clearing deletes the command that held the removed item. The count stays at three,
        // because the item is kept until the project closes.
        stack.clear();
        QCOMPARE(CountedWidgetItem::alive, 3);

        // An undone deletion gives the item back to its list.
        document->pushCommand(new CCreateCmd(scene->panoProxy, &prototype, &hall->items, {}, true));
        document->pushCommand(new CDeleteCmd(scene, scene->panoProxy, &hall->items));
        stack.undo();
        QCOMPARE(hall->items.size(), 1);
        // The item is back in its list and belongs to it again, so deleting the undone command
        // must not touch it. Four are left: the prototype, two removed items and this one.
        stack.clear();
        QCOMPARE(CountedWidgetItem::alive, 4);

        // The stage's own loading bar, deleted and forgotten, stays the stage's.
        document->enterEditStatus(LxDocument::GlobalSkin);
        scene->clearSelection();
        scene->progressBar->setSelected(true);
        // The bar goes through the same command as the author's items, though it belongs to the
        // stage. If the command or the document took it over, closing the project would delete it
        // a second time.
        document->pushCommand(new CDeleteCmd(scene, scene->stageFrame, &document->stageItems));
        QVERIFY(!scene->progressBar->scene());
        stack.clear();
    }
    QCOMPARE(CountedWidgetItem::alive, 0);
}

void TestStageTeardown::removingShownRecordLeavesNothingPointingAtIt_data()
{
    QTest::addColumn<bool>("map");
    QTest::newRow("panorama") << false;
    QTest::newRow("map") << true;
}

void TestStageTeardown::removingShownRecordLeavesNothingPointingAtIt()
{
    QFETCH(bool, map);
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    // Both record kinds take the same path through the test, with `map` choosing the model, the
    // viewer and the state.
    const auto add = [&](const QString &name) {
        LxPanoInfo *record = map ? stage.addMap(name) : stage.addPano(name);
        record->path = panoPath;
        addCounted(record->items);
        return record;
    };
    const auto makeCurrent = [&](LxPanoInfo *record) {
        if (map)
            document->setCurrentMap(record);
        else
            document->setCurrentPano(record);
    };
    LxPlayer *viewer = map ? scene->mapPlayer : scene->panoPlayer;
    LxPanoInfo *old = add(QStringLiteral("Old"));
    document->enterEditStatus(map ? LxDocument::MapItems : LxDocument::PanoramaItems);
    makeCurrent(old);
    QVERIFY(viewer->panoInfo());
    QVERIFY(scene->lastInfo);

    // The list dock removes the row and then makes another record current.
    if (map)
        document->mapModel.removeMaps({document->mapModel.index(0, 0)});
    else
        document->panoModel.removePanos({document->panoModel.index(0, 0)});
    // The record was removed while it was current, and nobody cleared the pointers beforehand. The
    // removal itself must do so in the document, the scene, the viewer and its renderer; one left
    // over would point at a deleted record.
    QVERIFY(!document->currentPano);
    QVERIFY(!document->currentMap);
    QVERIFY(!scene->lastInfo);
    QVERIFY(!viewer->panoInfo());
    QVERIFY(!viewer->renderer()->panoInfo());

    // A new record, quite possibly where the old one stood in memory, is
    // shown with its items.
    LxPanoInfo *fresh = add(QStringLiteral("New"));
    makeCurrent(fresh);
    QCOMPARE(viewer->panoInfo(), fresh);
    // Had the scene kept the old address, a new record at the same place would compare equal to it
    // and be taken for the one already shown, and its items would never get a parent.
    QCOMPARE(scene->lastInfo, fresh);
    QCOMPARE(fresh->items.first()->parentItem(), map ? scene->mapProxy : scene->panoProxy);
}

void TestStageTeardown::removingCurrentTourAndShownWindow()
{
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    stage.addPano(QStringLiteral("Garden"));
    document->addTour();
    LxTour *tour = document->currentTour;
    // The new tour becomes the current one and takes in both panoramas, which is why there is
    // something to forget below.
    QVERIFY(tour);
    QCOMPARE(tour->panoramas().size(), 2);
    // The tour forgets a removed panorama, whoever removes it.
    document->panoModel.removePanos({document->panoModel.index(1, 0)});
    // Row 1 was the garden, so the hall is what remains.
    QCOMPARE(tour->panoramas(), QList<LxPanoInfo *>{hall});
    document->tourModel.removeTours({document->tourModel.index(0, 0)});
    QVERIFY(!document->currentTour);

    auto *first = new PopWindow;
    first->name = QStringLiteral("First");
    auto *second = new PopWindow;
    second->name = QStringLiteral("Second");
    CountedWidgetItem *child = addCounted(second->items);
    document->popWndModel.addPopWindow(first);
    document->popWndModel.addPopWindow(second);
    document->enterEditStatus(LxDocument::GlobalSkin);
    document->setCurrentPopWnd(first);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(scene->shownPopup, first);

    // The window list removes the edited window; then the other is edited.
    document->popWndModel.removePopWindows({document->popWndModel.index(0, 0)});
    QCOMPARE(document->popWndModel.rowCount(), 1);
    QVERIFY(!document->currentPopWnd);
    QVERIFY(!scene->shownPopup);
    // The close button was on the window just removed. A graphics item deletes its children with
    // it, so the button has to be taken off first to be there for the next window.
    QCOMPARE(scene->closeProxy->scene(), scene);

    document->setCurrentPopWnd(second);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(scene->shownPopup, second);
    // The second window comes up with its own item, and the close button has moved over to it.
    QCOMPARE(child->parentItem(), second);
    QCOMPARE(scene->closeProxy->parentItem(), second);
}

// A window made and moved on the skin, then deleted on the stage: the
// deletion is the third step of the panorama's history, and the three undo
// and redo in turn; the project then closes with the window out.
void TestStageTeardown::windowDeletedOnStageIsAStepOfItsHistory()
{
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::GlobalSkin);
    // A window made and moved on the skin: both steps go onto the panorama's
    // history.
    emit document->setWidgetType(WidgetType::PopupWindow);
    scene->createItem(scene->stageFrame->mapToScene(200, 200));
    QCOMPARE(document->popWndModel.rowCount(), 1);
    // The list stores plain widget items, but the records of this model are windows, so the cast
    // holds.
    auto *window = static_cast<PopWindow *>(document->popWndModel.records.first());
    scene->clearSelection();
    window->setSelected(true);
    window->moveBy(10, 10);
    // One offset for the one selected item. The window has already been moved by the same amount,
    // as after a drag with the mouse.
    document->pushCommand(new CMoveCmd(scene, {QPointF(10, 10)}));
    QCOMPARE(hall->undoStack.count(), 2);

    document->setCurrentPopWnd(window);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    scene->clearSelection();
    window->setSelected(true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    // The key release alone sets off the deletion, and it is sent straight to the scene with no
    // view in between.
    QCoreApplication::sendEvent(scene, &release);
    QCOMPARE(document->popWndModel.rowCount(), 0);
    QCOMPARE(document->editState, int(LxDocument::PanoramaItems));
    // The window's own history was active while it was edited. After the deletion the panorama's
    // must be, or the undo below would not find the three steps.
    QCOMPARE(stage.undoGroup.activeStack(), &hall->undoStack);
    QCOMPARE(hall->undoStack.count(), 3);

    // The window is out of the list and still readable, because the history keeps it.
    const QPointF moved = window->pos();
    stage.undoGroup.undo();
    // The same object has to come back, not a copy: the earlier steps, move and creation, still
    // refer to it by its address.
    QCOMPARE(document->popWndModel.records, QVector<WidgetItem *>{window});
    stage.undoGroup.undo();
    QCOMPARE(window->pos(), moved - QPointF(10, 10));
    stage.undoGroup.undo();
    // Deletion, move and creation have been undone in that order, so now the window is out because
    // it hasn't been made yet.
    QCOMPARE(document->popWndModel.rowCount(), 0);
    for (int step = 0; step < 3; ++step)
        stage.undoGroup.redo();
    // Three redos make it, move it and delete it again. The test ends there, so the fixture closes
    // while the window belongs to the history alone.
    QCOMPARE(document->popWndModel.rowCount(), 0);
    QCOMPARE(window->pos(), moved);
}

// While a window is edited the panorama's items under it stay selectable,
// so the window's own history may hold steps on them. The window deleted on
// the stage, that panorama removed and the deletion undone: the window comes
// back with no step left that would reach the removed panorama's items.
void TestStageTeardown::windowBroughtBackKeepsNoStepOfARemovedPanorama()
{
    StageFixture stage;
    LxDocument *document = stage.document;
    LxScene *scene = stage.scene;
    LxPanoInfo *hall = stage.addPano(QStringLiteral("Hall"));
    LxPanoInfo *garden = stage.addPano(QStringLiteral("Garden"));
    CountedWidgetItem *spot = addCounted(garden->items);
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    document->popWndModel.addPopWindow(window);
    // The window has to be current before its state is entered. The lambda also makes sure that
    // its history is the active one, since the commands pushed afterwards go wherever the active
    // stack is.
    const auto editWindow = [&] {
        document->setCurrentPopWnd(window);
        document->enterEditStatus(LxDocument::PopupWindowItems);
        QCOMPARE(stage.undoGroup.activeStack(), &window->undoStack);
    };

    document->setCurrentPano(garden);
    editWindow();
    spot->moveBy(5, 5);
    // The item is named outright instead of being taken from the selection. The step goes onto the
    // window's history, though the item belongs to the garden.
    document->pushCommand(new CMoveCmd(scene, {spot}, {QPointF(5, 5)}, {}));
    QCOMPARE(window->undoStack.count(), 1);

    // The hall is made current before the deletion, so that the deletion lands on the hall's
    // history. On the garden's it would disappear with the garden and could not be undone.
    document->setCurrentPano(hall);
    editWindow();
    scene->clearSelection();
    window->setSelected(true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &release);
    QCOMPARE(document->popWndModel.rowCount(), 0);
    QCOMPARE(hall->undoStack.count(), 1);

    const int alive = CountedWidgetItem::alive;
    document->panoModel.removePanos({document->panoModel.index(1, 0)});
    // The garden takes its item with it at once. The step in the window's history that moved this
    // item now refers to something deleted.
    QCOMPARE(CountedWidgetItem::alive, alive - 1);
    stage.undoGroup.undo();
    QCOMPARE(document->popWndModel.records, QVector<WidgetItem *>{window});
    editWindow();
    // The window's one step was the move of that item, so its history must come back with nothing
    // to undo.
    QVERIFY(!window->undoStack.canUndo());
    // With the history empty both calls do nothing. Had the step survived, they would move an item
    // that no longer exists.
    stage.undoGroup.undo();
    stage.undoGroup.redo();
}

QTEST_MAIN(TestStageTeardown)
#include "tst_stageteardown.moc"
