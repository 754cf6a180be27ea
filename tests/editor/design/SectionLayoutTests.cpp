/*
 * Checks the editor design's geometry and behaviour at the product's metrics: how pages share
 * their width among sections, where a section puts its title bar, slots and title-bar controls,
 * how it paints, and how real controls behave once placed. LayoutTest builds a PexisDesign and
 * sizes each page to the page area. PlacedTest adds a processor and placed controls, then re-runs
 * each section's layout. The other tests build Page and Section objects by hand and register
 * test-owned controls with addContainer. They call applyAccentColour before setSize, and the
 * alternatives test expects the alternative to be hidden only after that call.
 */
#include "editor/design/DesignTestSupport.h"
#include "parameters/VornakAnalogParameterList.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/LEDContainer.h"
#include "ui/controls/OnOffContainer.h"

#include <gtest/gtest.h>

// Pages and sections laid out at the product's size, the title bar's switch and lamp, and the
// design's rules acting on real controls.

using namespace ParameterIndex;

namespace
{
    // The page area of the 1400 x 590 editor: what is left under the header and page selector and
    // above the keyboard strip.
constexpr int pageWidth = 1400, pageHeight = 409;

    // The title bar at the product's metrics: 1.1 x the title font, which is 1.5 x the UI font.
float expectedTitleHeight() { return 1.1f * (1.5f * LayoutMetrics::detached().getUIFont().getHeight()); }

// Builds a fresh design for each test and gives every page the same page area, so section bounds
// below all come from one 1400 x 409 layout.
struct LayoutTest : ::testing::Test
{
    LayoutTest()
    {
        for (auto* page : design.getPages())
            page->setSize (pageWidth, pageHeight);
    }

    // Declared before design, so it is constructed first and destroyed last; the pixel values the
    // tests expect assume these metrics.
    const ControlTest::ProductMetrics metrics;
    PexisDesign design;
};
}

// GENERAL's widths stand in the ratio 1:3:1:2:3 over ten shares of 140 px, and MOTION's in 1:3:1
// over five shares of 280 px; in both, each x is the sum of the widths before it. In MODULATION
// the third section starts at 875 although the first two are 437 wide, so positions are not a
// running sum of rounded widths. Every row ends at 1400.
TEST_F (LayoutTest, SectionsShareThePageWidthByWeightAndSpanItsHeight)
{
    struct Case
    {
        const char* page;
        std::vector<int> xs, widths;
    };
    const Case cases[] = {
        { "GENERAL", { 0, 140, 560, 700, 980 }, { 140, 420, 140, 280, 420 } },
        { "MODULATION", { 0, 437, 875 }, { 437, 437, 525 } },
        { "MOTION", { 0, 280, 1120 }, { 280, 840, 280 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.page);
        std::vector<int> xs, widths;
        for (size_t i = 0; i < c.xs.size(); ++i)
        {
            // Takes the i-th section of the named page; i runs over as many sections as the case
            // lists.
            const auto bounds = DesignTest::section (design, c.page, i).getBounds();
            xs.push_back (bounds.getX());
            widths.push_back (bounds.getWidth());
            EXPECT_EQ (bounds.getY(), 0);
            EXPECT_EQ (bounds.getHeight(), pageHeight);
        }
        EXPECT_EQ (xs, c.xs);
        EXPECT_EQ (widths, c.widths);
    }
}

// Entries give a section, a width weight, a row, a height weight and the entry the row starts
// under, as the row comment below reads them.
TEST (PageLayout, OneEntryTakesThePageAndLaterRowsStartUnderTheirAnchors)
{
    const ControlTest::ProductMetrics metrics;
    Section a ({}, "a", juce::Colours::red), b ({}, "b", juce::Colours::red), c ({}, "c", juce::Colours::red),
        d ({}, "d", juce::Colours::red);

    {
        // A lone entry fills the whole page whatever its weight.
        Page single ({ { &a, 7.0f } }, "single");
        single.setSize (300, 200);
        EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 300, 200));
    }

    // Row 0: a and b side by side; row 1 under b; row 2 under that entry.
    Page rows ({ { &a, 1.0f, 0, 2.0f }, { &b, 1.0f, 0, 1.0f }, { &c, 1.0f, 1, 1.0f, 1 }, { &d, 1.0f, 2, 1.0f, 2 } },
               "rows");
    // Row 0 holds a and b at width weight 1 each, which makes it the widest row at 2.
    EXPECT_EQ (rows.maxRowWidth, 2.0f);
    // Row 0 counts with min(2, 1) = 1, rows 1 and 2 with 1 each: 3 in all.
    EXPECT_EQ (rows.heightSum, 3.0f) << "each row counts with its smallest height weight";
    // At 400 x 300 a width share is 400 / 2 = 200 px and a height share 300 / 3 = 100 px. So a,
    // with height weight 2, is 200 tall, and b, c and d are 100 each, stacked in b's column.
    rows.setSize (400, 300);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (200, 0, 200, 100));
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (200, 100, 200, 100));
    EXPECT_EQ (d.getBounds(), juce::Rectangle<int> (200, 200, 200, 100));

    // Weights that add up to nothing leave the sections where they were rather than at infinity.
    Page empty ({ { &a, 0.0f } }, "empty");
    empty.setSize (400, 300);
    // a keeps the bounds the rows page gave it.
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
}

