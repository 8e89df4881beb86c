// The timeline's key-frame edits on a tour, without a widget: insert,
// delete, clear, selection by click, Shift and Ctrl, dragging with its
// floor, appending panoramas and letting go of removed ones.
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "viewer/keyframeedits.h"

#include <QtTest>

#include <memory>

namespace {

// One mouse press on the timeline, as data: the second that was hit and the keys held down.
struct Press
{
    int second;
    Qt::KeyboardModifiers modifiers;
};

// A tour of one panorama layer with a key frame at each second given, and a
// sound layer below it.
struct TourFixture
{
    // The seconds must be given in ascending order, since the frames are appended as they come. No
    // layer is selected here, so the edits work on the first one, the panorama layer.
    explicit TourFixture(const QList<int> &seconds)
    {
        pano.name = QStringLiteral("hall");
        pano.path = QStringLiteral("pano/hall.jpg");
        other.name = QStringLiteral("garden");
        other.path = QStringLiteral("pano/garden.jpg");
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        for (int second : seconds) {
            auto *frame = new LxFrameInfo(&pano);
            frame->time = second * 1000;
            layer->frames.append(frame);
        }
        tour.layers.append(layer);
        tour.layers.append(new LxLayer(LxLayer::SoundLayer));
        edits.setTour(&tour);
    }

    // Gives the panorama layer's frames even when a test has switched the edits to the sound
    // layer.
    QList<LxFrameInfo *> &frames() { return tour.layers.first()->frames; }

    QList<int> seconds() const
    {
        QList<int> result;
        for (const LxFrameInfo *frame : tour.layers.first()->frames)
            result << frame->time / 1000;
        return result;
    }

    QList<int> selectedSeconds() const
    {
        QList<int> result;
        for (const LxFrameInfo *frame : edits.selection())
            result << frame->time / 1000;
        return result;
    }

    // Replays the presses without releasing the mouse, so a drag can still be under way when this
    // returns.
    void press(const QList<Press> &presses)
    {
        for (const Press &press : presses)
            edits.press(press.second, press.modifiers);
    }

    LxPanoInfo pano;    // outlive the tour
    LxPanoInfo other;
    LxTour tour;
    // Declared last and so destroyed first, because it keeps a pointer to the tour.
    KeyFrameEdits edits;
};

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;

} // namespace

// Lets a list of presses be a test data column. It has to stand outside the unnamed namespace,
// because it specialises a global Qt template, and before the first use of the column type.
Q_DECLARE_METATYPE(QList<Press>)

class TestKeyFrameEdits : public QObject
{
    Q_OBJECT

private slots:
    void insert_data();
    void insert();
    void insertNeedsTourPanoramaAndCursor();
    void deleteAndClear();
    void selection_data();
    void selection();
    void selectionStaysWithItsLayer();
    void drag_data();
    void drag();
    void appendPanoramas();
    void forgetPanoramas();
};

void TestKeyFrameEdits::insert_data()
{
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("inserted");   // index of the new frame, -1 for a segment

    // The new frame takes second 4, and the frames from there on move by one: 4, 5, 8 become 5, 6,
    // 9.
    QTest::newRow("occupied second pushes it and the later frames") << QList<int>{0, 2, 4, 5, 8} << 4
                                                                    << QList<int>{0, 2, 4, 5, 6, 9} << 2;
    // On a free second nothing has to make room, so the later frames keep their times.
    QTest::newRow("empty second goes between its neighbours") << QList<int>{0, 2, 4, 6} << 3
                                                              << QList<int>{0, 2, 3, 4, 6} << 2;
    // The last frame's own second still counts as inside, so that frame is pushed from 6 to 7 and
    // no segment is made.
    QTest::newRow("the last second") << QList<int>{0, 6} << 6 << QList<int>{0, 6, 7} << 1;
    // Beyond the last frame two frames are added, a start at the cursor and an end 35 seconds
    // later.
    QTest::newRow("past the end appends a segment") << QList<int>{0, 6} << 9 << QList<int>{0, 6, 9, 44} << -1;
    QTest::newRow("empty layer at the start") << QList<int>{} << 0 << QList<int>{0} << 0;
}

