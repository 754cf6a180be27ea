// The filter run for many voices at once, one per vector lane (processSideBySide): the lanes'
// recursion, coefficients and transposes built per processor family, and the call that gathers
// the voices' chains into lanes and runs them. Every lane comes out bit for bit as the plain path
// (StateVariableFilter.cpp) makes it.

#include "engine/dsp/StateVariableFilter.h"

#include "engine/dsp/StateVariableLanes.h"
#include "foundation/VectorOps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

// The side-by-side recursion is built once per processor family; the widest is chosen at the
// first call (VectorOps.h).
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/StateVariableFilterSideBySide.cpp"
#include <hwy/foreach_target.h>
#include <hwy/cache_control.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace StateVariableLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// K vectors of lanes from lane `first` on, held in registers while frames go by: Lane::step's
// operations in its order, frame by frame.
template <std::size_t K, class D>
struct LaneGroup
{
    using V = hn::Vec<D>;
    D d;
    hn::Rebind<float, D> df;
    std::size_t first;
    V m11[K], m12[K], m21[K], m22[K], in1[K], in2[K], out1[K], out2[K], out0[K], st1[K], st2[K];

    HWY_INLINE std::size_t laneOf (std::size_t k) const noexcept { return first + k * hn::Lanes (d); }

    HWY_INLINE void load (const double* rows) noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            const std::size_t o = laneOf (k);
            m11[k] = hn::LoadU (d, rows + a11 * stride + o);
            m12[k] = hn::LoadU (d, rows + a12 * stride + o);
            m21[k] = hn::LoadU (d, rows + a21 * stride + o);
            m22[k] = hn::LoadU (d, rows + a22 * stride + o);
            in1[k] = hn::LoadU (d, rows + b1 * stride + o);
            in2[k] = hn::LoadU (d, rows + b2 * stride + o);
            out1[k] = hn::LoadU (d, rows + c1 * stride + o);
            out2[k] = hn::LoadU (d, rows + c2 * stride + o);
            out0[k] = hn::LoadU (d, rows + c0 * stride + o);
            st1[k] = hn::LoadU (d, rows + s1 * stride + o);
            st2[k] = hn::LoadU (d, rows + s2 * stride + o);
        }
    }

    // Frame i of `width` lanes.
    HWY_INLINE void step (const float* in, float* out, std::size_t width, std::size_t i) noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            const std::size_t at = i * width + laneOf (k);
            const V x = hn::PromoteTo (d, hn::LoadU (df, in + at));
            const V y = hn::Add (hn::Add (hn::Mul (out1[k], st1[k]), hn::Mul (out2[k], st2[k])), hn::Mul (out0[k], x));
            const V n1 = hn::Add (hn::Add (hn::Mul (in1[k], x), hn::Mul (m12[k], st2[k])), hn::Mul (m11[k], st1[k]));
            const V n2 = hn::Add (hn::Add (hn::Mul (in2[k], x), hn::Mul (m21[k], st1[k])), hn::Mul (m22[k], st2[k]));
            st1[k] = n1;
            st2[k] = n2;
            hn::StoreU (hn::DemoteTo (df, y), df, out + at);
        }
    }

    // The states and the input before the last frame's step (frame `last`).
    HWY_INLINE void storeBeforeLast (double* rows, const float* in, std::size_t width, std::size_t last) const noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            const std::size_t o = laneOf (k);
            hn::StoreU (st1[k], d, rows + p1 * stride + o);
            hn::StoreU (st2[k], d, rows + p2 * stride + o);
            hn::StoreU (hn::PromoteTo (d, hn::LoadU (df, in + last * width + o)), d, rows + x1 * stride + o);
        }
    }

    HWY_INLINE void storeStates (double* rows) const noexcept
    {
        for (std::size_t k = 0; k < K; ++k)
        {
            hn::StoreU (st1[k], d, rows + s1 * stride + laneOf (k));
            hn::StoreU (st2[k], d, rows + s2 * stride + laneOf (k));
        }
    }
};

// Groups of lanes side by side in one pass over the frames: their recursions are independent,
// so each hides the others' latency.
template <class... G>
HWY_INLINE void runTogether (double* rows, std::size_t width, const float* in, float* out, std::size_t n, G&... groups)
{
    if (n == 0)
        return;
    (groups.load (rows), ...);
    HWY_UNROLL (2)
    for (std::size_t i = 0; i + 1 < n; ++i)
        (groups.step (in, out, width, i), ...);
    (groups.storeBeforeLast (rows, in, width, n - 1), ...);
    (groups.step (in, out, width, n - 1), ...);
    (groups.storeStates (rows), ...);
}

