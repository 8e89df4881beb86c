#include "document/atomicwrite.h"

#include "document/leftovers.h"
#include "document/madeondisk.h"
#include "document/projectfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool fail(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
    return false;
}

QString failed(QString *errorText, const QString &text)
{
    fail(errorText, text);
    return QString();
}

bool liesInside(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The file as the content's writer sees it. The system may take only part of
// a write (a full disk, a file-size limit) and say nothing about it; the rest
// is offered again, so that the write either goes through whole or fails
// with the system's reason.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(QFile &file)
        : m_file(file)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }
    qint64 size() const override { return m_file.size(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (done < length) {
            const qint64 written = m_file.write(data + done, length - done);
            if (written <= 0) {
                setErrorString(m_file.errorString());
                return -1;
            }
            done += written;
        }
        return length;
    }

private:
    QFile &m_file;
};

// Why writing failed. A write the system cut short sets no reason of its
// own; writing the rest out once more has the system give it.
QString writeFailure(QFile &file)
{
    file.flush();
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                : QStringLiteral("the content could not be written");
}

// Writes what the file still holds and has the system put it on disk.
bool flushToDisk(QFile &file, QString *reason)
{
    // A write the content's writer did not look at.
    if (file.error() != QFileDevice::NoError) {
        *reason = file.errorString();
        return false;
    }
    if (!file.flush()) {
        *reason = writeFailure(file);
        return false;
    }
    // Some file systems cannot sync (EINVAL); what they hold is as written.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        *reason = qt_error_string(errno);
        return false;
    }
    return true;
}

// The group a file made in the folder gets: the folder's where it hands its
// group down, else the writer's.
gid_t groupOfNewFiles(const QString &folder)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(folder).constData(), &status) == 0 && (status.st_mode & S_ISGID))
        return status.st_gid;
    return ::getegid();
}

std::function<void(const QString &, ReplacementMoment)> &replacementObserver()
{
    static std::function<void(const QString &, ReplacementMoment)> observer;
    return observer;
}

void tellObserver(const QString &path, ReplacementMoment moment)
{
    if (replacementObserver())
        replacementObserver()(path, moment);
}

const QString partPrefix = QStringLiteral(".skyloom-");
const QString partSuffix = QStringLiteral(".part");

// What writes that a killed process never finished left in the folder goes,
// the first time this process writes there.
void removeUnfinishedWritesOnce(const QString &folder)
{
    static QMutex guard;
    static QSet<QString> tidied;
    {
        const QMutexLocker lock(&guard);
        if (tidied.contains(folder))
            return;
        tidied.insert(folder);
    }
    removeUnfinishedWrites(folder);
}

// A new file of a name no other file has, in the target's folder, that takes
// the target's place once whole. Renaming replaces whatever entry stands at
// the target's name (a link among them) and writes into nothing that was
// there; the new file is gone again unless it took the place.
class ReplacementFile
{
public:
    ~ReplacementFile()
    {
        m_file.close();
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    // The file replaced, if any (a regular file), sets who may read the new
    // one from the start: no one reads it who could not read the old one.
    // The group's rights wait where the new file gets another group.
    bool open(const QString &folder, const struct stat *replaced, QString *reason)
    {
        mode_t permissions = 0666;
        if (replaced) {
            permissions = replaced->st_mode & 0666;
            if (groupOfNewFiles(folder) != replaced->st_gid)
                permissions &= ~mode_t(S_IRWXG);
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = partPrefix + processStamp()
                                 + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                              QLatin1Char('0'))
                                 + partSuffix;
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
            // Made new: with the permissions a new file gets, within the old one's.
            const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, permissions);
            if (handle < 0) {
                if (errno == EEXIST)
                    continue;
                *reason = qt_error_string(errno);
                return false;
            }
            m_path = path;
            if (!m_file.open(handle, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
                ::close(handle);
                *reason = m_file.errorString();
                return false;
            }
            return true;
        }
        *reason = QStringLiteral("no free name for a new file");
        return false;
    }

    QFile &file() { return m_file; }

