#include "engine/sources/PhaseSum.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/PhaseSum.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace PhaseSum::HWY_NAMESPACE
{
// Cycles per sample (PhaseSum::increment).
void phaseIncrements (const float* frequency, double rate, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = PhaseSum::increment (frequency[i], rate);
}

// The serial sums of `count` chains side by side, one a lane: p + d, less 1 where that reaches 1,
// frame after frame. For a phase in [0, 1) and an increment in [0, 0.5) these are exactly step()'s
// operations (the sum stays in [0, 1.5)). The arrays are padded to a whole number of
// vector pairs (at most 16 lanes a vector); two vectors go at once, so that their steps overlap.
void stepChains (float* phase, const float* increment, std::size_t count, std::size_t n)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::CappedTag<float, 16> d;
    const std::size_t lanes = hn::Lanes (d);
    const auto one = hn::Set (d, 1.0f);
    const auto step = [&one] (auto p, auto increments)
    {
        const auto x = hn::Add (p, increments);
        return hn::IfThenElse (hn::Ge (x, one), hn::Sub (x, one), x);
    };
    for (std::size_t c = 0; c < count; c += 2 * lanes)
    {
        auto p0 = hn::LoadU (d, phase + c), p1 = hn::LoadU (d, phase + c + lanes);
        const auto d0 = hn::LoadU (d, increment + c), d1 = hn::LoadU (d, increment + c + lanes);
        for (std::size_t i = 0; i < n; ++i)
        {
            p0 = step (p0, d0);
            p1 = step (p1, d1);
        }
        hn::StoreU (p0, d, phase + c);
        hn::StoreU (p1, d, phase + c + lanes);
    }
}

#if HWY_TARGET != HWY_SCALAR
// rows[f] holds frame f of L chains (a lane each; L = the vector's lanes, 4 or 8): stores chain
// k's L frames, a column, at out[k] + at for the first `chains` columns (none where out[k] is
// null). The in-register transpose moves floats, never rounds them. `every`: all L columns are
// stored (the usual full vector of chains, each keeping its phases), with no test per column.
template <bool every, class D, class V>
HWY_INLINE void storeColumns (D d, V* rows, float* const* out, std::size_t chains, std::size_t at)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::Repartition<uint64_t, D> d64;
    constexpr std::size_t L = hn::MaxLanes (D());
    static_assert (L == 4 || L == 8, "other widths step one frame at a time (sumChainGroup)");
    V columns[L];
    // Pairs of frames interleaved, then pairs of pairs (as 64-bit lanes): within each 128-bit
    // block that is a 4 × 4 transpose.
    for (std::size_t q = 0; q < L; q += 4)
    {
        const auto t0 = hn::BitCast (d64, hn::InterleaveLower (d, rows[q], rows[q + 1]));
        const auto t1 = hn::BitCast (d64, hn::InterleaveUpper (d, rows[q], rows[q + 1]));
        const auto t2 = hn::BitCast (d64, hn::InterleaveLower (d, rows[q + 2], rows[q + 3]));
        const auto t3 = hn::BitCast (d64, hn::InterleaveUpper (d, rows[q + 2], rows[q + 3]));
        columns[q] = hn::BitCast (d, hn::InterleaveLower (d64, t0, t2));
        columns[q + 1] = hn::BitCast (d, hn::InterleaveUpper (d64, t0, t2));
        columns[q + 2] = hn::BitCast (d, hn::InterleaveLower (d64, t1, t3));
        columns[q + 3] = hn::BitCast (d, hn::InterleaveUpper (d64, t1, t3));
    }
    if constexpr (L == 8)
    {
        // Frames 0–3 of chains 0–3 and 4–7 lie in the low blocks, frames 4–7 in the high ones.
        for (std::size_t k = 0; k < 4; ++k)
        {
            if (every || (k < chains && out[k] != nullptr))
                hn::StoreU (hn::ConcatLowerLower (d, columns[4 + k], columns[k]), d, out[k] + at);
            if (every || (k + 4 < chains && out[k + 4] != nullptr))
                hn::StoreU (hn::ConcatUpperUpper (d, columns[4 + k], columns[k]), d, out[k + 4] + at);
        }
    }
    else
    {
        for (std::size_t k = 0; k < std::min (chains, L); ++k)
            if (every || out[k] != nullptr)
                hn::StoreU (columns[k], d, out[k] + at);
    }
}
#endif

