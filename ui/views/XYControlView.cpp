/*
 * Keeps an XY pad's position as two atomic proportions from 0 to 1, xPosition and yPosition, and
 * links them to parameters through ParameterAxis ranges. Drags, rest positions and setHold write
 * the proportions and then every bound parameter through the gesture. parameterValueChanged writes
 * only the proportions. Repaints come either at once through requestRepaint(), or later when
 * refresh() finds needsRepaint set. XYMidiView is the same pad set up to hold its position and to
 * rest at the centre.
 */
#include "ui/views/XYControlView.h"

#include "parameters/Parameter.h"
#include "ui/LayoutMetrics.h"
#include "ui/host/PlainValues.h"

#include <algorithm>

ParameterAxis ParameterAxis::from (const Parameter& p) { return { p.minimum, p.maximum, p.id }; }

float ParameterAxis::proportionOf (float value) const noexcept
{
    const float width = max - min;
    // Example: an axis of 50..2000 maps 1025 to 0.5. An empty range maps every value to 0, and
    // values outside the range give proportions outside 0..1.
    return width != 0.0f ? (value - min) / width : 0.0f;
}

//==================================================================================================
void XYControlView::requestRepaint()
{
    ++repaintRequests;
    repaint();
}

void XYControlView::refresh()
{
    // The flag is cleared in the same atomic step that reads it, so a mouse enter or exit is
    // served on the next tick.
    if (needsRepaint.exchange (false, std::memory_order_acquire))
        requestRepaint();
}

void XYControlView::setParameterFromProportion (float p, juce::RangedAudioParameter* parameter,
                                                const ParameterAxis* axis)
{
    // If either the parameter or its axis is missing, nothing is written.
    if (parameter != nullptr && axis != nullptr)
        gesture.write (*parameter, axis->valueAt (p));
}

float XYControlView::proportionFromValue (float value, const ParameterAxis* axis) const
{
    return axis != nullptr ? axis->proportionOf (value) : 0.0f;
}

void XYControlView::readParameterPositions()
{
    if (xParameter != nullptr)
        xPosition.store (proportionFromValue (readPlainValue (*xParameter), xAxis), std::memory_order_relaxed);
    if (yParameter != nullptr)
        yPosition.store (proportionFromValue (readPlainValue (*yParameter), yAxis), std::memory_order_relaxed);
}

void XYControlView::parameterValueChanged (const juce::String& parameterId, float value)
{
    // Matched by id; if both axes share an id, only x moves.
    if (xAxis != nullptr && parameterId == juce::StringRef (xAxis->parameterId.c_str()))
        xPosition.store (proportionFromValue (value, xAxis), std::memory_order_relaxed);
    else if (yAxis != nullptr && parameterId == juce::StringRef (yAxis->parameterId.c_str()))
        yPosition.store (proportionFromValue (value, yAxis), std::memory_order_relaxed);
}

void XYControlView::writeBoth()
{
    setParameterFromProportion (xPosition.load (std::memory_order_relaxed), xParameter, xAxis);
    setParameterFromProportion (yPosition.load (std::memory_order_relaxed), yParameter, yAxis);
}

void XYControlView::setHold (bool on)
{
    const bool wasOn = hold;
    hold = on;
    // Only the change from on to off acts. The pad returns to rest and writes it, and the gesture
    // ends unless a drag is still open, in which case mouseUp ends it.
    if (wasOn && ! on)
    {
        xPosition.store (restX, std::memory_order_relaxed);
        yPosition.store (restY, std::memory_order_relaxed);
        writeBoth();
        if (! isDragging)
            gesture.end();
    }
}

//==================================================================================================
void XYControlView::dragTo (const juce::MouseEvent& e)
{
    if (! isDragging)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto x = (float) e.getPosition().x, y = (float) e.getPosition().y;
    xPosition.store (w > 0.0f ? juce::jlimit (0.0f, 1.0f, x / w) : 0.0f, std::memory_order_relaxed);
    // The y fraction is flipped so that the top is 1. Example: on a 200 × 100 pad with the pointer
    // at (50, 25), x is 0.25 and y is 0.75; points outside the pad clamp to 0..1.
    yPosition.store (h > 0.0f ? juce::jlimit (0.0f, 1.0f, 1.0f - y / h) : 0.0f, std::memory_order_relaxed);
    writeBoth();
    requestRepaint();
}

void XYControlView::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    // Only flags the change; refresh() repaints on the next tick.
    needsRepaint.store (true, std::memory_order_release);
}

void XYControlView::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    needsRepaint.store (true, std::memory_order_release);
}

void XYControlView::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    beginUndoTransaction (treeState);
    isDragging = true;
    // A press alone already moves the pad and writes both parameters.
    dragTo (e);
}

void XYControlView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        dragTo (e);
}

void XYControlView::mouseUp (const juce::MouseEvent& e)
{
    // With hold set, the pad stays where it was released; a right-button release only closes the
    // gesture.
    if (e.mods.isRightButtonDown() || hold)
    {
        isDragging = false;
        gesture.end();
        return;
    }

    // Without hold, the pad springs back to rest and writes it within the drag's gesture, before
    // that gesture ends.
    xPosition.store (restX, std::memory_order_relaxed);
    yPosition.store (restY, std::memory_order_relaxed);
    writeBoth();
    requestRepaint();
    isDragging = false;
    gesture.end();
}

//==================================================================================================
void XYControlView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const float t = scaledThinLineWidth (*this);
    const float px = xPosition.load (std::memory_order_relaxed);
    const float py = yPosition.load (std::memory_order_relaxed);
    const auto white = juce::Colour (0xffffffff);

    if (! handleOnlyWhileDragging || isDragging)
    {
        if (showTint)
        {
            // Both washes cover the whole pad: x = 0.5 tints it at alpha 0.35, and y = 1 whitens
            // it at 0.7.
            g.setColour (colour.withAlpha (juce::jlimit (0.0f, 1.0f, 0.7f * px)));
            g.fillRect (0.0f, 0.0f, w, h);
            g.setColour (white.withAlpha (juce::jlimit (0.0f, 1.0f, 0.7f * py)));
            g.fillRect (0.0f, 0.0f, w, h);
        }

        if (showHandle)
        {
            const float s = t * (isHovered ? 14.0f : 12.0f);
            // The centre stays inside the view even for a position beyond the axis.
            const float cx = juce::jlimit (s / 2.0f, std::max (s / 2.0f, w - s / 2.0f), w * px);
            const float cy = juce::jlimit (s / 2.0f, std::max (s / 2.0f, h - s / 2.0f), (1.0f - py) * h);

            if (! showTint)
            {
                // Crosshair lines through the handle appear only when there is no tint.
                g.setColour (white.withAlpha ((juce::uint8) 0x4c));
                g.fillRect (cx - t / 2.0f, 0.0f, t, h);
                g.fillRect (0.0f, cy - t / 2.0f, w, t);
            }

            g.setColour (white);
            g.fillEllipse (cx - s / 2.0f, cy - s / 2.0f, s, s);
            g.setColour (colour);
            g.fillEllipse (cx - 0.45f * s, cy - 0.45f * s, 0.9f * s, 0.9f * s);
        }
    }

    g.setColour (white);
    g.drawRect (0.0f, 0.0f, w, h, halfScaledThinLineWidth (*this));
}

//==================================================================================================
XYMidiView::XYMidiView()
{
    // The drawing does not wait for a drag. With hold set, the pad keeps its last position and
    // returns to the centre only when setHold (false) is called.
    handleOnlyWhileDragging = false;
    showTint = false;
    hold = true;
    restX = 0.5f;
    restY = 0.5f;
}
