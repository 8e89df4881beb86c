// Whether a folder holds a file, told by what the folders on the way are and
// not by how their paths are spelt: one folder has many names (a bind mount,
// a share reached two ways, a folder of a stick or share that takes "html5"
// and "Html5" alike), and a check by text lets a folder go that holds the
// author's work.
#pragma once

#include <QString>

// Whether the two paths (absolute, with no link on the way to either) name
// one folder: the same device and inode; or, on a file system that matches
// names without regard to case and may number each spelling on its own (FAT
// through FUSE), names alike but for case in one folder that does not list
// both.
bool isSameFolder(const QString &first, const QString &second);

// Whether the folder (any path to it: its links are followed) is path or
// one of the folders above it. path is absolute, with no link on the way to
// it; it may itself be a link, which then lies in the folder.
bool folderHolds(const QString &folder, const QString &path);
