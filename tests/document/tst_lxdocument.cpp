/*
 * Checks how a project document reacts when its edit state or its current panorama, map, tour or
 * pop-up window changes: which undo stack becomes active, which signals go out and which item list
 * belongs to the state. Qt Test runs init() and cleanup() around each test function and data row,
 * so each starts with a fresh document and a fresh QUndoGroup, not linked until a test calls
 * setUndoGroup(). A typical test appends records to the document's models, makes them current,
 * enters a state and compares. Other tests cover tours, pop-up window actions and who deletes the
 * stage items.
 */
#include "actions/lxactpopupwnd.h"
#include "countedwidgetitem.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QUndoCommand>
#include <QUndoGroup>
#include <QtTest>

namespace {

// The path is the name plus ".jpg", so "Hall" gives "Hall.jpg"; no such file is written. The
// record comes back as a raw pointer, and the tests append it to a model and never delete it
// themselves.
LxPanoInfo *newPano(const QString &name)
{
    auto *pano = new LxPanoInfo;
    pano->name = name;
    pano->path = name + QStringLiteral(".jpg");
    return pano;
}

// An item whose one action shows the given windows.
FakeWidgetItem *itemShowing(const QStringList &windows)
{
    auto *item = new FakeWidgetItem;
    auto *action = new LxActPopupWnd;
    action->popupWndList = windows;
    item->actionModel.addAction(action);
    return item;
}

// Reads the first action alone and casts it unchecked, so the item must come from itemShowing() or
// have a pop-up action first. An item without actions and an action without windows both give an
// empty list; a test that must tell them apart asks for rowCount().
QStringList windowsShownBy(const WidgetItem *item)
{
    if (item->actionModel.actions().isEmpty())
        return {};
    return static_cast<const LxActPopupWnd *>(item->actionModel.actions().first())->popupWndList;
}

// A command that tells whether it is still alive.
class TrackedCommand : public QUndoCommand
{
public:
    // The flag turns true here, so a false read after the command was handed over proves that the
    // destructor ran.
    explicit TrackedCommand(bool *alive) : m_alive(alive) { *m_alive = true; }
    ~TrackedCommand() override { *m_alive = false; }

private:
    // Not owned. The destructor writes through it, so the flag must outlive the command, also when
    // an undo stack holds the command.
    bool *m_alive;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, and initTestCase(), init() and cleanup() are names the
// framework calls by itself.
class TestLxDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDocumentDefaults();
    void editStates_data();
    void editStates();
    void mapStateWithoutMapsShowsErrorAndKeepsState();
    void currentRecordsActivateTheirStacks();
    void editStatesActivateTheirStacks();
    void delStackOnActiveAndForeignStacks();
    void worksWithoutUndoGroup();
    void commandsNeedAnActiveStack();
    void currentRecordSignals();
    void containerByEditState_data();
    void containerByEditState();
    void hasItemOfTypeSearchesPopupWindows();
    void addTourCoversEveryPanorama();
    void removePopWndActionsReachesEveryItem();
    void popupWindowsAsTheActionsSeeThem();
    void skinItemsThatNeverReachedAStageGoWithIt();

private:
    LxDocument *m_doc = nullptr;
    // Stands apart from the document until a test passes it to setUndoGroup(); a test that leaves
    // that out runs without undo.
    QUndoGroup *m_group = nullptr;
};

void TestLxDocument::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestLxDocument::init()
{
    // newDocumentDefaults() compares with this same path, so the two literals have to change
    // together.
    m_doc = new LxDocument(QStringLiteral("/tmp/project/project.lx"));
    m_group = new QUndoGroup;
}

void TestLxDocument::cleanup()
{
    // The document goes first, so that the group its undoGroup may point to still exists while the
    // records and their undo stacks are destroyed.
    delete m_doc;
    delete m_group;
}

void TestLxDocument::newDocumentDefaults()
{
    QCOMPARE(m_doc->filePath, QStringLiteral("/tmp/project/project.lx"));
    // 0 is the state before any was entered; containerByEditState_data() lists it as "nothing
    // edited".
    QCOMPARE(m_doc->currentEditStatus(), 0);
    QCOMPARE(m_doc->lastEditStatus(), 0);
    QVERIFY(!m_doc->currentPano);
    QVERIFY(!m_doc->currentMap);
    QVERIFY(!m_doc->currentTour);
    QVERIFY(!m_doc->currentPopWnd);
    QCOMPARE(m_doc->stageColor, QColor(255, 255, 255, 150));
    QVERIFY(m_doc->linkedWH);
    QVERIFY(m_doc->alphaDisplay);
    QVERIFY(!m_doc->savedOnce);
    QCOMPARE(m_doc->viewLayType, 0);
    QVERIFY(!m_doc->undoGroup);
}

void TestLxDocument::editStates_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("lastState");
    // The states that editStateChanged carried, in order of emission; modelChanges counts the
    // WidgetModelChanged signals of the same steps.
    QTest::addColumn<QList<int>>("reported");
    QTest::addColumn<int>("modelChanges");

