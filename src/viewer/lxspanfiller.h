// Fixed-point span filling shared by the spherical and cylindrical renderers:
// each screen row is sampled exactly every 4, 8 or 16 pixels, positions are
// stepped linearly in between, and the row is written outward from its centre
// in mirrored pairs with a bilinear 8.8 sample of the source image.
#pragma once

#include "viewer/lxpanoplayer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class LxSpanFiller
{
public:
    LxSpanFiller();

    // Row starts and span tables for a viewport; unitScale is the number of
    // ray units per screen pixel.
    void setViewport(int outWidth, int outHeight, double unitScale);
    // Column and row tables of the source image, whose rows lie stride
    // pixels apart. Columns run over the full turn (turnWidth of them);
    // those past the image repeat its last column.
    void setImage(const uint32_t *pixels, int width, int height, int stride, int turnWidth);

    bool hasSpans() const { return m_spanHalf > 0 && !m_spans[0].lengths.empty(); }

    // Whether row samplers take their exact samples four at a time in AVX2
    // registers, divisions and table reads alike (the same values as two at
    // a time): on when the processor has AVX2. Turning it off leaves the
    // SSE2 divisions; turning it on where AVX2 is missing does nothing.
    static bool fourWideDivisions();
    static void setFourWideDivisions(bool on);
    // Whether straight segments are blended in AVX2 registers (the same
    // pixels as the SSE2 blend): on when the processor has AVX2.
    static bool wideBlending() { return s_wideBlending; }
    static void setWideBlending(bool on);

    // log2 of the spacing between exact samples: 16 pixels while the view
    // stays well away from the poles, 8 nearer, 4 when it reaches one.
    static int spacingShift(double band);

    // a / b for 0 <= a < 2^52 and b > 0, as integer division gives it:
    // a double division is exact enough for that and quicker than a 64-bit
    // integer one.
    static int64_t quotient(int64_t a, int64_t b)
    {
        return static_cast<int64_t>(double(a) / double(b));
    }

    // table[a / b] for 0 <= a / b <= 4096, read between the entries on each
    // side of the quotient (table has an entry 4097) so that the angle does
    // not move in steps of a whole entry; rounded to the nearest unit.
    static int interpolate(const int *table, int64_t a, int64_t b)
    {
        return interpolateAt(table, static_cast<int>(double(a) * 256 / double(b)));
    }
    // The same read for q = 256 x a / b already divided.
    static int interpolateAt(const int *table, int q)
    {
        const int k = q >> 8;
        return table[k] + (((table[k + 1] - table[k]) * (q & 255) + 128) >> 8);
    }

    // Horizontal distance sqrt(d^2 + x^2) through the square-root table.
    int64_t distance(int64_t d, int64_t x, int64_t x4096) const
    {
        int64_t r = d > x ? (d * m_sqrt[static_cast<size_t>(quotient(x4096, d))]) >> 12
                          : (x * m_sqrt[static_cast<size_t>(quotient(4096 * d, x))]) >> 12;
        return r > 0 ? r : 1;
    }
    int sqrtEntry(int k) const { return m_sqrt[static_cast<size_t>(k)]; }
    const int *sqrtTable() const { return m_sqrt.data(); }

    struct Sample
    {
        int h;   // 8.8 horizontal table value
        int w;   // 8.8 row
    };
    // The exact samples a row starts and ends with: at the centre and at the
    // last pixel of the last segment, as the fill reaches it.
    struct RowEnds
    {
        Sample centre;
        Sample end;
    };

    // Exact samples of one row come from rowSampler.sample(x, x4096), with
    // x in ray units from the centre, and those at the segments' ends from
    // rowSampler.samples(xs, x4096s, out, n), which gives the same values. Fills the row into buffer; colBase is
    // the 8.8 column the horizontal table values are added to (left half) and
    // subtracted from (right half); rowBias is subtracted from every 8.8 row.
    // Where the row bends too much for straight steps (rowSampler.denseLimit
    // of the span's length in ray units: segments starting nearer the centre
    // than that), every pixel of a segment is sampled exactly.
    // history.previous holds the previous row's exact samples, empty before
    // a band's first row: the step from those to this row's tells where the
    // rows drawn next will read, which is asked for early.
    struct RowHistory
    {
        std::vector<Sample> previous;
        std::vector<Sample> exact;   // the row's own, taken before it is drawn
        // The places and samples of the pixels sampled one by one.
        std::vector<int64_t> denseOffsets;
        std::vector<int64_t> denseOffsets4096;
        std::vector<Sample> dense;
        // Those of the row drawn next, taken and asked for a row early.
        std::vector<Sample> nextDense;
        std::vector<const uint32_t *> nextDenseLines;
        int nextDenseRow = -1;
    };
    // nextRow, when not null, is the sampler of the row drawn next.
    template<class RowSampler>
    void fillRow(uint32_t *buffer, int row, int shift, int colBase, int rowBias, const RowSampler &rowSampler,
                 const RowSampler *nextRow, RowHistory &history) const;

    template<class RowSampler>
    RowEnds rowEnds(int shift, const RowSampler &rowSampler) const;

private:
    struct Spans
    {
        std::vector<int> lengths;      // pixels per segment
        std::vector<int64_t> offsets;  // ray offset of each segment's end sample
        std::vector<int64_t> offsets4096;
    };

    // How many screen rows ahead the picture is asked for. Near a pole a
    // screen row reads some 120 KB of picture lines it alone uses; asked
    // for eight rows ahead they would leave the second-level cache before
    // being read.
    static constexpr size_t PrefetchRows = 4;

    inline uint32_t pixel(int rowIndex, int wy, int colPos) const;
    // The pair of pixels at an 8.8 row and the mirrored 8.8 columns; rows
    // beyond the picture are held at its first or last row.
    inline void putPair(uint32_t *left, uint32_t *right, int rowPos, int colL, int colR) const;
    // A row's straight segments [first, end): where its halves have got
    // to, the exact samples at the segments' ends, the samples at their
    // starts, which this row's replace (known: whether they are the
    // previous row's), and the exact sample the first one starts from.
    struct StraightSegments
    {
        uint32_t *left;
        uint32_t *right;
        const int *lengths;
        const Sample *exact;
        Sample *previousRow;
        bool known;
        Sample at;
        int colBase;
        int rowBias;
        int shift;
        size_t first;
        size_t end;
        // Lines the next row's pixels sampled one by one read: asked for a
        // few at a time between segments, as a burst of them would find no
        // room to wait in.
        const uint32_t *const *asks;
        size_t askCount;
    };
    // One straight segment: count pixels stepped linearly from the left
    // half's 8.8 row and column (the right half's column is mirrored), and
    // where the rows drawn next read, as 8.8 rows and columns from the left
    // half's positions.
    struct Segment
    {
        int count;
        int rowPos;
        int colL;
        int colR;
        int dw;
        int dh;
        Sample ahead;
    };
    // The segment of count pixels from the exact sample at to next;
    // previous, when not null, is where the previous row's segment started.
    inline Segment straightSegment(const StraightSegments &row, int count, Sample at, Sample next,
                                   const Sample *previous) const;
    // Segment j of the row; moves the row's sample on to the segment's end
    // and notes its start for the next row.
    inline Segment segment(StraightSegments &row, size_t j) const;
    // Whether every position of the segment lies well inside the image, so
    // that it is drawn without wrapping or holding at the edges; then cl and
    // cr are its first columns brought into the turn.
    inline bool insideImage(const Segment &s, int &cl, int &cr) const;
    // Byte offsets from a position to where the rows drawn next read it, to
    // ask for early: left half, then right half.
    inline void aheadOffsets(Sample ahead, uintptr_t &leftAhead, uintptr_t &rightAhead) const;
    // A segment that insideImage() accepted, blended with SSE2.
    inline void blendSpan(uint32_t *left, uint32_t *right, const Segment &s, int cl, int cr) const;
    // Any segment, pixel by pixel, wrapping and holding at the edges.
    inline void putSpan(uint32_t *left, uint32_t *right, const Segment &s) const;
    // The row's straight segments with blendSpan; drawStraightWide does the
    // same in AVX2 registers, setting segments up eight at a time and
    // blending two steps at a time.
    inline void drawStraight(StraightSegments row) const;
    // The segments from the centre whose every pixel is sampled, and their
    // pixels.
    struct DenseSpan
    {
        size_t segments = 0;
        size_t pixels = 0;
    };
    template<class RowSampler>
    DenseSpan denseSpan(const Spans &spans, int shift, const RowSampler &rowSampler) const;
    template<class RowSampler>
    void sampleDense(const RowSampler &rowSampler, size_t pixels, RowHistory &history,
                     std::vector<Sample> &samples) const;
    // The pixel pairs sampled one by one: samples[p] for the pair p pixels
    // out from left and right; denseLines() lists the picture lines they
    // read, to be asked for early.
    inline void denseLines(const Sample *samples, size_t count, int colBase, int rowBias,
                           std::vector<const uint32_t *> &lines) const;
    // Asks for up to count of the lines from lines to end, moving lines on.
    static inline void askFor(const uint32_t *const *&lines, const uint32_t *const *end, size_t count);
    inline void drawDense(uint32_t *left, uint32_t *right, const Sample *samples, size_t count, int colBase,
                          int rowBias) const;
    void drawStraightWide(StraightSegments row) const;

    static bool s_wideBlending;

    std::vector<int> m_sqrt;
    std::vector<int> m_rightStart;
    std::vector<int> m_leftStart;
    Spans m_spans[3];   // spacing 4, 8, 16
    int64_t m_centreOffset = 0;
    int64_t m_unit = 0;   // ray units per pixel
    int m_spanHalf = 0;
    int m_outWidth = 0;

    const uint32_t *m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;   // pixels from a picture row to the next
    int m_turnWidth = 0;
    std::vector<int> m_columnIndex;
    std::vector<int> m_rowOffset;
};

