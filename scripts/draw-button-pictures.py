#!/usr/bin/env python3
"""Draws the default button pictures and the navigation bar's pictures.

The pictures live in src/resources/Resources/button and are copied into the
Resources folder beside the program. Run again after changing a shape:
    python3 scripts/draw-button-pictures.py
"""
import math
import os

from pngfile import png

SIZE = 32
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Resources', 'button')

# Disc colour per state: normal, press, over.
STATES = {1: (88, 96, 108), 2: (48, 54, 64), 3: (120, 140, 168)}
SELECTED = {1: (40, 110, 170), 2: (24, 70, 120), 3: (70, 150, 210)}


def inside_polygon(x, y, points):
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def arrow(direction):
    # A triangle pointing right, turned to the direction.
    base = [(11, 8), (23, 16), (11, 24)]
    turns = {'right': 0, 'down': 1, 'left': 2, 'up': 3}[direction]
    points = base
    for _ in range(turns):
        points = [(32 - y, x) for x, y in points]
    return [lambda x, y, p=points: inside_polygon(x, y, p)]


def bars(horizontal, vertical):
    shapes = []
    if horizontal:
        shapes.append(lambda x, y: 8 <= x <= 24 and 14 <= y <= 18)
    if vertical:
        shapes.append(lambda x, y: 14 <= x <= 18 and 8 <= y <= 24)
    return shapes


def corners(outward):
    def shape(x, y):
        near = [(9, 9), (23, 9), (9, 23), (23, 23)]
        for cx, cy in near:
            dx, dy = x - cx, y - cy
            if outward:
                # L shapes at the corners, opening inwards.
                sx = -1 if cx < 16 else 1
                sy = -1 if cy < 16 else 1
                if (0 <= dx * -sx <= 6 and 0 <= dy * -sy <= 2) or (0 <= dy * -sy <= 6 and 0 <= dx * -sx <= 2):
                    return True
            else:
                sx = 1 if cx < 16 else -1
                sy = 1 if cy < 16 else -1
                if (0 <= -dx * -sx <= 6 and 0 <= dy * sy <= 2) or (0 <= -dy * -sy <= 6 and 0 <= dx * sx <= 2):
                    return True
        return False
    return [shape]


def draw(path, disc, glyph):
    pixels = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            d = math.hypot(x - 16, y - 16)
            alpha = max(0.0, min(1.0, 15.5 - d))
            shade = 1.0 + 0.25 * (16 - y) / 16
            r, g, b = (min(255, int(c * shade)) for c in disc)
            if d > 13.5:  # rim
                r, g, b = (min(255, c + 50) for c in disc)
            if any(s(x, y) for s in glyph):
                r, g, b = 245, 245, 245
            row.append((r, g, b, int(alpha * 255)))
        pixels.append(row)
    png(path, pixels)


def main():
    os.makedirs(OUT, exist_ok=True)
    draw(os.path.join(OUT, 'button_normal.png'), STATES[1], [])
    draw(os.path.join(OUT, 'button_press.png'), STATES[2], [])
    draw(os.path.join(OUT, 'button_over.png'), STATES[3], [])
    glyphs = {
        'left': arrow('left'), 'right': arrow('right'), 'up': arrow('up'), 'down': arrow('down'),
        'zoomin': bars(True, True), 'zoomout': bars(True, False), 'fullScreen': corners(True),
    }
    for name, glyph in glyphs.items():
        for state, disc in STATES.items():
            draw(os.path.join(OUT, '%s%d.png' % (name, state)), disc, glyph)
    for state, disc in SELECTED.items():
        draw(os.path.join(OUT, 'fullscreenSel%d.png' % state), disc, corners(False))


if __name__ == '__main__':
    main()
