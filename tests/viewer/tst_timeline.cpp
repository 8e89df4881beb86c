// The tour timeline on a project's stage: clicks, drags, buttons and drops
// edit the current tour and reach the stage's viewer only through the
// document, whose play times move the play head back.
#include "desktopfont.h"
#include "manualtickclock.h"
#include "playerfixtures.h"
#include "stagefixture.h"
#include "testsupport.h"

#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "projectfile/projectserializer.h"
#include "stage/lxscene.h"
#include "viewer/frameeditor.h"
#include "viewer/layereditor.h"
#include "viewer/lxplayer.h"
#include "viewer/timelinewidget.h"
#include "workwait.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <memory>

namespace {

// What players show on a stop button: one filled square. Its opaque pixels
// fill their bounding box, which is as high as wide.
bool showsAStopMark(const QIcon &icon)
{
    // An icon without a picture gives a null image here, so the loops don't run, the box stays
    // empty and the answer is false. Converting to ARGB32 gives the pixels an alpha channel
    // whatever format the pixmap had.
    const QImage picture = icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    QRect box;
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) >= 128) {
                // Uniting with a still empty rectangle gives the pixel itself, so the box needs no
                // starting value.
                box |= QRect(x, y, 1, 1);
                ++opaque;
            }
        }
    }
    // A one-pixel difference of the sides and a tenth of the area are left for smoothed edges. A
    // 12 x 12 box needs at least 130 of its 144 pixels; a disc fills only about 78 percent of its
    // box and a triangle about half, so neither passes.
    return !box.isEmpty() && std::abs(box.width() - box.height()) <= 1
           && opaque >= 0.9 * box.width() * box.height();
}

// A project on its stage, with two spherical panoramas and one tour: a
// panorama layer with a key frame at each second given (yaw 10 degrees a
// second) and a sound layer with frames at 3 and 7 s. The stage's viewer
// runs on a clock the test moves.
class Project
{
public:
    // Writes a.png and b.png into the folder, so two projects alive at once need a folder each.
    // The clock is set before anything else, so that no playing can start on real time.
    Project(const QString &folder, const QList<int> &seconds)
    {
        stage.scene->panoPlayer->setClock(&clock);
        a = PlayerFixtures::sphere(folder + QStringLiteral("/a.png"), 256).release();
        b = PlayerFixtures::sphere(folder + QStringLiteral("/b.png"), 128).release();
        // The order is relied on below: a is row 0 and b is row 1 of the panorama list when rows
        // are dropped or removed.
        document()->panoModel.appendPanos({a, b});

        tour = new LxTour;
        auto *panoramas = new LxLayer(LxLayer::PanoramaLayer);
        for (int second : seconds) {
            auto *frame = new LxFrameInfo(a);
            frame->time = second * 1000;
            // The yaw gives away the time: with 10 degrees a second, a view at 30 degrees means
            // the viewer stands at 3 s, even between two key frames.
            frame->yaw = float(second * 10);
            frame->fov = 90;
            panoramas->frames.append(frame);
        }
        auto *sound = new LxLayer(LxLayer::SoundLayer);
        for (int second : {3, 7}) {
            auto *frame = new LxFrameInfo;
            frame->time = second * 1000;
            sound->frames.append(frame);
        }
        // Row 0 of the editors is the panorama layer and row 1 the sound layer; cell(), seconds()
        // and the rows of the edit test count on that order.
        tour->layers = {panoramas, sound};
        document()->tourModel.appendTour(tour);
        document()->setCurrentPano(a);
        document()->setCurrentTour(tour);
    }

    LxDocument *document() const { return stage.document; }
    LxPlayer *player() const { return stage.scene->panoPlayer; }

    // Key-frame times of one layer in whole seconds, in the order the layer holds them. Nothing is
    // sorted, so a comparison with the result also checks that an edit kept the frames in order.
    // Parts of a second are cut off.
    QList<int> seconds(int layer) const
    {
        QList<int> result;
        for (const LxFrameInfo *frame : tour->layers.at(layer)->frames)
            result << frame->time / 1000;
        return result;
    }

    // One tick of the viewer's timer, the clock moved on first.
    void step(int ms)
    {
        clock.advance(ms);
        PlayerFixtures::tick(player());
    }

    ManualTickClock clock;   // outlives the viewer
    StageFixture stage{200, 100};
    LxPanoInfo *a = nullptr;
    LxPanoInfo *b = nullptr;
    LxTour *tour = nullptr;
};

// The timeline as the dock shows it.
struct Timeline
{
    // The widget has to be shown for its children to count as visible and to get their places from
    // the layout. The fixed size keeps the seconds used by the tests within the part of the axis
    // that shows.
    Timeline()
    {
        widget.resize(760, 200);
        widget.show();
    }

    FrameEditor *frames() const { return widget.frameEditor(); }
    // Finds a child by its object name and type; the result is null if there is none.
    QToolButton *button(const char *name) const { return widget.findChild<QToolButton *>(QLatin1String(name)); }
    QScrollBar *scrollBar(const char *name) const { return widget.findChild<QScrollBar *>(QLatin1String(name)); }

    TimeLineWidget widget;
};

