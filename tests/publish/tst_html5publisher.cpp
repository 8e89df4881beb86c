/*
 * Checks what Html5Publisher makes of a project, from single entries of the configuration up to
 * whole runs that write the page, the player files and the panoramas' pictures. A test starts from
 * newDocument(), which gives it a fresh temporary folder, fills the document with panoramas, items
 * or pop windows, and then either calls one step of the publisher or runs publish(). The resulting
 * config.js text is parsed back into JSON, so the checks compare values and not formatting. Tests
 * that skip publish() do by hand what a run would have done first, such as setting html5Folder and
 * making folders. The temporary folder and the UserPreferences instance are shared state that
 * outlives a single test function.
 */
#include "actions/lxactnextscenebehavior.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "awkwardnames.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "gatedimageformat.h"
#include "html5config.h"
#include "publish/html5page.h"
#include "publish/html5publisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/videoitem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readAll;

using TestSupport::fromJson;
using TestSupport::parsedConfig;

// Expected paths are written with '/' in the tests, while the configuration carries the platform's
// own separator. Where that separator is '/' too, the text comes back unchanged.
QString sep(const QString &path)
{
    return QString(path).replace(QLatin1Char('/'), QDir::separator());
}

// A panorama whose picture, a small grey one, lies at path (taken in the
// project's folder): a sphere's 2:1, a cylinder's square.
LxPanoInfo *panorama(const LxDocument &document, const QString &name, const QString &path, int type)
{
    // The caller gets a bare pointer and has to hand it on; the tests append it to the document's
    // panoModel.
    auto *pano = new LxPanoInfo;
    pano->name = name;
    pano->path = path;
    pano->type = type;
    // absoluteFilePath() leaves a path that is already absolute as it is, so a test may pass
    // either a path relative to the project or a full one.
    const QString file = QFileInfo(document.filePath).absoluteDir().absoluteFilePath(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Types 0 and 2 get 16 x 8 pixels, the others 8 x 8. Tests rely on these numbers: the height
    // of 8 is the expected Lxpictureheight of a flat picture, and the face sizes in
    // twoPanoramasGetTheirPictures() are worked out from them.
    QImage picture(type == 0 || type == 2 ? 16 : 8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // QVERIFY returns without a value and so cannot stand in a function that returns a pointer. A
    // failed write is therefore just logged, and the test that needs the picture fails later.
    if (!picture.save(file))
        qWarning() << "cannot write" << file;
    return pano;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, and runs a slot once for each
// row that the slot of the same name ending in _data has added. A column's name and type there
// must match the QFETCH or QTEST that reads it.
class TestHtml5Publisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pageIsTheSameBytesForEveryProject_data();
    void pageIsTheSameBytesForEveryProject();

    void systemInfoFollowsTheStage_data();
    void systemInfoFollowsTheStage();
    void emptyProjectHasNoCollections();
    void kindsTheTourDoesNotShowAreNamed();

    void panoramaEntryFollowsProjection_data();
    void panoramaEntryFollowsProjection();
    void panoramaViewIsTruncatedToWholeDegrees();
    void panoramasSharingAFileNameGetTheirOwnNames();

    void popWindowEntryIsPlacedFromItsAnchor_data();
    void popWindowEntryIsPlacedFromItsAnchor();
    void popWindowListsButtonsImagesAndThumbnailsOnly();
    void anchorPositionTruncatesHalves_data();
    void anchorPositionTruncatesHalves();
    void pathsResolveAgainstTheProjectFolder();

    void textOfAnyKindComesBackIntact();

    void runWritesTheTour();
    void twoPanoramasGetTheirPictures();
    void panoramasAreReadOnceSideBySide();
    void panoramaWithoutPictureIsLeftOut_data();
    void panoramaWithoutPictureIsLeftOut();
    void awkwardPictureNamesGetTheirOwnFiles_data();
    void awkwardPictureNamesGetTheirOwnFiles();
    void cancelDuringTheSecondPanoramaKeepsTheFirst();
    void cancelBeforeTheConfigurationLeavesNoConfig();
    void unwritableOutputFolderIsReported();
    void missingPlayerFilesAreListed();

private:
    // A document whose project file lies in a fresh folder, publishing into
    // its "out" folder.
    std::unique_ptr<LxDocument> newDocument(const QString &projectName = QStringLiteral("Tour"));
    // Gives the "Lx" object of the configuration without a full run, so no page, player file or
    // panorama picture is asked for.
    Json::Value config(LxDocument &document);

    // Null until the first newDocument() and replaced by each later one, which deletes the earlier
    // folder with its contents. A test must call newDocument() before it builds a path from this,
    // and must not call it again while it still needs the files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHtml5Publisher::initTestCase()
{
    // Has to come before the tests, since several of them change values in UserPreferences.
    TestSupport::isolateConfiguration();
}

// Sets the project's path and name and makes the output folder. The project folder is not made
// here; panorama() makes the folders its pictures need.
std::unique_ptr<LxDocument> TestHtml5Publisher::newDocument(const QString &projectName)
{
    m_dir = std::make_unique<QTemporaryDir>();
    auto document = std::make_unique<LxDocument>(m_dir->filePath(QStringLiteral("project/Tour.lx")));
    document->publishSettings.ProjectName = projectName;
    document->publishSettings.outputPath = m_dir->filePath(QStringLiteral("out"));
    QDir().mkpath(document->publishSettings.outputPath);
    return document;
}

Json::Value TestHtml5Publisher::config(LxDocument &document)
{
    Html5Publisher publisher(&document);
    // publish() works from the path of config.js, but writeConfig() called alone depends on this
    // member, so it has to be set first.
    publisher.html5Folder = document.publishSettings.outputPath + QDir::separator() + QStringLiteral("Html5");
    // As a run has made it before the panoramas' pictures go in.
    QDir().mkpath(publisher.html5Folder);
    QString problem;
    // A parse problem is logged and does not end the test here, because this helper returns a
    // value. The caller's comparisons then fail, with the reason above them in the log.
    const Json::Value root = parsedConfig(publisher.writeConfig(), &problem);
    if (!problem.isEmpty())
        qWarning() << problem;
    return root["Lx"];
}

// The project's name decides nothing but the page's file name. Both kinds of slash become
// underscores, so "a/b\c" gives "a_b_c.html", and a name that tries to climb out, "../x", ends up
// as the plain file "__x.html". An empty name falls back to "index.html".
void TestHtml5Publisher::pageIsTheSameBytesForEveryProject_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("pageName");
    QTest::newRow("plain") << "Tour" << "Tour.html";
    QTest::newRow("dotted: the part before the last dot") << "Tour.second" << "Tour.html";
    QTest::newRow("a path stays inside") << "../x" << "__x.html";
    QTest::newRow("separators") << "a/b\\c" << "a_b_c.html";
    QTest::newRow("no name") << "" << "index.html";
}

void TestHtml5Publisher::pageIsTheSameBytesForEveryProject()
{
    QFETCH(QString, projectName);
    QFETCH(QString, pageName);
    auto document = newDocument(projectName);
    Html5Publisher publisher(document.get());
    publisher.html5Folder = document->publishSettings.outputPath + QStringLiteral("/Html5");
    // html5Folder is set before this call, as the folders are made below it, and the folders have
    // to exist before the page is written.
    QVERIFY(publisher.makeFolders());
    QVERIFY(publisher.writePage());

    // Listing files alone leaves out the subfolders that makeFolders() has made, so exactly one
    // name is expected.
    const QStringList written = QDir(publisher.html5Folder).entryList(QDir::Files);
    QCOMPARE(written, QStringList{pageName});
    // The reference file is the same for all rows, which proves that no project name finds its way
    // into the page's text.
    QCOMPARE(readAll(publisher.html5Folder + QLatin1Char('/') + pageName),
             readAll(TestSupport::dataPath(QStringLiteral("publish/html5page.html"))));
    // The output folder must hold nothing but "Html5". This is what would catch a page written one
    // level up by the "../x" row.
    QCOMPARE(QDir(document->publishSettings.outputPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Html5")});
}

// The size column is the tour area and the port column the viewer inside it, both as width x
// height. The stage is 1024 x 768 in all rows, yet with autoStageWH the area becomes 100%x100% and
// the port 800x600.
void TestHtml5Publisher::systemInfoFollowsTheStage_data()
{
    QTest::addColumn<bool>("autoStageWH");
    QTest::addColumn<QColor>("stageColor");
    QTest::addColumn<int>("barGroup"); // -1: no button on the stage
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("viewerColor");
    QTest::addColumn<QString>("toolBar");
    // A stage of 1024 x 768: a fixed tour area and its port are as large,
    // so that nothing right of 800 or below 600 is cut away.
    QTest::newRow("fixed size, no buttons") << false << QColor(255, 255, 255, 150) << -1 << "1024x768"
                                            << "1024x768" << "#ffffff" << "false";
    // The alpha value, 3 here and 150 in the first row, is dropped, and the colour comes out as
    // six lower-case hex digits: 0x12, 0xab, 0xEF gives "#12abef".
    QTest::newRow("window size, a bar button") << true << QColor(0x12, 0xab, 0xEF, 3) << 1 << "100%x100%"
                                               << "800x600" << "#12abef" << "true";
    // The button is there but belongs to group 0, so the tool bar stays off. A button's mere
    // presence is not enough; group 1 turns it on.
    QTest::newRow("a button off the bar") << false << QColor(Qt::black) << 0 << "1024x768" << "1024x768"
                                          << "#000000" << "false";
}

void TestHtml5Publisher::systemInfoFollowsTheStage()
{
    QFETCH(bool, autoStageWH);
    QFETCH(QColor, stageColor);
    QFETCH(int, barGroup);
    auto document = newDocument();
    document->autoStageWH = autoStageWH;
    document->stageColor = stageColor;
    document->stageWidth = 1024;
    document->stageHeight = 768;
    // Stays null in the row without a button. Otherwise this test owns the button and the
    // document's list just points to it.
    std::unique_ptr<ButtonItem> button;
    if (barGroup >= 0) {
        button = std::make_unique<ButtonItem>();
        button->group = barGroup;
        document->stageItems.append(button.get());
    }

    const Json::Value lx = config(*document);
    // Locals die in reverse order, so the button goes before the document. Taking it off the list
    // first keeps the document from being left with a pointer to a deleted item.
    document->stageItems.clear();
    const Json::Value &system = lx["SystemInfo"]["attributes"];
    // Width and height are joined with an 'x' so that one column can check both.
    QTEST(fromJson(system["Lxwidth"]) + QLatin1Char('x') + fromJson(system["Lxheight"]), "size");
    QTEST(fromJson(system["ToolBar"]), "toolBar");
    // This background stays "#FFFFFF" in all rows, the black stage included. The stage's colour
    // goes to the ViewerPort's Lxbgcolor, checked below.
    QCOMPARE(fromJson(system["Lxbgcolor"]), QStringLiteral("#FFFFFF"));
    QCOMPARE(fromJson(system["Lxtitle"]), QStringLiteral("Created by Skyloom Software"));
    QCOMPARE(fromJson(system["Lxmode"]), QStringLiteral("fullscreen"));

    const Json::Value &port = lx["SystemInfo"]["ViewerPort"]["attributes"];
    QTEST(fromJson(port["Lxwidth"]) + QLatin1Char('x') + fromJson(port["Lxheight"]), "port");
    QTEST(fromJson(port["Lxbgcolor"]), "viewerColor");
    // The picture is named relative to the Html5 folder, the place where runWritesTheTour() finds
    // the copied loading.gif.
    QCOMPARE(fromJson(port["WinInfo"]["Lxloadimg"]), sep(QStringLiteral("images/loading.gif")));
    QCOMPARE(fromJson(port["WinInfo"]["WinId"]), QStringLiteral("ShowWindow"));
}

// Three ways of being empty are told apart: PanoramaSet is an object without a Panorama, "hotspot"
// is present with a null value, and the last three keys are not there at all.
void TestHtml5Publisher::emptyProjectHasNoCollections()
{
    auto document = newDocument();
    const Json::Value lx = config(*document);
    QVERIFY(lx.isObject());
    QVERIFY(lx["PanoramaSet"].isObject());
    // Reading a missing key of a const Json::Value gives null too, so isNull() cannot tell a
    // missing key from a null one. That is why "hotspot" is also checked with isMember().
    QVERIFY(lx["PanoramaSet"]["Panorama"].isNull());
    QVERIFY(lx.isMember("hotspot"));
    QVERIFY(lx["hotspot"].isNull());
    for (const char *absent : {"thumbnailsNode", "buttons", "imgs"})
        QVERIFY2(!lx.isMember(absent), absent);
}

// Every list the tour is made from is looked through; each kind is named
// once, in a fixed order, whatever the number of its items, and so is each
// item's click action the player does not run, and the full-screen bar
// that the player draws in its own way.
void TestHtml5Publisher::kindsTheTourDoesNotShowAreNamed()
{
    auto document = newDocument();
    Html5Publisher publisher(document.get());
    publisher.html5Folder = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QVERIFY(publisher.makeFolders());
    Json::Value root;
    // The still empty project serves as the control: it must give no notices, so those found
    // further down come from the items added in between.
    QVERIFY(publisher.buildConfig(root));
    QCOMPARE(publisher.notices(), QStringList());

    // The plain button raises no notice, and the two text areas must give a single mention.
    document->stageItems << new ButtonItem << new TextAreaItem << new TextAreaItem << new ComboxItem;
    auto *next = new ButtonItem;
    next->name = QStringLiteral("Button2");
    next->actionModel.addAction(new LxActNextSceneBehavior);
    // The bar button carries the same Next Scene action as Button2, but the expected text names
    // that action for Button2 alone. The bar is reported by the full-screen bar notice instead.
    auto *bar = new ButtonItem;
    bar->group = 1;
    bar->actionModel.addAction(new LxActNextSceneBehavior);
    document->stageItems << next << bar << new ImageItem;
    LxPanoInfo *hall = panorama(*document, QStringLiteral("Hall"), QStringLiteral("p/hall.jpg"), 0);
    auto *sounding = new HotspotItem;
    sounding->name = QStringLiteral("Hotspot1");
    // Switching to a panorama is an action the tour does carry, so it must not appear in the
    // notice. Play Sound is added twice to show that it is named once for the item.
    sounding->actionModel.addAction(new LxActSwitchToPano);
    sounding->actionModel.addAction(new LxActPlaySoundBehavior);
    sounding->actionModel.addAction(new LxActPlaySoundBehavior);
    hall->items << new HotspotItem << new PolyHotspotItem << sounding;
    document->panoModel.appendPano(hall);
    auto *map = new LxPanoInfo;
    // A hotspot on a map counts as a kind of its own, while the plain hotspot in the panorama
    // above is shown and not reported.
    map->items << new RadarItem << new HotspotItem;
    document->mapModel.appendMap(map);
    auto *window = new PopWindow;
    auto *video = new VideoItem(window);
    window->items << video;
    document->popWndModel.addPopWindow(window);

    // A fresh publisher, so that the notices come from one buildConfig() call alone.
    Html5Publisher second(document.get());
    second.html5Folder = publisher.html5Folder;
    Json::Value secondRoot;
    QVERIFY(second.buildConfig(secondRoot));
    // The order is the publisher's and not that of adding: the image was put on the stage before
    // the radar was made but is named last, and the panorama's Hotspot1 comes before the stage's
    // Button2.
    QCOMPARE(second.notices(),
             (QStringList{"These kinds of items are not shown in the HTML5 tour: text areas, combo boxes, radars, "
                          "polygon hotspots, hotspots on maps, videos, images without a picture.",
                          "These click actions are not carried by the HTML5 tour: Hotspot1: Play Sound; "
                          "Button2: Next Scene.",
                          "The full-screen bar shows in the HTML5 tour as the player's own bar, at the bottom "
                          "centre of the tour with its buttons drawn as text symbols, wherever it stands on the "
                          "stage."}));
}

void TestHtml5Publisher::panoramaEntryFollowsProjection_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("faces");
    // The position in this list is also the number in the face's file name, so "right" is face 0
    // and "bottom" face 5. Types 0 and 2 share the list; types 1 and 3 have a single "cylinder"
    // image.
    const QStringList cube = {"right", "front", "left", "backend", "top", "bottom"};
    QTest::newRow("spherical") << 0 << "hall.jpg" << "hall" << cube;
    QTest::newRow("cubic") << 2 << "strip.png" << "strip" << cube;
    QTest::newRow("cylindrical") << 1 << "round.jpg" << "round" << QStringList{"cylinder"};
    // Just the last extension is cut off, so "hall.night.jpg" keeps "hall.night" as its name.
    QTest::newRow("flat, dotted name") << 3 << "hall.night.jpg" << "hall.night" << QStringList{"cylinder"};
}

void TestHtml5Publisher::panoramaEntryFollowsProjection()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QStringList, faces);
    auto document = newDocument();
    // A full path is passed here, where other tests give one relative to the project. The
    // quotation marks in the name have to survive the JSON text.
    LxPanoInfo *pano = panorama(*document, QStringLiteral("Great \"Hall\""), m_dir->filePath(QStringLiteral("project/pano/") + file), type);
    pano->hfov = 120;
    pano->aboveFov = 45.5;
    document->panoModel.appendPano(pano);

    const Json::Value entry = config(*document)["PanoramaSet"]["Panorama"][0];
    const Json::Value &attributes = entry["attributes"];
    QCOMPARE(fromJson(attributes["Lxid"]), name);
    QCOMPARE(fromJson(attributes["Lxname"]), QStringLiteral("Great \"Hall\""));
    QCOMPARE(fromJson(attributes["Lxmode"]), QStringLiteral("standard"));
    QCOMPARE(fromJson(attributes["Lxspeed"]), QStringLiteral("10"));
    QCOMPARE(fromJson(attributes["Lxprojection"]), QString::number(type));
    // Whole numbers are written without decimals and fractions are kept, 120 as "120" and 45.5 as
    // "45.5". The view angles are treated differently; see
    // panoramaViewIsTruncatedToWholeDegrees().
    QCOMPARE(fromJson(attributes["Lxhfov"]), QStringLiteral("120"));
    QCOMPARE(fromJson(attributes["Lxabovefov"]), QStringLiteral("45.5"));
    // A flat picture's own height, which its pixel views refer to.
    QCOMPARE(attributes.isMember("Lxpictureheight"), type == 3);
    if (type == 3)
        QCOMPARE(fromJson(attributes["Lxpictureheight"]), QStringLiteral("8"));

    const Json::Value &images = entry["Lximages"];
    QCOMPARE(fromJson(images["attributes"]["Lxtype"]), faces.size() == 6 ? QStringLiteral("cube") : QStringLiteral("cylinder"));
    // The same faces are listed twice, once for each picture folder. "Lxmoblie" is spelled as the
    // key stands in the configuration, so it must not be corrected here alone.
    for (const auto &[key, folder] : {std::pair{"Lxpc", "Ipad"}, std::pair{"Lxmoblie", "Iphone"}}) {
        const Json::Value &list = images[key]["Lximage"];
        QCOMPARE(int(list.size()), faces.size());
        for (int i = 0; i < faces.size(); ++i) {
            const Json::Value &face = list[i]["attributes"];
            QCOMPARE(fromJson(face["Lxtype"]), faces.at(i));
            // For "hall", the Ipad folder and face 0 this gives "Lxscene/hall/Ipad/hall_0.jpg".
            // Passing the three values in one arg() call fills the markers in a single pass, so a
            // marker inside a value is not replaced again.
            QCOMPARE(fromJson(face["Lxpath"]),
                     sep(QStringLiteral("Lxscene/%1/%2/%1_%3.jpg").arg(name, QLatin1String(folder), QString::number(i))));
        }
    }
    QCOMPARE(fromJson(entry["Lxpreview"]["attributes"]["Lxpath"]), sep(QStringLiteral("Lxscene/pre_%1.jpg").arg(name)));
    // A panorama without hotspots still has the object with its "hotspot" key, holding null.
    QVERIFY(entry["hotspots"].isObject());
    QVERIFY(entry["hotspots"].isMember("hotspot"));
    QVERIFY(entry["hotspots"]["hotspot"].isNull());
}

// Angles are cut towards zero, neither rounded nor floored: -12.7 becomes -12 where flooring would
// give -13, 0.9 becomes 0, -170.5 becomes -170 and 120.99 becomes 120.
void TestHtml5Publisher::panoramaViewIsTruncatedToWholeDegrees()
{
    auto document = newDocument();
    // Left untouched, to pin down the view a new LxPanoInfo starts with: straight ahead with a
    // field of 100, and limits of -180 to 180, -90 to 90 and 1 to 180.
    LxPanoInfo *fresh = panorama(*document, QStringLiteral("A"), QStringLiteral("a.jpg"), 0);
    LxPanoInfo *edited = panorama(*document, QStringLiteral("B"), QStringLiteral("b.jpg"), 0);
    edited->yaw = -12.7f;
    edited->pitch = 0.9f;
    edited->fov = 100.0f;
    edited->minYaw = -170.5f;
    edited->maxFov = 120.99f;
    document->panoModel.appendPano(fresh);
    document->panoModel.appendPano(edited);

    const Json::Value list = config(*document)["PanoramaSet"]["Panorama"];
    // Joins pan, tilt and field of view, in that order, so that one comparison covers the whole
    // view.
    const auto view = [&list](int row, const char *key) {
        const Json::Value &a = list[row]["PanoPoperty"][key]["attributes"];
        return QStringList{fromJson(a["Lxpan"]), fromJson(a["Lxtilt"]), fromJson(a["Lxfov"])}.join(QLatin1Char(' '));
    };
    QCOMPARE(fromJson(list[0]["PanoPoperty"]["attributes"]["Lxtype"]), QStringLiteral("custom"));
    QCOMPARE(view(0, "Lxinit"), QStringLiteral("0 0 100"));
    QCOMPARE(view(0, "Lxmin"), QStringLiteral("-180 -90 1"));
    QCOMPARE(view(0, "Lxmax"), QStringLiteral("180 90 180"));
    QCOMPARE(view(1, "Lxinit"), QStringLiteral("-12 0 100"));
    QCOMPARE(view(1, "Lxmin"), QStringLiteral("-170 -90 1"));
    QCOMPARE(view(1, "Lxmax"), QStringLiteral("180 90 120"));
}

// A panorama's name comes from its picture's file name, so pictures in different folders or with
// different extensions can clash. A clash would make two panoramas write to the same files.
void TestHtml5Publisher::panoramasSharingAFileNameGetTheirOwnNames()
{
    auto document = newDocument();
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("a/hall.jpg"), 0));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall 2"), QStringLiteral("a/hall.png"), 0));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall 3"), QStringLiteral("b/Hall.jpg"), 1));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Night"), QStringLiteral("b/hall.night.jpg"), 0));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Night 2"), QStringLiteral("c/hall.night.jpg"), 0));

    const Json::Value list = config(*document)["PanoramaSet"]["Panorama"];
    QStringList ids;
    for (const Json::Value &entry : list)
        ids << fromJson(entry["attributes"]["Lxid"]);
    // Letter case does not make a name different, since some file systems would merge the files:
    // "Hall" clashes with "hall", "Hall_1" with "hall_1", and so "Hall_2" is taken. For a dotted
    // name the number goes in front of the dot, "hall_1.night".
    QCOMPARE(ids, (QStringList{"hall", "hall_1", "Hall_2", "hall.night", "hall_1.night"}));
    // Every file of the second panorama carries its own name.
    QCOMPARE(fromJson(list[1]["Lximages"]["Lxpc"]["Lximage"][5]["attributes"]["Lxpath"]),
             sep(QStringLiteral("Lxscene/hall_1/Ipad/hall_1_5.jpg")));
    QCOMPARE(fromJson(list[1]["Lxpreview"]["attributes"]["Lxpath"]), sep(QStringLiteral("Lxscene/pre_hall_1.jpg")));
}