inline uint32_t LxSpanFiller::pixel(int rowIndex, int wy, int colPos) const
{
    int col = colPos >> 8;
    if (col < 0)
        col += m_turnWidth;
    else if (col >= m_turnWidth)
        col -= m_turnWidth;
    // Positions that drift past the table ends are held at the edge.
    if (static_cast<unsigned>(col) >= static_cast<unsigned>(m_turnWidth))
        col = col < 0 ? 0 : m_turnWidth - 1;
    const uint32_t wx = static_cast<uint32_t>(colPos & 255);
    const uint32_t *r0 = m_pixels + m_rowOffset[static_cast<size_t>(rowIndex)];
    const uint32_t *r1 = m_pixels + m_rowOffset[static_cast<size_t>(rowIndex) + 1];
    const int c0 = m_columnIndex[static_cast<size_t>(col)];
    const int c1 = m_columnIndex[static_cast<size_t>(col) + 1];
    return LxPanoPlayer::blend(r0[c0], r0[c1], r1[c0], r1[c1], wx, static_cast<uint32_t>(wy));
}

inline void LxSpanFiller::putPair(uint32_t *left, uint32_t *right, int rowPos, int colL,
                                  int colR) const
{
    int rowIndex = rowPos >> 8;
    int wy = rowPos & 255;
    if (static_cast<unsigned>(rowIndex) >= static_cast<unsigned>(m_height)) {
        if (rowIndex < 0) {
            rowIndex = 0;
            wy = 0;
        } else {
            rowIndex = m_height - 1;
        }
    }
    *left = pixel(rowIndex, wy, colL);
    *right = pixel(rowIndex, wy, colR);
}

