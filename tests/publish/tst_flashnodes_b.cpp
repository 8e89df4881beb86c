/*
 * Checks the nodes written into a Flash tour for hotspots, polygon hotspots, radars, map viewers
 * and web maps. A test sets up an item in a temporary project, has it written through
 * FlashPublisher and FlashTourReader, and compares the resulting node's child names, their order
 * and their values. Writing also has side effects that are checked here: it registers picture
 * files with the publisher, stores default pictures on the item and turns the item's actions to
 * face it. The last two tests go further, one through a whole publishing run read back from its
 * packages and one through a save and reopen of the project.
 */
#include "actions/lxactswitchtopano.h"
#include "awkwardnames.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/mapitem.h"
#include "document/userpreferences.h"
#include "flashtourreader.h"
#include "projectfile/projectserializer.h"
#include "publish/flashitemwriter.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/hotspotitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Values = QMap<QString, QString>;
using MakeItem = std::function<WidgetItem *()>;

// The nodes written for the list, as the children of one element.
FlashNode written(FlashPublisher &publisher, const QString &scope, const QVector<WidgetItem *> &items)
{
    // A read error goes to the log and the node is returned all the same, so a test fails through
    // its own comparisons, with the reason printed before them.
    QString error;
    const FlashNode node = FlashTourReader::writtenItems(publisher, scope, items, &error);
    if (!error.isEmpty())
        qWarning() << error;
    return node;
}

QStringList actionTexts(const FlashNode &node)
{
    // Only direct children are looked at and their order is kept, so index 1 is the item's second
    // action. An item without actions gives an empty list, which is why callers check the size
    // before they use at().
    QStringList texts;
    for (const FlashNode &child : node.children) {
        if (child.name == QLatin1String("action"))
            texts << child.text;
    }
    return texts;
}

LxActSwitchToPano *walkTo(const QString &scene)
{
    // The action is allocated here and handed by each caller to an item's actionModel. Its
    // direction is left alone, because writing the item is what fills it in. The scene needs no
    // panorama of that name: several tests walk to "Hall" in a document that has none.
    auto *action = new LxActSwitchToPano;
    action->sceneName = scene;
    action->transformType = LxActSwitchToPano::Walk;
    return action;
}

// A project folder whose Resources folder holds the default pictures.
struct Project
{
    Project()
    {
        // Resources lies beside the project folder, not in it. A default picture found later under
        // project/resource/image can therefore only have got there by being copied.
        TestSupport::installDefaultPictures(root.filePath(QStringLiteral("Resources")));
        QDir(root.path()).mkpath(QStringLiteral("project"));
        // The document's path is what relative picture paths are resolved against: with tour.lx in
        // the project folder, "resource/image/p.png" is registered as
        // path("resource/image/p.png").
        document = std::make_unique<LxDocument>(path(QStringLiteral("tour.lx")));
    }

    // An empty argument gives the project folder with a trailing slash, which statePictures() uses
    // to build an absolute spelling.
    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }

    // A floor plan "Plan" whose picture is map/plan.png.
    LxPanoInfo *addMap()
    {
        // Only the path is set and no picture is written. A test that publishes the whole tour has
        // to create map/plan.png itself, while one that only writes the items can do without it.
        auto *map = new LxPanoInfo;
        map->name = QStringLiteral("Plan");
        map->path = QStringLiteral("map/plan.png");
        document->mapModel.appendMap(map);
        return map;
    }

    // Declared before the document so that it is destroyed after it: the folder is still on disk
    // while the document is torn down.
    QTemporaryDir root;
    std::unique_ptr<LxDocument> document;
};

} // namespace

// The test data tables keep their cells as meta types, so both column types are declared, at
// global scope as the macro requires. The alias Values is needed here as well, since the comma in
// QMap<QString, QString> would split the macro's argument.
Q_DECLARE_METATYPE(MakeItem)
Q_DECLARE_METATYPE(Values)

class TestFlashNodesB : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the others, so the configuration is isolated before any
    // project or publisher exists. The remaining slots run in the order they are declared, and a
    // slot ending in _data fills the table for the test it is named after.
    void initTestCase();

    void hotspotNode();
    void actionsFaceTheItem_data();
    void actionsFaceTheItem();
    void statePictures_data();
    void statePictures();
    void polygonHotspotNode();
    void radarNode_data();
    void radarNode();
    void radarNodeOrderAndCoordinates();
    void viewerNodes_data();
    void viewerNodes();
    void awkwardNamesStayWhole();
    void missingPicturesJoinTheWarning();
    void publishedChangesSurviveSaving();
};

