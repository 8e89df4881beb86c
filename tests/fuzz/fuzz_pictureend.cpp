// Reads the input as a picture file of each format whose end the program
// tells (PictureEnd), as opening a project and publishing do, whatever its
// name. Whatever the file says of its segments, chunks, blocks and sizes,
// the walk ends; and a file closed by its format's end is never taken for
// one cut short.
#include "fuzzsupport.h"

#include "document/pictureend.h"

#include <QBuffer>

namespace {

bool cutShort(QByteArray bytes, const char *format)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return PictureEnd::cutShort(device, format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *format : {"jpeg", "png", "gif", "bmp", "tiff"})
        cutShort(input, format);
    FuzzSupport::require(!cutShort(input + QByteArray("\xFF\xD9", 2), "jpeg"),
                         "a JPEG closed by its end marker is whole");
    FuzzSupport::require(!cutShort(input + QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12), "png"),
                         "a PNG closed by its end chunk is whole");
    return 0;
}
