#include "presets/UnicodeCase.h"
#include "presets/UnicodeCaseTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>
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

using CharacterMap = juce::juce_wchar (*) (juce::juce_wchar) noexcept;

    // What the map makes of each ASCII character (ASCII again: only the 26 letters change).
std::array<char, 128> asciiTable (CharacterMap mapCharacter) noexcept
{
    std::array<char, 128> table {};

    for (int c = 0; c < 128; ++c)
        table[(size_t) c] = (char) mapCharacter ((juce::juce_wchar) c);

    return table;
}

    // Most names are plain ASCII: their UTF-8 bytes change one for one, without the way
    // through UTF-32. False, with nothing made, for text that is not ASCII.
bool isAscii (const char* bytes, size_t length) noexcept
{
    return std::all_of (bytes, bytes + length, [] (char c) { return (unsigned char) c < 0x80; });
}

bool mapAscii (const char* bytes, size_t length, const std::array<char, 128>& table, std::string& mapped)
{
    if (! isAscii (bytes, length))
        return false;

    mapped.resize (length);

    for (size_t i = 0; i < length; ++i)
        mapped[i] = table[(unsigned char) bytes[i]];

    return true;
}

    // The character at `p`, moving `p` past it. Text is not always UTF-8 (a file name in another
    // encoding, a damaged file's text): a broken sequence reads as U+FFFD a byte at a time, and
    // nothing at or past `end` is read, where stepping by the lead byte alone would go.
juce::juce_wchar nextCharacter (const char*& p, const char* end) noexcept
{
    const auto lead = (unsigned char) *p;
    const int extraBytes = lead < 0x80   ? 0
                           : lead < 0xc2 ? -1
                           : lead < 0xe0 ? 1
                           : lead < 0xf0 ? 2
                           : lead < 0xf5 ? 3
                                         : -1;
    const auto isContinuation = [] (char c) { return ((unsigned char) c & 0xc0) == 0x80; };

    if (extraBytes < 0 || extraBytes >= end - p || ! std::all_of (p + 1, p + 1 + extraBytes, isContinuation))
    {
        ++p;
        return 0xfffd;
    }

    const auto character = *juce::CharPointer_UTF8 (p);
    p += extraBytes + 1;
    return character;
}

juce::String mapText (const juce::String& text, CharacterMap mapCharacter, const std::array<char, 128>& table)
{
    const auto* bytes = text.toRawUTF8();
    const auto length = std::strlen (bytes);

    if (std::string mapped; mapAscii (bytes, length, table, mapped))
        return mapped.compare (bytes) == 0 ? text : juce::String (mapped.c_str(), mapped.size());

    std::vector<juce::CharPointer_UTF32::CharType> characters;
    characters.reserve (length + 1);

    for (const auto *p = bytes, *end = bytes + length; p < end;)
        characters.push_back ((juce::CharPointer_UTF32::CharType) mapCharacter (nextCharacter (p, end)));

    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

const std::array<char, 128>& upperTable()
{
    static const auto table = asciiTable (toUpperCase);
    return table;
}

const std::array<char, 128>& lowerTable()
{
    static const auto table = asciiTable (toLowerCase);
    return table;
}
} // namespace

juce::juce_wchar toUpperCase (juce::juce_wchar character) noexcept
{
    return map (UnicodeCaseTables::upperRuns, character);
}
juce::juce_wchar toLowerCase (juce::juce_wchar character) noexcept
{
    return map (UnicodeCaseTables::lowerRuns, character);
}

juce::String toUpperCase (const juce::String& text) { return mapText (text, toUpperCase, upperTable()); }
juce::String toLowerCase (const juce::String& text) { return mapText (text, toLowerCase, lowerTable()); }

void appendUpperCase (const char* utf8, size_t bytes, std::string& out)
{
    // A listing upper-cases ten thousand names at a start: an ASCII name is mapped in place,
    // in the pass that finds it is ASCII.
    const auto& table = upperTable();
    const auto start = out.size();
    out.append (utf8, bytes);
    auto* mapped = out.data() + start;
    unsigned char anyByte = 0;

    for (size_t i = 0; i < bytes; ++i)
    {
        const auto c = (unsigned char) mapped[i];
        anyByte |= c;
        mapped[i] = table[c & 0x7f];
    }

    if (anyByte < 0x80)
        return;

    out.resize (start);
    const auto upper = toUpperCase (juce::String::fromUTF8 (utf8, (int) bytes));
    out.append (upper.toRawUTF8(), upper.getNumBytesAsUTF8());
}
} // namespace UnicodeCase
