/*
 * Checks the property dock's panels for panoramas, maps and tours: what they show, which edits
 * reach the record, and which changes the document announces. Most tests build a RecordFixture,
 * make a record current through the document, then move the controls of the panel the dock shows.
 * Signal spies are created after the record is shown, so they count edits and not the first
 * filling. Further tests remove the record or close the project under a panel, and the last one
 * saves all edits and reads them back.
 */
#include "browser/lxmapprowidget.h"
#include "browser/lxpanoprowidget.h"
#include "browser/lxtourprowidget.h"
#include "browser/newpopupwnddlg.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "fakeuiservices.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "panels/squaredctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "properties/stageprowidget.h"
#include "stage/lxscene.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/popupwndprowidget.h"
#include "workwait.h"

#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// True only when every byte was taken. The file is closed as it goes out of scope, so callers can
// use it at once. The folder must already exist.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using ViewField = float LxPanoInfo::*;

// The view values by the names the table rows use.
ViewField viewField(const QString &name)
{
    // A name not listed here gives a null member pointer, which the caller has to check before
    // using it.
    const QHash<QString, ViewField> fields = {
        {"yaw", &LxPanoInfo::yaw},         {"minYaw", &LxPanoInfo::minYaw}, {"maxYaw", &LxPanoInfo::maxYaw},
        {"maxPitch", &LxPanoInfo::maxPitch}, {"fov", &LxPanoInfo::fov},     {"minFov", &LxPanoInfo::minFov},
    };
    return fields.value(name);
}

} // namespace

// A project with two panoramas and a map, followed by the property dock.
struct RecordFixture
{
    // The project path points into a temporary folder, so that imported sounds land there. Setting
    // it writes no project file; only a save does. The records are added before the dock gets the
    // document.
    RecordFixture()
    {
        stage.document->filePath = QDir(project.path()).filePath(QStringLiteral("Tour.lx"));
        hall = stage.addPano(QStringLiteral("hall"));
        garden = stage.addPano(QStringLiteral("garden"));
        plan = stage.addMap(QStringLiteral("plan"));
        dock.setDocument(stage.document);
        dock.show();
    }

    LxPanoProWidget *panoPanel() const
    {
        // The cast is not checked: the subject asked for and the panel class have to match.
        return static_cast<LxPanoProWidget *>(dock.panel(PropertyDockWidget::PanoramaSubject));
    }
    LxMapProWidget *mapPanel() const
    {
        return static_cast<LxMapProWidget *>(dock.panel(PropertyDockWidget::MapSubject));
    }

    // Members are destroyed in reverse order: the dock first, then the stage with its document,
    // and the folder last. Moving the dock above the stage would let it outlive the records it
    // shows.
    QTemporaryDir project;
    StageFixture stage;
    // Pointers for the tests' use only; nothing here deletes them. They must not be followed once
    // a test has removed the record.
    LxPanoInfo *hall = nullptr;
    LxPanoInfo *garden = nullptr;
    LxPanoInfo *plan = nullptr;
    PropertyDockWidget dock;
};

// Each test builds its own fixture, so no state passes from one to the next.
class TestRecordPanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void panoramaShown();
    void viewEditsStoredAndAnnounced_data();
    void viewEditsStoredAndAnnounced();
    void outOfRangeLimitsKept();
    void viewSetWhileThePictureIsAwayIsKept();
    void limitsReachTheStageViewerAtOnce_data();
    void limitsReachTheStageViewerAtOnce();
    void editsReachOnlyTheLastPanoramaShown();
    void soundImportedIntoProject();
    void soundNotCopiedKeepsOldSound();
    void loopChangesOnlyTheFlag();
    void removedPanoramaTakesNoEdits();
    void closedProjectTakesNoEdits();

    void mapEditsAnnouncedAndRefilled();
    void mapDuration_data();
    void mapDuration();
    void removedMapTakesNoEdits();

    void tourShown();

    void editsSurviveSaveAndReopen();
};

void TestRecordPanels::initTestCase()
{
    TestSupport::isolateConfiguration();
    // Needed for the spies to record the LxPanoInfo pointer that currentPanoProChanged carries.
    qRegisterMetaType<LxPanoInfo *>();
}