inline LxSpanFiller::Segment LxSpanFiller::straightSegment(const StraightSegments &row, int count, Sample at,
                                                            Sample next, const Sample *previous) const
{
    // Without a previous row the next rows are taken to read the picture's
    // rows below, as they do looking level.
    Sample ahead{0, int(PrefetchRows) * 256};
    if (previous)
        ahead = {int(PrefetchRows) * (at.h - previous->h), int(PrefetchRows) * (at.w - previous->w)};
    return {count,
            at.w - row.rowBias,
            row.colBase + at.h,
            row.colBase - at.h,
            (next.w - at.w) >> row.shift,
            (next.h - at.h) >> row.shift,
            ahead};
}

inline LxSpanFiller::Segment LxSpanFiller::segment(StraightSegments &row, size_t j) const
{
    const Sample at = row.at;
    const Sample next = row.exact[j];
    const Segment s = straightSegment(row, row.lengths[j], at, next, row.known ? &row.previousRow[j] : nullptr);
    row.previousRow[j] = at;
    row.at = next;
    return s;
}

inline bool LxSpanFiller::insideImage(const Segment &s, int &cl, int &cr) const
{
    const int64_t turn = int64_t(m_turnWidth) * 256;
    const int64_t steps = s.count - 1;
    // Columns are brought into the turn once for the whole segment.
    int64_t leftStart = s.colL;
    if (leftStart >= turn)
        leftStart -= turn;
    else if (leftStart < 0)
        leftStart += turn;
    int64_t rightStart = s.colR;
    if (rightStart >= turn)
        rightStart -= turn;
    else if (rightStart < 0)
        rightStart += turn;
    // Positions step linearly, so those between a segment's ends lie
    // between the ends' own; a negative one wraps to a huge unsigned value
    // and fails the same comparison as one past the limit.
    const uint64_t columnLimit = uint64_t(m_width - 1) * 256;   // the right neighbour exists
    const uint64_t rowLimit = uint64_t(m_height - 1) * 256;     // the lower neighbour exists
    const int64_t leftEnd = leftStart + steps * s.dh;
    const int64_t rightEnd = rightStart - steps * s.dh;
    const int64_t rowEnd = s.rowPos + steps * s.dw;
    if ((uint64_t(leftStart) >= columnLimit) | (uint64_t(leftEnd) >= columnLimit)
        | (uint64_t(rightStart) >= columnLimit) | (uint64_t(rightEnd) >= columnLimit)
        | (uint64_t(int64_t(s.rowPos)) >= rowLimit) | (uint64_t(rowEnd) >= rowLimit))
        return false;
    cl = int(leftStart);
    cr = int(rightStart);
    return true;
}

