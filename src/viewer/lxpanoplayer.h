// The software renderer of one panorama into a caller's 32-bit frame buffer:
// the view with its limits, drawing, item projection and the mapping between
// screen points and panorama points. One implementation per projection.
#pragma once

#include "document/recordpointer.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QSharedPointer>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

class LxPanoInfo;
class WidgetItem;

class LxPanoPlayer : private QObject
{
public:
    // Receives every view a renderer draws, in whole degrees (flat images:
    // whole pixels). The viewer widget installs one; without it nothing is
    // reported.
    using ViewReporter = std::function<void(int yaw, int pitch, int fov)>;

    ~LxPanoPlayer() override;

    // Drops the renderer's hold on the image and asks the bound panorama, if
    // it still exists, to release its own.
    virtual void releaseImage();
    // Lets the bound panorama go for good: its image is released and the
    // renderer no longer refers to the record, which may then be deleted.
    // Nothing is drawn until another panorama is bound.
    void unbind();
    virtual void setPanoInfo(LxPanoInfo *pano) = 0;
    virtual void setOutputBuffer(uint32_t *pixels, int width, int height) = 0;
    virtual LxPanoInfo *panoInfo() const;
    virtual void setYaw(float yaw, bool seek) = 0;
    virtual float yaw() const = 0;
    virtual void setYawMax(float value) = 0;
    virtual void setYawMin(float value) = 0;
    virtual void setPitch(float pitch) = 0;
    virtual float pitch() const = 0;
    virtual void setPitchMax(float value) = 0;
    virtual void setPitchMin(float value) = 0;
    virtual void setFov(float fov) = 0;
    virtual float fov() const = 0;
    virtual void setFovMax(float value) = 0;
    virtual void setFovMin(float value) = 0;
    virtual float speedUnit() const = 0;
    // Moves the view by that much of each (renderer units), as the pointer
    // moves it.
    virtual void moveView(float yawBy, float pitchBy, float fovBy);
    // Multiplies the field by the factor, within the panorama's limits: one
    // step of the wheel.
    virtual void scaleField(double factor);
    virtual void invalidate();
    virtual bool render() = 0;
    // Whether a view of the bound panorama can be drawn: its picture taken,
    // a viewport, and view limits that leave a view of the picture. Without
    // one, screenToPano() gives no point.
    virtual bool hasView() const = 0;
    virtual int imageWidth() const = 0;
    virtual int imageHeight() const = 0;
    virtual int itemScreenX(int index) const;
    virtual int itemScreenY(int index) const;
    // Places the items when they were not placed since the panorama was
    // bound (no frame could be drawn yet), or again when its item list
    // changed since (an undo step put one back, and the ones after it moved
    // along) or an item's point did (a panel, a step), so that each index
    // answers for the item the list holds there now, under the view drawn
    // last.
    void followItemList();
    virtual void screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                              float *pitchDeg) = 0;
    // Only imageX and imageY are used.
    virtual void panoToScreen(float yaw, float pitch, float imageX, float imageY, float *x,
                              float *y);
    // The point of the bound picture a direction falls on (degrees, as
    // screenToPano gives them), the one screenToPano gives under it; false
    // without a picture, and for flat pictures, whose items keep picture
    // points only (which follow the picture as FlatPoints says).
    virtual bool imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const;
    // The columns of a full turn, across which points wrap round; 0 where
    // they do not.
    virtual int turnColumns() const { return 0; }
    // Where a point of an item is shown, given its direction (degrees) and
    // the picture point held for it: the held one, unless the two no longer
    // agree on the picture bound (its file was replaced by one of another
    // size since the point was taken); then the point the direction falls
    // on, where the tours show it.
    QPointF pointToShow(double yawDeg, double pitchDeg, QPointF held) const;

    void setViewReporter(ViewReporter reporter);

    // Splits the rows of one frame over this many threads (1: the calling
    // thread only). The frame comes out the same either way and render()
    // returns only when it is complete.
    void setRenderThreads(int count);
    int renderThreads() const { return m_renderThreads; }

    // Single-precision angle constants shared by the renderers.
    static constexpr float Pi = 3.1415927f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float HalfPi = 1.5707964f;
    static constexpr float OneDegree = 0.017453292f;
    static constexpr float HalfDegree = 0.008726646f;

    // Bilinear blend of four 0xAARRGGBB pixels with 8-bit weights (0..255)
    // towards the right (wx) and lower (wy) neighbours: each row is blended
    // across, then the two rows down, each step dropping the low 8 bits.
    // The result is opaque.
    static inline uint32_t blend(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11,
                                 uint32_t wx, uint32_t wy)
    {
#ifdef __SSE2__
        // Four channels of both rows at once, in 16-bit lanes; no product
        // exceeds 255 x 256.
        const __m128i zero = _mm_setzero_si128();
        const __m128i left = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p00)), _mm_cvtsi32_si128(int(p10))), zero);
        const __m128i right = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(p01)), _mm_cvtsi32_si128(int(p11))), zero);
        const __m128i across = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - wx))),
                          _mm_mullo_epi16(right, _mm_set1_epi16(short(wx)))),
            8);
        const __m128i weighted = _mm_mullo_epi16(
            across, _mm_set_epi16(short(wy), short(wy), short(wy), short(wy), short(256 - wy),
                                  short(256 - wy), short(256 - wy), short(256 - wy)));
        const __m128i down = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(down, down))) | 0xFF000000u;
