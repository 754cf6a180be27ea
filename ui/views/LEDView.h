#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/UIView.h"

#include <vector>

/*
    A column of round activity lamps, one per level, each as bright as its level: an idle lamp
    (level 0) shows at opacity 0.4, a full one at 1. The owning lamp control turns the engine slot
    in `source` into levels (directly, or decaying when `decays` is set) and repaints. Each lamp
    gets an equal share of the height and a diameter of at most 0.6 of the width. No frame; the
    inactive flag is not drawn. Message thread only.
*/
class LEDView : public UIView
{
public:
    LEDView();
    ~LEDView() override = default;

    void paint (juce::Graphics&) override;

    /** Sets the number of lamps (at least 1); the levels start at 0. */
    void setCount (int lampCount);
    int getCount() const noexcept { return count; }

    /** Lamp i's circle, in view coordinates. */
    juce::Rectangle<float> getLampBounds (int lamp) const;

    /** Lamp i's colour at its present level. */
    juce::Colour getLampColour (int lamp) const;

    EngineOutputSlot source;
    bool decays = false;
    std::vector<float> levels; // one per lamp, 0..1

private:
    int count = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDView)
};
