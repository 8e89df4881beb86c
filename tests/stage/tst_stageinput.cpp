/*
 * Drives the stage with synthetic mouse and key events and checks what they do to the document,
 * the selection and the undo histories. Before each test or data row, init builds a fresh stage
 * with a panorama, a map, a pop-up window and two items, and leaves it in panorama editing; enter
 * then moves on to the state under test. Events go to the viewport, the view or the scene itself,
 * and scene positions pass through viewPoint to become viewport pixels. Results are read from the
 * record lists, the edit state and the active undo stack, which changes with the state.
 */
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "stage/dataselectqmenu.h"
#include "stage/keyrepeat.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"

#include "../viewer/playerfixtures.h"
#include "workwait.h"

#include <QGraphicsPolygonItem>
#include <QGraphicsProxyWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace {

// The fake dialogs, with an author who reads each message for a moment
// before answering, the program running on meanwhile.
class PausingUiServices : public FakeUiServices
{
public:
    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        // qWait runs the event loop, so timers that fall due and events that are posted while the
        // question is open are handled before the answer comes back. The code that asks has to
        // cope with that, as it would with a real dialog.
        QTest::qWait(150);
        return FakeUiServices::showMessage(parent, message);
    }
};

} // namespace

// Qt Test runs the private slots as tests: initTestCase once, init and cleanup around each row,
// and a slot ending in _data first, to supply the rows of the test it is named after. No test may
// count on what another left behind.
class TestStageInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragIsOneUndoableMove_data();
    void dragIsOneUndoableMove();
    void arrowKeysNudgeUndoably_data();
    void arrowKeysNudgeUndoably();
    void unmarkedRepeatsGoOnWithTheirStep_data();
    void unmarkedRepeatsGoOnWithTheirStep();
    void deleteKeysDeleteUndoably_data();
    void deleteKeysDeleteUndoably();
    void deletingPopupWindowAsksAndUndoes_data();
    void deletingPopupWindowAsksAndUndoes();
    void copyKeyCopiesSelection();
    void toolClickCreatesItemAndResetsTool();
    void toolClickOutsidePopupWindowCreatesNothing();
    void polygonIsDrawnPointByPoint();
    void doubleClickSwitchesEditState_data();
    void doubleClickSwitchesEditState();
    void timelineViewerTurnsWithTheMouse_data();
    void timelineViewerTurnsWithTheMouse();
    void rightClickOpensMenuOfState_data();
    void rightClickOpensMenuOfState();

private:
    // Enters the state from panorama editing, with the state's record
    // current.
    void enter(int state);
    // The result is rounded to whole viewport pixels, so positions compared exactly after a drag
    // need steps that come out whole. It depends on the view's present scroll position and has to
    // be worked out anew if the view moves.
    QPoint viewPoint(QPointF scenePos) const { return m_stage->view->mapFromScene(scenePos); }
    QPointF centreOf(const QGraphicsItem *item) const { return item->sceneBoundingRect().center(); }
    // Null when no history is active, as happens with neither a panorama nor a window current;
    // tests that may get there check it before use.
    QUndoStack *activeStack() const { return m_stage->undoGroup.activeStack(); }
    QWidget *viewport() const { return m_stage->view->viewport(); }
    // Emits the document's own signal in place of a click in the tool box, so the scene learns of
    // the tool by the document's signal alone.
    void chooseTool(int tool) { emit m_stage->document->setWidgetType(tool); }

    // The test owns these two, and cleanup deletes them. The records and items below are handed to
    // the document's models and lists in init, so the pointers to them are borrowed and end with
    // the stage.
    StageFixture *m_stage = nullptr;
    FakeUiServices *m_ui = nullptr;
    LxPanoInfo *m_hall = nullptr;
    LxPanoInfo *m_plan = nullptr;
    PopWindow *m_window = nullptr;
    FakeWidgetItem *m_button = nullptr;  // on the panorama
    FakeWidgetItem *m_mapItem = nullptr; // in the global skin
};

