#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/views/WaveshaperWindow.h"

#include <memory>
#include <string>

class Parameter;

/*
    A waveshaper's transfer curve as a control. With two linked parameters its window writes them
    by mouse drags; it listens to nothing and is not ticked, since the curve it draws follows the
    window's own settings, not the parameters. The window lies inside the margins, under the title.
*/
class WaveshaperViewContainer : public UIContainer
{
public:
    WaveshaperViewContainer (Parameter* main, const std::string& name);
    ~WaveshaperViewContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;

    std::unique_ptr<WaveshaperWindow> window;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveshaperViewContainer)
};
