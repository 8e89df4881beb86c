#include "publish/earliertour.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestEarlierTour : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesNamedOutsideTheTourCountForNothing();
    void configurationIsReadAsABrowserReadsIt_data();
    void configurationIsReadAsABrowserReadsIt();
    void scenePicturesTellWhereTheTextIsNotReadWhole_data();
    void scenePicturesTellWhereTheTextIsNotReadWhole();
    void earlierSceneIsKnownByItsPicture_data();
    void earlierSceneIsKnownByItsPicture();
};

namespace {

// The configuration of a tour of one scene, "Hall", as JSON.
const QByteArray hallTour = R"({
   "Lx" : {
      "PanoramaSet" : {
         "Panorama" : [ {
            "Lximages" : {
               "Lxpc" : { "Lximage" : [ { "attributes" : { "Lxpath" : "Lxscene/hall/Ipad/hall_0.jpg" } } ] }
            },
            "Lxpreview" : { "attributes" : { "Lxpath" : "Lxscene/pre_hall.jpg" } },
            "attributes" : { "Lxid" : "hall", "Lxname" : "Hall" }
         } ]
      }
   }
})";

QByteArray withTrailingCommas(QByteArray json)
{
    return json.replace("}\n", "},\n").replace("} ]", "}, ]");
}

// Where a tour keeps what it lists its scenes in: a Flash tour its
// description, an HTML5 tour its configuration.
QString listingPath(const QString &tour, bool flash)
{
    return tour + (flash ? QStringLiteral("/resources/bindata.lx") : QStringLiteral("/js/config.js"));
}

