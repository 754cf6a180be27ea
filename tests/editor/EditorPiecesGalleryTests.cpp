/*
 * Builds one opaque Sheet that owns real header and browser widgets, paints pre-rendered icon
 * images and white vector paths over a dark fill, then snapshots it to an image. The test fills
 * the sheet's widget list, image list and path list before the snapshot. Paint draws the fill,
 * then the images, then the paths, and the child widgets draw above all three. The layout metrics
 * must be written before any widget is built, and they are reset at the end. Each checked area
 * must then hold more than 40 pixels that differ from the fill.
 */
#include "PexisBinaryData.h"
#include "editor/AboutOverlay.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/ProductInfo.h"
#include "ui/RecordingUrlLauncher.h"
#include "ui/icons/IconPath.h"
#include "ui/look/PresetButtonLookAndFeel.h"

#include <gtest/gtest.h>

// The header's pieces and the About panel on one dark sheet at the product's size (a 590-pixel
// window with keyboard), written as editor-pieces-gallery.png for a person to look at: the
// application icon, the name button, the preset-name button in its states, the update button, the
// dice, undo and redo images, help and logo, the browser's small icons and toggles, and the About
// panel. The checks only make sure each piece drew something.

namespace
{
// The sheet's fill, also given to the buttons as background and on-colour, so those parts count as
// "nothing drawn" in the pixel check.
const juce::Colour panel (0xff1d1d1d);

struct Sheet : juce::Component
{
    Sheet() { setOpaque (true); }
    ~Sheet() override
    {
        // Widgets are detached from their look-and-feel here, before `owned` destroys them,
        // because the looks are objects of the test whose lifetimes the sheet does not control.
        for (auto* b : looked)
            b->setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (panel);
        // Images are stretched into their areas, and paths are drawn over them in white.
        for (const auto& [image, area] : images)
            g.drawImage (image, area.toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colours::white);
        for (const auto& [path, filled] : paths)
            filled ? g.fillPath (path) : g.strokePath (path, juce::PathStrokeType (1.5f));
    }

    // Takes ownership of the widget, places it and shows it. It records the widget for detaching
    // only when a look was given; nullptr means the default look.
    template <typename Widget>
    Widget& add (std::unique_ptr<Widget> widget, juce::LookAndFeel* look, juce::Rectangle<int> bounds)
    {
        auto& w = *widget;
        if (look != nullptr)
        {
            w.setLookAndFeel (look);
            looked.push_back (&w);
        }
        w.setBounds (bounds);
        addAndMakeVisible (w);
        owned.push_back (std::move (widget));
        return w;
    }

    // Keeps the widgets alive for the sheet's lifetime; `looked` holds non-owning pointers into
    // the same set.
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<juce::Component*> looked;
    // Filled by the test; paint reads these at snapshot time, so they must be complete before it.
    std::vector<std::pair<juce::Image, juce::Rectangle<int>>> images;
    // The flag chooses a filled path over a 1.5-pixel outline.
    std::vector<std::pair<juce::Path, bool>> paths;
};

std::unique_ptr<juce::Drawable> drawableOf (const char* data, int size)
{
    // The embedded SVG bytes are read as UTF-8 text, then turned into a drawable.
    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    return juce::Drawable::createFromSVG (*xml);
}
}

