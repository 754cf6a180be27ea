/*
 * Turns a list of note lengths into a choice parameter. The constructor finds the default's
 * position in the list, fractionAt maps a plain value back to a fraction, and valueToText prints
 * that fraction.
 */
#include "parameters/SyncRateParameter.h"

#include <algorithm>
#include <stdexcept>

namespace
{
float positionOf (const std::vector<Fraction>& fractions, Fraction wanted)
{
    const auto it = std::find (fractions.begin(), fractions.end(), wanted);
    // A missing default throws std::invalid_argument rather than quietly falling to position 0.
    if (it == fractions.end())
        throw std::invalid_argument ("default note length is not in the list");
    return static_cast<float> (it - fractions.begin());
}
} // namespace

// With syncMode 0 the constructor passes the Immediate flag and false; with any other mode it
// passes no flag and true. The fractions are copied into the entry's own list.
SyncRateParameter::SyncRateParameter (int indexIn, std::string idIn, const FractionRange& range,
                                      Fraction defaultFraction)
    : Parameter (indexIn, std::move (idIn), range, positionOf (range.fractions, defaultFraction),
                 range.syncMode == 0 ? ParameterFlag::Immediate : 0, range.syncMode != 0),
      fractions (range.fractions)
{}

std::string SyncRateParameter::fractionToText (Fraction f)
{
    // A numerator of 0 reads "Off" whatever the denominator. Whole bars read "1bar" or "4bars",
    // and everything else reads like "3/16".
    if (f.numerator == 0)
        return "Off";
    if (f.denominator == 1)
        return f.numerator == 1 ? "1bar" : std::to_string (f.numerator) + "bars";
    return std::to_string (f.numerator) + "/" + std::to_string (f.denominator);
}

const Fraction& SyncRateParameter::fractionAt (float plainValue) const noexcept
{
    return fractions[clampedListIndex (plainValue, fractions.size())];
}

std::string SyncRateParameter::valueToText (float plainValue) const
{
    // The empty check comes first so fractionAt never indexes an empty list.
    if (fractions.empty())
        return "Off";
    return fractionToText (fractionAt (plainValue));
}
