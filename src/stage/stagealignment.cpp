/*
 * Computes new corners for a set of rectangles without touching any item. arrange picks the axis
 * by passing leftOf and widthOf, or topOf and heightOf, to one of two templates, together with a
 * function that builds the corner. alignAll measures the common bounds first and then places each
 * rectangle against them; spaceEvenly works in sorted order but answers in the caller's order.
 */
#include "stage/stagealignment.h"

#include <algorithm>
#include <numeric>

namespace StageAlignment {

namespace {

// Whole pixels, toward zero.
int whole(double value)
{
    return int(value);
}

// Lines the items up on one reference along an axis; `along` picks the
// coordinate (x or y), `size` the extent on that axis.
template<typename Along, typename Size, typename Place>
QVector<QPointF> alignAll(const QVector<QRectF> &rects, Along along, Size size, Place place)
{
    // Starting from the first rectangle requires a list that is not empty, which arrange checks.
    // Each edge is truncated on its own: a left of 10.7 and a width of 20.6 give 10 and 31.
    int lowest = whole(along(rects.first()));
    int highest = whole(along(rects.first()) + size(rects.first()));
    for (const QRectF &rect : rects) {
        lowest = std::min(lowest, whole(along(rect)));
        highest = std::max(highest, whole(along(rect) + size(rect)));
    }
    QVector<QPointF> corners;
    corners.reserve(rects.size());
    for (const QRectF &rect : rects)
        corners.append(place(rect, lowest, highest));
    return corners;
}

// Spaces the items evenly along an axis; see the header for when nothing
// moves.
template<typename Along, typename Size, typename Moved>
QVector<QPointF> spaceEvenly(const QVector<QRectF> &rects, Along along, Size size, Moved moved)
{
    const int count = int(rects.size());
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    // Items that stand level keep the order they were given in.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return along(rects.at(a)) < along(rects.at(b)); });

    const int firstEdge = whole(along(rects.at(order.first())));
    const int lastEdge = whole(along(rects.at(order.last())));
    int sizes = 0;
    // The last item's size is left out, since only what lies between the first and last leading
    // edges is shared. Lefts 0, 50, 200 with widths 20, 30, 40 give sizes 50, space 150 and gap
    // 75, so the items land at 0, 95 and 200.
    for (int k = 0; k + 1 < count; ++k)
        sizes = whole(sizes + size(rects.at(order.at(k))));
    const int space = lastEdge - firstEdge - sizes;
    // A single item has a space of 0 and leaves here, which keeps the division below from dividing
    // by zero.
    if (space <= 0)
        return {};
    // The division drops the remainder: a space of 151 over two gaps gives 75 each, and the last
    // item lands one pixel short of its old place.
    const int gap = space / (count - 1);

    QVector<QPointF> corners(count);
    int before = 0;
    for (int k = 0; k < count; ++k) {
        const QRectF &rect = rects.at(order.at(k));
        corners[order.at(k)] = moved(rect, firstEdge + before + k * gap);
        before = whole(before + size(rect));
    }
    return corners;
}

double leftOf(const QRectF &rect) { return rect.x(); }
double topOf(const QRectF &rect) { return rect.y(); }
double widthOf(const QRectF &rect) { return rect.width(); }
double heightOf(const QRectF &rect) { return rect.height(); }

QPointF withX(const QRectF &rect, double x) { return QPointF(x, rect.y()); }
QPointF withY(const QRectF &rect, double y) { return QPointF(rect.x(), y); }

} // namespace

QVector<QPointF> arrange(Operation operation, const QVector<QRectF> &rects)
{
    if (rects.isEmpty())
        return {};
    switch (operation) {
    case AlignLeft:
        return alignAll(rects, leftOf, widthOf,
                        [](const QRectF &r, int lowest, int) { return withX(r, lowest); });
    case AlignRight:
        return alignAll(rects, leftOf, widthOf,
                        [](const QRectF &r, int, int highest) { return withX(r, highest - r.width()); });
    case AlignTop:
        return alignAll(rects, topOf, heightOf,
                        [](const QRectF &r, int lowest, int) { return withY(r, lowest); });
    case AlignBottom:
        return alignAll(rects, topOf, heightOf,
                        [](const QRectF &r, int, int highest) { return withY(r, highest - r.height()); });
    case AlignHorizontalCenter:
        return alignAll(rects, topOf, heightOf, [](const QRectF &r, int lowest, int highest) {
            // The centre line is an integer: bounds 0 and 101 give 50, and an item 20 high goes to
            // 40.
            return withY(r, (lowest + highest) / 2 - r.height() / 2);
        });
    case AlignVerticalCenter:
        return alignAll(rects, leftOf, widthOf, [](const QRectF &r, int lowest, int highest) {
            return withX(r, (lowest + highest) / 2 - r.width() / 2);
        });
    case EqualHorizontalSpace:
        return spaceEvenly(rects, leftOf, widthOf, withX);
    case EqualVerticalSpace:
        return spaceEvenly(rects, topOf, heightOf, withY);
    }
    return {};
}

} // namespace StageAlignment
