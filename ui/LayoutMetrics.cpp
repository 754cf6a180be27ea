#include "ui/LayoutMetrics.h"

#include "PexisFontData.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cmath>

float LayoutMetrics::referenceHeight = 1.0f;
float LayoutMetrics::currentHeight = 1.0f;
float LayoutMetrics::thinLineWidth = 1.0f;
float LayoutMetrics::fontHeight = 1.0f;
float LayoutMetrics::thickLineWidth = 1.0f;
float LayoutMetrics::headerHeight = 1.0f;
float LayoutMetrics::pageSelectorHeight = 1.0f;
float LayoutMetrics::keyboardHeight = 1.0f;
float LayoutMetrics::contentFraction = 1.0f;

bool LayoutMetrics::writeDefaultSize (float defaultHeight, int pageCount, bool hasKeyboard)
{
    if (! std::isfinite (defaultHeight) || defaultHeight <= 0.0f)
        return false;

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

bool LayoutMetrics::writeDefaultSize (float defaultHeight, int pageCount, const PluginProcessor& processor)
{
    return writeDefaultSize (defaultHeight, pageCount, processor.hasKeyboard());
}

bool LayoutMetrics::writeCurrentHeight (float height)
{
    if (! std::isfinite (height) || height < 0.0f)
        return false;

    currentHeight = height;
    return true;
}

void LayoutMetrics::resetForTesting() noexcept
{
    referenceHeight = currentHeight = thinLineWidth = fontHeight = thickLineWidth = 1.0f;
    headerHeight = pageSelectorHeight = keyboardHeight = contentFraction = 1.0f;
}

float scaledThinLineWidth() noexcept
{
    // The product in single precision, the floor in double, as the widths have always been formed.
    return (float) std::max (1.0, (double) LayoutMetrics::scaled (LayoutMetrics::thinLineWidth));
}

float halfScaledThinLineWidth() noexcept
{
    return 0.5f * scaledThinLineWidth();
}

float doubleScaledThickLineWidth() noexcept
{
    return 2.0f * (float) std::max (1.0, (double) LayoutMetrics::scaled (LayoutMetrics::thickLineWidth));
}

juce::Font getUIFont()
{
    // Made once, on first use; every caller gets a reference-counted copy of it.
    static const juce::Font uiFont (juce::Typeface::createSystemTypefaceFor (PexisFontData::OswaldLight_ttf,
                                                                             (size_t) PexisFontData::OswaldLight_ttfSize));
    juce::Font font (uiFont);
    font.setHeight (LayoutMetrics::scaled (LayoutMetrics::fontHeight));
    return font;
}
