#include "document/leftovers.h"

#include "document/appsettings.h"
#include "document/atomicwrite.h"
#include "document/filestamp.h"
#include "document/madestamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The machine by its id and its name, so that two machines writing into one
// shared folder never take each other's work for a leftover.
QString machineMark()
{
    static const QString mark = [] {
        const QByteArray identity = QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8();
        return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).left(4).toHex());
    }();
    return mark;
}

// When the process started, as the system counts it; empty when the system
// does not say. With the id, it tells a process from a later one that was
// given the same id.
QByteArray startOfProcess(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray line = stat.readAll();
    // The command's name, in parentheses, may hold spaces and parentheses.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return QByteArray();
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    // The start is field 22 of the line; the fields here begin at 3.
    constexpr int startField = 22 - 3;
    return fields.size() > startField ? fields.at(startField) : QByteArray();
}

bool isHexText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!ch.isDigit() && !(ch >= QLatin1Char('a') && ch <= QLatin1Char('f')))
            return false;
    }
    return true;
}

bool isDecimalText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (!ch.isDigit())
            return false;
    }
    return true;
}

QByteArray ownStart()
{
    const QByteArray start = startOfProcess(::getpid());
    return start.isEmpty() ? QByteArrayLiteral("0") : start;
}

} // namespace

QString processStamp()
{
    // Taken again in a process forked from this one.
    static QMutex guard;
    static pid_t stampedProcess = 0;
    static QString stamp;
    const QMutexLocker lock(&guard);
    const pid_t process = ::getpid();
    if (process != stampedProcess) {
        stamp = QStringLiteral("%1-%2-%3").arg(machineMark()).arg(process).arg(QString::fromLatin1(ownStart()));
        stampedProcess = process;
    }
    return stamp;
}

bool madeByEndedProcess(const QString &name, const QString &prefix, const QString &suffix)
{
    if (name.size() <= prefix.size() + suffix.size() || !name.startsWith(prefix) || !name.endsWith(suffix))
        return false;
    const QStringList parts =
        name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).split(QLatin1Char('-'));
    if (parts.size() != 4 || parts.at(0).size() != 8 || !isHexText(parts.at(0)) || !isDecimalText(parts.at(1))
        || !isDecimalText(parts.at(2)) || !isHexText(parts.at(3)))
        return false;
    if (parts.at(0) != machineMark())
        return false;
    bool valid = false;
    const qint64 pid = parts.at(1).toLongLong(&valid);
    if (!valid || pid <= 0 || pid != qint64(pid_t(pid)))
        return false;
    const QByteArray start = parts.at(2).toLatin1();
    // This process, or one before it that had its id.
    if (pid == ::getpid())
        return start != ownStart();
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A process of that id runs: the one that made the name, unless it
    // started at another moment. A start unknown then or now tells nothing.
    const QByteArray running = startOfProcess(pid);
    return !running.isEmpty() && start != "0" && running != start;
}

