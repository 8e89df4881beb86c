#include "app/mainwindow.h"

#include "app/foldertree.h"
#include "app/helplauncher.h"
#include "app/mdichild.h"
#include "app/progressrun.h"
#include "app/recentfilesmenu.h"
#include "app/shellsettings.h"
#include "document/uiservices.h"
#include "app/updatedlg.h"
#include "browser/docklook.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/resourcedockwidget.h"
#include "browser/lxtourwidget.h"
#include "browser/projectcreatorwizard.h"
#include "document/appsettings.h"
#include "document/atomicwrite.h"
#include "document/cutshortnotice.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "document/userpreferences.h"
#include "panels/panelform.h"
#include "properties/propertydockwidget.h"
#include "properties/widgettreedockwidget.h"
#include "stage/lxscene.h"
#include "stage/toolboxdockwidget.h"
#include "viewer/timelinewidget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QScopedValueRollback>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QUndoGroup>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>

// The shell's pictures are compiled into the core library, which as a static
// library needs them registered before first use.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace {

const char layoutGroup[] = "Layout";
const char defaultLayoutGroup[] = "Default";
const char mainWindowGroup[] = "mainwindow";
// The least width of the list docks beside the tool box, at the font they
// were laid out for.
constexpr int listDockLeastWidth = 220;

// The default layout is laid out around an 800 x 600 window in the middle of
// the whole desktop, all screens together.
QPoint layoutOrigin()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualGeometry().size() : QSize(800, 600);
    return QPoint((desktop.width() - 800) / 2, (desktop.height() - 600) / 2);
}