void TestStageInput::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestStageInput::init()
{
    // The services come before the stage and go after it, so a question asked at any time in the
    // stage's life finds somebody to answer.
    m_ui = new FakeUiServices;
    m_stage = new StageFixture;
    LxDocument *document = m_stage->document;
    // The tool box goes back to the pointer when the stage asks.
    connect(document, &LxDocument::resetWidgetType, document, [document] { emit document->setWidgetType(0); });

    m_hall = m_stage->addPano(QStringLiteral("Hall"));
    m_plan = m_stage->addMap(QStringLiteral("Plan"));
    m_window = new PopWindow;
    m_window->name = QStringLiteral("Info");
    // The window is 200 by 150 and stands at (300, 200), so it covers 300 to 500 across and 200 to
    // 350 down. The test that clicks beside it at (50, 50) relies on this.
    m_window->setRect(0, 0, 200, 150);
    m_window->setPos(300, 200);
    document->popWndModel.addPopWindow(m_window);

    // One item for the skin and one for the panorama, placed apart from each other and from (700,
    // 550), where later tests click to reach the viewer or the frame with no item in the way.
    m_mapItem = new FakeWidgetItem(WidgetType::Map);
    m_mapItem->setPos(30, 300);
    document->stageItems.append(m_mapItem);
    m_button = new FakeWidgetItem(WidgetType::Button);
    m_button->setPos(500, 100);
    m_hall->items.append(m_button);

    // The button is already in the panorama's list at this point, so it comes onto the stage with
    // its record. The tests click and select it without adding it themselves.
    document->setCurrentPano(m_hall);
    document->enterEditStatus(LxDocument::PanoramaItems);

    // The view has to be large enough for the spots the tests click, and on screen before the
    // first event, so that its size and scroll position are settled when viewPoint is used.
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
}

void TestStageInput::cleanup()
{
    // Qt Test calls this after a failed check too, so it can't assume that the test reached its
    // end. The stage is deleted while the services still exist.
    delete m_stage;
    m_stage = nullptr;
    delete m_ui;
    m_ui = nullptr;
}

void TestStageInput::enter(int state)
{
    LxDocument *document = m_stage->document;
    // The window is made current first, because entering the state shows the current window. For
    // the map the order is the other way round: the state first, then the record.
    if (state == LxDocument::PopupWindowItems)
        document->setCurrentPopWnd(m_window);
    document->enterEditStatus(state);
    if (state == LxDocument::MapItems)
        document->setCurrentMap(m_plan);
}

void TestStageInput::dragIsOneUndoableMove_data()
{
    // The steps are even, so that half of each is a whole number of pixels as well: (-30, -20)
    // goes by way of (-15, -10). Rounding in viewPoint then doesn't disturb the exact comparison
    // of positions.
    QTest::addColumn<QPointF>("step");
    QTest::newRow("straight right") << QPointF(60, 0);
    QTest::newRow("up and left") << QPointF(-30, -20);
    QTest::newRow("click without moving") << QPointF(0, 0);
}

void TestStageInput::dragIsOneUndoableMove()
{
    QFETCH(QPointF, step);
    const QPointF start = m_button->pos();
    const QPointF grab = centreOf(m_button);

    // Two moves lie between press and release, to show that the history gets one step for the
    // whole drag and not one for each mouse move.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, viewPoint(grab));
    QTest::mouseMove(viewport(), viewPoint(grab + step / 2));
    QTest::mouseMove(viewport(), viewPoint(grab + step));
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, viewPoint(grab + step));

    QVERIFY(m_button->isSelected());
    QCOMPARE(m_button->pos(), start + step);
    // A press and release on the same spot selects the item but must leave the history empty.
    // There is nothing to undo then, so the row ends here.
    if (step.isNull()) {
        QCOMPARE(activeStack()->count(), 0);
        return;
    }
    QCOMPARE(activeStack()->count(), 1);
    activeStack()->undo();
    QCOMPARE(m_button->pos(), start);
    activeStack()->redo();
    QCOMPARE(m_button->pos(), start + step);
}

void TestStageInput::arrowKeysNudgeUndoably_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("panorama") << int(LxDocument::PanoramaItems);
    QTest::newRow("global skin") << int(LxDocument::GlobalSkin);
    QTest::newRow("map") << int(LxDocument::MapItems);
    QTest::newRow("pop-up window child") << int(LxDocument::PopupWindowItems);
}

