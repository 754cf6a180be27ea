#pragma once

#include "parameters/ParameterBase.h"
#include "parameters/ParameterRange.h"
#include "parameters/SmoothedParameterValue.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One settable value of the parameter table.
//
// Plain value means the value in the entry's own unit (Hz, ms, percent, index of a choice). The
// host sees 0..1 through the entry's mapping pair (linear when it has none); the engine works
// with plain x scale, or with the selected discrete value for entries that have discrete values.
//
// Everything but the three run-time fields at the bottom is fixed at construction, so the text
// functions may be called from any thread without a lock. They allocate strings: the engine never
// calls them. The mapping helpers and nearestValueIndex do not allocate.
class Parameter : public ParameterBase
{
public:
    // From explicit values: no lists, no mapping, no text function, nothing published.
    Parameter (int index, std::string id, float minimum, float maximum, float defaultValue, ParameterType type,
               std::initializer_list<int> flagList, float scale);

    // From a range template: copies everything the range describes.
    Parameter (int index, std::string id, const ParameterRange& range, float defaultValue, int outputSize);

    // Text of a plain value, e.g. -3 -> "-3dB", 250 -> "250ms", 1 on a switch -> "On".
    virtual std::string valueToText (float plainValue) const;

    // The whole value in minimum..maximum whose text equals `text` exactly, or nothing.
    // Callers that can keep a value of their own on a miss (preset reading) use this one.
    std::optional<int> findValueForText (std::string_view text) const;

    // As findValueForText, answering 0 on a miss, for callers that must have a number.
    float valueFromText (std::string_view text) const;

    // x written with `decimals` digits after the point. Entries whose range lies inside (-1, 1)
    // always get two decimals and drop the leading zero: 0.5 -> ".50", -0.25 -> "-.25".
    std::string formatNumber (float x, int decimals) const;

    // Index of the value in an ascending list nearest to x, starting from a hint (audio thread).
    static float nearestValueIndex (const std::vector<float>& values, float x, float hint) noexcept;

    bool hasFlag (int flag) const noexcept { return (flags & flag) != 0; }
    bool isImmediate() const noexcept { return hasFlag (ParameterFlag::Immediate); }
    bool hasMapping() const noexcept { return fromNormalised != nullptr && toNormalised != nullptr; }

    // Plain <-> 0..1 through the mapping pair, linear without one; no quantisation.
    float plainToNormalised (float plainValue) const noexcept;
    float normalisedToPlain (float normalisedValue) const noexcept;

    // The host's view: entries with their own mapping move in steps of 0.001 (1001 positions),
    // so the normalised value is rounded to the nearest step before or after mapping. Linear
    // entries are not quantised.
    float plainToHostNormalised (float plainValue) const noexcept;
    float hostNormalisedToPlain (float normalisedValue) const noexcept;
    static float quantiseNormalised (float normalisedValue) noexcept;

    // Fixed at construction.
    const float minimum;
    const float maximum;
    const float defaultValue; // for a SyncRateParameter the position of the default fraction
    const ParameterType type;
    const int flags;
    const float scale;
    const std::vector<float> discreteValues;
    const std::vector<std::string> labels;
    const ModulationDestinationTable* const destinationTable; // shared process-wide, not owned
    const MappingFunction fromNormalised;
    const MappingFunction toNormalised;
    const TextFunction textFunction;

    // Run-time fields, written and read by the engine only.
    float currentDiscreteValue = 0.0f; // last plain value given, clamped to 0..maximum
    SmoothedParameterValue smoothedValue;
    int32_t lastNearestIndex = 0; // starting hint of the modulation's discrete-value lookup

protected:
    // For SyncRateParameter: a fraction range, the flags it adds and whether it keeps the
    // range's discrete values.
    Parameter (int index, std::string id, const ParameterRange& range, float defaultValue, int extraFlags,
               bool keepDiscreteValues);

    // Rounded half away from zero and clamped into a list of `size` items (size > 0).
    static size_t clampedListIndex (float plainValue, size_t size) noexcept;

private:
    std::string typeText (float v) const;
};
