/*
 * Checks a converter that turns a picture twice as wide as high, azimuth along x and angle from
 * the zenith along y, into a strip of six square faces side by side: four sides, then top and
 * bottom. Small tests pin down where a strip pixel looks in the source and how four neighbouring
 * bytes are blended; a broader one then requires every strip pixel to be the sampler's value at
 * its position. Conversions go through one helper that takes ownership of the returned buffer. The
 * progress and cancel tests listen to the bar inside a real progress dialog, so they also fix the
 * order of the reported values.
 */
#include "publish/cubestripconverter.h"
#include "publish/pixelsampler.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Strip = std::unique_ptr<uchar, decltype(&std::free)>;

// Packed RGB bytes that differ from pixel to pixel and channel to channel.
std::vector<uchar> noiseSource(int width, int height)
{
    std::vector<uchar> bytes(size_t(width) * size_t(height) * 3);
    // The fixed seed and unsigned wrap-around give the same bytes on each run, so a failing pixel
    // can be reproduced.
    uint32_t state = 12345;
    for (uchar &byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = uchar(state >> 23);
    }
    return bytes;
}

// Rows are packed without padding, so width must be that of the buffer passed in: the source's
// width, or six faces for a strip. Nothing is checked against the buffer's end.
const uchar *pixelAt(const uchar *bytes, int width, int x, int y)
{
    return bytes + (size_t(y) * size_t(width) + size_t(x)) * 3;
}

// Runs one conversion and hands its buffer to the caller, to be released with free. A null strip
// is fine, as unique_ptr does not call its deleter then. Pass ok to see the returned flag apart
// from the pointer.
Strip convert(CubeStripConverter &converter, const std::vector<uchar> &source, int width, int height,
              QProgressDialog *dialog = nullptr, int from = 0, int to = 100, bool *ok = nullptr)
{
    // Starting from null would let a refused or cancelled conversion pass the !strip checks
    // without ever having set the pointer.
    uchar *strip = reinterpret_cast<uchar *>(quintptr(1));   // must be replaced
    const bool result = converter.convert(source.data(), width, height, &strip, dialog, from, to);
    if (ok)
        *ok = result;
    return Strip(strip, &std::free);
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus _data
// where there is one. QFETCH finds a column by its name and type, so both must match addColumn.
class TestCubeStripConverter : public QObject
{
    Q_OBJECT

private slots:
    void faceCentresCopyOneSourcePixel_data();
    void faceCentresCopyOneSourcePixel();
    void seamRepeatsTheBorderColumn();
    void topAndBottomMeetTheSideFaces_data();
    void topAndBottomMeetTheSideFaces();
    void positions_data();
    void positions();
    void weights_data();
    void weights();
    void everyPixelIsTheSamplersAtItsPosition_data();
    void everyPixelIsTheSamplersAtItsPosition();
    void progressValues();
    void cancel_data();
    void cancel();
    void refusesEmptyInput();
};

// With faces of 5 the middle pixel of face k is column 5k + 2, row 2. A side face looks at x = 4k
// - 1, so 3, 7 and 11 for faces 1 to 3, while face 0's -1 is expected as 15.
void TestCubeStripConverter::faceCentresCopyOneSourcePixel_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("face 0, at the seam") << 2 << QPointF(15, 4) << QPoint(15, 4);
    QTest::newRow("face 1") << 7 << QPointF(3, 4) << QPoint(3, 4);
    QTest::newRow("face 2, the picture's centre") << 12 << QPointF(7, 4) << QPoint(7, 4);
    QTest::newRow("face 3") << 17 << QPointF(11, 4) << QPoint(11, 4);
    QTest::newRow("top") << 22 << QPointF(15, 0) << QPoint(15, 0);
    // The nadir lies at y = 8, one past the last row of an 8-row picture, so the sample has to
    // fall back to row 7.
    QTest::newRow("bottom takes the last row") << 27 << QPointF(15, 8) << QPoint(15, 7);
}

