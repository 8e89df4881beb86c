// A project of many panoramas opened and saved through the main window on a
// slow disk, and one of thousands of panoramas opened and quit: the window's
// thread keeps turning its event loop all along (no stretch without a turn
// takes more than a small share of the run, however busy the machine), the
// progress moves, and Cancel, or closing the main window, stops the run
// leaving nothing half done.

#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/madeondisk.h"
#include "mainwindowfixture.h"
#include "projectfile/projectserializer.h"
#include "runwatch.h"
#include "slowdisk.h"
#include "testsupport.h"
#include "widgets/statepictureitem.h"
#include "workwait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The panoramas of the project; each picture is opened twice as the project
// opens, each open waiting on the slow disk.
constexpr int panoramaCount = 100;
constexpr int slowOpenMs = 12;

} // namespace

class TestLargeProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingKeepsTheWindowAnswering();
    void openingStopped_data();
    void openingStopped();
    void savingKeepsTheWindowAnswering();
    void savingCancelledLeavesTheFile();
    void defaultPicturesAndQuitKeepTheWindowAnswering();

private:
    // The project's pictures lie in its folder, one of them missing.
    QString makeProject();
    QStringList folderEntries() const;

    std::unique_ptr<MainWindowFixture> m_fixture;
    QString m_folder;
    QString m_path;
    QString m_missing;
};

void TestLargeProject::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestLargeProject::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    QVERIFY(m_fixture->isExposed());
    m_path = makeProject();
    QVERIFY(!m_path.isEmpty());
}

void TestLargeProject::cleanup()
{
    m_fixture.reset();
}

QString TestLargeProject::makeProject()
{
    m_folder = m_fixture->work.filePath(QStringLiteral("Large"));
    const QString path = QDir(m_folder).filePath(QStringLiteral("Large.lx"));
    LxDocument document(path);
    for (int i = 0; i < panoramaCount; ++i) {
        const QString picture = QDir(m_folder).filePath(QStringLiteral("pano/room%1.png").arg(i));
        if (i > 0 && TestSupport::writePicture(picture, QSize(16, 8), QColor::fromHsv(i % 360, 200, 200)).isEmpty())
            return QString();
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("room%1").arg(i);
        pano->path = picture;
        pano->width = 16;
        pano->height = 8;
        pano->computeDefaultView();
        document.panoModel.appendPano(pano);
    }
    m_missing = QDir(m_folder).filePath(QStringLiteral("pano/room0.png"));
    return ProjectSerializer(&document).save(path) ? path : QString();
}

QStringList TestLargeProject::folderEntries() const
{
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The pictures are looked at as the project opens, each a wait on a slow
// disk: the window turns meanwhile, the progress moves to its end, and the
// picture that is not there is named all the same.
void TestLargeProject::openingKeepsTheWindowAnswering()
{
    MainWindow &window = *m_fixture->window;
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, workWaitMs));
    RunWatch watch;
    bool opened = false;
    bool dialogShown = false;
    {
        const TestSupport::SlowDisk disk(m_folder, slowOpenMs, 0);
        // The dialog shows once the open outlasts its minimum duration,
        // which depends on the machine: shown here as soon as it is made.
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&dialogShown] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(window);
                if (progress && !dialogShown && !progress->isVisible())
                    progress->show();
            }
            dialogShown = dialogShown || qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        });
        look.start(10);
        watch.run([&] { opened = window.openRecentFile(m_path); });
    }
    QVERIFY(opened);
    // The progress took the window's activation while it showed, and gives
    // it back: the author's next key goes to the window.
    QVERIFY(dialogShown);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(&window), workWaitMs);
    QCOMPARE(window.projectWindows().size(), 1);
    QCOMPARE(window.currentMdiChild()->document()->panoModel.rowCount(), panoramaCount);
    QVERIFY2(watch.longest * 4 < watch.whole,
             qPrintable(QStringLiteral("%1 ms without a turn in %2 ms").arg(watch.longest).arg(watch.whole)));
    QVERIFY2(watch.values.size() > 5, qPrintable(QStringLiteral("%1 values").arg(watch.values.size())));
    QVERIFY(RunWatch::rising(watch.values));
    QVERIFY(watch.values.last() >= 90);

    const QList<UiServices::Message> messages = m_fixture->ui.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().details.contains(QDir::toNativeSeparators(m_missing)));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLargeProject::openingStopped_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("cancelled") << false;
    QTest::newRow("main window closed") << true;
}

