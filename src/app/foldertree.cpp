#include "app/foldertree.h"

#include "document/projectfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// A name beside target that no entry has: ".<target's name>.<what>-<hex>".
QString freeNameBeside(const QFileInfo &target, const QString &what)
{
    for (;;) {
        const QString candidate = QStringLiteral("%1/.%2.%3-%4")
                                      .arg(target.absolutePath(), target.fileName(), what)
                                      .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QFileInfo entry(candidate);
        if (!entry.exists() && !entry.isSymLink())
            return candidate;
    }
}

bool renamed(const QString &from, const QString &to, QString *errorText)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (errorText)
        *errorText = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(from), qt_error_string(errno));
    return false;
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

QString madeFolderBeside(const QString &target, QString *errorText)
{
    const QFileInfo entry(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    for (;;) {
        const QString made = freeNameBeside(entry, QStringLiteral("new"));
        if (::mkdir(QFile::encodeName(made).constData(), 0777) == 0)
            return made;
        // Taken meanwhile: another name.
        if (errno == EEXIST)
            continue;
        if (errorText)
            *errorText = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(entry.absolutePath()),
                                                      qt_error_string(errno));
        return QString();
    }
}

bool putFolderInPlace(const QString &made, const QString &target, QString *errorText, QString *leftOver)
{
    if (leftOver)
        leftOver->clear();
    const QFileInfo old(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    const bool replacing = old.exists() || old.isSymLink();
    const QString aside = replacing ? freeNameBeside(old, QStringLiteral("old")) : QString();
    if (replacing && !renamed(old.absoluteFilePath(), aside, errorText))
        return false;
    if (!renamed(made, old.absoluteFilePath(), errorText)) {
        if (replacing)
            renamed(aside, old.absoluteFilePath(), nullptr);
        return false;
    }
    if (replacing && !removeFolderTree(QFileInfo(aside)) && leftOver)
        *leftOver = aside;
    return true;
}
