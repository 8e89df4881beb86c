#include "document/pictureend.h"

#include "document/picturefile.h"
#include "document/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Reads a file forwards through a buffer of its own, so that walking a
// picture's many small blocks costs few reads of the device.
class ByteReader
{
public:
    // chunk: the bytes read at a time. A walk that reads every byte takes
    // large ones; a walk that skips from header to header takes small ones,
    // so that it reads little more than the headers.
    explicit ByteReader(QIODevice &device, qint64 chunk = 64 * 1024)
        : m_device(device)
        , m_size(device.size())
        , m_chunk(chunk)
    {
    }

    qint64 size() const { return m_size; }
    qint64 position() const { return m_start + m_index; }

    bool seek(qint64 position)
    {
        if (position < 0 || position > m_size)
            return false;
        if (position >= m_start && position <= m_start + m_buffer.size()) {
            m_index = int(position - m_start);
            return true;
        }
        m_buffer.clear();
        m_index = 0;
        m_start = position;
        return true;
    }

    // The next byte, or -1 at the end.
    int next()
    {
        if (m_index >= m_buffer.size() && !fill())
            return -1;
        return uchar(m_buffer.at(m_index++));
    }

    // False when the bytes pass the end.
    bool skip(qint64 count) { return count >= 0 && position() + count <= m_size && seek(position() + count); }

    // count bytes into out; false when the file has fewer.
    bool read(uchar *out, int count)
    {
        for (int i = 0; i < count; ++i) {
            const int byte = next();
            if (byte < 0)
                return false;
            out[i] = uchar(byte);
        }
        return true;
    }

    // Moves past the next 0xFF byte; false when none is left.
    bool passNextFF()
    {
        for (;;) {
            if (m_index >= m_buffer.size() && !fill())
                return false;
            const char *from = m_buffer.constData() + m_index;
            const void *found = std::memchr(from, 0xFF, size_t(m_buffer.size() - m_index));
            if (found) {
                m_index += int(static_cast<const char *>(found) - from) + 1;
                return true;
            }
            m_index = int(m_buffer.size());
        }
    }

private:
    bool fill()
    {
        m_start += m_buffer.size();
        m_index = 0;
        m_buffer.clear();
        if (m_start >= m_size || !m_device.seek(m_start))
            return false;
        m_buffer = m_device.read(std::min(m_chunk, m_size - m_start));
        return !m_buffer.isEmpty();
    }

    QIODevice &m_device;
    const qint64 m_size;
    const qint64 m_chunk;
    QByteArray m_buffer;
    qint64 m_start = 0;
    int m_index = 0;
};

