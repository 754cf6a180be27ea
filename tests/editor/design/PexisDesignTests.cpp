/*
 * Checks PexisDesign against its tables: the fixed size, scale and answers, the parsed SVG icon
 * and logo, six pages, 26 sections and the shades derived for them, eight activation rules, five
 * switch rules and ten section header rules. The table tests walk getPages and each page's entries
 * in order and match them one for one against a case array, so the order of pages and entries is
 * part of what is checked. Parameter indices appear both as numbers and as ParameterIndex names.
 * No test calls initialise, so everything checked here exists once the design is constructed.
 */
#include "editor/design/DesignTestSupport.h"
#include "parameters/VornakAnalogParameterList.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

// The product's design against its tables: size, pages, sections, rules, categories, artwork.

using namespace ParameterIndex;

TEST (PexisDesign, SizeScaleAndTheFixedAnswers)
{
    const PexisDesign design;
    EXPECT_EQ (design.width, 1400);
    EXPECT_EQ (design.height, 590);
    EXPECT_EQ (design.minScale, 0.5f);
    EXPECT_EQ (design.maxScale, 1.2f);
    EXPECT_EQ (design.getRefreshRate(), 60);
    EXPECT_TRUE (design.hasPresetPackInfo());
    EXPECT_TRUE (design.getHeaderImage().isNull());
    EXPECT_TRUE (design.getAboutImage().isNull());
    // The categories are compared in this exact order, not as a set.
    EXPECT_EQ (design.getPresetCategories(),
               (std::vector<juce::String> { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Keys", "Lead", "Mpe",
                                            "Pads", "Sequence" }));
}

TEST (PexisDesign, TheIconAndTheLogoAreParsedIntoTheirRoles)
{
    // getAppIcon and getLogo each return an XML element that must have an svg root, the given
    // viewBox and at least one path child.
    const PexisDesign design;
    struct Case
    {
        const char* role;
        juce::XmlElement* document;
        const char* viewBox;
    };
    const Case cases[] = {
        { "application icon", design.getAppIcon(), "0 0 400 400" },
        { "logo", design.getLogo(), "0 0 177.79 177.79" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.role);
        ASSERT_NE (c.document, nullptr);
        EXPECT_TRUE (c.document->hasTagName ("svg"));
        EXPECT_EQ (c.document->getStringAttribute ("viewBox"), c.viewBox);
        EXPECT_NE (c.document->getChildByName ("path"), nullptr);
    }
    // The same pointer on both calls shows the icon is not parsed again on each call.
    EXPECT_EQ (design.getAppIcon(), design.getAppIcon()) << "parsed once, owned by the design";
}

TEST (PexisDesign, PagesInSelectorOrderEachOneRowOfFullHeightSections)
{
    // Every entry sits in row 0 with height weight 1 and anchor 0. Each section is already a child
    // of its page once the design is constructed.
    const PexisDesign design;
    std::vector<std::string> names;
    for (auto* page : design.getPages())
    {
        names.push_back (page->name);
        for (const auto& entry : page->entries)
        {
            SCOPED_TRACE (page->name);
            ASSERT_NE (entry.section, nullptr);
            EXPECT_EQ (entry.row, 0);
            EXPECT_EQ (entry.heightWeight, 1.0f);
            EXPECT_EQ (entry.anchorEntry, 0);
            EXPECT_EQ (entry.section->getParentComponent(), page);
        }
    }
    // The order of the pages is checked as well as their names.
    EXPECT_EQ (names, (std::vector<std::string> { "GENERAL", "OSCILLATORS", "FILTERS", "MODULATION", "MOTION", "FXs" }));
}

