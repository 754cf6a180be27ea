#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
const juce::Colour panel (0xff1d1d1d);
const juce::Colour grey (0xff808080);
const juce::Colour accent (0xff00b8f8);

struct PresetButtonLookTest : ::testing::Test
{
    void SetUp() override { LayoutMetrics::resetForTesting(); }
    void TearDown() override { LayoutMetrics::resetForTesting(); }

        // The header's preset-name button: a dark box with a grey outline.
    void colourAsPresetName (juce::Button& button)
    {
        button.setColour (juce::TextButton::buttonColourId, panel);
        button.setColour (juce::TextButton::textColourOnId, grey);
        button.setColour (juce::TextButton::buttonOnColourId, panel);
    }

        // A button's background drawn directly, with the highlight and press the test asks for.
    juce::Image background (juce::Button& button, bool highlighted, bool down, const juce::String& name)
    {
        return Gui::paintImage (button.getWidth(), button.getHeight(), name,
                                [&] (juce::Graphics& g)
                                { look.drawButtonBackground (g, button, {}, highlighted, down); });
    }

    PresetButtonLookAndFeel look;
};

bool transparent (juce::Colour c) { return c.getAlpha() == 0; }
}

TEST_F (PresetButtonLookTest, ADisabledButtonsOutlineIsItsTextOnColourDarkened)
{
    juce::TextButton button;
    button.setLookAndFeel (&look);
    colourAsPresetName (button);
    button.setSize (287, 47);

    const auto enabled = Gui::snapshot (button, "preset-button-enabled");
    EXPECT_EQ (enabled.getPixelAt (143, 0), grey) << Gui::hex (enabled.getPixelAt (143, 0));

    // Disabled through its parent: the same rule as disabling the button itself.
    juce::Component parent;
    parent.addAndMakeVisible (button);
    parent.setEnabled (false);
    const auto disabled = Gui::snapshot (button, "preset-button-disabled");
    EXPECT_EQ (disabled.getPixelAt (143, 0), juce::Colour (0xff5b5b5b)) << Gui::hex (disabled.getPixelAt (143, 0));
    // The fill stays.
    EXPECT_EQ (disabled.getPixelAt (143, 23), panel);
    EXPECT_EQ (enabled.getPixelAt (143, 23), panel);

    button.setLookAndFeel (nullptr);
}

TEST_F (PresetButtonLookTest, TheHighlightBrightensTheFillButKeepsItsOpacity)
{
    juce::TextButton button;
    button.setSize (200, 40);
    colourAsPresetName (button);

    // 255 - (255 - 0x1d) / 1.08, truncated: 0x2d.
    EXPECT_EQ (background (button, true, false, "preset-button-highlighted").getPixelAt (100, 20),
               juce::Colour (0xff2d2d2d));
    EXPECT_EQ (background (button, false, false, "preset-button-normal").getPixelAt (100, 20), panel);

    // The application-name button: transparent fill and outline, dark only while pressed.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    button.setColour (juce::TextButton::buttonOnColourId, panel);
    const auto highlighted = background (button, true, false, "preset-button-transparent-highlighted");
    EXPECT_EQ (Gui::countPixels (highlighted, highlighted.getBounds(), [] (juce::Colour c) { return ! transparent (c); }),
               0);
    EXPECT_EQ (background (button, true, true, "preset-button-transparent-down").getPixelAt (100, 20), panel);
}

TEST_F (PresetButtonLookTest, AToggleIsAPillOutlinedOnlyWhenItsOutlineColourIsNotTransparentBlack)
{
    juce::ToggleButton toggle;
    toggle.setLookAndFeel (&look);
    toggle.setSize (120, 32);
    toggle.setColour (juce::TextButton::buttonColourId, panel);
    toggle.setColour (juce::TextButton::buttonOnColourId, accent);

    // Area (2, 1, 116, 30): the outline is 0.04 × 30 = 1.2 px wide on the top edge y = 1, so
    // it reaches into row 0; the fill does not.
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    const auto outlined = Gui::snapshot (toggle, "preset-toggle-outlined");
    EXPECT_GT (outlined.getPixelAt (60, 0).getAlpha(), 100);

    toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    const auto bare = Gui::snapshot (toggle, "preset-toggle-bare");
    EXPECT_TRUE (transparent (bare.getPixelAt (60, 0))) << Gui::hex (bare.getPixelAt (60, 0));
    EXPECT_EQ (bare.getPixelAt (60, 16), panel);

    // On: the on colour; the pill's ends are round, so the corner stays empty.
    toggle.setToggleState (true, juce::dontSendNotification);
    const auto on = Gui::snapshot (toggle, "preset-toggle-on");
    EXPECT_EQ (on.getPixelAt (60, 16), accent);
    EXPECT_TRUE (transparent (on.getPixelAt (3, 2)));

    toggle.setLookAndFeel (nullptr);
}

