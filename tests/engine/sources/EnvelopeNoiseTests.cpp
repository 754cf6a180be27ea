#include <gtest/gtest.h>

#include "engine/sources/ADSR.h"
#include "engine/sources/Noise.h"
#include "engine/dsp/DspTestHelpers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using VornakDSP::ADSR;
using VornakDSP::ADSRParameters;

ParameterSignal constant (float v)
{
    ParameterSignal s;
    s.constant = v;
    return s;
}

// Drives an envelope block by block with a held or released gate.
struct EnvelopeRig
{
    ADSR env;
    ADSRParameters params;
    double fs;
    std::size_t block = 256;

    EnvelopeRig (float a, float d, float s, float r, double sampleRate = 44100.0) : fs (sampleRate)
    {
        params.attack = constant (a);
        params.decay = constant (d);
        params.sustain = constant (s);
        params.release = constant (r);
        env.prepare (1, fs);
    }

    // Runs n samples; gate 1 or 0, trigger on the first sample when asked. Returns the output.
    std::vector<float> run (std::size_t n, float gate, float velocity = 1.0f, bool triggerFirst = false)
    {
        std::vector<float> out;
        std::vector<float> g (block, gate), v (block, velocity), t (block, 0.0f), o (block);
        if (triggerFirst)
            t[0] = 1.0f;
        for (std::size_t done = 0; done < n; done += block)
        {
            const auto m = std::min (block, n - done);
            env.process (o.data(), m, g.data(), v.data(), t.data(), params);
            out.insert (out.end(), o.begin(), o.begin() + (std::ptrdiff_t) m);
            t[0] = 0.0f;
        }
        return out;
    }
};
// A story told in calls of `block` frames: each frame's output (−1 where the call told the
// envelope no one reads it) and the level after each call. `parametersAt (start, n, unread)`
// gives a call's parameters; `unread` asks for some calls in the middle to go unread.
struct Story
{
    std::vector<float> out, levels;
};

template <typename ParametersAt>
Story tell (double sampleRate, const std::vector<float>& gate, const std::vector<float>& velocity, std::size_t block,
            bool unread, ParametersAt parametersAt)
{
    ADSR env;
    env.prepare (1, sampleRate);
    const auto length = gate.size();
    Story story { std::vector<float> (length), std::vector<float> (length) };
    for (std::size_t start = 0; start < length; start += block)
    {
        const auto n = std::min (block, length - start);
        const ADSRParameters p = parametersAt (start, n, unread);
        env.process (story.out.data() + start, n, gate.data() + start, velocity.data() + start, nullptr, p);
        if (p.outputUnread)
            std::fill (story.out.begin() + (std::ptrdiff_t) start, story.out.begin() + (std::ptrdiff_t) (start + n),
                       -1.0f);
        story.levels[start + n - 1] = env.getLevel();
    }
    return story;
}

// Calls of fewer than eight frames walk every segment frame by frame. Calls of other lengths,
// read throughout or not in the middle, must give the same outputs where read and the same
// level after every call. Returns the frame walk's story.
template <typename ParametersAt>
Story expectEveryCallLengthToMatchTheFrameWalk (double sampleRate, const std::vector<float>& gate,
                                                const std::vector<float>& velocity, const std::string& what,
                                                ParametersAt parametersAt)
{
    const auto walked = tell (sampleRate, gate, velocity, 1, false, parametersAt);
    for (const std::size_t block : { 8, 13, 512, 4096 })
        for (const bool unread : { false, true })
        {
            const auto story = tell (sampleRate, gate, velocity, block, unread, parametersAt);
            for (std::size_t i = 0; i < gate.size(); ++i)
            {
                if (story.out[i] != -1.0f && std::memcmp (&story.out[i], &walked.out[i], sizeof (float)) != 0)
                {
                    ADD_FAILURE() << what << ", block " << block << (unread ? " (unread on the way)" : "") << ", frame "
                                  << i << ": " << story.out[i] << " against " << walked.out[i];
                    return walked;
                }
                if (((i + 1) % block == 0 || i + 1 == gate.size()) && story.levels[i] != walked.levels[i])
                {
                    ADD_FAILURE() << what << ", block " << block << ", level after frame " << i;
                    return walked;
                }
            }
        }
    return walked;
}
} // namespace

