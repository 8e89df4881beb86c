// Reads the input as a JPEG picture a row at a time (JpegRows), as the
// decoder's thread reads a panorama's picture. The input's first byte is not
// the picture's: it names the look at the stop after which the read is
// withdrawn (0: never). Whatever the file says of its size, colour model,
// scans and markers, the read ends and holds nothing after it; a picture it
// reads is the one Qt's own JPEG reader gives (its size, format, colour
// space and pixels); and a read withdrawn before its last look says it was
// stopped.
#include "fuzzsupport.h"

#include "document/jpegrows.h"
#include "document/picturefile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>

#include <atomic>

namespace {

// Reads picture with its stop set at the look numbered stopAt (0: never);
// the looks the read made.
int readRows(const QByteArray &picture, int stopAt, QImage *image, JpegRows::Outcome *outcome)
{
    std::atomic<bool> stop{false};
    int looks = 0;
    PictureFile::setStopObserver([&](PictureFile::ReadStep, const std::atomic<bool> &, bool) {
        if (++looks == stopAt)
            stop = true;
    });
    QBuffer device;
    device.setData(picture);
    device.open(QIODevice::ReadOnly);
    *outcome = JpegRows::decode(&device, image, &stop);
    PictureFile::setStopObserver({});
    return looks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Pictures the fuzzer makes up stay small: a header may ask for any size.
    QImageReader::setAllocationLimit(16);
    if (size < 1)
        return 0;
    const int stopAt = data[0];
    const QByteArray picture(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QImage whole;
    JpegRows::Outcome outcome;
    const int looks = readRows(picture, 0, &whole, &outcome);
    FuzzSupport::require(outcome != JpegRows::Outcome::Stopped, "a read never withdrawn is not stopped");
    if (outcome == JpegRows::Outcome::Read) {
        QBuffer device;
        device.setData(picture);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, "jpeg");
        reader.setAutoTransform(false);
        const QImage qts = reader.read();
        FuzzSupport::require(!qts.isNull(), "a picture read by rows is one Qt's reader reads");
        FuzzSupport::require(whole.format() == qts.format() && whole.size() == qts.size(),
                             "a picture read by rows has the format and size Qt's reader gives");
        FuzzSupport::require(whole.colorSpace() == qts.colorSpace(),
                             "a picture read by rows has the colour space Qt's reader gives");
        FuzzSupport::require(whole == qts, "a picture read by rows has the pixels Qt's reader gives");
    }

    if (stopAt > 0) {
        QImage stopped;
        readRows(picture, stopAt, &stopped, &outcome);
        if (looks > stopAt)
            FuzzSupport::require(outcome == JpegRows::Outcome::Stopped, "a read withdrawn part way says so");
    }
    return 0;
}
