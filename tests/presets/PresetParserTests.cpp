/*
 * Checks the preset text format from end to end: PresetParser's number writing and reading,
 * PexisPresetParser's plist layout and round trips, legacy destination numbers, choice labels,
 * sanitising, pack info, and the two ways of reading categories. The PresetParserTest fixture
 * starts every parse from a PresetState holding the default tree of VornakAnalogParameterList. It
 * either parses XML text into an element or hands the parser an XmlDocument over a fixture file.
 * Results are read with valueOf, or with text where a value is kept as its written string. Free
 * tests cover the static number helpers, readPresetCategories on raw text against the parsed
 * document, and readPackInfo.
 */
#include "CommaLocale.h"
#include "PresetTestSupport.h"

#include "PexisBinaryData.h"
#include "presets/PexisPresetParser.h"
#include "presets/SafeXml.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace presettest;

namespace
{
// Resolves a file under the test data folder's presets directory.
juce::File fixture (const char* name)
{
    return juce::File (PEXIS_TEST_DATA_DIR).getChildFile ("presets").getChildFile (name);
}

// Gives the index of a label in a parameter's label list, or -1 if absent. Tests use it so
// expected values follow the current list instead of hard-coded positions, and ASSERT_GE catches a
// -1.
int positionOf (const ParameterList& parameters, const char* id, const char* destination)
{
    const auto& labels = parameters.findParameter (id)->labels;
    const auto found = std::find (labels.begin(), labels.end(), destination);
    return found == labels.end() ? -1 : (int) (found - labels.begin());
}

struct PresetParserTest : ::testing::Test
{
    // Unreadable text gives a null root, which goes straight to parse.
    // UnreadableDocumentsGiveTheDefaultState checks that this yields the defaults.
    PresetState parseText (const juce::String& text)
    {
        auto root = juce::parseXML (text);
        return parser.parse (PresetState { defaults, {} }, root.get(), &parameters);
    }

    // Uses the XmlDocument overload, so the parser reads the fixture file itself.
    PresetState parseFile (const char* name)
    {
        juce::XmlDocument document (fixture (name));
        return parser.parse (PresetState { defaults, {} }, &document, &parameters);
    }

    // Wraps a dict body in an XML declaration and a plist element.
    static juce::String document (const juce::String& dictBody)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>";
    }

    // Declared before defaults, which is built from it.
    VornakAnalogParameterList parameters;
    juce::ValueTree defaults { makeDefaultState (parameters) };
    PexisPresetParser parser;
};

// Returns the raw value property as a string, to see values that are kept as written text (such as
// "-1" or "1e20") rather than converted.
juce::String text (const PresetState& state, const char* id)
{
    return state.state.getChildWithProperty ("id", id).getProperty ("value").toString();
}
} // namespace

//==============================================================================
TEST (PresetNumberText, SixSignificantDigitsInGeneralNotation)
{
    // formatReal writes six significant digits in the style of %g. An exponent of -5 or lower, or
    // 6 or higher, switches to exponent form with at least two exponent digits: 0.00001 gives
    // 1e-05 and 1000000 gives 1e+06, while 999999 and 0.0001 stay plain. Trailing zeros are
    // dropped, so 250.0 gives 250, and 2.260814 rounds to 2.26081.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 0.1, "0.1" },
        { 1000000.0, "1e+06" },
        { 0.000012345678, "1.23457e-05" },
        { 999999.0, "999999" },
        { 0.0001, "0.0001" },
        { 250.0, "250" },
        { 2.260814, "2.26081" },
        { 0.7369814, "0.736981" },
        { -3.0, "-3" },
        { 0.0, "0" },
        { 0.00001, "1e-05" },
        { 16000.0, "16000" },
        { 1234567.0, "1.23457e+06" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetParser::formatReal (c.value), c.text) << c.value;
}

