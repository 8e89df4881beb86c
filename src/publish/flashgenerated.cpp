#include "publish/flashgenerated.h"

#include "document/atomicwrite.h"
#include "document/lxdocument.h"
#include "document/sanitizedfilename.h"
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

QString generatedPicturePath(const LxDocument &document, const QString &itemName, const QString &suffix)
{
    const QString folder = generatedPictureFolder(document);
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + sanitizedFileName(itemName) + suffix;
}

bool FlashItemWriter::saveGeneratedPicture(const QImage &image, const QString &path)
{
    if (image.isNull())
        return true;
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
