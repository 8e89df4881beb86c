/*
 * Drives a real main window through a project's life: opening, editing, saving, publishing,
 * switching between projects, closing and restarting. init() makes a MainWindowFixture for each
 * test, which owns the temporary folder, the fake UI service and the window. A typical test writes
 * a project with writeProject(), queues the answers for the dialogs, triggers actions by their
 * object names and then checks the document, the docks and the file read back into a second
 * LxDocument. Answers have to be queued before the trigger, because the dialog is asked and
 * answered inside it. Work done later, such as the check behind the modified mark or the removal
 * of closed windows, is awaited with a timeout or with settle().
 */
#include "actions/jsstringliteral.h"
#include "actions/lxaction.h"
#include "actions/lxactionmodel.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/recentfilesmenu.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanoprowidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/lxtourwidget.h"
#include "browser/resourcedockwidget.h"
#include "document/appsettings.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "document/projectfolder.h"
#include "document/publishsettings.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "fakewebmappage.h"
#include "fakewidgetitem.h"
#include "gatedimageformat.h"
#include "items/itemkind.h"
#include "items/resizehandle.h"
#include "items/widgettype.h"
#include "mainwindowfixture.h"
#include "readonlyfolder.h"
#include "panels/qfilepickerctrl.h"
#include "panels/sliderctrl.h"
#include "projectfile/projectserializer.h"
#include "properties/propertydockwidget.h"
#include "properties/stageprowidget.h"
#include "properties/widgettreedockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "viewer/frameeditor.h"
#include "viewer/layereditor.h"
#include "viewer/lxpanoplayer.h"
#include "viewer/lxplayer.h"
#include "viewer/timelinewidget.h"
#include "widgets/buttonitem.h"
#include "widgets/buttonprowidget.h"
#include "widgets/gmap2.h"
#include "widgets/gmapprowidget.h"
#include "widgets/hotspotitem.h"
#include "widgets/hotspotprowidget.h"
#include "widgets/lxprogressbar.h"
#include "widgets/lxprogressbarprowidget.h"
#include "widgets/lxcustomhotspotprowidget.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/popupwndprowidget.h"
#include "widgets/thumbnailitem.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSettings>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QTemporaryDir>
#include <QUndoGroup>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

// Writes a project with panoramas of the given names into its own folder
// under parent and returns the project file's path.
QString writeProject(const QString &parent, const QString &name, const QStringList &panoramas)
{
    // For "Museum" and {"hall"} the result is Museum/Museum.lx with Museum/pano/hall.jpg and
    // Museum/resource/image/stage.png beside it. Tests rely on this layout, among them the one
    // that expects two files to be copied along by Save As.
    const QString folder = parent + QLatin1Char('/') + name;
    // QImage::save() makes no folders, so the picture folder has to exist before the loop writes
    // into it.
    QDir().mkpath(folder + QStringLiteral("/pano"));
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".lx");
    LxDocument document(path);
    for (const QString &pano : panoramas) {
        const QString image = folder + QStringLiteral("/pano/") + pano + QStringLiteral(".jpg");
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(image);
        auto *record = new LxPanoInfo;
        record->name = pano;
        // The panorama gets an absolute path while the stage picture below gets one relative to
        // the project. Both kinds therefore pass through the saving and reading that the tests
        // check.
        record->path = image;
        document.panoModel.appendPano(record);
    }
    document.backgroundImage = QStringLiteral("resource/image/stage.png");
    QImage stage(80, 60, QImage::Format_RGB32);
    stage.fill(Qt::darkGray);
    QDir().mkpath(folder + QStringLiteral("/resource/image"));
    stage.save(folder + QStringLiteral("/resource/image/stage.png"));
    ProjectSerializer serializer(&document);
    // An empty string tells the caller that nothing usable was written. The document dies here, so
    // the tests start from the file alone.
    return serializer.save(path) ? path : QString();
}

// A copy of the museum fixture project with small images of its panoramas.
QString copyMuseum(const QString &parent)
{
    const QString folder = parent + QStringLiteral("/museum");
    QDir().mkpath(folder + QStringLiteral("/pano"));
    const QString path = folder + QStringLiteral("/museum.lx");
    // QFile::copy() refuses to replace a file that exists. In a test's fresh folder that does not
    // arise, so a failure means the fixture file or the folder is missing, and the empty path
    // reports it.
    if (!QFile::copy(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")), path))
        return QString();
    for (const char *image : {"sphere", "cylinder", "cube", "flat"}) {
        // The QLatin1String makes this a comparison of text; two plain char pointers would compare
        // addresses. The cube picture comes out 48 by 16, the other three 32 by 16.
        QImage picture(image == QLatin1String("cube") ? 48 : 32, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(folder + QStringLiteral("/pano/") + QLatin1String(image) + QStringLiteral(".png"));
    }
    return path;
}

// Finds an action by its object name at any depth below the window. An unknown name gives null,
// and the callers use the result without looking, so an action renamed in the program has to be
// renamed in the tests as well.
QAction *action(const MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// Lets the closed windows go, as the event loop would.
void settle()
{
    // Closed windows are deleted later, from the event loop. A test that counts windows or looks
    // at what a closed project left behind calls this first.
    MainWindowFixture::settle();
}

QStringList messageTexts(const FakeUiServices &ui)
{
    QStringList texts;
    for (const UiServices::Message &message : ui.messages())
        texts << message.text;
    return texts;
}

// The docks whose place is kept in the settings store, in the layout's order.
QList<QDockWidget *> docksOf(const MainWindow &window)
{
    // The restart test notes places and sizes by index in one window and compares them by index in
    // another, so the order has to be the same for both calls.
    return {window.toolBoxDock(), window.dataDock(), window.propertyDock(), window.timeLineDock(),
            window.resourceDock()};
}

// The table of the main window's list dock of that class.
template <class List>
QTableView *listTable(const MainWindow &window)
{
    // The keyword "template" is needed because the type of the found dock depends on List; without
    // it the "<" would be read as less-than. Both searches go through all descendants, so the dock
    // may nest its table at any depth.
    return window.findChild<List *>()->template findChild<QTableView *>();
}

// Whether the frame of the project window shows the modified mark in its
// title.
bool titleShowsModified(const MainWindow &window, MdiChild *project)
{
    // Qt draws the mark where the title holds "[*]", and then only if the modified flag is set.
    // Both are therefore asked for: the flag alone would show the author nothing. A project
    // without a frame counts as unmarked.
    const QList<QMdiSubWindow *> frames = window.findChildren<QMdiSubWindow *>();
    for (const QMdiSubWindow *frame : frames) {
        if (frame->widget() == project)
            return frame->windowTitle().contains(QLatin1String("[*]")) && frame->isWindowModified();
    }
    return false;
}

QUndoStack *panoStack(MdiChild *window)
{
    // Each panorama has its own undo stack. Without a current panorama the result is null, which
    // is also what the undo group reports when no stack is active, so the two can be compared
    // directly.
    LxDocument *document = window->document();
    return document->currentPano ? &document->currentPano->undoStack : nullptr;
}

} // namespace

// The slots run in the order declared here, each with a main window of its own. A slot whose name
// ends in _data fills the table for the slot of the same name, which then runs once for each row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithNoProject();
    void opensSavedProject();
    void flatPanoramaOpensOnItsCentre_data();
    void flatPanoramaOpensOnItsCentre();
    void openingTwiceActivatesTheOpenWindow();
    void openFailureIsShown();
    void outOfRangeValuesAreToldOnce();
    void saveWritesTheFile();
    void failedSaveIsShown();
    void savingOverUnreadItemsAsksFirst_data();
    void savingOverUnreadItemsAsksFirst();
    void saveAsMovesTheProject();
    void saveAsElsewhereKeepsEveryNamedFile();
    void readOnlyProjectIsSavedElsewhere();
    void projectFolderRenamedWhileOpen();
    void projectChangedOnDiskIsNotWrittenOver_data();
    void projectChangedOnDiskIsNotWrittenOver();
    void modifiedMarkFollowsWhatSaveWrites();
    void itemsKeepTheirPlaceAcrossOpenAndSave();
    void modifiedMarkCoversThePublishSettings();
    void eachProjectNumbersItsOwnItems();
    void modifiedMarkFollowsUndoAndDirectEdits();
    void modifiedMarkFollowsAnImportCancelledPartWay();
    void modifiedMarkFollowsAChoiceInADialog();
    void closePrompt_data();
    void closePrompt();
    void discardingNewProjectRemovesItsFolderAndEntry();
    void mainWindowStaysWhenAProjectRefuses();
    void cancelStopsTheWholeClosing_data();
    void cancelStopsTheWholeClosing();
    void docksFollowTheActiveProject();
    void timelineStateHidesTheToolBox();
    void dataPagesImportIntoTheirOwnProject();
    void dataWindowToggles();
    void timelineDockEditsTheCurrentTour();
    void resourceWindowToggles();
    void repeatedActivationsDropOneEntry();
    void windowMenuListsProjects();
    void showHideToggles();
    void arrangeCommandsReachTheStage_data();
    void arrangeCommandsReachTheStage();
    void closingWithItemsOnTheStage();
    void webMapToolMakesTheOneWebMap();
    void editMenuCopiesAndDeletes();
    void layoutAndRecentFilesSurviveRestart();
    void settingsWrittenMeanwhileStay();
    void propertyDockTogglesOnTheRight();
    void closingAProjectWhosePanelIsBound();
    void buttonEditedInTheDock();
    void hotspotsEditedInTheDock();
    void webMapHotspotPicturesReachTheMap();
    void dockShowsWhatTheStageEditsAfterASwitch_data();
    void dockShowsWhatTheStageEditsAfterASwitch();
    void projectKeepsWhatItEditsAcrossSwitches_data();
    void projectKeepsWhatItEditsAcrossSwitches();
    void modifiedMarkFollowsDeletionAndResizeUndone();

private:
    // Owns all that a test works with. The raw pointers below are set by init() and are void once
    // the fixture goes; a test that resets the window early must not use m_window afterwards.
    std::unique_ptr<MainWindowFixture> m_app;
    // The fixture's, for short.
    QTemporaryDir *m_work = nullptr;
    FakeUiServices *m_ui = nullptr;
    MainWindow *m_window = nullptr;
};

void TestMainWindow::initTestCase()
{
    // Has to come before the first fixture, since the main window reads the settings store as it
    // is built and writes it as it closes.
    TestSupport::isolateConfiguration();
}

void TestMainWindow::init()
{
    m_app = std::make_unique<MainWindowFixture>();
    // Clicks, visibility and grabbed pictures depend on a window that is really on the screen. A
    // failed check in init() makes Qt Test leave out the test itself, so the cause is reported
    // here and not as a series of odd failures.
    QVERIFY(m_app->isExposed());
    m_work = &m_app->work;
    m_ui = &m_app->ui;
    m_window = m_app->window.get();
}

void TestMainWindow::cleanup()
{
    // Takes down the window, the fake service and the folder together. The next test starts from
    // nothing.
    m_app.reset();
}

// Pins down the state before any project is open: what is enabled, where the docks stand and what
// limits their sizes. The other tests take this state for granted, and closing the last project
// has to bring much of it back.
void TestMainWindow::startsWithNoProject()
{
    MainWindow &window = *m_window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Skyloom Maker Software-Lx 2.0"));
    // The first start, with nothing stored.
    QCOMPARE(window.size(), QSize(800, 600));
    // isHidden() asks whether the dock was told to hide. For the timeline both the hiding and the
    // disabling are checked, because its toggle could show a dock that is merely hidden.
    QVERIFY(!window.toolBoxDock()->isHidden());
    QVERIFY(window.timeLineDock()->isHidden());
    QVERIFY(!window.timeLineDock()->isEnabled());
    QVERIFY(window.projectWindows().isEmpty());
    for (const char *name : {"actionSave", "actionSaveAs", "actionShowHideGlobalItem", "actionShowHideLocalItem"})
        QVERIFY2(!action(window, name)->isEnabled(), name);
    for (const char *name : {"actionNew", "actionOpen", "actionExit", "actionAbout"})
        QVERIFY2(action(window, name)->isEnabled(), name);
    for (const char *name : {"menuEdit", "menuView", "menuWindow"})
        QVERIFY2(!window.findChild<QMenu *>(QLatin1String(name))->menuAction()->isEnabled(), name);
    QVERIFY(!window.toolBoxDock()->isEnabled());
    QVERIFY(!window.propertyDock()->isHidden());
    QVERIFY(!window.propertyDock()->isEnabled());
    // Even without a project the property dock keeps a panel on show, the one for the stage, but
    // the whole dock is disabled so nothing can be typed into it.
    QCOMPARE(window.propertyDock()->shownPanel(), window.propertyDock()->stagePanel());
    QVERIFY(window.findChild<QMenu *>(QStringLiteral("menuFile"))->menuAction()->isEnabled());
    QVERIFY(!action(window, "actionSaveAs")->isVisible());
    // With no active stack the undo group turns its Undo and Redo actions off by itself.
    QVERIFY(window.undoGroup()->activeStack() == nullptr);

    QDockWidget *data = window.dataDock();
    QCOMPARE(data->windowTitle(), QStringLiteral("Data Management Center"));
    // Docked beside the tool box: floating, it would cover the stage on a
    // small screen.
    QVERIFY(!data->isFloating());
    QCOMPARE(window.dockWidgetArea(data), Qt::LeftDockWidgetArea);
    QVERIFY(!data->isHidden());
    QVERIFY(!data->isEnabled());
    QVERIFY(!action(window, "actionDataWindow")->isEnabled());
    auto *pages = data->findChild<QToolBox *>(QStringLiteral("pToolBox"));
    QStringList titles;
    for (int i = 0; i < pages->count(); ++i)
        titles << pages->itemText(i);
    // The first three pages and the last two are compared, each with their order. Pages between
    // them may come and go without touching this test.
    QCOMPARE(titles.mid(0, 3), (QStringList{"Panorama Image", "Map Image", "Tour List"}));
    QCOMPARE(titles.mid(titles.size() - 2), (QStringList{"PopWindow List", "Component List"}));
    QCOMPARE(pages->currentWidget(), window.panoList());

    ResourceDockWidget *resources = window.resourceDock();
    QCOMPARE(resources->objectName(), QStringLiteral("pResourceDockWidget"));
    QCOMPARE(resources->windowTitle(), QStringLiteral("Resource"));
    // Behind the data management dock, in its place.
    QCOMPARE(window.dockWidgetArea(resources), Qt::LeftDockWidgetArea);
    // Sharing a place with another dock is told apart from standing beside it: tabified docks
    // cover each other, and one comes to the front at a time.
    QVERIFY(window.tabifiedDockWidgets(data).contains(resources));
    QVERIFY(!resources->isFloating());
    // The allowed area limits where the author may drag the dock. The program itself has put it on
    // the left, as the check above shows.
    QCOMPARE(resources->allowedAreas(), Qt::RightDockWidgetArea);
    QCOMPARE(resources->minimumWidth(), 220);
    // Their heights are limited while they float; docked, they take the part
    // of their column the window gives them, as little as their content needs.
    QVERIFY(resources->maximumHeight() > 100000 && data->maximumHeight() > 100000);
    // The bounds are those of the floating docks, 384 and 450: docked, each has to be able to
    // shrink below them, or the two would force the window to be taller than a small screen.
    QVERIFY(resources->minimumHeight() < 384 && data->minimumHeight() < 450);
    // Floating brings the limits back at once. The same two docks that had no real upper height a
    // moment ago now answer with their fixed ranges.
    resources->setFloating(true);
    data->setFloating(true);
    QCOMPARE(resources->minimumSize(), QSize(220, 384));
    QCOMPARE(resources->maximumSize(), QSize(320, 900));
    QCOMPARE(data->minimumHeight(), 450);
    QCOMPARE(data->maximumSize(), QSize(301, 684));
    // Floating a dock does not show it: the resource dock has stayed hidden through the change.
    QVERIFY(resources->isHidden());
    QVERIFY(!resources->isEnabled());
    for (const char *name : {"actionResourcesWindow", "actionCloseAllWindow"})
        QVERIFY2(!action(window, name)->isEnabled(), name);
    QCOMPARE(window.panoList()->shownModel()->rowCount(), 0);
}

// Opens a project the way the author does, through the menu, and follows it to every place that
// has to learn of it: window, document, stage, undo group, recent files, active folder and menu
// states.
void TestMainWindow::opensSavedProject()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(!path.isEmpty());
    // The fake file dialog hands out the queued answers in order. It runs inside trigger(), so by
    // the next line the project is already open.
    m_ui->fileAnswers << path;
    action(*m_window, "actionOpen")->trigger();

    QCOMPARE(m_ui->calls.first().caption, QStringLiteral("Select a Project file to open"));
    QCOMPARE(m_ui->calls.first().filter, QStringLiteral("Lx File (*.lx)"));
    const QList<MdiChild *> windows = m_window->projectWindows();
    QCOMPARE(windows.size(), 1);
    MdiChild *window = windows.first();
    QCOMPARE(m_window->currentMdiChild(), window);
    LxDocument *document = window->document();
    QCOMPARE(document->filePath, path);
    // A project read from a file counts as saved. The flag tells it from a new one, whose folder
    // is removed again when its changes are discarded.
    QVERIFY(document->savedOnce);
    QCOMPARE(document->panoModel.rowCount(), 2);
    QCOMPARE(document->currentPano, document->panoModel.panoAt(0));
    QCOMPARE(document->editState, int(LxDocument::PanoramaItems));
    // The stage shows the first panorama in its viewer.
    QCOMPARE(window->view()->scene(), window->scene());
    QCOMPARE(window->scene()->panoPlayer->panoInfo(), document->panoModel.panoAt(0));
    // The picture has been read by now for the panorama on show; a null image would leave the
    // viewer blank though the record is right.
    QVERIFY(!document->panoModel.panoAt(0)->image.isNull());
    // The current panorama's stack has to be the active one, or the first Undo would act on
    // nothing or on another record.
    QCOMPARE(m_window->undoGroup()->activeStack(), panoStack(window));
    QVERIFY(!window->isWindowModified());
    // The menu command records the file. openRecentFile(), which most tests use, does not, and a
    // later test checks just that.
    QCOMPARE(m_window->recentFilesMenu()->files(), QStringList{path});
    const QString folder = QFileInfo(path).absolutePath();
    // Two separate notions of where the project lies: the program's own record of the active
    // folder, and the process's current directory. Opening sets both.
    QCOMPARE(activeProjectFolder(), folder);
    QCOMPARE(QDir::currentPath(), folder);
    QVERIFY(action(*m_window, "actionSave")->isEnabled());
    QVERIFY(m_window->findChild<QMenu *>(QStringLiteral("menuWindow"))->menuAction()->isEnabled());
}

void TestMainWindow::flatPanoramaOpensOnItsCentre_data()
{
    // The two ways of opening differ in who hands over the path, the file dialog or the recent
    // files menu.
    QTest::addColumn<bool>("fromRecentFiles");
    QTest::newRow("File > Open") << false;
    QTest::newRow("Recent Files") << true;
}

// A flat panorama whose file holds no view opens on the middle of the
// picture, whichever way the project window is opened.
void TestMainWindow::flatPanoramaOpensOnItsCentre()
{
    QFETCH(bool, fromRecentFiles);
    const QString folder = m_work->filePath(QStringLiteral("Flat"));
    QVERIFY(QDir().mkpath(folder));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Paints blue into columns 400 to 1199 and rows 300 to 899 of a red picture of 1600 by 1200,
    // that is its middle half each way. A view resting on a border shows red in its centre, one on
    // the middle shows blue.
    for (int y = 300; y < 900; ++y) {
        for (int x = 400; x < 1200; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    }
    QVERIFY(picture.save(folder + QStringLiteral("/flat.png")));
    const QString path = folder + QStringLiteral("/Flat.lx");
    // Written by hand so that the panorama has no attribute for a view. ProjectSerializer could
    // store one, and then the starting view would come from the file and not from the code under
    // test.
    QVERIFY(TestSupport::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\">"
                                         "<PanoramaSet><Panorama Name=\"F\" Path=\"flat.png\" Type=\"3\">"
                                         "<WidgetSet/></Panorama></PanoramaSet></Skyloom>\n"));
    if (fromRecentFiles) {
        // The newest file stands first in the menu, so the first action is the one just added.
        m_window->recentFilesMenu()->addRecentFile(path);
        m_window->recentFilesMenu()->actions().first()->trigger();
    } else {
        m_ui->fileAnswers << path;
        action(*m_window, "actionOpen")->trigger();
    }
    QCOMPARE(m_window->projectWindows().size(), 1);
    LxPlayer *viewer = m_window->currentMdiChild()->scene()->panoPlayer;
    // A viewer that was not laid out yet would have no meaningful middle, so its size is checked
    // before a pixel is read from it.
    QVERIFY(viewer->width() > 100 && viewer->height() > 100);
    // grab() paints the viewer into a picture on the spot, whatever else covers it on the screen.
    const QImage shown = viewer->grab().toImage();
    QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::blue));
}

