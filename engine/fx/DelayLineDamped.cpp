/*
 * Adds a low-pass blend to the base delay line's feedback path. damp filters a copy of the block
 * in the line's scratch and mixes it back by the amount buffer. filterSideBySide lets an owner run
 * up to four lines' filters together and do the blend itself. The silence, floor and flush checks
 * cover both the ring and the filter's memory, so a line counts as empty only once its filter has
 * decayed too.
 */
#include "engine/fx/DelayLineDamped.h"

#include <algorithm>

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

void DelayLineDamped::filterSideBySide (DelayLineDamped* const* lines, const float* const* data, std::size_t count,
                                        std::size_t frames, float cutoffHz, const EffectsFilter::Run* alongside,
                                        std::size_t alongsideCount, const EffectsFilter::SeriesPairs& pairs) noexcept
{
    // The counts are clamped so that line runs plus alongside runs never exceed the runs array,
    // and frames beyond the work buffer size are left unfiltered.
    count = std::min<std::size_t> (count, 4);
    alongsideCount = std::min (alongsideCount, EffectsFilter::maximumSideBySide - count);
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    EffectsFilter::Run runs[EffectsFilter::maximumSideBySide] {};
    // Each filter reads its line's block and writes its own scratch: no copy first.
    for (std::size_t k = 0; k < count; ++k)
        runs[k] = { &lines[k]->dampingFilter, 0, lines[k]->dampScratch, cutoffHz, resonance, 0.0f, data[k] };
    // Owner runs come after the line runs, so line k's filter is always run k.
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
    // The filter works in place on the scratch copy, so data still holds x for the blend. The
    // amount is applied sample by sample. Example: x = 1, filtered s = 0.4 and amount 0.5 give 1 +
    // 0.5 × (0.4 − 1) = 0.7.
    Vec::copy (data, dampScratch, frames);
    dampingFilter.process (dampScratch, frames, channel, cutoff[0], resonance);
    // x + a·(s − x): a = 0 leaves the line undamped, a = 1 is the plain low-pass.
    Vec::sub (dampScratch, data, dampScratch, frames);
    Vec::mul (dampScratch, amount, dampScratch, frames);
    Vec::add (data, dampScratch, data, frames);
}
