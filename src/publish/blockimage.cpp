#include "publish/blockimage.h"

#include "document/memoryshortage.h"
#include "document/picturefile.h"
#include "document/picturememory.h"
#include "publish/workerthreads.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

QString tilerText(const char *text)
{
    return QCoreApplication::translate("BlockImage", text);
}

QString writeError(const QString &path, const QString &reason)
{
    return tilerText("Cannot write the image %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// What QImage::copy() and convertToFormat() carry over besides the pixels,
// and what the encoders write beside them.
void copyMetadata(const QImage &from, QImage &to)
{
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setColorSpace(from.colorSpace());
    to.setDevicePixelRatio(from.devicePixelRatio());
    for (const QString &key : from.textKeys())
        to.setText(key, from.text(key));
}

// The most pixels a preview of the usual ratios has, and far more: 2 GB of
// them at four bytes each.
constexpr qint64 largestPreviewPixels = qint64(1) << 29;

// On this thread, never on Qt's pool, where the windows' painting waits its
// turn (PictureMemory).
QImage scaledFast(const QImage &image, const QSize &size)
{
    return PictureMemory::scaled(image, size);
}

QImage converted(QImage image, QImage::Format format)
{
    return PictureMemory::converted(std::move(image), format, false, nullptr);
}

} // namespace

QImage BlockImage::readImage(const QString &path)
{
    const PictureFile picture(path);
    if (!picture.canOpen())
        return QImage();
    QImageReader reader;
    picture.aim(reader);
    return readImage(reader);
}

QImage BlockImage::readImage(QImageReader &reader, bool *asStored)
{
    // The reader decodes into an image of the picture's own size and format
    // when it is given one.
    // A broken file's header may give a format value that is no format at
    // all: the reader then makes its own image, or fails.
    const int format = int(reader.imageFormat());
    QImage image;
    if (format > QImage::Format_Invalid && format < QImage::NImageFormats)
        image = PictureMemory::emptyImage(reader.size(), QImage::Format(format), 0, true);
    if (!PictureFile::decode(reader, &image, asStored))
        return QImage();
    return image;
}

// Encodes and writes image files, on the calling thread or on threads of its
// own (as many as it may, fewer when the system refuses one). A job holds a
// shallow copy of its source and reads its rectangle only when it runs, so
// queued jobs cost no pixels of their own. Errors are reported in the order
// the jobs were given, whichever thread met them; memory that ran out
// (std::bad_alloc) on any thread is thrown again by finish(), and no job
// begins after it.
// Deferred, it only encodes: the files keep their bytes until
// writeDeferred() writes them, in job order, on the caller's thread.
class BlockImage::FileWriter
{
public:
    explicit FileWriter(int threads, bool deferred = false)
        : m_deferred(deferred)
        , m_threads(threads)
    {
    }

    ~FileWriter()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.clear();
            m_ending = true;
        }
        m_wake.notify_all();
        for (WorkerThreads::Thread &worker : m_workers)
            worker.join();
    }

    // rect: the part of source to write, which may reach beyond it (that part
    // comes out black); a null rect writes the whole source.
    // A job of a higher priority starts before those queued earlier.
    void write(const QImage &source, const QRect &rect, const QString &path, int priority = 0)
    {
        m_jobs.push_back(Job{source, rect, path, QString(), QByteArray()});
        Job *job = &m_jobs.back();
        if (m_threads > 1) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                const auto at = std::find_if(m_queue.cbegin(), m_queue.cend(),
                                             [priority](const Queued &queued) { return queued.priority < priority; });
                m_queue.insert(at, Queued{job, priority});
            }
            if (int(m_workers.size()) < m_threads)
                WorkerThreads::tryStart(m_workers, [this] { work(); });
            m_wake.notify_one();
            if (!m_workers.empty())
                return;
            // No thread to write it: written here, now.
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.clear();
        }
        run(job, m_deferred);
    }

    // Waits for every job; the first error in job order, or empty text.
    QString finish()
    {
        // What no worker took yet is written here meanwhile.
        work(false);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        for (WorkerThreads::Thread &worker : m_workers)
            worker.join();
        m_workers.clear();
        m_ending = false;
        if (m_thrown)
            std::rethrow_exception(std::exchange(m_thrown, nullptr));
        for (const Job &job : m_jobs) {
            if (!job.error.isEmpty())
                return job.error;
        }
        return QString();
    }

    // The encoded files, once finish() has waited for them; an empty
    // writer is left behind.
    QVector<DeferredFile> takeDeferred()
    {
        QVector<DeferredFile> files;
        for (Job &job : m_jobs)
            files.append(DeferredFile{job.path, std::move(job.bytes), job.error});
        m_jobs.clear();
        return files;
    }

