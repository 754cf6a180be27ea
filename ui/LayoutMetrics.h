#pragma once

#include <juce_graphics/juce_graphics.h>

class PluginProcessor;

/*
    Every size in the editor scales with its window. Rather than hand a scale factor down the
    component tree, the process keeps one set of layout numbers that the editor writes and every
    control, view and look reads while it lays out or paints.

    The interface is drawn on a grid 360 units high: at the reference height h' one unit u is
    h' / 360 pixels, and the sizing metrics hold their sizes in pixels at that height (font 20 u,
    thin line 1.5 u, thick line 2.2 u, header 35 u, page selector 25 u, keyboard strip 50 u).
    contentFraction is the share of h' left to the pages once header, page selector and keyboard
    are taken.

    Readers form zoom = currentHeight / referenceHeight and scale a metric m as
    zoom × (contentFraction × m): control-level sizes follow the height of the page area, so a
    keyboard strip makes every control's lines and text proportionally smaller.

    All nine numbers are process-wide and start at 1.0, so anything that lays out before an editor
    has opened sees a zoom of 1 and line widths of 1. Message thread only: the editor is the one
    writer, and every reader is a paint or layout routine.
*/
struct LayoutMetrics
{
    static float referenceHeight;
    static float currentHeight;
    static float thinLineWidth;
    static float fontHeight;
    static float thickLineWidth;
    static float headerHeight;
    static float pageSelectorHeight;
    static float keyboardHeight;
    static float contentFraction;

    /** The editor has picked its default window height h': writes the eight sizing metrics.
        A height that is not finite or not above zero would make the zoom and every derived size
        NaN or infinite (the font's own height clamp lets NaN through), so it is refused and the
        previous metrics stay; the answer says whether anything was written. */
    static bool writeDefaultSize (float defaultHeight, int pageCount, bool hasKeyboard);
    static bool writeDefaultSize (float defaultHeight, int pageCount, const PluginProcessor& processor);

    /** The editor's height on each layout. Zero is accepted (a component may be laid out before it
        is sized; fonts then clamp to their minimum and lines to their floors); a negative or
        non-finite height is refused and the previous one stays. */
    static bool writeCurrentHeight (float height);

    static float zoom() noexcept { return currentHeight / referenceHeight; }

    /** zoom × (contentFraction × metric), in single precision: a metric as drawn at the
        current size. */
    static float scaled (float metric) noexcept { return zoom() * (contentFraction * metric); }

    /** Back to the load-time state (all 1.0), for tests that need a known starting point. */
    static void resetForTesting() noexcept;
};

/** max(1, scaled thin line): the hairline of outlines and rings. */
float scaledThinLineWidth() noexcept;

/** Half of scaledThinLineWidth, never below 0.5. */
float halfScaledThinLineWidth() noexcept;

/** Twice max(1, scaled thick line), never below 2. */
float doubleScaledThickLineWidth() noexcept;

/** The interface typeface (Oswald Light, embedded) at the scaled font height. The typeface is
    made once per process; each call returns a cheap copy whose height the caller may change. */
juce::Font getUIFont();