TEST (PresetNumberText, ReadingAcceptsNumbersOnly)
{
    double value = 0.0;
    // readNumber reports whether the whole text, apart from surrounding spaces, is one number.
    // "nan" counts as a number, so non-finite values are left for sanitising to handle.
    EXPECT_TRUE (PresetParser::readNumber ("2.5", value));
    EXPECT_EQ (value, 2.5);
    EXPECT_TRUE (PresetParser::readNumber (" -1e-05 ", value));
    EXPECT_DOUBLE_EQ (value, -1e-05);
    EXPECT_TRUE (PresetParser::readNumber ("12.000000000000002", value));
    EXPECT_DOUBLE_EQ (value, 12.0);
    EXPECT_TRUE (PresetParser::readNumber ("nan", value));
    EXPECT_TRUE (std::isnan (value));

    // Exponents past any double, which the framework read into a wrapping int ("1e-4294967295"
    // came out as 10); leading zeros are no digits.
    EXPECT_TRUE (PresetParser::readNumber ("1e-0000000000005", value));
    EXPECT_DOUBLE_EQ (value, 1e-05);
    // Rejected: empty or blank text, a decimal comma, trailing letters, a doubled sign, and
    // exponents no double can hold.
    for (const char* bad : { "", "  ", "abc", "1,5", "2.5x", "--1", "1e-4294967295", "441e-3207257257", "1E+1234567" })
        EXPECT_FALSE (PresetParser::readNumber (bad, value)) << bad;
}

TEST (PresetNumberText, DecimalPointSurvivesACommaLocale)
{
    // ScopedCommaLocale switches the process to a decimal-comma locale for this test's scope.
    // printfHalf shows the switch affects a locale-dependent formatter, so the results below
    // really ran under it.
    ScopedCommaLocale comma;
    ASSERT_TRUE (comma.active()) << "no decimal-comma locale on this machine: scripts/setup.sh generates de_DE.UTF-8";
    ASSERT_EQ (ScopedCommaLocale::printfHalf(), "0,5") << "a locale-dependent formatter would show a comma here";

    // All formatting and reading happens while the comma locale is active; the results are only
    // checked afterwards.
    const auto written = PresetParser::formatReal (0.5);
    const auto small = PresetParser::formatReal (0.000012345678);
    double read = 0.0, comma25 = 0.0;
    const bool ok = PresetParser::readNumber ("0.25", read);
    const bool commaRead = PresetParser::readNumber ("0,25", comma25);

    EXPECT_EQ (written, "0.5");
    EXPECT_EQ (small, "1.23457e-05");
    EXPECT_TRUE (ok);
    EXPECT_EQ (read, 0.25);
    EXPECT_FALSE (commaRead) << "files always hold a decimal point";
}

//==============================================================================
TEST_F (PresetParserTest, WritesTheDocumentLayout)
{
    auto state = defaults.createCopy();
    // 22, 12 and 15 are positions in choice lists and are written back as their labels below.
    // 812.55 is a plain value and is written as a real.
    setValue (state, "Lfo1Destination1", 22.0);
    setValue (state, "Lfo1SyncRate", 12.0);
    setValue (state, "ArpeggiatorSyncRate", 15.0);
    setValue (state, "Filter1Cutoff", 812.55);

    // The categories are passed in mixed case and should appear lower-cased in the document.
    auto plist = parser.write (state, &parameters, { "Bass", "SEQUENCE" });

    ASSERT_NE (plist, nullptr);
    EXPECT_EQ (plist->getTagName(), "plist");
    EXPECT_EQ (plist->getStringAttribute ("version"), "1.0");
    const auto* dict = plist->getFirstChildElement();
    ASSERT_NE (dict, nullptr);
    EXPECT_EQ (dict->getTagName(), "dict");

    // Categories first, lower-cased; then one key/value pair per state child, in state order.
    ASSERT_EQ (dict->getNumChildElements(), 2 + 2 * state.getNumChildren());
    EXPECT_EQ (dict->getChildElement (0)->getAllSubText(), "Categories");
    const auto* array = dict->getChildElement (1);
    ASSERT_EQ (array->getNumChildElements(), 2);
    EXPECT_EQ (array->getChildElement (0)->getAllSubText(), "bass");
    EXPECT_EQ (array->getChildElement (1)->getAllSubText(), "sequence");

    // Keys sit at even positions from 2, each followed by its value, so element i + 1 answers key
    // i. Returns null when the key is absent.
    auto valueElementFor = [&] (const juce::String& id) -> const juce::XmlElement*
    {
        for (int i = 2; i + 1 < dict->getNumChildElements(); i += 2)
            if (dict->getChildElement (i)->getAllSubText() == id)
                return dict->getChildElement (i + 1);
        return nullptr;
    };

    // Keys appear in the same order as the state's children.
    for (int i = 0; i < state.getNumChildren(); ++i)
        EXPECT_EQ (dict->getChildElement (2 + 2 * i)->getAllSubText(), state.getChild (i)["id"].toString());

    // Choice parameters are written as string labels, including those left at their defaults such
    // as ModWheelDestination and DelaySyncTime. Plain values are written as reals through
    // formatReal, so -3 and 2 have no decimal point.
    const struct
    {
        const char* id;
        const char* tag;
        const char* text;
    } expected[] = {
        { "Lfo1Destination1", "string", "Lfo2Rate" },
        { "ModWheelDestination", "string", "VibratoAmount" },
        { "Lfo1SyncRate", "string", "1/16" },
        { "ArpeggiatorSyncRate", "string", "4bars" },
        { "DelaySyncTime", "string", "3/16" },
        { "Filter1Cutoff", "real", "812.55" },
        { "Volume", "real", "-3" },
        { "FilterSustain", "real", "0.85" },
        { "MotionSeqStepsPerBeat", "real", "2" },
    };

    for (const auto& e : expected)
    {
        const auto* element = valueElementFor (e.id);
        ASSERT_NE (element, nullptr) << e.id;
        EXPECT_EQ (element->getTagName(), e.tag) << e.id;
        EXPECT_EQ (element->getAllSubText(), e.text) << e.id;
    }
}

