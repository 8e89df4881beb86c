#include "document/projectcopy.h"

#include "actions/storedpath.h"
#include "document/atomicwrite.h"
#include "document/folderidentity.h"
#include "document/lxdocument.h"
#include "document/projectfolder.h"
#include "document/regularfile.h"
#include "items/filepathwalk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// Whether path names the folder the stamp noted (as FileStamp::of does,
// links followed: a project opened through a link to its folder).
bool isNoted(const QString &path, const FileStamp &stamp)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_dev == stamp.device && status.st_ino == stamp.inode;
}

bool staysInside(const QString &relative)
{
    return !relative.isEmpty() && relative != QLatin1String(".") && !leadsOutOfFolder(relative);
}

// Copies the regular file source to a new file at target, whole or not at
// all, the new file the author's to change (not read-only as on the medium
// it came from); false with the system's reason, or with none when
// keepGoing, asked after every block with the bytes written so far, said
// to stop.
bool copyFile(const QString &source, const QString &target, const std::function<bool(qint64)> &keepGoing,
              const std::function<void(const MadeStamp &)> &placed, QString *reason)
{
    QFile from;
    switch (openRegularFile(source, from, reason)) {
    case RegularFileOpening::Opened:
        break;
    case RegularFileOpening::Missing:
        *reason = QCoreApplication::translate("ProjectCopy", "it is no longer there");
        return false;
    case RegularFileOpening::NotRegular:
        *reason = QCoreApplication::translate("ProjectCopy", "it is not a regular file");
        return false;
    case RegularFileOpening::Unreadable:
        return false;
    }
    QString readFailure;
    bool stopped = false;
    ReplacementChecks checks;
    checks.placed = placed;
    const bool copied = writeFileAtomically(
        target,
        [&from, &readFailure, &keepGoing, &stopped](QIODevice &to) {
            QByteArray block(1 << 20, Qt::Uninitialized);
            qint64 written = 0;
            for (;;) {
                const qint64 read = from.read(block.data(), block.size());
                if (read < 0) {
                    readFailure = from.errorString();
                    return false;
                }
                if (read == 0)
                    return true;
                if (to.write(block.constData(), read) != read)
                    return false;
                written += read;
                if (!keepGoing(written)) {
                    stopped = true;
                    return false;
                }
            }
        },
        reason, QString(), checks);
    if (stopped)
        reason->clear();
    else if (!readFailure.isEmpty())
        *reason = readFailure;
    return copied;
}

} // namespace

QString folderFoundAgain(const QString &path, const FileStamp &stamp)
{
    if (isNoted(path, stamp))
        return path;
    const QString above = QFileInfo(path).absolutePath();
    if (above == path)
        return QString();
    const QFileInfoList entries
        = QDir(above).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (isNoted(entry.absoluteFilePath(), stamp))
            return entry.absoluteFilePath();
    }
    return QString();
}

ProjectCopy::ProjectCopy(LxDocument &document, const QString &to, const QString &projectFile)
    : m_document(document)
    , m_from(QDir::cleanPath(document.projectFolder()))
    , m_to(QDir::cleanPath(to))
{
    // A copy killed on the way into the folder may have left files there
    // that would pass for the project's.
    tidyAfterKilledRuns();
    if (!projectFile.isEmpty())
        m_record.setWorkFile(projectFile);
    const FileStamp &noted = document.folderStamp;
    if (!noted.exists) {
        // A project never read nor written: its folder is where it says.
        if (QFileInfo(m_from).isDir())
            m_source = m_from;
    } else {
        m_source = folderFoundAgain(m_from, noted);
        // Moved further than a rename: the author may have found it.
        if (m_source.isEmpty() && isNoted(m_to, noted))
            m_source = m_to;
    }
    const QString realSource = QFileInfo(m_source).canonicalFilePath();
    const QString realTo = QFileInfo(m_to).canonicalFilePath();
    m_intoOwnFolder = !realSource.isEmpty() && !realTo.isEmpty() && isSameFolder(realSource, realTo);

    class Listing : public FilePathWalk
    {
    public:
        explicit Listing(ProjectCopy &copy)
            : m_copy(copy)
        {
        }
        void visit(QString &path, QString *ownFolder) override
        {
            m_copy.sortOut(m_copy.absolute(path, ownFolder ? *ownFolder : QString()));
        }

    private:
        ProjectCopy &m_copy;
    } listing(*this);
    document.walkFilePaths(listing, true);
}

