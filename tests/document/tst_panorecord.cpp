/*
 * Checks a panorama or map record: the default view worked out from its type and size, the
 * conversion of that view to the renderer's units, copying, ownership of items, and loading its
 * picture. The loading tests write a file into one temporary directory shared by the whole run,
 * load it through the record and compare with what a plain QImage reads from the same file.
 * Pictures must arrive as 32-bit opaque images with the row stride PictureMemory asks for. The
 * ownership tests count live items through the static CountedWidgetItem::alive, which carries over
 * from test to test.
 */
#include "countedwidgetitem.h"
#include "document/lxpanoinfo.h"
#include "document/picturememory.h"
#include "picturesbyformat.h"

#include <functional>
#include <memory>

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The rows of defaultView_data() fill this by position, so the order of the fields gives each
// number its meaning. Angles are in degrees; for flat pictures all but aboveFov are pixels.
struct View
{
    float aboveFov, fov, minFov, maxFov, yaw, minYaw, maxYaw, pitch, minPitch, maxPitch;
};

// QFAIL returns from this helper and not from the test that called it. The test is marked as
// failed but runs on.
void compareView(const LxPanoInfo &record, const View &expected)
{
    // An absolute difference, wide enough for expected values written with four decimals, such as
    // 63.1301.
    const float tolerance = 1e-3f;
    const std::pair<float, float> pairs[] = {
        {record.aboveFov, expected.aboveFov}, {record.fov, expected.fov},
        {record.minFov, expected.minFov},     {record.maxFov, expected.maxFov},
        {record.yaw, expected.yaw},           {record.minYaw, expected.minYaw},
        {record.maxYaw, expected.maxYaw},     {record.pitch, expected.pitch},
        {record.minPitch, expected.minPitch}, {record.maxPitch, expected.maxPitch},
    };
    // In the same order as the pairs above. Both arrays hold ten entries, the number the loop
    // counts to, so a new field has to be added in all three places.
    const char *names[] = {"aboveFov", "fov", "minFov", "maxFov", "yaw",
                           "minYaw", "maxYaw", "pitch", "minPitch", "maxPitch"};
    for (int i = 0; i < 10; ++i) {
        if (std::abs(pairs[i].first - pairs[i].second) > tolerance)
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")
                                 .arg(QLatin1String(names[i]))
                                 .arg(double(pairs[i].first))
                                 .arg(double(pairs[i].second))));
    }
}

// The file name's suffix picks the format. An empty result means that saving failed, and the
// callers check for it before going on.
QString writeImage(const QTemporaryDir &dir, const QString &fileName, const QImage &image)
{
    const QString path = dir.filePath(fileName);
    if (!image.save(path))
        return QString();
    return path;
}

// A picture as the viewers show it: opaque, its transparent parts over a
// white ground, as a picture viewer shows them.
QImage asShown(const QImage &plain)
{
    if (!plain.hasAlphaChannel())
        return plain.convertToFormat(QImage::Format_RGB32);
    // A fully transparent pixel comes out white, and a black one with alpha 128 as the grey 127,
    // since 255 - 128 is the share of white.
    QImage ground(plain.size(), QImage::Format_RGB32);
    ground.fill(Qt::white);
    QPainter painter(&ground);
    painter.drawImage(0, 0, plain);
    return ground;
}

// Whether the pictures are of one size and format with no channel of a
// pixel more than one apart (blends round differently).
bool nearlySame(const QImage &one, const QImage &other)
{
    // The format counts too, so a picture with the right colours in another pixel format is not
    // the same.
    if (one.size() != other.size() || one.format() != other.format())
        return false;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            // 127 against 128 passes in a colour channel, 127 against 129 does not. Alpha gets no
            // such margin, as both pictures should be opaque.
            if (qAbs(qRed(a) - qRed(b)) > 1 || qAbs(qGreen(a) - qGreen(b)) > 1 || qAbs(qBlue(a) - qBlue(b)) > 1
                || qAlpha(a) != qAlpha(b))
                return false;
        }
    }
    return true;
}

} // namespace

