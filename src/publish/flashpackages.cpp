#include "publish/flashpackages.h"

#include "publish/zippackagewriter.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FlashPackages {

namespace {

QString packageError(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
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

        ZipPackageWriter zip(zipPath);
        if (!zip.open()) {
            qWarning("testCreate(): zip.open(): %s", qPrintable(zip.errorString()));
            report.errors << packageError(zipPath,
                                          QStringLiteral("cannot create the package: %1").arg(zip.errorString()));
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
            qDebug() << QFileInfo(path).baseName();
            // The entry takes the time and permissions of the file it
            // holds, and is a file whatever the path is: a link packed as a
            // link would unpack as one that leads nowhere.
            if (!zip.addFile(input, path, entryName)) {
                qWarning("testCreate(): outFile.write(): %s", qPrintable(zip.errorString()));
                report.errors << (zip.inputFailed()
                                      ? packageError(path, zip.errorString())
                                      : packageError(zipPath, QStringLiteral("cannot store this file (%1): %2")
                                                                  .arg(zip.errorString(),
                                                                       QDir::toNativeSeparators(path))));
                break;
            }
        }
        if (!zip.close()) {
            qWarning("testCreate(): zip.close(): %s", qPrintable(zip.errorString()));
            report.errors << packageError(zipPath,
                                          QStringLiteral("cannot close the package: %1").arg(zip.errorString()));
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
