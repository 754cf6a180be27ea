#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "foundation/RandomGenerator.h"

#include <cmath>

/*
    A processing block that draws random numbers: from the engine's generator once it is handed
    one, from its own until then, so every draw of one engine comes from one sequence.

    Its prepare keeps the sample rate it had when given one that is not finite and positive:
    the clock, sequencer and arpeggiator divide sample counts by it.
*/
class RandomisedBlock : public ProcessBlock
{
public:
    void prepare (int numChannels, double newSampleRate) override
    {
        ProcessBlock::prepare (numChannels,
                               std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : sampleRate);
    }

    // The engine's generator; null returns the block to its own.
    void setRandomGenerator (VornakDSP::RandomGenerator* generator) noexcept
    {
        random = generator != nullptr ? generator : &ownGenerator;
    }

private:
    VornakDSP::RandomGenerator ownGenerator;

protected:
    VornakDSP::RandomGenerator* random = &ownGenerator;
};
