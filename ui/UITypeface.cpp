/*
 * Builds a typeface that takes each glyph from one of two embedded TrueType faces.
 * mappedCharacters parses a face's cmap through bounds-checked Bytes reads into a sorted list of
 * code points. The constructor keeps both lists and sizes the fallback against the primary by
 * capital height. loadGlyphIfPossible, called by CustomTypeface for a glyph it has not yet cached,
 * picks the face through drawsWithFallback and adds that face's outline and advance.
 */
#include "ui/UITypeface.h"

#include "PexisFontData.h"

#include <algorithm>
#include <cstdint>

namespace
{
    // Big-endian reads that never pass the end of the data: a read past it gives 0.
struct Bytes
{
    const uint8_t* data;
    size_t size;

    bool has (size_t offset, size_t count) const noexcept { return offset <= size && count <= size - offset; }

    uint32_t u16 (size_t offset) const noexcept
    {
        return has (offset, 2) ? (uint32_t) ((data[offset] << 8) | data[offset + 1]) : 0u;
    }

    uint32_t u32 (size_t offset) const noexcept
    {
        // Once has(offset, 4) holds, both halves lie in range; bytes 00 01 00 02 read as
        // 0x00010002.
        return has (offset, 4) ? (u16 (offset) << 16) | u16 (offset + 2) : 0u;
    }
};

constexpr juce::juce_wchar lastCodePoint = 0x10ffff;

    // Segment mapping to delta values: the basic plane.
void readFormat4 (const Bytes& b, size_t table, std::vector<juce::juce_wchar>& out)
{
    const size_t segments = b.u16 (table + 6) / 2;
    // End codes start 14 bytes in, then a 2-byte pad, then start codes, deltas and range offsets,
    // each array 2 * segments bytes.
    const size_t ends = table + 14, starts = ends + 2 * segments + 2;
    const size_t deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;

    // This covers the header and four arrays only; glyph-index entries reached through rangeOffset
    // may lie beyond it, and u16 answers 0 there, which counts as unmapped.
    if (! b.has (table, 14 + 8 * segments + 2))
        return;

    for (size_t i = 0; i < segments; ++i)
    {
        const auto start = b.u16 (starts + 2 * i), end = b.u16 (ends + 2 * i);
        const auto delta = b.u16 (deltas + 2 * i), rangeOffset = b.u16 (rangeOffsets + 2 * i);

        for (uint32_t c = start; c <= end && c != 0xffff; ++c)
        {
            uint32_t glyph = 0;

            if (rangeOffset == 0)
                glyph = (c + delta) & 0xffff;
            else
            {
                // The range offset counts bytes from its own entry in the array, so the glyph
                // index for c sits 2 * (c - start) bytes further on. Deltas add modulo 65536: c =
                // 0x41 with delta 0xffe0 gives glyph 0x21.
                const size_t at = rangeOffsets + 2 * i + rangeOffset + 2 * (c - start);
                glyph = b.u16 (at);
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xffff;
            }

            // Glyph 0 is the missing glyph, so a code point that maps to it is not listed.
            if (glyph != 0)
                out.push_back ((juce::juce_wchar) c);
        }
    }
}

    // Segmented coverage: the full repertoire.
void readFormat12 (const Bytes& b, size_t table, std::vector<juce::juce_wchar>& out)
{
    const size_t groups = b.u32 (table + 12);

    // Comparing with size / 12 first keeps 12 * groups from overflowing before has() checks it.
    if (groups > b.size / 12 || ! b.has (table + 16, 12 * groups))
        return;

    for (size_t i = 0; i < groups; ++i)
    {
        const auto start = b.u32 (table + 16 + 12 * i), end = b.u32 (table + 20 + 12 * i);
        const auto firstGlyph = b.u32 (table + 24 + 12 * i);

        for (uint32_t c = start; c <= std::min (end, (uint32_t) lastCodePoint); ++c)
            if (firstGlyph + (c - start) != 0)
                out.push_back ((juce::juce_wchar) c);
    }
}

juce::Typeface::Ptr faceOf (const void* data, size_t size)
{
    return juce::Typeface::createSystemTypefaceFor (data, size);
}
}

