#include "viewer/lxsphereplayer.h"

#include "document/lxpanoinfo.h"

#include <algorithm>
#include <cmath>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SKYLOOM_FOUR_WIDE 1
#endif

namespace {

// Turn widths above this would overflow the 8.8 column arithmetic.
constexpr int MaxTurnWidth = 1 << 22;
// Straight steps between exact samples may stray this far from the exact
// path, in 1/256 of a column: a quarter of a column.
constexpr double StepTolerance = 64;

} // namespace

struct LxSpherePlayer::RowSampler
{
    const LxSpanFiller *filler;
    const int *horizontal;
    const int *vertical;
    int64_t d;
    int64_t v;
    int rowShift;
    double bend;   // 8.8 columns per radian / (8 x tolerated step error)

    LxSpanFiller::Sample sample(int64_t x, int64_t x4096) const
    {
        const int h = LxSpanFiller::interpolate(horizontal, x4096, d + x);
        const int64_t r = filler->distance(d, x, x4096);
        return {h, LxSpanFiller::interpolate(vertical, 4096 * v, r + v) + rowShift};
    }

    // sample() for n positions. The divisions of two samples (four where the
    // processor has AVX) are made in one vector division: each lane is
    // rounded as the single division is, so the values are the same.
    void samples(const int64_t *xs, const int64_t *x4096s, LxSpanFiller::Sample *out, size_t n) const
    {
        size_t i = 0;
#ifdef SKYLOOM_FOUR_WIDE
        if (LxSpanFiller::fourWideDivisions())
            i = samplesFour(xs, x4096s, out, n);
#endif
#ifdef __SSE2__
        const __m128d top = _mm_set1_pd(double(4096 * v) * 256);
        const double d4096 = double(4096 * d);
        for (; i + 2 <= n; i += 2) {
            const int64_t x0 = xs[i];
            const int64_t x1 = xs[i + 1];
            const __m128d hq = _mm_div_pd(_mm_set_pd(double(x4096s[i + 1]) * 256, double(x4096s[i]) * 256),
                                          _mm_set_pd(double(d + x1), double(d + x0)));
            // The distance divides the shorter side by the longer.
            const int64_t long0 = d > x0 ? d : x0;
            const int64_t long1 = d > x1 ? d : x1;
            const __m128d sq = _mm_div_pd(_mm_set_pd(d > x1 ? double(x4096s[i + 1]) : d4096,
                                                     d > x0 ? double(x4096s[i]) : d4096),
                                          _mm_set_pd(double(long1), double(long0)));
            const __m128i hqi = _mm_cvttpd_epi32(hq);
            const __m128i sqi = _mm_cvttpd_epi32(sq);
            int64_t r0 = (long0 * filler->sqrtEntry(_mm_cvtsi128_si32(sqi))) >> 12;
            int64_t r1 = (long1 * filler->sqrtEntry(_mm_cvtsi128_si32(_mm_shuffle_epi32(sqi, 1)))) >> 12;
            r0 = r0 > 0 ? r0 : 1;
            r1 = r1 > 0 ? r1 : 1;
            const __m128i wqi = _mm_cvttpd_epi32(_mm_div_pd(top, _mm_set_pd(double(r1 + v), double(r0 + v))));
            out[i] = {LxSpanFiller::interpolateAt(horizontal, _mm_cvtsi128_si32(hqi)),
                      LxSpanFiller::interpolateAt(vertical, _mm_cvtsi128_si32(wqi)) + rowShift};
            out[i + 1] = {LxSpanFiller::interpolateAt(horizontal, _mm_cvtsi128_si32(_mm_shuffle_epi32(hqi, 1))),
                          LxSpanFiller::interpolateAt(vertical, _mm_cvtsi128_si32(_mm_shuffle_epi32(wqi, 1)))
                              + rowShift};
        }
#endif
        for (; i < n; ++i)
            out[i] = sample(xs[i], x4096s[i]);
    }

#ifdef SKYLOOM_FOUR_WIDE
    // samples() four at a time, for as many whole fours as n holds; returns
    // how many were taken. Only called when the processor has AVX2. The
    // same steps in the same order as the single sample: the operands
    // are the same doubles (every integer here is far below 2^52, so it
    // converts exactly, and so do the products and the division by 4096 of
    // the distance), each division lane rounds as the single one does, and
    // the tables are read between the same entries.
    __attribute__((target("avx2"))) size_t samplesFour(const int64_t *xs, const int64_t *x4096s,
                                                       LxSpanFiller::Sample *out, size_t n) const
    {
        const __m256d dd = _mm256_set1_pd(double(d));
        const __m256d d4096 = _mm256_set1_pd(double(4096 * d));
        const __m256d vd = _mm256_set1_pd(double(v));
        const __m256d top = _mm256_set1_pd(double(4096 * v) * 256);
        const __m128i shift = _mm_set1_epi32(rowShift);
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const __m256d x = exactDoubles(xs + i);
            const __m256d x4096 = exactDoubles(x4096s + i);
            const __m128i hq = _mm256_cvttpd_epi32(
                _mm256_div_pd(_mm256_mul_pd(x4096, _mm256_set1_pd(256)), _mm256_add_pd(dd, x)));
            // The distance divides the shorter side by the longer.
            const __m256d dLonger = _mm256_cmp_pd(dd, x, _CMP_GT_OQ);
            const __m256d longer = _mm256_blendv_pd(x, dd, dLonger);
            const __m128i sq =
                _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_blendv_pd(d4096, x4096, dLonger), longer));
            const __m256d entry = _mm256_cvtepi32_pd(_mm_i32gather_epi32(filler->sqrtTable(), sq, 4));
            const __m256d r = _mm256_max_pd(
                _mm256_floor_pd(_mm256_mul_pd(_mm256_mul_pd(longer, entry), _mm256_set1_pd(1.0 / 4096))),
                _mm256_set1_pd(1));
            const __m128i wq = _mm256_cvttpd_epi32(_mm256_div_pd(top, _mm256_add_pd(r, vd)));
            const __m128i h = interpolateFour(horizontal, hq);
            const __m128i w = _mm_add_epi32(interpolateFour(vertical, wq), shift);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_unpacklo_epi32(h, w));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i + 2), _mm_unpackhi_epi32(h, w));
        }
        return i;
    }

    // Four integers from 0 to 2^52 as doubles, exactly.
    __attribute__((target("avx2"))) static __m256d exactDoubles(const int64_t *p)
    {
        const __m256i bits = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        const __m256d twoTo52 = _mm256_set1_pd(4503599627370496.0);
        return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(bits, _mm256_castpd_si256(twoTo52))), twoTo52);
    }

    // LxSpanFiller::interpolateAt() of four quotients. Each entry and the
    // next are read as one 64-bit pair: one gather instead of two.
    __attribute__((target("avx2"))) static __m128i interpolateFour(const int *table, __m128i q)
    {
        const __m128i k = _mm_srai_epi32(q, 8);
        const __m256i pairs = _mm256_permutevar8x32_epi32(
            _mm256_i32gather_epi64(reinterpret_cast<const long long *>(table), k, 4),
            _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
        const __m128i below = _mm256_castsi256_si128(pairs);
        const __m128i above = _mm256_extracti128_si256(pairs, 1);
        const __m128i step = _mm_mullo_epi32(_mm_sub_epi32(above, below), _mm_and_si128(q, _mm_set1_epi32(255)));
        return _mm_add_epi32(below, _mm_srai_epi32(_mm_add_epi32(step, _mm_set1_epi32(128)), 8));
    }
#endif

    // The column along the row is atan(x / d), whose curvature is at most
    // 0.65 / d^2, and at most 2d / x^3 from x on: straight steps of span
    // units stray by span^2 / 8 times that. Close to a pole d is small and
    // the steps must start far enough out to stay within the tolerance.
    int64_t denseLimit(int64_t span) const
    {
        const double k = bend * double(span) * double(span);
        const double dd = double(d);
        if (0.65 * k <= dd * dd)
            return 0;
        return static_cast<int64_t>(std::cbrt(2 * dd * k)) + 1;
    }
};