template <std::size_t K, class D>
HWY_INLINE void runGroup (D d, double* rows, std::size_t first, std::size_t width, const float* in, float* out, std::size_t n)
{
    LaneGroup<K, D> group { d, {}, first };
    runTogether (rows, width, in, out, n, group);
}
#endif

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// Every lane, up to four vectors of D at a time: enough independent recursions to hide one
// step's latency.
template <class D>
HWY_INLINE void runGroups (D d, double* rows, std::size_t width, const float* in, float* out, std::size_t n)
{
    const std::size_t lanes = hn::Lanes (d);
    for (std::size_t first = 0; first < width;)
    {
        const std::size_t vectors = std::min<std::size_t> ((width - first) / lanes, 4);
        switch (vectors)
        {
            case 1: runGroup<1> (d, rows, first, width, in, out, n); break;
            case 2: runGroup<2> (d, rows, first, width, in, out, n); break;
            case 3: runGroup<3> (d, rows, first, width, in, out, n); break;
            default: runGroup<4> (d, rows, first, width, in, out, n); break;
        }
        first += vectors * lanes;
    }
}
#endif

// n frames of `width` lanes each (a multiple of 4) from `in` into `out` (the same buffer, or one
// that does not overlap it); the states move on in `rows`.
void runLanes (double* rows, std::size_t width, const float* in, float* out, std::size_t n)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    // The widest vectors where the lanes fill them, else vectors of four (never a vector of eight
    // half of whose lanes are empty).
    const hn::ScalableTag<double> d;
    const hn::CappedTag<double, 4> d4;
    if (width % hn::Lanes (d) == 0)
        runGroups (d, rows, width, in, out, n);
    else if (hn::Lanes (d) == 8 && width == 12)
    {
        // Twelve voices with eight doubles to a vector: one vector of eight and one of four in the
        // same pass, each frame's work in two steps rather than three.
        LaneGroup<1, decltype (d)> wide { d, {}, 0 };
        LaneGroup<1, decltype (d4)> rest { d4, {}, 8 };
        runTogether (rows, width, in, out, n, wide, rest);
    }
    else
        runGroups (d4, rows, width, in, out, n);
#else
    // The plain build: one lane after the other, the same operations.
    for (std::size_t v = 0; v < width; ++v)
    {
        StateVariableFilter::Lane lane;
        const auto fields = fieldsOf (lane);
        for (std::size_t r = 0; r < rowCount; ++r)
            *fields[r] = rows[r * stride + v];
        std::array<float, 1> one;
        for (std::size_t i = 0; i < n; ++i)
        {
            one[0] = in[i * width + v];
            lane.run (one.data(), 1);
            out[i * width + v] = one[0];
        }
        for (std::size_t r = s1; r < rowCount; ++r)
            rows[r * stride + v] = *fields[r];
    }
#endif
}

#if HWY_TARGET != HWY_SCALAR
// Four vectors of four in each 128-bit block: rows become columns, block by block.
template <class D>
HWY_INLINE void transposeFour (D d, hn::Vec<D> (&x)[4])
{
    const hn::Repartition<uint64_t, D> d64;
    const auto t0 = hn::BitCast (d64, hn::InterleaveLower (d, x[0], x[1]));
    const auto t1 = hn::BitCast (d64, hn::InterleaveLower (d, x[2], x[3]));
    const auto t2 = hn::BitCast (d64, hn::InterleaveUpper (d, x[0], x[1]));
    const auto t3 = hn::BitCast (d64, hn::InterleaveUpper (d, x[2], x[3]));
    x[0] = hn::BitCast (d, hn::InterleaveLower (d64, t0, t1));
    x[1] = hn::BitCast (d, hn::InterleaveUpper (d64, t0, t1));
    x[2] = hn::BitCast (d, hn::InterleaveLower (d64, t2, t3));
    x[3] = hn::BitCast (d, hn::InterleaveUpper (d64, t2, t3));
}

// Vectors of eight where the build has them: a group's four voices by eight frames go through
// one transpose, each vector holding frame f in its low block and frame f + 4 in its high one;
// the moves per frame are half those of four by four.
using EightFrames = hn::CappedTag<float, 8>;
constexpr bool eightAtOnce = hn::MaxLanes (EightFrames()) == 8;
#endif