// The middle of the cell of a second in a layer's row of the key-frame
// editor (or the layer editor).
QPoint cell(int second, int row)
{
    // A throwaway editor supplies the row heights, so they follow the application's font of the
    // moment and need no editor from the caller. With seconds 10 pixels wide, cell(3, 0) lies at x
    // = 35, the middle of 30 to 40.
    const FrameEditor rows;
    return QPoint(second * FrameEditor::SecondWidth + 5, rows.rowTop(row) + rows.rowHeight() / 2);
}

// Sends one mouse event straight to the widget, with no hit test by the window. The event arrives
// even if the position lies outside the widget, so a caller that cares must check this itself.
void mouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Must be worked out before the button is cleared for a move: a move reports no button as its
    // cause but still the held one in its state, which is what makes it a drag. A release reports
    // none held. Passing Qt::NoButton for a move gives plain hovering.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove)
        button = Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

// Press and release at the same spot, both with the modifiers, and no move between them.
void click(QWidget *widget, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    mouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    mouse(widget, QEvent::MouseButtonRelease, pos, Qt::LeftButton, modifiers);
}

// A drag of rows of a model, in the standard item-list format.
QMimeData *itemListDrag(const QList<int> &rows)
{
    // The format holds, for each item, its row, its column and a map of roles to values, one after
    // the other. These rows carry nothing that names the list they came from.
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    for (int row : rows)
        stream << row << 0 << QMap<int, QVariant>{{Qt::DisplayRole, QStringLiteral("row")}};
    // The caller owns the result.
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), encoded);
    return data;
}

// The drop is sent whether or not the enter event was accepted, and the result tells only about
// the enter event. What the drop did must be read from the tour.
bool drop(QWidget *widget, const QMimeData *data)
{
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &dropped);
    return enter.isAccepted();
}

// The seconds of the selected frames, in the order in which the selection holds them.
QList<int> selectedSeconds(const FrameEditor *editor)
{
    QList<int> result;
    for (const LxFrameInfo *frame : editor->edits().selection())
        result << frame->time / 1000;
    return result;
}

// One step of an author's work on the key-frame editor.
struct Step
{
    // The first three act at the cell of second and row. Insert, Delete and Clear use none of the
    // other fields; they act on the state that the steps before them left, so a row of the table
    // usually clicks first to place the cursor.
    enum Kind { Press, Move, Release, Insert, Delete, Clear };
    Kind kind;
    int second = 0;
    int row = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Both steps carry the modifiers, but edits() replays them for the press alone.
QList<Step> clickAt(int second, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int row = 0)
{
    return {{Step::Press, second, row, modifiers}, {Step::Release, second, row, modifiers}};
}

// The path must not be empty, since its last second is also where the button is released.
// dragFrom(4, {3, 2, 1}) gives a press at 4, moves to 3, 2 and 1, and a release at 1.
QList<Step> dragFrom(int second, const QList<int> &path, int row = 0)
{
    QList<Step> steps{{Step::Press, second, row}};
    for (int target : path)
        steps.append({Step::Move, target, row});
    steps.append({Step::Release, path.last(), row});
    return steps;
}

} // namespace

// Lets a list of steps travel as a column of test data. The macro has to stand outside any
// namespace and after Step is complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, but init() and cleanup() around each test function and,
    // where there is a table, around each of its rows. A slot whose name ends in _data fills the
    // table of the slot of the same name without it.
    void initTestCase();
    void init();
    void cleanup();

    void clickSeeksAndStopsFollowing();
    void playMovesThePlayHeadAndPagesTheAxis();
    void stopButtonStopsAPlayingTour();
    void layerEditorClicks_data();
    void layerEditorClicks();
    void textStandsWholeAtTheFont_data();
    void textStandsWholeAtTheFont();
    void edits_data();
    void edits();
    void drops_data();
    void drops();
    void axisLength_data();
    void axisLength();
    void editedTourSavesAndReopens();
    void switchingProjectsPlaysOnlyTheActiveTour();
    void closingTheProjectOnShow();
    void removingAPanoramaWithSelectedFrames();

private:
    // A new folder for each test row, so that pictures and saved projects of one row can't be met
    // by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTimeline::initTestCase()
{
    TestSupport::isolateConfiguration();
    // The spy on currentLayerChanged stores its argument in a QVariant, which needs the pointer
    // type to be known to the meta-type system.
    qRegisterMetaType<LxLayer *>();
}

void TestTimeline::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestTimeline::cleanup()
{
    // Runs after a failed test as well, so the folder goes in either case. By then the project of
    // the test, a local variable, is already destroyed.
    m_dir.reset();
}

