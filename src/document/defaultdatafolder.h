// Where the author's work space and published tours go unless the settings
// name other folders.
#pragma once

#include <QString>

// The folder that holds the default "Workspace" and "Output": the program's
// folder when it is a writable program folder, else "Skyloom" in the user's
// home. A folder inside a build tree (one with CMakeCache.txt above it) is
// never taken, since a clean rebuild would delete the author's projects and
// tours.
QString defaultDataFolder(const QString &applicationFolder, const QString &home);
