#pragma once

#include "ui/controls/SliderContainer.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/ADSRShape.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    An envelope editor: one vertical slider per envelope parameter, side by side, with the
    envelope's outline (ADSRShape) drawn over the first four and redrawn whenever one of them
    moves, by hand or by the host. A fifth and further parameters get titled sliders of their own;
    one whose ID contains "Velocity" is titled "VELOCITY".

    The sliders bind themselves (listener kind, see SliderContainer), so the envelope writes
    nothing of its own; host values reach them, and the outline, on the envelope's tick. A
    right click offers the parameter of the column under the pointer, named by its ID. An envelope
    with fewer than four parameters draws no outline from its sliders.
*/
class ADSRContainer : public UIContainer
{
public:
    ADSRContainer (Parameter* mainEntry, const std::vector<Parameter*>& linked, const std::string& name);
    ~ADSRContainer() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void refresh() override;

    std::vector<Parameter*> parameters; // the main entry, then the linked ones; not owned
    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;

private:
    void updateShape();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ADSRContainer)
};