void TestFlashNodesB::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestFlashNodesB::hotspotNode()
{
    Project project;
    FlashPublisher publisher(project.document.get());
    HotspotItem hotspot;
    hotspot.name = QStringLiteral("Door");
    hotspot.setRect(0, 0, 80, 80);
    // The stage position must not reach the node. The bounds take yaw and pitch from the anchor
    // and only the size from the rectangle, which gives 35.5,-12,80,80 and no trace of 300,200.
    hotspot.setPos(300, 200);
    // A web-map marker keeps its latitude and longitude as the image point.
    hotspot.panoAnchor = {31.238160025620022, 121.50063514709473, 35.5, -12};
    hotspot.normalImage = QStringLiteral("resource/image/door.png");
    hotspot.pressImage = QStringLiteral("resource/image/door_down.png");
    hotspot.overImage = QStringLiteral("resource/image/door_lit.png");
    hotspot.hint.imagePath = project.path(QStringLiteral("resource/image/hint.png"));
    // Two actions show that each becomes an element of its own, in list order, and that the second
    // is turned to the hotspot like the first.
    hotspot.actionModel.addAction(walkTo(QStringLiteral("Hall")));
    hotspot.actionModel.addAction(walkTo(QStringLiteral("Yard")));

    // Placed in a pop-up window's list it is written the same way.
    for (const QString &scope : {QString(), FlashItemWriter::popupWindowScope()}) {
        // The node below is a reference into this result, so the result has to be a named variable
        // that lives to the end of the loop body. Comparing the child names first also guarantees
        // that first() has something to return.
        const FlashNode items = written(publisher, scope, {&hotspot});
        QCOMPARE(items.childNames(), QStringList{"Hotspot"});
        const FlashNode &node = items.children.first();
        // The order of the elements is part of the check, not just their presence. The extra
        // parentheses keep the commas of the braced list from being read as further macro
        // arguments.
        QCOMPARE(node.childNames(),
                 (QStringList{"className", "name", "alpha", "bounds", "Lat", "Lng", "hintTriggerTime",
                              "hintDisplayTime", "hint", "hsType", "isInitShow", "action", "action", "scaleable",
                              "normalImg", "pressImg", "overImg"}));
        QCOMPARE(node.value("className"), QStringLiteral("Hotspot"));
        QCOMPARE(node.value("name"), QStringLiteral("Door"));
        QCOMPARE(node.value("alpha"), QStringLiteral("100"));
        QCOMPARE(node.value("bounds"), QStringLiteral("35.5,-12,80,80"));
        // Coordinates carry 14 significant digits with trailing zeros dropped: 31.238160025620022
        // rounds to 31.238160025620 and loses its last zero, and 121.50063514709473 ends at
        // ...14709.
        QCOMPARE(node.value("Lat"), QStringLiteral("31.23816002562"));
        QCOMPARE(node.value("Lng"), QStringLiteral("121.50063514709"));
        // The hint times are written in milliseconds. These are the values of a hint nobody has
        // changed.
        QCOMPARE(node.value("hintTriggerTime"), QStringLiteral("500"));
        QCOMPARE(node.value("hintDisplayTime"), QStringLiteral("2000"));
        // Nodes name pictures by file name alone. The full path is seen only in the publisher's
        // file lists, checked after the loop.
        QCOMPARE(node.value("hint"), QStringLiteral("hint.png"));
        QCOMPARE(node.value("hsType"), QStringLiteral("Default"));
        QCOMPARE(node.value("isInitShow"), QStringLiteral("true"));
        QCOMPARE(node.value("scaleable"), QStringLiteral("true"));
        QCOMPARE(node.value("normalImg"), QStringLiteral("door.png"));
        QCOMPARE(node.value("pressImg"), QStringLiteral("door_down.png"));
        QCOMPARE(node.value("overImg"), QStringLiteral("door_lit.png"));
        QCOMPARE(actionTexts(node).size(), 2);
        // The call holds the direction opposite to the hotspot's yaw and the pitch with its sign
        // turned: 35.5 - 180 = -144.5, and -12 becomes 12.
        QVERIFY(actionTexts(node).at(1).startsWith(QStringLiteral("switchToScene(Yard,-144.5,12,")));
    }

    // The pictures go with the package of the list being written, the hint
    // with the resource package.
    const QString door = project.path(QStringLiteral("resource/image/door.png"));
    const QString down = project.path(QStringLiteral("resource/image/door_down.png"));
    const QString lit = project.path(QStringLiteral("resource/image/door_lit.png"));
    // Files are registered as normal, over, press, although the node lists normal, press, over.
    // The same publisher wrote the item twice and the lists are not merged across writes, so the
    // three paths appear twice.
    QCOMPARE(publisher.sceneFiles, (QVector<QString>{door, lit, down, door, lit, down}));
    QCOMPARE(publisher.resourceFiles, (QVector<QString>{hotspot.hint.imagePath, hotspot.hint.imagePath}));
}

void TestFlashNodesB::actionsFaceTheItem_data()
{
    // The rows hold a function that makes the item instead of the item itself. Each row then gets
    // a fresh item, owned by the test that runs it, and the table has only copyable values to
    // store.
    QTest::addColumn<MakeItem>("make");
    QTest::addColumn<float>("yaw");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<QString>("points");

    const auto hotspotAt = [](double yaw, double pitch) {
        return MakeItem([=] {
            auto *hotspot = new HotspotItem;
            hotspot->panoAnchor.yaw = yaw;
            hotspot->panoAnchor.pitch = pitch;
            return hotspot;
        });
    };
    // The points are captured by value, because the maker is called long after the row's temporary
    // list is gone.
    const auto polygon = [](const QVector<QPointF> &points) {
        return MakeItem([=] {
            auto *item = new PolyHotspotItem;
            item->yawPitchPolygon = points;
            // The polygon's own place on the stage plays no part.
            item->panoAnchor = {10, 20, 170, 30};
            return item;
        });
    };
    // The expected yaw is the item's yaw minus 180, so 0 gives -180 and 270 gives 90. The pitch
    // column is the item's own pitch, since the sign turns only in the text of the call.
    QTest::newRow("hotspot at yaw 0") << hotspotAt(0, 0) << -180.0f << 0.0f << QString();
    QTest::newRow("hotspot at yaw 270") << hotspotAt(270, -12) << 90.0f << -12.0f << QString();
    QTest::newRow("hotspot, fraction kept") << hotspotAt(35.25, 7.5) << -144.75f << 7.5f << QString();
    // The first vertex is (10, 5), hence 10 - 180 = -170 and pitch 5. If the anchor were used the
    // yaw would be 170 - 180 = -10, so the two sources cannot be confused.
    QTest::newRow("polygon takes its first vertex")
        << polygon({{10, 5}, {20.5, 5}, {15, -3}}) << -170.0f << 5.0f << QStringLiteral("10,5_20.5,5_15,-3");
    // Without a vertex the direction is worked out as if from yaw 0 and pitch 0, and the points
    // element is empty.
    QTest::newRow("empty polygon") << polygon({}) << -180.0f << 0.0f << QString();
}

