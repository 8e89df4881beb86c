// The stage's undo steps against what else changes in between: deletions in
// a pop-up window, radars in undone steps while the panorama list changes,
// copies of windows and the window list's views, moves undone under another
// view, the navigation bar dragged with other items, new names while
// another project shares the numbering, deletions undone in every container
// and resizes by the grips.
#include "../viewer/playerfixtures.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakewebmappage.h"
#include "fakewidgetitem.h"
#include "items/lxfullscreenbar.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxpanoplayer.h"
#include "viewer/lxplayer.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/gmap2.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/videoitem.h"
#include "workwait.h"

#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using StageInput::drag;
using StageInput::sendMouse;
using StageInput::shapeText;

namespace {

// Sends the key's release alone, with no press before it, as that is the event these tests delete
// items with. sendEvent delivers before it returns, so the event can live on the stack and a
// caller can check the lists on its next line.
void pressDelete(LxScene *scene)
{
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(scene, &release);
}

// Compares the four values exactly, with no tolerance. The tests use it after an undo or redo,
// where the anchor has to be the one stored earlier; one worked out again from the item's place on
// the stage could differ by a rounding error and would fail here.
bool sameAnchor(const WidgetItem::PanoAnchor &a, const WidgetItem::PanoAnchor &b)
{
    return a.imageX == b.imageX && a.imageY == b.imageY && a.yaw == b.yaw && a.pitch == b.pitch;
}

// Builds the text for QVERIFY2 messages, so that a failed comparison shows the anchor that was
// found and not only that it was wrong.
QString anchorText(const WidgetItem::PanoAnchor &a)
{
    return QStringLiteral("image %1,%2 yaw %3 pitch %4").arg(a.imageX).arg(a.imageY).arg(a.yaw).arg(a.pitch);
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each test and each
// row of its data function. Lists, undo stacks and current records therefore start afresh from a
// new StageFixture. The name counters used in newNamesAreFreeInTheProject are static and do not
// start afresh, so that test sets the one it needs itself.
class TestStageHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deleteInWindowLeavesPanoramaItems();
    void undoneRadarFollowsItsPanorama_data();
    void undoneRadarFollowsItsPanorama();
    void windowCopyGoesThroughTheList();
    void moveUndoRestoresAnchorUnderAnotherView();
    void moveUndoneUnderAnotherViewShowsInThePanel();
    void movedItemStaysOnItsPoint_data();
    void movedItemStaysOnItsPoint();
    void itemKeptByStagePlaceUndoesToIt();
    void barDraggedWithAnItemUndoesBoth();
    void newNamesAreFreeInTheProject_data();
    void newNamesAreFreeInTheProject();
    void deletionUndoneStandsWhereItWas_data();
    void deletionUndoneStandsWhereItWas();
    void resizeIsAStepOfItsOwn_data();
    void resizeIsAStepOfItsOwn();

private:
    // Puts a map viewer item straight into the stage's list, without an undo step, then enters the
    // map state and makes the given map current.
    void enterMapWithViewer(LxPanoInfo *map);
    // A project with a panorama and a map that have pictures, a pop-up
    // window and a web map on a fake page, on show, editing the state; the
    // list the state edits and the viewer under it (null for none).
    void editEveryContainer(int state, QVector<WidgetItem *> **list, LxPlayer **viewer);
    // Two items of the tool's kind in the edited container, as the author
    // places them (on the web map: two markers added with the tool).
    void placeTwo(int tool);
    // Asks the group at each call and keeps nothing, since entering another state or choosing
    // another record can make another stack active. A test that needs one particular stack across
    // such a change has to hold its pointer, as undoneRadarFollowsItsPanorama does.
    QUndoStack *activeStack() const { return m_stage->undoGroup.activeStack(); }

    // Filled once in initTestCase and kept for the whole run, unlike m_dir, which is new for each
    // test and takes the pictures and project path of that test alone.
    QTemporaryDir m_resources;
    QTemporaryDir *m_dir = nullptr;
    // Owned through a raw pointer, as m_dir is: init creates both and cleanup deletes both, so
    // neither may be used outside a running test.
    StageFixture *m_stage = nullptr;
};

// Runs once, before the first init. If the pictures can't be installed, the failed check here
// makes Qt Test skip all the tests, so they don't each fail for the same reason.
void TestStageHistory::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(TestSupport::installDefaultPictures(m_resources.path()));
}

// The directory has to exist before the project path is made from it. The path only names a place
// for the project; no file is written to it here.
void TestStageHistory::init()
{
    m_dir = new QTemporaryDir;
    m_stage = new StageFixture;
    m_stage->document->filePath = m_dir->filePath(QStringLiteral("tour.lx"));
}