// Each press of an arrow key moves the selection a pixel its way and is an
// undo step of the state's history; a key held down moves it on in the
// step of its press. Keys that move nothing record nothing, and no key
// scrolls the view.
void TestStageInput::arrowKeysNudgeUndoably()
{
    QFETCH(int, state);
    // The list and the history start as the panorama's. For the global skin the list alone is
    // exchanged, because steps made on the skin go onto the current panorama's history; a map and
    // a window each have a history of their own.
    QVector<WidgetItem *> *list = &m_hall->items;
    QUndoStack *history = &m_hall->undoStack;
    if (state == LxDocument::GlobalSkin) {
        list = &m_stage->document->stageItems;
    } else if (state == LxDocument::MapItems) {
        list = &m_plan->items;
        history = &m_plan->undoStack;
    } else if (state == LxDocument::PopupWindowItems) {
        list = &m_window->items;
        history = &m_window->undoStack;
    }
    // The map and the window have no items from init. The new item has to be in the list before
    // the state is entered, since entering is what brings the list's items onto the stage, as the
    // check of its scene shows.
    if (list->isEmpty()) {
        auto *item = new FakeWidgetItem;
        item->setPos(40, 30);
        list->append(item);
    }
    enter(state);
    QCOMPARE(activeStack(), history);
    WidgetItem *item = list->last();
    QCOMPARE(item->scene(), m_stage->scene);
    item->setSelected(true);
    const QPointF start = item->pos();
    // Here `at` is the total offset from the start after the press, and `repeats` counts the
    // repeats that follow the first press. The second entry makes one move and three repeats, four
    // pixels left, and so goes from -1 to -5; the last makes three pixels up, from 1 to -2.
    const struct { int key; int repeats; QPointF at; } presses[] = {
        {Qt::Key_Left, 0, {-1, 0}}, {Qt::Key_Left, 3, {-5, 0}}, {Qt::Key_Down, 0, {-5, 1}},
        {Qt::Key_Right, 1, {-3, 1}}, {Qt::Key_Up, 2, {-3, -2}}};
    for (const auto &press : presses) {
        StageInput::holdKey(*m_stage, press.key, press.repeats);
        QCOMPARE(item->pos(), start + press.at);
    }
    // Five presses give five steps although they move the item eleven pixels in all. The first two
    // are both Left and still stay apart, since the key was let go between them.
    QCOMPARE(history->count(), int(std::size(presses)));

    // Any other key leaves the selection where it stands.
    for (int key : {int(Qt::Key_A), int(Qt::Key_Escape), int(Qt::Key_Shift)})
        StageInput::holdKey(*m_stage, key, 2);
    QCOMPARE(item->pos(), start + presses[std::size(presses) - 1].at);
    QCOMPARE(history->count(), int(std::size(presses)));
    // A scroll area scrolls on arrow keys that the scene leaves unaccepted, so a value other than
    // 0 would mean that a key got past the scene.
    QCOMPARE(m_stage->view->horizontalScrollBar()->value(), 0);

    // Undoing a step leads to the offset of the press before it, and undoing the first leads to
    // the start. The first round, for instance, takes back the three pixels up and goes from (-3,
    // -2) to (-3, 1).
    for (int step = int(std::size(presses)) - 1; step >= 0; --step) {
        history->undo();
        QCOMPARE(item->pos(), start + (step > 0 ? presses[step - 1].at : QPointF()));
    }
    for (const auto &press : presses) {
        history->redo();
        QCOMPARE(item->pos(), start + press.at);
    }
}

void TestStageInput::unmarkedRepeatsGoOnWithTheirStep_data()
{
    // `between` names what happens between two runs of four presses, and `steps` is the number of
    // undo steps expected at the end: one if the second run still counts as the same hold, two if
    // it is a step of its own, three if what came between is a step as well.
    QTest::addColumn<QString>("between");
    QTest::addColumn<int>("steps");
    QTest::newRow("nothing") << QString() << 1;
    QTest::newRow("nothing, late, one time of the window system")
        << QStringLiteral("late with the release's time") << 1;
    QTest::newRow("the key tapped again, by the window system's times")
        << QStringLiteral("tapped with the window system's times") << 2;
    QTest::newRow("another key") << QStringLiteral("key") << 2;
    QTest::newRow("a click on the item") << QStringLiteral("click") << 2;
    QTest::newRow("the selection changed and back") << QStringLiteral("selection") << 2;
    QTest::newRow("the key up for longer than between repeats") << QStringLiteral("pause") << 2;
    QTest::newRow("another step") << QStringLiteral("step") << 3;
}

