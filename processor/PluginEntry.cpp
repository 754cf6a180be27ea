#include "processor/PexisProcessor.h"

// Called by the plug-in wrapper to create each new instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new PexisProcessor(); }