private:
    struct Job
    {
        QImage source;
        QRect rect;
        QString path;
        QString error;
        QByteArray bytes;
    };
    struct Queued
    {
        Job *job;
        int priority;
    };

    // Takes queued jobs until none is left; a worker then waits for more
    // until the writer ends.
    void work(bool waitForMore = true)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (waitForMore)
                m_wake.wait(lock, [this] { return m_ending || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            Job *job = m_queue.front().job;
            m_queue.pop_front();
            lock.unlock();
            try {
                run(job, m_deferred);
            } catch (...) {
                lock.lock();
                if (!m_thrown)
                    m_thrown = std::current_exception();
                m_queue.clear();
                continue;
            }
            lock.lock();
        }
    }

    static void run(Job *job, bool deferred)
    {
        {
            // The part may read the source in place: the source is let go
            // only once the file is written.
            const QImage image = job->rect.isNull() ? job->source : part(job->source, job->rect);
            if (deferred) {
                // The encoder the file's name chooses, as for a file.
                QBuffer buffer(&job->bytes);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, QFileInfo(job->path).suffix().toLower().toLatin1());
                if (!writer.write(image)) {
                    job->bytes.clear();
                    job->error = writeError(job->path, writer.errorString());
                }
            } else {
                QImageWriter writer(job->path);
                if (!writer.write(image))
                    job->error = writeError(job->path, writer.errorString());
            }
        }
        job->source = QImage();
    }

    // The rectangle as QImage::copy() gives it. One that lies inside the
    // source is read in place, which spares the encoding threads a copy.
    static QImage part(const QImage &source, const QRect &rect)
    {
        if (!source.rect().contains(rect) || source.depth() < 8)
            return MemoryShortage::throwIfNull(source.copy(rect));
        QImage view(source.constScanLine(rect.y()) + rect.x() * (source.depth() / 8), rect.width(), rect.height(),
                    source.bytesPerLine(), source.format());
        view.setColorTable(source.colorTable());
        copyMetadata(source, view);
        return view;
    }

    const bool m_deferred;
    const int m_threads;
    // A deque keeps each job where it is while more are added behind it.
    std::deque<Job> m_jobs;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Queued> m_queue;
    std::vector<WorkerThreads::Thread> m_workers;
    bool m_ending = false;
    std::exception_ptr m_thrown;
};

BlockImage::BlockImage(const QString &folder, QImage *image, int ratio)
    : m_previewSizes{QSize(1000, 500), QSize(1000, 500), QSize(1200, 200)}
    , m_folder(folder)
{
    setImage(image, ratio);
    setThreadCount(0);
}

BlockImage::~BlockImage() = default;

bool BlockImage::setImage(QImage *image, int ratio)
{
    if (!image || ratio <= 0)
        return false;
    m_image = image;
    m_rgbImage = QImage();
    const int width = image->width();
    const int height = image->height();
    // In 64 bits: a ratio from a hand-edited settings file can be large. A
    // size past what an image can hold then fails the cut when the preview
    // is made.
    const auto percent = [ratio](int side) {
        return int(std::min<qint64>(qint64(side) * ratio / 100, std::numeric_limits<int>::max()));
    };
    const QSize preview(percent(width), percent(height));
    shape = Plain;
    m_previewSizes[Plain] = preview;
    if (width == 2 * height) {
        shape = TwoToOne;
        m_previewSizes[TwoToOne] = preview;
    }
    if (width == 6 * height || height == 6 * width) {
        shape = CubeStrip;
        m_previewSizes[CubeStrip] = preview;
    }
    return true;
}

