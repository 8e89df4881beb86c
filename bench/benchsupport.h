// Pictures, measures and options that several benchmarks share.
#pragma once

#include <QImage>
#include <QSize>
#include <QStringList>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Soft colour waves with a checker, different for every index, so that the
// encoder has detail to keep, much as in a photograph.
inline QImage testPanorama(int width, int height, int index)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            const double v = double(y) / height;
            const int checker = ((x / 64 + y / 64 + index) % 2) ? 20 : -20;
            const auto channel = [checker](double base) {
                return uint32_t(std::clamp(int(base) + checker, 0, 255));
            };
            const uint32_t r = channel(128 + 90 * std::sin(6.2831853 * (3 * u + v + 0.1 * index)));
            const uint32_t g = channel(128 + 90 * std::sin(6.2831853 * (2 * v - u) + index));
            const uint32_t b = channel(128 + 90 * std::cos(6.2831853 * (5 * u * v) + 2.0));
            line[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    return image;
}

// The process's peak resident memory so far.
inline long peakMemoryKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The argument after option, or fallback when option is not given.
inline QString optionValue(const QStringList &args, const char *option, const QString &fallback = QString())
{
    const int at = int(args.indexOf(QLatin1String(option)));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// "--size WxH", or fallback.
inline QSize sizeOption(const QStringList &args, const QSize &fallback)
{
    const QStringList parts = optionValue(args, "--size").split(QLatin1Char('x'));
    return parts.size() == 2 ? QSize(parts.at(0).toInt(), parts.at(1).toInt()) : fallback;
}
