/*
 * Publishes hand-built thumbnail strips, videos and movies into a temporary project, then checks
 * the nodes read back, the pictures and copies on disk, and the publisher's lists of registered
 * and missing files. A test builds its items, passes them to Project::write() and only then looks
 * at the results, because writing fills those lists and can also change the items' own actions.
 * The publisher lives as long as its Project, so names already taken and files already made carry
 * over from one write to the next within a test. A new Project gives the next test an empty folder
 * and empty lists.
 */
#include "actions/lxactplaysoundbehavior.h"
#include "actions/lxactswitchtopano.h"
#include "awkwardnames.h"
#include "document/lxdocument.h"
#include "flashtourreader.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/flashitem.h"
#include "widgets/thumbnailitem.h"
#include "widgets/videoitem.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// A project folder with its document on an 800 x 600 stage, and the tour's
// folder beside it.
struct Project
{
    // The document's path comes from root and the publisher holds the document's address, so root,
    // document and publisher must stay declared in that order: members are built in declaration
    // order and destroyed in reverse.
    Project()
        : document(root.filePath(QStringLiteral("project/tour.lx")))
        , publisher(&document)
    {
        // The generated folder below resource/image is not made here; the publisher has to make it
        // when it draws the first picture.
        QDir(root.path()).mkpath(QStringLiteral("project/resource/image"));
        QDir(root.path()).mkpath(QStringLiteral("out/Flash/resources"));
        publisher.flashFolder = root.filePath(QStringLiteral("out/Flash"));
    }

    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }
    QString generated(const QString &fileName) const
    {
        return path(QStringLiteral("resource/image/generated/") + fileName);
    }
    QString resources(const QString &fileName) const
    {
        return root.filePath(QStringLiteral("out/Flash/resources/") + fileName);
    }

    // Returns the node whose children are the written items, in the order given. An empty scope
    // stands for the stage; otherwise it is a scene's name or the pop-up window list. What goes
    // wrong in reading back ends up in parseError, not in the result.
    FlashNode write(const QVector<WidgetItem *> &items, const QString &scope = QString())
    {
        return FlashTourReader::writtenItems(publisher, scope, items, &parseError);
    }

    QTemporaryDir root;
    LxDocument document;
    FlashPublisher publisher;
    QString parseError;
};

// A strip with one cell per scene name, its thumbnails in the project.
std::unique_ptr<ThumbnailItem> strip(const QString &name, const QStringList &scenes)
{
    // fileNames and sceneNames run in parallel, so both grow by one for each cell. The thumbnails
    // are only named, never created on disk, and so do not show up when a test counts files.
    auto item = std::make_unique<ThumbnailItem>();
    item->name = name;
    for (const QString &scene : scenes) {
        item->fileNames << QStringLiteral("resource/image/Thumbnail_") + scene + QStringLiteral(".jpg");
        item->sceneNames << scene;
    }
    return item;
}

LxAction *switchTo(const QString &scene, float yaw, float pitch)
{
    auto *action = new LxActSwitchToPano;
    action->sceneName = scene;
    action->yaw = yaw;
    action->pitch = pitch;
    return action;
}

// Yaw as x and pitch as y, one point per action in the actions' order, so that a whole list can be
// compared at once.
QVector<QPointF> directions(const WidgetItem &item)
{
    QVector<QPointF> found;
    for (const LxAction *action : item.actionModel.actions())
        found << QPointF(action->yaw, action->pitch);
    return found;
}

} // namespace

// Qt Test runs the private slots in the order declared here and feeds each row of a _data slot to
// the slot of the same name without the suffix. Each test makes its own Project, so none relies on
// what another left behind.
class TestFlashNodesC : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void stripPicturesGeneratedAndPacked();
    void stripWithHiddenNamesMakesNoNameStrip();
    void stripsHaveNameStripsOfTheirOwn();
    void stripNamesStayInTheGeneratedFolder_data();
    void stripNamesStayInTheGeneratedFolder();
    void thumbnailOutsideTheProjectIsNotPacked();

    void mediaPlacement_data();
    void mediaPlacement();
    void mediaOfOneNameGetTheirOwnCopies();
    void missingMediaStillNamed();
    void videoFlags();
};