    QTest::newRow("enter 2") << QList<int>{2} << 2 << 0 << QList<int>{2} << 1;
    // Entering the state that is already current sends nothing and leaves the last state at 0
    // instead of moving it to 2.
    QTest::newRow("2 twice reports once") << QList<int>{2, 2} << 2 << 0 << QList<int>{2} << 1;
    // State 5 is the exception to the row above: entering it again sends both signals again. The
    // last state still stays 0.
    QTest::newRow("5 twice reports twice") << QList<int>{5, 5} << 5 << 0 << QList<int>{5, 5} << 2;
    // A negative step is no state of its own. It reports the current one again, so 2 then -1 gives
    // the signals 2 and 2, with the state still 2 and the last state still 0.
    QTest::newRow("negative refreshes") << QList<int>{2, -1} << 2 << 0 << QList<int>{2, 2} << 2;
    // The last state is the one left most recently: 0, 2, 1, 4, 6 in turn leaves 6 as the current
    // and 4 as the last.
    QTest::newRow("last state follows") << QList<int>{2, 1, 4, 6} << 6 << 4 << QList<int>{2, 1, 4, 6} << 4;
    QTest::newRow("map with a map") << QList<int>{2, 3} << 3 << 2 << QList<int>{2, 3} << 2;
}

void TestLxDocument::editStates()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, state);
    QFETCH(int, lastState);
    QFETCH(QList<int>, reported);
    QFETCH(int, modelChanges);

    // State 3 is refused while the map model is empty, so the last row needs this map. It is
    // appended before the spies exist, which keeps signals caused by the appending out of the
    // counts.
    m_doc->mapModel.appendMap(newPano(QStringLiteral("Plan")));
    QSignalSpy stateSpy(m_doc, &LxDocument::editStateChanged);
    QSignalSpy modelSpy(m_doc, &LxDocument::WidgetModelChanged);
    for (int step : std::as_const(steps))
        m_doc->enterEditStatus(step);

    QCOMPARE(m_doc->currentEditStatus(), state);
    QCOMPARE(m_doc->lastEditStatus(), lastState);
    // Takes the first argument of each recorded signal, to compare the whole sequence and not just
    // its length.
    QList<int> states;
    for (const QList<QVariant> &arguments : std::as_const(stateSpy))
        states.append(arguments.first().toInt());
    QCOMPARE(states, reported);
    QCOMPARE(modelSpy.size(), modelChanges);
}

void TestLxDocument::mapStateWithoutMapsShowsErrorAndKeepsState()
{
    // Must exist before state 3 is entered, since the message shown on the refusal is read back
    // from it.
    FakeUiServices ui;
    m_doc->enterEditStatus(2);
    // Both spies start after state 2 was entered, so the zero counts below speak of the refused
    // step alone.
    QSignalSpy stateSpy(m_doc, &LxDocument::editStateChanged);
    QSignalSpy modelSpy(m_doc, &LxDocument::WidgetModelChanged);

    m_doc->enterEditStatus(3);

    QCOMPARE(m_doc->currentEditStatus(), 2);
    // Still the state from before 2: a refused step does not shift the last state either.
    QCOMPARE(m_doc->lastEditStatus(), 0);
    QCOMPARE(stateSpy.size(), 0);
    QCOMPARE(modelSpy.size(), 0);
    QCOMPARE(ui.messages().size(), 1);
    const UiServices::Message message = ui.messages().first();
    QCOMPARE(message.title, QStringLiteral("Error"));
    QCOMPARE(message.icon, QMessageBox::Warning);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Compared word for word; the compiler joins the two literals into one string. A change of the
    // message's wording has to be made here as well.
    QCOMPARE(message.text, QStringLiteral("The data in Map Player can not be empty.You need insert map image "
                                          "into map player by Map image item in data management center window!"));
    QCOMPARE(message.styleSheet, UiServices::darkStyleSheet);
}

