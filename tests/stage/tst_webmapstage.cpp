/*
 * Drives the web map on the stage with a fake page that records loads, stops and scripts and
 * pushes back what a map would report. A double-click on the web-map item starts the load, and
 * once it finishes the document enters the WebMap state, with the markers added to the page and
 * the map laid over the item. From then on selections, new markers, drags and view changes come
 * from the page and must reach the items, the undo history and the panels, while undo and deletion
 * must reach the page as scripts. Item and marker are tied by markerId, which counts markers only.
 */
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "fakemarkeritem.h"
#include "fakeuiservices.h"
#include "fakewebmappage.h"
#include "fakewidgetitem.h"
#include "items/widgettype.h"
#include "panels/qfilepickerctrl.h"
#include "properties/propertydockwidget.h"
#include "stage/itemfactory.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/gmap2.h"
#include "widgets/gmapprowidget.h"
#include "widgets/hotspotitem.h"
#include "widgets/hotspotprowidget.h"
#include "widgets/radaritem.h"
#include "widgets/radarprowidget.h"
#include "widgets/radarprowidgetform.h"
#include "widgets/webengine.h"
#include "workwait.h"

#include <QGraphicsProxyWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// A page whose web engine cannot start: its view says why, and every load
// fails.
class PageWithoutEngine : public FakeWebMapPage
{
public:
    // Built at the first call and kept, so later calls give the same widget. The page keeps
    // ownership, and callers get a plain pointer.
    QWidget *view() override
    {
        if (!m_view)
            m_view.reset(WebEngine::reasonView(QStringLiteral("The web engine cannot start: the resources were "
                                                              "searched in /nonexistent but could not be found.")));
        return m_view.get();
    }
    // Lets the base class handle the load first and then reports failure at once under the same
    // session number. The answer therefore arrives before load() returns, and a test needs no
    // finishLoading() call.
    void load(int session) override
    {
        FakeWebMapPage::load(session);
        emit loadFinished(session, false);
    }

private:
    std::unique_ptr<QWidget> m_view;
};

} // namespace

// The web-map layer on the stage, driven by real mouse and key events, with a
// fake map page that stands for the author's doings on the map.
class TestWebMapStage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void toolMakesTheWebMapItem();
    void doubleClickLoadsAndOpensAtTheItemsView();
    void cancelStopsTheLoad();
    void leavingReloadsAndTheNextEntryAddsMarkersAgain_data();
    void leavingReloadsAndTheNextEntryAddsMarkersAgain();
    void pushedSelectionSelectsAndDeleteHidesTheMarker();
    void markerAddedWithToolMakesItsItem_data();
    void markerAddedWithToolMakesItsItem();
    void viewPushesReachTheItemAndItsPanel_data();
    void viewPushesReachTheItemAndItsPanel();
    void hotspotToolAddsAHotspotMarker();
    void markerDragIsOneUndoStep();
    void markersAreSelectedWhicheverStateCameBefore();
    void radarMarkerCarriesItsPictures();
    void markerWithoutAPictureSendsAnEmptyOne_data();
    void markerWithoutAPictureSendsAnEmptyOne();
    void openingAProjectStartsNoWebEngine();
    void mapThatCannotLoadSaysWhyOverTheWholeItem();

private:
    // Places the web-map item with its tool on the global skin.
    GMapItem *placeWebMapItem();
    // Double-clicks the item and lets the page load: the web map is edited.
    void openWebMap(GMapItem *item);
    // Takes scene coordinates and converts them for the viewport, which is where the view receives
    // its mouse events.
    void doubleClick(QPointF scenePos)
    {
        QTest::mouseDClick(viewport(), Qt::LeftButton, {}, m_stage->view->mapFromScene(scenePos));
    }
    QPointF centreOf(const QGraphicsItem *item) const { return item->sceneBoundingRect().center(); }
    QWidget *viewport() const { return m_stage->view->viewport(); }
    // Announces the tool the way a tool box would, as there is none in these tests.
    void chooseTool(int tool) { emit m_stage->document->setWidgetType(tool); }
    LxDocument *document() const { return m_stage->document; }
    LxScene *scene() const { return m_stage->scene; }

    StageFixture *m_stage = nullptr;
    FakeUiServices *m_ui = nullptr;
    // Given to the scene's web-map widget in init() and not deleted here. One test swaps in
    // another page and sets this to null.
    FakeWebMapPage *m_page = nullptr;
    FakeMarkerItem *m_first = nullptr;  // hotspot kind, relative pictures
    FakeWidgetItem *m_other = nullptr;  // no marker
    FakeMarkerItem *m_second = nullptr; // radar kind, absolute pictures
};