// With no categories, both the Categories key and its array are left out.
TEST_F (PresetParserTest, NoCategoriesWritesNoCategoriesKey)
{
    auto text = writePresetText (parser, defaults, parameters, {});
    EXPECT_FALSE (text.contains ("Categories"));
    EXPECT_FALSE (text.contains ("<array"));
}

// The text follows XmlElement::writeTo's default layout: CRLF line ends, a blank line after the
// declaration, and two spaces of indent per level.
TEST_F (PresetParserTest, WrittenTextUsesTheFrameworkLayout)
{
    auto plist = parser.write (defaults, &parameters, { "bass" });
    juce::MemoryOutputStream out;
    plist->writeTo (out);
    const auto written = out.toString();

    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<plist version=\"1.0\">\r\n"));
    EXPECT_TRUE (written.contains ("\r\n  <dict>\r\n    <key>Categories</key>\r\n"));
    EXPECT_TRUE (written.contains ("    <key>AmpAttack</key>\r\n    <real>20</real>\r\n"));
}

TEST_F (PresetParserTest, RoundTripKeepsChoicesExactlyAndValuesToSixDigits)
{
    // A fixed seed makes every run draw the same 24 random states.
    juce::Random random (20261213);

    for (int round = 0; round < 25; ++round)
    {
        auto state = defaults.createCopy();

        // The first round is the default state as it is.
        if (round > 0)
        {
            for (auto child : state)
            {
                const auto* parameter = parameters.findParameter (child["id"].toString().toStdString());
                // A parameter is a choice when it has a destination table or the SyncList flag.
                // Choices get a whole position from minimum to maximum; every other parameter gets
                // any value within its range.
                const bool choice =
                    parameter->destinationTable != nullptr || parameter->hasFlag (ParameterFlag::SyncList);
                const auto span = parameter->maximum - parameter->minimum;
                double value = parameter->minimum + random.nextDouble() * span;

                if (choice)
                    value = std::floor (parameter->minimum + random.nextInt ((int) span + 1));

                child.setProperty ("value", value, nullptr);
            }
        }

        const auto written = writePresetText (parser, state, parameters, { "pads" });
        const auto read = parseText (written);

        for (auto child : state)
        {
            const auto id = child["id"].toString();
            const auto* parameter = parameters.findParameter (id.toStdString());
            const auto expected = (double) child["value"];
            const auto actual = valueOf (read.state, id);

            // Choices must come back exactly. A plain value may differ by six-digit rounding, at
            // most about 5e-6 of its size, which the 6e-6 bound covers. The 1e-30 term keeps the
            // bound positive when the expected value is 0.
            if (parameter->destinationTable != nullptr || parameter->hasFlag (ParameterFlag::SyncList))
                EXPECT_EQ (actual, expected) << id;
            else
                EXPECT_NEAR (actual, expected, 6e-6 * std::abs (expected) + 1e-30) << id << " round " << round;
        }
    }
}

