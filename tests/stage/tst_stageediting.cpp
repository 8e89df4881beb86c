/*
 * Drives the stage as a user would, picking a tool, clicking, copying, moving and deleting, and
 * checks that an edit lands in the right list, under the right parent and in the undo history. A
 * tool is chosen by emitting the document's setWidgetType(), after which the scene's createItem()
 * makes the item; copySelectedItem() works from the scene's selection. Moves and deletions are
 * pushed as commands through the document and recorded on the undo group's active stack. The
 * records of a state must therefore be current before an edit, which enter() sees to, because
 * without an active stack edits are refused. The fixture is built anew for each run, but the
 * static name counters live on from test to test.
 */
#include "actions/lxactmutesoundbehavior.h"
#include "countedwidgetitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "properties/propertydockwidget.h"
#include "stage/ccreatecmd.h"
#include "stage/cdeletecmd.h"
#include "stage/cmovecmd.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/imageitem.h"
#include "widgets/lxprogressbar.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QGraphicsProxyWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// Where each item of a list stands, in list order.
using Layout = QVector<QPair<WidgetItem *, QPointF>>;

// Pairs the item's pointer with its position, so comparing two layouts checks identity, order and
// place at once. Positions are relative to the parent item, so a change of parent does not show
// here and has to be checked separately. QPointF compares with a small tolerance for rounding.
Layout layoutOf(const QVector<WidgetItem *> &items)
{
    Layout layout;
    for (WidgetItem *item : items)
        layout.append({item, item->pos()});
    return layout;
}

} // namespace

// Qt Test finds the private slots by itself and runs them in the order of their declaration. A
// slot ending in _data fills the table for the slot of the same name, which then runs once for
// each row, with init() and cleanup() around that row.
class TestStageEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolClickCreatesInContainer_data();
    void toolClickCreatesInContainer();
    void stripAndMapViewerTools_data();
    void stripAndMapViewerTools();
    void cancelledStripPushesNothing();
    void panoramaWithoutThumbnailIsNamedOnce();
    void copyLandsAtCornerSelectedAndNumbered();
    void skinToolsMakeItems_data();
    void skinToolsMakeItems();
    void mediaToolsMakeItems_data();
    void mediaToolsMakeItems();
    void newWindowNeverTakesATakenName();
    void copyOfLoadingBar();
    void copyOfEditedWindowJoinsWindowList();
    void copyRefused_data();
    void copyRefused();
    void deleteRestoresListOrderAndPlaces_data();
    void deleteRestoresListOrderAndPlaces();
    void moveUndoesAndRedoesExactly();
    void historyRoundTrip();
    void nothingWithoutActiveStack();
    void refusedCreationLeavesNoItem();
    void polygonHotspotIsOnlySelectable();
    void mapShownWhileItsItemsAreEdited_data();
    void mapShownWhileItsItemsAreEdited();

private:
    // Enters the state with the records of the state current, so that the
    // active stack is theirs.
    void enter(int state);
    // Null while no history is active, so a test that can get there has to check the pointer
    // before it counts commands.
    QUndoStack *activeStack() const { return m_stage->undoGroup.activeStack(); }
    // Puts a fake item straight into the skin's list, past the undo history, so that a test starts
    // with an empty stack.
    FakeWidgetItem *addGlobal(QPointF pos, int kind = WidgetType::Button);

    // Owned by the test: made in init() and deleted in cleanup(). The pointers below are set again
    // by each init() and are of use only while this fixture lives.
    StageFixture *m_stage = nullptr;
    LxPanoInfo *m_hall = nullptr;
    LxPanoInfo *m_plan = nullptr;
    PopWindow *m_window = nullptr;
};

void TestStageEditing::initTestCase()
{
    // Runs once, before the first init(), so that the configuration is already isolated when the
    // first fixture is made.
    TestSupport::isolateConfiguration();
}

void TestStageEditing::init()
{
    m_stage = new StageFixture;
    // Hall is the one panorama of the tour at the start, which the tests of the thumbnail strip
    // rely on when they count scenes.
    m_hall = m_stage->addPano(QStringLiteral("Hall"));
    m_plan = m_stage->addMap(QStringLiteral("Plan"));
    m_window = new PopWindow;
    m_window->name = QStringLiteral("Info");
    m_window->setPos(100, 80);
    // This window is the first row of the window list, so a test that makes one more window
    // expects two rows, not one.
    m_stage->document->popWndModel.addPopWindow(m_window);
    // The skin has no history of its own to record on without a current panorama, so the tests
    // that edit the skin need Hall to be current.
    m_stage->document->setCurrentPano(m_hall);
}

void TestStageEditing::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
}

void TestStageEditing::enter(int state)
{
    LxDocument *document = m_stage->document;
    // The map viewer shows over the map item while the map is edited.
    if (state == LxDocument::MapItems)
        addGlobal(QPointF(30, 30), WidgetType::Map);
    // The map viewer has to be in the skin's list by now, since entering the state is what shows
    // the map over it.
    document->enterEditStatus(state);
    if (state == LxDocument::MapItems)
        document->setCurrentMap(m_plan);
    // The window can only be made current after the state is entered, and the state is then
    // entered again so that it takes up that window and its undo stack.
    if (state == LxDocument::PopupWindowItems) {
        document->setCurrentPopWnd(m_window);
        document->enterEditStatus(state);
    }
}

