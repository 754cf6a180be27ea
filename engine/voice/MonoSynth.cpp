#include "engine/voice/MonoSynth.h"

#include "foundation/FloatBits.h"
#include "engine/kernel/ParameterBufferList.h"
#include "engine/midi/MpeChannelBank.h"

#include <algorithm>
#include <cmath>

#include <hwy/cache_control.h>

namespace Vec = VornakDSP::Vec;

namespace
{
// Read-only blocks of 0 and 1 that a held step signal shows instead of its own buffer.
struct FlatBlocks
{
    Vec::AlignedBuffer zeros, ones;
    FlatBlocks() { Vec::fill (1.0f, ones, ones.size()); }
};
const FlatBlocks flatBlocks;
} // namespace

MonoSynth::MonoSynth() : eventStore (std::make_unique<EventStore>())
{
    // The velocity's readers take a held block's value alone (MonoAnalog's velocity factors).
    signals.velocity.heldReadAsValue = true;
    signals.gate.values = signals.gate.buffer.data();
    signals.velocity.values = signals.velocity.buffer.data();
    pitchBendSource = pitchBend.data();
    pressureSource = pressure.data();
    timbreSource = timbre.data();
}

const ParameterBufferList MonoSynth::noBuffers;

void MonoSynth::attach (int newVoiceIndex, ParameterBufferList* list)
{
    voiceIndex = newVoiceIndex;
    bufferList = list;
    readList = list != nullptr ? list : &noBuffers;
}

void MonoSynth::takeNoteEvents (const NoteEvent* events, int count) noexcept
{
    if (events == nullptr || count <= 0)
        return;

    currentNote = events[count - 1];
    midiChannel = currentNote.channel;

    // Only the newest events fit when a list is longer than the whole store.
    if (count > pendingCapacity)
    {
        events += count - pendingCapacity;
        count = pendingCapacity;
    }
    if (pendingCount + count > pendingCapacity)
        removeFirstPending (pendingCount + count - pendingCapacity);

    auto* entry = eventStore->entries.data() + pendingCount;
    for (int i = 0; i < count; ++i)
        entry[i].event = events[i];
    pendingCount += count;
}

void MonoSynth::removeFirstPending (int count) noexcept
{
    count = std::clamp (count, 0, pendingCount);
    if (count == 0)
        return;
    auto& entries = eventStore->entries;
    std::copy (entries.begin() + count, entries.begin() + pendingCount, entries.begin());
    pendingCount -= count;
}

void MonoSynth::clearNoteState() noexcept
{
    pendingCount = 0;
    // Only the frames written since the last clear can hold anything: a reset of twelve voices
    // stays a few hundred samples of work, not 200,000, and a voice that wrote none (it has not
    // sounded since) touches none of its four buffers' pages.
    const auto written = signalFrames;
    if (written > 0)
    {
        Vec::zero (signals.pitch, written);
        Vec::zero (signals.trigger, written);
        Vec::zero (signals.gate.buffer, written);
        Vec::zero (signals.velocity.buffer, written);
    }
    signalFrames = 0;
    triggerFrames = 0;
    pitchKept.frames = 0;
    signals.gate.current = 0.0f;
    signals.velocity.current = 0.0f;
    signals.gate.heldFrames = 0;
    signals.velocity.heldFrames = 0;
    signals.gate.values = signals.gate.buffer.data();
    signals.velocity.values = signals.velocity.buffer.data();
    currentNote.velocity = 0;
    glideFromRest = true;
    noteBlockKept.frames = 0;
}

void MonoSynth::clearTriggerFrames() noexcept
{
    Vec::zero (signals.trigger, triggerFrames);
    triggerFrames = 0;
}

void MonoSynth::copyExpression (int channel, std::size_t from, std::size_t n) noexcept
{
    if (from >= n)
        return;
    const std::size_t count = n - from;
    // A bend read from another channel part way through the block may step there.
    if (mpeBank != nullptr && from > 0)
        pitchFormedFlat = false;
    if (mpeBank == nullptr)
    {
        Vec::zero (pitchBend + from, count);
        Vec::zero (pressure + from, count);
        Vec::zero (timbre + from, count);
        pitchBendSource = pitchBend.data();
        pressureSource = pressure.data();
        timbreSource = timbre.data();
        return;
    }
    // The whole block from one channel (the usual case) reads the bank's block as it lies.
    const auto take = [from, count] (const float*& source, Vec::AlignedBuffer& own, const float* block, bool inPlace)
    {
        if (from == 0 && inPlace)
        {
            source = block;
            return;
        }
        if (from > 0 && source != own.data())
            Vec::copy (source, own, from);
        Vec::copy (block + from, own + from, count);
        source = own.data();
    };
    take (pitchBendSource, pitchBend, mpeBank->pitchBendBlock (channel, n), true);
    if (from == 0 && ! mpeBank->pitchBendHolds (channel))
        pitchFormedFlat = false;
    take (pressureSource, pressure, mpeBank->pressureBlock (channel, n), ! keepsExpression);
    take (timbreSource, timbre, mpeBank->timbreBlock (channel, n), ! keepsExpression);
}

