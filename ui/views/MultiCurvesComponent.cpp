/*
 * The animation timer calls update each frame, and update feeds the frame's milliseconds to
 * advance, which adds them to elapsedMs unless paused. resized caches the centre line, x spacing
 * and phase step that buildCurve needs, so it must run before the first paint. buildCurve turns
 * elapsedMs, row and curve index into one sine outline. paint fills a faint background, strokes
 * rows and curves from last to first so that lower indices end up on top, and then draws a white
 * border.
 */
#include "ui/views/MultiCurvesComponent.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"

#include <cmath>

MultiCurvesComponent::MultiCurvesComponent()
{
    setOpaque (false);
    // Each pair holds the bright colour at 0 and a darker one at 1; paint picks between them by
    // the row's parity.
    for (const juce::uint32 argb : { Palette::accent, Palette::green, Palette::orange, Palette::red })
        curveColours.push_back ({ juce::Colour (argb), juce::Colour (argb).darker (0.4f) });
    setFramesPerSecond (60);
}

void MultiCurvesComponent::update() { advance ((float) getMillisecondsSinceLastUpdate()); }

void MultiCurvesComponent::advance (float milliseconds)
{
    if (! isPaused)
        elapsedMs += milliseconds;
}

void MultiCurvesComponent::mouseDown (const juce::MouseEvent&) { isPaused = ! isPaused; }

void MultiCurvesComponent::resized()
{
    // Integer halving keeps the centre on a whole pixel: a height of 101 gives 50.
    centreY = (float) (getHeight() / 2);
    xStep = (float) getWidth() / pointCount;
    // Two full cycles (4π) spread over pointCount steps.
    phaseStep = halfTurn * 2.0f * 2.0f / pointCount;
}

juce::Colour MultiCurvesComponent::backgroundColour() const
{
    return juce::Colour (Palette::accent)
        .darker (0.4f)
        .brighter ((30.0f - brightness) / 10.0f)
        .withAlpha ((juce::uint8) 0x0d);
}

juce::Path MultiCurvesComponent::buildCurve (int i, int j) const
{
    // At speed 5 this is √5 / 30 × 0.4 ≈ 0.030 points per millisecond, about 30 points a second.
    const float s = std::pow (speed, 0.5f) / 30.0f * elapsedMs * 0.4f; // scroll offset in points
    // Row 1, drawn first, takes frontAmplitude (1.0); every other row takes backAmplitude (0.4)
    // unless allFrontAmplitude is set.
    const float a = (i == 1 || allFrontAmplitude) ? frontAmplitude : backAmplitude;
    // Row 1 starts −0.6π out of phase, and each curve in a row adds a further −0.1π.
    const float rowPhase =
        halfTurn * 2.0f
        * (-rowPhaseSpread * (float) i * 0.5f + (-curvePhaseSpread * (float) j * 0.5f) / (float) curvesPerRow);

    juce::Path path;
    path.startNewSubPath (0.0f, centreY);
    // k runs 0..70 inclusive, so the last point lands exactly at the width and the path closes
    // back onto the centre line.
    for (int k = 0; (float) k <= pointCount; ++k)
    {
        const float phase = rowPhase + ((float) k - s) * phaseStep;
        path.lineTo ((float) k * xStep, std::sin (phase) * centreY * a + centreY);
    }
    path.lineTo ((float) getWidth(), centreY);
    return path;
}

void MultiCurvesComponent::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour());
    g.fillRect (0, 0, getWidth(), getHeight());

    const float t = scaledThinLineWidth (*this);
    const juce::PathStrokeType stroke ((extraLineWidth + 1.0f) * t, juce::PathStrokeType::mitered,
                                       juce::PathStrokeType::butt);
    for (int i = rowCount - 1; i >= 0; --i)
    {
        for (int j = curvesPerRow - 1; j >= 0; --j)
        {
            g.setColour (curveColours[(size_t) j % curveColours.size()][(size_t) i % 2]);
            g.strokePath (buildCurve (i, j), stroke);
        }
    }

    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), std::trunc (t));
}
