#pragma once

#include "ui/controls/UIContainer.h"
#include "ui/look/Palette.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/*
    One step of a bar-style step sequencer: a bar rising from the bottom as far as its parameter's
    0..1 proportion, of the listener kind. A click without dragging turns a step that is above
    its minimum fully off and any other step fully on; a vertical drag (more than 0.5 % of the
    height from the press) sets the value directly. Each press is an undo step of its own. A right
    click opens the value editor like any control's.

    The listener may run on the audio thread, where no repaint may be issued: it raises an atomic
    flag that the next tick turns into a repaint. Before attach the step draws an empty frame.

    A flash (a holder sets isFlashing) lays white over the step, fading from 0.8 to 0 over
    flashLength ticks; it ends on the tick after it reaches 0.
*/
class StepSequencerStep : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit StepSequencerStep (Parameter* entry);
    ~StepSequencerStep() override;

    void paint (juce::Graphics&) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The bar's height as a share of the step's: 0 before attach. */
    float barProportion() const;

    ParameterListenerBinding binding;
    juce::Colour barColour { Palette::accent };
    bool isDragged = false;
    bool wasOn = true;
    bool isFlashing = false;
    int flashTick = 0;
    float flashLevel = 0.0f;
    float flashLength = 10.0f;
    std::atomic<bool> valueChanged { false };

private:
    void writeProportion (float proportion);

    ChangeGesture gesture; // a press's, to its release

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerStep)
};

/*
    A row of StepSequencerSteps, one per parameter (the main one first), side by side over the
    content area. Up to visibleStepCount steps are laid out; a description with fewer parameters
    shows the steps it has. The row itself takes no clicks: its steps do, each with its own right
    click.
*/
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer (Parameter* main, const std::vector<Parameter*>& linked, const std::string& name);
    ~StepSequencerContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

    /** The steps' presses reach the row too; each step already answers its own right click. */
    void mouseDown (const juce::MouseEvent&) override {}

    std::vector<std::unique_ptr<StepSequencerStep>> steps;
    int visibleStepCount = 16;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSequencerContainer)
};
