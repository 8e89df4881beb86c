/*
 * Checks what FlashPublisher::writeItems produces for buttons, images, text areas, combo boxes and
 * pop-up windows: the XML nodes, the picture files made on the way and the list of files
 * registered for packing. A test builds a NodeProject in a temporary folder, sets up widgets, and
 * passes them to write(), which has the publisher write into memory and parses the result back
 * into a FlashNode tree. The tree, the publisher's resourceFiles and the project folder on disk
 * are then compared with literal expectations. The widgets are inspected again too, since
 * publishing may store a default picture in them. The order of child elements and of registered
 * files is part of what is compared, so reordering the publisher's output makes these tests fail.
 */
#include "actions/lxaction.h"
#include "awkwardnames.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/lxtour.h"
#include "document/popwindow.h"
#include "document/userpreferences.h"
#include "flashtourreader.h"
#include "projectfile/projectserializer.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/imageitem.h"
#include "widgets/textareaitem.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QtTest>

namespace {

// Returns a marker for a file that can't be opened, so a missing file doesn't compare equal to an
// empty one. Two missing files do compare equal, so a caller that needs the file must check that
// it exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A project folder with the default pictures in a Resources folder beside
// it, and a publisher of its document.
class NodeProject
{
public:
    // The document is given the path of a project file that is not created here, so projectFiles()
    // lists only what a test or the publisher puts there.
    NodeProject()
    {
        QDir(root.path()).mkpath(QStringLiteral("project/resource/image"));
        // Kept as a flag because a constructor can't use QVERIFY; a test that needs the default
        // pictures checks it.
        resourcesReady = TestSupport::installDefaultPictures(root.filePath(QStringLiteral("Resources")));
        document = std::make_unique<LxDocument>(root.filePath(QStringLiteral("project/tour.lx")));
        publisher = std::make_unique<FlashPublisher>(document.get());
        // Lies beside the project folder, not in it, so anything written there stays out of
        // projectFiles().
        publisher->flashFolder = root.filePath(QStringLiteral("out/Flash"));
    }

    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }
    QString generated(const QString &fileName) const
    {
        return path(QStringLiteral("resource/image/generated/") + fileName);
    }

    // The nodes written for the list, as the children of one element.
    FlashNode write(const QVector<WidgetItem *> &items, const QString &scope = QString())
    {
        // The publisher writes through a stream writer, so an in-memory buffer is enough. The
        // start and end element around the call give the items a single root, without which
        // several items would not be well-formed XML.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&buffer);
        writer.writeStartElement(QStringLiteral("Items"));
        publisher->writeItems(scope, items, &writer);
        writer.writeEndElement();
        QString error;
        FlashNode parsed = FlashTourReader::parse(buffer.data(), &error);
        // A parse error only warns here, as this function has to return a node. The test then
        // fails in its own comparisons: callers take children.value(0), which yields a default
        // node when the list is empty.
        if (!error.isEmpty())
            qWarning() << "description does not parse:" << error;
        return parsed;
    }

    // The registered files, relative to the project folder.
    QStringList registered() const
    {
        // An empty entry is passed on as an empty string, so the expected lists can show where the
        // publisher registered a path for a hint without a picture.
        QStringList files;
        const QDir project(document->projectFolder());
        for (const QString &file : std::as_const(publisher->resourceFiles))
            files << (file.isEmpty() ? QString() : project.relativeFilePath(file));
        return files;
    }

    // The paths just as registered, for files outside the project folder such as the close
    // button's pictures, where a relative path would be awkward to compare.
    QStringList resourceFiles() const
    {
        return QStringList(publisher->resourceFiles.cbegin(), publisher->resourceFiles.cend());
    }

