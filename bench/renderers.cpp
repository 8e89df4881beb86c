// Frame times of the panorama renderers on large in-memory panoramas, the
// view moving every frame; and single frames written as planar raw files so
// that bench/v360_compare.sh can compare them with another renderer.
//
//   renderers                       all cases, median ms per frame and PSNR
//   renderers --frames N            frames per case (default 60)
//   renderers --only TEXT           the cases whose name contains TEXT
//   renderers --no-psnr             times only
//   renderers --cpu-time            the drawing thread's processor time, not
//                                   the wall clock (threaded column: "-")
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
#include "document/picturememory.h"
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
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::unique_ptr<LxPanoInfo> makePano(int type, const QImage &image)
{
    auto pano = std::make_unique<LxPanoInfo>();
    pano->type = type;
    // The picture as loading a file holds it: rows spread where they would
    // share the processor's cache sets.
    pano->image = QSharedPointer<QImage>::create(PictureMemory::withSpreadRows(image));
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

// With --cpu-time frames are timed by the processor time of the thread
// that draws them (one thread only), which other work on a busy machine
// inflates less than the wall clock.
bool g_cpuTime = false;

// Milliseconds on the clock frames are timed by.
double now()
{
    if (g_cpuTime) {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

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
        const double start = now();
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
        const double end = now();
        if (i >= 3)
            times.push_back(end - start);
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

std::vector<View> pitchSweep(int frames, float from, float to, float fov)
{
    std::vector<View> views;
    for (int i = 0; i < frames; ++i) {
        const float pitch = from + (to - from) * (i % 7) / 6;
        views.push_back({-180.0f + 360.0f * i / frames, pitch, fov});
    }
    return views;
}

std::vector<View> fixedPitch(int frames, float pitch, float fov)
{
    return panSweep(frames, pitch, fov);
}

// The pan running back and forth across the picture's seam (pan 180).
std::vector<View> acrossSeam(int frames, float pitch, float fov)
{
    std::vector<View> views;
    for (int i = 0; i < frames; ++i)
        views.push_back({180.0f - 60.0f + 120.0f * i / frames, pitch, fov});
    return views;
}

// ----- Exact sampling ------------------------------------------------------
//
// Each frame the renderers draw is compared with the same view sampled
// exactly: the ray through every pixel in double precision, its image
// position without tables or straight steps, and a bilinear blend with
// exact weights (nearest pixel for flat images, which are drawn that way).

struct Rgb
{
    double r;
    double g;
    double b;
};

Rgb rgbOf(uint32_t p)
{
    return {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF)};
}

// Bilinear sample at image position (x, y), pixel centres on whole numbers;
// rows are held at the edges, columns wrap when wrap is set and are held
// otherwise.
Rgb bilinear(const QImage &image, double x, double y, bool wrap, int originX = 0, int originY = 0,
             int width = -1, int height = -1)
{
    if (width < 0)
        width = image.width();
    if (height < 0)
        height = image.height();
    y = std::clamp(y, 0.0, double(height - 1));
    if (!wrap)
        x = std::clamp(x, 0.0, double(width - 1));
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const double wx = x - fx;
    const double wy = y - fy;
    const auto column = [&](double c) {
        int i = int(c);
        if (wrap) {
            i %= width;
            if (i < 0)
                i += width;
        } else {
            i = std::clamp(i, 0, width - 1);
        }
        return originX + i;
    };
    const int x0 = column(fx);
    const int x1 = column(fx + 1);
    const int y0 = originY + std::clamp(int(fy), 0, height - 1);
    const int y1 = originY + std::clamp(int(fy) + 1, 0, height - 1);
    const auto *r0 = reinterpret_cast<const uint32_t *>(image.constScanLine(y0));
    const auto *r1 = reinterpret_cast<const uint32_t *>(image.constScanLine(y1));
    const Rgb a = rgbOf(r0[x0]);
    const Rgb b = rgbOf(r0[x1]);
    const Rgb c = rgbOf(r1[x0]);
    const Rgb d = rgbOf(r1[x1]);
    const auto mix = [&](double p, double q, double s, double t) {
        return (p * (1 - wx) + q * wx) * (1 - wy) + (s * (1 - wx) + t * wx) * wy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
}

// Squared error of a drawn pixel against an exact sample, summed over the
// three channels.
double squaredError(uint32_t drawn, const Rgb &exact)
{
    const Rgb d = rgbOf(drawn);
    return (d.r - exact.r) * (d.r - exact.r) + (d.g - exact.g) * (d.g - exact.g)
        + (d.b - exact.b) * (d.b - exact.b);
}

// Direction of the ray through screen point (dx right, up) of a view at
// elevation e with the given focal length: yaw offset and elevation.
void rayAngles(double dx, double up, double e, double focal, double *delta, double *phi)
{
    const double forward = focal * std::cos(e) - up * std::sin(e);
    const double vertical = focal * std::sin(e) + up * std::cos(e);
    *delta = std::atan2(dx, forward);
    *phi = std::atan2(vertical, std::hypot(dx, forward));
}

// Summed squared error of a spherical (full 2:1) or cylindrical frame.
double spanError(const LxPanoPlayer &player, const LxPanoInfo &pano, const uint32_t *frame,
                 int width, int height, bool cylinder)
{
    const QImage &image = *pano.image;
    const double yaw = player.yaw();
    const double e = -double(player.pitch());
    const double focal = double(width / 2) / std::tan(double(player.fov()) / 2);
    const double turn = cylinder ? std::lround(2 * M_PI * image.width() / double(pano.hfovRadians()))
                                 : image.width();
    const double perRadian = turn / (2 * M_PI);
    const double horizon = image.height() - perRadian * std::tan(double(pano.vfovRadians()));
    // A picture of the whole turn wraps at its seam.
    const bool fullTurn = image.width() >= turn;
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double delta = 0;
            double phi = 0;
            rayAngles(x + 0.5 - width / 2, height / 2 - 0.5 - y, e, focal, &delta, &phi);
            const double column = (yaw + delta) * perRadian - 0.5;
            const double row = cylinder ? horizon - 0.5 - std::tan(phi) * perRadian
                                        : image.height() / 2.0 - 0.5 - phi * perRadian;
            sum += squaredError(frame[size_t(y) * width + x], bilinear(image, column, row, fullTurn));
        }
    }
    return sum;
}

// Summed squared error of a cube strip frame (6:1), the rays through pixel
// corners as the renderer casts them.
double cubeError(const LxPanoPlayer &player, const LxPanoInfo &pano, const uint32_t *frame,
                 int width, int height)
{
    const QImage &image = *pano.image;
    const int F = image.height();
    const double cubeYaw = M_PI - double(player.yaw());
    const double e = -double(player.pitch());
    const double focal = std::trunc(0.5 + 0.5 * width / std::tan(double(player.fov()) / 2));
    const double cosE = std::cos(e);
    const double sinE = std::sin(e);
    const double cosC = std::cos(cubeYaw);
    const double sinC = std::sin(cubeYaw);
    // Strip position of each face the ray can meet: front, right, back,
    // left, down, up.
    static const int strip[6] = {0, 1, 2, 3, 5, 4};
    const int used = width % 2 ? width - 1 : width;
    double sum = 0;
    for (int row = 0; row < height; ++row) {
        const double y = height / 2 - row;
        for (int col = 0; col < used; ++col) {
            const double x = col - width / 2;
            const double forward = focal * cosE - y * sinE;
            const double X = y * cosE + focal * sinE;
            const double Y = forward * sinC - x * cosC;
            const double Z = forward * cosC + x * sinC;
            const double ax = std::fabs(X);
            const double ay = std::fabs(Y);
            const double az = std::fabs(Z);
            int face = 0;
            double s = 0;
            double t = 0;
            if (az >= ax && az >= ay) {
                face = Z >= 0 ? 2 : 0;
                s = -Y / Z;
                t = Z >= 0 ? -X / Z : X / Z;
            } else if (ax > ay) {
                face = X > 0 ? 5 : 4;
                s = X > 0 ? Y / X : -Y / X;
                t = -Z / X;
            } else {
                face = Y >= 0 ? 1 : 3;
                s = Z / Y;
                t = Y >= 0 ? -X / Y : X / Y;
            }
            const double u = F / 2.0 * (1 + s) - 0.5;
            const double v = F / 2.0 * (1 + t) - 0.5;
            sum += squaredError(frame[size_t(row) * width + col],
                                bilinear(image, u, v, false, strip[face] * F, 0, F, F));
        }
    }
    return sum;
}

// Summed squared error of a flat frame against the nearest image pixel
// under each screen pixel's centre, black outside the picture.
double flatError(LxPanoPlayer &player, const LxPanoInfo &pano, const uint32_t *frame, int width,
                 int height)
{
    const QImage &image = *pano.image;
    float x0f = 0;
    float y0f = 0;
    float x1f = 0;
    float y1f = 0;
    // The picture's corners on the screen.
    player.panoToScreen(0, 0, 0, 0, &x0f, &y0f);
    player.panoToScreen(0, 0, image.width(), image.height(), &x1f, &y1f);
    double sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb exact{0, 0, 0};
            if (x >= x0f && x < x1f && y >= y0f && y < y1f) {
                int ix = 0;
                int iy = 0;
                float yawDeg = 0;
                float pitchDeg = 0;
                player.screenToPano(x, y, &ix, &iy, &yawDeg, &pitchDeg);
                ix = std::clamp(ix, 0, image.width() - 1);
                iy = std::clamp(iy, 0, image.height() - 1);
                exact = rgbOf(reinterpret_cast<const uint32_t *>(image.constScanLine(iy))[ix]);
            }
            sum += squaredError(frame[size_t(y) * width + x], exact);
        }
    }
    return sum;
}

