/*
 * Checks the XML description and the packages that FlashPublisher makes for a Flash tour. Small
 * tests build an LxDocument in memory, let one writer method fill a buffer through writtenNode,
 * and compare the parsed FlashNode tree with expected child names and values. Larger ones use
 * Project, a temporary folder with viewer files, project and output: its publish() writes the tour
 * to disk and reads it back into the reader, so the reader holds nothing of use until publish()
 * has succeeded. The publisher gathers state between writer calls, its scene files and its
 * archives, and some tests call writers twice or in a set order to see that state move. The last
 * tests work out where a turned or enlarged photo shows a point and expect the written nodes to
 * agree.
 */
#include "actions/lxactswitchtopano.h"
#include "authoredpictures.h"
#include "document/flatpoints.h"
#include "document/lxdocument.h"
#include "document/lxframeinfo.h"
#include "document/lxlayer.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "fakewidgetitem.h"
#include "flashtourreader.h"
#include "projectfile/projectserializer.h"
#include "publish/flashitemwriter.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/radaritem.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtMath>
#include <QtTest>

#include <cmath>

#include <functional>

namespace {

using NodeWriter = void (FlashPublisher::*)(QXmlStreamWriter *);
using Setup = std::function<void(LxDocument &)>;

// The node one writer writes for the document, read back.
FlashNode writtenNode(FlashPublisher &publisher, NodeWriter write)
{
    // The publisher comes from the caller and is kept between calls, so files one writer collects
    // are still there for the next writer called on the same publisher.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    (publisher.*write)(&writer);
    QString error;
    const FlashNode node = FlashTourReader::parse(buffer.data(), &error);
    // A parse error is logged and not returned: the test then fails where it compares the node,
    // with this message printed before it.
    if (!error.isEmpty())
        qWarning() << error;
    return node;
}

// Only the record is made, with the relative path "map/<name>.png"; no picture is written.
// missingMapImageIsNamed depends on that, and tests that need a real file put their own path into
// the returned record.
LxPanoInfo *addMap(LxDocument &document, const QString &name, int effect, int effectTime)
{
    auto *map = new LxPanoInfo;
    map->name = name;
    map->path = QStringLiteral("map/") + name + QStringLiteral(".png");
    map->effect = effect;
    map->transitionTime = effectTime;
    document.mapModel.appendMap(map);
    return map;
}

// Times are in milliseconds, as the expected seconds show (1000 becomes 1). The pano may be null,
// which stands for a key frame left without a panorama. Frames go to the end of the layer, so the
// order of calls is the order of the Frame nodes.
LxFrameInfo *addFrame(LxLayer *layer, LxPanoInfo *pano, float yaw, float pitch, float fov, int time)
{
    auto *frame = new LxFrameInfo;
    frame->pano = pano;
    frame->yaw = yaw;
    frame->pitch = pitch;
    frame->fov = fov;
    frame->time = time;
    layer->frames << frame;
    return frame;
}

// An unreadable fixture gives an empty array, the same as an empty file, so a caller that must
// tell them apart has to check beforehand.
QByteArray readFixture(const QString &relative)
{
    QFile file(TestSupport::dataPath(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A head-only row for the kinds that have none yet, so that the frame
// writes a node per item; a pop-up window holds its children.
std::vector<std::unique_ptr<FlashItemWriter::Override>> headOnlyRows()
{
    // The callers keep this vector in a local until the test ends, though they never read it: the
    // Override objects live just as long as the vector does.
    std::vector<std::unique_ptr<FlashItemWriter::Override>> rows;
    for (int kind = WidgetType::Map; kind <= WidgetType::ComboBox; ++kind) {
        const int type = WidgetType::typeId(kind);
        // Kinds that already have a node keep their real one. The other four named here get no row
        // either, so nodeKind stays empty for them, and completeProjectPublished leaves such items
        // out of the names it expects.
        if (FlashItemWriter::nodeKind(type) || kind == 10 || kind == WidgetType::FullScreenBar
            || kind == WidgetType::ResizeGrip || kind == WidgetType::LoadingBar)
            continue;
        FlashItemWriter::NodeKind row;
        row.element = QStringLiteral("Kind%1").arg(kind);
        row.zOrder = QStringLiteral("2");
        // A window with no body would lose its children from the description, so this row writes
        // them into the window's own element. The cast to PopWindow holds because the row is
        // registered for that one type.
        if (kind == WidgetType::PopupWindow) {
            row.element = QStringLiteral("LxContainer");
            row.alwaysAnchored = true;
            row.writeBody = [](FlashItemWriter &writer, WidgetItem &item) {
                writer.publisher.writeItems(FlashItemWriter::popupWindowScope(),
                                            static_cast<PopWindow &>(item).items, &writer.xml);
            };
        }
        // Override takes the item's type, not the kind the loop counts: typeId translates between
        // the two.
        rows.push_back(std::make_unique<FlashItemWriter::Override>(type, row));
    }
    return rows;
}

// A project folder with its document, the viewer files, and the output
// folder beside them.
struct Project
{
    // Three folders lie side by side below the temporary root: "viewer", "project" and, once
    // prepare() has run, "out". The viewer's movie and script are short placeholder texts, enough
    // for tests that look at which files exist and not at what they hold.
    Project()
    {
        const QString viewer = root.filePath(QStringLiteral("viewer"));
        TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie");
        TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader");
        // The default pictures of buttons and the close button of pop-up
        // windows beside them.
        TestSupport::installDefaultPictures(viewer);
        // The project folder has to exist before open() is called, since QFile::copy makes no
        // folders.
        QDir(root.path()).mkpath(QStringLiteral("project"));
    }

    // Works on a copy of the fixture, so nothing a test saves reaches the test data. The result of
    // the copy is not looked at: without the file, opening the document fails and is logged.
    bool open(const QString &fixture)
    {
        QFile::copy(fixture, path(QStringLiteral("tour.lx")));
        document = std::make_unique<LxDocument>(path(QStringLiteral("tour.lx")));
        QString error;
        if (!document->open(&error)) {
            qWarning() << error;
            return false;
        }
        // Set after opening, so that the name and output folder the tests count on replace those
        // read from the project file.
        prepare();
        return true;
    }

    // A document that has a path but was not opened: there is no tour.lx on disk, and its path
    // only tells where the project folder is.
    void create()
    {
        document = std::make_unique<LxDocument>(path(QStringLiteral("tour.lx")));
        prepare();
    }

    // The name "Demo" comes back in the expected package "resources/res_Demo.zip", and the output
    // folder has to match flash(), which looks for the tour in "out/Flash". Change them together.
    void prepare()
    {
        document->publishSettings.ProjectName = QStringLiteral("Demo");
        document->publishSettings.outputPath = root.filePath(QStringLiteral("out"));
        QDir().mkpath(root.filePath(QStringLiteral("out")));
    }

    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }
    QString flash() const { return root.filePath(QStringLiteral("out/Flash")); }

    // True only when the publisher succeeded and the tour could be read back. The description is
    // still in the clear here; scrambling is a separate step that completeProjectPublished takes
    // itself. With a failed publish the reader is not touched.
    bool publish(FlashPublisher &publisher)
    {
        const bool done = publisher.publish(flash() + QStringLiteral("/resources/bindata.lx"), nullptr);
        if (!done)
            qWarning() << publisher.errorString();
        return done && reader.read(flash());
    }

    // Declared first and so destroyed last: the document and the reader are gone before the folder
    // they used is removed.
    QTemporaryDir root;
    std::unique_ptr<LxDocument> document;
    FlashTourReader reader;
};

// Opens the complete project fixture with the files it names made: the
// maps, the items' media, the hall's sound and the pictures of its resource
// folder.
bool openCompleteProject(Project &project)
{
    // Must come first: the calls below use project.document and the folder that opening prepares.
    if (!project.open(TestSupport::dataPath(QStringLiteral("projectfile/complete.lx"))))
        return false;
    TestSupport::writePicture(project.path(QStringLiteral("map/ground.png")), QSize(8, 8), Qt::red);
    // This map lies in a folder beside the project, so that the tests can see a picture from
    // outside being copied into the tour.
    TestSupport::writePicture(project.root.filePath(QStringLiteral("other project/map/upper.png")), QSize(8, 8),
                              Qt::blue);
    if (!TestSupport::writeItemMedia(*project.document)
        || !TestSupport::writeMedia(project.path(QStringLiteral("resource/audio/hall.mp3")), "sound"))
        return false;
    // Finds each quoted PNG path below resource/image in the fixture's text. The capture leaves
    // the quotes out, so it can be joined to the project folder as it is. A picture named twice is
    // simply written twice.
    const QRegularExpression resourcePicture(QStringLiteral("\"(resource/image/[^\"]+\\.png)\""));
    const QString fixture = QString::fromUtf8(readFixture(QStringLiteral("projectfile/complete.lx")));
    for (const QRegularExpressionMatch &match : resourcePicture.globalMatch(fixture)) {
        // writePicture returns something empty when it fails, so isEmpty() is the sign of failure
        // here, not of success.
        if (TestSupport::writePicture(project.path(match.captured(1)), QSize(8, 8), Qt::gray).isEmpty())
            return false;
    }
    return true;
}

// A file ending in a newline gives one empty string more at the end, which does no harm as long as
// both files compared end alike. An unreadable file gives an empty list; in
// publishingChangesOnlyWhatItMeansTo two such lists would agree, but the counts checked at the end
// would not.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                          : QStringList();
}

} // namespace

// Needed for the addColumn and QFETCH calls that carry these two types. The macro specialises a Qt
// template, so it stands at global scope, outside the unnamed namespace, and before its first use.
Q_DECLARE_METATYPE(NodeWriter)
Q_DECLARE_METATYPE(Setup)

class TestFlashDescription : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the tests, and before each test that has one the slot of
    // the same name ending in _data, which fills its table. A renamed test needs its _data slot
    // renamed with it.
    void initTestCase();

