/*
 * Tests the widget part of the configuration that Html5Publisher writes for the HTML5 player. A
 * test builds a small project in memory, puts its pictures on disk in a temporary folder, lets the
 * publisher write the configuration, then reads the result back as JSON and compares entries and
 * copied files. Helpers make the actions, parse the scene parameter and sum up a placement. init()
 * renews the folder, the document and the publisher before every test and data row, so tests share
 * no state. Items are filled in before config() is called, because that call does the publishing
 * work.
 */
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactswitchtopano.h"
#include "authoredpictures.h"
#include "awkwardnames.h"
#include "document/flatpoints.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "html5config.h"
#include "projectfile/projectserializer.h"
#include "publish/html5publisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::readAll;

using TestSupport::fromJson;
using TestSupport::parsedJson;

// Reads a changeScene param as the player's tokenizer must: "{", then
// 'key':'body' pairs split by ",", then "}"; a body runs to the first "'"
// that no backslash escapes and is the body of a JSON string. Returns the
// pairs in order as "key=value", or a text starting "!" on a grammar fault.
QStringList readParam(const QString &param)
{
    const QByteArray text = param.toUtf8();
    int at = 0;
    // Captures the position by reference, so the text names where reading stood when the fault was
    // found. The one-element list starts with "!" and so can't equal an expected "id=..." pair.
    const auto fault = [&at](const char *what) { return QStringList{QStringLiteral("!%1 at %2").arg(QLatin1String(what)).arg(at)}; };
    // Reads one quoted body and leaves the position just past its closing quote. It returns false
    // when the opening or the closing quote is absent, and in that case the body is left unset.
    const auto quoted = [&](QByteArray *body) {
        if (at >= text.size() || text.at(at) != '\'')
            return false;
        const int start = ++at;
        // A backslash takes the character after it along, so an escaped quote or a second
        // backslash can't end the body. A backslash as the last character moves the position one
        // past the end, which is why the test below asks for >= and not ==.
        while (at < text.size() && text.at(at) != '\'')
            at += text.at(at) == '\\' ? 2 : 1;
        if (at >= text.size())
            return false;
        *body = text.mid(start, at - start);
        ++at;
        return true;
    };
    if (!text.startsWith('{'))
        return fault("no {");
    ++at;
    QStringList pairs;
    for (;;) {
        QByteArray key;
        QByteArray body;
        if (!quoted(&key))
            return fault("key");
        // The position moves past the character even when it isn't a colon, so the fault text
        // names the place one further on. The size test comes first and keeps at() inside the
        // text.
        if (at >= text.size() || text.at(at++) != ':')
            return fault("no :");
        if (!quoted(&body))
            return fault("value");
        QString problem;
        // Wrapping the raw body in double quotes makes it a JSON document of one string, so the
        // JSON parser undoes the escapes. A bare double quote or an unknown escape in the body
        // shows up here as a parse problem.
        const Json::Value value = parsedJson("\"" + body.toStdString() + "\"", &problem);
        if (!problem.isEmpty() || !value.isString())
            return fault("body");
        pairs << QString::fromUtf8(key) + QLatin1Char('=') + fromJson(value);
        if (at < text.size() && text.at(at) == ',') {
            ++at;
            continue;
        }
        // The brace has to be the last byte. For {'id':'Hall'}, 13 bytes long, the position is 12
        // after the value and 12 + 1 equals the size. Because the size is compared first, at()
        // isn't reached when the text has already ended.
        if (at + 1 != text.size() || text.at(at) != '}')
            return fault("no }");
        return pairs;
    }
}

// Gives back a bare pointer that the caller must place with an owner: most tests hand it to an
// action model, changeSceneParam() wraps it in a unique_ptr. The scene name isn't checked against
// the document, so a switch can name a scene that was not added.
LxActSwitchToPano *switchTo(const QString &scene, float yaw, float pitch, float fov)
{
    auto *action = new LxActSwitchToPano;
    action->sceneName = scene;
    action->destYaw = yaw;
    action->destPitch = pitch;
    action->destFov = fov;
    return action;
}

// The kind picks between showing, hiding and toggling, which share one action class. The names are
// taken as they are, so tests can pass an unknown window or an empty list.
LxActPopupWnd *windowAction(int kind, const QStringList &windows)
{
    auto *action = new LxActPopupWnd;
    action->setType(kind);
    action->popupWndList = windows;
    return action;
}

// "left top relativeposition type" of a button or image entry, or of a
// strip's container and attributes.
QString placementOf(const Json::Value &entry)
{
    // Only a strip's entry has a container, and its position lies there while relativeposition and
    // type stay in the attributes. The container's own relativeposition is added as a fifth word,
    // as in "700 -580 7 mainwindow container:1"; a button or image gives four words.
    if (entry.isMember("container")) {
        const Json::Value &container = entry["container"];
        return QStringList{fromJson(container["left"]), fromJson(container["top"]),
                           fromJson(entry["attributes"]["relativeposition"]), fromJson(entry["attributes"]["type"]),
                           QStringLiteral("container:") + fromJson(container["relativeposition"])}
            .join(QLatin1Char(' '));
    }
    return QStringList{fromJson(entry["left"]), fromJson(entry["top"]), fromJson(entry["relativeposition"]),
                       fromJson(entry["type"])}
        .join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls the private slots by name. A slot ending in _data fills a table, and the slot of
// the same name without the suffix then runs once for each row, with init() before each run.
class TestHtml5WidgetEntries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void hotspotsOfAListInOrder();
    void hotspotDirectionIsTheStoredOne_data();
    void hotspotDirectionIsTheStoredOne();
    void flatHotspotsStandAtPicturePixels();
    void flatPointsAreWhereTheTourShowsThePicture_data();
    void flatPointsAreWhereTheTourShowsThePicture();
    void clickListKeepsSceneAndWindowActions();
    void changeSceneParam_data();
    void changeSceneParam();

    void placementFollowsTheWalk_data();
    void placementFollowsTheWalk();
    void buttonAndImageEntries();
    void navigationBarButtonsGiveNoEntry();

    void thumbnailStripEntry();
    void thumbnailTextFollowsTheFont_data();
    void thumbnailTextFollowsTheFont();

    void picturesAreCopiedUnderTheirOwnNames();
    void picturesOfOneNameGetTheirOwnFiles_data();
    void picturesOfOneNameGetTheirOwnFiles();
    void itemsWithoutAPictureShowTheDefault();
    void publishingLeavesTheProjectAsItWas();
    void namesComeBackIntact();

private:
    LxPanoInfo *addPanorama(const QString &name);
    PopWindow *addWindow(const QString &name);
    // A picture of the project, made on disk: its path relative to the
    // project folder.
    QString picture(const QString &relative, const QColor &colour = Qt::red);
    // The configuration as a run writes it, read back through jsoncpp.
    Json::Value config();
    // Reads m_dir, so it can be called only once init() has made the folder. The parent "out" is
    // the same path that init() stores as the document's output path.
    QString html5() const { return m_dir->filePath(QStringLiteral("out/Html5")); }

    // Members are destroyed in reverse order of declaration: the publisher first, then the
    // document it was given a pointer to, and the folder with the files last. Keep this order when
    // adding members.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<LxDocument> m_document;
    std::unique_ptr<Html5Publisher> m_publisher;
};