// Values traced at the product's metrics: title height 1.1 x 1.5 x the UI font, here 37.56.
TEST_F (LayoutTest, ContentAreaTitleBarAndSlotsAtTheProductsMetrics)
{
    const float M = LayoutMetrics::detached().scaled (LayoutMetrics::detached().thickLineWidth);
    EXPECT_NEAR (M, 2.504f, 0.001f);
    const float titleHeight = expectedTitleHeight();
    EXPECT_NEAR (titleHeight, 37.56f, 0.01f);

    // "VOICES": three strips of three slots, 420 x 409.
    const auto& voices = DesignTest::section (design, "GENERAL", 1);
    // The content area is inset 5 px left and right and 2 px top and bottom inside the 420 x 409
    // section. The title label takes its top strip, 37.56 truncated to 37.
    EXPECT_EQ (voices.contentArea, juce::Rectangle<int> (5, 2, 410, 405));
    EXPECT_FLOAT_EQ (voices.titleHeight, titleHeight);
    EXPECT_EQ (voices.titleLabel->getBounds(), juce::Rectangle<int> (5, 2, 410, 37));
    EXPECT_FLOAT_EQ (voices.titleLabel->getFont().getHeight(), 1.5f * LayoutMetrics::detached().getUIFont().getHeight());

    // Each slot is its share of the area under the title bar plus one pixel each way.
    const float unitWidth = 410.0f / 3.0f, unitHeight = (405.0f - titleHeight) / 3.0f;
    // Worked slot: x = 5, y = int(2 + 37.56) = 39, width = int(136.67 + 1) = 137, height =
    // int((405 - 37.56) / 3 + 1) = int(123.48) = 123.
    EXPECT_EQ (voices.getSlotBounds (0, 0), juce::Rectangle<int> (5, 39, 137, 123));
    for (size_t c = 0; c < 3; ++c)
        for (size_t i = 0; i < 3; ++i)
        {
            SCOPED_TRACE (::testing::Message() << "strip " << c << " slot " << i);
            const auto slot = voices.getSlotBounds (c, i);
            // Positions are truncated from float shares and each size adds one pixel before
            // truncation, so neighbours meet or overlap and leave no gap.
            EXPECT_EQ (slot.getX(), (int) (5.0f + unitWidth * (float) c));
            EXPECT_EQ (slot.getY(), (int) ((float) i * unitHeight + 2.0f + titleHeight));
            EXPECT_EQ (slot.getWidth(), (int) (unitWidth + 1.0f));
            EXPECT_EQ (slot.getHeight(), (int) (unitHeight + 1.0f));
            if (c > 0)
            {
                EXPECT_GE (voices.getSlotBounds (c - 1, i).getRight(), slot.getX()) << "no seam between strips";
            }
            if (i > 0)
            {
                EXPECT_GE (voices.getSlotBounds (c, i - 1).getBottom(), slot.getY()) << "no seam between slots";
            }
        }

    // An untitled section reserves the same title bar.
    const auto& untitled = DesignTest::section (design, "FILTERS", 0);
    // FILTERS 0 has no title, yet its slots still start at int(2 + 37.56) = 39.
    EXPECT_EQ (untitled.title, "");
    EXPECT_FLOAT_EQ (untitled.titleHeight, titleHeight);
    EXPECT_EQ (untitled.getSlotBounds (0, 0).getY(), 39);
    // A strip index past the section's strips gives an empty rectangle.
    EXPECT_EQ (untitled.getSlotBounds (2, 0), juce::Rectangle<int>()) << "no such slot";
}