// A headerSwitch of -1 means the section has no header switch, and weight is the entry's width
// weight. In the strips notation, "1h2 0" is one strip with slot 1 two units tall above slot 0,
// and "3: 64h2 62" is a strip of weight 3. "80h2x4" is slot 80 with height 2 and width factor 4,
// "84g2" has a gap of 2, and "14/13" is slot 14 with 13 as its alternative.
TEST (PexisDesign, EverySectionAsItsTableGivesIt)
{
    struct Case
    {
        const char* page;
        const char* title;
        juce::uint32 colour;
        int headerSwitch;
        float weight;
        const char* strips; // DesignTest::describeStrips
    };
    const Case cases[] = {
        { "GENERAL", "OUTPUT", 0xff54bd61, -1, 1, "1h2 0" },
        { "GENERAL", "VOICES", 0xffffa600, -1, 3, "2 3 4 | 5 6 7 | 8 9 10" },
        { "GENERAL", "VELOCITY", 0xffff6759, -1, 1, "146 147 148" },
        { "GENERAL", "MODULATION", 0xffffcc00, -1, 2, "149 151 153 | 150 152 154" },
        { "GENERAL", "ARP", 0xff00b8f8, -1, 3, "11 12 14/13 | 15h3 | 16 17 18" },
        { "OSCILLATORS", "OSC 1", 0xff54bd61, -1, 2, "19 24 23 | 20 21 22" },
        { "OSCILLATORS", "OSC 2", 0xff40914a, -1, 3, "25 30 29 | 26 27 28 | 36 35 37" },
        { "OSCILLATORS", "OSC 3", 0xff34763c, -1, 1, "31 33 32" },
        { "OSCILLATORS", "MIX", 0xffff6759, -1, 1, "38 34 39" },
        { "OSCILLATORS", "AMP", 0xffffa600, -1, 4, "56" },
        { "FILTERS", "", 0xff00b8f8, 42, 1, "42 46 40" },
        { "FILTERS", "FILTER 1", 0xff0099ce, 42, 3, "44h4 43" },
        { "FILTERS", "", 0xff0083b1, 47, 1, "47 51 41" },
        { "FILTERS", "FILTER 2", 0xff00739b, 47, 3, "49h4 48" },
        { "FILTERS", "FILTER ENVELOPE", 0xffffa600, -1, 4, "52" },
        { "MODULATION", "LFO 1", 0xff54bd61, -1, 10, "69h3 | 3: 64h2 62 | 3: 60 66 68 | 3: 63/61 65 67" },
        { "MODULATION", "LFO 2", 0xff00b8f8, -1, 10, "79h3 | 3: 74h2 72 | 3: 70 76 78 | 3: 73/71 75 77" },
        { "MODULATION", "ASSIGNABLE EG", 0xffffa600, -1, 12, "80h2x4 85 | 84g2 | 87g2 | 86g2" },
        { "MOTION", "", 0xff2ac3f9, 116, 2, "116 117 123/122 | 119 120 121" },
        { "MOTION", "MOTION SEQUENCER", 0xff00b8f8, -1, 6, "125" },
        { "MOTION", "", 0xff0099ce, -1, 2, "118 143 145 | 124 142 144" },
        { "FXs", "DRIVE", 0xffff6759, 94, 2, "94 96 95 | 97 98 99" },
        { "FXs", "CRUSHER", 0xff54bd61, 88, 1, "88 89 90" },
        { "FXs", "TREMOLO", 0xffffa600, 91, 1, "91 92 93" },
        { "FXs", "DELAY", 0xffffcc00, 100, 3, "100 101 105 | 102 103 104 | 106/107 108 109" },
        { "FXs", "REVERB", 0xff00b8f8, 110, 2, "110 112 111 | 113 114 115" },
    };

    const PexisDesign design;
    size_t i = 0;
    for (auto* page : design.getPages())
        for (const auto& entry : page->entries)
        {
            // Asserting before indexing stops the loop at the end of the array if the design has
            // extra sections.
            ASSERT_LT (i, std::size (cases)) << "more sections than the tables give";
            const auto& c = cases[i++];
            const auto& s = *entry.section;
            SCOPED_TRACE (::testing::Message() << c.page << " '" << c.title << "'");
            EXPECT_EQ (page->name, c.page);
            EXPECT_EQ (s.title, c.title);
            EXPECT_EQ (s.titleLabel->getText(), c.title);
            EXPECT_EQ (s.colour, juce::Colour (c.colour)) << Gui::hex (s.colour);
            // The title label's text colour must equal the section colour, not only the section's
            // stored field.
            EXPECT_EQ (s.titleLabel->findColour (juce::Label::textColourId), juce::Colour (c.colour));
            EXPECT_EQ (s.headerSwitchParameter, c.headerSwitch);
            EXPECT_EQ (entry.widthWeight, c.weight);
            EXPECT_EQ (DesignTest::describeStrips (s), c.strips);
            EXPECT_EQ (s.ledParameter, -1);
            EXPECT_FALSE (s.hideTitle);
            EXPECT_TRUE (s.drawBackground);
            EXPECT_TRUE (s.headerSwitchGreysItems);
        }
    // The total count catches a design that has fewer sections than the tables.
    EXPECT_EQ (i, 26u);
}