// Runs once, ahead of the first init(), so the configuration is set apart before any document or
// publisher exists.
void TestHtml5WidgetEntries::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestHtml5WidgetEntries::init()
{
    // The old publisher goes before the old document, because it was built on a bare pointer to
    // it. Assigning new objects in the order they are made below would destroy the document first.
    m_publisher.reset();
    m_document.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(TestSupport::installDefaultPictures(m_dir->filePath(QStringLiteral("resources"))));
    // The two arrows of a thumbnail strip. Their size of 32 by 80 is what thumbnailStripEntry()
    // expects in the navigators, so the two places have to change together.
    for (const char *arrow : {"left.png", "right.png"})
        QVERIFY(!TestSupport::writePicture(m_dir->filePath(QStringLiteral("resources/") + QLatin1String(arrow)),
                                           QSize(32, 80), Qt::darkGray)
                     .isEmpty());
    m_document = std::make_unique<LxDocument>(m_dir->filePath(QStringLiteral("project/Tour.lx")));
    m_document->publishSettings.outputPath = m_dir->filePath(QStringLiteral("out"));
    m_publisher = std::make_unique<Html5Publisher>(m_document.get());
    // config() calls writeConfig() directly and not publish(), so the output folder is set by hand
    // here.
    m_publisher->html5Folder = html5();
    QVERIFY(QDir().mkpath(html5() + QStringLiteral("/images")));
}

LxPanoInfo *TestHtml5WidgetEntries::addPanorama(const QString &name)
{
    auto *pano = new LxPanoInfo;
    pano->name = name;
    // The file is numbered by the panoramas already in the model: the first gets pano/0.jpg, the
    // second pano/1.jpg. This has to happen before appendPano(), and it lets panoramas have equal
    // or awkward names without sharing a file.
    pano->path = QStringLiteral("pano/") + QString::number(m_document->panoModel.records.size()) + QStringLiteral(".jpg");
    TestSupport::writePicture(m_dir->filePath(QStringLiteral("project/") + pano->path), QSize(16, 8), Qt::gray);
    m_document->panoModel.appendPano(pano);
    return pano;
}

PopWindow *TestHtml5WidgetEntries::addWindow(const QString &name)
{
    auto *window = new PopWindow;
    window->name = name;
    m_document->popWndModel.addPopWindow(window);
    return window;
}

// Returns the path it was given, so that making the file and setting an item's picture fit in one
// statement. The colour fills the whole picture, which lets a test tell two copies apart by
// reading a single pixel.
QString TestHtml5WidgetEntries::picture(const QString &relative, const QColor &colour)
{
    TestSupport::writePicture(m_dir->filePath(QStringLiteral("project/") + relative), QSize(4, 4), colour);
    return relative;
}

Json::Value TestHtml5WidgetEntries::config()
{
    QString problem;
    const Json::Value root = TestSupport::parsedConfig(m_publisher->writeConfig(), &problem);
    // QVERIFY leaves with a plain return and so can't be used in a function that returns a value.
    // A parse problem is therefore only logged here, and the comparisons in the calling test work
    // on whatever was read.
    if (!problem.isEmpty())
        qWarning() << problem;
    return root["Lx"];
}

void TestHtml5WidgetEntries::hotspotsOfAListInOrder()
{
    LxPanoInfo *hall = addPanorama(QStringLiteral("Hall"));
    addPanorama(QStringLiteral("Empty"));
    // Three hotspots that differ in one thing each: the first has no actions, the second has one
    // that gives no click entry, the third has a scene switch and shares the first one's picture.
    auto *first = new HotspotItem;
    first->name = QStringLiteral("Door");
    first->normalImage = picture(QStringLiteral("resource/image/door.png"));
    first->setRect(0, 0, 64, 48.5);
    auto *second = new HotspotItem;
    second->name = QStringLiteral("Window");
    second->normalImage = picture(QStringLiteral("resource/image/window.png"));
    second->actionModel.addAction(new LxActFullScreenBehavior);
    auto *third = new HotspotItem;
    third->name = QStringLiteral("Stairs");
    third->normalImage = first->normalImage;
    third->actionModel.addAction(switchTo(QStringLiteral("Empty"), 0, 0, 90));
    // The text area stands between the hotspots to show that other kinds are passed over without
    // leaving a gap: four items give three entries, in list order.
    hall->items = {first, new TextAreaItem, second, third};

    const Json::Value lx = config();
    // config() returns a copy, and the references taken from here on point into the local lx. It
    // has to be a named value that lives as long as they do.
    const Json::Value &panoramas = lx["PanoramaSet"]["Panorama"];
    const Json::Value &hotspots = panoramas[0]["hotspots"]["hotspot"];
    QCOMPARE(int(hotspots.size()), 3);
    QStringList ids;
    for (const Json::Value &entry : hotspots)
        ids << fromJson(entry["attributes"]["id"]);
    QCOMPARE(ids, (QStringList{"Door", "Window", "Stairs"}));

    const Json::Value &door = hotspots[0];
    QCOMPARE(door.getMemberNames(), std::vector<std::string>{"attributes"}); // no actions, no click list
    const Json::Value &attributes = door["attributes"];
    QCOMPARE(fromJson(attributes["common"]), QStringLiteral("images/door.png"));
    QCOMPARE(fromJson(attributes["hover"]), QStringLiteral("images/door.png"));
    QCOMPARE(fromJson(attributes["width"]), QStringLiteral("64"));
    QCOMPARE(fromJson(attributes["height"]), QStringLiteral("48.5"));
    QCOMPARE(fromJson(attributes["textalign"]), QStringLiteral("Bottom"));
    QCOMPARE(fromJson(attributes["type"]), QStringLiteral("common"));
    // Only actions the player runs make a click list.
    QVERIFY(!hotspots[1].isMember("actions"));
    QCOMPARE(int(hotspots[2]["actions"]["click"].size()), 1);
    QCOMPARE(fromJson(hotspots[2]["attributes"]["common"]), QStringLiteral("images/door.png"));

    // A panorama without hotspots still has the key, with null as its value. isMember() is needed
    // to tell this from an absent key, since reading an absent member of a const value gives null
    // too.
    QVERIFY(panoramas[1]["hotspots"].isMember("hotspot"));
    QVERIFY(panoramas[1]["hotspots"]["hotspot"].isNull());
    QVERIFY(lx.isMember("hotspot") && lx["hotspot"].isNull());
    QVERIFY(QFileInfo(html5() + QStringLiteral("/images/door.png")).isFile());
}

void TestHtml5WidgetEntries::hotspotDirectionIsTheStoredOne_data()
{
    QTest::addColumn<int>("cylinder");
    QTest::addColumn<double>("yaw");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<QString>("pan");
    QTest::addColumn<QString>("tilt");
    QTest::newRow("sphere") << 0 << 35.5 << -12.0 << "35.5" << "-12";
    // A pitch of 200 lies far beyond straight up and must still come out as 200. This and the next
    // two rows show that a cylinder's stored pitch is neither clamped nor converted.
    QTest::newRow("cylinder, pitch 200") << 1 << -170.25 << 200.0 << "-170.25" << "200";
    QTest::newRow("cylinder, pitch -30") << 1 << 0.0 << -30.0 << "0" << "-30";
    // A third has no finite decimal form; the expected text keeps six significant digits.
    QTest::newRow("cylinder, pitch 60") << 1 << 1.0 / 3 << 60.0 << "0.333333" << "60";
}