QAction *makeAction(QObject *parent, const QString &objectName, const QString &text,
                    const QString &icon = QString(), const QKeySequence &shortcut = QKeySequence())
{
    auto *action = new QAction(text, parent);
    action->setObjectName(objectName);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

using StageOperation = void (LxScene::*)();

// A View-menu entry of the stage's alignment and spacing operations.
struct ArrangeEntry
{
    const char *objectName;
    const char *text;
    StageOperation operation;
};

// A tool-bar button of the same operations.
struct ArrangeButton
{
    const char *icon;
    const char *toolTip;
    StageOperation operation;
};

// The web page a setting names, or an empty address when it names none: the
// address must not open a file or start a program.
QUrl webPage(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    const bool web = url.isValid() && !url.host().isEmpty()
                     && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    return web ? url : QUrl();
}

QString absoluteProjectPath(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_helpLauncher(std::make_unique<HelpLauncher>())
{
    initShellResources();
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(tr("Skyloom Maker Software-Lx 2.0"));
    setWindowIcon(QIcon(QStringLiteral(":/Widget/myappico.ico")));
    setDocumentMode(true);
    setAutoFillBackground(false);

    m_undoGroup = new QUndoGroup(this);

    pMdiArea = new QMdiArea(this);
    pMdiArea->setObjectName(QStringLiteral("pMdiArea"));
    pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pMdiArea->setBackground(QBrush(QColor(63, 61, 56)));
    pMdiArea->setStyleSheet(QStringLiteral(
        "background-color: rgb(58, 58, 58);\nborder-color: rgb(39, 136, 255);"));
    pMdiArea->setAutoFillBackground(true);
    setCentralWidget(pMdiArea);

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setStyleSheet(QStringLiteral("background-color: rgba(120, 120, 120, 255);"));

    createMenus();
    createToolBar();
    createDocks();
    updateWindowMenu();
    readSettings();

    connect(actionNew, &QAction::triggered, this, &MainWindow::newProject);
    connect(actionOpen, &QAction::triggered, this, &MainWindow::open);
    connect(m_recentFilesMenu, &RecentFilesMenu::recentFileTriggered, this,
            &MainWindow::openChosenRecentFile);
    connect(actionSave, &QAction::triggered, this, &MainWindow::save);
    connect(actionSaveAs, &QAction::triggered, this, &MainWindow::saveAs);
    connect(actionPublish, &QAction::triggered, this, &MainWindow::publish);
    connect(actionPublishSetting, &QAction::triggered, this, &MainWindow::publishSetting);
    connect(actionExit, &QAction::triggered, this, &QWidget::close);
    connect(menuWindow, &QMenu::aboutToShow, this, [this] {
        createLateDocks();
        updateWindowMenu();
    });
    connect(pMdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::subWindowActivated);
    connect(actionClose, &QAction::triggered, pMdiArea, &QMdiArea::closeActiveSubWindow);
    connect(actionCloseAll, &QAction::triggered, this, &MainWindow::closeProjectWindows);
    connect(actionNext, &QAction::triggered, pMdiArea, &QMdiArea::activateNextSubWindow);
    connect(actionPrevious, &QAction::triggered, pMdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(actionAbout, &QAction::triggered, this, &MainWindow::about);
    connect(actionCheck_for_Update, &QAction::triggered, this, &MainWindow::checkUpadte);
    connect(actionHelp, &QAction::triggered, this, &MainWindow::Help);
    connect(actionFeed_back, &QAction::triggered, this, &MainWindow::Feedback);
    connect(actionWebsite, &QAction::triggered, this, &MainWindow::Website);
    connect(m_helpDocumentAction, &QAction::triggered, this, &MainWindow::showDocumentation);
    connect(m_feedbackToolAction, &QAction::triggered, this, &MainWindow::Feedback);
    connect(m_globalToggle, &QAction::triggered, this, &MainWindow::showHideGlobalItem);
    connect(m_localToggle, &QAction::triggered, this, &MainWindow::showHideLocalItem);
    connect(m_dataWindowAction, &QAction::triggered, this, &MainWindow::showDataWindow);
    connect(m_resourceWindowAction, &QAction::triggered, this, &MainWindow::showResWindow);
    connect(m_closeAllWindowAction, &QAction::triggered, this, &MainWindow::closeAllWindow);

    switchStatus();
    // A window that is not shown builds them in the event loop's first turn;
    // one shown builds them once it has painted, or a second later at most.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            QTimer::singleShot(1000, this, &MainWindow::createLateDocks);
        else
            createLateDocks();
    });
}

MainWindow::~MainWindow()
{
    // The project windows go first, while the docks and this window can still
    // let go of their documents; the area must not report them to a window
    // that is half gone.
    disconnect(pMdiArea, nullptr, this, nullptr);
    bindDocument(nullptr);
    delete pMdiArea;
}

void MainWindow::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // The titles light on the bar's dark grey, those of disabled menus
    // fainter. The bar's children take its grey (the buttons of a maximised
    // project window) and its text colour, save the menus, which have their
    // own.
    bar->setStyleSheet(QStringLiteral(
        "* { background-color: rgb(65, 65, 65); border-bottom-color: rgb(65, 65, 65); color: white; }\n"
        "QMenuBar::item:disabled { color: rgb(160, 160, 160); }"));
    // Disabled entries light enough to read on the grey.
    const QString menuStyle = QStringLiteral("QMenu { background-color: rgb(120, 120, 120); color: black; }\n"
                                             "QMenu::item:disabled { color: rgb(220, 220, 220); }");

    menuFile = bar->addMenu(tr("&File"));
    menuFile->setObjectName(QStringLiteral("menuFile"));
    menuEdit = bar->addMenu(tr("&Edit"));
    menuEdit->setObjectName(QStringLiteral("menuEdit"));
    menuView = bar->addMenu(tr("&View"));
    menuView->setObjectName(QStringLiteral("menuView"));
    menuWindow = bar->addMenu(tr("&Window"));
    menuWindow->setObjectName(QStringLiteral("menuWindow"));
    menuHelp = bar->addMenu(tr("&Help"));
    menuHelp->setObjectName(QStringLiteral("menuHelp"));
    for (QMenu *menu : {menuFile, menuEdit, menuView, menuWindow, menuHelp})
        menu->setStyleSheet(menuStyle);

    actionNew = makeAction(this, QStringLiteral("actionNew"), tr("&New"),
                           QStringLiteral(":/ToolBar/new.png"), QKeySequence(tr("Ctrl+N")));
    actionOpen = makeAction(this, QStringLiteral("actionOpen"), tr("&Open"),
                            QStringLiteral(":/ToolBar/open.png"), QKeySequence(tr("Ctrl+O")));
    actionSave = makeAction(this, QStringLiteral("actionSave"), tr("&Save"),
                            QStringLiteral(":/ToolBar/save.png"), QKeySequence(tr("Ctrl+S")));
    actionSaveAs = makeAction(this, QStringLiteral("actionSaveAs"), tr("Save as"),
                              QStringLiteral(":/ToolBar/saveas.png"));
    actionSaveAs->setVisible(false);
    actionPublishSetting = makeAction(this, QStringLiteral("actionPublishSetting"), tr("Publish Setting..."));
    actionPublish = makeAction(this, QStringLiteral("actionPublish"), tr("Publish"),
                               QStringLiteral(":/ToolBar/publish.png"), QKeySequence(tr("Ctrl+P")));
    actionExit = makeAction(this, QStringLiteral("actionExit"), tr("E&xit"),
                            QStringLiteral(":/ToolBar/exit.png"), QKeySequence(tr("Ctrl+Q")));

    m_recentFilesMenu = new RecentFilesMenu(tr("Recent Files"), menuFile);
    m_recentFilesMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    menuFile->addAction(actionNew);
    menuFile->addAction(actionOpen);
    menuFile->addMenu(m_recentFilesMenu);
    menuFile->addSeparator();
    menuFile->addAction(actionSave);
    menuFile->addAction(actionSaveAs);
    menuFile->addSeparator();
    menuFile->addAction(actionPublishSetting);
    menuFile->addAction(actionPublish);
    menuFile->addSeparator();
    menuFile->addAction(actionExit);
    QPalette fileShades = menuFile->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        fileShades.setColor(QPalette::Disabled, role, QColor(220, 220, 220));
    menuFile->setPalette(fileShades);

    QAction *undo = m_undoGroup->createUndoAction(this, QString());
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setIcon(QIcon(QStringLiteral(":/ToolBar/undo.png")));
    undo->setShortcut(QKeySequence(tr("Ctrl+Z")));
    QAction *redo = m_undoGroup->createRedoAction(this, QString());
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setIcon(QIcon(QStringLiteral(":/ToolBar/redo.png")));
    redo->setShortcut(QKeySequence(tr("Ctrl+Y")));
    menuEdit->addAction(undo);
    menuEdit->addAction(redo);
    menuEdit->addSeparator();
    // The stage copies and deletes on the keys by itself, when they are
    // released; the menu shows the keys but leaves them to the stage, which
    // would otherwise act twice. Cut and Paste have nothing to do yet.
    const auto editEntry = [this](const char *name, const QString &text, const char *icon, const QString &keys) {
        QAction *action = makeAction(this, QLatin1String(name), text, QLatin1String(icon), QKeySequence(keys));
        action->setShortcutContext(Qt::WidgetShortcut);
        menuEdit->addAction(action);
        return action;
    };
    editEntry("actionCut", tr("Cut"), ":/ToolBar/cut.png", tr("Ctrl+X"))->setEnabled(false);
    connect(editEntry("actionCopy", tr("Copy"), ":/ToolBar/copy.png", tr("Ctrl+C")), &QAction::triggered, this,
            [this] {
                if (MdiChild *child = currentMdiChild())
                    child->scene()->copySelectedItem();
            });
    editEntry("actionPaste", tr("Paste"), ":/ToolBar/paste.png", tr("Ctrl+V"))->setEnabled(false);
    connect(editEntry("actionDelete", tr("Delete"), ":/ToolBar/delete.png", tr("Del")), &QAction::triggered, this,
            [this] {
                if (MdiChild *child = currentMdiChild())
                    child->scene()->deleteSelection();
            });

    actionClose = makeAction(this, QStringLiteral("actionClose"), tr("Close"));
    actionCloseAll = makeAction(this, QStringLiteral("actionCloseAll"), tr("Close All"), QString(),
                                QKeySequence(Qt::CTRL | Qt::Key_A));
    actionNext = makeAction(this, QStringLiteral("actionNext"), tr("Next"));
    actionPrevious = makeAction(this, QStringLiteral("actionPrevious"), tr("Previous"));

    actionAbout = makeAction(this, QStringLiteral("actionAbout"), tr("&About"));
    actionHelp = makeAction(this, QStringLiteral("actionHelp"), tr("Help"));
    actionFeed_back = makeAction(this, QStringLiteral("actionFeed_back"), tr("Feedback"));
    // The caption names the site's domain when one is set.
    const QString websiteHost = webPage(ShellSettings::websiteAddress()).host();
    actionWebsite = makeAction(this, QStringLiteral("actionWebsite"),
                               websiteHost.isEmpty() ? tr("Website")
                                                     : tr("Website (%1)").arg(websiteHost));
    actionCheck_for_Update = makeAction(this, QStringLiteral("actionCheck_for_Update"), tr("Check for Update"));
    menuHelp->addAction(actionAbout);
    menuHelp->addAction(actionHelp);
    menuHelp->addAction(actionFeed_back);
    menuHelp->addAction(actionWebsite);
    menuHelp->addAction(actionCheck_for_Update);

    m_projectActions = {actionSave, actionSaveAs, actionPublishSetting, actionPublish};
}

