#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class DSPKernel;

/*
    How a control reaches one of the engine's output slots: the engine and the entry's index,
    never a pointer into the slot itself. Every read goes through the engine's bounds-checked,
    atomic accessors, so an index without a slot, or a control attached to a processor that is not
    the product's (a test fixture), simply reads as absent.

    The engine writes the slots on the audio thread at the end of each block; controls read them on
    the message thread with no lock.
*/
struct EngineOutputSlot
{
    DSPKernel* kernel = nullptr; // not owned; lives as long as the processor
    int index = -1;

    /** The engine of the tree state's processor, or null when that processor is not one of ours. */
    static DSPKernel* findKernel (juce::AudioProcessorValueTreeState&);

    /** The slot of `index` in the tree state's engine (which may have no slot there). */
    static EngineOutputSlot find (juce::AudioProcessorValueTreeState&, int index);

    /** Floats the engine publishes at this index; 0 when there is no slot. */
    int size() const noexcept;
    bool exists() const noexcept { return size() > 0; }

    /** One element, 0 outside the slot. */
    float read (int element) const noexcept;

    /** One element, leaving 0 in its place in the same atomic step. */
    float take (int element) const noexcept;

    /** The engine's modulated flag for the index. */
    bool isModulated() const noexcept;
};
