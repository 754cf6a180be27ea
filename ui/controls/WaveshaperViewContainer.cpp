/*
 * Hosts a waveshaper window inside the plain frame and relays the frame's state to it: bounds on
 * layout, tree state and host parameters on attach, colour and greying on restyle. The window's
 * drawing and drags are its own.
 */
#include "ui/controls/WaveshaperViewContainer.h"

#include "parameters/Parameter.h"

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* main, const std::string& nameIn)
    : UIContainer (main, nameIn)
{
    window = std::make_unique<WaveshaperWindow>();
    addAndMakeVisible (*window);
}

// Destroyed in the body, so the window is gone before the UIContainer destructor runs.
WaveshaperViewContainer::~WaveshaperViewContainer() { window.reset(); }

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    // Margin bounds keep the title row's height, unlike the content area.
    window->setBounds (getMarginBounds());
}

void WaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    window->tree = &state;
    // Host parameters are looked up only when both linked descriptions are set.
    if (window->parameter0 != nullptr && window->parameter1 != nullptr)
    {
        window->hostParameter0 = state.getParameter (juce::String (window->parameter0->id));
        window->hostParameter1 = state.getParameter (juce::String (window->parameter1->id));
    }
}

void WaveshaperViewContainer::setAccentColour (juce::Colour c)
{
    UIContainer::setAccentColour (c);
    window->colour = c;
    window->repaint();
}

void WaveshaperViewContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    window->inactive = v;
    window->repaint();
}