FakeWidgetItem *TestStageEditing::addGlobal(QPointF pos, int kind)
{
    auto *item = new FakeWidgetItem(kind);
    // Parent before position: setPos() counts from the parent's origin, so the place given is one
    // on the skin.
    item->setParentItem(m_stage->scene->stageFrame);
    item->setPos(pos);
    m_stage->document->stageItems.append(item);
    return item;
}

void TestStageEditing::toolClickCreatesInContainer_data()
{
    // States and tools are given as plain numbers in this table, and the row names tell which is
    // meant: state 1 is the skin, 2 a panorama, 3 a map, 5 a pop-up window and 6 the tour
    // timeline.
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("made");
    // Where the new window's centre lands for a click at (250, 200): there,
    // or where the window lies in what holds it from its corner on.
    QTest::addColumn<QPointF>("centre");

    const QPointF click(250, 200);
    QTest::newRow("pop-up window on the skin") << 1 << 15 << true << click;
    QTest::newRow("pop-up window on a panorama") << 2 << 15 << true << click;
    // The map viewer is smaller than the window, the edited window as large.
    QTest::newRow("pop-up window on a map") << 3 << 15 << true << QPointF(240, 160);
    QTest::newRow("pop-up window in a pop-up window") << 5 << 15 << true << QPointF(240, 160);
    QTest::newRow("the loading bar has no tool") << 1 << 17 << false << click;
    QTest::newRow("pointer") << 2 << 0 << false << click;
    QTest::newRow("group select") << 1 << 1 << false << click;
    QTest::newRow("tour timeline has no container") << 6 << 15 << false << click;
}

void TestStageEditing::toolClickCreatesInContainer()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(bool, made);
    QFETCH(QPointF, centre);
    LxScene *scene = m_stage->scene;
    enter(state);
    emit m_stage->document->setWidgetType(tool);
    // Shows that the signal has reached the scene; createItem() would otherwise act on the tool
    // used before.
    QCOMPARE(scene->currentTool, tool);

    // May be null where the state and tool have no list, hence the checks of the pointer below.
    QVector<WidgetItem *> *list = m_stage->document->getWidgetItemArrayByEditStatus(tool);
    QGraphicsItem *container = scene->containerForEditState();
    // A copy by value, because the list itself changes with the click and could not serve as its
    // own reference.
    const QVector<WidgetItem *> before = list ? *list : QVector<WidgetItem *>();
    // No history is active while the tour is edited.
    QUndoStack *stack = activeStack();
    QVERIFY(stack || state == LxDocument::TourTimeline);
    // Read before the click, because making a window uses up the number and raises the counter.
    const int counter = PopWindow::nameCounter;

    // The click is meant in the container's coordinates while createItem() takes scene
    // coordinates. Without a container the same numbers are used as a scene position, which is
    // enough to show that nothing is made.
    const QPointF click = container ? container->mapToScene(250, 200) : QPointF(250, 200);
    scene->createItem(click);

    if (!made) {
        QCOMPARE(stack ? stack->count() : 0, 0);
        QCOMPARE(list ? *list : QVector<WidgetItem *>(), before);
        return;
    }
    QCOMPARE(list->size(), before.size() + 1);
    WidgetItem *item = list->last();
    QCOMPARE(item->type(), WidgetType::typeId(tool));
    QCOMPARE(item->parentItem(), container);
    QCOMPARE(item->center, centre);
    // Half of 480 by 320 is taken off the centre: for a click at (250, 200) the corner is (10,
    // 40), and for a window moved to its holder's corner it is (0, 0).
    QCOMPARE(item->pos(), centre - QPointF(240, 160));
    QCOMPARE(item->name, QStringLiteral("PopupWindow") + QString::number(counter));
    QVERIFY(!item->player);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{item});
    QCOMPARE(stack->count(), 1);

    stack->undo();
    QCOMPARE(*list, before);
    // Undo takes the item out of the scene but does not delete it; the pointer is still used after
    // the redo.
    QVERIFY(!item->scene());
    stack->redo();
    // Redo has to bring back the same object, not an equal one, because later commands in the
    // history may point to it.
    QCOMPARE(list->last(), item);
    QCOMPARE(item->parentItem(), container);
    QCOMPARE(item->pos(), centre - QPointF(240, 160));
}

void TestStageEditing::mediaToolsMakeItems_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("anchored");

    // Two tools with three places each give six rows. Only the item on a panorama is expected to
    // be anchored to the image; on the skin and in a window it keeps its place on the stage.
    for (int tool : {int(WidgetType::Flash), int(WidgetType::Video)}) {
        // A QByteArray, since + cannot join two plain character pointers into a row name.
        const QByteArray kind = tool == WidgetType::Flash ? "Flash" : "video";
        QTest::newRow(kind + " on the skin") << 1 << tool << false;
        QTest::newRow(kind + " on a panorama") << 2 << tool << true;
        QTest::newRow(kind + " in a pop-up window") << 5 << tool << false;
    }
}

