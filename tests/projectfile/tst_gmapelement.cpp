/*
 * Checks how the web map item is stored as a GMap element and read back. One test builds an item,
 * saves it with ProjectSerializer, compares the literal text and reopens the file; the other takes
 * rows of elements, which projectWith() wraps in a minimal project for LxDocument to open. Both
 * share the static GMapItem::nameCounter, which reading overwrites with the element's Index, so it
 * is set before a file is opened and reset between runs. Both also count GMapItemCountChanged,
 * which carries the counter just read.
 */
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The "GMap" element of a widget set: a new item round trips with the file's
// number forms, and odd rows read leniently.
class TestGMapElement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void newItemRoundTrips();
    void elementRows_data();
    void elementRows();

private:
    // Writes the global widget set into a project file; returns its path.
    QString projectWith(const QByteArray &widgets);

    QTemporaryDir m_dir;
};

void TestGMapElement::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// QtTest calls this after each test function and after each data row, so a counter left at 0 or 3
// by one row does not reach the next.
void TestGMapElement::cleanup()
{
    GMapItem::nameCounter = 1;
}

QString TestGMapElement::projectWith(const QByteArray &widgets)
{
    // The rows share one path in m_dir. Truncate empties what the row before wrote, so a shorter
    // element leaves no tail of a longer one behind.
    const QString path = m_dir.filePath(QStringLiteral("Map.lx"));
    QFile file(path);
    // QVERIFY returns without a value and cannot stand in a function that returns a QString, so a
    // failed open is told by an empty path.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><Global><WidgetSet>"
               + widgets + "</WidgetSet></Global></Skyloom>\n");
    return path;
}