void TestTimeline::clickSeeksAndStopsFollowing()
{
    Project project(m_dir->path(), {0, 2, 4, 10});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    QSignalSpy seeks(project.document(), &LxDocument::seek);

    // There is no key frame at 3 s, so the viewer has to work out a view between two frames. The
    // click lies at x = 35, yet the play head lands on 30, the start of the second.
    click(timeline.frames(), cell(3, 0));
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(seeks.first().first().toInt(), 3);
    // Half way between the frames at 2 s (20 degrees) and 4 s (40 degrees).
    QCOMPARE(project.player()->panoInfo(), project.a);
    QCOMPARE(project.player()->yawDegrees(), 30.f);
    QCOMPARE(timeline.frames()->playHeadOffset(), 30);

    QVERIFY(!timeline.widget.followsPlay());
    // A report of play time that comes in while the timeline doesn't follow must leave the play
    // head where the click put it. Pressing play further down turns following on again.
    emit project.document()->passTimeChanged(5000);
    QCOMPARE(timeline.frames()->playHeadOffset(), 30);

    // A right click moves the cursor but seeks nowhere.
    mouse(timeline.frames(), QEvent::MouseButtonPress, cell(6, 0), Qt::RightButton);
    mouse(timeline.frames(), QEvent::MouseButtonRelease, cell(6, 0), Qt::RightButton);
    QCOMPARE(seeks.size(), 1);
    QCOMPARE(timeline.frames()->playHeadOffset(), 60);

    QTest::mouseClick(timeline.button("pPlayBtn"), Qt::LeftButton);
    QVERIFY(timeline.widget.followsPlay());
    QVERIFY(project.player()->isPlaying());
}

void TestTimeline::playMovesThePlayHeadAndPagesTheAxis()
{
    // The long tour leaves room for two pages: at 10 pixels a second 200 s take 2000 pixels, while
    // the editor is narrower than the 760 pixels of the whole widget.
    Project project(m_dir->path(), {0, 200});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    QSignalSpy reports(project.document(), &LxDocument::passTimeChanged);
    QScrollBar *axis = timeline.scrollBar("pHScrollBar");
    const int width = timeline.frames()->width();
    QVERIFY(width > 100);

    QTest::mouseClick(timeline.button("pPlayBtn"), Qt::LeftButton);
    QVERIFY(project.player()->isPlaying());
    project.step(0);
    project.step(2500);
    // The report runs a second behind the tour time: 2500 ms into the tour it says 1500, and the
    // play head still stands at 25 pixels, which is 2.5 s.
    QCOMPARE(reports.last().first().toInt(), 1500);
    // Tour time 2.5 s.
    QCOMPARE(timeline.frames()->playHeadOffset(), 25);
    QCOMPARE(axis->value(), 0);

    // The play head reaches the right edge: one page on, exactly the width
    // that shows.
    project.step(width * 100 - 2500);
    QCOMPARE(timeline.frames()->playHeadOffset(), width);
    QCOMPARE(axis->value(), 0);
    // One pixel further the axis turns by a whole page. The play head's offset counts from the
    // start of the axis, not from the visible edge, so it goes on to width + 1 and doesn't fall
    // back.
    project.step(100);
    QCOMPARE(axis->value(), width);
    QCOMPARE(timeline.frames()->playHeadOffset(), width + 1);
    // This brings the head to 2 * width + 1, one pixel past the second page.
    project.step(width * 100);
    QCOMPARE(axis->value(), 2 * width);
}

// The stop button stands beside the play button; every button says what it
// does.
void TestTimeline::stopButtonStopsAPlayingTour()
{
    // The tour starts with a frame at 2 s, not at 0, so that after a stop the play head (0) and
    // the view shown (yaw 20 degrees, the frame at 2 s) can be told apart.
    Project project(m_dir->path(), {2, 6});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    const QList<std::pair<const char *, QString>> tips = {
        {"pAddFrame", "Insert Frame"}, {"pDelFrame", "Delete Frame"}, {"pPlayBtn", "Play"}, {"pSoundBtn", "Stop"}};
    for (const auto &[name, tip] : tips) {
        QToolButton *button = timeline.button(name);
        QVERIFY2(button && button->isVisible(), name);
        QCOMPARE(button->toolTip(), tip);
    }
    QToolButton *loop = timeline.button("pLoopBtn");
    // The loop button may be hidden; only if it shows does it need a tip.
    QVERIFY(!loop->isVisible() || !loop->toolTip().isEmpty());
    // Its picture says so too.
    QVERIFY(showsAStopMark(timeline.button("pSoundBtn")->icon()));

    QTest::mouseClick(timeline.button("pPlayBtn"), Qt::LeftButton);
    project.step(0);
    project.step(2000);
    QVERIFY(project.player()->isPlaying());
    QVERIFY(timeline.frames()->playHeadOffset() > 0);
    QTest::mouseClick(timeline.button("pSoundBtn"), Qt::LeftButton);
    // One more tick after the stop: a viewer that still played would report a time here and move
    // the head away from 0.
    project.step(10);
    QVERIFY(!project.player()->isPlaying());
    QCOMPARE(timeline.frames()->playHeadOffset(), 0);
    QVERIFY(!timeline.widget.followsPlay());
    // The viewer shows the tour's first key frame, at 2 s.
    QCOMPARE(project.player()->panoInfo(), project.a);
    QCOMPARE(project.player()->yawDegrees(), 20.f);
}

void TestTimeline::layerEditorClicks_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("place");
    // The index of the layer that should be current after the click. The header and the space
    // below the rows change nothing, so they expect the first layer, which was current before.
    QTest::addColumn<int>("current");

    // Two layers; the first is current. The places are the widget's own
    // rows, taken from it at the font of the row.
    const QList<QPair<QString, int>> places{{QStringLiteral("header"), 0},
                                            {QStringLiteral("current layer"), 0},
                                            {QStringLiteral("current layer's foot"), 0},
                                            {QStringLiteral("second layer's head"), 1},
                                            {QStringLiteral("second layer's foot"), 1},
                                            {QStringLiteral("below the last layer"), 0}};
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 12, 16}) {
            for (const auto &[place, current] : places)
                QTest::addRow("%s %d pt, %s", qPrintable(family), points, qPrintable(place))
                    << family << points << place << current;
        }
    }
}

