/*
 * Takes stamps by path or by open handle through one helper, so both compare equal for the same
 * unchanged file.
 */
#include "document/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileStamp stampOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = qint64(status.st_size);
    // One count of nanoseconds: 2 s and 5 ns give 2000000005.
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    struct stat status = {};
    // Any failure of stat, such as a folder that may not be searched, also counts as no file.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileStamp();
    return stampOf(status);
}

FileStamp FileStamp::ofOpenFile(int handle)
{
    struct stat status = {};
    if (handle < 0 || ::fstat(handle, &status) != 0)
        return FileStamp();
    return stampOf(status);
}

bool FileStamp::operator==(const FileStamp &other) const
{
    // Two stamps without a file are equal, whatever their other fields hold.
    if (!exists || !other.exists)
        return exists == other.exists;
    return device == other.device && inode == other.inode && size == other.size && modified == other.modified;
}
