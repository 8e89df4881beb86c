// Runs on an X server (Xvfb), once without a platform theme and once under
// Qt's GTK platform theme, which a GNOME desktop gives every Qt program and
// which puts a box's buttons in GNOME's order: every question the program
// asks comes up in its real box, is answered with Enter or with Escape, and
// the author's work is still there.
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "browser/lxmapwidget.h"
#include "browser/lxpanowidget.h"
#include "browser/lxpopwndwidget.h"
#include "browser/lxtourwidget.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/publishsettings.h"
#include "document/uiservices.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "mainwindowfixture.h"
#include "mountedfolder.h"
#include "projectfile/projectserializer.h"
#include "publish/html5publisher.h"
#include "publish/tourspace.h"
#include "readonlyfolder.h"
#include "stage/lxscene.h"
#include "stage/lxview.h"
#include "testsupport.h"
#include "workwait.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStorageInfo>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

namespace {

using TestSupport::readAll;
using Work = std::function<void(QWidget *)>;

QAction *action(const MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

// The run asked for Qt's GTK platform theme, which lays boxes out as GNOME does.
bool gnomeDesktop()
{
    return qEnvironmentVariable("QT_QPA_PLATFORMTHEME") == QLatin1String("gtk3");
}

// Whether the box shows its answer that changes nothing (Cancel, No) left of
// the one that goes ahead (Save, Yes, OK), as GNOME's order does; nothing
// for a box without both.
std::optional<bool> holdingBackComesFirst(const QMessageBox &box)
{
    const QAbstractButton *ahead = nullptr;
    const QAbstractButton *back = nullptr;
    for (QAbstractButton *button : box.buttons()) {
        const QMessageBox::ButtonRole role = box.buttonRole(button);
        if (!ahead && (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole))
            ahead = button;
        if (!back && (role == QMessageBox::RejectRole || role == QMessageBox::NoRole))
            back = button;
    }
    if (!ahead || !back)
        return std::nullopt;
    return back->mapTo(&box, QPoint()).x() < ahead->mapTo(&box, QPoint()).x();
}

// Writes the fixture project with no records into a folder of its name under
// parent, its text changed by edit when given; the project file's path.
QString writeEmptyProject(const QString &parent, const QString &name,
                          const std::function<QByteArray(QByteArray)> &edit = {})
{
    const QString path = parent + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".lx");
    const QByteArray text = readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")));
    return TestSupport::writeFile(path, edit ? edit(text) : text) ? path : QString();
}

// Writes a project with panoramas of the given names (their pictures in its
// folder, of the side given) into a folder of its name under parent.
QString writeProject(const QString &parent, const QString &name, const QStringList &panoramas, int side = 64)
{
    const QString folder = parent + QLatin1Char('/') + name;
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".lx");
    LxDocument document(path);
    for (const QString &pano : panoramas) {
        // Noise, which no compression shrinks.
        QImage picture(2 * side, side, QImage::Format_RGB32);
        quint32 seed = 7;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = qRgb(int(seed >> 24), int(seed >> 16) & 0xff, int(seed >> 8) & 0xff);
            }
        }
        const QString file = QStringLiteral("pano/") + pano + QStringLiteral(".png");
        if (!QDir().mkpath(folder + QStringLiteral("/pano")) || !picture.save(folder + QLatin1Char('/') + file))
            return QString();
        auto *record = new LxPanoInfo;
        record->name = pano;
        record->path = file;
        document.panoModel.appendPano(record);
    }
    ProjectSerializer serializer(&document);
    return serializer.save(path) ? path : QString();
}

// The row of the museum's pop-up window that a button's action shows.
int infoRow(const LxDocument &document)
{
    for (int row = 0; const PopWindow *window = document.popWndModel.popWindowAt(row); ++row) {
        if (window->name == QLatin1String("Info"))
            return row;
    }
    return -1;
}

int stageWidthIn(const QString &path)
{
    LxDocument document(path);
    return document.open() ? document.stageWidth : -1;
}

} // namespace

