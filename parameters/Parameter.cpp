/*
 * Turns a parameter's plain value into display text and back, and converts between plain and 0..1
 * normalised values. valueToText takes the first source present: labels, then the text function,
 * then discrete values, then a per-type format. Every numeric path ends in formatNumber.
 * findValueForText inverts valueToText by trying each whole value in range. The constructors
 * differ only in where fields come from, and the host conversions wrap the plain ones with 0.001
 * quantisation for mapped entries.
 */
#include "parameters/Parameter.h"

#include "parameters/ParameterMappings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace
{
const char* const degreeSign = "\xC2\xB0";

// Rounded half away from zero and saturated into int: converting an out-of-range float to int is
// undefined, and a text function must see a defined number for any value. NaN gives 0.
int saturatedRound (float v) noexcept
{
    const float r = std::round (v);
    // 2147483520 is the largest float below 2^31, so anything at or beyond these bounds saturates;
    // NaN fails this test but is not below zero, so it returns 0.
    if (! (r > -2147483520.0f))
        return r < 0.0f ? std::numeric_limits<int>::min() : 0;
    if (r > 2147483520.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int> (r);
}

// True only for Integer entries without discrete values; it becomes the second argument of
// createSmoothedParameterValue.
bool wantsRoundedTargets (ParameterType type, bool hasDiscreteValues)
{
    return type == ParameterType::Integer && ! hasDiscreteValues;
}
} // namespace

// isImmediate() runs inside the initialiser list and is correct only because flags is declared
// before smoothedValue; reordering those members would read flags uninitialised.
Parameter::Parameter (int indexIn, std::string idIn, float minimumIn, float maximumIn, float defaultIn,
                      ParameterType typeIn, std::initializer_list<int> flagList, float scaleIn)
    : ParameterBase (indexIn, std::move (idIn), 0), minimum (minimumIn), maximum (maximumIn), defaultValue (defaultIn),
      type (typeIn), flags (combineFlags (flagList)), scale (scaleIn), destinationTable (nullptr),
      fromNormalised (nullptr), toNormalised (nullptr), textFunction (nullptr),
      smoothedValue (createSmoothedParameterValue (! isImmediate(), typeIn == ParameterType::Integer))
{}

Parameter::Parameter (int indexIn, std::string idIn, const ParameterRange& range, float defaultIn, int outputSizeIn)
    : ParameterBase (indexIn, std::move (idIn), outputSizeIn), minimum (range.minimum), maximum (range.maximum),
      defaultValue (defaultIn), type (range.type), flags (range.flags), scale (range.scale),
      discreteValues (range.discreteValues), labels (range.labels), destinationTable (range.destinationTable),
      fromNormalised (range.fromNormalised), toNormalised (range.toNormalised), textFunction (range.textFunction),
      smoothedValue (createSmoothedParameterValue (! isImmediate(),
                                                   wantsRoundedTargets (range.type, ! range.discreteValues.empty())))
{}

// Whatever the range says, the entry is Integer with scale 1 and has no mapping, labels, text
// function or destination table; dropping the discrete values gives the same second smoothing
// argument wantsRoundedTargets would.
Parameter::Parameter (int indexIn, std::string idIn, const ParameterRange& range, float defaultIn, int extraFlags,
                      bool keepDiscreteValues)
    : ParameterBase (indexIn, std::move (idIn), 0), minimum (range.minimum), maximum (range.maximum),
      defaultValue (defaultIn), type (ParameterType::Integer), flags (range.flags | extraFlags), scale (1.0f),
      discreteValues (keepDiscreteValues ? range.discreteValues : std::vector<float>()), destinationTable (nullptr),
      fromNormalised (nullptr), toNormalised (nullptr), textFunction (nullptr),
      smoothedValue (createSmoothedParameterValue (! isImmediate(), ! keepDiscreteValues))
{}

size_t Parameter::clampedListIndex (float plainValue, size_t size) noexcept
{
    // Clamped so that no value, however far outside the range (or NaN), reads outside a list.
    const float r = std::round (plainValue);
    if (! (r > 0.0f))
        return 0;
    // With size 3: 1.4 gives 1, 2.5 rounds to 3 and clamps to 2, and -0.4 and NaN give 0; size
    // must be above zero, or size - 1 wraps to the largest size_t.
    if (r >= static_cast<float> (size - 1))
        return size - 1;
    return static_cast<size_t> (r);
}

std::string Parameter::valueToText (float v) const
{
    if (! labels.empty())
        return labels[clampedListIndex (v, labels.size())];

    if (textFunction != nullptr)
        return textFunction (saturatedRound (v));

    if (! discreteValues.empty())
    {
        // Shortest exact decimal form up to six places: 0.5 -> "0.5", 2 -> "2", 0.125 -> "0.125".
        const float d = discreteValues[clampedListIndex (v, discreteValues.size())];
        const std::string full = formatNumber (d, 6);
        // For 0.125, full is "0.125000" and the last non-zero digit sits three places after the
        // point, so decimals is 3; for 2, "2.000000" has no non-zero digit after the point, so
        // decimals stays 0. An entry whose range lies inside (-1, 1) still gets two decimals from
        // formatNumber.
        const auto point = full.find ('.');
        int decimals = 0;
        if (point != std::string::npos)
        {
            const auto lastDigit = full.find_last_not_of ('0');
            if (lastDigit != std::string::npos && lastDigit > point)
                decimals = static_cast<int> (lastDigit - point);
        }
        return formatNumber (d, decimals);
    }

    return typeText (v);
}

std::string Parameter::typeText (float v) const
{
    switch (type)
    {
        case ParameterType::Plain: return formatNumber (v, 1);
        case ParameterType::Integer: return formatNumber (v, 0);
        // Any value that rounds to 1 reads On; every other value, 2 included, reads Off.
        case ParameterType::Switch: return std::round (v) == 1.0f ? "On" : "Off";
        case ParameterType::Percent: return formatNumber (v, 0) + "%";
        case ParameterType::Seconds: return formatNumber (v, 1) + "s";
        case ParameterType::Milliseconds:
            // The unrounded value decides: 999.6 ms reads "1000ms", 1000 ms reads "1.0s".
            if (v < 1000.0f)
                return formatNumber (v, 0) + "ms";
            return formatNumber (v / 1000.0f, 1) + "s";
        case ParameterType::Degrees: return formatNumber (v, 0) + degreeSign;
        case ParameterType::Rate:
        {
            if (hasFlag (ParameterFlag::RateInHertz))
                return formatNumber (v, 2) + "Hz";
            // A rate in Hz reads as its period.
            const double periodMs = (1.0 / static_cast<double> (v)) * 1000.0;
            if (periodMs < 1000.0)
                return formatNumber (static_cast<float> (periodMs), 0) + "ms";
            return formatNumber (static_cast<float> (periodMs / 1000.0), 1) + "s";
        }
        case ParameterType::Frequency: return formatNumber (v, (v >= 10.0f || v <= -10.0f) ? 0 : 1) + "Hz";
        case ParameterType::Decibels: return formatNumber (v, 0) + "dB";
    }
    // Reached only for a type value outside the listed enumerators.
    return formatNumber (v, 1);
}

std::string Parameter::formatNumber (float x, int decimals) const
{
    // Decided by the entry's range, not by x, so every value of such an entry is written the same
    // way.
    const bool dropLeadingZero = std::abs (maximum) < 1.0f && std::abs (minimum) < 1.0f;
    if (dropLeadingZero)
        decimals = 2;

    // std::to_chars rounds as printf does but always writes a decimal point: a host running
    // with a decimal comma would otherwise show "2,3s" and read typed text back wrongly.
    char buffer[64];
    const auto result =
        std::to_chars (buffer, buffer + sizeof (buffer), static_cast<double> (x), std::chars_format::fixed, decimals);
    // A failed conversion yields an empty string.
    std::string text (buffer, result.ec == std::errc() ? result.ptr : buffer);

    if (dropLeadingZero && ! text.empty())
        text.erase (x < 0.0f ? 1 : 0, 1);
    return text;
}

std::optional<int> Parameter::findValueForText (std::string_view text) const
{
    // With minimum -2.5 and maximum 4.7 this tries -2 through 4. Each candidate builds its text
    // anew, so the cost grows with the range, and only exact matches count: text that differs in
    // spacing or decimals misses.
    const int first = static_cast<int> (minimum); // toward zero
    const int last = static_cast<int> (std::floor (maximum));
    for (int i = first; i <= last; ++i)
        if (valueToText (static_cast<float> (i)) == text)
            return i;
    return std::nullopt;
}

float Parameter::valueFromText (std::string_view text) const
{
    // A miss gives 0 even when 0 lies outside minimum..maximum.
    return static_cast<float> (findValueForText (text).value_or (0));
}

float Parameter::nearestValueIndex (const std::vector<float>& values, float x, float hint) noexcept
{
    if (values.empty())
        return 0.0f;

    const auto hintIndex = clampedListIndex (hint, values.size());
    // A hint that already holds x answers without a scan.
    if (values[hintIndex] == x)
        return static_cast<float> (hintIndex);

    // The list is ascending: the distance falls until the nearest value, then rises.
    float best = std::numeric_limits<float>::infinity();
    size_t bestIndex = 0;
    for (size_t k = 0; k < values.size(); ++k)
    {
        const float e = std::abs (x - values[k]);
        if (e == 0.0f)
            return static_cast<float> (k);
        // With values {1, 2, 4, 8} and x = 5, the distances 4, 3, 1, 3 stop at the fourth and the
        // answer is 2. A tie stops the scan, so the lower index wins (x = 3 gives 1), and a NaN x
        // stops at once and gives 0.
        if (! (e < best))
            break;
        best = e;
        bestIndex = k;
    }
    return static_cast<float> (bestIndex);
}

float Parameter::plainToNormalised (float plainValue) const noexcept
{
    if (hasMapping())
        return mapOne (toNormalised, minimum, maximum, plainValue);
    // Linear case, clamped to 0..1; minimum and maximum must differ.
    const float x = (plainValue - minimum) / (maximum - minimum);
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float Parameter::normalisedToPlain (float normalisedValue) const noexcept
{
    if (hasMapping())
        return mapOne (fromNormalised, minimum, maximum, normalisedValue);
    const float x = normalisedValue < 0.0f ? 0.0f : (normalisedValue > 1.0f ? 1.0f : normalisedValue);
    return minimum + x * (maximum - minimum);
}

float Parameter::quantiseNormalised (float normalisedValue) noexcept
{
    // Computed in double: 0.12345 gives 123.45 steps, which rounds to 123 and returns 0.123.
    return static_cast<float> (std::round (static_cast<double> (normalisedValue) / 0.001) * 0.001);
}

float Parameter::plainToHostNormalised (float plainValue) const noexcept
{
    const float x = plainToNormalised (plainValue);
    // Quantised after mapping here and before mapping in hostNormalisedToPlain, so a host value
    // always maps through one of the 1001 steps.
    return hasMapping() ? quantiseNormalised (x) : x;
}

float Parameter::hostNormalisedToPlain (float normalisedValue) const noexcept
{
    return normalisedToPlain (hasMapping() ? quantiseNormalised (normalisedValue) : normalisedValue);
}
