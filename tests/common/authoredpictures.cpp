/*
 * Encodes test pictures in memory and writes them out in the form a text names, and works out how
 * such pictures ought to look. write() drops transparency, tags the colour space where the form
 * asks for one and encodes; a turned JPEG also gets an Exif segment spliced in. turned() and
 * inSRgb() work on pixels already decoded, so what they expect doesn't rest on a reader's own
 * turning. An empty byte array means a failed encoding throughout.
 */
#include "authoredpictures.h"

#include "picturesbyformat.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageReader>
#include <QImageWriter>

namespace AuthoredPictures {

namespace {

// An empty result is the only sign of failure, so partly written bytes are dropped rather than
// returned.
QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(picture) ? bytes : QByteArray();
}

// Only labels the picture: the pixel values stay as they are, and it is their meaning that
// changes. Converting them would keep the look instead.
QImage withSpace(QImage picture, QColorSpace::NamedColorSpace space)
{
    picture.setColorSpace(space);
    return picture;
}

} // namespace

QByteArray jpegWithOrientation(const QImage &picture, int orientation)
{
    QByteArray jpeg = encoded(picture, "jpeg");
    if (jpeg.size() < 2)
        return QByteArray();
    // An Exif segment holding one directory of one entry: the orientation,
    // big-endian, as cameras write it.
    QByteArray exif("Exif\0\0", 6);
    // Append keeps the six bytes already in exif; the TIFF structure follows them.
    QDataStream stream(&exif, QIODevice::Append);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.writeRawData("MM", 2);
    // The directory offset counts from the "MM", not from the start of exif: the TIFF header takes
    // 8 bytes, so the directory follows at 8.
    stream << quint16(42) << quint32(8) << quint16(1);
    // The value field is four bytes wide; a short sits in its first two, and the last zero fills
    // the rest.
    stream << quint16(0x0112) << quint16(3) << quint32(1) << quint16(orientation) << quint16(0);
    stream << quint32(0);
    QByteArray segment("\xFF\xE1", 2);
    // A JPEG segment's length counts its own two bytes but not the marker: exif holds 32 bytes
    // here, so 34 is written, as 00 22.
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    // The first two bytes are the start-of-image marker, which must stay first.
    jpeg.insert(2, segment + exif);
    return jpeg;
}

bool write(const QString &form, const QImage &picture, const QString &path)
{
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    // The orientation is the last word of the form, counted from 0: field 2 in "JPEG turned 6",
    // field 4 in "Adobe RGB JPEG turned 6".
    if (form == u"plain PNG")
        bytes = encoded(opaque, "png");
    else if (form == u"TIFF")
        bytes = encoded(opaque, "tiff");
    else if (form.startsWith(u"JPEG turned "))
        bytes = jpegWithOrientation(opaque, form.section(QLatin1Char(' '), 2).toInt());
    else if (form.startsWith(u"Adobe RGB JPEG turned "))
        bytes = jpegWithOrientation(withSpace(opaque, QColorSpace::AdobeRgb),
                                    form.section(QLatin1Char(' '), 4).toInt());
    else if (form == u"Adobe RGB JPEG")
        bytes = encoded(withSpace(opaque, QColorSpace::AdobeRgb), "jpeg");
    else if (form == u"Display P3 PNG")
        bytes = encoded(withSpace(opaque, QColorSpace::DisplayP3), "png");
    else if (form == u"Adobe RGB TIFF")
        bytes = encoded(withSpace(opaque, QColorSpace::AdobeRgb), "tiff");
    else if (form == u"sRGB JPEG")
        bytes = encoded(withSpace(opaque, QColorSpace::SRgb), "jpeg");
    else if (form == u"BMP")
        bytes = encoded(opaque, "bmp");
    else if (form == u"GIF")
        return PicturesByFormat::write(QStringLiteral("gif"), opaque, path);
    // A form not listed above leaves bytes empty, so it gives false and no file is written.
    return !bytes.isEmpty() && TestSupport::writeFile(path, bytes);
}

QImage stored(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

QImage turned(const QImage &picture, int orientation)
{
    const int w = picture.width();
    const int h = picture.height();
    const bool across = orientation >= 5;
    QImage shown(across ? QSize(h, w) : QSize(w, h), picture.format());
    // A newly made QImage carries no colour space, and copying pixels doesn't bring it along.
    shown.setColorSpace(picture.colorSpace());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // The stored pixel that shows at (x, y).
            QPoint from(x, y);
            // With 6, a stored picture 3 wide and 2 high shows as 2 by 3: (1, 0) takes stored (0,
            // 0), so the top left corner lands at the top right.
            switch (orientation) {
            case 2: from = QPoint(w - 1 - x, y); break;
            case 3: from = QPoint(w - 1 - x, h - 1 - y); break;
            case 4: from = QPoint(x, h - 1 - y); break;
            case 5: from = QPoint(y, x); break;
            case 6: from = QPoint(y, h - 1 - x); break;
            case 7: from = QPoint(w - 1 - y, h - 1 - x); break;
            case 8: from = QPoint(w - 1 - y, x); break;
            default: break;
            }
            shown.setPixel(x, y, picture.pixel(from));
        }
    }
    return shown;
}

int undoing(int orientation)
{
    return orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
}

QImage inSRgb(QImage picture)
{
    picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Without a valid colour space there is nothing to convert from; the values are then taken as
    // sRGB already.
    if (picture.colorSpace().isValid())
        picture.convertToColorSpace(QColorSpace::SRgb);
    picture.setColorSpace(QColorSpace());
    return picture;
}

QString whyNotShownAsStored(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    if (format != "jpeg" && format != "png" && format != "gif")
        return QStringLiteral("a picture of the format \"%1\"").arg(QString::fromLatin1(format));
    // This is known from the header, before any pixels are decoded. A tag of 1 counts as no
    // transformation and passes.
    if (reader.transformation() != QImageIOHandler::TransformationNone)
        return QStringLiteral("turned by its orientation tag (%1)").arg(int(reader.transformation()));
    const QImage picture = reader.read();
    if (picture.isNull())
        return QStringLiteral("no picture that decodes");
    const QColorSpace space = picture.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        return QStringLiteral("in the colours of %1").arg(space.description());
    return QString();
}

} // namespace AuthoredPictures