// Stopped while it looks at the pictures: no project is opened, nothing is
// said, and the project opens whole the next time.
void TestLargeProject::openingStopped()
{
    QFETCH(bool, closeWindow);
    MainWindow &window = *m_fixture->window;
    const QString current = QDir::currentPath();
    RunWatch watch([&window, closeWindow](QProgressDialog *dialog) {
        if (!dialog || TestSupport::SlowDisk::waiting() == 0)
            return false;
        if (closeWindow)
            window.close();
        else
            dialog->cancel();
        return true;
    });
    bool opened = true;
    {
        const TestSupport::SlowDisk disk(m_folder, slowOpenMs, 0);
        watch.run([&] { opened = window.openRecentFile(m_path); });
    }
    QVERIFY(watch.acted);
    QVERIFY(!opened);
    QVERIFY(window.projectWindows().isEmpty());
    QVERIFY(m_fixture->ui.messages().isEmpty());
    QCOMPARE(QDir::currentPath(), current);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(window.isVisible(), !closeWindow);

    window.show();
    QVERIFY(window.openRecentFile(m_path));
    QCOMPARE(window.projectWindows().size(), 1);
    QCOMPARE(window.currentMdiChild()->document()->panoModel.rowCount(), panoramaCount);
}

// The file is written away from the window's thread: a disk that keeps the
// write waiting keeps the window turning, and the progress reaches its end.
void TestLargeProject::savingKeepsTheWindowAnswering()
{
    MainWindow &window = *m_fixture->window;
    QVERIFY(window.openRecentFile(m_path));
    m_fixture->ui.calls.clear();
    MdiChild *child = window.currentMdiChild();
    child->document()->panoModel.panoAt(1)->name = QStringLiteral("Hall");
    child->updateModifiedMark();
    QVERIFY(child->isWindowModified());

    RunWatch watch;
    bool saved = false;
    {
        const TestSupport::SlowDisk disk(m_folder, 0, 1500);
        watch.run([&] { saved = child->save(); });
    }
    QVERIFY(saved);
    QVERIFY2(watch.longest * 4 < watch.whole,
             qPrintable(QStringLiteral("%1 ms without a turn in %2 ms").arg(watch.longest).arg(watch.whole)));
    QVERIFY(watch.values.size() > 2);
    QVERIFY(RunWatch::rising(watch.values));
    QCOMPARE(watch.values.last(), 100);
    QVERIFY(!child->isWindowModified());
    LxDocument reread(m_path);
    QVERIFY(ProjectSerializer(&reread).open(m_path));
    QCOMPARE(reread.panoModel.panoAt(1)->name, QStringLiteral("Hall"));
    QVERIFY(m_fixture->ui.messages().isEmpty());
}

// Cancelled while the file is being written, the save leaves the file as it
// was and nothing beside it, and the project stays modified.
void TestLargeProject::savingCancelledLeavesTheFile()
{
    MainWindow &window = *m_fixture->window;
    QVERIFY(window.openRecentFile(m_path));
    m_fixture->ui.calls.clear();
    MdiChild *child = window.currentMdiChild();
    child->document()->panoModel.panoAt(1)->name = QStringLiteral("Hall");
    const QByteArray before = TestSupport::readAll(m_path);
    const QStringList entries = folderEntries();

    RunWatch watch([](QProgressDialog *dialog) {
        if (!dialog || TestSupport::SlowDisk::waiting() == 0)
            return false;
        dialog->cancel();
        return true;
    });
    bool saved = true;
    {
        const TestSupport::SlowDisk disk(m_folder, 0, 1500);
        watch.run([&] { saved = child->save(); });
    }
    QVERIFY(watch.acted);
    QVERIFY(!saved);
    QCOMPARE(TestSupport::readAll(m_path), before);
    QCOMPARE(folderEntries(), entries);
    QVERIFY(m_fixture->ui.messages().isEmpty());
    child->updateModifiedMark();
    QVERIFY(child->isWindowModified());
    QVERIFY(!QApplication::activeModalWidget());
}

