#include "app/foldertree.h"

#include "document/projectfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

QString folderOfFile(const QString &filePath)
{
    return QDir::toNativeSeparators(QFileInfo(filePath).absolutePath() + QLatin1Char('/'));
}

bool removeFolderTree(const QFileInfo &entry)
{
    const QString path = entry.absoluteFilePath();
    // A link is an entry of its own: removing it leaves its target alone.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(path) || !QFileInfo::exists(path);

    const QDir folder(path);
    const QFileInfoList inside =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &child : inside)
        removeFolderTree(child);
    return QDir().rmdir(path);
}

bool removeNewProjectFolder(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    const QString path = info.absoluteFilePath();
    if (folder.isEmpty() || info.isSymLink() || !info.isDir() || QDir(path).isRoot())
        return false;

    const QString current = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (isInside(current, info.canonicalFilePath()) && !QDir::setCurrent(info.absolutePath()))
        qDebug() << QStringLiteral("dir \"%1\" remove false").arg(path);

    const QDir project(path);
    bool removed = true;
    for (const QString &name : projectSubFolders()) {
        const QFileInfo made(project.filePath(name));
        if (made.exists() || made.isSymLink())
            removed = removeFolderTree(made) && removed;
    }
    // Only an empty folder goes: anything else in it is not ours.
    QDir().rmdir(path);
    return removed;
}
