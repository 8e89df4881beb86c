// Every action kind: its stored element, its read-back and its call text.
#include "actions/lxactdownbehavior.h"
#include "actions/lxactexecutescript.h"
#include "actions/lxactfullscreenbehavior.h"
#include "actions/lxactionfactory.h"
#include "actions/lxactleftbehavior.h"
#include "actions/lxactmutesoundbehavior.h"
#include "actions/lxactnextscenebehavior.h"
#include "actions/lxactplaypausemoviebehavior.h"
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactpopupimage.h"
#include "actions/lxactpopupwnd.h"
#include "actions/lxactpreviousscenebehavior.h"
#include "actions/lxactresetbehavior.h"
#include "actions/lxactrightbehavior.h"
#include "actions/lxactshowhidehotspotbehavior.h"
#include "actions/lxactshowhideviewer.h"
#include "actions/lxactstopbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "actions/lxactupbehavior.h"
#include "actions/lxactzoominbehavior.h"
#include "actions/lxactzoomoutbehavior.h"
#include "actions/popupwindowlayout.h"
#include "testsupport.h"

#include <QtTest>

#include <functional>
#include <memory>

using ActionMaker = std::function<LxAction *()>;
// Lets a maker travel through a QTest data column: addColumn<ActionMaker>() and QFETCH need the
// type known to Qt's meta-type system. The macro has to stand at global scope, before the first
// use of the type as a column.
Q_DECLARE_METATYPE(ActionMaker)

namespace {

// An 800 x 600 stage with pop-up windows whose names carry call-text syntax.
class StageWindows : public PopupWindowLayout
{
public:
    // Window offsets in the expected calls are measured from anchors on this stage, so a change of
    // size changes the numbers in the rows for kinds 9, 10 and 11.
    QSize stageSize() const override { return QSize(800, 600); }
    QVector<Window> popupWindows() const override { return windows; }

    // Each entry is name, anchor, position and size. The positions and sizes cover rounding: 10.9
    // and 20.2 appear in a call as 10 and 20, while the width 480.5 keeps its fraction. The order
    // of the entries matters too, since calls come out in this order and not in that of the
    // action's own list.
    QVector<Window> windows = {
        {QStringLiteral("PopupWindow1"), 4, QPointF(160, 140), QSizeF(480, 320)},
        {QStringLiteral("%2"), 0, QPointF(10.9, 20.2), QSizeF(100, 50)},
        {QStringLiteral("a%1b"), 8, QPointF(700, 500), QSizeF(480.5, 40)},
        {QStringLiteral("say \"hi\""), 2, QPointF(0, 0), QSizeF(10, 10)},
        {QStringLiteral("C:\\pop"), 6, QPointF(5, 5), QSizeF(10, 10)},
    };
};

// Shared by popup() and readBack(), which hand out its address. It has static storage, so it
// outlives the actions that look up their windows in it when callString() runs. No test changes
// it; one that needs other windows makes its own StageWindows.
StageWindows stageWindows;

// Gives the bare element: no XML declaration is written and the writer does not indent, so the
// result can be compared with a one-line string.
QString written(const LxAction &action)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    action.writeXml(&writer);
    return xml;
}

// Goes through the factory, so that the element name alone decides which class is made. Window
// actions get stageWindows as their document and can give call text at once.
std::unique_ptr<LxAction> readBack(const QString &xml)
{
    QXmlStreamReader reader(xml);
    // Moves from the start of the text to the root element; the factory is given a reader that
    // already stands on the element it is to read.
    reader.readNextStartElement();
    return LxActionFactory::read(&reader, &stageWindows);
}

// Only the name is set, so the action matches switchElement() and switchCall(), which spell out
// the values of a fresh action. The caller owns the result.
LxAction *switchTo(const QString &scene)
{
    auto *action = new LxActSwitchToPano;
    action->sceneName = scene;
    return action;
}

// The argument is put in as it stands, so a name that needs quotes must come already quoted and
// escaped. The text is joined with + because arg() would take a "%2" in a name for a place marker.
QString switchCall(const QString &sceneArgument)
{
    return QStringLiteral("switchToScene(") + sceneArgument
        + QStringLiteral(",0,0,90,FadeInFadeOut,2,0,0,90,0,0,90)");
}

// The attribute text must already be escaped for XML, for example &quot; for a double quote. As in
// switchCall(), joining with + keeps markers in a name whole.
QString switchElement(const QString &sceneAttribute)
{
    return QStringLiteral("<LinkPano SceneName=\"") + sceneAttribute
        + QStringLiteral("\" TransformType=\"0\" TransitionTime=\"2\" DestYaw=\"0\""
                         " DestPitch=\"0\" DestFov=\"90\" SrcYaw=\"0\" SrcPitch=\"0\""
                         " SrcFov=\"90\"/>");
}

// The defaults for effect, road and time are those of a fresh LxActPopupWnd, so a row that leaves
// them out shows the action's own defaults. The caller owns the result.
LxAction *popup(int code, const QStringList &names, int effect = 0, int road = 3, int time = 2)
{
    auto *action = new LxActPopupWnd;
    action->setType(code);
    action->setDocument(&stageWindows);
    action->popupWndList = names;
    action->effect = effect;
    action->flyEnterPoint = road;
    action->effectTime = time;
    return action;
}

} // namespace

