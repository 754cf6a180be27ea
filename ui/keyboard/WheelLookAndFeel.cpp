#include "ui/keyboard/WheelLookAndFeel.h"
#include "ui/look/Palette.h"

namespace
{
const juce::Colour accent (Palette::accent);
}

float WheelLookAndFeel::thumbTop (double value, float h) noexcept
{
    const float thumbHeight = 2.0f * (0.1f * h);
    return (float) ((1.0 - value) * (double) (h - thumbHeight));
}

void WheelLookAndFeel::drawLinearSlider (juce::Graphics& g, int, int, int width, int height, float, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The value, not the framework's pixel position: the thumb's travel is the slider's height
    // less the thumb, so 0 and 1 put it flush with the ends.
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (accent.withAlpha ((juce::uint8) 0x33));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    const float thumbHeight = 2.0f * (0.1f * h);
    g.setColour (accent.darker (0.1f));
    g.fillRoundedRectangle (0.0f, thumbTop (slider.getValue(), h), w, thumbHeight, 2.0f);
}

juce::Slider::SliderLayout WheelLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, 0, slider.getWidth(), slider.getHeight() };
    return layout;
}
