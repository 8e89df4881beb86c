/*
 * Works out where the cells, name bands and scroll arrows of a strip go, as plain rectangles and
 * points. layoutThumbnailStrip first compares the strip's length with the room its cells need. If
 * they fit, each cell gets a place at a fixed pitch. Otherwise an arrow goes at either end and
 * cells are laid between them until one no longer fits whole; that one is cut to the room left and
 * ends the list. ThumbnailCellLayout::source then turns the cut into the matching part of the
 * picture, so that a partial cell crops its picture instead of squeezing it.
 */
#include "widgets/thumbnaillayout.h"

namespace {

// Room for the name under a cell, and the gaps around cells and arrows.
constexpr int bandHeight = 15;
// Kept free at both ends of a scrolling strip. The arrows are 10 deep, so 10 remain between the
// back arrow and the first cell.
constexpr int arrowRoom = 20;

} // namespace

// Keeps the left or upper share of the picture. With visible at 0.5, an 80 x 40 picture gives 40 x
// 40 on a horizontal strip and 80 x 20 on a vertical one.
QRect ThumbnailCellLayout::source(QSize picture, bool vertical) const
{
    if (whole)
        return QRect(QPoint(0, 0), picture);
    if (vertical)
        return QRect(0, 0, picture.width(), int(visible * picture.height()));
    return QRect(0, 0, int(visible * picture.width()), picture.height());
}

ThumbnailStripLayout layoutThumbnailStrip(QSizeF size, bool vertical, int cellWidth, int cellHeight,
                                          int cellCount)
{
    ThumbnailStripLayout layout;
    if (cellCount < 1)
        return layout;
    const double w = size.width();
    const double h = size.height();
    const int across = cellWidth + 10; // the pitch of a horizontal strip
    const int down = cellHeight + 20;  // the pitch of a vertical strip

    // The gap after the last cell counts too: three cells 80 wide need 3 * 90 = 270, so a width of
    // 270 is plain and 269 scrolls. The product is taken in double, so a large count cannot
    // overflow an int.
    layout.scrolls = vertical ? h < double(down) * cellCount : w < double(across) * cellCount;
    if (!layout.scrolls) {
        for (int i = 0; i < cellCount; ++i) {
            ThumbnailCellLayout cell;
            if (vertical) {
                const int y = down * i;
                cell.cell = QRect(5, y, cellWidth, cellHeight);
                cell.band = QRect(5, y + cellHeight, cellWidth, bandHeight);
            } else {
                const int x = across * i;
                cell.cell = QRect(x, 5, cellWidth, cellHeight);
                cell.band = QRect(x, cellHeight + 5, cellWidth, bandHeight);
            }
            layout.cells.append(cell);
        }
        return layout;
    }

    if (vertical) {
        layout.backArrow = {QPoint(int(w / 2), 0), QPoint(int(w / 2 - 15), 10), QPoint(int(w / 2 + 15), 10)};
        layout.forwardArrow = {QPoint(int(w / 2 - 15), int(h - 10)), QPoint(int(w / 2 + 15), int(h - 10)),
                               QPoint(int(w / 2), int(h))};
    } else {
        layout.backArrow = {QPoint(0, int(h / 2)), QPoint(10, int(h / 2 - 15)), QPoint(10, int(h / 2 + 15))};
        layout.forwardArrow = {QPoint(int(w - 10), int(h / 2 - 15)), QPoint(int(w - 10), int(h / 2 + 15)),
                               QPoint(int(w), int(h / 2))};
    }

    for (int i = 0; i < cellCount; ++i) {
        ThumbnailCellLayout cell;
        if (vertical) {
            const int y = down * i + arrowRoom;
            if (y + cellHeight <= h - arrowRoom) {
                cell.cell = QRect(5, y, cellWidth, cellHeight);
                cell.band = QRect(5, y + cellHeight, cellWidth, bandHeight);
                layout.cells.append(cell);
                continue;
            }
            // What is left between y and the lower arrow's room. With h 170 and cells 40 high, the
            // third cell starts at 140 and room is 170 - 120 - 40 = 10, so a quarter of the
            // picture shows.
            const double room = h - double(down) * i - 2 * arrowRoom;
            // Nothing of the picture fits; a cell height below 1 always ends
            // here, before the division.
            if (int(room) < 1)
                break;
            cell.whole = false;
            cell.visible = float(room / cellHeight);
            cell.cell = QRect(5, y, cellWidth, int(room));
            // The band of a whole cell would lie on the lower arrow: a
            // partial cell of a column shows no name.
        } else {
            const int x = across * i + arrowRoom;
            if (x + cellWidth <= w - arrowRoom) {
                cell.cell = QRect(x, 5, cellWidth, cellHeight);
                cell.band = QRect(x, cellHeight + 5, cellWidth, bandHeight);
                layout.cells.append(cell);
                continue;
            }
            // The same reckoning across. With w 260 and cells 80 wide, the third starts at 200 and
            // room is 260 - 180 - 40 = 40, half a cell. The name band is cut to the same width, as
            // it lies below the picture and clear of the arrow.
            const double room = w - double(across) * i - 2 * arrowRoom;
            if (int(room) < 1)
                break;
            cell.whole = false;
            cell.visible = float(room / cellWidth);
            cell.cell = QRect(x, 5, int(room), cellHeight);
            cell.band = QRect(x, cellHeight + 5, int(room), bandHeight);
        }
        layout.cells.append(cell);
        break;
    }
    return layout;
}
