#include "viewer/lxspanfiller.h"

#include <algorithm>
#include <cmath>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SKYLOOM_WIDE_BLEND 1
#endif

namespace {

bool processorHasAvx2()
{
#ifdef SKYLOOM_WIDE_BLEND
    // Run before the static constructors may have asked the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool g_fourWide = processorHasAvx2();

#ifdef SKYLOOM_WIDE_BLEND
// The weights of a blend across for each 8-bit fraction w: 256 - w in the
// four lanes of the left (or upper) pixel, w in the four of the right (or
// lower) one.
struct BlendWeights
{
    alignas(16) int16_t lanes[256][8];

    BlendWeights()
    {
        for (int w = 0; w < 256; ++w) {
            for (int k = 0; k < 4; ++k) {
                lanes[w][k] = int16_t(256 - w);
                lanes[w][k + 4] = int16_t(w);
            }
        }
    }
};

const BlendWeights g_blendWeights;

// The pixel at p and its right neighbour blended across with the weights
// of w, in the low 64 bits of the low lane; the two below them in the low 64
// bits of the high lane. The same values as the SSE2 blend's first step.
__attribute__((target("avx2"))) inline __m256i blendAcross(const uint32_t *p, size_t stride, const __m128i &w)
{
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
    const __m128i both =
        _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(top), reinterpret_cast<const double *>(p + stride)));
    const __m256i products = _mm256_mullo_epi16(_mm256_cvtepu8_epi16(both), _mm256_broadcastsi128_si256(w));
    return _mm256_srli_epi16(_mm256_add_epi16(products, _mm256_srli_si256(products, 8)), 8);
}

// One step of a segment: the left half's place a and the right half's b on
// one picture row, blended across; both upper rows in the low lane, both
// lower rows in the high lane.
__attribute__((target("avx2"))) inline __m256i blendStepAcross(const uint32_t *pixels, size_t stride, int rowPos,
                                                               int cl, int cr, uintptr_t leftAhead,
                                                               uintptr_t rightAhead)
{
    const uint32_t *row = pixels + size_t(rowPos >> 8) * stride;
    const uint32_t *a = row + (cl >> 8);
    const uint32_t *b = row + (cr >> 8);
    // What the next screen rows read here; ask for it early.
    _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(a) + leftAhead), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(b) + rightAhead), _MM_HINT_T0);
    const __m128i *weights = reinterpret_cast<const __m128i *>(g_blendWeights.lanes);
    return _mm256_unpacklo_epi64(blendAcross(a, stride, weights[cl & 255]),
                                 blendAcross(b, stride, weights[cr & 255]));
}
#endif

} // namespace

bool LxSpanFiller::s_wideBlending = processorHasAvx2();

void LxSpanFiller::setWideBlending(bool on)
{
    s_wideBlending = on && processorHasAvx2();
}

#ifdef SKYLOOM_WIDE_BLEND
__attribute__((target("avx2"))) void LxSpanFiller::drawStraightWide(StraightSegments row) const
{
    const uint32_t *pixels = m_pixels;
    const size_t stride = size_t(m_width);
    const __m128i *weights = reinterpret_cast<const __m128i *>(g_blendWeights.lanes);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    // The two steps' pixels, left halves first, as the halves lie on the
    // screen: the second step's left pixel, the first's, then the first
    // step's right pixel and the second's.
    const __m256i screenOrder = _mm256_setr_epi32(4, 0, 1, 5, 4, 0, 1, 5);
    for (size_t j = row.first; j < row.end; ++j) {
        const Segment s = segment(row, j);
        uint32_t *left = row.left;
        uint32_t *right = row.right;
        row.left -= s.count;
        row.right += s.count;
        int cl;
        int cr;
        if (!insideImage(s, cl, cr)) {
            putSpan(left, right, s);
            continue;
        }
        uintptr_t leftAhead;
        uintptr_t rightAhead;
        aheadOffsets(s.ahead, leftAhead, rightAhead);
        int rowPos = s.rowPos;
        int n = s.count;
        for (; n >= 2; n -= 2) {
            const __m256i first = blendStepAcross(pixels, stride, rowPos, cl, cr, leftAhead, rightAhead);
            const __m128i firstWeights = weights[rowPos & 255];
            rowPos += s.dw;
            cl += s.dh;
            cr -= s.dh;
            const __m256i second = blendStepAcross(pixels, stride, rowPos, cl, cr, leftAhead, rightAhead);
            const __m256i rowWeights =
                _mm256_inserti128_si256(_mm256_castsi128_si256(firstWeights), weights[rowPos & 255], 1);
            rowPos += s.dw;
            cl += s.dh;
            cr -= s.dh;
            // Upper rows of both steps, then lower rows, blended down at
            // once with each step's weights.
            const __m256i upper = _mm256_permute2x128_si256(first, second, 0x20);
            const __m256i lower = _mm256_permute2x128_si256(first, second, 0x31);
            const __m256i down = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_mullo_epi16(upper, _mm256_unpacklo_epi64(rowWeights, rowWeights)),
                                 _mm256_mullo_epi16(lower, _mm256_unpackhi_epi64(rowWeights, rowWeights))),
                8);
            const __m256i packed = _mm256_or_si256(_mm256_packus_epi16(down, down), opaque);
            const __m128i pixelsOut = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(packed, screenOrder));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(left - 1), pixelsOut);
            _mm_storeh_pd(reinterpret_cast<double *>(right), _mm_castsi128_pd(pixelsOut));
            left -= 2;
            right += 2;
        }
        if (n > 0) {
            const __m256i last = blendStepAcross(pixels, stride, rowPos, cl, cr, leftAhead, rightAhead);
            const __m256i down = _mm256_mullo_epi16(
                last, _mm256_permute4x64_epi64(_mm256_castsi128_si256(weights[rowPos & 255]), 0x50));
            const __m128i sum = _mm_srli_epi16(
                _mm_add_epi16(_mm256_castsi256_si128(down), _mm256_extracti128_si256(down, 1)), 8);
            const __m128i packed = _mm_or_si128(_mm_packus_epi16(sum, sum), _mm256_castsi256_si128(opaque));
            *left = uint32_t(_mm_cvtsi128_si32(packed));
            *right = uint32_t(_mm_extract_epi32(packed, 1));
        }
    }
}
#else
void LxSpanFiller::drawStraightWide(StraightSegments row) const
{
    drawStraight(row);
}
#endif