void TestHtml5Publisher::popWindowEntryIsPlacedFromItsAnchor_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    // Positions are measured from the anchor's point in an area of 800 x 600, whose centre is 400,
    // 300: 300 - 400 = -100 and 200 - 300 = -100. The written position is the anchor's number plus
    // one, so 4 becomes "5".
    QTest::newRow("centre") << 4 << QPointF(300, 200) << "5" << "-100" << "-100";
    // The fraction is dropped, 10.9 giving "10".
    QTest::newRow("top-left") << 0 << QPointF(10.9, 20) << "1" << "10" << "20";
    // Measured from the corner at 800, 600: 700 - 800 = -100 and 500 - 600 = -100.
    QTest::newRow("bottom-right") << 8 << QPointF(700, 500) << "9" << "-100" << "-100";
    QTest::newRow("top-centre, half pixel") << 1 << QPointF(3, 0) << "2" << "-397" << "0";
    // Anchors outside 0 to 8 are taken as top-left, so the position is written unchanged and the
    // relative position is "1".
    QTest::newRow("anchor from a damaged file") << 12 << QPointF(30, 40) << "1" << "30" << "40";
    QTest::newRow("negative anchor") << -1 << QPointF(30, 40) << "1" << "30" << "40";
}

void TestHtml5Publisher::popWindowEntryIsPlacedFromItsAnchor()
{
    QFETCH(int, anchor);
    QFETCH(QPointF, pos);
    auto document = newDocument();
    // Stands alone and is not added to the document, because popWindowEntry() is given the window
    // directly. Its size of 480 x 320 has no part in the expected left and top.
    PopWindow window;
    window.name = QStringLiteral("Info");
    window.anchor = anchor;
    window.setPos(pos);
    window.setRect(0, 0, 480, 320);

    Html5Publisher publisher(document.get());
    // Starts as a null value; the publisher turns it into an array by adding the entry.
    Json::Value array;
    publisher.popWindowEntry(&window, array);
    QCOMPARE(int(array.size()), 1);
    const Json::Value &entry = array[0];
    QCOMPARE(fromJson(entry["id"]), QStringLiteral("Info"));
    QCOMPARE(fromJson(entry["type"]), QStringLiteral("popWindow"));
    QCOMPARE(fromJson(entry["duration"]), QStringLiteral("2000"));
    QCOMPARE(fromJson(entry["opacity"]), QStringLiteral("100"));
    // Like "content" further down, the key has to be present even though it holds null, and so
    // both conditions are checked.
    QVERIFY(entry.isMember("container") && entry["container"].isNull());
    QTEST(fromJson(entry["relativeposition"]), "relative");
    QTEST(fromJson(entry["properties"]["left"]["end"]), "left");
    QTEST(fromJson(entry["properties"]["top"]["end"]), "top");
    QCOMPARE(fromJson(entry["properties"]["width"]["end"]), QStringLiteral("480"));
    QCOMPARE(fromJson(entry["properties"]["height"]["end"]), QStringLiteral("320"));
    QVERIFY(entry["contents"].isMember("content"));
    QVERIFY(entry["contents"]["content"].isNull());
}

