#pragma once

#include "editor/Overlay.h"
#include "ui/UrlLauncher.h"
#include "ui/widgets/LaunchingLinkButton.h"

/*
    The About panel: the application icon (or, for a design without one, its About image) above
    the product name and version, and at the bottom a link to the product's web page. Its content
    area is the whole panel, so a press on it never closes it; the header's toggle buttons do.

    The upper half of the panel holds the logo, the name in Oswald Bold and the version in the
    light face, all sized from the panel's height; the version label overlaps the name label by
    8 pixels so the two read as one block.
*/
class AboutOverlay : public Overlay
{
public:
    /** appIconSvg: the design's application icon as a parsed SVG document, or null; aboutImage
        is shown in its place when it is null. The link opens the product's web address through
        `launcher`. */
    AboutOverlay (const juce::XmlElement* appIconSvg, const juce::Image& aboutImage,
                  UrlLauncher& launcher = getSystemUrlLauncher());
    ~AboutOverlay() override;

    void resized() override;

    juce::Component logoPanel;
    std::unique_ptr<juce::Drawable> logoDrawable; // from the application icon; null without one
    juce::DrawableButton logoButton { {}, juce::DrawableButton::ImageStretched };
    juce::ImageComponent logoImage;
    juce::Label nameLabel;
    juce::Label versionLabel;
    LaunchingLinkButton linkButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};

/** The bold interface face (embedded Oswald Bold), made once on first use: the About panel's
    product name. */
juce::Typeface::Ptr getAboutNameTypeface();
