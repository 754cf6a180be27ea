// The wave oscillator's kernels, built once per processor family (the widest is chosen at the first
// call, VectorOps.h): the sine of the phases, and the spline reads of a table's rows a vector at a
// time, with the pulse and the morph's weights in the same pass (WaveOscillator::readHeld).

#include "engine/sources/WaveOscillatorLanes.h"

#include "foundation/SineKernel.h"
#include "engine/sources/PhaseSum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/WaveOscillatorLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"
#include <hwy/cache_control.h>

#include "foundation/SineLanes.h"
#include "foundation/TableLanes.h"

#include <tuple>
#include <utility>

HWY_BEFORE_NAMESPACE();
namespace WaveOscillatorKernels::HWY_NAMESPACE
{
// sin (2π × phase), reduced in turns (SineKernel.h), a vector at a time (SineLanes.h).
void sineOfPhases (const float* phase, float* out, std::size_t n)
{
    namespace Vec = VornakDSP::Vec;
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::ScalableTag<float> d;
    for (; i + hn::Lanes (d) <= n; i += hn::Lanes (d))
        hn::StoreU (Vec::HWY_NAMESPACE::sineOfTurnsLanes (d, hn::LoadU (d, phase + i)), d, out + i);
#endif
    for (; i < n; ++i)
        out[i] = Vec::sineOfTurns (phase[i]);
}

// The row's cycle at position x (Wavetables.h): the cubic B-spline of its four entries from
// k = floor (x) on, t = x − k, each product and sum rounded as written; positions outside
// [0, size − 3) read silence. The vector read below gives the same bits a lane at a time.
inline float splineOne (const float* row, float x, float limit)
{
    if (! (x >= 0.0f && x < limit))
        return 0.0f;
    const auto k = (std::size_t) x; // x ≥ 0: truncation is floor
    const float t = x - (float) k, u = 1.0f - t;
    const float t2 = t * t, u2 = u * u;
    const float w0 = u2 * u, w3 = t2 * t;
    const float w1 = (3.0f * t - 6.0f) * t2 + 4.0f, w2 = (3.0f * u - 6.0f) * u2 + 4.0f;
    return (row[k] * w0 + row[k + 1] * w1) + (row[k + 2] * w2 + row[k + 3] * w3);
}

#if HWY_TARGET != HWY_SCALAR
namespace hn = hwy::HWY_NAMESPACE;

// The fewest vectors of entries (2, 4 or 8) whose window holds every lane's first entry for
// positions `step` entries a frame apart; 0 where none does (the entries are gathered).
template <class D>
int splineWindowFor (D d, float step)
{
    const float span = std::fabs (step) * (float) (hn::Lanes (d) - 1) + 2.0f; // the lanes' spread, and t
    for (int vectors = 2; vectors <= 8; vectors *= 2)
        if (span <= (float) (vectors * (int) hn::Lanes (d)))
            return vectors;
    return 0;
}

// Each lane of `yes` where bit `bit` of `at` is set, else of `no`. AVX2's select reads a lane's
// sign alone: a shift puts the bit there, one step instead of a mask and a comparison.
template <int bit, class D, class VI>
HWY_INLINE hn::Vec<D> selectByBit (D d, VI at, hn::Vec<D> yes, hn::Vec<D> no)
{
#if HWY_TARGET == HWY_AVX2
    (void) d;
    const auto sign = _mm256_castsi256_ps (_mm256_slli_epi32 (at.raw, 31 - bit));
#if defined(__GNUC__) && ! defined(__clang__)
    // GCC takes the intrinsic for a select on a comparison with 0 and makes that comparison first:
    // two steps more a mask for nothing, each read having two masks.
    __m256 picked;
    asm ("vblendvps %3, %2, %1, %0" : "=x"(picked) : "x"(no.raw), "x"(yes.raw), "x"(sign));
    return hn::Vec<D> { picked };
#else
    return hn::Vec<D> { _mm256_blendv_ps (no.raw, yes.raw, sign) };
#endif
#else
    const hn::RebindToSigned<D> di;
    return hn::IfThenElse (hn::RebindMask (d, hn::TestBit (at, hn::Set (di, 1 << bit))), yes, no);
#endif
}

// Each lane's entry `at` mod 2 × lanes of two vectors of entries: one two-table permute where
// the processor has it (a whole AVX-512 vector: the only tag used here), else a shuffle of each
// and a select. AVX2's shuffle reads the index's low three bits alone: no mask before it.
template <class D, class VI>
HWY_INLINE hn::Vec<D> pickFromTwo (D d, hn::Vec<D> low, hn::Vec<D> high, VI at)
{
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    (void) d;
    return hn::Vec<D> { _mm512_permutex2var_ps (low.raw, at.raw, high.raw) };
#elif HWY_TARGET == HWY_AVX2
    return selectByBit<3> (d, at, hn::Vec<D> { _mm256_permutevar8x32_ps (high.raw, at.raw) },
                           hn::Vec<D> { _mm256_permutevar8x32_ps (low.raw, at.raw) });
#else
    const hn::RebindToSigned<D> di;
    const auto lanes = (int32_t) hn::Lanes (d);
    const auto index = hn::IndicesFromVec (d, hn::And (at, hn::Set (di, lanes - 1)));
    return hn::IfThenElse (hn::RebindMask (d, hn::TestBit (at, hn::Set (di, lanes))),
                           hn::TableLookupLanes (high, index), hn::TableLookupLanes (low, index));
#endif
}

// Each lane's entry `at` (0 ≤ at < vectors × lanes) of the window of `vectors` vectors from
// `window`: pairs of vectors by pickFromTwo, then the halves of the window by the bit of `at`
// that tells them apart (a power-of-two lane count, as every build here has).
template <int vectors, class D, class VI>
HWY_INLINE hn::Vec<D> pickFromSplineWindow (D d, const float* window, VI at)
{
    constexpr int lanes = (int) hn::MaxLanes (d);
    if constexpr (vectors == 2)
        return pickFromTwo (d, hn::LoadU (d, window), hn::LoadU (d, window + lanes), at);
    else
    {
        constexpr int half = (vectors / 2) * lanes;
        constexpr int bit = half == 8 ? 3 : half == 16 ? 4 : half == 32 ? 5 : half == 64 ? 6 : 7;
        static_assert (half == 1 << bit, "a power-of-two window");
        return selectByBit<bit> (d, at, pickFromSplineWindow<vectors / 2> (d, window + half, at),
                                 pickFromSplineWindow<vectors / 2> (d, window, at));
    }
}

// Whether a window of `count` entries (a power of two) holds every lane's offset and every
// position x lies inside the row (0 ≤ x < limit; the caller has checked the row's end for the
// window's). On x86 the positions' whole entries come from the processor's truncation, which
// turns NaN and positions past 2^31 into −2^31, an offset no window holds, so a look at the
// signs is enough there (−0 is left to the gathered reads too: it never occurs, and reads alike).
template <int count, class D, class VI>
HWY_INLINE bool windowTakes (D d, VI offset, hn::Vec<D> x, hn::Vec<D> limit)
{
#if HWY_TARGET == HWY_AVX2
    (void) d;
    (void) limit;
    return _mm256_testz_si256 (offset.raw, _mm256_set1_epi32 (~(count - 1))) && _mm256_testz_ps (x.raw, x.raw);
#elif HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    (void) d;
    (void) limit;
    return (_mm512_test_epi32_mask (offset.raw, _mm512_set1_epi32 (~(count - 1)))
            | _mm512_movepi32_mask (_mm512_castps_si512 (x.raw)))
           == 0;
#else
    const hn::RebindToSigned<D> di;
    const auto inside = hn::And (hn::Ge (x, hn::Zero (d)), hn::Lt (x, limit));
    const auto within = hn::Eq (hn::And (offset, hn::Set (di, ~(count - 1))), hn::Zero (di));
    return hn::AllTrue (di, hn::And (hn::RebindMask (di, inside), within));
#endif
}

// The four entries of each lane's read from windows of `vectors` vectors: the one from the first
// lane's k, and the same shifted by 1, 2 and 3 entries, all picked at the same lanes. A lane whose
// phase has wrapped since the first lane's reads its entries a cycle on, in the guard, which
// holds the same values. False, leaving them, where some position lies outside the row, some
// read starts outside the window or the windows leave the row's guard.
template <int vectors, class D, class VI, class V>
HWY_INLINE bool splineWindow (D d, const float* row, std::size_t size, VI cycle, VI k, V x, V limit, V (&c)[4])
{
    const hn::RebindToSigned<D> di;
    const hn::RebindToUnsigned<D> du;
    constexpr int count = vectors * (int) hn::MaxLanes (d);
    const int32_t k0 = hn::GetLane (k);
    // k − k0, or a cycle on where that is negative: as unsigned numbers the smaller of the two
    // (a negative one is a large one, and neither wraps for k, k0 in 0..2^24).
    const auto back = hn::Sub (k, hn::Set (di, k0));
    const auto offset = hn::BitCast (di, hn::Min (hn::BitCast (du, back), hn::BitCast (du, hn::Add (back, cycle))));
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    // AVX-512's picks wait on their loads (a window's vectors for each entry, 64 bytes each):
    // where every lane's last entry too lies inside the window from k0, its vectors serve all four.
    {
        const auto last = hn::Add (offset, hn::Set (di, 3));
        if ((uint64_t) (uint32_t) k0 + count <= (uint64_t) size && windowTakes<count> (d, last, x, limit))
        {
            c[0] = pickFromSplineWindow<vectors> (d, row + k0, offset);
            c[1] = pickFromSplineWindow<vectors> (d, row + k0, hn::Add (offset, hn::Set (di, 1)));
            c[2] = pickFromSplineWindow<vectors> (d, row + k0, hn::Add (offset, hn::Set (di, 2)));
            c[3] = pickFromSplineWindow<vectors> (d, row + k0, last);
            return true;
        }
    }
#endif
    if (! ((uint64_t) (uint32_t) k0 + 3 + count <= (uint64_t) size && windowTakes<count> (d, offset, x, limit)))
        return false;
    for (int32_t i = 0; i < 4; ++i)
        c[i] = pickFromSplineWindow<vectors> (d, row + k0 + i, offset);
    return true;
}

// floor (c) as whole entries, for 0 ≤ c < 2^24 (where every position lands once outside ones
// are set to 0): the processor's truncation alone, without the library's care for values past
// the integers' range, which would cost a few steps a vector of every read.
template <class DI, class V>
HWY_INLINE hn::Vec<DI> wholeEntries (DI di, V c)
{
#if HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    (void) di;
    return hn::Vec<DI> { _mm512_cvttps_epi32 (c.raw) };
#elif HWY_TARGET == HWY_AVX2
    (void) di;
    return hn::Vec<DI> { _mm256_cvttps_epi32 (c.raw) };
#elif HWY_TARGET == HWY_SSE4
    (void) di;
    return hn::Vec<DI> { _mm_cvttps_epi32 (c.raw) };
#else
    return hn::ConvertTo (di, c);
#endif
}

#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// Four vectors whose 16-byte blocks each hold one lane's four entries (r0 the first lane of every
// block, r1 the second, …) turned into a vector for each entry: a 4 × 4 transpose in every block,
// by the processor's in-block interleaves.
template <class D, class V>
HWY_INLINE void entriesOfBlocks (D d, V r0, V r1, V r2, V r3, V (&e)[4])
{
    const hn::Repartition<double, D> dd;
    const auto low01 = hn::BitCast (dd, hn::InterleaveLower (d, r0, r1));
    const auto high01 = hn::BitCast (dd, hn::InterleaveUpper (d, r0, r1));
    const auto low23 = hn::BitCast (dd, hn::InterleaveLower (d, r2, r3));
    const auto high23 = hn::BitCast (dd, hn::InterleaveUpper (d, r2, r3));
    e[0] = hn::BitCast (d, hn::InterleaveLower (dd, low01, low23));
    e[1] = hn::BitCast (d, hn::InterleaveUpper (dd, low01, low23));
    e[2] = hn::BitCast (d, hn::InterleaveLower (dd, high01, high23));
    e[3] = hn::BitCast (d, hn::InterleaveUpper (dd, high01, high23));
}
#endif

#if HWY_TARGET == HWY_AVX2
// AVX2's eight lanes: each lane's four entries from k = floor (x) on in one 16-byte load, the
// loads turned into a vector for each entry (an 8 × 4 transpose): 25 steps a read at any step
// (a window of four vectors takes 30 in shuffles and selects, of eight 60), and no window to
// test. False, reading nothing, unless every position lies inside the row (0 ≤ x < limit).
template <class D, class V>
HWY_INLINE bool rowEntriesByLane (D d, const float* row, V x, V limit, V (&e)[4])
{
    // x < limit, and no sign: NaN and −0 are left to the gathered reads.
    const auto inside = _mm256_andnot_ps (x.raw, _mm256_cmp_ps (x.raw, limit.raw, _CMP_LT_OQ));
    if (_mm256_movemask_ps (inside) != 0xff)
        return false;
    alignas (32) uint32_t k[8]; // 0 ≤ k < size − 3: unsigned, so no step widens it to an address
    _mm256_store_si256 (reinterpret_cast<__m256i*> (k), wholeEntries (hn::RebindToSigned<D> {}, x).raw);
    const auto lanesAndFourOn = [&] (int lane) { // lane's entries in the low half, lane + 4's in the high
        return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm_loadu_ps (row + k[lane])),
                                     _mm_loadu_ps (row + k[lane + 4]), 1);
    };
    entriesOfBlocks (d, V { lanesAndFourOn (0) }, V { lanesAndFourOn (1) }, V { lanesAndFourOn (2) },
                     V { lanesAndFourOn (3) }, e);
    return true;
}
#elif HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
// The same for AVX-512's sixteen lanes, four lanes' loads to a vector (lane j, j + 4, j + 8 and
// j + 12 in its four quarters): 16 loads and 20 shuffles a read. A window of eight vectors costs
// 28 permutes and selects and 32 loads, so the widest spreads (and those no window holds, which
// would otherwise gather) read this way; a window of two or four vectors stays cheaper.
template <class D, class V>
HWY_INLINE bool rowEntriesByLane (D d, const float* row, V x, V limit, V (&e)[4])
{
    // x < limit, and no sign: NaN and −0 are left to the gathered reads.
    const auto inside = _mm512_cmp_ps_mask (x.raw, limit.raw, _CMP_LT_OQ)
                        & (__mmask16) ~_mm512_movepi32_mask (_mm512_castps_si512 (x.raw));
    if (inside != 0xffff)
        return false;
    alignas (64) uint32_t k[16]; // 0 ≤ k < size − 3: unsigned, so no step widens it to an address
    _mm512_store_si512 (reinterpret_cast<__m512i*> (k), wholeEntries (hn::RebindToSigned<D> {}, x).raw);
    const auto quarters = [&] (int lane) { // lane's entries in the first quarter, lane + 4's in the next, …
        __m512 r = _mm512_castps128_ps512 (_mm_loadu_ps (row + k[lane]));
        r = _mm512_insertf32x4 (r, _mm_loadu_ps (row + k[lane + 4]), 1);
        r = _mm512_insertf32x4 (r, _mm_loadu_ps (row + k[lane + 8]), 2);
        return _mm512_insertf32x4 (r, _mm_loadu_ps (row + k[lane + 12]), 3);
    };
    entriesOfBlocks (d, V { quarters (0) }, V { quarters (1) }, V { quarters (2) }, V { quarters (3) }, e);
    return true;
}
#endif