std::vector<juce::juce_wchar> CompositeTypeface::mappedCharacters (const void* data, size_t size)
{
    std::vector<juce::juce_wchar> characters;

    if (data == nullptr)
        return characters;

    const Bytes b { static_cast<const uint8_t*> (data), size };
    const size_t numTables = b.u16 (4);
    size_t cmap = 0;

    // Table records start at byte 12 and are 16 bytes each, with the table's offset 8 bytes in; a
    // later cmap record replaces an earlier one.
    for (size_t i = 0; i < numTables && b.has (12 + 16 * i, 16); ++i)
        if (b.u32 (12 + 16 * i) == 0x636d6170) // 'cmap'
            cmap = b.u32 (12 + 16 * i + 8);

    if (cmap == 0 || ! b.has (cmap, 4))
        return characters;

    // The full-repertoire subtable when there is one, else the basic plane's.
    size_t full = 0, basic = 0;

    for (size_t i = 0; i < b.u16 (cmap + 2) && b.has (cmap + 4 + 8 * i, 8); ++i)
    {
        const auto platform = b.u16 (cmap + 4 + 8 * i), encoding = b.u16 (cmap + 6 + 8 * i);
        // Subtable offsets count from the start of cmap; a subtable outside the data reads as
        // format 0 and is ignored, and when several records qualify the later one wins.
        const size_t table = cmap + b.u32 (cmap + 8 + 8 * i);
        const auto format = b.u16 (table);

        if (format == 12 && ((platform == 3 && encoding == 10) || platform == 0))
            full = table;
        else if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0))
            basic = table;
    }

    if (full != 0)
        readFormat12 (b, full, characters);
    else if (basic != 0)
        readFormat4 (b, basic, characters);

    // Segments and groups may overlap or come out of order, so sorting and removing duplicates
    // gives the list maps() needs for its binary search.
    std::sort (characters.begin(), characters.end());
    characters.erase (std::unique (characters.begin(), characters.end()), characters.end());
    return characters;
}

CompositeTypeface::CompositeTypeface (const void* primaryData, size_t primarySize, const void* fallbackData,
                                      size_t fallbackSize)
    : primary (faceOf (primaryData, primarySize)), fallback (faceOf (fallbackData, fallbackSize)),
      primaryCharacters (mappedCharacters (primaryData, primarySize)),
      fallbackCharacters (mappedCharacters (fallbackData, fallbackSize))
{
    setCharacteristics (primary->getName(), primary->getStyle(), primary->getAscent(), L' ');

    // Preset names are shown in capitals: the fallback's stand as tall as Oswald's.
    const auto primaryCaps = capitalHeight (*primary), fallbackCaps = capitalHeight (*fallback);

    if (primaryCaps > 0.0f && fallbackCaps > 0.0f)
        fallbackScale = juce::jlimit (0.5f, 1.5f, primaryCaps / fallbackCaps);
}

bool CompositeTypeface::maps (const std::vector<juce::juce_wchar>& characters, juce::juce_wchar c)
{
    return std::binary_search (characters.begin(), characters.end(), c);
}

bool CompositeTypeface::drawsWithFallback (juce::juce_wchar c) const
{
    return ! maps (primaryCharacters, c) && maps (fallbackCharacters, c);
}

float CompositeTypeface::capitalHeight (juce::Typeface& face)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions ("H", glyphs, offsets);

    juce::Path outline;
    if (glyphs.isEmpty() || ! face.getOutlineForGlyph (glyphs.getFirst(), outline))
        return 0.0f;

    return outline.getBounds().getHeight();
}

bool CompositeTypeface::loadGlyphIfPossible (juce::juce_wchar c)
{
    const bool fromFallback = drawsWithFallback (c);
    auto& face = fromFallback ? *fallback : *primary;

    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

    // getGlyphPositions gives one more offset than glyphs, the last marking the string's end, so
    // offsets[1] is the first glyph's advance.
    if (glyphs.isEmpty() || offsets.size() < 2)
        return false;

    juce::Path outline;
    face.getOutlineForGlyph (glyphs.getFirst(), outline);
    float advance = offsets[1];

    if (fromFallback)
    {
        // Scaling about the origin, which sits on the baseline, keeps the resized glyph on the
        // primary face's baseline.
        outline.applyTransform (juce::AffineTransform::scale (fallbackScale));
        advance *= fallbackScale;
    }

    addGlyph (c, outline, advance);
    return true;
}

juce::Typeface::Ptr getInterfaceTypeface()
{
    static const juce::Typeface::Ptr typeface (
        new CompositeTypeface (PexisFontData::OswaldLight_ttf, (size_t) PexisFontData::OswaldLight_ttfSize,
                               PexisFontData::WqyMicroHeiSubset_ttf, (size_t) PexisFontData::WqyMicroHeiSubset_ttfSize));
    return typeface;
}
