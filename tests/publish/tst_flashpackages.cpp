#include "publish/flashpackages.h"

#include "mountedfolder.h"
#include "readonlyfolder.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>
#include <quazipnewinfo.h>

namespace {

struct Entry
{
    QString name;
    quint16 method = 0;
    bool utf8Name = false;
    QByteArray content;
    // What unpacking makes of the entry: the file-type bits of its Unix
    // mode, kept in the high half of the external attributes.
    quint32 fileType = 0;
};

constexpr quint32 regularFileType = 0100000;

// The entries of the zip as read back, in stored order; false when it
// cannot be read.
bool readPackage(const QString &path, QList<Entry> *entries)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdUnzip))
        return false;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return false;
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        entries->append({info.name, info.method, (info.flags & 0x800) != 0, file.readAll(),
                         (info.externalAttr >> 16) & 0170000});
        file.close();
    }
    return zip.getZipError() == UNZ_OK;
}

// The package as the zip library writes it, with the settings the packages
// have always been made with.
bool writeWithZipLibrary(const QString &zipPath, const QStringList &files)
{
    QuaZip zip(zipPath);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const QString &path : files) {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return false;
        QuaZipNewInfo info(QFileInfo(path).fileName());
        info.setFileDateTime(path);
        info.setPermissions(QFileInfo(path).permissions());
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0, false, -15, 8, 0))
            return false;
        entry.write(input.readAll());
        entry.close();
        if (entry.getZipError() != 0)
            return false;
    }
    zip.close();
    return zip.getZipError() == 0;
}

QStringList names(const QList<Entry> &entries)
{
    QStringList result;
    for (const Entry &entry : entries)
        result << entry.name;
    return result;
}

} // namespace

class TestFlashPackages : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entriesAreStoredFlatInListOrder();
    void packagesKeepTheirBytes();
    void packagesAreWrittenWholeOnAStick();
    void differentFilesNeverShareAnEntryName();
    void emptyListsMakeNoPackage();
    void packagesAreMadeInKeyOrderUntilCancelled();
    void packageThatCannotBeCreatedEndsThePacking();
    void fileThatCannotBeOpenedIsLeftOutAndNamed();
    void pathsRelativeToTheProject_data();
    void pathsRelativeToTheProject();

private:
    QString write(const QString &relative, const QByteArray &content);
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestFlashPackages::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

QString TestFlashPackages::write(const QString &relative, const QByteArray &content)
{
    const QString path = m_folder->filePath(relative);
    return TestSupport::writeFile(path, content) ? path : QString();
}

