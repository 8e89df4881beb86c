/*
 * Builds small panorama projects in temporary folders, publishes them as Flash tours and checks
 * the files, the description and the messages that come out. SceneProject owns the project, the
 * document and the last publisher; a test adds panoramas, changes the document's settings,
 * publishes, then reads the scene nodes back through FlashTourReader and compares them with the
 * scene folder. Tests that need a progress dialog hand it to the publish call, and two tests drive
 * the Flash and the HTML5 publisher in turn over one shared PreparedPanoramas. Most cases are rows
 * of a data function, so a changed tile size, preview size or file name has to be followed there.
 */
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/userpreferences.h"
#include "flashtourreader.h"
#include "heldqtpool.h"
#include "publish/flashpublisher.h"
#include "publish/html5panoramaexport.h"
#include "publish/html5publisher.h"
#include "testsupport.h"
#include "watchedprogress.h"

#include <QDirIterator>
#include <QPainter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// A project with panoramas, published into an output folder beside it.
class SceneProject
{
public:
    // The viewer folder is made first because its path goes into the process-wide UserPreferences
    // instance. Each new SceneProject points that setting at its own temporary folder, so of two
    // projects alive at once the later one's viewer would be in force for both.
    SceneProject()
    {
        const QString viewer = root.filePath(QStringLiteral("viewer"));
        TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie");
        TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader");
        UserPreferences::instance()->Resources = viewer;
        QDir().mkpath(root.filePath(QStringLiteral("project")));
        document = std::make_unique<LxDocument>(root.filePath(QStringLiteral("project/tour.lx")));
        document->publishSettings.ProjectName = QStringLiteral("Demo");
        document->publishSettings.outputPath = root.filePath(QStringLiteral("out"));
        QDir().mkpath(root.filePath(QStringLiteral("out")));
    }

    // A panorama of the document whose image (a project-relative path) is
    // written unless no size is given.
    LxPanoInfo *addPanorama(const QString &name, const QString &image, const QSize &size = QSize(), int type = 0)
    {
        // The model is given the pointer itself, so fields a test sets through the returned
        // pointer after this call, such as yaw or hfov, still reach the publisher.
        auto *pano = new LxPanoInfo;
        pano->name = name;
        pano->path = image;
        pano->type = type;
        // A default QSize is invalid, so leaving the size out writes no file. Tests use that for
        // an image that must be missing, for a picture another panorama already wrote, and where
        // they write the file themselves.
        if (size.isValid())
            writeHalves(project(image), size);
        document->panoModel.appendPano(pano);
        return pano;
    }

    // Red on the left half, blue on the right: a blurred or grey preview
    // looks unlike a plain one.
    static void writeHalves(const QString &path, const QSize &size)
    {
        // The file format follows the suffix of the path, so the same helper serves ".jpg" and
        // ".png" images.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The width is taken as the remainder so that odd sizes are covered too: 401 pixels give a
        // blue part from x = 200 that is 201 wide. The painter is a temporary and ends with this
        // statement, so the image is no longer being painted on when it is saved.
        QPainter(&image).fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A failure here is recorded against the running test, but the macro returns from this
        // helper alone; the calling test goes on until a check of its own fails.
        QVERIFY(image.save(path));
    }

    QString project(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }
    QString flash(const QString &relative = QString()) const
    {
        // Without an argument this is the tour folder itself, with no slash at the end, so callers
        // can append their own separator.
        return root.filePath(QStringLiteral("out/Flash")) + (relative.isEmpty() ? QString() : '/' + relative);
    }
    QString description() const { return flash(QStringLiteral("resources/bindata.lx")); }

    // Publishes and scrambles as the publish command does.
    bool publish(QProgressDialog *progress = nullptr)
    {
        // Every call starts with a fresh publisher. It is kept as a member afterwards because the
        // tests ask it for its error, notices, missing sources and archives.
        publisher = std::make_unique<FlashPublisher>(document.get());
        // Scrambling is skipped when publishing fails or is cancelled, so the result is false and
        // errorString() still speaks of the publishing step.
        return publisher->publish(description(), progress) && publisher->scrambleFile(description());
    }

    // The scene nodes of the published description.
    QList<FlashNode> scenes()
    {
        // Call this after publish(): the description is read through the descrambler, and the
        // publisher's archives are needed below. It also fills missingFiles, so a test that checks
        // that list has to call scenes() first.
        FlashTourReader reader;
        // An unreadable description gives an empty list and a warning with the reason; the tests
        // then fail on the number of scenes.
        if (!reader.read(flash(), FlashTourReader::descrambler())) {
            qWarning() << reader.error;
            return {};
        }
        missingFiles = reader.missingFiles(publisher->archives);
        const FlashNode *set = reader.root.child(QStringLiteral("SceneSet"));
        // The node points into the local reader, so the children are returned by value and outlive
        // it.
        return set ? set->children : QList<FlashNode>();
    }

    // The order of these members matters: they are destroyed from the last to the first. The
    // publisher holds a plain pointer to the document and so goes before it, and the folder is
    // removed once both are gone.
    QTemporaryDir root;
    std::unique_ptr<LxDocument> document;
    std::unique_ptr<FlashPublisher> publisher;
    QStringList missingFiles;
};