// The serial sums of up to G × L chains side by side as stepChains takes them (L a vector's
// lanes), every phase kept: chain c's phase after frame i goes to out[c][i]. The G vectors step
// together, so that their steps overlap; frames go a vector's lanes at a time, stored through an
// in-register transpose, the last few one at a time. The arrays are padded to G × L.
template <std::size_t G, class D>
HWY_INLINE void sumChainGroup (D d, float* phase, const float* increment, float* const* out, std::size_t count,
                               std::size_t n)
{
    namespace hn = hwy::HWY_NAMESPACE;
    using V = hn::Vec<D>;
    constexpr std::size_t L = hn::MaxLanes (D());
    const auto one = hn::Set (d, 1.0f);
    const auto step = [&one] (V p, V increments)
    {
        const auto x = hn::Add (p, increments);
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4
        // Where a select reads the sign bit of its mask, x − 1 is its own mask: it is negative
        // exactly where x < 1 (never −0, and a NaN keeps x's sign), which saves the compare.
        const auto wrapped = hn::Sub (x, one);
        return hn::IfNegativeThenElse (wrapped, x, wrapped);
#elif HWY_TARGET == HWY_AVX3 || HWY_TARGET == HWY_AVX3_DL
        // The same on AVX-512's eight-lane vectors, by AVX2's blend on the sign: the library's
        // select goes through a mask register, a longer wait in a chain that waits every frame.
        const auto wrapped = hn::Sub (x, one);
        return V { _mm256_blendv_ps (wrapped.raw, x.raw, wrapped.raw) };
#else
        return hn::IfThenElse (hn::Ge (x, one), hn::Sub (x, one), x);
#endif
    };
    V p[G], increments[G];
    std::size_t chains[G];
    [[maybe_unused]] bool every[G]; // used where frames go a vector at a time
    for (std::size_t g = 0; g < G; ++g)
    {
        p[g] = hn::LoadU (d, phase + g * L);
        increments[g] = hn::LoadU (d, increment + g * L);
        chains[g] = count > g * L ? std::min (count - g * L, L) : 0;
        every[g] = chains[g] == L
                   && std::all_of (out + g * L, out + (g + 1) * L, [] (const float* o) { return o != nullptr; });
    }
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    if constexpr (L == 4 || L == 8)
    {
        for (; i + L <= n; i += L)
        {
            V rows[G][L];
            for (std::size_t f = 0; f < L; ++f)
                for (std::size_t g = 0; g < G; ++g)
                    rows[g][f] = p[g] = step (p[g], increments[g]);
            for (std::size_t g = 0; g < G; ++g)
                if (every[g])
                    storeColumns<true> (d, rows[g], out + g * L, L, i);
                else if (chains[g] > 0)
                    storeColumns<false> (d, rows[g], out + g * L, chains[g], i);
        }
    }
#endif
    HWY_ALIGN float lane[L];
    for (; i < n; ++i)
        for (std::size_t g = 0; g < G; ++g)
        {
            p[g] = step (p[g], increments[g]);
            hn::Store (p[g], d, lane);
            for (std::size_t k = 0; k < chains[g]; ++k)
                if (out[g * L + k] != nullptr)
                    out[g * L + k][i] = lane[k];
        }
    for (std::size_t g = 0; g < G; ++g)
        hn::StoreU (p[g], d, phase + g * L);
}

// sumChainGroup over `count` chains, up to four vectors at a time (the arrays padded to a whole
// number of vectors, and to four where more than three are taken).
void sumChains (float* phase, const float* increment, float* const* out, std::size_t count, std::size_t n)
{
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::CappedTag<float, 8> d;
    constexpr std::size_t L = hn::MaxLanes (decltype (d)());
    for (std::size_t c = 0; c < count; c += 4 * L)
    {
        const std::size_t m = std::min (count - c, 4 * L);
        if (m > 3 * L)
            sumChainGroup<4> (d, phase + c, increment + c, out + c, m, n);
        else if (m > 2 * L)
            sumChainGroup<3> (d, phase + c, increment + c, out + c, m, n);
        else if (m > L)
            sumChainGroup<2> (d, phase + c, increment + c, out + c, m, n);
        else
            sumChainGroup<1> (d, phase + c, increment + c, out + c, m, n);
    }
}

