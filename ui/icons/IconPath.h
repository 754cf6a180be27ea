#pragma once

#include <juce_graphics/juce_graphics.h>

/*
    Small vector icons as path outlines: one class per icon, each building its outline for a box
    of a given size. The icon always sits in (0, 0, width, height); the box's x and y are not used,
    so the caller moves the path where it wants it. Whether a path is stroked or filled, and in
    which colour, is the caller's choice: the header strokes the undo and dice icons into images,
    the preset browser's rows draw the star and the pack folder, the pack panel the web link.
*/
class IconPath
{
public:
    virtual ~IconPath() = default;
    virtual juce::Path createPath (float x, float y, float width, float height) = 0;
};

/** A left-pointing arrow head on the end of a half circle, open towards the left. */
class UndoPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};

/** A die showing five: a rounded square with five round pips. */
class DicePath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};

/** An open box with an arrow leaving it through its top-right corner. */
class WebUrlPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};

/** A folder outline with a tab on its left half. */
class PresetPackPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};

/** A five-pointed star, point up, sized and centred by the height alone: in a box wider than
    high it sits at (height / 2, height / 2), on the left. */
class StarPath : public IconPath
{
public:
    juce::Path createPath (float x, float y, float width, float height) override;
};

/** The path mirrored across the vertical centre line of a box `width` wide (x' = width - x):
    the redo arrow is the undo arrow seen in a mirror. */
juce::Path mirroredAcrossVerticalCentre (const juce::Path&, float width);

/** A transparent square ARGB image `size` pixels wide with the path stroked on it, untransformed,
    in white: line width (size / 30) × factor, mitred joints, butt ends. */
juce::Image renderIconImage (const juce::Path&, float size, float factor);
