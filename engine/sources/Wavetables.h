#pragma once

#include <cstddef>

/*
    The oscillators' two band-limited wavetables: 735 rows of one 1024-sample cycle each, stored
    row after row. Row k holds the sum of harmonics 1..k (the triangle's odd ones only), scaled
    so that the row peaks at exactly 1.0; row 0 is silent. Every row starts at 0 at sample 0, so a
    read just past the end of a row runs on into the next row without a step.

    Saw:      S_k(n) = Σ_{h=1..k} sin(2π h n / 1024) / h            (falling: near +1 just after 0)
    Triangle: S_k(n) = Σ_{odd h ≤ k} (−1)^((h−1)/2) sin(2π h n / 1024) / h²   (+1 at n = 256)

    The tables are computed once per process on first use (a thread-safe static), cumulatively:
    row k is row k−1 plus one harmonic, so building both costs about 1.5 million multiply-adds.
    Every oscillator of every instance reads the same read-only copy. Call `SawWavetable::data()`
    or `TriangleWavetable::data()` once in a constructor or prepare so the first audio block
    never pays for the computation.
*/
namespace WavetableShape
{
constexpr std::size_t rows = 735;
constexpr std::size_t rowLength = 1024;
constexpr std::size_t size = rows * rowLength; // 752,640 floats
} // namespace WavetableShape

struct SawWavetable
{
    static const float* data();
};

struct TriangleWavetable
{
    static const float* data();
};
