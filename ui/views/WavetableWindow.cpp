/*
 * Draws wavetable waves from a table the holder owns and turns presses into two parameter values.
 * refreshFromSources() polls the holder's change flag and the two slots. It clears only the cached
 * paths that each change affects, then repaints. paint() rebuilds an empty path with drawWave():
 * once for the fan at fanPositions(), and once for the current position. Mouse input goes to
 * TablePositionPad with the shared gesture, which mouseUp ends.
 */
#include "ui/views/WavetableWindow.h"

#include "ui/LayoutMetrics.h"
#include "ui/views/TablePositionPad.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** A table position as read: 0..1, a NaN as 0. */
float tablePosition (float x) noexcept { return std::isnan (x) ? 0.0f : juce::jlimit (0.0f, 1.0f, x); }
}

bool WavetableWindow::refreshFromSources()
{
    bool changed = false;
    // The flag is reset after use, so one replacement rebuilds the paths once.
    if (hasSource() && *tableChanged)
    {
        fanPath.clear();
        wavePath.clear();
        // At least one wave, so the unsigned value waveCount − 1 used in drawWave never wraps
        // around.
        waveCount = (uint64_t) std::max (*waveCountSource, 1);
        shownWaves = std::min (waveCount, maxShownWaves);
        *tableChanged = false;
        changed = true;
    }

    const float published = tablePosition (positionSource.read (0));
    if (published != position)
    {
        // The fan does not depend on the position, so it keeps its path.
        wavePath.clear();
        position = published;
        changed = true;
    }

    const float second = secondSource.read (0);
    if (second != secondValue)
    {
        fanPath.clear();
        wavePath.clear();
        secondValue = second;
        changed = true;
    }

    if (changed)
        repaint();
    return changed;
}

void WavetableWindow::setShowFan (bool on)
{
    showFan = on;
    // Only the flag is set here; the next refresh then clears both paths, re-reads the wave count
    // and repaints.
    if (tableChanged != nullptr)
        *tableChanged = true;
}

void WavetableWindow::resized()
{
    fanPath.clear();
    wavePath.clear();
}

//==================================================================================================
void WavetableWindow::drawWave (float x, juce::Path& path) const
{
    if (table == nullptr || waveCount == 0 || samplesPerWave == 0)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto n = (float) shownWaves;
    const uint64_t s = samplesPerWave;
    const float last = (float) (waveCount - 1);

    const float xs = last * tablePosition (x);
    // min keeps both indices inside the table even if rounding lands xs on or past waveCount − 1.
    // Example: with 4 waves and x = 0.5, xs = 1.5, so waves 1 and 2 are blended half and half at
    // depth 0.5.
    const auto lower = std::min ((uint64_t) std::floor (xs), waveCount - 1);
    const auto upper = std::min ((uint64_t) std::ceil (xs), waveCount - 1);
    const float f = xs - (float) lower;
    // With one wave, xs / last would be 0 / 0, so it takes the middle depth instead.
    const float depth = waveCount == 1 ? 0.5f : 1.0f - xs / last;

    for (uint64_t i = 0; i < s; ++i)
    {
        const float v = (1.0f - f) * table[lower * s + i] + f * table[upper * s + i];
        const float px = (float) i / (float) s * w;
        // Fan rows rise with depth: 4 waves shown at depth 0.5 give a base of (4 × 0.5 + 1) / 6 =
        // 0.5 of the height. Without the fan, the wave centres at half height with an amplitude of
        // 0.45.
        const float py = showFan ? ((n * depth + 1.0f) / (n + 2.0f) - v * 0.38f / n) * h : (0.5f - v * 0.45f) * h;
        if (i == 0)
            path.startNewSubPath (px, py);
        else
            path.lineTo (px, py);
    }
}

std::vector<float> WavetableWindow::fanPositions() const
{
    // Wave k sits at k × step: summing the step would drift past 1 in floats and drop the last.
    if (shownWaves <= 1)
        return { 0.0f };
    std::vector<float> positions;
    const float step = 1.0f / (float) (shownWaves - 1);
    for (uint64_t k = 0; k < shownWaves; ++k)
        positions.push_back (std::min (1.0f, (float) k * step));
    return positions;
}

void WavetableWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);

    if (hasSource())
    {
        if (showFan)
        {
            if (fanPath.isEmpty())
                for (const float x : fanPositions())
                    drawWave (x, fanPath);
            g.setColour (colour);
            g.strokePath (fanPath, juce::PathStrokeType (t));
        }

        if (wavePath.isEmpty())
            drawWave (position, wavePath);
        g.setColour (juce::Colour (0xffffffff));
        // The current wave goes over the fan, thicker and in white.
        g.strokePath (wavePath, juce::PathStrokeType (1.5f * t));
    }

    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (0.0f, 0.0f, w, h, 0.5f * t);
}

//==================================================================================================
void WavetableWindow::mouseDown (const juce::MouseEvent& e)
{
    TablePositionPad::press (*this, e, treeState, gesture, firstParameter, secondParameter);
}

void WavetableWindow::mouseDrag (const juce::MouseEvent& e)
{
    TablePositionPad::drag (*this, e, gesture, firstParameter, secondParameter);
}

void WavetableWindow::mouseUp (const juce::MouseEvent&) { gesture.end(); }