// Lets View be a column of test data. The macro has to stand outside the unnamed namespace, so it
// comes after its end.
Q_DECLARE_METATYPE(View)

class TestPanoRecord : public QObject
{
    Q_OBJECT

private slots:
    void defaultView_data();
    void defaultView();
    void rendererUnits_data();
    void rendererUnits();
    void typeName();
    void copyLeavesItemsUndoAndImageBehind();
    void destroyingDeletesItems();
    void releaseImage();
    void loadImage_data();
    void loadImage();
    void loadImageFailures();
    void loadImageSpreadsRows_data();
    void loadImageSpreadsRows();
    void loadImageGivesEveryFormatAsItsFileHoldsIt_data();
    void loadImageGivesEveryFormatAsItsFileHoldsIt();
    void mapReadBeforeItsSizeGetsLimitsOnLoad();
    void panoramaWithStoredViewKeepsItOnLoad();
    void loadsVeryLargeJpeg();

private:
    // One directory for all tests, removed together with the test object. The tests use different
    // file names, so none reads a picture another one left.
    QTemporaryDir m_dir;
};

void TestPanoRecord::defaultView_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<View>("view");

    //                                                   above    fov      min  max       yaw   min   max   pitch min     max
    QTest::newRow("spherical 4000x2000") << 0 << 4000 << 2000
        << View{90, 90, 20, 140, 0, -180, 180, 0, -90, 90};
    QTest::newRow("spherical 2:1 any size") << 0 << 1234 << 617
        << View{90, 90, 20, 140, 0, -180, 180, 0, -90, 90};
    // The full width is 360 degrees, so the height covers 360 * 1000 / 4000 = 90, which is 45
    // above the horizon and also the limit of the tilt. The largest field is 2 * atan(4/3 * tan
    // 45°) = 106.2602.
    QTest::newRow("spherical 4000x1000") << 0 << 4000 << 1000
        << View{45, 63.1301f, 20, 106.2602f, 0, -180, 180, 0, -45, 45};
    // Here 180 * 2000 / 3000 gives 120 degrees above the horizon. The tilt still stops at 90, and
    // the field of view and its largest value both fall back to the smallest, 20.
    QTest::newRow("spherical taller than 180") << 0 << 3000 << 2000
        << View{120, 20, 20, 20, 0, -180, 180, 0, -90, 90};
    // On a cylinder the height is a length and not an angle: atan(pi * 2000 / 4000) = 57.5184
    // degrees above the horizon.
    QTest::newRow("cylindrical 4000x2000") << 1 << 4000 << 2000
        << View{57.5184f, 59.5817f, 20, 128.9543f, 0, -180, 180, 0, -57.5184f, 57.5184f};
    // A cube's view does not depend on the picture's size, as this row and the next show.
    QTest::newRow("cubic strip") << 2 << 6000 << 1000
        << View{90, 90, 20, 140, 0, -180, 180, 0, -90, 90};
    QTest::newRow("cubic odd size") << 2 << 333 << 777
        << View{90, 90, 20, 140, 0, -180, 180, 0, -90, 90};
    // The view is 640 pixels wide and 480 high, and its centre stays half a view from each edge:
    // 320 to 2000 - 320 = 1680 across, 240 to 1000 - 240 = 760 down. It starts in the middle, at
    // 1000 and 500.
    QTest::newRow("flat 2000x1000") << 3 << 2000 << 1000
        << View{90, 640, 1, 2000, 1000, 320, 1680, 500, 240, 760};
    // A picture of 500 by 300 is smaller than the view, so there is no room to move: smallest,
    // largest and initial position are all the centre, 250 and 150. The largest field stays at 640
    // and does not shrink to the width.
    QTest::newRow("flat smaller than view") << 3 << 500 << 300
        << View{90, 640, 1, 640, 250, 250, 250, 150, 150, 150};
    QTest::newRow("flat of size 0") << 3 << 0 << 0
        << View{90, 640, 1, 640, 0, 0, 0, 0, 0, 0};
}

