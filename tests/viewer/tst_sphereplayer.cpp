/*
 * Draws synthetic panoramas into plain pixel buffers and checks the sphere renderer's limits, its
 * mapping between screen and picture, and its pixels. The usual sequence is to fill a record,
 * attach a Frame to the player, bind the record, then move the view or render; the last test shows
 * that buffer and record may also come in the other order. Expected values are worked out from the
 * picture's pattern, taken from the player's own mapping, or drawn a second time by another path.
 * Records hold degrees with pan 0 in the middle of the picture, while the player works in radians
 * from its left edge. The vector switches of LxSpanFiller are shared by all players, so the test
 * that changes them puts them back.
 */
#include "panofixtures.h"

#include "viewer/lxsphereplayer.h"

#include <QtTest>

using namespace PanoFixtures;

namespace {

// A sphere of 4096 x 2048 whose every column and row has its own colour, so
// that a sample a unit off shows in the pixels, viewed at yaw 37.
auto hashedPanorama(float pitchDeg, float fovDeg)
{
    auto pano = makePano(0, makeImage(4096, 2048, [](int x, int y) {
        // The odd multipliers keep the products of different columns, and of different rows, apart
        // modulo 2^32. The shift then brings high bits down into the 24 that become the colour.
        uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 2246822519u;
        h ^= h >> 15;
        return h & 0xFFFFFFu;
    }));
    pano->pitch = pitchDeg;
    pano->fov = fovDeg;
    pano->yaw = 37;
    return pano;
}

} // namespace

class TestSpherePlayer : public QObject
{
    Q_OBJECT

private slots:
    void fullSphereGeometry();
    void centreShowsMiddleColumnAndHorizon();
    void colourBandsAtCentreAndEdges_data();
    void colourBandsAtCentreAndEdges();
    void yawWrapsIntoOneTurn_data();
    void yawWrapsIntoOneTurn();
    void fovLimitsOnFullTurn();
    void squareRootTableEnd();
    void blend_data();
    void blend();
    void pitchBeyondPoleIsIgnored();
    void degenerateLimitsDrawNothing_data();
    void degenerateLimitsDrawNothing();
    void reportsWholeDegrees();
    void itemsWithoutProjection();
    void pointBehindViewer();
    void placedItemsAreDrawnWhereTheyWerePlaced();
    void narrowFieldsDrawWithoutOverflow_data();
    void narrowFieldsDrawWithoutOverflow();
    void drawnColumnsNearThePoleFollowTheMapping();
    void threadedFrameIsIdentical();
    void vectorPathsDrawTheSameFrame_data();
    void vectorPathsDrawTheSameFrame();
    void framesKeepTheirPixels_data();
    void framesKeepTheirPixels();
    void partialSphereRefusesViewsOffThePicture();
    void seekStopsInsideYawRange();
    void roundTripScreenToPano_data();
    void roundTripScreenToPano();
    void roundTripPanoToScreen_data();
    void roundTripPanoToScreen();
    void bufferBeforeOrAfterBinding();
};

// Checks what binding alone derives from a 4096 x 2048 picture, before anything is rendered. The
// record's default pan 0 becomes yaw pi, half a turn from the left edge.
void TestSpherePlayer::fullSphereGeometry()
{
    auto pano = makePano(0, bandImage(4096, 2048, 9, 1024));
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());

    QVERIFY(player.isReady());
    QCOMPARE(player.imageWidth(), 4096);
    QCOMPARE(player.imageHeight(), 2048);
    QCOMPARE(player.yaw(), LxPanoPlayer::Pi);
    QCOMPARE(player.pitch(), 0.0f);
    QCOMPARE(player.fov(), 90 * Degree);
    QCOMPARE(player.speedUnit(), 0.0031415927f);

    // Starting at -1 makes an output that was never written fail the comparison.
    int ix = -1;
    int iy = -1;
    float yawDeg = 0;
    float pitchDeg = 0;
    player.screenToPano(320, 240, &ix, &iy, &yawDeg, &pitchDeg);
    QCOMPARE(ix, 2048);
    QCOMPARE(iy, 1024);
    // The reported yaw counts from the picture's left edge, so the middle is 180. At a field of 90
    // degrees the focal length is 320 pixels and a pixel at the centre spans about 0.18 degrees,
    // which the tolerance of 0.2 covers.
    QVERIFY(std::fabs(yawDeg - 180) < 0.2f);
    QVERIFY(std::fabs(pitchDeg) < 0.2f);
}