void TestKeyFrameEdits::insert()
{
    QFETCH(QList<int>, before);
    QFETCH(int, cursor);
    QFETCH(QList<int>, after);
    QFETCH(int, inserted);

    TourFixture fixture(before);
    // Selects something first, to show that inserting clears the selection. It must come before
    // setCursorSecond, because a press moves the cursor as well.
    fixture.press({{0, none}});
    QVERIFY(!fixture.edits.selection().isEmpty() || before.isEmpty());
    fixture.edits.setCursorSecond(cursor);
    QVERIFY(fixture.edits.insertKeyFrame(&fixture.other, 30, -5, 75));

    QCOMPARE(fixture.seconds(), after);
    QVERIFY(fixture.edits.selection().isEmpty());
    if (inserted >= 0) {
        const LxFrameInfo *frame = fixture.frames().at(inserted);
        QCOMPARE(frame->pano, &fixture.other);
        QCOMPARE(frame->path, fixture.other.path);
        QCOMPARE(frame->time, cursor * 1000);
        QCOMPARE(frame->yaw, 30.f);
        QCOMPARE(frame->pitch, -5.f);
        QCOMPARE(frame->fov, 75.f);
        QCOMPARE(frame->type, int(LxFrameInfo::Ordinary));
        QCOMPARE(frame->direction, 1);
        QCOMPARE(frame->transitionTime, 2000);
    } else {
        // A segment of the panorama's dwell time, at its initial view.
        const LxFrameInfo *start = fixture.frames().at(fixture.frames().size() - 2);
        // The view passed in is not used for a segment: the field of view is the panorama's own,
        // not 75.
        QCOMPARE(start->pano, &fixture.other);
        QCOMPARE(start->type, int(LxFrameInfo::SegmentStart));
        QCOMPARE(fixture.frames().last()->type, int(LxFrameInfo::SegmentEnd));
        QCOMPARE(start->fov, fixture.other.fov);
    }
}

void TestKeyFrameEdits::insertNeedsTourPanoramaAndCursor()
{
    TourFixture fixture({0, 4});
    fixture.edits.setCursorSecond(2);
    QVERIFY(!fixture.edits.insertKeyFrame(nullptr, 0, 0, 90));
    // A negative cursor means no position on the timeline, so nothing is inserted.
    fixture.edits.setCursorSecond(-1);
    QVERIFY(!fixture.edits.insertKeyFrame(&fixture.pano, 0, 0, 90));
    QCOMPARE(fixture.seconds(), (QList<int>{0, 4}));

    // Without a tour, and then with a tour that has no layers, there is no current layer. The
    // edits must refuse quietly, not reach for the first entry of an empty list.
    KeyFrameEdits noTour;
    QVERIFY(!noTour.insertKeyFrame(&fixture.pano, 0, 0, 90));
    LxTour noLayers;
    noTour.setTour(&noLayers);
    QVERIFY(!noTour.insertKeyFrame(&fixture.pano, 0, 0, 90));
    QVERIFY(!noTour.deleteKeyFrame());
    noTour.clearKeyFrames();
    QCOMPARE(noTour.appendPanoramas({&fixture.pano}), 0);
}

void TestKeyFrameEdits::deleteAndClear()
{
    TourFixture fixture({0, 2, 2, 5});
    fixture.press({{2, none}});
    // A press selects all the frames on its second, here both of those at 2.
    QCOMPARE(fixture.selectedSeconds(), (QList<int>{2, 2}));

    // The first of the frames on the second goes.
    LxFrameInfo *second = fixture.frames().at(2);
    // Deleting goes by the cursor, which the press put on second 2, and removes one frame even
    // though two are selected. The later frames keep their times: 5 stays 5.
    QVERIFY(fixture.edits.deleteKeyFrame());
    QCOMPARE(fixture.seconds(), (QList<int>{0, 2, 5}));
    QCOMPARE(fixture.frames().at(1), second);
    QVERIFY(fixture.edits.selection().isEmpty());

    fixture.edits.setCursorSecond(3);
    // No frame lies on second 3, so nothing is removed and the call says so.
    QVERIFY(!fixture.edits.deleteKeyFrame());
    QCOMPARE(fixture.seconds(), (QList<int>{0, 2, 5}));

    fixture.press({{5, none}});
    fixture.edits.clearKeyFrames();
    QVERIFY(fixture.frames().isEmpty());
    QVERIFY(fixture.edits.selection().isEmpty());
    // Only the current layer's frames go; the layers themselves stay.
    QCOMPARE(fixture.tour.layers.size(), 2);
}