// QTest runs the private slots in the order of their declaration. A slot ending in _data fills the
// table for the slot of the same name without the ending, which then runs once for each row.
class TestActionKinds : public QObject
{
    Q_OBJECT

private slots:
    void everyKind_data();
    void everyKind();
    void walkTakesSourceViewFromItem();
    void typeNames();
    void readingIsLenient_data();
    void readingIsLenient();
    void storedFormReadsBack_data();
    void storedFormReadsBack();
    void motionAndViewerFollowElementName();
    void narrowSourceFovIsStoredAs90();
    void popupCallsFollowDocumentOrder();
    void popupCallNeedsDocumentAndNames();
    void removeWindows();
    void anchorOffset_data();
    void anchorOffset();
    void popupImageNamesCountConstructions();
    void nameArgument_data();
    void nameArgument();
};

// A row holds a maker and not an action, so that the action is made, owned and destroyed within
// the run of its own row. Row names start with the kind's number. Kinds 1 and 2 have a name in
// typeNames() but no row here.
void TestActionKinds::everyKind_data()
{
    QTest::addColumn<ActionMaker>("make");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("call");

    // An empty scene name gives an empty argument without quotes, so the call starts with
    // "switchToScene(,0,0,90".
    QTest::newRow("0 fresh switch") << ActionMaker([] { return new LxActSwitchToPano; })
        << 0 << "Link to a specified scene" << switchElement(QString()) << switchCall(QString());
    // Different values in every field show which goes where. After the name come the item's yaw
    // and pitch with a fixed 90, then effect and time, then the source view, then the destination
    // view. Each pitch changes sign in the call: 3 becomes -3, -5 becomes 5 and 20 becomes -20.
    // The element keeps the signs, and it leaves out the item's own yaw and pitch.
    QTest::newRow("0 switch to Hall")
        << ActionMaker([] {
               auto *action = new LxActSwitchToPano;
               action->sceneName = QStringLiteral("Hall");
               action->yaw = 12.5f;
               action->pitch = 3;
               action->transformType = LxActSwitchToPano::Slide;
               action->transitionTime = 4;
               action->srcYaw = 10;
               action->srcPitch = -5;
               action->srcFov = 60;
               action->destYaw = 180;
               action->destPitch = 20;
               action->destFov = 75;
               return action;
           })
        << 0 << "Link to a specified scene"
        << "<LinkPano SceneName=\"Hall\" TransformType=\"1\" TransitionTime=\"4\" DestYaw=\"180\""
           " DestPitch=\"20\" DestFov=\"75\" SrcYaw=\"10\" SrcPitch=\"-5\" SrcFov=\"60\"/>"
        << "switchToScene(Hall,12.5,-3,90,Slide,4,10,5,60,180,-20,75)";
    // Number formatting: a third is written with six digits as 0.333333, and the time 1000000
    // stays in plain digits, not in exponent form. The space in "Main Hall" does not call for
    // quotes.
    QTest::newRow("0 switch, walk through, fractions")
        << ActionMaker([] {
               auto *action = new LxActSwitchToPano;
               action->sceneName = QStringLiteral("Main Hall");
               action->transformType = LxActSwitchToPano::WalkThrough;
               action->transitionTime = 1000000;
               action->destYaw = 1.0f / 3;
               action->destFov = 45.5f;
               return action;
           })
        << 0 << "Link to a specified scene"
        << "<LinkPano SceneName=\"Main Hall\" TransformType=\"3\" TransitionTime=\"1000000\""
           " DestYaw=\"0.333333\" DestPitch=\"0\" DestFov=\"45.5\" SrcYaw=\"0\" SrcPitch=\"0\""
           " SrcFov=\"90\"/>"
        << "switchToScene(Main Hall,0,0,90,WalkThrough,1000000,0,0,90,0.333333,0,45.5)";
    // An effect number without a name is kept in the element as 7, while the call falls back to
    // FadeInFadeOut.
    QTest::newRow("0 switch, unknown effect")
        << ActionMaker([] {
               auto *action = new LxActSwitchToPano;
               action->transformType = 7;
               return action;
           })
        << 0 << "Link to a specified scene"
        << "<LinkPano SceneName=\"\" TransformType=\"7\" TransitionTime=\"2\" DestYaw=\"0\""
           " DestPitch=\"0\" DestFov=\"90\" SrcYaw=\"0\" SrcPitch=\"0\" SrcFov=\"90\"/>"
        << switchCall(QString());

    // Scene names that hold markers or call-text syntax.
    QTest::newRow("0 scene %2") << ActionMaker([] { return switchTo(QStringLiteral("%2")); })
        << 0 << "Link to a specified scene" << switchElement("%2") << switchCall("%2");
    // A marker between letters must come through both texts unchanged. It would be replaced if the
    // name were put into a template before a later arg() call filled the rest.
    QTest::newRow("0 scene a%1b") << ActionMaker([] { return switchTo(QStringLiteral("a%1b")); })
        << 0 << "Link to a specified scene" << switchElement("a%1b") << switchCall("a%1b");
    // The two outputs escape differently: the element uses XML's &quot;, while the call puts the
    // whole name in double quotes with a backslash before each inner one.
    QTest::newRow("0 scene with quotes")
        << ActionMaker([] { return switchTo(QStringLiteral("say \"hi\"")); })
        << 0 << "Link to a specified scene" << switchElement("say &quot;hi&quot;")
        << switchCall("\"say \\\"hi\\\"\"");
    // The last character is the hard case: a single backslash at the end would escape the closing
    // quote of the argument. The call therefore doubles both backslashes, while the element needs
    // no escape for them.
    QTest::newRow("0 scene with backslash")
        << ActionMaker([] { return switchTo(QStringLiteral("C:\\x\\")); })
        << 0 << "Link to a specified scene" << switchElement("C:\\x\\")
        << switchCall("\"C:\\\\x\\\\\"");
    // Without quotes the comma would read as the start of the next argument and the parenthesis as
    // the end of the call.
    QTest::newRow("0 scene with comma and parenthesis")
        << ActionMaker([] { return switchTo(QStringLiteral("Hall (north), 2")); })
        << 0 << "Link to a specified scene" << switchElement("Hall (north), 2")
        << switchCall("\"Hall (north), 2\"");
    QTest::newRow("0 scene with call separator")
        << ActionMaker([] { return switchTo(QStringLiteral("a_;b")); })
        << 0 << "Link to a specified scene" << switchElement("a_;b")
        << switchCall("\"a_\\u003bb\"");

    QTest::newRow("3 mute") << ActionMaker([] { return new LxActMuteSoundBehavior; })
        << 3 << "Mute Sound" << "<MuteSound/>" << "mute()";
    // The element keeps the full path, but the call takes only the file name and puts it behind
    // /resources/.
    QTest::newRow("4 play sound")
        << ActionMaker([] {
               auto *action = new LxActPlaySoundBehavior;
               action->path = QStringLiteral("D:/media/wind.mp3");
               return action;
           })
        << 4 << "Play Sound in the path " << "<PlaySound Path=\"D:/media/wind.mp3\"/>"
        << "playSound(/resources/wind.mp3)";
    // With no file name the call still names the folder, so the argument is never empty.
    QTest::newRow("4 play sound, no path") << ActionMaker([] { return new LxActPlaySoundBehavior; })
        << 4 << "Play Sound in the path " << "<PlaySound Path=\"\"/>" << "playSound(/resources/)";
    // The quotes go around the whole argument, folder included, and not just around the file name
    // that needs them.
    QTest::newRow("4 play sound, quote in file name")
        << ActionMaker([] {
               auto *action = new LxActPlaySoundBehavior;
               action->path = QStringLiteral("/media/it's.mp3");
               return action;
           })
        << 4 << "Play Sound in the path " << "<PlaySound Path=\"/media/it's.mp3\"/>"
        << "playSound(\"/resources/it's.mp3\")";
    // One class serves both viewers: the constructor's 0 or 1 picks the kind, the element name and
    // the call.
    QTest::newRow("5 map viewer") << ActionMaker([] { return new LxActShowHideViewer(0); })
        << 5 << "show/hide Map Viewer" << "<MapViewer MapType=\"0\"/>" << "showMapviewer()";
    QTest::newRow("6 web map viewer") << ActionMaker([] { return new LxActShowHideViewer(1); })
        << 6 << "show/hide Google Map Viewer" << "<GoogleMapViewer MapType=\"1\"/>"
        << "showGoogleMapviewer()";
    // A script is not treated as a name: it goes into the call as it is, with its quotes, commas
    // and %1, and without quotes around it. Only the element escapes it, for XML.
    QTest::newRow("7 script")
        << ActionMaker([] {
               auto *action = new LxActExecuteScript;
               action->script = QStringLiteral("show(\"a\", 2); f(%1)");
               return action;
           })
        << 7 << "To execute JavaScript"
        << "<ExecuteScriptAction Script=\"show(&quot;a&quot;, 2); f(%1)\"/>"
        << "ExecuteScript(show(\"a\", 2); f(%1))";
    // The scale and the image path are found only in the element; the call passes nothing but the
    // window name.
    QTest::newRow("8 pop image")
        << ActionMaker([] {
               auto *action = new LxActPopupImage;
               action->windowName = QStringLiteral("Gallery");
               action->scaleFactor = 2.5f;
               action->imagePath = QStringLiteral("resource/image/a.png");
               return action;
           })
        << 8 << "Pop a specified image"
        << "<PopImage windowName=\"Gallery\" scalefactor=\"2.5\" ImagePath=\"resource/image/a.png\"/>"
        << "popupWindow(Gallery)";
    // The name also ends in a backslash, which is what brings on the quotes in the call; the
    // marker alone would not. The scale and path left unset show the fresh values 1 and empty.
    QTest::newRow("8 pop image named a%1b")
        << ActionMaker([] {
               auto *action = new LxActPopupImage;
               action->windowName = QStringLiteral("a%1b\\");
               return action;
           })
        << 8 << "Pop a specified image"
        << "<PopImage windowName=\"a%1b\\\" scalefactor=\"1\" ImagePath=\"\"/>"
        << "popupWindow(\"a%1b\\\\\")";

    // The arguments after the name are effect, time, road, anchor, offset and size. Effect 0 is
    // given as -1, and road 3 stays 3. Anchor 4 is the centre of the 800 x 600 stage, so the
    // position (160, 140) becomes 160 - 400 = -240 and 140 - 300 = -160.
    QTest::newRow("9 show window")
        << ActionMaker([] { return popup(9, {QStringLiteral("PopupWindow1")}); })
        << 9 << "Show PopupWindow"
        << "<PopWindow Type=\"9\" PopupWndList=\"PopupWindow1\" EffectTime=\"2\" Effect=\"0\""
           " FlyEnterPoint=\"3\"/>"
        << "openPopupWindow(PopupWindow1,-1,2,3,4,-240,-160,480,320)";
    // The numbers in the call are not the stored ones shifted evenly: effect 3 stays 3, although
    // 0, 1 and 2 become -1, 0 and 1 in the other rows. Road 7 becomes 8.
    QTest::newRow("10 hide window, expand, road 7")
        << ActionMaker([] { return popup(10, {QStringLiteral("PopupWindow1")}, 3, 7, 5); })
        << 10 << "Hide PopupWindow"
        << "<PopWindow Type=\"10\" PopupWndList=\"PopupWindow1\" EffectTime=\"5\" Effect=\"3\""
           " FlyEnterPoint=\"7\"/>"
        << "closePopupWindow(PopupWindow1,3,5,8,4,-240,-160,480,320)";
    // The action lists a%1b first, yet the call for %2 comes first, because the document has it
    // earlier. Road 4 becomes 5, while 0 and 3 stay as they are in the other rows. Window a%1b is
    // anchored at the bottom right: 700 - 800 = -100 and 500 - 600 = -100.
    QTest::newRow("11 toggle windows named %2 and a%1b, fly right to left")
        << ActionMaker([] { return popup(11, {QStringLiteral("a%1b"), QStringLiteral("%2")}, 2, 4); })
        << 11 << "Show and Hide PopupWindow"
        << "<PopWindow Type=\"11\" PopupWndList=\"a%1b;%2\" EffectTime=\"2\" Effect=\"2\""
           " FlyEnterPoint=\"4\"/>"
        << "showHidePopupWindow(%2,1,2,5,0,10,20,100,50)"
           "_;showHidePopupWindow(a%1b,1,2,5,8,-100,-100,480.5,40)";
    // The stored list keeps the action's order and the calls take the document's. The offsets show
    // two more corners: anchor 2 subtracts the full width, 0 - 800 = -800, and anchor 6 the full
    // height, 5 - 600 = -595.
    QTest::newRow("9 windows with quote and backslash, fade")
        << ActionMaker([] {
               return popup(9, {QStringLiteral("C:\\pop"), QStringLiteral("say \"hi\"")}, 1, 0);
           })
        << 9 << "Show PopupWindow"
        << "<PopWindow Type=\"9\" PopupWndList=\"C:\\pop;say &quot;hi&quot;\" EffectTime=\"2\""
           " Effect=\"1\" FlyEnterPoint=\"0\"/>"
        << "openPopupWindow(\"say \\\"hi\\\"\",0,2,0,2,-800,0,10,10)"
           "_;openPopupWindow(\"C:\\\\pop\",0,2,0,6,5,-595,10,10)";

    // Six classes cover twelve kinds: each is made with 0 for the scene or 1 for the map, and the
    // map's number is the scene's plus 13, as in 12 and 25. The descriptions are compared letter
    // for letter, so their spacing and capitals belong to the expected text.
    const struct
    {
        const char *row;
        std::function<LxAction *(int)> make;
        int sceneCode;
        const char *sceneElement;
        const char *sceneDescription;
        int mapCode;
        const char *mapElement;
        const char *mapDescription;
        const char *verb;
    } motions[] = {
        {"left", [](int t) { return new LxActLeftBehavior(t); }, 12, "LeftScene",
         "To turn left at the scene ", 25, "LeftMap", "To turn left at the  Map", "left"},
        {"right", [](int t) { return new LxActRightBehavior(t); }, 13, "RightScene",
         "To turn right at the Scene", 26, "RightMap", "To turn right at the Map", "right"},
        {"up", [](int t) { return new LxActUpBehavior(t); }, 14, "UpScene",
         "To move upwards at the Scene", 27, "UpMap", "To move upwards at the Map", "up"},
        {"down", [](int t) { return new LxActDownBehavior(t); }, 15, "DownScene",
         "To move downwards at the scene", 28, "DownMap", "To move downwards at the map", "down"},
        {"zoom in", [](int t) { return new LxActZoomInBehavior(t); }, 16, "ZoomInScene",
         "To zoom in the scene", 29, "ZoomInMap", "To zoom in the map", "zoomIn"},
        {"zoom out", [](int t) { return new LxActZoomOutBehavior(t); }, 17, "ZoomOutScene",
         "To zoom out the scene", 30, "ZoomOutMap", "To zoom out the map", "zoomOut"},
    };
    for (const auto &motion : motions) {
        // The makers run after this function has returned and motions is gone. The lambdas below
        // therefore capture a copy; a reference would dangle.
        const auto make = motion.make;
        // addRow() formats its name like printf, which newRow() does not. The first pair gives "12
        // left scene" and "25 left map".
        QTest::addRow("%d %s scene", motion.sceneCode, motion.row)
            << ActionMaker([make] { return make(0); }) << motion.sceneCode
            << QString::fromLatin1(motion.sceneDescription)
            << QStringLiteral("<%1 Type=\"0\"/>").arg(QLatin1String(motion.sceneElement))
            << QStringLiteral("%1(10)").arg(QLatin1String(motion.verb));
        // The map form differs in the call only by a second argument, MapViewer, after the same
        // 10.
        QTest::addRow("%d %s map", motion.mapCode, motion.row)
            << ActionMaker([make] { return make(1); }) << motion.mapCode
            << QString::fromLatin1(motion.mapDescription)
            << QStringLiteral("<%1 Type=\"1\"/>").arg(QLatin1String(motion.mapElement))
            << QStringLiteral("%1(10,MapViewer)").arg(QLatin1String(motion.verb));
    }

    QTest::newRow("18 full screen") << ActionMaker([] { return new LxActFullScreenBehavior; })
        << 18 << "To switch from full screen or the original size." << "<FullScreen Type=\"0\"/>"
        << "fullScreen(sceneViewer)";
    QTest::newRow("19 play/pause") << ActionMaker([] { return new LxActPlayPauseMovieBehavior; })
        << 19 << "Play/Pause Movie" << "<PlayPauseMovie/>" << "playPauseMovie(Tour,false)";
    QTest::newRow("20 next") << ActionMaker([] { return new LxActNextSceneBehavior; })
        << 20 << "Go to the next scene" << "<NextScene/>" << "nextScene()";
    // XML names are case-sensitive, so the small first letter of this element is part of the
    // stored form that the factory has to recognise.
    QTest::newRow("21 previous") << ActionMaker([] { return new LxActPreviousSceneBehavior; })
        << 21 << "Go to the previous scene" << "<previousScene/>" << "previousScene()";
    QTest::newRow("22 reset") << ActionMaker([] { return new LxActResetBehavior; })
        << 22 << "Reset current Scene" << "<ResetScene/>" << "reset()";
    QTest::newRow("23 stop") << ActionMaker([] { return new LxActStopBehavior; })
        << 23 << "To stop the auto-rotation Scene" << "<StopScene/>" << "stop()";
    QTest::newRow("24 hotspots") << ActionMaker([] { return new LxActShowHideHotspotBehavior; })
        << 24 << "Show or hide hotspot in Scene" << "<ShowHidenHotSpot/>"
        << "showHideHotspot(scene,All)";
}

