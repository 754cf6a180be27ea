// The voice's share of the work the set runs for all its voices at once: the held phase sums of
// its oscillators, the held step of oscillator 3, and the job that runs its drives and filters
// one voice per vector lane (StateVariableFilter::processSideBySide).

#include "engine/voice/MonoAnalog.h"

#include <algorithm>
#include <cstring>

bool MonoAnalog::takeHeldOsc3Advance (MultiWaveOscillator*& oscillator, float& frequency, std::size_t& frames) noexcept
{
    if (! osc3Step.pending)
        return false;
    oscillator = &osc3;
    frequency = osc3Step.frequency;
    frames = osc3Step.frames;
    osc3Step.pending = false;
    return true;
}

void MonoAnalog::settleOsc3() noexcept
{
    if (osc3Step.pending)
        osc3.advance (osc3Step.frames, 0, &osc3Step.frequency, true);
    osc3Step.pending = false;
}

void MonoAnalog::listHeldPhaseSums (std::size_t frames, int channel, MultiWaveOscillator::HeldSum* sums,
                                    std::size_t& count) noexcept
{
    frequenciesAheadFrames = 0;
    const std::size_t n = std::min (frames, blockCapacity);
    channel = clampChannel (channel);
    if (n == 0 || sharedWork.hasFirstChannelWork (channel, n))
        return; // channel 1's copies mostly take channel 0's phases as their twins'
    // What renderOscillators would ask, before the copy frequencies (it then asks no more).
    RenderShortcuts shortcuts;
    shortcuts.crossModOff = sourceQuestions (n).crossModOff;
    const bool pitchHeld = notePitchHolds (n);
    MultiWaveOscillatorInputs in;
    const int copies = std::clamp (unisonCount, 1, maximumUnison);
    for (int u = 0; u < copies; ++u)
    {
        const auto slot = (std::size_t) (u * channelCount + channel);
        setCopyFrequencies (in, 0, u, n, shortcuts, nullptr, pitchHeld);
        const float* osc1Frequency = in.frequency;
        const bool osc1Held = in.frequencyHeld;
        if (osc1Held)
            sums[count++] = { &osc1, slot, osc1Frequency[0] };
        // Through cross-mod oscillator 2's frequencies wait for osc 1's output.
        if (! shortcuts.crossModOff)
            continue;
        setCopyFrequencies (in, 1, u, n, shortcuts, nullptr, pitchHeld);
        // Synced, oscillator 2 scales osc 1's phases; at osc 1's very frequency it takes them as
        // its twin's.
        if (in.frequencyHeld && ! hardSync
            && ! (osc1Held && std::memcmp (osc1Frequency, in.frequency, sizeof (float)) == 0))
            sums[count++] = { &osc2, slot, in.frequency[0] };
    }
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
    return job;
}
