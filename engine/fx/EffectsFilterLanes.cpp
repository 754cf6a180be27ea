// The effect filter's kernels, built once per processor family (the widest is chosen at the first
// call, VectorOps.h): sections stepped side by side, in pairs, in vector lanes, and in rows of eight.

#include "engine/fx/EffectsFilterLanes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/fx/EffectsFilterLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

#include "foundation/LanesKit.h"

HWY_BEFORE_NAMESPACE();
namespace EffectsFilterLanes::HWY_NAMESPACE
{
// N independent sections, each on its own buffer, stepped in one loop: their recursions overlap
// instead of each waiting out its own latency. The plain builds' form, and odd counts'; vector
// builds put even counts two to a vector (runPairsSideBySide).
// Section s reads in[s] and writes out[s] (the same buffer, or one that does not overlap it).
template <int N>
void runSideBySide (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    BiquadLane l[N];
    for (int s = 0; s < N; ++s)
        l[s] = lanes[s];
    for (std::size_t i = 0; i < n; ++i)
        for (int s = 0; s < N; ++s)
            out[s][i] = l[s].step (in[s][i]);
    for (int s = 0; s < N; ++s)
        lanes[s] = l[s];
}

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
namespace hn = hwy::HWY_NAMESPACE;

// L sections side by side, one per lane: BiquadLane::step's operations, in its order, in each.
template <std::size_t L>
struct SectionLanes
{
    using Tag = hn::FixedTag<double, L>;
    using V = hn::Vec<Tag>;
    V b0, b1, b2, a1, a2, x1, x2, y1, y2;

    SectionLanes() = default;
    // Takes the L sections from l[0] to l[L − 1].
    explicit SectionLanes (const BiquadLane* l)
        : b0 (gather (l, &BiquadLane::b0)), b1 (gather (l, &BiquadLane::b1)), b2 (gather (l, &BiquadLane::b2)),
          a1 (gather (l, &BiquadLane::a1)), a2 (gather (l, &BiquadLane::a2)), x1 (gather (l, &BiquadLane::x1)),
          x2 (gather (l, &BiquadLane::x2)), y1 (gather (l, &BiquadLane::y1)), y2 (gather (l, &BiquadLane::y2))
    {}

    // The lanes pass through small arrays on the stack by unaligned loads and stores: eight
    // doubles fill a 64-byte vector, and a stack array's alignment past 16 bytes is not kept
    // everywhere (Windows' stack, a sanitizer's frames).
    static V gather (const BiquadLane* l, double BiquadLane::*field)
    {
        double v[L];
        for (std::size_t k = 0; k < L; ++k)
            v[k] = l[k].*field;
        return hn::LoadU (Tag(), v);
    }

    static void scatter (V v, BiquadLane* l, double BiquadLane::*field)
    {
        double w[L];
        hn::StoreU (v, Tag(), w);
        for (std::size_t k = 0; k < L; ++k)
            l[k].*field = w[k];
    }

    void store (BiquadLane* l) const
    {
        scatter (x1, l, &BiquadLane::x1);
        scatter (x2, l, &BiquadLane::x2);
        storeOutputs (l);
    }

    void storeOutputs (BiquadLane* l) const
    {
        scatter (y1, l, &BiquadLane::y1);
        scatter (y2, l, &BiquadLane::y2);
    }

