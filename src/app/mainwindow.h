// The program's one top-level window: the document area with one project
// window per open project, the menus and tool bar, the docks that follow the
// active project, the recent files and the undo group all projects share.
#pragma once

#include "app/docklayout.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <memory>

class HelpLauncher;
class LxDocument;
class LxMapWidget;
class LxPanoWidget;
class LxPopWndWidget;
class LxScene;
class LxTourWidget;
class MdiChild;
class ProgressRun;
class PropertyDockWidget;
class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolBox;
class QUndoGroup;
class RecentFilesMenu;
class TimeLineWidget;
class ResourceDockWidget;
class ToolBoxDockWidget;
class WidgetTreeDockWidget;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Makes, adds and shows the window of a document, which it takes over;
    // savedForm, when given, is its file as Save would write it now
    // (MdiChild::savedForm()), made already.
    MdiChild *createMdiChild(LxDocument *document, const QByteArray *savedForm = nullptr);
    // The project window of the area's current sub-window, or null.
    MdiChild *currentMdiChild() const;
    // The open project windows, oldest first.
    QList<MdiChild *> projectWindows() const;
    // Closes the project windows one after another, oldest first, each
    // asking as it closes; the first that stays (Cancel at its question)
    // stops the rest, which are not asked. True when none is left.
    bool closeProjectWindows();

    RecentFilesMenu *recentFilesMenu() const { return m_recentFilesMenu; }
    QUndoGroup *undoGroup() const { return m_undoGroup; }
    ToolBoxDockWidget *toolBoxDock() const { return m_toolBoxDock; }
    PropertyDockWidget *propertyDock() const { return m_propertyDock; }
    // The data management dock and its pages. These docks, the timeline's
    // and the resource dock are built once the window has painted its first
    // frame, or on first use, whichever comes first.
    QDockWidget *dataDock() const { return lateDocks().pModelDockWidget; }
    LxPanoWidget *panoList() const { return lateDocks().pLxPanoWidget; }
    LxMapWidget *mapList() const { return lateDocks().pLxMapWidget; }
    LxTourWidget *tourList() const { return lateDocks().pLxTourWidget; }
    LxPopWndWidget *popupWindowList() const { return lateDocks().pLxPopWndWidget; }
    WidgetTreeDockWidget *componentList() const { return lateDocks().pWidgetTreeDockWidget; }
    QDockWidget *timeLineDock() const { return lateDocks().m_timeLineDock; }
    TimeLineWidget *timeLineWidget() const { return lateDocks().m_timeLineWidget; }
    HelpLauncher *helpLauncher() const { return m_helpLauncher.get(); }
    ResourceDockWidget *resourceDock() const { return lateDocks().pResourceDockWidget; }

    // Restores the window and dock layout, the recent files and the
    // preferences from the settings store; writes them back.
    void readSettings();
    void writeSettings();

public slots:
    // Activates the window that shows the project file, or opens it in a new
    // one. False, with nothing shown, when the file cannot be opened.
    bool openRecentFile(const QString &strFile);
    // The same, but a file that cannot be opened is reported with the
    // reason, over the given window or this one; an empty path (a cancelled
    // file dialog) stays silent.
    bool openProjectFile(const QString &path, QWidget *messageParent = nullptr);
    // Runs the new-project wizard over the parent and opens the project it
    // makes, modified, at the front of the recent files. The result of the
    // wizard's last dialog: 1 when it was accepted.
    int runProjectWizard(QWidget *parent);
    void showHideGlobalItem();
    void showHideLocalItem();
    // A project window discarded the never-saved project at this path.
    void RectFileMeueUpdate(const QString &rectFileName);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void newProject();
    void open();
    void openChosenRecentFile(const QString &path);
    void save();
    void saveAs();
    void publish();
    void publishSetting();
    void subWindowActivated();
    void subWindowClosed();
    void updateWindowMenu();
    void editStateChanged(int nEditState);
    void about();
    // Help and Help Document: the help viewer on the contents page.
    void Help();
    void showDocumentation();
    // The web site and the support page in the desktop's browser.
    void Website();
    void Feedback();
    // Opens a new update dialog; its accepted() leads to updateAccepted().
    void checkUpadte();
    // Starts the verified installer that the sending update dialog fetched.
    void updateAccepted();
    void switchStatus();
    void showDataWindow();
    void showResWindow();
    void closeAllWindow();