// A scene carries one detailInfo for each level of its picture, so the length of the list is the
// number of levels, in the order in which they stand in the description.
QStringList detailStrings(const FlashNode &scene)
{
    QStringList details;
    for (const FlashNode &child : scene.children) {
        if (child.name == QLatin1String("detailInfo"))
            details << child.text;
    }
    return details;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and calls a slot named with
// "_data" to fill the rows for the test of the same name. The column names and types there must
// match the QFETCH lines of that test.
class TestFlashScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sceneNodeReadsThePanorama();
    void settingsChooseTheCut_data();
    void settingsChooseTheCut();
    void projectionForcesTheShape_data();
    void projectionForcesTheShape();
    void progressStepsAndCancel_data();
    void progressStepsAndCancel();
    void unwritableFilesFailTheRun_data();
    void unwritableFilesFailTheRun();
    void missingAndUnreadableImages_data();
    void missingAndUnreadableImages();
    void hostileNamesStayInsideTheSceneFolder();
    void awkwardPictureNamesGetTheirOwnFiles_data();
    void awkwardPictureNamesGetTheirOwnFiles();
    void previewSizeNotAboveZeroIsReplaced();
    void bothFormatsReadEachPictureOnce_data();
    void bothFormatsReadEachPictureOnce();
    void picturesAreMadeWhileQtsPoolIsTaken_data();
    void picturesAreMadeWhileQtsPoolIsTaken();
};

// Qt Test calls this once before the first test, so the configuration is isolated before any
// SceneProject changes the preferences.
void TestFlashScenes::initTestCase()
{
    TestSupport::isolateConfiguration();
}

// Every child in order; the view with its limits; sounds and images found
// in the project's folder while the current directory is elsewhere.
void TestFlashScenes::sceneNodeReadsThePanorama()
{
    SceneProject run;
    LxPanoInfo *lobby = run.addPanorama(QStringLiteral("Lobby"), QStringLiteral("pano/lobby.jpg"), QSize(1200, 600));
    lobby->yaw = 12.5f;
    // The tilt is written with the opposite sign: this pitch of -15 is expected as "15" in the
    // description, while the yaw of 12.5 is written as it is.
    lobby->pitch = -15;
    lobby->maxPitch = 90;
    lobby->minPitch = -90;
    lobby->fov = 100;
    lobby->maxYaw = 170;
    lobby->minYaw = -180;
    lobby->maxFov = 120;
    lobby->minFov = 30;
    lobby->hfov = 360;
    lobby->aboveFov = 67.5f;
    // The sound lies in a subfolder of the project but is published straight into the tour's
    // "resources" folder, so only its file name survives.
    lobby->soundPath = QStringLiteral("resource/audio/wind.mp3");
    lobby->isLoop = false;
    QVERIFY(TestSupport::writeMedia(run.project(lobby->soundPath), "sound"));
    // This second panorama covers the other branch of several fields: no sound, a loop flag that
    // is set, another projection and an image that is not a ".jpg".
    LxPanoInfo *hall = run.addPanorama(QStringLiteral("Hall"), QStringLiteral("pano/hall.png"), QSize(300, 100), 1);
    hall->isLoop = true;
    run.document->publishSettings.isSliceDisplay = true;
    run.document->publishSettings.SliceBlur = true;

    QTemporaryDir elsewhere;
    const QString current = QDir::currentPath();
    // Relative paths must be resolved against the project's folder. From an empty current
    // directory a lookup that relied on it would find neither images nor sound.
    QDir::setCurrent(elsewhere.path());
    const bool published = run.publish();
    // The old directory is restored before the result is checked, because a failing QVERIFY2
    // returns at once and would leave later tests in a folder that is about to be removed.
    QDir::setCurrent(current);
    QVERIFY2(published, qPrintable(run.publisher->errorString()));

    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 2);
    const FlashNode &scene = scenes.at(0);
    QCOMPARE(scene.name, QStringLiteral("Scene"));
    // The order is compared as well as the names, so adding or moving an element in the published
    // scene has to be matched here.
    QCOMPARE(scene.childNames(),
             (QStringList{"className", "name", "alpha", "bgSound", "soundLoop", "SceneKind", "SceneEffectType",
                          "effectTime", "pan", "tilt", "fov", "maxPan", "minPan", "maxTilt", "minTilt", "maxFov",
                          "minFov", "speed", "isBestfit", "map", "path", "hfov", "aboveFov", "detailInfo",
                          "enableYoyo", "zipPath", "HotspotSet"}));
    const QString sep = QDir::separator();
    // The detailInfo is width, height and tile size: 1200 by 600 in tiles of 1000 gives one tile
    // 1000 wide and one of the remaining 200. The sound path uses the platform's separator,
    // whereas the picture and package paths are written with "/" everywhere.
    const QList<QPair<QString, QString>> values = {
        {"className", "SceneNode"}, {"name", "Lobby"}, {"alpha", "100"}, {"bgSound", "resources" + sep + "wind.mp3"},
        {"soundLoop", "false"}, {"SceneKind", "Sphere"}, {"SceneEffectType", "None"}, {"effectTime", "2"},
        {"pan", "12.5"}, {"tilt", "15"}, {"fov", "100"}, {"maxPan", "170"}, {"minPan", "-180"}, {"maxTilt", "90"},
        {"minTilt", "-90"}, {"maxFov", "120"}, {"minFov", "30"}, {"speed", "10"}, {"isBestfit", "false"},
        {"map", "Auto"}, {"path", "scene/lobby.jpg"}, {"hfov", "360"}, {"aboveFov", "67.5"},
        {"detailInfo", "1200,600,1000"}, {"enableYoyo", "true"}, {"zipPath", "scene/Lobby.zip"}, {"HotspotSet", ""},
    };
    for (const auto &value : values)
        QCOMPARE(scene.value(value.first), value.second);
    QCOMPARE(TestSupport::readAll(run.flash(QStringLiteral("resources/wind.mp3"))), TestSupport::mediaContent("mp3", "sound"));

    // No sound: both sound elements all the same.
    const FlashNode &second = scenes.at(1);
    QCOMPARE(second.value("bgSound"), QString());
    QCOMPARE(second.value("soundLoop"), QStringLiteral("true"));
    QCOMPARE(second.value("SceneKind"), QStringLiteral("Cylindrical"));
    QCOMPARE(second.value("path"), QStringLiteral("scene/hall.png"));

    QCOMPARE(run.missingFiles, QStringList());
    QVERIFY(run.publisher->missingSources().isEmpty());
    QVERIFY(run.publisher->notices().isEmpty());
    const QString sceneFolder = run.flash(QStringLiteral("scene"));
    QCOMPARE(run.publisher->archives.value(sceneFolder + sep + "Lobby.zip", {QStringLiteral("<none>")}),
             QVector<QString>());
    QVERIFY(run.publisher->archives.contains(sceneFolder + sep + "Hall.zip"));
    // Only ".jpg" leaves the cut name.
    QCOMPARE(TestSupport::filesWithSizes(sceneFolder), (QStringList{"1/hall.png_0.jpg 300x100", "1/lobby_0.jpg 1000x600",
                                              "1/lobby_1.jpg 200x600", "pre_hall.png.jpg 150x50",
                                              "pre_lobby.jpg 600x300"}));
}

