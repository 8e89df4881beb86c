/*
 * Checks the thumbnail strip from its geometry up to the files it leaves on disk. Layout tests
 * work with plain numbers, and painting is tested without a scene. For generateThumbnails a
 * project in a temporary folder supplies panorama pictures; scaled image files come out, along
 * with the strip's parallel lists of file names, scene names and pixmaps. Equal positions in those
 * lists mean one cell, which is why the tests compare their lengths even after failures. The last
 * test changes the panorama list and watches the cells follow.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "widgets/thumbnailitem.h"
#include "widgets/thumbnaillayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Points = QVector<QPoint>;
using Rects = QVector<QRect>;

// A project folder of its own, "project" in a temporary folder, with
// panoramas whose pictures lie inside it.
class Project
{
public:
    Project()
        : document(root.filePath(QStringLiteral("project/tour.lx")))
    {
        QDir().mkpath(root.filePath(QStringLiteral("project")));
    }

    // Makes a panorama, writes its picture and appends it to the document's list. An invalid
    // colour, QColor(), leaves the picture out, so a test can have a panorama whose file is
    // missing or put its own bytes there.
    LxPanoInfo *addPano(const QString &name, const QString &relativePath, const QColor &colour = Qt::red,
                        const QSize &size = QSize(64, 32))
    {
        auto *pano = new LxPanoInfo;
        pano->name = name;
        pano->path = path(relativePath);
        if (colour.isValid())
            TestSupport::writePicture(pano->path, size, colour);
        document.panoModel.appendPano(pano);
        return pano;
    }

    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }

    // Must stay declared before document, whose initialiser uses it. Destruction runs the other
    // way: the document goes first, then the temporary folder is removed.
    QTemporaryDir root;
    LxDocument document;
};

// The strip as the stage draws it, on white.
QImage render(ThumbnailItem &strip)
{
    QImage image(strip.boundingRect().size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    strip.paint(&painter, &option, nullptr);
    return image;
}

// A one-pixel red GIF: Qt reads the format but cannot write it.
bool writeRedGif(const QString &path)
{
    static const char bytes[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00"
                                "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b";
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The data holds zero bytes, so its length comes from sizeof and not from a string function;
    // the 1 taken off is the terminating zero.
    return file.open(QIODevice::WriteOnly) && file.write(bytes, sizeof(bytes) - 1) == qint64(sizeof(bytes) - 1);
}

QPixmap solid(const QColor &colour)
{
    QPixmap pixmap(80, 40);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

class TestThumbnailStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void layout_data();
    void layout();
    void partialCellShowsItsShareOfThePicture();

    void newStripDefaults();
    void styleMakesThreeCells();
    void createAtNamesAndCentres();
    void cellNames_data();
    void cellNames();
    void paintSurvivesBadCells_data();
    void paintSurvivesBadCells();

    void generateWritesOneThumbnailPerPanorama();
    void progressSteps_data();
    void progressSteps();
    void generateKeepsCellsOfBadPanoramas();
    void thumbnailsGoThroughNoLink_data();
    void thumbnailsGoThroughNoLink();
    void cancelStopsButKeepsFiles();
    void nothingWithoutPanoramasOrDocument();
    void decodesLargeJpegAtReducedSize();

    void loadFindsFilesInTheProjectFolderOnly();
    void publishedPictures();

    void cellsFollowThePanoramaList();
};

void TestThumbnailStrip::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// The expected numbers follow from a few measures. A cell of a row takes its width plus 10, a cell
// of a column its height plus 20, of which 15 are the name band. Three standard cells need 3 * 90
// = 270, so a width of 240 scrolls and 270 does not. A scrolling strip gives up 20 pixels at
// either end, which leaves 20 to 220: cells start at 20, 110 and 200, and the third keeps 20 of
// its 80 pixels.
void TestThumbnailStrip::layout_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("scrolls");
    QTest::addColumn<Points>("arrows"); // back then forward
    QTest::addColumn<Rects>("cells");
    QTest::addColumn<Rects>("bands");
    QTest::addColumn<int>("whole"); // how many of the cells drawn are whole

    const QSize standard(80, 40);
    // The six points are two triangles. The back arrow has its tip first, at the middle of the
    // left edge, and its base 10 pixels in; the forward arrow has its base first and its tip last,
    // on the right edge.
    QTest::newRow("default strip, three panoramas: scrolls, third partial")
        << QSizeF(240, 60) << false << standard << 3 << true
        << Points{{0, 30}, {10, 15}, {10, 45}, {230, 15}, {230, 45}, {240, 30}}
        << Rects{{20, 5, 80, 40}, {110, 5, 80, 40}, {200, 5, 20, 40}}
        << Rects{{20, 45, 80, 15}, {110, 45, 80, 15}, {200, 45, 20, 15}} << 2;
    QTest::newRow("default strip, two panoramas: plain")
        << QSizeF(240, 60) << false << standard << 2 << false << Points{}
        << Rects{{0, 5, 80, 40}, {90, 5, 80, 40}} << Rects{{0, 45, 80, 15}, {90, 45, 80, 15}} << 2;
    QTest::newRow("exactly as wide as its cells: plain")
        << QSizeF(270, 60) << false << standard << 3 << false << Points{}
        << Rects{{0, 5, 80, 40}, {90, 5, 80, 40}, {180, 5, 80, 40}}
        << Rects{{0, 45, 80, 15}, {90, 45, 80, 15}, {180, 45, 80, 15}} << 3;
    // The space left for cells runs from 20 to 100. The first cell takes 20 to 60, the next starts
    // at 20 + 60 = 80 and keeps 20 of its 40 pixels. Its band would lie past that space, so it is
    // an empty rectangle.
    QTest::newRow("column of three: scrolls, second partial without a name")
        << QSizeF(80, 120) << true << standard << 3 << true
        << Points{{40, 0}, {25, 10}, {55, 10}, {25, 110}, {55, 110}, {40, 120}}
        << Rects{{5, 20, 80, 40}, {5, 80, 80, 20}} << Rects{{5, 60, 80, 15}, {}} << 1;
    QTest::newRow("column with room for all")
        << QSizeF(80, 120) << true << standard << 2 << false << Points{}
        << Rects{{5, 0, 80, 40}, {5, 60, 80, 40}} << Rects{{5, 40, 80, 15}, {5, 100, 80, 15}} << 2;
    // Taking 20 pixels off both ends of 30 leaves no space. The strip still counts as scrolling, 2
    // * 90 = 180 being more than 30, but holds no cells.
    QTest::newRow("30 pixels wide: no room between the arrows")
        << QSizeF(30, 60) << false << standard << 2 << true
        << Points{{0, 30}, {10, 15}, {10, 45}, {20, 15}, {20, 45}, {30, 30}} << Rects{} << Rects{} << 0;
    // Even with a width of 0 a cell takes 10 pixels, and 3 * 10 = 30 is more than 25, so this
    // strip scrolls too.
    QTest::newRow("cells of width 0 from a file: no partial cell")
        << QSizeF(25, 60) << false << QSize(0, 40) << 3 << true
        << Points{{0, 30}, {10, 15}, {10, 45}, {15, 15}, {15, 45}, {25, 30}} << Rects{} << Rects{} << 0;
    QTest::newRow("no cells") << QSizeF(240, 60) << false << standard << 0 << false << Points{} << Rects{}
                              << Rects{} << 0;
}

void TestThumbnailStrip::layout()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, vertical);
    QFETCH(QSize, cell);
    QFETCH(int, count);
    QFETCH(bool, scrolls);
    QFETCH(Points, arrows);
    QFETCH(Rects, cells);
    QFETCH(Rects, bands);
    QFETCH(int, whole);

    const ThumbnailStripLayout strip = layoutThumbnailStrip(size, vertical, cell.width(), cell.height(), count);
    QCOMPARE(strip.scrolls, scrolls);
    QCOMPARE(strip.backArrow + strip.forwardArrow, arrows);
    Rects drawn;
    Rects drawnBands;
    int wholeCells = 0;
    for (const ThumbnailCellLayout &c : strip.cells) {
        drawn << c.cell;
        drawnBands << c.band;
        wholeCells += c.whole ? 1 : 0;
    }
    QCOMPARE(drawn, cells);
    QCOMPARE(drawnBands, bands);
    QCOMPARE(wholeCells, whole);
    // Only the last cell may be partial.
    for (int i = 0; i + 1 < strip.cells.size(); ++i)
        QVERIFY(strip.cells.at(i).whole);
}

// source gives the part of a picture that a cell shows. The third cell of the row is 20 of 80
// pixels wide, so it takes the left quarter of the picture instead of squeezing all of it in. In a
// column the cut is at the bottom: 20 of 40 rows.
void TestThumbnailStrip::partialCellShowsItsShareOfThePicture()
{
    const ThumbnailStripLayout row = layoutThumbnailStrip(QSizeF(240, 60), false, 80, 40, 3);
    QCOMPARE(row.cells.last().source(QSize(80, 40), false), QRect(0, 0, 20, 40));
    QCOMPARE(row.cells.first().source(QSize(80, 40), false), QRect(0, 0, 80, 40));
    const ThumbnailStripLayout column = layoutThumbnailStrip(QSizeF(80, 120), true, 80, 40, 3);
    QCOMPARE(column.cells.last().source(QSize(80, 40), true), QRect(0, 0, 80, 20));
}

void TestThumbnailStrip::newStripDefaults()
{
    ThumbnailItem strip;
    // Qt keeps the type numbers below QGraphicsItem::UserType, 65536, for its own items; this one
    // is 6 above it. Code that tells items apart by type() depends on the number.
    QCOMPARE(strip.type(), 65542);
    QCOMPARE(strip.rect(), QRectF(0, 0, 240, 60));
    QCOMPARE(strip.name, QStringLiteral("Thumbnail"));
    QCOMPARE(strip.style, 0);
    QCOMPARE(strip.cellWidth, 80);
    QCOMPARE(strip.cellHeight, 40);
    QCOMPARE(strip.slideColor, QColor(247, 229, 255, 255));
    QCOMPARE(strip.normalColor, QColor(132, 243, 81, 255));
    QCOMPARE(strip.overColor, QColor(255, 255, 255, 255));
    QCOMPARE(strip.clickColor, QColor(255, 255, 255, 255));
    QCOMPARE(strip.nameColor, QColor(1, 1, 1, 255));
    QCOMPARE(strip.nameFont, QFont());
    QVERIFY(strip.isShowName);
    QCOMPARE(strip.anchor, 7);
    QVERIFY(strip.fileNames.isEmpty() && strip.sceneNames.isEmpty() && strip.thumbnails.isEmpty());
    QCOMPARE(strip.cursor().shape(), Qt::PointingHandCursor);

    // Without cells nothing at all is drawn.
    const QImage picture = render(strip);
    // Inside the dotted outline every stage item gets.
    for (int y = 4; y < 60; y += 3) {
        for (int x = 4; x < 240; x += 3)
            QCOMPARE(picture.pixelColor(x, y), QColor(Qt::white));
    }
}

// A style sets the size to three cells along the strip and one across, without the name band. The
// cell sizes are plain fields, so they take effect with the next setStyle: a row becomes 3 * 100 =
// 300 by 30, a column 100 by 3 * 30 = 90.
void TestThumbnailStrip::styleMakesThreeCells()
{
    ThumbnailItem strip;
    strip.setStyle(1);
    QCOMPARE(strip.rect(), QRectF(0, 0, 80, 120));
    strip.cellWidth = 100;
    strip.cellHeight = 30;
    strip.setStyle(0);
    QCOMPARE(strip.rect(), QRectF(0, 0, 300, 30));
    strip.setStyle(5); // anything but 0 is a column
    QCOMPARE(strip.rect(), QRectF(0, 0, 100, 90));
}

// createAt makes a new strip from a prototype and centres it on the given point: at 240 by 60 the
// corner lands at 200 - 120 = 80 and 100 - 30 = 70. File names, scene names and pictures come
// along, but the name is a new one.
void TestThumbnailStrip::createAtNamesAndCentres()
{
    ThumbnailItem prototype;
    prototype.fileNames = {QStringLiteral("resource/image/Thumbnail_a.jpg")};
    prototype.sceneNames = {QStringLiteral("a")};
    prototype.thumbnails = {solid(Qt::blue)};
    // The counter is static, so it is set first; otherwise the names would depend on the tests run
    // before. The two strips take 1 and 2 and leave 3.
    ThumbnailItem::nameCounter = 1;

    std::unique_ptr<QGraphicsItem> first(prototype.createAt(QPointF(200, 100)));
    std::unique_ptr<QGraphicsItem> second(prototype.createAt(QPointF(0, 0)));
    auto *made = static_cast<ThumbnailItem *>(first.get());
    QCOMPARE(made->name, QStringLiteral("Thumbnail1"));
    QCOMPARE(static_cast<ThumbnailItem *>(second.get())->name, QStringLiteral("Thumbnail2"));
    QCOMPARE(ThumbnailItem::nameCounter, 3);
    QCOMPARE(made->center, QPointF(200, 100));
    QCOMPARE(made->pos(), QPointF(80, 70));
    // A placed strip carries the prototype's cells.
    QCOMPARE(made->fileNames, prototype.fileNames);
    QCOMPARE(made->sceneNames, prototype.sceneNames);
    QCOMPARE(made->thumbnails.size(), 1);
    QCOMPARE(made->actionModel.rowCount(), 0);
}

// The label comes from the file name: folders go, with either kind of slash, then the ten
// characters of "Thumbnail_", then everything from the first dot on. So hall.night.jpg gives hall,
// while a number added to keep files apart stays visible, as in hall_1.
void TestThumbnailStrip::cellNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("label");
    QTest::newRow("dots after the name") << "resource/image/Thumbnail_hall.night.jpg" << "hall";
    QTest::newRow("backslashes") << "resource\\image\\Thumbnail_garden.png" << "garden";
    QTest::newRow("numbered") << "resource/image/Thumbnail_hall_1.jpg" << "hall_1";
    QTest::newRow("ten characters or fewer") << "Thumbnail_" << "";
    QTest::newRow("no suffix") << "Thumbnail_tower" << "tower";
}

void TestThumbnailStrip::cellNames()
{
    QFETCH(QString, fileName);
    QFETCH(QString, label);
    QCOMPARE(ThumbnailItem::cellName(fileName), label);
}

// The lists of a strip may differ in length. Three pictures with one name, or the reverse, make
// one cell; a count taken from the longer list would read past the end of the shorter.
void TestThumbnailStrip::paintSurvivesBadCells_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("cellWidth");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("names");
    QTest::addColumn<QPoint>("probe"); // in the item's content coordinates
    QTest::addColumn<QColor>("colour");

    // One cell either way: plain, its picture at (0, 5, 80, 40).
    QTest::newRow("more pictures than names") << QSizeF(240, 60) << 80 << 3 << 1 << QPoint(25, 25)
                                              << QColor(Qt::blue);
    QTest::newRow("more names than pictures") << QSizeF(240, 60) << 80 << 1 << 3 << QPoint(25, 25)
                                              << QColor(Qt::blue);
    QTest::newRow("30 pixels wide draws only arrows") << QSizeF(30, 60) << 80 << 2 << 2 << QPoint(15, 25)
                                                      << QColor(Qt::white);
    // 40 cells take 40 * 10 = 400 pixels, more than 240, so this strip scrolls. Its cells have no
    // width to draw a picture in, and the probe stays white.
    QTest::newRow("cells of width 0 draw no picture") << QSizeF(240, 60) << 0 << 40 << 40 << QPoint(25, 25)
                                                      << QColor(Qt::white);
}

void TestThumbnailStrip::paintSurvivesBadCells()
{
    QFETCH(QSizeF, size);
    QFETCH(int, cellWidth);
    QFETCH(int, pictures);
    QFETCH(int, names);
    QFETCH(QPoint, probe);
    QFETCH(QColor, colour);
    ThumbnailItem strip;
    strip.setRect(QRectF(QPointF(0, 0), size));
    strip.cellWidth = cellWidth;
    strip.isShowName = false;
    for (int i = 0; i < pictures; ++i)
        strip.thumbnails << solid(Qt::blue);
    for (int i = 0; i < names; ++i)
        strip.fileNames << QStringLiteral("resource/image/Thumbnail_%1.jpg").arg(i);

    const QImage picture = render(strip);
    // The content is drawn 2 pixels in from the item's corner.
    QCOMPARE(picture.pixelColor(probe + QPoint(2, 2)), colour);
}

// A thumbnail is named after the picture file, not after the panorama. Within one run a name
// already given gets a number before its suffix, so night/hall.jpg becomes Thumbnail_hall_1.jpg.
// GIF cannot be written, so that thumbnail is a PNG, with .png added after the old suffix.
void TestThumbnailStrip::generateWritesOneThumbnailPerPanorama()
{
    Project project;
    project.addPano(QStringLiteral("hall"), QStringLiteral("pano/hall.jpg"), Qt::red);
    project.addPano(QStringLiteral("garden"), QStringLiteral("pano/garden.png"), Qt::green);
    // The same file name in another folder of one run gets a number.
    project.addPano(QStringLiteral("hall by night"), QStringLiteral("night/hall.jpg"), Qt::blue);
    // A panorama named with quotes and a marker is taken as it is.
    project.addPano(QStringLiteral("\"Tower\" %1"), QStringLiteral("pano/tower.gif"), QColor());
    QVERIFY(writeRedGif(project.path(QStringLiteral("pano/tower.gif"))));

    ThumbnailItem strip;
    // The stored names are relative to the project folder; generating must resolve them without
    // leaving the process in another working directory.
    const QDir before = QDir::current();
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&project.document);
    QVERIFY(!result.cancelled);
    QVERIFY(result.failed.isEmpty());
    QCOMPARE(QDir::current(), before);

    const QStringList expected{"resource/image/Thumbnail_hall.jpg", "resource/image/Thumbnail_garden.png",
                               "resource/image/Thumbnail_hall_1.jpg",
                               "resource/image/Thumbnail_tower.gif.png"};
    QCOMPARE(strip.fileNames, expected);
    QCOMPARE(strip.sceneNames, QStringList({"hall", "garden", "hall by night", "\"Tower\" %1"}));
    QCOMPARE(strip.thumbnails.size(), 4);
    const QList<QByteArray> formats{"jpeg", "png", "jpeg", "png"};
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::red};
    for (int i = 0; i < expected.size(); ++i) {
        QImageReader reader(project.path(expected.at(i)));
        QCOMPARE(reader.format(), formats.at(i));
        const QImage written = reader.read();
        // The sources are 64 by 32 and one single pixel. Both come out at the cell size, so the
        // proportions of a source are not kept.
        QCOMPARE(written.size(), QSize(80, 40));
        QCOMPARE(strip.thumbnails.at(i).size(), QSize(80, 40));
        // Lossy JPEG: near the colour is enough.
        const QColor centre = written.pixelColor(40, 20);
        QVERIFY2(qAbs(centre.red() - colours.at(i).red()) < 16 && qAbs(centre.green() - colours.at(i).green()) < 16
                     && qAbs(centre.blue() - colours.at(i).blue()) < 16,
                 qPrintable(expected.at(i)));
    }
    QCOMPARE(ThumbnailItem::cellName(strip.fileNames.at(3)), QStringLiteral("tower"));

    // A second strip of the same cell size writes the same files again.
    ThumbnailItem other;
    // Names count as taken within one run, not because a file exists on disk. Otherwise this run
    // would find Thumbnail_hall.jpg there and move on to a number.
    QVERIFY(other.generateThumbnails(&project.document).failed.isEmpty());
    QCOMPARE(other.fileNames, expected);
}

// The callback gets 0 before the first panorama, a value after each one and 100 at the end. Two
// panoramas give steps of exactly 50, so 100 comes twice. With three, the last step falls a little
// short of 100 and is cut down to 99 before the closing 100.
void TestThumbnailStrip::progressSteps_data()
{
    QTest::addColumn<int>("panoramas");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("two") << 2 << QList<int>{0, 50, 100, 100};
    QTest::newRow("three: single-precision steps truncate to 99") << 3 << QList<int>{0, 33, 66, 99, 100};
}

void TestThumbnailStrip::progressSteps()
{
    QFETCH(int, panoramas);
    QFETCH(QList<int>, values);
    Project project;
    for (int i = 0; i < panoramas; ++i)
        project.addPano(QStringLiteral("p%1").arg(i), QStringLiteral("pano/p%1.png").arg(i));
    ThumbnailItem strip;
    QList<int> seen;
    strip.generateThumbnails(&project.document, [&seen](int percent) {
        seen << percent;
        return true;
    });
    QCOMPARE(seen, values);
}

// Three panoramas fail in three ways: no file, a file that is no picture, and a place that cannot
// be written. Each keeps its cell, with a null pixmap where nothing could be read, so positions in
// the lists still match the panoramas. The failed names come in the order of the list.
void TestThumbnailStrip::generateKeepsCellsOfBadPanoramas()
{
    Project project;
    project.addPano(QStringLiteral("missing"), QStringLiteral("pano/missing.jpg"), QColor());
    project.addPano(QStringLiteral("hall"), QStringLiteral("pano/hall.png"));
    LxPanoInfo *broken = project.addPano(QStringLiteral("broken"), QStringLiteral("pano/broken.jpg"), QColor());
    // Opening a file does not make its folder; pano/ is there because the picture of hall was
    // written before.
    QFile file(broken->path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    // The thumbnail's place is taken by a folder: it cannot be written.
    project.addPano(QStringLiteral("blocked"), QStringLiteral("pano/blocked.png"));
    QVERIFY(QDir().mkpath(project.path(QStringLiteral("resource/image/Thumbnail_blocked.png"))));

    ThumbnailItem strip;
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&project.document);
    QCOMPARE(result.failed, QStringList({"missing", "broken", "blocked"}));
    QCOMPARE(strip.fileNames.size(), 4);
    QCOMPARE(strip.sceneNames.size(), 4);
    QCOMPARE(strip.thumbnails.size(), 4);
    QVERIFY(strip.thumbnails.at(0).isNull());
    QVERIFY(!strip.thumbnails.at(1).isNull());
    QVERIFY(strip.thumbnails.at(2).isNull());
    // A cell whose file could not be written keeps its picture on the stage.
    QVERIFY(!strip.thumbnails.at(3).isNull());
    QVERIFY(!QFileInfo::exists(project.path(QStringLiteral("resource/image/Thumbnail_missing.jpg"))));
}

void TestThumbnailStrip::thumbnailsGoThroughNoLink_data()
{
    QTest::addColumn<QString>("link"); // under the project folder, to outside/ beside it
    QTest::addColumn<bool>("written");

    // In each row the text before > is the place of the link under the project folder, and the
    // text after it is the target under the temporary folder. In the first row the link stands for
    // the thumbnail file itself, in the second for the folder that would hold it.
    QTest::newRow("the thumbnail's name, a link to a file outside")
        << "resource/image/Thumbnail_hall.png>outside/notes.txt" << true;
    QTest::newRow("the image folder, a link out of the project") << "resource/image>outside" << false;
}

// A received project may hold links where the thumbnails go: a link is
// replaced, a folder out of the project is written into never.
void TestThumbnailStrip::thumbnailsGoThroughNoLink()
{
    QFETCH(QString, link);
    QFETCH(bool, written);

    Project project;
    project.addPano(QStringLiteral("hall"), QStringLiteral("pano/hall.png"));
    const QString outside = project.root.filePath(QStringLiteral("outside"));
    QVERIFY(TestSupport::writeFile(outside + QStringLiteral("/notes.txt"), "the author's notes"));
    const QStringList parts = link.split(QLatin1Char('>'));
    // Makes only the parent of the link, because a link cannot be created where something already
    // stands. For resource/image that means resource alone.
    QVERIFY(QDir().mkpath(QFileInfo(project.path(parts.at(0))).absolutePath()));
    QVERIFY(QFile::link(project.root.filePath(parts.at(1)), project.path(parts.at(0))));

    ThumbnailItem strip;
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&project.document);

    QCOMPARE(result.failed, written ? QStringList() : QStringList{"hall"});
    QCOMPARE(TestSupport::entriesBelow(outside), QStringList{"notes.txt"});
    QCOMPARE(TestSupport::readAll(outside + QStringLiteral("/notes.txt")), QByteArray("the author's notes"));
    const QString thumbnail = project.path(QStringLiteral("resource/image/Thumbnail_hall.png"));
    // For the first row both halves matter: the link must be gone and a readable picture must
    // stand in its place. In the second row the thumbnail's path leads to no file, so the image is
    // null.
    QCOMPARE(!QFileInfo(thumbnail).isSymLink() && !QImage(thumbnail).isNull(), written);
    // The cell shows its picture on the stage either way.
    QVERIFY(!strip.thumbnails.value(0).isNull());
}

// The callback answers false at 33, which comes after the first of three panoramas. p0 has been
// written by then and stays; p1 is not written and the closing 100 is not sent.
void TestThumbnailStrip::cancelStopsButKeepsFiles()
{
    Project project;
    for (int i = 0; i < 3; ++i)
        project.addPano(QStringLiteral("p%1").arg(i), QStringLiteral("pano/p%1.png").arg(i));
    ThumbnailItem strip;
    QList<int> seen;
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&project.document, [&seen](int percent) {
        seen << percent;
        return percent < 33; // cancelled while the first thumbnail was made
    });
    QVERIFY(result.cancelled);
    QCOMPARE(seen, QList<int>({0, 33}));
    QVERIFY(QFileInfo::exists(project.path(QStringLiteral("resource/image/Thumbnail_p0.png"))));
    QVERIFY(!QFileInfo::exists(project.path(QStringLiteral("resource/image/Thumbnail_p1.png"))));
}

void TestThumbnailStrip::nothingWithoutPanoramasOrDocument()
{
    Project project;
    ThumbnailItem strip;
    strip.fileNames = {QStringLiteral("kept")};
    bool asked = false;
    const auto progress = [&asked](int) {
        asked = true;
        return true;
    };
    // With no panoramas, or no document at all, the run ends before it asks the callback, replaces
    // the lists or makes the resource folder, so a strip keeps the cells it had.
    QVERIFY(strip.generateThumbnails(&project.document, progress).failed.isEmpty());
    QVERIFY(strip.generateThumbnails(nullptr, progress).failed.isEmpty());
    QVERIFY(!asked);
    QCOMPARE(strip.fileNames, QStringList{QStringLiteral("kept")});
    QVERIFY(!QFileInfo::exists(project.path(QStringLiteral("resource"))));

    // A document without a file has no folder to write into: the cells are
    // made, nothing is written anywhere, and every panorama is named.
    LxDocument unsaved{QString()};
    auto *pano = new LxPanoInfo;
    pano->name = QStringLiteral("hall");
    pano->path = project.path(QStringLiteral("pano/hall.png"));
    TestSupport::writePicture(pano->path, QSize(16, 8), Qt::red);
    unsaved.panoModel.appendPano(pano);
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&unsaved);
    QCOMPARE(result.failed, QStringList{QStringLiteral("hall")});
    QCOMPARE(strip.thumbnails.size(), 1);
    // The names are relative, so without a project folder they could end up below the working
    // directory; this shows that they do not.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath(QStringLiteral("resource/image/Thumbnail_hall.png"))));
}

void TestThumbnailStrip::decodesLargeJpegAtReducedSize()
{
    // A panorama larger than the default decoding limit still becomes a
    // thumbnail: it is decoded at reduced size.
    Project project;
    const int limit = QImageReader::allocationLimit();
    // The limit counts megabytes. 1024 * 512 pixels at 4 bytes are 2 MB, over the limit of 1, so
    // decoding the picture at full size would be refused.
    QImageReader::setAllocationLimit(1);
    project.addPano(QStringLiteral("wide"), QStringLiteral("pano/wide.jpg"), Qt::blue, QSize(1024, 512));
    ThumbnailItem strip;
    const ThumbnailItem::GenerateResult result = strip.generateThumbnails(&project.document);
    // The limit holds for the whole process. It is put back before the checks, since a failed
    // QVERIFY leaves the function at once and later tests would run with the limit of 1.
    QImageReader::setAllocationLimit(limit);
    QVERIFY(result.failed.isEmpty());
    QCOMPARE(strip.thumbnails.first().size(), QSize(80, 40));
}

void TestThumbnailStrip::loadFindsFilesInTheProjectFolderOnly()
{
    Project project;
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/Thumbnail_a.png")), QSize(80, 40), Qt::red);
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/Thumbnail_b.png")), QSize(80, 40), Qt::green);
    // A picture beside the project folder, which no stored name may reach.
    const QString outside = project.root.filePath(QStringLiteral("x.png"));
    TestSupport::writePicture(outside, QSize(8, 8), Qt::blue);

    ThumbnailItem strip;
    // Of the seven names two can load: the first, and the third, whose backslashes count as folder
    // separators. gone.png does not exist. The next three lead to x.png beside the project:
    // directly, by going down one folder and up two, and by an absolute path. The last name is
    // empty.
    strip.fileNames = {QStringLiteral("resource/image/Thumbnail_a.png"), QStringLiteral("resource/image/gone.png"),
                       QStringLiteral("resource\\image\\Thumbnail_b.png"), QStringLiteral("../x.png"),
                       QStringLiteral("resource/../../x.png"), outside, QString()};
    strip.sceneNames = QStringList(strip.fileNames.size(), QStringLiteral("s"));
    strip.loadThumbnails(&project.document);

    // A name that loads nothing keeps its place with a null pixmap; dropping it would shift the
    // later pictures to the wrong names.
    QCOMPARE(strip.thumbnails.size(), strip.fileNames.size());
    QList<bool> loaded;
    for (const QPixmap &pixmap : std::as_const(strip.thumbnails))
        loaded << !pixmap.isNull();
    QCOMPARE(loaded, QList<bool>({true, false, true, false, false, false, false}));
    QCOMPARE(strip.thumbnails.at(2).toImage().pixelColor(1, 1), QColor(Qt::green));

    // Without a document nothing is found, and the places stay.
    strip.loadThumbnails(nullptr);
    QCOMPARE(strip.thumbnails.size(), strip.fileNames.size());
    QVERIFY(strip.thumbnails.first().isNull());
}

void TestThumbnailStrip::publishedPictures()
{
    QTemporaryDir folder;
    ThumbnailItem strip;
    strip.cellWidth = 100;
    strip.cellHeight = 30;
    QVERIFY(!strip.saveSceneNameImage(folder.path()));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("tbSceneName.png"))));
    strip.fileNames = {"resource/image/Thumbnail_a.png", "resource/image/Thumbnail_b.png",
                       "resource/image/Thumbnail_c.png"};
    QVERIFY(strip.saveSceneNameImage(folder.path()));
    const QImage names(folder.filePath(QStringLiteral("tbSceneName.png")));
    // One picture holds all three names: as wide as a cell, 100, and 3 * 17 = 51 high, which is 17
    // rows for a name.
    QCOMPARE(names.size(), QSize(100, 51));
    QVERIFY(names.hasAlphaChannel());

    // A vertical strip; its name may not lead out of the folder.
    strip.style = 1;
    strip.name = QStringLiteral("../x");
    QVERIFY(strip.saveScrollButtonImages(folder.path()));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // A strip writes four files, two for each direction, and ../x turns into __x so that they stay
    // in the folder. tbSceneName.png is left from the call before.
    QCOMPARE(files, QStringList({"__x_normal_scroll1.png", "__x_normal_scroll2.png", "__x_scroll1.png",
                                 "__x_scroll2.png", "tbSceneName.png"}));
    const QImage up(folder.filePath(QStringLiteral("__x_scroll1.png")));
    const QImage down(folder.filePath(QStringLiteral("__x_scroll2.png")));
    // An arrow measures 10 along the strip and 30 across it. The normal picture is also 10 along,
    // but as wide as a cell across, here 100. For a row, width and height change places.
    QCOMPARE(up.size(), QSize(30, 10));
    // Up: the tip at the top middle, the base along the bottom; down the other way.
    QCOMPARE(up.pixelColor(15, 8), strip.slideColor);
    // Beside the tip the corners lie outside the triangle and stay transparent. The points for
    // down mirror those for up in a height of 10: row 8 becomes 9 - 8 = 1, and row 1 becomes 8.
    QCOMPARE(up.pixelColor(2, 1).alpha(), 0);
    QCOMPARE(down.pixelColor(15, 1), strip.slideColor);
    QCOMPARE(down.pixelColor(2, 8).alpha(), 0);
    const QImage blank(folder.filePath(QStringLiteral("__x_normal_scroll1.png")));
    QCOMPARE(blank.size(), QSize(100, 10));
    QCOMPARE(blank.pixelColor(50, 5).alpha(), 0);

    strip.style = 0;
    strip.name = QStringLiteral("Thumbnail3");
    QVERIFY(strip.saveScrollButtonImages(folder.path()));
    QCOMPARE(QImage(folder.filePath(QStringLiteral("Thumbnail3_scroll2.png"))).size(), QSize(10, 30));
    QCOMPARE(QImage(folder.filePath(QStringLiteral("Thumbnail3_normal_scroll2.png"))).size(), QSize(10, 30));
}

// Every strip of the project, on the skin, in a pop-up window and deleted
// ones an undo may bring back, keeps one cell per panorama of the list as the
// list changes: removed panoramas lose their cell, the cells follow a new
// order and a new name. A cell of no panorama of the list stays, last.
void TestThumbnailStrip::cellsFollowThePanoramaList()
{
    StageFixture stage;
    LxDocument *document = stage.document;
    const QStringList names{"Hall", "Garden", "Tower"};
    for (const QString &name : names) {
        LxPanoInfo *pano = stage.addPano(name);
        // No picture has to exist here, but the file name matters: hall.jpg belongs to the cell
        // Thumbnail_hall.jpg, which is how that cell is still found once its panorama has another
        // name.
        pano->path = QStringLiteral("/panoramas/") + name.toLower() + QStringLiteral(".jpg");
    }
    const QHash<QString, QColor> colours{{"Hall", Qt::red}, {"Garden", Qt::green}, {"Tower", Qt::blue},
                                         {"Old", Qt::yellow}};
    const auto makeStrip = [&]() {
        auto *strip = new ThumbnailItem;
        // The third cell was made under another name of the file: it is
        // found by its scene name.
        strip->fileNames = QStringList{"resource/image/Thumbnail_hall.jpg", "resource\\image\\Thumbnail_garden.jpg",
                                       "resource/image/Thumbnail_tower_1.jpg", "resource/image/Thumbnail_old.jpg"};
        strip->sceneNames = QStringList{"Hall", "Garden", "Tower", "Old"};
        for (const QString &name : std::as_const(strip->sceneNames))
            strip->thumbnails.append(solid(colours.value(name)));
        return strip;
    };
    ThumbnailItem *skinStrip = makeStrip();
    document->stageItems.append(skinStrip);
    stage.scene->addItem(skinStrip);
    auto *window = new PopWindow;
    ThumbnailItem *windowStrip = makeStrip();
    window->items.append(windowStrip);
    document->popWndModel.addPopWindow(window);
    // Deleted, an undo may bring it back.
    ThumbnailItem *deletedStrip = makeStrip();
    document->keepRemovedItem(deletedStrip);

    const auto cells = [](const ThumbnailItem *strip) {
        // Turns a strip into one line, such as Hall:#ff0000 for a cell and the number of files at
        // the end, so that names, pictures and order are compared at once.
        QStringList shown;
        for (int i = 0; i < strip->sceneNames.size(); ++i) {
            shown << strip->sceneNames.at(i) + QLatin1Char(':') + strip->thumbnails.at(i).toImage().pixelColor(0, 0).name();
        }
        return shown.join(QLatin1Char(' ')) + QStringLiteral(" / %1 files").arg(strip->fileNames.size());
    };
    // Scene names and pictures are passed separately, because after a rename a cell has a new name
    // with its old picture.
    const auto expected = [&colours](const QStringList &sceneNames, const QStringList &pictures) {
        QStringList shown;
        for (int i = 0; i < sceneNames.size(); ++i)
            shown << sceneNames.at(i) + QLatin1Char(':') + colours.value(pictures.at(i)).name();
        return shown.join(QLatin1Char(' ')) + QStringLiteral(" / %1 files").arg(sceneNames.size());
    };

    // Hall moves from place 0 to 1, which gives Garden, Hall, Tower. Old belongs to no panorama
    // and stays behind them.
    document->panoModel.moveDown(0);
    for (const ThumbnailItem *strip : {skinStrip, windowStrip, deletedStrip})
        QCOMPARE(cells(strip), expected({"Garden", "Hall", "Tower", "Old"}, {"Garden", "Hall", "Tower", "Old"}));

    // Writing the field tells the model nothing, so the test sends dataChanged itself and the
    // strips follow that. The cell at 1 keeps the red picture of Hall under its new name.
    document->panoModel.panoAt(1)->name = QStringLiteral("Lobby");
    emit document->panoModel.dataChanged(document->panoModel.index(1, 0), document->panoModel.index(1, 0));
    for (const ThumbnailItem *strip : {skinStrip, windowStrip, deletedStrip})
        QCOMPARE(cells(strip), expected({"Garden", "Lobby", "Tower", "Old"}, {"Garden", "Hall", "Tower", "Old"}));

    // Row 1 is Lobby; without it Garden and Tower remain, and moving row 1 up puts Tower first.
    // Old has no row in the list, so the removal does not touch its cell.
    document->panoModel.removePanos({document->panoModel.index(1, 0)});
    document->panoModel.moveUp(1);
    for (const ThumbnailItem *strip : {skinStrip, windowStrip, deletedStrip}) {
        QCOMPARE(cells(strip), expected({"Tower", "Garden", "Old"}, {"Tower", "Garden", "Old"}));
        // The file name travels with its cell in the stored spelling, backslashes included.
        QCOMPARE(strip->fileNames.at(1), QStringLiteral("resource\\image\\Thumbnail_garden.jpg"));
    }
}

QTEST_MAIN(TestThumbnailStrip)
#include "tst_thumbnailstrip.moc"
