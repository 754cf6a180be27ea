/*
 * Adds an optional hold switch to the XY pad container, bound to a third parameter. The switch
 * exists only when a hold parameter is given. It sits in the bottom-right corner of the content
 * area and gets the pad's colour, inactive state and refresh calls. The listener only records a
 * hold change in pendingHold and holdChanged, and refresh() hands it to the view. attach() instead
 * applies the current value straight away.
 */
#include "ui/controls/XYMidiContainer.h"

#include <cmath>

XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, Parameter* hold, const std::string& nameIn)
    : XYControlContainer<XYMidiView> (x, y, nameIn), holdParameter (hold)
{
    if (hold != nullptr)
    {
        // Both labels read "HOLD", so the switch shows the same text whether on or off.
        holdSwitch = std::make_unique<OnOffContainer> (hold, nameIn, std::vector<std::string> { "HOLD", "HOLD" });
        holdSwitch->hideTitle();
        addAndMakeVisible (*holdSwitch);
    }
}

XYMidiContainer::~XYMidiContainer()
{
    // Every listener of this control goes before its own part does, so no call that another
    // thread makes can reach a half-destroyed control.
    if (treeState != nullptr)
    {
        if (holdParameter != nullptr)
            treeState->removeParameterListener (juce::String (holdParameter->id), this);
        if (xAxis != nullptr)
            treeState->removeParameterListener (juce::String (xAxis->parameterId), this);
        if (yAxis != nullptr)
            treeState->removeParameterListener (juce::String (yAxis->parameterId), this);
    }
    holdSwitch.reset();
}

void XYMidiContainer::resized()
{
    XYControlContainer<XYMidiView>::resized();
    if (holdSwitch == nullptr)
        return;

    const auto area = getContentArea();
    // The switch takes a tenth of the width and 15% of the height, flush with the right and bottom
    // edges: a 200×100 area at (10, 20) puts a 20×15 switch at (190, 105).
    const float w = 0.1f * area.getWidth(), h = 0.15f * area.getHeight();
    holdSwitch->setBounds ((int) (area.getX() + area.getWidth() - w), (int) (area.getY() + area.getHeight() - h),
                           (int) w, (int) h);
}

void XYMidiContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // A second attach returns here, so no listener is added twice.
    if (treeState != nullptr)
        return;

    XYControlContainer<XYMidiView>::attach (state);
    if (holdSwitch == nullptr)
        return;

    holdSwitch->attach (state);
    // holdParameter is set whenever holdSwitch exists, and the listener is added only when the
    // tree state knows its id.
    if (auto* host = state.getParameter (juce::String (holdParameter->id)))
    {
        state.addParameterListener (juce::String (holdParameter->id), this);
        // On the message thread already: applied at once.
        holdChanged.store (false, std::memory_order_relaxed);
        // Any value of magnitude 0.5 or more counts as on: 0.49 is off, 0.5 is on.
        view->setHold (std::abs (host->getValue()) >= 0.5f);
    }
}

void XYMidiContainer::parameterChanged (const juce::String& id, float value)
{
    if (holdParameter != nullptr && id == juce::StringRef (holdParameter->id.c_str()))
    {
        // The value is stored before the release store of the flag, so a refresh that acquires the
        // flag sees this value.
        pendingHold.store (std::abs (value) >= 0.5f, std::memory_order_relaxed);
        holdChanged.store (true, std::memory_order_release);
    }
    // Every id, the hold one included, still reaches the base class listener.
    XYControlContainer<XYMidiView>::parameterChanged (id, value);
}

void XYMidiContainer::refresh()
{
    // Clearing the flag as it is read means several changes between two ticks apply only the last
    // stored value.
    if (holdChanged.exchange (false, std::memory_order_acquire))
        view->setHold (pendingHold.load (std::memory_order_relaxed));

    XYControlContainer<XYMidiView>::refresh();
    if (holdSwitch != nullptr)
        holdSwitch->refresh();
}

void XYMidiContainer::setAccentColour (juce::Colour c)
{
    XYControlContainer<XYMidiView>::setAccentColour (c);
    if (holdSwitch != nullptr)
        holdSwitch->setAccentColour (c);
}

void XYMidiContainer::setInactive (bool v)
{
    XYControlContainer<XYMidiView>::setInactive (v);
    if (holdSwitch != nullptr)
        holdSwitch->setInactive (v);
}
