#include "publish/flashpackages.h"

#include "document/atomicwrite.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

namespace FlashPackages {

namespace {

constexpr qint64 CopyChunkSize = 256 * 1024;

QString packageError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString zipError(const char *what, int code)
{
    return QStringLiteral("%1 (zip error %2)").arg(QLatin1String(what)).arg(code);
}

// Stores one file as an entry of the open zip. False with errors extended
// when the package should end here.
bool storeFile(QuaZip &zip, const QString &zipPath, QFile &input, const QString &entryName, QStringList &errors)
{
    const QString path = input.fileName();
    const QFileInfo info(path);
    qDebug() << info.baseName();

    // Stored, not deflated: the viewer reads the entries as they lie. The
    // entry takes the time and permissions of the file it holds, and is a
    // file whatever the path is: a link packed as a link would unpack as
    // one that leads nowhere.
    QuaZipNewInfo entryInfo(entryName);
    entryInfo.setFileDateTime(path);
    entryInfo.setPermissions(info.permissions());
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, entryInfo, nullptr, 0, 0, 0, false, -15, 8, 0)) {
        qWarning("testCreate(): outFile.open(): %d", entry.getZipError());
        errors << packageError(zipPath, zipError("cannot add an entry for this file", entry.getZipError())
                                            + QStringLiteral(": ") + QDir::toNativeSeparators(path));
        return false;
    }
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(CopyChunkSize);
        if (input.error() != QFileDevice::NoError) {
            errors << packageError(path, input.errorString());
            return false;
        }
        if (entry.write(chunk) != chunk.size() || entry.getZipError() != 0) {
            qWarning("testCreate(): outFile.putChar(): %d", entry.getZipError());
            errors << packageError(zipPath, zipError("cannot write the entry of this file", entry.getZipError())
                                                + QStringLiteral(": ") + QDir::toNativeSeparators(path));
            return false;
        }
    }
    entry.close();
    if (entry.getZipError() != 0) {
        qWarning("testCreate(): outFile.close(): %d", entry.getZipError());
        errors << packageError(zipPath, zipError("cannot close the entry of this file", entry.getZipError())
                                            + QStringLiteral(": ") + QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// Copies what is left of from to to, in order; false with the reason.
bool copyInOrder(QIODevice &from, QIODevice &to, QString *reason)
{
    for (;;) {
        const QByteArray chunk = from.read(CopyChunkSize);
        if (chunk.isEmpty()) {
            if (from.atEnd())
                return true;
            *reason = from.errorString();
            return false;
        }
        if (to.write(chunk) != chunk.size()) {
            *reason = to.errorString();
            return false;
        }
    }
}

// One file, whichever way its path is written.
bool sameFile(const QString &first, const QString &second)
{
    if (QDir::cleanPath(first) == QDir::cleanPath(second))
        return true;
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
}

QDir projectFolder(const QString &projectFilePath)
{
    return QFileInfo(projectFilePath).absoluteDir();
}

} // namespace

Report create(const PackageMap &packages, const std::function<bool()> &cancelRequested,
              const EntryNames &entryNames)
{
    Report report;
    for (auto package = packages.cbegin(); package != packages.cend(); ++package) {
        const QString &zipPath = package.key();
        const QList<QString> &files = package.value();
        if (files.isEmpty())
            continue;
        if (cancelRequested && cancelRequested()) {
            report.cancelled = true;
            return report;
        }

        // The package is made in the temporary folder and then written to its
        // place from its start to its end: the zip library goes back into
        // what it wrote to fill in each entry's checksum and sizes, and the
        // FAT driver through FUSE loses what is written back into a file's
        // last cluster, then refuses what comes after.
        // Nothing makes the package's folder: the writers made it.
        if (!QFileInfo(QFileInfo(zipPath).absolutePath()).isDir()) {
            report.errors << packageError(zipPath, QStringLiteral("cannot create the package: its folder is not there"));
            return report;
        }
        QTemporaryFile made(QDir::temp().filePath(QStringLiteral("skyloom-package-XXXXXX.zip")));
        if (!made.open()) {
            report.errors << packageError(zipPath, QStringLiteral("cannot make the package in %1: %2")
                                                       .arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                            made.errorString()));
            return report;
        }
        QuaZip zip(&made);
        zip.setAutoClose(false);
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate)) {
            qWarning("testCreate(): zip.open(): %d", zip.getZipError());
            report.errors << packageError(zipPath, zipError("cannot create the package", zip.getZipError()));
            return report;
        }
        // Entry name -> the file stored under it.
        QHash<QString, QString> stored;
        for (const QString &path : files) {
            // Items without a picture or hint register an empty path.
            if (path.isEmpty())
                continue;
            if (!QFileInfo(path).isFile()) {
                report.skippedFiles << path;
                continue;
            }
            const QString entryName = entryNames.value(QDir::cleanPath(path), QFileInfo(path).fileName());
            const auto holder = stored.constFind(entryName);
            if (holder != stored.cend()) {
                // Items that share a file list it once each: it is stored
                // once, as an unzip tool expects.
                if (sameFile(holder.value(), path))
                    continue;
                // The viewer finds an entry by its name: one of the two
                // would show in place of the other.
                report.errors << packageError(zipPath, QStringLiteral("%1 and %2 would both be stored as %3")
                                                           .arg(QDir::toNativeSeparators(holder.value()),
                                                                QDir::toNativeSeparators(path), entryName));
                continue;
            }
            // A file that went unreadable since it was listed is named, as
            // one that went missing is; the package goes on without it.
            QFile input(path);
            if (!input.open(QIODevice::ReadOnly)) {
                qWarning("testCreate(): inFile.open(): %s", input.errorString().toLocal8Bit().constData());
                report.unreadableFiles.append({path, input.errorString()});
                continue;
            }
            stored.insert(entryName, path);
            if (!storeFile(zip, zipPath, input, entryName, report.errors))
                break;
        }
        zip.close();
        if (zip.getZipError() != 0) {
            qWarning("testCreate(): zip.close(): %d", zip.getZipError());
            report.errors << packageError(zipPath, zipError("cannot close the package", zip.getZipError()));
            return report;
        }
        QString readFailure;
        QString placing;
        const bool placed =
            made.seek(0)
            && writeFileAtomically(
                zipPath, [&made, &readFailure](QIODevice &to) { return copyInOrder(made, to, &readFailure); },
                &placing, QFileInfo(zipPath).absolutePath());
        if (!placed) {
            const QString reason = !readFailure.isEmpty() ? readFailure
                                   : !placing.isEmpty()   ? placing
                                                          : made.errorString();
            qWarning("testCreate(): %s", qPrintable(reason));
            report.errors << packageError(zipPath, QStringLiteral("cannot write the package: %1").arg(reason));
            return report;
        }
    }
    return report;
}

QString relativeToProject(const QString &projectFilePath, const QString &path)
{
    return projectFolder(projectFilePath).relativeFilePath(path);
}

QString absoluteInProject(const QString &projectFilePath, const QString &path)
{
    return projectFolder(projectFilePath).absoluteFilePath(path);
}

} // namespace FlashPackages
