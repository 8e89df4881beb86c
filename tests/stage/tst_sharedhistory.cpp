// The skin and the pop-up windows are edited on whichever panorama is
// current, so one item's history can lie on the undo stacks of several
// panoramas: made on one, deleted on another, undone on a third. Whatever
// the order of edits, undos, switches, removals and closes, every item must
// be deleted exactly once, and never while a list or the stage holds it.
#include "countedwidgetitem.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "items/lxfullscreenbar.h"
#include "items/widgettype.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/lxprogressbar.h"
#include "workwait.h"

#include <QGraphicsProxyWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Every list of the document that holds widget items, the window list and
// the windows' own lists among them.
QVector<const QVector<WidgetItem *> *> itemLists(const LxDocument &document)
{
    QVector<const QVector<WidgetItem *> *> lists{&document.stageItems, &document.webMapInfo.items,
                                                 &document.popWndModel.records};
    for (const LxPanoInfo *pano : document.panoModel.records)
        lists.append(&pano->items);
    for (const LxPanoInfo *map : document.mapModel.records)
        lists.append(&map->items);
    for (int row = 0; row < document.popWndModel.rowCount(); ++row)
        lists.append(&document.popWndModel.popWindowAt(row)->items);
    return lists;
}

// The fake dialogs, answering every question yes: the pop-up windows the
// random edits delete from the stage go.
class AgreeingUiServices : public FakeUiServices
{
public:
    QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
    {
        FakeUiServices::showMessage(parent, message);
        return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    }
};

// The project window may delete the document or the stage first.
void closeOrders()
{
    QTest::addColumn<bool>("documentFirst");
    QTest::newRow("document closed first") << true;
    QTest::newRow("stage closed first") << false;
}

} // namespace

class TestSharedHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void copyMadeOnOnePanoramaDeletedOnAnother_data();
    void copyMadeOnOnePanoramaDeletedOnAnother();
    void windowWhoseMakingWasDroppedStaysGone_data();
    void windowWhoseMakingWasDroppedStaysGone();
    void randomEditsAcrossPanoramas_data();
    void randomEditsAcrossPanoramas();
    void onePerProjectKindStaysOne_data();
    void onePerProjectKindStaysOne();
    void barSlotHoldsOneButton_data();
    void barSlotHoldsOneButton();
    void skinMovesUndoneOutOfOrder_data();
    void skinMovesUndoneOutOfOrder();
    void windowDeletionUndoneAfterAnotherOfItsName();
    void skinDeletionsUndoneOutOfOrder_data();
    void skinDeletionsUndoneOutOfOrder();
    void deletionUndoneAfterMakingUndone_data();
    void deletionUndoneAfterMakingUndone();

private:
    LxDocument *document() const { return m_stage->document; }
    LxScene *scene() const { return m_stage->scene; }
    LxPanoInfo *addPano(const QString &name);
    void click(QGraphicsItem *item);
    void clickOnFrame(QPointF framePoint);
    void makeWindowWithTool(QPointF framePoint);
    // Each listed item stands in one list once; every widget item on the
    // stage is listed or is the stage's own loading bar.
    void checkListsAndStage();
    // Places an item of the kind with its tool on the skin, at the frame
    // point; the new item, or null.
    WidgetItem *placeWithTool(int kind, QPointF framePoint);
    QVector<WidgetItem *> skinItemsOfKind(int kind) const;
    // Panoramas A and B, A current, the skin edited.
    QPair<LxPanoInfo *, LxPanoInfo *> editSkinOfTwoPanoramas();

    std::unique_ptr<StageFixture> m_stage;
};

void TestSharedHistory::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestSharedHistory::init()
{
    CountedWidgetItem::alive = 0;
    m_stage = std::make_unique<StageFixture>();
    LxDocument *doc = document();
    // The tool box goes back to the pointer when the stage asks.
    connect(doc, &LxDocument::resetWidgetType, doc, [doc] { emit doc->setWidgetType(0); });
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
}

