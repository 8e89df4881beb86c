#include "actions/lxaction.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/projectcopyrun.h"
#include "document/appsettings.h"
#include "document/atomicwrite.h"
#include "document/leftovers.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "document/projectcopy.h"
#include "document/userpreferences.h"
#include "killedrun.h"
#include "mainwindowfixture.h"
#include "mountedfolder.h"
#include "projectfile/projectserializer.h"
#include "publish/html5publisher.h"
#include "readonlyfolder.h"
#include "stage/lxscene.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "widgets/statepictureitem.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using TestSupport::readAll;

QAction *action(const MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// A copy of the museum fixture, which names a file of every kind an item or
// record holds, in its own folder under parent, with every file it names
// there but those it names as missing or gone, and its click sound in a
// folder beside the project's parent: outside the project's folder.
QString writeMuseum(const QString &parent)
{
    const QString folder = parent + QStringLiteral("/museum");
    const QString path = folder + QStringLiteral("/museum.lx");
    QByteArray text = readAll(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")));
    text.replace("Path=\"resource/audio/click.mp3\"", "Path=\"../../shared/door.mp3\"");
    if (!TestSupport::writeFile(path, text)
        || !TestSupport::writeMedia(QFileInfo(parent).absolutePath() + QStringLiteral("/shared/door.mp3"), "door"))
        return QString();
    LxDocument document(path);
    if (!document.open())
        return QString();
    QStringList records;
    for (const LxPanoInfo *record : document.panoModel.records + document.mapModel.records) {
        records << QDir::cleanPath(QDir(folder).absoluteFilePath(record->path));
        const QSize size = record->type == 2 ? QSize(192, 32) : record->type == 1 ? QSize(96, 32) : QSize(64, 32);
        if (!record->path.contains(QLatin1String("missing"))
            && TestSupport::writePicture(QDir(folder).absoluteFilePath(record->path), size, Qt::gray).isEmpty())
            return QString();
    }
    for (const QString &file : document.namedFiles()) {
        if (records.contains(file) || file.contains(QLatin1String("gone")) || !file.startsWith(folder + QLatin1Char('/'))
            || QFileInfo::exists(file))
            continue;
        const QString suffix = QFileInfo(file).suffix();
        const bool written = suffix == QLatin1String("png") || suffix == QLatin1String("jpg")
                                 ? !TestSupport::writePicture(file, QSize(8, 8), Qt::red).isEmpty()
                                 : TestSupport::writeMedia(file, file.toUtf8());
        if (!written)
            return QString();
    }
    return path;
}

// Writes a project with panoramas of the given names into its own folder
// under parent and returns the project file's path.
QString writeProject(const QString &parent, const QString &name, const QStringList &panoramas)
{
    const QString folder = parent + QLatin1Char('/') + name;
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".lx");
    LxDocument document(path);
    for (const QString &pano : panoramas) {
        auto *record = new LxPanoInfo;
        record->name = pano;
        record->path = TestSupport::writePicture(folder + QStringLiteral("/pano/") + pano + QStringLiteral(".jpg"),
                                                 QSize(64, 32), Qt::darkCyan);
        document.panoModel.appendPano(record);
    }
    document.backgroundImage = QStringLiteral("resource/image/stage.png");
    TestSupport::writePicture(folder + QStringLiteral("/resource/image/stage.png"), QSize(80, 60), Qt::darkGray);
    ProjectSerializer serializer(&document);
    return serializer.save(path) ? path : QString();
}

// A project in its own folder under parent whose skin holds a button of no
// picture of its own ("Plain") and another ("Gone"), an image that shows a
// picture in the pop-up window "Zoom", and that window; whose panorama holds
// a hotspot and whose map a radar, neither with a picture of its own. Gives
// the project file's path.
QString writeProjectOfDefaults(const QString &parent)
{
    const QString folder = parent + QStringLiteral("/SA1");
    const QByteArray noPictures = "normal=\"\" press=\"\" over=\"\"";
    const QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><Global><WidgetSet>"
        "<Button Name=\"Plain\" Index=\"1\" Loc=\"0\" Style=\"0\"><bounds X=\"10\" Y=\"10\" W=\"32\" H=\"32\"/>"
        "<image " + noPictures + "/></Button>"
        "<Button Name=\"Gone\" Index=\"2\" Loc=\"0\" Style=\"0\"><bounds X=\"60\" Y=\"10\" W=\"32\" H=\"32\"/>"
        "<image " + noPictures + "/></Button>"
        "<ImageViewer Name=\"Logo\" Index=\"1\" Loc=\"0\" Style=\"1\"><bounds X=\"200\" Y=\"5\" W=\"16\" H=\"8\"/>"
        "<image normal=\"resource/image/logo.png\"/>"
        "<ActionSet><PopImage windowName=\"Zoom\" scalefactor=\"1\" ImagePath=\"resource/image/photo.png\"/></ActionSet>"
        "</ImageViewer>"
        "<PopWindow WindowName=\"Zoom\" Index=\"1\" BGImagePath=\"\" ISClosedButton=\"1\" Loc=\"4\">"
        "<bounds X=\"100\" Y=\"50\" W=\"200\" H=\"150\" BgColor=\"255,255,255,80\" Alpha=\"30\"/><WidgetSet/></PopWindow>"
        "</WidgetSet></Global><PanoramaSet>"
        "<Panorama Name=\"Hall\" Path=\"pano/hall.jpg\" Type=\"0\" Md5=\"\" SoundPath=\"\" IsLoop=\"1\"><WidgetSet>"
        "<Hotspot Name=\"Door\" Index=\"1\"><bounds X=\"100\" Y=\"100\" W=\"40\" H=\"40\" Yaw=\"10\" Pitch=\"0\"/>"
        "<image " + noPictures + "/></Hotspot></WidgetSet></Panorama></PanoramaSet><MapSet>"
        "<Map Name=\"Plan\" Path=\"map/plan.png\" Md5=\"\" Effect=\"0\" TransitionTime=\"2\" InitFov=\"62\"><WidgetSet>"
        "<Radar Name=\"Here\" Index=\"1\" BgColor=\"0,0,0,255\" BgColorCheck=\"0\" BgImageCheck=\"1\">"
        "<Image " + noPictures + "/><bounds X=\"10\" Y=\"10\" W=\"40\" H=\"40\" Yaw=\"0\" Pitch=\"0\"/>"
        "<ScanArea Color=\"0,0,0,255\" Alpha=\"100\" StartAngle=\"0\" SpanAngle=\"1440\" LinkScene=\"0\" Radius=\"50\"/>"
        "</Radar></WidgetSet></Map></MapSet></Skyloom>\n";
    const bool written = TestSupport::writeFile(folder + QStringLiteral("/SA1.lx"), text)
                         && !TestSupport::writePicture(folder + QStringLiteral("/pano/hall.jpg"), QSize(64, 32), Qt::gray).isEmpty()
                         && !TestSupport::writePicture(folder + QStringLiteral("/map/plan.png"), QSize(40, 30), Qt::gray).isEmpty()
                         && !TestSupport::writePicture(folder + QStringLiteral("/resource/image/logo.png"), QSize(16, 8), Qt::red).isEmpty()
                         && !TestSupport::writePicture(folder + QStringLiteral("/resource/image/photo.png"), QSize(8, 8), Qt::blue).isEmpty();
    return written ? folder + QStringLiteral("/SA1.lx") : QString();
}

// Every file and folder below the folder, each file with a checksum of what
// it holds.
QStringList contentsBelow(const QString &folder)
{
    QStringList contents;
    for (const QString &entry : TestSupport::entriesBelow(folder)) {
        const QString path = folder + QLatin1Char('/') + entry;
        contents << (QFileInfo(path).isDir() ? entry
                                             : entry + QLatin1Char(' ')
                                                   + QString::fromLatin1(QCryptographicHash::hash(
                                                         readAll(path), QCryptographicHash::Md5).toHex()));
    }
    return contents;
}

// Calls work on the window's thread once a copy into folder has written the
// file of that number (from 1) whole, before it takes its name, as long as
// this lives; whether it was called so while the copy waited.
class AtCopiedFile
{
public:
    AtCopiedFile(const QString &folder, int number, std::function<void()> work)
    {
        setReplacementObserver([this, folder, number, work](const QString &target, ReplacementMoment moment) {
            if (moment != ReplacementMoment::Written || !target.startsWith(folder + QLatin1Char('/'))
                || ++m_written != number)
                return;
            // On the window's thread itself the copy holds it: the work
            // would have to wait for the copy's end, and is not done.
            if (QThread::currentThread() == qApp->thread())
                return;
            QMetaObject::invokeMethod(
                qApp,
                [this, work] {
                    work();
                    m_called = true;
                },
                Qt::BlockingQueuedConnection);
        });
    }
    ~AtCopiedFile() { setReplacementObserver(nullptr); }
    AtCopiedFile(const AtCopiedFile &) = delete;
    AtCopiedFile &operator=(const AtCopiedFile &) = delete;

    bool called() const { return m_called; }

private:
    int m_written = 0;
    bool m_called = false;
};

// Presses Cancel in the progress dialogs on screen, or those waiting to show.
void cancelProgress()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(widget))
            dialog->cancel();
    }
}