inline void LxSpanFiller::aheadOffsets(Sample ahead, uintptr_t &leftAhead, uintptr_t &rightAhead) const
{
    const intptr_t rowsAhead = intptr_t(ahead.w >> 8) * intptr_t(m_stride);
    leftAhead = uintptr_t((rowsAhead + (ahead.h >> 8)) * intptr_t(sizeof(uint32_t)));
    rightAhead = uintptr_t((rowsAhead - (ahead.h >> 8)) * intptr_t(sizeof(uint32_t)));
}

inline void LxSpanFiller::blendSpan(uint32_t *left, uint32_t *right, const Segment &s, int cl, int cr) const
{
    const uint32_t *pixels = m_pixels;
    const size_t stride = size_t(m_stride);
    uintptr_t leftAhead;
    uintptr_t rightAhead;
    aheadOffsets(s.ahead, leftAhead, rightAhead);
    int rowPos = s.rowPos;
    for (int n = s.count; n > 0; --n) {
        const uint32_t *row = pixels + size_t(rowPos >> 8) * stride;
        const uint32_t wy = uint32_t(rowPos & 255);
        const uint32_t *a = row + (cl >> 8);
        const uint32_t *b = row + (cr >> 8);
#ifdef __SSE2__
        // What the next screen rows read here; ask for it early.
        _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(a) + leftAhead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char *>(reinterpret_cast<uintptr_t>(b) + rightAhead), _MM_HINT_T0);
#endif
        LxPanoPlayer::blendPairAt(a, b, stride, uint32_t(cl & 255), uint32_t(cr & 255), wy, left--, right++);
        rowPos += s.dw;
        cl += s.dh;
        cr -= s.dh;
    }
}

inline void LxSpanFiller::putSpan(uint32_t *left, uint32_t *right, const Segment &s) const
{
    int rowPos = s.rowPos;
    int colL = s.colL;
    int colR = s.colR;
    for (int n = 0; n < s.count; ++n) {
        putPair(left - n, right + n, rowPos, colL, colR);
        rowPos += s.dw;
        colL += s.dh;
        colR -= s.dh;
    }
}