    // Every file below the project folder, relative to it.
    QStringList projectFiles() const
    {
        QStringList files;
        const QDir project(document->projectFolder());
        // Hidden files are included, so a stray dot file left behind by publishing would show up
        // as well.
        QDirIterator it(project.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << project.relativeFilePath(it.next());
        // QDirIterator promises no order, so the list is sorted; an expected list must be sorted
        // the same way before it is compared.
        files.sort();
        return files;
    }

    // Members are destroyed in reverse order: the publisher, which was given a plain pointer to
    // the document, goes first, then the document, then the folder on disk. Keep this order of
    // declaration.
    QTemporaryDir root;
    bool resourcesReady = false;
    std::unique_ptr<LxDocument> document;
    std::unique_ptr<FlashPublisher> publisher;
};

// Gathers one value per name, in the order asked, so that a single QCOMPARE covers many elements.
// A name may also be a path to a nested element, such as "listen/target".
QStringList values(const FlashNode &node, const QStringList &names)
{
    QStringList found;
    for (const QString &name : names)
        found << node.value(name);
    return found;
}

// Looks at direct children only and keeps their order. The count of the result tells whether an
// element carries exactly one action.
QStringList actionTexts(const FlashNode &node)
{
    QStringList calls;
    for (const FlashNode &child : node.children) {
        if (child.name == QLatin1String("action"))
            calls << child.text;
    }
    return calls;
}

// The arguments of one call text "name(a,b,...)", a quoted first argument
// read as the script literal it is.
QStringList callArguments(const QString &call, const QString &function)
{
    // A text that isn't a call of the function gives a one-element list with a readable marker, so
    // the caller's QCOMPARE fails and prints the reason.
    if (!call.startsWith(function + QLatin1Char('(')) || !call.endsWith(QLatin1Char(')')))
        return {QStringLiteral("<not a call of %1>").arg(function)};
    // Drops the function name with its opening parenthesis and the last closing one. Parentheses
    // inside a quoted name are untouched.
    QString rest = call.mid(function.size() + 1).chopped(1);
    QString first;
    if (rest.startsWith(QLatin1Char('"'))) {
        // Finds the closing quote, starting after the opening one and stepping over a backslash
        // together with the character it escapes. For "a\"b",3 the index goes 1, 2, 4, 5: the
        // quote at 3 is escaped and the one at 5 ends the literal.
        int end = 1;
        while (end < rest.size() && rest.at(end) != QLatin1Char('"'))
            end += rest.at(end) == QLatin1Char('\\') ? 2 : 1;
        // The literal, quotes included, is wrapped in brackets to make a JSON array of one string,
        // which lets the JSON parser undo the escapes. If it doesn't parse, the array is empty and
        // the marker below is returned instead.
        const QJsonDocument literal = QJsonDocument::fromJson("[" + rest.left(end + 1).toUtf8() + "]");
        first = literal.array().at(0).toString(QStringLiteral("<bad literal>"));
        rest = rest.mid(end + 1);
    } else {
        // Without a comma the index is -1, for which left() and mid() both return the whole
        // string; the check below then reports the missing arguments.
        const int comma = rest.indexOf(QLatin1Char(','));
        first = rest.left(comma);
        rest = rest.mid(comma);
    }
    if (!rest.startsWith(QLatin1Char(',')))
        return {QStringLiteral("<no arguments after the first>")};
    // The remaining arguments are split at every comma, so they have to be plain values such as
    // numbers. One too many or too few changes the length of the list and fails the comparison.
    return QStringList{first} + rest.mid(1).split(QLatin1Char(','));
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot of the same name without the ending then runs once per row, reading
// the columns with QFETCH by name and type.
class TestFlashNodesA : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void buttonStatePictures_data();
    void buttonStatePictures();
    void toggleButtonHintsAndPictures();
    void imagePicture_data();
    void imagePicture();
    void stretchedImageWithoutItsPicture();
    void textAreaPictures_data();
    void textAreaPictures();
    void comboBoxListings_data();
    void comboBoxListings();
    void popupWindowCloseButtonAndChildren();
    void popupWindowWithoutCloseButton();
    void publishingStoresOnlyTheButtonDefault();
    void awkwardNamesStayInTheirFolderAndCall_data();
    void awkwardNamesStayInTheirFolderAndCall();
};

// QtTest calls this once before the other test functions, so the configuration is isolated before
// a document or publisher is created.
void TestFlashNodesA::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestFlashNodesA::buttonStatePictures_data()
{
    // Normal, press and over; "<project>" stands for the project folder.
    QTest::addColumn<QStringList>("states");
    // The file names expected in the normalImg, pressImg and overImg elements, in that order.
    QTest::addColumn<QStringList>("names");
    // Begins with an empty path, that of the hint without a picture. The pictures follow in the
    // order normal, over, press, each registered once however many states show it.
    QTest::addColumn<QStringList>("registered");
    // What the button's normalImage holds after writing. An imported default is stored there with
    // native separators; a picture already set stays as it was.
    QTest::addColumn<QString>("storedNormal");

    const QString picture = QStringLiteral("resource/image/door.png");
    const QString copy = QStringLiteral("resource/image/button_normal.png");
    QTest::newRow("no pictures: the default imported, named thrice, registered once")
        << QStringList{QString(), QString(), QString()}
        << QStringList{"button_normal.png", "button_normal.png", "button_normal.png"}
        << QStringList{QString(), copy} << QDir::toNativeSeparators(copy);
    QTest::newRow("only a normal picture: the others show the default")
        << QStringList{picture, QString(), QString()}
        << QStringList{"door.png", "button_normal.png", "button_normal.png"}
        << QStringList{QString(), picture, copy} << picture;
    // The second spelling is an absolute path and the others are relative. Both lead to the same
    // file, so a single entry is expected.
    QTest::newRow("one picture for every state, spelt two ways")
        << QStringList{picture, QStringLiteral("<project>") + picture, picture} << QStringList{"door.png", "door.png", "door.png"}
        << QStringList{QString(), picture} << picture;
    // The states are given as normal, press, over, but up.png (over) is registered before down.png
    // (press).
    QTest::newRow("three pictures: normal, over, press")
        << QStringList{picture, QStringLiteral("resource/image/down.png"), QStringLiteral("resource/image/up.png")}
        << QStringList{"door.png", "down.png", "up.png"}
        << QStringList{QString(), picture, "resource/image/up.png", "resource/image/down.png"} << picture;
}

void TestFlashNodesA::buttonStatePictures()
{
    QFETCH(QStringList, states);
    QFETCH(QStringList, names);
    QFETCH(QStringList, registered);
    QFETCH(QString, storedNormal);

    NodeProject project;
    // Without the installed default picture there would be nothing to import, and the failure
    // further down would be misleading.
    QVERIFY(project.resourcesReady);
    // The temporary folder isn't known when the rows are made, so the placeholder is filled in
    // here. "<project>" has nine characters, hence mid(9).
    for (QString &state : states) {
        if (state.startsWith(QLatin1String("<project>")))
            state = project.path(state.mid(9));
    }
    ButtonItem button;
    button.name = QStringLiteral("Go");
    button.normalImage = states.at(0);
    button.pressImage = states.at(1);
    button.overImage = states.at(2);
    button.setPos(10, 20);

    const FlashNode node = project.write({&button}).children.value(0);
    QCOMPARE(node.childNames(),
             (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds", "hintTriggerTime",
                          "hintDisplayTime", "hint", "ButtonType", "tabGroup", "normalImg", "pressImg", "overImg"}));
    // Bounds are x, y, width and height: the position set above and the button's default size of
    // 32 by 32. The hint times are the defaults in milliseconds.
    QCOMPARE(values(node, {"className", "zOrder", "bounds", "hintTriggerTime", "hintDisplayTime", "ButtonType"}),
             (QStringList{"NormalButton", "2", "10,20,32,32", "500", "2000", "Default"}));
    QCOMPARE(values(node, {"normalImg", "pressImg", "overImg"}), names);
    QCOMPARE(project.registered(), registered);
    QCOMPARE(button.normalImage, storedNormal);
    // The copy is the Resources folder's default, inside the project, and
    // only what the button shows was brought in.
    const QString copy = project.path(QStringLiteral("resource/image/button_normal.png"));
    // The default is expected in the project exactly when one of the three states shows it, so a
    // button with all its pictures leaves no unused copy behind.
    QCOMPARE(QFileInfo::exists(copy), names.contains(QStringLiteral("button_normal.png")));
    if (QFileInfo::exists(copy)) {
        QCOMPARE(readAll(copy), readAll(StatePictureItem::resourcePicture(QStringLiteral("button"),
                                                                          QStringLiteral("button_normal.png"))));
    }
    // A state without a picture falls back to the default for the normal state, so no press
    // picture is imported even when the press state has none.
    QVERIFY(!QFileInfo::exists(project.path(QStringLiteral("resource/image/button_press.png"))));
    // Only the normal picture is stored back into the button. The press and over pictures keep
    // what was set, empty strings included.
    QCOMPARE(button.pressImage, states.at(1));
    QCOMPARE(button.overImage, states.at(2));
}