void TestFlashScenes::settingsChooseTheCut_data()
{
    QTest::addColumn<bool>("slice");
    QTest::addColumn<bool>("levels");
    QTest::addColumn<bool>("blur");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("images");
    // The look expected of the preview; an empty string means that the image is copied and no
    // preview is written.
    QTest::addColumn<QString>("preview");

    // With levels on, a half-size level comes before the full one, each in its numbered folder.
    // The 600x300 level fits into one tile, while the 1200x600 one needs two, 1000 and 200 wide.
    QTest::newRow("tiled levels, grey")
        << true << true << false << QStringList{"600,300,1000", "1200,600,1000"}
        << QStringList{"1/lobby_0.jpg 600x300", "2/lobby_0.jpg 1000x600", "2/lobby_1.jpg 200x600",
                       "pre_lobby.jpg 600x300"}
        << QStringLiteral("grey");
    QTest::newRow("one tiled level, blurred")
        << true << false << true << QStringList{"1200,600,1000"}
        << QStringList{"1/lobby_0.jpg 1000x600", "1/lobby_1.jpg 200x600", "pre_lobby.jpg 600x300"}
        << QStringLiteral("blurred");
    // Blur is asked for but two whole levels have no effect.
    QTest::newRow("two whole levels")
        << false << true << true << QStringList{"600,300,1000", "1200,600,1000"}
        << QStringList{"1/lobby_0.jpg 600x300", "2/lobby_0.jpg 1200x600", "pre_lobby.jpg 600x300"}
        << QStringLiteral("plain");
    // Without any cut the third number is the picture's own width, 1200, instead of the tile size
    // of 1000, and the image lies in the scene folder itself without a level folder.
    QTest::newRow("no cut") << false << false << true << QStringList{"1200,600,1200"}
                            << QStringList{"lobby.jpg 1200x600"} << QString();
}

void TestFlashScenes::settingsChooseTheCut()
{
    QFETCH(bool, slice);
    QFETCH(bool, levels);
    QFETCH(bool, blur);
    QFETCH(QStringList, details);
    QFETCH(QStringList, images);
    QFETCH(QString, preview);

    SceneProject run;
    run.addPanorama(QStringLiteral("Lobby"), QStringLiteral("pano/lobby.jpg"), QSize(1200, 600));
    PublishSettings &settings = run.document->publishSettings;
    settings.isSliceDisplay = slice;
    settings.isPrePanoSize = levels;
    settings.SliceBlur = blur;
    QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));

    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 1);
    QCOMPARE(detailStrings(scenes.at(0)), details);
    QCOMPARE(scenes.at(0).value("path"), QStringLiteral("scene/lobby.jpg"));
    QCOMPARE(TestSupport::filesWithSizes(run.flash(QStringLiteral("scene"))), images);

    // An image that is not cut must arrive byte for byte, not saved again, which would change a
    // JPEG. There is no preview to look at, so the test ends here.
    if (preview.isEmpty()) {
        QFile original(run.project(QStringLiteral("pano/lobby.jpg")));
        QFile copy(run.flash(QStringLiteral("scene/lobby.jpg")));
        QVERIFY(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());
        return;
    }
    // Eight pixels left of the colours' border: blue shows only when blurred,
    // and a grey preview has no colour at all.
    const QImage image(run.flash(QStringLiteral("scene/pre_lobby.jpg")));
    // The preview is 600 pixels wide, so red meets blue at x = 300 and this point is eight pixels
    // inside the red half. The other point is deep in the blue half, where blurring the border
    // does not reach.
    const QColor nearBorder = image.pixelColor(292, 150);
    const QColor farRight = image.pixelColor(500, 150);
    if (preview == QLatin1String("grey")) {
        QVERIFY(image.isGrayscale());
    } else {
        // The limits leave room for JPEG losses, which shift pure colours a little.
        QVERIFY2(farRight.blue() > 200 && farRight.red() < 30, qPrintable(farRight.name()));
        // Comparing the two conditions checks both ways: a blurred preview must show blue here,
        // and a plain one must not.
        QCOMPARE(nearBorder.blue() > 20, preview == QLatin1String("blurred"));
    }
}

