#include "app/foldertree.h"

#include "document/leftovers.h"
#include "document/projectfolder.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

bool isInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The start of the names of what is made beside target for a while:
// ".<target's name>.<what>-".
QString besidePrefix(const QString &targetName, const QString &what)
{
    return QLatin1Char('.') + targetName + QLatin1Char('.') + what + QLatin1Char('-');
}

const QString madeMark = QStringLiteral("new");
const QString asideMark = QStringLiteral("old");

// A name beside target that no entry has, stamped with this process, so that
// a later run knows it for a leftover once this process has ended:
// ".<target's name>.<what>-<stamp>-<hex>".
QString freeNameBeside(const QFileInfo &target, const QString &what)
{
    for (;;) {
        const QString candidate = target.absolutePath() + QLatin1Char('/') + besidePrefix(target.fileName(), what)
                                  + processStamp()
                                  + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                                              QLatin1Char('0'));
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
        const QString made = freeNameBeside(entry, madeMark);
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
    // In one step where the system can: there is no moment without the
    // tour, and the earlier entry takes the made folder's stamped name.
    if (replacing
        && ::renameat2(AT_FDCWD, QFile::encodeName(made).constData(), AT_FDCWD,
                       QFile::encodeName(old.absoluteFilePath()).constData(), RENAME_EXCHANGE)
               == 0) {
        if (!removeFolderTree(QFileInfo(made)) && leftOver)
            *leftOver = made;
        return true;
    }
    // Otherwise in two; a run killed between them leaves the earlier entry
    // aside, to be put back by the next (tidyLeftoversBeside).
    const QString aside = replacing ? freeNameBeside(old, asideMark) : QString();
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

QStringList tidyLeftoversBeside(const QString &target)
{
    const QFileInfo place(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    const QString name = place.fileName();
    const QDir folder(place.absolutePath());
    QStringList staying;
    // What was set aside first: it may have to go back in place.
    for (const QString &what : {asideMark, madeMark}) {
        const QString prefix = besidePrefix(name, what);
        const QStringList entries =
            folder.entryList({prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            const QString path = folder.filePath(entry);
            if (!madeByEndedProcess(entry, prefix)) {
                staying << path;
                continue;
            }
            if (what == asideMark && !place.exists() && !place.isSymLink()
                && renamed(path, place.absoluteFilePath(), nullptr))
                continue;
            if (!removeFolderTree(QFileInfo(path)))
                staying << path;
        }
    }
    return staying;
}
