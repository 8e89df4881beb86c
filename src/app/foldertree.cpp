#include "app/foldertree.h"

#include "document/leftovers.h"
#include "document/lxdocument.h"
#include "document/madeondisk.h"
#include "projectfile/projectserializer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// While an earlier entry is aside, an empty file beside it says what stands
// at the target: what is moved in from the made folder, never found whole
// ("moving"), or that, found whole ("placed"). It bears the set-aside
// entry's stamp: ".<target's name>.moving-<stamp>-<hex>".
const QString movingMark = QStringLiteral("moving");
const QString placedMark = QStringLiteral("placed");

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

bool failed(const QString &path, QString *errorText)
{
    if (errorText)
        *errorText = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), qt_error_string(errno));
    return false;
}

bool isEntry(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// What an entry holds as the disk shows it: the entry itself (under the
// empty path) and everything below a folder, each by its path relative to
// the entry, with its kind and size. Links are entries of their own, never
// followed.
using Content = QMap<QString, QString>;

QString entryForm(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("%1 %2").arg(S_ISLNK(status.st_mode) ? QStringLiteral("link") : QStringLiteral("file"))
        .arg(qint64(status.st_size));
}

Content contentOf(const QString &entry)
{
    Content content;
    const QString form = entryForm(entry);
    if (form.isEmpty())
        return content;
    content.insert(QString(), form);
    if (form != QLatin1String("folder"))
        return content;
    const qsizetype start = entry.size() + 1;
    QDirIterator below(entry, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
        const QString path = below.next();
        content.insert(path.mid(start), entryForm(path));
    }
    return content;
}

// Which entry lost part of what it held as it was renamed.
enum class Renamed { Built, Earlier };

// Why the entry at path, just renamed there, does not hold what it held:
// how many of the files and folders it held are missing there or not the
// same, or else how many are there that it did not hold, or that nothing
// stands at its name at all (another program took it away meanwhile).
QString lostText(Renamed entry, const QString &path, const Content &should, const Content &holds)
{
    const bool built = entry == Renamed::Built;
    const auto text = [](const char *source, int count = -1) {
        return QCoreApplication::translate("FolderTree", source, nullptr, count);
    };
    const QString shownPath = QDir::toNativeSeparators(path);
    if (holds.isEmpty())
        return (built ? text("%1 does not hold what was built: after the folder was renamed into its place, nothing "
                             "stood at that name.")
                      : text("%1 lost what it held as it was set aside for the new one: nothing stood at the name it "
                             "was set aside under."))
            .arg(shownPath);
    // Below the entry itself, which is there.
    int missing = 0;
    int added = 0;
    QString firstMissing;
    QString firstAdded;
    for (auto below = should.cbegin(); below != should.cend(); ++below) {
        if (!below.key().isEmpty() && holds.value(below.key()) != below.value() && missing++ == 0)
            firstMissing = below.key();
    }
    for (auto below = holds.cbegin(); below != holds.cend(); ++below) {
        if (!should.contains(below.key()) && added++ == 0)
            firstAdded = below.key();
    }
    const auto shownBelow = [&](const QString &relative) {
        return QDir::toNativeSeparators(QDir(path).filePath(relative));
    };
    if (missing > 0)
        return (built ? text("%1 does not hold what was built: after the folder was renamed into its place, %n of the "
                             "%2 files and folders in it were missing or not the same there (%3 among them).",
                             missing)
                      : text("%1 lost part of what it held as it was set aside for the new one: %n of its %2 files and "
                             "folders were missing or not the same (%3 among them).",
                             missing))
            .arg(shownPath, QString::number(should.size() - 1), shownBelow(firstMissing));
    if (added > 0)
        return (built ? text("%1 does not hold what was built: after the folder was renamed into its place, %n files "
                             "or folders were there that it did not hold (%2 among them).",
                             added)
                      : text("%1 did not keep what it held as it was set aside for the new one: %n files or folders "
                             "were there that it did not hold (%2 among them).",
                             added))
            .arg(shownPath, shownBelow(firstAdded));
    return (built ? text("%1 does not hold what was built: after it was renamed into its place, what stood there was "
                         "not the same.")
                  : text("%1 was not the same after it was set aside for the new one."))
        .arg(shownPath);
}

// How an entry moves to another name: by one rename, or, where renaming a
// folder loses what it holds, by making the folder at its new name and
// moving what it holds there, a file (or a link) a rename.
enum class Moving { ByRename, EntryByEntry };

// Moves the entry at from to to, where nothing stands, or, entry by entry,
// where a folder stands that takes what from holds. False, with errorText,
// when part of it could not move (entry by entry, what moved stays moved).
bool moved(const QString &from, const QString &to, Moving how, QString *errorText)
{
    struct stat status = {};
    if (how == Moving::ByRename || ::lstat(QFile::encodeName(from).constData(), &status) != 0
        || !S_ISDIR(status.st_mode))
        return renamed(from, to, errorText);
    if (::mkdir(QFile::encodeName(to).constData(), status.st_mode & 07777) != 0) {
        struct stat standing = {};
        if (errno != EEXIST || ::lstat(QFile::encodeName(to).constData(), &standing) != 0
            || !S_ISDIR(standing.st_mode))
            return failed(to, errorText);
    }
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!moved(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, how, errorText))
            return false;
    }
    return ::rmdir(QFile::encodeName(from).constData()) == 0 || failed(from, errorText);
}