// Spherical images are two-to-one and cubic ones strips, whatever their
// size; the others keep the shape they have.
void TestFlashScenes::projectionForcesTheShape_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("images");

    // The picture is 4:1 and is brought to six squares of its height, 600x100, before cutting. Its
    // preview is expected at 1200x200, not at half the source size.
    QTest::newRow("cubic, not a strip")
        << 2 << QSize(400, 100) << QStringLiteral("Cubic")
        << QStringList{"1/c_0.jpg 100x100", "1/c_1.jpg 100x100", "1/c_2.jpg 100x100", "1/c_3.jpg 100x100",
                       "1/c_4.jpg 100x100", "1/c_5.jpg 100x100", "pre_c.jpg 1200x200"};
    // Cut as the HTML5 export cuts it: six squares of the height, the rest left out.
    QTest::newRow("cubic, wider than six squares")
        << 2 << QSize(610, 100) << QStringLiteral("Cubic")
        << QStringList{"1/c_0.jpg 100x100", "1/c_1.jpg 100x100", "1/c_2.jpg 100x100", "1/c_3.jpg 100x100",
                       "1/c_4.jpg 100x100", "1/c_5.jpg 100x100", "pre_c.jpg 1200x200"};
    // Twice 201 is 402, so a width of 401 misses two-to-one by one pixel. The tile keeps the
    // source size, but the preview takes the forced shape at 1000x500 instead of half the picture.
    QTest::newRow("spherical, one pixel off")
        << 0 << QSize(401, 201) << QStringLiteral("Sphere")
        << QStringList{"1/c_0.jpg 401x201", "pre_c.jpg 1000x500"};
    // A 4:1 picture of this type keeps its shape: one tile of the full size and a preview at half,
    // 200x50.
    QTest::newRow("cylindrical") << 1 << QSize(400, 100) << QStringLiteral("Cylindrical")
                                 << QStringList{"1/c_0.jpg 400x100", "pre_c.jpg 200x50"};
    // A picture of exactly six squares is cut into squares of its height whatever its type,
    // although 600 pixels would fit into one tile of 1000. The preview still is half of the
    // picture's own size.
    QTest::newRow("flat strip kept") << 3 << QSize(600, 100) << QStringLiteral("Flat")
                                     << QStringList{"1/c_0.jpg 100x100", "1/c_1.jpg 100x100", "1/c_2.jpg 100x100",
                                                    "1/c_3.jpg 100x100", "1/c_4.jpg 100x100", "1/c_5.jpg 100x100",
                                                    "pre_c.jpg 300x50"};
}

void TestFlashScenes::projectionForcesTheShape()
{
    QFETCH(int, type);
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    QFETCH(QStringList, images);

    SceneProject run;
    run.addPanorama(QStringLiteral("C"), QStringLiteral("pano/c.jpg"), size, type);
    run.document->publishSettings.isSliceDisplay = true;
    QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));
    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 1);
    QCOMPARE(scenes.at(0).value("SceneKind"), kind);
    QCOMPARE(TestSupport::filesWithSizes(run.flash(QStringLiteral("scene"))), images);
}

void TestFlashScenes::progressStepsAndCancel_data()
{
    QTest::addColumn<int>("panoramas");
    QTest::addColumn<int>("barEnd"); // the bar runs from 0 to it
    // The bar value at which the run is cancelled, or -1 for a run that goes through.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<QList<int>>("values");
    // The steps the dialog names as the bar moves.
    QTest::addColumn<QStringList>("steps");

    // These texts are compared in full with the dialog's labels, so they have to change together
    // with the publisher's wording.
    const QString page = QStringLiteral("Flash tour: its page and the viewer's files");
    const QString maps = QStringLiteral("Flash tour: maps, web map and tours");
    const auto scenes = [](int first, int last, int count) {
        QStringList steps;
        for (int i = first; i <= last; ++i)
            steps << QStringLiteral("Flash tour: the scenes and their previews\nScene %1 of %2").arg(i).arg(count);
        return steps;
    };
    // Without scenes the bar still passes 20 and 40, the two ends of the stretch that scenes would
    // fill.
    QTest::newRow("none") << 0 << 100 << -1 << QList<int>{10, 20, 40, 50} << QStringList{page, maps};
    // The scenes share the stretch from 20 to 40, each moving the bar as far
    // as it shows.
    QTest::newRow("three") << 3 << 100 << -1 << QList<int>{10, 20, 26, 33, 40, 50}
                           << QStringList{page} + scenes(1, 3, 3) + QStringList{maps};
    // The position is 200 + 200 * i / 3 rounded down, so scene 1 stands at 266 and scene 2 at 333.
    // On a bar to 100 the same steps are 26 and 33.
    QTest::newRow("three on a finer bar") << 3 << 1000 << -1 << QList<int>{100, 200, 266, 333, 400, 500}
                                          << QStringList{page} + scenes(1, 3, 3) + QStringList{maps};
    // Scene 1 of 21 would be at 20 + 20 / 21, which rounds down to 20 where the bar already
    // stands, so it neither moves the bar nor shows its label. Scene 2 gives 21, and from there
    // each scene adds one up to 40.
    QTest::newRow("twenty-one move it from the second on")
        << 21 << 100 << -1
        << QList<int>{10, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 50}
        << QStringList{page} + scenes(2, 21, 21) + QStringList{maps};
    QTest::newRow("cancel after the second") << 3 << 100 << 33 << QList<int>{10, 20, 26, 33}
                                             << QStringList{page} + scenes(1, 2, 3);
}

