// The pictures the Flash tour packs: every picture drawn for an item gets a
// name no other file of the tour has, a package never holds two different
// files under one name, and only pictures that were written are named.
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/userpreferences.h"
#include "flashtourreader.h"
#include "publish/flashpublisher.h"
#include "testsupport.h"
#include "widgets/buttonitem.h"
#include "widgets/comboxitem.h"
#include "widgets/imageitem.h"
#include "widgets/textareaitem.h"
#include "widgets/thumbnailitem.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A project with its stage items published as a whole Flash tour, packages
// included, into out/ beside it.
class Tour
{
public:
    Tour()
    {
        QDir(root.path()).mkpath(QStringLiteral("project/resource/image"));
        QDir(root.path()).mkpath(QStringLiteral("out"));
        const QString resources = root.filePath(QStringLiteral("Resources"));
        ready = TestSupport::installDefaultPictures(resources)
            && TestSupport::writeFile(resources + QStringLiteral("/LxViewer.swf"), "movie")
            && TestSupport::writeFile(resources + QStringLiteral("/swfobject.js"), "loader");
        document = std::make_unique<LxDocument>(root.filePath(QStringLiteral("project/tour.lx")));
        document->publishSettings.ProjectName = QStringLiteral("Demo");
        document->publishSettings.outputPath = root.filePath(QStringLiteral("out"));
    }

    QString path(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }
    QString flash() const { return root.filePath(QStringLiteral("out/Flash")); }

    // A picture of the project, in a colour of its own.
    QString picture(const QString &relative, const QColor &colour)
    {
        TestSupport::writePicture(path(relative), QSize(8, 8), colour);
        return relative;
    }

    // Publishes and packs; false, with the reason, when either fails.
    bool publish(QString *error)
    {
        FlashPublisher publisher(document.get());
        const bool done = publisher.publish(flash() + QStringLiteral("/resources/bindata.lx"), nullptr)
            && publisher.testCreate();
        *error = publisher.errorString();
        missing = publisher.missingSources();
        outside = publisher.takenFromOutside();
        return done && reader.read(flash());
    }

    // The nodes of the stage items, in the order of the stage list.
    QList<FlashNode> stageNodes() const
    {
        QList<FlashNode> nodes;
        if (const FlashNode *container = reader.root.child(QStringLiteral("LxMainWindow/LxContainer"))) {
            for (const FlashNode &node : container->children) {
                if (node.name != QLatin1String("className") && node.name != QLatin1String("name")
                    && node.name != QLatin1String("alpha") && node.name != QLatin1String("LxSceneViewer"))
                    nodes << node;
            }
        }
        return nodes;
    }

    QList<QPair<QString, QByteArray>> resourcePackage() const
    {
        return FlashTourReader::packageContents(flash() + QStringLiteral("/resources/res_Demo.zip"));
    }

    QTemporaryDir root;
    bool ready = false;
    std::unique_ptr<LxDocument> document;
    FlashTourReader reader;
    QStringList missing;
    QStringList outside;
};

TextAreaItem *textArea(const QString &name, const QString &text)
{
    auto *area = new TextAreaItem;
    area->name = name;
    area->text = text;
    return area;
}

ButtonItem *button(const QString &name, const QString &picture)
{
    auto *item = new ButtonItem;
    item->name = name;
    item->normalImage = picture;
    item->overImage = picture;
    item->pressImage = picture;
    return item;
}

ThumbnailItem *strip(Tour &tour, const QString &name, const QStringList &scenes)
{
    auto *item = new ThumbnailItem;
    item->name = name;
    for (const QString &scene : scenes) {
        item->fileNames << tour.picture(QStringLiteral("resource/image/Thumbnail_") + scene + QStringLiteral(".png"),
                                        Qt::darkGray);
        item->sceneNames << scene;
    }
    return item;
}

ComboxItem *comboBox(const QString &name, int style)
{
    auto *box = new ComboxItem;
    box->name = name;
    box->dataStyle = style;
    return box;
}

