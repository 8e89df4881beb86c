#include "document/madeondisk.h"

#include "document/madestamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Identity = QPair<quint64, quint64>;

Identity identityOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

// The project's folder by what it is, links followed: the same folder under
// another name (a trailing separator, a link, a rename since) is the same
// project.
bool projectIdentity(const QString &project, Identity *identity)
{
    struct stat status = {};
    if (project.isEmpty() || ::stat(QFile::encodeName(project).constData(), &status) != 0
        || !S_ISDIR(status.st_mode))
        return false;
    *identity = identityOf(status);
    return true;
}

struct MadeEntry
{
    MadeStamp made;
    // The folder of the project it was made for.
    Identity project;
    // Left when that project was discarded: a folder holding another's.
    bool discarded = false;
};

struct MadeNotes
{
    QMutex mutex;
    // By clean absolute path.
    QHash<QString, MadeEntry> entries;
};

// Imports note what they copy from threads of their own.
MadeNotes &madeNotes()
{
    static MadeNotes notes;
    return notes;
}

QString madeKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void noteMadeEntry(const QString &path, const QString &project, bool folder)
{
    if (path.isEmpty())
        return;
    const QString key = madeKey(path);
    MadeEntry entry;
    entry.made = MadeStamp::at(key);
    // What was made for no project known is never removed on one's behalf.
    if (!entry.made.exists || entry.made.folder != folder || !projectIdentity(project, &entry.project))
        return;
    MadeNotes &notes = madeNotes();
    const QMutexLocker lock(&notes.mutex);
    notes.entries.insert(key, entry);
}

