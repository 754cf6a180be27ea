/*
 * Draws a two-threshold transfer curve and hands vertical drags to a Dynamics::ThresholdDrag that
 * moves both thresholds together. refreshDrawnValues copies the parameters, slope and knee
 * settings and the published level into the drawn fields on each tick. buildCurve and paint read
 * only those drawn fields, so an edit shows after the next refresh.
 */
#include "ui/views/dynamics/DoubleCompressorWindow.h"

#include <algorithm>

namespace
{
// Sets the flag only on a difference and never clears it, so one flag gathers every field's
// change.
template <typename T>
void copyInto (T& drawn, T value, bool& changed)
{
    if (drawn != value)
    {
        drawn = value;
        changed = true;
    }
}
}

bool DoubleCompressorWindow::refreshDrawnValues()
{
    bool changed = false;
    // Without a parameter the last drawn threshold is kept.
    copyInto (upperThreshold, Dynamics::valueOr (upperParameter, upperThreshold), changed);
    copyInto (upperSlope, upperSlopeSetting, changed);
    copyInto (lowerThreshold, Dynamics::valueOr (lowerParameter, lowerThreshold), changed);
    copyInto (lowerSlope, lowerSlopeSetting, changed);
    copyInto (level, levelSource.read (0), changed);
    copyInto (knee, kneeSetting, changed);
    copyInto (lowerEnabled, lowerEnabledSetting, changed);
    // Also cleared here when nothing changed.
    needsRepaint = changed;
    return changed;
}

juce::Path DoubleCompressorWindow::buildCurve() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float eH = (upperThreshold + rangeDb) / rangeDb;
    // With the lower stage off, eL 0 and a slope of 1 keep the lower part on the diagonal.
    const float eL = lowerEnabled ? (lowerThreshold + rangeDb) / rangeDb : 0.0f;
    const float sL = lowerEnabled ? lowerSlope : 1.0f;
    const float k = knee / rangeDb;

    // Where the two knees meet when they would overlap.
    const float mx = (w * (eH - k) + w * (eL + k)) / 2.0f;
    const float my = (h * (1.0f - eH + k) + h * (1.0f - eL - k)) / 2.0f;

    juce::Path curve;
    // With slope 2 and eL 0.5 this starts at 1.5 × H, below the frame, so the steep part enters
    // from the bottom edge.
    curve.startNewSubPath (0.0f, h - h * eL * (1.0f - sL));
    curve.lineTo (w * (eL - k), h * (1.0f - eL + k * sL));
    // When the knees do not overlap, the knee's own end lies before the meeting point and min
    // picks it.
    curve.quadraticTo (w * eL, h * (1.0f - eL), std::min (w * (eL + k), mx), std::max (h * (1.0f - eL - k), my));
    curve.lineTo (std::max (w * (eH - k), mx), std::min (h * (1.0f - eH + k), my));
    curve.quadraticTo (w * eH, h * (1.0f - eH), w * (eH + k), h * (1.0f - eH - k * upperSlope));
    curve.lineTo (w, h * (1.0f - eH) * (1.0f - upperSlope));
    return curve;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    const auto white = juce::Colour (0xffffffff);
    const bool levelShown = showLevel == nullptr || *showLevel;
    // -30 dB fills half the width; at -60 dB or below the fill is 0.
    const float fill = juce::jlimit (0.0f, 1.0f, (level + rangeDb) / rangeDb);
    Dynamics::paintTransferCurve (g, *this, buildCurve(), (float) getWidth(), (float) getHeight(),
                                  inactive ? white.withAlpha ((juce::uint8) 0x66) : white,
                                  inactive ? colour.withAlpha ((juce::uint8) 0x80) : colour,
                                  colour.withAlpha ((juce::uint8) 0x33), levelShown ? fill : 0.0);
}

void DoubleCompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    // Both thresholds are grabbed, so they move by the same dB.
    drag.press (e, treeState, upperParameter, lowerParameter, Dynamics::Grab::both);
}

void DoubleCompressorWindow::mouseDrag (const juce::MouseEvent& e) { drag.drag (e, upperParameter, lowerParameter); }

void DoubleCompressorWindow::mouseUp (const juce::MouseEvent& e) { drag.release (e); }
