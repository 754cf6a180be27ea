#include <gtest/gtest.h>

#include "presets/SafeXml.h"

namespace
{
juce::String repeat (const juce::String& s, int times)
{
    juce::String r;
    r.preallocateBytes ((size_t) (s.getNumBytesAsUTF8() * (size_t) times));
    for (int i = 0; i < times; ++i)
        r << s;
    return r;
}

int depthOf (const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}

    // Fifty levels: enough to show the parser nesting past the limit, shallow enough for its stack.
const juce::String deep = repeat ("<a>", 50);
}

TEST (SafeXml, AcceptsTheDocumentsTheFormatsWrite)
{
    struct Case
    {
        const char* name;
        juce::String text;
    };
    const Case cases[] = {
        { "state block text", "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters PresetName=\"A &amp; B\" "
                              "HasPresetBeenModified=\"0\"><PARAM id=\"Volume\" value=\"-3.0\"/><PARAM id='Glide' "
                              "value='0'/></Parameters>" },
        { "preset with its document type line and CR LF",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\r\n<plist version=\"1.0\">\r\n  <dict>\r\n"
          "    <key>Categories</key>\r\n    <array>\r\n      <string>bass</string>\r\n    </array>\r\n"
          "    <key>Volume</key>\r\n    <real>-3</real>\r\n  </dict>\r\n</plist>\r\n" },
        { "comments, processing instructions, CDATA and references",
          "<?xml version=\"1.0\"?><!-- a <b> in a comment --><?pi <c>?><root><!-- c "
          "-->text<![CDATA[<d><d>]]>&#60;&#x3C;&lt;&gt;</root >\n" },
        { "references to the first and last characters and those around the surrogates",
          "<r a=\"&#9;&#x10FFFF;\">&#xD7FF;&#xE000;&#1114111;&#x0001F3B9;</r>" },
        { "exactly the depth limit", repeat ("<a>", SafeXml::maxDepth) + repeat ("</a>", SafeXml::maxDepth) },
        { "an empty root", "<root/>" },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (SafeXml::isPlainDocument (c.text)) << c.name;
        EXPECT_NE (SafeXml::parse (c.text), nullptr) << c.name;
    }
}

