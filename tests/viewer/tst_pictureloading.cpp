// Large pictures are read away from the window's thread: the viewers say a
// picture is on its way and stay painted meanwhile, show it once it is
// there, drop one that comes after another was asked for, and nothing is
// left pointing at a panorama, a viewer or a project that went while its
// picture was read.
#include "gatedimageformat.h"
#include "panofixtures.h"
#include "playerfixtures.h"
#include "stagefixture.h"
#include "testsupport.h"

#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturedecoder.h"
#include "document/userpreferences.h"
#include "stage/lxscene.h"
#include "viewer/lxplayer.h"
#include "workwait.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace PlayerFixtures;

namespace {

// A spherical panorama whose picture's header tells no size, read through
// the watched format (GatedImageFormat): the program reads it as a large
// one, and a test may hold its reads.
std::unique_ptr<LxPanoInfo> gatedSphere(const QString &path, const QColor &colour)
{
    if (!GatedImageFormat::writePicture(path, QSize(256, 128), colour, path))
        return nullptr;
    auto pano = std::make_unique<LxPanoInfo>();
    pano->name = QFileInfo(path).completeBaseName();
    pano->path = path;
    pano->type = 0;
    return pano;
}

// Whether the decoder has nothing left to do: every read ended and handed
// over or let go.
bool decoderIdle()
{
    return !PictureDecoder::instance()->isBusy();
}

} // namespace

class TestPictureLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void largePictureIsReadAwayFromTheWindow_data();
    void largePictureIsReadAwayFromTheWindow();
    void pictureAskedForBeforeAnotherIsDropped_data();
    void pictureAskedForBeforeAnotherIsDropped();
    void pictureArrivesAtTheViewAskedFor();
    void goingWhileAPictureIsReadLeavesNothingBehind_data();
    void goingWhileAPictureIsReadLeavesNothingBehind();

private:
    QTemporaryDir folder;
};

void TestPictureLoading::initTestCase()
{
    TestSupport::isolateConfiguration();
    QVERIFY(folder.isValid());
    UserPreferences::instance()->ImageFilter = QStringLiteral("Image Files (*.png *.jpg *.gate)");
}

void TestPictureLoading::cleanup()
{
    GatedImageFormat::releaseReads();
    QTRY_VERIFY_WITH_TIMEOUT(decoderIdle(), workWaitMs);
}

void TestPictureLoading::largePictureIsReadAwayFromTheWindow_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readAtOnce");
    QTest::newRow("small picture") << QStringLiteral("small") << true;
    QTest::newRow("picture of 8 megapixels") << QStringLiteral("large") << false;
    QTest::newRow("picture whose header gives no size") << QStringLiteral("gated") << false;
}

// While a large picture is read, the window's thread goes on: the viewer
// holds no panorama, says which one it waits for, and is painted; the
// picture is shown once it is there. A small one is shown at once.
void TestPictureLoading::largePictureIsReadAwayFromTheWindow()
{
    QFETCH(QString, kind);
    QFETCH(bool, readAtOnce);
    std::unique_ptr<LxPanoInfo> pano;
    if (kind == u"gated")
        pano = gatedSphere(folder.filePath(QStringLiteral("hall.gate")), Qt::darkCyan);
    else
        pano = sphere(folder.filePath(kind + QStringLiteral(".png")), kind == u"small" ? 512 : 4096);
    QVERIFY(pano);
    LxPlayer viewer;
    viewer.resize(200, 100);
    viewer.show();
    GatedImageFormat::reset();
    GatedImageFormat::holdReads();

    viewer.setPanoInfo(pano.get());
    if (readAtOnce) {
        QCOMPARE(viewer.panoInfo(), pano.get());
        QCOMPARE(viewer.loadingPanorama(), nullptr);
        return;
    }
    QCOMPARE(viewer.panoInfo(), nullptr);
    QCOMPARE(viewer.loadingPanorama(), pano.get());
    QVERIFY(!viewer.grab().isNull());
    if (kind == u"gated")
        QTRY_COMPARE_WITH_TIMEOUT(GatedImageFormat::heldReads(), 1, workWaitMs);
    GatedImageFormat::releaseReads();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.panoInfo(), pano.get(), workWaitMs);
    QCOMPARE(viewer.loadingPanorama(), nullptr);
    QCOMPARE(GatedImageFormat::reads().onMainThread, 0);
    QVERIFY(viewer.renderer()->hasView());
    // Drawn: the middle of the view is no longer the empty frame's black.
    const QImage frame = viewer.grab().toImage();
    QVERIFY(frame.pixelColor(100, 50) != QColor(Qt::black));
}

void TestPictureLoading::pictureAskedForBeforeAnotherIsDropped_data()
{
    QTest::addColumn<bool>("laterReadAtOnce");
    QTest::newRow("a large picture, then another") << false;
    QTest::newRow("a large picture, then a small one") << true;
}

