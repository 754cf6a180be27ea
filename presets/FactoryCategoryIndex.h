#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

/*  The categories of a pack's presets, written by the packer beside them as the pack's
    "presetCategories.txt", so that the walk at start-up lists a factory preset without
    inflating and parsing it (about 10 kB of XML each, hundreds of them, in every instance).

    The text is UTF-8, one line per preset, its fields separated by tabs: the preset's file
    name in the pack folder, its size in bytes, then its categories, lower-cased as the preset
    manager reads them from the preset itself (readPresetCategories):

        Accent Acid.pexset	7938	bass

    The index is a shortcut, never the truth: a preset it does not name, or names at another
    size than its entry's (a preset changed after the index was written), is read as before,
    and a line naming no entry is ignored. The packer leaves out a preset whose name or
    categories hold a tab or a line break. Needs nothing beyond the framework's core, so the
    packer writes it with the same code that reads it.
*/
class FactoryCategoryIndex
{
public:
    /** The index's file name inside each pack folder. */
    static constexpr const char* fileName = "presetCategories.txt";

    struct Line
    {
        juce::String presetFileName; // "Accent Acid.pexset"
        juce::int64 size = 0;        // the preset's bytes, uncompressed
        std::vector<juce::String> categories;
    };

    /** A pack's index text, lines in the order given; a preset that cannot be written on one
        line is left out. */
    static juce::String write (const std::vector<Line>& lines);

    /** Takes the index text of the pack folder `packFolder` ("Presets/BANK A/"); lines it cannot
        read are skipped. */
    void add (const juce::String& packFolder, const juce::String& text);

    /** The categories listed for the archive entry `entryName` ("Presets/BANK A/Bass.pexset")
        when its listed size is `size`; null when it is not listed at that size. */
    const std::vector<juce::String>* find (const juce::String& entryName, juce::int64 size) const;

    bool isEmpty() const noexcept { return entries.empty(); }

private:
    struct Entry
    {
        juce::int64 size = 0;
        std::vector<juce::String> categories;
    };

    juce::String category (std::string_view field);

    std::unordered_map<juce::String, Entry> entries;               // by archive entry name
    std::vector<std::pair<std::string, juce::String>> categories; // as written, as listed
};