//==============================================================================
TEST_F (PresetParserTest, LegacyNumericDestinationsReadAsTheirOldNames)
{
    // The fixture stores destinations as numbers from an older list. Each number is rounded,
    // looked up there by position, and stored at that name's position in today's labels.
    const auto read = parseFile ("legacy-numeric-destinations.pexset");

    // Expected positions are found by label, so they follow the current list. A number the old
    // list cannot place, or a parameter without an old list, keeps the number as read.
    const struct
    {
        const char* id;
        int expected;
    } cases[] = {
        { "Lfo1Destination1", positionOf (parameters, "Lfo1Destination1", "Osc1Wave") },       // 2.5 rounds to 3
        { "Lfo1Destination2", positionOf (parameters, "Lfo1Destination2", "Osc1Pitch") },      // 2.4 rounds to 2
        { "Lfo2Destination1", positionOf (parameters, "Lfo2Destination1", "Filter2Res") },     // 15
        { "EnvDestination1", positionOf (parameters, "EnvDestination1", "Lfo1Amount1") },      // 12
        { "EnvDestination2", 18 },                                                             // outside its list
        { "MotionSeqDestination1", positionOf (parameters, "MotionSeqDestination1", "Lfo1Amount1") }, // 16
        { "MotionSeqDestination2", 0 },                                                        // no number: "None"
        { "ModWheelDestination", 3 },                                                          // no old list
    };

    for (const auto& c : cases)
    {
        ASSERT_GE (c.expected, 0) << c.id;
        EXPECT_EQ (valueOf (read.state, c.id), c.expected) << c.id;
    }

    // These two positions are pinned directly as well, so a reordered label list is caught here
    // and not only through positionOf.
    EXPECT_EQ (positionOf (parameters, "Lfo1Destination1", "Osc1Wave"), 6);
    EXPECT_EQ (positionOf (parameters, "EnvDestination1", "Lfo1Amount1"), 19);
}

TEST_F (PresetParserTest, LegacyNumbersOutsideTheirListStayNumbers)
{
    // -1 lies outside the old list and is kept as its text. 2 names Osc1Pitch in the old list,
    // which is now at position 5.
    const auto read = parseText (document ("<key>EnvDestination1</key><integer>-1</integer>"
                                           "<key>Lfo1Destination1</key><real>2</real>"));
    EXPECT_EQ (text (read, "EnvDestination1"), "-1");
    EXPECT_EQ (valueOf (read.state, "Lfo1Destination1"), 5.0); // "Osc1Pitch"

    // Numbers beyond any whole number's range are no position either (and converting them to
    // one was undefined: the sanitizer build checks that).
    for (const char* huge : { "1e20", "-1e20", "3e9", "2147483647.5", "-2147483649", "1e300" })
    {
        const auto hugeRead =
            parseText (document (juce::String ("<key>Lfo1Destination1</key><real>") + huge + "</real>"));
        // The raw text must come back unchanged, not a number reformatted from it.
        EXPECT_EQ (text (hugeRead, "Lfo1Destination1"), huge);
    }
}

TEST_F (PresetParserTest, BaseParserPassesNumbersThroughAndKeepsVerbatimStrings)
{
    // The base parser maps no legacy numbers, so 2.5 stays as its text. A string under a key
    // listed in verbatimKeys goes to extras instead of the state.
    PresetParser base;
    base.verbatimKeys = { "Comment" };
    auto root = juce::parseXML (document ("<key>Lfo1Destination1</key><real>2.5</real>"
                                          "<key>Comment</key><string>warm</string>"));
    const auto read = base.parse (PresetState { defaults, {} }, root.get(), &parameters);

    EXPECT_EQ (text (read, "Lfo1Destination1"), "2.5");
    ASSERT_EQ (read.extras.size(), 1u);
    EXPECT_EQ (read.extras.at ("Comment"), "warm");

    // The fixture's PexisPresetParser keeps no extras for the same Comment key.
    const auto pexis = parseText (document ("<key>Comment</key><string>warm</string>"));
    EXPECT_TRUE (pexis.extras.empty());
}

