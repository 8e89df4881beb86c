/*
 * Runs Html5PanoramaExport on small painted pictures in a temporary folder and checks what it
 * leaves on disk, what it reports and how much memory it takes. The pictures are made of flat
 * colours, so the centre pixel of a written face tells which part of the source it was cut from. A
 * Fixture saves such a picture and describes it in an LxPanoInfo, an exporter turns that into
 * files below Html5/Lxscene, and the test reads those files back. Each test call builds its own
 * Fixture, so data rows share no files.
 */
#include "document/lxpanoinfo.h"
#include "publish/html5panoramaexport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/resource.h>

namespace {

// Stored as a plain int in LxPanoInfo::type, so the exporter sees only the number: renumbering
// here changes which kind of panorama a row tests.
enum Type { Spherical = 0, Cylindrical = 1, Cubic = 2, Flat = 3 };

// These colours have no alpha byte, while pixel() of an RGB32 image returns 0xFF there. Compare
// them through near(), which looks only at red, green and blue.
const QRgb BandColours[4] = {0xD02020, 0x20D020, 0x2020D0, 0xD0D020};
const QRgb Top = 0x20D0D0;
const QRgb Bottom = 0xD020D0;
const QRgb Black = 0x000000;

// Four bands round the horizon, band b centred on column b x width / 4,
// where the side face b of a converted strip looks; with poles, a cap of
// its own colour above and below.
QImage bandedSphere(int width, int height, bool poles)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding width / 8 centres a band on its column, and the modulo joins the two ends of
            // the picture. With width 200, columns 0 to 24 and 175 to 199 are band 0 and columns
            // 25 to 74 are band 1. A width below 4 would divide by zero.
            QRgb colour = BandColours[((x + width / 8) / (width / 4)) % 4];
            // A sixth of 180 degrees is 30 degrees at each pole: with height 100, rows 0 to 15 and
            // 84 to 99. The horizon keeps its band colour, which the side faces show at their
            // centres.
            if (poles && y < height / 6)
                colour = Top;
            else if (poles && y >= height - height / 6)
                colour = Bottom;
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

// Six faces, tile t filled with colour t, side by side or one above the other.
const QRgb TileColours[6] = {0xD02020, 0x20D020, 0x2020D0, 0xD0D020, 0x20D0D0, 0xD020D0};

QImage tiledStrip(int faceSize, bool upright)
{
    QImage image(upright ? faceSize : 6 * faceSize, upright ? 6 * faceSize : faceSize,
                 QImage::Format_RGB32);
    for (int tile = 0; tile < 6; ++tile) {
        const QRect square = upright ? QRect(0, tile * faceSize, faceSize, faceSize)
                                     : QRect(tile * faceSize, 0, faceSize, faceSize);
        // QRect::bottom() and right() are the last row and column inside the square, hence <= and
        // not <.
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                image.setPixel(x, y, TileColours[tile]);
    }
    return image;
}

// Every channel of the test colours is 0x20 or 0xD0, 176 apart, so 40 absorbs the loss of JPEG
// without taking one colour for another. Black differs from 0x20 by only 32, but each test colour
// has at least one channel at 0xD0, so it is still told apart.
bool near(QRgb got, QRgb want)
{
    const int tolerance = 40;   // JPEG
    return std::abs(qRed(got) - qRed(want)) <= tolerance
        && std::abs(qGreen(got) - qGreen(want)) <= tolerance
        && std::abs(qBlue(got) - qBlue(want)) <= tolerance;
}

struct Fixture
{
    // Must stay ahead of html5, which is initialised from it in declaration order. Its destructor
    // deletes the source pictures and the exported files, so no path may be used after the fixture
    // is gone.
    QTemporaryDir temp;
    QString html5;

    Fixture() : html5(temp.filePath("Html5")) { QDir().mkpath(html5); }