quint32 bigEndian(const uchar *bytes, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

quint32 littleEndian(const uchar *bytes, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Whether the last bytes of the file are these.
bool endsWith(ByteReader &file, const QByteArray &tail)
{
    uchar last[16];
    const int count = int(tail.size());
    return file.size() >= count && file.seek(file.size() - count) && file.read(last, count)
           && std::memcmp(last, tail.constData(), size_t(count)) == 0;
}

// A JPEG is told from its header and its last bytes, never read whole:
// data a camera or a stitcher appends after the end marker can be many
// megabytes, and opening a project looks at every panorama.
constexpr qint64 jpegTailLimit = 256 * 1024;
constexpr qint64 tailBlock = 4 * 1024;
// Inside a scan's coded data a 0xFF byte is followed by 0 (a stuffed byte)
// or a restart marker. Data appended after the end marker can hold such
// pairs too (a mask of 0 and 0xFF bytes holds nothing else): the end is
// looked for behind them as far as the reading goes, and only where it
// finds none do this many pairs tell coded data.
constexpr int codedPairsToTell = 8;
constexpr int jpegHeaderSegmentLimit = 4096;

constexpr qint64 jpegEndsEarly = -1;
constexpr qint64 jpegBroken = -2;

// The position just past the first scan's header, walking the segments
// before it by their lengths; jpegEndsEarly when the file ends before,
// jpegBroken when its structure is broken otherwise (left to the reader).
qint64 jpegFirstScanData(ByteReader &file)
{
    uchar start[2];
    if (!file.seek(0) || !file.read(start, 2) || start[0] != 0xFF || start[1] != 0xD8)
        return jpegBroken;
    for (int segment = 0; segment < jpegHeaderSegmentLimit; ++segment) {
        if (!file.passNextFF())
            return jpegEndsEarly;
        int marker = file.next();
        while (marker == 0xFF)
            marker = file.next();
        if (marker < 0)
            return jpegEndsEarly;
        // Markers that stand alone, and a stray stuffed byte.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // Closed before any scan: no picture to cut short.
        if (marker == 0xD9)
            return jpegBroken;
        uchar length[2];
        if (!file.read(length, 2))
            return jpegEndsEarly;
        const quint32 bytes = bigEndian(length, 2);
        // A segment shorter than its own length field is broken otherwise:
        // the reader says so.
        if (bytes < 2)
            return jpegBroken;
        if (!file.skip(bytes - 2))
            return jpegEndsEarly;
        if (marker == 0xDA)
            return file.position();
    }
    return jpegBroken;
}

// Whether a scan's header starts at the marker at position: its length
// fits its count of components, as no byte of other data need.
bool jpegScanHeaderAt(QIODevice &device, qint64 position)
{
    if (!device.seek(position + 2))
        return false;
    const QByteArray header = device.read(3);
    if (header.size() < 3)
        return false;
    const int components = uchar(header.at(2));
    return components >= 1 && components <= 4
           && bigEndian(reinterpret_cast<const uchar *>(header.constData()), 2) == quint32(6 + 2 * components);
}

// Whether the file ends inside a scan's coded data, read back from its end
// to the first marker that could not stand there: the end marker, or the
// next scan's header. scanData: where the first scan's coded data begins,
// which the reading never passes.
bool jpegEndsInCodedData(QIODevice &device, qint64 size, qint64 scanData)
{
    const qint64 lowest = std::max(scanData, size - jpegTailLimit);
    int codedPairs = 0;
    int after = -1; // the byte after the one looked at
    for (qint64 blockEnd = size; blockEnd > lowest;) {
        const qint64 blockStart = std::max(lowest, blockEnd - tailBlock);
        if (!device.seek(blockStart))
            return false;
        const QByteArray block = device.read(blockEnd - blockStart);
        if (block.size() != blockEnd - blockStart)
            return false;
        for (qsizetype i = block.size() - 1; i >= 0; --i) {
            const int byte = uchar(block.at(i));
            if (byte == 0xFF && after >= 0 && after != 0xFF) {
                if (after == 0x00 || (after >= 0xD0 && after <= 0xD7)) {
                    ++codedPairs;
                } else {
                    // A later scan begun and not ended, or the end marker
                    // (data appended after it) or other data.
                    return after == 0xDA && jpegScanHeaderAt(device, blockStart + i);
                }
            }
            after = byte;
        }
        blockEnd = blockStart;
    }
    // No marker after the first scan began: its data runs to the end.
    // Where only part was read, that part is coded data if it looks so.
    return lowest == scanData || codedPairs >= codedPairsToTell;
}

bool jpegCutShort(QIODevice &device)
{
    ByteReader file(device, tailBlock);
    if (endsWith(file, QByteArrayLiteral("\xFF\xD9")))
        return false;
    const qint64 scanData = jpegFirstScanData(file);
    if (scanData == jpegEndsEarly)
        return true;
    if (scanData < 0)
        return false;
    return jpegEndsInCodedData(device, file.size(), scanData);
}

// Whether the file's last bytes, as many as limit, hold these.
bool tailHolds(QIODevice &device, const QByteArray &bytes, qint64 limit)
{
    const qint64 from = std::max<qint64>(0, device.size() - limit);
    return device.seek(from) && device.read(device.size() - from).contains(bytes);
}

// Chunks up to the image end chunk, which data appended after it leaves
// among the file's last bytes; only a file without it there is walked,
// reading each chunk's header alone.
bool pngCutShort(QIODevice &device)
{
    const QByteArray endChunk = QByteArrayLiteral("\0\0\0\0IEND\xAE\x42\x60\x82");
    ByteReader file(device, 16);
    if (endsWith(file, endChunk) || tailHolds(device, endChunk, 64 * 1024))
        return false;
    if (!file.seek(8))
        return true;
    for (;;) {
        uchar header[8];
        if (!file.read(header, 8))
            return true;
        const quint32 length = bigEndian(header, 4);
        if (length > 0x7FFFFFFFu)
            return false;
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            return false;
        if (!file.skip(qint64(length) + 4))
            return true;
    }
}

// How far a GIF is walked.
constexpr qint64 gifWalkLimit = 4 * 1024 * 1024;

// Sub-blocks up to the empty one; false when they pass the end. Past the
// walk's limit they are taken as whole.
bool gifSubBlocksWhole(ByteReader &file)
{
    for (;;) {
        if (file.position() > gifWalkLimit)
            return true;
        const int size = file.next();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!file.skip(size))
            return false;
    }
}

// Blocks up to the trailer. A file that ends between two blocks lacks no
// pixels of the pictures it holds. Its blocks are small, and walking them
// reads them all: a picture larger than the walk is left untold.
bool gifCutShort(ByteReader &file)
{
    uchar screen[13];
    if (!file.seek(0) || !file.read(screen, 13))
        return true;
    if (screen[10] & 0x80 && !file.skip(3 << ((screen[10] & 0x07) + 1)))
        return true;
    for (;;) {
        if (file.position() > gifWalkLimit)
            return false;
        const int block = file.next();
        if (block < 0 || block == 0x3B)
            return false;
        if (block == 0x2C) {
            uchar descriptor[9];
            if (!file.read(descriptor, 9))
                return true;
            if (descriptor[8] & 0x80 && !file.skip(3 << ((descriptor[8] & 0x07) + 1)))
                return true;
            // The code size, then the data.
            if (file.next() < 0 || !gifSubBlocksWhole(file))
                return true;
        } else if (block == 0x21) {
            if (file.next() < 0 || !gifSubBlocksWhole(file))
                return true;
        } else {
            return false;
        }
    }
}

// The pixels' rows, or the compressed data, as long as the header says.
bool bmpCutShort(ByteReader &file)
{
    uchar header[38];
    if (!file.seek(0) || !file.read(header, 18))
        return true;
    const quint64 pixelsAt = littleEndian(header + 10, 4);
    const quint32 infoSize = littleEndian(header + 14, 4);
    quint64 width = 0;
    quint64 height = 0;
    quint32 bits = 0;
    quint32 compression = 0;
    quint64 imageSize = 0;
    if (infoSize == 12) {
        if (!file.read(header + 18, 8))
            return true;
        width = littleEndian(header + 18, 2);
        height = littleEndian(header + 20, 2);
        bits = littleEndian(header + 24, 2);
    } else if (infoSize >= 40) {
        if (!file.read(header + 18, 20))
            return true;
        const qint32 signedWidth = qint32(littleEndian(header + 18, 4));
        const qint32 signedHeight = qint32(littleEndian(header + 22, 4));
        if (signedWidth <= 0 || signedHeight == 0 || signedHeight == std::numeric_limits<qint32>::min())
            return false;
        width = quint64(signedWidth);
        height = signedHeight < 0 ? quint64(-qint64(signedHeight)) : quint64(signedHeight);
        bits = littleEndian(header + 28, 2);
        compression = littleEndian(header + 30, 4);
        imageSize = littleEndian(header + 34, 4);
    } else {
        return false;
    }
    // Past what any reader takes: no sum of its sizes overflows below it.
    if (width > (1u << 24) || height > (1u << 24))
        return false;
    quint64 needed = 0;
    switch (compression) {
    case 0: // rows as they are
    case 3: // with bit fields
    case 6:
        if (bits == 0 || bits > 64)
            return false;
        needed = (width * bits + 31) / 32 * 4 * height;
        break;
    default: // run lengths, or a picture inside: as long as the header says
        needed = imageSize;
        break;
    }
    return quint64(file.size()) < pixelsAt + needed;
}

// The strips or tiles of the first directory, as far as their offsets and
// byte counts reach.
bool tiffCutShort(ByteReader &file)
{
    uchar header[8];
    if (!file.seek(0) || !file.read(header, 8))
        return true;
    const bool little = header[0] == 'I';
    const auto number = [little](const uchar *bytes, int count) {
        return little ? littleEndian(bytes, count) : bigEndian(bytes, count);
    };
    // The large form keeps its offsets in eight bytes: not walked.
    if (number(header + 2, 2) != 42)
        return false;
    const quint64 directory = number(header + 4, 4);
    uchar countBytes[2];
    if (directory > quint64(file.size()) || !file.seek(qint64(directory)) || !file.read(countBytes, 2))
        return true;
    const int entries = int(number(countBytes, 2));
    struct Field
    {
        quint32 type = 0;
        quint32 count = 0;
        uchar value[4] = {};
    };
    Field offsets;
    Field byteCounts;
    for (int i = 0; i < entries; ++i) {
        uchar entry[12];
        if (!file.read(entry, 12))
            return true;
        const quint32 tag = number(entry, 2);
        Field *field = tag == 273 || tag == 324 ? &offsets : tag == 279 || tag == 325 ? &byteCounts : nullptr;
        if (!field)
            continue;
        field->type = number(entry + 2, 2);
        field->count = number(entry + 4, 4);
        std::memcpy(field->value, entry + 8, 4);
    }
    // Shorts or longs, held in the entry when they fit in it.
    enum class Values { Read, PastTheEnd, Unknown };
    const auto valuesOf = [&](const Field &field, QList<quint64> *values) {
        const int width = field.type == 3 ? 2 : field.type == 4 ? 4 : 0;
        if (width == 0 || field.count == 0 || field.count > (1u << 20))
            return Values::Unknown;
        if (quint64(field.count) * width <= 4) {
            for (quint32 i = 0; i < field.count; ++i)
                values->append(number(field.value + i * width, width));
            return Values::Read;
        }
        const quint64 at = number(field.value, 4);
        if (at > quint64(file.size()) || !file.seek(qint64(at)))
            return Values::PastTheEnd;
        for (quint32 i = 0; i < field.count; ++i) {
            uchar value[4];
            if (!file.read(value, width))
                return Values::PastTheEnd;
            values->append(number(value, width));
        }
        return Values::Read;
    };
    QList<quint64> starts;
    QList<quint64> lengths;
    const Values startsRead = valuesOf(offsets, &starts);
    const Values lengthsRead = startsRead == Values::Read ? valuesOf(byteCounts, &lengths) : startsRead;
    if (lengthsRead != Values::Read)
        return lengthsRead == Values::PastTheEnd;
    quint64 end = 0;
    for (int i = 0; i < std::min(starts.size(), lengths.size()); ++i)
        end = std::max(end, starts.at(i) + lengths.at(i));
    return end > quint64(file.size());
}

} // namespace

bool PictureEnd::cutShort(QIODevice &device, const QByteArray &format)
{
    if (!device.isOpen() || device.isSequential())
        return false;
    if (format == "jpeg" || format == "jpg")
        return jpegCutShort(device);
    if (format == "png")
        return pngCutShort(device);
    ByteReader file(device);
    if (format == "gif")
        return gifCutShort(file);
    if (format == "bmp")
        return bmpCutShort(file);
    if (format == "tiff" || format == "tif")
        return tiffCutShort(file);
    return false;
}

bool PictureEnd::cutShort(const PictureFile &picture)
{
    if (!picture.canOpen())
        return false;
    QFile file;
    if (openRegularFile(picture.path(), file) != RegularFileOpening::Opened)
        return false;
    return cutShort(file, picture.format());
}

QString PictureEnd::reason()
{
    return QCoreApplication::translate("PictureEnd", "its data ends early: the file is cut short");
}

QString PictureEnd::message(const QString &path)
{
    return QCoreApplication::translate("PictureEnd",
                                       "The picture %1 ends early: its file is cut short, and what its data lacks "
                                       "cannot be shown.")
        .arg(QDir::toNativeSeparators(path));
}
