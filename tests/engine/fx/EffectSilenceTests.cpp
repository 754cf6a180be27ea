#include <gtest/gtest.h>

#include "engine/dsp/BiquadFilter.h"
#include "engine/fx/DelayLineRing.h"
#include "engine/dsp/DryWet.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/fx/EffectsSilence.h"
#include "engine/dsp/Gain.h"
#include "engine/fx/SimpleDelay.h"
#include "engine/fx/SimpleDrive.h"
#include "engine/fx/SimpleReverb.h"
#include "foundation/VectorOps.h"
#include "ForcedVectorBuild.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

/*
    The effects skip blocks of silence once their lines and filters hold nothing but zeros. A
    skip is only right if nothing can tell it happened: the skipped output is the silence a full
    run would give, and the next sound comes out exactly as from a unit that never stopped
    (here: as from a fresh unit, which is what an emptied unit must equal).
*/
namespace
{
constexpr double rate = 48000.0;

struct Constant
{
    explicit Constant (float v) : values (4096, v) {}
    operator const float*() const { return values.data(); }
    std::vector<float> values;
};

std::vector<float> noiseBurst (std::size_t frames, unsigned seed, float level = 0.5f)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> value (-level, level);
    std::vector<float> x (frames);
    for (auto& v : x)
        v = value (generator);
    return x;
}

bool allZero (const std::vector<float>& x)
{
    for (const float v : x)
        if (v != 0.0f)
            return false;
    return true;
}

// Sample-for-sample equality; ±0 count as equal (a skipped mix of zeros may keep the other sign).
void expectSameSamples (const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << what << ", sample " << i;
}
} // namespace

TEST (EffectsSilence, OnlyPlusAndMinusZeroCountAsSilence)
{
    const float sounds[] = { std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             1.0e-30f,
                             -1.0f };
    for (const std::size_t length : { std::size_t { 1 }, std::size_t { 15 }, std::size_t { 16 }, std::size_t { 53 } })
    {
        std::vector<float> block (length, 0.0f);
        for (std::size_t i = 0; i < length; i += 2)
            block[i] = -0.0f;
        EXPECT_TRUE (EffectsSilence::isSilent (block.data(), length)) << length;
        EXPECT_EQ (EffectsSilence::trailingSilence (block.data(), length), length);

        for (const float sound : sounds)
            for (std::size_t at = 0; at < length; ++at)
            {
                auto withSound = block;
                withSound[at] = sound;
                ASSERT_FALSE (EffectsSilence::isSilent (withSound.data(), length)) << sound << " at " << at;
                ASSERT_EQ (EffectsSilence::trailingSilence (withSound.data(), length), length - 1 - at)
                    << sound << " at " << at;
            }
    }
}

TEST (DelayLineRing, IsSilentOnlyOnceAWholeLengthOfZerosFollowsTheLastSound)
{
    DelayLineRing ring (static_cast<float> (rate), 10.0f);
    const auto length = static_cast<std::size_t> (ring.length);
    EXPECT_TRUE (ring.isSilent());

    // Odd block lengths, so the writes wrap around the ring at every offset.
    for (const std::size_t block : { std::size_t { 1 }, std::size_t { 7 }, std::size_t { 61 } })
    {
        std::vector<float> stream (3 * length, 0.0f);
        const std::size_t soundAt = length / 3 + block;
        stream[soundAt] = 1.0e-20f;
        for (std::size_t start = 0; start < stream.size(); start += block)
        {
            const auto n = std::min (block, stream.size() - start);
            ring.write (stream.data() + start, n);
            const auto written = start + n;
            const bool expected = written <= soundAt || written - (soundAt + 1) >= length;
            ASSERT_EQ (ring.isSilent(), expected) << "block " << block << ", written " << written;
        }
    }

    std::vector<float> one { 0.25f };
    ring.write (one.data(), 1);
    EXPECT_FALSE (ring.isSilent());
    ring.clear();
    EXPECT_TRUE (ring.isSilent());
}