namespace {

const QString recordPrefix = QStringLiteral("made-");
const QString recordSuffix = QStringLiteral(".record");

// A record larger than this is no record of ours.
constexpr qint64 largestRecord = qint64(64) << 20;

QString recordFolder()
{
    const QString folder = configurationFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/runs");
}

// The stamp's numbers as text: JSON's numbers do not hold 64 bits whole.
QJsonObject withStamp(QJsonObject entry, const FileStamp &stamp)
{
    entry.insert(QStringLiteral("exists"), stamp.exists);
    entry.insert(QStringLiteral("device"), QString::number(quint64(stamp.device)));
    entry.insert(QStringLiteral("inode"), QString::number(quint64(stamp.inode)));
    entry.insert(QStringLiteral("size"), QString::number(stamp.size));
    entry.insert(QStringLiteral("modified"), QString::number(stamp.modified));
    return entry;
}

FileStamp stampOf(const QJsonObject &entry)
{
    FileStamp stamp;
    stamp.exists = entry.value(QStringLiteral("exists")).toBool();
    stamp.device = dev_t(entry.value(QStringLiteral("device")).toString().toULongLong());
    stamp.inode = ino_t(entry.value(QStringLiteral("inode")).toString().toULongLong());
    stamp.size = entry.value(QStringLiteral("size")).toString().toLongLong();
    stamp.modified = entry.value(QStringLiteral("modified")).toString().toLongLong();
    return stamp;
}

// A file made as the record notes it: the stamp's numbers as text.
QJsonObject withMadeStamp(QJsonObject entry, const MadeStamp &stamp)
{
    entry.insert(QStringLiteral("device"), QString::number(stamp.device));
    entry.insert(QStringLiteral("inode"), QString::number(stamp.inode));
    entry.insert(QStringLiteral("size"), QString::number(stamp.size));
    entry.insert(QStringLiteral("modified"), QString::number(stamp.modified));
    entry.insert(QStringLiteral("changed"), QString::number(stamp.changed));
    return entry;
}

// A file noted without the time of its last change (by an earlier version)
// is never taken for the one made.
MadeStamp madeStampOf(const QJsonObject &entry)
{
    MadeStamp stamp;
    const auto number = [&entry](const char *key, bool *valid) {
        return entry.value(QLatin1String(key)).toString().toLongLong(valid);
    };
    bool valid[5] = {};
    stamp.device = entry.value(QStringLiteral("device")).toString().toULongLong(&valid[0]);
    stamp.inode = entry.value(QStringLiteral("inode")).toString().toULongLong(&valid[1]);
    stamp.size = number("size", &valid[2]);
    stamp.modified = number("modified", &valid[3]);
    stamp.changed = number("changed", &valid[4]);
    stamp.exists = std::all_of(std::begin(valid), std::end(valid), [](bool value) { return value; });
    return stamp;
}

QByteArray lineOf(const QJsonObject &entry)
{
    return QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
}

// Whether the file worked towards, whole as made, took a name: it is not
// found as the unfinished write it was before (it stands at its own name, or
// under another the author gave it since, or was moved away). Looked for in
// the folder it was written into.
bool workFileNamed(const QString &path, const FileStamp &made)
{
    const QDir folder(QFileInfo(path).absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const FileStamp there = FileStamp::of(folder.filePath(name));
        if (there.exists && there.device == made.device && there.inode == made.inode)
            return !isUnfinishedWrite(name);
    }
    return true;
}

// Removes what the record at path names; false when a file it names could
// not be removed, for the next to try again.
bool tidyRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestRecord)
        return false;
    QString workFile;
    FileStamp workBefore;
    // The file worked towards once it was whole, if it got so far.
    std::optional<QPair<QString, FileStamp>> workWhole;
    QStringList folders;
    QStringList writing;
    QList<QPair<QString, MadeStamp>> made;
    // Each line is written whole, with its end: a kill cuts the last one
    // short at most, which is then no entry. Any other line that is no
    // entry was damaged since, and says nothing of what the run did.
    bool damaged = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool cutShort = i + 1 == lines.size();
        const QJsonObject entry = QJsonDocument::fromJson(lines.at(i)).object();
        if (entry.contains(QStringLiteral("work"))) {
            workFile = entry.value(QStringLiteral("work")).toString();
            workBefore = stampOf(entry);
        } else if (entry.contains(QStringLiteral("workWhole"))) {
            workWhole.emplace(entry.value(QStringLiteral("workWhole")).toString(), stampOf(entry));
        } else if (entry.contains(QStringLiteral("folder"))) {
            folders << entry.value(QStringLiteral("folder")).toString();
        } else if (entry.contains(QStringLiteral("writing"))) {
            writing << entry.value(QStringLiteral("writing")).toString();
        } else if (entry.contains(QStringLiteral("made"))) {
            made.append({entry.value(QStringLiteral("made")).toString(), madeStampOf(entry)});
        } else if (!cutShort) {
            damaged = true;
        }
    }
    // The work was done, or may have been: what was made for it is its own
    // now. A record of an earlier version tells it by the work file alone.
    const bool done = damaged
                      || (workWhole ? workFileNamed(workWhole->first, workWhole->second)
                                    : !workFile.isEmpty() && FileStamp::of(workFile) != workBefore);
    bool removed = true;
    if (!done) {
        for (const auto &file : std::as_const(made)) {
            if (file.second.standsAt(file.first) && ::unlink(QFile::encodeName(file.first).constData()) != 0
                && errno != ENOENT)
                removed = false;
        }
    }
    if (!workFile.isEmpty())
        writing << QFileInfo(workFile).absolutePath();
    if (workWhole)
        writing << QFileInfo(workWhole->first).absolutePath();
    writing.removeDuplicates();
    for (const QString &folder : std::as_const(writing)) {
        if (!folder.isEmpty())
            removeUnfinishedWrites(folder);
    }
    if (!done) {
        // Each below the folders that hold it; a folder that holds
        // anything stays.
        std::sort(folders.begin(), folders.end(), std::greater<QString>());
        for (const QString &folder : std::as_const(folders)) {
            if (!folder.isEmpty())
                ::rmdir(QFile::encodeName(folder).constData());
        }
    }
    return removed;
}

} // namespace

