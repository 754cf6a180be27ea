/*
 * Turns one channel's samples into column values and an outline: updatePeaks fills positions,
 * upper and lower from the visible range and direction, rebuildOutline lays them across the
 * visible part of the width, and paint draws the outline once in grey and once clipped to the
 * cursor stretch. updatePeaks has to run before the outline is rebuilt for new values to show.
 */
#include "ui/views/SampleWaveform.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

SampleWaveform::SampleWaveform (uint64_t displayPoints)
    : pointCount (displayPoints), positions ((size_t) displayPoints, 0.0f), upper ((size_t) displayPoints, 0.0f),
      lower ((size_t) displayPoints, 0.0f)
{
    outline.setUsingNonZeroWinding (true);
    setInterceptsMouseClicks (false, true);
}

void SampleWaveform::updatePeaks()
{
    if (samples == nullptr || sampleCount == 0 || pointCount == 0)
        return;
    const auto count = (float) sampleCount;
    // span is samples per column: 48000 samples over the whole range at 800 points gives 60.
    const float span = (visibleEnd - visibleStart) * count / (float) pointCount;
    if (! std::isfinite (span) || ! std::isfinite (visibleStart))
        return;
    // Reversed, column 0 starts at the mirrored start and steps back: visibleStart 0.25 of 1000
    // samples gives 750.
    const float base = reverse ? count * (1.0f - visibleStart) : count * visibleStart;
    const float step = reverse ? -span : span;

    for (size_t i = 0; i < (size_t) pointCount; ++i)
        positions[i] = base + (float) i * step;

    // Under two samples per column each column holds one interpolated value in upper; lower is
    // left as it was and the outline stays an open line.
    if (span < 2.0f)
    {
        interpolated = true;
        for (size_t i = 0; i < (size_t) pointCount; ++i)
        {
            const float p = positions[i];
            // Positions before the first or at or past the last sample hold the end values.
            if (p < 0.0f)
                upper[i] = samples[0];
            else if (p >= count - 1.0f)
                upper[i] = samples[sampleCount - 1];
            else
            {
                const auto k = (uint64_t) p;
                const float w = p - (float) k;
                upper[i] = (1.0f - w) * samples[k] + w * samples[k + 1];
            }
        }
        return;
    }

    interpolated = false;
    // Each column reads the n samples from k on (reversed: the n before k, the mirror of the
    // forward column). Every read is clamped into the sample, so a range an owner stretches past
    // its ends repeats the first or last value there. The clamped reads of a window are exactly
    // the samples between its clamped ends, which also keeps a huge window's cost bounded.
    const double n = std::floor ((double) span);
    const double lastIndex = (double) sampleCount - 1.0;
    for (size_t i = 0; i < (size_t) pointCount; ++i)
    {
        const double k = std::floor ((double) positions[i]);
        const double first = reverse ? k - n : k;
        const auto a = (size_t) std::clamp (first, 0.0, lastIndex);
        // With n 60 and k 100 a forward column reads samples 100 to 159, a reversed one 40 to 99.
        const auto b = (size_t) std::clamp (first + n - 1.0, 0.0, lastIndex);
        float high = samples[a], low = high;
        for (size_t j = a + 1; j <= b; ++j)
        {
            high = std::max (high, samples[j]);
            low = std::min (low, samples[j]);
        }
        upper[i] = high;
        lower[i] = low;
    }
}

void SampleWaveform::resized()
{
    needsNewOutline = true;
    repaint();
}

void SampleWaveform::rebuildOutline()
{
    outline.clear();
    if (pointCount == 0)
        return;

    const auto w = (float) getWidth();
    const float m = (float) getHeight() * 0.5f;
    // g is the x distance between columns: the visible part of the width over pointCount.
    const float g = (visibleEnd - visibleStart) * w / (float) pointCount;
    const float x0 = w * visibleStart;

    // Values scale by gain about mid height, so a value of 1 at gain 1 reaches the top edge.
    outline.startNewSubPath (x0, m - m * gain * upper[0]);
    for (size_t j = 1; j < (size_t) pointCount; ++j)
        outline.lineTo (x0 + (float) j * g, m - m * gain * upper[j]);

    if (interpolated)
        return;

    // The lower edge runs back from the last column to the first, closing the band into one shape
    // to fill.
    for (size_t j = (size_t) pointCount; j-- > 0;)
        outline.lineTo (x0 + (float) j * g, m - m * gain * lower[j]);
    outline.closeSubPath();
}

void SampleWaveform::paint (juce::Graphics& g)
{
    if (needsNewOutline)
    {
        needsNewOutline = false;
        rebuildOutline();
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    const float m = h * 0.5f;
    const juce::PathStrokeType stroke (scaledThinLineWidth (*this));

    // An interpolated outline is only stroked, since it encloses no area.
    g.setColour (juce::Colour (0xff555555));
    if (! interpolated)
        g.fillPath (outline);
    g.strokePath (outline, stroke);

    // The stretch between the first and second cursor again, in the accent gradient.
    g.reduceClipRegion ((int) (w * firstCursor), 0, (int) (w * std::max (secondCursor - firstCursor, 0.0f)),
                        getHeight());
    // Accent 0.2 heights above and below the middle, light at the middle; when the second cursor
    // is before the first the clip set above has no width and none of this shows.
    juce::ColourGradient gradient (juce::Colour (Palette::accent), 0.0f, m - 0.2f * h, juce::Colour (Palette::accent),
                                   0.0f, m + 0.2f * h, false);
    gradient.addColour (0.5, juce::Colour (Palette::light));
    g.setGradientFill (gradient);
    if (! interpolated)
        g.fillPath (outline);
    g.strokePath (outline, stroke);
}