TEST_F (PresetParserTest, AppleDoctypeTabsAndCrLfAreRead)
{
    // The fixture uses a plist document type declaration, tabs and CRLF line ends. Reals, a sync
    // label and a destination name all come through, and the categories are read from the same
    // file.
    const auto read = parseFile ("legacy-apple-doctype.pexset");

    EXPECT_NEAR (valueOf (read.state, "AmpAttack"), 12.0, 1e-9);
    EXPECT_NEAR (valueOf (read.state, "Filter1Cutoff"), 812.55, 1e-9);
    EXPECT_EQ (valueOf (read.state, "Lfo1SyncRate"), 12.0); // "1/16" in the LFO list
    EXPECT_EQ (valueOf (read.state, "Lfo1Destination1"), positionOf (parameters, "Lfo1Destination1", "Filter1Cutoff"));
    EXPECT_EQ (valueOf (read.state, "MotionSeqState"), 1.0);

    juce::XmlDocument document (fixture ("legacy-apple-doctype.pexset"));
    EXPECT_EQ (readPresetCategories (&document), (std::vector<juce::String> { "bass", "sequence" }));
}

TEST_F (PresetParserTest, StrayKeysAndOtherElementsChangeNothing)
{
    const auto read = parseFile ("legacy-stray-keys.pexset");

    // Only OscMix and Volume name host parameters; everything else leaves the defaults.
    for (auto child : defaults)
    {
        const auto id = child["id"].toString();
        if (id != "OscMix" && id != "Volume")
        {
            EXPECT_EQ (valueOf (read.state, id), valueOf (defaults, id)) << id;
        }
    }

    EXPECT_EQ (valueOf (read.state, "OscMix"), 80.0);   // the nested dict's 10 is not read
    EXPECT_EQ (valueOf (read.state, "Volume"), -9.5);   // the empty value left the key in place
    EXPECT_EQ (read.state.getNumChildren(), defaults.getNumChildren());

    juce::XmlDocument document (fixture ("legacy-stray-keys.pexset"));
    EXPECT_EQ (readPresetCategories (&document), (std::vector<juce::String> { "pads", "keys" }));
}

TEST_F (PresetParserTest, ChoiceTextsReadByNameOrLabel)
{
    const auto read = parseText (document ("<key>Lfo1SyncRate</key><string>1/16</string>"
                                           "<key>Lfo2SyncRate</key><string>1/64</string>"
                                           "<key>DelaySyncTime</key><string>1/4</string>"
                                           "<key>Lfo1Destination1</key><string>Lfo2Rate</string>"
                                           "<key>Lfo2Destination1</key><string>Lfo2Rate</string>"
                                           "<key>AmpAttack</key><string>5</string>"));

    // Sync labels are looked up in each parameter's own list: "1/16" is 12 in the LFO list and
    // "1/4" is 7 in the delay list.
    EXPECT_EQ (valueOf (read.state, "Lfo1SyncRate"), 12.0);
    EXPECT_EQ (valueOf (read.state, "Lfo2SyncRate"), 0.0); // no such label: 0
    EXPECT_EQ (valueOf (read.state, "DelaySyncTime"), 7.0);
    // Destination names are also looked up per parameter: Lfo1Destination1's list has Lfo2Rate at
    // 22.
    EXPECT_EQ (valueOf (read.state, "Lfo1Destination1"), 22.0);
    EXPECT_EQ (valueOf (read.state, "Lfo2Destination1"), 0.0); // variant 0 has no Lfo2Rate: default kept
    EXPECT_EQ (valueOf (read.state, "AmpAttack"), 20.0);       // a string for a plain value is ignored
}

TEST_F (PresetParserTest, UnreadableDocumentsGiveTheDefaultState)
{
    // Empty text, non-XML, a plist without a dict, and an unclosed document all leave every value
    // at its default and give no categories.
    for (const char* bad : { "", "not xml at all", "<plist version=\"1.0\"/>", "<plist><dict>" })
    {
        const auto read = parseText (bad);
        EXPECT_TRUE (read.state.isEquivalentTo (defaults)) << bad;

        juce::XmlDocument document (bad);
        EXPECT_TRUE (readPresetCategories (&document).empty()) << bad;
    }

    // A document over a file that does not exist is read the same way.
    juce::XmlDocument missing (juce::File ("/nonexistent/none.pexset"));
    const auto read = parser.parse (PresetState { defaults, {} }, &missing, &parameters);
    EXPECT_TRUE (read.state.isEquivalentTo (defaults));
}

