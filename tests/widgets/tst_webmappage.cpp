#include "document/appsettings.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "fakemarkeritem.h"
#include "items/webmapmarkerrecord.h"
#include "stage/itemfactory.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/gmap2.h"
#include "widgets/webenginemappage.h"
#include "workwait.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>

namespace {

constexpr int engineTimeout = workWaitMs;

// Records every address the web engine asks for.
class RequestLog : public QWebEngineUrlRequestInterceptor
{
public:
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        urls.append(info.requestUrl());
    }

    // Addresses outside the program and the local files.
    QList<QUrl> outside() const
    {
        QList<QUrl> found;
        for (const QUrl &url : urls) {
            const QString scheme = url.scheme();
            if (scheme != QLatin1String("qrc") && scheme != QLatin1String("file")
                && scheme != QLatin1String("data"))
                found.append(url);
        }
        return found;
    }

    QList<QUrl> urls;
};

// A web engine page that logs its requests, for a bridge.
WebEngineMapPage *loggedPage(RequestLog &log)
{
    auto *page = new WebEngineMapPage;
    static_cast<QWebEngineView *>(page->view())->page()->profile()->setUrlRequestInterceptor(&log);
    return page;
}

} // namespace

// The map page in the web engine: its functions as the bridge calls them,
// input through the stage's graphics proxy, and one pass through the stage.
// No tile address is set, so nothing outside is contacted.
class TestWebMapPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pageFunctions();
    void clickModeAddsOneMarker();
    void hostilePathArrivesIntact();
    void proxyPassesInputToThePage();
    void onePassThroughTheStage();
    // Last: it ends the engine's process behind the page.
    void mapWhoseEngineEndsSaysSo();

private:
    // The value of a script in the page of the bridge.
    QVariant evaluate(GMap2 *map, const QString &script);

    RequestLog m_log;
    GMap2 *m_map = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
};

void TestWebMapPage::initTestCase()
{
    TestSupport::isolateConfiguration();
    appSettings()->setValue(WebEngineMapPage::tileUrlKey, QString());

    // The bridge as the stage shows it: in a graphics proxy.
    m_scene = new QGraphicsScene(0, 0, 800, 600);
    m_view = new QGraphicsView(m_scene);
    m_view->resize(820, 620);
    m_map = new GMap2;
    m_map->resize(400, 300);
    m_map->setPage(loggedPage(m_log));
    QGraphicsProxyWidget *proxy = m_scene->addWidget(m_map);
    proxy->setPos(100, 100);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view, workWaitMs));

    QSignalSpy finished(m_map, &GMap2::loadingFinished);
    m_map->load();
    QVERIFY(finished.wait(engineTimeout));
    QVERIFY(m_map->loadOk);
    // The page has connected its channel once it reports its view.
    QTRY_VERIFY_WITH_TIMEOUT(m_map->getZoom() == 15, engineTimeout);
}

void TestWebMapPage::cleanupTestCase()
{
    delete m_view;
    delete m_scene;
    QCOMPARE(m_log.outside(), QList<QUrl>());
    QVERIFY(!m_log.urls.isEmpty());
}

void TestWebMapPage::init()
{
    // Every case starts with no markers and no click mode.
    m_map->addMarkersFinished();
    m_map->setWidgetType(0);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 0);
}

QVariant TestWebMapPage::evaluate(GMap2 *map, const QString &script)
{
    QVariant result;
    bool done = false;
    map->page()->runScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&done] { return done; }, engineTimeout))
        qWarning() << "No answer to" << script;
    return result;
}

