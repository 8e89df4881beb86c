#include "app/foldertree.h"
#include "document/projectfolder.h"
#include "killedrun.h"
#include "refusedsystemcalls.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("content");
}

} // namespace

class TestFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void folderOfFile();
    void removeFolderTreeLeavesLinkTargets();
    void newProjectFolderGoesWhole();
    void newProjectFolderKeepsWhatIsNotOurs();
    void refusedFolders_data();
    void refusedFolders();
    void currentFolderMovesOut();
    void folderMadeBesideTakesThePlace_data();
    void folderMadeBesideTakesThePlace();
    void killedRunLeavesNothingForTheNext_data();
    void killedRunLeavesNothingForTheNext();
    void leftoversNotKnownForAKilledRunsStay_data();
    void leftoversNotKnownForAKilledRunsStay();

private:
    QTemporaryDir *m_root = nullptr;
    QString m_outside;   // a folder beside the project that must survive
    QString m_project;   // a project folder as the new-project wizard makes it
    QString m_current;
};

void TestFolderTree::init()
{
    m_current = QDir::currentPath();
    // A run to be killed works on the folder it is given alone.
    if (TestSupport::KilledRun::isThisRun())
        return;
    m_root = new QTemporaryDir;
    m_outside = m_root->filePath(QStringLiteral("outside"));
    writeFile(m_outside + QStringLiteral("/keep.jpg"));
    writeFile(m_outside + QStringLiteral("/nested/keep.mp3"));

    m_project = m_root->filePath(QStringLiteral("Tour"));
    QVERIFY(createProjectFolders(m_project));
    writeFile(m_project + QStringLiteral("/pano/room.jpg"));
    writeFile(m_project + QStringLiteral("/resource/image/.hidden.png"));
    // Links out of the project: to a file, to a folder, and one dangling.
    QVERIFY(QFile::link(m_outside + QStringLiteral("/keep.jpg"), m_project + QStringLiteral("/pano/link.jpg")));
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("/resource/audio/linked")));
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("gone")), m_project + QStringLiteral("/map/dangling")));
}

void TestFolderTree::cleanup()
{
    QDir::setCurrent(m_current);
    setActiveProjectFolder(QString());
    delete m_root;
    m_root = nullptr;
}

void TestFolderTree::folderOfFile()
{
    QCOMPARE(::folderOfFile(QStringLiteral("/work/Tour/Tour.lx")),
             QDir::toNativeSeparators(QStringLiteral("/work/Tour/")));
}

void TestFolderTree::removeFolderTreeLeavesLinkTargets()
{
    QVERIFY(removeFolderTree(QFileInfo(m_project + QStringLiteral("/resource"))));
    QVERIFY(!QFileInfo::exists(m_project + QStringLiteral("/resource")));
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/keep.jpg")));
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/nested/keep.mp3")));

    // A link given by itself goes; what it points to stays.
    QVERIFY(removeFolderTree(QFileInfo(m_project + QStringLiteral("/pano/link.jpg"))));
    QVERIFY(!QFileInfo(m_project + QStringLiteral("/pano/link.jpg")).isSymLink());
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/keep.jpg")));
}

void TestFolderTree::newProjectFolderGoesWhole()
{
    QVERIFY(removeNewProjectFolder(::folderOfFile(m_project + QStringLiteral("/Tour.lx"))));
    QVERIFY(!QFileInfo::exists(m_project));
    QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"outside"});
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/keep.jpg")));
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/nested/keep.mp3")));
}

void TestFolderTree::newProjectFolderKeepsWhatIsNotOurs()
{
    writeFile(m_project + QStringLiteral("/notes.txt"));
    writeFile(m_project + QStringLiteral("/publish/index.html"));

    QVERIFY(removeNewProjectFolder(m_project));
    QCOMPARE(QDir(m_project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"notes.txt", "publish"}));
    QVERIFY(QFile::exists(m_project + QStringLiteral("/publish/index.html")));
}

void TestFolderTree::refusedFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << QString();
    QTest::newRow("root") << QStringLiteral("/");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("a link to the project") << QStringLiteral("link");
}

void TestFolderTree::refusedFolders()
{
    QFETCH(QString, folder);
    QVERIFY(QFile::link(m_project, m_root->filePath(QStringLiteral("link"))));
    QDir::setCurrent(m_root->path());

    QVERIFY(!removeNewProjectFolder(folder));
    QVERIFY(QFile::exists(m_project + QStringLiteral("/pano/room.jpg")));
    QVERIFY(QFileInfo(m_project + QStringLiteral("/map/dangling")).isSymLink());
}