// Frames [from, from + m) of `used` voices' data into `work`, frame by frame with `width` lanes
// to a frame (a multiple of 4; the lanes beyond `used` zero): four voices by eight or four frames
// at a time, where one by one cost more than the filters' set-up.
void gatherLanes (float* const* data, std::size_t used, std::size_t width, std::size_t from, std::size_t m, float* work)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::Full128<float> d;
    const std::size_t whole = m / 4 * 4;
    // Group by group, each of four voices' frames in turn: a group's voices stay in registers. A
    // group of four voices (all but the last, if any) reads each without asking whether it is there.
    for (std::size_t v = 0; v < width; v += 4)
    {
        const float* from4[4];
        for (std::size_t j = 0; j < 4; ++j)
            from4[j] = v + j < used ? data[v + j] + from : nullptr;
        const auto group = [&] (auto read) HWY_ATTR {
            std::size_t f = 0;
            if constexpr (eightAtOnce)
            {
                const EightFrames d8;
                const hn::Half<EightFrames> dh;
                for (; f + 8 <= m; f += 8)
                {
                    hn::Vec<EightFrames> x[4];
                    for (std::size_t j = 0; j < 4; ++j)
                        x[j] = read (d8, j, f);
                    transposeFour (d8, x);
                    for (std::size_t j = 0; j < 4; ++j)
                    {
                        hn::StoreU (hn::LowerHalf (dh, x[j]), dh, work + (f + j) * width + v);
                        hn::StoreU (hn::UpperHalf (dh, x[j]), dh, work + (f + 4 + j) * width + v);
                    }
                }
            }
            for (; f < whole; f += 4)
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = read (d, j, f);
                transposeFour (d, x);
                for (std::size_t j = 0; j < 4; ++j)
                    hn::StoreU (x[j], d, work + (f + j) * width + v);
            }
        };
        if (v + 4 <= used)
            group ([&] (auto dr, std::size_t j, std::size_t f) HWY_ATTR { return hn::LoadU (dr, from4[j] + f); });
        else
            group ([&] (auto dr, std::size_t j, std::size_t f) HWY_ATTR {
                return from4[j] != nullptr ? hn::LoadU (dr, from4[j] + f) : hn::Zero (dr);
            });
    }
    i = whole;
#endif
    for (; i < m; ++i)
        for (std::size_t v = 0; v < width; ++v)
            work[i * width + v] = v < used ? data[v][from + i] : 0.0f;
}

// The other way: `work`'s frames back into the voices' data.
void scatterLanes (const float* work, std::size_t used, std::size_t width, std::size_t from, std::size_t m, float* const* data)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::Full128<float> d;
    const std::size_t whole = m / 4 * 4;
    for (std::size_t v = 0; v < used; v += 4)
    {
        const std::size_t voices = std::min<std::size_t> (used - v, 4);
        float* to[4];
        for (std::size_t j = 0; j < voices; ++j)
            to[j] = data[v + j] + from;
        const auto group = [&] (auto voicesThere) HWY_ATTR {
            std::size_t f = 0;
            if constexpr (eightAtOnce)
            {
                const EightFrames d8;
                const hn::Half<EightFrames> dh;
                for (; f + 8 <= m; f += 8)
                {
                    hn::Vec<EightFrames> x[4];
                    for (std::size_t j = 0; j < 4; ++j)
                        x[j] = hn::Combine (d8, hn::LoadU (dh, work + (f + 4 + j) * width + v),
                                            hn::LoadU (dh, work + (f + j) * width + v));
                    transposeFour (d8, x);
                    for (std::size_t j = 0; j < voicesThere (); ++j)
                        hn::StoreU (x[j], d8, to[j] + f);
                }
            }
            for (; f < whole; f += 4)
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = hn::LoadU (d, work + (f + j) * width + v);
                transposeFour (d, x);
                for (std::size_t j = 0; j < voicesThere (); ++j)
                    hn::StoreU (x[j], d, to[j] + f);
            }
        };
        if (voices == 4)
            group ([] { return std::size_t { 4 }; });
        else
            group ([voices] { return voices; });
    }
    i = whole;
#endif
    for (; i < m; ++i)
        for (std::size_t v = 0; v < used; ++v)
            data[v][from + i] = work[i * width + v];
}

// Whether every lane's two states are finite (`width` lanes, a multiple of 4; those beyond the
// jobs are zero): a memory that is not is cleared at its lane's grid point, and in the usual
// block none is, so the lanes are asked at once rather than one by one.
bool statesFinite (const double* rows, std::size_t width)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, 4> d;
    const auto finiteAt = [&] (std::size_t o) HWY_ATTR {
        return hn::And (hn::IsFinite (hn::LoadU (d, rows + s1 * stride + o)), hn::IsFinite (hn::LoadU (d, rows + s2 * stride + o)));
    };
    auto finite = finiteAt (0);
    for (std::size_t o = hn::Lanes (d); o < width; o += hn::Lanes (d))
        finite = hn::And (finite, finiteAt (o));
    return hn::AllTrue (d, finite);
#else
    for (std::size_t v = 0; v < width; ++v)
        if (! (std::isfinite (rows[s1 * stride + v]) && std::isfinite (rows[s2 * stride + v])))
            return false;
    return true;
#endif
}

