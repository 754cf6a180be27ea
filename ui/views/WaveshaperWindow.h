#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Parameter;

/*
    The transfer curve of one of twelve waveshapers, output against input over ±range, on a grid
    through 0 and ±1. The curve starts at the left edge at output −1 and ends at the right edge at
    output +1, so clipped shapers show their flat ends.

    With both host parameters bound, a left drag writes them: up and down moves parameter 0 by 100
    per grid unit, right and left moves parameter 1 by 1 per five eighths of the width. Each press
    opens an undo transaction once the window is attached; before that a press writes nothing.
    The settings (type, drive, ripple, level, range) are the view's own and keep their defaults.
    Message thread only.
*/
class WaveshaperWindow : public UIView
{
public:
    WaveshaperWindow() = default;
    ~WaveshaperWindow() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    static constexpr int typeCount = 12;

    /** The output of a shaper type for the input x; 0 for a type outside 0..11. The curve reads
        it at the inputs i / 62.5 for i in −100 .. 100. */
    static float transfer (int type, float x, float drive, float rippleDepth, float rippleRate) noexcept;

    /** Screen place of an input or output value. */
    float xOfInput (float x) const noexcept;
    float yOfOutput (float y) const noexcept;

    juce::AudioProcessorValueTreeState* tree = nullptr;
    Parameter* parameter0 = nullptr; // not owned
    Parameter* parameter1 = nullptr;
    juce::RangedAudioParameter* hostParameter0 = nullptr;
    juce::RangedAudioParameter* hostParameter1 = nullptr;
    int shaperType = 0;
    float level = 0.0f;
    float drive = 1.0f;
    float rippleDepth = 0.0f;
    float rippleRate = 0.0f;
    float range = 1.6f;
    juce::Path grid, levelLine, curve;
    juce::Point<int> pressPoint;
    float startValue0 = 0.0f, startValue1 = 0.0f;

private:
    ChangeGesture gesture; // the press's, to its release (or the window's deletion)

    void buildCurve();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperWindow)
};
