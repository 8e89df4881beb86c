#!/usr/bin/env python3
"""Draws the float and close buttons of the docks' title bars, 10 x 10
pixels: a cross, and a window over another. They are black so that they
stand out on every grey the docks are painted in, dark or light.

Writes dock-close.png and dock-float.png into src/resources/Widget. Run
again after changing a shape:
    python3 scripts/draw-dock-title-icons.py
"""
import math
import os

from pngfile import coverage, cross, png

SIZE = 10
INK = (0, 0, 0)
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Widget')


def frame(x, y, left, top, right, bottom):
    # Distance to the outline of a rectangle, its top edge doubled as a title.
    inside = left <= x <= right and top <= y <= bottom
    if not inside:
        dx = max(left - x, 0, x - right)
        dy = max(top - y, 0, y - bottom)
        return math.hypot(dx, dy) + 0.5
    edge = min(x - left, right - x, y - top, bottom - y)
    if y - top <= 1.0:
        edge = 0.0
    return edge


def float_shape(x, y):
    # A window in front, and the corner of one behind it.
    front = frame(x, y, 0, 3, 6, 9)
    back = frame(x, y, 3, 0, 9, 6)
    in_front = 0 <= x <= 6 and 3 <= y <= 9
    return front if in_front else min(front, back)


SHAPES = {
    'dock-close.png': lambda x, y: coverage(cross(x, y, SIZE, 4.0), 0.8),
    'dock-float.png': lambda x, y: coverage(float_shape(x, y), 0.5),
}


def draw(shape):
    return [[INK + (int(round(255 * shape(x, y))),) for x in range(SIZE)] for y in range(SIZE)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in SHAPES.items():
        png(os.path.join(OUT, name), draw(shape))


if __name__ == '__main__':
    main()