// These positions are whole numbers, where the cubic weights are 0, 1, 0, 0. The strip must
// therefore hold the source's bytes unchanged, and the noise shows up a neighbour taken by
// mistake.
void TestCubeStripConverter::faceCentresCopyOneSourcePixel()
{
    QFETCH(int, column);
    QFETCH(QPointF, position);
    QFETCH(QPoint, pixel);
    const std::vector<uchar> source = noiseSource(16, 8);
    CubeStripConverter converter(5);
    QCOMPARE(converter.stripWidth(), 30);
    QCOMPARE(converter.faceSize(), 5);

    const QPointF at = converter.sourcePosition(16, 8, column, 2);
    QVERIFY2(qAbs(at.x() - position.x()) < 1e-9 && qAbs(at.y() - position.y()) < 1e-9,
             qPrintable(QString("(%1, %2)").arg(at.x()).arg(at.y())));

    bool ok = false;
    const Strip strip = convert(converter, source, 16, 8, nullptr, 0, 100, &ok);
    QVERIFY(ok);
    const uchar *got = pixelAt(strip.get(), 30, column, 2);
    const uchar *want = pixelAt(source.data(), 16, pixel.x(), pixel.y());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(got), 3),
             QByteArray(reinterpret_cast<const char *>(want), 3));
}

// Just right of face 0's centre the position lies left of the first column:
// the first column is repeated, the last one is not brought round.
void TestCubeStripConverter::seamRepeatsTheBorderColumn()
{
    std::vector<uchar> source(16 * 8 * 3, 0);
    for (int y = 0; y < 8; ++y) {
        source[size_t(y) * 48] = 200;             // first column red
        source[size_t(y) * 48 + 45 + 2] = 200;    // last column blue
    }
    CubeStripConverter converter(5);
    // Column 3's middle is 0.4 of a half face right of the centre: atan(0.4) is 21.8 degrees, or
    // 0.97 source columns, which gives x = -1 + 0.97 = -0.03.
    QVERIFY(converter.sourcePosition(16, 8, 3, 2).x() < 0);
    const Strip strip = convert(converter, source, 16, 8);
    QVERIFY(strip);
    const uchar *pixel = pixelAt(strip.get(), 30, 3, 2);
    // The position is almost on the first column, so red stays near 200. Blue must be exactly 0,
    // since the last column used as left neighbour would mix some in.
    QVERIFY2(pixel[0] > 190, qPrintable(QString::number(pixel[0])));
    QCOMPARE(pixel[2], uchar(0));
}

void TestCubeStripConverter::topAndBottomMeetTheSideFaces_data()
{
    QTest::addColumn<int>("face");
    QTest::addColumn<QPoint>("pixel");   // in the face, 16 x 16
    QTest::addColumn<int>("sideFace");
    // A face of 16 has no middle pixel; 8 is the one just past the middle, and 15 is the last row
    // or column.
    const int m = 8;
    const int e = 15;
    QTest::newRow("top, bottom edge") << 4 << QPoint(m, e) << 0;
    QTest::newRow("top, right edge") << 4 << QPoint(e, m) << 1;
    QTest::newRow("top, top edge") << 4 << QPoint(m, 0) << 2;
    QTest::newRow("top, left edge") << 4 << QPoint(0, m) << 3;
    QTest::newRow("bottom, top edge") << 5 << QPoint(m, 0) << 0;
    QTest::newRow("bottom, right edge") << 5 << QPoint(e, m) << 1;
    QTest::newRow("bottom, bottom edge") << 5 << QPoint(m, e) << 2;
    QTest::newRow("bottom, left edge") << 5 << QPoint(0, m) << 3;
}

// A source in four bands of azimuth, one round each side face's centre
// (red 40 x the face), green marking the upper half: the middle of each edge
// of the top and bottom faces shows its neighbour's band and its own half.
void TestCubeStripConverter::topAndBottomMeetTheSideFaces()
{
    QFETCH(int, face);
    QFETCH(QPoint, pixel);
    QFETCH(int, sideFace);
    const int width = 64;
    const int height = 32;
    std::vector<uchar> source(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Face k looks at column k x width / 4 - 1.
            const int band = ((x + 1 + width / 8) / (width / 4)) % 4;
            // Band 0 lies across the picture's edge: x = 63 gives 72 / 16 = 4, which the remainder
            // turns into 0, the band of x = 0 to 6.
            uchar *p = source.data() + (size_t(y) * width + x) * 3;
            p[0] = uchar(40 * band);
            p[1] = y < height / 2 ? 200 : 0;
        }
    }
    CubeStripConverter converter(16);
    const Strip strip = convert(converter, source, width, height);
    QVERIFY(strip);
    // The chosen pixels look about 43 degrees away from the pole, near row 7.7 or 24.3, and less
    // than one column from a band's centre. The neighbours blended there share one colour, so
    // exact values can be expected.
    const uchar *got = pixelAt(strip.get(), 96, face * 16 + pixel.x(), pixel.y());
    QCOMPARE(int(got[0]), 40 * sideFace);
    QCOMPARE(int(got[1]), face == 4 ? 200 : 0);
}

