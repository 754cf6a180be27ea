#pragma once

#include "engine/kernel/ParameterBufferList.h"

#include <cmath>
#include <cstddef>

class ModulationDestinationTable;
struct ModulationDestination;
class ParameterList;

/*
    One modulation routing of a voice: a row of one of the five destination-table variants (the
    voice's own bound copy) and the block buffer of the routing's amount parameter.

    Every block a routing adds source × amount × scale into the destination's sample buffer of
    that voice and clamps the result to the row's range. The buffers it adds to are refilled
    every block (per-voice parameter copies from their shared buffers, the pitch from the glide,
    level and balance from their rest values), so nothing carries over from one block to the next.

    Rows backed by a parameter of the table take their clamp range and amount scale from it;
    voice inputs without a parameter ("Pitch", "Volume", "Pan", the cutoffs, LFO rates and
    amounts) keep the values they were built with.
*/
struct ModulationSlot
{
    // Members ordered so that a slot fills one 64-byte line: a voice's control work asks all
    // eleven of its slots every block.
    int destination = 0;          // row of the slot's table variant; 0 ("None") until applied
    // The amount is known to hold amount[0] through the block (a knob at rest): asking whether
    // it is zero needs no scan.
    bool amountHeld = false;
    const float* amount = nullptr; // the amount parameter's buffer of this block

    // The facts of the slot's row that every block asks about, kept by `keep` when the row is
    // chosen so that the questions read the slot alone (a voice's rows lie apart in its tables,
    // and most routings end at those questions). Valid while the slot's row stays the same.
    struct Kept
    {
        ModulationDestination* row = nullptr; // null for an index outside the table
        float* buffer = nullptr; // the row's own buffer (a voice input such as "Volume"), if it has one
        const ParameterBufferList* list = nullptr; // where restIndex's buffers are, for voice `voice`
        int restIndex = -1; // the parameter the row modulates, when a resting one may stay uncopied
        int voice = 0;
        float minimum = 0.0f, maximum = 0.0f, amountScale = 0.0f;
        bool centred = false, noteScale = false;
        bool reachesNothing = true; // no row, or one without a buffer to modulate ("None")
    };
    Kept kept;
    // Takes the facts of the slot's row of `table` (after binding, and whenever the row changes).
    static void keep (ModulationSlot& slot, ModulationDestinationTable& table) noexcept;

    // An LFO routing: nothing at all (not even the clamp) when the amount or the source is zero
    // throughout the block. `work` is a 4096-float scratch buffer of the voice; `parameters` lets
    // a routing onto a parameter with discrete values snap to them (may be null).
    static void apply (ModulationSlot& slot, std::size_t n, const float* source, float* work,
                       ModulationDestinationTable& table, float multiplier, const ParameterList* parameters = nullptr);

    // The row the slot points at, or null for an index outside the table.
    static ModulationDestination* row (const ModulationSlot& slot, ModulationDestinationTable& table) noexcept;

    // The buffer a row modulates in this block: its direct buffer, or the voice's copy of its
    // parameter's buffer. Null when the row is unbound or its parameter has no per-voice copy
    // (a shared block buffer belongs to every voice and to the smoother; no voice may add to it).
    static float* destinationBuffer (ModulationDestination& row) noexcept;
    // The same for a routing that writes all n frames in one pass from `values`, what the buffer
    // holds before it: a voice's copy not yet made in this call is not filled first.
    static float* destinationToOverwrite (ModulationDestination& row, std::size_t n, const float*& values) noexcept;

    // The value of a parameter the voice has not copied in this call and whose smoother rests:
    // what every frame of the kept row's buffer holds. False when that is not known without
    // looking.
    static bool restingValue (const ModulationSlot& slot, float& value) noexcept;

    // Whether a routing that adds nothing in this block may skip its destination: a parameter
    // at rest (restingValue) inside the row's range, ends included (the clamp would keep it), and
    // not at −0 (which adding a zero product turns into +0). The copy it saves costs a pass over
    // the block per voice and routing.
    static bool restsWithinRange (const ModulationSlot& slot) noexcept;

    // Whether the routing of an envelope or sequencer slot leaves its source unread in this block:
    // it reaches nothing, or adds nothing to a parameter at rest within range.
    static bool leavesSourceUnread (const ModulationSlot& slot, std::size_t n) noexcept;

    // Whether the slot's amount is zero throughout the block, as ModulationMath::isZeroBuffer
    // counts it.
    static bool amountIsZero (const ModulationSlot& slot, std::size_t n) noexcept;
};
static_assert (sizeof (ModulationSlot) <= 64, "a slot should fit one cache line");

// The two questions nearly every routing of every voice asks in every block, inline.
inline bool ModulationSlot::restingValue (const ModulationSlot& slot, float& value) noexcept
{
    const auto& k = slot.kept;
    if (k.restIndex < 0)
        return false;
    bool held = false;
    const float* values = k.list->readBuffer (k.voice, k.restIndex, held);
    if (! held)
        return false;
    value = values[0];
    return true;
}

inline bool ModulationSlot::restsWithinRange (const ModulationSlot& slot) noexcept
{
    float v = 0.0f;
    return restingValue (slot, v) && v >= slot.kept.minimum && v <= slot.kept.maximum
           && ! (v == 0.0f && std::signbit (v));
}

namespace ModulationMath
{
// Pitch::notesToFrequencies, a block holding one value converted once.
void notesToFrequencies (float* x, std::size_t n) noexcept;
// The note a block holding one value last converted, and its Hz: a note that holds from block
// to block (a held key, a cutoff at rest) then costs no conversion at all, and comes out as the
// same float the conversion gives.
struct KeptConversion
{
    float note = 0.0f, hz = 0.0f;
    bool valid = false;
};
// notesToFrequencies, taking and keeping a held block's one conversion in `kept`.
void notesToFrequencies (float* x, std::size_t n, KeptConversion& kept) noexcept;
// Pitch::frequenciesToNotes, a block holding one value converted once.
void frequenciesToNotes (float* x, std::size_t n) noexcept;
// The block's minimum equals its maximum.
bool isConstantBuffer (const float* x, std::size_t n) noexcept;
// Every sample is zero.
bool isZeroBuffer (const float* x, std::size_t n) noexcept;
// Every sample equals the first, which is a number: one value stands for the block.
bool holdsOneValue (const float* x, std::size_t n) noexcept;
} // namespace ModulationMath