void TestSharedHistory::cleanup()
{
    m_stage.reset();
    QCOMPARE(CountedWidgetItem::alive, 0);
}

LxPanoInfo *TestSharedHistory::addPano(const QString &name)
{
    LxPanoInfo *pano = m_stage->addPano(name);
    auto *item = new CountedWidgetItem;
    item->setRect(0, 0, 40, 30);
    item->setPos(100 + 20 * document()->panoModel.rowCount(), 100);
    pano->items.append(item);
    return pano;
}

void TestSharedHistory::click(QGraphicsItem *item)
{
    m_stage->view->centerOn(item);
    const QPointF centre = item->mapToScene(item->boundingRect().center());
    QTest::mouseClick(m_stage->view->viewport(), Qt::LeftButton, {}, m_stage->view->mapFromScene(centre));
}

void TestSharedHistory::clickOnFrame(QPointF framePoint)
{
    const QPointF spot = scene()->stageFrame->mapToScene(framePoint);
    m_stage->view->centerOn(spot);
    QTest::mouseClick(m_stage->view->viewport(), Qt::LeftButton, {}, m_stage->view->mapFromScene(spot));
}

void TestSharedHistory::makeWindowWithTool(QPointF framePoint)
{
    emit document()->setWidgetType(WidgetType::PopupWindow);
    clickOnFrame(framePoint);
}

void TestSharedHistory::checkListsAndStage()
{
    QSet<const WidgetItem *> listed;
    for (const QVector<WidgetItem *> *list : itemLists(*document())) {
        for (const WidgetItem *item : *list) {
            QVERIFY2(!listed.contains(item), "an item stands in the lists twice");
            listed.insert(item);
        }
    }
    const QList<QGraphicsItem *> onStage = scene()->items();
    for (const QGraphicsItem *item : onStage) {
        const auto *widget = dynamic_cast<const WidgetItem *>(item);
        if (widget && widget != scene()->progressBar)
            QVERIFY2(listed.contains(widget), "an item on the stage is in no list");
    }
}

QPair<LxPanoInfo *, LxPanoInfo *> TestSharedHistory::editSkinOfTwoPanoramas()
{
    LxPanoInfo *a = addPano(QStringLiteral("A"));
    LxPanoInfo *b = addPano(QStringLiteral("B"));
    document()->setCurrentPano(a);
    document()->enterEditStatus(LxDocument::GlobalSkin);
    return {a, b};
}

void TestSharedHistory::copyMadeOnOnePanoramaDeletedOnAnother_data()
{
    closeOrders();
}