void TestPanoRecord::defaultView()
{
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(View, view);

    LxPanoInfo record;
    record.type = type;
    record.width = width;
    record.height = height;
    record.hfov = 200;   // never used: the default view is for a full circle
    record.computeDefaultView();

    compareView(record, view);
    QCOMPARE(record.hfov, 200.0f);
}

void TestPanoRecord::rendererUnits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("accessor");
    QTest::addColumn<float>("expected");

    const float pi = 3.1415927f;
    // The renderer counts pan from 0 to a full turn, so half a turn is added: 0 gives pi, -180
    // gives 0, 180 gives 2 pi and 90 gives 270 degrees, or 1.5 pi. Tilt and fields of view are
    // converted without a shift.
    QTest::newRow("spherical pan 0 is half a turn") << 0 << "yaw" << pi;
    QTest::newRow("spherical smallest pan -180 is 0") << 0 << "minYaw" << 0.0f;
    QTest::newRow("cylindrical largest pan 180 is a full turn") << 1 << "maxYaw" << 2 * pi;
    QTest::newRow("cubic pan 90 given") << 2 << "yawTo90" << 1.5f * pi;
    QTest::newRow("spherical tilt 45") << 0 << "pitch" << pi / 4;
    // The test does not set this field; 100 degrees is what a new record starts with. The rows for
    // hfov, vfov and the pan limits rest on such starting values too.
    QTest::newRow("spherical field 100") << 0 << "fov" << 100 * pi / 180;
    QTest::newRow("spherical horizontal field") << 0 << "hfov" << 2 * pi;
    QTest::newRow("spherical vertical field") << 0 << "vfov" << pi / 2;
    // A flat picture is measured in pixels, so the accessors must return its values as they are.
    QTest::newRow("flat x 320 unchanged") << 3 << "yaw" << 320.0f;
    QTest::newRow("flat largest x unchanged") << 3 << "maxYaw" << 180.0f;
    QTest::newRow("flat y unchanged") << 3 << "pitch" << 45.0f;
    QTest::newRow("flat width unchanged") << 3 << "fov" << 100.0f;
}

void TestPanoRecord::rendererUnits()
{
    QFETCH(int, type);
    QFETCH(QString, accessor);
    QFETCH(float, expected);

    LxPanoInfo record;
    record.type = type;
    // The spherical row expects pan 0 and the flat one x 320. The cylindrical and cubic rows do
    // not read yaw.
    record.yaw = type == 0 ? 0 : 320;
    record.pitch = 45;

    // The data rows name the accessor by a string. Each function refers to the record above, so it
    // sees the type set for the row.
    const QHash<QString, std::function<float()>> accessors = {
        {"yaw", [&] { return record.yawRadians(); }},
        {"minYaw", [&] { return record.minYawRadians(); }},
        {"maxYaw", [&] { return record.maxYawRadians(); }},
        {"yawTo90", [&] { return record.yawToRadians(90); }},
        {"pitch", [&] { return record.pitchRadians(); }},
        {"fov", [&] { return record.fovRadians(); }},
        {"hfov", [&] { return record.hfovRadians(); }},
        {"vfov", [&] { return record.vfovRadians(); }},
    };
    // A name missing from the table would give an empty std::function, and calling that throws.
    // QCOMPARE allows floats a small relative difference, which for the expected 0 amounts to
    // none.
    QCOMPARE(accessors.value(accessor)(), expected);
}

void TestPanoRecord::typeName()
{
    LxPanoInfo record;
    const QStringList expected = {"Spherical", "Cylindrical", "Cubic", "Flat", "Flat"};
    for (int type = 0; type < expected.size(); ++type) {
        // The fifth round uses type 9, a number past the four known types, which is expected to
        // read "Flat" as well.
        record.type = type == 4 ? 9 : type;
        QCOMPARE(record.typeName(), expected.at(type));
    }
}

