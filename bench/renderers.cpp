// Frame times of the panorama renderers on large in-memory panoramas, the
// view moving every frame; and single frames written as planar raw files so
// that bench/v360_compare.sh can compare them with another renderer.
//
//   renderers                       all cases, median ms per frame
//   renderers --frames N            frames per case (default 60)
//   renderers --write-panorama F    the 8192 x 4096 test panorama as raw gbrp
//   renderers --frame F --yaw D --pitch D --fov D --size WxH [--threads N]
//                                   one spherical frame as raw gbrp
//   renderers --time-sphere N --yaw D --pitch D --fov D --size WxH
//                                   median ms of N frames of one fixed view
//
// Angles are the document's degrees: pan 0 at the image centre, pitch
// positive below the horizon.

#include "benchsupport.h"

#include "document/lxpanoinfo.h"
#include "viewer/lxcubeplayer.h"
#include "viewer/lxcylinderplayer.h"
#include "viewer/lxflatplayer.h"
#include "viewer/lxsphereplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<LxPanoInfo> makePano(int type, const QImage &image)
{
    auto pano = std::make_unique<LxPanoInfo>();
    pano->type = type;
    pano->image = QSharedPointer<QImage>::create(image);
    pano->width = image.width();
    pano->height = image.height();
    pano->computeDefaultView();
    pano->minFov = 10;
    // The image lives only in memory: renderers letting go must not drop it.
    pano->imageLock = 1;
    return pano;
}

