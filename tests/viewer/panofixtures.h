// Synthetic panoramas and frame buffers for the renderer tests.
#pragma once

#include "document/lxpanoinfo.h"
#include "viewer/lxpanoplayer.h"

#include <QImage>
#include <QSharedPointer>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace PanoFixtures {

// A record holding an in-memory image, with the default view of its type
// and size.
inline std::unique_ptr<LxPanoInfo> makePano(int type, const QImage &image)
{
    auto pano = std::make_unique<LxPanoInfo>();
    pano->type = type;
    pano->image = QSharedPointer<QImage>::create(image);
    pano->width = image.width();
    pano->height = image.height();
    pano->computeDefaultView();
    return pano;
}

inline QImage makeImage(int width, int height, const std::function<uint32_t(int x, int y)> &colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<uint32_t *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | colour(x, y);
    }
    return image;
}

// Vertical bands numbered left to right in red (band x 20), green 200 above
// the horizon row and 40 from it down.
inline QImage bandImage(int width, int height, int bands, int horizonRow)
{
    return makeImage(width, height, [=](int x, int y) {
        const uint32_t band = static_cast<uint32_t>(x * bands / width);
        const uint32_t green = y < horizonRow ? 200 : 40;
        return (band * 20) << 16 | green << 8;
    });
}

inline int bandOf(uint32_t pixel)
{
    return static_cast<int>(std::lround(((pixel >> 16) & 0xFF) / 20.0));
}

inline int greenOf(uint32_t pixel)
{
    return static_cast<int>((pixel >> 8) & 0xFF);
}

// A caller's frame buffer.
struct Frame
{
    Frame(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(size_t(w) * size_t(h), fill)
    {
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void attach(LxPanoPlayer &player) { player.setOutputBuffer(pixels.data(), width, height); }
    bool allOpaque() const
    {
        for (uint32_t p : pixels) {
            if ((p >> 24) != 0xFF)
                return false;
        }
        return true;
    }
    int width;
    int height;
    std::vector<uint32_t> pixels;
};

constexpr float Degree = 0.017453292f;

} // namespace PanoFixtures

namespace PanoFixtures {

// Screen points on a grid whose panorama point does not map back onto the
// same screen pixel.
inline int screenRoundTripMisses(LxPanoPlayer &player, int width, int height, int step)
{
    int misses = 0;
    for (int y = step / 2; y < height; y += step) {
        for (int x = step / 2; x < width; x += step) {
            int ix = -1;
            int iy = -1;
            float yawDeg = 0;
            float pitchDeg = 0;
            player.screenToPano(x, y, &ix, &iy, &yawDeg, &pitchDeg);
            float sx = -1;
            float sy = -1;
            player.panoToScreen(0, 0, float(ix), float(iy), &sx, &sy);
            if (sx != float(x) || sy != float(y))
                ++misses;
        }
    }
    return misses;
}

// Panorama points under a grid of screen points that do not come back to
// the same panorama pixel through the screen. The grid keeps a margin of one
// step, within which each pixel's centre stays on screen.
inline int panoRoundTripMisses(LxPanoPlayer &player, int width, int height, int step)
{
    int misses = 0;
    for (int y = step; y < height - step; y += step) {
        for (int x = step; x < width - step; x += step) {
            int ix = -1;
            int iy = -1;
            float yawDeg = 0;
            float pitchDeg = 0;
            player.screenToPano(x, y, &ix, &iy, &yawDeg, &pitchDeg);
            float sx = -1;
            float sy = -1;
            player.panoToScreen(0, 0, float(ix), float(iy), &sx, &sy);
            int ix2 = -2;
            int iy2 = -2;
            player.screenToPano(int(sx), int(sy), &ix2, &iy2, &yawDeg, &pitchDeg);
            if (ix2 != ix || iy2 != iy)
                ++misses;
        }
    }
    return misses;
}

// Screen points on a grid where the drawn colour differs from the colour of
// the panorama pixel screenToPano names there, by more than tolerance in
// any channel. toImage turns a reported point into image coordinates.
inline int mappingMismatches(LxPanoPlayer &player, const Frame &frame, const QImage &image,
                             int step, int tolerance,
                             const std::function<QPoint(int, int)> &toImage)
{
    int mismatches = 0;
    for (int y = step / 2; y < frame.height; y += step) {
        for (int x = step / 2; x < frame.width; x += step) {
            int ix = -1;
            int iy = -1;
            float yawDeg = 0;
            float pitchDeg = 0;
            player.screenToPano(x, y, &ix, &iy, &yawDeg, &pitchDeg);
            const QPoint point = toImage(ix, iy);
            if (!image.rect().contains(point)) {
                ++mismatches;
                continue;
            }
            const uint32_t expected = image.pixel(point);
            const uint32_t drawn = frame.at(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int((expected >> shift) & 0xFF);
                const int b = int((drawn >> shift) & 0xFF);
                if (std::abs(a - b) > tolerance) {
                    ++mismatches;
                    break;
                }
            }
        }
    }
    return mismatches;
}

// A smooth picture: red along x, green along y, blue a slow wave.
inline QImage gradientImage(int width, int height)
{
    return makeImage(width, height, [=](int x, int y) {
        const uint32_t r = uint32_t(x * 255 / std::max(1, width - 1));
        const uint32_t g = uint32_t(y * 255 / std::max(1, height - 1));
        const uint32_t b = uint32_t(128 + 100 * std::sin(x * 6.2831853 / width * 3));
        return r << 16 | g << 8 | b;
    });
}

} // namespace PanoFixtures

#include "fakewidgetitem.h"

namespace PanoFixtures {

// Puts one item on the panorama under each screen point, anchored where the
// renderer maps that point, as the viewer does when an item is placed.
inline void placeItems(LxPanoInfo &pano, LxPanoPlayer &player, const QList<QPoint> &points)
{
    for (const QPoint &point : points) {
        auto *item = new FakeWidgetItem;
        int ix = 0;
        int iy = 0;
        float yawDeg = 0;
        float pitchDeg = 0;
        player.screenToPano(point.x(), point.y(), &ix, &iy, &yawDeg, &pitchDeg);
        item->panoAnchor.imageX = ix;
        item->panoAnchor.imageY = iy;
        item->panoAnchor.yaw = yawDeg;
        item->panoAnchor.pitch = pitchDeg;
        pano.items.append(item);
    }
}

inline QPoint itemPosition(const LxPanoPlayer &player, int index)
{
    return QPoint(player.itemScreenX(index), player.itemScreenY(index));
}

// Places items under the screen points, renders, and counts the items not
// drawn at the point they were placed at.
inline int placedItemMisses(LxPanoInfo &pano, LxPanoPlayer &player, const QList<QPoint> &points)
{
    placeItems(pano, player, points);
    if (!player.render())
        return int(points.size());
    int misses = 0;
    for (int i = 0; i < points.size(); ++i)
        misses += itemPosition(player, i) != points.at(i);
    return misses;
}

} // namespace PanoFixtures
