/*
 * Checks BlockImage from outside: the files it cuts a picture into, their sizes, colours and
 * bytes, the errors when writing fails, and its static functions for blurring, greying and reading
 * pictures. The cutting tests hand it a picture, set tile size, mode and effect, call process() in
 * a temporary folder of their own and look at what is on disk. With deferred writes process()
 * leaves the disk alone, and writeDeferredFiles() makes the files afterwards. Expected values are
 * worked out in the data rows or come from Qt doing the same job plainly.
 */
#include "publish/blockimage.h"
#include "picturesbyformat.h"
#include "testsupport.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// Soft waves, so that the encoder has detail to keep.
QImage detailedImage(const QSize &size)
{
    // RGB32 holds one QRgb a pixel, which the cast of the scan line below relies on; a format with
    // another pixel size would be written wrongly.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb((x * 7 + y) % 256, (x * y / 3) % 256, (y * 5 + x / 2) % 256);
    }
    return image;
}

// Builds the text that TestSupport::filesWithSizes() is compared with, such as "1/n_0.jpg 100x50",
// so that one list comparison checks names and sizes together.
QString sized(const QString &path, const QSize &size)
{
    return QStringLiteral("%1 %2x%3").arg(path).arg(size.width()).arg(size.height());
}

// Tiles "folder/n_k.jpg" of the given sizes, numbered from 0.
QStringList tiles(const QString &folder, const QList<QSize> &sizes)
{
    QStringList result;
    for (int k = 0; k < sizes.size(); ++k)
        result << sized(QStringLiteral("%1/n_%2.jpg").arg(folder).arg(k), sizes.at(k));
    return result;
}

// Repeats the list as a whole, not entry by entry: {a, b} twice gives a, b, a, b. For a strip this
// lists all tiles of one face before those of the next.
QList<QSize> repeated(const QList<QSize> &sizes, int times)
{
    QList<QSize> result;
    for (int i = 0; i < times; ++i)
        result += sizes;
    return result;
}

QStringList sortedList(QStringList list)
{
    list.sort();
    return list;
}

// Saves with Qt's default quality. A test that compares these bytes with a tile file therefore
// also checks the quality and the metadata the file was written with, not just its pixels.
QByteArray jpegBytes(const QImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}

// A picture that carries what an encoder writes beside the pixels.
QImage withMetadata(QImage image)
{
    // The image came by value, so the caller's own stays without these. The two resolutions differ
    // so that swapping them would show.
    image.setDotsPerMeterX(5000);
    image.setDotsPerMeterY(4000);
    image.setText(QStringLiteral("Description"), QStringLiteral("lobby"));
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

using TestSupport::readAll;

// Six faces of the given colours, side by side or one under the other.
QImage stripImage(const QList<QColor> &faces, int side, bool row)
{
    // The number of faces comes from the list: tests also pass four or one, to get pictures that
    // are no strips.
    QImage image(row ? QSize(side * int(faces.size()), side) : QSize(side, side * int(faces.size())),
                 QImage::Format_RGB32);
    for (int i = 0; i < faces.size(); ++i) {
        const QRect face = row ? QRect(i * side, 0, side, side) : QRect(0, i * side, side, side);
        // QRect's bottom() and right() are the last row and column inside it, hence the <=. In a
        // row with side 100, face 1 covers columns 100 to 199.
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                image.setPixel(x, y, faces.at(i).rgb());
        }
    return image;
}

// JPEG shifts colours a little, so each channel may be off by 12. The face colours and black
// differ by 255 in at least one channel, so none passes for another.
bool closeTo(QRgb actual, QRgb expected)
{
    return qAbs(qRed(actual) - qRed(expected)) <= 12 && qAbs(qGreen(actual) - qGreen(expected)) <= 12
           && qAbs(qBlue(actual) - qBlue(expected)) <= 12;
}

} // namespace

// Qt Test runs each test slot once for every row its _data slot adds, or once if it has none. The
// class has no fields, so the tests pass nothing to one another and can be run singly.
class TestBlockImage : public QObject
{
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void stripFacesStayApart_data();
    void stripFacesStayApart();
    void previewEffects_data();
    void previewEffects();
    void refusedImageWritesNothing_data();
    void refusedImageWritesNothing();
    void unreadableImageGivesZeros();
    void failedWriteFailsTheCut_data();
    void failedWriteFailsTheCut();
    void tileFilesHoldTheirRectangle();
    void severalThreadsWriteTheSameFiles_data();
    void severalThreadsWriteTheSameFiles();

