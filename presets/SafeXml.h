#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/*
    Parsing XML that comes from outside: a host's state block, a preset file, an archive entry.

    The framework's parser recurses once per nesting level and keeps whatever it reads, so a
    document of a few hundred kilobytes nested thirty thousand levels deep overflows a host
    thread's stack, and a few thousand levels slow every later save. None of the formats read
    here nests deeper than four levels (plist, dict, array, string), so a document is first
    checked in one linear pass and parsed only when it is a plain, complete document no deeper
    than `maxDepth`:

    - one root element, closed before the text ends; only white space, comments and
      processing instructions around it, and at most one document type line before it, without
      an internal subset (which could define entities that expand into more elements);
    - no processing instruction inside the root: the framework's parser, meeting one followed
      by text inside an element, steps back before it and reads it again, for ever;
    - tags of ASCII names with quoted attribute values holding no '<'; entities of the form
      "&name;" and character references ("&#38;", "&#x26;") to characters XML allows;
    - comments, processing instructions and CDATA sections closed.

    The check is stricter than the framework's parser, never looser: every '<' that the parser
    reads as a tag is one the check has counted, so an accepted document cannot nest deeper in
    the parser than the check measured.
*/
namespace SafeXml
{
    /** Deepest nesting of elements any of the product's formats needs, with room to spare. */
constexpr int maxDepth = 8;

    /** Whether `text` is a complete document of the shape above, nested at most `depthLimit`
        elements deep. Linear in the length of the text, no allocation. */
bool isPlainDocument (const juce::String& text, int depthLimit = maxDepth);

    /** Bytes from outside (a file, an archive entry) as text, read as the framework's
        `String::createStringFromData` reads them (UTF-16 after its byte order mark, else UTF-8,
        else Latin-1), but without its read one byte past the end of bytes that hold nothing
        but a UTF-8 byte order mark. */
juce::String textFromBytes (const void* data, size_t size);

    /** The document's root element, or null when the text fails the check or does not parse. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int depthLimit = maxDepth);
}
