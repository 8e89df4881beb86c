/*
 * Writes small project files into temporary folders, opens them as an LxDocument and checks how
 * map and thumbnail strip elements come out when their XML is sparse, odd or out of range. Each
 * case builds a Project from a widget snippet, opens the document on its path and fetches the
 * single stage item with the expected type. Some cases go on to paint the item, save its images,
 * or save the whole project and read it back. The Project has to outlive the document, because its
 * temporary folder is deleted with it.
 */
#include "document/lxdocument.h"
#include "document/mapitem.h"
#include "projectfile/projectserializer.h"
#include "testsupport.h"
#include "widgets/thumbnailitem.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A project folder holding one project file whose global widget set is the
// given elements.
class Project
{
public:
    // The snippet goes into the file unchanged, so callers must pass well-formed XML with
    // attribute values already escaped.
    explicit Project(const QByteArray &widgets)
    {
        // QFile creates no missing directories, so the folder has to exist before the file is
        // opened for writing.
        QDir().mkpath(folder());
        QFile file(path());
        if (file.open(QIODevice::WriteOnly)) {
            file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">"
                       "<Global><WidgetSet>"
                       + widgets + "</WidgetSet></Global></Skyloom>\n");
        }
    }

    QString folder() const { return root.filePath(QStringLiteral("project")); }
    QString path() const { return root.filePath(QStringLiteral("project/p.lx")); }

    // Initialised before the constructor body runs, which is why folder() and path() can already
    // be used there.
    QTemporaryDir root;
};

// Returns null unless the stage holds exactly one item whose type() matches Item::Type; that check
// is what makes the static_cast valid.
template <class Item>
Item *onlyItem(const LxDocument &document)
{
    if (document.stageItems.size() != 1 || document.stageItems.first()->type() != Item::Type)
        return nullptr;
    return static_cast<Item *>(document.stageItems.first());
}

} // namespace

class TestStripAndMapElements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void mapWithoutChildrenKeepsDefaults();
    void mapOpacityReadsClamped_data();
    void mapOpacityReadsClamped();
    void mapWithoutIndexStillTellsTheToolBox();
    void stripWithOddCells();
    void stripNamesNeverLeaveTheFolder();
    void stripWrittenWithSlashes();
};

void TestStripAndMapElements::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestStripAndMapElements::mapWithoutChildrenKeepsDefaults()
{
    Project project("<Map Name=\"M\" Index=\"3\"/>");
    LxDocument document(project.path());
    QVERIFY(document.open());
    auto *map = onlyItem<MapItem>(document);
    QVERIFY(map);
    QCOMPARE(map->rect(), QRectF(0, 0, 320, 240));
    QCOMPARE(map->pos(), QPointF(0, 0));
    // The background's alpha follows the default opacity.
    QCOMPARE(map->bgColor, QColor(255, 255, 255, 76));
    // 30 percent of 255 is 76.5, and the colour above expects 76, so the conversion rounds down.
    QCOMPARE(map->alpha, 30);
    QCOMPARE(map->displayMode, 0);
    QCOMPARE(MapItem::nameCounter, 3);
}

void TestStripAndMapElements::mapOpacityReadsClamped_data()
{
    // The fourth BgColor number, 80, must never show up in the result: the colour's alpha comes
    // from the Alpha attribute, clamped to 0..100 and scaled to 0..255. So 250 becomes 100 and
    // then 255, while -7 becomes 0. A ColorGroup without Alpha gives 0, unlike a map with no
    // children, which keeps 30.
    QTest::addColumn<QByteArray>("colours");
    QTest::addColumn<int>("opacity");
    QTest::addColumn<int>("alpha");
    QTest::newRow("0") << QByteArray("BgColor=\"9,9,9,80\" Alpha=\"0\"") << 0 << 0;
    QTest::newRow("100") << QByteArray("BgColor=\"9,9,9,80\" Alpha=\"100\"") << 100 << 255;
    QTest::newRow("no Alpha reads as 0") << QByteArray("BgColor=\"9,9,9,80\"") << 0 << 0;
    QTest::newRow("above 100") << QByteArray("BgColor=\"9,9,9,80\" Alpha=\"250\"") << 100 << 255;
    QTest::newRow("below 0") << QByteArray("BgColor=\"9,9,9,80\" Alpha=\"-7\"") << 0 << 0;
    QTest::newRow("not a number") << QByteArray("BgColor=\"9,9,9,80\" Alpha=\"lots\"") << 0 << 0;
}

void TestStripAndMapElements::mapOpacityReadsClamped()
{
    QFETCH(QByteArray, colours);
    QFETCH(int, opacity);
    QFETCH(int, alpha);
    Project project("<Map><ColorGroup " + colours + "/></Map>");
    LxDocument document(project.path());
    QVERIFY(document.open());
    auto *map = onlyItem<MapItem>(document);
    QVERIFY(map);
    QCOMPARE(map->alpha, opacity);
    QCOMPARE(map->bgColor, QColor(9, 9, 9, alpha));
}

