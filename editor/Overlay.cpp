#include "editor/Overlay.h"
#include "ui/look/Palette.h"

void Overlay::mouseDown (const juce::MouseEvent& event)
{
    if (! contentBounds.contains (event.getPosition()))
        setVisible (false);
}

void Overlay::paint (juce::Graphics& g)
{
    // The corner follows the content's height, so a panel keeps its look at every editor size.
    g.setColour (getBackdropColour());
    g.fillRoundedRectangle (contentBounds.toFloat(), 0.015f * (float) contentBounds.getHeight());
}

void Overlay::resized() { contentBounds = getLocalBounds(); }

juce::Colour Overlay::getBackdropColour() const
{
    const auto opacity = juce::jlimit (0.0f, 1.0f, backdropOpacity);
    return juce::Colour (Palette::background).withAlpha ((juce::uint8) juce::roundToInt (opacity * 255.0f));
}
