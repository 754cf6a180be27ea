#include "ui/views/dynamics/DoubleCompressorWindow.h"

#include "ui/LayoutMetrics.h"

#include <algorithm>

namespace
{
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
    copyInto (upperThreshold, Dynamics::valueOr (upperParameter, upperThreshold), changed);
    copyInto (upperSlope, upperSlopeSetting, changed);
    copyInto (lowerThreshold, Dynamics::valueOr (lowerParameter, lowerThreshold), changed);
    copyInto (lowerSlope, lowerSlopeSetting, changed);
    copyInto (level, levelSource.read (0), changed);
    copyInto (knee, kneeSetting, changed);
    copyInto (lowerEnabled, lowerEnabledSetting, changed);
    needsRepaint = changed;
    return changed;
}

juce::Path DoubleCompressorWindow::buildCurve() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float eH = (upperThreshold + rangeDb) / rangeDb;
    const float eL = lowerEnabled ? (lowerThreshold + rangeDb) / rangeDb : 0.0f;
    const float sL = lowerEnabled ? lowerSlope : 1.0f;
    const float k = knee / rangeDb;

    // Where the two knees meet when they would overlap.
    const float mx = (w * (eH - k) + w * (eL + k)) / 2.0f;
    const float my = (h * (1.0f - eH + k) + h * (1.0f - eL - k)) / 2.0f;

    juce::Path curve;
    curve.startNewSubPath (0.0f, h - h * eL * (1.0f - sL));
    curve.lineTo (w * (eL - k), h * (1.0f - eL + k * sL));
    curve.quadraticTo (w * eL, h * (1.0f - eL), std::min (w * (eL + k), mx), std::max (h * (1.0f - eL - k), my));
    curve.lineTo (std::max (w * (eH - k), mx), std::min (h * (1.0f - eH + k), my));
    curve.quadraticTo (w * eH, h * (1.0f - eH), w * (eH + k), h * (1.0f - eH - k * upperSlope));
    curve.lineTo (w, h * (1.0f - eH) * (1.0f - upperSlope));
    return curve;
}

void DoubleCompressorWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth();
    const auto lineColour = inactive ? juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0x66) : juce::Colour (0xffffffff);

    g.setColour (lineColour);
    Dynamics::drawDashedDiagonal (g, w, h, t);

    auto curve = buildCurve();
    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x80) : colour);
    g.strokePath (curve, juce::PathStrokeType (t, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    curve.lineTo (w, h);
    curve.lineTo (0.0f, h);
    curve.closeSubPath();

    g.setColour (lineColour);
    Dynamics::drawFrame (g, w, h);

    g.reduceClipRegion (curve);
    if (showLevel == nullptr || *showLevel)
    {
        const float fill = juce::jlimit (0.0f, 1.0f, (level + rangeDb) / rangeDb);
        if (fill > 0.01f)
        {
            g.setColour (colour.withAlpha ((juce::uint8) 0x33));
            g.fillRect (0.0f, 0.0f, w * fill, h);
        }
    }
    g.setColour (lineColour);
    Dynamics::drawFrame (g, w, h);
}

void DoubleCompressorWindow::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    drag.end();
    if (upperParameter == nullptr || lowerParameter == nullptr || getHeight() <= 0)
        return;

    if (treeState != nullptr && treeState->undoManager != nullptr)
        treeState->undoManager->beginNewTransaction();
    drag.begin ({ upperParameter, lowerParameter }, 1.0f - e.position.y / (float) getHeight());
}

void DoubleCompressorWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() && getHeight() > 0)
        drag.dragTo (1.0f - e.position.y / (float) getHeight(), upperParameter, lowerParameter);
}

void DoubleCompressorWindow::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        drag.end();
}
