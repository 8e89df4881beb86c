#include "document/picturememory.h"

#include "document/picturefile.h"

#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

bool isThirtyTwoBit(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// Rows of a picture that far across copied between two looks at a stop:
// a few megabytes.
int copiedBandRows(int width)
{
    return std::max(1, (4 << 20) / std::max(1, width * 4));
}

// What Qt's own conversions and scaling carry over besides the pixels.
void keepDetails(QImage &image, const QImage &from)
{
    image.setColorSpace(from.colorSpace());
    image.setDotsPerMeterX(from.dotsPerMeterX());
    image.setDotsPerMeterY(from.dotsPerMeterY());
    image.setOffset(from.offset());
    image.setDevicePixelRatio(from.devicePixelRatio());
    for (const QString &key : from.textKeys())
        image.setText(key, from.text(key));
}

// An empty image with rows bytesPerLine apart (0: packed), on large pages
// when asked (null where the system offers none). Within the reader's limit
// only when asked: a picture already in memory may be copied whatever its
// size.
QImage allocate(const QSize &size, QImage::Format format, qsizetype bytesPerLine, bool largePages,
                bool withinReaderLimit)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (!size.isValid() || size.isEmpty() || depth == 0)
        return QImage();
    const size_t packed = (size_t(size.width()) * size_t(depth) + 31) / 32 * 4;
    const size_t rowBytes = bytesPerLine > 0 ? size_t(bytesPerLine) : packed;
    if (rowBytes < packed || rowBytes % 4 != 0 || rowBytes > size_t(std::numeric_limits<int>::max()))
        return QImage();
    const size_t bytes = rowBytes * size_t(size.height());
    const int limitMiB = QImageReader::allocationLimit();
    if (withinReaderLimit && limitMiB > 0 && bytes > size_t(limitMiB) * 1024 * 1024)
        return QImage();
    void *buffer = nullptr;
    if (largePages) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
        constexpr size_t largePage = size_t(2) << 20;
        if (bytes < largePage)
            return QImage();
        const size_t rounded = (bytes + largePage - 1) / largePage * largePage;
        buffer = std::aligned_alloc(largePage, rounded);
        if (buffer)
            madvise(buffer, rounded, MADV_HUGEPAGE);
#endif
    } else {
        buffer = std::malloc(bytes);
    }
    if (!buffer)
        return QImage();
    return QImage(static_cast<uchar *>(buffer), size.width(), size.height(), qsizetype(rowBytes), format,
                  [](void *pixels) { std::free(pixels); }, buffer);
}

} // namespace

QImage PictureMemory::emptyImage(const QSize &size, QImage::Format format, qsizetype bytesPerLine,
                                 bool onLargePages)
{
    return allocate(size, format, bytesPerLine, onLargePages, true);
}

int PictureMemory::spreadStride(int width)
{
    constexpr int64_t setSpan = 4096;   // the bytes the first-level cache's sets span
    constexpr int64_t line = 64;
    const auto sharesSets = [](int64_t rowBytes) {
        for (int64_t k = 1; k < 16; ++k) {
            const int64_t offset = (k * rowBytes) % setSpan;
            if (offset < line || offset > setSpan - line)
                return true;
        }
        return false;
    };
    if (width <= 0)
        return width;
    // A line more per row moves the next rows a set on: this ends within a
    // set span's worth of lines.
    int64_t stride = width;
    for (int k = 0; k < setSpan / line && sharesSets(stride * 4); ++k)
        stride += line / 4;
    return sharesSets(stride * 4) || stride > std::numeric_limits<int>::max() / 4 ? width : int(stride);
}

QImage PictureMemory::withSpreadRows(const QImage &image, const std::atomic<bool> *stop)
{
    if (image.isNull() || !isThirtyTwoBit(image.format()))
        return image;
    const int stride = spreadStride(image.width());
    if (qsizetype(stride) * 4 == image.bytesPerLine())
        return image;
    QImage spread = allocate(image.size(), image.format(), qsizetype(stride) * 4, false, false);
    if (spread.isNull())
        return image;
    const size_t rowBytes = size_t(image.width()) * 4;
    const int band = copiedBandRows(image.width());
    for (int y = 0; y < image.height(); ++y) {
        if (y % band == 0 && PictureFile::stopsBefore(stop, PictureFile::ReadStep::FormatConversion))
            return QImage();
        std::memcpy(spread.scanLine(y), image.constScanLine(y), rowBytes);
    }
    keepDetails(spread, image);
    return spread;
}

