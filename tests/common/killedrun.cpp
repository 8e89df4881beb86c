/*
 * Starts the test executable a second time for one test function and checks that SIGKILL ended it.
 * An environment variable both marks the second process and carries the folder to it. The test has
 * to ask isThisRun() before it calls run(), or the second process would start a third.
 */
#include "killedrun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace TestSupport::KilledRun {

namespace {

const char folderVariable[] = "SKYLOOM_TEST_KILLED_RUN_FOLDER";

} // namespace

bool isThisRun()
{
    return qEnvironmentVariableIsSet(folderVariable);
}

QString folder()
{
    return qEnvironmentVariable(folderVariable);
}

void killNow()
{
    ::raise(SIGKILL);
    // The function must not return, even if the signal has not taken effect yet.
    for (;;)
        ::pause();
}

void run(const char *testFunction, const QString &folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(folderVariable), folder);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QString function = QString::fromLatin1(testFunction);
    // Qt Test takes a single row as "function:row", for example "killedSave:empty".
    if (const char *row = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(row);
    process.start(QCoreApplication::applicationFilePath(), {function});
    QVERIFY2(process.waitForFinished(-1), qPrintable(process.errorString()));
    // On Unix, QProcess gives the signal number as the exit code of a crashed process, so a crash
    // by another signal does not pass. A failed check returns from run() only; the calling test
    // function goes on.
    const bool killed = process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGKILL;
    QVERIFY2(killed, qPrintable(QStringLiteral("%1 ended without being killed:\n%2")
                                    .arg(function, QString::fromLocal8Bit(process.readAll()))));
}

} // namespace TestSupport::KilledRun
