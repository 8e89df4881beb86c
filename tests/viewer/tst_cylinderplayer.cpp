/*
 * Tests a renderer for cylindrical panoramas by drawing synthetic pictures and reading the pixels
 * back. Each test fills a record, attaches a frame as the output, then binds the record with
 * setPanoInfo, and only after that asks for drawing or coordinates. Records hold angles in degrees
 * while the player takes and returns radians, hence the Degree factors; the angles screenToPano
 * writes are degrees again. The band pictures encode position in colour: the band number tells the
 * column, and green is 200 above the horizon row and 40 below it.
 */
#include "panofixtures.h"

#include "viewer/lxcylinderplayer.h"

#include <QtTest>

using namespace PanoFixtures;

namespace {

// The AboveFov (degrees) that puts a 360-degree cylinder's horizon this many
// pixels above its bottom edge.
float aboveFovFor(int width, int pixelsBelowHorizon)
{
    // A full turn is 2 pi radians across the width, so this is the cylinder's radius in pixels.
    // For width 4096 it is about 651.9, and 700 pixels then give atan(700 / 651.9), about 47
    // degrees.
    const double perRadian = width / (2 * 3.14159265358979);
    return float(std::atan(pixelsBelowHorizon / perRadian) * 180 / 3.14159265358979);
}

} // namespace

// Qt Test calls each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table from which the slot of the same name runs once per row.
class TestCylinderPlayer : public QObject
{
    Q_OBJECT

private slots:
    void horizonInTheMiddle();
    void horizonRowFollowsThePicture_data();
    void horizonRowFollowsThePicture();
    void colourBandsAtCentreAndEdges_data();
    void colourBandsAtCentreAndEdges();
    void viewPastZenithIsRefused();
    void fieldAboveHorizonFromFileIsClamped_data();
    void fieldAboveHorizonFromFileIsClamped();
    void yawAlwaysSeeks();
    void drawingMatchesMapping();
    void roundTrips();
    void pointBehindViewer();
    void placedItemsAreDrawnWhereTheyWerePlaced();
};

void TestCylinderPlayer::horizonInTheMiddle()
{
    auto pano = makePano(1, bandImage(4096, 1000, 9, 500));
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    QCOMPARE(player.imageWidth(), 4096);
    QCOMPARE(player.imageHeight(), 1000);
    QCOMPARE(player.horizonRow(), 500);
    QCOMPARE(player.speedUnit(), 0.0080142673f);
    QVERIFY(player.render());
    // The horizon runs through the middle of the screen.
    QCOMPARE(greenOf(frame.at(320, 238)), 200);
    QCOMPARE(greenOf(frame.at(320, 242)), 40);
}

void TestCylinderPlayer::horizonRowFollowsThePicture_data()
{
    QTest::addColumn<int>("horizonRow");
    QTest::newRow("upper half") << 300;
    QTest::newRow("lower half") << 700;
}

void TestCylinderPlayer::horizonRowFollowsThePicture()
{
    QFETCH(int, horizonRow);
    auto pano = makePano(1, bandImage(4096, 1000, 9, horizonRow));
    // The helper wants the pixels below the horizon, so the row is subtracted from the height:
    // horizon row 300 of 1000 leaves 700.
    pano->aboveFov = aboveFovFor(4096, 1000 - horizonRow);
    // With the record's pitch limits this wide, only the picture's own top and bottom can restrict
    // the view.
    pano->maxPitch = 90;
    pano->minPitch = -90;
    pano->pitch = 0;
    // At 30 degrees across 640 pixels the view reaches about 11.4 degrees up and down. The shorter
    // side of the picture still covers 24.7 degrees, so pitch 0 fits for both rows of the table.
    pano->fov = 30;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    QCOMPARE(player.horizonRow(), horizonRow);
    QCOMPARE(player.pitch(), 0.0f);
    QVERIFY(player.render());
    // Near the centre one picture row covers about 1.8 screen rows, so three rows off the middle
    // is clear of the blended or rounded edge.
    QCOMPARE(greenOf(frame.at(320, 237)), 200);
    QCOMPARE(greenOf(frame.at(320, 243)), 40);

    // The starting values would fail the checks below, so a call that leaves the outputs untouched
    // cannot pass.
    int ix = -1;
    int iy = -1;
    float yawDeg = 0;
    float pitchDeg = 1;
    player.screenToPano(320, 240, &ix, &iy, &yawDeg, &pitchDeg);
    QVERIFY(std::abs(iy - horizonRow) <= 1);
    QVERIFY(std::fabs(pitchDeg) < 0.1f);
}