// Qt Test calls this after a failed check too, so a test that returns early still gives up its
// stage. The stage goes before the directory that the tests' pictures were written to, and both
// pointers are reset so that no stale one is left between tests.
void TestStageHistory::cleanup()
{
    delete m_stage;
    m_stage = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestStageHistory::enterMapWithViewer(LxPanoInfo *map)
{
    LxDocument *document = m_stage->document;
    auto *viewer = new FakeWidgetItem(WidgetType::Map);
    // placeTwo depends on this size: its points, (80, 60) and (200, 140), have to fall inside 300
    // x 200.
    viewer->setRect(0, 0, 300, 200);
    viewer->setParentItem(m_stage->scene->stageFrame);
    document->stageItems.append(viewer);
    document->enterEditStatus(LxDocument::MapItems);
    document->setCurrentMap(map);
}

// Both items are put into their lists by hand, without undo steps, so the deletion is the only
// edit the undo at the end can take back. The panorama's item has to survive the deletion and also
// stay listed exactly once after the undo.
void TestStageHistory::deleteInWindowLeavesPanoramaItems()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    LxPanoInfo *hall = m_stage->addPano(QStringLiteral("Hall"));
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    auto *spot = new FakeWidgetItem(WidgetType::Hotspot);
    spot->setParentItem(scene->panoProxy);
    spot->setPos(600, 500);
    hall->items.append(spot);

    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    document->popWndModel.addPopWindow(window);
    auto *child = new FakeWidgetItem(WidgetType::Button);
    window->items.append(child);
    document->setCurrentPopWnd(window);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    // Set by hand after the window's state was entered, so that whatever the change of state did
    // to the item's editing does not decide the case.
    spot->setEditable(true);
    QCOMPARE(spot->scene(), scene);
    // The test only listed the child and gave it no parent. That it now hangs under the window is
    // the work of entering the window's state, and the undo below has to bring back the same
    // parent.
    QCOMPARE(child->parentItem(), window);

    // The panorama's item under the window is selected with the window's own.
    spot->setSelected(true);
    child->setSelected(true);
    pressDelete(scene);
    QVERIFY(window->items.isEmpty());
    // A deleted item leaves the scene but is not destroyed: the undo step still holds it, and the
    // undo below has to bring back this same pointer.
    QVERIFY(!child->scene());
    // Listed, it stays on the stage.
    QCOMPARE(hall->items, QVector<WidgetItem *>{spot});
    QCOMPARE(spot->scene(), scene);

    activeStack()->undo();
    QCOMPARE(window->items, QVector<WidgetItem *>{child});
    QCOMPARE(child->parentItem(), window);
    QCOMPARE(hall->items, QVector<WidgetItem *>{spot});
}

// The list starts as Hall in row 0 and Garden in row 1. Moving row 0 down gives Garden, Hall;
// removing row 0 leaves Garden alone. Either way the garden ends in row 0, so linkAfter is 0 in
// both rows.
void TestStageHistory::undoneRadarFollowsItsPanorama_data()
{
    QTest::addColumn<bool>("removeFirst");
    QTest::addColumn<int>("linkAfter");
    QTest::newRow("panoramas reordered") << false << 0;
    QTest::newRow("first panorama removed") << true << 0;
}

// A radar stores its panorama as a row number. While the deletion holds the radar, it is in no
// map's list, yet its number still has to follow the changes to the panorama list: set to 1
// before, it has to read 0 once undone, or it would point at the wrong panorama or past the end.
void TestStageHistory::undoneRadarFollowsItsPanorama()
{
    QFETCH(bool, removeFirst);
    QFETCH(int, linkAfter);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    LxPanoInfo *hall = m_stage->addPano(QStringLiteral("Hall"));
    m_stage->addPano(QStringLiteral("Garden"));
    LxPanoInfo *plan = m_stage->addMap(QStringLiteral("Plan"));
    document->setCurrentPano(hall);
    enterMapWithViewer(plan);

    auto *radar = new RadarItem;
    radar->linkScene = 1; // the garden
    radar->setParentItem(scene->mapProxy);
    radar->setEditable(true);
    plan->items.append(radar);
    radar->setSelected(true);
    pressDelete(scene);
    QVERIFY(plan->items.isEmpty());
    // Held from here on, so that the undo below works on the map's own history whatever the change
    // to the panorama list does to the active stack.
    QUndoStack *mapHistory = activeStack();
    QCOMPARE(mapHistory, &plan->undoStack);

    if (removeFirst)
        document->panoModel.removePanos({document->panoModel.index(0, 0)});
    else
        document->panoModel.moveDown(0);

    mapHistory->undo();
    QCOMPARE(plan->items, QVector<WidgetItem *>{radar});
    // Checks the data row's own claim first: the garden really is in row linkAfter. Only then does
    // the comparison of linkScene show that the radar still leads to the garden.
    QCOMPARE(document->panoModel.records.at(linkAfter)->name, QStringLiteral("Garden"));
    QCOMPARE(radar->linkScene, linkAfter);
}

// Copies the selected window, then takes the copy back and makes it again. The names are read
// through a proxy model after each step, because checking the records alone would not show whether
// the model announced its new and removed rows.
void TestStageHistory::windowCopyGoesThroughTheList()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    document->popWndModel.addPopWindow(window);
    document->setCurrentPopWnd(window);
    document->enterEditStatus(LxDocument::PopupWindowItems);

    // A view of the list sees only what the model tells it.
    QSortFilterProxyModel shown;
    shown.setSourceModel(&document->popWndModel);
    // Reads the rows through the proxy, which keeps its own mapping of the source rows and changes
    // it on the model's signals. A record added or taken away without them would leave this list
    // as it was.
    const auto names = [&shown] {
        QStringList list;
        for (int row = 0; row < shown.rowCount(); ++row)
            list << shown.index(row, 0).data().toString();
        return list;
    };
    window->setSelected(true);
    scene->copySelectedItem();
    QCOMPARE(document->popWndModel.rowCount(), 2);
    // The copy's name is read and not written out here, since the test asks only that it differs
    // from the first window's. The redo then has to bring back this same name, not a newly made
    // one.
    const QString copyName = document->popWndModel.records.last()->name;
    QVERIFY(copyName != QStringLiteral("Info"));
    QCOMPARE(names(), (QStringList{QStringLiteral("Info"), copyName}));

    activeStack()->undo();
    QCOMPARE(names(), QStringList{QStringLiteral("Info")});
    activeStack()->redo();
    QCOMPARE(names(), (QStringList{QStringLiteral("Info"), copyName}));
}

