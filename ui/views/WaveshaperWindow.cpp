/*
 * Draws a waveshaper's transfer curve and turns left drags into relative changes of two host
 * parameters. transfer() is a pure function of its arguments. buildCurve() samples it through
 * xOfInput() and yOfOutput(), which map values to pixels so that ±range spans the view. paint()
 * builds the grid once per size and rebuilds the level line and the curve on every call from the
 * current members. A press records the pointer and both parameters' plain values, and each drag
 * writes them offset by the distance moved, through a gesture that mouseUp ends.
 */
#include "ui/views/WaveshaperWindow.h"

#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979f;

bool beyondOne (float x) noexcept { return x < -1.0f || x > 1.0f; }
}

float WaveshaperWindow::transfer (int type, float x, float drive, float rippleDepth, float rippleRate) noexcept
{
    const float k = 10.0f * drive + 0.5f;
    float y = 0.0f;
    bool ripple = true;

    switch (type)
    {
        case 0: y = beyondOne (x) ? (x < 0.0f ? -1.0f : 1.0f) : x; break;
        case 1: y = beyondOne (x) ? (x < 0.0f ? -1.0f : 1.0f) : 1.5f * (x - x * x * x * 0.33333334f); break;
        // Normalised so that x = 1 gives exactly 1; with drive 1, k = 10.5.
        case 2: y = std::tanh (k * x) / std::tanh (k); break;
        // An odd exponential saturator; with k = 10.5 it reaches 1 − e^−10.5 at x = 1, just short
        // of 1.
        case 3: y = x > 0.0f ? 1.0f - std::exp (-k * x) : std::exp (k * x) - 1.0f; break;
        // Not clamped: beyond ±1 the sine turns back down, so x = 1.6 gives about 0.59.
        case 4: y = std::sin (x * pi / 2.0f); break;
        // Cases 5 to 8 are the Chebyshev polynomials T2 to T5 inside ±1. Outside that range the
        // even ones read 1 and the odd ones read the sign of x.
        case 5: y = beyondOne (x) ? 1.0f : 2.0f * x * x - 1.0f; break;
        case 6: y = beyondOne (x) ? (x < 0.0f ? -1.0f : 1.0f) : 4.0f * x * x * x - 3.0f * x; break;
        case 7: y = beyondOne (x) ? 1.0f : 8.0f * x * x * x * x - 8.0f * x * x + 1.0f; break;
        case 8:
        {
            const float x3 = x * x * x;
            y = beyondOne (x) ? (x < 0.0f ? -1.0f : 1.0f) : 16.0f * x3 * x * x - 20.0f * x3 + 5.0f * x;
            break;
        }
        case 9:
        {
            const float b = -0.98f * drive;
            // Drive 0 gives b = 0 and the identity. Drive 1 gives 1.98 x / (0.02 + 1.96 |x|),
            // which still reaches 1 at x = 1.
            y = (1.0f - b) * x / (b - 2.0f * b * std::abs (x) + 1.0f);
            break;
        }
        case 10:
        {
            const float p = 1.0f - 0.75f * drive;
            // A power curve mirrored for negative inputs: drive 1 gives p = 0.25, so x = 0.5 maps
            // to about 0.84.
            y = x >= 0.0f ? std::pow (x, p) : -std::pow (-x, p);
            ripple = false;
            break;
        }
        case 11:
        {
            const float g = 1.0f - (std::atan (2.0f * x + 1.0f) / std::atan (2.0f) + 1.0f) * 0.15f * drive;
            const float ks = 4.0f * drive + 1.0f;
            const float s = std::atan (ks * x) / ((0.1f * drive + 1.0f) * std::atan (ks));
            y = g * s;
            // A raised-cosine bump over the inputs 0 .. 0.528 (the curve's points 0 .. 33).
            if (x >= 0.0f && x <= 0.528f)
                y += 0.26f * drive * (1.0f - std::cos (6.0f * pi * x / 1.6f));
            ripple = false;
            break;
        }
        default: return 0.0f;
    }

    if (ripple)
        y += 0.3f * rippleDepth * std::sin ((5.0f * rippleRate + 0.1f) * 15.707964f * y);
    return y;
}