TEST_F (PresetParserTest, ParsingNeverChangesTheDefaultTree)
{
    // ValueTree copies share their data, so a parser that wrote into the tree it was given would
    // change defaults. This test checks that the parsed state is separate.
    const auto before = defaults.createCopy();
    parseText (document ("<key>Volume</key><real>6</real>"));
    EXPECT_TRUE (defaults.isEquivalentTo (before));
}

TEST_F (PresetParserTest, CategoriesOnlyFollowTheirOwnKey)
{
    // Only the array that directly follows a Categories key counts, and its items are lower-cased.
    auto categories = [] (const juce::String& text)
    {
        auto root = juce::parseXML (text);
        return readPresetCategories (root.get());
    };

    EXPECT_EQ (categories (document ("<key>Volume</key><real>1</real><key>Categories</key>"
                                     "<array><string>Lead</string><string>FXs</string></array>")),
               (std::vector<juce::String> { "lead", "fxs" }));
    EXPECT_TRUE (categories (document ("<key>Other</key><array><string>lead</string></array>")).empty());
}

// The categories of a preset's text, read without its tree when the text is plain, against the
// document parsed and read: the same for every shape the parser reads its own way.
TEST (PresetCategoriesOfText, AgreeWithTheParsedDocument)
{
    const juce::String head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    auto plist = [&head] (const juce::String& dict)
    { return head + "<plist version=\"1.0\">\n  <dict>\n" + dict + "\n  </dict>\n</plist>\n"; };
    const juce::String categories =
        "<key>Categories</key><array><string>Bass</string><string>Sequence</string></array>";

    // Each row is a shape that reading the raw text could get wrong. These include key text that
    // only matches after entities, comments or CDATA are resolved; tags differing in case or
    // prefix; stray text or elements before the dict; line-end and white-space variants; non-ASCII
    // text; mismatched, truncated or deeply nested markup; and text that is not XML. Whatever the
    // parsed document yields, the text reading must yield too.
    const std::vector<std::pair<const char*, juce::String>> texts {
        { "plain", plist (categories + "<key>AmpAttack</key><real>1</real>") },
        { "after other keys and arrays", plist ("<key>A</key><array><string>no</string></array><key>Categories</"
                                                "key><array><string>Lead</string></array>") },
        { "second array ignored", plist (categories + "<key>Categories</key><array><string>Pad</string></array>") },
        { "array after a later key",
          plist ("<key>Categories</key><real>1</real><key>B</key><array><string>no</string></array>") },
        { "key with white space", plist ("<key> Categories</key><array><string>Lead</string></array>") },
        { "key in upper case", plist ("<key>CATEGORIES</key><array><string>Lead</string></array>") },
        { "key self-closed", plist ("<key/><array><string>Lead</string></array>") },
        { "key split by an element", plist ("<key>Cate<b>gor</b>ies</key><array><string>Lead</string></array>") },
        { "items nested and bare", plist ("<key>Categories</key><array> Warm Pad <string><b>Ba</b>ss</string><string>  "
                                          "</string><string/><dict><key>x</key></dict></array>") },
        { "tags in upper case", head
                                    + "<PLIST><DICT><key>Categories</key><ARRAY><string>Lead</string></"
                                      "ARRAY><key>Categories</key><array><string>Pad</string></array></DICT></PLIST>" },
        { "root and dict in mixed case",
          head + "<pList><Dict><key>Categories</key><array><string>Lead</string></array></Dict></pList>" },
        { "prefixed tags",
          head + "<a:plist><a:dict><key>Categories</key><array><string>Lead</string></array></a:dict></a:plist>" },
        { "text before the dict", head + "<plist>x<dict>" + categories + "</dict></plist>" },
        { "element before the dict", head + "<plist><array/><dict>" + categories + "</dict></plist>" },
        { "self-closed root", head + "<plist/>" },
        { "attributes in both quotes",
          head + "<plist a='1>0' b = \"x'y\"><dict c=\"\">" + categories + "</dict></plist>" },
        { "no header, instruction first", "<?other x?>\n<plist><dict>" + categories + "</dict></plist>" },
        { "entity in the key", plist ("<key>&#67;ategories</key><array><string>Lead</string></array>") },
        { "unknown entity as the key", plist ("<key>&Categories;</key><array><string>Lead</string></array>") },
        { "entities in items",
          plist ("<key>Categories</key><array><string>R&amp;B</string><string>&lt;x&gt;</string></array>") },
        { "CDATA item", plist ("<key>Categories</key><array><string><![CDATA[ Lead ]]></string></array>") },
        { "comment in the key", plist ("<key>Cate<!-- x -->gories</key><array><string>Lead</string></array>") },
        { "document type", head + "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n<plist><dict>"
                               + categories + "</dict></plist>" },
        { "carriage returns",
          (plist ("<key>Categories</key><array><string>Lead\r\nPad</string></array>")).replace ("\n", "\r\n") },
        { "lone carriage returns",
          plist ("<key>Categories</key>\r<array><string>Lead\rPad\r</string>\r\r\n<string>\r</string></array>") },
        { "letters beyond ASCII",
          plist (juce::String::fromUTF8 (
              "<key>Categories</key><array><string>\xc3\x84rger</string><string>\xce\xa3\xce\x91</string></array>")) },
        { "name beyond ASCII",
          plist (juce::String::fromUTF8 ("<key>Categories</key><array><str\xc3\xafng>Lead</str\xc3\xafng></array>")) },
        { "wide space between tags",
          plist (juce::String::fromUTF8 (
              "<key>Categories</key>\xe3\x80\x80<array>\xe3\x80\x80<string>Lead</string></array>")) },
        { "wide space as an item",
          plist (juce::String::fromUTF8 ("<key>Categories</key><array><string>\xe3\x80\x80</string></array>")) },
        { "tabs and form feeds", plist ("<key>Categories</key>\t\f<array>\v<string>\tLead</string></array>") },
        { "mismatched closing tag", plist ("<key>Categories</kex><array><string>Lead</string></array>") },
        { "cut short", plist (categories).dropLastCharacters (12) },
        { "nested too deep", plist ("<key>Categories</key><array><string><a><b><c><d><e><f><g>x</g></f></e></d></c></"
                                    "b></a></string></array>") },
        { "not XML", "Categories: bass" },
        { "empty", {} },
    };

    for (const auto& [name, text] : texts)
    {
        // Names the row in any failure raised inside this pass.
        SCOPED_TRACE (name);
        // readPresetCategories runs on the raw text and on the element parsePresetDocument gives
        // for it, and both lists must match item for item, in order.
        const auto root = parsePresetDocument (text);
        EXPECT_EQ (readPresetCategories (text), readPresetCategories (root.get()));
    }

    // Every preset of the shipped archive, as its packer wrote it.
    juce::MemoryInputStream stream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false);
    // The shipped archive is read from the embedded binary data without copying it. Every .pexset
    // entry is checked the same way, with its bytes turned into text by SafeXml::textFromBytes.
    juce::ZipFile zip (stream);
    int presets = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (! zip.getEntry (i)->filename.endsWith (".pexset"))
            continue;
        SCOPED_TRACE (zip.getEntry (i)->filename);
        juce::MemoryBlock bytes;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
        ASSERT_NE (in, nullptr);
        in->readIntoMemoryBlock (bytes);
        const auto text = SafeXml::textFromBytes (bytes.getData(), bytes.getSize());
        const auto root = parsePresetDocument (text);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (readPresetCategories (text), readPresetCategories (root.get()));
        ++presets;
    }
    // At least one preset must have been checked, so an empty or unreadable archive cannot pass.
    EXPECT_GT (presets, 0);
}

