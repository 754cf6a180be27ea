#include "presets/UnicodeCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <memory>
#include <string>

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

    // Upper case by the byte path the folder listing takes, appended to bytes already there.
juce::String upperCaseOfBytes (const char* bytes, size_t length)
{
    std::string out = "x";
    UnicodeCase::appendUpperCase (bytes, length, out);
    return juce::String::fromUTF8 (out.data() + 1, (int) out.size() - 1);
}
}

// Whole Unicode text changes case by its one-to-one mappings, whatever the C locale; what has
// no case, or needs more than one character for it, stays.
TEST (UnicodeCase, UpperAndLowerCaseOfWholeTextInAnyLocale)
{
    const std::pair<const char*, const char*> upper[] = {
        { "Ünïcødé 音色 🎹", "ÜNÏCØDÉ 音色 🎹" },
        { "bass sequence 2", "BASS SEQUENCE 2" },
        { "straße", "STRAßE" },            // the sharp s needs two letters: it stays
        { "ﬀ", "ﬀ" },                      // so does a ligature
        { "ǆ ǅ", "Ǆ Ǆ" },                  // small and title case to capital
        { "ıi", "II" },
        { "дом ωμέγα", "ДОМ ΩΜΈΓΑ" },
        { "ａｂｃ１", "ＡＢＣ１" },        // full-width letters
        { "𐐨𐐩", "𐐀𐐁" },                  // beyond the first 65,536 code points
    };
    const std::pair<const char*, const char*> lower[] = {
        { "ÜNÏCØDÉ 音色 🎹", "ünïcødé 音色 🎹" },
        { "ДОМ ΩΜΈΓΑ", "дом ωμέγα" },
        { "İ", "İ" },                      // its small form needs two characters
        { "𐐀", "𐐨" },
    };

    for (const char* locale : { "C", "C.UTF-8" })
    {
        std::setlocale (LC_ALL, locale);

        for (const auto& [text, expected] : upper)
        {
            EXPECT_EQ (UnicodeCase::toUpperCase (utf8 (text)), utf8 (expected)) << text << " in " << locale;
            EXPECT_EQ (upperCaseOfBytes (text, std::strlen (text)), utf8 (expected)) << text << " in " << locale;
        }
        for (const auto& [text, expected] : lower)
            EXPECT_EQ (UnicodeCase::toLowerCase (utf8 (text)), utf8 (expected)) << text << " in " << locale;
    }

    std::setlocale (LC_ALL, "C");
    EXPECT_EQ (UnicodeCase::toUpperCase (juce::String()), juce::String());

    // Part of a text, as a folder listing hands over a file name, and a name longer than any
    // file name, ASCII or not.
    EXPECT_EQ (upperCaseOfBytes ("bass.pexset", 4), "BASS");
    const auto longAscii = juce::String::repeatedString ("ab", 200);
    const auto longOther = juce::String::repeatedString (utf8 ("ü"), 200);
    EXPECT_EQ (upperCaseOfBytes (longAscii.toRawUTF8(), longAscii.getNumBytesAsUTF8()), longAscii.toUpperCase());
    EXPECT_EQ (upperCaseOfBytes (longOther.toRawUTF8(), longOther.getNumBytesAsUTF8()),
               juce::String::repeatedString (utf8 ("Ü"), 200));
}

// Text that is not UTF-8 (a file name in another encoding, a damaged file's text) maps with
// each broken byte read as U+FFFD, and nothing past its end is read.
TEST (UnicodeCase, BrokenSequencesReadAsReplacementCharacters)
{
    const std::pair<const char*, const char*> upper[] = {
        { "caf\xe9", "CAF\xef\xbf\xbd" },                           // Latin-1
        { "a\xc3", "A\xef\xbf\xbd" },                               // cut short at the end
        { "\xc3\xbc\xf0\x9f\x8e", "\xc3\x9c\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd" },
        { "\xff\xfe b", "\xef\xbf\xbd\xef\xbf\xbd B" },
        { "\x80x\xc3x", "\xef\xbf\xbdX\xef\xbf\xbdX" },           // no lead, or no continuation
    };

    for (const auto& [text, expected] : upper)
    {
        // The text's own bytes, ending where the text does, so a read past them is a read past
        // the block.
        const auto length = std::strlen (text);
        const auto copy = std::make_unique<char[]> (length);
        std::memcpy (copy.get(), text, length);

        EXPECT_EQ (UnicodeCase::toUpperCase (juce::String::fromUTF8 (text)), utf8 (expected)) << text;
        EXPECT_EQ (upperCaseOfBytes (copy.get(), length), utf8 (expected)) << text;
    }
}