// Moves a hotspot, changes the view and undoes, then turns the view and redoes. A place on the
// stage belongs to one view only, so the step has to restore the anchor, and the place has to be
// worked out anew for the view of the moment.
void TestStageHistory::moveUndoRestoresAnchorUnderAnotherView()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    std::unique_ptr<LxPanoInfo> made = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")), 1024);
    // The document's list takes the record over from here, so the unique_ptr has to let go of it;
    // otherwise it would be deleted twice.
    LxPanoInfo *hall = made.release();
    document->panoModel.appendPano(hall);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    // The drag below goes through the view's own coordinates, so the view has to have its size and
    // be on show before positions are mapped and mouse events are sent.
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    emit document->setWidgetType(WidgetType::Hotspot);
    scene->createItem(scene->panoProxy->mapToScene(300, 250));
    emit document->setWidgetType(WidgetType::PointerTool);
    QCOMPARE(hall->items.size(), 1);
    WidgetItem *spot = hall->items.first();
    QCOMPARE(spot->type(), HotspotItem::Type);
    const WidgetItem::PanoAnchor start = spot->panoAnchor;

    // Dragged to the right; the view then zooms.
    const QPointF centre = spot->mapToScene(spot->rect().center() + QPointF(spot->margin / 2, spot->margin / 2));
    drag(m_stage->view, centre, centre + QPointF(120, 40));
    // One step for placing the hotspot and one for the drag. The single undo below therefore takes
    // back the move and leaves the hotspot in place.
    QCOMPARE(activeStack()->count(), 2);
    const WidgetItem::PanoAnchor moved = spot->panoAnchor;
    QVERIFY2(!sameAnchor(moved, start), qPrintable(anchorText(moved)));
    LxPlayer *viewer = scene->panoPlayer;
    // Narrows the field of view by five degrees. setView is given whole degrees here, so fractions
    // are cut off as well: a yaw of 12.7 would become 12, and the view may turn slightly besides
    // zooming.
    viewer->setView(int(viewer->yawDegrees()), int(viewer->pitchDegrees()), int(viewer->fovDegrees()) - 5);

    activeStack()->undo();
    QVERIFY2(sameAnchor(spot->panoAnchor, start), qPrintable(anchorText(spot->panoAnchor)));
    // It stands where the viewer puts its point, selected or not.
    const QPointF undonePos = spot->pos();
    spot->setSelected(false);
    viewer->refresh();
    // The place after the undo and the one the viewer gives on its refresh may differ by rounding,
    // hence the tolerance. One pixel off on both axes is a distance of about 1.41 and passes; two
    // pixels off on one axis fails.
    QVERIFY2(QLineF(spot->pos(), undonePos).length() <= 1.5,
             qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(spot->pos().x()).arg(spot->pos().y())
                            .arg(undonePos.x()).arg(undonePos.y())));

    // Redone under a turned view, it goes back to the dragged point.
    viewer->setView(int(viewer->yawDegrees()) + 7, int(viewer->pitchDegrees()), int(viewer->fovDegrees()));
    activeStack()->redo();
    QVERIFY2(sameAnchor(spot->panoAnchor, moved), qPrintable(anchorText(spot->panoAnchor)));
}

// The item's panel shows where the undone move put it, so that a field
// losing the focus afterwards leaves it there, on its point.
void TestStageHistory::moveUndoneUnderAnotherViewShowsInThePanel()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    // A local of the test, so it is gone before cleanup deletes the document it was given.
    PropertyDockWidget dock;
    dock.setDocument(document);
    dock.show();
    LxPanoInfo *hall = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")), 1024).release();
    document->panoModel.appendPano(hall);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    emit document->setWidgetType(WidgetType::Hotspot);
    scene->createItem(scene->panoProxy->mapToScene(300, 250));
    emit document->setWidgetType(WidgetType::PointerTool);
    WidgetItem *spot = hall->items.value(0);
    QVERIFY(spot);
    const WidgetItem::PanoAnchor start = spot->panoAnchor;

    const QPointF centre = spot->mapToScene(spot->rect().center() + QPointF(spot->margin / 2, spot->margin / 2));
    drag(m_stage->view, centre, centre + QPointF(120, 40));
    QVERIFY(dock.shownPanel());
    // The fields are found by their object names, so renaming them in the panel makes this lookup
    // give null and the check below fail. They are fetched before the undo, so the later
    // comparisons show whether these same fields were brought up to date.
    auto *x = dock.shownPanel()->findChild<QLineEdit *>(QStringLiteral("pXLineEdit"));
    auto *y = dock.shownPanel()->findChild<QLineEdit *>(QStringLiteral("pYLineEdit"));
    QVERIFY(x && y);
    LxPlayer *viewer = scene->panoPlayer;
    viewer->setView(int(viewer->yawDegrees()) + 4, int(viewer->pitchDegrees()), int(viewer->fovDegrees()) - 5);

    activeStack()->undo();
    QVERIFY2(sameAnchor(spot->panoAnchor, start), qPrintable(anchorText(spot->panoAnchor)));
    // The panel is expected to show six significant digits, so the number is formatted the same
    // way: 312.456789 reads 312.457 in both.
    QCOMPARE(x->text(), QString::number(spot->pos().x(), 'g', 6));
    QCOMPARE(y->text(), QString::number(spot->pos().y(), 'g', 6));
    // Emitted by hand in place of a real loss of focus, which would depend on which window is
    // active. Had the fields kept the dragged place, the panel could write it back here and shift
    // the anchor; the comparison below would show that.
    emit x->editingFinished();
    emit y->editingFinished();
    QVERIFY2(sameAnchor(spot->panoAnchor, start), qPrintable(anchorText(spot->panoAnchor)));
}

// The rows differ in the kind of item and in the viewer underneath: onMap chooses the map's
// record, player and container in the test, false the panorama's.
void TestStageHistory::movedItemStaysOnItsPoint_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("onMap");
    QTest::newRow("hotspot on a panorama") << int(WidgetType::Hotspot) << false;
    QTest::newRow("video on a panorama") << int(WidgetType::Video) << false;
    QTest::newRow("Flash on a panorama") << int(WidgetType::Flash) << false;
    QTest::newRow("hotspot on a map") << int(WidgetType::Hotspot) << true;
}