void TestSharedHistory::copyMadeOnOnePanoramaDeletedOnAnother()
{
    QFETCH(bool, documentFirst);
    const auto [a, b] = editSkinOfTwoPanoramas();

    // The copy of the loading bar is recorded on A's history ...
    click(scene()->progressBar);
    QVERIFY(scene()->progressBar->isSelected());
    QTest::keyClick(m_stage->view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(document()->stageItems.size(), 1);
    WidgetItem *copy = document()->stageItems.first();
    QCOMPARE(a->undoStack.count(), 1);

    // ... deleted on B's ...
    document()->setCurrentPano(b);
    click(copy);
    QVERIFY(copy->isSelected());
    QTest::keyClick(m_stage->view, Qt::Key_Delete);
    QCOMPARE(b->undoStack.count(), 1);
    QVERIFY(document()->stageItems.isEmpty());

    // ... and its making undone on A's.
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    QVERIFY(document()->stageItems.isEmpty());
    QVERIFY(!copy->scene());
    checkListsAndStage();

    // The deletion undone leaves out the copy whose making is undone; the
    // making redone brings it back once.
    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QVERIFY(document()->stageItems.isEmpty());
    QVERIFY(!copy->scene());
    document()->setCurrentPano(a);
    m_stage->undoGroup.redo();
    QCOMPARE(document()->stageItems, QVector<WidgetItem *>{copy});
    QCOMPARE(copy->scene(), scene());
    checkListsAndStage();

    m_stage->close(documentFirst);
}

void TestSharedHistory::windowWhoseMakingWasDroppedStaysGone_data()
{
    closeOrders();
}

void TestSharedHistory::windowWhoseMakingWasDroppedStaysGone()
{
    QFETCH(bool, documentFirst);
    const auto [a, b] = editSkinOfTwoPanoramas();

    makeWindowWithTool(QPointF(300, 250));
    QCOMPARE(document()->popWndModel.rowCount(), 1);
    auto *window = static_cast<PopWindow *>(document()->popWndModel.records.first());
    QCOMPARE(a->undoStack.count(), 1);

    // Deleted from the stage on B's history; made undone on A's, and that
    // step dropped by a new one there.
    document()->setCurrentPano(b);
    click(window);
    QVERIFY(window->isSelected());
    QTest::keyClick(m_stage->view, Qt::Key_Delete);
    QCOMPARE(b->undoStack.count(), 1);
    QVERIFY(!window->scene());
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    QCOMPARE(document()->popWndModel.rowCount(), 0);
    makeWindowWithTool(QPointF(100, 100));
    QCOMPARE(a->undoStack.count(), 1);
    QCOMPARE(document()->popWndModel.rowCount(), 1);
    QVERIFY(!document()->popWndModel.records.contains(window));

    // Undoing the deletion cannot bring back a window that is in no list.
    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    checkListsAndStage();
    QCOMPARE(document()->popWndModel.rowCount(), 1);
    m_stage->undoGroup.redo();
    m_stage->undoGroup.undo();
    checkListsAndStage();

    m_stage->close(documentFirst);
}

WidgetItem *TestSharedHistory::placeWithTool(int kind, QPointF framePoint)
{
    const QVector<WidgetItem *> before = skinItemsOfKind(kind);
    emit document()->setWidgetType(kind);
    scene()->createItem(scene()->stageFrame->mapToScene(framePoint));
    const QVector<WidgetItem *> after = skinItemsOfKind(kind);
    return after.size() == before.size() + 1 ? after.last() : nullptr;
}

QVector<WidgetItem *> TestSharedHistory::skinItemsOfKind(int kind) const
{
    QVector<WidgetItem *> found;
    for (WidgetItem *item : std::as_const(document()->stageItems)) {
        if (item->type() == WidgetType::typeId(kind))
            found.append(item);
    }
    return found;
}

void TestSharedHistory::onePerProjectKindStaysOne_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deletion");   // else the making, undone
    QTest::newRow("map viewer deleted") << int(WidgetType::Map) << true;
    QTest::newRow("map viewer made") << int(WidgetType::Map) << false;
    QTest::newRow("web map deleted") << int(WidgetType::WebMap) << true;
    QTest::newRow("web map made") << int(WidgetType::WebMap) << false;
}

// A map viewer deleted (or made, then unmade) on A's history, a new one
// placed on B's, then A's step undone (or redone): the project keeps one,
// the one placed last, and the author is told.
void TestSharedHistory::onePerProjectKindStaysOne()
{
    QFETCH(int, kind);
    QFETCH(bool, deletion);
    FakeUiServices ui;
    QTemporaryDir folder;
    document()->filePath = folder.filePath(QStringLiteral("tour.lx"));
    const auto [a, b] = editSkinOfTwoPanoramas();

    WidgetItem *first = placeWithTool(kind, QPointF(200, 150));
    QVERIFY(first);
    if (deletion) {
        scene()->clearSelection();
        first->setSelected(true);
        QTest::keyClick(m_stage->view, Qt::Key_Delete);
        QCOMPARE(a->undoStack.count(), 2);
    } else {
        m_stage->undoGroup.undo();
    }
    QVERIFY(skinItemsOfKind(kind).isEmpty());

    document()->setCurrentPano(b);
    WidgetItem *second = placeWithTool(kind, QPointF(500, 300));
    QVERIFY(second);

    document()->setCurrentPano(a);
    if (deletion)
        m_stage->undoGroup.undo();
    else
        m_stage->undoGroup.redo();
    QCOMPARE(skinItemsOfKind(kind), QVector<WidgetItem *>{second});
    QVERIFY(!first->scene());
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().text.contains(kind == WidgetType::Map ? QStringLiteral("map viewer")
                                                                        : QStringLiteral("web map")));
    checkListsAndStage();
    if (kind == WidgetType::WebMap)
        QCOMPARE(document()->gmapItem(), second);

    // Stepping on along A's history and back keeps one as well.
    m_stage->undoGroup.undo();
    m_stage->undoGroup.redo();
    QCOMPARE(skinItemsOfKind(kind), QVector<WidgetItem *>{second});
    checkListsAndStage();

    // Once the other one is gone, A's steps bring their own back.
    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QVERIFY(skinItemsOfKind(kind).isEmpty());
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    m_stage->undoGroup.redo();
    QCOMPARE(skinItemsOfKind(kind), QVector<WidgetItem *>{first});
    if (deletion) {
        m_stage->undoGroup.redo();
        QVERIFY(skinItemsOfKind(kind).isEmpty());
        m_stage->undoGroup.undo();
        QCOMPARE(skinItemsOfKind(kind), QVector<WidgetItem *>{first});
    }
    checkListsAndStage();

    m_stage->close(true);
}

