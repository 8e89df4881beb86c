#!/usr/bin/env python3
"""Draws the default radar pictures: a dot with a ring, one shade per state,
and the compass shown on the radar panel's sector editor.

The radar pictures live in src/resources/Resources/radar and are copied into
the Resources folder beside the program; the compass is a resource of the
program (src/resources/Widget). Run again after changing a shape:
    python3 scripts/draw-radar-pictures.py
"""
import math
import os

from pngfile import coverage, png

SIZE = 24
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Resources', 'radar')

# Ring and dot colours per state file.
STATES = {
    'radar_normal.png': ((40, 150, 60), (230, 240, 230)),
    'radar_over.png': ((60, 190, 90), (255, 255, 255)),
    'radar_press.png': ((20, 100, 40), (200, 210, 200)),
}


def draw(ring, dot):
    centre = (SIZE - 1) / 2.0
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - centre, y - centre)
            outer = coverage(d, 11.0)
            inner = coverage(d, 5.0)
            band = coverage(d, 8.0) - coverage(d, 6.5)
            if inner > 0:
                colour, alpha = dot, inner
            elif band > 0:
                colour, alpha = dot, band
            else:
                colour, alpha = ring, outer * 0.85
            row.append((colour[0], colour[1], colour[2], int(round(255 * alpha))))
        rows.append(row)
    return rows


def compass():
    # A ring with a needle pointing up (north, red) and down (white).
    side = 49
    centre = (side - 1) / 2.0
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            dx, dy = x - centre, y - centre
            d = math.hypot(dx, dy)
            ring = coverage(d, 23.0) - coverage(d, 20.5)
            half_width = max(0.0, 4.0 * (1 - abs(dy) / 19.0))
            needle = abs(dy) <= 19 and abs(dx) <= half_width
            if needle:
                colour = (210, 40, 40) if dy < 0 else (240, 240, 240)
                row.append(colour + (255,))
            elif ring > 0:
                row.append((230, 230, 230, int(round(255 * ring))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (ring, dot) in STATES.items():
        png(os.path.join(OUT, name), draw(ring, dot))
    widget = os.path.join(HERE, '..', 'src', 'resources', 'Widget')
    png(os.path.join(widget, 'compass_81.png'), compass())


if __name__ == '__main__':
    main()
