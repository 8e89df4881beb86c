// A machine with less memory than a tour of large panoramas needs at once:
// publishing and the stage's loading in a process whose address space is
// limited a little above what it holds. Good pictures are never called
// unreadable for it, and a run that cannot be had loses nothing.
#include "addressspacelimit.h"
#include "badpictures.h"
#include "app/mainwindow.h"
#include "app/mdichild.h"
#include "document/heldpictures.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/memoryshortage.h"
#include "document/userpreferences.h"
#include "flashtourreader.h"
#include "html5config.h"
#include "mainwindowfixture.h"
#include "publish/blockimage.h"
#include "publish/html5publisher.h"
#include "publish/publishjobs.h"
#include "publish/workerthreads.h"
#include "testsupport.h"
#include "viewer/lxplayer.h"
#include "viewer/lxsphereplayer.h"
#include "widgets/imageitem.h"
#include "workwait.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define SKYLOOM_CHECKING_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYLOOM_CHECKING_ALLOCATOR 1
#endif
#endif
#if defined(SKYLOOM_CHECKING_ALLOCATOR)
#include <sanitizer/allocator_interface.h>
#endif

#include <atomic>

namespace {

using TestSupport::AddressSpaceLimit;
using TestSupport::readAll;

constexpr qint64 megabyte = qint64(1) << 20;
// A panorama of the usual shape, taking 32 MB decoded.
const QSize panoramaSize(4096, 2048);
constexpr int panoramaCount = 3;

// A panorama that decodes to what it holds: a smooth picture, quick to
// encode.
bool writePanorama(const QString &path, int index, QSize size = panoramaSize)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor::fromHsv(index * 90, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv(index * 90 + 45, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    return QDir().mkpath(QFileInfo(path).absolutePath()) && image.save(path, "JPG");
}

// A panorama record of a picture of that size at path, as a project holds
// it before it is shown.
void describePanorama(LxPanoInfo &pano, const QString &path, QSize size)
{
    pano.name = QFileInfo(path).baseName();
    pano.path = path;
    pano.width = size.width();
    pano.height = size.height();
    pano.computeDefaultView();
}

// A large picture of one colour, quick to write and to read.
bool writePlainPicture(const QString &path, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(90, 120, 150));
    return QDir().mkpath(QFileInfo(path).absolutePath()) && picture.save(path, "PNG");
}

// Publishes the current project as the author does (Ctrl+P), the Flash tour
// with the HTML5 one or not; false when the settings dialog did not come.
bool publishFromTheWindow(MainWindowFixture &app, bool flash)
{
    return TestSupport::whileModal(
        [flash](QWidget *dialog) {
            auto *flashFormat = dialog->findChild<QCheckBox *>(QStringLiteral("mPublishTypeAsFlash"));
            if (flashFormat->isChecked() != flash)
                QTest::mouseClick(flashFormat, Qt::LeftButton, {}, QPoint(4, flashFormat->height() / 2));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        },
        [&app] { TestSupport::pressInActiveWindow(app.window.get(), Qt::CTRL | Qt::Key_P); });
}

// What a message says of a picture that cannot be read, in any of the
// program's words for it.
bool namesAPictureUnreadable(const QString &text)
{
    for (const char *words : {"could not be read", "cannot be read", "not a picture", "cannot be decoded",
                              "Unable to read"}) {
        if (text.contains(QLatin1String(words)))
            return true;
    }
    return false;
}

#if defined(SKYLOOM_CHECKING_ALLOCATOR)
// The largest block the allocator handed out while watched.
std::atomic<bool> watchingAllocations{false};
std::atomic<size_t> largestAllocation{0};

void noteAllocation(const volatile void *, size_t size)
{
    if (!watchingAllocations.load())
        return;
    size_t largest = largestAllocation.load();
    while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) {
    }
}

void noteFree(const volatile void *)
{
}
#endif

} // namespace

class TestMemoryShortage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void publishingShortOfMemory_data();
    void publishingShortOfMemory();
    void workRunsOnTheThreadsThereAre();
    void viewerDrawsOnTheThreadsThereAre();
    void stageNamesAPictureTooLargeForTheMemoryLeft();
    void paintingNeverWaitsForAThreadThatCannotStart();
    void stageTakesAPictureOnlyWithRoomLeftBesideIt();
    void roomIsAskedForWithoutTakingIt();
    void stageLetsGoOfAPictureBeforeItReadsAnother();
    void picturesSetAsideComeBackAtTheirView();
    void stageNamesThePicturesThatHoldTheMemory();
    void publishSetsTheStagesItemPicturesAside();
};

