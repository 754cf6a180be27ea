// The fuzz targets' processor has no editor: no target opens one, and leaving the editor out
// keeps its sources out of their build. A target that asks for one ends the run at once.
#include "processor/PexisProcessor.h"

#include <cstdio>
#include <cstdlib>

juce::AudioProcessorEditor* PexisProcessor::createEditor()
{
    std::fprintf (stderr, "==fuzz check failed== the fuzz build's processor has no editor\n");
    std::abort();
}
