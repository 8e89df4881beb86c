// The main window on the small and scaled screens authors work on, at the
// desktop's font and at larger ones: a laptop's 1024 x 600, and 1366 x 768
// scaled to 150 % (911 x 512 in the widgets' pixels). The window fits its
// screen, its docks stand on it, and every tool of the tool box is in sight
// and places its item. A window and a floating dock kept from a run on a
// large screen (2560 x 1440, to the small screen's left) come back on the
// screen they open on. The test runs on screens of its own (main, below).
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "desktopfont.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "fakeuiservices.h"
#include "items/widgetitem.h"
#include "items/widgettype.h"
#include "properties/propertydockwidget.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "stage/scenevieweritem.h"
#include "stage/toolboxdockwidget.h"
#include "testsupport.h"
#include "workwait.h"

#include <QButtonGroup>
#include <QDir>
#include <QDockWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fitsItsScreen_data();
    void fitsItsScreen();
    void keptPlacesComeBackOnScreen_data();
    void keptPlacesComeBackOnScreen();
};

namespace {

QScreen *screenNamed(const QString &name)
{
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate->name() == name)
            return candidate;
    }
    return nullptr;
}

// A main window as a start leaves it: its settings read, then maximised on
// its screen.
std::unique_ptr<MainWindow> startedOn(QScreen *screen)
{
    auto window = std::make_unique<MainWindow>();
    window->setStyleSheet(QStringLiteral("QMainWindow::separator{width: 0;} "));
    window->setScreen(screen);
    window->setGeometry(screen->availableGeometry());
    window->show();
    return window;
}

void closeDown(std::unique_ptr<MainWindow> &window)
{
    window.reset();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

} // namespace

void TestWindowFit::initTestCase()
{
    TestSupport::isolateConfiguration();
    QCOMPARE(QGuiApplication::screens().size(), 3);
}

void TestWindowFit::fitsItsScreen_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("points");
    for (const QString &family : DesktopFont::families()) {
        for (const int points : {9, 11, 16}) {
            QTest::addRow("1024 x 600, %s %d points", qPrintable(family), points)
                << family << QStringLiteral("small") << points;
        }
        for (const int points : {9, 11}) {
            QTest::addRow("scaled to 150 %%, %s %d points", qPrintable(family), points)
                << family << QStringLiteral("scaled") << points;
        }
    }
}

static QRect onScreenDbg(QWidget *part) { return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()); }
void TestWindowFit::fitsItsScreen()
{
    QFETCH(QString, family);
    QFETCH(QString, screen);
    QFETCH(int, points);
    QScreen *shownOn = nullptr;
    for (QScreen *candidate : QGuiApplication::screens()) {
        if (candidate->name() == screen)
            shownOn = candidate;
    }
    QVERIFY(shownOn);
    const QRect room = shownOn->availableGeometry();
    const QString current = QDir::currentPath();
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(current);
        setActiveProjectFolder(QString());
    });
    const DesktopFont desktop(family, points);
    QVERIFY(desktop.isInstalled());
    appSettings()->clear();
    FakeUiServices ui;
    // Maximised on its screen, as a first start leaves it.
    auto window = std::make_unique<MainWindow>();
    window->setStyleSheet(QStringLiteral("QMainWindow::separator{width: 0;} "));
    window->setScreen(shownOn);
    window->setGeometry(room);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), workWaitMs));
    const QString samples = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sample"));
    QVERIFY(window->openProjectFile(QDir(samples).filePath(QStringLiteral("Shop/Shop.lx"))));
    MdiChild *child = window->currentMdiChild();
    QVERIFY(child);
    child->document()->enterEditStatus(LxDocument::GlobalSkin);
    window->setGeometry(room);
    QCoreApplication::processEvents();

    const QSize least = window->minimumSizeHint();
    QVERIFY2(least.width() <= room.width() && least.height() <= room.height(),
             qPrintable(QStringLiteral("needs %1 x %2 of %3 x %4")
                            .arg(least.width())
                            .arg(least.height())
                            .arg(room.width())
                            .arg(room.height())));
    QCOMPARE(window->geometry(), room);
    const auto onScreen = [&](QWidget *part) { return QRect(part->mapToGlobal(QPoint(0, 0)), part->size()); };
    for (QWidget *part : QList<QWidget *>{window->toolBoxDock(), window->dataDock(), window->propertyDock(),
                                          window->statusBar()}) {
        QVERIFY2(part->isVisible() && room.contains(onScreen(part)), qPrintable(part->objectName()));
    }
    // Every tool whole in the tool box, and the last one places its item.
    ToolBoxDockWidget *tools = window->toolBoxDock();
    const QRect box = onScreen(tools);
    for (QAbstractButton *tool : tools->findChild<QButtonGroup *>()->buttons())
        QVERIFY2(box.contains(onScreen(tool)), qPrintable(tool->objectName()));
    auto *textArea = tools->findChild<QToolButton *>(QStringLiteral("pTextArea"));
    QVERIFY(textArea && textArea->isEnabled());
    const int before_ = child->document()->stageItems.size();
    QTest::mouseClick(textArea, Qt::LeftButton);
    LxView *view = child->view();
    const QPointF target = child->scene()->stageFrame->mapToScene(QPointF(40, 40));
    view->ensureVisible(QRectF(target, QSizeF(1, 1)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(target));
    QCOMPARE(child->document()->stageItems.size(), before_ + 1);
    QCOMPARE(child->document()->stageItems.last()->type(), WidgetType::typeId(WidgetType::TextArea));

    ui.messageAnswers << QMessageBox::Discard;
    window.reset();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void TestWindowFit::keptPlacesComeBackOnScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("storedThere");
    // Placed there by the program on the large screen, started there again.
    QTest::newRow("on the large screen") << QStringLiteral("large") << true;
    // What a run on a large screen alone kept, started on the small one.
    QTest::newRow("from a large screen onto the small one") << QStringLiteral("small") << false;
}