using StageSetup = std::function<void(Tour &)>;
// Item index in the stage list and the element that names its picture.
using Reference = QPair<int, QString>;

} // namespace

Q_DECLARE_METATYPE(StageSetup)
Q_DECLARE_METATYPE(Reference)

class TestFlashGeneratedPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesNeverShareAName_data();
    void picturesNeverShareAName();
    void onlyWrittenPicturesAreNamed_data();
    void onlyWrittenPicturesAreNamed();
    void drawnPicturesGoThroughNoLink_data();
    void drawnPicturesGoThroughNoLink();
};

void TestFlashGeneratedPictures::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestFlashGeneratedPictures::picturesNeverShareAName_data()
{
    QTest::addColumn<StageSetup>("setup");
    QTest::addColumn<QList<Reference>>("references");

    const Reference textOf0{0, QStringLiteral("BoxItem/image")};
    const Reference textOf1{1, QStringLiteral("BoxItem/image")};
    const Reference normalOf0{0, QStringLiteral("normalImg")};
    const Reference normalOf1{1, QStringLiteral("normalImg")};

    QTest::newRow("two text areas of one name") << StageSetup([](Tour &tour) {
        tour.document->stageItems << textArea(QStringLiteral("Note"), QStringLiteral("first"))
                                  << textArea(QStringLiteral("Note"), QStringLiteral("the second one"));
    }) << QList<Reference>{textOf0, textOf1};
    QTest::newRow("text areas whose names differ in case") << StageSetup([](Tour &tour) {
        tour.document->stageItems << textArea(QStringLiteral("Note"), QStringLiteral("first"))
                                  << textArea(QStringLiteral("note"), QStringLiteral("the second one"));
    }) << QList<Reference>{textOf0, textOf1};
    QTest::newRow("two thumbnail strips") << StageSetup([](Tour &tour) {
        tour.document->stageItems << strip(tour, QStringLiteral("Rooms"), {"Hall", "Garden"})
                                  << strip(tour, QStringLiteral("Floors"), {"Cellar"});
    }) << QList<Reference>{normalOf0, normalOf1};
    QTest::newRow("a text area named like the strip's names") << StageSetup([](Tour &tour) {
        tour.document->stageItems << textArea(QStringLiteral("tbSceneName"), QStringLiteral("words"))
                                  << strip(tour, QStringLiteral("Rooms"), {"Hall"});
    }) << QList<Reference>{textOf0, normalOf1};
    QTest::newRow("a stretched image named like an author's picture") << StageSetup([](Tour &tour) {
        auto *image = new ImageItem;
        image->name = QStringLiteral("view");
        image->normalImage = tour.picture(QStringLiteral("resource/image/photo.png"), Qt::red);
        image->setRect(0, 0, 30, 20);
        tour.document->stageItems << image
                                  << button(QStringLiteral("Go"),
                                            tour.picture(QStringLiteral("resource/image/view.png"), Qt::blue));
    }) << QList<Reference>{normalOf0, normalOf1};
    QTest::newRow("an author's picture named like a text area, met first") << StageSetup([](Tour &tour) {
        tour.document->stageItems << button(QStringLiteral("Go"),
                                            tour.picture(QStringLiteral("resource/image/Note.png"), Qt::blue))
                                  << textArea(QStringLiteral("Note"), QStringLiteral("words"));
    }) << QList<Reference>{normalOf0, textOf1};
    QTest::newRow("author's pictures of one name in two folders") << StageSetup([](Tour &tour) {
        tour.document->stageItems
            << button(QStringLiteral("A"), tour.picture(QStringLiteral("resource/image/a/view.png"), Qt::red))
            << button(QStringLiteral("B"), tour.picture(QStringLiteral("resource/image/b/view.png"), Qt::blue));
    }) << QList<Reference>{normalOf0, normalOf1};
    QTest::newRow("two combo boxes of one name") << StageSetup([](Tour &tour) {
        auto *pano = new LxPanoInfo;
        pano->name = QStringLiteral("Hall");
        tour.document->panoModel.appendPano(pano);
        auto *map = new LxPanoInfo;
        map->name = QStringLiteral("Ground floor");
        tour.document->mapModel.appendMap(map);
        tour.document->stageItems << comboBox(QStringLiteral("Pick"), ComboxItem::Panoramas)
                                  << comboBox(QStringLiteral("Pick"), ComboxItem::Maps);
    }) << QList<Reference>{normalOf0, normalOf1};
}