// Whether every element equals the first (never when it is NaN).
bool holdsFirstValue (const float* x, std::size_t n)
{
    const float first = n > 0 ? x[0] : 0.0f;
    int32_t differs = 0; // no early exit, so that the check vectorises
    for (std::size_t i = 0; i < n; ++i)
        differs |= (int32_t) (x[i] != first);
    return differs == 0;
}
} // namespace PhaseSum::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace PhaseSum
{
HWY_EXPORT (phaseIncrements);
HWY_EXPORT (holdsFirstValue);
HWY_EXPORT (stepChains);
HWY_EXPORT (sumChains);

namespace
{
// One sample of the running phase sum, for a finite increment.
inline float step (float p, float increment) noexcept
{
    const float x = p + increment;
    return (x >= 0.0f && x < 2.0f) ? (x >= 1.0f ? x - 1.0f : x) : wrap (x);
}

// 2^k for a whole k in −126..127.
inline float powerOfTwo (int32_t k) noexcept
{
    const auto bits = (uint32_t) (k + 127) << 23;
    float f;
    std::memcpy (&f, &bits, sizeof f);
    return f;
}

// out[j] = p + (j + 1) × step, j = 0..m−1. Inline: most runs are short.
inline void fillRun (float p, float stepSize, float* out, std::size_t m) noexcept
{
    const auto count = (int32_t) m;
    for (int32_t j = 0; j < count; ++j)
        out[j] = p + (float) (j + 1) * stepSize;
}

/*
    The running sum for an increment d that holds through the block, as runs of exact products
    where the serial sum adds one sample after another; the same floats come out.

    Within a binade [2^e, 2^(e+1)) the floats are the multiples of u = 2^(e−23): p = a·u with
    2^23 ≤ a < 2^24, and p + d = (a + d/u)·u. While that sum stays below 2^(e+1) it rounds to the
    nearest multiple of u, (a + K)·u, K the whole number nearest d/u: the same K from every p of the
    binade, unless d/u lies exactly halfway between two (then the tie goes to the even multiple,
    which depends on a; such a binade is summed one sample at a time). So while a + j·K < 2^24 the
    serial sum gives p + j·K·u, and p + (float) j × (K·u) forms it exactly: the product needs fewer
    than 24 bits and the sum is a float of the binade. Every step that may leave the binade (up, or
    past 1 where the phase wraps) is taken one at a time as the serial sum takes it, and so are the
    low binades, which the phase crosses in a few samples each.

    Needs 2^−20 ≤ d < 0.5, so that every binade met has d/u ≥ 16, far from the denormal range.
    Without `writes` no phase is stored: a run then costs one product, however long it is.
*/
template <bool writes>
float sumSteadyPhases (float p, float d, float* phase, std::size_t n) noexcept
{
    const auto keep = [=] ([[maybe_unused]] std::size_t i, [[maybe_unused]] float value)
    {
        if constexpr (writes)
            phase[i] = value;
    };
    // Runs start at the lowest binade in which the phase stays for 8 samples or more: the
    // smallest power of two at or above 16·d, within 2^−20 … 0.5.
    uint32_t dBits;
    const float sixteenD = 16.0f * d;
    std::memcpy (&dBits, &sixteenD, sizeof dBits);
    const auto dExponent = (int32_t) (dBits >> 23) - 127 + ((dBits & 0x7fffffu) != 0 ? 1 : 0);
    const float runsFrom = powerOfTwo (std::min (std::max (dExponent, -20), -1));

    std::size_t i = 0;
    while (i < n)
    {
        while (i < n && ! (p >= runsFrom && p < 1.0f))
        {
            p = step (p, d);
            keep (i++, p);
        }
        if (i == n)
            break;

        uint32_t bits;
        std::memcpy (&bits, &p, sizeof bits);
        const auto e = (int32_t) (bits >> 23) - 127;
        const uint32_t a = (bits & 0x7fffffu) | 0x800000u;
        const float q = d * powerOfTwo (23 - e);          // d / u, exact
        const float k = (q + 8388608.0f) - 8388608.0f;     // nearest whole number, ties to even (q < 2^22)
        if (q < 4194304.0f && std::fabs (q - k) != 0.5f)
        {
            const auto run = std::min ((std::size_t) ((0xffffffu - a) / (uint32_t) k), n - i);
            const float stepSize = k * powerOfTwo (e - 23);
            if constexpr (writes)
                fillRun (p, stepSize, phase + i, run);
            i += run;
            p = p + (float) run * stepSize; // the run's last phase, formed as fillRun forms it
            if (i < n)
            {
                p = step (p, d); // the step that may leave the binade
                keep (i++, p);
            }
        }
        else
        {
            const float high = powerOfTwo (e + 1);
            while (i < n)
            {
                p = step (p, d);
                keep (i++, p);
                if (! (p < high) || p < 0.5f * high)
                    break;
            }
        }
    }
    return p;
}
} // namespace

float sumHeldBlock (float start, float frequency, double rate, float* phase, std::size_t n) noexcept
{
    const auto d = increment (frequency, rate);
    if (d >= 0x1p-20f && d < 0.5f)
        return sumSteadyPhases<true> (start, d, phase, n);
    // The serial sum of sumBlock, one increment throughout.
    float p = start;
    const bool moves = std::isfinite (d);
    for (std::size_t i = 0; i < n; ++i)
    {
        if (moves)
            p = step (p, d);
        phase[i] = p;
    }
    return p;
}

float endOfHeldBlock (float start, float frequency, double rate, std::size_t n) noexcept
{
    const auto d = increment (frequency, rate);
    if (d >= 0x1p-20f && d < 0.5f)
        return sumSteadyPhases<false> (start, d, nullptr, n);
    float p = start;
    if (std::isfinite (d))
        for (std::size_t i = 0; i < n; ++i)
            p = step (p, d);
    return p;
}

namespace
{
// Chains in chunks of up to `chunk` vector lanes: each chain the lanes' plain steps can take goes
// to `runLanes (p, d, where, lanes)` with the others of its chunk (phases p and increments d padded
// with zeros to the chunk; where: each lane's chain), which leaves the ends in p; any other chain
// (a NaN, a frequency beyond half the rate or below 0, a phase outside [0, 1)) gets
// `alone (c)` as its end.
template <std::size_t chunk, class Alone, class RunLanes>
void inLanes (float* phase, const float* frequency, double rate, std::size_t count, Alone&& alone,
              RunLanes&& runLanes) noexcept
{
    float p[chunk], d[chunk];
    std::size_t where[chunk];
    for (std::size_t first = 0; first < count; first += chunk)
    {
        std::size_t lanes = 0;
        for (std::size_t c = first; c < std::min (first + chunk, count); ++c)
        {
            const auto perFrame = increment (frequency[c], rate);
            if (phase[c] >= 0.0f && phase[c] < 1.0f && perFrame >= 0.0f && perFrame < 0.5f)
            {
                p[lanes] = phase[c];
                d[lanes] = perFrame;
                where[lanes++] = c;
            }
            else
                phase[c] = alone (c);
        }
        std::fill (p + lanes, p + chunk, 0.0f);
        std::fill (d + lanes, d + chunk, 0.0f);
        if (lanes > 0)
            runLanes (p, d, where, lanes);
        for (std::size_t k = 0; k < lanes; ++k)
            phase[where[k]] = p[k];
    }
}
} // namespace

void endsOfHeldBlocks (float* phase, const float* frequency, double rate, std::size_t count, std::size_t n) noexcept
{
    // One chain alone takes its exact runs, which cost far less than a lane stepping through
    // every frame; the lanes pay once about this many chains share them.
    constexpr std::size_t fewestSideBySide = 8;
    const auto alone = [&] (std::size_t c) { return endOfHeldBlock (phase[c], frequency[c], rate, n); };
    if (count < fewestSideBySide)
    {
        for (std::size_t c = 0; c < count; ++c)
            phase[c] = alone (c);
        return;
    }
    // Chunks of two vectors of the widest lanes stepChains takes.
    inLanes<32> (phase, frequency, rate, count, alone,
                 [n] (float* p, const float* d, const std::size_t*, std::size_t lanes)
                 { PEXIS_DYNAMIC_DISPATCH (PhaseSum::stepChains) (p, d, lanes, n); });
}

void sumsOfHeldBlocks (float* phase, const float* frequency, double rate, float* const* out, std::size_t count,
                       std::size_t n) noexcept
{
    const auto alone = [&] (std::size_t c)
    {
        return out[c] != nullptr ? sumHeldBlock (phase[c], frequency[c], rate, out[c], n)
                                 : endOfHeldBlock (phase[c], frequency[c], rate, n);
    };
    // Chunks of four vectors of the widest lanes sumChains takes.
    constexpr std::size_t chunk = 32;
    inLanes<chunk> (phase, frequency, rate, count, alone,
                    [n, out] (float* p, const float* d, const std::size_t* where, std::size_t lanes)
                    {
                        float* to[chunk];
                        for (std::size_t k = 0; k < lanes; ++k)
                            to[k] = out[where[k]];
                        PEXIS_DYNAMIC_DISPATCH (PhaseSum::sumChains) (p, d, to, lanes, n);
                    });
}

bool holdsOneFrequency (const float* frequency, std::size_t n) noexcept
{
    return n > 0 && PEXIS_DYNAMIC_DISPATCH (PhaseSum::holdsFirstValue) (frequency, n);
}

float sumBlock (float start, const float* frequency, double rate, float* phase, float* work, std::size_t n) noexcept
{
    // A held frequency (the usual block) takes the exact runs of sumSteadyPhases.
    if (holdsOneFrequency (frequency, n))
        return sumHeldBlock (start, frequency[0], rate, phase, n);

    // Increments first, in a loop the compiler vectorises; the running sum is serial, so it
    // takes the short path for the usual case of a phase that stays below 2 (exactly what
    // wrap gives there: x − 1 is exact for x in [1, 2)).
    float p = start;
    PEXIS_DYNAMIC_DISPATCH (PhaseSum::phaseIncrements) (frequency, rate, work, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        const float increment = work[i];
        if (std::isfinite (increment))
            p = step (p, increment);
        phase[i] = p;
    }
    return p;
}
} // namespace PhaseSum
#endif // HWY_ONCE