bool LxSpanFiller::fourWideDivisions()
{
    return g_fourWide;
}

void LxSpanFiller::setFourWideDivisions(bool on)
{
    g_fourWide = on && processorHasAvx2();
}

LxSpanFiller::LxSpanFiller()
    : m_sqrt(4097)
{
    for (int k = 0; k < 4096; ++k) {
        const double t = k / 4096.0;
        m_sqrt[static_cast<size_t>(k)] = static_cast<int>(4096.0 * std::sqrt(1.0 + t * t) + 0.5);
    }
    // max(a, b) x entry >> 12 must never exceed sqrt(a^2 + b^2).
    m_sqrt[4096] = 5792;
}

void LxSpanFiller::setViewport(int outWidth, int outHeight, double unitScale)
{
    m_outWidth = std::max(0, outWidth);
    const int height = std::max(0, outHeight);
    const int halfOutWidth = m_outWidth / 2;
    m_spanHalf = (m_outWidth + 1) >> 1;

    m_rightStart.resize(static_cast<size_t>(height));
    m_leftStart.resize(static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        const int right = halfOutWidth + row * m_outWidth;
        m_rightStart[static_cast<size_t>(row)] = right;
        // An odd width writes its centre column from both halves.
        m_leftStart[static_cast<size_t>(row)] = (m_outWidth % 2 == 0) ? right - 1 : right;
    }

    const int64_t unit = static_cast<int64_t>(unitScale + 0.5);
    m_unit = unit;
    m_centreOffset = (m_outWidth % 2 != 0) ? 1 : (unit + 1) >> 1;
    for (int shift = 2; shift <= 4; ++shift) {
        Spans &spans = m_spans[shift - 2];
        const int spacing = 1 << shift;
        const int count = m_spanHalf > 0 ? ((m_spanHalf - 1) >> shift) + 1 : 0;
        spans.lengths.assign(static_cast<size_t>(count), spacing);
        spans.offsets.resize(static_cast<size_t>(count));
        spans.offsets4096.resize(static_cast<size_t>(count));
        for (int j = 0; j < count; ++j) {
            if (spacing * (j + 1) > m_spanHalf)
                spans.lengths[static_cast<size_t>(j)] = m_spanHalf - spacing * j;
            const int64_t offset = m_centreOffset + static_cast<int64_t>(j + 1) * spacing * unit;
            spans.offsets[static_cast<size_t>(j)] = offset;
            spans.offsets4096[static_cast<size_t>(j)] = offset * 4096;
        }
    }
}

void LxSpanFiller::setImage(const uint32_t *pixels, int width, int height, int turnWidth)
{
    m_pixels = pixels;
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_turnWidth = std::max(1, turnWidth);
    const int lastColumn = std::max(0, width - 1);
    m_columnIndex.resize(static_cast<size_t>(m_turnWidth) + 1);
    for (int i = 0; i < m_turnWidth; ++i)
        m_columnIndex[static_cast<size_t>(i)] = std::min(i, lastColumn);
    // The last column's right neighbour is the column itself: the seam is
    // never blended with column 0.
    m_columnIndex[static_cast<size_t>(m_turnWidth)] = std::min(m_turnWidth - 1, lastColumn);

    m_rowOffset.resize(static_cast<size_t>(m_height) + 1);
    for (int i = 0; i < m_height; ++i)
        m_rowOffset[static_cast<size_t>(i)] = i * width;
    m_rowOffset[static_cast<size_t>(m_height)] = (m_height - 1) * width;
}

int LxSpanFiller::spacingShift(double band)
{
    if (band < 0.7853981633974483)
        return 4;
    if (band < 1.5707963267948966)
        return 3;
    return 2;
}
