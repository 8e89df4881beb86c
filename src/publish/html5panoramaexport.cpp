#include "publish/html5panoramaexport.h"

#include "document/atomicwrite.h"
#include "document/lxpanoinfo.h"
#include "document/memoryshortage.h"
#include "document/picturememory.h"
#include "document/sanitizedfilename.h"
#include "publish/cubestripconverter.h"
#include "publish/toursource.h"
#include "publish/workerthreads.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProgressDialog>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int LargestFace = 1000;
// The height of a whole sphere's picture whose converted faces reach
// LargestFace (a face is three fifths of it) and no more: a larger picture
// is brought down to it first, so that the work and its memory follow the
// faces written, not the picture read.
constexpr int LargestSphereHeight = 1668;
constexpr int LargestCylinderHeight = 1000;
constexpr int PreviewWidth = 768;
constexpr int PreviewHeight = 128;

// The spherical renderer's own constants, so that a partial sphere lands
// where the stage shows it.
constexpr float RendererPi = 3.1415927f;
constexpr float RendererTwoPi = 6.2831855f;
constexpr int LargestTurnWidth = 1 << 22;

QString exportText(const char *text)
{
    return QCoreApplication::translate("Html5PanoramaExport", text);
}

// The picture as its JPEG file holds it; null when it cannot be encoded.
QByteArray encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}

// Never null for a picture that is not: one that comes out null was short
// of memory. Scaled and converted on this thread, never on Qt's pool, where
// the windows' painting waits its turn.
QImage scaledFast(const QImage &image, int width, int height)
{
    return MemoryShortage::throwIfNull(PictureMemory::scaled(image, QSize(std::max(1, width), std::max(1, height))));
}

QImage inFormat(QImage image, QImage::Format format)
{
    return MemoryShortage::throwIfNull(PictureMemory::converted(std::move(image), format, false, nullptr));
}

// The six squares of a cube picture, cut as the scene tiler cuts them and
// laid out side by side in the order of a converted strip: squares of the
// picture's height side by side when it is at least as wide as high, else
// squares of its width one above the other, read as the stage's cube
// renderer reads a 1:6 strip. Squares the picture lacks are black; what lies
// past the sixth is not used. Always 32-bit RGB: a palette or 1-bit picture
// has no bytes to copy as pixels.
QImage cubeFaces(const QImage &picture)
{
    static const int tileOfFace[6] = {5, 4, 3, 2, 0, 1};
    const bool sideBySide = picture.width() >= picture.height();
    const int size = sideBySide ? picture.height() : picture.width();
    const QImage rgb = inFormat(picture, QImage::Format_RGB32);
    if (sideBySide && rgb.width() == 6 * size)
        return rgb;
    QImage strip = MemoryShortage::throwIfNull(QImage(6 * size, size, QImage::Format_RGB32));
    strip.fill(Qt::black);
    for (int face = 0; face < 6; ++face) {
        const QRect square = sideBySide ? QRect(face * size, 0, size, size)
                                        : QRect(0, tileOfFace[face] * size, size, size);
        const QRect inside = square & rgb.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            std::memcpy(strip.scanLine(y - square.top()) + size_t(face * size + inside.left() - square.left()) * 4,
                        rgb.constScanLine(y) + size_t(inside.left()) * 4, size_t(inside.width()) * 4);
        }
    }
    return strip;
}

} // namespace

Html5PanoramaExport::Html5PanoramaExport(const LxPanoInfo &pano, const QString &html5Folder,
                                         const QString &name)
    : m_pano(pano)
    , m_html5Folder(html5Folder)
    , m_name(name)
    , m_imagePath(pano.path)
    , m_threadCount(QThread::idealThreadCount())
{
}

void Html5PanoramaExport::setProgress(QProgressDialog *progress, int progressFrom, int progressTo)
{
    m_progress = progress;
    m_hasProgress = progress != nullptr;
    m_progressFrom = progressFrom;
    m_progressTo = progressTo;
}

void Html5PanoramaExport::setProgressReport(std::function<bool(int)> report, int progressFrom, int progressTo)
{
    m_report = std::move(report);
    m_progressFrom = progressFrom;
    m_progressTo = progressTo;
}