QByteArray fixture(const char *name)
{
    QFile file(TestSupport::dataPath(QStringLiteral("publish/earliertour/") + QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Scenes of a new tour, each "<name>:<picture name>".
QList<EarlierTour::LackingScene> newScenes(const QStringList &scenes)
{
    QList<EarlierTour::LackingScene> list;
    for (const QString &scene : scenes)
        list << EarlierTour::LackingScene{scene.section(QLatin1Char(':'), 0, 0), scene.section(QLatin1Char(':'), 1)};
    return list;
}

} // namespace

void TestEarlierTour::initTestCase()
{
    // The scrambling a Flash description is read with is the settings'.
    TestSupport::isolateConfiguration();
}

// A configuration edited by hand, or no tour's, may name pictures through
// "..", from the root or with the other separator. The scene lists them
// only as paths inside the tour, and such a picture is never held by the
// tour, even where a file of that name lies beside it.
void TestEarlierTour::picturesNamedOutsideTheTourCountForNothing()
{
    QFile file(TestSupport::dataPath(QStringLiteral("publish/earliertour/paths-leading-out.js")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray config = file.readAll();

    const QList<EarlierTour::Scene> scenes = EarlierTour::html5Scenes(config);
    QCOMPARE(scenes.size(), 1);
    QCOMPARE(scenes.first().name, QStringLiteral("Hall"));
    QCOMPARE(scenes.first().pictures.size(), 4);
    for (const QString &picture : scenes.first().pictures) {
        QVERIFY2(!picture.startsWith(QLatin1Char('/')) && !picture.contains(QLatin1Char('\\'))
                     && !picture.split(QLatin1Char('/')).contains(QStringLiteral("..")),
                 qPrintable(picture));
    }
    QVERIFY(scenes.first().pictures.contains(QStringLiteral("Lxscene/hall/Iphone/hall_0.jpg")));

    // Every file named is there, the two outside the tour beside it.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString tour = top.filePath(QStringLiteral("site/Html5"));
    const QStringList files{tour + QStringLiteral("/Lxscene/hall/Iphone/hall_0.jpg"),
                            tour + QStringLiteral("/pre_hall.jpg"), top.filePath(QStringLiteral("site/hall_0.jpg")),
                            tour + QStringLiteral("/js/config.js")};
    for (const QString &path : files) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(TestSupport::writeFile(path, path.endsWith(QLatin1String(".js")) ? config : QByteArray("jpg")));
    }
    QCOMPARE(EarlierTour::html5ScenesShown(tour, {{QStringLiteral("Hall"), QStringLiteral("hall")}}), QStringList());
}

void TestEarlierTour::configurationIsReadAsABrowserReadsIt_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<int>("reading"); // EarlierTour::Reading
    QTest::addColumn<QStringList>("scenes");

    const int read = int(EarlierTour::Reading::Read);
    const int inPart = int(EarlierTour::Reading::ReadInPart);
    const int notRead = int(EarlierTour::Reading::NotRead);
    const QStringList hall{QStringLiteral("Hall")};
    QTest::newRow("as the program writes it") << "var Lxconfig=" + hallTour + "\n" << read << hall;
    // Edited by hand, each still plays in a browser.
    QTest::newRow("a byte-order mark") << "\xef\xbb\xbfvar Lxconfig=" + hallTour << read << hall;
    QTest::newRow("spaces around the sign") << "var Lxconfig = " + hallTour + ";" << read << hall;
    QTest::newRow("comments before and after")
        << "// the museum's tour\n/* edited\n by hand */ var /* the tour */ Lxconfig\n=" + hallTour
               + "; // done\n<!-- old style"
        << read << hall;
    QTest::newRow("trailing commas") << "var Lxconfig=" + withTrailingCommas(hallTour) << read << hall;
    QTest::newRow("a second statement")
        << "'use strict';\nvar Lxconfig=" + hallTour + "\nvar shown = /[\"']/.test(\"x\") ? 1 : 2;\n"
        << read << hall;
    QTest::newRow("let") << "let Lxconfig=" + hallTour << read << hall;
    // As the player names a scene of a tour from before Lxname.
    QTest::newRow("an older tour, without Lxname")
        << "var Lxconfig=" + QByteArray(hallTour).replace(", \"Lxname\" : \"Hall\"", "") << read
        << QStringList{QStringLiteral("hall")};
    QTest::newRow("const, one of two") << "const other = [1, 2], Lxconfig=" + hallTour << read << hall;
    QTest::newRow("set on the window") << "window.Lxconfig=" + hallTour << read << hall;
    QTest::newRow("script strings and names")
        << QByteArray("var Lxconfig={Lx:{'PanoramaSet':{Panorama:{attributes:{Lxname:'H\\x61ll'},"
                      "Lximages:{Lxpc:{Lximage:[{attributes:{Lxpath:'Lxscene/hall/Ipad/hall_0.jpg'}},]}},"
                      "Lxpreview:{attributes:{Lxpath:\"Lxscene/pre_\\u{68}all.jpg\"}},hotspots:[,0x1F,-.5e1,]}}}}")
        << read << hall;
    // What a later statement may change is read, but not whole.
    QTest::newRow("changed by a later statement")
        << "var Lxconfig=" + hallTour + ";\nLxconfig.Lx.PanoramaSet.Panorama = [];" << inPart << hall;
    QTest::newRow("a script that cannot be read past it")
        << "var Lxconfig=" + hallTour + ";\nvar text = 'never ends;" << inPart << hall;

    // No configuration this reader takes: the tour's pictures tell.
    QTest::newRow("empty") << QByteArray() << notRead << QStringList();
    QTest::newRow("JSON alone") << hallTour << notRead << QStringList();
    QTest::newRow("compared, not set") << "Lxconfig ==" + hallTour << notRead << QStringList();
    QTest::newRow("a member of another object") << "tour.Lxconfig=" + hallTour << notRead << QStringList();
    QTest::newRow("set by a call") << "var Lxconfig=JSON.parse('" + hallTour.simplified() + "')" << notRead
                                   << QStringList();
    QTest::newRow("another variable's value") << QByteArray("var Lxconfig={Lx:tour}") << notRead << QStringList();
    QTest::newRow("a string") << QByteArray("var Lxconfig='{}'") << notRead << QStringList();
    QTest::newRow("a comment that never ends") << "/* var Lxconfig=" + hallTour << notRead << QStringList();
    QTest::newRow("cut short") << "var Lxconfig=" + hallTour.left(200) << notRead << QStringList();
    QTest::newRow("a name spelt with an escape") << "var Lx\\u0063onfig=" + hallTour << notRead << QStringList();
    QTest::newRow("a key without a value") << QByteArray("var Lxconfig={Lx}") << notRead << QStringList();
    QTest::newRow("nested deeper than any tour")
        << "var Lxconfig={\"Lx\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}" << notRead
        << QStringList();
}

// A configuration edited by hand plays in a browser as long as it is a
// script that sets Lxconfig: it is read as such, and how far tells whether
// the scenes it lists are all there is to know of the tour.
void TestEarlierTour::configurationIsReadAsABrowserReadsIt()
{
    QFETCH(QByteArray, config);
    QFETCH(int, reading);
    QFETCH(QStringList, scenes);

    EarlierTour::Reading read = EarlierTour::Reading::Read;
    const QList<EarlierTour::Scene> listed = EarlierTour::html5Scenes(config, &read);
    QCOMPARE(int(read), reading);
    QStringList names;
    for (const EarlierTour::Scene &scene : listed)
        names << scene.name;
    QCOMPARE(names, scenes);
    if (!listed.isEmpty())
        QCOMPARE(listed.first().pictures,
                 (QStringList{"Lxscene/hall/Ipad/hall_0.jpg", "Lxscene/pre_hall.jpg"}));
}

void TestEarlierTour::scenePicturesTellWhereTheTextIsNotReadWhole_data()
{
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QByteArray>("text"); // js/config.js, or the description in the clear
    QTest::addColumn<bool>("picturesThere");
    QTest::addColumn<QString>("pictureName"); // the name the new tour gives the hall's picture
    QTest::addColumn<bool>("shown");

    const QByteArray otherScene = "var Lxconfig={\"Lx\":{\"PanoramaSet\":{\"Panorama\":[]}}}";
    QTest::newRow("HTML5, the text gone") << false << QByteArray() << true << QString() << true;
    QTest::newRow("HTML5, the text no script") << false << QByteArray("<html>") << true << QString() << true;
    QTest::newRow("HTML5, the text changed later")
        << false << otherScene + ";Lxconfig.x=1" << true << QString() << true;
    QTest::newRow("HTML5, the pictures gone too") << false << QByteArray("<html>") << false << QString() << false;
    // Read whole, the text says: the pictures lie there for nothing.
    QTest::newRow("HTML5, the text lists no such scene") << false << otherScene << true << QString() << false;
    QTest::newRow("Flash, the description no XML")
        << true << QByteArray("\x01\x02 not XML") << true << QString() << true;
    QTest::newRow("Flash, the description cut short")
        << true << QByteArray("<Root><SceneSet><Scene><name>Garden</name></Scene><Sce") << true << QString() << true;
    QTest::newRow("Flash, the pictures gone too") << true << QByteArray("\x01\x02") << false << QString() << false;
    // Once a TIFF, the picture went in as hall.jpg.
    QTest::newRow("Flash, the description no XML, the picture once of another format")
        << true << QByteArray("\x01\x02 not XML") << true << QStringLiteral("hall.tif") << true;
    QTest::newRow("Flash, the description lists no such scene")
        << true << QByteArray("<Root><SceneSet></SceneSet></Root>") << true << QString() << false;
}

// A new tour lacks the hall's pictures. Where the earlier tour's text cannot
// be read whole, its scene pictures, under the names the new tour gives
// them, still tell that it shows the hall.
void TestEarlierTour::scenePicturesTellWhereTheTextIsNotReadWhole()
{
    QFETCH(bool, flash);
    QFETCH(QByteArray, text);
    QFETCH(bool, picturesThere);
    QFETCH(QString, pictureName);
    QFETCH(bool, shown);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString tour = top.filePath(flash ? QStringLiteral("Flash") : QStringLiteral("Html5"));
    if (!text.isEmpty())
        QVERIFY(TestSupport::writeFile(listingPath(tour, flash), text));
    // One of the scene's pictures is enough.
    const QString picture =
        tour + (flash ? QStringLiteral("/scene/1/hall_0.jpg") : QStringLiteral("/Lxscene/hall/Iphone/hall_0.jpg"));
    QVERIFY(TestSupport::writeFile(picture, picturesThere ? QByteArray("jpg") : QByteArray()));
    const QList<EarlierTour::LackingScene> lacking{
        {QStringLiteral("Hall"),
         !pictureName.isEmpty() ? pictureName : flash ? QStringLiteral("hall.jpg") : QStringLiteral("hall")},
        {QStringLiteral("Garden"), flash ? QStringLiteral("garden.jpg") : QStringLiteral("garden")}};

    const QStringList found =
        flash ? EarlierTour::flashScenesShown(tour, lacking) : EarlierTour::html5ScenesShown(tour, lacking);

    QCOMPARE(found, shown ? QStringList{QStringLiteral("Hall")} : QStringList());
}

void TestEarlierTour::earlierSceneIsKnownByItsPicture_data()
{
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QByteArray>("text"); // js/config.js, or the description in the clear
    QTest::addColumn<QStringList>("lacking");
    QTest::addColumn<QStringList>("whole"); // the scenes the new tour shows with their pictures
    QTest::addColumn<QStringList>("asked");

    // Both tours show Hall and Garden, pictures hall and garden.
    const QByteArray html5 = fixture("hall-and-garden.js");
    const QByteArray flash = fixture("hall-and-garden.xml");
    const QStringList lobby{QStringLiteral("Lobby")};
    const QStringList hall{QStringLiteral("Hall")};
    const QStringList garden{QStringLiteral("Garden:garden")};
    const QStringList gardenJpg{QStringLiteral("Garden:garden.jpg")};

    QTest::newRow("HTML5, as the program wrote it") << false << html5 << QStringList{"Hall:hall"} << garden << hall;
    QTest::newRow("HTML5, an older tour, without Lxname")
        << false << fixture("hall-and-garden-older.js") << QStringList{"Hall:hall"} << garden << hall;
    QTest::newRow("HTML5, the scene renamed since") << false << html5 << QStringList{"Lobby:hall"} << garden << lobby;
    QTest::newRow("HTML5, the picture's name in other letters")
        << false << html5 << QStringList{"Lobby:HALL"} << garden << lobby;
    QTest::newRow("HTML5, a name edited by hand")
        << false << QByteArray(html5).replace("\"Hall\"", "\"Great Hall\"") << QStringList{"Hall:hall"} << garden
        << hall;
    QTest::newRow("HTML5, its Lxid edited by hand, its pictures where they were")
        << false << QByteArray(html5).replace("\"Lxid\" : \"hall\"", "\"Lxid\" : \"entrance\"")
        << QStringList{"Lobby:hall"} << garden << lobby;
    QTest::newRow("HTML5, its name another scene's now")
        << false << html5 << QStringList{"Lobby:hall"} << QStringList{"Hall:annex", "Garden:garden"} << lobby;
    QTest::newRow("HTML5, the scene given another picture")
        << false << html5 << QStringList{"Hall:annex"} << garden << hall;
    // Hall's pictures are in the new tour, as Lobby's.
    QTest::newRow("HTML5, the picture shown under another name")
        << false << html5 << QStringList{"Hall:annex"} << QStringList{"Lobby:hall", "Garden:garden"}
        << QStringList();

    QTest::newRow("Flash, the scene renamed since") << true << flash << QStringList{"Lobby:hall.jpg"} << gardenJpg
                                                    << lobby;
    QTest::newRow("Flash, renamed, the picture once of another format")
        << true << flash << QStringList{"Lobby:hall.tif"} << gardenJpg << lobby;
    QTest::newRow("Flash, a name edited by hand")
        << true << QByteArray(flash).replace("<name>Hall<", "<name>Great Hall<") << QStringList{"Hall:hall.jpg"}
        << gardenJpg << hall;
    QTest::newRow("Flash, its name another scene's now")
        << true << flash << QStringList{"Lobby:hall.jpg"} << QStringList{"Hall:annex.jpg", "Garden:garden.jpg"}
        << lobby;
    QTest::newRow("Flash, another scene's picture of its name in another format")
        << true << flash << QStringList{"Lobby:hall.jpg"} << QStringList{"Annex:hall.png", "Garden:garden.jpg"}
        << lobby;
    QTest::newRow("Flash, the picture shown under another name")
        << true << flash << QStringList{"Hall:annex.jpg"} << QStringList{"Lobby:hall.jpg", "Garden:garden.jpg"}
        << QStringList();
}

// An earlier tour may name a scene otherwise than the project does now:
// renamed since, a tour of an older version, a name edited by hand. A
// lacking scene is found in it by its picture all the same, and a scene
// whose picture the new tour shows under another name is not lacking.
void TestEarlierTour::earlierSceneIsKnownByItsPicture()
{
    QFETCH(bool, flash);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lacking);
    QFETCH(QStringList, whole);
    QFETCH(QStringList, asked);

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const QString tour = top.filePath(flash ? QStringLiteral("Flash") : QStringLiteral("Html5"));
    QVERIFY(!text.isEmpty());
    QVERIFY(TestSupport::writeFile(listingPath(tour, flash), text));
    for (const char *name : {"hall", "garden"}) {
        const QStringList pictures =
            flash ? QStringList{QStringLiteral("scene/1/%1_0.jpg")}
                  : QStringList{"Lxscene/%1/Ipad/%1_0.jpg", "Lxscene/%1/Iphone/%1_0.jpg", "Lxscene/pre_%1.jpg"};
        for (const QString &picture : pictures)
            QVERIFY(TestSupport::writeFile(tour + QLatin1Char('/') + picture.arg(QLatin1String(name)), "jpg"));
    }

    const QStringList found = flash ? EarlierTour::flashScenesShown(tour, newScenes(lacking), newScenes(whole))
                                    : EarlierTour::html5ScenesShown(tour, newScenes(lacking), newScenes(whole));

    QCOMPARE(found, asked);
}

QTEST_GUILESS_MAIN(TestEarlierTour)
#include "tst_earliertour.moc"