void TestStageEditing::mediaToolsMakeItems()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(bool, anchored);
    // The counters are static and keep what earlier tests and rows left in them. Set to 1, they
    // make the names below predictable: the item is number 1 and its copy number 2.
    FlashItem::nameCounter = 1;
    VideoItem::nameCounter = 1;
    PropertyDockWidget dock;
    // The dock gets the document before the click, so that it is there to follow when the new item
    // is selected.
    dock.setDocument(m_stage->document);
    enter(state);
    LxScene *scene = m_stage->scene;
    emit m_stage->document->setWidgetType(tool);
    QVector<WidgetItem *> *list = m_stage->document->getWidgetItemArrayByEditStatus(tool);
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(list && container);
    const QVector<WidgetItem *> before = *list;

    scene->createItem(container->mapToScene(250, 200));
    QCOMPARE(list->size(), before.size() + 1);
    WidgetItem *item = list->last();
    QCOMPARE(item->type(), WidgetType::typeId(tool));
    QCOMPARE(item->name, QString(tool == WidgetType::Flash ? "Flash1" : "Video1"));
    QCOMPARE(item->rect().size(), QSizeF(80, 80));
    // The item is centred on the click: (250, 200) less half of 80 by 80 is (210, 160).
    QCOMPARE(item->pos(), QPointF(210, 160));
    QCOMPARE(item->anchoredToImage, anchored);
    QCOMPARE(item->parentItem(), container);
    // The new item is selected alone, and its panel shows it.
    QCOMPARE(dock.shownPanel(), dock.panel(item->type()));

    // A copy keeps the kind's fields, not the actions.
    item->actionModel.addAction(new LxActMuteSoundBehavior);
    // The cast tells the kinds apart. The table holds just these two tools, so what is not a
    // FlashItem can be cast to VideoItem without a check.
    if (auto *flash = dynamic_cast<FlashItem *>(item)) {
        flash->filePath = QStringLiteral("resource/video/intro.swf");
        flash->anchor = 8;
    } else {
        auto *video = static_cast<VideoItem *>(item);
        video->filePath = QStringLiteral("resource/video/clip.flv");
        video->style = 1;
        video->anchor = 8;
    }
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    // Copies the item just made, which is still the only one selected after createItem().
    scene->copySelectedItem();
    QCOMPARE(list->size(), before.size() + 2);
    WidgetItem *copy = list->last();
    QCOMPARE(copy->name, QString(tool == WidgetType::Flash ? "Flash2" : "Video2"));
    QCOMPARE(copy->anchoredToImage, anchored);
    QCOMPARE(copy->actionModel.rowCount(), 0);
    if (auto *flash = dynamic_cast<FlashItem *>(copy)) {
        QCOMPARE(flash->filePath, QStringLiteral("resource/video/intro.swf"));
        QCOMPARE(flash->anchor, 8);
    } else {
        auto *video = static_cast<VideoItem *>(copy);
        QCOMPARE(video->filePath, QStringLiteral("resource/video/clip.flv"));
        QCOMPARE(video->style, 1);
        QCOMPARE(video->anchor, 8);
    }

    // Deleting both and undoing restores the list and the places.
    const Layout made = layoutOf(*list);
    // CDeleteCmd is told the scene, the container and the list, but not which items to delete: it
    // takes the selection. The selection is therefore set by hand to exactly the two items before
    // the command is built.
    scene->clearSelection();
    item->setSelected(true);
    copy->setSelected(true);
    QVERIFY(m_stage->document->pushCommand(new CDeleteCmd(scene, container, list)));
    QCOMPARE(*list, before);
    activeStack()->undo();
    QCOMPARE(layoutOf(*list), made);
    QCOMPARE(copy->parentItem(), container);
}

void TestStageEditing::stripAndMapViewerTools_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");

    // Both tools are tried where the container is flat, on the skin and in a window. The two kinds
    // share the first checks of the test and part ways after them.
    QTest::newRow("thumbnail strip on the skin") << 1 << int(WidgetType::Thumbnail);
    QTest::newRow("thumbnail strip in a pop-up window") << 5 << int(WidgetType::Thumbnail);
    QTest::newRow("map viewer on the skin") << 1 << int(WidgetType::Map);
    QTest::newRow("map viewer in a pop-up window") << 5 << int(WidgetType::Map);
}

