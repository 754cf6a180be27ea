#!/usr/bin/env python3
"""Draws the 480 x 480 picture of the USER preset directory (a person on a dark tile) and writes
it as a PNG. Pure standard library, so the image can be remade on any machine:

    python3 tools/images/make_user_image.py resources/binary/USER.png
"""
import math
import struct
import sys
import zlib

SIZE = 480
BACKGROUND_TOP = (38, 41, 48)
BACKGROUND_BOTTOM = (22, 24, 29)
FIGURE = (226, 232, 240)


def coverage(distance):
    # Anti-aliased edge: distance in pixels outside (+) or inside (-) the shape.
    return max(0.0, min(1.0, 0.5 - distance))


def pixel(x, y):
    t = y / (SIZE - 1)
    bg = [a + (b - a) * t for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM)]
    cx = SIZE / 2
    head = math.hypot(x - cx, y - 180) - 78
    # Shoulders: the top half of an ellipse, cut off at the tile's lower margin.
    ex, ey = (x - cx) / 150.0, (y - 400) / 120.0
    shoulders = (math.hypot(ex, ey) - 1.0) * 120.0
    if y > 400:
        shoulders = max(shoulders, y - 400)
    a = max(coverage(head), coverage(shoulders))
    return tuple(int(round(b + (f - b) * a)) for b, f in zip(bg, FIGURE))


def main(path):
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            rows.extend(pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "USER.png")
