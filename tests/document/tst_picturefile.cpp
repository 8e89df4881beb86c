#include "document/imageimport.h"
#include "document/jpegrows.h"
#include "document/lxpanoinfo.h"
#include "document/pictureend.h"
#include "document/picturefile.h"
#include "document/sharedpictures.h"
#include "document/userpreferences.h"
#include "items/stageresources.h"

#include "authoredpictures.h"
#include "badpictures.h"
#include "testsupport.h"
#include "unopenablefiles.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesWhatCannotBeOpened_data();
    void refusesWhatCannotBeOpened();
    void takesPicturesWithinTheLimit();
    void readsTheFormatsTheDialogsOffer_data();
    void readsTheFormatsTheDialogsOffer();
    void tellsAPictureCutShort_data();
    void tellsAPictureCutShort();
    void readsAPictureAsItsViewersShowIt_data();
    void readsAPictureAsItsViewersShowIt();
    void readsAJpegRowByRowAsQtsReaderDoes_data();
    void readsAJpegRowByRowAsQtsReaderDoes();
    void tellsTheEndFromABoundedPart_data();
    void tellsTheEndFromABoundedPart();
};

namespace {

// A picture of many colours, so that its coded data is long.
QImage patterned(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    }
    return image;
}

QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char(value >> (8 * i)));
    return out;
}

// Qt writes no GIF: one of 128 colours, its codes eight bits wide (a clear
// code before the table would widen them), in blocks of 255 bytes.
QByteArray gifBytes(const QSize &size)
{
    QByteArray gif("GIF89a");
    gif += littleEndian(quint32(size.width()), 2) + littleEndian(quint32(size.height()), 2);
    gif += QByteArray("\xF6\x00\x00", 3);
    for (int i = 0; i < 128; ++i)
        gif += QByteArray(1, char(i * 2)) + QByteArray(1, char(255 - i)) + QByteArray(1, char(i));
    gif += ',' + littleEndian(0, 4) + littleEndian(quint32(size.width()), 2) + littleEndian(quint32(size.height()), 2);
    gif += QByteArray("\x00\x07", 2);
    QByteArray codes;
    const int pixels = size.width() * size.height();
    for (int i = 0; i < pixels; ++i) {
        if (i % 100 == 0)
            codes += char(0x80);
        codes += char((i / 3) % 128);
    }
    codes += char(0x81);
    for (int at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    gif += QByteArray("\x00;", 2);
    return gif;
}

// An uncompressed TIFF whose directory comes first and its pixels after it,
// as many writers lay it out (Qt's puts the directory last).
QByteArray tiffDirectoryFirst(const QSize &size)
{
    const quint32 width = quint32(size.width());
    const quint32 height = quint32(size.height());
    const quint32 pixelBytes = width * height * 3;
    const quint32 bitsAt = 8 + 2 + 10 * 12 + 4;
    const quint32 pixelsAt = bitsAt + 6;
    QByteArray tiff("II*\x00", 4);
    tiff += littleEndian(8, 4) + littleEndian(10, 2);
    const auto entry = [](quint32 tag, quint32 type, quint32 count, quint32 value) {
        return littleEndian(tag, 2) + littleEndian(type, 2) + littleEndian(count, 4) + littleEndian(value, 4);
    };
    tiff += entry(256, 4, 1, width) + entry(257, 4, 1, height) + entry(258, 3, 3, bitsAt) + entry(259, 3, 1, 1)
            + entry(262, 3, 1, 2) + entry(273, 4, 1, pixelsAt) + entry(277, 3, 1, 3) + entry(278, 4, 1, height)
            + entry(279, 4, 1, pixelBytes) + entry(284, 3, 1, 1);
    tiff += littleEndian(0, 4) + littleEndian(8, 2) + littleEndian(8, 2) + littleEndian(8, 2);
    const QImage image = patterned(size).convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        tiff += QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)), int(width) * 3);
    return tiff;
}

