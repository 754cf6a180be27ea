/*
 * Builds each icon from fractions of the box's width and height, ignoring x and y. Two helpers
 * mirror a path across the box and stroke one into a white image.
 */
#include "ui/icons/IconPath.h"

juce::Path UndoPath::createPath (float, float, float width, float height)
{
    const float cx = 0.5f * width;
    const float cy = 0.5f * height;
    // With height 30: r = 6 and a = 3.6, so in a 30×30 box the head's tip is at (9, 9) and its
    // back corners are at (12.6, 7.2) and (12.6, 10.8).
    const float r = 0.4f * height * 0.5f;
    const float a = 0.4f * height * 0.3f;

    juce::Path path;
    path.startNewSubPath (cx - r, cy - r);
    path.lineTo (cx - r + a, cy - r - a / 2.0f);
    path.lineTo (cx - r + a, cy - r + a / 2.0f);
    path.closeSubPath();

    // The shaft: along the top, round the right half circle, back along the bottom.
    path.startNewSubPath (cx - r, cy - r);
    path.lineTo (cx, cy - r);
    // Angles start at 12 o'clock and run clockwise, so 0 to pi goes from the top point (15, 9)
    // round the right side to (15, 21). Passing false joins the arc to the line before it.
    path.addCentredArc (cx, cy, r, r, 0.0f, 0.0f, juce::MathConstants<float>::pi, false);
    // The shaft stops half an arrow width short of the tip's x, at (10.8, 21) in the example.
    path.lineTo (cx - r + a / 2.0f, cy + r);
    return path;
}

juce::Path DicePath::createPath (float, float, float width, float height)
{
    // With height 50: the square is 32 wide, the pips sit 8 off its centre, and each pip has
    // radius 1.
    const float s = 0.64f * height;
    const float d = 0.02f * height;
    const float o = 0.25f * s;

    juce::Path path;
    path.addRoundedRectangle ((width - s) * 0.5f, (height - s) * 0.5f, s, s, 0.1f * s, 0.1f * s);

    const juce::Point<float> pips[] = { { 0.5f * width, 0.5f * height },
                                        { 0.5f * width - o, 0.5f * height - o },
                                        { 0.5f * width - o, 0.5f * height + o },
                                        { 0.5f * width + o, 0.5f * height - o },
                                        { 0.5f * width + o, 0.5f * height + o } };
    for (const auto pip : pips)
    {
        // Each pip starts its own subpath, so no line joins one pip to the next.
        path.startNewSubPath (pip);
        path.addCentredArc (pip.x, pip.y, d, d, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, false);
    }
    return path;
}

juce::Path WebUrlPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    path.startNewSubPath (0.5f * width, 0.15f * height);
    path.lineTo (0.15f * width, 0.15f * height);
    path.lineTo (0.15f * width, 0.85f * height);
    path.lineTo (0.85f * width, 0.85f * height);
    // The box's outline stops at the middle of the top and right edges, leaving its top-right
    // quarter open for the arrow.
    path.lineTo (0.85f * width, 0.5f * height);

    path.startNewSubPath (0.5f * width, 0.5f * height);
    path.lineTo (0.85f * width, 0.15f * height);
    // The arrow head's arms are 0.225 of the box long: in a 40×40 box they run from (34, 6) to
    // (25, 6) and to (34, 15).
    path.lineTo (width - 2.5f * (0.15f * width), 0.15f * height);
    path.lineTo (0.85f * width, 0.15f * height);
    path.lineTo (0.85f * width, 2.5f * (0.15f * height));
    return path;
}

juce::Path PresetPackPath::createPath (float, float, float width, float height)
{
    juce::Path path;
    path.startNewSubPath (0.18f * width, 0.25f * height);
    path.lineTo (0.18f * width, 0.75f * height);
    path.lineTo (0.82f * width, 0.75f * height);
    // The body's top sits 0.08 of the height below the tab's top, and closing the subpath draws
    // the tab's top edge back to the start.
    path.lineTo (0.82f * width, 0.25f * height + 0.08f * height);
    path.lineTo (0.5f * width, 0.25f * height + 0.08f * height);
    path.lineTo (0.5f * width, 0.25f * height);
    path.closeSubPath();
    return path;
}

juce::Path StarPath::createPath (float, float, float, float height)
{
    juce::Path path;
    path.addStar ({ 0.5f * height, 0.5f * height }, 5, 0.15f * height, 0.35f * height, 0.0f);
    return path;
}

juce::Path mirroredAcrossVerticalCentre (const juce::Path& path, float width)
{
    auto mirrored = path;
    // x' = width - x, y unchanged: with width 30, x = 9 maps to 21.
    mirrored.applyTransform (juce::AffineTransform (-1.0f, 0.0f, width, 0.0f, 1.0f, 0.0f));
    return mirrored;
}

juce::Image renderIconImage (const juce::Path& path, float size, float factor)
{
    // The size is truncated: 24.7 gives a 24-pixel image, while the stroke width still uses 24.7 /
    // 30 × factor.
    const int pixels = (int) size;
    juce::Image image (juce::Image::ARGB, pixels, pixels, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (size / 30.0f * factor, juce::PathStrokeType::mitered,
                                              juce::PathStrokeType::butt));
    return image;
}
