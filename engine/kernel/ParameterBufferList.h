#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

/*
    The sample buffers of one engine call, by parameter index.

    Most parameters have one block buffer: the smoother's own, shared by every unit. The
    per-voice parameters also have one buffer per voice, because each voice adds its own
    modulation to the block's values (LFOs, envelopes, sequencer). A voice asks for its buffer with
    getBuffer(); on its first request in a call it gets a fresh copy of the block buffer.

    beginCall() marks every voice copy stale at the start of *every* call, not only when the
    knob moved: a voice adds modulation into its copy each call, and a copy kept from the last
    call would carry last call's modulation into this one, so the sum would creep towards its
    limit while the knob stands still. Each voice marks the entries it copied in a call in a few
    words of its own, which starting a call clears; an entry's block-buffer flags belong to the
    call they were set in (counted), so starting a call touches no entry.

    Every entry and voice buffer is allocated by ensureEntry()/makePerVoice() before audio
    starts; nothing here allocates on the audio thread, and an index outside the list answers null.
*/
struct ParameterBufferEntry
{
    const float* blockBuffer = nullptr; // the smoother's buffer, not owned
    uint64_t setInCall = 0;             // the call the block buffer was last handed over in
    // setInCall when the block buffer holds one value throughout that call (and the calls after
    // it that kept it, see beginCall), else 0 (no call): whether a read is known to hold is then
    // one comparison, asked by nearly every parameter read of every voice and block.
    uint64_t heldInCall = 0;
    bool changed = false;               // the block buffer got new data in that call
    bool perVoice = false;
    int copyMark = -1;                  // a per-voice entry's place in each voice's copy marks
    uint32_t copyWord = 0;              // that place as a word of a voice's marks and a bit in it;
    uint64_t copyBit = 0;               // no bit for an entry that is not per voice
    // The entry's word in the copy marks for voice 0; voice v's lies v words on (see `copied`).
    // Worked out whenever the marks are laid out, so that a read costs no multiply.
    uint64_t* marks = nullptr;
    int64_t voiceCount = 1;
    std::unique_ptr<float[]> voiceStorage; // the voices' copies, voiceCount × kFrames floats
};

class ParameterBufferList
{
public:
    static constexpr int64_t kFrames = 4096;

    /** Appends default entries until `index` exists. Set-up only: this may allocate, and it may
        move the entries (a reference taken before it is then stale). Only the list writes them. */
    const ParameterBufferEntry& ensureEntry (int index);

    /** Gives the entry `voices` zeroed buffers of kFrames floats. Set-up only. */
    void makePerVoice (int index, int voices);

    /** Audio thread: the block buffer, or voice `voice`'s copy of it for a per-voice entry (a
        voice beyond the count uses voice 0). Null for an entry without a block buffer. */
    float* getBuffer (int voice, int index) noexcept;

    /** Audio thread: getBuffer for a writer that overwrites the first `frames` frames at once
        from the values getBuffer would have shown, given in `values` (the voice's copy, or the
        block buffer while no copy exists in this call). The copy of a call as long as `frames`
        is then not filled first: the writer's own pass fills it. */
    float* getBufferToOverwrite (int voice, int index, std::size_t frames, const float*& values) noexcept;

    /** Audio thread: what getBuffer would show without making a copy. A voice's copy once it
        exists in this call, otherwise the block buffer itself, whose values a fresh copy would
        hold. For reads only, and only for a pointer used before the next write to the entry. */
    const float* readBuffer (int voice, int index) const noexcept;

    /** Audio thread: readBuffer and isKnownHeld in one look-up. */
    const float* readBuffer (int voice, int index, bool& knownHeld) const noexcept;

    /** Audio thread, after the smoother filled its buffer: hands it over for this call.
        `held`: the buffer holds one value throughout (the smoother ran no ramp in it). */
    void setBlockBuffer (int index, const float* buffer, bool changedThisCall, bool held = false) noexcept;

    /** Audio thread: whether what readBuffer shows is known to hold one number throughout the
        call, without looking at it: the block buffer of a smoother at rest that this voice has
        not copied (a copy may have been modulated). False says only "not known". */
    bool isKnownHeld (int voice, int index) const noexcept;