void MainWindow::createToolBar()
{
    mainToolBar = addToolBar(tr("Tool Bar"));
    mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    // Without a border of its own the style draws the bar and ignores the
    // gradient. Hovered and pressed, a button darkens with the bar instead
    // of turning light grey under its white pictures.
    mainToolBar->setStyleSheet(QStringLiteral(
        "QToolBar { border: none; background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 rgba(110, 110, 110, 255), stop: 1 rgba(130, 130, 130, 255)); }\n"
        "QToolBar QToolButton:hover { background: rgb(90, 90, 90); border: 1px solid rgb(60, 60, 60); "
        "border-radius: 3px; }\n"
        "QToolBar QToolButton:pressed { background: rgb(70, 70, 70); border: 1px solid rgb(50, 50, 50); "
        "border-radius: 3px; }"));
    mainToolBar->addAction(actionNew);
    mainToolBar->addAction(actionOpen);
    mainToolBar->addAction(actionSave);
    mainToolBar->addAction(actionSaveAs);
    mainToolBar->addAction(actionPublish);
    mainToolBar->addAction(menuEdit->actions().at(0));
    mainToolBar->addAction(menuEdit->actions().at(1));
    mainToolBar->addSeparator();

    // As designed, the global toggle shows the picture named "local" and the
    // local toggle the one named "global".
    m_globalToggle = makeAction(this, QStringLiteral("actionShowHideGlobalItem"), QString(),
                                QStringLiteral(":/ToolBar/local.png"),
                                QKeySequence(Qt::CTRL | Qt::Key_G));
    m_globalToggle->setToolTip(tr("Show/Hiden Global Item"));
    mainToolBar->addAction(m_globalToggle);
    m_localToggle = makeAction(this, QStringLiteral("actionShowHideLocalItem"), QString(),
                               QStringLiteral(":/ToolBar/global.png"),
                               QKeySequence(Qt::CTRL | Qt::Key_L));
    m_localToggle->setToolTip(tr("Show/Hiden Local Item"));
    mainToolBar->addAction(m_localToggle);

    m_projectActions << m_globalToggle << m_localToggle;
    createArrangeActions();

    mainToolBar->addSeparator();
    m_dataWindowAction = makeAction(this, QStringLiteral("actionDataWindow"), QString(),
                                    QStringLiteral(":/ToolBar/datawin_24.png"));
    m_dataWindowAction->setToolTip(tr("Data Window"));
    mainToolBar->addAction(m_dataWindowAction);
    m_resourceWindowAction = makeAction(this, QStringLiteral("actionResourcesWindow"), QString(),
                                        QStringLiteral(":/ToolBar/reswin_24.png"));
    m_resourceWindowAction->setToolTip(tr("Resources Window"));
    mainToolBar->addAction(m_resourceWindowAction);
    m_closeAllWindowAction = makeAction(this, QStringLiteral("actionCloseAllWindow"), QString(),
                                        QStringLiteral(":/ToolBar/closewin_24.png"));
    m_closeAllWindowAction->setToolTip(tr("Close All Window"));
    mainToolBar->addAction(m_closeAllWindowAction);
    m_projectActions << m_dataWindowAction << m_resourceWindowAction << m_closeAllWindowAction;
    m_helpDocumentAction = makeAction(this, QStringLiteral("actionHelpDocument"), QString(),
                                      QStringLiteral(":/ToolBar/help.png"), QKeySequence::HelpContents);
    m_helpDocumentAction->setToolTip(tr("Help Document"));
    mainToolBar->addAction(m_helpDocumentAction);
    m_feedbackToolAction = makeAction(this, QStringLiteral("actionFeedbackTool"), QString(),
                                      QStringLiteral(":/ToolBar/feedback.png"));
    m_feedbackToolAction->setToolTip(tr("Feedback"));
    mainToolBar->addAction(m_feedbackToolAction);
}

// The View menu and the tool bar carry the same eight operations, each with
// actions of its own, in different orders.
void MainWindow::createArrangeActions()
{
    const ArrangeEntry entries[] = {
        {"actionLeft_Align", QT_TR_NOOP("Align Left"), &LxScene::leftAlignItem},
        {"actionRight_Align", QT_TR_NOOP("Align Right"), &LxScene::rightAlignItem},
        {"actionBottom_Align", QT_TR_NOOP("Align Bottom"), &LxScene::bottomAlignItem},
        {"actionTop_Align", QT_TR_NOOP("Align Top "), &LxScene::upAlignItem},
        {"actionCenter_Align", QT_TR_NOOP("Align Center"), &LxScene::vCenterAlignItem},
        {"actionHoritonal_Center_Align", QT_TR_NOOP("Align Middle"), &LxScene::hCenterAlignItem},
        {"actionCenter_Equal_Space", QT_TR_NOOP("Center Equal Space"), &LxScene::hEqualSpaceItem},
        {"actionMiddle_Equal_Space", QT_TR_NOOP("Middle Equal Space"), &LxScene::vEqualSpaceItem},
    };
    for (const ArrangeEntry &entry : entries) {
        QAction *action = makeAction(this, QLatin1String(entry.objectName), tr(entry.text));
        menuView->addAction(action);
        const StageOperation operation = entry.operation;
        connect(action, &QAction::triggered, this, [this, operation] { arrangeOnStage(operation); });
    }

    const ArrangeButton buttons[] = {
        {"align-left", QT_TR_NOOP("Align Left"), &LxScene::leftAlignItem},
        {"align-right", QT_TR_NOOP("Align Right"), &LxScene::rightAlignItem},
        {"align-tops", QT_TR_NOOP("Align Top"), &LxScene::upAlignItem},
        {"align-bottoms", QT_TR_NOOP("Align Bottom"), &LxScene::bottomAlignItem},
        {"align-horizontal-centers", QT_TR_NOOP("Align Horizontal Center"), &LxScene::hCenterAlignItem},
        {"align-vertical-centers", QT_TR_NOOP("Align Vertical Center"), &LxScene::vCenterAlignItem},
        {"HoriEqualDistance", QT_TR_NOOP("Align Horizontal Equal Space"), &LxScene::hEqualSpaceItem},
        {"VerticalEqualDistance", QT_TR_NOOP("Align Vertical Equal Space"), &LxScene::vEqualSpaceItem},
    };
    for (const ArrangeButton &button : buttons) {
        QAction *action = makeAction(this, QString(), QString(),
                                     QStringLiteral(":/ToolBar/%1.png").arg(QLatin1String(button.icon)));
        action->setToolTip(tr(button.toolTip));
        mainToolBar->addAction(action);
        m_projectActions << action;
        const StageOperation operation = button.operation;
        connect(action, &QAction::triggered, this, [this, operation] { arrangeOnStage(operation); });
    }
}

