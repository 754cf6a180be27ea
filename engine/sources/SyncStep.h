#pragma once

#include <cmath>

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
    plain restarts).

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

// Whether a synced oscillator at `ratio` times its source's frequency restarts where its own
// cycle ends, at every restart: the ratio a whole number, to within a jump of the saw's ramp
// 68 dB under its swing (2 × 2e-4). Then nothing jumps and the fades spread nothing.
inline bool onWholeCycles (float ratio) noexcept
{
    return ratio >= 0.5f && ratio <= 1.0e6f && std::fabs (ratio - std::round (ratio)) <= 2.0e-4f; // NaN: false
}

// The step `age` frames after the restart: 0 before it (and for NaN), rising to 1 at `frames`.
float at (float age) noexcept;
} // namespace SyncStep