LxSpherePlayer::LxSpherePlayer() = default;

LxSpherePlayer::~LxSpherePlayer() = default;

void LxSpherePlayer::setPanoInfo(LxPanoInfo *pano)
{
    if (!pano)
        return;

    if (rebindSame(pano)) {
        updateItemPositions();
        return;
    }
    if (!takeSpanPanorama(pano)) {
        resizeItemArrays();
        return;
    }

    if (pano->maxPitchRadians() == pano->minPitchRadians())
        m_ready = false;
    setPitchMax(-pano->minPitchRadians());
    setPitchMin(-pano->maxPitchRadians());

    setImageSize(m_width, m_height);
    if (m_turnWidth == 0) {
        m_ready = false;
        resizeItemArrays();
        return;
    }

    m_rowMin = std::max(rowOfElevation(m_elevMax), m_rowLow);
    m_rowMax = std::min(rowOfElevation(m_elevMin), m_rowHigh);

    if (pano->maxYawRadians() == pano->minYawRadians())
        m_ready = false;
    setYawMax(pano->maxYawRadians());
    setYawMin(pano->minYawRadians());
    m_colMin = static_cast<int>(m_turnWidth * m_yawMin / TwoPi + 0.5f);
    m_colMax = std::min(static_cast<int>(m_turnWidth * m_yawMax / TwoPi + 0.5f) - 1, m_width);

    if (m_rowMax + 1 == m_sphereRows && m_rowMin != -1 && isFullTurn())
        m_midElevation = -HalfPi;
    else if (m_rowMin == -1 && m_rowMax + 1 != m_sphereRows && isFullTurn())
        m_midElevation = HalfPi;
    else
        m_midElevation = (topLimit() + bottomLimit()) / 2;

    setFovMax(pano->maxFovRadians());
    setFovMin(pano->minFovRadians());

    if (hasViewport())
        applyInitialView();
    else
        m_viewPending = true;

    resizeItemArrays();
    updateItemPositions();
}