void TestFlashPackages::entriesAreStoredFlatInListOrder()
{
    const QString hotspot = write(QStringLiteral("Flash/scene/hall/hotspot.png"), "PNG hotspot");
    // The same file by another path is the same file.
    const QString sameHotspot = m_folder->filePath(QStringLiteral("Flash/scene/../scene/hall/hotspot.png"));
    const QString nonLatin = write(QStringLiteral("Flash/resources/Zürich 北京.jpg"), QByteArray(70000, 'z'));
    const QString empty = write(QStringLiteral("Flash/resources/empty.mp3"), QByteArray());
    // A link is packed as the file it leads to: unpacked, a link would lead
    // nowhere.
    const QString linked = m_folder->filePath(QStringLiteral("Flash/resources/linked.png"));
    QVERIFY(QFile::link(write(QStringLiteral("elsewhere/door.png"), "PNG door"), linked));
    const QString folder = m_folder->filePath(QStringLiteral("Flash/resources"));
    const QString missing = m_folder->filePath(QStringLiteral("Flash/resources/missing.png"));
    const QString zipPath = m_folder->filePath(QStringLiteral("Flash/scene/hall.zip"));

    FlashPackages::PackageMap packages;
    // An empty path (an item without a hint) is nothing to store or report.
    packages[zipPath] = {nonLatin, hotspot, folder, QString(), sameHotspot, missing, hotspot, empty, linked};
    const FlashPackages::Report report = FlashPackages::create(packages);
    QVERIFY2(report.succeeded(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    QCOMPARE(report.skippedFiles, (QStringList{folder, missing}));

    QList<Entry> entries;
    QVERIFY(readPackage(zipPath, &entries));
    // A file listed again (two items share it) is stored once.
    QCOMPARE(names(entries), (QStringList{QStringLiteral("Zürich 北京.jpg"), QStringLiteral("hotspot.png"),
                                          QStringLiteral("empty.mp3"), QStringLiteral("linked.png")}));
    const QList<QByteArray> contents = {QByteArray(70000, 'z'), "PNG hotspot", QByteArray(), "PNG door"};
    for (int n = 0; n < entries.size(); ++n) {
        QCOMPARE(entries[n].method, quint16(0));
        QVERIFY(entries[n].utf8Name);
        QCOMPARE(entries[n].content, contents[n]);
        QCOMPARE(entries[n].fileType, regularFileType);
    }
    // Stored, not deflated: the long run of one letter takes its full size.
    QVERIFY(QFileInfo(zipPath).size() > 70000);
}

// The viewer reads the packages as they have always been written, byte for
// byte, though they are now made in the temporary folder and only then
// written to their place.
void TestFlashPackages::packagesKeepTheirBytes()
{
    const QStringList files{write(QStringLiteral("hotspot.png"), "PNG hotspot"),
                            write(QStringLiteral("Zürich 北京.jpg"), QByteArray(70000, 'z')),
                            write(QStringLiteral("empty.mp3"), QByteArray())};
    QVERIFY(QFile::setPermissions(files.last(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup));
    const QString written = m_folder->filePath(QStringLiteral("written.zip"));
    const QString expected = m_folder->filePath(QStringLiteral("expected.zip"));

    const FlashPackages::Report report = FlashPackages::create({{written, files}});

    QVERIFY2(report.succeeded(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    QVERIFY(writeWithZipLibrary(expected, files));
    QCOMPARE(TestSupport::readAll(written), TestSupport::readAll(expected));
}

// The FAT driver through FUSE loses what is written back into a file's last
// cluster and refuses what comes after: the packages of small files are
// written there whole all the same.
void TestFlashPackages::packagesAreWrittenWholeOnAStick()
{
    if (!TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("packagesAreWrittenWholeOnAStick");
        return;
    }
    const QString stickFolder = m_folder->filePath(QStringLiteral("stick"));
    const TestSupport::MountedFolder stick(TestSupport::MountedFolder::FatImage, stickFolder);
    if (stick.unavailable())
        QSKIP(qPrintable(stick.error()));
    QVERIFY2(stick.isSet(), qPrintable(stick.error()));
    QStringList files;
    QList<QByteArray> contents;
    for (int i = 0; i < 5; ++i) {
        contents << QByteArray(300 + i, char('a' + i));
        files << write(QStringLiteral("pictures/%1.png").arg(i), contents.last());
    }
    const QString first = stickFolder + QStringLiteral("/hall.zip");
    const QString second = stickFolder + QStringLiteral("/res_tour.zip");

    const FlashPackages::Report report = FlashPackages::create({{first, files}, {second, files.mid(3)}});

    QVERIFY2(report.succeeded(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    for (const QString &package : {first, second}) {
        QList<Entry> entries;
        QVERIFY2(readPackage(package, &entries), qPrintable(package));
        const int from = package == first ? 0 : 3;
        QCOMPARE(entries.size(), 5 - from);
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].name, QStringLiteral("%1.png").arg(from + i));
            QCOMPARE(entries[i].content, contents[from + i]);
        }
    }
}

// The viewer finds an entry by its name: two files of one name from two
// folders go in under the names the writers gave them, and never both
// under one name.
void TestFlashPackages::differentFilesNeverShareAnEntryName()
{
    const QString first = write(QStringLiteral("a/view.png"), "first");
    const QString second = write(QStringLiteral("b/view.png"), "second");
    const QString named = m_folder->filePath(QStringLiteral("named.zip"));
    const QString unnamed = m_folder->filePath(QStringLiteral("unnamed.zip"));

    FlashPackages::PackageMap packages;
    packages[named] = {first, second};
    const FlashPackages::EntryNames entryNames{{second, QStringLiteral("view_1.png")}};
    FlashPackages::Report report = FlashPackages::create(packages, {}, entryNames);
    QVERIFY2(report.succeeded(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    QList<Entry> entries;
    QVERIFY(readPackage(named, &entries));
    QCOMPARE(names(entries), (QStringList{"view.png", "view_1.png"}));
    QCOMPARE(entries.value(1).content, QByteArray("second"));

    packages.clear();
    packages[unnamed] = {first, second};
    report = FlashPackages::create(packages);
    QVERIFY(!report.succeeded());
    QCOMPARE(report.errors.size(), 1);
    for (const QString &path : {unnamed, first, second})
        QVERIFY2(report.errors.first().contains(QDir::toNativeSeparators(path)), qPrintable(report.errors.first()));
    entries.clear();
    QVERIFY(readPackage(unnamed, &entries));
    QCOMPARE(names(entries), QStringList{"view.png"});
    QCOMPARE(entries.value(0).content, QByteArray("first"));
}

void TestFlashPackages::emptyListsMakeNoPackage()
{
    const QString noList = m_folder->filePath(QStringLiteral("map.zip"));
    const QString onlyMissing = m_folder->filePath(QStringLiteral("googlemap.zip"));
    FlashPackages::PackageMap packages;
    packages[noList] = {};
    packages[onlyMissing] = {m_folder->filePath(QStringLiteral("gone.png"))};
    const FlashPackages::Report report = FlashPackages::create(packages);
    QVERIFY(report.succeeded());

    QVERIFY(!QFileInfo::exists(noList));
    // A list of missing files still gives a package, with nothing in it: the
    // zip is its closing record alone (QuaZip declines to open such a zip).
    QFile package(onlyMissing);
    QVERIFY(package.open(QIODevice::ReadOnly));
    const QByteArray bytes = package.readAll();
    QCOMPARE(bytes.size(), 22);
    QVERIFY(bytes.startsWith("PK\x05\x06"));
}

// The packages of one run, named as the writers name them, are visited in
// ascending order of their full paths; cancel is asked before each.
void TestFlashPackages::packagesAreMadeInKeyOrderUntilCancelled()
{
    const QString picture = write(QStringLiteral("picture.png"), "PNG");
    const QString flash = m_folder->filePath(QStringLiteral("Flash"));
    QVERIFY(QDir().mkpath(flash + QStringLiteral("/map")) && QDir().mkpath(flash + QStringLiteral("/resources"))
            && QDir().mkpath(flash + QStringLiteral("/scene")));
    const QStringList inOrder = {flash + QStringLiteral("/map/googlemap.zip"), flash + QStringLiteral("/map/map.zip"),
                                 flash + QStringLiteral("/resources/res_tour.zip"),
                                 flash + QStringLiteral("/scene/hall.zip")};
    FlashPackages::PackageMap packages;
    for (auto key = inOrder.crbegin(); key != inOrder.crend(); ++key)
        packages[*key] = {picture};

    QStringList existingWhenAsked;
    const auto cancelAtThird = [&] {
        QStringList existing;
        for (const QString &path : inOrder) {
            if (QFileInfo::exists(path))
                existing << QFileInfo(path).fileName();
        }
        existingWhenAsked << existing.join(QLatin1Char(' '));
        return existingWhenAsked.size() == 3;
    };
    const FlashPackages::Report report = FlashPackages::create(packages, cancelAtThird);
    QVERIFY(report.cancelled);
    QVERIFY(!report.succeeded());
    QVERIFY(report.errors.isEmpty());
    QCOMPARE(existingWhenAsked, (QStringList{QString(), QStringLiteral("googlemap.zip"),
                                             QStringLiteral("googlemap.zip map.zip")}));
    QVERIFY(!QFileInfo::exists(inOrder[2]));
    QVERIFY(!QFileInfo::exists(inOrder[3]));
}

void TestFlashPackages::packageThatCannotBeCreatedEndsThePacking()
{
    const QString picture = write(QStringLiteral("picture.png"), "PNG");
    const QString first = m_folder->filePath(QStringLiteral("a.zip"));
    const QString unmakeable = m_folder->filePath(QStringLiteral("b/no such folder/b.zip"));
    const QString last = m_folder->filePath(QStringLiteral("c.zip"));
    FlashPackages::PackageMap packages;
    packages[first] = {picture};
    packages[unmakeable] = {picture};
    packages[last] = {picture};
    const FlashPackages::Report report = FlashPackages::create(packages);
    QVERIFY(!report.succeeded());
    QCOMPARE(report.errors.size(), 1);
    QVERIFY2(report.errors.first().startsWith(QDir::toNativeSeparators(unmakeable)), qPrintable(report.errors.first()));
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(!QFileInfo::exists(last));
}

// A listed file that went unreadable after it was listed leaves the package
// without it, named with the system's reason; the package is still made.
void TestFlashPackages::fileThatCannotBeOpenedIsLeftOutAndNamed()
{
    const QString locked = write(QStringLiteral("project/locked.png"), "locked");
    const QString open = write(QStringLiteral("project/open.png"), "open");
    QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const QString zipPath = m_folder->filePath(QStringLiteral("Flash/resources/res.zip"));
    QVERIFY(QDir().mkpath(QFileInfo(zipPath).absolutePath()));

    FlashPackages::Report report;
    {
        const TestSupport::PermissionsHonoured permissions;
        if (!permissions.isSet())
            QSKIP("this system lets the tests read what permissions forbid");
        report = FlashPackages::create({{zipPath, {locked, open}}});
    }

    QVERIFY2(report.succeeded(), qPrintable(report.errors.join(QLatin1Char('\n'))));
    QCOMPARE(report.unreadableFiles.size(), 1);
    QCOMPARE(report.unreadableFiles.first().first, locked);
    QVERIFY2(report.unreadableFiles.first().second.contains(QStringLiteral("Permission denied")),
             qPrintable(report.unreadableFiles.first().second));
    QList<Entry> entries;
    QVERIFY(readPackage(zipPath, &entries));
    QCOMPARE(names(entries), QStringList{QStringLiteral("open.png")});
}

void TestFlashPackages::pathsRelativeToTheProject_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("absolute");
    QTest::newRow("in the map folder") << "/work/tours/hall/map/plan.png" << "map/plan.png"
                                       << "/work/tours/hall/map/plan.png";
    QTest::newRow("given relative") << "resource/image/a.png" << "resource/image/a.png"
                                    << "/work/tours/hall/resource/image/a.png";
    QTest::newRow("beside the project folder") << "/work/tours/other/b.png" << "../other/b.png"
                                               << "/work/tours/other/b.png";
    QTest::newRow("the folder itself") << "/work/tours/hall" << "." << "/work/tours/hall";
}

void TestFlashPackages::pathsRelativeToTheProject()
{
    QFETCH(QString, path);
    QFETCH(QString, relative);
    QFETCH(QString, absolute);
    const QString project = QStringLiteral("/work/tours/hall/hall.lx");
    QCOMPARE(FlashPackages::relativeToProject(project, path), relative);
    QCOMPARE(FlashPackages::absoluteInProject(project, path), absolute);
    QCOMPARE(QDir::cleanPath(FlashPackages::absoluteInProject(project, relative)), absolute);
}

QTEST_GUILESS_MAIN(TestFlashPackages)
#include "tst_flashpackages.moc"
