/*
 * Drives GMap2 against a fake page instead of a web engine: a test calls the map and then reads
 * the scripts, loads and stops the page recorded, or lets the page push values back as a live one
 * would. The map and page are made anew for every test and every data row, so nothing recorded
 * carries over. What the map believes depends on order: pushes from the page count only after a
 * load has ended well, and stop giving results after a reload, a stop or the end of the engine.
 * Marker records are also parsed on their own, without going through the map.
 */
#include "fakewebmappage.h"
#include "items/webmapmarkerrecord.h"
#include "testsupport.h"
#include "widgets/gmap2.h"
#include "workwait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

// The web-map bridge driving a fake page: the scripts it sends, the records
// it reads, and how its flags follow loads, reloads and stops.
class TestGMap2 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void snippets_data();
    void snippets();
    void hostilePicturePathsArriveIntact_data();
    void hostilePicturePathsArriveIntact();
    void markerRecords_data();
    void markerRecords();
    void loadRoad();
    void stoppedLoadIsDropped();
    void pushesOnlyFromTheCurrentPage();
    void markerResults();
    void heightIsRetriedOnceAtATime();
    void nothingRunsBeforeThePageExists();
    void endedEngineSaysWhyTheMapIsBlank();

private:
    // Loads the fake page to its end.
    void loadPage();

    GMap2 *m_map = nullptr;
    FakeWebMapPage *m_page = nullptr;
};

void TestGMap2::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// Qt Test calls this before every test function and also before every data row, so each row starts
// with an empty script log and a map that has not loaded.
void TestGMap2::init()
{
    m_map = new GMap2;
    m_map->resize(320, 240);
    // Shown, so that it gets its resize events.
    m_map->show();
    // The test never deletes the page itself. The pointer is only borrowed after setPage() and is
    // cleared along with the map in cleanup().
    m_page = new FakeWebMapPage;
    m_map->setPage(m_page);
}

void TestGMap2::cleanup()
{
    delete m_map;
    m_map = nullptr;
    m_page = nullptr;
}

// The script log is cleared last, so that a test sees only what it causes itself and not what the
// load sent. QVERIFY returns from this helper alone, so after a failure the calling test still
// runs on.
void TestGMap2::loadPage()
{
    m_map->load();
    m_page->finishLoading(true);
    QVERIFY(m_map->loadOk);
    m_page->clearScripts();
}

// The operation names the branch that snippets() takes; the script is the exact text that must
// reach the page, spaces and number format included.
void TestGMap2::snippets_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("script");

    // One coordinate is used for both moves, but with different precision. With 14 significant
    // digits 31.238160025620022 becomes 31.23816002562, the trailing zero being dropped; with 6
    // digits it becomes 31.2382.
    QTest::newRow("centre, 14 digits") << "setCenter"
                                       << "map.setCenter(new GLatLng(31.23816002562, 121.50063514709))";
    QTest::newRow("pan, 6 digits") << "panTo" << "map.panTo(new GLatLng(31.2382, 121.501))";
    QTest::newRow("zoom") << "setZoom" << "map.setZoom(parseInt(8))";
    QTest::newRow("tool") << "setWidgetType" << "setWidgetType(9)";
    // Panning left is sent as a positive first argument, so the sign must not be "corrected" to
    // -1.
    QTest::newRow("pan left") << "panLeft" << "map.panDirection(1, 0)";
    QTest::newRow("navigation shown") << "showNavigation" << "showNavigationBar()";
    QTest::newRow("navigation hidden") << "hideNavigation" << "hideNavigationBar()";
    QTest::newRow("delete") << "delete" << "deleteMarkerById(3)";
    QTest::newRow("recover") << "recover" << "RecoverMarkerById(3)";
    QTest::newRow("markers in")
        << "addMarker"
        << "addMarkerForOnload(31.5, 121.25, \"file:///p/a.png\", \"file:///p/b.png\", "
           "\"file:///p/c.png\", 40, 40)";
    // An empty path must stay an empty string and not become a file address. The latitude 0.00001
    // goes out in exponent form, which script reads as the same number.
    QTest::newRow("no picture") << "addMarkerWithout"
                                << "addMarkerForOnload(1e-05, -0.5, \"\", \"\", \"\", 0, 0)";
    QTest::newRow("markers done") << "finished" << "addMarkersFinished();";
    // Paths are sent as file addresses, so the space in "my a.png" arrives as %20.
    QTest::newRow("pictures")
        << "setImages"
        << "setImagesById(2, \"file:///p/my%20a.png\", \"file:///p/b.png\", \"file:///p/c.png\", 24, 32)";
}

