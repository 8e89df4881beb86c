/*
 * Checks a tool box dock from both ends: clicked buttons show which tool number the bound document
 * announces, and signals emitted on the document show which buttons go on or off. init() gives
 * each test a new tool box bound to a new document, and cleanup() deletes both. Tests that need
 * real items bind the tool box to a StageFixture's document instead, so that a choice runs through
 * the document's setWidgetType signal to the scene. Two things decide what is offered: the edit
 * state, and whether the project already holds its one map viewer, web map or full-screen bar.
 */
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/lxfullscreenbar.h"
#include "items/widgettype.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/toolboxdockwidget.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "workwait.h"

#include <QButtonGroup>
#include <QMainWindow>
#include <QScopeGuard>
#include <QSet>
#include <QUndoStack>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The tools in the order of the expectation strings below.
const QStringList toolNames{
    QStringLiteral("pButtonBtn"),    QStringLiteral("pHotspotBtn"),   QStringLiteral("m_polyHotspot"),
    QStringLiteral("pMapBtn"),       QStringLiteral("pGMapBtn"),      QStringLiteral("pRadarBtn"),
    QStringLiteral("pFlashBtn"),     QStringLiteral("pVideoBtn"),     QStringLiteral("pThumbnailBtn"),
    QStringLiteral("pFullScreenBar"), QStringLiteral("m_ImageItem"),  QStringLiteral("pCombox"),
    QStringLiteral("pTextArea"),
};

} // namespace

class TestToolBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsCarryToolIds();
    void everyToolInSightInAShortBox_data();
    void everyToolInSightInAShortBox();
    void dockedAgainItIsShortAgain();
    void toolsPerEditState_data();
    void toolsPerEditState();
    void mapToolsOnlyWhileNoneExists();
    void onePerProjectToolsFollowTheItems_data();
    void onePerProjectToolsFollowTheItems();
    void stageMakesOnlyWhatTheToolBoxOffers_data();
    void stageMakesOnlyWhatTheToolBoxOffers();
    void choicesReachOnlyTheBoundDocument();
    void resetReturnsToPointer();
    void choiceTravelsToStageAndBack();

private:
    // Searches the whole child tree by object name and gives null when no tool button has that
    // name. The other tests use the result unchecked and rely on buttonsCarryToolIds() for the
    // names being there.
    QToolButton *button(const QString &name) const
    {
        return m_toolBox->findChild<QToolButton *>(name);
    }
    QString enabledTools() const;
    // Finds a button by its id in the group, which is the WidgetType number, so the tests below
    // can go from a kind of item straight to its tool.
    QAbstractButton *buttonOf(int tool) const { return m_toolBox->findChild<QButtonGroup *>()->button(tool); }

    ToolBoxDockWidget *m_toolBox = nullptr;
    LxDocument *m_document = nullptr;
};

void TestToolBox::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestToolBox::init()
{
    // A new pair for each test, so no checked button, enabled state or binding carries over from
    // the test before.
    m_toolBox = new ToolBoxDockWidget;
    m_document = new LxDocument(QString());
    m_toolBox->setDocument(m_document);
}

void TestToolBox::cleanup()
{
    // The tool box goes first, while the document it may be bound to still exists. It must have no
    // parent by now: a window that still owned it would have deleted it already.
    delete m_toolBox;
    delete m_document;
}

// Gives one character per entry of toolNames, in that order: 1 for enabled, 0 for disabled.
// Pointer and select are left out, so the string has 13 characters and compares directly with the
// rows of toolsPerEditState_data().
QString TestToolBox::enabledTools() const
{
    QString flags;
    for (const QString &name : toolNames)
        flags += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return flags;
}

