#include "e2e/HostedPexis.h"
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

/*
    Expression as a musician plays it into the built module, sent the way a DAW sends it to a
    VST3 module (DawHost):
    - pitch bend has 14 bits on the master and the member channels alike: 0x2000 leaves the pitch
      alone, a step moves it by 1/8191 of the range, up as far as down, and 0x3FFF and 0x0000
      reach the range either way;
    - the expression that comes in the block where a reset still waits (the first block after
      prepare, the block after a host restored a state) is not cleared by that reset;
    - a state restored while notes sound fades them out rather than cutting them off, also
      when the state is the one playing already.
*/
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

using Events = std::vector<std::pair<int64_t, juce::MidiMessage>>;
using Settings = std::vector<std::pair<juce::String, juce::String>>;

// A plain sine from oscillator 1, no filter, no motion sequencer, no vibrato, no effects: its
// zero crossings give its pitch to a small fraction of a cent.
Settings plainSine()
{
    return { { "PolyMode", "On" },      { "Osc1Waveform", "0" },   { "OscMix", "0" },
             { "Filter1State", "Off" }, { "Filter2State", "Off" }, { "MotionSeqState", "Off" },
             { "VibratoAmount", "0" },  { "ModWheelAmount", "0" }, { "DelayState", "Off" },
             { "ReverbState", "Off" },  { "Glide", "0" } };
}

class Session
{
public:
    explicit Session (const Settings& settings)
    {
        plugin = HostedPexis::create (kRate, kBlock);
        if (plugin == nullptr)
            return;
        plugin->setNonRealtime (true);
        plugin->prepareToPlay (kRate, kBlock);
        host = std::make_unique<DawHost> (*plugin, kRate);
        EXPECT_TRUE (host->isValid());
        for (const auto& [id, text] : settings)
            EXPECT_TRUE (host->setParameterText (id, text)) << id;
    }

    ~Session()
    {
        host.reset();
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool ready() const { return host != nullptr; }

    // The left channel of `frames` more frames, with the events given from the current frame.
    std::vector<float> play (int64_t frames, const Events& events = {})
    {
        std::vector<float> left;
        juce::AudioBuffer<float> buffer (2, kBlock);
        for (int64_t done = 0; done < frames; done += kBlock)
        {
            juce::MidiBuffer midi;
            for (const auto& [frame, message] : events)
                if (frame >= done && frame < done + kBlock)
                    midi.addEvent (message, (int) (frame - done));
            buffer.clear();
            host->process (buffer, midi, position);
            position += kBlock;
            left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
        }
        left.resize ((std::size_t) frames);
        return left;
    }

    juce::MemoryBlock state() { return HostedPexis::componentState (*plugin); }
    void restore (const juce::MemoryBlock& block) { HostedPexis::restoreComponentState (*plugin, block); }

private:
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<DawHost> host;
    int64_t position = 0;
};

double cents (double hz, double referenceHz) { return 1200.0 * std::log2 (hz / referenceHz); }

// The pitch of `note` on `channel` (1 master, 2..16 members) held under `bend`, in Hz, measured
// from 0.5 s (every ramp has run out, and the voice's DC blocker has settled from the onset of a
// note bent down to 27.5 Hz) to 1 s.
double pitchUnderBend (int channel, int note, int bend, const Settings& extra = {})
{
    auto settings = plainSine();
    settings.insert (settings.end(), extra.begin(), extra.end());
    Session session (settings);
    if (! session.ready())
        return 0.0;
    const auto left =
        session.play ((int64_t) kRate, { { 0, juce::MidiMessage::pitchWheel (channel, bend) },
                                         { 0, juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100) } });
    return VoiceTest::zeroCrossingFrequency (left, (std::size_t) (0.5 * kRate), left.size(), kRate);
}

double largestStep (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double step = 0.0;
    for (std::size_t i = std::max<std::size_t> (from, 1); i < to && i < x.size(); ++i)
        step = std::max (step, (double) std::abs (x[i] - x[i - 1]));
    return step;
}
} // namespace

TEST (HostedExpression, PitchBendHasFourteenBitsAndReachesTheRangeBothWays)
{
    // The master channel at a range of 12 semitones, a member channel at its 48; cents from the
    // note unbent. One step of 14 bits is 1200 / 8191 = 0.1465 cents at 12 semitones.
    struct Case
    {
        int channel, bend;
        double expectedCents;
    };
    const Case cases[] {
        { 1, 0x2000, 0.0 },
        { 1, 0x2001, 1200.0 / 8191.0 },
        { 1, 0x1fff, -1200.0 / 8191.0 },
        { 1, 0x3000, 1200.0 * 4096.0 / 8191.0 },
        { 1, 0x1000, -1200.0 * 4096.0 / 8191.0 },
        { 1, 0x3fff, 1200.0 },
        { 1, 0x0000, -1200.0 },
        { 2, 0x2000, 0.0 },
        { 2, 0x2001, 4800.0 / 8191.0 },
        { 2, 0x3fff, 4800.0 },
        { 2, 0x0000, -4800.0 },
    };
    const Settings range { { "PitchBend", "12" } };
    const double unbent = pitchUnderBend (1, 69, 0x2000, range);
    ASSERT_NEAR (unbent, 440.0, 0.5);

    for (const auto& c : cases)
    {
        const double hz = pitchUnderBend (c.channel, 69, c.bend, range);
        EXPECT_NEAR (cents (hz, unbent), c.expectedCents, 0.03)
            << "channel " << c.channel << ", bend 0x" << std::hex << c.bend << std::dec << ": " << hz << " Hz";
    }
}

