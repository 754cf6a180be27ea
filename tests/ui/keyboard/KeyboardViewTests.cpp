#include "ui/GuiTestHarness.h"
#include "ui/keyboard/PerformanceView.h"

#include <gtest/gtest.h>

// Where the strip puts its wheels and keys, and what each key and wheel looks like in each state.

namespace
{
    // The wheel's track: accent at opacity 0x33. Drawn over nothing, the image keeps it
    // premultiplied, so reading it back loses a few steps of each colour channel.
::testing::AssertionResult isTrack (juce::Colour c)
{
    if (c.getAlpha() == 0x33 && Gui::near (c.withAlpha ((juce::uint8) 0x33), juce::Colour (0x3300b8f8), 5))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Gui::hex (c) << " is not the track 0x3300b8f8";
}

using Bounds = juce::Rectangle<int>;

    // How many white keys lie below a note.
int whiteIndexOf (int note)
{
    int whites = 0;
    for (int n = 0; n < note; ++n)
        whites += KeyboardKey::isBlackNote (n) ? 0 : 1;
    return whites;
}
}

TEST (KeyboardLayout, SeventyFiveWhiteKeysShareTheWidthAndBlackKeysStraddleTheirBoundaries)
{
    KeyboardView keyboard (nullptr);
    keyboard.setSize (750, 100);

    EXPECT_EQ (keyboard.size(), 128);
    EXPECT_FLOAT_EQ (keyboard.whiteKeyCount, 75.0f);

    struct Case
    {
        int note;
        Bounds bounds;
    };
    const Case cases[] = {
        { 0, { 0, 0, 10, 100 } },    // C-1, the first white key
        { 1, { 5, 0, 10, 65 } },     // its sharp, centred on the boundary of notes 0 and 2
        { 2, { 10, 0, 10, 100 } },    { 4, { 20, 0, 10, 100 } },
        { 5, { 30, 0, 10, 100 } },   // E and F are neighbours without a black key between
        { 6, { 35, 0, 10, 65 } },     { 60, { 350, 0, 10, 100 } }, // middle C: five octaves of seven white keys
        { 61, { 355, 0, 10, 65 } },   { 126, { 735, 0, 10, 65 } },
        { 127, { 740, 0, 10, 100 } }, // G9 is the last white key and ends at the right edge
    };
    for (const auto& c : cases)
        EXPECT_EQ (keyboard.key (c.note).getBounds(), c.bounds) << "note " << c.note;

    // Every key, by rule: white keys at their white index, black keys half a key before the next
    // (the single-precision positions truncate some a pixel short).
    for (int note = 0; note < 128; ++note)
    {
        const auto& k = keyboard.key (note);
        const int x = k.isBlack ? 10 * whiteIndexOf (note) - 5 : 10 * whiteIndexOf (note);
        EXPECT_NEAR (k.getX(), x, 1) << "note " << note;
        EXPECT_LE (k.getX(), x) << "note " << note;
        EXPECT_EQ (k.getWidth(), 10) << "note " << note;
        EXPECT_EQ (k.getHeight(), k.isBlack ? 65 : 100) << "note " << note;
    }
}

TEST (KeyboardLayout, BlackKeysLieAboveTheWhiteKeysTheyOverlap)
{
    KeyboardView keyboard (nullptr);
    keyboard.setSize (750, 100);
    keyboard.setVisible (true);

    int lastWhite = -1, firstBlack = 1000;
    for (int note = 0; note < 128; ++note)
    {
        const int order = keyboard.getIndexOfChildComponent (&keyboard.key (note));
        ASSERT_GE (order, 0);
        if (keyboard.key (note).isBlack)
            firstBlack = std::min (firstBlack, order);
        else
            lastWhite = std::max (lastWhite, order);
    }
    EXPECT_LT (lastWhite, firstBlack);

    // Where a black key covers two white keys, it takes the press; below it, the white keys do.
    EXPECT_EQ (keyboard.getComponentAt (6, 30), &keyboard.key (1));
    EXPECT_EQ (keyboard.getComponentAt (14, 30), &keyboard.key (1));
    EXPECT_EQ (keyboard.getComponentAt (6, 80), &keyboard.key (0));
    EXPECT_EQ (keyboard.getComponentAt (14, 80), &keyboard.key (2));
    EXPECT_EQ (keyboard.getComponentAt (356, 10), &keyboard.key (61));
}

