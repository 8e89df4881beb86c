/*
 * A path starting with ":" is checked and opened through Qt; any other is tested with stat, opened
 * as a descriptor, tested again and handed to the QFile. Failed stat and open calls go through
 * failedWith, which sorts them by errno.
 */
#include "document/regularfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFileOpening failedWith(int error, QString *reason)
{
    if (reason)
        *reason = qt_error_string(error);
    // ENOTDIR counts as missing too: "/a/b" where "/a" is a plain file names nothing. Other
    // errors, such as EACCES, give Unreadable.
    return error == ENOENT || error == ENOTDIR ? RegularFileOpening::Missing : RegularFileOpening::Unreadable;
}

} // namespace

RegularFileOpening openRegularFile(const QString &path, QFile &file, QString *reason)
{
    if (path.isEmpty())
        return RegularFileOpening::Missing;
    if (path.startsWith(QLatin1Char(':'))) {
        // The program's own files are no files of the system.
        if (!QFileInfo(path).isFile())
            return RegularFileOpening::Missing;
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (reason)
                *reason = file.errorString();
            return RegularFileOpening::Unreadable;
        }
        return RegularFileOpening::Opened;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return failedWith(errno, reason);
    // Tested before opening as well, because merely opening a device can already act on it.
    if (!S_ISREG(status.st_mode))
        return RegularFileOpening::NotRegular;
    // Opened without waiting, and looked at again through what was opened:
    // the path may name something else by now.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failedWith(errno, reason);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return RegularFileOpening::NotRegular;
    }
    // With AutoCloseHandle the QFile owns the descriptor and closes it when it is closed itself.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        if (reason)
            *reason = file.errorString();
        return RegularFileOpening::Unreadable;
    }
    return RegularFileOpening::Opened;
}