void LxSpherePlayer::applyInitialView()
{
    m_viewPending = false;
    setView(m_pano->yawRadians(), m_pano->pitchRadians(), m_pano->fovRadians());
    reapplyInitialView();
}

void LxSpherePlayer::setImageSize(int width, int height)
{
    const double turn = static_cast<double>(TwoPi) * width / m_hfov + 0.5;
    if (!(turn >= 2 && turn <= MaxTurnWidth)) {
        m_turnWidth = 0;
        return;
    }
    m_turnWidth = static_cast<int>(turn);
    m_sphereRows = m_turnWidth >> 1;
    m_scale = m_turnWidth * 256.0 / TwoPi;
    m_unitScale = 262144.0 / m_turnWidth;
    m_imageField = height * m_hfov / width;
    m_topField = m_imageField - m_pano->vfovRadians();
    if (m_topField < 0 || m_topField > m_imageField)
        m_topField = m_imageField / 2;

    const int N = m_turnWidth;
    const int c = m_sphereRows;
    // Entry 4097 repeats entry 4096: reading between entries at the end.
    m_atan.resize(4098);
    m_back.resize(4098);
    m_up.resize(4098);
    m_down.resize(4098);
    // The horizon of the full sphere, in 8.8 rows, half a row down so that
    // the fill's rows land on pixel centres.
    const int horizon = c * 128 + 128;
    for (int k = 0; k <= 4096; ++k) {
        const double angle = k < 4096 ? std::atan(k / double(4096 - k)) : double(Pi) / 2;
        const int a = static_cast<int>(angle * m_scale + 0.5);
        m_atan[static_cast<size_t>(k)] = a;
        m_back[static_cast<size_t>(k)] = N * 128 - a;
        m_up[static_cast<size_t>(k)] = std::clamp(horizon - a, 128, c * 256 - 1);
        m_down[static_cast<size_t>(k)] = std::clamp(horizon + a, 128, c * 256 - 1);
    }
    for (std::vector<int> *table : {&m_atan, &m_back, &m_up, &m_down})
        (*table)[4097] = (*table)[4096];
    m_filler.setImage(m_pixels, width, height, m_stride, N);
    m_filler.setViewport(m_outWidth, m_outHeight, m_unitScale);

    m_firstRow = static_cast<int>(c / 2 - c * m_topField / Pi + 0.5f);
    m_rowLow = m_firstRow - 1;
    m_rowHigh = m_firstRow + height - 1;
    m_rowShift = -256 * m_firstRow;
}