class TestQuestions : public QObject
{
    Q_OBJECT

public:
    // Brings the program to one question, has the key pressed at it, and
    // checks that the work is still there.
    using Question = void (TestQuestions::*)(Qt::Key key);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsStandInTheDesktopsOrder();
    void keysKeepTheWork_data();
    void keysKeepTheWork();

private:
    void closeProjectWindow(Qt::Key key);
    void quit(Qt::Key key);
    void closeChangedProject(Qt::Key key, const char *closing);
    void quitWithTwoChangedProjects(Qt::Key key);
    void saveOverAChangedFile(Qt::Key key);
    void saveIntoAFolderGone(Qt::Key key);
    void saveOverUnreadItems(Qt::Key key);
    void publishOverEarlierTours(Qt::Key key);
    void publishToursLackingScenes(Qt::Key key);
    void publishWithoutRoomBeside(Qt::Key key);
    void publishProgress(Qt::Key key);
    void removePanorama(Qt::Key key);
    void removeMap(Qt::Key key);
    void removeTour(Qt::Key key);
    void removePopupWindowFromItsList(Qt::Key key);
    void removePopupWindowFromTheStage(Qt::Key key);

    // Runs action with the program's real message boxes, each work on the
    // next modal dialog that comes up; any dialog beyond them is a fault,
    // and is closed with the answer that changes nothing.
    void ask(QList<Work> works, const std::function<void()> &action);
    // Presses the key, as the author does, at the box whose title or text
    // holds asked.
    Work pressAt(const QString &asked, Qt::Key key);
    // Clicks a box's button (a question before the one asked), or a box
    // that only tells its OK; its text holds told.
    Work click(QMessageBox::StandardButton button, const QString &told);
    // Leaves HTML5 alone checked in the publish settings and presses OK.
    Work publishHtml5() const;
    // Closes a message box with the answer that changes nothing.
    static void closeBox(QWidget *dialog);

    MdiChild *openProject(const QString &path);
    MdiChild *openMuseum();
    QString output() const { return m_app->work.filePath(QStringLiteral("out")); }

    std::unique_ptr<MainWindowFixture> m_app;
    // What went wrong inside the boxes, where a failed check would leave
    // the box open.
    QStringList m_faults;
    int m_pressed = 0;
};

Q_DECLARE_METATYPE(TestQuestions::Question)

void TestQuestions::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestQuestions::init()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server; CTest runs this under xvfb-run");
    m_app = std::make_unique<MainWindowFixture>();
    QVERIFY(m_app->isExposed());
    const QString resources = m_app->work.filePath(QStringLiteral("Resources"));
    QVERIFY(TestSupport::installDefaultPictures(resources));
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(resources + QLatin1Char('/') + name, name.toUtf8()));
    QFile::remove(PublishSettings::filePath());
    m_faults.clear();
    m_pressed = 0;
}

void TestQuestions::cleanup()
{
    m_app.reset();
}

// The boxes stand as the desktop orders them: under the GTK theme the
// answer that goes ahead is on the right, as on GNOME; without a theme on
// the left. Without the first the GTK run would test nothing of GNOME.
void TestQuestions::buttonsStandInTheDesktopsOrder()
{
    std::optional<bool> backFirst;
    UiServices::Message message;
    message.title = QStringLiteral("Warning");
    message.text = QStringLiteral("Do you want to save your changes?");
    message.buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    const bool shown = TestSupport::whileModal(
        [&backFirst](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                backFirst = holdingBackComesFirst(*box);
            closeBox(dialog);
        },
        [this, &message] {
            m_app->ui.realMessages = true;
            UiServices::instance().showMessage(nullptr, message);
        });
    QVERIFY(shown);
    QVERIFY(backFirst.has_value());
    QCOMPARE(*backFirst, gnomeDesktop());
}