    /** Audio thread, at the start of every call of n frames: every voice copy becomes stale.
        `keepsBlockBuffers`: the caller vouches that every block buffer it does not hand over
        again in this call holds what it held in the last, over at least this call's frames, so
        what was known of it (`held`) stays known; otherwise an entry not handed over again is
        no longer known to hold. */
    void beginCall (int64_t frames, bool keepsBlockBuffers = false) noexcept;

    /** Audio thread: changes whenever a read may show other than it showed in the last call,
        a voice's own copies apart: a block buffer handed over, every `held` flag dropped (a call
        that keeps no buffers), an entry added or made per voice. While it stays, every read of
        an entry that the voice has not copied in this call shows the very buffer, values and
        `held` answer it showed before, and an answer worked out from them stands. */
    uint64_t handOverCount() const noexcept { return handOvers; }

    /** Where a few per-voice entries leave their marks in one voice's copy marks, for
        copiedAny: an answer kept from earlier calls asks in a word or two whether the voice
        modulated any of them since. Made by copyMarksOf for one layout (layoutVersion). */
    struct CopyMarks
    {
        static constexpr std::size_t most = 4;
        std::array<std::size_t, most> word {}; // into the marks
        std::array<uint64_t, most> bits {};
        std::size_t count = 0;
        bool tooMany = false; // then every voice counts as having copied one
    };
    /** Set-up or rarely: the marks of the entries in `indices` (those not per voice leave none)
        for voice `voice`. */
    CopyMarks copyMarksOf (int voice, const int* indices, std::size_t count) const noexcept;
    /** Audio thread: whether the voice copied any entry of `marks` in this call. */
    bool copiedAny (const CopyMarks& marks) const noexcept
    {
        if (marks.tooMany)
            return true;
        for (std::size_t k = 0; k < marks.count; ++k)
            if ((copied[marks.word[k]] & marks.bits[k]) != 0)
                return true;
        return false;
    }

    /** The copy marks an answer kept from call to call asks copiedAny of, with what they were made
        for: the list, its layout, the voice and which entries. Marks made for another list, an
        older layout or another voice point at other words and bits, and would let a modulated
        entry pass for untouched; refresh makes them anew only then, so that keeping an answer
        costs a few comparisons where the marks stand (nearly always). */
    class KeptCopyMarks
    {
    public:
        /** What chooses the entries, besides the indices a caller always asks for (a routing's
            parameter at rest): marks made for other entries are made anew as well. */
        using Choice = std::array<int, 2>;

        /** Audio thread: the marks of the `count` entries in `indices` for voice `voice` of
            `list`, made by copyMarksOf where any of list, layout, voice or `choice` differs
            from what the kept ones were made for. `indices` must name the same entries while
            those stand. */
        const CopyMarks& refresh (const ParameterBufferList& list, int voice, const int* indices, std::size_t count,
                                  Choice choice = { -1, -1 }) noexcept
        {
            if (&list != madeFor || list.layoutVersion() != layout || voice != madeForVoice || choice != chosen)
                remake (list, voice, indices, count, choice);
            return kept;
        }

        /** The marks refresh made last (none before it ran). */
        const CopyMarks& marks() const noexcept { return kept; }

    private:
        // Out of line: marks are made rarely, and the callers sit beside code asked in every block.
        void remake (const ParameterBufferList& list, int voice, const int* indices, std::size_t count,
                     Choice choice) noexcept;

        const ParameterBufferList* madeFor = nullptr; // none yet: the first refresh makes them
        uint64_t layout = 0;
        int madeForVoice = -1;
        Choice chosen { -1, -1 };
        CopyMarks kept;
    };
    /** Audio thread: whether the voice copied any entry of the marks refresh made last. */
    bool copiedAny (const KeptCopyMarks& marks) const noexcept { return copiedAny (marks.marks()); }

    int size() const noexcept { return entryCount; }
    /** Changes whenever an entry is added or made per voice (set-up only): an answer worked out
        from which entries exist and which are per voice stays true while this holds. */
    uint64_t layoutVersion() const noexcept { return layout; }
    const ParameterBufferEntry* getEntry (int index) const noexcept;
    /** Where voice `voice`'s copy of a per-voice entry lies, whatever it holds now (for binding
        routings to it); null for an entry that is not per voice. */
    float* voiceCopyStorage (int voice, int index) const noexcept;