void TestPanoRecord::copyLeavesItemsUndoAndImageBehind()
{
    LxPanoInfo record;
    record.name = QStringLiteral("Hall");
    record.path = QStringLiteral("hall.jpg");
    record.md5 = QStringLiteral("abc");
    record.type = 1;
    record.width = 4000;
    record.fov = 77;
    record.viewReportMode = 0;
    record.imageLock = 1;
    record.soundPath = QStringLiteral("wind.mp3");
    record.isLoop = false;
    record.image = QSharedPointer<QImage>::create(4, 2, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i)
        record.items.append(new CountedWidgetItem);
    record.undoStack.push(new QUndoCommand(QStringLiteral("edit")));

    // clone() returns a new record that the caller has to delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<LxPanoInfo> copy(record.clone());
    QVERIFY(copy->items.isEmpty());
    QCOMPARE(copy->undoStack.count(), 0);
    QVERIFY(!copy->image);
    QCOMPARE(copy->name, record.name);
    QCOMPARE(copy->path, record.path);
    QCOMPARE(copy->md5, record.md5);
    QCOMPARE(copy->type, 1);
    QCOMPARE(copy->width, 4000);
    QCOMPARE(copy->fov, 77.0f);
    QCOMPARE(copy->viewReportMode, 0);
    QCOMPARE(copy->imageLock, 1);
    QCOMPARE(copy->soundPath, record.soundPath);
    QCOMPARE(copy->isLoop, false);
    // Just the record's own three, so cloning made no items. The count is not reset in this test:
    // one that runs earlier and leaves such an item alive would upset it.
    QCOMPARE(CountedWidgetItem::alive, 3);
}

void TestPanoRecord::destroyingDeletesItems()
{
    // Starts the count afresh, whatever earlier tests did with it.
    CountedWidgetItem::alive = 0;
    {
        LxPanoInfo record;
        for (int i = 0; i < 3; ++i)
            record.items.append(new CountedWidgetItem);
        // A null entry in the list must be harmless when the record is destroyed.
        record.items.append(nullptr);
        QCOMPARE(CountedWidgetItem::alive, 3);
    }
    QCOMPARE(CountedWidgetItem::alive, 0);

    // Taking an item out of the list hands it back to the caller.
    std::unique_ptr<CountedWidgetItem> kept(new CountedWidgetItem);
    {
        LxInfo container;
        container.items.append(kept.get());
        // Without this line the container would delete the item on leaving the block, and kept
        // would delete it a second time.
        container.items.removeAll(kept.get());
    }
    QCOMPARE(CountedWidgetItem::alive, 1);
}

void TestPanoRecord::releaseImage()
{
    LxPanoInfo record;
    record.image = QSharedPointer<QImage>::create(4, 2, QImage::Format_RGB32);
    const QSharedPointer<QImage> renderersCopy = record.image;

    // While imageLock is set, releaseImage() keeps the picture; the second call, with the lock at
    // 0, lets it go.
    record.imageLock = 1;
    record.releaseImage();
    QVERIFY(record.image);

    record.imageLock = 0;
    record.releaseImage();
    QVERIFY(!record.image);
    QCOMPARE(renderersCopy->width(), 4);   // another holder keeps the pixels

    record.releaseImage();   // nothing held: nothing happens
    QVERIFY(!record.image);
}

void TestPanoRecord::loadImage_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QImage::Format>("storedFormat");
    // RGB32 in every row: whatever the file stores, the record ends up with 32-bit pixels without
    // alpha.
    QTest::addColumn<QImage::Format>("loadedFormat");

    QTest::newRow("colour jpeg") << "colour.jpg" << QImage::Format_RGB32 << QImage::Format_RGB32;
    QTest::newRow("grey jpeg") << "grey.jpg" << QImage::Format_Grayscale8 << QImage::Format_RGB32;
    QTest::newRow("indexed png") << "indexed.png" << QImage::Format_Indexed8
                                 << QImage::Format_RGB32;
    QTest::newRow("grey png") << "grey.png" << QImage::Format_Grayscale8 << QImage::Format_RGB32;
    // Its transparent parts over a light ground.
    QTest::newRow("png with alpha") << "alpha.png" << QImage::Format_ARGB32
                                    << QImage::Format_RGB32;
    QTest::newRow("bitmap") << "mono.bmp" << QImage::Format_Mono << QImage::Format_RGB32;
}

