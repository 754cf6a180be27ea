/*
 * Drops a right-button press together with the drags and release that follow it.
 */
#include "ui/widgets/CustomSlider.h"

void CustomSlider::mouseDown (const juce::MouseEvent& e)
{
    ignoringPress = e.mods.isRightButtonDown();
    if (! ignoringPress)
        juce::Slider::mouseDown (e);
}

void CustomSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! ignoringPress)
        juce::Slider::mouseDrag (e);
}

void CustomSlider::mouseUp (const juce::MouseEvent& e)
{
    if (ignoringPress)
    {
        // Cleared so the next press starts fresh.
        ignoringPress = false;
        return;
    }
    juce::Slider::mouseUp (e);
}