// An open folder, closed when it goes.
class OpenedFolder
{
public:
    explicit OpenedFolder(int handle = -1)
        : m_handle(handle)
    {
    }
    ~OpenedFolder()
    {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    OpenedFolder(OpenedFolder &&other) noexcept
        : m_handle(other.m_handle)
    {
        other.m_handle = -1;
    }
    OpenedFolder(const OpenedFolder &) = delete;
    OpenedFolder &operator=(const OpenedFolder &) = delete;
    OpenedFolder &operator=(OpenedFolder &&other) noexcept
    {
        std::swap(m_handle, other.m_handle);
        return *this;
    }

    int handle() const { return m_handle; }

private:
    int m_handle;
};

constexpr int folderOpening = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder that holds the entry at the relative path below root, opened
// one level at a time: a level that is a link, or no folder, gives none.
OpenedFolder openedHolder(const QString &root, const QStringList &parts)
{
    OpenedFolder level(::open(QFile::encodeName(root).constData(), folderOpening));
    for (qsizetype i = 0; i + 1 < parts.size() && level.handle() >= 0; ++i)
        level = OpenedFolder(::openat(level.handle(), QFile::encodeName(parts.at(i)).constData(), folderOpening));
    return level;
}

enum class Removal { Gone, Changed, Kept, Stays, Failed };

// Removes the entry noted at the relative path below root when it is still
// as made and not kept; a folder only when empty.
Removal removeMadeEntry(const QString &root, const QString &relative, const MadeStamp &made,
                        const MadeOnDisk::Kept &kept)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    const OpenedFolder holder = openedHolder(root, parts);
    if (holder.handle() < 0)
        return errno == ENOENT ? Removal::Gone : Removal::Changed;
    const QByteArray name = QFile::encodeName(parts.last());
    struct stat now = {};
    if (::fstatat(holder.handle(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Removal::Gone;
    if (!made.isStill(now))
        return Removal::Changed;
    if (kept.entries.contains(identityOf(now)))
        return Removal::Kept;
    if (::unlinkat(holder.handle(), name.constData(), made.folder ? AT_REMOVEDIR : 0) == 0)
        return Removal::Gone;
    // A folder that holds what the program did not make stays with it.
    return made.folder && (errno == ENOTEMPTY || errno == EEXIST) ? Removal::Stays : Removal::Failed;
}

bool liesIn(const QString &path, const QStringList &folders)
{
    return std::any_of(folders.cbegin(), folders.cend(), [&path](const QString &folder) {
        return path == folder || path.startsWith(folder + QLatin1Char('/'));
    });
}

} // namespace

void MadeOnDisk::noteFolder(const QString &path, const QString &project)
{
    noteMadeEntry(path, project, true);
}

void MadeOnDisk::noteFile(const QString &path, const QString &project)
{
    noteMadeEntry(path, project, false);
}

bool MadeOnDisk::removeInside(const QString &folder, const Kept &kept)
{
    if (folder.isEmpty())
        return false;
    const QString root = madeKey(folder);
    struct stat rootStatus = {};
    if (::lstat(QFile::encodeName(root).constData(), &rootStatus) != 0 || !S_ISDIR(rootStatus.st_mode)
        || QDir(root).isRoot())
        return false;
    const Identity project = identityOf(rootStatus);
    QStringList keptFolders;
    for (const QString &keptFolder : kept.folders)
        keptFolders << madeKey(keptFolder);

    MadeNotes &notes = madeNotes();
    const QMutexLocker lock(&notes.mutex);
    // Files first; then folders, each after those inside it (a longer path).
    QStringList inside;
    for (auto entry = notes.entries.cbegin(); entry != notes.entries.cend(); ++entry) {
        if (entry.value().project == project && entry.key().startsWith(root + QLatin1Char('/')))
            inside << entry.key();
    }
    std::sort(inside.begin(), inside.end(), [&notes](const QString &one, const QString &other) {
        const bool oneFolder = notes.entries.value(one).made.folder;
        const bool otherFolder = notes.entries.value(other).made.folder;
        if (oneFolder != otherFolder)
            return !oneFolder;
        return one.size() > other.size();
    });

    bool removed = true;
    for (const QString &path : std::as_const(inside)) {
        // What lies in a folder kept is another's now, as the folder is.
        if (liesIn(path, keptFolders)) {
            notes.entries.remove(path);
            continue;
        }
        switch (removeMadeEntry(root, path.mid(root.size() + 1), notes.entries.value(path).made, kept)) {
        case Removal::Gone:
        case Removal::Changed:
        case Removal::Kept:
            // What is no longer the program's is never removed later either.
            notes.entries.remove(path);
            break;
        case Removal::Stays:
            break;
        case Removal::Failed:
            removed = false;
            break;
        }
    }
    const auto noted = notes.entries.constFind(root);
    if (noted != notes.entries.cend() && noted.value().project == project) {
        if (!noted.value().made.isStill(rootStatus) || liesIn(root, keptFolders)
            || kept.entries.contains(identityOf(rootStatus))) {
            notes.entries.remove(root);
        } else if (::rmdir(QFile::encodeName(root).constData()) == 0) {
            notes.entries.remove(root);
        } else if (errno != ENOTEMPTY && errno != EEXIST) {
            removed = false;
        }
    }
    // What stays of it waits for what it holds to go.
    for (auto entry = notes.entries.begin(); entry != notes.entries.end(); ++entry) {
        if (entry.value().project == project)
            entry.value().discarded = true;
    }
    // Above the folder: the folders made with it, and those of a project
    // discarded before that held this one's, once empty now.
    for (QString level = QFileInfo(root).absolutePath(); level != root && !QDir(level).isRoot();
         level = QFileInfo(level).absolutePath()) {
        const auto above = notes.entries.constFind(level);
        struct stat status = {};
        if (above == notes.entries.cend() || !above.value().discarded
            || ::lstat(QFile::encodeName(level).constData(), &status) != 0 || !above.value().made.isStill(status)
            || ::rmdir(QFile::encodeName(level).constData()) != 0)
            break;
        notes.entries.remove(level);
    }
    return removed;
}
