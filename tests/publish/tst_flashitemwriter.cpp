/*
 * Tests how stage items become elements of the Flash tour description, and which files that leaves
 * on disk. Most tests build an LxDocument and a FlashPublisher, pass items through written(), and
 * compare the FlashNode tree read back with expected names, order and text. Three invented item
 * kinds get their rows from Override objects that initTestCase() installs and cleanupTestCase()
 * drops, so tests that use those kinds depend on the whole fixture having run. The file tests work
 * in temporary folders, and two of them change process-wide state, the current folder or TMPDIR,
 * which has to be put back afterwards. The last test runs a complete publish() to see a failure
 * reach the caller.
 */
#include "actions/lxactplaysoundbehavior.h"
#include "document/gmapitem.h"
#include "document/lxdocument.h"
#include "document/mapitem.h"
#include "document/popwindow.h"
#include "fakewidgetitem.h"
#include "flashtourreader.h"
#include "items/itemkind.h"
#include "publish/flashitemwriter.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/imageitem.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/radaritem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

#include <functional>

namespace {

// Kinds no real item has, each writing its actions.
constexpr int soundKind = 25;
// Its row is a copy of the soundKind row with another element name, so both kinds write the same
// head and the same kind of action list.
constexpr int plainKind = 26;
// One that draws a picture of its own for the tour.
constexpr int drawingKind = 27;

// An action whose call text is whatever the test says.
class CallAction : public LxAction
{
public:
    // The call text is fixed here for the life of the action, and clone() builds an equal one from
    // it.
    explicit CallAction(const QString &call)
        : call(call)
    {
        // The field belongs to the base class, so it has to be assigned in the body and cannot go
        // in the initialiser list.
        type = KindExecuteScript;
    }
    LxAction *clone() const override { return new CallAction(call); }
    // This action has no stored form: reading leaves the text untouched, as it must with a const
    // member, and writing emits nothing.
    void readXml(QXmlStreamReader *) override {}
    void writeXml(QXmlStreamWriter *) const override {}
    QString callString() override { return call; }