void TestQuestions::keysKeepTheWork_data()
{
    QTest::addColumn<Question>("question");
    QTest::addColumn<bool>("privateMounts"); // the question needs a small disk

    const QList<std::tuple<const char *, Question, bool>> questions{
        {"close a changed project's window", &TestQuestions::closeProjectWindow, false},
        {"quit with a changed project", &TestQuestions::quit, false},
        {"quit with two changed projects", &TestQuestions::quitWithTwoChangedProjects, false},
        {"save over a file changed on disk", &TestQuestions::saveOverAChangedFile, false},
        {"save into a folder gone", &TestQuestions::saveIntoAFolderGone, false},
        {"save over items this version cannot read", &TestQuestions::saveOverUnreadItems, false},
        {"publish over earlier tours", &TestQuestions::publishOverEarlierTours, false},
        {"publish tours lacking scenes the earlier show", &TestQuestions::publishToursLackingScenes, false},
        {"publish without room beside the earlier tour", &TestQuestions::publishWithoutRoomBeside, true},
        {"publish's progress", &TestQuestions::publishProgress, false},
        {"remove a panorama", &TestQuestions::removePanorama, false},
        {"remove a map", &TestQuestions::removeMap, false},
        {"remove a tour", &TestQuestions::removeTour, false},
        {"remove a pop-up window from its list", &TestQuestions::removePopupWindowFromItsList, false},
        {"remove a pop-up window from the stage", &TestQuestions::removePopupWindowFromTheStage, false},
    };
    for (const auto &[name, question, privateMounts] : questions) {
        QTest::addRow("%s, Enter", name) << question << privateMounts;
        QTest::addRow("%s, Escape", name) << question << privateMounts;
    }
}

void TestQuestions::keysKeepTheWork()
{
    QFETCH(Question, question);
    QFETCH(bool, privateMounts);
    if (privateMounts && !TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("keysKeepTheWork");
        return;
    }
    const Qt::Key key = QByteArray(QTest::currentDataTag()).endsWith("Enter") ? Qt::Key_Return : Qt::Key_Escape;
    (this->*question)(key);
    QVERIFY2(m_faults.isEmpty(), qPrintable(m_faults.join(QLatin1Char('\n'))));
    QCOMPARE(m_pressed, 1);
}

void TestQuestions::closeProjectWindow(Qt::Key key)
{
    closeChangedProject(key, "actionClose");
}

void TestQuestions::quit(Qt::Key key)
{
    closeChangedProject(key, "actionExit");
}

// Enter saves and closes (the main window too, when quitting); Escape
// leaves the window open with its changes.
void TestQuestions::closeChangedProject(Qt::Key key, const char *closing)
{
    const QString path = writeEmptyProject(m_app->work.path(), QStringLiteral("Museum"));
    MdiChild *window = openProject(path);
    QVERIFY(window);
    window->document()->stageWidth = 1024;
    window->updateModifiedMark();

    ask({pressAt(QStringLiteral("Do you want to save your changes?"), key)},
        [this, closing] { action(*m_app->window, closing)->trigger(); });
    MainWindowFixture::settle();

    const bool saved = key == Qt::Key_Return;
    QCOMPARE(stageWidthIn(path), saved ? 1024 : 800);
    QCOMPARE(m_app->window->projectWindows().size(), saved ? 0 : 1);
    QCOMPARE(m_app->window->isVisible(), !saved || qstrcmp(closing, "actionExit") != 0);
    if (!saved)
        QCOMPARE(m_app->window->projectWindows().first()->document()->stageWidth, 1024);
}

// Enter at the first question saves that project, and the second one is
// asked about; Escape stops the whole quit: the second project is not asked
// about, and both stay open with their changes.
void TestQuestions::quitWithTwoChangedProjects(Qt::Key key)
{
    QStringList paths;
    for (const QString &name : {QStringLiteral("Museum"), QStringLiteral("Park")}) {
        paths << writeEmptyProject(m_app->work.path(), name);
        MdiChild *window = openProject(paths.last());
        QVERIFY(window);
        window->document()->stageWidth = 1024;
        window->updateModifiedMark();
    }

    QList<Work> works{pressAt(QStringLiteral("'Museum.lx' has been modified."), key)};
    const bool saved = key == Qt::Key_Return;
    if (saved)
        works << click(QMessageBox::Save, QStringLiteral("'Park.lx' has been modified."));
    ask(works, [this] { action(*m_app->window, "actionExit")->trigger(); });
    MainWindowFixture::settle();

    for (const QString &path : std::as_const(paths))
        QCOMPARE(stageWidthIn(path), saved ? 1024 : 800);
    QCOMPARE(m_app->window->projectWindows().size(), saved ? 0 : 2);
    QCOMPARE(m_app->window->isVisible(), !saved);
}