    void childOrder_data();
    void childOrder();
    void keyFrameTimesAndMissingPanorama();
    void mapSetRegistersItsPackageEvenEmpty();
    void missingMapImageIsNamed();
    void webMapRegistersItsPackagesInKeyOrder();
    void completeProjectPublished();
    void publishingChangesOnlyWhatItMeansTo();
    void mapImagesLandInTheTourWhateverTheirNames_data();
    void mapImagesLandInTheTourWhateverTheirNames();
    void flatPointsAreWhereTheTourShowsThePicture_data();
    void flatPointsAreWhereTheTourShowsThePicture();
    void radarOnATurnedPlanLooksAtItsRoom_data();
    void radarOnATurnedPlanLooksAtItsRoom();
};

void TestFlashDescription::initTestCase()
{
    // Done before the first test, so that no document or publisher is made ahead of it.
    TestSupport::isolateConfiguration();
}

void TestFlashDescription::childOrder_data()
{
    // The writer is a pointer to a member of FlashPublisher, so one test body can drive several
    // writers; a writer with other parameters, such as writeSceneSet, does not fit this table.
    QTest::addColumn<NodeWriter>("writer");
    QTest::addColumn<Setup>("setup");
    // The node (a path from the written element, empty for itself), its
    // child elements in order, and values as "path=text".
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("children");
    // The children column is the full list and has to match exactly, while this one may name just
    // the values a row is about.
    QTest::addColumn<QStringList>("values");

    const QStringList head{"className", "name", "alpha"};
    // The colour has red 10, green 20, blue 30 and alpha 40, four different numbers so that a
    // swapped channel shows. The description puts alpha first: "40,10,20,30".
    const Setup stage1024 = [](LxDocument &document) {
        document.stageWidth = 1024;
        document.stageHeight = 768;
        document.stageColor = QColor(10, 20, 30, 40);
    };

    QTest::newRow("main window") << &FlashPublisher::writeMainWindow << stage1024 << QString()
                                 << (head + QStringList{"bgColor", "stageWidth", "stageHeight", "LxContainer"})
                                 << QStringList{"className=LxMainWindow", "name=LxMainWindow", "alpha=100",
                                                "bgColor=40,10,20,30", "stageWidth=1024", "stageHeight=768"};
    // The container lies inside the main window's element, so the same writer is called and the
    // node path picks the part to check.
    QTest::newRow("container") << &FlashPublisher::writeMainWindow << stage1024 << QStringLiteral("LxContainer")
                               << (head + QStringList{"LxSceneViewer"})
                               << QStringList{"className=LxContainer", "name=MainWindow", "alpha=100"};
    const QStringList viewerChildren =
        head
        + QStringList{"zOrder", "location", "bounds", "bgColor", "DiffVisted", "scaleWidth", "scaleHeight",
                      "lwBarLoadingTextColor", "lwBarBgColor", "lwBarColor", "lwBarBounds", "showLoadingPercent",
                      "progressType"};
    // Anchored at the centre, the viewer's bounds start at minus half the stage: -1024/2 = -512
    // and -768/2 = -384. The loading bar is centred across the stage width: (1024 - 504) / 2 =
    // 260.
    QTest::newRow("scene viewer, centre anchor")
        << &FlashPublisher::writeSceneViewer << Setup([stage1024](LxDocument &document) {
               stage1024(document);
               document.viewLayType = 4;
           })
        << QString() << viewerChildren
        << QStringList{"className=LxSceneViewer", "name=SceneViewer", "zOrder=0", "location=4",
                       "bounds=-512,-384,1024,768", "bgColor=40,10,20,30", "DiffVisted=false",
                       "lwBarLoadingTextColor=255, 0, 0, 0", "lwBarBgColor=255, 255, 255, 255",
                       "lwBarColor=255, 0, 255, 0", "lwBarBounds=260,309,504,25", "showLoadingPercent=true",
                       "progressType=0"};
    // The same stage without an anchor set: the bounds start at 0,0 and the size stays as it is.
    // Children are compared in full again, so the anchor may not change which elements are
    // written.
    QTest::newRow("scene viewer, default anchor")
        << &FlashPublisher::writeSceneViewer << stage1024 << QString() << viewerChildren
        << QStringList{"location=0", "bounds=0,0,1024,768"};

    // zipPath is expected even with nothing to pack, as an empty element and the last child; the
    // row with two maps expects the same.
    QTest::newRow("map set without maps") << &FlashPublisher::writeMapSet << Setup() << QString()
                                          << QStringList{"zipPath"} << QStringList{"zipPath="};
    const Setup twoMaps = [](LxDocument &document) {
        addMap(document, QStringLiteral("Ground"), 0, 3);
        addMap(document, QStringLiteral("Upper"), 1, -2);
    };
    QTest::newRow("map set") << &FlashPublisher::writeMapSet << twoMaps << QString()
                             << QStringList{"Map", "Map", "zipPath"} << QStringList{"zipPath="};
    const QStringList mapChildren = head + QStringList{"MapEffectType", "effectTime", "mapImg", "ItemSet"};
    // The path "Map" leads to the first of the two maps, Ground, as the expected name shows.
    // Effect 0 is written as FadeInFadeOut and effect 1, in the next row, as None.
    QTest::newRow("map, fade effect") << &FlashPublisher::writeMapSet << twoMaps << QStringLiteral("Map")
                                      << mapChildren
                                      << QStringList{"className=MapNode", "name=Ground", "alpha=100",
                                                     "MapEffectType=FadeInFadeOut", "effectTime=3",
                                                     "mapImg=map/Ground.png", "ItemSet="};
    // A hand-edited negative effect time is no wrapped unsigned number.
    QTest::newRow("map, no effect") << &FlashPublisher::writeMapSet << Setup([](LxDocument &document) {
        addMap(document, QStringLiteral("Upper"), 1, -2);
    }) << QStringLiteral("Map") << mapChildren
                                    << QStringList{"MapEffectType=None", "effectTime=0"};

    // Unlike the map set, the web map names its package even when no item was collected for it.
    QTest::newRow("web map without items")
        << &FlashPublisher::writeGoogleMap << Setup() << QStringLiteral("Map")
        << (head + QStringList{"zOrder", "MapEffectType", "zipPath", "ItemSet"})
        << QStringList{"className=GoogleMap", "name=GoogleMap", "zOrder=2", "MapEffectType=None",
                       "zipPath=map/googlemap.zip", "ItemSet="};

    QTest::newRow("no tours") << &FlashPublisher::writeTourSet << Setup() << QString() << QStringList()
                              << QStringList();
    // Walk has a layer of three key frames, the last without a panorama, and a sound layer without
    // frames; Empty has no layers. The rows below pick their nodes out of this one setup.
    const Setup tours = [](LxDocument &document) {
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("Hall");
        document.panoModel.appendPano(pano);
        auto *walk = new LxTour;
        walk->name = QStringLiteral("Walk");
        auto *layer = new LxLayer(LxLayer::PanoramaLayer);
        addFrame(layer, pano, 30, -10, 90, 999);
        addFrame(layer, pano, 0, 0, 90, 1000);
        addFrame(layer, nullptr, 0, 0, 90, 2500);
        walk->layers << layer << new LxLayer(LxLayer::SoundLayer);
        auto *empty = new LxTour;
        empty->name = QStringLiteral("Empty");
        document.tourModel.appendTour(walk);
        document.tourModel.appendTour(empty);
    };
    QTest::newRow("tour set") << &FlashPublisher::writeTourSet << tours << QString()
                              << QStringList{"MoivePlayer", "MoivePlayer"} << QStringList();
    const QStringList movieHead = head + QStringList{"time", "isLoop", "soundLoop"};
    // Two layers make two FrameSet nodes, the empty sound layer included. The tour's time is not
    // the last key frame's written time: with that frame at 2500, the tour expects 3, while
    // keyFrameTimesAndMissingPanorama expects 2 for such a frame.
    QTest::newRow("tour") << &FlashPublisher::writeTourSet << tours << QStringLiteral("MoivePlayer")
                          << (movieHead + QStringList{"FrameSet", "FrameSet"})
                          << QStringList{"className=Movie", "name=Walk", "alpha=100", "time=3", "isLoop=true",
                                         "soundLoop=true"};
    QTest::newRow("tour without layers") << &FlashPublisher::writeTourSet << Setup([](LxDocument &document) {
        auto *tour = new LxTour;
        tour->name = QStringLiteral("Empty");
        document.tourModel.appendTour(tour);
    }) << QStringLiteral("MoivePlayer") << movieHead
                                         << QStringList{"name=Empty", "time=0"};
    // The key frame without a panorama still gets its node, so three are expected and not two.
    QTest::newRow("layer") << &FlashPublisher::writeTourSet << tours << QStringLiteral("MoivePlayer/FrameSet")
                           << QStringList{"Frame", "Frame", "Frame"} << QStringList();
    // Checks the first frame, made with yaw 30 and pitch -10: the yaw is written as tilt and the
    // pitch as pan. Its 999 milliseconds come out as 0 seconds.
    QTest::newRow("key frame") << &FlashPublisher::writeTourSet << tours
                               << QStringLiteral("MoivePlayer/FrameSet/Frame")
                               << QStringList{"className", "scene", "tilt", "pan", "fov", "time", "FrameDirection"}
                               << QStringList{"className=KeyFrame", "scene=Hall", "tilt=30", "pan=-10", "fov=90",
                                              "time=0", "FrameDirection=ClockWise"};
}

