#include "engine/voice/CopyMix.h"

// Compiled once per processor family; the widest is chosen at the first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/voice/CopyMix.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace CopyMixKernels::HWY_NAMESPACE
{
// What the dry/wet mixer gives for one sample in the given form (DryWet.cpp).
HWY_INLINE float mixed (float dry, float wet, CopyMixGains::Form form, float dryGain, float wetGain)
{
    const float d = dry * dryGain;
    const float v = wet * wetGain;
    const float both = d + v;
    return form == CopyMixGains::dryOnly ? dry : (form == CopyMixGains::wetOnly ? wet : both);
}

void mixUnisonCopy (const float* osc1, const float* osc2, const float* ring, const CopyMixGains& gains, bool first,
                    float* sum, std::size_t n)
{
    const float g = gains.unisonGain;
    const auto ringForm = gains.ring ? gains.ringForm : CopyMixGains::dryOnly;
    const float ringDry = gains.ringDry, ringWet = gains.ringWet;
    const auto mixForm = gains.mixForm;
    const float mixDry = gains.mixDry, mixWet = gains.mixWet;
    // Without the ring, its mixer passes osc 2 alone and never takes its wet input: osc 2 stands
    // in for it, so that every frame reads the same buffers.
    const float* wet = gains.ring ? ring : osc2;
    const auto copyMix = [=] (std::size_t i)
    {
        const float a = osc1[i], b = osc2[i];
        const float two = mixed (b * g, wet[i], ringForm, ringDry, ringWet);
        return mixed (a * g, two, mixForm, mixDry, mixWet);
    };
    // The first copy's mix starts the sum; the later ones add onto it.
    if (first)
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = copyMix (i);
    else
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = sum[i] + copyMix (i);
}
} // namespace CopyMixKernels::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace CopyMixKernels
{
HWY_EXPORT (mixUnisonCopy);
} // namespace CopyMixKernels

void mixUnisonCopy (const float* osc1, const float* osc2, const float* ring, const CopyMixGains& gains, bool first,
                    float* sum, std::size_t n) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (CopyMixKernels::mixUnisonCopy) (osc1, osc2, ring, gains, first, sum, n);
}
#endif // HWY_ONCE