    // Puts the file in place of target, with the owner, group and
    // permissions of the file it replaces, if any. An owner or a group the
    // system does not let the writer give stays the writer's, and the rights
    // that would have gone with it go: set-user-ID and set-group-ID, and the
    // group's rights, which would be another group's.
    // Where the system keeps no permissions (FAT, many network and phone
    // mounts), the file goes in as it is when it lets no one in that the old
    // one kept out.
    bool commit(const QString &target, const struct stat *replaced, const ReplacementChecks &checks,
                QString *reason)
    {
        if (replaced) {
            const int handle = m_file.handle();
            if (::fchown(handle, replaced->st_uid, replaced->st_gid) != 0)
                ::fchown(handle, uid_t(-1), replaced->st_gid);
            struct stat made = {};
            if (::fstat(handle, &made) != 0) {
                *reason = qt_error_string(errno);
                return false;
            }
            mode_t permissions = replaced->st_mode & 07777;
            if (made.st_uid != replaced->st_uid)
                permissions &= ~mode_t(S_ISUID);
            if (made.st_gid != replaced->st_gid)
                permissions &= ~mode_t(S_ISGID | S_IRWXG);
            if ((made.st_mode & 07777) != permissions && ::fchmod(handle, permissions) != 0
                && (made.st_mode & 0777 & ~permissions) != 0) {
                *reason = QStringLiteral("its permissions cannot be kept (%1)").arg(qt_error_string(errno));
                return false;
            }
        }
        const FileStamp written = FileStamp::ofOpenFile(m_file.handle());
        m_file.close();
        if (checks.whole)
            checks.whole(written);
        tellObserver(target, ReplacementMoment::Written);
        // As late as can be: what stands at the name now is what the rename
        // replaces.
        if (checks.beforeReplacing && !checks.beforeReplacing(reason))
            return false;
        if (::rename(m_path.constData(), QFile::encodeName(target).constData()) != 0) {
            *reason = qt_error_string(errno);
            return false;
        }
        m_path.clear();
        if (checks.written)
            *checks.written = written;
        if (checks.placed) {
            const MadeStamp placed = MadeStamp::at(target);
            if (placed.exists && placed.device == quint64(written.device) && placed.inode == quint64(written.inode))
                checks.placed(placed);
        }
        tellObserver(target, ReplacementMoment::Replaced);
        return true;
    }

private:
    QFile m_file;
    QByteArray m_path;
};

} // namespace

QString madeFolderInside(const QString &root, const QString &folder, QString *errorText)
{
    // The root is a folder the caller has (a project's): one that went, by
    // a rename or a move, is not made again to be written into alone.
    if (root.isEmpty() || !QFileInfo::exists(root))
        return failed(errorText, QStringLiteral("the folder %1 is not there").arg(QDir::toNativeSeparators(root)));
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    if (realRoot.isEmpty() || !QFileInfo(realRoot).isDir())
        return failed(errorText, QStringLiteral("%1 is no folder").arg(QDir::toNativeSeparators(root)));
    const QDir base(QDir::cleanPath(QFileInfo(root).absoluteFilePath()));
    const QString relative = QDir::cleanPath(base.relativeFilePath(base.absoluteFilePath(folder)));
    if (leadsOutOfFolder(relative))
        return failed(errorText, QStringLiteral("%1 lies outside %2")
                                     .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(root)));
    QString level = base.absolutePath();
    if (relative == QLatin1String("."))
        return level;
    for (const QString &part : relative.split(QLatin1Char('/'))) {
        level += QLatin1Char('/') + part;
        const QFileInfo entry(level);
        // A link that points nowhere is no folder to make. Another writer
        // may make it meanwhile.
        if (!entry.exists() && !entry.isSymLink()) {
            if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0) {
                MadeOnDisk::noteFolder(level, root);
            } else {
                const int reason = errno;
                if (!QFileInfo(level).isDir())
                    return failed(errorText, QStringLiteral("the folder %1 could not be made: %2")
                                                 .arg(QDir::toNativeSeparators(level), qt_error_string(reason)));
            }
        }
        const QString real = QFileInfo(level).canonicalFilePath();
        if (real.isEmpty() || !QFileInfo(real).isDir())
            return failed(errorText, QStringLiteral("%1 is no folder").arg(QDir::toNativeSeparators(level)));
        if (!liesInside(real, realRoot))
            return failed(errorText, QStringLiteral("%1 leads outside %2")
                                         .arg(QDir::toNativeSeparators(level), QDir::toNativeSeparators(root)));
    }
    return level;
}