void TestWebMapStage::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestWebMapStage::init()
{
    // Made before the stage and deleted after it, so that it is there for the whole life of the
    // stage.
    m_ui = new FakeUiServices;
    m_stage = new StageFixture;
    LxDocument *doc = document();
    doc->filePath = QStringLiteral("/projects/museum/museum.lx");
    // Does the part of the tool box here: a request to reset the tool is answered by choosing tool
    // 0. Without it the scene would keep the last tool after placing an item.
    connect(doc, &LxDocument::resetWidgetType, doc, [doc] { emit doc->setWidgetType(0); });
    m_page = new FakeWebMapPage;
    // Set before anything can ask for a load, so the tests run on the fake page.
    scene()->webMapWidget()->setPage(m_page);

    m_first = new FakeMarkerItem(WidgetType::Hotspot);
    // The pictures cover the forms a path can take: relative with slashes, relative with
    // backslashes and a space, and, on the second marker, absolute. The second marker has no over
    // or pressed picture and no size.
    m_first->normal = QStringLiteral("resource/image/a.png");
    m_first->over = QStringLiteral("resource\\image\\a over.png");
    m_first->press = QStringLiteral("resource/image/a_press.png");
    m_first->size = QSize(24, 32);
    m_first->panoAnchor.imageX = 31.5;
    m_first->panoAnchor.imageY = 121.25;
    m_other = new FakeWidgetItem(WidgetType::Button);
    m_second = new FakeMarkerItem(WidgetType::Radar);
    m_second->normal = QStringLiteral("/elsewhere/b.png");
    m_second->panoAnchor.imageX = -12.75;
    m_second->panoAnchor.imageY = 0.5;
    // The item without a marker stands between the two others on purpose. The second marker is
    // thereby at index 2 of the list but has marker number 1, so mixing up the two numberings
    // shows.
    doc->webMapInfo.items = {m_first, m_other, m_second};

    doc->setCurrentPano(m_stage->addPano(QStringLiteral("Hall")));
    doc->enterEditStatus(LxDocument::PanoramaItems);
    m_stage->view->resize(1000, 800);
    m_stage->view->show();
    // The mouse and key events go to the viewport, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_stage->view, workWaitMs));
}

void TestWebMapStage::cleanup()
{
    // The stage goes while the services it was made with still exist.
    delete m_stage;
    m_stage = nullptr;
    delete m_ui;
    m_ui = nullptr;
    // The counter is static. Left alone, it would give the next test's web map another count than
    // the 2 that toolMakesTheWebMapItem() expects.
    GMapItem::nameCounter = 1;
}

GMapItem *TestWebMapStage::placeWebMapItem()
{
    // init() leaves the stage editing a panorama, and the lock button takes it to the global skin.
    // If that did not happen the helper gives null, so callers that check it stop there.
    scene()->lockButton->click();
    if (document()->editState != LxDocument::GlobalSkin)
        return nullptr;
    chooseTool(WidgetType::WebMap);
    // A real click at (400, 300) of the stage frame, which becomes the centre of the new item.
    QTest::mouseClick(viewport(), Qt::LeftButton, {},
                      m_stage->view->mapFromScene(scene()->stageFrame->mapToScene(400, 300)));
    return document()->gmapItem();
}

void TestWebMapStage::openWebMap(GMapItem *item)
{
    // The double-click asks for the load, and finishLoading() then reports success. Where the page
    // is already loaded, the double-click alone opens the map. A failed comparison leaves only
    // this helper, so the calling test runs on.
    doubleClick(centreOf(item));
    m_page->finishLoading(true);
    QCOMPARE(document()->editState, int(LxDocument::WebMap));
}

void TestWebMapStage::toolMakesTheWebMapItem()
{
    QSignalSpy counts(document(), &LxDocument::GMapItemCountChanged);
    GMapItem *item = placeWebMapItem();
    QVERIFY(item);
    QCOMPARE(item->rect(), QRectF(0, 0, 320, 240));
    QCOMPARE(item->name, QStringLiteral("GMap"));
    QCOMPARE(item->parentItem(), scene()->stageFrame);
    // The item is centred on the click: half of 320 by 240 is taken off (400, 300), which puts its
    // corner at (240, 180).
    QCOMPARE(item->pos(), QPointF(400 - 160, 300 - 120));
    QCOMPARE(GMapItem::nameCounter, 2);
    QCOMPARE(counts.count(), 1);
    // The signal carries the value of the name counter, so it says 2 when the first web map has
    // been made.
    QCOMPARE(counts.last().first().toInt(), 2);
    QCOMPARE(scene()->currentTool, 0); // the tool went back to the pointer

    m_stage->undoGroup.activeStack()->undo();
    QVERIFY(!document()->gmapItem());
    // Undoing the creation has to announce itself as well, since the tool for the web map can only
    // come back on this signal.
    QCOMPARE(counts.count(), 2);
}

