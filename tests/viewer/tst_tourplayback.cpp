// Tour playback in the viewer widget: playing, pausing, stopping and seeking
// a tour of two panoramas with a clock moved by hand.
#include "manualtickclock.h"
#include "playerfixtures.h"
#include "testsupport.h"

#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "viewer/lxplayer.h"
#include "workwait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace PlayerFixtures;

namespace {

struct KeyFrame
{
    LxPanoInfo *pano;
    int time;
    float yaw;
};

// The stage's viewer with two spherical panoramas and the document that
// hears of panorama switches.
struct Stage
{
    Stage()
        : document(dir.filePath("tour.lx"))
    {
        a = sphere(dir.filePath("a.png"));
        b = sphere(dir.filePath("b.png"), 256);
        player = std::make_unique<LxPlayer>(&document, nullptr);
        player->setClock(&clock);
        player->resize(200, 100);
        player->show();
    }

    void setTour(const QList<KeyFrame> &frames)
    {
        tour = std::make_unique<LxTour>();
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        for (const KeyFrame &key : frames) {
            auto *frame = new LxFrameInfo(key.pano);
            frame->time = key.time;
            frame->yaw = key.yaw;
            frame->direction = 1;
            layer->frames.append(frame);
        }
        tour->layers.append(layer);
        player->setTour(tour.get());
    }

    // A@0 s yaw 0, A@4 s yaw 40, B@6 s yaw 10, B@9 s yaw 20.
    void setTwoPanoramaTour()
    {
        setTour({{a.get(), 0, 0}, {a.get(), 4000, 40}, {b.get(), 6000, 10}, {b.get(), 9000, 20}});
    }

    void step(int ms = 0)
    {
        clock.advance(ms);
        tick(player.get());
    }

    QTemporaryDir dir;
    ManualTickClock clock;
    LxDocument document;
    std::unique_ptr<LxPanoInfo> a;   // outlive the viewer
    std::unique_ptr<LxPanoInfo> b;
    std::unique_ptr<LxTour> tour;
    std::unique_ptr<LxPlayer> player;
};

QList<int> times(const QSignalSpy &spy)
{
    QList<int> result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).toInt());
    return result;
}

} // namespace

class TestTourPlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setTourShowsFirstFrame();
    void playsFramesAndSwitchesPanoramas();
    void pauseHoldsTheClock();
    void stopReturnsToStart();
    void ticksOnlyWhilePlaying();
    void endShowsTheFirstKeyFrame_data();
    void endShowsTheFirstKeyFrame();
    void newTourPlaysFromItsOwnStart();
    void seek_data();
    void seek();
    void seekBetweenPanoramasThenPlay();
    void firstPanoramaNotShownStartsASecondEarly();
    void missingPanoramaStopsPlayback();
    void playbackWaitsForAPictureOnItsWay();
    void singleFrameShowsItAndStops();
    void emptyTourDoesNotPlay();
};

void TestTourPlayback::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestTourPlayback::setTourShowsFirstFrame()
{
    Stage stage;
    QSignalSpy switches(&stage.document, &LxDocument::tourPanoChanged);
    stage.setTwoPanoramaTour();

    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->yawDegrees(), 0.f);
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(switches.size(), 1);
    QCOMPARE(switches.first().at(0).value<LxPanoInfo *>(), stage.a.get());

    stage.player->setTour(nullptr);   // ignored
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
}

void TestTourPlayback::playsFramesAndSwitchesPanoramas()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);
    QSignalSpy switches(&stage.document, &LxDocument::tourPanoChanged);

    stage.player->PlayPath();
    QVERIFY(stage.player->isPlaying());
    stage.step();
    QCOMPARE(stage.player->yawDegrees(), 0.f);
    stage.step(2000);
    QCOMPARE(stage.player->yawDegrees(), 20.f);   // half way from 0 to 40

    // At 5 s the clock has passed A's last key frame: that one is shown
    // first, then the tour moves to B's first and the clock jumps the 2 s
    // between them.
    stage.step(3000);
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->yawDegrees(), 40.f);
    stage.step();
    QCOMPARE(stage.player->panoInfo(), stage.b.get());
    QCOMPARE(stage.player->yawDegrees(), 10.f);
    QCOMPARE(switches.size(), 1);
    QCOMPARE(switches.first().at(0).value<LxPanoInfo *>(), stage.b.get());
    stage.step();
    QCOMPARE(stage.player->currentFrame()->time, 7000);
    QCOMPARE(stage.player->yawDegrees(), 13.f);   // a third of the way from 10 to 20

    // The end stops playing and goes back to the start.
    stage.step(2000);
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->yawDegrees(), 0.f);

    // Play time less one second, never going back.
    QCOMPARE(times(passTimes), QList<int>({-1000, 1000, 3000, 5000, 6000, 6000}));
}