void TestSharedHistory::barSlotHoldsOneButton_data()
{
    QTest::addColumn<bool>("newBarUndoneFirst");
    QTest::addColumn<bool>("documentFirst");
    QTest::newRow("deletion undone") << false << true;
    QTest::newRow("deletion undone, stage closed first") << false << false;
    QTest::newRow("new bar redone") << true << true;
    QTest::newRow("new bar redone, stage closed first") << true << false;
}

// Each slot of the navigation bar holds one button, whatever the histories:
// SceneRight deleted on A's history, the rest of the bar on B's and a new bar
// placed there; then A's step undone (or the new bar undone, A's step undone
// and the new bar redone). One button of each name stays, the slot keeps it,
// the author is told once, and the project closes cleanly.
void TestSharedHistory::barSlotHoldsOneButton()
{
    QFETCH(bool, newBarUndoneFirst);
    QFETCH(bool, documentFirst);
    FakeUiServices ui;
    QTemporaryDir folder;
    document()->filePath = folder.filePath(QStringLiteral("tour.lx"));
    const auto [a, b] = editSkinOfTwoPanoramas();
    const auto placeBar = [&](QPointF framePoint) {
        emit document()->setWidgetType(WidgetType::FullScreenBar);
        scene()->createItem(scene()->stageFrame->mapToScene(framePoint));
        emit document()->setWidgetType(WidgetType::PointerTool);
    };
    const auto names = [&] {
        QStringList listed;
        for (const WidgetItem *item : std::as_const(document()->stageItems))
            listed << item->name;
        listed.sort();
        return listed;
    };
    QStringList slotNames;
    for (int slot = 0; slot < LxFullScreenBar::SlotCount; ++slot)
        slotNames << LxFullScreenBar::slotName(slot);
    slotNames.sort();

    placeBar(QPointF(400, 500));
    LxFullScreenBar *bar = document()->fullScreenBar;
    QVERIFY(bar);
    QCOMPARE(names(), slotNames);
    WidgetItem *oldRight = bar->member(LxFullScreenBar::Right);
    QVERIFY(oldRight);
    // Selected in the bar, the button is deleted alone on A's history ...
    scene()->clearSelection();
    QCOMPARE(oldRight->parentItem(), bar);
    oldRight->setSelected(true);
    QCOMPARE(scene()->selectedItems(), QList<QGraphicsItem *>{oldRight});
    QTest::keyClick(m_stage->view, Qt::Key_Delete);
    QVERIFY(!document()->stageItems.contains(oldRight));
    // ... the rest of the bar on B's, where a new bar is placed.
    document()->setCurrentPano(b);
    scene()->clearSelection();
    bar->setSelected(true);
    QTest::keyClick(m_stage->view, Qt::Key_Delete);
    QVERIFY(document()->stageItems.isEmpty());
    placeBar(QPointF(400, 300));
    QCOMPARE(names(), slotNames);
    WidgetItem *newRight = bar->member(LxFullScreenBar::Right);
    QVERIFY(newRight && newRight != oldRight);

    if (newBarUndoneFirst) {
        m_stage->undoGroup.undo();
        QVERIFY(document()->stageItems.isEmpty());
    }
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    if (newBarUndoneFirst) {
        QCOMPARE(document()->stageItems, QVector<WidgetItem *>{oldRight});
        QCOMPARE(bar->member(LxFullScreenBar::Right), oldRight);
        document()->setCurrentPano(b);
        m_stage->undoGroup.redo();
    }
    QCOMPARE(names(), slotNames);
    QCOMPARE(bar->member(LxFullScreenBar::Right), newBarUndoneFirst ? oldRight : newRight);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.contains(QStringLiteral("SceneRight")), qPrintable(ui.messages().first().text));
    checkListsAndStage();

    // Back and forth along the histories, a slot still holds one.
    m_stage->undoGroup.undo();
    m_stage->undoGroup.redo();
    document()->setCurrentPano(newBarUndoneFirst ? a : b);
    m_stage->undoGroup.undo();
    m_stage->undoGroup.redo();
    QStringList listed = names();
    QCOMPARE(listed.removeDuplicates(), 0);
    checkListsAndStage();

    m_stage->close(documentFirst);
}