void TestWebMapStage::doubleClickLoadsAndOpensAtTheItemsView()
{
    GMapItem *item = placeWebMapItem();
    QVERIFY(item);
    // Set on the item directly, so the zoom and centre scripts looked for below show that the map
    // takes its view from the item.
    item->initLatLng = GLatLng{48.8566, 2.3522};
    item->zoomLevel = 12;
    // Nothing runs on the map before the author opens it.
    QVERIFY(m_page->loads.isEmpty());

    doubleClick(centreOf(item));
    QCOMPARE(m_page->loads.size(), 1);
    QVERIFY(scene()->loadingDialog && scene()->loadingDialog->isVisible());
    // While the page loads the skin is still the state being edited. The change waits for the load
    // to finish.
    QCOMPARE(document()->editState, int(LxDocument::GlobalSkin));
    // A second double-click while it loads starts no second load.
    doubleClick(centreOf(item));
    QCOMPARE(m_page->loads.size(), 1);

    m_page->finishLoading(true);
    QCOMPARE(document()->editState, int(LxDocument::WebMap));
    QVERIFY(!scene()->loadingDialog);
    // The markers in list order, numbered among markers only; pictures
    // normal, over, press, as file addresses in the project's folder.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("addMarker")),
             QStringList({QStringLiteral("addMarkerForOnload(31.5, 121.25, "
                                         "\"file:///projects/museum/resource/image/a.png\", "
                                         "\"file:///projects/museum/resource/image/a%20over.png\", "
                                         "\"file:///projects/museum/resource/image/a_press.png\", 24, 32)"),
                          QStringLiteral("addMarkerForOnload(-12.75, 0.5, \"file:///elsewhere/b.png\", "
                                         "\"\", \"\", 0, 0)"),
                          QStringLiteral("addMarkersFinished();")}));
    QCOMPARE(m_first->markerId, 0);
    // Third in the list but second among the markers, hence 1.
    QCOMPARE(m_second->markerId, 1);
    QCOMPARE(m_first->parentItem(), scene()->webMapProxy);

    // The map lies over the item, at the item's view.
    QVERIFY(scene()->webMapProxy->isVisible());
    // The map's corner lies 2 pixels inside the item's in both directions, while its size is the
    // item's full 320 by 240.
    QCOMPARE(scene()->webMapProxy->scenePos(), item->scenePos() + QPointF(2, 2));
    QCOMPARE(scene()->webMap->size(), QSize(320, 240));
    const QStringList scripts = m_page->scripts;
    QVERIFY(scripts.contains(QStringLiteral("map.setZoom(parseInt(12))")));
    QVERIFY(scripts.contains(QStringLiteral("map.setCenter(new GLatLng(48.8566, 2.3522))")));
    // The view is set after the markers are on the map, so the order of the two scripts is checked
    // and not just their presence.
    QVERIFY(scripts.indexOf(QStringLiteral("map.setZoom(parseInt(12))"))
            > scripts.indexOf(QStringLiteral("addMarkersFinished();")));
}

void TestWebMapStage::cancelStopsTheLoad()
{
    GMapItem *item = placeWebMapItem();
    doubleClick(centreOf(item));
    QVERIFY(scene()->loadingDialog);
    // The author presses the dialog's Cancel.
    QPushButton *cancel = scene()->loadingDialog->findChild<QPushButton *>();
    QVERIFY(cancel);
    cancel->click();
    QCOMPARE(m_page->stops, 1);
    QVERIFY(scene()->webMap->stopped);

    // The stopped page finishing late changes nothing.
    m_page->finishLoading(true);
    QCOMPARE(document()->editState, int(LxDocument::GlobalSkin));
    QVERIFY(m_page->scriptsStartingWith(QStringLiteral("addMarker")).isEmpty());

    openWebMap(item);
    QCOMPARE(m_page->loads.size(), 2);
    // Two calls for two markers: had the late finish added them as well, there would be four.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("addMarkerForOnload")).size(), 2);
}

void TestWebMapStage::leavingReloadsAndTheNextEntryAddsMarkersAgain_data()
{
    // The page takes the mouse while it is shown, so the way out can start from the page itself or
    // from the stage around it.
    QTest::addColumn<QString>("way");
    QTest::newRow("double-click on the map") << "map";
    QTest::newRow("double-click on the frame") << "frame";
}

void TestWebMapStage::leavingReloadsAndTheNextEntryAddsMarkersAgain()
{
    QFETCH(QString, way);
    GMapItem *item = placeWebMapItem();
    openWebMap(item);

    if (way == QLatin1String("map"))
        m_page->pushDoubleClick();
    else
        doubleClick(scene()->stageFrame->mapToScene(20, 580));
    QCOMPARE(document()->editState, int(LxDocument::GlobalSkin));
    QVERIFY(!scene()->webMapProxy->isVisible());
    // Leaving starts the second load by itself, so that a page without markers is ready before the
    // next entry.
    QCOMPARE(m_page->loads.size(), 2);
    QVERIFY(scene()->webMap->reloaded);

    // The reloaded page gets no markers and opens nothing.
    m_page->clearScripts();
    m_page->finishLoading(true);
    QCOMPARE(document()->editState, int(LxDocument::GlobalSkin));
    QVERIFY(m_page->scriptsStartingWith(QStringLiteral("addMarker")).isEmpty());

    // The next entry needs no load and puts the markers on again.
    doubleClick(centreOf(item));
    QCOMPARE(m_page->loads.size(), 2);
    QCOMPARE(document()->editState, int(LxDocument::WebMap));
    // Two markers and the closing addMarkersFinished(), sent on entry although no load took place.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("addMarker")).size(), 3);
}

