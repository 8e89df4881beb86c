/*
 * Checks the cube renderer by drawing small generated strips into an in-memory frame and reading
 * the pixels back. A test builds a panorama record, sets its view in degrees, attaches a frame,
 * hands the record to the player and then renders. The player draws into the frame's own pixel
 * storage and gets the record as a raw pointer, so both have to stay alive while it is in use.
 * Because face colours encode face numbers, one pixel tells which face was drawn, and the same
 * point can be checked against screenToPano.
 */
#include "panofixtures.h"

#include "viewer/lxcubeplayer.h"

#include <QtTest>

using namespace PanoFixtures;

namespace {

// Each strip face filled with its number in red (face x 40), green 200.
QImage faceStrip(int face, bool vertical)
{
    const int width = vertical ? face : 6 * face;
    const int height = vertical ? 6 * face : face;
    return makeImage(width, height, [=](int x, int y) {
        // Integer division picks the face: with faces of 200 pixels, x 450 gives 450 / 200 = 2 and
        // red 80. The highest index, 5, gives 200, which still fits the 8-bit channel.
        const uint32_t index = uint32_t(vertical ? y / face : x / face);
        return (index * 40) << 16 | 200u << 8;
    });
}

// Rounding to the nearest multiple of 40 absorbs small colour shifts from sampling: red 75 gives
// 1.875 and still reads as face 2.
int faceAt(const Frame &frame, int x, int y)
{
    return static_cast<int>(std::lround(((frame.at(x, y) >> 16) & 0xFF) / 40.0));
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a test from the slot of the same
// name ending in _data, so the two have to be renamed together.
class TestCubePlayer : public QObject
{
    Q_OBJECT

private slots:
    void faceOrder_data();
    void faceOrder();
    void facesAtCentreAndEdges();
    void otherShapesDrawNothing_data();
    void otherShapesDrawNothing();
    void oddWidthLeavesLastColumn();
    void viewportThatGrowsUsableDraws();
    void yawOutsideLimitsIsIgnored();
    void pitchLandsOnLimit();
    void asymmetricPitchLimitsKeepTheirSide();
    void drawingMatchesMapping();
    void roundTrips_data();
    void roundTrips();
    void placedItemsAreDrawnWhereTheyWerePlaced();
};

// Negative pitch looks up and positive pitch looks down. At 89 degrees the centre of the view is
// one degree from the pole, deep inside the upper or lower face.
void TestCubePlayer::faceOrder_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<float>("yawDeg");
    QTest::addColumn<float>("pitchDeg");
    QTest::addColumn<int>("face");

    // 6:1: faces 0 to 3 round the horizon turning right, 4 above, 5 below.
    QTest::newRow("6:1 front") << false << 0.0f << 0.0f << 2;
    QTest::newRow("6:1 right") << false << 90.0f << 0.0f << 3;
    QTest::newRow("6:1 behind") << false << 180.0f << 0.0f << 0;
    QTest::newRow("6:1 left") << false << -90.0f << 0.0f << 1;
    QTest::newRow("6:1 up") << false << 0.0f << -89.0f << 4;
    QTest::newRow("6:1 down") << false << 0.0f << 89.0f << 5;
    // 1:6: reversed; 0 above, 1 below, 2 to 5 round the horizon turning left.
    QTest::newRow("1:6 front") << true << 0.0f << 0.0f << 3;
    QTest::newRow("1:6 left") << true << -90.0f << 0.0f << 4;
    QTest::newRow("1:6 behind") << true << 180.0f << 0.0f << 5;
    QTest::newRow("1:6 right") << true << 90.0f << 0.0f << 2;
    QTest::newRow("1:6 up") << true << 0.0f << -89.0f << 0;
    QTest::newRow("1:6 down") << true << 0.0f << 89.0f << 1;
}

void TestCubePlayer::faceOrder()
{
    QFETCH(bool, vertical);
    QFETCH(float, yawDeg);
    QFETCH(float, pitchDeg);
    QFETCH(int, face);

    auto pano = makePano(2, faceStrip(200, vertical));
    pano->yaw = yawDeg;
    pano->pitch = pitchDeg;
    pano->fov = 60;
    Frame frame(320, 240);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    QCOMPARE(player.faceSize(), 200);
    QVERIFY(player.render());
    QCOMPARE(faceAt(frame, 160, 120), face);

    // The panorama point under the centre lies on the same strip face.
    int ix = -1;
    int iy = -1;
    float yawOut = 0;
    float pitchOut = 0;
    player.screenToPano(160, 120, &ix, &iy, &yawOut, &pitchOut);
    // The same division as in faceStrip, along the strip's long side, turns the image coordinate
    // back into a face number.
    QCOMPARE(vertical ? iy / 200 : ix / 200, face);
}

void TestCubePlayer::facesAtCentreAndEdges()
{
    // 6000 x 1000: F = 1000; pan 0 looks at the middle of strip face 2.
    auto pano = makePano(2, faceStrip(1000, false));
    // A field of 100 degrees reaches 50 to each side, past the front face's borders at 45, so
    // faces 1 and 3 show at the left and right edges. Upwards the 4:3 frame reaches only about 42
    // degrees, so the top row at the centre is still face 2.
    pano->fov = 100;
    Frame frame(640, 480);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.faceSize(), 1000);
    QCOMPARE(player.imageWidth(), 6000);
    QCOMPARE(player.fov(), 100 * Degree);
    QVERIFY(player.render());
    QVERIFY(frame.allOpaque());
    QCOMPARE(faceAt(frame, 320, 240), 2);
    QCOMPARE(faceAt(frame, 1, 240), 1);
    QCOMPARE(faceAt(frame, 638, 240), 3);
    QCOMPARE(faceAt(frame, 320, 1), 2);

