/*
 * Drives the main window through its actions, the new project wizard and its page buttons, then
 * checks the open documents and the files on disk. File dialogs and message boxes are answered
 * from queues filled beforehand, so the answers must be queued in the order the program asks for
 * them. The wizard is a real modal dialog, filled in by a handler while the triggering action is
 * still running. One test follows a project through save, close and reopen, another cancels the
 * wizard, and two discard an unsaved project and compare what is left in its folder.
 */
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/recentfilesmenu.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/projectcreatorwizard.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "projectfile/projectserializer.h"
#include "fakeuiservices.h"
#include "mainwindowfixture.h"
#include "stage/lxscene.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "workwait.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// Lets closed windows really go. Deferred deletes are sent explicitly because processEvents()
// alone does not deliver them here, and the rounds are repeated because handling one event can
// post another.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// What a reopened project must keep of a record (the image's size is
// learnt again when the image is loaded).
QStringList describe(const QList<LxPanoInfo *> &records)
{
    QStringList lines;
    for (const LxPanoInfo *record : records) {
        // The canonical path makes two spellings of one file compare equal, and it is empty when
        // the file does not exist. The arg() call with several strings replaces all the markers at
        // once, so a "%2" inside a record's name is not expanded.
        lines << QStringLiteral("%1 %2 type %3 fov %4 %5")
                     .arg(record->name, QFileInfo(record->path).canonicalFilePath(), QString::number(record->type),
                          QString::number(record->fov), record->md5);
    }
    return lines;
}

// Fills in the wizard: the name, the parent folder, "800×600" (three below
// "AutoSize"), the panoramas and the map the file dialogs give; then Finish.
void fillInWithPictures(QWidget *wizard, const QString &name, const QString &parent)
{
    TestSupport::fillProjectWizard(wizard, name, parent, 3);
    // Both pages name their button "pAddBtn", so each search starts from its own page's widget and
    // not from the wizard.
    auto *addPanoramas = wizard->findChild<LxPanoWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(TestSupport::chooseFromButtonMenu(addPanoramas, QStringLiteral("Spherical")));
    wizard->findChild<LxMapWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn"))->click();
    // The handler receives a plain QWidget. The cast is unchecked, so callers must pass a QWizard.
    static_cast<QWizard *>(wizard)->button(QWizard::FinishButton)->click();
}

} // namespace

class TestNewProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void newProjectLikeANewUser();
    void cancelledWizardOpensNothing();
    void closeWithoutSavingKeepsTheAuthorsFiles();
    void discardKeepsAnotherProject_data();
    void discardKeepsAnotherProject();

private:
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(96, 48));

    // Shared by the tests and kept until the test object goes, so each test that works in it uses
    // folder names of its own.
    QTemporaryDir m_root;
    QString m_current;
};

void TestNewProject::initTestCase()
{
    TestSupport::isolateConfiguration();
    // Remembered before a test can change the working directory, and put back in
    // cleanupTestCase().
    m_current = QDir::currentPath();
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
}

void TestNewProject::cleanupTestCase()
{
    // Leaves the temporary folder before it is removed; some platforms do not delete a folder that
    // is the current directory.
    QDir::setCurrent(m_current);
}

QString TestNewProject::picture(const QString &name, const QColor &colour, const QSize &size)
{
    // Everything goes below "picked", outside the project folders, so a file of the same name in a
    // project's pano or map folder is a copy the program made.
    return TestSupport::writePicture(m_root.filePath(QStringLiteral("picked/") + name), size, colour);
}

