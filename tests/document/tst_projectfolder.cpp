/*
 * Checks on a temporary folder how project folders are numbered and created, and how outside files
 * are copied into them. Before each test a new project tree is built, and most tests write source
 * files beside it, import them through a ProjectFolder and compare both the returned path and what
 * is on disk. Creating a project also changes the process's current directory and active project
 * folder, so code that does this holds a ProcessState, which puts both back. The free import
 * functions work on the active project, while a ProjectFolder works on the folder it was given.
 */
#include "document/projectfolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A failing QVERIFY records the failure and returns from this helper only, so the calling test
// goes on. The content is flushed when the QFile goes out of scope, so it can be read back as soon
// as the call returns.
void writeFile(const QString &path, const QByteArray &content)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

using TestSupport::readAll;

// Sub-folders are left out, and a folder that does not exist gives an empty list just as an empty
// one does.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Restores the current directory and the active project folder after a test.
class ProcessState
{
public:
    ProcessState() : m_current(QDir::currentPath()), m_active(activeProjectFolder()) {}
    // Running in the destructor restores the state even when a failed QVERIFY or QCOMPARE leaves
    // the test early.
    ~ProcessState()
    {
        QDir::setCurrent(m_current);
        setActiveProjectFolder(m_active);
    }

private:
    QString m_current;
    QString m_active;
};

} // namespace

// The slots nextProjectFolder and fileMd5 hide the free functions of the same names, so the tests
// call those with a leading "::".
class TestProjectFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void nextProjectFolder_data();
    void nextProjectFolder();
    void createProjectFoldersMakesTheTree();
    void createProjectFoldersRefusesExistingSubfolder();
    void fileMd5();

    void renamingAndReuse_data();
    void renamingAndReuse();
    void numberedResourceStaysRelative();
    void importReusesFileAlreadyInPlace();
    void mapAndPanoImportsAreAbsolute();
    void panoNameCannotLeaveTheFolder();
    void nothingToImport_data();
    void nothingToImport();
    void copyFlags();
    void twoProjectsNeverMix();

private:
    // Replacing the pointer in init() deletes the previous test's folder with all its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_project;
    // Only a path: the folder appears once writeFile puts something below it.
    QString m_outside;
};

// Qt Test calls this before each test function and again for each data row, so no row sees files
// left by another.
void TestProjectFolder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_project = m_dir->filePath(QStringLiteral("Project1"));
    m_outside = m_dir->filePath(QStringLiteral("picked"));
    // createProjectFolders makes the new project current and active; this undoes both when init()
    // ends, so a test starts without that side effect.
    ProcessState keep;
    QVERIFY(createProjectFolders(m_project));
}

void TestProjectFolder::nextProjectFolder_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty parent") << QStringList() << QStringList() << "Project1";
    QTest::newRow("gap is filled") << QStringList{"Project1", "Project3"} << QStringList() << "Project2";
    QTest::newRow("a plain file does not count") << QStringList() << QStringList{"Project1"} << "Project1";
    // By name, Project10 sorts before Project2, so the result has to come from the numbers and not
    // from the last name in a sorted list.
    QTest::newRow("no upper bound")
        << QStringList{"Project1", "Project2", "Project3", "Project4", "Project5", "Project6",
                       "Project7", "Project8", "Project9", "Project10"}
        << QStringList() << "Project11";
}

void TestProjectFolder::nextProjectFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);

    // A parent of its own is needed, because m_dir already holds the Project1 that init() made.
    QTemporaryDir parent;
    for (const QString &folder : folders)
        QVERIFY(QDir(parent.path()).mkdir(folder));
    for (const QString &file : files)
        writeFile(parent.filePath(file), "x");
    QCOMPARE(::nextProjectFolder(parent.path()), parent.path() + QLatin1Char('/') + expected);
}

void TestProjectFolder::createProjectFoldersMakesTheTree()
{
    ProcessState keep;
    // Neither "work" nor "work/space" exists yet, so the missing parents have to be created too.
    const QString folder = m_dir->filePath(QStringLiteral("work/space/Tour"));
    QVERIFY(createProjectFolders(folder));

    for (const char *sub : {"pano", "map", "resource/audio", "resource/video", "resource/image"})
        QVERIFY2(QFileInfo(folder + QLatin1Char('/') + QLatin1String(sub)).isDir(), sub);
    // The system may report the current directory with symbolic links resolved, hence the
    // canonical path here, while the active folder is compared with the plain absolute one.
    QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
    QCOMPARE(activeProjectFolder(), QDir(folder).absolutePath());
}

void TestProjectFolder::createProjectFoldersRefusesExistingSubfolder()
{
    ProcessState keep;
    const QString before = QDir::currentPath();
    const QString folder = m_dir->filePath(QStringLiteral("Existing"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/pano")));

    // One existing sub-folder is enough for a refusal, and it must come before anything is made:
    // no "map" or "resource" may be left beside "pano".
    QVERIFY(!createProjectFolders(folder));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("pano")});
    QCOMPARE(QDir::currentPath(), before);

    QVERIFY(!createProjectFolders(QString()));
}