TEST (KeyboardLayout, TheStripPlacesTwoWheelsThenTheKeys)
{
    struct Case
    {
        int width, height, wheelWidth;
        Bounds pitch, mod, keys;
    };
    const Case cases[] = {
        { 1400, 100, 28, { 2, 4, 24, 94 }, { 30, 4, 24, 94 }, { 58, 4, 1340, 94 } },
        { 700, 50, 14, { 2, 4, 10, 44 }, { 16, 4, 10, 44 }, { 30, 4, 668, 44 } },
        { 1680, 120, 33, { 2, 4, 29, 114 }, { 35, 4, 29, 114 }, { 68, 4, 1610, 114 } },
    };

    PerformanceView strip (nullptr, nullptr);
    EXPECT_EQ (strip.wheelWidth, 24);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.width << "x" << c.height);
        strip.setSize (c.width, c.height);
        EXPECT_EQ (strip.wheelWidth, c.wheelWidth);
        EXPECT_EQ (strip.getPitchWheel().getBounds(), c.pitch);
        EXPECT_EQ (strip.getModWheel().getBounds(), c.mod);
        EXPECT_EQ (strip.getKeyboard().getBounds(), c.keys);
        EXPECT_EQ (strip.getPitchWheel().getSlider().getBounds(), c.pitch.withZeroOrigin());
    }

    // A product without a keyboard gives the strip no height: nothing is laid out below zero.
    strip.setSize (1400, 0);
    EXPECT_EQ (strip.getKeyboard().getHeight(), 0);
    EXPECT_EQ (strip.getKeyboard().key (60).getHeight(), 0);
    EXPECT_EQ (strip.getPitchWheel().getHeight(), 0);
}

TEST (KeyboardLayout, ThePitchWheelStartsCentredAndTheModulationWheelAtZero)
{
    PerformanceView strip (nullptr, nullptr);
    EXPECT_EQ (strip.getPitchWheel().getSlider().getValue(), 0.5);
    EXPECT_EQ (strip.getModWheel().getSlider().getValue(), 0.0);
    EXPECT_EQ (strip.getPitchWheel().index, 0);
    EXPECT_EQ (strip.getModWheel().index, 1);
    for (auto* wheel : { &strip.getPitchWheel(), &strip.getModWheel() })
    {
        EXPECT_EQ (wheel->getSlider().getSliderStyle(), juce::Slider::LinearVertical);
        EXPECT_EQ (wheel->getSlider().getMinimum(), 0.0);
        EXPECT_EQ (wheel->getSlider().getMaximum(), 1.0);
        EXPECT_EQ (wheel->getSlider().getInterval(), 0.0);
    }
}