// Either key keeps the file on disk, and the changes stay in the window.
void TestQuestions::saveOverAChangedFile(Qt::Key key)
{
    const QString path = writeEmptyProject(m_app->work.path(), QStringLiteral("Museum"));
    MdiChild *window = openProject(path);
    QVERIFY(window);
    window->document()->stageWidth = 1024;
    window->updateModifiedMark();
    const QByteArray theirs = readAll(path) + "<!-- saved by another window -->\n";
    QVERIFY(TestSupport::writeFile(path, theirs));

    ask({pressAt(QStringLiteral("was changed on disk after this window opened or saved it"), key)},
        [this] { action(*m_app->window, "actionSave")->trigger(); });

    QCOMPARE(readAll(path), theirs);
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->document()->stageWidth, 1024);
}

// Enter saves into the file the author then chooses; Escape leaves the
// changes in the window.
void TestQuestions::saveIntoAFolderGone(Qt::Key key)
{
    const QString path = writeEmptyProject(m_app->work.path(), QStringLiteral("Museum"));
    MdiChild *window = openProject(path);
    QVERIFY(window);
    window->document()->stageWidth = 1024;
    window->updateModifiedMark();
    QVERIFY(QDir(m_app->work.path()).rename(QStringLiteral("Museum"), QStringLiteral("Renamed")));
    const QString chosen = m_app->work.filePath(QStringLiteral("Elsewhere/Museum.lx"));
    QVERIFY(QDir().mkpath(QFileInfo(chosen).path()));
    m_app->ui.fileAnswers << chosen;

    ask({pressAt(QStringLiteral("Save the project into another folder?"), key)},
        [this] { action(*m_app->window, "actionSave")->trigger(); });

    const bool saved = key == Qt::Key_Return;
    QCOMPARE(stageWidthIn(chosen), saved ? 1024 : -1);
    QCOMPARE(stageWidthIn(m_app->work.filePath(QStringLiteral("Renamed/Museum.lx"))), 800);
    QCOMPARE(window->isWindowModified(), !saved);
    QCOMPARE(window->document()->stageWidth, 1024);
}

// Either key keeps the file that holds what this version cannot read.
void TestQuestions::saveOverUnreadItems(Qt::Key key)
{
    const QString path = writeEmptyProject(m_app->work.path(), QStringLiteral("Museum"), [](QByteArray text) {
        return text.replace("<WidgetSet/>\n    </Global>",
                            "<WidgetSet><Hologram Name=\"Guide\"/></WidgetSet>\n    </Global>");
    });
    MdiChild *window = openProject(path);
    QVERIFY(window);
    QCOMPARE(window->document()->unreadItemKinds, QStringList{QStringLiteral("Hologram")});
    window->document()->stageWidth = 1024;
    window->updateModifiedMark();
    const QByteArray before = readAll(path);

    ask({pressAt(QStringLiteral("cannot edit (Hologram)"), key)},
        [this] { action(*m_app->window, "actionSave")->trigger(); });

    QCOMPARE(readAll(path), before);
    QVERIFY(window->isWindowModified());
}

// Either key keeps the earlier tour and publishes nothing.
void TestQuestions::publishOverEarlierTours(Qt::Key key)
{
    MdiChild *window = openProject(writeProject(m_app->work.path(), QStringLiteral("Museum"), {"Hall"}));
    QVERIFY(window);
    window->document()->publishSettings.outputPath = output();
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/index.html"), "earlier tour"));
    const QStringList earlier = TestSupport::entriesBelow(output());

    ask({publishHtml5(), pressAt(QStringLiteral("Do you want to cover it?"), key)},
        [this] { action(*m_app->window, "actionPublish")->trigger(); });

    QCOMPARE(TestSupport::entriesBelow(output()), earlier);
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
}