QString replacementRefusal(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the folder %1 is not there").arg(QDir::toNativeSeparators(folder));
    // The new file is made in the folder and renamed over the old one; as
    // the writer's own user and groups, not those the process started as.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return qt_error_string(errno);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing = {};
    if (::lstat(target.constData(), &existing) != 0)
        return QString();
    if (S_ISDIR(existing.st_mode))
        return QStringLiteral("a folder has that name");
    if (S_ISREG(existing.st_mode) && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return qt_error_string(errno);
    return QString();
}

void setReplacementObserver(std::function<void(const QString &path, ReplacementMoment moment)> observer)
{
    replacementObserver() = std::move(observer);
}

void removeUnfinishedWrites(const QString &folder)
{
    const QStringList parts = QDir(folder).entryList({partPrefix + QLatin1Char('*') + partSuffix},
                                                     QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : parts) {
        if (isUnfinishedWrite(name))
            ::unlink(QFile::encodeName(folder + QLatin1Char('/') + name).constData());
    }
}

bool isUnfinishedWrite(const QString &name)
{
    return madeByEndedProcess(name, partPrefix, partSuffix);
}

bool writeFileAtomically(const QString &path,
                         const std::function<bool(QIODevice &)> &writeContent,
                         QString *errorText, const QString &insideFolder, const ReplacementChecks &checks)
{
    if (path.isEmpty())
        return fail(errorText, QStringLiteral("No file name given"));
    const auto cannotWrite = [&path, errorText](const QString &reason) {
        return fail(errorText, QStringLiteral("Cannot write %1: %2").arg(path, reason));
    };

    const QString folder = QFileInfo(path).absolutePath();
    if (!insideFolder.isEmpty()) {
        QString reason;
        if (madeFolderInside(insideFolder, folder, &reason).isEmpty())
            return cannotWrite(reason);
    } else if (!QDir().mkpath(folder)) {
        return fail(errorText, QStringLiteral("Cannot create the folder %1").arg(folder));
    }

    // What stands at the name now: a file keeps its owner and permissions,
    // and one that may not be written stays; anything else (a link above
    // all) is replaced, never opened.
    const QByteArray target = QFile::encodeName(path);
    struct stat existing = {};
    const struct stat *replaced = nullptr;
    if (::lstat(target.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return cannotWrite(QStringLiteral("a folder has that name"));
        if (S_ISREG(existing.st_mode)) {
            if (::access(target.constData(), W_OK) != 0)
                return cannotWrite(qt_error_string(errno));
            replaced = &existing;
        }
    }

    removeUnfinishedWritesOnce(folder);
    ReplacementFile replacement;
    QString reason;
    if (!replacement.open(folder, replaced, &reason))
        return cannotWrite(reason);
    QFile &file = replacement.file();
    WholeWrites device(file);
    bool written = writeContent(device);
    if (!written)
        reason = writeFailure(file);
    else
        written = flushToDisk(file, &reason);
    if (!written || !replacement.commit(path, replaced, checks, &reason))
        return cannotWrite(reason);
    // Written into a project's folder: the program's own, made for that
    // project, until someone changes it.
    if (!insideFolder.isEmpty())
        MadeOnDisk::noteFile(path, insideFolder);
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &content, QString *errorText,
                         const QString &insideFolder)
{
    return writeFileAtomically(
        path, [&content](QIODevice &device) { return device.write(content) == content.size(); }, errorText,
        insideFolder);
}

bool writePictureAtomically(const QString &path, const QImage &image, QString *errorText,
                            const QString &insideFolder)
{
    return writeFileAtomically(
        path,
        [&image, &path](QIODevice &device) {
            // The format the name promises: a combo box's strips are JPEG.
            const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
            QImageWriter writer(&device, QImageWriter::supportedImageFormats().contains(suffix) ? suffix : "png");
            return writer.write(image);
        },
        errorText, insideFolder);
}
