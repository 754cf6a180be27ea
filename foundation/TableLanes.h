// One vector of linear table reads, for block loops built per processor family: included after
// <hwy/highway.h> in a file compiled once per target, it is compiled once per target too (hence
// no #pragma once). The table routine (VectorRoutines.h) reads through it; the oscillators'
// spline reads (WaveOscillatorLanes.cpp) pick from windows of entries as it does.
#if defined(PEXIS_TABLE_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PEXIS_TABLE_LANES_H
#undef PEXIS_TABLE_LANES_H
#else
#define PEXIS_TABLE_LANES_H
#endif

#include <hwy/highway.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace VornakDSP::Vec::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// The ends of a table of more than one entry (and at most 2^24, so that every index fits the
// gathers' offsets): where reads below 0 and at or beyond the last entry land.
template <class V>
struct TableEnds
{
    V last;  // the last entry's index, n − 1
    V first; // the values read outside the table
    V final;
    // The furthest index a window of four vectors of entries may start at: n − 4 × lanes.
    int64_t lastWindow;
};

// The ends of a table of n entries (1 < n ≤ 2^24).
template <class D>
HWY_INLINE TableEnds<hn::Vec<D>> tableEnds (D d, const float* table, std::size_t n)
{
    return { hn::Set (d, (float) (n - 1)), hn::Set (d, table[0]), hn::Set (d, table[n - 1]),
             (int64_t) n - 4 * (int64_t) hn::Lanes (d) };
}

// How many vectors of entries a window must hold for positions that move by `step` entries a
// frame: 2, 4 or 8, or 0 where they lie too far apart for one (readWindow below).
HWY_INLINE int windowFor (float step)
{
    const float size = std::fabs (step);
    return size < 2.0f ? 2 : (size < 4.0f ? 4 : (size < 8.0f ? 8 : 0));
}

// Each lane's entry `at` (0 ≤ at < vectors × lanes) of the window of `vectors` vectors of entries
// from `window`: within each vector by lane shuffles, then between halves of the window by the
// bit of `at` that tells them apart (a power-of-two lane count, as every build here has).
template <int vectors, class D, class VI, class I>
HWY_INLINE hn::Vec<D> pickFromWindow (D d, const float* window, VI at, I index)
{
    if constexpr (vectors == 1)
        return hn::TableLookupLanes (hn::LoadU (d, window), index);
    else
    {
        const hn::RebindToSigned<D> di;
        const auto half = (int32_t) ((vectors / 2) * hn::Lanes (d));
        const auto upper = hn::RebindMask (d, hn::TestBit (at, hn::Set (di, half)));
        return hn::IfThenElse (upper, pickFromWindow<vectors / 2> (d, window + half, at, index),
                               pickFromWindow<vectors / 2> (d, window, at, index));
    }
}

// Positions close together (a low or middle note: the phase moves by less than two, four or eight
// entries a frame) all lie in a window of `vectors` vectors of entries from the first lane's: a
// load per vector and lane shuffles read both neighbours t0 and t1 of each index k, where the
// gathers cost a load per lane and wait longer for them. Returns false, leaving t0 and t1, when
// some position is outside the table or the window.
template <int vectors, class D, class VI, class M, class V>
HWY_INLINE bool readWindow (D d, const float* table, VI k, M inside, const TableEnds<V>& ends, V& t0, V& t1)
{
    static_assert (vectors == 2 || vectors == 4 || vectors == 8);
    const hn::RebindToSigned<D> di;
    const auto lanes = (int32_t) hn::Lanes (d);
    const int32_t k0 = hn::GetLane (k);
    const auto offset = hn::Sub (k, hn::Set (di, k0));
    const auto within = hn::And (hn::Gt (offset, hn::Set (di, -1)), hn::Lt (offset, hn::Set (di, vectors * lanes - 1)));
    if (! (hn::AllTrue (di, hn::And (hn::RebindMask (di, inside), within))
           && (int64_t) k0 <= ends.lastWindow + (4 - vectors) * (int64_t) lanes))
        return false;
    const auto laneMask = hn::Set (di, lanes - 1);
    const auto next = hn::Add (offset, hn::Set (di, 1));
    t0 = pickFromWindow<vectors> (d, table + k0, offset, hn::IndicesFromVec (d, hn::And (offset, laneMask)));
    t1 = pickFromWindow<vectors> (d, table + k0, next, hn::IndicesFromVec (d, hn::And (next, laneMask)));
    return true;
}

// The table at positions x, t0 × (1 − f) + f × t1 in float, each product and the sum rounded
// once (k = floor (x), f = x − k): positions outside [0, n − 1) read the end values instead.
// Gathered, the two neighbours come in one 8-byte read each, at byte offset 4k: half the lanes.
// `window` (windowFor): the positions may lie close enough for readWindow, whose check costs a
// few steps, with a window of so many vectors; 0 gathers.
template <class D, class V>
HWY_INLINE V interpolateTableLanes (D d, const float* table, V x, const TableEnds<V>& ends, int window)
{
    const hn::RebindToSigned<D> di;
    const hn::Half<decltype (di)> dih;
    const hn::Repartition<uint64_t, D> du64;
    const hn::RebindToSigned<decltype (du64)> di64;
    const auto zero = hn::Zero (d);
    const auto inside = hn::And (hn::Ge (x, zero), hn::Lt (x, ends.last));
    const auto below = hn::Lt (x, zero);
    const auto c = hn::IfThenElseZero (inside, x);
    const auto k = hn::ConvertTo (di, c); // c ≥ 0: truncation is floor
    hn::Vec<D> t0, t1;
    const bool windowed = window == 2   ? readWindow<2> (d, table, k, inside, ends, t0, t1)
                          : window == 4 ? readWindow<4> (d, table, k, inside, ends, t0, t1)
                          : window == 8 ? readWindow<8> (d, table, k, inside, ends, t0, t1)
                                        : false;
    if (! windowed)
    {
        const auto* pairs = reinterpret_cast<const uint64_t*> (table);
        const auto lowPairs =
            hn::BitCast (d, hn::GatherOffset (du64, pairs,
                                              hn::ShiftLeft<2> (hn::PromoteTo (di64, hn::LowerHalf (dih, k)))));
        const auto highPairs =
            hn::BitCast (d, hn::GatherOffset (du64, pairs,
                                              hn::ShiftLeft<2> (hn::PromoteTo (di64, hn::UpperHalf (dih, k)))));
        t0 = hn::ConcatEven (d, highPairs, lowPairs);
        t1 = hn::ConcatOdd (d, highPairs, lowPairs);
    }
    const auto fraction = hn::Sub (c, hn::ConvertTo (d, k)); // exact
    const auto v = hn::Add (hn::Mul (t0, hn::Sub (hn::Set (d, 1.0f), fraction)), hn::Mul (fraction, t1));
    return hn::IfThenElse (inside, v, hn::IfThenElse (below, ends.first, ends.final));
}
#endif

// The same read for one position, for the few frames a vector leaves over: the value the table
// holds at k + d is t0 × (1 − d) + d × t1 in float, each product and the sum rounded once, a few
// float ulps from the exact value (some 130 dB below the signal) at half the work of double.
HWY_INLINE float interpolateTableOne (const float* table, float x, float last, float first, float final)
{
    if (x < 0.0f)
        return first;
    if (! (x < last))
        return final;
    const auto k = (std::size_t) x; // x ≥ 0: truncation is floor
    const float fraction = x - (float) k;
    return table[k] * (1.0f - fraction) + fraction * table[k + 1];
}
} // namespace VornakDSP::Vec::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
