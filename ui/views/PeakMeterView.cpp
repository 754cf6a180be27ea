/*
 * getBarBounds divides the track into one or two columns. levelFor maps a published value to a bar
 * level, and getFillBounds turns that level into the filled rectangle for the current orientation.
 * paint draws each column's background, pulsing or faint, and then the fill from lastValues, but
 * only while the slot exists.
 */
#include "ui/views/PeakMeterView.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

juce::Rectangle<float> PeakMeterView::getBarBounds (int bar) const
{
    const int n = stereo ? 2 : 1;
    int trackWidth = getWidth();
    // Narrowing applies only to vertical bars.
    if (narrow && ! horizontal)
        trackWidth = (int) ((float) trackWidth * 0.6f);

    const float gap = 2.0f * scaledThinLineWidth (*this);
    // Width 50, narrow, stereo, gap 2: the track is 30 wide, offset 10, with bars 14 wide at x 10
    // and 26.
    const float barWidth = ((float) trackWidth - (float) (n - 1) * gap) / (float) n;
    const float x = (barWidth + gap) * (float) bar + (float) ((getWidth() - trackWidth) / 2);
    return { x, 0.0f, barWidth, (float) getHeight() };
}

float PeakMeterView::levelFor (float v) const
{
    if (decibel)
        return (float) std::min (std::max ((1.0 - ((double) v - 20.0) / 80.0) * 1.5, 0.0), 1.0);
    return bipolar ? juce::jlimit (-1.0f, 1.0f, v) : juce::jlimit (0.0f, 1.0f, v);
}

juce::Rectangle<float> PeakMeterView::getFillBounds (int bar, float v) const
{
    const auto column = getBarBounds (bar);
    const float x = column.getX(), b = column.getWidth(), h = (float) getHeight();
    float level = levelFor (v);

    if (horizontal)
        return { x, 0.0f, level * b, h };

    float span = h, y0 = 0.0f;
    if (bipolar)
    {
        span = h / 2.0f;
        // Negating the level makes positive values fill upward from the middle: 0.5 in a bar 100
        // high fills y 25..50.
        level = -level;
        y0 = h / 2.0f;
    }
    else if (inverted)
    {
        // Level 0.375 becomes −0.625, so 62.5 % of the bar fills up from the bottom.
        level -= 1.0f;
        y0 = h;
    }

    if (level < 0.0f)
    {
        const float filled = -span * level;
        return { x, y0 - filled, b, filled };
    }
    return { x, y0, b, span * level };
}

void PeakMeterView::paint (juce::Graphics& g)
{
    const int n = stereo ? 2 : 1;
    for (int i = 0; i < n; ++i)
    {
        const auto column = getBarBounds (i);
        if (pulsing)
            g.setColour (juce::Colours::white.withAlpha ((float) ((std::cos (pulseCounter * 0.016) + 1.0) * 0.2 + 0.2)));
        else
            g.setColour (colour.withAlpha ((juce::uint8) 0x26));
        g.fillRect (column);

        if (! values.exists())
            continue;

        g.setColour (colour);
        g.fillRect (getFillBounds (i, lastValues[i]));
    }
}