enum class Projection { Sphere, Cylinder, Cube, Flat };

void applyView(LxPanoPlayer &player, const LxPanoInfo &pano, const View &view, bool flat)
{
    if (flat) {
        player.setFov(view.fov);
        player.setYaw(view.yaw, false);
        player.setPitch(view.pitch);
    } else {
        player.setFov(pano.fovToRadians(view.fov));
        player.setPitch(pano.pitchToRadians(view.pitch));
        player.setYaw(pano.yawToRadians(view.yaw), false);
    }
}

std::unique_ptr<LxPanoPlayer> makePlayer(Projection projection)
{
    switch (projection) {
    case Projection::Sphere:
        return std::make_unique<LxSpherePlayer>();
    case Projection::Cylinder:
        return std::make_unique<LxCylinderPlayer>();
    case Projection::Cube:
        return std::make_unique<LxCubePlayer>();
    case Projection::Flat:
        break;
    }
    return std::make_unique<LxFlatPlayer>();
}

// PSNR in dB of frames at a few of the views against their exact sampling.
double psnrAgainstExact(Projection projection, LxPanoInfo &pano, int width, int height,
                        const std::vector<View> &views)
{
    std::unique_ptr<LxPanoPlayer> player = makePlayer(projection);
    std::vector<uint32_t> buffer(size_t(width) * size_t(height));
    player->setOutputBuffer(buffer.data(), width, height);
    player->setPanoInfo(&pano);
    const int samples = 3;
    double sum = 0;
    double count = 0;
    for (int i = 0; i < samples; ++i) {
        const View &view = views[views.size() * size_t(2 * i + 1) / size_t(2 * samples)];
        applyView(*player, pano, view, projection == Projection::Flat);
        if (!player->render())
            return -1;
        switch (projection) {
        case Projection::Sphere:
        case Projection::Cylinder:
            sum += spanError(*player, pano, buffer.data(), width, height,
                             projection == Projection::Cylinder);
            break;
        case Projection::Cube:
            sum += cubeError(*player, pano, buffer.data(), width, height);
            break;
        case Projection::Flat:
            sum += flatError(*player, pano, buffer.data(), width, height);
            break;
        }
        count += 3.0 * (projection == Projection::Cube && width % 2 ? width - 1 : width) * height;
    }
    const double mse = sum / count;
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
}

