#!/usr/bin/env python3
"""Draws the 96 x 96 picture of every factory pack (an emblem of what the pack holds on a dark
tile, as the USER directory's picture) and writes it as the pack folder's packImage.png. Pure
standard library and the same bytes on every run, so the pictures can be remade on any machine:

    python3 tools/images/make_pack_images.py resources/presets

Every pack folder found there gets its picture; a folder the table below does not name stops the
tool before anything is written. A new pack gets a row in PACKS: its folder, its emblem (one of
the drawing functions below, or a new one) and the emblem's colour.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 96
SUBSAMPLES = 4  # per axis: each pixel's coverage is the share of 16 points inside the emblem
BACKGROUND_TOP = (38, 41, 48)
BACKGROUND_BOTTOM = (22, 24, 29)


# Shapes: each answers whether a point (x, y), in pixels from the tile's top left, is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def ellipse_ring(cx, cy, rx, ry, width):
    return lambda x, y: abs(math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry) <= width / 2


def box(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        dx = max(x0 + radius - x, 0.0, x - (x1 - radius))
        dy = max(y0 + radius - y, 0.0, y - (y1 - radius))
        return dx * dx + dy * dy <= radius * radius

    return inside


def frame(x0, y0, x1, y1, width, radius=0.0):
    outer = box(x0, y0, x1, y1, radius)
    inner = box(x0 + width, y0 + width, x1 - width, y1 - width, max(0.0, radius - width))
    return lambda x, y: outer(x, y) and not inner(x, y)


def stroke(points, width):
    """A polyline of round-capped segments."""
    half = width / 2

    def inside(x, y):
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            dx, dy = bx - ax, by - ay
            t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= half * half:
                return True
        return False

    return inside


def curve(function, x0, x1, width, steps=96):
    """The graph of y = function(x) from x0 to x1, stroked."""
    return stroke([(x0 + (x1 - x0) * i / steps, function(x0 + (x1 - x0) * i / steps)) for i in range(steps + 1)], width)


def polygon(points):
    def inside(x, y):
        crossings = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                crossings = not crossings
        return crossings

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(hole(x, y) for hole in holes)


# Emblems, one per kind of pack.
def letter(which):
    """A maker's bank: its letter in a rounded frame."""
    border = frame(14, 14, 82, 82, 5, 12)
    if which == "A":
        glyph = union(stroke([(31, 68), (48, 26), (65, 68)], 8), stroke([(38, 54), (58, 54)], 7))
    elif which == "B":
        glyph = union(stroke([(35, 27), (35, 69)], 8),
                      minus(ring(47, 38, 10, 8), box(0, 0, 47, 96)),
                      minus(ring(48, 58, 11, 8), box(0, 0, 48, 96)),
                      stroke([(35, 28), (47, 28)], 8), stroke([(35, 48), (48, 48)], 8), stroke([(35, 68), (48, 68)], 8))
    else:
        glyph = minus(ring(49, 48, 20, 8), polygon([(49, 48), (80, 30), (80, 66)]))
    return union(border, glyph)


def sub_wave():
    """Sub basses: one deep, wide sine cycle over a floor line."""
    return union(curve(lambda x: 46 - 20 * math.sin((x - 16) / 64 * 2 * math.pi), 16, 80, 8),
                 stroke([(16, 76), (80, 76)], 4))


def resonant_filter():
    """Acid: a low-pass response with a sharp resonant peak."""
    def response(x):
        f = 0.15 + (x - 12) / 72 * 2.2  # frequency over the cutoff
        q = 4.0
        magnitude = 1.0 / math.sqrt((1 - f * f) ** 2 + (f / q) ** 2)
        return min(76.0, 54 - 14 * math.log2(max(magnitude, 0.01)))

    return union(curve(response, 12, 84, 6, 192), stroke([(12, 82), (84, 82)], 3))


