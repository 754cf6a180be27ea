#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

struct GainParameters
{
    float gainDb = 0.0f;              // used when there is no buffer
    const float* gainBuffer = nullptr; // per-sample gains in dB
    bool hasBuffer = false;
    bool knownHeld = false;            // the buffer is known to hold its first gain throughout
};

/*
    A level in decibels applied in place, constant or per sample.

    Gains are limited to minimumDb..maximumDb, and a NaN gain mutes: a runaway modulation
    value never turns the output into infinities or NaN.
*/
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    static constexpr float minimumDb = -400.0f; // far below audibility: a factor of 1e-20
    static constexpr float maximumDb = 120.0f;

    void process (float* data, std::size_t frames, const GainParameters& parameters) override;

    // The factor `process` multiplies by for a gain of `db` dB held through a block, bit for bit;
    // the last one asked for is kept, as a held gain asks for the same one block after block.
    float heldFactor (float db) noexcept;

private:
    VornakDSP::Vec::AlignedBuffer factors;
    float lastDb = 0.0f, lastFactor = 1.0f;
    bool lastKnown = false;
};