// Takes one action through its whole life: fresh, written, read back and cloned. The same element
// and call text are expected at each stage, so a field lost in reading or cloning shows up as a
// difference.
void TestActionKinds::everyKind()
{
    QFETCH(ActionMaker, make);
    QFETCH(int, type);
    QFETCH(QString, description);
    QFETCH(QString, element);
    QFETCH(QString, call);

    std::unique_ptr<LxAction> action(make());
    QCOMPARE(action->type, type);
    QCOMPARE(action->description, description);
    QVERIFY(!LxAction::typeName(*action).isEmpty());
    QCOMPARE(written(*action), element);
    QCOMPARE(action->callString(), call);

    // The stored form reads back into the same kind, which writes the same
    // element and, on the same item, gives the same call text.
    std::unique_ptr<LxAction> reread = readBack(element);
    // QVERIFY leaves the function when it fails, so the lines below never use a null action.
    QVERIFY(reread);
    QCOMPARE(reread->type, type);
    QCOMPARE(reread->description, description);
    QCOMPARE(written(*reread), element);
    // Pitch and yaw come from the item that carries the action and are not in the element. Without
    // this copy, the "switch to Hall" row would give 0,0 in place of 12.5,-3.
    reread->pitch = action->pitch;
    reread->yaw = action->yaw;
    QCOMPARE(reread->callString(), call);

    // A clone is equal and independent.
    std::unique_ptr<LxAction> copy(action->clone());
    // typeid of a reference to a polymorphic object gives the class of the object itself, so a
    // clone made as a base class would be caught. The references also keep a call through the
    // smart pointer out of the typeid expression.
    const LxAction &original = *action;
    const LxAction &copied = *copy;
    QVERIFY(typeid(copied) == typeid(original));
    QCOMPARE(copy->type, type);
    QCOMPARE(written(*copy), element);
    QCOMPARE(copy->callString(), call);
    // The clone is changed last, after its comparisons; the original must not follow.
    copy->description = QStringLiteral("changed");
    QCOMPARE(action->description, description);
}