void TestLxDocument::currentRecordsActivateTheirStacks()
{
    m_doc->setUndoGroup(m_group);
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    LxPanoInfo *room = newPano(QStringLiteral("Room"));
    m_doc->panoModel.appendPanos({hall, room});
    LxPanoInfo *plan = newPano(QStringLiteral("Plan"));
    m_doc->mapModel.appendMap(plan);
    auto *window = new PopWindow;
    m_doc->popWndModel.addPopWindow(window);

    // No state has been entered yet, so the document is still in state 0, and even there the
    // current panorama's stack becomes the active one.
    m_doc->setCurrentPano(hall);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
    m_doc->setCurrentPano(room);
    m_doc->setCurrentPano(hall);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
    // hall was made current twice but its stack is held once, which leaves one stack for each of
    // the two panoramas.
    QCOMPARE(m_group->stacks().size(), 2);

    // No panorama: the signal goes out, the active stack stays.
    QSignalSpy panoSpy(m_doc, &LxDocument::currentPanoChanged);
    m_doc->setCurrentPano(nullptr);
    QCOMPARE(panoSpy.size(), 1);
    QCOMPARE(panoSpy.first().first().value<LxPanoInfo *>(), nullptr);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);

    // A map or a window made current while a panorama is edited (picked in
    // its list) leaves the panorama's history active: the stage's next step
    // is the panorama's. Entering its state makes its history the active one.
    m_doc->setCurrentMap(plan);
    m_doc->setCurrentPopWnd(window);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
    m_doc->enterEditStatus(LxDocument::MapItems);
    QCOMPARE(m_group->activeStack(), &plan->undoStack);
    // The same rule seen from the map's side: a panorama or window made current while a map is
    // edited leaves the map's stack active.
    m_doc->setCurrentPano(room);
    m_doc->setCurrentPopWnd(window);
    QCOMPARE(m_group->activeStack(), &plan->undoStack);
    m_doc->enterEditStatus(LxDocument::PopupWindowItems);
    QCOMPARE(m_group->activeStack(), &window->undoStack);
    m_doc->setCurrentPano(hall);
    m_doc->setCurrentMap(plan);
    QCOMPARE(m_group->activeStack(), &window->undoStack);
    // One stack each for hall, room, plan and window, however often they were made current or
    // their states entered.
    QCOMPARE(m_group->stacks().size(), 4);
}

void TestLxDocument::editStatesActivateTheirStacks()
{
    m_doc->setUndoGroup(m_group);
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    m_doc->panoModel.appendPano(hall);
    LxPanoInfo *plan = newPano(QStringLiteral("Plan"));
    m_doc->mapModel.appendMap(plan);
    m_doc->setCurrentPano(hall);
    m_doc->setCurrentMap(plan);
    // The map was made current last, yet the panorama's stack stays active, as no map state was
    // entered.
    QCOMPARE(m_group->activeStack(), &hall->undoStack);

    m_doc->enterEditStatus(4);
    // The web map has one stack inside the document itself, so this state needs no current record.
    QCOMPARE(m_group->activeStack(), &m_doc->webMapInfo.undoStack);
    // The global skin has no stack of its own and uses that of the current panorama. That is why
    // commandsNeedAnActiveStack() sees commands refused in this state while there is no panorama.
    m_doc->enterEditStatus(1);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
    // The detour over state 4 makes another stack active first. Without it hall's stack would be
    // active already, and the check after state 2 would pass even if entering 2 did nothing.
    m_doc->enterEditStatus(4);
    m_doc->enterEditStatus(2);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
    m_doc->enterEditStatus(4);
    m_doc->enterEditStatus(3);
    QCOMPARE(m_group->activeStack(), &plan->undoStack);
    // The tour's edits keep none, and the stage edits nothing else.
    m_doc->enterEditStatus(6);
    QVERIFY(!m_group->activeStack());
    // Making a panorama current normally activates its stack; in state 6 it must not, or an undo
    // would change a panorama that is not on the stage.
    m_doc->setCurrentPano(hall);
    QVERIFY(!m_group->activeStack());
    m_doc->enterEditStatus(2);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);
}

