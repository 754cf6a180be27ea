// The checks behind the voice's shortcuts (VoiceShortcuts.h): what a block's sources ask, which
// shortcuts a channel's render takes, and whether channel 1 may repeat channel 0 outright.

#include "engine/voice/MonoAnalog.h"

#include "parameters/VornakAnalogParameterList.h"

#include <cstring>

namespace P = ParameterIndex;

RenderShortcuts MonoAnalog::chooseShortcuts (int channel, std::size_t n) noexcept
{
    RenderShortcuts s;
    const auto& answers = sourceQuestions (n);
    s.stereoPhaseOff = answers.stereoPhaseOff;
    s.firstChannelWork = sharedWork.hasFirstChannelWork (channel, n);
    s.frequenciesAhead = frequenciesAheadFrames == n && frequenciesAheadChannel == channel;
    s.crossModOff = answers.crossModOff;
    s.ringOff = answers.ringOff;
    s.secondChannelRepeats = channel == 0 && channelsInLockstep (s.stereoPhaseOff);
    return s;
}

const MonoAnalog::SourceAnswers& MonoAnalog::sourceQuestions (std::size_t n) noexcept
{
    // Each of a voice's channels asked these of the same buffers again (and processSources the
    // levels before them); the block's modulation is in by processSources, which forgets the
    // last block's answers.
    if (sourceAnswers.frames == n)
        return sourceAnswers;
    auto& a = sourceAnswers;
    a.frames = n;
    a.osc3Unheard = unheard (P::Osc3Level, n);
    a.noiseUnheard = unheard (P::NoiseLevel, n);
    // A zero stereo phase is no shift at all: passing none keeps the phases exact, where adding
    // 0 and wrapping would round small phases and part the channels for nothing.
    a.stereoPhaseOff = parameterIsZero (P::Osc1StereoPhase, n) && parameterIsZero (P::Osc2StereoPhase, n);
    a.crossModOff = parameterIsZero (P::OscXMod, n);
    a.ringOff = parameterIsZero (P::RingLevel, n);
    return a;
}

bool MonoAnalog::channelsInLockstep (bool stereoPhaseOff) const noexcept
{
    if (channelCount < 2 || ! stereoPhaseOff)
        return false;
    return channelsFollow || channelStatesMatch();
}

bool MonoAnalog::channelStatesMatch() const noexcept
{
    if (channelCount < 2)
        return false;
    for (int u = 0; u < unisonCount; ++u)
    {
        const auto first = (std::size_t) (u * channelCount);
        for (const auto* osc : { &osc1, &osc2 })
        {
            const float a = osc->getMasterPhase (first), b = osc->getMasterPhase (first + 1);
            if (std::memcmp (&a, &b, sizeof (float)) != 0)
                return false;
        }
        if (! osc2.syncFadesMatch (first, first + 1))
            return false;
    }
    // A filter switched off is cleared when it comes back on, so only the running ones count.
    for (std::size_t k = 0; k < 2; ++k)
        if (filterEnabled[k] && ! filters[k].channelsMatch (0, 1))
            return false;
    return true;
}

void MonoAnalog::followFirstChannel() noexcept
{
    secondChannelStale = true;
    channelsFollow = true;
}

void MonoAnalog::catchUpSecondChannel() noexcept
{
    if (! secondChannelStale)
        return;
    secondChannelStale = false;
    for (int u = 0; u < unisonCount; ++u)
    {
        const auto first = (std::size_t) (u * channelCount);
        osc1.copySlot (first, first + 1);
        osc2.copySlot (first, first + 1);
    }
    for (auto& f : filters)
        f.copyChannel (0, 1);
}
