// The lanes' records moved between the voices' channels and the side-by-side rows, four lanes at
// a time: a channel's record is one lane's fourteen doubles in a row, the rows hold one double of
// each lane in turn. Twelve voices' two filters copy theirs in and out every block; one double at
// a time, that was a third of the side-by-side call's own work.

#include "engine/dsp/StateVariableLanes.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/dsp/StateVariableLanesRecords.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

#include "foundation/LanesKit.h"

HWY_BEFORE_NAMESPACE();
namespace StateVariableLanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
namespace Lanes = VornakDSP::Vec::HWY_NAMESPACE;
using Lane = StateVariableFilter::Lane;
// Rows 0 to 11 move in three squares of four lanes by four rows; p2 and x1 in pairs.
static_assert (b1 == 4 && c0 == 8 && s1 == 9 && p2 == 12 && x1 == 13 && rowCount == 14,
               "a record is three squares of four and a pair");

// Records of lanes [0, count) into columns [0, count) of the rows.
void recordsToRows (const Lane* const* records, std::size_t count, double* rows)
{
    std::size_t v = 0;
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128 && HWY_HAVE_FLOAT64
    const hn::CappedTag<double, 4> d;
    const hn::Full128<double> d2;
    if constexpr (hn::MaxLanes (d) == 4)
        for (; v + 4 <= count; v += 4)
        {
            const double* from[4];
            for (std::size_t j = 0; j < 4; ++j)
                from[j] = &records[v + j]->a11;
            for (std::size_t r = 0; r < p2; r += 4)
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = hn::LoadU (d, from[j] + r);
                Lanes::transposeFourDoubles (d, x);
                for (std::size_t j = 0; j < 4; ++j)
                    hn::StoreU (x[j], d, rows + (r + j) * stride + v);
            }
            for (std::size_t j = 0; j < 4; j += 2)
            {
                const auto a = hn::LoadU (d2, from[j] + p2), b = hn::LoadU (d2, from[j + 1] + p2);
                hn::StoreU (hn::InterleaveLower (d2, a, b), d2, rows + p2 * stride + v + j);
                hn::StoreU (hn::InterleaveUpper (d2, a, b), d2, rows + x1 * stride + v + j);
            }
        }
#endif
    for (; v < count; ++v)
        toRows (*records[v], rows, v);
}

// The other way: columns [0, count) of the rows into the lanes' records; without
// `coefficientsMoved`, rows from c0 on (the states and what lies in their square), the lanes'
// coefficients being those of their records.
void rowsToRecords (const double* rows, std::size_t count, Lane* const* records, [[maybe_unused]] bool coefficientsMoved)
{
    std::size_t v = 0;
#if HWY_TARGET != HWY_SCALAR && HWY_TARGET != HWY_EMU128 && HWY_HAVE_FLOAT64
    const hn::CappedTag<double, 4> d;
    const hn::Full128<double> d2;
    if constexpr (hn::MaxLanes (d) == 4)
        for (; v + 4 <= count; v += 4)
        {
            double* to[4];
            for (std::size_t j = 0; j < 4; ++j)
                to[j] = &records[v + j]->a11;
            const auto square = [&] (std::size_t r) HWY_ATTR
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = hn::LoadU (d, rows + (r + j) * stride + v);
                Lanes::transposeFourDoubles (d, x);
                for (std::size_t j = 0; j < 4; ++j)
                    hn::StoreU (x[j], d, to[j] + r);
            };
            if (coefficientsMoved)
            {
                square (a11);
                square (b1);
            }
            square (c0);
            for (std::size_t j = 0; j < 4; j += 2)
            {
                const auto a = hn::LoadU (d2, rows + p2 * stride + v + j),
                           b = hn::LoadU (d2, rows + x1 * stride + v + j);
                hn::StoreU (hn::InterleaveLower (d2, a, b), d2, to[j] + p2);
                hn::StoreU (hn::InterleaveUpper (d2, a, b), d2, to[j + 1] + p2);
            }
        }
#endif
    for (; v < count; ++v)
        fromRows (rows, v, *records[v]);
}
} // namespace StateVariableLanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace StateVariableLanes
{
HWY_EXPORT (recordsToRows);
HWY_EXPORT (rowsToRecords);

void recordsToRows (const StateVariableFilter::Lane* const* records, std::size_t count, double* rows) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (recordsToRows) (records, count, rows);
}

void rowsToRecords (const double* rows, std::size_t count, StateVariableFilter::Lane* const* records,
                    bool coefficientsMoved) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (rowsToRecords) (rows, count, records, coefficientsMoved);
}
} // namespace StateVariableLanes
#endif