void TestLxDocument::delStackOnActiveAndForeignStacks()
{
    m_doc->setUndoGroup(m_group);
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    LxPanoInfo *room = newPano(QStringLiteral("Room"));
    m_doc->panoModel.appendPanos({hall, room});
    // Both are made current, because that is what puts their stacks into the group. hall comes
    // second so that it ends up active and room's stack is the inactive one.
    m_doc->setCurrentPano(room);
    m_doc->setCurrentPano(hall);

    // A stack the group does not hold changes nothing.
    QUndoStack foreign;
    m_doc->delStack(&foreign);
    QCOMPARE(m_group->stacks().size(), 2);
    QCOMPARE(m_group->activeStack(), &hall->undoStack);

    // An inactive stack leaves the active one in place.
    m_doc->delStack(&room->undoStack);
    QCOMPARE(m_group->stacks(), QList<QUndoStack *>{&hall->undoStack});
    QCOMPARE(m_group->activeStack(), &hall->undoStack);

    m_doc->delStack(&hall->undoStack);
    // Removing the active stack, here the last one left, empties the group and leaves it with no
    // active stack.
    QVERIFY(m_group->stacks().isEmpty());
    QVERIFY(!m_group->activeStack());
}

// setUndoGroup() is not called here, so the document has no group. Each call below that would
// normally touch one has to do the rest of its work without it.
void TestLxDocument::worksWithoutUndoGroup()
{
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    m_doc->panoModel.appendPano(hall);
    auto *window = new PopWindow;
    m_doc->popWndModel.addPopWindow(window);
    QSignalSpy panoSpy(m_doc, &LxDocument::currentPanoChanged);

    m_doc->setCurrentPano(hall);
    m_doc->setCurrentPopWnd(window);
    m_doc->enterEditStatus(4);
    m_doc->enterEditStatus(2);
    m_doc->delStack(&hall->undoStack);

    // One signal, from setCurrentPano(). Neither the window, the two state changes nor delStack()
    // sends another.
    QCOMPARE(panoSpy.size(), 1);
    QCOMPARE(m_doc->currentPano, hall);
    QCOMPARE(m_doc->currentPopWnd, window);
    QCOMPARE(m_doc->currentEditStatus(), 2);

    bool alive = false;
    // pushCommand() takes the command over even when it answers false: the flag is false
    // afterwards, so the refused command was deleted and the caller must not touch it again.
    QVERIFY(!m_doc->pushCommand(new TrackedCommand(&alive)));
    QVERIFY(!alive);
}

void TestLxDocument::commandsNeedAnActiveStack()
{
    m_doc->setUndoGroup(m_group);
    // Editing the global skin of a project without panoramas: nothing to
    // push the command onto, so it is refused.
    m_doc->enterEditStatus(1);
    bool alive = false;
    QVERIFY(!m_doc->pushCommand(new TrackedCommand(&alive)));
    QVERIFY(!alive);

    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    m_doc->panoModel.appendPano(hall);
    // The state is still 1; making a panorama current is enough to give the global skin a stack to
    // push onto.
    m_doc->setCurrentPano(hall);
    QVERIFY(m_doc->pushCommand(new TrackedCommand(&alive)));
    QVERIFY(alive);
    QCOMPARE(hall->undoStack.count(), 1);
    // The stack owns the command: it goes with the stack's history, before
    // the flag it reports to does.
    hall->undoStack.clear();
    QVERIFY(!alive);
}