    int ix = -1;
    int iy = -1;
    float yawDeg = 0;
    float pitchDeg = 0;
    player.screenToPano(320, 240, &ix, &iy, &yawDeg, &pitchDeg);
    // The middle of face 2 is 2 * 1000 + 500 = 2500. The yaw reported for it is 180 although the
    // view yaw is 0, so the two are counted from different zeros.
    QCOMPARE(ix, 2500);
    QCOMPARE(iy, 500);
    QCOMPARE(yawDeg, 180.0f);
    QCOMPARE(pitchDeg, 0.0f);
}

void TestCubePlayer::otherShapesDrawNothing_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("5000 x 1000") << 5000 << 1000;
    QTest::newRow("1000 x 5000") << 1000 << 5000;
    // One column too many has to be refused as well; an integer quotient would not notice it,
    // since 6001 / 1000 is 6.
    QTest::newRow("6001 x 1000") << 6001 << 1000;
}

void TestCubePlayer::otherShapesDrawNothing()
{
    QFETCH(int, width);
    QFETCH(int, height);
    auto pano = makePano(2, makeImage(width, height, [](int, int) { return 0x808080u; }));
    // The fill is not opaque, unlike drawn pixels, so finding it unchanged shows that nothing was
    // written there.
    Frame frame(320, 240, 0x12345678);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(!player.isReady());
    QVERIFY(!player.render());
    QCOMPARE(frame.at(160, 120), 0x12345678u);
    QCOMPARE(player.yaw(), 0.0f);
}

void TestCubePlayer::oddWidthLeavesLastColumn()
{
    auto pano = makePano(2, faceStrip(200, false));
    Frame frame(321, 240, 0x12345678);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    for (int y = 0; y < frame.height; y += 20) {
        QCOMPARE(frame.at(320, y), 0x12345678u);
        QVERIFY(frame.at(319, y) != 0x12345678u);
    }
}

void TestCubePlayer::viewportThatGrowsUsableDraws()
{
    auto pano = makePano(2, faceStrip(200, false));
    pano->fov = 100;
    Frame narrow(3, 500);
    LxCubePlayer player;
    narrow.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(!player.render());

    // The viewer grows to a usable size: the panorama is drawn at its own view.
    Frame frame(640, 480);
    // Only the buffer changes here; the panorama is not set again, so the player has to recover
    // from the failed render by itself and keep the record's field of 100 degrees.
    frame.attach(player);
    QVERIFY(player.isReady());
    QVERIFY(player.render());
    QVERIFY(frame.allOpaque());
    QCOMPARE(faceAt(frame, 320, 240), 2);
    QCOMPARE(player.fov(), 100 * Degree);
}

void TestCubePlayer::yawOutsideLimitsIsIgnored()
{
    auto pano = makePano(2, faceStrip(200, false));
    pano->maxYaw = 60;
    pano->minYaw = -60;
    pano->fov = 60;
    Frame frame(320, 240);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    const float start = player.yaw();
    player.setYaw(pano->yawToRadians(120), true);   // no search, even with seek
    QCOMPARE(player.yaw(), start);
    // With a field of 60 degrees, yaw 20 shows up to 50 degrees, inside the limit of 60, so it is
    // accepted.
    player.setYaw(pano->yawToRadians(20), false);
    QCOMPARE(player.yaw(), pano->yawToRadians(20));
}

