#include "document/picturefile.h"

#include "document/jpegrows.h"
#include "document/picturememory.h"
#include "document/regularfile.h"
#include "document/userpreferences.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QTransform>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

PictureFile::StopObserver &stopObserver()
{
    static PictureFile::StopObserver observer;
    return observer;
}

// The four bytes a pixel that the viewers and the publishers hold.
constexpr quint64 bytesPerDecodedPixel = 4;

quint64 decodeLimitBytes()
{
    const int limitMiB = QImageReader::allocationLimit();
    return limitMiB > 0 ? quint64(limitMiB) * 1024 * 1024 : 0;
}

// The spellings of the names of one format's files, as Qt's readers name
// the format either way.
const QList<QList<QByteArray>> spellings = {
    {QByteArrayLiteral("jpeg"), QByteArrayLiteral("jpg")},
    {QByteArrayLiteral("tif"), QByteArrayLiteral("tiff")},
};

bool turns(QImageReader &reader)
{
    return reader.autoTransform() && reader.transformation() != QImageIOHandler::TransformationNone;
}

// The formats whose pixels a colour transform changes where they lie, a
// band of rows as well as the whole picture.
bool convertsInPlace(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_RGBX32FPx4:
    case QImage::Format_RGBA32FPx4:
    case QImage::Format_RGBA32FPx4_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Brings the picture's colours from its colour space into sRGB and leaves it
// without one. A band of rows at a time, on this thread: Qt converts a large
// picture on the threads of its pool, and waits for ever for one the system
// refused to start. True when the pixels changed; false with a null image
// when memory for a picture of another format ran out, or once stop is set.
bool convertToSRgb(QImage &image, const std::atomic<bool> *stop)
{
    const QColorSpace space = image.colorSpace();
    if (!space.isValid())
        return false;
    image.setColorSpace(QColorSpace());
    if (space == QColorSpace(QColorSpace::SRgb))
        return false;
    const QColorTransform transform = space.transformationToColorSpace(QColorSpace::SRgb);
    if (transform.isIdentity())
        return false;
    if (image.colorCount() > 0) {
        // A picture of few colours: its table.
        QList<QRgb> colours = image.colorTable();
        for (QRgb &colour : colours)
            colour = transform.map(colour);
        image.setColorTable(colours);
        return true;
    }
    if (!convertsInPlace(image.format())) {
        const QImage::Format wider = image.depth() > 32 ? (image.hasAlphaChannel() ? QImage::Format_RGBA64
                                                                                    : QImage::Format_RGBX64)
                                                        : (image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                   : QImage::Format_RGB32);
        image = PictureMemory::converted(std::move(image), wider, false, stop);
        if (image.isNull())
            return false;
    }
    uchar *bits = image.bits();
    if (!bits) {
        image = QImage();
        return false;
    }
    // Under 65536 pixels a band, which Qt converts on the calling thread.
    const int rows = std::max(1, 65535 / std::max(1, image.width()));
    for (int y = 0; y < image.height(); y += rows) {
        if (PictureFile::stopsBefore(stop, PictureFile::ReadStep::ColourConversion)) {
            image = QImage();
            return false;
        }
        QImage band(bits + qsizetype(y) * image.bytesPerLine(), image.width(), std::min(rows, image.height() - y),
                    image.bytesPerLine(), image.format());
        band.applyColorTransform(transform);
    }
    return true;
}

// Rows of the picture turned between two looks at a stop: a megabyte.
int turnedBandRows(const QImage &image)
{
    return std::max(1, int((qsizetype(1) << 20) / std::max<qsizetype>(1, image.bytesPerLine())));
}

// The rows of image from y on, as an image of their own that shares their
// pixels.
QImage rowsOf(const QImage &image, uchar *bits, int y, int count)
{
    return QImage(bits + qsizetype(y) * image.bytesPerLine(), image.width(), count, image.bytesPerLine(),
                  image.format());
}

void copyRows(const QImage &image, uchar *bits, int y, const QImage &rows)
{
    const size_t rowBytes = (size_t(image.width()) * size_t(image.depth()) + 7) / 8;
    for (int row = 0; row < rows.height(); ++row)
        std::memcpy(bits + qsizetype(y + row) * image.bytesPerLine(), rows.constScanLine(row), rowBytes);
}

// Mirrors or flips the picture where it lies, the top band with the bottom
// one at a time. False when memory ran out, or once stop is set.
bool mirrorInPlace(QImage &image, bool mirror, bool flip, const std::atomic<bool> *stop)
{
    uchar *bits = image.bits();
    if (!bits)
        return false;
    const int height = image.height();
    const int rows = turnedBandRows(image);
    if (!flip) {
        for (int y = 0; y < height; y += rows) {
            if (PictureFile::stopsBefore(stop, PictureFile::ReadStep::Turn))
                return false;
            const QImage mirrored = rowsOf(image, bits, y, std::min(rows, height - y)).mirrored(true, false);
            if (mirrored.isNull())
                return false;
            copyRows(image, bits, y, mirrored);
        }
        return true;
    }
    for (int y = 0; y < height / 2; y += rows) {
        if (PictureFile::stopsBefore(stop, PictureFile::ReadStep::Turn))
            return false;
        const int count = std::min(rows, height / 2 - y);
        const QImage top = rowsOf(image, bits, y, count).mirrored(mirror, true);
        const QImage bottom = rowsOf(image, bits, height - y - count, count).mirrored(mirror, true);
        if (top.isNull() || bottom.isNull())
            return false;
        copyRows(image, bits, height - y - count, top);
        copyRows(image, bits, y, bottom);
    }
    if (height % 2 != 0 && mirror) {
        const QImage middle = rowsOf(image, bits, height / 2, 1).mirrored(true, false);
        if (middle.isNull())
            return false;
        copyRows(image, bits, height / 2, middle);
    }
    return true;
}

// The picture mirrored or flipped as asked, then turned a quarter clockwise,
// a band of its rows at a time: each band becomes a band of columns. Null
// when memory ran out, or once stop is set.
QImage turnedAQuarter(const QImage &image, bool mirror, bool flip, const std::atomic<bool> *stop)
{
    // Pixels of less than a byte do not part at a band's edge; such
    // pictures are small, and turned at once.
    if (image.depth() < 8)
        return image.mirrored(mirror, flip).transformed(QTransform().rotate(90));
    const int width = image.width();
    const int height = image.height();
    QImage turned(height, width, image.format());
    if (turned.isNull())
        return QImage();
    turned.setColorTable(image.colorTable());
    turned.setColorSpace(image.colorSpace());
    turned.setDotsPerMeterX(image.dotsPerMeterX());
    turned.setDotsPerMeterY(image.dotsPerMeterY());
    const qsizetype pixelBytes = image.depth() / 8;
    const int rows = turnedBandRows(image);
    for (int y = 0; y < height; y += rows) {
        if (PictureFile::stopsBefore(stop, PictureFile::ReadStep::Turn))
            return QImage();
        const int count = std::min(rows, height - y);
        const QImage band(image.constScanLine(y), width, count, image.bytesPerLine(), image.format());
        const QImage bandTurned = band.mirrored(mirror, flip).transformed(QTransform().rotate(90));
        if (bandTurned.isNull())
            return QImage();
        // Where the band's rows lie once flipped, and so the columns they
        // turn into.
        const int flippedTop = flip ? height - y - count : y;
        const qsizetype column = height - flippedTop - count;
        for (int x = 0; x < width; ++x)
            std::memcpy(turned.scanLine(x) + column * pixelBytes, bandTurned.constScanLine(x),
                        size_t(count * pixelBytes));
    }
    return turned;
}

// The picture as a viewer shows a file that holds it turned so: mirrored or
// flipped first, then turned a quarter clockwise, as Qt's readers do. Null
// when the memory for the turned picture could not be had, or once stop is
// set.
QImage turnedAsShown(QImage image, QImageIOHandler::Transformations turn, const std::atomic<bool> *stop)
{
    const bool mirror = turn & QImageIOHandler::TransformationMirror;
    const bool flip = turn & QImageIOHandler::TransformationFlip;
    if (turn & QImageIOHandler::TransformationRotate90)
        return turnedAQuarter(image, mirror, flip, stop);
    if ((mirror || flip) && !mirrorInPlace(image, mirror, flip, stop))
        return QImage();
    return image;
}

} // namespace

