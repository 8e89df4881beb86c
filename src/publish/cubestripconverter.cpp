#include "publish/cubestripconverter.h"

#include "publish/workerthreads.h"

#include <QPointer>
#include <QProgressDialog>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

constexpr double StripPi = M_PI;

} // namespace

// What every row of a conversion shares. A side face's column samples the
// same source columns on every row, and its rows depend on the column's
// alpha, which the four side faces share.
struct CubeStripConverter::Tables
{
    std::vector<PixelSampler::Taps> sideColumns;   // face k's column c at k x N + c
    std::vector<double> cosAlpha;                   // column c of any side face
};

CubeStripConverter::CubeStripConverter(int faceSize)
    : m_faceSize(faceSize)
    , m_stripWidth(6 * faceSize)
{
}

void CubeStripConverter::setThreadCount(int count)
{
    m_threadCount = std::max(1, count);
}

// Positions are taken in half pixels from the face's centre, so that they fall
// on pixel centres: u grows to the right, v downwards, and the face lies at
// distance N.
CubeStripConverter::SideColumn CubeStripConverter::sideColumn(int face, double u) const
{
    const double alpha = std::atan2(u, double(m_faceSize));
    const double theta = alpha + face * StripPi / 2;
    // The azimuth runs the other way round from theta, in [0, 2 pi).
    const double lambda = theta <= 0 ? -theta : 2 * StripPi - theta;
    return {m_scale * (2 * StripPi - lambda) - 1, std::cos(alpha)};
}

double CubeStripConverter::sideRowY(double v, double cosAlpha) const
{
    const double phi = StripPi / 2 + std::atan(v * cosAlpha / double(m_faceSize));
    return m_scale * phi;
}

QPointF CubeStripConverter::position(int column, int row) const
{
    const unsigned n = unsigned(m_faceSize);
    const unsigned a = 2 * unsigned(column) + 1;
    const unsigned b = 2 * unsigned(row) + 1;
    const int face = int(a / (2 * n));
    const double u = double(int(a % (2 * n)) - m_faceSize);
    const double v = double(int(b % (2 * n)) - m_faceSize);
    if (face < 4) {
        const SideColumn side = sideColumn(face, u);
        return {side.x, sideRowY(v, side.cosAlpha)};
    }
    const double polar = std::atan(std::sqrt(u * u + v * v) / double(m_faceSize));
    double theta = 0;
    double phi = 0;
    if (face == 4) {
        theta = std::atan2(u, v);
        phi = polar;
    } else {
        // -v formed so that it is +0, not -0, on the middle row: atan2 tells
        // the two apart.
        theta = std::atan2(u, double(m_faceSize - int(b % (2 * n))));
        phi = StripPi - polar;
    }
    const double lambda = theta <= 0 ? -theta : 2 * StripPi - theta;
    return {m_scale * (2 * StripPi - lambda) - 1, m_scale * phi};
}

QPointF CubeStripConverter::sourcePosition(int width, int height, int column, int row) const
{
    CubeStripConverter probe(m_faceSize);
    probe.m_sourceWidth = width;
    probe.m_sourceHeight = height;
    probe.m_scale = height / StripPi;
    return probe.position(column, row);
}

int CubeStripConverter::progressAfterRow(int row, int faceSize, int progressFrom, int progressTo)
{
    const int percent = (100 * row) / faceSize;
    return progressFrom + (percent * (progressTo - progressFrom)) / 100;
}

void CubeStripConverter::fillRow(int row, const Tables &tables, const uchar *source, uchar *out) const
{
    const int n = m_faceSize;
    const size_t stride = size_t(m_sourceWidth) * 3;
    const size_t faceBytes = size_t(n) * 3;
    const double v = double(2 * row + 1 - n);
    for (int c = 0; c < n; ++c) {
        const PixelSampler::Taps rows =
            PixelSampler::taps(sideRowY(v, tables.cosAlpha[size_t(c)]), m_sourceHeight, stride);
        for (int face = 0; face < 4; ++face) {
            const PixelSampler::Rgb rgb =
                PixelSampler::sample(source, tables.sideColumns[size_t(face * n + c)], rows);
            uchar *pixel = out + size_t(face) * faceBytes + size_t(c) * 3;
            pixel[0] = rgb[0];
            pixel[1] = rgb[1];
            pixel[2] = rgb[2];
        }
    }
    for (int column = 4 * n; column < m_stripWidth; ++column) {
        const QPointF at = position(column, row);
        const PixelSampler::Rgb rgb =
            PixelSampler::sampleBicubic(m_sourceWidth, m_sourceHeight, source, at.x(), at.y());
        uchar *pixel = out + size_t(column) * 3;
        pixel[0] = rgb[0];
        pixel[1] = rgb[1];
        pixel[2] = rgb[2];
    }
}

