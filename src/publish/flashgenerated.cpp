#include "publish/flashgenerated.h"

#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/sanitizedfilename.h"
#include "document/xmlsafetext.h"
#include "publish/flashitemwriter.h"
#include "publish/flashpublisher.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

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
    const QString folder = generatedPictureFolder(*publisher.document);
    QDir().mkpath(folder);
    const QString name = publisher.reserveGeneratedName(folder, sanitizedFileName(itemName) + suffix);
    const QString path = folder + QLatin1Char('/') + name;
    if (!saveGeneratedPicture(image, path))
        return QString();
    registerResource(path);
    return xmlSafeText(name);
}

bool FlashItemWriter::saveGeneratedPicture(const QImage &image, const QString &path)
{
    QString error;
    const bool written = writeFileAtomically(path, [&image, &error, &path](QIODevice &file) {
        // The format the name promises: a combo box's strips are JPEG.
        const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
        QImageWriter writer(&file, QImageWriter::supportedImageFormats().contains(suffix) ? suffix : "png");
        if (writer.write(image))
            return true;
        error = writer.errorString();
        return false;
    }, &error);
    if (!written)
        publisher.fail(path, error.isEmpty() ? QStringLiteral("the picture could not be written") : error);
    return written;
}
