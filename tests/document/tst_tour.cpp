/*
 * Checks how layers lay out panoramas as key frames and how a tour reads, trims and frees them.
 * Appending a panorama to a panorama layer makes a pair of frames, one where it starts and one
 * where it ends; the tests compare those times in milliseconds, while dwell and transition times
 * are in seconds. Tours hold layers, layers hold frames, and frames only point to panoramas, so
 * the tests keep the panoramas as local objects that must outlive any frame still reading them.
 */
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"

#include <memory>

#include <QtTest>

namespace {

// Key frame times of a layer, in milliseconds.
QList<int> times(const LxLayer &layer)
{
    QList<int> result;
    for (const LxFrameInfo *frame : layer.frames)
        result.append(frame->time);
    return result;
}

// Keeps layer order, repeats and null pointers, unlike LxTour::panoramas(), so a test can see
// which frame shows what.
QList<LxPanoInfo *> panoramasOf(const LxLayer &layer)
{
    QList<LxPanoInfo *> result;
    for (const LxFrameInfo *frame : layer.frames)
        result.append(frame->pano);
    return result;
}

// Counts key frames alive, to see that tours free what they hold.
class CountedFrame : public LxFrameInfo
{
public:
    CountedFrame() { ++alive; }
    ~CountedFrame() override { --alive; }
    static int alive;
};
int CountedFrame::alive = 0;

} // namespace

class TestTour : public QObject
{
    Q_OBJECT

private slots:
    void keyFrameFromPanorama();
    void cloneSharesPanorama();
    void layerDefaultNames_data();
    void layerDefaultNames();
    void appendSegments();
    void appendAtExplicitSecond();
    void appendAfterFrameWithoutPanorama();
    void appendOnlyOnPanoramaLayers();
    void duration_data();
    void duration();
    void keyFrames();
    void panoramasInOrderOfFirstAppearance();
    void removePanorama();
    void tourFreesLayersAndFrames();
};

void TestTour::keyFrameFromPanorama()
{
    LxPanoInfo pano;
    pano.path = QStringLiteral("hall.jpg");
    pano.yaw = 10;
    pano.pitch = -5;
    pano.fov = 80;

    // The panorama's path and view are copied into the frame, while pano keeps pointing at the
    // original.
    const LxFrameInfo frame(&pano);
    QCOMPARE(frame.pano, &pano);
    QCOMPARE(frame.path, pano.path);
    QCOMPARE(frame.yaw, 10.0f);
    QCOMPARE(frame.pitch, -5.0f);
    QCOMPARE(frame.fov, 80.0f);
    QCOMPARE(frame.direction, 1);
    QCOMPARE(frame.time, 0);
    QCOMPARE(frame.transitionType, 0);
    QCOMPARE(frame.transitionTime, 2000);
    // A frame built directly has type 1; appendPanorama() gives its pair types 0 and 2 instead.
    QCOMPARE(frame.type, 1);
}

void TestTour::cloneSharesPanorama()
{
    LxPanoInfo pano;
    LxFrameInfo frame(&pano);
    frame.time = 4200;
    frame.direction = -1;
    // The caller owns the clone, hence the unique_ptr; the panorama is shared, not copied.
    std::unique_ptr<LxFrameInfo> copy(frame.clone());
    QCOMPARE(copy->pano, &pano);
    QCOMPARE(copy->time, 4200);
    QCOMPARE(copy->direction, -1);
}

void TestTour::layerDefaultNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("panorama") << 0 << "Panorama Layer";
    QTest::newRow("video") << 1 << "Video Layer";
    QTest::newRow("sound") << 2 << "Sound Layer";
    // Any type without a name of its own falls back to the sound layer's.
    QTest::newRow("any other") << 7 << "Sound Layer";
}

void TestTour::layerDefaultNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    LxLayer layer(type);
    QCOMPARE(layer.name, name);
    QVERIFY(layer.frames.isEmpty());
    QCOMPARE(layer.endSeconds(), 0);
}