void TestRecordPanels::panoramaShown()
{
    RecordFixture f;
    f.hall->width = 4000;
    f.hall->height = 2000;
    f.hall->type = 1;
    // Fractions show how values reach the whole-number sliders, and whether showing them changes
    // the record.
    f.hall->yaw = 93.7f;
    f.hall->pitch = -0.5f;
    f.hall->dwellTime = 25;
    f.stage.document->setCurrentPano(f.hall);
    LxPanoProWidget *panel = f.panoPanel();
    QCOMPARE(f.dock.shownPanel(), panel);
    QCOMPARE(panel->pNameLineEdit->text(), QStringLiteral("hall"));
    QCOMPARE(panel->pWidthLineEdit->text(), QStringLiteral("4000"));
    QCOMPARE(panel->pHeightLineEdit->text(), QStringLiteral("2000"));
    QCOMPARE(panel->pTypeComboBox->currentText(), QStringLiteral("Cylindrical"));
    QCOMPARE(panel->pTimeLineEdit->text(), QStringLiteral("25"));
    // Truncated toward zero.
    QCOMPARE(panel->pYawSliderCtrl->slider()->value(), 93);
    QCOMPARE(panel->pPitchSliderCtrl->slider()->value(), 0);
    // Fields that apply nothing take no typing.
    QVERIFY(panel->pNameLineEdit->isReadOnly());
    QVERIFY(panel->pTimeLineEdit->isReadOnly());
    QVERIFY(!panel->pTypeComboBox->isEnabled());
    // Filling the slider with 93 must not be taken for an edit, which would have cut the stored
    // 93.7.
    QCOMPARE(f.hall->yaw, 93.7f);
}

void TestRecordPanels::viewEditsStoredAndAnnounced_data()
{
    // control is the slider's object name and fieldName a key for viewField(). stored is put in
    // the record before it is shown, moved is set on the slider, and result is what the record
    // must then hold.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<float>("stored");
    QTest::addColumn<int>("moved");
    QTest::addColumn<float>("result");

    // Every value the control reports is kept, small steps included.
    QTest::newRow("yaw by 3") << "pYawSliderCtrl" << "yaw" << 0.0f << 3 << 3.0f;
    // The slider shows 93 for 93.7, so going to 90 is a step of 3, and the fraction is replaced as
    // a whole.
    QTest::newRow("fov by 3 from a fraction") << "pFovSliderCtrl" << "fov" << 93.7f << 90 << 90.0f;
    QTest::newRow("yaw minimum by 1") << "pYawMinSliderCtrl" << "minYaw" << -180.0f << -179
                                      << -179.0f;
    QTest::newRow("pitch maximum") << "pPitchMaxSliderCtrl" << "maxPitch" << 90.0f << 45 << 45.0f;
    QTest::newRow("fov minimum") << "pFovMinSliderCtrl" << "minFov" << 1.0f << 20 << 20.0f;
    QTest::newRow("yaw maximum below the minimum") << "pYawMaxSliderCtrl" << "maxYaw" << 180.0f
                                                   << -100 << -100.0f;
}

void TestRecordPanels::viewEditsStoredAndAnnounced()
{
    QFETCH(QString, control);
    QFETCH(QString, fieldName);
    const ViewField field = viewField(fieldName);
    // Stops at a misspelt field name before the null pointer is used.
    QVERIFY(field);
    QFETCH(float, stored);
    QFETCH(int, moved);
    QFETCH(float, result);

    RecordFixture f;
    f.hall->*field = stored;
    // In the row that sets the yaw maximum to -100, the maximum ends up below this minimum. Both
    // values have to stay as set.
    f.hall->minYaw = 100; // limits are not kept in order
    f.stage.document->setCurrentPano(f.hall);
    QSignalSpy announced(f.stage.document, &LxDocument::currentPanoProChanged);
    auto *slider = f.panoPanel()->findChild<SliderCtrl *>(control);
    QVERIFY(slider);

    // Moves the inner QSlider, the part the author drags, so the value passes through SliderCtrl
    // to the panel.
    slider->slider()->setValue(moved);
    QCOMPARE(f.hall->*field, result);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().at(0).value<LxPanoInfo *>(), f.hall);
    // The row that edits the minimum itself is left out, since there the value is meant to change.
    if (field != &LxPanoInfo::minYaw)
        QCOMPARE(f.hall->minYaw, 100.0f);
    // The same value again is no change.
    slider->setValue(moved);
    // Sent by hand, so the panel gets the signal even if setting an equal value sends none. It has
    // to see for itself that the record already holds the value.
    emit slider->valueChanged(moved);
    QCOMPARE(announced.count(), 1);
}

