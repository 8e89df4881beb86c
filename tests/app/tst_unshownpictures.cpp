// Pictures that cannot be opened or shown, wherever the program meets them:
// a project that names them, the panels' pickers, the import, and the stage
// viewer, which always shows the panorama selected or nothing of another.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "badpictures.h"
#include "browser/lxpanowidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "items/itemkind.h"
#include "items/widgettype.h"
#include "mainwindowfixture.h"
#include "panels/actpopimagedlg.h"
#include "panels/panelform.h"
#include "panels/qfilepickerctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/stageprowidget.h"
#include "stage/lxscene.h"
#include "testsupport.h"
#include "unopenablefiles.h"
#include "viewer/lxplayer.h"
#include "widgets/statepictureitem.h"
#include "widgets/thumbnailitem.h"
#include "workwait.h"

#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The one message whose text holds the words, with the list under it, or
// an empty text.
QString messageHolding(const FakeUiServices &ui, const QString &words)
{
    for (const UiServices::Message &message : ui.messages()) {
        if (message.text.contains(words))
            return message.text + QLatin1Char('\n') + message.details;
    }
    return QString();
}

bool holdsAll(const QString &text, const QStringList &words)
{
    for (const QString &word : words) {
        if (!text.contains(word))
            return false;
    }
    return true;
}

// Each kind of bad picture that a test makes, watched while it lives: pipes
// that something opens are given a writer (the test then fails rather than
// hangs), and unreadable files stay unreadable to root too.
class BadFiles
{
public:
    explicit BadFiles(int kind)
        : m_kind(kind)
    {
    }

    bool make(const QString &path)
    {
        if (!BadPictures::make(m_kind, path))
            return false;
        m_paths << path;
        m_watches.push_back(std::make_unique<TestSupport::PipeEnd>(path));
        return true;
    }
    void honourPermissions() { m_honoured = std::make_unique<TestSupport::PermissionsHonoured>(m_kind == BadPictures::Unreadable); }
    // Whether a pipe was opened.
    bool anyOpened() const
    {
        for (const auto &watch : m_watches) {
            if (watch->wasOpened())
                return true;
        }
        return false;
    }
    QStringList wordsFor(const QString &path) const { return BadPictures::expectedWords(m_kind, path); }

private:
    int m_kind;
    QStringList m_paths;
    std::vector<std::unique_ptr<TestSupport::PipeEnd>> m_watches;
    std::unique_ptr<TestSupport::PermissionsHonoured> m_honoured;
};

// Picks the pictures in one place of the program, in the project folder;
// true when the place took them.
using Picking = std::function<bool(FakeUiServices &, const QString &project, const QStringList &pictures)>;

} // namespace

Q_DECLARE_METATYPE(Picking)

class TestUnshownPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void openNamesEveryPicture_data();
    void openNamesEveryPicture();
    void openNamesAPictureCutShort();
    void pickersNameThePicture_data();
    void pickersNameThePicture();
    void importNamesThePicture_data();
    void importNamesThePicture();
    void pickedPictureCutShortIsNamed_data();
    void pickedPictureCutShortIsNamed();
    void viewerShowsTheSelectedPanoramaOrNothing();
    void cylinderGetsAViewOrTakesNoItem_data();
    void cylinderGetsAViewOrTakesNoItem();

private:
    std::unique_ptr<BadPictures::ProgramDecodeLimit> m_limit;
};

void TestUnshownPictures::initTestCase()
{
    TestSupport::isolateConfiguration();
    m_limit = std::make_unique<BadPictures::ProgramDecodeLimit>();
}

void TestUnshownPictures::openNamesEveryPicture_data()
{
    BadPictures::addRows();
}