// A key held down as a busy machine reports it: each repeat a release and a
// press that no one marked as repeated, the key up for as long as the
// keyboard takes between two repeats. It moves the selection in one undo
// step; anything between two of its presses ends that step, and the presses
// after it are a step of their own.
void TestStageInput::unmarkedRepeatsGoOnWithTheirStep()
{
    QFETCH(QString, between);
    QFETCH(int, steps);
    LxScene *scene = m_stage->scene;
    ManualTickClock &clock = m_stage->keyClock;
    // The time between two repeats in whole milliseconds, from the platform's rate: 30 repeats a
    // second give 33. The clock is advanced by hand, so the test doesn't wait for real time to
    // pass.
    const int interval = 1000 / QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    m_button->setSelected(true);
    const QPointF start = m_button->pos();
    const ulong releaseTime = 7000;
    // Sent straight to the scene and without the auto-repeat mark, which a QKeyEvent has only if
    // it is asked for. With the time left at 0 the gap between release and press is measured by
    // the clock; a time from the window system takes precedence over it, as the rows with times
    // show.
    const auto press = [&](ulong time = 0) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        down.setTimestamp(time);
        QCoreApplication::sendEvent(scene, &down);
    };
    const auto release = [&](ulong time = 0) {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        up.setTimestamp(time);
        QCoreApplication::sendEvent(scene, &up);
    };
    // The clock moves on between the release and the press and not between the press and the next
    // release, because the time the key is up is what tells a repeat from a new press.
    const auto repeat = [&] {
        release();
        clock.advance(interval);
        press();
    };

    press();
    for (int i = 0; i < 3; ++i)
        repeat();
    // One press and three repeats, a pixel each.
    QCOMPARE(m_button->pos(), start + QPointF(4, 0));
    if (between == QLatin1String("late with the release's time")) {
        // The clock says the press came ten times later than a repeat may, but both events carry
        // the same window system time. The program was late and the key was not up, so the hold
        // goes on.
        release(releaseTime);
        clock.advance(10 * KeyRepeat::longestRepeatGap());
        press(releaseTime);
    } else if (between == QLatin1String("tapped with the window system's times")) {
        // The author lifts the key and presses it again soon, though later
        // than a repeat comes; the program gets both at once.
        release(releaseTime);
        clock.advance(interval);
        // By the clock one interval has passed, which would do for a repeat. The event times are
        // four repeat intervals apart, and they decide: the key was really let go.
        press(releaseTime + 4 * ulong(KeyRepeat::repeatInterval()));
    } else {
        if (between == QLatin1String("key")) {
            // The key moves nothing and records nothing, yet it ends the step, so the next press
            // of Right can't be joined to the earlier ones.
            QTest::keyClick(m_stage->view, Qt::Key_A);
        } else if (between == QLatin1String("click")) {
            QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(centreOf(m_button)));
            QVERIFY(m_button->isSelected());
        } else if (between == QLatin1String("selection")) {
            // The selection ends up as it was. That it changed at all is enough to end the step,
            // so comparing the selected items before and after would not do.
            m_button->setSelected(false);
            m_button->setSelected(true);
        } else if (between == QLatin1String("step")) {
            // Changing the rectangle puts a step of its own between the two runs and leaves the
            // position alone, so this row too ends eight pixels to the right, with three steps.
            LxScene::reshape(*m_button, [this] { m_button->setRect(0, 0, 90, 40); });
        }
        release();
        // For the pause the gap is one millisecond more than the longest that still counts as a
        // repeat, the first value on the far side of the limit.
        clock.advance(between == QLatin1String("pause") ? KeyRepeat::longestRepeatGap() + 1 : interval);
        press();
    }
    for (int i = 0; i < 3; ++i)
        repeat();
    release();
    // Both runs together: four pixels before what came between and four after it, whichever row is
    // run.
    QCOMPARE(m_button->pos(), start + QPointF(8, 0));
    QCOMPARE(activeStack()->count(), steps);

    // The last step takes back the presses after what came between, or
    // all of them.
    activeStack()->undo();
    // With one step, undo goes all the way back to the start. With two or three, the last step is
    // the second run, and the four pixels of the first remain.
    QCOMPARE(m_button->pos(), start + QPointF(steps == 1 ? 0 : 4, 0));
}

void TestStageInput::deleteKeysDeleteUndoably_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("state");
    QTest::newRow("delete, panorama") << int(Qt::Key_Delete) << int(LxDocument::PanoramaItems);
    QTest::newRow("backspace, panorama") << int(Qt::Key_Backspace) << int(LxDocument::PanoramaItems);
    QTest::newRow("delete, global skin") << int(Qt::Key_Delete) << int(LxDocument::GlobalSkin);
    QTest::newRow("delete, pop-up window child") << int(Qt::Key_Delete) << int(LxDocument::PopupWindowItems);
}

void TestStageInput::deleteKeysDeleteUndoably()
{
    QFETCH(int, key);
    QFETCH(int, state);
    QVector<WidgetItem *> *list = &m_hall->items;
    if (state == LxDocument::GlobalSkin) {
        list = &m_stage->document->stageItems;
    } else if (state == LxDocument::PopupWindowItems) {
        // The window has no items from init, so the row brings its own. The panorama and the skin
        // already have one, and the last in the list is the one deleted.
        auto *child = new FakeWidgetItem;
        m_window->items.append(child);
        list = &m_window->items;
    }
    enter(state);
    WidgetItem *victim = list->last();
    QCOMPARE(victim->scene(), m_stage->scene);
    victim->setSelected(true);

    QTest::keyClick(m_stage->view, Qt::Key(key));
    // The item has left the list and the scene but must not be deleted, for the history still
    // needs it. The lines below ask the same pointer for its scene, and undo has to put that very
    // object back.
    QVERIFY(!list->contains(victim));
    QVERIFY(!victim->scene());
    activeStack()->undo();
    QVERIFY(list->contains(victim));
    QCOMPARE(victim->scene(), m_stage->scene);
}

