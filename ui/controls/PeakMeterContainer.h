#pragma once

#include "ui/controls/ViewContainer.h"
#include "ui/views/PeakMeterView.h"

#include <memory>
#include <string>

class ParameterUI;

/*
    A display control: one or two levels the engine publishes for a display entry, shown by a
    PeakMeterView that fills the content area. It writes nothing and polls every tick, repainting
    only when a published level or the stereo flag changed, or while the view pulses. A meter
    without a slot keeps its levels at -1 and draws its background.
*/
class PeakMeterContainer : public ViewContainer<PeakMeterView>
{
public:
    /** A meter with the view's initial settings: one narrow decibel bar, hanging, no slot. */
    PeakMeterContainer (ParameterUI* entry, const std::string& name);

    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PeakMeterContainer)
};
