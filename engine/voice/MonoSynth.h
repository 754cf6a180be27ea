#pragma once

#include "foundation/LinearSmoother.h"
#include "engine/midi/MpeChannelBank.h"
#include "engine/midi/NoteEvent.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/VectorOps.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class ParameterBufferList;
struct TempoInfo;
struct PlayState;

/*
    The note-handling half of a voice: what every voice type shares, whatever it sounds like.

    The voice allocation hands a voice lists of note events; they wait in the pending list until
    the block that contains their offset. Each block turns them into per-sample signals:
      - gate: 1 while the note is held, 0 from the release event's frame on;
      - velocity: velocity / 127 of the latest note start, kept through its release;
      - trigger: 1.0 at the frame where a new note (a new age stamp) starts, else 0;
      - pitch: the glide towards the latest note in note numbers (69 = 440 Hz), plus the pitch
        bend of the voice's MIDI channel, per sample.

    The glide is linear in note numbers and lasts the "Glide" time (ms) from the frame where the
    new note is played; 0 ms jumps. A voice that has no note sounding (fresh, reset, or fallen
    silent) starts its next note at that note's own pitch: there is nothing to glide from, and a
    glide from the smoother's rest value would sweep up from note 0 (8 Hz).

    Pending events live in fixed storage reserved at construction, so taking events never
    allocates on the audio thread. Should a list ever overflow it (hundreds of unplayed events),
    the oldest pending events give way: the newest event decides the voice's final state.
*/
class MonoSynth : public ProcessBlock
{
public:
    static constexpr int pendingCapacity = 512;
    static constexpr std::size_t blockCapacity = VornakDSP::Vec::workBufferSize;

    // A control signal that holds its value between blocks and steps at event frames.
    struct StepSignal
    {
        float current = 0.0f;
        // Written only in a block the signal steps inside: a block that holds one value (most
        // blocks, and a chord struck on the block's first frame) leaves it as it was.
        VornakDSP::Vec::AlignedBuffer buffer;
        // The block's first heldFrames frames hold one value, heldValue (most blocks have no
        // note event in them): readers of a block that short read that, not the frames.
        std::size_t heldFrames = 0;
        float heldValue = 0.0f;
        // The block's frames, for a reader that reads them: the buffer, or while the block holds
        // 0 or 1 a shared read-only block of that value (every voice's gate reads the same
        // lines). A held block at another value writes the buffer, unless every reader of a held
        // block reads heldValue alone (`heldReadAsValue`): `values` is then null.
        const float* values = nullptr;
        bool heldReadAsValue = false;
        // A held block left unwritten holds on at its value until the next fill, over any
        // length: a voice whose control work runs without its note events (the first voice at
        // rest) may run a longer block than the last it took them in.
        bool holdsThrough (std::size_t n) const noexcept
        {
            return n > 0 && (heldFrames >= n || (heldFrames > 0 && values != buffer.data()));
        }
    };

    struct NoteSignals
    {
        StepSignal gate;
        StepSignal velocity;
        VornakDSP::Vec::AlignedBuffer pitch;   // note numbers, per sample
        VornakDSP::Vec::AlignedBuffer trigger; // 1.0 where a new note starts
    };

    MonoSynth();
    ~MonoSynth() override = default;

    virtual void attach (int newVoiceIndex, ParameterBufferList* list);
    virtual bool isSilent() const = 0;
    virtual void render (float* out, std::size_t frames, int channel) = 0;
    virtual void setTransport (const TempoInfo&, const PlayState&, uint64_t /*offset*/) {}
    virtual void setRetrigger() {}
    virtual bool updateActive() = 0;
    virtual void kill() {}

    // The allocation's events for this voice, in order. The current note becomes the last one.
    void takeNoteEvents (const NoteEvent* events, int count) noexcept;
    void takeNoteEvent (const NoteEvent& e) noexcept { takeNoteEvents (&e, 1); }

    // Turns the events due in this block of n frames into gate, velocity, trigger and pitch.
    // Inline: a held chord's every voice asks it every block, and mostly finds nothing moved.
    void processNoteEvents (std::size_t n) noexcept
    {
        n = std::min (n, blockCapacity);
        const uint32_t postings = mpeBank != nullptr ? mpeBank->postingCount() : 0;
        if (pendingCount == 0 && noteBlockKept.frames == n && noteBlockKept.postings == postings && pitchKept.frames == n)
        {
            // What the block would form again: the pitch from one held note and bend, flat.
            pitchFormedFlat = true;
            ++shortcutCounts.keptNoteBlocks;
            return;
        }
        takeNoteBlock (n, postings);
    }
    // Asks the cache for what taking the waiting events into a block of n frames works through:
    // the events themselves, the block's pitch frames and the trigger's first frames. A hint only.
    void prefetchNoteWork (std::size_t n) const noexcept;
    // Asks the cache for every line that [from, to) touches; nothing when `to` is not past `from`.
    static void prefetchLines (const void* from, const void* to) noexcept;