void TestSharedHistory::skinMovesUndoneOutOfOrder_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("web map") << int(WidgetType::WebMap);
    QTest::newRow("button") << int(WidgetType::Button);
}

// A skin item dragged on A's history, then on B's: whichever history the
// undos come from, the item goes back through the places the author gave
// it, its last drag first, to where it began; the redos take it forth
// through them again.
// A web map deleted and another placed first, as the walk found it.
void TestSharedHistory::skinMovesUndoneOutOfOrder()
{
    QFETCH(int, kind);
    FakeUiServices ui;
    QTemporaryDir folder;
    document()->filePath = folder.filePath(QStringLiteral("tour.lx"));
    const auto [a, b] = editSkinOfTwoPanoramas();
    if (kind == WidgetType::WebMap) {
        WidgetItem *first = placeWithTool(kind, QPointF(200, 150));
        QVERIFY(first);
        scene()->clearSelection();
        first->setSelected(true);
        QTest::keyClick(m_stage->view, Qt::Key_Delete);
    }
    WidgetItem *item = placeWithTool(kind, QPointF(300, 200));
    QVERIFY(item);
    emit document()->setWidgetType(WidgetType::PointerTool);
    const QPointF start = item->pos();
    // Each drag as mouse events sent straight to the view, so that two
    // presses in a row make no double click.
    const auto drag = [&](QPointF by) {
        scene()->clearSelection();
        m_stage->view->centerOn(item);
        QWidget *viewport = m_stage->view->viewport();
        const QPointF centre = item->sceneBoundingRect().center();
        const QPoint from = m_stage->view->mapFromScene(centre);
        const QPoint to = m_stage->view->mapFromScene(centre + by);
        const auto send = [viewport](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    };

    drag(QPointF(5, -10));
    QCOMPARE(item->pos(), start + QPointF(5, -10));
    document()->setCurrentPano(b);
    drag(QPointF(15, -10));
    QCOMPARE(item->pos(), start + QPointF(20, -20));
    QCOMPARE(b->undoStack.count(), 1);

    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    QCOMPARE(item->pos(), start + QPointF(5, -10));
    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QCOMPARE(item->pos(), start);
    m_stage->undoGroup.redo();
    QCOMPARE(item->pos(), start + QPointF(5, -10));
    document()->setCurrentPano(a);
    m_stage->undoGroup.redo();
    QCOMPARE(item->pos(), start + QPointF(20, -20));
    QVERIFY(ui.messages().isEmpty());
    checkListsAndStage();
}

void TestSharedHistory::skinDeletionsUndoneOutOfOrder_data()
{
    QTest::addColumn<QVector<int>>("onA");
    QTest::addColumn<QVector<int>>("onB");
    QTest::newRow("then the one before") << QVector<int>{1} << QVector<int>{0};
    QTest::newRow("then the one after") << QVector<int>{0} << QVector<int>{1};
    QTest::newRow("a pair, then those around it") << QVector<int>{1, 2} << QVector<int>{0, 3};
    QTest::newRow("every other one") << QVector<int>{0, 2, 4} << QVector<int>{1, 3};
}

// Skin items deleted on A's history, then others on B's; A's deletion
// undone first: once both are undone the skin lists its items in their
// order (the order the project file keeps and the stage draws).
void TestSharedHistory::skinDeletionsUndoneOutOfOrder()
{
    QFETCH(QVector<int>, onA);
    QFETCH(QVector<int>, onB);
    FakeUiServices ui;
    const auto [a, b] = editSkinOfTwoPanoramas();
    QVector<WidgetItem *> made;
    for (int i = 0; i < 5; ++i) {
        made.append(placeWithTool(WidgetType::Button, QPointF(60 + 90 * i, 200)));
        QVERIFY(made.last());
    }
    emit document()->setWidgetType(WidgetType::PointerTool);
    const QVector<WidgetItem *> listed = document()->stageItems;
    const auto deleteOn = [&](LxPanoInfo *pano, const QVector<int> &which) {
        document()->setCurrentPano(pano);
        scene()->clearSelection();
        for (int i : which)
            made.at(i)->setSelected(true);
        QTest::keyClick(m_stage->view, Qt::Key_Delete);
    };
    deleteOn(a, onA);
    deleteOn(b, onB);
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QCOMPARE(document()->stageItems, listed);
    QVERIFY(ui.messages().isEmpty());
    checkListsAndStage();
}

// A window made on A's history and deleted from the stage on B's; another
// of its name made on A's since: undoing the deletion leaves the new window
// alone, keeps the deleted one out and tells the author once; redoing and
// undoing again change nothing.
void TestSharedHistory::windowDeletionUndoneAfterAnotherOfItsName()
{
    AgreeingUiServices ui;
    const auto [a, b] = editSkinOfTwoPanoramas();
    const auto placeWindow = [this](QPointF framePoint) -> PopWindow * {
        emit document()->setWidgetType(WidgetType::PopupWindow);
        scene()->createItem(scene()->stageFrame->mapToScene(framePoint));
        emit document()->setWidgetType(WidgetType::PointerTool);
        const QVector<WidgetItem *> &windows = document()->popWndModel.records;
        return windows.isEmpty() ? nullptr : static_cast<PopWindow *>(windows.last());
    };
    PopWindow *window = placeWindow(QPointF(300, 200));
    QVERIFY(window);
    const QString name = window->name;
    document()->setCurrentPano(b);
    document()->setCurrentPopWnd(window);
    document()->enterEditStatus(LxDocument::PopupWindowItems);
    scene()->clearSelection();
    window->setSelected(true);
    QTest::keyClick(m_stage->view, Qt::Key_Delete);
    QVERIFY(document()->popWndModel.records.isEmpty());
    QCOMPARE(b->undoStack.count(), 1);

    document()->setCurrentPano(a);
    document()->enterEditStatus(LxDocument::GlobalSkin);
    PopWindow *other = placeWindow(QPointF(200, 150));
    QVERIFY(other && other != window);
    // Renamed in the PopWindow List.
    other->name = name;

    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QCOMPARE(document()->popWndModel.records, QVector<WidgetItem *>{other});
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.contains(name), qPrintable(ui.messages().first().text));
    m_stage->undoGroup.redo();
    m_stage->undoGroup.undo();
    QCOMPARE(document()->popWndModel.records, QVector<WidgetItem *>{other});
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(!window->scene());
    checkListsAndStage();
    m_stage->close(true);
}