void TestFlashNodesC::initTestCase()
{
    // Qt Test calls initTestCase() once before the first test, so this is in force before any
    // document or publisher exists.
    TestSupport::isolateConfiguration();
}

// The name strip and the four scroll pictures land in the generated folder,
// are named by the node and registered in order before the thumbnails;
// imports of the same names are left alone.
void TestFlashNodesC::stripPicturesGeneratedAndPacked()
{
    Project project;
    // Three of the five file names the strip will generate, placed one folder above the generated
    // ones. The pictures may share these names but must not replace the files.
    const QStringList imported{"tbSceneName.png", "Strip_scroll1.png", "Strip_normal_scroll2.png"};
    for (const QString &name : imported)
        QVERIFY(TestSupport::writeFile(project.path(QStringLiteral("resource/image/") + name), "author's own"));
    auto item = strip(QStringLiteral("Strip"), {"Hall", "Garden"});
    item->cellWidth = 90;
    // Parts separated as older projects separate them.
    item->fileNames[1] = QStringLiteral("resource\\image\\Thumbnail_Garden.jpg");

    // value(0) gives an empty node when nothing was written, so a failure shows up in the
    // comparisons below and not as an index out of range.
    const FlashNode node = project.write({item.get()}).children.value(0);
    QCOMPARE(node.value(QStringLiteral("normalImg")), QStringLiteral("tbSceneName.png"));
    QCOMPARE(node.value(QStringLiteral("overImg")), QStringLiteral("tbSceneName.png"));
    QCOMPARE(node.value(QStringLiteral("selectImg")), QStringLiteral("tbSceneName.png"));
    QCOMPARE(node.value(QStringLiteral("HScrollbar/ScrollbarButton/normalImg")),
             QStringLiteral("Strip_normal_scroll1.png"));
    QCOMPARE(node.value(QStringLiteral("HScrollbar/ScrollbarButton/pressImg")), QStringLiteral("Strip_scroll1.png"));
    // The path lookup above yields the first button, so the second is reached by its position. In
    // both, normalImg names a _normal_scroll picture and pressImg a plain _scroll one.
    const FlashNode &second = node.child(QStringLiteral("HScrollbar"))->children.at(1);
    QCOMPARE(second.value(QStringLiteral("name")), QStringLiteral("scrollbutton2"));
    QCOMPARE(second.value(QStringLiteral("normalImg")), QStringLiteral("Strip_normal_scroll2.png"));
    QCOMPARE(second.value(QStringLiteral("pressImg")), QStringLiteral("Strip_scroll2.png"));
    QStringList boxes;
    for (const FlashNode *box : node.descendants(QStringLiteral("BoxItem")))
        boxes << box->value(QStringLiteral("dataName")) + QLatin1Char('=') + box->value(QStringLiteral("image"));
    QCOMPARE(boxes, (QStringList{"Hall=Thumbnail_Hall.jpg", "Garden=Thumbnail_Garden.jpg"}));

    // The exact order counts: name strip, the two pressed arrows, the two normal ones, then the
    // thumbnails in cell order. Garden's path was given with backslashes and must come out with
    // forward ones.
    QCOMPARE(project.publisher.resourceFiles,
             (QVector<QString>{project.generated("tbSceneName.png"), project.generated("Strip_scroll1.png"),
                               project.generated("Strip_scroll2.png"), project.generated("Strip_normal_scroll1.png"),
                               project.generated("Strip_normal_scroll2.png"),
                               project.path("resource/image/Thumbnail_Hall.jpg"),
                               project.path("resource/image/Thumbnail_Garden.jpg")}));
    // As wide as a cell, 90, and 17 high for each name: 2 x 17 = 34.
    QCOMPARE(QImage(project.generated("tbSceneName.png")).size(), QSize(90, 34));
    QCOMPARE(QImage(project.generated("Strip_scroll2.png")).size(), QSize(10, 30));
    for (const QString &name : imported)
        QCOMPARE(contentOf(project.path(QStringLiteral("resource/image/") + name)), QByteArray("author's own"));
}

