/*
 * Tests the behaviour that every control shares, through small concrete controls. It covers how
 * display names are made from ids and how the title and margins follow the active metrics. It also
 * covers how a hidden title and the connector stubs change layout and paint, how a right-click
 * becomes a single request to the delegate, and how ticks restyle the title. Two more pieces are
 * tested on their own: writePlainValue, which must notify only on a real change, and the binding,
 * which must refuse an id the tree state lacks.
 */
#include "ui/ControlTestSupport.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/PeakMeterContainer.h"
#include "ui/controls/SliderContainer.h"

#include <gtest/gtest.h>

// The frame every control shares: names, metrics, margins, the title, the connector stubs, the
// right-click request, the tick's restyle and the one helper through which edits are written.

TEST (ControlBase, DisplayNamesPutABlankBeforeEveryInnerCapital)
{
    // A blank goes before each capital that follows another character, digits cause no split, and
    // the result is uppercased: "Lfo2Amount1" gives "LFO2 AMOUNT1" and "ABC" gives "A B C".
    const std::pair<std::string, std::string> cases[] = {
        { "Lfo2Amount1", "LFO2 AMOUNT1" },
        { "MotionSeqGridSnap", "MOTION SEQ GRID SNAP" },
        { "Filter1Cutoff", "FILTER1 CUTOFF" },
        { "Volume", "VOLUME" },
        { "ABC", "A B C" },
        { "lowerStart", "LOWER START" },
        { "", "" },
    };
    for (const auto& [id, shown] : cases)
        EXPECT_EQ (makeDisplayName (id), shown) << id;
}

TEST (ControlBase, TitleAndMarginsFollowTheMetrics)
{
    // The metrics object has to outlive the control, and the numbers below hold only under it.
    const ControlTest::ProductMetrics metrics;
    OnOffContainer control (nullptr, "Sequencer", {});
    EXPECT_EQ (control.name, "SEQUENCER");
    EXPECT_EQ (control.title->getText(), "SEQUENCER");

    EXPECT_NEAR (control.getTitleHeight(), 27.31f, 0.005f);
    EXPECT_NEAR (control.getMarginLeft(), 2.504f, 0.001f);
    EXPECT_NEAR (control.getMarginRight(), 2.504f, 0.001f);
    // The top and bottom margins are twice the side margins, 5.008 against 2.504.
    EXPECT_NEAR (control.getMarginTop(), 5.008f, 0.001f);
    EXPECT_NEAR (control.getMarginBottom(), 5.008f, 0.001f);

    // A margin whose flag is off reads zero, whatever the metrics say.
    control.marginLeft = control.marginRight = control.marginTop = control.marginBottom = false;
    EXPECT_EQ (control.getMarginLeft(), 0.0f);
    EXPECT_EQ (control.getMarginRight(), 0.0f);
    EXPECT_EQ (control.getMarginTop(), 0.0f);
    EXPECT_EQ (control.getMarginBottom(), 0.0f);

    // Laid out, the title row takes the computed height and the switch the area below it.
    control.marginLeft = control.marginTop = true;
    control.setSize (80, 100);
    EXPECT_NEAR (control.titleHeight, 27.31f, 0.005f);
    EXPECT_EQ (control.title->getBounds(), juce::Rectangle<int> (0, 0, 80, 27));
    // Only the left and top margins are on: x = 2.504 → 2, y = 27.31 + 5.008 = 32.318 → 32, width
    // = 80 − 2.504 = 77.496 → 77, height = 100 − 32.318 = 67.68 → 67.
    EXPECT_EQ (control.button->getBounds(), juce::Rectangle<int> (2, 32, 77, 67));
}

