// How whole pictures lie in memory: images whose pixels sit on large pages
// (the publishers' pictures), and rows spread so that the renderers' reads
// across many rows keep to the caches.
#pragma once

#include <QImage>

#include <atomic>

class QImageReader;

namespace PictureMemory {

// An empty image of that size and format with rows bytesPerLine apart (0:
// as QImage lays them out), its pixels in memory advised for large pages
// when onLargePages. Null when the system offers no large pages (or the
// picture is smaller than one) and they are asked for, or when the reader
// would refuse a picture of that size (QImageReader::allocationLimit).
QImage emptyImage(const QSize &size, QImage::Format format, qsizetype bytesPerLine, bool onLargePages);

// Pixels from one row to the next for a 32-bit picture of that width: the
// width, or a few pixels more where rows a multiple of 4 KB apart (or
// nearly) would put the same columns of the next fifteen rows into one set
// of the processor's first-level cache. Looking near a pole a screen row
// of the stage viewer crosses hundreds of picture rows, and such rows
// evicted each other before they were read.
int spreadStride(int width);

// The picture with its rows spread as spreadStride says (the image itself
// when they need no spreading or it is not a 32-bit picture; itself too
// when no memory is left for the copy). Copied a band of rows at a time:
// null once stop (PictureFile::decode) is set.
QImage withSpreadRows(const QImage &image, const std::atomic<bool> *stop = nullptr);

// The picture in format, converted a band of rows at a time on this thread
// (Qt converts a large picture on the threads of its pool at once), its
// rows spread as spreadStride says when spreadRows and the format is
// 32-bit; pixels of the same size where they lie, when the picture is not
// shared. Null when the memory for it could not be had, or once stop is
// set.
QImage converted(QImage image, QImage::Format format, bool spreadRows, const std::atomic<bool> *stop);

// The picture scaled to size as QImage::scaled gives it with
// Qt::FastTransformation (the nearest pixel), on this thread: Qt scales a
// large picture of most formats on the threads of its pool at once, where
// the windows' painting waits for its turn. Null when the memory for it
// could not be had.
QImage scaled(const QImage &image, const QSize &size);

// Reads the reader's picture as it is shown (PictureFile::decode); one that
// decodes to RGB32, of a format whose
// reader fills a given image row by row (JPEG, PNG, BMP), is decoded
// straight into rows spread as spreadStride says, another 32-bit one is
// spread after.
// Null on failure, as QImageReader::read(), and once stop is set.
QImage readWithSpreadRows(QImageReader &reader, const std::atomic<bool> *stop = nullptr);

} // namespace PictureMemory