void TestMemoryShortage::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestMemoryShortage::publishingShortOfMemory_data()
{
    QTest::addColumn<bool>("flash");
    // The room above what the program holds before the run: for a panorama
    // at a time but not for all at once on a machine of many cores, or not
    // even for one, which fails the run wherever it runs.
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("roomForOne");

    QTest::newRow("both tours, room for a panorama at a time") << true << 400 * megabyte << true;
    QTest::newRow("both tours, no room for a panorama") << true << 16 * megabyte << false;
    QTest::newRow("HTML5 alone, room for a panorama at a time") << false << 400 * megabyte << true;
    QTest::newRow("HTML5 alone, no room for a panorama") << false << 16 * megabyte << false;
}

// Publishing panoramas of which fewer fit in memory than would be read at
// once: each is read again with fewer beside it, and the tours are whole;
// where not even one fits alone, the run fails, says that memory ran out,
// and the earlier tours stay. No good picture is named unreadable, and the
// program never ends.
void TestMemoryShortage::publishingShortOfMemory()
{
    QFETCH(bool, flash);
    QFETCH(qint64, room);
    QFETCH(bool, roomForOne);

    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("publishingShortOfMemory");
        return;
    }
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QString viewer = app.work.filePath(QStringLiteral("viewer"));
    QVERIFY(TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie"));
    QVERIFY(TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader"));
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(viewer + QLatin1Char('/') + name, name.toUtf8()));
    UserPreferences::instance()->Resources = viewer;
    const QString path = app.work.filePath(QStringLiteral("project/Large.lx"));
    QVERIFY(TestSupport::writeFile(path, readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")))));
    QVERIFY(app.window->openRecentFile(path));
    MdiChild *project = app.window->currentMdiChild();
    LxDocument &document = *project->document();
    const QString output = app.work.filePath(QStringLiteral("out"));
    document.publishSettings.outputPath = output;
    document.publishSettings.autoOpenFolder = false;
    // Two levels of tiles and a blurred preview: the most a scene holds.
    document.publishSettings.isSliceDisplay = true;
    document.publishSettings.isPrePanoSize = true;
    document.publishSettings.SliceBlur = true;
    for (int i = 0; i < panoramaCount; ++i) {
        const QString picture = QStringLiteral("pano/room%1.jpg").arg(i);
        QVERIFY(writePanorama(app.work.filePath(QStringLiteral("project/") + picture), i));
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("Room %1").arg(i);
        pano->path = picture;
        pano->width = panoramaSize.width();
        pano->height = panoramaSize.height();
        pano->computeDefaultView();
        document.panoModel.appendPano(pano);
    }
    const QString description = output + QStringLiteral("/Flash/resources/bindata.lx");
    const QString config = output + QStringLiteral("/Html5/js/config.js");
    QVERIFY(TestSupport::writeFile(description, "earlier tour"));
    QVERIFY(TestSupport::writeFile(config, "earlier tour"));
    app.ui.calls.clear();
    app.ui.messageAnswers = {QMessageBox::Ok};

    bool asked = false;
    {
        const AddressSpaceLimit limit(room);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        asked = publishFromTheWindow(app, flash);
    }
    QVERIFY(asked);

    const QList<UiServices::Message> messages = app.ui.messages();
    QVERIFY(!messages.isEmpty());
    const UiServices::Message &closing = messages.last();

    const QString told = closing.text + QLatin1Char('\n') + closing.details;
    QVERIFY2(!namesAPictureUnreadable(told), qPrintable(told));
    // Where one panorama fits alone, the run may still meet less memory than
    // that on the way (a machine's threads take their own): the tour is
    // whole, or the earlier one stays.
    const bool published = readAll(config) != "earlier tour";
    QVERIFY2(published || !roomForOne || told.contains(QLatin1String("not enough memory")), qPrintable(told));
    if (!roomForOne)
        QVERIFY2(!published, qPrintable(told));
    if (!published) {
        QCOMPARE(closing.icon, QMessageBox::Critical);
        QVERIFY2(told.contains(QLatin1String("not enough memory")), qPrintable(told));
        QVERIFY2(told.contains(QLatin1String("was left as it was")), qPrintable(told));
        QCOMPARE(readAll(description), QByteArray("earlier tour"));
        QCOMPARE(readAll(config), QByteArray("earlier tour"));
        return;
    }
    QVERIFY2(closing.icon == QMessageBox::Information, qPrintable(told));
    if (flash) {
        FlashTourReader tour;
        QVERIFY(tour.read(output + QStringLiteral("/Flash"), FlashTourReader::descrambler()));
        const QList<const FlashNode *> scenes = tour.root.descendants(QStringLiteral("Scene"));
        QCOMPARE(scenes.size(), panoramaCount);
        const QDir sceneFolder(output + QStringLiteral("/Flash/scene"));
        for (const FlashNode *scene : scenes) {
            QStringList details;
            for (const FlashNode &child : scene->children) {
                if (child.name == QLatin1String("detailInfo"))
                    details << child.text;
            }
            QCOMPARE(details, (QStringList{"2048,1024,1000", "4096,2048,1000"}));
            // Every tile of both levels, and the preview.
            const QString name = QFileInfo(scene->value("path")).completeBaseName();
            QVERIFY(sceneFolder.exists(QStringLiteral("pre_%1.jpg").arg(name)));
            QVERIFY(sceneFolder.exists(QStringLiteral("1/%1_5.jpg").arg(name)));
            QVERIFY(sceneFolder.exists(QStringLiteral("2/%1_14.jpg").arg(name)));
        }
    } else {
        QCOMPARE(readAll(description), QByteArray("earlier tour"));
    }
    const Json::Value tour = TestSupport::parsedConfig(readAll(config).toStdString());
    const Json::Value &panoramas = tour["Lx"]["PanoramaSet"]["Panorama"];
    QCOMPARE(int(panoramas.size()), panoramaCount);
    for (const Json::Value &panorama : panoramas) {
        for (const char *size : {"Lxpc", "Lxmoblie"}) {
            for (const Json::Value &face : panorama["Lximages"][size]["Lximage"]) {
                const QString file = TestSupport::fromJson(face["attributes"]["Lxpath"]);
                QVERIFY2(QFileInfo(output + QStringLiteral("/Html5/") + file).isFile(), qPrintable(file));
            }
        }
    }
}

// With no room for a thread's stack, no thread starts: publishing's work
// runs on the threads there are, the caller's, and all of it is done.
void TestMemoryShortage::workRunsOnTheThreadsThereAre()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("workRunsOnTheThreadsThereAre");
        return;
    }
    QTemporaryDir folder;
    QImage picture(2400, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    std::vector<int> done(64, 0);
    bool threadStarted = true;
    bool cut = false;
    int jobsRun = 0;
    {
        const AddressSpaceLimit limit(megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        std::vector<WorkerThreads::Thread> probe;
        threadStarted = WorkerThreads::tryStart(probe, [] {});
        WorkerThreads::forEach(int(done.size()), 8, [&done](int i) { ++done[size_t(i)]; });
        {
            PublishJobs jobs(4, 1000);
            for (int i = 0; i < 6; ++i)
                jobs.add(10, [&jobsRun] { ++jobsRun; });
            jobs.waitFor(5);
        }
        BlockImage tiler(folder.path(), &picture, 50);
        tiler.name = QStringLiteral("hall");
        tiler.setMode(BlockImage::TwoTiledLevels);
        tiler.setEffect(BlockImage::Blur);
        tiler.setThreadCount(4);
        cut = tiler.process();
    }
    QVERIFY(!threadStarted);
    QCOMPARE(done, std::vector<int>(64, 1));
    QCOMPARE(jobsRun, 6);
    QVERIFY(cut);
    // Both levels' tiles and the preview.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("1"))).entryList(QDir::Files).size(), 2);
    QCOMPARE(QDir(folder.filePath(QStringLiteral("2"))).entryList(QDir::Files).size(), 6);
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("pre_hall.jpg"))).isFile());
}