TEST (ADSR, AttackIsLinearToTheVelocityAndZeroAttackTakesOneSample)
{
    EnvelopeRig zero (0.0f, 100.0f, 1.0f, 100.0f);
    auto out = zero.run (4, 1.0f, 0.8f);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_FLOAT_EQ (out[1], 0.64f); // squared level
    EXPECT_EQ (zero.env.getState(), ADSR::decay);

    // 10 ms at 44.1 kHz: 441 samples to the top, the level (√out) rising in a straight line.
    EnvelopeRig tenMs (10.0f, 100.0f, 1.0f, 100.0f);
    out = tenMs.run (600, 1.0f);
    EXPECT_NEAR (std::sqrt (out[100]), 100.0f / 441.0f, 1.0e-4f);
    EXPECT_NEAR (std::sqrt (out[300]), 300.0f / 441.0f, 1.0e-4f);
    EXPECT_NEAR (out[441], 1.0f, 1.0e-4f);

    // A buffered time below 0.01 ms counts as 0.01 ms: still one sample at 44.1 kHz.
    EnvelopeRig buffered (0.0f, 100.0f, 1.0f, 100.0f);
    std::vector<float> times (256, 0.0f);
    buffered.params.decay.buffer = times.data();
    buffered.params.decay.useBuffer = true;
    buffered.params.attack.buffer = times.data();
    buffered.params.attack.useBuffer = true;
    out = buffered.run (4, 1.0f);
    EXPECT_FLOAT_EQ (out[1], 1.0f);
}

TEST (ADSR, DecayApproachesSustainTimesVelocity)
{
    EnvelopeRig rig (0.0f, 20.0f, 0.5f, 100.0f);
    auto out = rig.run (44100, 1.0f, 0.5f);
    EXPECT_NEAR (out.back(), 0.0625f, 1.0e-5f); // (0.5 × 0.5)²
    // After one time constant the level has covered about 63 % of the way (20 ms = 882 samples).
    const float levelAtTau = std::sqrt (out[1 + 882]);
    EXPECT_NEAR ((0.5f - levelAtTau) / 0.25f, 1.0f - std::exp (-1.0f), 0.01f);
}

TEST (ADSR, ASettledDecayOutputsWhatTheFullWalkWould)
{
    // A held level within float resolution of its target is written without being walked. Every
    // output must still be what the walk gives, from the first decaying block to long after;
    // the release that follows starts from a level that differs below float resolution.
    for (const float sustain : { 0.85f, 0.3f, 1.0f })
    {
        const float decayMs = 20.0f, releaseMs = 50.0f, velocity = 0.8f;
        EnvelopeRig rig (0.0f, decayMs, sustain, releaseMs, 48000.0);
        const auto held = rig.run (48000, 1.0f, velocity);
        const auto released = rig.run (4800, 0.0f, velocity);

        // The walk, sample by sample in double: a one-sample attack, then the decay's closed
        // form from its first frame, the target plus the distance there times (1 − rate)^k,
        // with the powers carried in eight interleaved lanes.
        const double factor = 1.0 - (double) (float) (1000.0 / ((double) decayMs * 48000.0));
        const double target = (double) sustain * (double) velocity;
        std::array<double, 8> lanes {};
        double power = 1.0;
        for (auto& lane : lanes)
            lane = power *= factor;
        const double laneStep = power;
        double level = 0.0;
        double walked = 0.0;
        for (std::size_t i = 0; i < held.size(); ++i)
        {
            const auto expected = (float) level;
            ASSERT_EQ (held[i], expected * expected) << "sustain " << sustain << " frame " << i;
            if (i == 0)
                level = (double) velocity;
            else
            {
                auto& lane = lanes[(i - 1) % lanes.size()];
                level = target + ((double) velocity - target) * lane;
                lane *= laneStep;
            }
            walked = level;
        }
        const double step = walked * (double) (float) (1000.0 / ((double) releaseMs * 48000.0));
        for (std::size_t i = 0; i < 2400; ++i)
        {
            const double expected = std::max (0.0, walked - step * (double) i);
            ASSERT_NEAR (released[i], expected * expected, 1e-6) << "sustain " << sustain << " release " << i;
        }
    }
}