void TestHtml5WidgetEntries::hotspotDirectionIsTheStoredOne()
{
    QFETCH(int, cylinder);
    QFETCH(double, yaw);
    QFETCH(double, pitch);
    auto *hotspot = new HotspotItem;
    hotspot->normalImage = picture(QStringLiteral("h.png"));
    hotspot->panoAnchor.yaw = yaw;
    hotspot->panoAnchor.pitch = pitch;
    QVector<WidgetItem *> items{hotspot};
    // The hotspot isn't put into a document, and the vector holds bare pointers, so this is what
    // deletes it, also when a comparison leaves the test early.
    std::unique_ptr<HotspotItem> owner(hotspot);

    // Sets the kind of panorama on the publisher itself and calls widgetEntries() alone, with no
    // panorama in the document. This tests the direction apart from the rest of the configuration.
    m_publisher->isCylinder = cylinder;
    Json::Value out;
    m_publisher->widgetEntries(QStringLiteral("Hall"), &items, out);
    const Json::Value &attributes = out["hotspot"][0]["attributes"];
    QTEST(fromJson(attributes["pan"]), "pan");
    QTEST(fromJson(attributes["tilt"]), "tilt");
}

// The stage keeps a flat picture's hotspot at a picture pixel, its yaw and
// pitch left at 0; the panoramas after it are spheres again.
void TestHtml5WidgetEntries::flatHotspotsStandAtPicturePixels()
{
    LxPanoInfo *plan = addPanorama(QStringLiteral("Plan"));
    plan->type = 3;
    LxPanoInfo *hall = addPanorama(QStringLiteral("Hall"));
    const auto hotspotAt = [this](LxPanoInfo *pano, const WidgetItem::PanoAnchor &anchor) {
        auto *hotspot = new HotspotItem;
        hotspot->normalImage = picture(QStringLiteral("h.png"));
        hotspot->panoAnchor = anchor;
        pano->items.append(hotspot);
    };
    // The anchor's values are picture x, picture y, yaw and pitch. Both hotspots have the same
    // pixel, but only the second has a direction, so if the flat treatment carried over to the
    // second panorama, it would give 512.5 and 300 instead of 35.5 and -12.
    hotspotAt(plan, {512.5, 300, 0, 0});
    hotspotAt(hall, {512.5, 300, 35.5, -12});

    const Json::Value lx = config();
    const Json::Value &panoramas = lx["PanoramaSet"]["Panorama"];
    const auto direction = [&panoramas](int index) {
        const Json::Value &attributes = panoramas[index]["hotspots"]["hotspot"][0]["attributes"];
        return QStringList{fromJson(attributes["pan"]), fromJson(attributes["tilt"])};
    };
    QCOMPARE(direction(0), (QStringList{"512.5", "300"}));
    QCOMPARE(direction(1), (QStringList{"35.5", "-12"}));
}

void TestHtml5WidgetEntries::flatPointsAreWhereTheTourShowsThePicture_data()
{
    QTest::addColumn<int>("orientation"); // the tag of the picture's file the points were taken on
    QTest::addColumn<int>("grown");       // the picture stored again this many times as large
    QTest::addColumn<bool>("straightened"); // and saved since with its turn in its pixels, untagged

    // The rows vary the turn, the growth and the straightening together. For tag 8 grown twice, a
    // 40 by 30 picture is shown 60 wide and 80 high: the sides swap, then double.
    QTest::newRow("upright") << 1 << 1 << false;
    QTest::newRow("turned a quarter") << 6 << 1 << false;
    QTest::newRow("turned back a quarter, stored again twice as large") << 8 << 2 << false;
    QTest::newRow("turned back a quarter, straightened since") << 8 << 1 << true;
    QTest::newRow("flipped, straightened twice as large") << 4 << 2 << true;
}

// A flat panorama whose photo lies turned in its file, or was stored again
// larger or straightened since its points were taken: the tour shows its
// picture upright at its size, and its view with the limits, its hotspot
// and a switch to it where the picture showed the points the project
// keeps.
void TestHtml5WidgetEntries::flatPointsAreWhereTheTourShowsThePicture()
{
    QFETCH(int, orientation);
    QFETCH(int, grown);
    QFETCH(bool, straightened);
    LxPanoInfo *plan = addPanorama(QStringLiteral("Plan"));
    plan->type = 3;
    const QString file = m_dir->filePath(QStringLiteral("project/") + plan->path);
    // The size the points were taken on. It stays 40 by 30 when the file grows, because the
    // difference between this and the picture's present size is what the publisher has to make up
    // for.
    const QSize kept(40, 30);
    QImage photo(kept * grown, QImage::Format_RGB32);
    photo.fill(Qt::gray);
    // Straightened means that the turn is done in the pixels and the file has tag 1; otherwise the
    // pixels lie as they are and the tag describes the turn. Both files show the same upright
    // picture, so the expected points below don't depend on this choice.
    if (straightened)
        QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned 1"), AuthoredPictures::turned(photo, orientation),
                                        file));
    else
        QVERIFY(AuthoredPictures::write(QStringLiteral("JPEG turned %1").arg(orientation), photo, file));
    const QImageIOHandler::Transformations turn = PictureFile::turnOfTag(orientation).value();
    // The document keeps the size and the turn from the time the points were taken, whatever the
    // file on disk looks like now. In the straightened rows this stored turn is the only trace of
    // the old tag.
    plan->storedPictureSize = kept;
    plan->storedPictureTurn = turn;
    // Three groups of start, lower and upper value: pan 10 within 2 to 38, tilt 5 within 3 to 27,
    // field 20 within 1 to 40. The hotspot and the switch below use the same point 10, 5, so one
    // converted point serves for all three checks.
    plan->setView({10, 2, 38, 5, 3, 27, 20, 1, 40});
    auto *hotspot = new HotspotItem;
    hotspot->normalImage = picture(QStringLiteral("h.png"));
    hotspot->panoAnchor = {10, 5, 0, 0};
    hotspot->actionModel.addAction(switchTo(QStringLiteral("Plan"), 10, 5, 20));
    plan->items.append(hotspot);

    // The points where the picture showed them, at its size now.
    const QSize shown = PictureFile(file).size();
    // Tags from 5 up turn the picture by a quarter and swap its sides. Tag 6 makes 40 by 30 into
    // 30 by 40; tag 4 only flips it, and with a growth of 2 gives 80 by 60.
    QCOMPARE(shown, (orientation >= 5 ? kept.transposed() : kept) * grown);
    const FlatPoints points(kept, shown, turn);
    // Points stay as they are only in the upright row at the old size. This guards the other rows:
    // were nothing converted there, their comparisons would prove nothing.
    QCOMPARE(points.keepsPoints(), orientation == 1 && grown == 1);
    const QPointF point = points.shown(QPointF(10, 5));
    // The limits are converted as a rectangle and not as two points, since a turn or flip can make
    // another corner the top left one. Its edges are then the lower and upper limits again.
    const QRectF limits = points.shownRect(QRectF(QPointF(2, 3), QPointF(38, 27)));
    const QString x = QString::number(point.x());
    const QString y = QString::number(point.y());
    // The field is a length in the picture, so it grows with it but isn't touched by a turn: 20
    // becomes 40 at twice the size. The limits 1 and 40 are multiplied in the same way below.
    const QString field = QString::number(20 * grown);

    const Json::Value lx = config();
    const Json::Value &entry = lx["PanoramaSet"]["Panorama"][0];
    const auto view = [&entry](const char *key) {
        const Json::Value &a = entry["PanoPoperty"][key]["attributes"];
        return QStringList{fromJson(a["Lxpan"]), fromJson(a["Lxtilt"]), fromJson(a["Lxfov"])}.join(QLatin1Char(' '));
    };
    QCOMPARE(view("Lxinit"), QStringList({x, y, field}).join(QLatin1Char(' ')));
    QCOMPARE(view("Lxmin"), QStringLiteral("%1 %2 %3").arg(limits.left()).arg(limits.top()).arg(grown));
    QCOMPARE(view("Lxmax"), QStringLiteral("%1 %2 %3").arg(limits.right()).arg(limits.bottom()).arg(40 * grown));
    const Json::Value &spot = entry["hotspots"]["hotspot"][0];
    QCOMPARE(fromJson(spot["attributes"]["pan"]) + QLatin1Char(',') + fromJson(spot["attributes"]["tilt"]),
             x + QLatin1Char(',') + y);
    const QString param = fromJson(spot["actions"]["click"][0]["param"]);
    // The switch gives the tilt with its sign turned, while the hotspot's own entry above gives
    // the same y unchanged. This holds for a flat scene as it does for a sphere.
    QVERIFY2(param.contains(QStringLiteral("'pan':'%1','tilt':'%2','fov':'%3'").arg(x, QString::number(-point.y()), field)),
             qPrintable(param));
}

