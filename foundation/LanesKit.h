// The lanes kit: the moves that put several channels' frames side by side in vector lanes and take
// them out again, for loops built per processor family. Included after <hwy/highway.h> in a file
// compiled once per target, it is compiled once per target too (hence no #pragma once).
//
//   transposeFour         four vectors of four floats in each 128-bit block: rows into columns,
//                         block by block (a vector of eight holds two such squares)
//   transposeFourDoubles  four vectors of four doubles: rows into columns
//   transposeEight        eight vectors of eight floats: rows into columns
//   gatherEight / scatterEight   eight channels' frames into rows of eight and back
//
// The frames of any number of channels into rows of a given width, and back, are
// Vec::gatherLanes / Vec::scatterLanes (Lanes.h), built on these. Every move here only moves
// bits: what goes in comes out unchanged, whatever the build.
#if defined(PEXIS_LANES_KIT_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PEXIS_LANES_KIT_H
#undef PEXIS_LANES_KIT_H
#else
#define PEXIS_LANES_KIT_H
#endif

#include <hwy/highway.h>

#include <cstddef>

HWY_BEFORE_NAMESPACE();
namespace VornakDSP::Vec::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// Four vectors of four floats in each 128-bit block: rows become columns, block by block.
template <class D>
HWY_INLINE void transposeFour (D d, hn::Vec<D> (&x)[4])
{
    const hn::Repartition<uint64_t, D> d64;
    const auto t0 = hn::BitCast (d64, hn::InterleaveLower (d, x[0], x[1]));
    const auto t1 = hn::BitCast (d64, hn::InterleaveLower (d, x[2], x[3]));
    const auto t2 = hn::BitCast (d64, hn::InterleaveUpper (d, x[0], x[1]));
    const auto t3 = hn::BitCast (d64, hn::InterleaveUpper (d, x[2], x[3]));
    x[0] = hn::BitCast (d, hn::InterleaveLower (d64, t0, t1));
    x[1] = hn::BitCast (d, hn::InterleaveUpper (d64, t0, t1));
    x[2] = hn::BitCast (d, hn::InterleaveLower (d64, t2, t3));
    x[3] = hn::BitCast (d, hn::InterleaveUpper (d64, t2, t3));
}

// Four vectors of four doubles, rows into columns (within 128-bit halves first, then across them).
template <class D>
HWY_INLINE void transposeFourDoubles (D d, hn::Vec<D> (&x)[4])
{
    const auto t0 = hn::InterleaveLower (d, x[0], x[1]), t1 = hn::InterleaveLower (d, x[2], x[3]);
    const auto t2 = hn::InterleaveUpper (d, x[0], x[1]), t3 = hn::InterleaveUpper (d, x[2], x[3]);
    x[0] = hn::ConcatLowerLower (d, t1, t0);
    x[1] = hn::ConcatLowerLower (d, t3, t2);
    x[2] = hn::ConcatUpperUpper (d, t1, t0);
    x[3] = hn::ConcatUpperUpper (d, t3, t2);
}
#endif

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128 && HWY_MAX_BYTES >= 32
using EightFloats = hn::FixedTag<float, 8>;

// Eight rows of eight floats become their columns: lane j of r[k] moves to lane k of r[j].
HWY_INLINE void transposeEight (hn::Vec<EightFloats>* r)
{
    const EightFloats f;
    const hn::Repartition<double, EightFloats> d;
    using V = hn::Vec<EightFloats>;
    // Within each 128-bit half: pairs of floats, then pairs of pairs; then the halves swap.
    const auto lower64 = [&] (V a, V b)
    { return hn::BitCast (f, hn::InterleaveLower (d, hn::BitCast (d, a), hn::BitCast (d, b))); };
    const auto upper64 = [&] (V a, V b)
    { return hn::BitCast (f, hn::InterleaveUpper (d, hn::BitCast (d, a), hn::BitCast (d, b))); };
    V t[8], u[8];
    for (std::size_t k = 0; k < 8; k += 2)
    {
        t[k] = hn::InterleaveLower (f, r[k], r[k + 1]);
        t[k + 1] = hn::InterleaveUpper (f, r[k], r[k + 1]);
    }
    for (std::size_t k = 0; k < 8; k += 4)
    {
        u[k] = lower64 (t[k], t[k + 2]);
        u[k + 1] = upper64 (t[k], t[k + 2]);
        u[k + 2] = lower64 (t[k + 1], t[k + 3]);
        u[k + 3] = upper64 (t[k + 1], t[k + 3]);
    }
    for (std::size_t k = 0; k < 4; ++k)
    {
        r[k] = hn::ConcatLowerLower (f, u[k + 4], u[k]);
        r[k + 4] = hn::ConcatUpperUpper (f, u[k + 4], u[k]);
    }
}

// Frames start to start + m of eight channels into rows: x[j][s] = in[s][start + j]. The rows
// are aligned to a vector of eight.
HWY_INLINE void gatherEight (const float* const* in, std::size_t start, std::size_t m, float (*x)[8])
{
    const EightFloats f;
    std::size_t j = 0;
    for (; j + 8 <= m; j += 8)
    {
        hn::Vec<EightFloats> r[8];
        for (std::size_t s = 0; s < 8; ++s)
            r[s] = hn::LoadU (f, in[s] + start + j);
        transposeEight (r);
        for (std::size_t q = 0; q < 8; ++q)
            hn::Store (r[q], f, x[j + q]);
    }
    for (; j < m; ++j)
        for (std::size_t s = 0; s < 8; ++s)
            x[j][s] = in[s][start + j];
}

// The rows back into the eight channels: out[s][start + j] = y[j][s].
HWY_INLINE void scatterEight (const float (*y)[8], std::size_t start, std::size_t m, float* const* out)
{
    const EightFloats f;
    std::size_t j = 0;
    for (; j + 8 <= m; j += 8)
    {
        hn::Vec<EightFloats> r[8];
        for (std::size_t q = 0; q < 8; ++q)
            r[q] = hn::Load (f, y[j + q]);
        transposeEight (r);
        for (std::size_t s = 0; s < 8; ++s)
            hn::StoreU (r[s], f, out[s] + start + j);
    }
    for (; j < m; ++j)
        for (std::size_t s = 0; s < 8; ++s)
            out[s][start + j] = y[j][s];
}
#endif
} // namespace VornakDSP::Vec::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