void TestWebMapStage::pushedSelectionSelectsAndDeleteHidesTheMarker()
{
    GMapItem *item = placeWebMapItem();
    openWebMap(item);
    QSignalSpy selected(document(), &LxDocument::itemSelected);

    // A record holds the marker number, the two anchor values and the position on the map,
    // separated by commas and ended by a bar. Number 1 stands for the second marker, whose anchor
    // takes over 40.5 and -3.25.
    m_page->pushSelection(QStringLiteral("1,40.5,-3.25,10,20|"));
    QCOMPARE(scene()->selectedItems(), QList<QGraphicsItem *>{m_second});
    QCOMPARE(m_second->panoAnchor.imageX, 40.5);
    QCOMPARE(m_second->panoAnchor.imageY, -3.25);

    m_page->clearScripts();
    QTest::keyClick(viewport(), Qt::Key_Delete);
    QVERIFY(!document()->webMapInfo.items.contains(m_second));
    // The whole list is compared, so the deletion may send this one script and nothing else.
    QCOMPARE(m_page->scripts, QStringList{QStringLiteral("deleteMarkerById(1)")});
    m_stage->undoGroup.activeStack()->undo();
    QVERIFY(document()->webMapInfo.items.contains(m_second));
    // The marker was only hidden on the page, so undo shows it again by its number and does not
    // add a new one.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("RecoverMarkerById")),
             QStringList{QStringLiteral("RecoverMarkerById(1)")});

    // A click beside the markers shows the web-map item.
    selected.clear();
    // An empty record means that no marker is selected.
    m_page->pushSelection(QString());
    QVERIFY(scene()->selectedItems().isEmpty());
    QCOMPARE(selected.count(), 1);
    // The scene's selection is empty, yet the document announces the web-map item, so its panel
    // has something to show.
    QCOMPARE(selected.last().first().value<QList<QGraphicsItem *>>(), QList<QGraphicsItem *>{item});
}

void TestWebMapStage::markerAddedWithToolMakesItsItem_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("hotspot") << int(WidgetType::Hotspot);
    QTest::newRow("radar") << int(WidgetType::Radar);
}

void TestWebMapStage::markerAddedWithToolMakesItsItem()
{
    QFETCH(int, tool);
    // Has the item factory hand out fake markers for both kinds, which the cast to FakeMarkerItem
    // below depends on.
    const ItemFactory::Override hotspots(WidgetType::Hotspot, [] { return static_cast<WidgetItem *>(new FakeMarkerItem(WidgetType::Hotspot)); });
    const ItemFactory::Override radars(WidgetType::Radar, [] { return static_cast<WidgetItem *>(new FakeMarkerItem(WidgetType::Radar)); });
    GMapItem *item = placeWebMapItem();
    openWebMap(item);

    m_page->clearScripts();
    chooseTool(tool);
    // The page has to know the tool, because the click that adds a marker falls on the map and not
    // on the scene.
    QCOMPARE(m_page->scripts, QStringList{QStringLiteral("setWidgetType(%1)").arg(tool)});
    // The page has already added the marker and reports it under number 2, the next after 0 and 1.
    // The item is made from this record.
    m_page->pushMarkerAdded(tool, QStringLiteral("2,31.5,121.25,40,60|"));

    QCOMPARE(document()->webMapInfo.items.size(), 4);
    auto *made = dynamic_cast<FakeMarkerItem *>(document()->webMapInfo.items.last());
    QVERIFY(made);
    QCOMPARE(made->type(), WidgetType::typeId(tool));
    QCOMPARE(made->markerId, 2);
    QCOMPARE(made->panoAnchor.imageX, 31.5);
    QCOMPARE(made->panoAnchor.imageY, 121.25);
    QCOMPARE(made->parentItem(), scene()->webMapProxy);
    // The last two fields of the record give the position inside the map's proxy, while the anchor
    // holds the second and third.
    QCOMPARE(made->pos(), QPointF(40, 60));
    // An item for a marker has an empty rectangle and cannot be resized, unlike the same kind of
    // item on a panorama.
    QVERIFY(made->rect().isEmpty());
    QVERIFY(!made->resizable);
    QVERIFY(made->isSelected());
    QCOMPARE(scene()->currentTool, 0);
    // The reset to the pointer has to reach the page too, or the next click on the map would add
    // another marker.
    QVERIFY(m_page->scripts.contains(QStringLiteral("setWidgetType(0)")));

    // Undoing the new item takes its marker off the map; redoing shows it.
    m_page->clearScripts();
    m_stage->undoGroup.activeStack()->undo();
    QCOMPARE(document()->webMapInfo.items.size(), 3);
    // The script names marker 2 although the item was at index 3 of the list.
    QCOMPARE(m_page->scripts, QStringList{QStringLiteral("deleteMarkerById(2)")});
    m_stage->undoGroup.activeStack()->redo();
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("RecoverMarkerById")),
             QStringList{QStringLiteral("RecoverMarkerById(2)")});

    // Other tools add no marker item.
    m_page->pushMarkerAdded(WidgetType::Button, QStringLiteral("3,1,2,3,4|"));
    QCOMPARE(document()->webMapInfo.items.size(), 4);
}