void TestSpherePlayer::centreShowsMiddleColumnAndHorizon()
{
    // White middle column and horizon row on black.
    const int N = 4096;
    const int c = 2048;
    auto pano = makePano(0, makeImage(N, c, [=](int x, int y) {
        return (x == N / 2 || y == c / 2) ? 0xFFFFFFu : 0u;
    }));
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());

    // Row 100 lies off the horizon and column 100 off the middle column, so each scan meets just
    // one of the two white lines. One channel is enough to tell white from black.
    int brightestColumn = -1;
    int brightestRow = -1;
    uint32_t best = 0;
    for (int x = 0; x < frame.width; ++x) {
        const uint32_t v = frame.at(x, 100) & 0xFF;
        if (v > best) {
            best = v;
            brightestColumn = x;
        }
    }
    best = 0;
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t v = frame.at(100, y) & 0xFF;
        if (v > best) {
            best = v;
            brightestRow = y;
        }
    }
    // The middle of a view of even size falls between two pixels, so either neighbour may be the
    // brightest.
    QVERIFY2(std::abs(brightestColumn - 320) <= 1, qPrintable(QString::number(brightestColumn)));
    QVERIFY2(std::abs(brightestRow - 240) <= 1, qPrintable(QString::number(brightestRow)));
}

void TestSpherePlayer::colourBandsAtCentreAndEdges_data()
{
    QTest::addColumn<float>("yawDeg");
    QTest::addColumn<int>("centreBand");
    QTest::addColumn<int>("leftBand");
    QTest::addColumn<int>("rightBand");

    // Nine bands of 40 degrees from the image's left edge (document pan -180).
    QTest::newRow("pan 0") << 0.0f << 4 << 3 << 5;
    QTest::newRow("pan 90") << 90.0f << 6 << 5 << 7;
    // Pan -150 lies 30 degrees from the left edge, in band 0. The field of 90 degrees reaches from
    // -15 to 75: the left side wraps to 345 and 345 / 40 gives band 8, the right side gives 75 /
    // 40, band 1.
    QTest::newRow("pan -150 across the seam") << -150.0f << 0 << 8 << 1;
}

void TestSpherePlayer::colourBandsAtCentreAndEdges()
{
    QFETCH(float, yawDeg);
    QFETCH(int, centreBand);
    QFETCH(int, leftBand);
    QFETCH(int, rightBand);

    auto pano = makePano(0, bandImage(3600, 1800, 9, 900));
    pano->yaw = yawDeg;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    QVERIFY(frame.allOpaque());

    // The probes keep a few pixels away from the centre and the borders. At 90 degrees across, the
    // outer ones look nearly 45 degrees to either side.
    QCOMPARE(bandOf(frame.at(330, 240)), centreBand);
    QCOMPARE(bandOf(frame.at(2, 240)), leftBand);
    QCOMPARE(bandOf(frame.at(637, 240)), rightBand);
    // Green tells the upper part of the picture, 200, from the lower, 40, so a view drawn upside
    // down fails here.
    QCOMPARE(greenOf(frame.at(320, 5)), 200);
    QCOMPARE(greenOf(frame.at(320, 475)), 40);
}

void TestSpherePlayer::yawWrapsIntoOneTurn_data()
{
    QTest::addColumn<float>("requested");
    QTest::addColumn<float>("stored");
    QTest::newRow("negative") << -0.1f << LxPanoPlayer::TwoPi - 0.1f;
    // Exactly one turn is a valid yaw of its own and must not become 0.
    QTest::newRow("full turn stays") << LxPanoPlayer::TwoPi << LxPanoPlayer::TwoPi;
    // The expected value is 1 written as a float sum and difference, so that it carries the
    // rounding of taking one turn off 1 + 2 pi.
    QTest::newRow("beyond a turn") << LxPanoPlayer::TwoPi + 1.0f << 1.0f + LxPanoPlayer::TwoPi - LxPanoPlayer::TwoPi;
}

void TestSpherePlayer::yawWrapsIntoOneTurn()
{
    QFETCH(float, requested);
    QFETCH(float, stored);
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    player.setYaw(requested, false);
    QCOMPARE(player.yaw(), stored);
}

