#pragma once

// What the processor's own files share, and only they include: the names of the host state's
// elements (its root is the tree state's too) and the text a table entry's ID becomes.

#include <juce_core/juce_core.h>

#include <string>

namespace PluginProcessorShared
{
inline const juce::Identifier stateType ("Parameters"), paramType ("PARAM"), idProperty ("id"), valueProperty ("value");

inline juce::String toJuce (const std::string& s) { return juce::String::fromUTF8 (s.c_str(), (int) s.size()); }
}