// Each of these, handed to the framework's parser, nests deeper than the limit or is not a
// complete document; several are built to look shallow to a scan that follows quotes, comments
// or entities differently from the parser.
TEST (SafeXml, RefusesDeepIncompleteAndDeceptiveDocuments)
{
    struct Case
    {
        const char* name;
        juce::String text;
    };
    const Case cases[] = {
        { "one level past the limit", repeat ("<a>", SafeXml::maxDepth + 1) + repeat ("</a>", SafeXml::maxDepth + 1) },
        { "deep, never closed", deep },
        { "truncated inside a closing tag", "<plist><dict><key>A</key></dict></pli" },
        { "truncated after the root's start", "<plist><dict/>" },
        { "text outside the root", "junk<root/>" },
        { "tags inside an unquoted-looking attribute", "<r><a \"><a><a>\"/></r>" + deep },
        { "'<' inside a quoted value", "<r><a b=\"" + deep + "\"/></r>" },
        { "a gap after '<'", "<r>< a>" + deep + "</r>" },
        { "an unterminated reference swallowing tags", "<r>&x<b c=\";" + deep + "\"/></r>" },
        { "an internal subset defining an entity", "<!DOCTYPE r [<!ENTITY e \"" + deep + "\">]><r>&e;</r>" },
        { "a document type line after the root opened", "<r><!DOCTYPE r></r>" },
        { "an unterminated comment", "<r><!-- " + deep },
        { "a processing instruction inside the root, which the parser reads for ever", "<r><?pi?>text</r>" },
        { "\"<?>\" running on into a comment", "<r><?><!-- ?>" + deep + " --></r>" },
        { "unknown markup", "<r><!ELEMENT r ANY></r>" },
        { "a name starting with a non-ASCII letter", "<r><\xc3\xa9/></r>" },
        // The parser writes a reference's number into the text as it stands; numbers that are no
        // character left the framework's strings broken (found by the pack information's fuzz target).
        { "a reference with a letter among its digits", "<r>&#1tOOOOO;</r>" },
        { "a reference past the last character", "<r a=\"&#x110000;\"/>" },
        { "a reference to a surrogate", "<r>&#xD800;</r>" },
        { "a reference to NUL", "<r>&#0;</r>" },
        { "a reference with nine hexadecimal digits", "<r>&#x000000041;</r>" },
        { "an empty reference", "<r>&#;</r>" },
        { "a name with '#' inside", "<r>&a#b;</r>" },
        { "empty text", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (SafeXml::isPlainDocument (c.text)) << c.name;
        EXPECT_EQ (SafeXml::parse (c.text), nullptr) << c.name;
    }
}

TEST (SafeXml, NothingAcceptedNestsDeeperInTheParserThanTheLimit)
{
    // Random splices of markup pieces, many of them broken: whatever the scan accepts, the
    // framework's parser must read no deeper than the limit.
    const juce::StringArray pieces { "<a>",       "</a>", "<a/>", "<a b=\"", "\">",   "\"/>", "<!--", "-->",
                                     "<![CDATA[", "]]>",  "&",    ";",       "&amp;", "<?",   "?>",   "'",
                                     "\"",        " ",    "x",    "<",       ">",     "/" };
    juce::Random random (20260101);
    int accepted = 0;

    for (int round = 0; round < 20000; ++round)
    {
        juce::String text ("<r>");
        const int count = random.nextInt (60);
        for (int i = 0; i < count; ++i)
            text << pieces[random.nextInt (pieces.size())];
        text << "</r>";

        if (! SafeXml::isPlainDocument (text))
            continue;
        ++accepted;
        if (const auto parsed = juce::parseXML (text))
        {
            ASSERT_LE (depthOf (*parsed), SafeXml::maxDepth) << text;
        }
    }
    EXPECT_GT (accepted, 100) << "the splices must exercise accepted documents too";
}

TEST (SafeXml, AnEmptyElementCountsAsALevelOfItsOwn)
{
    // Found by the fuzzer: "<true/>" inside the deepest element the limit allows was accepted,
    // and the parsed document was one level deeper than the limit.
    const auto atLimit = repeat ("<a>", SafeXml::maxDepth - 1) + "<true/>" + repeat ("</a>", SafeXml::maxDepth - 1);
    const auto pastLimit = repeat ("<a>", SafeXml::maxDepth) + "<true/>" + repeat ("</a>", SafeXml::maxDepth);
    EXPECT_TRUE (SafeXml::isPlainDocument (atLimit));
    EXPECT_FALSE (SafeXml::isPlainDocument (pastLimit));
    EXPECT_EQ (SafeXml::parse (pastLimit), nullptr);
}

TEST (SafeXml, TextFromBytesReadsEveryEncodingAndNothingPastTheEnd)
{
    // Each case in a heap block of exactly its size, so a sanitizer build sees any read past it.
    // The first was found by the fuzzer: bytes that hold only a UTF-8 byte order mark, as a
    // preset file or archive entry may, made the framework read the byte after them.
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        juce::String text;
    };
    const std::vector<Case> cases {
        { "UTF-8 byte order mark alone", { 0xef, 0xbb, 0xbf }, {} },
        { "UTF-8 byte order mark and text", { 0xef, 0xbb, 0xbf, '<', 'a', '/', '>' }, "<a/>" },
        { "UTF-8 without a mark", { '<', 'a', '/', '>' }, "<a/>" },
        { "UTF-16 little-endian", { 0xff, 0xfe, '<', 0, 'a', 0 }, "<a" },
        { "UTF-16 big-endian mark alone", { 0xfe, 0xff }, {} },
        { "Latin-1", { 'c', 0xe9 }, juce::String (juce::CharPointer_UTF8 ("c\xc3\xa9")) },
        { "one byte", { 'x' }, "x" },
        { "nothing", {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::HeapBlock<uint8_t> exact (std::max<size_t> (c.bytes.size(), 1));
        std::copy (c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ (SafeXml::textFromBytes (exact.get(), c.bytes.size()), c.text);
    }
}