// Slot (0, 0) of the MODULATION envelope section is four strips wide and two units high; slots (0,
// 1) and (1..3, 0) all start right under it.
TEST_F (LayoutTest, TheEnvelopeRunsAcrossFourStripsAndTheRestStartDirectlyBelowIt)
{
    const auto& eg = DesignTest::section (design, "MODULATION", 2);
    // 525 wide, as the third MODULATION section in the width test.
    ASSERT_EQ (eg.getWidth(), 525);
    const auto attack = eg.getSlotBounds (0, 0), destination1 = eg.getSlotBounds (0, 1);
    const auto amount1 = eg.getSlotBounds (1, 0), destination2 = eg.getSlotBounds (2, 0),
               amount2 = eg.getSlotBounds (3, 0);

    EXPECT_EQ (attack.getX(), eg.contentArea.getX());
    // Attack passes the content area by the one extra pixel each slot gets.
    EXPECT_EQ (attack.getRight(), eg.contentArea.getRight() + 1) << "four strips wide plus the pixel of overlap";
    EXPECT_EQ (attack.getRight(), amount2.getRight() + 1);

    // Two units high: everything that starts two units down sits right under it, no gap between.
    for (const auto& below : { destination1, amount1, destination2, amount2 })
    {
        EXPECT_EQ (below.getY(), destination1.getY());
        // The attack slot's bottom may overlap the next row by at most one pixel.
        EXPECT_GE (attack.getBottom(), below.getY());
        EXPECT_LE (attack.getBottom(), below.getY() + 1);
    }
    EXPECT_GT (amount1.getX(), attack.getX());
    EXPECT_EQ (destination1.getRight(), amount1.getX() + 1) << "neighbours overlap by a pixel";
}

// An item's alternatives share its slot, and applyAccentColour hides them.
TEST (SectionLayout, AlternativesShareTheirSlotAndAreHiddenOnceColoured)
{
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    // Builds a control from the processor's entry for id and attaches it to the processor's
    // parameters.
    const auto make = [&] (const char* id, int type)
    {
        auto control = ControlTest::build (&ControlTest::entry (processor, id), "", type);
        control->attach (processor.parameters);
        return control;
    };
    auto free = make ("Lfo1FreeRate", 2), synced = make ("Lfo1SyncRate", 2), offset = make ("Lfo1SyncOffset", 2);

    // Lfo1SyncRate is an alternative of Lfo1FreeRate, so both use slot (0, 0); Lfo1SyncOffset
    // takes slot (0, 1).
    Section s ({ SectionColumn ({ SectionItem (Lfo1FreeRate, { Lfo1SyncRate }), SectionItem (Lfo1SyncOffset) }) },
               "rates", juce::Colour (0xff54bd61));
    for (auto* c : { free.get(), synced.get(), offset.get() })
        s.addContainer (c->parameter->index, c);
    // Alternatives follow their item in the index list, before the next item.
    EXPECT_EQ (s.getParameterIndices(), (std::vector<int> { Lfo1FreeRate, Lfo1SyncRate, Lfo1SyncOffset }));
    // Before applyAccentColour the alternative is still shown.
    EXPECT_TRUE (synced->isVisible());

    s.applyAccentColour();
    s.setSize (200, 300);
    EXPECT_TRUE (free->isVisible());
    EXPECT_FALSE (synced->isVisible());
    EXPECT_TRUE (offset->isVisible());
    for (auto* c : { free.get(), synced.get(), offset.get() })
        EXPECT_EQ (c->accentColour, juce::Colour (0xff54bd61));
    // The hidden alternative gets the same bounds as its main control.
    EXPECT_EQ (synced->getBounds(), free->getBounds());
    EXPECT_EQ (free->getBounds(), s.getSlotBounds (0, 0));
    EXPECT_EQ (offset->getBounds(), s.getSlotBounds (0, 1));

    // Detaches the test-owned controls, declared before s, before the test ends.
    for (auto* c : { free.get(), synced.get(), offset.get() })
        s.removeChildComponent (c);
}

