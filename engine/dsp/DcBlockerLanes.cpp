// The DC blocker's sections side by side (DcBlocker::Lanes), built once per processor family
// (the widest is chosen at the first call, VectorOps.h): Section::step's operations in its order,
// a lane a section, so each lane makes the bits its section's run makes.

#include "engine/dsp/DcBlocker.h"

#include <algorithm>
#include <array>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/DcBlockerLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

// Once, though the file is read once per processor family.
#ifndef PEXIS_DC_BLOCKER_LANES_ROWS
#define PEXIS_DC_BLOCKER_LANES_ROWS
namespace DcBlockerLanes
{
// The lanes' rows: the sections' fields, each row one double per lane; the gain, then each
// stage's six.
enum Field : std::size_t { a1, a2, c, e, z1, z2, fieldCount };
constexpr std::size_t gainRow = 0, stageCount = 2, rowCount = 1 + stageCount * fieldCount;
constexpr std::size_t stride = DcBlocker::maximumLanes;
constexpr std::size_t row (std::size_t stage, Field field) { return 1 + stage * fieldCount + field; }
} // namespace DcBlockerLanes
#endif

HWY_BEFORE_NAMESPACE();
namespace DcBlockerLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// K vectors of lanes from lane `first` on, held in registers while the frames go by.
template <std::size_t K, class D>
struct Group
{
    using V = hn::Vec<D>;
    struct Stage
    {
        V feedback1, feedback2, input1, input2, memory1, memory2;
    };
    D d;
    hn::Rebind<float, D> df;
    std::size_t first;
    V gain[K];
    Stage stages[K][stageCount];

    HWY_INLINE std::size_t laneOf (std::size_t k) const noexcept { return first + k * hn::Lanes (d); }

    HWY_INLINE void load (const double* rows) noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            const std::size_t o = laneOf (k);
            gain[k] = hn::LoadU (d, rows + gainRow * stride + o);
            for (std::size_t s = 0; s < stageCount; ++s)
            {
                auto& st = stages[k][s];
                st.feedback1 = hn::LoadU (d, rows + row (s, a1) * stride + o);
                st.feedback2 = hn::LoadU (d, rows + row (s, a2) * stride + o);
                st.input1 = hn::LoadU (d, rows + row (s, c) * stride + o);
                st.input2 = hn::LoadU (d, rows + row (s, e) * stride + o);
                st.memory1 = hn::LoadU (d, rows + row (s, z1) * stride + o);
                st.memory2 = hn::LoadU (d, rows + row (s, z2) * stride + o);
            }
        }
    }

    // DcBlocker::Stage::step.
    static HWY_INLINE V stepStage (Stage& st, V x) noexcept
    {
        const V y = hn::Add (x, st.memory1);
        const V next1 = hn::Sub (hn::Sub (st.memory2, hn::Mul (st.input1, x)), hn::Mul (st.feedback1, st.memory1));
        st.memory2 = hn::Sub (hn::Mul (st.input2, x), hn::Mul (st.feedback2, st.memory1));
        st.memory1 = next1;
        return y;
    }

    HWY_INLINE void step (float* work, std::size_t width, std::size_t i) noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            float* at = work + i * width + laneOf (k);
            V x = hn::Mul (gain[k], hn::PromoteTo (d, hn::LoadU (df, at)));
            for (std::size_t s = 0; s < stageCount; ++s)
                x = stepStage (stages[k][s], x);
            hn::StoreU (hn::DemoteTo (df, x), df, at);
        }
    }

    HWY_INLINE void store (double* rows) const noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
            for (std::size_t s = 0; s < stageCount; ++s)
            {
                hn::StoreU (stages[k][s].memory1, d, rows + row (s, z1) * stride + laneOf (k));
                hn::StoreU (stages[k][s].memory2, d, rows + row (s, z2) * stride + laneOf (k));
            }
    }
};

// Groups side by side in one pass over the frames: their recursions are independent, so each
// hides the others' latency.
template <class... G>
HWY_INLINE void runTogether (double* rows, std::size_t width, float* work, std::size_t n, G&... groups)
{
    (groups.load (rows), ...);
    for (std::size_t i = 0; i < n; ++i)
        (groups.step (work, width, i), ...);
    (groups.store (rows), ...);
}