// Which of the files lie in the folder.
QStringList filesIn(const QStringList &files, const QString &folder)
{
    QStringList inside;
    for (const QString &file : files) {
        if (file.startsWith(folder + QLatin1Char('/')))
            inside << file;
    }
    return inside;
}

} // namespace

class TestProjectSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void savedIntoAnotherFolderIsWhole_data();
    void savedIntoAnotherFolderIsWhole();
    void laterPicturesLandInTheNewFolder();
    void copyThatHasNoRoomWritesNothing();
    void stoppedCopyLeavesNothing_data();
    void stoppedCopyLeavesNothing();
    void copyShowsItsProgress_data();
    void copyShowsItsProgress();
    void killedCopyIsFinishedByTheNext();
    void killedCopyIsTidiedByWhatComesNext_data();
    void killedCopyIsTidiedByWhatComesNext();
    void finishedSaveAsKeepsItsCopies_data();
    void finishedSaveAsKeepsItsCopies();
    void windowStaysWhileItsFilesAreCopied();
    void folderMovedTwiceIsFollowed();
    void fileReplacedDuringTheSave_data();
    void fileReplacedDuringTheSave();
    void stampIsTakenFromTheFileWritten();
    void unreadItemsAreKeptUnlessDropped_data();
    void unreadItemsAreKeptUnlessDropped();
    void savedAgainOnAStick();

private:
    // Presses Ctrl+P and leaves HTML5 alone checked in the settings dialog.
    bool publishHtml5();
    // The same, with Flash alone.
    bool publishFlash();
    bool publishOneFormat(const char *chosen, const char *left);

    std::unique_ptr<MainWindowFixture> m_app;
    QTemporaryDir *m_work = nullptr;
    FakeUiServices *m_ui = nullptr;
    MainWindow *m_window = nullptr;
};

void TestProjectSave::initTestCase()
{
    // A run to be killed keeps its records where the next run of the same
    // user looks for them.
    if (!TestSupport::KilledRun::isThisRun())
        TestSupport::isolateConfiguration();
}

void TestProjectSave::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    m_work = &m_app->work;
    m_ui = &m_app->ui;
    m_window = m_app->window.get();
    const QString resources = m_work->filePath(QStringLiteral("Resources"));
    QVERIFY(TestSupport::installDefaultPictures(resources));
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(resources + QLatin1Char('/') + name, name.toUtf8()));
    QVERIFY(TestSupport::writeFile(resources + QStringLiteral("/LxViewer.swf"), "movie"));
    QVERIFY(TestSupport::writeFile(resources + QStringLiteral("/swfobject.js"), "loader"));
}

void TestProjectSave::cleanup()
{
    setReplacementObserver(nullptr);
    m_app.reset();
}

bool TestProjectSave::publishHtml5()
{
    return publishOneFormat("mPublishTypeAsHtml5", "mPublishTypeAsFlash");
}

bool TestProjectSave::publishFlash()
{
    return publishOneFormat("mPublishTypeAsFlash", "mPublishTypeAsHtml5");
}

bool TestProjectSave::publishOneFormat(const char *chosen, const char *left)
{
    return TestSupport::whileModal(
        [chosen, left](QWidget *dialog) {
            auto *on = dialog->findChild<QCheckBox *>(QLatin1String(chosen));
            auto *off = dialog->findChild<QCheckBox *>(QLatin1String(left));
            if (!on->isChecked())
                QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(4, on->height() / 2));
            if (off->isChecked())
                QTest::mouseClick(off, Qt::LeftButton, {}, QPoint(4, off->height() / 2));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [this] { TestSupport::pressInActiveWindow(m_window, Qt::CTRL | Qt::Key_P); });
}

void TestProjectSave::savedIntoAnotherFolderIsWhole_data()
{
    QTest::addColumn<QString>("source"); // where the project lies when it is saved elsewhere

    QTest::newRow("the author's own folder") << "writable";
    QTest::newRow("a read-only medium") << "read-only";
    QTest::newRow("a stick") << "stick";
    QTest::newRow("a folder renamed while the project was open") << "renamed";
}