PictureFile::PictureFile(const QString &path)
    : m_path(path)
{
    QFile file;
    switch (openRegularFile(path, file, &m_reason)) {
    case RegularFileOpening::Opened:
        break;
    case RegularFileOpening::Missing:
        m_problem = Missing;
        return;
    case RegularFileOpening::NotRegular:
        m_problem = NotRegular;
        return;
    case RegularFileOpening::Unreadable:
        m_problem = Unreadable;
        return;
    }
    // The content decides, never the name, and only among the formats the
    // program offers; its own pictures are PNG files whatever it offers.
    QList<QByteArray> readable = formats();
    if (path.startsWith(QLatin1Char(':')) && !readable.contains("png"))
        readable << QByteArrayLiteral("png");
    // The name's suffix is a hint: its format is tried first.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (readable.removeOne(suffix))
        readable.prepend(suffix);
    for (const QByteArray &format : std::as_const(readable)) {
        if (!file.seek(0))
            break;
        QImageReader reader;
        restrictTo(reader, format);
        reader.setDevice(&file);
        if (reader.canRead()) {
            m_format = format;
            m_size = shownSize(reader);
            m_turn = shownTurn(reader);
            break;
        }
    }
    if (m_format.isEmpty()) {
        m_problem = NotAPicture;
        return;
    }
    if (!fitsDecodeLimit(m_size))
        m_problem = TooLarge;
}