QImage PictureMemory::converted(QImage image, QImage::Format format, bool spreadRows, const std::atomic<bool> *stop)
{
    if (image.isNull())
        return QImage();
    if (image.format() == format)
        return spreadRows ? withSpreadRows(image, stop) : image;
    const qsizetype spreadBytes = spreadRows && isThirtyTwoBit(format) ? qsizetype(spreadStride(image.width())) * 4 : 0;
    // Pixels of the same size are converted where they lie, as a picture
    // Qt holds alone converts.
    const bool inPlace = QImage::toPixelFormat(format).bitsPerPixel() == image.depth()
                         && (spreadBytes == 0 || spreadBytes == image.bytesPerLine()) && image.depth() >= 8;
    QImage made;
    if (!inPlace)
        made = allocate(image.size(), format, spreadBytes, false, false);
    QImage &result = inPlace ? image : made;
    // Where the picture is shared, this copies it.
    uchar *bits = result.bits();
    if (!bits)
        return QImage();
    const uchar *from = inPlace ? bits : image.constBits();
    const size_t rowBytes = (size_t(image.width()) * size_t(QImage::toPixelFormat(format).bitsPerPixel()) + 7) / 8;
    // Under 65536 pixels a band, which Qt converts on the calling thread.
    const int rows = std::max(1, 65535 / image.width());
    const QList<QRgb> colours = image.colorTable();
    for (int y = 0; y < image.height(); y += rows) {
        if (PictureFile::stopsBefore(stop, PictureFile::ReadStep::FormatConversion))
            return QImage();
        const int bandRows = std::min(rows, image.height() - y);
        QImage band(from + qsizetype(y) * image.bytesPerLine(), image.width(), bandRows, image.bytesPerLine(),
                    image.format());
        if (!colours.isEmpty())
            band.setColorTable(colours);
        const QImage done = band.convertToFormat(format);
        if (done.isNull())
            return QImage();
        for (int row = 0; row < bandRows; ++row)
            std::memcpy(bits + qsizetype(y + row) * result.bytesPerLine(), done.constScanLine(row), rowBytes);
    }
    if (inPlace) {
        image.reinterpretAsFormat(format);
        return image;
    }
    keepDetails(made, image);
    return made;
}

QImage PictureMemory::scaled(const QImage &image, const QSize &size)
{
    if (image.isNull() || size.isEmpty())
        return QImage();
    if (image.size() == size)
        return image;
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB16:
        // Scaled by Qt on the calling thread.
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    default:
        break;
    }
    // Qt paints the others through the scale, and hands the rows of a
    // piece of more than 95 rows to its pool: painted here, a band of rows
    // at a time, through the same scale.
    constexpr int bandRows = 64;
    QImage result = allocate(size, image.format(), 0, false, false);
    if (result.isNull())
        return QImage();
    result.setColorTable(image.colorTable());
    keepDetails(result, image);
    const QTransform scale = QImage::trueMatrix(
        QTransform::fromScale(qreal(size.width()) / image.width(), qreal(size.height()) / image.height()),
        image.width(), image.height());
    uchar *bits = result.bits();
    for (int y = 0; y < size.height(); y += bandRows) {
        QImage band(bits + qsizetype(y) * result.bytesPerLine(), size.width(), std::min(bandRows, size.height() - y),
                    result.bytesPerLine(), result.format());
        QPainter painter(&band);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setTransform(scale * QTransform::fromTranslate(0, -y));
        painter.drawImage(QPoint(0, 0), image);
    }
    return result;
}

QImage PictureMemory::readWithSpreadRows(QImageReader &reader, const std::atomic<bool> *stop)
{
    // The reader decodes into an image of the picture's own size and format
    // when it is given one, and makes its own otherwise. The format a
    // broken file's header gives may be no format at all, so it is not
    // asked: most panoramas decode to RGB32, the rest are spread after.
    // Only the readers that put each row where the image has it are handed
    // spread rows: TIFF's fills the image as one packed raster, which rows
    // spread apart shear.
    static const QList<QByteArray> fillingRowByRow = {QByteArrayLiteral("jpeg"), QByteArrayLiteral("jpg"),
                                                      QByteArrayLiteral("png"), QByteArrayLiteral("bmp"),
                                                      QByteArrayLiteral("dib")};
    const QSize size = reader.size();
    QImage image;
    if (size.isValid() && spreadStride(size.width()) != size.width()
        && fillingRowByRow.contains(reader.format().toLower()))
        image = emptyImage(size, QImage::Format_RGB32, qsizetype(spreadStride(size.width())) * 4, false);
    if (!PictureFile::decode(reader, &image, nullptr, stop))
        return QImage();
    return withSpreadRows(image, stop);
}
