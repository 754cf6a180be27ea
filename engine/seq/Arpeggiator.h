#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/seq/ArpModeDefinition.h"
#include "engine/midi/NotesState.h"
#include "engine/seq/RandomisedBlock.h"
#include "foundation/RandomGenerator.h"

/*
    The arpeggiator: turns the held notes into a pattern (one step per note and octave copy,
    ordered by the selected mode) and plays it, one step per clock trigger.

    Pattern building. The held entries are copied in the order the keys went down, sorted by note
    for every mode but "Normal", shuffled for the two shuffled modes, and repeated one octave
    higher for each octave of range (copies keep the base order, they are not re-sorted). The mode's
    ordering rule then arranges the step indices, and its flags reverse the result or append the
    way back. Copies above note 127 are left out: nothing downstream may index a 128-entry table
    with them. Everything is built into storage allocated at construction, so a rebuild on the
    audio thread neither allocates nor frees. The shuffles draw from the engine's generator.

    Playback. On a trigger the player either repeats the step it played last (until `repeat`
    plays) or advances to the next position, wrapped onto the pattern's current length (a rebuild
    never moves the position). Before a note starts, any arpeggio note of the same pitch is
    released. Each note then counts samples and is released once it has sounded `gate` of a step
    (stepLength × gate samples, the count including its first sample). Note-ons and releases are
    written, with their sample offsets, into `output`, which the engine's voice allocation
    consumes and empties.
*/
// One step of a pattern. Every step of this system plays exactly one note.
struct ArpStep
{
    NoteEvent note;
};

// A note the arpeggiator has started.
struct ArpNote
{
    NoteEvent event;     // the pattern step's entry
    int32_t pitch = 0;   // note number played
    uint64_t elapsed = 0; // samples since the note-on, counting the note-on sample
    bool alive = false;  // until released
};

namespace VornakDSP
{
class Arpeggiator : public RandomisedBlock
{
public:
    // Held entries taken into a pattern; more keys than this are left out of it.
    static constexpr int maxBaseSteps = NoteEntryList::capacity;
    static constexpr int maxOctaveRange = 5;
    static constexpr int maxSteps = maxBaseSteps * (maxOctaveRange + 1);
    // The longest rule (types 13 and 14) plays about six indices per step; the way back doubles.
    static constexpr int maxOrderedSteps = 8 * maxSteps;
    static constexpr int maxPatternLength = 2 * maxOrderedSteps;
    // Live notes are at most one per pitch; released ones wait for the end of the call.
    static constexpr int maxActiveNotes = 512;

    // The pattern: a view of the step storage through the play order.
    class Pattern
    {
    public:
        int size() const noexcept { return length; }
        bool empty() const noexcept { return length == 0; }
        const ArpStep& operator[] (int i) const noexcept { return steps[(size_t) order[(size_t) i]]; }

    private:
        friend class Arpeggiator;
        std::unique_ptr<ArpStep[]> steps { new ArpStep[maxSteps] };
        std::unique_ptr<int32_t[]> order { new int32_t[maxPatternLength] };
        int length = 0;
    };

    explicit Arpeggiator (std::vector<ArpModeDefinition> modeList);

    // Rebuilds `pattern` from `input`, `modeIndex` and `octaveRange`. Audio thread.
    void buildPattern();

    // Plays the pattern over one engine call; triggers holds `frames` values (at most 4096).
    void processTriggers (const float* triggers, uint64_t frames);

    // The next trigger plays the pattern's first step.
    void restart() noexcept;

    // Drops the step played last and the notes started (switched back on, the arpeggiator plays
    // from the keys held then; the voices of its earlier notes went to the keys meanwhile).
    void forgetNotes() noexcept
    {
        current.clear();
        active.clear();
    }

    // The selected mode; an index outside the list selects the nearest mode.
    const ArpModeDefinition& currentMode() const noexcept;

    std::vector<ArpModeDefinition> modes;
    int32_t modeIndex = 0;
    int32_t octaveRange = 0;
    const NotesState* input = nullptr;
    Pattern pattern;

    bool synced = false;
    double gate = 0.5;       // fraction of a step
    int32_t repeat = 1;      // plays of each step before advancing; 0 and 1 play once
    double stepsPerBeat = 4.0;
    float periodMs = 250.0f;
    uint64_t stepLength = 0; // samples
    int32_t position = 0;    // pattern position the next advance plays
    int32_t repeatCount = 0;
    double tempo = 120.0;    // BPM

    NotesStateArpeggiatorOut output;

    // Fixed-capacity note list: order kept, nothing allocated after construction.
    class NoteList
    {
    public:
        explicit NoteList (int capacityToUse) : items (new ArpNote[(size_t) capacityToUse]), capacity (capacityToUse) {}
        int size() const noexcept { return count; }
        bool empty() const noexcept { return count == 0; }
        ArpNote& operator[] (int i) noexcept { return items[(size_t) i]; }
        const ArpNote& operator[] (int i) const noexcept { return items[(size_t) i]; }
        bool full() const noexcept { return count == capacity; }
        void pushBack (const ArpNote& n) noexcept
        {
            if (count < capacity)
                items[(size_t) count++] = n;
        }
        void erase (int i) noexcept;
        void removeReleased() noexcept;
        void clear() noexcept { count = 0; }

    private:
        std::unique_ptr<ArpNote[]> items;
        int capacity = 0;
        int count = 0;
    };

    NoteList current { 1 };
    NoteList active { maxActiveNotes };

private:
    void playStep (int sampleIndex);
    void endNote (ArpNote& note, int sampleIndex);
    uint64_t computeStepLength() noexcept;

    std::array<NoteEvent, (size_t) maxBaseSteps> base {};
    double lastUsableTempo = 120.0;
};
} // namespace VornakDSP