// A picture in memory that counts the bytes read from it.
class CountingBuffer : public QBuffer
{
public:
    explicit CountingBuffer(QByteArray *bytes)
        : QBuffer(bytes)
    {
    }
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 read = QBuffer::readData(data, maxSize);
        bytesRead += std::max<qint64>(0, read);
        return read;
    }
};

// A mask a phone keeps beside a photo, one byte a pixel: 0xFF inside a
// disc, 0 outside; every 0xFF in it is followed by another or by 0.
QByteArray maskData(int side)
{
    QByteArray data(qsizetype(side) * side, '\0');
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if ((x - side / 2) * (x - side / 2) + (y - side / 2) * (y - side / 2) < side * side / 9)
                data[qsizetype(y) * side + x] = char(0xFF);
        }
    }
    return data;
}

// Bytes of no picture, the same on every run: what a camera appends.
QByteArray cameraData(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 state = 12345;
    for (char &byte : data) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return data;
}

// A JPEG in CMYK as print programs write it, stored in the colour model
// given (CMYK or YCCK, the library marking Adobe's inverted values): Qt
// writes none.
QByteArray cmykJpeg(const QImage &picture, J_COLOR_SPACE stored)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *out = nullptr;
    unsigned long outBytes = 0;
    jpeg_mem_dest(&info, &out, &outBytes);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, stored);
    jpeg_start_compress(&info, TRUE);
    QByteArray row(picture.width() * 4, Qt::Uninitialized);
    while (info.next_scanline < info.image_height) {
        const auto *pixels = reinterpret_cast<const QRgb *>(picture.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < picture.width(); ++x) {
            row[4 * x] = char(qRed(pixels[x]));
            row[4 * x + 1] = char(qGreen(pixels[x]));
            row[4 * x + 2] = char(qBlue(pixels[x]));
            row[4 * x + 3] = char(255 - x % 256);
        }
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPLE *>(row.data())};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outBytes));
    std::free(out);
    return bytes;
}

// The JPEG without its segments of that marker.
QByteArray withoutSegments(const QByteArray &jpeg, uchar marker)
{
    QByteArray kept = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF && uchar(jpeg[at + 1]) != 0xDA) {
        const qsizetype length = (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3])) + 2;
        if (uchar(jpeg[at + 1]) != marker)
            kept += jpeg.mid(at, length);
        at += length;
    }
    return kept + jpeg.mid(at);
}

} // namespace

void TestPictureFile::initTestCase()
{
    TestSupport::isolateConfiguration();
}

void TestPictureFile::refusesWhatCannotBeOpened_data()
{
    BadPictures::addRows();
}

// Each kind is told apart and named, and a pipe is never opened (a reader
// of one would wait here for ever: the watch makes that a failure).
void TestPictureFile::refusesWhatCannotBeOpened()
{
    QFETCH(int, kind);
    const BadPictures::ProgramDecodeLimit limit;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pano/hall.jpg"));
    QVERIFY(BadPictures::make(kind, path));
    const TestSupport::PipeEnd watch(path);
    const TestSupport::PermissionsHonoured honoured(kind == BadPictures::Unreadable);

    const PictureFile picture(path);
    QVERIFY(!watch.wasOpened());
    const PictureFile::Problem expected[] = {PictureFile::Missing,     PictureFile::NotRegular,
                                             PictureFile::NotRegular,  PictureFile::Unreadable,
                                             PictureFile::NotAPicture, PictureFile::TooLarge,
                                             PictureFile::NotAPicture};
    QCOMPARE(picture.problem(), expected[kind]);
    QVERIFY(!picture.canOpen());
    for (const QString &words : BadPictures::expectedWords(kind, path))
        QVERIFY2(picture.message().contains(words), qPrintable(picture.message()));
    if (kind == BadPictures::Unreadable)
        QVERIFY2(picture.message().contains(QStringLiteral("Permission denied")), qPrintable(picture.message()));
    if (kind == BadPictures::TooLarge)
        QCOMPARE(picture.size(), BadPictures::tooLargeSize());
    // A link leads to what it names.
    const QString link = dir.filePath(QStringLiteral("link.jpg"));
    QVERIFY(QFile::link(path, link));
    QCOMPARE(PictureFile(link).problem(), expected[kind]);
}