// A project saved into another folder, as the program offers when it cannot
// be saved where it lies, takes the files it keeps in its folder along: once
// that folder is gone (the stick taken out), the copy opens with every
// picture, and the window goes on from it. The author hears what was copied
// and how much, and of the files named elsewhere or not found.
void TestProjectSave::savedIntoAnotherFolderIsWhole()
{
    QFETCH(QString, source);
    const bool mounted = source == QLatin1String("read-only") || source == QLatin1String("stick");
    if (mounted && !TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("savedIntoAnotherFolderIsWhole");
        return;
    }
    std::unique_ptr<TestSupport::MountedFolder> stick;
    if (source == QLatin1String("stick")) {
        stick = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::FatImage,
                                                             m_work->filePath(QStringLiteral("stick")));
        if (stick->unavailable())
            QSKIP(qPrintable(stick->error()));
        QVERIFY2(stick->isSet(), qPrintable(stick->error()));
    }
    const QString path = writeMuseum(m_work->filePath(QStringLiteral("stick")));
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    std::unique_ptr<TestSupport::ReadOnlyFolder> readOnly;
    if (source == QLatin1String("read-only")) {
        readOnly = std::make_unique<TestSupport::ReadOnlyFolder>(folder);
        QVERIFY2(readOnly->isSet(), qPrintable(readOnly->error()));
    }
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument &document = *window->document();
    // A hotspot placed now keeps its pictures relative to the project.
    if (source == QLatin1String("writable"))
        QVERIFY(m_app->placeWithTool("pHotspotBtn", {200, 150}));
    document.stageWidth = 1024;
    QString from = folder;
    if (source == QLatin1String("renamed")) {
        from = folder + QStringLiteral("-tidied");
        QVERIFY(QDir().rename(folder, from));
    }
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(mine));
    const qsizetype toldBefore = m_ui->messages().size();
    m_ui->messageAnswers = {QMessageBox::Save};
    m_ui->fileAnswers = {mine + QStringLiteral("/museum.lx")};

    const bool saveAs = source == QLatin1String("writable") || source == QLatin1String("stick");
    action(*m_window, saveAs ? "actionSaveAs" : "actionSave")->trigger();

    QCOMPARE(document.filePath, mine + QStringLiteral("/museum.lx"));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    const UiServices::Message told = m_ui->messages().last();
    QCOMPARE(m_ui->messages().size(), toldBefore + (saveAs ? 1 : 2));
    QCOMPARE(told.icon, QMessageBox::Warning);
    QVERIFY2(told.text.contains(QStringLiteral("saved into %1 with copies of the ").arg(mine))
                 && told.text.contains(QStringLiteral(" file(s) it keeps in its folder (")),
             qPrintable(told.text));
    QVERIFY2(told.text.contains(QStringLiteral("1 file(s) it names lie outside its folder")), qPrintable(told.text));
    const QString door = m_work->filePath(QStringLiteral("shared/door.mp3"));
    QVERIFY2(told.details.contains(door), qPrintable(told.details));
    // A picture never there, and a key frame's panorama never there.
    for (const char *missing : {"/resource/image/gone.png", "/pano/missing.png"})
        QVERIFY2(told.details.contains(folder + QLatin1String(missing)), qPrintable(told.details));

    // The stick is taken out.
    readOnly.reset();
    if (stick) {
        // The window lets go of the files it read there.
        stick.reset();
        QVERIFY(!QFileInfo::exists(path));
    } else {
        QVERIFY(QDir().rename(from, m_work->filePath(QStringLiteral("away"))));
    }

    // The window and the copy alike find every file the project names in
    // its new folder, but the one outside it and those never there.
    LxDocument copy(mine + QStringLiteral("/museum.lx"));
    QVERIFY(copy.open());
    QCOMPARE(copy.stageWidth, 1024);
    for (LxDocument *project : {&copy, &document}) {
        const QStringList named = project->namedFiles();
        QStringList lacking;
        for (const QString &file : named) {
            if (!QFileInfo(file).isFile())
                lacking << QFileInfo(file).fileName();
        }
        lacking.sort();
        QCOMPARE(lacking, (QStringList{"Thumbnail_gone.png", "gone.png"}));
        QStringList outside = named;
        for (const QString &file : filesIn(named, mine))
            outside.removeOne(file);
        QCOMPARE(outside, QStringList{door});
    }
    QVERIFY2(!readAll(copy.filePath).contains("stick/"), readAll(copy.filePath).constData());
    QVERIFY(!window->isWindowModified());
}

// A project saved into another folder takes along every holder of a path,
// whether or not it names a file now, and those an undo brings back: once
// the first folder is gone, the default pictures a publish gives the items
// that had none, the next save and the project opened again all lie in the
// new folder, and the picture of an action that went with its window comes
// back with it.
void TestProjectSave::laterPicturesLandInTheNewFolder()
{
    const QString path = writeProjectOfDefaults(m_work->path());
    QVERIFY(!path.isEmpty());
    const QString first = QFileInfo(path).absolutePath();
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument &document = *window->document();
    LxScene *scene = window->scene();
    // Taken out by steps an undo takes back: a button of the skin, and the
    // pop-up window with the action that shows a picture in it.
    document.setCurrentPano(document.panoModel.panoAt(0));
    document.enterEditStatus(LxDocument::GlobalSkin);
    const auto named = [&document](const QString &name) -> WidgetItem * {
        for (WidgetItem *item : document.itemsAndRemovedItems()) {
            if (item->name == name)
                return item;
        }
        return nullptr;
    };
    QVERIFY(named(QStringLiteral("Gone")));
    scene->clearSelection();
    named(QStringLiteral("Gone"))->setSelected(true);
    scene->deleteSelection();
    QVERIFY(!document.stageItems.contains(named(QStringLiteral("Gone"))));
    PopWindow *zoom = document.popWndModel.popWindowAt(0);
    QVERIFY(zoom && zoom->name == QLatin1String("Zoom"));
    document.setCurrentPopWnd(zoom);
    document.enterEditStatus(LxDocument::PopupWindowItems);
    scene->clearSelection();
    zoom->setSelected(true);
    m_ui->messageAnswers = {QMessageBox::Yes};
    scene->deleteSelection();
    QVERIFY(!document.popWndModel.records.contains(zoom));
    QVERIFY(named(QStringLiteral("Logo"))->actionModel.actions().isEmpty());

    const QString second = m_work->filePath(QStringLiteral("SA2"));
    QVERIFY(QDir().mkpath(second));
    m_ui->fileAnswers = {second + QStringLiteral("/SA1.lx")};
    m_ui->messageAnswers.clear();
    QVERIFY(window->saveAs());
    QVERIFY(QDir(first).removeRecursively());

    m_window->undoGroup()->undo();
    m_window->undoGroup()->undo();
    QVERIFY(document.popWndModel.records.contains(zoom));
    QVERIFY(document.stageItems.contains(named(QStringLiteral("Gone"))));
    document.publishSettings.outputPath = m_work->filePath(QStringLiteral("out"));
    QVERIFY(publishFlash());
    QVERIFY(QFileInfo(m_work->filePath(QStringLiteral("out/Flash"))).isDir());
    QVERIFY(window->save());

    const QByteArray saved = readAll(second + QStringLiteral("/SA1.lx"));
    QVERIFY2(!saved.contains("SA1/") && !saved.contains("../"), saved.constData());
    LxDocument reopened(second + QStringLiteral("/SA1.lx"));
    QVERIFY(reopened.open());
    for (LxDocument *project : {&document, &reopened}) {
        QStringList pictures;
        QStringList actionFiles;
        for (WidgetItem *item : project->itemsWithActions()) {
            if (const auto *state = dynamic_cast<const StatePictureItem *>(item)) {
                for (const QString &picture : {state->normalImage, state->pressImage, state->overImage}) {
                    if (!picture.isEmpty())
                        pictures << QDir::cleanPath(QDir(second).absoluteFilePath(state->absolutePicturePath(picture)));
                }
            }
            for (LxAction *action : item->actionModel.actions()) {
                if (const QString *file = action->projectFile())
                    actionFiles << QDir::cleanPath(QDir(second).absoluteFilePath(*file));
            }
        }
        // The normal pictures of Plain, Gone, Door and Here, which the
        // publish gave them.
        QCOMPARE(pictures.size(), 4);
        QCOMPARE(actionFiles, QStringList{second + QStringLiteral("/resource/image/photo.png")});
        for (const QString &file : pictures + actionFiles) {
            QVERIFY2(file.startsWith(second + QLatin1Char('/')), qPrintable(file));
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        }
    }
}

