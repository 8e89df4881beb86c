// Deleting what the program made on disk: a folder tree removed without ever
// following a symbolic link out of it, and the folder of a new project that
// the author discards before it was ever saved.
#pragma once

#include <QString>

class QFileInfo;

// The file's absolute folder followed by a separator, in native separators.
QString folderOfFile(const QString &filePath);

// Removes the entry: a file, or a symbolic link itself (never what it points
// to), or a folder with everything inside it. True when the entry is gone.
bool removeFolderTree(const QFileInfo &entry);

// Removes what the program makes for a new project (the sub-folders of
// projectSubFolders() with all they hold) and then the folder itself when
// nothing else is left in it. A root folder, a folder that is a symbolic link
// and a missing folder are left alone. The process's current folder, when it
// lies inside, moves to the folder's parent first. True when everything the
// program made is gone.
bool removeNewProjectFolder(const QString &folder);