QString ProjectCopy::absolute(const QString &path, const QString &ownFolder) const
{
    const QString stored = storedRelativePath(path);
    if (!QDir::isRelativePath(stored))
        return QDir::cleanPath(stored);
    return QDir::cleanPath(QDir(ownFolder.isEmpty() ? m_from : ownFolder).filePath(stored));
}

void ProjectCopy::sortOut(const QString &file)
{
    if (m_entries.contains(file))
        return;
    m_order << file;
    Entry &entry = m_entries[file];
    const QString relative = QDir(m_from).relativeFilePath(file);
    if (!staysInside(relative)) {
        // Named outside the project's folder: where it is, as named.
        entry.target = file;
        entry.place = QFileInfo::exists(file) ? Place::Outside : Place::Missing;
        return;
    }
    entry.target = QDir::cleanPath(m_to + QLatin1Char('/') + relative);
    if (m_source.isEmpty()) {
        // The folder went where it cannot be found: a file at the file's
        // place in the new folder is taken for it.
        entry.place = QFileInfo::exists(entry.target) ? Place::InPlace : Place::Missing;
        return;
    }
    const QString source = QDir::cleanPath(m_source + QLatin1Char('/') + relative);
    const QFileInfo info(source);
    if (!info.exists())
        return;
    // A link in the folder that leads out of it: the file lies elsewhere,
    // and is named there.
    const QString real = info.canonicalFilePath();
    if (!folderHolds(m_source, real)) {
        entry.target = real;
        entry.place = Place::Outside;
        return;
    }
    if (!info.isFile())
        return;
    if (m_intoOwnFolder || QFileInfo(entry.target).canonicalFilePath() == real) {
        entry.place = Place::InPlace;
        return;
    }
    entry.place = Place::Copied;
    entry.source = source;
    entry.bytes = info.size();
}

int ProjectCopy::filesToCopy() const
{
    int files = 0;
    for (const Entry &entry : m_entries)
        files += entry.place == Place::Copied ? 1 : 0;
    return files;
}

qint64 ProjectCopy::bytesToCopy() const
{
    qint64 bytes = 0;
    for (const Entry &entry : m_entries)
        bytes += entry.place == Place::Copied ? entry.bytes : 0;
    return bytes;
}

QStringList ProjectCopy::outsideFiles() const
{
    QStringList files;
    for (const QString &file : m_order) {
        const Entry &entry = m_entries[file];
        if (entry.place == Place::Outside && !files.contains(entry.target))
            files << entry.target;
    }
    return files;
}

QStringList ProjectCopy::missingFiles() const
{
    QStringList files;
    for (const QString &file : m_order) {
        if (m_entries[file].place == Place::Missing)
            files << file;
    }
    return files;
}

bool ProjectCopy::copy(QString *error, const std::function<bool(qint64)> &keepGoing)
{
    const auto fail = [this, error](const QString &file, const QString &reason) {
        removeCopies();
        if (error) {
            // Stopped as asked: no reason to give.
            *error = reason.isEmpty() ? QString()
                                      : QCoreApplication::translate("ProjectCopy", "%1 could not be copied into %2.\n%3")
                                            .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(m_to), reason);
        }
        return false;
    };
    // The bytes of the files copied before the one being copied.
    qint64 before = 0;
    const auto going = [&keepGoing, &before](qint64 bytes) { return !keepGoing || keepGoing(before + bytes); };
    for (const QString &file : std::as_const(m_order)) {
        Entry &entry = m_entries[file];
        if (entry.place != Place::Copied)
            continue;
        if (!going(0))
            return fail(entry.source, QString());
        QString reason;
        // The folders made for the copies go with them when the save fails.
        const QString wanted = QFileInfo(entry.target).absolutePath();
        for (QString level = wanted; level.startsWith(m_to + QLatin1Char('/')) && !QFileInfo(level).exists();
             level = QFileInfo(level).absolutePath()) {
            m_madeFolders.prepend(level);
            m_record.folderToMake(level);
        }
        // Never into a folder of the new project that leads out of it.
        const QString folder = madeFolderInside(m_to, wanted, &reason);
        if (folder.isEmpty())
            return fail(entry.source, reason);
        const QString name = QFileInfo(entry.target).fileName();
        QString target = entry.target;
        QString sourceMd5;
        bool equal = false;
        for (int number = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++number) {
            if (sourceMd5.isEmpty())
                sourceMd5 = fileMd5(entry.source);
            const QFileInfo there(target);
            if (!sourceMd5.isEmpty() && there.isFile() && there.size() == entry.bytes && fileMd5(target) == sourceMd5) {
                equal = true;
                break;
            }
            target = QDir(folder).filePath(numberedName(name, number));
        }
        if (!equal) {
            m_record.writingInto(folder);
            const auto placed = [this, &target](const MadeStamp &made) { m_record.fileMade(target, made); };
            if (!copyFile(entry.source, target, going, placed, &reason))
                return fail(entry.source, reason);
            m_made << target;
            m_copiedBytes += entry.bytes;
        }
        // A file found equal counts as copied: its bytes are the copy's.
        before += entry.bytes;
        entry.target = QDir::cleanPath(target);
    }
    return going(0) || fail(QString(), QString());
}