    // Glide plus pitch bend over `count` frames from `offset`.
    void fillGlide (std::size_t count, std::size_t offset) noexcept;

    void setMpeChannelBank (MpeChannelBank* bank) noexcept
    {
        mpeBank = bank;
        noteBlockKept.frames = 0;
    }
    // For a voice whose control work also runs in blocks without its note events (the voice set's
    // first, which carries the shared LFOs): it keeps its own copy of the pressure and timbre it
    // last took, which the channel's blocks of a later call no longer hold.
    void setKeepsExpression (bool on) noexcept
    {
        keepsExpression = on;
        noteBlockKept.frames = 0;
    }
    void setGlideTimeBuffer (const float* milliseconds) noexcept { glideTime = milliseconds; }

    // With `on`, the glide goes through its smoother's buffer even when it holds one note: the
    // plain path that tests compare the held glide's shortcut with.
    void setPlainGlide (bool on) noexcept
    {
        plainGlide = on;
        noteBlockKept.frames = 0;
    }
    // With `on`, the gate and velocity write every block's frames: the plain path that tests
    // compare the unwritten held blocks with.
    void setPlainSignals (bool on) noexcept
    {
        plainSignals = on;
        noteBlockKept.frames = 0;
    }
    // With `on`, every block takes its expression and note events afresh: the plain path that
    // tests compare the kept note blocks with (see noteBlockKept).
    void setPlainNoteBlocks (bool on) noexcept
    {
        plainNoteBlocks = on;
        noteBlockKept.frames = 0;
    }

    // Drops pending events and clears the signals; the next note starts at its own pitch.
    void clearNoteState() noexcept;

    // How often each of the voice's shortcuts was taken since it was made: a test that compares a
    // shortcut with its plain path reads these to know the shortcut ran in the case it plays. An
    // increment where the shortcut is taken, nothing else.
    struct ShortcutCounts
    {
        uint64_t heldGlideSpans = 0; // spans of a held glide note added past the smoother's buffer
        uint64_t keptPitchBlocks = 0; // blocks whose pitch frames were left as the last one wrote them
        uint64_t heldSignalBlocks = 0; // gate or velocity blocks left unwritten at their held value
        uint64_t keptNoteBlocks = 0; // blocks left as the last one took them (noteBlockKept)
        uint64_t repeatedChannels = 0; // channel renders that repeated channel 0's (MonoAnalog)
    };
    const ShortcutCounts& getShortcutCounts() const noexcept { return shortcutCounts; }

    int getVoiceIndex() const noexcept { return voiceIndex; }
    int getMidiChannel() const noexcept { return midiChannel; }
    int getPendingCount() const noexcept { return pendingCount; }
    const NoteEvent& getPendingEvent (int i) const noexcept { return eventStore->entries[(std::size_t) i].event; }

    const float* getPitch() const noexcept { return signals.pitch.data(); }
    float* getPitch() noexcept { return signals.pitch.data(); }
    const float* getGate() const noexcept { return signals.gate.values; }
    // The velocity at a frame of the last block (a held block's frames are not written).
    float getVelocity (std::size_t frame) const noexcept
    {
        const auto& v = signals.velocity;
        return v.values != nullptr ? v.values[frame] : v.heldValue;
    }
    const float* getTrigger() const noexcept { return signals.trigger.data(); }
    // Zeroes the trigger for a block that runs: only where a note start put a 1 since the last
    // clear, as every other frame is zero still. Inline: every running voice asks it in every
    // block, and a held note's has nothing to clear.
    void clearTriggers() noexcept
    {
        if (triggerFrames > 0)
            clearTriggerFrames();
    }
    // This block's pressure and timbre, for reading before the next block's note events.
    const float* getPressure() const noexcept { return pressureSource; }
    const float* getTimbre() const noexcept { return timbreSource; }

    // Allocation bookkeeping (the voice set's allocation reads and writes these).
    NoteEvent currentNote;
    uint32_t releaseNumber = 0;
    uint64_t triggerStamp = 0;
    bool retrigger = false;
    bool active = true;
    // Something added to the note pitch after the note events may move it within the block.
    void pitchMayMove() noexcept { pitchFormedFlat = false; }
    // Every writer of the pitch frames other than the glide (master pitch, vibrato, routings into
    // "Pitch", a clear) calls this: the frames no longer hold the glide's own sum, so the next
    // block forms it again rather than keeping them.
    void pitchOverwritten() noexcept { pitchKept.frames = 0; }

protected:
    // Every writer of the note signals (events, routings into "Pitch") marks the frames it
    // reaches; frames beyond the mark since the last clear are still zero.
    void markSignalFrames (std::size_t n) noexcept
    {
        signalFrames = std::max (signalFrames, std::min (n, blockCapacity));
    }

