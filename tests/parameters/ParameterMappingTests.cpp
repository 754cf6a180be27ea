/*
 * Checks the mapping pairs that take 0..1 values to plain ranges and back: frequency (geometric),
 * cubic and quadratic, each clamping inputs beyond its range, on single values and on whole
 * buffers. It also checks note numbers from frequencies. The last tests check what a host sees
 * through a parameter: mapped entries are quantised to steps of 0.001 before mapping, while linear
 * ones pass unquantised.
 */
#include "foundation/PitchAndLevel.h"
#include "parameters/ParameterMappings.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// One table row: a mapping with the range it is given, one input, and the output expected within a
// tolerance.
struct MappingCase
{
    const char* name;
    MappingFunction mapping;
    float minimum;
    float maximum;
    float input;
    float expected;
    float tolerance;
};

// Worked values: the frequency midpoint is sqrt(20 · 20000) ≈ 632.455, and 3500 Hz maps back to
// log(175) / log(1000) ≈ 0.74768; cubic over 0..16000 gives 16000 · 0.5³ = 2000, and 250 gives the
// cube root of 1/64, 0.25; quadratic over 0.25..20 gives 0.25 + 19.75 · 0.5² = 5.1875.
const MappingCase mappingCases[] = {
    // Frequency pair over the filter range: geometric between the ends.
    { "freq from 0", mapFrequencyFromNormalised, 20, 20000, 0.0f, 20.0f, 1e-3f },
    { "freq from 0.5 (geometric mean)", mapFrequencyFromNormalised, 20, 20000, 0.5f, 632.455f, 0.01f },
    { "freq from 1", mapFrequencyFromNormalised, 20, 20000, 1.0f, 20000.0f, 0.05f },
    { "freq from 1.5 clamps", mapFrequencyFromNormalised, 20, 20000, 1.5f, 20000.0f, 0.05f },
    { "freq from -0.2 clamps", mapFrequencyFromNormalised, 20, 20000, -0.2f, 20.0f, 1e-3f },
    { "freq to 3500", mapFrequencyToNormalised, 20, 20000, 3500.0f, 0.74768f, 1e-5f },
    { "freq to 100", mapFrequencyToNormalised, 20, 20000, 100.0f, 0.23299f, 1e-5f },
    { "freq to 10 clamps", mapFrequencyToNormalised, 20, 20000, 10.0f, 0.0f, 1e-6f },
    { "freq to 30000 clamps", mapFrequencyToNormalised, 20, 20000, 30000.0f, 1.0f, 1e-5f },
    // Cubic pair: times and rates.
    { "cubic from 0.5", mapCubicFromNormalised, 0, 16000, 0.5f, 2000.0f, 1e-3f },
    { "cubic from 1", mapCubicFromNormalised, 0, 16000, 1.0f, 16000.0f, 1e-3f },
    { "cubic from 2 clamps", mapCubicFromNormalised, 0, 16000, 2.0f, 16000.0f, 1e-3f },
    { "cubic to 2000", mapCubicToNormalised, 0, 16000, 2000.0f, 0.5f, 1e-6f },
    { "cubic to 250", mapCubicToNormalised, 0, 16000, 250.0f, 0.25f, 1e-6f },
    { "cubic to 250 over 20..4000", mapCubicToNormalised, 20, 4000, 250.0f, 0.38662f, 1e-5f },
    { "cubic to 0", mapCubicToNormalised, 0, 16000, 0.0f, 0.0f, 0.0f },
    { "cubic to -5 clamps", mapCubicToNormalised, 0, 16000, -5.0f, 0.0f, 0.0f },
    // Quadratic pair: vibrato speed.
    { "quadratic from 0.5", mapQuadraticFromNormalised, 0.25f, 20, 0.5f, 5.1875f, 1e-5f },
    { "quadratic from -1 clamps", mapQuadraticFromNormalised, 0.25f, 20, -1.0f, 0.25f, 0.0f },
    { "quadratic to 8", mapQuadraticToNormalised, 0.25f, 20, 8.0f, 0.62642f, 1e-5f },
    { "quadratic to 40 clamps", mapQuadraticToNormalised, 0.25f, 20, 40.0f, 1.0f, 1e-6f },
};
} // namespace

TEST (ParameterMappings, SingleValuesMapAsTheRangeIntends)
{
    // Each case runs through mapOne with its own range; its name is streamed so a failing row can
    // be told from the others.
    for (const auto& c : mappingCases)
        EXPECT_NEAR (mapOne (c.mapping, c.minimum, c.maximum, c.input), c.expected, c.tolerance) << c.name;
}

TEST (ParameterMappings, TopOfTheFrequencyRangeStaysAtOrBelowTheMaximum)
{
    // The round trip through single-precision exp lands a hair below 20 kHz, never above.
    const float top = mapOne (mapFrequencyFromNormalised, 20, 20000, 1.0f);
    EXPECT_LE (top, 20000.0f);
    // The lower bound checks that the top still comes within 1 Hz of the maximum while never
    // passing it.
    EXPECT_GT (top, 19999.0f);
}