void TestTour::appendSegments()
{
    LxPanoInfo first;    // dwell 36 s, transition 2 s
    LxPanoInfo second;
    second.dwellTime = 10;
    second.transitionTime = 5;
    LxPanoInfo third;

    LxLayer layer(LxLayer::PanoramaLayer);
    layer.appendPanorama(&first);
    // The closing frame lies one second short of the dwell time: 0 + 36 - 1 = 35 s.
    QCOMPARE(times(layer), (QList<int>{0, 35000}));
    QCOMPARE(layer.frames.at(0)->type, 0);
    QCOMPARE(layer.frames.at(1)->type, 2);
    QCOMPARE(layer.endSeconds(), 35);

    layer.appendPanorama(&second);   // 35 s + the first's 2 s of transition
    layer.appendPanorama(&third);    // 46 s + the second's 5 s
    // Each start adds the transition of the panorama before it, not its own: 35 + 2 = 37 s,
    // closing at 37 + 10 - 1 = 46 s; then 46 + 5 = 51 s, closing at 51 + 36 - 1 = 86 s.
    QCOMPARE(times(layer), (QList<int>{0, 35000, 37000, 46000, 51000, 86000}));
    QCOMPARE(panoramasOf(layer),
             (QList<LxPanoInfo *>{&first, &first, &second, &second, &third, &third}));
}

void TestTour::appendAtExplicitSecond()
{
    LxPanoInfo pano;
    pano.dwellTime = 5;
    LxLayer layer(LxLayer::PanoramaLayer);
    layer.appendPanorama(&pano);
    layer.appendPanorama(&pano, 10);
    // An explicit second is the start itself, with no transition added: 10 s, closing at 10 + 5 -
    // 1 = 14 s.
    QCOMPARE(times(layer), (QList<int>{0, 4000, 10000, 14000}));
}

void TestTour::appendAfterFrameWithoutPanorama()
{
    LxPanoInfo pano;
    pano.dwellTime = 4;
    LxLayer layer(LxLayer::PanoramaLayer);
    auto *loose = new LxFrameInfo;
    loose->time = 9000;
    layer.frames.append(loose);
    layer.appendPanorama(&pano);   // 9 s + 3 s when the last frame shows nothing
    QCOMPARE(times(layer), (QList<int>{9000, 12000, 15000}));
}

void TestTour::appendOnlyOnPanoramaLayers()
{
    LxPanoInfo pano;
    // Video and sound layers ignore the call, with or without an explicit second.
    for (int type : {1, 2}) {
        LxLayer layer(type);
        layer.appendPanorama(&pano);
        layer.appendPanorama(&pano, 3);
        QVERIFY(layer.frames.isEmpty());
    }
}

void TestTour::duration_data()
{
    QTest::addColumn<QList<QList<int>>>("layerTimes");
    QTest::addColumn<int>("seconds");

    // A layer lasts its last frame's whole seconds plus one, and the longest layer decides: 35999
    // ms gives 35 + 1 = 36. An empty layer still counts as 1, but a tour without layers is 0. The
    // last frame in the list is used even when an earlier one has a later time, so 4000 after 9000
    // gives 5.
    QTest::newRow("no layers") << QList<QList<int>>{} << 0;
    QTest::newRow("one empty layer") << QList<QList<int>>{{}} << 1;
    QTest::newRow("last frame at 35000 ms") << QList<QList<int>>{{0, 35000}} << 36;
    QTest::newRow("last frame just before 36 s") << QList<QList<int>>{{0, 35999}} << 36;
    QTest::newRow("longest layer counts") << QList<QList<int>>{{0, 5000}, {0, 20000}, {}} << 21;
    QTest::newRow("last frame, not the latest") << QList<QList<int>>{{0, 9000, 4000}} << 5;
}

void TestTour::duration()
{
    QFETCH(QList<QList<int>>, layerTimes);
    QFETCH(int, seconds);

    LxTour tour;
    for (const QList<int> &frameTimes : layerTimes) {
        auto *layer = new LxLayer(LxLayer::SoundLayer);
        for (int time : frameTimes) {
            auto *frame = new LxFrameInfo;
            frame->time = time;
            // Added directly, since appendPanorama() leaves a sound layer empty.
            layer->frames.append(frame);
        }
        tour.layers.append(layer);
    }
    QCOMPARE(tour.duration(), seconds);
}