// A project has one window at most: asking for its file again brings that window to the front and
// still reports success. A second document on the same file would let two windows save over each
// other.
void TestMainWindow::openingTwiceActivatesTheOpenWindow()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    // Taken while the park is active, so the check further down shows that the very same window
    // came back, not a new one for the same file.
    MdiChild *museumWindow = m_window->projectWindows().first();
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, park);

    QVERIFY(m_window->openRecentFile(museum));
    QCOMPARE(m_window->projectWindows().size(), 2);
    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    // Opening by name leaves the recent files to the caller.
    QVERIFY(m_window->recentFilesMenu()->files().isEmpty());
}

// A file that cannot be read opens no window. The menu command tells the author, while
// openRecentFile() just returns false and leaves the message to its caller.
void TestMainWindow::openFailureIsShown()
{
    const QString broken = m_work->filePath(QStringLiteral("broken.lx"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The elements are left open, so the XML reader fails at the end of the file however it treats
    // the contents.
    file.write("<Skyloom Version=\"1.0\"><System>");
    file.close();

    QVERIFY(!m_window->openRecentFile(broken));
    QVERIFY(m_ui->messages().isEmpty());

    // Cancelled: nothing happens.
    action(*m_window, "actionOpen")->trigger();
    QVERIFY(m_ui->messages().isEmpty());

    m_ui->fileAnswers << broken;
    action(*m_window, "actionOpen")->trigger();
    QVERIFY(m_window->projectWindows().isEmpty());
    // One message from the command, none from the two attempts before it. The broken file must not
    // enter the recent files either, or the menu would go on offering it.
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->messages().first().text.contains(QStringLiteral("broken.lx")));
    QVERIFY(m_window->recentFilesMenu()->files().isEmpty());
}

// Values that make no sense are replaced as the file is read, and the author is told once, with
// each change named. After a save the file holds the replacements and reads without any notice.
void TestMainWindow::outOfRangeValuesAreToldOnce()
{
    const QString path = m_work->filePath(QStringLiteral("Edited.lx"));
    QVERIFY(QFile::copy(TestSupport::dataPath(QStringLiteral("projectfile/outofrange/stage-no-size.lx")), path));
    // QFile::copy() takes the permissions along with the content. The source may be
    // write-protected, and this copy is saved over below.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

    QVERIFY(m_window->openRecentFile(path));
    QCOMPARE(m_window->projectWindows().size(), 1);
    LxDocument *document = m_window->currentMdiChild()->document();
    // Both faults fall back to defaults: "-5" is a number outside the range, "abc" is no number at
    // all. The message counts them as two values and lists each with what it became.
    QCOMPARE(QSize(document->stageWidth, document->stageHeight), QSize(800, 600));
    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message told = m_ui->messages().first();
    QCOMPARE(told.icon, QMessageBox::Information);
    QVERIFY2(told.text.contains(QStringLiteral("2 value")), qPrintable(told.text));
    QVERIFY(told.details.contains(QStringLiteral("Stage width \"-5\" became 800\nStage height \"abc\" became 600")));

    // Saving keeps what was taken, and asks nothing more.
    action(*m_window, "actionSave")->trigger();
    QCOMPARE(m_ui->messages().size(), 1);
    // A fresh document reads the file with nothing in memory to help. An empty list of changes
    // shows that 800 and 600 really were written.
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(reread.changedValues, QStringList());
}

void TestMainWindow::saveWritesTheFile()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    LxDocument *document = m_window->currentMdiChild()->document();
    // Set straight in the document, with no panel and no undo step. Save has to write what the
    // document holds, not what some edit reported.
    document->stageWidth = 1024;

    action(*m_window, "actionSave")->trigger();
    QVERIFY(m_ui->messages().isEmpty());
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, 1024);
    // A save leaves the window unmarked at once, with no wait for a later check.
    QVERIFY(!m_window->currentMdiChild()->isWindowModified());
}

void TestMainWindow::savingOverUnreadItemsAsksFirst_data()
{
    // The first column is the button the author presses on the warning, the second whether the
    // file is then replaced.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("cancel keeps the file") << int(QMessageBox::Cancel) << false;
    QTest::newRow("save leaves them out") << int(QMessageBox::Save) << true;
}

// A project holding an item that could not be read would lose it on saving. The save therefore
// asks first, and asks no more once the item is gone from the file.
void TestMainWindow::savingOverUnreadItemsAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    // An item of a kind this version cannot read, as a newer one would write it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray content = file.readAll();
    file.close();
    const int set = content.indexOf("<WidgetSet/>");
    // indexOf() gives -1 when the text is missing. The check stops the test before the replacement
    // would be applied at a position that does not exist.
    QVERIFY(set > 0);
    // The 12 characters are the whole of "<WidgetSet/>". It becomes an open element with one
    // unknown child, so the rest of the file stays valid and the project still opens.
    content.replace(set, 12, QByteArrayLiteral("<WidgetSet><Gadget Name=\"g1\"/></WidgetSet>"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();

    QVERIFY(m_window->openRecentFile(path));
    m_window->currentMdiChild()->document()->stageWidth = 1024;
    m_ui->messageAnswers << QMessageBox::StandardButton(answer);
    const bool saved = m_window->currentMdiChild()->save();

    // save() reports whether it wrote. Refusing at the question counts as not saved, which a
    // caller about to close the window depends on.
    QCOMPARE(saved, written);
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(m_ui->messages().first().text.contains(QStringLiteral("Gadget")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().contains("<Gadget"), !written);
    file.close();
    // Once saved, nothing more is left to lose: the next save does not ask.
    if (written) {
        QVERIFY(m_window->currentMdiChild()->save());
        QCOMPARE(m_ui->messages().size(), 1);
    }
}

// A save that fails shows an error, leaves no "File saved" in the status bar and does not mark the
// project as saved. The same holds for Save As, which in addition has to keep the old path.
void TestMainWindow::failedSaveIsShown()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    // A file stands where the project's folder would have to be.
    const QString blocked = m_work->filePath(QStringLiteral("blocked"));
    QFile blocker(blocked);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LxDocument *document = m_window->currentMdiChild()->document();
    // The path now leads through a plain file, where no folder can be made. This fails for any
    // user, unlike a folder without write permission, which an administrator could still write to.
    document->filePath = blocked + QStringLiteral("/Museum.lx");
    document->savedOnce = false;

    action(*m_window, "actionSave")->trigger();
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().title, QStringLiteral("Error"));
    QVERIFY(m_window->statusBar()->currentMessage().isEmpty());
    QVERIFY(!document->savedOnce);

    // Save as into the same place fails the same way and keeps the old path.
    m_ui->fileAnswers << blocked + QStringLiteral("/Other.lx");
    QVERIFY(!m_window->currentMdiChild()->saveAs());
    QCOMPARE(m_ui->messages().size(), 2);
    QCOMPARE(document->filePath, blocked + QStringLiteral("/Museum.lx"));
}

// Follows Save As to another folder: a cancelled dialog changes nothing, a chosen path moves the
// window, the document and the active folder to the copy, and the pictures go along.
void TestMainWindow::saveAsMovesTheProject()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument *document = window->document();

    // Nothing is queued, so the fake dialog answers as if cancelled, and the document keeps its
    // path.
    QVERIFY(!window->saveAs());
    QCOMPARE(document->filePath, path);

    QDir().mkpath(m_work->filePath(QStringLiteral("copies")));
    const QString copy = m_work->filePath(QStringLiteral("copies/Copy.lx"));
    m_ui->fileAnswers << copy;
    // Drops the record of the cancelled dialog above, so that the first of the two calls counted
    // below is the new dialog and the second the message about the copies.
    m_ui->calls.clear();
    action(*m_window, "actionSaveAs")->trigger();
    QCOMPARE(m_ui->calls.size(), 2);
    QCOMPARE(m_ui->calls.first().caption, QStringLiteral("Save as"));
    // The dialog starts from the project's present path, which gives the author its folder and its
    // name to begin with.
    QCOMPARE(m_ui->calls.first().dir, path);
    // The author hears what was copied along.
    const UiServices::Message copied = m_ui->messages().last();
    QCOMPARE(copied.icon, QMessageBox::Information);
    QVERIFY2(copied.text.contains(QStringLiteral("with copies of the 2 file(s) it keeps in its folder")),
             qPrintable(copied.text));
    QVERIFY(QFile::exists(copy));
    QCOMPARE(document->filePath, copy);
    QCOMPARE(window->windowFilePath(), copy);
    QCOMPARE(activeProjectFolder(), QFileInfo(copy).absolutePath());
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    // The stage's picture, kept relative to the project, was copied along.
    QCOMPARE(document->backgroundImage, QStringLiteral("resource/image/stage.png"));
    // Compared byte by byte with the source: the picture was copied, not written anew from memory.
    QCOMPARE(TestSupport::readAll(m_work->filePath(QStringLiteral("copies/resource/image/stage.png"))),
             TestSupport::readAll(m_work->filePath(QStringLiteral("Museum/resource/image/stage.png"))));
    // This path is absolute, so it has to be rewritten to the new folder. The relative one above
    // could stay as it is, since it is read from wherever the project lies.
    QCOMPARE(document->panoModel.panoAt(0)->path, m_work->filePath(QStringLiteral("copies/pano/hall.jpg")));

    LxDocument reread(copy);
    QVERIFY(reread.open());
    QCOMPARE(reread.backgroundImage, document->backgroundImage);
    // The window and the file must agree on the new places; otherwise the project would look right
    // until it was opened the next time.
    QCOMPARE(reread.panoModel.panoAt(0)->path, document->panoModel.panoAt(0)->path);
}

// Every file the project names is still found from the new folder: the
// strip's pictures, and the files of the sound and picture actions.
void TestMainWindow::saveAsElsewhereKeepsEveryNamedFile()
{
    // The project is made by hand because it needs items that writeProject() does not write: a
    // thumbnail strip and a picture item with two actions.
    const QString folder = m_work->filePath(QStringLiteral("Museum"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/resource/image")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/resource/audio")));
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    for (const char *name : {"Thumbnail_A.png", "Thumbnail_B.png", "Thumbnail_C.png", "photo.png", "logo.png"})
        QVERIFY(picture.save(folder + QStringLiteral("/resource/image/") + QLatin1String(name)));
    QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/resource/audio/click.mp3"), "sound"));
    const QString path = folder + QStringLiteral("/Museum.lx");
    // The third strip entry has backslashes in its path, so the copying has to understand both
    // ways of writing a folder. All paths are relative to the project.
    QVERIFY(TestSupport::writeFile(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><Global><WidgetSet>"
              "<Thumbnail Name=\"Strip\" Style=\"1\" Loc=\"0\" Index=\"2\"><bounds X=\"20\" Y=\"20\" W=\"90\" H=\"300\"/>"
              "<FileNameList filename=\"resource/image/Thumbnail_A.png\" scenename=\"A\"/>"
              "<FileNameList filename=\"resource/image/Thumbnail_B.png\" scenename=\"B\"/>"
              "<FileNameList filename=\"resource\\image\\Thumbnail_C.png\" scenename=\"C\"/></Thumbnail>"
              "<ImageViewer Name=\"Logo\" Index=\"2\" Loc=\"0\" Style=\"1\"><bounds X=\"200\" Y=\"5\" W=\"16\" H=\"8\"/>"
              "<image normal=\"resource/image/logo.png\"/>"
              "<ActionSet><PlaySound Path=\"resource/audio/click.mp3\"/></ActionSet>"
              "<ActionSet><PopImage windowName=\"Zoom\" scalefactor=\"1\" ImagePath=\"resource/image/photo.png\"/></ActionSet>"
              "</ImageViewer></WidgetSet></Global></Skyloom>\n"));
    QVERIFY(m_window->openRecentFile(path));

    QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("copies"))));
    const QString copy = m_work->filePath(QStringLiteral("copies/Copy.lx"));
    m_ui->fileAnswers << copy;
    action(*m_window, "actionSaveAs")->trigger();
    QVERIFY(QFile::exists(copy));

    // The project as it was saved, and as the window goes on holding it.
    LxDocument reread(copy);
    QVERIFY(reread.open());
    // One document is read from the new file, the other is still in the window. The same counts
    // are asked of both, because each could keep pointing at the old folder on its own.
    for (LxDocument *document : {&reread, m_window->currentMdiChild()->document()}) {
        int thumbnails = 0;
        QStringList actionFiles;
        for (WidgetItem *item : document->itemsWithActions()) {
            if (auto *strip = dynamic_cast<ThumbnailItem *>(item)) {
                // Loads the strip's pictures as the document's present folder leads to them. A
                // path that leads nowhere leaves a null picture, which is not counted, so three
                // means all were found.
                strip->loadThumbnails(document);
                for (const QPixmap &thumbnail : std::as_const(strip->thumbnails))
                    thumbnails += thumbnail.isNull() ? 0 : 1;
            }
            for (LxAction *action : item->actionModel.actions()) {
                // Actions that name no file of the project give a null pointer and are passed
                // over; the sound and the picture action remain, hence the two files expected
                // below.
                if (const QString *file = action->projectFile())
                    actionFiles << *file;
            }
        }
        QCOMPARE(thumbnails, 3);
        QCOMPARE(actionFiles.size(), 2);
        for (const QString &file : std::as_const(actionFiles))
            QVERIFY2(QFileInfo::exists(QDir(m_work->filePath(QStringLiteral("copies"))).filePath(file)), qPrintable(file));
    }
}