void TestSpherePlayer::fovLimitsOnFullTurn()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.yawMax() - player.yawMin(), LxPanoPlayer::TwoPi);
    player.setFovMax(3.0f);
    QCOMPARE(player.fovMax(), 2.6179938f);
    player.setFovMin(0.05f);
    QCOMPARE(player.fovMin(), 0.17453292f);

    // The view moves only within the limits.
    player.setFov(3.0f);
    // A field outside the limits is moved to the nearest one, whereas setPitch ignores a value it
    // cannot take.
    QCOMPARE(player.fov(), 2.6179938f);
    player.setFov(0.01f);
    QCOMPARE(player.fov(), 0.17453292f);
}

// The entries are factors scaled by 4096. Entry 4096 belongs to equal legs: 4096 x sqrt(2) is
// 5792.6, cut down to 5792. A leg of 1000 then gives 1000 x 5792 / 4096 = 1414, not above the true
// 1414.2.
void TestSpherePlayer::squareRootTableEnd()
{
    LxSpanFiller filler;
    QCOMPARE(filler.sqrtEntry(0), 4096);
    QCOMPARE(filler.sqrtEntry(4096), 5792);
    // Equal legs never come out longer than the hypotenuse.
    QVERIFY(int64_t(1000) * filler.sqrtEntry(4096) >> 12 <= 1414);
}

// The weights count in 256ths towards the right and the lower pixel. Red of the four corners,
// traced: the upper row gives (16 x 219 + 240 x 37) >> 8 = 48, the lower (128 x 219 + 48 x 37) >>
// 8 = 116, and down the two (48 x 55 + 116 x 201) >> 8 = 101, which is 0x65. Rounding once at the
// end instead could change the result.
void TestSpherePlayer::blend_data()
{
    QTest::addColumn<uint>("p00");
    QTest::addColumn<uint>("p01");
    QTest::addColumn<uint>("p10");
    QTest::addColumn<uint>("p11");
    QTest::addColumn<uint>("wx");
    QTest::addColumn<uint>("wy");
    QTest::addColumn<uint>("expected");

    // With both weights 0 the white neighbours must not leak in. The result is opaque although the
    // pixel's own top byte is 0.
    QTest::newRow("own pixel") << 0x00123456u << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu << 0u << 0u
                               << 0xFF123456u;
    QTest::newRow("white stays white") << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu << 0xFFFFFFFFu
                                       << 255u << 255u << 0xFFFFFFFFu;
    // 0xFE at weight 128 halves to 0x7F. Both rows are equal, so the weight of 77 downwards must
    // change nothing.
    QTest::newRow("half across") << 0xFF000000u << 0xFFFEFEFEu << 0xFF000000u << 0xFFFEFEFEu << 128u
                                 << 77u << 0xFF7F7F7Fu;
    // 0xFF halves to 127.5 and is cut to 0x7F. The weight of 200 across runs between equal pixels
    // and has no effect.
    QTest::newRow("half down") << 0xFF0000FFu << 0xFF0000FFu << 0xFFFF0000u << 0xFFFF0000u << 200u
                               << 128u << 0xFF7F007Fu;
    // Every channel of every corner its own, both weights off the middle:
    // each row across first, each step dropping its low 8 bits.
    QTest::newRow("four corners") << 0xFF10E040u << 0xFFF02080u << 0xFF8040C0u << 0xFF30A010u << 37u
                                  << 201u << 0xFF656692u;
}