TEST (ControlBase, AHiddenTitleLeavesTheContentAtTheTopMargin)
{
    const ControlTest::ProductMetrics metrics;
    PeakMeterContainer meter (nullptr, "");
    meter.setSize (100, 100);
    // The view starts below the 27-pixel title row, which gives the hidden-title checks that
    // follow something to change.
    ASSERT_GT (meter.view->getY(), 27);

    meter.hideTitle();
    EXPECT_EQ (meter.titleHeight, 0.0f);
    EXPECT_FALSE (meter.title->isVisible());
    EXPECT_EQ (meter.getTitleHeight(), 0.0f);
    // All four margins apply and there is no title: x = 2.504 → 2, y = 5.008 → 5, width = 100 −
    // 5.008 → 94, height = 100 − 10.016 → 89.
    EXPECT_EQ (meter.view->getBounds(), juce::Rectangle<int> (2, 5, 94, 89));

    // Later layouts keep it hidden.
    meter.setSize (100, 120);
    EXPECT_EQ (meter.titleHeight, 0.0f);
    EXPECT_EQ (meter.view->getY(), 5);
}

TEST (ControlBase, ConnectorStubsAreDrawnOnlyOnTheSidesThatAskForThem)
{
    const ControlTest::InitialMetrics metrics;
    PeakMeterContainer control (nullptr, "");
    control.setSize (60, 40);
    // Hiding the view leaves only what the frame itself paints.
    control.view->setVisible (false);
    control.setAccentColour (juce::Colour (0xffff6759));

    const auto bare = Gui::snapshot (control, "control-base-no-connectors");
    // With no connectors requested, the frame paints nothing at all.
    EXPECT_EQ (Gui::countPixels (bare, bare.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);

    control.connectors = { false, true };
    const auto right = Gui::snapshot (control, "control-base-right-connector");
    // Middle of the area below the title: y = 1.2 + (40 - 1.2) / 2 = 20.6.
    EXPECT_GT (Gui::pixel (right, 59, 20).getAlpha(), 0);
    EXPECT_EQ (Gui::pixel (right, 0, 20).getAlpha(), 0);
    // The alpha is forced to opaque, so only the stub's hue is compared with the accent.
    EXPECT_TRUE (Gui::near (Gui::pixel (right, 59, 20).withAlpha ((juce::uint8) 0xff), juce::Colour (0xffff6759), 2));
}

TEST (ControlBase, ARightClickOffersTheBoundParameterOnce)
{
    PexisProcessor processor;
    ControlTest::RecordingDelegate delegate;
    auto& volume = ControlTest::entry (processor, "Volume");
    auto& peak = ControlTest::entry (processor, "Peak");

    struct Case
    {
        ParameterBase* entry;
        std::string name;
        std::string offered;
        bool isParameter;
    };
    // The first row's own name wins; the unnamed rows fall back to the entry's id, uppercased.
    const Case cases[] = {
        { &volume, "Sequencer", "SEQUENCER", true },
        { &volume, "", "VOLUME", true },
        { &peak, "", "PEAK", false }, // a display entry: no parameter to edit
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.offered);
        delegate.requests.clear();
        PeakMeterContainer control (nullptr, c.name);
        control.setSize (50, 50);

        // Without a delegate, or without a parameter, nothing happens.
        Gui::MouseEvents::click (control, { 10.0f, 10.0f }, Gui::MouseEvents::right());
        // For the next click there is a delegate but still no parameter, so the request list must
        // stay empty.
        control.delegate = &delegate;
        Gui::MouseEvents::click (control, { 10.0f, 10.0f }, Gui::MouseEvents::right());
        EXPECT_TRUE (delegate.requests.empty());

        control.setParameter (c.entry);
        Gui::MouseEvents::click (control, { 10.0f, 10.0f }, Gui::MouseEvents::left());
        EXPECT_TRUE (delegate.requests.empty()) << "left clicks are the widgets' business";

        Gui::MouseEvents::click (control, { 10.0f, 10.0f }, Gui::MouseEvents::right());
        ASSERT_EQ (delegate.requests.size(), 1u);
        ASSERT_EQ (delegate.requests[0].size(), 1u);
        const auto& item = delegate.requests[0][0];
        EXPECT_EQ (item.displayName, juce::String (c.offered));
        // A display entry is still offered, but its item carries no editable parameter.
        EXPECT_EQ (item.parameter != nullptr, c.isParameter);
        EXPECT_FALSE (item.hasOwnRange);
        // The item has neither a range of its own nor any conversion functions set.
        EXPECT_FALSE (item.toProportion || item.fromProportion);
    }
}

