// The voice's share of the work the set runs for all its voices at once: the held phase sums of
// its oscillators, the held step of oscillator 3, the conversion of the filters' cutoff points to
// Hz, and the job that runs its drives and filters one voice per vector lane
// (StateVariableFilter::processSideBySide).

#include "engine/voice/MonoAnalog.h"

#include "engine/voice/ModulationSlot.h"

#include <algorithm>
#include <cstring>

void MonoAnalog::settleOsc3() noexcept
{
    if (osc3Step.pending)
        osc3.advance (osc3Step.frames, 0, &osc3Step.frequency, true);
    osc3Step.pending = false;
}

void MonoAnalog::listHeldPhaseSumsWorked (std::size_t n, int channel, MultiWaveOscillator::HeldSum* sums,
                                          std::size_t& count) noexcept
{
    // What renderOscillators would ask, before the copy frequencies (it then asks no more): the
    // frequencies worked out straight, as its setCopyFrequencies would on channel 0.
    const bool crossModOff = sourceQuestions (n).crossModOff;
    const bool pitchHeld = notePitchHolds (n);
    const int copies = std::clamp (unisonCount, 1, maximumUnison);
    // The same note and copies from the same kept controls as the last block (a held chord):
    // every copy keeps the frequencies it held then, marked held still.
    const bool allKept = pitchHeld && controlsKept && allCopiesHeld.handOvers == keptControls.handOvers
                         && allCopiesHeld.copies == copies
                         && std::memcmp (&allCopiesHeld.note, signals.pitch.data(), sizeof (float)) == 0;
    bool allHeld = true;
    for (int u = 0; u < copies; ++u)
    {
        const auto slot = (std::size_t) (u * channelCount + channel);
        const auto copy = (std::size_t) u;
        // A copy held as in the last block (the usual one) keeps both oscillators' frequencies,
        // asked in one call.
        const bool kept = allKept || (pitchHeld && copyFrequenciesRepeat (u, crossModOff));
        if (! kept)
            workOutCopyFrequencies (sharedWork.oscillatorFrequency (0, u), 0, u, n, false, nullptr, pitchHeld);
        const bool osc1Held = copyFrequencyHeld[0][copy];
        allHeld = allHeld && osc1Held;
        if (osc1Held)
            sums[count++] = { &osc1, slot, heldPitches[0][copy].frequency };
        // Through cross-mod oscillator 2's frequencies wait for osc 1's output.
        if (! crossModOff)
            continue;
        if (! kept)
            workOutCopyFrequencies (sharedWork.oscillatorFrequency (1, u), 1, u, n, false, nullptr, pitchHeld);
        allHeld = allHeld && copyFrequencyHeld[1][copy];
        // Synced, oscillator 2 scales osc 1's phases; at osc 1's very frequency it takes them as
        // its twin's.
        if (copyFrequencyHeld[1][copy] && ! hardSync
            && ! (osc1Held
                  && std::memcmp (&heldPitches[0][copy].frequency, &heldPitches[1][copy].frequency, sizeof (float)) == 0))
            sums[count++] = { &osc2, slot, heldPitches[1][copy].frequency };
    }
    if (pitchHeld && controlsKept && allHeld)
        allCopiesHeld = { keptControls.handOvers, signals.pitch[0], copies };
    frequenciesAheadFrames = n;
    frequenciesAheadChannel = channel;
}

StateVariableFilter::SideBySideJob MonoAnalog::filterJob (float* data, int channel) noexcept
{
    StateVariableFilter::SideBySideJob job;
    job.data = data;
    job.channel = (std::size_t) clampChannel (channel);
    job.gridPosition = blockStartFrame;
    std::size_t stage = 0;
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        auto& s = job.stages[stage++];
        s.filter = &filters[k];
        s.parameters = &filterInputs[k];
        s.before = sharedWork.drive (k).saturation();
    }
    job.after = dcBlocker.channel (job.channel);
    return job;
}

namespace
{
// A filter's few cutoff points (two to four at block 64) as two overlapping pairs: a loop of a
// point per turn cost more than the points.
void copyPoints (const float* from, float* to, std::size_t m) noexcept
{
    if (m >= 2 && m <= 4)
    {
        std::memcpy (to, from, 2 * sizeof (float));
        std::memcpy (to + m - 2, from + m - 2, 2 * sizeof (float));
        return;
    }
    for (std::size_t j = 0; j < m; ++j)
        to[j] = from[j];
}
} // namespace

std::size_t MonoAnalog::convertCutoffsTogether (MonoAnalog* const* voices, std::size_t count, float* work,
                                                std::size_t workSize) noexcept
{
    // Every voice's points side by side in `work`, one pass of the conversion over all of them,
    // each run back where its filter reads it. Twelve voices with both filters running convert
    // 48 to 72 points at block 64 here, where each filter's own pass cost more than its points.
    // The runs are a few points each: copied by copyPoints, not a library call per run, a voice's
    // two written out one after the other rather than looped over. Into `work` a run of at most
    // four goes as four points: what follows it there is written over by the next run, or lies
    // past the last and is not converted.
    static_assert (std::tuple_size_v<decltype (cutoffPoints)::value_type> >= 4, "a filter holds four points");
    std::size_t total = 0;
    const auto gather = [work, workSize, &total] (const MonoAnalog& v, std::size_t k)
    {
        const std::size_t m = v.cutoffsAsNotes[k];
        if (m > workSize - total)
            return false;
        if (m <= 4 && workSize - total >= 4)
            std::memcpy (work + total, v.cutoffPoints[k].data(), 4 * sizeof (float));
        else
            copyPoints (v.cutoffPoints[k].data(), work + total, m);
        total += m;
        return true;
    };
    for (std::size_t i = 0; i < count; ++i)
        if (! (gather (*voices[i], 0) && gather (*voices[i], 1)))
        {
            convertCutoffsAlone (voices, count); // more than `work` holds: a caller's short buffer
            return 0;
        }
    if (total == 0)
        return 0;
    ModulationMath::notesToFrequencies (work, total);
    const float* from = work;
    const auto scatter = [&from] (MonoAnalog& v, std::size_t k)
    {
        const std::size_t m = v.cutoffsAsNotes[k];
        copyPoints (from, v.cutoffPoints[k].data(), m);
        from += m;
        v.cutoffsAsNotes[k] = 0;
    };
    for (std::size_t i = 0; i < count; ++i)
    {
        scatter (*voices[i], 0);
        scatter (*voices[i], 1);
    }
    return total;
}

void MonoAnalog::convertCutoffsAlone (MonoAnalog* const* voices, std::size_t count) noexcept
{
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t k = 0; k < 2; ++k)
        {
            auto& v = *voices[i];
            ModulationMath::notesToFrequencies (v.cutoffPoints[k].data(), v.cutoffsAsNotes[k], v.cutoffConversions[k]);
            v.cutoffsAsNotes[k] = 0;
        }
}
