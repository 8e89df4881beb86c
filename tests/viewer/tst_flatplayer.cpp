/*
 * Tests a renderer for flat maps, where yaw, pitch and field of view are plain image pixels: the
 * centre column, the centre row and the number of map columns across the viewport. A record and an
 * output buffer are bound first, then the setters choose a part of the map (sourceRect) and the
 * place on screen it is drawn to (targetRect). The tests check those rectangles, the drawn pixels,
 * the conversions both ways and the calls made while a record or buffer is still lacking.
 */
#include "panofixtures.h"

#include "viewer/lxflatplayer.h"

#include <QtTest>

using namespace PanoFixtures;

class TestFlatPlayer : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void fovHasLowerLimitOnly();
    void reportsTruncatedValues();
    void colourBandsAtCentreAndEdges();
    void screenAndImageAgree();
    void nothingToDivideByBeforeAView();
    void itemsOutsideTheViewAreSetAside();
};

void TestFlatPlayer::layout_data()
{
    QTest::addColumn<float>("fov");
    QTest::addColumn<float>("yaw");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<QRect>("source");
    QTest::addColumn<QRect>("target");
    QTest::addColumn<float>("yawAfter");
    QTest::addColumn<float>("pitchAfter");

    // A 2000 x 1000 map in a 400 x 200 viewport.
    QTest::newRow("left edge") << 400.0f << 0.0f << 500.0f << QRect(0, 400, 400, 200)
                               << QRect(0, 0, 400, 200) << 200.0f << 500.0f;
    // The largest centre is 2000 - 200 = 1800 across and 1000 - 100 = 900 down, which puts the
    // source at 1600, 800.
    QTest::newRow("bottom right corner") << 400.0f << 5000.0f << 5000.0f << QRect(1600, 800, 400, 200)
                                         << QRect(0, 0, 400, 200) << 1800.0f << 900.0f;
    // 4000 columns across 400 screen pixels is a scale of 0.1, so the whole map shrinks to 200 x
    // 100 and is centred. With nothing left to scroll, the requested 10, 10 is replaced by the
    // map's centre.
    QTest::newRow("whole map") << 4000.0f << 10.0f << 10.0f << QRect(0, 0, 2000, 1000)
                               << QRect(100, 50, 200, 100) << 1000.0f << 500.0f;
}

void TestFlatPlayer::layout()
{
    QFETCH(float, fov);
    QFETCH(float, yaw);
    QFETCH(float, pitch);
    QFETCH(QRect, source);
    QFETCH(QRect, target);
    QFETCH(float, yawAfter);
    QFETCH(float, pitchAfter);

    auto pano = makePano(3, bandImage(2000, 1000, 5, 500));
    Frame frame(400, 200);
    LxFlatPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    // The field of view goes first because the limits for yaw and pitch are half of the visible
    // size.
    player.setFov(fov);
    player.setYaw(yaw, false);
    player.setPitch(pitch);
    QCOMPARE(player.sourceRect(), source);
    QCOMPARE(player.targetRect(), target);
    QCOMPARE(player.yaw(), yawAfter);
    QCOMPARE(player.pitch(), pitchAfter);
    // For a flat map these report the visible part, not the whole picture.
    QCOMPARE(player.imageWidth(), source.width());
    QCOMPARE(player.imageHeight(), source.height());
    QVERIFY(player.render());
    if (target.x() > 0) {
        QCOMPARE(frame.at(target.x() - 1, 100), 0xFF000000u);   // black around the map
        QVERIFY(frame.at(target.x() + 1, 100) != 0xFF000000u);
    }
}

void TestFlatPlayer::fovHasLowerLimitOnly()
{
    auto pano = makePano(3, bandImage(2000, 1000, 5, 500));
    Frame frame(400, 200);
    LxFlatPlayer player;
    frame.attach(player);
    // The lower limit is not a constant: it is 3 here, but 2 for the 200 x 100 map in a 10 x 10
    // buffer further down.
    QCOMPARE(player.fovMin(), 3.0f);
    player.setPanoInfo(pano.get());
    player.setFov(1);
    QCOMPARE(player.fov(), 3.0f);
    player.setFov(1e6f);
    // Zooming out has no upper limit, since a map smaller than the viewport is simply drawn with
    // black around it.
    QCOMPARE(player.fov(), 1e6f);
    QCOMPARE(player.speedUnit(), 2.0f);
}

void TestFlatPlayer::reportsTruncatedValues()
{
    auto pano = makePano(3, bandImage(4000, 3000, 5, 1500));
    Frame frame(400, 200);
    LxFlatPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QList<QVector<int>> reports;
    player.setViewReporter([&](int yaw, int pitch, int fov) { reports.append({yaw, pitch, fov}); });
    // The fractions are large on purpose: rounding would give 1001, 801 and 400, while cutting off
    // gives the expected 1000, 800 and 399. Three setters followed by one render make a single
    // report.
    player.setYaw(1000.7f, false);
    player.setPitch(800.9f);
    player.setFov(399.9f);
    QVERIFY(player.render());
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first(), (QVector<int>{1000, 800, 399}));

    // Records that do not report views stay silent.
    pano->viewReportMode = 0;
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    QCOMPARE(reports.size(), 1);
}