// The author chose another panorama while the first one's picture was read:
// the first is never shown, nor held, and the second stays.
void TestPictureLoading::pictureAskedForBeforeAnotherIsDropped()
{
    QFETCH(bool, laterReadAtOnce);
    const auto first = gatedSphere(folder.filePath(QStringLiteral("first.gate")), Qt::darkRed);
    const auto later = laterReadAtOnce ? sphere(folder.filePath(QStringLiteral("later.png")))
                                       : gatedSphere(folder.filePath(QStringLiteral("later.gate")), Qt::darkBlue);
    LxPlayer viewer;
    viewer.resize(200, 100);
    viewer.show();
    GatedImageFormat::holdReads();
    viewer.setPanoInfo(first.get());
    QTRY_COMPARE_WITH_TIMEOUT(GatedImageFormat::heldReads(), 1, workWaitMs);

    viewer.setPanoInfo(later.get());
    GatedImageFormat::releaseReads();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.panoInfo(), later.get(), workWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(decoderIdle(), workWaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(viewer.panoInfo(), later.get());
    QCOMPARE(viewer.loadingPanorama(), nullptr);
    QVERIFY(!first->image);
    QVERIFY(!first->isLoadingImage());
}

// A view asked for while the picture is on its way (a key frame sought on
// the timeline, or the view the viewer had when a publish set the pictures
// aside) is the one shown when it comes.
void TestPictureLoading::pictureArrivesAtTheViewAskedFor()
{
    const auto hall = gatedSphere(folder.filePath(QStringLiteral("hall.gate")), Qt::darkGreen);
    LxPlayer viewer;
    viewer.resize(200, 100);
    viewer.show();
    GatedImageFormat::holdReads();
    viewer.setPanoInfo(hall.get());
    viewer.setView(40, 10, 70);
    GatedImageFormat::releaseReads();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.panoInfo(), hall.get(), workWaitMs);
    QCOMPARE(QList<int>({int(viewer.yawDegrees()), int(viewer.pitchDegrees()), int(viewer.fovDegrees())}),
             QList<int>({40, 10, 70}));

    // Set aside by a publish and read again afterwards, at the view it had.
    viewer.setView(-30, 5, 60);
    GatedImageFormat::holdReads();
    {
        const HeldPictures::SetAside aside;
        QCOMPARE(viewer.panoInfo(), nullptr);
    }
    QCOMPARE(viewer.loadingPanorama(), hall.get());
    GatedImageFormat::releaseReads();
    QTRY_COMPARE_WITH_TIMEOUT(viewer.panoInfo(), hall.get(), workWaitMs);
    QCOMPARE(QList<int>({int(viewer.yawDegrees()), int(viewer.pitchDegrees()), int(viewer.fovDegrees())}),
             QList<int>({-30, 5, 60}));
}

void TestPictureLoading::goingWhileAPictureIsReadLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("going");
    QTest::addColumn<bool>("map");
    for (const bool map : {false, true}) {
        const char *record = map ? "map" : "panorama";
        QTest::addRow("%s removed from its list", record) << QStringLiteral("record") << map;
        QTest::addRow("%s's project closed, document first", record) << QStringLiteral("document") << map;
        QTest::addRow("%s's project closed, stage first", record) << QStringLiteral("stage") << map;
    }
}

// A panorama or a map removed, or its project closed, while the stage's
// viewer waits for its picture: the read is let go, nothing is shown, and
// nothing touches what went (the sanitizer build tells).
void TestPictureLoading::goingWhileAPictureIsReadLeavesNothingBehind()
{
    QFETCH(QString, going);
    QFETCH(bool, map);
    const QString path = folder.filePath(QStringLiteral("room.gate"));
    QVERIFY(gatedSphere(path, Qt::darkYellow));
    auto stage = std::make_unique<StageFixture>();
    LxDocument *document = stage->document;
    LxPanoInfo *record = map ? stage->addMap(QStringLiteral("Plan")) : stage->addPano(QStringLiteral("Room"));
    record->path = path;
    record->type = map ? 3 : 0;
    LxPlayer *viewer = map ? stage->scene->mapPlayer : stage->scene->panoPlayer;
    document->enterEditStatus(map ? LxDocument::MapItems : LxDocument::PanoramaItems);
    GatedImageFormat::holdReads();
    if (map)
        document->setCurrentMap(record);
    else
        document->setCurrentPano(record);
    QCOMPARE(viewer->loadingPanorama(), record);
    QTRY_COMPARE_WITH_TIMEOUT(GatedImageFormat::heldReads(), 1, workWaitMs);

    if (going == u"record") {
        if (map)
            document->mapModel.removeMaps({document->mapModel.index(0, 0)});
        else
            document->panoModel.removePanos({document->panoModel.index(0, 0)});
        QCOMPARE(viewer->loadingPanorama(), nullptr);
    } else {
        stage->close(going == u"document");
        stage.reset();
    }
    GatedImageFormat::releaseReads();
    QTRY_VERIFY_WITH_TIMEOUT(decoderIdle(), workWaitMs);
    QCoreApplication::processEvents();
    if (stage) {
        QCOMPARE(viewer->panoInfo(), nullptr);
        QCOMPARE(viewer->loadingPanorama(), nullptr);
    }
}

QTEST_MAIN(TestPictureLoading)
#include "tst_pictureloading.moc"
