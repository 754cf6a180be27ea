#include "foundation/VectorRoutines.h"

#include <cmath>
#include <cstdint>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "foundation/VectorRoutines.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

#include "foundation/TableLanes.h"

HWY_BEFORE_NAMESPACE();
namespace VectorRoutines::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
namespace Lanes = VornakDSP::Vec::HWY_NAMESPACE;

// A vector of reads at a time with the processor's gathers (TableLanes.h; the plain build reads
// one by one), at positions offset + scale × source[i]. Returns how many outputs it wrote.
std::size_t interpolateLanes (const float* source, float scale, float offset, const float* table, std::size_t n,
                              float* out, std::size_t count)
{
    const float last = (float) (n - 1), first = table[0], final = table[n - 1];
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const auto ends = Lanes::tableEnds (d, table, n);
    const auto scaleV = hn::Set (d, scale), offsetV = hn::Set (d, offset);
    // A guess from the first two positions (the reads stay exact either way).
    const int window = count > 1 ? Lanes::windowFor (scale * (source[1] - source[0])) : 0;
    const std::size_t lanes = hn::Lanes (d);
    for (; i + lanes <= count; i += lanes)
    {
        const auto x = hn::Add (offsetV, hn::Mul (scaleV, hn::LoadU (d, source + i)));
        hn::StoreU (Lanes::interpolateTableLanes (d, table, x, ends, window), d, out + i);
    }
#endif
    for (; i < count; ++i)
        out[i] = Lanes::interpolateTableOne (table, offset + scale * source[i], last, first, final);
    return count;
}

void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * k + c[i];
}

void multiplyTwiceAdd (const float* a, const float* b, float k, const float* c, float* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = (a[i] * b[i]) * k + c[i];
}

#if HWY_TARGET != HWY_SCALAR
// K vectors of the sum from frame i, held in registers while every term adds to them in turn.
template <std::size_t K, class D>
HWY_INLINE void scaleTermsIntoVectors (D d, const ScaledTerm* terms, std::size_t count, float* sum, std::size_t i)
{
    const std::size_t lanes = hn::Lanes (d);
    hn::Vec<D> s[K];
    for (std::size_t v = 0; v < K; ++v)
        s[v] = hn::LoadU (d, sum + i + v * lanes);
    for (std::size_t t = 0; t < count; ++t)
    {
        const auto& term = terms[t];
        const auto j = hn::Set (d, term.j), k = hn::Set (d, term.k);
        const float* data = term.data + i;
        if (term.factors != nullptr)
        {
            const float* factors = term.factors + i;
            float* products = term.products + i;
            for (std::size_t v = 0; v < K; ++v)
            {
                const auto x = hn::Mul (hn::LoadU (d, data + v * lanes), hn::LoadU (d, factors + v * lanes));
                hn::StoreU (x, d, products + v * lanes);
                s[v] = hn::Add (s[v], hn::Mul (hn::Mul (x, j), k));
            }
        }
        else
            for (std::size_t v = 0; v < K; ++v)
                s[v] = hn::Add (s[v], hn::Mul (hn::Mul (hn::LoadU (d, data + v * lanes), j), k));
    }
    for (std::size_t v = 0; v < K; ++v)
        hn::StoreU (s[v], d, sum + i + v * lanes);
}
#endif

void scaleTermsIntoSum (const ScaledTerm* terms, std::size_t count, float* sum, std::size_t n)
{
    // A stretch of the sum at a time stays in registers while every term adds to it: one pass
    // over the sum in place of one per term, each term's fields read once per stretch. Eight
    // vectors (64 or 128 frames, three quarters of the registers at most) where the block has
    // them: a term's fields cost as much as its work on two vectors.
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    for (; i + 8 * lanes <= n; i += 8 * lanes)
        scaleTermsIntoVectors<8> (d, terms, count, sum, i);
    for (; i + 4 * lanes <= n; i += 4 * lanes)
        scaleTermsIntoVectors<4> (d, terms, count, sum, i);
    for (; i + lanes <= n; i += lanes)
        scaleTermsIntoVectors<1> (d, terms, count, sum, i);
#endif
    for (; i < n; ++i)
    {
        float s = sum[i];
        for (std::size_t t = 0; t < count; ++t)
        {
            const auto& term = terms[t];
            float x = term.data[i];
            if (term.factors != nullptr)
            {
                x = x * term.factors[i];
                term.products[i] = x;
            }
            s = s + (x * term.j) * term.k;
        }
        sum[i] = s;
    }
}

void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count)
{
    const float upper = level + 1.1754944e-38f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = source[i] < level ? -value : source[i];
        out[i] = x > upper ? value : x;
    }
}
} // namespace VectorRoutines::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VectorRoutines
{
HWY_EXPORT (interpolateLanes);
HWY_EXPORT (multiplyAdd);
HWY_EXPORT (multiplyScalarAdd);
HWY_EXPORT (multiplyTwiceAdd);
HWY_EXPORT (scaleTermsIntoSum);
HWY_EXPORT (binariseAroundLevel);
} // namespace VectorRoutines

void interpolateTable (const float* positions, const float* table, std::size_t n, float* out, std::size_t count) noexcept
{
    interpolateTableAt (positions, 1.0f, 0.0f, table, n, out, count); // 0 + 1 × x is x
}

void interpolateTableAt (const float* source, float scale, float offset, const float* table, std::size_t n, float* out,
                         std::size_t count) noexcept
{
    if (n == 0)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = 0.0f;
        return;
    }
    if (n == 1)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = table[0];
        return;
    }
    // Indices up to 2^24 fit the gathers' 32-bit offsets and every position below n − 1; a
    // larger table is read one position at a time.
    if (n > ((std::size_t) 1 << 24))
    {
        const float last = (float) (n - 1), first = table[0], final = table[n - 1];
        for (std::size_t i = 0; i < count; ++i)
            out[i] = VornakDSP::Vec::HWY_NAMESPACE::interpolateTableOne (table, offset + scale * source[i], last, first,
                                                                         final);
        return;
    }
    PEXIS_DYNAMIC_DISPATCH (VectorRoutines::interpolateLanes) (source, scale, offset, table, n, out, count);
}

void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (VectorRoutines::multiplyAdd) (a, b, c, out, n);
}

void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (VectorRoutines::multiplyScalarAdd) (a, k, c, out, n);
}

void multiplyTwiceAdd (const float* a, const float* b, float k, const float* c, float* out, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (VectorRoutines::multiplyTwiceAdd) (a, b, k, c, out, n);
}

void scaleIntoSum (const ScaledTerm* terms, std::size_t count, float* sum, std::size_t n) noexcept
{
    if (count > 0)
        PEXIS_DYNAMIC_DISPATCH (VectorRoutines::scaleTermsIntoSum) (terms, count, sum, n);
}

void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (VectorRoutines::binariseAroundLevel) (source, level, value, out, count);
}
#endif // HWY_ONCE
