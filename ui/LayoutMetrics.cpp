/*
 * Implements the per-editor layout numbers: writeDefaultSize and writeCurrentHeight are the
 * editor's two writers, the line-width and font forms all derive from scaled(), and of() finds
 * which set a component reads by walking its parent chain.
 */
#include "ui/LayoutMetrics.h"

#include "ui/UITypeface.h"

#include <algorithm>
#include <cmath>

bool LayoutMetrics::writeDefaultSize (float defaultHeight, int pageCount, bool hasKeyboard)
{
    if (! std::isfinite (defaultHeight) || defaultHeight <= 0.0f)
        return false;

    // Example: a default height of 720 gives a unit of 2, a header of 70, a selector of 50 and a
    // keyboard strip of 100, so contentFraction is (720 - 220) / 720, about 0.69.
    const float unit = defaultHeight / 360.0f;

    // Written in this order, all before the editor resizes its window.
    referenceHeight = defaultHeight;
    thinLineWidth = 1.5f * unit;
    fontHeight = 20.0f * unit;
    thickLineWidth = 2.2f * unit;
    headerHeight = 35.0f * unit;
    pageSelectorHeight = pageCount >= 2 ? 25.0f * unit : 0.0f;
    keyboardHeight = hasKeyboard ? 50.0f * unit : 0.0f;
    contentFraction = (defaultHeight - headerHeight - pageSelectorHeight - keyboardHeight) / defaultHeight;
    return true;
}

bool LayoutMetrics::writeCurrentHeight (float height)
{
    if (! std::isfinite (height) || height < 0.0f)
        return false;

    currentHeight = height;
    return true;
}

// Example: a zoom of 0.5 with contentFraction 0.69 and a thin line of 3 gives about 1.04; any
// smaller product floors at 1.
float LayoutMetrics::scaledThinLineWidth() const noexcept
{
    // The product in single precision, the floor in double, as the widths have always been formed.
    return (float) std::max (1.0, (double) scaled (thinLineWidth));
}

float LayoutMetrics::halfScaledThinLineWidth() const noexcept { return 0.5f * scaledThinLineWidth(); }

float LayoutMetrics::doubleScaledThickLineWidth() const noexcept
{
    return 2.0f * (float) std::max (1.0, (double) scaled (thickLineWidth));
}

juce::Font LayoutMetrics::getUIFont() const
{
    // Made once, on first use; every caller gets a reference-counted copy of it.
    static const juce::Font uiFont (getInterfaceTypeface());
    juce::Font font (uiFont);
    font.setHeight (scaled (fontHeight));
    return font;
}

const LayoutMetrics& LayoutMetrics::of (const juce::Component& component) noexcept
{
    // The component itself is checked first, and the nearest Owner up the chain wins.
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (auto* owner = dynamic_cast<const Owner*> (c))
            return owner->getLayoutMetrics();
    return detached();
}

LayoutMetrics& LayoutMetrics::detached() noexcept
{
    // A function-local static, built on the first call and shared by every component that sits in
    // no editor.
    static LayoutMetrics metrics;
    return metrics;
}

void LayoutMetrics::resetForTesting() noexcept { detached() = LayoutMetrics(); }

float scaledThinLineWidth (const juce::Component& c) noexcept { return LayoutMetrics::of (c).scaledThinLineWidth(); }
float halfScaledThinLineWidth (const juce::Component& c) noexcept
{
    return LayoutMetrics::of (c).halfScaledThinLineWidth();
}
float doubleScaledThickLineWidth (const juce::Component& c) noexcept
{
    return LayoutMetrics::of (c).doubleScaledThickLineWidth();
}
juce::Font getUIFont (const juce::Component& c) { return LayoutMetrics::of (c).getUIFont(); }
