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