//==============================================================================
TEST_F (PresetParserTest, SanitisingReplacesNonFiniteValuesAndClampsTheRest)
{
    // Some values are set as text. nan, inf and a word are not finite numbers and take the
    // defaults. 1e+09 and -5 are clamped to 16000 and 20. 40 is past EnvDestination1's list and
    // becomes 21. 0.25 is in range and kept.
    auto state = defaults.createCopy();
    state.getChildWithProperty ("id", "Volume").setProperty ("value", "nan", nullptr);
    state.getChildWithProperty ("id", "OscMix").setProperty ("value", "inf", nullptr);
    state.getChildWithProperty ("id", "Glide").setProperty ("value", "fast", nullptr);
    state.getChildWithProperty ("id", "AmpAttack").setProperty ("value", "1e+09", nullptr);
    setValue (state, "Filter1Cutoff", -5.0);
    setValue (state, "EnvDestination1", 40.0);
    setValue (state, "FilterSustain", 0.25);
    juce::ValueTree stray ("PARAM");
    stray.setProperty ("id", "NotAParameter", nullptr).setProperty ("value", "nan", nullptr);
    state.appendChild (stray, nullptr);

    // The count is the six values changed. FilterSustain is in range and the stray child names no
    // parameter, so neither is counted.
    EXPECT_EQ (PresetParser::sanitiseValues (state, &parameters), 6);

    EXPECT_EQ (valueOf (state, "Volume"), -3.0);        // default
    EXPECT_EQ (valueOf (state, "OscMix"), 50.0);        // default
    EXPECT_EQ (valueOf (state, "Glide"), 0.0);          // default
    EXPECT_EQ (valueOf (state, "AmpAttack"), 16000.0);  // clamped to the top
    EXPECT_EQ (valueOf (state, "Filter1Cutoff"), 20.0); // clamped to the bottom
    EXPECT_EQ (valueOf (state, "EnvDestination1"), 21.0);
    EXPECT_EQ (valueOf (state, "FilterSustain"), 0.25);
    EXPECT_EQ (stray["value"].toString(), "nan"); // not a host parameter: left alone
}