// The effects' own filter must sound exactly like the engine's biquad with the same settings.
TEST (EffectsFilter, MatchesTheEngineBiquadAndKnowsWhenItsMemoryIsEmpty)
{
    juce::ScopedNoDenormals noDenormals;
    struct Settings
    {
        float cutoff, resonance, gain;
    };
    const Settings changes[] = { { 200.0f, -3.0f, 0.0f },
                                 { 5000.0f, 6.0f, -9.0f },
                                 { 200.0f, -3.0f, 0.0f },
                                 { std::nanf (""), 60.0f, 12.0f },
                                 { 30000.0f, -3.0f, 3.0f } };
    for (std::int32_t type = BiquadType::lowPass; type <= BiquadType::allPass; ++type)
    {
        EffectsFilter mine (type);
        BiquadFilter reference (type);
        mine.prepare (2, rate);
        reference.prepare (2, rate);
        EXPECT_TRUE (mine.isSilent (0) && mine.isSilent (1));

        for (std::size_t block = 0; block < 10; ++block)
        {
            const auto& s = changes[block % 5];
            BiquadFilterParameters p;
            p.cutoff = s.cutoff;
            p.resonance = s.resonance;
            p.gain = s.gain;
            for (std::size_t channel = 0; channel < 2; ++channel)
            {
                auto a = noiseBurst (300, static_cast<unsigned> (block * 2 + channel));
                auto b = a;
                mine.process (a.data(), a.size(), channel, s.cutoff, s.resonance, s.gain);
                reference.process (b.data(), b.size(), channel, p);
                expectSameSamples (a, b, "filter output");
            }
        }
        EXPECT_FALSE (mine.isSilent (0));
        mine.reset();
        EXPECT_TRUE (mine.isSilent (0) && mine.isSilent (1)) << type;
    }
}