void TestFlashScenes::progressStepsAndCancel()
{
    QFETCH(int, panoramas);
    QFETCH(int, barEnd);
    QFETCH(int, cancelAt);
    QFETCH(QList<int>, values);
    QFETCH(QStringList, steps);

    SceneProject run;
    run.document->publishSettings.isPrePanoSize = true;
    for (int i = 0; i < panoramas; ++i)
        run.addPanorama(QStringLiteral("P%1").arg(i), QStringLiteral("pano/p%1.jpg").arg(i), QSize(20, 10));
    WatchedProgress progress(cancelAt);
    // The range is set before publishing because the publisher scales its steps to the dialog it
    // is given.
    progress.dialog.setRange(0, barEnd);
    const bool published = run.publish(&progress.dialog);
    QCOMPARE(progress.values, values);
    QStringList named = progress.labels;
    // std::unique drops equal neighbours only, so several bar values under one label count once,
    // while a label that came back later would still show up as a further entry.
    named.erase(std::unique(named.begin(), named.end()), named.end());
    QCOMPARE(named, steps);
    QCOMPARE(published, cancelAt < 0);
    if (published) {
        QCOMPARE(run.scenes().size(), panoramas);
        return;
    }
    // A cancel makes publish() return false just as a failure does. The flag and the empty error
    // text are what tell the two apart.
    QVERIFY(run.publisher->cancelled());
    QVERIFY(run.publisher->errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(run.description()));
    // The scenes cut before the cancel stay; the third is not cut, and no
    // package is made.
    const QStringList entries = TestSupport::entriesBelow(run.flash());
    QVERIFY(entries.contains(QStringLiteral("scene/pre_p1.jpg")));
    QVERIFY(!entries.contains(QStringLiteral("scene/pre_p2.jpg")));
    QCOMPARE(entries.filter(QStringLiteral(".zip")), QStringList());
}

void TestFlashScenes::unwritableFilesFailTheRun_data()
{
    QTest::addColumn<bool>("slice");
    QTest::addColumn<bool>("levels");
    QTest::addColumn<QString>("blocked");
    // True where the blocked path is to be a file, false where it is to be a folder; the obstacle
    // is the opposite kind.
    QTest::addColumn<bool>("blockWithFolder");

    QTest::newRow("scene folder") << true << false << QStringLiteral("scene") << false;
    // A second level folder exists only with levels on, which is why this row sets both flags.
    QTest::newRow("level folder") << true << true << QStringLiteral("scene/2") << false;
    // The second tile is blocked, so the run must also notice a failure after the first tile was
    // written. The 1200 pixel width guarantees that there is a second one.
    QTest::newRow("tile") << true << false << QStringLiteral("scene/1/lobby_1.jpg") << true;
    QTest::newRow("whole level") << false << true << QStringLiteral("scene/1/lobby_0.jpg") << true;
    QTest::newRow("preview") << true << true << QStringLiteral("scene/pre_lobby.jpg") << true;
    QTest::newRow("copied image") << false << false << QStringLiteral("scene/lobby.jpg") << true;
}

void TestFlashScenes::unwritableFilesFailTheRun()
{
    QFETCH(bool, slice);
    QFETCH(bool, levels);
    QFETCH(QString, blocked);
    QFETCH(bool, blockWithFolder);

    SceneProject run;
    run.addPanorama(QStringLiteral("Lobby"), QStringLiteral("pano/lobby.jpg"), QSize(1200, 600));
    run.document->publishSettings.isSliceDisplay = slice;
    run.document->publishSettings.isPrePanoSize = levels;
    // A folder where a file goes, or a file where a folder goes (the tests
    // may run as root, to whom permissions mean nothing).
    const QString path = run.flash(blocked);
    // The folder gets a subfolder because an empty one could simply be removed to make room for
    // the file.
    if (blockWithFolder)
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
    else
        QVERIFY(TestSupport::writeFile(path, "in the way"));

    QVERIFY(!run.publish());
    QVERIFY(!run.publisher->cancelled());
    // The message must name the very path that could not be written, in the platform's notation.
    // The description must not exist after such a run, so no half-made tour looks finished.
    QVERIFY2(run.publisher->errorString().contains(QDir::toNativeSeparators(path)),
             qPrintable(run.publisher->errorString()));
    QVERIFY(!QFileInfo::exists(run.description()));
}

// Neither stops the run: the scene is written without a picture and the
// author is told which image it lacks. A file that is no picture is not
// copied into the tour either.
void TestFlashScenes::missingAndUnreadableImages_data()
{
    QTest::addColumn<bool>("slice");
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<QStringList>("entries");

    // The tile size of 1000 is still written when the picture has no size, and the level folder is
    // made although it stays empty. Without a cut the third number is the width, here 0.
    QTest::newRow("cut") << true << QStringList{"0,0,1000", "0,0,1000"} << QStringList{"1"};
    QTest::newRow("no cut") << false << QStringList{"0,0,0", "0,0,0"} << QStringList();
}

