#include <gtest/gtest.h>

#include "engine/sources/LfoAlongTime.h"
#include "ForcedVectorBuild.h"

#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

bool sameBits (const BiquadSectionState& a, const BiquadSectionState& b)
{
    const double x[4] { a.x1, a.x2, a.y1, a.y2 }, y[4] { b.x1, b.x2, b.y1, b.y2 };
    return std::memcmp (x, y, sizeof x) == 0;
}

// The LFO's 100 Hz low-pass at 48 kHz.
BiquadCoefficients lowPass()
{
    BiquadCoefficients c;
    c.sampleRate = 48000.0f;
    computeBiquadCoefficients (c, 100.0f, computeBiquadShape (-3.0f, 0.0f, BiquadType::lowPass), BiquadType::lowPass);
    return c;
}
} // namespace

TEST (LfoAlongTime, SteadyRampIsTheScalarSumInEveryBuild)
{
    // Phases and steps as an LFO's runs give them (a slow rate's tiny step, a fast one's, a phase
    // near a wrap), in runs shorter than a vector, across several vectors and up to a whole call.
    struct Case
    {
        double x, high, rest;
    };
    const Case cases[] = {
        { 0.0, 0.0, 2.0833333333333333e-7 },
        { 0.25, 1.9073486328125e-5, 7.450580596923828e-9 },
        { 0.9990234375, 0.00166015625, 1.1920928955078125e-7 },
        { 0.5000001, 3.0517578125e-5, 3.7252902984619141e-9 },
    };
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (const auto& c : cases)
            for (const std::size_t count : { 1u, 3u, 7u, 8u, 17u, 64u, 511u, 4096u })
            {
                std::vector<float> expected (count), ramp (count + 1, -1.0f);
                for (std::size_t j = 0; j < count; ++j)
                {
                    const auto k = (double) j;
                    expected[j] = (float) ((c.x + k * c.high) + k * c.rest);
                }
                LfoAlongTime::steadyRamp (c.x, c.high, c.rest, ramp.data(), count);
                EXPECT_EQ (ramp[count], -1.0f) << "wrote beyond the run";
                ramp.resize (count);
                EXPECT_TRUE (sameBits (ramp, expected))
                    << hwy::TargetName (build) << ": x " << c.x << ", " << count << " frames";
            }
    }
}

TEST (LfoAlongTime, HoldsOneValueOnlyWhereEveryBitAgreesInEveryBuild)
{
    // A rate that changes anywhere in the call (first frame, second, one inside a vector, the
    // last, to −0 from +0) sends the LFO frame by frame; only the very same bits throughout, a
    // NaN's included, hold.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    enum Where
    {
        first,
        second,
        inside,
        last,
        nowhere
    };
    struct Case
    {
        float value, other;
        Where where;
    };
    const Case cases[] = {
        { 3.0f, 3.5f, first }, { 3.0f, 3.5f, second }, { 3.0f, 3.0000002f, inside }, { 0.0f, -0.0f, last },
        { nan, nan, inside },  { 3.0f, 3.0f, last },   { 3.0f, 3.5f, nowhere },
    };
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (const auto& c : cases)
            for (const std::size_t n : { 1u, 2u, 15u, 16u, 17u, 64u, 4096u })
            {
                std::vector<float> rate (n, c.value);
                const std::size_t at[] { 0, 1, std::min<std::size_t> (5, n - 1), n - 1, n };
                if (at[c.where] < n)
                    rate[at[c.where]] = c.other;
                const bool expected =
                    c.where == nowhere || n == 1 || std::memcmp (&c.value, &c.other, sizeof (float)) == 0;
                EXPECT_EQ (LfoAlongTime::holdsOneValue (rate.data(), n), expected)
                    << hwy::TargetName (build) << ": " << c.value << " with " << c.other << " at " << at[c.where]
                    << " of " << n;
            }
    }
}

TEST (LfoAlongTime, SineArgumentsAreTheScalarOnesInEveryBuild)
{
    std::vector<float> ramp (4100), expected (ramp.size()), out (ramp.size());
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = std::fmod ((float) i * 0.0137f, 1.0f);
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (const std::size_t n : { 1u, 7u, 33u, 4100u })
        {
            for (std::size_t i = 0; i < n; ++i)
                expected[i] = ramp[i] * LfoAlongTime::twoPi - LfoAlongTime::halfPi;
            LfoAlongTime::sineArguments (ramp.data(), out.data(), n);
            EXPECT_EQ (std::memcmp (out.data(), expected.data(), n * sizeof (float)), 0)
                << hwy::TargetName (build) << ": " << n;
        }
    }
}

TEST (LfoAlongTime, SmoothingIsTheSectionsOwnStepInEveryBuild)
{
    // Every frame's output and the memory left must be what `BiquadSectionState::run` gives, bit
    // for bit: one section and two side by side, runs across stretch boundaries, and inputs that
    // drive a section past its ceiling (whose limited outputs then feed back) or carry a NaN.
    const auto coefficients = lowPass();
    const auto signal = [] (int kind, std::size_t i)
    {
        const auto t = (float) i;
        switch (kind)
        {
            case 0: return std::sin (t * 0.001f);                               // an LFO's sine
            case 1: return (i / 700) % 2 == 0 ? 1.0f : -1.0f;                    // its square's steps
            case 2: return (i / 90) % 2 == 0 ? 3.0e5f : -3.0e5f;                // past the ceiling
            default: return i == 40 ? std::numeric_limits<float>::quiet_NaN() : 0.5f;
        }
    };
    const ForcedBuildsOnly restore;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (const std::size_t count : { 1u, 2u })
            for (const int firstKind : { 0, 1, 2, 3 })
                for (const std::size_t n : { 1u, 2u, 63u, 64u, 65u, 333u, 4096u })
                {
                    const int kinds[2] { firstKind, (firstKind + 2) % 4 };
                    BiquadSectionState expectedMemory[2], memory[2];
                    // Memory carried over from an earlier call.
                    for (auto* m : { &expectedMemory[0], &expectedMemory[1], &memory[0], &memory[1] })
                    {
                        m->x1 = 0.3;
                        m->x2 = -0.1;
                        m->y1 = 0.25;
                        m->y2 = 0.2;
                    }
                    std::vector<float> expected[2], data[2];
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        for (std::size_t i = 0; i < n; ++i)
                            expected[k].push_back (signal (kinds[k], i));
                        data[k] = expected[k];
                        expectedMemory[k].run (coefficients, expected[k].data(), n);
                    }
                    BiquadLane lanes[2] { BiquadLane (coefficients, memory[0]), BiquadLane (coefficients, memory[1]) };
                    float* const outs[2] { data[0].data(), data[1].data() };
                    LfoAlongTime::smooth (lanes, outs, count, n);
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        lanes[k].store (memory[k]);
                        EXPECT_TRUE (sameBits (data[k], expected[k]) && sameBits (memory[k], expectedMemory[k]))
                            << hwy::TargetName (build) << ": section " << k << " of " << count << ", signal "
                            << kinds[k] << ", " << n << " frames";
                    }
                }
    }
}
