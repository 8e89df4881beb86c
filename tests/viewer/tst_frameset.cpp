// The tour's key frames with the play clock: directional turns, lookups
// between frames and panoramas, and the paused clock.
#include "manualtickclock.h"

#include "document/lxframeinfo.h"
#include "document/lxpanoinfo.h"
#include "viewer/frameset.h"
#include "viewer/sceneset.h"

#include <QtTest>

#include <cmath>

namespace {

// Times are milliseconds on the tour. Direction 1 turns through increasing yaw and 2 through
// decreasing yaw; 0 and 3 go straight from one number to the other.
LxFrameInfo *keyFrame(const QString &path, int time, float yaw, float fov = 90, int direction = 1)
{
    auto *frame = new LxFrameInfo;
    frame->path = path;
    frame->time = time;
    frame->yaw = yaw;
    frame->pitch = 0;
    frame->fov = fov;
    frame->direction = direction;
    return frame;
}

} // namespace

// Lookups take a time and return a frame, and they also leave state, index and time behind in the
// set, so those are read after the lookup they belong to.
class TestFrameSet : public QObject
{
    Q_OBJECT

private slots:
    void interpolateYaw_data();
    void interpolateYaw();
    void lookup_data();
    void lookup();
    void equalYawAndFovTurnOnce();
    void equalYawZoomsOnly();
    void loadFrameClampsTheIndex();
    void emptySetFindsNothing();
    void pausedSpanDoesNotCount();
    void clearKeepsIndexesAndFirstTime();
    void sceneSetFindsPanoramaByPath();
};

void TestFrameSet::interpolateYaw_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<int>("direction");
    QTest::addColumn<float>("halfWay");

    // The target is raised by a turn, from 10 to 370, and half way from 350 is 360. Results are
    // not reduced to below 360.
    QTest::newRow("increasing through 0") << 350.f << 10.f << 1 << 360.f;
    // Here the start is raised instead, to 370, and the yaw falls to 350.
    QTest::newRow("decreasing through 0") << 10.f << 350.f << 2 << 360.f;
    QTest::newRow("straight passes 180") << 350.f << 10.f << 0 << 180.f;
    QTest::newRow("increasing, no wrap") << 10.f << 90.f << 1 << 50.f;
    QTest::newRow("decreasing, no wrap") << 90.f << 10.f << 2 << 50.f;
    // Equal yaws with a direction mean a full turn: 30 to 390 upwards, or 390 to 30 downwards,
    // both passing 210.
    QTest::newRow("equal yaw turns once up") << 30.f << 30.f << 1 << 210.f;
    QTest::newRow("equal yaw turns once down") << 30.f << 30.f << 2 << 210.f;
    QTest::newRow("equal yaw straight stays") << 30.f << 30.f << 3 << 30.f;
}

void TestFrameSet::interpolateYaw()
{
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(int, direction);
    QFETCH(float, halfWay);

    QCOMPARE(FrameSet::interpolateYaw(from, to, 0.5f, direction), halfWay);
    // The ends are the key frames' own yaws, up to whole turns.
    QCOMPARE(std::fmod(FrameSet::interpolateYaw(from, to, 0, direction), 360.f), from);
    // fmod keeps the sign of its argument, so this comparison also relies on the results not going
    // below 0.
    QCOMPARE(std::fmod(FrameSet::interpolateYaw(from, to, 1, direction), 360.f), to);
}