// A disk without room for the copy is named before anything is written:
// the author may choose another folder, and the project stays as it was.
void TestProjectSave::copyThatHasNoRoomWritesNothing()
{
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("copyThatHasNoRoomWritesNothing");
        return;
    }
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(!path.isEmpty());
    // A sound larger than the small disk.
    QVERIFY(TestSupport::writeFile(QFileInfo(path).absolutePath() + QStringLiteral("/resource/audio/long.mp3"),
                                   QByteArray(3 * 1024 * 1024, 'x')));
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    window->document()->panoModel.panoAt(0)->soundPath = QStringLiteral("resource/audio/long.mp3");
    const QString small = m_work->filePath(QStringLiteral("small"));
    const TestSupport::MountedFolder disk(TestSupport::MountedFolder::SmallDisk, small, QString(), 1024);
    if (disk.unavailable())
        QSKIP(qPrintable(disk.error()));
    QVERIFY2(disk.isSet(), qPrintable(disk.error()));
    m_ui->fileAnswers = {small + QStringLiteral("/Museum.lx")};
    m_ui->messageAnswers = {QMessageBox::Cancel};

    QVERIFY(!window->saveAs());

    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message told = m_ui->messages().first();
    QCOMPARE(told.icon, QMessageBox::Critical);
    QVERIFY2(told.text.contains(QStringLiteral("not enough room")) && told.text.contains(QStringLiteral("3.0 MB"))
                 && told.text.contains(QStringLiteral("Nothing was written")),
             qPrintable(told.text));
    QCOMPARE(TestSupport::entriesBelow(small), QStringList());
    QCOMPARE(window->document()->filePath, path);
    QCOMPARE(window->document()->panoModel.panoAt(0)->soundPath, QStringLiteral("resource/audio/long.mp3"));
}

void TestProjectSave::stoppedCopyLeavesNothing_data()
{
    QTest::addColumn<QString>("stop");

    QTest::newRow("cancelled at the second file") << "cancel";
    QTest::newRow("cancelled at its end, beside another file of a name it takes") << "cancel beside";
    QTest::newRow("the disk filled meanwhile") << "full disk";
    QTest::newRow("a read-only folder") << "read-only";
}

// The copy into another folder runs off the window's thread, the window going
// on with its events. Cancelled or failed at whatever point, it leaves the
// project and its folder as they were, and takes out of the new folder what
// it made there and nothing else; a failure is told with the system's
// reason.
void TestProjectSave::stoppedCopyLeavesNothing()
{
    QFETCH(QString, stop);
    const bool cancelled = stop.startsWith(QLatin1String("cancel"));
    if (!cancelled && !TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("stoppedCopyLeavesNothing");
        return;
    }
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(mine));
    std::unique_ptr<TestSupport::MountedFolder> disk;
    if (stop == QLatin1String("full disk")) {
        disk = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::SmallDisk, mine, QString(), 512);
        if (disk->unavailable())
            QSKIP(qPrintable(disk->error()));
        QVERIFY2(disk->isSet(), qPrintable(disk->error()));
    }
    // Another picture where the stage's would go: the copy takes a numbered name.
    if (stop == QLatin1String("cancel beside"))
        QVERIFY(!TestSupport::writePicture(mine + QStringLiteral("/resource/image/stage.png"), QSize(8, 8), Qt::green)
                     .isEmpty());
    std::unique_ptr<TestSupport::ReadOnlyFolder> readOnly;
    if (stop == QLatin1String("read-only")) {
        readOnly = std::make_unique<TestSupport::ReadOnlyFolder>(mine);
        QVERIFY2(readOnly->isSet(), qPrintable(readOnly->error()));
    }
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument &document = *window->document();
    const QStringList projectBefore = contentsBelow(folder);
    const QStringList mineBefore = contentsBelow(mine);
    const QStringList pathsBefore = document.namedFiles();
    const bool modifiedBefore = window->isWindowModified();
    const QString filler = mine + QStringLiteral("/filler");
    // The stage's picture, then the panoramas'.
    const AtCopiedFile atFile(mine, stop == QLatin1String("cancel beside") ? 3 : stop == QLatin1String("full disk") ? 1 : 2,
                              [&stop, &filler] {
                                  if (stop != QLatin1String("full disk")) {
                                      cancelProgress();
                                      return;
                                  }
                                  QFile file(filler);
                                  QVERIFY(file.open(QIODevice::WriteOnly));
                                  const QByteArray block(4096, 'x');
                                  while (file.write(block) == block.size() && file.flush()) {
                                  }
                              });
    m_ui->fileAnswers = {mine + QStringLiteral("/Museum.lx")};
    m_ui->messageAnswers = {QMessageBox::Cancel};

    QVERIFY(!window->saveAs());

    QCOMPARE(atFile.called(), stop != QLatin1String("read-only"));
    QCOMPARE(contentsBelow(folder), projectBefore);
    QStringList mineAfter = contentsBelow(mine);
    mineAfter.erase(std::remove_if(mineAfter.begin(), mineAfter.end(),
                                   [](const QString &entry) { return entry.startsWith(QLatin1String("filler ")); }),
                    mineAfter.end());
    QCOMPARE(mineAfter, mineBefore);
    QCOMPARE(document.filePath, path);
    QCOMPARE(document.namedFiles(), pathsBefore);
    QCOMPARE(window->isWindowModified(), modifiedBefore);
    if (cancelled) {
        QCOMPARE(m_ui->messages().size(), 0);
        return;
    }
    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message told = m_ui->messages().first();
    QCOMPARE(told.icon, QMessageBox::Critical);
    QVERIFY2(told.text.contains(QStringLiteral("could not be copied into %1").arg(mine)), qPrintable(told.text));
    QVERIFY2(told.text.contains(QString::fromLocal8Bit(std::strerror(readOnly ? EROFS : ENOSPC))), qPrintable(told.text));
}