// The coefficients of every lane whose `takes` control is set (`width` lanes, a multiple of 4),
// setCoefficients' steps on its controls; the other lanes keep theirs.
void takeCoefficients (double* rows, const double* controls, std::size_t width)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, 4> d;
    const hn::Rebind<float, decltype (d)> df;
    using V = hn::Vec<decltype (d)>;
    const V one = hn::Set (d, 1.0), two = hn::Set (d, 2.0), minusTwo = hn::Set (d, -2.0);
    for (std::size_t o = 0; o < width; o += hn::Lanes (d))
    {
        const auto control = [&] (Control c) { return hn::LoadU (d, controls + c * stride + o); };

        // angleOf, then tangentOf, each rounded to float.
        const V x = hn::PromoteTo (d, hn::DemoteTo (df, hn::Div (hn::Mul (control (cutoff), hn::Set (d, pi)), control (rate))));
        const auto upper = hn::Gt (x, hn::Set (d, eighthTurn));
        const V y = hn::IfThenElse (upper, hn::Add (hn::Sub (hn::Set (d, quarterTurnHigh), x), hn::Set (d, quarterTurnLow)), x);
        const V z = hn::Mul (y, y), minusZ = hn::Neg (z);
        V s = hn::Set (d, sineTerms[0]);
        for (std::size_t k = 1; k < std::size (sineTerms); ++k)
            s = hn::Add (hn::Mul (s, minusZ), hn::Set (d, sineTerms[k]));
        s = hn::Mul (hn::Sub (one, hn::Mul (z, s)), y);
        V c = hn::Set (d, cosineTerms[0]);
        for (std::size_t k = 1; k < std::size (cosineTerms); ++k)
            c = hn::Add (hn::Mul (c, minusZ), hn::Set (d, cosineTerms[k]));
        c = hn::Sub (one, hn::Mul (z, c));
        const V g = hn::PromoteTo (d, hn::DemoteTo (df, hn::Div (hn::IfThenElse (upper, c, s), hn::IfThenElse (upper, s, c))));

        const V k = control (damping), input = control (mix0), band = control (mix1), low = control (mix2);
        const V dd = hn::Div (one, hn::Add (one, hn::Mul (g, hn::Add (g, k))));
        const V dg = hn::Mul (dd, g), dgg = hn::Mul (dg, g);
        const V values[c0 + 1] {
            hn::Sub (hn::Mul (two, dd), one),
            hn::Mul (minusTwo, dg),
            hn::Mul (two, dg),
            hn::Sub (one, hn::Mul (two, dgg)),
            hn::Mul (two, dg),
            hn::Mul (two, dgg),
            hn::Add (hn::Mul (band, dd), hn::Mul (low, dg)),
            hn::Add (hn::Mul (hn::Neg (band), dg), hn::Mul (low, hn::Sub (one, dgg))),
            hn::Add (hn::Add (input, hn::Mul (band, dg)), hn::Mul (low, dgg)),
        };
        const auto taken = hn::Ne (control (takes), hn::Zero (d));
        for (std::size_t r = 0; r <= c0; ++r)
        {
            double* row = rows + r * stride + o;
            hn::StoreU (hn::IfThenElse (taken, values[r], hn::LoadU (d, row)), d, row);
        }

        // keepIntegratorOutputs' steps.
        const auto keeps = hn::And (taken, hn::Ne (control (keepsOutputs), hn::Zero (d)));
        if (hn::AllFalse (d, keeps))
            continue;
        const auto row = [&] (Row r) HWY_ATTR { return hn::LoadU (d, rows + r * stride + o); };
        const V half = hn::Set (d, 0.5);
        const V bandOut = hn::Mul (half, hn::Add (row (s1), row (p1)));
        const V lowOut = hn::Mul (half, hn::Add (row (s2), row (p2)));
        const V kept1 = hn::Add (bandOut, hn::Mul (g, hn::Sub (hn::Sub (row (x1), hn::Mul (k, bandOut)), lowOut)));
        const V kept2 = hn::Add (lowOut, hn::Mul (g, bandOut));
        hn::StoreU (hn::IfThenElse (keeps, kept1, row (s1)), d, rows + s1 * stride + o);
        hn::StoreU (hn::IfThenElse (keeps, kept2, row (s2)), d, rows + s2 * stride + o);
    }
#else
    for (std::size_t v = 0; v < width; ++v)
    {
        if (controls[takes * stride + v] == 0.0)
            continue;
        StateVariableFilter::Lane lane;
        const Mix m { controls[mix0 * stride + v], controls[mix1 * stride + v], controls[mix2 * stride + v] };
        const float x = angleOf ((float) controls[cutoff * stride + v], controls[rate * stride + v]);
        const auto fields = fieldsOf (lane);
        for (std::size_t r = s1; r < rowCount; ++r)
            *fields[r] = rows[r * stride + v];
        const auto g = (double) (float) tangentOf (x);
        if (controls[keepsOutputs * stride + v] != 0.0)
            keepIntegratorOutputs (lane, g, controls[damping * stride + v]);
        setCoefficients (lane, g, controls[damping * stride + v], m);
        for (std::size_t r = 0; r <= s2; ++r)
            rows[r * stride + v] = *fields[r];
    }
#endif
}
} // namespace StateVariableLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace StateVariableLanes
{
HWY_EXPORT (runLanes);
HWY_EXPORT (takeCoefficients);
HWY_EXPORT (statesFinite);
HWY_EXPORT (gatherLanes);
HWY_EXPORT (scatterLanes);
} // namespace StateVariableLanes