// The data management dock floated onto a large screen at 2100,700 and
// started again: back where it was while that screen is there; otherwise on
// the screen the program opens on, whole, its lists in sight. So is the main
// window's own place.
void TestWindowFit::keptPlacesComeBackOnScreen()
{
    QFETCH(QString, screen);
    QFETCH(bool, storedThere);
    QScreen *large = screenNamed(QStringLiteral("large"));
    QScreen *shownOn = screenNamed(screen);
    QVERIFY(large && shownOn);
    appSettings()->clear();
    FakeUiServices ui;
    const QPoint placed = storedThere ? large->geometry().topLeft() + QPoint(2100, 700) : QPoint(2100, 700);
    const QSize dockSize(301, 684);
    QSettings &settings = *appSettings();
    if (storedThere) {
        auto window = startedOn(large);
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), workWaitMs));
        QDockWidget *dock = window->dataDock();
        dock->setFloating(true);
        dock->show();
        dock->move(placed);
        dock->resize(dockSize);
        QVERIFY(window->close());
        closeDown(window);
        QCOMPARE(settings.value(QStringLiteral("Layout/Default/ModelDockWidget/Position")).toPoint(), placed);
    } else {
        settings.setValue(QStringLiteral("Layout/Default/mainwindow/Position"), QPoint(0, 0));
        settings.setValue(QStringLiteral("Layout/Default/mainwindow/Size"), QSize(2560, 1400));
        settings.setValue(QStringLiteral("Layout/Default/ModelDockWidget/Position"), placed);
        settings.setValue(QStringLiteral("Layout/Default/ModelDockWidget/Size"), dockSize);
        settings.setValue(QStringLiteral("Layout/Default/ModelDockWidget/Floating"), true);
        settings.setValue(QStringLiteral("Layout/Default/ModelDockWidget/Visible"), true);
    }

    const QRect room = shownOn->availableGeometry();
    const auto placeOf = [](const QRect &place) {
        return QStringLiteral("%1,%2 %3 x %4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    };
    // The main window's own place, before it is maximised: where it comes
    // back to unmaximised.
    auto window = std::make_unique<MainWindow>();
    QVERIFY2(room.contains(window->frameGeometry()), qPrintable(placeOf(window->frameGeometry())));
    closeDown(window);

    window = startedOn(shownOn);
    QVERIFY(QTest::qWaitForWindowExposed(window.get(), workWaitMs));
    QDockWidget *dock = window->dataDock();
    QVERIFY(dock->isFloating());
    QTRY_VERIFY_WITH_TIMEOUT(dock->isVisible(), workWaitMs);
    const QRect place = dock->frameGeometry();
    if (storedThere) {
        QCOMPARE(dock->pos(), placed);
        QCOMPARE(dock->size(), dockSize);
    } else {
        QVERIFY2(room.contains(place), qPrintable(placeOf(place)));
        QWidget *lists = dock->widget();
        QVERIFY2(room.contains(QRect(lists->mapToGlobal(QPoint(0, 0)), lists->size())), qPrintable(placeOf(place)));
    }
    closeDown(window);
}

// On screens of its own: the platform's offscreen screens as the file names
// them, whatever the environment chose.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + TestSupport::dataPath(QStringLiteral("screens/smallandscaled.json")).toUtf8());
    QApplication application(argc, argv);
    TestWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowfit.moc"