// Two of the four children make it into the entry. The hotspot and the text area are left out
// without leaving a gap, and the rest keep their order.
void TestHtml5Publisher::popWindowListsButtonsImagesAndThumbnailsOnly()
{
    auto document = newDocument();
    PopWindow window;
    window.name = QStringLiteral("Info");
    auto *button = new ButtonItem(&window);
    button->name = QStringLiteral("Close");
    button->setPos(12.5, 40);
    button->setRect(0, 0, 32, 30.25);
    auto *hotspot = new HotspotItem(&window);
    auto *text = new TextAreaItem(&window);
    auto *image = new ImageItem(&window);
    image->name = QStringLiteral("Logo");
    // No such file is written, and the image is listed all the same. Giving the name is what
    // matters, since an image without a picture is one of the kinds that are not shown.
    image->normalImage = QStringLiteral("logo.png");
    image->setPos(-3, 0);
    image->setRect(0, 0, 80, 40);
    // The list is set outright, so its order is fixed here whatever the constructors do with the
    // parent they are given.
    window.items = {hotspot, button, text, image};

    Html5Publisher publisher(document.get());
    Json::Value array;
    publisher.popWindowEntry(&window, array);
    const Json::Value &content = array[0]["contents"]["content"];
    QCOMPARE(int(content.size()), 2);
    // Puts a child's type, name, position and size into one string. Fractions are kept for
    // children, 12.5 and 30.25, unlike the position of the window itself.
    const auto describe = [](const Json::Value &child) {
        return QStringList{fromJson(child["type"]), fromJson(child["id"]), fromJson(child["left"]),
                           fromJson(child["top"]), fromJson(child["width"]), fromJson(child["height"])}
            .join(QLatin1Char(' '));
    };
    QCOMPARE(describe(content[0]), QStringLiteral("button Close 12.5 40 32 30.25"));
    QCOMPARE(describe(content[1]), QStringLiteral("image Logo -3 0 80 40"));
}