void TestFlashDescription::childOrder()
{
    QFETCH(NodeWriter, writer);
    QFETCH(Setup, setup);
    QFETCH(QString, node);
    QFETCH(QStringList, children);
    QFETCH(QStringList, values);

    // The braces matter: with QString() in their place the line would declare a function and not a
    // document.
    LxDocument document(QString{});
    // Rows without a setup carry an empty function, and calling one would throw.
    if (setup)
        setup(document);
    FlashPublisher publisher(&document);
    const FlashNode written = writtenNode(publisher, writer);
    // For a path such as "MoivePlayer/FrameSet" the pointer leads into written, which therefore
    // has to outlive checked.
    const FlashNode *checked = node.isEmpty() ? &written : written.child(node);
    QVERIFY(checked);
    QCOMPARE(checked->childNames(), children);
    for (const QString &value : values) {
        // Split at the first "=", then compared with the path put back in front, so that a failure
        // names the value that differs and not only its text.
        const QString path = value.section(QLatin1Char('='), 0, 0);
        QCOMPARE(path + QLatin1Char('=') + checked->value(path), value);
    }
}

// Every key frame's time in whole seconds, truncated; a key frame left
// without a panorama names no scene.
void TestFlashDescription::keyFrameTimesAndMissingPanorama()
{
    LxDocument document(QString{});
    auto *tour = new LxTour;
    auto *layer = new LxLayer(LxLayer::PanoramaLayer);
    auto *pano = new LxPanoInfo;
    pano->name = QStringLiteral("Hall");
    document.panoModel.appendPano(pano);
    // The negative time tells truncation from rounding down: -1500 has to give -1, where rounding
    // down would give -2.
    for (const int time : {999, 1000, 2500, -1500})
        addFrame(layer, pano, 0, 0, 90, time);
    layer->frames.last()->pano = nullptr;
    tour->layers << layer;
    document.tourModel.appendTour(tour);
    FlashPublisher publisher(&document);
    const FlashNode tourSet = writtenNode(publisher, &FlashPublisher::writeTourSet);
    QStringList times;
    QStringList scenes;
    // The frames are pointers into tourSet, which is kept in a local for that reason.
    for (const FlashNode *frame : tourSet.descendants(QStringLiteral("Frame"))) {
        times << frame->value(QStringLiteral("time"));
        scenes << frame->value(QStringLiteral("scene"));
    }
    QCOMPARE(times, (QStringList{"0", "1", "2", "-1"}));
    QCOMPARE(scenes, (QStringList{"Hall", "Hall", "Hall", ""}));
}