// Either key keeps the earlier tour, which shows a scene the new one lacks.
void TestQuestions::publishToursLackingScenes(Qt::Key key)
{
    const QString path = writeProject(m_app->work.path(), QStringLiteral("Museum"), {"Hall", "Garden"});
    MdiChild *window = openProject(path);
    QVERIFY(window);
    window->document()->publishSettings.outputPath = output();
    QVERIFY(TestSupport::whileModal(publishHtml5(), [this] { action(*m_app->window, "actionPublish")->trigger(); }));
    QVERIFY(QFileInfo(output() + QStringLiteral("/Html5/js/config.js")).isFile());
    QVERIFY(QFile::remove(QFileInfo(path).path() + QStringLiteral("/pano/Garden.png")));
    const QStringList earlier = TestSupport::entriesBelow(output());
    const QByteArray earlierConfig = readAll(output() + QStringLiteral("/Html5/js/config.js"));

    ask({publishHtml5(), click(QMessageBox::Ok, QStringLiteral("Do you want to cover it?")),
         pressAt(QStringLiteral("Replace the earlier tour with the new one?"), key),
         click(QMessageBox::Ok, QStringLiteral("was kept, as you chose"))},
        [this] { action(*m_app->window, "actionPublish")->trigger(); });

    QCOMPARE(TestSupport::entriesBelow(output()), earlier);
    QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), earlierConfig);
}

// On a disk that cannot hold the new tour beside the earlier one, either key
// removes nothing and publishes nothing.
void TestQuestions::publishWithoutRoomBeside(Qt::Key key)
{
    const TestSupport::MountedFolder disk(TestSupport::MountedFolder::SmallDisk, output(), QString(), 3072);
    QVERIFY2(disk.isSet(), qPrintable(disk.error()));
    MdiChild *window = openProject(writeProject(m_app->work.path(), QStringLiteral("Museum"), {"Hall"}, 512));
    QVERIFY(window);
    window->document()->publishSettings.outputPath = output();
    // An earlier tour that leaves less room than the new one needs.
    const qint64 needed = TourSpace::newTourBytes(*window->document(), TourSpace::Html5);
    const qint64 free = QStorageInfo(output()).bytesAvailable();
    QVERIFY2(needed < 2 * free, qPrintable(QStringLiteral("%1 needed, %2 free").arg(needed).arg(free)));
    const QByteArray earlierTour(int(free - needed / 2), 'e');
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), earlierTour));
    const QStringList earlier = TestSupport::entriesBelow(output());

    ask({publishHtml5(), click(QMessageBox::Ok, QStringLiteral("Do you want to cover it?")),
         pressAt(QStringLiteral("Remove the earlier tour first?"), key)},
        [this] { action(*m_app->window, "actionPublish")->trigger(); });

    QCOMPARE(TestSupport::entriesBelow(output()), earlier);
    QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")) == earlierTour);
}

// The removal questions are asked where something goes with what is removed:
// either key keeps it all.
// The run's progress dialog holds the keys while it stands: Enter goes on
// with the run, Escape cancels it, and the earlier tour stays as it was.
void TestQuestions::publishProgress(Qt::Key key)
{
    MdiChild *window = openProject(writeProject(m_app->work.path(), QStringLiteral("Museum"), {"Hall"}));
    QVERIFY(window);
    window->document()->publishSettings.outputPath = output();
    QVERIFY(TestSupport::writeFile(output() + QStringLiteral("/Html5/js/config.js"), "earlier tour"));
    const QStringList earlier = TestSupport::entriesBelow(output());
    // Once the run has begun, its dialog comes up (as once the run outlasts
    // a moment), and the author presses the key.
    QTimer author;
    author.setInterval(0);
    connect(&author, &QTimer::timeout, this, [this, &author, key] {
        QProgressDialog *progress = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QProgressDialog *>(widget);
            if (dialog && dialog->windowTitle() == QLatin1String("Publish Skyloom") && dialog->value() > dialog->minimum())
                progress = dialog;
        }
        if (!progress)
            return;
        author.stop();
        progress->show();
        if (!QTest::qWaitForWindowActive(progress, workWaitMs))
            m_faults << QStringLiteral("the run's progress dialog was never active");
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == progress ? focus : progress, key);
        ++m_pressed;
        if (progress->wasCanceled() != (key == Qt::Key_Escape))
            m_faults << QStringLiteral("%1 on the run's progress dialog %2 the run")
                            .arg(QKeySequence(key).toString(), progress->wasCanceled() ? QStringLiteral("cancelled")
                                                                                       : QStringLiteral("did not cancel"));
    });
    author.start();

    const bool goesOn = key == Qt::Key_Return;
    ask({publishHtml5(), click(QMessageBox::Ok, QStringLiteral("Do you want to cover it?")),
         click(QMessageBox::Ok, goesOn ? QStringLiteral("The HTML5 tour was published")
                                       : QStringLiteral("Publishing was cancelled."))},
        [this] { action(*m_app->window, "actionPublish")->trigger(); });

    if (goesOn) {
        QVERIFY(readAll(output() + QStringLiteral("/Html5/js/config.js")).startsWith("var Lxconfig="));
    } else {
        QCOMPARE(TestSupport::entriesBelow(output()), earlier);
        QCOMPARE(readAll(output() + QStringLiteral("/Html5/js/config.js")), QByteArray("earlier tour"));
    }
}

