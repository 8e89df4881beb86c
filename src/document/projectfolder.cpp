#include "document/projectfolder.h"

#include "document/atomicwrite.h"
#include "document/sanitizedfilename.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString &activeFolder()
{
    static QString folder;
    return folder;
}

// Sizes first, so that a large panorama is read only when it may be equal.
bool holdsSameContent(const QString &path, qint64 size, const QString &md5)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() == size && fileMd5(path) == md5;
}

} // namespace

QString numberedName(const QString &fileName, int number, int reservedBytes)
{
    const QString mark = QLatin1Char('_') + QString::number(number);
    // A name that fitted may not fit with its number.
    const QString name = fittedFileName(fileName, reservedBytes + int(mark.size()));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + mark;
    return name.left(dot) + mark + name.mid(dot);
}

ProjectFolder::ProjectFolder(const QString &path)
    : m_path(path)
{
}

QString ProjectFolder::importImageFile(const QString &source) const
{
    return importResource(source, QStringLiteral("image"));
}

QString ProjectFolder::importVideoFile(const QString &source) const
{
    return importResource(source, QStringLiteral("video"));
}

QString ProjectFolder::importSoundFile(const QString &source) const
{
    return importResource(source, QStringLiteral("audio"));
}

QString ProjectFolder::importMapImage(const QString &source, const QString &name) const
{
    return QDir::toNativeSeparators(importInto(QStringLiteral("map"), source, name));
}

QString ProjectFolder::importPanoImage(const QString &source, const QString &name) const
{
    return QDir::toNativeSeparators(importInto(QStringLiteral("pano"), source, name));
}

QString ProjectFolder::madeFolder(const QString &relative) const
{
    if (m_path.isEmpty() || !QFileInfo(m_path).isDir())
        return QString();
    return madeFolderInside(m_path, relative);
}

// A relative path keeps the project movable, also for a numbered copy.
QString ProjectFolder::importResource(const QString &source, const QString &kind) const
{
    const QString folder = QStringLiteral("resource/") + kind;
    const QString copy = importInto(folder, source, QString());
    if (copy.isEmpty())
        return QString();
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + QFileInfo(copy).fileName());
}

// Returns the absolute path of the copy, or empty text.
QString ProjectFolder::importInto(const QString &folder, const QString &source,
                                  const QString &name) const
{
    const QString fileName = name.isEmpty() ? QFileInfo(source).fileName() : sanitizedFileName(name);
    if (m_path.isEmpty() || fileName.isEmpty() || !QFileInfo(m_path).isDir())
        return QString();

    // A project whose empty sub-folder got lost on the way still takes
    // imports; one whose sub-folder leads elsewhere takes none there.
    const QString made = madeFolder(folder);
    if (made.isEmpty())
        return QString();
    QString target = QDir(made).filePath(fileName);
    if (!copyProjectFile(source, target, true, false))
        return QString();
    return target;
}

QString nextProjectFolder(const QString &parent)
{
    for (int number = 1;; ++number) {
        const QString candidate = parent + QDir::separator() + QStringLiteral("Project%1").arg(number);
        if (!QFileInfo(candidate).isDir())
            return candidate;
    }
}

QStringList projectSubFolders()
{
    return {QStringLiteral("pano"), QStringLiteral("map"), QStringLiteral("resource")};
}

bool createProjectFolders(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QDir project(folder);
    if (!project.exists() && !QDir().mkpath(folder))
        return false;
    for (const QString &name : projectSubFolders()) {
        if (!project.mkdir(name))
            return false;
    }
    const QDir resource(project.filePath(QStringLiteral("resource")));
    for (const char *name : {"audio", "video", "image"}) {
        if (!resource.mkdir(QLatin1String(name)))
            return false;
    }
    if (!QDir::setCurrent(folder))
        return false;
    setActiveProjectFolder(project.absolutePath());
    return true;
}

QString fileMd5(const QString &path)
{
    // A pipe or a device would be waited on, or read, for ever.
    if (!QFileInfo(path).isFile())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool copyProjectFile(const QString &source, QString &target, bool rename, bool overwrite, QString *error)
{
    // Only a regular file is copied: copying a pipe would wait for a writer.
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    const auto copy = [&source, error](const QString &to) {
        QFile file(source);
        if (file.copy(to))
            return true;
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!QFile::exists(target))
        return copy(target);

    if (overwrite) {
        // Removing the target first would delete the only copy.
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            return true;
        QFile::remove(target);
        return copy(target);
    }
    if (!rename)
        return false;

    const QString sourceMd5 = fileMd5(source);
    if (sourceMd5.isEmpty())
        return false;
    const qint64 sourceSize = QFileInfo(source).size();
    const QFileInfo first(target);
    const QDir folder(first.absolutePath());
    QString candidate = target;
    for (int number = 1; QFile::exists(candidate); ++number) {
        if (holdsSameContent(candidate, sourceSize, sourceMd5)) {
            target = candidate;
            return true;
        }
        candidate = folder.filePath(numberedName(first.fileName(), number));
    }
    if (!copy(candidate))
        return false;
    target = candidate;
    return true;
}

void setActiveProjectFolder(const QString &folder)
{
    activeFolder() = folder;
}

QString activeProjectFolder()
{
    return activeFolder();
}

QString importImageFile(const QString &source)
{
    return ProjectFolder(activeProjectFolder()).importImageFile(source);
}

QString importVideoFile(const QString &source)
{
    return ProjectFolder(activeProjectFolder()).importVideoFile(source);
}

QString importSoundFile(const QString &source)
{
    return ProjectFolder(activeProjectFolder()).importSoundFile(source);
}

QString importMapImage(const QString &source, const QString &name)
{
    return ProjectFolder(activeProjectFolder()).importMapImage(source, name);
}

QString importPanoImage(const QString &source, const QString &name)
{
    return ProjectFolder(activeProjectFolder()).importPanoImage(source, name);
}
