#include "readonlyfolder.h"
#include "workwait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <sys/mount.h>
#include <unistd.h>

namespace TestSupport {

namespace {

const char insideVariable[] = "SKYLOOM_TEST_PRIVATE_MOUNTS";

// The unshare tool's arguments for a process of its own mount namespace: as
// root, that alone; otherwise in a user namespace of its own, where the user
// may mount.
QStringList privateMountArguments()
{
    QStringList arguments;
    if (::geteuid() != 0)
        arguments << QStringLiteral("--map-root-user");
    arguments << QStringLiteral("--mount") << QStringLiteral("--propagation") << QStringLiteral("private")
              << QStringLiteral("--");
    return arguments;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(QFile::encodeName(folder))
{
    if (!inPrivateMounts()) {
        m_error = QStringLiteral("only a run in a private mount namespace makes a folder read-only");
        return;
    }
    if (::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        m_error = QStringLiteral("%1 could not be mounted over itself: %2").arg(folder, qt_error_string(errno));
        return;
    }
    if (::mount(nullptr, m_folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        m_error = QStringLiteral("%1 could not be made read-only: %2").arg(folder, qt_error_string(errno));
        ::umount2(m_folder.constData(), MNT_DETACH);
        return;
    }
    m_set = true;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The folder is writable again, so that the test's temporary folders go.
    if (m_set)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

bool ReadOnlyFolder::inPrivateMounts()
{
    return qEnvironmentVariableIsSet(insideVariable);
}

void ReadOnlyFolder::runAgainInPrivateMounts(const char *testFunction)
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), privateMountArguments() << QStringLiteral("true"));
    const bool started = probe.waitForFinished(workWaitMs);
    if (!started || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        const QString reason = started ? QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()
                                       : probe.errorString();
        QSKIP(qPrintable(QStringLiteral("this system starts no process in a private mount namespace (%1), where "
                                        "a folder can be made read-only for root too")
                             .arg(reason)));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(insideVariable), QStringLiteral("1"));
    // The row being run, alone.
    QString function = QString::fromLatin1(testFunction);
    if (const char *row = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(row);
    // The leak checker's own thread that stops the others at exit now and
    // then faults on a busy machine; the run said nothing of the test then,
    // and runs once more.
    for (int attempt = 0;; ++attempt) {
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        run.start(QStringLiteral("unshare"), privateMountArguments() << QCoreApplication::applicationFilePath()
                                                                     << function);
        QVERIFY2(run.waitForFinished(-1), qPrintable(run.errorString()));
        const QByteArray errors = run.readAllStandardError();
        std::fwrite(errors.constData(), 1, size_t(errors.size()), stderr);
        std::fflush(stderr);
        const bool passed = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        if (!passed && attempt == 0 && errors.contains("LeakSanitizer has encountered a fatal error")) {
            qWarning("%s: the leak checker failed in the run of its own; running it once more", qPrintable(function));
            continue;
        }
        QVERIFY2(passed, qPrintable(QStringLiteral("%1 failed in a private mount namespace (above)").arg(function)));
        return;
    }
}

} // namespace TestSupport
