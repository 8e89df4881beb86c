#include "app/foldertree.h"
#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/lxpanoinfo.h"
#include "document/projectfolder.h"
#include "killedrun.h"
#include "projectfile/projectserializer.h"
#include "refusedsystemcalls.h"
#include "testsupport.h"

#include <QBuffer>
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
    void newProjectFolderKeepsAnotherProject_data();
    void newProjectFolderKeepsAnotherProject();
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
    // What the program puts into a new project: copies of the author's
    // files, and a picture it draws.
    const ProjectFolder project(m_project);
    QVERIFY(!project.importPanoImage(m_outside + QStringLiteral("/keep.jpg"), QStringLiteral("room.jpg")).isEmpty());
    QVERIFY(!project.importMapImage(m_outside + QStringLiteral("/keep.jpg"), QStringLiteral("plan.jpg")).isEmpty());
    QVERIFY(!project.importSoundFile(m_outside + QStringLiteral("/nested/keep.mp3")).isEmpty());
    QVERIFY(writeFileAtomically(m_project + QStringLiteral("/resource/image/generated/drawn.png"), QByteArray("drawn"), nullptr,
                                m_project));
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
    QVERIFY(QFile::link(m_outside + QStringLiteral("/keep.jpg"), m_project + QStringLiteral("/pano/link.jpg")));
    QVERIFY(QFile::link(m_outside, m_project + QStringLiteral("/resource/audio/linked")));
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
    QCOMPARE(TestSupport::entriesBelow(m_outside), (QStringList{"keep.jpg", "nested", "nested/keep.mp3"}));
}

// What the author put into the new project's folders, or changed there,
// stays with the folders that hold it; so does what a link leads to, and
// what the program made that is reached only through a link now.
void TestFolderTree::newProjectFolderKeepsWhatIsNotOurs()
{
    const QDir project(m_project);
    writeFile(project.filePath(QStringLiteral("notes.txt")));
    writeFile(project.filePath(QStringLiteral("publish/index.html")));
    writeFile(project.filePath(QStringLiteral("pano/own.jpg")));
    writeFile(project.filePath(QStringLiteral("resource/image/.hidden.png")));
    writeFile(project.filePath(QStringLiteral("resource/notes/nested/deep.txt")));
    QVERIFY(QFile::link(m_outside + QStringLiteral("/keep.jpg"), project.filePath(QStringLiteral("pano/link.jpg"))));
    QVERIFY(QFile::link(m_outside, project.filePath(QStringLiteral("resource/audio/linked"))));
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("gone")), project.filePath(QStringLiteral("map/dangling"))));
    // The program's copies, one changed in place and one replaced by
    // another file of its name.
    {
        QFile edited(project.filePath(QStringLiteral("pano/room.jpg")));
        QVERIFY(edited.open(QIODevice::Append));
        edited.write(" retouched");
    }
    QVERIFY(QFile::remove(project.filePath(QStringLiteral("map/plan.jpg"))));
    writeFile(project.filePath(QStringLiteral("map/plan.jpg")));
    // A file of the author's under the name an import then takes: the copy
    // gets a numbered name.
    writeFile(project.filePath(QStringLiteral("resource/image/keep.jpg")));
    {
        QFile different(m_outside + QStringLiteral("/keep.jpg"));
        QVERIFY(different.open(QIODevice::Append));
        different.write(" and more");
    }
    QCOMPARE(QFileInfo(ProjectFolder(m_project).importImageFile(m_outside + QStringLiteral("/keep.jpg"))).fileName(),
             QStringLiteral("keep_1.jpg"));
    // The drawn pictures' folder moved away, a link left in its place.
    const QString moved = m_root->filePath(QStringLiteral("moved"));
    QVERIFY(QDir().rename(project.filePath(QStringLiteral("resource/image/generated")), moved));
    QVERIFY(QFile::link(moved, project.filePath(QStringLiteral("resource/image/generated"))));

    QVERIFY(removeNewProjectFolder(m_project));
    QCOMPARE(TestSupport::entriesBelow(m_project),
             (QStringList{"map", "map/dangling", "map/plan.jpg", "notes.txt", "pano", "pano/link.jpg", "pano/own.jpg",
                          "pano/room.jpg", "publish", "publish/index.html", "resource", "resource/audio",
                          "resource/audio/linked", "resource/image", "resource/image/.hidden.png",
                          "resource/image/generated", "resource/image/keep.jpg", "resource/notes",
                          "resource/notes/nested", "resource/notes/nested/deep.txt"}));
    for (const char *link : {"map/dangling", "pano/link.jpg", "resource/audio/linked", "resource/image/generated"})
        QVERIFY(QFileInfo(project.filePath(QLatin1String(link))).isSymLink());
    QCOMPARE(TestSupport::entriesBelow(moved), QStringList{"drawn.png"});
    QCOMPARE(TestSupport::entriesBelow(m_outside), (QStringList{"keep.jpg", "nested", "nested/keep.mp3"}));
}

