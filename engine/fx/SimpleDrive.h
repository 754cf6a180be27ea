#pragma once

#include "engine/dsp/DryWet.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/fx/ChannelBlock.h"
#include "engine/dsp/Gain.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <atomic>

/*
    Drive: the signal is boosted (×6 and the gain in dB), shaped (hard clip to ±1, or tanh),
    brought back down by 1/6, given a low and a high peaking tone filter, and mixed with the
    dry signal linearly. At 0 dB gain the soft shape is tanh(6x)/6: gentle for small inputs.

    Both shapes and the gain map 0 to 0: a silent block only runs the tone filters that still
    ring (a resonant low tone can ring on for ever far below the float range, kept alive by the
    flushing of denormals), and the mix only when they gave anything.
*/
class SimpleDrive : public ProcessBlock
{
public:
    SimpleDrive();

    void prepare (int channels, double rate) override;

    // gainDb, mixPercent: per sample; highToneDb, lowToneDb: first sample per block.
    void process (float* data, std::size_t frames, std::size_t channel, const float* gainDb, const float* mixPercent,
                  const float* highToneDb, const float* lowToneDb);
    // Channels 0 and 1 of one block (right may be null), each as process gives it.
    void processStereo (float* left, float* right, std::size_t frames, const float* gainDb, const float* mixPercent,
                        const float* highToneDb, const float* lowToneDb);

    std::atomic<bool> on { true };
    std::atomic<bool> hardShape { true };

    float highToneFrequency = 1800.0f;   // Hz
    float lowToneFrequency = 160.0f;     // Hz
    float toneResonance = 3.0f;          // dB, Q ≈ 1.41
    static constexpr float boost = 6.0f, cut = 0.16666667f;   // before and after the shape

    // data × boost × factor, shaped and × cut into w, in one pass: what the separate passes (the
    // boost, Gain::process, the shape, the cut) give at a gain held at Gain::heldFactor's factor.
    static void shapeAtHeldGain (const float* data, float* w, std::size_t frames, float factor, bool hard) noexcept;

private:
    // Up to two channels' blocks; each runs as it would alone.
    void processChannels (const ChannelBlock* blocks, std::size_t count, std::size_t frames, const float* gainDb,
                          const float* mixPercent, const float* highToneDb, const float* lowToneDb);
    // w: a free work buffer.
    void processSilence (float* data, float* w, std::size_t frames, std::size_t channel, const float* mixPercent,
                         float highToneDb, float lowToneDb);

    VornakDSP::DryWet dryWet;
    Gain gain;
    EffectsFilter highTone { BiquadType::peaking };
    EffectsFilter lowTone { BiquadType::peaking };
    VornakDSP::Vec::AlignedBuffer work, work2;
};
