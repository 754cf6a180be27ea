// The held note's path of the voice oscillator: a block whose frequency holds, its phases summed
// ahead beside other oscillators' (or only moved on, unheard), and its table reads listed for the
// voice to make with its other oscillators' in one call.

#include "engine/sources/MultiWaveOscillator.h"

#include "engine/sources/PhaseSum.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Vec = VornakDSP::Vec;

bool MultiWaveOscillator::listHeldReadsAnew (float* out, std::size_t frames, std::size_t slot,
                                             const MultiWaveOscillatorInputs& inputs, HeldReads& reads) noexcept
{
    // Only the plain held block: one frequency and one morph position, no stereo offset, no sync
    // source, room for its reads (two at most) beside those listed, all of one length.
    const bool offset = slot != 0 && inputs.stereoPhase != nullptr;
    if (slot >= slotCount || inputs.frequency == nullptr || ! inputs.frequencyHeld || frames == 0
        || frames > Vec::workBufferSize || offset || (inputs.waveform != nullptr && ! inputs.waveformHeld)
        || reads.count + 2 > HeldReads::most || (reads.count > 0 && reads.frames != frames))
        return false;
    float position = inputs.waveform != nullptr ? inputs.waveform[0] : 0.0f;
    position = position > 0.0f ? (position < 1.0f ? position : 1.0f) : 0.0f; // NaN reads as 0
    // The weights kept from the last call at the very same position (a held morph asks for it in
    // every block and slot).
    if (! lastWeights.known || std::memcmp (&position, &lastWeights.position, sizeof (float)) != 0)
    {
        std::array<float, subUnitCount> unused {};
        weightsAt (position, unused);
    }
    const auto& weights = lastWeights.weights;
    // The sine has a pass of its own (shapeRun).
    if (weights[0] > 0.0f)
        return false;

    blockFrequency = inputs.frequency;
    blockFrequencyHeld = true;
    auto& s = state[slot];
    // The phases summed ahead for this very block (the usual case), taken as sumPhases takes them
    // where no twin is named; any other way through runPhases.
    if (inputs.twinSlot == MultiWaveOscillatorInputs::noTwin && s.ahead.frames == frames && ! s.synced
        && std::memcmp (&s.ahead.start, &s.master, sizeof (float)) == 0
        && std::memcmp (&s.ahead.frequency, inputs.frequency, sizeof (float)) == 0)
    {
        s.block = phaseBuffer (slot);
        s.start = s.master;
        s.rendered = frames;
        s.master = s.ahead.end;
        s.ahead.frames = 0;
    }
    else
    {
        runPhases (slot, frames, inputs.twinOscillator != nullptr ? *inputs.twinOscillator : *this, inputs.twinSlot,
                   nullptr);
        forgetSyncFades (slot);
    }
    reads.frames = frames;
    const float* phase = s.block;
    uint32_t frequencyBits = 0, positionBits = 0;
    std::memcpy (&frequencyBits, inputs.frequency, sizeof (float));
    std::memcpy (&positionBits, &position, sizeof (float));
    // A slot that never listed any has no phase buffer kept, and one that did listed one read at least.
    auto& listed = listedReads[slot];
    if (listed.phase == phase && listed.out == out && listed.duty == inputs.duty && listed.position == positionBits)
    {
        // The same reads, at a new frequency (a new note) with their rows formed anew.
        if (listed.frequency != frequencyBits)
        {
            for (std::size_t k = 0; k < listed.count; ++k)
                subUnits[listed.unit[k]].heldRowRead (inputs.frequency[0], listed.reads[k].row);
            listed.frequency = frequencyBits;
        }
        for (std::size_t k = 0; k < listed.count; ++k)
            reads.reads[reads.count++] = &listed.reads[k];
        return true;
    }
    // The units' reads as shapeRun makes them: each weighted onto the one before, the saw and the
    // pulse from one read of the saw's row. Each field set on its own: the reads are filled whole
    // below, and clearing the rest first cost a pass over three lines.
    listed.count = 0;
    listed.phase = phase;
    listed.duty = inputs.duty;
    listed.out = out;
    listed.frequency = frequencyBits;
    listed.position = positionBits;
    for (std::size_t i = 1; i < subUnitCount && listed.count < listed.reads.size(); ++i)
    {
        if (weights[i] <= 0.0f)
            continue;
        const bool sawAndPulse = i == sawUnit && weights[pulseUnit] > 0.0f;
        const std::size_t u = sawAndPulse ? pulseUnit : i;
        subUnits[u].heldRead (phase, out, inputs.frequency[0], inputs.duty, weights[i],
                              sawAndPulse ? weights[pulseUnit] : 0.0f, listed.count > 0, listed.reads[listed.count]);
        listed.unit[listed.count] = (uint8_t) u;
        reads.reads[reads.count++] = &listed.reads[listed.count++];
        if (sawAndPulse)
            break;
    }
    return true;
}

