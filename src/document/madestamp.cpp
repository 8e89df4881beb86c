/*
 * Records what lstat reports of a file or folder and later checks a fresh status against it.
 * isStill first asks isEntry for the same entry, then compares size and times.
 */
#include "document/madestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + qint64(time.tv_nsec);
}

} // namespace

MadeStamp MadeStamp::of(const struct stat &status)
{
    MadeStamp stamp;
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.folder = S_ISDIR(status.st_mode);
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return stamp;
}

MadeStamp MadeStamp::at(const QString &path)
{
    struct stat status = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return MadeStamp();
    return of(status);
}

bool MadeStamp::isEntry(const struct stat &now) const
{
    // A stamp that does not exist matches nothing. The type is compared too, because a freed inode
    // number can go to an entry of another kind.
    return exists && quint64(now.st_dev) == device && quint64(now.st_ino) == inode
           && (folder ? S_ISDIR(now.st_mode) : S_ISREG(now.st_mode));
}

bool MadeStamp::isStill(const struct stat &now) const
{
    if (!isEntry(now))
        return false;
    // A folder's size and times are left out, since putting a file into it changes them.
    return folder
           || (qint64(now.st_size) == size && nanoseconds(now.st_mtim) == modified
               && nanoseconds(now.st_ctim) == changed);
}

bool MadeStamp::standsAt(const QString &path) const
{
    struct stat status = {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && isStill(status);
}
