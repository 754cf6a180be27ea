/*
 * Draws a right-pointing unit triangle, turned once at construction, scaled at paint time into a
 * square of side width − 10 and filled over a drop shadow.
 */
#include "ui/widgets/CustomArrowButton.h"

CustomArrowButton::CustomArrowButton (const juce::String& name, float direction, juce::Colour colour)
    : juce::ArrowButton (name, direction, colour), arrowColour (colour)
{
    // Points right; the rotation about the square's centre turns it by direction turns.
    arrowPath.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrowPath.applyTransform (
        juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * direction, 0.5f, 0.5f));
}

juce::Path CustomArrowButton::getArrowShape (int width, int height, bool down) const
{
    const float offset = down ? 1.0f : 0.0f;
    const float side = (float) (width - 10);

    // A button 10 pixels wide leaves a square of side 0; a narrower one would mirror the arrow.
    if (side <= 0.0f)
        return {};

    const auto bounds = arrowPath.getBounds();
    juce::Path shape (arrowPath);
    // Moves the rotated shape's bounds to the origin, stretches them to side by side, then places
    // them: width 30, height 20 gives side 20 at (5, 0).
    shape.applyTransform (juce::AffineTransform::translation (-bounds.getX(), -bounds.getY())
                              .scaled (side / bounds.getWidth(), side / bounds.getHeight())
                              .translated (5.0f + offset, ((float) height - side) / 2.0f + offset));
    return shape;
}

void CustomArrowButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto shape = getArrowShape (getWidth(), getHeight(), shouldDrawButtonAsDown);
    if (shape.isEmpty())
        return;

    // A pressed arrow's shadow radius shrinks from 4 to 2.
    juce::DropShadow (juce::Colour (0x4c000000), shouldDrawButtonAsDown ? 2 : 4, {}).drawForPath (g, shape);
    g.setColour (arrowColour);
    g.fillPath (shape);
}