void TestSpherePlayer::blend()
{
    QFETCH(uint, p00);
    QFETCH(uint, p01);
    QFETCH(uint, p10);
    QFETCH(uint, p11);
    QFETCH(uint, wx);
    QFETCH(uint, wy);
    QFETCH(uint, expected);
    QCOMPARE(LxPanoPlayer::blend(p00, p01, p10, p11, wx, wy), expected);
    // Reading the four pixels from an image gives the same.
    const uint32_t image[6] = {p00, p01, 0x12345678u, p10, p11, 0x9ABCDEF0u};
    // The image has rows of 3 pixels. The third of each row is filler that would show in the
    // result if the stride were taken wrongly.
    QCOMPARE(LxPanoPlayer::blendAt(image, 3, wx, wy), expected);
    // Two places of one row at once, each with its own weight across: the
    // second reads the mirrored pixels with the mirrored weight.
    const uint32_t mirrored[6] = {p01, p00, 0x0F0F0F0Fu, p11, p10, 0xF0F0F0F0u};
    uint32_t first = 0;
    uint32_t second = 0;
    // For a weight of 0 the mirrored weight is 256, which does not fit 8 bits, so the pair version
    // has to accept the whole range from 0 to 256.
    LxPanoPlayer::blendPairAt(image, mirrored, 3, wx, 256 - wx, wy, &first, &second);
    QCOMPARE(first, expected);
    QCOMPARE(second, LxPanoPlayer::blend(p01, p00, p11, p10, 256 - wx, wy));
}

// The poles lie at pi / 2, about 1.5708, so 1.6 is just past one. Such a pitch is dropped and the
// last good one, 0.3, stays; it is not moved to the pole.
void TestSpherePlayer::pitchBeyondPoleIsIgnored()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());

    player.setPitch(0.3f);
    QCOMPARE(player.pitch(), 0.3f);
    player.setPitch(1.6f);
    QCOMPARE(player.pitch(), 0.3f);
    player.setPitch(-1.6f);
    QCOMPARE(player.pitch(), 0.3f);
}

void TestSpherePlayer::degenerateLimitsDrawNothing_data()
{
    QTest::addColumn<bool>("pitchLimits");
    QTest::newRow("equal pitch limits") << true;
    QTest::newRow("equal yaw limits") << false;
}

// Equal limits leave the view no range, so the player never becomes ready and render returns
// false. The buffer starts out with a marker value, and finding it afterwards at the centre shows
// that the refused render did not paint there.
void TestSpherePlayer::degenerateLimitsDrawNothing()
{
    QFETCH(bool, pitchLimits);
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    if (pitchLimits)
        pano->maxPitch = pano->minPitch = 10;
    else
        pano->maxYaw = pano->minYaw = 10;
    Frame frame(320, 240, 0x12345678);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(!player.isReady());
    QVERIFY(!player.render());
    QCOMPARE(frame.at(160, 120), 0x12345678u);
}

void TestSpherePlayer::reportsWholeDegrees()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QList<QVector<int>> reports;
    player.setViewReporter([&](int yaw, int pitch, int fov) { reports.append({yaw, pitch, fov}); });

    // Yaw 3 pi / 2 is 270 degrees from the left edge, reported as pan 90. A pitch of 0.1 radians
    // is 5.73 degrees and is rounded to 6; the second view gives -6, so negative angles round to
    // the nearest degree as well.
    player.setView(3 * LxPanoPlayer::Pi / 2, 0.1f, 1.5708f);
    QVERIFY(player.render());
    // Setting the view and rendering it make one report between them, not two.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first(), (QVector<int>{90, 6, 90}));

    player.setView(LxPanoPlayer::Pi / 2, -0.1f, 1.5708f);
    QVERIFY(player.render());
    QCOMPARE(reports.last(), (QVector<int>{-90, -6, 90}));
}

// An item that has no projection is reported at -5000, both with nothing bound and after a
// successful render.
void TestSpherePlayer::itemsWithoutProjection()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    QCOMPARE(player.itemScreenX(0), -5000);
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    QCOMPARE(player.itemScreenX(0), -5000);
    QCOMPARE(player.itemScreenY(0), -5000);
}

void TestSpherePlayer::pointBehindViewer()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    Frame frame(320, 240);
    LxSpherePlayer player;
    float x = 7;
    float y = 7;
    // The starting value of 7 shows whether the call wrote to its outputs.
    player.panoToScreen(0, 0, 10, 10, &x, &y);
    QCOMPARE(x, 7.0f);   // nothing bound: untouched

    frame.attach(player);
    player.setPanoInfo(pano.get());
    // The image's left edge lies behind a view of its middle.
    player.panoToScreen(0, 0, 0, 512, &x, &y);
    // Column 0 is half a turn from the default yaw. A point behind the viewer has no place on the
    // screen and yields the fixed pair -100, -100, so callers can tell it from a point in view.
    QCOMPARE(x, -100.0f);
    QCOMPARE(y, -100.0f);
}

