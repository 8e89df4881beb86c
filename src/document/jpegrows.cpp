#include "document/jpegrows.h"

#include "document/picturefile.h"

#include <QByteArray>
#include <QColorSpace>
#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace {

// What the decoder takes from the file at a time.
constexpr qint64 inputBytes = 64 * 1024;

// One decoding. The library reports an error by calling back, and the
// callback leaves by longjmp to where decodeRows() began: nothing between
// the two holds anything that needs destroying.
struct Decompression
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    std::jmp_buf failed;
    QIODevice *device = nullptr;
    const std::atomic<bool> *stop = nullptr;
    bool stopped = false;
    // Whether the scans are all read and the rows are being decoded.
    bool readingRows = false;
    QByteArray profile;
    JOCTET input[inputBytes];
};

Decompression &decompressionOf(j_common_ptr common)
{
    return *static_cast<Decompression *>(common->client_data);
}

void leaveDecoding(j_common_ptr common)
{
    std::longjmp(decompressionOf(common).failed, 1);
}

// Qt's reader prints the library's warnings (a file cut short, data it
// skipped); the picture is the same without them.
void keepQuiet(j_common_ptr)
{
}

void leaveStopped(Decompression &decompression)
{
    decompression.stopped = true;
    std::longjmp(decompression.failed, 1);
}

void stopIfAsked(Decompression &decompression, PictureFile::ReadStep step)
{
    if (PictureFile::stopsBefore(decompression.stop, step))
        leaveStopped(decompression);
}

// The library's progress: called for each row of blocks of each scan of a
// progressive picture, which are all read before its first row, and for
// each row, which decodeRows() asks about itself.
void stopBetweenScans(j_common_ptr common)
{
    Decompression &decompression = decompressionOf(common);
    if (!decompression.readingRows)
        stopIfAsked(decompression, PictureFile::ReadStep::JpegScan);
}

void beginInput(j_decompress_ptr)
{
}

boolean fillInput(j_decompress_ptr info)
{
    Decompression &decompression = decompressionOf(reinterpret_cast<j_common_ptr>(info));
    qint64 got = decompression.device->read(reinterpret_cast<char *>(decompression.input), inputBytes);
    if (got <= 0) {
        // The read may have failed as the picture was withdrawn.
        if (PictureFile::stopAsked(decompression.stop))
            leaveStopped(decompression);
        // A file that ends early ends here, as the library advises and as
        // Qt's reader ends it: the rows left are decoded from nothing.
        decompression.input[0] = 0xFF;
        decompression.input[1] = JPEG_EOI;
        got = 2;
    }
    info->src->next_input_byte = decompression.input;
    info->src->bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long bytes)
{
    if (bytes <= 0)
        return;
    jpeg_source_mgr *source = info->src;
    while (bytes > long(source->bytes_in_buffer)) {
        bytes -= long(source->bytes_in_buffer);
        fillInput(info);
    }
    source->next_input_byte += size_t(bytes);
    source->bytes_in_buffer -= size_t(bytes);
}

void endInput(j_decompress_ptr)
{
}

// The colour profile, as Qt's reader takes it from the APP2 markers.
void takeProfile(Decompression &decompression)
{
    constexpr unsigned profileHeader = 14; // "ICC_PROFILE\0", then the marker's number and count
    for (jpeg_saved_marker_ptr marker = decompression.info.marker_list; marker; marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 2 && marker->data_length > 128 + 4 + profileHeader
            && std::memcmp(marker->data, "ICC_PROFILE", 12) == 0) {
            decompression.profile.append(reinterpret_cast<const char *>(marker->data) + profileHeader,
                                         qsizetype(marker->data_length - profileHeader));
        }
    }
}

enum class Decoding { Read, LeftToReader, Failed };