TEST (ControlBase, TheTickRestylesTheTitleOnEveryInactiveCall)
{
    OnOffContainer control (nullptr, "Poly", {});
    control.title->setColour (juce::Label::textColourId, juce::Colours::red);

    control.setInactive (true);
    ControlTest::tick (control);
    // An inactive title is white at alpha 0x66, replacing the red that was set by hand.
    EXPECT_EQ (control.title->findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
    // The tick clears the pending flag once it has restyled.
    EXPECT_FALSE (control.restylePending);

    // Setting an active control active again still restyles it.
    control.setInactive (false);
    control.title->setColour (juce::Label::textColourId, juce::Colours::red);
    control.setInactive (false);
    // The flag is set even though the inactive state did not change.
    EXPECT_TRUE (control.restylePending);
    ControlTest::tick (control);
    EXPECT_EQ (control.title->findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

//==================================================================================================
TEST (WritePlainValue, WritesOnlyAValueTheParameterDoesNotHoldAlready)
{
    PexisProcessor processor;

    struct Case
    {
        const char* id;
        float start, written, expected;
        bool notifies;
    };
    // Each row gives the value before the write, the value written, the value read back and
    // whether a listener hears one change.
    const Case cases[] = {
        { "Volume", -3.0f, -3.0f, -3.0f, false },         // the same negative value: nothing
        { "Volume", -3.0f, -3.0000002f, -3.0f, false },   // a rounding step away: still nothing
        { "Volume", -3.0f, -12.0f, -12.0f, true },
        { "Volume", -3.0f, 99.0f, 12.0f, true },          // snapped into the range
        { "Volume", 12.0f, 99.0f, 12.0f, false },         // ...which it already holds
        { "Filter1Cutoff", 800.0f, 800.0f, 800.0f, false }, // a mapped range
        { "Filter1Cutoff", 800.0f, 2000.0f, 2000.0f, true },
        { "Osc1Octave", 0.0f, -1.4f, -1.0f, true },       // whole values only
        { "Osc1Octave", -1.0f, -0.8f, -1.0f, false },
        { "PolyMode", 1.0f, 1.0f, 1.0f, false },
        { "PolyMode", 1.0f, 0.0f, 0.0f, true },
    };

    struct Counter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        int changes = 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.id << " " << c.start << " <- " << c.written);
        auto& host = *processor.parameters.getParameter (c.id);
        // The start value goes in through the normalised range, so it is set in the same plain
        // units that readPlainValue returns.
        host.setValueNotifyingHost (host.convertTo0to1 (c.start));

        Counter counter;
        host.addListener (&counter);
        // The listener is attached only around this call, so the start write above is not counted.
        writePlainValue (host, c.written);
        host.removeListener (&counter);

        // One notification for a real change and none otherwise. The read-back allows 2 % of the
        // expected value plus 1e-4, which is up to 40 for a cutoff of 2000.
        EXPECT_EQ (counter.changes, c.notifies ? 1 : 0);
        // A mapped range moves in steps of 0.001 of its proportion, about 1 % of a cutoff.
        EXPECT_NEAR (readPlainValue (host), c.expected, std::abs (c.expected) * 0.02f + 1e-4f);
    }
}

TEST (ListenerBinding, AnIdTheTreeStateLacksIsRefusedAndLeavesTheControlInert)
{
    Gui::FixtureProcessor processor;
    // An entry whose id, "Nowhere", is absent from the fixture's tree state.
    ParameterUI stranger (0, "Nowhere", 1);
    OnOffContainer control (nullptr, "", {});
    control.setParameter (&stranger);
    control.attach (processor.parameters);
    EXPECT_FALSE (control.binding.isAttached());

    control.setSize (60, 60);
    // With no binding, the click must neither toggle the button nor leave an undoable change.
    Gui::MouseEvents::click (*control.button, { 5.0f, 5.0f }, Gui::MouseEvents::left());
    EXPECT_FALSE (control.button->getToggleState());
    EXPECT_FALSE (processor.undoManager.canUndo());
}
