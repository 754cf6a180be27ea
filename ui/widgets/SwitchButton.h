#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The toggle button of switches and radio buttons. Only the left mouse button presses it: a
    right click belongs to the control around it, which opens the value editor, and must not
    flip the switch as well. The framework's buttons answer every mouse button; a release's
    modifiers still name the button released.
*/
class SwitchButton : public juce::ToggleButton
{
public:
    SwitchButton() = default;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            juce::ToggleButton::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            juce::ToggleButton::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (e.mods.isLeftButtonDown())
            juce::ToggleButton::mouseUp (e);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};