void TestWebMapPage::pageFunctions()
{
    // A picture of the author's, shown from its file.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("my marker.png"));
    QImage image(24, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(picture));
    QCOMPARE(evaluate(m_map, QStringLiteral("deleteMarkerById(0)")), QVariant(false));
    QCOMPARE(evaluate(m_map, QStringLiteral("RecoverMarkerById(0)")), QVariant(false));

    m_map->addMarkerForOnload(31.5, 121.25, picture, picture, picture, 40, 40);
    m_map->addMarkerForOnload(10, 20, QString(), QString(), QString(), 0, 0);
    m_map->addMarkersFinished();
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 2);
    QCOMPARE(evaluate(m_map, QStringLiteral("loadMarkers.length")).toInt(), 0);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[0].getLatLng().lat")).toDouble(), 31.5);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(m_map, QStringLiteral("listMarker[0].getElement().naturalWidth")).toInt(),
                              24, engineTimeout);
    // Without a size the marker takes the default one.
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[1].iconWidth")).toInt(), 20);

    QCOMPARE(evaluate(m_map, QStringLiteral("deleteMarkerById(1)")), QVariant(true));
    QCOMPARE(evaluate(m_map, QStringLiteral("deleteMarkerById(1)")), QVariant(false));
    QCOMPARE(evaluate(m_map, QStringLiteral("RecoverMarkerById(1)")), QVariant(true));
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[1].state")).toInt(), 3);
    QCOMPARE(evaluate(m_map, QStringLiteral("RecoverMarkerById(0)")), QVariant(true));
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[0].state")).toInt(), 1);

    // The recovered marker is selected: its record, in the bridge's form.
    const std::optional<WebMapMarkerRecord> selected =
        WebMapMarkerRecord::only(evaluate(m_map, QStringLiteral("getSelectedMarkerLatLng()")).toString());
    QVERIFY(selected);
    QCOMPARE(selected->index, 1);
    QCOMPARE(selected->latitude, 10.0);
    QCOMPARE(selected->longitude, 20.0);

    // A marker put elsewhere, as an undone drag puts it back; an index
    // without a marker changes nothing.
    m_map->setMarkerPosition(1, 12.5, -45.25);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[1].getLatLng().lat")).toDouble(), 12.5);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[1].getLatLng().lng")).toDouble(), -45.25);
    QCOMPARE(evaluate(m_map, QStringLiteral("setMarkerPositionById(7, 1, 2)")), QVariant(false));

    // New pictures for an index without a marker change nothing.
    m_map->setImagesById(7, picture, picture, picture, 10, 10);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 2);
    m_map->setImagesById(0, picture, picture, picture, 24, 32);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker[0].iconHeight")).toInt(), 32);
    QVERIFY(evaluate(m_map, QStringLiteral("listMarker[0].icon1")).toString().contains(QLatin1String("?i=")));

    // The next set takes the place of these, numbered from 0 again.
    m_map->addMarkerForOnload(1, 2, QString(), QString(), QString(), 0, 0);
    m_map->addMarkersFinished();
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 1);
    QCOMPARE(evaluate(m_map, QStringLiteral("getCenter()")).toString().count(QLatin1Char(',')), 1);
}

void TestWebMapPage::clickModeAddsOneMarker()
{
    QSignalSpy added(m_map, &GMap2::markerAdded);
    m_map->setWidgetType(11);
    QVERIFY(evaluate(m_map, QStringLiteral("document.getElementById('map_canvas').className"))
                .toString()
                .contains(QLatin1String("map11")));
    const QString click = QStringLiteral("leafletMap.fire('click', {latlng: L.latLng(31.2, 121.5)})");
    evaluate(m_map, click);
    evaluate(m_map, click);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 1);
    QCOMPARE(evaluate(m_map, QStringLiteral("WidgetType")).toInt(), 0);
    QVERIFY(!evaluate(m_map, QStringLiteral("document.getElementById('map_canvas').className"))
                 .toString()
                 .contains(QLatin1String("map11")));

    QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, engineTimeout);
    QCOMPARE(added.first().at(0).toInt(), 11);
    const std::optional<WebMapMarkerRecord> record =
        WebMapMarkerRecord::only(added.first().at(1).toString());
    QVERIFY(record);
    QCOMPARE(record->index, 0);
    QCOMPARE(record->latitude, 31.2);
    QCOMPARE(record->longitude, 121.5);

    // Any other tool adds nothing.
    m_map->setWidgetType(1);
    evaluate(m_map, click);
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 1);
}

void TestWebMapPage::hostilePathArrivesIntact()
{
    const QString path = QStringLiteral("/p/it's \"a\" back\\slash %1 </script><b> \u2028.png");
    m_map->addMarkerForOnload(1, 2, path, QString(), QString(), 10, 10);
    m_map->addMarkersFinished();
    QCOMPARE(evaluate(m_map, QStringLiteral("listMarker.length")).toInt(), 1);
    QCOMPARE(QUrl(evaluate(m_map, QStringLiteral("listMarker[0].icon1")).toString()).toLocalFile(), path);
}

void TestWebMapPage::proxyPassesInputToThePage()
{
    QSignalSpy added(m_map, &GMap2::markerAdded);
    QSignalSpy doubleClicks(m_map, &GMap2::mapDoubleClicked);
    m_map->setWidgetType(9);
    QVERIFY(QTest::qWaitFor([this] { return evaluate(m_map, QStringLiteral("WidgetType")).toInt() == 9; }, workWaitMs));

    // Real mouse events on the window, through the view and the proxy.
    const QPoint spot = m_view->mapFromScene(QPointF(300, 250));
    QWindow *window = m_view->window()->windowHandle();
    const QPoint inWindow = m_view->viewport()->mapTo(m_view->window(), spot);
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
    QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, engineTimeout);
    QCOMPARE(added.first().at(0).toInt(), 9);

    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow + QPoint(30, 30));
    QTRY_COMPARE_WITH_TIMEOUT(doubleClicks.count(), 1, engineTimeout);
}

