#include "engine/dsp/DryWet.h"

#include <algorithm>
#include <cmath>

namespace VornakDSP
{
namespace
{
constexpr float powerCurve = 1.5f; // the exponent of both gains in the power form

float clampUnit (float x) noexcept
{
    if (! (x > 0.0f)) // NaN lands here
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}
} // namespace

DryWet::DryWet() { Vec::fill (powerCurve, exponents.data(), exponents.size()); }

void DryWet::process (const float* dry, const float* wet, float* out, std::size_t frames, const float* amount)
{
    for (std::size_t start = 0; start < frames; start += Vec::workBufferSize)
    {
        const auto n = std::min (Vec::workBufferSize, frames - start);

        // An amount that holds still (the mix knobs rarely move) gives one pair of gains: mix in
        // one pass with the very gains the per-sample path would form.
        float heldDry = 0.0f, heldWet = 0.0f;
        if (holds (amount + start, n, heldDry, heldWet))
        {
            mixHeld (dry + start, wet + start, out + start, n, heldDry, heldWet);
            continue;
        }

        float* dg = dryGains.data();
        float* wg = wetGains.data();
        formGains (amount + start, dg, wg, n);

        // Both products are formed before out is written, so out may alias dry or wet.
        Vec::mul (dry + start, dg, dg, n);
        Vec::mul (wet + start, wg, wg, n);
        Vec::add (dg, wg, out + start, n);
    }
}

bool DryWet::holds (const float* amount, std::size_t n, float& dryGain, float& wetGain) const noexcept
{
    if (n == 0)
        return false;
    const float first = amount[0];
    int moves = 0;
    for (std::size_t i = 1; i < n; ++i)
        moves |= (int) (amount[i] != first);
    if (moves != 0)
        return false;
    heldGains (first, dryGain, wetGain);
    return true;
}

void DryWet::mixHeld (const float* dry, const float* wet, float* out, std::size_t n, float dg, float wg) noexcept
{
    // One input at full level and the other silent: pass the one through.
    if (passesOneThrough (dg, wg))
    {
        const float* only = dg == 1.0f ? dry : wet;
        if (only != out)
            Vec::copy (only, out, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const float d = dry[i] * dg;
        const float v = wet[i] * wg;
        out[i] = d + v;
    }
}

void DryWet::heldGains (float amount, float& dryGain, float& wetGain) const noexcept
{
    const float w = clampUnit (amount * 0.01f);
    if (! centred)
    {
        wetGain = w;
        dryGain = 1.0f - w;
        return;
    }
    wetGain = std::min (2.0f * w, 1.0f);
    dryGain = std::min (2.0f - 2.0f * w, 1.0f);
    if (power)
    {
        wetGain = std::pow (wetGain, powerCurve);
        dryGain = std::pow (dryGain, powerCurve);
    }
}

void DryWet::formGains (const float* amount, float* dg, float* wg, std::size_t n) noexcept
{
    float* w = amountBuffer.data();
    for (std::size_t i = 0; i < n; ++i)
        w[i] = clampUnit (amount[i] * 0.01f);

    if (centred)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            wg[i] = std::min (2.0f * w[i], 1.0f);
            dg[i] = std::min (2.0f - 2.0f * w[i], 1.0f);
        }
        if (power)
        {
            Vec::pow (wg, exponents.data(), wg, n);
            Vec::pow (dg, exponents.data(), dg, n);
        }
    }
    else
    {
        Vec::copy (w, wg, n);
        Vec::subCRev (w, 1.0f, dg, n);
    }
}
} // namespace VornakDSP
