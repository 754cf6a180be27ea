/*
 * Draws a response curve shaped by one parameter, with the engine's values on it, and turns drags
 * into writes of that parameter. refresh, called on each tick, copies moved engine points and the
 * modulation value and asks for a repaint when any changed or when a flag was raised by the mouse
 * or another thread. paint then strokes the curve for the current amount, a faint one for the
 * modulated amount, and the dots. A press opens an undo transaction, drags write through the
 * gesture and the release ends it.
 */
#include "ui/views/SimpleCurveView.h"

#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <algorithm>
#include <cmath>

// Worked: h 0.5, k 0.5 gives (0.5 − 0.25) / (0.5 − 0.5 + 1) = 0.25, below the diagonal.
float SimpleCurveView::shape (float h, float k) noexcept { return (h - h * k) / (k - 2.0f * std::abs (h) * k + 1.0f); }

float SimpleCurveView::inverse (float o, float k) noexcept
{
    // Worked: o 0.25, k 0.5 gives 0.375 / (0.25 + 0.5) = 0.5, the h that shape maps to 0.25.
    return (k + 1.0f) * o / (2.0f * std::abs (o) * k + (1.0f - k));
}

float SimpleCurveView::currentAmount() const
{
    return shapeParameter != nullptr ? readPlainValue (*shapeParameter) : 0.0f;
}

void SimpleCurveView::refresh()
{
    // Only the first pointCount values are used, and never more than the 16 the array holds.
    const auto count = (size_t) std::min<std::uint64_t> (pointCount, points.size());
    if (pointsSource.exists())
        for (size_t i = 0; i < count; ++i)
        {
            const float v = pointsSource.read ((int) i);
            // Only values that changed raise the flag, so steady engine output causes no repaints.
            if (v != points[i])
            {
                points[i] = v;
                needsRepaint.store (true, std::memory_order_relaxed);
            }
        }

    if (modulationSource.exists() && shapeParameter != nullptr)
    {
        const float raw = modulationSource.read (0);
        // The raw value is compared before limiting; after limiting it is a 0..1 fraction, mapped
        // through the parameter's range and snapped to a legal amount.
        if (raw != lastModulationRaw)
        {
            lastModulationRaw = raw;
            const auto& range = shapeParameter->getNormalisableRange();
            modulatedValue = range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, raw)));
            needsRepaint.store (true, std::memory_order_relaxed);
        }
    }

    // The exchange clears the flag and tells whether anything raised it since the last tick, so
    // several raises give one repaint.
    if (needsRepaint.exchange (false, std::memory_order_acquire))
    {
        ++repaintRequests;
        repaint();
    }
}

//==================================================================================================
juce::Path SimpleCurveView::buildCurve (float k) const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const bool twoSided = bipolar.load (std::memory_order_relaxed);

    juce::Path path;
    path.startNewSubPath (0.0f, h);
    // The steps run g from 0 to 0.99; bipolar, g 0 gives h −1 and at k 0 s −1, so y = 2 × 0.5 × h
    // lands on the bottom edge.
    for (int i = 0; i < 100; ++i)
    {
        const float g = (float) i / 100.0f;
        const float s = shape (twoSided ? 2.0f * g - 1.0f : g, k);
        const float y = (1.0f - s) * (twoSided ? 0.5f : 1.0f) * h;
        if (std::isfinite (y))
            path.lineTo (w * g, y);
    }
    path.lineTo (w, 0.0f);
    return path;
}

void SimpleCurveView::strokeCurve (juce::Graphics& g, float k, float opacity, bool mayHighlight) const
{
    const float t = scaledThinLineWidth (*this);
    // An inactive view uses a fixed faint alpha whatever opacity is asked for.
    g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x1a) : colour.withAlpha (opacity));
    g.strokePath (buildCurve (k), juce::PathStrokeType ((mayHighlight && isHovered ? 2.2f : 1.8f) * t,
                                                        juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SimpleCurveView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const float k = currentAmount();
    const bool twoSided = bipolar.load (std::memory_order_relaxed);

    strokeCurve (g, k, 0.5f, true);
    // The modulated curve is drawn only when it differs from the current amount.
    if (modulationSource.exists() && modulatedValue != k)
        strokeCurve (g, modulatedValue, 0.2f, false);

    if (pointsSource.exists())
    {
        g.setColour (inactive ? colour.withAlpha ((juce::uint8) 0x66) : colour);
        const float d = 5.0f * t;
        const auto count = (size_t) std::min<std::uint64_t> (pointCount, points.size());
        for (size_t i = 0; i < count; ++i)
        {
            const float o = points[i];
            // Values outside −1..1, NaN among them, and repeats of an earlier value are skipped,
            // so equal outputs draw one dot.
            if (! (o >= -1.0f && o <= 1.0f)
                || std::find (points.begin(), points.begin() + (long) i, o) != points.begin() + (long) i)
                continue;

            const float x = inverse (o, k);
            if (! std::isfinite (x))
                continue;
            // Bipolar, both axes map −1..1 onto 0..1 of the view.
            const float px = twoSided ? x * 0.5f + 0.5f : x;
            const float py = twoSided ? o * 0.5f + 0.5f : o;
            g.fillEllipse (w * px - d / 2.0f, (1.0f - py) * h - d / 2.0f, d, d);
        }
    }

    g.setColour (inactive ? juce::Colour (0xffffffff).withAlpha ((juce::uint8) 0x66) : juce::Colour (0xffffffff));
    g.drawRect (0.0f, 0.0f, w, h, 0.5f * t);
}

//==================================================================================================
void SimpleCurveView::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    // Hovering only raises the flag; the wider stroke shows on the next tick's refresh.
    needsRepaint.store (true, std::memory_order_release);
}

void SimpleCurveView::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store (true, std::memory_order_release);
}

void SimpleCurveView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    beginUndoTransaction (treeState);
    mouseDownX = e.getPosition().x;
    mouseDownY = e.getPosition().y;
    // The drag adds to the amount as it was at the press, not to its latest value.
    startValue = currentAmount();
}

void SimpleCurveView::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || shapeParameter == nullptr)
        return;

    const int width = getWidth(), height = getHeight();
    const float diagonal = std::sqrt ((float) (width * width + height * height));
    if (diagonal <= 0.0f)
        return;

    // Right and down both count: on a 100 by 100 view the diagonal is about 141.4, so moving 50
    // right adds 0.7071 × 50 / 70.7 ≈ 0.5.
    const auto moved = (float) ((e.getPosition().x + e.getPosition().y) - (mouseDownX + mouseDownY));
    gesture.write (*shapeParameter, startValue + 0.7071f * moved / (diagonal * 0.5f));
}

void SimpleCurveView::mouseUp (const juce::MouseEvent&) { gesture.end(); }

void SimpleCurveView::mouseDoubleClick (const juce::MouseEvent&)
{
    // The reset writes the default directly rather than through the gesture.
    if (shapeParameter != nullptr)
        writePlainValue (*shapeParameter, resetValue);
}
