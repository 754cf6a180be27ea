#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class DSPKernel;

/*
    What the controls ask of the processor behind their tree state, and all they may ask: the
    controls sit below the processor and never see its class. The processor implements this;
    a tree state of any other processor (a test fixture) has none, and the controls fall back
    to the tree state's own undo manager and show no engine output. Message thread.
*/
class ControlHost
{
public:
    virtual ~ControlHost() = default;

    /** Opens a new undo transaction for a user edit, under the lock a host restoring a state on
        a thread of its own holds while it clears the same history. */
    virtual void beginUndoTransaction() = 0;

    /** The engine whose output slots the display controls read; it lives as long as the
        processor. */
    virtual DSPKernel& getKernel() const noexcept = 0;

    /** The host of a tree state's processor, or null when that processor is not one of ours. */
    static ControlHost* of (juce::AudioProcessor& processor) { return dynamic_cast<ControlHost*> (&processor); }
};