void StateVariableFilter::processSideBySide (const SideBySideJob* jobs, std::size_t count, std::size_t frames) noexcept
{
    using namespace StateVariableLanes;
    if (count > maximumSideBySide)
    {
        processSideBySide (jobs, maximumSideBySide, frames);
        processSideBySide (jobs + maximumSideBySide, count - maximumSideBySide, frames);
        return;
    }

    const auto alone = [frames] (const SideBySideJob& job) {
        for (const auto& stage : job.stages)
        {
            if (stage.filter == nullptr)
                break;
            saturate (job.data, 0, frames, stage.before);
            stage.filter->process (job.data, frames, job.channel, *stage.parameters, job.gridPosition);
        }
    };
    if (count == 0 || jobs[0].stages[0].filter == nullptr)
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return;
    }

    // The chains shaped as the first one is share the lanes; the rest run alone.
    const SideBySideJob& model = jobs[0];
    const std::size_t stageCount = model.stages[1].filter != nullptr ? 2 : 1;
    const std::size_t step = std::max<std::size_t> (model.stages[0].filter->subBlockLength, 1);
    // Frames past the last grid point; a grid of a power of two frames (the voices' 32) is
    // counted without a division.
    const std::size_t gridMask = (step & (step - 1)) == 0 ? step - 1 : 0;
    const auto gridOffset = [step, gridMask] (std::uint64_t position) {
        return (std::size_t) (gridMask != 0 || step == 1 ? position & gridMask : position % step);
    };
    // The lanes' jobs and, per stage, their channels' records and where their cutoff and
    // resonance are read. Those at the call's start are asked for at once: the voices wrote them
    // before their oscillators ran, and read one lane after the other, each waited for memory.
    // Each is read only in its lanes' first `used` places (the jobs' first `count`, for `fitted`),
    // all written here: nothing in them is cleared first.
    std::array<const SideBySideJob*, maximumSideBySide> lanes;
    std::array<std::array<Channel*, maximumSideBySide>, 2> states;
    std::array<std::array<Lane*, maximumSideBySide>, 2> records;
    std::array<std::array<Controls, maximumSideBySide>, 2> sources;
    std::array<float*, maximumSideBySide> data;
    std::array<bool, maximumSideBySide> fitted;
    // Whether a job is shaped as the first; its channels go to lane `at` as they are found (each
    // channel looked up once), and stand only where it fits.
    const auto fits = [&] (const SideBySideJob& job, std::size_t at) {
        if ((job.stages[1].filter != nullptr) != (stageCount == 2))
            return false;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            const auto& stage = job.stages[k];
            if (stage.filter == nullptr)
                return false;
            states[k][at] = stage.filter->channelState (job.channel);
            if (states[k][at] == nullptr || std::max<std::size_t> (stage.filter->subBlockLength, 1) != step
                || (stage.before.gain == nullptr) != (model.stages[k].before.gain == nullptr))
                return false;
        }
        return true;
    };
    std::size_t used = 0;
    for (std::size_t j = 0; j < count; ++j)
    {
        fitted[j] = fits (jobs[j], used);
        if (! fitted[j])
            continue;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            records[k][used] = &states[k][used]->lane;
            sources[k][used] = controlsOf (*jobs[j].stages[k].parameters);
            hwy::Prefetch (sources[k][used].cutoff.values); // at (0)
            hwy::Prefetch (sources[k][used].resonance.values);
        }
        data[used] = jobs[j].data;
        lanes[used++] = &jobs[j];
    }
    if (used < 2 || frames == 0)
    {
        for (std::size_t j = 0; j < count; ++j)
            alone (jobs[j]);
        return;
    }
    if (used < count)
        for (std::size_t j = 0; j < count; ++j)
            if (! fitted[j])
                alone (jobs[j]);

    // Per stage, the lanes' coefficients and states, what new coefficients are formed from, and
    // the frames of a chunk, lanes side by side. The rows stand for the lanes' own records until
    // the call ends. Lanes beyond the jobs are zero throughout (no coefficients, no input, no
    // output) and never take coefficients; their rows are cleared each call.
    const std::size_t width = (used + 3) / 4 * 4;
    alignas (64) std::array<std::array<double, rowCount * stride>, 2> rows;
    // The vector set-up reads every lane's controls, also those of lanes that take none: a stage's
    // are zeroed when its first lane takes coefficients (in the usual block none does).
    alignas (64) std::array<std::array<double, controlCount * stride>, 2> controls;
    // Some lane of the stage took coefficients in the call, or it went in step and may have (its
    // controls zeroed first).
    std::array<bool, 2> stageTook {};
    for (std::size_t k = 0; k < stageCount && used < width; ++k)
    {
        for (std::size_t r = 0; r < rowCount; ++r)
            std::fill (rows[k].begin() + (std::ptrdiff_t) (r * stride + used),
                       rows[k].begin() + (std::ptrdiff_t) (r * stride + width), 0.0);
    }
    // Lane v of stage k at the start of a run, a grid point or the call's start (`atGridPoint` says
    // which): whether it takes coefficients there, and from what; they are formed for all lanes
    // at once (takeCoefficients). Within the call only a lane's cutoff and damping can move (its
    // type, rate and retune are its filter's): once written, the rest stand while the damping does.
    std::array<std::array<bool, maximumSideBySide>, 2> written {};
    const auto taking = [&controls, &stageTook] (std::size_t k) {
        if (! stageTook[k])
        {
            std::memset (controls[k].data(), 0, sizeof controls[k]);
            stageTook[k] = true;
        }
    };
    const auto writeStanding = [&lanes, &states, &controls, &written] (std::size_t k, std::size_t v) {
        const StateVariableFilter& filter = *lanes[v]->stages[k].filter;
        const Channel& c = *states[k][v];
        double* control = controls[k].data();
        written[k][v] = true;
        const Mix m = mixOf (filter.type, c.k);
        control[rate * stride + v] = (double) (float) filter.sampleRate;
        control[damping * stride + v] = c.k;
        control[mix0 * stride + v] = m.input;
        control[mix1 * stride + v] = m.band;
        control[mix2 * stride + v] = m.low;
        control[keepsOutputs * stride + v] = filter.retune == Retune::keepsIntegratorOutputs ? 1.0 : 0.0;
    };
    const auto begin = [&] (std::size_t k, std::size_t v, std::size_t t, bool atGridPoint) {
        StateVariableFilter& filter = *lanes[v]->stages[k].filter;
        Channel& c = *states[k][v];
        double* control = controls[k].data();
        float x = 0.0f;
        bool taken = false;
        if (atGridPoint || ! c.valid)
        {
            const Controls& source = sources[k][v];
            const float cutoffThere = t == 0 ? source.cutoff.atStart() : source.cutoff.at (t);
            const float resonanceThere = t == 0 ? source.resonance.atStart() : source.resonance.at (t);
            taken = ! filter.holds (c, cutoffThere, resonanceThere);
            if (taken)
                filter.takeControls (c, cutoffThere, resonanceThere, x);
        }
        if (taken)
            taking (k);
        control[takes * stride + v] = taken ? 1.0 : 0.0;
        if (! taken)
            return;
        control[cutoff * stride + v] = x;
        if (! written[k][v] || std::memcmp (&control[damping * stride + v], &c.k, sizeof (double)) != 0)
            writeStanding (k, v);
    };

    // A stage whose lanes share one grid and whose channels have taken controls of their type
    // (every voice of a chord) asks at a grid point only what can move there: the cutoff's and
    // the resonance's bits. Where only the cutoff moved (an envelope or LFO on it, the usual
    // moving filter), the lane takes coefficients as `holds` and `takeControls` would have it,
    // without their other questions; at every grid point of every voice, those had been most of
    // the lanes' set-up. A moved resonance takes the whole way (`begin`).
    std::array<bool, 2> inStep {};
    std::array<std::array<CutoffLimits, maximumSideBySide>, 2> limits; // each lane's, where in step
    const auto beginInStep = [&] (std::size_t k, std::size_t v, std::size_t t) {
        Channel& c = *states[k][v];
        double* control = controls[k].data();
        const float cutoffThere = sources[k][v].cutoff.at (t), resonanceThere = sources[k][v].resonance.at (t);
        if (std::memcmp (&resonanceThere, &c.lastResonance, sizeof (float)) != 0)
        {
            begin (k, v, t, true);
            return control[takes * stride + v] != 0.0;
        }
        if (std::memcmp (&cutoffThere, &c.lastCutoff, sizeof (float)) == 0)
        {
            control[takes * stride + v] = 0.0;
            return false;
        }
        c.lastCutoff = cutoffThere;
        control[takes * stride + v] = 1.0;
        control[cutoff * stride + v] = limits[k][v].limit (cutoffThere);
        return true;
    };

    // Where each lane's run ends: its next grid point, or the block's end. The controls there are
    // asked for as the run starts: read only when it ends, they had left the cache, and the wait
    // for them was half the set-up's time.
    std::array<std::array<std::size_t, maximumSideBySide>, 2> runEnd; // per stage; each lane's set as it begins
    const auto fetchControls = [&sources, frames] (std::size_t k, std::size_t v, std::size_t at) {
        if (at >= frames)
            return;
        hwy::Prefetch (&sources[k][v].cutoff.at (at));
        hwy::Prefetch (&sources[k][v].resonance.at (at));
    };
    for (std::size_t k = 0; k < stageCount; ++k)
        recordsToRows (records[k].data(), used, rows[k].data());
    const auto firstToGrid = step - gridOffset (lanes[0]->gridPosition);
    bool sharedGrid = true; // every lane's grid points are the first's
    for (std::size_t v = 0; v < used; ++v)
    {
        const auto toGrid = step - gridOffset (lanes[v]->gridPosition);
        sharedGrid = sharedGrid && toGrid == firstToGrid;
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            begin (k, v, 0, toGrid == step);
            runEnd[k][v] = std::min (toGrid, frames);
            fetchControls (k, v, runEnd[k][v]);
        }
    }
    // Controls that hold (the usual block) leave every lane's coefficients as they are.
    for (std::size_t k = 0; k < stageCount; ++k)
        if (stageTook[k])
            HWY_DYNAMIC_DISPATCH (takeCoefficients) (rows[k].data(), controls[k].data(), width);

    // The drive's gains laid out as the work is, frame by frame: a held lane's column is filled
    // once per call, a moving lane's for each chunk; the lanes beyond the jobs multiply their
    // zeros by 1. Every lane held at one gain (the usual drive of 0 dB: 1) needs no layout: the
    // work is scaled by it as a whole, each product rounded alike.
    constexpr std::size_t chunk = 64;
    alignas (64) std::array<std::array<float, chunk * stride>, 2> gains;
    std::array<bool, 2> anyMoving {}, oneGain {};
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        if (model.stages[k].before.gain == nullptr)
            continue;
        // The usual block asks each lane only whether it holds the first lane's gain, and stops
        // at the first that does not.
        const Saturation& first = lanes[0]->stages[k].before;
        oneGain[k] = first.held;
        for (std::size_t v = 1; v < used && oneGain[k]; ++v)
        {
            const Saturation& before = lanes[v]->stages[k].before;
            oneGain[k] = before.held && std::memcmp (before.gain, first.gain, sizeof (float)) == 0;
        }
        if (oneGain[k])
        {
            gains[k][0] = first.gain[0];
            continue;
        }
        std::array<float, stride> held;
        held.fill (1.0f);
        for (std::size_t v = 0; v < used; ++v)
        {
            const Saturation& before = lanes[v]->stages[k].before;
            anyMoving[k] = anyMoving[k] || ! before.held;
            if (before.held)
                held[v] = before.gain[0];
        }
        // A chunk is at most `chunk` frames long; the row is laid out in doubling copies.
        const std::size_t rowsUsed = std::min (chunk, frames);
        float* const laid = gains[k].data();
        std::memcpy (laid, held.data(), width * sizeof (float));
        for (std::size_t filled = 1; filled < rowsUsed; filled *= 2)
            std::memcpy (laid + filled * width, laid, std::min (filled, rowsUsed - filled) * width * sizeof (float));
    }

    // The frames of a chunk go through frame-major work buffers: `gather`, then every stage in
    // turn (`shape`, the saturation before stage k, then its runs), then `scatter`; the voices'
    // data is left as it was until then.
    alignas (64) std::array<std::array<float, chunk * stride>, 2> work;
    const auto gather = [&] (float* to, std::size_t from, std::size_t m) {
        HWY_DYNAMIC_DISPATCH (gatherLanes) (data.data(), used, width, from, m, to);
    };
    const auto shape = [&] (std::size_t k, float* buffer, std::size_t from, std::size_t m) {
        if (oneGain[k])
        {
            if (gains[k][0] != 1.0f) // a gain of 1 leaves the work as it is
                VornakDSP::Vec::tanhOfScaled (buffer, gains[k][0], buffer, m * width);
            else
                VornakDSP::Vec::tanh (buffer, buffer, m * width);
        }
        else if (model.stages[k].before.gain != nullptr)
        {
            if (anyMoving[k])
                for (std::size_t v = 0; v < used; ++v)
                    if (const Saturation& before = lanes[v]->stages[k].before; ! before.held)
                        for (std::size_t i = 0; i < m; ++i)
                            gains[k][i * width + v] = before.gain[from + i];
            VornakDSP::Vec::tanhOfProduct (buffer, gains[k].data(), buffer, m * width);
        }
    };
    const auto scatter = [&] (const float* from, std::size_t t, std::size_t m) {
        HWY_DYNAMIC_DISPATCH (scatterLanes) (from, used, width, t, m, data.data());
    };

    // Stage k over a chunk's frames [t, t + m) in place, its runs stopping at every grid point of
    // any lane: a lane whose own run ends there clears a poisoned memory and takes its
    // coefficients. A stage's grid points read only its own controls and records, so stage by
    // stage gives what both stages at each point gave, with one gather and scatter per chunk.
    const auto runByRun = [&] (std::size_t k, float* buffer, std::size_t t, std::size_t m) {
        auto& ends = runEnd[k];
        const std::size_t end = t + m;
        for (std::size_t u = t; u < end;)
        {
            const std::size_t next
                = std::min (inStep[k] ? ends[0] : *std::min_element (ends.begin(), ends.begin() + (std::ptrdiff_t) used), end);
            float* run = buffer + (u - t) * width;
            HWY_DYNAMIC_DISPATCH (runLanes) (rows[k].data(), width, run, run, next - u);
            u = next;
            bool anyTaken = false;
            if (inStep[k] && u == ends[0])
            {
                if (! HWY_DYNAMIC_DISPATCH (statesFinite) (rows[k].data(), width))
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        double* r = rows[k].data() + v;
                        Lane::clearIfPoisoned (r[s1 * stride], r[s2 * stride], r[p1 * stride], r[p2 * stride], r[x1 * stride]);
                    }
                const std::size_t nextEnd = std::min (u + step, frames);
                if (u < frames)
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        anyTaken = beginInStep (k, v, u) || anyTaken;
                        ends[v] = nextEnd;
                        fetchControls (k, v, nextEnd);
                    }
            }
            else if (! inStep[k])
                for (std::size_t v = 0; v < used; ++v)
                {
                    controls[k][takes * stride + v] = 0.0;
                    if (ends[v] != u)
                        continue;
                    double* r = rows[k].data() + v;
                    Lane::clearIfPoisoned (r[s1 * stride], r[s2 * stride], r[p1 * stride], r[p2 * stride], r[x1 * stride]);
                    if (u < frames)
                    {
                        begin (k, v, u, true);
                        anyTaken = anyTaken || controls[k][takes * stride + v] != 0.0;
                        ends[v] = std::min (u + step, frames);
                        fetchControls (k, v, ends[v]);
                    }
                }
            if (anyTaken)
                HWY_DYNAMIC_DISPATCH (takeCoefficients) (rows[k].data(), controls[k].data(), width);
        }
    };

    // Why a held stage goes through a chunk whole: when none of its lanes' controls move at any
    // of their grid points after the call's start (a held chord; or the stage whose cutoff no
    // envelope moves), none of them takes coefficients inside the call, and its runs need not
    // stop at grid points. A grid point's one other task, clearing a poisoned memory, is not
    // needed while every memory is finite at a chunk's end (a memory that is no longer finite
    // never comes back): a held stage writes the chunk into the other buffer, so that when it ends
    // with one that is not, it goes again from its states and input at the chunk's start, run by
    // run, and from then on.
    std::array<bool, 2> heldThrough {};
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        heldThrough[k] = true;
        for (std::size_t v = 0; v < used && heldThrough[k]; ++v)
            heldThrough[k] = lanes[v]->stages[k].filter->controlsHoldFrom (*states[k][v], runEnd[k][v], frames, step, sources[k][v]);
    }
    // A stage that goes run by run on one grid, its channels having taken controls of their type,
    // takes its grid points in step (`beginInStep`). Every lane's standing controls are written
    // for it here, where they are not yet (the controls zeroed first if none were), rather than
    // asked after at each grid point of each lane: there it then writes only a moved cutoff.
    for (std::size_t k = 0; k < stageCount; ++k)
    {
        inStep[k] = sharedGrid && ! heldThrough[k];
        for (std::size_t v = 0; v < used && inStep[k]; ++v)
        {
            const StateVariableFilter& filter = *lanes[v]->stages[k].filter;
            const Channel& c = *states[k][v];
            inStep[k] = c.valid && c.dampingTaken && filter.type == c.lastType;
            limits[k][v] = filter.cutoffLimits();
        }
        if (! inStep[k])
            continue;
        taking (k);
        for (std::size_t v = 0; v < used; ++v)
            if (! written[k][v])
                writeStanding (k, v);
    }
    for (std::size_t t = 0; t < frames;)
    {
        const std::size_t m = std::min (chunk, frames - t);
        float* live = work[0].data();
        gather (live, t, m);
        for (std::size_t k = 0; k < stageCount; ++k)
        {
            shape (k, live, t, m);
            if (heldThrough[k])
            {
                float* const other = live == work[0].data() ? work[1].data() : work[0].data();
                alignas (64) std::array<double, 2 * stride> startStates;
                std::memcpy (startStates.data(), rows[k].data() + s1 * stride, sizeof startStates);
                HWY_DYNAMIC_DISPATCH (runLanes) (rows[k].data(), width, live, other, m);
                if (HWY_DYNAMIC_DISPATCH (statesFinite) (rows[k].data(), width))
                {
                    live = other;
                    continue;
                }
                // From the chunk's start, each lane's run ends at its next grid point; any grid
                // point at the chunk's start had nothing to do (the memories were finite there).
                std::memcpy (rows[k].data() + s1 * stride, startStates.data(), sizeof startStates);
                heldThrough[k] = false;
                for (std::size_t v = 0; v < used; ++v)
                    runEnd[k][v] = std::min (t + step - gridOffset (lanes[v]->gridPosition + t), frames);
            }
            runByRun (k, live, t, m);
        }
        scatter (live, t, m);
        t += m;
    }

    for (std::size_t k = 0; k < stageCount; ++k)
        rowsToRecords (rows[k].data(), used, records[k].data(), stageTook[k]);
}

#endif // HWY_ONCE