// With the Walk effect callString() also changes the action: it replaces the source view with the
// item's yaw and pitch and a field of view of 90. The values 77, 5 and 40 set here must therefore
// be gone afterwards.
void TestActionKinds::walkTakesSourceViewFromItem()
{
    LxActSwitchToPano action;
    action.sceneName = QStringLiteral("Yard");
    action.transformType = LxActSwitchToPano::Walk;
    action.srcYaw = 77;
    action.srcPitch = 5;
    action.srcFov = 40;
    action.yaw = 30;
    action.pitch = -10;
    // The item's view appears twice, as the first three numbers and again as the source view, each
    // time with pitch -10 turned into 10.
    QCOMPARE(action.callString(), QStringLiteral("switchToScene(Yard,30,10,90,Walk,2,30,10,90,0,0,90)"));
    // The source view stays in the action and is saved with it.
    QCOMPARE(action.srcYaw, 30.0f);
    // The stored pitch keeps the item's sign; only the call text turns it round.
    QCOMPARE(action.srcPitch, -10.0f);
    QCOMPARE(action.srcFov, 90.0f);
    QVERIFY(written(action).contains(QStringLiteral("SrcYaw=\"30\" SrcPitch=\"-10\" SrcFov=\"90\"")));
}

// The numbers run from 0 to 30. Those just outside, -1 and 31, give an empty name and no failure,
// and so does an action whose type is KindNone.
void TestActionKinds::typeNames()
{
    QCOMPARE(LxAction::typeName(0), QStringLiteral("Link to panorama"));
    QCOMPARE(LxAction::typeName(1), QStringLiteral("Link to map"));
    QCOMPARE(LxAction::typeName(2), QStringLiteral("Link to tour"));
    QCOMPARE(LxAction::typeName(11), QStringLiteral("show and hide popup Window"));
    QCOMPARE(LxAction::typeName(30), QStringLiteral("Zoom Out Map"));
    QCOMPARE(LxAction::typeName(31), QString());
    QCOMPARE(LxAction::typeName(-1), QString());
    LxActPopupWnd action;
    action.setType(LxAction::KindNone);
    QCOMPARE(LxAction::typeName(action), QString());
}