void TestFlashNodesB::actionsFaceTheItem()
{
    QFETCH(MakeItem, make);
    QFETCH(float, yaw);
    QFETCH(float, pitch);
    QFETCH(QString, points);

    Project project;
    FlashPublisher publisher(project.document.get());
    std::unique_ptr<WidgetItem> item(make());
    item->actionModel.addAction(walkTo(QStringLiteral("Hall")));
    item->actionModel.addAction(walkTo(QStringLiteral("Yard")));

    // value(0) gives a default node when nothing was written, so a missing item shows up as a
    // failed comparison and not as an access past the end.
    const FlashNode node = written(publisher, QString(), {item.get()}).children.value(0);
    const QStringList calls = actionTexts(node);
    QCOMPARE(calls.size(), 2);
    // The direction stays on the actions and reaches the viewer's calls.
    for (LxAction *action : item->actionModel.actions()) {
        QCOMPARE(action->yaw, yaw);
        QCOMPARE(action->pitch, pitch);
    }
    // Builds the text from the numbers stored on the action. For the hotspot at yaw 270 and pitch
    // -12 the call has to begin with switchToScene(Hall,90,12.
    const QString direction = LxAction::numberText(yaw) + QLatin1Char(',') + LxAction::numberText(-pitch);
    QVERIFY2(calls.at(0).startsWith(QStringLiteral("switchToScene(Hall,") + direction), qPrintable(calls.at(0)));
    // Only polygons have a points element; the hotspot rows leave that column empty and are not
    // compared.
    if (item->type() == PolyHotspotItem::Type)
        QCOMPARE(node.value("points"), points);
}

void TestFlashNodesB::statePictures_data()
{
    QTest::addColumn<int>("type");
    // The three lists do not share an order with the files: names follow the node (normal, press,
    // over), while the registered files come as normal, over, press with repeats left out.
    QTest::addColumn<QStringList>("paths");     // normal, press, over as the item holds them
    QTest::addColumn<QStringList>("names");     // normalImg, pressImg, overImg
    QTest::addColumn<QStringList>("registered"); // relative to the project folder
    QTest::addColumn<QString>("storedNormal");

    // Hotspots and radars go through the same five cases. They differ in the name of their default
    // picture and in the package that receives the files.
    for (const int type : {int(HotspotItem::Type), int(RadarItem::Type)}) {
        const QString kind = type == HotspotItem::Type ? QStringLiteral("hotspot") : QStringLiteral("radar");
        const QString fallback = kind + QStringLiteral("_normal.png");
        const QString copy = QStringLiteral("resource/image/") + fallback;
        const char *tag = type == HotspotItem::Type ? "hotspot" : "radar";
        // The default comes into the project, is stored, names every state
        // left without a picture and is packed once.
        QTest::addRow("%s without pictures", tag)
            << type << QStringList{"", "", ""} << QStringList{fallback, fallback, fallback} << QStringList{copy}
            << QDir::toNativeSeparators(copy);
        // Normal and over both fall back to the default, and over is registered before press, so
        // the copy comes first and p.png second. The default is stored as the normal picture
        // although the item had a picture for another state.
        QTest::addRow("%s with only a press picture", tag)
            << type << QStringList{"", "resource/image/p.png", ""} << QStringList{fallback, "p.png", fallback}
            << QStringList{copy, "resource/image/p.png"} << QDir::toNativeSeparators(copy);
        // The states left empty show the default, not the item's own normal picture. The stored
        // normal path stays exactly as it was given.
        QTest::addRow("%s with only a normal picture", tag)
            << type << QStringList{"resource/image/n.png", "", ""} << QStringList{"n.png", fallback, fallback}
            << QStringList{"resource/image/n.png", copy} << QStringLiteral("resource/image/n.png");
        QTest::addRow("%s with three pictures", tag)
            << type << QStringList{"resource/image/n.png", "resource/image/p.png", "resource/image/o.png"}
            << QStringList{"n.png", "p.png", "o.png"}
            << QStringList{"resource/image/n.png", "resource/image/o.png", "resource/image/p.png"}
            << QStringLiteral("resource/image/n.png");
        // Relative and absolute spellings of one file count as one.
        QTest::addRow("%s with one file three ways", tag)
            << type << QStringList{"resource/image/n.png", "<project>/resource/image/n.png", "resource/../resource/image/n.png"}
            << QStringList{"n.png", "n.png", "n.png"} << QStringList{"resource/image/n.png"}
            << QStringLiteral("resource/image/n.png");
    }
}