// A project whose first panorama, stage background, button and strip
// thumbnail name such files opens without waiting on any, names each in one
// warning, and its viewer says why it shows nothing.
void TestUnshownPictures::openNamesEveryPicture()
{
    QFETCH(int, kind);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("resource/image"))));
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    const QString hall = folder.filePath(QStringLiteral("pano/hall.jpg"));
    const QString ground = folder.filePath(QStringLiteral("resource/image/ground.png"));
    const QString buttonPicture = folder.filePath(QStringLiteral("resource/image/button.png"));
    const QString thumbnail = folder.filePath(QStringLiteral("resource/image/Thumbnail_hall.png"));
    {
        LxDocument document(path);
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("hall");
        pano->path = hall;
        pano->width = 2000;
        pano->height = 1000;
        document.panoModel.appendPano(pano);
        document.backgroundImage = QStringLiteral("resource/image/ground.png");
        auto *button = static_cast<StatePictureItem *>(ItemKind::forType(WidgetType::Button)->stage.make());
        button->projectFolder = folder.path();
        button->normalImage = QStringLiteral("resource/image/button.png");
        document.stageItems.append(button);
        auto *strip = static_cast<ThumbnailItem *>(ItemKind::forType(WidgetType::Thumbnail)->stage.make());
        strip->fileNames << QStringLiteral("resource/image/Thumbnail_hall.png");
        strip->sceneNames << QStringLiteral("hall");
        document.stageItems.append(strip);
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    BadFiles bad(kind);
    for (const QString &picture : {hall, ground, buttonPicture, thumbnail})
        QVERIFY(bad.make(picture));
    bad.honourPermissions();

    QVERIFY(app.window->openRecentFile(path));
    QVERIFY(!bad.anyOpened());
    const QString warning = messageHolding(app.ui, QStringLiteral("cannot be shown"));
    // Counted in the text, a line each in the list under it.
    QVERIFY2(warning.startsWith(QStringLiteral("4 picture")), qPrintable(warning));
    QCOMPARE(app.ui.messages().last().details.count(QLatin1Char('\n')), 3);
    for (const QString &picture : {hall, ground, buttonPicture, thumbnail})
        QVERIFY2(holdsAll(warning, bad.wordsFor(picture)), qPrintable(picture + QStringLiteral(" in: ") + warning));

    const LxPlayer *viewer = app.window->currentMdiChild()->scene()->panoPlayer;
    LxDocument *document = app.window->currentMdiChild()->document();
    QCOMPARE(document->currentPano->name, QStringLiteral("hall"));
    QVERIFY(!viewer->panoInfo());
    QCOMPARE(viewer->unshownPanorama(), document->currentPano);
    QVERIFY2(holdsAll(viewer->unshownNotice(), bad.wordsFor(hall)), qPrintable(viewer->unshownNotice()));
}

// A panorama whose picture was cut short by an interrupted copy is shown as
// far as its data goes, and the notice after opening names it with why.
void TestUnshownPictures::openNamesAPictureCutShort()
{
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    const QString hall = folder.filePath(QStringLiteral("pano/hall.jpg"));
    QVERIFY(!TestSupport::writeCutJpeg(hall).isEmpty());
    {
        LxDocument document(path);
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("hall");
        pano->path = hall;
        pano->width = 256;
        pano->height = 128;
        document.panoModel.appendPano(pano);
        QVERIFY(ProjectSerializer(&document).save(path));
    }

    QVERIFY(app.window->openRecentFile(path));
    const QString notice = messageHolding(app.ui, QStringLiteral("end early"));
    QVERIFY2(notice.startsWith(QStringLiteral("1 picture(s) of the project")), qPrintable(notice));
    QVERIFY2(!notice.contains(QStringLiteral("cannot be shown:")), qPrintable(notice));
    QVERIFY2(notice.contains(QDir::toNativeSeparators(hall) + QStringLiteral(" ends early")), qPrintable(notice));
    const LxPlayer *viewer = app.window->currentMdiChild()->scene()->panoPlayer;
    QCOMPARE(viewer->panoInfo(), app.window->currentMdiChild()->document()->currentPano);
}

void TestUnshownPictures::pickersNameThePicture_data()
{
    BadPictures::addRows();
}