void TestFlashNodesA::toggleButtonHintsAndPictures()
{
    NodeProject project;
    ButtonItem button;
    button.style = ButtonItem::Toggle;
    // With this anchor the bounds are measured from the lower right corner of the 800 by 600
    // stage: 768 - 800 = -32 and 568 - 600 = -32.
    button.anchor = 8;
    button.normalImage = QStringLiteral("resource/image/on.png");
    button.pressImage = button.overImage = button.normalImage;
    // An absolute path inside the project. It is published as the bare file name and registered as
    // the same file a relative path would give.
    button.hint.imagePath = project.path(QStringLiteral("resource/image/hint.png"));
    // Set in seconds and published in milliseconds: 0.25 becomes 250 and 1.5 becomes 1500. The
    // toggled state's hint is left alone and shows the defaults, 500 and 2000.
    button.hint.triggerTime = 0.25f;
    button.hint.displayTime = 1.5f;
    button.toggleNormalImage = QStringLiteral("resource/image/off.png");
    button.toggleOverImage = QStringLiteral("resource/image/off_over.png");
    button.togglePressImage = QStringLiteral("resource/image/off.png");
    button.setPos(800 - 32, 600 - 32);

    const FlashNode node = project.write({&button}).children.value(0);
    // Compared with a normal button, the select elements are inserted between ButtonType and
    // tabGroup; the rest keeps its place.
    QCOMPARE(node.childNames(),
             (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds", "hintTriggerTime",
                          "hintDisplayTime", "hint", "ButtonType", "selectHintTriggerTime",
                          "selectHintDisplayTime", "selectHint", "selectNormalImg", "selectPressImg",
                          "selectOverImg", "tabGroup", "normalImg", "pressImg", "overImg"}));
    QCOMPARE(values(node, {"location", "bounds", "hintTriggerTime", "hintDisplayTime", "hint", "ButtonType",
                           "selectHintTriggerTime", "selectHintDisplayTime", "selectHint", "selectNormalImg",
                           "selectPressImg", "selectOverImg"}),
             (QStringList{"8", "-32,-32,32,32", "250", "1500", "hint.png", "Toggle", "500", "2000", "", "off.png",
                          "off.png", "off_over.png"}));
    // Hints, then the toggled state's pictures, then the normal state's;
    // an empty toggle hint registers an empty path, which packs nothing.
    QCOMPARE(project.registered(),
             (QStringList{"resource/image/hint.png", QString(), "resource/image/off.png",
                          "resource/image/off_over.png", "resource/image/on.png"}));
}

void TestFlashNodesA::imagePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("published");
    QTest::addColumn<QString>("registered");

    // A stretched picture is published as a PNG under the item's name, whatever the format of the
    // source.
    QTest::newRow("stretched JPEG") << "Photo1" << "resource/image/Photo1.jpg" << int(ImageItem::Stretched)
                                    << "Photo1.png" << "resource/image/generated/Photo1.png";
    // The generated file has the same name as its source and is kept apart from it only by the
    // generated folder.
    QTest::newRow("stretched, named like its picture")
        << "view" << "resource/image/view.png" << int(ImageItem::Stretched) << "view.png"
        << "resource/image/generated/view.png";
    // At its own size the picture is published and registered as it is, and the item's name plays
    // no part in the file name.
    QTest::newRow("own size: its own picture") << "Photo1" << "resource/image/Photo1.jpg"
                                               << int(ImageItem::ActualSize) << "Photo1.jpg"
                                               << "resource/image/Photo1.jpg";
}