// File > New, the wizard filled in through its widgets, two more panoramas
// through the page, Save, close, File > Open: the same project comes back.
void TestNewProject::newProjectLikeANewUser()
{
    // The recent files list is compared with exactly one path below, so entries from earlier runs
    // must not be in the settings.
    appSettings()->clear();
    FakeUiServices ui;
    UserPreferences::instance()->WorkSpace = m_root.filePath(QStringLiteral("Workspace"));
    const QString parent = m_root.filePath(QStringLiteral("Tours"));
    QVERIFY(QDir().mkpath(parent));
    // One list for each file dialog, in the order they open: the wizard's panoramas, the wizard's
    // map, then the panoramas added through the page after the project exists.
    ui.fileListAnswers << QStringList{picture(QStringLiteral("lobby.jpg"), Qt::red),
                                      picture(QStringLiteral("garden.png"), Qt::green)}
                       << QStringList{picture(QStringLiteral("plan.png"), Qt::gray, QSize(500, 300))}
                       << QStringList{picture(QStringLiteral("roof.png"), Qt::blue),
                                      picture(QStringLiteral("cellar.png"), Qt::darkYellow)};

    // Held by pointer so that the window can be destroyed before the test ends, ahead of clearing
    // the active project folder.
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), workWaitMs));
    auto *newAction = window->findChild<QAction *>(QStringLiteral("actionNew"));
    QCOMPARE(newAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().first(), newAction);

    const auto fillIn = [&](QWidget *wizard) { fillInWithPictures(wizard, QStringLiteral("Museum"), parent); };
    // trigger() does not return until the wizard closes, so the filling has to happen in a handler
    // that runs meanwhile. The result counts the modal dialogs met, and 1 means the wizard alone.
    const int dialogs = TestSupport::handleModals({fillIn}, [&] { newAction->trigger(); });
    QCOMPARE(dialogs, 1);

    QCOMPARE(window->projectWindows().size(), 1);
    MdiChild *project = window->currentMdiChild();
    LxDocument *document = project->document();
    const QString path = QDir(parent).filePath(QStringLiteral("Museum/Museum.lx"));
    QCOMPARE(document->filePath, path);
    // The project has a path but has not been saved yet, so it counts as modified from the start.
    QVERIFY(project->isWindowModified());
    QCOMPARE(window->recentFilesMenu()->files(), QStringList{path});
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), QSize(800, 600));
    // Picked as lobby, garden but listed as garden, lobby: the pictures of one choice are added in
    // order of name.
    QCOMPARE(document->panoModel.panoNames(), (QStringList{"garden", "lobby"}));
    // The stage shows the first panorama.
    QCOMPARE(document->currentPano, document->panoModel.panoAt(0));
    QCOMPARE(project->scene()->panoPlayer->panoInfo(), document->panoModel.panoAt(0));

    QVERIFY(TestSupport::chooseFromButtonMenu(
        window->panoList()->findChild<QPushButton *>(QStringLiteral("pAddBtn")), QStringLiteral("Cylindrical")));
    // The order holds only within one choice. Roof and cellar come in as cellar, roof, after the
    // two panoramas already there, and the first of the new ones becomes the current panorama.
    QCOMPARE(document->panoModel.panoNames(), (QStringList{"garden", "lobby", "cellar", "roof"}));
    QCOMPARE(document->currentPano->name, QStringLiteral("cellar"));
    // Taken before saving, to be compared with the records read back from disk.
    const QStringList panoramas = describe(document->panoModel.records);
    const QStringList maps = describe(document->mapModel.records);

    // The modal dialogs are gone; the main window is the active one again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), workWaitMs));
    window->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(QFileInfo::exists(path));
    // Queued only in case closing asks. The count of 0 messages further down shows that it did
    // not.
    ui.messageAnswers << QMessageBox::Discard;
    window->findChild<QAction *>(QStringLiteral("actionClose"))->trigger();
    settle();
    QVERIFY(window->projectWindows().isEmpty());

    ui.fileAnswers << path;
    window->findChild<QAction *>(QStringLiteral("actionOpen"))->trigger();
    QCOMPARE(window->projectWindows().size(), 1);
    LxDocument *reopened = window->currentMdiChild()->document();
    QCOMPARE(describe(reopened->panoModel.records), panoramas);
    QCOMPARE(describe(reopened->mapModel.records), maps);
    QCOMPARE(QSize(reopened->stageWidth, reopened->stageHeight), QSize(800, 600));
    // A fixed size was chosen in the wizard, so the automatic stage size has to come back switched
    // off.
    QCOMPARE(reopened->autoStageWH, false);
    QCOMPARE(reopened->publishSettings.ProjectName, QStringLiteral("Museum"));
    const QDir folder(QFileInfo(path).absolutePath());
    // Only the project file lies at the top of the folder; the pictures were copied into "pano"
    // and "map", which the next checks list.
    QCOMPARE(folder.entryList({"*.*"}, QDir::Files, QDir::Name), QStringList{"Museum.lx"});
    QCOMPARE(QDir(folder.filePath(QStringLiteral("pano"))).entryList(QDir::Files, QDir::Name),
             (QStringList{"cellar.png", "garden.png", "lobby.jpg", "roof.png"}));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("map"))).entryList(QDir::Files), QStringList{"plan.png"});
    // Saved before, the project closed without asking; opened and left
    // alone, it closes without asking too.
    QCOMPARE(ui.messages().size(), 0);
    window.reset();
    settle();
    // The active project folder is set apart from the window and would outlast it, so it is
    // cleared for the tests that follow.
    setActiveProjectFolder(QString());
}