// The lockstep forms used by the effects must give what one process call after another gives,
// including the runaway ceiling (a 1e6 input) and the memory clearing after it.
TEST (EffectsFilter, SideBySideAndInSeriesMatchOneCallAfterAnother)
{
    juce::ScopedNoDenormals noDenormals;
    const std::int32_t types[] = { BiquadType::lowPass, BiquadType::highPass, BiquadType::peaking,
                                   BiquadType::highShelf };
    const float cutoffs[] = { 150.0f, 3000.0f, 800.0f, 12000.0f };
    const auto makeFilters = [&types]
    {
        std::vector<EffectsFilter> filters;
        for (const auto type : types)
        {
            filters.emplace_back (type);
            filters.back().prepare (2, rate);
        }
        return filters;
    };
    const auto settingsOf = [&cutoffs] (std::size_t k, unsigned block)
    {
        return std::pair<float, float> { cutoffs[k] * (1.0f + 0.1f * static_cast<float> (block % 2)),
                                         3.0f * static_cast<float> (k) - 3.0f };
    };
    const auto inputOf = [] (unsigned block, std::size_t k)
    {
        auto x = noiseBurst (137, block * 8 + static_cast<unsigned> (k));
        if (block == 3)
            x[40] = 1.0e6f;   // runs into the ceiling
        return x;
    };

    // Up to six runs: the four filters on one channel each, then two of them on their other
    // channel. Odd runs read a source of their own and write over a buffer of stale samples,
    // which must not be heard; the source stays as it was.
    constexpr auto most = EffectsFilter::maximumSideBySide;
    for (std::size_t count = 1; count <= most; ++count)
    {
        auto together = makeFilters(), alone = makeFilters();
        for (unsigned block = 0; block < 8; ++block)
        {
            std::vector<float> a[most], b[most], sources[most];
            EffectsFilter::Run runs[most];
            for (std::size_t k = 0; k < count; ++k)
            {
                a[k] = b[k] = inputOf (block, k);
                const auto f = k % 4, channel = (k % 2) ^ (k / 4);
                const auto [cutoff, resonance] = settingsOf (f, block + static_cast<unsigned> (k / 4));
                runs[k] = { &together[f], channel, a[k].data(), cutoff, resonance, 4.0f };
                if (k % 2 == 1)
                {
                    sources[k] = a[k];
                    std::fill (a[k].begin(), a[k].end(), 0.75f);
                    runs[k].source = sources[k].data();
                }
                alone[f].process (b[k].data(), b[k].size(), channel, cutoff, resonance, 4.0f);
            }
            EffectsFilter::processSideBySide (runs, count, a[0].size());
            for (std::size_t k = 0; k < count; ++k)
            {
                expectSameSamples (a[k], b[k], "side by side");
                if (k % 2 == 1)
                    expectSameSamples (sources[k], inputOf (block, k), "a run's source");
            }
        }
    }
    {
        // A run on a channel the filter does not have passes its source on unchanged.
        auto filters = makeFilters();
        const auto source = inputOf (0, 0);
        std::vector<float> out (source.size(), 0.75f);
        EffectsFilter::Run run { &filters[0], 2, out.data(), 1000.0f, 0.0f, 0.0f, source.data() };
        EffectsFilter::processSideBySide (&run, 1, out.size());
        expectSameSamples (out, source, "a missing channel's run");
    }

    auto together = makeFilters(), alone = makeFilters();
    for (unsigned block = 0; block < 8; ++block)
    {
        auto a = inputOf (block, 0), b = a;
        const auto [cutoff0, resonance0] = settingsOf (0, block);
        const auto [cutoff2, resonance2] = settingsOf (2, block);
        EffectsFilter::processInSeries ({ &together[0], 1, nullptr, cutoff0, resonance0, 4.0f },
                                        { &together[2], 1, nullptr, cutoff2, resonance2, 4.0f }, a.data(), a.size());
        alone[0].process (b.data(), b.size(), 1, cutoff0, resonance0, 4.0f);
        alone[2].process (b.data(), b.size(), 1, cutoff2, resonance2, 4.0f);
        expectSameSamples (a, b, "in series");
    }

    // Two channels' pairs in series at once, each channel with settings of its own.
    together = makeFilters();
    alone = makeFilters();
    for (unsigned block = 0; block < 8; ++block)
    {
        std::vector<float> a[2], b[2];
        EffectsFilter::Run firsts[2], seconds[2];
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            a[ch] = b[ch] = inputOf (block, ch);
            const auto [cutoff1, resonance1] = settingsOf (1, block + static_cast<unsigned> (ch));
            const auto [cutoff3, resonance3] = settingsOf (3, block + static_cast<unsigned> (ch));
            firsts[ch] = { &together[1], ch, a[ch].data(), cutoff1, resonance1, 4.0f };
            seconds[ch] = { &together[3], ch, nullptr, cutoff3, resonance3, 4.0f };
            alone[1].process (b[ch].data(), b[ch].size(), ch, cutoff1, resonance1, 4.0f);
            alone[3].process (b[ch].data(), b[ch].size(), ch, cutoff3, resonance3, 4.0f);
        }
        EffectsFilter::processPairsInSeries (firsts, seconds, 2, a[0].size());
        for (std::size_t ch = 0; ch < 2; ++ch)
            expectSameSamples (a[ch], b[ch], "two channels in series");
    }

    // Six runs and two channels' pairs in series in one call (one loop, as the effects share
    // it), and the same with one run too few (one call after the other): each buffer gets
    // what its own calls give it, the ceiling included, in every vector build the processor
    // has, and in calls of a frame or two as well as whole blocks (the sections' memory of
    // their inputs carries from one call to the next).
    ForcedBuildsOnly restoreBuild;
    for (const int64_t build : hwy::SupportedAndGeneratedTargets())
    {
        forceBuild (build);
        for (const std::size_t piece : { std::size_t { 137 }, std::size_t { 2 }, std::size_t { 1 } })
            for (const std::size_t count : { most, most - 1 })
            {
                SCOPED_TRACE (std::string (hwy::TargetName (build)) + ", calls of " + std::to_string (piece)
                              + " frames, runs " + std::to_string (count));
                auto runFilters = makeFilters(), pairFilters = makeFilters();
                auto runAlone = makeFilters(), pairAlone = makeFilters();
                for (unsigned block = 0; block < 8; ++block)
                {
                    std::vector<float> a[most + 2], b[most + 2], sources[most];
                    EffectsFilter::Run runs[most], firsts[2], seconds[2];
                    for (std::size_t k = 0; k < count; ++k)
                    {
                        a[k] = b[k] = inputOf (block, k);
                        const auto f = k % 4, channel = (k % 2) ^ (k / 4);
                        const auto [cutoff, resonance] = settingsOf (f, block + static_cast<unsigned> (k / 4));
                        runs[k] = { &runFilters[f], channel, a[k].data(), cutoff, resonance, 4.0f };
                        if (k % 2 == 1)
                        {
                            sources[k] = a[k];
                            std::fill (a[k].begin(), a[k].end(), 0.75f);
                            runs[k].source = sources[k].data();
                        }
                        for (std::size_t start = 0; start < b[k].size(); start += piece)
                            runAlone[f].process (b[k].data() + start, std::min (piece, b[k].size() - start), channel,
                                                 cutoff, resonance, 4.0f);
                    }
                    for (std::size_t ch = 0; ch < 2; ++ch)
                    {
                        auto& x = a[most + ch];
                        auto& y = b[most + ch];
                        // Each channel runs into the ceiling in a block of its own, the runs in
                        // another. The second channel's low-pass brings its high-pass's runaway
                        // back within the ceiling, so only the first section's own outputs show
                        // it; the first channel's shelf carries it on.
                        x = y = inputOf (block + 1 + static_cast<unsigned> (ch), most + ch);
                        const auto [cutoff1, resonance1] = settingsOf (1, block + static_cast<unsigned> (ch));
                        const std::size_t second = ch == 0 ? 3 : 0;
                        const auto [cutoff2, resonance2] = settingsOf (second, block + static_cast<unsigned> (ch));
                        firsts[ch] = { &pairFilters[1], ch, x.data(), cutoff1, resonance1, 4.0f };
                        seconds[ch] = { &pairFilters[second], ch, nullptr, cutoff2, resonance2, 4.0f };
                        for (std::size_t start = 0; start < y.size(); start += piece)
                        {
                            const auto n = std::min (piece, y.size() - start);
                            pairAlone[1].process (y.data() + start, n, ch, cutoff1, resonance1, 4.0f);
                            pairAlone[second].process (y.data() + start, n, ch, cutoff2, resonance2, 4.0f);
                        }
                    }
                    const auto frames = a[0].size();
                    for (std::size_t start = 0; start < frames; start += piece)
                    {
                        EffectsFilter::Run runsNow[most], firstsNow[2];
                        for (std::size_t k = 0; k < count; ++k)
                        {
                            runsNow[k] = runs[k];
                            runsNow[k].data += start;
                            if (runsNow[k].source != nullptr)
                                runsNow[k].source += start;
                        }
                        for (std::size_t ch = 0; ch < 2; ++ch)
                        {
                            firstsNow[ch] = firsts[ch];
                            firstsNow[ch].data += start;
                        }
                        EffectsFilter::processSideBySide (runsNow, count, std::min (piece, frames - start),
                                                          { firstsNow, seconds, 2 });
                    }
                    for (std::size_t k = 0; k < most + 2; ++k)
                        if (k < count || k >= most)
                            expectSameSamples (a[k], b[k], k < most ? "a run beside pairs" : "a pair beside runs");
                }
            }
    }
}