void TestFlashNodesA::imagePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(int, mode);
    QFETCH(QString, published);
    QFETCH(QString, registered);

    NodeProject project;
    TestSupport::writePicture(project.path(picture), QSize(40, 30), Qt::red);
    // Taken before publishing, to show afterwards that the source is unchanged byte for byte.
    const QByteArray original = readAll(project.path(picture));
    ImageItem image;
    image.name = name;
    image.normalImage = picture;
    image.displayMode = mode;
    // The fractional width appears in full in the bounds, while the stretched picture is cut to
    // whole pixels: 120 wide, not 121.
    image.setRect(0, 0, 120.7, 60);
    image.anchor = 4;
    // Anchor 4 measures from the middle of the stage, so (400, 300) is published as 0,0.
    image.setPos(400, 300);

    const FlashNode node = project.write({&image}).children.value(0);
    // An image is written as a NormalButton but without the hint elements, which is why no empty
    // hint path is registered for it.
    QCOMPARE(node.childNames(), (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds",
                                             "ButtonType", "tabGroup", "normalImg", "pressImg", "overImg"}));
    QCOMPARE(values(node, {"className", "location", "bounds", "ButtonType", "normalImg", "pressImg", "overImg"}),
             (QStringList{"NormalButton", "4", "0,0,120.7,60", "Default", published, published, published}));
    QCOMPARE(project.registered(), QStringList{registered});
    // The author's picture is never written over.
    QCOMPARE(readAll(project.path(picture)), original);
    QCOMPARE(image.normalImage, picture);
    if (mode == ImageItem::Stretched) {
        const QImage stretched(project.path(registered));
        QCOMPARE(stretched.size(), QSize(120, 60));
        // Red, as near as the JPEG keeps it.
        const QColor middle = stretched.pixelColor(60, 30);
        // The source may be a JPEG, which is lossy, so the colour is checked within a tolerance at
        // a point in the middle, away from the edges.
        QVERIFY2(middle.red() > 240 && middle.green() < 16 && middle.blue() < 16, qPrintable(middle.name()));
    } else {
        // The generated folder is created only when a picture is made, so here not even the folder
        // may exist.
        QVERIFY(!QFileInfo::exists(project.path(QStringLiteral("resource/image/generated"))));
    }
}

// The picture is named but never written to disk, so the publisher finds no source file.
void TestFlashNodesA::stretchedImageWithoutItsPicture()
{
    NodeProject project;
    ImageItem image;
    image.name = QStringLiteral("Gone");
    image.normalImage = QStringLiteral("resource/image/gone.png");

    // Nothing to stretch: no picture is made, named or packed.
    const FlashNode node = project.write({&image}).children.value(0);
    QCOMPARE(node.value(QStringLiteral("normalImg")), QString());
    QVERIFY(!QFileInfo::exists(project.generated(QStringLiteral("Gone.png"))));
    QCOMPARE(project.registered(), QStringList());
    // The warning at the end of the run names the author's missing file.
    QCOMPARE(project.publisher->missingSources(),
             QStringList{QDir::toNativeSeparators(project.path(QStringLiteral("resource/image/gone.png")))});
}

void TestFlashNodesA::textAreaPictures_data()
{
    QTest::addColumn<bool>("skin");
    QTest::addColumn<QString>("text");
    QTest::newRow("no skin") << false << "Welcome\nto the hall";
    QTest::newRow("skin, empty text") << true << "";
    QTest::newRow("skin and text") << true << "Welcome";
}