// Writes 32-bit pixels as planar G, B, R bytes (ffmpeg's gbrp).
bool writePlanar(const QString &path, const uint32_t *pixels, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const size_t count = size_t(width) * size_t(height);
    std::vector<char> plane(count);
    for (int shift : {8, 0, 16}) {
        for (size_t i = 0; i < count; ++i)
            plane[i] = static_cast<char>((pixels[i] >> shift) & 0xFF);
        if (file.write(plane.data(), qint64(count)) != qint64(count))
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

struct View
{
    float yaw;
    float pitch;
    float fov;
};

// Renders one frame per view after a short warm-up; the median frame time.
double timeFrames(LxPanoPlayer &player, LxPanoInfo &pano, int width, int height, int threads,
                  const std::vector<View> &views, bool flat)
{
    std::vector<uint32_t> buffer(size_t(width) * size_t(height));
    player.setRenderThreads(threads);
    player.setOutputBuffer(buffer.data(), width, height);
    player.setPanoInfo(&pano);
    std::vector<double> times;
    for (size_t i = 0; i < views.size() + 3; ++i) {
        const View &view = views[std::min(i, views.size() - 1)];
        const auto start = std::chrono::steady_clock::now();
        if (flat) {
            player.setFov(view.fov);
            player.setYaw(view.yaw, false);
            player.setPitch(view.pitch);
        } else {
            player.setFov(pano.fovToRadians(view.fov));
            player.setPitch(pano.pitchToRadians(view.pitch));
            player.setYaw(pano.yawToRadians(view.yaw), false);
        }
        if (!player.render()) {
            std::fprintf(stderr, "render failed\n");
            return -1;
        }
        const auto end = std::chrono::steady_clock::now();
        if (i >= 3)
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    return median(times);
}

std::vector<View> panSweep(int frames, float pitch, float fov)
{
    std::vector<View> views;
    for (int i = 0; i < frames; ++i)
        views.push_back({-180.0f + 360.0f * i / frames, pitch, fov});
    return views;
}

std::vector<View> nearPoles(int frames)
{
    std::vector<View> views;
    for (int i = 0; i < frames; ++i) {
        const float pitch = (i % 2 ? 1 : -1) * (70.0f + 15.0f * (i % 7) / 6);
        views.push_back({-180.0f + 360.0f * i / frames, pitch, 90});
    }
    return views;
}

int hardwareThreads()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

int runCases(int frames)
{
    const int threads = hardwareThreads();
    std::printf("Panorama renderers, median ms per frame over %d frames (view moving)\n", frames);
    std::printf("%-52s %12s %12s\n", "case", "1 thread", QString("%1 threads").arg(threads).toUtf8().constData());

    struct Case
    {
        const char *name;
        int type;
        int width;
        int height;
        std::vector<View> views;
    };
    const QImage sphereImage = testImage(8192, 4096);
    auto sphere = makePano(0, sphereImage);
    const std::vector<Case> sphereCases = {
        {"sphere 8192x4096 -> 1920x1080, pan sweep, fov 90", 0, 1920, 1080, panSweep(frames, 0, 90)},
        {"sphere 8192x4096 -> 1024x768, pan sweep, fov 90", 0, 1024, 768, panSweep(frames, 0, 90)},
        {"sphere 8192x4096 -> 1920x1080, near the poles", 0, 1920, 1080, nearPoles(frames)},
    };
    for (const Case &c : sphereCases) {
        LxSpherePlayer single;
        LxSpherePlayer threaded;
        const double one = timeFrames(single, *sphere, c.width, c.height, 1, c.views, false);
        const double many = timeFrames(threaded, *sphere, c.width, c.height, threads, c.views, false);
        std::printf("%-52s %12.2f %12.2f\n", c.name, one, many);
    }

    auto cube = makePano(2, testImage(6 * 2048, 2048));
    {
        LxCubePlayer single;
        LxCubePlayer threaded;
        const auto views = panSweep(frames, 10, 90);
        const double one = timeFrames(single, *cube, 1920, 1080, 1, views, false);
        const double many = timeFrames(threaded, *cube, 1920, 1080, threads, views, false);
        std::printf("%-52s %12.2f %12.2f\n", "cube strip, face 2048 -> 1920x1080, fov 90", one, many);
    }
    cube.reset();

    auto cylinder = makePano(1, testImage(8192, 2048));
    {
        LxCylinderPlayer single;
        LxCylinderPlayer threaded;
        const auto views = panSweep(frames, 0, 70);
        const double one = timeFrames(single, *cylinder, 1920, 1080, 1, views, false);
        const double many = timeFrames(threaded, *cylinder, 1920, 1080, threads, views, false);
        std::printf("%-52s %12.2f %12.2f\n", "cylinder 8192x2048 -> 1920x1080, fov 70", one, many);
    }
    cylinder.reset();

    auto flat = makePano(3, testImage(8000, 6000));
    {
        LxFlatPlayer player;
        std::vector<View> views;
        for (int i = 0; i < frames; ++i)
            views.push_back({1000.0f + 6000.0f * i / frames, 3000.0f, 2000.0f + 20 * i});
        const double one = timeFrames(player, *flat, 1920, 1080, 1, views, true);
        std::printf("%-52s %12.2f %12s\n", "flat 8000x6000 -> 1920x1080, moving window", one, "-");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The records' debug lines would mix with the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList args = app.arguments();

    const QString panoramaPath = optionValue(args, "--write-panorama");
    if (!panoramaPath.isEmpty()) {
        const QImage image = testImage(8192, 4096);
        return writePlanar(panoramaPath, reinterpret_cast<const uint32_t *>(image.constBits()), 8192, 4096) ? 0 : 1;
    }

    const QString framePath = optionValue(args, "--frame");
    const int timedFrames = optionValue(args, "--time-sphere", "0").toInt();
    if (!framePath.isEmpty() || timedFrames > 0) {
        const QSize size = sizeOption(args, QSize(1920, 1080));
        const int width = size.width();
        const int height = size.height();
        if (width <= 0 || height <= 0)
            return 2;
        auto pano = makePano(0, testImage(8192, 4096));
        pano->yaw = optionValue(args, "--yaw", "0").toFloat();
        pano->pitch = optionValue(args, "--pitch", "0").toFloat();
        pano->fov = optionValue(args, "--fov", "90").toFloat();
        LxSpherePlayer player;
        player.setRenderThreads(optionValue(args, "--threads", "1").toInt());
        std::vector<uint32_t> buffer(size_t(width) * size_t(height));
        player.setOutputBuffer(buffer.data(), width, height);
        player.setPanoInfo(pano.get());
        if (timedFrames > 0) {
            const View view{pano->yaw, pano->pitch, pano->fov};
            const double ms = timeFrames(player, *pano, width, height, player.renderThreads(),
                                         std::vector<View>(size_t(timedFrames), view), false);
            std::printf("%.3f\n", ms);
            return ms < 0;
        }
        if (!player.render())
            return 1;
        return writePlanar(framePath, buffer.data(), width, height) ? 0 : 1;
    }

    return runCases(std::max(1, optionValue(args, "--frames", "60").toInt()));
}