void TestProjectSave::copyShowsItsProgress_data()
{
    QTest::addColumn<int>("cancelFrom"); // the author cancels once the bar reaches it; -1 never

    QTest::newRow("copied whole") << -1;
    QTest::newRow("cancelled as it goes") << 1;
    QTest::newRow("cancelled as it ends") << 100;
}

// The copy's dialog goes from nothing to the whole as the bytes are copied;
// a Cancel seen at any point, the end too, leaves nothing of the copy.
void TestProjectSave::copyShowsItsProgress()
{
    QFETCH(int, cancelFrom);
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    // A file of several blocks.
    QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/resource/audio/long.mp3"), QByteArray(3 << 20, 'x')));
    LxDocument document(path);
    QVERIFY(document.open());
    document.panoModel.panoAt(0)->soundPath = QStringLiteral("resource/audio/long.mp3");
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(mine));
    ProjectCopy copy(document, mine);
    QProgressDialog dialog;
    auto *bar = new QProgressBar;
    dialog.setBar(bar);
    QList<int> values;
    connect(bar, &QProgressBar::valueChanged, [&](int value) {
        values << value;
        if (cancelFrom >= 0 && value >= cancelFrom && !dialog.wasCanceled())
            dialog.cancel();
    });
    QString error;

    const ProjectCopyRun::Result result = ProjectCopyRun(copy, dialog).run(&error);

    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!values.isEmpty());
    QCOMPARE(values.first(), 0);
    QVERIFY(std::is_sorted(values.cbegin(), values.cend()));
    if (cancelFrom >= 0) {
        QVERIFY(values.last() >= cancelFrom);
        QCOMPARE(result, ProjectCopyRun::Result::Cancelled);
        QCOMPARE(TestSupport::entriesBelow(mine), QStringList());
        return;
    }
    QCOMPARE(values.last(), 100);
    QCOMPARE(result, ProjectCopyRun::Result::Copied);
    QStringList copied = contentsBelow(folder);
    copied.removeOne(QStringLiteral("Museum.lx ") + QString::fromLatin1(QCryptographicHash::hash(
                                                         readAll(path), QCryptographicHash::Md5).toHex()));
    QCOMPARE(contentsBelow(mine), copied);
}

// A copy killed in the middle leaves the project as it was, and in the new
// folder no file under its name that is not whole; saved there again, the
// project is whole there, with no file twice and nothing half-written.
void TestProjectSave::killedCopyIsFinishedByTheNext()
{
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    if (TestSupport::KilledRun::isThisRun()) {
        LxDocument document(TestSupport::KilledRun::folder() + QStringLiteral("/Museum/Museum.lx"));
        QVERIFY(document.open());
        ProjectCopy copy(document, TestSupport::KilledRun::folder() + QStringLiteral("/mine"));
        int written = 0;
        setReplacementObserver([&written](const QString &, ReplacementMoment moment) {
            if (moment == ReplacementMoment::Written && ++written == 2)
                TestSupport::KilledRun::killNow();
        });
        QProgressDialog progress;
        QString error;
        ProjectCopyRun(copy, progress).run(&error);
        return;
    }
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList before = contentsBelow(folder);
    QVERIFY(QDir().mkpath(mine));

    TestSupport::KilledRun::run("killedCopyIsFinishedByTheNext", m_work->path());

    QCOMPARE(contentsBelow(folder), before);
    for (const QString &file : TestSupport::entriesBelow(mine)) {
        if (QFileInfo(mine + QLatin1Char('/') + file).isFile() && !file.endsWith(QLatin1String(".part")))
            QCOMPARE(readAll(mine + QLatin1Char('/') + file), readAll(folder + QLatin1Char('/') + file));
    }
    QVERIFY(!QFileInfo::exists(mine + QStringLiteral("/Museum.lx")));

    QVERIFY(m_window->openRecentFile(path));
    m_ui->fileAnswers = {mine + QStringLiteral("/Museum.lx")};
    QVERIFY(m_window->currentMdiChild()->saveAs());

    QCOMPARE(TestSupport::entriesBelow(mine),
             (QStringList{"Museum.lx", "pano", "pano/garden.jpg", "pano/hall.jpg", "resource", "resource/image",
                          "resource/image/stage.png"}));
    for (const char *file : {"/pano/garden.jpg", "/pano/hall.jpg", "/resource/image/stage.png"})
        QCOMPARE(readAll(mine + QLatin1String(file)), readAll(folder + QLatin1String(file)));
}

void TestProjectSave::killedCopyIsTidiedByWhatComesNext_data()
{
    QTest::addColumn<QString>("killedAt"); // the file, in the folder chosen, being written when the run is killed
    QTest::addColumn<int>("moment");       // ReplacementMoment: whole before it takes its name, or just after
    QTest::addColumn<QString>("next");     // what the program does next: "start", "open" or "save" the project
    // How the author changed the copy of the stage picture before: "drawn
    // over" it, or "edited in place" keeping its size, its time put back.
    QTest::addColumn<QString>("pictureChanged");

    const int whole = int(ReplacementMoment::Written);
    const int named = int(ReplacementMoment::Replaced);
    QTest::newRow("killed writing a copy, then the project opened") << "pano/garden.jpg" << whole << "open" << "";
    QTest::newRow("killed as a copy took its name, then a start") << "pano/garden.jpg" << named << "start" << "";
    QTest::newRow("killed as a copy took its name, a copy changed since, then a start")
        << "pano/garden.jpg" << named << "start" << "drawn over";
    QTest::newRow("killed as a copy took its name, a copy edited with its time put back, then a start")
        << "pano/garden.jpg" << named << "start" << "edited in place";
    QTest::newRow("killed writing the project file, then the project saved") << "Museum.lx" << whole << "save"
                                                                             << "";
    QTest::newRow("killed as the project file took its name, then a start") << "Museum.lx" << named << "start"
                                                                            << "";
}