void TestFlashNodesA::textAreaPictures()
{
    QFETCH(bool, skin);
    QFETCH(QString, text);

    NodeProject project;
    // An imported picture of the text area's name stays as it is.
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/Notes.png")), QSize(4, 4), Qt::blue);
    // The generated text picture will also be called Notes.png, in the generated folder. These
    // bytes show at the end that the imported one was not replaced.
    const QByteArray imported = readAll(project.path(QStringLiteral("resource/image/Notes.png")));
    TextAreaItem area;
    area.name = QStringLiteral("Notes");
    area.text = text;
    area.alignStyle = 3;
    // Colours are published as alpha, red, green, blue, so this one becomes 128,10,20,30.
    area.bgColor = QColor(10, 20, 30, 128);
    area.bdColor = QColor(110, 110, 110);
    // The negative x is published as 0, while the y of 12 is kept.
    area.setPos(-5, 12);
    // Setting a scroll bar colour is what gives the area its skin. Without it the scroll bar
    // elements are still written, but their picture names are empty.
    if (skin)
        area.setScrollBarColor(QColor(200, 40, 40));

    const FlashNode node = project.write({&area}).children.value(0);
    QCOMPARE(node.childNames(),
             (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds", "bgColor", "borderColor",
                          "align", "BoxDataSourceType", "isInitShow", "BoxItem", "HScrollbar", "VScrollbar"}));
    QCOMPARE(values(node, {"className", "zOrder", "bounds", "bgColor", "borderColor", "align", "BoxDataSourceType",
                           "isInitShow"}),
             (QStringList{"TextArea", "2", "0,12,200,400", "128,10,20,30", "255,110,110,110", "3", "None", "true"}));
    // A picture with nothing drawn in it is neither made nor named.
    const auto named = [&](const char *suffix) {
        // The text picture depends on the text alone and the other twelve on the skin alone. The
        // rows thus expect one picture, twelve, and thirteen.
        const bool drawn = QLatin1String(suffix) == QLatin1String(".png") ? !text.isEmpty() : skin;
        return drawn ? QStringLiteral("Notes") + QLatin1String(suffix) : QString();
    };
    const FlashNode *box = node.child(QStringLiteral("BoxItem"));
    QVERIFY(box);
    QCOMPARE(box->childNames(), (QStringList{"className", "dataName", "image", "alpha"}));
    QCOMPARE(values(*box, {"className", "dataName", "image", "alpha"}),
             (QStringList{"StillImage", "", named(".png"), "100"}));

    const QStringList scrollBarChildren{"className", "alpha", "name", "ScrollBarDirection", "bgImg",
                                        "barImg", "ScrollbarButton", "ScrollbarButton"};
    // The values follow the first six names of scrollBarChildren. The buttons are flattened to
    // name, normal picture and press picture for the first button, then the same for the second.
    const struct
    {
        const char *element;
        QStringList values;
        QStringList buttons;
    } bars[] = {
        {"HScrollbar",
         {"ScrollBar", "100", "hbar", "horizontal", named("_hsbgimg.png"), named("_hsbarimg.png")},
         {"scrollbutton1", named("scroll_left_normal_1.png"), named("scroll_left_press_1.png"), "scrollbutton2",
          named("scroll_right_normal_1.png"), named("scroll_right_press_1.png")}},
        {"VScrollbar",
         {"ScrollBar", "100", "vbar", "vertical", named("_vsbgimg.png"), named("_vsbarimg.png")},
         {"scrollbutton1", named("scroll_up_normal_1.png"), named("scroll_up_press_1.png"), "scrollbutton2",
          named("scroll_down_normal_1.png"), named("scroll_down_press_1.png")}},
    };
    for (const auto &bar : bars) {
        const FlashNode *scrollBar = node.child(QLatin1String(bar.element));
        QVERIFY(scrollBar);
        QCOMPARE(scrollBar->childNames(), scrollBarChildren);
        // The last two names are the ScrollbarButton elements, which have children of their own
        // and are compared separately below.
        QCOMPARE(values(*scrollBar, scrollBarChildren.mid(0, 6)), bar.values);
        QStringList buttons;
        for (const FlashNode &button : scrollBar->children) {
            if (button.name != QLatin1String("ScrollbarButton"))
                continue;
            QCOMPARE(button.childNames(), (QStringList{"className", "name", "alpha", "normalImg", "pressImg"}));
            QCOMPARE(button.value(QStringLiteral("className")), QStringLiteral("NormalButton"));
            buttons << values(button, {"name", "normalImg", "pressImg"});
        }
        QCOMPARE(buttons, bar.buttons);
    }

    // Up to thirteen pictures, those drawn registered in the order they are
    // made.
    QStringList drawn;
    // The order in which the pictures are made differs from that of the elements: a bar comes
    // before its background, and both normal buttons come before the press ones.
    for (const char *suffix : {".png", "_hsbarimg.png", "_hsbgimg.png", "scroll_left_normal_1.png",
                               "scroll_right_normal_1.png", "scroll_left_press_1.png", "scroll_right_press_1.png",
                               "_vsbarimg.png", "_vsbgimg.png", "scroll_up_normal_1.png",
                               "scroll_down_normal_1.png", "scroll_up_press_1.png", "scroll_down_press_1.png"}) {
        if (!named(suffix).isEmpty())
            drawn << QStringLiteral("resource/image/generated/") + named(suffix);
    }
    QCOMPARE(project.registered(), drawn);
    // With the imported picture added, the list must match the whole project folder, so a leftover
    // or unexpected file fails the test as well.
    drawn << QStringLiteral("resource/image/Notes.png");
    drawn.sort();
    QCOMPARE(project.projectFiles(), drawn);
    QCOMPARE(readAll(project.path(QStringLiteral("resource/image/Notes.png"))), imported);
    if (!text.isEmpty())
        QCOMPARE(QImage(project.generated(QStringLiteral("Notes.png"))).size(), area.textSize());
}

void TestFlashNodesA::comboBoxListings_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("entries");

    // Each style lists one kind of thing and names the viewer and event to listen to. Style 5
    // shows that a value other than 0 and 1 is treated as tours.
    QTest::newRow("panoramas") << 0 << "SceneViewer" << "SCENE_CHANGE" << QStringList{"Hall", "Garden", "Roof"};
    QTest::newRow("maps, none") << 1 << "MapViewer" << "MAP_CHANGE" << QStringList{};
    QTest::newRow("tours, any other style") << 5 << "MovieViewer" << "MOVIE_CHANGE" << QStringList{"Walk"};
}