    // The picture is saved beside the Html5 folder, in the format its file suffix names. A null
    // image gives a panorama with a path but no sizes and no file, which is how the tests get a
    // missing picture.
    std::unique_ptr<LxPanoInfo> pano(int type, const QImage &image, const QString &file = "hall.png")
    {
        auto pano = std::make_unique<LxPanoInfo>();
        pano->type = type;
        pano->name = "Hall";
        pano->path = temp.filePath(file);
        if (!image.isNull()) {
            pano->width = image.width();
            pano->height = image.height();
            // Needs width and height set first, as it takes no arguments. Tests that want other
            // angles set hfov and aboveFov on the returned object, after this has run.
            pano->computeDefaultView();
            image.save(pano->path);
        }
        return pano;
    }

    QString file(const QString &relative) const { return QDir(html5).filePath(relative); }

    // Lists folders as well as files, at all depths, with paths relative to the Html5 folder. A
    // panorama of six faces therefore counts 14 entries: Ipad, Iphone and six faces in each. The
    // list is sorted because QDirIterator promises no order and the tests compare whole lists.
    QStringList filesUnder(const QString &relative) const
    {
        QStringList files;
        QDirIterator it(file(relative), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(html5).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

// One export with no dialog, no report function and no prepared pictures. The message is copied
// out here because the exporter ends with this call.
bool exportPano(const LxPanoInfo &pano, const Fixture &fixture, const QString &name = "hall",
                QString *error = nullptr)
{
    Html5PanoramaExport exporter(pano, fixture.html5, name);
    const bool ok = exporter.run();
    if (error)
        *error = exporter.errorString();
    return ok;
}

} // namespace

// Qt Test runs the slots in the order they are declared. A slot with a partner ending in _data is
// called once for each row that partner adds; the others are called once.
class TestHtml5PanoramaExport : public QObject
{
    Q_OBJECT

private slots:
    void sizes_data();
    void sizes();
    void faceColours_data();
    void faceColours();
    void cubePicturesOfAnyFormatAndShape_data();
    void cubePicturesOfAnyFormatAndShape();
    void wideLowSphereCostsWhatItsFacesCost_data();
    void wideLowSphereCostsWhatItsFacesCost();
    void fileNames_data();
    void fileNames();
    void failures_data();
    void failures();
    void failedWriteLeavesNothingOfThePanorama();
    void preparedPicturesWriteTheSameFiles_data();
    void preparedPicturesWriteTheSameFiles();
    void cancelKeepsEarlierPanoramas();
    void cancelStopsAReadyStrip();
    void reportTakesTheDialogsPlace();
};

void TestHtml5PanoramaExport::sizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("large");
    QTest::addColumn<QSize>("small");
    QTest::addColumn<QSize>("preview");

    // Six squares of 128 side by side. The one-picture types below expect a preview as large as
    // their small picture instead.
    const QSize cubePreview(768, 128);
    // In the rows that are converted, the large face is three tenths of the source width, rounded
    // down: 400 gives 120, 402 gives 120.6 and so 120, 300 gives 90. The small face is half the
    // large one.
    QTest::newRow("sphere 2:1") << int(Spherical) << QSize(400, 200) << QSize(120, 120)
                                << QSize(60, 60) << cubePreview;
    QTest::newRow("sphere, odd height") << int(Spherical) << QSize(402, 201) << QSize(120, 120)
                                        << QSize(60, 60) << cubePreview;
    // A third of the sphere's height: converted on the whole sphere's canvas.
    QTest::newRow("partial sphere") << int(Spherical) << QSize(300, 100) << QSize(90, 90)
                                    << QSize(45, 45) << cubePreview;
    QTest::newRow("cubic strip 6:1") << int(Cubic) << QSize(3600, 600) << QSize(600, 600)
                                     << QSize(300, 300) << cubePreview;
    // A ready strip keeps the side of its own tiles, 600 in the row above, until that passes 1000;
    // tiles of 1200 are scaled down to the limit.
    QTest::newRow("cubic strip 6:1, capped") << int(Cubic) << QSize(7200, 1200)
                                             << QSize(1000, 1000) << QSize(500, 500) << cubePreview;
    QTest::newRow("cubic strip 1:6") << int(Cubic) << QSize(100, 600) << QSize(100, 100)
                                     << QSize(50, 50) << cubePreview;
    // The same type as the strips, yet a 2:1 picture is taken for a sphere: the face is 60, from
    // the width of 200, and not 100, the height.
    QTest::newRow("cubic 2:1, converted") << int(Cubic) << QSize(200, 100) << QSize(60, 60)
                                          << QSize(30, 30) << cubePreview;
    // The height is what is limited. 1200 becomes 1000 and the width follows in proportion: 3000 x
    // 1000 / 1200 = 2500.
    QTest::newRow("cylinder, capped") << int(Cylindrical) << QSize(3000, 1200) << QSize(2500, 1000)
                                      << QSize(1250, 500) << QSize(1250, 500);
    // Odd sizes show that halving rounds down: 1001 gives 500 and 999 gives 499.
    QTest::newRow("cylinder 1001 x 999") << int(Cylindrical) << QSize(1001, 999) << QSize(1001, 999)
                                         << QSize(500, 499) << QSize(500, 499);
    QTest::newRow("flat") << int(Flat) << QSize(640, 480) << QSize(640, 480) << QSize(320, 240)
                          << QSize(320, 240);
}

void TestHtml5PanoramaExport::sizes()
{
    QFETCH(int, type);
    QFETCH(QSize, source);
    QFETCH(QSize, large);
    QFETCH(QSize, small);
    QFETCH(QSize, preview);

    Fixture fixture;
    QImage picture(source, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const auto pano = fixture.pano(type, picture);
    QVERIFY(exportPano(*pano, fixture));

    const int faces = Html5PanoramaExport::isCylinderType(type) ? 1 : 6;
    qint64 pixels = 0;
    // Goes through all six numbers for every type, so a panorama of one picture is also checked
    // for having no files numbered 1 to 5.
    for (int face = 0; face < 6; ++face) {
        const QString ipad = fixture.file(QString("Lxscene/hall/Ipad/hall_%1.jpg").arg(face));
        const QString iphone = fixture.file(QString("Lxscene/hall/Iphone/hall_%1.jpg").arg(face));
        QCOMPARE(QFileInfo::exists(ipad), face < faces);
        QCOMPARE(QFileInfo::exists(iphone), face < faces);
        if (face < faces) {
            QCOMPARE(QImageReader(ipad).size(), large);
            QCOMPARE(QImageReader(iphone).size(), small);
            pixels += qint64(large.width()) * large.height() + qint64(small.width()) * small.height();
        }
    }
    QCOMPARE(QImageReader(fixture.file("Lxscene/pre_hall.jpg")).size(), preview);
    // What a run is reckoned to write before it writes it (room on the disk).
    pixels += qint64(preview.width()) * preview.height();
    // The estimate has to match to the pixel. For "sphere 2:1" it is 6 x (120 x 120 + 60 x 60) +
    // 768 x 128 = 206304.
    QCOMPARE(Html5PanoramaExport::writtenPixels(*pano, source), pixels);
}

void TestHtml5PanoramaExport::faceColours_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QImage>("source");
    QTest::addColumn<QList<QRgb>>("centres");   // faces 0 to 5

    // Faces 0 to 3 look along the horizon and match the bands in order; face 4 looks up and face 5
    // down.
    const auto bands = [](QRgb top, QRgb bottom) {
        return QList<QRgb>{BandColours[0], BandColours[1], BandColours[2], BandColours[3], top,
                           bottom};
    };
    QTest::newRow("sphere") << int(Spherical) << bandedSphere(200, 100, true) << bands(Top, Bottom);
    // 120 degrees high round the horizon: nothing at the poles.
    QTest::newRow("partial sphere") << int(Spherical) << bandedSphere(300, 100, false)
                                    << bands(Black, Black);
    QTest::newRow("strip 6:1") << int(Cubic) << tiledStrip(40, false)
                               << QList<QRgb>(std::begin(TileColours), std::end(TileColours));
    // One above the other as the stage reads it: the horizon from the
    // bottom tile up, then the top and the bottom face.
    QTest::newRow("strip 1:6") << int(Cubic) << tiledStrip(40, true)
                               << QList<QRgb>{TileColours[5], TileColours[4], TileColours[3],
                                              TileColours[2], TileColours[0], TileColours[1]};
}

void TestHtml5PanoramaExport::faceColours()
{
    QFETCH(int, type);
    QFETCH(QImage, source);
    QFETCH(QList<QRgb>, centres);

    Fixture fixture;
    const auto pano = fixture.pano(type, source);
    // 360 degrees over 300 columns is 1.2 degrees a pixel, so 100 rows span 120 degrees, 60 of
    // them above the horizon. Setting the angles here keeps the row independent of what
    // computeDefaultView() picks for this shape.
    if (QTest::currentDataTag() == QByteArray("partial sphere")) {
        pano->hfov = 360;
        pano->aboveFov = 60;
    }
    QVERIFY(exportPano(*pano, fixture));
    for (int face = 0; face < 6; ++face) {
        for (const QString size : {"Ipad", "Iphone"}) {
            const QImage image(fixture.file(QString("Lxscene/hall/%1/hall_%2.jpg").arg(size).arg(face)));
            // Only the middle is sure to be one colour: the cap reaches just 30 degrees from the
            // pole, so towards its edges a converted top or bottom face shows the bands as well.
            const QRgb centre = image.pixel(image.width() / 2, image.height() / 2);
            if (!near(centre, centres[face]))
                QFAIL(qPrintable(QString("%1 face %2: %3, not %4")
                                     .arg(size)
                                     .arg(face)
                                     .arg(centre & 0xFFFFFF, 6, 16, QChar('0'))
                                     .arg(centres[face], 6, 16, QChar('0'))));
        }
    }
}

void TestHtml5PanoramaExport::cubePicturesOfAnyFormatAndShape_data()
{
    QTest::addColumn<QImage>("source");

    const QImage upright = tiledStrip(40, true);
    const QImage row = tiledStrip(40, false);
    for (const auto &[name, format] : {std::pair{"palette", QImage::Format_Indexed8},
                                       std::pair{"1-bit", QImage::Format_Mono},
                                       std::pair{"grey", QImage::Format_Grayscale8},
                                       std::pair{"24-bit", QImage::Format_RGB888}}) {
        // A threshold, not a dither: each tile stays one colour.
        QTest::newRow(qPrintable(QString("1:6, %1").arg(name))) << upright.convertToFormat(format, Qt::ThresholdDither);
        QTest::newRow(qPrintable(QString("6:1, %1").arg(name))) << row.convertToFormat(format, Qt::ThresholdDither);
    }
    // Not six squares: cut as the scene tiler cuts it, squares of the
    // height, what lies past the sixth left out, missing ones black.
    QTest::newRow("wider than 6:1") << tiledStrip(40, false).copy(0, 0, 250, 40);
    // Four whole squares and 10 columns of a fifth. The centre of face 4 would be column 180,
    // outside the picture, so faces 4 and 5 are expected black in the middle.
    QTest::newRow("narrower than 6:1") << tiledStrip(40, false).copy(0, 0, 170, 40);
    // The strip has 240 rows, so copy() fills the last 10 with zeros. Squares are counted from the
    // top, and all six faces still get their tile.
    QTest::newRow("taller than 1:6") << tiledStrip(40, true).copy(0, 0, 40, 250);
    // Equal sides count as a row of squares, so face 0 is the only one with a square to show.
    QTest::newRow("square") << tiledStrip(40, false).copy(0, 0, 40, 40);
}

// Each face shows the square of the picture it is cut from, whatever the
// picture's pixel format; a face the picture has no square for is black.
void TestHtml5PanoramaExport::cubePicturesOfAnyFormatAndShape()
{
    QFETCH(QImage, source);

    Fixture fixture;
    const auto pano = fixture.pano(Cubic, source);
    // The wanted colours come from the file read back and not from the source image, because the
    // file is what the exporter reads.
    const QImage saved(pano->path);
    // Makes sure the row tests the format it is named after: palette, 1-bit and grey pictures come
    // back from PNG as they were, a 24-bit one comes back as RGB32.
    QCOMPARE(saved.format(), source.format() == QImage::Format_RGB888 ? QImage::Format_RGB32 : source.format());
    QString error;
    QVERIFY2(exportPano(*pano, fixture, "hall", &error), qPrintable(error));

    // Used for upright strips only; in a row, face n is square n.
    static const int tileOfFace[6] = {5, 4, 3, 2, 0, 1};
    const bool sideBySide = source.width() >= source.height();
    const int side = sideBySide ? source.height() : source.width();
    for (int face = 0; face < 6; ++face) {
        const QPoint centre = sideBySide ? QPoint(face * side + side / 2, side / 2)
                                         : QPoint(side / 2, tileOfFace[face] * side + side / 2);
        // pixel() is not valid outside the image, so the bounds are checked first. No pixel at the
        // centre means no square, and black is wanted.
        const QRgb want = saved.rect().contains(centre) ? saved.pixel(centre) : Black;
        const QImage image(fixture.file(QString("Lxscene/hall/Ipad/hall_%1.jpg").arg(face)));
        QCOMPARE(image.size(), QSize(side, side));
        const QRgb got = image.pixel(side / 2, side / 2);
        if (!near(got, want))
            QFAIL(qPrintable(QString("face %1: %2, not %3")
                                 .arg(QString::number(face), QString::number(got & 0xFFFFFF, 16),
                                      QString::number(want & 0xFFFFFF, 16))));
    }
}

void TestHtml5PanoramaExport::wideLowSphereCostsWhatItsFacesCost_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("20000 x 4") << 20000;
    // A whole sphere at this scale would be 70000 x 35000, or 2.45 thousand million pixels, more
    // than a signed 32-bit int can count.
    QTest::newRow("70000 x 4") << 70000;
}

// A few rows round the whole horizon: the faces are at most 1000 pixels, and
// so is the work. Placed on a whole sphere at the picture's own scale it
// would take the picture's width squared (1.5 GB for 20000 x 4).
void TestHtml5PanoramaExport::wideLowSphereCostsWhatItsFacesCost()
{
    QFETCH(int, width);

    Fixture fixture;
    QImage picture(width, 4, QImage::Format_RGB32);
    picture.fill(BandColours[0]);
    const auto pano = fixture.pano(Spherical, picture);
    pano->hfov = 360;
    pano->aboveFov = 0.05f;
    picture = QImage();

    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QString error;
    QVERIFY2(exportPano(*pano, fixture, "hall", &error), qPrintable(error));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the highest memory use of the process so far, in KiB on Linux, and it never
    // falls. The difference shows only growth beyond earlier peaks, so a test with big pictures
    // declared before this one would hide part of it.
    const long grownMiB = (after.ru_maxrss - before.ru_maxrss) / 1024;
    QVERIFY2(grownMiB < 300, qPrintable(QString::number(grownMiB) + " MiB"));
    QCOMPARE(QImageReader(fixture.file("Lxscene/hall/Ipad/hall_0.jpg")).size(), QSize(1000, 1000));
}

void TestHtml5PanoramaExport::fileNames_data()
{
    QTest::addColumn<QString>("sourceFile");
    QTest::addColumn<QString>("name");
    QTest::newRow("png source") << "hall.png" << "hall";
    QTest::newRow("two dots") << "hall.day.jpg" << "hall.day";
    QTest::newRow("not Latin") << QString::fromUtf8("大厅.png") << QString::fromUtf8("大厅");
    // A file name put together with QString::arg() would take %3 or %1 in the panorama's name for
    // a place to fill in, so these rows need the name to come through unchanged.
    QTest::newRow("argument marker") << "hall%3.png" << "hall%3";
    QTest::newRow("two markers") << "%1 of %2.png" << "%1 of %2";
}

void TestHtml5PanoramaExport::fileNames()
{
    QFETCH(QString, sourceFile);
    QFETCH(QString, name);
    Fixture fixture;
    const auto pano = fixture.pano(Cubic, tiledStrip(8, false), sourceFile);
    QVERIFY(exportPano(*pano, fixture, name));

    // Folders are listed too, because filesUnder() returns them. Names are joined with + since
    // arg() would alter the rows that contain markers.
    QStringList expected{"Lxscene/" + name, "Lxscene/" + name + "/Ipad",
                         "Lxscene/" + name + "/Iphone", "Lxscene/pre_" + name + ".jpg"};
    for (int face = 0; face < 6; ++face) {
        const QString file = name + "_" + QString::number(face) + ".jpg";
        expected << "Lxscene/" + name + "/Ipad/" + file << "Lxscene/" + name + "/Iphone/" + file;
    }
    expected.sort();
    // Comparing the whole listing also catches anything extra the export leaves behind.
    QCOMPARE(fixture.filesUnder("Lxscene"), expected);
    for (const QString &file : expected) {
        if (file.endsWith(".jpg"))
            QCOMPARE(QImageReader(fixture.file(file)).format(), QByteArray("jpeg"));
    }
}

void TestHtml5PanoramaExport::failures_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    // Tells failures() what to damage before the export; empty where the name alone must make it
    // fail.
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("message");   // a part of the message