void TestHtml5WidgetEntries::clickListKeepsSceneAndWindowActions()
{
    addWindow(QStringLiteral("PopupWindow1"))->setRect(0, 0, 300, 200);
    PopWindow *second = addWindow(QStringLiteral("PopupWindow2"));
    second->setRect(0, 0, 480, 320);
    // With anchor 0 the window's left end is its plain position, so the 10 set here can be looked
    // for unchanged in the entry below.
    second->anchor = 0;
    second->setPos(10, 20);

    auto *image = new ImageItem;
    image->normalImage = picture(QStringLiteral("i.png"));
    image->actionModel.addAction(new LxActPlaySoundBehavior);
    // Names the second window first, so the check below can tell "the first name in the list" from
    // "the first window of the document".
    image->actionModel.addAction(windowAction(LxAction::KindShowPopupWindow, {"PopupWindow2", "PopupWindow1"}));
    image->actionModel.addAction(new LxActFullScreenBehavior);
    image->actionModel.addAction(switchTo(QStringLiteral("Hall"), 30, 10, 90));
    image->actionModel.addAction(windowAction(LxAction::KindHidePopupWindow, {"Nowhere"}));
    image->actionModel.addAction(windowAction(LxAction::KindShowHidePopupWindow, {}));
    image->actionModel.addAction(windowAction(LxAction::KindShowHidePopupWindow, {"PopupWindow1"}));
    m_document->stageItems.append(image);

    const Json::Value lx = config();
    const Json::Value &click = lx["imgs"]["img"][0]["actions"]["click"];
    QStringList funcs;
    for (const Json::Value &entry : click)
        funcs << fromJson(entry["func"]);
    // Seven actions go in and five come out: the sound and the full screen action give no entry,
    // and the others keep their order. Dropping them shifts the indices, so the switch added
    // fourth is click[1].
    QCOMPARE(funcs, (QStringList{"displayFunc", "changeScene", "hideAminateFunc", "ShowAndHidePopWindow",
                                 "ShowAndHidePopWindow"}));

    // The first window named, whole, as its own entry gives it.
    const Json::Value &shown = click[0]["widget"];
    QCOMPARE(int(shown.size()), 1);
    QCOMPARE(fromJson(shown[0]["id"]), QStringLiteral("PopupWindow2"));
    QCOMPARE(fromJson(shown[0]["properties"]["left"]["end"]), QStringLiteral("10"));
    QCOMPARE(fromJson(shown[0]["properties"]["width"]["end"]), QStringLiteral("480"));
    QCOMPARE(fromJson(click[1]["param"]),
             QStringLiteral("{'id':'Hall','pan':'30','tilt':'-10','fov':'90','ep':'30','et':'-10','ef':'90'}"));
    QVERIFY(!click[1].isMember("widget"));
    // An unknown window and an empty list name no window.
    QVERIFY(click[2].isMember("widget") && click[2]["widget"].isNull());
    QVERIFY(click[3].isMember("widget") && click[3]["widget"].isNull());
    QCOMPARE(fromJson(click[4]["widget"][0]["id"]), QStringLiteral("PopupWindow1"));
}

void TestHtml5WidgetEntries::changeSceneParam_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<float>("pitch");
    QTest::addColumn<QString>("param");
    // The pitch changes its sign on the way to the tilt: 10 becomes -10. The last three values,
    // ep, et and ef, repeat pan, tilt and fov.
    QTest::newRow("Hall") << "Hall" << 10.0f
                          << "{'id':'Hall','pan':'30','tilt':'-10','fov':'90','ep':'30','et':'-10','ef':'90'}";
    // Turning the sign of 0.0 gives a negative zero, which would print as "-0". The level view has
    // to give plain 0.
    QTest::newRow("level: no negative zero") << "Hall" << 0.0f
                                             << "{'id':'Hall','pan':'30','tilt':'0','fov':'90','ep':'30','et':'0','ef':'90'}";
    QTest::newRow("looking down") << "Hall" << -45.5f
                                  << "{'id':'Hall','pan':'30','tilt':'45.5','fov':'90','ep':'30','et':'45.5','ef':'90'}";
    // One substitution: the markers in a name stay as they are.
    QTest::newRow("markers") << "%2 and %7" << 10.0f
                             << "{'id':'%2 and %7','pan':'30','tilt':'-10','fov':'90','ep':'30','et':'-10','ef':'90'}";
    QTest::newRow("quotes") << "O'Neil's \"x\" \\ }" << 10.0f
                            << "{'id':'O\\u0027Neil\\u0027s \\\"x\\\" \\\\ }','pan':'30','tilt':'-10','fov':'90',"
                               "'ep':'30','et':'-10','ef':'90'}";
}

void TestHtml5WidgetEntries::changeSceneParam()
{
    QFETCH(QString, scene);
    QFETCH(float, pitch);
    const std::unique_ptr<LxActSwitchToPano> action(switchTo(scene, 30, pitch, 90));
    const QString param = Html5Publisher::changeSceneParam(*action);
    QTEST(param, "param");
    const QStringList pairs = readParam(param);
    // Reading the text back proves that the scene name survives the escapes, which the comparison
    // with the literal alone doesn't. value(0) gives an empty string for an empty list, where
    // at(0) would stop the run.
    QCOMPARE(pairs.value(0), QStringLiteral("id=") + scene);
    QCOMPARE(pairs.size(), 7);
}

