/*
 * Drives each channel: the signal is boosted 6×, put through a per-sample gain in dB, and
 * saturated by tanh or a hard clip at ±1. It is then scaled back by 1/6, shaped by the low and
 * high tone filters and blended with the dry input by the mix percentage.
 */
#include "engine/SimpleDrive.h"

#include <algorithm>

using namespace VornakDSP;

SimpleDrive::SimpleDrive() = default;

void SimpleDrive::prepare (int channels, double rate)
{
    ProcessBlock::prepare (channels, rate);
    dryWet.prepare (channels, rate);
    gain.prepare (channels, rate);
    highTone.prepare (channels, rate);
    lowTone.prepare (channels, rate);
    dryWet.setCentred (false);
    highTone.setSubBlockLength (Vec::workBufferSize);
    lowTone.setSubBlockLength (Vec::workBufferSize);
}

void SimpleDrive::process (float* data, std::size_t frames, std::size_t channel, const float* gainDb,
                           const float* mixPercent, const float* highToneDb, const float* lowToneDb)
{
    if (! on.load (std::memory_order_relaxed))
        return;
    // Frames past the work buffer size stay dry.
    frames = std::min (frames, Vec::workBufferSize);

    float* w = work;
    Vec::mulC (data, 6.0f, w, frames);
    GainParameters g;
    g.gainBuffer = gainDb;
    g.hasBuffer = true;
    gain.process (w, frames, g);

    // The 6× boost before shaping and the 1/6 after set how far a full-scale input drives into the
    // curve.
    if (hardShape.load (std::memory_order_relaxed))
        Vec::clamp (w, -1.0f, 1.0f, w, frames);
    else
        Vec::tanh (w, w, frames);
    Vec::mulC (w, 0.16666667f, w, frames);

    BiquadFilterParameters tone;
    tone.resonance = toneResonance;
    tone.cutoff = lowToneFrequency;
    // Tone gains are taken once per block, from each buffer's first sample.
    tone.gain = lowToneDb[0];
    lowTone.process (w, frames, channel, tone);
    tone.cutoff = highToneFrequency;
    tone.gain = highToneDb[0];
    highTone.process (w, frames, channel, tone);

    dryWet.process (data, w, data, frames, mixPercent);
}