LxSpherePlayer::ViewGeometry LxSpherePlayer::geometryFor(float fov) const
{
    ViewGeometry view;
    if (!hasViewport())
        return view;
    const float t = std::tan(fov / 2);
    view.halfHeight = std::atan(t * m_outHeight / m_outWidth);
    view.focal = (m_outWidth / 2) / t;
    return view;
}

int LxSpherePlayer::rowOfElevation(float elevation) const
{
    return static_cast<int>(0.5f * m_sphereRows - m_sphereRows * elevation / Pi + 0.5f) - 1;
}

float LxSpherePlayer::topLimit() const
{
    return std::min(m_elevMax, m_topField);
}

float LxSpherePlayer::bottomLimit() const
{
    return std::max(m_elevMin, m_topField - m_imageField);
}

int LxSpherePlayer::yawPosition(float yaw) const
{
    return reduceToTurn(static_cast<int64_t>(yaw * m_scale + m_turnWidth * 128.0));
}

LxSpherePlayer::RowSampler LxSpherePlayer::rowSampler(int row, float cosE, float sinE,
                                                      float focal) const
{
    const RowRay ray = rowRay(row, cosE, sinE, focal);
    RowSampler sampler{&m_filler, m_back.data(), m_up.data(), ray.forward, ray.up, m_rowShift,
                       m_scale / (8 * StepTolerance)};
    if (sampler.d < 0) {
        // The row's rays pass over a pole.
        sampler.d = -sampler.d;
        sampler.horizontal = m_atan.data();
    }
    if (sampler.d == 0)
        sampler.d = 1;
    if (sampler.v < 0) {
        sampler.v = -sampler.v;
        sampler.vertical = m_down.data();
    }
    return sampler;
}

void LxSpherePlayer::sampleEdges(float yaw, float elevation, float focal, float halfHeight)
{
    const float cosE = std::cos(elevation);
    const float sinE = std::sin(elevation);
    const int shift = LxSpanFiller::spacingShift(std::fabs(double(elevation)) + halfHeight);
    const int yawPos = yawPosition(yaw);
    const int base = yawPos - 256;
    const int rows[2] = {0, m_outHeight - 1};
    for (int i = 0; i < 2; ++i) {
        const LxSpanFiller::RowEnds ends =
            m_filler.rowEnds(shift, rowSampler(rows[i], cosE, sinE, focal));
        const int centreRow = (ends.centre.w - m_rowShift - 128) >> 8;
        const int endRow = (ends.end.w - m_rowShift - 128) >> 8;
        m_sampleRows[3 * i] = endRow;
        m_sampleRows[3 * i + 1] = centreRow;
        m_sampleRows[3 * i + 2] = endRow;
        m_sampleCols[3 * i] = wrapColumn(yawPos + ends.end.h);
        m_sampleCols[3 * i + 1] = wrapColumn(base - ends.centre.h);
        m_sampleCols[3 * i + 2] = wrapColumn(base - ends.end.h);
    }
}

bool LxSpherePlayer::fitsView(float halfHeight, float elevation) const
{
    for (int i = 0; i < 6; ++i) {
        if (m_sampleRows[i] <= m_rowMin || m_sampleRows[i] > m_rowMax)
            return false;
        if (m_sampleCols[i] < m_colMin || m_sampleCols[i] > m_colMax)
            return false;
    }
    if (m_sampleRows[5] >= m_rowMax)
        return false;
    if (!isFullTurn()) {
        // The view must not straddle the image's seam.
        for (int i = 0; i < 6; i += 3) {
            if (!(m_sampleCols[i] < m_sampleCols[i + 1] && m_sampleCols[i + 1] < m_sampleCols[i + 2]))
                return false;
        }
    }
    if (m_rowMax - m_rowMin == m_height || m_elevMax == HalfPi || m_elevMin == -HalfPi)
        return true;
    return static_cast<int>(4096 * (elevation + halfHeight)) <= static_cast<int>(4096 * (topLimit() - HalfDegree))
        && static_cast<int>(4096 * (elevation - halfHeight)) >= static_cast<int>(4096 * (bottomLimit() + HalfDegree));
}

bool LxSpherePlayer::fits(float yaw, float elevation, const ViewGeometry &view)
{
    if (!hasViewport() || !m_filler.hasSpans() || m_turnWidth == 0)
        return false;
    sampleEdges(yaw, elevation, view.focal, view.halfHeight);
    return fitsView(view.halfHeight, elevation);
}