TEST (ADSR, ReleaseIsLinearAndEndsExactlyOnTime)
{
    EnvelopeRig rig (0.0f, 50.0f, 0.7f, 500.0f);
    rig.run (20000, 1.0f);
    const float held = rig.env.getLevel();
    auto out = rig.run (30000, 0.0f);
    EXPECT_FLOAT_EQ (out[0], held * held);
    EXPECT_NEAR (std::sqrt (out[11025]), held * 0.5f, 1.0e-4f);
    EXPECT_GT (out[22049], 0.0f);
    EXPECT_EQ (out[22050], 0.0f); // 500 ms at 44.1 kHz
    EXPECT_TRUE (rig.env.isIdle());
}

TEST (ADSR, FallsIdleAfterAFullDecayToZeroSustain)
{
    // Decay 10 ms with sustain 0, key held 2 s, release 500 ms: an exponential approach never
    // reaches 0 on its own, and the engine flushes denormals.
    for (bool flushDenormals : { true, false })
    {
        juce::ScopedNoDenormals noDenormals;
        if (! flushDenormals)
            juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
        EnvelopeRig rig (5.0f, 10.0f, 0.0f, 500.0f);
        rig.run (88200, 1.0f);
        auto out = rig.run (22050, 0.0f);
        EXPECT_TRUE (rig.env.isIdle()) << flushDenormals << " level " << rig.env.getLevel();
        EXPECT_EQ (out.back(), 0.0f);
    }
}

TEST (ADSR, KillRetriggerAndGateFallDuringAttack)
{
    // Kill fades out in 128 samples from the velocity level, even with a zero velocity.
    for (float velocity : { 1.0f, 0.0f })
    {
        EnvelopeRig rig (0.0f, 100.0f, 1.0f, 1000.0f);
        rig.run (100, 1.0f);
        rig.env.kill();
        auto out = rig.run (200, 1.0f, velocity);
        EXPECT_GT (out[127], 0.0f) << velocity;
        EXPECT_EQ (out[128], 0.0f) << velocity;
        EXPECT_TRUE (rig.env.isIdle()) << velocity;
    }

    // Retrigger restarts the attack from the current level only when the flag is set.
    for (bool retrigger : { false, true })
    {
        EnvelopeRig rig (10.0f, 5.0f, 0.25f, 100.0f);
        rig.env.setRetrigger (retrigger);
        rig.run (4410, 1.0f);
        const float sustained = rig.env.getLevel();
        EXPECT_NEAR (sustained, 0.25f, 1.0e-4f);
        auto out = rig.run (100, 1.0f, 1.0f, true);
        if (retrigger)
        {
            EXPECT_NEAR (std::sqrt (out[1]), sustained + 1.0f / 441.0f, 1.0e-4f); // rising from where it was
            EXPECT_EQ (rig.env.getState(), ADSR::attack);
        }
        else
        {
            EXPECT_NEAR (rig.env.getLevel(), sustained, 1.0e-4f);
        }
    }

    // The gate falling mid-attack releases from the level reached so far.
    EnvelopeRig rig (100.0f, 100.0f, 1.0f, 100.0f);
    rig.run (2205, 1.0f); // half the attack
    auto out = rig.run (4411, 0.0f);
    EXPECT_NEAR (std::sqrt (out[0]), 0.5f, 1.0e-3f);
    EXPECT_NEAR (std::sqrt (out[2205]), 0.25f, 1.0e-3f); // linear over 100 ms from 0.5
    EXPECT_GT (out[4409], 0.0f);
    EXPECT_EQ (out[4410], 0.0f);

    // A quieter note during the attack, already below the level reached, decays to its own
    // sustain (1.0 × 0.2) with the decay time (100 ms) instead of staying up there.
    EnvelopeRig legato (10.0f, 100.0f, 1.0f, 100.0f);
    legato.run (300, 1.0f, 1.0f);
    const float reached = legato.env.getLevel();
    ASSERT_GT (reached, 0.5f);
    legato.run (4410, 1.0f, 0.2f); // one time constant
    EXPECT_NEAR (legato.env.getLevel(), 0.2f + (reached - 0.2f) * std::exp (-1.0f), 0.01f);
    EXPECT_EQ (legato.env.getState(), ADSR::decay);
    legato.run (44100, 1.0f, 0.2f);
    EXPECT_NEAR (legato.env.getLevel(), 0.2f, 1.0e-4f);
}