// Decodes the picture into image. Holds nothing that needs destroying: the
// library may leave it by longjmp at any call.
Decoding decodeRows(Decompression &decompression, QImage *image)
{
    jpeg_decompress_struct &info = decompression.info;
    if (setjmp(decompression.failed))
        return Decoding::Failed;
    // Keeps the error manager and the client data set before.
    jpeg_create_decompress(&info);
    info.src = &decompression.source;
    info.progress = &decompression.progress;
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    switch (info.jpeg_color_space) {
    case JCS_YCbCr:
    case JCS_RGB:
        // Straight into the 32-bit words of QImage::Format_RGB32.
        info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        break;
    case JCS_GRAYSCALE:
    case JCS_CMYK:
    case JCS_YCCK:
        break;
    default:
        return Decoding::LeftToReader;
    }
    jpeg_calc_output_dimensions(&info);
    takeProfile(decompression);
    const QImage::Format format = info.output_components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    // Within the reader's limit as Qt's readers reckon it, at four bytes a
    // pixel whatever the format; an image of that size and format keeps its
    // own memory.
    if (!QImageIOHandler::allocateImage(QSize(int(info.output_width), int(info.output_height)), format, image))
        return Decoding::Failed;
    const bool cmyk = info.out_color_space == JCS_CMYK;
    const JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                               info.output_width * 4, 1)
                                    : nullptr;
    jpeg_start_decompress(&info);
    decompression.readingRows = true;
    while (info.output_scanline < info.output_height) {
        stopIfAsked(decompression, PictureFile::ReadStep::JpegRow);
        uchar *row = image->scanLine(int(info.output_scanline));
        if (!cmyk) {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&info, rows, 1);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        // As Qt's reader turns CMYK into RGB.
        const JSAMPLE *in = cmykRow[0];
        auto *out = reinterpret_cast<QRgb *>(row);
        for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4) {
            const int k = in[3];
            out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
        }
    }
    jpeg_finish_decompress(&info);
    if (info.density_unit == 1) {
        image->setDotsPerMeterX(int(100. * info.X_density / 2.54));
        image->setDotsPerMeterY(int(100. * info.Y_density / 2.54));
    } else if (info.density_unit == 2) {
        image->setDotsPerMeterX(int(100. * info.X_density));
        image->setDotsPerMeterY(int(100. * info.Y_density));
    }
    return Decoding::Read;
}

} // namespace

bool JpegRows::reads(QImageReader &reader)
{
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "jpg")
        return false;
    if (reader.scaledSize().isValid() || !reader.clipRect().isNull() || !reader.scaledClipRect().isNull())
        return false;
    const QIODevice *device = reader.device();
    return device && !device->isSequential();
}

JpegRows::Outcome JpegRows::decode(QIODevice *device, QImage *image, const std::atomic<bool> *stop)
{
    if (!device || device->isSequential() || !device->seek(0))
        return Outcome::NotRead;
    // Value-initialised: the library's structures start as zero.
    const auto decompression = std::make_unique<Decompression>();
    decompression->device = device;
    decompression->stop = stop;
    jpeg_decompress_struct &info = decompression->info;
    info.err = jpeg_std_error(&decompression->errors);
    decompression->errors.error_exit = &leaveDecoding;
    decompression->errors.output_message = &keepQuiet;
    info.client_data = decompression.get();
    decompression->source.init_source = &beginInput;
    decompression->source.fill_input_buffer = &fillInput;
    decompression->source.skip_input_data = &skipInput;
    decompression->source.resync_to_restart = &jpeg_resync_to_restart;
    decompression->source.term_source = &endInput;
    decompression->source.bytes_in_buffer = 0;
    decompression->source.next_input_byte = nullptr;
    decompression->progress.progress_monitor = &stopBetweenScans;

    const Decoding decoding = decodeRows(*decompression, image);
    // Also where it was never made: the structure is zero then.
    jpeg_destroy_decompress(&info);
    if (decompression->stopped)
        return Outcome::Stopped;
    if (decoding != Decoding::Read)
        return Outcome::NotRead;
    if (!decompression->profile.isEmpty())
        image->setColorSpace(QColorSpace::fromIccProfile(decompression->profile));
    return Outcome::Read;
}

bool JpegRows::read(QImageReader &reader, QImage *image, const std::atomic<bool> *stop)
{
    if (!reads(reader))
        return reader.read(image);
    QIODevice *device = reader.device();
    // Opened as the reader opens it.
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly))
        return reader.read(image);
    // Where the reader left the file after the header, so that it can go on
    // from there.
    const qint64 readersPlace = device->pos();
    switch (decode(device, image, stop)) {
    case Outcome::Read:
        return true;
    case Outcome::Stopped:
        return false;
    case Outcome::NotRead:
        break;
    }
    return device->seek(readersPlace) && reader.read(image);
}