namespace
{
struct DelayCase
{
    bool pingPong;
    std::size_t block;
    float feedback;
    float timeMs; // up to the line's whole length, where a stale sample would be heard
};

// Runs `input` (right channel inverted) through the delay in host blocks.
void runDelay (SimpleDelay& delay, const std::vector<float>& input, std::vector<float>& left, std::vector<float>& right,
               const DelayCase& c)
{
    const auto block = c.block;
    const Constant feedback (c.feedback), mix (60.0f), time (c.timeMs), lowPass (6000.0f), highPass (250.0f),
        stereo (0.5f);
    left = input;
    right = input;
    for (auto& v : right)
        v = -v;
    for (std::size_t start = 0; start < input.size(); start += block)
    {
        const auto n = std::min (block, input.size() - start);
        delay.process (left.data() + start, n, 0, feedback, mix, time, lowPass, highPass, stereo);
        delay.process (right.data() + start, n, 1, feedback, mix, time, lowPass, highPass, stereo);
    }
}

void prepareDelay (SimpleDelay& delay, bool pingPong)
{
    delay.prepare (2, rate);
    delay.sync = false;
    delay.pingPong = pingPong;
}
} // namespace

TEST (SimpleDelay, OnceItsTailHasDiedItSkipsSilenceAndSoundsLikeAFreshDelay)
{
    juce::ScopedNoDenormals noDenormals;
    for (const auto& c : { DelayCase { false, 512, 0.4f, 90.0f }, DelayCase { true, 512, 0.4f, 90.0f },
                           DelayCase { true, 64, 0.4f, 90.0f }, DelayCase { false, 512, 0.0f, 1100.0f },
                           DelayCase { true, 512, 0.0f, 2050.0f } })
    {
        SimpleDelay delay;
        prepareDelay (delay, c.pingPong);
        std::vector<float> left, right;
        runDelay (delay, noiseBurst (3000, 1), left, right, c);
        EXPECT_FALSE (delay.isSilent (0) || delay.isSilent (1));

        // The tail dies below the floor level and is cut to zero; then the lines run empty.
        const std::vector<float> second (static_cast<std::size_t> (rate), 0.0f);
        int seconds = 0;
        for (; seconds < 30 && ! (delay.isSilent (0) && delay.isSilent (1)); ++seconds)
            runDelay (delay, second, left, right, c);
        ASSERT_LT (seconds, 30) << "the tail never emptied the lines";
        runDelay (delay, second, left, right, c);
        EXPECT_TRUE (allZero (left) && allZero (right));

        const auto burst = noiseBurst (30000, 2);
        SimpleDelay fresh;
        prepareDelay (fresh, c.pingPong);
        std::vector<float> freshLeft, freshRight;
        runDelay (delay, burst, left, right, c);
        runDelay (fresh, burst, freshLeft, freshRight, c);
        expectSameSamples (left, freshLeft, c.pingPong ? "ping-pong left" : "left");
        expectSameSamples (right, freshRight, c.pingPong ? "ping-pong right" : "right");
    }
}