void TestWebMapStage::hotspotToolAddsAHotspotMarker()
{
    // A hotspot deleted from a panorama touches no marker.
    chooseTool(WidgetType::Hotspot);
    // Placed while the panorama from init() is still being edited, so the hotspot belongs to the
    // panorama and has no marker on the map.
    scene()->createItem(scene()->panoProxy->mapToScene(200, 150));
    QCOMPARE(document()->currentPano->items.size(), 1);
    QVERIFY(document()->currentPano->items.first()->isSelected());
    m_page->clearScripts();
    QTest::keyClick(viewport(), Qt::Key_Delete);
    QVERIFY(document()->currentPano->items.isEmpty());
    QVERIFY(m_page->scriptsStartingWith(QStringLiteral("deleteMarkerById")).isEmpty());

    GMapItem *item = placeWebMapItem();
    openWebMap(item);
    m_page->clearScripts();
    chooseTool(WidgetType::Hotspot);
    // A record without its fifth field makes nothing.
    m_page->pushMarkerAdded(WidgetType::Hotspot, QStringLiteral("3,31.2,121.5,40|"));
    QCOMPARE(document()->webMapInfo.items.size(), 3);
    // The same record with its fifth field, so the missing field alone was the reason for the
    // refusal above.
    m_page->pushMarkerAdded(WidgetType::Hotspot, QStringLiteral("3,31.2,121.5,40,60|"));
    QCOMPARE(document()->webMapInfo.items.size(), 4);
    auto *hotspot = dynamic_cast<HotspotItem *>(document()->webMapInfo.items.last());
    QVERIFY(hotspot);
    QCOMPARE(hotspot->markerId, 3);
    QCOMPARE(hotspot->panoAnchor.imageX, 31.2);
    QCOMPARE(hotspot->panoAnchor.imageY, 121.5);
    QCOMPARE(hotspot->pos(), QPointF(40, 60));
    QCOMPARE(hotspot->rect(), QRectF());
    QVERIFY(!hotspot->resizable);
    // Making the item must not send a deletion for the marker that the page has just added.
    QVERIFY(!m_page->scriptsStartingWith(QStringLiteral("deleteMarkerById")).size());

    QVERIFY(hotspot->isSelected());
    QTest::keyClick(viewport(), Qt::Key_Delete);
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("deleteMarkerById")),
             QStringList{QStringLiteral("deleteMarkerById(3)")});
    m_stage->undoGroup.activeStack()->undo();
    // Undo puts back the same object at its old place at the end of the list, so the pointer held
    // here can still be used.
    QCOMPARE(document()->webMapInfo.items.last(), hotspot);
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("RecoverMarkerById")),
             QStringList{QStringLiteral("RecoverMarkerById(3)")});
}

// A marker dragged on the page is one step of the web map's history: undo
// puts the item and its marker back, before the marker placed earlier goes,
// and redo moves both again. A click on a marker moves nothing.
void TestWebMapStage::markerDragIsOneUndoStep()
{
    GMapItem *item = placeWebMapItem();
    openWebMap(item);
    // Kept in a pointer of its own, because the active stack changes once the web map is left and
    // the last part of the test goes on with this history.
    QUndoStack *history = &document()->webMapInfo.undoStack;
    QCOMPARE(m_stage->undoGroup.activeStack(), history);
    chooseTool(WidgetType::Hotspot);
    m_page->pushMarkerAdded(WidgetType::Hotspot, QStringLiteral("2,31.2,121.5,40,60|"));
    QCOMPARE(document()->webMapInfo.items.size(), 4);
    WidgetItem *placed = document()->webMapInfo.items.last();
    QCOMPARE(history->count(), 1);

    // A click on the first marker selects its item, which stays where it is.
    m_page->pushSelection(QStringLiteral("0,31.5,121.25,10,20|"));
    QCOMPARE(scene()->selectedItems(), QList<QGraphicsItem *>{m_first});
    QCOMPARE(history->count(), 1);

    // Dragged: the page reports it elsewhere.
    m_page->pushSelection(QStringLiteral("0,30.75,120.5,14,26|"));
    QCOMPARE(scene()->selectedItems(), QList<QGraphicsItem *>{m_first});
    QCOMPARE(m_first->panoAnchor.imageX, 30.75);
    QCOMPARE(m_first->panoAnchor.imageY, 120.5);
    QCOMPARE(history->count(), 2);

    // The arrow keys leave it where the map puts it.
    const QPointF shown = m_first->pos();
    StageInput::holdKey(*m_stage, Qt::Key_Right, 2);
    QCOMPARE(m_first->pos(), shown);
    QCOMPARE(m_first->panoAnchor.imageX, 30.75);
    QCOMPARE(history->count(), 2);

    m_page->clearScripts();
    history->undo();
    QCOMPARE(m_first->panoAnchor.imageX, 31.5);
    QCOMPARE(m_first->panoAnchor.imageY, 121.25);
    // The one script puts the marker back on the page. The item placed earlier stays, since its
    // step lies below the drag in the history.
    QCOMPARE(m_page->scripts, QStringList{QStringLiteral("setMarkerPositionById(0, 31.5, 121.25)")});
    QVERIFY(document()->webMapInfo.items.contains(placed));
    history->redo();
    QCOMPARE(m_first->panoAnchor.imageX, 30.75);
    QCOMPARE(m_first->panoAnchor.imageY, 120.5);
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("setMarkerPositionById")).last(),
             QStringLiteral("setMarkerPositionById(0, 30.75, 120.5)"));

    // Undone with the web map closed, the item alone moves; the next opening
    // puts its marker where it stands.
    history->undo();
    // Leaves the web map with the drag undone. The redo that follows happens on the skin, where no
    // marker is on the page.
    doubleClick(scene()->stageFrame->mapToScene(20, 580));
    QCOMPARE(document()->editState, int(LxDocument::GlobalSkin));
    m_page->finishLoading(true);
    history->redo();
    QCOMPARE(m_first->panoAnchor.imageX, 30.75);
    m_page->clearScripts();
    doubleClick(centreOf(item));
    // The marker is added with 30.75 and 120.5 from the item, so the redo made while the map was
    // closed is not lost, and no separate move has to be sent.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("addMarkerForOnload")).first(),
             QStringLiteral("addMarkerForOnload(30.75, 120.5, "
                            "\"file:///projects/museum/resource/image/a.png\", "
                            "\"file:///projects/museum/resource/image/a%20over.png\", "
                            "\"file:///projects/museum/resource/image/a_press.png\", 24, 32)"));
    QVERIFY(m_page->scriptsStartingWith(QStringLiteral("setMarkerPositionById")).isEmpty());
}

