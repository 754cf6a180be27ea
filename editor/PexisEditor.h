#pragma once

#include "editor/InstrumentEditor.h"
#include "ui/controls/PendingControlUpdate.h"

#include <vector>

class CurveSequencerContainer;
class FilterContainer;

/*
    The product's editor: the instrument editor over the product's design, with the controls of
    the generic build tuned afterwards (titles, button shapes, meter modes, menu looks, the motion
    sequencer's grid and bipolar scale, the filter pads' curves) and three live links the generic
    editor lacks:
    - the motion sequencer's length and randomness follow their parameters,
    - the sequencer grid's snapping and the filter pads' curve modes follow theirs,
    - the step the engine plays flashes.

    Threads. parameterChanged runs on whatever thread changed the parameter (the audio thread under
    automation). It only stores: the grid's snap flag, a pad's filter type and repaint flag, and a
    pending record's value and flag, all atomics. Every ID it compares with is resolved once at
    construction and every control it reaches is looked up then, so it neither allocates nor
    locks. The records and the looked-up controls live as long as the editor; the listeners are
    added as the constructor's last step and removed as the destructor's first, so no call meets
    them half-built or freed; right after they start, the linked values are stored once more from
    the parameters, so a change made while the editor was being built is not missed.

    The tick applies what the listener left: the length (steps shown, curve ends re-joined) and
    the randomness, each once per tick with the last value, then starts the flash of a newly
    published playing step.
*/
class PexisEditor : public InstrumentEditor
{
public:
    explicit PexisEditor (InstrumentProcessor& processor, UrlLauncher& launcher = getSystemUrlLauncher());
    ~PexisEditor() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void tick() override;

    /** Flashes the step the engine publishes as playing, when it differs from the one seen on
        the last tick. A step outside the sequencer's 16 flashes nothing. */
    virtual void updateStepHighlight();

    PendingControlUpdate sequenceLengthUpdate; // "MotionSeqLength"
    PendingControlUpdate randomnessUpdate;     // "MotionSeqRandomness"
    std::vector<PendingControlUpdate*> pendingUpdates; // the two above, in this order
    CurveSequencerContainer* sequencerContainer = nullptr; // the control of "MotionSeqStep01"; not owned
    int lastHighlightedStep = -1;

private:
    // A filter pad and the ID of the type parameter that sets its curve.
    struct FilterLink
    {
        juce::String typeId;
        int typeIndex = -1;
        FilterContainer* pad = nullptr;
    };

    void applySettings();
    void settleLinkedValues();
    void tuneMenus();
    void tuneSequencer();
    void linkFilterCurves();
    template <typename Control>
    Control* controlAt (int index) const;
    float currentValue (int index) const;

    std::vector<juce::String> pendingIds; // pendingUpdates' parameter IDs, in the same order
    juce::String snapId;
    FilterLink filterLinks[2];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PexisEditor)
};