void TestStageInput::deletingPopupWindowAsksAndUndoes_data()
{
    QTest::addColumn<bool>("onPanorama");
    QTest::addColumn<bool>("agreed");
    QTest::newRow("on a panorama, agreed") << true << true;
    QTest::newRow("on a panorama, refused") << true << false;
    QTest::newRow("without a panorama") << false << true;
}

// A click where the shown window holds no item selects it; Delete asks, as
// the PopWindow List does, naming what goes with it. On a panorama the step
// goes onto its history, and undo brings back the window with its items and
// the actions that named it, and nothing else; without a panorama the
// question says the deletion cannot be undone, and undo changes nothing.
// Another open project is left alone.
void TestStageInput::deletingPopupWindowAsksAndUndoes()
{
    QFETCH(bool, onPanorama);
    QFETCH(bool, agreed);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    // Made after the services of init, this object is the one that gets the question, as the count
    // of its messages shows. It holds a single answer, because the deletion is expected to ask
    // once.
    PausingUiServices ui;
    ui.messageAnswers << (agreed ? QMessageBox::Yes : QMessageBox::No);

    // Another project with a window of the same name.
    StageFixture other;
    auto *otherWindow = new PopWindow;
    otherWindow->name = QStringLiteral("Info");
    other.document->popWndModel.addPopWindow(otherWindow);
    auto *otherButton = new FakeWidgetItem(WidgetType::Button);
    auto *otherShow = new LxActPopupWnd;
    otherShow->popupWndList = QStringList{QStringLiteral("Info")};
    otherButton->actionModel.addAction(otherShow);
    other.document->stageItems.append(otherButton);

    auto *child = new FakeWidgetItem(WidgetType::Button);
    // The child covers 10 to 50 across and 10 to 40 down in the window, so the click at (150, 100)
    // further on meets the window itself.
    child->setRect(0, 0, 40, 30);
    child->setPos(10, 10);
    m_window->items.append(child);
    auto *second = new PopWindow;
    second->name = QStringLiteral("Gallery");
    document->popWndModel.addPopWindow(second);
    // Actions of the panorama's button: one shows the window alone, one it
    // and the gallery, one shows a picture in it.
    auto *showAlone = new LxActPopupWnd;
    showAlone->popupWndList = QStringList{QStringLiteral("Info")};
    auto *showBoth = new LxActPopupWnd;
    showBoth->popupWndList = QStringList{QStringLiteral("Gallery"), QStringLiteral("Info")};
    auto *picture = new LxActPopupImage;
    picture->windowName = QStringLiteral("Info");
    for (LxAction *action : std::initializer_list<LxAction *>{showAlone, showBoth, picture})
        m_button->actionModel.addAction(action);
    // Keeps the three actions in their order, so that the comparison after undo shows the same
    // objects back in the same places, not copies or a new order.
    const QList<LxAction *> actions = m_button->actionModel.actions();

    // An earlier step on the panorama's history.
    chooseTool(WidgetType::Hotspot);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(m_stage->scene->panoProxy->mapToScene(100, 400)));
    // The hotspot stands beside the button, and its creation is the one step on the history. That
    // step is there to show later that undoing the deletion doesn't reach any further back.
    QCOMPARE(m_hall->items.size(), 2);
    QCOMPARE(m_hall->undoStack.count(), 1);
    // This comes after the hotspot, which needed a current panorama. From here on there is no
    // history that could take the deletion.
    if (!onPanorama)
        document->setCurrentPano(nullptr);

    enter(LxDocument::PopupWindowItems);
    scene->clearSelection();
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(m_window->mapToScene(150, 100)));
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{m_window});
    QTest::keyClick(m_stage->view, Qt::Key_Delete);

    QCOMPARE(ui.messages().size(), 1);
    const UiServices::Message question = ui.messages().first();
    QCOMPARE(question.title, QStringLiteral("Remove pop-up window"));
    if (onPanorama) {
        // The one item is the child. The two actions are showAlone and showBoth, as both name the
        // window in their lists; the picture action is counted apart because it names the window
        // as the place for its picture.
        QVERIFY2(question.text.contains(QStringLiteral("1 item(s) placed in it")), qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("2 action(s) that show or hide it")), qPrintable(question.text));
        QVERIFY2(question.text.contains(QStringLiteral("1 action(s) that show a picture in it")),
                 qPrintable(question.text));
        QVERIFY2(!question.text.contains(QStringLiteral("cannot be undone")), qPrintable(question.text));
    } else {
        QVERIFY2(question.text.contains(QStringLiteral("cannot be undone")), qPrintable(question.text));
    }
    // A refusal must leave everything as it was: both windows in the list, the window still open
    // for editing and on the stage, and the button's actions untouched.
    if (!agreed) {
        QCOMPARE(document->popWndModel.rowCount(), 2);
        QCOMPARE(document->editState, int(LxDocument::PopupWindowItems));
        QCOMPARE(m_window->scene(), scene);
        QCOMPARE(m_button->actionModel.actions(), actions);
        return;
    }

    // Without a history to keep it, the window is deleted.
    QCOMPARE(document->popWndModel.records, QVector<WidgetItem *>{second});
    QVERIFY(!document->currentPopWnd);
    QCOMPARE(document->editState, int(LxDocument::PanoramaItems));
    // The window may be looked at on a panorama only, where the history keeps it alive. Its own
    // undo stack has left the group, so that undo can't land on the history of a window that is
    // gone.
    if (onPanorama) {
        QVERIFY(!m_window->scene());
        QVERIFY(!m_stage->undoGroup.stacks().contains(&m_window->undoStack));
    } else {
        QVERIFY(!activeStack());
    }
    // The two actions that had no other window to name go altogether. showBoth still has the
    // gallery to show, so it stays and loses one name.
    QCOMPARE(m_button->actionModel.actions(), QList<LxAction *>{showBoth});
    QCOMPARE(showBoth->popupWndList, QStringList{QStringLiteral("Gallery")});
    // The author adds a window to the action that stays.
    auto *third = new PopWindow;
    third->name = QStringLiteral("Map");
    document->popWndModel.addPopWindow(third);
    // Changed directly and without an undo step. Undo must therefore put the missing name back
    // into the list as it is now; restoring the list as it was at the deletion would lose \"Map\".
    showBoth->popupWndList << QStringLiteral("Map");

    // Undo, as Ctrl+Z does it.
    m_stage->undoGroup.undo();
    // No stack is active in the group, so undo does nothing. The hotspot stays, although the
    // panorama's history still holds the step that made it.
    if (!onPanorama) {
        QCOMPARE(document->popWndModel.records, (QVector<WidgetItem *>{second, third}));
        QCOMPARE(m_hall->items.size(), 2);
        return;
    }
    // The window returns to its old first row, ahead of the one added in the meantime.
    QCOMPARE(document->popWndModel.records, (QVector<WidgetItem *>{m_window, second, third}));
    QCOMPARE(m_window->items, QVector<WidgetItem *>{child});
    QCOMPARE(m_button->actionModel.actions(), actions);
    QCOMPARE(showAlone->popupWndList, QStringList{QStringLiteral("Info")});
    // \"Info\" goes back to its old second place, between the name that stayed and the one added
    // since.
    const QStringList bothAndMap{QStringLiteral("Gallery"), QStringLiteral("Info"), QStringLiteral("Map")};
    QCOMPARE(showBoth->popupWndList, bothAndMap);
    QCOMPARE(m_hall->items.size(), 2);
    // One of the two steps is undone. The hotspot's step is still in force, as the two items
    // confirm.
    QCOMPARE(m_hall->undoStack.index(), 1);

    m_stage->undoGroup.redo();
    QCOMPARE(document->popWndModel.records, (QVector<WidgetItem *>{second, third}));
    QCOMPARE(m_button->actionModel.actions(), QList<LxAction *>{showBoth});
    // Redo works on the list as it stands, too: it takes out \"Info\" and leaves \"Map\", which
    // was not there when the window was first deleted.
    QCOMPARE(showBoth->popupWndList, (QStringList{QStringLiteral("Gallery"), QStringLiteral("Map")}));
    m_stage->undoGroup.undo();
    QCOMPARE(document->popWndModel.rowCount(), 3);
    QCOMPARE(m_button->actionModel.actions(), actions);
    QCOMPARE(showBoth->popupWndList, bothAndMap);
    // The window opens for editing again, with its own history.
    enter(LxDocument::PopupWindowItems);
    QCOMPARE(m_window->scene(), scene);
    QCOMPARE(child->scene(), scene);
    // Undo has also put the window's stack back into the group, or it could not become the active
    // one here.
    QCOMPARE(activeStack(), &m_window->undoStack);

    QCOMPARE(other.document->popWndModel.records, QVector<WidgetItem *>{otherWindow});
    QCOMPARE(otherShow->popupWndList, QStringList{QStringLiteral("Info")});
}

