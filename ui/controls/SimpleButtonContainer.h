#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/look/ButtonLookAndFeel.h"

#include <memory>
#include <string>

class Parameter;
class SimpleButtonContainer;

/** Who hears a SimpleButtonContainer's clicks. */
class SimpleButtonContainerDelegate
{
public:
    virtual ~SimpleButtonContainerDelegate() = default;
    virtual void simpleButtonClicked (SimpleButtonContainer*) = 0;
};

/*
    A push button labelled with the control's name, with no title row of its own: it writes no
    parameter, it only tells its delegate that it was clicked (nothing when no delegate is set).
    The button fills the area inside the margins. Message thread only.
*/
class SimpleButtonContainer : public UIContainer, public juce::Button::Listener
{
public:
    SimpleButtonContainer (Parameter* entry, const std::string& name);
    ~SimpleButtonContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override {}
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;

    void buttonClicked (juce::Button*) override;

    SimpleButtonContainerDelegate* buttonDelegate = nullptr; // not owned
    std::unique_ptr<juce::TextButton> button;
    ButtonLookAndFeel lookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleButtonContainer)
};