void TestSpherePlayer::placedItemsAreDrawnWhereTheyWerePlaced()
{
    auto pano = makePano(0, bandImage(8192, 4096, 9, 2048));
    pano->pitch = 20;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    // The points cover the centre and places close to the corners, where the projection stretches
    // most. The pitch of 20 makes rows and columns depend on each other.
    QCOMPARE(placedItemMisses(*pano, player, {{320, 240}, {10, 15}, {600, 400}, {100, 470}}), 0);

    // Turned half a turn away, they are behind the viewer.
    player.setYaw(player.yaw() + LxPanoPlayer::Pi, false);
    QVERIFY(player.render());
    // Items behind the viewer are parked 10000 pixels beyond the view's width and height, unlike
    // the -100 that panoToScreen returns for such a point.
    QCOMPARE(itemPosition(player, 0), QPoint(640 + 10000, 480 + 10000));
}

void TestSpherePlayer::narrowFieldsDrawWithoutOverflow_data()
{
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<int>("viewWidth");
    QTest::addColumn<int>("viewHeight");
    QTest::addColumn<float>("fovDeg");
    QTest::addColumn<float>("pitchDeg");

    // These views magnify strongly: 10 degrees of a 2000 pixel turn are about 56 columns,
    // stretched over 1024 screen pixels, some 18 for each.
    QTest::newRow("2000 px panorama, 10 degrees, 1024 view") << 2000 << 1024 << 768 << 10.0f << 0.0f;
    QTest::newRow("4000 px panorama, 10 degrees, 1600 stage") << 4000 << 1600 << 900 << 10.0f << 30.0f;
    QTest::newRow("512 px panorama, wide 1920 view") << 512 << 1920 << 1080 << 60.0f << -40.0f;
}

void TestSpherePlayer::narrowFieldsDrawWithoutOverflow()
{
    QFETCH(int, imageWidth);
    QFETCH(int, viewWidth);
    QFETCH(int, viewHeight);
    QFETCH(float, fovDeg);
    QFETCH(float, pitchDeg);

    const QImage image = gradientImage(imageWidth, imageWidth / 2);
    auto pano = makePano(0, image);
    // The lower limit has to admit the 10 degree rows. The check of fov() below confirms that the
    // requested field was kept, as a wider one would make the test easier than it claims.
    pano->minFov = 10;
    pano->fov = fovDeg;
    pano->pitch = pitchDeg;
    pano->yaw = 30;
    Frame frame(viewWidth, viewHeight);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.fov(), fovDeg * Degree);
    QVERIFY(player.render());
    QVERIFY(frame.allOpaque());
    // What is drawn is what the mapping says lies there.
    const int mismatches = mappingMismatches(player, frame, image, 37, 6,
                                             [](int x, int y) { return QPoint(x, y); });
    QCOMPARE(mismatches, 0);
}

