/*
 * Resolves paths held by a project against its folder and derives the published page's file name
 * from the project's name.
 */
#include "publish/outputfolder.h"

#include "document/lxdocument.h"
#include "document/sanitizedfilename.h"

#include <QDir>
#include <QFileInfo>

QString publishOutputFolder(const LxDocument &document)
{
    return projectFilePath(document, document.publishSettings.outputPath);
}

QString projectFilePath(const LxDocument &document, const QString &path)
{
    // Left to go on, an empty path would resolve to the base folder itself.
    if (path.isEmpty())
        return QString();
    const QString projectFolder = document.projectFolder();
    const QDir base(projectFolder.isEmpty() ? QDir::currentPath() : projectFolder);
    return QDir::cleanPath(base.absoluteFilePath(QDir::fromNativeSeparators(path)));
}

QString publishedPageName(const QString &projectName)
{
    const QString extension = QStringLiteral(".html");
    // Only the part after the last dot is dropped: "a.b.c" gives "a.b.html".
    QString name = QFileInfo(sanitizedFileName(projectName, extension.size())).completeBaseName();
    // A project without a name would give a hidden ".html".
    if (name.isEmpty())
        name = QStringLiteral("index");
    return name + extension;
}