void TestFlashDescription::missingMapImageIsNamed()
{
    Project project;
    project.create();
    LxPanoInfo *map = addMap(*project.document, QStringLiteral("Gone"), 0, 2);
    FlashPublisher publisher(project.document.get());
    // A map without its picture does not stop the publishing: the tour is written, still names the
    // picture as it would lie in the map folder, and the missing source is reported by its full
    // path in the project.
    QVERIFY(project.publish(publisher));
    QCOMPARE(project.reader.root.value(QStringLiteral("MapSet/Map/mapImg")), QStringLiteral("map/Gone.png"));
    QCOMPARE(publisher.missingSources(), QStringList{project.path(map->path)});
}

void TestFlashDescription::mapSetRegistersItsPackageEvenEmpty()
{
    LxDocument document(QString{});
    FlashPublisher publisher(&document);
    // Set by hand because the writer is called without publish(). It only has to be a recognisable
    // start for the archive names; no such folder is made here.
    publisher.flashFolder = QStringLiteral("/out/Flash");
    // The node is of no interest here, only the entry the call leaves in the publisher's archives.
    writtenNode(publisher, &FlashPublisher::writeMapSet);
    QCOMPARE(publisher.archives.keys(), QStringList{"/out/Flash/map/map.zip"});

    // Hotspot pictures collected since the last scene go into the map
    // package, which the node then names.
    publisher.sceneFiles << QStringLiteral("/project/hotspot.png");
    const FlashNode mapSet = writtenNode(publisher, &FlashPublisher::writeMapSet);
    QCOMPARE(mapSet.value(QStringLiteral("zipPath")), QStringLiteral("map/map.zip"));
    // The second call on the same publisher puts the collected file under the name that was
    // registered empty before. The list is then expected to be empty, or the hotspot's picture
    // would go into the next package as well.
    QCOMPARE(publisher.archives.value(QStringLiteral("/out/Flash/map/map.zip")),
             QVector<QString>{"/project/hotspot.png"});
    QVERIFY(publisher.sceneFiles.isEmpty());
}

void TestFlashDescription::webMapRegistersItsPackagesInKeyOrder()
{
    LxDocument document(QString{});
    document.publishSettings.ProjectName = QStringLiteral("Demo");
    FlashPublisher publisher(&document);
    publisher.flashFolder = QStringLiteral("/out/Flash");
    // The two lists are told apart by one file each: the scene files belong to the web map's
    // package, and the resource files to the project's.
    publisher.sceneFiles << QStringLiteral("/project/marker.png");
    publisher.resourceFiles << QStringLiteral("/project/a.png");
    writtenNode(publisher, &FlashPublisher::writeGoogleMap);
    // keys() gives the names sorted, so this list is in alphabetical order, whichever package the
    // writer registered first.
    QCOMPARE(publisher.archives.keys(),
             (QStringList{"/out/Flash/map/googlemap.zip", "/out/Flash/resources/res_Demo.zip"}));
    QCOMPARE(publisher.archives.value(QStringLiteral("/out/Flash/map/googlemap.zip")),
             QVector<QString>{"/project/marker.png"});
    QVERIFY(publisher.sceneFiles.isEmpty());
    // The resource list is registered, not emptied.
    QCOMPARE(publisher.resourceFiles, QVector<QString>{"/project/a.png"});
}