void TestToolBox::buttonsCarryToolIds()
{
    auto *group = m_toolBox->findChild<QButtonGroup *>();
    QVERIFY(group);
    QVERIFY(group->exclusive());
    // The 13 tools of toolNames plus pointer and select.
    QCOMPARE(group->buttons().size(), 15);
    // The ids are neither consecutive nor in the order of the buttons, so they are pinned one by
    // one. A changed id would make a button announce another kind of item.
    const QList<QPair<QString, int>> ids{
        {QStringLiteral("pPointerBtn"), 0}, {QStringLiteral("pSelectBtn"), 1}, {QStringLiteral("pButtonBtn"), 5},
        {QStringLiteral("pHotspotBtn"), 9}, {QStringLiteral("m_polyHotspot"), 18}, {QStringLiteral("pMapBtn"), 3},
        {QStringLiteral("pGMapBtn"), 4}, {QStringLiteral("pRadarBtn"), 11}, {QStringLiteral("pFlashBtn"), 12},
        {QStringLiteral("pVideoBtn"), 13}, {QStringLiteral("pThumbnailBtn"), 6},
        {QStringLiteral("pFullScreenBar"), 14}, {QStringLiteral("m_ImageItem"), 8},
        {QStringLiteral("pCombox"), 19}, {QStringLiteral("pTextArea"), 7},
    };
    for (const auto &[name, id] : ids) {
        QToolButton *tool = button(name);
        // Leaves the test when the button is missing, before the lines below use the pointer, and
        // names the button concerned.
        QVERIFY2(tool, qPrintable(name));
        QCOMPARE(group->id(tool), id);
        QVERIFY(tool->isCheckable());
        QVERIFY(!tool->icon().isNull());
    }
    QVERIFY(button(QStringLiteral("pPointerBtn"))->isChecked());
    QCOMPARE(m_toolBox->windowTitle(), QStringLiteral("Tools"));
}

void TestToolBox::everyToolInSightInAShortBox_data()
{
    // The height is that of the dock's content, without the title. Fifteen tools in three columns
    // put at least five in one of them, which leaves about 30 pixels for each in a height of 150.
    // At that size one column takes about 450 pixels, which fits 467 but not 400.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::newRow("the form's height") << 467 << 1;
    QTest::newRow("a screen scaled to 150 %") << 400 << 2;
    QTest::newRow("a few rows") << 150 << 3;
}

// However short the box, each tool stands whole in it, apart from the
// others, the form's column flowing on into columns beside it.
void TestToolBox::everyToolInSightInAShortBox()
{
    QFETCH(int, height);
    QFETCH(int, columns);
    // Docked beside a stage, as the main window holds it.
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, m_toolBox);
    // The window deletes its children when it ends, and cleanup() deletes the tool box too, so the
    // dock has to be taken out of the window first. removeDockWidget() alone leaves the parent
    // set. As a guard declared after the window it runs before the window is destroyed, also when
    // a check leaves the test early.
    const auto undock = qScopeGuard([&] {
        window.removeDockWidget(m_toolBox);
        m_toolBox->setParent(nullptr);
    });
    window.resize(400, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    QWidget *content = m_toolBox->widget();
    QTRY_VERIFY_WITH_TIMEOUT(content->height() > 0, workWaitMs);
    // Only the window can be resized, so the wanted content height is reached by adding the
    // difference. If the content were 580 high in a window of 600, a wanted height of 150 would
    // give 600 + 150 - 580 = 170.
    window.resize(400, window.height() + height - content->height());
    QTRY_COMPARE_WITH_TIMEOUT(content->height(), height, workWaitMs);
    // The window widens the dock to the columns.
    QTRY_VERIFY_WITH_TIMEOUT(m_toolBox->rect().contains(QRect(content->mapTo(m_toolBox, QPoint(0, 0)), content->size())), workWaitMs);
    auto *group = m_toolBox->findChild<QButtonGroup *>();
    QList<QRect> places;
    for (QAbstractButton *tool : group->buttons()) {
        // Taken in the dock's coordinates, because positions relative to different parent widgets
        // could not be compared with each other.
        const QRect place(tool->mapTo(m_toolBox, QPoint(0, 0)), tool->size());
        QVERIFY2(m_toolBox->rect().contains(place), qPrintable(tool->objectName()));
        // Lying inside the dock is not enough, since the dock itself could reach past the edge of
        // the window.
        QVERIFY2(window.rect().contains(QRect(tool->mapTo(&window, QPoint(0, 0)), tool->size())),
                 qPrintable(tool->objectName()));
        // Compares with the places collected so far, which covers each pair of tools once.
        for (const QRect &other : std::as_const(places))
            QVERIFY2(!other.intersects(place), qPrintable(tool->objectName()));
        places << place;
    }
    // Tools of one column share their left edge, so the number of different left edges is the
    // number of columns.
    QSet<int> lefts;
    for (const QRect &place : std::as_const(places))
        lefts << place.left();
    QCOMPARE(lefts.size(), columns);
}

