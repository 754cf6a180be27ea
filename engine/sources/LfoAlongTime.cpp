#include "engine/sources/LfoAlongTime.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/LfoAlongTime.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace LfoAlongTimeKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void steadyRamp (double x, double high, double rest, float* ramp, std::size_t count)
{
    std::size_t j = 0;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype (d)> f;
    const std::size_t width = hn::Lanes (d);
    const auto vx = hn::Set (d, x), vHigh = hn::Set (d, high), vRest = hn::Set (d, rest);
    const auto widthSteps = hn::Set (d, (double) width);
    auto counts = hn::Iota (d, 0.0); // whole numbers below 2^12: exact
    for (; j + width <= count; j += width)
    {
        const auto v = hn::Add (hn::Add (vx, hn::Mul (counts, vHigh)), hn::Mul (counts, vRest));
        hn::StoreU (hn::DemoteTo (f, v), f, ramp + j);
        counts = hn::Add (counts, widthSteps);
    }
#endif
    for (; j < count; ++j)
    {
        const auto c = (double) j;
        ramp[j] = (float) ((x + c * high) + c * rest);
    }
}

bool holdsOneValue (const float* x, std::size_t n)
{
    std::uint32_t first;
    std::memcpy (&first, x, sizeof first);
    std::uint32_t differ = 0; // the bits in which some value differs from the first
    std::size_t i = 0;        // from the first itself, so that a block of whole vectors leaves no tail
    const hn::ScalableTag<std::uint32_t> u;
    const hn::Rebind<float, decltype (u)> f;
    const std::size_t width = hn::Lanes (u);
    const auto firstBits = hn::Set (u, first);
    auto differs = hn::Zero (u);
    for (; i + width <= n; i += width)
        differs = hn::Or (differs, hn::Xor (hn::BitCast (u, hn::LoadU (f, x + i)), firstBits));
    if (! hn::AllFalse (u, hn::Ne (differs, hn::Zero (u))))
        return false;
    for (; i < n; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, x + i, sizeof bits);
        differ |= bits ^ first;
    }
    return differ == 0;
}

void sineArguments (const float* ramp, float* out, std::size_t n)
{
    std::size_t i = 0;
    const hn::ScalableTag<float> f;
    const std::size_t width = hn::Lanes (f);
    const auto turn = hn::Set (f, LfoAlongTime::twoPi), quarter = hn::Set (f, LfoAlongTime::halfPi);
    for (; i + width <= n; i += width)
        hn::StoreU (hn::Sub (hn::Mul (hn::LoadU (f, ramp + i), turn), quarter), f, out + i);
    for (; i < n; ++i)
        out[i] = ramp[i] * LfoAlongTime::twoPi - LfoAlongTime::halfPi;
}

// Frames a stretch: the sums and outputs of a stretch stay on the stack (and in the cache).
constexpr std::size_t stretch = 64;

// Each frame's b0·x + b1·x1 + b2·x2 (summed in that order) over m frames of `in` into w, and
// the section's input memory moved on.
HWY_INLINE void sumInputs (BiquadLane& lane, const float* in, double* w, std::size_t m)
{
    // The first two frames read the memory; from the third on, all three inputs lie in `in`.
    const double x0 = in[0];
    w[0] = (lane.b0 * x0 + lane.b1 * lane.x1) + lane.b2 * lane.x2;
    if (m > 1)
        w[1] = (lane.b0 * (double) in[1] + lane.b1 * x0) + lane.b2 * lane.x1;
    std::size_t t = 2;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype (d)> f;
    const std::size_t width = hn::Lanes (d);
    const auto b0 = hn::Set (d, lane.b0), b1 = hn::Set (d, lane.b1), b2 = hn::Set (d, lane.b2);
    for (; t + width <= m; t += width)
    {
        const auto x = hn::PromoteTo (d, hn::LoadU (f, in + t));
        const auto before = hn::PromoteTo (d, hn::LoadU (f, in + t - 1));
        const auto twoBefore = hn::PromoteTo (d, hn::LoadU (f, in + t - 2));
        hn::StoreU (hn::Add (hn::Add (hn::Mul (b0, x), hn::Mul (b1, before)), hn::Mul (b2, twoBefore)), d, w + t);
    }
#endif
    for (; t < m; ++t)
        w[t] = (lane.b0 * (double) in[t] + lane.b1 * (double) in[t - 1]) + lane.b2 * (double) in[t - 2];

    lane.x2 = m > 1 ? (double) in[m - 2] : lane.x1;
    lane.x1 = in[m - 1];
}

HWY_INLINE double underCeiling (double y)
{
    constexpr double level = BiquadLimits::runawayLevel;
    return y > level ? level : (y < -level ? -level : y);
}