    QTest::newRow("missing picture") << int(Spherical) << "hall" << "missing" << "hall.png";
    QTest::newRow("broken picture") << int(Spherical) << "hall" << "broken" << "hall.png";
    QTest::newRow("Html5 folder cannot hold folders") << int(Cubic) << "hall" << "unwritable"
                                                      << "Lxscene";
    QTest::newRow("name leaving the folder") << int(Cubic) << "../hall" << "" << "../hall";
    QTest::newRow("empty name") << int(Cubic) << "" << "" << "named";
}

void TestHtml5PanoramaExport::failures()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, problem);
    QFETCH(QString, message);

    Fixture fixture;
    QImage picture = tiledStrip(8, false);
    picture.fill(Qt::gray);
    const auto pano = fixture.pano(type, problem == "missing" ? QImage() : picture);
    if (problem == "broken") {
        QFile file(pano->path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The start is the PNG signature, so the file looks like a PNG and fails only when it is
        // decoded, unlike the missing picture, which cannot be opened.
        file.write("\x89PNG\r\n\x1a\n not really");
    }
    if (problem == "unwritable") {
        // A file where the Html5 folder should be: nothing can go inside it.
        QVERIFY(QDir(fixture.html5).removeRecursively());
        QFile file(fixture.html5);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QString error;
    QVERIFY(!exportPano(*pano, fixture, name, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!QFileInfo::exists(fixture.file("Lxscene")));
    // Where "../hall" would end up: Lxscene/../hall is the folder hall directly inside Html5.
    QVERIFY(!QFileInfo::exists(fixture.file("hall")));
}

void TestHtml5PanoramaExport::failedWriteLeavesNothingOfThePanorama()
{
    Fixture fixture;
    const auto pano = fixture.pano(Cubic, tiledStrip(8, false));
    // A folder in the place of the fourth face: that face cannot be written.
    // The faces before it go, and so does the folder the export made.
    QVERIFY(QDir().mkpath(fixture.file("Lxscene/hall/Ipad/hall_3.jpg")));
    QString error;
    QVERIFY(!exportPano(*pano, fixture, "hall", &error));
    QVERIFY2(error.contains("hall_3.jpg"), qPrintable(error));
    // Just the folders made by mkpath() above are left. Ipad was there before the export and
    // stays, while faces 0 to 2, the Iphone folder and the preview must be absent.
    QCOMPARE(fixture.filesUnder("Lxscene"),
             QStringList({"Lxscene/hall", "Lxscene/hall/Ipad", "Lxscene/hall/Ipad/hall_3.jpg"}));
}

void TestHtml5PanoramaExport::cancelKeepsEarlierPanoramas()
{
    Fixture fixture;
    const auto first = fixture.pano(Spherical, bandedSphere(200, 100, true), "first.png");
    const auto second = fixture.pano(Spherical, bandedSphere(200, 100, true), "second.png");
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    QList<int> values;
    // QProgressDialog has no signal for its value, so the test listens to the bar inside it. The
    // bar signals only a changed value, so repeated ones are not recorded.
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        values << value;
        // The first export ends at 75, so 80 is reached only by the second one, and the cancel
        // comes in the middle of its work.
        if (value == 80)
            dialog.cancel();
    });

    Html5PanoramaExport firstExport(*first, fixture.html5, "first");
    firstExport.setProgress(&dialog, 51, 75);
    QVERIFY(firstExport.run());
    // The first export must pass through each value from 51 to 75 once, in rising order, without
    // jumps.
    QList<int> expected;
    for (int value = 51; value <= 75; ++value)
        expected << value;
    QCOMPARE(values, expected);

    Html5PanoramaExport secondExport(*second, fixture.html5, "second");
    secondExport.setProgress(&dialog, 75, 100);
    QVERIFY(!secondExport.run());
    QVERIFY(secondExport.wasCancelled());
    // A cancel makes run() return false as a failure does; wasCancelled() and the empty message
    // are what tell the two apart.
    QVERIFY(secondExport.errorString().isEmpty());
    QCOMPARE(values.last(), 80);

    QVERIFY(!QFileInfo::exists(fixture.file("Lxscene/second")));
    QVERIFY(!QFileInfo::exists(fixture.file("Lxscene/pre_second.jpg")));
    QCOMPARE(fixture.filesUnder("Lxscene/first").size(), 14);
    QVERIFY(QFileInfo::exists(fixture.file("Lxscene/pre_first.jpg")));
}

