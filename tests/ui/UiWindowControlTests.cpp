/*
 * Puts controls on a plain panel in a real window, sends right clicks through the X server and
 * reads what reaches the recording delegate. Each test builds the controls, gives each one the
 * delegate, attaches it to the processor's parameters and ticks it, then shows the panel and waits
 * until the window is up. Only then are clicks sent. After each click the message loop is pumped
 * until the delegate has enough requests, then a little longer, so a second, duplicate request
 * would still be recorded. The tests then check the recorded names and the parameter values.
 */
#include "tools/snapshot/XScreen.h"
#include "ui/ControlTestSupport.h"
#include "ui/controls/OnOffContainer.h"
#include "ui/controls/RadioContainer.h"
#include "ui/controls/SliderContainer.h"

#include <gtest/gtest.h>

// Right clicks from the X server, as a person makes them: the framework's own mouse dispatch
// must bring a press on a child widget to the control, and a press on the control's own area to
// it once. CTest runs these alone (suite names starting UiWindow).

namespace
{
struct Panel : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};
}

TEST (UiWindowControls, ARightClickReachesTheDelegateOnceFromAChildOrFromTheControl)
{
    // Guards the test: if the screen cannot hold the window, the test stops here rather than
    // clicking outside it.
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    ControlTest::RecordingDelegate delegate;

    auto knob = ControlTest::build<KnobContainer> (&ControlTest::entry (processor, "Volume"), "", 2);
    auto radio = ControlTest::build<RadioContainer> (&ControlTest::entry (processor, "ArpeggiatorSyncMode"), "MODE", 13,
                                                     {}, { "Free", "Sync", "Beat" });
    radio->squareButtons = true;

    Panel panel;
    panel.setSize (400, 200);
    panel.addAndMakeVisible (*knob);
    panel.addAndMakeVisible (*radio);
    knob->setBounds (20, 20, 100, 120);
    radio->setBounds (150, 20, 200, 120);
    // Both controls are wired the same way through their UIContainer base. The tick after attach
    // lets each control show its parameter before anything is clicked.
    for (auto* control : { static_cast<UIContainer*> (knob.get()), static_cast<UIContainer*> (radio.get()) })
    {
        control->delegate = &delegate;
        control->attach (processor.parameters);
        ControlTest::tick (*control);
    }

    // Clicks go to whatever lies at a screen point, so nothing may be clicked before
    // waitUntilShown has succeeded.
    Gui::ScopedWindow window (panel);
    ASSERT_TRUE (window.waitUntilShown());
    Gui::writePng (XScreen::capture ({ 0, 0, 400, 200 }), "window-knob-and-radio");

    // On the knob's slider, a child of the control.
    const auto onSlider = knob->slider->getScreenBounds().getCentre();
    // Button 3 is the right button in X.
    ASSERT_TRUE (XScreen::click (onSlider, 3));
    ASSERT_TRUE (Gui::pumpUntil ([&] { return delegate.requests.size() >= 1; }));
    // Keeps pumping after the first request, so a second request from the same press would show up
    // as an extra name.
    Gui::pumpMessages (100);
    // The knob was built with an empty title, yet it is reported as VOLUME.
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "VOLUME" }));
    EXPECT_FLOAT_EQ (ControlTest::plainValue (processor, "Volume"), -3.0f);

    // On the radio's own area, left of its centred buttons.
    delegate.requests.clear();
    const auto bare = radio->getScreenPosition() + juce::Point<int> (10, 80);
    // Makes sure the point hits the radio itself and not one of its buttons, so this part tests
    // the control's own area.
    ASSERT_EQ (radio->getComponentAt (radio->getLocalPoint (nullptr, bare)), radio.get());
    ASSERT_TRUE (XScreen::click (bare, 3));
    ASSERT_TRUE (Gui::pumpUntil ([&] { return delegate.requests.size() >= 1; }));
    Gui::pumpMessages (100);
    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "MODE" }));
}

TEST (UiWindowControls, ARightClickOnASwitchOrRadioButtonOpensTheValueEditorAndChangesNothing)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    const ControlTest::ProductMetrics metrics;
    PexisProcessor processor;
    ControlTest::RecordingDelegate delegate;

    auto poly = ControlTest::build<OnOffContainer> (&ControlTest::entry (processor, "PolyMode"), "POLY", 4);
    auto radio = ControlTest::build<RadioContainer> (&ControlTest::entry (processor, "ArpeggiatorSyncMode"), "MODE", 13,
                                                     {}, { "Free", "Sync", "Beat" });
    Panel panel;
    panel.setSize (400, 200);
    panel.addAndMakeVisible (*poly);
    panel.addAndMakeVisible (*radio);
    poly->setBounds (20, 20, 100, 120);
    radio->setBounds (150, 20, 200, 120);
    for (auto* control : { static_cast<UIContainer*> (poly.get()), static_cast<UIContainer*> (radio.get()) })
    {
        control->delegate = &delegate;
        control->attach (processor.parameters);
        ControlTest::tick (*control);
    }

    Gui::ScopedWindow window (panel);
    ASSERT_TRUE (window.waitUntilShown());

    const auto polyBefore = ControlTest::plainValue (processor, "PolyMode");
    const auto modeBefore = ControlTest::plainValue (processor, "ArpeggiatorSyncMode");
    ASSERT_TRUE (XScreen::click (poly->button->getScreenBounds().getCentre(), 3));
    ASSERT_TRUE (XScreen::click (radio->buttons[2]->getScreenBounds().getCentre(), 3));
    // Both clicks are sent before waiting, so the two requests must come in click order: POLY,
    // then MODE.
    ASSERT_TRUE (Gui::pumpUntil ([&] { return delegate.requests.size() >= 2; }));
    Gui::pumpMessages (200);
    // Ticks again so the button toggle states are read from the parameters, which the right clicks
    // must have left alone.
    ControlTest::tick (*poly);
    ControlTest::tick (*radio);

    EXPECT_EQ (delegate.names(), (std::vector<std::string> { "POLY", "MODE" }));
    EXPECT_EQ (ControlTest::plainValue (processor, "PolyMode"), polyBefore);
    EXPECT_EQ (ControlTest::plainValue (processor, "ArpeggiatorSyncMode"), modeBefore);
    EXPECT_EQ (poly->button->getToggleState(), polyBefore != 0.0f);
    // The third radio button ("Beat") has not been selected by the right click.
    EXPECT_FALSE (radio->buttons[2]->getToggleState());

    // The left button still switches.
    ASSERT_TRUE (XScreen::click (poly->button->getScreenBounds().getCentre(), 1));
    // Button 1 is the left button, so the switch must still change PolyMode.
    ASSERT_TRUE (Gui::pumpUntil ([&] { return ControlTest::plainValue (processor, "PolyMode") != polyBefore; }));
}
