// Where a thumbnail strip draws its cells, names and scroll arrows, worked
// out from the strip's size and cells alone so that it can be checked
// without a scene.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QVector>

struct ThumbnailCellLayout
{
    QRect cell;           // where the picture goes
    QRect band;           // where the name goes; null when none is drawn
    bool whole = true;    // a whole cell gets a frame; a partial one is the last
    float visible = 1.0f; // the share of the picture shown (width across, height down)

    // The part of a picture of that size that the cell shows.
    QRect source(QSize picture, bool vertical) const;
};

struct ThumbnailStripLayout
{
    bool scrolls = false;
    // Left or upper arrow, right or lower arrow; empty for a plain strip.
    QVector<QPoint> backArrow;
    QVector<QPoint> forwardArrow;
    // The cells drawn, in order: all of them on a plain strip, up to the
    // first one that does not fit between the arrows on a scrolling one.
    QVector<ThumbnailCellLayout> cells;
};

// A strip of the size, horizontal or vertical, of cellCount cells of
// cellWidth x cellHeight (the name band is extra). A cell that would show
// nothing of its picture between the arrows is not drawn.
ThumbnailStripLayout layoutThumbnailStrip(QSizeF size, bool vertical, int cellWidth, int cellHeight,
                                          int cellCount);