// A block at one delay at least as long as the block runs as one step, other blocks in 64-frame
// steps; the echoes must not depend on which. Delays below a block, just above one, long, and
// near the end of the ring (one step for 512-frame blocks, but not for 4096), plain and ping-pong.
TEST (SimpleDelay, EveryBlockLengthGivesTheSameSamples)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = noiseBurst (48000, 4);
    for (const bool pingPong : { false, true })
        for (const float timeMs : { 3.0f, 10.7f, 375.0f, 2085.0f })
        {
            std::vector<float> reference[2];
            for (const std::size_t block : { std::size_t { 64 }, std::size_t { 1 }, std::size_t { 100 },
                                             std::size_t { 512 }, std::size_t { 4096 } })
            {
                SimpleDelay delay;
                prepareDelay (delay, pingPong);
                std::vector<float> left, right, tail (static_cast<std::size_t> (rate * 2.2), 0.0f);
                auto wholeInput = input;
                wholeInput.insert (wholeInput.end(), tail.begin(), tail.end());
                runDelay (delay, wholeInput, left, right, DelayCase { pingPong, block, 0.7f, timeMs });
                if (block == 64)
                {
                    reference[0] = left;
                    reference[1] = right;
                    continue;
                }
                const auto what = std::to_string (timeMs) + " ms, blocks of " + std::to_string (block)
                                  + (pingPong ? ", ping-pong" : "");
                expectSameSamples (left, reference[0], (what + ", left").c_str());
                expectSameSamples (right, reference[1], (what + ", right").c_str());
            }
        }
}

// A delay time that moves within a block is read at each frame's own time; one that holds is
// read as one time. One-frame blocks, where every time holds, give the reference.
TEST (SimpleDelay, AMovingTimeIsReadFrameByFrameAsOneFrameBlocksReadIt)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = noiseBurst (24000, 21);
    const Constant feedback (0.6f), mix (60.0f), lowPass (6000.0f), highPass (250.0f), stereo (0.4f);
    std::vector<float> times (input.size());
    for (std::size_t i = 0; i < times.size(); ++i) // held stretches between moving ones
        times[i] = (i / 500) % 2 == 0 ? 40.0f : 40.0f + 0.01f * static_cast<float> (i % 500);
    for (const bool pingPong : { false, true })
    {
        std::vector<float> reference[2];
        for (const std::size_t block : { std::size_t { 1 }, std::size_t { 64 }, std::size_t { 37 } })
        {
            SimpleDelay delay;
            prepareDelay (delay, pingPong);
            std::vector<float> out[2] { input, input };
            for (auto& v : out[1])
                v = -v;
            for (std::size_t start = 0; start < input.size(); start += block)
            {
                const auto n = std::min (block, input.size() - start);
                for (std::size_t c = 0; c < 2; ++c)
                    delay.process (out[c].data() + start, n, c, feedback, mix, times.data() + start, lowPass, highPass,
                                   stereo);
            }
            if (block == 1)
            {
                reference[0] = out[0];
                reference[1] = out[1];
                continue;
            }
            const auto what = "blocks of " + std::to_string (block) + (pingPong ? ", ping-pong" : "");
            expectSameSamples (out[0], reference[0], (what + ", left").c_str());
            expectSameSamples (out[1], reference[1], (what + ", right").c_str());
        }
    }
}

namespace
{
// A held mix against one that moves only at each block's last frame: `process (which, start, n,
// mix)` runs frames start .. start + n of unit `which` (0 held, 1 moving) over outputs[which].
// Everywhere but those last frames the two must agree.
struct MixRuns
{
    std::vector<float> outputs[2][2];

    void compare (float amount, std::size_t block,
                  const std::function<void (int, std::size_t, std::size_t, const float*)>& process,
                  const std::string& what)
    {
        const Constant heldMix (amount);
        Constant movingMix (amount);
        const auto frames = outputs[0][0].size();
        for (std::size_t start = 0; start < frames; start += block)
        {
            const auto n = std::min (block, frames - start);
            movingMix.values[n - 1] = amount + 1.0f;
            process (0, start, n, heldMix);
            process (1, start, n, movingMix);
            movingMix.values[n - 1] = amount;
            for (std::size_t c = 0; c < 2; ++c)
                outputs[0][c][start + n - 1] = outputs[1][c][start + n - 1];
        }
        expectSameSamples (outputs[0][0], outputs[1][0], (what + ", left").c_str());
        expectSameSamples (outputs[0][1], outputs[1][1], (what + ", right").c_str());
    }
};
} // namespace

