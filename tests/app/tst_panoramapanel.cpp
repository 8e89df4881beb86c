// The panorama and map panels in the project window, as an author uses
// them: they show a record's size once its picture has come, however long
// it took, and a view typed into the panorama panel moves the stage's
// viewer, marks the project changed and opens again as typed, for every
// projection; a flat picture's view in its pixels as the picture shows.
// Every field of theirs that changes the record marks the project, also
// when no key or button of the window follows (a choice in a dialog).
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "authoredpictures.h"
#include "browser/lxmapprowidget.h"
#include "browser/lxpanoprowidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturedecoder.h"
#include "document/picturefile.h"
#include "mainwindowfixture.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "testsupport.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxplayer.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <array>

namespace {

constexpr int minute = 60000;

struct Picture
{
    QString form;     // as AuthoredPictures writes it
    QImage stored;    // the pixels as the file holds them
};

// Saves a project of one panorama (type 0 to 3) and one map, each with its
// picture, at the view importing the picture gives.
QString saveProject(const QDir &folder, int type, const Picture &panorama, const Picture &plan)
{
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    LxDocument document(path);
    const auto record = [&folder](const QString &name, int recordType, const Picture &picture) {
        auto *added = new LxPanoInfo;
        added->name = name;
        added->type = recordType;
        const bool jpeg = picture.form.contains(QLatin1String("JPEG"));
        added->path = folder.filePath(name + QLatin1String(jpeg ? ".jpg" : ".png"));
        QDir().mkpath(folder.path());
        if (!AuthoredPictures::write(picture.form, picture.stored, added->path))
            return added;
        const PictureFile file(added->path);
        added->width = file.size().width();
        added->height = file.size().height();
        added->notePicture(file.size(), file.turn());
        added->computeDefaultView();
        return added;
    };
    document.panoModel.appendPano(record(QStringLiteral("hall"), type, panorama));
    document.mapModel.appendMap(record(QStringLiteral("plan"), 3, plan));
    if (!ProjectSerializer(&document).save(path))
        return QString();
    return path;
}

QImage plainPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

LxPanoProWidget *panoPanel(MainWindowFixture &app)
{
    return static_cast<LxPanoProWidget *>(app.window->propertyDock()->panel(PropertyDockWidget::PanoramaSubject));
}

QLineEdit *field(SliderCtrl *control)
{
    return control->findChild<QLineEdit *>();
}

using View = std::array<int, 3>; // yaw, pitch, field

View shownInPanel(LxPanoProWidget *panel)
{
    return {field(panel->pYawSliderCtrl)->text().toInt(), field(panel->pPitchSliderCtrl)->text().toInt(),
            field(panel->pFovSliderCtrl)->text().toInt()};
}

// The view the stage's viewer shows: degrees, or on a flat picture the
// centre and width of the part of the picture drawn, as it shows.
View shownInViewer(LxPlayer *viewer)
{
    if (const auto *flat = dynamic_cast<const LxFlatPlayer *>(viewer->renderer())) {
        const QRect part = flat->sourceRect();
        // Half a part odd in pixels is the larger half, as the viewer lays
        // it out.
        return {part.x() + (part.width() + 1) / 2, part.y() + (part.height() + 1) / 2, part.width()};
    }
    return {qRound(viewer->yawDegrees()), qRound(viewer->pitchDegrees()), qRound(viewer->fovDegrees())};
}

} // namespace

Q_DECLARE_METATYPE(View)

namespace QTest {
template <>
char *toString(const View &view)
{
    return qstrdup(QStringLiteral("%1, %2, %3").arg(view[0]).arg(view[1]).arg(view[2]).toUtf8().constData());
}
} // namespace QTest

class TestPanoramaPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeShownOnceThePictureHasCome_data();
    void sizeShownOnceThePictureHasCome();
    void typedViewMovesTheViewerAndIsSaved_data();
    void typedViewMovesTheViewerAndIsSaved();
    void everyFieldThatChangesTheRecordMarksTheProject_data();
    void everyFieldThatChangesTheRecordMarksTheProject();
};

void TestPanoramaPanel::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPanoramaPanel::sizeShownOnceThePictureHasCome_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QSize>("shownSize");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("storedSize");

    // Larger than the window reads at once.
    QTest::newRow("panorama") << false << QSize(4096, 2048) << "plain PNG" << QSize(4096, 2048);
    QTest::newRow("plan") << true << QSize(3000, 1600) << "plain PNG" << QSize(3000, 1600);
    // A phone's photo, its pixels on their side: its view too comes in the
    // frame it shows in.
    QTest::newRow("turned flat panorama") << false << QSize(3000, 1600) << "JPEG turned 6" << QSize(1600, 3000);
}

