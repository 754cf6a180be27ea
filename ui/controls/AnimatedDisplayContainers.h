#pragma once

#include "ui/controls/EngineOutputSlot.h"
#include "ui/controls/UIContainer.h"
#include "ui/views/FireflyWing.h"
#include "ui/views/GranulizerViews.h"
#include "ui/views/MultiCurvesComponent.h"

#include <memory>
#include <string>
#include <vector>

class ParameterUI;

/** Oscilloscope curves without a title row; the curves animate on their own timer. Whoever
    holds the control sets `dirty` to have the next tick repaint the frame. */
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* display, const std::string& name);
    ~MultiOscilloscopeContainer() override;

    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override {}
    void refresh() override;

    std::unique_ptr<MultiCurvesComponent> curves;
    bool dirty = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiOscilloscopeContainer)
};

/** The granulizer's floor grid with its grains over it, both across the content area. The grains
    are handed in by the control's holder; the control draws no connector stubs. */
class GranulizerViewContainer : public UIContainer
{
public:
    GranulizerViewContainer (ParameterUI* display, const std::string& name);
    ~GranulizerViewContainer() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override {}

    std::unique_ptr<GranulizerViewBackground> background;
    std::unique_ptr<GrainsComponent> grains;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GranulizerViewContainer)
};

/*
    A firefly whose two wing pairs open and close with two engine values (elements 0 and 1 of
    the display slot: 1 closes a pair, 0 opens each wing a quarter of the width, -1 half), and
    two frequency readouts (elements 2 and 3, in Hz) as note name, deviation in semitones and
    frequency. Elements the slot does not have read as 0. `lit` is set by the holder.
*/
class FireflyViewContainer : public UIContainer
{
public:
    FireflyViewContainer (ParameterUI* display, const std::string& name);
    ~FireflyViewContainer() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState&) override;
    void refresh() override;

    /** A readout's three lines for a frequency in Hz: note name, deviation, frequency. */
    static juce::String readoutText (float hz);

    /** Places the wings for the present wing values at the control's size. */
    void layOutWings();

    bool lit = false;
    bool drawnLit = false;
    EngineOutputSlot source;
    std::unique_ptr<juce::Label> leftLabel, rightLabel;
    juce::Font labelFont;
    float levelA = 0.0f, levelB = 0.0f;
    float shownFrequencies[2] = { 0.0f, 0.0f };
    std::vector<std::unique_ptr<FireflyWing>> wings;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FireflyViewContainer)
};