//==============================================================================
TEST (PackInfoReading, KeysFillTheRecord)
{
    PexisPresetParser parser;

    // Wraps a dict body in a plist, parses it, and reads it as pack info.
    auto read = [&] (const juce::String& dictBody)
    {
        auto root = juce::parseXML ("<plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>");
        return parser.readPackInfo (root.get());
    };

    const auto full = read ("<key>PackName</key><string>Night</string>"
                            "<key>PackDescription</key><string>Dark</string>"
                            "<key>WebURL</key><string>https://example.com/night</string>"
                            "<key>VornakPack</key><true/>");
    EXPECT_EQ (full.kind, packDirectoryKind);
    EXPECT_EQ (full.packName, "Night");
    EXPECT_EQ (full.packDescription, "Dark");
    EXPECT_EQ (full.webURL.toString (false), "https://example.com/night");
    EXPECT_TRUE (full.isVornakPack);

    // The desktop description wins whichever comes first.
    EXPECT_EQ (read ("<key>PackDescription_desktop</key><string>D</string>"
                     "<key>PackDescription</key><string>P</string>")
                   .packDescription,
               "D");
    EXPECT_EQ (read ("<key>PackDescription</key><string>P</string>"
                     "<key>PackDescription_desktop</key><string>D</string>")
                   .packDescription,
               "D");

    // A repeated PackName keeps the last value.
    EXPECT_EQ (read ("<key>PackName</key><string>A</string><key>PackName</key><string>B</string>").packName, "B");
    // The VornakPack key sets the flag by its presence: even <false/> gives true, and only its
    // absence leaves the flag false.
    EXPECT_TRUE (read ("<key>VornakPack</key><false/>").isVornakPack);
    EXPECT_FALSE (read ("<key>PackName</key><string>A</string>").isVornakPack);
    // A PackName given as anything but a string leaves the name empty, and an empty WebURL string
    // gives an empty URL.
    EXPECT_TRUE (read ("<key>PackName</key><integer>3</integer>").packName.isEmpty());
    EXPECT_TRUE (read ("<key>PackName</key><true/>").packName.isEmpty());
    EXPECT_TRUE (read ("<key>WebURL</key><string></string>").webURL.isEmpty());
}

TEST (PackInfoReading, UnreadableFilesGiveTheDefaultRecord)
{
    PexisPresetParser parser;

    // Empty text, non-XML and a plist without a dict each give a record with only the pack
    // directory kind set.
    for (const char* bad : { "", "garbage", "<plist/>" })
    {
        juce::XmlDocument document (bad);
        const auto info = parser.readPackInfo (&document);
        EXPECT_EQ (info.kind, packDirectoryKind);
        EXPECT_TRUE (info.packName.isEmpty());
        EXPECT_TRUE (info.packDescription.isEmpty());
        EXPECT_TRUE (info.webURL.isEmpty());
        EXPECT_FALSE (info.isVornakPack);
    }

    // A null document pointer is accepted and still gives a record of the pack directory kind.
    EXPECT_EQ (parser.readPackInfo (static_cast<juce::XmlDocument*> (nullptr)).kind, packDirectoryKind);
}
