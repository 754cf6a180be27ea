#include "engine/fx/DelayLineDamped.h"

#include <algorithm>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/DelayLineDamped.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace DampKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// x ← (x + (s − x) × a) × g over n samples: damp's blend and the gain, each step rounded as
// their separate passes round it.
void blend (float* x, const float* s, const float* a, const float* g, std::size_t n)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes)
    {
        const auto v = hn::LoadU (d, x + i);
        const auto moved = hn::Mul (hn::Sub (hn::LoadU (d, s + i), v), hn::LoadU (d, a + i));
        hn::StoreU (hn::Mul (hn::Add (v, moved), hn::LoadU (d, g + i)), d, x + i);
    }
    for (; i < n; ++i)
        x[i] = (x[i] + (s[i] - x[i]) * a[i]) * g[i];
}
} // namespace DampKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DampKernels
{
HWY_EXPORT (blend);
} // namespace DampKernels

using namespace VornakDSP;

DelayLineDamped::DelayLineDamped (float maximumDelayMs) : DelayLine (maximumDelayMs)
{
    Vec::fill (3000.0f, cutoff, cutoff.size());       // Hz
}

void DelayLineDamped::prepare (int channels, double rate)
{
    DelayLine::prepare (channels, rate);
    dampingFilter.prepare (channels, rate);
    dampScratch.clear();
    cutoff.clear();
    amount.clear();
}

void DelayLineDamped::reset()
{
    DelayLine::reset();
    dampingFilter.reset();
}

void DelayLineDamped::dampSideBySide (DelayLineDamped* const* lines, float* const* data, std::size_t count,
                                      std::size_t frames, float cutoffHz, const float* amount, const float* gain,
                                      const EffectsFilter::Run* alongside, std::size_t alongsideCount,
                                      const EffectsFilter::SeriesPairs& pairs) noexcept
{
    count = std::min<std::size_t> (count, 4);
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    filterSideBySide (lines, data, count, frames, cutoffHz, alongside, alongsideCount, pairs);
    // (x + a·(s − x))·g, rounded step by step as damp and the gain multiplication round it.
    for (std::size_t k = 0; k < count; ++k)
        HWY_DYNAMIC_DISPATCH (DampKernels::blend) (data[k], lines[k]->dampScratch, amount, gain, frames);
}

void DelayLineDamped::filterSideBySide (DelayLineDamped* const* lines, const float* const* data, std::size_t count,
                                        std::size_t frames, float cutoffHz, const EffectsFilter::Run* alongside,
                                        std::size_t alongsideCount, const EffectsFilter::SeriesPairs& pairs) noexcept
{
    count = std::min<std::size_t> (count, 4);
    alongsideCount = std::min (alongsideCount, EffectsFilter::maximumSideBySide - count);
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    EffectsFilter::Run runs[EffectsFilter::maximumSideBySide] {};
    // Each filter reads its line's block and writes its own scratch: no copy first.
    for (std::size_t k = 0; k < count; ++k)
        runs[k] = { &lines[k]->dampingFilter, 0, lines[k]->dampScratch, cutoffHz, resonance, 0.0f, data[k] };
    for (std::size_t k = 0; k < alongsideCount; ++k)
        runs[count + k] = alongside[k];
    EffectsFilter::processSideBySide (runs, count + alongsideCount, frames, pairs);
}

bool DelayLineDamped::isBelowFloor (std::size_t channel) const noexcept
{
    return DelayLine::isBelowFloor (channel) && dampingFilter.isBelowFloor (channel);
}

void DelayLineDamped::flush (std::size_t channel) noexcept
{
    DelayLine::flush (channel);
    dampingFilter.resetChannel (channel);
}

bool DelayLineDamped::isSilent (std::size_t channel) const noexcept
{
    return DelayLine::isSilent (channel) && dampingFilter.isSilent (channel);
}

void DelayLineDamped::damp (float* data, std::size_t frames, std::size_t channel)
{
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    Vec::copy (data, dampScratch, frames);
    dampingFilter.process (dampScratch, frames, channel, cutoff[0], resonance);
    // x + a·(s − x): a = 0 leaves the line undamped, a = 1 is the plain low-pass.
    Vec::sub (dampScratch, data, dampScratch, frames);
    Vec::mul (dampScratch, amount, dampScratch, frames);
    Vec::add (data, dampScratch, data, frames);
}
#endif // HWY_ONCE