// The stage's viewer draws a frame in bands on threads of its own: with no
// room for a thread's stack, the frame is drawn whole on the caller's, and
// the viewer never waits for a thread that did not start.
void TestMemoryShortage::viewerDrawsOnTheThreadsThereAre()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("viewerDrawsOnTheThreadsThereAre");
        return;
    }
    QImage picture(512, 256, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    LxPanoInfo pano;
    pano.image = QSharedPointer<QImage>::create(picture);
    pano.width = picture.width();
    pano.height = picture.height();
    pano.computeDefaultView();
    std::vector<uint32_t> frame(size_t(320) * 240, 0);
    LxSpherePlayer player;
    player.setOutputBuffer(frame.data(), 320, 240);
    player.setPanoInfo(&pano);
    player.setRenderThreads(4);
    bool drawn = false;
    {
        const AddressSpaceLimit limit(megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        drawn = player.render();
    }
    QVERIFY(drawn);
    for (const uint32_t pixel : frame)
        QCOMPARE(pixel, uint32_t(QColor(Qt::darkCyan).rgb()));
}

// A panorama whose picture is good but larger than the memory left is
// named as such on the stage, not as a broken file.
void TestMemoryShortage::stageNamesAPictureTooLargeForTheMemoryLeft()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("stageNamesAPictureTooLargeForTheMemoryLeft");
        return;
    }
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(writePanorama(picture, 0));
    LxPanoInfo pano;
    pano.name = QStringLiteral("Hall");
    pano.path = picture;
    bool loaded = true;
    {
        const AddressSpaceLimit limit(16 * megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        loaded = pano.loadImage();
    }
    QVERIFY(!loaded);
    const QString problem = pano.imageProblem();
    QVERIFY2(problem.contains(QLatin1String("too large for the memory left")), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("4096 x 2048")), qPrintable(problem));
    QVERIFY2(!namesAPictureUnreadable(problem), qPrintable(problem));

    // With the memory back, it loads.
    QVERIFY(pano.loadImage());
    QCOMPARE(pano.image->size(), panoramaSize);
}