// A project that cannot be written where it lies, as on a read-only medium:
// the author hears so on opening, an item placed there names the pictures it
// could not take, and Save offers another folder, where the project is saved
// with the edits and every picture it names still found.
void TestMainWindow::readOnlyProjectIsSavedElsewhere()
{
    // The folder can be made read-only where the process has mounts of its own. Elsewhere this
    // pass hands the test over to a run inside such mounts and ends, so the rest is executed
    // there.
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("readOnlyProjectIsSavedElsewhere");
        return;
    }
    QVERIFY(TestSupport::installDefaultPictures(m_work->filePath(QStringLiteral("Resources"))));
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString folder = QFileInfo(path).absolutePath();
    // A button stored without pictures, which takes the defaults when read.
    QByteArray before = TestSupport::readAll(path);
    // The empty widget set is replaced as in the test of unread items. The new button names no
    // picture, which makes the reader fetch the defaults and so run into the read-only folder
    // while opening.
    const qsizetype skin = before.indexOf("<WidgetSet/>");
    QVERIFY(skin > 0);
    before.replace(skin, 12, "<WidgetSet><Button Name=\"Button1\"><bounds X=\"10\" Y=\"10\" W=\"40\" H=\"20\"/>"
                             "</Button></WidgetSet>");
    QVERIFY(TestSupport::writeFile(path, before));
    // The folder is read-only for as long as this object lives, which is to the end of the test.
    // Everything that has to be in the folder must be written above this line.
    const TestSupport::ReadOnlyFolder readOnly(folder);
    QVERIFY2(readOnly.isSet(), qPrintable(readOnly.error()));

    QVERIFY(m_window->openRecentFile(path));
    // Two messages on opening: first the one listing the pictures that could not be copied, then
    // the notice that the project cannot be saved where it lies.
    QCOMPARE(m_ui->messages().size(), 2);
    QVERIFY2(m_ui->messages().first().details.contains(QStringLiteral("button_normal.png could not be copied")),
             qPrintable(m_ui->messages().first().details));
    const UiServices::Message notice = m_ui->messages().last();
    QCOMPARE(notice.icon, QMessageBox::Warning);
    QVERIFY2(notice.text.contains(QStringLiteral("cannot be saved where it lies: Read-only file system")),
             qPrintable(notice.text));

    QVERIFY(m_app->placeWithTool("pHotspotBtn", {200, 150}));
    // The item is placed although its pictures could not be taken, and one message covers all
    // three of them instead of one message each.
    QCOMPARE(m_ui->messages().size(), 3);
    const UiServices::Message pictures = m_ui->messages().last();
    QVERIFY2(pictures.text.contains(QStringLiteral("3 file(s)")) && pictures.text.contains(folder)
                 && pictures.text.contains(QStringLiteral("Read-only file system")),
             qPrintable(pictures.text));
    QVERIFY2(pictures.details.contains(QStringLiteral("hotspot_normal.png")), qPrintable(pictures.details));

    MdiChild *window = m_window->currentMdiChild();
    window->document()->stageWidth = 1024;
    QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("copies"))));
    const QString copy = m_work->filePath(QStringLiteral("copies/Museum.lx"));
    // Two answers for one command: the button on the failure message, then the path for the file
    // dialog that this button leads to.
    m_ui->messageAnswers = {QMessageBox::Save};
    m_ui->fileAnswers = {copy};
    action(*m_window, "actionSave")->trigger();

    // The failure, then what was copied along.
    QCOMPARE(m_ui->messages().size(), 5);
    // Messages 0 to 2 came from opening and placing, so index 3 is the failure and index 4 the
    // report of the copied files.
    const UiServices::Message failure = m_ui->messages().at(3);
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QVERIFY2(failure.text.contains(QStringLiteral("Read-only file system")), qPrintable(failure.text));
    QCOMPARE(failure.buttonTexts.value(QMessageBox::Save), QStringLiteral("Save As..."));
    // The original is compared with the bytes written before the folder was closed to writing; the
    // failed save has not touched it.
    QCOMPARE(TestSupport::readAll(path), before);
    QCOMPARE(window->document()->filePath, copy);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    // The next start offers the copy, which the author can open once the
    // medium is gone.
    QCOMPARE(m_window->recentFilesMenu()->files().value(0), copy);
    LxDocument reread(copy);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, 1024);
    // Looked up through the file just read, so a path still leading to the read-only folder or
    // nowhere shows up here and in the list of unshown pictures.
    QVERIFY(QFileInfo(reread.panoModel.panoAt(0)->path).isFile());
    QVERIFY(QFileInfo(QDir(m_work->filePath(QStringLiteral("copies"))).filePath(reread.backgroundImage)).isFile());
    QCOMPARE(reread.unshownPictures, QStringList());

    // From its new folder the project takes pictures again.
    QVERIFY(m_app->placeWithTool("pHotspotBtn", {300, 150}));
    QCOMPARE(m_ui->messages().size(), 5);
    QVERIFY(QFileInfo(m_work->filePath(QStringLiteral("copies/resource/image/hotspot_normal.png"))).isFile());
}

// A project whose folder was renamed while it was open (tidied in a file
// manager): neither Save nor Publish makes the folder again, the edits stay,
// and once the folder has its name back Save writes into it.
void TestMainWindow::projectFolderRenamedWhileOpen()
{
    // The folder is renamed three times below. Each stage leaves the messages of the ones before
    // in the record, so the counts grow from one stage to the next.
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    window->document()->stageWidth = 1024;
    // The width was set directly and no key was let go after it, so the mark is brought up to date
    // by hand.
    window->updateModifiedMark();
    QVERIFY(window->isWindowModified());
    const QString folder = QFileInfo(path).absolutePath();
    const QString tidied = folder + QStringLiteral("-tidied");
    // From here on the document's path leads into a folder that does not exist, while all its
    // files lie under the other name.
    QVERIFY(QDir().rename(folder, tidied));

    // Offered another folder, the author cancels its dialog.
    QVERIFY(!window->save());
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message failure = m_ui->messages().first();
    QCOMPARE(failure.icon, QMessageBox::Critical);
    QVERIFY2(failure.text.contains(QDir::toNativeSeparators(folder) + QStringLiteral(" is no longer there")),
             qPrintable(failure.text));
    // The last thing asked was a file name: after the failure the save goes on to offer another
    // place. No path is queued, so the offer counts as cancelled and the project stays marked.
    QCOMPARE(m_ui->calls.last().kind, QStringLiteral("saveFileName"));
    QVERIFY(window->isWindowModified());

    // Taken before publishing, so that comparing it afterwards shows nothing was written into the
    // renamed folder either.
    const QStringList tidiedEntries = TestSupport::entriesBelow(tidied);
    window->publish();
    QCOMPARE(m_ui->messages().size(), 2);
    QVERIFY2(m_ui->messages().last().text.startsWith(QStringLiteral("Nothing was published")),
             qPrintable(m_ui->messages().last().text));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(TestSupport::entriesBelow(tidied), tidiedEntries);

    QVERIFY(QDir().rename(tidied, folder));
    // With its folder back, the project saves to the old path without any question, and the width
    // set before the trouble is in the file.
    QVERIFY(window->save());
    QCOMPARE(m_ui->messages().size(), 2);
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(reread.stageWidth, 1024);
    QVERIFY(!window->isWindowModified());

    // Tidied away again, the project is saved into its folder's new place,
    // and names its files there, then and at every later save: not in a
    // folder "../Museum" that is no more.
    QVERIFY(QDir().rename(folder, tidied));
    window->document()->stageWidth = 1280;
    const QString moved = tidied + QStringLiteral("/Museum.lx");
    m_ui->messageAnswers = {QMessageBox::Save};
    m_ui->fileAnswers = {moved};
    QVERIFY(window->save());
    QCOMPARE(window->document()->filePath, moved);
    QVERIFY(!window->isWindowModified());
    window->document()->stageHeight = 720;
    // The second save has no answers queued. It has to go straight to the new path, with the files
    // named there, and not return to the folder that is gone.
    QVERIFY(window->save());
    LxDocument movedProject(moved);
    QVERIFY(movedProject.open());
    QCOMPARE(QSize(movedProject.stageWidth, movedProject.stageHeight), QSize(1280, 720));
    // The project was moved by a rename, not by copying. The panorama's path follows to the folder
    // where its picture already lies.
    QCOMPARE(movedProject.panoModel.panoAt(0)->path, tidied + QStringLiteral("/pano/hall.jpg"));
    QCOMPARE(movedProject.unshownPictures, QStringList());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestMainWindow::projectChangedOnDiskIsNotWrittenOver_data()
{
    // The file starts at 800 by 600. The other copy changes the height to 777, this window the
    // width to 1111, and the two are not merged: 1111 by 600 on disk means this window wrote last,
    // 800 by 777 that the other's file was kept.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QSize>("onDisk");   // the stage in the project file afterwards
    QTest::addColumn<bool>("elsewhere"); // the author's project saved as Mine.lx

    QTest::newRow("keep mine") << int(QMessageBox::Save) << true << QSize(1111, 600) << false;
    QTest::newRow("keep the file on disk") << int(QMessageBox::Cancel) << false << QSize(800, 777) << false;
    QTest::newRow("save mine elsewhere") << int(QMessageBox::SaveAll) << true << QSize(800, 777) << true;
}

// Two windows (or two machines) on one project: another one saved a change
// after this window opened the file, and this window's save asks before
// writing over it.
void TestMainWindow::projectChangedOnDiskIsNotWrittenOver()
{
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QSize, onDisk);
    QFETCH(bool, elsewhere);
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    {
        // A second document in a scope of its own plays the other window. It writes the file after
        // this one was opened, which is what the save has to notice.
        LxDocument other(path);
        QVERIFY(other.open());
        other.stageHeight = 777;
        QVERIFY(ProjectSerializer(&other).save(path));
    }
    window->document()->stageWidth = 1111;
    window->updateModifiedMark();
    const QString mine = m_work->filePath(QStringLiteral("Museum/Mine.lx"));
    // The three choices are the standard buttons with other texts. SaveAll stands for saving
    // elsewhere, and the queued file name is taken in that row alone.
    m_ui->messageAnswers = {QMessageBox::StandardButton(answer)};
    m_ui->fileAnswers = {mine};

    QCOMPARE(window->save(), saved);

    QCOMPARE(m_ui->messages().size(), 1);
    const UiServices::Message question = m_ui->messages().first();
    QVERIFY2(question.text.contains(QDir::toNativeSeparators(path)), qPrintable(question.text));
    QCOMPARE(question.buttonTexts.value(QMessageBox::Save), QStringLiteral("Keep Mine"));
    QCOMPARE(question.buttonTexts.value(QMessageBox::Cancel), QStringLiteral("Keep the File on Disk"));
    QCOMPARE(question.buttonTexts.value(QMessageBox::SaveAll), QStringLiteral("Save Mine Elsewhere..."));
    // Cancel is the default, so a hasty Enter keeps the other's work on disk.
    QCOMPARE(question.defaultButton, QMessageBox::Cancel);
    LxDocument reread(path);
    QVERIFY(reread.open());
    QCOMPARE(QSize(reread.stageWidth, reread.stageHeight), onDisk);
    QCOMPARE(QFileInfo::exists(mine), elsewhere);
    if (elsewhere) {
        // The next start offers the file the window saves to now.
        QCOMPARE(m_window->recentFilesMenu()->files().value(0), mine);
        LxDocument saved(mine);
        QVERIFY(saved.open());
        QCOMPARE(QSize(saved.stageWidth, saved.stageHeight), QSize(1111, 600));
    }
    QCOMPARE(window->isWindowModified(), !saved);
    // The window's frame shows the file it saves to, and its mark.
    const auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QVERIFY(frame);
    // The title follows the file the window now saves to: Mine.lx after saving elsewhere,
    // Museum.lx in the other rows.
    QCOMPARE(frame->windowTitle(), QFileInfo(window->document()->filePath).fileName() + QStringLiteral("[*]"));
    QCOMPARE(frame->isWindowModified(), !saved);
    // What this window wrote itself it writes over without asking.
    if (saved) {
        // The program's own write must not look like a change from outside. If the save did not
        // note the new state of the file, it would ask here again.
        QVERIFY(window->save());
        QCOMPARE(m_ui->messages().size(), 1);
    }
}

// The mark (and the close prompt) says whether Save would write anything
// else than the file holds.
void TestMainWindow::modifiedMarkFollowsWhatSaveWrites()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    QVERIFY(!window->isWindowModified());
    auto *width = m_window->propertyDock()->stagePanel()->findChild<QLineEdit *>(QStringLiteral("pWidthLineEdit"));
    QVERIFY(width);
    // Kept as text, exactly as the field showed it, to be typed back later without assuming how
    // the panel writes a number.
    const QString savedWidth = width->text();

    TestSupport::typeAndEnter(width, QStringLiteral("1024"));
    QCOMPARE(window->document()->stageWidth, 1024);
    // The mark is worked out after the edit by a check that runs from the event loop, so the test
    // waits for it. The document itself has the new width at once.
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    // Back to what the file holds.
    TestSupport::typeAndEnter(width, savedWidth);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);

    TestSupport::typeAndEnter(width, QStringLiteral("1024"));
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    action(*m_window, "actionSave")->trigger();
    QVERIFY(!window->isWindowModified());
    // Time for a check that began before the save to finish. Were its result still applied, the
    // mark would come back on a project that is saved.
    QTest::qWait(300);
    QVERIFY(!window->isWindowModified());

    // Saved, the window closes without asking.
    action(*m_window, "actionClose")->trigger();
    // Without this the closed window could still be in the list below.
    settle();
    QVERIFY(m_ui->messages().isEmpty());
    QVERIFY(m_window->projectWindows().isEmpty());

    // Opened and left alone, too.
    QVERIFY(m_window->openRecentFile(path));
    QVERIFY(!m_window->currentMdiChild()->isWindowModified());
    action(*m_window, "actionClose")->trigger();
    settle();
    QVERIFY(m_ui->messages().isEmpty());
    QVERIFY(m_window->projectWindows().isEmpty());
}

// Every kind the reader accepts in a panorama keeps its stored place when
// the project is opened, shown in the viewer and saved: the kinds stored by
// their stage position as well as those stored by their point in the picture.
void TestMainWindow::itemsKeepTheirPlaceAcrossOpenAndSave()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    {
        LxDocument document(path);
        QVERIFY(document.open());
        LxPanoInfo *hall = document.panoModel.panoAt(0);
        // Looking at the picture's middle, where every anchor below lies.
        hall->yaw = 0;
        hall->pitch = 0;
        // Goes through the registry of kinds, so a kind added later is covered as well. Left out
        // are those that cannot be made on a stage, exist once a project, have an editing state of
        // their own, or are polygons.
        for (const ItemKind &kind : ItemKind::all()) {
            WidgetItem *item = kind.stage.make ? kind.stage.make() : nullptr;
            // The order of the tests matters: a kind without a maker gives a null item, which must
            // not be asked anything. Deleting null afterwards does nothing.
            if (!item || item->onePerProject() || item->ownEditState() >= 0
                || item->type() == WidgetType::typeId(WidgetType::PolygonHotspot)) {
                delete item;
                continue;
            }
            // The stage position and the place in the picture are given different numbers. A kind
            // that stored or restored the wrong one of the two would show up in the file.
            item->setPos(40, 60);
            item->panoAnchor = {30, 14, 10, 5};
            hall->items.append(item);
        }
        // A Flash item out of the scene is stored by its stage position too.
        auto *loose = ItemKind::forType(WidgetType::Flash)->stage.make();
        // The same kind behaves in two ways depending on this flag, so it is added a second time
        // with the flag off, beside the one the loop has made.
        loose->anchoredToImage = false;
        loose->setPos(40, 60);
        loose->panoAnchor = {40, 60, 0, 0};
        hall->items.append(loose);
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    {
        // What opening and saving without a viewer keeps.
        LxDocument document(path);
        // The first file was written from items built in memory. Reading and writing it once more
        // settles any value the reader changes, so that the comparison below shows what the window
        // and the viewer do.
        QVERIFY(document.open());
        QVERIFY(ProjectSerializer(&document).save(path));
    }
    const QByteArray stored = TestSupport::readAll(path);

    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    // Nine kinds from the loop and the loose Flash item. A kind dropped by the reader would
    // otherwise go unnoticed, for it would be missing from the stored file as well.
    QCOMPARE(window->document()->currentPano->items.size(), 10);
    // Painting the viewer makes it place the items over the picture. This is the step that could
    // shift a stored position, so it has to happen before the save.
    window->scene()->panoPlayer->grab();
    window->view()->grab();
    QVERIFY(window->save());
    // Compared byte by byte, so a coordinate that is off by a rounding fails too.
    QCOMPARE(TestSupport::readAll(path), stored);
}