void TestProjectFolder::fileMd5()
{
    const QString path = m_dir->filePath(QStringLiteral("abc.txt"));
    writeFile(path, "abc");
    QCOMPARE(::fileMd5(path), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A missing file and a folder both give an empty string instead of the digest of empty data.
    QCOMPARE(::fileMd5(m_dir->filePath(QStringLiteral("missing"))), QString());
    QCOMPARE(::fileMd5(m_dir->path()), QString());
}

void TestProjectFolder::renamingAndReuse_data()
{
    QTest::addColumn<QString>("fileName");
    // The number goes before the first dot, so scene.final.png becomes scene_1.final.png. In the
    // longest row 251 + 4 characters make 255, and the numbered name keeps to that with 249 + 2 +
    // 4.
    QTest::addColumn<QString>("firstNumbered");
    QTest::addColumn<QString>("secondNumbered");

    QTest::newRow("photo.jpg") << "photo.jpg" << "photo_1.jpg" << "photo_2.jpg";
    QTest::newRow("scene.final.png") << "scene.final.png" << "scene_1.final.png" << "scene_2.final.png";
    QTest::newRow("notes") << "notes" << "notes_1" << "notes_2";
    // The number takes the place of the name's last characters.
    QTest::newRow("as long as a name can be") << QString(251, 'p') + ".jpg" << QString(249, 'p') + "_1.jpg"
                                              << QString(249, 'p') + "_2.jpg";
}

// Three different files of one name, then the first two again.
void TestProjectFolder::renamingAndReuse()
{
    QFETCH(QString, fileName);
    QFETCH(QString, firstNumbered);
    QFETCH(QString, secondNumbered);

    const QString pano = m_project + QStringLiteral("/pano/");
    const ProjectFolder project(m_project);
    QString results[3];
    for (int i = 0; i < 3; ++i) {
        // Each source lies in its own folder (picked0, picked1, picked2), so the three can share
        // one name yet differ in content.
        const QString source = m_outside + QString::number(i) + QLatin1Char('/') + fileName;
        writeFile(source, "content " + QByteArray::number(i));
        results[i] = project.importPanoImage(source);
    }
    QCOMPARE(results[0], pano + fileName);
    QCOMPARE(results[1], pano + firstNumbered);
    QCOMPARE(results[2], pano + secondNumbered);
    QCOMPARE(readAll(results[1]), QByteArray("content 1"));

    // Content 1 differs from the file under the plain name but equals the first numbered one, so
    // that path is returned and no fourth file appears.
    QCOMPARE(project.importPanoImage(m_outside + QStringLiteral("1/") + fileName), results[1]);
    QCOMPARE(project.importPanoImage(m_outside + QStringLiteral("0/") + fileName), results[0]);
    QCOMPARE(filesIn(pano).size(), 3);
}

void TestProjectFolder::numberedResourceStaysRelative()
{
    const ProjectFolder project(m_project);
    const QString image = m_project + QStringLiteral("/resource/image/");
    writeFile(image + QStringLiteral("photo.jpg"), "already there");
    writeFile(image + QStringLiteral("photo_2.jpg"), "a later number");

    const QString source = m_outside + QStringLiteral("/photo.jpg");
    writeFile(source, "new picture");
    // The free number 1 is taken although 2 exists.
    QCOMPARE(project.importImageFile(source), QStringLiteral("resource/image/photo_1.jpg"));
    // The second import finds its own content in photo_1.jpg and reuses it, leaving three files in
    // all.
    QCOMPARE(project.importImageFile(source), QStringLiteral("resource/image/photo_1.jpg"));
    QCOMPARE(readAll(image + QStringLiteral("photo_1.jpg")), QByteArray("new picture"));
    QCOMPARE(filesIn(image).size(), 3);

    // Audio and video have folders of their own, so the name is still free there and gets no
    // number.
    QCOMPARE(project.importSoundFile(source), QStringLiteral("resource/audio/photo.jpg"));
    QCOMPARE(project.importVideoFile(source), QStringLiteral("resource/video/photo.jpg"));
}

void TestProjectFolder::importReusesFileAlreadyInPlace()
{
    const ProjectFolder project(m_project);
    const QString inPlace = m_project + QStringLiteral("/resource/image/button.png");
    writeFile(inPlace, "button");
    // Source and target are the same file here; it must be neither copied to a numbered name nor
    // lost.
    QCOMPARE(project.importImageFile(inPlace), QStringLiteral("resource/image/button.png"));
    QCOMPARE(filesIn(m_project + QStringLiteral("/resource/image")),
             QStringList{QStringLiteral("button.png")});
}

void TestProjectFolder::mapAndPanoImportsAreAbsolute()
{
    const ProjectFolder project(m_project);
    const QString source = m_outside + QStringLiteral("/IMG_0001.JPG");
    writeFile(source, "floor plan");

    QCOMPARE(project.importMapImage(source), m_project + QStringLiteral("/map/IMG_0001.JPG"));
    // The second argument replaces the source's file name. The same content already lies in the
    // folder as IMG_0001.JPG, yet the requested name gets its own copy.
    QCOMPARE(project.importMapImage(source, QStringLiteral("Ground floor.JPG")),
             m_project + QStringLiteral("/map/Ground floor.JPG"));
    QCOMPARE(project.importPanoImage(source, QStringLiteral("Hall.JPG")),
             m_project + QStringLiteral("/pano/Hall.JPG"));

    // A project whose empty sub-folder got lost still takes the import.
    QVERIFY(QDir(m_project + QStringLiteral("/resource/video")).removeRecursively());
    QCOMPARE(project.importVideoFile(source), QStringLiteral("resource/video/IMG_0001.JPG"));
}

void TestProjectFolder::panoNameCannotLeaveTheFolder()
{
    const ProjectFolder project(m_project);
    const QString source = m_outside + QStringLiteral("/hall.jpg");
    writeFile(source, "hall");

    // Taken literally from the pano folder, this name would lead two levels up to x.jpg directly
    // in m_dir, which is the place checked last.
    const QString result = project.importPanoImage(source, QStringLiteral("../../x.jpg"));
    QVERIFY(!result.isEmpty());
    QCOMPARE(QFileInfo(result).absolutePath(), m_project + QStringLiteral("/pano"));
    QCOMPARE(filesIn(m_project + QStringLiteral("/pano")).size(), 1);
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("x.jpg"))));
}