void TestHtml5WidgetEntries::placementFollowsTheWalk_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("where"); // "stage", "window" or a panorama's name
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("placement");
    const int button = ButtonItem::Type;
    const int image = ImageItem::Type;
    const int strip = ThumbnailItem::Type;
    // The item stands at 700.9, 20.2. The fraction goes first and the edge is subtracted then: 700
    // - 800 = -100, whereas cutting toward zero after the subtraction would give -99. The
    // relativeposition is the anchor plus one, so 2 becomes 3.
    QTest::newRow("button, top right of the stage") << button << "stage" << 2 << "-100 20 3 mainwindow";
    // Inside a window the anchor is ignored: the position is the plain 700, 20 and the
    // relativeposition 1. The same holds for images and strips in a window.
    QTest::newRow("button in a window") << button << "window" << 2 << "700 20 1 popWindow";
    // A panorama may bear the very name that marks window items. Its items have to be placed as on
    // the stage, so the walk must not tell windows by comparing names.
    QTest::newRow("button on a panorama named popWindow") << button << "popWindow" << 2 << "-100 20 3 mainwindow";
    // The centre is measured from half the stage: 700 - 400 = 300 and 20 - 300 = -280.
    QTest::newRow("image, centre") << image << "stage" << 4 << "300 -280 5 mainwindow";
    QTest::newRow("image in a window") << image << "window" << 4 << "700 20 1 popWindow";
    // An anchor beyond the known ones falls back to the plain position with relativeposition 1.
    QTest::newRow("image, anchor from a damaged file") << image << "stage" << 9 << "700 20 1 mainwindow";
    // The bottom edge is at 600, so 20 - 600 = -580, while the left position stays 700. The
    // container has relativeposition 1 whatever the anchor is.
    QTest::newRow("strip, bottom left") << strip << "stage" << 6 << "700 -580 7 mainwindow container:1";
    // A strip's type in a window is spelled "popwindow", in small letters, unlike the "popWindow"
    // of buttons and images. The player's data has both spellings, so don't unify them here.
    QTest::newRow("strip in a window") << strip << "window" << 6 << "700 20 1 popwindow container:1";
    QTest::newRow("strip on a panorama named popWindow") << strip << "popWindow" << 6
                                                         << "700 -580 7 mainwindow container:1";
}

void TestHtml5WidgetEntries::placementFollowsTheWalk()
{
    QFETCH(int, kind);
    QFETCH(QString, where);
    QFETCH(int, anchor);
    WidgetItem *item = nullptr;
    if (kind == ButtonItem::Type) {
        auto *button = new ButtonItem;
        button->anchor = anchor;
        item = button;
    } else if (kind == ImageItem::Type) {
        auto *image = new ImageItem;
        image->normalImage = picture(QStringLiteral("i.png"));
        image->anchor = anchor;
        item = image;
    } else {
        auto *strip = new ThumbnailItem;
        strip->anchor = anchor;
        item = strip;
    }
    item->setPos(700.9, 20.2);
    if (where == QLatin1String("stage")) {
        m_document->stageItems.append(item);
    } else if (where == QLatin1String("window")) {
        PopWindow *window = addWindow(QStringLiteral("Info"));
        // The window has a position of its own so that an entry giving stage coordinates would
        // show: it would read 750 80 and not 700 20.
        window->setPos(50, 60);
        item->setParentItem(window);
        window->items.append(item);
    } else {
        addPanorama(where)->items.append(item);
    }

    const Json::Value lx = config();
    // Every kind has its own collection and member name. Since the document holds a single item,
    // the entry is found at index 0 wherever the item was put.
    const char *collection = kind == ButtonItem::Type ? "buttons" : kind == ImageItem::Type ? "imgs" : "thumbnailsNode";
    const char *member = kind == ButtonItem::Type ? "button" : kind == ImageItem::Type ? "img" : "thumbnailchild";
    QCOMPARE(int(lx[collection][member].size()), 1);
    QTEST(placementOf(lx[collection][member][0]), "placement");
}

void TestHtml5WidgetEntries::buttonAndImageEntries()
{
    auto *button = new ButtonItem;
    button->name = QStringLiteral("Next");
    // The toggle and pressed pictures exist on disk, so their absence from the images folder below
    // is the publisher's choice and not due to files it couldn't find.
    button->style = ButtonItem::Toggle;
    button->normalImage = picture(QStringLiteral("resource/image/next.png"));
    button->toggleNormalImage = picture(QStringLiteral("resource/image/next_on.png"));
    button->pressImage = picture(QStringLiteral("resource/image/next_down.png"));
    button->setRect(0, 0, 32, 30.5);
    auto *stretched = new ImageItem;
    stretched->name = QStringLiteral("Logo");
    stretched->normalImage = picture(QStringLiteral("resource/image/logo.png"));
    stretched->setRect(0, 0, 120, 40);
    auto *actual = new ImageItem;
    // The same name as the image before: ids are not made unique, and both entries have to keep
    // "Logo".
    actual->name = QStringLiteral("Logo");
    actual->displayMode = ImageItem::ActualSize;
    actual->normalImage = stretched->normalImage;
    m_document->stageItems = {button, stretched, actual};

    const Json::Value lx = config();
    const Json::Value &entry = lx["buttons"]["button"][0];
    // getMemberNames() gives the keys sorted by name, so the expected list is in alphabetical
    // order. A new key in the entry has to be put at its place here. No "actions" is listed,
    // because the button has none.
    QCOMPARE(entry.getMemberNames(),
             (std::vector<std::string>{"common", "fontcolor", "fontfamily", "height", "hover", "id", "isalign", "isbold",
                                       "isitalic", "istoggle", "left", "opacity", "relativeposition", "text", "top",
                                       "type", "width", "zindex"}));
    QCOMPARE(fromJson(entry["id"]), QStringLiteral("Next"));
    QCOMPARE(fromJson(entry["istoggle"]), QStringLiteral("true"));
    // A toggle button still shows its normal picture only.
    QCOMPARE(fromJson(entry["common"]), QStringLiteral("images/next.png"));
    QCOMPARE(fromJson(entry["hover"]), QStringLiteral("images/next.png"));
    QCOMPARE(QDir(html5() + QStringLiteral("/images")).entryList({QStringLiteral("next*")}),
             QStringList{QStringLiteral("next.png")});
    // The test sets no font, colour or stacking order, so this and the next checks fix what a
    // button gets without them. Images differ from buttons in the zindex: 3 against 4.
    QCOMPARE(fromJson(entry["fontfamily"]), QString::fromUtf8("\xe5\x8d\x8e\xe6\x96\x87\xe8\xa1\x8c\xe6\xa5\xb7"));
    QCOMPARE(fromJson(entry["fontcolor"]), QStringLiteral("#33CCFF"));
    QCOMPARE(fromJson(entry["height"]), QStringLiteral("30.5"));
    QCOMPARE(fromJson(entry["zindex"]), QStringLiteral("4"));
    QCOMPARE(fromJson(entry["text"]), QString());

    const Json::Value &images = lx["imgs"]["img"];
    QCOMPARE(int(images.size()), 2);
    QCOMPARE(images[0].getMemberNames(),
             (std::vector<std::string>{"height", "id", "iscenter", "left", "opacity", "relativeposition", "sizemode",
                                       "top", "type", "url", "width", "zindex"}));
    QCOMPARE(fromJson(images[0]["sizemode"]), QStringLiteral("Best Fit"));
    QCOMPARE(fromJson(images[1]["sizemode"]), QStringLiteral("Actual Size"));
    QCOMPARE(fromJson(images[0]["id"]), fromJson(images[1]["id"]));
    QCOMPARE(fromJson(images[0]["url"]), QStringLiteral("images/logo.png"));
    QCOMPARE(fromJson(images[0]["zindex"]), QStringLiteral("3"));
    QCOMPARE(fromJson(images[0]["width"]), QStringLiteral("120"));
}

