// These loops never read the floating-point exception flags, so GCC may turn their selects into
// vector blends. Same results. Set before any header, so that inlined library templates agree.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("no-trapping-math")
#endif

#include "engine/vector/VectorRoutines.h"

#include "engine/vector/VectorOpsTargets.h"

#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_THREAD__)
 #define PEXIS_X86_GATHERS 1
 #include <immintrin.h>
#else
 #define PEXIS_X86_GATHERS 0
#endif

#include <cmath>
#include <cstdint>

namespace
{
// One interpolated read, the value the table holds at x.
inline float interpolateAt (const float* table, std::size_t k, double d) noexcept
{
    return (float) ((double) table[k] * (1.0 - d) + d * (double) table[k + 1]);
}

#if PEXIS_X86_GATHERS
// Sixteen reads at a time with the processor's gathers (which the compiler does not emit for
// this loop on its own): the same double-precision operations in the same order as
// interpolateAt, one rounding to float at the end. Positions outside [0, n − 1) read index 0 and
// then take the end values instead. (The zero-masked forms of the intrinsics avoid GCC's false
// "uninitialised" warnings about the plain ones.)
 #define PEXIS_SIXTEEN_WIDE __attribute__ ((target ("avx512f"), always_inline)) inline

// t0 × (1 − d) + d × t1 for eight elements, in double, with d = c − k.
PEXIS_SIXTEEN_WIDE __m256 mixEight (__m256 c, __m256i k, __m256 t0, __m256 t1) noexcept
{
    const __m512d d = _mm512_sub_pd (_mm512_maskz_cvtps_pd (0xff, c), _mm512_maskz_cvtepi32_pd (0xff, k));
    const __m512d low = _mm512_mul_pd (_mm512_maskz_cvtps_pd (0xff, t0), _mm512_sub_pd (_mm512_set1_pd (1.0), d));
    return _mm512_maskz_cvtpd_ps (0xff, _mm512_add_pd (low, _mm512_mul_pd (d, _mm512_maskz_cvtps_pd (0xff, t1))));
}

__attribute__ ((target ("avx512f"))) std::size_t interpolateSixteens (const float* positions, const float* table,
                                                                    float last, float first, float final,
                                                                    float* out, std::size_t count) noexcept
{
    const __m512 zero = _mm512_setzero_ps(), lastV = _mm512_set1_ps (last);
    const __m512 firstV = _mm512_set1_ps (first), finalV = _mm512_set1_ps (final);
    const __m512i oneI = _mm512_set1_epi32 (1);

    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m512 x = _mm512_loadu_ps (positions + i);
        const __mmask16 inside = _mm512_cmp_ps_mask (x, zero, _CMP_GE_OQ) & _mm512_cmp_ps_mask (x, lastV, _CMP_LT_OQ);
        const __mmask16 below = _mm512_cmp_ps_mask (x, zero, _CMP_LT_OQ);
        const __m512 c = _mm512_maskz_mov_ps (inside, x);
        const __m512i k = _mm512_maskz_cvttps_epi32 (0xffff, c); // c ≥ 0: truncation is floor
        const __m512 t0 = _mm512_mask_i32gather_ps (zero, 0xffff, k, table, 4);
        const __m512 t1 = _mm512_mask_i32gather_ps (zero, 0xffff, _mm512_add_epi32 (k, oneI), table, 4);

        // The double-precision part runs eight wide: halves through L1, which is cheap.
        alignas (64) float cs[16], t0s[16], t1s[16], vs[16];
        alignas (64) int32_t ks[16];
        _mm512_store_ps (cs, c);
        _mm512_store_si512 (ks, k);
        _mm512_store_ps (t0s, t0);
        _mm512_store_ps (t1s, t1);
        for (int h = 0; h < 16; h += 8)
            _mm256_store_ps (vs + h, mixEight (_mm256_load_ps (cs + h), _mm256_load_si256 ((const __m256i*) (ks + h)),
                                               _mm256_load_ps (t0s + h), _mm256_load_ps (t1s + h)));
        const __m512 v = _mm512_load_ps (vs);
        const __m512 ends = _mm512_mask_blend_ps (below, finalV, firstV);
        _mm512_storeu_ps (out + i, _mm512_mask_blend_ps (inside, ends, v));
    }
    return i;
}

bool hasSixteenWideGathers() noexcept
{
    static const bool has = __builtin_cpu_supports ("avx512f");
    return has;
}
#endif
} // namespace

void interpolateTable (const float* positions, const float* table, std::size_t n, float* out, std::size_t count) noexcept
{
    if (n == 0)
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = 0.0f;
        return;
    }

    const float last = (float) (n - 1);
    const float first = table[0], final = table[n - 1];
    std::size_t i = 0;
#if PEXIS_X86_GATHERS
    // Indices up to 2^24 fit the gathers' 32-bit offsets and every position below n − 1.
    if (n >= 2 && n <= ((std::size_t) 1 << 24) && hasSixteenWideGathers())
        i = interpolateSixteens (positions, table, last, first, final, out, count);
#endif
    for (; i < count; ++i)
    {
        const float x = positions[i];
        if (x < 0.0f)
            out[i] = first;
        else if (x < last)
        {
            const auto k = (std::size_t) x; // x ≥ 0: truncation is floor
            out[i] = interpolateAt (table, k, (double) x - (double) k);
        }
        else
            out[i] = final;
    }
}

PEXIS_WIDE_CLONES void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

PEXIS_WIDE_CLONES void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n) noexcept
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a[i] * k + c[i];
}

PEXIS_WIDE_CLONES void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count) noexcept
{
    const float upper = level + 1.1754944e-38f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const float x = source[i] < level ? -value : source[i];
        out[i] = x > upper ? value : x;
    }
}