// The limit is the reader's, at four bytes a pixel, to the byte; the
// program's own pictures are read from its resources.
void TestPictureFile::takesPicturesWithinTheLimit()
{
    const BadPictures::ProgramDecodeLimit limit;
    QTemporaryDir dir;
    const QString path = TestSupport::writePicture(dir.filePath(QStringLiteral("room.png")), QSize(40, 20), Qt::red);
    const PictureFile picture(path);
    QVERIFY(picture.canOpen());
    QCOMPARE(picture.size(), QSize(40, 20));
    QVERIFY(picture.message().isEmpty());

    const qint64 limitPixels = qint64(2048) * 1024 * 1024 / 4;
    QVERIFY(PictureFile::fitsDecodeLimit(QSize(32768, int(limitPixels / 32768))));
    QVERIFY(!PictureFile::fitsDecodeLimit(QSize(32768, int(limitPixels / 32768) + 1)));
    QVERIFY(!PictureFile::fitsDecodeLimit(QSize(33000, 16500)));
    QVERIFY(PictureFile::fitsDecodeLimit(QSize(16000, 8000)));

    initStageResources();
    QVERIFY(PictureFile(QStringLiteral(":/Widget/flvfile.png")).canOpen());
    QCOMPARE(PictureFile(QStringLiteral(":/Widget/none.png")).problem(), PictureFile::Missing);
    QCOMPARE(PictureFile(QString()).problem(), PictureFile::Missing);
}

void TestPictureFile::readsTheFormatsTheDialogsOffer_data()
{
    QTest::addColumn<QString>("filter"); // the file dialogs' image filter; empty: the default one
    QTest::addColumn<QByteArray>("made"); // the file's format, or "svg" for a drawing
    QTest::addColumn<bool>("taken");

    for (const char *format : {"png", "jpeg", "bmp", "gif", "tiff"})
        QTest::newRow(format) << QString() << QByteArray(format) << true;
    QTest::newRow("drawing") << QString() << QByteArray("svg") << false;
    QTest::newRow("drawing, though a filter offers it") << "Pictures (*.png *.svg)" << QByteArray("svg") << false;
    QTest::newRow("format the filter leaves out") << "Pictures (*.png)" << QByteArray("jpeg") << false;
    QTest::newRow("format a filter adds") << "Pictures (*.png *.webp)" << QByteArray("webp") << true;
}

// Every format the file dialogs offer is read, by its content whatever the
// file's name; nothing else is, and a drawing never: drawn, it would show
// the other files it names.
void TestPictureFile::readsTheFormatsTheDialogsOffer()
{
    QFETCH(QString, filter);
    QFETCH(QByteArray, made);
    QFETCH(bool, taken);
    QString &offered = UserPreferences::instance()->ImageFilter;
    const QString before = offered;
    const auto restore = qScopeGuard([&offered, before] { offered = before; });
    if (!filter.isEmpty())
        offered = filter;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.dat"));
    QSize size(12, 6);
    if (made == "svg") {
        QVERIFY(BadPictures::make(BadPictures::Drawing, path));
    } else if (made == "gif") {
        // Qt writes no GIF: one white pixel.
        size = QSize(1, 1);
        QVERIFY(TestSupport::writeFile(path, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                                        35)));
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        if (!QImageWriter::supportedImageFormats().contains(made))
            QSKIP("this system's Qt writes no such pictures");
        QVERIFY(image.save(path, made.constData()));
    }

    const PictureFile picture(path);
    QCOMPARE(picture.canOpen(), taken);
    const QImage read = picture.read();
    QCOMPARE(read.isNull(), !taken);
    if (taken)
        QCOMPARE(read.size(), size);
    else
        QCOMPARE(picture.problem(), PictureFile::NotAPicture);
}