// Floating, the box is as tall as its column; docked again, a short window
// may hold it in a few rows once more, whatever sizes it passes through
// on its way back.
void TestToolBox::dockedAgainItIsShortAgain()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    window.addDockWidget(Qt::LeftDockWidgetArea, m_toolBox);
    const auto undock = qScopeGuard([&] {
        window.removeDockWidget(m_toolBox);
        m_toolBox->setParent(nullptr);
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(m_toolBox->widget()->height() > 0, workWaitMs);
    // Brings the window down to the least height its layout accepts. That height is the measure
    // for the comparisons at the end.
    window.resize(400, window.minimumSizeHint().height());
    QTRY_COMPARE_WITH_TIMEOUT(window.height(), window.minimumSizeHint().height(), workWaitMs);
    const int docked = window.height();
    m_toolBox->setFloating(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_toolBox, workWaitMs));
    // The floating box must ask for more height than the whole docked window had. Otherwise the
    // comparisons after docking would hold even for a box that kept its floating size.
    QTRY_VERIFY_WITH_TIMEOUT(m_toolBox->minimumSizeHint().height() > docked, workWaitMs);
    m_toolBox->setFloating(false);
    QTRY_VERIFY_WITH_TIMEOUT(m_toolBox->isVisible() && !m_toolBox->isWindow(), workWaitMs);
    // Lets layout requests still waiting in the queue take effect, so that a late growth of the
    // window is seen by the checks below.
    QCoreApplication::processEvents();
    QCOMPARE(window.height(), docked);
    // The hint is checked as well as the height: a window that is still short but asks for more
    // would grow at its next layout.
    QCOMPARE(window.minimumSizeHint().height(), docked);
}

void TestToolBox::toolsPerEditState_data()
{
    QTest::addColumn<int>("state");
    // One character per tool. In the panorama row, 0110001100000, the second, third, seventh and
    // eighth are set: hotspot, polygon hotspot, Flash and video. The pop-up window row differs
    // from the skin's only in the tenth, the full-screen bar.
    QTest::addColumn<QString>("enabled");

    // Button, hotspot, polygon hotspot, map, web map, radar, Flash, video,
    // thumbnail, full-screen bar, image, combo box, text area.
    QTest::newRow("global skin") << 1 << QStringLiteral("1001101111111");
    QTest::newRow("panorama") << 2 << QStringLiteral("0110001100000");
    QTest::newRow("map") << 3 << QStringLiteral("0100010000000");
    QTest::newRow("web map") << 4 << QStringLiteral("0100010000000");
    QTest::newRow("pop-up window") << 5 << QStringLiteral("1001101110111");
    QTest::newRow("tour") << 6 << QStringLiteral("0100010000000");
    QTest::newRow("nothing edited") << 0 << QStringLiteral("0100010000000");
}

void TestToolBox::toolsPerEditState()
{
    QFETCH(int, state);
    QFETCH(QString, enabled);
    // Calls the slot directly, so the number given here is the one tested and the document keeps
    // its own edit state.
    m_toolBox->editStateChanged(state);
    QCOMPARE(enabledTools(), enabled);
    // These two are missing from the string and stay available in each of the states.
    QVERIFY(button(QStringLiteral("pPointerBtn"))->isEnabled());
    QVERIFY(button(QStringLiteral("pSelectBtn"))->isEnabled());
}