void TestTimeline::layerEditorClicks()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(QString, place);
    QFETCH(int, current);
    // Must stand before the widgets are made, so that they are built and laid out at this font.
    // The heights below are then read from the editor itself and hold at each size.
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());

    Project project(m_dir->path(), {0, 4});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    LayerEditor *layers = timeline.widget.layerEditor();
    QSignalSpy changes(layers, &LayerEditor::currentLayerChanged);

    // rowTop(2) is the top of a row that doesn't exist, which is the same as the bottom edge of
    // the second and last layer. One pixel less is still that layer, two more are below it. The
    // points next to an edge catch rows that are off by a pixel or two.
    const QHash<QString, int> heights{{QStringLiteral("header"), layers->headerHeight() / 2},
                                      {QStringLiteral("current layer"), layers->rowTop(0) + layers->rowHeight() / 2},
                                      {QStringLiteral("current layer's foot"), layers->rowTop(1) - 1},
                                      {QStringLiteral("second layer's head"), layers->rowTop(1) + 1},
                                      {QStringLiteral("second layer's foot"), layers->rowTop(2) - 1},
                                      {QStringLiteral("below the last layer"), layers->rowTop(2) + 2}};
    const QPoint at(30, heights.value(place));
    // At a large font the rows could outgrow the editor. The click would still be delivered there,
    // so the test first makes sure that a user could reach the point.
    QVERIFY2(layers->rect().contains(at), qPrintable(QStringLiteral("row %1 of %2").arg(at.y()).arg(layers->height())));
    click(layers, at);
    QCOMPARE(project.tour->currentLayer, current);
    // The signal tells of a change only: a click that leaves the first layer current emits
    // nothing.
    QCOMPARE(changes.size(), current == 0 ? 0 : 1);
    if (current)
        QCOMPARE(changes.first().first().value<LxLayer *>(), project.tour->layers.at(current));

    // The key-frame editor's rows stand beside the layers' rows, as high.
    QCOMPARE(timeline.frames()->rowTop(2), layers->rowTop(2));
    // Set back directly, without a signal, so that the next check can only pass if the click on
    // the key-frame editor chooses the layer itself.
    project.tour->currentLayer = 0;
    click(timeline.frames(), at);
    QCOMPARE(project.tour->currentLayer, current);
}

void TestTimeline::textStandsWholeAtTheFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 16, 18})
            QTest::addRow("%s %d pt", qPrintable(family), points) << family << points;
    }
}

// Whatever the family and size, the tool bars' captions and frame-rate field
// are as tall as their text, both bars alike, and the strips along the top
// hold a line of the font.
void TestTimeline::textStandsWholeAtTheFont()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());

    Project project(m_dir->path(), {0, 4});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    // Heights are final only after the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&timeline.widget, workWaitMs));
    for (const QWidget *field : timeline.widget.findChildren<QWidget *>()) {
        // Captions and number fields alone are measured; other children have no text line that
        // must fit in this way.
        if (!qobject_cast<const QLabel *>(field) && !qobject_cast<const QAbstractSpinBox *>(field))
            continue;
        QVERIFY2(field->height() >= field->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 px for %3").arg(field->objectName()).arg(field->height())
                                .arg(field->minimumSizeHint().height())));
    }
    const auto *left = timeline.widget.findChild<QWidget *>(QStringLiteral("pLeftToolBar"));
    const auto *right = timeline.widget.findChild<QWidget *>(QStringLiteral("pRightToolBar"));
    QVERIFY(left && right);
    QCOMPARE(left->height(), right->height());
    // The casts give both editors one type, which the braced list needs.
    for (const TimelinePane *pane : {static_cast<const TimelinePane *>(timeline.widget.layerEditor()),
                                     static_cast<const TimelinePane *>(timeline.frames())}) {
        QVERIFY(pane->headerHeight() >= pane->fontMetrics().height() + 2);
        QVERIFY(pane->rowHeight() >= pane->fontMetrics().height() + 2);
    }
}

