/*
 * Checks the scene's align and spacing operations by where they leave the items and by what they
 * push on the undo stack. Items are put on the stage frame through addGlobal and selected, then
 * one operation is called, in the data-driven tests through a member pointer from the row. QtTest
 * runs init before and cleanup after every row, so each starts with a new stage, one current
 * panorama and an empty item list. m_items keeps the order of addition, which ties item i to
 * rectangle i and expected corner i.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "fakewidgetitem.h"
#include "stage/lxscene.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"

#include <QHashSeed>
#include <QUndoStack>
#include <QtTest>

using Rects = QVector<QRectF>;
using Corners = QVector<QPointF>;
using Arrange = void (LxScene::*)();

Q_DECLARE_METATYPE(Arrange)

class TestAlignment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arrangesAndUndoesInOneStep_data();
    void arrangesAndUndoesInOneStep();
    void nothingSelectedRecordsNothing_data();
    void nothingSelectedRecordsNothing();
    void nothingWithoutActiveStack();
    void levelItemsSpacedInStackingOrder();

private:
    // Looked up anew on each call, so it follows a stage that a test replaces; null when no
    // history is active.
    QUndoStack *activeStack() const { return m_stage->undoGroup.activeStack(); }
    FakeWidgetItem *addGlobal(const QRectF &rect);
    QVector<FakeWidgetItem *> m_items;
    StageFixture *m_stage = nullptr;
};

void TestAlignment::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestAlignment::init()
{
    m_stage = new StageFixture;
    // The skin has no history without a panorama, so one is made current before the skin is
    // entered; otherwise no stack would be active.
    m_stage->document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    m_stage->document->enterEditStatus(LxDocument::GlobalSkin);
    m_items.clear();
}

void TestAlignment::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
}

// Adds the item without an undo step. The size goes into the rect and the place into pos(), so a
// test can compare pos() with the rectangle's top left corner directly.
FakeWidgetItem *TestAlignment::addGlobal(const QRectF &rect)
{
    auto *item = new FakeWidgetItem;
    item->setRect(0, 0, rect.width(), rect.height());
    item->setParentItem(m_stage->scene->stageFrame);
    item->setPos(rect.topLeft());
    m_stage->document->stageItems.append(item);
    m_items.append(item);
    return item;
}

void TestAlignment::arrangesAndUndoesInOneStep_data()
{
    QTest::addColumn<Arrange>("operation");
    QTest::addColumn<Rects>("rects");
    QTest::addColumn<Corners>("expected"); // empty: nothing moves, no command

    QTest::newRow("left, fractional x counts whole")
        << &LxScene::leftAlignItem << Rects{{10.7, 5, 30, 20}, {40, 60, 50, 20}}
        << Corners{{10, 5}, {10, 60}};
    QTest::newRow("right") << &LxScene::rightAlignItem << Rects{{10, 0, 30, 20}, {25, 40, 50, 20}}
                           << Corners{{45, 0}, {25, 40}};
    QTest::newRow("top") << &LxScene::upAlignItem << Rects{{0, 12.9, 30, 20}, {50, 40, 30, 20}}
                         << Corners{{0, 12}, {50, 12}};
    // The lowest edge, 65.5, counts as 65, but the heights keep their fraction: 65 - 20 = 45 and
    // 65 - 25.5 = 39.5.
    QTest::newRow("bottom") << &LxScene::bottomAlignItem << Rects{{0, 10, 30, 20}, {50, 40, 30, 25.5}}
                            << Corners{{0, 45}, {50, 39.5}};
    // The items span 10 to 71, whose middle 40.5 counts as 40: 40 - 20 / 2 = 30 and 40 - 40 / 2 =
    // 20.
    QTest::newRow("horizontal centre") << &LxScene::hCenterAlignItem
                                       << Rects{{0, 10, 30, 20}, {50, 31, 30, 40}}
                                       << Corners{{0, 30}, {50, 20}};
    QTest::newRow("horizontal centre, odd height keeps the half pixel")
        << &LxScene::hCenterAlignItem << Rects{{0, 10, 30, 21}, {50, 31, 30, 40}}
        << Corners{{0, 29.5}, {50, 20}};
    QTest::newRow("vertical centre") << &LxScene::vCenterAlignItem
                                     << Rects{{10, 0, 30, 20}, {25, 40, 50, 20}}
                                     << Corners{{27, 0}, {17, 40}};
    QTest::newRow("one item at a whole place: zero move recorded")
        << &LxScene::leftAlignItem << Rects{{10, 10, 30, 20}} << Corners{{10, 10}};
    // The span of 121 less 60 for the items leaves 61, given out as two whole gaps of 30. The
    // places are 0, 50 and 100, so the last item moves up by one.
    QTest::newRow("vertical spacing, remainder not shared")
        << &LxScene::vEqualSpaceItem << Rects{{0, 0, 30, 20}, {40, 50, 30, 20}, {80, 101, 30, 20}}
        << Corners{{0, 0}, {40, 50}, {80, 100}};
    QTest::newRow("vertical spacing, stage order differs from selection order")
        << &LxScene::vEqualSpaceItem << Rects{{0, 101, 30, 20}, {40, 0, 30, 20}, {80, 30, 30, 20}}
        << Corners{{0, 100}, {40, 0}, {80, 50}};
    QTest::newRow("horizontal spacing") << &LxScene::hEqualSpaceItem
                                        << Rects{{0, 0, 10, 20}, {200, 5, 30, 20}, {20, 9, 20, 20}}
                                        << Corners{{0, 0}, {200, 5}, {95, 9}};
    // Both lose their half pixel, so this is still a recorded move, and undo has to bring 0.5 and
    // 50.5 back.
    QTest::newRow("two apart keep their places")
        << &LxScene::hEqualSpaceItem << Rects{{0.5, 0, 10, 20}, {50.5, 0, 10, 20}}
        << Corners{{0, 0}, {50, 0}};
    QTest::newRow("spacing one item") << &LxScene::vEqualSpaceItem << Rects{{0, 10, 30, 20}} << Corners{};
    // Two heights of 20 in a span of 35 leave -5 to share out. That, like the zero in the next
    // row, means no move and no command.
    QTest::newRow("spacing overlapping items") << &LxScene::vEqualSpaceItem
                                               << Rects{{0, 0, 30, 20}, {0, 15, 30, 20}} << Corners{};
    QTest::newRow("spacing items edge to edge") << &LxScene::hEqualSpaceItem
                                                << Rects{{0, 0, 30, 20}, {30, 0, 30, 20}} << Corners{};
}

void TestAlignment::arrangesAndUndoesInOneStep()
{
    QFETCH(Arrange, operation);
    QFETCH(Rects, rects);
    QFETCH(Corners, expected);

    for (const QRectF &rect : rects)
        addGlobal(rect)->setSelected(true);
    const int before = activeStack()->count();

    (m_stage->scene->*operation)();

    if (expected.isEmpty()) {
        QCOMPARE(activeStack()->count(), before);
        for (int i = 0; i < rects.size(); ++i)
            QCOMPARE(m_items.at(i)->pos(), rects.at(i).topLeft());
        return;
    }
    QCOMPARE(activeStack()->count(), before + 1);
    for (int i = 0; i < rects.size(); ++i)
        QCOMPARE(m_items.at(i)->pos(), expected.at(i));

    // Undo has to restore the places with their fractions, such as 10.7 in the first row, although
    // the operation worked with whole numbers.
    activeStack()->undo();
    for (int i = 0; i < rects.size(); ++i)
        QCOMPARE(m_items.at(i)->pos(), rects.at(i).topLeft());
    activeStack()->redo();
    for (int i = 0; i < rects.size(); ++i)
        QCOMPARE(m_items.at(i)->pos(), expected.at(i));
}

void TestAlignment::nothingSelectedRecordsNothing_data()
{
    QTest::addColumn<Arrange>("operation");
    QTest::newRow("left") << &LxScene::leftAlignItem;
    QTest::newRow("right") << &LxScene::rightAlignItem;
    QTest::newRow("top") << &LxScene::upAlignItem;
    QTest::newRow("bottom") << &LxScene::bottomAlignItem;
    QTest::newRow("horizontal centre") << &LxScene::hCenterAlignItem;
    QTest::newRow("vertical centre") << &LxScene::vCenterAlignItem;
    QTest::newRow("horizontal spacing") << &LxScene::hEqualSpaceItem;
    QTest::newRow("vertical spacing") << &LxScene::vEqualSpaceItem;
}

void TestAlignment::nothingSelectedRecordsNothing()
{
    QFETCH(Arrange, operation);
    // The half pixel would show it if an operation rounded the place of an item that is not
    // selected.
    addGlobal(QRectF(10.5, 10, 30, 20));
    (m_stage->scene->*operation)();
    QCOMPARE(activeStack()->count(), 0);
    QCOMPARE(m_items.first()->pos(), QPointF(10.5, 10));
}

void TestAlignment::nothingWithoutActiveStack()
{
    // A document without panoramas has no stack in the global skin: the
    // items stay where they are rather than move beyond undo.
    delete m_stage;
    m_stage = new StageFixture;
    m_stage->document->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(!activeStack());
    FakeWidgetItem *a = addGlobal(QRectF(10, 0, 30, 20));
    FakeWidgetItem *b = addGlobal(QRectF(40, 0, 30, 20));
    a->setSelected(true);
    b->setSelected(true);
    // Were it to run, the common right edge would be 70 and a would move to 40; b already ends
    // there.
    m_stage->scene->rightAlignItem();
    QCOMPARE(a->pos(), QPointF(10, 0));
    QCOMPARE(b->pos(), QPointF(40, 0));
}

// Two items that stand level are spaced in the order they are stacked, the
// lower first, every time: the scene keeps its selection in an order of its
// own, which changes with each run's hash seed (here, with each stage's).
void TestAlignment::levelItemsSpacedInStackingOrder()
{
    for (int run = 0; run < 16; ++run) {
        // A hash table takes its seed when it allocates its storage, so the reset comes before
        // init builds the scene that is to use the new seed.
        QHashSeed::resetRandomGlobalSeed();
        cleanup();
        init();
        FakeWidgetItem *narrow = addGlobal({0, 0, 10, 20});
        FakeWidgetItem *wide = addGlobal({0, 30, 40, 20});
        FakeWidgetItem *far = addGlobal({200, 60, 30, 20});
        for (FakeWidgetItem *item : {far, wide, narrow})
            item->setSelected(true);
        m_stage->scene->hEqualSpaceItem();
        // 200 wide, 50 of it the two level items': 75 between each.
        QCOMPARE(narrow->pos(), QPointF(0, 0));
        // 10 + 75 = 85. With the two level items swapped, wide would stay at 0 and narrow would
        // land at 40 + 75 = 115.
        QCOMPARE(wide->pos(), QPointF(85, 30));
        QCOMPARE(far->pos(), QPointF(200, 60));
    }
}

QTEST_MAIN(TestAlignment)
#include "tst_alignment.moc"