void TestFlashScenes::missingAndUnreadableImages()
{
    QFETCH(bool, slice);
    QFETCH(QStringList, details);
    QFETCH(QStringList, entries);

    SceneProject run;
    // No size is given for either panorama: the first image never exists, and the second is
    // written below as text under a picture's name.
    run.addPanorama(QStringLiteral("Gone"), QStringLiteral("pano/gone.jpg"));
    run.addPanorama(QStringLiteral("Broken"), QStringLiteral("pano/broken.jpg"));
    QVERIFY(TestSupport::writeFile(run.project(QStringLiteral("pano/broken.jpg")), "not a picture"));
    run.document->publishSettings.isSliceDisplay = slice;
    QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));

    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 2);
    // Each scene has one detailInfo, so the joined list holds one entry for each of the two
    // panoramas in their order.
    QCOMPARE(detailStrings(scenes.at(0)) + detailStrings(scenes.at(1)), details);
    QCOMPARE(TestSupport::entriesBelow(run.flash(QStringLiteral("scene"))), entries);
    // The two cases are reported in different places: a file that does not exist is listed as a
    // missing source, while one that exists but cannot be read gives a notice.
    QCOMPARE(run.publisher->missingSources(),
             QStringList{QDir::toNativeSeparators(run.project(QStringLiteral("pano/gone.jpg")))});
    QCOMPARE(run.publisher->notices().size(), 1);
    QVERIFY2(run.publisher->notices().at(0).contains(QDir::toNativeSeparators(run.project("pano/broken.jpg"))),
             qPrintable(run.publisher->notices().at(0)));
}

// Names of panoramas and of their images name files: none reaches outside
// the scene folder, names that come out alike get their own packages, and
// the description keeps the names as typed.
void TestFlashScenes::hostileNamesStayInsideTheSceneFolder()
{
    SceneProject run;
    const QString hostile = QStringLiteral("../x \"q\" %1 Зал");
    const QString image = QStringLiteral("pano/it's \"%1\" 東.jpg");
    run.addPanorama(hostile, image, QSize(200, 100));
    run.addPanorama(QStringLiteral("a/b"), QStringLiteral("pano/ab.jpg"), QSize(200, 100));
    // The next two panoramas reuse the image written for "a/b", so three scenes share one picture
    // while their packages must stay apart.
    run.addPanorama(QStringLiteral("a_b"), QStringLiteral("pano/ab.jpg"));
    run.addPanorama(QStringLiteral("A_B"), QStringLiteral("pano/ab.jpg"));
    run.document->publishSettings.isSliceDisplay = true;
    QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));

    // The lookahead drops what belongs to the tour, the project and the viewer; everything else
    // below the temporary root is left. That must be the two output folders alone.
    const QStringList outside =
        TestSupport::entriesBelow(run.root.path()).filter(QRegularExpression("^(?!out/Flash/|project|viewer)"));
    QCOMPARE(outside, (QStringList{"out", "out/Flash"}));

    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 4);
    QCOMPARE(scenes.at(0).value("name"), hostile);
    QCOMPARE(scenes.at(0).value("path"), QStringLiteral("scene/it's \"%1\" 東.jpg"));
    QCOMPARE(run.missingFiles, QStringList());

    QStringList packages;
    for (const FlashNode &scene : scenes)
        packages << scene.value("zipPath");
    // The slash becomes an underscore, so "a/b" takes "a_b", and the panorama really named that
    // gets "_1". "A_B" gets a number too, since on a file system that ignores case it would be the
    // same file.
    QCOMPARE(packages.mid(1), (QStringList{"scene/a_b.zip", "scene/a_b_1.zip", "scene/A_B_2.zip"}));
    // mid(6) skips "scene/". One step up from the scene folder is still inside out/Flash, which
    // the filter above lets pass, so the package name itself must hold no further slash.
    QVERIFY(!packages.at(0).mid(6).contains('/'));
    // The package the description names is the one registered.
    const QString sep = QDir::separator();
    for (const QString &package : packages)
        QVERIFY2(run.publisher->archives.contains(run.flash() + sep + QDir::toNativeSeparators(package)),
                 qPrintable(package));
    // Every file written carries its picture's name, markers and all.
    QStringList written = TestSupport::entriesBelow(run.flash()).filter(QRegularExpression("^scene/"));
    written.sort();
    // The shared picture is written once, as one tile and one preview, for all three scenes that
    // use it.
    QCOMPARE(written, (QStringList{"scene/1", "scene/1/ab_0.jpg", "scene/1/it's \"%1\" 東_0.jpg", "scene/pre_ab.jpg",
                                   "scene/pre_it's \"%1\" 東.jpg"}));
}

void TestFlashScenes::awkwardPictureNamesGetTheirOwnFiles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Formatted, "hall%1" wrote its tiles as "hall0_%2.jpg".
    QTest::newRow("argument markers") << "hall%1.jpg" << "hall0.jpg";
    // Legal picture names that "pre_" takes past 255 bytes, alike in their
    // first 230 bytes.
    QTest::newRow("long Latin") << QString(249, 'a') + ".jpg" << QString(248, 'a') + "b.jpg";
    // The character takes three bytes in UTF-8: 83 of them and ".jpg" are 253 bytes. The second
    // name is 251, and its preview would gain "pre_" and another ".jpg", reaching 259.
    QTest::newRow("long CJK") << QString(83, QChar(0x5927)) + ".jpg" << QString(82, QChar(0x5927)) + "b.png";
    // XML does not allow U+FFFE, so it cannot stand in the description. An underscore in its place
    // would give exactly the name of the second picture.
    QTest::newRow("XML-unsafe") << QString("hall") + QChar(0xFFFE) + ".jpg" << "hall_.jpg";
    QTest::newRow("one name in two folders") << "a/hall.jpg" << "b/hall.jpg";
    // The viewer finds the tiles by the name without ".jpg": alike here.
    QTest::newRow("double extension") << "room.jpg" << "room.jpg.jpg";
    // Removing ".jpg" wherever it stands turns the second name into "room.png" as well, so the
    // tiles of both would carry the same name.
    QTest::newRow(".jpg inside the name") << "room.png" << "room.jpg.png";
}