void TestNewProject::cancelledWizardOpensNothing()
{
    appSettings()->clear();
    FakeUiServices ui;
    // A name no other test uses, because the last check requires that a cancelled wizard has not
    // created this folder.
    UserPreferences::instance()->WorkSpace = m_root.filePath(QStringLiteral("Workspace2"));
    MainWindow window;
    window.show();
    const int dialogs = TestSupport::handleModals(
        {[](QWidget *wizard) { static_cast<QWizard *>(wizard)->button(QWizard::CancelButton)->click(); }},
        [&] { window.findChild<QAction *>(QStringLiteral("actionNew"))->trigger(); });
    QCOMPARE(dialogs, 1);
    QVERIFY(window.projectWindows().isEmpty());
    QVERIFY(window.recentFilesMenu()->files().isEmpty());
    QVERIFY(!QFileInfo::exists(m_root.filePath(QStringLiteral("Workspace2"))));
}

// A new project never saved: the author files pictures of their own into
// its folders, as with a file manager, and imports one of them from where it
// lies. Closed without saving, what the program made goes (the copies it
// made, the default pictures of an item, the folders it made once empty);
// every file of the author's stays, with the folders that hold it.
void TestNewProject::closeWithoutSavingKeepsTheAuthorsFiles()
{
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    MainWindow *window = app.window.get();
    auto preferences = UserPreferences::instance();
    // The capture keeps the value held before the default pictures are installed. The guard puts
    // it back on every way out, including the early return of a failed check.
    const auto restoreResources = qScopeGuard([preferences, saved = preferences->Resources] {
        preferences->Resources = saved;
    });
    QVERIFY(TestSupport::installDefaultPictures(app.work.filePath(QStringLiteral("Resources"))));
    preferences->WorkSpace = m_root.filePath(QStringLiteral("Workspace3"));
    const QString parent = m_root.filePath(QStringLiteral("Drafts"));
    QVERIFY(QDir().mkpath(parent));
    app.ui.fileListAnswers << QStringList{picture(QStringLiteral("lobby.jpg"), Qt::red)}
                           << QStringList{picture(QStringLiteral("plan.png"), Qt::gray, QSize(500, 300))};
    const auto fillIn = [&](QWidget *wizard) { fillInWithPictures(wizard, QStringLiteral("Gallery"), parent); };
    QCOMPARE(TestSupport::handleModals({fillIn},
                                       [&] { window->findChild<QAction *>(QStringLiteral("actionNew"))->trigger(); }),
             1);
    QCOMPARE(window->projectWindows().size(), 1);
    const QDir project(QDir(parent).filePath(QStringLiteral("Gallery")));
    // This copy was made by the program, so it must be gone after the discard, unlike hall.jpg,
    // which is put beside it next.
    QVERIFY(QFileInfo::exists(project.filePath(QStringLiteral("pano/lobby.jpg"))));

    // Three of the files lie in folders the program uses itself, next to its own copies; the
    // fourth is in a subfolder of the author's.
    const QStringList own{QStringLiteral("pano/hall.jpg"), QStringLiteral("map/floor.png"),
                          QStringLiteral("resource/image/logo.png"), QStringLiteral("resource/sketches/first.png")};
    QMap<QString, QByteArray> ownBytes;
    for (const QString &file : own) {
        // The hue follows the number of files written so far, 0, 60, 120 and 180, so the pictures
        // differ and one overwritten by another would show in the byte comparison.
        TestSupport::writePicture(project.filePath(file), QSize(80, 40), QColor::fromHsv(int(ownBytes.size()) * 60, 200, 200));
        ownBytes.insert(file, TestSupport::readAll(project.filePath(file)));
    }
    // The picture chosen already lies in the project's pano folder. The record must then point at
    // that very file and not at a second copy, as the canonical paths below confirm. The file is
    // thus both used by the project and the author's own.
    app.ui.fileListAnswers << QStringList{project.filePath(QStringLiteral("pano/hall.jpg"))};
    window->activateWindow();
    QVERIFY(TestSupport::chooseFromButtonMenu(window->panoList()->findChild<QPushButton *>(QStringLiteral("pAddBtn")),
                                              QStringLiteral("Spherical")));
    LxDocument *document = window->currentMdiChild()->document();
    QCOMPARE(document->panoModel.panoNames(), (QStringList{"lobby", "hall"}));
    QCOMPARE(QFileInfo(document->panoModel.panoAt(1)->path).canonicalFilePath(),
             QFileInfo(project.filePath(QStringLiteral("pano/hall.jpg"))).canonicalFilePath());
    // A button takes its default pictures into the project.
    document->enterEditStatus(LxDocument::GlobalSkin);
    QVERIFY(app.placeWithTool("pButtonBtn", {100, 100}));
    // logo.png is already in this folder, so a count above 1 proves that placing the button added
    // at least one file. Without that, the later check that the default pictures went would prove
    // nothing.
    QVERIFY(QDir(project.filePath(QStringLiteral("resource/image"))).entryList(QDir::Files).size() > 1);

    app.ui.messageAnswers << QMessageBox::Discard;
    window->findChild<QAction *>(QStringLiteral("actionClose"))->trigger();
    MainWindowFixture::settle();
    QVERIFY(window->projectWindows().isEmpty());
    // The project was never saved, so closing asks, and asks just once.
    QCOMPARE(app.ui.messages().size(), 1);

    // Gone are pano/lobby.jpg, map/plan.png and the button's default pictures. The folders remain
    // because each still holds a file of the author's.
    QCOMPARE(TestSupport::entriesBelow(project.path()),
             (QStringList{"map", "map/floor.png", "pano", "pano/hall.jpg", "resource", "resource/image",
                          "resource/image/logo.png", "resource/sketches", "resource/sketches/first.png"}));
    // Names alone would not show a file that had been replaced, so the contents are compared too.
    for (const QString &file : own)
        QCOMPARE(TestSupport::readAll(project.filePath(file)), ownBytes.value(file));
}