void TestTimeline::edits_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QList<int>>("seconds");   // of the layer edited, afterwards
    QTest::addColumn<QList<int>>("selected");
    // How often the document announces a changed tour. Some edits count 0 here although they
    // change frames, and deleting on an empty second counts 1 although the frames stay the same.
    QTest::addColumn<int>("tourChanges");

    // Key frames at 0, 2, 4, 5, 6, 7, 8 and 10 s; the sound layer at 3 and 7.
    const QList<int> unchanged{0, 2, 4, 5, 6, 7, 8, 10};
    // One frame more, and what came after 5 s moves on by a second: 6, 7, 8 and 10 become 7, 8, 9
    // and 11.
    QTest::newRow("insert on an occupied second") << clickAt(5) + QList<Step>{{Step::Insert}}
                                                  << QList<int>{0, 2, 4, 5, 6, 7, 8, 9, 11} << QList<int>{} << 1;
    QTest::newRow("insert on an empty second") << clickAt(3) + QList<Step>{{Step::Insert}}
                                               << QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 10} << QList<int>{} << 1;
    // Past the last frame an insert adds a whole segment, a start at 12 s and an end 35 s later at
    // 47 s.
    QTest::newRow("insert past the end") << clickAt(12) + QList<Step>{{Step::Insert}}
                                         << unchanged + QList<int>{12, 47} << QList<int>{} << 1;
    QTest::newRow("delete on an empty second") << clickAt(3) + QList<Step>{{Step::Delete}} << unchanged
                                               << QList<int>{} << 1;
    QTest::newRow("delete a frame") << clickAt(6) + QList<Step>{{Step::Delete}}
                                    << QList<int>{0, 2, 4, 5, 7, 8, 10} << QList<int>{} << 1;
    QTest::newRow("clear") << clickAt(6) + QList<Step>{{Step::Clear}} << QList<int>{} << QList<int>{} << 0;
    // The range starts on the empty second 3, so the first frame it takes in is the one at 4 s.
    QTest::newRow("shift-click from 3 to 8") << clickAt(3) + clickAt(8, Qt::ShiftModifier) << unchanged
                                             << QList<int>{4, 5, 6, 7, 8} << 0;
    QTest::newRow("ctrl toggles one") << clickAt(5) + clickAt(7, Qt::ControlModifier)
                                             + clickAt(5, Qt::ControlModifier)
                                      << unchanged << QList<int>{7} << 0;
    // The frame at 2 s blocks the way, so the dragged one gets no further than 3 s. The frames
    // after it come along by the same second: 5, 6, 7, 8 and 10 become 4, 5, 6, 7 and 9.
    QTest::newRow("drag left stops after the frame before") << dragFrom(4, {3, 2, 1})
                                                            << QList<int>{0, 2, 3, 4, 5, 6, 7, 9} << QList<int>{3}
                                                            << 1;
    QTest::newRow("drag right carries the later frames") << dragFrom(8, {9, 10})
                                                         << QList<int>{0, 2, 4, 5, 6, 7, 10, 12} << QList<int>{10}
                                                         << 1;
    // The press in row 1 makes the sound layer current, and the seconds compared are that layer's.
    // Its later frame moves along from 7 to 9 s.
    QTest::newRow("drag on the sound layer") << dragFrom(3, {4, 5}, 1) << QList<int>{5, 9} << QList<int>{5} << 0;
}

// Every edit changes the tour in place, and the viewer plays the tour as it
// now stands.
void TestTimeline::edits()
{
    QFETCH(QList<Step>, steps);
    QFETCH(QList<int>, seconds);
    QFETCH(QList<int>, selected);
    QFETCH(int, tourChanges);

    Project project(m_dir->path(), {0, 2, 4, 5, 6, 7, 8, 10});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    FrameEditor *editor = timeline.frames();
    // Set up after the document is shown, so that only announcements from the steps are counted.
    QSignalSpy changed(project.document(), &LxDocument::tourChanged);

    for (const Step &step : std::as_const(steps)) {
        const QPoint at = cell(step.second, step.row);
        switch (step.kind) {
        case Step::Press:
            mouse(editor, QEvent::MouseButtonPress, at, Qt::LeftButton, step.modifiers);
            break;
        case Step::Move:
            // The left button counts as held during the move, which makes this a drag.
            mouse(editor, QEvent::MouseMove, at);
            break;
        case Step::Release:
            mouse(editor, QEvent::MouseButtonRelease, at);
            break;
        case Step::Insert:
            QTest::mouseClick(timeline.button("pAddFrame"), Qt::LeftButton);
            break;
        case Step::Delete:
            QTest::mouseClick(timeline.button("pDelFrame"), Qt::LeftButton);
            break;
        case Step::Clear:
            // The action is picked by its place in the menu, the third, so reordering the menu
            // changes what this step does. It is triggered without opening the menu, which would
            // wait for the user.
            editor->contextMenu()->actions().at(2)->trigger();
            break;
        }
    }

    QCOMPARE(project.seconds(project.tour->currentLayer), seconds);
    QCOMPARE(selectedSeconds(editor), selected);
    QCOMPARE(changed.size(), tourChanges);
    // The very same tour object must be announced: edits change it and don't put another in its
    // place.
    for (const QList<QVariant> &arguments : std::as_const(changed))
        QCOMPARE(arguments.first().value<LxTour *>(), project.tour);

    const QList<LxFrameInfo *> &played = project.tour->layers.first()->frames;
    // After the clear step there is nothing to seek to; instead, asking to play must not start the
    // viewer.
    if (played.isEmpty()) {
        emit project.document()->play();
        QVERIFY(!project.player()->isPlaying());
    }
    for (const LxFrameInfo *frame : played) {
        // Seeks through the document's signal, in whole seconds. If the viewer still used the tour
        // from before the edit, its yaw at a moved frame's new time would differ from that
        // frame's.
        emit project.document()->seek(frame->time / 1000);
        QCOMPARE(project.player()->yawDegrees(), frame->yaw);
    }
}