// A Save As killed while it copies the project's files into another folder,
// or before the project file is written there, leaves copies that no
// project names and a hidden unfinished file in that folder. Whatever the
// program does next (it starts, opens or saves a project) removes them and
// nothing else: the author's files that were in the folder stay, one of
// the name of a copy too, and so does a copy the author changed since.
// Killed once the project file is written, the new project is whole and
// keeps its files.
void TestProjectSave::killedCopyIsTidiedByWhatComesNext()
{
    QFETCH(QString, killedAt);
    QFETCH(int, moment);
    QFETCH(QString, next);
    QFETCH(QString, pictureChanged);

    if (TestSupport::KilledRun::isThisRun()) {
        const QString work = TestSupport::KilledRun::folder();
        QVERIFY(m_window->openRecentFile(work + QStringLiteral("/Museum/Museum.lx")));
        const QString killAt = work + QStringLiteral("/mine/") + killedAt;
        setReplacementObserver([killAt, moment](const QString &target, ReplacementMoment at) {
            if (target == killAt && int(at) == moment)
                TestSupport::KilledRun::killNow();
        });
        m_ui->fileAnswers = {work + QStringLiteral("/mine/Museum.lx")};
        m_window->currentMdiChild()->saveAs();
        return;
    }
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList project = TestSupport::entriesBelow(folder);
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(TestSupport::writeFile(mine + QStringLiteral("/pano/hall.jpg"), "the author's own"));
    QVERIFY(TestSupport::writeFile(mine + QStringLiteral("/notes.txt"), "the author's notes"));
    const QStringList authors = contentsBelow(mine);
    if (next == QLatin1String("save"))
        QVERIFY(m_window->openRecentFile(path));

    TestSupport::KilledRun::run("killedCopyIsTidiedByWhatComesNext", m_work->path());
    QVERIFY(contentsBelow(mine) != authors);
    QStringList kept = authors;
    if (!pictureChanged.isEmpty()) {
        const QString stage = mine + QStringLiteral("/resource/image/stage.png");
        QVERIFY(QFileInfo(stage).isFile());
        if (pictureChanged == QLatin1String("drawn over")) {
            QVERIFY(TestSupport::writeFile(stage, "drawn over by the author"));
        } else {
            // As a tool that keeps the file's size and puts its time back
            // (touch -r) leaves it.
            const QByteArray name = QFile::encodeName(stage);
            struct stat before = {};
            QVERIFY(::stat(name.constData(), &before) == 0);
            QFile edited(stage);
            QVERIFY(edited.open(QIODevice::ReadWrite));
            QVERIFY(edited.seek(edited.size() / 2));
            QVERIFY(edited.write("retouched") == 9);
            edited.close();
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
            struct stat after = {};
            QVERIFY(::stat(name.constData(), &after) == 0);
            QCOMPARE(after.st_size, before.st_size);
            QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
        kept << QStringLiteral("resource") << QStringLiteral("resource/image")
             << contentsBelow(mine).filter(QStringLiteral("resource/image/stage.png "));
    }
    kept.sort();

    if (next == QLatin1String("start"))
        tidyAfterKilledRuns();
    else if (next == QLatin1String("open"))
        QVERIFY(m_window->openRecentFile(path));
    else
        QVERIFY(m_window->currentMdiChild()->save());

    QCOMPARE(TestSupport::entriesBelow(folder), project);
    if (killedAt == QLatin1String("Museum.lx") && moment == int(ReplacementMoment::Replaced)) {
        QCOMPARE(TestSupport::entriesBelow(mine),
                 (QStringList{"Museum.lx", "notes.txt", "pano", "pano/garden.jpg", "pano/hall.jpg", "pano/hall_1.jpg",
                              "resource", "resource/image", "resource/image/stage.png"}));
        QCOMPARE(readAll(mine + QStringLiteral("/pano/hall.jpg")), QByteArray("the author's own"));
        QCOMPARE(readAll(mine + QStringLiteral("/pano/hall_1.jpg")), readAll(folder + QStringLiteral("/pano/hall.jpg")));
        return;
    }
    QStringList left = contentsBelow(mine);
    left.sort();
    QCOMPARE(left, kept);
}

void TestProjectSave::finishedSaveAsKeepsItsCopies_data()
{
    // Killed with the closing box on the screen, as a logout ends the
    // program; else as the project file took its name, before the box.
    QTest::addColumn<bool>("atClosingBox");
    // What comes after: the project file "renamed" by the author, or one
    // character of the record's project-file line "damaged".
    QTest::addColumn<QString>("then");

    QTest::newRow("killed at its closing box, the project file renamed since") << true << "renamed";
    QTest::newRow("killed at its closing box, its record damaged") << true << "damaged";
    QTest::newRow("killed as the project file took its name, renamed since") << false << "renamed";
    QTest::newRow("killed as the project file took its name, its record damaged") << false << "damaged";
}

// A Save As is over once its project file is written: its record goes then,
// before any box, and killed any time after the file took its name it keeps
// the copies it made, whatever the project file is called since or however
// its record was damaged. The project stands alone in its new folder once
// the first is gone.
void TestProjectSave::finishedSaveAsKeepsItsCopies()
{
    QFETCH(bool, atClosingBox);
    QFETCH(QString, then);

    if (TestSupport::KilledRun::isThisRun()) {
        const QString work = TestSupport::KilledRun::folder();
        QVERIFY(m_window->openRecentFile(work + QStringLiteral("/Museum/Museum.lx")));
        const QString projectFile = work + QStringLiteral("/mine/Museum.lx");
        if (!atClosingBox) {
            setReplacementObserver([projectFile](const QString &target, ReplacementMoment at) {
                if (target == projectFile && at == ReplacementMoment::Replaced)
                    TestSupport::KilledRun::killNow();
            });
        }
        class KilledAtTheClosingBox : public FakeUiServices
        {
        public:
            QMessageBox::StandardButton showMessage(QWidget *parent, const Message &message) override
            {
                if (message.text.contains(QLatin1String("was saved into")))
                    TestSupport::KilledRun::killNow();
                return FakeUiServices::showMessage(parent, message);
            }
        } ui;
        ui.fileAnswers = {projectFile};
        m_window->currentMdiChild()->saveAs();
        return;
    }
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    const QString folder = QFileInfo(path).absolutePath();
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(mine));

    TestSupport::KilledRun::run("finishedSaveAsKeepsItsCopies", m_work->path());
    QStringList saved{"Museum.lx", "pano", "pano/garden.jpg", "pano/hall.jpg", "resource", "resource/image",
                      "resource/image/stage.png"};
    QCOMPARE(TestSupport::entriesBelow(mine), saved);
    const QDir runs(configurationFolder() + QStringLiteral("/runs"));
    const QStringList records = runs.entryList({QStringLiteral("made-*.record")}, QDir::Files | QDir::Hidden);
    if (atClosingBox)
        QCOMPARE(records, QStringList());
    else
        QCOMPARE(records.size(), 1);
    QString project = mine + QStringLiteral("/Museum.lx");
    if (then == QLatin1String("renamed")) {
        const QString renamed = mine + QStringLiteral("/Museum for the web.lx");
        QVERIFY(QFile::rename(project, renamed));
        project = renamed;
        saved.replace(0, QStringLiteral("Museum for the web.lx"));
    } else {
        for (const QString &name : records) {
            QList<QByteArray> lines = readAll(runs.filePath(name)).split('\n');
            const auto workLine = std::find_if(lines.begin(), lines.end(),
                                               [](const QByteArray &line) { return line.contains("\"work\""); });
            QVERIFY(workLine != lines.end());
            workLine->replace("Museum.lx", "Museum.lX");
            QVERIFY(TestSupport::writeFile(runs.filePath(name) + QStringLiteral(".damaged"), lines.join('\n')));
            QVERIFY(QFile::remove(runs.filePath(name)));
            QVERIFY(QFile::rename(runs.filePath(name) + QStringLiteral(".damaged"), runs.filePath(name)));
        }
    }

    tidyAfterKilledRuns();

    saved.sort();
    QCOMPARE(TestSupport::entriesBelow(mine), saved);
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(m_window->openRecentFile(project));
    const QStringList named = m_window->currentMdiChild()->document()->namedFiles();
    QCOMPARE(named.size(), 3);
    for (const QString &file : named)
        QVERIFY2(file.startsWith(mine + QLatin1Char('/')) && QFileInfo(file).isFile(), qPrintable(file));
}

