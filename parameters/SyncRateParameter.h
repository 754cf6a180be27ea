#pragma once

#include "parameters/Parameter.h"

// A choice of note lengths: the plain value is a position in `fractions`, and the text is the
// fraction's ("1/16", "1bar", "4bars", "Off" for 0/1). Preset files store that text, so reading
// a preset back goes through findValueForText, which reports an unknown text instead of turning
// it into the first fraction.
class SyncRateParameter : public Parameter
{
public:
    // defaultFraction must be one of the range's fractions; its position becomes the default.
    SyncRateParameter (int index, std::string id, const FractionRange& range, Fraction defaultFraction);

    std::string valueToText (float plainValue) const override;

    static std::string fractionToText (Fraction fraction);

    // The fraction at a plain value (rounded, clamped into the list).
    const Fraction& fractionAt (float plainValue) const noexcept;

    const std::vector<Fraction> fractions;
};
