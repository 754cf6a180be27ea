#pragma once

#include "ui/look/CommonLookAndFeel.h"

#include <string>
#include <vector>

/*
    The look of the kit's knobs and linear sliders.

    A knob is a ring of 324 degrees whose 36-degree gap turns with the value, a pointer dot inside
    the gap, the value text (or a small icon) in the middle and, while the engine modulates the
    parameter, an arc outside the ring from the set value to the modulated one. A linear slider is
    a gradient bar with a thin modulation strip, a white frame and the value text beside the bar's
    end.

    The three paths are a cache keyed by the slider's value and the drawing bounds: they are built
    on the first paint after either changes, or after the owner clears them (which it does when
    the engine's modulation state changes). Geometry lives in pure functions (createKnobTrack,
    createKnobModulationArc, createKnobIcon) so it can be checked without painting.

    Owners write the public members directly and repaint. Message thread only.
*/
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    SliderLookAndFeel() = default;
    ~SliderLookAndFeel() override = default;

    juce::String valueText;          // shown instead of the value when not empty
    std::vector<std::string> labels; // texts by integer value: v shows labels[trunc(v)]
    bool drawIcon = false;           // a knob shows the icon named by iconName instead of text
    bool bipolar = false;            // a horizontal bar grows from the middle, with a handle and no text
    std::string iconName;
    float cachedValue = 0.0f;
    bool isModulated = false;        // the engine reports the parameter modulated at present
    float modulatedValue = 0.0f;     // the engine's value, a proportion 0..1 of the range
    int cachedX = 0, cachedY = 0, cachedWidth = 0, cachedHeight = 0;
    juce::Path trackPath;            // the bar, or the ring with its pointer dot
    juce::Path iconPath;
    juce::Path modulationPath;       // the strip or the arc

    /** The text a slider shows: valueText, else its label, else the parameter's text for the
        value, else nothing. A value whose label index lies outside the list shows nothing. */
    std::string getValueText (juce::Slider&) const;

    /** Empties the three cached paths, so the next paint rebuilds them. */
    void clearPaths();

    //==============================================================================================
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    //==============================================================================================
    /** The knob's ring (radius r0 − thick) as the first sub-path and its pointer dot as the
        second, turned so that gap and dot point at `angle` (radians clockwise from twelve). */
    static juce::Path createKnobTrack (float cx, float cy, int r0, float thick, float angle);

    /** The modulation arc at radius r0 − 0.4 × thick, from the value's angle to the modulated
        value's: `delta` is modulated minus set value as proportions, `span` the knob's sweep. */
    static juce::Path createKnobModulationArc (float cx, float cy, int r0, float thick, float angle, float span,
                                               float delta);

    /** The knob icon named `name` for value v in the knob's box; an empty path for a name that is
        no icon, and for a value at which the icon has no finite shape. */
    static juce::Path createKnobIcon (const std::string& name, double v, int x, int y, int width, int height);

private:
    void updatePathCache (juce::Slider&, int x, int y, int width, int height);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
