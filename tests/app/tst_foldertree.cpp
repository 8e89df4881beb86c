#include "app/foldertree.h"
#include "document/projectfolder.h"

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

private:
    QTemporaryDir *m_root = nullptr;
    QString m_outside;   // a folder beside the project that must survive
    QString m_project;   // a project folder as the new-project wizard makes it
    QString m_current;
};

void TestFolderTree::init()
{
    m_current = QDir::currentPath();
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

    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a link to a folder outside") << "link" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("a folder, the new one gone") << "folder" << true;
}

// The new folder takes the place whole, or the place stays as it was; what
// a link there leads to stays in any case, and nothing is left beside.
void TestFolderTree::folderMadeBesideTakesThePlace()
{
    QFETCH(QString, standing);
    QFETCH(bool, madeGoes);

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
    if (madeGoes)
        QVERIFY(QDir(made).removeRecursively());
    QString leftOver;
    const bool put = putFolderInPlace(made, place, &error, &leftOver);

    QCOMPARE(put, !madeGoes);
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

QTEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
