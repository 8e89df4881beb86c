#include "publish/zippackagewriter.h"

#include <QDateTime>
#include <QFileInfo>

#include <limits>
#include <utility>

#include <zlib.h>

namespace {

constexpr quint32 localSignature = 0x04034b50;
constexpr quint32 centralSignature = 0x02014b50;
constexpr quint32 endSignature = 0x06054b50;
// The numbers the packages have always carried, as the zip library the
// program first made them with wrote them: the version a reader needs, in
// an entry's own header and in the list at the end, and the system and
// version that made it (Unix, 3.0).
constexpr quint16 localVersionNeeded = 63;
constexpr quint16 listedVersionNeeded = 10;
constexpr quint16 madeBy = 0x031e;
// Entry names are UTF-8.
constexpr quint16 utf8Names = 0x0800;
constexpr quint16 stored = 0;
constexpr qint64 chunkSize = 256 * 1024;
// A zip without its 64-bit extension counts no further.
constexpr qint64 largest = std::numeric_limits<quint32>::max();

void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, quint16(value & 0xffff));
    put16(bytes, quint16(value >> 16));
}

// The time in the form a zip keeps it: the date in the high half, the time
// to two seconds in the low one, counted as the zip library counted them.
quint32 dosTime(const QDateTime &local)
{
    const QDate date = local.date();
    const QTime time = local.time();
    quint64 year = quint64(date.year());
    if (year >= 1980)
        year -= 1980;
    else if (year >= 80)
        year -= 80;
    const quint64 days = quint64(date.day()) + 32 * quint64(date.month()) + 512 * year;
    const quint64 seconds = quint64(time.second() / 2) + 32 * quint64(time.minute()) + 2048 * quint64(time.hour());
    return quint32(((days << 16) | seconds) & 0xffffffff);
}

// The file's permissions as a regular file's Unix mode, in the high half.
quint32 unixAttributes(QFile::Permissions permissions)
{
    quint32 mode = 0100000;
    const std::pair<QFile::Permission, quint32> bits[] = {
        {QFile::ReadOwner, 0400}, {QFile::WriteOwner, 0200}, {QFile::ExeOwner, 0100},
        {QFile::ReadGroup, 040},  {QFile::WriteGroup, 020},  {QFile::ExeGroup, 010},
        {QFile::ReadOther, 04},   {QFile::WriteOther, 02},   {QFile::ExeOther, 01}};
    for (const auto &[permission, bit] : bits) {
        if (permissions & permission)
            mode |= bit;
    }
    return mode << 16;
}

} // namespace

ZipPackageWriter::ZipPackageWriter(const QString &path) : m_file(path) {}

bool ZipPackageWriter::open()
{
    m_entries.clear();
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(m_file.errorString());
    return true;
}

bool ZipPackageWriter::written(const QByteArray &bytes)
{
    return m_file.write(bytes) == bytes.size() || failed(m_file.errorString());
}

bool ZipPackageWriter::failed(const QString &error, bool inputFailed)
{
    m_error = error;
    m_inputFailed = inputFailed;
    return false;
}

bool ZipPackageWriter::addFile(QFile &input, const QString &sourcePath, const QString &entryName)
{
    // What the file holds, read once for its checksum and size.
    uLong checksum = crc32(0, nullptr, 0);
    qint64 size = 0;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(chunkSize);
        if (input.error() != QFileDevice::NoError)
            return failed(input.errorString(), true);
        if (chunk.isEmpty())
            break;
        checksum = crc32(checksum, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
        size += chunk.size();
    }
    const qint64 start = m_file.pos();
    if (size > largest || start > largest)
        return failed(QStringLiteral("the package would be larger than 4 GB"));
    if (!input.seek(0))
        return failed(input.errorString(), true);

    const QFileInfo source(sourcePath);
    const QDateTime modified = source.lastModified();
    Entry entry;
    entry.name = entryName.toUtf8();
    entry.dosTime = dosTime(modified.isValid() ? modified : QDateTime::currentDateTime());
    entry.checksum = quint32(checksum);
    entry.size = quint32(size);
    entry.offset = quint32(start);
    entry.attributes = unixAttributes(source.permissions());

    QByteArray header;
    put32(header, localSignature);
    put16(header, localVersionNeeded);
    put16(header, utf8Names);
    put16(header, stored);
    put32(header, entry.dosTime);
    put32(header, entry.checksum);
    put32(header, entry.size);
    put32(header, entry.size);
    put16(header, quint16(entry.name.size()));
    put16(header, 0);
    header += entry.name;
    if (!written(header))
        return false;

    // And once more as it is stored: a file that changed in between would
    // not be what its header says.
    uLong storedChecksum = crc32(0, nullptr, 0);
    qint64 storedSize = 0;
    QString problem;
    bool inputProblem = false;
    while (problem.isEmpty() && !input.atEnd()) {
        const QByteArray chunk = input.read(chunkSize);
        if (input.error() != QFileDevice::NoError) {
            problem = input.errorString();
            inputProblem = true;
        } else if (chunk.isEmpty()) {
            break;
        } else {
            storedChecksum =
                crc32(storedChecksum, reinterpret_cast<const Bytef *>(chunk.constData()), uInt(chunk.size()));
            storedSize += chunk.size();
            if (storedSize > size)
                break;
            if (m_file.write(chunk) != chunk.size())
                problem = m_file.errorString();
        }
    }
    if (problem.isEmpty() && (storedSize != size || storedChecksum != checksum)) {
        problem = QStringLiteral("the file changed while it was packed");
        inputProblem = true;
    }
    if (!problem.isEmpty()) {
        // The package ends with the entry before.
        m_file.resize(start);
        m_file.seek(start);
        return failed(problem, inputProblem);
    }
    m_entries << entry;
    return true;
}

bool ZipPackageWriter::close()
{
    const qint64 listStart = m_file.pos();
    QByteArray list;
    for (const Entry &entry : std::as_const(m_entries)) {
        put32(list, centralSignature);
        put16(list, madeBy);
        put16(list, listedVersionNeeded);
        put16(list, utf8Names);
        put16(list, stored);
        put32(list, entry.dosTime);
        put32(list, entry.checksum);
        put32(list, entry.size);
        put32(list, entry.size);
        put16(list, quint16(entry.name.size()));
        put16(list, 0); // extra field
        put16(list, 0); // comment
        put16(list, 0); // disk
        put16(list, 0); // internal attributes
        put32(list, entry.attributes);
        put32(list, entry.offset);
        list += entry.name;
    }
    if (listStart > largest || m_entries.size() > 0xffff) {
        m_file.close();
        return failed(QStringLiteral("the package would be larger than 4 GB or hold more than 65535 files"));
    }
    QByteArray end;
    put32(end, endSignature);
    put16(end, 0); // this disk
    put16(end, 0); // the disk the list starts on
    put16(end, quint16(m_entries.size()));
    put16(end, quint16(m_entries.size()));
    put32(end, quint32(list.size()));
    put32(end, quint32(listStart));
    put16(end, 0); // comment
    const bool whole = written(list + end) && (m_file.flush() || failed(m_file.errorString()));
    m_file.close();
    if (whole && m_file.error() != QFileDevice::NoError)
        return failed(m_file.errorString());
    return whole;
}
