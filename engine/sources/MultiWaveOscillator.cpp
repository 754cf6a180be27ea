// The voice oscillator: its slots' phases (summed, taken from a twin, or following a sync source)
// and the morph that shapes them. The held note's path lies in MultiWaveOscillatorHeld.cpp, the
// fades of hard sync's restarts in MultiWaveOscillatorSync.cpp.

#include "engine/sources/MultiWaveOscillator.h"

#include "engine/sources/PhaseSum.h"
#include "engine/sources/SyncStep.h"
#include "foundation/SineKernel.h"
#include "foundation/VectorRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/MultiWaveOscillator.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

#include "foundation/SineLanes.h"

HWY_BEFORE_NAMESPACE();
namespace MultiWaveKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// wrap (phase + offset + 1), for a phase in [0, 1). The floor goes through a whole-number
// conversion, which vectorises where the library's floor does not, and is exact while the sum is
// finite and below 2^23 in size: offsets within ±2^22 keep it there, and the callers check them.
// (The conversion's one miss, floor (−0) = +0, cannot happen: a sum whose last term is + 1
// cancels to +0.)
HWY_INLINE float shiftedPhase (float phase, float offset)
{
    const float x = phase + offset + 1.0f;
    const float c = std::fabs (x) < 8388608.0f ? x : 0.0f; // keeps the conversion defined
    const float t = (float) (int32_t) c;
    const float w = x - (t > x ? t - 1.0f : t);
    return w < 1.0f ? w : 0.0f;
}

HWY_INLINE int32_t offsetOutside (float offset) { return (int32_t) ! (std::fabs (offset) <= 4194304.0f); }

// The phases shifted by the offsets. Returns whether every offset lay within ±2^22; if not, the
// caller redoes the block in the plain form.
bool shiftPhases (const float* phase, const float* offset, float* out, std::size_t n)
{
    int32_t outside = 0; // no early exit, so that the loop vectorises
    for (std::size_t i = 0; i < n; ++i)
    {
        outside |= offsetOutside (offset[i]);
        out[i] = shiftedPhase (phase[i], offset[i]);
    }
    return outside == 0;
}

// weight × sin (2π × phase) + 0, the phase shifted first where offsets are given: in one pass the
// bits that shiftPhases, the sine in turns (as WaveOscillator's sine forms it) and scaleOntoSilence
// give one after the other. Returns false for an offset beyond ±2^22, where the caller takes those
// steps instead. A held offset (`offsetHeld`: every offset is the first) is checked once. Written
// a vector at a time (SineLanes.h), the last few frames one by one.
//
// The shifted phase is not wrapped here: the sine takes whole turns off x = phase + offset + 1
// itself, exactly, as the wrap would have (x − floor (x) is exact), so the same r comes out. Where
// |x| reaches 2^22 both give a zero, which the "+ 0" makes +0 either way.
bool weightedSine (const float* phase, const float* offset, bool offsetHeld, float weight, float* out, std::size_t n)
{
    namespace Vec = VornakDSP::Vec;
    const bool held = offset != nullptr && offsetHeld && n > 0;
    if (held && offsetOutside (offset[0]) != 0)
        return false;
    int32_t outside = 0;
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const auto w = hn::Set (d, weight), zero = hn::Zero (d), one = hn::Set (d, 1.0f);
    // A weight of 1 (the pure sine) leaves the product as it is: one step fewer.
    const bool unweighted = weight == 1.0f;
    const auto weighted = [&] (auto p)
    {
        const auto sine = Vec::HWY_NAMESPACE::sineOfTurnsLanes (d, p);
        return hn::Add (unweighted ? sine : hn::Mul (sine, w), zero);
    };
    const std::size_t lanes = hn::Lanes (d);
    if (offset == nullptr)
        for (; i + lanes <= n; i += lanes)
            hn::StoreU (weighted (hn::LoadU (d, phase + i)), d, out + i);
    else if (held)
    {
        const auto c = hn::Set (d, offset[0]);
        for (; i + lanes <= n; i += lanes)
            hn::StoreU (weighted (hn::Add (hn::Add (hn::LoadU (d, phase + i), c), one)), d, out + i);
    }
    else
    {
        const auto limit = hn::Set (d, 4194304.0f);
        auto inside = hn::Eq (zero, zero);
        for (; i + lanes <= n; i += lanes)
        {
            const auto o = hn::LoadU (d, offset + i);
            inside = hn::And (inside, hn::Le (hn::Abs (o), limit)); // NaN fails
            hn::StoreU (weighted (hn::Add (hn::Add (hn::LoadU (d, phase + i), o), one)), d, out + i);
        }
        outside = hn::AllTrue (d, inside) ? 0 : 1;
    }
#endif
    for (; i < n; ++i)
    {
        float x = phase[i];
        if (offset != nullptr)
        {
            const float o = held ? offset[0] : offset[i];
            outside |= offsetOutside (o);
            x = x + o + 1.0f;
        }
        out[i] = Vec::sineOfTurns (x) * weight + 0.0f;
    }
    return outside == 0;
}

