// What the system said of a file or folder the program has just made, to
// tell later whether what stands at its name is still that, untouched: the
// same entry (device and inode) and, for a file, its size, when it was last
// written and when anything last changed it. A tool can put a file's time of
// writing back (touch -r), never the time of its last change, which any
// write, rename, link or change of rights moves on: a file edited since,
// whatever its times say, is not the one made.
#pragma once

#include <QString>

struct stat;

struct MadeStamp
{
    bool exists = false;
    bool folder = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    // Nanoseconds since the epoch.
    qint64 modified = 0;
    qint64 changed = 0;

    // A regular file or a folder as the status gives it; anything else
    // gives a stamp that does not exist.
    static MadeStamp of(const struct stat &status);
    // The entry at path itself, a link not followed.
    static MadeStamp at(const QString &path);

    // Whether the entry of that status is what was made: the same folder, or
    // the same file unchanged since.
    bool isStill(const struct stat &now) const;
    // The same for the entry at path itself, a link not followed.
    bool standsAt(const QString &path) const;
    // Whether the status is of this very entry, changed since or not.
    bool isEntry(const struct stat &now) const;
};