void TestPictureFile::tellsAPictureCutShort_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");

    const QSize size(300, 200);
    const auto written = [&size](const char *format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        return writer.write(patterned(size)) ? bytes : QByteArray();
    };
    const QByteArray jpeg = written("jpeg");
    // A camera's: a thumbnail with its own end marker in the header, and
    // data of its own after the picture's end.
    const QByteArray thumbnail = written("jpeg").left(600) + QByteArray("\xFF\xD9", 2);
    QByteArray cameraJpeg = jpeg.left(2) + QByteArray("\xFF\xE1", 2)
                            + QByteArray(1, char((thumbnail.size() + 2) >> 8)) + QByteArray(1, char(thumbnail.size() + 2))
                            + thumbnail + jpeg.mid(2) + QByteArray("trailer of the camera's own");
    QTest::newRow("JPEG") << QByteArray("jpeg") << jpeg;
    QTest::newRow("JPEG of a camera") << QByteArray("jpeg") << cameraJpeg;
    QTest::newRow("PNG") << QByteArray("png") << written("png");
    QTest::newRow("BMP") << QByteArray("bmp") << written("bmp");
    QTest::newRow("GIF") << QByteArray("gif") << gifBytes(size);
    QTest::newRow("TIFF") << QByteArray("tiff") << written("tiff");
    QTest::newRow("TIFF, directory first") << QByteArray("tiff") << tiffDirectoryFirst(size);
}

// A picture whose file ends before its data does (an interrupted copy) is
// told, in every format the dialogs offer, whether its reader fails on it
// or makes up what it lacks; a whole one never is, nor one that carries
// more after its end.
void TestPictureFile::tellsAPictureCutShort()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    {
        QBuffer whole(&bytes);
        whole.open(QIODevice::ReadOnly);
        QImageReader reader(&whole, format);
        QCOMPARE(reader.read().size(), QSize(300, 200));
        QVERIFY(!PictureEnd::cutShort(whole, format));
    }
    for (const qsizetype kept : {bytes.size() * 9 / 10, bytes.size() * 6 / 10, qsizetype(40)}) {
        QByteArray cut = bytes.left(kept);
        QBuffer device(&cut);
        device.open(QIODevice::ReadOnly);
        QVERIFY2(PictureEnd::cutShort(device, format), qPrintable(QStringLiteral("%1 bytes of %2").arg(kept).arg(bytes.size())));
    }

    // And as a file the program looked at.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.") + QString::fromLatin1(format));
    QVERIFY(TestSupport::writeFile(path, bytes.left(bytes.size() * 6 / 10)));
    const PictureFile picture(path);
    QVERIFY2(picture.canOpen() ? PictureEnd::cutShort(picture) : true, qPrintable(picture.message()));
    QVERIFY(TestSupport::writeFile(path, bytes));
    QVERIFY(!PictureEnd::cutShort(PictureFile(path)));
}

void TestPictureFile::readsAPictureAsItsViewersShowIt_data()
{
    QTest::addColumn<QString>("form");   // see AuthoredPictures::write
    QTest::addColumn<int>("orientation"); // the one its tag gives
    QTest::addColumn<QSize>("size");

    const QSize small(36, 20);
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("JPEG turned %d", orientation)
            << QStringLiteral("JPEG turned %1").arg(orientation) << orientation << small;
    for (const char *form : {"Adobe RGB JPEG", "Display P3 PNG", "Adobe RGB TIFF", "sRGB JPEG", "TIFF", "plain PNG"})
        QTest::newRow(form) << QString::fromLatin1(form) << 1 << small;
    // A phone's photo has both.
    for (const int orientation : {3, 6})
        QTest::addRow("Adobe RGB JPEG turned %d", orientation)
            << QStringLiteral("Adobe RGB JPEG turned %1").arg(orientation) << orientation << small;
    // Large ones are turned and converted a band of rows at a time, an odd
    // number of rows leaving one in the middle.
    const QSize large(1100, 1001);
    for (int orientation = 2; orientation <= 8; ++orientation)
        QTest::addRow("large JPEG turned %d", orientation)
            << QStringLiteral("JPEG turned %1").arg(orientation) << orientation << large;
    QTest::newRow("large Display P3 PNG") << QStringLiteral("Display P3 PNG") << 1 << large;
}