void TestFlashNodesB::statePictures()
{
    QFETCH(int, type);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, names);
    QFETCH(QStringList, registered);
    QFETCH(QString, storedNormal);

    Project project;
    FlashPublisher publisher(project.document.get());
    std::unique_ptr<StatePictureItem> item;
    if (type == HotspotItem::Type)
        item = std::make_unique<HotspotItem>();
    else
        item = std::make_unique<RadarItem>();
    // The rows are built before this test has a folder, so they hold a placeholder for it. The
    // replacement ends in a slash and the text after it begins with one, so the path gets a double
    // slash, one more spelling that has to be recognised as the same file.
    for (QString &path : paths)
        path.replace(QStringLiteral("<project>"), project.path(QString()));
    // Of the pictures named in the rows none is created on disk. Registering a file does not
    // depend on its being there; a whole run reports the missing ones later.
    item->normalImage = paths.at(0);
    item->pressImage = paths.at(1);
    item->overImage = paths.at(2);

    const FlashNode node = written(publisher, QString(), {item.get()}).children.value(0);
    QCOMPARE((QStringList{node.value("normalImg"), node.value("pressImg"), node.value("overImg")}), names);
    // Writing changes the item itself: an empty normal picture is replaced by the project-relative
    // path of the copied default, in native separators.
    QCOMPARE(item->normalImage, storedNormal);
    // Only the normal picture is stored; the other states keep their paths.
    QCOMPARE(item->pressImage, paths.at(1));
    QCOMPARE(item->overImage, paths.at(2));
    // A state shown with the default names the copy in the project.
    const QString fallback = type == HotspotItem::Type ? QStringLiteral("hotspot_normal.png")
                                                       : QStringLiteral("radar_normal.png");
    if (names.contains(fallback))
        QVERIFY(QFileInfo(project.path(QStringLiteral("resource/image/") + fallback)).isFile());

    // The rows list relative paths, but the publisher keeps absolute ones with the detours
    // removed. "resource/../resource/image/n.png" must therefore equal the plain path to n.png.
    QVector<QString> expected;
    for (const QString &path : registered)
        expected << project.path(path);
    // Hotspot pictures go with the list's package, radar pictures with the
    // resource package after the hint.
    if (type == HotspotItem::Type)
        QCOMPARE(publisher.sceneFiles, expected);
    else
        QCOMPARE(publisher.resourceFiles.mid(1), expected);
}

void TestFlashNodesB::polygonHotspotNode()
{
    Project project;
    FlashPublisher publisher(project.document.get());
    PolyHotspotItem polygon;
    polygon.name = QStringLiteral("Window");
    // Position and size are set only to show that they have no effect: the bounds below stay
    // 0,0,0,0. The anchor's first two values still come out as Lat and Lng, here 1520 and 310.25,
    // an image point and not a place on earth.
    polygon.setPos(120, 40);
    polygon.setRect(0, 0, 200, 90);
    polygon.panoAnchor = {1520, 310.25, 12, 3};
    polygon.yawPitchPolygon = {{10, 5}, {20.5, 5}, {15, -3}};
    // Seconds on the item, milliseconds in the node: 1.25 becomes 1250. A display time of 0 is
    // written as 0 and is not replaced by the usual 2000.
    polygon.hint.triggerTime = 1.25f;
    polygon.hint.displayTime = 0.f;
    polygon.actionModel.addAction(walkTo(QStringLiteral("Hall")));

    // Fixed in place whatever the item's position and list.
    for (const QString &scope : {QString(), FlashItemWriter::popupWindowScope()}) {
        const FlashNode node = written(publisher, scope, {&polygon}).children.value(0);
        QCOMPARE(node.name, QStringLiteral("CustomHotspot"));
        QCOMPARE(node.childNames(),
                 (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds", "Lat", "Lng",
                              "hintTriggerTime", "hintDisplayTime", "hint", "normalColor", "overColor",
                              "pressColor", "editedPoints", "isInitShow", "scaleable", "points", "hsType",
                              "action"}));
        // Colours are written alpha first, then red, green and blue, so 128,0,255,0 is a half
        // transparent green. The polygon sets no colours, so these are its initial ones.
        const Values expected{{"className", "CustomHotspot"}, {"name", "Window"}, {"alpha", "100"},
                              {"zOrder", "2"}, {"location", "4"}, {"bounds", "0,0,0,0"}, {"Lat", "1520"},
                              {"Lng", "310.25"}, {"hintTriggerTime", "1250"}, {"hintDisplayTime", "0"},
                              {"hint", ""}, {"normalColor", "128,0,255,0"}, {"overColor", "128,0,128,0"},
                              {"pressColor", "128,0,200,0"}, {"editedPoints", "true"}, {"isInitShow", "true"},
                              {"scaleable", "true"}, {"points", "10,5_20.5,5_15,-3"}, {"hsType", "Default"}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(node.value(it.key()), it.value());
    }
    // Only its hint is registered, empty as it is.
    QVERIFY(publisher.sceneFiles.isEmpty());
    // One empty entry for each of the two writes. Code that reads this list has to expect empty
    // paths and cannot take an entry to be a file.
    QCOMPARE(publisher.resourceFiles, (QVector<QString>{QString(), QString()}));
}

