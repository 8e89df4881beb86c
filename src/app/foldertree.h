// Deleting what the program made on disk: a folder tree removed without ever
// following a symbolic link out of it, and what the program made for a new
// project that the author discards before it was ever saved; and a folder
// made whole beside the one it replaces, put in its place only then.
#pragma once

#include <QString>
#include <QStringList>

class LxDocument;
class QFileInfo;

// The file's absolute folder followed by a separator, in native separators.
QString folderOfFile(const QString &filePath);

// Removes the entry: a file, or a symbolic link itself (never what it points
// to), or a folder with everything inside it. True when the entry is gone.
bool removeFolderTree(const QFileInfo &entry);

// Removes what the program made for the new project whose folder it is in
// this run (the folders it made, once empty, and the files it copied or drew
// into them and that nobody changed since; see MadeOnDisk), never a file it
// did not write. Nothing goes that was made for another project, that one
// of the other projects open names (under any name, links resolved), or
// that lies in a folder of another project: one of those open, or one that
// holds a project file, whatever its name and whichever program saved it.
// A root folder, a folder that is a symbolic link and a missing folder are
// left alone. The process's current folder, when it lies inside, moves to
// the folder's parent first, and further up where folders made above went
// with it. True when nothing of what the program made is left there that
// it could remove.
bool removeNewProjectFolder(const QString &folder, const QList<const LxDocument *> &otherProjects = {});

// Makes a new, empty folder beside target (in the same folder, so that it can
// take target's place by a rename) under a hidden name no entry has, stamped
// with this process (see leftovers.h), and gives its path; empty, with
// errorText, when it cannot be made.
QString madeFolderBeside(const QString &target, QString *errorText = nullptr);

// Puts the folder made beside target in its place: whatever stands at
// target (a folder, a file, a link: never what a link points to) trades
// places with made in one step, or where the file system cannot do that is
// renamed aside first; made takes its name, and the old entry is removed.
// Where renaming a folder loses what it holds, each is moved entry by entry
// instead. What stands at target then is looked at: it must hold what made
// held, names and sizes. False, with errorText, when made could not take the
// name whole; the old entry then stands at target again as it was, and what
// is left of made is at made or gone. When the old entry could not be
// removed entirely, or on a failure not put back whole, what is left of it
// lies under the name given in *leftOver (empty otherwise; it may be made's).
bool putFolderInPlace(const QString &made, const QString &target, QString *errorText = nullptr,
                      QString *leftOver = nullptr);

// Tidies what runs that were killed left beside target through the two
// functions above: an earlier entry set aside goes back to target, taking
// there what target lacks of it, and goes only where the new folder was
// found whole in its place; everything else that an ended process of this
// machine made there is removed. Gives the entries of that kind that stay:
// those of a process still running, of another machine or of a version that
// did not stamp them, and any that could not be removed. An earlier entry
// that could not go back, since target holds other entries under its
// names, stays where it was set aside and is given in *earlierKept (among
// the others when that is not asked for).
QStringList tidyLeftoversBeside(const QString &target, QStringList *earlierKept = nullptr);