// Two panoramas, blue and red: the description names each scene's own
// picture, every tile and preview of it is written and shows it, and the
// scene folder holds nothing else.
void TestFlashScenes::awkwardPictureNamesGetTheirOwnFiles()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    SceneProject run;
    const QList<std::pair<QString, QColor>> pictures = {{first, Qt::blue}, {second, Qt::red}};
    for (const auto &[file, colour] : pictures) {
        // No size is given, since the picture is written just below in one plain colour instead of
        // the two halves.
        run.addPanorama(file, QStringLiteral("pano/") + file);
        QVERIFY(!TestSupport::writePicture(run.project(QStringLiteral("pano/") + file), QSize(200, 100), colour)
                     .isEmpty());
    }
    run.document->publishSettings.isSliceDisplay = true;
    run.document->publishSettings.SliceBlur = true; // a blur keeps the colour, a grey preview would not
    QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));

    const QList<FlashNode> scenes = run.scenes();
    QCOMPARE(scenes.size(), 2);
    QStringList expected{QStringLiteral("scene/1")};
    for (int i = 0; i < 2; ++i) {
        const QString path = scenes.at(i).value("path");
        QVERIFY2(path.startsWith(QStringLiteral("scene/")) && !path.mid(6).contains('/'), qPrintable(path));
        // This drops every ".jpg" in the name, not just the last, as the lookup of the tiles does.
        // Names that differ only in that would lead to the same files here and fail the colour
        // check or the final comparison.
        const QString base = path.mid(6).remove(QStringLiteral(".jpg"));
        for (const QString &file : {QStringLiteral("scene/1/") + base + QStringLiteral("_0.jpg"),
                                    QStringLiteral("scene/pre_") + base + QStringLiteral(".jpg")}) {
            const QImage picture(run.flash(file));
            QVERIFY2(!picture.isNull(), qPrintable(file));
            const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            const QColor want = pictures.at(i).second;
            // The tolerance of 40 covers JPEG losses; the two colours are 255 apart in both
            // channels, so showing the other scene's picture cannot pass.
            QVERIFY2(qAbs(centre.red() - want.red()) < 40 && qAbs(centre.blue() - want.blue()) < 40,
                     qPrintable(file + QStringLiteral(": ") + centre.name()));
            expected << file;
        }
    }
    QStringList written = TestSupport::entriesBelow(run.flash()).filter(QRegularExpression("^scene/"));
    written.sort();
    expected.sort();
    // Comparing the complete lists finds leftovers as well as gaps: with a picture of 200x100 each
    // scene has one tile and one preview, besides the level folder.
    QCOMPARE(written, expected);
}

// Only a hand-edited settings file holds such a size; the scenes are
// published at 50 percent and the author is told.
void TestFlashScenes::previewSizeNotAboveZeroIsReplaced()
{
    for (const int ratio : {0, -5}) {
        SceneProject run;
        run.addPanorama(QStringLiteral("Lobby"), QStringLiteral("pano/lobby.jpg"), QSize(400, 200));
        run.document->publishSettings.isSliceDisplay = true;
        run.document->publishSettings.PrePanoSizeRatio = ratio;
        QVERIFY2(run.publish(), qPrintable(run.publisher->errorString()));
        QCOMPARE(QImageReader(run.flash(QStringLiteral("scene/pre_lobby.jpg"))).size(), QSize(200, 100));
        // value(0) gives an empty node when no scene could be read, so the comparison fails
        // instead of the program stopping.
        QCOMPARE(detailStrings(run.scenes().value(0)), QStringList{"400,200,1000"});
        QCOMPARE(run.publisher->notices().size(), 1);
        QVERIFY2(run.publisher->notices().at(0).contains(QStringLiteral("50%")),
                 qPrintable(run.publisher->notices().at(0)));
    }
}

void TestFlashScenes::bothFormatsReadEachPictureOnce_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("images copied") << false;
    QTest::newRow("images cut") << true;
}