    void blurLine_data();
    void blurLine();
    void blurKeepsOneColour();
    void blurIsTheSameSharedOrNot();
    void greyTakesGreen_data();
    void greyTakesGreen();
    void blurThenGreyReadsPremultipliedGreen();
    void readImageGivesThePicture_data();
    void readImageGivesThePicture();
    void readImageGivesEveryFormatAsItsFileHoldsIt_data();
    void readImageGivesEveryFormatAsItsFileHoldsIt();
};

void TestBlockImage::cut_data()
{
    QTest::addColumn<QSize>("imageSize");
    // In the rows below 1 stands for a picture twice as wide as high, 2 for a strip of six square
    // faces in a row or a column, and 0 for anything else.
    QTest::addColumn<int>("detectedShape");
    QTest::addColumn<int>("forcedShape"); // -1 keeps the detected one
    // As the rows expect: 0 writes the whole picture only, 1 two whole levels, 16 one tiled level
    // and 17 two tiled levels.
    QTest::addColumn<int>("mode");
    // The preview's size in percent of the picture: 50 turns 2100 by 1050 into 1050 by 525. Where
    // a shape is forced on a picture that does not have it, the rows expect a fixed size instead.
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QStringList>("files");
    // One entry a level, the smaller level first: width, height and tile size. The whole image
    // mode expects no entry.
    QTest::addColumn<QStringList>("detail");

    const QSize t(100, 100);
    QTest::newRow("1000-pixel tiles, last column and row cut short")
        << QSize(2100, 1050) << 1 << 1 << 16 << 50 << 1000
        << tiles("1", {{1000, 1000}, {1000, 1000}, {100, 1000}, {1000, 50}, {1000, 50}, {100, 50}})
               + QStringList{sized("pre_n.jpg", {1050, 525})}
        << QStringList{"2100,1050,1000"};
    QTest::newRow("one tile of 1000 x 500") << QSize(1000, 500) << 1 << -1 << 16 << 50 << 1000
                                            << QStringList{sized("1/n_0.jpg", {1000, 500}), sized("pre_n.jpg", {500, 250})}
                                            << QStringList{"1000,500,1000"};
    QTest::newRow("two-to-one, one tiled level, numbered row by row")
        << QSize(400, 200) << 1 << 1 << 16 << 50 << 100
        << tiles("1", repeated({t}, 8)) + QStringList{sized("pre_n.jpg", {200, 100})}
        << QStringList{"400,200,100"};
    // Half of 125 is 62 with the fraction dropped, so the lower level is 125 by 62: one row of two
    // tiles, 100 and 25 wide. The upper level needs three columns and two rows.
    QTest::newRow("two tiled levels, each numbered from 0")
        << QSize(250, 125) << 1 << -1 << 17 << 50 << 100
        << tiles("1", {{100, 62}, {25, 62}})
               + tiles("2", {{100, 100}, {100, 100}, {50, 100}, {100, 25}, {100, 25}, {50, 25}})
               + QStringList{sized("pre_n.jpg", {125, 62})}
        << QStringList{"125,62,100", "250,125,100"};
    QTest::newRow("two whole levels")
        << QSize(400, 200) << 1 << 1 << 1 << 50 << 100
        << QStringList{sized("1/n_0.jpg", {200, 100}), sized("2/n_0.jpg", {400, 200}), sized("pre_n.jpg", {200, 100})}
        << QStringList{"200,100,100", "400,200,100"};
    QTest::newRow("whole image") << QSize(400, 200) << 1 << -1 << 0 << 50 << 100
                                 << QStringList{sized("pano.jpg", {400, 200})} << QStringList();
    // One pixel more each way makes 401 by 201 miss two-to-one, so 0 is detected and 1 forced. The
    // preview is then 1000 by 500, not half the picture.
    QTest::newRow("forced two-to-one takes the fixed preview")
        << QSize(401, 201) << 0 << 1 << 1 << 50 << 100
        << QStringList{sized("1/n_0.jpg", {200, 100}), sized("2/n_0.jpg", {401, 201}), sized("pre_n.jpg", {1000, 500})}
        << QStringList{"200,100,100", "401,201,100"};
    QTest::newRow("cylinder keeps its own shape") << QSize(500, 100) << 0 << -1 << 1 << 50 << 100
        << QStringList{sized("1/n_0.jpg", {250, 50}), sized("2/n_0.jpg", {500, 100}), sized("pre_n.jpg", {250, 50})}
        << QStringList{"250,50,100", "500,100,100"};
    QTest::newRow("strip, one tile a face") << QSize(600, 100) << 2 << -1 << 16 << 50 << 100
        << tiles("1", repeated({t}, 6)) + QStringList{sized("pre_n.jpg", {300, 50})}
        << QStringList{"600,100,100"};
    // A face of 150 does not fit a tile of 100, so each is cut by itself into 100 and 50 both
    // ways: four tiles a face, 24 in all, numbered face after face.
    QTest::newRow("strip, four tiles a face") << QSize(900, 150) << 2 << -1 << 16 << 50 << 100
        << tiles("1", repeated({{100, 100}, {50, 100}, {100, 50}, {50, 50}}, 6))
               + QStringList{sized("pre_n.jpg", {450, 75})}
        << QStringList{"900,150,100"};
    QTest::newRow("strip, two tiled levels") << QSize(600, 100) << 2 << 2 << 17 << 50 << 100
        << tiles("1", repeated({{50, 50}}, 6)) + tiles("2", repeated({t}, 6))
               + QStringList{sized("pre_n.jpg", {300, 50})}
        << QStringList{"300,50,100", "600,100,100"};
    QTest::newRow("column strip") << QSize(100, 600) << 2 << -1 << 17 << 50 << 100
        << tiles("1", repeated({{50, 50}}, 6)) + tiles("2", repeated({t}, 6))
               + QStringList{sized("pre_n.jpg", {50, 300})}
        << QStringList{"50,300,100", "100,600,100"};
    // The height of 100 is taken as the side of a face. The lower level is six faces of 50, 300 by
    // 50, and the upper one still gives six tiles although the picture has room for four faces
    // only.
    QTest::newRow("forced strip that is none takes the fixed preview")
        << QSize(400, 100) << 0 << 2 << 17 << 50 << 100
        << tiles("1", repeated({{50, 50}}, 6)) + tiles("2", repeated({t}, 6))
               + QStringList{sized("pre_n.jpg", {1200, 200})}
        << QStringList{"300,50,100", "400,100,100"};
    // The detection allows no tolerance: as an ordinary picture, 601 columns give six tiles of 100
    // and a seventh one pixel wide.
    QTest::newRow("one pixel off is no strip") << QSize(601, 100) << 0 << -1 << 16 << 50 << 100
        << tiles("1", repeated({t}, 6) + QList<QSize>{{1, 100}}) + QStringList{sized("pre_n.jpg", {300, 50})}
        << QStringList{"601,100,100"};
    // The lower level is 600 by 100, six faces of 100 with one tile each. The upper level takes
    // faces of 200, the picture's width, so that six faces of four tiles make 24.
    QTest::newRow("square forced to a strip: a row when halved, a column when tiled")
        << QSize(200, 200) << 0 << 2 << 17 << 50 << 100
        << tiles("1", repeated({t}, 6)) + tiles("2", repeated({t}, 24))
               + QStringList{sized("pre_n.jpg", {1200, 200})}
        << QStringList{"600,100,100", "200,200,100"};
    // The preview may be larger than the picture: 150 percent of 200 by 100 is 300 by 150. The
    // tiles keep the picture's own size.
    QTest::newRow("ratio above 100") << QSize(200, 100) << 1 << -1 << 16 << 150 << 100
        << tiles("1", repeated({t}, 2)) + QStringList{sized("pre_n.jpg", {300, 150})}
        << QStringList{"200,100,100"};
}