void TestTimeline::drops_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QList<int>>("seconds");

    // The layer ends at 4 s. After a transition of 2 s the first segment runs 35 s, from 6 to 41;
    // after another 2 s the second runs from 43 to 78.
    QTest::newRow("two rows of this project's list") << "own" << QList<int>{0, 4, 6, 41, 43, 78};
    QTest::newRow("another program's list") << "foreign" << QList<int>{0, 4};
    QTest::newRow("another project's list") << "other project" << QList<int>{0, 4};
    QTest::newRow("cut short") << "truncated" << QList<int>{0, 4};
    QTest::newRow("a role claiming a huge list") << "timeline/huge-list-in-a-role.bin" << QList<int>{0, 4};
}

// Dropped panoramas append a segment each, after the layer's end and the
// transition of the panorama before.
void TestTimeline::drops()
{
    QFETCH(QString, source);
    QFETCH(QList<int>, seconds);

    Project project(m_dir->path(), {0, 4});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    QSignalSpy announced(project.document(), &LxDocument::currentTourChanged);
    LxPanoModel &panos = project.document()->panoModel;
    // The rows are given in reverse, b before a, so that the check of the frames below can see
    // whether the order of the drag is kept.
    const QModelIndexList rows{panos.index(1, 0), panos.index(0, 0)};

    std::unique_ptr<QMimeData> data;
    // Declared for the whole test, so that the other list still exists when its rows are dropped.
    // The braces keep the line from being read as the declaration of a function.
    LxDocument other{QString()};
    if (source == QLatin1String("own")) {
        data.reset(panos.mimeData(rows));
    } else if (source == QLatin1String("foreign")) {
        // Rows 1 and 0 exist in this project's list too, so the row numbers alone would not give a
        // reason to refuse the drag.
        data.reset(itemListDrag({1, 0}));
    } else if (source == QLatin1String("other project")) {
        other.panoModel.appendPanos({new LxPanoInfo, new LxPanoInfo});
        data.reset(other.panoModel.mimeData({other.panoModel.index(0, 0), other.panoModel.index(1, 0)}));
    } else if (source == QLatin1String("truncated")) {
        data.reset(panos.mimeData(rows));
        const QString format = QStringLiteral("application/x-qabstractitemmodeldatalist");
        QByteArray encoded = data->data(format);
        // The last third goes. The other formats of the drag, set by this project's list, stay as
        // they were, so only the rows themselves are damaged.
        encoded.chop(encoded.size() / 3);
        data->setData(format, encoded);
    } else {
        // This list's own mark, with damaged rows read from the file.
        data.reset(panos.mimeData(rows));
        QFile rowsFile(TestSupport::dataPath(source));
        QVERIFY(rowsFile.open(QIODevice::ReadOnly));
        data->setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), rowsFile.readAll());
    }

    // The enter event is accepted for each source, also for those whose drop then changes nothing.
    QVERIFY(drop(timeline.frames(), data.get()));
    QCOMPARE(project.seconds(0), seconds);
    // Two panoramas in one drop are announced once, and a drop that adds nothing isn't announced.
    QCOMPARE(announced.size(), source == QLatin1String("own") ? 1 : 0);
    if (source == QLatin1String("own")) {
        // Frames 0 and 1 were there before; 2 and 3 are the segment of b, 4 and 5 that of a.
        QCOMPARE(project.tour->layers.first()->frames.at(2)->pano, project.b);
        QCOMPARE(project.tour->layers.first()->frames.at(4)->pano, project.a);
    }
}

void TestTimeline::axisLength_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("lastSecond");   // -1: no layers, -2: no tour
    // The length the axis should have; 0 stands for a widget so wide that nothing is left to
    // scroll. A last frame at 400 s makes a tour of 401 s, one more than the 400 s axis holds, and
    // the length doubles to 800.
    QTest::addColumn<int>("axisSeconds");

    QTest::newRow("401 s") << 760 << 400 << 800;
    QTest::newRow("400 s") << 760 << 399 << 400;
    QTest::newRow("no layers") << 760 << -1 << 400;
    QTest::newRow("no tour") << 760 << -2 << 400;
    QTest::newRow("wider than the axis") << 9000 << -2 << 0;
    QTest::newRow("wider than a tour's axis") << 9000 << 10 << 0;
}

void TestTimeline::axisLength()
{
    QFETCH(int, width);
    QFETCH(int, lastSecond);
    QFETCH(int, axisSeconds);

    Project project(m_dir->path(), {0});
    Timeline timeline;
    timeline.widget.resize(width, 200);
    // Lets the resize reach the layout, so that the editor has its new width when the document is
    // set.
    QCoreApplication::processEvents();
    timeline.widget.setDocument(project.document());
    // Written straight into the frame, which tells nobody. Setting the current tour below makes
    // the widget measure again.
    if (lastSecond >= 0)
        project.tour->layers.first()->frames.first()->time = lastSecond * 1000;
    // The tour's list is emptied before the layers are deleted, so the tour never points to a
    // deleted one.
    if (lastSecond == -1)
        qDeleteAll(std::exchange(project.tour->layers, {}));
    project.document()->setCurrentTour(lastSecond == -2 ? nullptr : project.tour);

    const int visible = timeline.frames()->visibleSeconds();
    // Rounded up, so a second that shows only in part counts: 640 pixels show 64 seconds, 641 show
    // 65.
    QCOMPARE(visible, (timeline.frames()->width() + 9) / 10);
    // With a tour, even one without layers, the range is a second longer than without. For 400 s
    // with 64 visible that is (400 - 64 + 1) * 10 = 3370 pixels, against 3360 without a tour.
    const int expected = axisSeconds == 0 ? 0 : (axisSeconds - visible + (lastSecond == -2 ? 0 : 1)) * 10;
    QCOMPARE(timeline.scrollBar("pHScrollBar")->maximum(), std::max(0, expected));
    QCOMPARE(timeline.scrollBar("pHScrollBar")->pageStep(), visible * 10);
    QVERIFY(timeline.scrollBar("pVScrollBar")->maximum() >= 0);

    // The ranges follow the editor's size.
    timeline.widget.resize(width / 2, 200);
    QCoreApplication::processEvents();
    QVERIFY(timeline.frames()->visibleSeconds() < visible);
    QCOMPARE(timeline.scrollBar("pHScrollBar")->pageStep(), timeline.frames()->visibleSeconds() * 10);
}

