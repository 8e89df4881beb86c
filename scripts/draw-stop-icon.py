#!/usr/bin/env python3
"""Draws the tour timeline's stop button icon: a square in the blue of the
play button beside it, with its dark outline, 24 x 24 pixels.

The picture lives in src/resources/TimeLine and is built into the program.
Run again after changing the shape:
    python3 scripts/draw-stop-icon.py
"""
import os

from pngfile import coverage, png

SIZE = 24
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'TimeLine', 'stop.png')

FILL = (40, 100, 200)
OUTLINE = (19, 58, 117)
# The square's edges, in pixels from the top left corner.
LOW, HIGH = 6.0, 18.0


def square(x, y):
    """Distance outside the square (negative inside)."""
    dx = max(LOW - x, x - HIGH)
    dy = max(LOW - y, y - HIGH)
    if dx <= 0 and dy <= 0:
        return max(dx, dy)
    return (max(dx, 0.0) ** 2 + max(dy, 0.0) ** 2) ** 0.5


def draw():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = square(x + 0.5, y + 0.5)
            inside = coverage(d, 0.0)
            edge = coverage(abs(d), 0.6)
            colour = tuple(int(round(c + (o - c) * edge)) for c, o in zip(FILL, OUTLINE))
            row.append(colour + (int(round(255 * max(inside, edge))),))
        rows.append(row)
    return rows


def main():
    png(OUT, draw())


if __name__ == '__main__':
    main()
