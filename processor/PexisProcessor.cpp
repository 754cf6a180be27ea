#include "processor/PexisProcessor.h"

#include "PexisBinaryData.h"
#include "engine/kernel/VornakAnalogDSPKernel.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"

namespace
{
    std::unique_ptr<PresetManager> makePresetManager()
    {
        return std::make_unique<PresetManager> ("pexset", PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize,
                                                "Bass Sequence", std::make_unique<PexisPresetParser>());
    }
}

PexisProcessor::PexisProcessor()
    : InstrumentProcessor (std::make_unique<VornakAnalogDSPKernel>(), "vrnkpexis", makePresetManager(), makeBuses())
{
    lastPageIndex = 0;

    // Started last: inside a host the message thread may already be running, and its first tick
    // must find the preset manager initialised and this object fully built.
    startTimer (16);
}

PexisProcessor::~PexisProcessor() = default;

juce::AudioProcessor::BusesProperties PexisProcessor::makeBuses()
{
    return BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

juce::AudioProcessorEditor* PexisProcessor::createEditor()
{
    // A plain editor over the host parameters until the product editor joins.
    return new juce::GenericAudioProcessorEditor (*this);
}