void TestWebMapPage::onePassThroughTheStage()
{
    RequestLog log;
    const ItemFactory::Override hotspots(WidgetType::Hotspot, &FakeMarkerItem::make);
    StageFixture stage;
    LxDocument *document = stage.document;
    connect(document, &LxDocument::resetWidgetType, document, [document] { emit document->setWidgetType(0); });
    stage.scene->webMapWidget()->setPage(loggedPage(log));
    auto *marker = new FakeMarkerItem;
    marker->panoAnchor.imageX = 31.24;
    marker->panoAnchor.imageY = 121.49;
    document->webMapInfo.items.append(marker);
    document->setCurrentPano(stage.addPano(QStringLiteral("Hall")));
    document->enterEditStatus(LxDocument::PanoramaItems);
    stage.view->resize(1000, 800);
    stage.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(stage.view, workWaitMs));

    // The web-map item, placed with its tool on the skin.
    stage.scene->lockButton->click();
    emit document->setWidgetType(WidgetType::WebMap);
    QWidget *viewport = stage.view->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      stage.view->mapFromScene(stage.scene->stageFrame->mapToScene(400, 300)));
    GMapItem *item = document->gmapItem();
    QVERIFY(item);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, stage.view->mapFromScene(item->sceneBoundingRect().center()));
    QTRY_COMPARE_WITH_TIMEOUT(document->editState, int(LxDocument::WebMap), engineTimeout);
    GMap2 *map = stage.scene->webMapWidget();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(map, QStringLiteral("listMarker.length")).toInt(), 1, engineTimeout);
    // The map opens at the item's view.
    QTRY_COMPARE_WITH_TIMEOUT(map->getZoom(), item->zoomLevel, engineTimeout);

    // A click on the map with the hotspot tool makes a marker item.
    emit document->setWidgetType(WidgetType::Hotspot);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(map, QStringLiteral("WidgetType")).toInt(), 9, engineTimeout);
    const QPointF spot = item->sceneBoundingRect().center() + QPointF(60, 40);
    QWindow *window = stage.view->window()->windowHandle();
    const QPoint inWindow = viewport->mapTo(stage.view->window(), stage.view->mapFromScene(spot));
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow);
    QTRY_COMPARE_WITH_TIMEOUT(document->webMapInfo.items.size(), 2, engineTimeout);
    auto *made = dynamic_cast<FakeMarkerItem *>(document->webMapInfo.items.last());
    QVERIFY(made);
    QCOMPARE(made->markerId, 1);
    QCOMPARE(stage.scene->currentTool, 0);

    // A double-click on the map leaves it; the page loads again.
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow + QPoint(-40, 30));
    QTRY_COMPARE_WITH_TIMEOUT(document->editState, int(LxDocument::GlobalSkin), engineTimeout);
    QVERIFY(map->reloaded);
    QCOMPARE(log.outside(), QList<QUrl>());
}

void TestWebMapPage::mapWhoseEngineEndsSaysSo()
{
    const auto shownReason = [this]() -> QLabel * {
        for (QLabel *label : m_map->findChildren<QLabel *>()) {
            if (label->isVisible())
                return label;
        }
        return nullptr;
    };
    QVERIFY(!shownReason());
    auto *view = static_cast<QWebEngineView *>(m_map->page()->view());
    const qint64 process = view->page()->renderProcessPid();
    QVERIFY(process > 0);
    QCOMPARE(::kill(pid_t(process), SIGKILL), 0);

    // The map says why it went blank, in its place.
    QTRY_VERIFY_WITH_TIMEOUT(shownReason(), engineTimeout);
    QVERIFY2(shownReason()->text().contains(QLatin1String("stopped from outside")), qPrintable(shownReason()->text()));
    QVERIFY(!m_map->loadOk);

    // Opened again, it shows the map.
    QSignalSpy finished(m_map, &GMap2::loadingFinished);
    m_map->load();
    QVERIFY(finished.wait(engineTimeout));
    QVERIFY(m_map->loadOk);
    QVERIFY(!shownReason());
}

// As the program starts: the web engine wants shared drawing contexts
// before the application exists.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
QTEST_SET_MAIN_SOURCE_PATH
    TestWebMapPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_webmappage.moc"
