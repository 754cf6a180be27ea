#include "engine/voice/ModulationSlot.h"

#include "engine/kernel/ParameterBufferList.h"
#include "foundation/FloatRounding.h"
#include "foundation/PitchAndLevel.h"
#include "foundation/VectorOps.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"

#include <cmath>
#include <cstring>

namespace Vec = VornakDSP::Vec;

namespace ModulationMath
{
namespace
{
// x converted in place by one of the note scale's block forms. A block holding one value (a
// held note, a knob at rest) is converted once: the block forms give each sample the same result
// wherever it sits in the block, so this is exact. With `kept`, a held value converted last time
// is not converted again.
void convert (float* x, std::size_t n, void (*blockForm) (float*, std::size_t) noexcept,
              KeptConversion* kept = nullptr) noexcept
{
    const bool held = holdsOneValue (x, n);
    if (held && kept != nullptr && kept->valid && std::memcmp (&kept->note, x, sizeof (float)) == 0)
    {
        Vec::fill (kept->hz, x, n);
        return;
    }
    const float value = n > 0 ? x[0] : 0.0f;
    const std::size_t m = held ? 1 : n;
    blockForm (x, m);
    if (m < n)
        Vec::fill (x[0], x + 1, n - 1);
    if (held && kept != nullptr)
        *kept = { value, x[0], true };
}
} // namespace

void notesToFrequencies (float* x, std::size_t n) noexcept { convert (x, n, Pitch::notesToFrequencies); }

void notesToFrequencies (float* x, std::size_t n, KeptConversion& kept) noexcept
{
    convert (x, n, Pitch::notesToFrequencies, &kept);
}

void frequenciesToNotes (float* x, std::size_t n) noexcept { convert (x, n, Pitch::frequenciesToNotes); }

bool isConstantBuffer (const float* x, std::size_t n) noexcept
{
    // NaN samples are not counted either way (a scan for the block's extremes passes over them);
    // the rest must equal the first number. +0 and −0 count as equal.
    std::size_t start = 0;
    while (start < n && std::isnan (x[start]))
        ++start;
    if (start == n)
        return false; // nothing but NaN has no value to be constant at
    const float v = x[start];
    // One pass that compilers can widen: ordered comparisons are false for NaN.
    int differs = 0;
    for (std::size_t i = start + 1; i < n; ++i)
        differs |= (int) (x[i] < v) | (int) (x[i] > v);
    return differs == 0;
}

bool isZeroBuffer (const float* x, std::size_t n) noexcept
{
    return n == 0 || (x[0] == 0.0f && isConstantBuffer (x, n));
}
} // namespace ModulationMath

ModulationDestination* ModulationSlot::row (const ModulationSlot& slot, ModulationDestinationTable& table) noexcept
{
    if (slot.destination < 0 || slot.destination >= table.size())
        return nullptr;
    return &table.destinations[(std::size_t) slot.destination];
}

float* ModulationSlot::destinationBuffer (ModulationDestination& row) noexcept
{
    // A voice's copy of a parameter is filled with the block's values when first asked for in
    // a call, so a routing into it asks the list even though it knows the address.
    if (row.buffer != nullptr && row.copyOf >= 0 && row.bufferList != nullptr)
        return row.bufferList->getBuffer ((int) row.voiceIndex, row.copyOf);
    if (row.buffer != nullptr)
        return row.buffer;
    if (row.bufferList == nullptr || ! row.hasParameter() || ! row.perVoice)
        return nullptr;
    return row.bufferList->getBuffer ((int) row.voiceIndex, row.parameterIndex());
}

float* ModulationSlot::destinationToOverwrite (ModulationDestination& row, std::size_t n, const float*& values) noexcept
{
    int copied = -1;
    if (row.buffer != nullptr && row.copyOf >= 0 && row.bufferList != nullptr)
        copied = row.copyOf;
    else if (row.buffer == nullptr && row.bufferList != nullptr && row.hasParameter() && row.perVoice)
        copied = row.parameterIndex();
    if (copied >= 0)
        return row.bufferList->getBufferToOverwrite ((int) row.voiceIndex, copied, n, values);
    float* dest = destinationBuffer (row);
    values = dest;
    return dest;
}