// Save writes the publish settings file as well, where the loading bar's
// place and colours live: an edit there marks the project, closing asks, and
// the project open beside it stays unmarked.
void TestMainWindow::modifiedMarkCoversThePublishSettings()
{
    // The park is opened first and stays in the background, where its mark is watched while the
    // museum's settings are edited.
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *parkWindow = m_window->currentMdiChild();
    QVERIFY(m_window->openRecentFile(museum));
    MdiChild *window = m_window->currentMdiChild();
    QVERIFY(!window->isWindowModified() && !parkWindow->isWindowModified());
    window->document()->enterEditStatus(LxDocument::GlobalSkin);
    LxProgressBar *bar = window->scene()->progressBar;
    // Selecting the bar brings up its panel in the property dock. The bar belongs to the skin,
    // which is why the skin is being edited before this.
    bar->setSelected(true);
    auto *panel = static_cast<LxProgressBarProWidget *>(m_window->propertyDock()->panel(LxProgressBar::Type));
    QCOMPARE(m_window->propertyDock()->shownPanel(), panel);
    auto *x = panel->findChild<QLineEdit *>(QStringLiteral("pXLineEdit"));
    const QString savedX = x->text();

    TestSupport::typeAndEnter(x, QStringLiteral("123"));
    QCOMPARE(bar->pos().x(), 123.0);
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    // Back where the file has it.
    TestSupport::typeAndEnter(x, savedX);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);
    // Moved on the stage, as a drag leaves it.
    bar->setCenter(bar->center + QPointF(0, 7));
    // The new centre was set without any input, so a key is let go in the window to start the
    // check, as the mouse button would at the end of a drag.
    QTest::keyRelease(m_window, Qt::Key_Shift);
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    // Gives a check of the other project the time to go wrong before its mark is read.
    QTest::qWait(300);
    QVERIFY(!parkWindow->isWindowModified());
    // Read before closing, since the bar goes with its project. The same whole number is looked
    // for in the settings file.
    const int movedY = int(bar->pos().y());

    m_ui->messageAnswers << QMessageBox::Save;
    action(*m_window, "actionClose")->trigger();
    settle();
    QCOMPARE(m_ui->messages().size(), 1);
    QVERIFY(TestSupport::readAll(PublishSettings::filePath())
                .contains(QStringLiteral("<PosY>%1</PosY>").arg(movedY).toUtf8()));
}

// Each project numbers its new items' names on its own: placing an item in
// one never marks the other modified nor changes what saving it writes, and
// neither skips a number for the other's items.
void TestMainWindow::eachProjectNumbersItsOwnItems()
{
    const QString museum = copyMuseum(m_work->path());
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    MdiChild *museumWindow = m_window->currentMdiChild();
    // As this version writes it.
    action(*m_window, "actionSave")->trigger();
    // Taken after a save by the program itself, so that the later comparison is not upset by
    // differences in how the fixture file was written.
    const QByteArray museumSaved = TestSupport::readAll(museum);
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *parkWindow = m_window->currentMdiChild();
    QVERIFY(parkWindow != museumWindow);

    // Places a text area in the middle of the project's stage by real clicks and returns the name
    // it got. The tool's id in the button group is the widget type. An empty name means that the
    // click placed nothing.
    const auto placeTextArea = [this](MdiChild *window) {
        window->document()->enterEditStatus(LxDocument::GlobalSkin);
        m_window->toolBoxDock()->findChild<QButtonGroup *>()->button(WidgetType::TextArea)->click();
        LxView *view = window->view();
        const QPointF centre = window->scene()->stageFrame->sceneBoundingRect().center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(centre));
        QTest::qWait(50);
        return window->document()->stageItems.isEmpty() ? QString() : window->document()->stageItems.last()->name;
    };
    QCOMPARE(placeTextArea(parkWindow), QStringLiteral("TextArea1"));
    QCOMPARE(placeTextArea(parkWindow), QStringLiteral("TextArea2"));
    // Waiting until the park is marked shows that the check has run; the pause after it leaves
    // time for a wrong mark on the museum.
    QTRY_VERIFY_WITH_TIMEOUT(parkWindow->isWindowModified(), workWaitMs);
    QTest::qWait(300);
    QVERIFY(!museumWindow->isWindowModified());

    // The museum's file says its next text area is the third.
    QVERIFY(m_window->openRecentFile(museum));
    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    QTest::qWait(300);
    QVERIFY(!museumWindow->isWindowModified());
    action(*m_window, "actionSave")->trigger();
    // Nothing in the museum was edited, so saving it has to give the same bytes. A counter shared
    // with the park would have changed the stored next number.
    QCOMPARE(TestSupport::readAll(museum), museumSaved);
    QCOMPARE(placeTextArea(museumWindow), QStringLiteral("TextArea3"));

    // And the park's goes on from its own.
    QVERIFY(m_window->openRecentFile(park));
    QCOMPARE(placeTextArea(parkWindow), QStringLiteral("TextArea3"));
    action(*m_window, "actionSave")->trigger();
    // Three text areas were placed in the park, so the next number it stores is 4. A 5 would mean
    // that the museum's TextArea3 had been counted here too.
    QVERIFY(TestSupport::readAll(park).contains("Index=\"4\""));
    QVERIFY(!TestSupport::readAll(park).contains("Index=\"5\""));
}

// On a large project the mark is checked a part at a time, the event loop
// running between parts, and still follows undo steps and direct edits.
void TestMainWindow::modifiedMarkFollowsUndoAndDirectEdits()
{
    // Panoramas whose pictures are not there yet: the file alone is large.
    const QString path = m_work->filePath(QStringLiteral("Museum/Museum.lx"));
    {
        QVERIFY(QDir().mkpath(m_work->filePath(QStringLiteral("Museum"))));
        LxDocument large(path);
        // Two thousand records make the file large enough for the check to be split, while the
        // missing pictures keep the opening quick.
        for (int i = 0; i < 2000; ++i) {
            auto *record = new LxPanoInfo;
            record->name = QStringLiteral("Room %1").arg(i);
            record->path = m_work->filePath(QStringLiteral("Museum/pano/room%1.jpg").arg(i));
            large.panoModel.appendPano(record);
        }
        QVERIFY(ProjectSerializer(&large).save(path));
    }
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument *document = window->document();
    QVERIFY(!window->isWindowModified());
    // The last record is the one edited, so the check has to work through all the others before it
    // finds the difference.
    LxPanoInfo *last = document->panoModel.records.last();
    document->setCurrentPano(last);
    QVERIFY(panoStack(window));

    // What ends an edit: a key or a button let go.
    const auto edited = [this] { QTest::keyRelease(m_window, Qt::Key_Shift); };

    // A step on the undo stack, and undone.
    struct Rename : QUndoCommand
    {
        // Pushing a command on an undo stack calls redo(), so the fields have to be filled in
        // before the push, and the push itself performs the renaming.
        LxPanoInfo *pano;
        QString before;
        QString after;
        void redo() override { pano->name = after; }
        void undo() override { pano->name = before; }
    };
    auto *rename = new Rename;
    rename->pano = last;
    rename->before = last->name;
    rename->after = QStringLiteral("Cellar");
    // The check of the last panorama waits for the ones before it, while
    // the event loop goes on.
    int turnsDuringCheck = 0;
    QTimer sampler;
    // An interval of 0 fires once for each turn of the event loop. The counter thus grows only if
    // the loop turns while a check is under way.
    sampler.setInterval(0);
    connect(&sampler, &QTimer::timeout, this, [&] {
        if (window->isCheckingModified())
            ++turnsDuringCheck;
    });
    sampler.start();
    QVERIFY(document->pushCommand(rename));
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    // Once the mark is set the check is over; the difference has been found and nothing is left
    // running.
    QVERIFY(!window->isCheckingModified());
    // A check done in one go would hold the event loop, and the timer would not fire during it
    // even once.
    QVERIFY(turnsDuringCheck > 0);
    sampler.stop();
    // Undo alone does not end an edit in this test, so a key is let go after it to start the check
    // that takes the mark away.
    m_window->undoGroup()->undo();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);

    // An edit outside the undo history, and taken back by hand.
    last->soundPath = QStringLiteral("resource/sound/rain.mp3");
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    last->soundPath.clear();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);
    // The mark can be right while a check is still running; at the end none is left that could
    // change it.
    QVERIFY(!window->isCheckingModified());
}

// A picture chosen in a file dialog is taken once the dialog went: the key
// or button that chose it was let go in the dialog, if anywhere, and none
// of the project's window follows.
void TestMainWindow::modifiedMarkFollowsAChoiceInADialog()
{
    // The dialog as the author meets it: a window of its own that takes the
    // input while it is open, gone before the choice is taken.
    class DialogAnswers : public FakeUiServices
    {
    public:
        QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter) override
        {
            // exec() blocks in a loop of its own, so the timer that accepts the dialog has to be
            // set before it. The answer is returned after the dialog has closed, in the order the
            // author would see.
            QDialog dialog;
            QTimer::singleShot(0, &dialog, &QDialog::accept);
            dialog.exec();
            return FakeUiServices::openFileName(parent, caption, dir, filter);
        }
    };
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    QVERIFY(!window->isWindowModified());
    const QString picture = m_work->filePath(QStringLiteral("picked/sky.png"));
    QVERIFY(!TestSupport::writePicture(picture, QSize(32, 16), Qt::blue).isEmpty());
    // This fake takes over the dialogs while it lives, which is why the answer goes into its own
    // queue and not into that of the fixture.
    DialogAnswers dialogs;
    dialogs.fileAnswers << picture;

    m_window->propertyDock()->stagePanel()->findChild<QPushButton *>(QStringLiteral("SelectFilePath"))->click();
    // The picture is copied into the project's picture folder and stored as a relative path with
    // the platform's separators.
    QCOMPARE(window->document()->backgroundImage, QDir::toNativeSeparators(QStringLiteral("resource/image/sky.png")));
    // No key is let go in the project window after the choice. The mark has to come from the
    // change itself or from the window becoming active again.
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
}

// What the program changes once a run is over, with no key or button let
// go after it, marks the project as closing finds it: an import cancelled
// part way adds the picture it was reading.
void TestMainWindow::modifiedMarkFollowsAnImportCancelledPartWay()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    QVERIFY(!window->isWindowModified());
    // The file dialog's filter also decides which files count as pictures, so the test's own
    // format has to be in it.
    UserPreferences::instance()->ImageFilter = QStringLiteral("Image Files (*.png *.jpg *.gate)");
    QStringList files;
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")}) {
        const QString file = m_work->filePath(QStringLiteral("picked/") + name + QStringLiteral(".gate"));
        // Two pictures of different colour, each tied to its own name. They can be held while
        // being read, which gives the test a fixed moment at which to cancel.
        QVERIFY(GatedImageFormat::writePicture(file, QSize(64, 32),
                                               name == QLatin1String("a") ? Qt::red : Qt::blue, name));
        files << file;
    }
    m_ui->fileListAnswers << files;
    GatedImageFormat::reset();
    // From here on a read of such a picture waits until releaseReads() is called. Any earlier
    // state was cleared by the line before.
    GatedImageFormat::holdReads();

    // Cancelled while the first picture is read; the window is idle a
    // while before that read ends.
    bool cancelled = false;
    // The import blocks the test in the trigger below and runs an event loop behind its progress
    // dialog. The timer fires in that loop, which is how the test acts while the import is under
    // way.
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        // Acts when the dialog is up and exactly one picture is being read. Earlier there would be
        // nothing to cancel, and later the second picture could be in.
        if (!dialog || !dialog->isVisible() || GatedImageFormat::heldReads() != 1)
            return;
        // Stopped before the waiting below, which turns the event loop: otherwise the timer would
        // call this function again in the middle of itself.
        poll.stop();
        QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        cancelled = true;
        // The pause comes between cancelling and the end of the read. A check that runs in this
        // idle time sees no change yet, so the mark has to come from a later one.
        QTest::qWait(500);
        GatedImageFormat::releaseReads();
    });
    poll.start();
    // As the menu's entry starts it: the last input before the import is
    // the author's choice of the files.
    const QList<QAction *> entries =
        m_window->panoList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"))->menu()->actions();
    const auto spherical = std::find_if(entries.cbegin(), entries.cend(), [](const QAction *entry) {
        return entry->text() == QLatin1String("Spherical");
    });
    QVERIFY(spherical != entries.cend());
    (*spherical)->trigger();
    poll.stop();
    // Releases the reads once more in case the timer never found its moment; a read still held
    // would keep the rest of the test waiting.
    GatedImageFormat::releaseReads();
    QVERIFY(cancelled);
    // The picture being read when the author cancelled is still added, the one not started is not.
    QCOMPARE(window->document()->panoModel.panoNames(), (QStringList{"hall", "a"}));

    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    QVERIFY(titleShowsModified(*m_window, window));
    m_ui->messageAnswers << QMessageBox::Cancel;
    action(*m_window, "actionClose")->trigger();
    // The prompt comes up, so closing and the mark agree about the change. Cancel keeps the
    // project open.
    QCOMPARE(m_ui->messages().size(), 1);
}

// Each row gives the button pressed at the prompt, whether the window closes, and whether the new
// width reaches the file.
void TestMainWindow::closePrompt_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");

    QTest::newRow("save") << int(QMessageBox::Save) << true << true;
    QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestMainWindow::closePrompt()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);

    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    // Changed with no input after it, so the mark may not have caught up. Closing has to compare
    // the project with its file by itself and ask.
    m_window->currentMdiChild()->document()->stageWidth = 1024;

    m_ui->messageAnswers << QMessageBox::StandardButton(answer);
    action(*m_window, "actionClose")->trigger();
    settle();

    const UiServices::Message prompt = m_ui->messages().first();
    QCOMPARE(prompt.title, QStringLiteral("Warning"));
    QCOMPARE(prompt.text, QStringLiteral("'Museum.lx' has been modified.\nDo you want to save your changes?"));
    QCOMPARE(prompt.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(m_window->projectWindows().isEmpty(), closes);
    LxDocument reread(path);
    QVERIFY(reread.open());
    // Both sides are truth values: the file holds 1024 exactly in the row that saves.
    QCOMPARE(reread.stageWidth == 1024, written);
    // A saved project's folder stays whatever the answer.
    QVERIFY(QFile::exists(path));
    QVERIFY(QFile::exists(QFileInfo(path).absolutePath() + QStringLiteral("/pano/hall.jpg")));
    // Save is enabled as long as a project is open, so it tells whether the main window has
    // noticed the closing.
    QCOMPARE(action(*m_window, "actionSave")->isEnabled(), !closes);
    if (closes) {
        // After the last project nothing of it may remain active: the undo group lets go of its
        // stack and the program has no active folder.
        QVERIFY(m_window->undoGroup()->activeStack() == nullptr);
        QVERIFY(activeProjectFolder().isEmpty());
    }
}

// A project that was created but not once saved leaves nothing behind when its changes are
// discarded: its folder goes from the disk and its entry from the recent files.
void TestMainWindow::discardingNewProjectRemovesItsFolderAndEntry()
{
    const QString folder = m_work->filePath(QStringLiteral("Fresh"));
    QVERIFY(createProjectFolders(folder));
    const QString path = folder + QStringLiteral("/Fresh.lx");
    RecentFilesMenu *recent = m_window->recentFilesMenu();
    // The same file name in another folder. It has to survive, which shows that the entry is
    // matched by its whole path.
    recent->addRecentFile(m_work->filePath(QStringLiteral("Other/Fresh.lx")));
    recent->addRecentFile(path);
    // Made without reading a file, so the document is one that was not saved yet, unlike a project
    // opened from disk.
    m_window->createMdiChild(new LxDocument(path));

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();

    QVERIFY(m_window->projectWindows().isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(recent->files(), QStringList{m_work->filePath(QStringLiteral("Other/Fresh.lx"))});
}

// Closing the main window closes the projects one by one. If one refuses, the main window stays,
// the projects already closed are gone, and the settings are not yet stored.
void TestMainWindow::mainWindowStaysWhenAProjectRefuses()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    m_window->currentMdiChild()->document()->stageWidth = 1024;
    QVERIFY(m_window->openRecentFile(park));
    m_window->currentMdiChild()->document()->stageWidth = 1024;
    // Added by hand because openRecentFile() does not record the file. This entry is what shows,
    // below, whether the settings were written.
    m_window->recentFilesMenu()->addRecentFile(park);

    // Both were edited: each asks before it closes.
    m_ui->messageAnswers << QMessageBox::Discard << QMessageBox::Cancel;
    // The museum is discarded and closes, the park refuses. close() returns false as soon as one
    // of the projects stays.
    QVERIFY(!m_window->close());
    settle();
    QCOMPARE(m_ui->messages().size(), 2);
    QCOMPARE(m_window->projectWindows().size(), 1);
    QVERIFY(m_window->isVisible());
    // A second QSettings on the same file sees what is stored on disk. The entry is still missing
    // there, since the window stores its recent files when it really closes.
    QSettings unchanged(configurationFolder() + QStringLiteral("/Skyloom.ini"), QSettings::IniFormat);
    QVERIFY(unchanged.value(QStringLiteral("recentFiles/file0")).toString().isEmpty());

    // One project is left, so one answer is enough for the second attempt.
    m_ui->messageAnswers << QMessageBox::Discard;
    QVERIFY(m_window->close());
    settle();
    QVERIFY(m_window->projectWindows().isEmpty());
    QSettings stored(configurationFolder() + QStringLiteral("/Skyloom.ini"), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("recentFiles/file0")).toString(), park);
}