float WaveshaperWindow::xOfInput (float x) const noexcept
{
    const auto w = (float) getWidth();
    // Example: with range 1.6, an input of 1 lands at w / 2 + w / 3.2, which is 0.8125 of the
    // width.
    return w / 2.0f + x * w / (2.0f * range);
}

float WaveshaperWindow::yOfOutput (float y) const noexcept
{
    const auto h = (float) getHeight();
    // Screen y grows downward, so a positive output is subtracted from the centre.
    return h / 2.0f - y * h / (2.0f * range);
}

void WaveshaperWindow::resized()
{
    grid.clear();
    levelLine.clear();
    curve.clear();
}

void WaveshaperWindow::buildCurve()
{
    curve.clear();
    // An unknown type leaves the curve empty, so paint strokes nothing for it.
    if (shaperType < 0 || shaperType >= typeCount)
        return;

    curve.startNewSubPath (0.0f, yOfOutput (-1.0f));
    for (int i = -100; i <= 100; ++i)
    {
        // Inputs run from −1.6 to 1.6 in steps of 0.016; with the default range both ends fall on
        // the view's edges.
        const float x = (float) i / 62.5f;
        curve.lineTo (xOfInput (x), yOfOutput (transfer (shaperType, x, drive, rippleDepth, rippleRate)));
    }
    curve.lineTo ((float) getWidth(), yOfOutput (1.0f));
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);

    if (grid.isEmpty())
    {
        for (float v : { 0.0f, -1.0f, 1.0f })
        {
            grid.startNewSubPath (xOfInput (v), 0.0f);
            grid.lineTo (xOfInput (v), h);
            grid.startNewSubPath (0.0f, yOfOutput (v));
            grid.lineTo (w, yOfOutput (v));
        }
    }
    g.setColour (juce::Colour (0xff808080));
    g.strokePath (grid, juce::PathStrokeType (0.5f * t));

    // The level line is drawn only once parameter 0 is bound, and it sits at the view's own level
    // member.
    if (hostParameter0 != nullptr)
    {
        levelLine.clear();
        levelLine.startNewSubPath (0.0f, yOfOutput (level));
        levelLine.lineTo (w, yOfOutput (level));
        g.setColour (juce::Colours::white);
        g.strokePath (levelLine, juce::PathStrokeType (t));
    }

    // Rebuilt on every paint, so a change to the type, drive or ripple shows on the next repaint
    // without clearing anything.
    buildCurve();
    g.setColour (inactive ? colour.withAlpha (0.4f) : colour);
    g.strokePath (curve, juce::PathStrokeType (1.5f * t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colours::white);
    g.drawRect (getLocalBounds().toFloat(), 0.5f * t);
}

void WaveshaperWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Not yet attached: there is no history to open a step in and nothing to write.
    beginUndoTransaction (tree);

    if (hostParameter0 != nullptr && hostParameter1 != nullptr)
    {
        // Drags are measured from this point and these values, not from where the pointer lands on
        // the curve.
        pressPoint = e.getPosition();
        startValue0 = readPlainValue (*hostParameter0);
        startValue1 = readPlainValue (*hostParameter1);
    }
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& e)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    // A zero size would divide by zero in the writes below.
    if (e.mods.isRightButtonDown() || hostParameter0 == nullptr || hostParameter1 == nullptr || w <= 0.0f || h <= 0.0f)
        return;

    const auto p = e.getPosition();
    // h / (2 × range) pixels make one unit: a height of 320 and range 1.6 give 100 px, so dragging
    // 50 px up adds 50. A width of 320 gives 200 px per unit for parameter 1, so dragging 100 px
    // right adds 0.5.
    gesture.write (*hostParameter0, startValue0 - (float) (p.y - pressPoint.y) / (h / (2.0f * range)) * 100.0f);
    gesture.write (*hostParameter1, startValue1 + (float) (p.x - pressPoint.x) / (w / range));
}

void WaveshaperWindow::mouseUp (const juce::MouseEvent&) { gesture.end(); }
