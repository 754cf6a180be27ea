#include "engine/dsp/Gain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vec = VornakDSP::Vec;

namespace
{
// ln(10) / 20: dB to the natural exponent of the amplitude factor.
constexpr double dbToExponent = 0.11512925464970002;

float limitDb (float db) noexcept
{
    if (! (db > Gain::minimumDb)) // NaN lands here and mutes
        return Gain::minimumDb;
    return db < Gain::maximumDb ? db : Gain::maximumDb;
}
} // namespace

void Gain::process (float* data, std::size_t frames, const GainParameters& parameters)
{
    if (! parameters.hasBuffer || parameters.gainBuffer == nullptr)
    {
        const auto factor = (float) std::exp ((double) limitDb (parameters.gainDb) * dbToExponent);
        Vec::mulC (data, factor, data, frames);
        return;
    }

    for (std::size_t start = 0; start < frames; start += Vec::workBufferSize)
    {
        const auto n = std::min (Vec::workBufferSize, frames - start);
        const float* db = parameters.gainBuffer + start;
        float* f = factors.data();

        // A level at rest (the usual case) needs one factor, formed as every sample's would be.
        // One known to rest is not searched for a move.
        int moves = 0;
        if (! parameters.knownHeld)
            for (std::size_t i = 1; i < n; ++i)
                moves |= (int) (db[i] != db[0]);
        if (moves == 0)
        {
            Vec::mulC (data + start, heldFactor (db[0]), data + start, n);
            continue;
        }

        for (std::size_t i = 0; i < n; ++i)
            f[i] = limitDb (db[i]) * (float) dbToExponent;
        Vec::exp (f, f, n);
        Vec::mul (data + start, f, data + start, n);
    }
}

float Gain::heldFactor (float db) noexcept
{
    // Bitwise, so that a NaN gain does not miss every time.
    if (lastKnown && std::memcmp (&db, &lastDb, sizeof (float)) == 0)
        return lastFactor;
    float f = limitDb (db) * (float) dbToExponent;
    Vec::exp (&f, &f, 1);
    lastDb = db;
    lastFactor = f;
    lastKnown = true;
    return f;
}