// Fills every row, on this thread or, with more than one thread asked for, on
// workers that take rows in turn. rowDone() sees the rows in order on this
// thread; its false stops the filling.
bool CubeStripConverter::fillRows(const Tables &tables, const uchar *source, uchar *strip,
                                  const std::function<bool(int)> &rowDone) const
{
    const int n = m_faceSize;
    const size_t rowBytes = size_t(m_stripWidth) * 3;
    std::atomic<int> nextRow{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable rowFinished;
    std::vector<char> finished(size_t(n), 0);
    auto work = [&] {
        for (int row = nextRow++; row < n && !stop; row = nextRow++) {
            fillRow(row, tables, source, strip + size_t(row) * rowBytes);
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished[size_t(row)] = 1;
            }
            rowFinished.notify_all();
        }
    };
    // Fewer threads than asked for still give the same bytes.
    std::vector<WorkerThreads::Thread> workers;
    for (int t = 0; m_threadCount > 1 && t < std::min(m_threadCount, n) && WorkerThreads::tryStart(workers, work); ++t) {
    }
    bool carriedOn = true;
    for (int row = 0; row < n && carriedOn; ++row) {
        if (workers.empty()) {
            fillRow(row, tables, source, strip + size_t(row) * rowBytes);
        } else {
            std::unique_lock<std::mutex> lock(mutex);
            rowFinished.wait(lock, [&] { return finished[size_t(row)] != 0; });
        }
        carriedOn = rowDone(row);
    }
    stop = true;
    for (WorkerThreads::Thread &worker : workers)
        worker.join();
    return carriedOn;
}

bool CubeStripConverter::convert(const uchar *source, int width, int height, uchar **strip,
                                 QProgressDialog *progress, int progressFrom, int progressTo)
{
    // The dialog processes events while its value is set; one closed under
    // us counts as cancelled.
    QPointer<QProgressDialog> dialog(progress);
    const auto reached = [&](int value) {
        if (!progress)
            return true;
        if (!dialog)
            return false;
        dialog->setValue(value);
        return dialog && !dialog->wasCanceled();
    };
    return convertReporting(source, width, height, strip, reached, progressFrom, progressTo);
}

bool CubeStripConverter::convertReporting(const uchar *source, int width, int height, uchar **strip,
                                          const std::function<bool(int)> &reached, int progressFrom,
                                          int progressTo)
{
    *strip = nullptr;
    if (!source || width <= 0 || height <= 0 || m_faceSize <= 0)
        return false;
    m_sourceWidth = width;
    m_sourceHeight = height;
    m_scale = height / StripPi;

    std::unique_ptr<uchar, decltype(&std::free)> buffer(
        static_cast<uchar *>(std::malloc(size_t(m_stripWidth) * size_t(m_faceSize) * 3)), &std::free);
    if (!buffer)
        return false;

    const auto carryOn = [&](int value) { return !reached || reached(value); };
    bool done = carryOn(progressFrom);
    if (done) {
        const int n = m_faceSize;
        Tables tables;
        tables.sideColumns.reserve(size_t(4 * n));
        tables.cosAlpha.reserve(size_t(n));
        for (int face = 0; face < 4; ++face) {
            for (int c = 0; c < n; ++c) {
                const SideColumn side = sideColumn(face, double(2 * c + 1 - n));
                tables.sideColumns.push_back(PixelSampler::taps(side.x, width, 3));
                if (face == 0)
                    tables.cosAlpha.push_back(side.cosAlpha);
            }
        }
        done = fillRows(tables, source, buffer.get(), [&](int row) {
            return carryOn(progressAfterRow(row, n, progressFrom, progressTo));
        });
        if (done)
            done = carryOn(progressTo);
    }
    if (!done)
        return false;
    *strip = buffer.release();
    return true;
}