void TestFlashNodesC::stripWithHiddenNamesMakesNoNameStrip()
{
    Project project;
    auto item = strip(QStringLiteral("Strip"), {"Hall"});
    item->isShowName = false;
    item->style = 1;
    const FlashNode node = project.write({item.get()}).children.value(0);
    QCOMPARE(node.value(QStringLiteral("IsShowSceneName")), QStringLiteral("false"));
    // Asks for the child and not its value: with names hidden the node must be absent, not just
    // empty.
    QVERIFY(!node.child(QStringLiteral("normalImg")));
    QCOMPARE(node.value(QStringLiteral("VScrollbar/ScrollbarButton/pressImg")), QStringLiteral("Strip_scroll1.png"));
    QVERIFY(!QFileInfo::exists(project.generated("tbSceneName.png")));
    // Four scroll pictures and Hall's thumbnail make five; the name strip would have been a sixth.
    QCOMPARE(project.publisher.resourceFiles.size(), 5);
    QVERIFY(!project.publisher.resourceFiles.contains(project.generated("tbSceneName.png")));
    // A vertical strip's up and down arrows.
    QCOMPARE(QImage(project.generated("Strip_scroll1.png")).size(), QSize(30, 10));
}

// Every strip that shows names has a name strip of its own.
void TestFlashNodesC::stripsHaveNameStripsOfTheirOwn()
{
    Project project;
    auto first = strip(QStringLiteral("First"), {"Hall", "Garden", "Tower"});
    auto last = strip(QStringLiteral("Last"), {"Hall"});
    const FlashNode items = project.write({first.get(), last.get()});
    QCOMPARE(items.children.size(), 2);
    QCOMPARE(items.children.at(0).value(QStringLiteral("normalImg")), QStringLiteral("tbSceneName.png"));
    QCOMPARE(items.children.at(1).value(QStringLiteral("normalImg")), QStringLiteral("tbSceneName_1.png"));
    // One line of 17 per cell: 51 for First's three names and 17 for Last's one, so neither strip
    // has overwritten the other's picture.
    QCOMPARE(QImage(project.generated("tbSceneName.png")).height(), 3 * 17);
    QCOMPARE(QImage(project.generated("tbSceneName_1.png")).height(), 17);
    QCOMPARE(project.publisher.resourceFiles.count(project.generated("tbSceneName.png")), 1);
    // Two strips with five pictures each, a name strip and four arrows.
    QCOMPARE(TestSupport::filesBelow(project.path(QStringLiteral("resource/image/generated"))).size(), 10);

    // A strip without cells has no names to draw: it names none.
    auto empty = strip(QStringLiteral("Empty"), {});
    // Written through the same project, so the ten pictures above are still there.
    const FlashNode node = project.write({empty.get()}).children.value(0);
    QCOMPARE(node.value(QStringLiteral("normalImg")), QString());
    QVERIFY(node.descendants(QStringLiteral("BoxItem")).isEmpty());
    // Even without cells the height is that of one name, not zero.
    QCOMPARE(node.value(QStringLiteral("itemHeight")), QStringLiteral("17"));
    // The four arrows are made for an empty strip too, but no name strip: 10 + 4 = 14.
    QCOMPARE(TestSupport::filesBelow(project.path(QStringLiteral("resource/image/generated"))).size(), 14);
}

