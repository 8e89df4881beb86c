#!/usr/bin/env python3
"""Draws the Edit menu's pictures, 24 x 24 pixels each: Cut (open scissors),
Copy (two sheets), Paste (a sheet on a clipboard) and Delete (a red cross).

Writes cut.png, copy.png, paste.png and delete.png into
src/resources/ToolBar. Run again after changing a shape:
    python3 scripts/draw-edit-icons.py
"""
import math
import os

from pngfile import png

SIZE = 24
SAMPLES = 4  # per pixel and axis, for smooth edges
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'ToolBar')

INK = (60, 60, 60)
SHEET = (250, 250, 250)
BOARD = (170, 120, 70)
METAL = (120, 130, 140)
RED = (200, 40, 40)


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy)


def box(x, y, left, top, right, bottom):
    return left <= x <= right and top <= y <= bottom


def sheet(x, y, left, top, right, bottom):
    # A sheet with a dark border one pixel wide and three lines of text.
    if not box(x, y, left, top, right, bottom):
        return None
    if not box(x, y, left + 1, top + 1, right - 1, bottom - 1):
        return INK
    for row in range(top + 4, bottom - 2, 3):
        if row <= y < row + 1 and left + 3 <= x <= right - 3:
            return METAL
    return SHEET


def cut(x, y):
    for cx in (7.5, 16.5):
        ring = math.hypot(x - cx, y - 17.5)
        if 1.8 <= ring <= 3.6:
            return INK
    if segment_distance(x, y, 9.5, 14.5, 17.0, 2.5) <= 1.1:
        return METAL
    if segment_distance(x, y, 14.5, 14.5, 7.0, 2.5) <= 1.1:
        return METAL
    return None


def copy(x, y):
    return sheet(x, y, 9, 8, 21, 22) or sheet(x, y, 3, 2, 15, 16)


def paste(x, y):
    found = sheet(x, y, 9, 8, 21, 22)
    if found:
        return found
    if box(x, y, 8, 1, 14, 4):
        return METAL
    if box(x, y, 3, 3, 19, 22):
        return INK if not box(x, y, 4, 4, 18, 21) else BOARD
    return None


def delete(x, y):
    if segment_distance(x, y, 5, 5, 19, 19) <= 2.0 or segment_distance(x, y, 19, 5, 5, 19) <= 2.0:
        return RED
    return None


def draw(shape):
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if colour:
                        hits += 1
                        for i in range(3):
                            total[i] += colour[i]
            if hits:
                row.append(tuple(int(round(t / hits)) for t in total) + (int(round(255 * hits / SAMPLES ** 2)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def main():
    for name, shape in (('cut', cut), ('copy', copy), ('paste', paste), ('delete', delete)):
        png(os.path.join(OUT, name + '.png'), draw(shape))


if __name__ == '__main__':
    main()
