#include "testing/EngineScenarios.h"
#include "engine/sources/PhaseSum.h"
#include "foundation/VectorOps.h"
#include "foundation/VectorRoutines.h"
#include "ForcedVectorBuild.h"

#include <gtest/gtest.h>
#include <hwy/highway.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

/*
    The vector layer is built once per processor family and the widest build the processor has is
    chosen at the first call. Every build must give the same bits, or a song would sound a little
    different on another computer. Each build this processor can run is forced in turn, and the
    block routines (on awkward inputs) and the whole engine (the held chord through every effect,
    and chords changing) must come out bit for bit as under the first.
*/
namespace
{
namespace Vec = VornakDSP::Vec;

std::vector<float> awkwardInputs()
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> x { 0.0f,    -0.0f, 1.0f, -1.0f, 0.5f,  1.0e-40f, -1.0e-40f, 8388608.5f, -3.0e9f,
                           1.0e30f, inf,   -inf, nan,   88.9f, -103.5f,  8191.9f,   -8192.5f,   0.99999994f };
    std::mt19937 random (7);
    std::uniform_real_distribution<float> wide (-200.0f, 200.0f), unit (-1.2f, 1.2f);
    for (int i = 0; i < 997; ++i) // an odd count, so that every build has a tail
        x.push_back (i % 3 == 0 ? wide (random) : unit (random));
    return x;
}

// Every block routine over the awkward inputs, one after the other into one record.
std::vector<float> routines()
{
    const auto x = awkwardInputs();
    const std::size_t n = x.size();
    std::vector<float> y (x.rbegin(), x.rend()), out (n), record;
    const auto keep = [&] { record.insert (record.end(), out.begin(), out.end()); };
    using Unary = void (*) (const float*, float*, std::size_t) noexcept;
    for (const Unary f : { &Vec::abs, &Vec::sqr, &Vec::exp, &Vec::sin, &Vec::cos, &Vec::sinTurns, &Vec::cosTurns,
                           &Vec::tanh, &Vec::wrapPhase })
    {
        f (x.data(), out.data(), n);
        keep();
    }
    using WithConstant = void (*) (const float*, float, float*, std::size_t) noexcept;
    for (const WithConstant f : { &Vec::addC, &Vec::subC, &Vec::subCRev, &Vec::mulC, &Vec::divC, &Vec::divCRev,
                                  &Vec::clampBelow, &Vec::clampAbove })
    {
        f (x.data(), 0.3f, out.data(), n);
        keep();
    }
    using Binary = void (*) (const float*, const float*, float*, std::size_t) noexcept;
    for (const Binary f :
         { &Vec::add, &Vec::sub, &Vec::mul, &Vec::div, &Vec::minEvery, &Vec::maxEvery, &Vec::tanhOfProduct })
    {
        f (x.data(), y.data(), out.data(), n);
        keep();
    }
    for (const float gain : { 0.3f, -2.6351f })
    {
        Vec::tanhOfScaled (x.data(), gain, out.data(), n);
        keep();
    }
    Vec::clamp (x.data(), -0.5f, 0.7f, out.data(), n);
    keep();
    Vec::replaceBelow (x.data(), 0.1f, 9.0f, out.data(), n);
    keep();
    Vec::replaceAbove (x.data(), 0.1f, 9.0f, out.data(), n);
    keep();
    Vec::ramp (0.25f, 1.0e-3f, out.data(), n);
    keep();
    Vec::fill (0.125f, out.data(), n);
    keep();
    multiplyAdd (x.data(), y.data(), x.data(), out.data(), n);
    keep();
    multiplyScalarAdd (x.data(), 0.7f, y.data(), out.data(), n);
    keep();
    binariseAroundLevel (x.data(), 0.5f, 1.0f, out.data(), n);
    keep();
    {
        auto data = x;
        Vec::fill (0.25f, out.data(), n);
        const ScaledTerm terms[] { { data.data(), y.data(), data.data(), 0.7f, 1.3f },
                                   { x.data(), nullptr, nullptr, 0.3f, 1.9f } };
        scaleIntoSum (terms, 2, out.data(), n);
        keep();
        out = data;
        keep();
    }
    std::vector<float> table (2049), positions (n);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = (float) std::sin (0.01 * (double) i);
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = x[i] * 11.0f + 1000.0f;
    interpolateTable (positions.data(), table.data(), table.size(), out.data(), n);
    keep();
    // Phases of a low, a middle and a higher note: positions close enough to be read from a window
    // of entries where a build has one, wrapping part-way like a row's phase.
    for (const float step : { 1.5f, 3.5f, 6.5f, 9.5f })
    {
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = 3.25f + std::fmod (step * (float) i, 2000.0f);
        interpolateTable (positions.data(), table.data(), table.size(), out.data(), n);
        keep();
    }
    {
        // Many oscillators' held phase sums side by side, the lanes' awkward chains among them.
        std::vector<float> phase (40), frequency (40);
        for (std::size_t c = 0; c < phase.size(); ++c)
        {
            phase[c] = PhaseSum::wrap (x[c]);
            frequency[c] = 100.0f * y[c];
        }
        PhaseSum::endsOfHeldBlocks (phase.data(), frequency.data(), 48000.0, phase.size(), 333);
        record.insert (record.end(), phase.begin(), phase.end());
        // And every phase of such a block: a length that leaves each build a tail of frames.
        std::vector<float> phases (phase.size() * 333);
        std::vector<float*> out;
        for (std::size_t c = 0; c < phase.size(); ++c)
            out.push_back (phases.data() + c * 333);
        PhaseSum::sumsOfHeldBlocks (phase.data(), frequency.data(), 48000.0, out.data(), phase.size(), 333);
        record.insert (record.end(), phases.begin(), phases.end());
    }
    for (const std::size_t m : { n, (std::size_t) 70, (std::size_t) 3 })
    {
        record.push_back (Vec::minimum (y.data(), m));
        record.push_back (Vec::maximum (y.data(), m));
        record.push_back (Vec::maxAbs (y.data(), m));
    }
    return record;
}