void TestToolBox::mapToolsOnlyWhileNoneExists()
{
    QToolButton *mapTool = button(QStringLiteral("pMapBtn"));
    QToolButton *webMapTool = button(QStringLiteral("pGMapBtn"));
    FakeWidgetItem mapItem(WidgetType::Map);
    FakeWidgetItem webMapItem(WidgetType::WebMap);
    m_document->stageItems = {&mapItem, &webMapItem};

    // Goes by way of another state, so that entering the skin switches the tools anew. The skin
    // would offer both map tools, and the two items in the list are what keeps them off.
    emit m_document->editStateChanged(LxDocument::PanoramaItems);
    emit m_document->editStateChanged(LxDocument::GlobalSkin);
    QVERIFY(!mapTool->isEnabled());
    QVERIFY(!webMapTool->isEnabled());

    // Removing the last map viewer offers the Map tool again only where a
    // map viewer can be placed: not while a panorama's items are edited.
    m_document->editState = LxDocument::PanoramaItems;
    emit m_document->editStateChanged(LxDocument::PanoramaItems);
    m_document->stageItems = {&webMapItem};
    // The signal carries 1 here and again below, and no map viewer is left either time. Only the
    // document's editState differs, so the tool box has to look at the state and not just at the
    // count.
    emit m_document->MapItemCountChanged(1);
    QVERIFY(!mapTool->isEnabled());
    m_document->editState = LxDocument::GlobalSkin;
    emit m_document->MapItemCountChanged(1);
    QVERIFY(mapTool->isEnabled());
    QVERIFY(!webMapTool->isEnabled());
    // The web-map tool, too, comes back only where a web map may stand.
    m_document->editState = LxDocument::PanoramaItems;
    m_document->stageItems.clear();
    emit m_document->GMapItemCountChanged(1);
    QVERIFY(!webMapTool->isEnabled());
    m_document->editState = LxDocument::PopupWindowItems;
    emit m_document->GMapItemCountChanged(1);
    QVERIFY(webMapTool->isEnabled());

    // A map inside a pop-up window counts as well.
    m_document->editState = LxDocument::PopupWindowItems;
    auto *window = new PopWindow;
    window->items.append(new FakeWidgetItem(WidgetType::Map));
    m_document->popWndModel.addPopWindow(window);
    // The list of the stage's own items is empty by now, so the map is found only by going through
    // the items of the pop-up windows.
    emit m_document->MapItemCountChanged(2);
    QVERIFY(!mapTool->isEnabled());

    // Without a document the count changes nothing.
    m_toolBox->setDocument(nullptr);
    // Called directly because no document is bound any more whose signal could bring it.
    m_toolBox->MapItemChanged(1);
    QVERIFY(!mapTool->isEnabled());
}

void TestToolBox::onePerProjectToolsFollowTheItems_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("removeWindow"); // the window goes through its list instead
    QTest::newRow("full-screen bar") << int(WidgetType::FullScreenBar) << int(LxDocument::GlobalSkin) << false;
    QTest::newRow("map viewer") << int(WidgetType::Map) << int(LxDocument::GlobalSkin) << false;
    QTest::newRow("web map in a window") << int(WidgetType::WebMap) << int(LxDocument::PopupWindowItems) << false;
    QTest::newRow("map viewer in a removed window") << int(WidgetType::Map) << int(LxDocument::PopupWindowItems)
                                                    << true;
}