    const QString call;
};

// Returns a new action that the caller has to place; the tests hand it straight to an item's
// action model. The path is stored exactly as given, which lets one test pass both a
// project-relative and an absolute path.
LxAction *playSound(const QString &path)
{
    auto *action = new LxActPlaySoundBehavior;
    action->path = path;
    return action;
}

// The items are borrowed, so they must outlive the call. The scope is empty for the stage, a scene
// name such as Hall, or popupWindowScope() for the inside of a pop-up window; it changes how
// positions are written.
FlashNode written(FlashPublisher &publisher, const QString &scope, const QVector<WidgetItem *> &items)
{
    return FlashTourReader::writtenItems(publisher, scope, items);
}

// Makes the item of one row of the child-order table.
using MakeOwnedItem = std::function<std::unique_ptr<WidgetItem>()>;

// A test table stores its cells as copyable values, which a unique_ptr is not, so a row carries a
// factory and the item is created when the row runs. The setup function is captured by value
// because the data function has returned by then. Callers name Item explicitly, since it cannot be
// deduced from a lambda.
template<typename Item>
MakeOwnedItem makeItem(const std::function<void(Item &)> &setup)
{
    return [setup]() -> std::unique_ptr<WidgetItem> {
        auto item = std::make_unique<Item>();
        setup(*item);
        return item;
    };
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

// Lets QVariant carry the factory, which addColumn and QFETCH need. The macro specialises a Qt
// template and therefore has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(MakeOwnedItem)

class TestFlashItemWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void headAndPlacement_data();
    void headAndPlacement();
    void childOrder_data();
    void childOrder();
    void kindsWithoutRowWriteNothing();
    void actionsSplitIntoCalls();
    void playSoundFilesCopiedFromTheProject();
    void registeredPathsAreAbsolute();
    void generatedPicturesStayInTheirFolder_data();
    void generatedPicturesStayInTheirFolder();
    void unwritableGeneratedPictureFailsTheRun();

private:
    // The working folder at the start of the run, kept because the sound test moves to another
    // one.
    QString originalFolder;
    // Held as members because the rows have to last from initTestCase() to the end of the tests,
    // longer than a local variable would.
    std::unique_ptr<FlashItemWriter::Override> soundRow;
    std::unique_ptr<FlashItemWriter::Override> plainRow;
    std::unique_ptr<FlashItemWriter::Override> drawingRow;
};

// Qt Test runs this once before the other slots, so the rows made here are shared by the tests and
// must not be altered by one of them.
void TestFlashItemWriter::initTestCase()
{
    TestSupport::isolateConfiguration();
    originalFolder = QDir::currentPath();

    FlashItemWriter::NodeKind sound;
    sound.element = QStringLiteral("TestNode");
    sound.zOrder = QStringLiteral("7");
    // The anchor is read from data slot 0, where headAndPlacement() puts it. An item with nothing
    // stored there counts as anchor 0, because an empty QVariant converts to 0.
    sound.anchor = [](const WidgetItem &item) { return item.data(0).toInt(); };
    sound.actions = FlashItemWriter::NodeKind::WriteActions;
    soundRow = std::make_unique<FlashItemWriter::Override>(WidgetType::typeId(soundKind), sound);

    // Starting from a copy carries over zOrder 7 and the anchor function; the drawing row below
    // does the same from this one.
    FlashItemWriter::NodeKind plain = sound;
    plain.element = QStringLiteral("PlainNode");
    plain.actions = FlashItemWriter::NodeKind::WriteActions;
    plainRow = std::make_unique<FlashItemWriter::Override>(WidgetType::typeId(plainKind), plain);

    FlashItemWriter::NodeKind drawing = plain;
    drawing.element = QStringLiteral("DrawingNode");
    // Draws a 3 by 2 picture, a size the folder test looks for again in the saved file. The file
    // name comes back from generatedPicture(), and an empty one means there is no picture to refer
    // to, so the img element is left out.
    drawing.writeBody = [](FlashItemWriter &writer, WidgetItem &item) {
        QImage picture(3, 2, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        const QString name = writer.generatedPicture(picture, item.name);
        if (!name.isEmpty())
            writer.xml.writeTextElement(QStringLiteral("img"), name);
    };
    drawingRow = std::make_unique<FlashItemWriter::Override>(WidgetType::typeId(drawingKind), drawing);
}

// Restores the folder here as well as in the sound test, because a failed check there returns
// before its own restore is reached.
void TestFlashItemWriter::cleanupTestCase()
{
    soundRow.reset();
    plainRow.reset();
    drawingRow.reset();
    QDir::setCurrent(originalFolder);
}

// Each row gives a position, size, anchor and scope with the location and bounds text expected
// from them. Bounds are x, y, width and height, with x and y measured from the anchor point.
void TestFlashItemWriter::headAndPlacement_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("bounds");

    // On an 800 x 600 stage.
    const QSizeF size(160, 12.5);
    // Inside a pop-up window the anchor is ignored: location is 0 and the position is written
    // without an offset, so 30,40 stays 30,40 even with anchor 8.
    const QString window = FlashItemWriter::popupWindowScope();
    // Positions lose their fraction while sizes keep it: 10.9 becomes 10, but a height of 12.5
    // stays 12.5.
    QTest::newRow("top-left, fractions truncated") << QPointF(10.9, 20.2) << size << 0 << QString() << "0"
                                                   << "10,20,160,12.5";
    QTest::newRow("negative position taken as 0") << QPointF(-5, -0.5) << size << 0 << QString() << "0"
                                                  << "0,0,160,12.5";
    // Anchor 8 measures from the far corner, so 100 - 800 gives -700 and 50 - 600 gives -550.
    QTest::newRow("bottom-right anchor") << QPointF(100, 50) << size << 8 << QString() << "8"
                                         << "-700,-550,160,12.5";
    // The negative x is raised to 0 before the anchor offset is taken off: 0 - 400 gives -400,
    // where -30 - 400 would give -430. The y value is 100 - 300 = -200.
    QTest::newRow("centre anchor, negative x") << QPointF(-30, 100) << size << 4 << QStringLiteral("Hall") << "4"
                                               << "-400,-200,160,12.5";
    // Sizes are written with six significant digits, so 1234567 turns into 1.23457e+06 and loses
    // its last digits.
    QTest::newRow("large size") << QPointF(0, 0) << QSizeF(2e6, 1234567) << 0 << QString() << "0"
                                << "0,0,2e+06,1.23457e+06";
    QTest::newRow("in a pop-up window") << QPointF(30, 40) << size << 8 << window << "0" << "30,40,160,12.5";
    QTest::newRow("in a pop-up window, negative") << QPointF(-3, 7) << size << 5 << window << "0"
                                                  << "0,7,160,12.5";
}

void TestFlashItemWriter::headAndPlacement()
{
    QFETCH(QPointF, pos);
    QFETCH(QSizeF, size);
    QFETCH(int, anchor);
    QFETCH(QString, scope);
    QFETCH(QString, location);
    QFETCH(QString, bounds);

    // The braces matter: with QString() in round brackets this line would declare a function
    // instead of a document.
    LxDocument document(QString{});
    FlashPublisher publisher(&document);
    FakeWidgetItem item(soundKind);
    // Holds characters that XML must escape; the comparison below expects the same text back after
    // writing and reading.
    item.name = QStringLiteral("Sign <\"1\">");
    item.setPos(pos);
    item.setRect(QRectF(QPointF(), size));
    item.setData(0, anchor);

    const FlashNode items = written(publisher, scope, {&item});
    QCOMPARE(items.childNames(), QStringList{"TestNode"});
    const FlashNode &node = items.children.first();
    // Compares the complete list of children, so an extra element or a changed order fails as well
    // as a missing one. The item has no actions, and the list ends with bounds.
    QCOMPARE(node.childNames(), (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds"}));
    QCOMPARE(node.value(QStringLiteral("className")), QStringLiteral("TestNode"));
    QCOMPARE(node.value(QStringLiteral("name")), item.name);
    QCOMPARE(node.value(QStringLiteral("alpha")), QStringLiteral("100"));
    QCOMPARE(node.value(QStringLiteral("zOrder")), QStringLiteral("7"));
    QCOMPARE(node.value(QStringLiteral("location")), location);
    QCOMPARE(node.value(QStringLiteral("bounds")), bounds);
}

void TestFlashItemWriter::childOrder_data()
{
    QTest::addColumn<MakeOwnedItem>("make");
    QTest::addColumn<QString>("scope");
    // The node (a path from the item's element, empty for itself), its
    // child elements in order, and values as "path=text".
    QTest::addColumn<QString>("node");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QStringList>("values");

    // The usual opening of an element. Rows that do not build on this list belong to kinds that
    // order their opening differently.
    const QStringList head{"className", "name", "alpha", "zOrder", "location", "bounds"};
    const QStringList stripColours{"bgColor", "normalColor", "mouseOverColor", "itemSelectedColor", "boxWidth",
                                   "boxHeight"};
    const QStringList stripEnd{"itemHeight", "isHortizontalThumb", "isShowAll", "listen"};
    // Style 1 is the vertical strip and style 0 the horizontal one, which decides between
    // VScrollbar and HScrollbar. File and scene names pair up by position, so Thumbnail_Hall.jpg
    // belongs to Hall.
    const auto strip = [](int style, bool names) {
        return makeItem<ThumbnailItem>([style, names](ThumbnailItem &item) {
            item.name = QStringLiteral("Strip");
            item.style = style;
            item.isShowName = names;
            item.fileNames = QStringList{"resource/image/Thumbnail_Hall.jpg", "resource/image/Thumbnail_Garden.jpg"};
            item.sceneNames = QStringList{"Hall", "Garden"};
        });
    };
    QTest::newRow("thumbnail, vertical strip")
        << strip(1, true) << QString() << QString()
        << (head + stripColours + QStringList{"normalImg", "overImg", "selectImg", "IsShowSceneName"} + stripEnd
            + QStringList{"BoxItem", "BoxItem", "VScrollbar"})
        << QStringList{"className=Thumbnail", "zOrder=2", "location=7", "bgColor=255, 255, 255, 255",
                       "boxWidth=80", "boxHeight=40", "normalImg=tbSceneName.png", "IsShowSceneName=true",
                       "itemHeight=17", "isHortizontalThumb=false", "isShowAll=true"};
    // With names hidden the three scene-name pictures disappear from the list, but IsShowSceneName
    // is still written, as false.
    QTest::newRow("thumbnail, names hidden")
        << strip(0, false) << QString() << QString()
        << (head + stripColours + QStringList{"IsShowSceneName"} + stripEnd
            + QStringList{"BoxItem", "BoxItem", "HScrollbar"})
        << QStringList{"IsShowSceneName=false", "isHortizontalThumb=true"};
    QTest::newRow("thumbnail, listen") << strip(0, true) << QString() << QStringLiteral("listen")
                                       << QStringList{"target", "type"}
                                       << QStringList{"target=SceneViewer", "type=SCENE_CHANGE"};
    // The strip has two BoxItem elements, one for each scene, and the path is expected to lead to
    // the first, Hall. The image is given by its bare file name, without the resource folder.
    QTest::newRow("thumbnail, cell") << strip(0, true) << QString() << QStringLiteral("BoxItem")
                                     << QStringList{"dataName", "image", "alpha"}
                                     << QStringList{"dataName=Hall", "image=Thumbnail_Hall.jpg", "alpha=100"};
    QTest::newRow("thumbnail, scroll bar") << strip(0, true) << QString() << QStringLiteral("HScrollbar")
                                           << QStringList{"ScrollbarButton", "ScrollbarButton"} << QStringList();
    // The slash steps down one level, from the scroll bar to its first button. Both picture names
    // start with the item's own name, Strip.
    QTest::newRow("thumbnail, scroll button")
        << strip(1, true) << QString() << QStringLiteral("VScrollbar/ScrollbarButton")
        << QStringList{"className", "name", "alpha", "normalImg", "pressImg"}
        << QStringList{"className=NormalButton", "name=scrollbutton1", "normalImg=Strip_normal_scroll1.png",
                       "pressImg=Strip_scroll1.png"};

    const QStringList videoChildren{"className", "name", "alpha", "autoPlay", "totalTime", "loop", "path",
                                    "zOrder", "location", "bounds", "bgColor", "editedPoints", "inScene",
                                    "skintype", "showTime", "action"};
    // One set of values serves both placements. In a scene, bounds open with yaw and pitch, 120
    // and -5; on the stage they open with the position measured from the centre anchor, 10 - 400 =
    // -390 and 20 - 300 = -280.
    const auto video = [](bool inScene) {
        return makeItem<VideoItem>([inScene](VideoItem &item) {
            item.name = QStringLiteral("Clip");
            item.anchoredToImage = inScene;
            item.anchor = 4;
            item.filePath = QStringLiteral("resource/video/clip.flv");
            item.setPos(10, 20);
            item.setRect(0, 0, 320, 240);
            item.panoAnchor.yaw = 120;
            item.panoAnchor.pitch = -5;
            item.actionModel.addAction(new CallAction(QStringLiteral("play()")));
        });
    };
    QTest::newRow("video in a scene")
        << video(true) << QStringLiteral("Hall") << QString() << videoChildren
        << QStringList{"className=Video", "name=Clip", "alpha=100", "autoPlay=true", "totalTime=100", "loop=true",
                       "path=resources/clip.flv", "zOrder=2", "location=4", "bounds=120,-5,320,240",
                       "editedPoints=false", "inScene=true", "skintype=0", "showTime=true", "action=play()"};
    QTest::newRow("video on the stage") << video(false) << QString() << QString() << videoChildren
                                        << QStringList{"location=4", "bounds=-390,-280,320,240", "inScene=false"};
    // The colour is written with alpha first, so QColor(9, 8, 7), opaque by default, becomes
    // 255,9,8,7. The single action holds two calls and therefore produces two action elements.
    QTest::newRow("SWF")
        << makeItem<FlashItem>([](FlashItem &item) {
               item.name = QStringLiteral("Banner");
               item.filePath = QStringLiteral("resource/video/banner.swf");
               item.bgColor = QColor(9, 8, 7);
               item.anchoredToImage = false;
               item.actionModel.addAction(new CallAction(QStringLiteral("a()_;b()")));
           })
        << QString() << QString()
        << (head + QStringList{"bgColor", "path", "editedPoints", "inScene", "action", "action"})
        << QStringList{"className=SWFContainer", "name=Banner", "zOrder=2", "location=0", "bgColor=255,9,8,7",
                       "path=resources/banner.swf", "editedPoints=false", "inScene=false"};
    const QStringList buttonHint{"hintTriggerTime", "hintDisplayTime", "hint"};
    const QStringList states{"normalImg", "pressImg", "overImg"};
    QTest::newRow("button") << makeItem<ButtonItem>([](ButtonItem &) {}) << QString() << QString()
                            << (head + buttonHint + QStringList{"ButtonType", "tabGroup"} + states)
                            << QStringList{"className=NormalButton", "zOrder=2", "hintTriggerTime=500",
                                           "hintDisplayTime=2000", "ButtonType=Default", "tabGroup=Default"};
    // The Toggle style puts its hint and pictures for the selected state between ButtonType and
    // tabGroup; the elements around them stay as they are for a plain button.
    QTest::newRow("toggle button")
        << makeItem<ButtonItem>([](ButtonItem &button) { button.style = ButtonItem::Toggle; }) << QString()
        << QString()
        << (head + buttonHint
            + QStringList{"ButtonType", "selectHintTriggerTime", "selectHintDisplayTime", "selectHint",
                          "selectNormalImg", "selectPressImg", "selectOverImg", "tabGroup"}
            + states)
        << QStringList{"ButtonType=Toggle", "selectHintTriggerTime=500", "selectHintDisplayTime=2000"};
    const QStringList imageChildren = head + QStringList{"ButtonType", "tabGroup"} + states;
    // The picture is not there: stretched, there is nothing to name.
    for (const int mode : {0, 1}) {
        // Mode 0 passes the file name on without needing the file, while mode 1 leaves normalImg
        // empty. The element is present in both cases, as the shared child list requires.
        QTest::addRow("image, mode %d", mode) << makeItem<ImageItem>([mode](ImageItem &image) {
            image.name = QStringLiteral("Photo");
            image.normalImage = QStringLiteral("photo.jpg");
            image.displayMode = mode;
        }) << QString() << QString() << imageChildren
                                              << QStringList{"className=NormalButton", "zOrder=2",
                                                             mode ? "normalImg=" : "normalImg=photo.jpg"};
    }
    QTest::newRow("text area") << makeItem<TextAreaItem>([](TextAreaItem &) {}) << QString() << QString()
                               << (head + QStringList{"bgColor", "borderColor", "align", "BoxDataSourceType",
                                                      "isInitShow", "BoxItem", "HScrollbar", "VScrollbar"})
                               << QStringList{"className=TextArea", "zOrder=2", "align=1"};
    // The item height and isShowAll come between zOrder and location here, so the list is spelled
    // out in full.
    QTest::newRow("combo box") << makeItem<ComboxItem>([](ComboxItem &) {}) << QString() << QString()
                               << QStringList{"className", "name", "alpha", "zOrder", "itemHeight", "isShowAll",
                                              "location", "bounds", "listen", "bgColor", "borderColor",
                                              "showItem", "normalImg", "selectImg", "overImg", "ScrollbarButton",
                                              "HScrollbar", "VScrollbar"}
                               << QStringList{"className=Combobox", "itemHeight=20", "showItem=0"};
    // Windows write location ahead of zOrder, the reverse of the usual opening.
    const QStringList windowHead{"className", "name", "alpha", "location", "zOrder", "bounds", "isInitShow",
                                 "bgColor"};
    // The window holds one text area, so its child elements show whether the close button was
    // written: NormalButton comes before TextArea, or is absent when hidden.
    const auto window = [](bool hideClose) {
        return makeItem<PopWindow>([hideClose](PopWindow &window) {
            window.hideClosedButton = hideClose;
            window.items << new TextAreaItem;
        });
    };
    QTest::newRow("pop-up window") << window(false) << QString() << QString()
                                   << (windowHead + QStringList{"NormalButton", "TextArea"})
                                   << QStringList{"className=LxContainer", "location=4", "zOrder=1000",
                                                  "isInitShow=false"};
    // The value path reaches into the child, whose location is 0 because it is placed in the
    // window and not on the stage.
    QTest::newRow("pop-up window, close button hidden") << window(true) << QString() << QString()
                                                        << (windowHead + QStringList{"TextArea"})
                                                        << QStringList{"TextArea/location=0"};
    // The button's zOrder of 9999 exceeds the window's own 1000. Its bounds end at 465 + 15 = 480
    // across, and overImg comes before pressImg here, unlike in the states list.
    QTest::newRow("close button") << window(false) << QString() << QStringLiteral("NormalButton")
                                  << QStringList{"className", "name", "alpha", "zOrder", "location", "bounds",
                                                 "ButtonType", "normalImg", "overImg", "pressImg", "action"}
                                  << QStringList{"zOrder=9999", "location=0", "bounds=465,0,15,15"};

    // The markers of a panorama write their heads in orders of their own.
    const QStringList markerHint{"hintTriggerTime", "hintDisplayTime", "hint"};
    // A hotspot has no zOrder or location and gives Lat and Lng after bounds. Its action stands
    // between isInitShow and scaleable, not at the end.
    QTest::newRow("hotspot")
        << makeItem<HotspotItem>([](HotspotItem &item) {
               item.name = QStringLiteral("Door");
               item.actionModel.addAction(new CallAction(QStringLiteral("go()")));
           })
        << QStringLiteral("Hall") << QString()
        << (QStringList{"className", "name", "alpha", "bounds", "Lat", "Lng"} + markerHint
            + QStringList{"hsType", "isInitShow", "action", "scaleable"} + states)
        << QStringList{"className=Hotspot", "name=Door", "action=go()"};
    // Corners are written as yaw,pitch pairs joined by underscores, in the order of the polygon:
    // 10,5 then 20,5 then 15,-3.
    QTest::newRow("polygon hotspot")
        << makeItem<PolyHotspotItem>([](PolyHotspotItem &item) {
               item.yawPitchPolygon = {{10, 5}, {20, 5}, {15, -3}};
               item.actionModel.addAction(new CallAction(QStringLiteral("go()")));
           })
        << QStringLiteral("Hall") << QString()
        << (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds", "Lat", "Lng"} + markerHint
            + QStringList{"normalColor", "overColor", "pressColor", "editedPoints", "isInitShow", "scaleable",
                          "points", "hsType", "action"})
        << QStringList{"className=CustomHotspot", "points=10,5_20,5_15,-3"};
    // The radar writes separate x and y elements in place of a single bounds, and this row's child
    // list has no action element although the item carries one.
    QTest::newRow("radar")
        << makeItem<RadarItem>([](RadarItem &item) {
               item.actionModel.addAction(new CallAction(QStringLiteral("go()")));
           })
        << QString() << QString()
        << (QStringList{"className", "name", "alpha", "x", "y", "Lat", "Lng", "hotBounds", "scanBounds",
                        "borderColor", "transparence", "pan", "tilt", "fov", "initAngle", "rangAngle", "scene",
                        "raderShape", "correspondPan"}
            + markerHint + states)
        << QStringList{"className=Radar", "raderShape=Ellipse"};
    QTest::newRow("map viewer") << makeItem<MapItem>([](MapItem &) {}) << QString() << QString()
                                << QStringList{"className", "name", "alpha", "zOrder", "isInitShow", "location",
                                               "bounds", "bgColor", "borderColor", "MapShowMode", "DiffVisted",
                                               "HScrollbar", "VScrollbar"}
                                << QStringList{"className=MapViewer", "zOrder=1"};
    // This is the one opening in the table without an alpha element, so zOrder follows the name
    // directly.
    QTest::newRow("web map") << makeItem<GMapItem>([](GMapItem &) {}) << QString() << QString()
                             << QStringList{"className", "name", "zOrder", "location", "bounds", "bgColor",
                                            "borderColor", "DiffVisted", "apiKey", "InitLng", "InitLat", "gLevel"}
                             << QStringList{"className=GoogleMapViewer", "zOrder=1"};
}

// Checks one row: builds the item, writes it, walks to the requested node and compares its
// children before its values. The order helps, since a missing element is then reported as a wrong
// list and not as an odd value.
void TestFlashItemWriter::childOrder()
{
    QFETCH(MakeOwnedItem, make);
    QFETCH(QString, scope);
    QFETCH(QString, node);
    QFETCH(QStringList, children);
    QFETCH(QStringList, values);

    // Generated pictures go into the project's folder.
    QTemporaryDir root;
    LxDocument document(root.filePath(QStringLiteral("tour.lx")));
    FlashPublisher publisher(&document);
    const std::unique_ptr<WidgetItem> item = make();
    // Needs a name of its own because the pointer taken below refers into this tree.
    const FlashNode items = written(publisher, scope, {item.get()});
    // Must come before first(), which may not be called on an empty list; a failed comparison
    // leaves the test at once.
    QCOMPARE(items.children.size(), 1);
    const FlashNode *checked = node.isEmpty() ? &items.children.first() : items.children.first().child(node);
    QVERIFY(checked);
    QCOMPARE(checked->childNames(), children);
    for (const QString &value : values) {
        // Splits off the path before the first equals sign and then compares the whole path=text
        // string, so a failure message names the element concerned.
        const QString path = value.section(QLatin1Char('='), 0, 0);
        QCOMPARE(path + QLatin1Char('=') + checked->value(path), value);
    }
}

// Kinds without a row are skipped silently, and their presence before and after the shown item
// must not disturb it. An empty item list gives no children either.
void TestFlashItemWriter::kindsWithoutRowWriteNothing()
{
    LxDocument document(QString{});
    FlashPublisher publisher(&document);
    QCOMPARE(written(publisher, QString(), {}).children.size(), 0);

    // The full-screen bar's group, a grip, the loading bar, the unused 10
    // and kinds outside the table, around one item that has a row.
    FakeWidgetItem group(WidgetType::FullScreenBar);
    FakeWidgetItem grip(WidgetType::ResizeGrip);
    FakeWidgetItem loadingBar(WidgetType::LoadingBar);
    FakeWidgetItem ten(10);
    FakeWidgetItem outside(40);
    FakeWidgetItem shown(soundKind);
    const FlashNode items = written(publisher, QString(), {&group, &grip, &shown, &loadingBar, &ten, &outside});
    QCOMPARE(items.childNames(), QStringList{"TestNode"});
}

// The separator between calls is an underscore followed by a semicolon. The first action yields
// two elements, the empty one still yields an empty element, and the last stays whole because its
// semicolon is written as an escape.
void TestFlashItemWriter::actionsSplitIntoCalls()
{
    LxDocument document(QString{});
    FlashPublisher publisher(&document);
    FakeWidgetItem item(plainKind);
    item.actionModel.addAction(new CallAction(QStringLiteral("openPopupWindow(A,0)_;openPopupWindow(B,0)")));
    item.actionModel.addAction(new CallAction(QString()));
    // An encoded name holds no separator of its own.
    item.actionModel.addAction(new CallAction(QStringLiteral("switchScene(\"a_\\u003bb\")")));

    // value(0) gives an empty node when nothing was written, so the comparisons below fail in the
    // normal way instead of stopping the program.
    const FlashNode node = written(publisher, QString(), {&item}).children.value(0);
    QStringList actions;
    for (const FlashNode &child : node.children) {
        if (child.name == QLatin1String("action"))
            actions << child.text;
    }
    QCOMPARE(actions, (QStringList{"openPopupWindow(A,0)", "openPopupWindow(B,0)", "", "switchScene(\"a_\\u003bb\")"}));
    QCOMPARE(node.childNames().mid(0, 6),
             (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds"}));
    // Six opening elements and four calls: two from the first action and one from each of the
    // others.
    QCOMPARE(node.childNames().size(), 10);
}

// Every kind that carries actions copies the sound of each play-sound
// action into the tour, and the call names the copy.
void TestFlashItemWriter::playSoundFilesCopiedFromTheProject()
{
    QTemporaryDir root;
    QVERIFY(TestSupport::writeMedia(root.filePath(QStringLiteral("project/resource/audio/click.mp3")), "ours"));
    QVERIFY(TestSupport::writeMedia(root.filePath(QStringLiteral("project/resource/audio/drum.mp3")), "ours"));
    // Same relative path as the project's own sound but with other content, so resolving it
    // against the current folder would copy the wrong bytes and be noticed.
    QVERIFY(TestSupport::writeMedia(root.filePath(QStringLiteral("other/resource/audio/click.mp3")), "theirs"));
    const QString resources = root.filePath(QStringLiteral("out/Flash/resources"));
    // A sound the tour holds already is not written over.
    QVERIFY(TestSupport::writeMedia(resources + QStringLiteral("/drum.mp3"), "already there"));
    // Another project's folder is the current one.
    QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("other"))));

    LxDocument document(root.filePath(QStringLiteral("project/tour.lx")));
    FlashPublisher publisher(&document);
    publisher.flashFolder = root.filePath(QStringLiteral("out/Flash"));
    FakeWidgetItem first(plainKind);
    first.actionModel.addAction(playSound(QStringLiteral("resource/audio/click.mp3")));
    first.actionModel.addAction(playSound(QStringLiteral("resource/audio/drum.mp3")));
    FakeWidgetItem second(plainKind);
    // The absolute path names the same file as the relative one above, and both must end up as the
    // single copy /resources/click.mp3.
    second.actionModel.addAction(playSound(root.filePath(QStringLiteral("project/resource/audio/click.mp3"))));
    QVector<WidgetItem *> items = {&first, &second};
    QStringList sounds;
    // Owns the items made in the loop, while the items list holds plain pointers to them. Growth
    // of this vector moves the owners but not the items, so those pointers stay valid.
    std::vector<std::unique_ptr<WidgetItem>> kinds;
    for (const ItemKind &kind : ItemKind::all()) {
        if (!WidgetType::carriesActions(kind.type))
            continue;
        kinds.emplace_back(kind.stage.make());
        // The kind's number goes into both the file name and the content, so a sound copied for
        // the wrong kind cannot pass as the right one.
        const QString sound = QStringLiteral("kind%1.mp3").arg(kind.type);
        QVERIFY(TestSupport::writeMedia(root.filePath(QStringLiteral("project/resource/audio/") + sound), sound.toUtf8()));
        kinds.back()->actionModel.addAction(playSound(QStringLiteral("resource/audio/") + sound));
        items << kinds.back().get();
        sounds << sound;
    }
    // Guards against the loop finding too little to test. A change in which kinds carry actions
    // has to be matched here.
    QCOMPARE(kinds.size(), size_t(6));

    // The leading colons are needed because the new variable hides the function of the same name
    // from its own initialiser on.
    const FlashNode written = ::written(publisher, QString(), items);
    // Comes before the checks, since a failing one returns from the test straight away.
    QDir::setCurrent(originalFolder);
    QCOMPARE(written.children.size(), items.size());
    QStringList calls;
    for (const FlashNode &node : written.children) {
        for (const FlashNode &child : node.children) {
            if (child.name == QLatin1String("action"))
                calls << child.text;
        }
    }
    // The three calls of the two fake items come first, followed by one for each real kind in the
    // order the loop added them.
    QStringList expected{"playSound(/resources/click.mp3)", "playSound(/resources/drum.mp3)",
                         "playSound(/resources/click.mp3)"};
    for (const QString &sound : std::as_const(sounds))
        expected << QStringLiteral("playSound(/resources/%1)").arg(sound);
    QCOMPARE(calls, expected);
    for (const QString &sound : std::as_const(sounds))
        QCOMPARE(readAll(resources + QLatin1Char('/') + sound), TestSupport::mediaContent("mp3", sound.toUtf8()));
    QCOMPARE(readAll(resources + QStringLiteral("/click.mp3")), TestSupport::mediaContent("mp3", "ours"));
    QCOMPARE(readAll(resources + QStringLiteral("/drum.mp3")), TestSupport::mediaContent("mp3", "already there"));
    QVERIFY(publisher.missingSources().isEmpty());
}

// Relative paths are joined to the document's folder, absolute ones are kept and an empty one
// stays empty instead of turning into the folder itself. Dot segments are resolved, so
// resource/image/../hotspot.png becomes resource/hotspot.png. The files need not exist.
void TestFlashItemWriter::registeredPathsAreAbsolute()
{
    QTemporaryDir root;
    LxDocument document(root.filePath(QStringLiteral("project/tour.lx")));
    FlashPublisher publisher(&document);
    QBuffer buffer;
    QXmlStreamWriter xml(&buffer);
    FlashItemWriter writer(publisher, xml, QString());
    writer.registerResource(QStringLiteral("resource/image/a.png"));
    writer.registerResource(QStringLiteral("/elsewhere/b.png"));
    writer.registerResource(QString());
    writer.registerSceneFile(QStringLiteral("resource/image/../hotspot.png"));
    QCOMPARE(publisher.resourceFiles,
             (QVector<QString>{root.filePath(QStringLiteral("project/resource/image/a.png")),
                               QStringLiteral("/elsewhere/b.png"), QString()}));
    QCOMPARE(publisher.sceneFiles,
             QVector<QString>{root.filePath(QStringLiteral("project/resource/hotspot.png"))});
}

// The names are ones that would lead elsewhere or break markup if used as a path unchanged. Joined
// to the image folder, ../../x would land at project/x.png.
void TestFlashItemWriter::generatedPicturesStayInTheirFolder_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("plain") << QStringLiteral("Photo1");
    QTest::newRow("climbing out") << QStringLiteral("../../x");
    QTest::newRow("folders and markup") << QStringLiteral("a/b\\c </script> \"%1\"");
    QTest::newRow("non-Latin") << QStringLiteral("大厅 Зал");
}

void TestFlashItemWriter::generatedPicturesStayInTheirFolder()
{
    QFETCH(QString, name);

    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("project"))));
    // Where a picture would lie if the item's name were used directly in the author's image
    // folder; it must not appear there.
    const QString imported = root.filePath(QStringLiteral("project/resource/image/") + name + QStringLiteral(".png"));
    LxDocument document(root.filePath(QStringLiteral("project/tour.lx")));
    FlashPublisher publisher(&document);
    FakeWidgetItem item(drawingKind);
    item.name = name;

    const FlashNode items = written(publisher, QString(), {&item});
    const QString folder = root.filePath(QStringLiteral("project/resource/image/generated"));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    // The file name is taken from the folder and not spelled out, so the test accepts whatever
    // naming is used as long as the tour refers to the file that was really saved.
    QCOMPARE(items.value(QStringLiteral("DrawingNode/img")), files.first());
    QCOMPARE(QImage(folder + QLatin1Char('/') + files.first()).size(), QSize(3, 2));
    // Nothing beside the author's pictures or outside the project.
    QVERIFY(!QFile::exists(imported));
    // The listing of the root catches a stray file or folder that a climbing name would have left
    // beside the project.
    QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"project"});
    QVERIFY(publisher.errorString().isEmpty());
}

