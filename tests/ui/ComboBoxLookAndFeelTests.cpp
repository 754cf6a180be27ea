/*
 * Checks the combo-box look and the arrow button against measured popup options, colours and
 * pixels. The look is tested through its popup options, its item fill and its two paint calls,
 * each drawn into an offscreen image by the harness. A combo box that uses the look must paint
 * nothing itself. The arrow button is tested through the path it returns for a given size and
 * press state, then through one snapshot whose colour is changed on the public field before
 * painting.
 */
#include "ui/GuiTestHarness.h"
#include "ui/look/ComboBoxLookAndFeel.h"
#include "ui/widgets/CustomArrowButton.h"

#include <gtest/gtest.h>

namespace
{
// The accent that the colour expectations below are built from; the background test blends it into
// the dark base, and the arrow buttons are constructed with it.
const juce::Colour accent (0xff00b8f8);
}

TEST (ComboBoxLook, ThePopupGetsAColumnForEveryTwentyItems)
{
    ComboBoxLookAndFeel look;
    juce::Label label;
    label.setSize (100, 24);

    struct Case
    {
        int items, columns;
    };
    // One column per twenty items, plus one: 19 items gives 19 / 20 + 1 = 1 column, 20 gives 2, 39
    // gives 2 and 40 gives 3.
    for (const auto& c :
         { Case { 1, 1 }, Case { 16, 1 }, Case { 19, 1 }, Case { 20, 2 }, Case { 39, 2 }, Case { 40, 3 } })
    {
        SCOPED_TRACE (::testing::Message() << c.items << " items");
        juce::ComboBox box;
        box.setSize (120, 24);
        for (int i = 1; i <= c.items; ++i)
            box.addItem ("Item " + juce::String (i), i);
        // Selecting the last item lets the check on the item that must be visible tell the
        // selected id apart from the first one.
        box.setSelectedId (c.items, juce::dontSendNotification);

        const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getMinimumNumColumns(), c.columns);
        EXPECT_EQ (options.getTargetComponent(), &box);
        // The popup is held at least as wide as the box, 120 here, and its items as tall as the
        // 24-pixel rows used by the box and the label.
        EXPECT_EQ (options.getMinimumWidth(), 120);
        EXPECT_EQ (options.getStandardItemHeight(), 24);
        EXPECT_EQ (options.getItemThatMustBeVisible(), c.items);
    }
}

TEST (ComboBoxLook, ItemsShowTheCurrentChoiceInFullDimTheRestAndBrightenUnderTheMouse)
{
    ComboBoxLookAndFeel look;

    struct Case
    {
        bool highlighted, ticked;
        const juce::Colour* own;
        juce::Colour fill;
    };
    const juce::Colour red (0xffff0000);
    // The expected fills all carry alpha 0xb2. A ticked item keeps the accent's channels, an
    // unticked one halves them (0xb8 to 0x5c, 0xf8 to 0x7c), a highlighted unticked one is
    // lighter, and an item's own red halves to 0x7f.
    const Case cases[] = {
        { false, true, nullptr, juce::Colour (0xb200b8f8) },
        { true, true, nullptr, juce::Colour (0xb200b8f8) }, // the current choice keeps its colour under the mouse
        { false, false, nullptr, juce::Colour (0xb2005c7c) },
        { true, false, nullptr, juce::Colour (0xb22ac3f9) },
        { false, false, &red, juce::Colour (0xb27f0000) }, // an item's own colour replaces the accent
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "highlighted " << c.highlighted << " ticked " << c.ticked);
        // Each case is checked once through the getter and once through a paint, so the computed
        // fill must also be what reaches the pixels.
        EXPECT_EQ (look.getItemFill (c.highlighted, c.ticked, c.own), c.fill);

        const auto image = Gui::paintImage (200, 30, "popup-item",
                                            [&] (juce::Graphics& g)
                                            {
                                                // Only the highlight flag, the tick flag and the
                                                // item's colour vary; every painted item is active
                                                // and not a separator.
                                                look.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, true, c.highlighted,
                                                                        c.ticked, false, "Saw", {}, nullptr, c.own);
                                            });
        // A corner, away from the centred text.
        EXPECT_TRUE (Gui::near (Gui::pixel (image, 2, 2), c.fill, 2)) << Gui::hex (Gui::pixel (image, 2, 2));
    }
}