void TestStageEditing::stripAndMapViewerTools()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    // Stands in for the real dialogs during the test, so that a message is recorded and can be
    // counted instead of waiting for a click.
    FakeUiServices dialogs;
    QTemporaryDir folder;
    LxDocument *document = m_stage->document;
    // The resource folder for thumbnails is found from the place of the project file, so this path
    // keeps the files written by the test inside the temporary folder.
    document->filePath = folder.filePath(QStringLiteral("tour.lx"));
    const QStringList names{QStringLiteral("Hall"), QStringLiteral("Garden"), QStringLiteral("Tower")};
    m_hall->path = TestSupport::writePicture(folder.filePath(QStringLiteral("pano/hall.jpg")), QSize(64, 32), Qt::red);
    // Starts at 1 because the first name belongs to Hall, which init() has already added.
    for (int i = 1; i < names.size(); ++i) {
        m_stage->addPano(names.at(i))->path = TestSupport::writePicture(
            folder.filePath(QStringLiteral("pano/%1.png").arg(i)), QSize(64, 32), Qt::blue);
    }
    QList<int> progress;
    // Called with the percentage reached; returning true lets the work go on, and returning false
    // cancels it.
    m_stage->scene->thumbnailProgress = [&progress](int percent) {
        progress << percent;
        return true;
    };
    QSignalSpy mapCounts(document, &LxDocument::MapItemCountChanged);
    ThumbnailItem::nameCounter = 4;
    MapItem::nameCounter = 1;

    enter(state);
    emit document->setWidgetType(tool);
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(tool);
    QGraphicsItem *container = m_stage->scene->containerForEditState();
    const int before = int(list->size());
    m_stage->scene->createItem(container->mapToScene(250, 200));

    QCOMPARE(list->size(), before + 1);
    WidgetItem *item = list->last();
    QCOMPARE(item->type(), WidgetType::typeId(tool));
    QCOMPARE(item->parentItem(), container);
    // Both kinds fit around the click, so the centre stays where it was clicked: the strip of 240
    // by 60 starts at (130, 170), the map viewer of 320 by 240 at (90, 80).
    QCOMPARE(item->center, QPointF(250, 200));
    QCOMPARE(activeStack()->count(), 1);
    if (tool == WidgetType::Thumbnail) {
        auto *strip = static_cast<ThumbnailItem *>(item);
        QCOMPARE(strip->name, QStringLiteral("Thumbnail4"));
        QCOMPARE(strip->rect().size(), QSizeF(240, 60));
        QCOMPARE(strip->sceneNames, names);
        QCOMPARE(strip->thumbnails.size(), 3);
        // The thumbnail takes the picture's file name, ending included, behind a prefix:
        // pano/hall.jpg gives Thumbnail_hall.jpg.
        QCOMPARE(strip->fileNames.first(), QStringLiteral("resource/image/Thumbnail_hall.jpg"));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("resource/image/Thumbnail_hall.jpg"))));
        // A share of 100 / 3 is cut to 33, so three panoramas give 0, 33, 66 and 99, and the
        // closing 100 is reported on its own. Another number of panoramas changes this list.
        QCOMPARE(progress, QList<int>({0, 33, 66, 99, 100}));
        QVERIFY(dialogs.messages().isEmpty());
        QCOMPARE(mapCounts.count(), 0);
        // What follows concerns the map viewer alone; a strip must not have touched the count of
        // map items.
        return;
    }
    QCOMPARE(item->name, QStringLiteral("Map1"));
    QCOMPARE(item->rect().size(), QSizeF(320, 240));
    QVERIFY(progress.isEmpty());
    // Made, undone and redone: the tool box hears of each.
    QCOMPARE(mapCounts.count(), 1);
    QCOMPARE(mapCounts.last().first().toInt(), 2);
    activeStack()->undo();
    QCOMPARE(list->size(), before);
    activeStack()->redo();
    // One signal for the making, one for the undo and one for the redo. The deletion and its undo
    // below bring the total to 4 and then 5.
    QCOMPARE(mapCounts.count(), 3);

    // Deleting it, and undoing that, tells the tool box too.
    m_stage->scene->clearSelection();
    item->setSelected(true);
    document->pushCommand(new CDeleteCmd(m_stage->scene, container, list));
    QCOMPARE(mapCounts.count(), 4);
    QVERIFY(!list->contains(item));
    activeStack()->undo();
    QCOMPARE(mapCounts.count(), 5);
    QVERIFY(list->contains(item));
}

void TestStageEditing::cancelledStripPushesNothing()
{
    QTemporaryDir folder;
    LxDocument *document = m_stage->document;
    document->filePath = folder.filePath(QStringLiteral("tour.lx"));
    m_hall->path = TestSupport::writePicture(folder.filePath(QStringLiteral("pano/hall.png")), QSize(64, 32), Qt::red);
    // Refuses only at 100. With Hall as the only panorama its picture has been dealt with by then,
    // so the cancel comes as late as it can and still must leave no item behind.
    m_stage->scene->thumbnailProgress = [](int percent) { return percent < 100; };
    enter(LxDocument::GlobalSkin);
    emit document->setWidgetType(WidgetType::Thumbnail);
    const int counter = ThumbnailItem::nameCounter;
    const int before = int(document->stageItems.size());
    m_stage->scene->createItem(QPointF(300, 300));

    QCOMPARE(document->stageItems.size(), before);
    QCOMPARE(activeStack()->count(), 0);
    // A cancelled strip uses up no number, so the next one made takes the name this one would have
    // had.
    QCOMPARE(ThumbnailItem::nameCounter, counter);
    // The thumbnail written before the cancel stays.
    QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("resource/image/Thumbnail_hall.png"))));
}

void TestStageEditing::panoramaWithoutThumbnailIsNamedOnce()
{
    FakeUiServices dialogs;
    QTemporaryDir folder;
    LxDocument *document = m_stage->document;
    document->filePath = folder.filePath(QStringLiteral("tour.lx"));
    // Neither picture file exists, so no thumbnail can be made for either panorama.
    m_hall->path = folder.filePath(QStringLiteral("pano/missing.jpg"));
    // A name with a place marker, quotes and markup in it: it must come out of the message
    // unchanged, neither filled in by a later arg() nor read as rich text.
    m_stage->addPano(QStringLiteral("\"%1\" & <b>"))->path = folder.filePath(QStringLiteral("pano/gone.jpg"));
    m_stage->scene->thumbnailProgress = [](int) { return true; };
    enter(LxDocument::GlobalSkin);
    emit document->setWidgetType(WidgetType::Thumbnail);
    m_stage->scene->createItem(QPointF(300, 300));

    auto *strip = static_cast<ThumbnailItem *>(document->stageItems.last());
    QCOMPARE(strip->type(), int(ThumbnailItem::Type));
    // The strip is made all the same and keeps an entry for each panorama, so its lists stay in
    // step with the scenes.
    QCOMPARE(strip->thumbnails.size(), 2);
    // One message for both failures together: the text gives their number and the details give
    // their names.
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(dialogs.messages().first().text.contains(QStringLiteral("2 panorama")));
    const QString listed = dialogs.messages().first().details;
    QVERIFY(listed.contains(QStringLiteral("Hall")));
    QVERIFY(listed.contains(QStringLiteral("\"%1\" & <b>")));
}