void ModulationSlot::keep (ModulationSlot& slot, ModulationDestinationTable& table) noexcept
{
    Kept k;
    k.row = row (slot, table);
    if (k.row != nullptr)
    {
        const auto& r = *k.row;
        k.reachesNothing = r.buffer == nullptr && (r.bufferList == nullptr || ! r.hasParameter() || ! r.perVoice);
        k.buffer = r.buffer;
        k.list = r.bufferList;
        k.voice = (int) r.voiceIndex;
        if (r.bufferList != nullptr)
        {
            if (r.buffer != nullptr)
                k.restIndex = r.copyOf; // −1 for a voice-owned buffer, which costs no copy anyway
            else if (r.hasParameter() && r.perVoice)
                k.restIndex = r.parameterIndex();
        }
        k.minimum = r.minimum;
        k.maximum = r.maximum;
        k.amountScale = r.amountScale;
        k.centred = r.centred;
        k.noteScale = r.noteScale;
    }
    slot.kept = k;
}

bool ModulationSlot::leavesSourceUnread (const ModulationSlot& slot, std::size_t n) noexcept
{
    return slot.kept.reachesNothing || slot.amount == nullptr || (restsWithinRange (slot) && amountIsZero (slot, n));
}

bool ModulationSlot::amountIsZero (const ModulationSlot& slot, std::size_t n) noexcept
{
    if (slot.amountHeld)
        return n == 0 || slot.amount[0] == 0.0f;
    return ModulationMath::isZeroBuffer (slot.amount, n);
}

void ModulationSlot::apply (ModulationSlot& slot, std::size_t n, const float* source, float* work,
                            ModulationDestinationTable& table, float multiplier, const ParameterList* parameters)
{
    using namespace ModulationMath;

    // The amount first: a routing at zero (most of them) need not look at its row.
    if (n == 0 || source == nullptr || slot.amount == nullptr || amountIsZero (slot, n))
        return;
    auto* d = row (slot, table);
    if (d == nullptr || isZeroBuffer (source, n))
        return;
    // Asked for only now: the voice's copy of a parameter costs a copy of the block.
    float* dest = destinationBuffer (*d);
    if (dest == nullptr)
        return;

    float m = multiplier * d->amountScale;

    if (d->frequency)
        notesToFrequencies (dest, n);
    else if (d->noteScale)
        frequenciesToNotes (dest, n);

    const bool mapped = d->toNormalised != nullptr && d->fromNormalised != nullptr;
    if (mapped)
    {
        d->toNormalised (d->minimum, d->maximum, dest, (unsigned int) n);
        m = 0.01f;
    }

    Parameter* p =
        (parameters != nullptr && d->hasParameter()) ? parameters->getParameter (d->parameterIndex()) : nullptr;
    const bool snapToValues = d->discrete && p != nullptr && ! p->discreteValues.empty();
    if (snapToValues)
    {
        float hint = (float) p->lastNearestIndex;
        for (std::size_t i = 0; i < n; ++i)
        {
            hint = Parameter::nearestValueIndex (p->discreteValues, dest[i], hint);
            dest[i] = hint;
        }
        p->lastNearestIndex = (int32_t) hint;
    }

    Vec::mul (source, slot.amount, work, n);
    Vec::mulC (work, m, work, n);
    Vec::add (dest, work, dest, n);

    if (mapped)
        d->fromNormalised (d->minimum, d->maximum, dest, (unsigned int) n);

    if (d->frequency)
    {
        // The row's range is the parameter's, in Hz: clamp before returning to note numbers.
        Vec::clamp (dest, d->minimum, d->maximum, dest, n);
        frequenciesToNotes (dest, n);
        return;
    }
    if (d->noteScale)
        notesToFrequencies (dest, n);

    if (d->discrete)
    {
        Vec::round (dest, dest, n);
        if (snapToValues)
        {
            const float last = (float) (p->discreteValues.size() - 1);
            for (std::size_t i = 0; i < n; ++i)
            {
                const float k = roundHalfAway (std::fmin (std::fmax (dest[i], 0.0f), last));
                dest[i] = p->discreteValues[(std::size_t) k];
            }
        }
    }

    Vec::clamp (dest, d->minimum, d->maximum, dest, n);
}
