/*
 * Pins down how ButtonLookAndFeel draws toggles, text buttons and vector icons, either by painting
 * into images and sampling pixels or by reading the bounds and points of the paths it returns. The
 * fixture owns one look and resets LayoutMetrics before and after each test. drawToggle draws a
 * ToggleButton through that look and detaches it before the button goes out of scope. Tests set
 * the look's public flags (inactive, squareButton, drawIcon, useStateColours and others) before
 * drawing, and a flag stays set for the rest of that test.
 */
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour accent (0xff00b8f8);

struct ButtonLookTest : ::testing::Test
{
    // Reset on both sides, so a metric changed by one test cannot leak into the next, whatever
    // order they run in.
    void SetUp() override { LayoutMetrics::resetForTesting(); }
    void TearDown() override { LayoutMetrics::resetForTesting(); }

        // A toggle of the given size drawn by `look` (kept alive by the fixture).
    juce::Image drawToggle (const juce::String& text, bool on, int width, int height, const juce::String& name)
    {
        juce::ToggleButton button (text);
        button.setLookAndFeel (&look);
        button.setSize (width, height);
        button.setToggleState (on, juce::dontSendNotification);
        auto image = Gui::snapshot (button, name);
        // Detached before the button is destroyed at the end of this call.
        button.setLookAndFeel (nullptr);
        return image;
    }

    // A fresh look for each test, since gtest builds the fixture anew per test; flag settings
    // therefore last only within one test.
    ButtonLookAndFeel look;
};

bool transparent (juce::Colour c) { return c.getAlpha() == 0; }

bool sameHue (juce::Colour c, juce::Colour reference)
{
    // Compares colour with alpha ignored, so an anti-aliased edge pixel such as 0x8000b8f8 still
    // counts as the accent.
    return c.getAlpha() > 0 && Gui::near (c.withAlpha ((juce::uint8) 0xff), reference, 2);
}
}

TEST_F (ButtonLookTest, AToggleWithoutTextShowsItsStateCutToTheLongestText)
{
    struct Case
    {
        juce::String text;
        bool on;
        int maxTextLength;
        juce::String shown;
    };
    // With an empty text the state word is shown, cut to maxTextLength: off with limit 2 gives OF,
    // and -1 leaves it whole. A given text replaces the state word and is cut the same way; a
    // single blank counts as text.
    const Case cases[] = {
        { "", true, -1, "ON" },
        { "", false, -1, "OFF" },
        { "", true, 2, "ON" },
        { "", false, 2, "OF" },
        { "LP", false, 2, "LP" },
        { "SAW", true, 1, "S" },
        { juce::String::fromUTF8 ("\xc3\x84rger"), true, 2,
          juce::String::fromUTF8 ("\xc3\x84r") }, // characters, not bytes
        { " ", false, -1, " " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "\"" << c.text << "\" on " << c.on << " max " << c.maxTextLength);
        // Set anew for each case; the last value stays on the fixture for the rest of this test.
        look.maxTextLength = c.maxTextLength;
        juce::ToggleButton button (c.text);
        button.setToggleState (c.on, juce::dontSendNotification);
        // Read straight from the look, with nothing drawn.
        EXPECT_EQ (look.getToggleText (button), c.shown);
    }
}

TEST_F (ButtonLookTest, AnOffToggleIsAnAccentOutlineAndAnOnToggleAnAccentBox)
{
    // One blank as text: the box alone, no glyphs.
    const auto off = drawToggle (" ", false, 100, 20, "toggle-off");
    // The midpoints of all four edges of a 100 × 20 toggle carry the accent outline.
    for (const auto& edge :
         { juce::Point<int> (0, 10), juce::Point<int> (99, 10), juce::Point<int> (50, 0), juce::Point<int> (50, 19) })
        EXPECT_TRUE (sameHue (Gui::pixel (off, edge.x, edge.y), accent))
            << edge.toString() << " " << Gui::hex (Gui::pixel (off, edge.x, edge.y));
    // Inset by two pixels on every side, the off box is empty inside.
    EXPECT_EQ (Gui::countPixels (off, { 2, 2, 96, 16 }, [] (juce::Colour c) { return ! transparent (c); }), 0);

    const auto on = drawToggle (" ", true, 100, 20, "toggle-on");
    EXPECT_EQ (Gui::pixel (on, 50, 10), accent);
    // On, every pixel, corners included, is the opaque accent, so the box has no transparent
    // corners.
    EXPECT_EQ (Gui::countPixels (on, { 0, 0, 100, 20 }, [] (juce::Colour c) { return c != accent; }), 0);

    // inactive keeps the colour but lowers alpha to 0x66.
    look.inactive = true;
    const auto dimmed = drawToggle (" ", true, 100, 20, "toggle-on-inactive");
    EXPECT_TRUE (Gui::near (Gui::pixel (dimmed, 50, 10), accent.withAlpha ((juce::uint8) 0x66), 3))
        << Gui::hex (Gui::pixel (dimmed, 50, 10));
}

