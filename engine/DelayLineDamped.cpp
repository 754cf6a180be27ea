/*
 * Damps a delay line's feedback signal by blending it toward a low-pass copy of itself, one
 * channel at a time, with the blend weight read per sample from the amount buffer. prepare and
 * reset pass through to both the base line and the filter, so the two stay sized and cleared
 * together.
 */
#include "engine/DelayLineDamped.h"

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

bool DelayLineDamped::isSilent (std::size_t channel) const noexcept
{
    // A line with a quiet buffer still counts as sounding while the filter's state holds energy.
    return DelayLine::isSilent (channel) && dampingFilter.isSilent (channel);
}

void DelayLineDamped::damp (float* data, std::size_t frames, std::size_t channel)
{
    // Frames past the scratch size are left undamped.
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    Vec::copy (data, dampScratch, frames);
    // The filter runs on the copy, so data still holds the dry x for the blend.
    dampingFilter.process (dampScratch, frames, channel, cutoff[0], resonance);
    // x + a·(s − x): a = 0 leaves the line undamped, a = 1 is the plain low-pass.
    Vec::sub (dampScratch, data, dampScratch, frames);
    Vec::mul (dampScratch, amount, dampScratch, frames);
    Vec::add (data, dampScratch, data, frames);
}
