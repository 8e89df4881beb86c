#include "viewer/lxspanfiller.h"

#include <algorithm>
#include <cmath>

namespace {

bool processorHasAvx()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    // Run before the static constructors may have asked the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

bool g_fourWide = processorHasAvx();

} // namespace

bool LxSpanFiller::fourWideDivisions()
{
    return g_fourWide;
}

void LxSpanFiller::setFourWideDivisions(bool on)
{
    g_fourWide = on && processorHasAvx();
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
