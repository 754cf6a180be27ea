#pragma once

#include "ui/controls/ViewContainer.h"
#include "ui/views/DoubleSliderView.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    Two frequency parameters as the handles of one DoubleSliderView, of the listener kind: the
    main entry is the lower handle, the linked one the upper. The description's values are the
    three band colours, each float's 32 bits an ARGB word; fewer than three keep the defaults.

    parameterChanged (any thread) stores the handle's note-scale position in the view's atomic
    and raises its needsRepaint; the tick repaints. A right click offers both parameters, the
    lower first.
*/
class DoubleSliderContainer : public ViewContainer<DoubleSliderView>, public juce::AudioProcessorValueTreeState::Listener
{
public:
    DoubleSliderContainer (Parameter* lower, Parameter* upper, const std::string& name,
                           const std::vector<float>& values);
    ~DoubleSliderContainer() override;

    void mouseDown (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setInactive (bool) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The colours a values list stands for, each float's bits taken as an ARGB word. */
    static std::vector<juce::Colour> coloursFromValues (const std::vector<float>& values);

    std::unique_ptr<ParameterAxis> lowerAxis, upperAxis;
    ParameterListenerBinding lowerBinding, upperBinding;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderContainer)
};