void TestLxDocument::currentRecordSignals()
{
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    m_doc->panoModel.appendPano(hall);
    LxPanoInfo *plan = newPano(QStringLiteral("Plan"));
    m_doc->mapModel.appendMap(plan);
    auto *tour = new LxTour;
    m_doc->tourModel.appendTour(tour);
    auto *window = new PopWindow;
    m_doc->popWndModel.addPopWindow(window);

    // The spies are created after the records were appended, so they start empty.
    QSignalSpy pano(m_doc, &LxDocument::currentPanoChanged);
    QSignalSpy panoPro(m_doc, &LxDocument::currentPanoProChanged);
    QSignalSpy map(m_doc, &LxDocument::currentMapChanged);
    QSignalSpy tourSpy(m_doc, &LxDocument::currentTourChanged);
    QSignalSpy popup(m_doc, &LxDocument::currentPopupWindow);
    QSignalSpy tourPano(m_doc, &LxDocument::tourPanoChanged);
    QSignalSpy selected(m_doc, &LxDocument::itemSelected);
    QSignalSpy model(m_doc, &LxDocument::WidgetModelChanged);

    m_doc->setCurrentPano(hall);
    // takeFirst() removes the signal it returns. The spy is empty again afterwards, and later
    // checks on it see new signals alone.
    QCOMPARE(pano.takeFirst().first().value<LxPanoInfo *>(), hall);
    m_doc->setCurrentMap(plan);
    QCOMPARE(map.takeFirst().first().value<LxPanoInfo *>(), plan);
    // One each from the panorama and the map. The tour and the window add none, so the count is
    // still 2 further down.
    QCOMPARE(model.size(), 2);
    m_doc->setCurrentTour(tour);
    QCOMPARE(tourSpy.takeFirst().first().value<LxTour *>(), tour);
    m_doc->setCurrentPopWnd(window);
    QCOMPARE(popup.takeFirst().first().value<PopWindow *>(), window);
    QCOMPARE(m_doc->currentPopWnd, window);
    QCOMPARE(model.size(), 2);

    m_doc->curPanoProChanged();
    QCOMPARE(panoPro.takeFirst().first().value<LxPanoInfo *>(), hall);
    // A changed map property is reported through currentMapChanged once more, whereas the panorama
    // has a separate signal for its properties.
    m_doc->curMapProChanged();
    QCOMPARE(map.takeFirst().first().value<LxPanoInfo *>(), plan);
    m_doc->PanoForTourChanged(hall);
    QCOMPARE(tourPano.takeFirst().first().value<LxPanoInfo *>(), hall);

    // A selection goes to the property dock; an empty one shows the
    // current record of the state again.
    FakeWidgetItem item;
    m_doc->selectItems({&item});
    QCOMPARE(selected.size(), 1);
    m_doc->enterEditStatus(2);
    m_doc->selectItems({});
    // The spy was emptied above, so this one signal comes from the empty selection in state 2.
    QCOMPARE(pano.size(), 1);
    m_doc->setCurrentMap(plan);
    // Drops the signal that setCurrentMap() has just sent, so that the count below is that of the
    // empty selection.
    map.clear();
    m_doc->enterEditStatus(3);
    m_doc->selectItems({});
    QCOMPARE(map.size(), 1);
    m_doc->enterEditStatus(4);
    m_doc->selectItems({});
    // In state 4 an empty selection repeats neither record, so both counts stay at 1.
    QCOMPARE(pano.size(), 1);
    QCOMPARE(map.size(), 1);
}

void TestLxDocument::containerByEditState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("widgetType");
    QTest::addColumn<bool>("withRecords");
    // A word instead of a pointer, because the records whose lists are compared are made only in
    // the test itself.
    QTest::addColumn<QString>("container");

    QTest::newRow("nothing edited") << 0 << 5 << true << "none";
    QTest::newRow("global skin") << 1 << 5 << true << "stage";
    // In the same state the widget type decides: type 15 belongs to the list of pop-up windows,
    // type 5 to the stage.
    QTest::newRow("global pop-up window") << 1 << 15 << true << "windows";
    QTest::newRow("panorama") << 2 << 5 << true << "pano";
    QTest::newRow("no panorama") << 2 << 5 << false << "none";
    QTest::newRow("map") << 3 << 5 << true << "map";
    QTest::newRow("no map") << 3 << 5 << false << "none";
    // Works without current records, since the web map is part of the document.
    QTest::newRow("web map") << 4 << 9 << false << "webmap";
    QTest::newRow("pop-up window") << 5 << 5 << true << "window";
    QTest::newRow("no pop-up window") << 5 << 5 << false << "none";
    QTest::newRow("timeline") << 6 << 5 << true << "none";
}