void TestStageEditing::skinToolsMakeItems_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSizeF>("size");

    // Two places with three tools each give six rows. The kind column is the stem of the item's
    // name, to which the test adds the number.
    for (int state : {int(LxDocument::GlobalSkin), int(LxDocument::PopupWindowItems)}) {
        const QByteArray where = state == LxDocument::GlobalSkin ? " on the skin" : " in a pop-up window";
        QTest::newRow("text area" + where) << state << int(WidgetType::TextArea) << "TextArea" << QSizeF(200, 400);
        QTest::newRow("image" + where) << state << int(WidgetType::Image) << "Image" << QSizeF(160, 120);
        QTest::newRow("combo box" + where) << state << int(WidgetType::ComboBox) << "Combox" << QSizeF(120, 20);
    }
}

void TestStageEditing::skinToolsMakeItems()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(QString, kind);
    QFETCH(QSizeF, size);
    TextAreaItem::nameCounter = 1;
    ImageItem::nameCounter = 1;
    ComboxItem::nameCounter = 1;
    enter(state);
    LxScene *scene = m_stage->scene;
    emit m_stage->document->setWidgetType(tool);
    QVector<WidgetItem *> *list = m_stage->document->getWidgetItemArrayByEditStatus(tool);
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(list && container);
    const QVector<WidgetItem *> before = *list;

    scene->createItem(container->mapToScene(250, 200));
    QCOMPARE(list->size(), before.size() + 1);
    WidgetItem *item = list->last();
    QCOMPARE(item->type(), WidgetType::typeId(tool));
    QCOMPARE(item->name, kind + QStringLiteral("1"));
    QCOMPARE(item->rect().size(), size);
    // The corner is the click less half the size: (150, 0) for the text area of 200 by 400, (170,
    // 140) for the image of 160 by 120 and (190, 190) for the combo box of 120 by 20.
    QCOMPARE(item->pos(), QPointF(250 - size.width() / 2, 200 - size.height() / 2));
    QCOMPARE(item->parentItem(), container);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{item});

    // A copy takes the kind's own fields, not the actions.
    item->actionModel.addAction(new LxActMuteSoundBehavior);
    // The values set here are meant to differ from those of a fresh item, so that a field left out
    // of the copy shows up below.
    if (auto *image = dynamic_cast<ImageItem *>(item)) {
        image->anchor = 8;
        image->displayMode = ImageItem::ActualSize;
        image->resizable = false;
    } else if (auto *area = dynamic_cast<TextAreaItem *>(item)) {
        area->text = QStringLiteral("two\nlines");
        area->setScrollBarAlpha(40);
        area->alignStyle = 3;
    } else {
        auto *box = static_cast<ComboxItem *>(item);
        box->entries = QStringList{QStringLiteral("Hall")};
        box->dataStyle = ComboxItem::Maps;
        box->anchor = 4;
    }
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    scene->copySelectedItem();
    QCOMPARE(list->size(), before.size() + 2);
    WidgetItem *copy = list->last();
    QCOMPARE(copy->name, kind + QStringLiteral("2"));
    QCOMPARE(copy->actionModel.rowCount(), 0);
    if (auto *image = dynamic_cast<ImageItem *>(copy)) {
        QCOMPARE(image->anchor, 8);
        QCOMPARE(image->displayMode, int(ImageItem::ActualSize));
        QVERIFY(!image->resizable);
    } else if (auto *area = dynamic_cast<TextAreaItem *>(copy)) {
        QCOMPARE(area->text, QStringLiteral("two\nlines"));
        QCOMPARE(area->scrollBarAlpha, 40);
        // The scroll bar's alpha is kept as a percentage and also worked into the colour: 40
        // percent of 255 is 102. The copy must have both.
        QCOMPARE(area->scrollBarColor.alpha(), 102);
        QCOMPARE(area->alignStyle, 3);
        // The copy has a skin of its own to paint its scroll bars with.
        QVERIFY(!area->scrollBarThumbImage(Qt::Horizontal).isNull());
    } else {
        auto *box = static_cast<ComboxItem *>(copy);
        QCOMPARE(box->entries, QStringList{QStringLiteral("Hall")});
        QCOMPARE(box->dataStyle, int(ComboxItem::Maps));
        QCOMPARE(box->anchor, 4);
    }

    // Deleting both and undoing restores the list and the places.
    const Layout made = layoutOf(*list);
    scene->clearSelection();
    item->setSelected(true);
    copy->setSelected(true);
    QVERIFY(m_stage->document->pushCommand(new CDeleteCmd(scene, container, list)));
    QCOMPARE(*list, before);
    activeStack()->undo();
    // Both deleted items come back in their old order and at their old places, although one
    // command removed them together.
    QCOMPARE(layoutOf(*list), made);
    QCOMPARE(copy->parentItem(), container);
}

void TestStageEditing::copyLandsAtCornerSelectedAndNumbered()
{
    enter(LxDocument::GlobalSkin);
    LxScene *scene = m_stage->scene;
    FakeWidgetItem *original = addGlobal(QPointF(100, 50));
    original->setSelected(true);
    const int number = FakeWidgetItem::nameCounter;

    scene->copySelectedItem();
    QVector<WidgetItem *> &items = m_stage->document->stageItems;
    QCOMPARE(items.size(), 2);
    WidgetItem *copy = items.last();
    QCOMPARE(copy->parentItem(), scene->stageFrame);
    // The copy is centred on the original's far corner, which lies (100, 80) from its position
    // (100, 50), so at (200, 130).
    QCOMPARE(copy->center, QPointF(200, 130));
    QCOMPARE(copy->name, QStringLiteral("Fake") + QString::number(number));
    // The selection has moved from the original to the copy, so a second copy would be made from
    // the first one.
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{copy});

    activeStack()->undo();
    QCOMPARE(items, QVector<WidgetItem *>{original});
    QVERIFY(!copy->scene());
}

