#include "publish/outputfolder.h"

#include "document/lxdocument.h"

#include <QDir>

QString publishOutputFolder(const LxDocument &document)
{
    return projectFilePath(document, document.publishSettings.outputPath);
}

QString projectFilePath(const LxDocument &document, const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString projectFolder = document.projectFolder();
    const QDir base(projectFolder.isEmpty() ? QDir::currentPath() : projectFolder);
    return QDir::cleanPath(base.absoluteFilePath(QDir::fromNativeSeparators(path)));
}
