// ModulationMath::holdsOneValue, a vector wide: every voice asks it of its note pitch, its level and
// balance and many parameters in every block, over every frame of the block.

#include "engine/voice/ModulationSlot.h"

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/voice/HoldsOneValue.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace HoldsOneValueKernels::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

bool holdsOneValue (const float* x, std::size_t n)
{
    if (n == 0)
        return false;
    // Every frame compared with the first, the first too: equal ordered, so a NaN anywhere (the
    // first frame's included) holds no value.
    const float first = x[0];
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes (d);
    if (n < lanes)
    {
        bool same = true;
        for (std::size_t i = 0; i < n; ++i)
            same = same && x[i] == first;
        return same;
    }
    const auto f = hn::Set (d, first);
    auto same = hn::VecFromMask (d, hn::Eq (hn::LoadU (d, x), f));
    std::size_t i = lanes;
    for (; i + lanes <= n; i += lanes)
        same = hn::And (same, hn::VecFromMask (d, hn::Eq (hn::LoadU (d, x + i), f)));
    if (i < n) // the last lanes, overlapping frames already compared
        same = hn::And (same, hn::VecFromMask (d, hn::Eq (hn::LoadU (d, x + n - lanes), f)));
    return hn::AllTrue (d, hn::MaskFromVec (same));
}
} // namespace HoldsOneValueKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace HoldsOneValueKernels
{
HWY_EXPORT (holdsOneValue);
} // namespace HoldsOneValueKernels

bool ModulationMath::holdsOneValue (const float* x, std::size_t n) noexcept
{
    return PEXIS_DYNAMIC_DISPATCH (HoldsOneValueKernels::holdsOneValue) (x, n);
}
#endif // HWY_ONCE