void TestProjectFolder::nothingToImport_data()
{
    QTest::addColumn<QString>("projectFolder");
    QTest::addColumn<QString>("source");

    QTest::newRow("empty source") << "project" << "";
    QTest::newRow("missing source") << "project" << "picked/missing.png";
    QTest::newRow("source is a folder") << "project" << "picked";
    QTest::newRow("no project folder") << "" << "picked/photo.png";
    QTest::newRow("project folder missing") << "gone" << "picked/photo.png";
}

void TestProjectFolder::nothingToImport()
{
    QFETCH(QString, projectFolder);
    QFETCH(QString, source);

    writeFile(m_outside + QStringLiteral("/photo.png"), "photo");
    // For the row whose source is a folder, a file already has the target name, and the import
    // must still return an empty path instead of that file's.
    writeFile(m_project + QStringLiteral("/resource/image/picked"), "a file named like the folder");
    // An empty path has to stay empty, since filePath() would turn it into the temporary folder
    // itself, which exists.
    const auto resolve = [this](const QString &path) {
        if (path.isEmpty())
            return path;
        return path == QLatin1String("project") ? m_project : m_dir->filePath(path);
    };
    const ProjectFolder project(resolve(projectFolder));
    QCOMPARE(project.importImageFile(resolve(source)), QString());
    QCOMPARE(project.importMapImage(resolve(source)), QString());
}

void TestProjectFolder::copyFlags()
{
    const QString source = m_outside + QStringLiteral("/a.txt");
    const QString existing = m_outside + QStringLiteral("/b.txt");
    writeFile(source, "new");
    writeFile(existing, "old");

    QString target = existing;
    QVERIFY(!copyProjectFile(source, target, false, false));
    QCOMPARE(readAll(existing), QByteArray("old"));

    // With both flags set the old content is replaced and the target keeps its name.
    QVERIFY(copyProjectFile(source, target, true, true));
    QCOMPARE(target, existing);
    QCOMPARE(readAll(existing), QByteArray("new"));

    // Overwriting a file with itself must not delete it.
    target = source;
    QVERIFY(copyProjectFile(source, target, false, true));
    QCOMPARE(readAll(source), QByteArray("new"));

    target = QString();
    QVERIFY(!copyProjectFile(source, target, true, false));
}

void TestProjectFolder::twoProjectsNeverMix()
{
    ProcessState keep;
    const QString other = m_dir->filePath(QStringLiteral("Project2"));
    QVERIFY(createProjectFolders(other)); // now the current directory
    const QString source = m_outside + QStringLiteral("/door.png");
    writeFile(source, "door");

    // The relative result would read the same for either project, so the file is looked for in
    // both.
    QCOMPARE(ProjectFolder(m_project).importImageFile(source), QStringLiteral("resource/image/door.png"));
    QVERIFY(QFile::exists(m_project + QStringLiteral("/resource/image/door.png")));
    QVERIFY(!QFile::exists(other + QStringLiteral("/resource/image/door.png")));

    // The forms without a folder follow the active project, not the current directory.
    setActiveProjectFolder(m_project);
    // The current directory is still Project2 here, while the active project is Project1.
    QCOMPARE(importPanoImage(source), m_project + QStringLiteral("/pano/door.png"));
    QVERIFY(filesIn(other + QStringLiteral("/pano")).isEmpty());

    setActiveProjectFolder(QString());
    // With no active project the import gives an empty path, although the current directory has a
    // resource/audio folder that could take the file.
    QCOMPARE(importSoundFile(source), QString());
    QVERIFY(filesIn(other + QStringLiteral("/resource/audio")).isEmpty());
}

// These tests need only a core application, so they run without a display.
QTEST_GUILESS_MAIN(TestProjectFolder)
#include "tst_projectfolder.moc"
