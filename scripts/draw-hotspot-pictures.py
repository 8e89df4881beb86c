#!/usr/bin/env python3
"""Draws the default hotspot pictures (a ring with a dot, 48 x 48) into
src/resources/Resources/hotspot: normal, over (brighter) and press (darker)."""
import math
import os

from pngfile import png

SIZE = 48
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Resources', 'hotspot')


def draw(colour):
    rows = []
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - centre, y - centre)
            if d <= 7 or 15 <= d <= 21:
                row += list(colour) + [255]
            elif 21 < d <= 23:
                row += [255, 255, 255, 200]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return rows


os.makedirs(OUT, exist_ok=True)
for name, colour in (('normal', (40, 140, 230)), ('over', (90, 190, 255)), ('press', (20, 80, 160))):
    png(os.path.join(OUT, 'hotspot_%s.png' % name),
        [[tuple(row[i:i + 4]) for i in range(0, len(row), 4)] for row in draw(colour)])