// An item stays on its point of the panorama or map, selected or not: the
// viewer moves it with the view, a move undone or redone under a zoomed view
// puts it on its old or new point, later zooms leave it there, and its panel,
// left showing an earlier place on the stage, does not take it back there.
void TestStageHistory::movedItemStaysOnItsPoint()
{
    QFETCH(int, tool);
    QFETCH(bool, onMap);
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    PropertyDockWidget dock;
    dock.setDocument(document);
    dock.show();
    LxPanoInfo *hall = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")), 1024).release();
    document->panoModel.appendPano(hall);
    document->setCurrentPano(hall);
    LxPanoInfo *record = hall;
    LxPlayer *viewer = scene->panoPlayer;
    QGraphicsItem *container = scene->panoProxy;
    // The three variables are switched together, because the checks below need them to match: the
    // item's row in the record is the index asked of the viewer's renderer, and the container's
    // coordinates are where the item is created.
    if (onMap) {
        record = PlayerFixtures::flat(m_dir->filePath(QStringLiteral("plan.png")), 800, 600, 400, 300, 400).release();
        document->mapModel.appendMap(record);
        enterMapWithViewer(record);
        viewer = scene->mapPlayer;
        container = scene->mapProxy;
    } else {
        document->enterEditStatus(LxDocument::PanoramaItems);
    }
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    emit document->setWidgetType(tool);
    scene->createItem(container->mapToScene(120, 90));
    emit document->setWidgetType(WidgetType::PointerTool);
    QCOMPARE(record->items.size(), 1);
    WidgetItem *item = record->items.first();
    const WidgetItem::PanoAnchor start = item->panoAnchor;

    // Whether the item stands where the viewer shows its point, once the
    // viewer has painted.
    const auto offItsPoint = [&]() -> QString {
        // grab makes the widget paint, and painting is what brings the renderer's screen positions
        // up to date. The renderer gives the item's centre while pos is its top left corner, so
        // half the size is taken off in whole pixels: a centre at x 300 and a width of 41 give 300
        // - 20 = 280. An empty string means that the item stands there exactly.
        viewer->grab();
        const int index = int(record->items.indexOf(item));
        const int x = viewer->renderer()->itemScreenX(index);
        const int y = viewer->renderer()->itemScreenY(index);
        const QPointF point(x - int(item->rect().width()) / 2, y - int(item->rect().height()) / 2);
        if (item->pos() == point)
            return QString();
        return QStringLiteral("at %1,%2, its point at %3,%4")
            .arg(item->pos().x()).arg(item->pos().y()).arg(point.x()).arg(point.y());
    };
    // A factor below 1 narrows the field of view and so zooms in: 90 degrees times 0.8 is 72, and
    // 72 times 1.25 is 90 again. The cut to whole degrees can lose a little on the way, as 77 goes
    // to 61 and back to 76, so no check relies on returning to the very same view.
    const auto zoom = [&](double factor) {
        viewer->setView(int(viewer->yawDegrees()), int(viewer->pitchDegrees()), int(viewer->fovDegrees() * factor));
    };

    const QPointF centre = item->mapToScene(item->rect().center() + QPointF(item->margin / 2, item->margin / 2));
    drag(m_stage->view, centre, centre + QPointF(40, 25));
    QCOMPARE(activeStack()->count(), 2);
    QVERIFY(item->isSelected());
    const WidgetItem::PanoAnchor moved = item->panoAnchor;
    // Without a real change of anchor, the comparisons after the undo and the redo would hold even
    // if neither did anything.
    QVERIFY2(!sameAnchor(moved, start), qPrintable(anchorText(moved)));
    QVERIFY(dock.shownPanel());
    auto *x = dock.shownPanel()->findChild<QLineEdit *>(QStringLiteral("pXLineEdit"));
    auto *y = dock.shownPanel()->findChild<QLineEdit *>(QStringLiteral("pYLineEdit"));
    QVERIFY(x && y);

    // Selected, it follows the view in.
    zoom(0.8);
    QString off = offItsPoint();
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("zoomed in: ") + off));

    // The move was made before the zoom, so neither the undo nor the redo can reuse a stage
    // position from that time: the anchor has to come back exactly and the place has to suit the
    // zoomed view.
    activeStack()->undo();
    QVERIFY2(sameAnchor(item->panoAnchor, start), qPrintable(anchorText(item->panoAnchor)));
    off = offItsPoint();
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("undone: ") + off));
    activeStack()->redo();
    QVERIFY2(sameAnchor(item->panoAnchor, moved), qPrintable(anchorText(item->panoAnchor)));
    off = offItsPoint();
    QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("redone: ") + off));

    // Out and in again: no edit, and the item keeps its point.
    for (double factor : {1.25, 0.8}) {
        zoom(factor);
        off = offItsPoint();
        QVERIFY2(off.isEmpty(), qPrintable(QStringLiteral("zoomed by %1: ").arg(factor) + off));
        QVERIFY2(sameAnchor(item->panoAnchor, moved), qPrintable(anchorText(item->panoAnchor)));
    }
    // Its panel shows where it stands now; a field losing the focus moves
    // nothing.
    QCOMPARE(x->text(), QString::number(item->pos().x(), 'g', 6));
    // The fields have to have followed the undo, the redo and the zooms, although no edit was made
    // in the panel itself.
    QCOMPARE(y->text(), QString::number(item->pos().y(), 'g', 6));
    emit x->editingFinished();
    emit y->editingFinished();
    QVERIFY2(sameAnchor(item->panoAnchor, moved), qPrintable(anchorText(item->panoAnchor)));
    QVERIFY(offItsPoint().isEmpty());
}

