/*
 * Fills the pack panel from one directory's pack data and lays it out in proportion to the panel's
 * own size. The constructor builds the fixed parts once, including the web button's picture.
 * update then copies the name, description, image and web address and remembers the directory, so
 * refreshCount can recount its presets later without another update. A click goes to
 * openWebAddress, which checks the address again before the launcher sees it.
 */
#include "editor/browser/PresetPackInfoView.h"
#include "editor/browser/PackImage.h"
#include "ui/look/Palette.h"

#include "presets/PresetDirectory.h"
#include "ui/LayoutMetrics.h"
#include "ui/icons/IconPath.h"

namespace
{
constexpr int webButtonSize = 40;
}

// Drawn once into a transparent square of webButtonSize pixels; the button rescales it to whatever
// bounds resized gives it.
juce::Image PresetPackInfoView::makeWebButtonImage()
{
    const auto size = (float) webButtonSize;
    juce::Image image (juce::Image::ARGB, webButtonSize, webButtonSize, true);
    juce::Graphics g (image);

    g.setColour (juce::Colour (0xe61d1d1d));
    g.fillRoundedRectangle (0.0f, 0.0f, size, size, 8.0f);

    g.setColour (juce::Colour (Palette::accent));
    // The icon path is fitted to the whole square and stroked at a fourteenth of its side, about
    // 2.9 pixels at 40.
    g.strokePath (WebUrlPath().createPath (0.0f, 0.0f, size, size),
                  juce::PathStrokeType (size / 14.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    return image;
}

PresetPackInfoView::PresetPackInfoView (UrlLauncher& launcherIn) : launcher (launcherIn)
{
    packImage.setImagePlacement (juce::RectanglePlacement::centred);

    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setMinimumHorizontalScale (0.1f);
    countLabel.setJustificationType (juce::Justification::centred);
    countLabel.setColour (juce::Label::textColourId, juce::Colour (Palette::accent));
    descriptionLabel.setJustificationType (juce::Justification::horizontallyJustified);

    const auto picture = makeWebButtonImage();
    // The same picture serves the normal, hover and pressed states at opacity 1, 0.7 and 0.4, with
    // no overlay colour. The leading flags size the button to the picture now and rescale it,
    // keeping proportions, when resized sets new bounds.
    webButton.setImages (true, true, true, picture, 1.0f, juce::Colours::transparentBlack, picture, 0.7f,
                         juce::Colours::transparentBlack, picture, 0.4f, juce::Colours::transparentBlack, 0.0f);
    webButton.setLookAndFeel (&buttonLookAndFeel);
    webButton.onClick = [this] { openWebAddress(); };

    addAndMakeVisible (nameLabel);
    addAndMakeVisible (countLabel);
    addAndMakeVisible (descriptionLabel);
    addAndMakeVisible (packImage);
    addChildComponent (webButton); // shown only once a pack with a web page is shown
}

// The look and feel is declared after webButton, so it is destroyed first; clearing the button's
// pointer stops the button from holding a destroyed look and feel.
PresetPackInfoView::~PresetPackInfoView() { webButton.setLookAndFeel (nullptr); }

void PresetPackInfoView::update (const PresetDirectory* directory)
{
    // A null directory leaves everything as it was, including the directory that refreshCount
    // counts.
    if (directory == nullptr)
        return;

    // A pointer into the manager's directory, not a copy, so the pack texts are read again on each
    // update.
    packInfo = &directory->packInfo;
    shownDirectory = directory;

    // A pack without a valid image hides the image component rather than leaving the previous
    // pack's picture in view.
    if (const auto picture = PackImage::of (*directory); picture.isValid())
    {
        packImage.setImage (picture, juce::RectanglePlacement::centred);
        packImage.setVisible (true);
    }
    else
    {
        packImage.setVisible (false);
    }

    nameLabel.setText (packInfo->packName, juce::dontSendNotification);
    refreshCount();
    descriptionLabel.setText (packInfo->packDescription, juce::dontSendNotification);

    const auto address = packInfo->webURL.toString (true);

    // When the button is hidden, webAddress keeps its old value; openWebAddress refuses to open
    // anything while the button is hidden.
    if (address.isNotEmpty() && UrlLauncher::isOpenableAddress (address))
    {
        webAddress = address;
        webButton.setVisible (true);
    }
    else
    {
        webButton.setVisible (false);
    }
}

juce::String PresetPackInfoView::countText (size_t count)
{
    if (count == 0)
        return {};
    // The count goes through int64 to select one of String's integer constructors.
    return juce::String ((juce::int64) count) + (count == 1 ? " preset" : " presets");
}

void PresetPackInfoView::refreshCount()
{
    // The directory's own list, counted as it stands: it holds only live presets.
    if (shownDirectory != nullptr)
        countLabel.setText (countText (shownDirectory->presets.size()), juce::dontSendNotification);
}

// Both checks run again at click time, so a button hidden by a later update, or an address the
// launcher would not open, opens nothing.
void PresetPackInfoView::openWebAddress()
{
    if (webButton.isVisible() && UrlLauncher::isOpenableAddress (webAddress))
        launcher.open (webAddress);
}

void PresetPackInfoView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (Palette::background));
    // The corner radius is 1.5% of the height, so the rounding scales with the panel.
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.015f * (float) getHeight());
}

void PresetPackInfoView::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Every size is a fraction of the panel: a margin of 5% of the width on the left and top, an
    // inner width two margins narrower, and an inner height one margin plus a pixel shorter, each
    // cut to whole pixels. For a 300 by 600 panel, p is 15, iw is 270 and ih is 584.
    const float p = 0.05f * w;
    const auto iw = (float) (int) (w - 2.0f * p);
    const auto ih = (float) (int) (h - p - 1.0f);
    const auto px = (float) (int) p;

    // In that example s is 91.8, t is 60, a is about 3.7 and b is about 20.2.
    const float s = 0.34f * iw; // the square image zone
    const float t = 0.1f * h;   // the text height unit
    const float a = 0.04f * s;
    const float b = 0.22f * s;

    auto font = getUIFont (*this);
    font.setHeight (0.9f * t);
    nameLabel.setFont (font);
    font.setHeight (0.6f * t);
    countLabel.setFont (font);
    descriptionLabel.setFont (font);

    // The image is inset by a on every side of its square: at 18, 18, 84 by 84 in the example.
    const int imagePosition = (int) (px + a);
    const int imageSize = (int) (s - 2.0f * a);
    packImage.setBounds (imagePosition, imagePosition, imageSize, imageSize);

    // The button sits inside the image's bottom-right corner: at 86, 86, 15 by 15 in the example.
    const int buttonPosition = (int) (px + s - b);
    const int buttonSize = (int) (b - 1.2f * a);
    webButton.setBounds (buttonPosition, buttonPosition, buttonSize, buttonSize);

    // Name and count share the column to the right of the square. The name is as tall as the
    // square, and the count is one text unit tall at the square's bottom, over the lower part of
    // the name.
    nameLabel.setBounds ((int) (px + s), (int) px, (int) (iw - s), (int) s);
    countLabel.setBounds ((int) (px + s), (int) (px + s - t), (int) (iw - s), (int) t);
    // The description spans the inner width under the square and leaves the bottom 16% of the
    // inner height empty: 398 pixels tall in the example.
    descriptionLabel.setBounds ((int) px, (int) (px + s), (int) iw, (int) (ih - s - 0.1f * ih - 0.06f * ih));
}
