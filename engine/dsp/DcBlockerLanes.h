// The DC blocker's sections as vector lanes, for block loops built per processor family: included
// after <hwy/highway.h> in a file compiled once per target, it is compiled once per target too
// (hence no #pragma once). Its own pass (DcBlockerLanes.cpp) and the filter lanes' pass that it
// rides in (StateVariableLanes.cpp) step the same way: Section::step's operations in its order, a
// lane a section, so each lane makes the bits its section's run makes.
#if defined(PEXIS_DC_BLOCKER_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PEXIS_DC_BLOCKER_LANES_H
#undef PEXIS_DC_BLOCKER_LANES_H
#else
#define PEXIS_DC_BLOCKER_LANES_H
#endif

#include "engine/dsp/DcBlocker.h"

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace DcBlockerLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// One vector of sections (lanes `first` on), held in registers while the frames go by.
template <class D>
struct Sections
{
    using V = hn::Vec<D>;
    struct Stage
    {
        V weight, keep, pull, low, rise;
    };
    V gain;
    Stage stages[2];

    HWY_INLINE void load (D d, const float* rows, std::size_t first) noexcept
    {
        constexpr std::size_t stride = DcBlocker::maximumLanes;
        gain = hn::LoadU (d, rows + DcBlocker::laneGainRow * stride + first);
        for (std::size_t s = 0; s < 2; ++s)
        {
            auto& st = stages[s];
            st.weight = hn::LoadU (d, rows + DcBlocker::laneRow (s, DcBlocker::laneWeight) * stride + first);
            st.keep = hn::LoadU (d, rows + DcBlocker::laneRow (s, DcBlocker::laneKeep) * stride + first);
            st.pull = hn::LoadU (d, rows + DcBlocker::laneRow (s, DcBlocker::lanePull) * stride + first);
            st.low = hn::LoadU (d, rows + DcBlocker::laneRow (s, DcBlocker::laneLow) * stride + first);
            st.rise = hn::LoadU (d, rows + DcBlocker::laneRow (s, DcBlocker::laneRise) * stride + first);
        }
    }

    // DcBlocker::Section::step.
    HWY_INLINE V step (V input) noexcept
    {
        V x = hn::Mul (gain, input);
        for (auto& st : stages)
        {
            const V gap = hn::Sub (x, st.low);
            const V high = hn::Sub (gap, hn::Mul (st.weight, st.rise));
            const V next = hn::Add (hn::Mul (st.keep, st.rise), hn::Mul (st.pull, gap));
            st.low = hn::Add (st.low, st.rise);
            st.rise = next;
            x = high;
        }
        return x;
    }

    HWY_INLINE void store (D d, float* rows, std::size_t first) const noexcept
    {
        constexpr std::size_t stride = DcBlocker::maximumLanes;
        for (std::size_t s = 0; s < 2; ++s)
        {
            hn::StoreU (stages[s].low, d, rows + DcBlocker::laneRow (s, DcBlocker::laneLow) * stride + first);
            hn::StoreU (stages[s].rise, d, rows + DcBlocker::laneRow (s, DcBlocker::laneRise) * stride + first);
        }
    }
};
} // namespace DcBlockerLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