void TestKeyFrameEdits::selection_data()
{
    QTest::addColumn<QList<Press>>("presses");
    QTest::addColumn<QList<int>>("selected");

    QTest::newRow("click on a frame") << QList<Press>{{5, none}} << QList<int>{5};
    QTest::newRow("click on an empty second") << QList<Press>{{5, none}, {3, none}} << QList<int>{};
    // The range starts at the second pressed before, even if it holds no frame: 3 is empty, yet 3
    // to 8 takes in the frames at 4, 5, 6, 7 and 8.
    QTest::newRow("shift from 3 to 8") << QList<Press>{{3, none}, {8, shift}} << QList<int>{4, 5, 6, 7, 8};
    QTest::newRow("ctrl adds one") << QList<Press>{{4, none}, {6, ctrl}} << QList<int>{4, 6};
    QTest::newRow("ctrl takes one away") << QList<Press>{{3, none}, {8, shift}, {6, ctrl}}
                                         << QList<int>{4, 5, 7, 8};
    // If this press reduced the selection to one frame, several frames could never be picked up
    // and dragged together.
    QTest::newRow("click on a selected frame keeps the selection")
        << QList<Press>{{3, none}, {8, shift}, {6, none}} << QList<int>{4, 5, 6, 7, 8};
    QTest::newRow("click elsewhere starts again") << QList<Press>{{3, none}, {8, shift}, {10, none}}
                                                  << QList<int>{10};
}

void TestKeyFrameEdits::selection()
{
    QFETCH(QList<Press>, presses);
    QFETCH(QList<int>, selected);

    TourFixture fixture({0, 1, 2, 4, 5, 6, 7, 8, 10});
    fixture.press(presses);
    QCOMPARE(fixture.selectedSeconds(), selected);
    // The cursor follows the last press whether or not it hit a frame.
    QCOMPARE(fixture.edits.cursorSecond(), presses.last().second);
    // Pressing starts a drag only when something is selected afterwards.
    QCOMPARE(fixture.edits.isDragging(), !selected.isEmpty());
    // Without a selection no floor is left behind to hold the mouse back.
    if (selected.isEmpty())
        QVERIFY(fixture.edits.dragTo(0));
}

// Frames selected on one layer are never dragged with another's.
void TestKeyFrameEdits::selectionStaysWithItsLayer()
{
    TourFixture fixture({0, 3, 6});
    auto *sound = fixture.tour.layers.at(1);
    auto *music = new LxFrameInfo;
    music->time = 3000;
    sound->frames.append(music);

    fixture.press({{3, none}});
    QCOMPARE(fixture.selectedSeconds(), (QList<int>{3}));
    // Layer 0 is already current and layer 2 does not exist, so neither call changes anything and
    // both return false.
    QVERIFY(!fixture.edits.selectLayer(0));
    QVERIFY(!fixture.edits.selectLayer(2));
    QVERIFY(fixture.edits.selectLayer(1));
    QCOMPARE(fixture.edits.currentLayer(), sound);
    fixture.press({{3, none}});
    // The press at the same second now finds only the sound frame, and the frame picked on the
    // other layer is no longer selected.
    QCOMPARE(fixture.edits.selection(), QList<LxFrameInfo *>{music});
    QVERIFY(fixture.edits.dragTo(5));
    QCOMPARE(music->time, 5000);
    QCOMPARE(fixture.seconds(), (QList<int>{0, 3, 6}));
    // The viewer plays the first layer only: this drag is no news to it.
    QVERIFY(!fixture.edits.release());
}

