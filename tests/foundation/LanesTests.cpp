#include <gtest/gtest.h>

#include "ForcedVectorBuild.h"
#include "foundation/Lanes.h"
#include "foundation/VectorOps.h"

#include <hwy/targets.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The lanes kit moves bits and nothing else: channel v's frame i lands in lane v of row i, the
// lanes past the channels read zero, and the way back leaves every other sample of the channels
// alone. Checked in every build the processor runs (each has its own transposes: four by four,
// eight frames of four channels at once, the plain build's one by one), over channel counts
// that fill a group of four or not, frame counts around every whole group, and starts that put
// the frames off any vector's alignment.
namespace
{
float sampleOf (std::size_t channel, std::size_t frame)
{
        // Distinct bits per sample, a negative zero and a NaN's payload among them.
    const uint32_t bits = 0x3f800000u + (uint32_t) (channel * 4099 + frame * 7);
    float x;
    std::memcpy (&x, &bits, sizeof x);
    if (channel == 2 && frame == 5)
        x = -0.0f;
    if (channel == 1 && frame == 9)
    {
        const uint32_t nan = 0x7fc01234u;
        std::memcpy (&x, &nan, sizeof x);
    }
    return x;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

    // Every case in the build now chosen; the first failing one, or "".
std::string checkAllCases()
{
    constexpr std::size_t length = 96;
    for (const std::size_t width : { 4u, 8u, 12u, 16u })
        for (std::size_t used = 0; used <= width; ++used)
            for (const std::size_t from : { 0u, 1u, 3u, 8u })
                for (const std::size_t m : { 0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 64u })
                {
                    const std::string where = "width " + std::to_string (width) + ", " + std::to_string (used)
                                              + " channels, from " + std::to_string (from) + ", " + std::to_string (m)
                                              + " frames";
                    std::vector<std::vector<float>> channels (used, std::vector<float> (length));
                    std::vector<float*> data (used);
                    for (std::size_t v = 0; v < used; ++v)
                    {
                        for (std::size_t i = 0; i < length; ++i)
                            channels[v][i] = sampleOf (v, i);
                        data[v] = channels[v].data();
                    }
                    std::vector<float> work (m * width + 1, 123.0f);
                    VornakDSP::Vec::gatherLanes (data.data(), used, width, from, m, work.data());
                    for (std::size_t i = 0; i < m; ++i)
                        for (std::size_t v = 0; v < width; ++v)
                            if (! sameBits (work[i * width + v], v < used ? sampleOf (v, from + i) : 0.0f))
                                return where + ": gathered frame " + std::to_string (i) + ", lane " + std::to_string (v);
                    if (work[m * width] != 123.0f)
                        return where + ": the gather wrote past its rows";

                        // Back, each lane changed, into channels whose other frames must stay.
                    for (std::size_t k = 0; k < m * width; ++k)
                    {
                        const uint32_t bits = 0x40000000u + (uint32_t) k;
                        std::memcpy (&work[k], &bits, sizeof bits);
                    }
                    VornakDSP::Vec::scatterLanes (work.data(), used, width, from, m, data.data());
                    for (std::size_t v = 0; v < used; ++v)
                        for (std::size_t i = 0; i < length; ++i)
                        {
                            const bool inside = i >= from && i < from + m;
                            const float expected = inside ? work[(i - from) * width + v] : sampleOf (v, i);
                            if (! sameBits (channels[v][i], expected))
                                return where + ": scattered channel " + std::to_string (v) + ", frame "
                                       + std::to_string (i) + (inside ? "" : " (outside the frames moved)");
                        }
                }
    return {};
}
} // namespace

TEST (Lanes, ChannelsGoIntoLanesAndBackBitForBitInEveryBuild)
{
    const ForcedBuildsOnly restore;
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());
    for (const int64_t target : targets)
    {
        forceBuild (target);
        const std::string name = hwy::TargetName (target);
        ASSERT_EQ (std::string (VornakDSP::Vec::activeBuild()), name) << "the forced build did not run";
        EXPECT_EQ (checkAllCases(), "") << name;
    }
}
