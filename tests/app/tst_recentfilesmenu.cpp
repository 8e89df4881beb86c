/*
 * Checks how a menu of recent files orders, trims, labels, stores and merges its paths. The tests
 * drive a RecentFilesMenu through its public calls and read back two views: files(), the list of
 * paths with the newest first, and the action texts, which can be fewer and carry numbers and
 * folder hints. Storage goes through a QSettings ini file in a temporary folder, under the keys
 * recentFiles/file0 to file4. The two-instance test depends on order: both menus load one list
 * before either changes it, then save one after the other.
 */
#include "app/recentfilesmenu.h"
#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The entries' texts as the menu shows them, without the separator and
// "Clear Menu".
QStringList entryTexts(const RecentFilesMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (action->data().isValid())
            texts << action->text();
    }
    return texts;
}

// Steps on a menu: "+path" opens a file, "-path" drops its entry, "clear"
// clears the menu.
void apply(RecentFilesMenu &menu, const QStringList &steps)
{
    // The sign is cut off with mid(1), so "+/y.lx" adds "/y.lx". A step without a known sign falls
    // through to removal: "/y.lx" would ask to drop "y.lx", which matches no entry here and
    // changes nothing.
    for (const QString &step : steps) {
        if (step == QLatin1String("clear"))
            menu.clearMenu();
        else if (step.startsWith(QLatin1Char('+')))
            menu.addRecentFile(step.mid(1));
        else
            menu.removeRecentFile(step.mid(1));
    }
}

// Reads the five keys directly instead of through a menu, so it also sees a path behind an empty
// key, where loadSettings() would have stopped. Empty keys are skipped, because a cleared list is
// stored as empty strings, not as missing keys.
QStringList storedList(QSettings &settings)
{
    QStringList files;
    for (int i = 0; i < 5; ++i) {
        const QString path = settings.value(QStringLiteral("recentFiles/file%1").arg(i)).toString();
        if (!path.isEmpty())
            files << path;
    }
    return files;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills a table, and the test of that name runs once per row, fetching the
// columns by name and type.
class TestRecentFilesMenu : public QObject
{
    Q_OBJECT

private slots:
    void additions_data();
    void additions();
    void removalDropsOnlyTheMatchingPath();
    void entriesShowNumberAndFileName();
    void namesakesShowTheFoldersThatTellThemApart_data();
    void namesakesShowTheFoldersThatTellThemApart();
    void choosingAnEntryReportsItsPath();
    void clearEmptiesAndDisables();
    void settingsRoundTrip();
    void loadingStopsAtTheFirstGap();
    void lowerMaxCountHidesButKeeps();
    void twoInstancesKeepBothLists_data();
    void twoInstancesKeepBothLists();
};

void TestRecentFilesMenu::additions_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("most recent first") << QStringList{"/p/a.lx", "/p/b.lx"}
                                       << QStringList{"/p/b.lx", "/p/a.lx"};
    QTest::newRow("a repeat moves to the front")
        << QStringList{"/p/a.lx", "/p/b.lx", "/p/a.lx"} << QStringList{"/p/a.lx", "/p/b.lx"};
    QTest::newRow("a sixth drops the oldest")
        << QStringList{"/1.lx", "/2.lx", "/3.lx", "/4.lx", "/5.lx", "/6.lx"}
        << QStringList{"/6.lx", "/5.lx", "/4.lx", "/3.lx", "/2.lx"};
    QTest::newRow("letter case counts") << QStringList{"/p/Tour.lx", "/p/tour.lx"}
                                        << QStringList{"/p/tour.lx", "/p/Tour.lx"};
}

void TestRecentFilesMenu::additions()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    for (const QString &path : added)
        menu.addRecentFile(path);
    QCOMPARE(menu.files(), expected);
    QCOMPARE(entryTexts(menu).size(), expected.size());
    QVERIFY(menu.isEnabled());
}

void TestRecentFilesMenu::removalDropsOnlyTheMatchingPath()
{
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    for (const char *path : {"/one/tour.lx", "/two/tour.lx", "/two/other.lx"})
        menu.addRecentFile(QLatin1String(path));

    // A bare name or a path not listed drops nothing, however often it comes.
    for (int i = 0; i < 3; ++i) {
        menu.removeRecentFile(QStringLiteral("tour.lx"));
        menu.removeRecentFile(QStringLiteral("/three/tour.lx"));
    }
    QCOMPARE(menu.files().size(), 3);

    // The first round drops the entry and the other two find nothing, which leaves 3 - 1 = 2
    // paths. /one/tour.lx shares the file name and must stay.
    for (int i = 0; i < 3; ++i)
        menu.removeRecentFile(QStringLiteral("/two/tour.lx"));
    QCOMPARE(menu.files(), (QStringList{"/two/other.lx", "/one/tour.lx"}));
}

void TestRecentFilesMenu::entriesShowNumberAndFileName()
{
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    menu.addRecentFile(QStringLiteral("/work/museum/museum.lx"));
    menu.addRecentFile(QStringLiteral("/work/park/park.lx"));
    QCOMPARE(entryTexts(menu), (QStringList{"1 park.lx", "2 museum.lx"}));

    menu.setFormat(QStringLiteral("%s (%d)"));
    QCOMPARE(entryTexts(menu), (QStringList{"park.lx (1)", "museum.lx (2)"}));
}