struct Case
{
    QString name;
    int width;
    int height;
    std::vector<View> views;
};

// Times each case on one thread and on all cores, and measures the PSNR of
// its frames against their exact sampling.
void runProjection(Projection projection, LxPanoInfo &pano, const std::vector<Case> &cases,
                   const QString &only, bool psnr)
{
    const int threads = hardwareThreads();
    const bool flat = projection == Projection::Flat;
    for (const Case &c : cases) {
        if (!only.isEmpty() && !c.name.contains(only))
            continue;
        auto single = makePlayer(projection);
        const double one = timeFrames(*single, pano, c.width, c.height, 1, c.views, flat);
        QString many = QStringLiteral("-");
        if (!flat && !g_cpuTime) {
            auto threaded = makePlayer(projection);
            many = QString::number(timeFrames(*threaded, pano, c.width, c.height, threads, c.views, flat), 'f', 2);
        }
        const QString quality =
            psnr ? QString::number(psnrAgainstExact(projection, pano, c.width, c.height, c.views), 'f', 2)
                 : QStringLiteral("-");
        std::printf("%-56s %10.2f %10s %10s\n", c.name.toUtf8().constData(), one,
                    many.toUtf8().constData(), quality.toUtf8().constData());
        std::fflush(stdout);
    }
}