void TestSharedHistory::deletionUndoneAfterMakingUndone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("aroundKind");
    QTest::newRow("button") << int(WidgetType::Button) << int(WidgetType::Image);
    QTest::newRow("web map") << int(WidgetType::WebMap) << int(WidgetType::Image);
    QTest::newRow("pop-up window") << int(WidgetType::PopupWindow) << int(WidgetType::PopupWindow);
}

// An item placed on A's history between two others and deleted on B's; a
// new one of its kind placed on A's, deleted on B's, and its making undone
// on A's. Undoing B's deletions keeps out the item whose making is undone
// and gives back the list as it was, the first item in its row; redone,
// the new item comes back once with its making.
void TestSharedHistory::deletionUndoneAfterMakingUndone()
{
    QFETCH(int, kind);
    QFETCH(int, aroundKind);
    AgreeingUiServices ui;
    const QPair<LxPanoInfo *, LxPanoInfo *> panoramas = editSkinOfTwoPanoramas();
    LxPanoInfo *const a = panoramas.first;
    LxPanoInfo *const b = panoramas.second;
    const auto listOf = [this](int of) {
        return of == WidgetType::PopupWindow ? document()->popWndModel.records : document()->stageItems;
    };
    const auto place = [&](int of, QPointF framePoint) -> WidgetItem * {
        const QVector<WidgetItem *> before = listOf(of);
        emit document()->setWidgetType(of);
        scene()->createItem(scene()->stageFrame->mapToScene(framePoint));
        emit document()->setWidgetType(WidgetType::PointerTool);
        const QVector<WidgetItem *> after = listOf(of);
        return after.size() == before.size() + 1 ? after.last() : nullptr;
    };
    const auto deleteOnB = [&](WidgetItem *item) {
        document()->setCurrentPano(b);
        if (auto *window = dynamic_cast<PopWindow *>(item)) {
            document()->setCurrentPopWnd(window);
            document()->enterEditStatus(LxDocument::PopupWindowItems);
        }
        scene()->clearSelection();
        item->setSelected(true);
        QTest::keyClick(m_stage->view, Qt::Key_Delete);
        document()->enterEditStatus(LxDocument::GlobalSkin);
        QVERIFY(!listOf(kind).contains(item));
    };
    QVERIFY(place(aroundKind, QPointF(80, 80)));
    WidgetItem *first = place(kind, QPointF(300, 200));
    QVERIFY(first);
    QVERIFY(place(aroundKind, QPointF(600, 400)));
    const QVector<WidgetItem *> listed = listOf(kind);

    deleteOnB(first);
    document()->setCurrentPano(a);
    WidgetItem *second = place(kind, QPointF(200, 150));
    QVERIFY(second);
    deleteOnB(second);
    document()->setCurrentPano(a);
    m_stage->undoGroup.undo();
    const qsizetype told = ui.messages().size();

    document()->setCurrentPano(b);
    m_stage->undoGroup.undo();
    QVERIFY(!listOf(kind).contains(second));
    QVERIFY(!second->scene());
    m_stage->undoGroup.undo();
    QCOMPARE(listOf(kind), listed);
    QCOMPARE(ui.messages().size(), told);
    checkListsAndStage();

    m_stage->undoGroup.redo();
    m_stage->undoGroup.redo();
    document()->setCurrentPano(a);
    m_stage->undoGroup.redo();
    QVERIFY(!listOf(kind).contains(first));
    QCOMPARE(listOf(kind).count(second), 1);
    QCOMPARE(second->scene(), scene());
    checkListsAndStage();
    m_stage->close(true);
}