// The segments are walked in closed form from anchors, in runs and eight frames at a time where
// their inputs hold, frame by frame where they move. However the calls cut the story, every
// output must be the same float: a note, a decay whose time sweeps under modulation for a while,
// a release, a softer note struck while it rings (a retrigger), a sustain that moves, a release
// to silence.
TEST (ADSR, EveryBlockSizeGivesTheSameOutput)
{
    constexpr std::size_t length = 12000;
    std::vector<float> gate (length, 0.0f), velocity (length, 0.9f), trigger (length, 0.0f);
    std::vector<float> decayTime (length, 30.0f), sustain (length, 0.4f);
    std::fill (gate.begin(), gate.begin() + 4000, 1.0f);
    std::fill (gate.begin() + 5000, gate.begin() + 9000, 1.0f);
    std::fill (velocity.begin() + 5000, velocity.end(), 0.6f);
    trigger[7000] = 1.0f;
    for (std::size_t i = 1500; i < 2500; ++i)
        decayTime[i] = 30.0f + 0.02f * (float) (i - 1500);
    for (std::size_t i = 8000; i < 8500; ++i)
        sustain[i] = 0.4f - 0.0004f * (float) (i - 8000);
    std::fill (sustain.begin() + 8500, sustain.end(), 0.2f);

    const auto render = [&] (std::size_t block)
    {
        ADSR env;
        env.prepare (1, 48000.0);
        env.setRetrigger (true);
        std::vector<float> out (length);
        for (std::size_t start = 0; start < length; start += block)
        {
            const auto n = std::min (block, length - start);
            ADSRParameters p;
            p.attack = constant (4.0f);
            p.release = constant (60.0f);
            p.decay.buffer = decayTime.data() + start;
            p.decay.useBuffer = true;
            p.sustain.buffer = sustain.data() + start;
            p.sustain.useBuffer = true;
            env.process (out.data() + start, n, gate.data() + start, velocity.data() + start, trigger.data() + start, p);
        }
        EXPECT_TRUE (env.isIdle()) << "block " << block;
        return out;
    };

    // Once with the sustains above, once decaying quickly towards silence, where the walk stops
    // at the silence level rather than on a target's float.
    for (const bool towardsSilence : { false, true })
    {
        if (towardsSilence)
        {
            std::fill (sustain.begin(), sustain.end(), 0.0f);
            std::fill (decayTime.begin(), decayTime.end(), 2.0f);
        }
        const auto whole = render (4096);
        ASSERT_GT (whole[towardsSilence ? 300 : 3000], towardsSilence ? 0.01f : 0.1f);
        if (towardsSilence)
        {
            ASSERT_EQ (whole[3900], 0.0f) << "it fell silent under the held gate";
        }
        ASSERT_GT (whole[7100], whole[6990]); // the retrigger rises again
        for (const std::size_t block : { 1, 3, 8, 13, 64, 512 })
        {
            const auto cut = render (block);
            for (std::size_t i = 0; i < length; ++i)
                ASSERT_EQ (std::memcmp (&cut[i], &whole[i], sizeof (float)), 0)
                    << "block " << block << ", frame " << i << ": " << cut[i] << " against " << whole[i]
                    << (towardsSilence ? ", towards silence" : "");
        }
    }
}

