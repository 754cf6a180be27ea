#pragma once

#include <array>
#include <cmath>
#include <cstddef>

/*
    The band-limited step that fades a hard-synced oscillator from the phase it would have run on
    to the phase it restarts from (MultiWaveOscillator). A plain restart is a step in the
    waveform, whose spectrum falls only as 1 / frequency and folds back from half the rate (−20 dB
    at high notes); faded by this step, the restart holds no more than the step's own band plus
    the oscillator's.

    The step is the running sum of a minimum-phase low-pass (a Kaiser-windowed sinc, beta 7, cut
    at 0.12 of the rate), so it rises only after the restart and needs no look-ahead: 24 frames
    long at any rate, tabulated 64 points a frame (tools/sync-step/make_sync_step.py writes the
    table). A synced oscillator holds harmonics up to `signalBand` of the rate, which leaves the
    product of the step and the waveform next to nothing past half the rate: notes 43–123 of a
    synced saw, triangle or pulse fold no higher than −77 dB at 44.1 and 48 kHz (−14 dB with
    plain restarts). Its fundamental alone may lie higher, up to `fundamentalUpTo`: its steps
    then rise more slowly (paceFor), their band as much narrower as the room left below half
    the rate. Without it, a fundamental past `signalBand` fell silent and the note kept only its
    restarts' low part (+31 semitones at note 123: −73 dBFS).

    A restart's impulse (what the waveform past the synced oscillator's band leaves below it) is
    added, not multiplied: it takes the step compressed to half its length, whose band reaches
    twice as far (its rise lies below −70 dB past 0.42 of the rate), except in a ring product's
    reads, which leave room for the step's own spread only.
*/
namespace SyncStep
{
constexpr int frames = 24;        // the step's length: it is 1 from here on
constexpr int pointsPerFrame = 64;
constexpr float signalBand = 0.34f; // of the sample rate: a synced oscillator's highest harmonic
// Of the sample rate: how far the step spreads what it fades (it lets through −46 dB at 0.2 of
// the rate, −70 dB at 0.22). A ring product with a synced oscillator leaves this much room below
// half the rate for it.
constexpr float spread = 0.15f;

// A synced oscillator's fundamental past `signalBand`, alone in its read, is kept up to here (of the
// rate): each restart's step then rises more slowly, its band narrowed to the room left between
// that fundamental and half the rate (paceFor), down to `slowestPace` (past it, the step's spread
// would fold; the fundamental is silent there and its restarts carry it as the rest of the
// waveform's). The room is where the step lets through −60 dB at its own pace, counted with the
// fade's own fall as 1 / frequency: a fundamental at 0.317 of the rate faded at the full pace
// folded at −64 dB.
constexpr float roomAtFullPace = 0.2f; // of the rate
constexpr float slowestPace = 0.1f;
constexpr float fundamentalUpTo = 0.5f - roomAtFullPace * slowestPace;

// How fast a restart's step rises for a synced oscillator at `frequency` (of the rate): 1 (the
// step as tabulated) wherever its waveform's harmonics leave the full room below half the rate,
// slower as its fundamental nears it, never below slowestPace. Not finite: 1.
inline float paceFor (float frequency) noexcept
{
    const float pace = (0.5f - std::fabs (frequency)) / roomAtFullPace;
    return pace < 1.0f ? (pace > slowestPace ? pace : slowestPace) : 1.0f; // NaN: 1
}

// Whether a synced oscillator at `ratio` times its source's frequency restarts where its own
// cycle ends, at every restart: the ratio a whole number, to within a jump of the saw's ramp
// 68 dB under its swing (2 × 2e-4). Then nothing jumps and the fades spread nothing.
inline bool onWholeCycles (float ratio) noexcept
{
    return ratio >= 0.5f && ratio <= 1.0e6f && std::fabs (ratio - std::round (ratio)) <= 2.0e-4f; // NaN: false
}

// Whether the step `age` frames after the restart has ended: `at` gives exactly 1 from there on
// (not for NaN).
inline bool past (float age) noexcept { return age * (float) pointsPerFrame >= (float) (frames * pointsPerFrame); }

// The step, `pointsPerFrame` points a frame and its end (SyncStep.cpp).
extern const std::array<float, frames * pointsPerFrame + 1> table;

// The step `age` frames after the restart: 0 before it (and for NaN), rising to 1 at `frames`.
// Inline: a synced voice reads it a few times a frame for every restart still fading.
inline float at (float age) noexcept
{
    const float x = age * (float) pointsPerFrame;
    if (! (x > 0.0f))
        return 0.0f;
    if (past (age)) // x past the table's end
        return 1.0f;
    const auto k = (std::size_t) x;
    const float t = x - (float) k;
    return table[k] + t * (table[k + 1] - table[k]);
}
} // namespace SyncStep
