// The bus layouts the processor takes, the rates the engine can run at, and prepare: the engine set
// up at the host's rate and the frame count that cuts blocks started again.

#include "processor/PluginProcessor.h"

#include "parameters/ParameterList.h"

#include <cmath>
#include <limits>

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto out = layout.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

uint64_t PluginProcessor::rampLengthFor (double sampleRate) noexcept
{
    // 0.02 in single precision, widened: 881 frames at 44.1 kHz rather than 882. Converted
    // only once in range: a NaN rate would otherwise give 2^63 frames.
    const double frames = std::floor (sampleRate * (double) 0.02f);
    if (! (frames > 0.0))
        return 0;
    return frames < (double) kMaxRampFrames ? (uint64_t) frames : kMaxRampFrames;
}

bool PluginProcessor::isUsableSampleRate (double sampleRate) noexcept
{
    return std::isfinite (sampleRate) && sampleRate >= 1.0 && sampleRate <= (double) std::numeric_limits<float>::max();
}

void PluginProcessor::prepareToPlay (double sampleRate, int)
{
    // A rate the engine cannot run at (NaN, zero, negative, beyond single precision) is
    // ignored: the engine is prepared again at the rate it has, 44.1 kHz before the first.
    if (! isUsableSampleRate (sampleRate))
        sampleRate = kernel->sampleRate;

    kernel->channels = getBusCount (false) > 0 ? getMainBusNumOutputChannels() : 0;
    kernel->seedRandom();
    kernel->sampleRate = (double) (float) sampleRate;

    const auto nyquist = (float) (sampleRate * 0.5);
    if (nyquist != kernel->nyquist)
    {
        kernel->nyquist = nyquist;
        kernel->inverseNyquist = 1.0f / nyquist;
    }

    // The frame count starts again with the engine's; controllers held from before are dropped.
    framesRendered = 0;
    heldCount = 0;
    controllersTaken = false;
    lastCutAt = noCut;

    const auto ramp = rampLengthFor (sampleRate);
    kernel->rampSamples = ramp;
    kernel->getParameterList().rampSamples = (int64_t) ramp;
    kernel->prepare();
}
