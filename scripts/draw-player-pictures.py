#!/usr/bin/env python3
"""Draws the HTML5 player's pictures: the animated loading picture shown
while a tour starts (loading.gif), the notice icon of the player's
message (css/ipad.png) and the scroll arrows of the thumbnail strips
(left.png and right.png, 32 x 80).

They live in src/resources/html5 and are copied into the Resources folder
beside the program. Run again after changing a shape:
    python3 scripts/draw-player-pictures.py
"""
import math
import os
import struct

from pngfile import png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'html5')


def lzw(indices):
    """GIF image data with 8-bit codes, kept at 9 bits wide by clearing the
    table before it grows: simple, and fine for small pictures."""
    clear, end = 256, 257
    codes = []
    for start in range(0, len(indices), 200):
        codes.append(clear)
        codes.extend(indices[start:start + 200])
    codes.append(end)
    bits, count, data = 0, 0, bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            data.append(bits & 0xff)
            bits >>= 8
            count -= 8
    if count:
        data.append(bits & 0xff)
    blocks = bytearray([8])
    for start in range(0, len(data), 255):
        piece = data[start:start + 255]
        blocks.append(len(piece))
        blocks.extend(piece)
    blocks.append(0)
    return bytes(blocks)


def gif(path, frames, size, palette, delay):
    table = bytearray()
    for colour in palette + [(0, 0, 0)] * (256 - len(palette)):
        table.extend(colour)
    with open(path, 'wb') as f:
        f.write(b'GIF89a' + struct.pack('<HHBBB', size, size, 0xf7, 0, 0) + table)
        # Loop for ever.
        f.write(b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00')
        for frame in frames:
            # Index 0 is transparent; each frame replaces the last.
            f.write(b'\x21\xf9\x04' + struct.pack('<BHB', 0x09, delay, 0) + b'\x00')
            f.write(b'\x2c' + struct.pack('<HHHHB', 0, 0, size, size, 0))
            f.write(lzw(frame))
        f.write(b'\x3b')


def loading_picture():
    size, dots = 32, 8
    # Transparent, then the dots from faint to strong.
    palette = [(255, 255, 255)] + [(90 + 20 * (dots - 1 - i), 90 + 20 * (dots - 1 - i), 110 + 18 * (dots - 1 - i))
                                   for i in range(dots)]
    frames = []
    for step in range(dots):
        frame = [0] * (size * size)
        for dot in range(dots):
            angle = 2 * math.pi * dot / dots
            cx = size / 2 + 11 * math.sin(angle)
            cy = size / 2 - 11 * math.cos(angle)
            shade = 1 + (step - dot) % dots
            for y in range(size):
                for x in range(size):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= 3.2 ** 2:
                        frame[y * size + x] = shade
        frames.append(frame)
    gif(os.path.join(OUT, 'loading.gif'), frames, size, palette, 10)


def notice_icon():
    size = 32
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - 16, y + 0.5 - 16
            inside = dx * dx + dy * dy <= 15 * 15
            mark = abs(dx) <= 2 and (-10 <= dy <= 3 or 6 <= dy <= 10)
            if inside and mark:
                row.append((255, 255, 255, 255))
            elif inside:
                row.append((214, 150, 40, 255))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    png(os.path.join(OUT, 'css', 'ipad.png'), pixels)


def strip_arrow(name, pointing_left):
    """A translucent dark tab, rounded at its corners, with a white
    triangle pointing along the strip; edges smoothed by 4 x 4 samples."""
    width, height, radius = 32, 80, 6
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            tab = mark = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    cx = min(max(px, radius), width - radius)
                    cy = min(max(py, radius), height - radius)
                    if (px - cx) ** 2 + (py - cy) ** 2 <= radius ** 2:
                        tab += 1
                    # The triangle: tip 10 pixels from the side it points
                    # to, base 12 pixels from the other, 24 pixels high.
                    ax = px if pointing_left else width - px
                    if 10 <= ax <= 20 and abs(py - height / 2) <= (ax - 10) * 1.2:
                        mark += 1
            if tab == 0:
                row.append((0, 0, 0, 0))
                continue
            shade = mark / 16
            grey = int(40 + (255 - 40) * shade)
            row.append((grey, grey, grey, int(150 * tab / 16 + 105 * shade * tab / 16)))
        pixels.append(row)
    png(os.path.join(OUT, name), pixels)


if __name__ == '__main__':
    os.makedirs(os.path.join(OUT, 'css'), exist_ok=True)
    loading_picture()
    notice_icon()
    strip_arrow('left.png', True)
    strip_arrow('right.png', False)
