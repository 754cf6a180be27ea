#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/ViewContainer.h"
#include "ui/views/dynamics/MultibandCompressorBandView.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    The control of one band of a multiband dynamics processor: its lower and upper thresholds
    (and, with four parameters, the lower and upper ratios) shown and dragged on a
    MultibandCompressorBandView that fills the content area.

    The band's two levels are elements firstLevelElement and firstLevelElement + 1 of an engine
    display slot that the owning multiband control hands over at attach (peak marker, then bar);
    every tick compares them with the drawn ones and repaints on a change. Parameter changes
    arrive through parameterChanged on any thread and only raise repaintRequested (release); the
    tick takes it with exchange (acquire) and repaints.

    A right click offers the two thresholds to the editor's value editor.
*/
class MultibandCompressorBandContainer : public ViewContainer<MultibandCompressorBandView>,
                                         public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Two parameters (lower, upper threshold) or four (then lower and upper ratio). */
    MultibandCompressorBandContainer (const std::vector<Parameter*>& parameters, const std::string& name);
    ~MultibandCompressorBandContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void mouseDown (const juce::MouseEvent&) override;

    /** Any thread. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    bool hasRatioParameters = false;
    EngineOutputSlot levels;  // set by the owning multiband control
    int firstLevelElement = 0;
    BandDisplayOptions options;
    Parameter* parameters[4] = { nullptr, nullptr, nullptr, nullptr }; // lower, upper, lower ratio, upper ratio
    std::atomic<bool> repaintRequested { false };

private:
    juce::Rectangle<int> viewBounds() const override { return truncatedContentArea(); }

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    std::vector<juce::String> listenedIds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandCompressorBandContainer)
};