// Eight-frame decay steps skip the arrival check up to the frame the closed form shows every
// level still off its target; calls of fewer than eight frames walk and check frame by frame.
// Both must give the same floats and arrive on the same frame: near a target's float from
// above and from below, on a target halfway between two floats, towards silence, from the
// fastest decay (one frame) to the slowest, whether or not the output is read on the way.
TEST (ADSR, DecayArrivesOnTheSameFrameWithAndWithoutItsChecks)
{
    struct Case
    {
        float firstSustain, sustain, velocity, decayMs;
        double sampleRate;
    };
    const Case cases[] = {
        { 0.85f, 0.85f, 1.0f, 2.0f, 48000.0 },
        { 0.8f, 0.8f, 100.0f / 127.0f, 0.5f, 48000.0 },
        { 0.75f, 0.75f, 1.0f - 0x1.0p-23f, 1.0f, 48000.0 }, // its target lies halfway between two floats
        { 0.12f, 0.9f, 0.6f, 1.5f, 44100.0 },               // rising to a sustain raised on the way
        { 0.9f, 0.3f, 0.6f, 0.7f, 96000.0 },                // falling to one lowered on the way
        { 0.0f, 0.0f, 1.0f, 1.0f, 48000.0 },                // towards silence
        { 1.0e-7f, 1.0e-7f, 0.5f, 3.0f, 48000.0 },          // towards a target under the silence level
        { 0.3f, 0.3f, 0.9f, 0.01f, 48000.0 },               // one frame
        { 0.3f, 0.3f, 0.9f, 0.03f, 48000.0 },
        { 0.6f, 0.6f, 1.0f, 16000.0f, 192000.0 },            // far from arriving
    };
    constexpr std::size_t length = 3 * 4096, change = 4096;

    for (const auto& c : cases)
    {
        std::vector<float> gate (length, 1.0f), velocity (length, c.velocity), sustain (length, c.firstSustain);
        std::fill (sustain.begin() + change, sustain.end(), c.sustain);
        std::ostringstream what;
        what << "sustain " << c.sustain << ", decay " << c.decayMs << " ms";
        const auto walked =
            expectEveryCallLengthToMatchTheFrameWalk (c.sampleRate, gate, velocity, what.str(),
                                                      [&] (std::size_t start, std::size_t n, bool unread)
                                                      {
                                                          ADSRParameters p;
                                                          p.attack = constant (0.0f);
                                                          p.decay = constant (c.decayMs);
                                                          p.release = constant (100.0f);
                                                          p.sustain.buffer = sustain.data() + start;
                                                          p.sustain.useBuffer = true;
                                                          p.outputUnread =
                                                              unread && start >= 1000 && start + n <= 2 * change + 500;
                                                          return p;
                                                      });
        const double target = (double) c.sustain * (double) c.velocity;
        if (c.decayMs < 100.0f)
        {
            EXPECT_TRUE (walked.levels.back() == (float) target || (target < 1.0e-6 && walked.levels.back() == 0.0f))
                << what.str() << ": has not arrived";
        }
    }
}

// The attack and the release step eight frames at a time while none of the levels a step
// writes reaches the peak or falls silent; calls of fewer than eight frames walk frame by
// frame. Both must give the same floats and end on the same frame, for attacks and releases
// of every length and phase against the steps, read or not on the way.
TEST (ADSR, LinearSegmentsEndOnTheSameFrameWithAndWithoutSteps)
{
    struct Case
    {
        float attackMs, releaseMs, velocity, sustain;
        double sampleRate;
    };
    const Case cases[] = {
        { 1.0f, 90.0f, 100.0f / 127.0f, 0.8f, 48000.0 }, { 0.17f, 0.23f, 1.0f, 1.0f, 48000.0 }, // a few frames each
        { 10.0f, 500.0f, 0.5f, 0.12f, 44100.0 },         { 3.3f, 7.7f, 0.9f, 0.0f, 96000.0 }, // released from silence
        { 0.01f, 1.0f, 0.3f, 0.6f, 192000.0 },
    };
    for (const auto& c : cases)
    {
        // Struck, released at 3000, struck again a third of the release later while it still
        // rings, released 6000 frames after that and rendered to silence.
        const auto releaseFrames = (std::size_t) (c.releaseMs * 0.001 * c.sampleRate);
        const auto again = 3000 + releaseFrames / 3, secondRelease = again + 6000;
        const std::size_t length = secondRelease + releaseFrames + 100;
        std::vector<float> gate (length, 0.0f), velocity (length, c.velocity);
        std::fill (gate.begin(), gate.begin() + 3000, 1.0f);
        std::fill (gate.begin() + (std::ptrdiff_t) again, gate.begin() + (std::ptrdiff_t) secondRelease, 1.0f);
        std::ostringstream what;
        what << "attack " << c.attackMs << " ms, release " << c.releaseMs << " ms";
        const auto walked =
            expectEveryCallLengthToMatchTheFrameWalk (c.sampleRate, gate, velocity, what.str(),
                                                      [&] (std::size_t start, std::size_t n, bool unread)
                                                      {
                                                          ADSRParameters p;
                                                          p.attack = constant (c.attackMs);
                                                          p.decay = constant (5.0f);
                                                          p.sustain = constant (c.sustain);
                                                          p.release = constant (c.releaseMs);
                                                          p.outputUnread = unread && start >= 2000
                                                                           && start + n <= secondRelease + 500;
                                                          return p;
                                                      });
        EXPECT_EQ (walked.out.back(), 0.0f) << what.str() << ": not silent at the end";
    }
}