void TestHtml5PanoramaExport::cancelStopsAReadyStrip()
{
    // Nothing to convert, so nothing moves the dialog until the end.
    Fixture fixture;
    const auto pano = fixture.pano(Cubic, tiledStrip(8, false));
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    dialog.setValue(51);
    // Cancelled before run() starts, so the exporter has to ask the dialog itself, even for a
    // strip that needs no conversion.
    dialog.cancel();
    Html5PanoramaExport exporter(*pano, fixture.html5, "hall");
    exporter.setProgress(&dialog, 51, 75);
    QVERIFY(!exporter.run());
    QVERIFY(exporter.wasCancelled());
    QVERIFY(!QFileInfo::exists(fixture.file("Lxscene/hall")));

    // Without a dialog there is nothing to cancel.
    QVERIFY(exportPano(*pano, fixture));
}

// A prepare() on another thread tells a function what it would tell the
// dialog, stops when it says so, and a failed one is not read again.
void TestHtml5PanoramaExport::reportTakesTheDialogsPlace()
{
    Fixture fixture;
    const auto pano = fixture.pano(Spherical, bandedSphere(200, 100, true));
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    QList<int> shown;
    connect(dialog.findChild<QProgressBar *>(), &QProgressBar::valueChanged, this, [&](int value) { shown << value; });
    // Folder and name are empty because prepare() succeeds without them. The values the bar shows
    // here are the reference for the report function below.
    Html5PanoramaExport withDialog(*pano, QString(), QString());
    withDialog.setProgress(&dialog, 51, 75);
    QVERIFY(withDialog.prepare());

    // -1 matches no reported value, so that round runs to the end; 51 stops at the first report
    // and 60 on the way.
    for (const int stopAt : {-1, 51, 60}) {
        QList<int> reported;
        Html5PanoramaExport exporter(*pano, fixture.html5, "hall");
        exporter.setProgressReport(
            [&](int value) {
                // The report function may be called again with the same value. Dropping repeats
                // copies what valueChanged does, so that both lists can be compared.
                if (reported.isEmpty() || reported.last() != value)
                    reported << value;
                return value != stopAt;
            },
            51, 75);
        QCOMPARE(exporter.prepare(), stopAt < 0);
        QCOMPARE(exporter.wasCancelled(), stopAt >= 0);
        QVERIFY(exporter.errorString().isEmpty());
        // Nothing new may be reported after the stop: for 60 the list must end with 60. An index
        // of -1 would give an empty list, so the reference has to contain both stop values.
        QCOMPARE(reported, stopAt < 0 ? shown : shown.mid(0, shown.indexOf(stopAt) + 1));
    }

    const auto missing = fixture.pano(Cylindrical, QImage(), "later.png");
    Html5PanoramaExport exporter(*missing, fixture.html5, "later");
    QVERIFY(!exporter.prepare());
    const QString reason = exporter.errorString();
    QVERIFY2(reason.contains("later.png"), qPrintable(reason));
    // The picture now exists and could be read, so the failure of run() with the same message
    // shows that the first result was kept.
    QVERIFY(bandedSphere(40, 20, false).save(missing->path));
    QVERIFY(!exporter.run());
    QCOMPARE(exporter.errorString(), reason);
    QVERIFY(!QFileInfo::exists(fixture.file("Lxscene/later")));
}

