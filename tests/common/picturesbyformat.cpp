/*
 * Writes test pictures to disk in several formats and fills a test's data table with the variants
 * and widths to try. addRows() hands out the variant names, pattern() draws the pixels, write()
 * picks the encoder by name, and fileName() turns the same name into a file name. Deflate TIFF and
 * GIF are put together byte by byte, in little-endian order, and go out through
 * TestSupport::writeFile(); the other variants go through QImageWriter. No state is kept between
 * calls.
 */
#include "picturesbyformat.h"

#include "testsupport.h"

#include <QByteArray>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

namespace PicturesByFormat {

namespace {

// write() compares these names literally and fileName() takes the suffix from the first word, so a
// new variant needs a branch in write() as well.
const char *const variants[] = {"tiff", "tiff lzw", "tiff deflate", "tiff alpha", "tiff 16-bit",
                                "png", "bmp", "gif", "jpeg"};
// Rows of 4 KB and its multiples are the ones the loading spreads; 1032
// pixels are spread too, 1000 are not.
const QList<int> defaultWidths = {1024, 2048, 4096, 1000, 1032};

void appendLittle16(QByteArray &bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void appendLittle32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// Qt writes TIFF plain or with LZW only: an 8-bit RGB picture in one
// strip, compressed with Deflate, by hand.
bool writeDeflateTiff(const QImage &picture, const QString &path)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray raw;
    // QImage pads its rows to four bytes, so only width * 3 bytes of each are taken: 15 of 16 for
    // a picture 5 pixels wide.
    for (int y = 0; y < rgb.height(); ++y)
        raw.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    // qCompress puts the length before the zlib stream that TIFF takes.
    const QByteArray strip = qCompress(raw, 1).mid(4);

    constexpr quint16 shortType = 3;
    constexpr quint16 longType = 4;
    constexpr quint32 entries = 10;
    constexpr quint32 directory = 8;
    // Behind the 8-byte header come a 2-byte count, ten entries of 12 bytes and a 4-byte link, so
    // the sample sizes lie at 8 + 2 + 120 + 4 = 134 and the strip at 134 + 6 = 140. Another entry
    // means raising entries too.
    constexpr quint32 bitsPerSample = directory + 2 + entries * 12 + 4;
    constexpr quint32 stripOffset = bitsPerSample + 3 * 2;
    QByteArray bytes("II*\0", 4);
    appendLittle32(bytes, directory);
    appendLittle16(bytes, entries);
    const auto entry = [&bytes](quint16 tag, quint16 type, quint32 count, quint32 value) {
        appendLittle16(bytes, tag);
        appendLittle16(bytes, type);
        appendLittle32(bytes, count);
        // A lone short stands in the first two of the field's four bytes. Three shorts need six
        // bytes, so for tag 258 the field holds their offset instead.
        if (type == shortType && count == 1) {
            appendLittle16(bytes, quint16(value));
            appendLittle16(bytes, 0);
        } else {
            appendLittle32(bytes, value);
        }
    };
    // TIFF wants the entries in ascending order of their tags.
    entry(256, longType, 1, quint32(rgb.width()));
    entry(257, longType, 1, quint32(rgb.height()));
    entry(258, shortType, 3, bitsPerSample);
    entry(259, shortType, 1, 8);   // Deflate
    entry(262, shortType, 1, 2);   // RGB
    entry(273, longType, 1, stripOffset);
    entry(277, shortType, 1, 3);
    entry(278, longType, 1, quint32(rgb.height()));
    entry(279, longType, 1, quint32(strip.size()));
    entry(284, shortType, 1, 1);   // samples interleaved
    // A link of 0 ends the chain of directories.
    appendLittle32(bytes, 0);
    for (int sample = 0; sample < 3; ++sample)
        appendLittle16(bytes, 8);
    // Fails when the entries written no longer match the constants, as the strip would then not
    // start where tag 273 says.
    if (quint32(bytes.size()) != stripOffset)
        return false;
    return TestSupport::writeFile(path, bytes + strip);
}

} // namespace

// Stores each pixel as a 9-bit LZW code of its own, without ever using the runs a decoder
// collects. Width and height must fit 16 bits.
bool writeGif(const QImage &picture, const QString &path)
{
    const QImage indexed = picture.format() == QImage::Format_Indexed8
        ? picture
        : picture.convertToFormat(QImage::Format_Indexed8);
    QByteArray bytes("GIF89a");
    appendLittle16(bytes, quint16(indexed.width()));
    appendLittle16(bytes, quint16(indexed.height()));
    bytes.append(char(0xF7)).append(char(0)).append(char(0));   // a table of 256 colours
    const QList<QRgb> colours = indexed.colorTable();
    int transparent = -1;
    // The header promises 256 colours, so a shorter table is filled up with black.
    for (int i = 0; i < 256; ++i) {
        const QRgb colour = i < colours.size() ? colours.at(i) : 0;
        // The filling has alpha 0 too; the check against colours.size() keeps it from being taken
        // for the transparent colour.
        if (transparent < 0 && i < colours.size() && qAlpha(colour) == 0)
            transparent = i;
        bytes.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
    if (transparent >= 0) {
        // A graphic control extension naming the transparent colour.
        bytes.append(char(0x21)).append(char(0xF9)).append(char(4)).append(char(1));
        appendLittle16(bytes, 0);
        bytes.append(char(transparent)).append(char(0));
    }
    bytes.append(char(0x2C));
    appendLittle32(bytes, 0);
    appendLittle16(bytes, quint16(indexed.width()));
    appendLittle16(bytes, quint16(indexed.height()));
    bytes.append(char(0)).append(char(8));

    QByteArray codes;
    quint32 pending = 0;
    int pendingBits = 0;
    // Codes are packed from the lowest bit up, and at most 7 bits stay pending. Code 256 first
    // gives the byte 0x00 and leaves one bit set; pixel 5 then gives 5 << 1 | 1 = 0x0B and leaves
    // two bits.
    const auto put = [&](quint32 code) {
        pending |= code << pendingBits;
        for (pendingBits += 9; pendingBits >= 8; pendingBits -= 8) {
            codes.append(char(pending & 0xFF));
            pending >>= 8;
        }
    };
    constexpr quint32 clearCode = 256;
    // A decoder adds an entry for each code after the first, from 258 on, and widens its codes
    // when the table reaches 512. Clearing every 200 pixels stops it at about 457, so 9 bits stay
    // right. Starting at 200 makes the stream open with a clear code.
    int sinceClear = 200;
    for (int y = 0; y < indexed.height(); ++y) {
        for (int x = 0; x < indexed.width(); ++x) {
            if (sinceClear == 200) {
                put(clearCode);
                sinceClear = 0;
            }
            put(indexed.constScanLine(y)[x]);
            ++sinceClear;
        }
    }
    // The end code; the bits still pending after it go out as a last, partly filled byte.
    put(clearCode + 1);
    if (pendingBits > 0)
        codes.append(char(pending & 0xFF));
    // A block's length is one byte, so 600 bytes of codes become blocks of 255, 255 and 90; a
    // block of length 0 closes them.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        bytes.append(char(block.size())).append(block);
    }
    bytes.append(char(0)).append(char(0x3B));
    return TestSupport::writeFile(path, bytes);
}

namespace {

// A negative compression leaves the writer's default; for TIFF, 0 means none and 1 means LZW.
bool writeWithQt(const QImage &picture, const QString &path, const QByteArray &format, int compression = -1)
{
    QImageWriter writer(path, format);
    if (compression >= 0)
        writer.setCompression(compression);
    return writer.write(picture);
}

} // namespace

void addRows(const QList<int> &widths)
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<int>("width");
    for (const char *variant : variants) {
        for (int width : widths.isEmpty() ? defaultWidths : widths)
            QTest::addRow("%s, %d wide", variant, width) << QString::fromLatin1(variant) << width;
    }
}