void TestTimeline::editedTourSavesAndReopens()
{
    Project project(m_dir->path(), {0, 2, 4});
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    FrameEditor *editor = timeline.frames();
    // The edits in turn: the insert gives 0, 2, 3, 4; the drag takes 4 to 6; the click in row 1
    // makes the sound layer current, so the delete takes its frame at 7 and leaves 3.
    click(editor, cell(3, 0));
    QTest::mouseClick(timeline.button("pAddFrame"), Qt::LeftButton);
    mouse(editor, QEvent::MouseButtonPress, cell(4, 0));
    mouse(editor, QEvent::MouseMove, cell(6, 0));
    mouse(editor, QEvent::MouseButtonRelease, cell(6, 0));
    click(editor, cell(7, 1));
    QTest::mouseClick(timeline.button("pDelFrame"), Qt::LeftButton);
    QCOMPARE(project.seconds(0), (QList<int>{0, 2, 3, 6}));
    QCOMPARE(project.seconds(1), (QList<int>{3}));

    const QString path = m_dir->filePath(QStringLiteral("edited.lx"));
    ProjectSerializer writer(project.document());
    QVERIFY2(writer.save(path), qPrintable(writer.errorString()));
    LxDocument reopened(path);
    QVERIFY(reopened.open());
    // The file is read into a second document while the first still stands, so both tours can be
    // compared frame by frame.
    QCOMPARE(reopened.tourModel.records.size(), 1);
    const LxTour *read = reopened.tourModel.records.first();
    QCOMPARE(read->layers.size(), project.tour->layers.size());
    for (int l = 0; l < read->layers.size(); ++l) {
        const LxLayer *before = project.tour->layers.at(l);
        const LxLayer *after = read->layers.at(l);
        QCOMPARE(after->name, before->name);
        QCOMPARE(after->type, before->type);
        QCOMPARE(after->frames.size(), before->frames.size());
        for (int f = 0; f < after->frames.size(); ++f) {
            const LxFrameInfo *was = before->frames.at(f);
            const LxFrameInfo *is = after->frames.at(f);
            QCOMPARE(is->time, was->time);
            QCOMPARE(is->yaw, was->yaw);
            QCOMPARE(is->pitch, was->pitch);
            QCOMPARE(is->fov, was->fov);
            QCOMPARE(is->type, was->type);
            QCOMPARE(is->direction, was->direction);
            QCOMPARE(is->transitionTime, was->transitionTime);
            // The two documents hold different panorama objects, so names are compared and not
            // pointers. Sound frames have no panorama; for them both sides are an empty string.
            QCOMPARE(is->pano ? is->pano->name : QString(), was->pano ? was->pano->name : QString());
        }
    }
}

void TestTimeline::switchingProjectsPlaysOnlyTheActiveTour()
{
    // Each project writes pictures of the same names, so the two need separate folders.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("a"))));
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("b"))));
    Project first(m_dir->filePath(QStringLiteral("a")), {0, 4, 8});
    Project second(m_dir->filePath(QStringLiteral("b")), {0, 6});
    Timeline timeline;
    timeline.widget.setDocument(first.document());
    // Leaves a selected frame and a moved play head behind, so that the checks after the switch
    // can tell whether both were reset.
    click(timeline.frames(), cell(4, 0));
    QCOMPARE(selectedSeconds(timeline.frames()), QList<int>{4});

    timeline.widget.setDocument(second.document());
    QCOMPARE(timeline.widget.tour(), second.tour);
    QCOMPARE(timeline.widget.layerEditor()->tour(), second.tour);
    QVERIFY(timeline.frames()->edits().selection().isEmpty());
    QCOMPARE(timeline.frames()->playHeadOffset(), 0);

    QTest::mouseClick(timeline.button("pPlayBtn"), Qt::LeftButton);
    QVERIFY(second.player()->isPlaying());
    QVERIFY(!first.player()->isPlaying());
    // The first project's viewer no longer moves the play head.
    emit first.document()->passTimeChanged(3000);
    QCOMPARE(timeline.frames()->playHeadOffset(), 0);
    second.step(0);
    second.step(2000);
    QCOMPARE(timeline.frames()->playHeadOffset(), 20);
    // Edits reach the second project only.
    QSignalSpy firstChanges(first.document(), &LxDocument::tourChanged);
    click(timeline.frames(), cell(6, 0));
    QTest::mouseClick(timeline.button("pDelFrame"), Qt::LeftButton);
    QCOMPARE(second.seconds(0), QList<int>{0});
    QCOMPARE(first.seconds(0), (QList<int>{0, 4, 8}));
    QVERIFY(firstChanges.isEmpty());

    // Without a document the add button must do nothing. The second project is still alive, so its
    // frames show whether the click reached it.
    timeline.widget.setDocument(nullptr);
    QVERIFY(!timeline.widget.tour());
    QTest::mouseClick(timeline.button("pAddFrame"), Qt::LeftButton);
    QCOMPARE(second.seconds(0), QList<int>{0});
}