#else
        const uint32_t M = 0x00FF00FFu;
        const uint32_t G = 0x0000FF00u;
        const uint32_t ix = 256 - wx;
        const uint32_t iy = 256 - wy;
        // Unsigned throughout: the products reach 255 x 256 x 256.
        const uint32_t top = (((p01 & M) * wx + (p00 & M) * ix) >> 8) & M;
        const uint32_t bottom = (((p11 & M) * wx + (p10 & M) * ix) >> 8) & M;
        const uint32_t redBlue = ((bottom * wy + top * iy) >> 8) & M;
        const uint32_t greenTop = ((((p01 & G) * wx + (p00 & G) * ix) >> 8) & G);
        const uint32_t greenBottom = ((((p11 & G) * wx + (p10 & G) * ix) >> 8) & G);
        const uint32_t green = ((greenBottom * wy + greenTop * iy) >> 8) & G;
        return redBlue | green | 0xFF000000u;
#endif
    }

    // blend() of the pixel at p, its right neighbour and the two below them,
    // stride pixels further on; the same result. Each pair of neighbours is
    // read at once.
    static inline uint32_t blendAt(const uint32_t *p, size_t stride, uint32_t wx, uint32_t wy)
    {
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        // 16-bit lanes: the top pair (p00, p01) and the bottom pair (p10, p11).
        const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
        const __m128i bottom =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride)), zero);
        // (256 - w) in the low four lanes, w in the high four: 256 - w is
        // 257 + ~w in 16 bits.
        const __m128i low = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
        const __m128i lowBase = _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257);
        const __m128i xs = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(int(wx)), 0x00), 0x00);
        const __m128i ys = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(int(wy)), 0x00), 0x00);
        const __m128i wxs = _mm_add_epi16(_mm_xor_si128(xs, low), lowBase);
        const __m128i wys = _mm_add_epi16(_mm_xor_si128(ys, low), lowBase);
        const __m128i t = _mm_mullo_epi16(top, wxs);
        const __m128i b = _mm_mullo_epi16(bottom, wxs);
        // Each row blended across: the top row in the low lanes, the bottom
        // row in the high ones.
        const __m128i across =
            _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
        const __m128i weighted = _mm_mullo_epi16(across, wys);
        const __m128i down = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(down, down))) | 0xFF000000u;
#else
        return blend(p[0], p[1], p[stride], p[stride + 1], wx, wy);
