/*
 * Lamps sit top to bottom, each circle centred in an equal slice of the height. The colour maps a
 * level of 0..1 to an opacity of 0.4..1, and paint draws every lamp from these two helpers.
 */
#include "ui/views/LEDView.h"

#include <algorithm>

LEDView::LEDView() : levels (1, 0.0f) {}

void LEDView::setCount (int lampCount)
{
    count = std::max (1, lampCount);
    levels.assign ((size_t) count, 0.0f);
}

juce::Rectangle<float> LEDView::getLampBounds (int lamp) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float share = h / (float) count;
    // Width 20, height 90 and 3 lamps: share 30, d = min(12, 30) = 12, so lamp 1 sits at (4, 39).
    const float d = std::min (w * 0.6f, share);
    return { (w - d) * 0.5f, (float) lamp * share + (share - d) * 0.5f, d, d };
}

juce::Colour LEDView::getLampColour (int lamp) const
{
    const float level = lamp >= 0 && lamp < (int) levels.size() ? levels[(size_t) lamp] : 0.0f;
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, level * 0.6f + 0.4f));
}

void LEDView::paint (juce::Graphics& g)
{
    for (int i = 0; i < count; ++i)
    {
        g.setColour (getLampColour (i));
        g.fillEllipse (getLampBounds (i));
    }
}