// Run under AddressSanitizer: nothing of a closed project may be read.
void TestTimeline::closingTheProjectOnShow()
{
    // Held by pointer so that it can be destroyed while the timeline, a local variable, lives on;
    // the other tests destroy the timeline first.
    auto project = std::make_unique<Project>(m_dir->path(), QList<int>{0, 2, 4});
    Timeline timeline;
    timeline.widget.setDocument(project->document());
    click(timeline.frames(), cell(2, 0));
    // Two frames are selected, so the editor holds on to frames that the closing will destroy.
    click(timeline.frames(), cell(4, 0), Qt::ShiftModifier);
    QCOMPARE(selectedSeconds(timeline.frames()), (QList<int>{2, 4}));

    project.reset();
    QVERIFY(!timeline.widget.document());
    QVERIFY(!timeline.widget.tour());
    QVERIFY(!timeline.frames()->tour());
    QVERIFY(!timeline.widget.layerEditor()->tour());
    // From here on the code paths that would look at the tour are run without one: hovering, a
    // release with no press before it, a new size, painting and the buttons. Most have no result
    // to compare; they pass by not touching destroyed objects.
    mouse(timeline.frames(), QEvent::MouseMove, cell(3, 0), Qt::NoButton);
    mouse(timeline.widget.layerEditor(), QEvent::MouseButtonRelease, QPoint(30, 30));
    timeline.widget.resize(900, 260);
    QCoreApplication::processEvents();
    // grab() paints the widget at once, without waiting for a paint event.
    QVERIFY(!timeline.widget.grab().isNull());
    QTest::mouseClick(timeline.button("pAddFrame"), Qt::LeftButton);
    QTest::mouseClick(timeline.button("pPlayBtn"), Qt::LeftButton);
}

// The removed panorama's key frames leave the tour and the selection; a
// drag afterwards carries only what is left, and a removed panorama is
// never inserted, even when the viewer showed it last without it being the
// current one.
void TestTimeline::removingAPanoramaWithSelectedFrames()
{
    Project project(m_dir->path(), {0, 2});
    project.tour->layers.first()->appendPanorama(project.b);   // 4 s to 39 s
    project.tour->layers.first()->appendPanorama(project.a);   // 41 s to 76 s
    Timeline timeline;
    timeline.widget.setDocument(project.document());
    FrameEditor *editor = timeline.frames();
    click(editor, cell(4, 0));
    // The range takes both frames of b, at 4 and 39 s, and the first of the second segment of a,
    // at 41 s.
    click(editor, cell(41, 0), Qt::ShiftModifier);
    QCOMPARE(selectedSeconds(editor), (QList<int>{4, 39, 41}));
    project.document()->setCurrentPano(project.b);
    QSignalSpy changed(project.document(), &LxDocument::tourChanged);

    LxPanoModel &panos = project.document()->panoModel;
    // The button goes down before the panorama is removed, so the frames vanish in the middle of a
    // drag. The moves that follow must work with the frames that are left.
    mouse(editor, QEvent::MouseButtonPress, cell(41, 0));
    panos.removePanos({panos.index(1, 0)});
    // The gap stays: the frames of b go, and those behind it keep their times.
    QCOMPARE(project.seconds(0), (QList<int>{0, 2, 41, 76}));
    QCOMPARE(selectedSeconds(editor), QList<int>{41});
    mouse(editor, QEvent::MouseMove, cell(44, 0));
    mouse(editor, QEvent::MouseButtonRelease, cell(44, 0));
    // The drag is 3 s long, so 41 becomes 44 and the frame after it goes from 76 to 79. The two
    // before stay.
    QCOMPARE(project.seconds(0), (QList<int>{0, 2, 44, 79}));
    // The drag alone is announced by this signal; the removal adds no count of its own.
    QCOMPARE(changed.size(), 1);
    QCoreApplication::processEvents();
    QVERIFY(!editor->grab().isNull());

    // The viewer plays the edited tour and shows its first panorama, which
    // is not the current one.
    QCOMPARE(project.player()->panoInfo(), project.a);
    QVERIFY(!project.document()->currentPano);
    // a moved nowhere in the list when b went, so it is still row 0. It is the last panorama, and
    // with it go the remaining key frames.
    panos.removePanos({panos.index(0, 0)});
    QVERIFY(project.seconds(0).isEmpty());
    click(editor, cell(10, 0));
    QTest::mouseClick(timeline.button("pAddFrame"), Qt::LeftButton);
    QVERIFY(project.seconds(0).isEmpty());
    QCOMPARE(changed.size(), 1);
}

// Creates the application object that the widgets need. The generated file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
