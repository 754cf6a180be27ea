#pragma once

#include "ui/views/XYControlView.h"

#include <atomic>
#include <memory>

/*
    The filter pad's view: x is the cutoff on the note scale, y the resonance, linear in dB. In
    place of a handle it draws the filter's magnitude response, one value per pixel column, from
    the engine's own biquad coefficients at 44.1 kHz; while the engine publishes the modulated
    cutoff (as a note) and resonance (in dB) a second, darker curve shows them. A label in the top
    left reads out both values. Hold is on: a release leaves the parameters where they are.

    The frequency axis spans octaveCount octaves from minFrequency across the width, each column's
    frequency computed in floating point, so any width (even a few pixels) gives a smooth axis.
    The dB axis runs ± decibelRange; a response far below it (a notch's zero) is held at a finite
    floor below the view.

    filterType may be written by the editor on whatever thread reports the type parameter, so it
    is atomic; setFilterType also raises needsRepaint.
*/
class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void refresh() override;
    void setParameterFromProportion (float proportion, juce::RangedAudioParameter*, const ParameterAxis*) override;

    /** The editor's type write: the value rounded, where 1, 2 and 3 stay and anything else
        becomes 0 (low-pass); marks the view for a redraw. */
    void setFilterType (float typeValue);

    /** The response outline for cutoff fc (Hz) and resonance q (dB) at the view's current size. */
    juce::Path buildResponsePath (float fc, float q) const;

    /** "F: <Hz, no decimals>Hz / Q: <dB, 2 decimals>dB", without notification. */
    void updateValueLabel (float frequency, float resonance);

    /** The note scale of the parameter model: 17.31234 × ln(0.1223122 × f), −1500 for f ≤ 0. */
    static float noteOf (float frequency) noexcept;

    /** The frequency at proportion p of the axis on the note scale (what a drag writes to a
        cutoff): 0 for a note at or below −1500, held at note 1499 above. */
    static float frequencyAtProportion (float p, const ParameterAxis& axis) noexcept;

    /** The highest frequency drawn (Nyquist at 44.1 kHz × 200 / 201). */
    static constexpr double maximumFrequency = 22050.0 * 200.0 / 201.0;

    std::atomic<int> filterType { 0 };
    int stageCount = 1;
    float minFrequency = 12.0f;
    float octaveCount = 11.0f;
    float decibelRange = 24.0f;
    std::unique_ptr<juce::Label> valueLabel;
    juce::Path responsePath;
    juce::Path modulatedPath;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterView)
};