// An item over a panorama that is stored by its stage place (a Flash item
// out of the scene) keeps it as the view zooms, and a move undone or redone
// under another view puts it back on its old or new stage place.
void TestStageHistory::itemKeptByStagePlaceUndoesToIt()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    LxPanoInfo *hall = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")), 1024).release();
    document->panoModel.appendPano(hall);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    emit document->setWidgetType(WidgetType::Flash);
    scene->createItem(scene->panoProxy->mapToScene(120, 90));
    emit document->setWidgetType(WidgetType::PointerTool);
    QCOMPARE(hall->items.size(), 1);
    WidgetItem *item = hall->items.first();
    // Set directly on the item after it was placed, so it is no undo step and the stack holds only
    // the creation and the move below. From here on the zooms must not shift the item.
    item->anchoredToImage = false;
    LxPlayer *viewer = scene->panoPlayer;
    const auto zoom = [&](double factor) {
        viewer->setView(int(viewer->yawDegrees()), int(viewer->pitchDegrees()), int(viewer->fovDegrees() * factor));
        viewer->grab();
    };
    // Leaves the zoom as it is but cuts the view to whole degrees and draws once. The start place
    // is read only afterwards, so that nothing this first pass does to the item is taken for an
    // effect of the later zooms.
    zoom(1.0);
    const QPointF start = item->pos();

    const QPointF centre = item->mapToScene(item->rect().center() + QPointF(item->margin / 2, item->margin / 2));
    drag(m_stage->view, centre, centre + QPointF(40, 25));
    const QPointF moved = item->pos();
    // The stage place has to move by exactly the distance dragged. An anchored item may land a
    // little off when its place is worked out from its point; this one has no such conversion.
    QCOMPARE(moved, start + QPointF(40, 25));
    zoom(0.8);
    QCOMPARE(item->pos(), moved);

    activeStack()->undo();
    QCOMPARE(item->pos(), start);
    // A second zoom after the undo shows that the restored place also holds when the viewer next
    // draws, and is not replaced by one worked out from the view.
    zoom(1.25);
    QCOMPARE(item->pos(), start);
    activeStack()->redo();
    QCOMPARE(item->pos(), moved);
}

// Drags the full-screen bar by its middle while a button is selected with it. The bar's own
// position has to remain at the origin, so the test can't follow the drag through bar->pos() and
// compares the scene positions of the listed stage items instead.
void TestStageHistory::barDraggedWithAnItemUndoesBoth()
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    document->enterEditStatus(LxDocument::GlobalSkin);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));

    emit document->setWidgetType(WidgetType::FullScreenBar);
    scene->createItem(scene->stageFrame->mapToScene(400, 100));
    LxFullScreenBar *bar = document->fullScreenBar;
    QVERIFY(bar);
    emit document->setWidgetType(WidgetType::Button);
    scene->createItem(scene->stageFrame->mapToScene(400, 400));
    WidgetItem *button = document->stageItems.last();
    QCOMPARE(button->type(), ButtonItem::Type);
    emit document->setWidgetType(WidgetType::PointerTool);

    // Keeps the place of each item in the stage's list, not only of the button, so that the undo
    // is also checked for anything listed that was carried along by the bar.
    QHash<WidgetItem *, QPointF> before;
    for (WidgetItem *item : std::as_const(document->stageItems))
        before.insert(item, item->scenePos());
    // Placing an item may leave it selected, so the selection is made afresh and holds just the
    // bar and the button.
    scene->clearSelection();
    bar->setSelected(true);
    button->setSelected(true);
    const QPointF grip = bar->sceneBoundingRect().center();
    drag(m_stage->view, grip, grip + QPointF(60, 80));
    QCOMPARE(bar->pos(), QPointF());
    QCOMPARE(button->scenePos(), before.value(button) + QPointF(60, 80));

    activeStack()->undo();
    for (auto place = before.cbegin(); place != before.cend(); ++place)
        QCOMPARE(place.key()->scenePos(), place.value());
    activeStack()->redo();
    QCOMPARE(button->scenePos(), before.value(button) + QPointF(60, 80));
}

// The counter column is an index into the array of counters at the top of the test; the two have
// to be kept in the same order. Text areas use 1 on the skin as well as in a window, since their
// counter belongs to the kind of item and not to the container.
void TestStageHistory::newNamesAreFreeInTheProject_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("counter");

    // Which counter: a row of the table in the test.
    QTest::newRow("button") << int(WidgetType::Button) << int(LxDocument::GlobalSkin) << 0;
    QTest::newRow("text area") << int(WidgetType::TextArea) << int(LxDocument::GlobalSkin) << 1;
    QTest::newRow("image") << int(WidgetType::Image) << int(LxDocument::GlobalSkin) << 2;
    QTest::newRow("combo box") << int(WidgetType::ComboBox) << int(LxDocument::GlobalSkin) << 3;
    QTest::newRow("Flash") << int(WidgetType::Flash) << int(LxDocument::GlobalSkin) << 4;
    QTest::newRow("video") << int(WidgetType::Video) << int(LxDocument::GlobalSkin) << 5;
    QTest::newRow("hotspot on a panorama") << int(WidgetType::Hotspot) << int(LxDocument::PanoramaItems) << 6;
    QTest::newRow("radar on a map") << int(WidgetType::Radar) << int(LxDocument::MapItems) << 7;
    QTest::newRow("text area in a window") << int(WidgetType::TextArea) << int(LxDocument::PopupWindowItems) << 1;
}

