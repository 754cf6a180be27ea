#include "processor/PexisProcessor.h"

#include "PexisBinaryData.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"

namespace
{
std::unique_ptr<PresetManager> makePresetManager()
{
    return std::make_unique<PresetManager> ("pexset", PexisBinaryData::Presets_zip,
                                            (size_t) PexisBinaryData::Presets_zipSize, "Bass Sequence",
                                            std::make_unique<PexisPresetParser>());
}
}

PexisProcessor::PexisProcessor() : PexisProcessor (std::make_unique<VornakAnalogDSPKernel>()) {}

PexisProcessor::PexisProcessor (std::unique_ptr<DSPKernel> kernel)
    : InstrumentProcessor (std::move (kernel), "vrnkpexis", makePresetManager(), makeBuses())
{
    lastPageIndex = 0;

    // Asked for last: inside a host the message thread may already be running, and the first
    // sort of the preset list must find the preset manager initialised and this object fully
    // built. The processor runs no timer: nothing more is posted until a value is queued for the
    // host.
    requestMessageThreadWork();
}

PexisProcessor::~PexisProcessor() = default;

juce::AudioProcessor::BusesProperties PexisProcessor::makeBuses()
{
    return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}