int runCases(int frames, const QString &only, bool psnr)
{
    std::printf("Panorama renderers, median ms per frame over %d frames (view moving),\n"
                "PSNR in dB of the frames against their exact sampling\n", frames);
    std::printf("%-56s %10s %10s %10s\n", "case", "1 thread",
                QString("%1 threads").arg(hardwareThreads()).toUtf8().constData(), "PSNR");

    {
        auto sphere = makePano(0, testImage(8192, 4096));
        const std::vector<Case> cases = {
            {"sphere 8192x4096 -> 1920x1080, pan sweep, fov 90", 1920, 1080, panSweep(frames, 0, 90)},
            {"sphere 8192x4096 -> 1024x768, pan sweep, fov 90", 1024, 768, panSweep(frames, 0, 90)},
            {"sphere 8192x4096 -> 1920x1080, near the poles", 1920, 1080, nearPoles(frames)},
            {"sphere 8192x4096 -> 1920x1080, up 70 to 85", 1920, 1080, pitchSweep(frames, -70, -85, 90)},
            {"sphere 8192x4096 -> 1920x1080, down 70 to 85", 1920, 1080, pitchSweep(frames, 70, 85, 90)},
            {"sphere 8192x4096 -> 1920x1080, up 45", 1920, 1080, fixedPitch(frames, -45, 90)},
            {"sphere 8192x4096 -> 1920x1080, zenith", 1920, 1080, fixedPitch(frames, -90, 90)},
            {"sphere 8192x4096 -> 1920x1080, nadir", 1920, 1080, fixedPitch(frames, 90, 90)},
            {"sphere 8192x4096 -> 1920x1080, across the seam", 1920, 1080, acrossSeam(frames, 0, 90)},
            {"sphere 8192x4096 -> 1920x1080, pan sweep, fov 150", 1920, 1080, panSweep(frames, 0, 150)},
        };
        runProjection(Projection::Sphere, *sphere, cases, only, psnr);
    }
    {
        auto cube = makePano(2, testImage(6 * 2048, 2048));
        const std::vector<Case> cases = {
            {"cube strip, face 2048 -> 1920x1080, fov 90", 1920, 1080, panSweep(frames, 10, 90)},
            {"cube strip, face 2048 -> 1920x1080, up 70 to 85", 1920, 1080, pitchSweep(frames, -70, -85, 90)},
            {"cube strip, face 2048 -> 1920x1080, down 70 to 85", 1920, 1080, pitchSweep(frames, 70, 85, 90)},
            {"cube strip, face 2048 -> 1920x1080, zenith", 1920, 1080, fixedPitch(frames, -90, 90)},
            {"cube strip, face 2048 -> 1920x1080, nadir", 1920, 1080, fixedPitch(frames, 90, 90)},
            {"cube strip, face 2048 -> 1920x1080, corners, up 35", 1920, 1080, fixedPitch(frames, -35, 90)},
            {"cube strip, face 2048 -> 1920x1080, fov 120", 1920, 1080, panSweep(frames, 0, 120)},
        };
        runProjection(Projection::Cube, *cube, cases, only, psnr);
    }
    {
        auto cylinder = makePano(1, testImage(8192, 2048));
        const std::vector<Case> cases = {
            {"cylinder 8192x2048 -> 1920x1080, fov 70", 1920, 1080, panSweep(frames, 0, 70)},
            {"cylinder 8192x2048 -> 1920x1080, up and down", 1920, 1080, pitchSweep(frames, -20, 20, 60)},
            {"cylinder 8192x2048 -> 1920x1080, across the seam", 1920, 1080, acrossSeam(frames, 0, 70)},
        };
        runProjection(Projection::Cylinder, *cylinder, cases, only, psnr);
    }
    {
        auto flat = makePano(3, testImage(8000, 6000));
        std::vector<View> moving;
        std::vector<View> close;
        std::vector<View> whole;
        for (int i = 0; i < frames; ++i) {
            moving.push_back({1000.0f + 6000.0f * i / frames, 3000.0f, 2000.0f + 20 * i});
            close.push_back({1000.0f + 6000.0f * i / frames, 3000.0f, 400.0f + 2 * i});
            whole.push_back({4000.0f, 3000.0f, 9000.0f + 20 * i});
        }
        const std::vector<Case> cases = {
            {"flat 8000x6000 -> 1920x1080, moving window", 1920, 1080, moving},
            {"flat 8000x6000 -> 1920x1080, magnified", 1920, 1080, close},
            {"flat 8000x6000 -> 1920x1080, whole picture", 1920, 1080, whole},
        };
        runProjection(Projection::Flat, *flat, cases, only, psnr);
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
    g_cpuTime = args.contains(QLatin1String("--cpu-time"));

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

    return runCases(std::max(1, optionValue(args, "--frames", "60").toInt()), optionValue(args, "--only"),
                    !args.contains(QLatin1String("--no-psnr")));
}
