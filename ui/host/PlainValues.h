#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/*  The plain values of host parameters as the controls and views read and write them, and the
    undo step a user edit opens: the three calls every control and view shares. */

/** A user edit that is one whole action (a click, a typed value): ChangeGesture::write in a
    gesture of its own, so the host hears begin, the change, end, and nothing at all when the
    parameter holds the value already. A drag writes through a ChangeGesture it holds from press
    to release instead. Message thread. */
void writePlainValue (juce::RangedAudioParameter& hostParameter, float v);

/** The plain value a host parameter holds now. Any thread. */
float readPlainValue (const juce::RangedAudioParameter& hostParameter);

/** Opens a new undo transaction for a user edit. With one of our processors behind the tree
    state it goes through its ControlHost::beginUndoTransaction(), under the lock a host restoring
    a state on a thread of its own holds while it clears the same history; any other processor's
    tree state (a test fixture) has its undo manager used directly. Message thread. */
void beginUndoTransaction (juce::AudioProcessorValueTreeState* treeState);