// out = a × k + 0: what adding the first weighted waveform to a silent output gives, bit for bit
// (the + 0 turns a −0 into +0, as the sum onto zeros did).
void scaleOntoSilence (const float* a, float k, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * k + 0.0f;
}
} // namespace MultiWaveKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace MultiWaveKernels
{
HWY_EXPORT (shiftPhases);
HWY_EXPORT (weightedSine);
HWY_EXPORT (scaleOntoSilence);
} // namespace MultiWaveKernels

namespace Vec = VornakDSP::Vec;

MultiWaveOscillator::MultiWaveOscillator() = default;

void MultiWaveOscillator::prepare (int slots, double newSampleRate)
{
    ProcessBlock::prepare (slots, newSampleRate);
    for (auto& unit : subUnits)
        unit.prepare (slots, newSampleRate);
    if (bandStorage == nullptr)
    {
        ownBands.resize (Vec::workBufferSize);
        bandStorage = ownBands.data();
    }

    const auto count = (std::size_t) std::max (slots, 0);
    state.resize (count);
    syncFades.assign (count, SyncFades {});
    listedReads.assign (count, ListedReads {}); // the rows move with the rate
    for (auto& slot : state)
    {
        slot.rendered = 0;
        slot.ahead.frames = 0;
        slot.synced = false;
    }
    if (count != slotCount || phaseStorage == nullptr)
    {
        // The slots kept keep their last block's phases, for a synced oscillator or a twin.
        auto storage = std::make_unique<Vec::AlignedBuffer> (std::max (count, (std::size_t) 1) * Vec::workBufferSize);
        if (phaseStorage != nullptr)
            Vec::copy (phaseStorage->data(), storage->data(), std::min (count, slotCount) * Vec::workBufferSize);
        phaseStorage = std::move (storage);
        phases = phaseStorage->data();
        slotCount = count;
    }
    // Each slot reads its own buffer again: a twin it followed may be gone or moved.
    for (std::size_t slot = 0; slot < count; ++slot)
        state[slot].block = phaseBuffer (slot);
}

void MultiWaveOscillator::reset()
{
    for (auto& slot : state)
    {
        slot.master = 0.0f;
        slot.rendered = 0;
        slot.ahead.frames = 0;
        slot.synced = false;
    }
    for (auto& fades : syncFades)
        fades = SyncFades {};
    // The listed reads stay: they depend on nothing a reset changes (ListedReads).
    for (auto& unit : subUnits)
        unit.reset();
}

const float* MultiWaveOscillator::getPhaseBuffer (std::size_t slot) const noexcept
{
    return slot < slotCount ? state[slot].block : nullptr;
}

void MultiWaveOscillator::copySlot (std::size_t from, std::size_t to) noexcept
{
    if (from >= slotCount || to >= slotCount || from == to)
        return;
    const bool fading = state[from].synced || state[to].synced;
    state[to] = state[from];
    state[to].ahead.frames = 0; // what was summed ahead lies in `from`'s buffer, for `from`
    if (fading)
        syncFades[to] = syncFades[from];
}

void MultiWaveOscillator::forgetSyncFades (std::size_t slot) noexcept
{
    // A slot that was not synced in the last block (the usual one) has nothing to forget.
    if (state[slot].synced)
    {
        state[slot].synced = false;
        syncFades[slot] = SyncFades {};
    }
}

void MultiWaveOscillator::sumPhases (std::size_t slot, std::size_t n) noexcept
{
    state[slot].block = phaseBuffer (slot);
    state[slot].start = state[slot].master;
    state[slot].rendered = n;
    if (takeSummedAhead (slot, n))
        return;
    state[slot].master =
        blockFrequencyHeld && n > 0
            ? PhaseSum::sumHeldBlock (state[slot].master, blockFrequency[0], sampleRate, phaseBuffer (slot), n)
            : PhaseSum::sumBlock (state[slot].master, blockFrequency, sampleRate, phaseBuffer (slot), ratio.data(), n);
}