void TestFlashDescription::completeProjectPublished()
{
    // Without these rows some of the fixture's items would have no node, and the list of written
    // names would cover fewer kinds.
    const auto rows = headOnlyRows();
    Project project;
    QVERIFY(openCompleteProject(project));
    const QString outside = project.root.filePath(QStringLiteral("other project"));
    // Taken after the fixture's pictures were made and before publishing, so that only what the
    // publisher adds to that folder would show as a difference.
    const QStringList outsideBefore = TestSupport::filesBelow(outside);

    FlashPublisher publisher(project.document.get());
    QVERIFY(project.publish(publisher));
    const FlashNode &root = project.reader.root;
    QCOMPARE(root.childNames(),
             (QStringList{"System", "LxMainWindow", "SceneSet", "MapSet", "GoogleMap", "TourSet"}));

    // Stage items in stored order, then every pop-up window; the map viewer
    // and the web map are named by their class.
    QStringList expected{QStringLiteral("SceneViewer")};
    // The expected names follow the same order the publisher has to keep: the scene viewer first,
    // then the stage items. An item whose type has no node kind is left out here just as it is in
    // the description.
    for (const WidgetItem *item : project.document->stageItems) {
        if (item->type() == WidgetType::typeId(WidgetType::Map))
            expected << QStringLiteral("MapViewer");
        else if (item->type() == WidgetType::typeId(WidgetType::WebMap))
            expected << QStringLiteral("GoogleMapViewer");
        else if (FlashItemWriter::nodeKind(item->type()))
            expected << item->name;
    }
    // Keeps the comparison below from passing on an almost empty list: at least two stage items
    // must have a node.
    QVERIFY(expected.size() > 2);
    for (const WidgetItem *window : project.document->popWndModel.records)
        expected << window->name;
    QStringList written;
    const FlashNode *container = root.child(QStringLiteral("LxMainWindow/LxContainer"));
    QVERIFY(container);
    // The container's children mix its own values, such as name and alpha, with the items. An
    // element counts as an item when it has a className of its own.
    for (const FlashNode &child : container->children) {
        if (!child.child(QStringLiteral("className")) || child.name == QLatin1String("className"))
            continue;
        written << child.value(QStringLiteral("name"));
    }
    QCOMPARE(written, expected);

    // Both maps copied into the tour's map folder and named by it, the one
    // outside the project too; nothing written beside it.
    QStringList images;
    for (const FlashNode *image : root.descendants(QStringLiteral("mapImg")))
        images << image->text;
    QCOMPARE(images, (QStringList{"map/ground.png", "map/upper.png"}));
    QVERIFY(QFile::exists(project.flash() + QStringLiteral("/map/ground.png")));
    QVERIFY(QFile::exists(project.flash() + QStringLiteral("/map/upper.png")));
    QCOMPARE(TestSupport::filesBelow(outside), outsideBefore);

    const QString flash = project.flash();
    QStringList keys = publisher.archives.keys();
    // The scenes' packages depend on the fixture's scenes and are not listed here. keys is a copy,
    // so the publisher's archives stay whole for the checks and the packing below.
    keys.removeIf([](const QString &key) { return key.contains(QLatin1String("/scene/")); });
    QCOMPARE(keys, (QStringList{flash + "/map/googlemap.zip", flash + "/map/map.zip",
                                flash + "/resources/res_Demo.zip"}));
    // The packages are not packed yet, so the publisher's archives are handed over to tell what
    // each is going to hold.
    QCOMPARE(project.reader.missingFiles(publisher.archives), QStringList());

    // The fixture names widget pictures and hints it does not ship: made
    // here, so that the packages store every file the description names.
    for (const QVector<QString> &files : std::as_const(publisher.archives)) {
        for (const QString &file : files) {
            // Only files below the temporary root are made, so a path leading anywhere else on the
            // machine is left alone. Files that exist already are not overwritten.
            if (!file.isEmpty() && !QFileInfo::exists(file) && file.startsWith(project.root.path()))
                QVERIFY(TestSupport::writeFile(file, "made by the test"));
        }
    }

    // Packed and scrambled as the publish command leaves it, the tour read
    // back from its files alone still holds everything it names.
    QVERIFY2(publisher.testCreate(), qPrintable(publisher.errorString()));
    const QString description = flash + QStringLiteral("/resources/bindata.lx");
    // Comes after packing and changes the description in place, so the reads below find it
    // scrambled.
    QVERIFY(publisher.scrambleFile(description));
    FlashTourReader packed;
    // Reading without the descrambler has to fail. If it worked, the file would still be in the
    // clear, and the next read would prove nothing about the scrambling.
    QVERIFY(!packed.read(flash));
    QVERIFY2(packed.read(flash, FlashTourReader::descrambler()), qPrintable(packed.error));
    QCOMPARE(packed.root.childNames(), project.reader.root.childNames());
    // The packer makes no file for a package with nothing to store.
    QMap<QString, QVector<QString>> emptyPackages;
    // Lists just the packages registered with no files, so that their absence on disk is not
    // counted as missing; for the rest the reader has to find the packed file.
    for (auto it = publisher.archives.cbegin(); it != publisher.archives.cend(); ++it) {
        if (it.value().isEmpty())
            emptyPackages.insert(it.key(), {});
    }
    const QStringList missing = packed.missingFiles(emptyPackages);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
}