// A picture read on a thread of its own comes after its panel was filled:
// the panel shows the size then, and what follows from it.
void TestPanoramaPanel::sizeShownOnceThePictureHasCome()
{
    QFETCH(bool, map);
    QFETCH(QSize, shownSize);
    QFETCH(QString, form);
    QFETCH(QSize, storedSize);

    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const bool turned = form != u"plain PNG";
    const Picture large{form, plainPicture(storedSize)};
    const Picture small{QStringLiteral("plain PNG"), plainPicture(QSize(64, 32))};
    const QString path = saveProject(folder, turned ? 3 : 0, map ? small : large, map ? large : small);
    QVERIFY(!path.isEmpty());
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *child = app.window->currentMdiChild();
    LxDocument *document = child->document();
    LxPanoInfo *record = map ? document->mapModel.records.at(0) : document->panoModel.records.at(0);
    LxPlayer *viewer = map ? child->scene()->mapPlayer : child->scene()->panoPlayer;
    // Opening the project selects its first panorama; a map is selected
    // in its list.
    if (map)
        document->setCurrentMap(record);
    // Read away from the window, after the panel was filled.
    QVERIFY(!PictureDecoder::readsAtOnce(PictureFile(record->path)));
    QTRY_VERIFY_WITH_TIMEOUT(!PictureDecoder::instance()->isBusy() && viewer->panoInfo() == record, minute);
    QCOMPARE(QSize(record->width, record->height), shownSize);

    QLineEdit *width = nullptr;
    QLineEdit *height = nullptr;
    if (map) {
        auto *panel = static_cast<LxMapProWidget *>(app.window->propertyDock()->panel(PropertyDockWidget::MapSubject));
        QCOMPARE(app.window->propertyDock()->shownPanel(), panel);
        width = panel->pWidthLineEdit;
        height = panel->pHeightLineEdit;
    } else {
        LxPanoProWidget *panel = panoPanel(app);
        QCOMPARE(app.window->propertyDock()->shownPanel(), panel);
        width = panel->pWidthLineEdit;
        height = panel->pHeightLineEdit;
        // The view as the picture shows it: importing it centres the view.
        const View centre = shownInPanel(panel);
        if (turned) {
            QCOMPARE(centre[0], shownSize.width() / 2);
            QCOMPARE(centre[1], shownSize.height() / 2);
            QCOMPARE(field(panel->pYawMaxSliderCtrl)->text().toInt(), int(shownSize.width() - record->fov / 2));
        }
    }
    QCOMPARE(width->text(), QString::number(shownSize.width()));
    QCOMPARE(height->text(), QString::number(shownSize.height()));
}

void TestPanoramaPanel::typedViewMovesTheViewerAndIsSaved_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<View>("typed");
    QTest::addColumn<View>("kept"); // as the project file keeps it

    QTest::newRow("sphere") << 0 << "plain PNG" << QSize(800, 400) << View{100, 20, 70} << View{100, 20, 70};
    QTest::newRow("cylinder") << 1 << "plain PNG" << QSize(1600, 400) << View{-60, 5, 50} << View{-60, 5, 50};
    QTest::newRow("cube") << 2 << "plain PNG" << QSize(768, 128) << View{45, -30, 80} << View{45, -30, 80};
    // Pixels of the picture: the centre of the view and its width.
    QTest::newRow("flat") << 3 << "plain PNG" << QSize(800, 600) << View{300, 250, 200} << View{300, 250, 200};
    // Shown upright, 800 x 600; the file keeps points of its pixels as they
    // lie, 600 x 800: the shown (300, 250) lies at (250, 800 - 300).
    QTest::newRow("turned flat") << 3 << "JPEG turned 6" << QSize(600, 800) << View{300, 250, 200}
                                 << View{250, 500, 200};
}

