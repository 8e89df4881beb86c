#!/usr/bin/env python3
"""Draws the tool bar's Publish picture: an arrow rising out of an open tray.

Writes src/resources/ToolBar/publish.png. Run again after changing the shape:
    python3 scripts/draw-publish-icon.py
"""
import os

from pngfile import png

SIZE = 24
SAMPLES = 4  # per pixel and axis, for smooth edges
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'ToolBar', 'publish.png')

TRAY = (70, 110, 160)
ARROW = (60, 170, 90)


def in_tray(x, y):
    # A U-shaped tray, 2 px thick, from x 3..21 and y 13..21.
    inside_outer = 3 <= x <= 21 and 13 <= y <= 21
    inside_inner = 5 <= x <= 19 and y < 19
    return inside_outer and not inside_inner


def in_arrow(x, y):
    # Shaft 4 px wide down to y 16, head a triangle from y 2 to 10.
    if 10 <= x <= 14 and 9 <= y <= 16:
        return True
    if 2 <= y <= 10:
        half = (y - 2) * 0.75
        return abs(x - 12) <= half
    return False


def pixel(px, py):
    counts = {'tray': 0, 'arrow': 0}
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if in_arrow(x, y):
                counts['arrow'] += 1
            elif in_tray(x, y):
                counts['tray'] += 1
    total = SAMPLES * SAMPLES
    covered = counts['arrow'] + counts['tray']
    if not covered:
        return (0, 0, 0, 0)
    colour = [(ARROW[i] * counts['arrow'] + TRAY[i] * counts['tray']) // covered for i in range(3)]
    return (*colour, 255 * covered // total)


if __name__ == '__main__':
    png(OUT, [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)])