TEST (HostedExpression, ExpressionInTheBlockOfAWaitingResetIsKept)
{
    // Note 69 on member channel 3, bent up 12 semitones and pressed fully just before it
    // sounds, as an MPE controller sends them; pressure opens the level (half of it without).
    auto settings = plainSine();
    settings.push_back ({ "PressureDestination", "Volume" });
    settings.push_back ({ "PressureAmount", "25" });
    const Events played { { 0, juce::MidiMessage::pitchWheel (3, 0x2800) },
                          { 0, juce::MidiMessage::channelPressureChange (3, 127) },
                          { 0, juce::MidiMessage::noteOn (3, 69, (juce::uint8) 100) } };
    const auto from = (std::size_t) (0.3 * kRate), to = (std::size_t) (0.8 * kRate);

    // The reference plays it well after every reset has run.
    Session reference (settings);
    ASSERT_TRUE (reference.ready());
    reference.play (kBlock * 4);
    const auto heard = reference.play ((int64_t) kRate, played);
    const double hz = VoiceTest::zeroCrossingFrequency (heard, from, to, kRate);
    const float level = VoiceTest::rms (heard, from, to);
    ASSERT_NEAR (hz, 880.0, 1.0);
    ASSERT_GT (level, 0.01f);

    const std::pair<const char*, std::function<std::vector<float> (Session&)>> waits[] {
        { "the first block after prepare", [&] (Session& s) { return s.play ((int64_t) kRate, played); } },
        { "the block after a state restore",
          [&] (Session& s)
          {
              s.play (kBlock * 4);
              s.restore (s.state());
              return s.play ((int64_t) kRate, played);
          } },
    };
    for (const auto& [name, playIt] : waits)
    {
        Session session (settings);
        ASSERT_TRUE (session.ready());
        const auto left = playIt (session);
        EXPECT_NEAR (VoiceTest::zeroCrossingFrequency (left, from, to, kRate), hz, 1.0) << name;
        EXPECT_NEAR (VoiceTest::rms (left, from, to), level, level * 0.01f) << name;
    }
}

TEST (HostedExpression, AStateRestoredWhileNotesSoundFadesThemOut)
{
    // A held 4-note chord of sines; the host restores a state 0.4 s in: the same one (a preset
    // reloaded) or one that differs. The old sound must leave with no step between two samples
    // larger than the chord's own largest while it was held.
    for (const bool sameState : { true, false })
    {
        auto settings = plainSine();
        settings.push_back ({ "AmpRelease", "2000" });
        Session session (settings);
        ASSERT_TRUE (session.ready());
        Events chord;
        for (const int note : { 57, 61, 64, 69 })
            chord.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 110) });

        auto left = session.play ((int64_t) (0.4 * kRate), chord);
        const auto steadyFrom = (std::size_t) (0.2 * kRate);
        const double steadyStep = largestStep (left, steadyFrom, left.size());
        double steadyPeak = 0.0;
        for (std::size_t i = steadyFrom; i < left.size(); ++i)
            steadyPeak = std::max (steadyPeak, (double) std::abs (left[i]));
        ASSERT_GT (steadyPeak, 0.05);

        auto state = session.state();
        if (! sameState)
        {
            // Another sound, quieter and brighter, into which the held keys go on.
            auto otherSettings = settings;
            otherSettings.push_back ({ "Volume", "-9" });
            otherSettings.push_back ({ "Osc1Waveform", "0.5" });
            Session other (otherSettings);
            ASSERT_TRUE (other.ready());
            other.play (kBlock);
            state = other.state();
        }
        session.restore (state);
        const auto restoredAt = left.size();
        const auto after = session.play ((int64_t) (0.05 * kRate));
        left.insert (left.end(), after.begin(), after.end());

        const double stepAtRestore = largestStep (left, restoredAt - 1, left.size());
        EXPECT_LE (stepAtRestore, steadyStep)
            << (sameState ? "the same state" : "another state") << ": largest step " << stepAtRestore
            << " against the held chord's " << steadyStep << " (peak " << steadyPeak << ")";
    }
}