void TestFolderTree::currentFolderMovesOut()
{
    QDir::setCurrent(m_project + QStringLiteral("/resource/image"));
    QVERIFY(removeNewProjectFolder(m_project));
    QVERIFY(!QFileInfo::exists(m_project));
    QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(),
             QFileInfo(m_root->path()).canonicalFilePath());
}

void TestFolderTree::folderMadeBesideTakesThePlace_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the place: "folder", "link", "file" or ""
    QTest::addColumn<bool>("madeGoes");    // the folder made is gone before it is put in place
    QTest::addColumn<bool>("exchange");    // the file system exchanges two names in one step
    // The folders a rename empties, as some drivers do: "every" one, the one
    // renamed to the place's name, or the earlier one set aside.
    QTest::addColumn<QString>("emptied");

    QTest::newRow("a folder") << "folder" << false << true << "";
    QTest::newRow("a link to a folder outside") << "link" << false << true << "";
    QTest::newRow("a file") << "file" << false << true << "";
    QTest::newRow("nothing") << "" << false << true << "";
    QTest::newRow("a folder, the new one gone") << "folder" << true << true << "";
    QTest::newRow("a folder, no exchange") << "folder" << false << false << "";
    QTest::newRow("a link to a folder outside, no exchange") << "link" << false << false << "";
    QTest::newRow("a folder, the new one gone, no exchange") << "folder" << true << false << "";
    QTest::newRow("a folder, every folder renamed emptied") << "folder" << false << false << "every";
    QTest::newRow("nothing, every folder renamed emptied") << "" << false << false << "every";
    QTest::newRow("a link to a folder outside, every folder renamed emptied") << "link" << false << false << "every";
    QTest::newRow("a folder, the new one emptied") << "folder" << false << false << "place";
    QTest::newRow("a folder, the new one emptied in the exchange") << "folder" << false << true << "place";
    QTest::newRow("nothing, the new one emptied") << "" << false << false << "place";
    QTest::newRow("a folder, the earlier one emptied as it is set aside") << "folder" << false << false << "aside";
}

// The new folder takes the place whole, or the place stays as it was; what
// a link there leads to stays in any case, and nothing is left beside.
// Where every folder renamed loses what it holds, each moves file by file;
// where the new folder arrives empty all the same, it is not taken.
void TestFolderTree::folderMadeBesideTakesThePlace()
{
    QFETCH(QString, standing);
    QFETCH(bool, madeGoes);
    QFETCH(bool, exchange);
    QFETCH(QString, emptied);

    const QString output = m_root->filePath(QStringLiteral("out"));
    const QString place = output + QStringLiteral("/Flash");
    if (standing == QLatin1String("folder"))
        writeFile(place + QStringLiteral("/old.txt"));
    else if (standing == QLatin1String("file"))
        writeFile(place);
    QVERIFY(QDir().mkpath(output));
    if (standing == QLatin1String("link"))
        QVERIFY(QFile::link(m_outside, place));
    const QStringList before = QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString error;
    const QString made = madeFolderBeside(place, &error);
    QVERIFY2(!made.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(made).absolutePath(), output);
    writeFile(made + QStringLiteral("/new.txt"));
    writeFile(made + QStringLiteral("/nested/new.txt"));
    if (madeGoes)
        QVERIFY(QDir(made).removeRecursively());
    QString leftOver;
    bool put = false;
    {
        int refused = exchange ? 0 : TestSupport::RefusedSystemCalls::ExchangeNames;
        if (emptied == QLatin1String("every"))
            refused |= TestSupport::RefusedSystemCalls::FolderContent;
        TestSupport::RefusedSystemCalls system(refused);
        if (emptied == QLatin1String("place"))
            system.emptyFoldersRenamedTo("Flash");
        else if (emptied == QLatin1String("aside"))
            system.emptyFoldersRenamedTo(".Flash.old-");
        put = putFolderInPlace(made, place, &error, &leftOver);
    }

    if (emptied == QLatin1String("aside")) {
        // Lost as it was set aside: the place holds what is left of it, and
        // the new folder is still where it was made.
        QVERIFY(!put);
        QVERIFY2(error.startsWith(QStringLiteral("%1 lost part of what it held").arg(place)), qPrintable(error));
        QCOMPARE(leftOver, place);
        QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{QFileInfo(made).fileName(), "Flash"}));
        QVERIFY(QFileInfo::exists(made + QStringLiteral("/nested/new.txt")));
        return;
    }
    QCOMPARE(put, !madeGoes && emptied != QLatin1String("place"));
    if (emptied == QLatin1String("place"))
        QVERIFY2(error.startsWith(QStringLiteral("%1 does not hold what was built").arg(place)), qPrintable(error));
    QCOMPARE(QFileInfo::exists(place + QStringLiteral("/nested/new.txt")), put);
    if (standing == QLatin1String("folder"))
        QCOMPARE(QFileInfo::exists(place + QStringLiteral("/old.txt")), !put);
    QCOMPARE(error.isEmpty(), put);
    QVERIFY(leftOver.isEmpty());
    QCOMPARE(QFileInfo::exists(place + QStringLiteral("/new.txt")), put);
    if (put)
        QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Flash"});
    else
        QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/keep.jpg")));
    QVERIFY(QFile::exists(m_outside + QStringLiteral("/nested/keep.mp3")));
}