// The window goes on with its events while its files are copied into
// another folder: a close asked for meanwhile (the window manager's close
// button, which no held-back input keeps out) leaves it open, and the copy
// ends whole.
void TestProjectSave::windowStaysWhileItsFilesAreCopied()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    QPointer<MdiChild> window = m_window->currentMdiChild();
    window->setWindowModified(true);
    const QString mine = m_work->filePath(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(mine));
    const AtCopiedFile atFile(mine, 2, [this] {
        QCloseEvent close;
        QCoreApplication::sendEvent(m_window, &close);
    });
    m_ui->fileAnswers = {mine + QStringLiteral("/Museum.lx")};
    m_ui->messageAnswers = {QMessageBox::Discard};

    QVERIFY(window->saveAs());

    QVERIFY(atFile.called());
    for (const UiServices::Message &message : m_ui->messages())
        QVERIFY2(!message.text.contains(QLatin1String("Do you want to save")), qPrintable(message.text));
    QVERIFY(window);
    QCOMPARE(m_window->currentMdiChild(), window.data());
    QCOMPARE(window->document()->filePath, mine + QStringLiteral("/Museum.lx"));
    for (const char *file : {"/pano/garden.jpg", "/pano/hall.jpg", "/resource/image/stage.png"})
        QVERIFY2(QFileInfo(mine + QLatin1String(file)).isFile(), file);
}

// A project whose folder was renamed while it was open, saved into the
// folder's new place, works from there: the stage shows the pictures, a
// publish run takes every scene, and a second rename saved the same way
// names nothing in the folder left behind.
void TestProjectSave::folderMovedTwiceIsFollowed()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument &document = *window->document();
    LxPlayer *viewer = window->scene()->panoPlayer;
    QString folder = QFileInfo(path).absolutePath();
    for (const QString &name : {QStringLiteral("Tidied"), QStringLiteral("Tidied again")}) {
        const QString moved = m_work->filePath(name);
        QVERIFY(QDir().rename(folder, moved));
        // The other panorama, shown now, is not where the project names it.
        document.setCurrentPano(document.panoModel.panoAt(document.currentPano == document.panoModel.panoAt(0) ? 1 : 0));
        QVERIFY(viewer->unshownPanorama());
        m_ui->messageAnswers = {QMessageBox::Save};
        m_ui->fileAnswers = {moved + QStringLiteral("/Museum.lx")};

        QVERIFY(window->save());

        QCOMPARE(document.filePath, moved + QStringLiteral("/Museum.lx"));
        QCOMPARE(viewer->unshownPanorama(), nullptr);
        QCOMPARE(viewer->panoInfo(), document.currentPano);
        QCOMPARE(filesIn(document.namedFiles(), moved), document.namedFiles());
        QVERIFY2(!readAll(document.filePath).contains("../"), readAll(document.filePath).constData());
        // Nothing was copied: nothing to tell but the folder that went.
        QCOMPARE(m_ui->messages().last().icon, QMessageBox::Critical);
        folder = moved;
    }

    document.publishSettings.outputPath = m_work->filePath(QStringLiteral("out"));
    m_ui->calls.clear();
    QVERIFY(publishHtml5());
    const QString notice = m_ui->messages().last().text;
    QVERIFY2(!notice.contains(QStringLiteral("leaves out")) && !notice.contains(QStringLiteral("missing")),
             qPrintable(notice));
    const QByteArray config = readAll(m_work->filePath(QStringLiteral("out/Html5/js/config.js")));
    QVERIFY2(config.contains("hall") && config.contains("garden"), config.constData());
}

void TestProjectSave::fileReplacedDuringTheSave_data()
{
    QTest::addColumn<QString>("replacement"); // how the other program writes the file
    QTest::addColumn<int>("answer");          // to the question that follows

    QTest::newRow("a file moved over it, keep the file on disk") << "moved" << int(QMessageBox::Cancel);
    QTest::newRow("a file copied over it, keep the file on disk") << "copied" << int(QMessageBox::Cancel);
    QTest::newRow("another instance's save, keep the file on disk") << "saved" << int(QMessageBox::Cancel);
    QTest::newRow("another instance's save, keep mine") << "saved" << int(QMessageBox::Save);
}

