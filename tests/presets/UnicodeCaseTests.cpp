#include "presets/UnicodeCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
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
