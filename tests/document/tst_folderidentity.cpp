#include "document/folderidentity.h"

#include "mountedfolder.h"
#include "readonlyfolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestFolderIdentity : public QObject
{
    Q_OBJECT

private slots:
    void foldersAreKnownByWhatTheyAre_data();
    void foldersAreKnownByWhatTheyAre();
};

void TestFolderIdentity::foldersAreKnownByWhatTheyAre_data()
{
    // What is mounted in a private mount namespace: "bind" (bound/ is
    // site/), "stick" (stick/ is a FAT file system, which ignores case), or
    // nothing.
    QTest::addColumn<QString>("mount");
    // "same": whether first and second (folders, both made) are one folder;
    // "holds": whether the folder first holds the path second (a file, made
    // unless its name says "gone"; "link" is a link to elsewhere).
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("expected");

    QTest::newRow("one spelling") << "" << "same" << "site/Html5" << "site/Html5" << true;
    QTest::newRow("two folders of one name") << "" << "same" << "site/Html5" << "other/Html5" << false;
    QTest::newRow("two spellings, two folders where case counts")
        << "" << "same" << "site/Html5" << "site/html5" << false;
    QTest::newRow("a bind mount") << "bind" << "same" << "site/Html5" << "bound/Html5" << true;
    QTest::newRow("a bind mount's own folder") << "bind" << "same" << "bound" << "site" << true;
    QTest::newRow("a stick, two spellings") << "stick" << "same" << "stick/Site/Html5" << "stick/SITE/html5" << true;
    QTest::newRow("a stick, two folders") << "stick" << "same" << "stick/site/Html5" << "stick/site/Flash" << false;
    QTest::newRow("a stick, one name in two folders")
        << "stick" << "same" << "stick/site/Html5" << "stick/other/Html5" << false;

    QTest::newRow("a file below") << "" << "holds" << "site/Html5" << "site/Html5/pics/hall.png" << true;
    QTest::newRow("a file gone below") << "" << "holds" << "site/Html5" << "site/Html5/gone/hall.png" << true;
    QTest::newRow("a file beside, its folder's name longer") << "" << "holds" << "site/Html5" << "site/Html5x/hall.png"
                                                             << false;
    QTest::newRow("a link lying in the folder") << "" << "holds" << "site/Html5" << "site/Html5/link" << true;
    QTest::newRow("a file below, through a bind mount")
        << "bind" << "holds" << "site/Html5" << "bound/Html5/pics/hall.png" << true;
    QTest::newRow("a file below, spelt otherwise on a stick")
        << "stick" << "holds" << "stick/site/Html5" << "stick/SITE/html5/museum.lx" << true;
    QTest::newRow("a file beside, on a stick") << "stick" << "holds" << "stick/site/Html5" << "stick/site/museum.lx"
                                               << false;
}

// A folder is one folder under each of its names: a bind mount, a share
// reached two ways, a stick's spelling in another case; and two folders are
// two however alike their names.
void TestFolderIdentity::foldersAreKnownByWhatTheyAre()
{
    QFETCH(QString, mount);
    QFETCH(QString, question);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, expected);

    if (!mount.isEmpty() && !TestSupport::ReadOnlyFolder::inPrivateMounts()) {
        TestSupport::ReadOnlyFolder::runAgainInPrivateMounts("foldersAreKnownByWhatTheyAre");
        return;
    }
    QTemporaryDir work;
    // The stick's FUSE mount must never be asked to rename: nothing here does.
    std::unique_ptr<TestSupport::MountedFolder> mounted;
    if (mount == QLatin1String("bind"))
        mounted = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::Bind,
                                                               work.filePath(QStringLiteral("bound")),
                                                               work.filePath(QStringLiteral("site")));
    else if (mount == QLatin1String("stick"))
        mounted = std::make_unique<TestSupport::MountedFolder>(TestSupport::MountedFolder::FatImage,
                                                               work.filePath(QStringLiteral("stick")));
    if (mounted && mounted->unavailable())
        QSKIP(qPrintable(mounted->error()));
    QVERIFY2(!mounted || mounted->isSet(), qPrintable(mounted ? mounted->error() : QString()));
    const QString firstPath = work.filePath(first);
    const QString secondPath = work.filePath(second);
    QVERIFY(QDir().mkpath(firstPath));

    if (question == QLatin1String("same")) {
        QVERIFY(QDir().mkpath(secondPath));
        QCOMPARE(isSameFolder(firstPath, secondPath), expected);
        QCOMPARE(isSameFolder(secondPath, firstPath), expected);
        return;
    }
    if (second.endsWith(QLatin1String("/link")))
        QVERIFY(QFile::link(work.path(), secondPath));
    else if (!second.contains(QLatin1String("gone")))
        QVERIFY(TestSupport::writeFile(secondPath, "a file"));
    QCOMPARE(folderHolds(firstPath, secondPath), expected);
}

QTEST_MAIN(TestFolderIdentity)
#include "tst_folderidentity.moc"
