#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <vector>

/*
    The interface's typeface: Oswald Light, whose glyphs cover Latin and Cyrillic, and for every
    character Oswald lacks (Greek, the CJK ideographs, kana, CJK punctuation) the glyph of the
    embedded fallback face, so a preset named in those scripts reads as letters, not boxes.

    The framework draws a character a face lacks with that face's empty box: it falls back only
    by the process-wide fallback font name, which names an installed font and so differs from
    machine to machine. This face decides per character instead, from the two faces' own
    character maps, and takes the glyph's outline and advance from the face that has it, the
    fallback's scaled so that its capitals stand as tall as Oswald's. A character neither face
    has keeps Oswald's box. Characters Oswald has come out exactly as Oswald draws them.

    Glyphs are taken on first use and kept. Message thread only, as every paint is.
*/
class CompositeTypeface : public juce::CustomTypeface
{
public:
    CompositeTypeface (const void* primaryData, size_t primarySize, const void* fallbackData, size_t fallbackSize);

    /** The Unicode code points a TrueType face maps to glyphs, sorted, from its 'cmap' table
        (the Unicode full-repertoire or basic-plane subtable); empty for data that is no such
        face. Reads only inside `size` bytes, whatever the data holds. */
    static std::vector<juce::juce_wchar> mappedCharacters (const void* data, size_t size);

    /** Whether the face that draws `c` is the fallback. */
    bool drawsWithFallback (juce::juce_wchar c) const;

    /** The factor applied to the fallback's outlines and advances. */
    float getFallbackScale() const noexcept { return fallbackScale; }

protected:
    bool loadGlyphIfPossible (juce::juce_wchar c) override;

private:
    static bool maps (const std::vector<juce::juce_wchar>& characters, juce::juce_wchar c);
    static float capitalHeight (juce::Typeface& face);

    juce::Typeface::Ptr primary, fallback;
    std::vector<juce::juce_wchar> primaryCharacters, fallbackCharacters;
    float fallbackScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompositeTypeface)
};

/** Oswald Light with the fallback face's glyphs for what it lacks: made once per process, shared
    by every editor (a typeface holds nothing of any one). */
juce::Typeface::Ptr getInterfaceTypeface();