// Pixel 300 of 600 has its middle half a pixel past the face's centre: atan(0.5 / 300) x 1000 / pi
// = 0.53 source pixels. Face 0 thus gives -1 + 0.53 = -0.47, which stays negative, while pixel 299
// gives -1.53, brought round to 1998.47.
void TestCubeStripConverter::positions_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QPointF>("position");
    QTest::newRow("right of face 0's centre") << QPoint(300, 300) << QPointF(-0.47, 500.53);
    QTest::newRow("left of and above face 0's centre") << QPoint(299, 299) << QPointF(1998.47, 499.47);
    QTest::newRow("face 2") << QPoint(1500, 300) << QPointF(999.53, 500.53);
}

void TestCubeStripConverter::positions()
{
    QFETCH(QPoint, pixel);
    QFETCH(QPointF, position);
    // The expected positions are rounded to two decimals, hence the tolerance of 0.005.
    const QPointF at = CubeStripConverter(600).sourcePosition(2000, 1000, pixel.x(), pixel.y());
    QVERIFY2(qAbs(at.x() - position.x()) < 0.005 && qAbs(at.y() - position.y()) < 0.005,
             qPrintable(QString("(%1, %2)").arg(at.x()).arg(at.y())));
}

void TestCubeStripConverter::weights_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<QList<double>>("weights");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<int>("result");
    const QList<double> half{-0.125, 0.625, 0.625, -0.125};
    QTest::newRow("t 0 keeps the second") << 0.0 << QList<double>{0, 1, 0, 0} << QList<int>{9, 80, 7, 6} << 80;
    QTest::newRow("t 1 keeps the third") << 1.0 << QList<double>{0, 0, 1, 0} << QList<int>{9, 80, 7, 6} << 7;
    // 0.625 x 255 - 0.125 x 255 = 127.5, which must become 128.
    QTest::newRow("t 0.5, rounded half up") << 0.5 << half << QList<int>{0, 0, 255, 255} << 128;
    QTest::newRow("t 0.5, clamped from 319") << 0.5 << half << QList<int>{0, 255, 255, 0} << 255;
    // The two outer weights are negative, so bright outer pixels beside dark inner ones add up to
    // -63.75; without clamping, the conversion to a byte could wrap to a bright value.
    QTest::newRow("t 0.5, clamped from -63") << 0.5 << half << QList<int>{255, 0, 0, 255} << 0;
}

void TestCubeStripConverter::weights()
{
    QFETCH(double, t);
    QFETCH(QList<double>, weights);
    QFETCH(QList<int>, bytes);
    QFETCH(int, result);
    const PixelSampler::Weights w = PixelSampler::cubicWeights(t);
    for (int m = 0; m < 4; ++m)
        QCOMPARE(w[size_t(m)] + 1, weights[m] + 1);   // + 1: -0 and 0 compare equal
    QCOMPARE(int(PixelSampler::weightedByte(uchar(bytes[0]), uchar(bytes[1]), uchar(bytes[2]),
                                            uchar(bytes[3]), w)),
             result);
}

// The rows are computed from tables and on threads; each pixel must still be
// the sampler's value at the pixel's position, seams, poles and face borders
// included.
void TestCubeStripConverter::everyPixelIsTheSamplersAtItsPosition_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("faceSize");
    QTest::addColumn<int>("threads");
    QTest::newRow("16 x 8, faces of 5") << 8 << 5 << 1;
    // A face of one pixel has only its centre, so this row tests the seam and both poles alone.
    QTest::newRow("16 x 8, faces of 1") << 8 << 1 << 1;
    QTest::newRow("40 x 20, faces of 12, 3 threads") << 20 << 12 << 3;
    QTest::newRow("24 x 12, faces larger than the source, 4 threads") << 12 << 17 << 4;
    // Two rows for five threads leave some threads without work, and the strip must still be
    // complete.
    QTest::newRow("more threads than rows") << 8 << 2 << 5;
}