void TestFlashNodesC::stripNamesStayInTheGeneratedFolder_data()
{
    QTest::addColumn<QString>("name");
    // Used unchanged as a file name, this would give generated/../../x_scroll1.png, which is
    // project/resource/x_scroll1.png and outside the generated folder.
    QTest::newRow("leading out") << QStringLiteral("../../x");
    QTest::newRow("separators in calls") << QStringLiteral("a,b)_;c");
    const QStringList awkward = TestSupport::awkwardNames();
    for (int i = 0; i < awkward.size(); ++i)
        QTest::addRow("awkward name %d", i) << awkward.at(i);
}

void TestFlashNodesC::stripNamesStayInTheGeneratedFolder()
{
    QFETCH(QString, name);
    Project project;
    auto item = strip(name, {"Hall"});
    // Taken over the whole temporary folder and not just the project, so that a picture written
    // beside the project is noticed as well.
    const QStringList before = TestSupport::filesBelow(project.root.path());

    const FlashNode node = project.write({item.get()}).children.value(0);
    QCOMPARE(project.parseError, QString());
    // The node keeps the strip's name exactly as given; only the file names may be changed to suit
    // the disk.
    QCOMPARE(node.value(QStringLiteral("name")), name);
    QStringList added = TestSupport::filesBelow(project.root.path());
    for (const QString &file : before)
        added.removeOne(file);
    // The name strip and four arrows; Hall's thumbnail is named but not made.
    QCOMPARE(added.size(), 5);
    for (const QString &file : added)
        QVERIFY2(file.startsWith(QLatin1String("project/resource/image/generated/")), qPrintable(file));
    // The node names the pictures that were written and registered.
    for (const FlashNode *button : node.descendants(QStringLiteral("ScrollbarButton"))) {
        // The file names are read from the node, since for an awkward strip name they cannot be
        // put together from the name itself.
        for (const QString &state : {QStringLiteral("normalImg"), QStringLiteral("pressImg")}) {
            const QString picture = project.generated(button->value(state));
            QVERIFY2(QFileInfo(picture).isFile(), qPrintable(picture));
            QVERIFY(project.publisher.resourceFiles.contains(picture));
        }
    }
}

// Thumbnails are made inside the project: one named outside it (a
// hand-edited file) is not packed into the tour, and the run names it.
void TestFlashNodesC::thumbnailOutsideTheProjectIsNotPacked()
{
    Project project;
    auto item = strip(QStringLiteral("Strip"), {"Hall"});
    item->fileNames << QStringLiteral("../../secret.png");
    item->sceneNames << QStringLiteral("Secret");
    const FlashNode node = project.write({item.get()}).children.value(0);
    // The cell itself stays, with the bare file name as its image; only the packing is refused.
    QCOMPARE(node.descendants(QStringLiteral("BoxItem")).size(), 2);
    QCOMPARE(node.descendants(QStringLiteral("BoxItem")).at(1)->value(QStringLiteral("image")),
             QStringLiteral("secret.png"));
    for (const QString &file : std::as_const(project.publisher.resourceFiles))
        QVERIFY2(!file.contains(QLatin1String("secret")), qPrintable(file));
    // The path is reported as the strip lists it. Hall's thumbnail does not exist either, yet is
    // not reported here.
    QCOMPARE(project.publisher.missingSources(), QStringList{"../../secret.png"});
}

void TestFlashNodesC::mediaPlacement_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inScene");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("bounds");
    // The actions' yaw and pitch afterwards; they start at 7 and 8.
    QTest::addColumn<QPointF>("direction");

    // 320 x 240 at (100, 50) on an 800 x 600 stage, anchored bottom-right,
    // at yaw 120 and pitch -5 in its panorama.
    const QString window = QStringLiteral("PopWindowItemList");
    // Videos and movies must be placed alike, so both kinds get the same four rows.
    for (const int kind : {int(WidgetType::Video), int(WidgetType::Flash)}) {
        const char *name = kind == WidgetType::Video ? "video" : "movie";
        // In a scene the bounds begin with yaw and pitch in place of x and y, and the actions turn
        // to the item's direction: yaw 120 becomes 120 - 180 = -60, while the pitch stays -5.
        QTest::addRow("%s in a scene", name) << kind << true << QStringLiteral("Hall") << "8"
                                             << "120,-5,320,240" << QPointF(-60, -5);
        // The position is measured from the anchored corner, here bottom-right: 100 - 800 = -700
        // and 50 - 600 = -550. The actions keep their direction.
        QTest::addRow("%s on the stage", name) << kind << false << QString() << "8" << "-700,-550,320,240"
                                               << QPointF(7, 8);
        // Inside a pop-up window the anchor is dropped: location is 0 and the position stays as
        // set, 100,50.
        QTest::addRow("%s in a pop-up window", name) << kind << false << window << "0" << "100,50,320,240"
                                                     << QPointF(7, 8);
        QTest::addRow("%s in a scene, in a pop-up window", name)
            << kind << true << window << "0" << "120,-5,320,240" << QPointF(-60, -5);
    }
}