#endif
    }

    // blendAt() of two places on one picture row at once, a and b with their
    // own weights across; the same results, written to *outA and *outB.
    static inline void blendPairAt(const uint32_t *a, const uint32_t *b, size_t stride, uint32_t wxA,
                                   uint32_t wxB, uint32_t wy, uint32_t *outA, uint32_t *outB)
    {
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = _mm_set_epi16(0, 0, 0, 0, -1, -1, -1, -1);
        const __m128i lowBase = _mm_set_epi16(0, 0, 0, 0, 257, 257, 257, 257);
        const auto across = [&](const uint32_t *p, uint32_t wx) {
            const __m128i top = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)), zero);
            const __m128i bottom =
                _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + stride)), zero);
            const __m128i xs = _mm_shuffle_epi32(_mm_shufflelo_epi16(_mm_cvtsi32_si128(int(wx)), 0x00), 0x00);
            const __m128i wxs = _mm_add_epi16(_mm_xor_si128(xs, low), lowBase);
            const __m128i t = _mm_mullo_epi16(top, wxs);
            const __m128i b = _mm_mullo_epi16(bottom, wxs);
            // The top row blended across in the low lanes, the bottom row in
            // the high ones.
            return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(t, b), _mm_unpackhi_epi64(t, b)), 8);
        };
        const __m128i acrossA = across(a, wxA);
        const __m128i acrossB = across(b, wxB);
        // Both places' top rows, then both bottom rows, blended down at once.
        const __m128i tops = _mm_unpacklo_epi64(acrossA, acrossB);
        const __m128i bottoms = _mm_unpackhi_epi64(acrossA, acrossB);
        const __m128i down = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tops, _mm_set1_epi16(short(256 - wy))),
                                                          _mm_mullo_epi16(bottoms, _mm_set1_epi16(short(wy)))),
                                            8);
        const __m128i packed = _mm_packus_epi16(down, down);
        *outA = uint32_t(_mm_cvtsi128_si32(packed)) | 0xFF000000u;
        *outB = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4))) | 0xFF000000u;
#else
        *outA = blendAt(a, stride, wxA, wy);
        *outB = blendAt(b, stride, wxB, wy);
#endif
    }

    // Rounds half away from zero: +0.5 for a positive value, -0.5 otherwise.
    static int roundAway(double value);
    // Brings an angle into [0, 2pi]: 2pi itself stays.
    static float wrapTurn(float angle);

protected:
    LxPanoPlayer();

    // Lets the previous panorama go, stores the new one and makes sure it has
    // a 32-bit image. False when the panorama has no image to draw.
    bool takePanorama(LxPanoInfo *pano);
    // Re-takes the pixels of the bound panorama, loading them when needed.
    bool retakeImage();
    // The same, true only when the image came back at the size it had: the
    // tables built for it still hold.
    bool retakeSameImage();
    // Applies the bound panorama's initial pitch, yaw and field through the
    // setters, which keep the view when it does not fit.
    void reapplyInitialView();

    // A record's view limits (yaw, pitch and field, each least and most).
    // A renderer notes them when it binds a record, and binds it afresh
    // when they changed since: the limits hold at once.
    using ViewLimits = std::array<float, 6>;
    static ViewLimits limitsOf(const LxPanoInfo &pano);
    ViewLimits m_boundLimits{};

    // Screen position (whole pixels) of a panorama point; false when it has
    // none. Renderers that project implement it.
    virtual bool project(double imageX, double imageY, double *x, double *y) const;
    // What panoToScreen gives a point that cannot be projected.
    virtual QPointF unprojectedPoint() const;
    // Sets every item's screen position from its panorama anchor; items
    // without a projection get the unplaced position.
    void placeItems(QPoint unplaced);
    // Sets every item's screen position under the view drawn last, as the
    // renderer places its items.
    virtual void updateItemPositions() = 0;

    void sendViewReport(int yaw, int pitch, int fov) const;

    // One entry per item of the panorama, none placed; none without items.
    void resizeItemArrays();
    // The positions are set for the panorama's items as they are listed now.
    void itemsPlaced();
    // Whether an item's point differs from the one it was placed by.
    bool anchorsMoved() const;
    int itemCount() const;
    QPointF itemAnchor(int index) const;
    void setItemPosition(int index, int x, int y);

    // Runs fill(firstRow, endRow) over [0, rows), split into bands when
    // threads are enabled; returns when all bands are done.
    void forEachRowBand(int rows, const std::function<void(int, int)> &fill) const;

    // Reads as null once the record is deleted: the record and the renderer
    // may go in either order.
    RecordPointer<LxPanoInfo> m_pano;
    QSharedPointer<QImage> m_image;   // the panorama's image, or our 32-bit copy
    const uint32_t *m_pixels = nullptr;
    int m_width = 0;                  // image size in pixels
    int m_height = 0;
    int m_stride = 0;                 // pixels from one row to the next (rows may be spread)

    uint32_t *m_buffer = nullptr;
    int m_outWidth = 0;
    int m_outHeight = 0;
    bool m_invalid = true;

private:
    ViewReporter m_reporter;
    QVector<int> m_itemX;
    QVector<int> m_itemY;
    // The item list the positions were set for, and the items' points then.
    QVector<WidgetItem *> m_placedItems;
    QVector<QPointF> m_placedAnchors;
    int m_renderThreads = 1;
};
