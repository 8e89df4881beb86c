// Runs on an X server (Xvfb): what the author sees at start-up, taken from
// the screen itself.
#include "app/mainwindow.h"
#include "app/recentfilesmenu.h"
#include "app/startpagedlg.h"
#include "desktopfont.h"
#include "document/appsettings.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "workwait.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QtTest>

class TestStartScreen : public QObject
{
    Q_OBJECT

private slots:
    void pageStandsOverTheMainWindow();
};

void TestStartScreen::pageStandsOverTheMainWindow()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server; CTest runs this under xvfb-run");
    TestSupport::isolateConfiguration();
    appSettings()->clear();
    // The font the page was laid out for, which places its parts where the
    // picture is read below.
    const DesktopFont desktop(QStringLiteral("DejaVu Sans"), 9);
    QVERIFY(desktop.isInstalled());
    FakeUiServices ui;
    MainWindow window;
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window, workWaitMs));
    window.recentFilesMenu()->addRecentFile(QStringLiteral("/tours/Garden/Garden.lx"));
    window.recentFilesMenu()->addRecentFile(QStringLiteral("/tours/Museum/Museum.lx"));
    StartPageDlg page(&window);
    page.open();
    QVERIFY(QTest::qWaitForWindowExposed(&page, workWaitMs));
    // Let both windows paint.
    QTest::qWait(200);

    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    screen.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startscreen.png")));
    const QRect pageRect(page.mapToGlobal(QPoint(0, 0)), page.size());
    const QRect windowRect(window.mapToGlobal(QPoint(0, 0)), window.size());
    QVERIFY(windowRect.contains(pageRect));
    QVERIFY(qAbs(pageRect.center().x() - windowRect.center().x()) < 30);
    QVERIFY(qAbs(pageRect.center().y() - windowRect.center().y()) < 60);

    const auto pixel = [&](QPoint global) { return QColor(screen.pixel(global)); };
    // The page's grey, in the left column's empty foot, and its white title band.
    QCOMPARE(pixel(pageRect.topLeft() + QPoint(200, 480)), QColor(110, 110, 110));
    QCOMPARE(pixel(pageRect.topLeft() + QPoint(470, 10)), QColor(Qt::white));
    // Beside the page: the main window's empty document area.
    auto *area = window.findChild<QMdiArea *>();
    const QPoint areaCorner = area->mapToGlobal(QPoint(8, area->height() - 8));
    QVERIFY(!pageRect.contains(areaCorner));
    QCOMPARE(pixel(areaCorner), area->background().color());
}

QTEST_MAIN(TestStartScreen)
#include "tst_startscreen.moc"