// The counters are static and shared by all open projects, so a number taken from one may already
// be in use here. The test sets a counter back by hand and expects the next name to avoid both the
// listed items and one that is only held by an undo step.
void TestStageHistory::newNamesAreFreeInTheProject()
{
    QFETCH(int, tool);
    QFETCH(int, state);
    QFETCH(int, counter);
    int *const counters[] = {&ButtonItem::nameCounter, &TextAreaItem::nameCounter, &ImageItem::nameCounter,
                             &ComboxItem::nameCounter,  &FlashItem::nameCounter,    &VideoItem::nameCounter,
                             &HotspotItem::nameCounter, &RadarItem::nameCounter};
    // A reference to the static counter itself, so the assignments below change the number that
    // new items are named from.
    int &shared = *counters[counter];
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    document->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    if (state == LxDocument::MapItems) {
        enterMapWithViewer(m_stage->addMap(QStringLiteral("Plan")));
    } else if (state == LxDocument::PopupWindowItems) {
        auto *window = new PopWindow;
        window->name = QStringLiteral("Info");
        window->setRect(0, 0, 500, 400);
        document->popWndModel.addPopWindow(window);
        document->setCurrentPopWnd(window);
        document->enterEditStatus(state);
    } else {
        document->enterEditStatus(state);
    }
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(container);
    // The document chooses the list by state and tool together, so the test need not know which
    // list belongs to which row.
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(tool);
    QVERIFY(list);
    // Places an item of the tool's kind at a point of the container. The new item is expected at
    // the end of the list, which is why the last entry is returned.
    const auto make = [&](QPointF at) {
        emit document->setWidgetType(tool);
        scene->createItem(container->mapToScene(at));
        return list->last();
    };
    shared = 1;
    WidgetItem *first = make(QPointF(100, 100));
    WidgetItem *second = make(QPointF(250, 100));
    WidgetItem *third = make(QPointF(100, 250));
    QCOMPARE(list->size(), 3);
    // The third is deleted, which an undo can take back.
    scene->clearSelection();
    third->setSelected(true);
    pressDelete(scene);
    QCOMPARE(list->size(), 2);

    // Another project read sets the shared number back, as its file says.
    shared = 2;
    WidgetItem *made = make(QPointF(250, 250));
    QCOMPARE(list->size(), 3);
    // The third item is no longer listed, but its deletion is a done step that still holds it, so
    // its name can be read. It counts as taken because an undo would bring it back beside the new
    // item.
    const QStringList taken{first->name, second->name, third->name};
    QVERIFY2(!taken.contains(made->name), qPrintable(made->name + QStringLiteral(" among ") + taken.join(',')));
    // The counter started at 1, so the first name is expected to end in a single digit. Without
    // its last character it is the common beginning of the names, which the new one has to share:
    // it may differ in its number but not in its stem.
    QVERIFY(made->name.startsWith(first->name.left(first->name.size() - 1)));
}

// Enters the panorama state first in each case and goes on from there to the state asked for, so
// the other containers are reached from a panorama already on show. The viewer stays null for the
// skin, the web map and the window.
void TestStageHistory::editEveryContainer(int state, QVector<WidgetItem *> **list, LxPlayer **viewer)
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    // Put in before anything opens the web map. The casts to FakeWebMapPage here, in placeTwo and
    // in deletionUndoneStandsWhereItWas rely on this page being the one in the widget.
    scene->webMapWidget()->setPage(new FakeWebMapPage);
    LxPanoInfo *hall = PlayerFixtures::sphere(m_dir->filePath(QStringLiteral("hall.png")), 1024).release();
    document->panoModel.appendPano(hall);
    LxPanoInfo *plan =
        PlayerFixtures::flat(m_dir->filePath(QStringLiteral("plan.png")), 800, 600, 400, 300, 800).release();
    document->mapModel.appendMap(plan);
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    window->setRect(0, 0, 400, 300);
    window->setPos(100, 80);
    document->popWndModel.addPopWindow(window);
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
    *viewer = nullptr;
    switch (state) {
    case LxDocument::GlobalSkin:
        document->enterEditStatus(state);
        *list = &document->stageItems;
        break;
    case LxDocument::PanoramaItems:
        *list = &hall->items;
        *viewer = scene->panoPlayer;
        break;
    case LxDocument::MapItems:
        enterMapWithViewer(plan);
        *list = &plan->items;
        *viewer = scene->mapPlayer;
        break;
    case LxDocument::WebMap: {
        // The web-map item placed on the skin and opened.
        document->enterEditStatus(LxDocument::GlobalSkin);
        emit document->setWidgetType(WidgetType::WebMap);
        scene->createItem(scene->stageFrame->mapToScene(400, 300));
        emit document->setWidgetType(WidgetType::PointerTool);
        GMapItem *map = document->gmapItem();
        QVERIFY(map);
        // Opened by a real double click, sent to the viewport because a graphics view takes its
        // mouse events there; the item's centre is mapped from the scene to match.
        QTest::mouseDClick(m_stage->view->viewport(), Qt::LeftButton, {},
                           m_stage->view->mapFromScene(map->sceneBoundingRect().center()));
        // The fake page loads nothing by itself, so the test reports the end of loading. Only then
        // is the web map's state checked.
        static_cast<FakeWebMapPage *>(scene->webMapWidget()->page())->finishLoading(true);
        QCOMPARE(document->editState, int(LxDocument::WebMap));
        *list = &document->webMapInfo.items;
        break;
    }
    case LxDocument::PopupWindowItems:
        document->setCurrentPopWnd(window);
        document->enterEditStatus(state);
        *list = &window->items;
        break;
    default:
        QFAIL("no such state");
    }
}

