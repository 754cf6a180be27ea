#include "PexisBinaryData.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

#include <set>

// The editor's three vector pictures (made by tools/images/make_icons.py): each must parse as
// XML and as an SVG drawable with its view box, and draw something inside it. The PNGs show them
// on the header's background at the sizes the editor uses.

namespace
{
struct Artwork
{
    const char* name;
    const char* data;
    int size;
    const char* viewBox;
    float viewSize;
};

const Artwork artworks[] = {
    { "APP.svg", PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize, "0 0 400 400", 400.0f },
    { "LOGO.svg", PexisBinaryData::LOGO_svg, PexisBinaryData::LOGO_svgSize, "0 0 177.79 177.79", 177.79f },
    { "HELP.svg", PexisBinaryData::HELP_svg, PexisBinaryData::HELP_svgSize, "0 0 24 24", 24.0f },
};

const juce::Colour headerBackground (0xff1d1d1d);

    // The drawable fitted into a square of `side` pixels on the header's background.
juce::Image render (juce::Drawable& drawable, int side, const juce::String& name)
{
    return Gui::paintImage (side, side, name,
                            [&] (juce::Graphics& g)
                            {
                                g.fillAll (headerBackground);
                                drawable.drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) side, (float) side),
                                                     juce::RectanglePlacement::stretchToFit, 1.0f);
                            });
}
}

TEST (UiArtwork, EachDocumentParsesWithItsViewBoxAndDrawsInsideIt)
{
    for (const auto& art : artworks)
    {
        SCOPED_TRACE (art.name);
        // Embedded under its file name, as the design finds it.
        int size = 0;
        EXPECT_EQ (PexisBinaryData::getNamedResource (juce::String (art.name).replaceCharacter ('.', '_').toRawUTF8(),
                                                      size),
                   art.data);

        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (art.data, art.size));
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("svg"));
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), art.viewBox);

        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        // Strokes may reach half their width past the path, never past the view box.
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_FALSE (bounds.isEmpty());
        EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, art.viewSize, art.viewSize).expanded (0.01f).contains (bounds))
            << bounds.toString();

        // Drawn at the header's button size and large: a good share of the square is picture.
        for (const int side : { 47, 200 })
        {
            const auto image = render (*drawable, side,
                                       "artwork-" + juce::String (art.name).upToFirstOccurrenceOf (".", false, false)
                                           + "-" + juce::String (side));
            const int drawn = Gui::countPixels (image, image.getBounds(),
                                                [] (juce::Colour c) { return ! Gui::near (c, headerBackground, 8); });
            EXPECT_GT (drawn, side * side / 10) << side;
        }
    }
}

TEST (UiArtwork, TheLogoHasSeveralColoursAndTheIconsAreWhiteOnTheHeader)
{
    auto drawableOf = [] (const Artwork& art)
    {
        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (art.data, art.size));
        return juce::Drawable::createFromSVG (*xml);
    };

    // The logo: every section colour of the interface shows somewhere.
    const auto logo = render (*drawableOf (artworks[1]), 200, "artwork-LOGO-colours");
    std::set<juce::uint32> found;
    for (const juce::uint32 colour : { 0xff54bd61u, 0xffffa600u, 0xffff6759u, 0xffffcc00u, 0xff00b8f8u })
        if (Gui::countPixels (logo, logo.getBounds(),
                              [&] (juce::Colour c) { return Gui::near (c, juce::Colour (colour), 2); })
            > 100)
            found.insert (colour);
    EXPECT_EQ (found.size(), 5u);

    // The help icon is white lines on the dark header.
    const auto help = render (*drawableOf (artworks[2]), 96, "artwork-HELP-96");
    EXPECT_GT (Gui::countPixels (help, help.getBounds(),
                                 [] (juce::Colour c) { return Gui::near (c, juce::Colours::white, 2); }),
               300);
    EXPECT_EQ (Gui::countPixels (help, help.getBounds(), [] (juce::Colour c) { return c.getSaturation() > 0.1f; }), 0);
}
