#include "presets/FactoryCategoryIndex.h"

#include <algorithm>

namespace
{
bool fitsOnOneLine (const juce::String& field)
{
    return field.isNotEmpty() && ! field.containsAnyOf ("\t\r\n");
}
} // namespace

juce::String FactoryCategoryIndex::write (const std::vector<Line>& lines)
{
    juce::String text;

    for (const auto& line : lines)
    {
        const bool writable = fitsOnOneLine (line.presetFileName) && line.size >= 0
                              && std::all_of (line.categories.begin(), line.categories.end(), fitsOnOneLine);

        if (! writable)
            continue;

        text << line.presetFileName << '\t' << juce::String (line.size);

        for (const auto& category : line.categories)
            text << '\t' << category;

        text << '\n';
    }

    return text;
}

void FactoryCategoryIndex::add (const juce::String& packFolder, const juce::String& text)
{
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto fields = juce::StringArray::fromTokens (line, "\t", {});

        // A name and a size at least; the size all digits, as the packer writes it.
        if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty()
            || ! fields[1].containsOnly ("0123456789") || fields[1].length() > 18)
            continue;

        Entry entry;
        entry.size = fields[1].getLargeIntValue();

        for (int i = 2; i < fields.size(); ++i)
            if (fields[i].isNotEmpty())
                entry.categories.push_back (fields[i].toLowerCase());

        entries.insert_or_assign (packFolder + fields[0], std::move (entry));
    }
}

const std::vector<juce::String>* FactoryCategoryIndex::find (const juce::String& entryName, juce::int64 size) const
{
    const auto found = entries.find (entryName);
    return found != entries.end() && found->second.size == size ? &found->second.categories : nullptr;
}