void TestLxDocument::containerByEditState()
{
    QFETCH(int, state);
    QFETCH(int, widgetType);
    QFETCH(bool, withRecords);
    QFETCH(QString, container);

    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    m_doc->panoModel.appendPano(hall);
    LxPanoInfo *plan = newPano(QStringLiteral("Plan"));
    m_doc->mapModel.appendMap(plan);
    auto *window = new PopWindow;
    m_doc->popWndModel.addPopWindow(window);
    // The records are in the models either way; the flag decides whether they are made current. So
    // the "no map" row does get into state 3, as the map model is not empty, and then finds no
    // current map.
    if (withRecords) {
        m_doc->setCurrentPano(hall);
        m_doc->setCurrentMap(plan);
        m_doc->setCurrentPopWnd(window);
    }
    m_doc->enterEditStatus(state);

    // The lists are compared by address, as empty lists would all be equal by content. A word that
    // is not a key also gives a null pointer, just like "none", so the words must match the
    // table's exactly.
    const QHash<QString, QVector<WidgetItem *> *> expected{
        {QStringLiteral("none"), nullptr},
        {QStringLiteral("stage"), &m_doc->stageItems},
        {QStringLiteral("windows"), &m_doc->popWndModel.records},
        {QStringLiteral("pano"), &hall->items},
        {QStringLiteral("map"), &plan->items},
        {QStringLiteral("webmap"), &m_doc->webMapInfo.items},
        {QStringLiteral("window"), &window->items},
    };
    QCOMPARE(m_doc->getWidgetItemArrayByEditStatus(widgetType), expected.value(container));
}

void TestLxDocument::hasItemOfTypeSearchesPopupWindows()
{
    auto *button = new FakeWidgetItem(WidgetType::Button);
    auto *odd = new FakeWidgetItem(21);
    m_doc->stageItems << button << odd;
    auto *window = new PopWindow;
    window->items.append(new FakeWidgetItem(WidgetType::Image));
    m_doc->popWndModel.addPopWindow(window);
    // Items of a panorama do not count.
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    hall->items.append(new FakeWidgetItem(WidgetType::Hotspot));
    m_doc->panoModel.appendPano(hall);

    QVERIFY(m_doc->hasItemOfType(WidgetType::Button));
    QVERIFY(m_doc->hasItemOfType(WidgetType::Image));
    QVERIFY(!m_doc->hasItemOfType(WidgetType::Hotspot));
    QVERIFY(!m_doc->hasItemOfType(WidgetType::Map));
    // odd, with this very type, is on the stage, and still the answer is no: 21 is not a type the
    // search accepts.
    QVERIFY(!m_doc->hasItemOfType(21));
    // This number has the same low 16 bits as Button, which is on the stage. A search that cut the
    // type down to 16 bits would wrongly find it.
    QVERIFY(!m_doc->hasItemOfType(-65536 + WidgetType::Button));

    // The stage owns its items, not the document.
    m_doc->stageItems.clear();
    delete button;
    delete odd;
}

void TestLxDocument::addTourCoversEveryPanorama()
{
    m_doc->panoModel.appendPanos({newPano(QStringLiteral("A")), newPano(QStringLiteral("B")),
                                  newPano(QStringLiteral("C"))});
    m_doc->enterEditStatus(2);
    QSignalSpy tourSpy(m_doc, &LxDocument::currentTourChanged);
    QSignalSpy stateSpy(m_doc, &LxDocument::editStateChanged);

    m_doc->addTour();
    QCOMPARE(m_doc->tourModel.rowCount(), 1);
    LxTour *tour = m_doc->tourModel.records.first();
    QCOMPARE(tour->name, QStringLiteral("Tour"));
    QCOMPARE(tour->layers.size(), 1);
    QCOMPARE(tour->layers.first()->type, int(LxLayer::PanoramaLayer));
    // Two frames for each of the three panoramas, in the order of the model: A, A, B, B, C, C.
    QCOMPARE(tour->layers.first()->frames.size(), 6);
    QList<LxPanoInfo *> shown;
    for (const LxFrameInfo *frame : std::as_const(tour->layers.first()->frames))
        shown.append(frame->pano);
    QCOMPARE(shown, (QList<LxPanoInfo *>{m_doc->panoModel.panoAt(0), m_doc->panoModel.panoAt(0),
                                         m_doc->panoModel.panoAt(1), m_doc->panoModel.panoAt(1),
                                         m_doc->panoModel.panoAt(2), m_doc->panoModel.panoAt(2)}));
    QCOMPARE(m_doc->currentTour, tour);
    QCOMPARE(tourSpy.size(), 1);
    // Adding a tour makes it current and also moves the document from state 2 to state 6.
    QCOMPARE(m_doc->currentEditStatus(), 6);
    QCOMPARE(stateSpy.takeFirst().first().toInt(), 6);

    m_doc->addTour();
    // The first tour has no number; counting starts with the second.
    QCOMPARE(m_doc->tourModel.records.at(1)->name, QStringLiteral("Tour 2"));
    QCOMPARE(m_doc->currentTour, m_doc->tourModel.records.at(1));
}