void TestFlashNodesA::comboBoxListings()
{
    QFETCH(int, style);
    QFETCH(QString, target);
    QFETCH(QString, event);
    QFETCH(QStringList, entries);

    NodeProject project;
    // Panoramas and a tour are present in every row, so the listing has to choose by style. There
    // are no maps, which gives the empty case.
    for (const char *name : {"Hall", "Garden", "Roof"}) {
        auto *pano = new LxPanoInfo;
        pano->name = QLatin1String(name);
        project.document->panoModel.appendPano(pano);
    }
    auto *tour = new LxTour;
    tour->name = QStringLiteral("Walk");
    project.document->tourModel.appendTour(tour);

    ComboxItem box;
    box.name = QStringLiteral("Pick");
    box.dataStyle = style;
    // Measured from the upper right corner: 700 - 800 = -100 across, while the 10 down stays as it
    // is.
    box.anchor = 2;
    box.bgColor = QColor(1, 2, 3, 4);
    box.setPos(700, 10);

    const FlashNode node = project.write({&box}).children.value(0);
    QStringList children{"className", "name", "alpha", "zOrder", "itemHeight", "isShowAll", "location",
                         "bounds", "listen", "bgColor", "borderColor", "showItem"};
    // One BoxItem per entry stands between showItem and normalImg, so the expected child list
    // grows with the number of entries.
    for (int i = 0; i < entries.size(); ++i)
        children << QStringLiteral("BoxItem");
    children << QStringList{"normalImg", "selectImg", "overImg", "ScrollbarButton", "HScrollbar", "VScrollbar"};
    QCOMPARE(node.childNames(), children);
    // Without entries the lists have nothing to draw: none is named.
    const auto listName = [&entries](const char *name) {
        return entries.isEmpty() ? QString() : QString::fromLatin1(name);
    };
    // The select picture is the strip whose name ends in _press. The element showItem holds the
    // number of entries.
    QCOMPARE(values(node, {"className", "name", "zOrder", "itemHeight", "isShowAll", "location", "bounds",
                           "listen/target", "listen/type", "bgColor", "borderColor", "showItem", "normalImg",
                           "selectImg", "overImg"}),
             (QStringList{"Combobox", "Pick", "2", "20", "true", "2", "-100,10,120,20", target, event, "4,1,2,3",
                          "255,110,110,110", QString::number(entries.size()), listName("Pick_normal.jpg"),
                          listName("Pick_press.jpg"), listName("Pick_over.jpg")}));
    QStringList listed;
    for (const FlashNode &child : node.children) {
        if (child.name == QLatin1String("BoxItem")) {
            QCOMPARE(child.childNames(), (QStringList{"dataName", "alpha"}));
            listed << child.value(QStringLiteral("dataName"));
        }
    }
    QCOMPARE(listed, entries);
    // This finds the drop button, a direct child of the box. The pointer can be used unchecked
    // because the comparison of child names above returns from the test if the element is absent.
    const FlashNode *drop = node.child(QStringLiteral("ScrollbarButton"));
    QCOMPARE(values(*drop, {"className", "name", "alpha", "normalImg", "pressImg"}),
             (QStringList{"NormalButton", "Pick_button", "100", "Pick_sbDown.jpg", "Pick_sbDown.jpg"}));
    for (const char *bar : {"HScrollbar", "VScrollbar"})
        QCOMPARE(node.child(QLatin1String(bar))->childNames(), (QStringList{"ScrollbarButton", "ScrollbarButton"}));

    const QStringList files{"resource/image/generated/Pick_normal.jpg", "resource/image/generated/Pick_press.jpg",
                            "resource/image/generated/Pick_over.jpg", "resource/image/generated/Pick_sbDown.jpg"};
    // With no entries only the last file remains, that of the drop button.
    QCOMPARE(project.registered(), entries.isEmpty() ? files.mid(3) : files);
    // The strips are one row per entry; without entries there is nothing to
    // draw, and the drop button is always there.
    for (const QString &file : files.mid(0, 3)) {
        const QImage strip(project.path(file));
        // A QImage of a file that doesn't exist is null, so this also checks that no strip is left
        // on disk for an empty list. With three entries the strip is 120 by 60, with one 120 by
        // 20.
        QCOMPARE(strip.isNull(), entries.isEmpty());
        if (!strip.isNull())
            QCOMPARE(strip.size(), QSize(120, 20 * int(entries.size())));
    }
    QCOMPARE(QImage(project.path(files.at(3))).size(), QSize(20, 20));
    // The format is detected from the content, so a PNG saved under a .jpg name would fail here.
    QCOMPARE(QImageReader::imageFormat(project.path(files.at(3))), QByteArray("jpeg"));
}