Html5PanoramaExport::SphereCanvas Html5PanoramaExport::sphereCanvasFor(const LxPanoInfo &pano,
                                                                        int width, int height)
{
    SphereCanvas canvas;
    const float hfov = pano.hfovRadians();
    if (!(hfov > 0) || width <= 0 || height <= 0)
        return canvas;
    const double turn = static_cast<double>(RendererTwoPi) * width / hfov + 0.5;
    if (!(turn >= 2 && turn <= LargestTurnWidth))
        return canvas;
    const int rows = static_cast<int>(turn) >> 1;
    const float imageField = height * hfov / width;
    float topField = imageField - pano.vfovRadians();
    if (topField < 0 || topField > imageField)
        topField = imageField / 2;
    canvas.width = 2 * rows;
    canvas.height = rows;
    canvas.firstRow = static_cast<int>(rows / 2 - rows * topField / RendererPi + 0.5f);
    return canvas;
}

qint64 Html5PanoramaExport::writtenPixels(const LxPanoInfo &pano, const QSize &picture)
{
    qint64 width = picture.width();
    qint64 height = picture.height();
    if (width <= 0 || height <= 0)
        return 0;
    if (isCylinderType(pano.type)) {
        if (height > LargestCylinderHeight) {
            width = qint64(double(LargestCylinderHeight) * double(width) / double(height));
            height = LargestCylinderHeight;
        }
        // The large picture, the half-size one and the preview, which is
        // the half-size one again.
        return width * height + 2 * (width / 2) * (height / 2);
    }
    // As makeCubeStrip() converts: a 2:1 picture as a whole sphere, another
    // cubic one as squares side by side or one above the other, another
    // spherical one placed on the whole sphere's canvas.
    qint64 face = 0;
    if (width != 2 * height && pano.type == 2) {
        face = std::min(width, height);
    } else {
        const qint64 sphereHeight =
            width == 2 * height ? height : sphereCanvasFor(pano, int(width), int(height)).height;
        face = qint64(double(std::min<qint64>(sphereHeight, LargestSphereHeight)) / 1.666666666);
    }
    face = std::min<qint64>(face, LargestFace);
    return 6 * face * face + 6 * (face / 2) * (face / 2) + qint64(PreviewWidth) * PreviewHeight;
}

bool Html5PanoramaExport::run()
{
    const QString prepareError = m_error;
    m_error.clear();
    m_cancelled = false;
    m_reportStopped = false;
    m_written.clear();
    m_madeFolders.clear();
    // Never the process's current folder.
    if (m_html5Folder.isEmpty())
        return fail(exportText("No folder was given for the pictures of the panorama \"%1\".").arg(label()));
    if (m_name.isEmpty() || sanitizedFileName(m_name) != m_name)
        return fail(exportText("The panorama's files cannot be named \"%1\".").arg(m_name));

    if (m_prepareFailed)
        return fail(prepareError);
    if (!m_hasPictures && !prepare())
        return false;
    if (!makeFolders() || !writePictures())
        return false;
    if (m_hasProgress) {
        if (m_progress)
            m_progress->setValue(m_progressTo);
        if (cancelled()) {
            removeWrittenFiles();
            return false;
        }
    }
    return true;
}

bool Html5PanoramaExport::prepare(QImage decoded)
{
    m_error.clear();
    m_cancelled = false;
    m_reportStopped = false;
    m_prepareFailed = false;
    m_pictureUnreadable = false;
    m_pictureProblem.clear();
    m_pictureTakenFrom.clear();
    m_pictureCutShort = false;
    QImage image = std::move(decoded);
    // Asked before the picture is read and again before it is encoded.
    m_reported = m_progressFrom;
    if (!reportReached(m_reported) || !loadWorkingImage(&image) || !reportReached(m_reported)) {
        m_cancelled = m_cancelled || m_reportStopped;
        m_prepareFailed = !m_cancelled;
        return false;
    }
    m_pictures = Pictures();
    if (isCylinderType(m_pano.type))
        encodeCylinder(std::move(image));
    else
        encodeCube(std::move(image));
    m_hasPictures = true;
    return true;
}

Html5PanoramaExport::Pictures Html5PanoramaExport::takePictures()
{
    m_hasPictures = false;
    return std::move(m_pictures);
}

void Html5PanoramaExport::setPictures(Pictures pictures)
{
    m_pictures = std::move(pictures);
    m_hasPictures = true;
}

QString Html5PanoramaExport::label() const
{
    return m_pano.name.isEmpty() ? QFileInfo(m_imagePath).fileName() : m_pano.name;
}

bool Html5PanoramaExport::fail(const QString &text)
{
    m_error = text;
    removeWrittenFiles();
    return false;
}

bool Html5PanoramaExport::cancelled()
{
    // A dialog deleted under the export counts as a cancel.
    m_cancelled = m_reportStopped || (m_hasProgress && (!m_progress || m_progress->wasCanceled()));
    return m_cancelled;
}