void TestStageEditing::newWindowNeverTakesATakenName()
{
    // Another open project has set the shared number back: the window made
    // next must not merge into a window of this project on the next open.
    auto *taken = new PopWindow;
    taken->name = QStringLiteral("PopupWindow7");
    m_stage->document->popWndModel.addPopWindow(taken);
    // The next number to be given is the one already taken by the window above, so the name has to
    // skip ahead to 8.
    PopWindow::nameCounter = 7;
    enter(LxDocument::GlobalSkin);
    emit m_stage->document->setWidgetType(WidgetType::PopupWindow);
    LxScene *scene = m_stage->scene;
    scene->createItem(scene->stageFrame->mapToScene(250, 200));
    // Three rows: Info from init(), the window named above and the one just made.
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 3);
    WidgetItem *made = m_stage->document->popWndModel.records.last();
    QCOMPARE(made->name, QStringLiteral("PopupWindow8"));

    // A copy of it the same; made with the pointer, as copies are, it is a
    // window of the list too, not a skin item.
    PopWindow::nameCounter = 8;
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{made});
    scene->copySelectedItem();
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 4);
    QCOMPARE(m_stage->document->popWndModel.records.last()->name, QStringLiteral("PopupWindow9"));
    QVERIFY(m_stage->document->stageItems.isEmpty());
}

void TestStageEditing::copyOfLoadingBar()
{
    enter(LxDocument::GlobalSkin);
    LxScene *scene = m_stage->scene;
    // The bar belongs to the scene and is not in the skin's list, yet it can be selected and
    // copied; only the copy joins the list.
    scene->progressBar->setSelected(true);
    scene->copySelectedItem();

    QCOMPARE(m_stage->document->stageItems.size(), 1);
    auto *copy = dynamic_cast<LxProgressBar *>(m_stage->document->stageItems.first());
    QVERIFY(copy);
    QVERIFY(copy != scene->progressBar);
    // The loading bar's copy keeps the plain name, with no number added.
    QCOMPARE(copy->name, QStringLiteral("ProgressBar"));
    QCOMPARE(copy->parentItem(), scene->stageFrame);
    QCOMPARE(copy->barColor, scene->progressBar->barColor);
    // Its centre on the bar's far corner, moved in as far as the copy
    // reaches beyond the skin's right edge.
    const QRectF bar = scene->progressBar->rect();
    const QPointF corner = scene->progressBar->pos() + QPointF(bar.width(), bar.height());
    const double skinWidth = scene->stageFrame->rect().width();
    // Only the horizontal place is limited. A bar 200 wide whose corner lies at the skin's right
    // edge would reach 100 beyond it, so the centre moves 100 to the left and the right edges
    // meet. The vertical place stays at the corner.
    QCOMPARE(copy->center, QPointF(qMin(corner.x(), skinWidth - bar.width() / 2), corner.y()));
}

void TestStageEditing::copyOfEditedWindowJoinsWindowList()
{
    enter(LxDocument::PopupWindowItems);
    LxScene *scene = m_stage->scene;
    m_window->setSelected(true);
    scene->copySelectedItem();

    QCOMPARE(m_stage->document->popWndModel.rowCount(), 2);
    WidgetItem *copy = m_stage->document->popWndModel.records.last();
    QVERIFY(copy != m_window);
    // The window being edited is the container for new items, but a copy of it must not end up
    // inside itself: it goes to the window list and stands on the skin.
    QVERIFY(m_window->items.isEmpty());
    QVERIFY(!m_window->isAncestorOf(copy));
    QCOMPARE(copy->parentItem(), scene->stageFrame);
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{copy});
    // The copy is recorded in the history of the window being edited, so undoing from that window
    // takes the copy away again.
    QCOMPARE(activeStack(), &m_window->undoStack);

    activeStack()->undo();
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 1);
    QVERIFY(!copy->scene());
}

void TestStageEditing::copyRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("selected");

    // The first three rows are refused for their kind, with exactly one item selected. The two
    // button rows use a kind given no such bar, so there the number selected is what stops the
    // copy.
    QTest::newRow("map") << int(WidgetType::Map) << 1;
    QTest::newRow("web map") << int(WidgetType::WebMap) << 1;
    QTest::newRow("polygon hotspot") << int(WidgetType::PolygonHotspot) << 1;
    QTest::newRow("nothing selected") << int(WidgetType::Button) << 0;
    QTest::newRow("two selected") << int(WidgetType::Button) << 2;
}

void TestStageEditing::copyRefused()
{
    QFETCH(int, kind);
    QFETCH(int, selected);
    enter(LxDocument::GlobalSkin);
    for (int i = 0; i < 2; ++i)
        addGlobal(QPointF(10 + 150 * i, 10), kind)->setSelected(i < selected);

    m_stage->scene->copySelectedItem();
    QCOMPARE(m_stage->document->stageItems.size(), 2);
    QCOMPARE(activeStack()->count(), 0);
}

void TestStageEditing::deleteRestoresListOrderAndPlaces_data()
{
    QTest::addColumn<QList<int>>("deleted");

    // The indexes are places in the list of three. The first and last row matters most for the
    // order: the item left over has to end up between the two that come back.
    QTest::newRow("middle and last") << QList<int>{1, 2};
    QTest::newRow("first and last") << QList<int>{0, 2};
    QTest::newRow("all") << QList<int>{0, 1, 2};
}

