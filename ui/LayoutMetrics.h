#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    Every size in the editor scales with its window. Each editor keeps one set of layout numbers
    that it writes and that every control, view and look inside it reads while it lays out or
    paints; a reader finds its editor's set up its parent chain (LayoutMetrics::of), so two
    editors open side by side, or one resized, never change each other's text and lines.

    The interface is drawn on a grid 360 units high: at the reference height h' one unit u is
    h' / 360 pixels, and the sizing metrics hold their sizes in pixels at that height (font 20 u,
    thin line 1.5 u, thick line 2.2 u, header 35 u, page selector 25 u, keyboard strip 50 u).
    contentFraction is the share of h' left to the pages once header, page selector and keyboard
    are taken.

    Readers form zoom = currentHeight / referenceHeight and scale a metric m as
    zoom × (contentFraction × m): control-level sizes follow the height of the page area, so a
    keyboard strip makes every control's lines and text proportionally smaller.

    All nine numbers start at 1.0, so anything that lays out before its editor has sized itself
    sees a zoom of 1 and line widths of 1. A component in no editor (not yet added to one, or drawn
    alone as the tests picture a control) reads the detached set, which holds those load-time
    values: nothing in the plug-in writes it. Message thread only: an editor is the one writer of
    its set, and every reader is a paint or layout routine.
*/
struct LayoutMetrics
{
    float referenceHeight = 1.0f;
    float currentHeight = 1.0f;
    float thinLineWidth = 1.0f;
    float fontHeight = 1.0f;
    float thickLineWidth = 1.0f;
    float headerHeight = 1.0f;
    float pageSelectorHeight = 1.0f;
    float keyboardHeight = 1.0f;
    float contentFraction = 1.0f;

    /** The editor has picked its default window height h': writes the eight sizing metrics.
        A height that is not finite or not above zero would make the zoom and every derived size
        NaN or infinite (the font's own height clamp lets NaN through), so it is refused and the
        previous metrics stay; the answer says whether anything was written. */
    bool writeDefaultSize (float defaultHeight, int pageCount, bool hasKeyboard);

    /** The editor's height on each layout. Zero is accepted (a component may be laid out before it
        is sized; fonts then clamp to their minimum and lines to their floors); a negative or
        non-finite height is refused and the previous one stays. */
    bool writeCurrentHeight (float height);

    float zoom() const noexcept { return currentHeight / referenceHeight; }

    /** zoom × (contentFraction × metric), in single precision: a metric as drawn at the
        current size. */
    float scaled (float metric) const noexcept { return zoom() * (contentFraction * metric); }

    /** max(1, scaled thin line): the hairline of outlines and rings. */
    float scaledThinLineWidth() const noexcept;

    /** Half of scaledThinLineWidth, never below 0.5. */
    float halfScaledThinLineWidth() const noexcept;

    /** Twice max(1, scaled thick line), never below 2. */
    float doubleScaledThickLineWidth() const noexcept;

    /** The interface typeface (Oswald Light and its fallback face: getInterfaceTypeface) at the
        scaled font height. The typeface is made once per process; each call returns a cheap copy
        whose height the caller may change. */
    juce::Font getUIFont() const;

    /** What owns a set of metrics for the components inside it: the editor. */
    struct Owner
    {
        virtual const LayoutMetrics& getLayoutMetrics() const noexcept = 0;

    protected:
        ~Owner() = default;
    };

    /** The metrics of the nearest Owner up the component's parent chain (the component itself
        included), or the detached set when there is none. */
    static const LayoutMetrics& of (const juce::Component&) noexcept;

    /** The set read by components in no editor. Only tests write it, to picture a control alone
        at a product size; resetForTesting puts back the load-time values. */
    static LayoutMetrics& detached() noexcept;
    static void resetForTesting() noexcept;
};

/** The metrics' forms as drawn by a component, from the editor it is in. */
float scaledThinLineWidth (const juce::Component&) noexcept;
float halfScaledThinLineWidth (const juce::Component&) noexcept;
float doubleScaledThickLineWidth (const juce::Component&) noexcept;
juce::Font getUIFont (const juce::Component&);
