#pragma once

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/XYControlContainer.h"

#include <atomic>
#include <memory>
#include <string>

/*
    A pad over two parameters that springs back to its centre on release while hold is off, with
    an optional "HOLD" switch in the bottom-right corner bound to a third parameter. Built without
    the hold parameter, the pad keeps hold on and stays where it is released.

    Turning hold off returns the pad to the centre and writes both parameters. A change of the
    hold parameter may arrive on the audio thread, where writing parameters has no place, so the
    listener only stores the new hold state; the next tick applies it on the message thread.
*/
class XYMidiContainer : public XYControlContainer<XYMidiView>
{
public:
    XYMidiContainer (Parameter* x, Parameter* y, Parameter* hold, const std::string& name);
    ~XYMidiContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<OnOffContainer> holdSwitch; // null when built without a hold parameter
    Parameter* holdParameter = nullptr;

private:
    std::atomic<bool> pendingHold { true };
    std::atomic<bool> holdChanged { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYMidiContainer)
};