void TestFlashNodesC::mediaPlacement()
{
    QFETCH(int, kind);
    QFETCH(bool, inScene);
    QFETCH(QString, scope);
    QFETCH(QString, location);
    QFETCH(QString, bounds);
    QFETCH(QPointF, direction);

    Project project;
    std::unique_ptr<WidgetItem> item;
    if (kind == WidgetType::Video) {
        auto video = std::make_unique<VideoItem>();
        video->anchor = 8;
        item = std::move(video);
    } else {
        auto movie = std::make_unique<FlashItem>();
        movie->anchor = 8;
        item = std::move(movie);
    }
    item->anchoredToImage = inScene;
    item->setPos(100, 50);
    item->setRect(0, 0, 320, 240);
    item->panoAnchor.yaw = 120;
    item->panoAnchor.pitch = -5;
    // Two actions, so that a change reaching only the first one would be noticed.
    item->actionModel.addAction(switchTo(QStringLiteral("Garden"), 7, 8));
    item->actionModel.addAction(switchTo(QStringLiteral("Tower"), 7, 8));

    const FlashNode node = project.write({item.get()}, scope).children.value(0);
    QCOMPARE(node.value(QStringLiteral("location")), location);
    QCOMPARE(node.value(QStringLiteral("bounds")), bounds);
    QCOMPARE(node.value(QStringLiteral("inScene")), inScene ? QStringLiteral("true") : QStringLiteral("false"));
    // Read from the item and not the node: writing changes the item's own actions when it sits in
    // a scene.
    QCOMPARE(directions(*item), (QVector<QPointF>{direction, direction}));
    // The calls are taken after the direction is set.
    QStringList calls;
    for (const FlashNode *action : node.descendants(QStringLiteral("action")))
        calls << action->text;
    QCOMPARE(calls.size(), 2);
    // callString() is asked after the write, when the action already holds its final direction,
    // and the written text has to match it.
    QCOMPARE(calls.first(), item->actionModel.actions().first()->callString());
}