// The tool of a kind the project holds once comes back as soon as the last
// one goes, by deletion or by undo, in the state being edited, and goes as
// soon as one is back.
void TestToolBox::onePerProjectToolsFollowTheItems()
{
    QFETCH(int, tool);
    QFETCH(int, state);
    QFETCH(bool, removeWindow);
    // Declared before the stage, so that it is still there while the stage is taken down.
    FakeUiServices ui;
    StageFixture stage;
    LxDocument *document = stage.document;
    document->setCurrentPano(stage.addPano(QStringLiteral("hall")));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->setRect(0, 0, 500, 400);
    document->popWndModel.addPopWindow(window);
    document->setCurrentPopWnd(window);
    // Bound before the state is entered, so that the tool box hears of the change.
    m_toolBox->setDocument(document);
    document->enterEditStatus(state);
    QAbstractButton *offered = buttonOf(tool);
    QVERIFY(offered->isEnabled());

    // Must come after enterEditStatus(), which sends the choice back to the pointer.
    emit document->setWidgetType(tool);
    stage.scene->createItem(stage.scene->containerForEditState()->mapToScene(200, 150));
    QUndoStack *history = stage.undoGroup.activeStack();
    QCOMPARE(history->count(), 1);
    QVERIFY(!offered->isEnabled());

    if (removeWindow) {
        document->popWndModel.removePopWindows({document->popWndModel.index(0, 0)});
        QVERIFY(offered->isEnabled());
        m_toolBox->setDocument(nullptr);
        return;
    }
    // Deleted from the stage: the bar whole, the others as they are selected.
    stage.scene->clearSelection();
    // A reference and not a copy, so the check for emptiness below sees what the deletion left in
    // the document.
    const QVector<WidgetItem *> &list = state == LxDocument::PopupWindowItems ? window->items : document->stageItems;
    for (WidgetItem *item : list)
        item->setSelected(true);
    if (document->fullScreenBar && tool == WidgetType::FullScreenBar)
        document->fullScreenBar->setSelected(true);
    stage.scene->deleteSelection();
    QCOMPARE(history->count(), 2);
    QVERIFY(list.isEmpty());
    QVERIFY(offered->isEnabled());

    // The history holds two steps, create and delete. Undo brings the item back, redo deletes it
    // again, two undos take back the deletion and then the creation, and the last redo creates it
    // once more. The tool must be off exactly when the item is there.
    history->undo();
    QVERIFY(!offered->isEnabled());
    history->redo();
    QVERIFY(offered->isEnabled());
    history->undo();
    history->undo();
    QVERIFY(offered->isEnabled());
    history->redo();
    QVERIFY(!offered->isEnabled());
    QCOMPARE(document->editState, state);
    // The stage and its document end with this function, while the tool box lives on until
    // cleanup().
    m_toolBox->setDocument(nullptr);
}

void TestToolBox::stageMakesOnlyWhatTheToolBoxOffers_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    // Serves twice: as whether the tool is enabled in that state, and as whether a click on the
    // stage adds an item.
    QTest::addColumn<bool>("made");

    QTest::newRow("web map on the skin") << int(LxDocument::GlobalSkin) << int(WidgetType::WebMap) << true;
    QTest::newRow("web map on a panorama") << int(LxDocument::PanoramaItems) << int(WidgetType::WebMap) << false;
    QTest::newRow("map viewer on a panorama") << int(LxDocument::PanoramaItems) << int(WidgetType::Map) << false;
    QTest::newRow("button on a panorama") << int(LxDocument::PanoramaItems) << int(WidgetType::Button) << false;
    QTest::newRow("hotspot on a panorama") << int(LxDocument::PanoramaItems) << int(WidgetType::Hotspot) << true;
    QTest::newRow("hotspot on the skin") << int(LxDocument::GlobalSkin) << int(WidgetType::Hotspot) << false;
}

// A tool still chosen from another state makes nothing where its kind may
// not stand, and the one web map of a project is never joined by another.
void TestToolBox::stageMakesOnlyWhatTheToolBoxOffers()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(bool, made);
    FakeUiServices ui;
    GMapItem::nameCounter = 1;
    // The counter is static and outlives the stage, so it is set back however the test ends.
    const auto resetCounter = qScopeGuard([] { GMapItem::nameCounter = 1; });
    StageFixture stage;
    stage.document->setCurrentPano(stage.addPano(QStringLiteral("hall")));
    m_toolBox->setDocument(stage.document);
    stage.document->enterEditStatus(state);
    QCOMPARE(buttonOf(tool)->isEnabled(), made);

    // Counts both lists, because a hotspot goes to the panorama and a web map to the stage, and an
    // item landing in the wrong list must be noticed too.
    const auto itemCount = [&stage] {
        return stage.document->stageItems.size() + stage.document->currentPano->items.size();
    };
    const qsizetype before = itemCount();
    // Announces the tool past its button, which may be disabled, so that the scene has to refuse
    // by itself.
    emit stage.document->setWidgetType(tool);
    stage.scene->createItem(QPointF(400, 300));
    QCOMPARE(itemCount(), before + (made ? 1 : 0));
    if (tool != WidgetType::WebMap || !made)
        return;

    // Taken away again by an undo while a panorama is edited: the tool
    // stays off there, and the stage makes none.
    QUndoStack *skin = stage.undoGroup.activeStack();
    stage.document->enterEditStatus(LxDocument::PanoramaItems);
    skin->undo();
    QVERIFY(!stage.document->gmapItem());
    // No web map exists any more, so the state alone keeps the tool off.
    QVERIFY(!buttonOf(tool)->isEnabled());
    emit stage.document->setWidgetType(tool);
    stage.scene->createItem(QPointF(400, 300));
    QVERIFY(stage.document->currentPano->items.isEmpty());
    QVERIFY(!stage.document->gmapItem());
}

