/*
 * Draws a shaping table's frames and follows the owner's engine slots. updateFromSources() copies
 * the position, the second value and the frame count into members, and it empties the cached frame
 * and curve paths when any of them differ. paint() then rebuilds whichever path is empty through
 * addFrameLine(). The grid path depends only on the size, so only resized() clears it. Presses and
 * drags go to TablePositionPad with the shared gesture, which mouseUp ends.
 */
#include "ui/views/TableWaveshaperWindow.h"

#include "ui/LayoutMetrics.h"
#include "ui/views/TablePositionPad.h"

#include <algorithm>
#include <cmath>

bool TableWaveshaperWindow::updateFromSources()
{
    bool changed = false;

    if (positionSource.exists())
    {
        // A slot outside 0..1 would place the frame line before the first frame or past the last.
        const float p = juce::jlimit (0.0f, 1.0f, positionSource.read (0));
        // The comparison is exact, so any new value, however small, makes both paths rebuild.
        changed |= p != position;
        position = p;
    }
    if (secondSource.exists())
    {
        const float v = secondSource.read (0);
        changed |= v != secondValue;
        secondValue = v;
    }
    if (tableChanged != nullptr && *tableChanged && frameCountSource != nullptr)
    {
        // There is at least one frame, so the last index used by addFrameLine, frameCount − 1, is
        // never negative.
        frameCount = std::max (*frameCountSource, 1);
        framesShown = std::min (frameCount, maxFrames);
        changed = true;
    }

    if (changed)
    {
        frames.clear();
        curve.clear();
    }
    return changed;
}

void TableWaveshaperWindow::addFrameLine (juce::Path& path, float s) const
{
    if (table == nullptr || frameLength == 0)
        return;

    s = juce::jlimit (0.0f, 1.0f, s);
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto b = (float) (frameCount - 1);
    const float u = b * s;
    const float f = std::min (std::floor (u), b), c = std::min (std::ceil (u), b);
    const float mix = u - f;
    // With one frame, b is 0 and u / b would be 0 / 0, so the single frame takes the middle depth
    // instead.
    const float depth = frameCount == 1 ? 0.5f : 1.0f - u / b;
    const auto shown = (float) framesShown;
    // Example: with 5 frames shown and s = 0.6, b = 4 and u = 2.4. Frames 2 and 3 are blended 0.6
    // : 0.4, the depth is 0.4, the base is (5 × 0.4 + 1) / 7 ≈ 0.43 and the scale is 0.076, so
    // later frames sit higher.
    const float base = threeD ? (shown * depth + 1.0f) / (shown + 2.0f) : 0.5f;
    const float scale = threeD ? 0.38f / shown : 0.45f;

    const float* first = table + (size_t) f * frameLength;
    const float* second = table + (size_t) c * frameLength;
    for (uint64_t i = 0; i < frameLength; ++i)
    {
        const float v = (1.0f - mix) * first[i] + mix * second[i];
        // x runs from 0 to w × (frameLength − 1) / frameLength. y grows downward, so a positive
        // sample rises above the base: in 2D, v = 1 lands at 0.05 of the height.
        const float x = (float) i / (float) frameLength * w, y = (base - scale * v) * h;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

void TableWaveshaperWindow::resized()
{
    grid.clear();
    frames.clear();
    curve.clear();
}

void TableWaveshaperWindow::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);

    if (threeD)
    {
        if (frames.isEmpty())
        {
            // Frame k at k × d, so the last frame lands exactly on 1.
            const int steps = std::max (framesShown, 1);
            // Example: 5 frames shown give d = 0.25 and the positions 0, 0.25, 0.5, 0.75 and 1.
            const float d = steps > 1 ? 1.0f / (float) (steps - 1) : 0.0f;
            for (int k = 0; k < steps; ++k)
                addFrameLine (frames, (float) k * d);
        }
        g.setColour (colour);
        g.strokePath (frames, juce::PathStrokeType (t));
    }
    else
    {
        if (grid.isEmpty())
        {
            const float cx = w / 2.0f, cy = h / 2.0f;
            // Three vertical and three horizontal lines: the centre line and the quarter line on
            // either side of it.
            for (float dx : { 0.0f, -w / 4.0f, w / 4.0f })
            {
                grid.startNewSubPath (cx + dx, 0.0f);
                grid.lineTo (cx + dx, h);
            }
            for (float dy : { 0.0f, -h / 4.0f, h / 4.0f })
            {
                grid.startNewSubPath (0.0f, cy + dy);
                grid.lineTo (w, cy + dy);
            }
        }
        g.setColour (juce::Colour (0xff808080));
        g.strokePath (grid, juce::PathStrokeType (0.5f * t));
    }

    // Drawn after the frames or the grid, so the current frame lies on top.
    if (curve.isEmpty())
        addFrameLine (curve, position);
    g.setColour (juce::Colours::white);
    g.strokePath (curve, juce::PathStrokeType (1.5f * t));

    g.drawRect (getLocalBounds().toFloat(), 0.5f * t);
}

void TableWaveshaperWindow::mouseDown (const juce::MouseEvent& e)
{
    TablePositionPad::press (*this, e, tree, gesture, verticalParameter, horizontalParameter);
}

void TableWaveshaperWindow::mouseDrag (const juce::MouseEvent& e)
{
    TablePositionPad::drag (*this, e, gesture, verticalParameter, horizontalParameter);
}

void TableWaveshaperWindow::mouseUp (const juce::MouseEvent&) { gesture.end(); }
