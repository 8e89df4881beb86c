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
namespace {

// count steps of a segment that lies well inside the picture, two at a time,
// from the left half's place cl and the right half's cr on the 8.8 row
// rowPos; the left half is written leftwards from left, the right half
// rightwards from right.
__attribute__((target("avx2"))) inline void blendStepsWide(const uint32_t *pixels, size_t stride, uint32_t *left,
                                                           uint32_t *right, int rowPos, int cl, int cr, int dw,
                                                           int dh, int n, uintptr_t leftAhead, uintptr_t rightAhead)
{
    const __m128i *weights = reinterpret_cast<const __m128i *>(g_blendWeights.lanes);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    // The two steps' pixels, left halves first, as the halves lie on the
    // screen: the second step's left pixel, the first's, then the first
    // step's right pixel and the second's.
    const __m256i screenOrder = _mm256_setr_epi32(4, 0, 1, 5, 4, 0, 1, 5);
    for (; n >= 2; n -= 2) {
        const __m256i first = blendStepAcross(pixels, stride, rowPos, cl, cr, leftAhead, rightAhead);
        const __m128i firstWeights = weights[rowPos & 255];
        rowPos += dw;
        cl += dh;
        cr -= dh;
        const __m256i second = blendStepAcross(pixels, stride, rowPos, cl, cr, leftAhead, rightAhead);
        const __m256i rowWeights =
            _mm256_inserti128_si256(_mm256_castsi128_si256(firstWeights), weights[rowPos & 255], 1);
        rowPos += dw;
        cl += dh;
        cr -= dh;
        // Upper rows of both steps, then lower rows, blended down at once
        // with each step's weights.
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
        const __m256i down =
            _mm256_mullo_epi16(last, _mm256_permute4x64_epi64(_mm256_castsi128_si256(weights[rowPos & 255]), 0x50));
        const __m128i sum =
            _mm_srli_epi16(_mm_add_epi16(_mm256_castsi256_si128(down), _mm256_extracti128_si256(down, 1)), 8);
        const __m128i packed = _mm_or_si128(_mm_packus_epi16(sum, sum), _mm256_castsi256_si128(opaque));
        *left = uint32_t(_mm_cvtsi128_si32(packed));
        *right = uint32_t(_mm_extract_epi32(packed, 1));
    }
}

// Eight samples as their horizontal and vertical halves.
__attribute__((target("avx2"))) inline void splitSamples(const void *samples, __m256i &h, __m256i &w)
{
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i a =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(samples)), halves);
    const __m256i b = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i *>(samples) + 1), halves);
    h = _mm256_permute2x128_si256(a, b, 0x20);
    w = _mm256_permute2x128_si256(a, b, 0x31);
}

// Lanes of x at or above limit, as unsigned numbers: a negative one counts
// as above.
__attribute__((target("avx2"))) inline __m256i atOrAbove(__m256i x, __m256i limit)
{
    return _mm256_cmpeq_epi32(_mm256_max_epu32(x, limit), x);
}

// Columns brought once into [0, turn).
__attribute__((target("avx2"))) inline __m256i intoTurn(__m256i c, __m256i turn)
{
    const __m256i past = _mm256_andnot_si256(_mm256_cmpgt_epi32(turn, c), turn);
    const __m256i before = _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), c), turn);
    return _mm256_add_epi32(_mm256_sub_epi32(c, past), before);
}

} // namespace