void TestRecentFilesMenu::namesakesShowTheFoldersThatTellThemApart_data()
{
    QTest::addColumn<QStringList>("paths"); // most recent first
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("other names") << QStringList{"/work/Shop/Shop.lx", "/work/Park/Park.lx"}
                                 << QStringList{"1 Shop.lx", "2 Park.lx"};
    QTest::newRow("sibling folders") << QStringList{"/work/New/Shop.lx", "/work/Old/Shop.lx"}
                                     << QStringList{"1 Shop.lx (New)", "2 Shop.lx (Old)"};
    QTest::newRow("saved onto a stick")
        << QStringList{"/media/stick/Shop/Shop.lx", "/home/ann/Tours/Shop/Shop.lx"}
        << QStringList{"1 Shop.lx (stick/Shop)", "2 Shop.lx (Tours/Shop)"};
    // Both paths end in Tours/2024/Shop and part at stick and ann. The label shows the folder
    // where they part and the last folder, with an ellipsis for what lies between.
    QTest::newRow("folders parting far up")
        << QStringList{"/media/stick/Tours/2024/Shop/Shop.lx", "/home/ann/Tours/2024/Shop/Shop.lx"}
        << QStringList{QStringLiteral("1 Shop.lx (stick/\u2026/Shop)"), QStringLiteral("2 Shop.lx (ann/\u2026/Shop)")};
    // /Shop runs out of folders before it differs from /work/Shop, so both labels give the whole
    // folder path with its leading slash.
    QTest::newRow("one folder within the other's name")
        << QStringList{"/Shop/Shop.lx", "/work/Shop/Shop.lx"}
        << QStringList{"1 Shop.lx (/Shop)", "2 Shop.lx (/work/Shop)"};
    // The two Tours folders differ just above, at the top, so they are shown as whole paths. The
    // Shop.lx in Old is told apart by its last folder alone, and Park.lx has no namesake and gets
    // no folder.
    QTest::newRow("three namesakes beside another")
        << QStringList{"/a/Tours/Shop.lx", "/b/Tours/Shop.lx", "/b/Park/Park.lx", "/b/Old/Shop.lx"}
        << QStringList{"1 Shop.lx (/a/Tours)", "2 Shop.lx (/b/Tours)", "3 Park.lx", "4 Shop.lx (Old)"};
}

// Two entries of one name are two lines that say where each lies.
void TestRecentFilesMenu::namesakesShowTheFoldersThatTellThemApart()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, texts);
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    // The rows list the newest path first, but an added path goes to the front, so the paths are
    // added from back to front.
    for (auto path = paths.crbegin(); path != paths.crend(); ++path)
        menu.addRecentFile(*path);
    QCOMPARE(entryTexts(menu), texts);
}

void TestRecentFilesMenu::choosingAnEntryReportsItsPath()
{
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    menu.addRecentFile(QStringLiteral("/work/museum/museum.lx"));
    QSignalSpy chosen(&menu, &RecentFilesMenu::recentFileTriggered);

    // The loop also triggers the separator and Clear Menu, and neither may send the signal, hence
    // a count of exactly one. Clear Menu is the last action, so the entry is still there when its
    // turn comes.
    for (QAction *action : menu.actions())
        action->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QStringLiteral("/work/museum/museum.lx"));
}

void TestRecentFilesMenu::clearEmptiesAndDisables()
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    QVERIFY(!menu.isEnabled());
    menu.addRecentFile(QStringLiteral("/a.lx"));
    menu.addRecentFile(QStringLiteral("/b.lx"));
    menu.saveSettings(settings);

    const QList<QAction *> actions = menu.actions();
    QAction *clear = actions.last();
    QCOMPARE(clear->text(), QStringLiteral("Clear Menu"));
    clear->trigger();
    QVERIFY(menu.files().isEmpty());
    QVERIFY(!menu.isEnabled());

    // Clearing reaches the store with this second save. The keys stay and hold empty strings;
    // contains() is checked as well because value() of a missing key would also read as empty.
    menu.saveSettings(settings);
    for (int i = 0; i < 5; ++i) {
        const QString key = QStringLiteral("recentFiles/file%1").arg(i);
        QVERIFY(settings.contains(key));
        QCOMPARE(settings.value(key).toString(), QString());
    }
}

void TestRecentFilesMenu::settingsRoundTrip()
{
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("store.ini"));
    {
        // The block destroys the menu and the QSettings, whose destructor writes out pending
        // changes, so the second pair has nothing but the store to take the list from.
        QSettings settings(store, QSettings::IniFormat);
        RecentFilesMenu menu(QStringLiteral("Recent Files"));
        for (const char *path : {"/a.lx", "/b.lx", "/c.lx"})
            menu.addRecentFile(QLatin1String(path));
        menu.saveSettings(settings);
    }
    QSettings settings(store, QSettings::IniFormat);
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    menu.loadSettings(settings);
    QCOMPARE(menu.files(), (QStringList{"/c.lx", "/b.lx", "/a.lx"}));
    QVERIFY(menu.isEnabled());
}