inline void LxSpanFiller::drawStraight(StraightSegments row) const
{
    const uint32_t *const *asks = row.asks;
    const uint32_t *const *asksEnd = row.asks + row.askCount;
    const size_t segments = row.end - row.first;
    const size_t asksPerSegment = segments > 0 ? (row.askCount + segments - 1) / segments : 0;
    for (size_t j = row.first; j < row.end; ++j) {
        askFor(asks, asksEnd, asksPerSegment);
        const Segment s = segment(row, j);
        int cl;
        int cr;
        if (insideImage(s, cl, cr))
            blendSpan(row.left, row.right, s, cl, cr);
        else
            putSpan(row.left, row.right, s);
        row.left -= s.count;
        row.right += s.count;
    }
    askFor(asks, asksEnd, row.askCount);
}

inline void LxSpanFiller::denseLines(const Sample *samples, size_t count, int colBase, int rowBias,
                                     std::vector<const uint32_t *> &lines) const
{
    lines.clear();
    const size_t stride = size_t(m_stride);
    for (size_t p = 0; p < count; ++p) {
        const Segment pair{1, samples[p].w - rowBias, colBase + samples[p].h, colBase - samples[p].h, 0, 0, {0, 0}};
        int cl;
        int cr;
        if (!insideImage(pair, cl, cr))
            continue;
        const uint32_t *upper = m_pixels + size_t(pair.rowPos >> 8) * stride;
        lines.insert(lines.end(), {upper + (cl >> 8), upper + (cr >> 8), upper + stride + (cl >> 8),
                                   upper + stride + (cr >> 8)});
    }
}

inline void LxSpanFiller::askFor(const uint32_t *const *&lines, const uint32_t *const *end, size_t count)
{
#ifdef __SSE2__
    for (; count > 0 && lines < end; --count, ++lines)
        _mm_prefetch(reinterpret_cast<const char *>(*lines), _MM_HINT_T0);
#else
    (void)count;
    lines = end;
#endif
}

inline void LxSpanFiller::drawDense(uint32_t *left, uint32_t *right, const Sample *samples, size_t count,
                                    int colBase, int rowBias) const
{
    const size_t stride = size_t(m_stride);
    for (size_t p = 0; p < count; ++p) {
        const Segment pair{1, samples[p].w - rowBias, colBase + samples[p].h, colBase - samples[p].h, 0, 0, {0, 0}};
        int cl;
        int cr;
        if (insideImage(pair, cl, cr)) {
            const uint32_t *pictureRow = m_pixels + size_t(pair.rowPos >> 8) * stride;
            LxPanoPlayer::blendPairAt(pictureRow + (cl >> 8), pictureRow + (cr >> 8), stride, uint32_t(cl & 255),
                                      uint32_t(cr & 255), uint32_t(pair.rowPos & 255), left - p, right + p);
        } else {
            putPair(left - p, right + p, pair.rowPos, pair.colL, pair.colR);
        }
    }
}

template<class RowSampler>
LxSpanFiller::DenseSpan LxSpanFiller::denseSpan(const Spans &spans, int shift, const RowSampler &rowSampler) const
{
    const int64_t denseLimit = rowSampler.denseLimit(m_unit << shift);
    DenseSpan dense;
    for (int64_t from = m_centreOffset; dense.segments < spans.lengths.size() && from < denseLimit;
         ++dense.segments) {
        dense.pixels += size_t(spans.lengths[dense.segments]);
        from = spans.offsets[dense.segments];
    }
    return dense;
}

template<class RowSampler>
void LxSpanFiller::sampleDense(const RowSampler &rowSampler, size_t pixels, RowHistory &history,
                               std::vector<Sample> &samples) const
{
    std::vector<int64_t> &xs = history.denseOffsets;
    std::vector<int64_t> &x4096s = history.denseOffsets4096;
    xs.resize(pixels);
    x4096s.resize(pixels);
    samples.resize(pixels);
    for (size_t p = 0; p < pixels; ++p) {
        xs[p] = m_centreOffset + int64_t(p) * m_unit;
        x4096s[p] = xs[p] * 4096;
    }
    rowSampler.samples(xs.data(), x4096s.data(), samples.data(), pixels);
}

