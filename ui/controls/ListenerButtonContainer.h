#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <atomic>
#include <string>

/*
    What the button controls of the listener kind (the switch and the radio) have in common: a
    ParameterListenerBinding to the control's own entry, the dirty flag the listener raises for
    the tick, and the ButtonLookAndFeel their buttons are drawn with, which follows the control's
    accent colour and greying. The control ticks from the start.

    A derived control still calls binding.detach() first thing in its own destructor: its buttons
    and pending values go before this part does, and no audio-thread call may reach them then.
*/
class ListenerButtonContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    ListenerButtonContainer (ParameterBase* entry, const std::string& name);

    /** Binds to the entry's ID; without an entry, or when the tree state lacks the ID, the
        control stays inert. */
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;

    ParameterListenerBinding binding;
    std::atomic<bool> dirty { false };
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListenerButtonContainer)
};
