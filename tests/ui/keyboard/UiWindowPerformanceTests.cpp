#include "tools/snapshot/XScreen.h"
#include "ui/GuiTestHarness.h"
#include "ui/keyboard/KeyboardKeyDelegate.h"
#include "ui/keyboard/PerformanceView.h"

#include <gtest/gtest.h>

#include <thread>

// The strip in a real window, read back from the X server: a mirrored note reaches the screen
// on the editor's tick and not before, and a real click plays a key. CTest runs these alone.

namespace
{
struct Keys : KeyboardKeyDelegate
{
    void keyboardNoteOn (int note) override { played.push_back (note); }
    void keyboardNoteOff (int note) override { played.push_back (-note); }
    std::vector<int> played;
};

    // The editor's dark background behind the strip, which draws none of its own.
struct Backdrop : juce::Component
{
    Backdrop (KeyboardKeyDelegate* keys) : strip (keys, nullptr)
    {
        setOpaque (true);
        addAndMakeVisible (strip);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
    void resized() override { strip.setBounds (getLocalBounds()); }

    PerformanceView strip;
};

juce::Point<int> lowOn (PerformanceView& strip, KeyboardKey& key)
{
    return strip.getKeyboard().getPosition() + key.getPosition()
           + juce::Point<int> (key.getWidth() / 2, key.getHeight() - 12);
}
}

TEST (UiWindowPerformance, AMirroredNoteIsDrawnOnTheTickAndNotBefore)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    Backdrop backdrop (nullptr);
    backdrop.setSize (1400, 100);
    auto& strip = backdrop.strip;
    Gui::ScopedWindow window (backdrop);
    ASSERT_TRUE (window.waitUntilShown());

    auto& c4 = strip.getKeyboard().key (60);
    auto& d4 = strip.getKeyboard().key (62);
    const auto c4At = lowOn (strip, c4), d4At = lowOn (strip, d4);
    const auto colourAt = [] (juce::Point<int> p)
    {
        const auto image = XScreen::capture ({ p.x, p.y, 1, 1 });
        return image.isValid() ? Gui::hex (Gui::pixel (image, 0, 0)) : std::string ("no read-back");
    };
    ASSERT_EQ (colourAt (c4At), "0xffeee2df");

    std::thread (
        [&]
        {
            strip.noteOn (60, false);
            strip.noteOn (128, false);
        })
        .join();
    Gui::pumpMessages (200);
    EXPECT_EQ (colourAt (c4At), "0xffeee2df") << "remembered, not drawn, while no tick runs";

    strip.refresh();
    EXPECT_TRUE (Gui::pumpUntil ([&] { return colourAt (c4At) == "0xff00b8f8"; }, 2000)) << colourAt (c4At);
    EXPECT_EQ (colourAt (d4At), "0xffeee2df");

    const auto image = XScreen::capture ({ 0, 0, 1400, 100 });
    ASSERT_TRUE (image.isValid());
    Gui::writePng (image, "performance-strip-on-screen");
}

TEST (UiWindowPerformance, ARealClickPlaysTheKeyUnderThePointer)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    Keys keys;
    Backdrop backdrop (&keys);
    backdrop.setSize (1400, 100);
    Gui::ScopedWindow window (backdrop);
    ASSERT_TRUE (window.waitUntilShown());

    auto& strip = backdrop.strip;
    // The sharp above middle C, on its upper part where it covers the white keys beside it.
    auto& sharp = strip.getKeyboard().key (61);
    const auto at = strip.getKeyboard().getPosition() + sharp.getBounds().getCentre().withY (20);
    ASSERT_TRUE (XScreen::click (at));
    EXPECT_TRUE (Gui::pumpUntil ([&] { return keys.played.size() == 2; }));
    EXPECT_EQ (keys.played, (std::vector<int> { 61, -61 }));
}
