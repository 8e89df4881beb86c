// What the program loads before its main window shows: the web engine only
// comes with the first web page; the docks the first frame does not show
// come after it.
#include "app/helpdialog.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "app/startpagedlg.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/resourcedockwidget.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "viewer/timelinewidget.h"
#include "widgets/webengine.h"
#include "workwait.h"

#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QWindow>
#include <QtTest>

namespace {

// Whether a library whose file name contains the text is mapped into this
// process.
bool libraryLoaded(const QByteArray &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainWindowAndStartPageLeaveTheWebEngineOut();
    void firstWebPageLoadsTheEngine();
    void lateDocksComeAfterTheFirstFrame();
    void projectBoundBeforeTheLateDocksReachesThem();
    void lateDocksKeepTheirStoredPlaces();
};

void TestStartup::initTestCase()
{
    TestSupport::isolateConfiguration();
    appSettings()->clear();
}

void TestStartup::mainWindowAndStartPageLeaveTheWebEngineOut()
{
    FakeUiServices ui;
    MainWindow window;
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    StartPageDlg page(&window);
    page.open();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));

    QVERIFY(!WebEngine::isLoaded());
    QVERIFY(!libraryLoaded("libQt6WebEngineCore"));
    QVERIFY(!libraryLoaded("skyloom_webengine"));
    // Nor was a GL context made for the engine's views to share.
    QVERIFY(!QOpenGLContext::globalShareContext());
}

void TestStartup::firstWebPageLoadsTheEngine()
{
    // The engine starts as quietly as it would with the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("AA_ShareOpenGLContexts|initialized from a plugin")));
    HelpDialog help;
    QVERIFY(WebEngine::isLoaded());
    QVERIFY(libraryLoaded("libQt6WebEngineCore"));
    QCOMPARE(help.webView()->metaObject()->className(), "QWebEngineView");
    // As it would have been, had the engine started with the program.
    QVERIFY(QOpenGLContext::globalShareContext());
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
}

namespace {

// Whether the data management dock's pages were there when the window first
// painted.
class FirstPaintWatch : public QObject
{
public:
    bool painted = false;
    bool pagesBuilt = false;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            pagesBuilt = watched->findChild<LxPanoWidget *>() != nullptr;
        }
        return false;
    }
};

} // namespace

// As the program starts: the window shows, the start page opens over it, and
// the data management dock, the timeline and the resource dock are
// built once the window's first frame is painted.
void TestStartup::lateDocksComeAfterTheFirstFrame()
{
    appSettings()->clear();
    FakeUiServices ui;
    MainWindow window;
    QVERIFY(!window.findChild<LxPanoWidget *>());
    QVERIFY(!window.findChild<TimeLineWidget *>());
    QVERIFY(!window.findChild<ResourceDockWidget *>());
    FirstPaintWatch watch;
    window.installEventFilter(&watch);
    window.showMaximized();
    StartPageDlg page(&window);
    page.open();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(watch.painted, workWaitMs);
    QVERIFY(!watch.pagesBuilt);

    auto *data = window.findChild<QDockWidget *>(QStringLiteral("pModelDockWidget"));
    QTRY_VERIFY_WITH_TIMEOUT(data->isVisible(), workWaitMs);
    // Where a first start puts it: docked beside the tool box.
    QVERIFY(!data->isFloating());
    QCOMPARE(window.dockWidgetArea(data), Qt::LeftDockWidgetArea);
    QVERIFY(!data->isEnabled());
    QCOMPARE(data->findChildren<LxPanoWidget *>().size(), 1);
    auto *resources = window.findChild<ResourceDockWidget *>();
    QVERIFY(resources && resources->isHidden() && !resources->isFloating() && !resources->isEnabled());
    auto *timeline = window.findChild<QDockWidget *>(QStringLiteral("pTimeLineDockWidget"));
    QVERIFY(timeline && timeline->isHidden());
    QCOMPARE(QApplication::activeModalWidget(), &page);
    // Their toggles, with their keys, are in the Window menu before it first opens.
    const QList<QAction *> entries = window.findChild<QMenu *>(QStringLiteral("menuWindow"))->actions();
    QCOMPARE(entries.indexOf(data->toggleViewAction()), 2);
    QCOMPARE(entries.indexOf(timeline->toggleViewAction()), 3);
    QCOMPARE(entries.indexOf(resources->toggleViewAction()), 4);
    QCOMPARE(resources->toggleViewAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    page.close();
}

// A project opened before the loop first turned builds the docks and hands
// them its document, once.
void TestStartup::projectBoundBeforeTheLateDocksReachesThem()
{
    appSettings()->clear();
    FakeUiServices ui;
    MainWindow window;
    window.showMaximized();
    QVERIFY(!window.findChild<LxPanoWidget *>());
    LxDocument *document = window.createMdiChild(new LxDocument(QStringLiteral("/work/Tour/Tour.lx")))->document();
    QCOMPARE(window.findChildren<LxPanoWidget *>().size(), 1);
    QCOMPARE(window.panoList()->shownModel(), &document->panoModel);
    QCOMPARE(window.popupWindowList()->shownModel(), &document->popWndModel);
    QCOMPARE(window.timeLineWidget()->document(), document);
    QVERIFY(window.dataDock()->isEnabled());
    QVERIFY(window.resourceDock()->isEnabled());
    QCoreApplication::processEvents();
    QCOMPARE(window.findChildren<LxPanoWidget *>().size(), 1);
    QCOMPARE(window.findChildren<ResourceDockWidget *>().size(), 1);
    QCOMPARE(window.panoList()->shownModel(), &document->panoModel);
}

// The stored places of docks not built yet are neither lost nor overwritten.
void TestStartup::lateDocksKeepTheirStoredPlaces()
{
    appSettings()->clear();
    QSettings &settings = *appSettings();
    settings.setValue(QStringLiteral("Layout/Default/Resource/Visible"), true);
    settings.setValue(QStringLiteral("Layout/Default/ModelDockWidget/Visible"), false);
    FakeUiServices ui;
    {
        MainWindow window;
        window.writeSettings();
    }
    QVERIFY(settings.value(QStringLiteral("Layout/Default/Resource/Visible")).toBool());
    QVERIFY(!settings.value(QStringLiteral("Layout/Default/ModelDockWidget/Visible")).toBool());

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(window.findChild<ResourceDockWidget *>(), workWaitMs);
    QVERIFY(window.resourceDock()->isVisible());
    QVERIFY(window.dataDock()->isHidden());
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