void TestBlockImage::cut()
{
    QFETCH(QSize, imageSize);
    QFETCH(int, detectedShape);
    QFETCH(int, forcedShape);
    QFETCH(int, mode);
    QFETCH(int, ratio);
    QFETCH(int, tile);
    QFETCH(QStringList, files);
    QFETCH(QStringList, detail);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("scene"));
    QImage image = detailedImage(imageSize);
    BlockImage tiler(folder, &image, ratio);
    // The constructor has detected the shape already, so it is compared before a forced one
    // replaces it.
    QCOMPARE(tiler.shape, detectedShape);
    if (forcedShape >= 0)
        tiler.shape = forcedShape;
    tiler.name = QStringLiteral("n");
    tiler.tileWidth = tile;
    tiler.tileHeight = tile;
    tiler.setMode(mode);
    tiler.setEffect(BlockImage::Blur);

    QVERIFY2(tiler.process(), qPrintable(tiler.errorString()));
    // The rows list files in tile order, but the comparison is on sorted text, in which n_10 comes
    // before n_2. The size beside each name still ties it to the right tile.
    QCOMPARE(TestSupport::filesWithSizes(folder), sortedList(files));
    QCOMPARE(tiler.detailInfo, detail);
}

void TestBlockImage::stripFacesStayApart_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QList<QColor>>("halfLevelTiles");
    QTest::addColumn<QList<QColor>>("fullLevelTiles");

    const QList<QColor> six{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    const QColor black(Qt::black);
    QTest::newRow("row") << stripImage(six, 100, true) << six << six;
    QTest::newRow("column") << stripImage(six, 100, false) << six << six;
    const QList<QColor> four = six.mid(0, 4);
    // The strip has room for six faces and the picture fills four: the last two tiles of each
    // level must come out black, not be left out or repeat a face.
    QTest::newRow("four faces forced to a strip") << stripImage(four, 100, true) << four + QList<QColor>{black, black}
                                                  << four + QList<QColor>{black, black};
    // At full size the 200 by 200 picture is the first face, cut into four tiles of 100. Tiles 0
    // to 3 are red, and the other 20 belong to faces below the picture's end.
    QList<QColor> columnOfOne(24, black);
    for (int k = 0; k < 4; ++k)
        columnOfOne[k] = Qt::red;
    QTest::newRow("square forced to a strip")
        << stripImage({Qt::red}, 200, true) << QList<QColor>{Qt::red, black, black, black, black, black} << columnOfOne;
}