void TestFlashNodesB::radarNode_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("spanAngle");
    QTest::addColumn<int>("linkScene");
    QTest::addColumn<Values>("expected");

    // With radius 50 the hot area is one radius wide and centred, from -25 with size 50, and the
    // scan area is twice that, from -50 with size 100. The angles are 2160 / 16 = 135 and 1440 /
    // 16 = 90. Scene 0 is the first panorama, Lobby.
    const Values defaults{{"hotBounds", "-25,-25,50,50"}, {"scanBounds", "-50,-50,100,100"}, {"initAngle", "135"},
                          {"rangAngle", "90"}, {"transparence", "100"}, {"hintTriggerTime", "500"},
                          {"hintDisplayTime", "2000"}, {"scene", "Lobby"}};
    QTest::newRow("defaults") << 50 << 2160 << 1440 << 0 << defaults;
    // An odd radius is halved with its fraction: 45 gives -22.5, where whole-number division would
    // lose the half and shift the area off centre. Link 1 picks the second panorama.
    QTest::newRow("odd radius") << 45 << 2160 << 1440 << 1
                                << Values{{"hotBounds", "-22.5,-22.5,45,45"}, {"scanBounds", "-45,-45,90,90"},
                                          {"scene", "Garden"}};
    QTest::newRow("no radius") << 0 << 2160 << 1440 << 0
                               << Values{{"hotBounds", "0,0,0,0"}, {"scanBounds", "0,0,0,0"}};
    // Sixteenths of a degree, truncated towards zero.
    QTest::newRow("angles 5759 and -24") << 50 << 5759 << -24 << 0
                                         << Values{{"initAngle", "359"}, {"rangAngle", "-1"}};
    QTest::newRow("angle -8") << 50 << -8 << 15 << 0 << Values{{"initAngle", "0"}, {"rangAngle", "0"}};
    // There are two panoramas, so index 2 is the first one out of range. Both it and -1 have to
    // give an empty scene name, not a read outside the list.
    QTest::newRow("link beyond the panoramas") << 50 << 2160 << 1440 << 2 << Values{{"scene", ""}};
    QTest::newRow("link to a removed panorama") << 50 << 2160 << 1440 << -1 << Values{{"scene", ""}};
}

void TestFlashNodesB::radarNode()
{
    QFETCH(int, radius);
    QFETCH(int, startAngle);
    QFETCH(int, spanAngle);
    QFETCH(int, linkScene);
    QFETCH(Values, expected);

    Project project;
    // The order matters, because linkScene is a position in this model: 0 is Lobby and 1 is
    // Garden.
    for (const QString &name : {QStringLiteral("Lobby"), QStringLiteral("Garden")}) {
        auto *pano = new LxPanoInfo;
        pano->name = name;
        project.document->panoModel.appendPano(pano);
    }
    FlashPublisher publisher(project.document.get());
    RadarItem radar;
    radar.radius = radius;
    radar.startAngle = startAngle;
    radar.spanAngle = spanAngle;
    radar.linkScene = linkScene;

    const FlashNode node = written(publisher, QString(), {&radar}).children.value(0);
    // Only the keys named in the row are compared, so a row lists just what its case changes.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(node.value(it.key()), it.value());
}