// A section with no containers added still lays out and colours without failing.
TEST (SectionLayout, ASectionMissingItsControlsStillLaysOutAndColours)
{
    const ControlTest::ProductMetrics metrics;
    // The second strip has width weight 0; the fourth argument, the title-bar switch's index, is
    // the same index as the column's item.
    Section s ({ SectionColumn ({ SectionItem (3, { 4 }) }), SectionColumn ({}, 0.0f) }, "", juce::Colours::red, 3);
    s.applyAccentColour();
    s.setSize (100, 100);
    // Slots still start under the title bar: int(2 + 37.56) = 39.
    EXPECT_EQ (s.getSlotBounds (0, 0).getY(), (int) (2.0f + expectedTitleHeight()));

    // Strips of no width and no height place nothing.
    Section flat ({ SectionColumn ({ SectionItem (3, {}, 0.0f) }) }, "", juce::Colours::red);
    flat.setSize (100, 100);
    // An item of height weight 0 in the only strip leaves slot (0, 0) empty.
    EXPECT_EQ (flat.getSlotBounds (0, 0), juce::Rectangle<int>());
}

//==================================================================================================
TEST (SectionTitleBar, ASwitchThatIsNoSlotSitsInTheTitleBarAsAPowerButton)
{
    // A switch whose index is not an item goes into the title bar as a power button.
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    auto onOff = ControlTest::build<OnOffContainer> (&ControlTest::entry (processor, "Filter1State"), "STATE", 4);
    auto pad = ControlTest::build (&ControlTest::entry (processor, "Filter1Cutoff"), "", 11,
                                   { &ControlTest::entry (processor, "Filter1Resonance") });

    // Filter1State is passed as the switch index but listed in no column, so it belongs in the
    // title bar; the title is upper-cased.
    Section s ({ SectionColumn ({ SectionItem (Filter1Cutoff) }) }, "filter 1", juce::Colour (0xff0099ce), Filter1State);
    EXPECT_EQ (s.title, "FILTER 1");
    EXPECT_TRUE (s.headerSwitchInTitle);
    // The switch index comes first in the index list.
    EXPECT_EQ (s.getParameterIndices(), (std::vector<int> { Filter1State, Filter1Cutoff }));
    ASSERT_NE (s.headerRule, nullptr);
    EXPECT_EQ (s.headerRule->targets, std::vector<int> { Filter1Cutoff }) << "the switch is not its own target";

    // Adding a container under the switch index makes it headerSwitch and keeps it out of
    // containers. It is then restyled as an untitled power icon with no on or off text.
    s.addContainer (Filter1State, onOff.get());
    s.addContainer (Filter1Cutoff, pad.get());
    EXPECT_EQ (s.headerSwitch, onOff.get());
    EXPECT_EQ (s.containers.count (Filter1State), 0u);
    EXPECT_FALSE (onOff->showTitle);
    EXPECT_FALSE (onOff->title->isVisible());
    EXPECT_TRUE (onOff->lookAndFeel.powerIcon);
    EXPECT_TRUE (onOff->lookAndFeel.drawIcon);
    EXPECT_TRUE (onOff->lookAndFeel.onText.isEmpty());
    EXPECT_TRUE (onOff->lookAndFeel.offText.isEmpty());

    s.applyAccentColour();
    s.setSize (420, 409);
    EXPECT_EQ (onOff->accentColour, juce::Colour (0xff0099ce));
    // The switch is a square of the truncated title height, 37 px, at the left edge and 2 px down.
    const int square = (int) expectedTitleHeight();
    EXPECT_EQ (onOff->getBounds(), juce::Rectangle<int> (0, 2, square, square));

    // Attached and ticked so it draws its current state. More than 20 nearly opaque pixels in its
    // bounds show that the icon was drawn.
    onOff->attach (processor.parameters);
    ControlTest::tick (*onOff);
    const auto image = Gui::snapshot (s, "section-title-switch");
    EXPECT_GT (Gui::countPixels (image, onOff->getBounds(), [] (juce::Colour c) { return c.getAlpha() > 200; }), 20)
        << "the power symbol is drawn";

    s.removeChildComponent (onOff.get());
    s.removeChildComponent (pad.get());
}