void TestBlockImage::stripFacesStayApart()
{
    QFETCH(QImage, image);
    QFETCH(QList<QColor>, halfLevelTiles);
    QFETCH(QList<QColor>, fullLevelTiles);

    QTemporaryDir dir;
    BlockImage tiler(dir.path(), &image, 50);
    tiler.shape = BlockImage::CubeStrip;
    tiler.name = QStringLiteral("n");
    tiler.tileWidth = 100;
    tiler.tileHeight = 100;
    tiler.setMode(BlockImage::TwoTiledLevels);
    QVERIFY(tiler.process());

    const QList<QList<QColor>> levels{halfLevelTiles, fullLevelTiles};
    for (int level = 0; level < 2; ++level) {
        const QList<QColor> &expected = levels.at(level);
        // Counting the files first catches surplus tiles, which the loop over the expected ones
        // would never open.
        QCOMPARE(QDir(dir.filePath(QString::number(level + 1))).entryList(QDir::Files).size(), expected.size());
        for (int k = 0; k < expected.size(); ++k) {
            const QImage tile(dir.filePath(QStringLiteral("%1/n_%2.jpg").arg(level + 1).arg(k)));
            // Every corner: no tile mixes two faces.
            for (const QPoint &p : {QPoint(1, 1), QPoint(tile.width() - 2, tile.height() - 2)}) {
                // Faces meet along straight lines, so a tile holding parts of two would differ
                // between these opposite corners. The points lie one pixel inside the tile.
                QVERIFY2(closeTo(tile.pixel(p), expected.at(k).rgb()),
                         qPrintable(QStringLiteral("level %1 tile %2 at %3,%4: %5")
                                        .arg(level + 1)
                                        .arg(k)
                                        .arg(p.x())
                                        .arg(p.y())
                                        .arg(QColor(tile.pixel(p)).name())));
            }
        }
    }
}

void TestBlockImage::previewEffects_data()
{
    // The effects are bits that combine: 1 blurs, 16 greys, and 17 is both.
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("blur");

    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("blur") << 1 << false << true;
    QTest::newRow("grey") << 16 << true << false;
    QTest::newRow("blur, then grey") << 17 << true << true;
}

void TestBlockImage::previewEffects()
{
    QFETCH(int, effect);
    QFETCH(bool, grey);
    QFETCH(bool, blur);

    // Black on the left, orange on the right.
    QImage image(400, 200, QImage::Format_RGB32);
    // The colours meet at column 200, which is column 100 of the half-size preview. That is where
    // the blur is looked for below.
    image.fill(Qt::black);
    for (int y = 0; y < 200; ++y)
        for (int x = 200; x < 400; ++x)
            image.setPixel(x, y, qRgb(255, 160, 0));
    QTemporaryDir dir;
    BlockImage tiler(dir.path(), &image, 50);
    tiler.name = QStringLiteral("n");
    tiler.setMode(BlockImage::OneTiledLevel);
    tiler.setEffect(effect);
    QVERIFY(tiler.process());

    const QImage preview(dir.filePath(QStringLiteral("pre_n.jpg")));
    QCOMPARE(preview.size(), QSize(200, 100));
    QCOMPARE(preview.isGrayscale(), grey);
    // The first orange column: the blur pulls it well towards black.
    QCOMPARE(qGreen(preview.pixel(100, 50)) < 120, blur);
    // Ninety columns from the edge the blur no longer shows. Grey keeps the green value too, so
    // 160 is expected with every effect.
    QVERIFY(qAbs(qGreen(preview.pixel(190, 50)) - 160) <= 12);
    // A grey preview has the green value of 160 in red as well, so the strong red of orange is
    // expected only without that effect.
    if (!grey)
        QVERIFY(qRed(preview.pixel(190, 50)) > 240);
}