void TestFlashNodesA::popupWindowCloseButtonAndChildren()
{
    NodeProject project;
    auto *window = new PopWindow;
    // Deletes the window when the test ends, also when a failed comparison returns early; the
    // plain pointer is what the item lists take.
    std::unique_ptr<PopWindow> owner(window);
    window->name = QStringLiteral("PopupWindow1");
    // The default anchor is the middle of the stage, so the bounds start at 160 - 400 = -240 and
    // 140 - 300 = -160.
    window->setPos(160, 140);
    auto *child = new ButtonItem;
    child->name = QStringLiteral("Inside");
    // Inside a window the anchor isn't used: the child is published with location 0 and its plain
    // position 30,40.
    child->anchor = 8;
    child->normalImage = QStringLiteral("resource/image/in.png");
    child->pressImage = child->overImage = child->normalImage;
    child->setPos(30, 40);
    window->items << child;

    // Written in the pop-up scope too, the window keeps its anchor.
    for (const QString &scope : {QString(), QStringLiteral("PopWindowItemList")}) {
        // Emptied so that the second round is checked against its own registrations and not those
        // left by the first.
        project.publisher->resourceFiles.clear();
        const FlashNode node = project.write({window}, scope).children.value(0);
        QCOMPARE(node.childNames(), (QStringList{"className", "name", "alpha", "location", "zOrder", "bounds",
                                                 "isInitShow", "bgColor", "NormalButton", "NormalButton"}));
        QCOMPARE(values(node, {"className", "name", "alpha", "location", "zOrder", "bounds", "isInitShow", "bgColor"}),
                 (QStringList{"LxContainer", "PopupWindow1", "100", "4", "1000", "-240,-160,480,320", "false",
                              "76,255,255,255"}));

        // The eight elements of the window itself take the indices 0 to 7, then come the close
        // button and the child items. The comparison of child names above guarantees that both
        // indices exist.
        const FlashNode &close = node.children.at(8);
        QCOMPARE(close.childNames(), (QStringList{"className", "name", "alpha", "zOrder", "location", "bounds",
                                                  "ButtonType", "normalImg", "overImg", "pressImg", "action"}));
        // The button sits in the upper right corner of the window: 480 - 15 = 465. Its name is
        // derived from the window's, and the action ends with the window's own location and
        // bounds.
        QCOMPARE(values(close, {"className", "name", "alpha", "zOrder", "location", "bounds", "ButtonType",
                                "normalImg", "overImg", "pressImg", "action"}),
                 (QStringList{"NormalButton", "PopupWindow1popButton", "100", "9999", "0", "465,0,15,15",
                              "Default", "close_normal_0.png", "close_over_0.png", "close_press_0.png",
                              "closePopupWindow(PopupWindow1,3,2,2,4,-240,-160,480,320)"}));

        const FlashNode &inside = node.children.at(9);
        QCOMPARE(values(inside, {"name", "location", "zOrder", "bounds"}),
                 (QStringList{"Inside", "0", "2", "30,40,32,32"}));

        const QString common = UserPreferences::instance()->Resources + QStringLiteral("/common/");
        // The close pictures are registered from the Resources folder without being copied into
        // the project. The child button follows with its empty hint path and its single picture.
        QCOMPARE(project.resourceFiles(), (QStringList{common + "close_normal_0.png", common + "close_over_0.png",
                                                  common + "close_press_0.png", QString(),
                                                  project.path(QStringLiteral("resource/image/in.png"))}));
        // Comparing paths doesn't prove that the files are there, so each one is looked up on
        // disk.
        for (const QString &file : project.resourceFiles().mid(0, 3))
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    }
}

void TestFlashNodesA::popupWindowWithoutCloseButton()
{
    NodeProject project;
    PopWindow window;
    window.name = QStringLiteral("Quiet");
    window.hideClosedButton = true;
    // Without an anchor the bounds are the plain rectangle; the fractional width of 300.5 is kept.
    window.anchor = 0;
    window.bgColor = QColor(0, 0, 0, 0);
    window.setRect(0, 0, 300.5, 200);

    FlashNode node = project.write({&window}).children.value(0);
    QCOMPARE(node.childNames(), (QStringList{"className", "name", "alpha", "location", "zOrder", "bounds",
                                             "isInitShow", "bgColor"}));
    QCOMPARE(node.value(QStringLiteral("bounds")), QStringLiteral("0,0,300.5,200"));
    QCOMPARE(node.value(QStringLiteral("bgColor")), QStringLiteral("0,0,0,0"));
    // With neither a close button nor items the window registers nothing, not even an empty path.
    QVERIFY(project.resourceFiles().isEmpty());

    auto *image = new ImageItem;
    image->name = QStringLiteral("Plan");
    image->displayMode = ImageItem::ActualSize;
    window.items << image;
    node = project.write({&window}).children.value(0);
    // Index 7 is bgColor, the window's last element of its own. With the close button hidden, the
    // first item follows it directly.
    QCOMPARE(node.childNames().mid(7), (QStringList{"bgColor", "NormalButton"}));
    QCOMPARE(node.children.last().value(QStringLiteral("name")), QStringLiteral("Plan"));
}

// Saved before and after publishing, the project differs only in the
// default picture the button without one now shows.
void TestFlashNodesA::publishingStoresOnlyTheButtonDefault()
{
    NodeProject project;
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/p.png")), QSize(8, 8), Qt::green);
    ButtonItem button;
    button.name = QStringLiteral("Go");
    ImageItem image;
    image.name = QStringLiteral("Photo1");
    image.normalImage = QStringLiteral("resource/image/p.png");
    TextAreaItem area;
    area.text = QStringLiteral("Hi");
    area.setScrollBarColor(Qt::gray);
    ComboxItem box;
    auto *window = new PopWindow;
    window->name = QStringLiteral("Info");
    // Makes the window part of the project, so that saving covers it too.
    project.document->popWndModel.addPopWindow(window);
    LxDocument &document = *project.document;
    document.stageItems = {&button, &image, &area, &box};
    // Saves to memory, so the two states can be compared byte by byte without touching the project
    // folder.
    const auto saved = [&document] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ProjectSerializer(&document).write(&buffer);
        return buffer.data();
    };

    QByteArray expected = saved();
    const QByteArray unset("<image normal=\"\"");
    // The replacement below changes every match, so there has to be exactly one: the button, the
    // only one of these widgets saved with an empty normal picture.
    QCOMPARE(expected.count(unset), 1);
    expected.replace(unset, "<image normal=\"resource/image/button_normal.png\"");
    // The window isn't a stage item, so it is added to the list by hand to be published along with
    // them.
    project.write(document.stageItems + QVector<WidgetItem *>{window});
    const QByteArray after = saved();
    // The document holds pointers to widgets on the stack, which are destroyed before it, so the
    // list is emptied first.
    document.stageItems.clear();
    QCOMPARE(after, expected);
}