//==================================================================================================
TEST (KeyboardLook, EachKeyStateHasItsColour)
{
    struct Case
    {
        const char* name;
        int note;
        bool hovered, pressed, secondary, highlighted;
        juce::uint32 colour;
    };
    const Case cases[] = {
        { "white", 60, false, false, false, false, 0xffeee2df },
        { "white-hovered", 60, true, false, false, false, 0xffaaa19f },
        { "white-pressed", 60, false, true, false, false, 0xff00b8f8 },
        { "white-hovered-pressed", 60, true, true, false, false, 0xff00b8f8 },
        { "white-secondary", 60, false, false, true, false, 0xffffa600 },
        { "white-secondary-pressed", 60, true, true, true, false, 0xffffa600 },
        { "black", 61, false, false, false, false, 0xff000000 },
        { "black-hovered", 61, true, false, false, false, 0xff484848 },
        { "black-pressed", 61, false, true, false, false, 0xff00b8f8 },
        { "black-secondary-pressed", 61, false, true, true, false, 0xffffa600 },
        { "highlighted", 60, false, false, false, true, 0xffff6759 },
        { "highlighted-hovered", 61, true, false, false, true, 0xffff8074 },
        { "highlighted-pressed", 60, false, true, false, true, 0xffbc4c41 },
        { "highlighted-hovered-pressed", 61, true, true, false, true, 0xffbc5e55 },
        { "highlighted-secondary", 60, false, true, true, true, 0xffffa600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KeyboardKey key (nullptr, c.note);
        key.setSize (20, 100);
        key.isHovered = c.hovered;
        key.isPressed = c.pressed;
        key.isSecondaryPressed = c.secondary;
        key.isHighlighted = c.highlighted;

        const auto image = Gui::snapshot (key, juce::String ("keyboard-key-") + c.name);
        EXPECT_EQ (Gui::hex (Gui::pixel (image, 10, 50)), Gui::hex (juce::Colour (c.colour)));
        // Insets of a twentieth of the key's width at each side and at the bottom; no outline.
        EXPECT_EQ (Gui::pixel (image, 0, 50).getAlpha(), 0);
        EXPECT_EQ (Gui::pixel (image, 19, 50).getAlpha(), 0);
        EXPECT_EQ (Gui::pixel (image, 10, 99).getAlpha(), 0);
        EXPECT_EQ (Gui::hex (Gui::pixel (image, 2, 50)), Gui::hex (juce::Colour (c.colour)));
    }
}

TEST (KeyboardLook, TheStripShowsKeysAndWheelsInTheirStates)
{
    PerformanceView strip (nullptr, nullptr);
    strip.setSize (1400, 100);
    auto& keyboard = strip.getKeyboard();

    keyboard.key (60).isPressed = true;                 // white, pressed
    keyboard.key (62).isHovered = true;                 // white, hovered
    keyboard.key (63).isHovered = true;                 // black, hovered
    keyboard.key (64).isPressed = true;                 // white, pressed and secondary
    keyboard.key (64).isSecondaryPressed = true;
    keyboard.key (66).isPressed = true;                 // black, pressed
    keyboard.key (67).isSecondaryPressed = true;        // white, secondary
    strip.getModWheel().getSlider().setValue (1.0, juce::dontSendNotification);

    const auto image = Gui::snapshot (strip, "performance-strip");

    const auto at = [&] (int note)
    {
        const auto& k = keyboard.key (note);
        const auto centre = keyboard.getPosition() + k.getPosition() + juce::Point<int> (k.getWidth() / 2, 0);
        // Low on a white key, below the black keys; half-way down a black key.
        return Gui::hex (Gui::pixel (image, centre.x, centre.y + (k.isBlack ? k.getHeight() / 2 : k.getHeight() - 12)));
    };
    EXPECT_EQ (at (59), "0xffeee2df");
    EXPECT_EQ (at (61), "0xff000000");
    EXPECT_EQ (at (60), "0xff00b8f8");
    EXPECT_EQ (at (62), "0xffaaa19f");
    EXPECT_EQ (at (63), "0xff484848");
    EXPECT_EQ (at (64), "0xffffa600");
    EXPECT_EQ (at (66), "0xff00b8f8");
    EXPECT_EQ (at (67), "0xffffa600");

    // Wheels: the thumb at the centre of the pitch wheel, at the top of the modulation wheel, each
    // on a faint accent track.
    const auto pitch = strip.getPitchWheel().getBounds();
    const auto mod = strip.getModWheel().getBounds();
    EXPECT_TRUE (Gui::near (Gui::pixel (image, pitch.getCentreX(), pitch.getCentreY()), juce::Colour (0xff00a7e1)));
    EXPECT_TRUE (isTrack (Gui::pixel (image, pitch.getCentreX(), pitch.getY() + 10)));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, mod.getCentreX(), mod.getY() + 5), juce::Colour (0xff00a7e1)));
    EXPECT_TRUE (isTrack (Gui::pixel (image, mod.getCentreX(), mod.getCentreY())));
}

TEST (KeyboardLook, TheWheelThumbTravelsFromBottomToTop)
{
    // 94 high: the thumb is 18.8 high and travels 75.2.
    struct Case
    {
        double value;
        int thumbRow, trackRow;
    };
    const Case cases[] = {
        { 1.0, 2, 40 },
        { 0.5, 46, 10 },
        { 0.0, 91, 40 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        WheelView wheel (nullptr, 1);
        wheel.setSize (24, 94);
        wheel.getSlider().setValue (c.value, juce::dontSendNotification);
        const auto image = Gui::snapshot (wheel, "wheel-" + juce::String (c.value, 1));

        EXPECT_TRUE (Gui::near (Gui::pixel (image, 12, c.thumbRow), juce::Colour (0xff00a7e1)))
            << Gui::hex (Gui::pixel (image, 12, c.thumbRow));
        EXPECT_TRUE (isTrack (Gui::pixel (image, 12, c.trackRow)));
        const auto top = WheelLookAndFeel::thumbTop (c.value, 94.0f);
        const int thumbRows =
            Gui::countPixels (image, { 12, 0, 1, 94 },
                              [] (juce::Colour p) { return Gui::near (p, juce::Colour (0xff00a7e1)); });
        EXPECT_NEAR (thumbRows, 18, 1);
        EXPECT_NEAR (top, (1.0 - c.value) * 75.2, 1e-4);
    }
}