TEST (ComboBoxLook, ThePopupIsDarkWithAFaintGradientInTheItemColour)
{
    ComboBoxLookAndFeel look;
    const auto image = Gui::paintImage (100, 200, "popup-background",
                                        [&] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 100, 200); });

    // 0xff1d1d1d under the item colour at 0x40 at the top, fading to 0x0d at the bottom.
    const auto over = [] (juce::Colour base, juce::Colour c, float a)
    {
        // Mixes base toward c by a, channel by channel, truncated by the cast: for blue at the
        // top, 29 + (248 − 29) × 0x40 / 255 ≈ 83.97, giving 83.
        return juce::Colour ((juce::uint8) (base.getRed() + (c.getRed() - base.getRed()) * a),
                             (juce::uint8) (base.getGreen() + (c.getGreen() - base.getGreen()) * a),
                             (juce::uint8) (base.getBlue() + (c.getBlue() - base.getBlue()) * a));
    };
    const juce::Colour dark (0xff1d1d1d);
    // A tolerance of 3 absorbs the truncation above as well as the gradient's own rounding.
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 50, 0), over (dark, accent, 0x40 / 255.0f), 3))
        << Gui::hex (Gui::pixel (image, 50, 0));
    EXPECT_TRUE (Gui::near (Gui::pixel (image, 50, 199), over (dark, accent, 0x0d / 255.0f), 3))
        << Gui::hex (Gui::pixel (image, 50, 199));
}

TEST (ComboBoxLook, TheComboBoxItselfDrawsNothing)
{
    ComboBoxLookAndFeel look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.setSize (120, 24);
    box.addItem ("Saw", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    const auto image = Gui::snapshot (box, "combo-box");
    // Every pixel must stay fully transparent, so the look paints neither a background nor text
    // for the box.
    EXPECT_EQ (Gui::countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);
    // Detaches the look before the locals are destroyed, so the box no longer refers to it.
    box.setLookAndFeel (nullptr);
}

TEST (ArrowButton, ATenPixelButtonShowsNoArrow)
{
    CustomArrowButton button ("next", 0.0f, accent);
    button.setSize (10, 20);
    const auto image = Gui::snapshot (button, "arrow-10px");
    // At a width of 10 there is no room for the arrow, so no pixel gets any alpha.
    EXPECT_EQ (Gui::countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);

    // Narrower still would mirror the arrow: nothing either.
    button.setSize (8, 20);
    EXPECT_TRUE (button.getArrowShape (8, 20, false).isEmpty());
}

TEST (ArrowButton, TheArrowFillsASquareInsetFromTheLeftAndMovesWhenPressed)
{
    struct Case
    {
        float direction;
        juce::Point<float> tip; // the arrow's point, in the 20 × 20 square at (5, 10)
    };
    // Direction is a fraction of a full turn: 0 points right to (25, 20), 0.5 points left to (5,
    // 20) and 0.25 points down to (15, 30). Each tip lies on an edge of the 20-pixel square at (5,
    // 10).
    const Case cases[] = { { 0.0f, { 25.0f, 20.0f } }, { 0.5f, { 5.0f, 20.0f } }, { 0.25f, { 15.0f, 30.0f } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "direction " << c.direction);
        CustomArrowButton button ("arrow", c.direction, accent);
        const auto up = button.getArrowShape (30, 40, false);
        const auto down = button.getArrowShape (30, 40, true);

        const auto b = up.getBounds();
        EXPECT_NEAR (b.getX(), 5.0f, 1e-3f);
        EXPECT_NEAR (b.getY(), 10.0f, 1e-3f);
        EXPECT_NEAR (b.getWidth(), 20.0f, 1e-3f);
        EXPECT_NEAR (b.getHeight(), 20.0f, 1e-3f);

        const auto moved = down.getBounds();
        // Pressing shifts the whole arrow one pixel right and one pixel down without resizing it.
        EXPECT_NEAR (moved.getX() - b.getX(), 1.0f, 1e-3f);
        EXPECT_NEAR (moved.getY() - b.getY(), 1.0f, 1e-3f);

        bool hasTip = false;
        // Walks every path element except the close markers and looks for one whose first point
        // lies on the expected tip.
        for (juce::Path::Iterator it (up); it.next();)
            if (it.elementType != juce::Path::Iterator::closePath)
                hasTip = hasTip || juce::Point<float> (it.x1, it.y1).getDistanceFrom (c.tip) < 1e-3f;
        EXPECT_TRUE (hasTip);
    }

    // Painted: the fill in the arrow's own colour, which the owner may change before a repaint.
    CustomArrowButton button ("next", 0.0f, accent);
    button.setSize (30, 40);
    button.arrowColour = juce::Colour (0xffff6759);
    const auto image = Gui::snapshot (button, "arrow-next");
    // (10, 20) lies inside the right-pointing arrow, so it shows the colour set on the field, not
    // the accent passed to the constructor.
    EXPECT_EQ (Gui::pixel (image, 10, 20), juce::Colour (0xffff6759));
    EXPECT_TRUE (Gui::pixel (image, 2, 2).getAlpha() < 0x4c) << "only a soft shadow outside the arrow";
}