// An owner that knows the value of a held gate may hand it over instead of having the buffer
// read. Every call length must then give what reading the buffer gives (the frame walk, which
// never holds), through rests, attacks, settled sustains and releases; a value handed over for a
// gate that does not hold is not taken.
TEST (ADSR, AKnownHeldGateActsAsItsBufferDoes)
{
    constexpr std::size_t length = 9000;
    std::vector<float> gate (length, 0.0f), velocity (length, 0.7f);
    std::fill (gate.begin() + 100, gate.begin() + 4000, 1.0f);
    std::fill (gate.begin() + 4700, gate.begin() + 7000, 1.0f);
    for (const bool staleWhenMoving : { false, true })
    {
        expectEveryCallLengthToMatchTheFrameWalk (48000.0, gate, velocity,
                                                  staleWhenMoving ? "stale value for a moving gate" : "known held gate",
                                                  [&] (std::size_t start, std::size_t n, bool unread)
                                                  {
                                                      ADSRParameters p;
                                                      p.attack = constant (2.0f);
                                                      p.decay = constant (3.0f);
                                                      p.sustain = constant (0.6f);
                                                      p.release = constant (20.0f);
                                                      p.velocityHeld = true;
                                                      p.gateHeld =
                                                          std::all_of (gate.begin() + (std::ptrdiff_t) start,
                                                                       gate.begin() + (std::ptrdiff_t) (start + n),
                                                                       [&] (float g) { return g == gate[start]; });
                                                      if (p.gateHeld)
                                                          p.knownGate = gate[start];
                                                      else if (staleWhenMoving)
                                                          p.knownGate = 1.0f - gate[start];
                                                      p.outputUnread = unread && start >= 2000 && start + n <= 3000;
                                                      return p;
                                                  });
    }
}

TEST (Noise, FollowsItsGeneratorExactlyAndKeepsItsPlaceAcrossPrepare)
{
    // The generator spelled out: low 31 bits, centred, × 2^−30; then s = s × 435898247 + 382842987.
    std::uint32_t s = 404933;
    std::vector<float> expected;
    for (int i = 0; i < 1000; ++i)
    {
        expected.push_back ((float) ((double) ((std::int64_t) (s & 0x7fffffff) - (1LL << 30)) / 1073741824.0));
        s = (std::uint32_t) ((std::uint64_t) s * 435898247ULL + 382842987ULL);
    }

    VornakDSP::Noise noise;
    std::vector<float> out (1000);
    noise.generate (out.data(), 300);
    noise.prepare (1, 48000.0);
    noise.reset();
    noise.generate (out.data() + 300, 700);
    EXPECT_NEAR (out[0], -0.999623f, 1.0e-6f);
    EXPECT_EQ (out, expected);
    EXPECT_GE (*std::min_element (out.begin(), out.end()), -1.0f);
    EXPECT_LT (*std::max_element (out.begin(), out.end()), 1.0f);
    EXPECT_NEAR (DspTest::mean (out), 0.0, 0.05);
}

TEST (Noise, SkippingLeavesTheSequenceWhereGeneratingWould)
{
    std::vector<float> scratch (4096);
    for (const std::size_t n : { 0, 1, 2, 3, 64, 511, 512, 4096 })
    {
        VornakDSP::Noise generated, skipped;
        std::vector<float> a (8), b (8);
        for (int block = 0; block < 3; ++block) // runs of n, so long skips compose as well
        {
            generated.generate (scratch.data(), n);
            skipped.skip (n);
        }
        EXPECT_EQ (generated.getState(), skipped.getState()) << n;
        generated.generate (a.data(), a.size());
        skipped.generate (b.data(), b.size());
        EXPECT_EQ (a, b) << n;
    }
}