// Each row gives an element as it may be found and the form it takes when written again, which
// shows what was read for missing or malformed attributes.
void TestActionKinds::readingIsLenient_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("rewritten");

    // A missing number is read as 0 and does not keep the value of a fresh action: time 2 and
    // DestFov 90 both become 0. SrcFov still comes out as 90, the value that
    // narrowSourceFovIsStoredAs90() expects for a narrow one.
    QTest::newRow("switch with only a scene name")
        << "<LinkPano SceneName=\"Hall\"/>"
        << "<LinkPano SceneName=\"Hall\" TransformType=\"0\" TransitionTime=\"0\" DestYaw=\"0\""
           " DestPitch=\"0\" DestFov=\"0\" SrcYaw=\"0\" SrcPitch=\"0\" SrcFov=\"90\"/>";
    // Text that is no number gives 0, and "1e2" is read as 100. The time is unsigned with 32 bits,
    // so -1 wraps to 4294967295. The unknown attribute Extra is dropped without an error.
    QTest::newRow("switch with malformed numbers, negative time")
        << "<LinkPano SceneName=\"x\" TransformType=\"two\" TransitionTime=\"-1\" DestYaw=\"1e2\""
           " DestFov=\"wide\" SrcFov=\"45.5\" Extra=\"1\"/>"
        << "<LinkPano SceneName=\"x\" TransformType=\"0\" TransitionTime=\"4294967295\""
           " DestYaw=\"100\" DestPitch=\"0\" DestFov=\"0\" SrcYaw=\"0\" SrcPitch=\"0\""
           " SrcFov=\"45.5\"/>";
    // The missing scale becomes 0, although a fresh image action has 1.
    QTest::newRow("pop image without scale") << "<PopImage windowName=\"w\"/>"
        << "<PopImage windowName=\"w\" scalefactor=\"0\" ImagePath=\"\"/>";
    QTest::newRow("window list missing")
        << "<PopWindow Type=\"10\"/>"
        << "<PopWindow Type=\"10\" PopupWndList=\"\" EffectTime=\"0\" Effect=\"0\" FlyEnterPoint=\"0\"/>";
    // The empty name between the two semicolons stays in the list; dropping it would turn "a;;b"
    // into "a;b".
    QTest::newRow("window list with an empty name")
        << "<PopWindow Type=\"9\" PopupWndList=\"a;;b\" EffectTime=\"1\" Effect=\"1\" FlyEnterPoint=\"1\"/>"
        << "<PopWindow Type=\"9\" PopupWndList=\"a;;b\" EffectTime=\"1\" Effect=\"1\" FlyEnterPoint=\"1\"/>";
    // The type is not taken over from the element: full screen is written with 0 whatever was
    // read.
    QTest::newRow("full screen with another type") << "<FullScreen Type=\"7\"/>"
        << "<FullScreen Type=\"0\"/>";
}

