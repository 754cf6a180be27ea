// The sine in turns of SineKernel.h for a whole vector of lanes, for block loops built per
// processor family: included after <hwy/highway.h> in a file compiled once per target, it is
// compiled once per target too (hence no #pragma once). Written in the library's operations
// rather than left to the compiler, which formed the polynomial twice around the fold's choice and
// blended the two. Each lane gets the bits sineOfTurns gives.
#if defined(PEXIS_SINE_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PEXIS_SINE_LANES_H
#undef PEXIS_SINE_LANES_H
#else
#define PEXIS_SINE_LANES_H
#endif

#include "foundation/SineKernel.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace VornakDSP::Vec::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// sineOfTurns, lane by lane, with the same operations in the same order.
template <class D, class V>
HWY_INLINE V sineOfTurnsLanes (D d, V t)
{
    const auto inRange = hn::Lt (hn::Abs (t), hn::Set (d, 4194304.0f));
    const auto shifter = hn::Set (d, 12582912.0f);
    const auto r0 = hn::Sub (t, hn::Sub (hn::Add (t, shifter), shifter));
    const auto a = hn::Abs (r0);
    const auto r = hn::CopySign (hn::Min (a, hn::Sub (hn::Set (d, 0.5f), a)), r0);
    const auto z = hn::Mul (r, r);
    auto p = hn::Set (d, sineOfTurnsTerms[0]);
    for (std::size_t k = 1; k < std::size (sineOfTurnsTerms); ++k)
        p = hn::Add (hn::Mul (p, z), hn::Set (d, sineOfTurnsTerms[k]));
    return hn::IfThenElse (inRange, hn::Mul (r, p), hn::Mul (t, hn::Zero (d)));
}
} // namespace VornakDSP::Vec::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