void TestFolderTree::killedRunLeavesNothingForTheNext_data()
{
    QTest::addColumn<int>("renamesBeforeKill"); // 0: killed while the new tour is built

    QTest::newRow("killed while the tour was built") << 0;
    // Where the file system cannot exchange two names, the earlier tour is
    // first set aside (after a folder renamed to learn whether renames keep
    // what folders hold): a run killed then leaves no tour in place.
    QTest::newRow("killed between the two renames") << 3;
}

// What a publish run killed half-way left beside the earlier tour, hidden,
// goes at the next run, and the earlier tour is in its place again.
void TestFolderTree::killedRunLeavesNothingForTheNext()
{
    QFETCH(int, renamesBeforeKill);
    if (TestSupport::KilledRun::isThisRun()) {
        const QString place = TestSupport::KilledRun::folder() + QStringLiteral("/Flash");
        const QString made = madeFolderBeside(place);
        writeFile(made + QStringLiteral("/new.txt"));
        if (renamesBeforeKill == 0)
            TestSupport::KilledRun::killNow();
        const TestSupport::RefusedSystemCalls system(TestSupport::RefusedSystemCalls::ExchangeNames);
        TestSupport::RefusedSystemCalls::killAtRename(renamesBeforeKill);
        putFolderInPlace(made, place);
        return;
    }
    const QString output = m_root->filePath(QStringLiteral("out"));
    const QString place = output + QStringLiteral("/Flash");
    writeFile(place + QStringLiteral("/old.txt"));

    TestSupport::KilledRun::run("killedRunLeavesNothingForTheNext", output);
    const QStringList left = QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 2);
    QCOMPARE(left.contains(QStringLiteral("Flash")), renamesBeforeKill == 0);

    QCOMPARE(tidyLeftoversBeside(place), QStringList());
    QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Flash"});
    QVERIFY(QFileInfo::exists(place + QStringLiteral("/old.txt")));
    QVERIFY(!QFileInfo::exists(place + QStringLiteral("/new.txt")));
}

void TestFolderTree::leftoversNotKnownForAKilledRunsStay_data()
{
    QTest::addColumn<bool>("ofThisRun"); // made by this process, which runs; else unmarked

    QTest::newRow("of a run still at work") << true;
    QTest::newRow("of a version that did not mark them") << false;
}

// What is not known to be a killed run's stays where it is, and is named.
void TestFolderTree::leftoversNotKnownForAKilledRunsStay()
{
    QFETCH(bool, ofThisRun);
    const QString output = m_root->filePath(QStringLiteral("out"));
    const QString place = output + QStringLiteral("/Html5");
    writeFile(place + QStringLiteral("/index.html"));
    QString leftover = output + QStringLiteral("/.Html5.new-0badc0de");
    if (ofThisRun)
        leftover = madeFolderBeside(place);
    else
        QVERIFY(QDir().mkpath(leftover));
    writeFile(leftover + QStringLiteral("/index.html"));

    QCOMPARE(tidyLeftoversBeside(place), QStringList{leftover});
    QVERIFY(QFileInfo::exists(leftover + QStringLiteral("/index.html")));
    QVERIFY(QFileInfo::exists(place + QStringLiteral("/index.html")));
}

QTEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