bool Html5PanoramaExport::reportReached(int value)
{
    m_reported = value;
    if (m_report && !m_reportStopped && !m_report(value))
        m_reportStopped = true;
    return !m_reportStopped;
}

bool Html5PanoramaExport::loadWorkingImage(QImage *image)
{
    const QString path = m_imagePath;
    if (image->isNull()) {
        m_pictureUnreadable = true;
        if (path.isEmpty())
            return fail(exportText("The panorama \"%1\" has no picture.").arg(label()));
        // Never a pipe, and never a file that is no picture.
        TourSource picture(path, TourSource::Picture);
        m_pictureProblem = picture.problem();
        if (!picture.isUsable())
            return fail(exportText("Cannot read the picture %1 of the panorama \"%2\": %3")
                            .arg(QDir::toNativeSeparators(path), label(),
                                 picture.isMissing() ? exportText("not found") : picture.problem()));
        *image = picture.takePicture();
        m_pictureTakenFrom = picture.canonicalPath();
        m_pictureCutShort = picture.isCutShort();
        m_pictureUnreadable = false;
    }
    if (isCylinderType(m_pano.type))
        return true;
    return makeCubeStrip(image);
}

// Leaves six faces side by side in image.
bool Html5PanoramaExport::makeCubeStrip(QImage *image)
{
    const int width = image->width();
    const int height = image->height();
    if (width == 2 * height)
        return convertSphere(image);
    if (m_pano.type == 2) {
        *image = cubeFaces(*image);
        return true;
    }

    // Part of a sphere: placed on the whole sphere's canvas, the rest black.
    SphereCanvas canvas = sphereCanvasFor(m_pano, width, height);
    if (canvas.width <= 0)
        return fail(exportText("The spherical panorama \"%1\" has no usable horizontal field.")
                        .arg(label()));
    QImage part;
    if (canvas.height > LargestSphereHeight) {
        // A wide, low picture would need a canvas of its width squared.
        const double scale = double(LargestSphereHeight) / canvas.height;
        part = inFormat(
            scaledFast(*image, static_cast<int>(width * scale + 0.5), static_cast<int>(height * scale + 0.5)),
            QImage::Format_RGB888);
        canvas = sphereCanvasFor(m_pano, part.width(), part.height());
        if (canvas.width <= 0)
            return fail(exportText("The spherical panorama \"%1\" has no usable horizontal field.")
                            .arg(label()));
    } else {
        part = inFormat(*image, QImage::Format_RGB888);
    }
    *image = QImage();
    QImage whole = MemoryShortage::throwIfNull(QImage(canvas.width, canvas.height, QImage::Format_RGB888));
    whole.fill(Qt::black);
    const size_t rowBytes = size_t(std::min(part.width(), canvas.width)) * 3;
    for (int row = 0; row < part.height(); ++row) {
        const int target = canvas.firstRow + row;
        if (target >= 0 && target < canvas.height)
            std::memcpy(whole.scanLine(target), part.constScanLine(row), rowBytes);
    }
    *image = std::move(whole);
    return convertSphere(image);
}

bool Html5PanoramaExport::convertSphere(QImage *image)
{
    QImage source = image->height() > LargestSphereHeight
                        ? scaledFast(*image, 2 * LargestSphereHeight, LargestSphereHeight)
                        : *image;
    *image = QImage();
    source = inFormat(std::move(source), QImage::Format_RGB888);
    if (source.height() < 2)
        return fail(exportText("The picture of the panorama \"%1\" is too small to make cube faces of.")
                        .arg(label()));
    if (source.height() % 2 != 0)
        source = scaledFast(source, source.width() - 2, source.height() - 1);
    const int width = source.width();
    const int height = source.height();
    // Rows of a 2:1 picture with an even height are 3 x width bytes apart, a
    // multiple of four: no padding.
    Q_ASSERT(source.bytesPerLine() == 3 * width);

    CubeStripConverter converter(static_cast<int>(height / 1.666666666));
    converter.setThreadCount(m_threadCount);
    uchar *bytes = nullptr;
    const bool converted =
        m_report ? converter.convertReporting(
                       source.constBits(), width, height, &bytes, [this](int value) { return reportReached(value); },
                       m_progressFrom, m_progressTo)
                 : converter.convert(source.constBits(), width, height, &bytes,
                                     m_hasProgress ? m_progress.data() : nullptr, m_progressFrom, m_progressTo);
    source = QImage();
    if (!converted) {
        if ((m_hasProgress || m_reportStopped) && cancelled())
            return false;
        // The strip could not be had.
        throw std::bad_alloc();
    }
    *image = QImage(bytes, converter.stripWidth(), converter.faceSize(), converter.stripWidth() * 3,
                    QImage::Format_RGB888, &std::free, bytes);
    return true;
}