void TestHtml5WidgetEntries::navigationBarButtonsGiveNoEntry()
{
    auto *barButton = new ButtonItem;
    // This group number makes the button part of the navigation bar. It is left out of the list
    // even though its action is one the player can run, and the other button moves up to index 0.
    barButton->group = 3;
    barButton->actionModel.addAction(switchTo(QStringLiteral("Hall"), 0, 0, 90));
    auto *plain = new ButtonItem;
    plain->name = QStringLiteral("Plain");
    m_document->stageItems = {barButton, plain};

    const Json::Value lx = config();
    QCOMPARE(int(lx["buttons"]["button"].size()), 1);
    QCOMPARE(fromJson(lx["buttons"]["button"][0]["id"]), QStringLiteral("Plain"));
    QCOMPARE(fromJson(lx["SystemInfo"]["attributes"]["ToolBar"]), QStringLiteral("true"));
}

void TestHtml5WidgetEntries::thumbnailStripEntry()
{
    auto *strip = new ThumbnailItem;
    strip->name = QStringLiteral("Strip");
    strip->setRect(0, 0, 300, 60);
    strip->normalColor = QColor(0x84, 0xF3, 0x51);
    strip->overColor = QColor(0xAB, 0xCD, 0xEF);
    strip->nameColor = QColor(1, 2, 3);
    strip->fileNames = {picture(QStringLiteral("resource/image/Thumbnail_hall.png")),
                        picture(QStringLiteral("resource/image/Thumbnail_garden.png"))};
    // Names and files belong together by index: the second cell pairs Garden with
    // Thumbnail_garden.png, which the checks on cells[1] rely on.
    strip->sceneNames = {QStringLiteral("Hall"), QStringLiteral("Garden")};
    auto *vertical = new ThumbnailItem;
    vertical->style = 1;
    // As older files keep them, and one leading out of the project.
    auto *stored = new ThumbnailItem;
    // The file really exists beside the project folder. It is reported and not copied because of
    // where it lies, not because it can't be found.
    QVERIFY(!TestSupport::writePicture(m_dir->filePath(QStringLiteral("outside.png")), QSize(2, 2), Qt::red).isEmpty());
    stored->fileNames = {QStringLiteral("resource\\image\\Thumbnail_hall.png"), QStringLiteral("../outside.png")};
    m_document->stageItems = {strip, vertical, stored};

    const Json::Value lx = config();
    const Json::Value &strips = lx["thumbnailsNode"]["thumbnailchild"];
    QCOMPARE(int(strips.size()), 3);
    const Json::Value &entry = strips[0];
    QCOMPARE(entry.getMemberNames(),
             (std::vector<std::string>{"attributes", "container", "contents", "leftNavigator", "rightNavigator"}));
    // The player's frame is fixed; the strip's size is the container's.
    QCOMPARE(fromJson(entry["attributes"]["width"]), QStringLiteral("800"));
    QCOMPARE(fromJson(entry["attributes"]["height"]), QStringLiteral("600"));
    QCOMPARE(fromJson(entry["attributes"]["ishorizontal"]), QStringLiteral("true"));
    QCOMPARE(fromJson(entry["container"]["width"]), QStringLiteral("300"));
    QCOMPARE(fromJson(entry["container"]["height"]), QStringLiteral("60"));
    QCOMPARE(fromJson(strips[1]["attributes"]["ishorizontal"]), QStringLiteral("false"));

    const Json::Value &cells = entry["contents"]["content"];
    QCOMPARE(int(cells.size()), 2);
    const Json::Value &cell = cells[1]["attributes"];
    QCOMPARE(fromJson(cell["sceneid"]), QStringLiteral("Garden"));
    QCOMPARE(fromJson(cells[1]["text"]["content"]), QStringLiteral("Garden"));
    // A cell's url has the separator of the platform, a backslash on Windows, whereas the arrows'
    // urls below have a slash everywhere.
    QCOMPARE(fromJson(cell["url"]), QStringLiteral("Thumbnail") + QDir::separator() + QStringLiteral("Thumbnail_garden.png"));
    // Cell colours come out in small letters, unlike the "#33CCFF" of a button's font.
    QCOMPARE(fromJson(cell["common"]), QStringLiteral("#84f351"));
    QCOMPARE(fromJson(cell["hover"]), QStringLiteral("#abcdef"));
    // The cell size doesn't follow the strip, which is 300 by 60 here. The height of 40 enters the
    // text margin that thumbnailTextFollowsTheFont() checks.
    QCOMPARE(fromJson(cell["width"]) + QLatin1Char('x') + fromJson(cell["height"]), QStringLiteral("80x40"));
    QCOMPARE(fromJson(cells[1]["text"]["color"]), QStringLiteral("#010203"));

    // A strip without pictures still has its arrows; both strips name the
    // one copy of each.
    QVERIFY(strips[1]["contents"].isMember("content"));
    QVERIFY(strips[1]["contents"]["content"].isNull());
    for (const Json::Value &each : strips) {
        for (const auto &[key, file] : {std::pair{"leftNavigator", "left.png"}, std::pair{"rightNavigator", "right.png"}}) {
            const Json::Value &navigator = each[key];
            const QString url = QStringLiteral("Thumbnail/") + QLatin1String(file);
            QCOMPARE(fromJson(navigator["url1"]), url);
            QCOMPARE(fromJson(navigator["url3"]), url);
            QCOMPARE(fromJson(navigator["width"]) + QLatin1Char('x') + fromJson(navigator["height"]), QStringLiteral("32x80"));
        }
    }
    const Json::Value &storedCells = strips[2]["contents"]["content"];
    // The backslashes of the stored path are read as separators, so this is the same picture that
    // the first strip shows.
    QCOMPARE(fromJson(storedCells[0]["attributes"]["url"]), QStringLiteral("Thumbnail") + QDir::separator() + QStringLiteral("Thumbnail_hall.png"));
    // Four files for three strips: the hall picture is used twice and the arrows three times, yet
    // each is there once.
    QCOMPARE(QDir(html5() + QStringLiteral("/Thumbnail")).entryList(QDir::Files, QDir::Name),
             (QStringList{"Thumbnail_garden.png", "Thumbnail_hall.png", "left.png", "right.png"}));
    // A path leading out of the project is reported as it was stored, with the platform's
    // separators. A file that isn't there is reported by its full path, as
    // picturesAreCopiedUnderTheirOwnNames() shows.
    QCOMPARE(m_publisher->missingPictures(), QStringList{QDir::toNativeSeparators(QStringLiteral("../outside.png"))});
}

void TestHtml5WidgetEntries::thumbnailTextFollowsTheFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text"); // fontsize isbold isitalic margintop
    QFont nine(QStringLiteral("Arial"), 9);
    // The 60 is the strip's height, the 40 the cell's and the 9 the point size: 11 / 2 gives 5.
    QTest::newRow("9 points: (60 - 40 - 9) / 2 truncated") << nine << "9 false false 5";
    QFont large(QStringLiteral("Arial"), 24);
    // 60 - 40 - 24 is -4, and a negative margin is raised to 0.
    QTest::newRow("24 points: no room, 0") << large << "24 false false 0";
    QFont pixels(QStringLiteral("Arial"));
    // A font sized in pixels has no point size, and Qt reports -1 for it. That goes into the entry
    // and into the margin: (60 - 40 + 1) / 2 = 10.
    pixels.setPixelSize(14);
    QTest::newRow("sized in pixels: -1") << pixels << "-1 false false 10";
    QFont boldItalic(QStringLiteral("Arial"), 12, QFont::Bold, true);
    QTest::newRow("bold italic 12") << boldItalic << "12 true true 4";
    QFont demiBold(QStringLiteral("Arial"), 12, QFont::DemiBold);
    // QFont counts weights above Medium as bold, so DemiBold gives true while Light in the next
    // rows gives false. Both have the margin (60 - 40 - 12) / 2 = 4.
    QTest::newRow("demibold is bold") << demiBold << "12 true false 4";
    QFont light(QStringLiteral("Arial"), 12, QFont::Light);
    QTest::newRow("light") << light << "12 false false 4";
}

