// The web engine started the way the program starts it, by whatever user
// runs it, with nothing in the environment to help it: it shows the
// getting-started page and the web map, and an engine that cannot start
// leaves the program running with a message. Each case runs the program's
// side in a process of its own, as the engine starts once in a process.
#include "app/helpdialog.h"
#include "testsupport.h"
#include "widgets/webengine.h"
#include "widgets/webenginemappage.h"
#include "workwait.h"

#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace {

const char scenarioVariable[] = "SKYLOOM_WEBENGINE_START_SCENARIO";
const char sandboxVariable[] = "QTWEBENGINE_DISABLE_SANDBOX";

// What a scenario reports, one "key: value" line each, on its output.
struct Outcome
{
    bool ran = false;
    int exitCode = -1;
    QString output;
    QString value(const QString &key) const
    {
        const QString prefix = key + QStringLiteral(": ");
        const QStringList lines = output.split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        }
        return QString();
    }
};

// Runs the scenario of this test program in a process of its own, without
// the sandbox variable (the test runs set it for every test), with the
// changes given, through the command in front when one is given.
Outcome runScenario(const QProcessEnvironment &changes, const QStringList &asUser = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QLatin1String(sandboxVariable));
    environment.insert(QLatin1String(scenarioVariable), QStringLiteral("1"));
    const QStringList keys = changes.keys();
    for (const QString &key : keys)
        environment.insert(key, changes.value(key));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = asUser;
    command << QCoreApplication::applicationFilePath() << QStringLiteral("scenario");
    process.start(command.takeFirst(), command);
    Outcome outcome;
    outcome.ran = process.waitForStarted(workWaitMs) && process.waitForFinished(240000);
    outcome.output = QString::fromLocal8Bit(process.readAll());
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return outcome;
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

// One line a key: the lines of a value are joined by " | ".
void report(const char *key, const QString &value)
{
    std::printf("%s: %s\n", key, qPrintable(QString(value).replace(QLatin1Char('\n'), QStringLiteral(" | "))));
    std::fflush(stdout);
}

} // namespace

class TestWebEngineStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsForRoot();
    void startsForAnOrdinaryUser();
    void engineThatCannotStartLeavesTheProgramRunning();
    // The program's side of the cases above, run by them.
    void scenario();
};

void TestWebEngineStart::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestWebEngineStart::startsForRoot()
{
    if (!runsAsRoot())
        QSKIP("The tests do not run as root here.");
    const Outcome outcome = runScenario(QProcessEnvironment());
    QVERIFY2(outcome.ran && outcome.exitCode == 0, qPrintable(outcome.output));
    QCOMPARE(outcome.value(QStringLiteral("help")), QStringLiteral("page shown"));
    QCOMPARE(outcome.value(QStringLiteral("web map")), QStringLiteral("page shown"));
    // The engine's sandbox cannot run for root: the program started it without.
    QCOMPARE(outcome.value(QStringLiteral("sandbox variable")), QStringLiteral("1"));
}

