#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*
    The slider of the kit's slider and knob controls. A right-button press belongs to the
    control around it (the per-control value editor), so it neither moves the value nor starts a
    drag: the press, the drags that follow it and its release are all left alone. Everything else
    is juce::Slider's.
*/
class CustomSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    // juce::Slider keeps honouring drags of the last press it accepted, so a right press that is
    // merely skipped would let its drag move the value after any earlier left click.
    bool ignoringPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomSlider)
};