void TestFrameSet::lookup_data()
{
    QTest::addColumn<int>("t");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("frameTime");
    QTest::addColumn<QString>("path");
    QTest::addColumn<float>("yaw");

    // Key frames: a.jpg at 0 s (yaw 0) and 4 s (yaw 80), b.jpg at 7 s (yaw 10)
    // and 9 s (yaw 30), c.jpg at 12 s (yaw 0).
    QTest::newRow("before the clock's start") << -1 << int(FrameSet::NoFrame) << -1 << -1 << QString() << 0.f;
    QTest::newRow("on the first frame") << 0 << int(FrameSet::OnFrame) << 0 << 0 << "a.jpg" << 0.f;
    // A quarter of the way from 0 to 4 s gives a quarter of 80 degrees. The index stays on the
    // frame before, while the returned time is the moment asked for.
    QTest::newRow("between frames of a") << 1000 << int(FrameSet::OnFrame) << 0 << 1000 << "a.jpg" << 20.f;
    QTest::newRow("on a's last frame") << 4000 << int(FrameSet::OnFrame) << 1 << 4000 << "a.jpg" << 80.f;
    // In the gap between two panoramas nothing is interpolated: the lookup already answers with
    // the next panorama's first frame, its own time 7000 included.
    QTest::newRow("between a and b") << 5000 << int(FrameSet::BetweenPanoramas) << 2 << 7000 << "b.jpg" << 10.f;
    QTest::newRow("on b's first frame") << 7000 << int(FrameSet::OnFrame) << 2 << 7000 << "b.jpg" << 10.f;
    // 1500 of 2000 ms is three quarters, so the yaw is 10 + 0.75 * 20 = 25.
    QTest::newRow("between frames of b") << 8500 << int(FrameSet::OnFrame) << 2 << 8500 << "b.jpg" << 25.f;
    QTest::newRow("between b and c") << 10000 << int(FrameSet::BetweenPanoramas) << 4 << 12000 << "c.jpg" << 0.f;
    QTest::newRow("on the last frame") << 12000 << int(FrameSet::AtEnd) << 4 << 12000 << "c.jpg" << 0.f;
    // Past the end the answer stays on the last frame and its time, however late the question
    // comes.
    QTest::newRow("after the last frame") << 60000 << int(FrameSet::AtEnd) << 4 << 12000 << "c.jpg" << 0.f;
}

void TestFrameSet::lookup()
{
    QFETCH(int, t);
    QFETCH(int, state);
    QFETCH(int, index);
    QFETCH(int, frameTime);
    QFETCH(QString, path);
    QFETCH(float, yaw);

    FrameSet frames;
    frames.append(keyFrame("a.jpg", 0, 0));
    frames.append(keyFrame("a.jpg", 4000, 80));
    frames.append(keyFrame("b.jpg", 7000, 10));
    frames.append(keyFrame("b.jpg", 9000, 30));
    frames.append(keyFrame("c.jpg", 12000, 0));
    // A start tick other than 0 shows that frameAt subtracts it: tick 51000 means 1000 ms into the
    // tour, and 49999 lies before the start.
    frames.setStartTick(50000);

    const LxFrameInfo *frame = frames.frameAt(50000 + t);
    QCOMPARE(frames.state(), state);
    QCOMPARE(frames.currentIndex(), index);
    QCOMPARE(frames.currentTime(), frameTime);
    if (path.isEmpty()) {
        QVERIFY(!frame);
        return;
    }
    QVERIFY(frame);
    QCOMPARE(frame->path, path);
    QCOMPARE(frame->time, frameTime);
    QCOMPARE(frame->yaw, yaw);
}

void TestFrameSet::equalYawAndFovTurnOnce()
{
    FrameSet frames;
    frames.append(keyFrame("a.jpg", 0, 40, 90, 1));
    frames.append(keyFrame("a.jpg", 8000, 40, 90, 1));
    frames.setStartTick(0);

    // A full turn over 8000 ms is 90 degrees in 2000 ms, so the yaw goes 40, 130, 220, 310.
    QCOMPARE(frames.lookup(2000)->yaw, 130.f);
    QCOMPARE(frames.lookup(4000)->yaw, 220.f);
    QCOMPARE(frames.lookup(6000)->yaw, 310.f);
    QCOMPARE(frames.lookup(6000)->direction, 1);
}

void TestFrameSet::equalYawZoomsOnly()
{
    FrameSet frames;
    frames.append(keyFrame("a.jpg", 0, 40, 90, 1));
    frames.append(keyFrame("a.jpg", 4000, 40, 50, 1));
    frames.setStartTick(0);

    const LxFrameInfo *frame = frames.lookup(1000);
    // With the same yaw but different fields of view the pair is a zoom and must not spin. After a
    // quarter of the time the field is 90 - 10 = 80, and the direction is handed out as 3,
    // straight, although the key frames say 1.
    QCOMPARE(frame->yaw, 40.f);
    QCOMPARE(frame->fov, 80.f);
    QCOMPARE(frame->direction, 3);
}

