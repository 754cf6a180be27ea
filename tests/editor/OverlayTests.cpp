/*
 * Exercises the Overlay base and the AboutOverlay built on it without a window: presses go
 * straight to mouseDown and pixels come from snapshots. A press inside contentBounds keeps an
 * overlay shown, while one outside hides it. The backdrop colour is drawn only over the content,
 * and its alpha comes from backdropOpacity clamped to 0..1. The About panel is checked at 640 ×
 * 360 for layout, fonts and colours. It is also checked for showing either the parsed app icon or
 * a plain image, and for handing its link's address to a recording URL launcher.
 */
#include "PexisBinaryData.h"
#include "editor/AboutOverlay.h"
#include "ui/GuiTestHarness.h"
#include "ui/ProductInfo.h"
#include "ui/RecordingUrlLauncher.h"

#include <gtest/gtest.h>

namespace
{
    // An overlay whose content is a smaller box inside it, as the control value editor's is.
struct BoxedOverlay : Overlay
{
    void resized() override
    {
        // The base sets contentBounds to the whole overlay, as the plain overlay below shows, so
        // the smaller box must be set after it.
        Overlay::resized();
        contentBounds = { 100, 50, 200, 100 };
    }
};

std::unique_ptr<juce::XmlElement> appIcon()
{
    // Reads the app's SVG icon from the embedded binary data as a parsed XML tree.
    return juce::XmlDocument::parse (juce::String::fromUTF8 (PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize));
}

void pressAt (juce::Component& overlay, int x, int y)
{
    overlay.mouseDown (Gui::MouseEvents::make (overlay, { (float) x, (float) y }, Gui::MouseEvents::left()));
}
}

TEST (EditorOverlay, APressOutsideTheContentHidesTheOverlayAndOneInsideDoesNot)
{
    struct Case
    {
        int x, y;
        bool staysVisible;
    };
    // Content (100, 50, 200, 100): left and top edges belong to it, right and bottom do not.
    const Case cases[] = {
        { 100, 50, true },   { 299, 149, true }, { 200, 100, true },  { 99, 100, false },
        { 300, 100, false }, { 200, 49, false }, { 200, 150, false }, { 0, 0, false },
    };

    BoxedOverlay overlay;
    overlay.setSize (400, 200);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.x << ", " << c.y);
        // Shown again before each press, since an earlier press outside hid it.
        overlay.setVisible (true);
        pressAt (overlay, c.x, c.y);
        EXPECT_EQ (overlay.isVisible(), c.staysVisible);
    }
}

TEST (EditorOverlay, TheBackdropCoversTheContentOnly)
{
    BoxedOverlay overlay;
    overlay.backdropOpacity = 0.95f;
    overlay.setSize (400, 200);
    const auto image = Gui::snapshot (overlay, "overlay-boxed");

    // 0.95 × 255 = 242.25, rounded.
    EXPECT_EQ (overlay.getBackdropColour(), juce::Colour (0xf21d1d1d));
    // (200, 100) is the content's centre.
    EXPECT_TRUE (Gui::near (image.getPixelAt (200, 100), juce::Colour (0xf21d1d1d)))
        << Gui::hex (image.getPixelAt (200, 100));
    // (50, 100) lies left of the content box and (200, 160) below it, so both stay transparent.
    EXPECT_EQ (image.getPixelAt (50, 100).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (200, 160).getAlpha(), 0);

    // A plain overlay's content is the whole of it; opacities outside 0..1 are clamped.
    Overlay plain;
    plain.setSize (300, 100);
    EXPECT_EQ (plain.contentBounds, juce::Rectangle<int> (0, 0, 300, 100));
    // 1.7 is clamped to 1, giving an alpha of 0xff; -0.3 is clamped to 0, giving an alpha of 0.
    plain.backdropOpacity = 1.7f;
    EXPECT_EQ (plain.getBackdropColour(), juce::Colour (0xff1d1d1d));
    plain.backdropOpacity = -0.3f;
    EXPECT_EQ (plain.getBackdropColour(), juce::Colour (0x001d1d1d));
}

TEST (EditorOverlay, TheAboutPanelAt640By360)
{
    RecordingUrlLauncher launcher;
    const auto icon = appIcon();
    AboutOverlay about (icon.get(), {}, launcher);
    about.setSize (640, 360);

    EXPECT_EQ (about.linkButton.getBounds(), juce::Rectangle<int> (0, 328, 640, 40));
    EXPECT_EQ (about.logoPanel.getBounds(), juce::Rectangle<int> (0, 0, 640, 180));
    EXPECT_EQ (about.logoButton.getBounds(), juce::Rectangle<int> (287, 0, 64, 64));
    EXPECT_EQ (about.logoImage.getBounds(), juce::Rectangle<int> (287, 0, 64, 64));
    EXPECT_EQ (about.nameLabel.getBounds(), juce::Rectangle<int> (0, 64, 640, 45));
    EXPECT_EQ (about.versionLabel.getBounds(), juce::Rectangle<int> (0, 101, 640, 22));

    // With an icon, the logo is the icon's button; the image is never added.
    EXPECT_EQ (about.logoButton.getParentComponent(), &about.logoPanel);
    EXPECT_EQ (about.logoImage.getParentComponent(), nullptr);
    ASSERT_NE (about.logoDrawable, nullptr);
    EXPECT_NE (about.logoButton.getNormalImage(), nullptr);

    EXPECT_EQ (about.nameLabel.getText(), "VORNAK Pexis");
    EXPECT_EQ (about.versionLabel.getText(), juce::String (ProductInfo::versionPrefix) + "1.5.0");
    EXPECT_EQ (about.nameLabel.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (about.versionLabel.findColour (juce::Label::textColourId), juce::Colour (0xff00b8f8));
    EXPECT_EQ (about.linkButton.findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xff00b8f8));
    EXPECT_TRUE (about.nameLabel.getJustificationType() == juce::Justification::centred);

    // The name in the bold face at 0.55 × 64.8, the version in the light face at 0.4 × 64.8.
    const auto nameFont = about.nameLabel.getFont();
    EXPECT_TRUE (nameFont.getTypefacePtr()->getName().startsWith ("Oswald")) << nameFont.getTypefacePtr()->getName();
    EXPECT_TRUE (nameFont.getTypefacePtr()->getStyle().contains ("Bold")) << nameFont.getTypefacePtr()->getStyle();
    // 0.55 × 64.8 = 35.64 and 0.4 × 64.8 = 25.92, each within a thousandth.
    EXPECT_NEAR (nameFont.getHeight(), 0.55f * 64.8f, 1.0e-3f);
    const auto versionFont = about.versionLabel.getFont();
    EXPECT_FALSE (versionFont.getTypefacePtr()->getStyle().contains ("Bold"));
    EXPECT_NEAR (versionFont.getHeight(), 0.4f * 64.8f, 1.0e-3f);
}

