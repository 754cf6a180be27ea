#pragma once

#include "ui/controls/OnOffContainer.h"
#include "ui/controls/SimpleButtonContainer.h"
#include "ui/controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    On/off switches in a grid of two columns under one title.

    OnOffGroupContainerBase owns the switches, lays them out row by row (an odd last switch spans
    its whole row) and passes attach, refresh, colour and greying on to each. A group without
    switches lays out nothing. OnOffGroupContainer holds one switch per parameter;
    BitFlagsGroupContainer holds one BitFlagsContainer per bit of a single integer parameter.
*/
class OnOffGroupContainerBase : public UIContainer
{
public:
    OnOffGroupContainerBase (Parameter* first, const std::string& name);
    ~OnOffGroupContainerBase() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    std::vector<std::unique_ptr<UIContainer>> items;
    int columns = 2;

protected:
    /** Adds a switch as a visible child without title or margins and appends it to the items. */
    void addItem (std::unique_ptr<UIContainer> item);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffGroupContainerBase)
};

//==================================================================================================
/** One switch per parameter, each named by its label (switches past the labels show the
    switch's own "ON" / "OFF"). */
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer (const std::vector<Parameter*>& parameters, const std::string& name,
                         const std::vector<std::string>& labels);
    ~OnOffGroupContainer() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffGroupContainer)
};

//==================================================================================================
/*
    A switch over one bit (mask) of an integer parameter. The shown state is the bit of the value
    rounded to the nearest whole number; a click sets or clears the bit in the value truncated to
    a whole number and writes the result as an undo step of its own, leaving the other bits as
    they were. The listener's value then confirms the state.
*/
class BitFlagsContainer : public OnOffContainer
{
public:
    BitFlagsContainer (Parameter* entry, const std::vector<std::string>& labels, int mask);
    ~BitFlagsContainer() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void toggle() override;

    const int mask;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitFlagsContainer)
};

/*
    One integer parameter edited as a row of flags: one BitFlagsContainer per bit of the range's
    maximum (n = trunc(log2(maximum + 1)), bit 0 first, each named by its label). A maximum below
    1 gives no switches and the group lays out nothing. The all-bits action (its button delegate
    call) turns a value at the range's end into 0 and any other value into the end.
*/
class BitFlagsGroupContainer : public OnOffGroupContainerBase, public SimpleButtonContainerDelegate
{
public:
    BitFlagsGroupContainer (Parameter* entry, const std::string& name, const std::vector<std::string>& labels);
    ~BitFlagsGroupContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override;
    void simpleButtonClicked (SimpleButtonContainer*) override;

    /** How many bits a parameter whose largest value is `maximum` holds (0 below 1; at most 30,
        so every mask is a positive int). */
    static int bitCount (float maximum);

    juce::RangedAudioParameter* hostParameter = nullptr; // set by attach

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BitFlagsGroupContainer)
};