void TestRecentFilesMenu::loadingStopsAtTheFirstGap()
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("recentFiles/file0"), QStringLiteral("/a.lx"));
    settings.setValue(QStringLiteral("recentFiles/file1"), QString());
    settings.setValue(QStringLiteral("recentFiles/file2"), QStringLiteral("/c.lx"));

    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    menu.loadSettings(settings);
    QCOMPARE(menu.files(), QStringList{"/a.lx"});
}

void TestRecentFilesMenu::lowerMaxCountHidesButKeeps()
{
    RecentFilesMenu menu(QStringLiteral("Recent Files"));
    for (const char *path : {"/1.lx", "/2.lx", "/3.lx", "/4.lx"})
        menu.addRecentFile(QLatin1String(path));
    // The lower limit shortens what is shown at once, 2 of 4, while files() keeps the four paths.
    // The next addition trims the list itself: with /5.lx in front there would be 5 paths, and 2
    // remain.
    menu.setMaxCount(2);
    QCOMPARE(entryTexts(menu).size(), 2);
    QCOMPARE(menu.files().size(), 4);

    menu.addRecentFile(QStringLiteral("/5.lx"));
    QCOMPARE(menu.files(), (QStringList{"/5.lx", "/4.lx"}));
}

void TestRecentFilesMenu::twoInstancesKeepBothLists_data()
{
    QTest::addColumn<QStringList>("other"); // the steps of the instance that closes first
    QTest::addColumn<QStringList>("own");   // the steps of the one that closes last
    QTest::addColumn<QStringList>("stored");

    // Each row starts from the stored list /a.lx, /b.lx, /c.lx. Paths opened by the instance
    // closing last come first, then those the other one opened, then what is left of the old list.
    QTest::newRow("both opened a project")
        << QStringList{"+/y.lx"} << QStringList{"+/x.lx"} << QStringList{"/x.lx", "/y.lx", "/a.lx", "/b.lx", "/c.lx"};
    QTest::newRow("only the other opened one")
        << QStringList{"+/y.lx"} << QStringList{} << QStringList{"/y.lx", "/a.lx", "/b.lx", "/c.lx"};
    QTest::newRow("the other dropped one") << QStringList{"-/b.lx"} << QStringList{"+/x.lx"}
                                           << QStringList{"/x.lx", "/a.lx", "/c.lx"};
    QTest::newRow("the other dropped one opened here again")
        << QStringList{"-/b.lx"} << QStringList{"+/b.lx"} << QStringList{"/b.lx", "/a.lx", "/c.lx"};
    // The instance closing last still holds the three old paths but changed nothing, so its save
    // must not bring them back.
    QTest::newRow("the other cleared its menu") << QStringList{"clear"} << QStringList{} << QStringList{};
    // The clear made here must not take along /y.lx, which this instance did not know of.
    QTest::newRow("both cleared theirs, the other opened one after")
        << QStringList{"clear", "+/y.lx"} << QStringList{"clear"} << QStringList{"/y.lx"};
    // 1 + 3 + 3 makes seven paths; cut to five, the list loses /b.lx and /c.lx.
    QTest::newRow("more than the menu holds")
        << QStringList{"+/y.lx", "+/z.lx", "+/w.lx"} << QStringList{"+/x.lx"}
        << QStringList{"/x.lx", "/w.lx", "/z.lx", "/y.lx", "/a.lx"};
}

// Two instances read one list; each changes its own, and each stores it as
// it closes, over what the other stored: the one closing last keeps both
// instances' changes.
void TestRecentFilesMenu::twoInstancesKeepBothLists()
{
    QFETCH(QStringList, other);
    QFETCH(QStringList, own);
    QFETCH(QStringList, stored);

    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("store.ini")), QSettings::IniFormat);
    {
        RecentFilesMenu first(QStringLiteral("Recent Files"));
        apply(first, {"+/c.lx", "+/b.lx", "+/a.lx"});
        first.saveSettings(settings);
    }
    RecentFilesMenu closesFirst(QStringLiteral("Recent Files"));
    RecentFilesMenu closesLast(QStringLiteral("Recent Files"));
    // Both load before either one changes or saves anything, so they share a starting list. If
    // closesLast loaded after the first save, it would already have the other's changes and there
    // would be nothing to merge.
    closesFirst.loadSettings(settings);
    closesLast.loadSettings(settings);

    apply(closesFirst, other);
    apply(closesLast, own);
    closesFirst.saveSettings(settings);
    closesLast.saveSettings(settings);

    QCOMPARE(storedList(settings), stored);
    // Saving also brings the merged list into the menu that saved, not just into the store.
    QCOMPARE(closesLast.files(), stored);
}

// The macro supplies main() and the application object that a menu needs. The class has its
// Q_OBJECT in a .cpp file, so the code moc generates for it is included after it.
QTEST_MAIN(TestRecentFilesMenu)
#include "tst_recentfilesmenu.moc"
