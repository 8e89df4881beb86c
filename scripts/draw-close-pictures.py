#!/usr/bin/env python3
"""Draws the pop-up window's close button: a rounded square with a cross, one
shade per state, 15 x 15 pixels.

The pictures live in src/resources/Resources/common and are copied into the
Resources folder beside the program, from which every Flash tour packs them.
Run again after changing a shape:
    python3 scripts/draw-close-pictures.py
"""
import math
import os

from pngfile import coverage, cross, png

SIZE = 15
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Resources', 'common')

# Square and cross colours per state file.
STATES = {
    'close_normal_0.png': ((70, 70, 70), (235, 235, 235)),
    'close_over_0.png': ((190, 50, 40), (255, 255, 255)),
    'close_press_0.png': ((130, 30, 25), (220, 220, 220)),
}


def rounded_square(x, y):
    # Distance outside a square of half side 5 with corners rounded by 2.
    centre = (SIZE - 1) / 2.0
    dx = max(abs(x - centre) - 5.0, 0.0)
    dy = max(abs(y - centre) - 5.0, 0.0)
    return math.hypot(dx, dy)


def draw(square, mark):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            body = coverage(rounded_square(x, y), 2.0)
            line = coverage(cross(x, y, SIZE, 3.6), 0.9)
            colour = tuple(int(round(s + (m - s) * line)) for s, m in zip(square, mark))
            row.append(colour + (int(round(255 * body)),))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (square, mark) in STATES.items():
        png(os.path.join(OUT, name), draw(square, mark))


if __name__ == '__main__':
    main()