// A lamp index puts an LEDContainer at the title bar's right end, with decay on and the section
// colour.
TEST (SectionTitleBar, ALampSitsAtTheRightEndAndFades)
{
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    auto lamp = ControlTest::build<LEDContainer> (&ControlTest::entry (processor, "Peak"), "PEAK", 15);
    auto knob = ControlTest::build (&ControlTest::entry (processor, "Volume"), "VOLUME", 2);

    // -1 gives no title-bar switch, hence no headerRule. Peak is the lamp's index and comes ahead
    // of the items.
    Section s ({ SectionColumn ({ SectionItem (Volume) }) }, "output", juce::Colour (0xff54bd61), -1, Peak);
    EXPECT_EQ (s.getParameterIndices(), (std::vector<int> { Peak, Volume }));
    EXPECT_EQ (s.headerRule, nullptr);

    // A control of the wrong kind for the lamp's place is kept as an ordinary one.
    s.addContainer (Peak, knob.get());
    // Only an LEDContainer becomes the lamp; a knob under the same index goes to containers.
    EXPECT_EQ (s.led, nullptr);
    EXPECT_EQ (s.containers.at (Peak), knob.get());

    // The LEDContainer becomes the lamp even though a container is already registered under Peak.
    s.addContainer (Peak, lamp.get());
    s.addContainer (Volume, knob.get());
    EXPECT_EQ (s.led, lamp.get());
    EXPECT_TRUE (lamp->view->decays);
    EXPECT_FALSE (lamp->showTitle);

    s.applyAccentColour();
    s.setSize (140, 409);
    // The lamp takes the accent colour through its view.
    EXPECT_EQ (lamp->view->colour, juce::Colour (0xff54bd61));
    const float titleHeight = expectedTitleHeight();
    // 140 - 37.56 = 102.44, so the lamp is a 37 px square from x = 102 to 139, 2 px down.
    EXPECT_EQ (lamp->getBounds(),
               juce::Rectangle<int> ((int) (140.0f - titleHeight), 2, (int) titleHeight, (int) titleHeight));

    s.removeChildComponent (lamp.get());
    s.removeChildComponent (knob.get());
}

