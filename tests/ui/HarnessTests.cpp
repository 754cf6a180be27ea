#include "ui/GuiTestHarness.h"
#include "ui/widgets/CustomSlider.h"

#include <gtest/gtest.h>

// The harness's own promises, on which the control and editor tests build.

TEST (GuiHarness, AnUndoAfterAPumpRestoresADraggedParameter)
{
    Gui::FixtureProcessor processor;
    auto& parameter = processor.parameter ("Float");
    CustomSlider slider;
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setSize (200, 20);
    juce::SliderParameterAttachment attachment (parameter, slider, &processor.undoManager);
    ASSERT_NEAR (slider.getValue(), 0.25, 1e-6);

    Gui::MouseEvents::pressDragRelease (slider, { 50.0f, 10.0f }, { 150.0f, 10.0f }, Gui::MouseEvents::left());
    EXPECT_GT (parameter.convertFrom0to1 (parameter.getValue()), 0.6f);

    // The tree state copies the change into its value tree, and so into the history, on a timer.
    EXPECT_FALSE (processor.undoManager.canUndo());
    ASSERT_TRUE (Gui::pumpUntil ([&] { return processor.undoManager.canUndo(); }));

    processor.undoManager.undo();
    EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), 0.25f, 1e-6f);
    // The attachment moves the slider asynchronously.
    EXPECT_TRUE (Gui::pumpUntil ([&] { return std::abs (slider.getValue() - 0.25) < 1e-6; }));
}

namespace
{
    // What the editor's tick needs of a control.
    struct FakeControl : juce::Component
    {
        explicit FakeControl (std::vector<juce::String>& logIn) : log (logIn) {}

        void refresh() { log.push_back (getName() + " refreshed, title " + title.findColour (juce::Label::textColourId).toDisplayString (true)); }

        juce::Label title;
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

    Gui::tickControls (std::vector<FakeControl*> { &dimmed, &lit, &still });
    EXPECT_EQ (log, (std::vector<juce::String> { "dimmed refreshed, title 66FFFFFF" }));
    EXPECT_EQ (lit.title.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (still.title.findColour (juce::Label::textColourId), juce::Colours::red);
    EXPECT_FALSE (dimmed.restylePending || lit.restylePending);

    // A polled control is refreshed on every tick; a restyle happens once.
    dimmed.inactive = false;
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

    EXPECT_EQ (Gui::dumpChildBounds (root), "panel 10 20 300 100 visible\n"
                                            "  knob 5 6 40 50 visible\n"
                                            "hidden 0 0 1 2 hidden\n");
}
