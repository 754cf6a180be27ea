#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/UIView.h"

/*
    One or two level bars from a display value the engine publishes: the output meter ("Peak",
    two levels in dB + 100) or an LFO display (one value in -1..1, drawn bipolar).

    With `decibel`, a value v maps to level min(max((1 - (v - 20) / 80) x 1.5, 0), 1), so the
    displayed loudness 1 - level is 0 at or below 46.67 (-53.3 dB) and 1 at 100 (0 dB), linear in
    dB between. An `inverted` bar rises from the bottom by that loudness; otherwise the level
    hangs from the top. A `bipolar` bar grows up or down from the middle; a `horizontal` one grows
    rightwards. `narrow` bars share the middle 60 % of the width.

    The owning meter control compares the published values with lastValues on every tick and
    repaints only on a change (or while pulsing); paint draws lastValues, the levels that tick
    took, and only the background while there is no slot. The flags are written directly by the
    editor. Message thread only.
*/
class PeakMeterView : public UIView
{
public:
    PeakMeterView() = default;
    ~PeakMeterView() override = default;

    void paint (juce::Graphics&) override;

    /** Bar i's column (its background), in view coordinates. */
    juce::Rectangle<float> getBarBounds (int bar) const;

    /** The filled part of bar i for value v. */
    juce::Rectangle<float> getFillBounds (int bar, float v) const;

    /** Value to bar level: dB + 100 mapped as above, else clamped to -1..1 (bipolar) or 0..1. */
    float levelFor (float v) const;

    bool stereo = false;
    bool narrow = true;
    bool bipolar = false;
    bool decibel = true;
    bool inverted = false;
    bool horizontal = false;
    EngineOutputSlot values; // the display entry's slot, set by the control's attach
    float lastValues[2] = { -1.0f, -1.0f };
    bool lastStereo = false;
    bool pulsing = false;
    int pulseCounter = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterView)
};
