#pragma once

#include "ui/controls/RadioContainer.h"
#include "ui/controls/ViewContainer.h"
#include "ui/views/SimpleCurveView.h"

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

/*
    A SimpleCurveView over a shape parameter, of the listener kind, with two optional extras: a
    display entry whose engine values the view marks as dots, and a mode parameter shown as a
    small untitled radio at the bottom right that switches the curve between unipolar and bipolar
    (bipolar while the mode's value is at least 0.5 in size).

    The listener (any thread) only marks the view dirty or stores the bipolar flag; the tick
    copies the engine's values and repaints.
*/
class SimpleCurveContainer : public ViewContainer<SimpleCurveView>, public juce::AudioProcessorValueTreeState::Listener
{
public:
    SimpleCurveContainer (Parameter* shape, const std::string& name, ParameterUI* display, Parameter* mode);
    ~SimpleCurveContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    std::unique_ptr<RadioContainer> modeRadio; // null without a mode parameter
    ParameterUI* displayParameter = nullptr;
    Parameter* modeParameter = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleCurveContainer)
};