// Media resolve against the project's folder whatever the current one; two
// files of one name get a copy each, and a movie's play-sound action copies
// its sound.
void TestFlashNodesC::mediaOfOneNameGetTheirOwnCopies()
{
    Project project;
    QVERIFY(TestSupport::writeMedia(project.path(QStringLiteral("resource/video/clip.flv")), "first"));
    QVERIFY(TestSupport::writeMedia(project.root.filePath(QStringLiteral("shared media/clip.flv")), "second"));
    QVERIFY(TestSupport::writeMedia(project.path(QStringLiteral("resource/video/intro.swf")), "movie"));
    QVERIFY(TestSupport::writeMedia(project.path(QStringLiteral("resource/audio/click.mp3")), "sound"));
    const QString original = QDir::currentPath();
    // From here resource/video/clip.flv would lead to nothing, so the copies below succeed only if
    // paths are resolved against the project's folder.
    QVERIFY(QDir::setCurrent(project.root.filePath(QStringLiteral("shared media"))));

    VideoItem first;
    first.filePath = QStringLiteral("resource/video/clip.flv");
    VideoItem second;
    second.filePath = QStringLiteral("../shared media/clip.flv");
    FlashItem movie;
    movie.filePath = QStringLiteral("resource/video/intro.swf");
    auto *sound = new LxActPlaySoundBehavior;
    sound->path = QStringLiteral("resource/audio/click.mp3");
    movie.actionModel.addAction(sound);
    const FlashNode items = project.write({&first, &second, &movie});
    // The current folder belongs to the whole process. It is put back before the checks, because a
    // failing check returns at once and would leave it changed for the later tests.
    QDir::setCurrent(original);

    QStringList paths;
    for (const FlashNode *path : items.descendants(QStringLiteral("path")))
        paths << path->text;
    // The first file keeps its name and the second gets _1, in item order; the contents compared
    // next show that each copy came from its own source.
    QCOMPARE(paths, (QStringList{"resources/clip.flv", "resources/clip_1.flv", "resources/intro.swf"}));
    QCOMPARE(contentOf(project.resources(QStringLiteral("clip.flv"))), TestSupport::mediaContent("flv", "first"));
    QCOMPARE(contentOf(project.resources(QStringLiteral("clip_1.flv"))), TestSupport::mediaContent("flv", "second"));
    QCOMPARE(contentOf(project.resources(QStringLiteral("intro.swf"))), TestSupport::mediaContent("swf", "movie"));
    QCOMPARE(items.children.at(2).value(QStringLiteral("action")), QStringLiteral("playSound(/resources/click.mp3)"));
    QCOMPARE(contentOf(project.resources(QStringLiteral("click.mp3"))), TestSupport::mediaContent("mp3", "sound"));
    QVERIFY(project.publisher.missingSources().isEmpty());
}

void TestFlashNodesC::missingMediaStillNamed()
{
    Project project;
    VideoItem video;
    // Quotes, a %1 that QString::arg() would replace, and non-Latin letters must all reach the
    // node unchanged.
    video.filePath = QStringLiteral("resource/video/gone \"%1\" 视频.flv");
    FlashItem movie;
    movie.filePath = project.path(QStringLiteral("gone.swf"));
    const FlashNode items = project.write({&video, &movie});
    QCOMPARE(items.children.at(0).value(QStringLiteral("path")), QStringLiteral("resources/gone \"%1\" 视频.flv"));
    QCOMPARE(items.children.at(1).value(QStringLiteral("path")), QStringLiteral("resources/gone.swf"));
    // Both are reported by full path, whether the item gave a relative path, as the video does, or
    // an absolute one, as the movie does.
    QCOMPARE(project.publisher.missingSources(),
             (QStringList{project.path(video.filePath), project.path(QStringLiteral("gone.swf"))}));
    QVERIFY(TestSupport::filesBelow(project.resources(QString())).isEmpty());
}

void TestFlashNodesC::videoFlags()
{
    Project project;
    VideoItem video;
    video.autoPlay = false;
    video.loop = false;
    video.style = VideoItem::NoBarStyle;
    video.bgColor = QColor(1, 2, 3, 4);
    const FlashNode node = project.write({&video}).children.value(0);
    QCOMPARE(node.value(QStringLiteral("autoPlay")), QStringLiteral("false"));
    QCOMPARE(node.value(QStringLiteral("loop")), QStringLiteral("false"));
    QCOMPARE(node.value(QStringLiteral("totalTime")), QStringLiteral("100"));
    QCOMPARE(node.value(QStringLiteral("showTime")), QStringLiteral("true"));
    QCOMPARE(node.value(QStringLiteral("skintype")), QStringLiteral("1"));
    // Alpha goes first: red 1, green 2, blue 3 and alpha 4 become 4,1,2,3. Four different numbers
    // make any swap of channels visible.
    QCOMPARE(node.value(QStringLiteral("bgColor")), QStringLiteral("4,1,2,3"));
}

// Drawing the names needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(TestFlashNodesC)
#include "tst_flashnodes_c.moc"