// The segments are set up eight at a time in AVX2 registers (near a pole a
// segment is four pixels, and setting each up alone cost as much as
// drawing it), then drawn one by one.
__attribute__((target("avx2"))) void LxSpanFiller::drawStraightWide(StraightSegments row) const
{
    const uint32_t *pixels = m_pixels;
    const size_t stride = size_t(m_stride);
    // Segments are checked in 32-bit lanes: each limit fits, and a segment
    // passes only when its start lies inside the picture, from where no
    // step of it can wrap round. Pictures too large for that take the
    // general way.
    const bool lanesFit = m_turnWidth < (1 << 22) && m_stride < (1 << 22) && m_height < (1 << 22);
    const __m256i turn = _mm256_set1_epi32(m_turnWidth * 256);
    const __m256i columnLimit = _mm256_set1_epi32((m_width - 1) * 256);
    const __m256i rowLimit = _mm256_set1_epi32((m_height - 1) * 256);
    const __m256i colBase = _mm256_set1_epi32(row.colBase);
    const __m256i rowBias = _mm256_set1_epi32(row.rowBias);
    const __m256i zero = _mm256_setzero_si256();
    const __m128i shift = _mm_cvtsi32_si128(row.shift);
    const __m256i stridePixels = _mm256_set1_epi32(m_stride);

    const uint32_t *const *asks = row.asks;
    const uint32_t *const *asksEnd = row.asks + row.askCount;
    const size_t groups = (row.end - row.first + 7) / 8;
    const size_t asksPerGroup = groups > 0 ? (row.askCount + groups - 1) / groups : 0;
    for (size_t j = row.first; j < row.end; j += 8) {
        askFor(asks, asksEnd, asksPerGroup);
        const size_t group = std::min<size_t>(8, row.end - j);
        // Each segment's start and end samples, where the previous row's
        // segment started, and the steps after each segment's first.
        alignas(32) Sample starts[8] = {};
        alignas(32) Sample ends[8] = {};
        alignas(32) Sample previous[8] = {};
        alignas(32) int steps[8] = {};
        starts[0] = row.at;
        for (size_t i = 0; i < group; ++i) {
            ends[i] = row.exact[j + i];
            if (i + 1 < group)
                starts[i + 1] = ends[i];
            if (row.known)
                previous[i] = row.previousRow[j + i];
            row.previousRow[j + i] = starts[i];
            steps[i] = row.lengths[j + i] - 1;
        }
        row.at = ends[group - 1];

        __m256i sh, sw, eh, ew, ph, pw;
        splitSamples(starts, sh, sw);
        splitSamples(ends, eh, ew);
        splitSamples(previous, ph, pw);
        const __m256i rowPos = _mm256_sub_epi32(sw, rowBias);
        const __m256i colL = _mm256_add_epi32(colBase, sh);
        const __m256i colR = _mm256_sub_epi32(colBase, sh);
        const __m256i dw = _mm256_sra_epi32(_mm256_sub_epi32(ew, sw), shift);
        const __m256i dh = _mm256_sra_epi32(_mm256_sub_epi32(eh, sh), shift);
        // Where the rows drawn next read: as far on as this row moved from
        // the last, times the rows ahead; taken to be the picture's rows
        // below without a previous row.
        __m256i aheadH = zero;
        __m256i aheadW = _mm256_set1_epi32(int(PrefetchRows) * 256);
        if (row.known) {
            const __m256i rowsAheadCount = _mm256_set1_epi32(int(PrefetchRows));
            aheadH = _mm256_mullo_epi32(_mm256_sub_epi32(sh, ph), rowsAheadCount);
            aheadW = _mm256_mullo_epi32(_mm256_sub_epi32(sw, pw), rowsAheadCount);
        }
        const __m256i rowsAhead = _mm256_mullo_epi32(_mm256_srai_epi32(aheadW, 8), stridePixels);
        const __m256i colsAhead = _mm256_srai_epi32(aheadH, 8);
        alignas(32) int leftAhead[8];
        alignas(32) int rightAhead[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(leftAhead),
                           _mm256_slli_epi32(_mm256_add_epi32(rowsAhead, colsAhead), 2));
        _mm256_store_si256(reinterpret_cast<__m256i *>(rightAhead),
                           _mm256_slli_epi32(_mm256_sub_epi32(rowsAhead, colsAhead), 2));
        // Columns brought into the turn once per segment.
        const __m256i leftStart = intoTurn(colL, turn);
        const __m256i rightStart = intoTurn(colR, turn);
        const __m256i stepCount = _mm256_load_si256(reinterpret_cast<const __m256i *>(steps));
        const __m256i across = _mm256_mullo_epi32(stepCount, dh);
        const __m256i outside = _mm256_or_si256(
            _mm256_or_si256(_mm256_or_si256(atOrAbove(leftStart, columnLimit),
                                            atOrAbove(_mm256_add_epi32(leftStart, across), columnLimit)),
                            _mm256_or_si256(atOrAbove(rightStart, columnLimit),
                                            atOrAbove(_mm256_sub_epi32(rightStart, across), columnLimit))),
            _mm256_or_si256(atOrAbove(rowPos, rowLimit),
                            atOrAbove(_mm256_add_epi32(rowPos, _mm256_mullo_epi32(stepCount, dw)), rowLimit)));
        const unsigned inside =
            lanesFit ? unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(outside, zero)))) : 0u;
        alignas(32) int rowPosAt[8];
        alignas(32) int leftAt[8];
        alignas(32) int rightAt[8];
        alignas(32) int dwAt[8];
        alignas(32) int dhAt[8];
        _mm256_store_si256(reinterpret_cast<__m256i *>(rowPosAt), rowPos);
        _mm256_store_si256(reinterpret_cast<__m256i *>(leftAt), leftStart);
        _mm256_store_si256(reinterpret_cast<__m256i *>(rightAt), rightStart);
        _mm256_store_si256(reinterpret_cast<__m256i *>(dwAt), dw);
        _mm256_store_si256(reinterpret_cast<__m256i *>(dhAt), dh);

        for (size_t i = 0; i < group; ++i) {
            const int count = steps[i] + 1;
            uint32_t *left = row.left;
            uint32_t *right = row.right;
            row.left -= count;
            row.right += count;
            if (inside & (1u << i)) {
                blendStepsWide(pixels, stride, left, right, rowPosAt[i], leftAt[i], rightAt[i], dwAt[i], dhAt[i],
                               count, uintptr_t(intptr_t(leftAhead[i])), uintptr_t(intptr_t(rightAhead[i])));
                continue;
            }
            // The general way, as the plain drawing takes it.
            const Segment s = straightSegment(row, count, starts[i], ends[i], row.known ? &previous[i] : nullptr);
            int cl;
            int cr;
            if (!insideImage(s, cl, cr)) {
                putSpan(left, right, s);
                continue;
            }
            uintptr_t leftBytes;
            uintptr_t rightBytes;
            aheadOffsets(s.ahead, leftBytes, rightBytes);
            blendStepsWide(pixels, stride, left, right, s.rowPos, cl, cr, s.dw, s.dh, count, leftBytes, rightBytes);
        }
    }
    askFor(asks, asksEnd, row.askCount);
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

void LxSpanFiller::setImage(const uint32_t *pixels, int width, int height, int stride, int turnWidth)
{
    m_pixels = pixels;
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    m_stride = std::max(m_width, stride);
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
        m_rowOffset[static_cast<size_t>(i)] = i * m_stride;
    m_rowOffset[static_cast<size_t>(m_height)] = (m_height - 1) * m_stride;
}

int LxSpanFiller::spacingShift(double band)
{
    if (band < 0.7853981633974483)
        return 4;
    if (band < 1.5707963267948966)
        return 3;
    return 2;
}