void TestRecordPanels::limitsReachTheStageViewerAtOnce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QVector<int>>("beyond"); // yaw, pitch, field

    // With six limits for each of the three picture types, the loop makes 18 rows, named like
    // "cubic, yaw minimum".
    const struct
    {
        const char *name;
        int type;
    } types[] = {{"spherical", 0}, {"cylindrical", 1}, {"cubic", 2}};
    for (const auto &kind : types) {
        // Returns the row with its type already filled in, so the lines below add just the
        // remaining three columns.
        const auto row = [&](const char *limit) -> QTestData & { return QTest::addRow("%s, %s", kind.name, limit) << kind.type; };
        // The target breaks only the limit under test: yaw 90 is past 30, while pitch 0 and field
        // 40 stay well inside.
        row("yaw maximum") << "pYawMaxSliderCtrl" << 30 << QVector<int>{90, 0, 40};
        row("yaw minimum") << "pYawMinSliderCtrl" << -30 << QVector<int>{-90, 0, 40};
        row("pitch maximum") << "pPitchMaxSliderCtrl" << 10 << QVector<int>{0, 25, 40};
        row("pitch minimum") << "pPitchMinSliderCtrl" << -10 << QVector<int>{0, -25, 40};
        row("field maximum") << "pFovMaxSliderCtrl" << 60 << QVector<int>{0, 0, 80};
        row("field minimum") << "pFovMinSliderCtrl" << 50 << QVector<int>{0, 0, 30};
    }
}

// A limit moved in the panel holds in the stage's viewer at once, without
// switching to another panorama and back.
void TestRecordPanels::limitsReachTheStageViewerAtOnce()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(int, limit);
    QFETCH(QVector<int>, beyond);

    RecordFixture f;
    // The cubic picture is a strip six times as wide as high, 768 x 128; the other two types use a
    // picture of 2 to 1.
    const QSize size = type == 2 ? QSize(6 * 128, 128) : QSize(1024, 512);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    f.hall->path = QDir(f.project.path()).filePath(QStringLiteral("hall.png"));
    QVERIFY(picture.save(f.hall->path));
    f.hall->type = type;
    f.hall->width = size.width();
    f.hall->height = size.height();
    // Works from the type and size, so these are set first. It gives the wide limits that the
    // first turn below depends on.
    f.hall->computeDefaultView();
    f.stage.document->setCurrentPano(f.hall);
    LxPlayer *viewer = f.stage.scene->panoPlayer;
    QCOMPARE(viewer->panoInfo(), f.hall);

    const auto view = [viewer] { return QVector<int>{qRound(viewer->yawDegrees()), qRound(viewer->pitchDegrees()),
                                                     qRound(viewer->fovDegrees())}; };
    // Starts from the same middle view each time, so the result depends on the limits and not on
    // where the viewer was left.
    const auto turnTo = [viewer](const QVector<int> &target) {
        viewer->setView(0, 0, 40);
        viewer->setView(target[0], target[1], target[2]);
    };
    // Within the stored limits the view goes there.
    turnTo(beyond);
    // Shows that the target can be reached before the limit moves. Otherwise the last check could
    // pass without the limit having done anything.
    QCOMPARE(view(), beyond);

    auto *slider = f.panoPanel()->findChild<SliderCtrl *>(control);
    QVERIFY(slider);
    slider->slider()->setValue(limit);
    // The same panorama is still shown, so the new limit did not come from loading it again.
    QCOMPARE(viewer->panoInfo(), f.hall);
    turnTo(beyond);
    const QVector<int> shown = view();
    // Picks the part of the view that the control limits, in the order view() returns: 0 yaw, 1
    // pitch, 2 field.
    const int part = control.contains(QLatin1String("Yaw")) ? 0 : control.contains(QLatin1String("Pitch")) ? 1 : 2;
    const bool isMaximum = control.contains(QLatin1String("Max"));
    // For the spherical yaw maximum the viewer reached 90 before; now it must show 30 or less.
    // Where exactly it stops is left open.
    QVERIFY2(isMaximum ? shown[part] <= limit : shown[part] >= limit,
             qPrintable(QStringLiteral("%1 shown beyond %2").arg(shown[part]).arg(limit)));
}