TEST_F (PresetButtonLookTest, AToggleWritesItsTextInWhiteInsideThePill)
{
    // The interface font at the product's size (a 590-pixel window with keyboard): about 15 px,
    // below the 0.6 × 30 = 18 px cap.
    ASSERT_TRUE (LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (LayoutMetrics::detached().writeCurrentHeight (590.0f));

    juce::ToggleButton toggle ("Bass");
    toggle.setLookAndFeel (&look);
    toggle.setSize (120, 32);
    toggle.setColour (juce::TextButton::buttonColourId, panel);
    toggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0x00000000));
    const auto image = Gui::snapshot (toggle, "preset-toggle-text");
    const auto isText = [] (juce::Colour c) { return c.getBrightness() > 0.6f; };
    EXPECT_GT (Gui::countPixels (image, { 40, 6, 40, 20 }, isText), 20);
    EXPECT_EQ (Gui::countPixels (image, { 0, 0, 30, 32 }, isText), 0);

    // A tall toggle caps the font at 0.6 of its area's height: the text fits a 20-pixel pill.
    toggle.setSize (120, 22);
    const auto low = Gui::snapshot (toggle, "preset-toggle-low");
    EXPECT_GT (Gui::countPixels (low, { 40, 1, 40, 20 }, isText), 10);
    EXPECT_EQ (Gui::countPixels (low, { 0, 0, 30, 22 }, isText), 0);

    // 4 px wide: an area of no width, so no text shows.
    toggle.setSize (4, 32);
    const auto narrow = Gui::snapshot (toggle, "preset-toggle-narrow");
    EXPECT_EQ (Gui::countPixels (narrow, narrow.getBounds(), isText), 0);
    toggle.setLookAndFeel (nullptr);
}

TEST_F (PresetButtonLookTest, TextsUseTheLightFaceAtAShareOfTheirHeight)
{
    juce::TextButton button;
    const auto buttonFont = look.getTextButtonFont (button, 40);
    EXPECT_FLOAT_EQ (buttonFont.getHeight(), 28.0f);
    EXPECT_TRUE (buttonFont.getTypefacePtr()->getName().startsWith ("Oswald")) << buttonFont.getTypefacePtr()->getName();
    EXPECT_EQ (buttonFont.getTypefacePtr(), getPresetButtonTypeface());

    juce::Label label;
    label.setSize (100, 30);
    EXPECT_FLOAT_EQ (look.getLabelFont (label).getHeight(), 24.0f);

    // Made once.
    EXPECT_EQ (getPresetButtonTypeface(), getPresetButtonTypeface());
}

TEST_F (PresetButtonLookTest, TheAppNameButtonShowsTheProductNameAndVersionWhateverItsText)
{
    AppNameButtonLookAndFeel appLook;
    juce::TextButton button;
    button.setLookAndFeel (&appLook);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    button.setSize (463, 47);

    const auto image = Gui::snapshot (button, "app-name-button");
    const auto white = [] (juce::Colour c)
    { return c.getAlpha() > 200 && c.getBrightness() > 0.9f && c.getSaturation() < 0.1f; };
    const auto blue = [] (juce::Colour c) { return c.getAlpha() > 200 && Gui::near (c, accent, 40); };

    // Name large at the top left (0.72 × 43 px high), version small at the bottom left
    // (0.42 × 43 px), both starting at x = 2; the right half stays empty.
    EXPECT_GT (Gui::countPixels (image, { 0, 0, 231, 31 }, white), 100);
    EXPECT_EQ (Gui::countPixels (image, { 0, 31, 463, 16 }, white), 0);
    EXPECT_GT (Gui::countPixels (image, { 0, 27, 120, 20 }, blue), 20);
    EXPECT_EQ (Gui::countPixels (image, { 0, 0, 463, 26 }, blue), 0);
    EXPECT_EQ (Gui::countPixels (image, { 232, 0, 231, 47 }, [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);

    button.setButtonText ("ANYTHING ELSE");
    const auto withText = Gui::snapshot (button, "app-name-button-with-text");
    int differing = 0;
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 463; ++x)
            differing += image.getPixelAt (x, y) != withText.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // 4 px wide: nothing of either text.
    button.setSize (4, 47);
    const auto narrow = Gui::snapshot (button, "app-name-button-narrow");
    EXPECT_EQ (Gui::countPixels (narrow, narrow.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);

    button.setLookAndFeel (nullptr);
}