// Qt paints translucent fills and scaled pictures on threads of its own,
// and waits for each part: with no room for a thread's stack left, painting
// still returns, on the threads the program started while there was room.
void TestMemoryShortage::paintingNeverWaitsForAThreadThatCannotStart()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("paintingNeverWaitsForAThreadThatCannotStart");
        return;
    }
    // The stage's viewer is made before any picture takes the memory.
    const LxPlayer viewer(nullptr);
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QImage canvas(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        const AddressSpaceLimit limit(megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(canvas.rect()), picture, QRectF(0, 0, 800, 600));
        painter.fillRect(canvas.rect(), QColor(200, 0, 0, 128));
    }
    const QColor middle = canvas.pixelColor(800, 600);
    QVERIFY2(middle.red() > 90 && middle.blue() > 40, qPrintable(middle.name()));
}

// A picture that would leave less room than the windows and the threads
// take while it is shown is not taken: the stage names it as too large for
// the memory left, and painting the stage returns.
void TestMemoryShortage::stageTakesAPictureOnlyWithRoomLeftBesideIt()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("stageTakesAPictureOnlyWithRoomLeftBesideIt");
        return;
    }
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(writePanorama(picture, 0));
    LxPanoInfo pano;
    describePanorama(pano, picture, panoramaSize);
    LxPlayer viewer(nullptr);
    viewer.resize(1200, 800);
    QImage canvas(1200, 800, QImage::Format_ARGB32_Premultiplied);
    {
        const AddressSpaceLimit limit(qint64(MemoryShortage::pictureBytes(panoramaSize)
                                             + MemoryShortage::showingMargin() / 2));
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        viewer.setPanoInfo(&pano);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.loadingPanorama(), workWaitMs);
        canvas.fill(Qt::white);
        viewer.render(&canvas);
        QPainter painter(&canvas);
        painter.fillRect(canvas.rect(), QColor(0, 0, 200, 100));
    }
    QVERIFY(!pano.image);
    QCOMPARE(viewer.unshownPanorama(), &pano);
    const QString notice = viewer.unshownNotice();
    QVERIFY2(notice.contains(QLatin1String("too large for the memory left")), qPrintable(notice));
    QVERIFY2(notice.contains(QDir::toNativeSeparators(picture)), qPrintable(notice));

    // With room beside it, it is shown.
    viewer.setPanoInfo(nullptr);
    viewer.setPanoInfo(&pano);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.panoInfo(), &pano, workWaitMs);
    QVERIFY(viewer.unshownNotice().isEmpty());
}

// Asking whether there is room beside a picture takes none of it: an
// allocator that keeps books on every byte it hands out (the sanitizers')
// would spend as long on a block asked for as on filling it, for every
// picture read.
void TestMemoryShortage::roomIsAskedForWithoutTakingIt()
{
#if defined(SKYLOOM_CHECKING_ALLOCATOR)
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(&noteAllocation, &noteFree) != 0;
    QVERIFY(hooked);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("hall.jpg"));
    const QSize size(256, 128);
    QVERIFY(writePanorama(picture, 0, size));
    LxPanoInfo pano;
    describePanorama(pano, picture, size);
    largestAllocation = 0;
    watchingAllocations = true;
    const bool loaded = pano.loadImage();
    watchingAllocations = false;
    QVERIFY(loaded);
    QVERIFY2(largestAllocation.load() < size_t(16 * megabyte),
             qPrintable(QStringLiteral("a block of %1 MB").arg(largestAllocation.load() >> 20)));