void TestHtml5Publisher::anchorPositionTruncatesHalves_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("outX");
    // The half width is subtracted as a fraction and the result is then cut towards zero: 3 - 2.5
    // = 0.5 gives 0, where halving 5 in whole numbers first would give 3 - 2 = 1. In the next row
    // 0 - 2.5 = -2.5 gives -2.
    QTest::newRow("3 from the middle of 5") << 3 << 1 << 5 << 0;
    QTest::newRow("0 from the middle of 5") << 0 << 1 << 5 << -2;
    // Anchors 2 and 6 show the two edges: 10 - 5 = 5 from the right one, and 10 unchanged from the
    // left one.
    QTest::newRow("right edge") << 10 << 2 << 5 << 5;
    QTest::newRow("left edge") << 10 << 6 << 5 << 10;
}

void TestHtml5Publisher::anchorPositionTruncatesHalves()
{
    QFETCH(int, x);
    QFETCH(int, anchor);
    QFETCH(int, width);
    // A starting value that no row expects, so a call that failed to write the result would be
    // noticed.
    int outX = 99;
    int outY = 99;
    Html5Publisher::anchorPosition(x, 7, anchor, width, 9, &outX, &outY);
    QTEST(outX, "outX");
    // 9 is the first number past the valid anchors 0 to 8. outX still holds the result of the call
    // before, which is why the same column is compared again.
    Html5Publisher::anchorPosition(x, 7, 9, width, 9, &outX, &outY);
    QTEST(outX, "outX"); // an anchor out of range writes nothing
}