void TestLxDocument::removePopWndActionsReachesEveryItem()
{
    const QStringList both{QStringLiteral("Info"), QStringLiteral("Help")};
    FakeWidgetItem *onStage = itemShowing(both);
    m_doc->stageItems.append(onStage);
    LxPanoInfo *hall = newPano(QStringLiteral("Hall"));
    // The second item shows "Info" alone. Once that name is removed its action has no window left,
    // and the action itself is expected to go, hence the row count of 0 below.
    hall->items << itemShowing(both) << itemShowing({QStringLiteral("Info")});
    m_doc->panoModel.appendPano(hall);
    LxPanoInfo *plan = newPano(QStringLiteral("Plan"));
    plan->items << itemShowing(both);
    m_doc->mapModel.appendMap(plan);
    m_doc->webMapInfo.items << itemShowing(both);
    auto *help = new PopWindow;
    help->name = QStringLiteral("Help");
    help->items << itemShowing(both);
    m_doc->popWndModel.addPopWindow(help);

    m_doc->removePopWndActions({QStringLiteral("Info")});

    const QStringList left{QStringLiteral("Help")};
    QCOMPARE(windowsShownBy(onStage), left);
    QCOMPARE(windowsShownBy(hall->items.at(0)), left);
    QCOMPARE(hall->items.at(1)->actionModel.rowCount(), 0);
    QCOMPARE(windowsShownBy(plan->items.at(0)), left);
    QCOMPARE(windowsShownBy(m_doc->webMapInfo.items.at(0)), left);
    QCOMPARE(windowsShownBy(help->items.at(0)), left);

    // Taken out of the document before the delete. An item still listed there would be reached
    // again when cleanup() destroys the document.
    m_doc->stageItems.clear();
    delete onStage;
}

void TestLxDocument::popupWindowsAsTheActionsSeeThem()
{
    m_doc->stageWidth = 1024;
    m_doc->stageHeight = 768;
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->anchor = 2;
    window->setRect(0, 0, 200, 100);
    window->setPos(30, 40);
    m_doc->popWndModel.addPopWindow(window);

    // Asks through the interface and not the document, so the values arrive the way a user of
    // PopupWindowLayout gets them: position from setPos(), size from setRect().
    const PopupWindowLayout &layout = *m_doc;
    QCOMPARE(layout.stageSize(), QSize(1024, 768));
    const QVector<PopupWindowLayout::Window> windows = layout.popupWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().name, QStringLiteral("Info"));
    QCOMPARE(windows.first().anchor, 2);
    QCOMPARE(windows.first().position, QPointF(30, 40));
    QCOMPARE(windows.first().size, QSizeF(200, 100));
}

void TestLxDocument::skinItemsThatNeverReachedAStageGoWithIt()
{
    // As the project reader leaves them when no stage is made, or the
    // project fails to open after its skin was read.
    CountedWidgetItem::alive = 0;
    CountedWidgetItem placed;
    CountedWidgetItem held;
    // An item with a parent counts as standing somewhere, and the document must leave it alone.
    // Both items are local variables, so deleting one of them would be an error in any case.
    placed.setParentItem(&held);
    {
        // A document of its own, since it has to be destroyed inside the test. Of the four items
        // alive in the block, the two without a parent go with it, which leaves 2.
        LxDocument document(QStringLiteral("/tmp/project/read.lx"));
        document.stageItems << new CountedWidgetItem << new CountedWidgetItem << &placed;
    }
    // The items that stand somewhere stay their holders'.
    QCOMPARE(CountedWidgetItem::alive, 2);
    // Locals are destroyed in reverse order, held before placed. The link is cut first so that
    // held has no child to delete when it goes.
    placed.setParentItem(nullptr);
}

// The test class is declared in this .cpp, so the code moc generates for it is included after it.
QTEST_MAIN(TestLxDocument)
#include "tst_lxdocument.moc"
