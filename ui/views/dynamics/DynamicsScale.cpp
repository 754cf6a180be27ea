/*
 * Shared drawing and dragging for the dynamics windows. paintTransferCurve draws the guide line,
 * frame, curve and level bar in a fixed order. ThresholdDrag runs press, drag, release: a press
 * reads each grabbed threshold's scale position into dragList, each drag writes from those starts
 * through one ChangeGesture, and the release or the next press ends it.
 */
#include "ui/views/dynamics/DynamicsScale.h"

#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

namespace Dynamics
{
// -15 dB gives 0.75; anything at or below -60 dB gives 0.
float positionOf (float decibels) noexcept { return juce::jlimit (0.0f, 1.0f, (rangeDb + decibels) / rangeDb); }

static void drawDashedDiagonal (juce::Graphics& g, float width, float height, float thinLine)
{
    juce::Path diagonal;
    diagonal.startNewSubPath (0.0f, height);
    diagonal.lineTo (width, 0.0f);

    const juce::PathStrokeType stroke (0.5f * thinLine, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    // One length, so dashes and gaps are equal.
    const float dash[] = { 5.0f * thinLine };
    juce::Path dashed;
    stroke.createDashedStroke (dashed, diagonal, dash, 1, juce::AffineTransform(), 1.0f);
    g.strokePath (dashed, stroke);
}

void drawFrame (juce::Graphics& g, const juce::Component& view, float width, float height)
{
    g.drawRect (0.0f, 0.0f, width, height, halfScaledThinLineWidth (view));
}

void paintTransferCurve (juce::Graphics& g, const juce::Component& view, juce::Path curve, float w, float h,
                         juce::Colour lineColour, juce::Colour curveColour, juce::Colour fillColour, double fill)
{
    const float t = scaledThinLineWidth (view);
    g.setColour (lineColour);
    drawDashedDiagonal (g, w, h, t);

    g.setColour (curveColour);
    g.strokePath (curve, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The curve is a copy and is already stroked, so closing it here down the right edge and along
    // the bottom adds no stroked edges and leaves the caller's path alone.
    curve.lineTo (w, h);
    curve.lineTo (0.0f, h);
    curve.closeSubPath();

    g.setColour (lineColour);
    drawFrame (g, view, w, h);

        // Only the area under the curve takes the bar; the frame is drawn again over it.
    g.reduceClipRegion (curve);
    if (fill > 0.01)
    {
        g.setColour (fillColour);
        // The bar grows from the left: a fill of 0.25 covers a quarter of the width.
        g.fillRect (0.0f, 0.0f, (float) (w * fill), h);
    }
    g.setColour (lineColour);
    drawFrame (g, view, w, h);
}

float valueOr (const juce::RangedAudioParameter* parameter, float fallback)
{
    return parameter != nullptr ? readPlainValue (*parameter) : fallback;
}

    //==============================================================================================
std::optional<float> ThresholdDrag::fractionAt (const juce::MouseEvent& e)
{
    // An event without a component counts as having no height.
    const int height = e.eventComponent != nullptr ? e.eventComponent->getHeight() : 0;
    if (height <= 0)
        return std::nullopt;
    // The top gives 1 and the bottom 0.
    return 1.0f - e.position.y / (float) height;
}

void ThresholdDrag::press (const juce::MouseEvent& e, juce::AudioProcessorValueTreeState* state,
                           juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower, Grab grab)
{
    if (e.mods.isRightButtonDown())
        return;

    // Runs first, so any earlier drag and its gesture end even when this press starts nothing.
    end();
    const auto fraction = fractionAt (e);
    // Both thresholds are required, even for a single grab, since a drag may push the other one.
    if (upper == nullptr || lower == nullptr || ! fraction)
        return;

    beginUndoTransaction (state);
    switch (grab)
    {
        case Grab::upper: begin ({ upper }, *fraction); break;
        case Grab::lower: begin ({ lower }, *fraction); break;
        case Grab::both: begin ({ upper, lower }, *fraction); break;
    }
}

void ThresholdDrag::drag (const juce::MouseEvent& e, juce::RangedAudioParameter* upper,
                          juce::RangedAudioParameter* lower)
{
    const auto fraction = fractionAt (e);
    if (! e.mods.isRightButtonDown() && fraction)
        dragTo (*fraction, upper, lower);
}

void ThresholdDrag::release (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        end();
}

void ThresholdDrag::begin (const std::vector<juce::RangedAudioParameter*>& grabbed, float fraction)
{
    dragList.clear();
    mouseDownFraction = fraction;
    for (auto* parameter : grabbed)
        dragList.push_back ({ parameter, positionOf (readPlainValue (*parameter)) });
}

void ThresholdDrag::dragTo (float fraction, juce::RangedAudioParameter* upper, juce::RangedAudioParameter* lower)
{
    for (const auto& entry : dragList)
    {
        // Example: a start of 0.5 (-30 dB), a press at 0.6 and the pointer at 0.7 give (0.1 + 0.5)
        // × 60 − 60 = -24 dB.
        const float v = juce::jlimit (-rangeDb, 0.0f, (fraction - mouseDownFraction + entry.start) * rangeDb - rangeDb);
        gesture.write (*entry.parameter, v);

            // The parameter's own snapping may have moved v: compare what it now holds.
        const float now = readPlainValue (*entry.parameter);
        // Pushing the upper threshold below the lower writes the lower to the same value; entries
        // run in list order, so with both grabbed the lower is then written from its own start.
        if (entry.parameter == upper && lower != nullptr && now < readPlainValue (*lower))
            gesture.write (*lower, now);
        else if (entry.parameter == lower && upper != nullptr && now > readPlainValue (*upper))
            gesture.write (*upper, now);
    }
}
}