    int64_t displayVoice = 0; // the voice whose values are published, set by the voice allocation
    int64_t blockLength = 0;  // frames of the current call

private:
    // The copy a voice reads (one beyond the count, or below 0, reads voice 0's).
    static size_t voiceSlot (const ParameterBufferEntry& e, int voice) noexcept
    {
        return (uint64_t) (int64_t) voice < (uint64_t) e.voiceCount ? (size_t) voice : 0;
    }

    float* voiceCopy (const ParameterBufferEntry& e, int voice) const noexcept
    {
        return e.voiceStorage.get() + (std::ptrdiff_t) voiceSlot (e, voice) * kFrames;
    }
    // Whether the voice made its copy of the per-voice entry in this call, and marking it so. The
    // marks of a voice lie together rather than beside each entry's copy: the many reads of a
    // voice's block then ask a word or two of its own, where stamps beside the copies put a line
    // per entry (and per four voices) in the way, mostly cold. The entry keeps its word and bit,
    // worked out once when it became per voice: every read of every block asks. False for an
    // entry that is not per voice.
    bool isCopied (const ParameterBufferEntry& e, int voice) const noexcept
    {
        return e.copyBit != 0 && (e.marks[voiceSlot (e, voice)] & e.copyBit) != 0;
    }
    void markCopied (const ParameterBufferEntry& e, int voice) noexcept { e.marks[voiceSlot (e, voice)] |= e.copyBit; }
    bool holds (int index) const noexcept { return (unsigned) index < (unsigned) entryCount; } // a negative index too

    uint64_t call = 1; // counts beginCall; 0 marks a flag of no call
    uint64_t keptSince = 1; // entries handed over in this call or later ones hold what they held then (never 0)
    // The voices' copy marks, a bit per per-voice entry: copiedWords rows of a word per voice,
    // the words of one row side by side by voice. An entry's word for voice v is then its row's
    // start plus v, kept in the entry (marks), where a row per voice took a multiply per read.
    std::vector<uint64_t> copied;
    std::size_t copiedWords = 0;
    int perVoiceEntries = 0;
    uint64_t layout = 1; // layoutVersion(); 0 is left to callers for "not worked out yet"
    uint64_t handOvers = 1; // handOverCount(); 0 is left to callers likewise
    int64_t copiedRows = 1; // the marks' rows: the most voices any entry has
    // In one array rather than one allocation each: every voice's every block reads many entries,
    // and a read then waits for the entry alone, not first for the pointer to it.
    std::vector<ParameterBufferEntry> entries;
    int entryCount = 0; // entries.size(), asked by every read
};

// The two questions every voice asks of many parameters in every block, inline.
inline const float* ParameterBufferList::readBuffer (int voice, int index) const noexcept
{
    if (! holds (index))
        return nullptr;
    const auto& e = entries[(size_t) index];
    return e.blockBuffer != nullptr && isCopied (e, voice) ? voiceCopy (e, voice) : e.blockBuffer;
}

// The usual overwrite (a voice's first write of a parameter in a call) inline; the rest through getBuffer.
inline float* ParameterBufferList::getBufferToOverwrite (int voice, int index, std::size_t frames,
                                                         const float*& values) noexcept
{
    values = nullptr;
    if (! holds (index))
        return nullptr;
    auto& e = entries[(size_t) index];
    if (e.perVoice && e.blockBuffer != nullptr && (int64_t) frames >= blockLength && ! isCopied (e, voice))
    {
        // The writer reads the block buffer and writes every frame the copy would hold.
        markCopied (e, voice);
        values = e.blockBuffer;
        return voiceCopy (e, voice);
    }
    float* b = getBuffer (voice, index);
    values = b;
    return b;
}

inline bool ParameterBufferList::isKnownHeld (int voice, int index) const noexcept
{
    bool knownHeld = false;
    readBuffer (voice, index, knownHeld);
    return knownHeld;
}

inline const float* ParameterBufferList::readBuffer (int voice, int index, bool& knownHeld) const noexcept
{
    knownHeld = false;
    if (! holds (index))
        return nullptr;
    const auto& e = entries[(size_t) index];
    if (e.blockBuffer == nullptr)
        return nullptr;
    if (isCopied (e, voice))
        return voiceCopy (e, voice); // a copy may have been modulated: not known to hold
    knownHeld = e.heldInCall >= keptSince;
    return e.blockBuffer;
}
