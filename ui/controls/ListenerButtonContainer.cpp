/*
 * Keeps the button look's accent colour and greying equal to the control's own, and binds the
 * listener to the entry's ID on attach.
 */
#include "ui/controls/ListenerButtonContainer.h"

#include "parameters/ParameterBase.h"

ListenerButtonContainer::ListenerButtonContainer (ParameterBase* entry, const std::string& nameIn)
    : UIContainer (entry, nameIn)
{
    pollByTimer = true;
    // The look starts from the base's colour and greying, and the setters below keep the two in
    // step.
    lookAndFeel.accentColour = accentColour;
    lookAndFeel.inactive = inactive;
}

void ListenerButtonContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    if (parameter != nullptr)
        binding.attach (state, juce::String (parameter->id), *this);
}

void ListenerButtonContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    lookAndFeel.accentColour = c;
}

void ListenerButtonContainer::setInactive (bool v)
{
    inactive = v;
    lookAndFeel.inactive = v;
    // The restyle is only marked here and the repaint requested, to be carried out later.
    restylePending = true;
    requestRepaint (*this);
}