// Whether a folder renamed beside place arrives with what it holds: a file
// system may give the folder its new name, lose what it held and say
// nothing (the FAT driver through FUSE does). A small folder is renamed to
// find out; where that cannot be tried, the renames that follow say.
bool renamedFoldersKeepContent(const QFileInfo &place)
{
    const QString probe = freeNameBeside(place, madeMark);
    if (::mkdir(QFile::encodeName(probe).constData(), 0777) != 0)
        return true;
    const QString marker = QStringLiteral("probe");
    const int handle = ::open(QFile::encodeName(probe + QLatin1Char('/') + marker).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool keeps = true;
    QString renamedProbe = probe;
    if (handle >= 0) {
        ::close(handle);
        const QString other = freeNameBeside(place, madeMark);
        // Read from the folder's list, which the file system gives: a name
        // looked up may come from what the system kept of it before.
        if (renamed(probe, other, nullptr)) {
            renamedProbe = other;
            keeps = QDir(other).entryList(QDir::Files | QDir::Hidden | QDir::System).contains(marker);
        }
    }
    removeFolderTree(QFileInfo(renamedProbe));
    return keeps;
}

// The marker of what stands at the target while the entry set aside at
// aside (".<name>.old-<stamp>-<hex>") is there.
QString markerBeside(const QString &aside, const QString &targetName, const QString &mark)
{
    const QFileInfo entry(aside);
    return entry.absolutePath() + QLatin1Char('/') + besidePrefix(targetName, mark)
           + entry.fileName().mid(besidePrefix(targetName, asideMark).size());
}

bool madeMarker(const QString &path)
{
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (handle < 0)
        return false;
    ::close(handle);
    return true;
}

bool removedMarker(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// Whether what was set aside at aside could not go back into place without
// taking the name of something that stands there: a file or a link at the
// place or at a name it holds, or a file of its own where a folder stands.
bool clashes(const QString &aside, const QString &place)
{
    const Content standing = contentOf(place);
    if (standing.isEmpty())
        return false;
    const Content setAside = contentOf(aside);
    const QString folder = QStringLiteral("folder");
    for (auto entry = setAside.cbegin(); entry != setAside.cend(); ++entry) {
        const auto there = standing.constFind(entry.key());
        if (there != standing.cend() && (there.value() != folder || entry.value() != folder))
            return true;
    }
    return false;
}

using Identity = QPair<quint64, quint64>;

// What the entry at path is (its device and inode), links followed; false
// when nothing is there.
bool identityAt(const QString &path, Identity *identity)
{
    struct stat status = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    *identity = {quint64(status.st_dev), quint64(status.st_ino)};
    return true;
}

// What of folder stays whoever made it, decided by what the files are and
// where they really lie, never by their names: every file that one of the
// other projects names, under whatever name (its project file too); and every
// folder there that is another project's folder, or holds a project file (of
// a project saved there, by this program or another), with everything below
// it.
MadeOnDisk::Kept keptFromOtherProjects(const QString &folder, const QList<const LxDocument *> &otherProjects)
{
    MadeOnDisk::Kept kept;
    QSet<Identity> projectFolders;
    Identity identity;
    for (const LxDocument *project : otherProjects) {
        const QStringList used = project->namedFiles(true) << project->filePath;
        for (const QString &file : used) {
            if (identityAt(file, &identity))
                kept.entries.insert(identity);
        }
        if (identityAt(project->projectFolder(), &identity))
            projectFolders.insert(identity);
    }
    if (identityAt(folder, &identity) && projectFolders.contains(identity))
        kept.folders << folder;
    // Through folders alone, as the removal goes: a link leads elsewhere.
    QDirIterator below(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (below.hasNext()) {
        const QString path = below.next();
        const QFileInfo entry = below.fileInfo();
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (identityAt(path, &identity) && projectFolders.contains(identity))
                kept.folders << path;
        } else if (ProjectSerializer::isProjectFile(path)) {
            kept.folders << entry.absolutePath();
        }
    }
    return kept;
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

bool removeNewProjectFolder(const QString &folder, const QList<const LxDocument *> &otherProjects)
{
    const QFileInfo info(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    const QString path = info.absoluteFilePath();
    if (folder.isEmpty() || info.isSymLink() || !info.isDir() || QDir(path).isRoot())
        return false;

    const QString current = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (isInside(current, info.canonicalFilePath()) && !QDir::setCurrent(info.absolutePath()))
        qDebug() << QStringLiteral("dir \"%1\" remove false").arg(path);

    // The author may have filed pictures of their own into the project's
    // folders, or imported one from where it lies: those stay, and the
    // folders that hold them. So does what another project made there, or
    // uses.
    const QString here = QDir::currentPath();
    const bool removed = MadeOnDisk::removeInside(path, keptFromOtherProjects(path, otherProjects));
    // Folders made above it may have gone with it.
    QString existing = here;
    while (!QFileInfo(existing).isDir() && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    if (existing != here)
        QDir::setCurrent(existing);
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
    const QString place = old.absoluteFilePath();
    const bool replacing = old.exists() || old.isSymLink();
    // What the new folder and the earlier entry hold, to be found at their
    // new names: a rename that lost part of it is told by what the disk
    // holds there, since the system may not say.
    const Content built = contentOf(made);
    const Content earlier = replacing ? contentOf(place) : Content();
    // Beside the earlier entry set aside, while what stands in its place was
    // moved in and not yet found whole.
    QString moving;

    // Puts the earlier entry, set aside at aside, in its place again, entry
    // by entry, which keeps what a folder holds where renaming it does not.
    // What of the new folder stands at the place goes first; anything else
    // there (the rest of the earlier entry) takes what comes back. Where the
    // earlier entry is not whole in its place again, *leftOver says where
    // what is left of it lies.
    const auto putBack = [&](const QString &aside, bool placeKept) {
        if (!placeKept)
            removeFolderTree(QFileInfo(place));
        // From here on the place holds only the earlier entry's own.
        if (!moving.isEmpty())
            removedMarker(moving);
        if (isEntry(aside))
            moved(aside, place, Moving::EntryByEntry, nullptr);
        if (contentOf(place) != earlier && leftOver)
            *leftOver = isEntry(aside) ? aside : place;
    };

    // In one step where the system can: there is no moment without the
    // tour, and the earlier entry takes the made folder's stamped name.
    if (replacing
        && ::renameat2(AT_FDCWD, QFile::encodeName(made).constData(), AT_FDCWD,
                       QFile::encodeName(place).constData(), RENAME_EXCHANGE)
               == 0) {
        const Content found = contentOf(place);
        if (found == built) {
            if (!removeFolderTree(QFileInfo(made)) && leftOver)
                *leftOver = made;
            return true;
        }
        if (errorText)
            *errorText = lostText(Renamed::Built, place, built, found);
        putBack(made, false);
        return false;
    }
    // Otherwise in two; a run killed between them, or while either moves
    // entry by entry, leaves the earlier entry aside, to be put back by the
    // next (tidyLeftoversBeside), which the marker beside it tells what
    // stands in its place. Where a folder renamed loses what it holds, each
    // moves entry by entry.
    const Moving how = renamedFoldersKeepContent(old) ? Moving::ByRename : Moving::EntryByEntry;
    const QString aside = replacing ? freeNameBeside(old, asideMark) : QString();
    if (replacing) {
        if (!moved(place, aside, how, errorText)) {
            putBack(aside, true);
            return false;
        }
        const Content setAside = contentOf(aside);
        if (setAside != earlier) {
            if (errorText)
                *errorText = lostText(Renamed::Earlier, place, earlier, setAside);
            putBack(aside, true);
            return false;
        }
        // Where no marker can be made, the next run tells what is there by
        // what it holds.
        const QString marker = markerBeside(aside, old.fileName(), movingMark);
        if (madeMarker(marker))
            moving = marker;
    }
    const bool movedIn = moved(made, place, how, errorText);
    const Content found = contentOf(place);
    if (movedIn && found == built) {
        if (!replacing)
            return true;
        // Found whole: the earlier entry may go, and a run killed while it
        // goes leaves the rest of it to the next to remove.
        const QString placed = markerBeside(aside, old.fileName(), placedMark);
        if (!moving.isEmpty() && !renamed(moving, placed, nullptr))
            removedMarker(moving);
        if (removeFolderTree(QFileInfo(aside)))
            removedMarker(placed);
        else if (leftOver)
            *leftOver = aside;
        return true;
    }
    if (movedIn && errorText)
        *errorText = lostText(Renamed::Built, place, built, found);
    // What of the new folder reached the place goes; the rest stays at
    // made, for the caller. Where none of it did, what stands there now is
    // not the run's.
    const bool reached = movedIn || how == Moving::EntryByEntry;
    if (replacing)
        putBack(aside, !reached);
    else if (reached)
        removeFolderTree(QFileInfo(place));
    return false;
}

namespace {

// What became of an entry that a killed run set aside.
enum class AsideEntry { Gone, Back, Staying, Kept };

// Puts an entry that a run which has ended set aside at aside back into
// place, as far as what stands there lets it. A marker beside it tells what
// that is: the run's new folder found whole (the entry set aside goes), or
// being moved in and never found whole (it goes, and the entry comes back).
// Without one, the run was killed as it set the entry aside or put it back
// (the place holds the rest of it, and takes what it lacks), or was of a
// version that made none.
AsideEntry putAsideBack(const QString &aside, const QString &place)
{
    const QString name = QFileInfo(place).fileName();
    const QString placed = markerBeside(aside, name, placedMark);
    if (isEntry(placed)) {
        if (!removeFolderTree(QFileInfo(aside)))
            return AsideEntry::Staying;
        removedMarker(placed);
        return AsideEntry::Gone;
    }
    const QString moving = markerBeside(aside, name, movingMark);
    if (isEntry(moving)) {
        if (isEntry(place) && !removeFolderTree(QFileInfo(place)))
            return AsideEntry::Kept;
        removedMarker(moving);
    }
    // Each entry back as it was, entry by entry, which keeps what a folder
    // holds on every file system: nothing that stands there is replaced.
    if (clashes(aside, place))
        return AsideEntry::Kept;
    if (!moved(aside, place, Moving::EntryByEntry, nullptr) && isEntry(aside))
        return AsideEntry::Kept;
    return AsideEntry::Back;
}

} // namespace

QStringList tidyLeftoversBeside(const QString &target, QStringList *earlierKept)
{
    const QFileInfo place(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    const QString name = place.fileName();
    const QDir folder(place.absolutePath());
    const auto entriesBeside = [&](const QString &what) {
        return folder.entryList({besidePrefix(name, what) + QLatin1Char('*')},
                                QDir::AllEntries | QDir::Hidden | QDir::System);
    };
    QStringList staying;
    // What was set aside first: it may have to go back in place, and the
    // new folder stays until it did.
    for (const QString &what : {asideMark, madeMark}) {
        const QString prefix = besidePrefix(name, what);
        for (const QString &entry : entriesBeside(what)) {
            const QString path = folder.filePath(entry);
            if (!madeByEndedProcess(entry, prefix)) {
                staying << path;
                continue;
            }
            if (what == madeMark) {
                if (!removeFolderTree(QFileInfo(path)))
                    staying << path;
                continue;
            }
            switch (putAsideBack(path, place.absoluteFilePath())) {
            case AsideEntry::Staying:
                staying << path;
                break;
            case AsideEntry::Kept:
                if (earlierKept)
                    earlierKept->append(path);
                else
                    staying << path;
                break;
            default:
                break;
            }
        }
    }
    // Markers whose entry set aside is gone tell nothing any more.
    for (const QString &what : {movingMark, placedMark}) {
        const QString prefix = besidePrefix(name, what);
        for (const QString &entry : entriesBeside(what)) {
            const QString aside = folder.filePath(besidePrefix(name, asideMark) + entry.mid(prefix.size()));
            if (madeByEndedProcess(entry, prefix) && !isEntry(aside))
                removedMarker(folder.filePath(entry));
        }
    }
    return staying;
}