void TestBlockImage::refusedImageWritesNothing_data()
{
    QTest::addColumn<bool>("withImage");
    QTest::addColumn<int>("ratio");

    QTest::newRow("no image") << false << 50;
    QTest::newRow("ratio 0") << true << 0;
    QTest::newRow("negative ratio") << true << -5;
}

void TestBlockImage::refusedImageWritesNothing()
{
    QFETCH(bool, withImage);
    QFETCH(int, ratio);

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("scene"));
    QImage image = detailedImage({200, 100});
    BlockImage tiler(folder, withImage ? &image : nullptr, ratio);
    // The constructor can't report that it refused the picture, so the same arguments go through
    // setImage() for its result.
    QVERIFY(!tiler.setImage(withImage ? &image : nullptr, ratio));
    // With no usable picture the preview size falls back to the fixed one of the shape, the same
    // 1000 by 500 that a forced two-to-one gets.
    QCOMPARE(tiler.previewSize(BlockImage::TwoToOne), QSize(1000, 500));
    tiler.setMode(BlockImage::TwoTiledLevels);
    QVERIFY(!tiler.process());
    QVERIFY(!tiler.errorString().isEmpty());
    QVERIFY(tiler.detailInfo.isEmpty());
    QVERIFY(!QFile::exists(folder));
}

// A null QImage behind a valid pointer is not refused as a null pointer is: the cut succeeds,
// reports levels of no size and leaves no files.
void TestBlockImage::unreadableImageGivesZeros()
{
    QTemporaryDir dir;
    QImage unreadable(dir.filePath(QStringLiteral("missing.jpg")));
    BlockImage tiler(dir.filePath(QStringLiteral("scene")), &unreadable, 50);
    tiler.shape = BlockImage::TwoToOne;
    tiler.name = QStringLiteral("n");
    tiler.setMode(BlockImage::TwoTiledLevels);
    tiler.setEffect(BlockImage::Blur);

    QVERIFY(tiler.process());
    // No tile size was set here, so the 1000 is the default one.
    QCOMPARE(tiler.detailInfo, QStringList({"0,0,1000", "0,0,1000"}));
    QCOMPARE(TestSupport::filesWithSizes(dir.filePath(QStringLiteral("scene"))), QStringList());
}

void TestBlockImage::failedWriteFailsTheCut_data()
{
    QTest::addColumn<QString>("blocked"); // made a folder, or a file for "scene"
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("named"); // what the error names

    QTest::newRow("scene folder") << "scene" << 1 << 50 << "scene";
    QTest::newRow("level folder") << "scene/2" << 1 << 50 << "scene/2";
    // The 400 by 200 picture gives tiles 0 to 7 in the upper level, so n_3 fails in the midst of
    // the work of three threads.
    QTest::newRow("tile") << "scene/2/n_3.jpg" << 3 << 50 << "scene/2/n_3.jpg";
    QTest::newRow("preview") << "scene/pre_n.jpg" << 1 << 50 << "scene/pre_n.jpg";
    // Nothing is blocked on disk here. At this percentage the preview would be 8,000,000,000
    // pixels wide, more than an int holds, and the error must still name its file.
    QTest::newRow("preview too large to make") << "" << 3 << 2000000000 << "scene/pre_n.jpg";
}

void TestBlockImage::failedWriteFailsTheCut()
{
    QFETCH(QString, blocked);
    QFETCH(int, threads);
    QFETCH(int, ratio);
    QFETCH(QString, named);

    // Written at once, and cut first and written later: the same failure.
    QStringList errors;
    for (const bool deferred : {false, true}) {
        QTemporaryDir dir;
        const QString blockedPath = dir.filePath(blocked);
        if (blocked.endsWith(QLatin1String(".jpg"))) {
            // This also makes the folders above it, so that nothing but the one file fails.
            QVERIFY(QDir().mkpath(blockedPath)); // a folder where the file goes
        } else if (!blocked.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(blockedPath).path()));
            QFile file(blockedPath); // a file where the folder goes
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Taken after the obstacle is in place, so that the deferred cut can be shown to add
        // nothing to it.
        const QStringList before = TestSupport::entriesBelow(dir.path());

        QImage image = detailedImage({400, 200});
        BlockImage tiler(dir.filePath(QStringLiteral("scene")), &image, ratio);
        tiler.name = QStringLiteral("n");
        tiler.tileWidth = 100;
        tiler.tileHeight = 100;
        tiler.setThreadCount(threads);
        tiler.setMode(BlockImage::TwoTiledLevels);
        tiler.setDeferredWrites(deferred);
        if (deferred) {
            // The cut itself succeeds even for the preview that is too large to make; the failure
            // comes out only when the files are written.
            QVERIFY(tiler.process());
            QCOMPARE(TestSupport::entriesBelow(dir.path()), before);
            QVERIFY(!tiler.writeDeferredFiles());
        } else {
            QVERIFY(!tiler.process());
        }
        QVERIFY2(tiler.errorString().contains(QDir::toNativeSeparators(dir.filePath(named))),
                 qPrintable(tiler.errorString()));
        // Each round has a temporary folder of its own, so its path is replaced before the two
        // messages are compared.
        errors << tiler.errorString().replace(dir.path(), QStringLiteral("<dir>"));
    }
    QCOMPARE(errors.at(1), errors.at(0));
}

