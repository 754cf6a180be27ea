#!/usr/bin/env python3
"""Draws the editor's three vector pictures and writes them as SVG documents:

    APP.svg   the application icon (view box 0 0 400 400): a dark tile with a white P whose bowl
              holds one blue cycle of a wave, shown in the header and on the About panel;
    LOGO.svg  the maker's multi-colour emblem (view box 0 0 177.79 177.79): a ring of five segments in
              the interface's section colours around a white V, on the header's website button;
    HELP.svg  the help icon (view box 0 0 24 24): a white ring holding a question mark.

Only elements and attributes the framework's SVG reader understands are used (path, circle; fill,
stroke, stroke-width, stroke-linecap, stroke-linejoin), each written as an attribute rather than CSS.
Pure standard library, so the pictures can be remade on any machine:

    python3 tools/images/make_icons.py resources/binary
"""
import math
import os
import sys

ACCENT = "#00b8f8"
WHITE = "#ffffff"
TILE = "#2a2e35"
SECTION_COLOURS = ["#54bd61", "#ffa600", "#ff6759", "#ffcc00", "#00b8f8"]


def num(value):
    # Two decimals at most, without trailing zeros, so the documents stay short and stable.
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def document(view, elements):
    size = num(view)
    body = "\n".join("  " + e for e in elements)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
            f'viewBox="0 0 {size} {size}">\n{body}\n</svg>\n')


def app_icon():
    tile = ('<path d="M72 16H328A56 56 0 0 1 384 72V328A56 56 0 0 1 328 384H72A56 56 0 0 1 16 328V72'
            f'A56 56 0 0 1 72 16Z" fill="{TILE}" stroke="{ACCENT}" stroke-width="12"/>')
    # The P: a stem and a bowl drawn as one thick line.
    letter = (f'<path d="M140 322V96H222A74 74 0 0 1 222 244H140" fill="none" stroke="{WHITE}" '
              'stroke-width="44" stroke-linecap="round" stroke-linejoin="round"/>')
    # One cycle of a wave inside the bowl, as a string of short segments through the sine.
    left, right, centre, height = 176.0, 262.0, 170.0, 24.0
    points = []
    for i in range(25):
        t = i / 24.0
        points.append((left + (right - left) * t, centre - height * math.sin(2.0 * math.pi * t)))
    wave = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in points)
    wave_path = (f'<path d="{wave}" fill="none" stroke="{ACCENT}" stroke-width="14" '
                 'stroke-linecap="round" stroke-linejoin="round"/>')
    return document(400, [tile, letter, wave_path])


def logo():
    view = 177.79
    c = view / 2.0
    radius = 72.0
    gap = math.radians(10.0)
    step = 2.0 * math.pi / len(SECTION_COLOURS)
    elements = [f'<circle cx="{num(c)}" cy="{num(c)}" r="{num(radius + 12.0)}" fill="#1d1d1d"/>']
    inner, outer = radius - 8.0, radius + 8.0
    for i, colour in enumerate(SECTION_COLOURS):
        # Angles from twelve o'clock, clockwise, each ring segment leaving a small gap to the
        # next. Filled outlines of short straight edges rather than stroked arcs, so the segment
        # ends are cut cleanly along the radius.
        a0 = i * step + gap / 2.0
        a1 = (i + 1) * step - gap / 2.0
        steps = 24
        angles = [a0 + (a1 - a0) * k / steps for k in range(steps + 1)]
        ring = [(c + outer * math.sin(a), c - outer * math.cos(a)) for a in angles]
        ring += [(c + inner * math.sin(a), c - inner * math.cos(a)) for a in reversed(angles)]
        d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in ring) + "Z"
        elements.append(f'<path d="{d}" fill="{colour}"/>')
    vee = f"M{num(c - 34)} {num(c - 30)}L{num(c)} {num(c + 36)}L{num(c + 34)} {num(c - 30)}"
    elements.append(f'<path d="{vee}" fill="none" stroke="{WHITE}" stroke-width="17" '
                    'stroke-linecap="round" stroke-linejoin="round"/>')
    return document(view, elements)


def help_icon():
    ring = f'<circle cx="12" cy="12" r="10.5" fill="none" stroke="{WHITE}" stroke-width="2"/>'
    # The hook of the question mark: a half circle above, then down to the dot.
    hook = (f'<path d="M8.6 9.2A3.4 3.4 0 1 1 13.4 12.3C12.5 12.8 12 13.4 12 14.4V15" fill="none" '
            f'stroke="{WHITE}" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/>')
    dot = f'<circle cx="12" cy="18.4" r="1.4" fill="{WHITE}"/>'
    return document(24, [ring, hook, dot])


def main(folder):
    for name, text in (("APP.svg", app_icon()), ("LOGO.svg", logo()), ("HELP.svg", help_icon())):
        with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
