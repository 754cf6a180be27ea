/*
 * Connects DoubleSliderView's two handles to two host parameters. The constructor builds an axis
 * for each given entry, owned here while the view holds raw pointers, and turns the values into
 * band colours. attach() binds each axis's parameter to this control. parameterChanged() may run
 * off the message thread and only stores a handle position and flags a repaint, which refresh()
 * turns into one repaint.
 */
#include "ui/controls/DoubleSliderContainer.h"

#include "parameters/Parameter.h"

#include <cstdint>
#include <cstring>

DoubleSliderContainer::DoubleSliderContainer (Parameter* lower, Parameter* upper, const std::string& nameIn,
                                              const std::vector<float>& values)
    : ViewContainer (lower, nameIn)
{
    showView (std::make_unique<DoubleSliderView>());
    pollByTimer = true;

    view->lowerDescription = lower;
    view->upperDescription = upper;
    // A missing entry leaves its axis null, and attach, parameterChanged and the right-click menu
    // then skip that side.
    if (lower != nullptr)
        lowerAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*lower));
    if (upper != nullptr)
        upperAxis = std::make_unique<ParameterAxis> (ParameterAxis::from (*upper));
    view->lowerAxis = lowerAxis.get();
    view->upperAxis = upperAxis.get();
    view->setSectionColours (coloursFromValues (values));
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    // Removing the listeners first: no audio-thread call can then reach the view.
    lowerBinding.detach();
    upperBinding.detach();
}

std::vector<juce::Colour> DoubleSliderContainer::coloursFromValues (const std::vector<float>& values)
{
    std::vector<juce::Colour> colours;
    for (const float v : values)
    {
        // Each float's 32 bits are copied unchanged into an ARGB word, with no numeric conversion,
        // so a design stores a colour as the float with that bit pattern.
        std::uint32_t argb = 0;
        std::memcpy (&argb, &v, sizeof (argb));
        colours.emplace_back ((juce::uint32) argb);
    }
    return colours;
}

void DoubleSliderContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // Each binding hands this control the current value once, so the handles start in place.
    if (lowerAxis != nullptr && lowerBinding.attach (state, juce::String (lowerAxis->parameterId), *this))
        view->lowerParameter = lowerBinding.hostParameter;
    if (upperAxis != nullptr && upperBinding.attach (state, juce::String (upperAxis->parameterId), *this))
        view->upperParameter = upperBinding.hostParameter;
    view->treeState = &state;
}

void DoubleSliderContainer::parameterChanged (const juce::String& id, float value)
{
    float position = 0.0f;
    // An ID matching neither axis stores no position but still flags a repaint.
    if (lowerAxis != nullptr && id == juce::StringRef (lowerAxis->parameterId.c_str()))
    {
        frequencyToNoteProportion (value, &position, lowerAxis.get());
        view->lowerPosition.store (position, std::memory_order_relaxed);
    }
    else if (upperAxis != nullptr && id == juce::StringRef (upperAxis->parameterId.c_str()))
    {
        frequencyToNoteProportion (value, &position, upperAxis.get());
        view->upperPosition.store (position, std::memory_order_relaxed);
    }
    // The release pairs with the acquire in refresh, so the message thread sees the positions
    // stored before the flag.
    view->needsRepaint.store (true, std::memory_order_release);
}

void DoubleSliderContainer::refresh()
{
    // exchange clears the flag as it reads it, so changes arriving between ticks give one repaint.
    if (view->needsRepaint.exchange (false, std::memory_order_acquire))
        requestRepaint (*view);
}

void DoubleSliderContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    view->inactive = v;
    view->needsRepaint.store (true, std::memory_order_release);
}

void DoubleSliderContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    std::vector<ControlEditorItem> items;
    for (auto* p : { view->lowerDescription, view->upperDescription })
        if (p != nullptr)
            items.push_back (makeEditorItem (p, juce::String (makeDisplayName (p->id))));
    delegate->showControlEditor (std::move (items));
}
