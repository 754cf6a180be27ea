#include "presets/Favourites.h"
#include "presets/UnicodeCase.h"

#include <algorithm>
#include <cstring>

namespace
{
    // What strcmp says of `line` against directory + "/" + name, without making the latter.
int compareWithLine (const juce::String& line, const juce::String& directory, const juce::String& name)
{
    const auto* l = reinterpret_cast<const unsigned char*> (line.toRawUTF8());

    for (const char* part : { directory.toRawUTF8(), "/", name.toRawUTF8() })
        for (const auto* c = reinterpret_cast<const unsigned char*> (part); *c != 0; ++c, ++l)
            if (*l != *c)
                return *l < *c ? -1 : 1;

    return *l == 0 ? 0 : 1;
}
}

juce::String Favourites::lineFor (const Preset& preset) { return preset.parent->name + "/" + preset.name; }

Favourites::Changes Favourites::findChanges (const PresetList& presets) const
{
    Changes changes;

    for (const auto& preset : presets)
    {
        const auto line = lineFor (*preset);

        if (preset->favourite && baseline.count (line) == 0)
            changes.added.insert (line);
        else if (! preset->favourite && baseline.count (line) != 0)
            changes.removed.insert (line);
    }

    for (const auto& line : pendingRemovals)
        changes.removed.insert (line);

    return changes;
}

void Favourites::clearMarks (const PresetList& presets)
{
    baseline.clear();

    for (const auto& preset : presets)
        preset->setFavourite (false);
}

juce::String Favourites::layOver (const Changes& changes, const PresetList& presets)
{
    juce::String text;
    std::set<juce::String> written;

    for (const auto& preset : presets)
    {
        const auto line = lineFor (*preset);

        if (changes.added.count (line) != 0)
            preset->setFavourite (true);
        else if (changes.removed.count (line) != 0)
            preset->setFavourite (false);

        if (preset->favourite && written.insert (line).second)
            text << line << "\n";
    }

    // Lines for presets this instance does not list (another instance's user presets).
    for (const auto& line : baseline)
        if (changes.removed.count (line) == 0 && written.insert (line).second)
            text << line << "\n";

    baseline = written;
    pendingRemovals.clear();
    return text;
}

Favourites::Pairs Favourites::parse (const juce::String& text)
{
    Pairs pairs;

    // Lines end at "\n" or with the text; a line names a preset when it holds exactly one "/".
    // Both are ASCII, so the UTF-8 bytes are split as they stand, without a text per token.
    const auto upper = [] (const char* from, const char* to)
    { return UnicodeCase::toUpperCase (juce::String (juce::CharPointer_UTF8 (from), juce::CharPointer_UTF8 (to))); };

    for (const char* line = text.toRawUTF8();;)
    {
        const char* end = std::strchr (line, '\n');
        if (end == nullptr)
            end = line + std::strlen (line);

        const auto* slash = static_cast<const char*> (std::memchr (line, '/', (size_t) (end - line)));

        // Names as this version upper-cases them: a line written when only ASCII letters were
        // upper-cased ("USER/ÜNïCøDé") still names the preset now listed as "ÜNÏCØDÉ".
        if (slash != nullptr && std::memchr (slash + 1, '/', (size_t) (end - slash - 1)) == nullptr)
            pairs.emplace_back (upper (line, slash), upper (slash + 1, end));

        if (*end == 0)
            return pairs;

        line = end + 1;
    }
}

void Favourites::apply (const Pairs& pairs, const PresetList& presets)
{
    baseline.clear();

    // Looked up, not searched: a store of a few thousand lines over a library of a few
    // thousand presets is read at every favourites change and list housekeeping. A pair's parts
    // hold no "/", so a preset's line equals a pair's line exactly when its directory and name
    // equal the pair's. The lines are ordered by their bytes, which needs no decoding.
    std::vector<juce::String> named;
    named.reserve (pairs.size());

    for (const auto& [directoryName, presetName] : pairs)
        named.push_back (directoryName + "/" + presetName);

    const auto byBytes = [] (const juce::String& a, const juce::String& b)
    { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; };
    std::sort (named.begin(), named.end(), byBytes);

    // UTF-8's byte order is the order of its characters, the baseline's own: each line goes in
    // at the end, where one comparison finds its place.
    for (const auto& line : named)
        baseline.insert (baseline.end(), line);

    for (const auto& preset : presets)
    {
        const auto& directory = preset->parent->name;
        const auto at = std::lower_bound (named.begin(), named.end(), *preset,
                                          [&directory] (const juce::String& line, const Preset& p)
                                          { return compareWithLine (line, directory, p.name) < 0; });
        preset->setFavourite (at != named.end() && compareWithLine (*at, directory, preset->name) == 0);
    }
}

void Favourites::deletedFavourite (const juce::String& line) { pendingRemovals.insert (line); }