void TestHtml5Publisher::pathsResolveAgainstTheProjectFolder()
{
    auto document = newDocument();
    Html5Publisher publisher(document.get());
    const QString folder = m_dir->filePath(QStringLiteral("project"));
    // Neither picture exists, so resolving a path does not depend on the file being there. A
    // relative path is taken from the folder of the project file, not from the current directory.
    QCOMPARE(publisher.absoluteInProject(QStringLiteral("resource/image/a.png")),
             folder + QStringLiteral("/resource/image/a.png"));
    QCOMPARE(publisher.absoluteInProject(QStringLiteral("/elsewhere/b.png")), QStringLiteral("/elsewhere/b.png"));
}

void TestHtml5Publisher::textOfAnyKindComesBackIntact()
{
    const QStringList names = TestSupport::awkwardNames();
    auto document = newDocument();
    // The awkward text is the panorama's name; three characters of it go into the picture's path
    // as well.
    for (const QString &name : names)
        document->panoModel.appendPano(panorama(*document, name, QStringLiteral("p/") + name.left(3) + QStringLiteral(".jpg"), 0));
    auto window = std::make_unique<PopWindow>();
    // Needs at least four awkward names in the list.
    window->name = names.at(3);

    Html5Publisher publisher(document.get());
    publisher.html5Folder = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QDir().mkpath(publisher.html5Folder);
    const std::string text = publisher.writeConfig();
    // Anything outside printable ASCII has to be written as an escape, so the file reads the same
    // whatever encoding a browser assumes. The newline is the one control character allowed.
    for (const unsigned char c : text)
        QVERIFY2(c >= 0x20 && c < 0x7f || c == '\n', "config.js holds only ASCII text");
    // The file is a script that assigns an object, not bare JSON. The prefix is 14 characters
    // long, and the text ends in a brace and a newline with no semicolon.
    QVERIFY(text.compare(0, 14, "var Lxconfig={") == 0);
    QCOMPARE(text.substr(text.size() - 2), std::string("}\n"));

    QString problem;
    // The other half of the check: the escapes must decode to exactly the names that went in.
    const Json::Value list = parsedConfig(text, &problem)["Lx"]["PanoramaSet"]["Panorama"];
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(int(list.size()), names.size());
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(fromJson(list[i]["attributes"]["Lxname"]), names.at(i));

    Json::Value windows;
    publisher.popWindowEntry(window.get(), windows);
    QCOMPARE(fromJson(windows[0]["id"]), names.at(3));
}