void TestRecordPanels::outOfRangeLimitsKept()
{
    RecordFixture f;
    // The test rests on these defaults lying outside the field sliders, which stop at 10 and 120.
    QCOMPARE(f.hall->minFov, 1.0f);
    QCOMPARE(f.hall->maxFov, 180.0f);
    f.stage.document->setCurrentPano(f.hall);
    LxPanoProWidget *panel = f.panoPanel();
    // The text shows the stored value, while the slider can only stand at its nearest end: 10 for
    // 1, and 120 for 180.
    QCOMPARE(panel->pFovMinSliderCtrl->findChild<QLineEdit *>()->text(), QStringLiteral("1"));
    QCOMPARE(panel->pFovMaxSliderCtrl->findChild<QLineEdit *>()->text(), QStringLiteral("180"));
    QCOMPARE(panel->pFovMinSliderCtrl->slider()->value(), 10);
    QCOMPARE(panel->pFovMaxSliderCtrl->slider()->value(), 120);
    // Going away and back fills the panel a second time. If a slider's clipped 10 or 120 were
    // written back, the checks below would find it.
    f.stage.document->setCurrentPano(f.garden);
    f.stage.document->setCurrentPano(f.hall);
    QCOMPARE(f.hall->minFov, 1.0f);
    QCOMPARE(f.hall->maxFov, 180.0f);

    // A value typed one beyond the slider's range is taken at the range's end.
    TestSupport::typeAndEnter(panel->pYawSliderCtrl->findChild<QLineEdit *>(), QStringLiteral("181"));
    QCOMPARE(f.hall->yaw, 180.0f);
}