// Another program or instance writes the project file while this window
// saves it: the save does not write over it unasked, and asks as it does
// when that came before the save.
void TestProjectSave::fileReplacedDuringTheSave()
{
    QFETCH(QString, replacement);
    QFETCH(int, answer);
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    window->document()->stageWidth = 1111;
    window->updateModifiedMark();
    // What the other one writes: the project with another height.
    QByteArray theirs;
    {
        LxDocument other(path);
        QVERIFY(other.open());
        other.stageHeight = 777;
        QBuffer buffer(&theirs);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ProjectSerializer(&other).write(&buffer));
    }
    // Once, at the first save's moment; not at the other instance's own.
    int writes = 0;
    bool replacing = false;
    setReplacementObserver([&](const QString &target, ReplacementMoment moment) {
        if (moment != ReplacementMoment::Written || target != path || replacing || writes++ > 0)
            return;
        replacing = true;
        const auto done = qScopeGuard([&replacing] { replacing = false; });
        if (replacement == QLatin1String("moved")) {
            // As mv does it: a new file renamed over the name.
            QVERIFY(TestSupport::writeFile(path + QStringLiteral(".new"), theirs));
            QCOMPARE(std::rename(qPrintable(path + QStringLiteral(".new")), qPrintable(path)), 0);
        } else if (replacement == QLatin1String("copied")) {
            // As cp does it: the file written over in place.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(theirs), theirs.size());
        } else {
            LxDocument other(path);
            QVERIFY(other.open());
            other.stageHeight = 777;
            QVERIFY(ProjectSerializer(&other).save(path));
        }
    });
    m_ui->messageAnswers = {QMessageBox::StandardButton(answer)};

    const bool saved = window->save();

    QCOMPARE(writes, answer == QMessageBox::Save ? 2 : 1);
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().buttonTexts.value(QMessageBox::Save), QStringLiteral("Keep Mine"));
    QCOMPARE(saved, answer == QMessageBox::Save);
    QCOMPARE(window->isWindowModified(), !saved);
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(QSize(reread.stageWidth, reread.stageHeight), saved ? QSize(1111, 600) : QSize(800, 777));
    QCOMPARE(TestSupport::entriesBelow(m_work->filePath(QStringLiteral("Museum"))).filter(QStringLiteral(".part")),
             QStringList());
}

void TestProjectSave::unreadItemsAreKeptUnlessDropped_data()
{
    QTest::addColumn<int>("answer"); // to the question before the save

    QTest::newRow("saved into another file") << int(QMessageBox::SaveAll);
    QTest::newRow("saved over it") << int(QMessageBox::Save);
    QTest::newRow("cancelled") << int(QMessageBox::Cancel);
}

// A project file holding an item of a kind this version cannot read would
// lose it to a save over it: the question before the save offers to save
// into another file, which keeps the original whole.
void TestProjectSave::unreadItemsAreKeptUnlessDropped()
{
    QFETCH(int, answer);
    const QString path = m_work->filePath(QStringLiteral("Museum/Museum.lx"));
    QByteArray text = readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")));
    text.replace("<WidgetSet/>\n    </Global>", "<WidgetSet><Hologram Name=\"Guide\"/></WidgetSet>\n    </Global>");
    QVERIFY(TestSupport::writeFile(path, text));
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    QCOMPARE(window->document()->unreadItemKinds, QStringList{QStringLiteral("Hologram")});
    window->document()->stageWidth = 1111;
    window->updateModifiedMark();
    const QString elsewhere = m_work->filePath(QStringLiteral("Elsewhere/Museum.lx"));
    QVERIFY(QDir().mkpath(QFileInfo(elsewhere).path()));
    m_ui->messageAnswers = {QMessageBox::StandardButton(answer)};
    m_ui->fileAnswers = {elsewhere};

    action(*m_window, "actionSave")->trigger();

    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message question = m_ui->messages().first();
    QVERIFY2(question.text.contains(QStringLiteral("cannot edit (Hologram)")), qPrintable(question.text));
    QCOMPARE(question.buttons, QMessageBox::Save | QMessageBox::SaveAll | QMessageBox::Cancel);
    QCOMPARE(question.buttonTexts.value(QMessageBox::SaveAll), QStringLiteral("Save As..."));
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    const bool over = answer == QMessageBox::Save;
    const bool aside = answer == QMessageBox::SaveAll;
    QCOMPARE(readAll(path) == text, !over);
    LxDocument reread(aside ? elsewhere : path);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, answer == QMessageBox::Cancel ? 800 : 1111);
    QCOMPARE(reread.unreadItemKinds.isEmpty(), answer != QMessageBox::Cancel);
    QCOMPARE(QFileInfo::exists(elsewhere), aside);
    QCOMPARE(window->document()->filePath, aside ? elsewhere : path);
    QCOMPARE(window->isWindowModified(), answer == QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return;
    // The file saved holds nothing this version cannot read: no more asking.
    window->document()->stageWidth = 1200;
    action(*m_window, "actionSave")->trigger();
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(!window->isWindowModified());
}

// The file a save wrote is what it notes: another program's file that takes
// the name at once after it is not written over by the next save unasked.
void TestProjectSave::stampIsTakenFromTheFileWritten()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    window->document()->stageWidth = 1111;
    bool replaced = false;
    setReplacementObserver([&](const QString &target, ReplacementMoment moment) {
        if (moment != ReplacementMoment::Replaced || target != path || replaced)
            return;
        replaced = true;
        QVERIFY(TestSupport::writeFile(path + QStringLiteral(".new"), readAll(path).replace("Width=\"1111\"", "Width=\"2222\"")));
        QCOMPARE(std::rename(qPrintable(path + QStringLiteral(".new")), qPrintable(path)), 0);
    });
    QVERIFY(window->save());
    QVERIFY(replaced);
    setReplacementObserver(nullptr);
    QCOMPARE(m_ui->messages().size(), 0);

    window->document()->stageHeight = 720;
    m_ui->messageAnswers = {QMessageBox::Cancel};
    QVERIFY(!window->save());
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY2(m_ui->messages().first().text.contains(QStringLiteral("was changed on disk")),
             qPrintable(m_ui->messages().first().text));
    QVERIFY(readAll(path).contains("Width=\"2222\""));
}

// On a stick's file system, which numbers its files as it likes, the file a
// save wrote is the file the next save finds: it asks nothing.
void TestProjectSave::savedAgainOnAStick()
{
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("savedAgainOnAStick");
        return;
    }
    const QString stick = m_work->filePath(QStringLiteral("stick"));
    const TestSupport::MountedFolder fat(TestSupport::MountedFolder::FatImage, stick);
    if (fat.unavailable())
        QSKIP(qPrintable(fat.error()));
    QVERIFY2(fat.isSet(), qPrintable(fat.error()));
    const QString path = writeProject(stick, QStringLiteral("Museum"), {"hall"});
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    for (int width : {1024, 1280}) {
        window->document()->stageWidth = width;
        QVERIFY(window->save());
    }
    QCOMPARE(m_ui->messages().size(), 0);
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, 1280);
}

QTEST_MAIN(TestProjectSave)
#include "tst_projectsave.moc"