private:
    // Shows or hides one of the browsing docks as the tool bar does.
    void showOrHide(QDockWidget *dock, bool shown);
    void createMenus();
    void createToolBar();
    void createArrangeActions();
    void createDocks();
    // The docks the first frame does not show: the floating data management
    // dock, the hidden timeline and resource docks. Built once.
    void createLateDocks();
    const MainWindow &lateDocks() const;
    // Widens the list docks beside the tool box (the data management dock
    // and the resource library, which share a place and its tabs) as far as
    // the desktop's font and their tabs ask, and only as far as the screen
    // leaves room beside the tool box, the stage and the property dock: the
    // window must fit its screen.
    void fitListDocksToScreen();
    // Hands the document, or none, to the undo group and every dock.
    void bindDocument(MdiChild *window);
    // Opens the project; false with the reason in errorText, or with
    // m_openCancelled set when the author cancelled.
    bool openProject(const QString &path, QString *errorText);
    // Aligns or spaces the selection on the active project's stage.
    void arrangeOnStage(void (LxScene::*operation)());
    void showOpenFailure(const QString &path, const QString &reason, QWidget *parent);
    // Tells the author once which values of an opened project file were
    // out of range and what they became.
    void showChangedValues(const QString &path, const QStringList &changes);
    // Tells the author once which pictures of an opened project cannot be
    // opened or shown, and why, and which can be shown only in part.
    void showUnshownPictures(const QString &path, const QStringList &problems, const QStringList &cutShort);
    // A message about a project just opened, over the main window: the
    // text, which counts what is listed, and the list, a line each.
    void showOpenNotice(QMessageBox::Icon icon, const QString &title, const QString &text,
                        const QStringList &listed);
    // Opens the address of a web setting, or says which setting to fill in.
    void openWebSetting(const QString &address, const char *key);
    QMdiSubWindow *subWindowOf(const MdiChild *window) const;

    QMdiArea *pMdiArea = nullptr;
    QMenu *menuFile = nullptr;
    QMenu *menuEdit = nullptr;
    QMenu *menuView = nullptr;
    QMenu *menuWindow = nullptr;
    QMenu *menuHelp = nullptr;
    QToolBar *mainToolBar = nullptr;
    RecentFilesMenu *m_recentFilesMenu = nullptr;
    ToolBoxDockWidget *m_toolBoxDock = nullptr;
    PropertyDockWidget *m_propertyDock = nullptr;
    QDockWidget *pModelDockWidget = nullptr;
    QToolBox *pToolBox = nullptr;
    LxPanoWidget *pLxPanoWidget = nullptr;
    LxMapWidget *pLxMapWidget = nullptr;
    LxTourWidget *pLxTourWidget = nullptr;
    LxPopWndWidget *pLxPopWndWidget = nullptr;
    WidgetTreeDockWidget *pWidgetTreeDockWidget = nullptr;
    QDockWidget *m_timeLineDock = nullptr;
    TimeLineWidget *m_timeLineWidget = nullptr;
    ResourceDockWidget *pResourceDockWidget = nullptr;
    QUndoGroup *m_undoGroup = nullptr;
    DockLayout m_dockLayout;
    // The docks' show/hide toggles in the Window menu, in its order (not the
    // layout's), each with its shortcut.
    struct DockToggle
    {
        QPointer<QDockWidget> dock;
        QKeySequence shortcut;
    };
    QList<DockToggle> m_dockToggles;
    QPointer<MdiChild> m_lastActivated;
    bool m_windowBound = false;
    // The opening of a project under way, which closing the window cancels.
    ProgressRun *m_openRun = nullptr;
    bool m_openCancelled = false;
    bool m_lateDocksBuilt = false;
    QMetaObject::Connection m_editStateConnection;

    QAction *actionNew = nullptr;
    QAction *actionOpen = nullptr;
    QAction *actionSave = nullptr;
    QAction *actionPublish = nullptr;
    QAction *actionSaveAs = nullptr;
    QAction *actionPublishSetting = nullptr;
    QAction *actionExit = nullptr;
    QAction *actionClose = nullptr;
    QAction *actionCloseAll = nullptr;
    QAction *actionNext = nullptr;
    QAction *actionPrevious = nullptr;
    QAction *actionAbout = nullptr;
    QAction *actionHelp = nullptr;
    QAction *actionFeed_back = nullptr;
    QAction *actionWebsite = nullptr;
    QAction *actionCheck_for_Update = nullptr;
    QAction *m_helpDocumentAction = nullptr;
    QAction *m_feedbackToolAction = nullptr;
    QAction *m_globalToggle = nullptr;
    QAction *m_localToggle = nullptr;
    QAction *m_dataWindowAction = nullptr;
    QAction *m_resourceWindowAction = nullptr;
    QAction *m_closeAllWindowAction = nullptr;
    // Enabled only while a project window is open.
    QList<QAction *> m_projectActions;
    std::unique_ptr<HelpLauncher> m_helpLauncher;
};
