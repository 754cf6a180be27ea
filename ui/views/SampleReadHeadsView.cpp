/*
 * Draws the owner's two lists in order: every head as a full-height line, then every dot centred
 * in its lane and moved up or down by its offset, so dots lie over the lines.
 */
#include "ui/views/SampleReadHeadsView.h"

#include "ui/LayoutMetrics.h"

SampleReadHeadsView::SampleReadHeadsView() { setInterceptsMouseClicks (false, true); }

void SampleReadHeadsView::resized() { repaint(); }

void SampleReadHeadsView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const juce::Colour white (0xffffffff);

    for (const auto& head : heads)
    {
        g.setColour (white.withAlpha (juce::jlimit (0.0f, 1.0f, head.level)));
        g.drawLine (w * head.position, 0.0f, w * head.position, h, 1.5f * t);
    }

    // Lanes are whole pixels high; without lanes there is nowhere to put a dot.
    if (laneCount == 0)
        return;

    // The lane height is an integer division, so a height of 101 over 2 lanes gives lanes of 50
    // and dot centres at 25 and 75.
    const auto lane = (float) ((uint64_t) getHeight() / laneCount);
    const float d = 10.0f * t;
    for (const auto& dot : dots)
    {
        const float x = w * dot.position;
        const float y = ((float) dot.lane + 0.5f) * lane + dot.offset * lane * 0.4f;
        g.setColour (white.withAlpha (juce::jlimit (0.0f, 1.0f, dot.level)));
        g.fillEllipse (x - d * 0.5f, y - d * 0.5f, d, d);
    }
}
