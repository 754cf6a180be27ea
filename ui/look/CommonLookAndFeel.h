#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/look/Palette.h"

class Parameter;

/*
    What every control look of the kit carries: the control's accent colour, the parameter whose
    value texts it may show, and whether the control is drawn in its dimmed, inactive state.
    It draws nothing itself and keeps the framework's dark colour scheme.

    The owning control writes these members directly while it builds or restyles itself, then
    repaints; a change shows only on the next paint. Message thread only.
*/
class CommonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CommonLookAndFeel() = default;
    ~CommonLookAndFeel() override = default;

    juce::Colour accentColour { Palette::accent };
    Parameter* parameter = nullptr; // not owned
    bool inactive = false;          // dimmed look: accent and white drawn at opacity 0x66

    /** Opacity of every dimmed colour. */
    static constexpr juce::uint8 inactiveAlpha = 0x66;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommonLookAndFeel)
};