// A panorama read without view values while its picture could not be read
// takes them from the picture once it is back; what the author set in the
// meantime is the author's.
void TestRecordPanels::viewSetWhileThePictureIsAwayIsKept()
{
    RecordFixture f;
    const QString picture = QDir(f.project.path()).filePath(QStringLiteral("hall.png"));
    f.hall->path = picture;
    f.hall->type = 0;
    // A size of zero, with no file at the path yet, stands for the picture that could not be read.
    f.hall->width = 0;
    f.hall->height = 0;
    // The empty set says that no part of the view was read, so all of it is left waiting for the
    // picture.
    f.hall->computeViewLeftOut(LxPanoInfo::ViewParts());
    QCOMPARE(f.hall->viewAwaitingPicture(), LxPanoInfo::ViewParts(LxPanoInfo::WholeView));
    f.stage.document->setCurrentPano(f.hall);
    // Typing a yaw takes that part away from the picture; the other parts go on waiting.
    TestSupport::typeAndEnter(f.panoPanel()->pYawSliderCtrl->findChild<QLineEdit *>(), QStringLiteral("45"));
    QCOMPARE(f.hall->yaw, 45.0f);

    QImage image(400, 160, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    // The file now exists at the stored path, so loading works and the waiting parts are computed.
    QVERIFY(f.hall->loadImage());
    // A separate record with the same type and size gives the expected numbers, so none are
    // written out here.
    LxPanoInfo computed;
    computed.type = 0;
    computed.width = 400;
    computed.height = 160;
    computed.computeDefaultView();
    QCOMPARE(f.hall->yaw, 45.0f);
    QCOMPARE(f.hall->minPitch, computed.minPitch);
    QCOMPARE(f.hall->aboveFov, computed.aboveFov);
    QCOMPARE(f.hall->maxFov, computed.maxFov);

    // The panel follows: the size and the limits the picture gave, and the
    // yaw the author typed.
    LxPanoProWidget *panel = f.panoPanel();
    // Reads the text and not the slider, because the slider clips values outside its range.
    const auto shown = [](SliderCtrl *control) { return control->findChild<QLineEdit *>()->text(); };
    QCOMPARE(panel->pWidthLineEdit->text(), QStringLiteral("400"));
    QCOMPARE(panel->pHeightLineEdit->text(), QStringLiteral("160"));
    // int() cuts the fraction off, as the panel does when it shows a value.
    QCOMPARE(shown(panel->pPitchMinSliderCtrl), QString::number(int(computed.minPitch)));
    QCOMPARE(shown(panel->pFovMaxSliderCtrl), QString::number(int(computed.maxFov)));
    QCOMPARE(shown(panel->pYawSliderCtrl), QStringLiteral("45"));
}

void TestRecordPanels::editsReachOnlyTheLastPanoramaShown()
{
    RecordFixture f;
    // Shows the same two panoramas again and again. If each showing added another connection, the
    // single edit below would be announced more than once or would reach hall as well.
    for (int i = 0; i < 4; ++i) {
        f.stage.document->setCurrentPano(f.hall);
        f.stage.document->setCurrentPano(f.garden);
    }
    QSignalSpy announced(f.stage.document, &LxDocument::currentPanoProChanged);
    f.panoPanel()->pPitchSliderCtrl->slider()->setValue(12);
    QCOMPARE(f.garden->pitch, 12.0f);
    QCOMPARE(f.hall->pitch, 0.0f);
    QCOMPARE(announced.count(), 1);
}

void TestRecordPanels::soundImportedIntoProject()
{
    RecordFixture f;
    QTemporaryDir outside;
    const QString song = QDir(outside.path()).filePath(QStringLiteral("song.mp3"));
    QVERIFY(writeFile(song, "ID3 not really a song"));
    f.stage.document->setCurrentPano(f.hall);
    QSignalSpy announced(f.stage.document, &LxDocument::currentPanoProChanged);
    // The picker's own edit field: typing a path and pressing Enter stands in for choosing a file.
    QLineEdit *field = f.panoPanel()->pSoundFilePickerCtrl->findChild<QLineEdit *>();

    TestSupport::typeAndEnter(field, song);
    // The record keeps a path relative to the project, written with the platform's separators.
    const QString copy = QDir::toNativeSeparators(QStringLiteral("resource/audio/song.mp3"));
    QCOMPARE(f.hall->soundPath, copy);
    QCOMPARE(field->text(), copy);
    QVERIFY(QFile::exists(QDir(f.project.path()).filePath(QStringLiteral("resource/audio/song.mp3"))));

    // The same file again reuses the copy; the copy itself is no new file.
    TestSupport::typeAndEnter(field, song);
    QCOMPARE(f.hall->soundPath, copy);
    TestSupport::typeAndEnter(field, copy);
    QCOMPARE(f.hall->soundPath, copy);
    // Three entries of the same sound leave a single file in the folder, with no numbered
    // duplicates.
    QCOMPARE(QDir(f.project.filePath(QStringLiteral("resource/audio"))).entryList(QDir::Files).size(), 1);

    // A file that is not there changes nothing.
    TestSupport::typeAndEnter(field, QDir(outside.path()).filePath(QStringLiteral("missing.mp3")));
    QCOMPARE(f.hall->soundPath, copy);
    // Neither a new sound nor a refused one is sent out as a change of the view values.
    QCOMPARE(announced.count(), 0);
}

void TestRecordPanels::soundNotCopiedKeepsOldSound()
{
    RecordFixture f;
    // A file where the audio folder belongs: nothing can be copied there.
    QVERIFY(QDir(f.project.path()).mkpath(QStringLiteral("resource")));
    QVERIFY(writeFile(f.project.filePath(QStringLiteral("resource/audio")), "in the way"));
    QTemporaryDir outside;
    const QString song = QDir(outside.path()).filePath(QStringLiteral("song.mp3"));
    QVERIFY(writeFile(song, "ID3"));
    // This file does not exist on disk; the test only needs a stored path that must not be
    // replaced.
    f.hall->soundPath = QStringLiteral("resource/audio/old.mp3");
    f.stage.document->setCurrentPano(f.hall);
    QLineEdit *field = f.panoPanel()->pSoundFilePickerCtrl->findChild<QLineEdit *>();
    FakeUiServices ui;

    TestSupport::typeAndEnter(field, song);
    QCOMPARE(f.hall->soundPath, QStringLiteral("resource/audio/old.mp3"));
    // The field goes back to the stored path, so it does not show a sound that was never taken.
    QCOMPARE(field->text(), f.hall->soundPath);
    // Not kept silently: the sound is named with why.
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(ui.messages().first().text.contains(song) && ui.messages().first().text.contains(QStringLiteral("no folder")),
             qPrintable(ui.messages().first().text));
}

void TestRecordPanels::loopChangesOnlyTheFlag()
{
    RecordFixture f;
    f.stage.document->setCurrentPano(f.hall);
    QSignalSpy announced(f.stage.document, &LxDocument::currentPanoProChanged);
    // The flag starts as set, so the first click clears it and the second sets it again.
    QVERIFY(f.hall->isLoop);
    f.panoPanel()->pLoopCheckBox->click();
    QVERIFY(!f.hall->isLoop);
    f.panoPanel()->pLoopCheckBox->click();
    QVERIFY(f.hall->isLoop);
    QCOMPARE(announced.count(), 0);
}

void TestRecordPanels::removedPanoramaTakesNoEdits()
{
    RecordFixture f;
    LxDocument *document = f.stage.document;
    document->setCurrentPano(f.hall);
    LxPanoProWidget *panel = f.panoPanel();
    QSignalSpy announced(document, &LxDocument::currentPanoProChanged);

    // Both panoramas go in one call, so none is left to become current. The fixture's hall and
    // garden pointers are not used after this.
    document->panoModel.removePanos({document->panoModel.index(0, 0), document->panoModel.index(1, 0)});
    QCOMPARE(document->panoModel.rowCount(), 0);
    QCOMPARE(f.dock.shownPanel(), f.dock.stagePanel());
    // The panel has to drop its pointer itself, because its controls can still send signals while
    // another panel is shown.
    QVERIFY(!panel->pano());
    // The values stay visible; edits reach nothing (AddressSanitizer watches).
    QCOMPARE(panel->pNameLineEdit->text(), QStringLiteral("hall"));
    panel->pYawSliderCtrl->slider()->setValue(40);
    panel->pLoopCheckBox->click();
    TestSupport::typeAndEnter(panel->pSoundFilePickerCtrl->findChild<QLineEdit *>(), f.project.filePath("Tour.lx"));
    QCOMPARE(announced.count(), 0);
}

void TestRecordPanels::closedProjectTakesNoEdits()
{
    // Declared before the stage, so the dock outlives the document; in RecordFixture it is the
    // other way round.
    PropertyDockWidget dock;
    auto stage = std::make_unique<StageFixture>();
    LxPanoInfo *hall = stage->addPano(QStringLiteral("hall"));
    dock.setDocument(stage->document);
    stage->document->setCurrentPano(hall);
    auto *panel = static_cast<LxPanoProWidget *>(dock.panel(PropertyDockWidget::PanoramaSubject));
    QCOMPARE(panel->pano(), hall);

    // Destroys the document while the panel still shows one of its panoramas. The two edits after
    // it must find no record to write to.
    stage.reset();
    QVERIFY(!panel->pano());
    panel->pFovSliderCtrl->slider()->setValue(60);
    panel->pLoopCheckBox->click();
}

void TestRecordPanels::mapEditsAnnouncedAndRefilled()
{
    RecordFixture f;
    LxDocument *document = f.stage.document;
    // Making the same map current three times must not multiply the connections: each edit below
    // adds exactly one signal.
    for (int i = 0; i < 3; ++i)
        document->setCurrentMap(f.plan);
    LxMapProWidget *panel = f.mapPanel();
    QCOMPARE(f.dock.shownPanel(), panel);
    QVERIFY(panel->pNameLineEdit->isReadOnly());
    QSignalSpy refilled(document, &LxDocument::currentMapChanged);

    panel->pEffectComboBox->setCurrentIndex(1);
    QCOMPARE(f.plan->effect, 1);
    QCOMPARE(refilled.count(), 1);
    panel->pEffectComboBox->setCurrentIndex(0);
    QCOMPARE(f.plan->effect, 0);
    QCOMPARE(refilled.count(), 2);

    // Leaving the duration field without typing still finishes the edit.
    f.dock.activateWindow();
    // Focus moves only in an active window. Without the wait, leaving the field might not finish
    // the edit.
    QVERIFY(QTest::qWaitForWindowActive(&f.dock, workWaitMs));
    panel->pDurationLineEdit->setFocus();
    panel->pEffectComboBox->setFocus();
    // The signal comes even though the duration is still 2; for a map, finishing the field is
    // enough.
    QCOMPARE(refilled.count(), 3);
    QCOMPARE(f.plan->transitionTime, 2);
}

void TestRecordPanels::mapDuration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("announced");

    // The stored duration starts at 2, so both 7 and 0 are real changes, and zero is a valid
    // duration.
    QTest::newRow("whole seconds") << "7" << 7 << 1;
    QTest::newRow("zero") << "0" << 0 << 1;
    // None of the letters is accepted, so the old 2 stays and nothing is announced.
    QTest::newRow("letters") << "abc" << 2 << 0;
    QTest::newRow("minus sign") << "-3" << 3 << 1; // the sign cannot be typed
    // Dropping the point leaves the digits 1 and 5, which make 15.
    QTest::newRow("fraction") << "1.5" << 15 << 1; // nor the point
}

