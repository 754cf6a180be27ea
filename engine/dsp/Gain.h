#pragma once

#include "engine/dsp/ProcessBlock.h"
#include "engine/vector/VectorOps.h"

struct GainParameters
{
    float gainDb = 0.0f;              // used when there is no buffer
    const float* gainBuffer = nullptr; // per-sample gains in dB
    bool hasBuffer = false;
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

private:
    VornakDSP::Vec::AlignedBuffer factors;
};