void TestTourPlayback::pauseHoldsTheClock()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    stage.player->PlayPath();
    stage.step(1000);
    QCOMPARE(stage.player->yawDegrees(), 10.f);

    QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);
    stage.player->PausePath();
    QVERIFY(stage.player->isPlaying());   // until the next tick
    stage.step();
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(times(passTimes), QList<int>({0}));   // the last time once more

    stage.step(5000);
    QCOMPARE(stage.player->yawDegrees(), 10.f);
    stage.player->PlayPath();
    stage.step();
    QCOMPARE(stage.player->yawDegrees(), 10.f);
    stage.step(1000);
    QCOMPARE(stage.player->yawDegrees(), 20.f);
}

void TestTourPlayback::stopReturnsToStart()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    stage.player->PlayPath();
    stage.step(7000);
    stage.step();
    QCOMPARE(stage.player->panoInfo(), stage.b.get());

    stage.player->PlayPathStop();
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->yawDegrees(), 0.f);

    stage.player->PlayPath();
    stage.step();
    QCOMPARE(stage.player->yawDegrees(), 0.f);
    stage.step(1000);
    QCOMPARE(stage.player->yawDegrees(), 10.f);
}

void TestTourPlayback::ticksOnlyWhilePlaying()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    QCOMPARE(ticksWhileWaiting(stage.player.get()), 0);
    stage.player->PlayPath();
    QVERIFY(ticks(stage.player.get()));
    stage.player->PlayPathStop();
    QCOMPARE(ticksWhileWaiting(stage.player.get()), 0);

    // A pause takes effect at the next tick, which is the last.
    stage.player->PlayPath();
    stage.player->PausePath();
    stage.step();
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(ticksWhileWaiting(stage.player.get()), 0);
}

void TestTourPlayback::endShowsTheFirstKeyFrame_data()
{
    QTest::addColumn<int>("first"); // ms
    QTest::addColumn<bool>("stopped"); // by the stop button, else played to its end
    QTest::newRow("first key frame at 0 s, played out") << 0 << false;
    QTest::newRow("first key frame at 2 s, played out") << 2000 << false;
    QTest::newRow("first key frame at 2 s, stopped") << 2000 << true;
    QTest::newRow("first key frame at 1.5 s, played out") << 1500 << false;
}

void TestTourPlayback::endShowsTheFirstKeyFrame()
{
    QFETCH(int, first);
    QFETCH(bool, stopped);
    Stage stage;
    stage.setTour({{stage.a.get(), first, 15}, {stage.a.get(), first + 2000, 40}, {stage.b.get(), first + 4000, 10},
                   {stage.b.get(), first + 5000, 20}});
    QCOMPARE(stage.player->yawDegrees(), 15.f);
    stage.player->PlayPath();
    stage.step();
    stage.step(4500);
    stage.step();
    QCOMPARE(stage.player->panoInfo(), stage.b.get());
    if (stopped) {
        stage.player->PlayPathStop();
    } else {
        for (int i = 0; i < 4 && stage.player->isPlaying(); ++i)
            stage.step(1000);
    }
    QVERIFY(!stage.player->isPlaying());
    // Not a blank viewer: the tour's start as the first key frame shows it.
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->yawDegrees(), 15.f);

    stage.player->PlayPath();
    stage.step();
    QVERIFY(stage.player->isPlaying());
    QCOMPARE(stage.player->yawDegrees(), 15.f);
}

void TestTourPlayback::newTourPlaysFromItsOwnStart()
{
    // The second tour starts later than the first one had got to.
    const auto playSecondTour = [](Stage &stage) {
        stage.setTour({{stage.a.get(), 1500, 0}, {stage.a.get(), 4500, 30}});
        QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);
        stage.player->PlayPath();
        stage.step();
        return qMakePair(stage.player->yawDegrees(), times(passTimes));
    };

    Stage fresh;
    const auto expected = playSecondTour(fresh);
    QCOMPARE(expected.first, 0.f);
    QCOMPARE(expected.second, QList<int>{500});

    Stage stage;
    stage.setTour({{stage.a.get(), 0, 0}, {stage.a.get(), 4000, 40}});
    stage.player->PlayPath();
    stage.step();
    stage.step(3000);
    QCOMPARE(stage.player->yawDegrees(), 30.f);
    stage.player->PausePath();
    stage.step();
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(playSecondTour(stage), expected);
}

void TestTourPlayback::seek_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<float>("yaw");

    QTest::newRow("before the start") << -1 << QString() << 0.f;
    QTest::newRow("first frame") << 0 << "a" << 0.f;
    QTest::newRow("between frames of A") << 2 << "a" << 20.f;
    QTest::newRow("between A and B keeps A") << 5 << "a" << 0.f;
    QTest::newRow("between frames of B") << 7 << "b" << 13.f;
    QTest::newRow("last frame") << 9 << "b" << 20.f;
    QTest::newRow("past the last frame") << 10 << QString() << 0.f;
}

