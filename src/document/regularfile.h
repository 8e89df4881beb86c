// Opens a file the author or a project names for reading, only when it is a
// regular file, and never in a way that waits: opening a pipe waits for a
// writer for ever, and reading some files of the system (kernel logs behind
// a link) waits for lines that may never come.
#pragma once

#include <QString>

class QFile;

enum class RegularFileOpening {
    Opened,     // file is open for reading
    Missing,    // no file at the path, or no path
    NotRegular, // a folder, a pipe, a socket or a device (also behind a link)
    Unreadable, // it could not be opened for reading (permissions)
};

// Opens the file at path (a Qt resource too) into file, read-only. What was
// opened is looked at again, so a path that names something else by now is
// not taken. On Unreadable, reason (when given) holds the system's words.
RegularFileOpening openRegularFile(const QString &path, QFile &file, QString *reason = nullptr);
