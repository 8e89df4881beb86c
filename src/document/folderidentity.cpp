/*
 * Compares folders by device and inode, with a fallback for file systems that match names without
 * regard to case. folderHolds climbs from a path to the root and compares each level with the
 * resolved folder, while isSameFolder makes a single comparison. Both go through sameFolder, which
 * calls isSameFolder on the two parents, so the pair recurses upwards until inodes agree or a
 * check fails.
 */
#include "document/folderidentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

bool folderStatus(const QString &path, struct stat *status)
{
    // lstat does not follow a link in the last place, so a link to a folder fails here and
    // folderHolds goes on to the folder the link lies in.
    return ::lstat(QFile::encodeName(path).constData(), status) == 0 && S_ISDIR(status->st_mode);
}

// The folder above path; empty above the root.
QString folderAbove(const QString &path)
{
    if (path == QLatin1String("/"))
        return QString();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b" gives "/a" and "/a" gives "/", whose own parent is empty: that ends the climb in
    // folderHolds.
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool sameFolder(const QString &first, const QString &second, const struct stat &firstStatus,
                const struct stat &secondStatus)
{
    if (firstStatus.st_dev != secondStatus.st_dev)
        return false;
    if (firstStatus.st_ino == secondStatus.st_ino)
        return true;
    const QString firstName = lastName(first);
    const QString secondName = lastName(second);
    // The root's last name is empty, so it can match by inode alone.
    if (firstName.isEmpty() || firstName.compare(secondName, Qt::CaseInsensitive) != 0)
        return false;
    const QString firstAbove = folderAbove(first);
    const QString secondAbove = folderAbove(second);
    if (firstAbove.isEmpty() || secondAbove.isEmpty() || !isSameFolder(firstAbove, secondAbove))
        return false;
    if (firstName == secondName)
        return true;
    // Where case tells names apart, the folder lists both spellings, which
    // are two folders; where it does not, it lists the one it keeps.
    const QStringList names =
        QDir(firstAbove).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return !(names.contains(firstName) && names.contains(secondName));
}

} // namespace

bool isSameFolder(const QString &first, const QString &second)
{
    struct stat firstStatus = {};
    struct stat secondStatus = {};
    return folderStatus(first, &firstStatus) && folderStatus(second, &secondStatus)
           && sameFolder(first, second, firstStatus, secondStatus);
}

bool folderHolds(const QString &folder, const QString &path)
{
    // Empty when the folder does not exist, which then holds nothing.
    const QString real = QFileInfo(folder).canonicalFilePath();
    struct stat folderStatusNow = {};
    if (real.isEmpty() || path.isEmpty() || !folderStatus(real, &folderStatusNow))
        return false;
    for (QString level = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); !level.isEmpty();
         level = folderAbove(level)) {
        struct stat levelStatus = {};
        // A level that does not exist is passed over, so a file not yet written is still found in
        // the existing folders above it.
        if (folderStatus(level, &levelStatus) && sameFolder(level, real, levelStatus, folderStatusNow))
            return true;
    }
    return false;
}
