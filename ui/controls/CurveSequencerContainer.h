#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/views/CurveSequencerViews.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    The curve sequencer's editor: 16 step columns side by side under one grid that turns drags
    into step values. Built from the main entry (step 1's value) and at least 15 linked value
    parameters; 16 more after those are taken as the steps' shape parameters, shown in a footer
    strip under each step. Fewer than 16 value parameters are refused with std::invalid_argument.

    It keeps each step's end equal to the start of the step after it (wrapping within the visible
    steps), colours the steps in alternating shades, runs down the flash that marks the step the
    engine plays, and offers the parameter under the pointer, by its raw ID, on a right click.

    visibleStepCount stays within 1..16. Steps' listeners run on any thread and only store
    atomics; everything here runs on the message thread.
*/
class CurveSequencerContainer : public UIContainer, public CurveSequencerStepDelegate
{
public:
    static constexpr int stepTotal = 16;

    CurveSequencerContainer (Parameter* mainEntry, const std::vector<Parameter*>& linked, const std::string& name);
    ~CurveSequencerContainer() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void setAccentColour (juce::Colour) override;
    void setInactive (bool) override;
    void refresh() override;

    void stepValueChanged (int stepIndex, float value) override;

    //==============================================================================================
    // The editor's settings.

    /** The sequence length: steps shown and cycled through (rounded, held within 1..16); the
        ends re-joined for the new length, then laid out. */
    void setVisibleStepCount (float length);

    /** Steps of a −1..1 parameter drawn from the middle: values remapped, write range −1..1,
        zero lines at 0.5. */
    void showBipolar();

    /** Randomness in percent, handed to every step. */
    void setRandomness (float percent);

    /** The engine's playing-step value, taken each tick: a new step index within the visible
        steps starts that step's flash; values below 0 or not below visibleStepCount start none. */
    void showPlayingStep (float slotValue);

    /** Starts the flash of one step, from its full strength; an index outside the visible steps
        flashes nothing. */
    void flashStep (int index);

    /** The flash length in ticks for the current grouping: max(12 / groupLength, 1). */
    float flashLength() const;

    //==============================================================================================
    float bodyFraction = 1.0f;
    int visibleStepCount = stepTotal;
    float groupLength = 1.0f;
    float randomness = 1.0f;
    std::unique_ptr<CurveSequencerGrid> grid;
    std::vector<std::unique_ptr<CurveSequencerStep>> steps;
    int lastPlayingStep = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerContainer)
};
