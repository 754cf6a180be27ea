#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

/*
    The oscillators' two band-limited wavetables. Row k (1..734) is one cycle holding the sum of
    harmonics 1..k (the triangle's odd ones only), every row at the same mean square: that of row
    256 scaled so that its cycle at 1024 even steps (the 1024-sample cycle the rows were first
    drawn as) peaks at exactly 1.0. A note keeps its level as its rows switch; a row with few
    harmonics peaks a little lower than 1.

    Saw:      S_k(x) = Σ_{h=1..k} sin(2π h x / L) / h            (falling: near +1 just after 0)
    Triangle: S_k(x) = Σ_{odd h ≤ k} (−1)^((h−1)/2) sin(2π h x / L) / h²   (+1 at x = L / 4)

    A row does not hold samples of the cycle but a sixth of its periodic cubic B-spline
    coefficients: S_k(x) = Σ_{i=0..3} row[j + i] × w_i (x − j), j = floor (x), with the weights
    w_0 = (1 − t)³, w_1 = 4 − 6t² + 3t³, w_2 = w_1 (1 − t), w_3 = t³ (WaveOscillator's read).
    That read passes harmonic h on scaled by sinc⁴ (h / L), so each is stored divided by it and
    comes out exactly at its level; it leaves an image of it near L − h harmonics at
    (ν / (1 − ν))⁴ of its level (ν = h / L; ν² for linear interpolation), which folds back once
    it passes half the sample rate. So the length L of a row grows with its harmonics, in steps
    of 64 entries, until the image of its top harmonic lies 110 dB below the fundamental: the
    saw (whose difference makes the pulse) L ≥ k + 23.7 k^(3/4), the triangle (harmonics
    falling as 1/h²) L ≥ k + 23.7 √k. The top rows hold 4096 and 1408 entries, the tables
    3.6 and 1.4 MB. Linear interpolation would need rows of about 480 √k for the same (the saw's
    top row 13312 samples), which a low note crosses at 10 to 40 entries a frame: every frame
    a cache line of its own, and a chord's reads spilling out of the nearest caches. These rows
    keep a chord's reads there, and 16 neighbouring frames of all but the top notes within a few
    vectors of entries.

    The oscillator asks only for row 1 (the fundamental alone) and the even rows, so only those
    are kept: an odd row k above 1 reads row k − 1. Row 0 is silent. Entry j holds the
    coefficient of the knot at j − 1 (so the four a read takes start at floor (x)), and every row
    is followed by its first 144 entries again (the guard), so a read past its last one needs no
    wrap, nor does a vector of reads whose phase wraps part way: its later lanes read a cycle on.

    The tables are computed once per process on first use (a thread-safe static), cumulatively
    in double: row k is row k − 2 plus harmonics k − 1 and k, started again for each length
    (about 65 million multiply-adds in all, a few tens of milliseconds once). Every
    oscillator of every instance reads the same read-only copy. Call `SawWavetable::table()` or
    `TriangleWavetable::table()` once in a constructor or prepare so the first audio block never
    pays for the computation.
*/
namespace WavetableShape
{
constexpr std::size_t rows = 735;        // harmonic counts 0..734
constexpr std::size_t topRow = rows - 1;
constexpr std::size_t drawnCycle = 1024; // samples of the cycle the rows' level and timing come from
constexpr std::size_t rowStep = 64;       // row lengths are whole multiples of this
// How far below the fundamental a row's length puts the read's image of its top harmonic (dB):
// the plain tables', and the quadrature tables' (read only into a ring product, whose folding
// is held 50 dB down: 40 dB of margin, at 3.5 MB where the plain rows' 110 dB took 5.0 MB).
constexpr int imageDb = 110;
constexpr int quadratureImageDb = 90;
// Entries after each row: its first ones again (the row repeated where it is shorter), as many
// as a read of the row's last position and the widest window of vectors a vector read loads from
// there (8 vectors of 16 lanes: WaveOscillatorLanes.cpp) reach past the row's end.
constexpr std::size_t guard = 144;
} // namespace WavetableShape

class Wavetable
{
public:
    // Row k's entries (k above the top row reads the top row), then the guard.
    const float* row (std::size_t k) const noexcept { return samples.data() + offsets[slotOf (k)]; }
    // Row k's length, in entries (without the guard): the cycle's length in the read's positions.
    std::size_t rowLength (std::size_t k) const noexcept { return lengths[slotOf (k)]; }
    // Every row with its guard, in entries.
    std::size_t size() const noexcept { return samples.size(); }
    // The factor by which row k's harmonics are the table's weights: the row is
    // level (k) × Σ weight (h) sin (2π h x / L). Every row sounds at the same mean square.
    float level (std::size_t k) const noexcept { return levels[slotOf (k)]; }
    // The gain that puts a square formed from row k (the difference of two reads half a cycle
    // apart, which keeps its odd harmonics only) at the level of the square from the top row: a
    // row's share of odd harmonics grows as its harmonics fall (with the fundamental alone, the
    // square stood 1.25 dB louder).
    float pulseGain (std::size_t k) const noexcept { return pulseGains[slotOf (k)]; }

    // Builds the table whose harmonic h has amplitude weight (h) (0 for none), row k holding
    // lengthOf (k) entries (a multiple of rowStep, above k).
    // `quadrature`: every harmonic's sine replaced by its cosine, at the same levels.
    template <typename Weight, typename Length>
    static Wavetable build (Weight weight, Length lengthOf, bool quadrature = false);

private:
    // Kept rows: silent, 1, then 2, 4, … 734.
    static constexpr std::size_t slots = WavetableShape::rows / 2 + 2;
    static constexpr std::size_t slotOf (std::size_t k) noexcept
    {
        return k == 0 ? 0 : (k < WavetableShape::topRow ? k : WavetableShape::topRow) / 2 + 1;
    }

    std::vector<float> samples;
    std::array<uint32_t, slots> offsets {}, lengths {};
    std::array<float, slots> levels {}, pulseGains {};
};

// Each with its quadrature: the same harmonics at the same levels, each a quarter of its cycle
// on (the ring product's reads, MultiWaveOscillator::renderRingRead), in rows whose images lie
// quadratureImageDb down: the top rows 2624 and 1152 entries, the two 2.4 and 1.2 MB.
struct SawWavetable
{
    static const Wavetable& table();
    static const Wavetable& quadratureTable();
};

struct TriangleWavetable
{
    static const Wavetable& table();
    static const Wavetable& quadratureTable();
};
