#pragma once

#include "ui/controls/ViewContainer.h"
#include "ui/views/DoubleFilterView.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    A low-pass and a high-pass filter section drawn as one response (DoubleFilterView), of the
    listener kind: every filled slot's parameter is heard, and each change goes to the view,
    which only stores it (any thread). The view's switches are attached with the control.

    Colours: the view gets the accent, the low-pass handle and switch a lighter shade and the
    high-pass ones a darker shade of it. A right click offers the high-pass cutoff, then the
    low-pass cutoff.

    groupParameters() sorts a description's entries into the two sections' slots.
*/
class DoubleFilterContainer : public ViewContainer<DoubleFilterView>, public juce::AudioProcessorValueTreeState::Listener
{
public:
    using Slots = std::array<Parameter*, DoubleFilterView::slotCount>;

    DoubleFilterContainer (const Slots& slots, const std::string& name);
    ~DoubleFilterContainer() override;

    /** The slots of a description's entries (main first, then the linked ones; entries that are
        no Parameter are skipped): the first frequency goes to the low-pass section and any later
        one to the high-pass section (the last wins); decibel entries whose ID contains "Res" are
        resonances and the others gains, switches enables, the first of each to the low-pass
        section and later ones to the high-pass section; any other type is skipped. */
    static Slots groupParameters (const std::vector<Parameter*>& entries);

    void mouseDown (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    juce::AudioProcessorValueTreeState* treeState = nullptr;

private:
    std::vector<juce::String> listenedIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleFilterContainer)
};