void MultiWaveOscillator::advance (std::size_t frames, std::size_t slot, const float* frequency,
                                   bool frequencyHeld) noexcept
{
    if (slot >= slotCount || frequency == nullptr)
        return;
    const auto n = std::min (frames, Vec::workBufferSize);
    blockFrequency = frequency;
    blockFrequencyHeld = frequencyHeld;
    state[slot].ahead.frames = 0;
    forgetSyncFades (slot);
    // An unheard block's phases are never read: with a held frequency (the usual block) only the
    // phase after it is formed, by the very steps of the sum, and the slot keeps no phases for it.
    // (A NaN held is no exception: the sum advances nothing for it, as the block's sum would.)
    if (n > 0 && (frequencyHeld || PhaseSum::holdsOneFrequency (frequency, n)))
    {
        state[slot].start = state[slot].master;
        state[slot].rendered = 0;
        state[slot].master = PhaseSum::endOfHeldBlock (state[slot].master, frequency[0], sampleRate, n);
        return;
    }
    sumPhases (slot, n);
}

bool MultiWaveOscillator::isLockstepTwin (const MultiWaveOscillator& twinOscillator, std::size_t twin, std::size_t slot,
                                          std::size_t n) const noexcept
{
    const bool self = &twinOscillator == this;
    if (twin >= twinOscillator.slotCount || (self && twin == slot) || twinOscillator.state[twin].rendered != n
        || twinOscillator.sampleRate != sampleRate)
        return false;
    const float a = twinOscillator.state[twin].start, b = state[slot].master;
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

void MultiWaveOscillator::takeTwinPhases (const MultiWaveOscillator& twinOscillator, std::size_t twin, std::size_t slot,
                                          std::size_t n) noexcept
{
    // Same start, same frequencies: the summed phases would come out bit for bit the same, so the
    // twin's are read where they lie.
    state[slot].ahead.frames = 0;
    state[slot].block = twinOscillator.state[twin].block;
    state[slot].start = state[slot].master;
    state[slot].rendered = n;
    state[slot].master = twinOscillator.state[twin].master;
}

namespace
{
// Whether two of the block's inputs give the same values: both absent, or both held at the same
// first value, or both moving through the same n values (bit for bit, so NaN matches NaN).
bool sameBlockInput (const float* a, bool aHeld, const float* b, bool bHeld, std::size_t n) noexcept
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return aHeld == bHeld && std::memcmp (a, b, (aHeld ? 1 : n) * sizeof (float)) == 0;
}
} // namespace

bool MultiWaveOscillator::repeatTwin (std::size_t frames, std::size_t slot, const MultiWaveOscillatorInputs& inputs,
                                      const MultiWaveOscillatorInputs& twinInputs) noexcept
{
    const auto* twin = inputs.twinOscillator;
    if (twin == nullptr || twin == this || inputs.twinSlot != slot || frames > Vec::workBufferSize
        || ! isLockstepTwin (*twin, slot, slot, frames))
        return false;
    // The phases alike, the output is alike when everything that shapes them is.
    const auto n = frames;
    const auto sameFrequency = [&]
    {
        return inputs.frequencyHeld && twinInputs.frequencyHeld && inputs.frequency != nullptr
               && twinInputs.frequency != nullptr
               && std::memcmp (inputs.frequency, twinInputs.frequency, sizeof (float)) == 0;
    };
    const auto sameOffsets = [&]
    {
        return slot == 0 // the first slot takes no offset
               || sameBlockInput (inputs.stereoPhase, inputs.stereoPhaseHeld, twinInputs.stereoPhase,
                                  twinInputs.stereoPhaseHeld, n);
    };
    const auto sameShape = [&]
    {
        if (! sameBlockInput (inputs.waveform, inputs.waveformHeld, twinInputs.waveform, twinInputs.waveformHeld, n))
            return false;
        // The duty is read only where the pulse sounds.
        if (inputs.waveform == nullptr || inputs.waveformHeld)
        {
            std::array<float, subUnitCount> weights {};
            const float position = inputs.waveform != nullptr ? inputs.waveform[0] : 0.0f;
            morphWeights (position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f, weights);
            if (weights[subUnitCount - 1] == 0.0f)
                return true;
        }
        return sameBlockInput (inputs.duty, false, twinInputs.duty, false, n);
    };
    if (! (sameFrequency() && sameOffsets() && sameShape()))
        return false;
    blockFrequency = inputs.frequency;
    blockFrequencyHeld = true;
    takeTwinPhases (*twin, slot, slot, n);
    forgetSyncFades (slot);
    return true;
}