// The cubic B-spline of each lane's entries e at t (0 ≤ t < 1), each product and sum rounded
// as splineOne rounds it.
template <class D, class V>
HWY_INLINE V splineOfEntries (D d, const V (&e)[4], V t)
{
    const auto u = hn::Sub (hn::Set (d, 1.0f), t);
    const auto t2 = hn::Mul (t, t), u2 = hn::Mul (u, u);
    const auto three = hn::Set (d, 3.0f), six = hn::Set (d, 6.0f), four = hn::Set (d, 4.0f);
    const auto w0 = hn::Mul (u2, u), w3 = hn::Mul (t2, t);
    const auto w1 = hn::Add (hn::Mul (hn::Sub (hn::Mul (three, t), six), t2), four);
    const auto w2 = hn::Add (hn::Mul (hn::Sub (hn::Mul (three, u), six), u2), four);
    return hn::Add (hn::Add (hn::Mul (e[0], w0), hn::Mul (e[1], w1)), hn::Add (hn::Mul (e[2], w2), hn::Mul (e[3], w3)));
}

// splineOne a vector at a time. Positions close together (the phase moving by less than about
// 2, 4 or 8 entries a frame: all but the top notes) read their entries from a window of `window`
// vectors (splineWindowFor) by lane shuffles; others (and all where window is 0) gather them, each
// pair of entries in one 8-byte read. Where the window takes every lane, every position lies
// inside the row: none needs clearing before the read nor silencing after it. AVX2 loads each
// lane's entries instead of any window (rowEntriesByLane), AVX-512 instead of a window of eight
// vectors or a gather.
template <int window, class D, class V, class VI>
HWY_INLINE V splineLanes (D d, const float* row, std::size_t size, VI cycle, V x, V limit)
{
    const hn::RebindToSigned<D> di;
#if HWY_TARGET == HWY_AVX2
    constexpr bool byLane = true;
#elif HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
    constexpr bool byLane = window == 0 || window == 8;
#else
    constexpr bool byLane = false;
#endif
    if constexpr (byLane)
    {
        V lanes[4];
        if (rowEntriesByLane (d, row, x, limit, lanes))
            return splineOfEntries (d, lanes, hn::Sub (x, hn::ConvertTo (d, wholeEntries (di, x)))); // t exact
    }
    else if constexpr (window > 0)
    {
        const auto k = wholeEntries (di, x); // floor where the window takes them: x ≥ 0 there
        V e[4];
        if (splineWindow<window> (d, row, size, cycle, k, x, limit, e))
            return splineOfEntries (d, e, hn::Sub (x, hn::ConvertTo (d, k))); // t exact
    }
    const hn::Half<decltype (di)> dih;
    const hn::Repartition<uint64_t, D> du64;
    const hn::RebindToSigned<decltype (du64)> di64;
    const auto inside = hn::And (hn::Ge (x, hn::Zero (d)), hn::Lt (x, limit));
    const auto c = hn::IfThenElseZero (inside, x);
    const auto k = wholeEntries (di, c); // c ≥ 0: truncation is floor
    const auto* pairs = reinterpret_cast<const uint64_t*> (row);
    const auto gatherPairs = [&] (auto at)
    {
        const auto low =
            hn::BitCast (d, hn::GatherOffset (du64, pairs,
                                              hn::ShiftLeft<2> (hn::PromoteTo (di64, hn::LowerHalf (dih, at)))));
        const auto high =
            hn::BitCast (d, hn::GatherOffset (du64, pairs,
                                              hn::ShiftLeft<2> (hn::PromoteTo (di64, hn::UpperHalf (dih, at)))));
        return std::make_pair (hn::ConcatEven (d, high, low), hn::ConcatOdd (d, high, low));
    };
    V e[4];
    std::tie (e[0], e[1]) = gatherPairs (k);
    std::tie (e[2], e[3]) = gatherPairs (hn::Add (k, hn::Set (di, 2)));
    return hn::IfThenElseZero (inside, splineOfEntries (d, e, hn::Sub (c, hn::ConvertTo (d, k)))); // t exact
}
#endif

