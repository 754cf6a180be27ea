#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/seq/Clock.h"

struct TempoInfo;
struct PlayState;

/*
    Common base of the engine stages that own a clock (the arpeggiator stage and the motion
    sequencer stage): the clock, the buffer its triggers go into for the current engine call, the
    map from parameter indices to the stage's own setting numbers, and the transport values of the
    last engine call.

    The engine hands the transport over at the start of every call. A tempo the clock cannot use
    (0, negative, not finite) is not taken over: the stage keeps the last usable one, 120 BPM until
    the host has sent one. A position that is not finite leaves the clock running on from where it
    stands.
*/
class SyncStage
{
public:
    static constexpr uint64_t bufferCapacity = 4096; // frames of one engine call at most

    SyncStage();
    virtual ~SyncStage();

    SyncStage (const SyncStage&) = delete;
    SyncStage& operator= (const SyncStage&) = delete;

    // Prepares the clock with one channel.
    virtual void prepare (double sampleRate);

    // The host transport of this engine call: reads the tempo and the position in quarter notes
    // of the tempo record and the playing flag of the play record.
    void setTransport (const TempoInfo& tempoInfo, const PlayState& playState);

    // tempo in BPM, position in quarter notes at the start of the host block.
    virtual void setTransport (double bpm, double ppqPosition, bool isPlaying);

    // The engine's random generator, for the clock's probability draws.
    virtual void setRandomGenerator (VornakDSP::RandomGenerator* generator);

    // Setting number for a parameter index, or −1 when the index has no effect on this stage.
    int64_t settingFor (uint64_t parameterIndex) const noexcept { return parameterMap.find (parameterIndex); }

    // Setting number per parameter index, held in the stage itself as a direct table: every
    // pending value of a preset load asks both stages, so the answer is one read.
    struct SettingMap
    {
        static constexpr std::size_t indexLimit = 256; // above every parameter index
        std::array<int8_t, indexLimit> settings;

        SettingMap() noexcept { settings.fill (-1); }

        SettingMap& operator= (std::initializer_list<std::pair<uint64_t, uint64_t>> list) noexcept
        {
            settings.fill (-1);
            for (const auto& [index, setting] : list)
            {
                assert (index < indexLimit && setting <= 127);
                if (index < indexLimit)
                    settings[(std::size_t) index] = (int8_t) setting;
            }
            return *this;
        }

        int64_t find (uint64_t index) const noexcept { return index < indexLimit ? settings[(std::size_t) index] : -1; }
    };
    SettingMap parameterMap;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<float[]> triggers; // bufferCapacity values
    bool playing = false;
    double tempo = 120.0;
};