void TestStripAndMapElements::mapWithoutIndexStillTellsTheToolBox()
{
    Project project("<Map><ActionSet><NextScene/></ActionSet></Map>");
    LxDocument document(project.path());
    // The spy must be connected before open(), since the signal is expected during loading.
    QSignalSpy counts(&document, &LxDocument::MapItemCountChanged);
    QVERIFY(document.open());
    QCOMPARE(counts.count(), 1);
    QCOMPARE(counts.first().first().toInt(), 0);
    QCOMPARE(MapItem::nameCounter, 0);
    // The NextScene entry in the map's ActionSet must not end up in its action model.
    QVERIFY(onlyItem<MapItem>(document)->actionModel.actions().isEmpty());
}

void TestStripAndMapElements::stripWithOddCells()
{
    // A cell size of 0, a list entry without a scene name and a 30-pixel
    // strip read, draw and save without harm.
    Project project("<Thumbnail Name=\"S\" Index=\"3\"><bounds X=\"1\" Y=\"2\" W=\"30\" H=\"60\"/>"
                    "<cellPro cellWidth=\"0\" cellHeight=\"-4\" isShowName=\"0\"/>"
                    "<FileNameList filename=\"resource/image/Thumbnail_a.png\"/>"
                    "<FileNameList scenename=\"only a scene\"/></Thumbnail>");
    LxDocument document(project.path());
    QVERIFY(document.open());
    auto *strip = onlyItem<ThumbnailItem>(document);
    QVERIFY(strip);
    QCOMPARE(strip->cellWidth, 0);
    QCOMPARE(strip->cellHeight, -4);
    QVERIFY(!strip->isShowName);
    // Both lists get one entry per FileNameList element, with an empty string for a missing
    // attribute, so the same index refers to the same cell in each.
    QCOMPARE(strip->fileNames, QStringList({"resource/image/Thumbnail_a.png", ""}));
    QCOMPARE(strip->sceneNames, QStringList({"", "only a scene"}));
    QCOMPARE(strip->thumbnails.size(), 2);
    QCOMPARE(strip->rect().size(), QSizeF(30, 60));
    QCOMPARE(ThumbnailItem::nameCounter, 3);

    // Pixels are not compared; the paint call only has to return, even with a cell width of 0 and
    // a height of -4.
    QImage canvas(40, 70, QImage::Format_ARGB32);
    QPainter painter(&canvas);
    QStyleOptionGraphicsItem option;
    strip->paint(&painter, &option, nullptr);
    painter.end();
    QVERIFY(!strip->saveSceneNameImage(project.folder()));
    QVERIFY(strip->saveScrollButtonImages(project.folder()));
}

void TestStripAndMapElements::stripNamesNeverLeaveTheFolder()
{
    Project project("<Thumbnail><FileNameList filename=\"../outside.png\" scenename=\"a\"/>"
                    "<FileNameList filename=\"resource\\image\\Thumbnail_b.png\" scenename=\"b\"/>"
                    "<FileNameList filename=\"/etc/outside.png\" scenename=\"c\"/></Thumbnail>");
    // This picture really exists one level above the project folder, so a null first thumbnail
    // means the path was refused, not that the file was missing.
    TestSupport::writePicture(project.root.filePath(QStringLiteral("outside.png")), QSize(8, 8), Qt::red);
    TestSupport::writePicture(project.folder() + QStringLiteral("/resource/image/Thumbnail_b.png"), QSize(8, 8),
                              Qt::green);
    LxDocument document(project.path());
    QVERIFY(document.open());
    auto *strip = onlyItem<ThumbnailItem>(document);
    QVERIFY(strip);
    QCOMPARE(strip->thumbnails.size(), 3);
    // Order follows the XML: refused entries keep their slot with a null picture, so the second
    // name still matches index 1.
    QVERIFY(strip->thumbnails.at(0).isNull());
    QVERIFY(!strip->thumbnails.at(1).isNull());
    QVERIFY(strip->thumbnails.at(2).isNull());
}

void TestStripAndMapElements::stripWrittenWithSlashes()
{
    // The scene name carries escaped quotes and a literal %1, which a writer using QString::arg()
    // could mistake for a placeholder.
    Project project("<Thumbnail Name=\"S\"><FileNameList filename=\"resource\\image\\Thumbnail_b.png\" "
                    "scenename=\"&quot;b&quot; %1\"/></Thumbnail>");
    LxDocument document(project.path());
    QVERIFY(document.open());
    const QString saved = project.folder() + QStringLiteral("/saved.lx");
    QVERIFY(ProjectSerializer(&document).save(saved));
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(content.contains("filename=\"resource/image/Thumbnail_b.png\""));
    // The quotes must be escaped again on saving, and reopening must turn them back into plain
    // ones.
    QVERIFY(content.contains("scenename=\"&quot;b&quot; %1\""));

    LxDocument reopened(saved);
    QVERIFY(reopened.open());
    QCOMPARE(onlyItem<ThumbnailItem>(reopened)->sceneNames, QStringList{QStringLiteral("\"b\" %1")});
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// definition.
QTEST_MAIN(TestStripAndMapElements)
#include "tst_stripandmapelements.moc"