#else
    QSKIP("only the sanitizers' allocator tells what it was asked for");
#endif
}

// Room for one large panorama and what the program needs beside it, but
// not for two: the stage lets go of the one it shows before it reads the
// next, and shows each in turn.
void TestMemoryShortage::stageLetsGoOfAPictureBeforeItReadsAnother()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("stageLetsGoOfAPictureBeforeItReadsAnother");
        return;
    }
    // Larger than the room kept beside it, so that two do not fit where one
    // and that room do.
    const QSize size(8192, 6144);
    QVERIFY(MemoryShortage::pictureBytes(size) > MemoryShortage::showingMargin() + 48 * megabyte);
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(writePanorama(picture, 0, size));
    const BadPictures::ProgramDecodeLimit decodeLimit;
    LxPanoInfo panos[2];
    for (LxPanoInfo &pano : panos)
        describePanorama(pano, picture, size);
    LxPlayer viewer(nullptr);
    viewer.resize(400, 300);
    QStringList shown;
    {
        const AddressSpaceLimit limit(
            qint64(MemoryShortage::pictureBytes(size) + MemoryShortage::showingMargin()) + 48 * megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        for (LxPanoInfo &pano : panos) {
            viewer.setPanoInfo(&pano);
            QTRY_VERIFY_WITH_TIMEOUT(!viewer.loadingPanorama(), workWaitMs);
            shown << (viewer.panoInfo() == &pano ? QStringLiteral("shown") : viewer.unshownNotice());
        }
    }
    QCOMPARE(shown, (QStringList{"shown", "shown"}));
    QVERIFY(!panos[0].image);
}

// While a publish reads the panoramas, the viewers hold none: each keeps
// its last frame, and afterwards shows its panorama again at the view it
// had.
void TestMemoryShortage::picturesSetAsideComeBackAtTheirView()
{
    QImage picture(1024, 512, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hall.png"));
    QVERIFY(picture.save(path));
    LxPanoInfo pano;
    describePanorama(pano, path, picture.size());
    LxPlayer viewer(nullptr);
    viewer.resize(400, 300);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, workWaitMs));
    viewer.setPanoInfo(&pano);
    viewer.setView(40, 10, 70);
    const QImage before = viewer.grab().toImage();
    {
        const HeldPictures::SetAside aside;
        QVERIFY(!pano.image);
        QCOMPARE(viewer.panoInfo(), nullptr);
        QCOMPARE(viewer.grab().toImage(), before);
    }
    QVERIFY(pano.image);
    QCOMPARE(viewer.panoInfo(), &pano);
    QCOMPARE(QList<int>({int(viewer.yawDegrees()), int(viewer.pitchDegrees()), int(viewer.fovDegrees())}),
             QList<int>({40, 10, 70}));
    QCOMPARE(viewer.grab().toImage(), before);
}

// A panorama that finds too little room while the stage's items hold large
// pictures: the stage says what holds the memory, not only that the
// panorama is too large.
void TestMemoryShortage::stageNamesThePicturesThatHoldTheMemory()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("stageNamesThePicturesThatHoldTheMemory");
        return;
    }
    QTemporaryDir folder;
    const QString poster = folder.filePath(QStringLiteral("poster.png"));
    QVERIFY(writePlainPicture(poster, QSize(8192, 4096)));
    ImageItem image;
    image.name = QStringLiteral("Poster");
    image.setFilePath(poster);
    QCOMPARE(image.picture.pixmap().size(), QSize(8192, 4096));
    const QString picture = folder.filePath(QStringLiteral("hall.jpg"));
    QVERIFY(writePanorama(picture, 0));
    LxPanoInfo pano;
    describePanorama(pano, picture, panoramaSize);
    LxPlayer viewer(nullptr);
    viewer.resize(400, 300);
    {
        const AddressSpaceLimit limit(
            qint64(MemoryShortage::pictureBytes(panoramaSize) + MemoryShortage::showingMargin() / 2));
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        viewer.setPanoInfo(&pano);
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.loadingPanorama(), workWaitMs);
    }
    QCOMPARE(viewer.unshownPanorama(), &pano);
    const QString notice = viewer.unshownNotice();
    QVERIFY2(notice.contains(QLatin1String("too large for the memory left")), qPrintable(notice));
    QVERIFY2(notice.contains(QLatin1String("the picture poster.png of \"Poster\" (128 MB)")), qPrintable(notice));
}