// The page is set but never loaded here, so these calls need only a page, not a finished load.
void TestGMap2::snippets()
{
    QFETCH(QString, operation);
    QFETCH(QString, script);
    const GLatLng worked{31.238160025620022, 121.50063514709473};
    if (operation == QLatin1String("setCenter"))
        m_map->setCenter(worked);
    else if (operation == QLatin1String("panTo"))
        m_map->panTo(worked);
    else if (operation == QLatin1String("setZoom"))
        m_map->setZoom(8);
    else if (operation == QLatin1String("setWidgetType"))
        m_map->setWidgetType(9);
    else if (operation == QLatin1String("panLeft"))
        m_map->panLeft();
    else if (operation == QLatin1String("showNavigation"))
        m_map->setNavigationBarVisible(true);
    else if (operation == QLatin1String("hideNavigation"))
        m_map->setNavigationBarVisible(false);
    else if (operation == QLatin1String("delete"))
        m_map->deleteMarkerById(3);
    else if (operation == QLatin1String("recover"))
        m_map->recoverMarkerById(3);
    else if (operation == QLatin1String("addMarker"))
        m_map->addMarkerForOnload(31.5, 121.25, QStringLiteral("/p/a.png"), QStringLiteral("/p/b.png"),
                                  QStringLiteral("/p/c.png"), 40, 40);
    else if (operation == QLatin1String("addMarkerWithout"))
        m_map->addMarkerForOnload(0.00001, -0.5, QString(), QString(), QString(), 0, 0);
    else if (operation == QLatin1String("finished"))
        m_map->addMarkersFinished();
    else if (operation == QLatin1String("setImages"))
        m_map->setImagesById(2, QStringLiteral("/p/my a.png"), QStringLiteral("/p/b.png"),
                             QStringLiteral("/p/c.png"), 24, 32);
    // Comparing with a list of one also proves that nothing extra was sent, for instance by the
    // resize and show in init(). An operation that matches no branch sends nothing and fails here.
    QCOMPARE(m_page->scripts, QStringList{script});
}

// Each path holds characters that could break a script put together from text: quotes and a
// backslash end or bend a string, %1 and %2 would be filled in by a later arg(), and U+2028 counts
// as a line end inside a string for older script engines.
void TestGMap2::hostilePicturePathsArriveIntact_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("quotes") << QStringLiteral("/p/it's \"here\".png");
    QTest::newRow("backslash") << QStringLiteral("/p/back\\slash.png");
    QTest::newRow("markers") << QStringLiteral("/p/%1 %2.png");
    QTest::newRow("script end") << QStringLiteral("/p/</script><b>.png");
    QTest::newRow("non-ASCII") << QStringLiteral("/p/\u00fcber \u2028 line.png");
}