    // The outputs in double; a float conversion rounds them as step does.
    V stepWide (V x)
    {
        const Tag d;
        auto y =
            hn::Sub (hn::Sub (hn::Add (hn::Add (hn::Mul (b0, x), hn::Mul (b1, x1)), hn::Mul (b2, x2)), hn::Mul (a1, y1)),
                     hn::Mul (a2, y2));
        // The ceiling almost never bites: asking first keeps its selects off the recursion's path.
        const auto ceiling = hn::Set (d, BiquadLimits::runawayLevel);
        const auto floor = hn::Neg (ceiling);
        if (! hn::AllFalse (d, hn::Or (hn::Gt (y, ceiling), hn::Lt (y, floor))))
            y = hn::IfThenElse (hn::Gt (y, ceiling), ceiling, hn::IfThenElse (hn::Lt (y, floor), floor, y));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // The outputs rounded to float, as step returns them, back in double for what follows.
    V step (V x) { return hn::PromoteTo (Tag(), hn::DemoteTo (hn::Rebind<float, Tag>(), stepWide (x))); }

    // Sample i of in[0] to in[L − 1], one per lane.
    static V load (const float* const* in, std::size_t i)
    {
        double v[L];
        for (std::size_t k = 0; k < L; ++k)
            v[k] = in[k][i];
        return hn::LoadU (Tag(), v);
    }

    // Lane k rounded to float into out[k][i].
    static void storeRounded (V y, float* const* out, std::size_t i)
    {
        double w[L];
        hn::StoreU (y, Tag(), w);
        for (std::size_t k = 0; k < L; ++k)
            out[k][i] = (float) w[k];
    }
};
using SectionPair = SectionLanes<2>;
#endif

// Two pairs of sections in series, first[k] then second[k] on data[k]. Each section's recursion
// waits on its own last output; one pair alone leaves the processor idle for most of every sample,
// and two pairs side by side in vector lanes cost about what one costs alone.
void runPairsInSeries (BiquadLane* first, BiquadLane* second, float* const* data, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    SectionPair a (first), b (second);
    for (std::size_t i = 0; i < n; ++i)
        SectionPair::storeRounded (b.stepWide (a.step (SectionPair::load (data, i))), data, i);
    a.store (first);
    b.store (second);
#else
    float* x0 = data[0];
    float* x1 = data[1];
    for (std::size_t i = 0; i < n; ++i)
    {
        x0[i] = second[0].step (first[0].step (x0[i]));
        x1[i] = second[1].step (first[1].step (x1[i]));
    }
#endif
}

// Two, four or six independent sections: four to a vector where the processor has four double
// lanes, else two; the scalar steps' operations, lane by lane.
template <int N>
void runPairsSideBySide (BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    static_assert (N == 2 || N == 4 || N == 6, "sections go two or four to a vector");
#if HWY_MAX_BYTES >= 32
    using Wide = SectionLanes<4>;
    if constexpr (N >= 4)
    {
        // A group of four and, for six, a pair beside it: two recursions a frame instead of three.
        Wide q (lanes);
        if constexpr (N == 4)
        {
            for (std::size_t i = 0; i < n; ++i)
                Wide::storeRounded (q.stepWide (Wide::load (in, i)), out, i);
        }
        else
        {
            SectionPair p (lanes + 4);
            for (std::size_t i = 0; i < n; ++i)
            {
                Wide::storeRounded (q.stepWide (Wide::load (in, i)), out, i);
                SectionPair::storeRounded (p.stepWide (SectionPair::load (in + 4, i)), out + 4, i);
            }
            p.store (lanes + 4);
        }
        q.store (lanes);
        return;
    }
#endif
    SectionPair first (lanes);
    if constexpr (N == 2)
    {
        for (std::size_t i = 0; i < n; ++i)
            SectionPair::storeRounded (first.stepWide (SectionPair::load (in, i)), out, i);
    }
    else if constexpr (N == 4)
    {
        SectionPair second (lanes + 2);
        for (std::size_t i = 0; i < n; ++i)
        {
            SectionPair::storeRounded (first.stepWide (SectionPair::load (in, i)), out, i);
            SectionPair::storeRounded (second.stepWide (SectionPair::load (in + 2, i)), out + 2, i);
        }
        second.store (lanes + 2);
    }
    else
    {
        SectionPair second (lanes + 2), third (lanes + 4);
        for (std::size_t i = 0; i < n; ++i)
        {
            SectionPair::storeRounded (first.stepWide (SectionPair::load (in, i)), out, i);
            SectionPair::storeRounded (second.stepWide (SectionPair::load (in + 2, i)), out + 2, i);
            SectionPair::storeRounded (third.stepWide (SectionPair::load (in + 4, i)), out + 4, i);
        }
        second.store (lanes + 2);
        third.store (lanes + 4);
    }
    first.store (lanes);
#else
    runSideBySide<N> (lanes, in, out, n);
#endif
}

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// runBesidePairs with the eight first sections L to a vector.
template <std::size_t L>
void runEight (BiquadLane* lanes, BiquadLane* second, const float* const* in, float* const* out, std::size_t n)
{
    using Group = SectionLanes<L>;
    using Tag = typename Group::Tag;
    const hn::Rebind<float, Tag> f;
    const SectionPair::Tag d2;
    constexpr std::size_t groups = 8 / L;
    Group first[groups];
    for (std::size_t k = 0; k < groups; ++k)
        first[k] = Group (lanes + k * L);
    SectionPair last (second);
    for (std::size_t i = 0; i < n; ++i)
    {
        alignas (64) float x[8];
        for (std::size_t s = 0; s < 8; ++s)
            x[s] = in[s][i];
        alignas (64) double y[8];
        for (std::size_t k = 0; k < groups; ++k)
            hn::Store (first[k].stepWide (hn::PromoteTo (Tag(), hn::Load (f, x + k * L))), Tag(), y + k * L);
        for (std::size_t s = 0; s < 6; ++s)
            out[s][i] = (float) y[s];
        // The pairs' first outputs rounded to float, as the second sections hear them.
        const auto heard =
            hn::PromoteTo (d2, hn::DemoteTo (hn::Rebind<float, SectionPair::Tag>(), hn::Load (d2, y + 6)));
        SectionPair::storeRounded (last.stepWide (heard), out + 6, i);
    }
    for (std::size_t k = 0; k < groups; ++k)
        first[k].store (lanes + k * L);
    last.store (second);
}
#endif

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128 && HWY_MAX_BYTES >= 32
using EightFloats = hn::FixedTag<float, 8>;
using Tag2Floats = hn::Rebind<float, SectionPair::Tag>;
namespace Lanes = VornakDSP::Vec::HWY_NAMESPACE;

// The output held at the ceiling, as BiquadLane::step holds it (a NaN passes).
template <class D>
HWY_INLINE hn::Vec<D> heldAtCeiling (D d, hn::Vec<D> y)
{
    const auto ceiling = hn::Set (d, BiquadLimits::runawayLevel);
    return hn::IfThenElse (hn::Gt (y, ceiling), ceiling,
                           hn::IfThenElse (hn::Lt (y, hn::Neg (ceiling)), hn::Neg (ceiling), y));
}

// One step of L sections side by side (first sections on a row's floats, exact in double; second
// sections on the first ones' rounded outputs), without the ceiling when Limit is false.
// BiquadLane::step's operations, in its order, in each lane. The new input and output go over the
// older ones: the caller swaps the memories' roles from one frame to the next.
template <bool Limit, class V, std::size_t L>
HWY_INLINE V stepSections (const SectionLanes<L>& s, V x, V& olderX, V newerX, V& olderY, V newerY)
{
    auto y = hn::Sub (hn::Sub (hn::Add (hn::Add (hn::Mul (s.b0, x), hn::Mul (s.b1, newerX)), hn::Mul (s.b2, olderX)),
                               hn::Mul (s.a1, newerY)),
                      hn::Mul (s.a2, olderY));
    if constexpr (Limit)
        y = heldAtCeiling (typename SectionLanes<L>::Tag(), y);
    olderX = x;
    olderY = y;
    return y;
}

// f (k) for every k below N, k a constant: arrays indexed only by constants stay in registers.
template <class F, std::size_t... K>
HWY_INLINE void forEachIndex (F& f, std::index_sequence<K...>)
{
    (f (std::integral_constant<std::size_t, K>()), ...);
}

template <std::size_t N, class F>
HWY_INLINE void forEachGroup (F&& f)
{
    forEachIndex (f, std::make_index_sequence<N>());
}

// The magnitudes of floats as integers, which order as the magnitudes do (a NaN above them all).
template <class D>
HWY_INLINE hn::Vec<hn::RebindToSigned<D>> magnitudeBits (D, hn::Vec<D> v)
{
    const hn::RebindToSigned<D> di;
    return hn::And (hn::BitCast (di, v), hn::Set (di, 0x7fffffff));
}

// Rows 2 to m + 1 of x through the eight first sections and the pair's second sections into rows
// 0 to m − 1 of y (rows 0 and 1 of x are the two frames before). Without Limit no output is held
// at the ceiling: the return says whether every output stayed within it; where not (or where an
// output is a NaN, which the ceiling would have passed), the sections are left as they came and
// the owner runs the rows again with Limit.
template <bool Limit, std::size_t L>
bool stepRows (SectionLanes<L>* firstSections, SectionPair& secondSections, const float (*x)[8], float (*y)[8],
               std::size_t m)
{
    using Group = SectionLanes<L>;
    using V = typename Group::V;
    using V2 = SectionPair::V;
    constexpr std::size_t groups = 8 / L;
    const Tag2Floats f2;
    // The memories in variables of their own, which the compiler keeps in registers: as members
    // of sections that the rows' stores could reach, as far as it can tell, each new output would
    // also go to memory. The coefficients are only read, straight from the sections. Each row's
    // inputs are widened once and kept as the next two frames' input memory (rows 0 and 1 hold
    // the two frames before).
    V y1[groups], y2[groups], x1[groups], x2[groups];
    const typename Group::Tag d;
    const hn::Rebind<float, typename Group::Tag> f;
    const auto in = [&] (std::size_t row, std::size_t k) { return hn::PromoteTo (d, hn::Load (f, x[row] + k * L)); };
    forEachGroup<groups> (
        [&] (auto k)
        {
            y1[k] = firstSections[k].y1;
            y2[k] = firstSections[k].y2;
            x1[k] = in (1, k);
            x2[k] = in (0, k);
        });
    const SectionPair& last = secondSections;
    V2 lastX1 = last.x1, lastX2 = last.x2, lastY1 = last.y1, lastY2 = last.y2;
    // The pairs' first outputs leave no trace in the rows: their magnitudes are gathered here.
    auto heardMost = hn::Zero (hn::RebindToSigned<Tag2Floats>());
    // Frame j; Swapped: the memories' roles swapped (y2 holds the newest output, y1 the older),
    // as every second frame finds them, so no memory moves from one to the other.
    const auto frame = [&] (std::size_t j, auto swapped)
    {
        constexpr bool Swapped = decltype (swapped)::value;
        forEachGroup<groups> (
            [&] (auto k)
            {
                const auto out =
                    stepSections<Limit> (firstSections[k], in (j + 2, k), Swapped ? x1[k] : x2[k],
                                         Swapped ? x2[k] : x1[k], Swapped ? y1[k] : y2[k], Swapped ? y2[k] : y1[k]);
                hn::Store (hn::DemoteTo (f, out), f, y[j] + k * L);
            });
        // The pairs' first outputs, rounded to float, are what the second sections hear; the
        // second outputs take their place in the row.
        const auto heardFloats = hn::Load (f2, y[j] + 6);
        if constexpr (! Limit)
            heardMost = hn::Max (heardMost, magnitudeBits (f2, heardFloats));
        const auto out =
            stepSections<Limit> (last, hn::PromoteTo (SectionPair::Tag(), heardFloats), Swapped ? lastX1 : lastX2,
                                 Swapped ? lastX2 : lastX1, Swapped ? lastY1 : lastY2, Swapped ? lastY2 : lastY1);
        hn::Store (hn::DemoteTo (f2, out), f2, y[j] + 6);
    };
    std::size_t j = 0;
    for (; j + 2 <= m; j += 2)
    {
        frame (j, std::false_type {});
        frame (j + 1, std::true_type {});
    }
    // After an odd count the memories' roles stay swapped; they go back in place as they are stored.
    const bool swapped = j < m;
    if (swapped)
        frame (j, std::false_type {});
    if constexpr (! Limit)
    {
        // An output beyond the ceiling in double lies at or beyond it once rounded to float (the
        // ceiling is a float), so the rows' magnitudes tell: one pass over them costs less than
        // a comparison of every output as it comes.
        const EightFloats f;
        const hn::RebindToSigned<EightFloats> di;
        auto most = hn::Zero (di);
        const auto take = [&] (std::size_t r) { most = hn::Max (most, magnitudeBits (f, hn::Load (f, y[r]))); };
        std::size_t r = 0;
        for (; r + 4 <= m; r += 4)
        {
            take (r);
            take (r + 1);
            take (r + 2);
            take (r + 3);
        }
        for (; r < m; ++r)
            take (r);
        // The ceiling's own bits, less one: a magnitude above that reached the ceiling.
        const float ceiling = static_cast<float> (BiquadLimits::runawayLevel);
        std::int32_t below;
        std::memcpy (&below, &ceiling, sizeof below);
        --below;
        const hn::RebindToSigned<Tag2Floats> di2;
        if (! hn::AllFalse (di, hn::Gt (most, hn::Set (di, below)))
            || ! hn::AllFalse (di2, hn::Gt (heardMost, hn::Set (di2, below))))
            return false;   // the owner's sections keep the memories the rows started from
    }
    forEachGroup<groups> (
        [&] (auto k)
        {
            firstSections[k].y1 = swapped ? y2[k] : y1[k];
            firstSections[k].y2 = swapped ? y1[k] : y2[k];
        });
    secondSections.x1 = swapped ? lastX2 : lastX1;
    secondSections.x2 = swapped ? lastX1 : lastX2;
    secondSections.y1 = swapped ? lastY2 : lastY1;
    secondSections.y2 = swapped ? lastY1 : lastY2;
    return true;
}

// runEight with the frames moved through rows of eight, a chunk at a time: one load and one
// store a frame for each vector of sections, where lane-by-lane moves would cost one per lane.
// The first sections' input memory is the rows themselves. The ceiling almost never bites: a
// chunk runs without it and runs again from its starting memories if any output passed it.
template <std::size_t L>
void runEightInRows (BiquadLane* lanes, BiquadLane* second, const float* const* in, float* const* out, std::size_t n)
{
    using Group = SectionLanes<L>;
    constexpr std::size_t groups = 8 / L;
    Group first[groups];
    for (std::size_t k = 0; k < groups; ++k)
        first[k] = Group (lanes + k * L);
    SectionPair last (second);
    constexpr std::size_t chunk = 64;
    // Rows 0 and 1: the two frames before the chunk. A section's inputs are floats (promoted),
    // so its memory of them is exact as floats.
    alignas (64) float x[chunk + 2][8];
    alignas (64) float y[chunk][8];
    for (std::size_t s = 0; s < 8; ++s)
    {
        x[0][s] = static_cast<float> (lanes[s].x2);
        x[1][s] = static_cast<float> (lanes[s].x1);
    }
    for (std::size_t start = 0; start < n; start += chunk)
    {
        const auto m = std::min (chunk, n - start);
        Lanes::gatherEight (in, start, m, x + 2);
        if (! stepRows<false> (first, last, x, y, m))
            stepRows<true> (first, last, x, y, m);
        Lanes::scatterEight (y, start, m, out);
        std::memcpy (x[0], x[m], sizeof x[0]);
        std::memcpy (x[1], x[m + 1], sizeof x[1]);
    }
    for (std::size_t k = 0; k < groups; ++k)
    {
        for (std::size_t s = 0; s < L; ++s)
        {
            lanes[k * L + s].x2 = x[0][k * L + s];
            lanes[k * L + s].x1 = x[1][k * L + s];
        }
        first[k].storeOutputs (lanes + k * L);
    }
    last.store (second);
}
#endif

// Six independent sections (lanes[0..5], in[s] to out[s]) and two pairs in series (lanes[6 + k]
// then second[k], in[6 + k] to out[6 + k]) in one loop: the eight first sections side by side,
// as many to a vector as the processor has double lanes, and the two second sections in a pair
// beside them. The separate runs' operations, in their order, on every section.
void runBesidePairs (BiquadLane* lanes, BiquadLane* second, const float* const* in, float* const* out, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
#if HWY_MAX_BYTES >= 64
    runEightInRows<8> (lanes, second, in, out, n);
#elif HWY_MAX_BYTES >= 32
    runEightInRows<4> (lanes, second, in, out, n);
#else
    runEight<2> (lanes, second, in, out, n);
#endif
#else
    for (std::size_t i = 0; i < n; ++i)
    {
        for (std::size_t s = 0; s < 6; ++s)
            out[s][i] = lanes[s].step (in[s][i]);
        for (std::size_t k = 0; k < 2; ++k)
            out[6 + k][i] = second[k].step (lanes[6 + k].step (in[6 + k][i]));
    }
#endif
}

// One to six sections, by count: the even counts in vectors, the odd ones one section at a time.
void runCount (std::size_t count, BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    switch (count)
    {
        case 1: runSideBySide<1> (lanes, in, out, n); break;
        case 2: runPairsSideBySide<2> (lanes, in, out, n); break;
        case 3: runSideBySide<3> (lanes, in, out, n); break;
        case 4: runPairsSideBySide<4> (lanes, in, out, n); break;
        case 5: runSideBySide<5> (lanes, in, out, n); break;
        case 6: runPairsSideBySide<6> (lanes, in, out, n); break;
        default: break;
    }
}
} // namespace EffectsFilterLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace EffectsFilterLanes
{
HWY_EXPORT (runCount);
HWY_EXPORT (runPairsInSeries);
HWY_EXPORT (runBesidePairs);

void runCount (std::size_t count, BiquadLane* lanes, const float* const* in, float* const* out, std::size_t n)
{
    PEXIS_DYNAMIC_DISPATCH (runCount) (count, lanes, in, out, n);
}

void runPairsInSeries (BiquadLane* first, BiquadLane* second, float* const* data, std::size_t n)
{
    PEXIS_DYNAMIC_DISPATCH (runPairsInSeries) (first, second, data, n);
}

void runBesidePairs (BiquadLane* lanes, BiquadLane* second, const float* const* in, float* const* out, std::size_t n)
{
    PEXIS_DYNAMIC_DISPATCH (runBesidePairs) (lanes, second, in, out, n);
}
} // namespace EffectsFilterLanes
#endif