void TestFlashNodesB::radarNodeOrderAndCoordinates()
{
    Project project;
    FlashPublisher publisher(project.document.get());
    RadarItem radar;
    radar.name = QStringLiteral("Here");
    // The stage position is ignored here too: x and y come from the anchor's first two values.
    radar.setPos(-40, 500);
    radar.panoAnchor = {31.238160025620022, 812, 90, 0};
    // The colour's own alpha of 200 leads borderColor, while transparence comes from the separate
    // scanAreaAlpha. The two values differ so that a mix-up would show.
    radar.scanAreaColor = QColor(10, 20, 30, 200);
    radar.scanAreaAlpha = 35;
    radar.hint.imagePath = QStringLiteral("resource/image/hint.png");
    radar.normalImage = QStringLiteral("resource/image/r.png");
    // A radar carries no actions into the tour.
    radar.actionModel.addAction(walkTo(QStringLiteral("Hall")));

    const FlashNode node = written(publisher, QString(), {&radar}).children.value(0);
    QCOMPARE(node.name, QStringLiteral("Radar"));
    QCOMPARE(node.childNames(),
             (QStringList{"className", "name", "alpha", "x", "y", "Lat", "Lng", "hotBounds", "scanBounds",
                          "borderColor", "transparence", "pan", "tilt", "fov", "initAngle", "rangAngle", "scene",
                          "raderShape", "correspondPan", "hintTriggerTime", "hintDisplayTime", "hint", "normalImg",
                          "pressImg", "overImg"}));
    // The same number appears in two precisions: x has six significant digits, 31.2382, and Lat
    // has fourteen. Pan stays 0 although the anchor's yaw is 90.
    const Values expected{{"className", "Radar"}, {"name", "Here"}, {"alpha", "100"}, {"x", "31.2382"},
                          {"y", "812"}, {"Lat", "31.23816002562"}, {"Lng", "812"}, {"borderColor", "200,10,20,30"},
                          {"transparence", "35"}, {"pan", "0"}, {"tilt", "0"}, {"fov", "100"},
                          {"raderShape", "Ellipse"}, {"correspondPan", "0"}, {"hint", "hint.png"},
                          {"normalImg", "r.png"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(node.value(it.key()), it.value());
    // Every file of the radar goes to the resource package.
    QVERIFY(publisher.sceneFiles.isEmpty());
    // Its other states show the default, copied into the project.
    QCOMPARE(node.value("pressImg"), QStringLiteral("radar_normal.png"));
    QCOMPARE(node.value("overImg"), QStringLiteral("radar_normal.png"));
    // The hint comes first, then the pictures. Press and over share one default, so it is
    // registered once, and the relative paths set above have become absolute.
    QCOMPARE(publisher.resourceFiles,
             (QVector<QString>{project.path(QStringLiteral("resource/image/hint.png")),
                               project.path(QStringLiteral("resource/image/r.png")),
                               project.path(QStringLiteral("resource/image/radar_normal.png"))}));
}

void TestFlashNodesB::viewerNodes_data()
{
    QTest::addColumn<MakeItem>("make");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<Values>("expected");

    // The two viewers differ in more than their last elements: the web map has no alpha, no
    // isInitShow and no scroll bars. Neither list has an action, although viewerNodes() gives
    // every item one.
    const QStringList mapChildren{"className", "name", "alpha", "zOrder", "isInitShow", "location", "bounds",
                                  "bgColor", "borderColor", "MapShowMode", "DiffVisted", "HScrollbar", "VScrollbar"};
    const QStringList webMapChildren{"className", "name", "zOrder", "location", "bounds", "bgColor",
                                     "borderColor", "DiffVisted", "apiKey", "InitLng", "InitLat", "gLevel"};
    const auto map = [](int anchor, bool hidden, int mode, bool visited) {
        return MakeItem([=] {
            auto *item = new MapItem;
            item->name = QStringLiteral("Floor plans");
            item->setPos(100, 50);
            item->setRect(0, 0, 200, 150.5);
            item->anchor = anchor;
            item->hideMapViewer = hidden;
            item->displayMode = mode;
            item->markedItemVisited = visited;
            item->bgColor = QColor(255, 255, 255, 80);
            return item;
        });
    };
    const auto webMap = [](GLatLng centre, int zoom, bool diffVisited) {
        return MakeItem([=] {
            auto *item = new GMapItem;
            item->name = QStringLiteral("Streets");
            item->setPos(10, 20);
            item->setRect(0, 0, 320, 240);
            item->anchor = 8;
            item->initLatLng = centre;
            item->zoomLevel = zoom;
            item->diffVisited = diffVisited;
            return item;
        });
    };

    // On an 800 x 600 stage.
    QTest::newRow("map viewer") << map(0, false, MapItem::ActualSize, false) << QString() << mapChildren
                                << Values{{"className", "MapViewer"}, {"name", "MapViewer"}, {"alpha", "30"},
                                          {"zOrder", "1"}, {"isInitShow", "true"}, {"location", "0"},
                                          {"bounds", "100,50,200,150.5"}, {"bgColor", "80,255,255,255"},
                                          {"borderColor", "255,110,110,110"}, {"MapShowMode", "ActualSize"},
                                          {"DiffVisted", "false"}};
    // Anchor 4 measures from the middle of the stage: 100 - 400 = -300 and 50 - 300 = -250. The
    // size does not enter into it.
    QTest::newRow("map viewer hidden, best fit, anchored") << map(4, true, MapItem::BestFit, true) << QString()
                                                           << mapChildren
                                                           << Values{{"isInitShow", "false"}, {"location", "4"},
                                                                     {"bounds", "-300,-250,200,150.5"},
                                                                     {"MapShowMode", "BestFit"},
                                                                     {"DiffVisted", "true"}};
    // In a pop-up window the item's anchor is dropped: location is 0 and the position is not
    // shifted, even with anchor 4 set. Mode 7 is none of the modes used in the other rows and is
    // written as BestFit.
    QTest::newRow("map viewer in a pop-up window") << map(4, false, 7, false) << FlashItemWriter::popupWindowScope()
                                                   << mapChildren
                                                   << Values{{"location", "0"}, {"bounds", "100,50,200,150.5"},
                                                             {"MapShowMode", "BestFit"}};
    // Anchor 8 measures from the bottom right corner: 10 - 800 = -790 and 20 - 600 = -580. The
    // centre is given latitude first but written longitude first, with six significant digits, so
    // 2.294481 becomes 2.29448.
    QTest::newRow("web map over Paris") << webMap({48.858370, 2.294481}, 15, true) << QString() << webMapChildren
                                        << Values{{"className", "GoogleMapViewer"}, {"name", "GoogleMapViewer"},
                                                  {"zOrder", "1"}, {"location", "8"},
                                                  {"bounds", "-790,-580,320,240"}, {"bgColor", "80,255,255,255"},
                                                  {"borderColor", "255,110,110,110"}, {"DiffVisted", "true"},
                                                  {"apiKey", ""}, {"InitLng", "2.29448"}, {"InitLat", "48.8584"},
                                                  {"gLevel", "15"}};
    QTest::newRow("web map in a pop-up window") << webMap(GMapItem::defaultCentre, 8, false)
                                                << FlashItemWriter::popupWindowScope() << webMapChildren
                                                << Values{{"location", "0"}, {"bounds", "10,20,320,240"},
                                                          {"DiffVisted", "false"}, {"InitLng", "121.501"},
                                                          {"InitLat", "31.2382"}, {"gLevel", "8"}};
}

void TestFlashNodesB::viewerNodes()
{
    QFETCH(MakeItem, make);
    QFETCH(QString, scope);
    QFETCH(QStringList, children);
    QFETCH(Values, expected);

    Project project;
    // Set explicitly because the expected bounds of the anchored rows are worked out from this
    // size.
    project.document->stageWidth = 800;
    project.document->stageHeight = 600;
    FlashPublisher publisher(project.document.get());
    std::unique_ptr<WidgetItem> item(make());
    item->actionModel.addAction(walkTo(QStringLiteral("Hall")));

    const FlashNode items = written(publisher, scope, {item.get()});
    QCOMPARE(items.children.size(), 1);
    const FlashNode &node = items.children.first();
    QCOMPARE(node.childNames(), children);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(node.value(it.key()), it.value());
    // The scroll bars are there, each with two empty buttons.
    for (const QString &bar : {QStringLiteral("HScrollbar"), QStringLiteral("VScrollbar")}) {
        // A web map has no scroll bars, so child() finds nothing and the checks are skipped. That
        // they exist on a map viewer is already settled by the comparison of child names.
        if (const FlashNode *scrollBar = node.child(bar)) {
            QCOMPARE(scrollBar->childNames(), (QStringList{"ScrollbarButton", "ScrollbarButton"}));
            QVERIFY(scrollBar->children.at(0).children.isEmpty() && scrollBar->children.at(0).text.isEmpty());
        }
    }
    QVERIFY(publisher.sceneFiles.isEmpty());
    QVERIFY(publisher.resourceFiles.isEmpty());
}

void TestFlashNodesB::awkwardNamesStayWhole()
{
    Project project;
    FlashPublisher publisher(project.document.get());
    QStringList names = TestSupport::awkwardNames();
    // One name looks like a path and the other holds the separators used in calls and point lists.
    // They are added last, and the final check counts on "../../up" being second from the end.
    names << QStringLiteral("../../up") << QStringLiteral("a,b)_;c");
    for (const QString &name : names) {
        auto *pano = new LxPanoInfo;
        pano->name = name;
        project.document->panoModel.appendPano(pano);
    }

    // The unique pointers own the items and the plain list gives the writer their order. Both are
    // filled together, so each name takes up three places: hotspot, polygon, radar.
    std::vector<std::unique_ptr<WidgetItem>> items;
    QVector<WidgetItem *> list;
    for (int row = 0; row < names.size(); ++row) {
        auto *hotspot = new HotspotItem;
        hotspot->normalImage = QStringLiteral("resource/image/") + names.at(row) + QStringLiteral(".png");
        auto *polygon = new PolyHotspotItem;
        auto *radar = new RadarItem;
        // The panoramas were appended in the same order as the names, so this row number is also
        // the index of the panorama with that name.
        radar->linkScene = row;
        for (WidgetItem *item : {static_cast<WidgetItem *>(hotspot), static_cast<WidgetItem *>(polygon),
                                 static_cast<WidgetItem *>(radar)}) {
            item->name = names.at(row);
            items.emplace_back(item);
            list << item;
        }
        hotspot->actionModel.addAction(walkTo(names.at(row)));
    }

    // The underscore keeps the variable apart from the function: a variable called written would
    // hide it within its own initialiser.
    const FlashNode written_ = written(publisher, QString(), list);
    QCOMPARE(written_.children.size(), list.size());
    for (int row = 0; row < names.size(); ++row) {
        // XML carries the name whole, but for the line separator, which it
        // keeps too.
        const QString name = names.at(row);
        const FlashNode &hotspot = written_.children.at(3 * row);
        QCOMPARE(hotspot.value("name"), name);
        QCOMPARE(actionTexts(hotspot).size(), 1);
        QCOMPARE(written_.children.at(3 * row + 1).value("name"), name);
        QCOMPARE(written_.children.at(3 * row + 2).value("name"), name);
        QCOMPARE(written_.children.at(3 * row + 2).value("scene"), name);
    }
    // The hotspot's picture file name comes from the path, never from a
    // name: "../../up.png" names "up.png".
    QCOMPARE(written_.children.at(3 * (names.size() - 2)).value("normalImg"), QStringLiteral("up.png"));
}

void TestFlashNodesB::missingPicturesJoinTheWarning()
{
    // A whole run: the map's hotspot goes into the map package, the radar's
    // pictures into the resource package; a file not there is named at the
    // end of the run, and the rest are found by the tour's reader.
    Project project;
    const QString viewer = UserPreferences::instance()->Resources;
    TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie");
    TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader");
    // The publisher and the checks below work on this one document, so changes made by the run can
    // be seen on the items directly.
    LxDocument &document = *project.document;
    document.publishSettings.ProjectName = QStringLiteral("Demo");
    document.publishSettings.outputPath = project.root.filePath(QStringLiteral("out"));
    QDir().mkpath(document.publishSettings.outputPath);
    TestSupport::writePicture(project.path(QStringLiteral("map/plan.png")), QSize(8, 8), Qt::red);
    // there.png is the control: it exists and must not be reported, while gone.png and "hint
    // gone.png" are never created.
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/there.png")), QSize(8, 8), Qt::red);

    LxPanoInfo *map = project.addMap();
    auto *hotspot = new HotspotItem;
    hotspot->normalImage = QStringLiteral("resource/image/gone.png");
    hotspot->overImage = QStringLiteral("resource/image/there.png");
    map->items << hotspot;
    auto *radar = new RadarItem;
    radar->hint.imagePath = QStringLiteral("resource/image/hint gone.png");
    document.webMapInfo.items << radar;

    FlashPublisher publisher(&document);
    const QString flash = project.root.filePath(QStringLiteral("out/Flash"));
    // publish() comes before testCreate(), and the list of missing files is read only after both.
    // A missing picture does not make either of them fail.
    QVERIFY(publisher.publish(flash + QStringLiteral("/resources/bindata.lx"), nullptr));
    QVERIFY(publisher.testCreate());
    // The radar's default picture came into the project and was packed.
    QCOMPARE(radar->normalImage, QDir::toNativeSeparators(QStringLiteral("resource/image/radar_normal.png")));
    QCOMPARE(publisher.missingSources(),
             (QStringList{project.path(QStringLiteral("resource/image/gone.png")),
                          project.path(QStringLiteral("resource/image/hint gone.png"))}));

    // Read back from the packages alone: every picture is there but those
    // two.
    FlashTourReader reader;
    QVERIFY(reader.read(flash));
    QCOMPARE(reader.root.descendants(QStringLiteral("Hotspot")).size(), 1);
    QCOMPARE(reader.root.descendants(QStringLiteral("Radar")).size(), 1);
    // The web map's package is named though it has nothing to store.
    const QMap<QString, QVector<QString>> emptyPackage{{flash + QStringLiteral("/map/googlemap.zip"), {}}};
    // Each entry is the element's name and the file name, since the packages no longer know the
    // source paths that missingSources() gave. The defaults for the hotspot's press state and the
    // radar are not listed, so they were packed.
    QCOMPARE(reader.missingFiles(emptyPackage), (QStringList{"normalImg: gone.png", "hint: hint gone.png"}));
}

void TestFlashNodesB::publishedChangesSurviveSaving()
{
    // What publishing leaves in the project, the default pictures stored and
    // the actions' directions, is what a save keeps and an open brings back.
    Project project;
    LxDocument &document = *project.document;
    LxPanoInfo *map = project.addMap();
    // The hotspot has a press picture but no normal one, so writing has to store the default as
    // normal while the over picture stays empty.
    auto *hotspot = new HotspotItem;
    hotspot->name = QStringLiteral("Stairs");
    hotspot->pressImage = QStringLiteral("resource/image/p.png");
    hotspot->panoAnchor = {100, 80, 30, -5};
    hotspot->actionModel.addAction(walkTo(QStringLiteral("Hall")));
    auto *polygon = new PolyHotspotItem;
    polygon->name = QStringLiteral("Door");
    polygon->yawPitchPolygon = {{250, 10}, {260, 10}, {255, 0}};
    polygon->actionModel.addAction(walkTo(QStringLiteral("Hall")));
    map->items << hotspot << polygon;
    auto *radar = new RadarItem;
    radar->name = QStringLiteral("Here");
    document.webMapInfo.items << radar;

    FlashPublisher publisher(&document);
    // The returned nodes are dropped: the calls are made for what they change on the items, which
    // is the state saved below.
    written(publisher, map->name, map->items);
    written(publisher, QStringLiteral("Googlemap"), document.webMapInfo.items);
    const QString copy = QStringLiteral("resource/image/hotspot_normal.png");
    QCOMPARE(QDir::fromNativeSeparators(hotspot->normalImage), copy);

    // Saved beside tour.lx, so relative picture paths lead to the same files when the project is
    // opened from there.
    const QString saved = project.path(QStringLiteral("saved.lx"));
    ProjectSerializer writer(&document);
    QVERIFY2(writer.save(saved), qPrintable(writer.errorString()));
    LxDocument reopened(saved);
    ProjectSerializer reader(&reopened);
    QVERIFY2(reader.open(saved), qPrintable(reader.errorString()));

    const LxPanoInfo *plan = reopened.mapModel.mapAt(0);
    QVERIFY(plan);
    QCOMPARE(plan->items.size(), 2);
    // Paths read back are absolute.
    const auto *hotspotBack = static_cast<const HotspotItem *>(plan->items.at(0));
    QCOMPARE(hotspotBack->normalImage, project.path(copy));
    QCOMPARE(hotspotBack->pressImage, project.path(QStringLiteral("resource/image/p.png")));
    QVERIFY(hotspotBack->overImage.isEmpty());
    // value(0) gives a null pointer when no action was read back, and the check that follows stops
    // the test before it is used.
    const auto *walk = static_cast<const LxActSwitchToPano *>(hotspotBack->actionModel.actions().value(0));
    QVERIFY(walk);
    // 30 - 180 = -150 for the hotspot. The pitch is kept with its own sign, as it turns only in
    // the text of a call.
    QCOMPARE(walk->srcYaw, -150.0f);
    QCOMPARE(walk->srcPitch, -5.0f);
    walk = static_cast<const LxActSwitchToPano *>(plan->items.at(1)->actionModel.actions().value(0));
    QVERIFY(walk);
    // From the polygon's first vertex (250, 10): 250 - 180 = 70, with pitch 10.
    QCOMPARE(walk->srcYaw, 70.0f);
    QCOMPARE(walk->srcPitch, 10.0f);
    QCOMPARE(reopened.webMapInfo.items.size(), 1);
    QCOMPARE(static_cast<const RadarItem *>(reopened.webMapInfo.items.at(0))->normalImage,
             project.path(QStringLiteral("resource/image/radar_normal.png")));
}

// Supplies main() and the application object the items run under. The include after it is needed
// because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestFlashNodesB)
#include "tst_flashnodes_b.moc"