TEST (Noise, SkipsOfChangingLengthsEachMoveByTheirOwnLength)
{
    // One generator through skips whose length changes, returns and changes again, as a voice's
    // does when the host changes its block size.
    std::vector<float> scratch (4096);
    VornakDSP::Noise generated, skipped;
    for (const std::size_t n : { 512, 512, 64, 61, 64, 0, 4096, 1, 512 })
    {
        generated.generate (scratch.data(), n);
        skipped.skip (n);
        EXPECT_EQ (generated.getState(), skipped.getState()) << n;
    }
}

TEST (Noise, BlocksOfAnyLengthContinueTheOneStepSequence)
{
    // Long blocks run sixteen interleaved sequences; every block length must land on the very
    // states, and leave the very state, that stepping one sample at a time gives.
    std::vector<float> expected;
    std::vector<std::uint32_t> states;
    std::uint32_t s = VornakDSP::Noise::initialState;
    for (int i = 0; i < 12000; ++i)
    {
        states.push_back (s);
        expected.push_back ((float) ((double) ((std::int64_t) (s & 0x7fffffff) - (1LL << 30)) / 1073741824.0));
        s = s * 435898247u + 382842987u;
    }
    states.push_back (s);

    VornakDSP::Noise noise;
    std::vector<float> out (expected.size());
    std::size_t done = 0;
    for (const std::size_t length : { 1, 15, 16, 17, 31, 32, 33, 47, 64, 100, 511, 512, 4096, 2 })
    {
        noise.generate (out.data() + done, length);
        done += length;
        ASSERT_EQ (noise.getState(), states[done]) << "after a block of " << length;
    }
    out.resize (done);
    expected.resize (done);
    EXPECT_EQ (out, expected);
}

TEST (ADSR, EnvelopesSharingTheirDecayAnswerSoundAsEachAlone)
{
    // Envelopes of a voice set share the frames their decays are known not to arrive in. Notes
    // of several decays, sustains and velocities, struck and released in turn so that every
    // envelope finds the shared answer made for another's inputs now and then: each must give
    // the floats it gives keeping its own, and come to its level and to rest where it would.
    struct Setting
    {
        float decayMs, sustain, velocity;
    };
    const Setting settings[] = {
        { 450.0f, 0.8f, 100.0f / 127.0f },
        { 450.0f, 0.8f, 100.0f / 127.0f },
        { 0.5f, 0.8f, 100.0f / 127.0f },
        { 450.0f, 0.8f, 1.0f },
        { 16000.0f, 0.6f, 1.0f },
        { 170.0f, 0.12f, 0.5f },
        { 170.0f, 0.0f, 1.0f },
        { 5.0f, 0.0f, 1.0f },
        { 40.0f, 0.0f, 1.0f },
    };
    constexpr std::size_t count = std::size (settings), block = 64, blocks = 600;
    std::array<ADSR, count> shared, alone;
    ADSR::ClearAnswer answer;
    for (std::size_t e = 0; e < count; ++e)
    {
        shared[e].prepare (1, 48000.0);
        alone[e].prepare (1, 48000.0);
        shared[e].shareClearAnswer (&answer);
    }
    std::vector<float> a (block), b (block), trigger (block, 0.0f);
    for (std::size_t k = 0; k < blocks; ++k)
        for (std::size_t e = 0; e < count; ++e)
        {
            // Each envelope's gate rises at its own block and falls 150 blocks later, again and again.
            const bool up = (k + 37 * e) % 200 < 150;
            std::vector<float> gate (block, up ? 1.0f : 0.0f), velocity (block, settings[e].velocity);
            ADSRParameters p;
            p.attack = constant (1.0f);
            p.decay = constant (settings[e].decayMs);
            p.sustain = constant (settings[e].sustain);
            p.release = constant (90.0f);
            shared[e].process (a.data(), block, gate.data(), velocity.data(), trigger.data(), p);
            alone[e].process (b.data(), block, gate.data(), velocity.data(), trigger.data(), p);
            const float levels[2] { shared[e].getLevel(), alone[e].getLevel() };
            ASSERT_EQ (std::memcmp (a.data(), b.data(), block * sizeof (float)), 0)
                << "envelope " << e << ", block " << k;
            ASSERT_EQ (std::memcmp (&levels[0], &levels[1], sizeof (float)), 0) << "envelope " << e << ", block " << k;
            ASSERT_EQ (shared[e].getRestFrame(), alone[e].getRestFrame()) << "envelope " << e << ", block " << k;
        }
}

