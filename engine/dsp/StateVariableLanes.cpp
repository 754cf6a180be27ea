// The side-by-side filter's kernels, built once per processor family (the widest is chosen at
// the first call, VectorOps.h): the lanes' recursion, their coefficients and the lanes' finite
// check.

#include "engine/dsp/StateVariableLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/StateVariableLanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/cache_control.h>
#include <hwy/highway.h>

#include "engine/dsp/DcBlockerLanes.h"
#include "foundation/VectorDispatch.h"

HWY_BEFORE_NAMESPACE();
namespace StateVariableLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// K vectors of lanes from lane `first` on, held in registers while frames go by: Lane::step's
// operations in its order, frame by frame; with `withAfter`, each lane's DC blocker then takes
// the lane's output as it is stored (DcBlockerLanes.h).
template <std::size_t K, class D, bool withAfter = false>
struct LaneGroup
{
    using V = hn::Vec<D>;
    using DF = hn::Rebind<float, D>;
    D d;
    DF df;
    std::size_t first;
    V m11[K], m12[K], m21[K], m22[K], in1[K], in2[K], out1[K], out2[K], out0[K], st1[K], st2[K];
    DcBlockerLanes::HWY_NAMESPACE::Sections<DF> after[withAfter ? K : 1];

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
    HWY_INLINE void loadAfter (const float* afterRows) noexcept
    {
        if constexpr (withAfter)
            for (std::size_t k = 0; k < K; ++k)
                after[k].load (df, afterRows, laneOf (k));
    }
    HWY_INLINE void storeAfter (float* afterRows) const noexcept
    {
        if constexpr (withAfter)
            for (std::size_t k = 0; k < K; ++k)
                after[k].store (df, afterRows, laneOf (k));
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
            if constexpr (withAfter)
                hn::StoreU (after[k].step (hn::DemoteTo (df, y)), df, out + at);
            else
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
HWY_INLINE void runTogether (double* rows, float* afterRows, std::size_t width, const float* in, float* out,
                             std::size_t n, G&... groups)
{
    if (n == 0)
        return;
    (groups.load (rows), ...);
    (groups.loadAfter (afterRows), ...);
    HWY_UNROLL (2)
    for (std::size_t i = 0; i + 1 < n; ++i)
        (groups.step (in, out, width, i), ...);
    (groups.storeBeforeLast (rows, in, width, n - 1), ...);
    (groups.step (in, out, width, n - 1), ...);
    (groups.storeStates (rows), ...);
    (groups.storeAfter (afterRows), ...);
}

template <std::size_t K, bool withAfter, class D>
HWY_INLINE void runGroup (D d, double* rows, float* afterRows, std::size_t first, std::size_t width, const float* in,
                          float* out, std::size_t n)
{
    LaneGroup<K, D, withAfter> group { d, {}, first };
    runTogether (rows, afterRows, width, in, out, n, group);
}
#endif

#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
// Every lane, up to four vectors of D at a time: enough independent recursions to hide one
// step's latency.
template <bool withAfter, class D>
HWY_INLINE void runGroups (D d, double* rows, float* afterRows, std::size_t width, const float* in, float* out,
                           std::size_t n)
{
    const std::size_t lanes = hn::Lanes (d);
    for (std::size_t first = 0; first < width;)
    {
        const std::size_t vectors = std::min<std::size_t> ((width - first) / lanes, 4);
        switch (vectors)
        {
            case 1: runGroup<1, withAfter> (d, rows, afterRows, first, width, in, out, n); break;
            case 2: runGroup<2, withAfter> (d, rows, afterRows, first, width, in, out, n); break;
            case 3: runGroup<3, withAfter> (d, rows, afterRows, first, width, in, out, n); break;
            default: runGroup<4, withAfter> (d, rows, afterRows, first, width, in, out, n); break;
        }
        first += vectors * lanes;
    }
}

template <bool withAfter>
HWY_INLINE void runAll (double* rows, float* afterRows, std::size_t width, const float* in, float* out, std::size_t n)
{
    // The widest vectors where the lanes fill them, else vectors of four (never a vector of eight
    // half of whose lanes are empty).
    const hn::ScalableTag<double> d;
    const hn::CappedTag<double, 4> d4;
    if (width % hn::Lanes (d) == 0)
        runGroups<withAfter> (d, rows, afterRows, width, in, out, n);
    else if (hn::Lanes (d) == 8 && width == 12)
    {
        // Twelve voices with eight doubles to a vector: one vector of eight and one of four in the
        // same pass, each frame's work in two steps rather than three.
        LaneGroup<1, decltype (d), withAfter> wide { d, {}, 0 };
        LaneGroup<1, decltype (d4), withAfter> rest { d4, {}, 8 };
        runTogether (rows, afterRows, width, in, out, n, wide, rest);
    }
    else
        runGroups<withAfter> (d4, rows, afterRows, width, in, out, n);
}
#endif

// n frames of `width` lanes each (a multiple of 4) from `in` into `out` (the same buffer, or one
// that does not overlap it); the states move on in `rows`, and the DC blockers' in `afterRows`
// where given.
void runLanes (double* rows, std::size_t width, const float* in, float* out, std::size_t n, float* afterRows)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    if (afterRows != nullptr)
        runAll<true> (rows, afterRows, width, in, out, n);
    else
        runAll<false> (rows, nullptr, width, in, out, n);
#else
    // The plain build: one lane after the other, the same operations.
    for (std::size_t v = 0; v < width; ++v)
    {
        StateVariableFilter::Lane lane;
        const auto fields = fieldsOf (lane);
        for (std::size_t r = 0; r < rowCount; ++r)
            *fields[r] = rows[r * stride + v];
        DcBlocker::Section after;
        const auto afterAt = [afterRows, v] (std::size_t row) -> float&
        { return afterRows[row * DcBlocker::maximumLanes + v]; };
        if (afterRows != nullptr)
        {
            after.h = afterAt (DcBlocker::laneGainRow);
            for (std::size_t s = 0; s < 2; ++s)
                after.stages[s] = { afterAt (DcBlocker::laneRow (s, DcBlocker::laneWeight)),
                                    afterAt (DcBlocker::laneRow (s, DcBlocker::laneKeep)),
                                    afterAt (DcBlocker::laneRow (s, DcBlocker::lanePull)),
                                    afterAt (DcBlocker::laneRow (s, DcBlocker::laneLow)),
                                    afterAt (DcBlocker::laneRow (s, DcBlocker::laneRise)) };
        }
        std::array<float, 1> one;
        for (std::size_t i = 0; i < n; ++i)
        {
            one[0] = in[i * width + v];
            lane.run (one.data(), 1);
            out[i * width + v] = afterRows != nullptr ? after.step (one[0]) : one[0];
        }
        for (std::size_t r = s1; r < rowCount; ++r)
            rows[r * stride + v] = *fields[r];
        if (afterRows != nullptr)
            for (std::size_t s = 0; s < 2; ++s)
            {
                afterAt (DcBlocker::laneRow (s, DcBlocker::laneLow)) = after.stages[s].low;
                afterAt (DcBlocker::laneRow (s, DcBlocker::laneRise)) = after.stages[s].rise;
            }
    }
#endif
}

// Whether every lane's two states are finite (`width` lanes, a multiple of 4; those beyond the
// jobs are zero): a memory that is not is cleared at its lane's grid point, and in the usual
// block none is, so the lanes are asked at once rather than one by one.
bool statesFinite (const double* rows, std::size_t width)
{
#if HWY_HAVE_FLOAT64 && HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128
    const hn::CappedTag<double, 4> d;
    const auto finiteAt = [&] (std::size_t o) HWY_ATTR
    {
        return hn::And (hn::IsFinite (hn::LoadU (d, rows + s1 * stride + o)),
                        hn::IsFinite (hn::LoadU (d, rows + s2 * stride + o)));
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
        const V x =
            hn::PromoteTo (d, hn::DemoteTo (df, hn::Div (hn::Mul (control (cutoff), hn::Set (d, pi)), control (rate))));
        const auto upper = hn::Gt (x, hn::Set (d, eighthTurn));
        const V y =
            hn::IfThenElse (upper, hn::Add (hn::Sub (hn::Set (d, quarterTurnHigh), x), hn::Set (d, quarterTurnLow)), x);
        const V z = hn::Mul (y, y), minusZ = hn::Neg (z);
        V s = hn::Set (d, sineTerms[0]);
        for (std::size_t k = 1; k < std::size (sineTerms); ++k)
            s = hn::Add (hn::Mul (s, minusZ), hn::Set (d, sineTerms[k]));
        s = hn::Mul (hn::Sub (one, hn::Mul (z, s)), y);
        V c = hn::Set (d, cosineTerms[0]);
        for (std::size_t k = 1; k < std::size (cosineTerms); ++k)
            c = hn::Add (hn::Mul (c, minusZ), hn::Set (d, cosineTerms[k]));
        c = hn::Sub (one, hn::Mul (z, c));
        const V g =
            hn::PromoteTo (d, hn::DemoteTo (df, hn::Div (hn::IfThenElse (upper, c, s), hn::IfThenElse (upper, s, c))));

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

void runLanes (double* rows, std::size_t width, const float* in, float* out, std::size_t n, float* afterRows) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (runLanes) (rows, width, in, out, n, afterRows);
}

void takeCoefficients (double* rows, const double* controls, std::size_t width) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (takeCoefficients) (rows, controls, width);
}

bool statesFinite (const double* rows, std::size_t width) noexcept
{
    return PEXIS_DYNAMIC_DISPATCH (statesFinite) (rows, width);
}
} // namespace StateVariableLanes
#endif