void TestSpherePlayer::drawnColumnsNearThePoleFollowTheMapping()
{
    // Red is the image column modulo 256, so a drawn pixel tells the column
    // it was sampled at. Close to the zenith the column turns fast along a
    // screen row; every pixel must still show the column of the ray through
    // its centre.
    const int N = 2048;
    auto pano = makePano(0, makeImage(N, N / 2, [](int x, int) { return uint32_t(x & 255) << 16; }));
    pano->pitch = -80;
    pano->yaw = 50;
    const int width = 320;
    const int height = 240;
    Frame frame(width, height);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.pitch(), -80 * Degree);
    QVERIFY(player.render());

    // Negative pitch looks up, so e is the elevation, 80 degrees. Half the width, 160, over tan(45
    // degrees) gives a focal length of 160 pixels.
    const double e = -double(player.pitch());
    const double focal = (width / 2) / std::tan(double(player.fov()) / 2);
    // The zenith lies focal x tan(10 degrees), 28 pixels, above the centre.
    const int poleY = height / 2 - int(focal * std::tan(M_PI / 2 - e) + 0.5);
    int checked = 0;
    double worst = 0;
    for (int y = poleY - 40; y < poleY + 40; ++y) {
        for (int x = width / 2 - 40; x < width / 2 + 40; ++x) {
            // Rays go through pixel centres, hence the half pixel in both directions. Up is
            // counted from the middle of the view and grows towards the top.
            const double dx = x + 0.5 - width / 2;
            const double up = height / 2 - 0.5 - y;
            // Three pixels from the pole, one pixel along the ring turns about a third of a
            // radian, over 100 of the 2048 columns. Closer in, no single column stands for a
            // pixel.
            if (dx * dx + (y - poleY) * (y - poleY) < 9)
                continue;
            // The horizontal part of the ray once the view is tilted by e. It passes zero at the
            // zenith: with up = 28.2, both 160 x cos(80 degrees) and 28.2 x sin(80 degrees) are
            // 27.8. Beyond that it is negative, and atan2 turns the column to the far side.
            const double forward = focal * std::cos(e) - up * std::sin(e);
            // The angle from the view direction plus the yaw is turned into columns. Column
            // centres lie half a column in, so 0.5 is taken off.
            const double column = (std::atan2(dx, forward) + double(player.yaw())) * N / (2 * M_PI) - 0.5;
            // Taking the remainder through floor keeps it within 0 to 256 for negative columns
            // too.
            const double expected = column - 256 * std::floor(column / 256);
            const int drawn = int((frame.at(x, y) >> 16) & 0xFF);
            // Columns 255 and 256 blend into nothing in particular.
            if (expected < 2 || expected > 253)
                continue;
            ++checked;
            const double miss = std::fabs(drawn - expected);
            // Red runs in a circle of 256, so the shorter way round is the miss: 254 against 2 is
            // 4, not 252.
            worst = std::max(worst, std::min(miss, 256 - miss));
        }
    }
    // Of the 6400 pixels in the square only a few may be skipped; without this bound a test that
    // skipped nearly all of them would still pass.
    QVERIFY(checked > 5000);
    // The 8-bit blend rounds down by up to one step.
    QVERIFY2(worst < 2, qPrintable(QString::number(worst)));
}

// One player draws both frames. The record stays bound and the view unchanged while the buffer is
// swapped, so the second frame differs only in being drawn with 4 render threads.
void TestSpherePlayer::threadedFrameIsIdentical()
{
    auto pano = makePano(0, gradientImage(4096, 2048));
    pano->pitch = -50;
    Frame single(800, 600);
    Frame threaded(800, 600);
    LxSpherePlayer player;
    single.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    player.setRenderThreads(4);
    threaded.attach(player);
    QVERIFY(player.render());
    QVERIFY(single.pixels == threaded.pixels);
}

void TestSpherePlayer::vectorPathsDrawTheSameFrame_data()
{
    QTest::addColumn<float>("pitchDeg");
    QTest::addColumn<float>("fovDeg");

    QTest::newRow("level") << 0.0f << 90.0f;
    QTest::newRow("45 up") << -45.0f << 90.0f;
    QTest::newRow("80 up") << -80.0f << 90.0f;
    QTest::newRow("zenith") << -90.0f << 90.0f;
    QTest::newRow("89.5 down") << 89.5f << 90.0f;
    QTest::newRow("nadir, wide") << 90.0f << 120.0f;
    QTest::newRow("level, field 150") << 0.0f << 150.0f;
}

// Compares the vector paths with the plain one on a picture where a sample one unit off changes
// the colour. Paths the processor lacks are left out, and with neither the test is skipped.
void TestSpherePlayer::vectorPathsDrawTheSameFrame()
{
    QFETCH(float, pitchDeg);
    QFETCH(float, fovDeg);
    const bool fourWide = LxSpanFiller::fourWideDivisions();
    const bool wideBlending = LxSpanFiller::wideBlending();
    if (!fourWide && !wideBlending)
        QSKIP("the processor has no AVX2");

    auto pano = hashedPanorama(pitchDeg, fovDeg);
    LxSpherePlayer player;
    // The switches are put back before the lambda returns, so a comparison that fails and ends the
    // test leaves them as they were found. A failed render comes back empty.
    const auto draw = [&](bool divisions, bool blending) {
        LxSpanFiller::setFourWideDivisions(divisions);
        LxSpanFiller::setWideBlending(blending);
        // An odd width: the last segment of each half has an odd count.
        Frame frame(1285, 720);
        frame.attach(player);
        player.setPanoInfo(pano.get());
        const bool drawn = player.render();
        LxSpanFiller::setFourWideDivisions(fourWide);
        LxSpanFiller::setWideBlending(wideBlending);
        return drawn ? frame.pixels : decltype(frame.pixels)();
    };
    // The plain SSE2 paths draw the reference; each vector path alone and
    // both together must draw it pixel for pixel.
    const auto plain = draw(false, false);
    // If rendering failed for every path, the empty results would compare equal.
    QVERIFY(!plain.empty());
    if (fourWide)
        QVERIFY(draw(true, false) == plain);
    if (wideBlending)
        QVERIFY(draw(false, true) == plain);
    QVERIFY(draw(fourWide, wideBlending) == plain);
}

