// What the program loads before its main window shows: the web engine only
// comes with the first web page.
#include "app/helpdialog.h"
#include "app/mainwindow.h"
#include "app/startpagedlg.h"
#include "document/appsettings.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "widgets/webengine.h"

#include <QFile>
#include <QOpenGLContext>
#include <QRegularExpression>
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
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    StartPageDlg page(&window);
    page.open();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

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

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
