#include "viewer/lxspanfiller.h"

#include <QtTest>

#include <cstdint>
#include <vector>

namespace {

// A row whose samples move along straight lines with a wobble, so that the
// segments differ from one another: 8.8 columns from h0 and 8.8 rows from
// w0, stepped per pixel (one unit apart) by hk and wk.
struct LineSampler
{
    int h0;
    int hk;
    int w0;
    int wk;
    int64_t unit;
    int64_t dense;   // ray offset below which every pixel is sampled

    LxSpanFiller::Sample sample(int64_t x, int64_t) const
    {
        const int64_t pixel = x / unit;
        return {int(h0 + hk * pixel + (pixel % 5) * 37), int(w0 + wk * pixel - (pixel % 3) * 19)};
    }
    void samples(const int64_t *xs, const int64_t *x4096s, LxSpanFiller::Sample *out, size_t n) const
    {
        for (size_t i = 0; i < n; ++i)
            out[i] = sample(xs[i], x4096s[i]);
    }
    int64_t denseLimit(int64_t) const { return dense; }
};

constexpr int PictureWidth = 48;
constexpr int TurnWidth = 64;   // columns past the picture repeat its last
constexpr int PictureHeight = 32;
constexpr int64_t Unit = 16;

} // namespace

Q_DECLARE_METATYPE(LineSampler)

class TestSpanFiller : public QObject
{
    Q_OBJECT

private slots:
    void wideAndPlainDrawTheSameRows_data();
    void wideAndPlainDrawTheSameRows();
};

void TestSpanFiller::wideAndPlainDrawTheSameRows_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("shift");
    QTest::addColumn<LineSampler>("line");

    const int64_t none = 0;
    const int64_t some = 40 * Unit;
    // Rows well inside, across the seam and past the picture's last
    // column, above its first row and below its last, far out of the turn,
    // and pixels sampled one by one near the centre.
    const struct
    {
        const char *name;
        LineSampler line;
    } rows[] = {
        {"inside", {10 * 256, 21, 5 * 256, 7, Unit, none}},
        {"across the seam", {40 * 256, 97, 12 * 256, -5, Unit, none}},
        {"above the first row", {20 * 256, 13, -300, 9, Unit, none}},
        {"below the last row", {256, 2, 32 * 256 - 200, 40, Unit, none}},
        {"right half past the last column", {-43 * 256, -100, 10 * 256, 3, Unit, none}},
        {"far out of the turn", {(1 << 29) + 77, 4000, 3 * 256, 1, Unit, none}},
        {"steep", {5 * 256, 3, 2 * 256, 401, Unit, none}},
        {"sampled one by one", {15 * 256, 53, 9 * 256, 31, Unit, some}},
    };
    for (int width : {37, 40, 75}) {
        for (int shift : {2, 3, 4}) {
            for (const auto &row : rows)
                QTest::addRow("%s, width %d, spacing %d", row.name, width, 1 << shift) << width << shift << row.line;
        }
    }
}

// The drawing in AVX2 registers, with the pixels sampled one by one taken a
// row early, draws what the plain one draws, wherever the segments lie; and
// both draw the same from a copy of the picture whose rows are spread apart.
void TestSpanFiller::wideAndPlainDrawTheSameRows()
{
    QFETCH(int, width);
    QFETCH(int, shift);
    QFETCH(LineSampler, line);
    const bool wide = LxSpanFiller::wideBlending();
    if (!wide)
        QSKIP("the processor has no AVX2");

    // Two rows of white past the picture's end: a drawing that read beyond
    // its last row would show them. The spread copy is white between its
    // rows too.
    constexpr int Spread = PictureWidth + 16;
    std::vector<uint32_t> picture(size_t(PictureWidth) * (PictureHeight + 2), 0xFFFFFFFFu);
    std::vector<uint32_t> spread(size_t(Spread) * (PictureHeight + 2), 0xFFFFFFFFu);
    for (size_t i = 0; i < size_t(PictureWidth) * PictureHeight; ++i) {
        uint32_t h = uint32_t(i) * 2654435761u;
        h ^= h >> 13;
        picture[i] = 0xFF000000u | (h & 0x7F7F7Fu);
        spread[i / PictureWidth * Spread + i % PictureWidth] = picture[i];
    }
    constexpr int Rows = 3;
    LxSpanFiller filler;
    filler.setViewport(width, Rows, double(Unit));
    QVERIFY(filler.hasSpans());

    // Each row a little further on than the last, so that the rows ahead
    // are asked for from a known step.
    std::vector<LineSampler> samplers;
    for (int row = 0; row < Rows; ++row) {
        LineSampler next = line;
        next.w0 += 90 * row;
        next.h0 += 45 * row;
        samplers.push_back(next);
    }
    const auto draw = [&](bool wideBlending, const std::vector<uint32_t> &from, int stride) {
        filler.setImage(from.data(), PictureWidth, PictureHeight, stride, TurnWidth);
        LxSpanFiller::setWideBlending(wideBlending);
        std::vector<uint32_t> frame(size_t(width) * Rows, 0u);
        LxSpanFiller::RowHistory history;
        for (int row = 0; row < Rows; ++row) {
            // The wide drawing is handed the next row, the plain one not.
            const LineSampler *next = wideBlending && row + 1 < Rows ? &samplers[size_t(row) + 1] : nullptr;
            filler.fillRow(frame.data(), row, shift, 3 * 256, 256, samplers[size_t(row)], next, history);
        }
        LxSpanFiller::setWideBlending(wide);
        return frame;
    };
    const std::vector<uint32_t> plain = draw(false, picture, PictureWidth);
    for (uint32_t pixel : plain)
        QVERIFY(pixel != 0u);
    QVERIFY(draw(true, picture, PictureWidth) == plain);
    QVERIFY(draw(false, spread, Spread) == plain);
    QVERIFY(draw(true, spread, Spread) == plain);
}

QTEST_APPLESS_MAIN(TestSpanFiller)
#include "tst_spanfiller.moc"
