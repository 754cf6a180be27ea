#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <map>

/** A parameter state as a preset turns into it when loaded: the same shape as the processor's
    parameter tree (one child per host parameter with "id" and "value"), plus string entries
    the base parser keeps word for word. */
struct PresetState
{
    juce::ValueTree state;
    std::map<juce::String, juce::String> extras;
};
