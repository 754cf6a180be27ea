#pragma once

// The filter's coefficients, formed the same way by the plain path (StateVariableFilter.cpp) and
// the side-by-side path (StateVariableFilterSideBySide.cpp): the lanes' record of rows, the
// correctly rounded tan of the prewarp, the types' output mixes, and what a change of coefficients
// keeps. Only those two files and the records' copies (StateVariableLanesRecords.cpp) include it.

#include "engine/dsp/StateVariableFilter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace StateVariableLanes
{
// The rows of the lanes' record: the coefficients of Lane, then its two states, the states a frame
// before and the last input, each row `maximumSideBySide` doubles, one per lane.
enum Row : std::size_t
{
    a11,
    a12,
    a21,
    a22,
    b1,
    b2,
    c1,
    c2,
    c0,
    s1,
    s2,
    p1,
    p2,
    x1,
    rowCount
};
// What a lane's coefficients are formed from at a grid point: its cutoff f (within the limits) and
// sample rate fs, 1 / Q, the output's mix of input, band and low, 1 where the lane takes new
// coefficients (else 0), and 1 where it then keeps its integrators' outputs (else 0).
enum Control : std::size_t
{
    cutoff,
    rate,
    damping,
    mix0,
    mix1,
    mix2,
    takes,
    keepsOutputs,
    controlCount
};
constexpr std::size_t stride = StateVariableFilter::maximumSideBySide;

// A lane's fields in the rows' order.
inline std::array<double*, rowCount> fieldsOf (StateVariableFilter::Lane& l) noexcept
{
    return { &l.a11, &l.a12, &l.a21, &l.a22, &l.b1, &l.b2, &l.c1, &l.c2, &l.c0, &l.s1, &l.s2, &l.p1, &l.p2, &l.x1 };
}

// A lane's record into column v of the rows, and back: the Lane's fields are its rows in order,
// so it is copied as one array rather than field by field.
static_assert (sizeof (StateVariableFilter::Lane) == rowCount * sizeof (double)
                   && offsetof (StateVariableFilter::Lane, a11) == a11 * sizeof (double)
                   && offsetof (StateVariableFilter::Lane, s1) == s1 * sizeof (double)
                   && offsetof (StateVariableFilter::Lane, x1) == x1 * sizeof (double),
               "a lane's fields are its rows in order");
// Each written out row by row (an index sequence, not a loop), for the lanes beyond the last group
// of four (recordsToRows and rowsToRecords) and the plain build.
template <std::size_t... r>
inline void toRows (const StateVariableFilter::Lane& l, double* rows, std::size_t v, std::index_sequence<r...>) noexcept
{
    double f[rowCount];
    std::memcpy (f, &l, sizeof f);
    ((rows[r * stride + v] = f[r]), ...);
}
inline void toRows (const StateVariableFilter::Lane& l, double* rows, std::size_t v) noexcept
{
    toRows (l, rows, v, std::make_index_sequence<rowCount>());
}
template <std::size_t... r>
inline void fromRows (const double* rows, std::size_t v, StateVariableFilter::Lane& l, std::index_sequence<r...>) noexcept
{
    double f[rowCount];
    ((f[r] = rows[r * stride + v]), ...);
    std::memcpy (&l, f, sizeof f);
}
// The whole record: a lane that took no coefficients in the call has its record's still in the
// rows, bit for bit.
inline void fromRows (const double* rows, std::size_t v, StateVariableFilter::Lane& l) noexcept
{
    fromRows (rows, v, l, std::make_index_sequence<rowCount>());
}

// Every lane's record in [0, count) into its column of the rows, and back: as toRows and fromRows
// for each, four lanes at a time (StateVariableLanesRecords.cpp). A call in which no lane took
// coefficients (a held filter's) moves back only the rows from c0 on, which hold the states.
void recordsToRows (const StateVariableFilter::Lane* const* records, std::size_t count, double* rows) noexcept;
void rowsToRecords (const double* rows, std::size_t count, StateVariableFilter::Lane* const* records,
                    bool coefficientsMoved) noexcept;

// The lanes' kernels (StateVariableLanes.cpp), `width` lanes a multiple of 4 throughout:
// - runLanes: n frames of every lane from `in` into `out` (the same buffer, or one that does not
//   overlap it), the states moving on in `rows`; with `afterRows` (a DcBlocker::Lanes' rows),
//   each lane's output goes through its DC blocker in the same pass;
// - takeCoefficients: the coefficients of every lane whose `takes` control is set, setCoefficients'
//   steps on its controls; the other lanes keep theirs;
// - statesFinite: whether every lane's two states are finite.
// The voices' frames go into the lanes and back through the lanes kit (foundation/Lanes.h).
void runLanes (double* rows, std::size_t width, const float* in, float* out, std::size_t n,
               float* afterRows = nullptr) noexcept;
void takeCoefficients (double* rows, const double* controls, std::size_t width) noexcept;
bool statesFinite (const double* rows, std::size_t width) noexcept;

// tan of the prewarp's angle (0 up to just below a quarter turn) in double: the sine and cosine
// of the angle or of its distance to the quarter turn, whichever is at most an eighth turn, as
// Taylor polynomials (their next terms are below 5e-17 there), then one division. Within 5e-16
// of the true value, so rounded to float it is the correctly rounded tan (checked for every
// float angle of the filter's range); the C library's float tan is one float step off for about
// one angle in ninety, and its time was a third of a moving filter's set-up. Written once for
// the plain steps and once in vectors; both make the same bits.
constexpr double pi = 3.141592653589793;
constexpr double quarterTurnHigh = 1.5707963267948966, quarterTurnLow = 6.123233995736766e-17;
constexpr double eighthTurn = 0.7853981633974483;
constexpr double sineTerms[] { 1.0 / 1307674368000.0, 1.0 / 6227020800.0, 1.0 / 39916800.0, 1.0 / 362880.0,
                               1.0 / 5040.0,          1.0 / 120.0,        1.0 / 6.0 };
constexpr double cosineTerms[] { 1.0 / 20922789888000.0, 1.0 / 87178291200.0, 1.0 / 479001600.0, 1.0 / 3628800.0,
                                 1.0 / 40320.0,          1.0 / 720.0,         1.0 / 24.0,        0.5 };

// The prewarp's angle π f / fs, in float.
inline float angleOf (float f, double fs) noexcept { return (float) ((double) f * pi / fs); }

inline double tangentOf (double x) noexcept
{
    const bool upper = x > eighthTurn;
    const double y = upper ? (quarterTurnHigh - x) + quarterTurnLow : x;
    const double z = y * y;
    double s = sineTerms[0];
    for (std::size_t k = 1; k < std::size (sineTerms); ++k)
        s = s * -z + sineTerms[k];
    s = (1.0 - z * s) * y;
    double c = cosineTerms[0];
    for (std::size_t k = 1; k < std::size (cosineTerms); ++k)
        c = c * -z + cosineTerms[k];
    c = 1.0 - z * c;
    return upper ? c / s : s / c;
}

// The output's mix of input, band and low for a filter type, at 1 / Q = k.
struct Mix
{
    double input = 0.0, band = 0.0, low = 1.0;
};
inline Mix mixOf (std::int32_t type, double k) noexcept
{
    switch (type)
    {
        case BiquadType::highPass: return { 1.0, -k, -1.0 };
        case BiquadType::bandPass: return { 0.0, k, 0.0 };
        case BiquadType::notch: return { 1.0, -k, 0.0 };
        default: return {};
    }
}

/*
    A lane's coefficients from g = tan (π f / fs), k = 1 / Q and the mix.
    band = d s1 − d g s2 + d g x and low = d g s1 + (1 − d g²) s2 + d g² x, the states' update
    2 band − s1 and 2 low − s2; the output x, band and low mixed by type.
*/
inline void setCoefficients (StateVariableFilter::Lane& lane, double g, double k, const Mix& m) noexcept
{
    const double d = 1.0 / (1.0 + g * (g + k));
    const double dg = d * g, dgg = dg * g;
    lane.a11 = 2.0 * d - 1.0;
    lane.a12 = -2.0 * dg;
    lane.a21 = 2.0 * dg;
    lane.a22 = 1.0 - 2.0 * dgg;
    lane.b1 = 2.0 * dg;
    lane.b2 = 2.0 * dgg;
    lane.c1 = m.band * d + m.low * dg;
    lane.c2 = -m.band * dg + m.low * (1.0 - dgg);
    lane.c0 = m.input + m.band * dg + m.low * dgg;
}

/*
    The memories that carry the integrators' outputs at the last frame, v = (s + p) / 2, into new
    coefficients g and k = 1 / Q: each integrator's output plus g times its input at that frame,
    the input formed with the new k (high = x − k band − low for the first, band for the second).
*/
inline void keepIntegratorOutputs (StateVariableFilter::Lane& lane, double g, double k) noexcept
{
    const double band = 0.5 * (lane.s1 + lane.p1), low = 0.5 * (lane.s2 + lane.p2);
    lane.s1 = band + g * ((lane.x1 - k * band) - low);
    lane.s2 = low + g * band;
}
} // namespace StateVariableLanes
