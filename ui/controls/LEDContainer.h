#pragma once

#include "ui/controls/ViewContainer.h"
#include "ui/views/LEDView.h"

#include <memory>
#include <string>

class ParameterUI;

/*
    A display control: a lamp lit by a value the engine publishes for a display entry, drawn by an
    LEDView over the content area. It writes nothing and polls every tick.

    Two ways to turn the slot into a brightness:
    - direct (the default): the lamp shows the slot's value and repaints when it changed;
    - decaying (the view's `decays`, set by a section that shows the lamp in its title bar): a
      positive value is a pulse; the lamp takes it (read and reset to 0 in one atomic exchange, so
      a pulse the engine writes in between is not wiped) and jumps to it, then fades on every tick
      without a new pulse by (1.2 - L^4) x 0.6, faster as it darkens, down to 0. Values that are no
      pulse are only read.
*/
class LEDContainer : public ViewContainer<LEDView>
{
public:
    LEDContainer (ParameterUI* entry, const std::string& name);

    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

private:
    juce::Rectangle<int> viewBounds() const override { return truncatedContentArea(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDContainer)
};