void TestTourPlayback::seek()
{
    QFETCH(int, second);
    QFETCH(QString, shown);
    QFETCH(float, yaw);

    Stage stage;
    stage.setTwoPanoramaTour();
    stage.player->seek(second);

    if (shown.isEmpty()) {
        QVERIFY(!stage.player->panoInfo());
        QCOMPARE(stage.player->grab().toImage().pixel(100, 50), qRgb(0, 0, 0));
        return;
    }
    QCOMPARE(stage.player->panoInfo(), shown == "a" ? stage.a.get() : stage.b.get());
    QCOMPARE(stage.player->yawDegrees(), yaw);
}

void TestTourPlayback::seekBetweenPanoramasThenPlay()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);

    // The clock waits at B's first key frame.
    stage.player->seek(5);
    stage.clock.advance(3000);
    stage.player->PlayPath();
    stage.step();
    QCOMPARE(stage.player->panoInfo(), stage.b.get());
    QCOMPARE(stage.player->yawDegrees(), 10.f);
    QCOMPARE(times(passTimes), QList<int>({5000}));
}

void TestTourPlayback::firstPanoramaNotShownStartsASecondEarly()
{
    Stage stage;
    stage.setTour({{stage.a.get(), 2000, 0}, {stage.a.get(), 6000, 40}});
    // Stopping shows the first key frame, though it comes after 0 s; then
    // the author looks at another panorama.
    stage.player->PlayPathStop();
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    stage.player->spinToScene(stage.b.get());
    QCOMPARE(stage.player->panoInfo(), stage.b.get());

    QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);
    stage.player->PlayPath();
    stage.step();
    QCOMPARE(stage.player->panoInfo(), stage.a.get());
    QCOMPARE(stage.player->currentFrame()->time, 2000);
    stage.step(2000);
    QCOMPARE(stage.player->yawDegrees(), 20.f);
    QCOMPARE(times(passTimes), QList<int>({1000, 3000}));
}

void TestTourPlayback::missingPanoramaStopsPlayback()
{
    Stage stage;
    stage.setTwoPanoramaTour();
    QVERIFY(QFile::remove(stage.b->path));

    stage.player->PlayPath();
    stage.step();
    stage.step(5000);   // shows A's last key frame
    stage.step();       // B cannot be loaded
    QVERIFY(!stage.player->isPlaying());
    QVERIFY(!stage.player->panoInfo());
    QVERIFY(!stage.b->image);
    // A's last frame does not stay: the viewer says why it shows nothing.
    QCOMPARE(stage.player->unshownPanorama(), stage.b.get());
    QVERIFY(stage.player->unshownNotice().contains(QDir::toNativeSeparators(stage.b->path)));
}

void TestTourPlayback::singleFrameShowsItAndStops()
{
    Stage stage;
    stage.setTour({{stage.b.get(), 0, 30}});
    QCOMPARE(stage.player->panoInfo(), stage.b.get());
    QCOMPARE(stage.player->yawDegrees(), 30.f);

    stage.player->PlayPath();
    stage.step();
    QVERIFY(!stage.player->isPlaying());
    QCOMPARE(stage.player->yawDegrees(), 30.f);
}

void TestTourPlayback::emptyTourDoesNotPlay()
{
    Stage stage;
    QSignalSpy passTimes(stage.player.get(), &LxPlayer::passTimeChanged);
    stage.setTour({});
    stage.player->PlayPath();
    QVERIFY(!stage.player->isPlaying());
    stage.step(1000);
    QVERIFY(passTimes.isEmpty());
}

// A panorama whose picture is read away from the window's thread: playback
// waits for it with its clock held, and goes on from the panorama's first
// key frame once it is there.
void TestTourPlayback::playbackWaitsForAPictureOnItsWay()
{
    Stage stage;
    stage.b = sphere(stage.dir.filePath("large.png"), 4096);
    stage.setTwoPanoramaTour();
    stage.player->PlayPath();
    stage.step();
    stage.step(5000);
    stage.step();
    QCOMPARE(stage.player->loadingPanorama(), stage.b.get());
    QCOMPARE(stage.player->panoInfo(), nullptr);
    // However long the picture takes, the tour's time does not run.
    stage.step(3000);
    QVERIFY(stage.player->isPlaying());
    QCOMPARE(stage.player->loadingPanorama(), stage.b.get());

    // It goes on as it does when the picture is at hand: at B's first key
    // frame, the time between the two panoramas jumped.
    QTRY_COMPARE_WITH_TIMEOUT(stage.player->panoInfo(), stage.b.get(), workWaitMs);
    stage.step();
    QVERIFY(stage.player->isPlaying());
    QCOMPARE(stage.player->currentFrame()->time, 7000);
    QCOMPARE(stage.player->yawDegrees(), 13.f);
    stage.step(1500);
    QCOMPARE(stage.player->currentFrame()->time, 8500);
    QCOMPARE(stage.player->yawDegrees(), 18.f);   // five sixths of the way from 10 to 20
}

QTEST_MAIN(TestTourPlayback)
#include "tst_tourplayback.moc"
