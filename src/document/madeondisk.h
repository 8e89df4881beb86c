// What this run of the program made in the author's folders: the folders it
// made and the files it copied or drew there, each noted with the project it
// was made for and what the system said of it then (MadeStamp). Removing
// them on the author's behalf (a new project discarded) takes only what was
// made for that project and is still as the program left it: never a file
// the author put there, or replaced or changed since, never what was made
// for another project, never anything reached through a symbolic link, and a
// folder only once it is empty.
#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class MadeOnDisk
{
public:
    // The folder at path, which the program has just made for the project
    // whose folder is project (which may be that folder itself).
    static void noteFolder(const QString &path, const QString &project);
    // The file at path, which the program has just written for the project
    // whose folder is project, as it stands now.
    static void noteFile(const QString &path, const QString &project);

    // What stays, whichever project it was made for.
    struct Kept
    {
        // Entries by what they are (device and inode), under any name.
        QSet<QPair<quint64, quint64>> entries;
        // Folders, spelt as the folder removed is, each with all below it.
        QStringList folders;
    };

    // Removes what was noted for the project whose folder is folder (that
    // folder itself, whatever its name now) inside it, and folder itself
    // where it was noted: the files first, then the folders, deepest first.
    // Each goes only where it is still what was noted (MadeStamp),
    // reached from folder through folders alone, never through a link, and
    // is not kept. Then the folders above it that were made with it, or for
    // a project removed before that they held this one's folder for, where
    // they are empty now. Nothing else outside folder is touched; a folder
    // that is a link is refused. True when nothing noted there is left as
    // noted that could have gone.
    static bool removeInside(const QString &folder, const Kept &kept = Kept());
};
