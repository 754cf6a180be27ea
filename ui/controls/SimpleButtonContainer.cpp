/*
 * A push button that fills the margin area, labelled with the control's name, and reports each
 * click to a delegate; it reads and writes no parameter, so attach does nothing.
 */
#include "ui/controls/SimpleButtonContainer.h"

#include "parameters/Parameter.h"

SimpleButtonContainer::SimpleButtonContainer (Parameter* entry, const std::string& nameIn) : UIContainer (entry, nameIn)
{
    pollByTimer = true;
    button = std::make_unique<juce::TextButton>();
    addAndMakeVisible (*button);
    // The look-and-feel keeps its own copies of the colour and inactive state; the setters below
    // update both.
    lookAndFeel.accentColour = accentColour;
    lookAndFeel.inactive = inactive;
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (juce::String (name));
    button->addListener (this);
    hideTitle();
}

SimpleButtonContainer::~SimpleButtonContainer()
{
    // Listener and look-and-feel are dropped before the button is destroyed.
    button->removeListener (this);
    button->setLookAndFeel (nullptr);
    button.reset();
}

void SimpleButtonContainer::resized()
{
    UIContainer::resized();
    const float left = getMarginLeft(), right = getMarginRight(), top = getMarginTop(), bottom = getMarginBottom();
    button->setBounds ((int) left, (int) top, (int) ((float) getWidth() - left - right),
                       (int) ((float) getHeight() - top - bottom));
}

void SimpleButtonContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    lookAndFeel.accentColour = c;
    requestRepaint (*button);
}

void SimpleButtonContainer::setInactive (bool v)
{
    UIContainer::setInactive (v);
    lookAndFeel.inactive = v;
    requestRepaint (*button);
}

void SimpleButtonContainer::buttonClicked (juce::Button*)
{
    if (buttonDelegate != nullptr)
        buttonDelegate->simpleButtonClicked (this);
}