TEST (EditorOverlay, TheAboutPanelIsDrawnOverItsDarkBackdropAndStaysOpenWhenPressed)
{
    RecordingUrlLauncher launcher;
    const auto icon = appIcon();
    AboutOverlay about (icon.get(), {}, launcher);
    about.setSize (640, 360);
    about.setVisible (true);

    const auto image = Gui::snapshot (about, "about-overlay-640x360");
    // 0.85 × 255 = 216.75, rounded: 217 = 0xd9. An empty spot between the version and the link.
    EXPECT_EQ (about.getBackdropColour(), juce::Colour (0xd91d1d1d));
    EXPECT_TRUE (Gui::near (image.getPixelAt (40, 250), juce::Colour (0xd91d1d1d)))
        << Gui::hex (image.getPixelAt (40, 250));

    // Something of each part shows: the icon's blue frame, the white name, the blue version and link.
    const auto blue = [] (juce::Colour c) { return c.getAlpha() > 200 && Gui::near (c, juce::Colour (0xff00b8f8), 40); };
    const auto white = [] (juce::Colour c)
    { return c.getAlpha() > 200 && c.getBrightness() > 0.9f && c.getSaturation() < 0.1f; };
    // The regions follow the bounds from the layout test: the logo box, the name's band, the
    // version's band below it and the link strip down to the bottom edge.
    EXPECT_GT (Gui::countPixels (image, { 287, 0, 64, 64 }, blue), 50);
    EXPECT_GT (Gui::countPixels (image, { 0, 64, 640, 40 }, white), 200);
    EXPECT_GT (Gui::countPixels (image, { 0, 104, 640, 19 }, blue), 50);
    EXPECT_GT (Gui::countPixels (image, { 0, 328, 640, 32 }, blue), 50);

    // The whole panel is content: no press on it closes it, only the header's toggles do.
    for (const auto at : { juce::Point<int> (0, 0), juce::Point<int> (40, 250), juce::Point<int> (639, 359) })
    {
        // Two corners and the empty spot; each press lands inside the content, which is the whole
        // panel.
        pressAt (about, at.x, at.y);
        EXPECT_TRUE (about.isVisible()) << at.toString();
    }
}

TEST (EditorOverlay, WithoutAnIconTheAboutPanelShowsItsImage)
{
    RecordingUrlLauncher launcher;
    juce::Image picture (juce::Image::ARGB, 32, 32, true);
    picture.clear (picture.getBounds(), juce::Colours::orange);

    // A null icon makes the panel use the given 32 × 32 orange picture.
    AboutOverlay about (nullptr, picture, launcher);
    about.setSize (640, 360);
    EXPECT_EQ (about.logoDrawable, nullptr);
    EXPECT_EQ (about.logoImage.getParentComponent(), &about.logoPanel);
    EXPECT_EQ (about.logoButton.getParentComponent(), nullptr);
    EXPECT_EQ (about.logoImage.getBounds(), juce::Rectangle<int> (287, 0, 64, 64));

    const auto image = Gui::snapshot (about, "about-overlay-image");
    // (319, 32) is the middle of the 64 × 64 logo box starting at x 287: 287 + 32 = 319.
    EXPECT_TRUE (Gui::near (image.getPixelAt (319, 32), juce::Colours::orange, 2))
        << Gui::hex (image.getPixelAt (319, 32));
}

TEST (EditorOverlay, TheAboutLinkOpensTheProductPageThroughTheLauncher)
{
    RecordingUrlLauncher launcher;
    AboutOverlay about (nullptr, {}, launcher);
    about.setSize (640, 360);

    EXPECT_EQ (about.linkButton.getButtonText(), ProductInfo::linkText);
    about.linkButton.triggerClick();
    // JUCE's triggerClick delivers the click asynchronously, so the launcher is polled while
    // messages are pumped.
    ASSERT_TRUE (Gui::pumpUntil ([&] { return ! launcher.addresses.empty(); }));
    // One click records exactly one address.
    ASSERT_EQ (launcher.addresses.size(), 1u);
    EXPECT_EQ (launcher.addresses[0], ProductInfo::webAddress);
    EXPECT_TRUE (UrlLauncher::isOpenableAddress (launcher.addresses[0]));
}
