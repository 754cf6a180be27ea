#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The look of the pitch and modulation wheels: a faint accent track over the whole slider and a
    solid thumb a fifth of its height, at the top for the value 1 and at the bottom for 0. The
    slider has no text box; the track fills the slider. Everything else is the framework's.
*/
class WheelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    WheelLookAndFeel() = default;
    ~WheelLookAndFeel() override = default;

    /** Top of the thumb in a slider of height h at value v. */
    static float thumbTop (double value, float height) noexcept;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelLookAndFeel)
};