void TestHtml5WidgetEntries::thumbnailTextFollowsTheFont()
{
    QFETCH(QFont, font);
    auto *strip = new ThumbnailItem;
    // The height of 60 is the one the margins in the data table are worked out from.
    strip->setRect(0, 0, 300, 60);
    strip->nameFont = font;
    strip->fileNames = {picture(QStringLiteral("t.png"))};
    strip->sceneNames = {QStringLiteral("Hall")};
    m_document->stageItems = {strip};

    const Json::Value lx = config();
    const Json::Value &cell = lx["thumbnailsNode"]["thumbnailchild"][0]["contents"]["content"][0];
    const Json::Value &text = cell["text"];
    QCOMPARE(fromJson(text["fontfamily"]), font.family());
    QTEST(QStringList({fromJson(text["fontsize"]), fromJson(text["isbold"]), fromJson(text["isitalic"]),
                       fromJson(cell["attributes"]["margintop"])})
              .join(QLatin1Char(' ')),
          "text");
}

void TestHtml5WidgetEntries::picturesAreCopiedUnderTheirOwnNames()
{
    // The player's own loading picture is in the tour before the widgets'.
    QVERIFY(TestSupport::writeFile(html5() + QStringLiteral("/images/loading.gif"), "player"));
    auto *first = new ButtonItem;
    first->normalImage = picture(QStringLiteral("a/button.png"), Qt::red);
    auto *second = new ButtonItem;
    second->normalImage = picture(QStringLiteral("b/button.png"), Qt::blue);
    auto *again = new ButtonItem;
    again->normalImage = first->normalImage;
    // Its bytes equal those of the first picture, so it shares that file and takes no new number.
    // That is why the absolute picture further down becomes button_2 and not button_3.
    auto *sameBytes = new ButtonItem; // another path to an equal file
    sameBytes->normalImage = picture(QStringLiteral("c/button.png"), Qt::red);
    auto *loading = new ImageItem;
    // A picture of the author's of the player's picture's name: a GIF of
    // one white pixel.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00"
                         "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                         43);
    QVERIFY(TestSupport::writeFile(m_dir->filePath(QStringLiteral("project/loading.gif")), gif));
    // Makes sure that the bytes typed in above are a readable picture, so that a failure further
    // down can't come from them.
    QVERIFY(!QImage(m_dir->filePath(QStringLiteral("project/loading.gif"))).isNull());
    loading->normalImage = QStringLiteral("loading.gif");
    auto *missing = new ImageItem;
    missing->normalImage = QStringLiteral("resource/image/gone.png");
    auto *absolute = new ImageItem;
    // A file outside the project named by its absolute path is copied, unlike a relative path that
    // climbs out of the project folder.
    absolute->normalImage = TestSupport::writePicture(m_dir->filePath(QStringLiteral("elsewhere/button.png")), QSize(2, 2), Qt::green);
    m_document->stageItems = {first, second, again, sameBytes, loading, missing, absolute};

    const Json::Value lx = config();
    QStringList urls;
    for (const Json::Value &entry : lx["buttons"]["button"])
        urls << fromJson(entry["common"]);
    for (const Json::Value &entry : lx["imgs"]["img"])
        urls << fromJson(entry["url"]);
    // The urls are gathered buttons first, then images. A number is added only when the name is
    // taken by other content: red keeps button.png, blue becomes button_1.png and green
    // button_2.png. The picture that doesn't exist keeps its url although no file stands behind
    // it.
    QCOMPARE(urls, (QStringList{"images/button.png", "images/button_1.png", "images/button.png", "images/button.png",
                                "images/loading_1.gif", "images/gone.png", "images/button_2.png"}));

    const QString images = html5() + QStringLiteral("/images/");
    QCOMPARE(QImage(images + QStringLiteral("button.png")).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(QImage(images + QStringLiteral("button_1.png")).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(QImage(images + QStringLiteral("button_2.png")).pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(readAll(images + QStringLiteral("loading.gif")), QByteArray("player"));
    QCOMPARE(readAll(images + QStringLiteral("loading_1.gif")), readAll(m_dir->filePath(QStringLiteral("project/loading.gif"))));
    // Three button pictures, the player's loading.gif and the author's loading_1.gif.
    QCOMPARE(QDir(images).entryList(QDir::Files).size(), 5);
    QCOMPARE(m_publisher->missingPictures(),
             QStringList{QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("project/resource/image/gone.png")))});
}

void TestHtml5WidgetEntries::picturesOfOneNameGetTheirOwnFiles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("one name in two folders") << "a/view.png" << "b/view.png";
    // On a file system that ignores case the two names are one file, so the second copy would
    // replace the first if names were compared exactly.
    QTest::newRow("names apart only by case") << "a/View.png" << "b/view.png";
    // Neither U+FFFE nor U+0001 is allowed in XML 1.0, so the names differ only in characters that
    // can't be kept as they are.
    QTest::newRow("XML-unsafe") << QString("a/view") + QChar(0xFFFE) + ".png" << QString("b/view") + QChar(0x1) + ".png";
    // A number past the longest name a file system takes.
    const QString longName = QString(250, QLatin1Char('v')) + QStringLiteral(".png");
    QTest::newRow("250-byte names in two folders") << "a/" + longName << "b/" + longName;
}

// A red and a blue picture whose names come out alike, each shown by every
// kind that copies pictures: each entry shows its own.
void TestHtml5WidgetEntries::picturesOfOneNameGetTheirOwnFiles()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    auto *button = new ButtonItem;
    button->normalImage = picture(first, Qt::red);
    auto *image = new ImageItem;
    image->normalImage = picture(second, Qt::blue);
    auto *hotspot = new HotspotItem;
    hotspot->normalImage = second;
    auto *strip = new ThumbnailItem;
    strip->fileNames = {first, second};
    strip->sceneNames = {QStringLiteral("Hall"), QStringLiteral("Hall")};
    m_document->stageItems = {button, image, strip};
    addPanorama(QStringLiteral("Hall"))->items = {hotspot};

    const Json::Value lx = config();
    QCOMPARE(m_publisher->errorText(), QString());
    const Json::Value &cells = lx["thumbnailsNode"]["thumbnailchild"][0]["contents"]["content"];
    // The order has to match the colours below: button, image, hotspot, then the strip's two
    // cells. The hotspot and the second cell use the blue picture, the first cell the red one.
    const QStringList urls = {
        fromJson(lx["buttons"]["button"][0]["common"]),
        fromJson(lx["imgs"]["img"][0]["url"]),
        fromJson(lx["PanoramaSet"]["Panorama"][0]["hotspots"]["hotspot"][0]["attributes"]["common"]),
        fromJson(cells[0]["attributes"]["url"]),
        fromJson(cells[1]["attributes"]["url"]),
    };
    const QList<QColor> colours = {Qt::red, Qt::blue, Qt::blue, Qt::red, Qt::blue};
    for (int i = 0; i < urls.size(); ++i) {
        // The cells' urls have the platform's separators and the others have slashes, so they are
        // brought to one form before the file is opened.
        const QImage shown(html5() + QLatin1Char('/') + QDir::fromNativeSeparators(urls.at(i)));
        QVERIFY2(!shown.isNull(), qPrintable(urls.at(i)));
        QCOMPARE(shown.pixelColor(0, 0), colours.at(i));
    }
    QVERIFY(m_publisher->missingPictures().isEmpty());
}