TEST (ADSR, AHeldDecayTakesItsSlopeAnewWhereItsInputsOrSampleRateChange)
{
    // A held note's decay, told block by block that its gate, velocity and knobs hold, keeps
    // the slope its first frame gave while those inputs stay the same. Where the sustain steps
    // away for eight frames (a whole call of eight, the end of a longer one) and back, where the same decay time comes as a buffer rather than a constant (their
    // rates round one float apart at 300.21 ms and 48 kHz), or where the envelope is prepared
    // at another sample rate under the held note, the slope must be worked out anew: each call
    // length must give the floats and levels the frame walk, told nothing, gives.
    struct Case
    {
        const char* what;
        bool sustainReturns, decayBuffered, otherRate;
    };
    const Case cases[] = {
        { "sustain away and back", true, false, false },
        { "decay time buffered for a while", false, true, false },
        { "prepared at 44.1 kHz", false, false, true },
    };
    constexpr std::size_t length = 9216, from = 3072, to = 6144; // both on every call length's bounds
    constexpr float decayMs = 300.21f, velocity = 0.8f;
    for (const auto& c : cases)
    {
        std::vector<float> gate (length, 1.0f), velocities (length, velocity), sustain (length, 0.5f);
        std::vector<float> decayTimes (length, decayMs);
        if (c.sustainReturns)
            std::fill (sustain.begin() + to - 8, sustain.begin() + to, 0.7f);
        const auto render = [&] (std::size_t block, bool told)
        {
            ADSR env;
            env.prepare (1, 48000.0);
            Story story { std::vector<float> (length), std::vector<float> (length) };
            for (std::size_t start = 0; start < length; start += block)
            {
                if (c.otherRate && start == from)
                    env.prepare (1, 44100.0);
                const auto n = std::min (block, length - start);
                ADSRParameters p;
                p.attack = constant (0.0f);
                p.release = constant (100.0f);
                p.decay = constant (decayMs);
                if (c.decayBuffered && start >= from && start < to)
                {
                    p.decay.buffer = decayTimes.data() + start;
                    p.decay.useBuffer = true;
                    p.decay.held = told;
                }
                p.sustain.buffer = sustain.data() + start;
                p.sustain.useBuffer = true;
                if (told)
                {
                    p.sustain.held = std::all_of (sustain.begin() + (std::ptrdiff_t) start,
                                                  sustain.begin() + (std::ptrdiff_t) (start + n),
                                                  [&] (float s) { return s == sustain[start]; });
                    p.gateHeld = p.velocityHeld = true;
                    p.knownGate = 1.0f;
                }
                env.process (story.out.data() + start, n, gate.data() + start, velocities.data() + start, nullptr, p);
                story.levels[start + n - 1] = env.getLevel();
            }
            return story;
        };
        const auto walked = render (1, false);
        ASSERT_NE (walked.out.back(), 0.5f * velocity * 0.5f * velocity)
            << c.what << ": arrived, nothing held on the way";
        for (const std::size_t block : { 8, 64, 512 })
        {
            const auto told = render (block, true);
            for (std::size_t i = 0; i < length; ++i)
            {
                ASSERT_EQ (std::memcmp (&told.out[i], &walked.out[i], sizeof (float)), 0)
                    << c.what << ", block " << block << ", frame " << i << ": " << told.out[i] << " against "
                    << walked.out[i];
                if ((i + 1) % block == 0)
                {
                    ASSERT_EQ (told.levels[i], walked.levels[i]) << c.what << ", block " << block << ", frame " << i;
                }
            }
        }
    }
}
