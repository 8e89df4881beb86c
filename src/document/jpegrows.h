// Reads a whole JPEG picture a row at a time, giving what Qt's own JPEG
// reader gives (the same pixels, format and colour space), and stops
// between rows once the read is no longer wanted: Qt's reader, once begun,
// decodes every row that is left even when the reads of its file fail.
#pragma once

#include <atomic>

class QIODevice;
class QImage;
class QImageReader;

namespace JpegRows {

enum class Outcome {
    Read,
    NotRead, // a colour model other than RGB, grey and CMYK, or decoding failed
    Stopped,
};

// Reads the JPEG picture of device, from its start, into image as Qt's
// reader reads it, not turned, reusing image's memory where it has the
// picture's size and format, and stops before the next row (in a
// progressive picture's scans, before the next row of blocks) once stop is
// set (PictureFile::stopsBefore).
Outcome decode(QIODevice *device, QImage *image, const std::atomic<bool> *stop);

// Whether read() reads reader's picture itself: a whole JPEG picture (no
// scaled size or clip asked for) from a file.
bool reads(QImageReader &reader);

// Reads reader's picture into image as reader.read(image) does, without
// turning it (see decode()); once stop is set it returns false. A picture
// it does not read itself (see reads() and Outcome::NotRead) is left to
// reader, which then reads it as ever and says why it failed.
bool read(QImageReader &reader, QImage *image, const std::atomic<bool> *stop);

} // namespace JpegRows