void TestStageInput::copyKeyCopiesSelection()
{
    // The key press makes the copy at once: the list grows from one item to two without a paste,
    // and the copy is a single undo step.
    m_button->setSelected(true);
    QTest::keyClick(m_stage->view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(m_hall->items.size(), 2);
    QCOMPARE(activeStack()->count(), 1);
}

void TestStageInput::toolClickCreatesItemAndResetsTool()
{
    enter(LxDocument::GlobalSkin);
    QSignalSpy reset(m_stage->scene, &LxScene::resetWidgetType);
    chooseTool(WidgetType::PopupWindow);
    const QPointF spot = m_stage->scene->stageFrame->mapToScene(400, 300);
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(spot));

    // The window from init and the new one. The click makes a row in the window list, so undo has
    // to remove the row again and not just take the window off the stage.
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 2);
    QCOMPARE(reset.size(), 1);
    // The scene asks for the reset once, and the handler connected in init answers by choosing
    // tool 0, so a second click would not create another window.
    QCOMPARE(m_stage->scene->currentTool, int(WidgetType::PointerTool));
    QCOMPARE(activeStack()->count(), 1);
    activeStack()->undo();
    QCOMPARE(m_stage->document->popWndModel.rowCount(), 1);
}

void TestStageInput::toolClickOutsidePopupWindowCreatesNothing()
{
    enter(LxDocument::PopupWindowItems);
    QSignalSpy reset(m_stage->scene, &LxScene::resetWidgetType);
    chooseTool(WidgetType::PopupWindow);
    // The spot is up and left of the window, which starts at (300, 200). No reset is asked for, so
    // the tool stays chosen and the author can click again inside the window.
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(m_stage->scene->stageFrame->mapToScene(50, 50)));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(activeStack()->count(), 0);
}

