#include "document/madeondisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the system said of an entry as the program left it.
struct MadeEntry
{
    bool folder = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    // Any write, rename into place, link or change of rights moves it on,
    // and no tool can set it back.
    timespec changed = {};
};

bool sameMadeTime(const timespec &one, const timespec &other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

MadeEntry madeEntryFrom(const struct stat &status)
{
    MadeEntry entry;
    entry.folder = S_ISDIR(status.st_mode);
    entry.device = status.st_dev;
    entry.inode = status.st_ino;
    entry.size = status.st_size;
    entry.modified = status.st_mtim;
    entry.changed = status.st_ctim;
    return entry;
}

// Whether what stands there now is what the program left: the same folder,
// or the same file with nothing written to it since.
bool stillAsMade(const MadeEntry &made, const struct stat &now)
{
    if (now.st_dev != made.device || now.st_ino != made.inode)
        return false;
    if (made.folder)
        return S_ISDIR(now.st_mode);
    return S_ISREG(now.st_mode) && now.st_size == made.size && sameMadeTime(now.st_mtim, made.modified)
        && sameMadeTime(now.st_ctim, made.changed);
}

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

void noteMadeEntry(const QString &path, bool folder)
{
    if (path.isEmpty())
        return;
    const QString key = madeKey(path);
    struct stat status = {};
    if (::lstat(QFile::encodeName(key).constData(), &status) != 0)
        return;
    if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode))
        return;
    MadeNotes &notes = madeNotes();
    const QMutexLocker lock(&notes.mutex);
    notes.entries.insert(key, madeEntryFrom(status));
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

enum class Removal { Gone, Changed, Stays, Failed };

// Removes the entry noted at the relative path below root when it is still
// as made; a folder only when empty.
Removal removeMadeEntry(const QString &root, const QString &relative, const MadeEntry &made)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    const OpenedFolder holder = openedHolder(root, parts);
    if (holder.handle() < 0)
        return errno == ENOENT ? Removal::Gone : Removal::Changed;
    const QByteArray name = QFile::encodeName(parts.last());
    struct stat now = {};
    if (::fstatat(holder.handle(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0)
        return Removal::Gone;
    if (!stillAsMade(made, now))
        return Removal::Changed;
    if (::unlinkat(holder.handle(), name.constData(), made.folder ? AT_REMOVEDIR : 0) == 0)
        return Removal::Gone;
    // A folder that holds what the program did not make stays with it.
    return made.folder && (errno == ENOTEMPTY || errno == EEXIST) ? Removal::Stays : Removal::Failed;
}

} // namespace

void MadeOnDisk::noteFolder(const QString &path)
{
    noteMadeEntry(path, true);
}

void MadeOnDisk::noteFile(const QString &path)
{
    noteMadeEntry(path, false);
}

bool MadeOnDisk::removeInside(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = madeKey(folder);
    struct stat rootStatus = {};
    if (::lstat(QFile::encodeName(root).constData(), &rootStatus) != 0 || !S_ISDIR(rootStatus.st_mode)
        || QDir(root).isRoot())
        return false;

    MadeNotes &notes = madeNotes();
    const QMutexLocker lock(&notes.mutex);
    // Files first; then folders, each after those inside it (a longer path).
    QStringList inside;
    for (auto entry = notes.entries.cbegin(); entry != notes.entries.cend(); ++entry) {
        if (entry.key().startsWith(root + QLatin1Char('/')))
            inside << entry.key();
    }
    std::sort(inside.begin(), inside.end(), [&notes](const QString &one, const QString &other) {
        const bool oneFolder = notes.entries.value(one).folder;
        const bool otherFolder = notes.entries.value(other).folder;
        if (oneFolder != otherFolder)
            return !oneFolder;
        return one.size() > other.size();
    });

    bool removed = true;
    for (const QString &path : std::as_const(inside)) {
        switch (removeMadeEntry(root, path.mid(root.size() + 1), notes.entries.value(path))) {
        case Removal::Gone:
        case Removal::Changed:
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
    if (noted != notes.entries.cend()) {
        if (!stillAsMade(noted.value(), rootStatus)) {
            notes.entries.remove(root);
        } else if (::rmdir(QFile::encodeName(root).constData()) == 0) {
            notes.entries.remove(root);
        } else if (errno != ENOTEMPTY && errno != EEXIST) {
            removed = false;
        }
    }
    return removed;
}