// The web map opened from the timeline after a map was edited: a marker
// clicked on the page selects its item, which the Delete key deletes.
void TestWebMapStage::markersAreSelectedWhicheverStateCameBefore()
{
    GMapItem *item = placeWebMapItem();
    openWebMap(item);
    // Leaves the map and finishes the reload, so the page is ready when the map is opened again
    // further down.
    m_page->pushDoubleClick();
    m_page->finishLoading(true);
    m_stage->addMap(QStringLiteral("Plan"));
    // Passes through the map and timeline states, each of which could leave the scene set up in
    // its own way. The web map must then be opened straight from the timeline.
    document()->enterEditStatus(LxDocument::MapItems);
    document()->enterEditStatus(LxDocument::TourTimeline);
    openWebMap(item);

    // Repeats the anchor of the second marker from init(), so nothing is moved and only the
    // selection is tested.
    m_page->pushSelection(QStringLiteral("1,-12.75,0.5,10,20|"));
    QCOMPARE(scene()->selectedItems(), QList<QGraphicsItem *>{m_second});
    QTest::keyClick(viewport(), Qt::Key_Delete);
    QVERIFY(!document()->webMapInfo.items.contains(m_second));
}

void TestWebMapStage::viewPushesReachTheItemAndItsPanel_data()
{
    QTest::addColumn<bool>("inWindow");
    QTest::newRow("on the skin") << false;
    QTest::newRow("in a pop-up window") << true;
}

// Wherever the one web map stands, the live map opens at its view, its
// panning reaches the item and the panel, and its navigation controls
// show as the item says, after every reload as well.
void TestWebMapStage::viewPushesReachTheItemAndItsPanel()
{
    QFETCH(bool, inWindow);
    PropertyDockWidget dock;
    dock.setDocument(document());
    GMapItem *item = nullptr;
    if (inWindow) {
        // The window is added to the model and made the current one before its state is entered,
        // so the web-map tool has a window to place the item in.
        auto *window = new PopWindow;
        window->name = QStringLiteral("Gallery");
        window->setPos(100, 100);
        document()->popWndModel.addPopWindow(window);
        document()->setCurrentPopWnd(window);
        document()->enterEditStatus(LxDocument::PopupWindowItems);
        chooseTool(WidgetType::WebMap);
        QTest::mouseClick(viewport(), Qt::LeftButton, {},
                          m_stage->view->mapFromScene(window->mapToScene(window->rect().center())));
        QCOMPARE(window->items.size(), 1);
        item = document()->gmapItem();
        // gmapItem() must find the web map inside a window as well as on the stage.
        QCOMPARE(item, window->items.first());
    } else {
        item = placeWebMapItem();
    }
    QVERIFY(item);
    item->initLatLng = GLatLng{48.8566, 2.3522};
    item->zoomLevel = 12;
    item->isShowNavigator = false;
    // Selects the item in the scene and then announces it through the document, which is what
    // brings it to the panel.
    scene()->clearSelection();
    item->setSelected(true);
    document()->selectItems({item});
    // The cast rests on asking the dock for the panel by the type of the item, so the two have to
    // stay in step.
    auto *panel = static_cast<GMapProWidget *>(dock.panel(GMapItem::Type));
    QCOMPARE(panel->boundItems(), QList<GMapItem *>{item});

    openWebMap(item);
    QVERIFY(m_page->scripts.contains(QStringLiteral("map.setCenter(new GLatLng(48.8566, 2.3522))")));
    QVERIFY(m_page->scripts.contains(QStringLiteral("hideNavigationBar()")));
    // Showing the controls even for a moment would also fail here, as the page keeps the scripts
    // it was sent.
    QVERIFY(!m_page->scripts.contains(QStringLiteral("showNavigationBar()")));

    // Latitude, longitude and zoom, as if the author had moved the map. They have to replace the
    // values set above in the item and in the panel's fields.
    m_page->pushView(12.5, 45.25, 11);
    QCOMPARE(item->initLatLng.latitude, 12.5);
    QCOMPARE(item->initLatLng.longitude, 45.25);
    QCOMPARE(item->zoomLevel, 11);
    QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("m_initLatitude"))->text(), QStringLiteral("12.5"));
    QCOMPARE(panel->findChild<QLineEdit *>(QStringLiteral("m_initLongitude"))->text(), QStringLiteral("45.25"));
    QCOMPARE(panel->findChild<QSpinBox *>(QStringLiteral("m_initZoomLevel"))->value(), 11);

    // Leaving reloads the page, which comes back with its controls.
    m_page->pushDoubleClick();
    m_page->clearScripts();
    m_page->finishLoading(true);
    QVERIFY(m_page->scripts.contains(QStringLiteral("hideNavigationBar()")));
    // The fresh page must not write a view of its own into the item: the zoom stays at the 11
    // pushed before.
    QCOMPARE(item->zoomLevel, 11);
}