template<class RowSampler>
void LxSpanFiller::fillRow(uint32_t *buffer, int row, int shift, int colBase, int rowBias,
                           const RowSampler &rowSampler, const RowSampler *nextRow, RowHistory &history) const
{
    const Spans &spans = m_spans[shift - 2];
    uint32_t *right = buffer + m_rightStart[static_cast<size_t>(row)];
    uint32_t *left = buffer + m_leftStart[static_cast<size_t>(row)];
    Sample at = rowSampler.sample(m_centreOffset, m_centreOffset * 4096);
    const size_t segments = spans.lengths.size();
    // Segments near the centre that straight steps would draw too far off:
    // every pixel sampled exactly. Their pixels lie a unit apart from the
    // centre on (all segments but the row's last are whole), so their
    // samples are taken all at once, as those at the segments' ends are.
    // Beside a pole each of them reads picture lines no other row reads, in
    // no order a guess from the rows before could follow: the next row's
    // are sampled here and asked for, to be drawn a row later.
    const DenseSpan dense = denseSpan(spans, shift, rowSampler);
    const size_t j = dense.segments;
    if (dense.pixels > 0) {
        if (history.nextDenseRow == row && history.nextDense.size() == dense.pixels)
            history.dense.swap(history.nextDense);
        else
            sampleDense(rowSampler, dense.pixels, history, history.dense);
        drawDense(left, right, history.dense.data(), dense.pixels, colBase, rowBias);
        left -= dense.pixels;
        right += dense.pixels;
        at = rowSampler.sample(spans.offsets[j - 1], spans.offsets4096[j - 1]);
    }
    history.nextDenseRow = -1;
    history.nextDenseLines.clear();
    if (nextRow) {
        const DenseSpan next = denseSpan(spans, shift, *nextRow);
        if (next.pixels > 0) {
            sampleDense(*nextRow, next.pixels, history, history.nextDense);
            denseLines(history.nextDense.data(), next.pixels, colBase, rowBias, history.nextDenseLines);
            history.nextDenseRow = row + 1;
        }
    }
    // The exact samples are taken all at once, apart from the drawing: each
    // is a chain of divisions and table reads that depends on nothing drawn,
    // so the processor works on several of them side by side instead of
    // waiting for each one between two segments.
    std::vector<Sample> &exact = history.exact;
    exact.resize(segments);
    if (j < segments)
        rowSampler.samples(spans.offsets.data() + j, spans.offsets4096.data() + j, exact.data() + j,
                           segments - j);
    std::vector<Sample> &previousRow = history.previous;
    const bool known = previousRow.size() == segments;
    previousRow.resize(segments);
    const StraightSegments straight{left,
                                    right,
                                    spans.lengths.data(),
                                    exact.data(),
                                    previousRow.data(),
                                    known,
                                    at,
                                    colBase,
                                    rowBias,
                                    shift,
                                    j,
                                    segments,
                                    history.nextDenseLines.data(),
                                    history.nextDenseLines.size()};
    if (s_wideBlending)
        drawStraightWide(straight);
    else
        drawStraight(straight);
}

template<class RowSampler>
LxSpanFiller::RowEnds LxSpanFiller::rowEnds(int shift, const RowSampler &rowSampler) const
{
    const Spans &spans = m_spans[shift - 2];
    RowEnds ends;
    ends.centre = rowSampler.sample(m_centreOffset, m_centreOffset * 4096);
    const size_t segments = spans.lengths.size();
    if (segments == 0) {
        ends.end = ends.centre;
        return ends;
    }
    const int steps = spans.lengths[segments - 1] - 1;
    const int64_t from = segments >= 2 ? spans.offsets[segments - 2] : m_centreOffset;
    if (from < rowSampler.denseLimit(m_unit << shift)) {
        // The fill samples this segment at every pixel.
        const int64_t x = from + steps * m_unit;
        ends.end = rowSampler.sample(x, x * 4096);
        return ends;
    }
    const Sample previous = segments >= 2
        ? rowSampler.sample(spans.offsets[segments - 2], spans.offsets4096[segments - 2])
        : ends.centre;
    const Sample last = rowSampler.sample(spans.offsets[segments - 1], spans.offsets4096[segments - 1]);
    ends.end.h = previous.h + steps * ((last.h - previous.h) >> shift);
    ends.end.w = previous.w + steps * ((last.w - previous.w) >> shift);
    return ends;
}