// A mix that holds through a block is mixed step by step as the echoes are formed; one that
// moves goes through the per-sample mixer after the block. They must agree wherever their amounts
// agree: the moving run's amount differs from the held one only at each block's last frame.
TEST (SimpleDelay, AHeldMixGivesWhatThePerSampleMixGives)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = noiseBurst (24000, 9);
    const Constant feedback (0.7f), time (10.7f), lowPass (6000.0f), highPass (250.0f), stereo (0.3f);
    for (const bool pingPong : { false, true })
        for (const std::size_t block : { std::size_t { 64 }, std::size_t { 100 }, std::size_t { 512 } })
            for (const float amount : { 0.0f, 35.0f, 50.0f, 60.0f, 100.0f })
            {
                SimpleDelay delays[2];
                for (auto& delay : delays)
                    prepareDelay (delay, pingPong);
                MixRuns runs { { { input, input }, { input, input } } };
                const auto what = std::to_string (amount) + " %, blocks of " + std::to_string (block)
                                  + (pingPong ? ", ping-pong" : "");
                runs.compare (
                    amount, block,
                    [&] (int which, std::size_t start, std::size_t n, const float* mix)
                    {
                        for (std::size_t c = 0; c < 2; ++c)
                            delays[which].process (runs.outputs[which][c].data() + start, n, c, feedback, mix, time,
                                                   lowPass, highPass, stereo);
                    },
                    what);
            }
}

namespace
{
void runReverb (SimpleReverb& reverb, const std::vector<float>& input, std::vector<float>& left,
                std::vector<float>& right, float lengthSeconds)
{
    const Constant preDelay (12.0f), lowCut (150.0f), length (lengthSeconds), mix (70.0f), colour (4000.0f);
    left = input;
    right.assign (input.size(), 0.0f);
    for (std::size_t i = 0; i + 7 < input.size(); ++i)
        right[i + 7] = 0.5f * input[i];
    for (std::size_t start = 0; start < input.size(); start += 512)
    {
        const auto n = std::min<std::size_t> (512, input.size() - start);
        reverb.process (left.data() + start, right.data() + start, n, preDelay, lowCut, length, mix, colour);
    }
}
} // namespace

// The drive's mixer after its tone filters takes a held mix as one pair of gains and a moving
// one sample by sample. Away from each block's last frame, where the moving run's amount
// differs, the two must agree, on both channels and on one.
TEST (SimpleDrive, AHeldMixGivesWhatThePerSampleMixGives)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = noiseBurst (12000, 14);
    auto inverted = input;
    for (auto& v : inverted)
        v *= -0.7f;
    const Constant gain (9.0f), highTone (4.0f), lowTone (-3.0f);
    for (const bool stereo : { true, false })
        for (const std::size_t block : { std::size_t { 64 }, std::size_t { 100 }, std::size_t { 512 } })
            for (const float amount : { 0.0f, 30.0f, 50.0f, 100.0f })
            {
                SimpleDrive drives[2];
                for (auto& drive : drives)
                    drive.prepare (2, rate);
                MixRuns runs { { { input, inverted }, { input, inverted } } };
                const auto what = std::to_string (amount) + " %, blocks of " + std::to_string (block)
                                  + (stereo ? ", stereo" : ", left only");
                runs.compare (
                    amount, block,
                    [&] (int which, std::size_t start, std::size_t n, const float* mix)
                    {
                        auto& out = runs.outputs[which];
                        drives[which].processStereo (out[0].data() + start, stereo ? out[1].data() + start : nullptr, n,
                                                     gain, mix, highTone, lowTone);
                    },
                    what);
            }
}

// A held mix is blended over the dry signal in the network's own pass; a moving one goes through
// the scaling and the per-sample mixer after it. As with the delay, the moving run's amount
// differs only at each block's last frame, and everywhere else the two must agree.
TEST (SimpleReverb, AHeldMixGivesWhatThePerSampleMixGives)
{
    juce::ScopedNoDenormals noDenormals;
    const auto input = noiseBurst (24000, 12);
    auto quieter = input;
    for (auto& v : quieter)
        v *= -0.5f;
    const Constant preDelay (12.0f), lowCut (150.0f), length (1.5f), colour (4000.0f);
    for (const std::size_t block : { std::size_t { 64 }, std::size_t { 100 }, std::size_t { 512 } })
        for (const float amount : { 0.0f, 35.0f, 50.0f, 70.0f, 100.0f })
        {
            SimpleReverb reverbs[2];
            for (auto& reverb : reverbs)
                reverb.prepare (2, rate);
            MixRuns runs { { { input, quieter }, { input, quieter } } };
            runs.compare (
                amount, block,
                [&] (int which, std::size_t start, std::size_t n, const float* mix)
                {
                    auto& out = runs.outputs[which];
                    reverbs[which].process (out[0].data() + start, out[1].data() + start, n, preDelay, lowCut, length,
                                            mix, colour);
                },
                std::to_string (amount) + " %, blocks of " + std::to_string (block));
        }
}

