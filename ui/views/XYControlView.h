#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/controls/EngineOutputSlot.h"
#include "ui/views/ParameterAxis.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class Parameter;

/*
    A two-parameter pad. The handle position (x, y in 0..1, y = 1 at the top) stands for two
    parameters; a left press opens an undo transaction and, like every drag that follows, moves
    the handle under the pointer and writes both parameters. A release springs the handle back to
    the rest position (writing it) unless hold is on.

    Host changes arrive through parameterValueChanged() on any thread (the audio thread under
    automation): it stores the new position in an atomic and the owning control raises the atomic
    needsRepaint; the editor's tick then calls refresh(), which repaints. Positions are the linear
    proportion of the axis' plain range both when attached and on every change, which is also what
    a drag writes, so the handle never jumps on the first change.
*/
class XYControlView : public UIView
{
public:
    XYControlView() = default;
    ~XYControlView() override = default;

    //==============================================================================================
    virtual void refresh();
    virtual void setParameterFromProportion (float proportion, juce::RangedAudioParameter*, const ParameterAxis*);
    virtual float proportionFromValue (float value, const ParameterAxis*) const;

    /** The handle from both host parameters' current plain values. */
    void readParameterPositions();

    /** Any thread: the position of the axis whose ID matches; other IDs are ignored. */
    void parameterValueChanged (const juce::String& parameterId, float value);

    /** Switching hold off returns the handle to rest at once and writes it (x first). */
    void setHold (bool on);

    void dragTo (const juce::MouseEvent&);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    //==============================================================================================
    const ParameterAxis* xAxis = nullptr; // owned by the control
    const ParameterAxis* yAxis = nullptr;
    juce::RangedAudioParameter* xParameter = nullptr; // set by the control's attach
    juce::RangedAudioParameter* yParameter = nullptr;
    Parameter* xDescription = nullptr;
    Parameter* yDescription = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    EngineOutputSlot xDisplay, yDisplay; // absent unless the engine publishes the axis

    std::atomic<bool> needsRepaint { false };
    std::atomic<float> xPosition { 0.0f };
    std::atomic<float> yPosition { 0.0f };
    float restX = 0.0f, restY = 0.0f;
    bool isDragging = false;
    bool showHandle = true;
    bool handleOnlyWhileDragging = true;
    bool showTint = true;
    bool hold = false;
    float lastXDisplay = 0.0f, lastYDisplay = 0.0f;
    bool isHovered = false;

    int repaintRequests = 0; // repaints asked for by ticks and edits, for tests

protected:
    void requestRepaint();

    // The press's gesture on the pad's parameters, ended by the release (or, mid-drag, by the
    // view's deletion); a hold switched off outside a drag is a gesture of its own.
    ChangeGesture gesture;

private:
    void writeBoth();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYControlView)
};

/** A pad whose handle always shows, with crosshair lines instead of the tint, held where it is
    released; its rest position is the centre. */
class XYMidiView : public XYControlView
{
public:
    XYMidiView();
};