void TestBlockImage::tileFilesHoldTheirRectangle()
{
    QImage image = withMetadata(detailedImage({250, 125}));
    QTemporaryDir dir;
    BlockImage tiler(dir.path(), &image, 50);
    tiler.name = QStringLiteral("n");
    tiler.tileWidth = 100;
    tiler.tileHeight = 100;
    tiler.setMode(BlockImage::OneTiledLevel);
    QVERIFY(tiler.process());

    // The fixture's metadata shows in the files.
    QVERIFY(jpegBytes(image) != jpegBytes(detailedImage({250, 125})));
    const QList<QRect> tiles{{0, 0, 100, 100}, {100, 0, 100, 100}, {200, 0, 50, 100},
                             {0, 100, 100, 25}, {100, 100, 100, 25}, {200, 100, 50, 25}};
    for (int k = 0; k < tiles.size(); ++k) {
        // The bytes must equal those of a plain copy of the rectangle saved by Qt. This catches a
        // shifted tile as well as lost resolution, text or colour space, since copy() keeps those.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("1/n_%1.jpg").arg(k))), jpegBytes(image.copy(tiles.at(k))));
    }
}

void TestBlockImage::severalThreadsWriteTheSameFiles_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("effect");

    QTest::newRow("two-to-one, blur") << QSize(700, 350) << 1;
    QTest::newRow("strip, blur and grey") << QSize(1200, 200) << 17;
}

void TestBlockImage::severalThreadsWriteTheSameFiles()
{
    QFETCH(QSize, size);
    QFETCH(int, effect);

    QTemporaryDir dir;
    QStringList folders;
    // One thread, four, and four cutting first with the files written
    // later, after the image has gone.
    for (const auto &[threads, deferred] : {std::pair{1, false}, std::pair{4, false}, std::pair{4, true}}) {
        const QString folder = dir.filePath(QStringLiteral("%1%2").arg(threads).arg(deferred ? "d" : ""));
        // Held by pointer so that the deferred round can free it before the files are written.
        auto image = std::make_unique<QImage>(detailedImage(size));
        BlockImage tiler(folder, image.get(), 50);
        tiler.name = QStringLiteral("n");
        tiler.tileWidth = 100;
        tiler.tileHeight = 100;
        tiler.setThreadCount(threads);
        tiler.setMode(BlockImage::TwoTiledLevels);
        tiler.setEffect(effect);
        tiler.setDeferredWrites(deferred);
        QVERIFY(tiler.process());
        if (deferred) {
            QVERIFY(!QFileInfo::exists(folder));
            // From here on the tiler must not touch the image: all that writeDeferredFiles() needs
            // has to be its own by now.
            image.reset();
            QVERIFY(tiler.writeDeferredFiles());
        }
        folders << folder;
    }

    const QStringList files = TestSupport::filesWithSizes(folders.at(0));
    // Keeps the comparison from passing on a few files or none. At 700 by 350 there are 28 and 8
    // tiles and a preview, 37 files; the strip gives 24, 6 and 1, so 31.
    QVERIFY(files.size() > 20);
    for (const QString &other : folders.mid(1)) {
        QCOMPARE(TestSupport::filesWithSizes(other), files);
        for (const QString &entry : files) {
            // Cuts the size off the entry: "1/n_0.jpg 100x100" becomes "1/n_0.jpg". This works as
            // long as the file names hold no space.
            const QString file = entry.section(QLatin1Char(' '), 0, 0);
            QVERIFY2(readAll(folders.at(0) + QLatin1Char('/') + file) == readAll(other + QLatin1Char('/') + file),
                     qPrintable(other + QLatin1Char('/') + file));
        }
    }
}

