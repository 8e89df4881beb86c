#include "app/sampleprojects.h"

#include "document/madeondisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Copies the folder's files and folders into target, which must not exist,
// for the project whose folder is project; links are left out.
bool copyFolderInto(const QString &source, const QString &target, const QString &project)
{
    if (!QDir().mkdir(target))
        return false;
    MadeOnDisk::noteFolder(target, project);
    const QDir from(source);
    const QDir to(target);
    const QFileInfoList entries
        = from.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString copy = to.filePath(entry.fileName());
        if (entry.isDir() ? !copyFolderInto(entry.filePath(), copy, project) : !QFile::copy(entry.filePath(), copy))
            return false;
        // A copy of a read-only shipped file is the author's to change.
        if (!entry.isDir()) {
            QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner | QFile::ReadOwner);
            MadeOnDisk::noteFile(copy, project);
        }
    }
    return true;
}

} // namespace

const SampleProject sampleProjects[sampleProjectCount] = {
    // Each under a name of its own: the file's name is the window's title and
    // names the tour and its output folder.
    {"Shop", "Shop", "Shop.lx"},
    {"Shop for Mobile", "ShopMobile", "ShopMobile.lx"},
    {"WebMap", "WebMap", "WebMap.lx"},
};

QString sampleFolder(const QString &applicationFolder)
{
    return QDir::toNativeSeparators(applicationFolder + QDir::separator() + QStringLiteral("sample"));
}

QString sampleProjectPath(int index, const QString &applicationFolder)
{
    const SampleProject &sample = sampleProjects[index];
    return sampleFolder(applicationFolder) + QDir::separator() + QString::fromUtf8(sample.folder)
           + QDir::separator() + QString::fromUtf8(sample.fileName);
}

QString copySampleToWorkSpace(int index, const QString &applicationFolder, const QString &workSpace,
                              QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return QString();
    };
    const SampleProject &sample = sampleProjects[index];
    const QString shipped = sampleFolder(applicationFolder) + QDir::separator() + QString::fromUtf8(sample.folder);
    const QString shippedFile = sampleProjectPath(index, applicationFolder);
    if (!QFileInfo(shippedFile).isFile())
        return fail(QCoreApplication::translate("StartPageDlg", "The sample %1 is missing.").arg(shippedFile));
    if (workSpace.isEmpty() || !QDir().mkpath(workSpace)) {
        return fail(QCoreApplication::translate("StartPageDlg", "The work space %1 cannot be made.")
                        .arg(QDir::toNativeSeparators(workSpace)));
    }
    QString target;
    for (int number = 1;; ++number) {
        const QString name = QString::fromUtf8(sample.folder) + (number > 1 ? QString::number(number) : QString());
        target = QDir(workSpace).filePath(name);
        if (!QFileInfo::exists(target))
            break;
    }
    if (!copyFolderInto(shipped, target, target)) {
        // Only what this copy made is removed.
        MadeOnDisk::removeInside(target);
        return fail(QCoreApplication::translate("StartPageDlg", "The sample %1 cannot be copied into %2.")
                        .arg(QString::fromUtf8(sample.name), QDir::toNativeSeparators(target)));
    }
    return QDir::toNativeSeparators(QDir(target).filePath(QString::fromUtf8(sample.fileName)));
}