void LxSpherePlayer::setYaw(float yaw, bool seek)
{
    seekYaw(yaw, seek);
}

void LxSpherePlayer::setPitch(float pitch)
{
    const float elevation = -pitch;
    if (elevation == m_elevation || !m_ready || elevation < -HalfPi || elevation > HalfPi)
        return;
    if (fits(m_yaw, elevation, {m_focal, m_halfHeight}))
        storeElevation(elevation);
}

void LxSpherePlayer::setView(float yaw, float pitch, float fov)
{
    if (!m_ready || !hasViewport())
        return;
    yaw = wrapTurn(yaw);
    fov = std::min(std::max(fov, m_fovMin), m_fovMax);
    ViewGeometry view = geometryFor(fov);
    float elevation = std::clamp(-pitch, m_elevMin, m_elevMax);
    const bool fitting = fits(yaw, elevation, view);
    const int *cols = m_sampleCols;
    const bool yawInside =
        (cols[0] > m_colMin && cols[0] < m_colMax && cols[2] > m_colMin && cols[2] < m_colMax
         && cols[3] > m_colMin && cols[3] < m_colMax && cols[5] > m_colMin && cols[5] < m_colMax
         && cols[0] < cols[2] && cols[3] < cols[5])
        || m_colMax - m_colMin == m_turnWidth - 1;

    if (!fitting) {
        elevation = m_midElevation;
        if (m_midElevation == -HalfPi) {
            // Looking straight down on a picture that reaches the nadir: the
            // widest field allowed.
            fov = m_fovMax;
        } else {
            const float halfTarget = 0.5f * std::fabs(topLimit() - bottomLimit()) - HalfDegree;
            fov = 2 * std::atan(std::tan(halfTarget) * m_outWidth / m_outHeight);
            if (fov < 0.31415927f)
                m_ready = false;
            fov = std::min(fov, m_fovMax);
        }
        view = geometryFor(fov);
    }
    if (!yawInside)
        yaw = (m_yawMax + m_yawMin) / 2;

    m_yaw = yaw;
    storeElevation(elevation);
    storeView(fov, view);
}

void LxSpherePlayer::fill()
{
    fillRows([this](int row, float cosE, float sinE, float focal) {
        return rowSampler(row, cosE, sinE, focal);
    });
}

bool LxSpherePlayer::project(double imageX, double imageY, double *x, double *y) const
{
    if (m_turnWidth == 0 || !hasViewport())
        return false;
    // Image points are full-turn columns and full-sphere rows from the
    // zenith, as screenToPano gives them, taken at the pixel's centre.
    const double delta = (imageX + 0.5) * TwoPi / m_turnWidth - m_yaw;
    const double phi = Pi / 2.0 - (imageY + 0.5) * Pi / m_sphereRows;
    return projectDirection(delta, phi, x, y);
}

QPoint LxSpherePlayer::pointOfRay(double A, double B) const
{
    return QPoint(std::clamp(static_cast<int>(std::floor(A * m_turnWidth / (2.0 * Pi))), 0, m_turnWidth - 1),
                  std::clamp(static_cast<int>(std::floor((Pi / 2.0 - B) * m_sphereRows / Pi)), 0, m_sphereRows - 1));
}

bool LxSpherePlayer::imagePointOf(double yawDeg, double pitchDeg, QPoint *point) const
{
    if (!m_pano || m_turnWidth == 0 || !std::isfinite(yawDeg) || !std::isfinite(pitchDeg))
        return false;
    *point = pointOfRay(wrapTurn(float(yawDeg * Pi / 180.0)), pitchDeg * Pi / 180.0);
    return true;
}

void LxSpherePlayer::screenToPano(int x, int y, int *imageX, int *imageY, float *yawDeg,
                                  float *pitchDeg)
{
    if (!hasView())
        return;
    double A = 0;
    double B = 0;
    screenRay(x, y, &A, &B);
    const QPoint point = pointOfRay(A, B);
    *imageX = point.x();
    *imageY = point.y();
    *yawDeg = static_cast<float>(A * 180.0 / Pi);
    *pitchDeg = static_cast<float>(B * 180.0 / Pi);
    updateItemPositions();
}