void TestCubePlayer::pitchLandsOnLimit()
{
    auto pano = makePano(2, faceStrip(200, false));
    Frame frame(320, 240);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    // Both values are in radians and lie beyond a quarter turn (about 1.571). Unlike a yaw out of
    // range, which is ignored, they are moved to the nearest limit.
    player.setPitch(-2.0f);
    QCOMPARE(player.pitch(), -LxPanoPlayer::HalfPi);
    player.setPitch(3.0f);
    QCOMPARE(player.pitch(), LxPanoPlayer::HalfPi);
}

void TestCubePlayer::asymmetricPitchLimitsKeepTheirSide()
{
    // Down to 60 degrees below the horizon, up to 20 above it.
    auto pano = makePano(2, faceStrip(200, false));
    pano->maxPitch = 60;
    pano->minPitch = -20;
    pano->fov = 30;
    Frame frame(320, 240);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    // Elevation counts upwards while pitch counts downwards, so the limits swap and change sign:
    // minPitch -20 becomes the upper limit +20, and maxPitch 60 becomes the lower limit -60.
    QVERIFY(std::fabs(player.elevationMax() - 20 * Degree) < 1e-6);
    QVERIFY(std::fabs(player.elevationMin() + 60 * Degree) < 1e-6);

    // The field of 30 degrees spans about 11.4 above and below the centre. Pitch 45 therefore
    // reaches 56.4 below the horizon, inside 60, and pitch -5 reaches 16.4 above it, inside 20.
    player.setPitch(45 * Degree);
    QCOMPARE(player.pitch(), 45 * Degree);
    player.setPitch(-45 * Degree);   // would show above the upper limit
    QCOMPARE(player.pitch(), 45 * Degree);
    player.setPitch(-5 * Degree);
    QCOMPARE(player.pitch(), -5 * Degree);
}

void TestCubePlayer::drawingMatchesMapping()
{
    const QImage image = gradientImage(6 * 400, 400);
    auto pano = makePano(2, image);
    // This view crosses face borders: it takes in parts of faces 2, 3 and 4, so the mapping is
    // checked on more than one face.
    pano->yaw = 30;
    pano->pitch = -35;
    pano->fov = 80;
    Frame frame(640, 480);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    // Face borders jump in colour; the tolerance covers a blend with the
    // neighbouring pixel inside a face.
    const int mismatches = mappingMismatches(player, frame, image, 23, 12,
                                             [](int x, int y) { return QPoint(x, y); });
    QCOMPARE(mismatches, 0);
}

void TestCubePlayer::roundTrips_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::newRow("6:1") << false;
    QTest::newRow("1:6") << true;
}

void TestCubePlayer::roundTrips()
{
    QFETCH(bool, vertical);
    // Faces of 2048 pixels put about 3.2 panorama pixels under a screen pixel at a face's middle,
    // so each screen point can find its way back exactly.
    auto fine = makePano(2, faceStrip(2048, vertical));
    fine->yaw = 70;
    fine->pitch = -40;
    fine->fov = 90;
    // Here the ratio is reversed: with faces of 128 pixels and a field of 40 degrees, a panorama
    // pixel covers about 14 screen pixels. Several screen points share one panorama pixel, so only
    // the trip from panorama to screen and back can be exact.
    auto coarse = makePano(2, faceStrip(128, vertical));
    coarse->yaw = -20;
    coarse->pitch = 30;
    coarse->fov = 40;
    Frame frame(640, 480);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(fine.get());
    QCOMPARE(player.pitch(), -40 * Degree);
    QCOMPARE(screenRoundTripMisses(player, 640, 480, 7), 0);
    player.setPanoInfo(coarse.get());
    QCOMPARE(player.pitch(), 30 * Degree);
    QCOMPARE(panoRoundTripMisses(player, 640, 480, 11), 0);
}

void TestCubePlayer::placedItemsAreDrawnWhereTheyWerePlaced()
{
    auto pano = makePano(2, faceStrip(2048, true));
    pano->pitch = -30;
    Frame frame(640, 480);
    LxCubePlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(placedItemMisses(*pano, player, {{320, 240}, {10, 15}, {600, 400}}), 0);
    // Out of view, they are not placed.
    player.setYaw(player.yaw() + LxPanoPlayer::Pi, false);
    QVERIFY(player.render());
    QCOMPARE(itemPosition(player, 0), QPoint(10000, 10000));
}

// The test class is declared in a source file, so the moc output has to be included here, after
// the class definition.
QTEST_MAIN(TestCubePlayer)
#include "tst_cubeplayer.moc"