void TestHtml5Publisher::runWritesTheTour()
{
    auto document = newDocument(QStringLiteral("Museum.lx"));
    const QString resources = m_dir->filePath(QStringLiteral("resources"));
    // Each player file holds its own relative path as its content, so the comparisons below show
    // that the right file went to the right place.
    for (const QString &file : {"js/Lxload.js", "js/json.js", "js/panoview.js", "js/actionparam.js", "js/skin.js",
                                "css/iphone.css", "css/ipad.css", "css/ipad.png", "loading.gif"})
        QVERIFY(TestSupport::writeFile(resources + QLatin1Char('/') + file, file.toUtf8()));
    // The instance is shared by the whole program and keeps this value after the test, so a test
    // that depends on the folder sets it itself.
    UserPreferences::instance()->Resources = resources;
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("p/hall.jpg"), 0));

    QProgressDialog progress;
    progress.setRange(0, 100);
    // By default the dialog resets itself on reaching its maximum, and value() would then no
    // longer give the 100 checked below.
    progress.setAutoReset(false);
    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    const QString configPath = html5 + QStringLiteral("/js/config.js");
    // The path of config.js is passed with native separators here and with '/' in other tests;
    // publish() has to take both.
    QVERIFY2(publisher.publish(sep(configPath), &progress), qPrintable(publisher.errorText()));
    QVERIFY(publisher.errorText().isEmpty());
    QVERIFY(publisher.missingSupportFiles().isEmpty());
    QCOMPARE(progress.value(), 100);

    QStringList tree;
    QDirIterator it(html5, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next().mid(html5.size() + 1);
        // Pictures below Lxscene are left to other tests. The folder's own entry, "Lxscene", has
        // no trailing slash and so stays in the list.
        if (!entry.startsWith(QStringLiteral("Lxscene/")))
            tree << entry;
    }
    // The iterator promises no order. Sorting goes by character code, which puts the capitals of
    // "Lxscene" and "Museum.html" before the lower-case names.
    tree.sort();
    QCOMPARE(tree, (QStringList{"Lxscene", "Museum.html", "css", "css/ipad.css", "css/ipad.png", "css/iphone.css",
                                "images", "images/loading.gif", "js", "js/Lxload.js", "js/actionparam.js",
                                "js/config.js", "js/json.js", "js/panoview.js", "js/skin.js", "map"}));
    QCOMPARE(readAll(html5 + QStringLiteral("/js/json.js")), QByteArray("js/json.js"));
    // loading.gif lies at the top of the resources but is copied into "images", while the js and
    // css files keep their folders.
    QCOMPARE(readAll(html5 + QStringLiteral("/images/loading.gif")), QByteArray("loading.gif"));

    QString problem;
    const Json::Value root = parsedConfig(readAll(configPath).toStdString(), &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(fromJson(root["Lx"]["PanoramaSet"]["Panorama"][0]["attributes"]["Lxid"]), QStringLiteral("hall"));
}

// Every picture the configuration names exists, at the size its list is for.
void TestHtml5Publisher::twoPanoramasGetTheirPictures()
{
    auto document = newDocument();
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("pano/hall.jpg"), 0));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Street"), QStringLiteral("pano/street.png"), 1));
    QProgressDialog progress;
    progress.setRange(0, 100);
    QList<int> values;
    // QProgressDialog has no signal for its value, so the values are collected from the bar inside
    // it.
    auto *bar = progress.findChild<QProgressBar *>();
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&values](int value) { values << value; });

    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QVERIFY2(publisher.publish(html5 + QStringLiteral("/js/config.js"), &progress), qPrintable(publisher.errorText()));
    // The sphere is converted across 51 to 75, the cylinder only ends its share.
    QCOMPARE(values.first(), 51);
    // Halfway between 51 and 75, which shows that progress moves while the first panorama is being
    // converted and does not just jump at its end.
    QVERIFY(values.contains(63));
    QCOMPARE(values.last(), 100);

    const Json::Value list = parsedConfig(readAll(html5 + QStringLiteral("/js/config.js")).toStdString())["Lx"]["PanoramaSet"]["Panorama"];
    QCOMPARE(int(list.size()), 2);
    // The 16 x 8 sphere gives faces of 3 x 8 / 5, truncated: 4.
    const QList<std::pair<QSize, QSize>> sizes = {{QSize(4, 4), QSize(2, 2)}, {QSize(8, 8), QSize(4, 4)}};
    // The first panorama, a sphere, has six faces of 4 x 4. The second, a cylinder, has one image
    // at its picture's full 8 x 8. The pictures in the Lxmoblie list are half as wide and high, 2
    // x 2 and 4 x 4.
    for (int i = 0; i < 2; ++i) {
        const Json::Value &images = list[i]["Lximages"];
        for (const auto &[key, phone] : {std::pair{"Lxpc", false}, std::pair{"Lxmoblie", true}}) {
            const Json::Value &faces = images[key]["Lximage"];
            QCOMPARE(int(faces.size()), i == 0 ? 6 : 1);
            for (const Json::Value &face : faces) {
                const QString file = html5 + QLatin1Char('/') + fromJson(face["attributes"]["Lxpath"]);
                // size() is invalid for a file that is missing or unreadable, so this also proves
                // that the picture exists.
                QCOMPARE(QImageReader(file).size(), phone ? sizes[i].second : sizes[i].first);
            }
        }
        QVERIFY(QFileInfo::exists(html5 + QLatin1Char('/') + fromJson(list[i]["Lxpreview"]["attributes"]["Lxpath"])));
    }
}

// Each picture is read once, on worker threads, several at a time; the files
// are those the same pictures give as PNG files.
void TestHtml5Publisher::panoramasAreReadOnceSideBySide()
{
    // The check for two reads at once further down needs at least two worker threads.
    if (QThread::idealThreadCount() < 2)
        QSKIP("one core runs one panorama at a time");
    auto document = newDocument();
    const QString folder = QFileInfo(document->filePath).absolutePath();
    // The watching format is one the file dialogs offer here.
    QString &filter = UserPreferences::instance()->ImageFilter;
    // A copy, because filter refers to the shared setting itself and is about to be overwritten.
    const QString offered = filter;
    // QVERIFY and QCOMPARE leave the function when they fail. The guard puts the setting back on
    // those ways out too, so later tests do not inherit the changed filter.
    const auto restore = qScopeGuard([&filter, offered] { filter = offered; });
    filter = QStringLiteral("Image Files (*.png *.gate)");
    const QList<std::pair<QString, int>> panoramas = {{"hall", 0}, {"street", 1}, {"box", 2}, {"lobby", 0}};
    QStringList gated;
    for (const auto &[name, type] : panoramas) {
        // The picture is first written as PNG, then wrapped into a .gate file, and the panorama is
        // pointed at that. The PNG stays on disk for the comparison run below.
        LxPanoInfo *pano = panorama(*document, name, QStringLiteral("png/%1.png").arg(name), type);
        const QString file = folder + QStringLiteral("/gate/%1.gate").arg(name);
        QVERIFY(TestSupport::writeFile(file, GatedImageFormat::fileBytes(QImage(folder + '/' + pano->path), file)));
        pano->path = QStringLiteral("gate/%1.gate").arg(name);
        document->panoModel.appendPano(pano);
        gated << file;
    }

    // Set up before publish() and read off right after it, so that nothing but this run's reads is
    // counted.
    GatedImageFormat::reset();
    GatedImageFormat::awaitCompany();
    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QVERIFY2(publisher.publish(html5 + QStringLiteral("/js/config.js"), nullptr), qPrintable(publisher.errorText()));
    const GatedImageFormat::Reads reads = GatedImageFormat::reads();
    QStringList read = reads.files;
    read.sort();
    gated.sort();
    // Lists are compared, not sets, so a picture that was read twice would stand in the list twice
    // and fail here.
    QCOMPARE(read, gated);
    QCOMPARE(reads.onMainThread, 0);
    QVERIFY2(reads.mostAtOnce >= 2, qPrintable(QString::number(reads.mostAtOnce)));

    // The same tour from the PNG files, one after another on this thread.
    for (LxPanoInfo *pano : document->panoModel.records)
        pano->path = QStringLiteral("png/%1.png").arg(pano->name);
    const QString plain = m_dir->filePath(QStringLiteral("plain"));
    Html5Publisher plainPublisher(document.get());
    // A full run would have made this folder. The folders of the single panoramas are not made
    // here, so the export has to make them.
    QVERIFY(QDir().mkpath(plain + QStringLiteral("/Html5/Lxscene")));
    for (int i = 0; i < panoramas.size(); ++i) {
        plainPublisher.html5Folder = plain + QStringLiteral("/Html5");
        LxPanoInfo &pano = *document->panoModel.records.at(i);
        QVERIFY(plainPublisher.exportPanoramaImages(pano, pano.name, 0, 0));
    }
    const QStringList files = TestSupport::filesWithSizes(html5 + QStringLiteral("/Lxscene"));
    // A sphere or cube gives 13 files: six faces for each of two lists and a preview. The cylinder
    // gives 3: one image for each list and a preview. With the types 0, 1, 2, 0 that makes 42.
    QCOMPARE(files.size(), 13 + 3 + 13 + 13);
    QCOMPARE(TestSupport::filesWithSizes(plain + QStringLiteral("/Html5/Lxscene")), files);
    for (const QString &entry : files) {
        // An entry is the path, a space and the size. The part before the first space is the path,
        // which works because none of the four names contains a space.
        const QString file = QStringLiteral("/Html5/Lxscene/") + entry.section(QLatin1Char(' '), 0, 0);
        QVERIFY2(readAll(document->publishSettings.outputPath + file) == readAll(plain + file), qPrintable(file));
    }
}