// Each reference names an entry of its own in the resource package, which
// holds that item's picture; no entry name is given twice.
void TestFlashGeneratedPictures::picturesNeverShareAName()
{
    QFETCH(StageSetup, setup);
    QFETCH(QList<Reference>, references);

    Tour tour;
    QVERIFY(tour.ready);
    // Panoramas are not the point here: none has a picture to cut.
    setup(tour);
    QString error;
    QVERIFY2(tour.publish(&error), qPrintable(error));

    const QList<FlashNode> nodes = tour.stageNodes();
    QCOMPARE(nodes.size(), tour.document->stageItems.size());
    const QList<QPair<QString, QByteArray>> package = tour.resourcePackage();
    QMap<QString, QByteArray> entries;
    for (const auto &[name, content] : package) {
        QVERIFY2(!entries.contains(name), qPrintable(name + QStringLiteral(" is stored twice")));
        entries.insert(name, content);
    }

    QStringList names;
    QList<QByteArray> contents;
    for (const Reference &reference : references) {
        const QString name = nodes.at(reference.first).value(reference.second);
        QVERIFY2(!name.isEmpty() && entries.contains(name),
                 qPrintable(QStringLiteral("%1 of item %2 names \"%3\", which the package lacks")
                                .arg(reference.second, QString::number(reference.first), name)));
        QVERIFY2(!names.contains(name, Qt::CaseInsensitive), qPrintable(name + QStringLiteral(" is named twice")));
        QVERIFY2(!contents.contains(entries.value(name)), qPrintable(name + QStringLiteral(" shows another's picture")));
        names << name;
        contents << entries.value(name);
    }
    QCOMPARE(tour.missing, QStringList());
}

void TestFlashGeneratedPictures::onlyWrittenPicturesAreNamed_data()
{
    QTest::addColumn<StageSetup>("setup");
    // The author's own files the closing warning names, relative to the
    // project.
    QTest::addColumn<QStringList>("missing");
    // The names in the description that the package lacks: the author's
    // missing files, named as the item names them.
    QTest::addColumn<QStringList>("unpacked");

    QTest::newRow("an empty text area without its scroll-bar skin") << StageSetup([](Tour &tour) {
        tour.document->stageItems << textArea(QStringLiteral("Blank"), QString());
    }) << QStringList() << QStringList();
    QTest::newRow("a text area with text, its skin not loaded") << StageSetup([](Tour &tour) {
        tour.document->stageItems << textArea(QStringLiteral("Words"), QStringLiteral("Welcome"));
    }) << QStringList() << QStringList();
    QTest::newRow("a combo box without entries") << StageSetup([](Tour &tour) {
        tour.document->stageItems << comboBox(QStringLiteral("Maps"), ComboxItem::Maps);
    }) << QStringList() << QStringList();
    // Nothing to stretch: the image names no picture.
    QTest::newRow("a stretched image whose picture is gone") << StageSetup([](Tour &tour) {
        auto *image = new ImageItem;
        image->name = QStringLiteral("Photo");
        image->normalImage = QStringLiteral("resource/image/gone.png");
        tour.document->stageItems << image;
    }) << QStringList{"resource/image/gone.png"} << QStringList();
    QTest::newRow("a button whose picture is gone") << StageSetup([](Tour &tour) {
        tour.document->stageItems << button(QStringLiteral("Go"), QStringLiteral("resource/image/lost.png"));
    }) << QStringList{"resource/image/lost.png"} << QStringList{"lost.png"};
}

