#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/*
    The oscillators' two band-limited wavetables. Row k (1..734) is one cycle holding the sum of
    harmonics 1..k (the triangle's odd ones only), scaled so that its samples at every
    (L / 1024)-th position, the 1024-sample cycle it was first drawn as, peak at exactly 1.0: a
    longer row keeps every harmonic at the level it had, and shows the waveform's true peak
    between those samples (up to 12 % higher in the top rows).

    Saw:      S_k(n) = Σ_{h=1..k} sin(2π h n / L) / h            (falling: near +1 just after 0)
    Triangle: S_k(n) = Σ_{odd h ≤ k} (−1)^((h−1)/2) sin(2π h n / L) / h²   (+1 at n = L / 4)

    The oscillator reads a row by linear interpolation, whose images of harmonic h lie near
    L − h, L + h, 2L ± h … harmonics and fold back once they pass half the sample rate: about
    k / L² of the fundamental for a row of k harmonics. So the length L of a row grows with its
    harmonics, in steps of 1024 samples: the triangle (harmonics falling as 1/h²) keeps 1024 in
    every row; the saw, whose difference makes the pulse, takes 1024 × ⌈480 √k / 1024⌉, which
    keeps every folded image of a saw below −95 dB and of a 10 % pulse below −90 dB at 44.1 and
    48 kHz (the top row holds 13312 samples; the table 13.5 MB, the triangle's 1.5 MB).

    The oscillator asks only for row 1 (the fundamental alone) and the even rows, so only those
    are kept: an odd row k above 1 reads row k − 1. Row 0 is silent. Every row starts at 0 and
    is followed by its own first 16 samples, so a read past its last sample (the oscillator
    reads L / 1024 samples, 1/1024 of a cycle, ahead of the phase) needs no wrap.

    The tables are computed once per process on first use (a thread-safe static), cumulatively
    in double: row k is row k − 2 plus harmonics k − 1 and k, started again for each length
    (about 40 million multiply-adds for the saw, a few tens of milliseconds once). Every
    oscillator of every instance reads the same read-only copy. Call `SawWavetable::table()` or
    `TriangleWavetable::table()` once in a constructor or prepare so the first audio block never
    pays for the computation.
*/
namespace WavetableShape
{
constexpr std::size_t rows = 735;        // harmonic counts 0..734
constexpr std::size_t topRow = rows - 1;
constexpr std::size_t shortestRow = 1024; // samples
constexpr std::size_t guard = 16;         // samples after each row: its first ones again
} // namespace WavetableShape

class Wavetable
{
public:
    // Row k's samples (k above the top row reads the top row), then the guard.
    const float* row (std::size_t k) const noexcept { return samples.data() + offsets[slotOf (k)]; }
    // Row k's length, in samples (without the guard).
    std::size_t rowLength (std::size_t k) const noexcept { return lengths[slotOf (k)]; }
    // Every row with its guard, in samples.
    std::size_t size() const noexcept { return samples.size(); }

    // Builds the table whose harmonic h has amplitude weight (h) (0 for none), row k holding
    // lengthOf (k) samples.
    template <typename Weight, typename Length>
    static Wavetable build (Weight weight, Length lengthOf);

private:
    // Kept rows: silent, 1, then 2, 4, … 734.
    static constexpr std::size_t slots = WavetableShape::rows / 2 + 2;
    static constexpr std::size_t slotOf (std::size_t k) noexcept
    {
        return k == 0 ? 0 : (k < WavetableShape::topRow ? k : WavetableShape::topRow) / 2 + 1;
    }

    std::vector<float> samples;
    std::array<uint32_t, slots> offsets {}, lengths {};
};

struct SawWavetable
{
    static const Wavetable& table();
};

struct TriangleWavetable
{
    static const Wavetable& table();
};
