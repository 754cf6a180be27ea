#pragma once

#include "ui/controls/ControlType.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

class UIContainer;

/*
    What the editor builds for one parameter index: a type code for the control builder, the
    control's name, the further parameters it binds, the texts and numbers the builder hands it
    and the edges that carry a connector stub. A negative type (ControlType::none) with no
    prebuilt control builds nothing.

    `colour` is the colour of the section that shows the control. A design never sets it: the
    editor writes it when it places the control, and reads it back to colour the items of a menu
    whose texts are parameter IDs.
*/
struct ControlDescription
{
    ControlDescription() = default;
    ControlDescription (std::string label, int type, std::vector<int> linkedParameters = {},
                        std::vector<std::string> labels = {}, std::vector<bool> connectors = { false, false },
                        std::vector<float> values = {});

    /** A control is made for this description: by the builder, or the prebuilt one. */
    bool makesControl() const noexcept { return type >= 0 || prebuilt != nullptr; }

    std::string label;
    int type = ControlType::none;
    std::vector<int> linkedParameters;
    std::vector<std::string> labels;
    std::vector<bool> connectors { false, false }; // left, right
    std::vector<float> values;
    juce::Colour colour { 0xff000000 };
    UIContainer* prebuilt = nullptr; // not owned
};