void TestMainWindow::cancelStopsTheWholeClosing_data()
{
    // A row names the command and the buttons pressed, in the order of the questions. An empty
    // command stands for closing the main window itself.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("answers");

    const QList<int> cancelFirst{QMessageBox::Cancel};
    const QList<int> cancelSecond{QMessageBox::Discard, QMessageBox::Cancel};
    QTest::newRow("quit, cancel at the first") << QStringLiteral("actionExit") << cancelFirst;
    QTest::newRow("close all, cancel at the first") << QStringLiteral("actionCloseAll") << cancelFirst;
    QTest::newRow("close button, cancel at the first") << QString() << cancelFirst;
    QTest::newRow("close all, cancel at the second") << QStringLiteral("actionCloseAll") << cancelSecond;
    QTest::newRow("quit, cancel at the second") << QStringLiteral("actionExit") << cancelSecond;
}

// Cancel at any of the questions that closing several projects asks stops
// the whole command: the projects not asked yet stay without a question,
// and the program stays.
void TestMainWindow::cancelStopsTheWholeClosing()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, answers);

    // Three projects, so that after a Cancel at the second question there is still one that must
    // not be asked. All are edited and would each ask.
    for (const QString &name : {QStringLiteral("Museum"), QStringLiteral("Park"), QStringLiteral("Garden")}) {
        QVERIFY(m_window->openRecentFile(writeProject(m_work->path(), name, {"hall"})));
        m_window->currentMdiChild()->document()->stageWidth = 1024;
    }
    for (int answer : answers)
        m_ui->messageAnswers << QMessageBox::StandardButton(answer);
    if (command.isEmpty())
        QVERIFY(!m_window->close());
    else
        action(*m_window, command.toLatin1().constData())->trigger();
    settle();

    // As many questions as answers, so none came after the Cancel. With two answers the first
    // project was discarded and two of three are left; with a single Cancel all three are.
    QCOMPARE(m_ui->messages().size(), answers.size());
    QVERIFY(m_ui->messageAnswers.isEmpty());
    // Those asked before the Cancel went as answered; the rest stay.
    QCOMPARE(m_window->projectWindows().size(), 3 - (answers.size() - 1));
    QVERIFY(m_window->isVisible());
    // The projects that stay have kept their unsaved width: being spared must not mean being
    // reloaded or reset.
    for (MdiChild *window : m_window->projectWindows())
        QCOMPARE(window->document()->stageWidth, 1024);
}

// Whichever project window is active, the docks, the undo group, the tool box and the active
// folder have to belong to it. The test switches back and forth and then closes one of the two.
void TestMainWindow::docksFollowTheActiveProject()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *museumWindow = m_window->projectWindows().at(0);
    MdiChild *parkWindow = m_window->projectWindows().at(1);
    QUndoGroup *group = m_window->undoGroup();

    // The spies count the tool choices that reach each document. A dock that stayed connected to
    // the project before would show up as a signal in the wrong one.
    QSignalSpy museumTools(museumWindow->document(), &LxDocument::setWidgetType);
    QSignalSpy parkTools(parkWindow->document(), &LxDocument::setWidgetType);
    QAbstractButton *hotspotTool =
        m_window->toolBoxDock()->findChild<QButtonGroup *>()->button(WidgetType::Hotspot);

    QCOMPARE(group->activeStack(), panoStack(parkWindow));
    QCOMPARE(activeProjectFolder(), QFileInfo(park).absolutePath());
    QCOMPARE(m_window->propertyDock()->document(), parkWindow->document());
    QCOMPARE(m_window->componentList()->document(), parkWindow->document());
    QCOMPARE(m_window->componentList()->model()->index(0, 0).data().toString(), QStringLiteral("lake"));
    // A tool chosen reaches the active project only.
    hotspotTool->click();
    QCOMPARE(parkTools.last().at(0).toInt(), int(WidgetType::Hotspot));
    QVERIFY(museumTools.isEmpty());

    // With two windows, Previous and Next both lead to the other one.
    action(*m_window, "actionPrevious")->trigger();
    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    QCOMPARE(group->activeStack(), panoStack(museumWindow));
    QCOMPARE(activeProjectFolder(), QFileInfo(museum).absolutePath());
    // The document holds the group as well, because the stacks of its own records are made active
    // through it.
    QCOMPARE(museumWindow->document()->undoGroup, group);
    QCOMPARE(m_window->propertyDock()->document(), museumWindow->document());
    // Emptied so that the check after the next click sees new signals and not the one from before
    // the switch.
    parkTools.clear();
    hotspotTool->click();
    QCOMPARE(museumTools.last().at(0).toInt(), int(WidgetType::Hotspot));
    QVERIFY(parkTools.isEmpty());

    // Back and forth: each becomes the edited one again with its own stack.
    action(*m_window, "actionNext")->trigger();
    QCOMPARE(group->activeStack(), panoStack(parkWindow));
    QCOMPARE(parkWindow->document()->editState, int(LxDocument::PanoramaItems));

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    // Closing the active project makes the remaining one active, with its own stack and folder,
    // without any click by the author.
    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    QCOMPARE(group->activeStack(), panoStack(museumWindow));
    QCOMPARE(activeProjectFolder(), QFileInfo(museum).absolutePath());
}

// The tool box and the timeline take turns: on a tour's timeline there is nothing to place, so the
// tool box hides. The state belongs to the project and is restored when its window becomes active
// again.
void TestMainWindow::timelineStateHidesTheToolBox()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    QDockWidget *toolBox = m_window->toolBoxDock();
    QVERIFY(toolBox->isVisible());

    LxDocument *parkDocument = m_window->currentMdiChild()->document();
    // Adding a tour also makes it the current one and enters the timeline, so no further call is
    // needed here.
    parkDocument->addTour();
    QCOMPARE(parkDocument->editState, int(LxDocument::TourTimeline));
    QVERIFY(!toolBox->isVisible());
    // The toggle is off too; otherwise the Window menu could bring the tool box back over a
    // timeline.
    QVERIFY(!toolBox->toggleViewAction()->isEnabled());
    QVERIFY(m_window->timeLineDock()->isVisible());
    QCOMPARE(m_window->timeLineWidget()->tour(), parkDocument->currentTour);

    // The other project is edited on its stage again, with the tool box.
    action(*m_window, "actionPrevious")->trigger();
    QVERIFY(toolBox->isVisible());
    QVERIFY(toolBox->toggleViewAction()->isEnabled());
    QVERIFY(!m_window->timeLineDock()->isVisible());
    QVERIFY(!m_window->timeLineWidget()->tour());
    // The project left on its timeline comes back to it.
    action(*m_window, "actionNext")->trigger();
    QCOMPARE(parkDocument->editState, int(LxDocument::TourTimeline));
    QVERIFY(!toolBox->isVisible());
    QVERIFY(m_window->timeLineDock()->isVisible());
    QCOMPARE(m_window->timeLineWidget()->tour(), parkDocument->currentTour);

    // Closed on its timeline, the last project leaves the window as it
    // starts, with the tool box, and so the next start finds it.
    m_ui->messageAnswers << QMessageBox::Discard << QMessageBox::Discard;
    // Closed in the timeline state, with the tool box hidden. The answers queued before are enough
    // for both projects to ask.
    QVERIFY(m_window->close());
    QVERIFY(m_window->projectWindows().isEmpty());
    QVERIFY(!toolBox->isHidden());
    QVERIFY(m_window->timeLineDock()->isHidden());
    QSettings stored(configurationFolder() + QStringLiteral("/Skyloom.ini"), QSettings::IniFormat);
    // The stored layout says that the tool box is shown although it was hidden a moment before.
    // Written as it stood, it would be missing at the next start, with no project to bring it
    // back.
    QCOMPARE(stored.value(QStringLiteral("Layout/Default/toolbox/Visible")).toBool(), true);
    QCOMPARE(stored.value(QStringLiteral("Layout/Default/timeline/Visible")).toBool(), false);
}

// Each page shows the active project's records and imports into that
// project's own folder, whichever project the current directory belongs to.
void TestMainWindow::dataPagesImportIntoTheirOwnProject()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake", "pond"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *museumWindow = m_window->projectWindows().at(0);
    MdiChild *parkWindow = m_window->projectWindows().at(1);
    LxPanoWidget *panos = m_window->panoList();
    auto *panoTable = panos->findChild<QTableView *>(QStringLiteral("pTableView"));
    // The table has no model of its own: it shows the document's, and a switch of projects swaps
    // one for the other.
    QCOMPARE(panoTable->model(), &parkWindow->document()->panoModel);
    QCOMPARE(m_window->mapList()->shownModel(), &parkWindow->document()->mapModel);
    QCOMPARE(parkWindow->document()->currentPano, parkWindow->document()->panoModel.panoAt(0));

    // Both pictures lie outside the two projects, so an import has to copy them into one of the
    // folders, and the test can see which.
    const QString picked = TestSupport::writePicture(m_work->filePath(QStringLiteral("picked/shared.png")),
                                                     QSize(64, 32), Qt::magenta);
    const QString plan = TestSupport::writePicture(m_work->filePath(QStringLiteral("picked/plan.png")),
                                                   QSize(64, 32), Qt::gray);
    action(*m_window, "actionPrevious")->trigger();
    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    QCOMPARE(panoTable->model(), &museumWindow->document()->panoModel);
    // The current directory still belongs to the project opened last.
    QDir::setCurrent(QFileInfo(park).absolutePath());
    m_ui->fileListAnswers << QStringList{picked};
    QVERIFY(TestSupport::chooseFromButtonMenu(panos->findChild<QPushButton *>(QStringLiteral("pAddBtn")),
                                              QStringLiteral("Spherical")));
    m_ui->fileListAnswers << QStringList{plan};
    m_window->mapList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"))->click();

    LxDocument *museumDocument = museumWindow->document();
    QCOMPARE(museumDocument->panoModel.panoNames(), (QStringList{"hall", "shared"}));
    // The imported panorama becomes the current one, and the viewer follows it.
    QCOMPARE(museumDocument->currentPano->name, QStringLiteral("shared"));
    QCOMPARE(museumWindow->scene()->panoPlayer->panoInfo(), museumDocument->currentPano);
    const QString museumFolder = QFileInfo(museum).absolutePath();
    QVERIFY(QFileInfo::exists(museumFolder + QStringLiteral("/pano/shared.png")));
    QVERIFY(QFileInfo::exists(museumFolder + QStringLiteral("/map/plan.png")));
    QCOMPARE(museumDocument->mapModel.rowCount(), 1);
    // Looked for where the current directory points. A copy made relative to that directory would
    // have ended up here.
    QVERIFY(!QFileInfo::exists(QFileInfo(park).absolutePath() + QStringLiteral("/pano/shared.png")));
    QCOMPARE(parkWindow->document()->panoModel.rowCount(), 2);

    // Tours are added to the active project.
    m_window->tourList()->findChild<QPushButton *>(QStringLiteral("pAddBtn"))->click();
    QCOMPARE(museumDocument->tourModel.rowCount(), 1);
    QCOMPARE(parkWindow->document()->tourModel.rowCount(), 0);

    // Closing the last project leaves the pages empty and disabled.
    m_ui->messageAnswers << QMessageBox::Discard << QMessageBox::Discard;
    action(*m_window, "actionCloseAll")->trigger();
    settle();
    QVERIFY(m_window->projectWindows().isEmpty());
    // The table still has a model, an empty one. It no longer points at that of the closed
    // document, which is gone.
    QCOMPARE(panoTable->model()->rowCount(), 0);
    QCOMPARE(m_window->mapList()->shownModel()->rowCount(), 0);
    QVERIFY(!m_window->dataDock()->isEnabled());
}

// Checks the two ways to show and hide the data dock, the tool bar's action and the entry in the
// Window menu. Both have to follow the dock's real state, so they can be mixed.
void TestMainWindow::dataWindowToggles()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    QDockWidget *data = m_window->dataDock();
    QVERIFY(data->isEnabled());
    QVERIFY(data->isVisible());

    QAction *dataWindow = action(*m_window, "actionDataWindow");
    QCOMPARE(dataWindow->toolTip(), QStringLiteral("Data Window"));
    dataWindow->trigger();
    QVERIFY(data->isHidden());
    dataWindow->trigger();
    QVERIFY(data->isVisible());

    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    // Opening the menu on the screen would block the test. Sending its signal is enough to have
    // the entries filled in as they would be for the author.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction *toggle = data->toggleViewAction();
    QVERIFY(menu->actions().contains(toggle));
    QCOMPARE(menu->actions().indexOf(toggle), 2);
    QCOMPARE(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
    // The dock is visible at this point, shown by the other action. If the entry had kept a state
    // of its own, this would show it once more instead of hiding it.
    toggle->trigger();
    QVERIFY(data->isHidden());
}

// The timeline dock shows the tour being edited, in place of the tool box,
// and lets go of it when its project closes.
void TestMainWindow::timelineDockEditsTheCurrentTour()
{
    // The museum fixture is used because it holds a tour, "Walk", with two layers; projects from
    // writeProject() have none.
    const QString path = copyMuseum(m_work->path());
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->openRecentFile(path));
    LxDocument *document = m_window->currentMdiChild()->document();
    QDockWidget *timeLineDock = m_window->timeLineDock();
    TimeLineWidget *timeline = m_window->timeLineWidget();
    QCOMPARE(timeLineDock->objectName(), QStringLiteral("pTimeLineDockWidget"));
    QCOMPARE(timeLineDock->widget(), timeline);
    // The title is read from a label, since the dock has its own title bar widget in place of the
    // usual one.
    QCOMPARE(qobject_cast<QLabel *>(timeLineDock->titleBarWidget())->text(), QStringLiteral("TimeLine"));
    QVERIFY(!timeLineDock->isVisible());
    QVERIFY(!timeLineDock->toggleViewAction()->isEnabled());
    // The timeline knows the document from the moment the project opens, though it is hidden until
    // a tour is edited.
    QCOMPARE(timeline->document(), document);

    // The Window menu offers its toggle after the data management dock's.
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QCOMPARE(menu->actions().indexOf(timeLineDock->toggleViewAction()),
             menu->actions().indexOf(m_window->dataDock()->toggleViewAction()) + 1);
    QCOMPARE(timeLineDock->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));

    LxTour *walk = document->tourModel.records.first();
    QCOMPARE(walk->name, QStringLiteral("Walk"));
    // The tour is chosen before the state is entered, so that the timeline has something to show
    // when it appears.
    document->setCurrentTour(walk);
    document->enterEditStatus(LxDocument::TourTimeline);
    QVERIFY(timeLineDock->isVisible());
    QVERIFY(timeLineDock->toggleViewAction()->isEnabled());
    QVERIFY(!m_window->toolBoxDock()->isVisible());
    QVERIFY(!m_window->toolBoxDock()->toggleViewAction()->isEnabled());
    QCOMPARE(timeline->tour(), walk);
    QCOMPARE(timeline->layerEditor()->tour(), walk);
    QCOMPARE(walk->layers.size(), 2);

    // Leaving the timeline turns everything round: the dock hides, its toggle goes off, and the
    // tool box is back with its own toggle.
    document->enterEditStatus(LxDocument::PanoramaItems);
    QVERIFY(!timeLineDock->isVisible());
    QVERIFY(!timeLineDock->toggleViewAction()->isEnabled());
    QVERIFY(m_window->toolBoxDock()->isVisible());
    QVERIFY(m_window->toolBoxDock()->toggleViewAction()->isEnabled());

    // Closed while on show: hovering and resizing read nothing of it.
    document->enterEditStatus(LxDocument::TourTimeline);
    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    QVERIFY(m_window->projectWindows().isEmpty());
    QVERIFY(!timeline->document());
    QVERIFY(!timeline->tour());
    QVERIFY(!timeLineDock->isEnabled());
    // Sent by hand to the frame editor, since the dock is disabled and the pointer could not reach
    // it. The editor must cope with a move over frames that no longer exist.
    QMouseEvent hover(QEvent::MouseMove, QPointF(40, 30), QPointF(40, 30), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(timeline->frameEditor(), &hover);
    // Floating, showing and resizing force a new layout and a repaint, the two moments at which a
    // leftover pointer to the tour would be used.
    timeLineDock->setFloating(true);
    timeLineDock->show();
    timeLineDock->resize(700, 260);
    QCoreApplication::processEvents();
    QVERIFY(!timeline->grab().isNull());
}

