/*
 * Publishes small projects to a temporary folder and checks what ends up on disk and what the
 * publisher reports. PublishCase sets up the folders, the viewer files and the document; a
 * FlashPublisher then writes the tour, and the tests read it back through readDescription(),
 * pageVariable() or FlashTourReader. Order matters where packages are involved: publish() lists
 * the pictures in archives, and testCreate() packs them afterwards. The preferences and
 * application settings are shared by the whole process, so a test that changes a setting or the
 * current directory puts it back before its first check can return.
 */
#include "actions/lxactplaysoundbehavior.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/appsettings.h"
#include "document/lxtour.h"
#include "document/sanitizedfilename.h"
#include "document/userpreferences.h"
#include "publish/flashpage.h"
#include "publish/flashpublisher.h"
#include "publish/html5publisher.h"
#include "publish/outputfolder.h"
#include "publish/scrambler.h"
#include "stage/lxscene.h"
#include "flashtourreader.h"
#include "stagefixture.h"
#include "testsupport.h"
#include "watchedprogress.h"
#include "widgets/buttonitem.h"
#include "widgets/flashitem.h"
#include "widgets/hotspotitem.h"
#include "widgets/lxprogressbar.h"
#include "widgets/polyhotspotitem.h"
#include "widgets/videoitem.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using TestSupport::readAll;

// The description read back: Root's attributes, the names of its children
// and the System node's values in order.
struct Description
{
    QXmlStreamAttributes rootAttributes;
    QStringList children;
    // Pairs in a list rather than a map, so that a comparison also catches a changed order or a
    // name written twice.
    QList<QPair<QString, QString>> system;
    // Empty when the document was read to its end without a fault; otherwise the other fields hold
    // only what came before the fault.
    QString error;
};

// Goes two levels deep: Root's children by name, and the values inside System. The contents of the
// other children are passed over, but the reader still parses them, so broken XML in there shows
// up as an error.
Description readDescription(const QString &path)
{
    Description description;
    QXmlStreamReader reader(readAll(path));
    // The namespace declaration counts as the attribute it is written as.
    reader.setNamespaceProcessing(false);
    // Empty input ends here as well, since there is no first element to find.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Root")) {
        description.error = QStringLiteral("no Root");
        return description;
    }
    description.rootAttributes = reader.attributes();
    while (reader.readNextStartElement()) {
        description.children << reader.name().toString();
        if (reader.name() != QLatin1String("System")) {
            // Moves past the matching end tag. Without it the next readNextStartElement() would
            // step into the element, and nested names would be listed as Root's children.
            reader.skipCurrentElement();
            continue;
        }
        while (reader.readNextStartElement()) {
            // Copied before the text is read, because name() is a view of the reader's current
            // token and readElementText() moves on to the end tag. readElementText() also raises
            // an error if a value holds a nested element.
            const QString name = reader.name().toString();
            description.system << qMakePair(name, reader.readElementText());
        }
    }
    // readNextStartElement() returns false both at the parent's end and on a parse error, so the
    // loops ending says nothing about success.
    if (reader.hasError())
        description.error = reader.errorString();
    return description;
}

// An absent name gives a marker instead of an empty string, since bgSound and defaultMovie can
// rightly be empty.
QString systemValue(const Description &description, const QString &name)
{
    for (const auto &value : description.system) {
        if (value.first == name)
            return value.second;
    }
    return QStringLiteral("<missing>");
}