// The digests belong to exactly this picture, yaw, and view of 1285 x 720. Changing any of them,
// or hashedPanorama, calls for new digests from a drawing known to be right.
void TestSpherePlayer::framesKeepTheirPixels_data()
{
    QTest::addColumn<float>("pitchDeg");
    QTest::addColumn<float>("fovDeg");
    QTest::addColumn<quint64>("digest");

    QTest::newRow("level, field 150") << 0.0f << 150.0f << Q_UINT64_C(3126604093286008121);
    QTest::newRow("80 up") << -80.0f << 90.0f << Q_UINT64_C(655140355031894700);
    QTest::newRow("zenith") << -90.0f << 90.0f << Q_UINT64_C(5033673644288233874);
    QTest::newRow("89.5 down, field 40") << 89.5f << 40.0f << Q_UINT64_C(18437960757749543498);
}

// The renderer's speed-ups keep every pixel: frames of views from level to
// the poles, with the pixels sampled one by one beside a pole, digested and
// compared with those the plain per-pixel drawing gave.
void TestSpherePlayer::framesKeepTheirPixels()
{
    QFETCH(float, pitchDeg);
    QFETCH(float, fovDeg);
    QFETCH(quint64, digest);

    auto pano = hashedPanorama(pitchDeg, fovDeg);
    Frame frame(1285, 720);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    quint64 hash = Q_UINT64_C(14695981039346656037);
    // Each pixel is mixed in and multiplied before the next, so the digest depends on the order of
    // the pixels as well as their values. The unsigned product wraps modulo 2^64 by definition.
    for (uint32_t p : frame.pixels) {
        hash ^= p;
        hash *= Q_UINT64_C(1099511628211);
    }
    QCOMPARE(hash, digest);
}

void TestSpherePlayer::partialSphereRefusesViewsOffThePicture()
{
    // 360 x 90 degrees, the horizon in the middle.
    auto pano = makePano(0, bandImage(4000, 1000, 9, 500));
    // At 60 degrees across 640 pixels the focal length is 554, so the view reaches 23.4 degrees
    // above and below its centre. The picture ends at 45: a pitch of -5 reaches 28.4 and fits, -40
    // would reach 63.4 and is refused.
    pano->fov = 60;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    QCOMPARE(player.imageHeight(), 2000);   // rows of the full sphere

    const float pitch = player.pitch();
    player.setPitch(-40 * Degree);   // the top edge would pass the picture
    QCOMPARE(player.pitch(), pitch);
    player.setPitch(-5 * Degree);
    QCOMPARE(player.pitch(), -5 * Degree);
    QVERIFY(player.render());
    // At 5 degrees up the horizon is still in view, so the top shows the upper part of the picture
    // and the bottom the lower.
    QCOMPARE(greenOf(frame.at(320, 1)), 200);
    QCOMPARE(greenOf(frame.at(320, 478)), 40);
}

void TestSpherePlayer::seekStopsInsideYawRange()
{
    // A half turn: pans -180 .. 0 in document degrees.
    auto pano = makePano(0, bandImage(2000, 1000, 9, 500));
    // The picture's width now stands for 180 degrees instead of a full turn, and its top edge lies
    // 45 degrees above the horizon. The limits below match those edges.
    pano->hfov = 180;
    pano->aboveFov = 45;
    pano->maxYaw = 0;
    pano->minYaw = -180;
    pano->yaw = -90;
    pano->fov = 60;
    pano->maxPitch = 45;
    pano->minPitch = -45;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    const float start = player.yaw();

    // Beyond the range: refused without seek, found with it.
    player.setYaw(pano->yawToRadians(-175), false);
    QCOMPARE(player.yaw(), start);
    player.setYaw(pano->yawToRadians(-175), true);
    QVERIFY(player.yaw() != start);
    QVERIFY(player.yaw() >= pano->yawToRadians(-180) + 29 * Degree);
    QVERIFY(player.yaw() <= pano->yawToRadians(-180) + 31 * Degree);

    // From beyond the other end it comes back to the last fitting yaw there.
    player.setYaw(pano->yawToRadians(90), true);
    QVERIFY(player.yaw() <= pano->yawToRadians(0) - 29 * Degree);
    QVERIFY(player.yaw() >= pano->yawToRadians(0) - 31 * Degree);
}

