// Where a placed item lands: inside what holds it, as near as it can be to
// where it was put.
#pragma once

#include <QPointF>
#include <QRectF>

namespace Landing {

// How far a span from low to high moves to lie between from and to; a span
// longer than that moves to start where they do.
inline double shiftInto(double low, double high, double from, double to)
{
    if (low < from || high - low > to - from)
        return from - low;
    if (high > to)
        return to - high;
    return 0;
}

// How far a rectangle moves to lie inside the holder, along each side.
inline QPointF shiftInto(const QRectF &shown, const QRectF &holder)
{
    return {shiftInto(shown.left(), shown.right(), holder.left(), holder.right()),
            shiftInto(shown.top(), shown.bottom(), holder.top(), holder.bottom())};
}

} // namespace Landing