def saw_wave():
    """Leads: a sawtooth, three teeth."""
    points = []
    for tooth in range(3):
        x = 14 + tooth * 22
        points += [(x, 66), (x + 22, 30)]
        if tooth < 2:
            points += [(x + 22, 66)]
    points.append((80, 66))
    return stroke(points, 6)


def horn():
    """Brass: a horn, its bell to the right."""
    tube = box(14, 44, 52, 52, 4)
    bell = polygon([(50, 44), (78, 24), (84, 24), (84, 72), (78, 72), (50, 52)])
    mouthpiece = box(10, 41, 16, 55, 2)
    valves = union(box(26, 34, 31, 44, 1), box(35, 34, 40, 44, 1))
    return union(tube, bell, mouthpiece, valves)


def layered_waves():
    """Pads: three soft waves laid over one another."""
    return union(*[curve(lambda x, o=o: 30 + o * 16 + 5 * math.sin((x / 64) * 2 * math.pi + o * 1.3), 12, 84, 5)
                   for o in range(3)])


def keyboard():
    """Keys: an octave of keys."""
    keys = frame(12, 24, 84, 74, 4, 3)
    dividers = union(*[box(12 + 72 * i / 7 - 1, 24, 12 + 72 * i / 7 + 1, 74) for i in range(1, 7)])
    blacks = union(*[box(12 + 72 * i / 7 - 4, 24, 12 + 72 * i / 7 + 4, 52, 1) for i in (1, 2, 4, 5, 6)])
    return union(keys, dividers, blacks)


def arpeggio():
    """Arpeggios: notes climbing in steps, then falling back."""
    heights = [66, 56, 46, 36, 26, 46]
    return union(*[box(12 + i * 12.5, h, 21 + i * 12.5, h + 8, 3) for i, h in enumerate(heights)],
                 stroke([(12, 80), (84, 80)], 3))


