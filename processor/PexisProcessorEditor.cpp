// The one place the processor reaches the editor, in a file of its own: a build of the processor
// without its editor (the fuzz targets') gives this function another body and leaves the editor's
// sources out.
#include "processor/PexisProcessor.h"

#include "editor/PexisEditor.h"

juce::AudioProcessorEditor* PexisProcessor::createEditor()
{
    // The product editor starts its own listeners as the last step of its constructor.
    return new PexisEditor (*this);
}