void TestRecordPanels::mapDuration()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(int, announced);

    RecordFixture f;
    f.stage.document->setCurrentMap(f.plan);
    QSignalSpy refilled(f.stage.document, &LxDocument::currentMapChanged);
    QLineEdit *field = f.mapPanel()->pDurationLineEdit;
    TestSupport::typeAndEnter(field, typed);
    QCOMPARE(f.plan->transitionTime, stored);
    QCOMPARE(refilled.count(), announced);
    if (announced)
        QCOMPARE(field->text(), QString::number(stored));

    // Text that bypasses the field's validator is refused as well.
    field->setText(QStringLiteral("-3"));
    // Called directly, because setText() does not finish an edit as Enter or leaving the field
    // does.
    f.mapPanel()->DurationChanged();
    QCOMPARE(f.plan->transitionTime, stored);
    // The field is put back to the stored number, so the refused text does not stay on show.
    QCOMPARE(field->text(), QString::number(stored));
}

void TestRecordPanels::removedMapTakesNoEdits()
{
    RecordFixture f;
    LxDocument *document = f.stage.document;
    document->setCurrentMap(f.plan);
    LxMapProWidget *panel = f.mapPanel();
    document->mapModel.removeMaps({document->mapModel.index(0, 0)});
    QCOMPARE(f.dock.shownPanel(), f.dock.stagePanel());
    QVERIFY(!panel->map());
    // Created after the removal, so a signal sent by the removal itself is not counted.
    QSignalSpy refilled(document, &LxDocument::currentMapChanged);
    panel->pEffectComboBox->setCurrentIndex(1);
    TestSupport::typeAndEnter(panel->pDurationLineEdit, QStringLiteral("9"));
    QCOMPARE(refilled.count(), 0);
}