void TestCylinderPlayer::colourBandsAtCentreAndEdges_data()
{
    QTest::addColumn<float>("yawDeg");
    QTest::addColumn<int>("centreBand");
    QTest::addColumn<int>("leftBand");
    QTest::addColumn<int>("rightBand");
    // Nine bands over 3600 pixels are 400 pixels, or 40 degrees, each. Yaw 0 looks at column 1800,
    // in band 4; the edges lie 45 degrees away at columns 1350 and 2250, in bands 3 and 5.
    QTest::newRow("pan 0") << 0.0f << 4 << 3 << 5;
    // Yaw -150 looks at column 300, in band 0. The left edge falls 150 pixels before column 0 and
    // wraps to 3450, in band 8, while the right edge is at 750, in band 1.
    QTest::newRow("pan -150 across the seam") << -150.0f << 0 << 8 << 1;
}

void TestCylinderPlayer::colourBandsAtCentreAndEdges()
{
    QFETCH(float, yawDeg);
    QFETCH(int, centreBand);
    QFETCH(int, leftBand);
    QFETCH(int, rightBand);
    auto pano = makePano(1, bandImage(3600, 1200, 9, 600));
    pano->yaw = yawDeg;
    pano->fov = 90;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.fov(), 90 * Degree);
    QVERIFY(player.render());
    QVERIFY(frame.allOpaque());
    QCOMPARE(bandOf(frame.at(330, 240)), centreBand);
    QCOMPARE(bandOf(frame.at(2, 240)), leftBand);
    QCOMPARE(bandOf(frame.at(637, 240)), rightBand);
    QCOMPARE(greenOf(frame.at(320, 5)), 200);
    QCOMPARE(greenOf(frame.at(320, 475)), 40);
}

void TestCylinderPlayer::viewPastZenithIsRefused()
{
    // A tall cylinder that reaches 80 degrees up and down.
    auto pano = makePano(1, bandImage(1000, 1800, 9, 900));
    // The picture is 1800 rows high with a radius of about 159 pixels, so 900 rows on each side of
    // the horizon match the 80 degrees given here.
    pano->aboveFov = 80;
    pano->maxPitch = 90;
    pano->minPitch = -90;
    pano->fov = 60;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());

    // Negative pitch looks up. A 60 degree view on 640 x 480 reaches about 23.4 degrees above its
    // centre, so -40 has its top at 63.4 degrees and is accepted.
    player.setPitch(-40 * Degree);
    QCOMPARE(player.pitch(), -40 * Degree);
    // Here the top would be at 93.4 degrees. The request is dropped as a whole and the old pitch
    // stays, rather than being moved to the nearest allowed value.
    player.setPitch(-70 * Degree);   // the top row would pass the zenith
    QCOMPARE(player.pitch(), -40 * Degree);
}

void TestCylinderPlayer::fieldAboveHorizonFromFileIsClamped_data()
{
    QTest::addColumn<float>("aboveFov");
    QTest::addColumn<int>("width");
    QTest::newRow("90") << 90.0f << 4096;
    QTest::newRow("89.99") << 89.99f << 4096;
    // The width matters because the horizon's distance grows with the radius. At 89.99 degrees a
    // width of 4096 gives about 3.7 million rows, but 12000 gives about 10.9 million, beyond the 1
    // << 23 (8388608) checked below.
    QTest::newRow("89.99, a wide picture") << 89.99f << 12000;
    QTest::newRow("-90") << -90.0f << 4096;
    QTest::newRow("135") << 135.0f << 4096;
    QTest::newRow("a million") << 1e6f << 4096;
}

void TestCylinderPlayer::fieldAboveHorizonFromFileIsClamped()
{
    // A project file can say anything; a cylinder has no top there.
    QFETCH(float, aboveFov);
    QFETCH(int, width);
    auto pano = makePano(1, bandImage(width, 300, 9, 150));
    pano->aboveFov = aboveFov;
    pano->maxPitch = 90;
    pano->minPitch = -90;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    player.setPitch(-20 * Degree);
    player.setFov(60 * Degree);
    // Either result of render is accepted for such a record, but a frame reported as drawn must be
    // filled completely.
    const bool drawn = player.render();
    QVERIFY(std::isfinite(player.yaw()));
    QVERIFY(std::isfinite(player.pitch()));
    QVERIFY(std::isfinite(player.fov()));
    // The horizon lies beyond the picture, but a bounded distance away.
    QVERIFY(std::abs(player.horizonRow()) < (1 << 23));
    if (drawn)
        QVERIFY(frame.allOpaque());
    int ix = 0;
    int iy = 0;
    float yawDeg = 0;
    float pitchDeg = 0;
    player.screenToPano(320, 240, &ix, &iy, &yawDeg, &pitchDeg);
    QVERIFY(std::isfinite(yawDeg));
    QVERIFY(std::isfinite(pitchDeg));
}

