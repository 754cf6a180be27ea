/*
 * Draws a compressor's transfer curve from five values copied out of the engine's display slot and
 * turns a left drag into writes of two parameters. readSources refreshes the drawn copies on each
 * tick, and paint builds the curve at the current size and passes it with the level share to
 * Dynamics::paintTransferCurve. A press opens an undo transaction and records both parameters'
 * normalised starting values; every drag writes from those starts plus the pointer's offset, and
 * the release ends the gesture.
 */
#include "ui/views/dynamics/CompressorWindow.h"

#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"
#include "ui/views/dynamics/DynamicsScale.h"

#include <cmath>

bool CompressorWindow::readSources()
{
    // Listed in the slot's element order 0..4.
    float* const drawn[] = { &threshold, &slope, &knee, &level, &gain };
    bool changed = false;
    for (int i = 0; i < 5; ++i)
    {
        const float v = sources.read (i);
        if (v != *drawn[i])
        {
            *drawn[i] = v;
            changed = true;
        }
    }
    return changed;
}

double CompressorWindow::levelFill (float levelValue) noexcept
{
    // Level 100 gives (1 − 1) × 1.5 = 0, so a fill of 1; level 60 gives 0.5 × 1.5 = 0.75, so 0.25;
    // at 46.67 or below the inner value reaches 1 and the fill is 0.
    return 1.0 - juce::jlimit (0.0, 1.0, (1.0 - ((double) levelValue - 20.0) / 80.0) * 1.5);
}

juce::Path CompressorWindow::buildCurve() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // The threshold as a scale position: -30 dB gives 0.5; the knee and gain become scale units
    // too.
    const float e = (threshold + Dynamics::rangeDb) / Dynamics::rangeDb;
    const float k = knee / Dynamics::rangeDb;
    const float b = h * gain / Dynamics::rangeDb;

    juce::Path curve;
    curve.startNewSubPath (0.0f, h - b);
    curve.lineTo (w * (e - k), h * (1.0f - (e - k)) - b);
    curve.quadraticTo (w * e, h * (1.0f - e) - b, w * (e + k), h * (1.0f - e - k * slope) - b);
    // Above the knee the output rises by slope per unit of input, so at the right edge it stands e
    // + (1 − e) × slope up the scale, less the gain offset.
    curve.lineTo (w, h * (1.0f - e) * (1.0f - slope) - b);
    return curve;
}

void CompressorWindow::paint (juce::Graphics& g)
{
    Dynamics::paintTransferCurve (g, *this, buildCurve(), (float) getWidth(), (float) getHeight(),
                                  juce::Colour (0xffffffff), colour, colour.withAlpha ((juce::uint8) 0x33),
                                  levelFill (level));
}

void CompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    dragging = firstParameter != nullptr && secondParameter != nullptr;
    if (! dragging)
        return;

    beginUndoTransaction (treeState);

    mouseDownX = e.getPosition().x;
    mouseDownY = e.getPosition().y;
    // The current plain value, snapped to the parameter's range, as 0..1.
    const auto startOf = [] (const juce::RangedAudioParameter& p)
    { return p.convertTo0to1 (p.getNormalisableRange().snapToLegalValue (readPlainValue (p))); };
    firstStart = startOf (*firstParameter);
    secondStart = startOf (*secondParameter);
}

void CompressorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || ! dragging || firstParameter == nullptr || secondParameter == nullptr)
        return;

    // About 1/√2, projecting the pointer's move onto the two diagonals.
    constexpr float k = 0.7071f;
    const float d = std::sqrt ((float) (getWidth() * getWidth() + getHeight() * getHeight()));
    if (d <= 0.0f)
        return;

    const auto dx = (float) (e.getPosition().x - mouseDownX);
    const auto dy = (float) (e.getPosition().y - mouseDownY);
    // Up-right is positive dx and negative dy; on a square view a sweep along the whole diagonal
    // (dx = W, dy = -H) adds exactly 1.
    const float first = juce::jlimit (0.0f, 1.0f, firstStart + k * (dx - dy) / d);
    // Halving the divisor doubles the rate across the diagonal.
    const float second = juce::jlimit (0.0f, 1.0f, secondStart + k * (dx + dy) / (d * 0.5f));
    gesture.write (*firstParameter, firstParameter->convertFrom0to1 (first));
    gesture.write (*secondParameter, secondParameter->convertFrom0to1 (second));
}

void CompressorWindow::mouseUp (const juce::MouseEvent&) { gesture.end(); }