void BlockImage::setThreadCount(int threads)
{
    m_threads = threads > 0 ? threads : QThread::idealThreadCount();
}

bool BlockImage::process()
{
    m_error.clear();
    if (!m_image) {
        m_error = tilerText("There is no image to cut.");
        return false;
    }
    if (m_folder.isEmpty()) {
        m_error = tilerText("There is no folder to cut the image into.");
        return false;
    }

    m_deferredFolders.clear();
    m_deferredFiles.clear();
    m_deferredError.clear();
    FileWriter writer(m_threads, m_deferred);
    bool made = true;
    switch (m_mode) {
    case WholeImage:
        made = makePath(m_folder);
        if (made && !m_image->isNull())
            writer.write(*m_image, QRect(), m_folder + QDir::separator() + QStringLiteral("pano.jpg"));
        break;
    case TwoLevels:
        made = cutTwoLevels(writer);
        break;
    case OneTiledLevel:
        made = cutOneTiledLevel(writer);
        break;
    case TwoTiledLevels:
        made = cutTwoTiledLevels(writer);
        break;
    default:
        break;
    }
    const QString firstWriteError = writer.finish();
    if (m_deferred) {
        // What the cut itself found comes first, as when it writes.
        m_deferredError = m_error;
        m_deferredFiles = writer.takeDeferred();
        m_error.clear();
        m_rgbImage = QImage();
        return true;
    }
    if (m_error.isEmpty())
        m_error = firstWriteError;
    return made && m_error.isEmpty();
}