void TestStageInput::polygonIsDrawnPointByPoint()
{
    LxScene *scene = m_stage->scene;
    QSignalSpy reset(scene, &LxScene::resetWidgetType);
    chooseTool(WidgetType::PolygonHotspot);
    // The corners are given relative to the panorama's place in the scene, so that the clicks fall
    // on the panorama wherever the stage puts it.
    const QPointF origin = scene->panoProxy->scenePos();
    const QList<QPointF> corners{origin + QPointF(100, 400), origin + QPointF(200, 400),
                                 origin + QPointF(150, 480)};
    for (const QPointF &corner : corners)
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, viewPoint(corner));
    QCOMPARE(scene->polygonPoints.size(), 3);
    QVERIFY(scene->polygonOutline);
    QCOMPARE(scene->polygonOutline->polygon().size(), 3);

    QTest::mouseMove(viewport(), viewPoint(origin + QPointF(120, 500)));
    QVERIFY(scene->polygonPreview);
    // The preview is the three corners set so far and the mouse position as a fourth, while the
    // outline holds the corners alone.
    QCOMPARE(scene->polygonPreview->polygon().size(), 4);

    // The double click ends the drawing: the collected points and the preview go, and the tool is
    // handed back once for the whole polygon, not once for each corner.
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, viewPoint(corners.last()));
    QCOMPARE(reset.size(), 1);
    QVERIFY(scene->polygonPoints.isEmpty());
    QVERIFY(!scene->polygonPreview);
    QCOMPARE(scene->currentTool, int(WidgetType::PointerTool));
}

void TestStageInput::doubleClickSwitchesEditState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("locked");

    QTest::newRow("viewer in 2") << 2 << "viewer" << 1 << true;
    QTest::newRow("frame in 1") << 1 << "frame" << 2 << false;
    QTest::newRow("map item in 2") << 2 << "map item" << 3 << false;
    // The lock button stays checked when map editing is entered from the skin and is unchecked
    // when it is entered from the panorama, as the row above shows; the same double click leads to
    // the same state in both.
    QTest::newRow("map item in 1") << 1 << "map item" << 3 << true;
    QTest::newRow("map viewer in 3 goes back") << 3 << "map item" << 2 << false;
    QTest::newRow("window in 5") << 5 << "window" << 2 << false;
    QTest::newRow("frame in 5") << 5 << "frame" << 2 << false;
    QTest::newRow("viewer in 6") << 6 << "viewer" << 2 << false;
    QTest::newRow("other item in 2") << 2 << "button" << 2 << false;
}

void TestStageInput::doubleClickSwitchesEditState()
{
    QFETCH(int, state);
    QFETCH(QString, target);
    QFETCH(int, expected);
    QFETCH(bool, locked);
    LxScene *scene = m_stage->scene;
    // The skin is entered through its own button, so the button is checked as it would be for an
    // author, and the comparison of its state after the double click means something.
    if (state == LxDocument::GlobalSkin)
        scene->lockButton->click();
    else
        enter(state);
    QCOMPARE(m_stage->document->editState, state);

    QPointF spot;
    // Viewer and frame share one spot. Which of them takes the double click depends on the state,
    // so the two names serve to make the rows readable.
    if (target == QLatin1String("viewer") || target == QLatin1String("frame"))
        spot = scene->stageFrame->mapToScene(700, 550);
    else if (target == QLatin1String("map item"))
        spot = centreOf(m_mapItem);
    else if (target == QLatin1String("window"))
        spot = centreOf(m_window);
    else
        spot = centreOf(m_button);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, viewPoint(spot));

    QCOMPARE(m_stage->document->editState, expected);
    QCOMPARE(scene->lockButton->isChecked(), locked);
    // Leaving window editing must take the window off the stage, whether the double click was on
    // the window or beside it.
    if (state == LxDocument::PopupWindowItems)
        QVERIFY(!m_window->scene());
}