// Writes the m outputs as floats and tells whether any passed the ceiling (a NaN does not: the
// ceiling leaves it as it is).
HWY_INLINE bool storeOutputs (const double* y, float* out, std::size_t m)
{
    constexpr double level = BiquadLimits::runawayLevel;
    std::size_t t = 0;
    bool passed = false;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype (d)> f;
    const std::size_t width = hn::Lanes (d);
    const auto ceiling = hn::Set (d, level), floor = hn::Set (d, -level);
    auto any = hn::FirstN (d, 0); // none yet
    for (; t + width <= m; t += width)
    {
        const auto v = hn::Load (d, y + t);
        any = hn::Or (any, hn::Or (hn::Gt (v, ceiling), hn::Lt (v, floor)));
        hn::StoreU (hn::DemoteTo (f, v), f, out + t);
    }
    passed = ! hn::AllFalse (d, any);
#endif
    for (; t < m; ++t)
    {
        passed |= y[t] > level || y[t] < -level;
        out[t] = (float) y[t];
    }
    return passed;
}

template <std::size_t Count>
void smoothSections (BiquadLane* lanes, float* const* data, std::size_t n)
{
    alignas (64) double w[Count][stretch], y[Count][stretch];
    for (std::size_t start = 0; start < n; start += stretch)
    {
        const std::size_t m = std::min (stretch, n - start);
        for (std::size_t k = 0; k < Count; ++k)
            sumInputs (lanes[k], data[k] + start, w[k], m);

        // The recursions, side by side so that the processor runs them at once; the ceiling is
        // asked below, off their path.
        double y1[Count], y2[Count];
        for (std::size_t k = 0; k < Count; ++k)
        {
            y1[k] = lanes[k].y1;
            y2[k] = lanes[k].y2;
        }
        // Two frames a turn, so that the memory changes places without copies.
        std::size_t t = 0;
        for (; t + 2 <= m; t += 2)
            for (std::size_t k = 0; k < Count; ++k)
            {
                const double v = (w[k][t] - lanes[k].a1 * y1[k]) - lanes[k].a2 * y2[k];
                const double next = (w[k][t + 1] - lanes[k].a1 * v) - lanes[k].a2 * y1[k];
                y[k][t] = v;
                y[k][t + 1] = next;
                y2[k] = v;
                y1[k] = next;
            }
        for (; t < m; ++t)
            for (std::size_t k = 0; k < Count; ++k)
            {
                const double v = (w[k][t] - lanes[k].a1 * y1[k]) - lanes[k].a2 * y2[k];
                y[k][t] = v;
                y2[k] = y1[k];
                y1[k] = v;
            }

        for (std::size_t k = 0; k < Count; ++k)
        {
            auto& lane = lanes[k];
            float* out = data[k] + start;
            if (storeOutputs (y[k], out, m))
            {
                // Up to its first pass the stretch was right; from there each output is limited
                // before the next frame reads it.
                double last = lane.y1, beforeLast = lane.y2;
                for (std::size_t t = 0; t < m; ++t)
                {
                    const double v = underCeiling ((w[k][t] - lane.a1 * last) - lane.a2 * beforeLast);
                    y[k][t] = v;
                    beforeLast = last;
                    last = v;
                }
                y1[k] = last;
                y2[k] = beforeLast;
                storeOutputs (y[k], out, m);
            }
            lane.y1 = y1[k];
            lane.y2 = y2[k];
        }
    }
}

void smooth (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n)
{
    if (count == 2)
        smoothSections<2> (lanes, data, n);
    else
        smoothSections<1> (lanes, data, n);
}
} // namespace LfoAlongTimeKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LfoAlongTimeKernels
{
HWY_EXPORT (steadyRamp);
HWY_EXPORT (holdsOneValue);
HWY_EXPORT (sineArguments);
HWY_EXPORT (smooth);
} // namespace LfoAlongTimeKernels

void LfoAlongTime::steadyRamp (double x, double high, double rest, float* ramp, std::size_t count) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (LfoAlongTimeKernels::steadyRamp) (x, high, rest, ramp, count);
}

bool LfoAlongTime::holdsOneValue (const float* x, std::size_t n) noexcept
{
    return n == 0 || PEXIS_DYNAMIC_DISPATCH (LfoAlongTimeKernels::holdsOneValue) (x, n);
}

void LfoAlongTime::sineArguments (const float* ramp, float* out, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (LfoAlongTimeKernels::sineArguments) (ramp, out, n);
}

void LfoAlongTime::smooth (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n) noexcept
{
    if (count == 0 || n == 0)
        return;
    PEXIS_DYNAMIC_DISPATCH (LfoAlongTimeKernels::smooth) (lanes, data, std::min (count, maximumSections), n);
}
#endif
