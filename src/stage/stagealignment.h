// The arithmetic of the stage's alignment and spacing operations, on plain
// rectangles: every edge, centre line and running sum is taken in whole
// pixels (truncated toward zero) before it is used.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace StageAlignment {

enum Operation {
    AlignLeft,
    AlignRight,
    AlignTop,
    AlignBottom,
    AlignHorizontalCenter, // centres on one horizontal line: items move up or down
    AlignVerticalCenter,   // centres on one vertical line: items move sideways
    EqualHorizontalSpace,
    EqualVerticalSpace,
};

// The new top-left corner of each rectangle, in the order given. Empty when
// the operation moves nothing and records nothing: no rectangle at all, or
// spacing of items that overlap, touch or stand alone. Spacing takes items
// that stand level in the order given.
QVector<QPointF> arrange(Operation operation, const QVector<QRectF> &rects);

} // namespace StageAlignment