void TestFlatPlayer::colourBandsAtCentreAndEdges()
{
    // Five bands of 500 columns at a scale of 0.2 take 100 screen pixels each, so screen column
    // 250 shows map column 1250, in band 2.
    auto pano = makePano(3, bandImage(2500, 1000, 5, 500));
    pano->fov = 2500;
    pano->yaw = 1250;
    pano->pitch = 500;
    Frame frame(500, 300);
    LxFlatPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QVERIFY(player.render());
    // The strips above and below the map count too: they are opaque black, not left unwritten.
    QVERIFY(frame.allOpaque());
    // The whole width in view: 200 screen pixels of map height, centred.
    QCOMPARE(player.targetRect(), QRect(0, 50, 500, 200));
    QCOMPARE(bandOf(frame.at(250, 150)), 2);
    QCOMPARE(bandOf(frame.at(1, 150)), 0);
    QCOMPARE(bandOf(frame.at(498, 150)), 4);
    QCOMPARE(greenOf(frame.at(250, 52)), 200);
    QCOMPARE(greenOf(frame.at(250, 247)), 40);
    QCOMPARE(frame.at(250, 10), 0xFF000000u);
}

void TestFlatPlayer::screenAndImageAgree()
{
    auto pano = makePano(3, bandImage(2000, 1000, 5, 500));
    pano->fov = 200;
    pano->yaw = 700;
    pano->pitch = 300;
    Frame frame(400, 200);
    LxFlatPlayer player;
    float x = 5;
    float y = 5;
    player.panoToScreen(0, 0, 10, 10, &x, &y);
    QCOMPARE(x, 5.0f);   // nothing bound: untouched
    frame.attach(player);
    player.setPanoInfo(pano.get());

    int ix = -1;
    int iy = -1;
    // A flat map has no angles, so both come back as 0; starting at 1 shows that they are really
    // written.
    float yawDeg = 1;
    float pitchDeg = 1;
    player.screenToPano(200, 100, &ix, &iy, &yawDeg, &pitchDeg);
    QCOMPARE(ix, 700);
    QCOMPARE(iy, 300);
    QCOMPARE(yawDeg, 0.0f);
    QCOMPARE(pitchDeg, 0.0f);
    // Zoomed in two to one: each image pixel covers two screen pixels, and
    // the screen point lies inside the span panoToScreen gives its pixel.
    for (int sx = 0; sx < 400; sx += 13) {
        // With the source starting at 600, 250, screen column 13 gives map column 606, whose span
        // on screen is 12 to 14. Row 77 gives map row 288, which spans 76 to 78.
        player.screenToPano(sx, 77, &ix, &iy, &yawDeg, &pitchDeg);
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
        player.panoToScreen(0, 0, float(ix), float(iy), &left, &top);
        player.panoToScreen(0, 0, float(ix + 1), float(iy + 1), &right, &bottom);
        QVERIFY(left <= sx && sx < right);
        QVERIFY(top <= 77 && 77 < bottom);
    }
}

void TestFlatPlayer::nothingToDivideByBeforeAView()
{
    LxFlatPlayer player;
    // Without a record or a buffer the setters must simply return, and the conversion below must
    // leave its outputs as they were.
    player.setYaw(10, false);
    player.setPitch(10);
    int ix = -1;
    int iy = -1;
    float yawDeg = 0;
    float pitchDeg = 0;
    player.screenToPano(1, 1, &ix, &iy, &yawDeg, &pitchDeg);
    QCOMPARE(ix, -1);
    QVERIFY(!player.render());

    // A record before any buffer, then a buffer of no height.
    auto pano = makePano(3, bandImage(200, 100, 5, 50));
    pano->fov = 0;
    player.setPanoInfo(pano.get());
    // One hundred pixels are enough for the 10 x 10 buffer bound later; the 100 x 0 one uses none
    // of them.
    std::vector<uint32_t> pixels(100);
    player.setOutputBuffer(pixels.data(), 100, 0);
    player.setYaw(50, false);
    QVERIFY(!player.render());
    player.setOutputBuffer(pixels.data(), 10, 10);
    player.setFov(0);
    // A request for 0 is raised to the lower limit, so the scale can be computed and the render
    // succeeds.
    QCOMPARE(player.fov(), 2.0f);
    QVERIFY(player.render());
}

void TestFlatPlayer::itemsOutsideTheViewAreSetAside()
{
    auto pano = makePano(3, bandImage(2000, 1000, 5, 500));
    pano->fov = 400;
    pano->yaw = 1000;
    pano->pitch = 500;
    Frame frame(400, 200);
    LxFlatPlayer player;
    frame.attach(player);
    player.setPanoInfo(pano.get());
    QCOMPARE(placedItemMisses(*pano, player, {{200, 100}, {13, 190}}), 0);
    // The view moves from map columns 800 to 1200 to columns 0 to 400, so the items placed before
    // are no longer in it. An item outside gets the fixed position -1000, -1000, whatever the
    // viewport size.
    player.setYaw(200, false);
    QVERIFY(player.render());
    QCOMPARE(itemPosition(player, 0), QPoint(-1000, -1000));
}

// The macro supplies main() and runs the slots above; the moc output after it gives the class its
// meta-object.
QTEST_MAIN(TestFlatPlayer)
#include "tst_flatplayer.moc"