bool BlockImage::writeDeferredFiles()
{
    m_error.clear();
    for (const QString &folder : std::as_const(m_deferredFolders)) {
        if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
            m_error = tilerText("Cannot create the folder %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
    }
    // Every file is written, as a pool of writers would; the first failure
    // in their order is the one told.
    QString firstWriteError;
    for (const DeferredFile &file : std::as_const(m_deferredFiles)) {
        QString error = file.error;
        if (error.isEmpty()) {
            // The reasons the image writer gives for a file it cannot write.
            QFile out(file.path);
            if (!out.open(QIODevice::WriteOnly))
                error = writeError(file.path, QStringLiteral("Cannot open device for writing: %1").arg(out.errorString()));
            else if (out.write(file.bytes) != file.bytes.size())
                error = writeError(file.path, QImageWriter().errorString());
        }
        if (firstWriteError.isEmpty())
            firstWriteError = error;
    }
    m_deferredFiles.clear();
    m_error = m_deferredError.isEmpty() ? firstWriteError : m_deferredError;
    return m_error.isEmpty();
}

bool BlockImage::makePath(const QString &path)
{
    if (m_deferred) {
        m_deferredFolders << path;
        return true;
    }
    if (QDir(path).exists() || QDir().mkpath(path))
        return true;
    m_error = tilerText("Cannot create the folder %1").arg(QDir::toNativeSeparators(path));
    return false;
}

QString BlockImage::levelFolder(const QString &level) const
{
    return m_folder + QDir::separator() + level;
}

QString BlockImage::detailString(const QSize &size) const
{
    return QStringLiteral("%1,%2,%3").arg(size.width()).arg(size.height()).arg(tileWidth);
}

// The full level's tiles are queued first: they need only the image, and
// are encoded while the half level and the preview are made.
bool BlockImage::cutTwoTiledLevels(FileWriter &writer)
{
    detailInfo.clear();
    const QString half = levelFolder(QStringLiteral("1"));
    const QString full = levelFolder(QStringLiteral("2"));
    if (!makePath(half) || !makePath(full))
        return false;
    cutLevel(writer, *m_image, full);
    const QImage halfLevel = halfImage();
    detailInfo << detailString(halfLevel.size()) << detailString(m_image->size());
    cutLevel(writer, halfLevel, half);
    savePreview(writer, halfLevel);
    return true;
}

bool BlockImage::cutOneTiledLevel(FileWriter &writer)
{
    detailInfo.clear();
    detailInfo << detailString(m_image->size());
    const QString level = levelFolder(QStringLiteral("1"));
    if (!makePath(level))
        return false;
    cutLevel(writer, *m_image, level);
    savePreview(writer);
    return true;
}

bool BlockImage::cutTwoLevels(FileWriter &writer)
{
    detailInfo.clear();
    const QString half = levelFolder(QStringLiteral("1"));
    const QString full = levelFolder(QStringLiteral("2"));
    if (!makePath(half) || !makePath(full))
        return false;
    const QString fileName = name + QStringLiteral("_0.jpg");
    if (!m_image->isNull())
        writer.write(*m_image, QRect(), full + QDir::separator() + fileName);
    const QImage halfLevel = halfImage();
    if (!halfLevel.isNull())
        writer.write(halfLevel, QRect(), half + QDir::separator() + fileName);
    detailInfo << detailString(halfLevel.size()) << detailString(m_image->size());
    savePreview(writer, halfLevel);
    return true;
}

// One level in tiles numbered from 0: a strip face by face, any other
// shape row by row.
void BlockImage::cutLevel(FileWriter &writer, const QImage &level, const QString &folder) const
{
    if (shape == CubeStrip) {
        cutStripTiles(writer, level, folder);
    } else {
        int counter = 0;
        cutTiles(writer, level, level.rect(), &counter, folder);
    }
}

// The tiles of area (a rectangle of level that may reach beyond it), row by
// row, numbered on from *counter.
void BlockImage::cutTiles(FileWriter &writer, const QImage &level, const QRect &area, int *counter,
                          const QString &folder) const
{
    const int width = area.width();
    const int height = area.height();
    if (width <= 0 || height <= 0)
        return;
    const int columns = int(std::ceil(double(width) / tileWidth));
    const int rows = int(std::ceil(double(height) / tileHeight));
    for (int row = 0; row < rows; ++row) {
        const int tileHigh = row == rows - 1 ? height - row * tileHeight : tileHeight;
        for (int column = 0; column < columns; ++column) {
            const int tileWide = column == columns - 1 ? width - (columns - 1) * tileWidth : tileWidth;
            const QRect tile(area.x() + column * tileWidth, area.y() + row * tileHeight, tileWide, tileHigh);
            // Joined, not formatted: the name may hold "%1".
            writer.write(level, tile,
                         folder + QDir::separator() + name + QLatin1Char('_') + QString::number(*counter)
                             + QStringLiteral(".jpg"));
            ++*counter;
        }
    }
}

// Six square faces, side by side when the strip is wider than high and one
// under the other otherwise; the tiles are numbered face by face.
void BlockImage::cutStripTiles(FileWriter &writer, const QImage &strip, const QString &folder) const
{
    int counter = 0;
    const bool row = strip.width() > strip.height();
    const int side = row ? strip.height() : strip.width();
    for (int face = 0; face < 6; ++face) {
        const QRect square = row ? QRect(face * side, 0, side, side) : QRect(0, face * side, side, side);
        cutTiles(writer, strip, square, &counter, folder);
    }
}

// Half the image's size; a strip is halved face by face so that no pixel of
// one face bleeds into the next. A square strip counts as a row here.
QImage BlockImage::halfImage()
{
    const int width = m_image->width();
    const int height = m_image->height();
    // A picture too small to halve has no half level; one that is not made
    // otherwise was short of memory.
    if (shape != CubeStrip) {
        const QSize size(width / 2, height / 2);
        return size.isEmpty() ? QImage() : MemoryShortage::throwIfNull(scaledFast(*m_image, size));
    }

    const int side = std::min(width, height) / 2;
    const bool row = width >= height;
    if (side <= 0)
        return QImage();
    QImage half = MemoryShortage::throwIfNull(
        QImage(row ? QSize(6 * side, side) : QSize(side, 6 * side), QImage::Format_RGB32));
    half.fill(Qt::black);
    QPainter painter(&half);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int face = 0; face < 6; ++face) {
        const int x = row ? face * height : 0;
        const int y = row ? 0 : face * width;
        const int faceSide = row ? height : width;
        const QImage square = copyRect(x, y, x + faceSide - 1, y + faceSide - 1);
        painter.drawImage(row ? face * side : 0, row ? 0 : face * side,
                          MemoryShortage::throwIfNull(scaledFast(square, QSize(side, side))));
    }
    return half;
}