void TestPanoRecord::loadImage()
{
    QFETCH(QString, fileName);
    QFETCH(QImage::Format, storedFormat);
    QFETCH(QImage::Format, loadedFormat);

    QImage source(60, 30, QImage::Format_RGB32);
    source.fill(QColor(200, 100, 50));
    const QImage stored = source.convertToFormat(storedFormat);
    const QString path = writeImage(m_dir, fileName, stored);
    QVERIFY(!path.isEmpty());
    // Makes sure the file really reads back in the format the row is about. Otherwise the row
    // would pass without testing its conversion.
    QCOMPARE(QImage(path).format(), storedFormat);

    LxPanoInfo record;
    record.path = path;
    record.fov = 42;
    QVERIFY(record.loadImage());
    QVERIFY(record.image);
    QCOMPARE(record.image->format(), loadedFormat);
    QCOMPARE(record.width, 60);
    QCOMPARE(record.height, 30);
    QCOMPARE(record.fov, 42.0f);   // a known view is left alone

    // Loading again replaces the image.
    const QSharedPointer<QImage> first = record.image;
    QVERIFY(record.loadImage());
    // first still holds the old picture, so the new one cannot have been given the same address,
    // and different pointers mean a different image.
    QVERIFY(record.image != first);
}

void TestPanoRecord::loadImageSpreadsRows_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QImage::Format>("storedFormat");
    QTest::addColumn<int>("width");
    // In pixels of 4 bytes. 1024 pixels take 4096 bytes, and 1040 take 4160, one 64-byte line
    // more. 1000 pixels take 4000 bytes and stay as they are.
    QTest::addColumn<int>("stride");

    // 4 KB rows are spread by a 64-byte line; 4000-byte rows already move
    // each next row 96 bytes on.
    QTest::newRow("colour jpeg, 4 KB rows") << "spread.jpg" << QImage::Format_RGB32 << 1024 << 1040;
    // Grey pixels take one byte in the file but four once loaded, so these rows need the same
    // spreading as coloured ones.
    QTest::newRow("grey jpeg, 4 KB rows") << "spreadgrey.jpg" << QImage::Format_Grayscale8 << 1024 << 1040;
    QTest::newRow("png with alpha, 4 KB rows") << "spread.png" << QImage::Format_ARGB32 << 1024 << 1040;
    QTest::newRow("colour jpeg, 4000-byte rows") << "packed.jpg" << QImage::Format_RGB32 << 1000 << 1000;
}

// A picture whose rows would share the processor's cache sets is loaded
// with its rows spread, every pixel as the file holds it.
void TestPanoRecord::loadImageSpreadsRows()
{
    QFETCH(QString, fileName);
    QFETCH(QImage::Format, storedFormat);
    QFETCH(int, width);
    QFETCH(int, stride);

    QImage source(width, 64, QImage::Format_ARGB32);
    // The values change with both x and y, so a shifted or repeated row shows up. At x 130, y 3
    // the pixel is red 130, green 12, blue 390 & 255 = 134 and alpha 255 - 2 = 253. Alpha never
    // falls below 128.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < width; ++x)
            source.setPixel(x, y, qRgba(x & 255, (y * 4) & 255, (x * y) & 255, 255 - (x & 127)));
    }
    const QString path = writeImage(m_dir, fileName, source.convertToFormat(storedFormat));
    QVERIFY(!path.isEmpty());

    LxPanoInfo record;
    record.path = path;
    QVERIFY(record.loadImage());
    QCOMPARE(PictureMemory::spreadStride(width), stride);
    QCOMPARE(record.image->bytesPerLine(), qsizetype(stride) * 4);
    // The reference is the file read again and not source, because a JPEG does not give back the
    // exact pixels it was made from.
    QVERIFY(nearlySame(*record.image, asShown(QImage(path))));
}