void TestFlashDescription::publishingChangesOnlyWhatItMeansTo()
{
    const auto rows = headOnlyRows();
    Project project;
    QVERIFY(openCompleteProject(project));
    // A button without pictures keeps the default it shows as its normal
    // picture.
    auto *bare = new ButtonItem;
    bare->name = QStringLiteral("Bare");
    // Added before the first save, so that the button is in both files compared and the only
    // difference it may show is its normal picture.
    project.document->stageItems << bare;

    const QString before = project.path(QStringLiteral("before.lx"));
    ProjectSerializer original(project.document.get());
    // Has to be saved before publishing, as the state everything later is measured against.
    QVERIFY2(original.save(before), qPrintable(original.errorString()));
    FlashPublisher publisher(project.document.get());
    QVERIFY(project.publish(publisher));
    const QString after = project.path(QStringLiteral("after.lx"));
    ProjectSerializer published(project.document.get());
    QVERIFY2(published.save(after), qPrintable(published.errorString()));
    // Saved and opened again, as the author would.
    LxDocument reopened(after);
    QString error;
    QVERIFY2(reopened.open(&error), qPrintable(error));
    const QString again = project.path(QStringLiteral("again.lx"));
    ProjectSerializer resaved(&reopened);
    // The document goes through publishing, saving, opening and saving again before the
    // comparison, so a change that only appears on reopening is caught too.
    QVERIFY2(resaved.save(again), qPrintable(resaved.errorString()));

    // Line by line the same, but for the default taken as a normal picture
    // and the source view of walks: a walk leaves from the direction of the
    // item that carries it (0 for one on the stage) with a field of view of
    // 90, and keeps it.
    const QRegularExpression direction(
        QStringLiteral(" SrcYaw=\"[^\"]*\" SrcPitch=\"[^\"]*\" SrcFov=\"[^\"]*\""));
    // The two patterns belong together: an attribute empty before publishing may hold the default
    // picture after it, and the later line is set back to empty for the comparison.
    const QRegularExpression emptyNormal(QStringLiteral(" normal=\"\""));
    const QRegularExpression defaultNormal(QStringLiteral(" normal=\"resource/image/button_normal\\.png\""));
    const QStringList was = fileLines(before);
    const QStringList now = fileLines(again);
    // Also makes now.at(i) below valid for each index of was.
    QCOMPARE(now.size(), was.size());
    int directions = 0;
    int pictures = 0;
    for (qsizetype i = 0; i < was.size(); ++i) {
        QString expected = was.at(i);
        QString line = now.at(i);
        if (line == expected)
            continue;
        // Only a LinkPano line with TransformType 2 counts as a walk; a change of source view on a
        // link of another type makes the test fail.
        const bool walk = expected.contains(QLatin1String("<LinkPano "))
                          && expected.contains(QLatin1String(" TransformType=\"2\""));
        if (walk) {
            // Taken out of both lines, whatever the numbers are, so the rest of the walk's line
            // must still match. The pattern needs the three attributes next to each other in this
            // order.
            expected.remove(direction);
            line.remove(direction);
            ++directions;
        } else if (expected.contains(emptyNormal)) {
            // Only the exact default picture is set back. If another picture had been filled in,
            // the line would stay different and the comparison below would fail.
            line.replace(defaultNormal, QStringLiteral(" normal=\"\""));
            ++pictures;
        }
        QCOMPARE(line, expected);
    }
    // One walk and one bare button are expected to differ. A count of 0 would mean that the
    // publisher no longer fills these in, a higher one that it changes more than it should.
    QCOMPARE(directions, 1);
    QCOMPARE(pictures, 1);
}

void TestFlashDescription::mapImagesLandInTheTourWhateverTheirNames_data()
{
    // image is where the file is made, counted from the temporary root; stored is the same file as
    // the project names it, counted from the project folder. So "elsewhere/plan.png" is kept as
    // "../elsewhere/plan.png".
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("copied"); // the copy's name in the tour's map folder

    QTest::newRow("outside the project") << QStringLiteral("elsewhere/plan.png")
                                         << QStringLiteral("../elsewhere/plan.png") << QStringLiteral("plan.png");
    // The sub-folder is not kept in the tour: the copy lies directly in its map folder.
    QTest::newRow("in a sub-folder") << QStringLiteral("project/map/floors/plan.png")
                                     << QStringLiteral("map/floors/plan.png") << QStringLiteral("plan.png");
    // The slash inside "</script>" splits it into the folders "<" and "script>", so the picture's
    // own name is what follows the last slash. Quotes, "%1" and the Chinese letters in it have to
    // survive unchanged.
    QTest::newRow("hostile name")
        << QStringLiteral("elsewhere/</script>/\"plan\" %1 '平面图'.png")
        << QStringLiteral("../elsewhere/</script>/\"plan\" %1 '平面图'.png")
        << QStringLiteral("\"plan\" %1 '平面图'.png");
    // A character XML cannot hold: the description names the copy as written.
    const QString unsafe = QStringLiteral("plan") + QChar(0xFFFE) + QStringLiteral("1.png");
    // The character U+FFFE becomes an underscore, giving plan_1.png, both for the file on disk and
    // for the name in the description.
    QTest::newRow("XML-unsafe name") << QStringLiteral("elsewhere/") + unsafe << QStringLiteral("../elsewhere/") + unsafe
                                     << QStringLiteral("plan_1.png");
}

void TestFlashDescription::mapImagesLandInTheTourWhateverTheirNames()
{
    QFETCH(QString, image);
    QFETCH(QString, stored);
    QFETCH(QString, copied);

    Project project;
    project.create();
    const QString source = project.root.filePath(image);
    QVERIFY(!TestSupport::writePicture(source, QSize(4, 4), Qt::green).isEmpty());
    // The map's name is awkward as well, and its "%1" would be lost if the name were ever used as
    // a pattern for arg(). The path addMap gives is replaced on the next line.
    LxPanoInfo *map = addMap(*project.document, QStringLiteral("Plan \"%1\" </script>"), 0, 2);
    map->path = stored;
    const QStringList before = TestSupport::filesBelow(project.root.path());

    FlashPublisher publisher(project.document.get());
    QVERIFY(project.publish(publisher));
    QCOMPARE(project.reader.root.value(QStringLiteral("MapSet/Map/mapImg")), QStringLiteral("map/") + copied);
    QCOMPARE(project.reader.root.value(QStringLiteral("MapSet/Map/name")), map->name);
    // Exactly one PNG: a second copy under another name would fail here even if the description
    // named the right one.
    QCOMPARE(QDir(project.flash() + QStringLiteral("/map")).entryList({"*.png"}, QDir::Files), QStringList{copied});
    QVERIFY(publisher.missingSources().isEmpty());
    QCOMPARE(project.reader.missingFiles(publisher.archives), QStringList());
    // Everything new lies in the tour's folder.
    QStringList added = TestSupport::filesBelow(project.root.path());
    // What remains after taking out the earlier files is new. The paths are relative to the
    // temporary root, which is why the next check can look for "out/Flash/" at the start.
    for (const QString &file : before)
        added.removeOne(file);
    for (const QString &file : added)
        QVERIFY2(file.startsWith(QLatin1String("out/Flash/")), qPrintable(file));
}