void TestPanoramaPanel::typedViewMovesTheViewerAndIsSaved()
{
    QFETCH(int, type);
    QFETCH(QString, form);
    QFETCH(QSize, storedSize);
    QFETCH(View, typed);
    QFETCH(View, kept);

    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const Picture plan{QStringLiteral("plain PNG"), plainPicture(QSize(64, 32))};
    const QString path = saveProject(folder, type, {form, plainPicture(storedSize)}, plan);
    QVERIFY(!path.isEmpty());
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *child = app.window->currentMdiChild();
    LxPlayer *viewer = child->scene()->panoPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(viewer->panoInfo(), minute);
    LxPanoProWidget *panel = panoPanel(app);
    QVERIFY(!child->isWindowModified());

    TestSupport::typeAndEnter(field(panel->pYawSliderCtrl), QString::number(typed[0]));
    TestSupport::typeAndEnter(field(panel->pPitchSliderCtrl), QString::number(typed[1]));
    TestSupport::typeAndEnter(field(panel->pFovSliderCtrl), QString::number(typed[2]));
    QCOMPARE(shownInPanel(panel), typed);
    QCOMPARE(shownInViewer(viewer), typed);
    QTRY_VERIFY_WITH_TIMEOUT(child->isWindowModified(), minute);

    QVERIFY(child->save());
    QVERIFY(!child->isWindowModified());
    auto *close = app.window->findChild<QAction *>(QStringLiteral("actionClose"));
    QVERIFY(close);
    close->trigger();
    MainWindowFixture::settle();
    QVERIFY(!app.window->currentMdiChild());

    QVERIFY(app.window->openRecentFile(path));
    child = app.window->currentMdiChild();
    const LxPanoInfo &reopened = *child->document()->panoModel.records.at(0);
    QCOMPARE((View{int(reopened.yaw), int(reopened.pitch), int(reopened.fov)}), kept);
    viewer = child->scene()->panoPlayer;
    QTRY_VERIFY_WITH_TIMEOUT(viewer->panoInfo(), minute);
    QCOMPARE(shownInViewer(viewer), typed);
    QCOMPARE(shownInPanel(panoPanel(app)), typed);
}

void TestPanoramaPanel::everyFieldThatChangesTheRecordMarksTheProject_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("sound") << "sound";
    QTest::newRow("sound loops") << "sound loops";
    QTest::newRow("view") << "view";
    QTest::newRow("map effect") << "map effect";
}

// Each change comes as a dialog's choice or the program's own would: with no
// key or button of the project's window let go after it.
void TestPanoramaPanel::everyFieldThatChangesTheRecordMarksTheProject()
{
    QFETCH(QString, field);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const Picture picture{QStringLiteral("plain PNG"), plainPicture(QSize(64, 32))};
    const QString path = saveProject(folder, 0, picture, picture);
    QVERIFY(!path.isEmpty());
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *child = app.window->currentMdiChild();
    LxDocument *document = child->document();
    QTRY_VERIFY_WITH_TIMEOUT(child->scene()->panoPlayer->panoInfo(), minute);
    QVERIFY(!child->isWindowModified());

    LxPanoInfo *pano = document->panoModel.records.at(0);
    LxPanoProWidget *panel = panoPanel(app);
    if (field == u"sound") {
        const QString sound = app.work.filePath(QStringLiteral("rain.mp3"));
        QVERIFY(TestSupport::writeFile(sound, "ID3 rain"));
        app.ui.fileAnswers << sound;
        panel->pSoundFilePickerCtrl->findChild<QPushButton *>(QStringLiteral("pBrowseBtn"))->click();
        QCOMPARE(pano->soundPath, QDir::toNativeSeparators(QStringLiteral("resource/audio/rain.mp3")));
    } else if (field == u"sound loops") {
        panel->pLoopCheckBox->setChecked(!pano->isLoop);
        QCOMPARE(pano->isLoop, panel->pLoopCheckBox->isChecked());
    } else if (field == u"view") {
        panel->pFovSliderCtrl->slider()->setValue(60);
        QCOMPARE(pano->fov, 60.0f);
    } else {
        LxPanoInfo *map = document->mapModel.records.at(0);
        document->setCurrentMap(map);
        auto *mapPanel =
            static_cast<LxMapProWidget *>(app.window->propertyDock()->panel(PropertyDockWidget::MapSubject));
        mapPanel->pEffectComboBox->setCurrentIndex(map->effect == 1 ? 2 : 1);
        QCOMPARE(map->effect, mapPanel->pEffectComboBox->currentIndex());
    }
    QTRY_VERIFY_WITH_TIMEOUT(child->isWindowModified(), minute);
}

QTEST_MAIN(TestPanoramaPanel)
#include "tst_panoramapanel.moc"