// The stage background's and the items' pickers (one helper takes the
// pictures of every item kind's panel) name the file and keep what was; a
// file that is not there is passed over, as ever.
void TestUnshownPictures::pickersNameThePicture()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Tour"));
    QVERIFY(QDir().mkpath(project));
    LxDocument document(QDir(project).filePath(QStringLiteral("Tour.lx")));
    document.backgroundImage = QStringLiteral("resource/image/old.png");
    const QString picked = dir.filePath(QStringLiteral("picked/ground.png"));
    BadFiles bad(kind);
    QVERIFY(bad.make(picked));
    bad.honourPermissions();

    FakeUiServices ui;
    StageProWidget stagePanel;
    stagePanel.setDocument(&document);
    ui.fileAnswers << picked;
    stagePanel.findChild<QPushButton *>(QStringLiteral("SelectFilePath"))->click();
    QVERIFY(!bad.anyOpened());
    const bool named = kind != BadPictures::Missing;
    QCOMPARE(ui.messages().size(), named ? 1 : 0);
    if (named)
        QVERIFY2(holdsAll(ui.messages().first().text, bad.wordsFor(picked)), qPrintable(ui.messages().first().text));
    QCOMPARE(document.backgroundImage, QStringLiteral("resource/image/old.png"));

    QFilePickerCtrl picker;
    picker.setFilePath(picked);
    QVERIFY(PanelForm::importPickedPicture(&picker, project, QStringLiteral("resource/image/old.png"), nullptr)
                .isEmpty());
    QVERIFY(!bad.anyOpened());
    QCOMPARE(ui.messages().size(), named ? 2 : 0);
    if (named)
        QVERIFY2(holdsAll(ui.messages().last().text, bad.wordsFor(picked)), qPrintable(ui.messages().last().text));
    QCOMPARE(picker.filePath(), QStringLiteral("resource/image/old.png"));
    QVERIFY(!QFileInfo::exists(QDir(project).filePath(QStringLiteral("resource/image/ground.png"))));
}

void TestUnshownPictures::importNamesThePicture_data()
{
    BadPictures::addRows();
}

// The panorama list's import lists none of them, copies nothing and names
// each with why.
void TestUnshownPictures::importNamesThePicture()
{
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Tour"));
    QVERIFY(QDir().mkpath(project));
    LxDocument document(QDir(project).filePath(QStringLiteral("Tour.lx")));
    const QString picked = dir.filePath(QStringLiteral("picked/hall.jpg"));
    BadFiles bad(kind);
    QVERIFY(bad.make(picked));
    bad.honourPermissions();

    FakeUiServices ui;
    LxPanoWidget list;
    list.setDocument(&document);
    ui.fileListAnswers << QStringList{picked};
    QVERIFY(TestSupport::chooseFromButtonMenu(list.findChild<QPushButton *>(QStringLiteral("pAddBtn")),
                                              QStringLiteral("Spherical")));
    QVERIFY(!bad.anyOpened());
    QCOMPARE(document.panoModel.rowCount(), 0);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(holdsAll(ui.messages().first().details, bad.wordsFor(picked)), qPrintable(ui.messages().first().details));
    QVERIFY(TestSupport::entriesBelow(project).filter(QStringLiteral("hall")).isEmpty());
}

void TestUnshownPictures::pickedPictureCutShortIsNamed_data()
{
    QTest::addColumn<Picking>("pick");
    QTest::addColumn<int>("pictures");

    QTest::newRow("stage background") << Picking([](FakeUiServices &ui, const QString &project,
                                                     const QStringList &pictures) {
        LxDocument document(QDir(project).filePath(QStringLiteral("Tour.lx")));
        StageProWidget panel;
        panel.setDocument(&document);
        ui.fileAnswers << pictures.first();
        panel.findChild<QPushButton *>(QStringLiteral("SelectFilePath"))->click();
        return !document.backgroundImage.isEmpty();
    }) << 1;
    // The helper every item kind's panel takes its pictures with.
    QTest::newRow("an item's picture") << Picking([](FakeUiServices &, const QString &project,
                                                     const QStringList &pictures) {
        QFilePickerCtrl picker;
        picker.setFilePath(pictures.first());
        return !PanelForm::importPickedPicture(&picker, project, QString(), nullptr).isEmpty();
    }) << 1;
    QTest::newRow("pop-up image") << Picking([](FakeUiServices &, const QString &project,
                                                const QStringList &pictures) {
        ActPopImageDlg dialog;
        dialog.setProjectFolder(project);
        auto *picker = dialog.findChild<QFilePickerCtrl *>(QStringLiteral("pFilePickerCtrl"));
        picker->setFilePath(pictures.first());
        emit picker->filePathChanged();
        return QFileInfo::exists(QDir(project).filePath(QStringLiteral("resource/image/hall.jpg")));
    }) << 1;
    // Several picked at once are named in one warning.
    QTest::newRow("panoramas imported") << Picking([](FakeUiServices &ui, const QString &project,
                                                      const QStringList &pictures) {
        LxDocument document(QDir(project).filePath(QStringLiteral("Tour.lx")));
        LxPanoWidget list;
        list.setDocument(&document);
        ui.fileListAnswers << pictures;
        return TestSupport::chooseFromButtonMenu(list.findChild<QPushButton *>(QStringLiteral("pAddBtn")),
                                                 QStringLiteral("Spherical"))
            && document.panoModel.rowCount() == pictures.size();
    }) << 2;
}