// A photo as a phone writes it, turned by its tag, and a picture with a
// colour profile show in the editor as the author's own viewers show them:
// turned, in sRGB colours. Every reader of the editor gives that picture
// and its size: the items', the panoramas' and maps', and the import's.
void TestPictureFile::readsAPictureAsItsViewersShowIt()
{
    QFETCH(QString, form);
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // Wide, and different at every pixel: a turn or a mirror shows.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 7 + y / 256, y * 12 + x / 256, 250 - x * 3 - y * 4));
    }
    QVERIFY(AuthoredPictures::write(form, picture, path));
    const QImage expected = AuthoredPictures::inSRgb(AuthoredPictures::turned(AuthoredPictures::stored(path), orientation));
    QCOMPARE(expected.size(), orientation >= 5 ? size.transposed() : size);

    const PictureFile file(path);
    QCOMPARE(file.size(), expected.size());
    const QImage read = file.read();
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY(!read.colorSpace().isValid());

    const QImage item = SharedPictures::load(path).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(item, expected);

    LxPanoInfo pano;
    pano.type = 3;
    pano.path = path;
    QVERIFY(pano.loadImage());
    QCOMPARE(QSize(pano.width, pano.height), expected.size());
    QCOMPARE(pano.image->convertToFormat(QImage::Format_RGB32), expected);

    QCOMPARE(ImageImport::imageSize(path), expected.size());
}

void TestPictureFile::readsAJpegRowByRowAsQtsReaderDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("byRows"); // whether the row reader reads it itself
    QTest::addColumn<int>("limitMiB"); // the reader's allocation limit, 0 for Qt's own

    const QImage picture = patterned(QSize(331, 203));
    const auto written = [](const QImage &image, bool progressive = false) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        return writer.write(image) ? bytes : QByteArray();
    };
    QImage adobe = picture;
    adobe.setColorSpace(QColorSpace::AdobeRgb);
    const QByteArray baseline = written(picture);
    QTest::newRow("baseline") << baseline << true << 0;
    QTest::newRow("progressive") << written(picture, true) << true << 0;
    QTest::newRow("grey") << written(picture.convertToFormat(QImage::Format_Grayscale8)) << true << 0;
    QTest::newRow("with a colour profile") << written(adobe) << true << 0;
    QTest::newRow("CMYK") << cmykJpeg(picture, JCS_CMYK) << true << 0;
    QTest::newRow("YCCK") << cmykJpeg(picture, JCS_YCCK) << true << 0;
    QTest::newRow("cut short") << baseline.left(baseline.size() * 6 / 10) << true << 0;
    QTest::newRow("no quantisation tables") << withoutSegments(baseline, 0xDB) << false << 0;
    // Qt's reader reckons every picture at four bytes a pixel against its
    // limit: 512 x 513 grey pixels take 1 MiB and a little more so.
    QFile grey(TestSupport::dataPath(QStringLiteral("document/grey-over-limit.jpg")));
    QVERIFY(grey.open(QIODevice::ReadOnly));
    QTest::newRow("grey, over the limit at four bytes a pixel") << grey.readAll() << false << 1;
    QTest::newRow("over the limit by less than a MiB") << written(patterned(QSize(512, 513))) << false << 1;
}