void TestSharedHistory::randomEditsAcrossPanoramas_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("documentFirst");
    for (quint32 seed : {1u, 2u, 3u, 4u}) {
        QTest::addRow("seed %u, document closed first", seed) << seed << true;
        QTest::addRow("seed %u, stage closed first", seed) << seed << false;
    }
}

void TestSharedHistory::randomEditsAcrossPanoramas()
{
    QFETCH(quint32, seed);
    QFETCH(bool, documentFirst);
    QRandomGenerator random(seed);
    const auto pick = [&random](int count) { return int(random.bounded(quint32(count))); };
    AgreeingUiServices ui;

    auto *skinItem = new CountedWidgetItem;
    skinItem->setRect(0, 0, 50, 40);
    skinItem->setPos(400, 300);
    document()->stageItems.append(skinItem);
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->setPos(200, 150);
    auto *child = new CountedWidgetItem;
    child->setRect(0, 0, 30, 30);
    child->setPos(20, 20);
    window->items.append(child);
    document()->popWndModel.addPopWindow(window);
    int panoramasMade = 0;
    const auto newPano = [&] { return addPano(QStringLiteral("P%1").arg(++panoramasMade)); };
    newPano();
    newPano();
    newPano();
    document()->setCurrentPano(document()->panoModel.records.first());
    document()->enterEditStatus(LxDocument::GlobalSkin);

    const auto selectSome = [&](bool one) {
        scene()->clearSelection();
        QList<QGraphicsItem *> candidates;
        const QList<QGraphicsItem *> all = scene()->items();
        for (QGraphicsItem *item : all) {
            if (dynamic_cast<WidgetItem *>(item) && (item->flags() & QGraphicsItem::ItemIsSelectable)
                && item->isVisible())
                candidates.append(item);
        }
        if (candidates.isEmpty())
            return false;
        const int count = one ? 1 : 1 + pick(qMin(3, int(candidates.size())));
        for (int i = 0; i < count; ++i)
            candidates.at(pick(int(candidates.size())))->setSelected(true);
        return true;
    };

    const int steps = 400;
    for (int step = 0; step < steps; ++step) {
        const int action = pick(12);
        switch (action) {
        case 0: // another panorama
            if (document()->panoModel.rowCount() > 0)
                document()->setCurrentPano(document()->panoModel.records.at(pick(document()->panoModel.rowCount())));
            break;
        case 1: // the skin or the panorama
            if (document()->editState == LxDocument::PopupWindowItems)
                scene()->closePopWnd();
            document()->enterEditStatus(pick(2) ? LxDocument::GlobalSkin : LxDocument::PanoramaItems);
            break;
        case 2: // a window
            if (document()->popWndModel.rowCount() > 0) {
                document()->setCurrentPopWnd(
                    document()->popWndModel.popWindowAt(pick(document()->popWndModel.rowCount())));
                document()->enterEditStatus(LxDocument::PopupWindowItems);
            }
            break;
        case 3: // copy
            if (selectSome(true))
                QTest::keyClick(m_stage->view, Qt::Key_C, Qt::ControlModifier);
            break;
        case 4: // delete
            if (selectSome(false))
                QTest::keyClick(m_stage->view, Qt::Key_Delete);
            break;
        case 5:
        case 6:
            m_stage->undoGroup.undo();
            break;
        case 7:
            m_stage->undoGroup.redo();
            break;
        case 8: // a new window on the skin
            if (document()->editState == LxDocument::GlobalSkin)
                makeWindowWithTool(QPointF(50 + pick(500), 50 + pick(300)));
            break;
        case 9: // lined up
            if (selectSome(false))
                scene()->leftAlignItem();
            break;
        case 10: // a panorama removed, another added
            if (document()->panoModel.rowCount() > 0 && pick(3) == 0) {
                document()->panoModel.removePanos({document()->panoModel.index(pick(document()->panoModel.rowCount()), 0)});
                newPano();
                if (!document()->currentPano)
                    document()->setCurrentPano(document()->panoModel.records.last());
            }
            break;
        case 11: // the edited window deleted
            if (document()->editState == LxDocument::PopupWindowItems && document()->currentPopWnd
                && pick(3) == 0) {
                scene()->clearSelection();
                document()->currentPopWnd->setSelected(true);
                QTest::keyClick(m_stage->view, Qt::Key_Delete);
            }
            break;
        }
        checkListsAndStage();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("after step %1 (action %2)").arg(step).arg(action)));
    }
    m_stage->close(documentFirst);
}

QTEST_MAIN(TestSharedHistory)
#include "tst_sharedhistory.moc"
