// The factory packs, in the order they are written; each pack's sounds are in packs/<Pack>.cpp.
// A sound lists only what differs from the default state.
//
// Working figures behind the amounts (all follow from the engine's routing scales):
// - waveform position: 0 sine, 0.333333 triangle, 0.666667 saw, 1 pulse, in between a blend;
// - OscMix 0 is oscillator 1 alone, 50 both at full level, 100 oscillator 2 alone;
// - a filter's envelope amount moves its cutoff by envelope x amount x 0.97 semitones;
// - the motion sequencer adds step x amount x 1.2 semitones to a cutoff, step x amount x 0.24
//   semitones to "Pitch", step x amount x 0.02 to "Volume" (a level around 1) and to "Pan";
// - an LFO adds lfo x amount x 0.6 semitones to a cutoff and lfo x amount x 0.12 to "Pitch";
// - the modulation envelope adds env x amount x 0.24 semitones to "Pitch".
//
// Levels: "Volume" (whole decibels) puts each sound's loudness on a held four-note chord within
// 4 dB of the library's median and keeps its peaks, on that chord and on a phrase in its own
// range, below -1 dBFS; tests/e2e/HostedFactoryLevelTests.cpp plays every preset and checks it.

#include "packs/FactoryPacks.h"

#include <algorithm>

std::vector<FactorySetting> join (std::initializer_list<std::vector<FactorySetting>> parts)
{
    std::vector<FactorySetting> all;
    for (const auto& part : parts)
        all.insert (all.end(), part.begin(), part.end());
    return all;
}

std::vector<FactorySetting> join (std::vector<FactorySetting> settings, const std::vector<FactorySetting>& more)
{
    settings.insert (settings.end(), more.begin(), more.end());
    return settings;
}

std::vector<FactorySetting> over (std::vector<FactorySetting> base, const std::vector<FactorySetting>& changes)
{
    for (const auto& change : changes)
    {
        const auto same = std::find_if (base.begin(), base.end(), [&] (const auto& s) { return s.id == change.id; });
        if (same != base.end())
            *same = change;
        else
            base.push_back (change);
    }
    return base;
}

std::vector<FactorySetting> withSteps (std::vector<FactorySetting> settings, const std::vector<double>& steps)
{
    static const char* const ids[] = { "MotionSeqStep01", "MotionSeqStep02", "MotionSeqStep03", "MotionSeqStep04",
                                       "MotionSeqStep05", "MotionSeqStep06", "MotionSeqStep07", "MotionSeqStep08",
                                       "MotionSeqStep09", "MotionSeqStep10", "MotionSeqStep11", "MotionSeqStep12",
                                       "MotionSeqStep13", "MotionSeqStep14", "MotionSeqStep15", "MotionSeqStep16" };

    for (size_t i = 0; i < steps.size() && i < 16; ++i)
        settings.emplace_back (ids[i], steps[i]);

    return settings;
}

const std::vector<FactoryPack>& getFactoryPacks()
{
    static const std::vector<FactoryPack> packs { makeBankAPack(),
                                                  makeSubStationPack(),
                                                  makeAcidWorksPack(),
                                                  makeLeadLinesPack(),
                                                  makeBrassSectionPack(),
                                                  makeBankCPack(),
                                                  makeBankBPack(),
                                                  makePadFieldsPack(),
                                                  makeKeyRoomPack(),
                                                  makeArpMachinesPack(),
                                                  makeStepMotionPack(),
                                                  makeTapeGardenPack(),
                                                  makePlucksAndMalletsPack(),
                                                  makeNightCircuitsPack(),
                                                  makeTextureLabPack(),
                                                  makeMpePack(),
                                                  makePressurePointsPack(),
                                                  makeTemplatesPack() };
    return packs;
}

namespace FactoryParts
{
using S = FactorySetting;

Settings oscs (double wave1, double wave2, double mix)
{
    return { S ("Osc1Waveform", wave1), S ("Osc2Waveform", wave2), S ("OscMix", mix) };
}

Settings filter (double cutoff, double resonance, double envelope)
{
    return { S ("Filter1Cutoff", cutoff), S ("Filter1Resonance", resonance), S ("Filter1Envelope", envelope) };
}

Settings filterEnv (double attack, double decay, double sustain, double release)
{
    return { S ("FilterAttack", attack), S ("FilterDecay", decay), S ("FilterSustain", sustain),
             S ("FilterRelease", release) };
}

Settings ampEnv (double attack, double decay, double sustain, double release)
{
    return { S ("AmpAttack", attack), S ("AmpDecay", decay), S ("AmpSustain", sustain), S ("AmpRelease", release) };
}

Settings delay (const char* time, double feedback, double mix)
{
    return { S ("DelayState", 1), S ("DelaySyncTime", time), S ("DelayFeedback", feedback), S ("DelayMix", mix) };
}

Settings reverb (double mix, double length)
{
    return { S ("ReverbState", 1), S ("ReverbMix", mix), S ("ReverbLength", length) };
}

Settings unison (int voices, double detune) { return { S ("UnisonVoiceCount", voices), S ("UnisonDetune", detune) }; }

Settings arp (int mode, int octaves, const char* rate, double gate)
{
    Settings settings { S ("ArpeggiatorState", 1), S ("ArpeggiatorSyncMode", 2), S ("ArpeggiatorSyncRate", rate),
                        S ("ArpeggiatorGate", gate) };
    if (mode != 0)
        settings.emplace_back ("ArpeggiatorPlayMode", mode);
    if (octaves != 0)
        settings.emplace_back ("ArpeggiatorOctaveRange", octaves);
    return settings;
}

FactorySound sound (const char* name, std::vector<std::string> categories, int volume, Settings settings)
{
    if (volume != -3)
        settings.insert (settings.begin(), S ("Volume", volume));
    return { name, std::move (categories), std::move (settings) };
}
} // namespace FactoryParts