void TestActionKinds::readingIsLenient()
{
    QFETCH(QString, element);
    QFETCH(QString, rewritten);
    std::unique_ptr<LxAction> action = readBack(element);
    QVERIFY(action);
    QCOMPARE(written(*action), rewritten);
}

// Stored elements, one a file, whose action once came back changed after
// being written and read again.
void TestActionKinds::storedFormReadsBack_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(TestSupport::dataPath(QStringLiteral("actions/readback")));
    const QStringList names = folder.entryList({QStringLiteral("*.xml")}, QDir::Files);
    // Fails at once when the folder is missing or holds no XML file, so that a wrong data path
    // cannot pass for a test without cases.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// The first writing is compared with the second and not with the file, since reading is lenient
// and the file's own form may differ from the written one.
void TestActionKinds::storedFormReadsBack()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::unique_ptr<LxAction> action = readBack(QString::fromUtf8(file.readAll()));
    QVERIFY(action);
    const QString stored = written(*action);
    std::unique_ptr<LxAction> again = readBack(stored);
    QVERIFY(again);
    QCOMPARE(written(*again), stored);
}

// Where the element name and the type attribute disagree, the name wins. The objects are made by
// hand for the other target, which the factory would not do, to show that readXml() corrects them.
void TestActionKinds::motionAndViewerFollowElementName()
{
    QXmlStreamReader reader(QStringLiteral("<ZoomOutMap Type=\"0\"/>"));
    reader.readNextStartElement();
    LxActZoomOutBehavior zoomOut(0);
    zoomOut.readXml(&reader);
    QCOMPARE(zoomOut.type, 30);
    QCOMPARE(zoomOut.target, 1);
    // Reading changes the type and the target but leaves the description that the constructor set
    // for the scene.
    QCOMPARE(zoomOut.description, QStringLiteral("To zoom out the scene"));
    QCOMPARE(zoomOut.callString(), QStringLiteral("zoomOut(10,MapViewer)"));

    QXmlStreamReader viewerReader(QStringLiteral("<GoogleMapViewer MapType=\"0\"/>"));
    viewerReader.readNextStartElement();
    // Made as the map viewer and read with MapType 0, it still becomes the web map viewer because
    // of the element name.
    LxActShowHideViewer viewer(0);
    viewer.readXml(&viewerReader);
    QCOMPARE(viewer.type, 6);
    QCOMPARE(viewer.mapType, 1);

    // A window action without a Type keeps its first description and calls nothing.
    std::unique_ptr<LxAction> untyped = readBack(QStringLiteral("<PopWindow PopupWndList=\"PopupWindow1\"/>"));
    QCOMPARE(untyped->type, 0);
    QCOMPARE(untyped->description, QStringLiteral("Popup Windows"));
    // With type 0 there is no function name, so only the argument list is left. The missing
    // numbers are read as 0: effect 0 gives -1, while time and road stay 0.
    QCOMPARE(untyped->callString(), QStringLiteral("(PopupWindow1,-1,0,0,4,-240,-160,480,320)"));
}

