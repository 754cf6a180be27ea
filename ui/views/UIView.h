#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ui/look/Palette.h"

/*
    The plain base of the kit's drawing views: a component that carries the inactive flag and the
    colour its owning control hands down. It draws nothing and lays nothing out; the control
    writes both members directly and repaints. Message thread only.
*/
class UIView : public juce::Component
{
public:
    UIView() = default;
    ~UIView() override = default;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    bool inactive = false;
    juce::Colour colour { Palette::accent };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UIView)
};
