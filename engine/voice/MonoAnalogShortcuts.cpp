// The checks behind the voice's shortcuts (VoiceShortcuts.h): what a block's sources ask and
// whether channel 1 may repeat channel 0 outright. Which of them a channel's render takes is
// chosen inline (MonoAnalog::chooseShortcuts).

#include "engine/voice/MonoAnalog.h"

#include "parameters/VornakAnalogParameterList.h"

#include <cmath>
#include <cstring>

namespace P = ParameterIndex;

const MonoAnalog::SourceAnswers& MonoAnalog::askSourceQuestions (std::size_t n) noexcept
{
    auto& a = sourceAnswers;
    if (controlsKept)
    {
        a = keptControls.answers;
        a.frames = n;
        return a;
    }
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

void MonoAnalog::takeOscillatorControls (uint64_t handOvers, bool steady) noexcept
{
    auto& k = keptControls;
    controlsKept = false;
    k.handOvers = 0;
    if (! steady)
        return; // most likely handed over again in the next block: read where they lie meanwhile

    // Every control read below: a copy of any one leaves them all unkept.
    const auto& osc = oscillatorParameters;
    const std::array<int, 20> indices {
        P::Osc3Level,    P::NoiseLevel,   P::Osc1StereoPhase, P::Osc2StereoPhase, P::OscXMod,
        P::RingLevel,    P::OscMix,       P::UnisonDetune,    P::Osc3Octave,      P::VibratoAmount,
        osc[0].waveform, osc[1].waveform, osc[0].octave,      osc[0].fine,        osc[0].tune,
        osc[1].octave,   osc[1].fine,     osc[1].tune,        osc[0].duty,        osc[1].duty,
    };
    k.list = readList;
    if (readList->copiedAny (k.marks.refresh (*readList, voiceIndex, indices.data(), indices.size())))
        return; // modulated in this block: asked again in the next

    bool held = true;
    const auto read = [this, &held] (int index)
    {
        bool known = false;
        const float* values = readParameter (index, known);
        held = held && known;
        return values;
    };
    // As sourceQuestions answers them of values known to hold.
    auto& a = k.answers;
    a.osc3Unheard = read (P::Osc3Level)[0] == 0.0f;
    a.noiseUnheard = read (P::NoiseLevel)[0] == 0.0f;
    for (std::size_t j = 0; j < 2; ++j)
    {
        k.stereoPhase[j] = read (osc[j].stereoPhase);
        k.waveform[j] = read (osc[j].waveform);
        k.duty[j] = read (osc[j].duty);
        k.tuning[j] = { read (osc[j].octave)[0], osc[j].fine >= 0 ? read (osc[j].fine)[0] : 0.0f,
                        read (osc[j].tune)[0] };
    }
    a.stereoPhaseOff = k.stereoPhase[0][0] == 0.0f && k.stereoPhase[1][0] == 0.0f;
    a.crossModOff = read (P::OscXMod)[0] == 0.0f;
    k.ringLevel = read (P::RingLevel);
    a.ringOff = k.ringLevel[0] == 0.0f;
    k.detune = read (P::UnisonDetune)[0];
    k.osc3Octave = read (P::Osc3Octave);
    k.vibratoAmount = read (P::VibratoAmount);
    k.oscMix = read (P::OscMix);
    k.mixGains = {};
    k.mixesHeld = heldMixGains (k.oscMix, true, k.ringLevel, true, ! a.ringOff, k.mixGains);
    k.held = held;
    k.handOvers = handOvers;
    controlsKept = held;
}

bool MonoAnalog::heldMixGains (const float* oscMix, bool mixHolds, const float* ringLevel, bool ringHolds, bool ring,
                               CopyMixGains& gains) const noexcept
{
    if (! mixHolds || std::isnan (oscMix[0]) || (ring && (! ringHolds || std::isnan (ringLevel[0]))))
        return false;
    mixer.heldGains (oscMix[0], gains.mixDry, gains.mixWet);
    gains.mixForm = CopyMixGains::formOf (gains.mixDry, gains.mixWet);
    if (ring)
    {
        mixer.heldGains (ringLevel[0], gains.ringDry, gains.ringWet);
        gains.ringForm = CopyMixGains::formOf (gains.ringDry, gains.ringWet);
    }
    return true;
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
    return dcBlocker.channelsMatch (0, 1);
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
    dcBlocker.copyChannel (0, 1);
}