// The replacement happens only in what is written: 5 goes out as 90, but the member still holds 5.
// A value of 10 is wide enough to be stored as it is.
void TestActionKinds::narrowSourceFovIsStoredAs90()
{
    LxActSwitchToPano action;
    action.srcFov = 5;
    QVERIFY(written(action).contains(QStringLiteral("SrcFov=\"90\"")));
    QCOMPARE(action.srcFov, 5.0f);
    action.srcFov = 10;
    QVERIFY(written(action).contains(QStringLiteral("SrcFov=\"10\"")));
}

// The calls follow the document's windows, and each window is called as often as the action names
// it. The list B, Gone, A, B therefore gives A, B, B, and the name without a window gives nothing.
void TestActionKinds::popupCallsFollowDocumentOrder()
{
    // Declared before the action that is given its address, so it is destroyed after it.
    StageWindows document;
    document.windows = {
        {QStringLiteral("A"), 0, QPointF(1, 2), QSizeF(3, 4)},
        {QStringLiteral("B"), 0, QPointF(5, 6), QSizeF(7, 8)},
    };
    LxActPopupWnd action;
    action.setDocument(&document);
    action.popupWndList = QStringList{QStringLiteral("B"), QStringLiteral("Gone"),
                                      QStringLiteral("A"), QStringLiteral("B")};
    QCOMPARE(action.callString(), QStringLiteral("openPopupWindow(A,-1,2,3,0,1,2,3,4)"
                                                 "_;openPopupWindow(B,-1,2,3,0,5,6,7,8)"
                                                 "_;openPopupWindow(B,-1,2,3,0,5,6,7,8)"));
    // When no name has a window the text is empty, without a stray separator.
    action.popupWndList = QStringList{QStringLiteral("Gone")};
    QCOMPARE(action.callString(), QString());
}

// Both are needed: without a document there is nothing to look the names up in, and without names
// there is nothing to call. Either lack gives an empty text.
void TestActionKinds::popupCallNeedsDocumentAndNames()
{
    LxActPopupWnd action;
    action.popupWndList = QStringList{QStringLiteral("PopupWindow1")};
    QCOMPARE(action.callString(), QString());
    action.setDocument(&stageWindows);
    QVERIFY(!action.callString().isEmpty());
    action.popupWndList.clear();
    QCOMPARE(action.callString(), QString());
}

