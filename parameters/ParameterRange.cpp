/*
 * Builds parameter ranges. combineFlags ORs flag bits, the constructor fills a range from explicit
 * numbers, and makeFractionRange turns a list of note lengths into a whole-number choice whose
 * positions index the list.
 */
#include "parameters/ParameterRange.h"

#include <algorithm>

int combineFlags (std::initializer_list<int> flagList) noexcept
{
    int flags = 0;
    // An empty list gives 0, and a repeated bit changes nothing because OR keeps it set.
    for (int f : flagList)
        flags |= f;
    return flags;
}

ParameterRange::ParameterRange (float minimumIn, float maximumIn, ParameterType typeIn,
                                std::initializer_list<int> flagList, float scaleIn)
    : minimum (minimumIn), maximum (maximumIn), type (typeIn), flags (combineFlags (flagList)), scale (scaleIn)
{}

FractionRange makeFractionRange (std::vector<Fraction> fractions, int syncMode, bool reverse,
                                 std::initializer_list<int> flagList)
{
    FractionRange range;
    range.minimum = 0.0f;
    // Positions run from 0 to count - 1, so 16 fractions give the range 0..15.
    range.maximum = static_cast<float> (fractions.size()) - 1.0f;
    range.type = ParameterType::Integer;
    range.flags = combineFlags (flagList);
    range.scale = 1.0f;

    // The list is reversed before discreteValues are filled, so discreteValues[i] always belongs
    // to fractions[i].
    if (reverse)
        std::reverse (fractions.begin(), fractions.end());

    range.fractions = std::move (fractions);
    range.syncMode = syncMode;

    range.discreteValues.reserve (range.fractions.size());
    for (const auto& f : range.fractions)
        range.discreteValues.push_back (static_cast<float> (f.numerator) / static_cast<float> (f.denominator));
    return range;
}
