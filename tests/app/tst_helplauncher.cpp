/*
 * Drives the help launcher against a fake viewer process and checks the help pages themselves. The
 * launcher tests learn what happened from a log: init() puts the log's path into an environment
 * variable, each viewer start and each command it receives shows up there as a line, and log(),
 * startLines() and lastViewerPid() take those lines apart. As the viewer is another process, the
 * tests poll the log with a timeout. Message boxes go to a fake UI service that records them. The
 * last two tests send no help command: one follows the links inside the built collection, the
 * other compares the page texts with the menus and timeline of live widgets.
 */
#include "app/helplauncher.h"
#include "app/mainwindow.h"
#include "app/shellsettings.h"
#include "buildpaths.h"
#include "document/appsettings.h"
#include "document/lxdocument.h"
#include "document/userpreferences.h"
#include "fakeuiservices.h"
#include "testsupport.h"
#include "viewer/timelinewidget.h"
#include "workwait.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QHelpEngineCore>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <csignal>
#include <sys/types.h>

namespace {

// The log line expected for showPage("index.html"): the word "line" comes from the log, the rest
// is the command as sent. It is built during static initialisation, so helpNamespace() has to work
// before main() runs.
const QString indexCommand =
    QStringLiteral("line SetSource qthelp://%1/doc/index.html").arg(HelpLauncher::helpNamespace());

// Whether a process of that id still exists (a finished child that was
// waited for does not).
bool processExists(qint64 pid)
{
    // Signal 0 delivers nothing and just asks whether the process can be reached. The test for a
    // positive id matters: lastViewerPid() gives 0 when nothing was logged, and kill(0, ...) would
    // address the test's own process group and succeed.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Qt Test runs the slots in the order declared, with init() and cleanup() around each one and
// around each data row, so no test sees the log, the collection or the messages of another.
class TestHelpLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void twoCommandsStartTheViewerOnce();
    void viewerClosedByTheUserStartsAgain();
    void menuAndF1ShowTheContentsAndTheViewerEndsWithTheWindow();
    void missingViewerOrCollectionGivesTheBox_data();
    void missingViewerOrCollectionGivesTheBox();
    void collectionHoldsEveryLinkedPage();
    void pagesDescribeTheProgramAsItIs();

private:
    QStringList log() const;
    QStringList startLines() const;
    qint64 lastViewerPid() const;

    // Holds the collection and the log of one test; it is made anew by init(), which also removes
    // any folder left in the pointer.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<FakeUiServices> m_ui;
    QString m_logPath;
    QString m_collection;
};

void TestHelpLauncher::initTestCase()
{
    // Comes before the first init(), which clears the application settings: by then they have to
    // be the isolated ones.
    TestSupport::isolateConfiguration();
}

void TestHelpLauncher::init()
{
    // Drops what the test before stored, such as the path of a missing viewer that the "no viewer"
    // row leaves behind.
    appSettings()->clear();
    appSettings()->setValue(QLatin1String(ShellSettings::helpViewerKey), QStringLiteral(SKYLOOM_FAKE_HELP_VIEWER));
    m_work = std::make_unique<QTemporaryDir>();
    m_ui = std::make_unique<FakeUiServices>();
    // The fake viewer does not read the collection; it only has to be there.
    UserPreferences::instance()->Resources = m_work->path();
    // Opening for writing creates the file empty, and the QFile closes it when init() returns. A
    // row that wants no collection removes it again.
    m_collection = m_work->filePath(QStringLiteral("doc.qhc"));
    QFile collection(m_collection);
    QVERIFY(collection.open(QIODevice::WriteOnly));
    m_logPath = m_work->filePath(QStringLiteral("viewer.log"));
    // A child process inherits the environment as it is when it starts, so the variable has to be
    // set before a launcher runs the viewer.
    qputenv("FAKE_HELP_VIEWER_LOG", QFile::encodeName(m_logPath));
}

void TestHelpLauncher::cleanup()
{
    UserPreferences::destroyInstance();
    m_ui.reset();
    m_work.reset();
}

QStringList TestHelpLauncher::log() const
{
    // No log file is the normal state until a viewer has started. An empty list then lets the
    // callers poll from the first moment on.
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty parts are skipped, so the newline that ends the log adds no empty entry and
    // log().last() is a real line.
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList TestHelpLauncher::startLines() const
{
    return log().filter(QRegularExpression(QStringLiteral("^start ")));
}

qint64 TestHelpLauncher::lastViewerPid() const
{
    // A start line reads "start 4711", then a tab and the arguments separated by tabs. The first
    // field is "start 4711", and mid(6) cuts the six characters of "start " to leave 4711. Without
    // a start line the result is 0.
    const QStringList starts = startLines();
    return starts.isEmpty() ? 0 : starts.last().section(QLatin1Char('\t'), 0, 0).mid(6).toLongLong();
}

void TestHelpLauncher::twoCommandsStartTheViewerOnce()
{
    HelpLauncher launcher;
    launcher.showPage(QStringLiteral("index.html"));
    launcher.showPage(QStringLiteral("index.html"));
    // Waiting for both commands first makes the counts below final: a second viewer would have
    // logged its start before it could log its command.
    QTRY_COMPARE_WITH_TIMEOUT(log().filter(QStringLiteral("SetSource")).size(), 2, workWaitMs);

    QCOMPARE(startLines().size(), 1);
    const QStringList arguments = startLines().first().split(QLatin1Char('\t')).mid(1);
    QCOMPARE(arguments, (QStringList{"-collectionFile", m_collection, "-enableRemoteControl"}));
    // Each command is one whole line, exactly.
    QCOMPARE(log().mid(1), (QStringList{indexCommand, indexCommand}));
    QVERIFY(m_ui->calls.isEmpty());
}

void TestHelpLauncher::viewerClosedByTheUserStartsAgain()
{
    HelpLauncher launcher;
    launcher.showPage(QStringLiteral("index.html"));
    // Two lines are the start and the first command, so the viewer is known to be up and reading
    // before it is told to end.
    QTRY_COMPARE_WITH_TIMEOUT(log().size(), 2, workWaitMs);
    const qint64 first = lastViewerPid();
    QVERIFY(processExists(first));

    ::kill(pid_t(first), SIGTERM);
    // The launcher hears of the exit through the event loop, so the test has to keep turning it
    // before it asks for the next page.
    QTRY_VERIFY_WITH_TIMEOUT(!launcher.isViewerRunning(), workWaitMs);
    launcher.showPage(QStringLiteral("stage.html"));
    QTRY_COMPARE_WITH_TIMEOUT(startLines().size(), 2, workWaitMs);
    QVERIFY(lastViewerPid() != first);
    QTRY_COMPARE_WITH_TIMEOUT(log().last(), QStringLiteral("line SetSource qthelp://%1/doc/stage.html")
                                   .arg(HelpLauncher::helpNamespace()), workWaitMs);
}

void TestHelpLauncher::menuAndF1ShowTheContentsAndTheViewerEndsWithTheWindow()
{
    auto window = std::make_unique<MainWindow>();
    QAction *help = window->findChild<QAction *>(QStringLiteral("actionHelp"));
    QAction *helpDocument = window->findChild<QAction *>(QStringLiteral("actionHelpDocument"));
    QVERIFY(help && helpDocument);
    QCOMPARE(helpDocument->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QVERIFY(help->isEnabled() && helpDocument->isEnabled());

    help->trigger();
    helpDocument->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(log().filter(QStringLiteral("SetSource")), (QStringList{indexCommand, indexCommand}), workWaitMs);
    QCOMPARE(startLines().size(), 1);
    const qint64 pid = lastViewerPid();
    QVERIFY(processExists(pid));

    // Checked once, without a timeout: the window's destructor has to end the viewer and wait for
    // it, since a finished child that nobody waited for would still count as existing.
    window.reset();
    QVERIFY(!processExists(pid));
}

void TestHelpLauncher::missingViewerOrCollectionGivesTheBox_data()
{
    QTest::addColumn<bool>("viewerThere");
    QTest::addColumn<bool>("collectionThere");
    QTest::addColumn<QString>("text");

    QTest::newRow("no viewer") << false << true << QStringLiteral("Unable to launch Qt Assistant (%1)");
    QTest::newRow("no collection") << true << false << QStringLiteral("Unable to open the help collection (%1)");
}

void TestHelpLauncher::missingViewerOrCollectionGivesTheBox()
{
    QFETCH(bool, viewerThere);
    QFETCH(bool, collectionThere);
    QFETCH(QString, text);

    // The folder is new for each row, so nothing of that name can be there.
    const QString missingViewer = m_work->filePath(QStringLiteral("no-such-viewer"));
    if (!viewerThere)
        appSettings()->setValue(QLatin1String(ShellSettings::helpViewerKey), missingViewer);
    if (!collectionThere)
        QVERIFY(QFile::remove(m_collection));

    HelpLauncher launcher;
    launcher.showPage(QStringLiteral("index.html"));
    const QList<UiServices::Message> messages = m_ui->messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().icon, QMessageBox::Critical);
    QCOMPARE(messages.first().title, QStringLiteral("Skyloom Reference Document"));
    QCOMPARE(messages.first().text, text.arg(viewerThere ? m_collection : missingViewer));
    QCOMPARE(m_ui->calls.first().parent, nullptr);
    QVERIFY(!launcher.isViewerRunning());
    QVERIFY(startLines().isEmpty());

    // The next command tries again.
    launcher.showPage(QStringLiteral("index.html"));
    QCOMPARE(m_ui->messages().size(), 2);
}

void TestHelpLauncher::collectionHoldsEveryLinkedPage()
{
    // The real collection from the build, not the empty file of init(). It is set read-only before
    // setupData() opens it, so that the test leaves the built file as it is.
    QHelpEngineCore engine(QStringLiteral(SKYLOOM_HELP_COLLECTION));
    engine.setReadOnly(true);
    QVERIFY2(engine.setupData(), qPrintable(engine.error()));
    QCOMPARE(engine.registeredDocumentations(), QStringList{HelpLauncher::helpNamespace()});

    // The slash at the end matters: resolved() replaces what follows the last slash, so without it
    // "index.html" would take the place of "doc".
    const QUrl root(QStringLiteral("qthelp://%1/doc/").arg(HelpLauncher::helpNamespace()));
    const QUrl index = engine.findFile(root.resolved(QUrl(QStringLiteral("index.html"))));
    QVERIFY(index.isValid());
    const QString contents = QString::fromUtf8(engine.fileData(index));
    QVERIFY(contents.contains(QStringLiteral("<title>Skyloom Help</title>")));

    // Every page the contents link to, and every link of those, is there.
    QStringList pending{QStringLiteral("index.html")};
    QSet<QString> seen;
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)\""));
    // Pages link back to each other; the set of seen names keeps the walk from going round for
    // ever. Pictures are checked for content but not searched for links, and targets with a colon,
    // which carry a scheme, are left out.
    while (!pending.isEmpty()) {
        const QString page = pending.takeFirst();
        if (seen.contains(page))
            continue;
        seen.insert(page);
        const QUrl found = engine.findFile(root.resolved(QUrl(page)));
        QVERIFY2(found.isValid(), qPrintable(page));
        const QByteArray data = engine.fileData(found);
        QVERIFY2(!data.isEmpty(), qPrintable(page));
        if (!page.endsWith(QLatin1String(".html")))
            continue;
        for (const QRegularExpressionMatch &match : link.globalMatch(QString::fromUtf8(data))) {
            const QString target = match.captured(1);
            if (!target.contains(QLatin1Char(':')))
                pending << target;
        }
    }
    // Guards against an expression that matches nothing, with which the walk would end after the
    // contents page and still pass.
    QVERIFY(seen.size() > 5);
}