TEST_F (ButtonLookTest, ASquareButtonCentresItsBoxUnderTextSpanningTheButton)
{
    look.squareButton = true;
    // A 20-pixel square centred in a button 100 wide: x from (100 − 20) / 2 = 40 to 60, at full
    // height.
    EXPECT_EQ (look.getToggleBox (100.0f, 20.0f), juce::Rectangle<float> (40.0f, 0.0f, 20.0f, 20.0f));

    const auto on = drawToggle (" ", true, 100, 20, "toggle-square-on");
    // Pixels 39 and 60 lie just outside the square, 40 and 59 just inside.
    EXPECT_TRUE (transparent (Gui::pixel (on, 39, 10)));
    EXPECT_EQ (Gui::pixel (on, 40, 10), accent);
    EXPECT_EQ (Gui::pixel (on, 59, 10), accent);
    EXPECT_TRUE (transparent (Gui::pixel (on, 60, 10)));

    // Named icons are measured from the button's left edge over the square's side, not from the
    // centred square: "saw" on a 100 × 20 square button lies in x 3..17.
    look.drawIcon = true;
    const auto icon = drawToggle ("saw", false, 100, 20, "toggle-square-saw");
    // Icon white only: mostly opaque with a high red channel, which leaves out the accent, whose
    // red is 0x00.
    const auto white = [] (juce::Colour c) { return c.getAlpha() > 0x40 && c.getRed() > 0xc0; };
    // Icon grid from the left edge over the side: 0.15 × 20 = 3 to 0.85 × 20 = 17, so white shows
    // within x 2..18 and nowhere from 19 on.
    EXPECT_GT (Gui::countPixels (icon, { 2, 0, 17, 20 }, white), 0);
    EXPECT_EQ (Gui::countPixels (icon, { 19, 0, 81, 20 }, white), 0);
}

TEST_F (ButtonLookTest, PageButtonsGlowInTheirStateColoursWithoutAnOutline)
{
    // With state colours the box takes onBoxColour when on and offBoxColour when off.
    look.useStateColours = true;
    look.glow = true;
    look.drawOutline = false;
    look.onBoxColour = juce::Colour (0xffffcc00);
    look.offBoxColour = accent;

    const auto off = drawToggle (" ", false, 100, 40, "page-button-off");
    // A vertical gradient from the box colour at 0.4 brightness to the box colour, both at 0x33.
    EXPECT_TRUE (Gui::near (Gui::pixel (off, 50, 0), juce::Colour (0x33004963), 10))
        << Gui::hex (Gui::pixel (off, 50, 0));
    // (At opacity 0x33 a stored pixel keeps about five bits of each channel.)
    EXPECT_TRUE (Gui::near (Gui::pixel (off, 50, 39), juce::Colour (0x3300b8f8), 10))
        << Gui::hex (Gui::pixel (off, 50, 39));
    // The left edge matches the middle of the same row, which an outline would change.
    EXPECT_TRUE (Gui::near (Gui::pixel (off, 0, 20), Gui::pixel (off, 50, 20), 1)) << "no outline";

    const auto on = drawToggle (" ", true, 100, 40, "page-button-on");
    EXPECT_EQ (Gui::pixel (on, 50, 20), juce::Colour (0xffffcc00));
}

TEST_F (ButtonLookTest, TextButtonsArePillsWhitePressedAndDimmedInactive)
{
    juce::TextButton button;
    button.setSize (100, 20);

    struct Case
    {
        bool highlighted, down, inactive;
        juce::Colour centre;
    };
    // None of the cases expects the red passed in below, so the look picks its own colours: hover
    // brightens, pressed gives white and wins over hover, and inactive lowers alpha to 0x66 on
    // whichever colour wins.
    const Case cases[] = {
        { false, false, false, accent },
        { true, false, false, juce::Colour (0xff48ccfa) }, // the accent brighter by 0.4
        { false, true, false, juce::Colour (0xffffffff) },
        { true, true, false, juce::Colour (0xffffffff) }, // pressed wins over highlighted
        { false, true, true, juce::Colour (0x66ffffff) },
        { false, false, true, accent.withAlpha ((juce::uint8) 0x66) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message()
                      << "highlighted " << c.highlighted << " down " << c.down << " inactive " << c.inactive);
        look.inactive = c.inactive;
        const auto image =
            Gui::paintImage (100, 20, "text-button",
                             [&] (juce::Graphics& g)
                             { look.drawButtonBackground (g, button, juce::Colours::red, c.highlighted, c.down); });
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 50, 10), c.centre, 3)) << Gui::hex (Gui::pixel (image, 50, 10));
        // Rounded ends leave the corner pixel unpainted.
        EXPECT_TRUE (transparent (Gui::pixel (image, 0, 0))) << "rounded ends";
    }
}