void TestPanoRecord::loadImageGivesEveryFormatAsItsFileHoldsIt_data()
{
    PicturesByFormat::addRows();
}

// Whatever the reader of a format does with an image it is handed, the
// record's picture is the file's as a picture viewer shows it, in rows
// spread as rows of its width are.
void TestPanoRecord::loadImageGivesEveryFormatAsItsFileHoldsIt()
{
    QFETCH(QString, variant);
    QFETCH(int, width);
    const QString path = m_dir.filePath(PicturesByFormat::fileName(variant, width));
    // Tall enough to be converted in several bands of rows.
    const int height = 70;
    QVERIFY(PicturesByFormat::write(variant, PicturesByFormat::pattern(width, height), path));
    const QImage plain(path);
    QCOMPARE(plain.size(), QSize(width, height));

    LxPanoInfo record;
    record.path = path;
    // When loading fails, the record's own account of the problem is printed with the test's
    // failure.
    QVERIFY2(record.loadImage(), qPrintable(record.imageProblem()));
    QCOMPARE(record.image->bytesPerLine(), qsizetype(PictureMemory::spreadStride(width)) * 4);
    QVERIFY(nearlySame(*record.image, asShown(plain)));
}

void TestPanoRecord::loadImageFailures()
{
    LxPanoInfo record;
    // A new record has no path, which must be a plain failure and not an error of another kind.
    QVERIFY(!record.loadImage());

    record.path = m_dir.filePath(QStringLiteral("missing.jpg"));
    QVERIFY(!record.loadImage());
    QVERIFY(!record.image);

    QFile notAnImage(m_dir.filePath(QStringLiteral("text.jpg")));
    QVERIFY(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("not a picture");
    notAnImage.close();
    record.path = notAnImage.fileName();
    // Gives the record a picture beforehand, so that the check after the failed load can show it
    // was dropped.
    record.image = QSharedPointer<QImage>::create(4, 2, QImage::Format_RGB32);
    QVERIFY(!record.loadImage());
    QVERIFY(!record.image);   // the old image is gone even though the new one failed
    QCOMPARE(record.width, 0);

    // A whole header whose picture data is cut short: the reader gives no
    // format a value of its kind for it, and loading must not ask for one.
    QFile cutShort(m_dir.filePath(QStringLiteral("cutshort.jpg")));
    QVERIFY(cutShort.open(QIODevice::WriteOnly));
    cutShort.write(QByteArray::fromBase64(
        "/9j/4AAQSkZJRgABAQEAZABkAAD/2wBDAA0JCgsKCA0LCgsODg0PEyAVExISEyczYnKCCQoWFxgZGiUmJygpKjQ1Njc4OTpDREVGR0hJ"
        "SlNUVVZXWFlaY2RlZmdoaWpzdHV2d3h5eoOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2NHa"
        "4eLj5OXm5+jp6vHy8/T19vf4+fr/2gAIAQEAAD8A4j+09K/6A3/kf/7Gv//Z"));
    cutShort.close();
    record.path = cutShort.fileName();
    QVERIFY(!record.loadImage());
    QVERIFY(!record.image);
}

void TestPanoRecord::mapReadBeforeItsSizeGetsLimitsOnLoad()
{
    QImage plan(2000, 1000, QImage::Format_RGB32);
    plan.fill(Qt::white);
    const QString path = writeImage(m_dir, QStringLiteral("plan.png"), plan);
    QVERIFY(!path.isEmpty());

    // As the project file reads a map: no size, the default view, then the
    // stored initial field of view.
    LxPanoInfo map;
    map.path = path;
    map.type = 3;
    map.computeDefaultView();
    // With a size of 0 the limits collapse to 0 and the largest field is 640, as in the "flat of
    // size 0" row. These are the values loading has to put right.
    compareView(map, View{90, 640, 1, 640, 0, 0, 0, 0, 0, 0});
    map.fov = 500;

    QVERIFY(map.loadImage());
    // The stored field of 500 lies within 1 to 2000 and is kept, while the rest is worked out anew
    // from the real size. The limits 320 and 1680 still belong to the default width of 640, not to
    // 500.
    compareView(map, View{90, 500, 1, 2000, 1000, 320, 1680, 500, 240, 760});

    // Only once: a view edited after that is the author's.
    map.yaw = 700;
    // The size is known from the first load, so the second one must fetch the pixels without
    // computing the view again.
    map.releaseImage();
    QVERIFY(map.loadImage());
    QCOMPARE(map.yaw, 700.0f);

    // A stored field outside the real limits gives way to the default.
    LxPanoInfo narrow;
    narrow.path = path;
    narrow.type = 3;
    narrow.computeDefaultView();
    narrow.fov = 5000;
    QVERIFY(narrow.loadImage());
    // 5000 is more than the picture's width of 2000, the largest field allowed, so the default of
    // 640 takes its place.
    QCOMPARE(narrow.fov, 640.0f);

    // A spherical record without a size waits for its image too.
    LxPanoInfo sphere;
    sphere.path = path;
    sphere.computeDefaultView();
    // Without a size the spherical view has the wide limits 1 to 180 and a field of 100. Nothing
    // is changed before loading, so the 2:1 picture then brings the usual 90 and 20 to 140.
    compareView(sphere, View{90, 100, 1, 180, 0, -180, 180, 0, -90, 90});
    QVERIFY(sphere.loadImage());
    compareView(sphere, View{90, 90, 20, 140, 0, -180, 180, 0, -90, 90});
}

void TestPanoRecord::panoramaWithStoredViewKeepsItOnLoad()
{
    QImage pano(400, 200, QImage::Format_RGB32);
    pano.fill(Qt::blue);
    const QString path = writeImage(m_dir, QStringLiteral("pano.jpg"), pano);
    QVERIFY(!path.isEmpty());

    // As the project file reads a panorama: no size, the stored view.
    LxPanoInfo record;
    record.path = path;
    record.yaw = 30;
    record.minYaw = -100;
    record.maxYaw = 100;
    record.fov = 75;
    // computeDefaultView() was not called on this record, unlike in the map test. The load
    // therefore fills in the size but must leave pan, limits and field as stored.
    QVERIFY(record.loadImage());
    QCOMPARE(record.width, 400);
    QCOMPARE(record.yaw, 30.0f);
    QCOMPARE(record.minYaw, -100.0f);
    QCOMPARE(record.maxYaw, 100.0f);
    QCOMPARE(record.fov, 75.0f);
}

void TestPanoRecord::loadsVeryLargeJpeg()
{
    // The program raises the same limit at start-up.
    QImageReader::setAllocationLimit(2048);

    QString path;
    {
        // 16000 * 8000 pixels of 4 bytes are 512,000,000 bytes, about 488 MiB. The inner block
        // frees them before the record loads its own copy, so the two are not in memory together.
        QImage huge(16000, 8000, QImage::Format_RGB32);
        huge.fill(QColor(128, 128, 128));
        path = writeImage(m_dir, QStringLiteral("huge.jpg"), huge);
    }
    QVERIFY(!path.isEmpty());

    LxPanoInfo record;
    record.path = path;
    QVERIFY(record.loadImage());
    QCOMPARE(record.width, 16000);
    QCOMPARE(record.height, 8000);
    QCOMPARE(record.image->format(), QImage::Format_RGB32);
    // The last pixel of the last row, which shows that the picture was decoded to its very end.
    QCOMPARE(qGray(record.image->pixel(15999, 7999)), 128);
}

QTEST_MAIN(TestPanoRecord)
#include "tst_panorecord.moc"