// The scene step prepares the HTML5 pictures from the pictures it reads:
// the HTML5 step, run once they are gone, writes what it writes alone.
void TestFlashScenes::bothFormatsReadEachPictureOnce()
{
    QFETCH(bool, cut);

    SceneProject run;
    run.document->publishSettings.isSliceDisplay = cut;
    run.document->publishSettings.isPrePanoSize = cut;
    run.addPanorama(QStringLiteral("Hall"), QStringLiteral("pano/hall.jpg"), QSize(400, 200), 0);
    run.addPanorama(QStringLiteral("Street"), QStringLiteral("pano/street.jpg"), QSize(400, 100), 1);
    run.addPanorama(QStringLiteral("Box"), QStringLiteral("pano/box.png"), QSize(600, 100), 2);
    const QString alone = run.root.filePath(QStringLiteral("alone/Html5"));
    QVERIFY(QDir().mkpath(QFileInfo(alone).path()));
    // The reference output is made first, while the source pictures still exist, and without
    // prepared panoramas, so this publisher reads the files itself.
    Html5Publisher html5Alone(run.document.get());
    QVERIFY2(html5Alone.publish(alone + QStringLiteral("/js/config.js"), nullptr), qPrintable(html5Alone.errorText()));

    PreparedPanoramas prepared;
    run.publisher = std::make_unique<FlashPublisher>(run.document.get());
    // The object has to be set before publishing, as it is filled during the scene step. The HTML5
    // publisher below is handed the same one.
    run.publisher->setPreparedPanoramas(&prepared);
    QVERIFY(run.publisher->publish(run.description(), nullptr));
    // With the source pictures deleted, the second HTML5 run can succeed only on what the Flash
    // run prepared.
    QVERIFY(QDir(run.project(QStringLiteral("pano"))).removeRecursively());
    const QString shared = run.root.filePath(QStringLiteral("out/Html5"));
    Html5Publisher html5(run.document.get());
    html5.setPreparedPanoramas(&prepared);
    QVERIFY2(html5.publish(shared + QStringLiteral("/js/config.js"), nullptr), qPrintable(html5.errorText()));

    const QStringList files = TestSupport::filesWithSizes(alone);
    // The sum is the same for both rows, as the Flash cut does not change the HTML5 pictures. A
    // fixed number also keeps two empty folders from passing as equal.
    QCOMPARE(files.filter(QStringLiteral(".jpg")).size(), 13 + 3 + 13);
    QCOMPARE(TestSupport::filesWithSizes(shared), files);
    for (const QString &entry : files) {
        // An entry is a path, a space and the size; the part before the first space is the path,
        // which works because no file name here contains a space.
        const QString file = entry.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(TestSupport::readAll(alone + '/' + file) == TestSupport::readAll(shared + '/' + file),
                 qPrintable(file));
    }
}

void TestFlashScenes::picturesAreMadeWhileQtsPoolIsTaken_data()
{
    QTest::addColumn<bool>("slice");
    QTest::addColumn<bool>("blur");
    QTest::newRow("tiles of two levels, blurred previews") << true << true;
    QTest::newRow("two levels, grey previews") << false << false;
}

// The publishers read, cut and convert the pictures on threads of their
// own, whatever their format: nothing of theirs waits for Qt's pool, where
// the windows' painting waits behind whatever stands in it.
void TestFlashScenes::picturesAreMadeWhileQtsPoolIsTaken()
{
    QFETCH(bool, slice);
    QFETCH(bool, blur);

    SceneProject run;
    PublishSettings &settings = run.document->publishSettings;
    settings.isSliceDisplay = slice;
    settings.isPrePanoSize = true;
    settings.SliceBlur = blur;
    struct Picture
    {
        const char *name;
        QSize size;
        int type;
        QImage::Format format;
    };
    // The pictures mix JPEG and PNG with 8 and 16 bit grey, alpha and plain colour, and cover
    // three projections, so that different conversions are needed on the way to the published
    // files.
    const Picture pictures[] = {
        {"hall.jpg", {1200, 600}, 0, QImage::Format_RGB32},
        {"cellar.jpg", {1200, 600}, 0, QImage::Format_Grayscale8},
        {"garden.png", {1200, 600}, 0, QImage::Format_ARGB32},
        {"tower.png", {1200, 400}, 0, QImage::Format_RGBA64},
        {"box.png", {1800, 300}, 2, QImage::Format_RGB888},
        {"street.png", {1200, 300}, 1, QImage::Format_Grayscale16},
    };
    for (const Picture &picture : pictures) {
        const QString path = QStringLiteral("pano/") + QLatin1String(picture.name);
        LxPanoInfo *pano = run.addPanorama(QFileInfo(path).baseName(), path, picture.size, picture.type);
        QImage image(run.project(path));
        // addPanorama() writes the picture in its one format; it is loaded again, converted and
        // saved over the same file to get the format of the row.
        QVERIFY(image.convertToFormat(picture.format).save(run.project(path)));
        // A sphere that shows part of the turn only.
        if (picture.size.width() == 3 * picture.size.height())
            pano->hfov = 270;
    }

    HeldQtPool pool;
    // Without this check the test could pass while the pool was free, and would then show nothing.
    QVERIFY(pool.holds());
    PreparedPanoramas prepared;
    run.publisher = std::make_unique<FlashPublisher>(run.document.get());
    run.publisher->setPreparedPanoramas(&prepared);
    QVERIFY2(run.publisher->publish(run.description(), nullptr), qPrintable(run.publisher->errorString()));
    Html5Publisher html5(run.document.get());
    html5.setPreparedPanoramas(&prepared);
    QVERIFY2(html5.publish(run.root.filePath(QStringLiteral("out/Html5/js/config.js")), nullptr),
             qPrintable(html5.errorText()));
    // The pool is let go only after both publishers have returned, so neither can have finished
    // with the help of its threads.
    pool.letGo();
    QVERIFY(!pool.letGoLate());
    // Finishing is not enough: a picture that failed to convert could have been passed over, so
    // both publishers must report that they used all of them.
    QCOMPARE(run.publisher->unusableSources(), QStringList());
    QCOMPARE(html5.leftOutScenes().size(), 0);
}

// The progress dialog is a widget and needs the application object this macro creates. The moc
// file is included below because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestFlashScenes)
#include "tst_flashscenes.moc"