void TestGMap2::hostilePicturePathsArriveIntact()
{
    QFETCH(QString, path);
    m_map->addMarkerForOnload(1, 2, path, path, QStringLiteral("/p/%1.png"), 10, 10);
    // A single call must give a single script; first() below also relies on the list not being
    // empty.
    QCOMPARE(m_page->scripts.size(), 1);
    const QString script = m_page->scripts.first();

    // The arguments between the parentheses read as one JSON array holding
    // the three addresses, whole, each naming the path given.
    const QString arguments = script.mid(script.indexOf(QLatin1Char('(')) + 1).chopped(1);
    // JSON is stricter about strings than script is, so a bare quote or a wrong escape in an
    // address shows up as a parse error.
    QJsonParseError error;
    // One arg() call does not look again at the text it inserts, so a marker that came from a path
    // would survive this step and not be replaced by the test itself.
    const QJsonArray values =
        QJsonDocument::fromJson(QStringLiteral("[%1]").arg(arguments).toUtf8(), &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Two coordinates, three addresses and two sizes make seven; a path that broke out of its
    // string would change the count.
    QCOMPARE(values.size(), 7);
    // toLocalFile() undoes the percent-encoding, so the comparison is with the path as it was
    // given.
    QCOMPARE(QUrl(values.at(2).toString()).toLocalFile(), path);
    QCOMPARE(QUrl(values.at(3).toString()).toLocalFile(), path);
    QCOMPARE(QUrl(values.at(4).toString()).toLocalFile(), QStringLiteral("/p/%1.png"));
}

// firstFound and onlyFound differ when a text holds more than one record. In the rows that are
// refused, the last four columns are mere fillers, since markerRecords() returns before it reads
// them.
void TestGMap2::markerRecords_data()
{
    QTest::addColumn<QString>("records");
    QTest::addColumn<bool>("firstFound");
    QTest::addColumn<bool>("onlyFound");
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QPointF>("point");

    // A record is index, latitude, longitude, x and y, parted by commas and closed by a bar.
    QTest::newRow("one") << "4,31.2,121.5,160,118|" << true << true << 4 << 31.2 << 121.5 << QPointF(160, 118);
    QTest::newRow("unclosed") << "3,31.2,121.5,40,60" << true << true << 3 << 31.2 << 121.5 << QPointF(40, 60);
    // Empty fields are dropped before the fields are counted: here eight pieces shrink to the five
    // of a whole record.
    QTest::newRow("empty fields dropped") << ",3,,31.2,121.5,40,60,|" << true << true << 3 << 31.2 << 121.5
                                          << QPointF(40, 60);
    // first() takes the record before the first bar, while only() refuses the text because a
    // second record follows.
    QTest::newRow("two: the first") << "1,1,2,3,4|2,5,6,7,8|" << true << false << 1 << 1.0 << 2.0 << QPointF(3, 4);
    QTest::newRow("exponents") << "0,1e-05,-2.5E1,0,0|" << true << true << 0 << 1e-05 << -25.0 << QPointF(0, 0);
    // Exactly five fields are needed; one too few or one too many refuses the record instead of
    // filling in or cutting off.
    QTest::newRow("four fields") << "3,31.2,121.5,40|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("six fields") << "3,31.2,121.5,40,60,1|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("words") << "a,b,c,d,e|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    // The index must be a whole number from 0 up, so both -1 and 1.5 are refused and not rounded.
    QTest::newRow("negative index") << "-1,1,2,3,4|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("fractional index") << "1.5,1,2,3,4|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    // "nan" and "inf" can be read as floating-point values, and 1e999 is beyond the range of a
    // double, so a record needs a check for finite numbers as well as for readable ones.
    QTest::newRow("not finite") << "1,nan,2,inf,4|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("huge") << "1,1e999,2,3,4|" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("nothing") << "" << false << false << 0 << 0.0 << 0.0 << QPointF();
    QTest::newRow("bars only") << "|||" << false << false << 0 << 0.0 << 0.0 << QPointF();
}

void TestGMap2::markerRecords()
{
    QFETCH(QString, records);
    QFETCH(bool, firstFound);
    QFETCH(bool, onlyFound);
    QFETCH(int, index);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QPointF, point);

    const std::optional<WebMapMarkerRecord> first = WebMapMarkerRecord::first(records);
    QCOMPARE(first.has_value(), firstFound);
    QCOMPARE(WebMapMarkerRecord::only(records).has_value(), onlyFound);
    if (!first)
        return;
    QCOMPARE(first->index, index);
    QCOMPARE(first->latitude, latitude);
    QCOMPARE(first->longitude, longitude);
    QCOMPARE(QPointF(first->x, first->y), point);
}

void TestGMap2::loadRoad()
{
    QSignalSpy finished(m_map, &GMap2::loadingFinished);
    QSignalSpy progress(m_map, &GMap2::loadingProgress);

    m_map->load();
    // While a load runs, loading is set, loadOk is clear and the bar exists; the finish must turn
    // all three round.
    QVERIFY(m_map->loading);
    QVERIFY(!m_map->loadOk);
    QVERIFY(m_map->progressBar);
    // The bar lies on the map, whatever its size.
    QVERIFY(m_map->rect().contains(m_map->progressBar->geometry()));
    m_page->finishLoading(true);
    QCOMPARE(progress.count(), 1);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_map->loading);
    QVERIFY(m_map->loadOk);
    QVERIFY(!m_map->progressBar);

    m_map->reload();
    QVERIFY(m_map->loading);
    QVERIFY(m_map->reloaded);
    QVERIFY(!m_map->loadOk);
    // Only the first load shows a bar; a reload runs without one.
    QVERIFY(!m_map->progressBar);
    QCOMPARE(m_page->loads.size(), 2);
    // The fake page records a number for each load. It must change on a reload, because late
    // pushes are told apart by it.
    QVERIFY(m_page->loads.at(1) != m_page->loads.at(0));
    // A load that fails still emits loadingFinished, so a listener must read loadOk to learn how
    // it ended.
    m_page->finishLoading(false);
    QCOMPARE(finished.count(), 2);
    QVERIFY(!m_map->loadOk);
    QVERIFY(!m_map->loading);
}