void TestNewProject::discardKeepsAnotherProject_data()
{
    // How the other project comes into the new project's folder: a second
    // new project "made inside" it and saved, or a project on disk "saved
    // as" into it, which takes the equal picture found there as it stands.
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("closing"); // the command that closes the new project, Discard answered

    QTest::newRow("a new project made and saved inside it, the outer closed") << "made inside" << "actionClose";
    QTest::newRow("a new project made and saved inside it, quit") << "made inside" << "actionExit";
    QTest::newRow("a new project made and saved inside it, close all") << "made inside" << "actionCloseAll";
    QTest::newRow("a project saved as into its folder, the new one closed") << "saved as" << "actionClose";
}

// A new project closed without saving takes along what was made for it,
// never another project saved inside its folder: the other project's window
// goes on saving, and the project opens whole from its folder, the folder it
// came from gone too.
void TestNewProject::discardKeepsAnotherProject()
{
    QFETCH(QString, other);
    QFETCH(QString, closing);
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    MainWindow *window = app.window.get();
    UserPreferences::instance()->WorkSpace = app.work.filePath(QStringLiteral("Workspace"));
    const QString tours = app.work.filePath(QStringLiteral("Tours"));
    QVERIFY(QDir().mkpath(tours));
    const QString lobby = picture(QStringLiteral("lobby.jpg"), Qt::red);
    // Queues the answers in the order the wizard's pages ask, panoramas first and then the map,
    // whose name carries the project's so that two projects do not share one plan. A failed
    // QCOMPARE in here leaves the lambda only, so the callers check the number of project windows
    // themselves.
    const auto newProject = [&](const QString &name, const QString &parent, const QStringList &panoramas) {
        app.ui.fileListAnswers << panoramas << QStringList{picture(name + QStringLiteral("-plan.png"), Qt::gray)};
        const auto fillIn = [&](QWidget *wizard) { fillInWithPictures(wizard, name, parent); };
        QCOMPARE(TestSupport::handleModals({fillIn},
                                           [&] { window->findChild<QAction *>(QStringLiteral("actionNew"))->trigger(); }),
                 1);
    };
    newProject(QStringLiteral("Hotel"), tours, {lobby});
    QCOMPARE(window->projectWindows().size(), 1);
    MdiChild *hotel = window->currentMdiChild();
    const QString hotelFolder = QDir(tours).filePath(QStringLiteral("Hotel"));

    QString path;
    // The folder a project saved as came from.
    QString cameFrom;
    if (other == QLatin1String("made inside")) {
        // With the Hotel folder given as the parent, the wizard creates Hotel/Spa/Spa.lx, a
        // complete project nested in one that has not been saved.
        newProject(QStringLiteral("Spa"), hotelFolder, {picture(QStringLiteral("pool.png"), Qt::blue)});
        QCOMPARE(window->projectWindows().size(), 2);
        path = hotelFolder + QStringLiteral("/Spa/Spa.lx");
        QCOMPARE(window->currentMdiChild()->document()->filePath, path);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window, workWaitMs));
        window->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
    } else {
        // A project on disk whose panorama equals the new project's.
        cameFrom = app.work.filePath(QStringLiteral("Villa"));
        QVERIFY(QDir().mkpath(cameFrom + QStringLiteral("/pano")));
        // The same file the Hotel project was made from, so the bytes equal those of the picture
        // in Hotel's pano folder.
        QVERIFY(QFile::copy(lobby, cameFrom + QStringLiteral("/pano/lobby.jpg")));
        {
            // The braces end this document's life before the window opens the file it wrote.
            LxDocument villa(cameFrom + QStringLiteral("/Villa.lx"));
            auto *record = new LxPanoInfo;
            record->name = QStringLiteral("lobby");
            record->path = cameFrom + QStringLiteral("/pano/lobby.jpg");
            villa.panoModel.appendPano(record);
            QVERIFY(ProjectSerializer(&villa).save(villa.filePath));
        }
        QVERIFY(window->openRecentFile(cameFrom + QStringLiteral("/Villa.lx")));
        path = hotelFolder + QStringLiteral("/Villa.lx");
        app.ui.fileAnswers << path;
        QVERIFY(window->currentMdiChild()->saveAs());
        // Both projects now name the one file in Hotel's pano folder. It was put there for Hotel,
        // yet discarding Hotel must not delete it.
        QCOMPARE(window->currentMdiChild()->document()->panoModel.panoAt(0)->path,
                 hotelFolder + QStringLiteral("/pano/lobby.jpg"));
    }
    QVERIFY(QFileInfo(path).isFile());
    MdiChild *saved = window->currentMdiChild();
    QVERIFY(!saved->isWindowModified());
    // What must survive the discard. For "made inside" this covers Hotel/Spa alone; for "saved as"
    // the project file lies in the Hotel folder itself, so it covers that whole folder.
    const QStringList savedEntries = TestSupport::entriesBelow(QFileInfo(path).absolutePath());
    // Makes sure the list is not empty, since two empty lists would compare equal later.
    QVERIFY(savedEntries.contains(QStringLiteral("pano")));

    // The close action works on the current window, so Hotel is brought forward first. The MDI
    // area knows the subwindow around the MdiChild, which is its parent widget.
    window->findChild<QMdiArea *>()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(hotel->parentWidget()));
    QCOMPARE(window->currentMdiChild(), hotel);
    app.ui.messageAnswers << QMessageBox::Discard;
    window->findChild<QAction *>(closing)->trigger();
    MainWindowFixture::settle();
    // One question in every row, even when all windows close, because the other project is saved
    // and unmodified. The text checked next shows that the question was about Hotel.
    QCOMPARE(app.ui.messages().size(), 1);
    QVERIFY2(app.ui.messages().first().text.contains(QLatin1String("'Hotel.lx' has been modified")),
             qPrintable(app.ui.messages().first().text));

    // For "saved as" this means that nothing in the Hotel folder may go, not even files made for
    // Hotel alone.
    QCOMPARE(TestSupport::entriesBelow(QFileInfo(path).absolutePath()), savedEntries);
    if (other == QLatin1String("made inside")) {
        // What was made for the new project alone went.
        QStringList inner{QStringLiteral("Spa")};
        // The saved entries are relative to Spa, so "pano" becomes "Spa/pano". Hotel's own pano
        // and map folders are missing from the expected list and so must be gone.
        for (const QString &entry : savedEntries)
            inner << QStringLiteral("Spa/") + entry;
        QCOMPARE(TestSupport::entriesBelow(hotelFolder), inner);
    }
    // Only this command leaves the other window open; after "actionExit" and "actionCloseAll" no
    // project window may remain.
    if (closing == QLatin1String("actionClose")) {
        // Its window works on, unmarked.
        QCOMPARE(window->projectWindows(), QList<MdiChild *>{saved});
        QVERIFY(!saved->isWindowModified());
        // Saving again after the discard must still work, ask nothing and leave the same entries
        // in the folder.
        QVERIFY(saved->save());
        QCOMPARE(app.ui.messages().size(), 1);
        QCOMPARE(TestSupport::entriesBelow(QFileInfo(path).absolutePath()), savedEntries);
        window->findChild<QAction *>(QStringLiteral("actionClose"))->trigger();
        MainWindowFixture::settle();
    }
    QVERIFY(window->projectWindows().isEmpty());
    QCOMPARE(app.ui.messages().size(), 1);

    // Whole where it was saved, with nothing of the folder it came from.
    if (!cameFrom.isEmpty())
        QVERIFY(QDir(cameFrom).removeRecursively());
    // Read from disk by a fresh document, without the window, so nothing held in memory can hide a
    // missing file.
    LxDocument reopened(path);
    QVERIFY(reopened.open());
    // One panorama in either case: the pool made for Spa or the lobby recorded in Villa.
    QCOMPARE(reopened.panoModel.panoNames().size(), 1);
    for (const QString &file : reopened.namedFiles())
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
}

QTEST_MAIN(TestNewProject)
#include "tst_newproject.moc"
