/*
 * Draws one band's threshold regions, ratio lines, level bar and peak marker, and turns the
 * pointer's height into which threshold to hover or drag. zoneAt maps a height to dB and picks
 * upper, lower or both; mouseMove feeds that pick to setHover, and mouseDown hands it to drag.
 * mouseDrag and mouseUp pass every event on to drag, whichever button pressed. paint reads the
 * thresholds through upperValue and lowerValue each time it runs.
 */
#include "ui/views/dynamics/MultibandCompressorBandView.h"
#include "ui/look/Palette.h"

#include "ui/LayoutMetrics.h"
#include "ui/controls/UIContainer.h"

#include <cmath>

namespace
{
// Used by every view built without options; a view only points at its options and never owns them.
const BandDisplayOptions defaultOptions;
}

MultibandCompressorBandView::MultibandCompressorBandView (const BandDisplayOptions* optionsIn)
    : upperAreaColour (colour.darker (0.4f)), lowerAreaColour (colour.brighter (0.4f)),
      options (optionsIn != nullptr ? optionsIn : &defaultOptions)
{}

Dynamics::Grab MultibandCompressorBandView::zoneAt (float y) const
{
    const auto h = (float) getHeight();
    // Maps height linearly onto 0..-rangeDb dB: with h 300 and rangeDb 60, y 75 gives (1 - 0.25) *
    // 60 - 60 = -15 dB, and y 0 gives 0 dB.
    const float x = juce::jlimit (-rangeDb, 0.0f, (1.0f - y / h) * rangeDb - rangeDb);
    const float upper = upperValue(), lower = lowerValue();
    // Upper is tested first, so a level within 3 dB of both thresholds picks the upper one.
    if (x > upper || std::abs (x - upper) < 3.0f)
        return Dynamics::Grab::upper;
    if (x < lower || std::abs (x - lower) < 3.0f)
        return Dynamics::Grab::lower;
    // Strictly between the thresholds and more than 3 dB from each.
    return Dynamics::Grab::both;
}

std::vector<float> MultibandCompressorBandView::ratioLinePositions (bool upperRegion) const
{
    std::vector<float> positions;
    const auto* ratioParameter = upperRegion ? upperRatioParameter : lowerRatioParameter;
    if (ratioParameter == nullptr)
        return positions;

    const float r = readPlainValue (*ratioParameter);
    // Also rejects a NaN ratio.
    if (! (r > 0.0f))
        return positions;

    const auto h = (float) getHeight();
    const float yU = (1.0f - Dynamics::positionOf (upperValue())) * h;
    const float yL = (1.0f - Dynamics::positionOf (lowerValue())) * h;
    // With the count at 8, n runs 1..8.
    for (int n = 1; (float) n < ratioLineCount + 1.0f; ++n)
        positions.push_back (upperRegion ? yU - (float) n * yU / r : yL + (float) n * (h - yL) / r);
    return positions;
}

void MultibandCompressorBandView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const auto lineColour =
        inactive ? juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0x80) : juce::Colour (0xffffffff);
    // Dim areas draw at 0.1 opacity, otherwise at 0.4.
    const float opacity = options->useDimAreas ? dimAreaOpacity : areaOpacity;

    const auto drawRegion =
        [&] (bool upperRegion, float lineY, juce::Rectangle<float> area, juce::Colour areaColour, bool hovered)
    {
        g.setColour (areaColour.withAlpha (opacity));
        g.fillRect (area);

        g.setColour (lineColour);
        juce::Path line;
        line.startNewSubPath (0.0f, lineY);
        line.lineTo (w, lineY);
        // A hovered threshold line doubles its width unless the band is inactive.
        g.strokePath (line, juce::PathStrokeType (hovered && ! inactive ? t * 2.0f : t));

        if (! options->showRatioLines)
            return;
        const auto positions = ratioLinePositions (upperRegion);
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const float n = (float) (i + 1);
            // Each line fades with its index: 0.8, 0.4, 0.27 and so on, or half that with dim
            // areas.
            g.setColour (juce::Colour (Palette::light).withAlpha ((options->useDimAreas ? 0.4f : 0.8f) / n));
            juce::Path ratioLine;
            ratioLine.startNewSubPath (0.0f, positions[i]);
            ratioLine.lineTo (w, positions[i]);
            g.strokePath (ratioLine, juce::PathStrokeType (halfScaledThinLineWidth (*this) * 0.5f));
        }
    };

    const float pU = Dynamics::positionOf (upperValue()), pL = Dynamics::positionOf (lowerValue());
    const float yU = (1.0f - pU) * h, yL = (1.0f - pL) * h;
    if (options->showAreas)
    {
        if (options->showUpperArea)
            drawRegion (true, yU, { 0.0f, 0.0f, w, yU }, upperAreaColour, isUpperHovered);
        if (options->showLowerArea)
            drawRegion (false, yL, { 0.0f, yL, w, h * pL }, lowerAreaColour, isLowerHovered);
    }

    // An inactive band draws neither bar nor marker.
    if (! inactive)
    {
        const float bw = t * 8.0f, x0 = (w - bw) * 0.5f;
        const float pBar = Dynamics::positionOf (barLevel), pMarker = Dynamics::positionOf (markerLevel);
        g.setColour (options->highlightBars ? highlightBarColour : barColour);
        // The bar rises from the bottom to barLevel, 8 thin lines wide, centred.
        g.fillRect (x0, (1.0f - pBar) * h, bw, h * pBar);
        g.setColour (options->highlightBars ? juce::Colour (Palette::orange).withAlpha ((juce::uint8) 0x80)
                                            : juce::Colour (Palette::orange));
        // The marker is a strip two thin lines tall at the peak level.
        g.fillRect (x0, (1.0f - pMarker) * h, bw, 2.0f * t);
    }

    g.setColour (juce::Colour (0xffffffff));
    Dynamics::drawFrame (g, *this, w, h);
}

//==================================================================================================
void MultibandCompressorBandView::setHover (bool upper, bool lower)
{
    // Repaints only on a real change, which repaintRequests counts.
    if (upper == isUpperHovered && lower == isLowerHovered)
        return;
    isUpperHovered = upper;
    isLowerHovered = lower;
    ++repaintRequests;
    repaint();
}

void MultibandCompressorBandView::mouseMove (const juce::MouseEvent& e)
{
    const auto zone = zoneAt (e.position.y);
    // both hovers both lines, upper only the upper, lower only the lower.
    setHover (zone != Dynamics::Grab::lower, zone != Dynamics::Grab::upper);
}

void MultibandCompressorBandView::mouseExit (const juce::MouseEvent&) { setHover (false, false); }

void MultibandCompressorBandView::mouseDown (const juce::MouseEvent& e)
{
    // The right button is left to the owning control.
    if (! e.mods.isRightButtonDown())
        drag.press (e, treeState, upperParameter, lowerParameter, zoneAt (e.position.y));
}

void MultibandCompressorBandView::mouseDrag (const juce::MouseEvent& e)
{
    drag.drag (e, upperParameter, lowerParameter);
}

void MultibandCompressorBandView::mouseUp (const juce::MouseEvent& e) { drag.release (e); }
