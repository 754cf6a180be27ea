#pragma once

#include "parameters/ParameterTypes.h"

#include <initializer_list>
#include <string>
#include <vector>

// Description of a parameter's values, copied by value into each entry built from it.
struct ParameterRange
{
    ParameterRange() = default;
    ParameterRange (float minimum, float maximum, ParameterType type, std::initializer_list<int> flagList, float scale);

    float minimum = 0.0f;
    float maximum = 1.0f;
    ParameterType type = ParameterType::Plain;
    int flags = 0;
    float scale = 1.0f; // engine value = plain value x scale (not applied to discreteValues)

    // When not empty, the rounded plain value picks one of these as the engine value.
    std::vector<float> discreteValues;
    // When not empty, the text of each rounded plain value (destination choices only).
    std::vector<std::string> labels;
    // Set on destination choices only; the table is shared process-wide and outlives every entry.
    const ModulationDestinationTable* destinationTable = nullptr;

    MappingFunction fromNormalised = nullptr; // 0..1 -> plain; none (both) means linear
    MappingFunction toNormalised = nullptr;   // plain -> 0..1
    TextFunction textFunction = nullptr;
};

// A note length, numerator / denominator of a bar: 1/16 is a sixteenth, 4/1 four bars.
struct Fraction
{
    int numerator = 0;
    int denominator = 1;

    bool operator== (const Fraction& other) const noexcept
    {
        return numerator == other.numerator && denominator == other.denominator;
    }
    bool operator!= (const Fraction& other) const noexcept { return ! (*this == other); }
};

// The range of a note-length choice: the plain value is a position in `fractions`.
struct FractionRange : ParameterRange
{
    std::vector<Fraction> fractions; // final list order
    // 0: the choice switches at once (Immediate); 1: the fractions' values become discreteValues
    // and the choice is smoothed like any other value.
    int syncMode = 0;
};

// minimum 0, maximum count - 1, Integer; `reverse` flips a list declared longest note first.
FractionRange makeFractionRange (std::vector<Fraction> fractions, int syncMode, bool reverse,
                                 std::initializer_list<int> flagList);

int combineFlags (std::initializer_list<int> flagList) noexcept;