MadeFilesRecord::MadeFilesRecord()
    : m_folder(recordFolder())
{
}

MadeFilesRecord::~MadeFilesRecord()
{
    end();
}

void MadeFilesRecord::end()
{
    m_refused = true;
    if (m_handle < 0)
        return;
    ::close(m_handle);
    m_handle = -1;
    ::unlink(QFile::encodeName(m_path).constData());
}

void MadeFilesRecord::setWorkFile(const QString &path)
{
    // Written with the first thing made: a run that makes nothing leaves
    // no record.
    m_workPath = path;
    m_workLine = lineOf(withStamp({{QStringLiteral("work"), path}}, FileStamp::of(path)));
}

void MadeFilesRecord::folderToMake(const QString &folder)
{
    note(lineOf({{QStringLiteral("folder"), folder}}));
}

void MadeFilesRecord::writingInto(const QString &folder)
{
    note(lineOf({{QStringLiteral("writing"), folder}}));
}

void MadeFilesRecord::fileMade(const QString &path, const MadeStamp &made)
{
    note(lineOf(withMadeStamp({{QStringLiteral("made"), path}}, made)));
}

void MadeFilesRecord::workFileWhole(const FileStamp &made)
{
    // A run that made nothing leaves no record, and starts none now.
    if (m_handle >= 0)
        write(lineOf(withStamp({{QStringLiteral("workWhole"), m_workPath}}, made)));
}

void MadeFilesRecord::note(const QByteArray &line)
{
    if (m_refused)
        return;
    if (m_handle < 0) {
        if (m_folder.isEmpty() || !QDir().mkpath(m_folder)) {
            m_refused = true;
            return;
        }
        for (int attempt = 0; attempt < 100 && m_handle < 0; ++attempt) {
            const QString name = recordPrefix + processStamp()
                                 + QStringLiteral("-%1").arg(QRandomGenerator::global()->generate64(), 16, 16,
                                                              QLatin1Char('0'))
                                 + recordSuffix;
            m_path = m_folder + QLatin1Char('/') + name;
            m_handle = ::open(QFile::encodeName(m_path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
            if (m_handle < 0 && errno != EEXIST)
                break;
        }
        if (m_handle < 0) {
            m_refused = true;
            return;
        }
        write(m_workLine);
    }
    write(line);
}

void MadeFilesRecord::write(const QByteArray &line)
{
    // A kill cuts the last line short at most: the reader passes over it.
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(m_handle, line.constData() + done, size_t(line.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

void tidyAfterKilledRuns()
{
    static QMutex guard;
    // The folder as it was when it last held no record: called before every
    // open and save, the look stays one system call while nothing changes.
    static QString emptyFolder;
    static FileStamp emptyFolderStamp;
    const QMutexLocker lock(&guard);
    const QString folder = recordFolder();
    if (folder.isEmpty())
        return;
    const FileStamp stamp = FileStamp::of(folder);
    if (folder == emptyFolder && stamp == emptyFolderStamp)
        return;
    const QStringList records = QDir(folder).entryList({recordPrefix + QLatin1Char('*') + recordSuffix},
                                                       QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    emptyFolder = records.isEmpty() ? folder : QString();
    emptyFolderStamp = stamp;
    for (const QString &name : records) {
        if (!madeByEndedProcess(name, recordPrefix, recordSuffix))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (tidyRecord(path))
            ::unlink(QFile::encodeName(path).constData());
    }
}
