/*
 * Wraps an engine index so that every accessor falls back to the absent value (0, or false) when
 * no engine was found, and otherwise forwards to the engine's per-index accessors.
 */
#include "ui/controls/EngineOutputSlot.h"

#include "engine/kernel/DSPKernel.h"
#include "ui/host/ControlHost.h"

DSPKernel* EngineOutputSlot::findKernel (juce::AudioProcessorValueTreeState& state)
{
    auto* host = ControlHost::of (state.processor);
    // findKernel is null when the processor has no ControlHost.
    return host != nullptr ? &host->getKernel() : nullptr;
}

EngineOutputSlot EngineOutputSlot::find (juce::AudioProcessorValueTreeState& state, int index)
{
    return { findKernel (state), index };
}

int EngineOutputSlot::size() const noexcept { return kernel != nullptr ? kernel->getOutputSize (index) : 0; }

float EngineOutputSlot::read (int element) const noexcept
{
    return kernel != nullptr ? kernel->readOutput (index, element) : 0.0f;
}

float EngineOutputSlot::take (int element) const noexcept
{
    return kernel != nullptr ? kernel->takeOutput (index, element) : 0.0f;
}

bool EngineOutputSlot::isModulated() const noexcept { return kernel != nullptr && kernel->isModulated (index); }
