/*
 * Builds and reads the tab-separated category index of a pack. write turns lines into text,
 * skipping any that would not read back as written; add parses one pack's text into a map keyed by
 * pack folder plus file name, with each category lower-cased once and shared through a small list;
 * find then answers only when the listed size matches the archive entry's.
 */
#include "presets/FactoryCategoryIndex.h"

#include <algorithm>
#include <charconv>

namespace
{
bool fitsOnOneLine (const juce::String& field) { return field.isNotEmpty() && ! field.containsAnyOf ("\t\r\n"); }
} // namespace

juce::String FactoryCategoryIndex::write (const std::vector<Line>& lines)
{
    juce::String text;

    for (const auto& line : lines)
    {
        // An empty or multi-line name or category, or a negative size, drops the whole line, since
        // reading it back would split it into other fields.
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
    // Read over the text's bytes: hundreds of lines at every start, so no line or field is
    // made a string of its own unless it is kept.
    const std::string_view bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    std::vector<std::string_view> fields;

    for (size_t lineStart = 0; lineStart < bytes.size();)
    {
        // On a last line without "\n", find gives npos and min clamps it to the end, so lineStart
        // passes the end and the loop stops.
        const auto lineEnd = std::min (bytes.find ('\n', lineStart), bytes.size());
        auto line = bytes.substr (lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        if (! line.empty() && line.back() == '\r')
            line.remove_suffix (1);

        fields.clear();

        // The "<=" makes an empty line, or a trailing tab, still yield a field: "a\t" gives "a"
        // and "".
        for (size_t fieldStart = 0; fieldStart <= line.size();)
        {
            const auto fieldEnd = std::min (line.find ('\t', fieldStart), line.size());
            fields.push_back (line.substr (fieldStart, fieldEnd - fieldStart));
            fieldStart = fieldEnd + 1;
        }

        // A name and a size at least; the size all digits, as the packer writes it.
        Entry entry;

        // At most 18 digits keeps the value below 10^18, within an int64, so from_chars cannot
        // overflow here.
        if (fields.size() < 2 || fields[0].empty() || fields[1].empty() || fields[1].size() > 18
            || fields[1].find_first_not_of ("0123456789") != std::string_view::npos)
            continue;

        std::from_chars (fields[1].data(), fields[1].data() + fields[1].size(), entry.size);

        for (size_t i = 2; i < fields.size(); ++i)
            if (! fields[i].empty())
                entry.categories.push_back (category (fields[i]));

        // A later line for the same entry name replaces the earlier one.
        entries.insert_or_assign (packFolder + juce::String::fromUTF8 (fields[0].data(), (int) fields[0].size()),
                                  std::move (entry));
    }
}

// Found by a linear search over the raw bytes, so "Bass" and "bass" are two keys sharing one
// lower-cased value.
juce::String FactoryCategoryIndex::category (std::string_view field)
{
    // A library names a few categories hundreds of times: each is one shared string.
    for (const auto& known : categories)
        if (std::string_view (known.first) == field)
            return known.second;

    categories.emplace_back (std::string (field),
                             juce::String::fromUTF8 (field.data(), (int) field.size()).toLowerCase());
    return categories.back().second;
}

const std::vector<juce::String>* FactoryCategoryIndex::find (const juce::String& entryName, juce::int64 size) const
{
    const auto found = entries.find (entryName);
    // A size mismatch gives null, the same answer as an unlisted entry.
    return found != entries.end() && found->second.size == size ? &found->second.categories : nullptr;
}