void TestHtml5Publisher::panoramaWithoutPictureIsLeftOut_data()
{
    QTest::addColumn<QString>("broken"); // what stands at the middle panorama's path
    QTest::addColumn<QString>("said");   // what the warning says of its picture
    QTest::newRow("file missing") << "missing" << "was not found";
    QTest::newRow("not a picture") << "junk" << "could not be read";
    QTest::newRow("no picture named") << "none" << "it has no picture";
}

// The panoramas after it may have been read already; the tour goes on
// without it, and the warning names its picture.
void TestHtml5Publisher::panoramaWithoutPictureIsLeftOut()
{
    QFETCH(QString, broken);
    QFETCH(QString, said);

    // The broken panorama stands in the middle, so the test shows that both the one before it and
    // the one after it are still published.
    auto document = newDocument();
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("p/hall.jpg"), 0));
    LxPanoInfo *lobby = panorama(*document, QStringLiteral("Lobby"), QStringLiteral("p/lobby.jpg"), 1);
    document->panoModel.appendPano(lobby);
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Yard"), QStringLiteral("p/yard.jpg"), 2));
    const QString picture = m_dir->filePath(QStringLiteral("project/p/lobby.jpg"));
    if (broken == QLatin1String("missing"))
        QVERIFY(QFile::remove(picture));
    else if (broken == QLatin1String("junk"))
        QVERIFY(TestSupport::writeFile(picture, "not a picture"));
    else
        lobby->path.clear();

    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    // A panorama that cannot be read does not make the run fail: publish() returns true, and the
    // loss is told through warnings().
    QVERIFY2(publisher.publish(html5 + QStringLiteral("/js/config.js"), nullptr), qPrintable(publisher.errorText()));

    const Json::Value lx = parsedConfig(readAll(html5 + QStringLiteral("/js/config.js")).toStdString())["Lx"];
    QStringList published;
    for (const Json::Value &entry : lx["PanoramaSet"]["Panorama"])
        published << fromJson(entry["attributes"]["Lxname"]);
    QCOMPARE(published, (QStringList{"Hall", "Yard"}));
    QCOMPARE(publisher.warnings().size(), 1);
    const QString warning = publisher.warnings().first();
    QVERIFY2(warning.contains(QStringLiteral("\"Lobby\"")) && warning.contains(said), qPrintable(warning));
    // The warning must give the picture's full path in native form, except in the row where the
    // panorama names no picture and there is no path to give.
    QCOMPARE(warning.contains(QDir::toNativeSeparators(picture)), broken != QLatin1String("none"));
    const QStringList written = TestSupport::entriesBelow(html5 + QStringLiteral("/Lxscene"));
    // Yard's last face and Hall's preview stand for the complete picture sets of the two good
    // panoramas.
    QVERIFY2(written.contains(QStringLiteral("yard/Ipad/yard_5.jpg")) && written.contains(QStringLiteral("pre_hall.jpg")),
             qPrintable(written.join(' ')));
    // Not a single entry may bear the name of the panorama left out, which the configuration no
    // longer mentions.
    QCOMPARE(written.filter(QStringLiteral("lobby")), QStringList());
}

void TestHtml5Publisher::awkwardPictureNamesGetTheirOwnFiles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Formatted, "hall%3" wrote its faces under hall0's names.
    QTest::newRow("argument markers") << "hall%3.jpg" << "hall0.jpg";
    // Both markers are in the name itself, so filling a path one value at a time would replace
    // parts of the name.
    QTest::newRow("markers in the other order") << "hall0.jpg" << "%1 of %2.png";
    // Legal picture names that "pre_" or "_5.jpg" would take past 255 bytes,
    // alike in their first 230 bytes.
    QTest::newRow("long Latin") << QString(251, 'a') + ".jpg" << QString(250, 'a') + "b.jpg";
    // This character takes three bytes in UTF-8, so 83 of them and ".jpg" make 253 bytes, and
    // "pre_" in front would bring that to 257. A limit counted in characters would miss it.
    QTest::newRow("long CJK") << QString(83, QChar(0x5927)) + ".jpg" << QString(82, QChar(0x5927)) + "b.png";
    // U+FFFE is not allowed in XML. The second name is what replacing it with an underscore would
    // give, so the two would clash.
    QTest::newRow("XML-unsafe") << QString("hall") + QChar(0xFFFE) + ".jpg" << "hall_.jpg";
}