QImage pattern(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Alpha stays between 128 and 255, so no pixel is fully transparent. The pixel at (64, 1)
        // gets red 242, green 57, blue 128 and alpha 190.
        for (int x = 0; x < width; ++x)
            row[x] = qRgba((x * 3 + y * 50) & 255, ((x >> 6) * 40 + y * 17) & 255, (x * (y + 1)) & 255,
                           255 - ((x + y) & 127));
    }
    return picture;
}

bool write(const QString &variant, const QImage &picture, const QString &path)
{
    // Only "tiff alpha" and "tiff 16-bit" start from the picture itself and keep its alpha.
    const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
    if (variant == u"tiff")
        return writeWithQt(opaque, path, "tiff", 0);
    if (variant == u"tiff lzw")
        return writeWithQt(opaque, path, "tiff", 1);
    if (variant == u"tiff deflate")
        return writeDeflateTiff(opaque, path);
    if (variant == u"tiff alpha")
        return writeWithQt(picture.convertToFormat(QImage::Format_ARGB32), path, "tiff", 1);
    if (variant == u"tiff 16-bit")
        return writeWithQt(picture.convertToFormat(QImage::Format_RGBA64), path, "tiff", 1);
    if (variant == u"png")
        return writeWithQt(opaque, path, "png");
    if (variant == u"bmp")
        return writeWithQt(opaque, path, "bmp");
    if (variant == u"gif")
        return writeGif(opaque, path);
    if (variant == u"jpeg")
        return writeWithQt(opaque, path, "jpeg");
    return false;
}

QString fileName(const QString &variant, int width)
{
    // "tiff 16-bit" at 1024 gives "tiff-16-bit-1024.tiff", and "jpeg" at 1000 gives
    // "jpeg-1000.jpg".
    const QString kind = variant.section(QLatin1Char(' '), 0, 0);
    QString base = variant;
    base.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("%1-%2.%3").arg(base).arg(width).arg(kind == u"jpeg" ? QStringLiteral("jpg") : kind);
}

} // namespace PicturesByFormat
