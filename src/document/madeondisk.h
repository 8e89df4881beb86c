// What this run of the program made in the author's folders: the folders it
// made and the files it copied or drew there, each noted with what the
// system said of it then (which file it is, its size and times). Removing
// them on the author's behalf (a new project discarded) takes only those
// still as the program left them: never a file the author put there, or
// replaced or changed since, never anything reached through a symbolic link,
// and a folder only once it is empty.
#pragma once

#include <QString>

class MadeOnDisk
{
public:
    // The folder at path, which the program has just made.
    static void noteFolder(const QString &path);
    // The file at path, which the program has just written, as it stands now.
    static void noteFile(const QString &path);

    // Removes what was noted inside folder, and folder itself where it was
    // noted: the files first, then the folders, deepest first. Each goes only
    // where it is still what was noted (the same file, unchanged since; the
    // same folder, empty now), reached from folder through folders alone,
    // never through a link. Nothing outside folder is touched; a folder that
    // is a link is refused. True when nothing noted there is left as noted.
    static bool removeInside(const QString &folder);
};