// The pre-delay is read in 64-frame steps, or as one read for a block it reaches back past; the
// samples must be the same at every block length, around and at the pre-delay's limits. The
// sound starts after a silent second, once the core's feedback gain has reached the length's.
TEST (SimpleReverb, EveryBlockLengthGivesTheSameSamples)
{
    juce::ScopedNoDenormals noDenormals;
    auto left = std::vector<float> (static_cast<std::size_t> (rate), 0.0f);
    const auto burst = noiseBurst (12000, 5);
    left.insert (left.end(), burst.begin(), burst.end());
    left.resize (left.size() + static_cast<std::size_t> (rate * 0.5), 0.0f);
    auto right = left;
    std::reverse (right.begin(), right.end());
    const Constant lowCut (150.0f), length (1.5f), mix (60.0f), colour (4000.0f);
    // 9.32 and 9.34 ms lie either side of the shortest a 512-frame block reads whole (448
    // samples), 19.99 and 20 ms of a 1024-frame block's (960).
    for (const float preDelayMs : { 0.0f, 1.0f, 9.32f, 9.34f, 10.0f, 19.99f, 20.0f, 200.0f, 400.0f })
    {
        const Constant preDelay (preDelayMs);
        std::vector<float> reference[2];
        for (const std::size_t block : { std::size_t { 64 }, std::size_t { 1 }, std::size_t { 100 },
                                         std::size_t { 512 }, std::size_t { 1024 }, std::size_t { 2048 } })
        {
            SimpleReverb reverb;
            reverb.prepare (2, rate);
            std::vector<float> out[2] { left, right };
            for (std::size_t start = 0; start < left.size(); start += block)
            {
                const auto n = std::min (block, left.size() - start);
                reverb.process (out[0].data() + start, out[1].data() + start, n, preDelay, lowCut, length, mix, colour);
            }
            if (block == 64)
            {
                reference[0] = out[0];
                reference[1] = out[1];
                continue;
            }
            const auto what = std::to_string (preDelayMs) + " ms, blocks of " + std::to_string (block);
            expectSameSamples (out[0], reference[0], (what + ", left").c_str());
            expectSameSamples (out[1], reference[1], (what + ", right").c_str());
        }
    }
}

TEST (SimpleReverb, OnceItsTailHasDiedItSkipsSilenceAndSoundsLikeAFreshReverb)
{
    juce::ScopedNoDenormals noDenormals;
    SimpleReverb reverb;
    reverb.prepare (2, rate);
    std::vector<float> left, right;
    runReverb (reverb, noiseBurst (4000, 3), left, right, 0.4f);
    EXPECT_FALSE (reverb.isSilent());

    const std::vector<float> second (static_cast<std::size_t> (rate), 0.0f);
    int seconds = 0;
    for (; seconds < 30 && ! reverb.isSilent(); ++seconds)
        runReverb (reverb, second, left, right, 0.4f);
    ASSERT_LT (seconds, 30) << "the tail never emptied the reverb";

    // A skipped block still moves the feedback gain to the new length's, as a full run does:
    // compare it with a fresh reverb that ran one silent block at that length.
    const std::vector<float> block (512, 0.0f);
    runReverb (reverb, block, left, right, 1.7f);
    EXPECT_TRUE (allZero (left) && allZero (right));
    SimpleReverb fresh;
    fresh.prepare (2, rate);
    std::vector<float> freshLeft, freshRight;
    runReverb (fresh, block, freshLeft, freshRight, 1.7f);
    EXPECT_EQ (reverb.getCore().getFeedbackGain(), fresh.getCore().getFeedbackGain());

    const auto burst = noiseBurst (40000, 4);
    runReverb (reverb, burst, left, right, 1.7f);
    runReverb (fresh, burst, freshLeft, freshRight, 1.7f);
    expectSameSamples (left, freshLeft, "left");
    expectSameSamples (right, freshRight, "right");
}