void TestCubeStripConverter::everyPixelIsTheSamplersAtItsPosition()
{
    QFETCH(int, height);
    QFETCH(int, faceSize);
    QFETCH(int, threads);
    const int width = 2 * height;
    const std::vector<uchar> source = noiseSource(width, height);
    CubeStripConverter converter(faceSize);
    converter.setThreadCount(threads);
    const Strip strip = convert(converter, source, width, height);
    QVERIFY(strip);
    for (int row = 0; row < faceSize; ++row) {
        for (int column = 0; column < 6 * faceSize; ++column) {
            const QPointF at = converter.sourcePosition(width, height, column, row);
            // The bytes must match without tolerance, so a change to the converter's tables has to
            // keep the same rounding as the direct call.
            const PixelSampler::Rgb want =
                PixelSampler::sampleBicubic(width, height, source.data(), at.x(), at.y());
            const uchar *got = pixelAt(strip.get(), 6 * faceSize, column, row);
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                QFAIL(qPrintable(QString("pixel (%1, %2)").arg(column).arg(row)));
        }
    }
}

void TestCubeStripConverter::progressValues()
{
    QCOMPARE(CubeStripConverter::progressAfterRow(0, 600, 51, 75), 51);
    // The share is rounded down: 299 x 24 / 600 = 11.96 gives 51 + 11 = 62, and row 300 is the
    // first to reach 63.
    QCOMPARE(CubeStripConverter::progressAfterRow(299, 600, 51, 75), 62);
    QCOMPARE(CubeStripConverter::progressAfterRow(300, 600, 51, 75), 63);
    QCOMPARE(CubeStripConverter::progressAfterRow(599, 600, 51, 75), 74);

    QProgressDialog dialog;
    dialog.setRange(0, 100);
    QList<int> values;
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) { values << value; });
    const std::vector<uchar> source = noiseSource(16, 8);
    CubeStripConverter converter(600);
    converter.setThreadCount(3);
    const Strip strip = convert(converter, source, 16, 8, &dialog, 51, 75);
    QVERIFY(strip);
    // Each value must arrive once and in order, even with three threads. The bar signals only
    // changes, so the 25 rows that share a value count once. The last row gives 74, so the closing
    // 75 has to be set after the rows.
    QList<int> expected;
    for (int value = 51; value <= 75; ++value)
        expected << value;
    QCOMPARE(values, expected);
}

void TestCubeStripConverter::cancel_data()
{
    QTest::addColumn<int>("cancelAt");   // -1: before the conversion
    QTest::addColumn<int>("threads");
    QTest::newRow("before the first row") << -1 << 1;
    QTest::newRow("during row 10") << 10 << 1;
    QTest::newRow("during row 10, 3 threads") << 10 << 3;
}

void TestCubeStripConverter::cancel()
{
    QFETCH(int, cancelAt);
    QFETCH(int, threads);
    // With 100 rows from 0 to 100 the value after row i is i.
    QProgressDialog dialog;
    dialog.setRange(0, 100);
    QList<int> values;
    auto *bar = dialog.findChild<QProgressBar *>();
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
        // A reset bar stands one below its minimum, here at -1, which is no progress value. The
        // value is stored before cancelling, so the one that triggers the cancel is in the list.
        if (value >= 0)
            values << value;
        if (value == cancelAt)
            dialog.cancel();
    });
    if (cancelAt < 0)
        dialog.cancel();
    const std::vector<uchar> source = noiseSource(16, 8);
    CubeStripConverter converter(100);
    converter.setThreadCount(threads);
    bool ok = true;
    const Strip strip = convert(converter, source, 16, 8, &dialog, 0, 100, &ok);
    QVERIFY(!ok);
    QVERIFY(!strip);
    // After cancelling at 10 no later value may appear, whatever the other threads had finished. A
    // dialog cancelled beforehand still gets the starting value 0, and no more.
    QCOMPARE(values.isEmpty() ? -1 : values.last(), cancelAt < 0 ? 0 : cancelAt);
}

// A face size of 0 and a picture of 0 x 0 must each return false and set the pointer to null, even
// though the source buffer itself holds data.
void TestCubeStripConverter::refusesEmptyInput()
{
    const std::vector<uchar> source = noiseSource(16, 8);
    CubeStripConverter noFaces(0);
    bool ok = true;
    QVERIFY(!convert(noFaces, source, 16, 8, nullptr, 0, 100, &ok) && !ok);
    CubeStripConverter converter(5);
    QVERIFY(!convert(converter, source, 0, 0, nullptr, 0, 100, &ok) && !ok);
}

// Progress dialogs are widgets and need an application object, which this macro creates before
// running the tests.
QTEST_MAIN(TestCubeStripConverter)
#include "tst_cubestripconverter.moc"
