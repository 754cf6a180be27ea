#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  Case changes of whole Unicode text, the same on every system and in every host.

    The framework changes case through the C library, whose answer depends on the locale the
    host happens to run in: under the "C" locale only the 26 ASCII letters change, so
    "Ünïcødé" would become "ÜNïCøDé". Preset names are upper-cased when they are listed,
    looked up and written into the favourites, and all of those must agree everywhere.

    Every character changes by the one-to-one mapping of the Unicode database; a character
    without case (CJK, emoji, digits) or whose case change needs more than one character
    (the German sharp s) stays as it is, so the text never changes length.
*/
namespace UnicodeCase
{
juce::juce_wchar toUpperCase (juce::juce_wchar character) noexcept;
juce::juce_wchar toLowerCase (juce::juce_wchar character) noexcept;

juce::String toUpperCase (const juce::String& text);
juce::String toLowerCase (const juce::String& text);

    /** Appends the upper case of `bytes` bytes of UTF-8 text to `out` as UTF-8, as
        toUpperCase of that text: for names kept as bytes, without a text made for each. */
void appendUpperCase (const char* utf8, size_t bytes, std::string& out);
}
