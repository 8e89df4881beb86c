#include "document/leftovers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The machine by its id and its name, so that two machines writing into one
// shared folder never take each other's work for a leftover.
QString machineMark()
{
    static const QString mark = [] {
        const QByteArray identity = QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).left(4).toHex());
    }();
    return mark;
}

// When the process started, as the system counts it; empty when the system
// does not say. With the id, it tells a process from a later one that was
// given the same id.
QByteArray startOfProcess(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    // The command's name, in parentheses, may hold spaces and parentheses.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return QByteArray();
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    // The start is field 22 of the line; the fields here begin at 3.
    constexpr int startField = 22 - 3;
    return fields.size() > startField ? fields.at(startField) : QByteArray();
}

bool isHexText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!ch.isDigit() && !(ch >= QLatin1Char('a') && ch <= QLatin1Char('f')))
            return false;
    }
    return true;
}

bool isDecimalText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!ch.isDigit())
            return false;
    }
    return true;
}

QByteArray ownStart()
{
    const QByteArray start = startOfProcess(::getpid());
    return start.isEmpty() ? QByteArrayLiteral("0") : start;
}

} // namespace

QString processStamp()
{
    // Taken again in a process forked from this one.
    static QMutex guard;
    static pid_t stampedProcess = 0;
    static QString stamp;
    const QMutexLocker lock(&guard);
    const pid_t process = ::getpid();
    if (process != stampedProcess) {
        stamp = QStringLiteral("%1-%2-%3").arg(machineMark()).arg(process).arg(QString::fromLatin1(ownStart()));
        stampedProcess = process;
    }
    return stamp;
}

bool madeByEndedProcess(const QString &name, const QString &prefix, const QString &suffix)
{
    if (name.size() <= prefix.size() + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    const QStringList parts =
        name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).split(QLatin1Char('-'));
    if (parts.size() != 4 || parts.at(0).size() != 8 || !isHexText(parts.at(0)) || !isDecimalText(parts.at(1))
        || !isDecimalText(parts.at(2)) || !isHexText(parts.at(3)))
        return false;
    if (parts.at(0) != machineMark())
        return false;
    bool valid = false;
    const qint64 pid = parts.at(1).toLongLong(&valid);
    if (!valid || pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    const QByteArray start = parts.at(2).toLatin1();
    // This process, or one before it that had its id.
    if (pid == ::getpid())
        return start != ownStart();
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process of that id runs: the one that made the name, unless it
    // started at another moment. A start unknown then or now tells nothing.
    const QByteArray running = startOfProcess(pid);
    return !running.isEmpty() && start != "0" && running != start;
}