template <std::size_t K, class D>
HWY_INLINE void runGroup (D d, double* rows, std::size_t first, std::size_t width, float* work, std::size_t n)
{
    Group<K, D> group { d, {}, first };
    runTogether (rows, width, work, n, group);
}
#endif

void run (double* rows, std::size_t width, float* work, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    // The widest vectors where the lanes fill them, else vectors of four; twelve voices with eight
    // doubles to a vector go as one of eight and one of four in the same pass.
    const hn::ScalableTag<double> d;
    const hn::CappedTag<double, 4> d4;
    const std::size_t lanes = hn::Lanes (d);
    if (lanes == 8 && width == 12)
    {
        Group<1, decltype (d)> wide { d, {}, 0 };
        Group<1, decltype (d4)> rest { d4, {}, 8 };
        runTogether (rows, width, work, n, wide, rest);
        return;
    }
    const bool full = width % lanes == 0;
    const std::size_t step = full ? lanes : hn::Lanes (d4);
    for (std::size_t first = 0; first < width;)
    {
        const std::size_t vectors = std::min<std::size_t> ((width - first) / step, 2);
        if (full)
            vectors == 2 ? runGroup<2> (d, rows, first, width, work, n) : runGroup<1> (d, rows, first, width, work, n);
        else
            vectors == 2 ? runGroup<2> (d4, rows, first, width, work, n) : runGroup<1> (d4, rows, first, width, work, n);
        first += vectors * step;
    }
#else
    // The plain build: one lane after the other, the same operations.
    for (std::size_t v = 0; v < width; ++v)
    {
        DcBlocker::Section sec;
        sec.h = rows[gainRow * stride + v];
        for (std::size_t s = 0; s < stageCount; ++s)
            sec.stages[s] = { rows[row (s, a1) * stride + v], rows[row (s, a2) * stride + v], rows[row (s, c) * stride + v],
                              rows[row (s, e) * stride + v],  rows[row (s, z1) * stride + v], rows[row (s, z2) * stride + v] };
        for (std::size_t i = 0; i < n; ++i)
            work[i * width + v] = sec.step (work[i * width + v]);
        for (std::size_t s = 0; s < stageCount; ++s)
        {
            rows[row (s, z1) * stride + v] = sec.stages[s].z1;
            rows[row (s, z2) * stride + v] = sec.stages[s].z2;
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
    using namespace DcBlockerLanes;
    static_assert (rowCount == DcBlockerLanes::rowCount);
    static_assert (stageCount == std::tuple_size<decltype (Section::stages)>::value);
    if (width > maximumLanes || width % 4 != 0 || used > width)
        used = width = 0; // a caller's mistake: nothing runs
    for (std::size_t v = 0; v < used; ++v)
    {
        const Section& sec = *sections[v];
        rows[gainRow * stride + v] = sec.h;
        for (std::size_t s = 0; s < stageCount; ++s)
        {
            const auto& st = sec.stages[s];
            rows[row (s, a1) * stride + v] = st.a1;
            rows[row (s, a2) * stride + v] = st.a2;
            rows[row (s, c) * stride + v] = st.c;
            rows[row (s, e) * stride + v] = st.e;
            rows[row (s, z1) * stride + v] = st.z1;
            rows[row (s, z2) * stride + v] = st.z2;
        }
    }
}

void DcBlocker::Lanes::run (float* work, std::size_t n) noexcept
{
    if (used > 0 && n > 0)
        PEXIS_DYNAMIC_DISPATCH (DcBlockerLanes::run) (rows.data(), width, work, n);
}

DcBlocker::Lanes::~Lanes()
{
    using namespace DcBlockerLanes;
    for (std::size_t v = 0; v < used; ++v)
    {
        for (std::size_t s = 0; s < stageCount; ++s)
        {
            sections[v]->stages[s].z1 = rows[row (s, z1) * stride + v];
            sections[v]->stages[s].z2 = rows[row (s, z2) * stride + v];
        }
        sections[v]->afterRun();
    }
}
#endif
