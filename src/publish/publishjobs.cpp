/*
 * Budgets half of the smaller of two figures, the address space left under the process's limit and
 * the memory the system reports available, capped at defaultBudget. A figure that cannot be read
 * is -1 and drops out.
 */
#include "publish/publishjobs.h"

#include <QFile>

#include <algorithm>

#include <sys/resource.h>

namespace {

// A number in kB from a line of a file of the system's, "<key>: <n> kB";
// -1 when there is none.
qint64 kilobytesIn(const QString &path, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key + ':')) {
            bool ok = false;
            // Trimming the padding first makes the number the first field: "   2048 kB" gives
            // 2048.
            const qint64 value = line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong(&ok);
            return ok ? value : -1;
        }
    }
    return -1;
}

} // namespace

qint64 PublishJobs::memoryBudget()
{
    qint64 room = -1;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const qint64 held = kilobytesIn(QStringLiteral("/proc/self/status"), "VmSize");
        if (held >= 0)
            room = std::max<qint64>(0, qint64(limit.rlim_cur) - held * 1024);
    }
    const qint64 available = kilobytesIn(QStringLiteral("/proc/meminfo"), "MemAvailable");
    if (available >= 0)
        room = room < 0 ? available * 1024 : std::min(room, available * 1024);
    // The lower bound of 1 keeps the budget positive when room is 0, a real figure unlike -1.
    return room < 0 ? defaultBudget : std::clamp<qint64>(room / 2, 1, defaultBudget);
}
