#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/look/Palette.h"
#include "ui/views/ParameterAxis.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <vector>

class Parameter;

/*
    The views of the curve sequencer: a column per step (CurveSequencerStep) with a footer strip
    showing its curve shape (CurveSequencerStepFooter), and a grid laid over all steps
    (CurveSequencerGrid) that draws the grid lines and separators and turns drags into step values
    and shapes. CurveSequencerContainer builds and arranges them.

    A step's listener (parameterChanged) runs on any thread, the audio thread under automation:
    it stores value, shape and the dirty flag in atomics and the container's tick repaints. Drags
    write the same value on the message thread. Everything else is message-thread only.
*/

/** One horizontal grid line: its value before zoom, a label drawn at the right edge (below the
    line when labelBelow), and an opacity factor. */
struct GridLine
{
    float position = 0.0f;
    juce::String label;
    bool labelBelow = false;
    float opacity = 0.4f;
};

/** What a step calls when its value changes, so the step before it can end where it starts. */
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;
    virtual void stepValueChanged (int stepIndex, float value) = 0;
};

//==================================================================================================
class CurveSequencerStepFooter : public juce::Component
{
public:
    CurveSequencerStepFooter();
    void paint (juce::Graphics&) override;

    /** The shape icon for this footer's size (empty for an unknown shape). */
    juce::Path makeIcon() const;

    std::atomic<int> shapeType { 0 };
    juce::Colour colour { Palette::accent };
    bool inactive = false;
};

//==================================================================================================
class CurveSequencerStep : public juce::Component, public juce::AudioProcessorValueTreeState::Listener
{
public:
    CurveSequencerStep (int stepIndex, Parameter* valueParameter, Parameter* shapeParameter);
    ~CurveSequencerStep() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Any thread: the step's value (as a proportion of valueMin..valueMax) or its shape. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Registers with the tree state for its value (and shape) ID and takes their current values. */
    void attach (juce::AudioProcessorValueTreeState&);

    /** A user edit inside `gesture`: value := v and the value parameter := valueMin + v ×
        (valueMax − valueMin). */
    void writeValue (ChangeGesture& gesture, float v);

    /** A user edit of the shape inside `gesture`; nothing without a shape parameter. */
    void writeShape (ChangeGesture& gesture, int shape);

    /** Level at the left and right edges of the step's curve for its shape. */
    float startLevel() const;
    float endLevel() const;

    /** The stroked curve of the body (0..bw, 0..bh). */
    juce::Path makeCurve() const;

    float bodyFraction = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    std::unique_ptr<ParameterAxis> valueAxis, shapeAxis;
    juce::RangedAudioParameter* valueParameter = nullptr;
    juce::RangedAudioParameter* shapeParameter = nullptr;
    std::unique_ptr<CurveSequencerStepFooter> footer;
    float baseline = 0.0f;
    std::atomic<float> value { 0.5f };
    float randomness = 0.0f;
    float endValue = 0.5f;
    // The value's span: the editor's settings switch it to bipolar on the message thread while
    // parameterChanged() may read it on the audio thread.
    std::atomic<float> valueMin { 0.0f }, valueMax { 1.0f };
    std::atomic<int> shapeType { 0 };
    Parameter* valueDescription = nullptr;
    Parameter* shapeDescription = nullptr;
    std::atomic<bool> needsRepaint { false };
    int stepIndex = 0;
    bool inactive = false;
    juce::Colour colour { Palette::accent };
    bool highlighted = false;
    juce::Rectangle<float> bodyBounds;
    int highlightTick = 0;
    float highlightOpacity = 0.0f;
    float highlightLength = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerStep)
};

//==================================================================================================
class CurveSequencerGrid : public juce::Component
{
public:
    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void setGridLines (std::vector<GridLine> lines);

    /** The active step under x: clamp(floor(x / W × stepCount), 0, stepCount − 1). */
    int stepAt (int x) const;

    /** Step count within 1..16. */
    void setStepCount (int count);

    /** A drag's value at height y, snapped to the grid lines when snapping is on. */
    float valueAt (int y) const;

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    float bodyFraction = 0.88f;
    std::atomic<bool> snapEnabled { false }; // set from the snap parameter's listener, any thread
    std::vector<CurveSequencerStep*> steps; // owned by the container
    float zoomAnchor = 1.0f;
    bool inactive = false;
    int stepCount = 16;
    float zoom = 1.0f;
    int mouseDownX = 0, mouseDownY = 0;
    bool shapeEdit = false;
    int pressedStep = -1;
    std::vector<GridLine> gridLines;
    bool sameOpacity = false;
    std::vector<std::unique_ptr<juce::Label>> gridLabels;
    juce::Font labelFont;

    // Everything one press draws (values or shapes across the steps) is one host gesture, ended
    // by the release or, mid-drag, by the grid's deletion.
    ChangeGesture gesture;

private:
    void addLabel();
    juce::Label* labelAt (size_t k) const { return k < gridLabels.size() ? gridLabels[k].get() : nullptr; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurveSequencerGrid)
};