void TestGMap2::stoppedLoadIsDropped()
{
    QSignalSpy finished(m_map, &GMap2::loadingFinished);
    m_map->load();
    m_map->stop();
    QVERIFY(m_map->stopped);
    QVERIFY(!m_map->loading);
    QVERIFY(!m_map->loadOk);
    QVERIFY(!m_map->progressBar);
    QCOMPARE(m_page->stops, 1);

    // The stopped page finishing after all changes nothing.
    m_page->finishLoading(true);
    QCOMPARE(finished.count(), 0);
    QVERIFY(!m_map->loadOk);

    // The flag is put back by hand before the next load. The count of 1 afterwards comes from this
    // second load alone, so the dropped finish was not delivered late.
    m_map->stopped = false;
    m_map->load();
    m_page->finishLoading(true);
    QCOMPARE(finished.count(), 1);
    QVERIFY(m_map->loadOk);
}

void TestGMap2::pushesOnlyFromTheCurrentPage()
{
    QSignalSpy views(m_map, &GMap2::viewChanged);
    QSignalSpy selections(m_map, &GMap2::selectionChanged);
    QSignalSpy added(m_map, &GMap2::markerAdded);
    QSignalSpy doubleClicks(m_map, &GMap2::mapDoubleClicked);

    // Before the page has loaded, nothing counts.
    m_map->load();
    m_page->pushView(1, 2, 3);
    QCOMPARE(views.count(), 0);
    m_page->finishLoading(true);
    // This number marks what the first load's page says; it is used further down to speak as that
    // page after a reload.
    const int firstSession = m_page->loads.last();

    m_page->pushView(31.5, 121.25, 11);
    m_page->pushSelection(QStringLiteral("4,31.2,121.5,160,118|"));
    m_page->pushMarkerAdded(9, QStringLiteral("2,1,2,3,4|"));
    // Text that is no record emits nothing, which is why markerAdded is counted once below for two
    // pushes.
    m_page->pushMarkerAdded(9, QStringLiteral("not a record"));
    m_page->pushDoubleClick();
    QCOMPARE(views.count(), 1);
    // The getters give back what the page last pushed, so centre, zoom and selection must agree
    // with the values above.
    QCOMPARE(m_map->getCenter().latitude, 31.5);
    QCOMPARE(m_map->getCenter().longitude, 121.25);
    QCOMPARE(m_map->getZoom(), 11);
    QCOMPARE(m_map->getSelectMarker(), QStringLiteral("4,31.2,121.5,160,118|"));
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().at(0).toInt(), 9);
    QCOMPARE(doubleClicks.count(), 1);

    // A reload leaves the old page's pushes behind, and forgets what it said.
    m_map->reload();
    QCOMPARE(m_map->getSelectMarker(), QString());
    QCOMPARE(m_map->getZoom(), 0);
    m_page->finishLoading(true);
    // From here the fake speaks with the old number although a newer load has finished, so the
    // counts must stay at 1.
    m_page->pushSession = firstSession;
    m_page->pushSelection(QStringLiteral("1,1,2,3,4|"));
    m_page->pushDoubleClick();
    QCOMPARE(selections.count(), 1);
    QCOMPARE(doubleClicks.count(), 1);

    // After a stop, the current page is silent too.
    m_page->pushSession = -1;
    m_map->stop();
    m_page->pushView(5, 6, 7);
    QCOMPARE(views.count(), 1);
}

// Indexes count from 0 in the order of adding. Deleting hides a marker and succeeds only if it was
// shown, while recovering succeeds for any marker that exists, shown or hidden.
void TestGMap2::markerResults()
{
    loadPage();
    // No marker yet.
    QVERIFY(!m_map->deleteMarkerById(0));
    QVERIFY(!m_map->recoverMarkerById(0));

    m_map->addMarkerForOnload(1, 2, QString(), QString(), QString(), 0, 0);
    m_map->addMarkerForOnload(3, 4, QString(), QString(), QString(), 0, 0);
    // The two queued markers become the current set here, with indexes 0 and 1, so 2 and -1 name
    // nothing.
    m_map->addMarkersFinished();
    QVERIFY(m_map->deleteMarkerById(1));
    QVERIFY(!m_map->deleteMarkerById(1)); // hidden already
    QVERIFY(m_map->recoverMarkerById(1));
    QVERIFY(m_map->recoverMarkerById(0)); // shown: still there
    QVERIFY(!m_map->deleteMarkerById(2));
    QVERIFY(!m_map->deleteMarkerById(-1));

    // A marker the author adds gets the next index.
    m_page->pushMarkerAdded(11, QStringLiteral("2,5,6,7,8|"));
    QVERIFY(m_map->deleteMarkerById(2));

    // The queue was emptied: the next set replaces the markers.
    m_map->addMarkersFinished();
    QVERIFY(!m_map->deleteMarkerById(0));
}