void MultiWaveOscillator::runPhases (std::size_t slot, std::size_t n, const MultiWaveOscillator& twinOscillator,
                                     std::size_t twinSlot, const MultiWaveOscillator* syncSource) noexcept
{
    float* phase = phaseBuffer (slot);
    const float* sourcePhase = syncSource != nullptr ? syncSource->getPhaseBuffer (slot) : nullptr;
    if (sourcePhase != nullptr)
    {
        state[slot].ahead.frames = 0;
        state[slot].rendered = 0; // not a summed phase: no twin may copy it
        state[slot].block = phase;
        // The slave's phase is the master's scaled by the frequency ratio: it restarts with it.
        const float* sourceFrequency = syncSource->getBlockFrequency();
        const bool sourceHeld = syncSource->isBlockFrequencyHeld();
        float* r = ratio.data();
        // The same quotient per frame, from the first frequency where one holds.
        if (blockFrequencyHeld && sourceHeld)
            Vec::fill (blockFrequency[0] / sourceFrequency[0], r, n);
        else if (blockFrequencyHeld)
            Vec::divCRev (sourceFrequency, blockFrequency[0], r, n);
        else if (sourceHeld)
            Vec::divC (blockFrequency, sourceFrequency[0], r, n);
        else
            Vec::div (blockFrequency, sourceFrequency, r, n);
        for (std::size_t i = 0; i < n; ++i)
        {
            const float k = r[i];
            phase[i] = sourcePhase[i] * (std::fabs (k) <= std::numeric_limits<float>::max() ? k : 0.0f) + 1.0f;
        }
        // x − floor (x), and 0 where that rounds up to 1 or x is not finite.
        Vec::wrapPhase (phase, phase, n);
    }
    else if (isLockstepTwin (twinOscillator, twinSlot, slot, n))
    {
        takeTwinPhases (twinOscillator, twinSlot, slot, n);
    }
    else
    {
        sumPhases (slot, n);
    }
}

bool MultiWaveOscillator::startBlock (float* out, std::size_t frames, std::size_t slot,
                                      const MultiWaveOscillatorInputs& inputs, std::size_t& n) noexcept
{
    if (slot >= slotCount || inputs.frequency == nullptr)
    {
        Vec::zero (out, frames);
        return false;
    }
    n = std::min (frames, Vec::workBufferSize);
    Vec::zero (out + n, frames - n);

    blockFrequency = inputs.frequency;
    blockFrequencyHeld = inputs.frequencyHeld;
    return true;
}

void MultiWaveOscillator::render (float* out, std::size_t frames, std::size_t slot,
                                  const MultiWaveOscillatorInputs& inputs, const MultiWaveOscillator* syncSource)
{
    std::size_t n = 0;
    if (! startBlock (out, frames, slot, inputs, n))
        return;

    runPhases (slot, n, inputs.twinOscillator != nullptr ? *inputs.twinOscillator : *this, inputs.twinSlot, syncSource);
    if (syncSource == nullptr || syncSource->getPhaseBuffer (slot) == nullptr)
    {
        forgetSyncFades (slot);
        shapeSlot (out, n, slot, inputs);
        return;
    }
    readInSyncBands (n);
    shapeSlot (out, n, slot, inputs);
    // The ring product's reads of this block fade the same restarts, from the same fades in progress.
    fadesBeforeBlock = syncFades[slot];
    fadesBeforeBlockSlot = slot;
    fadeSyncRestarts (out, n, slot, inputs, *syncSource, syncFades[slot]);
    frameBands = nullptr;
    for (auto& unit : subUnits)
        unit.readIn (WaveOscillator::Reads::full);
}

void MultiWaveOscillator::readInSyncBands (std::size_t n, bool quadrature) noexcept
{
    // Frame by frame, so that no cut of the blocks moves a frame from one band to the other; one
    // band for the block where every frame reads the same (a ratio that holds).
    const bool first = SyncStep::onWholeCycles (ratio[0]);
    std::size_t same = 1;
    while (same < n && SyncStep::onWholeCycles (ratio[same]) == first)
        ++same;
    const auto reads = first ? WaveOscillator::Reads::syncOnWholeCycles : WaveOscillator::Reads::sync;
    for (auto& unit : subUnits)
        unit.readIn (reads, quadrature);
    if (same >= n)
        return;
    const auto sync = subUnits[0].bandOf (WaveOscillator::Reads::sync);
    const auto whole = subUnits[0].bandOf (WaveOscillator::Reads::syncOnWholeCycles);
    for (std::size_t i = 0; i < n; ++i)
        bandStorage[i] = SyncStep::onWholeCycles (ratio[i]) ? whole : sync;
    frameBands = bandStorage;
}