void TestGMapElement::newItemRoundTrips()
{
    const QString path = m_dir.filePath(QStringLiteral("Saved.lx"));
    {
        LxDocument document(path);
        auto *item = new GMapItem;
        item->setPos(12.5, 40);
        item->anchor = 7;
        item->isShowNavigator = false;
        item->borderColor = QColor(1, 2, 3, 4);
        document.stageItems.append(item);
        // The counter is set after use(), so that the 2 is given while this document's counters
        // are in use; the save writes it as Index="2".
        NameCounters::use(&document);
        GMapItem::nameCounter = 2;
        ProjectSerializer serializer(&document);
        QVERIFY2(serializer.save(path), qPrintable(serializer.errorString()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("<GMap Name=\"GMap\" Index=\"2\" Loc=\"7\">"));
    QVERIFY(text.contains("<bounds X=\"12.5\" Y=\"40\" W=\"320\" H=\"240\"/>"));
    QVERIFY(text.contains("<InitValue Longitude=\"121.50063514709\" Latitude=\"31.23816002562\" Level=\"8\" "
                          "DiffVisited=\"1\" IsShowNavigator=\"0\" BackgroundColor=\"255,255,255,80\" "
                          "BorderColor=\"1,2,3,4\"/>"));

    // Back to 1, so that the 2 checked below can only come from the Index in the file. The spy has
    // to be connected before open(), which emits the signal while reading.
    GMapItem::nameCounter = 1;
    LxDocument reopened(path);
    QSignalSpy counts(&reopened, &LxDocument::GMapItemCountChanged);
    QVERIFY(reopened.open());
    GMapItem *item = reopened.gmapItem();
    QVERIFY(item);
    // The 14-digit form drops the last digits of the start view.
    QCOMPARE(item->initLatLng.latitude, 31.23816002562);
    QCOMPARE(item->initLatLng.longitude, 121.50063514709);
    QCOMPARE(item->pos(), QPointF(12.5, 40));
    QCOMPARE(item->rect().size(), QSizeF(320, 240));
    QCOMPARE(item->anchor, 7);
    QVERIFY(item->diffVisited);
    QVERIFY(!item->isShowNavigator);
    QCOMPARE(item->borderColor, QColor(1, 2, 3, 4));
    QCOMPARE(GMapItem::nameCounter, 2);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first().first().toInt(), 2);
}

void TestGMapElement::elementRows_data()
{
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<int>("counter");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("diffVisited");
    QTest::addColumn<QRectF>("bounds");

    const QByteArray view = "<InitValue Longitude=\"2.5\" Latitude=\"48.75\" Level=\"12\" DiffVisited=\"1\"/>";
    QTest::newRow("no Index: counter 0")
        << QByteArray("<GMap Name=\"M\">" + view + "</GMap>") << 0 << 48.75 << 2.5 << 12 << true << QRectF(0, 0, 320, 240);
    QTest::newRow("DiffVisited 2 is set")
        << QByteArray("<GMap Index=\"3\"><InitValue Latitude=\"1\" Longitude=\"2\" DiffVisited=\"2\"/></GMap>")
        << 3 << 1.0 << 2.0 << 0 << true << QRectF(0, 0, 320, 240);
    QTest::newRow("DiffVisited x is not")
        << QByteArray("<GMap Index=\"3\"><InitValue Latitude=\"1\" Longitude=\"2\" DiffVisited=\"x\"/></GMap>")
        << 3 << 1.0 << 2.0 << 0 << false << QRectF(0, 0, 320, 240);
    QTest::newRow("exponents")
        << QByteArray("<GMap Index=\"1\"><bounds X=\"1e1\" Y=\"2.5E-1\" W=\"3e2\" H=\"1.5e2\"/>"
                      "<InitValue Latitude=\"1e-05\" Longitude=\"-1.2e2\" Level=\"3\" DiffVisited=\"1\"/></GMap>")
        << 1 << 1e-05 << -120.0 << 3 << true << QRectF(10, 0.25, 300, 150);
    // The ActionSet stands before InitValue and holds an element of its own: only a reader that
    // skips it whole reaches the view behind it.
    QTest::newRow("ActionSet skipped")
        << QByteArray("<GMap Index=\"2\"><ActionSet><NextScene/></ActionSet>" + view + "</GMap>")
        << 2 << 48.75 << 2.5 << 12 << true << QRectF(0, 0, 320, 240);
    QTest::newRow("InitValue without latitude")
        << QByteArray("<GMap Index=\"2\"><InitValue Longitude=\"2.5\"/></GMap>")
        << 2 << 0.0 << 2.5 << 0 << false << QRectF(0, 0, 320, 240);
    // Without an InitValue child the item keeps what its constructor gave it, zoom 8 included. A
    // child that is there but lacks an attribute reads that attribute as nothing, as the row
    // before shows: latitude 0, zoom 0 and DiffVisited off.
    QTest::newRow("no InitValue: the new item's view")
        << QByteArray("<GMap Index=\"2\"/>") << 2 << GMapItem::defaultCentre.latitude
        << GMapItem::defaultCentre.longitude << 8 << true << QRectF(0, 0, 320, 240);
}

void TestGMapElement::elementRows()
{
    QFETCH(QByteArray, element);
    QFETCH(int, counter);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(int, zoom);
    QFETCH(bool, diffVisited);
    QFETCH(QRectF, bounds);

    // 5 is the counter of no row, so a read that left the counter alone would fail, also in the
    // row without an Index, where 0 is expected.
    GMapItem::nameCounter = 5;
    LxDocument document(projectWith(element));
    QSignalSpy counts(&document, &LxDocument::GMapItemCountChanged);
    QVERIFY(document.open());
    QCOMPARE(document.stageItems.size(), 1);
    GMapItem *item = document.gmapItem();
    QVERIFY(item);
    // The counter is announced whatever it reads as.
    QCOMPARE(GMapItem::nameCounter, counter);
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first().first().toInt(), counter);
    QCOMPARE(item->initLatLng.latitude, latitude);
    QCOMPARE(item->initLatLng.longitude, longitude);
    QCOMPARE(item->zoomLevel, zoom);
    QCOMPARE(item->diffVisited, diffVisited);
    QCOMPARE(QRectF(item->pos(), item->rect().size()), bounds);
    QVERIFY(item->actionModel.actions().isEmpty());
}

QTEST_MAIN(TestGMapElement)
#include "tst_gmapelement.moc"
