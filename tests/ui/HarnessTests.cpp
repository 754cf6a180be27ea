#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

// The harness's own promises, on which the control and editor tests build.

namespace
{
    // What the editor's tick needs of a control.
struct FakeControl : juce::Component
{
    // The log is held by reference, so it must outlive every control that writes to it; the three
    // controls in the test share one log.
    explicit FakeControl (std::vector<juce::String>& logIn) : log (logIn) {}

    // Logging the title colour at refresh time shows whether the restyle ran first, since a
    // refresh before the restyle would log the old colour.
    void refresh()
    {
        log.push_back (getName() + " refreshed, title "
                       + title.findColour (juce::Label::textColourId).toDisplayString (true));
    }

    juce::Label title;
    // The flags the tick reads: a pending restyle recolours the title (dimmed when inactive) and
    // is then cleared, and a polled control is refreshed on every tick.
    bool restylePending = false, inactive = false, pollByTimer = false;
    std::vector<juce::String>& log;
};
}

TEST (GuiHarness, TheControlTickRestylesTitlesBeforeRefreshingPolledControls)
{
    std::vector<juce::String> log;
    FakeControl dimmed (log), lit (log), still (log);
    dimmed.setName ("dimmed");
    lit.setName ("lit");
    still.setName ("still");

    dimmed.restylePending = dimmed.inactive = dimmed.pollByTimer = true;
    lit.restylePending = true;
    still.title.setColour (juce::Label::textColourId, juce::Colours::red);

    // Only dimmed is polled, so only it logs, and its title already reads 66FFFFFF, white at alpha
    // 0x66. Lit, not inactive, gets opaque white, and still, with no restyle pending, keeps its
    // red.
    Gui::tickControls (std::vector<FakeControl*> { &dimmed, &lit, &still });
    EXPECT_EQ (log, (std::vector<juce::String> { "dimmed refreshed, title 66FFFFFF" }));
    EXPECT_EQ (lit.title.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (still.title.findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_FALSE (dimmed.restylePending || lit.restylePending);

    // A polled control is refreshed on every tick; a restyle happens once.
    dimmed.inactive = false;
    // No restyle is pending now, so clearing inactive leaves dimmed's title at 0x66ffffff; only
    // the refresh repeats, which takes the log to two entries.
    Gui::tickControls (std::vector<FakeControl*> { &dimmed, &lit, &still });
    EXPECT_EQ (log.size(), 2u);
    EXPECT_EQ (dimmed.title.findColour (juce::Label::textColourId), juce::Colour (0x66ffffff));
}

TEST (GuiHarness, TheChildBoundsDumpWalksEveryLevel)
{
    juce::Component root, panel, knob, hidden;
    panel.setName ("panel");
    knob.setName ("knob");
    hidden.setName ("hidden");
    root.addAndMakeVisible (panel);
    panel.addAndMakeVisible (knob);
    root.addChildComponent (hidden);
    panel.setBounds (10, 20, 300, 100);
    knob.setBounds (5, 6, 40, 50);
    hidden.setBounds (0, 0, 1, 2);

    // Children are listed depth first, in the order they were added, with two spaces of indent per
    // level; a child that is not visible is still listed, marked hidden.
    EXPECT_EQ (Gui::dumpChildBounds (root), "panel 10 20 300 100 visible\n"
                                            "  knob 5 6 40 50 visible\n"
                                            "hidden 0 0 1 2 hidden\n");
}