// The resource dock shares its place with the data dock, so being shown is not enough: each way of
// showing it also has to bring it to the front.
void TestMainWindow::resourceWindowToggles()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    LxDocument *document = m_window->currentMdiChild()->document();
    const LxPopWndModel *projectWindows = &document->popWndModel;
    QCOMPARE(m_window->popupWindowList()->shownModel(), projectWindows);
    QDockWidget *data = m_window->dataDock();
    ResourceDockWidget *resources = m_window->resourceDock();
    QVERIFY(resources->isEnabled());
    QVERIFY(resources->isHidden());

    // The two share a place: the one shown last comes to the front.
    const auto inFront = [](QDockWidget *dock) {
        // A dock behind another in the same place still reports isVisible() as true, but none of
        // it can be seen. The empty visible region tells the two apart, after the pending layout
        // work has been done.
        QCoreApplication::processEvents();
        return dock->isVisible() && !dock->visibleRegion().isEmpty();
    };
    QAction *resourcesWindow = action(*m_window, "actionResourcesWindow");
    QCOMPARE(resourcesWindow->toolTip(), QStringLiteral("Resources Window"));
    resourcesWindow->trigger();
    QVERIFY(resources->isVisible());
    QVERIFY(inFront(resources));
    QVERIFY(data->isVisible() && !inFront(data));

    // One shown hides both; both hidden shows both, the lists in front.
    QAction *closeAll = action(*m_window, "actionCloseAllWindow");
    QCOMPARE(closeAll->toolTip(), QStringLiteral("Close All Window"));
    // Hides one of the two, so that the next command starts with a mixed state: the resources
    // shown, the lists not.
    data->hide();
    closeAll->trigger();
    QVERIFY(data->isHidden() && resources->isHidden());
    closeAll->trigger();
    QVERIFY(data->isVisible() && resources->isVisible());
    QVERIFY(inFront(data) && !inFront(resources));

    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction *toggle = resources->toggleViewAction();
    // Only the order is checked here, not the exact place, since other docks have entries between
    // or before them.
    QVERIFY(menu->actions().indexOf(toggle) > menu->actions().indexOf(data->toggleViewAction()));
    QCOMPARE(toggle->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // Shown again from the Window menu, it comes to the front too.
    toggle->trigger();
    QVERIFY(resources->isHidden());
    toggle->trigger();
    QVERIFY(inFront(resources) && !inFront(data));

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    QVERIFY(!resources->isEnabled());
    // The pointer is compared and not followed: the model it points to went with the project. The
    // page must be showing another one by now.
    QVERIFY(m_window->popupWindowList()->shownModel() != projectWindows);
}

// Switching between projects again and again must not add up. If each activation connected the
// document once more, discarding a new project would drop several recent files instead of its own
// entry.
void TestMainWindow::repeatedActivationsDropOneEntry()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString folder = m_work->filePath(QStringLiteral("Fresh"));
    QVERIFY(createProjectFolders(folder));
    const QString fresh = folder + QStringLiteral("/Fresh.lx");
    RecentFilesMenu *recent = m_window->recentFilesMenu();
    for (const char *other : {"/a/A.lx", "/b/B.lx", "/c/C.lx"})
        recent->addRecentFile(QLatin1String(other));
    // New entries go to the top, so the list now reads Fresh, museum, C, B, A.
    recent->addRecentFile(museum);
    recent->addRecentFile(fresh);

    QVERIFY(m_window->openRecentFile(museum));
    m_window->createMdiChild(new LxDocument(fresh));
    // Eight switches, each making the other window active. The pairs cancel out, so the new
    // project is the active one again at the end.
    for (int i = 0; i < 4; ++i) {
        action(*m_window, "actionNext")->trigger();
        action(*m_window, "actionPrevious")->trigger();
    }
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, fresh);

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    // Just the discarded project is gone and the other four keep their order. One removal too many
    // would have taken the museum, the next in the list.
    QCOMPARE(recent->files(), (QStringList{museum, "/c/C.lx", "/b/B.lx", "/a/A.lx"}));
}

// The Window menu lists the open projects with a number and a check mark on the active one, and
// choosing an entry makes that project active. Ten projects reach past the single digits.
void TestMainWindow::windowMenuListsProjects()
{
    for (int i = 1; i <= 10; ++i)
        m_window->createMdiChild(new LxDocument(QStringLiteral("/work/Tour%1/Tour%1.lx").arg(i)));
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QMetaObject::invokeMethod(menu, "aboutToShow");

    QStringList entries;
    QAction *checked = nullptr;
    for (QAction *entry : menu->actions()) {
        // Tells the project entries from the toggles of the docks, which can be checked as well
        // but do not end in the file extension.
        if (entry->isCheckable() && entry->text().endsWith(QLatin1String(".lx"))) {
            entries << entry->text();
            if (entry->isChecked())
                checked = entry;
        }
    }
    QCOMPARE(entries.size(), 10);
    // The numbers 1 to 9 carry a mnemonic, so a key press chooses them. Entry 10 has none: its
    // first digit is already taken by entry 1.
    QCOMPARE(entries.first(), QStringLiteral("&1 Tour1.lx"));
    QCOMPARE(entries.at(8), QStringLiteral("&9 Tour9.lx"));
    QCOMPARE(entries.last(), QStringLiteral("10 Tour10.lx"));
    // The project created last is the active one, so it has the check mark.
    QCOMPARE(checked->text(), QStringLiteral("10 Tour10.lx"));

    // The action is found first and triggered after the loop, because activating a project may
    // change the menu's entries while they are being gone through.
    QAction *first = nullptr;
    for (QAction *entry : menu->actions()) {
        if (entry->text() == QLatin1String("&1 Tour1.lx"))
            first = entry;
    }
    first->trigger();
    QCOMPARE(m_window->currentMdiChild()->document()->filePath, QStringLiteral("/work/Tour1/Tour1.lx"));
}

// Two commands hide and show the items of the skin and those of the current panorama. Each has to
// leave the other kind alone, and the component list has to agree with what is shown.
void TestMainWindow::showHideToggles()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    LxDocument *document = m_window->currentMdiChild()->document();
    auto *skinItem = new FakeWidgetItem;
    auto *panoItem = new FakeWidgetItem;
    // Put straight into the lists, without an undo step or the tool box. The commands go through
    // these lists, so the items need not have been placed by the author.
    document->stageItems.append(skinItem);
    document->currentPano->items.append(panoItem);

    QAction *global = action(*m_window, "actionShowHideGlobalItem");
    QAction *local = action(*m_window, "actionShowHideLocalItem");
    global->trigger();
    QVERIFY(!skinItem->isVisible());
    QVERIFY(panoItem->isVisible());
    global->trigger();
    QVERIFY(skinItem->isVisible());

    // The component list shows the hidden item unchecked.
    WidgetTreeModel *components = m_window->componentList()->model();
    // Each toggle rebuilds the list, so its indexes are taken afresh.
    const auto panoRowState = [components] {
        // Looks up the panorama's row and then its first child, the item. An index kept from
        // before a toggle would be void after the list was rebuilt.
        const QModelIndex hall = components->index(0, 0);
        return components->index(0, 0, hall).data(Qt::CheckStateRole).toInt();
    };
    QCOMPARE(components->index(0, 0).data().toString(), QStringLiteral("hall"));
    local->trigger();
    QVERIFY(!panoItem->isVisible());
    QVERIFY(skinItem->isVisible());
    QCOMPARE(panoRowState(), int(Qt::Unchecked));
    local->trigger();
    QVERIFY(panoItem->isVisible());
    QCOMPARE(panoRowState(), int(Qt::Checked));

    // Nothing to toggle without a current panorama.
    document->currentPano = nullptr;
    local->trigger();
    QVERIFY(panoItem->isVisible());
    // The test takes its item out of the list before deleting it, so the document is left with no
    // pointer to a deleted item when it closes.
    document->stageItems.removeOne(skinItem);
    delete skinItem;
}

// Pairs a menu entry with the tip of the tool bar button that has to do the same. The object names
// are those of the program, odd spelling included, since the lookup goes by them.
void TestMainWindow::arrangeCommandsReachTheStage_data()
{
    QTest::addColumn<QString>("menuEntry");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("left") << "actionLeft_Align" << "Align Left";
    QTest::newRow("right") << "actionRight_Align" << "Align Right";
    QTest::newRow("top") << "actionTop_Align" << "Align Top";
    QTest::newRow("bottom") << "actionBottom_Align" << "Align Bottom";
    QTest::newRow("center is vertical") << "actionCenter_Align" << "Align Vertical Center";
    QTest::newRow("middle is horizontal") << "actionHoritonal_Center_Align" << "Align Horizontal Center";
    QTest::newRow("center spacing") << "actionCenter_Equal_Space" << "Align Horizontal Equal Space";
    QTest::newRow("middle spacing") << "actionMiddle_Equal_Space" << "Align Vertical Equal Space";
}

// The View menu and the tool bar reach the same operation of the active
// stage, undone in one step.
void TestMainWindow::arrangeCommandsReachTheStage()
{
    QFETCH(QString, menuEntry);
    QFETCH(QString, toolTip);

    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    QVERIFY(m_window->openRecentFile(path));
    LxDocument *document = m_window->currentMdiChild()->document();
    LxPanoInfo *garden = document->panoModel.panoAt(1);
    // Three corners at unequal distances, 10, 300, 400 across and 20, 300, 400 down. No line is
    // shared and no gap is equal, so each of the eight commands has to move something.
    const QList<QPointF> start = {{10, 20}, {300, 300}, {400, 400}};
    QList<FakeWidgetItem *> items;
    for (const QPointF &corner : start) {
        auto *item = new FakeWidgetItem(WidgetType::Hotspot);
        item->setPos(corner);
        // The items are added while another panorama is current; making this one current below is
        // what brings them onto the stage.
        garden->items.append(item);
        items << item;
    }
    document->setCurrentPano(garden);
    for (FakeWidgetItem *item : items)
        item->setSelected(true);
    const auto corners = [&items] {
        QList<QPointF> result;
        for (const FakeWidgetItem *item : items)
            result << item->pos();
        return result;
    };

    action(*m_window, menuEntry.toLatin1().constData())->trigger();
    const QList<QPointF> arranged = corners();
    // Guards the comparison at the end: if the menu entry did nothing, a button that did nothing
    // would match it.
    QVERIFY(arranged != start);
    // A single undo has to bring all three back, so the command is one step however many items it
    // moves.
    m_window->undoGroup()->undo();
    QCOMPARE(corners(), start);

    QAction *button = nullptr;
    for (QAction *candidate : m_window->findChildren<QAction *>()) {
        // The menu entries carry a text and the tool bar's buttons do not, which tells two actions
        // with the same tip apart.
        if (candidate->toolTip() == toolTip && candidate->text().isEmpty())
            button = candidate;
    }
    QVERIFY(button);
    button->trigger();
    QCOMPARE(corners(), arranged);
}

// Run under AddressSanitizer this catches anything of the stage that reaches
// the document while the two are taken apart.
void TestMainWindow::closingWithItemsOnTheStage()
{
    // Both projects get an item on the panorama and one on the skin, selected, so that scene and
    // document share as much as possible when they are taken down.
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    for (MdiChild *window : m_window->projectWindows()) {
        LxDocument *document = window->document();
        // The last panorama is used: in the museum that is not the one shown on opening, so the
        // items arrive by a change of the current record.
        LxPanoInfo *last = document->panoModel.panoAt(document->panoModel.rowCount() - 1);
        auto *item = new FakeWidgetItem;
        last->items.append(item);
        auto *skinItem = new FakeWidgetItem;
        document->stageItems.append(skinItem);
        document->setCurrentPano(last);
        // Going to the skin and back makes the scene take in both lists; the checks below make
        // sure that both items really are on it before anything closes.
        document->enterEditStatus(LxDocument::GlobalSkin);
        document->enterEditStatus(LxDocument::PanoramaItems);
        QCOMPARE(item->scene(), window->scene());
        QCOMPARE(skinItem->scene(), window->scene());
        item->setSelected(true);
        skinItem->setSelected(true);
        QVERIFY(item->isSelected());
    }

    // One closes through its prompt, the other goes with the main window.
    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    QCOMPARE(m_window->projectWindows().size(), 1);
    // Destroys the main window with a project still open and no prompt. m_window is void from here
    // on.
    m_app->window.reset();
    settle();
}

// A project can hold one web map. The tool makes it, goes off while it exists, and follows undo
// and redo; the panel lets go of it when the project closes.
void TestMainWindow::webMapToolMakesTheOneWebMap()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(museum));
    MdiChild *window = m_window->projectWindows().first();
    LxDocument *document = window->document();
    document->enterEditStatus(LxDocument::GlobalSkin);
    QAbstractButton *webMapTool =
        m_window->toolBoxDock()->findChild<QButtonGroup *>()->button(WidgetType::WebMap);
    QVERIFY(webMapTool->isEnabled());

    webMapTool->click();
    LxView *view = window->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->mapFromScene(window->scene()->stageFrame->sceneBoundingRect().center()));
    QVERIFY(document->gmapItem());
    // The counter holds the number for the next name: it was 1 and the map just made has used it
    // up.
    QCOMPARE(GMapItem::nameCounter, 2);
    // One web map a project: the tool is off while it exists.
    QVERIFY(!webMapTool->isEnabled());
    // The tool has to follow the document and not the click: undoing takes the map away and turns
    // the tool on, redoing turns it off again.
    m_window->undoGroup()->activeStack()->undo();
    QVERIFY(!document->gmapItem());
    QVERIFY(webMapTool->isEnabled());
    m_window->undoGroup()->activeStack()->redo();
    QVERIFY(!webMapTool->isEnabled());

    // Selecting the web map shows its panel.
    GMapItem *item = document->gmapItem();
    // The redo may leave the map selected. Clearing first makes the click the cause of the panel
    // that is checked next.
    window->scene()->clearSelection();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(item->sceneBoundingRect().center()));
    PropertyDockWidget *dock = m_window->propertyDock();
    auto *panel = static_cast<GMapProWidget *>(dock->panel(GMapItem::Type));
    QCOMPARE(dock->shownPanel(), panel);
    QCOMPARE(panel->boundItems(), QList<GMapItem *>{item});

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    QVERIFY(m_window->projectWindows().isEmpty());
    // The panel outlives the project, so it has to drop both the items it edited and the live map;
    // either would point at something deleted.
    QVERIFY(panel->boundItems().isEmpty());
    QVERIFY(!panel->liveMap());
    // The next project numbers its web map afresh.
    QVERIFY(m_window->openRecentFile(museum));
    // Reopened with no web map in the file, since the changes were discarded. The counter is
    // shared by the class, so opening a project has to set it back.
    QCOMPARE(GMapItem::nameCounter, 1);
}

// The Edit menu: Undo and Redo, then Cut, Copy, Paste and Delete with their
// keys and pictures; Copy and Delete do what the stage's keys do, Cut and
// Paste have nothing to do and stay off.
void TestMainWindow::editMenuCopiesAndDeletes()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(museum));
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuEdit"));
    QStringList entries;
    for (QAction *entry : menu->actions()) {
        // The texts of Undo and Redo can change with the command at hand, so they are left out of
        // the comparison. This is why their expected entries have two spaces between name and key.
        const bool undoOrRedo = entry->objectName() == QLatin1String("actionUndo")
                                || entry->objectName() == QLatin1String("actionRedo");
        entries << (entry->isSeparator() ? QStringLiteral("|")
                                         : QStringLiteral("%1 %2 %3").arg(entry->objectName(),
                                                                          undoOrRedo ? QString() : entry->text(),
                                                                          entry->shortcut().toString()));
        if (!entry->isSeparator())
            QVERIFY2(!entry->icon().pixmap(24, 24).isNull(), qPrintable(entry->objectName()));
    }
    QCOMPARE(entries, (QStringList{QStringLiteral("actionUndo  Ctrl+Z"), QStringLiteral("actionRedo  Ctrl+Y"),
                                   QStringLiteral("|"), QStringLiteral("actionCut Cut Ctrl+X"),
                                   QStringLiteral("actionCopy Copy Ctrl+C"), QStringLiteral("actionPaste Paste Ctrl+V"),
                                   QStringLiteral("actionDelete Delete Del")}));
    // Cut and Paste are listed in the menu but must be off even with a project open.
    QVERIFY(!action(*m_window, "actionCut")->isEnabled());
    QVERIFY(!action(*m_window, "actionPaste")->isEnabled());

    MdiChild *window = m_window->projectWindows().first();
    LxDocument *document = window->document();
    document->enterEditStatus(LxDocument::GlobalSkin);
    m_window->toolBoxDock()->findChild<QButtonGroup *>()->button(WidgetType::Button)->click();
    LxView *view = window->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->mapFromScene(window->scene()->stageFrame->sceneBoundingRect().center()));
    QCOMPARE(document->stageItems.size(), 1);
    // The item just placed is still selected. Clearing and selecting by hand makes the selection
    // for Copy certain.
    window->scene()->clearSelection();
    document->stageItems.first()->setSelected(true);
    action(*m_window, "actionCopy")->trigger();
    QCOMPARE(document->stageItems.size(), 2);
    window->scene()->clearSelection();
    // The copy is appended behind the original, so the last item is the one to be deleted, and one
    // item is left.
    document->stageItems.last()->setSelected(true);
    action(*m_window, "actionDelete")->trigger();
    QCOMPARE(document->stageItems.size(), 1);
}