void TestRecordPanels::tourShown()
{
    RecordFixture f;
    LxTour empty;
    empty.name = QStringLiteral("Quick");
    LxTour walk;
    walk.name = QStringLiteral("Walk");
    // Gives the tour two layers with one frame each. The later end, 30999, sets the length, which
    // the panel shows as 31 and does not cut to 30.
    for (int end : {12500, 30999}) {
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        auto *frame = new LxFrameInfo;
        frame->time = end;
        layer->frames.append(frame);
        walk.layers.append(layer);
    }
    f.stage.document->setCurrentTour(&walk);
    auto *panel = static_cast<LxTourProWidget *>(f.dock.panel(PropertyDockWidget::TourSubject));
    QCOMPARE(f.dock.shownPanel(), panel);
    QCOMPARE(panel->pNameLineEdit->text(), QStringLiteral("Walk"));
    QCOMPARE(panel->pTimeLineEdit->text(), QStringLiteral("31"));
    QVERIFY(panel->pTimeLineEdit->isReadOnly());

    // Given to the panel directly, past the document. A tour without layers has length 0.
    panel->setTour(&empty);
    QCOMPARE(panel->pTimeLineEdit->text(), QStringLiteral("0"));
    panel->setTour(nullptr);
    // With null the panel lets go of the tour but keeps the last values on show.
    QCOMPARE(panel->pNameLineEdit->text(), QStringLiteral("Quick"));
    // The tours are local and are destroyed before the fixture, so the document must let go of
    // them first.
    f.stage.document->setCurrentTour(nullptr);
}

