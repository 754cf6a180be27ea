#include "presets/SafeXml.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
class Scanner
{
public:
    Scanner (const char* start, const char* endIn) : p (start), end (endIn) {}

    bool scanDocument (int depthLimit)
    {
        // A byte-order mark left at the start of the text is no markup.
        if (startsWith ("\xef\xbb\xbf"))
            p += 3;

        bool seenDoctype = false;
        int depth = 0;

        while (p < end)
        {
            if (*p != '<')
            {
                if (depth == 0)
                {
                    // Outside the root only white space.
                    if (! isSpace (*p))
                        return false;
                    ++p;
                }
                else if (! skipText())
                {
                    return false;
                }
                continue;
            }

            // Each construct is skipped as the parser skips it, from after its opening: "<?>" and
            // "<!-->" open a construct that runs on to the next "?>" or "-->".
            if (startsWith ("<?"))
            {
                // Only outside the root (the XML declaration): inside an element the parser
                // reads a processing instruction followed by text over and over, for ever.
                p += 2;
                if (depth > 0 || ! skipPast ("?>"))
                    return false;
            }
            else if (startsWith ("<!--"))
            {
                p += 4;
                if (! skipPast ("-->"))
                    return false;
            }
            else if (startsWith ("<![CDATA["))
            {
                p += 9;
                if (depth == 0 || ! skipPast ("]]>"))
                    return false;
            }
            else if (startsWith ("<!DOCTYPE"))
            {
                // Once, before the root, and without an internal subset: entities defined there
                // would expand into elements this scan never sees.
                if (depth > 0 || seenDoctype)
                    return false;
                seenDoctype = true;
                p += 9;
                while (p < end && *p != '>')
                {
                    if (*p == '[' || *p == '<')
                        return false;
                    ++p;
                }
                if (p == end)
                    return false;
                ++p;
            }
            else if (startsWith ("</"))
            {
                p += 2;
                if (depth == 0 || ! skipName())
                    return false;
                skipSpace();
                if (p == end || *p != '>')
                    return false;
                ++p;
                if (--depth == 0)
                    return true; // the parser reads nothing after the root
            }
            else
            {
                ++p;
                bool selfClosing = false;
                if (! scanTag (selfClosing))
                    return false;
                if (selfClosing)
                {
                    if (depth == 0)
                        return true;
                    // An empty element nests one level below its parent all the same.
                    if (depth + 1 > depthLimit)
                        return false;
                }
                else if (++depth > depthLimit)
                {
                    return false;
                }
            }
        }

        return false; // the text ended before the root was closed
    }

private:
    static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool isNameStart (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    static bool isNameChar (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool startsWith (const char* s) const noexcept
    {
        const auto n = std::strlen (s);
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    }

    bool skipPast (const char* terminator) noexcept
    {
        const auto n = std::strlen (terminator);
        for (; (size_t) (end - p) >= n; ++p)
        {
            if (std::memcmp (p, terminator, n) == 0)
            {
                p += n;
                return true;
            }
        }
        p = end;
        return false;
    }

    void skipSpace() noexcept
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    bool skipName() noexcept
    {
        if (p == end || ! isNameStart (*p))
            return false;
        while (p < end && isNameChar (*p))
            ++p;
        return true;
    }

    // "&amp;", "&#38;", "&#x26;": the parser skips to the first ';', so what lies before it
    // must be a plain name or number, or the parser and this scan would part ways. The parser
    // also puts a character reference's number into the text unchecked, and a number that is
    // no character ("&#1t;", "&#xFFFFFFFF;") leaves the framework's strings broken: later
    // copies of such a text write past their end.
    bool skipReference() noexcept
    {
        ++p; // '&'
        const auto* const start = p;
        while (p < end && p - start <= 12 && *p != ';')
            ++p;
        if (p == end || *p != ';' || p == start || p - start > 12)
            return false;
        const auto* const stop = p++;
        return *start == '#' ? isCharacterNumber (start + 1, stop) : isEntityName (start, stop);
    }

    static bool isEntityName (const char* c, const char* stop) noexcept
    {
        for (; c < stop; ++c)
            if (! ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')))
                return false;
        return true;
    }

    // Decimal digits, or 'x' and at most eight hexadecimal digits (the parser's limit), naming
    // a character XML allows.
    static bool isCharacterNumber (const char* c, const char* stop) noexcept
    {
        const bool hex = c < stop && (*c == 'x' || *c == 'X');
        if (hex)
            ++c;
        if (c == stop || (hex && stop - c > 8))
            return false;

        uint32_t code = 0;
        for (; c < stop; ++c)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) *c)
                                  : (*c >= '0' && *c <= '9' ? *c - '0' : -1);
            if (digit < 0)
                return false;
            code = code * (hex ? 16u : 10u) + (uint32_t) digit;
            if (code > 0x10ffff)
                return false;
        }
        return code == 0x9 || code == 0xa || code == 0xd || (code >= 0x20 && code <= 0xd7ff)
               || (code >= 0xe000 && code <= 0xfffd) || code >= 0x10000;
    }

    bool skipText() noexcept
    {
        while (p < end && *p != '<')
        {
            if (*p == '&')
            {
                if (! skipReference())
                    return false;
            }
            else
            {
                ++p;
            }
        }
        return true;
    }

    // After the '<' of a start tag: the name, attributes, then ">" or "/>".
    bool scanTag (bool& selfClosing) noexcept
    {
        if (! skipName())
            return false;

        for (;;)
        {
            skipSpace();
            if (p == end)
                return false;
            if (*p == '>')
            {
                ++p;
                selfClosing = false;
                return true;
            }
            if (*p == '/')
            {
                if (end - p < 2 || p[1] != '>')
                    return false;
                p += 2;
                selfClosing = true;
                return true;
            }
            if (! skipName())
                return false;
            skipSpace();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            while (p < end && *p != quote)
            {
                if (*p == '<')
                    return false;
                if (*p == '&')
                {
                    if (! skipReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            if (p == end)
                return false;
            ++p; // closing quote
        }
    }

    const char* p;
    const char* const end;
};
} // namespace

namespace SafeXml
{
bool isPlainDocument (const juce::String& text, int depthLimit)
{
    const char* start = text.toRawUTF8();
    return Scanner (start, start + text.getNumBytesAsUTF8()).scanDocument (depthLimit);
}

juce::String textFromBytes (const void* data, size_t size)
{
    if (data == nullptr || size > (size_t) std::numeric_limits<int>::max())
        return {};
    // The framework steps past a UTF-8 byte order mark and then reads the character after it
    // even when the bytes end there.
    if (size == 3 && std::memcmp (data, "\xef\xbb\xbf", 3) == 0)
        return {};
    return juce::String::createStringFromData (data, (int) size);
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, int depthLimit)
{
    if (! isPlainDocument (text, depthLimit))
        return nullptr;
    return juce::parseXML (text);
}
} // namespace SafeXml