void TestWebMapStage::radarMarkerCarriesItsPictures()
{
    QTemporaryDir resources;
    QTemporaryDir project;
    QVERIFY(TestSupport::installDefaultPictures(resources.path()));
    // Needs a folder that really exists, because the default and the picked pictures are copied
    // into the project.
    document()->filePath = project.filePath(QStringLiteral("museum.lx"));
    // The counter is static, so it is set here for the name to come out as Radar1.
    RadarItem::nameCounter = 1;
    PropertyDockWidget dock;
    dock.setDocument(document());
    GMapItem *item = placeWebMapItem();
    openWebMap(item);

    chooseTool(WidgetType::Radar);
    m_page->pushMarkerAdded(WidgetType::Radar, QStringLiteral("3,31.2,121.5,40,60|"));
    auto *radar = dynamic_cast<RadarItem *>(document()->webMapInfo.items.last());
    QVERIFY(radar);
    QCOMPARE(radar->name, QStringLiteral("Radar1"));
    QCOMPARE(radar->markerId, 3);
    QCOMPARE(radar->pos(), QPointF(40, 60));
    QCOMPARE(radar->panoAnchor.imageX, 31.2);
    QCOMPARE(radar->panoAnchor.imageY, 121.5);
    QVERIFY(radar->rect().isEmpty());
    QVERIFY(!radar->resizable);
    // Its defaults went into this project, and its panel shows it.
    QVERIFY(QFileInfo::exists(project.filePath(QStringLiteral("resource/image/radar_normal.png"))));
    auto *panel = static_cast<RadarProwidget *>(dock.panel(RadarItem::Type));
    // The new marker's panel comes up by itself, without a click on the item, because a new marker
    // is selected at once.
    QCOMPARE(dock.shownPanel(), panel);
    QCOMPARE(panel->boundRadar(), radar);

    // Deleting it hides marker 3; undoing shows it again.
    m_page->clearScripts();
    QTest::keyClick(viewport(), Qt::Key_Delete);
    QVERIFY(!document()->webMapInfo.items.contains(radar));
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("deleteMarkerById")),
             QStringList{QStringLiteral("deleteMarkerById(3)")});
    m_stage->undoGroup.activeStack()->undo();
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("RecoverMarkerById")),
             QStringList{QStringLiteral("RecoverMarkerById(3)")});

    // A new normal picture keeps the marker's size and reaches the page with
    // the other two, as absolute file addresses.
    const QString picked = TestSupport::writePicture(project.filePath(QStringLiteral("pick/flag.png")), QSize(20, 30),
                                                     Qt::blue);
    // Binds the panel to the radar again, since deleting and restoring it came in between.
    panel->setItems({radar});
    m_page->clearScripts();
    // Setting the path and emitting the signal by hand together make up what the author does when
    // picking a file.
    panel->form()->pNormalFilePickerCtrl->setFilePath(picked);
    emit panel->form()->pNormalFilePickerCtrl->filePathChanged();
    QVERIFY(radar->rect().isEmpty());
    QCOMPARE(radar->pictureSize(), QSize(20, 30));
    // Encoded in the same way as the addresses sent to the page, so the comparison holds whatever
    // characters the temporary folder has in its path.
    const QString folder = QUrl::fromLocalFile(project.path()).toString(QUrl::FullyEncoded);
    // The picture was picked from the folder pick but is sent from resource/image, so it was
    // copied into the project first. The size at the end is that of the new picture, 20 by 30,
    // although the item's own rectangle stays empty.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("setImagesById")),
             QStringList{QStringLiteral("setImagesById(3, \"%1/resource/image/flag.png\", "
                                        "\"%1/resource/image/radar_press.png\", "
                                        "\"%1/resource/image/radar_over.png\", 20, 30)")
                             .arg(folder)});
}

