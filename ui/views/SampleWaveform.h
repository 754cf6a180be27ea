#pragma once

#include "ui/views/UIView.h"

#include <cstdint>
#include <vector>

/*
    One channel of a sample as an outline of peak values over the part that is visible, one
    column per display point. Every position here is a fraction of the whole sample; the owner
    lays the waveform out at the zoomed width of the whole sample, so the outline only spans the
    visible range (visibleStart .. visibleEnd) of it.

    While a column covers two samples or more it shows their maximum and minimum (a filled
    outline); once zoomed closer than that it shows one linearly interpolated value per column (a
    plain line). Reversed, the columns run from the end of the sample towards its start. The
    stretch between the first and second cursor is drawn again in the accent gradient.

    The owner supplies the samples (pointer and count), sets the fields directly and raises the
    two flags; paint rebuilds the outline only when needsNewOutline is set. A waveform without
    samples draws a flat line at mid height. Message thread only.
*/
class SampleWaveform : public UIView
{
public:
    explicit SampleWaveform (uint64_t displayPoints = 800);
    ~SampleWaveform() override = default;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Reads the column values for the current samples, range and direction. */
    void updatePeaks();

    const float* samples = nullptr; // not owned
    uint64_t sampleCount = 0;
    float gain = 1.0f; // linear
    bool reverse = false;
    uint64_t pointCount;
    std::vector<float> positions, upper, lower; // pointCount each: read position in samples, values
    bool interpolated = false;
    float visibleStart = 0.0f, visibleEnd = 1.0f;
    float firstCursor = 0.0f, secondCursor = 1.0f;
    juce::Path outline;
    bool needsRepaint = false;
    bool needsNewOutline = true;

private:
    void rebuildOutline();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWaveform)
};