TEST_F (ButtonLookTest, TheNamedIconsFitTheirBoxAndUnknownNamesDrawNothing)
{
    const float w = 60.0f, h = 40.0f;
    const char* const names[] = { "sin",
                                  "tri",
                                  "saw",
                                  "isaw",
                                  "sqr",
                                  "rand",
                                  "lowpass",
                                  "hipass",
                                  "bandpass",
                                  "notch",
                                  "lowshelf",
                                  "stop",
                                  "rampUpAndDown",
                                  "rampDown",
                                  "rampUp",
                                  "serial",
                                  "parallel2",
                                  "parallel4",
                                  "forward",
                                  "forward/forward",
                                  "forward/backward" };
    for (const auto* name : names)
    {
        SCOPED_TRACE (name);
        // In a 60 × 40 box at scale 1, each icon keeps within x 9..51, the middle 70 %, and within
        // the box's height.
        const auto icon = ButtonLookAndFeel::createIcon (name, w, h, 1.0f);
        EXPECT_FALSE (icon.stroke.isEmpty());
        // Stroke and fill are joined, since a filled icon may have parts in its fill alone.
        const auto bounds = icon.stroke.getBounds().getUnion (icon.fill.getBounds());
        EXPECT_GE (bounds.getX(), 0.15f * w - 0.01f);
        EXPECT_LE (bounds.getRight(), 0.85f * w + 0.01f);
        EXPECT_GE (bounds.getY(), 0.0f);
        EXPECT_LE (bounds.getBottom(), h);
    }

    // Names are compared exactly; "move" is no icon of this look.
    for (const auto* name : { "move", "Saw", "", "sin " })
    {
        const auto icon = ButtonLookAndFeel::createIcon (name, w, h, 1.0f);
        EXPECT_TRUE (icon.stroke.isEmpty() && icon.fill.isEmpty()) << name;
    }
}

TEST_F (ButtonLookTest, IconShapesFollowTheirGrid)
{
    const float w = 60.0f, h = 40.0f;

    // A saw rises across the middle 70 % of the width and half of the height.
    const auto saw = ButtonLookAndFeel::createIcon ("saw", w, h, 1.0f).stroke.getBounds();
    // For 60 × 40 this means x 9..51 and y 10..30.
    EXPECT_NEAR (saw.getX(), 0.15f * w, 1e-4f);
    EXPECT_NEAR (saw.getRight(), 0.85f * w, 1e-4f);
    EXPECT_NEAR (saw.getY(), 0.25f * h, 1e-4f);
    EXPECT_NEAR (saw.getBottom(), 0.75f * h, 1e-4f);

    // The random staircase steps on whole pixels, each level yB plus a whole number.
    const float yB = 0.75f * h;
    // A box 61 wide puts the grid's left edge at 0.15 × 61 = 9.15, off the pixel grid, so
    // whole-pixel steps cannot come from the grid alone; the start point, index 0, is not checked.
    const auto steps = Gui::startAndLinePoints (ButtonLookAndFeel::createIcon ("rand", 61.0f, h, 1.0f).stroke);
    ASSERT_EQ (steps.size(), 13u);
    for (size_t i = 1; i < steps.size(); ++i)
    {
        EXPECT_EQ (steps[i].x, std::trunc (steps[i].x)) << i;
        EXPECT_EQ (steps[i].y - yB, std::trunc (steps[i].y - yB)) << i;
    }

    // The sine runs from the left edge of its grid and stops just short of the right one.
    const auto sine = Gui::startAndLinePoints (ButtonLookAndFeel::createIcon ("sin", w, h, 1.0f).stroke);
    // A start point and 200 line points; the last lies at 9 + 199 × 42 / 200 = 50.79, just short
    // of 51.
    ASSERT_EQ (sine.size(), 201u);
    EXPECT_NEAR (sine.back().x, 0.15f * w + 199.0f * 0.7f * w / 200.0f, 1e-4f);
    EXPECT_LT (sine.back().x, 0.85f * w);

    // The power symbol: a stroke from the centre up to the top, and a ring open at the top.
    const juce::Rectangle<float> box (10.0f, 10.0f, 24.0f, 24.0f);
    // Box at (10, 10), 24 × 24: centre (22, 22), radius 12. The path starts at the centre, rises
    // to (22, 10), then the ring begins 0.6283185 rad (36°) to the right of the top, at about
    // (29.05, 12.29).
    const auto power = ButtonLookAndFeel::createPowerSymbol (box);
    const auto points = Gui::startAndLinePoints (power);
    ASSERT_GE (points.size(), 3u);
    EXPECT_EQ (points[0], box.getCentre());
    EXPECT_EQ (points[1], juce::Point<float> (box.getCentreX(), box.getY()));
    EXPECT_NEAR (points[2].x, box.getCentreX() + 12.0f * std::sin (0.6283185f), 1e-3f);
    EXPECT_NEAR (points[2].y, box.getCentreY() - 12.0f * std::cos (0.6283185f), 1e-3f);
    // The ring reaches the box's bottom edge at y 34.
    EXPECT_NEAR (power.getBounds().getBottom(), box.getBottom(), 0.05f);
}