void TestWebMapStage::markerWithoutAPictureSendsAnEmptyOne_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("hotspot") << int(WidgetType::Hotspot);
    QTest::newRow("radar") << int(WidgetType::Radar);
}

void TestWebMapStage::markerWithoutAPictureSendsAnEmptyOne()
{
    QFETCH(int, tool);
    QTemporaryDir resources;
    QTemporaryDir project;
    QVERIFY(TestSupport::installDefaultPictures(resources.path()));
    document()->filePath = project.filePath(QStringLiteral("museum.lx"));
    PropertyDockWidget dock;
    dock.setDocument(document());
    openWebMap(placeWebMapItem());
    chooseTool(tool);
    m_page->pushMarkerAdded(tool, QStringLiteral("3,31.2,121.5,40,60|"));
    auto *marker = dynamic_cast<StatePictureItem *>(document()->webMapInfo.items.last());
    QVERIFY(marker);
    QCOMPARE(marker->type(), WidgetType::typeId(tool));
    // The author took the pressed picture away.
    marker->pressImage.clear();

    QWidget *panel = dock.panel(marker->type());
    // Both kinds are handled as a StatePictureItem, but their panels hold the file picker in
    // different places.
    QFilePickerCtrl *normal = tool == WidgetType::Hotspot
        ? static_cast<HotspotProWidget *>(panel)->pNormalFilePickerCtrl
        : static_cast<RadarProwidget *>(panel)->form()->pNormalFilePickerCtrl;
    const QString picked = TestSupport::writePicture(project.filePath(QStringLiteral("pick/flag.png")), QSize(20, 30),
                                                     Qt::blue);
    m_page->clearScripts();
    normal->setFilePath(picked);
    emit normal->filePathChanged();
    const QString folder = QUrl::fromLocalFile(project.path()).toString(QUrl::FullyEncoded);
    // The missing picture is sent as an empty string in its own place. Sending the project folder
    // alone would point the page at something that is no picture, and leaving the argument out
    // would shift the size.
    QCOMPARE(m_page->scriptsStartingWith(QStringLiteral("setImagesById")),
             QStringList{QStringLiteral("setImagesById(3, \"%1/resource/image/flag.png\", \"%1/%2\", \"\", 20, 30)")
                             .arg(folder, marker->overImage)});
}

void TestWebMapStage::openingAProjectStartsNoWebEngine()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("museum.lx"));
    // Opens a copy, so the project in the test data stays as it is whatever the document writes
    // beside it.
    QVERIFY(QFile::copy(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")), path));
    LxDocument opened(path);
    QVERIFY(opened.open());
    // The project has to contain a web map, or the check at the end would say nothing.
    QVERIFY(opened.gmapItem());
    LxScene stage(&opened);
    // Enters each state number from the skin to the timeline, the web map's among them. Only a
    // double-click on the item may start the engine, not the change of state.
    for (int state = LxDocument::GlobalSkin; state <= LxDocument::TourTimeline; ++state)
        opened.enterEditStatus(state);
    // No page was set on this scene, unlike the one from init(), so a page found here would have
    // been made by the scene itself.
    QVERIFY(!stage.webMapWidget()->page());
}

void TestWebMapStage::mapThatCannotLoadSaysWhyOverTheWholeItem()
{
    auto *page = new PageWithoutEngine;
    scene()->webMapWidget()->setPage(page);
    // The page from init() is no longer the one in use, so nothing may reach it through this
    // pointer.
    m_page = nullptr;
    GMapItem *item = placeWebMapItem();
    QVERIFY(item);
    // There is no finishLoading() here: the page reports its failure during the double-click.
    doubleClick(centreOf(item));
    // A failed load opens the web map all the same, because the reason is shown in the place of
    // the map.
    QCOMPARE(document()->editState, int(LxDocument::WebMap));
    QVERIFY(!scene()->webMap->loadOk);
    QVERIFY(scene()->webMapProxy->isVisible());
    // Once its layout has settled, the map still covers the item, and the
    // reason the whole of the map.
    QCoreApplication::processEvents();
    QCOMPARE(scene()->webMap->size(), QSize(320, 240));
    QCOMPARE(scene()->webMapProxy->size(), QSizeF(320, 240));
    // The view has to fill the map's 320 by 240 and not shrink to the size of its text.
    QCOMPARE(page->view()->size(), QSize(320, 240));
    QVERIFY(page->view()->findChild<QLabel *>()->isVisible());
}

// Supplies main() with the application object for the widgets. The class is declared in this
// source file, so its moc output is included after it.
QTEST_MAIN(TestWebMapStage)
#include "tst_webmapstage.moc"
