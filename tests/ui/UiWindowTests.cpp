/*
 * Checks XScreen against real windows on the X server. A window painted in three blocks is
 * captured and three of its pixels compared, and a capture that runs past the screen's edge must
 * come back invalid. Clicks aimed with pageButtonCentre must each reach their own button in a row
 * laid out like the editor's page selector. Each test first checks the screen size and waits until
 * its window is shown.
 */
#include "tools/snapshot/XScreen.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

// Real windows on the X server, read back and clicked as pexis_snapshot does. CTest runs these
// alone (suite names starting UiWindow).

namespace
{
// Fills the top-left and top-right quarters with two colours and leaves the rest in a third, so
// one pixel from each area tells them apart.
struct ColourBlocks : juce::Component
{
    ColourBlocks() { setOpaque (true); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff54bd61));
        g.setColour (juce::Colour (0xffff6759));
        g.fillRect (0, 0, getWidth() / 2, getHeight() / 2);
        g.setColour (juce::Colour (0xff00b8f8));
        // The width getWidth() - getWidth() / 2 still covers the full right half when the width is
        // odd.
        g.fillRect (getWidth() / 2, 0, getWidth() - getWidth() / 2, getHeight() / 2);
    }
};

    // Six page buttons where the editor's page selector sits: below the 35-unit header, 25 units
    // high, sharing the width.
struct PageRow : juce::Component
{
    PageRow()
    {
        setOpaque (true);
        for (int k = 0; k < 6; ++k)
        {
            auto& b = buttons[(size_t) k];
            b.setButtonText (juce::String (k));
            // k is captured by value, so each button counts only its own clicks.
            b.onClick = [this, k] { ++clicks[(size_t) k]; };
            addAndMakeVisible (b);
        }
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void resized() override
    {
        // One unit is a 360th of the height. At 590 pixels that is about 1.639, so buttons start
        // at y 57 and are 41 pixels high.
        const auto unit = (float) getHeight() / 360.0f;
        for (int k = 0; k < 6; ++k)
        {
            // Integer edges shared by neighbouring buttons leave no gap. At width 1400 they fall
            // at 0, 233, 466, 700, 933, 1166 and 1400.
            const int x0 = getWidth() * k / 6, x1 = getWidth() * (k + 1) / 6;
            buttons[(size_t) k].setBounds (x0, juce::roundToInt (35.0f * unit), x1 - x0,
                                           juce::roundToInt (25.0f * unit));
        }
    }

    std::array<juce::TextButton, 6> buttons;
    // Zero-initialised, so the final check can compare against exactly one click per button.
    std::array<int, 6> clicks {};
};
}

TEST (UiWindowScreen, ReadsBackWhatAWindowShows)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    ColourBlocks blocks;
    blocks.setSize (240, 120);
    Gui::ScopedWindow window (blocks);
    ASSERT_TRUE (window.waitUntilShown());

    const auto image = XScreen::capture ({ 0, 0, 240, 120 });
    ASSERT_TRUE (image.isValid());
    Gui::writePng (image, "screen-read-back");

    // The three points lie in the top-left quarter, the top-right quarter and the bottom half of
    // the 240 by 120 window.
    EXPECT_EQ (Gui::pixel (image, 60, 30), juce::Colour (0xffff6759));
    EXPECT_EQ (Gui::pixel (image, 180, 30), juce::Colour (0xff00b8f8));
    EXPECT_EQ (Gui::pixel (image, 120, 100), juce::Colour (0xff54bd61));

    // Off the screen there is nothing to read.
    const auto screen = XScreen::screenBounds();
    // The rectangle starts 10 pixels before the right edge and is 20 wide, so it crosses the edge.
    // The whole capture is refused, not clipped.
    EXPECT_FALSE (XScreen::capture ({ screen.getRight() - 10, 0, 20, 20 }).isValid());
}

TEST (UiWindowScreen, APageClickLandsOnThePageButtonItNames)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    PageRow row;
    row.setSize (1400, 590);
    Gui::ScopedWindow window (row);
    ASSERT_TRUE (window.waitUntilShown());

    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE (::testing::Message() << "page " << k);
        // pageButtonCentre is given the same 1400 by 590 size as the row, so its aim must match
        // the row's layout.
        ASSERT_TRUE (XScreen::click (XScreen::pageButtonCentre (k, 1400, 590)));
        // Each click has to be counted before the next one is sent, so a click that lands on the
        // wrong button fails for its own page.
        EXPECT_TRUE (Gui::pumpUntil ([&] { return row.clicks[(size_t) k] == 1; }));
    }
    // Catches a button that got more than one click.
    EXPECT_EQ (row.clicks, (std::array<int, 6> { 1, 1, 1, 1, 1, 1 }));
}