// The pixels from (x1, y1) to (x2, y2), corners included, in 32-bit RGB;
// what lies outside the image is black.
QImage BlockImage::copyRect(int x1, int y1, int x2, int y2)
{
    QImage result = MemoryShortage::throwIfNull(QImage(x2 - x1 + 1, y2 - y1 + 1, QImage::Format_RGB32));
    result.fill(Qt::black);
    if (m_rgbImage.isNull()) {
        m_rgbImage = m_image->depth() == 32 ? *m_image
                                             : MemoryShortage::throwIfNull(converted(*m_image, QImage::Format_RGB32));
    }
    const QRect inside = QRect(x1, y1, result.width(), result.height()) & m_rgbImage.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(m_rgbImage.constScanLine(y)) + inside.left();
        auto *to = reinterpret_cast<quint32 *>(result.scanLine(y - y1)) + (inside.left() - x1);
        std::memcpy(to, from, size_t(inside.width()) * sizeof(quint32));
    }
    return result;
}

// Outside a strip the half level is the same fast scale of the image as the
// preview whenever the two have one size, so it serves as the preview too.
QImage BlockImage::previewImage(const QImage &halfLevel) const
{
    const QSize size = m_previewSizes.value(shape);
    QImage preview = shape != CubeStrip && !halfLevel.isNull() && halfLevel.size() == size
                         ? halfLevel
                         : scaledFast(*m_image, size);
    if (m_effect & Blur)
        preview = blurred(std::move(preview), 10, m_threads);
    if (m_effect & Grey)
        preview = greyImage(preview);
    return preview;
}

void BlockImage::savePreview(FileWriter &writer, const QImage &halfLevel)
{
    const QString path = m_folder + QDir::separator() + QStringLiteral("pre_") + name + QStringLiteral(".jpg");
    const QSize size = m_previewSizes.value(shape);
    // An empty image (one that could not be read) has no preview to write.
    if (m_image->isNull() || size.isEmpty())
        return;
    const QImage preview = previewImage(halfLevel);
    if (preview.isNull()) {
        // A preview of a size the program makes was short of memory; one
        // past that (from a hand-edited ratio) is refused by its size.
        if (qint64(size.width()) * size.height() <= largestPreviewPixels)
            throw std::bad_alloc();
        if (m_error.isEmpty()) {
            m_error = tilerText("Cannot make the preview %1 of %2 x %3 pixels")
                          .arg(QDir::toNativeSeparators(path), QString::number(size.width()),
                               QString::number(size.height()));
        }
        return;
    }
    // The largest file, and the last to be made: it goes first so that it
    // does not end the cut alone.
    writer.write(preview, QRect(), path, 1);
}