QList<QByteArray> PictureFile::formats()
{
    // Asked for each picture, on the publishers' worker threads too: worked
    // out again only when the filter changed.
    static QMutex mutex;
    static QString knownFilter;
    static QList<QByteArray> known;
    static bool worked = false;
    const QString filter = UserPreferences::instance()->ImageFilter;
    const QMutexLocker lock(&mutex);
    if (worked && filter == knownFilter)
        return known;
    // A drawing is no picture, whatever a filter offers: drawn, it shows
    // whatever other files of the author's it names.
    const QList<QByteArray> drawings = {QByteArrayLiteral("svg"), QByteArrayLiteral("svgz")};
    const QList<QByteArray> readerFormats = QImageReader::supportedImageFormats();
    known.clear();
    for (const QString &suffix : UserPreferences::filterSuffixes(filter)) {
        const QByteArray format = suffix.toLatin1();
        if (readerFormats.contains(format) && !drawings.contains(format) && !known.contains(format))
            known << format;
    }
    knownFilter = filter;
    worked = true;
    return known;
}

QString PictureFile::dialogFilter()
{
    const QString filter = UserPreferences::instance()->ImageFilter;
    const qsizetype patternsStart = filter.indexOf(QLatin1Char('('));
    QString name = (patternsStart < 0 ? filter : filter.left(patternsStart)).trimmed();
    if (name.isEmpty())
        name = tr("Image Files");
    QStringList patterns;
    const auto offer = [&patterns](const QByteArray &suffix) {
        const QString pattern = QStringLiteral("*.") + QString::fromLatin1(suffix);
        if (!patterns.contains(pattern))
            patterns << pattern;
    };
    for (const QByteArray &format : formats()) {
        offer(format);
        for (const QList<QByteArray> &names : spellings) {
            if (names.contains(format)) {
                for (const QByteArray &suffix : names)
                    offer(suffix);
            }
        }
    }
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void PictureFile::restrictTo(QImageReader &reader, const QByteArray &format)
{
    // Without a format the reader would go by the name's suffix; the
    // program names no such format.
    reader.setFormat(format.isEmpty() ? QByteArrayLiteral("none") : format);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
}

QSize PictureFile::shownSize(QImageReader &reader)
{
    QSize size = reader.size();
    if (size.isValid() && (shownTurn(reader) & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

QImageIOHandler::Transformations PictureFile::shownTurn(QImageReader &reader)
{
    return turns(reader) ? reader.transformation() : QImageIOHandler::TransformationNone;
}

namespace {

// The turns of the orientation tag's values 1 to 8.
const QImageIOHandler::Transformations tagTurns[] = {
    QImageIOHandler::TransformationNone,          QImageIOHandler::TransformationMirror,
    QImageIOHandler::TransformationRotate180,     QImageIOHandler::TransformationFlip,
    QImageIOHandler::TransformationFlipAndRotate90, QImageIOHandler::TransformationRotate90,
    QImageIOHandler::TransformationMirrorAndRotate90, QImageIOHandler::TransformationRotate270,
};

} // namespace

int PictureFile::orientationTag(QImageIOHandler::Transformations turn)
{
    const auto found = std::find(std::begin(tagTurns), std::end(tagTurns), turn);
    return found == std::end(tagTurns) ? 1 : int(found - std::begin(tagTurns)) + 1;
}

std::optional<QImageIOHandler::Transformations> PictureFile::turnOfTag(int tag)
{
    if (tag < 1 || tag > int(std::size(tagTurns)))
        return std::nullopt;
    return tagTurns[tag - 1];
}

QSize PictureFile::storedSize() const
{
    return (m_turn & QImageIOHandler::TransformationRotate90) ? m_size.transposed() : m_size;
}

void PictureFile::setShownScaledSize(QImageReader &reader, QSize size)
{
    if (turns(reader) && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    reader.setScaledSize(size);
}

bool PictureFile::decode(QImageReader &reader, QImage *image, bool *asStored, const std::atomic<bool> *stop)
{
    const bool turned = turns(reader);
    // A picture the reader turns comes out without the colour space it was
    // read with (a phone's photo has both a tag and a profile): it is read
    // as it lies, its colours brought into sRGB, and turned here after.
    const QImageIOHandler::Transformations turn = turned ? reader.transformation()
                                                         : QImageIOHandler::TransformationNone;
    const bool autoTransform = reader.autoTransform();
    reader.setAutoTransform(false);
    const bool read = stop ? JpegRows::read(reader, image, stop) : reader.read(image);
    reader.setAutoTransform(autoTransform);
    if (!read || image->isNull() || stopAsked(stop))
        return false;
    const bool converted = convertToSRgb(*image, stop);
    if (image->isNull() || stopAsked(stop))
        return false;
    // Turned, it is a new picture, which comes out null where its memory
    // could not be had.
    if (turned) {
        *image = turnedAsShown(std::move(*image), turn, stop);
        if (image->isNull())
            return false;
    }
    if (asStored)
        *asStored = !turned && !converted;
    return true;
}

bool PictureFile::stopsBefore(const std::atomic<bool> *stop, ReadStep step)
{
    if (!stop)
        return false;
    const bool stopping = stopAsked(stop);
    if (stopObserver())
        stopObserver()(step, *stop, stopping);
    return stopping;
}

void PictureFile::setStopObserver(StopObserver observer)
{
    stopObserver() = std::move(observer);
}

void PictureFile::aim(QImageReader &reader) const
{
    reader.setFileName(m_path);
    restrictTo(reader, m_format);
}

QString PictureFile::message() const
{
    const QString shown = QDir::toNativeSeparators(m_path);
    switch (m_problem) {
    case None:
        return QString();
    case Missing:
        return tr("The picture %1 is missing.").arg(shown);
    case NotRegular:
        return tr("The picture %1 is not a regular file.").arg(shown);
    case Unreadable:
        return tr("The picture %1 cannot be read: %2").arg(shown, m_reason);
    case NotAPicture:
        return tr("The file %1 is not a picture that can be read.").arg(shown);
    case TooLarge: {
        const quint64 limit = decodeLimitBytes();
        return tr("The picture %1 is too large to show: it has %2 x %3 pixels, and a picture can have "
                  "at most %4 million pixels (%5 MB in memory).")
            .arg(shown, QString::number(m_size.width()), QString::number(m_size.height()),
                 QString::number(limit / bytesPerDecodedPixel / 1000000),
                 QString::number(limit / (1024 * 1024)));
    }
    }
    return QString();
}

QImage PictureFile::read() const
{
    if (!canOpen())
        return QImage();
    QImageReader reader;
    aim(reader);
    QImage image;
    if (!decode(reader, &image))
        return QImage();
    return image;
}

bool PictureFile::fitsDecodeLimit(const QSize &size)
{
    const quint64 limit = decodeLimitBytes();
    if (limit == 0 || !size.isValid() || size.isEmpty())
        return true;
    return quint64(size.width()) * quint64(size.height()) <= limit / bytesPerDecodedPixel;
}