void MonoSynth::fillGlide (std::size_t count, std::size_t offset) noexcept
{
    if (offset >= blockCapacity)
        return;
    count = std::min (count, blockCapacity - offset);

    // The glide time is asked only for a new note to glide to (a held note's blocks have none).
    if (glide.hasPendingTarget())
    {
        uint64_t rampFrames = 0;
        if (glideTime != nullptr)
        {
            const double frames = (double) glideTime[0] * sampleRate * 0.001;
            if (frames > 0.0) // NaN and negative times jump
                rampFrames = (uint64_t) std::min (frames, 1.0e12);
        }
        glide.startPendingRamp (rampFrames);
    }

    // No ramp running (a held note, a jump, a glide that has arrived): the glide holds its end
    // note through the span, which is added as it lies, the same sums as through the smoother's
    // buffer of that note, without writing or reading that buffer (its own page per voice). A
    // ramp fills it afresh over every frame it hands on.
    if (glide.getRemaining() == 0 && ! plainGlide)
    {
        if (count > 0)
        {
            if (flatPitchNoteSeen && ! (glide.getEndValue() == flatPitchNote))
                pitchFormedFlat = false;
            flatPitchNote = glide.getEndValue();
            flatPitchNoteSeen = true;
        }
        if (count == 0)
            return;
        ++shortcutCounts.heldGlideSpans;
        // Formed flat so far, the bend holds one value over the block's every frame: a span
        // from the block's start then holds one sum, which the last block may have left.
        const float note = glide.getEndValue();
        if (offset == 0 && pitchFormedFlat)
        {
            const float bend = pitchBendSource[0];
            if (pitchKept.frames == count && sameBits (pitchKept.note, note) && sameBits (pitchKept.bend, bend))
            {
                ++shortcutCounts.keptPitchBlocks;
                return;
            }
            Vec::addC (pitchBendSource, note, signals.pitch, count);
            pitchKept = { count, note, bend };
            return;
        }
        pitchKept.frames = 0;
        Vec::addC (pitchBendSource + offset, note, signals.pitch + offset, count);
        return;
    }
    pitchKept.frames = 0;
    pitchFormedFlat = false;
    bool changed = false;
    const float* g = glide.fillBlock (count, changed);
    Vec::add (g, pitchBendSource + offset, signals.pitch + offset, count);
}

void MonoSynth::fillSignal (StepSignal& s, const PendingEntry* entries, float PendingEntry::*value, int count,
                            std::size_t n, bool writeHeld) noexcept
{
    // Every entry taken lies inside the block or on its end (the events beyond wait).
    const auto offsetOf = [entries] (int i) { return (std::size_t) std::max (entries[i].event.offset, 0); };
    // The first frame's value: the last event taken at frame 0 (each steps the rest of the block,
    // in the order taken), else the current one. The block holds it throughout when every event
    // inside the block steps to it (an event at frame 0 that a later one at 0 overwrote is
    // counted too, which only errs on the side of writing the frames).
    float first = s.current;
    for (int i = 0; i < count; ++i)
        if (offsetOf (i) == 0 && n > 0)
            first = entries[i].*value;
    bool held = n > 0;
    for (int i = 0; i < count && held; ++i)
        held = offsetOf (i) >= n || entries[i].*value == first;
    for (int i = 0; i < count; ++i)
        s.current = entries[i].*value;
    // Written, a held block's buffer would hold `first` in every frame: readers take the value,
    // or the shared block of it, and the voice's own lines stay untouched.
    const float* flat = ! held                   ? nullptr
                        : sameBits (first, 0.0f) ? flatBlocks.zeros.data()
                        : first == 1.0f          ? flatBlocks.ones.data()
                                                 : nullptr;
    if (held && ! writeHeld && (flat != nullptr || s.heldReadAsValue))
    {
        s.heldFrames = n;
        s.heldValue = first;
        s.values = flat;
        return;
    }
    Vec::fill (first, s.buffer, n);
    for (int i = 0; i < count; ++i)
    {
        const std::size_t offset = offsetOf (i);
        if (offset < n)
            Vec::fill (entries[i].*value, s.buffer + offset, n - offset);
    }
    s.heldFrames = held ? n : 0;
    s.heldValue = first;
    s.values = s.buffer.data();
}