TEST (EffectsSilence, TailsAreCutToZeroOnlyOnceTheyLieBelowTheFloor)
{
    // A long reverb and a feeding-back delay after a loud burst: each must fall exactly silent
    // well before its exact tail would (half a minute), and never while its output still holds
    // anything above the floor level (a few times it, for the wet gains).
    juce::ScopedNoDenormals noDenormals;
    const auto burst = noiseBurst (4000, 7, 0.9f);
    const std::vector<float> block (512, 0.0f);
    const float ceiling = 8.0f * EffectsSilence::floorLevel;

    SimpleReverb reverb;
    reverb.prepare (2, rate);
    std::vector<float> left, right;
    runReverb (reverb, burst, left, right, 2.3f);
    float peakBeforeCut = 1.0f;
    int blocks = 0;
    for (; blocks < 40 * 94 && ! reverb.isSilent(); ++blocks)
    {
        runReverb (reverb, block, left, right, 2.3f);
        if (! reverb.isSilent())
            peakBeforeCut = std::max (VornakDSP::Vec::maxAbs (left.data(), left.size()),
                                      VornakDSP::Vec::maxAbs (right.data(), right.size()));
    }
    EXPECT_LT (blocks, 15 * 94) << "the reverb tail was not cut in time";
    EXPECT_LE (peakBeforeCut, ceiling) << "the reverb tail was cut while it could still be heard";

    SimpleDelay delay;
    prepareDelay (delay, true);
    const DelayCase echo { true, 512, 0.4f, 300.0f }; // about 26 dB/s
    runDelay (delay, burst, left, right, echo);
    peakBeforeCut = 1.0f;
    for (blocks = 0; blocks < 40 * 94 && ! (delay.isSilent (0) && delay.isSilent (1)); ++blocks)
    {
        runDelay (delay, block, left, right, echo);
        if (! (delay.isSilent (0) && delay.isSilent (1)))
            peakBeforeCut = std::max (VornakDSP::Vec::maxAbs (left.data(), left.size()),
                                      VornakDSP::Vec::maxAbs (right.data(), right.size()));
    }
    EXPECT_LT (blocks, 15 * 94) << "the echoes were not cut in time";
    EXPECT_LE (peakBeforeCut, ceiling) << "the echoes were cut while they could still be heard";
}

// Drive on silence runs only what may still hold something: compare the whole path, sound,
// long silence and sound again, with the same chain built from the engine's own units.
TEST (SimpleDrive, SilenceBetweenSoundsGivesWhatTheFullChainGives)
{
    juce::ScopedNoDenormals noDenormals;
    struct Case
    {
        bool hard;
        float lowToneDb, highToneDb;
    };
    for (const auto& c : { Case { true, 0.0f, 0.0f }, Case { false, 6.0f, -4.0f }, Case { true, -12.0f, 9.0f } })
    {
        SimpleDrive drive;
        drive.prepare (1, rate);
        drive.hardShape = c.hard;

        Gain gain;
        BiquadFilter lowTone (BiquadType::peaking), highTone (BiquadType::peaking);
        VornakDSP::DryWet dryWet;
        gain.prepare (1, rate);
        lowTone.prepare (1, rate);
        highTone.prepare (1, rate);
        dryWet.prepare (1, rate);
        dryWet.setCentred (false);

        const Constant gainDb (9.0f), mix (80.0f), lowDb (c.lowToneDb), highDb (c.highToneDb);
        std::vector<float> input = noiseBurst (6000, 5);
        input.resize (input.size() + 5 * static_cast<std::size_t> (rate), 0.0f); // long enough to ring down
        const auto later = noiseBurst (6000, 6);
        input.insert (input.end(), later.begin(), later.end());

        std::vector<float> output = input, expected = input, w (512);
        for (std::size_t start = 0; start < input.size(); start += 512)
        {
            const auto n = std::min<std::size_t> (512, input.size() - start);
            drive.process (output.data() + start, n, 0, gainDb, mix, highDb, lowDb);

            float* x = expected.data() + start;
            VornakDSP::Vec::mulC (x, 6.0f, w.data(), n);
            GainParameters g;
            g.gainBuffer = gainDb;
            g.hasBuffer = true;
            gain.process (w.data(), n, g);
            if (c.hard)
                VornakDSP::Vec::clamp (w.data(), -1.0f, 1.0f, w.data(), n);
            else
                VornakDSP::Vec::tanh (w.data(), w.data(), n);
            VornakDSP::Vec::mulC (w.data(), 0.16666667f, w.data(), n);
            BiquadFilterParameters tone;
            tone.resonance = drive.toneResonance;
            tone.cutoff = drive.lowToneFrequency;
            tone.gain = c.lowToneDb;
            lowTone.process (w.data(), n, 0, tone);
            tone.cutoff = drive.highToneFrequency;
            tone.gain = c.highToneDb;
            highTone.process (w.data(), n, 0, tone);
            dryWet.process (x, w.data(), x, n, mix);
        }
        // Sample for sample through the first burst; once silence comes, tone filters ringing
        // below the floor level are cut to zero, and the full chain differs only by what lay
        // below that level.
        const std::size_t ringing = 6000;
        expectSameSamples ({ output.begin(), output.begin() + (std::ptrdiff_t) ringing },
                           { expected.begin(), expected.begin() + (std::ptrdiff_t) ringing }, c.hard ? "hard" : "soft");
        for (std::size_t i = ringing; i < output.size(); ++i)
            ASSERT_NEAR (output[i], expected[i], 1.0e-8f) << (c.hard ? "hard" : "soft") << ", sample " << i;
    }
}
