/*
 * Makes files that fail as pictures in different ways, and gives the words expected in messages
 * about them. addRows() puts the kinds into a test's table as numbers, which the test hands to
 * make() and expectedWords() with the same path. ProgramDecodeLimit changes a setting of the whole
 * process, so it has to be alive while the picture is being read.
 */
#include "badpictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include <sys/stat.h>

namespace BadPictures {

namespace {

// A small JPEG whose frame header is made to give the size: the header
// reads, the pixels would never decode within the limit.
bool writeJpegClaiming(const QString &path, QSize size)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG"))
        return false;
    // The baseline frame marker: length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    // The last byte changed below is at frame + 8, so nine bytes from the marker on must exist.
    if (frame < 0 || frame + 9 > bytes.size())
        return false;
    // JPEG stores sizes high byte first, height before width: 32750 goes in as 7F EE and 65500 as
    // FF DC. Both fit the two-byte fields.
    bytes[frame + 5] = char(size.height() >> 8);
    bytes[frame + 6] = char(size.height() & 0xFF);
    bytes[frame + 7] = char(size.width() >> 8);
    bytes[frame + 8] = char(size.width() & 0xFF);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

void addRows()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("missing") << int(Missing);
    QTest::newRow("pipe") << int(Pipe);
    QTest::newRow("folder") << int(Folder);
    QTest::newRow("unreadable") << int(Unreadable);
    QTest::newRow("not a picture") << int(NotAPicture);
    QTest::newRow("too large") << int(TooLarge);
    QTest::newRow("drawing") << int(Drawing);
}

QString privatePicture(const QString &path)
{
    const QFileInfo drawing(path);
    // Only the last suffix is dropped: for "shots/hall.old.svg" this is
    // "private/hall.old-passport.png" inside shots, as an absolute path.
    return drawing.dir().absoluteFilePath(QStringLiteral("private/%1-passport.png").arg(drawing.completeBaseName()));
}

bool make(int kind, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Clears a file left from an earlier call, since mkfifo fails on a path that exists. A folder
    // is not removed by this, so Missing then returns false.
    QFile::remove(path);
    switch (kind) {
    case Missing:
        return !QFileInfo::exists(path);
    case Pipe:
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    case Folder:
        return QDir().mkpath(path);
    case Unreadable: {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        // The picture is saved whole first; leaving only the owner's write permission then takes
        // reading away.
        return image.save(path, "PNG") && QFile::setPermissions(path, QFileDevice::WriteOwner);
    }
    case NotAPicture: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("not a picture\n") > 0;
    }
    case TooLarge:
        return writeJpegClaiming(path, tooLargeSize());
    case Drawing: {
        const QString shown = privatePicture(path);
        QImage passport(8, 8, QImage::Format_RGB32);
        passport.fill(Qt::magenta);
        // The picture the drawing links to must exist first, so that a program following the link
        // would really show magenta.
        if (!QDir().mkpath(QFileInfo(shown).absolutePath()) || !passport.save(shown, "PNG"))
            return false;
        const QByteArray drawing = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                                  "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"64\" "
                                                  "height=\"32\"><image x=\"0\" y=\"0\" width=\"64\" "
                                                  "height=\"32\" xlink:href=\"%1\"/></svg>\n")
                                       .arg(shown)
                                       .toUtf8();
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(drawing) == drawing.size();
    }
    default:
        return false;
    }
}

QStringList expectedWords(int kind, const QString &path)
{
    QStringList words{QDir::toNativeSeparators(path)};
    if (kind == TooLarge) {
        words << QStringLiteral("%1 x %2").arg(tooLargeSize().width()).arg(tooLargeSize().height())
              << QStringLiteral("2048 MB");
    }
    return words;
}

// The old limit is read before the body replaces it. Nested objects must end in reverse order, or
// the wrong limit is left behind.
ProgramDecodeLimit::ProgramDecodeLimit()
    : m_saved(QImageReader::allocationLimit())
{
    QImageReader::setAllocationLimit(2048);
}

ProgramDecodeLimit::~ProgramDecodeLimit()
{
    QImageReader::setAllocationLimit(m_saved);
}

} // namespace BadPictures
