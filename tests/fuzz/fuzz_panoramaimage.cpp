// Loads the input as a panorama's picture file, as the stage viewer does.
// Whatever the file says of its size and format, a loaded picture is 32-bit
// with rows spread as rows of its width are spread. (A file cut short may
// leave rows undecoded, as a plain read does: their pixels are not
// compared.) A picture that would take more than the reader's limit at
// four bytes a pixel is never loaded, whatever depth the file has. A
// loaded picture is as it is shown: turned as its tag says, its colours in
// sRGB, carrying no colour space of its own.
#include "fuzzsupport.h"

#include "document/lxpanoinfo.h"
#include "document/picturefile.h"
#include "document/picturememory.h"

#include <QColorSpace>
#include <QImage>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Pictures the fuzzer makes up stay small: a header may ask for any size.
    QImageReader::setAllocationLimit(16);
    const QString path = FuzzSupport::inputFile(QStringLiteral("picture"), data, size);
    if (path.isEmpty())
        return 0;
    LxPanoInfo record;
    record.path = path;
    if (!record.loadImage())
        return 0;
    const QImage &image = *record.image;
    FuzzSupport::require(PictureFile::fitsDecodeLimit(image.size()), "a loaded picture fits the limit");
    FuzzSupport::require(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32,
                         "a loaded picture is 32-bit");
    FuzzSupport::require(record.width == image.width() && record.height == image.height(),
                         "the record holds its picture's size");
    FuzzSupport::require(!image.colorSpace().isValid(), "a loaded picture's colours are in sRGB");
    const qsizetype spread = qsizetype(PictureMemory::spreadStride(image.width())) * 4;
    FuzzSupport::require(image.bytesPerLine() == spread, "rows are spread as rows of their width are");
    return 0;
}
