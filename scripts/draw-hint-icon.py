#!/usr/bin/env python3
"""Draws the hint button's icon: a pale speech bubble with three lines of
text, 24 x 24 pixels, for the property panels' hint buttons.

The picture lives in src/resources/Widget and is built into the program.
Run again after changing the shape:
    python3 scripts/draw-hint-icon.py
"""
import math
import os

from pngfile import coverage, png

SIZE = 24
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Widget', 'hint1.png')

BUBBLE = (255, 244, 190)
OUTLINE = (60, 60, 60)
TEXT = (70, 70, 70)


def body(x, y):
    # Distance outside a rounded rectangle 3..20 across, 3..15 down, corners 4.
    dx = max(3.0 + 4.0 - x, x - (20.0 - 4.0), 0.0)
    dy = max(3.0 + 4.0 - y, y - (15.0 - 4.0), 0.0)
    return math.hypot(dx, dy) - 4.0


def tail(x, y):
    # Distance outside the tail: a triangle from the bubble's lower edge
    # down to the point (6, 21).
    if y < 14.0 or y > 21.5:
        return 99.0
    t = (y - 14.0) / 7.5
    left = 6.0 + (0.0) * t
    right = 12.0 + (6.0 - 12.0) * t
    if x < left:
        return left - x
    if x > right:
        return x - right
    return -min(x - left, right - x, 1.0)


def shape(x, y):
    return min(body(x, y), tail(x, y))


def text_line(x, y):
    # Three short lines inside the bubble.
    for row, end in ((7.0, 16.0), (9.5, 16.0), (12.0, 13.0)):
        if abs(y - row) <= 0.5 and 7.0 <= x <= end:
            return True
    return False


def draw():
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = shape(x, y)
            inside = coverage(d, 0.0)
            edge = coverage(abs(d), 0.6)
            colour = BUBBLE
            if text_line(x, y):
                colour = TEXT
            colour = tuple(int(round(c + (o - c) * edge)) for c, o in zip(colour, OUTLINE))
            alpha = max(inside, edge)
            row.append(colour + (int(round(255 * alpha)),))
        rows.append(row)
    return rows


def main():
    png(OUT, draw())


if __name__ == '__main__':
    main()