void TestCylinderPlayer::yawAlwaysSeeks()
{
    // A half-turn cylinder: pans -180 .. 0.
    auto pano = makePano(1, bandImage(2000, 1000, 9, 500));
    // 2000 columns for half a turn make 4000 for a full one, which is why the next line passes
    // 4000 and not the picture's width.
    pano->hfov = 180;
    pano->aboveFov = aboveFovFor(4000, 500);   // the horizon in the middle
    pano->maxYaw = 0;
    pano->minYaw = -180;
    pano->yaw = -90;
    pano->fov = 60;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.isReady());
    // The view is 60 degrees wide, so its centre must stay 30 degrees inside the limit: a request
    // for -179 ends near -150. The checks allow one degree either way.
    player.setYaw(pano->yawToRadians(-179), false);
    QVERIFY(player.yaw() > pano->yawToRadians(-180) + 29 * Degree);
    QVERIFY(player.yaw() < pano->yawToRadians(-180) + 31 * Degree);
}

void TestCylinderPlayer::drawingMatchesMapping()
{
    const QImage image = gradientImage(2000, 800);
    auto pano = makePano(1, image);
    // The lower limit goes down together with the field of view, so that 10 degrees is within the
    // record's own range.
    pano->minFov = 10;
    pano->fov = 10;
    pano->yaw = 40;
    pano->pitch = -10;
    Frame frame(1024, 768);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.fov(), 10 * Degree);
    QCOMPARE(player.pitch(), -10 * Degree);
    QVERIFY(player.render());
    // Ten degrees are about 56 picture columns spread over 1024 screen pixels, so a drawing
    // shifted against screenToPano by a few columns shows up clearly. The lambda passes picture
    // coordinates on unchanged.
    QCOMPARE(mappingMismatches(player, frame, image, 37, 6, [](int x, int y) { return QPoint(x, y); }), 0);
}

void TestCylinderPlayer::roundTrips()
{
    // Records outlive the renderer that shows them.
    auto coarse = makePano(1, bandImage(1024, 400, 9, 200));
    coarse->fov = 20;
    coarse->yaw = -30;
    auto pano = makePano(1, bandImage(8192, 2000, 9, 1000));
    pano->yaw = 100;
    // The picture reaches about 37.5 degrees up and down and the view about 27.7, so pitch 5 is
    // kept as given.
    pano->pitch = 5;
    pano->fov = 70;
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(player.pitch(), 5 * Degree);
    // This trip starts on the screen because the picture is the finer grid here: 70 degrees are
    // about 1593 columns over 640 pixels.
    QCOMPARE(screenRoundTripMisses(player, 640, 480, 7), 0);

    player.setFov(20 * Degree);
    QCOMPARE(player.fov(), 20 * Degree);
    player.setPanoInfo(coarse.get());
    QCOMPARE(player.fov(), 20 * Degree);
    // Now the picture is the coarser grid, about 57 columns over 640 pixels, so the trip starts
    // from picture points instead.
    QCOMPARE(panoRoundTripMisses(player, 640, 480, 11), 0);
}

void TestCylinderPlayer::pointBehindViewer()
{
    auto pano = makePano(1, bandImage(2048, 600, 9, 300));
    Frame frame(320, 240);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    float x = 0;
    float y = 0;
    // Column 0 is the seam, half a turn from the picture's centre column, and row 300 is the
    // horizon. Such a point gets the viewport size plus 10000 on both axes, far outside the
    // screen.
    player.panoToScreen(0, 0, 0, 300, &x, &y);
    QCOMPARE(x, 320.0f + 10000);
    QCOMPARE(y, 240.0f + 10000);
}

void TestCylinderPlayer::placedItemsAreDrawnWhereTheyWerePlaced()
{
    auto pano = makePano(1, bandImage(8192, 2000, 9, 1000));
    Frame frame(640, 480);
    LxCylinderPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(placedItemMisses(*pano, player, {{320, 240}, {10, 15}, {600, 400}}), 0);
    // Half a turn puts the placed items behind the viewer. Item 0 then gets the same far position
    // that panoToScreen gives for a point behind, read after a render with the new yaw.
    player.setYaw(player.yaw() + LxPanoPlayer::Pi, false);
    QVERIFY(player.render());
    QCOMPARE(itemPosition(player, 0), QPoint(640 + 10000, 480 + 10000));
}

// The test class is declared in a .cpp file, so the moc output has to be included after it or its
// slots would not link.
QTEST_MAIN(TestCylinderPlayer)
#include "tst_cylinderplayer.moc"