void TestHtml5PanoramaExport::preparedPicturesWriteTheSameFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QImage>("image");

    QTest::newRow("sphere, scaled down") << int(Spherical) << bandedSphere(3600, 1800, true);
    QTest::newRow("part of a sphere") << int(Spherical) << bandedSphere(300, 100, false);
    QTest::newRow("cube strip") << int(Cubic) << tiledStrip(40, false);
    QTest::newRow("cylinder") << int(Cylindrical) << bandedSphere(400, 100, false);
}

// Pictures prepared from the decoded picture, elsewhere and with other
// threads, are written as the export that reads the file writes them; the
// writing export reads no picture.
void TestHtml5PanoramaExport::preparedPicturesWriteTheSameFiles()
{
    QFETCH(int, type);
    QFETCH(QImage, image);

    Fixture fixture;
    // Saved as JPEG, which changes the pixels. For this reason prepare() below gets the file read
    // back and not image; otherwise the written bytes could not be expected to match.
    const auto pano = fixture.pano(type, image, "hall.jpg");
    QVERIFY(exportPano(*pano, fixture, "read"));

    Html5PanoramaExport preparing(*pano, QString(), QString());
    preparing.setThreadCount(3);
    QVERIFY(preparing.prepare(QImageReader(pano->path).read()));
    // With the source gone, the second export can succeed only from the pictures handed to it.
    QVERIFY(QFile::remove(pano->path));
    // Has the same name as the first export, since the name is part of every file name. The
    // earlier output is moved aside before run(), so the two can be compared and neither
    // overwrites the other.
    Html5PanoramaExport writing(*pano, fixture.html5, "read");
    writing.setPictures(preparing.takePictures());
    const QString readFolder = fixture.file("Lxscene");
    QDir(readFolder).rename("read", "first");
    QDir(readFolder).rename("pre_read.jpg", "pre_first.jpg");
    QVERIFY2(writing.run(), qPrintable(writing.errorString()));

    const QStringList files = fixture.filesUnder("Lxscene/read");
    // Two folders with six faces each make 14 entries; two folders with one picture each make 4.
    QCOMPARE(files.size(), type == Cubic || type == Spherical ? 14 : 4);
    for (const QString &file : files + QStringList{"Lxscene/pre_read.jpg"}) {
        if (!QFileInfo(fixture.file(file)).isFile())
            continue;
        QString first = file;
        // Only the folder and the preview were renamed, not the files inside:
        // Lxscene/read/Ipad/read_0.jpg is compared with Lxscene/first/Ipad/read_0.jpg, and
        // pre_read.jpg with pre_first.jpg.
        first.replace("Lxscene/read", "Lxscene/first").replace("pre_read", "pre_first");
        QFile written(fixture.file(file));
        QFile expected(fixture.file(first));
        QVERIFY(written.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
        QVERIFY2(written.readAll() == expected.readAll(), qPrintable(file));
    }
}

QTEST_MAIN(TestHtml5PanoramaExport)
#include "tst_html5panoramaexport.moc"