// The cache lines n frames of reads from `phase` on touch (wrapping within the row), asked for
// all at once before the reads: a voice's row has often left the nearest caches by its next
// block, and the read loop alone keeps only a few of those misses waiting at a time. A hint only.
inline void prefetchRowSpan (const RowRead& row, float phase, std::size_t n)
{
    constexpr int entriesPerLine = 16;
    const float from = row.rowStart + row.scale * (phase - std::floor (phase)) - 1.0f;
    const float span = std::fabs (row.step) * (float) n + 4.0f;
    if (! (from >= 0.0f && from < (float) row.size && span < 1.0e6f))
        return;
    const auto start = (std::size_t) from;
    const auto rowLength = (std::size_t) row.scale;
    const auto count = std::min ((std::size_t) span, rowLength);
    for (std::size_t e = 0; e < count + entriesPerLine; e += entriesPerLine)
    {
        std::size_t at = start + e;
        if (at >= rowLength)
            at -= rowLength;
        hwy::Prefetch (row.table + at);
    }
}

// One pass over a held row, each product and sum rounded as written: into out, the bits of
// reading the row into a buffer (weight 1 onto nothing), of the pulse's passes over it, and of
// the morph adding each weighted buffer (the first onto silence: + 0), with no buffer between.
// - row: w.row × (the row at the phase) + (onto ? out : 0);
// - pulse: w.pulse × (the saw at phase + duty (wrapped; half a cycle on without a duty) less the
//   saw at the phase, + 2·duty − 1 where a duty is given) + (onto ? out : 0);
// - rowAndPulse: the morph between the saw and the pulse, the row pass and then the pulse pass
//   onto it, from one read at the phase they share (two reads a frame instead of three).
// Its vectors read through a window of `window` vectors (splineLanes).
template <Form form, int window>
void weightedRowRun (const float* phase, const float* duty, const RowRead& row, Weights weight, bool onto, float* out,
                     std::size_t n)
{
    constexpr bool pulse = form != Form::row;
    const auto position = [&row] (float p) { return row.rowStart + row.scale * p; };
    const auto limit = (float) (row.size - 3);
    const auto readOne = [&] (float x) { return splineOne (row.table, x, limit); };
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const auto scaleV = hn::Set (d, row.scale), startV = hn::Set (d, row.rowStart);
    const auto rowWeight = hn::Set (d, weight.row), pulseWeight = hn::Set (d, weight.pulse);
    const auto pulseGain = hn::Set (d, row.pulseGain);
    const auto zero = hn::Zero (d), one = hn::Set (d, 1.0f), two = hn::Set (d, 2.0f), half = hn::Set (d, 0.5f);
    const auto low = hn::Set (d, 0.01f), high = hn::Set (d, 0.99f), limitV = hn::Set (d, limit);
    const auto cycle = hn::Set (hn::RebindToSigned<decltype (d)> {}, (int32_t) row.scale);
    if (n > 0)
    {
        prefetchRowSpan (row, phase[0], n);
        if constexpr (pulse)
            prefetchRowSpan (row, phase[0] + (duty != nullptr ? clampDuty (duty[0]) : 0.5f), n);
    }
    const std::size_t lanes = hn::Lanes (d);
    for (; i + lanes <= n; i += lanes)
    {
        const auto p = hn::LoadU (d, phase + i);
        const auto v =
            splineLanes<window> (d, row.table, row.size, cycle, hn::Add (startV, hn::Mul (scaleV, p)), limitV);
        auto sum = onto ? hn::LoadU (d, out + i) : zero;
        if constexpr (form != Form::pulse)
            sum = hn::Add (hn::Mul (v, rowWeight), sum);
        if constexpr (pulse)
        {
            auto dc = half;
            if (duty != nullptr)
            {
                const auto x = hn::LoadU (d, duty + i);
#if HWY_ARCH_X86
                // x86's max and min give their second operand where the first is not past it, NaN
                // included: the lanes of the selects below, in two steps instead of four.
                dc = hn::Min (hn::Max (x, low), high);
#else
                dc = hn::IfThenElse (hn::Gt (x, low), hn::IfThenElse (hn::Lt (x, high), x, high), low);
#endif
            }
            const auto q = hn::Add (p, dc);
            const auto wrapped = hn::Sub (q, hn::Floor (q));
            const auto r = hn::IfThenElseZero (hn::Lt (wrapped, one), wrapped);
            const auto second =
                splineLanes<window> (d, row.table, row.size, cycle, hn::Add (startV, hn::Mul (scaleV, r)), limitV);
            auto s = hn::Sub (second, v);
            if (duty != nullptr)
                s = hn::Add (s, hn::Sub (hn::Mul (two, dc), one));
            s = hn::Mul (s, pulseGain);
            sum = hn::Add (hn::Mul (s, pulseWeight), sum);
        }
        hn::StoreU (sum, d, out + i);
    }
#endif
    for (; i < n; ++i)
    {
        const float v = readOne (position (phase[i]));
        float sum = onto ? out[i] : 0.0f;
        if constexpr (form != Form::pulse)
            sum = v * weight.row + sum;
        if constexpr (pulse)
        {
            const float dc = duty != nullptr ? clampDuty (duty[i]) : 0.5f;
            float s = readOne (position (PhaseSum::wrap (phase[i] + dc))) - v;
            if (duty != nullptr)
                s += 2.0f * dc - 1.0f;
            s *= row.pulseGain;
            sum = s * weight.pulse + sum;
        }
        out[i] = sum;
    }
}