void MonoSynth::prefetchLines (const void* from, const void* to) noexcept
{
    constexpr std::uintptr_t line = 64;
    const auto end = reinterpret_cast<std::uintptr_t> (to);
    const auto ask = [] (std::uintptr_t p) { hwy::Prefetch (reinterpret_cast<const char*> (p)); };
    auto p = reinterpret_cast<std::uintptr_t> (from) & ~(line - 1);
    // Four lines a turn: a voice starting from rest asks for some 150 (its state), and a chord's
    // block for every voice of the chord, where one line a turn spent more on the count than on
    // the asking.
    for (; p + 3 * line < end; p += 4 * line)
    {
        ask (p);
        ask (p + line);
        ask (p + 2 * line);
        ask (p + 3 * line);
    }
    for (; p < end; p += line)
        ask (p);
}

void MonoSynth::prefetchNoteWork (std::size_t n) const noexcept
{
    n = std::min (n, blockCapacity);
    prefetchLines (eventStore->entries.data(), eventStore->entries.data() + pendingCount);
    prefetchLines (signals.pitch.data(), signals.pitch.data() + n);
    hwy::Prefetch (signals.trigger.data());
}

void MonoSynth::takeNoteBlock (std::size_t n, uint32_t postings) noexcept
{
    noteBlockKept.frames = 0;
    markSignalFrames (n);

    // The expression from the voice's channel, then from each event's channel on from its frame.
    // Pitch bend is read in this call only (the glide below adds it), so it is read where the
    // channel's block lies until an event moves the voice to another channel inside the block.
    int expressionChannel = midiChannel;
    std::size_t expressionFrom = 0;
    pitchFormedFlat = n > 0;
    flatPitchNoteSeen = false;
    copyExpression (midiChannel, 0, n);

    auto& entries = eventStore->entries;
    std::size_t previous = 0;
    int consumed = 0;

    for (; consumed < pendingCount; ++consumed)
    {
        auto& entry = entries[(std::size_t) consumed];
        const NoteEvent& e = entry.event;
        const std::size_t o = (std::size_t) std::max (e.offset, 0);
        if (o > n)
            break;

        const float v = e.velocity != 0 ? (float) e.velocity / 127.0f : lastVelocity;

        // An event on the channel that already runs from this frame or an earlier one changes
        // nothing.
        if (o < n && (e.channel != expressionChannel || o < expressionFrom))
        {
            copyExpression (e.channel, o, n);
            expressionChannel = e.channel;
            expressionFrom = o;
        }

        entry.gate = e.velocity != 0 ? 1.0f : 0.0f;
        if (e.velocity != 0 && e.stamp != triggerStamp)
        {
            if (o < n)
            {
                signals.trigger[o] = 1.0f;
                triggerFrames = std::max (triggerFrames, o + 1);
            }
            triggerStamp = e.stamp;
        }
        entry.velocity = v;

        // The glide up to this event follows the previous target.
        fillGlide (o - previous, previous);
        previous = o;

        const float note = (float) e.note;
        if (note != glide.getTarget())
            glide.setTarget (note, 0, false);
        if (glideFromRest && e.velocity != 0)
        {
            glide.snapToTarget();
            glideFromRest = false;
        }

        lastVelocity = v;
    }

    fillGlide (n - previous, previous);
    // The steps are read from the entries taken before those make way for the waiting ones. A
    // block without events after one left unwritten at the signal's value (a held note, block
    // after block) stays unwritten at it: only its length is new.
    const auto holdsOn = [this, consumed, n] (const StepSignal& s)
    {
        return consumed == 0 && n > 0 && ! plainSignals && s.values != s.buffer.data()
               && sameBits (s.heldValue, s.current);
    };
    const bool gateHolds = holdsOn (signals.gate);
    if (gateHolds)
    {
        signals.gate.heldFrames = n;
        ++shortcutCounts.heldSignalBlocks;
    }
    else
        fillSignal (signals.gate, entries.data(), &PendingEntry::gate, consumed, n, plainSignals);
    const bool velocityHolds = holdsOn (signals.velocity);
    if (velocityHolds)
    {
        signals.velocity.heldFrames = n;
        ++shortcutCounts.heldSignalBlocks;
    }
    else
        fillSignal (signals.velocity, entries.data(), &PendingEntry::velocity, consumed, n, plainSignals);
    if (gateHolds && velocityHolds && pitchFormedFlat && pitchKept.frames == n && ! plainNoteBlocks
        && (mpeBank == nullptr || mpeBank->channelRests (midiChannel, n)))
        noteBlockKept = { n, postings };

    // Events beyond this block wait, their offsets now counted from the next block.
    for (int i = consumed; i < pendingCount; ++i)
        entries[(std::size_t) i].event.offset -= (int32_t) n;
    removeFirstPending (consumed);
}
