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
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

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
    auto *addPanoramas = wizard->findChild<LxPanoWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn"));
    QVERIFY(TestSupport::chooseFromButtonMenu(addPanoramas, QStringLiteral("Spherical")));
    wizard->findChild<LxMapWidget *>()->findChild<QPushButton *>(QStringLiteral("pAddBtn"))->click();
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

private:
    QString picture(const QString &name, const QColor &colour, const QSize &size = QSize(96, 48));

    QTemporaryDir m_root;
    QString m_current;
};

void TestNewProject::initTestCase()
{
    TestSupport::isolateConfiguration();
    m_current = QDir::currentPath();
    ProjectCreatorWizard::setDesktopSize(QSize(1920, 1080));
}

void TestNewProject::cleanupTestCase()
{
    QDir::setCurrent(m_current);
}

QString TestNewProject::picture(const QString &name, const QColor &colour, const QSize &size)
{
    return TestSupport::writePicture(m_root.filePath(QStringLiteral("picked/") + name), size, colour);
}

// File > New, the wizard filled in through its widgets, two more panoramas
// through the page, Save, close, File > Open: the same project comes back.
void TestNewProject::newProjectLikeANewUser()
{
    appSettings()->clear();
    FakeUiServices ui;
    UserPreferences::instance()->WorkSpace = m_root.filePath(QStringLiteral("Workspace"));
    const QString parent = m_root.filePath(QStringLiteral("Tours"));
    QVERIFY(QDir().mkpath(parent));
    ui.fileListAnswers << QStringList{picture(QStringLiteral("lobby.jpg"), Qt::red),
                                      picture(QStringLiteral("garden.png"), Qt::green)}
                       << QStringList{picture(QStringLiteral("plan.png"), Qt::gray, QSize(500, 300))}
                       << QStringList{picture(QStringLiteral("roof.png"), Qt::blue),
                                      picture(QStringLiteral("cellar.png"), Qt::darkYellow)};

    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), workWaitMs));
    auto *newAction = window->findChild<QAction *>(QStringLiteral("actionNew"));
    QCOMPARE(newAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(window->findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().first(), newAction);

    const auto fillIn = [&](QWidget *wizard) { fillInWithPictures(wizard, QStringLiteral("Museum"), parent); };
    const int dialogs = TestSupport::handleModals({fillIn}, [&] { newAction->trigger(); });
    QCOMPARE(dialogs, 1);

    QCOMPARE(window->projectWindows().size(), 1);
    MdiChild *project = window->currentMdiChild();
    LxDocument *document = project->document();
    const QString path = QDir(parent).filePath(QStringLiteral("Museum/Museum.lx"));
    QCOMPARE(document->filePath, path);
    QVERIFY(project->isWindowModified());
    QCOMPARE(window->recentFilesMenu()->files(), QStringList{path});
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), QSize(800, 600));
    QCOMPARE(document->panoModel.panoNames(), (QStringList{"garden", "lobby"}));
    // The stage shows the first panorama.
    QCOMPARE(document->currentPano, document->panoModel.panoAt(0));
    QCOMPARE(project->scene()->panoPlayer->panoInfo(), document->panoModel.panoAt(0));

    QVERIFY(TestSupport::chooseFromButtonMenu(
        window->panoList()->findChild<QPushButton *>(QStringLiteral("pAddBtn")), QStringLiteral("Cylindrical")));
    QCOMPARE(document->panoModel.panoNames(), (QStringList{"garden", "lobby", "cellar", "roof"}));
    QCOMPARE(document->currentPano->name, QStringLiteral("cellar"));
    const QStringList panoramas = describe(document->panoModel.records);
    const QStringList maps = describe(document->mapModel.records);

    // The modal dialogs are gone; the main window is the active one again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get(), workWaitMs));
    window->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
    QVERIFY(QFileInfo::exists(path));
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
    QCOMPARE(reopened->autoStageWH, false);
    QCOMPARE(reopened->publishSettings.ProjectName, QStringLiteral("Museum"));
    const QDir folder(QFileInfo(path).absolutePath());
    QCOMPARE(folder.entryList({"*.*"}, QDir::Files, QDir::Name), QStringList{"Museum.lx"});
    QCOMPARE(QDir(folder.filePath(QStringLiteral("pano"))).entryList(QDir::Files, QDir::Name),
             (QStringList{"cellar.png", "garden.png", "lobby.jpg", "roof.png"}));
    QCOMPARE(QDir(folder.filePath(QStringLiteral("map"))).entryList(QDir::Files), QStringList{"plan.png"});
    // Saved before, the project closed without asking; opened and left
    // alone, it closes without asking too.
    QCOMPARE(ui.messages().size(), 0);
    window.reset();
    settle();
    setActiveProjectFolder(QString());
}

void TestNewProject::cancelledWizardOpensNothing()
{
    appSettings()->clear();
    FakeUiServices ui;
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
    QVERIFY(QFileInfo::exists(project.filePath(QStringLiteral("pano/lobby.jpg"))));

    const QStringList own{QStringLiteral("pano/hall.jpg"), QStringLiteral("map/floor.png"),
                          QStringLiteral("resource/image/logo.png"), QStringLiteral("resource/sketches/first.png")};
    QMap<QString, QByteArray> ownBytes;
    for (const QString &file : own) {
        TestSupport::writePicture(project.filePath(file), QSize(80, 40), QColor::fromHsv(int(ownBytes.size()) * 60, 200, 200));
        ownBytes.insert(file, TestSupport::readAll(project.filePath(file)));
    }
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
    QVERIFY(QDir(project.filePath(QStringLiteral("resource/image"))).entryList(QDir::Files).size() > 1);

    app.ui.messageAnswers << QMessageBox::Discard;
    window->findChild<QAction *>(QStringLiteral("actionClose"))->trigger();
    MainWindowFixture::settle();
    QVERIFY(window->projectWindows().isEmpty());
    QCOMPARE(app.ui.messages().size(), 1);

    QCOMPARE(TestSupport::entriesBelow(project.path()),
             (QStringList{"map", "map/floor.png", "pano", "pano/hall.jpg", "resource", "resource/image",
                          "resource/image/logo.png", "resource/sketches", "resource/sketches/first.png"}));
    for (const QString &file : own)
        QCOMPARE(TestSupport::readAll(project.filePath(file)), ownBytes.value(file));
}

QTEST_MAIN(TestNewProject)
#include "tst_newproject.moc"