void TestStageEditing::deleteRestoresListOrderAndPlaces()
{
    QFETCH(QList<int>, deleted);
    enter(LxDocument::PanoramaItems);
    LxScene *scene = m_stage->scene;
    for (int i = 0; i < 3; ++i) {
        auto *item = new FakeWidgetItem;
        item->setParentItem(scene->panoProxy);
        // Each item gets a place of its own, (20, 40), (140, 50) and (260, 60), so that a mix-up
        // on undo cannot go unseen.
        item->setPos(20 + 120 * i, 40 + 10 * i);
        m_hall->items.append(item);
    }
    const Layout before = layoutOf(m_hall->items);
    for (int index : deleted)
        m_hall->items.at(index)->setSelected(true);

    QVERIFY(m_stage->document->pushCommand(new CDeleteCmd(scene, scene->panoProxy, &m_hall->items)));
    QCOMPARE(m_hall->items.size(), 3 - deleted.size());
    for (int index : deleted)
        QVERIFY(!before.at(index).first->scene());

    activeStack()->undo();
    QCOMPARE(layoutOf(m_hall->items), before);
    for (int index = 0; index < 3; ++index) {
        WidgetItem *item = before.at(index).first;
        QCOMPARE(item->parentItem(), scene->panoProxy);
        // Undo brings the selection back too: the restored items are selected and the ones that
        // were never deleted are not.
        QCOMPARE(item->isSelected(), deleted.contains(index));
    }

    activeStack()->redo();
    QCOMPARE(m_hall->items.size(), 3 - deleted.size());
    // A second undo after the redo shows that the command still knows the old places once it has
    // been run again.
    activeStack()->undo();
    QCOMPARE(layoutOf(m_hall->items), before);
}

void TestStageEditing::moveUndoesAndRedoesExactly()
{
    enter(LxDocument::GlobalSkin);
    LxScene *scene = m_stage->scene;
    FakeWidgetItem *narrow = addGlobal(QPointF(100.25, 50));
    narrow->setRect(0, 0, 33, 21);
    FakeWidgetItem *wide = addGlobal(QPointF(300, 200));
    narrow->setSelected(true);
    wide->setSelected(true);

    // The items are dragged first; the command records what happened.
    const QHash<QGraphicsItem *, QPointF> steps{{narrow, QPointF(10, 0)}, {wide, QPointF(-7.5, 3)}};
    QVector<QPointF> displacements;
    // CMoveCmd gets displacements without items, so they must follow the order of selectedItems().
    // Qt promises no particular order there, so the list is built by walking the selection and not
    // in the order the items were made.
    const QList<QGraphicsItem *> selected = scene->selectedItems();
    for (QGraphicsItem *item : selected) {
        item->moveBy(steps[item].x(), steps[item].y());
        displacements.append(steps[item]);
    }
    const Layout moved = layoutOf(m_stage->document->stageItems);

    QVERIFY(m_stage->document->pushCommand(new CMoveCmd(scene, displacements)));
    // QUndoStack runs redo() on a command as it is pushed. The items have already been dragged, so
    // this first run must not move them again; otherwise the narrow one would stand at 120.25.
    QCOMPARE(layoutOf(m_stage->document->stageItems), moved);

    activeStack()->undo();
    QCOMPARE(narrow->pos(), QPointF(100.25, 50));
    QCOMPARE(wide->pos(), QPointF(300, 200));
    activeStack()->redo();
    QCOMPARE(layoutOf(m_stage->document->stageItems), moved);
}

void TestStageEditing::historyRoundTrip()
{
    enter(LxDocument::PanoramaItems);
    LxScene *scene = m_stage->scene;
    QVector<WidgetItem *> &items = m_hall->items;
    // The snapshot at index n holds the state after n commands, with index 0 for the panorama
    // before the first edit.
    QList<Layout> snapshots{layoutOf(items)};

    emit m_stage->document->setWidgetType(WidgetType::PopupWindow);
    scene->createItem(scene->panoProxy->mapToScene(300, 250));
    snapshots.append(layoutOf(items));

    // Needs no selection first, because createItem() leaves the new window selected alone.
    scene->copySelectedItem();
    snapshots.append(layoutOf(items));

    WidgetItem *copy = items.last();
    copy->moveBy(25, -5);
    // A single displacement is enough, since only the copy is selected at this point.
    m_stage->document->pushCommand(new CMoveCmd(scene, {QPointF(25, -5)}));
    snapshots.append(layoutOf(items));

    scene->clearSelection();
    items.first()->setSelected(true);
    m_stage->document->pushCommand(new CDeleteCmd(scene, scene->panoProxy, &items));
    snapshots.append(layoutOf(items));
    QCOMPARE(items, QVector<WidgetItem *>{copy});

    QUndoStack *stack = activeStack();
    QCOMPARE(stack->count(), 4);
    // Four commands give five snapshots. Undoing starts from the state at index 4, so the first
    // undo is compared with index 3 and the last with index 0.
    for (int step = 3; step >= 0; --step) {
        stack->undo();
        QCOMPARE(layoutOf(items), snapshots.at(step));
    }
    // Redoing climbs the same snapshots from 1 to 4, which shows that undoing has left the
    // commands able to run again.
    for (int step = 1; step <= 4; ++step) {
        stack->redo();
        QCOMPARE(layoutOf(items), snapshots.at(step));
    }
}