void MultiWaveOscillator::renderRingRead (float* out, std::size_t frames, std::size_t slot,
                                          const MultiWaveOscillatorInputs& inputs, const MultiWaveOscillator* syncSource,
                                          const float* limits, bool quadrature) noexcept
{
    std::size_t n = 0;
    if (! startBlock (out, frames, slot, inputs, n))
        return;

    const bool synced = syncSource != nullptr && state[slot].synced && fadesBeforeBlockSlot == slot
                        && syncSource->getPhaseBuffer (slot) != nullptr;
    if (limits != nullptr)
    {
        const float top = subUnits[0].bandOf (WaveOscillator::Reads::full).limit;
        for (std::size_t i = 0; i < n; ++i)
        {
            const float limit = std::min (limits[i] > 0.0f ? limits[i] : 0.0f, top); // NaN: 0
            bandStorage[i] = { limit, limit };
        }
        frameBands = bandStorage;
        for (auto& unit : subUnits)
            unit.readIn (WaveOscillator::Reads::ring, quadrature);
    }
    else if (synced)
        readInSyncBands (n, quadrature);
    else
        for (auto& unit : subUnits)
            unit.readIn (WaveOscillator::Reads::full, quadrature);
    shapingRing = true;
    shapeSlot (out, n, slot, inputs);
    if (synced)
    {
        // A copy: the block's render has already moved the slot's fades on to its end.
        auto fades = fadesBeforeBlock;
        fadeSyncRestarts (out, n, slot, inputs, *syncSource, fades);
    }
    shapingRing = false;
    frameBands = nullptr;
    for (auto& unit : subUnits)
        unit.readIn (WaveOscillator::Reads::full);
}

void MultiWaveOscillator::shapeSlot (float* out, std::size_t n, std::size_t slot,
                                     const MultiWaveOscillatorInputs& inputs) noexcept
{
    shapeFrames (out, state[slot].block, 0, n, slot, inputs);
}

void MultiWaveOscillator::shapeFrames (float* out, const float* phase, std::size_t from, std::size_t n,
                                       std::size_t slot, const MultiWaveOscillatorInputs& inputs) noexcept
{
    // Every slot but the first takes the stereo offset.
    const float* offset = slot != 0 ? inputs.stereoPhase : nullptr;
    const bool waveformHeld = inputs.waveformHeld;
    const float* waveform = inputs.waveform != nullptr && ! waveformHeld ? inputs.waveform + from : inputs.waveform;
    if (offset != nullptr)
        offset += from;
    const float* frequency = blockFrequencyHeld ? blockFrequency : blockFrequency + from;
    const float* duty = inputs.duty != nullptr ? inputs.duty + from : nullptr;
    const WaveOscillator::Band* bands = frameBands != nullptr ? frameBands + from : nullptr;
    const auto clampedPosition = [] (float position)
    {
        return position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f; // NaN reads as 0
    };

    // One position held through the block (the usual case): one run.
    if (waveform == nullptr || waveformHeld)
    {
        if (n == 0)
            return;
        shapeRun (out, phase, offset, inputs.stereoPhaseHeld, frequency, duty, bands, n,
                  clampedPosition (waveform != nullptr ? waveform[0] : 0.0f));
        return;
    }
    // Runs of one morph position each.
    for (std::size_t t = 0; t < n;)
    {
        const float first = waveform[t];
        std::size_t end = t + 1;
        while (end < n && std::memcmp (&waveform[end], &first, sizeof (float)) == 0)
            ++end;
        const float position = clampedPosition (first);
        shapeRun (out + t, phase + t, offset != nullptr ? offset + t : nullptr, inputs.stereoPhaseHeld,
                  blockFrequencyHeld ? frequency : frequency + t, duty != nullptr ? duty + t : nullptr,
                  bands != nullptr ? bands + t : nullptr, end - t, position);
        t = end;
    }
}