// Nothing the run did not write is named in the description or reported to
// the author as missing; what the author's project lacks still is.
void TestFlashGeneratedPictures::onlyWrittenPicturesAreNamed()
{
    QFETCH(StageSetup, setup);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, unpacked);

    Tour tour;
    QVERIFY(tour.ready);
    setup(tour);
    QString error;
    QVERIFY2(tour.publish(&error), qPrintable(error));

    QStringList expected;
    for (const QString &file : std::as_const(missing))
        expected << QDir::toNativeSeparators(tour.path(file));
    QCOMPARE(tour.missing, expected);

    // Every picture a node names is in the resource package, but those of
    // the author's missing files.
    const QStringList stored = FlashTourReader::packageEntries(tour.flash() + QStringLiteral("/resources/res_Demo.zip"));
    QStringList named;
    for (const FlashNode &node : tour.stageNodes()) {
        for (const char *element : {"normalImg", "pressImg", "overImg", "selectImg", "image", "bgImg", "barImg"}) {
            for (const FlashNode *found : node.descendants(QLatin1String(element))) {
                if (!found->text.isEmpty() && !stored.contains(found->text))
                    named << found->text;
            }
        }
    }
    named.removeDuplicates();
    QCOMPARE(named, unpacked);
}

void TestFlashGeneratedPictures::drawnPicturesGoThroughNoLink_data()
{
    // What a received project holds where the text area "Notes" is drawn,
    // generated/Notes.png: a link to a file of the author's outside the
    // project, the folder a link out of it, or a folder by that name.
    QTest::addColumn<QString>("standing");
    // Where the picture is found after the run: "project" or "elsewhere"
    // (the run's own folder).
    QTest::addColumn<QString>("drawn");

    QTest::newRow("the picture's name, a link to a file outside") << "file link" << "project";
    QTest::newRow("the folder, a link out of the project") << "folder link" << "elsewhere";
    QTest::newRow("a folder by the picture's name") << "folder" << "elsewhere";
}

// The run never writes through a link it did not make nor into a folder out
// of the project: it draws elsewhere, and still publishes the picture; the
// author's files outside stay as they were, and are not named as taken.
void TestFlashGeneratedPictures::drawnPicturesGoThroughNoLink()
{
    QFETCH(QString, standing);
    QFETCH(QString, drawn);

    Tour tour;
    QVERIFY(tour.ready);
    QTemporaryDir outside;
    const QString keyFile = outside.filePath(QStringLiteral("key.txt"));
    QVERIFY(TestSupport::writeFile(keyFile, "the author's key"));
    const QString generated = tour.path(QStringLiteral("resource/image/generated"));
    const QString picture = generated + QStringLiteral("/Notes.png");
    if (standing == QLatin1String("file link")) {
        QVERIFY(QDir().mkpath(generated));
        QVERIFY(QFile::link(keyFile, picture));
    } else if (standing == QLatin1String("folder link")) {
        QVERIFY(QFile::link(outside.path(), generated));
    } else {
        QVERIFY(QDir().mkpath(picture));
    }
    const QStringList outsideBefore = TestSupport::entriesBelow(outside.path());
    tour.document->stageItems << textArea(QStringLiteral("Notes"), QStringLiteral("Open daily"));

    QString error;
    QVERIFY2(tour.publish(&error), qPrintable(error));

    // The node names a picture of the package, drawn there.
    const QString name = tour.stageNodes().value(0).value(QStringLiteral("BoxItem/image"));
    QByteArray packed;
    for (const auto &[entry, content] : tour.resourcePackage()) {
        if (entry == name)
            packed = content;
    }
    QVERIFY2(!QImage::fromData(packed).isNull(), qPrintable(name));
    QCOMPARE(QFileInfo(picture).isFile() && !QFileInfo(picture).isSymLink(), drawn == QLatin1String("project"));
    QCOMPARE(TestSupport::entriesBelow(outside.path()), outsideBefore);
    QCOMPARE(TestSupport::readAll(keyFile), QByteArray("the author's key"));
    QCOMPARE(tour.outside, QStringList());
}

QTEST_MAIN(TestFlashGeneratedPictures)
#include "tst_flashgeneratedpictures.moc"
