#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/UIView.h"
#include "ui/views/dynamics/DynamicsScale.h"

#include <juce_audio_processors/juce_audio_processors.h>

/*
    The transfer curve of a two-threshold dynamics processor on a 60 dB scale: below the lower
    threshold the curve falls at the lower slope (expansion), above the upper one it flattens to
    the upper slope (compression), with a knee at each; where the knees would overlap both end at
    their meeting point. A level bar from element 0 of the display slot fills the area under the
    curve while the owner's level switch is on.

    A vertical drag moves both thresholds together by the dB the pointer moved, each kept in
    -60..0 dB and the lower never above the upper. A press before attach, or with either threshold
    missing from the tree state, is ignored; the right button belongs to the owning control.

    The owning control calls refreshDrawnValues() on every tick and repaints when it answers true.
    Message thread only.
*/
class DoubleCompressorWindow : public UIView
{
public:
    DoubleCompressorWindow() = default;
    ~DoubleCompressorWindow() override = default;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Copies the settings, both thresholds and the published level into the drawn values;
        answers (and leaves in needsRepaint) whether any changed. */
    bool refreshDrawnValues();

    /** The transfer curve from the left edge to the right edge, at the view's size. */
    juce::Path buildCurve() const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    juce::RangedAudioParameter* upperParameter = nullptr;
    juce::RangedAudioParameter* lowerParameter = nullptr;
    EngineOutputSlot levelSource; // element 0: the level in dB
    float upperSlopeSetting = 0.5f, lowerSlopeSetting = 2.0f;
    float upperThreshold = 0.0f, lowerThreshold = 0.0f;
    float upperSlope = 0.5f, lowerSlope = 2.0f;
    bool needsRepaint = false;
    const bool* showLevel = nullptr; // the owner's level switch; without one the level shows
    float knee = 4.0f, kneeSetting = 4.0f;
    bool lowerEnabled = true, lowerEnabledSetting = true;
    float level = 0.0f;
    float rangeDb = Dynamics::rangeDb;
    Dynamics::ThresholdDrag drag;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleCompressorWindow)
};