void TestGMap2::heightIsRetriedOnceAtATime()
{
    const QString heightScript = QStringLiteral("document.getElementById(\"map_canvas\").style.height");
    // Before the page has loaded there is nothing to fit.
    m_map->resize(300, 200);
    QVERIFY(m_page->scriptsStartingWith(heightScript).isEmpty());

    QString answer;
    // The lambda holds a reference to answer, so assigning to the variable later changes what the
    // page replies. While it is empty it never equals the height that was asked for, and the map
    // takes that as a refusal.
    m_page->answer = [&answer](const QString &) { return QVariant(answer); };
    m_map->load();
    m_page->finishLoading(true);
    QCOMPARE(m_page->scriptsStartingWith(heightScript),
             QStringList{QStringLiteral("document.getElementById(\"map_canvas\").style.height = \"200px\"")});

    // Refused twice in a row: one more try waits, not two.
    m_map->resize(300, 180);
    m_map->resize(300, 160);
    // One script came from the finished load and one from each of the two resizes.
    QCOMPARE(m_page->scriptsStartingWith(heightScript).size(), 3);
    // The reply now matches the current height, so the waiting retry, the fourth script, succeeds
    // and asks for no further one.
    answer = QStringLiteral("160px");
    QTRY_COMPARE_WITH_TIMEOUT(m_page->scriptsStartingWith(heightScript).size(), 4, workWaitMs);
    // A second try would have been due by now as well.
    QCoreApplication::processEvents();
    QCOMPARE(m_page->scriptsStartingWith(heightScript).size(), 4);
}

void TestGMap2::nothingRunsBeforeThePageExists()
{
    // This map never gets a page. Setters must neither fail nor create one, and getters fall back
    // to an empty text and 0.
    GMap2 map;
    map.setCenter(GLatLng{1, 2});
    map.setWidgetType(9);
    QVERIFY(!map.page());
    QCOMPARE(map.getSelectMarker(), QString());
    QCOMPARE(map.getZoom(), 0);
    QVERIFY(!map.isOK());
}

void TestGMap2::endedEngineSaysWhyTheMapIsBlank()
{
    // isVisible() is true only if the parents are shown too, so this relies on init() having shown
    // the map.
    const auto shownReason = [this]() -> QString {
        for (QLabel *label : m_map->findChildren<QLabel *>()) {
            if (label->isVisible())
                return label->text();
        }
        return QString();
    };
    loadPage();
    QVERIFY(shownReason().isEmpty());
    QSignalSpy views(m_map, &GMap2::viewChanged);

    // The engine that showed the map ends: the map says so over the whole of
    // it, and what the page said before counts no more.
    emit m_page->engineEnded(QStringLiteral("The web engine that showed the map ended."));
    QCOMPARE(shownReason(), QStringLiteral("The web engine that showed the map ended."));
    QLabel *reason = m_map->findChild<QLabel *>();
    // The label's rectangle is moved into the map's coordinates and cut to the map; the sizes are
    // equal only if the label covers all of it. The check waits because the layout may settle
    // later.
    QTRY_COMPARE_WITH_TIMEOUT(QRect(reason->mapTo(m_map, QPoint(0, 0)), reason->size()).intersected(m_map->rect()).size(),
                 m_map->size(), workWaitMs);
    QVERIFY(!m_map->loadOk);
    m_page->pushView(31.5, 121.25, 11);
    QCOMPARE(views.count(), 0);

    // Opened again, it loads the map in place of the reason.
    loadPage();
    QVERIFY(shownReason().isEmpty());

    // An engine that ends while the map loads ends the load.
    QSignalSpy finished(m_map, &GMap2::loadingFinished);
    m_map->reload();
    emit m_page->engineEnded(QStringLiteral("ended"));
    // The finish is reported once although the page never finished, so whoever waits for the load
    // is released.
    QCOMPARE(finished.count(), 1);
    QVERIFY(!m_map->loading);
    QVERIFY(!m_map->loadOk);
    QCOMPARE(shownReason(), QStringLiteral("ended"));
}

// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(TestGMap2)
#include "tst_gmap2.moc"