void TestFolderTree::newProjectFolderKeepsAnotherProject_data()
{
    QTest::addColumn<QString>("other"); // how another project comes into the new project's folder
    QTest::addColumn<QStringList>("left"); // what is left there then

    QTest::newRow("a new project made inside it")
        << "made inside"
        << QStringList{"Wing",          "Wing/Spa",           "Wing/Spa/map",       "Wing/Spa/pano",
                       "Wing/Spa/pano/hall.jpg", "Wing/Spa/resource", "Wing/Spa/resource/audio",
                       "Wing/Spa/resource/image", "Wing/Spa/resource/video"};
    QTest::newRow("a project saved into it, sharing a picture")
        << "saved into"
        << QStringList{"Villa.lx", "map", "map/plan.jpg", "pano", "pano/room.jpg", "resource", "resource/audio",
                       "resource/audio/keep.mp3", "resource/image", "resource/image/generated",
                       "resource/image/generated/drawn.png", "resource/video"};
    QTest::newRow("a project another program saved into a folder of it, named as no project is")
        << "written into" << QStringList{"pano", "pano/room.jpg", "pano/tour"};
    QTest::newRow("a picture an open project names through a link")
        << "named" << QStringList{"pano", "pano/room.jpg"};
}

// A new project discarded takes along only what was made for it: another
// project made inside its folder, a project saved there (by this program
// or another, whatever the file's name) with the folder that holds it, and
// what an open project names, under any of its names, stay whole. The new
// project made inside, discarded in turn, takes along what the first left
// for it, and the folders made with it.
void TestFolderTree::newProjectFolderKeepsAnotherProject()
{
    QFETCH(QString, other);
    QFETCH(QStringList, left);
    const QDir project(m_project);
    LxDocument open(m_outside + QStringLiteral("/Open/Open.lx"));
    QList<const LxDocument *> openProjects;
    const auto projectText = [](const QString &path, const QString &picture) {
        LxDocument document(path);
        auto *record = new LxPanoInfo;
        record->name = QStringLiteral("room");
        record->path = picture;
        document.panoModel.appendPano(record);
        QByteArray text;
        QBuffer buffer(&text);
        buffer.open(QIODevice::WriteOnly);
        ProjectSerializer(&document).write(&buffer);
        return text;
    };
    if (other == QLatin1String("made inside")) {
        const QString inner = project.filePath(QStringLiteral("Wing/Spa"));
        QVERIFY(createProjectFolders(inner));
        QVERIFY(!ProjectFolder(inner).importPanoImage(m_outside + QStringLiteral("/keep.jpg"), QStringLiteral("hall.jpg"))
                     .isEmpty());
    } else if (other == QLatin1String("saved into")) {
        // As a Save As into the folder leaves it: the picture equal to the
        // project's own was taken as it stood.
        LxDocument saved(project.filePath(QStringLiteral("Villa.lx")));
        auto *record = new LxPanoInfo;
        record->path = project.filePath(QStringLiteral("pano/room.jpg"));
        saved.panoModel.appendPano(record);
        QVERIFY(ProjectSerializer(&saved).save(saved.filePath));
    } else if (other == QLatin1String("written into")) {
        QVERIFY(TestSupport::writeFile(project.filePath(QStringLiteral("pano/tour")),
                                       projectText(project.filePath(QStringLiteral("pano/tour")), "room.jpg")));
    } else {
        const QString link = m_root->filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(m_project, link));
        auto *record = new LxPanoInfo;
        record->path = link + QStringLiteral("/pano/room.jpg");
        open.panoModel.appendPano(record);
        openProjects << &open;
    }

    QVERIFY(removeNewProjectFolder(m_project, openProjects));
    QCOMPARE(TestSupport::entriesBelow(m_project), left);
    QCOMPARE(TestSupport::entriesBelow(m_outside), (QStringList{"keep.jpg", "nested", "nested/keep.mp3"}));
    if (other == QLatin1String("made inside")) {
        QVERIFY(removeNewProjectFolder(project.filePath(QStringLiteral("Wing/Spa"))));
        QVERIFY(!QFileInfo::exists(m_project));
        QCOMPARE(QDir(m_root->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"outside"});
    }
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
    const QStringList before = TestSupport::entriesBelow(m_project);

    QVERIFY(!removeNewProjectFolder(folder));
    QCOMPARE(TestSupport::entriesBelow(m_project), before);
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
    // Another program takes the new folder away as it arrives.
    QTest::newRow("a folder, the new one taken away") << "folder" << false << false << "away";
    QTest::newRow("a folder, the new one taken away in the exchange") << "folder" << false << true << "away";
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
        else if (emptied == QLatin1String("away"))
            system.moveAwayFoldersRenamedTo("Flash");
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
    const bool taken = emptied == QLatin1String("away");
    QCOMPARE(put, !madeGoes && emptied != QLatin1String("place") && !taken);
    if (emptied == QLatin1String("place"))
        QVERIFY2(error.startsWith(QStringLiteral("%1 does not hold what was built: after the folder was renamed into "
                                                 "its place, 3 of the 3 files and folders in it were missing")
                                      .arg(place)),
                 qPrintable(error));
    if (taken) {
        QCOMPARE(error, QStringLiteral("%1 does not hold what was built: after the folder was renamed into its place, "
                                       "nothing stood at that name.")
                            .arg(place));
        QVERIFY(QFileInfo::exists(place + QStringLiteral(".away/nested/new.txt")));
        QVERIFY(QDir(place + QStringLiteral(".away")).removeRecursively());
    }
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
    QTest::addColumn<bool>("entryByEntry");     // folders renamed lose what they hold: each moves file by file
    // After the kill: "placed" marks the new tour found whole and removes
    // part of the earlier one, as a run killed while it removes that does;
    // "clashing" writes a file over one the earlier tour set aside held.
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("newInPlace"); // what the next run finds in place: the new tour, else the earlier

    // Each move is a rename, after the one that tells whether renames keep
    // what folders hold, of the earlier tour's ten files and the new one's
    // five; then the marker of the new tour found whole is renamed.
    QTest::newRow("killed while the tour was built") << 0 << false << "" << false;
    QTest::newRow("killed between the two renames") << 3 << false << "" << false;
    QTest::newRow("killed before the new tour was found whole") << 4 << false << "" << false;
    QTest::newRow("killed while the earlier tour was set aside, file by file") << 1 + 4 << true << "" << false;
    QTest::newRow("killed while the new tour was moved in, file by file") << 1 + 10 + 2 << true << "" << false;
    QTest::newRow("killed before the new tour moved in was found whole") << 1 + 10 + 5 + 1 << true << "" << false;
    QTest::newRow("killed while the earlier tour was removed") << 1 + 10 + 5 + 1 << true << "placed" << true;
    QTest::newRow("killed while the earlier tour was set aside, a file written over it since")
        << 1 + 4 << true << "clashing" << false;
}