void TestFlashDescription::flatPointsAreWhereTheTourShowsThePicture_data()
{
    QTest::addColumn<int>("orientation"); // the tag of the pictures' files the points were taken on
    QTest::addColumn<int>("grown");       // their pictures stored again this many times as large
    QTest::addColumn<bool>("straightened"); // and saved since with their turn in their pixels, untagged

    // The plain case: the picture is as it was when the points were taken, and they have to come
    // out unchanged.
    QTest::newRow("upright") << 1 << 1 << false;
    QTest::newRow("turned a quarter") << 6 << 1 << false;
    QTest::newRow("turned back a quarter, stored again twice as large") << 8 << 2 << false;
    QTest::newRow("turned a quarter, straightened since") << 6 << 1 << true;
    QTest::newRow("mirrored and turned, straightened twice as large") << 7 << 2 << true;
}

// A flat panorama and a plan whose photos lie turned in their files, or
// were stored again larger or straightened since their points were taken:
// the tour shows each picture upright at its size, and every point it
// names on them, the items', the scene's view with its limits, a key
// frame's and a switch's, where the picture showed the point the project
// keeps.
void TestFlashDescription::flatPointsAreWhereTheTourShowsThePicture()
{
    QFETCH(int, orientation);
    QFETCH(int, grown);
    QFETCH(bool, straightened);
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("tour.lx")));
    // Not square, so that a quarter turn shows in the size: 40 by 30 becomes 30 by 40.
    const QSize kept(40, 30);
    // Makes the panorama and the plan alike, with the same picture size and the same hotspot, so
    // that both are expected to publish the same point.
    const auto flatRecord = [&](const QString &name) {
        auto *record = new LxPanoInfo;
        record->name = name;
        record->type = 3;
        record->path = dir.filePath(name + QStringLiteral(".jpg"));
        QImage picture(kept * grown, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        // Two ways to a picture that looks the same: the turn done in the pixels with tag 1, or
        // the pixels left as they are with the tag telling the turn.
        if (straightened)
            AuthoredPictures::write(QStringLiteral("JPEG turned 1"), AuthoredPictures::turned(picture, orientation),
                                    record->path);
        else
            AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(orientation), picture, record->path);
        // Size and turn as they were when the points were taken, not as the file has them now. The
        // difference between these and the file is what the publisher has to make good.
        record->storedPictureSize = kept;
        record->storedPictureTurn = PictureFile::turnOfTag(orientation).value();
        auto *hotspot = new HotspotItem;
        hotspot->name = name + QStringLiteral(" spot");
        // The hotspot, the scene's view, the switch and the key frame all use the point 10,5, so
        // one converted point serves as the expected value for all of them.
        hotspot->panoAnchor.imageX = 10;
        hotspot->panoAnchor.imageY = 5;
        record->items << hotspot;
        return record;
    };
    LxPanoInfo *hall = flatRecord(QStringLiteral("Hall"));
    // Three groups of value, lowest and highest: yaw 10 in 2 to 38, pitch 5 in 3 to 27, field of
    // view 20 in 1 to 40. The first two are points on the 40 by 30 picture.
    hall->setView({10, 2, 38, 5, 3, 27, 20, 1, 40});
    // The hall's hotspot leads to the hall itself, which is enough to have a destination on a flat
    // picture written into an action.
    auto *link = new LxActSwitchToPano;
    link->sceneName = hall->name;
    link->destYaw = 10;
    link->destPitch = 5;
    link->destFov = 20;
    hall->items.first()->actionModel.addAction(link);
    document.panoModel.appendPano(hall);
    document.mapModel.appendMap(flatRecord(QStringLiteral("Plan")));
    auto *tour = new LxTour;
    auto *layer = new LxLayer(LxLayer::PanoramaLayer);
    addFrame(layer, hall, 10, 5, 20, 0);
    tour->layers << layer;
    document.tourModel.appendTour(tour);

    // The points where the picture showed them, at its size now.
    const QImageIOHandler::Transformations turn = PictureFile::turnOfTag(orientation).value();
    const QSize shown = PictureFile(hall->path).size();
    // Tags 5 to 8 swap width and height. With tag 8 and a picture twice as large, 40 by 30 is
    // shown as 60 by 80. This holds for the straightened files too.
    QCOMPARE(shown, (orientation >= 5 ? kept.transposed() : kept) * grown);
    const FlatPoints points(kept, shown, turn);
    QCOMPARE(points.keepsPoints(), orientation == 1 && grown == 1);
    // The expected point comes from FlatPoints, so what is tested below is that each writer
    // converts its points, and does so with the right size and turn.
    const QPointF point = points.shown(QPointF(10, 5));
    const QRectF limits = points.shownRect(QRectF(QPointF(2, 3), QPointF(38, 27)));
    const QString x = QString::number(point.x());
    const QString y = QString::number(point.y());
    // The field of view only follows the picture's growth, 20 becoming 40 at twice the size; a
    // turn leaves it alone.
    const QString field = QString::number(20 * grown);

    FlashPublisher publisher(&document);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    // This writer takes a second argument and returns whether it succeeded, so it cannot go
    // through writtenNode.
    QVERIFY(publisher.writeSceneSet(&xml, nullptr));
    const FlashNode scene = FlashTourReader::parse(buffer.data()).children.value(0);
    // The view's y is written with its sign turned as tilt, while the limits are expected as the
    // rectangle's edges, unturned. The highest and lowest field of view grow with the picture like
    // the field itself.
    const QStringList view = {QStringLiteral("pan=") + x, QStringLiteral("tilt=") + QString::number(-point.y()),
                              QStringLiteral("fov=") + field,
                              QStringLiteral("minPan=") + QString::number(limits.left()),
                              QStringLiteral("maxPan=") + QString::number(limits.right()),
                              QStringLiteral("minTilt=") + QString::number(limits.top()),
                              QStringLiteral("maxTilt=") + QString::number(limits.bottom()),
                              QStringLiteral("minFov=") + QString::number(grown),
                              QStringLiteral("maxFov=") + QString::number(40 * grown)};
    for (const QString &value : view) {
        const QString name = value.section(QLatin1Char('='), 0, 0);
        QCOMPARE(name + QLatin1Char('=') + scene.value(name), value);
    }
    const FlashNode *hotspot = scene.child(QStringLiteral("HotspotSet/Hotspot"));
    QVERIFY(hotspot);
    // On a flat picture Lat carries the x and Lng the y, neither with its sign turned.
    QCOMPARE(hotspot->value(QStringLiteral("Lat")) + QLatin1Char(',') + hotspot->value(QStringLiteral("Lng")),
             x + QLatin1Char(',') + y);
    const QString call = hotspot->value(QStringLiteral("action"));
    // Only the end of the call is compared: x, the y with its sign turned, and the field of view,
    // the same form the scene's own view has.
    QVERIFY2(call.endsWith(QStringLiteral(",%1,%2,%3)").arg(x, QString::number(-point.y()), field)), qPrintable(call));

    const FlashNode maps = writtenNode(publisher, &FlashPublisher::writeMapSet);
    QCOMPARE(maps.value(QStringLiteral("Map/ItemSet/Hotspot/Lat")) + QLatin1Char(',')
                 + maps.value(QStringLiteral("Map/ItemSet/Hotspot/Lng")),
             x + QLatin1Char(',') + y);

    // A key frame's yaw is read as "tilt", its pitch as "pan".
    const FlashNode tours = writtenNode(publisher, &FlashPublisher::writeTourSet);
    const FlashNode *frame = tours.child(QStringLiteral("MoivePlayer/FrameSet/Frame"));
    QVERIFY(frame);
    // The y is not turned here, unlike in the scene's tilt and the switch's call.
    QCOMPARE(QStringList({frame->value(QStringLiteral("tilt")), frame->value(QStringLiteral("pan")),
                          frame->value(QStringLiteral("fov"))}),
             QStringList({x, y, field}));
}