// Paints the section colour as a gradient that is strongest at the top and fades downwards, inside
// a one-pixel border.
TEST (SectionPaint, AFaintGradientOfTheSectionColourInsideAOnePixelBorder)
{
    const ControlTest::ProductMetrics metrics;
    Section s ({}, "", juce::Colour (0xffff6759));
    s.setSize (200, 300);
    const auto image = Gui::snapshot (s, "section-gradient");

    // Near the top the fill is the section colour at reduced alpha, within a tolerance of 2; at y
    // = 297 the alpha is down to 3.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 100, 1), juce::Colour (0x36ff6759), 2))
        << Gui::hex (Gui::pixel (image, 100, 1));
    EXPECT_EQ (Gui::pixel (image, 100, 297).getAlpha(), 3);
    EXPECT_EQ (Gui::pixel (image, 0, 150).getAlpha(), 0) << "the border stays clear";
    EXPECT_EQ (Gui::pixel (image, 199, 150).getAlpha(), 0);
    EXPECT_EQ (Gui::pixel (image, 100, 299).getAlpha(), 0);
    EXPECT_GT (Gui::pixel (image, 100, 100).getAlpha(), Gui::pixel (image, 100, 200).getAlpha()) << "fading downwards";

    // With drawBackground off, nothing is painted where the gradient was.
    s.drawBackground = false;
    const auto bare = Gui::snapshot (s, "section-no-background");
    EXPECT_EQ (Gui::pixel (bare, 100, 1).getAlpha(), 0);
}

//==================================================================================================
namespace
{
// Lays out the full design with every control built and placed by DesignTest::PlacedControls.
struct PlacedTest : LayoutTest
{
    PlacedTest()
    {
            // The pages were sized before the controls arrived.
        for (auto* page : design.getPages())
            for (const auto& entry : page->entries)
                entry.section->resized();
    }

    // Declared before placed, so it exists when placed is built from it; the base class has sized
    // the pages by then.
    PexisProcessor processor;
    DesignTest::PlacedControls placed { design, processor };
};
}

// A control listed by several sections belongs to the first one, and controls take the accent
// colour of the section they land in.
TEST_F (PlacedTest, EachControlGoesToTheFirstSectionThatListsIt)
{
    auto& switches = DesignTest::section (design, "FILTERS", 0);
    auto& filter1 = DesignTest::section (design, "FILTERS", 1);
    // Filter1State is listed by both FILTERS 0 and FILTER 1. The earlier one, FILTERS 0, gets it
    // as a slot, so FILTER 1 keeps a bare title bar and the control keeps its own title.
    EXPECT_EQ (filter1.getParameterIndices(), (std::vector<int> { Filter1State, Filter1Cutoff, Filter1Type }));
    EXPECT_EQ (switches.getParameterIndices(), (std::vector<int> { Filter1State, Filter1Envelope, PreFilter1Drive }));

    EXPECT_EQ (placed.control (Filter1State).getParentComponent(), &switches);
    EXPECT_EQ (switches.headerSwitch, nullptr) << "a slot of its section, not its title bar";
    EXPECT_EQ (filter1.headerSwitch, nullptr) << "the title bar of FILTER 1 stays without a switch";
    EXPECT_EQ (filter1.titleLabel->getText(), "FILTER 1");
    EXPECT_TRUE (placed.control (Filter1State).showTitle);

    EXPECT_EQ (placed.control (MotionSeqCurrentStep).getParentComponent(), nullptr) << "built, but in no section";
    EXPECT_EQ (placed.control (ArpeggiatorPlayMode).accentColour, juce::Colour (0xff00b8f8));
    EXPECT_EQ (placed.control (Osc2Fine).accentColour, juce::Colour (0xff40914a));
}

// A sync mode switches which rate control is visible in the shared slot.
TEST_F (PlacedTest, TheSyncModesSwapTheRateInItsSlot)
{
    const auto& arp = DesignTest::section (design, "GENERAL", 4);
    auto& free = placed.control (ArpeggiatorFreeRate);
    auto& synced = placed.control (ArpeggiatorSyncRate);

    // The value that shows the synced rate differs by parameter: 2 for the arpeggiator's mode, 1
    // for LFO 1's, where 2 brings the free rate back.
    placed.set (ArpeggiatorSyncMode, 2); // "Beat"
    EXPECT_TRUE (synced.isVisible());
    EXPECT_FALSE (free.isVisible());
    EXPECT_EQ (synced.getBounds(), arp.getSlotBounds (0, 2)) << "under MODE";
    placed.set (ArpeggiatorSyncMode, 0);
    EXPECT_TRUE (free.isVisible());
    EXPECT_FALSE (synced.isVisible());

    placed.set (Lfo1SyncMode, 1); // "Beat"
    EXPECT_TRUE (placed.control (Lfo1SyncRate).isVisible());
    placed.set (Lfo1SyncMode, 2); // "Trig": the free rate again
    EXPECT_TRUE (placed.control (Lfo1FreeRate).isVisible());
    EXPECT_FALSE (placed.control (Lfo1SyncRate).isVisible());
}