void TestQuestions::removePanorama(Qt::Key key)
{
    MdiChild *window = openMuseum();
    QVERIFY(window);
    const LxPanoModel &panoramas = window->document()->panoModel;
    const int count = panoramas.rowCount();
    int garden = 0;
    while (garden < count && panoramas.panoAt(garden)->name != QLatin1String("Garden"))
        ++garden;
    QVERIFY(garden < count);
    LxPanoWidget *list = m_app->window->panoList();
    list->findChild<QTableView *>(QStringLiteral("pTableView"))->selectRow(garden);

    ask({pressAt(QStringLiteral("With the panorama \"Garden\" go:"), key)},
        [list] { list->findChild<QAbstractButton *>(QStringLiteral("pRemoveBtn"))->click(); });

    QCOMPARE(panoramas.rowCount(), count);
    QCOMPARE(panoramas.panoAt(garden)->name, QStringLiteral("Garden"));
}

void TestQuestions::removeMap(Qt::Key key)
{
    MdiChild *window = openMuseum();
    QVERIFY(window);
    const auto &maps = window->document()->mapModel.records;
    const auto before = maps;
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.first()->name, QStringLiteral("Ground floor"));
    const auto items = before.first()->items;
    QVERIFY(!items.isEmpty());
    LxMapWidget *list = m_app->window->mapList();
    list->findChild<QTableView *>(QStringLiteral("pTableView"))->selectRow(0);

    ask({pressAt(QStringLiteral("With the map \"Ground floor\" go:"), key)},
        [list] { list->findChild<QAbstractButton *>(QStringLiteral("pRemoveBtn"))->click(); });

    QCOMPARE(maps, before);
    QCOMPARE(maps.first()->items, items);
}

void TestQuestions::removeTour(Qt::Key key)
{
    MdiChild *window = openMuseum();
    QVERIFY(window);
    const auto &tours = window->document()->tourModel.records;
    const auto before = tours;
    QVERIFY(!before.isEmpty());
    QCOMPARE(before.first()->name, QStringLiteral("Walk"));
    LxTourWidget *list = m_app->window->tourList();
    list->findChild<QTableView *>(QStringLiteral("pTableView"))->selectRow(0);

    ask({pressAt(QStringLiteral("With the tour \"Walk\" go:"), key)},
        [list] { list->findChild<QAbstractButton *>(QStringLiteral("pRemoveBtn"))->click(); });

    QCOMPARE(tours, before);
}

void TestQuestions::removePopupWindowFromItsList(Qt::Key key)
{
    MdiChild *window = openMuseum();
    QVERIFY(window);
    const auto &windows = window->document()->popWndModel.records;
    const auto before = windows;
    const int info = infoRow(*window->document());
    QVERIFY(info >= 0);
    LxPopWndWidget *list = m_app->window->popupWindowList();
    list->findChild<QTableView *>(QStringLiteral("pTableView"))->selectRow(info);

    ask({pressAt(QStringLiteral("Remove pop-up window"), key)},
        [list] { list->findChild<QAbstractButton *>(QStringLiteral("pRemoveBtn"))->click(); });

    QCOMPARE(windows, before);
}

void TestQuestions::removePopupWindowFromTheStage(Qt::Key key)
{
    MdiChild *window = openMuseum();
    QVERIFY(window);
    LxDocument *document = window->document();
    const auto before = document->popWndModel.records;
    const int row = infoRow(*document);
    QVERIFY(row >= 0);
    PopWindow *info = document->popWndModel.popWindowAt(row);
    document->setCurrentPopWnd(info);
    document->enterEditStatus(LxDocument::PopupWindowItems);
    window->scene()->clearSelection();
    info->setSelected(true);

    // The key's release deletes.
    ask({pressAt(QStringLiteral("Remove pop-up window"), key)},
        [window] { QTest::keyRelease(window->view(), Qt::Key_Delete); });

    QCOMPARE(document->popWndModel.records, before);
    QCOMPARE(info->scene(), window->scene());
}

