#include "engine/sources/LfoSmoothingLanes.h"

#include <algorithm>

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/sources/LfoSmoothingLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace LfoSmoothingKernels::HWY_NAMESPACE
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
namespace hn = hwy::HWY_NAMESPACE;

// Up to `Groups` vectors of sections, all stepped in each frame so that their recursions overlap.
template <std::size_t Groups>
void runGroups (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n)
{
    using Tag = hn::ScalableTag<double>;
    using V = hn::Vec<Tag>;
    const Tag d;
    constexpr std::size_t width = HWY_LANES (double);

    // Lanes beyond `count` step a silent section (no coefficients, no memory) on a frame of
    // their own, which nothing reads.
    alignas (64) double b0[Groups * width] {}, b1[Groups * width] {}, b2[Groups * width] {}, a1[Groups * width] {},
        a2[Groups * width] {}, x1[Groups * width] {}, x2[Groups * width] {}, y1[Groups * width] {},
        y2[Groups * width] {};
    for (std::size_t k = 0; k < count; ++k)
    {
        b0[k] = lanes[k].b0;
        b1[k] = lanes[k].b1;
        b2[k] = lanes[k].b2;
        a1[k] = lanes[k].a1;
        a2[k] = lanes[k].a2;
        x1[k] = lanes[k].x1;
        x2[k] = lanes[k].x2;
        y1[k] = lanes[k].y1;
        y2[k] = lanes[k].y2;
    }

    V vb0[Groups], vb1[Groups], vb2[Groups], va1[Groups], va2[Groups], vx1[Groups], vx2[Groups], vy1[Groups],
        vy2[Groups];
    for (std::size_t g = 0; g < Groups; ++g)
    {
        const std::size_t at = g * width;
        vb0[g] = hn::Load (d, b0 + at);
        vb1[g] = hn::Load (d, b1 + at);
        vb2[g] = hn::Load (d, b2 + at);
        va1[g] = hn::Load (d, a1 + at);
        va2[g] = hn::Load (d, a2 + at);
        vx1[g] = hn::Load (d, x1 + at);
        vx2[g] = hn::Load (d, x2 + at);
        vy1[g] = hn::Load (d, y1 + at);
        vy2[g] = hn::Load (d, y2 + at);
    }

    const auto ceiling = hn::Set (d, BiquadLimits::runawayLevel);
    const auto floor = hn::Neg (ceiling);
    // A stretch of frames at a time, laid out frame by frame with the lanes side by side, each
    // frame's outputs written over its inputs. A frame's inputs were in place before the stretch
    // began: gathered into the vector one frame at a time, they waited on the last frame's
    // outputs leaving the same place, and every frame took several times the recursion's own wait.
    constexpr std::size_t stretch = 32;
    alignas (64) double frames[stretch * Groups * width] {};
    for (std::size_t start = 0; start < n; start += stretch)
    {
        const std::size_t m = std::min (stretch, n - start);
        for (std::size_t k = 0; k < count; ++k)
        {
            const float* in = data[k] + start;
            for (std::size_t t = 0; t < m; ++t)
                frames[t * Groups * width + k] = (double) in[t];
        }
        for (std::size_t t = 0; t < m; ++t)
        {
            double* frame = frames + t * Groups * width;
            for (std::size_t g = 0; g < Groups; ++g)
            {
                const auto x = hn::Load (d, frame + g * width);
                auto y = hn::Sub (hn::Sub (hn::Add (hn::Add (hn::Mul (vb0[g], x), hn::Mul (vb1[g], vx1[g])),
                                                    hn::Mul (vb2[g], vx2[g])),
                                           hn::Mul (va1[g], vy1[g])),
                                  hn::Mul (va2[g], vy2[g]));
                // The ceiling almost never bites: asking first keeps its selects off the recursion's path.
                if (! hn::AllFalse (d, hn::Or (hn::Gt (y, ceiling), hn::Lt (y, floor))))
                    y = hn::IfThenElse (hn::Gt (y, ceiling), ceiling, hn::IfThenElse (hn::Lt (y, floor), floor, y));
                vx2[g] = vx1[g];
                vx1[g] = x;
                vy2[g] = vy1[g];
                vy1[g] = y;
                hn::Store (y, d, frame + g * width);
            }
        }
        for (std::size_t k = 0; k < count; ++k)
        {
            float* out = data[k] + start;
            for (std::size_t t = 0; t < m; ++t)
                out[t] = (float) frames[t * Groups * width + k];
        }
    }

    for (std::size_t g = 0; g < Groups; ++g)
    {
        const std::size_t at = g * width;
        hn::Store (vx1[g], d, x1 + at);
        hn::Store (vx2[g], d, x2 + at);
        hn::Store (vy1[g], d, y1 + at);
        hn::Store (vy2[g], d, y2 + at);
    }
    for (std::size_t k = 0; k < count; ++k)
    {
        lanes[k].x1 = x1[k];
        lanes[k].x2 = x2[k];
        lanes[k].y1 = y1[k];
        lanes[k].y2 = y2[k];
    }
}
#endif

void run (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    constexpr std::size_t width = HWY_LANES (double);
    constexpr std::size_t groups = (LfoSmoothingLanes::maximumSections + width - 1) / width;
    const std::size_t needed = (count + width - 1) / width;
    // Only as many vectors as there are sections for: each empty one would cost its steps.
    switch (std::min (needed, groups))
    {
        case 1: runGroups<1> (lanes, data, count, n); break;
        case 2: runGroups<2> (lanes, data, count, n); break;
        case 3: runGroups<3> (lanes, data, count, n); break;
        case 4: runGroups<4> (lanes, data, count, n); break;
        default: runGroups<std::max<std::size_t> (groups, 4)> (lanes, data, count, n); break;
    }
#else
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < count; ++k)
            data[k][i] = lanes[k].step (data[k][i]);
#endif
}
} // namespace LfoSmoothingKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LfoSmoothingKernels
{
HWY_EXPORT (run);
} // namespace LfoSmoothingKernels

void LfoSmoothingLanes::run (BiquadLane* lanes, float* const* data, std::size_t count, std::size_t n) noexcept
{
    if (count == 0 || n == 0)
        return;
    PEXIS_DYNAMIC_DISPATCH (LfoSmoothingKernels::run) (lanes, data, std::min (count, maximumSections), n);
}
#endif