void TestBlockImage::blurLine_data()
{
    QTest::addColumn<bool>("row");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QList<int>>("expected");

    // Radius 10 moves the state 3/16 of the way each step: the first pass
    // gives 0, 47, 86, and the pass back from 86 gives 63, 78, 86. A line one
    // pixel across is blurred by the passes along it only.
    QTest::newRow("row, radius 10") << true << 10 << QList<int>{63, 78, 86};
    QTest::newRow("column, radius 10") << false << 10 << QList<int>{63, 78, 86};
    // The first pass gives 0, 223, 251. Going back from 251, 14/16 of the way to 223 is 226, and
    // 14/16 of the way from there to 0 leaves 28.
    QTest::newRow("radius 1 takes 14/16") << true << 1 << QList<int>{28, 226, 251};
    // The first pass gives 0, 15, 30, and the pass back from 30 gives 29 and then 27. Radius 18 is
    // the first to take this smallest step.
    QTest::newRow("radius above 17 takes 1/16") << false << 18 << QList<int>{27, 29, 30};
    QTest::newRow("radius below 1 changes nothing") << true << 0 << QList<int>{0, 255, 255};
}

void TestBlockImage::blurLine()
{
    QFETCH(bool, row);
    QFETCH(int, radius);
    QFETCH(QList<int>, expected);

    // One pixel across, so each value comes from the two passes along the line alone and can be
    // worked out by hand.
    QImage line(row ? QSize(3, 1) : QSize(1, 3), QImage::Format_RGB32);
    const int values[] = {0, 255, 255};
    for (int i = 0; i < 3; ++i)
        line.setPixel(row ? i : 0, row ? 0 : i, qRgb(values[i], values[i], values[i]));

    const QImage result = BlockImage::blurred(line, radius);
    QCOMPARE(result.format(), QImage::Format_ARGB32_Premultiplied);
    QList<int> actual;
    for (int i = 0; i < 3; ++i) {
        const QRgb pixel = result.pixel(row ? i : 0, row ? 0 : i);
        // An opaque input must stay opaque. At alpha 255 the premultiplied values are the plain
        // ones, so the channels can be read directly.
        QCOMPARE(qAlpha(pixel), 255);
        QCOMPARE(qRed(pixel), qGreen(pixel));
        QCOMPARE(qBlue(pixel), qGreen(pixel));
        actual << qGreen(pixel);
    }
    QCOMPARE(actual, expected);
}

// Where each pixel equals the state, a step has nothing to add. Rounding must not make the colour
// drift, nor may the borders darken, even for half-transparent pixels.
void TestBlockImage::blurKeepsOneColour()
{
    QImage image(9, 7, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 77, 128));
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(BlockImage::blurred(image, 10), premultiplied);
}

void TestBlockImage::blurIsTheSameSharedOrNot()
{
    const QImage image = withMetadata(detailedImage({300, 200}));
    // The named image still shares its pixels, so the blur must not write into them; the copy on
    // the next line belongs to nobody else. The last argument differs as well and must not show in
    // the result.
    const QImage fromShared = BlockImage::blurred(image, 10, 4);
    const QImage fromOwn = BlockImage::blurred(image.copy(), 10, 1);
    QCOMPARE(fromShared, fromOwn);
    // Comparing two QImages leaves out resolution and text, while the JPEG bytes carry them, so
    // this shows that the blur keeps the metadata.
    QCOMPARE(jpegBytes(fromShared), jpegBytes(fromOwn));
}

void TestBlockImage::greyTakesGreen_data()
{
    QTest::addColumn<int>("format");

    QTest::newRow("32-bit") << int(QImage::Format_RGB32);
    QTest::newRow("24-bit, converted first") << int(QImage::Format_RGB888);
}

void TestBlockImage::greyTakesGreen()
{
    QFETCH(int, format);

    // 1001 pixels wide: rows of the grey image are padded to 1004 bytes.
    QImage image(1001, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 1001; ++x)
            image.setPixel(x, y, qRgb(255 - x % 256, (x + 7 * y) % 256, 9));
    // Red and blue differ from green nearly everywhere, so a grey weighted from all three channels
    // would fail. The shift of 7 a row shows a wrong step from one row to the next.
    const QImage grey = BlockImage::greyImage(image.convertToFormat(QImage::Format(format)));

    QCOMPARE(grey.format(), QImage::Format_Indexed8);
    QCOMPARE(grey.size(), image.size());
    QCOMPARE(grey.colorCount(), 256);
    QCOMPARE(grey.color(0), 0u);
    // 65793 is 0x010101, so entry g of the colour table has g in red, green and blue, and its
    // alpha byte is 0.
    QCOMPARE(grey.color(255), 255u * 65793u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 1001; ++x)
            QCOMPARE(grey.pixelIndex(x, y), (x + 7 * y) % 256);
}

void TestBlockImage::blurThenGreyReadsPremultipliedGreen()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(0, 200, 0, 128));
    const QImage grey = BlockImage::greyImage(BlockImage::blurred(image, 10));
    // The blur leaves a single colour as it is but hands on premultiplied pixels: 200 at alpha 128
    // is stored as about 100, and the grey image takes that stored value.
    QCOMPARE(grey.pixelIndex(2, 2), qGreen(qPremultiply(qRgba(0, 200, 0, 128))));
    QVERIFY(grey.pixelIndex(2, 2) < 110);
}