// A JPEG cut short by an interrupted copy decodes, its lower part made up:
// wherever the author picks one, it is taken and used as far as its data
// goes, and one warning, once the picking is done, names each picked so.
void TestUnshownPictures::pickedPictureCutShortIsNamed()
{
    QFETCH(Picking, pick);
    QFETCH(int, pictures);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Tour"));
    for (const QString &folder : {QStringLiteral("pano"), QStringLiteral("map"), QStringLiteral("resource/image")})
        QVERIFY(QDir().mkpath(QDir(project).filePath(folder)));
    QStringList picked = {TestSupport::writeCutJpeg(dir.filePath(QStringLiteral("picked/hall.jpg")))};
    QVERIFY(!picked.first().isEmpty());
    if (pictures > 1) {
        // Another picture: cut a little shorter still.
        const QString garden = dir.filePath(QStringLiteral("picked/garden.jpg"));
        QVERIFY(TestSupport::writeFile(garden, TestSupport::readAll(picked.first()).chopped(64)));
        picked << garden;
    }

    FakeUiServices ui;
    QVERIFY(pick(ui, project, picked));
    QTRY_COMPARE_WITH_TIMEOUT(ui.messages().size(), 1, workWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(ui.messages().size(), 1);
    const UiServices::Message warning = ui.messages().first();
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QVERIFY2(warning.text.startsWith(QStringLiteral("%1 picture(s) you picked end early").arg(pictures)),
             qPrintable(warning.text));
    for (const QString &picture : std::as_const(picked)) {
        QVERIFY2(warning.details.contains(QDir::toNativeSeparators(picture) + QStringLiteral(" ends early")),
                 qPrintable(warning.details));
    }
}

// Picking a panorama whose picture is too large to show leaves the viewer
// empty (nothing of the panorama before stays), saying why; nothing can be
// placed on a point of its picture, and picking the other panorama shows
// that one again.
void TestUnshownPictures::viewerShowsTheSelectedPanoramaOrNothing()
{
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    const QString lake = TestSupport::writePicture(folder.filePath(QStringLiteral("pano/lake.png")), QSize(400, 200),
                                                   Qt::red);
    const QString hall = folder.filePath(QStringLiteral("pano/hall.jpg"));
    QVERIFY(BadPictures::make(BadPictures::TooLarge, hall));
    {
        LxDocument document(path);
        for (const QString &picture : {lake, hall}) {
            auto *pano = new LxPanoInfo;
            pano->name = QFileInfo(picture).baseName();
            pano->path = picture;
            document.panoModel.appendPano(pano);
        }
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *window = app.window->currentMdiChild();
    LxDocument *document = window->document();
    LxPlayer *viewer = window->scene()->panoPlayer;
    document->enterEditStatus(LxDocument::PanoramaItems);
    const auto redPixels = [viewer] {
        const QImage shown = viewer->grab().toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); y += 4) {
            for (int x = 0; x < shown.width(); x += 4)
                count += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        }
        return count;
    };
    QCOMPARE(viewer->panoInfo(), document->panoModel.panoAt(0));
    QVERIFY(redPixels() > 0);

    auto *table = app.window->panoList()->findChild<QTableView *>(QStringLiteral("pTableView"));
    TestSupport::clickRow(table, 1);
    LxPanoInfo *tooLarge = document->panoModel.panoAt(1);
    QCOMPARE(document->currentPano, tooLarge);
    QVERIFY(!viewer->panoInfo());
    QCOMPARE(viewer->unshownPanorama(), tooLarge);
    QVERIFY2(holdsAll(viewer->unshownNotice(), BadPictures::expectedWords(BadPictures::TooLarge, hall)),
             qPrintable(viewer->unshownNotice()));
    QCOMPARE(redPixels(), 0);

    const int messages = app.ui.messages().size();
    QVERIFY(!app.placeWithTool("pHotspotBtn", QPointF(200, 150)));
    QVERIFY(tooLarge->items.isEmpty());
    QCOMPARE(app.ui.messages().size(), messages + 1);
    QVERIFY(app.ui.messages().last().text.contains(QStringLiteral("hall")));

    TestSupport::clickRow(table, 0);
    QCOMPARE(viewer->panoInfo(), document->panoModel.panoAt(0));
    QVERIFY(!viewer->unshownPanorama());
    QVERIFY(redPixels() > 0);
}