int MultiWaveOscillator::morphWeights (float position, std::array<float, subUnitCount>& weights) noexcept
{
    // A triangle of half-width 1/3 centred on 0, 1/3, 2/3 and 1: at most two units sound and
    // their weights add up to 1.
    int sounding = 0;
    for (std::size_t i = 0; i < subUnitCount; ++i)
    {
        const float f = position - (float) i * 0.33333334f;
        weights[i] = std::max (0.0f, std::min (1.0f - std::min (3.0f * f, 1.0f), std::min (3.0f * f + 1.0f, 1.0f)));
        // A neighbour within a hair of nothing (stored presets keep the saw as 0.666667, which
        // leaves the pulse a weight near 1e-6) is not rendered: its share is taken as 0 and
        // the other waveform's as 1, which moves the output by at most twice that weight.
        weights[i] = weights[i] < negligibleWeight ? 0.0f : weights[i];
        sounding += weights[i] > 0.0f;
    }
    if (sounding == 1)
        for (auto& w : weights)
            w = w > 0.0f ? 1.0f : 0.0f;
    return sounding;
}

int MultiWaveOscillator::weightsAt (float position, std::array<float, subUnitCount>& weights) noexcept
{
    if (! lastWeights.known || std::memcmp (&position, &lastWeights.position, sizeof (float)) != 0)
    {
        lastWeights.sounding = morphWeights (position, lastWeights.weights);
        lastWeights.position = position;
        lastWeights.known = true;
    }
    weights = lastWeights.weights;
    return lastWeights.sounding;
}

void MultiWaveOscillator::shapeRun (float* out, const float* phase, const float* offset, bool offsetHeld,
                                    const float* frequency, const float* duty, const WaveOscillator::Band* bands,
                                    std::size_t n, float position) noexcept
{
    std::array<float, subUnitCount> weights {};
    const int sounding = weightsAt (position, weights);

    // The pure sine (the table's default) shapes and weighs its phases in one pass, wherever it
    // lies within its band (past it, it is silent).
    const auto sineFits = [&]
    {
        const float upTo = subUnits[0].currentBand().fundamentalUpTo;
        if (bands != nullptr)
        {
            for (std::size_t i = 0; i < n; ++i)
                if (! (frequency[blockFrequencyHeld ? 0 : i] <= bands[i].fundamentalUpTo))
                    return false;
            return true;
        }
        if (blockFrequencyHeld)
            return frequency[0] <= upTo;
        for (std::size_t i = 0; i < n; ++i)
            if (! (frequency[i] <= upTo))
                return false;
        return true;
    };
    if (sounding == 1 && weights[0] > 0.0f && ! subUnits[0].readsQuadrature() && sineFits()
        && PEXIS_DYNAMIC_DISPATCH (MultiWaveKernels::weightedSine) (phase, offset, offsetHeld, weights[0], out, n))
        return;

    if (offset != nullptr)
    {
        float* s = shiftedPhase.data();
        if (! PEXIS_DYNAMIC_DISPATCH (MultiWaveKernels::shiftPhases) (phase, offset, s, n))
            for (std::size_t i = 0; i < n; ++i)
            {
                const float x = phase[i] + offset[i] + 1.0f;
                s[i] = std::isfinite (x) ? PhaseSum::wrap (x) : phase[i];
            }
        phase = s;
    }

    bool silent = true;
    for (std::size_t i = 0; i < subUnitCount; ++i)
    {
        const float w = weights[i];
        if (w <= 0.0f)
            continue;
        // The morph between the saw and the pulse (the pulse is the last unit) reads the saw's
        // row at each phase once for both.
        // Both only where the band holds through the run too.
        const bool held = blockFrequencyHeld && bands == nullptr;
        if (i == sawUnit && held && weights[pulseUnit] > 0.0f
            && subUnits[pulseUnit].renderHeldSawAndPulse (phase, out, n, frequency[0], duty, w, weights[pulseUnit],
                                                          ! silent))
            return;
        // A held row: the table units read, shape and weigh in one pass.
        if (held && subUnits[i].renderHeldWeighted (phase, out, n, frequency[0], duty, w, ! silent))
        {
            silent = false;
            continue;
        }
        subUnits[i].render (phase, subOutput.data(), n, frequency, duty, blockFrequencyHeld, bands);
        if (silent)
            PEXIS_DYNAMIC_DISPATCH (MultiWaveKernels::scaleOntoSilence) (subOutput.data(), w, out, n);
        else
            multiplyScalarAdd (subOutput.data(), w, out, out, n);
        silent = false;
    }
    if (silent)
        Vec::zero (out, n);
}
#endif // HWY_ONCE