void TestTour::keyFrames()
{
    LxTour tour;
    QCOMPARE(tour.name, QStringLiteral("Tour"));
    QCOMPARE(tour.currentLayer, 0);
    QVERIFY(tour.keyFrames(0).isEmpty());   // no layer: empty, no crash
    // What a caller appends to the list handed out for a missing layer must not turn up in a later
    // call.
    tour.keyFrames(0).append(nullptr);
    QVERIFY(tour.keyFrames(3).isEmpty());

    LxPanoInfo pano;
    auto *panoramaLayer = new LxLayer(LxLayer::PanoramaLayer);
    panoramaLayer->appendPanorama(&pano);
    auto *soundLayer = new LxLayer(LxLayer::SoundLayer);
    soundLayer->frames.append(new LxFrameInfo);
    tour.layers = {panoramaLayer, soundLayer};

    // Addresses are compared because keyFrames() returns the layer's own list, not a copy. An
    // index out of range, above or below, gives the first layer's list.
    QCOMPARE(&tour.keyFrames(1), &soundLayer->frames);
    QCOMPARE(&tour.keyFrames(0), &panoramaLayer->frames);
    QCOMPARE(&tour.keyFrames(5), &panoramaLayer->frames);
    QCOMPARE(&tour.keyFrames(-1), &panoramaLayer->frames);
}

void TestTour::panoramasInOrderOfFirstAppearance()
{
    LxTour tour;
    QVERIFY(tour.panoramas().isEmpty());

    LxPanoInfo a, b, c;
    auto *first = new LxLayer(LxLayer::PanoramaLayer);
    first->appendPanorama(&a);
    first->appendPanorama(&b);
    first->frames.append(new LxFrameInfo);   // shows nothing
    first->appendPanorama(&a);
    auto *second = new LxLayer(LxLayer::PanoramaLayer);
    second->appendPanorama(&c);
    tour.layers = {first, second};

    // Only the first layer is read, so c is left out; the frame without a panorama is skipped and
    // the second a is not repeated.
    QCOMPARE(tour.panoramas(), (QList<LxPanoInfo *>{&a, &b}));
}

void TestTour::removePanorama()
{
    LxPanoInfo a, b, c;
    LxTour tour;
    auto *first = new LxLayer(LxLayer::PanoramaLayer);
    first->appendPanorama(&a);
    first->appendPanorama(&b);
    first->appendPanorama(&a);
    first->appendPanorama(&c);
    auto *second = new LxLayer(LxLayer::PanoramaLayer);
    second->appendPanorama(&a);
    tour.layers = {first, second, nullptr};
    // Read before the removal, while b's pair is still at 2 and 3 and c's at 6 and 7.
    const QList<int> timesOfB = {times(*first).at(2), times(*first).at(3)};
    const QList<int> timesOfC = {times(*first).at(6), times(*first).at(7)};

    tour.removePanorama({&a});
    QCOMPARE(panoramasOf(*first), (QList<LxPanoInfo *>{&b, &b, &c, &c}));
    // The remaining frames keep their times, so gaps stay open: b at 37 and 72 s, c at 111 and 146
    // s.
    QCOMPARE(times(*first), timesOfB + timesOfC);
    QVERIFY(second->frames.isEmpty());
    // Takes the null entry out again before the tour is destroyed; it was there to show that
    // removePanorama() passes over it.
    tour.layers.removeLast();
}

void TestTour::tourFreesLayersAndFrames()
{
    // The counter is static and outlives a test, so it starts from zero here. The inner block ends
    // the tour's life before the last check.
    CountedFrame::alive = 0;
    {
        LxTour tour;
        for (int i = 0; i < 2; ++i) {
            auto *layer = new LxLayer(LxLayer::PanoramaLayer);
            layer->frames = {new CountedFrame, new CountedFrame};
            tour.layers.append(layer);
        }
        QCOMPARE(CountedFrame::alive, 4);

        // Key frames taken out for a removed panorama are freed at once.
        LxPanoInfo gone;
        // Only one of the four frames shows this panorama, so the removal brings the count from 4
        // to 3.
        tour.layers.first()->frames.first()->pano = &gone;
        tour.removePanorama({&gone});
        QCOMPARE(CountedFrame::alive, 3);
    }
    QCOMPARE(CountedFrame::alive, 0);
}

// Runs with a QCoreApplication and no GUI, so tests here cannot use QPixmap or widgets.
QTEST_GUILESS_MAIN(TestTour)
#include "tst_tour.moc"
