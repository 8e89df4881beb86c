// What the system says of a file that tells one version of it from the next:
// which file it is (device and inode), its size and when it was last written.
// A project notes its file's stamp when it reads or writes the file, so that
// a later save sees whether someone else wrote the file in between.
#pragma once

#include <QString>

#include <sys/types.h>

struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    // Nanoseconds since the epoch: two writes within a second of equal size
    // still differ where the file system keeps the finer time.
    qint64 modified = 0;

    // The file at path, links followed; no file there gives a stamp that
    // does not exist.
    static FileStamp of(const QString &path);
    // The file open on the handle.
    static FileStamp ofOpenFile(int handle);

    bool operator==(const FileStamp &other) const;
    bool operator!=(const FileStamp &other) const { return !(*this == other); }
};
