#include "engine/sources/LfoAlongTime.h"

#include <algorithm>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/LfoAlongTime.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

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

// Frames a stretch: the sums and outputs of a stretch stay on the stack (and in the cache).
constexpr std::size_t stretch = 64;

// Each frame's b0·x + b1·x1 + b2·x2 (summed in that order) over m frames of `in` into w, and
// the section's input memory moved on.
HWY_INLINE void sumInputs (BiquadLane& lane, const float* in, double* w, std::size_t m)
{
    double xs[stretch + 2]; // xs[t + 2] is frame t's input; xs[0], xs[1] the two before the stretch
    xs[0] = lane.x2;
    xs[1] = lane.x1;
    std::size_t t = 0;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype (d)> f;
    const std::size_t width = hn::Lanes (d);
    for (; t + width <= m; t += width)
        hn::StoreU (hn::PromoteTo (d, hn::LoadU (f, in + t)), d, xs + t + 2);
#endif
    for (; t < m; ++t)
        xs[t + 2] = (double) in[t];

    t = 0;
#if HWY_HAVE_FLOAT64
    const auto b0 = hn::Set (d, lane.b0), b1 = hn::Set (d, lane.b1), b2 = hn::Set (d, lane.b2);
    for (; t + width <= m; t += width)
    {
        const auto sum = hn::Add (hn::Add (hn::Mul (b0, hn::LoadU (d, xs + t + 2)), hn::Mul (b1, hn::LoadU (d, xs + t + 1))),
                                  hn::Mul (b2, hn::LoadU (d, xs + t)));
        hn::Store (sum, d, w + t);
    }
#endif
    for (; t < m; ++t)
        w[t] = (lane.b0 * xs[t + 2] + lane.b1 * xs[t + 1]) + lane.b2 * xs[t];

    lane.x2 = xs[m];
    lane.x1 = xs[m + 1];
}

HWY_INLINE double underCeiling (double y)
{
    constexpr double level = BiquadLimits::runawayLevel;
    return y > level ? level : (y < -level ? -level : y);
}

// Whether any of the m outputs passed the ceiling (a NaN does not: the ceiling leaves it as it is).
HWY_INLINE bool passedCeiling (const double* y, std::size_t m)
{
    constexpr double level = BiquadLimits::runawayLevel;
    std::size_t t = 0;
    bool passed = false;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const std::size_t width = hn::Lanes (d);
    const auto ceiling = hn::Set (d, level), floor = hn::Set (d, -level);
    auto any = hn::FirstN (d, 0); // none yet
    for (; t + width <= m; t += width)
    {
        const auto v = hn::Load (d, y + t);
        any = hn::Or (any, hn::Or (hn::Gt (v, ceiling), hn::Lt (v, floor)));
    }
    passed = ! hn::AllFalse (d, any);
#endif
    for (; t < m; ++t)
        passed |= y[t] > level || y[t] < -level;
    return passed;
}

HWY_INLINE void storeOutputs (const double* y, float* out, std::size_t m)
{
    std::size_t t = 0;
#if HWY_HAVE_FLOAT64
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype (d)> f;
    const std::size_t width = hn::Lanes (d);
    for (; t + width <= m; t += width)
        hn::StoreU (hn::DemoteTo (f, hn::Load (d, y + t)), f, out + t);
#endif
    for (; t < m; ++t)
        out[t] = (float) y[t];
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
        for (std::size_t t = 0; t < m; ++t)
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
            if (passedCeiling (y[k], m))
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
            }
            lane.y1 = y1[k];
            lane.y2 = y2[k];
            storeOutputs (y[k], data[k] + start, m);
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
HWY_EXPORT (smooth);
} // namespace LfoAlongTimeKernels

void LfoAlongTime::steadyRamp (double x, double high, double rest, float* ramp, std::size_t count) noexcept
{
    HWY_DYNAMIC_DISPATCH (LfoAlongTimeKernels::steadyRamp) (x, high, rest, ramp, count);
}

void LfoAlongTime::smooth (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n) noexcept
{
    if (count == 0 || n == 0)
        return;
    HWY_DYNAMIC_DISPATCH (LfoAlongTimeKernels::smooth) (lanes, data, std::min (count, maximumSections), n);
}
#endif