namespace {

// "File > Open" for every command the menus show, submenus too.
void collectCommands(const QString &path, const QList<QAction *> &actions, QStringList &commands)
{
    // Each level passes its own name down as the prefix, so "&Open" below "File" becomes "File >
    // Open" and a submenu's entries get a third part. Hidden actions are skipped, so a page naming
    // one of them fails the test.
    for (QAction *action : actions) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const QString name = path + QStringLiteral(" > ") + action->text().remove(QLatin1Char('&'));
        commands << name;
        if (action->menu())
            collectCommands(name, action->menu()->actions(), commands);
    }
}

} // namespace

// What the pages tell the author to do can be done: every menu command they
// name is there, every timeline button is named as its tip names it, and
// commands the program does not offer are not named.
void TestHelpLauncher::pagesDescribeTheProgramAsItIs()
{
    // Registers the compiled-in pages by hand; a resource linked from a static library may
    // otherwise be left out, and the folder below would look empty.
    Q_INIT_RESOURCE(help);
    QString help;
    const QDir pages(QStringLiteral(":/Html"));
    const QStringList names = pages.entryList({QStringLiteral("*.html")}, QDir::Files);
    QVERIFY(names.contains(QStringLiteral("start.html")) && names.contains(QStringLiteral("stage.html")));
    for (const QString &name : names)
        help += QString::fromUtf8(TestSupport::readAll(pages.filePath(name)));

    MainWindow window;
    QStringList commands;
    for (QAction *menu : window.menuBar()->actions())
        collectCommands(menu->text().remove(QLatin1Char('&')), menu->menu()->actions(), commands);
    const QRegularExpression named(QStringLiteral("<b>([^<>]+?) &gt; ([^<>]+?)</b>"));
    int checked = 0;
    for (const QRegularExpressionMatch &match : named.globalMatch(help)) {
        const QString command = match.captured(1) + QStringLiteral(" > ") + match.captured(2);
        QVERIFY2(commands.contains(command), qPrintable(command));
        ++checked;
    }
    QVERIFY(checked >= 8);

    TimeLineWidget timeline;
    // Shown first because the children of a hidden widget report isVisible() as false, and the
    // loop would skip every button.
    timeline.show();
    for (QToolButton *button : timeline.findChildren<QToolButton *>()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(help.contains(QStringLiteral("<b>%1</b>").arg(button->toolTip())), qPrintable(button->toolTip()));
    }

    // Neither a command the program hides nor a picture it does not show.
    for (const char *absent : {"another name", "Save as", "Save As", "eye button"})
        QVERIFY2(!help.contains(QLatin1String(absent), Qt::CaseInsensitive), absent);
    // The parts that had no word: the timeline, maps and radars, and what
    // the HTML5 tour leaves out.
    for (const char *topic : {"<h2>The timeline</h2>", "<h2>Maps and radars</h2>", "<h2>The web map</h2>",
                              "<h2>What the HTML5 tour shows</h2>"})
        QVERIFY2(help.contains(QLatin1String(topic)), topic);
}

QTEST_MAIN(TestHelpLauncher)
#include "tst_helplauncher.moc"
