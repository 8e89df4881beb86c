/*
 * Caps the address space of a test process at what it already holds plus a given room, so that
 * tests can see large allocations fail. The limit lasts as long as the object and is accepted only
 * in a process marked by an environment variable; runAgainLimited() starts the test program again
 * with that mark, for the current function and data row.
 */
#include "addressspacelimit.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <cerrno>

namespace TestSupport {

namespace {

const char limitedVariable[] = "SKYLOOM_TEST_ADDRESS_SPACE_LIMIT";

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature is tested in a nested #if because a compiler without it could not parse the call.
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif

} // namespace

AddressSpaceLimit::AddressSpaceLimit(qint64 room)
{
    if (!inLimitedRun()) {
        m_error = QStringLiteral("only a run in a process of its own limits its address space");
        return;
    }
    const qint64 now = held();
    if (now <= 0) {
        m_error = QStringLiteral("the address space this process holds cannot be read");
        return;
    }
    getrlimit(RLIMIT_AS, &m_previous);
    rlimit limit = m_previous;
    // Only the soft limit changes, so the destructor may raise it again: 200 MiB held and 50 MiB
    // of room give 250 MiB.
    limit.rlim_cur = rlim_t(now + room);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        m_error = QStringLiteral("the address space cannot be limited: %1").arg(qt_error_string(errno));
        return;
    }
    m_set = true;
}

AddressSpaceLimit::~AddressSpaceLimit()
{
    // m_set stays false on each early return, so a limit that was not set is not restored.
    if (m_set)
        setrlimit(RLIMIT_AS, &m_previous);
}

// The kernel gives the size in kB: "VmSize: 2048 kB" becomes 2097152 bytes. 0 means it could not
// be read.
qint64 AddressSpaceLimit::held()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

bool AddressSpaceLimit::inLimitedRun()
{
    return qEnvironmentVariableIsSet(limitedVariable);
}

// The caller asks inLimitedRun() first, or the new process would start yet another.
void AddressSpaceLimit::runAgainLimited(const char *testFunction)
{
    if (addressSanitizer)
        QSKIP("AddressSanitizer's runtime ends a process that cannot map memory of its own (a thread's fake stack, "
              "a block of its allocator): a process short of address space cannot be had under it");
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(limitedVariable), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // The row being run, alone.
    QString function = QString::fromLatin1(testFunction);
    if (const char *row = QTest::currentDataTag())
        function += QLatin1Char(':') + QString::fromUtf8(row);
    run.start(QCoreApplication::applicationFilePath(), QStringList{function});
    // A process that waits for ever (on a thread that never started) fails,
    // before QtTest's limit for the whole function ends this one.
    if (!run.waitForFinished(240 * 1000)) {
        run.kill();
        run.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("%1 did not end in a process of limited address space").arg(function)));
    }
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(QStringLiteral("%1 failed in a process of limited address space (above)").arg(function)));
}

} // namespace TestSupport