void TestStageInput::timelineViewerTurnsWithTheMouse_data()
{
    QTest::addColumn<int>("before"); // the state the timeline is entered from
    QTest::newRow("from the skin") << int(LxDocument::GlobalSkin);
    QTest::newRow("from the panorama") << int(LxDocument::PanoramaItems);
    QTest::newRow("from the map") << int(LxDocument::MapItems);
}

// On the timeline the author turns the viewer to the view a key frame
// stores, whichever state came before.
void TestStageInput::timelineViewerTurnsWithTheMouse()
{
    QFETCH(int, before);
    // The folder lasts until the end of the test, as the viewer may still need the picture while
    // it is being turned.
    QTemporaryDir dir;
    // release gives up ownership here, because the model takes the record over in the next line;
    // keeping both owners would delete it twice.
    LxPanoInfo *room = PlayerFixtures::sphere(dir.filePath(QStringLiteral("room.png"))).release();
    m_stage->document->panoModel.appendPano(room);
    m_stage->document->setCurrentPano(room);
    LxScene *scene = m_stage->scene;
    if (before == LxDocument::GlobalSkin)
        scene->lockButton->click();
    else
        enter(before);
    QCOMPARE(m_stage->document->editState, before);
    m_stage->document->enterEditStatus(LxDocument::TourTimeline);
    QVERIFY(scene->panoPlayer->isInteractive());
    QCOMPARE(scene->panoPlayer->panoInfo(), room);

    const float yaw = scene->panoPlayer->yawDegrees();
    const QPoint spot = viewPoint(scene->stageFrame->mapToScene(700, 550));
    QTest::mousePress(viewport(), Qt::LeftButton, {}, spot);
    QTest::mouseMove(viewport(), spot + QPoint(60, 0));
    // The turn may need some rounds of the event loop, so the test polls with the button still
    // held and lets go afterwards. It asks whether the view turned at all, not how far.
    QTRY_VERIFY_WITH_TIMEOUT(scene->panoPlayer->yawDegrees() != yaw, workWaitMs);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, spot + QPoint(60, 0));
}

void TestStageInput::rightClickOpensMenuOfState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("menuKind"); // -1: no menu

    QTest::newRow("empty stage, panorama") << 2 << "" << int(DataSelectQMenu::Panoramas);
    QTest::newRow("map editing") << 3 << "" << int(DataSelectQMenu::Maps);
    QTest::newRow("selected map item") << 1 << "map item" << int(DataSelectQMenu::Maps);
    QTest::newRow("over a button: its actions menu instead") << 2 << "button" << -1;
    QTest::newRow("web map") << 4 << "" << -1;
    QTest::newRow("global skin") << 1 << "" << -1;
}

void TestStageInput::rightClickOpensMenuOfState()
{
    QFETCH(int, state);
    QFETCH(QString, selection);
    QFETCH(int, menuKind);
    LxScene *scene = m_stage->scene;
    // init has already entered panorama editing, so that state isn't entered a second time.
    if (state != LxDocument::PanoramaItems)
        enter(state);
    QPointF spot = scene->stageFrame->mapToScene(700, 550);
    if (selection == QLatin1String("map item")) {
        // The item is selected before the click, because the menu goes by the selection: on the
        // skin a selected map item brings up the list of maps, and with nothing selected there is
        // no menu.
        m_mapItem->setSelected(true);
        spot = centreOf(m_mapItem);
    } else if (selection == QLatin1String("button")) {
        m_button->setSelected(true);
        spot = centreOf(m_button);
    }

    QTest::mouseClick(viewport(), Qt::RightButton, {}, viewPoint(spot));
    if (menuKind < 0) {
        QVERIFY(!scene->dataMenu);
        return;
    }
    QVERIFY(scene->dataMenu);
    QCOMPARE(scene->dataMenu->kind, menuKind);
    QCOMPARE(scene->dataMenu->document.data(), m_stage->document);
    QVERIFY(scene->dataMenu->isVisible());
    // An open menu takes the mouse input of the whole program, so it is closed before the next row
    // sends its clicks.
    scene->dataMenu->close();
}

QTEST_MAIN(TestStageInput)
#include "tst_stageinput.moc"