TEST (PexisDesign, DerivedColoursComeFromTheTwoBaseColours)
{
    // The shades the sections use, each as the framework derives it.
    const juce::Colour green (0xff54bd61), blue (0xff00b8f8);
    // Each shade is computed by juce::Colour's darker or brighter from one of the two base
    // colours, then compared with its stored value.
    const std::pair<juce::Colour, juce::uint32> cases[] = {
        { green.darker (0.3f), 0xff40914a }, { green.darker (0.6f), 0xff34763c }, { blue.darker (0.2f), 0xff0099ce },
        { blue.darker (0.4f), 0xff0083b1 },  { blue.darker (0.6f), 0xff00739b },  { blue.brighter (0.2f), 0xff2ac3f9 },
    };
    for (const auto& [derived, expected] : cases)
        EXPECT_EQ (derived.getARGB(), expected) << Gui::hex (derived);
}

namespace
{
std::string describeConditions (const ActivationRule& rule)
{
    // Conditions are written as "index in {values}" and joined by " and ", for example "116 in {1}
    // and 117 in {0}". An empty list prints as "{}", which under the rule with matchAny false
    // means the watched value is not 0.
    std::string text;
    for (const auto& c : rule.conditions)
    {
        text += (text.empty() ? "" : " and ") + std::to_string (c.parameterIndex) + " in {";
        for (size_t i = 0; i < c.values.size(); ++i)
            text += (i > 0 ? "," : "") + std::to_string (c.values[i]);
        text += "}";
    }
    return text;
}
}

TEST (PexisDesign, TheEightActivationRules)
{
    struct Case
    {
        const char* conditions;
        std::vector<int> targets;
    };
    // "11 in {}" keeps the seven arpeggiator targets active whenever parameter 11 is nonzero. The
    // last two rules need both conditions to hold.
    const Case cases[] = {
        { "6 in {2,3,4,5,6}", { UnisonDetune } },
        { "2 in {0}", { Retrigger } },
        { "11 in {}",
          { ArpeggiatorPlayMode, ArpeggiatorSyncMode, ArpeggiatorFreeRate, ArpeggiatorSyncRate, ArpeggiatorOctaveRange,
            ArpeggiatorGate, ArpeggiatorRepeat } },
        { "60 in {1}", { Lfo1SyncOffset } },
        { "70 in {1}", { Lfo2SyncOffset } },
        { "116 in {}",
          { MotionSeqStep01, MotionSeqLength, MotionSeqRandomness, MotionSeqDestination1, MotionSeqDestination2,
            MotionSeqAmount1, MotionSeqAmount2 } },
        { "116 in {1} and 117 in {0}", { MotionSeqArpReset, MotionSeqDispatch } },
        { "100 in {1} and 101 in {1}", { DelayStereo } },
    };

    const PexisDesign design;
    const auto rules = design.getActivationRules();
    // The rules are checked in order, so a reordered rule list fails even when every rule is
    // present.
    ASSERT_EQ (rules.size(), std::size (cases));
    for (size_t i = 0; i < rules.size(); ++i)
    {
        SCOPED_TRACE (i + 1);
        EXPECT_EQ (describeConditions (*rules[i]), cases[i].conditions);
        EXPECT_EQ (rules[i]->targets, cases[i].targets);
        EXPECT_FALSE (rules[i]->matchAny);
        EXPECT_FALSE (rules[i]->dirty);
    }
}