// Closes one window and builds another from the stored settings: the place and size of the window,
// the state of each dock and the recent files have to come back the same.
void TestMainWindow::layoutAndRecentFilesSurviveRestart()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    m_ui->fileAnswers << path;
    action(*m_window, "actionOpen")->trigger();
    m_window->recentFilesMenu()->addRecentFile(QStringLiteral("/older/Older.lx"));
    m_window->showNormal();
    // Places and sizes that the screen shows whole, the window's least
    // width too: one that it does not is brought onto it (tst_windowfit).
    m_window->setGeometry(10, 50, 700, 500);
    // Read back instead of assuming the numbers given: the position includes the window's frame,
    // and the platform may have adjusted either value.
    const QPoint position = m_window->pos();
    const QSize size = m_window->size();
    // Each dock floats, hidden, at a place and in a size of its own.
    QList<QPoint> dockPositions;
    QList<QSize> dockSizes;
    const QList<QDockWidget *> docks = docksOf(*m_window);
    for (int i = 0; i < docks.size(); ++i) {
        QDockWidget *dock = docks.at(i);
        dock->setFloating(true);
        // Each dock gets a place of its own, such as 120, 130 for the first and 160, 160 for the
        // second, so that two docks with swapped settings would be noticed.
        dock->move(120 + 40 * i, 130 + 30 * i);
        // Made larger than it was, so the stored size differs from the one a dock starts with, but
        // no larger than 500 each way. The dock's own limits may cut it further, so the result is
        // read back below.
        dock->resize((dock->size() + QSize(30, 40)).boundedTo(QSize(500, 500)));
        dock->hide();
        dockPositions << dock->pos();
        dockSizes << dock->size();
    }

    m_ui->messageAnswers << QMessageBox::Discard;
    // The layout is written as the window closes. The queued answer covers the question about
    // changes, should there be one.
    QVERIFY(m_window->close());
    // The first window goes before the second is built, as with two runs of the program. m_window
    // is void after this.
    m_app->window.reset();
    settle();

    QSettings stored(configurationFolder() + QStringLiteral("/Skyloom.ini"), QSettings::IniFormat);
    stored.beginGroup(QStringLiteral("Layout/Default"));
    // Checks the names in the settings file, not just the effect: changing one would lose the
    // layouts that authors have stored.
    QCOMPARE(stored.childGroups(),
             (QStringList{"ModelDockWidget", "Resource", "mainwindow", "property", "timeline", "toolbox"}));
    stored.beginGroup(QStringLiteral("mainwindow"));
    QCOMPARE(stored.childKeys(), (QStringList{"Position", "Size"}));
    stored.endGroup();
    for (const char *dock : {"ModelDockWidget", "Resource", "property", "toolbox"}) {
        stored.beginGroup(QLatin1String(dock));
        QCOMPARE(stored.childKeys(), (QStringList{"Floating", "Position", "Size", "Visible"}));
        stored.endGroup();
    }
    stored.endGroup();

    // Built directly and not by the fixture, so that nothing but the stored settings has a say in
    // its state.
    MainWindow restarted;
    QCOMPARE(restarted.pos(), position);
    QCOMPARE(restarted.size(), size);
    const QList<QDockWidget *> restored = docksOf(restarted);
    for (int i = 0; i < restored.size(); ++i) {
        QDockWidget *dock = restored.at(i);
        QVERIFY2(dock->isFloating(), qPrintable(dock->objectName()));
        QVERIFY2(dock->isHidden(), qPrintable(dock->objectName()));
        QCOMPARE(dock->pos(), dockPositions.at(i));
        QCOMPARE(dock->size(), dockSizes.at(i));
    }
    // The file added last stands first, and opening the project before it put that one second.
    QCOMPARE(restarted.recentFilesMenu()->files(), (QStringList{"/older/Older.lx", path}));
}

// While the program runs, the author types the feedback address into the
// settings file, as the Help menu's warning asks, and another instance
// stores the project it opened: Help > Feedback finds the address at once,
// and closing keeps both, this window's project before the other's.
void TestMainWindow::settingsWrittenMeanwhileStay()
{
    // The settings as the program found them when it started.
    QVERIFY(syncAppSettings());
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    m_ui->fileAnswers << path;
    action(*m_window, "actionOpen")->trigger();
    QCOMPARE(m_window->recentFilesMenu()->files(), QStringList{path});
    const QString ini = configurationFolder() + QStringLiteral("/Skyloom.ini");
    // Writes the whole file behind the program's back, as an editor or another instance would. The
    // settings in memory, read before, know nothing of either entry.
    QVERIFY(TestSupport::writeFile(ini, "[Web]\nFeedback=https://www.skyloom.example/support.php\n\n"
                                        "[recentFiles]\nfile0=/other/Park.lx\nfile1=\n"));

    m_ui->calls.clear();
    action(*m_window, "actionFeed_back")->trigger();
    QCOMPARE(m_ui->calls.size(), 1);
    // The fake service records opening an address like any other call, with the address in the
    // field used for folders. No browser is started.
    QCOMPARE(m_ui->calls.first().kind, QStringLiteral("openUrl"));
    QCOMPARE(m_ui->calls.first().dir, QStringLiteral("https://www.skyloom.example/support.php"));

    QVERIFY(m_window->close());
    const QByteArray written = TestSupport::readAll(ini);
    QVERIFY2(written.contains("Feedback=https://www.skyloom.example/support.php\n"), written.constData());
    // The program merges with what it finds when it stores: its own file comes first and the
    // other's moves down one place. Writing just its own list would have lost the other's entry.
    QVERIFY2(written.contains("file0=" + path.toUtf8() + "\nfile1=/other/Park.lx\n"), written.constData());
}

// The property dock stands on the right and has its toggle in the Window menu, which hides it and
// brings it back.
void TestMainWindow::propertyDockTogglesOnTheRight()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    PropertyDockWidget *dock = m_window->propertyDock();
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    QVERIFY(dock->isEnabled());
    QVERIFY(dock->isVisible());

    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QAction *toggle = dock->toggleViewAction();
    // Second in the menu; the data dock's toggle comes right after it.
    QCOMPARE(menu->actions().indexOf(toggle), 1);
    QCOMPARE(toggle->text(), QStringLiteral("Property"));
    toggle->trigger();
    QVERIFY(dock->isHidden());
    toggle->trigger();
    QVERIFY(dock->isVisible());
}

// The property panel of a pop-up window of the project that closes goes with
// it; under AddressSanitizer this also shows that nothing reaches the window.
void TestMainWindow::closingAProjectWhosePanelIsBound()
{
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *museumWindow = m_window->projectWindows().at(0);
    LxDocument *parkDocument = m_window->currentMdiChild()->document();
    auto *info = new PopWindow;
    info->name = QStringLiteral("Info");
    parkDocument->popWndModel.addPopWindow(info);
    // The window is chosen before its editing state is entered, since that state shows the current
    // pop-up window on the stage.
    parkDocument->setCurrentPopWnd(info);
    parkDocument->enterEditStatus(LxDocument::PopupWindowItems);
    info->setSelected(true);
    PropertyDockWidget *dock = m_window->propertyDock();
    auto *panel = static_cast<PopupWndProWidget *>(dock->panel(PopWindow::Type));
    QCOMPARE(dock->shownPanel(), panel);
    // The panel holds a pointer to the pop-up window, which is owned by the document about to
    // close. This is the link that has to be cut in time.
    QCOMPARE(panel->boundWindows(), QList<PopWindow *>{info});

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();

    QCOMPARE(m_window->currentMdiChild(), museumWindow);
    QCOMPARE(dock->document(), museumWindow->document());
    QVERIFY(panel->boundWindows().isEmpty());
    // The museum's first panorama is current again and its panel on show.
    auto *panoPanel = static_cast<LxPanoProWidget *>(dock->panel(PropertyDockWidget::PanoramaSubject));
    // The panel follows the project that became active without any click, so the dock is not left
    // with the panel of a window that no longer exists.
    QCOMPARE(dock->shownPanel(), panoPanel);
    QCOMPARE(panoPanel->pano(), museumWindow->document()->currentPano);
    QCOMPARE(dock->stagePanel()->document(), museumWindow->document());

    m_ui->messageAnswers << QMessageBox::Discard;
    action(*m_window, "actionClose")->trigger();
    settle();
    // With the last project gone the dock and the component list hold no document at all, and the
    // list has no rows.
    QVERIFY(!dock->document());
    QVERIFY(!dock->isEnabled());
    QVERIFY(!m_window->componentList()->document());
    QCOMPARE(m_window->componentList()->model()->rowCount(), 0);
}

// A button made with the tool on the skin and edited in the property dock,
// all by the author's own clicks and keys.
void TestMainWindow::buttonEditedInTheDock()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *child = m_window->currentMdiChild();
    LxDocument *document = child->document();
    document->enterEditStatus(LxDocument::GlobalSkin);
    m_window->toolBoxDock()->findChild<QButtonGroup *>()->button(WidgetType::Button)->click();
    // The point is given in the stage's own coordinates and mapped to the scene. Centring the view
    // on it first makes sure that the click lands inside the visible part.
    const QPointF target = child->scene()->stageFrame->mapToScene(200, 150);
    child->view()->centerOn(target);
    QTest::mouseClick(child->view()->viewport(), Qt::LeftButton, {}, child->view()->mapFromScene(target));
    QCOMPARE(document->stageItems.size(), 1);
    auto *button = dynamic_cast<ButtonItem *>(document->stageItems.first());
    QVERIFY(button);
    PropertyDockWidget *dock = m_window->propertyDock();
    auto *panel = qobject_cast<ButtonProWidget *>(dock->panel(ButtonItem::Type));
    QVERIFY(panel);
    QCOMPARE(dock->shownPanel(), panel);
    // The item just placed is selected, which shows its panel and binds it. All later edits in the
    // test go through this panel.
    QCOMPARE(panel->boundButton(), button);

    TestSupport::typeAndEnter(panel->pXLineEdit, QStringLiteral("100"));
    TestSupport::typeAndEnter(panel->pYLineEdit, QStringLiteral("100"));
    QCOMPARE(button->pos(), QPointF(100, 100));
    QCOMPARE(panel->pXLineEdit->text(), QStringLiteral("100"));

    // A picture from elsewhere is copied into the project and resizes the
    // button around its centre.
    const QString wide = TestSupport::writePicture(m_work->filePath(QStringLiteral("wide.png")), {48, 16}, Qt::yellow);
    m_ui->fileAnswers = {wide};
    QTest::mouseClick(panel->pNormalFilePickerCtrl->findChild<QPushButton *>(), Qt::LeftButton);
    // The button was 32 by 32 at 100, 100, so its centre is 116, 116. With a picture of 48 by 16
    // the corner moves to 116 - 24 = 92 and 116 - 8 = 108.
    QCOMPARE(button->pos(), QPointF(92, 108));
    QCOMPARE(button->rect().size(), QSizeF(48, 16));
    const QString projectFolder = QFileInfo(path).absolutePath();
    // The stored path is relative and uses the platform's separators. It is turned back to slashes
    // before being appended to the folder.
    QVERIFY(QFileInfo::exists(projectFolder + QLatin1Char('/') + QDir::fromNativeSeparators(button->normalImage)));

    // The toggle pictures show with the style.
    QVERIFY(panel->pToggleImageGroupBox->isHidden());
    panel->pButtonTyleComboBox->setCurrentIndex(1);
    QVERIFY(panel->pToggleImageGroupBox->isVisible());

    // The hint picture is named after the button, made safe: it stays in the
    // project's picture folder whatever the name holds.
    button->name = QStringLiteral("../a%1'");
    // The editor runs as a modal dialog inside the click below, so what happens in it has to be
    // scheduled before. The function runs once the dialog's own event loop turns.
    QTimer::singleShot(0, this, [] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        auto *text = editor->findChild<QTextEdit *>();
        // An editor without the text field, or one that does not appear in time, is closed at
        // once. Left open, it would hold the test for ever.
        if (!text || !QTest::qWaitForWindowExposed(editor, workWaitMs)) {
            editor->reject();
            return;
        }
        QTest::keyClicks(text, QStringLiteral("Go on"));
        editor->accept();
    });
    QTest::mouseClick(panel->mHintSet, Qt::LeftButton);
    QCOMPARE(button->hint.text, QStringLiteral("Go on"));
    QCOMPARE(panel->pTipsTextLineEdit->text(), QStringLiteral("Go on"));
    const QFileInfo hintPicture(button->hint.imagePath);
    QCOMPARE(hintPicture.absolutePath(), projectFolder + QStringLiteral("/resource/image"));
    QVERIFY(hintPicture.exists());
    // Where the name would lead if used as it is: "../" climbs from resource/image to resource.
    // Nothing may have been written there.
    QVERIFY(!QFileInfo::exists(projectFolder + QStringLiteral("/resource/a%1'_hint.png")));
}

// The counterpart for panoramas of the button test: a hotspot is placed, moved, given a picture
// and a hint, and then a polygon is drawn and edited in a panel of its own.
void TestMainWindow::hotspotsEditedInTheDock()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *child = m_window->currentMdiChild();
    LxDocument *document = child->document();
    LxScene *scene = child->scene();
    LxView *view = child->view();
    LxPanoInfo *hall = document->panoModel.records.first();
    document->setCurrentPano(hall);
    document->enterEditStatus(LxDocument::PanoramaItems);
    // Turns a point in the viewer's own coordinates into one in the view, where the mouse events
    // go. All positions below are thus given as the viewer sees them.
    const auto at = [&](QPointF viewerPoint) { return view->mapFromScene(scene->panoProxy->mapToScene(viewerPoint)); };
    view->centerOn(scene->panoProxy->mapToScene(150, 120));
    QButtonGroup *tools = m_window->toolBoxDock()->findChild<QButtonGroup *>();
    PropertyDockWidget *dock = m_window->propertyDock();

    tools->button(WidgetType::Hotspot)->click();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({100, 100}));
    QCOMPARE(hall->items.size(), 1);
    auto *hotspot = dynamic_cast<HotspotItem *>(hall->items.first());
    QVERIFY(hotspot);
    auto *panel = qobject_cast<HotspotProWidget *>(dock->panel(HotspotItem::Type));
    QVERIFY(panel);
    QCOMPARE(dock->shownPanel(), panel);
    QCOMPARE(panel->boundHotspot(), hotspot);

    // X and Y place the corner; the centre follows.
    TestSupport::typeAndEnter(panel->pXLineEdit, QStringLiteral("100"));
    TestSupport::typeAndEnter(panel->pYLineEdit, QStringLiteral("40"));
    // The corner is at 100, 40 and the hotspot is 80 by 80, so its centre lies at 140, 80. Typing
    // 60, 60 next brings it to 100, 100, the place where it was put.
    QCOMPARE(hotspot->center, QPointF(140, 80));
    TestSupport::typeAndEnter(panel->pXLineEdit, QStringLiteral("60"));
    TestSupport::typeAndEnter(panel->pYLineEdit, QStringLiteral("60"));
    QCOMPARE(hotspot->center, QPointF(100, 100));

    // A 120 x 40 picture is copied into the project; the hotspot takes its
    // size around its centre, which stays where it was put, over its point
    // of the panorama.
    const WidgetItem::PanoAnchor point = hotspot->panoAnchor;
    const QString wide = TestSupport::writePicture(m_work->filePath(QStringLiteral("wide.png")), {120, 40}, Qt::blue);
    m_ui->fileAnswers = {wide};
    QTest::mouseClick(panel->pNormalFilePickerCtrl->findChild<QPushButton *>(), Qt::LeftButton);
    QCOMPARE(hotspot->rect().size(), QSizeF(120, 40));
    QCOMPARE(hotspot->panoAnchor.imageX, point.imageX);
    QCOMPARE(hotspot->panoAnchor.imageY, point.imageY);
    // Painting makes the viewer place the hotspot anew from its point in the panorama. A centre or
    // point that was lost with the new picture would show after this and not before.
    scene->panoPlayer->grab();
    QCOMPARE(QRectF(hotspot->pos(), hotspot->rect().size()).center(), QPointF(100, 100));
    int pointX = 0;
    int pointY = 0;
    float yaw = 0;
    float pitch = 0;
    // Asks the renderer which point of the picture lies under 100, 100 in the viewer. It has to be
    // the one the hotspot is anchored to, compared in whole pixels.
    scene->panoPlayer->renderer()->screenToPano(100, 100, &pointX, &pointY, &yaw, &pitch);
    QCOMPARE(QPoint(pointX, pointY), QPoint(int(point.imageX), int(point.imageY)));
    const QString projectFolder = QFileInfo(path).absolutePath();
    QCOMPARE(hotspot->absolutePicturePath(hotspot->normalImage), projectFolder + QStringLiteral("/resource/image/wide.png"));

    // A file that is no picture is refused with a warning; nothing changes.
    const QString bad = m_work->filePath(QStringLiteral("bad.png"));
    // Text under the name of a picture, so the refusal has to come from trying to read it and not
    // from the file's extension.
    QVERIFY(TestSupport::writeFile(bad, "not a picture"));
    const QString before = hotspot->normalImage;
    m_ui->fileAnswers = {bad};
    QTest::mouseClick(panel->pNormalFilePickerCtrl->findChild<QPushButton *>(), Qt::LeftButton);
    QCOMPARE(m_ui->messages().size(), 1);
    QCOMPARE(m_ui->messages().first().icon, QMessageBox::Warning);
    QCOMPARE(hotspot->normalImage, before);
    QCOMPARE(hotspot->rect().size(), QSizeF(120, 40));

    // The hint picture stays in the project's picture folder whatever the
    // hotspot is named.
    hotspot->name = QStringLiteral("../a%1'");
    QTimer::singleShot(0, this, [] {
        auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // The hint is accepted without typing. A picture for it is still made, so the name is put
        // to use.
        if (editor)
            editor->accept();
    });
    QTest::mouseClick(panel->mHintSet, Qt::LeftButton);
    const QFileInfo hintPicture(hotspot->hint.imagePath);
    QCOMPARE(hintPicture.absolutePath(), projectFolder + QStringLiteral("/resource/image"));
    QVERIFY(hintPicture.exists());

    // A polygon drawn beside it and then clicked shows its own panel; an
    // opacity of 33 fills it at alpha 84.
    tools->button(WidgetType::PolygonHotspot)->click();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({200, 150}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({300, 150}));
    // A double click sets the last corner and closes the polygon, giving a triangle with corners
    // 200, 150, then 300, 150 and 250, 220.
    TestSupport::doubleClickAt(view->viewport(), at({250, 220}));
    QCOMPARE(hall->items.size(), 2);
    auto *polygon = dynamic_cast<PolyHotspotItem *>(hall->items.last());
    QVERIFY(polygon);
    scene->clearSelection();
    // At this height the triangle reaches from about 218 to 282, so 250, 175 is well inside. The
    // click also misses the hotspot, which lies around 100, 100.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at({250, 175}));
    QVERIFY(polygon->isSelected());
    auto *polygonPanel = qobject_cast<LxCustomHotspotProwidget *>(dock->panel(PolyHotspotItem::Type));
    QVERIFY(polygonPanel);
    QCOMPARE(dock->shownPanel(), polygonPanel);
    QCOMPARE(polygonPanel->boundPolygon(), polygon);
    // A polygon's place follows from its corners, so the field for X is shown but cannot be
    // edited.
    QVERIFY(!polygonPanel->pXLineEdit->isEnabled());
    polygonPanel->pNormalAlphaSliderCtrl->slider()->setFocus();
    // Set to one below the wanted value, so that a single press of the arrow key makes the change
    // as the author would.
    polygonPanel->pNormalAlphaSliderCtrl->slider()->setValue(32);
    QTest::keyClick(polygonPanel->pNormalAlphaSliderCtrl->slider(), Qt::Key_Right);
    QCOMPARE(polygon->normalAlpha, 33);
    // An opacity of 33 in a hundred of 255 is 84.15, cut to 84.
    QCOMPARE(polygon->normalColor.alpha(), 84);
}