void TestFlashNodesA::awkwardNamesStayInTheirFolderAndCall_data()
{
    QTest::addColumn<QString>("name");
    QStringList names = TestSupport::awkwardNames();
    // One name that would climb out of the folder if used as a path, and one with characters that
    // would split or end a script call if written unquoted.
    names << QStringLiteral("../../escape") << QStringLiteral("a,b)_;c");
    // Only the row's title has its line breaks replaced, to keep the test log readable; the name
    // itself is passed on unchanged.
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(QString(name).replace(QLatin1Char('\n'), QLatin1Char(' ')))) << name;
}

void TestFlashNodesA::awkwardNamesStayInTheirFolderAndCall()
{
    QFETCH(QString, name);

    NodeProject project;
    TestSupport::writePicture(project.path(QStringLiteral("resource/image/p.png")), QSize(8, 8), Qt::green);
    // Not named as the text area is, with whose text picture it would share
    // its picture.
    ImageItem image;
    image.name = name + QStringLiteral(" photo");
    image.normalImage = QStringLiteral("resource/image/p.png");
    TextAreaItem area;
    area.name = name;
    area.text = QStringLiteral("x");
    area.setScrollBarColor(Qt::gray);
    ComboxItem box;
    box.name = name;
    box.dataStyle = ComboxItem::Tours;
    auto *tour = new LxTour;
    // The tour has the awkward name too, so it also passes through the combo box as an entry.
    tour->name = name;
    project.document->tourModel.appendTour(tour);
    PopWindow window;
    window.name = name;
    // The middle of the stage, so the bounds in the close call begin with 0,0.
    window.setPos(400, 300);

    const FlashNode items = project.write({&image, &area, &box, &window});
    QCOMPARE(items.childNames(), (QStringList{"NormalButton", "TextArea", "Combobox", "LxContainer"}));
    QCOMPARE(items.children.at(0).value(QStringLiteral("name")), image.name);
    // The names must come back from the XML exactly as set; only file names may differ from them.
    for (const FlashNode &node : items.children.mid(1))
        QCOMPARE(node.value(QStringLiteral("name")), name);
    QCOMPARE(items.children.at(2).value(QStringLiteral("BoxItem/dataName")), name);

    // Every picture made lies in the generated folder, under the name the
    // description gives it.
    const QString generated = project.path(QStringLiteral("resource/image/generated"));
    const QStringList made = QDir(generated).entryList(QDir::Files);
    // One stretched image, thirteen pictures of a text area with text and skin, and four of a
    // combo box with an entry. The exact count would also reveal two pictures written to the same
    // file, or one that landed outside the folder.
    QCOMPARE(made.size(), 1 + 13 + 4);
    QStringList files = project.projectFiles();
    // The source picture written by this test is the one file expected outside the generated
    // folder.
    files.removeOne(QStringLiteral("resource/image/p.png"));
    for (const QString &file : std::as_const(files))
        QVERIFY2(file.startsWith(QLatin1String("resource/image/generated/")), qPrintable(file));
    const QString closePictures = UserPreferences::instance()->Resources + QStringLiteral("/common");
    for (const QString &file : project.resourceFiles()) {
        // The close button's pictures come from the Resources folder; all other registered files
        // have to lie directly in the generated folder.
        if (QFileInfo(file).absolutePath() != closePictures)
            QCOMPARE(QFileInfo(file).absolutePath(), generated);
    }
    const QString stretched = items.children.at(0).value(QStringLiteral("normalImg"));
    // The name in the description must match a file on disk exactly, so a name altered for the
    // file system has to be altered in the same way in the XML.
    QVERIFY2(made.contains(stretched), qPrintable(stretched));
    QVERIFY(made.contains(items.children.at(1).value(QStringLiteral("BoxItem/image"))));
    QVERIFY(made.contains(items.children.at(2).value(QStringLiteral("normalImg"))));

    // The close button's call is one call whose first argument is the name.
    const QStringList calls = actionTexts(items.children.at(3).children.at(8));
    QCOMPARE(calls.size(), 1);
    // A name such as a,b)_;c comes back whole only if it was written as a quoted literal;
    // unquoted, its comma would shift the arguments after it.
    QCOMPARE(callArguments(calls.first(), QStringLiteral("closePopupWindow")),
             (QStringList{name, "3", "2", "2", "4", "0", "0", "480", "320"}));
}

// Defines main(). The moc output is included after it because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_MAIN(TestFlashNodesA)
#include "tst_flashnodes_a.moc"
