// The one way this program reads and writes a relative path in a project file.
#pragma once

#include <QString>

// A relative path as it goes into a project file, and as it is read back:
// builds of the program for Windows wrote "\" between folders, this one
// writes "/" and reads either. An absolute path is left as it is, since "\"
// may be part of a file name here.
QString storedRelativePath(const QString &path);