void TestFlashDescription::radarOnATurnedPlanLooksAtItsRoom_data()
{
    QTest::addColumn<int>("orientation"); // the tag of the plan's photo
    // All eight orientations, the mirrored ones included, where a sector that is only turned and
    // not mirrored would look the wrong way.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("tag %d", orientation) << orientation;
}

// A radar on a phone's photo of a plan, its sector set to look at the room
// of a hotspot while the plan showed as its pixels lie (as the file has
// always kept it): the tour shows the plan turned as its tag says, and the
// radar still looks at that room.
void TestFlashDescription::radarOnATurnedPlanLooksAtItsRoom()
{
    QFETCH(int, orientation);
    QTemporaryDir dir;
    LxDocument document(dir.filePath(QStringLiteral("tour.lx")));
    // Unlike the records of the test before, this one gets no stored picture size or turn, so its
    // points and angles count on the pixels as they lie in the file.
    LxPanoInfo *plan = addMap(document, QStringLiteral("Plan"), 0, 2);
    plan->type = 3;
    plan->path = dir.filePath(QStringLiteral("plan.jpg"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(orientation), picture, plan->path));
    auto *room = new HotspotItem;
    room->name = QStringLiteral("Room");
    room->panoAnchor.imageX = 32;
    room->panoAnchor.imageY = 6;
    auto *radar = new RadarItem;
    radar->name = QStringLiteral("Radar");
    radar->panoAnchor.imageX = 8;
    radar->panoAnchor.imageY = 24;
    // 40 degrees wide, its middle on the room: up and to the right.
    const double towardsRoom = qRadiansToDegrees(std::atan2(24.0 - 6.0, 32.0 - 8.0));
    radar->spanAngle = 40 * 16;
    // Angles are kept in sixteenths of a degree. Half the width before the middle: (36.87 - 20) *
    // 16 rounds to 270, and the width is 40 * 16 = 640.
    radar->startAngle = qRound((towardsRoom - 20) * 16);
    plan->items << room << radar;

    FlashPublisher publisher(&document);
    const FlashNode maps = writtenNode(publisher, &FlashPublisher::writeMapSet);
    const FlashNode *spot = maps.child(QStringLiteral("Map/ItemSet/Hotspot"));
    const FlashNode *published = maps.child(QStringLiteral("Map/ItemSet/Radar"));
    QVERIFY(spot && published);
    const auto pointOf = [](const FlashNode &node) {
        return QPointF(node.value(QStringLiteral("Lat")).toDouble(), node.value(QStringLiteral("Lng")).toDouble());
    };
    const QPointF towards = pointOf(*spot) - pointOf(*published);
    // The direction is worked out anew from the published points, so it turns with the plan. With
    // tag 6, a quarter turn clockwise, the room is expected at about 36.9 - 90 = -53.1 degrees.
    const double shownTowardsRoom = qRadiansToDegrees(std::atan2(-towards.y(), towards.x()));
    const double middle = published->value(QStringLiteral("initAngle")).toDouble()
        + published->value(QStringLiteral("rangAngle")).toDouble() / 2;
    // The same direction may be written a full turn apart, as -53 or 307, so whole turns are
    // dropped; taking the smaller of off and 360 - off makes 359 count as 1. Two degrees are left
    // for rounding.
    const double off = std::fmod(std::abs(middle - shownTowardsRoom), 360.0);
    QVERIFY2(std::min(off, 360 - off) <= 2,
             qPrintable(QStringLiteral("looks at %1 degrees, the room lies at %2").arg(middle).arg(shownTowardsRoom)));
    // Turning or mirroring the plan moves the sector but leaves its width, written in whole
    // degrees.
    QCOMPARE(published->value(QStringLiteral("rangAngle")), QStringLiteral("40"));
}

// The include after this line brings in the code moc makes for the test class; it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFlashDescription)
#include "tst_flashdescription.moc"
