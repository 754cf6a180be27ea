// The DC blocker's sections side by side (DcBlocker::Lanes), built once per processor family
// (the widest is chosen at the first call, VectorOps.h), for voices that have no filter whose pass
// they could ride in. The steps are DcBlockerLanes.h's.

#include "engine/dsp/DcBlocker.h"

#include <algorithm>
#include <array>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/DcBlockerLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "engine/dsp/DcBlockerLanes.h"
#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace DcBlockerLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// W vectors of D and T of four lanes, held in registers while the frames go by, each frame's
// vectors side by side: their recursions are independent, so each hides the others' latency.
template <std::size_t W, std::size_t T, class D>
HWY_INLINE void runVectors (D d, float* rows, std::size_t width, float* work, std::size_t n)
{
    const hn::CappedTag<float, 4> d4;
    const std::size_t lanes = hn::Lanes (d), tailFirst = W * lanes;
    std::array<Sections<D>, W> full;
    std::array<Sections<decltype (d4)>, T> tail;
    for (std::size_t k = 0; k < W; ++k)
        full[k].load (d, rows, k * lanes);
    for (std::size_t k = 0; k < T; ++k)
        tail[k].load (d4, rows, tailFirst + 4 * k);
    for (std::size_t i = 0; i < n; ++i)
    {
        float* frame = work + i * width;
        for (std::size_t k = 0; k < W; ++k)
            hn::StoreU (full[k].step (hn::LoadU (d, frame + k * lanes)), d, frame + k * lanes);
        for (std::size_t k = 0; k < T; ++k)
            hn::StoreU (tail[k].step (hn::LoadU (d4, frame + tailFirst + 4 * k)), d4, frame + tailFirst + 4 * k);
    }
    for (std::size_t k = 0; k < W; ++k)
        full[k].store (d, rows, k * lanes);
    for (std::size_t k = 0; k < T; ++k)
        tail[k].store (d4, rows, tailFirst + 4 * k);
}
#endif

// n frames of `width` lanes (a multiple of 4, at most 16) in place.
void run (float* rows, std::size_t width, float* work, std::size_t n)
{
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    // Vectors of eight floats where the lanes fill them (of four on a processor whose vectors
    // hold four), one of four for the rest: twelve voices go as eight and four.
    const hn::CappedTag<float, 8> d;
    const std::size_t lanes = hn::Lanes (d), wide = width / lanes, tails = (width % lanes) / 4;
    if (tails == 1)
        wide == 0 ? runVectors<0, 1> (d, rows, width, work, n) : runVectors<1, 1> (d, rows, width, work, n);
    else
        switch (wide)
        {
            case 1: runVectors<1, 0> (d, rows, width, work, n); break;
            case 2: runVectors<2, 0> (d, rows, width, work, n); break;
            case 3: runVectors<3, 0> (d, rows, width, work, n); break;
            case 4: runVectors<4, 0> (d, rows, width, work, n); break;
            default: break;
        }
#else
    // The plain build: one lane after the other, the same operations.
    for (std::size_t v = 0; v < width; ++v)
    {
        DcBlocker::Section sec;
        const auto at = [rows, v] (std::size_t row) -> float& { return rows[row * DcBlocker::maximumLanes + v]; };
        sec.h = at (DcBlocker::laneGainRow);
        for (std::size_t s = 0; s < 2; ++s)
            sec.stages[s] = { at (DcBlocker::laneRow (s, DcBlocker::laneWeight)),
                              at (DcBlocker::laneRow (s, DcBlocker::laneKeep)),
                              at (DcBlocker::laneRow (s, DcBlocker::lanePull)),
                              at (DcBlocker::laneRow (s, DcBlocker::laneLow)),
                              at (DcBlocker::laneRow (s, DcBlocker::laneRise)) };
        for (std::size_t i = 0; i < n; ++i)
            work[i * width + v] = sec.step (work[i * width + v]);
        for (std::size_t s = 0; s < 2; ++s)
        {
            at (DcBlocker::laneRow (s, DcBlocker::laneLow)) = sec.stages[s].low;
            at (DcBlocker::laneRow (s, DcBlocker::laneRise)) = sec.stages[s].rise;
        }
    }
#endif
}
} // namespace DcBlockerLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace DcBlockerLanes
{
HWY_EXPORT (run);
} // namespace DcBlockerLanes

DcBlocker::Lanes::Lanes (Section* const* lanes, std::size_t count, std::size_t lanesWide) noexcept
    : sections (lanes), used (count), width (lanesWide)
{
    static_assert (std::tuple_size<decltype (Section::stages)>::value == 2);
    if (width > maximumLanes || width % 4 != 0 || used > width)
        used = width = 0; // a caller's mistake: nothing runs
    for (std::size_t v = 0; v < used; ++v)
    {
        const Section& sec = *sections[v];
        rows[laneGainRow * maximumLanes + v] = sec.h;
        for (std::size_t s = 0; s < 2; ++s)
        {
            const auto& st = sec.stages[s];
            rows[laneRow (s, laneWeight) * maximumLanes + v] = st.weight;
            rows[laneRow (s, laneKeep) * maximumLanes + v] = st.keep;
            rows[laneRow (s, lanePull) * maximumLanes + v] = st.pull;
            rows[laneRow (s, laneLow) * maximumLanes + v] = st.low;
            rows[laneRow (s, laneRise) * maximumLanes + v] = st.rise;
        }
    }
}

void DcBlocker::Lanes::run (float* work, std::size_t n) noexcept
{
    if (used > 0 && n > 0)
        PEXIS_DYNAMIC_DISPATCH (DcBlockerLanes::run) (rows.data(), width, work, n);
}

// A stage's low and rise rows lie next to each other.
static_assert (DcBlocker::laneRise == DcBlocker::laneLow + 1);

void DcBlocker::Lanes::keepMemories (Memories& into) const noexcept
{
    for (std::size_t s = 0; s < 2; ++s)
        std::memcpy (into.data() + s * 2 * maximumLanes, rows.data() + laneRow (s, laneLow) * maximumLanes,
                     2 * maximumLanes * sizeof (float));
}

void DcBlocker::Lanes::restoreMemories (const Memories& from) noexcept
{
    for (std::size_t s = 0; s < 2; ++s)
        std::memcpy (rows.data() + laneRow (s, laneLow) * maximumLanes, from.data() + s * 2 * maximumLanes,
                     2 * maximumLanes * sizeof (float));
}

DcBlocker::Lanes::~Lanes()
{
    for (std::size_t v = 0; v < used; ++v)
    {
        for (std::size_t s = 0; s < 2; ++s)
        {
            sections[v]->stages[s].low = rows[laneRow (s, laneLow) * maximumLanes + v];
            sections[v]->stages[s].rise = rows[laneRow (s, laneRise) * maximumLanes + v];
        }
        sections[v]->afterRun();
    }
}
#endif