void TestBlockImage::readImageGivesThePicture_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("pixels");

    // Small pictures take the usual memory, large ones the large pages.
    QTest::newRow("small JPEG") << QStringLiteral("jpg") << QSize(64, 32) << int(QImage::Format_RGB32);
    // At four bytes a pixel this is 2,880,000 bytes, above the 2 MB from which large pages are
    // used; the small picture has 8,192. The grey one below needs more pixels, as it has one byte
    // for each.
    QTest::newRow("large JPEG") << QStringLiteral("jpg") << QSize(1200, 600) << int(QImage::Format_RGB32);
    QTest::newRow("large grey JPEG") << QStringLiteral("jpg") << QSize(2400, 1200) << int(QImage::Format_Grayscale8);
    QTest::newRow("large PNG with alpha") << QStringLiteral("png") << QSize(1201, 601) << int(QImage::Format_ARGB32);
}

void TestBlockImage::readImageGivesThePicture()
{
    QFETCH(QString, format);
    QFETCH(QSize, size);
    QFETCH(int, pixels);

    QImage picture(size, QImage::Format(pixels));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Alpha runs from 100 to 199, so no pixel of the PNG is opaque and a lost alpha
            // channel would show.
            picture.setPixel(x, y, pixels == QImage::Format_Grayscale8
                                       ? uint((x + y) % 256)
                                       : qRgba(x % 256, y % 256, (x ^ y) % 256, 100 + x % 100));
        }
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pano.") + format);
    QVERIFY(picture.save(path));

    const QImage read = BlockImage::readImage(path);
    QCOMPARE(read.size(), size);
    // Compared with Qt's own reading of the file and not with the painted picture, since JPEG does
    // not give back the exact pixels.
    QCOMPARE(read, QImage(path));

    // A file that is missing, holds no picture or ends too early gives a null image, never a
    // partly filled one.
    QVERIFY(BlockImage::readImage(folder.filePath(QStringLiteral("missing.jpg"))).isNull());
    QVERIFY(TestSupport::writeFile(folder.filePath(QStringLiteral("broken.jpg")), "not a picture"));
    QVERIFY(BlockImage::readImage(folder.filePath(QStringLiteral("broken.jpg"))).isNull());
    // A whole header whose picture data is cut short: the reader gives no
    // format a value of its kind for it.
    QVERIFY(TestSupport::writeFile(folder.filePath(QStringLiteral("cutshort.jpg")),
                                   QByteArray::fromBase64(
                                       "/9j/4AAQSkZJRgABAQEAZABkAAD/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyczYnKCCQoWFxgZ"
                                       "GiUmJygpKjQ1Njc4OTpDREVGR0hJSlNUVVZXWFlaY2RlZmdoaWpzdHV2d3h5eoOEhYaHiImKkpOU"
                                       "lZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2NHa4eLj5OXm5+jp6vHy8/T1"
                                       "9vf4+fr/2gAIAQEAAD8A4j+09K/6A3/kf/7Gv//Z")));
    QVERIFY(BlockImage::readImage(folder.filePath(QStringLiteral("cutshort.jpg"))).isNull());
}

void TestBlockImage::readImageGivesEveryFormatAsItsFileHoldsIt_data()
{
    // Rows of large pages are packed: 1001 pixels leave a few bytes at the
    // end of rows of one or three bytes a pixel.
    PicturesByFormat::addRows({4096, 1001});
}

// Pictures of 2 MB and more are decoded into large pages: whatever the
// reader of a format does with the image it is handed, the picture is the
// file's.
void TestBlockImage::readImageGivesEveryFormatAsItsFileHoldsIt()
{
    QFETCH(QString, variant);
    QFETCH(int, width);
    // Enough rows to pass 2 MB at four bytes a pixel. Width 4096 gives 129: with 128 the picture
    // would be exactly 2 MB. Width 1001 gives 524.
    const int height = (2 << 20) / (width * 4) + 1;
    QTemporaryDir folder;
    const QString path = folder.filePath(PicturesByFormat::fileName(variant, width));
    QVERIFY(PicturesByFormat::write(variant, PicturesByFormat::pattern(width, height), path));
    const QImage plain(path);
    // If Qt could not read the file, both images would be null and equal; checking the size first
    // rules that out.
    QCOMPARE(plain.size(), QSize(width, height));
    QCOMPARE(BlockImage::readImage(path), plain);
}

// Runs with a QCoreApplication, so the tests need no display; QImage works without one.
QTEST_GUILESS_MAIN(TestBlockImage)
#include "tst_blockimage.moc"