// weightedRowRun with the window its positions' spread allows, chosen once for the run. AVX2
// reads every lane's entries on its own at any spread (splineLanes): one run serves every step,
// and its reads of a held chord skip the choice, some ten steps a read.
template <Form form>
void weightedRowRunWithWindow (const float* phase, const float* duty, const RowRead& row, Weights weight, bool onto,
                               float* out, std::size_t n)
{
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_AVX2
    switch (splineWindowFor (hn::ScalableTag<float> {}, row.step))
    {
        case 2: return weightedRowRun<form, 2> (phase, duty, row, weight, onto, out, n);
        case 4: return weightedRowRun<form, 4> (phase, duty, row, weight, onto, out, n);
        case 8: return weightedRowRun<form, 8> (phase, duty, row, weight, onto, out, n);
        default: break;
    }
#endif
    weightedRowRun<form, 0> (phase, duty, row, weight, onto, out, n);
}

void weightedRow (const float* phase, const RowRead& row, float weight, bool onto, float* out, std::size_t n)
{
    weightedRowRunWithWindow<Form::row> (phase, nullptr, row, { weight, 0.0f }, onto, out, n);
}

// Each read's pass, one after another.
void readHeld (const WaveOscillator::HeldRead* const* reads, std::size_t count, std::size_t n)
{
    for (std::size_t k = 0; k < count; ++k)
    {
        const auto& r = *reads[k];
        switch (r.form)
        {
            case Form::row:
                weightedRowRunWithWindow<Form::row> (r.phase, nullptr, r.row, r.weight, r.onto, r.out, n);
                break;
            case Form::pulse:
                weightedRowRunWithWindow<Form::pulse> (r.phase, r.duty, r.row, r.weight, r.onto, r.out, n);
                break;
            case Form::rowAndPulse:
                weightedRowRunWithWindow<Form::rowAndPulse> (r.phase, r.duty, r.row, r.weight, r.onto, r.out, n);
                break;
        }
    }
}
} // namespace WaveOscillatorKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace WaveOscillatorKernels
{
HWY_EXPORT (sineOfPhases);
HWY_EXPORT (weightedRow);
HWY_EXPORT (readHeld);

void sineOfPhases (const float* phase, float* out, std::size_t n)
{
    PEXIS_DYNAMIC_DISPATCH (sineOfPhases) (phase, out, n);
}

void weightedRow (const float* phase, const RowRead& row, float weight, bool onto, float* out, std::size_t n)
{
    PEXIS_DYNAMIC_DISPATCH (weightedRow) (phase, row, weight, onto, out, n);
}
} // namespace WaveOscillatorKernels

namespace Vec = VornakDSP::Vec;

void WaveOscillator::readHeld (const HeldRead* const* reads, std::size_t count, std::size_t n) noexcept
{
    if (count > 0)
        PEXIS_DYNAMIC_DISPATCH (WaveOscillatorKernels::readHeld) (reads, count, std::min (n, Vec::workBufferSize));
}
#endif // HWY_ONCE