void ProjectCopy::projectFileWhole(const FileStamp &made)
{
    m_record.workFileWhole(made);
}

void ProjectCopy::keepCopies()
{
    m_record.end();
}

bool ProjectCopy::removeCopies()
{
    // What could not be removed stays listed, for the next try.
    QStringList left;
    for (const QString &file : std::as_const(m_made)) {
        if (!QFile::remove(file) && QFileInfo::exists(file))
            left << file;
    }
    m_made = left;
    // Each below the folders that hold it (a folder name sorts before the
    // names within it), whichever file made it; a folder that holds
    // anything else stays.
    std::sort(m_madeFolders.begin(), m_madeFolders.end(), std::greater<QString>());
    for (const QString &folder : std::as_const(m_madeFolders))
        QDir().rmdir(folder);
    m_madeFolders.clear();
    m_copiedBytes = 0;
    return m_made.isEmpty();
}

void ProjectCopy::movePaths()
{
    class Move : public FilePathWalk
    {
    public:
        explicit Move(ProjectCopy &copy)
            : m_copy(copy)
        {
        }
        void visit(QString &path, QString *ownFolder) override
        {
            QString folder;
            if (ownFolder) {
                // The holder's later paths count from its folder as it was.
                const auto before = m_copy.m_foldersBefore.constFind(ownFolder);
                folder = before != m_copy.m_foldersBefore.cend() ? *before : *ownFolder;
                if (before == m_copy.m_foldersBefore.cend())
                    m_copy.m_foldersBefore.insert(ownFolder, *ownFolder);
            }
            m_copy.m_before << path;
            const QString named = m_copy.absolute(path, folder);
            // A path the copy never listed (given since) is named where it
            // lies: its holder's folder moves all the same.
            const QString target = m_copy.m_entries.value(named, Entry{Place::Outside, QString(), named}).target;
            if (QDir::isRelativePath(storedRelativePath(path))) {
                const QString relative = QDir(m_copy.m_to).relativeFilePath(target);
                if (storedRelativePath(path) != relative)
                    path = relative;
            } else if (path != target) {
                path = target;
            }
        }

        // Every holder's folder, whether or not it holds a path now: what it
        // is given later (its kind's default pictures) goes into the new
        // folder, never the one left.
        void visitOwnFolder(QString &folder) override
        {
            if (!m_copy.m_foldersBefore.contains(&folder))
                m_copy.m_foldersBefore.insert(&folder, folder);
        }

    private:
        ProjectCopy &m_copy;
    } move(*this);
    m_before.clear();
    m_foldersBefore.clear();
    m_document.walkFilePaths(move, true);
    for (auto folder = m_foldersBefore.cbegin(); folder != m_foldersBefore.cend(); ++folder)
        *folder.key() = m_to;
}

void ProjectCopy::undoMove()
{
    class Restore : public FilePathWalk
    {
    public:
        explicit Restore(const QVector<QString> &before)
            : m_before(before)
        {
        }
        void visit(QString &path, QString *) override
        {
            if (m_next < m_before.size())
                path = m_before.at(m_next++);
        }

    private:
        const QVector<QString> &m_before;
        qsizetype m_next = 0;
    } restore(m_before);
    m_document.walkFilePaths(restore, true);
    for (auto folder = m_foldersBefore.cbegin(); folder != m_foldersBefore.cend(); ++folder)
        *folder.key() = folder.value();
    m_before.clear();
    m_foldersBefore.clear();
}
