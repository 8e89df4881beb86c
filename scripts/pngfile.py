"""Writes RGBA pictures as PNG files, for the scripts that draw the program's
pictures, and gives them their soft shape edges. pixels is a list of rows,
each a list of (r, g, b, a) tuples."""
import math
import struct
import zlib


def coverage(distance, edge):
    """How much of a pixel at distance lies inside a shape whose edge is at
    edge: a soft edge one pixel wide."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def cross(x, y, size, reach):
    """Distance from pixel (x, y) of a square picture of side size to the
    nearer diagonal of a cross centred in it, within reach of the centre
    along each axis."""
    centre = (size - 1) / 2.0
    dx, dy = x - centre, y - centre
    if max(abs(dx), abs(dy)) > reach:
        return 99.0
    return min(abs(dx - dy), abs(dx + dy)) / math.sqrt(2)


def png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))
