#pragma once

#include "ui/controls/ListenerButtonContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    A switch of the listener kind: one toggle button filling the content area, drawn by the
    control's ButtonLookAndFeel. One label names both states, two name on and off, any other
    count keeps "ON" / "OFF".

    A click inverts the state the parameter last reported (pendingOn, whatever the button shows
    at that moment) and writes 1 or 0 as an undo step of its own. Host changes arrive through
    parameterChanged on any thread and reach the button on the next tick. Until attached, or when
    the tree state lacks the ID, a click changes nothing.
*/
class OnOffContainer : public ListenerButtonContainer
{
public:
    OnOffContainer (Parameter* entry, const std::string& name, const std::vector<std::string>& labels);
    ~OnOffContainer() override;

    void resized() override;
    void refresh() override;

    /** Any thread: stores the state to show (the value rounded, not 0 means on) and marks it. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Inverts the switch and writes the parameter; the button's click calls it. */
    virtual void toggle();

    std::unique_ptr<juce::ToggleButton> button;
    std::atomic<bool> pendingOn { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffContainer)
};