// When a generated picture can be saved nowhere, publish() has to return false, name the path and
// leave no description behind.
void TestFlashItemWriter::unwritableGeneratedPictureFailsTheRun()
{
    // Has to be created before TMPDIR is redirected below, because it needs a working temporary
    // folder itself.
    QTemporaryDir root;
    LxDocument document(root.filePath(QStringLiteral("project/tour.lx")));
    // A folder stands where the picture would go, and the run has no folder
    // of its own to draw in: a plain file stands where that would be made.
    const QString blocked = root.filePath(QStringLiteral("project/resource/image/generated/Sign.png"));
    QVERIFY(QDir().mkpath(blocked));
    const QString noTemporaryFolder = root.filePath(QStringLiteral("plain"));
    QVERIFY(TestSupport::writeFile(noTemporaryFolder, "x"));
    // The old value is kept to tell an unset variable, which is a null array, from one that was
    // set, so that it can be removed or restored accordingly.
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(noTemporaryFolder));
    FakeWidgetItem item(drawingKind);
    item.name = QStringLiteral("Sign");
    document.stageItems << &item;

    document.publishSettings.outputPath = root.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(document.publishSettings.outputPath));
    FlashPublisher publisher(&document);
    const QString description = root.filePath(QStringLiteral("out/Flash/resources/bindata.lx"));
    const bool published = publisher.publish(description, nullptr);
    // The item lives on this function's stack and is destroyed before the document, so it is taken
    // out of the list first. This and restoring TMPDIR come before the result is checked, because
    // a failed check returns at once.
    document.stageItems.clear();
    if (temporaryFolder.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporaryFolder);
    QVERIFY(!published);
    // Tells a real failure from a run that was called off.
    QVERIFY(!publisher.cancelled());
    // The message shows paths in the platform's own form, so the expected path is converted before
    // the search.
    QVERIFY2(publisher.errorString().contains(QDir::toNativeSeparators(blocked)), qPrintable(publisher.errorString()));
    QVERIFY(!QFile::exists(description));
}

// Provides main(), which runs the private slots in order of declaration and repeats a test for
// each row of the slot with the same name plus _data. The moc include after it is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestFlashItemWriter)
#include "tst_flashitemwriter.moc"