namespace {

// The blur's coefficient in sixteenths, by radius 1 to 17.
int blurStrength(int radius)
{
    static const int strengths[] = {14, 10, 8, 6, 5, 5, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2};
    if (radius < 1)
        return 16;
    if (radius > 17)
        return 1;
    return strengths[radius - 1];
}

// One step of the filter on one byte: the state moves a sixteenths of the
// way towards the byte, and the byte takes the state.
inline void blurStep(int &state, uchar &byte, int strength)
{
    state += ((int(byte) << 4) - state) * strength / 16;
    byte = uchar(state >> 4);
}

// The pixels of one image as the blur's passes share them between threads.
struct BlurPlane
{
    uchar *bits;
    qsizetype bytesPerLine;
    int width;
    int height;
    int strength;
};

// Rows first to last: left to right, or right to left.
void blurRows(const BlurPlane &plane, int first, int last, bool leftToRight)
{
    const int start = leftToRight ? 0 : plane.width - 1;
    const int step = leftToRight ? 1 : -1;
    for (int y = first; y < last; ++y) {
        uchar *line = plane.bits + y * plane.bytesPerLine;
        int state[4];
        for (int b = 0; b < 4; ++b)
            state[b] = line[start * 4 + b] << 4;
        for (int x = start + step; x >= 0 && x < plane.width; x += step) {
            uchar *pixel = line + x * 4;
            for (int b = 0; b < 4; ++b)
                blurStep(state[b], pixel[b], plane.strength);
        }
    }
}

// Columns first to last: top to bottom, or bottom to top. The band is
// walked a row at a time with one state per byte, which gives what walking
// each column alone gives.
void blurColumns(const BlurPlane &plane, int first, int last, bool downwards)
{
    const int bytes = (last - first) * 4;
    std::vector<int> state(static_cast<size_t>(bytes));
    const int start = downwards ? 0 : plane.height - 1;
    const int step = downwards ? 1 : -1;
    const uchar *firstLine = plane.bits + start * plane.bytesPerLine + first * 4;
    for (int i = 0; i < bytes; ++i)
        state[size_t(i)] = firstLine[i] << 4;
    for (int y = start + step; y >= 0 && y < plane.height; y += step) {
        uchar *line = plane.bits + y * plane.bytesPerLine + first * 4;
        for (int i = 0; i < bytes; ++i)
            blurStep(state[size_t(i)], line[i], plane.strength);
    }
}

// Runs work(first, last) over 0 to count in bands, one a thread; lines of
// different bands never meet, so the bands may run side by side.
void inBands(int count, int threads, const std::function<void(int, int)> &work)
{
    constexpr int fewestLinesABand = 64;
    const int bands = std::clamp(count / fewestLinesABand, 1, std::max(threads, 1));
    WorkerThreads::forEach(bands, bands, [&](int i) {
        work(int(qint64(count) * i / bands), int(qint64(count) * (i + 1) / bands));
    });
}

// The image in premultiplied ARGB, converted in place when no one shares it.
// A shared one in 32-bit RGB or premultiplied ARGB already has the bytes the
// result needs: they are copied in bands side by side, so that the fresh
// memory of a large preview is not all taken on one thread.
QImage premultipliedCopy(QImage image, int threads)
{
    const bool sameBytes = image.format() == QImage::Format_RGB32
                           || image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!sameBytes || image.isDetached())
        return converted(std::move(image), QImage::Format_ARGB32_Premultiplied);
    QImage copy(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull())
        return copy;
    copyMetadata(image, copy);
    uchar *bits = copy.bits();
    const qsizetype lineBytes = qsizetype(image.width()) * 4;
    inBands(image.height(), threads, [&](int first, int last) {
        for (int y = first; y < last; ++y)
            std::memcpy(bits + y * copy.bytesPerLine(), image.constScanLine(y), size_t(lineBytes));
    });
    return copy;
}

} // namespace

QImage BlockImage::blurred(QImage image, int radius, int threads)
{
    if (threads <= 0)
        threads = QThread::idealThreadCount();
    QImage result = premultipliedCopy(std::move(image), threads);
    if (result.isNull())
        return result;
    // bits() once, here: it detaches the image, which no band may do.
    const BlurPlane plane{result.bits(), result.bytesPerLine(), result.width(), result.height(),
                          blurStrength(radius)};
    inBands(plane.width, threads, [&plane](int first, int last) { blurColumns(plane, first, last, true); });
    inBands(plane.height, threads, [&plane](int first, int last) { blurRows(plane, first, last, true); });
    inBands(plane.width, threads, [&plane](int first, int last) { blurColumns(plane, first, last, false); });
    inBands(plane.height, threads, [&plane](int first, int last) { blurRows(plane, first, last, false); });
    return result;
}

QImage BlockImage::greyImage(const QImage &image)
{
    QImage grey(image.size(), QImage::Format_Indexed8);
    if (grey.isNull())
        return grey;
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = QRgb(i * 65793);
    grey.setColorTable(table);
    const bool thirtyTwoBits = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                               || image.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = thirtyTwoBits ? image : converted(image, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *to = grey.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            to[x] = uchar(qGreen(from[x]));
    }
    return grey;
}