void TestMainWindow::webMapHotspotPicturesReachTheMap()
{
    // The default pictures come from a Resources folder of the test's own.
    auto preferences = UserPreferences::instance();
    // The preferences are shared by the whole program and outlive this test. The folder is
    // remembered now, as the guard is made, and put back however the test ends, also when a check
    // fails half way.
    const auto restoreResources = qScopeGuard([preferences, saved = preferences->Resources] {
        preferences->Resources = saved;
    });
    QVERIFY(TestSupport::installDefaultPictures(m_work->filePath(QStringLiteral("Resources"))));
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *child = m_window->currentMdiChild();
    LxDocument *document = child->document();
    LxView *view = child->view();
    auto *page = new FakeWebMapPage;
    // Set before the web map exists, so the live map is on the fake page from the start and no
    // network is needed.
    child->scene()->webMapWidget()->setPage(page);
    document->enterEditStatus(LxDocument::GlobalSkin);
    QButtonGroup *tools = m_window->toolBoxDock()->findChild<QButtonGroup *>();
    tools->button(WidgetType::WebMap)->click();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->mapFromScene(child->scene()->stageFrame->sceneBoundingRect().center()));
    GMapItem *map = document->gmapItem();
    QVERIFY(map);
    TestSupport::doubleClickAt(view->viewport(), view->mapFromScene(map->sceneBoundingRect().center()));
    // The page has to report that it is loaded before scripts and markers can pass between it and
    // the program.
    page->finishLoading(true);
    QCOMPARE(document->editState, int(LxDocument::WebMap));

    tools->button(WidgetType::Hotspot)->click();
    // Plays the page telling that the author put a marker on the map. The leading 3 is the
    // marker's number, which comes back as the first argument of the script checked at the end.
    page->pushMarkerAdded(WidgetType::Hotspot, QStringLiteral("3,31.2,121.5,40,60|"));
    auto *hotspot = dynamic_cast<HotspotItem *>(document->webMapInfo.items.last());
    QVERIFY(hotspot);
    auto *panel = qobject_cast<HotspotProWidget *>(m_window->propertyDock()->panel(HotspotItem::Type));
    QVERIFY(panel);
    QCOMPARE(panel->boundHotspot(), hotspot);

    // A marker keeps its empty rect; the map gets the pictures as absolute
    // file addresses and the new picture's size.
    page->clearScripts();
    // The scripts sent while the marker was made are cleared first, so the comparison below sees
    // just what the new picture causes.
    const QString tall = TestSupport::writePicture(m_work->filePath(QStringLiteral("tall.png")), {24, 32}, Qt::red);
    m_ui->fileAnswers = {tall};
    QTest::mouseClick(panel->pNormalFilePickerCtrl->findChild<QPushButton *>(), Qt::LeftButton);
    QCOMPARE(hotspot->rect(), QRectF());
    const QString projectFolder = QFileInfo(path).absolutePath();
    // Builds the argument the script should hold: the stored relative path is made absolute,
    // turned into an encoded file address and then quoted as a string of the script.
    const auto address = [&](const QString &picture) {
        const QString absolute = QDir(projectFolder).filePath(QDir::fromNativeSeparators(picture));
        return jsStringLiteral(QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded));
    };
    QCOMPARE(hotspot->absolutePicturePath(hotspot->normalImage), projectFolder + QStringLiteral("/resource/image/tall.png"));
    // The author chose a picture for the normal state; the other two come from the defaults and
    // have to exist as files as well, since the map loads all three.
    for (const QString &picture : {hotspot->overImage, hotspot->pressImage})
        QVERIFY(QFileInfo::exists(hotspot->absolutePicturePath(picture)));
    // Exactly one such call is expected, with the marker's number, the three addresses and the new
    // picture's size of 24 by 32.
    QCOMPARE(page->scriptsStartingWith(QStringLiteral("setImagesById")),
             QStringList{QStringLiteral("setImagesById(3, %1, %2, %3, 24, 32)")
                             .arg(address(hotspot->normalImage), address(hotspot->overImage),
                                  address(hotspot->pressImage))});
}

void TestMainWindow::dockShowsWhatTheStageEditsAfterASwitch_data()
{
    // The panel is given by the item's type, as the dock looks it up. A button on the skin and one
    // in a pop-up window share a panel but are edited in different states.
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("tool"); // placed and left selected
    QTest::addColumn<int>("panel");       // shown after the switch back

    QTest::newRow("a skin button selected") << int(LxDocument::GlobalSkin) << QByteArray("pButtonBtn")
                                            << int(ButtonItem::Type);
    QTest::newRow("a hotspot selected") << int(LxDocument::PanoramaItems) << QByteArray("pHotspotBtn")
                                        << int(HotspotItem::Type);
    QTest::newRow("a window's button selected") << int(LxDocument::PopupWindowItems) << QByteArray("pButtonBtn")
                                                << int(ButtonItem::Type);
}

// The project window made active again edits what it edited: the dock shows
// the item still selected there, never the panel of another project's.
void TestMainWindow::dockShowsWhatTheStageEditsAfterASwitch()
{
    QFETCH(int, state);
    QFETCH(QByteArray, tool);
    QFETCH(int, panel);
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(museum));
    QVERIFY(m_window->openRecentFile(park));
    MdiChild *parkWindow = m_window->currentMdiChild();
    LxDocument *document = parkWindow->document();
    // A new project has no pop-up window, so one is made for the row that needs it, with a size
    // large enough for the click at 100, 100.
    if (state == LxDocument::PopupWindowItems) {
        auto *info = new PopWindow;
        info->name = QStringLiteral("Info");
        info->setRect(0, 0, 300, 200);
        document->popWndModel.addPopWindow(info);
        document->setCurrentPopWnd(info);
    }
    document->enterEditStatus(state);
    QVERIFY(m_app->placeWithTool(tool.constData(), QPointF(100, 100)));
    // Placing leaves exactly the new item selected. This selection is what the dock has to find
    // again after the switch.
    QCOMPARE(parkWindow->scene()->selectedItems().size(), 1);

    // Away to the other project and back. The dock is bound to the museum in between, which is
    // where it could pick up the wrong panel.
    action(*m_window, "actionPrevious")->trigger();
    action(*m_window, "actionNext")->trigger();
    settle();
    QCOMPARE(m_window->currentMdiChild(), parkWindow);
    QCOMPARE(document->editState, state);
    // A window is shown while its items are edited.
    QCOMPARE(bool(parkWindow->scene()->shownPopup), state == LxDocument::PopupWindowItems);
    PropertyDockWidget *dock = m_window->propertyDock();
    // Compares the panel on show with the one the dock keeps for the item's type, so a panel for
    // the panorama or the stage fails here.
    QCOMPARE(dock->shownPanel(), dock->panel(panel));
}

// One row for each kind of list that can be edited. The timeline's row names no tool, because
// nothing is placed there and the test ends earlier for it.
void TestMainWindow::projectKeepsWhatItEditsAcrossSwitches_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("tool"); // placed before the switch, and undone after it

    QTest::newRow("the second panorama's items") << int(LxDocument::PanoramaItems) << QByteArray("pHotspotBtn");
    QTest::newRow("the skin, on the second panorama") << int(LxDocument::GlobalSkin) << QByteArray("pButtonBtn");
    QTest::newRow("the second map's items") << int(LxDocument::MapItems) << QByteArray("pHotspotBtn");
    QTest::newRow("the second window's items") << int(LxDocument::PopupWindowItems) << QByteArray("pButtonBtn");
    QTest::newRow("the second tour on the timeline") << int(LxDocument::TourTimeline) << QByteArray();
}

// Another project's window made active and this one's again: the project
// edits what it edited, with the records chosen in its lists, not their
// first ones, and the next undo takes back the author's last step there.
void TestMainWindow::projectKeepsWhatItEditsAcrossSwitches()
{
    QFETCH(int, state);
    QFETCH(QByteArray, tool);
    const QString museum = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall", "garden"});
    const QString park = writeProject(m_work->path(), QStringLiteral("Park"), {"lake"});
    QVERIFY(m_window->openRecentFile(park));
    QVERIFY(m_window->openRecentFile(museum));
    MdiChild *window = m_window->currentMdiChild();
    LxDocument *document = window->document();
    // Two maps, two windows and two tours are added, so that the second of each can be told from
    // the first, which a careless switch would fall back to.
    for (const char *name : {"Plan", "Yard"}) {
        auto *map = new LxPanoInfo;
        map->name = QLatin1String(name);
        document->mapModel.appendMap(map);
        auto *popup = new PopWindow;
        popup->name = QLatin1String(name);
        popup->setRect(0, 0, 300, 200);
        document->popWndModel.addPopWindow(popup);
        document->addTour();
    }
    // Adding a tour leaves the project on the timeline. This brings it back to the panorama before
    // the lists are clicked.
    document->enterEditStatus(LxDocument::PanoramaItems);
    // The second panorama and the second record of the state's kind chosen
    // in their lists, as the author clicks them, and the state entered.
    TestSupport::clickRow(listTable<LxPanoWidget>(*m_window), 1);
    if (state == LxDocument::MapItems)
        TestSupport::clickRow(listTable<LxMapWidget>(*m_window), 1);
    else if (state == LxDocument::PopupWindowItems)
        TestSupport::clickRow(listTable<LxPopWndWidget>(*m_window), 1);
    else if (state == LxDocument::TourTimeline)
        TestSupport::clickRow(listTable<LxTourWidget>(*m_window), 1);
    document->enterEditStatus(state);
    QCOMPARE(document->editState, state);
    // The four current records are noted together, since a switch has to keep them all and not
    // just the one being edited.
    LxPanoInfo *pano = document->currentPano;
    LxPanoInfo *map = document->currentMap;
    PopWindow *popup = document->currentPopWnd;
    LxTour *tour = document->currentTour;
    QCOMPARE(pano, document->panoModel.records.at(1));
    QCOMPARE(tour, document->tourModel.records.at(1));
    if (state == LxDocument::MapItems)
        QCOMPARE(map, document->mapModel.records.at(1));
    if (state == LxDocument::PopupWindowItems)
        QCOMPARE(popup, document->popWndModel.popWindowAt(1));
    // The new item gives the project a step on its undo stack, which the end of the test takes
    // back. The row without a tool places nothing.
    WidgetItem *placed = tool.isEmpty() ? nullptr : m_app->placeWithTool(tool.constData(), QPointF(150, 120));
    QVERIFY(tool.isEmpty() || placed);
    // There may be no active stack on the timeline, so the number of steps is read with care for
    // null.
    QUndoStack *history = m_window->undoGroup()->activeStack();
    const int steps = history ? history->index() : 0;

    action(*m_window, "actionNext")->trigger();
    // Makes sure that the switch really happened; otherwise all the comparisons below would hold
    // without testing anything.
    QVERIFY(m_window->currentMdiChild() != window);
    action(*m_window, "actionPrevious")->trigger();
    QCOMPARE(m_window->currentMdiChild(), window);
    QCOMPARE(document->editState, state);
    QCOMPARE(document->currentPano, pano);
    QCOMPARE(document->currentMap, map);
    QCOMPARE(document->currentPopWnd, popup);
    QCOMPARE(document->currentTour, tour);
    // The same stack and, below, the same position in it: the switch must neither change stacks
    // nor add or undo a step.
    QCOMPARE(m_window->undoGroup()->activeStack(), history);
    if (state == LxDocument::TourTimeline) {
        QCOMPARE(m_window->timeLineWidget()->tour(), tour);
        return;
    }
    QCOMPARE(history->index(), steps);
    // Gives the list that belongs to the state being edited, so the last checks need no branch for
    // panorama, skin, map and window.
    QVector<WidgetItem *> *list = document->getWidgetItemArrayByEditStatus(0);
    QVERIFY(list && list->contains(placed));
    action(*m_window, "actionUndo")->trigger();
    // The undo took back the item placed before the switch, so it acted on this project and on the
    // right record.
    QVERIFY(!list->contains(placed));
}

// Deleting a hotspot and resizing one by its grips mark the project; undone,
// the project is as saved and unmarked again, and the deleted hotspot stands
// where it stood.
void TestMainWindow::modifiedMarkFollowsDeletionAndResizeUndone()
{
    const QString path = writeProject(m_work->path(), QStringLiteral("Museum"), {"hall"});
    QVERIFY(m_window->openRecentFile(path));
    MdiChild *window = m_window->currentMdiChild();
    LxScene *scene = window->scene();
    WidgetItem *first = m_app->placeWithTool("pHotspotBtn", QPointF(250, 200));
    WidgetItem *second = m_app->placeWithTool("pHotspotBtn", QPointF(450, 300));
    QVERIFY(first && second);
    // Saved with both hotspots in place. The bytes read next are what every undo below has to lead
    // back to.
    action(*m_window, "actionSave")->trigger();
    QVERIFY(!window->isWindowModified());
    const QByteArray saved = TestSupport::readAll(path);
    // What ends an edit: a key or a button let go.
    const auto edited = [this] { QTest::keyRelease(m_window, Qt::Key_Shift); };
    LxPlayer *viewer = scene->panoPlayer;
    // Painting lets the viewer put the hotspots where their points in the panorama say. The place
    // is noted after that, not before.
    viewer->grab();
    const QPointF place = first->pos();

    scene->clearSelection();
    first->setSelected(true);
    // The key's release deletes.
    QTest::keyRelease(window->view(), Qt::Key_Delete);
    // The item has left the stage but is still alive, because the undo step keeps it for being put
    // back. That is why the pointer can be used all through the test.
    QVERIFY(!first->scene());
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    action(*m_window, "actionUndo")->trigger();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);
    // Painted again before comparing, so that the place is the one the viewer gives it and not
    // merely the one it had when deleted.
    viewer->grab();
    QCOMPARE(first->pos(), place);
    // Redo and a second undo, since a step may work the first time and lose something on the way
    // back.
    action(*m_window, "actionRedo")->trigger();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    action(*m_window, "actionUndo")->trigger();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);

    scene->clearSelection();
    second->setSelected(true);
    // The grips are shown by hand because the second hotspot was selected by code. A hidden grip
    // would not take the mouse press.
    second->setGripsVisible(true);
    const QRectF size = second->rect();
    const QPointF grip = second->grips.first()->sceneBoundingRect().center();
    LxView *view = window->view();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(grip));
    // The drag goes up by 30 in two moves. The position is worked out from the first grip's place
    // before the drag, as the grip itself moves along.
    QTest::mouseMove(view->viewport(), view->mapFromScene(grip + QPointF(0, -15)));
    QTest::mouseMove(view->viewport(), view->mapFromScene(grip + QPointF(0, -30)));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(grip + QPointF(0, -30)));
    QVERIFY(second->rect() != size);
    QTRY_VERIFY_WITH_TIMEOUT(window->isWindowModified(), workWaitMs);
    action(*m_window, "actionUndo")->trigger();
    edited();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isWindowModified(), workWaitMs);
    // Undone, the rectangle has to be equal to the old one and not just close, or the file would
    // differ.
    QCOMPARE(second->rect(), size);

    action(*m_window, "actionSave")->trigger();
    // The final proof for the whole test: after two deletions, a resize and their undoing, saving
    // gives the same bytes as before.
    QCOMPARE(TestSupport::readAll(path), saved);
}

// Provides main() with a QApplication. The include below it brings in the code generated for the
// test class, which is needed because the class is declared in this source file and not in a
// header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