TEST (EditorPiecesGallery, TheHeaderPiecesAndTheAboutPanelOnOneSheet)
{
    ASSERT_TRUE (LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (LayoutMetrics::detached().writeCurrentHeight (590.0f));

    PresetButtonLookAndFeel presetLook;
    AppNameButtonLookAndFeel appNameLook;
    RecordingUrlLauncher launcher;
    // Parsed once and kept for the whole test, because the About panel receives only a raw pointer
    // to it.
    const auto appIconXml =
        juce::XmlDocument::parse (juce::String::fromUTF8 (PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize));

    Sheet sheet;
    // 1400 × 520 holds every placed piece: the rightmost ends at 1347 + 47 = 1394, the lowest at
    // 140 + 360 = 500.
    sheet.setSize (1400, 520);

    // Header row, at the header's sizes (47-pixel buttons).
    auto appIcon = std::make_unique<juce::DrawableButton> ("APP", juce::DrawableButton::ImageStretched);
    appIcon->setImages (drawableOf (PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize).get());
    sheet.add (std::move (appIcon), nullptr, { 7, 5, 47, 47 });

    auto appName = std::make_unique<juce::TextButton>();
    // Transparent background and on-text leave the drawing to the name button's look-and-feel.
    appName->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    appName->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00000000));
    appName->setColour (juce::TextButton::buttonOnColourId, panel);
    sheet.add (std::move (appName), &appNameLook, { 58, 5, 463, 47 });

    auto presetName = [&] (const juce::String& text, bool enabled, juce::Rectangle<int> bounds)
    {
        auto b = std::make_unique<juce::TextButton> (text);
        b->setColour (juce::TextButton::buttonColourId, panel);
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));
        b->setColour (juce::TextButton::buttonOnColourId, panel);
        b->setEnabled (enabled);
        sheet.add (std::move (b), &presetLook, bounds);
    };
    // The same preset name in two states, stacked at y 5 and y 62: enabled, then disabled with the
    // asterisk.
    presetName ("Bass Sequence", true, { 555, 5, 287, 47 });
    presetName ("*Bass Sequence", false, { 555, 62, 287, 47 });

    auto update = std::make_unique<juce::TextButton> (ProductInfo::updateLabel);
    update->setColour (juce::TextButton::buttonColourId, juce::Colour (0xffff6759));
    update->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff6759));
    update->setColour (juce::TextButton::buttonOnColourId, panel);
    sheet.add (std::move (update), &presetLook, { 58, 62, 463, 47 });

    // Built once: redo at x 1024 is this same path mirrored.
    const auto undoPath = UndoPath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    sheet.images.push_back (
        { renderIconImage (DicePath().createPath (0.0f, 0.0f, 100.0f, 100.0f), 100.0f, 1.0f), { 902, 5, 47, 47 } });
    sheet.images.push_back ({ renderIconImage (undoPath, 100.0f, 1.5f), { 977, 5, 47, 47 } });
    sheet.images.push_back (
        { renderIconImage (mirroredAcrossVerticalCentre (undoPath, 100.0f), 100.0f, 1.5f), { 1024, 5, 47, 47 } });

    auto help = std::make_unique<juce::DrawableButton> ("Help", juce::DrawableButton::ImageStretched);
    help->setImages (drawableOf (PexisBinaryData::HELP_svg, PexisBinaryData::HELP_svgSize).get());
    sheet.add (std::move (help), nullptr, { 1300, 16, 23, 23 });
    auto website = std::make_unique<juce::DrawableButton> ("Website", juce::DrawableButton::ImageStretched);
    website->setImages (drawableOf (PexisBinaryData::LOGO_svg, PexisBinaryData::LOGO_svgSize).get());
    sheet.add (std::move (website), nullptr, { 1347, 5, 47, 47 });

    // The browser's small icons (a row of 30 pixels) and toggles.
    const auto placed = [] (juce::Path path, float x, float y)
    {
        // The path is taken by value, so only the copy is moved into place.
        path.applyTransform (juce::AffineTransform::translation (x, y));
        return path;
    };
    sheet.paths.push_back ({ placed (StarPath().createPath (0.0f, 0.0f, 60.0f, 30.0f), 900.0f, 70.0f), true });
    sheet.paths.push_back ({ placed (PresetPackPath().createPath (0.0f, 0.0f, 30.0f, 30.0f), 940.0f, 70.0f), false });
    sheet.paths.push_back ({ placed (WebUrlPath().createPath (0.0f, 0.0f, 30.0f, 30.0f), 980.0f, 70.0f), false });

    for (int i = 0; i < 3; ++i)
    {
        // Three toggles 90 pixels apart: x 1030, 1120 and 1210, the last ending at 1294.
        auto t = std::make_unique<juce::ToggleButton> (juce::StringArray { "Bass", "Keys", "Lead" }[i]);
        t->setColour (juce::TextButton::buttonColourId, panel);
        t->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff00b8f8));
        t->setColour (juce::TextButton::textColourOffId, i == 2 ? juce::Colour (0x00000000) : juce::Colour (0xff808080));
        // Only the middle toggle starts on, so both on and off states appear.
        t->setToggleState (i == 1, juce::dontSendNotification);
        sheet.add (std::move (t), &presetLook, { 1030 + 90 * i, 68, 84, 32 });
    }

    // The About panel below, at 640 × 360.
    auto about = std::make_unique<AboutOverlay> (appIconXml.get(), juce::Image(), launcher);
    about->setVisible (true);
    sheet.add (std::move (about), nullptr, { 380, 140, 640, 360 });

    // Writes the named PNG and returns the image that the checks read.
    const auto image = Gui::snapshot (sheet, "editor-pieces-gallery");
    const auto drew = [&] (juce::Rectangle<int> area)
    { return Gui::countPixels (image, area, [] (juce::Colour c) { return ! Gui::near (c, panel, 6); }); };
    // Mostly the placed bounds. The name button is checked only in its first 200 pixels. Undo and
    // redo share one area, 977 + 94 = 1071 = 1024 + 47, and the browser paths share another, 900
    // to 1010.
    for (const auto area : { juce::Rectangle<int> (7, 5, 47, 47), juce::Rectangle<int> (58, 5, 200, 47),
                             juce::Rectangle<int> (555, 5, 287, 47), juce::Rectangle<int> (58, 62, 463, 47),
                             juce::Rectangle<int> (902, 5, 47, 47), juce::Rectangle<int> (977, 5, 94, 47),
                             juce::Rectangle<int> (1300, 16, 23, 23), juce::Rectangle<int> (1347, 5, 47, 47),
                             juce::Rectangle<int> (900, 70, 110, 30), juce::Rectangle<int> (1030, 68, 264, 32),
                             juce::Rectangle<int> (380, 140, 640, 360) })
        EXPECT_GT (drew (area), 40) << area.toString();

    // Returns the metrics written at the start to their load-time state for later tests.
    LayoutMetrics::resetForTesting();
}