void TestSpherePlayer::roundTripScreenToPano_data()
{
    QTest::addColumn<float>("yawDeg");
    QTest::addColumn<float>("pitchDeg");
    QTest::addColumn<float>("fovDeg");
    QTest::newRow("level") << 0.0f << 0.0f << 90.0f;
    QTest::newRow("up and turned") << -60.0f << -30.0f << 70.0f;
    QTest::newRow("down across the seam") << 170.0f << 50.0f << 100.0f;
    QTest::newRow("over the zenith") << 20.0f << -80.0f << 100.0f;
}

void TestSpherePlayer::roundTripScreenToPano()
{
    QFETCH(float, yawDeg);
    QFETCH(float, pitchDeg);
    QFETCH(float, fovDeg);
    // Image pixels finer than screen pixels: every screen pixel comes back.
    auto pano = makePano(0, bandImage(8192, 4096, 9, 2048));
    pano->yaw = yawDeg;
    pano->pitch = pitchDeg;
    pano->fov = fovDeg;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    // A refused pitch would leave the view level and the round trip would test the wrong case.
    QCOMPARE(player.pitch(), pitchDeg * Degree);
    QCOMPARE(screenRoundTripMisses(player, 640, 480, 7), 0);
}

void TestSpherePlayer::roundTripPanoToScreen_data()
{
    QTest::addColumn<int>("imageWidth");
    QTest::addColumn<float>("pitchDeg");
    QTest::addColumn<float>("fovDeg");
    QTest::newRow("full sphere") << 2048 << 20.0f << 20.0f;
    QTest::newRow("partial sphere") << 2048 << 0.0f << 15.0f;
}

// The reverse of the test above: at a field of 20 degrees the screen has about 32 pixels to a
// degree against the picture's 5.7 columns, so each column covers several screen pixels and can be
// found again.
void TestSpherePlayer::roundTripPanoToScreen()
{
    QFETCH(int, imageWidth);
    QFETCH(float, pitchDeg);
    QFETCH(float, fovDeg);
    // Screen pixels finer than image pixels: every image pixel comes back.
    const bool partial = QByteArray(QTest::currentDataTag()).startsWith("partial");
    // A quarter of the width in rows makes a picture 90 degrees high, half of it a full sphere.
    // The row's name decides, so renaming it changes what is tested.
    auto pano = makePano(0, bandImage(imageWidth, partial ? imageWidth / 4 : imageWidth / 2, 9, 0));
    pano->minFov = 10;
    pano->yaw = 33;
    pano->pitch = pitchDeg;
    pano->fov = fovDeg;
    Frame frame(640, 480);
    LxSpherePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.fov(), fovDeg * Degree);
    QCOMPARE(panoRoundTripMisses(player, 640, 480, 11), 0);
}

// Binding a record without a buffer is allowed: render returns false until one is attached, and
// the record's yaw of 45 must survive the wait. Equal frames then show that the order left no
// trace.
void TestSpherePlayer::bufferBeforeOrAfterBinding()
{
    auto pano = makePano(0, bandImage(2048, 1024, 9, 512));
    pano->yaw = 45;
    Frame before(320, 240);
    Frame after(320, 240);
    LxSpherePlayer first;
    before.attach(first);
    first.setPanoInfo(pano.get());
    LxSpherePlayer second;
    QVERIFY(!second.render());
    second.setPanoInfo(pano.get());
    QVERIFY(!second.render());   // no buffer yet
    after.attach(second);
    QCOMPARE(second.yaw(), first.yaw());
    QVERIFY(first.render());
    QVERIFY(second.render());
    QVERIFY(before.pixels == after.pixels);
}

QTEST_MAIN(TestSpherePlayer)
#include "tst_sphereplayer.moc"