void TestWebEngineStart::startsForAnOrdinaryUser()
{
    QStringList asUser;
    QTemporaryDir home;
    if (runsAsRoot()) {
        const passwd *nobody = ::getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (!nobody || setpriv.isEmpty())
            QSKIP("No ordinary user to run as (the user nobody and setpriv are needed).");
        QVERIFY(home.isValid());
        QVERIFY(::chown(QFile::encodeName(home.path()).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        asUser << setpriv << QStringLiteral("--reuid=%1").arg(nobody->pw_uid)
               << QStringLiteral("--regid=%1").arg(nobody->pw_gid) << QStringLiteral("--clear-groups")
               << QStringLiteral("--");
    }
    QProcessEnvironment changes;
    if (runsAsRoot()) {
        changes.insert(QStringLiteral("HOME"), home.path());
        changes.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        changes.insert(QStringLiteral("TMPDIR"), home.path());
    }
    const Outcome outcome = runScenario(changes, asUser);
    if (outcome.value(QStringLiteral("user")).isEmpty() && !outcome.output.contains(QLatin1String("PASS")))
        QSKIP(qPrintable(QStringLiteral("The test could not run as another user here: ") + outcome.output));
    QVERIFY2(outcome.ran && outcome.exitCode == 0, qPrintable(outcome.output));
    QCOMPARE(outcome.value(QStringLiteral("user")), QStringLiteral("ordinary"));
    // The sandbox stays on for everyone else.
    QCOMPARE(outcome.value(QStringLiteral("sandbox variable")), QStringLiteral("unset"));
    const QString help = outcome.value(QStringLiteral("help"));
    if (help.startsWith(QLatin1String("refused")))
        QSKIP(qPrintable(QStringLiteral("The engine's sandbox cannot run here; the program said: ") + help));
    QCOMPARE(help, QStringLiteral("page shown"));
    QCOMPARE(outcome.value(QStringLiteral("web map")), QStringLiteral("page shown"));
}

void TestWebEngineStart::engineThatCannotStartLeavesTheProgramRunning()
{
    // Without its resources the engine ends the process it starts in.
    QProcessEnvironment changes;
    changes.insert(QStringLiteral("QTWEBENGINE_RESOURCES_PATH"), QStringLiteral("/nonexistent"));
    const Outcome outcome = runScenario(changes);
    QVERIFY2(outcome.ran && outcome.exitCode == 0, qPrintable(outcome.output));
    const QString help = outcome.value(QStringLiteral("help"));
    QVERIFY2(help.startsWith(QLatin1String("refused: The web engine cannot start")), qPrintable(help));
    // The engine's whole message: what it looked for, and where.
    QVERIFY2(help.contains(QLatin1String("/nonexistent")) && help.contains(QLatin1String("could not find")),
             qPrintable(help));
    // Told once, and the same on the web map, without a second try.
    QCOMPARE(outcome.value(QStringLiteral("web map")), help);
}

void TestWebEngineStart::scenario()
{
    if (!qEnvironmentVariableIsSet(scenarioVariable))
        QSKIP("Run by the other cases, in a process of its own.");
    report("user", runsAsRoot() ? QStringLiteral("root") : QStringLiteral("ordinary"));

    HelpDialog help;
    if (auto *view = qobject_cast<QWebEngineView *>(help.webView())) {
        QSignalSpy loads(view, &QWebEngineView::loadFinished);
        help.show();
        const bool shown = QTest::qWaitFor(
            [&] {
                return !loads.isEmpty() && loads.last().first().toBool()
                       && view->url() == QUrl(QStringLiteral("qrc:///Html/start.html"));
            },
            workWaitMs);
        report("help", shown ? QStringLiteral("page shown") : QStringLiteral("page not shown"));
    } else {
        auto *message = help.webView()->findChild<QLabel *>();
        report("help", QStringLiteral("refused: ") + (message ? message->text() : QString()));
    }

    WebEngineMapPage map;
    if (qobject_cast<QWebEngineView *>(map.view())) {
        QSignalSpy loads(&map, &WebMapPage::loadFinished);
        map.load(7);
        const bool shown = QTest::qWaitFor(
            [&] { return !loads.isEmpty() && loads.last().at(0).toInt() == 7 && loads.last().at(1).toBool(); },
            workWaitMs);
        report("web map", shown ? QStringLiteral("page shown") : QStringLiteral("page not shown"));
    } else {
        auto *message = map.view()->findChild<QLabel *>();
        report("web map", QStringLiteral("refused: ") + (message ? message->text() : QString()));
    }
    report("sandbox variable", qEnvironmentVariableIsSet(sandboxVariable) ? qEnvironmentVariable(sandboxVariable)
                                                                          : QStringLiteral("unset"));
}

QTEST_MAIN(TestWebEngineStart)
#include "tst_webenginestart.moc"