void TestQuestions::ask(QList<Work> works, const std::function<void()> &action)
{
    for (int i = 0; i < 2; ++i) {
        works << [this](QWidget *dialog) {
            m_faults << QStringLiteral("a dialog came that was not expected: %1 %2")
                            .arg(dialog->windowTitle(),
                                 qobject_cast<QMessageBox *>(dialog) ? qobject_cast<QMessageBox *>(dialog)->text()
                                                                     : QString());
            closeBox(dialog);
        };
    }
    m_app->ui.realMessages = true;
    TestSupport::handleModals(works, action);
    m_app->ui.realMessages = false;
}

Work TestQuestions::pressAt(const QString &asked, Qt::Key key)
{
    return [this, asked, key](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box || !(box->text().contains(asked) || box->windowTitle() == asked)) {
            m_faults << QStringLiteral("another dialog came where \"%1\" was asked: %2 %3")
                            .arg(asked, dialog->windowTitle(), box ? box->text() : QString());
            closeBox(dialog);
            return;
        }
        // Under GNOME's order (the GTK run) the buttons stand in it.
        if (const std::optional<bool> backFirst = holdingBackComesFirst(*box); backFirst && *backFirst != gnomeDesktop())
            m_faults << QStringLiteral("the buttons of \"%1\" stand in another desktop's order").arg(asked);
        // The key goes where the author's would: to the box's focus.
        box->activateWindow();
        if (!QTest::qWaitForWindowActive(box, workWaitMs))
            m_faults << QStringLiteral("the box of \"%1\" was never active").arg(asked);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus->window() != box)
            m_faults << QStringLiteral("the box of \"%1\" did not have the focus").arg(asked);
        QTest::keyClick(focus && focus->window() == box ? focus : box, key);
        ++m_pressed;
        if (box->isVisible()) {
            m_faults << QStringLiteral("%1 left \"%2\" open").arg(QKeySequence(key).toString(), asked);
            closeBox(box);
        }
    };
}

Work TestQuestions::click(QMessageBox::StandardButton button, const QString &told)
{
    return [this, button, told](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box || !box->text().contains(told) || !box->button(button)) {
            m_faults << QStringLiteral("another dialog came where \"%1\" was told: %2 %3")
                            .arg(told, dialog->windowTitle(), box ? box->text() : QString());
            closeBox(dialog);
            return;
        }
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    };
}

Work TestQuestions::publishHtml5() const
{
    return [](QWidget *dialog) {
        auto *html5 = dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsHtml5"));
        auto *flash = dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsFlash"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!html5 || !flash || !buttons) {
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        if (!html5->isChecked())
            QTest::mouseClick(html5, Qt::LeftButton, {}, QPoint(4, html5->height() / 2));
        if (flash->isChecked())
            QTest::mouseClick(flash, Qt::LeftButton, {}, QPoint(4, flash->height() / 2));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    };
}

void TestQuestions::closeBox(QWidget *dialog)
{
    if (auto *box = qobject_cast<QMessageBox *>(dialog))
        box->done(UiServices::answerChangingNothing(box->standardButtons()));
    else if (auto *other = qobject_cast<QDialog *>(dialog))
        other->reject();
}

MdiChild *TestQuestions::openProject(const QString &path)
{
    if (path.isEmpty() || !m_app->window->openRecentFile(path))
        return nullptr;
    MdiChild *window = m_app->window->currentMdiChild();
    return window && window->document()->filePath == path ? window : nullptr;
}

// The museum fixture, which names panoramas, tours and pop-up windows that
// items and actions refer to (most of its pictures are not there, which
// opening says).
MdiChild *TestQuestions::openMuseum()
{
    const QString path = m_app->work.filePath(QStringLiteral("museum/museum.lx"));
    if (!TestSupport::writeFile(path, readAll(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")))))
        return nullptr;
    return openProject(path);
}

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"