void TestRecordPanels::editsSurviveSaveAndReopen()
{
    RecordFixture f;
    LxDocument *document = f.stage.document;
    // A window made through the dialog and edited in its panel.
    {
        // The block ends the dialog's life before the test goes on; the window it made is listed
        // in the document by then.
        NewPopupWndDlg dialog(nullptr, &document->popWndModel);
        dialog.findChild<QLineEdit *>(QStringLiteral("pName"))->setText(QStringLiteral("Gallery"));
        dialog.findChild<QLineEdit *>(QStringLiteral("pWidthValue"))->setText(QStringLiteral("640"));
        dialog.done(QDialog::Accepted);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Comes after done(), whose result has just been checked as Accepted. The model then lists
        // the window like any other.
        document->popWndModel.addPopWindow(dialog.createPopWindow(document));
    }
    PopWindow *gallery = document->popWndModel.popWindowAt(0);
    PopupWndProWidget windowPanel;
    // The panel edits the windows it is handed, here just the one, so the three lines below change
    // the document's own window.
    windowPanel.setItems({gallery});
    windowPanel.m_AlphaValue->setValue(55);
    windowPanel.widget->clickButton(2);
    windowPanel.m_displayControl->setChecked(true);

    document->setCurrentPano(f.hall);
    LxPanoProWidget *panoPanel = f.panoPanel();
    // All the values chosen differ from what the record held, so an edit lost on the way to the
    // file would show after reopening.
    panoPanel->pYawSliderCtrl->slider()->setValue(33);
    panoPanel->pPitchMinSliderCtrl->slider()->setValue(-40);
    panoPanel->pFovMaxSliderCtrl->slider()->setValue(110);
    // The flag starts as set, so one click leaves the loop off.
    panoPanel->pLoopCheckBox->click();
    QTemporaryDir outside;
    const QString song = QDir(outside.path()).filePath(QStringLiteral("song.mp3"));
    QVERIFY(writeFile(song, "ID3"));
    TestSupport::typeAndEnter(panoPanel->pSoundFilePickerCtrl->findChild<QLineEdit *>(), song);

    document->setCurrentMap(f.plan);
    f.mapPanel()->pEffectComboBox->setCurrentIndex(1);
    TestSupport::typeAndEnter(f.mapPanel()->pDurationLineEdit, QStringLiteral("7"));

    ProjectSerializer writer(document);
    QVERIFY2(writer.save(document->filePath), qPrintable(writer.errorString()));
    // A second document reads the saved file, so the checks below see what was written and not
    // what is still in memory.
    LxDocument reopened(document->filePath);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));

    QCOMPARE(reopened.popWndModel.rowCount(), 1);
    const PopWindow &window = *reopened.popWndModel.popWindowAt(0);
    QCOMPARE(window.name, QStringLiteral("Gallery"));
    // Only the width was changed in the dialog: 640 x 320 centred on (400, 300) starts at 400 -
    // 320 = 80 and 300 - 160 = 140.
    QCOMPARE(QRectF(window.pos(), window.rect().size()), QRectF(80, 140, 640, 320));
    QCOMPARE(window.alpha, 55);
    // The anchor is the number of the button clicked in the panel.
    QCOMPARE(window.anchor, 2);
    QVERIFY(window.hideClosedButton);
    // The colour was never edited, so the window still in memory supplies the expected value.
    QCOMPARE(window.bgColor, gallery->bgColor);

    // Row 0 is hall, which the fixture added first; saving keeps the order.
    const LxPanoInfo &hall = *reopened.panoModel.records.at(0);
    QCOMPARE(hall.yaw, 33.0f);
    QCOMPARE(hall.minPitch, -40.0f);
    QCOMPARE(hall.maxFov, 110.0f);
    QVERIFY(!hall.isLoop);
    // Brought to forward slashes, so the comparison does not depend on the platform's separator.
    QCOMPARE(QDir::fromNativeSeparators(hall.soundPath), QStringLiteral("resource/audio/song.mp3"));
    const LxPanoInfo &plan = *reopened.mapModel.records.at(0);
    QCOMPARE(plan.effect, 1);
    QCOMPARE(plan.transitionTime, 7);
}

QTEST_MAIN(TestRecordPanels)
#include "tst_recordpanels.moc"
