/*
 * Builds the envelope outline from the four slider positions and paints it as a translucent fill
 * under a thin rounded stroke. The path is rebuilt on every paint, so an owner only writes the
 * members and repaints.
 */
#include "ui/views/ADSRShape.h"

#include "ui/LayoutMetrics.h"

ADSRShape::ADSRShape() { setInterceptsMouseClicks (false, false); }

juce::Path ADSRShape::createOutline (float width, float height) const
{
    const float q = width / 4.0f;
    const float ax = q * attack;
    const float dx = ax + q * decay;
    const float sy = (1.0f - sustain) * height;
    const float sx = dx + q; // the plateau always spans a quarter
    // Example: width 400, attack 0.5, decay 0.5, sustain 0.5, release 1 gives q 100, ax 50, dx
    // 100, sy half the height, sx 200 and rx 400, so the release slope ends at the right edge.
    const float rx = sx + (width - sx) * release;

    juce::Path p;
    p.startNewSubPath (0.0f, height);
    p.lineTo (ax, 0.0f);
    p.lineTo (dx, sy);
    p.lineTo (sx, sy);
    p.lineTo (rx, height);
    p.closeSubPath();
    return p;
}

void ADSRShape::paint (juce::Graphics& g)
{
    const auto outline = createOutline ((float) getWidth(), (float) getHeight());

    g.setColour (juce::Colour (fillColour));
    g.fillPath (outline);

    g.setColour (juce::Colour (strokeColour));
    g.strokePath (outline, juce::PathStrokeType (scaledThinLineWidth (*this), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
}
