/*
 * Stores pictures drawn during a Flash publish and gives back the name the description uses.
 * generatedPicture reserves a name, has writeDrawnPicture store the image under it, and registers
 * the resulting file. The project's generated folder is tried first, then the run's temporary
 * folder; a failure is reported only when neither can take the picture.
 */
#include "publish/flashgenerated.h"

#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/sanitizedfilename.h"
#include "document/xmlsafetext.h"
#include "publish/flashitemwriter.h"
#include "publish/flashpublisher.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

QString generatedPictureFolder(const LxDocument &document)
{
    return QDir(document.projectFolder()).filePath(QStringLiteral("resource/image/generated"));
}

QString FlashItemWriter::generatedPicture(const QImage &image, const QString &itemName, const QString &suffix)
{
    // Nothing drawn is nothing to name: the tour never asks for a picture
    // that is not there.
    if (image.isNull())
        return QString();
    const QString name = publisher.m_fileNames.reserve(sanitizedFileName(itemName) + suffix);
    const QString path = publisher.writeDrawnPicture(image, name);
    if (path.isEmpty())
        return QString();
    // Registers the path that was written, which may lie in the temporary folder.
    registerResource(path);
    return xmlSafeText(name);
}

QString FlashPublisher::writeDrawnPicture(const QImage &image, const QString &name)
{
    QString path = generatedPictureFolder(*document) + QLatin1Char('/') + name;
    QString error;
    if (!writePictureAtomically(path, image, &error, document->projectFolder())) {
        QTemporaryDir *folder = runFolder();
        if (!folder) {
            // No second write was tried, so the error is still the first one's.
            fail(path, error);
            return QString();
        }
        path = folder->filePath(name);
        if (!writePictureAtomically(path, image, &error)) {
            fail(path, error);
            return QString();
        }
    }
    // Recorded only now, when the path is final.
    m_fileNames.assign(path, name);
    m_drawnPictures.insert(QDir::cleanPath(path));
    return path;
}