// Thousands of hotspots stored without pictures, as an older or hand-made
// file has them, take the hotspot's defaults as the project opens: the
// window turns all the while, each default is copied into the project once,
// and the copies are the program's own. Quitting then compares the project
// with its file with the window turning too, a second close meanwhile
// changing nothing.
void TestLargeProject::defaultPicturesAndQuitKeepTheWindowAnswering()
{
    constexpr int manyPanoramas = 2000;
    constexpr int hotspotsEach = 3;
    const QString resources = m_fixture->work.filePath(QStringLiteral("Resources"));
    QVERIFY(TestSupport::installDefaultPictures(resources));
    const QString folder = m_fixture->work.filePath(QStringLiteral("Hotspots"));
    const QString path = QDir(folder).filePath(QStringLiteral("Hotspots.lx"));
    // Every tenth panorama's picture on a share of the network, a slow disk.
    const QStringList pictures{QStringLiteral("pano/room.png"), QStringLiteral("share/room.png")};
    for (const QString &picture : pictures)
        QVERIFY(!TestSupport::writePicture(QDir(folder).filePath(picture), QSize(16, 8), Qt::darkCyan).isEmpty());
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skyloom Version=\"1.0\"><PanoramaSet>\n";
    for (int pano = 0; pano < manyPanoramas; ++pano) {
        text += "<Panorama Name=\"room" + QByteArray::number(pano) + "\" Path=\""
                + pictures.at(pano % 10 == 0 ? 1 : 0).toUtf8() + "\"><WidgetSet>\n";
        for (int hotspot = 1; hotspot <= hotspotsEach; ++hotspot) {
            text += "<Hotspot Name=\"Hotspot" + QByteArray::number(hotspot) + "\"><bounds X=\""
                    + QByteArray::number(4 * hotspot) + "\" Y=\"4\" W=\"80\" H=\"80\"/></Hotspot>\n";
        }
        text += "</WidgetSet></Panorama>\n";
    }
    text += "</PanoramaSet></Skyloom>\n";
    QVERIFY(TestSupport::writeFile(path, text));

    MainWindow &window = *m_fixture->window;
    // The docks the window builds after its first frame are there.
    QVERIFY(window.panoList());
    MainWindowFixture::settle();
    RunWatch opening;
    bool opened = false;
    {
        const TestSupport::SlowDisk share(QDir(folder).filePath(QStringLiteral("share")), 1, 0);
        opening.run([&] { opened = window.openRecentFile(path); });
    }
    QVERIFY(opened);
    MdiChild *child = window.currentMdiChild();
    const LxDocument &document = *child->document();
    QCOMPARE(document.panoModel.rowCount(), manyPanoramas);
    const QDir images(QDir(folder).filePath(QStringLiteral("resource/image")));
    for (const LxPanoInfo *pano : {document.panoModel.records.first(), document.panoModel.records.last()}) {
        QCOMPARE(pano->items.size(), hotspotsEach);
        const auto *hotspot = static_cast<const StatePictureItem *>(pano->items.last());
        QCOMPARE(QFileInfo(hotspot->absolutePicturePath(hotspot->normalImage)).absoluteFilePath(),
                 images.filePath(QStringLiteral("hotspot_normal.png")));
        QVERIFY(!hotspot->shownPicture().isNull());
    }
    QCOMPARE(images.entryList(QDir::Files),
             (QStringList{"hotspot_normal.png", "hotspot_over.png", "hotspot_press.png"}));
    QVERIFY2(opening.longest * 4 < opening.whole,
             qPrintable(QStringLiteral("%1 ms without a turn in %2 ms").arg(opening.longest).arg(opening.whole)));
    QVERIFY(m_fixture->ui.messages().isEmpty());

    // Quit once the project is on show, the close asked for twice.
    MainWindowFixture::settle();
    QVERIFY(!child->isCheckingModified());
    QVERIFY(!child->isWindowModified());
    RunWatch quitting([&](QProgressDialog *) {
        if (!child->isCheckingModified())
            return false;
        window.close();
        return true;
    });
    quitting.endWhenHidden(&window);
    quitting.run([&] { window.close(); });
    QVERIFY(quitting.acted);
    QVERIFY(!window.isVisible());
    QVERIFY(window.projectWindows().isEmpty());
    QVERIFY(m_fixture->ui.messages().isEmpty());
    QVERIFY2(quitting.longest * 4 < quitting.whole,
             qPrintable(QStringLiteral("%1 ms without a turn in %2 ms").arg(quitting.longest).arg(quitting.whole)));

    // The copies are what the program made: taking that back leaves the
    // author's files.
    MainWindowFixture::settle();
    QVERIFY(MadeOnDisk::removeInside(folder));
    QVERIFY(!images.exists());
    QVERIFY(QFileInfo::exists(path));
    for (const QString &picture : pictures)
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(picture)));
}

QTEST_MAIN(TestLargeProject)

#include "tst_largeproject.moc"