// Each name given takes out one entry, the first that matches: a, b, a without "a" leaves b, a. An
// unknown name changes nothing. The result is true only when the list is empty afterwards, here on
// the third call.
void TestActionKinds::removeWindows()
{
    LxActPopupWnd action;
    action.popupWndList = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    QVERIFY(!action.removeWindows({QStringLiteral("a")}));
    QCOMPARE(action.popupWndList, QStringList({QStringLiteral("b"), QStringLiteral("a")}));
    QVERIFY(!action.removeWindows({QStringLiteral("x")}));
    QVERIFY(action.removeWindows({QStringLiteral("a"), QStringLiteral("b")}));
    QVERIFY(action.popupWndList.isEmpty());
}

// Anchors number a grid of three by three, row by row from the top left. Each column to the right
// subtracts half the stage width, and each row down half the height.
void TestActionKinds::anchorOffset_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("stageWidth");
    QTest::addColumn<int>("outX");
    QTest::addColumn<int>("outY");

    // y is 30 on a stage 601 high throughout.
    QTest::newRow("top-left") << 10 << 0 << 800 << 10 << 30;
    // 10 - 400.5 is -390.5, which becomes -390; rounding down would give -391.
    QTest::newRow("top-centre truncates toward zero") << 10 << 1 << 801 << -390 << 30;
    QTest::newRow("top-right") << 10 << 2 << 800 << -790 << 30;
    // Shows that the fraction is cut after the subtraction: 410 - 400.5 = 9.5 gives 9, where
    // halving 801 in whole numbers first would give 10. For y, 30 - 300.5 = -270.5 gives -270.
    QTest::newRow("centre") << 410 << 4 << 801 << 9 << -270;
    QTest::newRow("bottom-left") << 10 << 6 << 800 << 10 << -571;
    QTest::newRow("bottom-right") << 10 << 8 << 800 << -790 << -571;
    // Numbers outside 0 to 8 write nothing, so the -1 that anchorOffset() sets beforehand is still
    // there.
    QTest::newRow("outside the grid leaves the outputs") << 10 << 9 << 800 << -1 << -1;
    QTest::newRow("negative anchor leaves the outputs") << 10 << -1 << 800 << -1 << -1;
}

void TestActionKinds::anchorOffset()
{
    QFETCH(int, x);
    QFETCH(int, anchor);
    QFETCH(int, stageWidth);
    int outX = -1;
    int outY = -1;
    LxActPopupWnd::anchorOffset(x, 30, anchor, stageWidth, 601, &outX, &outY);
    QTEST(outX, "outX");
    QTEST(outY, "outY");
}

// The counter is shared by all image actions and goes up with each construction, which gives every
// new window a name of its own.
void TestActionKinds::popupImageNamesCountConstructions()
{
    // Read at the start and not assumed, because earlier tests in the same process have already
    // made image actions.
    const int next = LxActPopupImage::nameCounter;
    LxActPopupImage first;
    LxActPopupImage second;
    QCOMPARE(first.windowName, QStringLiteral("popWindow%1").arg(next));
    QCOMPARE(second.windowName, QStringLiteral("popWindow%1").arg(next + 1));
    // A clone keeps the name of its original and takes no number, so the count at the end is
    // three: first, second and the one read back.
    std::unique_ptr<LxAction> copy(first.clone());
    QCOMPARE(static_cast<LxActPopupImage *>(copy.get())->windowName, first.windowName);
    // Reading takes a number too, although the stored name replaces it.
    std::unique_ptr<LxAction> reread = readBack(QStringLiteral("<PopImage windowName=\"w\"/>"));
    QCOMPARE(static_cast<LxActPopupImage *>(reread.get())->windowName, QStringLiteral("w"));
    QCOMPARE(static_cast<LxActPopupImage *>(reread.get())->width, 400);
    QCOMPARE(LxActPopupImage::nameCounter, next + 3);
}

// A name goes into a call bare unless it holds a character that would upset the call text; then
// the whole of it is put in double quotes and the awkward characters are escaped.
void TestActionKinds::nameArgument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("argument");

    QTest::newRow("plain") << "Main Hall" << "Main Hall";
    QTest::newRow("empty") << "" << "";
    // Neither place markers nor letters outside ASCII are a reason for quotes.
    QTest::newRow("markers and non-ASCII") << "%1 Café %2" << "%1 Café %2";
    QTest::newRow("double quote") << "a\"b" << "\"a\\\"b\"";
    QTest::newRow("single quote") << "it's" << "\"it's\"";
    QTest::newRow("backslash") << "a\\b" << "\"a\\\\b\"";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("parentheses") << "f(x)" << "\"f(x)\"";
    QTest::newRow("call separator") << "a_;b" << "\"a_\\u003bb\"";
    // The line break becomes the two characters \n, so that the argument stays on one line.
    QTest::newRow("line break") << "a\nb" << "\"a\\nb\"";
    // U+2028 ends a line as well, so it is escaped by its code, unlike other characters outside
    // ASCII such as the é above.
    QTest::newRow("line separator") << QString(QChar(0x2028)) << "\"\\u2028\"";
}

void TestActionKinds::nameArgument()
{
    QFETCH(QString, name);
    QTEST(LxAction::nameArgument(name), "argument");
}

// Runs with a QCoreApplication only, so the tests need no display; a test that made a widget could
// not run under it.
QTEST_GUILESS_MAIN(TestActionKinds)
#include "tst_actionkinds.moc"
