#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

/*
    The transfer curve of a single-threshold compressor on a 60 dB scale (0 dB at the top right),
    with its knee and a level bar under the curve. The engine publishes the five drawn values as
    elements 0..4 of one display slot: threshold (dB), slope (output dB per input dB above the
    knee), knee (dB either side of the threshold), level (meter units, dB + 100) and make-up gain
    (dB, raising the whole curve). The owning control calls readSources() on every tick and
    repaints on a change; an absent slot, or elements past its end, read as 0, which draws the
    plain diagonal and no bar.

    A diagonal drag edits two parameters: along the 1:1 line (towards the top right) the first,
    across it (towards the bottom right) the second at twice the rate. A press before the control
    attached, or with either parameter missing from the tree state, is ignored, as is the right
    button, which belongs to the control. Message thread only.
*/
class CompressorWindow : public UIView
{
public:
    CompressorWindow() = default;
    ~CompressorWindow() override = default;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Copies the five published values; answers whether any changed. */
    bool readSources();

    /** The transfer curve from (0, H − gain) to the right edge, at the view's size. */
    juce::Path buildCurve() const;

    /** The share of the width the level bar fills: 0 at a level of 46.67 or less, 1 at 100. */
    static double levelFill (float level) noexcept;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    EngineOutputSlot sources; // elements 0..4 as above
    juce::RangedAudioParameter* firstParameter = nullptr;
    juce::RangedAudioParameter* secondParameter = nullptr;
    float threshold = 0.0f, slope = 0.0f, knee = 0.0f, level = 0.0f, gain = 0.0f;
    int mouseDownX = 0, mouseDownY = 0;
    float firstStart = 0.0f, secondStart = 1.0f;

private:
    bool dragging = false; // a left press with both parameters bound
    ChangeGesture gesture; // the press's, to its release (or the window's deletion)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorWindow)
};