void MainWindow::arrangeOnStage(StageOperation operation)
{
    if (MdiChild *window = currentMdiChild())
        (window->scene()->*operation)();
}

// Each dock is stored under its own key, with its place around the default
// window when nothing is stored yet, in the layout's order; the Window menu
// offers their toggles in an order of its own.
void MainWindow::createDocks()
{
    const QPoint origin = layoutOrigin();

    m_toolBoxDock = new ToolBoxDockWidget(this);
    m_toolBoxDock->setObjectName(QStringLiteral("pToolBoxDockWidget"));
    m_toolBoxDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_toolBoxDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::LeftDockWidgetArea, m_toolBoxDock);
    m_dockLayout.addDock(QStringLiteral("toolbox"), m_toolBoxDock,
                         {origin + QPoint(12, 150), QSize(364, 34), false, true});

    // The data management dock stands beside the tool box (docked again, it
    // goes back there); it is filled and shown later, in createLateDocks().
    pModelDockWidget = new QDockWidget(tr("Data Management Center"), this);
    pModelDockWidget->setObjectName(QStringLiteral("pModelDockWidget"));
    pModelDockWidget->hide();
    addDockWidget(Qt::LeftDockWidgetArea, pModelDockWidget);
    splitDockWidget(m_toolBoxDock, pModelDockWidget, Qt::Horizontal);

    m_propertyDock = new PropertyDockWidget(this);
    addDockWidget(Qt::RightDockWidgetArea, m_propertyDock);
    m_dockLayout.addDock(QStringLiteral("property"), m_propertyDock,
                         {origin + QPoint(550, 100), QSize(280, 500), false, true});
}