void TestToolBox::choicesReachOnlyTheBoundDocument()
{
    // The braces matter: with round brackets around QString() the line would declare a function.
    LxDocument other{QString()};
    QSignalSpy first(m_document, &LxDocument::setWidgetType);
    QSignalSpy second(&other, &LxDocument::setWidgetType);

    button(QStringLiteral("pHotspotBtn"))->click();
    QCOMPARE(first.count(), 1);
    // Taking the entry out empties the spy, so the counts below start from zero again.
    QCOMPARE(first.takeFirst().first().toInt(), int(WidgetType::Hotspot));

    m_toolBox->setDocument(&other);
    button(QStringLiteral("pFlashBtn"))->click();
    QCOMPARE(first.count(), 0);
    QCOMPARE(second.count(), 1);
    QCOMPARE(second.takeFirst().first().toInt(), int(WidgetType::Flash));

    // The earlier document's signals no longer reach the tool box either.
    emit m_document->editStateChanged(LxDocument::PanoramaItems);
    // The panorama state would have disabled this button, so its being enabled shows that the
    // signal did not arrive.
    QVERIFY(button(QStringLiteral("pButtonBtn"))->isEnabled());

    m_toolBox->setDocument(nullptr);
    button(QStringLiteral("pVideoBtn"))->click();
    QCOMPARE(first.count(), 0);
    QCOMPARE(second.count(), 0);

    // Binding the same document again forwards each choice once.
    m_toolBox->setDocument(&other);
    // A second connection left beside the first would make the click below count twice.
    m_toolBox->setDocument(&other);
    button(QStringLiteral("pVideoBtn"))->click();
    QCOMPARE(second.count(), 1);
    m_toolBox->setDocument(nullptr);
}

void TestToolBox::resetReturnsToPointer()
{
    QSignalSpy chosen(m_document, &LxDocument::setWidgetType);
    emit m_document->editStateChanged(LxDocument::GlobalSkin);
    QToolButton *buttonTool = button(QStringLiteral("pButtonBtn"));

    // The second click falls on a button that is already checked and must still be passed on.
    buttonTool->click();
    buttonTool->click();
    QCOMPARE(chosen.count(), 2);

    // Switching it off leaves it the checked tool.
    emit m_document->editStateChanged(LxDocument::PanoramaItems);
    QVERIFY(!buttonTool->isEnabled());
    QVERIFY(buttonTool->isChecked());

    // The reset does more than check the pointer button: it also announces the pointer through
    // setWidgetType, which is the third signal counted, so that the stage drops the old tool as
    // well.
    emit m_document->resetWidgetType();
    QVERIFY(button(QStringLiteral("pPointerBtn"))->isChecked());
    QCOMPARE(chosen.count(), 3);
    QCOMPARE(chosen.last().first().toInt(), int(WidgetType::PointerTool));
}

void TestToolBox::choiceTravelsToStageAndBack()
{
    StageFixture stage;
    m_toolBox->setDocument(stage.document);
    button(QStringLiteral("pSelectBtn"))->click();
    // The tool box never touches the scene or the view here. The click reaches them through the
    // document's signal, and the scene's tool and the view's drag mode must change together.
    QCOMPARE(stage.scene->currentTool, int(WidgetType::GroupSelectTool));
    QCOMPARE(stage.view->dragMode(), QGraphicsView::RubberBandDrag);

    // Every edit-state change of the stage sends the tool box back to the pointer.
    stage.document->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(button(QStringLiteral("pPointerBtn"))->isChecked());
    QCOMPARE(stage.scene->currentTool, int(WidgetType::PointerTool));
    QCOMPARE(stage.view->dragMode(), QGraphicsView::NoDrag);
    m_toolBox->setDocument(nullptr);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestToolBox)
#include "tst_toolbox.moc"