def step_grid():
    """Sequences: a grid of sixteen steps, some lit."""
    lit = {0, 3, 5, 6, 9, 12, 14, 15}
    cells = []
    for i in range(16):
        x, y = 14 + (i % 4) * 18, 14 + (i // 4) * 18
        cells.append(box(x, y, x + 14, y + 14, 3) if i in lit else frame(x, y, x + 14, y + 14, 2.5, 3))
    return union(*cells)


def cassette():
    """Lo-fi: a cassette with its two reels."""
    shell = frame(10, 22, 86, 74, 5, 6)
    window = frame(24, 34, 72, 56, 3, 4)
    reels = union(ring(36, 45, 5, 3), ring(60, 45, 5, 3))
    tape = stroke([(28, 74), (34, 64), (62, 64), (68, 74)], 3)
    return union(shell, window, reels, tape)


def mallet():
    """Plucks and mallets: a mallet striking a bar."""
    bar = box(14, 66, 82, 76, 3)
    stick = stroke([(30, 20), (54, 52)], 5)
    head = circle(58, 56, 9)
    return union(bar, stick, head)


def drum():
    """Drums: a drum from the side, two sticks crossed over it."""
    top = ellipse_ring(48, 44, 27, 9, 4)
    sides = union(stroke([(21, 44), (21, 70)], 4), stroke([(75, 44), (75, 70)], 4))
    bottom = minus(ellipse_ring(48, 70, 27, 9, 4), box(0, 0, 96, 70))
    sticks = union(stroke([(24, 12), (50, 38)], 4), stroke([(72, 12), (46, 38)], 4))
    return union(top, sides, bottom, sticks)


def particles():
    """Textures: a drifting field of grains, larger toward the middle."""
    shapes = []
    state = 12345
    for _ in range(46):
        state = (state * 1103515245 + 12345) % (1 << 31)
        x = 14 + (state % 6800) / 100
        state = (state * 1103515245 + 12345) % (1 << 31)
        y = 14 + (state % 6800) / 100
        r = 1.2 + 3.6 * max(0.0, 1 - math.hypot(x - 48, y - 48) / 40)
        shapes.append(circle(x, y, r))
    return union(*shapes)


def ripples():
    """MPE: a fingertip's touch spreading out in rings."""
    return union(circle(48, 62, 7), *[minus(ring(48, 62, r, 4), box(0, 64, 96, 96)) for r in (16, 26, 36)])


def press():
    """Pressure: a fingertip pressing into a surface that gives under it."""
    tip = circle(48, 56, 11)
    surface = curve(lambda x: 60 + 14 * math.exp(-((x - 48) / 14) ** 2), 12, 84, 5)
    force = union(stroke([(48, 16), (48, 34)], 4), stroke([(33, 22), (38, 36)], 4), stroke([(63, 22), (58, 36)], 4))
    return union(tip, surface, force)


def blank_page():
    """Templates: a blank page, its corner folded."""
    page = polygon([(24, 14), (60, 14), (74, 28), (74, 82), (24, 82)])
    inner = polygon([(29, 19), (57, 19), (69, 31), (69, 77), (29, 77)])
    fold = stroke([(58, 16), (58, 30), (72, 30)], 4)
    plus = union(stroke([(49, 42), (49, 62)], 4), stroke([(39, 52), (59, 52)], 4))
    return union(minus(page, inner), fold, plus)


# Folder, emblem, the emblem's colour.
PACKS = {
    "BANK A": (lambda: letter("A"), (120, 200, 255)),
    "Sub Station": (sub_wave, (140, 170, 255)),
    "Acid Works": (resonant_filter, (190, 245, 110)),
    "Lead Lines": (saw_wave, (255, 190, 110)),
    "Brass Section": (horn, (255, 210, 120)),
    "BANK C": (lambda: letter("C"), (255, 150, 130)),
    "BANK B": (lambda: letter("B"), (130, 230, 160)),
    "Pad Fields": (layered_waves, (170, 200, 255)),
    "Key Room": (keyboard, (235, 230, 220)),
    "Arp Machines": (arpeggio, (120, 235, 220)),
    "Step Motion": (step_grid, (250, 170, 230)),
    "Tape Garden": (cassette, (225, 185, 140)),
    "Plucks and Mallets": (mallet, (250, 225, 150)),
    "Night Circuits": (drum, (200, 170, 255)),
    "Texture Lab": (particles, (160, 230, 250)),
    "MPE": (ripples, (255, 140, 160)),
    "Pressure Points": (press, (255, 170, 120)),
    "TEMPLATES": (blank_page, (215, 222, 232)),
}


def draw(emblem, colour):
    """The picture's rows, each a filter byte and RGB pixels."""
    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        t = y / (SIZE - 1)
        background = [a + (b - a) * t for a, b in zip(BACKGROUND_TOP, BACKGROUND_BOTTOM)]
        for x in range(SIZE):
            hits = sum(1 for i in range(SUBSAMPLES) for j in range(SUBSAMPLES)
                       if emblem(x + (i + 0.5) / SUBSAMPLES, y + (j + 0.5) / SUBSAMPLES))
            a = hits / (SUBSAMPLES * SUBSAMPLES)
            rows.extend(int(round(b + (c - b) * a)) for b, c in zip(background, colour))
    return bytes(rows)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main(presets_folder):
    folders = sorted(name for name in os.listdir(presets_folder)
                     if os.path.isdir(os.path.join(presets_folder, name)) and not name.startswith("."))
    unknown = [name for name in folders if name not in PACKS]
    if unknown:
        sys.exit("No picture is drawn for the pack folder%s %s: give %s a row in PACKS in %s."
                 % ("s" if len(unknown) > 1 else "", ", ".join('"%s"' % n for n in unknown),
                    "them" if len(unknown) > 1 else "it", os.path.relpath(__file__)))
    for name in folders:
        emblem, colour = PACKS[name]
        with open(os.path.join(presets_folder, name, "packImage.png"), "wb") as f:
            f.write(png(draw(emblem(), colour)))
        print("drew %s/packImage.png" % name)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_pack_images.py <presets folder>")
    main(sys.argv[1])