void TestStageEditing::nothingWithoutActiveStack()
{
    // No current panorama: the global skin has no stack to record edits on.
    m_stage->document->setCurrentPano(nullptr);
    // Cleared by hand as well, so that no stack left active by init() can take the edits.
    m_stage->undoGroup.setActiveStack(nullptr);
    m_stage->document->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(!activeStack());
    FakeWidgetItem *global = addGlobal(QPointF(10, 10));
    global->setSelected(true);
    // Both counters are kept to show that a refused edit uses up no number, neither for a new
    // window nor for a copy.
    const int counter = PopWindow::nameCounter;
    const int fakeCounter = FakeWidgetItem::nameCounter;

    emit m_stage->document->setWidgetType(WidgetType::PopupWindow);
    m_stage->scene->createItem(m_stage->scene->stageFrame->mapToScene(300, 200));
    m_stage->scene->copySelectedItem();

    // Only the Info window from init() is left in the list.
    QCOMPARE(m_stage->document->popWndModel.records.size(), 1);
    QCOMPARE(m_stage->document->stageItems, QVector<WidgetItem *>{global});
    QCOMPARE(PopWindow::nameCounter, counter);
    QCOMPARE(FakeWidgetItem::nameCounter, fakeCounter);
}

void TestStageEditing::refusedCreationLeavesNoItem()
{
    m_stage->undoGroup.setActiveStack(nullptr);
    // Taken before the prototype exists. The inner block destroys the prototype again before the
    // count is compared, so a difference at the end can only come from the item that the refused
    // command had made.
    const int alive = CountedWidgetItem::alive;
    {
        CountedWidgetItem prototype;
        QVector<WidgetItem *> list;
        // pushCommand() answers false without an active stack. The test keeps no pointer to the
        // command, so the refusal has to dispose of it together with its item, and the caller must
        // not use it afterwards.
        QVERIFY(!m_stage->document->pushCommand(
            new CCreateCmd(m_stage->scene->stageFrame, &prototype, &list, QPointF(5, 5), true)));
        QVERIFY(list.isEmpty());
    }
    QCOMPARE(CountedWidgetItem::alive, alive);
}

void TestStageEditing::polygonHotspotIsOnlySelectable()
{
    FakeWidgetItem prototype(WidgetType::PolygonHotspot);
    QVector<WidgetItem *> list;
    CCreateCmd create(m_stage->scene->panoProxy, &prototype, &list, QPointF(50, 50), false);
    // Run directly instead of through a stack, since only what redo() does to the item is of
    // interest.
    create.redo();

    QCOMPARE(list.size(), 1);
    WidgetItem *polygon = list.first();
    // Compares the whole set of flags, so a polygon that could also be moved would fail here.
    QCOMPARE(polygon->flags(), QGraphicsItem::GraphicsItemFlags(QGraphicsItem::ItemIsSelectable));
    QVERIFY(!polygon->resizable);
    QVERIFY(!polygon->isSelected());
    // Undone, the item is kept by the project until it closes.
    create.undo();
    QVERIFY(list.isEmpty());
}

void TestStageEditing::mapShownWhileItsItemsAreEdited_data()
{
    QTest::addColumn<bool>("viewer");
    QTest::newRow("over the map viewer") << true;
    QTest::newRow("over the stage without one") << false;
}

// The map's items are edited where they can be seen and picked: over the
// skin's map viewer, or over the whole stage while the skin has none.
void TestStageEditing::mapShownWhileItsItemsAreEdited()
{
    QFETCH(bool, viewer);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    // Placed by hand and not through enter(), which would add a map viewer of its own and spoil
    // the row without one.
    FakeWidgetItem *mapViewer = viewer ? addGlobal(QPointF(30, 40), WidgetType::Map) : nullptr;
    if (mapViewer)
        mapViewer->setRect(0, 0, 300, 200);
    document->enterEditStatus(LxDocument::MapItems);
    document->setCurrentMap(m_plan);

    QGraphicsProxyWidget *map = scene->mapProxy;
    QVERIFY(map->isVisible());
    // The stage's area is where the panorama viewer stands.
    const QRectF stage(scene->panoProxy->scenePos(), scene->panoProxy->size());
    // The map covers the viewer's inner area, half a margin in from the item's corner on both
    // axes, and has the size set above. Without a viewer it covers the whole stage.
    const QRectF expected = mapViewer
        ? QRectF(mapViewer->scenePos() + QPointF(mapViewer->margin / 2, mapViewer->margin / 2), QSizeF(300, 200))
        : stage;
    QCOMPARE(QRectF(map->scenePos(), map->size()), expected);

    // An item made there stands on the shown map.
    emit document->setWidgetType(WidgetType::PopupWindow);
    // The new window is larger than the viewer of 300 by 200 and is therefore put at the map's
    // corner, where it covers the clicked point (40, 30).
    scene->createItem(map->mapToScene(40, 30));
    QCOMPARE(m_plan->items.size(), 1);
    WidgetItem *made = m_plan->items.first();
    QCOMPARE(made->parentItem(), map);
    QVERIFY(made->isVisible());
    // Looks the item up by its place in the scene, as a mouse click would, which visibility alone
    // does not prove.
    QVERIFY(scene->items(map->mapToScene(40, 30)).contains(made));
}

// Supplies main() with an application object, which the graphics items and widgets need. The moc
// file has to be included after it because a class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_MAIN(TestStageEditing)
#include "tst_stageediting.moc"