bool MultiWaveOscillator::takeSummedAhead (std::size_t slot, std::size_t n) noexcept
{
    auto& ahead = state[slot].ahead;
    const bool same = ahead.frames == n && n > 0 && blockFrequencyHeld
                      && std::memcmp (&ahead.start, &state[slot].master, sizeof (float)) == 0
                      && std::memcmp (&ahead.frequency, blockFrequency, sizeof (float)) == 0;
    ahead.frames = 0;
    if (same)
        state[slot].master = ahead.end;
    return same;
}

void MultiWaveOscillator::sumHeldAhead (const HeldSum* sums, std::size_t count, std::size_t frames) noexcept
{
    const auto n = std::min (frames, Vec::workBufferSize);
    const auto moveAlone = [n] (const HeldSum& sum)
    {
        MultiWaveOscillator* osc = sum.oscillator;
        float frequency = sum.frequency;
        advanceHeldTogether (&osc, &frequency, 1, n);
    };
    if (count < fewestAhead || n == 0)
    {
        for (std::size_t k = 0; k < count; ++k)
            if (sums[k].movesOnly)
                moveAlone (sums[k]);
        return;
    }
    std::array<float, maximumTogether> phase, frequency;
    std::array<float*, maximumTogether> out;
    std::array<const HeldSum*, maximumTogether> taken;
    for (std::size_t first = 0; first < count; first += maximumTogether)
    {
        const double rate = sums[first].oscillator->sampleRate;
        std::size_t m = 0;
        for (std::size_t k = first; k < std::min (first + maximumTogether, count); ++k)
        {
            const auto& sum = sums[k];
            auto* osc = sum.oscillator;
            // All of one rate go together (always, within one engine); a slot left out is summed
            // by its render, or moved alone.
            const std::size_t slot = sum.movesOnly ? 0 : sum.slot;
            if (osc->sampleRate != rate || slot >= osc->slotCount)
            {
                if (sum.movesOnly)
                    moveAlone (sum);
                continue;
            }
            phase[m] = osc->state[slot].master;
            frequency[m] = sum.frequency;
            out[m] = sum.movesOnly ? nullptr : osc->phaseBuffer (slot);
            taken[m++] = &sum;
        }
        if (m == 0)
            continue;
        PhaseSum::sumsOfHeldBlocks (phase.data(), frequency.data(), rate, out.data(), m, n);
        for (std::size_t k = 0; k < m; ++k)
        {
            auto* osc = taken[k]->oscillator;
            if (taken[k]->movesOnly)
                osc->movedOnHeld (taken[k]->frequency, phase[k]);
            else
            {
                auto& slot = osc->state[taken[k]->slot];
                slot.ahead = { slot.master, taken[k]->frequency, phase[k], n };
            }
        }
    }
}

void MultiWaveOscillator::movedOnHeld (float frequency, float end) noexcept
{
    heldTogetherFrequency = frequency;
    blockFrequency = &heldTogetherFrequency;
    blockFrequencyHeld = true;
    state[0].ahead.frames = 0;
    state[0].start = state[0].master;
    state[0].rendered = 0;
    state[0].master = end;
}

void MultiWaveOscillator::advanceHeldTogether (MultiWaveOscillator* const* oscillators, const float* frequencies,
                                               std::size_t count, std::size_t frames) noexcept
{
    if (count > maximumTogether)
    {
        advanceHeldTogether (oscillators + maximumTogether, frequencies + maximumTogether, count - maximumTogether,
                             frames);
        count = maximumTogether;
    }
    if (count == 0)
        return;
    std::array<float, maximumTogether> phase, frequency;
    std::array<MultiWaveOscillator*, maximumTogether> together;
    const auto n = std::min (frames, Vec::workBufferSize);
    std::size_t m = 0;
    for (std::size_t k = 0; k < count; ++k)
    {
        auto* osc = oscillators[k];
        if (osc == nullptr || osc->slotCount == 0)
            continue;
        osc->heldTogetherFrequency = frequencies[k];
        // All of one rate go together; another (never within one engine) goes alone.
        if (n == 0 || (m > 0 && osc->sampleRate != together[0]->sampleRate))
        {
            osc->advance (n, 0, &osc->heldTogetherFrequency, true);
            continue;
        }
        together[m] = osc;
        phase[m] = osc->state[0].master;
        frequency[m++] = frequencies[k];
    }
    if (m == 0)
        return;
    PhaseSum::endsOfHeldBlocks (phase.data(), frequency.data(), together[0]->sampleRate, m, n);
    for (std::size_t k = 0; k < m; ++k)
        together[k]->movedOnHeld (frequency[k], phase[k]);
}
