/*
 * Paints a browser row and its left-hand icon, and rebinds the row whenever the list box reuses it
 * for another object. bind gives the icon button the same object and decides whether it takes
 * clicks. A star click turns the toggle's new state into the preset's favourite flag and then
 * tells the delegate. paint places the name, and any tag, to the right of the square icon that
 * resized places.
 */
#include "editor/browser/BrowserListBoxItem.h"

#include "editor/browser/PackImage.h"
#include "presets/Preset.h"
#include "ui/LayoutMetrics.h"
#include "ui/icons/IconPath.h"

#include <algorithm>

void BrowserItemButton::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    auto colour = juce::Colour (0xffffffff);
    juce::Path path;

    // The static casts here rely on objectType matching the object's concrete class.
    if (object->objectType == PresetObject::directoryObject)
    {
        const auto& directory = static_cast<const PresetDirectory&> (*object);

        switch (directory.getKind())
        {
            case userDirectoryKind:
                // An invalid image draws nothing, and the path stays empty, so the final stroke
                // adds nothing either.
                if (const auto picture = PackImage::of (directory); picture.isValid())
                    g.drawImage (picture, 0, 0, getWidth(), getHeight(), 0, 0, picture.getWidth(), picture.getHeight());
                break;

            case favouritesDirectoryKind:
                // The star is centred at (h/2, h/2), which assumes a square button. For example, h
                // = 20 gives an inner radius of 3 and an outer radius of 7.
                path.addStar ({ 0.5f * h, 0.5f * h }, 5, 0.15f * h, 0.35f * h, 0.0f);
                g.setColour (colour);
                g.fillPath (path);
                break;

            case packDirectoryKind: path = PresetPackPath().createPath (0.0f, 0.0f, w, h); break;

            default: break;
        }
    }
    else
    {
        const auto& preset = static_cast<const Preset&> (*object);

        if (isOver() || isDown())
            colour = colour.darker (0.2f);

        path = StarPath().createPath (0.0f, 0.0f, w, h);
        g.setColour (colour);

        // The outline is stroked below in every case, so a non-favourite shows a hollow star and a
        // favourite a filled one.
        if (preset.favourite)
            g.fillPath (path);
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (scaledThinLineWidth (*this), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::butt));
}

BrowserListBoxItem::BrowserListBoxItem (BrowserListBoxItemDelegate* delegateIn)
    : delegate (delegateIn), starButton (std::make_unique<BrowserItemButton>())
{
    addAndMakeVisible (*starButton);
    setInterceptsMouseClicks (false, true);
    starButton->onClick = [this] { starClicked(); };
}

void BrowserListBoxItem::bind (PresetObject* objectIn, const juce::String& tagIn)
{
    object = objectIn;
    tag = tagIn;
    starButton->object = objectIn;
    repaint();

    if (object == nullptr)
        return;

    if (object->objectType == PresetObject::directoryObject)
    {
        // The icon is a picture, never a toggle: a click on it selects the directory's row.
        starButton->setEnabled (false);
        starButton->setInterceptsMouseClicks (false, false);
    }
    else
    {
        starButton->setEnabled (true);
        starButton->setInterceptsMouseClicks (true, true);
        // No notification is sent, so rebinding a row never runs starClicked or changes a preset.
        starButton->setToggleState (static_cast<Preset*> (object)->favourite, juce::dontSendNotification);
    }

    starButton->repaint();
}

void BrowserListBoxItem::starClicked()
{
    // Directory rows and empty rows are ignored here, even if the toggle flipped.
    if (object == nullptr || object->objectType != PresetObject::presetObject)
        return;

    auto* preset = static_cast<Preset*> (object);
    // By the time onClick runs, the click has already flipped the toggle, so its state is the
    // wanted new value.
    preset->setFavourite (starButton->getToggleState());

    if (delegate != nullptr)
        delegate->favouriteToggled (preset);
}

void BrowserListBoxItem::paint (juce::Graphics& g)
{
    if (object == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    // s is the icon's side. For example, h = 24 gives s = 22, and the name then starts at x = 28.
    const auto s = (float) (h - 2);

    auto font = getUIFont (*this);
    int nameWidth = (int) ((float) (w - 6) - s);

    if (tag.isNotEmpty())
    {
        // The directory's name, smaller and dimmer, at the right; the name gives way to it.
        auto tagFont = font;
        tagFont.setHeight (0.55f * (float) h);
        // The tag is at most half the name's room. With w = 300 and h = 24, nameWidth is 272 and
        // the tag is capped at 136; the name then loses the tag's width plus a 4-pixel gap.
        const int tagWidth = std::min (tagFont.getStringWidth (tag) + 8, nameWidth / 2);
        g.setFont (tagFont);
        g.setColour (juce::Colour (0xb3ffffff));
        g.drawText (tag, w - 4 - tagWidth, 1, tagWidth, h - 2, juce::Justification::right, true);
        nameWidth -= tagWidth + 4;
    }

    font.setHeight (0.75f * (float) h);
    g.setFont (font);
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (object->name, (int) (s + 6.0f), 1, nameWidth, h - 2, juce::Justification::left, true);
}

void BrowserListBoxItem::resized()
{
    // A square icon at the left, inset by the row's one-pixel frame.
    const auto s = (float) (getHeight() - 2);
    starButton->setBounds (1, 1, (int) s, (int) s);
}
