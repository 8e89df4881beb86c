/*
 * Takes media files into a project's folder and makes the folder tree that holds them. An import
 * goes through importInto, which settles the file name, has madeFolder supply the sub-folder and
 * leaves the copying to copyProjectFile. That one may reuse an equal file or pick a numbered name,
 * so the path it hands back counts, not the one asked for. A failed import gives empty text, with
 * the reason passed up through error. The free import functions at the end work on one shared
 * active folder, which createProjectFolders or setActiveProjectFolder must have set before.
 */
#include "document/projectfolder.h"

#include "document/atomicwrite.h"
#include "document/cutshortnotice.h"
#include "document/madeondisk.h"
#include "document/sanitizedfilename.h"
#include "document/uiservices.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Returned by reference, so that setActiveProjectFolder and activeProjectFolder share one string.
// It starts empty, which the imports treat as having no project.
QString &activeFolder()
{
    static QString folder;
    return folder;
}

// Sizes first, so that a large panorama is read only when it may be equal.
bool holdsSameContent(const QString &path, qint64 size, const QString &md5)
{
    // The tests run from cheap to dear and stop at the first that fails. A file that cannot be
    // read has an empty MD5, which never equals the caller's non-empty one, so it counts as
    // different.
    const QFileInfo info(path);
    return info.isFile() && info.size() == size && fileMd5(path) == md5;
}

} // namespace

// Only whole ".." parts count: "../a" leads out, while "..a/b" is a plain name and stays inside.
// The path must be clean already, since a ".." further in, as in "a/../../b", is not looked for.
bool leadsOutOfFolder(const QString &relative)
{
    return relative == QLatin1String("..") || relative.startsWith(QLatin1String("../"))
        || !QDir::isRelativePath(relative);
}

QString numberedName(const QString &fileName, int number, int reservedBytes)
{
    // The mark is made first because its length grows with the number: "_9" takes two bytes, "_10"
    // three.
    const QString mark = QLatin1Char('_') + QString::number(number);
    // A name that fitted may not fit with its number.
    const QString name = fittedFileName(fileName, reservedBytes + int(mark.size()));
    // Searched in the fitted name, as the cut may have moved the dot. The first dot is taken, so a
    // name that begins with one gets its number in front: ".photo" becomes "_1.photo".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return name + mark;
    return name.left(dot) + mark + name.mid(dot);
}

ProjectFolder::ProjectFolder(const QString &path)
    : m_path(path)
{
}

QString ProjectFolder::importImageFile(const QString &source, QString *error) const
{
    const QString imported = importResource(source, QStringLiteral("image"), error);
    // Taken in and used as far as its data goes; the author hears of a
    // picture cut short.
    if (!imported.isEmpty())
        CutShortNotice::note(source);
    return imported;
}

QString ProjectFolder::importVideoFile(const QString &source, QString *error) const
{
    return importResource(source, QStringLiteral("video"), error);
}

QString ProjectFolder::importSoundFile(const QString &source, QString *error) const
{
    return importResource(source, QStringLiteral("audio"), error);
}

// An empty result of importInto stays empty through the change of separators, so callers can still
// test for failure.
QString ProjectFolder::importMapImage(const QString &source, const QString &name, QString *error) const
{
    return QDir::toNativeSeparators(importInto(QStringLiteral("map"), source, name, error));
}

QString ProjectFolder::importPanoImage(const QString &source, const QString &name, QString *error) const
{
    return QDir::toNativeSeparators(importInto(QStringLiteral("pano"), source, name, error));
}

QString ProjectFolder::madeFolder(const QString &relative, QString *error) const
{
    // The project folder itself is never made here, only what lies inside it. If it has gone, the
    // import fails rather than starting a second, empty project folder at the old place.
    if (m_path.isEmpty() || !QFileInfo(m_path).isDir()) {
        if (error)
            *error = QCoreApplication::translate("ProjectFolder", "The project's folder %1 is not there.")
                         .arg(QDir::toNativeSeparators(m_path));
        return QString();
    }
    return madeFolderInside(m_path, relative, error);
}

void ProjectFolder::tellNotImported(QWidget *parent, const QStringList &files, const QString &error) const
{
    // A document that was never given a file has no folder to take files
    // into, and nothing the author chose is kept there.
    if (m_path.isEmpty() || files.isEmpty())
        return;
    // A count of -1 is Qt's mark for a text without a number; from 0 up it fills %n and chooses
    // the plural form.
    const auto text = [](const char *source, int count = -1) {
        return QCoreApplication::translate("ProjectFolder", source, nullptr, count);
    };
    UiServices::Message message;
    message.icon = QMessageBox::Warning;
    message.title = text("Warning");
    const QString folder = QDir::toNativeSeparators(m_path);
    // A single file is named in the message itself; with several, the text gives their number and
    // the details list one path to a line.
    if (files.size() == 1) {
        message.text = text("%1 could not be copied into the project folder %2.")
                           .arg(QDir::toNativeSeparators(files.first()), folder);
    } else {
        message.text = text("%n file(s) could not be copied into the project folder %1.", int(files.size()))
                           .arg(folder);
        QStringList shown;
        for (const QString &file : files)
            shown << QDir::toNativeSeparators(file);
        message.details = shown.join(QLatin1Char('\n'));
    }
    if (!error.isEmpty())
        message.text += QLatin1Char('\n') + error;
    const QFileInfo project(m_path);
    if (!project.isDir() || !project.isWritable())
        message.text += QLatin1String("\n\n")
                        + text("The project's folder cannot take new files: save the project into another "
                               "folder, then try again.");
    message.styleSheet = UiServices::darkStyleSheet;
    UiServices::instance().showMessage(parent, message);
}