// A whole JPEG read a row at a time, as the decoder's thread reads it so that
// a read nobody waits for stops between rows, is the picture Qt's reader
// gives: its pixels, format and colour space. One it cannot read fails as
// Qt's reader fails, and says why in the reader's words.
void TestPictureFile::readsAJpegRowByRowAsQtsReaderDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, byRows);
    QFETCH(int, limitMiB);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QVERIFY(TestSupport::writeFile(path, bytes));
    const PictureFile file(path);
    QVERIFY2(file.canOpen(), qPrintable(file.message()));
    // The limit the readers decode under.
    const int qtsLimitMiB = QImageReader::allocationLimit();
    const auto restoreLimit = qScopeGuard([qtsLimitMiB] { QImageReader::setAllocationLimit(qtsLimitMiB); });
    if (limitMiB > 0)
        QImageReader::setAllocationLimit(limitMiB);

    QImageReader qtsReader;
    file.aim(qtsReader);
    qtsReader.setAutoTransform(false);
    const QImage qts = qtsReader.read();
    QFile device(path);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QImage rows;
    QCOMPARE(JpegRows::decode(&device, &rows, nullptr) == JpegRows::Outcome::Read, byRows);
    if (byRows) {
        QVERIFY(!qts.isNull());
        QCOMPARE(rows.format(), qts.format());
        QCOMPARE(rows.colorSpace(), qts.colorSpace());
        QCOMPARE(rows, qts);
    }

    // As the decoder's thread reads it, and as the window's thread does.
    const std::atomic<bool> neverStopped{false};
    QImageReader byDecoder;
    file.aim(byDecoder);
    QImage decoded;
    const bool read = PictureFile::decode(byDecoder, &decoded, nullptr, &neverStopped);
    QImageReader byWindow;
    file.aim(byWindow);
    QImage shown;
    QCOMPARE(read, PictureFile::decode(byWindow, &shown));
    QCOMPARE(read, !qts.isNull());
    if (read)
        QCOMPARE(decoded, shown);
    else
        QCOMPARE(byDecoder.errorString(), byWindow.errorString());
}

void TestPictureFile::tellsTheEndFromABoundedPart_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cutShort");

    // Pictures of megabytes, as panoramas are.
    const QImage picture = patterned(QSize(1600, 1200));
    const auto written = [&picture](const char *format, bool progressive) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        writer.setQuality(95);
        writer.setProgressiveScanWrite(progressive);
        return writer.write(picture) ? bytes : QByteArray();
    };
    const QByteArray jpeg = written("jpeg", false);
    const QByteArray progressive = written("jpeg", true);
    const QByteArray png = written("png", false);
    QVERIFY(jpeg.size() > 1024 * 1024);

    QTest::newRow("JPEG, data of the camera's after its end")
        << QByteArray("jpeg") << jpeg + cameraData(4 << 20) << false;
    QTest::newRow("JPEG, text after its end") << QByteArray("jpeg") << jpeg + QByteArray(600 * 1024, 'x') << false;
    QTest::newRow("JPEG, zeros after its end") << QByteArray("jpeg") << jpeg + QByteArray(2 << 20, '\0') << false;
    QTest::newRow("JPEG, a mask after its end") << QByteArray("jpeg") << jpeg + maskData(128) << false;
    QTest::newRow("JPEG, cut short") << QByteArray("jpeg") << jpeg.left(jpeg.size() * 6 / 10) << true;
    QTest::newRow("progressive JPEG, data after its end")
        << QByteArray("jpeg") << progressive + cameraData(4 << 20) << false;
    QTest::newRow("progressive JPEG, cut short")
        << QByteArray("jpeg") << progressive.left(progressive.size() * 6 / 10) << true;
    QTest::newRow("PNG, data after its end") << QByteArray("png") << png + cameraData(4 << 20) << false;
}

// Some cameras and stitchers append data of their own after a picture's
// end, megabytes of it. Telling whether such a picture, or a large one cut
// short, ends early reads its header and its last bytes, never the whole
// file: opening a project tells every panorama it has.
void TestPictureFile::tellsTheEndFromABoundedPart()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cutShort);
    CountingBuffer device(&bytes);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QCOMPARE(PictureEnd::cutShort(device, format), cutShort);
    QVERIFY2(device.bytesRead <= 320 * 1024,
             qPrintable(QStringLiteral("%1 bytes read of %2").arg(device.bytesRead).arg(bytes.size())));
}

QTEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