void TestStageHistory::placeTwo(int tool)
{
    LxDocument *document = m_stage->document;
    LxScene *scene = m_stage->scene;
    // Inside the smallest container, the map viewer of 300 x 200.
    const QPointF places[] = {{80, 60}, {200, 140}};
    // Items on the web map are not created by a click on the scene: the page reports a marker and
    // the stage makes the item from the report. For the same reason no container is needed in this
    // branch.
    if (document->editState == LxDocument::WebMap) {
        auto *page = static_cast<FakeWebMapPage *>(scene->webMapWidget()->page());
        for (int i = 0; i < 2; ++i) {
            emit document->setWidgetType(tool);
            // The text holds the marker's number, two coordinates and the point on the page,
            // closed by a bar. The first marker gives "0,31.25,121.5,80,60|" and the second
            // "1,32.25,120.5,200,140|", so the two differ in each value.
            page->pushMarkerAdded(tool, QStringLiteral("%1,%2,%3,%4,%5|")
                                            .arg(i).arg(31.25 + i).arg(121.5 - i)
                                            .arg(places[i].x()).arg(places[i].y()));
        }
        emit document->setWidgetType(WidgetType::PointerTool);
        return;
    }
    QGraphicsItem *container = scene->containerForEditState();
    QVERIFY(container);
    for (const QPointF &at : places) {
        // Chosen anew for each item, so it does not matter whether the tool remains chosen after
        // an item is placed.
        emit document->setWidgetType(tool);
        // A polygon needs its corners before it is created, in scene coordinates. For the first
        // place these are (80, 60), (140, 70) and (105, 110) in the container. They are cleared
        // after each creation, so that the second polygon does not start with the corners of the
        // first.
        if (tool == WidgetType::PolygonHotspot) {
            scene->polygonPoints = {container->mapToScene(at), container->mapToScene(at + QPointF(60, 10)),
                                    container->mapToScene(at + QPointF(25, 50))};
        }
        scene->createItem(container->mapToScene(at));
        scene->polygonPoints.clear();
    }
    emit document->setWidgetType(WidgetType::PointerTool);
}

// Each row places two items of one kind in one container. The kinds vary because the way an item
// keeps its place can differ with the kind, as the Flash item kept by its stage place shows, and
// with the container.
void TestStageHistory::deletionUndoneStandsWhereItWas_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");

    const int panorama = LxDocument::PanoramaItems;
    const int map = LxDocument::MapItems;
    QTest::newRow("hotspots on a panorama") << panorama << int(WidgetType::Hotspot);
    QTest::newRow("polygon hotspots on a panorama") << panorama << int(WidgetType::PolygonHotspot);
    QTest::newRow("Flash on a panorama") << panorama << int(WidgetType::Flash);
    QTest::newRow("videos on a panorama") << panorama << int(WidgetType::Video);
    QTest::newRow("hotspots on a map") << map << int(WidgetType::Hotspot);
    QTest::newRow("radars on a map") << map << int(WidgetType::Radar);
    QTest::newRow("hotspots on the web map") << int(LxDocument::WebMap) << int(WidgetType::Hotspot);
    QTest::newRow("radars on the web map") << int(LxDocument::WebMap) << int(WidgetType::Radar);
    QTest::newRow("buttons on the skin") << int(LxDocument::GlobalSkin) << int(WidgetType::Button);
    QTest::newRow("videos on the skin") << int(LxDocument::GlobalSkin) << int(WidgetType::Video);
    QTest::newRow("text areas in a pop-up window") << int(LxDocument::PopupWindowItems) << int(WidgetType::TextArea);
}

// Either of two items deleted comes back with an undo where it stood, in its
// row of the list, with its point in the panorama, map or web map; on a
// viewer, once the viewer has drawn. A redo takes it away again, and the
// next undo brings it back to the same place.
void TestStageHistory::deletionUndoneStandsWhereItWas()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    LxScene *scene = m_stage->scene;
    QVector<WidgetItem *> *list = nullptr;
    LxPlayer *viewer = nullptr;
    editEveryContainer(state, &list, &viewer);
    placeTwo(tool);
    QCOMPARE(list->size(), 2);
    auto *page = static_cast<FakeWebMapPage *>(scene->webMapWidget()->page());
    // Where there is a viewer, it sets the items' places when it paints, so a place read without
    // this could be one that the next paint changes. Without a viewer there is nothing to wait
    // for.
    const auto letItDraw = [viewer] {
        if (viewer)
            viewer->grab();
    };

    // Deletes the first item and then the second. Row 0 shows that the item is put back in its row
    // and not just added at the end. The inner loop ends on an undo, so both items are listed
    // again when row 1 begins.
    for (int row = 0; row < 2; ++row) {
        WidgetItem *item = list->at(row);
        letItDraw();
        const QPointF place = item->pos();
        const WidgetItem::PanoAnchor anchor = item->panoAnchor;
        QGraphicsItem *parent = item->parentItem();
        scene->clearSelection();
        item->setSelected(true);
        pressDelete(scene);
        QVERIFY(!list->contains(item));
        letItDraw();
        // Drops the scripts run so far, those of the deletion included, so that the count below
        // starts with the first undo.
        page->clearScripts();

        // The whole run for a row is delete, undo, redo, undo. The second undo shows that the redo
        // kept what the step needs to restore the item's row, parent, place and anchor.
        for (int pass = 0; pass < 2; ++pass) {
            activeStack()->undo();
            letItDraw();
            const QString where = QStringLiteral("row %1, pass %2: ").arg(row).arg(pass);
            QCOMPARE(list->indexOf(item), row);
            QCOMPARE(item->parentItem(), parent);
            QVERIFY(item->isSelected());
            QVERIFY2(item->pos() == place,
                     qPrintable(where + QStringLiteral("at %1,%2, was at %3,%4")
                                    .arg(item->pos().x()).arg(item->pos().y()).arg(place.x()).arg(place.y())));
            QVERIFY2(sameAnchor(item->panoAnchor, anchor), qPrintable(where + anchorText(item->panoAnchor)));
            // The scripts are not cleared between the passes, so one call is expected after the
            // first undo and two after the second. More would mean that a marker is recovered
            // twice for one undo.
            if (state == LxDocument::WebMap)
                QCOMPARE(page->scriptsStartingWith(QStringLiteral("RecoverMarkerById")).size(), pass + 1);
            if (pass == 0) {
                activeStack()->redo();
                letItDraw();
                QVERIFY(!list->contains(item));
                QVERIFY(!item->scene());
            }
        }
    }
}