// Built once the window's first frame is painted (or when first asked
// for): that frame shows none of them.
void MainWindow::createLateDocks()
{
    if (m_lateDocksBuilt)
        return;
    m_lateDocksBuilt = true;
    const QPoint origin = layoutOrigin();

    // Their widths grow with a larger desktop font (the least as far as the
    // screen has room, fitListDocksToScreen), their heights stay: the window
    // keeps to the screen.
    const auto wide = [this](int width) { return PanelForm::fontScaled(width, font()); };
    pModelDockWidget->setMinimumSize(listDockLeastWidth, 450);
    pModelDockWidget->setMaximumSize(wide(301), 684);
    QFont dockFont = pModelDockWidget->font();
    dockFont.setPointSize(10);
    dockFont.setBold(true);
    pModelDockWidget->setFont(dockFont);
    pModelDockWidget->setAllowedAreas(Qt::NoDockWidgetArea);
    // Disabled, the title is darkened on the dock's light grey, not lightened.
    pModelDockWidget->setStyleSheet(QStringLiteral("QDockWidget{background-color: rgba(165,165,165,255)}\n"
                                                   "QDockWidget:disabled { color: rgb(70, 70, 70); }\n")
                                    + DockLook::titleButtons);
    // Docked too, its pages' translucent tabs lie on its own grey, not on the
    // main window's light one.
    pModelDockWidget->setAutoFillBackground(true);

    pToolBox = new QToolBox(pModelDockWidget);
    pToolBox->setObjectName(QStringLiteral("pToolBox"));
    QFont pageFont = pToolBox->font();
    pageFont.setPointSize(11);
    pageFont.setBold(true);
    pageFont.setUnderline(false);
    pToolBox->setFont(pageFont);
    pToolBox->setStyleSheet(QStringLiteral(
        "QToolBox::tab { height: 26px; border-radius: 6px; background-color: rgba(60,60,60,128); "
        "color: white; font: bold; }"));
    pLxPanoWidget = new LxPanoWidget(pToolBox);
    pLxPanoWidget->setObjectName(QStringLiteral("pLxPanoWidget"));
    pToolBox->addItem(pLxPanoWidget, tr("Panorama Image"));
    pLxMapWidget = new LxMapWidget(pToolBox);
    pLxMapWidget->setObjectName(QStringLiteral("pLxMapWidget"));
    pToolBox->addItem(pLxMapWidget, tr("Map Image"));
    pLxTourWidget = new LxTourWidget(pToolBox);
    pLxTourWidget->setObjectName(QStringLiteral("pLxTourWidget"));
    pToolBox->addItem(pLxTourWidget, tr("Tour List"));
    pLxPopWndWidget = new LxPopWndWidget(pToolBox);
    pLxPopWndWidget->setObjectName(QStringLiteral("pLxPopWndWidget"));
    pToolBox->addItem(pLxPopWndWidget, tr("PopWindow List"));
    pWidgetTreeDockWidget = new WidgetTreeDockWidget(pToolBox);
    pWidgetTreeDockWidget->setObjectName(QStringLiteral("pWidgetTreeDockWidget"));
    pToolBox->addItem(pWidgetTreeDockWidget, tr("Component List"));
    pToolBox->setCurrentIndex(0);
    pModelDockWidget->setWidget(pToolBox);
    DockLook::giveTitleRoom(pModelDockWidget);
    DockLook::limitHeightWhenFloating(pModelDockWidget);
    // At a first start the data management dock and the resource library
    // stand docked beside the stage, the library behind the lists: floating
    // where the layout's positions put them, they would cover the stage and
    // the timeline on a small screen, and each other.
    m_dockLayout.addDock(QStringLiteral("ModelDockWidget"), pModelDockWidget,
                         {QPoint(50, 200), QSize(200, 250), false, true});

    // The tour timeline stays below the stage; it shows while a tour is
    // edited (edit state 6), in place of the tool box.
    m_timeLineDock = new QDockWidget(tr("TimeLine"), this);
    m_timeLineDock->setObjectName(QStringLiteral("pTimeLineDockWidget"));
    m_timeLineWidget = new TimeLineWidget(m_timeLineDock);
    m_timeLineWidget->setObjectName(QStringLiteral("pTimeLineWidget"));
    m_timeLineDock->setWidget(m_timeLineWidget);
    addDockWidget(Qt::BottomDockWidgetArea, m_timeLineDock);
    m_timeLineDock->setAllowedAreas(Qt::NoDockWidgetArea);
    auto *timeLineTitle = new QLabel(tr("TimeLine"), m_timeLineDock);
    // Docked, the title lies on the main window's own light ground: its grey
    // is laid on thickly enough for the white title to be read there too.
    timeLineTitle->setStyleSheet(QStringLiteral("color: white; background-color:rgba(60,60,60,200)"));
    m_timeLineDock->setTitleBarWidget(timeLineTitle);
    m_timeLineDock->setStyleSheet(QStringLiteral("background-color:rgba(110,110,110,128)"));
    m_timeLineDock->hide();
    m_dockLayout.addDock(QStringLiteral("timeline"), m_timeLineDock,
                         {origin + QPoint(255, 600), QSize(888, 150), false, false});
    pResourceDockWidget = new ResourceDockWidget(this);
    pResourceDockWidget->setObjectName(QStringLiteral("pResourceDockWidget"));
    pResourceDockWidget->setMinimumSize(listDockLeastWidth, 384);
    pResourceDockWidget->setMaximumSize(wide(320), 900);
    pResourceDockWidget->hide();
    addDockWidget(Qt::LeftDockWidgetArea, pResourceDockWidget);
    tabifyDockWidget(pModelDockWidget, pResourceDockWidget);
    fitListDocksToScreen();
    // On another screen, the room is another.
    if (QWindow *shown = windowHandle())
        connect(shown, &QWindow::screenChanged, this, &MainWindow::fitListDocksToScreen);
    DockLook::limitHeightWhenFloating(pResourceDockWidget);
    m_dockLayout.addDock(QStringLiteral("Resource"), pResourceDockWidget,
                         {QPoint(60, 200), QSize(200, 300), false, false});
    // Shown again, a dock behind another comes to the front.
    for (QDockWidget *dock : {pModelDockWidget, static_cast<QDockWidget *>(pResourceDockWidget)}) {
        connect(dock->toggleViewAction(), &QAction::triggered, dock, [dock](bool shown) {
            if (shown)
                dock->raise();
        });
    }

    m_dockToggles = {
        {m_toolBoxDock, QKeySequence()},
        {m_propertyDock, QKeySequence()},
        {pModelDockWidget, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {m_timeLineDock, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {pResourceDockWidget, QKeySequence(Qt::CTRL | Qt::Key_R)},
    };

    QSettings &settings = *appSettings();
    settings.beginGroup(QLatin1String(layoutGroup));
    settings.beginGroup(QLatin1String(defaultLayoutGroup));
    for (QDockWidget *dock : {pModelDockWidget, m_timeLineDock, static_cast<QDockWidget *>(pResourceDockWidget)})
        m_dockLayout.restoreDock(settings, dock);
    settings.endGroup();
    settings.endGroup();
    switchStatus();
    updateWindowMenu();
    // The start page, shown before the floating dock was, stays in front.
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->raise();
}

void MainWindow::fitListDocksToScreen()
{
    if (!pModelDockWidget || !pResourceDockWidget)
        return;
    // Their two tabs, whole, when they share their place.
    QTabBar tabs;
    tabs.setFont(font());
    tabs.setDocumentMode(documentMode());
    tabs.setElideMode(Qt::ElideNone);
    tabs.addTab(pModelDockWidget->windowTitle());
    tabs.addTab(pResourceDockWidget->windowTitle());
    int room = QWIDGETSIZE_MAX;
    if (const QScreen *shownOn = screen()) {
        // Beside them across the window: the tool box, the stage, the
        // property dock and the three separators between the four.
        const int separators = 3 * style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
        room = shownOn->availableGeometry().width() - m_toolBoxDock->minimumSizeHint().width()
               - m_propertyDock->minimumWidth() - centralWidget()->minimumSizeHint().width() - separators;
    }
    const auto fitted = [room](int wanted) { return std::max(std::min(wanted, room), listDockLeastWidth); };
    const int lists = PanelForm::fontScaled(listDockLeastWidth, font());
    // The place they share is as wide as the wider of them: the data
    // management dock, which takes the room for the tabs too.
    pModelDockWidget->setMinimumWidth(fitted(std::max(lists, tabs.sizeHint().width())));
    pResourceDockWidget->setMinimumWidth(fitted(lists));
    DockLook::giveTitleRoom(pModelDockWidget);
}

const MainWindow &MainWindow::lateDocks() const
{
    // Built on first use, also through the accessors.
    const_cast<MainWindow *>(this)->createLateDocks();
    return *this;
}

void MainWindow::readSettings()
{
    QSettings &settings = *appSettings();
    settings.beginGroup(QLatin1String(layoutGroup));
    settings.beginGroup(QLatin1String(defaultLayoutGroup));
    settings.beginGroup(QLatin1String(mainWindowGroup));
    DockLayout::restoreGeometry(settings, this, layoutOrigin(), QSize(800, 600));
    settings.endGroup();
    m_dockLayout.restore(settings);
    settings.endGroup();
    settings.endGroup();

    m_recentFilesMenu->loadSettings(settings);
    UserPreferences::instance();
}

void MainWindow::writeSettings()
{
    // What the file holds by now (typed in meanwhile, or another instance's)
    // is what this window's settings go over.
    refreshAppSettings();
    QSettings &settings = *appSettings();
    settings.beginGroup(QLatin1String(layoutGroup));
    settings.beginGroup(QLatin1String(defaultLayoutGroup));
    settings.beginGroup(QLatin1String(mainWindowGroup));
    DockLayout::storeGeometry(settings, pos(), size());
    settings.endGroup();
    m_dockLayout.save(settings);
    settings.endGroup();
    settings.endGroup();

    m_recentFilesMenu->saveSettings(settings);
    // Writes the preferences back; the next use reads them afresh.
    UserPreferences::destroyInstance();
    QString error;
    if (syncAppSettings(&error))
        return;
    // The program closes all the same; the file keeps what it held before.
    UiServices::Message message;
    message.icon = QMessageBox::Critical;
    message.title = tr("Error");
    message.text = tr("The preferences could not be saved.\n%1").arg(error);
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(nullptr, message);
}

bool MainWindow::event(QEvent *event)
{
    // The tabs of docks that share a place show their whole titles and
    // scroll where the place is too narrow for them, rather than cut them
    // short.
    if (event->type() == QEvent::ChildPolished) {
        if (auto *tabs = qobject_cast<QTabBar *>(static_cast<QChildEvent *>(event)->child()))
            tabs->setElideMode(Qt::ElideNone);
    }
    const bool handled = QMainWindow::event(event);
    // The docks the first frame does not show wait until it is painted.
    if (event->type() == QEvent::Paint && !m_lateDocksBuilt)
        QTimer::singleShot(0, this, &MainWindow::createLateDocks);
    return handled;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A project being opened is not opened after all.
    if (m_openRun)
        m_openRun->cancel();
    if (!closeProjectWindows()) {
        event->ignore();
        return;
    }
    // Nothing is asked any more: the window goes at once, and what the next
    // start takes from the settings is written after.
    hide();
    writeSettings();
    event->accept();
}

bool MainWindow::closeProjectWindows()
{
    // The area's own close-all goes on asking after a Cancel; a Cancel
    // here stops the whole command.
    QList<QPointer<QMdiSubWindow>> subWindows;
    for (QMdiSubWindow *subWindow : pMdiArea->subWindowList(QMdiArea::CreationOrder))
        subWindows.append(subWindow);
    for (const QPointer<QMdiSubWindow> &subWindow : std::as_const(subWindows)) {
        if (subWindow && !subWindow->isHidden() && !subWindow->close())
            return false;
    }
    return projectWindows().isEmpty();
}

QList<MdiChild *> MainWindow::projectWindows() const
{
    QList<MdiChild *> windows;
    const QList<QMdiSubWindow *> subWindows = pMdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *subWindow : subWindows) {
        // A closed window stays listed until it is deleted.
        if (auto *window = qobject_cast<MdiChild *>(subWindow->widget()); window && !subWindow->isHidden())
            windows.append(window);
    }
    return windows;
}

MdiChild *MainWindow::currentMdiChild() const
{
    QMdiSubWindow *subWindow = pMdiArea->currentSubWindow();
    return subWindow ? qobject_cast<MdiChild *>(subWindow->widget()) : nullptr;
}

QMdiSubWindow *MainWindow::subWindowOf(const MdiChild *window) const
{
    const QList<QMdiSubWindow *> subWindows = pMdiArea->subWindowList();
    for (QMdiSubWindow *subWindow : subWindows) {
        if (subWindow->widget() == window)
            return subWindow;
    }
    return nullptr;
}

MdiChild *MainWindow::createMdiChild(LxDocument *document, const QByteArray *savedForm)
{
    auto *window = new MdiChild(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    pMdiArea->addSubWindow(window);
    // Queued: the window reports from its destructor, and by the time this
    // window hears it, the area has let go of it as well.
    connect(window, &MdiChild::subWindowClosed, this, &MainWindow::subWindowClosed, Qt::QueuedConnection);
    connect(window, &MdiChild::RectFileMeueUpdate, this, &MainWindow::RectFileMeueUpdate);
    // Saved as another file, by whichever way the window offered: the
    // project is found there from now on, the next start's list too, and
    // imports go into its folder.
    connect(window, &MdiChild::savedAs, this, [this, window](const QString &path) {
        m_recentFilesMenu->addRecentFile(path);
        if (currentMdiChild() == window)
            setActiveProjectFolder(QFileInfo(path).absolutePath());
    });
    window->showMaximized();
    if (savedForm)
        window->takeAsSaved(*savedForm);
    else
        window->takeAsSaved();
    switchStatus();
    return window;
}

bool MainWindow::openRecentFile(const QString &strFile)
{
    return openProject(strFile, nullptr);
}

bool MainWindow::openProject(const QString &path, QString *errorText)
{
    const QString filePath = absoluteProjectPath(path);
    const QList<MdiChild *> windows = projectWindows();
    for (MdiChild *window : windows) {
        if (window->document()->filePath == filePath) {
            pMdiArea->setActiveSubWindow(subWindowOf(window));
            return true;
        }
    }

    m_openCancelled = false;
    auto document = std::make_unique<LxDocument>(filePath);
    QByteArray savedForm;
    {
        // A default picture the open copies into the project, whose data
        // ends early, is named once the open is over, not in the middle.
        const CutShortNotice::Gathering gathering;
        // A project of thousands of panoramas, or one on a slow disk, takes a
        // while: the windows paint meanwhile, and Cancel leaves no project
        // half open.
        ProgressRun run(this, tr("Open"), tr("Opening %1...").arg(QDir::toNativeSeparators(filePath)));
        const QScopedValueRollback<ProgressRun *> running(m_openRun, &run);
        run.setShare(0, 90);
        bool opened = document->open(errorText, &run);
        if (opened) {
            // What the window compares the project with to tell whether it
            // changed, written the way Save writes it.
            document->savedOnce = true;
            run.setShare(90, 100);
            savedForm = MdiChild::savedForm(document.get(), &run);
            opened = !run.wasCancelled();
        }
        if (!opened) {
            m_openCancelled = run.wasCancelled();
            if (m_openCancelled && errorText)
                errorText->clear();
            return false;
        }
    }

    const QString folder = folderOfFile(filePath);
    if (!QDir::setCurrent(folder)) {
        if (errorText)
            *errorText = tr("The project folder %1 cannot be entered.").arg(folder);
        return false;
    }
    setActiveProjectFolder(QFileInfo(filePath).absolutePath());
    const QStringList changedValues = document->changedValues;
    const QStringList unshownPictures = document->unshownPictures;
    const QStringList cutShortPictures = document->cutShortPictures;
    const QStringList pointsNotices = document->pointsNotices;
    createMdiChild(document.release(), &savedForm);
    if (!changedValues.isEmpty())
        showChangedValues(filePath, changedValues);
    if (!unshownPictures.isEmpty() || !cutShortPictures.isEmpty())
        showUnshownPictures(filePath, unshownPictures, cutShortPictures);
    // Before the author looks at the pictures, publishes or saves.
    if (pointsNotices.size() == 1)
        showOpenNotice(QMessageBox::Warning, tr("Warning"), pointsNotices.first(), {});
    else if (!pointsNotices.isEmpty())
        showOpenNotice(QMessageBox::Warning, tr("Warning"),
                       tr("%n picture(s) of the project '%1' have changed since the items and views on them were "
                          "placed, in a way the program cannot tell for sure:",
                          nullptr, int(pointsNotices.size()))
                           .arg(QDir::toNativeSeparators(filePath)),
                       pointsNotices);
    // A received project on a read-only medium, a sample in the program's
    // folder: the author hears before editing that Save cannot write here.
    const QString refusal = replacementRefusal(filePath);
    if (!refusal.isEmpty())
        showOpenNotice(QMessageBox::Warning, tr("Warning"),
                       tr("The project '%1' cannot be saved where it lies: %2.\nYou may edit it all the same: "
                          "when you save, you can choose another folder to save it into.")
                           .arg(QDir::toNativeSeparators(filePath), refusal),
                       {});
    return true;
}

void MainWindow::showUnshownPictures(const QString &path, const QStringList &problems, const QStringList &cutShort)
{
    QStringList text;
    if (!problems.isEmpty())
        text << tr("%n picture(s) of the project '%1' cannot be shown:", nullptr, int(problems.size()))
                    .arg(QDir::toNativeSeparators(path));
    if (!cutShort.isEmpty())
        text << tr("%n picture(s) of the project '%1' end early and can be shown only in part:", nullptr,
                   int(cutShort.size()))
                    .arg(QDir::toNativeSeparators(path));
    showOpenNotice(QMessageBox::Warning, tr("Warning"), text.join(QLatin1Char('\n')), problems + cutShort);
}

void MainWindow::showChangedValues(const QString &path, const QStringList &changes)
{
    showOpenNotice(QMessageBox::Information, tr("Values changed"),
                   tr("%n value(s) in the project '%1' lay outside their range and were brought into it:", nullptr,
                      int(changes.size()))
                       .arg(QDir::toNativeSeparators(path)),
                   changes);
}

void MainWindow::showOpenNotice(QMessageBox::Icon icon, const QString &title, const QString &text,
                                const QStringList &listed)
{
    UiServices::Message message;
    message.icon = icon;
    message.title = title;
    message.text = text;
    message.details = listed.join(QLatin1Char('\n'));
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(this, message);
}

void MainWindow::newProject()
{
    runProjectWizard(this);
}

int MainWindow::runProjectWizard(QWidget *parent)
{
    ProjectCreatorWizard wizard(parent);
    LxDocument *document = wizard.createProject();
    if (document) {
        createMdiChild(document)->setWindowModified(true);
        m_recentFilesMenu->addRecentFile(document->filePath);
    }
    return wizard.execResult;
}

void MainWindow::open()
{
    const QString chosen = UiServices::instance().openFileName(
        this, QStringLiteral("Select a Project file to open"), UserPreferences::instance()->WorkSpace,
        QStringLiteral("Lx File (*.lx)"));
    if (chosen.isEmpty())
        return;
    const QString path = absoluteProjectPath(chosen);
    if (openProjectFile(path))
        m_recentFilesMenu->addRecentFile(path);
}

bool MainWindow::openProjectFile(const QString &path, QWidget *messageParent)
{
    if (path.isEmpty())
        return false;
    QString error;
    if (openProject(path, &error))
        return true;
    if (!m_openCancelled)
        showOpenFailure(absoluteProjectPath(path), error, messageParent ? messageParent : this);
    return false;
}

// An entry of the menu leaves the list as it is, whether it opens or not.
void MainWindow::openChosenRecentFile(const QString &path)
{
    openProjectFile(path);
}

void MainWindow::showOpenFailure(const QString &path, const QString &reason, QWidget *parent)
{
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = tr("Warning");
    message.text = tr("The project '%1' could not be opened.\n%2").arg(QDir::toNativeSeparators(path), reason);
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(parent, message);
}

void MainWindow::save()
{
    MdiChild *window = currentMdiChild();
    if (!window || !window->save())
        return;
    // Saved elsewhere when it could not be saved where it was: imports go
    // into the folder it was saved into.
    setActiveProjectFolder(QFileInfo(window->document()->filePath).absolutePath());
    statusBar()->showMessage(tr("File saved"), 2000);
}

void MainWindow::publish()
{
    if (MdiChild *window = currentMdiChild())
        window->publish();
}

void MainWindow::publishSetting()
{
    if (MdiChild *window = currentMdiChild())
        window->publishSetting();
}

void MainWindow::saveAs()
{
    MdiChild *window = currentMdiChild();
    if (!window || !window->saveAs())
        return;
    // Imports now go into the folder the project was saved into.
    setActiveProjectFolder(QFileInfo(window->document()->filePath).absolutePath());
    statusBar()->showMessage(tr("File saved"), 2000);
}

void MainWindow::showHideGlobalItem()
{
    if (MdiChild *window = currentMdiChild())
        window->showHideGlobalItem();
}

void MainWindow::showHideLocalItem()
{
    if (MdiChild *window = currentMdiChild())
        window->showHideLocalItem();
}

void MainWindow::RectFileMeueUpdate(const QString &rectFileName)
{
    m_recentFilesMenu->removeRecentFile(rectFileName);
}

void MainWindow::subWindowActivated()
{
    MdiChild *window = currentMdiChild();
    // A repeated report of the same window, or of none while none is bound,
    // changes nothing. A bound window that was deleted meanwhile is no longer
    // the same as none.
    const bool same = window ? window == m_lastActivated : !m_windowBound;
    if (same)
        return;
    m_lastActivated = window;
    m_windowBound = window != nullptr;
    bindDocument(window);
}

void MainWindow::bindDocument(MdiChild *window)
{
    disconnect(m_editStateConnection);
    // Nothing of the project bound before stays active in the group.
    m_undoGroup->setActiveStack(nullptr);
    LxDocument *document = window ? window->document() : nullptr;
    // What the author makes from now on (an action's pop-up picture, a
    // window from the list) is numbered in this project.
    NameCounters::use(document);
    if (!document) {
        m_toolBoxDock->setDocument(nullptr);
        m_propertyDock->setDocument(nullptr);
        m_undoGroup->setActiveStack(nullptr);
        // The docks not built yet hold no document.
        if (m_lateDocksBuilt) {
            pResourceDockWidget->setDocument(nullptr);
            pLxMapWidget->setDocument(nullptr);
            pLxTourWidget->setDocument(nullptr);
            m_timeLineWidget->setDocument(nullptr);
            pWidgetTreeDockWidget->setDocument(nullptr);
            pLxPanoWidget->setDocument(nullptr);
            pLxPopWndWidget->setDocument(nullptr);
            // The timeline stands in for the tool box only while a tour is
            // edited: with no project the tool box is back, as the author
            // left it outside that state, and so the next start finds it.
            if (!m_toolBoxDock->toggleViewAction()->isEnabled())
                editStateChanged(LxDocument::NothingEdited);
        }
        setActiveProjectFolder(QString());
        return;
    }

    createLateDocks();

    document->setUndoGroup(m_undoGroup);
    m_toolBoxDock->setDocument(document);
    pResourceDockWidget->setDocument(document);
    pLxMapWidget->setDocument(document);
    pLxTourWidget->setDocument(document);
    m_timeLineWidget->setDocument(document);
    m_propertyDock->setDocument(document);
    pWidgetTreeDockWidget->setDocument(document);
    // Makes the first panorama current in a project that has none yet.
    pLxPanoWidget->setDocument(document);
    pLxPopWndWidget->setDocument(document);
    m_editStateConnection =
        connect(document, &LxDocument::editStateChanged, this, &MainWindow::editStateChanged);
    // The project goes on where the author left it: what the stage edits,
    // its current records and so the history its next undo takes a step of.
    document->reenterEditState();
    // Entering the state may have taken items off the stage or out of the
    // selection, and the dock showed what the lists chose before: it shows
    // what the stage edits now, its one selected item or its panorama.
    document->selectItems(window->scene()->selectedItems());
    setActiveProjectFolder(QFileInfo(document->filePath).absolutePath());
}

void MainWindow::subWindowClosed()
{
    if (m_lateDocksBuilt)
        pResourceDockWidget->setDocument(nullptr);
    subWindowActivated();
    switchStatus();
}

void MainWindow::switchStatus()
{
    const bool projectOpen = !projectWindows().isEmpty();
    for (QAction *action : std::as_const(m_projectActions))
        action->setEnabled(projectOpen);
    menuEdit->menuAction()->setEnabled(projectOpen);
    menuView->menuAction()->setEnabled(projectOpen);
    menuWindow->menuAction()->setEnabled(projectOpen);
    const QList<QDockWidget *> docks = m_dockLayout.docks();
    for (QDockWidget *dock : docks)
        dock->setEnabled(projectOpen);
}

// The tour timeline is edited in its own dock, in place of the tool box.
void MainWindow::editStateChanged(int nEditState)
{
    createLateDocks();
    const bool onTimeline = nEditState == LxDocument::TourTimeline;
    // The dock that goes is hidden before the other shows: for a moment the
    // window would hold both, grow to their height and stay that tall, past
    // the bottom of a small screen.
    (onTimeline ? m_toolBoxDock : m_timeLineDock)->setVisible(false);
    (onTimeline ? m_timeLineDock : m_toolBoxDock)->setVisible(true);
    m_timeLineDock->toggleViewAction()->setEnabled(onTimeline);
    m_toolBoxDock->toggleViewAction()->setEnabled(!onTimeline);
}

void MainWindow::showDataWindow()
{
    createLateDocks();
    showOrHide(pModelDockWidget, pModelDockWidget->isHidden());
}

void MainWindow::showResWindow()
{
    createLateDocks();
    showOrHide(pResourceDockWidget, pResourceDockWidget->isHidden());
}

void MainWindow::closeAllWindow()
{
    createLateDocks();
    const bool bothHidden = pModelDockWidget->isHidden() && pResourceDockWidget->isHidden();
    showOrHide(pResourceDockWidget, bothHidden);
    showOrHide(pModelDockWidget, bothHidden);
}

void MainWindow::showOrHide(QDockWidget *dock, bool shown)
{
    dock->setVisible(shown);
    // Docked behind another, it comes to the front.
    if (shown)
        dock->raise();
}

void MainWindow::updateWindowMenu()
{
    menuWindow->clear();
    for (const DockToggle &toggle : std::as_const(m_dockToggles)) {
        if (!toggle.dock)
            continue;
        QAction *action = toggle.dock->toggleViewAction();
        action->setShortcut(toggle.shortcut);
        menuWindow->addAction(action);
    }
    menuWindow->addSeparator();
    menuWindow->addAction(actionClose);
    menuWindow->addAction(actionCloseAll);
    menuWindow->addSeparator();
    menuWindow->addAction(actionNext);
    menuWindow->addAction(actionPrevious);

    const QList<MdiChild *> windows = projectWindows();
    if (windows.isEmpty())
        return;
    menuWindow->addSeparator();
    MdiChild *active = currentMdiChild();
    for (int i = 0; i < windows.size(); ++i) {
        MdiChild *window = windows.at(i);
        const QString name = QFileInfo(window->document()->filePath).fileName();
        const QString number = QString::number(i + 1);
        const QString text = i < 9 ? tr("&%1 %2").arg(number, name) : tr("%1 %2").arg(number, name);
        QAction *entry = menuWindow->addAction(text);
        entry->setCheckable(true);
        entry->setChecked(window == active);
        QPointer<QMdiSubWindow> subWindow = subWindowOf(window);
        connect(entry, &QAction::triggered, this, [this, subWindow] {
            if (subWindow)
                pMdiArea->setActiveSubWindow(subWindow);
        });
    }
}

void MainWindow::about()
{
    UiServices::Message message;
    message.title = tr("About");
    message.text = QStringLiteral("Skyloom Maker 2.0\nMade by Skyloom");
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(nullptr, message);
}

void MainWindow::Help()
{
    m_helpLauncher->showPage(QStringLiteral("index.html"));
}

void MainWindow::showDocumentation()
{
    Help();
}

void MainWindow::Website()
{
    openWebSetting(ShellSettings::websiteAddress(), ShellSettings::websiteKey);
}

void MainWindow::Feedback()
{
    openWebSetting(ShellSettings::feedbackAddress(), ShellSettings::feedbackKey);
}

void MainWindow::openWebSetting(const QString &address, const char *key)
{
    const QUrl url = webPage(address);
    if (url.isEmpty()) {
        UiServices::instance().warning(this, tr("Warning"),
                                       tr("No web page address is set: fill in %1 with an http or https address.")
                                           .arg(ShellSettings::describeSetting(key)));
        return;
    }
    UiServices::instance().openUrl(url);
}

void MainWindow::checkUpadte()
{
    auto *dialog = new UpdateDlg(this);
    connect(dialog, &QDialog::accepted, this, &MainWindow::updateAccepted);
    dialog->show();
}

void MainWindow::updateAccepted()
{
    auto *dialog = qobject_cast<UpdateDlg *>(sender());
    const QString installer = dialog ? dialog->downloadedPath() : QString();
    UiServices::instance().warning(nullptr, tr("Warning"),
                                   tr("You must close every Skyloom instance to continue installation"));
    if (installer.isEmpty())
        return;
    // The installer is a package: the system's package installer opens it,
    // as a double click in the file browser would.
    if (!UiServices::instance().openUrl(QUrl::fromLocalFile(installer))) {
        UiServices::instance().critical(nullptr, tr("Error"),
                                        tr("The installer %1 could not be opened.")
                                            .arg(QDir::toNativeSeparators(installer)));
    }
}