// Two panoramas, blue and red: every picture the configuration names is
// written, shows its own panorama, and nothing else is written beside them.
void TestHtml5Publisher::awkwardPictureNamesGetTheirOwnFiles()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    auto document = newDocument();
    // Plain, very different colours let a picture be traced back to its panorama, which the
    // uniform grey of panorama() could not do.
    const QList<std::pair<QString, QColor>> pictures = {{first, Qt::blue}, {second, Qt::red}};
    for (const auto &[file, colour] : pictures) {
        auto *pano = new LxPanoInfo;
        pano->name = file;
        pano->path = QStringLiteral("pano/") + file;
        QVERIFY(!TestSupport::writePicture(QFileInfo(document->filePath).absoluteDir().absoluteFilePath(pano->path),
                                           QSize(32, 16), colour)
                     .isEmpty());
        document->panoModel.appendPano(pano);
    }

    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QVERIFY2(publisher.publish(html5 + QStringLiteral("/js/config.js"), nullptr), qPrintable(publisher.errorText()));

    const Json::Value list =
        parsedConfig(readAll(html5 + QStringLiteral("/js/config.js")).toStdString())["Lx"]["PanoramaSet"]["Panorama"];
    QCOMPARE(int(list.size()), 2);
    QStringList named;
    for (int i = 0; i < 2; ++i) {
        QStringList files;
        for (const char *key : {"Lxpc", "Lxmoblie"}) {
            for (const Json::Value &face : list[i]["Lximages"][key]["Lximage"])
                files << fromJson(face["attributes"]["Lxpath"]);
        }
        files << fromJson(list[i]["Lxpreview"]["attributes"]["Lxpath"]);
        // Six faces for each of the two lists and the preview, as a new LxPanoInfo is exported
        // with six faces.
        QCOMPARE(files.size(), 13);
        for (const QString &file : std::as_const(files)) {
            const QImage picture(html5 + QLatin1Char('/') + QDir::fromNativeSeparators(file));
            QVERIFY2(!picture.isNull(), qPrintable(file));
            // One pixel in the middle is enough for a picture of a single colour. JPEG does not
            // keep colours exactly, hence the tolerance of 40, far less than the 255 between blue
            // and red.
            const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
            const QColor want = pictures.at(i).second;
            QVERIFY2(qAbs(centre.red() - want.red()) < 40 && qAbs(centre.blue() - want.blue()) < 40,
                     qPrintable(file + QStringLiteral(": ") + centre.name()));
            named << QDir::fromNativeSeparators(file);
        }
    }
    QStringList written;
    QDirIterator it(html5 + QStringLiteral("/Lxscene"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next().mid(html5.size() + 1);
    written.sort();
    named.sort();
    // Equal lists prove two things at once: no file was written that the configuration does not
    // name, and no name is used twice, as a shared name would stand twice in "named" but once on
    // disk.
    QCOMPARE(written, named);
}

void TestHtml5Publisher::cancelDuringTheSecondPanoramaKeepsTheFirst()
{
    auto document = newDocument();
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("pano/hall.jpg"), 0));
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Lobby"), QStringLiteral("pano/lobby.jpg"), 0));
    QProgressDialog progress;
    progress.setRange(0, 100);
    auto *bar = progress.findChild<QProgressBar *>();
    QVERIFY(bar);
    connect(bar, &QProgressBar::valueChanged, this, [&progress](int value) {
        // With two panoramas the first one's share ends at 75, so a higher value means that its
        // pictures are finished and the second one is under way.
        if (value > 75) // inside the second panorama's share
            progress.cancel();
    });

    Html5Publisher publisher(document.get());
    const QString html5 = document->publishSettings.outputPath + QStringLiteral("/Html5");
    QVERIFY(!publisher.publish(html5 + QStringLiteral("/js/config.js"), &progress));
    // A cancelled run returns false like a failed one; the empty error text is what tells the two
    // apart.
    QVERIFY(publisher.errorText().isEmpty());
    QVERIFY(!QFileInfo::exists(html5 + QStringLiteral("/js/config.js")));
    QVERIFY(QFileInfo::exists(html5 + QStringLiteral("/Lxscene/hall/Ipad/hall_5.jpg")));
    QVERIFY(QFileInfo::exists(html5 + QStringLiteral("/Lxscene/pre_hall.jpg")));
    // No folder may remain for the panorama that was interrupted, while the finished one keeps its
    // last face and its preview.
    QVERIFY(!QFileInfo::exists(html5 + QStringLiteral("/Lxscene/lobby")));
}

void TestHtml5Publisher::cancelBeforeTheConfigurationLeavesNoConfig()
{
    auto document = newDocument();
    document->panoModel.appendPano(panorama(*document, QStringLiteral("Hall"), QStringLiteral("p/hall.jpg"), 0));
    QProgressDialog progress;
    progress.setRange(0, 100);
    // Cancelled before publish() is called, so the run meets the request at its first check.
    progress.cancel();
    Html5Publisher publisher(document.get());
    const QString configPath = document->publishSettings.outputPath + QStringLiteral("/Html5/js/config.js");
    QVERIFY(!publisher.publish(configPath, &progress));
    QVERIFY(publisher.errorText().isEmpty());
    QVERIFY(!QFileInfo::exists(configPath));
    // Nothing else may lie beside the missing config.js either. The list is also empty if the js
    // folder was never made.
    QVERIFY(QDir(QFileInfo(configPath).path()).entryList(QDir::Files).isEmpty());
}

void TestHtml5Publisher::unwritableOutputFolderIsReported()
{
    auto document = newDocument();
    // A file where the output folder should be: nothing can be made in it,
    // not even by root.
    QVERIFY(TestSupport::writeFile(m_dir->filePath(QStringLiteral("blocked")), "x"));
    document->publishSettings.outputPath = m_dir->filePath(QStringLiteral("blocked"));
    Html5Publisher publisher(document.get());
    const QString configPath = document->publishSettings.outputPath + QStringLiteral("/Html5/js/config.js");
    // A null progress dialog is accepted, and this failure, unlike a cancelled run, must leave an
    // error text, one that names the Html5 folder.
    QVERIFY(!publisher.publish(configPath, nullptr));
    QVERIFY(publisher.errorText().contains(QStringLiteral("Html5")));
    QVERIFY(!QFileInfo::exists(configPath));
}

void TestHtml5Publisher::missingPlayerFilesAreListed()
{
    auto document = newDocument();
    const QString resources = m_dir->filePath(QStringLiteral("resources"));
    // One of the nine player files is there, so the list must leave out exactly this one and name
    // the other eight.
    QVERIFY(TestSupport::writeFile(resources + QStringLiteral("/css/ipad.css"), "x"));
    UserPreferences::instance()->Resources = resources;
    Html5Publisher publisher(document.get());
    // Missing player files do not make the run fail; they are listed for the caller to report.
    QVERIFY(publisher.publish(document->publishSettings.outputPath + QStringLiteral("/Html5/js/config.js"), nullptr));
    QStringList missing;
    // The entries are full native paths below the resources folder. Cutting that folder and one
    // separator off leaves the short names, which are compared in the publisher's own order.
    for (const QString &path : publisher.missingSupportFiles())
        missing << QDir::fromNativeSeparators(path).mid(resources.size() + 1);
    QCOMPARE(missing, (QStringList{"js/Lxload.js", "js/json.js", "js/panoview.js", "js/actionparam.js", "js/skin.js",
                                   "css/iphone.css", "css/ipad.png", "loading.gif"}));
}

// Supplies main() with the application object that the progress dialogs and widgets need. The
// class with Q_OBJECT is defined in this source and not in a header, so the code generated by moc
// has to be included below, after the definition.
QTEST_MAIN(TestHtml5Publisher)
#include "tst_html5publisher.moc"