// The value of one addVariable line of the page's script, read as the
// script's string literal.
QString pageVariable(const QString &page, const QString &name)
{
    // The capture keeps the surrounding quotes and runs to the last quote before the closing
    // bracket and CRLF, so escaped quotes inside the value stay in it. For so.addVariable("lwRes",
    // "resources/a.png"); it takes "resources/a.png" with its quotes.
    const QRegularExpression line(QStringLiteral("so\\.addVariable\\(\"%1\", (\"[^\r\n]*\")\\);\r\n")
                                      .arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = line.match(page);
    if (!match.hasMatch())
        return QStringLiteral("<missing>");
    // A JSON document is parsed here as an object or array, so the literal is wrapped in brackets
    // and taken out again as element 0. A literal that is badly escaped fails to parse and comes
    // back as <unparsable>.
    const QJsonDocument parsed =
        QJsonDocument::fromJson(QByteArray("[") + match.captured(1).toUtf8() + QByteArray("]"));
    return parsed.isArray() ? parsed.array().at(0).toString() : QStringLiteral("<unparsable>");
}

// A project folder with a document in it, the viewer files in a resources
// folder of their own, and the output folder beside them.
class PublishCase
{
public:
    // Without a project file the document is only constructed, not opened. The name and output
    // path are set after open(), so nothing loaded from a project file can replace them.
    explicit PublishCase(const QString &projectFile = QString())
    {
        QDir(root.path()).mkpath(QStringLiteral("project"));
        QDir(root.path()).mkpath(QStringLiteral("viewer"));
        const QString viewer = root.filePath(QStringLiteral("viewer"));
        TestSupport::writeFile(viewer + QStringLiteral("/LxViewer.swf"), "movie");
        TestSupport::writeFile(viewer + QStringLiteral("/swfobject.js"), "loader");
        // One preferences object serves the whole process, so the latest PublishCase decides where
        // the viewer files come from. Two cases alive at once would both read the later one's
        // folder.
        UserPreferences::instance()->Resources = viewer;

        const QString path = root.filePath(QStringLiteral("project/tour.lx"));
        if (!projectFile.isEmpty())
            TestSupport::writeFile(path, readAll(projectFile));
        document = std::make_unique<LxDocument>(path);
        if (!projectFile.isEmpty())
            opened = document->open();
        document->publishSettings.ProjectName = QStringLiteral("Demo");
        document->publishSettings.outputPath = root.filePath(QStringLiteral("out"));
        // Made up front so that the listing of a run that writes nothing is that of an existing,
        // empty folder.
        QDir().mkpath(output());
    }

    QString output() const { return root.filePath(QStringLiteral("out")); }
    // An empty argument gives the tour's folder itself, without a trailing slash.
    QString flash(const QString &relative = QString()) const
    {
        return output() + QStringLiteral("/Flash") + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    QString descriptionPath() const { return flash(QStringLiteral("resources/bindata.lx")); }
    QString project(const QString &relative) const { return root.filePath(QStringLiteral("project/") + relative); }

    // Declared before the document so that it is destroyed after it: the folder is deleted from
    // disk only once the document is gone.
    QTemporaryDir root;
    std::unique_ptr<LxDocument> document;
    // Stays false when no project file was given, so it means something only for a case made from
    // one.
    bool opened = false;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
class TestFlashPublisher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void emptyProjectGivesTheWholeFrame();
    void museumPageAndSystem();
    void pageFillsItsPlaceholders_data();
    void pageFillsItsPlaceholders();
    void pageTakesTheLoadingBarFromTheStage();
    void missingSourcesAreNamedAndDoNotStopTheRun();
    void cancelLeavesNoDescription_data();
    void cancelLeavesNoDescription();
    void failuresNameTheFile();
    void hostileNamesStayInsideTheTour_data();
    void hostileNamesStayInsideTheTour();
    void bothFormatsNameThePageAlike_data();
    void bothFormatsNameThePageAlike();
    void scrambledDescriptionAndPackages();
    void malformedScramblingSettingStopsTheRunFirst();
    void everyFileOfTheTourHasANameOfItsOwn_data();
    void everyFileOfTheTourHasANameOfItsOwn();
};

void TestFlashPublisher::initTestCase()
{
    // Has to come before the tests, as they write to UserPreferences and appSettings().
    TestSupport::isolateConfiguration();
}

void TestFlashPublisher::emptyProjectGivesTheWholeFrame()
{
    PublishCase run;
    WatchedProgress progress;
    FlashPublisher publisher(run.document.get());
    QVERIFY2(publisher.publish(run.descriptionPath(), &progress.dialog), qPrintable(publisher.errorString()));
    // These steps are also the cancel points in cancelLeavesNoDescription_data(); a change to one
    // list needs the same change in the other.
    QCOMPARE(progress.values, (QList<int>{10, 20, 40, 50}));
    QVERIFY(publisher.missingSources().isEmpty());

    // The listing is compared whole, so a stray file fails the test just as a missing one does.
    // The map and scene folders are expected even though a project without maps or scenes leaves
    // them empty.
    QCOMPARE(TestSupport::entriesBelow(run.output()),
             (QStringList{"Flash", "Flash/Demo.html", "Flash/LxViewer.swf", "Flash/map", "Flash/resources",
                          "Flash/resources/bindata.lx", "Flash/resources/swfobject.js", "Flash/scene"}));
    QCOMPARE(readAll(run.flash(QStringLiteral("LxViewer.swf"))), QByteArray("movie"));

    const QByteArray text = readAll(run.descriptionPath());
    // Looked at as raw text, because the parser used further down would hide both a leading XML
    // declaration and the indentation.
    QVERIFY2(!text.startsWith("<?xml"), text.constData());
    QVERIFY2(text.contains("\n    <System>\n        <resFilePath>"), text.constData());
    const Description description = readDescription(run.descriptionPath());
    QVERIFY2(description.error.isEmpty(), qPrintable(description.error));
    QCOMPARE(description.rootAttributes.size(), 1);
    QCOMPARE(description.rootAttributes.at(0).qualifiedName(), QLatin1String("xmlns:xsi"));
    QCOMPARE(description.rootAttributes.at(0).value(),
             QLatin1String("http://www.w3.org/2001/XMLSchema-instance"));
    QCOMPARE(description.children,
             (QStringList{"System", "LxMainWindow", "SceneSet", "MapSet", "GoogleMap", "TourSet"}));

    // resFilePath is written with the platform's separator: resources\res_Demo.zip on Windows,
    // resources/res_Demo.zip elsewhere. resZipPath carries no folder and is the same everywhere.
    const QString sep = QDir::separator();
    const QList<QPair<QString, QString>> expected = {
        {"resFilePath", "resources" + sep + "res_Demo.zip"},
        {"resZipPath", "resources_Demo.zip"},
        {"bgSound", ""},
        {"defaultMovie", ""},
        {"DoubleClickFullScreen", "true"},
        {"isAddSceneNameToMenu", "true"},
        {"IsBGSoundLoop", "false"},
        {"isInitMoviePlaying", "true"},
        {"isInitFullScreen", "false"},
        {"IsLoadFirstScene", "1"},
        {"isMainWindowFullScreen", "true"},
        {"isWholeMapShow", "true"},
        {"sceneType", "0"},
    };
    // Order counts here as well as the values, since both sides are lists.
    QCOMPARE(description.system, expected);
}

void TestFlashPublisher::museumPageAndSystem()
{
    PublishCase run(TestSupport::dataPath(QStringLiteral("projectfile/museum.lx")));
    QVERIFY(run.opened);
    // The picture and the sound must exist on disk, because their copies are looked for in the
    // tour's resources folder below.
    QVERIFY(!TestSupport::writePicture(run.project(QStringLiteral("resource/image/stage.png")), QSize(4, 4),
                                       Qt::red).isEmpty());
    QVERIFY(TestSupport::writeMedia(run.project(QStringLiteral("resource/audio/theme.mp3")), "sound"));
    // Changed after the project was opened, so the run has to take the settings from the document
    // in memory and not from the project file.
    PublishSettings &settings = run.document->publishSettings;
    settings.ProjectName = QStringLiteral("museum");
    settings.Anchor = 4;
    settings.ShowProgressText = 2;
    settings.bgSound = QStringLiteral("resource/audio/theme.mp3");
    settings.IsBGSoundLoop = true;
    settings.IsLoadFirstScene = false;
    settings.isPrePanoSize = true;
    // The first tour is the default movie whichever is current.
    run.document->currentTour = run.document->tourModel.records.at(1);

    // The project's paths are its folder's, not the current directory's.
    const QString current = QDir::currentPath();
    // Any relative path resolved against the current directory would now miss, as the project lies
    // one folder further down.
    QDir::setCurrent(run.root.path());
    FlashPublisher publisher(run.document.get());
    const bool published = publisher.publish(run.descriptionPath(), nullptr);
    // Restored before the check, because a failing QVERIFY2 returns at once and would leave the
    // later tests running inside a folder that is about to be deleted.
    QDir::setCurrent(current);
    QVERIFY2(published, qPrintable(publisher.errorString()));

    // Compared byte for byte with a stored page, line ends included, so a deliberate change to the
    // page needs that reference file updated too.
    QCOMPARE(readAll(run.flash(QStringLiteral("museum.html"))),
             readAll(TestSupport::dataPath(QStringLiteral("publish/museum.html"))));
    QVERIFY(QFileInfo(run.flash(QStringLiteral("resources/stage.png"))).isFile());
    QCOMPARE(readAll(run.flash(QStringLiteral("resources/theme.mp3"))), TestSupport::mediaContent("mp3", "sound"));

    const Description description = readDescription(run.descriptionPath());
    QVERIFY2(description.error.isEmpty(), qPrintable(description.error));
    // The same number of values as an empty project gives; the lookups that follow then check
    // single values by name.
    QCOMPARE(description.system.size(), 13);
    const QString sep = QDir::separator();
    QCOMPARE(systemValue(description, "resFilePath"), "resources" + sep + "res_museum.zip");
    QCOMPARE(systemValue(description, "bgSound"), "resources" + sep + "theme.mp3");
    QCOMPARE(systemValue(description, "defaultMovie"), QStringLiteral("Walk"));
    QCOMPARE(systemValue(description, "IsBGSoundLoop"), QStringLiteral("true"));
    // This switch is written as 0 or 1, while IsBGSoundLoop above is written as the word true or
    // false.
    QCOMPARE(systemValue(description, "IsLoadFirstScene"), QStringLiteral("0"));
    QCOMPARE(systemValue(description, "sceneType"), QStringLiteral("1"));
}

void TestFlashPublisher::pageFillsItsPlaceholders_data()
{
    QTest::addColumn<bool>("autoSize");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("showText");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QStringList>("lines");

    // The two markers take the width and the height, quotes included, because a percentage and a
    // pixel count are both passed as strings.
    const QString embed = QStringLiteral("var so = new SWFObject(\"LxViewer.swf\", \"sotester\", %1, %2, "
                                         "\"9.0.0\", \"#FFFFFF\");");
    // The bar position comes from pageFillsItsPlaceholders(): 700,580 with a size of 120 by 8.
    // Anchor 0 measures from the top left corner, so the position is written unchanged. No
    // background leaves lwRes as the bare folder.
    QTest::newRow("fixed stage, top left")
        << false << 0 << 0 << QString()
        << QStringList{embed.arg("\"800\"", "\"600\""), "so.addVariable(\"lwRes\", \"resources/\");",
                       "so.addVariable(\"lwBarBounds\", \"700,580,120,8\");",
                       "so.addVariable(\"lwlocation\", \"0\");",
                       "so.addVariable(\"lwShowLoadingPercent\", \"0\");",
                       "so.addVariable(\"lwBgColor\", \"150,255,255,255\");"};
    // Anchor 8 measures from the bottom right of the 800 by 600 stage: 700 - 800 = -100 and 580 -
    // 600 = -20. The embed size turns to 100%, but the bar is still measured against the fixed
    // stage size. In the row after this one, anchor 4 measures from the centre: 700 - 400 = 300
    // and 580 - 300 = 280.
    QTest::newRow("browser-sized, bottom right, text shown")
        << true << 8 << 2 << QStringLiteral("back.jpg")
        << QStringList{embed.arg("\"100%\"", "\"100%\""), "so.addVariable(\"lwRes\", \"resources/back.jpg\");",
                       "so.addVariable(\"lwBarBounds\", \"-100,-20,120,8\");",
                       "so.addVariable(\"lwlocation\", \"8\");",
                       "so.addVariable(\"lwShowLoadingPercent\", \"1\");"};
    // A value that looks like a placeholder is not filled again.
    QTest::newRow("name holding a placeholder")
        << false << 4 << 1 << QStringLiteral("RlwTextColor StageWidth.png")
        << QStringList{"so.addVariable(\"lwRes\", \"resources/RlwTextColor StageWidth.png\");",
                       "so.addVariable(\"lwBarBounds\", \"300,280,120,8\");",
                       "so.addVariable(\"lwShowLoadingPercent\", \"1\");"};
}

void TestFlashPublisher::pageFillsItsPlaceholders()
{
    QFETCH(bool, autoSize);
    QFETCH(int, anchor);
    QFETCH(int, showText);
    QFETCH(QString, background);
    QFETCH(QStringList, lines);

    // flashPage() needs only a document in memory, so there is no project folder and nothing is
    // published here.
    LxDocument document(QString{});
    document.autoStageWH = autoSize;
    PublishSettings &settings = document.publishSettings;
    settings.Anchor = anchor;
    settings.ShowProgressText = showText;
    // The same in each row, so a difference in lwBarBounds comes from the anchor alone.
    settings.PosX = 700;
    settings.PosY = 580;
    settings.Width = 120;
    settings.Height = 8;
    // Split at CRLF and compared as whole lines, so an expected line with extra indentation, or
    // one ended by a bare line feed, is not found.
    const QStringList page = flashPage(document, background).split(QStringLiteral("\r\n"));
    for (const QString &line : lines)
        QVERIFY2(page.contains(line), qPrintable(line));
}

// The author moved and resized the loading bar on the stage and publishes
// without saving: the page shows the bar where the stage has it.
void TestFlashPublisher::pageTakesTheLoadingBarFromTheStage()
{
    StageFixture stage(1024, 768);
    PublishSettings &settings = stage.document->publishSettings;
    // The bar on the stage gets four other numbers below, so a page still built from these
    // settings cannot pass.
    settings.Anchor = 0;
    settings.PosX = 10;
    settings.PosY = 20;
    settings.Width = 100;
    settings.Height = 8;
    LxProgressBar *bar = stage.scene->progressBar;
    QVERIFY(bar);
    bar->setPos(300, 200);
    bar->setRect(0, 0, 150, 12);
    QCOMPARE(pageVariable(flashPage(*stage.document, QString()), QStringLiteral("lwBarBounds")),
             QStringLiteral("300,200,150,12"));
    // Measured from the anchor the settings name, as before.
    settings.Anchor = 8;
    // The stage is 1024 by 768 and the bar stands at 300,200: 300 - 1024 = -724 and 200 - 768 =
    // -568. The size does not depend on the anchor.
    QCOMPARE(pageVariable(flashPage(*stage.document, QString()), QStringLiteral("lwBarBounds")),
             QStringLiteral("-724,-568,150,12"));
}

void TestFlashPublisher::missingSourcesAreNamedAndDoNotStopTheRun()
{
    PublishCase run;
    const QString viewer = UserPreferences::instance()->Resources;
    // Only the movie is taken away. The loader stays, and finding its copy at the end shows that
    // copying went on past the gap.
    QVERIFY(QFile::remove(viewer + QStringLiteral("/LxViewer.swf")));
    run.document->backgroundImage = QStringLiteral("resource/image/gone.png");
    run.document->publishSettings.bgSound = QStringLiteral("resource/audio/gone.mp3");

    FlashPublisher publisher(run.document.get());
    QVERIFY2(publisher.publish(run.descriptionPath(), nullptr), qPrintable(publisher.errorString()));
    // The list is in the order the run meets the files: viewer, background, sound. The names are
    // full paths in the platform's form, even where the document holds a path relative to the
    // project.
    QCOMPARE(publisher.missingSources(),
             (QStringList{QDir::toNativeSeparators(viewer + QStringLiteral("/LxViewer.swf")),
                          QDir::toNativeSeparators(run.project(QStringLiteral("resource/image/gone.png"))),
                          QDir::toNativeSeparators(run.project(QStringLiteral("resource/audio/gone.mp3")))}));
    QVERIFY(QFileInfo(run.flash(QStringLiteral("resources/swfobject.js"))).isFile());
    QVERIFY(QFileInfo(run.descriptionPath()).isFile());
}

void TestFlashPublisher::cancelLeavesNoDescription_data()
{
    // The number is the progress value at which the dialog is cancelled. The page is written
    // between the steps 10 and 20, so only the first row expects none.
    QTest::addColumn<int>("cancelAt");
    QTest::addColumn<bool>("pageWritten");
    QTest::newRow("after the viewer files") << 10 << false;
    QTest::newRow("after the main window") << 20 << true;
    QTest::newRow("after the scene set") << 40 << true;
    QTest::newRow("after the map set") << 50 << true;
}

void TestFlashPublisher::cancelLeavesNoDescription()
{
    QFETCH(int, cancelAt);
    QFETCH(bool, pageWritten);

    PublishCase run;
    WatchedProgress progress(cancelAt);
    FlashPublisher publisher(run.document.get());
    QVERIFY(!publisher.publish(run.descriptionPath(), &progress.dialog));
    // A cancelled run and a failed one both return false; cancelled() with an empty error text is
    // what tells them apart. failuresNameTheFile() checks the opposite pair.
    QVERIFY(publisher.cancelled());
    QVERIFY(publisher.errorString().isEmpty());
    // No further step is reported once the cancel has been noticed.
    QCOMPARE(progress.values.last(), cancelAt);

    // What exists after the first step. The description is absent here and is not added below, so
    // its presence fails the comparison in each row.
    QStringList expected{"Flash", "Flash/LxViewer.swf", "Flash/map", "Flash/resources",
                         "Flash/resources/swfobject.js"};
    // Put at index 1 because the comparison is ordered and Demo.html sorts before LxViewer.swf.
    if (pageWritten)
        expected.insert(1, QStringLiteral("Flash/Demo.html"));
    // The scene folder is made as the scene set is written.
    if (cancelAt >= 40)
        expected << QStringLiteral("Flash/scene");
    QCOMPARE(TestSupport::entriesBelow(run.output()), expected);
}

void TestFlashPublisher::failuresNameTheFile()
{
    {
        // The output folder lies below a file.
        PublishCase run;
        // A plain file where a folder is needed makes creating the output path fail without any
        // change to permissions.
        QVERIFY(TestSupport::writeFile(run.root.filePath(QStringLiteral("plain")), "x"));
        run.document->publishSettings.outputPath = run.root.filePath(QStringLiteral("plain/out"));
        FlashPublisher publisher(run.document.get());
        QVERIFY(!publisher.publish(run.root.filePath(QStringLiteral("plain/out/Flash/resources/bindata.lx")), nullptr));
        QVERIFY(!publisher.cancelled());
        QVERIFY2(publisher.errorString().contains(QDir::toNativeSeparators(run.root.filePath("plain/out/Flash"))),
                 qPrintable(publisher.errorString()));
    }
    {
        // The description's name is taken by a folder: the page stays, the
        // folder too.
        PublishCase run;
        // mkpath() makes a folder called bindata.lx, so the description cannot be opened for
        // writing under that name.
        QVERIFY(QDir().mkpath(run.descriptionPath()));
        FlashPublisher publisher(run.document.get());
        QVERIFY(!publisher.publish(run.descriptionPath(), nullptr));
        QVERIFY(!publisher.cancelled());
        QVERIFY2(publisher.errorString().contains(QStringLiteral("bindata.lx")), qPrintable(publisher.errorString()));
        QVERIFY(QFileInfo(run.flash(QStringLiteral("Demo.html"))).isFile());
        QVERIFY(QFileInfo(run.descriptionPath()).isDir());
    }
}

void TestFlashPublisher::hostileNamesStayInsideTheTour_data()
{
    // The names go into file names, into strings of the page's script and into XML, and each row
    // strains at least one of these.
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("imageName");

    QTest::newRow("parent folders") << QStringLiteral("../../escape") << QStringLiteral("..");
    QTest::newRow("quotes and markers") << QStringLiteral("say \"hi\" %1 %2") << QStringLiteral("it's \"%1\".png");
    QTest::newRow("script end") << QStringLiteral("</script><script>alert(1)</script>")
                                << QStringLiteral("<\\script>\\\"</b>.png");
    QTest::newRow("non-Latin letters") << QStringLiteral("Музей 博物館") << QStringLiteral("Зал ü 東.png");
    // What XML cannot hold: the description and the files share one form.
    QTest::newRow("XML-unsafe") << QStringLiteral("a") + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("b")
                                << QStringLiteral("x") + QChar(0xFFFE) + QStringLiteral(".png");
    // As long as a project file's name can make it: "res_" and ".zip" fit.
    QTest::newRow("long") << QString(252, QLatin1Char('p')) << QString(251, QLatin1Char('i')) + QStringLiteral(".png");
}

void TestFlashPublisher::hostileNamesStayInsideTheTour()
{
    QFETCH(QString, projectName);
    QFETCH(QString, imageName);

    PublishCase run;
    run.document->publishSettings.ProjectName = projectName;
    const QString image = QStringLiteral("resource/image/") + imageName;
    QDir().mkpath(run.project(QStringLiteral("resource/image")));
    // In the ".." row the path is a folder, so there is no picture to write and its contents are
    // not compared later.
    if (imageName != QLatin1String(".."))
        QVERIFY(!TestSupport::writePicture(run.project(image), QSize(4, 4), Qt::red).isEmpty());
    const QByteArray picture = readAll(run.project(image));
    run.document->backgroundImage = image;

    FlashPublisher publisher(run.document.get());
    QVERIFY2(publisher.publish(run.descriptionPath(), nullptr), qPrintable(publisher.errorString()));

    // Nothing beside the tour's folder, and nothing in the project's.
    const QStringList outside = TestSupport::entriesBelow(run.root.path()).filter(QRegularExpression("^(?!out/Flash|project|viewer)"));
    // The pattern drops what begins with out/Flash, project or viewer; "out" itself is left
    // because it is shorter than out/Flash. A project name of ../../escape taken literally from
    // out/Flash would put a page directly in the root folder, and it would be listed here.
    QCOMPARE(outside, QStringList{"out"});

    // The name is shortened to leave 14 characters free, which is what "resources_" (10) and
    // ".zip" (4) add around it. The same shortened name is expected in both package names below.
    const QString name = sanitizedFileName(projectName, 14);
    const QString pagePath = run.flash(publishedPageName(projectName));
    const QString page = QString::fromUtf8(readAll(pagePath));
    QVERIFY2(!page.isEmpty(), qPrintable(pagePath));
    // The page has two script elements of its own. A third end tag would mean that a name had
    // closed one of them early.
    QCOMPARE(page.count(QStringLiteral("</script>")), 2);
    // Named as the file the path leads to: ".." leads to the folder above.
    const QString copied = sanitizedFileName(QFileInfo(QDir::cleanPath(image)).fileName());
    // For ".." the path resource/image/.. cleans to resource, so the expected name is made from
    // that folder's name. The value is compared after decoding, so how the page escapes it makes
    // no difference.
    QCOMPARE(pageVariable(page, QStringLiteral("lwRes")), QStringLiteral("resources/") + copied);
    if (imageName != QLatin1String(".."))
        QCOMPARE(readAll(run.flash(QStringLiteral("resources/") + copied)), picture);

    const Description description = readDescription(run.descriptionPath());
    QVERIFY2(description.error.isEmpty(), qPrintable(description.error));
    QCOMPARE(systemValue(description, "resZipPath"), QStringLiteral("resources_") + name + QStringLiteral(".zip"));
    QCOMPARE(systemValue(description, "resFilePath"),
             QStringLiteral("resources") + QDir::separator() + QStringLiteral("res_") + name + QStringLiteral(".zip"));
    // The archives are keyed by the package's full path, and that path has to agree with the name
    // the description gives, or the viewer would look for a package that is not there.
    QVERIFY2(publisher.archives.contains(run.flash(QStringLiteral("resources/res_")) + name + QStringLiteral(".zip")),
             qPrintable(publisher.archives.keys().join('\n')));
    // Packs under the names just checked, which shows that the file system accepts them as well.
    QVERIFY(publisher.testCreate());
}

void TestFlashPublisher::bothFormatsNameThePageAlike_data()
{
    QTest::addColumn<QString>("projectName");
    QTest::addColumn<QString>("pageName");
    QTest::newRow("plain") << "Tour" << "Tour.html";
    QTest::newRow("dotted") << "Tour.second" << "Tour.html";
    QTest::newRow("no name") << "" << "index.html";
    QTest::newRow("only dots") << ".." << "_.html";
    QTest::newRow("XML-unsafe") << QString("a") + QChar(0xFFFF) + "b" << "a_b.html";
    // 253 letters are cut to 250, because ".html" adds five and the whole name is to stay at 255.
    QTest::newRow("long") << QString(253, QLatin1Char('t')) << QString(250, QLatin1Char('t')) + ".html";
}

void TestFlashPublisher::bothFormatsNameThePageAlike()
{
    QFETCH(QString, projectName);
    QFETCH(QString, pageName);
    QCOMPARE(publishedPageName(projectName), pageName);

    PublishCase run;
    run.document->publishSettings.ProjectName = projectName;
    FlashPublisher flash(run.document.get());
    QVERIFY2(flash.publish(run.descriptionPath(), nullptr), qPrintable(flash.errorString()));
    // Hidden files are listed too, since a name that begins with a dot would otherwise go
    // unnoticed on Unix. The list must hold exactly one page.
    QCOMPARE(QDir(run.flash()).entryList({"*.html"}, QDir::Files | QDir::Hidden), QStringList{pageName});

    // Works on the same document, so both formats start from the same project name; its output
    // goes to Html5, beside the Flash folder.
    Html5Publisher html5(run.document.get());
    QVERIFY2(html5.publish(run.output() + QStringLiteral("/Html5/js/config.js"), nullptr), qPrintable(html5.errorText()));
    QCOMPARE(QDir(run.output() + QStringLiteral("/Html5")).entryList({"*.html"}, QDir::Files | QDir::Hidden),
             QStringList{pageName});
}

// After the run the description is scrambled in place and reads back in
// the clear; the packages take what the writers listed.
void TestFlashPublisher::scrambledDescriptionAndPackages()
{
    PublishCase run;
    FlashPublisher publisher(run.document.get());
    QVERIFY2(publisher.publish(run.descriptionPath(), nullptr), qPrintable(publisher.errorString()));
    // Read before scrambleFile(), which overwrites the file.
    const QByteArray plain = readAll(run.descriptionPath());
    QVERIFY2(publisher.scrambleFile(run.descriptionPath()), qPrintable(publisher.errorString()));
    const QByteArray scrambled = readAll(run.descriptionPath());
    QVERIFY(scrambled != plain);
    // Undone by a separate Scrambler, so reading the file back needs nothing kept from the
    // publisher that wrote it.
    QCOMPARE(Scrambler().unscrambled(scrambled), plain);

    QVERIFY(!TestSupport::writePicture(run.flash(QStringLiteral("resources/a.png")), QSize(4, 4), Qt::red).isEmpty());
    const QString package = run.flash(QStringLiteral("resources/res_Demo.zip"));
    // The package's list is replaced by hand with one picture that exists and one that does not,
    // as the empty project has no pictures of its own.
    publisher.archives[package] = {run.flash(QStringLiteral("resources/a.png")),
                                   run.flash(QStringLiteral("resources/gone.png"))};
    QStringList asked;
    // The callback says whether to stop: false lets the packing go on. Two listed pictures and one
    // package make three calls.
    QVERIFY2(publisher.testCreate([&] { asked << package; return false; }), qPrintable(publisher.errorString()));
    // Before each picture is looked at, and before the package.
    QCOMPARE(asked.size(), 3);
    // A ZIP archive without entries is 22 bytes long, so a larger file holds something.
    QVERIFY(QFileInfo(package).size() > 22);
    // A picture that cannot be found is reported here, yet testCreate() has still returned true.
    QVERIFY(publisher.missingSources().contains(QDir::toNativeSeparators(run.flash(QStringLiteral("resources/gone.png")))));

    // The two calls are opposites: one shortens a full path to the form the project stores, the
    // other extends it again.
    QCOMPARE(publisher.relativeToProject(run.project(QStringLiteral("map/plan.png"))), QStringLiteral("map/plan.png"));
    QCOMPARE(publisher.absoluteInProject(QStringLiteral("resource/image/a.png")),
             run.project(QStringLiteral("resource/image/a.png")));
}

void TestFlashPublisher::malformedScramblingSettingStopsTheRunFirst()
{
    PublishCase run;
    // Set before the publisher is constructed, so the test holds whether the key is read then or
    // in publish().
    appSettings()->setValue(QLatin1String(Scrambler::keySettingKey), QStringLiteral("0011"));
    FlashPublisher publisher(run.document.get());
    const bool published = publisher.publish(run.descriptionPath(), nullptr);
    // Removed before the first check, because a failing check returns at once and the bad value
    // would then stop the runs of the tests that follow.
    appSettings()->remove(QLatin1String(Scrambler::keySettingKey));
    QVERIFY(!published);
    QVERIFY(!publisher.cancelled());
    QVERIFY2(publisher.errorString().contains(QLatin1String(Scrambler::keySettingKey)),
             qPrintable(publisher.errorString()));
    // An empty folder shows that the setting is examined before the first file or folder is made.
    QVERIFY(TestSupport::entriesBelow(run.output()).isEmpty());
}

void TestFlashPublisher::everyFileOfTheTourHasANameOfItsOwn_data()
{
    // Both columns need a three-letter extension, since the test derives the other files by
    // replacing the last four characters.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("one name in two folders") << "a/door.mp3" << "b/door.mp3";
    // On a file system that ignores case, both copies would land in one file and the later would
    // replace the earlier.
    QTest::newRow("names apart only by case") << "a/Door.mp3" << "b/door.mp3";
    // Made safe alike, and what the description names must be the file.
    QTest::newRow("XML-unsafe") << QString("a/door") + QChar(0xFFFE) + ".mp3" << QString("b/door") + QChar(0x1) + ".mp3";
    // A number past the longest name a file system takes.
    const QString longName = QString(250, QLatin1Char('d')) + QStringLiteral(".mp3");
    // 250 letters and ".mp3" make 254 bytes, one short of the 255 that common file systems allow
    // for a name.
    QTest::newRow("250-byte names in two folders") << "a/" + longName << "b/" + longName;
}

// Two files of each kind whose names come out alike, each used in every
// role a file of its kind has in the tour: each place the description names
// one of them holds that one, whether copied or packed.
void TestFlashPublisher::everyFileOfTheTourHasANameOfItsOwn()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    PublishCase run;
    // The sounds, and beside them pictures, a video and a movie of the same
    // names but for their extensions.
    const QString a = QStringLiteral("media/") + first;
    const QString b = QStringLiteral("media/") + second;
    // Swaps the extension by length: media/a/door.mp3 loses its last four characters and becomes
    // media/a/door.png.
    const auto withSuffix = [](const QString &path, const char *suffix) {
        return path.left(path.size() - 4) + QLatin1String(suffix);
    };
    const QString pictureA = withSuffix(a, ".png");
    const QString pictureB = withSuffix(b, ".png");
    const QString video = withSuffix(a, ".flv");
    const QString movie = withSuffix(b, ".swf");
    // Each file has contents of its own, so the bytes found under a name tell which source was
    // copied there. The red and blue pictures below serve the same purpose.
    const QByteArray firstSound = TestSupport::mediaContent("mp3", "first");
    const QByteArray secondSound = TestSupport::mediaContent("mp3", "second");
    const QByteArray videoBytes = TestSupport::mediaContent("flv", "first video");
    const QByteArray movieBytes = TestSupport::mediaContent("swf", "second movie");
    QVERIFY(TestSupport::writeFile(run.project(a), firstSound));
    QVERIFY(TestSupport::writeFile(run.project(b), secondSound));
    QVERIFY(TestSupport::writeFile(run.project(video), videoBytes));
    QVERIFY(TestSupport::writeFile(run.project(movie), movieBytes));
    QVERIFY(!TestSupport::writePicture(run.project(pictureA), QSize(4, 4), Qt::red).isEmpty());
    QVERIFY(!TestSupport::writePicture(run.project(pictureB), QSize(4, 4), Qt::blue).isEmpty());
    const QByteArray firstPicture = readAll(run.project(pictureA));
    const QByteArray secondPicture = readAll(run.project(pictureB));
    // The viewer folder so far holds only the movie and the loader. The default pictures are added
    // because the run is expected to report no missing source at all.
    QVERIFY(TestSupport::installDefaultPictures(UserPreferences::instance()->Resources));
    // Makes a new action on each call, so no two items share one.
    const auto playing = [](const QString &path) {
        auto *action = new LxActPlaySoundBehavior;
        action->path = path;
        return action;
    };
    LxDocument &document = *run.document;

    // Panorama sounds, and the sounds of a hotspot's and a polygon
    // hotspot's actions.
    for (const QString &path : {a, b}) {
        auto *pano = new LxPanoInfo;
        pano->name = path == a ? QStringLiteral("Hall") : QStringLiteral("Yard");
        pano->soundPath = path;
        // The panorama pictures are named after Hall and Yard, so they do not take part in the
        // clash being tested.
        pano->path = QStringLiteral("pano/%1.jpg").arg(pano->name);
        QVERIFY(!TestSupport::writePicture(run.project(pano->path), QSize(20, 10), Qt::gray).isEmpty());
        // The cast gives both branches of the conditional one common pointer type. The first
        // panorama gets the plain hotspot and the second the polygon one, which the lookups below
        // rely on.
        WidgetItem *hotspot = path == a ? static_cast<WidgetItem *>(new HotspotItem) : new PolyHotspotItem;
        hotspot->actionModel.addAction(playing(path));
        pano->items << hotspot;
        document.panoModel.appendPano(pano);
    }
    // Map images.
    for (const QString &path : {pictureA, pictureB}) {
        auto *map = new LxPanoInfo;
        map->name = path == pictureA ? QStringLiteral("Plan") : QStringLiteral("Garden");
        map->path = path;
        document.mapModel.appendMap(map);
    }
    // A video and a movie, each playing the sound other than its own name's;
    // buttons' pictures, packed, the first one used twice.
    auto *videoItem = new VideoItem;
    videoItem->name = QStringLiteral("Video1");
    videoItem->filePath = video;
    videoItem->actionModel.addAction(playing(b));
    auto *movieItem = new FlashItem;
    movieItem->name = QStringLiteral("Movie1");
    movieItem->filePath = movie;
    movieItem->actionModel.addAction(playing(a));
    document.stageItems << videoItem << movieItem;
    for (const QString &path : {pictureA, pictureB, pictureA}) {
        auto *button = new ButtonItem;
        // The video and the movie are already in the list, so the first button sees a size of 2
        // and becomes Button1, followed by Button2 and Button3.
        button->name = QStringLiteral("Button%1").arg(document.stageItems.size() - 1);
        // Three roles on each of three buttons make nine uses of just two pictures.
        button->normalImage = button->pressImage = button->overImage = path;
        document.stageItems << button;
    }

    FlashPublisher publisher(run.document.get());
    QVERIFY2(publisher.publish(run.descriptionPath(), nullptr), qPrintable(publisher.errorString()));
    // Must follow publish(), which fills the list of pictures to pack, and come before the package
    // is read below.
    QVERIFY2(publisher.testCreate(), qPrintable(publisher.errorString()));
    QVERIFY2(publisher.missingSources().isEmpty(), qPrintable(publisher.missingSources().join('\n')));
    FlashTourReader tour;
    QVERIFY2(tour.read(run.flash()), qPrintable(tour.error));

    // Each named file as the tour holds it: a path from the tour's folder,
    // a play-sound call, or an entry of the resource package.
    QMap<QString, QByteArray> packed;
    const QString package = run.flash(QStringLiteral("resources/res_Demo.zip"));
    // Kept as a list beside the map, because the map would merge two entries of the same name and
    // hide a picture packed twice.
    const QList<QPair<QString, QByteArray>> entries = FlashTourReader::packageContents(package);
    for (const auto &[name, bytes] : entries)
        packed.insert(name, bytes);
    QStringList names;
    // Returns the bytes of a named file and, on the side, notes its file name for the count at the
    // end. Separators are turned back first, as the description uses the platform's.
    const auto held = [&](const QString &relative) {
        names << QFileInfo(relative).fileName();
        return readAll(run.flash(QDir::fromNativeSeparators(relative)));
    };
    // Takes the path out of the call: "playSound(/" is 11 characters and the closing bracket one
    // more. playSound(/resources/door.mp3) has 30 characters, so 30 - 12 = 18 are kept from
    // position 11 on, giving resources/door.mp3. Anything else comes back as <call ...>, which
    // matches no file and shows up in the failure message.
    const auto played = [&](const FlashNode *node) {
        const QString call = node ? node->value(QStringLiteral("action")) : QString();
        if (!call.startsWith(QLatin1String("playSound(/")) || !call.endsWith(QLatin1Char(')')))
            return QByteArray("<call ") + call.toUtf8() + '>';
        return held(call.mid(11, call.size() - 12));
    };
    // Searches by name rather than by position, so the order in which the widgets are written does
    // not matter.
    const auto node = [&](const QString &kind, const QString &name) -> const FlashNode * {
        for (const FlashNode *found : tour.root.descendants(kind)) {
            if (found->value(QStringLiteral("name")) == name)
                return found;
        }
        return nullptr;
    };
    const QList<const FlashNode *> scenes = tour.root.descendants(QStringLiteral("Scene"));
    const QList<const FlashNode *> maps = tour.root.child(QStringLiteral("MapSet"))->descendants(QStringLiteral("Map"));
    // Checked before the lists are indexed, as a failing QCOMPARE leaves the test here.
    QCOMPARE(scenes.size(), 2);
    QCOMPARE(maps.size(), 2);
    // The order must match the expected list below entry for entry. Buttons are looked up in the
    // package instead of through held(), so their pictures add nothing to the names counted later.
    const QList<QByteArray> found = {
        held(scenes[0]->value(QStringLiteral("bgSound"))),
        held(scenes[1]->value(QStringLiteral("bgSound"))),
        played(scenes[0]->child(QStringLiteral("HotspotSet/Hotspot"))),
        played(scenes[1]->child(QStringLiteral("HotspotSet/CustomHotspot"))),
        held(maps[0]->value(QStringLiteral("mapImg"))),
        held(maps[1]->value(QStringLiteral("mapImg"))),
        held(node(QStringLiteral("Video"), QStringLiteral("Video1"))->value(QStringLiteral("path"))),
        played(node(QStringLiteral("Video"), QStringLiteral("Video1"))),
        held(node(QStringLiteral("SWFContainer"), QStringLiteral("Movie1"))->value(QStringLiteral("path"))),
        played(node(QStringLiteral("SWFContainer"), QStringLiteral("Movie1"))),
        packed.value(node(QStringLiteral("NormalButton"), QStringLiteral("Button1"))->value("normalImg"), "<none>"),
        packed.value(node(QStringLiteral("NormalButton"), QStringLiteral("Button2"))->value("normalImg"), "<none>"),
        packed.value(node(QStringLiteral("NormalButton"), QStringLiteral("Button3"))->value("normalImg"), "<none>"),
    };
    QCOMPARE(found, (QList<QByteArray>{firstSound, secondSound, firstSound, secondSound, firstPicture, secondPicture,
                                       videoBytes, secondSound, movieBytes, firstSound, firstPicture, secondPicture,
                                       firstPicture}));
    // The sounds and the map pictures copied under two names each, each
    // kept to one for all its uses, the video and the movie under one; the
    // pictures packed once each.
    names.removeDuplicates();
    // Ten lookups went through held(); without repeats they leave two sounds, two map pictures,
    // one video and one movie.
    QCOMPARE(names.size(), 6);
    // Nine uses on the buttons, but one entry for each of the two pictures.
    QCOMPARE(entries.size(), 2);
}

QTEST_MAIN(TestFlashPublisher)
#include "tst_flashpublisher.moc"