// The pulls are chosen so that a step restoring only the size is not enough. A pull on the top
// left or left grip concerns the corner the item is placed by. The first row pulls outward across
// and inward down, and the last pulls a side grip slightly off its own direction.
void TestStageHistory::resizeIsAStepOfItsOwn_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("grip");
    QTest::addColumn<QPointF>("pull");

    QTest::newRow("text area on the skin, top left")
        << int(LxDocument::GlobalSkin) << int(WidgetType::TextArea) << int(ResizeHandle::TopLeft) << QPointF(-25, 30);
    QTest::newRow("pop-up window on the skin, bottom right")
        << int(LxDocument::GlobalSkin) << int(WidgetType::PopupWindow) << int(ResizeHandle::BottomRight)
        << QPointF(40, -30);
    QTest::newRow("button in a pop-up window, right")
        << int(LxDocument::PopupWindowItems) << int(WidgetType::Button) << int(ResizeHandle::Right) << QPointF(30, 0);
    QTest::newRow("hotspot on a panorama, bottom right")
        << int(LxDocument::PanoramaItems) << int(WidgetType::Hotspot) << int(ResizeHandle::BottomRight)
        << QPointF(30, 20);
    QTest::newRow("video on a panorama, top left")
        << int(LxDocument::PanoramaItems) << int(WidgetType::Video) << int(ResizeHandle::TopLeft) << QPointF(-20, -15);
    QTest::newRow("radar on a map, left")
        << int(LxDocument::MapItems) << int(WidgetType::Radar) << int(ResizeHandle::Left) << QPointF(-30, 5);
}

// A drag on a grip is one undo step, after the move before it: the first
// undo gives back the size and, where the resize moved it, the place and
// point in the panorama or map the item had after the move; the second
// undoes the move. Redone, both come back.
void TestStageHistory::resizeIsAStepOfItsOwn()
{
    QFETCH(int, state);
    QFETCH(int, tool);
    QFETCH(int, grip);
    QFETCH(QPointF, pull);
    LxScene *scene = m_stage->scene;
    QVector<WidgetItem *> *list = nullptr;
    LxPlayer *viewer = nullptr;
    editEveryContainer(state, &list, &viewer);
    QGraphicsItem *container = scene->containerForEditState();
    emit m_stage->document->setWidgetType(tool);
    // A window goes into the window list, whatever the state.
    list = m_stage->document->getWidgetItemArrayByEditStatus(tool);
    scene->createItem(container->mapToScene(container->boundingRect().center()));
    emit m_stage->document->setWidgetType(WidgetType::PointerTool);
    // value gives null for the row -1 of an empty list, so a failed creation ends at the check
    // below and not in a crash.
    WidgetItem *item = list->value(list->size() - 1);
    QVERIFY(item && item->resizable);
    // What the item is once the viewer under it has drawn.
    const auto shape = [&] {
        // The viewer draws before the shape is read, so that the texts compared are both taken
        // after a paint. Being one text, a mismatch prints the whole shape on either side.
        if (viewer)
            viewer->grab();
        return shapeText(*item);
    };
    // Counted once the item exists, so its creation and any steps before it are left out of the
    // comparison further down.
    const int stepsBefore = activeStack()->count();
    const QString made = shape();

    const QPointF centre = item->sceneBoundingRect().center();
    drag(m_stage->view, centre, centre + QPointF(30, 20));
    QVERIFY(item->isSelected());
    const QString moved = shape();
    // Makes sure that the drag did something. Otherwise the second undo would seem right without
    // having changed anything.
    QVERIFY(moved != made);
    const QSizeF size = item->rect().size();
    // The grips are asked for before they are searched. The one wanted is found by its kind, and
    // its centre is read only now, after the move, since the grips stand with the item.
    item->setGripsVisible(true);
    const ResizeHandle *handle = nullptr;
    for (const ResizeHandle *candidate : std::as_const(item->grips)) {
        if (candidate->kind == grip)
            handle = candidate;
    }
    QVERIFY(handle);
    const QPointF from = handle->sceneBoundingRect().center();
    drag(m_stage->view, from, from + pull);
    const QString resized = shape();
    QVERIFY2(item->rect().size() != size, qPrintable(resized));
    // The move and the resize come directly after each other on one item, where a stack could
    // merge them. Two more steps than before shows that they stayed apart; a merged pair would
    // give one, and the first undo would take back both.
    QCOMPARE(activeStack()->count(), stepsBefore + 2);

    // Goes back through both steps and forward again, comparing the whole shape each time:
    // resized, moved, made, moved, resized. A resize that had shifted the item has to give back
    // its place along with its size.
    activeStack()->undo();
    QCOMPARE(shape(), moved);
    activeStack()->undo();
    QCOMPARE(shape(), made);
    activeStack()->redo();
    QCOMPARE(shape(), moved);
    activeStack()->redo();
    QCOMPARE(shape(), resized);
}

// Creates the application and runs the class's slots. The class is declared in a source file and
// has Q_OBJECT, so its generated meta-object code has to be included below, after the declaration.
QTEST_MAIN(TestStageHistory)
#include "tst_stagehistory.moc"
