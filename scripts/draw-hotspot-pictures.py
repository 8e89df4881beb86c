#!/usr/bin/env python3
"""Draws the default hotspot pictures (a ring with a dot, 48 x 48) into
src/resources/Resources/hotspot: normal, over (brighter) and press (darker)."""
import math
import os
import struct
import zlib

SIZE = 48
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'src', 'resources', 'Resources', 'hotspot')


def png(path, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)
    raw = b''.join(b'\0' + bytes(row) for row in pixels)
    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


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
    png(os.path.join(OUT, 'hotspot_%s.png' % name), draw(colour))