// Controls are greyed when their section's switch is off or a condition on other parameters is not
// met.
TEST_F (PlacedTest, SwitchedOffSectionsAndUnmetConditionsGreyTheirControls)
{
    const std::vector<int> delay { DelayState,    DelayPingPong, DelayStereo,   DelaySyncMode, DelayLowPass,
                                   DelayHighPass, DelayFreeTime, DelaySyncTime, DelayFeedback, DelayMix };
    // With the delay on and ping-pong off, only the stereo switch is greyed.
    placed.set (DelayState, 1);
    placed.set (DelayPingPong, 0);
    for (const int index : delay)
        EXPECT_EQ (placed.control (index).inactive, index == DelayStereo) << index;
    placed.set (DelayPingPong, 1);
    EXPECT_FALSE (placed.control (DelayStereo).inactive);

    // Switching the delay off greys every delay control, the state switch included.
    placed.set (DelayState, 0);
    for (const int index : delay)
        EXPECT_TRUE (placed.control (index).inactive) << index;

    // Active only while the sequencer is on and in "Trig" mode.
    struct Case
    {
        int state, mode;
        bool active;
    };
    // Grid snap depends only on the sequencer state; reset and dispatch also need mode 0.
    for (const auto& c : { Case { 1, 0, true }, Case { 1, 1, false }, Case { 0, 0, false }, Case { 0, 1, false } })
    {
        placed.set (MotionSeqState, (float) c.state);
        placed.set (MotionSeqMode, (float) c.mode);
        SCOPED_TRACE (::testing::Message() << "state " << c.state << " mode " << c.mode);
        EXPECT_EQ (placed.control (MotionSeqArpReset).inactive, ! c.active);
        EXPECT_EQ (placed.control (MotionSeqDispatch).inactive, ! c.active);
        EXPECT_EQ (placed.control (MotionSeqGridSnap).inactive, c.state == 0);
    }
}

// Renders each page to an image and checks that every titled section draws its title in its
// colour.
TEST_F (PlacedTest, SnapshotsOfEveryPage)
{
    for (auto* page : design.getPages())
    {
        SCOPED_TRACE (page->name);
        // Every control is ticked before each page's snapshot so it paints its current value.
        for (auto& [index, control] : placed.controls)
            Gui::tickControls (std::vector<UIContainer*> { control.get() });
        const auto image = Gui::snapshot (*page, "design-page-" + juce::String (page->name).toLowerCase());

        // Each titled section writes its title in its own colour.
        for (const auto& entry : page->entries)
        {
            const auto& s = *entry.section;
            if (s.title.empty())
                continue;
            // Title bounds are relative to the section; adding its position puts them in the page
            // image's coordinates.
            const auto bar = s.titleLabel->getBounds() + s.getPosition();
            const auto inColour = [&] (juce::Colour c)
            {
                // A pixel counts if its alpha is above 200 and each channel is within 8 of the
                // section colour; more than 20 such pixels are required.
                return c.getAlpha() > 200 && std::abs (c.getRed() - s.colour.getRed()) < 8
                       && std::abs (c.getGreen() - s.colour.getGreen()) < 8
                       && std::abs (c.getBlue() - s.colour.getBlue()) < 8;
            };
            EXPECT_GT (Gui::countPixels (image, bar, inColour), 20) << s.title;
        }
    }
}