void TestKeyFrameEdits::drag_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<bool>("moved");

    // Frames at 0, 2, 5, 6 and 9.
    QTest::newRow("left stops one second after the frame before")
        << 5 << QList<int>{4, 3, 2, 1, 0} << QList<int>{0, 2, 3, 4, 7} << true;
    // Only the frame at 5 is pressed, but those after it keep their distance: 5, 6, 9 move by 3 to
    // 8, 9, 12.
    QTest::newRow("right carries the later frames")
        << 5 << QList<int>{6, 7, 8} << QList<int>{0, 2, 8, 9, 12} << true;
    // A step below the floor is refused as a whole, not cut short at 3.
    QTest::newRow("a jump onto the frame before moves nothing")
        << 5 << QList<int>{2} << QList<int>{0, 2, 5, 6, 9} << false;
    // What counts is the final position, so a drag that ends where it began is not reported as a
    // move.
    QTest::newRow("there and back") << 5 << QList<int>{7, 5} << QList<int>{0, 2, 5, 6, 9} << false;
    // The first frame has no frame before it, and the whole tour moves along by 2.
    QTest::newRow("the first frame, all of them") << 0 << QList<int>{1, 2} << QList<int>{2, 4, 7, 8, 11} << true;
}

void TestKeyFrameEdits::drag()
{
    QFETCH(int, from);
    QFETCH(QList<int>, path);
    QFETCH(QList<int>, after);
    QFETCH(bool, moved);

    TourFixture fixture({0, 2, 5, 6, 9});
    fixture.press({{from, none}});
    QVERIFY(fixture.edits.isDragging());
    for (int second : path)
        fixture.edits.dragTo(second);
    QCOMPARE(fixture.seconds(), after);
    // The result says whether the drag changed the tour, so it is compared only after the last
    // step.
    QCOMPARE(fixture.edits.release(), moved);
    QVERIFY(!fixture.edits.isDragging());
    // Released, the mouse moves without carrying anything.
    fixture.edits.dragTo(12);
    QCOMPARE(fixture.seconds(), after);
}

void TestKeyFrameEdits::appendPanoramas()
{
    TourFixture fixture({});
    fixture.pano.dwellTime = 10;
    fixture.other.dwellTime = 5;
    // The null entry is skipped and not counted. A dwell time of 10 gives frames at 0 and 9, the 2
    // second transition leads to 11, and a dwell time of 5 ends at 15.
    QCOMPARE(fixture.edits.appendPanoramas({&fixture.pano, nullptr, &fixture.other}), 2);
    // The second starts after the first one's end and its transition time.
    QCOMPARE(fixture.seconds(), (QList<int>{0, 9, 11, 15}));
    QCOMPARE(fixture.frames().at(2)->pano, &fixture.other);

    // Panoramas cannot be appended to a sound layer: the call returns 0 and leaves the layer
    // empty.
    fixture.tour.currentLayer = 1;
    QCOMPARE(fixture.edits.appendPanoramas({&fixture.pano}), 0);
    QVERIFY(fixture.tour.layers.at(1)->frames.isEmpty());
}

void TestKeyFrameEdits::forgetPanoramas()
{
    TourFixture fixture({0, 1, 2, 3});
    // Gives the frames at 1 and 3 to the other panorama, so that the selection mixes frames of
    // both.
    fixture.frames().at(1)->pano = &fixture.other;
    fixture.frames().at(3)->pano = &fixture.other;
    fixture.press({{0, none}, {3, shift}});
    QCOMPARE(fixture.selectedSeconds(), (QList<int>{0, 1, 2, 3}));

    // Only the frames of the panoramas passed in leave the selection; those at 0 and 2 belong to
    // the first one and stay. Without this, the selection would go on referring to frames of a
    // removed panorama.
    fixture.edits.forgetPanoramas({&fixture.other});
    QCOMPARE(fixture.selectedSeconds(), (QList<int>{0, 2}));
    fixture.edits.forgetPanoramas({&fixture.pano});
    QVERIFY(fixture.edits.selection().isEmpty());
}

// Runs on a plain QCoreApplication, so no display is needed; the edits work on the tour's data
// alone.
QTEST_GUILESS_MAIN(TestKeyFrameEdits)
#include "tst_keyframeedits.moc"
