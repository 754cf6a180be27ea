/*
 * An about panel: a logo, the product's name and version, and a web link over a dimmed backdrop.
 * The constructor picks the logo (a button drawn from the SVG icon when one is given, else the
 * image), adds the parts and sets their texts and colours once. resized() then places everything
 * and sizes the fonts, all derived from the panel's height.
 */
#include "editor/AboutOverlay.h"
#include "ui/look/Palette.h"

#include "PexisFontData.h"
#include "ui/ProductInfo.h"
#include "ui/look/PresetButtonLookAndFeel.h"

namespace
{
const juce::Colour nameColour (0xffffffff);
const juce::Colour accentColour (Palette::accent);
}

juce::Typeface::Ptr getAboutNameTypeface()
{
    // Built once from the embedded font bytes and shared by every overlay through this
    // function-local static.
    static const juce::Typeface::Ptr typeface =
        juce::Typeface::createSystemTypefaceFor (PexisFontData::OswaldBold_ttf,
                                                 (size_t) PexisFontData::OswaldBold_ttfSize);
    return typeface;
}

AboutOverlay::AboutOverlay (const juce::XmlElement* appIconSvg, const juce::Image& aboutImage, UrlLauncher& launcher)
    : linkButton (ProductInfo::linkText, ProductInfo::webAddress, launcher)
{
    backdropOpacity = 0.85f;

    // Only the chosen logo component is added to the panel, though resized() gives both the same
    // bounds.
    juce::Component* logo = &logoImage;
    if (appIconSvg != nullptr)
    {
        logoDrawable = juce::Drawable::createFromSVG (*appIconSvg);
        logoButton.setImages (logoDrawable.get());
        logo = &logoButton;
    }
    else
    {
        logoImage.setImage (aboutImage, juce::RectanglePlacement::centred);
    }

    logoPanel.addAndMakeVisible (*logo);
    addAndMakeVisible (logoPanel);
    logoPanel.addAndMakeVisible (nameLabel);
    logoPanel.addAndMakeVisible (versionLabel);
    addAndMakeVisible (linkButton);

    nameLabel.setText (ProductInfo::name, juce::dontSendNotification);
    nameLabel.setColour (juce::Label::textColourId, nameColour);
    nameLabel.setJustificationType (juce::Justification::centred);

    versionLabel.setText (juce::String (ProductInfo::versionPrefix) + ProductInfo::version, juce::dontSendNotification);
    versionLabel.setColour (juce::Label::textColourId, accentColour);
    versionLabel.setJustificationType (juce::Justification::centred);

    linkButton.setColour (juce::HyperlinkButton::textColourId, accentColour);
}

AboutOverlay::~AboutOverlay() = default;

void AboutOverlay::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // The whole panel is content: a press anywhere on it leaves it open.
    contentBounds = { 0, 0, w, h };

    const int hh = h / 9;
    // The link's top sits 0.8 of its height above the bottom: with h = 450, hh = 50 and y = 410.
    linkButton.setBounds (0, (int) ((float) h - 0.8f * (float) hh), w, hh);

    logoPanel.setBounds (0, 0, w, h / 2);

    // Fonts follow the logo size: with h = 500 the logo is 90 px, the version and link 36 px and
    // the name 49.5 px.
    const float logoSize = 0.18f * (float) h;
    const int logoX = (int) ((float) (logoPanel.getWidth() / 2) - 0.5f * logoSize);
    logoImage.setBounds (logoX, 0, (int) logoSize, (int) logoSize);
    logoButton.setBounds (logoX, 0, (int) logoSize, (int) logoSize);

    // logoButton has the same bounds as logoImage, so this works for either logo.
    nameLabel.setBounds (0, logoButton.getBottom(), w, (h / 2) / 4);
    // Pulled up 8 px so it sits close under the name.
    versionLabel.setBounds (0, nameLabel.getBottom() - 8, w, (h / 2) / 8);

    juce::Font light (getPresetButtonTypeface());
    light.setHeight (0.4f * logoSize);
    versionLabel.setFont (light);
    linkButton.setFont (light, true, juce::Justification::horizontallyCentred);

    juce::Font bold (getAboutNameTypeface());
    bold.setHeight (0.55f * logoSize);
    if (nameLabel.getFont() != bold)
        nameLabel.setFont (bold);
}
