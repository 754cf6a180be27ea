#!/usr/bin/env python3
"""Writes presets/UnicodeCaseTables.h: the one-to-one upper- and lower-case mappings of every
code point, as runs that share one offset, from the Unicode database of the Python that runs it.

A character whose case changes into more than one character (German sharp s, ligatures) has no
entry: it keeps its case, so a name never changes length when its case does.

    python3 tools/unicode/make_case_tables.py > presets/UnicodeCaseTables.h
"""
import sys
import unicodedata


def mapping(convert):
    pairs = []
    for code in range(0x110000):
        if 0xD800 <= code <= 0xDFFF:
            continue
        mapped = convert(chr(code))
        if len(mapped) == 1 and mapped != chr(code):
            pairs.append((code, ord(mapped) - code))
    return pairs


def runs(pairs):
    """Runs of code points first, first + stride, ... up to last that move by the same offset;
    the stride is 1 (a block of capitals) or 2 (alternating capital and small letters)."""
    out = []
    i = 0
    while i < len(pairs):
        first, delta = pairs[i]
        best = (first, 1, 1)
        for stride in (1, 2):
            j = i
            while (j + 1 < len(pairs) and pairs[j + 1][0] == pairs[j][0] + stride
                   and pairs[j + 1][1] == delta):
                j += 1
            if j - i + 1 > best[2]:
                best = (pairs[j][0], stride, j - i + 1)
        last, stride, count = best
        out.append((first, last, stride, delta))
        i += count
    return out


def table(name, pairs):
    lines = [f"constexpr CaseRun {name}[] = {{"]
    for first, last, stride, delta in runs(pairs):
        lines.append(f"    {{ 0x{first:05x}, 0x{last:05x}, {stride}, {delta} }},")
    lines.append("};")
    return "\n".join(lines)


print(f"""#pragma once

// Written by tools/unicode/make_case_tables.py from Unicode {unicodedata.unidata_version}; do not edit.

#include <cstdint>

namespace UnicodeCaseTables
{{
/** Code points first, first + stride, ... last each move by `offset` when their case changes. */
struct CaseRun
{{
    uint32_t first, last;
    uint32_t stride;
    int32_t offset;
}};

{table("upperRuns", mapping(str.upper))}

{table("lowerRuns", mapping(str.lower))}
}} // namespace UnicodeCaseTables""")
