#pragma once

#include "ui/host/ChangeGesture.h"
#include "ui/views/ParameterAxis.h"
#include "ui/views/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class Parameter;

/** Where a frequency sits between the axis' ends on the note scale: 0 at the minimum, 1 at the
    maximum, unclamped (a frequency at or below 0 counts as note −1500). An axis whose ends are
    the same note gives 0. */
void frequencyToNoteProportion (float frequency, float* out, const ParameterAxis* axis);

/*
    A range selector over a note-scaled frequency axis: a lower and an upper handle, each bound to
    one frequency parameter, with the bands below, between and above them filled in their own
    colours and the two frequencies printed in whole hertz at the left and right.

    A press within 0.05 (of the width) of a handle grabs the nearer one (the upper on a tie); a
    press clearly between them moves both, each stopping at its end of the axis. A single handle
    may be dragged past the view's edge: the parameter's own range limits what is written, and the
    position follows the value the parameter reports back.

    The positions are written by the owning control's listener on any thread, so they are atomic
    and the control raises needsRepaint; the editor's tick repaints. Everything else runs on the
    message thread.
*/
class DoubleSliderView : public UIView
{
public:
    DoubleSliderView();
    ~DoubleSliderView() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** The band colours: the first three of `colours`, or the defaults when fewer are given (a
        shorter list would leave a band without a colour). */
    void setSectionColours (const std::vector<juce::Colour>& colours);

    static std::vector<juce::Colour> defaultSectionColours();

    enum DragMode
    {
        dragLower = 0,
        dragUpper = 1,
        dragBoth = 2,
        dragNone = 3
    };

    const ParameterAxis* lowerAxis = nullptr; // owned by the control
    const ParameterAxis* upperAxis = nullptr;
    juce::RangedAudioParameter* lowerParameter = nullptr; // set by the control's attach
    juce::RangedAudioParameter* upperParameter = nullptr;
    std::atomic<float> lowerPosition { 0.0f };
    std::atomic<float> upperPosition { 0.0f };
    float dragStart = 0.0f;
    float lowerStart = 0.0f, upperStart = 0.0f;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    Parameter* lowerDescription = nullptr;
    Parameter* upperDescription = nullptr;
    int dragMode = dragNone;
    std::atomic<bool> needsRepaint { false };
    std::vector<juce::Colour> sectionColours;
    std::unique_ptr<juce::Label> lowerLabel;
    std::unique_ptr<juce::Label> upperLabel;

private:
    ChangeGesture gesture; // a press's, to its release (or the view's deletion)

    void dragTo (const juce::MouseEvent&);
    float proportionAcross (const juce::MouseEvent&) const;
    void write (float position, juce::RangedAudioParameter*, const ParameterAxis*);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DoubleSliderView)
};