void TestFrameSet::loadFrameClampsTheIndex()
{
    FrameSet frames;
    frames.append(keyFrame("a.jpg", 1000, 0));
    frames.append(keyFrame("b.jpg", 3000, 0));

    // An index outside the list is moved to the nearest end: 7 to the last frame, -3 to the first.
    QCOMPARE(frames.loadFrame(7)->path, QString("b.jpg"));
    QCOMPARE(frames.loadFrame(-3)->path, QString("a.jpg"));
    QCOMPARE(frames.currentIndex(), -1);   // loading does not select

    // Unlike loadFrame, selectFrame also makes the frame current, which the index and time below
    // show.
    QCOMPARE(frames.selectFrame(1)->time, 3000);
    QCOMPARE(frames.currentIndex(), 1);
    QCOMPARE(frames.currentTime(), 3000);
    QCOMPARE(frames.firstTime(), 1000);
    QCOMPARE(frames.lastTime(), 3000);
}

void TestFrameSet::emptySetFindsNothing()
{
    FrameSet frames;
    // Clamping an index needs at least one frame, so an empty set has to answer null before it
    // gets that far.
    QVERIFY(!frames.loadFrame(0));
    QVERIFY(!frames.frameAt(1000));
    QCOMPARE(frames.state(), int(FrameSet::NoFrame));
    QCOMPARE(frames.lastTime(), 0);
}

void TestFrameSet::pausedSpanDoesNotCount()
{
    ManualTickClock clock;
    FrameSet frames;
    // pause and resume read the time from this clock themselves, while frameAt is given it by the
    // caller; both must use the same ticks.
    frames.setClock(&clock);
    frames.append(keyFrame("a.jpg", 0, 0));
    frames.append(keyFrame("a.jpg", 10000, 100, 90, 0));
    frames.setStartTick(clock.now());

    clock.advance(2000);
    frames.pause();
    frames.pause();   // a second pause keeps the first pause's time
    clock.advance(5000);
    frames.resume();
    frames.resume();
    clock.advance(1000);
    // 2000 ms before the pause and 1000 after it make 3000; the 5000 in between do not count, and
    // the repeated resume must not take them off twice.
    QCOMPARE(frames.frameAt(clock.now())->time, 3000);

    // A positive shift moves playing forward, from 3000 to 7000, without the clock itself
    // advancing.
    frames.shiftClock(4000);
    QCOMPARE(frames.frameAt(clock.now())->time, 7000);

    frames.reset();
    QCOMPARE(frames.startTick(), -1);
    QCOMPARE(frames.currentIndex(), -1);
    QCOMPARE(frames.currentTime(), -1);
}

void TestFrameSet::clearKeepsIndexesAndFirstTime()
{
    FrameSet frames;
    frames.append(keyFrame("a.jpg", 2000, 0));
    frames.append(keyFrame("a.jpg", 5000, 0));
    frames.selectFrame(1);
    // Clearing removes the frames but not the current index, so afterwards the index can point
    // past the end of the list until it is selected anew or reset.
    frames.clear();

    QCOMPARE(frames.count(), 0);
    QCOMPARE(frames.currentIndex(), 1);
    QCOMPARE(frames.firstTime(), 2000);

    frames.append(keyFrame("b.jpg", 3000, 0));
    // The first frame added to an empty set replaces the remembered time, even though 3000 is
    // later than the old 2000.
    QCOMPARE(frames.firstTime(), 3000);
}

void TestFrameSet::sceneSetFindsPanoramaByPath()
{
    // These records live on the stack and are passed by address, so the set must not delete them,
    // neither in clear nor when it is destroyed.
    LxPanoInfo first;
    first.path = "a.jpg";
    LxPanoInfo twin;
    twin.path = "a.jpg";
    LxPanoInfo other;
    other.path = "b.jpg";

    SceneSet scenes;
    scenes.append(&first);
    scenes.append(&twin);
    scenes.append(&other);

    LxFrameInfo frame;
    frame.path = "a.jpg";
    // Two panoramas share the path; the one appended first is found.
    QCOMPARE(scenes.panoForFrame(&frame), &first);
    frame.path = "b.jpg";
    QCOMPARE(scenes.panoForFrame(&frame), &other);
    frame.path = "c.jpg";
    QCOMPARE(scenes.panoForFrame(&frame), nullptr);
    QCOMPARE(scenes.panoForFrame(nullptr), nullptr);

    scenes.clear();
    QCOMPARE(scenes.count(), 0);
}

QTEST_GUILESS_MAIN(TestFrameSet)
#include "tst_frameset.moc"