bool Html5PanoramaExport::makeFolders()
{
    m_sceneFolder = QDir(m_html5Folder).filePath(QStringLiteral("Lxscene"));
    const QString panoFolder = QDir(m_sceneFolder).filePath(m_name);
    for (const QString &folder : {m_sceneFolder, panoFolder,
                                  QDir(panoFolder).filePath(QStringLiteral("Iphone")),
                                  QDir(panoFolder).filePath(QStringLiteral("Ipad"))}) {
        if (QFileInfo(folder).isDir())
            continue;
        if (!QDir().mkdir(folder))
            return fail(exportText("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
        m_madeFolders.prepend(folder);
    }
    return true;
}

QString Html5PanoramaExport::faceFile(const QString &sizeFolder, int index) const
{
    // Joined, not formatted: the name may hold "%1".
    return QDir(m_sceneFolder).filePath(m_name + QLatin1Char('/') + sizeFolder + QLatin1Char('/') + m_name
                                        + QLatin1Char('_') + QString::number(index) + QStringLiteral(".jpg"));
}

void Html5PanoramaExport::encodeCylinder(QImage image)
{
    image = inFormat(std::move(image), QImage::Format_RGB32);
    if (image.height() > LargestCylinderHeight) {
        const float area = 1000.0f * image.width();
        image = scaledFast(image, static_cast<int>(area / image.height()), LargestCylinderHeight);
    }
    m_pictures.large.resize(1);
    m_pictures.small.resize(1);
    const QImage half = scaledFast(image, image.width() / 2, image.height() / 2);
    WorkerThreads::forEach(2, m_threadCount, [&](int i) {
        if (i == 0)
            m_pictures.large[0] = encoded(image);
        else
            m_pictures.small[0] = encoded(half);
    });
    // The preview is the half-size picture.
    m_pictures.preview = m_pictures.small[0];
}

void Html5PanoramaExport::encodeCube(QImage image)
{
    image = inFormat(std::move(image), QImage::Format_RGB32);
    int size = image.height();
    if (size > LargestFace) {
        image = scaledFast(image, 6 * LargestFace, LargestFace);
        size = LargestFace;
    }
    const int half = size / 2;
    m_pictures.large.resize(6);
    m_pictures.small.resize(6);
    WorkerThreads::forEach(7, m_threadCount, [&](int face) {
        if (face == 6) {
            m_pictures.preview = encoded(scaledFast(image, PreviewWidth, PreviewHeight));
            return;
        }
        const QImage large = MemoryShortage::throwIfNull(image.copy(face * size, 0, size, size));
        m_pictures.large[face] = encoded(large);
        m_pictures.small[face] = encoded(scaledFast(large, half, half));
    });
}

// Written in the order the player's lists name them: each face large, then
// half size, then the preview.
bool Html5PanoramaExport::writePictures()
{
    const int faces = int(m_pictures.large.size());
    for (int face = 0; face < faces; ++face) {
        if (!save(m_pictures.large.at(face), faceFile(QStringLiteral("Ipad"), face))
            || !save(m_pictures.small.at(face), faceFile(QStringLiteral("Iphone"), face)))
            return false;
    }
    return save(m_pictures.preview, QDir(m_sceneFolder).filePath(QStringLiteral("pre_%1.jpg").arg(m_name)));
}

bool Html5PanoramaExport::save(const QByteArray &bytes, const QString &path)
{
    QString error;
    // A picture that could not be encoded fails as its file.
    const bool saved = writeFileAtomically(
        path, [&bytes](QIODevice &device) { return !bytes.isNull() && device.write(bytes) == bytes.size(); },
        &error);
    if (!saved)
        return fail(error);
    m_written.append(path);
    return true;
}

void Html5PanoramaExport::cancelWritten()
{
    m_cancelled = true;
    removeWrittenFiles();
}

void Html5PanoramaExport::removeWrittenFiles()
{
    for (const QString &path : std::as_const(m_written))
        QFile::remove(path);
    m_written.clear();
    // Only folders this export made, and only while empty.
    for (const QString &folder : std::as_const(m_madeFolders))
        QDir().rmdir(folder);
    m_madeFolders.clear();
}