    void removeFirstPending (int count) noexcept;
    void clearTriggerFrames() noexcept; // clearTriggers past its check
    // processNoteEvents past the kept block's answer: n frames (at most blockCapacity), the bank's
    // count of postings read before.
    void takeNoteBlock (std::size_t n, uint32_t postings) noexcept;
    // The expression of `channel` from frame `from` on: pitch bend, pressure and timbre where
    // their sources say.
    void copyExpression (int channel, std::size_t from, std::size_t n) noexcept;

    VornakDSP::Vec::AlignedBuffer pitchBend; // semitones, the voice's MIDI channel
    // What the block's glide reads for pitch bend and the routings for pressure and timbre: the
    // channel bank's blocks where one channel covers the whole block (the usual case: no copy),
    // else the voice's own buffers, spliced at the note events that move the voice to another
    // channel (and always those of a voice that keeps its expression).
    const float* pitchBendSource = nullptr;
    const float* pressureSource = nullptr;
    const float* timbreSource = nullptr;
    bool keepsExpression = false;
    ParameterBufferList* bufferList = nullptr;
    // What the parameter reads ask: bufferList, or an empty list while there is none, which
    // answers null to every read as the missing list would. The reads (dozens a block) then
    // need not ask for the list first.
    const ParameterBufferList* readList = &noBuffers;
    static const ParameterBufferList noBuffers;
    float lastVelocity = 0.0f;

    int pendingCount = 0;
    std::size_t signalFrames = 0; // see markSignalFrames
    std::size_t triggerFrames = 0; // the trigger may hold a 1 below this frame (see clearTriggers)

    VornakDSP::Vec::AlignedBuffer pressure, timbre;
    int voiceIndex = 0;
    NoteSignals signals;
    MpeChannelBank* mpeBank = nullptr;
    int midiChannel = 0;
    const float* glideTime = nullptr;
    LinearSmoother glide { 0.0f };

    // Set while no note has sounded since construction, reset or silence: the next note jumps.
    bool glideFromRest = true;
    bool plainGlide = false; // see setPlainGlide
    bool plainSignals = false; // see setPlainSignals
    // Set by the block's note events when every frame of the pitch was formed by the same sum of
    // the same numbers (one held glide note plus a bend that holds), so the frames are equal bit
    // for bit without being compared; cleared by any later writer that may move it. A reader
    // takes it once and clears it.
    bool pitchFormedFlat = false;
    float flatPitchNote = 0.0f; // the glide note the block's held spans added
    // What the pitch frames [0, frames) hold since the glide last wrote them: one held note plus
    // one bend over the whole block. A held note's next block of the same length at the same
    // note and bend would write them again bit for bit, so it leaves them as they lie. Any other
    // writer drops them (pitchOverwritten); 0 frames keeps nothing.
    struct KeptPitch
    {
        std::size_t frames = 0;
        float note = 0.0f;
        float bend = 0.0f;
    };
    KeptPitch pitchKept;
    // A block of `frames` that took no note event, whose channel's expression blocks rested (see
    // MpeChannelBank::channelRests), which held its gate and velocity unwritten and left its pitch
    // kept. While no event waits, no target is posted to the bank (its count stands at
    // `postings`) and the pitch stays kept, the next block of the same length takes every one of
    // those again bit for bit: it leaves them as they lie (a held chord's every block). A clear,
    // another bank and the plain paths drop it; 0 frames keeps nothing.
    struct KeptNoteBlock
    {
        std::size_t frames = 0;
        uint32_t postings = 0;
    };
    KeptNoteBlock noteBlockKept;
    bool plainNoteBlocks = false; // see setPlainNoteBlocks
    ShortcutCounts shortcutCounts;
    bool flatPitchNoteSeen = false;

private:
    // A pending event and, once a block took it, the gate and velocity it steps to: side by side,
    // so that a block's few events (a note's start or end, mostly) reach one line of the store
    // rather than one line in each of three arrays pages apart.
    struct PendingEntry
    {
        NoteEvent event;
        float gate = 0.0f, velocity = 0.0f;
    };

    // Steps the signal to entries[i].*value at each of the count entries' offsets. A block that
    // holds one value is not written where a shared block of it (0 or 1) stands in, or where
    // readers take the value alone.
    static void fillSignal (StepSignal& s, const PendingEntry* entries, float PendingEntry::*value, int count,
                            std::size_t n, bool writeHeld) noexcept;

    // The pending events: 24 kB that only blocks with note events reach, held apart so that the
    // fields every block reads lie on a few lines, next to the voice type's own (inline, they
    // spread a voice over several pages).
    struct EventStore
    {
        std::array<PendingEntry, pendingCapacity> entries {};
    };
    std::unique_ptr<EventStore> eventStore;
};