TEST (ParameterMappings, PairsRoundTripOverWholeBuffers)
{
    struct Pair
    {
        MappingFunction from;
        MappingFunction to;
        float minimum;
        float maximum;
    };
    const Pair pairs[] = {
        { mapFrequencyFromNormalised, mapFrequencyToNormalised, 20, 20000 },
        { mapCubicFromNormalised, mapCubicToNormalised, 0, 16000 },
        { mapCubicFromNormalised, mapCubicToNormalised, 0.0625f, 40 },
        { mapQuadraticFromNormalised, mapQuadraticToNormalised, 0.25f, 20 },
    };

    // Longer than one engine buffer, so the runs of the element-wise powers are covered too.
    const unsigned int n = 5000;
    for (const auto& pair : pairs)
    {
        std::vector<float> values (n);
        // Inputs rise evenly from 0 to exactly 1, since i is divided by n - 1, so both ends of
        // every range are hit.
        for (unsigned int i = 0; i < n; ++i)
            values[i] = static_cast<float> (i) / static_cast<float> (n - 1);
        const auto original = values;

        // Mapping works in place, so `values` holds plain values after this call and normalised
        // ones again after `to`.
        pair.from (pair.minimum, pair.maximum, values.data(), n);
        for (float v : values)
        {
            // The slack is relative, so with a minimum of 0 the lower bound stays exactly 0.
            ASSERT_GE (v, pair.minimum * 0.9999f);
            ASSERT_LE (v, pair.maximum * 1.0001f);
        }
        // Only non-decreasing is required, since neighbouring inputs can land on the same float
        // after mapping.
        for (unsigned int i = 1; i < n; ++i)
            ASSERT_GE (values[i], values[i - 1]) << "not monotonic at " << i;

        // Near 0 the cube of x vanishes against a minimum above 0 in single precision, so the
        // way back can only be as exact as about 1e-3 there.
        pair.to (pair.minimum, pair.maximum, values.data(), n);
        for (unsigned int i = 0; i < n; ++i)
            ASSERT_NEAR (values[i], original[i], 1e-3f) << i;
    }
}

TEST (ParameterMappings, NanPassesThroughTheClamp)
{
    float v = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN fail, so the clamp passes it on rather than replacing it with either
    // end.
    mapCubicFromNormalised (0, 16000, &v, 1);
    EXPECT_TRUE (std::isnan (v));
}

TEST (ParameterMappings, NoteNumbersOfFrequencies)
{
    EXPECT_NEAR (Pitch::frequencyToNote (440.0f), 69.0f, 1e-3f);
    EXPECT_NEAR (Pitch::frequencyToNote (8.175799f), 0.0f, 1e-3f);
    // Zero and negative frequencies give the fixed floor -1500 instead of a logarithm's minus
    // infinity or NaN.
    EXPECT_EQ (Pitch::frequencyToNote (0.0f), -1500.0f);
    EXPECT_EQ (Pitch::frequencyToNote (-3.0f), -1500.0f);
}

// What the host sees: mapped entries move in steps of 0.001, linear ones are not quantised.
TEST (HostNormalisedValues, MappedEntriesAreQuantisedToThousandths)
{
    VornakAnalogParameterList list;
    const Parameter& cutoff = *list.getParameter (ParameterIndex::Filter1Cutoff);

    EXPECT_NEAR (cutoff.plainToNormalised (3500.0f), 0.74768f, 1e-5f);
    // The default lands on a whole thousandth, 0.748, once quantised.
    EXPECT_FLOAT_EQ (cutoff.plainToHostNormalised (cutoff.defaultValue), 0.748f);
    EXPECT_NEAR (cutoff.hostNormalisedToPlain (0.5f), 632.455f, 0.01f);
    // 632.455 Hz is shown in whole hertz, with no space before the unit.
    EXPECT_EQ (cutoff.valueToText (cutoff.hostNormalisedToPlain (0.5f)), "632Hz");

    // 0.12345 is taken as 0.123 before mapping.
    EXPECT_FLOAT_EQ (cutoff.hostNormalisedToPlain (0.12345f), cutoff.normalisedToPlain (0.123f));
    EXPECT_FLOAT_EQ (cutoff.hostNormalisedToPlain (0.0625f), cutoff.normalisedToPlain (0.063f)); // half away

    const Parameter& release = *list.getParameter (ParameterIndex::AmpRelease);
    // The cubic pair's values over 0..16000 from the table above: 0.5 gives 2000 and 250 gives
    // 0.25.
    EXPECT_FLOAT_EQ (release.hostNormalisedToPlain (0.5f), 2000.0f);
    EXPECT_FLOAT_EQ (release.plainToHostNormalised (250.0f), 0.25f);

    // Linear entry: 0..100 %, no quantisation.
    const Parameter& mix = *list.getParameter (ParameterIndex::OscMix);
    // An unmapped entry scales linearly over 0..100, so 12.345 is 0.12345 as given, and 150 clamps
    // to 1.
    EXPECT_FALSE (mix.hasMapping());
    EXPECT_FLOAT_EQ (mix.plainToHostNormalised (12.345f), 0.12345f);
    EXPECT_FLOAT_EQ (mix.hostNormalisedToPlain (0.12345f), 12.345f);
    EXPECT_FLOAT_EQ (mix.plainToNormalised (150.0f), 1.0f);

    // Volume: -60..12 dB, linear.
    const Parameter& volume = *list.getParameter (ParameterIndex::Volume);
    // -3 dB lies 57 dB above -60 within a 72 dB span, giving 57/72.
    EXPECT_FLOAT_EQ (volume.plainToHostNormalised (-3.0f), 57.0f / 72.0f);
}

TEST (HostNormalisedValues, QuantisationGivesOneThousandAndOnePositions)
{
    EXPECT_FLOAT_EQ (Parameter::quantiseNormalised (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (Parameter::quantiseNormalised (1.0f), 1.0f);
    // 0.0004 rounds down to 0, 0.0005 up to 0.001 and 0.9996 up to 1, so both ends are reachable
    // among the 1001 positions 0, 0.001, …, 1.
    EXPECT_FLOAT_EQ (Parameter::quantiseNormalised (0.0004f), 0.0f);
    EXPECT_FLOAT_EQ (Parameter::quantiseNormalised (0.0005f), 0.001f);
    EXPECT_FLOAT_EQ (Parameter::quantiseNormalised (0.9996f), 1.0f);
}