// What a publish run killed half-way left beside the earlier tour, hidden,
// goes at the next run, and the earlier tour is in its place again, whole,
// wherever the run was killed: set aside in part or whole, with the new
// tour moved in in part or whole but never found whole. Only a new tour
// found whole in its place keeps it. Where files stand in the earlier
// tour's place under the names it held, it stays aside, whole, and is
// named.
void TestFolderTree::killedRunLeavesNothingForTheNext()
{
    QFETCH(int, renamesBeforeKill);
    QFETCH(bool, entryByEntry);
    QFETCH(QString, then);
    QFETCH(bool, newInPlace);

    const QStringList earlierFiles{"index.html", "js/config.js", "scene/a.jpg", "scene/b.jpg", "scene/c.jpg",
                                   "scene/d.jpg", "scene/e.jpg", "scene/f.jpg", "scene/g.jpg", "scene/h.jpg"};
    const QStringList newFiles{"index.html", "js/config.js", "scene/n.jpg", "scene/o.jpg", "scene/p.jpg"};
    const auto write = [](const QString &folder, const QStringList &files, const QByteArray &tour) {
        for (const QString &file : files) {
            QVERIFY(QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + file).absolutePath()));
            QFile out(folder + QLatin1Char('/') + file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(tour + ' ' + file.toUtf8());
        }
    };
    if (TestSupport::KilledRun::isThisRun()) {
        const QString place = TestSupport::KilledRun::folder() + QStringLiteral("/Flash");
        const QString made = madeFolderBeside(place);
        write(made, newFiles, "new");
        if (renamesBeforeKill == 0)
            TestSupport::KilledRun::killNow();
        int refused = TestSupport::RefusedSystemCalls::ExchangeNames;
        if (entryByEntry)
            refused |= TestSupport::RefusedSystemCalls::FolderContent;
        const TestSupport::RefusedSystemCalls system(refused);
        TestSupport::RefusedSystemCalls::killAtRename(renamesBeforeKill);
        putFolderInPlace(made, place);
        return;
    }
    const QString output = m_root->filePath(QStringLiteral("out"));
    const QString place = output + QStringLiteral("/Flash");
    write(place, earlierFiles, "earlier");

    TestSupport::KilledRun::run("killedRunLeavesNothingForTheNext", output);
    const QDir beside(output);
    const QStringList aside = beside.entryList({QStringLiteral(".Flash.old-*")}, QDir::AllEntries | QDir::Hidden);
    if (then == QLatin1String("placed")) {
        const QStringList moving = beside.entryList({QStringLiteral(".Flash.moving-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(moving.size(), 1);
        QVERIFY(QFile::rename(beside.filePath(moving.first()),
                              beside.filePath(QString(moving.first()).replace(QStringLiteral(".moving-"),
                                                                               QStringLiteral(".placed-")))));
        QCOMPARE(aside.size(), 1);
        QVERIFY(QDir(beside.filePath(aside.first() + QStringLiteral("/scene"))).removeRecursively());
    }
    QString clashing;
    if (then == QLatin1String("clashing")) {
        QCOMPARE(aside.size(), 1);
        const QStringList setAside = TestSupport::filesBelow(beside.filePath(aside.first()));
        QVERIFY(!setAside.isEmpty());
        clashing = setAside.first();
        QVERIFY(!QFileInfo::exists(place + QLatin1Char('/') + clashing));
        QVERIFY(TestSupport::writeFile(place + QLatin1Char('/') + clashing, "written since"));
    }
    const auto placeAndAside = [&] {
        return TestSupport::filesBelow(place)
               + (aside.isEmpty() ? QStringList() : TestSupport::filesBelow(beside.filePath(aside.first())));
    };
    const QStringList before = placeAndAside();

    QStringList kept;
    const QStringList staying = tidyLeftoversBeside(place, &kept);

    QCOMPARE(staying, QStringList());
    if (!clashing.isEmpty()) {
        // Nothing moved: what stands in the place and what was set aside
        // are as they were, and the author hears where the earlier tour is.
        QCOMPARE(kept, QStringList{beside.filePath(aside.first())});
        QCOMPARE(placeAndAside(), before);
        QCOMPARE(TestSupport::readAll(place + QLatin1Char('/') + clashing), QByteArray("written since"));
        return;
    }
    QCOMPARE(kept, QStringList());
    QCOMPARE(beside.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Flash"});
    QStringList expected = newInPlace ? newFiles : earlierFiles;
    expected.sort();
    QCOMPARE(TestSupport::filesBelow(place), expected);
    for (const QString &file : std::as_const(expected))
        QCOMPARE(TestSupport::readAll(place + QLatin1Char('/') + file),
                 (newInPlace ? QByteArray("new ") : QByteArray("earlier ")) + file.toUtf8());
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