// A relative path keeps the project movable, also for a numbered copy.
QString ProjectFolder::importResource(const QString &source, const QString &kind, QString *error) const
{
    const QString folder = QStringLiteral("resource/") + kind;
    const QString copy = importInto(folder, source, QString(), error);
    if (copy.isEmpty())
        return QString();
    // The name is taken from the copy, not from the source. If another photo.jpg is there already,
    // the file lands as photo_1.jpg and the result must be resource/image/photo_1.jpg.
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + QFileInfo(copy).fileName());
}

// Returns the absolute path of the copy, or empty text.
QString ProjectFolder::importInto(const QString &folder, const QString &source, const QString &name,
                                  QString *error) const
{
    // Only a name given by the caller is made safe; the source's own name already serves as a file
    // name. It is empty when the source path ends in a slash.
    const QString fileName = name.isEmpty() ? QFileInfo(source).fileName() : sanitizedFileName(name);
    if (fileName.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("ProjectFolder", "The file has no name to be copied under.");
        return QString();
    }

    // A project whose empty sub-folder got lost on the way still takes
    // imports; one whose sub-folder leads elsewhere takes none there.
    const QString made = madeFolder(folder, error);
    if (made.isEmpty())
        return QString();
    QString target = QDir(made).filePath(fileName);
    QString copyError;
    // With rename on and overwrite off, a file already in the project is never replaced. The call
    // may change target to a numbered name, so target is read again only afterwards.
    if (!copyProjectFile(source, target, true, false, &copyError, m_path)) {
        // No reason comes back when the copying was never tried, because the source is no regular
        // file or its MD5 could not be read. The general text stands in then.
        if (error)
            *error = !copyError.isEmpty()
                ? copyError
                : QCoreApplication::translate("ProjectFolder", "%1 cannot be read.").arg(QDir::toNativeSeparators(source));
        return QString();
    }
    return target;
}

QString nextProjectFolder(const QString &parent)
{
    // Counting starts at 1 each time, so gaps are filled: with Project1 and Project3 there, the
    // result is Project2. Nothing is created, so the name is not reserved.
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
    // Each folder made is the program's: the project's own too when it was
    // not there, and the parents made with it.
    if (!project.exists()) {
        QStringList missing;
        // Gathered before mkpath, since afterwards no level would be missing. For /a/b/c with only
        // /a there, the list becomes /a/b, /a/b/c, outermost first. A link that leads nowhere ends
        // the walk, as something does stand at that place.
        for (QFileInfo level(QDir::cleanPath(project.absolutePath())); !level.exists() && !level.isSymLink();
             level = QFileInfo(level.absolutePath()))
            missing.prepend(level.absoluteFilePath());
        if (!QDir().mkpath(folder))
            return false;
        for (const QString &level : std::as_const(missing))
            MadeOnDisk::noteFolder(level, folder);
    }
    for (const QString &name : projectSubFolders()) {
        // QDir::mkdir also fails for a folder that exists, so a folder that already holds a
        // project is refused here. Each sub-folder is noted as soon as it is made, so those made
        // before a later failure are on record too.
        if (!project.mkdir(name))
            return false;
        MadeOnDisk::noteFolder(project.filePath(name), folder);
    }
    const QDir resource(project.filePath(QStringLiteral("resource")));
    for (const char *name : {"audio", "video", "image"}) {
        if (!resource.mkdir(QLatin1String(name)))
            return false;
        MadeOnDisk::noteFolder(resource.filePath(QLatin1String(name)), folder);
    }
    // The current directory belongs to the whole process. If it cannot be changed, the active
    // project folder stays as it was.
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
    // addData reads to the end and returns false when it does not get there, so a read that breaks
    // off gives empty text instead of the MD5 of a part. An empty file still gives 32 digits and
    // is not taken for a failure.
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool copyProjectFile(const QString &source, QString &target, bool rename, bool overwrite, QString *error,
                     const QString &project)
{
    // Only a regular file is copied: copying a pipe would wait for a writer.
    if (source.isEmpty() || target.isEmpty() || !QFileInfo(source).isFile())
        return false;
    // QFile::copy refuses a target that exists, so this step cannot overwrite anything. Only files
    // really copied are noted for the project; one that is reused never passes here.
    const auto copy = [&source, error, &project](const QString &to) {
        QFile file(source);
        if (file.copy(to)) {
            if (!project.isEmpty())
                MadeOnDisk::noteFile(to, project);
            return true;
        }
        if (error)
            *error = file.errorString();
        return false;
    };
    if (!QFile::exists(target))
        return copy(target);

    // Overwrite wins when rename is set as well.
    if (overwrite) {
        // Removing the target first would delete the only copy.
        if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
            return true;
        // The result needs no test: if the old file stays, the copy refuses to write over it and
        // reports the error.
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
    // Each number is put on the first name, giving photo_1.jpg, photo_2.jpg and not photo_1_2.jpg.
    // If photo.jpg differs and photo_1.jpg is equal, target becomes photo_1.jpg and nothing is
    // copied. The search ends at the first free name, so an equal file beyond a gap is not found.
    for (int number = 1; QFile::exists(candidate); ++number) {
        if (holdsSameContent(candidate, sourceSize, sourceMd5)) {
            target = candidate;
            return true;
        }
        candidate = folder.filePath(numberedName(first.fileName(), number));
    }
    if (!copy(candidate))
        return false;
    // Changed only after the copy succeeded, so a failure leaves the caller's target as it was.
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

// This and the four functions below build a ProjectFolder for each call, so they follow a change
// of the active folder at once. They pass no error, so a caller learns only from the empty result
// that the import failed.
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