void TestUnshownPictures::cylinderGetsAViewOrTakesNoItem_data()
{
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<bool>("drawn");
    const QByteArray pitch = "<Pitch InitPitch=\"0\" Min=\"-90\" Max=\"90\"/>";
    const QByteArray field = "<Fov InitFov=\"100\" Min=\"1\" Max=\"180\" AboveFov=\"90\" HFOV=\"360\"/>";
    // A file written by hand or by another program.
    QTest::newRow("no view values") << QByteArray() << true;
    // What such a file was saved with before: the record's defaults, 90
    // degrees above the horizon, which no cylinder has.
    QTest::newRow("saved with the record's defaults")
        << "<Yaw InitYaw=\"0\" Min=\"-180\" Max=\"180\"/>" + pitch + field << true;
    // A pan range of none, as an edit may leave it.
    QTest::newRow("no pan range") << "<Yaw InitYaw=\"20\" Min=\"20\" Max=\"20\"/>" + pitch + field << false;
}

// A cylindrical panorama picked after a spherical one is drawn and takes
// items on points of its picture; where its view values leave no view of
// the picture, nothing of the sphere stays on the frame and nothing is
// placed, with a word why.
void TestUnshownPictures::cylinderGetsAViewOrTakesNoItem()
{
    QFETCH(QByteArray, view);
    QFETCH(bool, drawn);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QDir folder(app.work.filePath(QStringLiteral("Tour")));
    TestSupport::writePicture(folder.filePath(QStringLiteral("pano/lake.png")), QSize(400, 200), Qt::red);
    TestSupport::writePicture(folder.filePath(QStringLiteral("pano/tower.png")), QSize(800, 200), Qt::blue);
    const QString path = folder.filePath(QStringLiteral("Tour.lx"));
    QVERIFY(TestSupport::writeFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><PanoramaSet>"
              "<Panorama Name=\"lake\" Path=\"pano/lake.png\" Type=\"0\"/>"
              "<Panorama Name=\"tower\" Path=\"pano/tower.png\" Type=\"1\">"
                  + view + "</Panorama></PanoramaSet></Skyloom>\n"));
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *window = app.window->currentMdiChild();
    LxDocument *document = window->document();
    LxPlayer *viewer = window->scene()->panoPlayer;
    document->enterEditStatus(LxDocument::PanoramaItems);
    const auto pixelsOf = [viewer](QColor colour) {
        const QImage shown = viewer->grab().toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); y += 4) {
            for (int x = 0; x < shown.width(); x += 4)
                count += shown.pixelColor(x, y) == colour ? 1 : 0;
        }
        return count;
    };
    QVERIFY(pixelsOf(Qt::red) > 0);

    auto *table = app.window->panoList()->findChild<QTableView *>(QStringLiteral("pTableView"));
    TestSupport::clickRow(table, 1);
    LxPanoInfo *tower = document->panoModel.panoAt(1);
    QCOMPARE(viewer->panoInfo(), tower);
    QCOMPARE(viewer->showsView(), drawn);
    QCOMPARE(pixelsOf(Qt::red), 0);
    QCOMPARE(pixelsOf(Qt::blue) > 0, drawn);

    const int messages = app.ui.messages().size();
    WidgetItem *placed = app.placeWithTool("pHotspotBtn", QPointF(200, 150));
    if (drawn) {
        QVERIFY(placed);
        QCOMPARE(tower->items, QVector<WidgetItem *>{placed});
        QVERIFY2(placed->panoAnchor.imageY >= 0 && placed->panoAnchor.imageY < 200,
                 qPrintable(QString::number(placed->panoAnchor.imageY)));
        QVERIFY(placed->panoAnchor.pitch >= tower->minPitch && placed->panoAnchor.pitch <= tower->maxPitch);
        QCOMPARE(app.ui.messages().size(), messages);
    } else {
        QVERIFY(!placed);
        QVERIFY(tower->items.isEmpty());
        QCOMPARE(app.ui.messages().size(), messages + 1);
        QVERIFY(app.ui.messages().last().text.contains(QStringLiteral("\"tower\"")));
    }
}

QTEST_MAIN(TestUnshownPictures)
#include "tst_unshownpictures.moc"
