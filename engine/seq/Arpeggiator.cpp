/*
 * Builds the arpeggio pattern into storage allocated at construction and plays it sample by sample
 * on the clock's triggers. ArpStage sets the mode, range, timing and input fields, and
 * buildPattern turns the held entries into steps and a play order. Once per engine call,
 * processTriggers works out the step length and starts a step through playStep on every positive
 * trigger. It also releases each active note through endNote once the note has sounded its gate.
 * Note-ons and releases go into output at their sample offsets, and notes released by the gate
 * stay in active until the call ends.
 */
#include "engine/seq/Arpeggiator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/seq/Clock.h"
#include "engine/seq/SequencerMath.h"

using namespace SequencerMath;

namespace VornakDSP
{
void Arpeggiator::NoteList::erase (int i) noexcept
{
    // Shifts the later items down one place, so the order is kept; i must be below count.
    for (int k = i + 1; k < count; ++k)
        items[(size_t) (k - 1)] = items[(size_t) k];
    --count;
}

void Arpeggiator::NoteList::removeReleased() noexcept
{
    // Compacts the alive notes to the front in their order and drops the released ones.
    int kept = 0;
    for (int k = 0; k < count; ++k)
        if (items[(size_t) k].alive)
            items[(size_t) kept++] = items[(size_t) k];
    count = kept;
}

Arpeggiator::Arpeggiator (std::vector<ArpModeDefinition> modeList) : modes (std::move (modeList)) {}

const ArpModeDefinition& Arpeggiator::currentMode() const noexcept
{
    const int last = (int) modes.size() - 1;
    // An index outside the list picks the nearest end: 7 with five modes selects the fifth.
    return modes[(size_t) std::clamp ((int) modeIndex, 0, std::max (0, last))];
}

void Arpeggiator::restart() noexcept
{
    position = 0;
    // Any count of at least `repeat` makes the next trigger advance, to step 0.
    repeatCount = 99;
}

void Arpeggiator::buildPattern()
{
    // Cleared first so that every early return leaves an empty pattern, from which playStep plays
    // nothing.
    pattern.length = 0;
    if (input == nullptr || input->entries.empty() || modes.empty())
        return;

    const auto& mode = currentMode();

    // The held entries, in the order the keys went down.
    const int baseCount = std::min (input->entries.size(), maxBaseSteps);
    for (int i = 0; i < baseCount; ++i)
        base[(size_t) i] = input->entries[i];

    // Ascending by note; a stable insertion sort (the lists are a handful of keys, and it
    // allocates nothing).
    if (mode.type != ArpModeDefinition::heldOrder)
    {
        // The sort is stable, so equal notes keep their key order; held 64 60 67 becomes 60 64 67.
        for (int i = 1; i < baseCount; ++i)
        {
            const NoteEvent e = base[(size_t) i];
            int k = i;
            for (; k > 0 && base[(size_t) (k - 1)].note > e.note; --k)
                base[(size_t) k] = base[(size_t) (k - 1)];
            base[(size_t) k] = e;
        }
    }

    // Fisher–Yates: every order equally likely.
    if (mode.isShuffled())
        for (int i = baseCount - 1; i > 0; --i)
            std::swap (base[(size_t) i], base[(size_t) uniformIndex (*random, i + 1)]);

    // Base steps, then one copy per octave of range. A copy above note 127 is left out.
    const int octaves = std::clamp ((int) octaveRange, 0, maxOctaveRange);
    int n = 0;
    // k = 0 is the base itself. With base 60 64 and a range of 1, the steps are 60 64 72 76 and n
    // = 4.
    for (int k = 0; k <= octaves; ++k)
    {
        for (int i = 0; i < baseCount; ++i)
        {
            NoteEvent e = base[(size_t) i];
            e.note += 12 * k;
            if (e.note < 0 || e.note > 127)
                continue;
            if (k > 0)
            {
                // Octave copies carry offset and stamp 0 rather than the held entry's values.
                e.offset = 0;
                e.stamp = 0;
            }
            pattern.steps[(size_t) n++].note = e;
        }
    }

    int32_t* order = pattern.order.get();
    // Capped at maxOrderedSteps; order holds twice that, so the way back always fits.
    int length = mode.orderSteps (n, order, maxOrderedSteps);

    if ((mode.flags & ArpModeDefinition::reverse) != 0)
        std::reverse (order, order + length);

    if ((mode.flags & ArpModeDefinition::thereAndBack) != 0 && length >= 2)
    {
        // The way back: the pattern reversed, without its last and first step unless both ends
        // are to repeat.
        const bool keepEnds = (mode.flags & ArpModeDefinition::keepEndsOnWayBack) != 0;
        // With order 0 1 2 3, the way back appends 2 1, giving 0 1 2 3 2 1 (length 6). With both
        // ends kept it appends 3 2 1 0 (length 8).
        const int from = keepEnds ? length - 1 : length - 2;
        const int to = keepEnds ? 0 : 1;
        int out = length;
        for (int i = from; i >= to; --i)
            order[out++] = order[i];
        length = out;
    }

    pattern.length = length;
}

uint64_t Arpeggiator::computeStepLength() noexcept
{
    if (Clock::isUsableTempo (tempo))
        lastUsableTempo = tempo;

    double samples = 0.0;
    if (synced)
    {
        const double grid = (std::isfinite (stepsPerBeat) && stepsPerBeat > 0.0) ? stepsPerBeat : 4.0;
        // 120 BPM at 48000 Hz on a grid of 4 gives floor(0.5 × 48000 / 4) = 6000 samples;
        // free-running, 250 ms gives 12000.
        samples = std::floor (60.0 / lastUsableTempo * sampleRate / grid);
    }
    else
    {
        samples = (double) (periodMs / 1000.0f) * sampleRate;
    }
    // Saturated and never below 0, so a tiny tempo or a huge period cannot overflow the cast.
    return (uint64_t) std::max<int64_t> (0, saturateToInt64 (samples));
}

void Arpeggiator::processTriggers (const float* triggers, uint64_t frames)
{
    stepLength = computeStepLength();
    // A note's count includes its note-on sample: with a 6000-sample step and gate 0.5, a note
    // started at sample 0 is released at sample 2999.
    const double gateSamples = (double) stepLength * gate;

    for (uint64_t i = 0; i < frames; ++i)
    {
        if (triggers[i] > 0.0f)
            playStep ((int) i);

        // Runs after playStep, so a note started at this sample already counts it. Counts carry on
        // across calls.
        for (int k = 0; k < active.size(); ++k)
        {
            auto& note = active[k];
            if (! note.alive)
                continue;
            ++note.elapsed;
            if ((double) note.elapsed >= gateSamples)
                endNote (note, (int) i);
        }
    }

    active.removeReleased();
}

void Arpeggiator::playStep (int sampleIndex)
{
    if (input == nullptr || input->entries.empty())
        return;

    // A pattern that has not been built for the held keys yet (or whose notes all lie above 127)
    // has nothing to play; the position stays.
    const int n = pattern.size();
    if (n == 0)
        return;

    const auto& mode = currentMode();

    // A repeat needs a step played before it; without one the trigger advances instead.
    if (repeatCount >= repeat || current.empty())
    {
        repeatCount = 0;
        // A rebuild may have shortened the pattern, so the position is wrapped onto the current
        // length before it is used.
        position = (int32_t) wrap (position, n);

        // The random mode picks its step on its own, yet the position still advances.
        const int stepIndex = mode.type == ArpModeDefinition::randomStep ? uniformIndex (*random, n) : position;
        const ArpStep& step = pattern[stepIndex];

        current.clear();
        ArpNote note;
        note.event = step.note;
        note.pitch = step.note.note;
        note.elapsed = 0;
        note.alive = true;
        current.pushBack (note);

        // The step is already copied into current, so reshuffling the storage after the last
        // position does not change the note about to play.
        if (mode.type == ArpModeDefinition::shuffledEveryPass && position + 1 >= n)
            buildPattern();
        ++position;
    }

    for (int c = 0; c < current.size(); ++c)
    {
        const int32_t pitch = current[c].pitch;
        // Releases any earlier arpeggio note of this pitch at the same sample, before the new
        // note-on, so two notes of one pitch never overlap.
        for (int k = 0; k < active.size();)
        {
            if (active[k].pitch == pitch)
            {
                endNote (active[k], sampleIndex);
                active.erase (k);
            }
            else
            {
                ++k;
            }
        }
    }

    for (int c = 0; c < current.size(); ++c)
    {
        const auto& e = current[c].event;
        // Velocity is kept at 1..127, so a note-on never carries the 0 that marks a release.
        output.addNote (current[c].pitch, std::clamp (e.velocity, 1, 127), e.channel, sampleIndex);
    }

    for (int c = 0; c < current.size(); ++c)
    {
        // Frees the slots of released notes; if the list is still full, pushBack drops the note.
        if (active.full())
            active.removeReleased();
        active.pushBack (current[c]);
    }
    ++repeatCount;
}

void Arpeggiator::endNote (ArpNote& note, int sampleIndex)
{
    uint64_t stamp = 0;
    // Searches from the newest entry for this pitch so the release gets that note-on's stamp; if
    // none is found, the stamp stays 0.
    for (int k = output.entries.size() - 1; k >= 0; --k)
    {
        if (output.entries[k].note == note.pitch)
        {
            stamp = output.entries[k].stamp;
            break;
        }
    }

    NoteEvent release;
    release.note = note.pitch;
    release.velocity = 0;
    release.channel = note.event.channel;
    release.keyPosition = note.event.keyPosition;
    release.auxValue = note.event.auxValue;
    release.offset = sampleIndex;
    release.stamp = stamp;
    release.releasedBySustain = false;
    output.appendEvent (release);
    output.changed = true;

    note.alive = false;
}
} // namespace VornakDSP
