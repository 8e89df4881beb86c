// Cubic convolution (a = -1) of a packed 24-bit RGB image: four columns by
// four rows around a position, the border rows and columns repeated.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>

class PixelSampler
{
public:
    using Weights = std::array<double, 4>;
    using Rgb = std::array<uchar, 3>;

    // The four neighbours of a position along one axis as byte offsets, each
    // clamped into the image, and their weights.
    struct Taps
    {
        std::array<size_t, 4> offsets;
        Weights weights;
    };

    // The three bytes of the source (width x height pixels, rows packed
    // 3 x width bytes apart) at (x, y), pixel centres on whole numbers. Each
    // row is interpolated and rounded to a byte first, then the column.
    static Rgb sampleBicubic(int width, int height, const uchar *source, double x, double y)
    {
        return sample(source, taps(x, width, 3), taps(y, height, size_t(width) * 3));
    }

    // The same in two steps, for callers that keep the taps of a column or a
    // row: taps of a position on an axis of count pixels, step bytes apart.
    static Taps taps(double position, int count, size_t step)
    {
        const int whole = static_cast<int>(position);
        Taps result;
        int second = 0;
        for (int m = 0; m < 4; ++m) {
            const int index = std::clamp(whole - 1 + m, 0, count - 1);
            if (m == 1)
                second = index;
            result.offsets[size_t(m)] = size_t(index) * step;
        }
        // Measured from the clamped neighbour, so near a border t leaves
        // [0, 1) and the weights are taken as the polynomials give them.
        result.weights = cubicWeights(position - second);
        return result;
    }

    static Rgb sample(const uchar *source, const Taps &columns, const Taps &rows)
    {
        Rgb result;
        for (size_t channel = 0; channel < 3; ++channel) {
            uchar h[4];
            for (size_t m = 0; m < 4; ++m) {
                const uchar *row = source + rows.offsets[m] + channel;
                h[m] = weightedByte(row[columns.offsets[0]], row[columns.offsets[1]],
                                    row[columns.offsets[2]], row[columns.offsets[3]], columns.weights);
            }
            result[channel] = weightedByte(h[0], h[1], h[2], h[3], rows.weights);
        }
        return result;
    }

    // The weights of the samples at offsets -1, 0, +1 and +2 for a
    // fractional offset t.
    static Weights cubicWeights(double t)
    {
        const double t2 = t * t;
        const double t3 = t2 * t;
        return {-t + 2 * t2 - t3, 1 - 2 * t2 + t3, t + t2 - t3, -t2 + t3};
    }

    // The weighted sum of four bytes, rounded half up and clamped to a byte.
    static uchar weightedByte(uchar p0, uchar p1, uchar p2, uchar p3, const Weights &w)
    {
        const double sum = p0 * w[0] + p1 * w[1] + p2 * w[2] + p3 * w[3];
        const int value = static_cast<int>(sum + 0.5);
        return static_cast<uchar>(value > 255 ? 255 : value < 0 ? 0 : value);
    }
};