TEST (PexisDesign, TheFiveSwitchRules)
{
    struct Case
    {
        int watched;
        std::vector<std::vector<int>> sets;
    };
    // The watched value picks a set. Arpeggiator value 2 shows the sync rate again, while each
    // LFO's value 2 shows its free rate again. Motion and delay have only two sets, so a value of
    // 2 hides both of their members.
    const Case cases[] = {
        { ArpeggiatorSyncMode, { { ArpeggiatorFreeRate }, { ArpeggiatorSyncRate }, { ArpeggiatorSyncRate } } },
        { Lfo1SyncMode, { { Lfo1FreeRate }, { Lfo1SyncRate }, { Lfo1FreeRate } } },
        { Lfo2SyncMode, { { Lfo2FreeRate }, { Lfo2SyncRate }, { Lfo2FreeRate } } },
        { MotionSeqMode, { { MotionSeqTrigForSteps }, { MotionSeqStepsPerBeat } } },
        { DelaySyncMode, { { DelayFreeTime }, { DelaySyncTime } } },
    };

    const PexisDesign design;
    const auto rules = design.getSwitchRules();
    ASSERT_EQ (rules.size(), std::size (cases));
    for (size_t i = 0; i < rules.size(); ++i)
    {
        SCOPED_TRACE (i + 1);
        EXPECT_EQ (rules[i]->parameterIndex, cases[i].watched);
        EXPECT_EQ (rules[i]->sets, cases[i].sets);
        EXPECT_EQ (rules[i]->current, 0);
        EXPECT_FALSE (rules[i]->dirty);
    }
}

TEST (PexisDesign, TheTenSectionsWithASwitchGreyTheirSlotsWhileItIsOff)
{
    struct Case
    {
        const char* page;
        size_t entry;
        int watched;
        std::vector<int> targets;
        bool switchInTitle;
    };
    // Each header rule targets its section's slots in strip order, alternatives included, so 123
    // comes before 122. The switch is drawn in the title only for the two titled filter sections.
    const Case cases[] = {
        { "FILTERS", 0, Filter1State, { 42, 46, 40 }, false },
        { "FILTERS", 1, Filter1State, { 44, 43 }, true },
        { "FILTERS", 2, Filter2State, { 47, 51, 41 }, false },
        { "FILTERS", 3, Filter2State, { 49, 48 }, true },
        { "MOTION", 0, MotionSeqState, { 116, 117, 123, 122, 119, 120, 121 }, false },
        { "FXs", 0, DriveState, { 94, 96, 95, 97, 98, 99 }, false },
        { "FXs", 1, BitCrusherState, { 88, 89, 90 }, false },
        { "FXs", 2, TremoloState, { 91, 92, 93 }, false },
        { "FXs", 3, DelayState, { 100, 101, 105, 102, 103, 104, 106, 107, 108, 109 }, false },
        { "FXs", 4, ReverbState, { 110, 112, 111, 113, 114, 115 }, false },
    };

    const PexisDesign design;
    int withRule = 0;
    for (auto* page : design.getPages())
        for (const auto& entry : page->entries)
            withRule += entry.section->headerRule != nullptr ? 1 : 0;
    // Exactly ten sections across all pages carry a header rule, which matches the number of
    // cases.
    EXPECT_EQ (withRule, 10);

    for (const auto& c : cases)
    {
        const auto& s = DesignTest::section (design, c.page, c.entry);
        SCOPED_TRACE (::testing::Message() << c.page << " entry " << c.entry + 1);
        ASSERT_NE (s.headerRule, nullptr);
        // Each header rule has one condition with an empty list, so its targets are active only
        // while the switch value is nonzero.
        EXPECT_EQ (describeConditions (*s.headerRule), std::to_string (c.watched) + " in {}");
        EXPECT_EQ (s.headerRule->targets, c.targets);
        EXPECT_EQ (s.headerSwitchInTitle, c.switchInTitle);
    }
}
