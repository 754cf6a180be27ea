#pragma once

#include "processor/InstrumentProcessor.h"

/*  The product: the twelve-voice engine, its preset library and its editor behind one stereo
    (or mono) output named "Output". */
class PexisProcessor : public InstrumentProcessor
{
public:
    PexisProcessor();
    ~PexisProcessor() override;

    juce::AudioProcessorEditor* createEditor() override;

    static BusesProperties makeBuses();

protected:
    /** The product around another engine, for tests that watch what reaches it. */
    explicit PexisProcessor (std::unique_ptr<DSPKernel> kernel);
};
