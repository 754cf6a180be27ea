// The categories of a preset's text: the one pass over a plain document, else the parse.
#include "presets/PresetParser.h"
#include "presets/SafeXml.h"

#include <cstring>
#include <string>

//==============================================================================
namespace
{
// The nodes of a plain document in document order, read as the framework's parser reads them,
// without making its elements: a preset's tree is hundreds of elements and strings, and the
// categories need a few of them. `read` answers false at anything outside the plain subset
// (the caller then parses the text): there the parser has rules of its own (entities,
// comments, CDATA, names beyond ASCII, white space beyond ASCII around tags).
class PlainDocument
{
public:
    struct Node
    {
        int parent;
        bool isText;
        const char* begin; // an element's tag name, or a text run
        const char* end;
        size_t subtreeEnd; // one past the element's last descendant; a text's own index + 1
    };

    static bool isInPlainSubset (const char* text)
    {
        for (const auto* c = text; *c != 0; ++c)
            if (*c == '&' || (c[0] == '<' && c[1] == '!'))
                return false;
        return true;
    }

    bool read (const char* text)
    {
        at = text;

        // The parser skips white space and processing instructions (the "<?xml" header) first.
        for (skipSpace(); at[0] == '<' && at[1] == '?'; skipSpace())
        {
            const auto* end = std::strstr (at + 2, "?>");
            if (end == nullptr)
                return false;
            at = end + 2;
        }

        // What follows the root element the parser never reads.
        return element (-1, 0);
    }

    std::vector<Node> nodes;

private:
    static bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
               || c == ':' || c == '.';
    }

    void skipSpace() noexcept
    {
        while (isSpace (*at))
            ++at;
    }

    // A name of ASCII name characters that is not followed by any other byte of a name (a
    // letter beyond ASCII, say): null otherwise.
    const char* name() noexcept
    {
        const auto* start = at;
        while (isNameChar (*at))
            ++at;
        return at == start || (unsigned char) *at >= 0x80 ? nullptr : start;
    }

    // Whether the run holds a character that is not white space as the parser decides it: a
    // run of white space alone is no node.
    static bool hasNonSpace (const char* from, const char* to)
    {
        for (auto c = juce::CharPointer_UTF8 (from); c.getAddress() < to;)
            if (! juce::CharacterFunctions::isWhitespace (c.getAndAdvance()))
                return true;
        return false;
    }

    bool element (int parent, int depth)
    {
        if (*at != '<' || depth > SafeXml::maxDepth)
            return false;

        ++at;
        const auto* tag = name();
        if (tag == nullptr)
            return false;

        const auto self = (int) nodes.size();
        nodes.push_back ({ parent, false, tag, at, 0 });

        for (;;)
        {
            skipSpace();

            if (at[0] == '/' && at[1] == '>')
            {
                at += 2;
                nodes[(size_t) self].subtreeEnd = nodes.size();
                return true;
            }

            if (*at == '>')
            {
                ++at;
                break;
            }

            if (name() == nullptr)
                return false;

            skipSpace();
            if (*at++ != '=')
                return false;

            skipSpace();
            const char quote = *at;
            const auto* closing = quote == '"' || quote == '\'' ? std::strchr (at + 1, quote) : nullptr;
            if (closing == nullptr)
                return false;
            at = closing + 1;
        }

        for (;;)
        {
            const auto* runStart = at;
            skipSpace();

            if (at[0] == '<' && at[1] == '/')
            {
                // The parser takes any closing tag here as this element's.
                const auto* closing = std::strchr (at, '>');
                if (closing == nullptr)
                    return false;
                at = closing + 1;
                nodes[(size_t) self].subtreeEnd = nodes.size();
                return true;
            }

            if (at[0] == '<')
            {
                if (at[1] == '?' || ! element (self, depth + 1))
                    return false;
                continue;
            }

            // A text run: from before its leading white space up to the next tag.
            at = runStart;
            const auto* end = std::strchr (at, '<');
            if (end == nullptr)
                return false;

            if (hasNonSpace (at, end))
                nodes.push_back ({ self, true, at, end, nodes.size() + 1 });
            at = end;
        }
    }

    const char* at = nullptr;
};

// The element's tag test: the name in any case of its (ASCII) letters.
bool hasTagName (const PlainDocument::Node& node, const char* wanted)
{
    const auto length = (size_t) (node.end - node.begin);
    if (node.isText || length != std::strlen (wanted))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) node.begin[i])
            != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) wanted[i]))
            return false;
    return true;
}

bool isTag (const PlainDocument::Node& node, const char* wanted)
{
    return ! node.isText && (size_t) (node.end - node.begin) == std::strlen (wanted)
           && std::memcmp (node.begin, wanted, std::strlen (wanted)) == 0;
}

// Every text run inside the node, in order, as the element's getAllSubText joins them. The
// parser reads a line end of "\r\n" or "\r" in a text as "\n".
std::string subText (const std::vector<PlainDocument::Node>& nodes, size_t index)
{
    std::string text;
    for (auto i = index; i < nodes[index].subtreeEnd; ++i)
    {
        if (! nodes[i].isText)
            continue;
        for (const auto* c = nodes[i].begin; c < nodes[i].end; ++c)
            if (*c != '\r')
                text += *c;
            else if (c + 1 == nodes[i].end || c[1] != '\n')
                text += '\n';
    }
    return text;
}

// The children of node `parent`, in order, from the node after it up to its subtree's end.
template <typename Visit>
void forEachChild (const std::vector<PlainDocument::Node>& nodes, size_t parent, Visit&& visit)
{
    for (auto i = parent + 1; i < nodes[parent].subtreeEnd; i = nodes[i].subtreeEnd)
        if (! visit (i))
            return;
}
} // namespace

std::vector<juce::String> readPresetCategories (const juce::String& documentText)
{
    // A text the check refuses is no document at all.
    if (! SafeXml::isPlainDocument (documentText))
        return {};

    const auto* text = documentText.toRawUTF8();
    PlainDocument document;

    if (! PlainDocument::isInPlainSubset (text) || ! document.read (text))
    {
        auto root = parsePresetDocument (documentText);
        return readPresetCategories (root.get());
    }

    // The shape parsePresetDocument asks for: a "plist" root whose first node is a "dict".
    const auto& nodes = document.nodes;
    std::vector<juce::String> categories;

    if (! hasTagName (nodes[0], "plist") || nodes[0].subtreeEnd < 2 || ! hasTagName (nodes[1], "dict"))
        return categories;

    std::string key;
    forEachChild (nodes, 1,
                  [&] (size_t child)
                  {
                      if (isTag (nodes[child], "key"))
                      {
                          key = subText (nodes, child);
                          return true;
                      }

                      if (! isTag (nodes[child], "array") || key != "Categories")
                          return true;

                      forEachChild (nodes, child,
                                    [&] (size_t item)
                                    {
                                        const auto itemText = subText (nodes, item);
                                        if (! itemText.empty())
                                            categories.push_back (
                                                juce::String::fromUTF8 (itemText.data(), (int) itemText.size())
                                                    .toLowerCase());
                                        return true;
                                    });
                      return false;
                  });

    return categories;
}