// A picture of an item on a stage as large as a panorama, on a machine with
// room for one of the two: the publish sets the item's picture aside,
// publishes, and the item has its picture again afterwards. The item is
// another open project's, whose pictures the publish does not read itself.
void TestMemoryShortage::publishSetsTheStagesItemPicturesAside()
{
    if (!AddressSpaceLimit::inLimitedRun()) {
        AddressSpaceLimit::runAgainLimited("publishSetsTheStagesItemPicturesAside");
        return;
    }
    MainWindowFixture app;
    QVERIFY(app.isExposed());
    const QString viewer = app.work.filePath(QStringLiteral("viewer"));
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(viewer + QLatin1Char('/') + name, name.toUtf8()));
    UserPreferences::instance()->Resources = viewer;
    const BadPictures::ProgramDecodeLimit decodeLimit;
    const QSize posterSize(8192, 8192);
    QVERIFY(writePlainPicture(app.work.filePath(QStringLiteral("posters/resource/image/poster.png")), posterSize));
    const QByteArray empty = readAll(TestSupport::dataPath(QStringLiteral("projectfile/empty.lx")));
    QByteArray withPoster = empty;
    withPoster.replace("<WidgetSet/>\n    </Global>",
                       "<WidgetSet>\n"
                       "            <ImageViewer Name=\"Poster\" Index=\"5\" Loc=\"0\" Style=\"1\">\n"
                       "                <bounds X=\"20\" Y=\"20\" W=\"200\" H=\"200\"/>\n"
                       "                <image normal=\"resource/image/poster.png\"/>\n"
                       "            </ImageViewer>\n"
                       "        </WidgetSet>\n    </Global>");
    const QString posters = app.work.filePath(QStringLiteral("posters/Posters.lx"));
    QVERIFY(TestSupport::writeFile(posters, withPoster));
    QVERIFY(app.window->openRecentFile(posters));
    const LxDocument &postersDocument = *app.window->currentMdiChild()->document();
    QCOMPARE(postersDocument.stageItems.size(), 1);
    auto *poster = dynamic_cast<ImageItem *>(postersDocument.stageItems.first());
    QVERIFY(poster);
    QCOMPARE(poster->picture.pixmap().size(), posterSize);

    const QString tour = app.work.filePath(QStringLiteral("project/Tour.lx"));
    QVERIFY(TestSupport::writeFile(tour, empty));
    QVERIFY(app.window->openRecentFile(tour));
    LxDocument &document = *app.window->currentMdiChild()->document();
    QVERIFY(&document != &postersDocument);
    const QString output = app.work.filePath(QStringLiteral("out"));
    document.publishSettings.outputPath = output;
    document.publishSettings.autoOpenFolder = false;
    const QString picture = QStringLiteral("pano/room.jpg");
    QVERIFY(writePanorama(app.work.filePath(QStringLiteral("project/") + picture), 0));
    auto *pano = new LxPanoInfo;
    describePanorama(*pano, picture, panoramaSize);
    document.panoModel.appendPano(pano);
    const QString config = output + QStringLiteral("/Html5/js/config.js");
    app.ui.calls.clear();
    app.ui.messageAnswers = {QMessageBox::Ok};

    bool asked = false;
    {
        // Room for the panorama only with the poster's beside it.
        const AddressSpaceLimit limit(64 * megabyte);
        QVERIFY2(limit.isSet(), qPrintable(limit.error()));
        asked = publishFromTheWindow(app, false);
    }
    QVERIFY(asked);
    const QList<UiServices::Message> messages = app.ui.messages();
    QVERIFY(!messages.isEmpty());
    const QString told = messages.last().text + QLatin1Char('\n') + messages.last().details;
    QVERIFY2(messages.last().icon == QMessageBox::Information, qPrintable(told));
    QVERIFY(QFileInfo::exists(config));
    QTRY_COMPARE_WITH_TIMEOUT(poster->picture.pixmap().size(), posterSize, workWaitMs);
}

QTEST_MAIN(TestMemoryShortage)
#include "tst_memoryshortage.moc"