// The engine's output, both channels, block after block.
std::vector<float> engine()
{
    using namespace enginescenarios;
    std::vector<float> record;
    const auto keep = [&] (EngineRig& rig)
    {
        record.insert (record.end(), rig.left.begin(), rig.left.begin() + 512);
        record.insert (record.end(), rig.right.begin(), rig.right.begin() + 512);
    };
    {
        EngineRig rig (48000.0);
        setUpWorstCase (rig);
        rig.renderBlock (512);
        holdChord (rig);
        for (int b = 0; b < 94; ++b)
        {
            rig.renderBlock (512);
            keep (rig);
        }
    }
    {
        EngineRig rig (48000.0);
        if (! setUpChordChanges (rig))
            return {};
        PhrasePlayer player (chordChangesStory (48000.0), chordChangesLength (48000.0), 512);
        for (int b = 0; b < 300; ++b)
        {
            player.renderNext (rig);
            keep (rig);
        }
    }
    return record;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b, std::size_t& firstDifference)
{
    if (a.size() != b.size())
    {
        firstDifference = 0;
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
        {
            firstDifference = i;
            return false;
        }
    return true;
}
} // namespace

TEST (VectorBuilds, EveryBuildThisProcessorRunsGivesTheSameBits)
{
    const ForcedBuildsOnly restore;
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());

    std::vector<float> firstRoutines, firstEngine;
    std::string firstName;
    for (const int64_t target : targets)
    {
        forceBuild (target);
        const std::string name = hwy::TargetName (target);
        ASSERT_EQ (std::string (Vec::activeBuild()), name) << "the forced build did not run";
        const auto r = routines();
        const auto e = engine();
        ASSERT_FALSE (e.empty());
        if (firstName.empty())
        {
            firstName = name;
            firstRoutines = r;
            firstEngine = e;
            continue;
        }
        std::size_t at = 0;
        EXPECT_TRUE (sameBits (r, firstRoutines, at)) << name << " against " << firstName << ": routine output " << at;
        EXPECT_TRUE (sameBits (e, firstEngine, at)) << name << " against " << firstName << ": engine sample " << at;
    }
    forceBuild (0);
    std::cout << "[          ] compared " << targets.size() << " builds; the processor's own: " << Vec::activeBuild()
              << "\n";
}