void TestHtml5WidgetEntries::itemsWithoutAPictureShowTheDefault()
{
    auto *button = new ButtonItem;
    auto *hotspot = new HotspotItem;
    auto *image = new ImageItem;
    PopWindow *window = addWindow(QStringLiteral("Info"));
    auto *windowImage = new ImageItem(window);
    window->items = {windowImage};
    // A window's contents are written within the action that shows it, so this button is what
    // makes the window's image list visible to the checks below.
    button->actionModel.addAction(windowAction(LxAction::KindShowPopupWindow, {"Info"}));
    m_document->stageItems = {button, image};
    addPanorama(QStringLiteral("Hall"))->items = {hotspot};

    const Json::Value lx = config();
    QCOMPARE(fromJson(lx["buttons"]["button"][0]["common"]), QStringLiteral("images/button_normal.png"));
    QCOMPARE(fromJson(lx["PanoramaSet"]["Panorama"][0]["hotspots"]["hotspot"][0]["attributes"]["common"]),
             QStringLiteral("images/hotspot_normal.png"));
    // Compared byte for byte with the file that the item itself names as its default.
    QCOMPARE(readAll(html5() + QStringLiteral("/images/button_normal.png")), readAll(button->defaultNormalPicture()));
    QVERIFY(QFileInfo(html5() + QStringLiteral("/images/hotspot_normal.png")).isFile());
    // An image without a picture would be an empty frame: it is left out,
    // in its window too, and named.
    QVERIFY(!lx.isMember("imgs"));
    const Json::Value &shown = lx["buttons"]["button"][0]["actions"]["click"][0]["widget"][0];
    QCOMPARE(fromJson(shown["id"]), QStringLiteral("Info"));
    QVERIFY(shown["contents"]["content"].isNull());
    // Two images are left out, one on the stage and one in the window, but the notice names the
    // kind and comes once.
    QCOMPARE(m_publisher->notices(),
             QStringList{"These kinds of items are not shown in the HTML5 tour: images without a picture."});
    QVERIFY(m_publisher->missingPictures().isEmpty());
    // Only the Flash tour keeps the default in the item.
    QVERIFY(button->normalImage.isEmpty());
    QVERIFY(hotspot->normalImage.isEmpty());
}

void TestHtml5WidgetEntries::publishingLeavesTheProjectAsItWas()
{
    LxPanoInfo *hall = addPanorama(QStringLiteral("Hall"));
    // The hotspot and the button have no picture, so the run also goes through the defaults; a
    // default written back into an item would change the second save.
    auto *hotspot = new HotspotItem;
    hotspot->actionModel.addAction(switchTo(QStringLiteral("Hall"), 1, 2, 3));
    hall->items = {hotspot};
    auto *button = new ButtonItem;
    button->actionModel.addAction(windowAction(LxAction::KindShowPopupWindow, {"Info"}));
    auto *strip = new ThumbnailItem;
    strip->fileNames = {picture(QStringLiteral("resource/image/Thumbnail_0.png"))};
    strip->sceneNames = {QStringLiteral("Hall")};
    m_document->stageItems = {button, strip};
    PopWindow *window = addWindow(QStringLiteral("Info"));
    auto *child = new ImageItem(window);
    child->normalImage = picture(QStringLiteral("resource/image/child.png"));
    window->items = {child};
    // Every support file is put in place with its own name as content, so that publish() finds
    // them all and missingSupportFiles() can be expected empty.
    for (const QString &name : Html5Publisher::supportFiles())
        QVERIFY(TestSupport::writeFile(UserPreferences::instance()->Resources + QLatin1Char('/') + name, name.toUtf8()));

    const QString before = m_dir->filePath(QStringLiteral("project/before.lx"));
    const QString after = m_dir->filePath(QStringLiteral("project/after.lx"));
    QVERIFY(ProjectSerializer(m_document.get()).save(before));
    // A full run and not just config(), so whatever publish() does around writing the
    // configuration is covered as well.
    QVERIFY2(m_publisher->publish(html5() + QStringLiteral("/js/config.js"), nullptr),
             qPrintable(m_publisher->errorText()));
    QVERIFY(ProjectSerializer(m_document.get()).save(after));
    // Comparing the two saves byte for byte covers everything the serializer writes, including
    // fields that no other check here looks at.
    QCOMPARE(readAll(after), readAll(before));
    QVERIFY(m_publisher->missingPictures().isEmpty());
    QVERIFY(m_publisher->missingSupportFiles().isEmpty());
    QVERIFY(QFileInfo(html5() + QStringLiteral("/images/child.png")).isFile());
    QVERIFY(QFileInfo(html5() + QStringLiteral("/Thumbnail/Thumbnail_0.png")).isFile());
}

void TestHtml5WidgetEntries::namesComeBackIntact()
{
    QStringList names = TestSupport::awkwardNames();
    // Markup and a single quote are added to the shared list: the quote is the character that
    // delimits values in the scene parameter.
    names << QStringLiteral("<img src=x onerror=alert(1)>") << QStringLiteral("O'Neil's");
    for (const QString &name : names) {
        // One name serves as panorama, window, hotspot and, where possible, picture file, so each
        // place that writes a name is tried with it.
        LxPanoInfo *pano = addPanorama(name);
        addWindow(name);
        auto *hotspot = new HotspotItem;
        hotspot->name = name;
        // A file name cannot hold a line break or a separator everywhere.
        QString fileName = name;
        // Only the picture's file name is changed. The item, scene and window keep the name as it
        // is, and that one is compared below.
        fileName.replace(QRegularExpression(QStringLiteral("[/\\\\\\n\\t\\x{2028}]")), QStringLiteral("_"));
        hotspot->normalImage = picture(QStringLiteral("resource/image/") + fileName + QStringLiteral(".png"));
        hotspot->actionModel.addAction(switchTo(name, 0, 0, 90));
        hotspot->actionModel.addAction(windowAction(LxAction::KindShowPopupWindow, {name}));
        pano->items = {hotspot};
    }

    const Json::Value lx = config();
    const Json::Value &panoramas = lx["PanoramaSet"]["Panorama"];
    QCOMPARE(int(panoramas.size()), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        const Json::Value &hotspot = panoramas[i]["hotspots"]["hotspot"][0];
        QCOMPARE(fromJson(hotspot["attributes"]["id"]), name);
        const QString url = fromJson(hotspot["attributes"]["common"]);
        QVERIFY2(QFileInfo(html5() + QLatin1Char('/') + url).isFile(), qPrintable(url));
        const Json::Value &click = hotspot["actions"]["click"];
        // The clicks stand in the order they were added: the scene switch at 0, the window action
        // at 1. The scene name goes through two layers of escapes, the parameter's and that of the
        // configuration around it, so both have to be undone to get it back.
        QCOMPARE(readParam(fromJson(click[0]["param"])).value(0), QStringLiteral("id=") + name);
        QCOMPARE(fromJson(click[1]["widget"][0]["id"]), name);
    }
    QVERIFY(m_publisher->missingPictures().isEmpty());
}

// Makes the application object before the tests run, which the fonts and pictures here need. The
// moc file is included after it because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestHtml5WidgetEntries)
#include "tst_html5widgetentries.moc"
