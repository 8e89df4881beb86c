#include "publish/flashpackages.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

        QuaZip zip(zipPath);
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
