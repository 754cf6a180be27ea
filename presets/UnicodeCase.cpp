#include "presets/UnicodeCase.h"
#include "presets/UnicodeCaseTables.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace UnicodeCase
{
namespace
{
    template <size_t size>
    juce::juce_wchar map (const UnicodeCaseTables::CaseRun (&runs)[size], juce::juce_wchar character) noexcept
    {
        const auto code = (uint32_t) character;
        const auto* after = std::upper_bound (std::begin (runs), std::end (runs), code,
                                              [] (uint32_t c, const auto& run) { return c < run.first; });

        if (after == std::begin (runs))
            return character;

        const auto& run = *std::prev (after);

        if (code > run.last || (code - run.first) % run.stride != 0)
            return character;

        return (juce::juce_wchar) ((int64_t) code + run.offset);
    }

    juce::String mapText (const juce::String& text, juce::juce_wchar (*mapCharacter) (juce::juce_wchar) noexcept)
    {
        std::vector<juce::CharPointer_UTF32::CharType> characters;
        characters.reserve ((size_t) text.length() + 1);

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            characters.push_back ((juce::CharPointer_UTF32::CharType) mapCharacter (*p));

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }
} // namespace

juce::juce_wchar toUpperCase (juce::juce_wchar character) noexcept { return map (UnicodeCaseTables::upperRuns, character); }
juce::juce_wchar toLowerCase (juce::juce_wchar character) noexcept { return map (UnicodeCaseTables::lowerRuns, character); }

juce::String toUpperCase (const juce::String& text) { return mapText (text, toUpperCase); }
juce::String toLowerCase (const juce::String& text) { return mapText (text, toLowerCase); }
} // namespace UnicodeCase
