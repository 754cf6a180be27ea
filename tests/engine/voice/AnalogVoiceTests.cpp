#include "VoiceRig.h"

#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
constexpr int note220 = 57; // 220 Hz

float dbRatio (float a, float b) { return 20.0f * std::log10 (a / b); }

// A note event as the allocation hands it to a voice (a release carries velocity 0).
NoteEvent noteEvent (int note, int velocity, int offset, uint64_t stamp)
{
    NoteEvent e;
    e.note = note;
    e.velocity = velocity;
    e.offset = offset;
    e.stamp = stamp;
    return e;
}
} // namespace

TEST (AnalogVoice, HeldNoteSoundsAtItsPitchWithTheDerivedSteadyPeak)
{
    // Defaults: two sines at 220 Hz, each × 0.708 (one unison copy), mixed at 50 % (both at full
    // level): 1.416 × sine; tanh gives a peak of tanh(1.416) = 0.889; the 3500 Hz low-pass
    // passes 220 Hz and its odd harmonics almost unchanged; the amp envelope settles at
    // sustain² = 0.85² = 0.7225 (velocity 127 → factor 1): 0.642 per voice. The voice sum
    // × 0.501 and the −3 dB "Volume" give 0.642 × 0.501 × 0.708 = 0.228.
    VoiceRig rig;
    rig.noteOn (note220, 127);
    const auto out = rig.render (44100);

    const double hz = zeroCrossingFrequency (out, 22050, 44100, rig.sampleRate);
    EXPECT_NEAR (hz, 220.0, 0.2);

    const float volume = std::pow (10.0f, -3.0f / 20.0f);
    const float steadyPeak = peak (out, 33075, 44100) * volume;
    EXPECT_NEAR (steadyPeak, 0.228f, 0.004f);
}

TEST (AnalogVoice, NoteSoundsFromItsOwnFrameAndNotBefore)
{
    VoiceRig rig;
    rig.noteOn (69, 100, 100);
    const auto out = rig.render (512, 512);
    for (std::size_t i = 0; i <= 100; ++i)
        ASSERT_EQ (out[i], 0.0f) << "frame " << i;
    EXPECT_NE (out[101], 0.0f);
    EXPECT_TRUE (rig.voice (0).active);
    EXPECT_FALSE (rig.voice (1).active);
}

TEST (AnalogVoice, PitchFollowsOctaveTuneAndFineAt48k)
{
    struct Case
    {
        int octave;
        float tune, fine;
        double expectedHz;
    };
    for (const Case c :
         { Case { 0, 0, 0, 440.0 }, Case { 1, 0, 0, 880.0 }, Case { -1, 7, 0, 329.63 }, Case { 0, 0, 50, 452.89 } })
    {
        VoiceRig rig (48000.0);
        rig.set (P::OscMix, 0); // oscillator 1 only
        rig.set (P::Filter1State, 0);
        rig.set (P::Osc1Octave, (float) c.octave);
        rig.set (P::Osc1Tune, c.tune);
        rig.set (P::Osc1Fine, c.fine);
        rig.noteOn (69);
        const auto out = rig.render (24000);
        EXPECT_NEAR (zeroCrossingFrequency (out, 4800, 24000, 48000.0), c.expectedHz, c.expectedHz * 5e-4)
            << c.octave << " " << c.tune << " " << c.fine;
    }
}

// A held note keeps its copies' frequencies from block to block while their inputs rest; a
// tuning moved under it and resting again at a new value must reach the oscillator it tunes.
TEST (AnalogVoice, HeldNoteFollowsATuningThatMovesAndRestsAgain)
{
    struct Case
    {
        const char* name;
        int parameter;
        float value;
        float oscMix; // 0: oscillator 1 alone, 100: oscillator 2 alone
        double expectedHz;
    };
    for (const Case c :
         { Case { "osc 1 tune", P::Osc1Tune, 7, 0, 659.26 }, Case { "osc 1 fine", P::Osc1Fine, 50, 0, 452.89 },
           Case { "osc 1 octave", P::Osc1Octave, 1, 0, 880.0 }, Case { "osc 2 tune", P::Osc2Tune, -5, 100, 329.63 },
           Case { "osc 2 octave", P::Osc2Octave, -1, 100, 220.0 } })
    {
        VoiceRig rig (48000.0);
        rig.buffersSayHeld = true; // the engine's smoothers at rest, which the held shortcuts trust
        rig.set (P::OscMix, c.oscMix);
        rig.set (P::Filter1State, 0);
        rig.noteOn (69);
        const auto before = rig.render (9600, 64);
        EXPECT_NEAR (zeroCrossingFrequency (before, 4800, 9600, 48000.0), 440.0, 440.0 * 5e-4) << c.name;
        rig.set (c.parameter, c.value);
        const auto after = rig.render (24000, 64);
        EXPECT_NEAR (zeroCrossingFrequency (after, 4800, 24000, 48000.0), c.expectedHz, c.expectedHz * 5e-4) << c.name;
    }
}

TEST (AnalogVoice, UnisonCopiesAreEachScaledByTheirCountGain)
{
    // Filter and drive off, oscillator 1 only: the voice output is the plain sum of the copies.
    auto render = [] (int copies, float detune)
    {
        VoiceRig rig;
        rig.set (P::Filter1State, 0);
        rig.set (P::OscMix, 0);
        rig.set (P::UnisonVoiceCount, (float) copies);
        rig.set (P::UnisonDetune, detune);
        rig.noteOn (note220);
        const auto out = rig.render (22050);
        return rms (out, 11025, 22050);
    };

    const float one = render (1, 0.0f);
    const float six = render (6, 0.0f);
    // Six coherent copies at −10.5 dB each against one at −3 dB: each copy is 7.5 dB quieter.
    EXPECT_NEAR (dbRatio (six / 6.0f, one), -7.5f, 0.05f);
    // With a single copy the detune has nothing to act on.
    EXPECT_FLOAT_EQ (render (1, 100.0f), one);
    // Detuned copies no longer add coherently.
    EXPECT_LT (render (6, 100.0f), six * 0.8f);
}

TEST (AnalogVoice, GlideIsLinearInSemitonesAndArrivesOnTime)
{
    VoiceRig rig;
    rig.set (P::PolyMode, 0);
    rig.set (P::Glide, 100);
    rig.noteOn (60);
    rig.render (1024);
    EXPECT_FLOAT_EQ (rig.voice().getPitch()[255], 60.0f) << "the first note starts at its own pitch";

    rig.noteOn (72);
    std::vector<float> pitch;
    for (int b = 0; b < 20; ++b)
    {
        rig.render (256, 256);
        pitch.insert (pitch.end(), rig.voice().getPitch(), rig.voice().getPitch() + 256);
    }
    for (std::size_t k : { 0u, 1000u, 2205u, 4000u })
        EXPECT_NEAR (pitch[k], 60.0f + 12.0f * (float) k / 4410.0f, 1e-3f) << k;
    EXPECT_LT (pitch[4409], 72.0f);
    EXPECT_FLOAT_EQ (pitch[4410], 72.0f);
    EXPECT_FLOAT_EQ (pitch.back(), 72.0f);
}

TEST (AnalogVoice, NoteAfterSilenceStartsAtItsOwnPitchNotAGlideFromTheLastOne)
{
    VoiceRig rig;
    rig.set (P::PolyMode, 0);
    rig.set (P::Glide, 500);
    rig.set (P::AmpRelease, 10);
    rig.noteOn (48);
    rig.render (4096);
    rig.noteOff (48);
    rig.render (4096);
    ASSERT_FALSE (rig.voice().active);

    rig.noteOn (84);
    rig.render (256, 256);
    EXPECT_FLOAT_EQ (rig.voice().getPitch()[0], 84.0f);
    EXPECT_FLOAT_EQ (rig.voice().getPitch()[255], 84.0f);
}

TEST (AnalogVoice, SilentVoiceStartsItsNextNoteExactlyLikeAFreshVoice)
{
    // Also with the mod envelope moving the voice's level or balance from the note's first
    // block: a fresh voice's level and balance must start from their rest values as a reused
    // voice's do.
    for (const char* destination : { "None", "Volume", "Pan" })
    {
        auto configure = [destination] (VoiceRig& rig)
        {
            rig.set (P::Filter1Cutoff, 300);
            rig.set (P::Filter1Resonance, 24);
            rig.set (P::Osc1Waveform, 0.66f);
            rig.set (P::AmpRelease, 5);
            rig.set (P::EnvDestination1, (float) getModulationDestinationTable (2).indexOf (destination));
            rig.set (P::EnvAmount1, 40);
        };

        VoiceRig fresh;
        configure (fresh);
        fresh.noteOn (45);
        const auto expected = fresh.render (2048);

        VoiceRig reused;
        configure (reused);
        reused.noteOn (45);
        reused.render (3000);
        reused.noteOff (45);
        reused.render (4096);
        ASSERT_FALSE (reused.voice().active);

        reused.noteOn (45);
        const auto again = reused.render (2048);
        ASSERT_TRUE (reused.voice().active);
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_NEAR (again[i], expected[i], 1e-6f) << destination << ", frame " << i;
    }
}

TEST (AnalogVoice, FilterEnvelopeCutoffIsHeldBetween29HzAnd97PercentOfNyquist)
{
    struct Case
    {
        float cutoff, envelope;
        double rate, expectedHz;
    };
    for (const Case c : { Case { 20000, 100, 44100, 0.97 * 22050 }, Case { 20000, 100, 48000, 0.97 * 24000 },
                          Case { 20, -100, 44100, 29.135 } })
    {
        VoiceRig rig (c.rate);
        rig.set (P::Filter1Cutoff, c.cutoff);
        rig.set (P::Filter1Envelope, c.envelope);
        rig.set (P::FilterAttack, 0);
        rig.set (P::FilterSustain, 1);
        rig.set (P::VelocityFiltersLevel, 0);
        rig.noteOn (60);
        const auto out = rig.render (2048);
        // Frame 224 of the last block is 2016 frames into the note: a point where the filter
        // takes its cutoff.
        EXPECT_NEAR (rig.voice().getCutoff (0, 224), c.expectedHz, c.expectedHz * 1e-3) << c.cutoff << " " << c.rate;
        for (float x : out)
            ASSERT_TRUE (std::isfinite (x));
    }
}

TEST (AnalogVoice, ANoteAtTheBlocksLastEdgeLeavesTheBlockAtItsOwnVelocity)
{
    // A key struck at the very end of a block (its frame is the next block's first) sets the
    // velocity for what follows, not for the block it arrived in: that block must sound as if the
    // note had come with the next one, whatever the block's velocity is kept as.
    for (const float level : { 100.0f, 50.0f })
    {
        VoiceRig early, late;
        for (auto* r : { &early, &late })
        {
            r->set (P::VelocityAmpLevel, level);
            r->set (P::VelocityFiltersLevel, level);
            r->noteOn (60, 127);
            r->render (2048, 64);
        }
        early.noteOn (62, 30, 64);
        const auto a = early.render (64, 64);
        const auto b = late.render (64, 64);
        for (std::size_t i = 0; i < 64; ++i)
            ASSERT_EQ (a[i], b[i]) << "level " << level << " frame " << i;
    }
}

TEST (AnalogVoice, AReleaseAtTheBlocksLastEdgeLeavesTheBlockHeld)
{
    // A key let go at the very end of a block (its frame is the next block's first) ends the note
    // from the next block on: the block it arrived in still holds the note, settled on its
    // sustain or still on its way there, as if the release had come with the next block.
    for (const std::size_t settle : { 8192, 64 })
    {
        VoiceRig early, late;
        for (auto* r : { &early, &late })
        {
            r->set (P::AmpSustain, 70);
            r->set (P::AmpRelease, 5);
            r->noteOn (60, 100);
            r->render (settle, 64);
        }
        NoteEvent off = early.voice().currentNote;
        off.velocity = 0;
        off.offset = 64;
        early.voice().takeNoteEvent (off);
        const auto a = early.render (64, 64);
        const auto b = late.render (64, 64);
        for (std::size_t i = 0; i < 64; ++i)
            ASSERT_EQ (a[i], b[i]) << "after " << settle << " frames, frame " << i;
    }
}

TEST (AnalogVoice, VelocityLevelDecidesHowMuchVelocityChangesLoudness)
{
    auto loudness = [] (float level, int velocity)
    {
        VoiceRig rig;
        rig.set (P::VelocityAmpLevel, level);
        rig.noteOn (60, velocity);
        const auto out = rig.render (8192);
        return rms (out, 4096, 8192);
    };
    EXPECT_FLOAT_EQ (loudness (0, 1), loudness (0, 127));
    // At 100 % the envelope peaks at the velocity itself and the output is its square.
    EXPECT_NEAR (loudness (100, 64) / loudness (100, 127), (64.0f / 127.0f) * (64.0f / 127.0f), 1e-3f);
    // At 50 % the factor is (v + 1) / 2.
    const float half = (64.0f / 127.0f + 1.0f) / 2.0f;
    EXPECT_NEAR (loudness (50, 64) / loudness (50, 127), half * half, 1e-3f);
}

TEST (AnalogVoice, Osc3AndNoiseAtFullLevelReplaceTheMainOscillators)
{
    // Oscillator 3 an octave up: at 100 % only its pitch remains.
    VoiceRig osc3;
    osc3.set (P::Osc3Level, 100);
    osc3.set (P::Osc3Octave, 1);
    osc3.noteOn (note220);
    const auto out3 = osc3.render (22050);
    EXPECT_NEAR (zeroCrossingFrequency (out3, 11025, 22050, 44100.0), 440.0, 0.5);
    // Moved to two octaves up while the note holds, it follows.
    osc3.set (P::Osc3Octave, 2);
    const auto twoUp = osc3.render (22050);
    EXPECT_NEAR (zeroCrossingFrequency (twoUp, 11025, 22050, 44100.0), 880.0, 1.0);

    // Noise at 100 %: the output no longer depends on the note played.
    auto noiseOnly = [] (int note)
    {
        VoiceRig rig;
        rig.set (P::NoiseLevel, 100);
        rig.noteOn (note);
        return rig.render (4096);
    };
    const auto a = noiseOnly (40), b = noiseOnly (90);
    EXPECT_GT (rms (a, 2048, 4096), 0.01f);
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << i;
}

TEST (AnalogVoice, SecondFilterIsBypassedUntilSwitchedOn)
{
    auto render = [] (bool on)
    {
        VoiceRig rig;
        rig.set (P::Filter2Cutoff, 2000); // high-pass well above the note
        rig.set (P::Filter2State, on ? 1.0f : 0.0f);
        rig.noteOn (note220);
        const auto out = rig.render (8192);
        return rms (out, 4096, 8192);
    };
    EXPECT_LT (render (true), 0.2f * render (false));
}

TEST (AnalogVoice, NoteEventsAtAndBeyondTheBlockEnd)
{
    VoiceRig rig;
    auto& v = rig.voice();
    NoteEvent e;
    e.note = 60;
    e.velocity = 100;
    e.stamp = 7;
    e.offset = 300;
    v.takeNoteEvent (e);

    rig.render (256, 256);
    ASSERT_EQ (v.getPendingCount(), 1);
    EXPECT_EQ (v.getPendingEvent (0).offset, 44);
    EXPECT_EQ (v.getGate()[255], 0.0f);

    rig.render (256, 256);
    EXPECT_EQ (v.getPendingCount(), 0);
    EXPECT_EQ (v.getGate()[43], 0.0f);
    EXPECT_EQ (v.getGate()[44], 1.0f);
    EXPECT_EQ (v.getTrigger()[44], 1.0f);

    // An event exactly at the block length is taken now and acts from the next block.
    e.velocity = 0;
    e.offset = 256;
    v.takeNoteEvent (e);
    rig.render (256, 256);
    EXPECT_EQ (v.getPendingCount(), 0);
    EXPECT_EQ (v.getGate()[255], 1.0f);
    rig.render (256, 256);
    EXPECT_EQ (v.getGate()[0], 0.0f);
    EXPECT_FLOAT_EQ (v.getVelocity (0), 100.0f / 127.0f) << "a release keeps the last velocity";
}

TEST (AnalogVoice, GateAndVelocityHoldThroughCallsOfChangingLength)
{
    // A host that changes its call length: after a short call, a longer one without events must
    // read the gate and velocity of the note as it stands over every frame, not what a longer call
    // before left beyond the short one. Each step: the call's length, an event at a frame of it
    // (velocity 0 releases), and the gate the call must end with throughout after that frame.
    struct Step
    {
        std::size_t frames;
        int offset, velocity; // offset < 0: no event
    };
    const std::vector<Step> steps = { { 256, 0, 100 }, { 256, -1, 0 }, { 64, 10, 0 },  { 64, -1, 0 },
                                      { 256, -1, 0 },  { 32, 5, 50 },  { 300, -1, 0 }, { 17, 0, 0 },
                                      { 512, -1, 0 },  { 64, 63, 90 }, { 128, -1, 0 } };
    VoiceRig rig;
    auto& v = rig.voice();
    float gate = 0.0f, velocity = 0.0f;
    uint64_t stamp = 1;
    for (std::size_t k = 0; k < steps.size(); ++k)
    {
        const auto& step = steps[k];
        SCOPED_TRACE (testing::Message() << "step " << k);
        float before = gate, velocityBefore = velocity;
        if (step.offset >= 0)
        {
            NoteEvent e;
            e.note = 60;
            e.velocity = step.velocity;
            e.stamp = step.velocity != 0 ? ++stamp : stamp;
            e.offset = step.offset;
            v.takeNoteEvent (e);
            gate = step.velocity != 0 ? 1.0f : 0.0f;
            if (step.velocity != 0)
                velocity = (float) step.velocity / 127.0f;
        }
        rig.render (step.frames, step.frames);
        const auto from = (std::size_t) std::max (step.offset, 0);
        for (std::size_t i = 0; i < step.frames; ++i)
        {
            const bool after = step.offset < 0 || i >= from;
            ASSERT_EQ (v.getGate()[i], after ? gate : before) << i;
            ASSERT_EQ (v.getVelocity (i), after ? velocity : velocityBefore) << i;
        }
    }
}

TEST (AnalogVoice, PanRoutingMovesTheVoiceBetweenChannels)
{
    // The mod wheel on "Pan" (a centred row): at rest −1 (left only), at full +1 (right only).
    for (const float wheel : { 0.0f, 1.0f })
    {
        VoiceRig rig (44100.0, 2);
        rig.set (P::ModWheelDestination, (float) getModulationDestinationTable (4).indexOf ("Pan"));
        rig.voices.postModWheel (wheel);
        rig.noteOn (60);
        const auto out = rig.renderChannels (8192);
        const float left = rms (out[0], 4096, 8192), right = rms (out[1], 4096, 8192);
        if (wheel == 0.0f)
        {
            EXPECT_GT (left, 0.05f);
            EXPECT_EQ (right, 0.0f);
        }
        else
        {
            EXPECT_EQ (left, 0.0f);
            EXPECT_GT (right, 0.05f);
        }
    }
}

TEST (AnalogVoice, SecondEventInABlockStartsItsGlideAtItsOwnFrame)
{
    VoiceRig rig;
    rig.set (P::Glide, 10); // 441 frames
    const NoteEvent events[2] { noteEvent (60, 100, 0, 11), noteEvent (72, 100, 100, 12) };
    rig.voice().takeNoteEvents (events, 2);
    rig.render (1024, 1024);

    const float* pitch = rig.voice().getPitch();
    for (int i = 0; i <= 100; ++i)
        ASSERT_FLOAT_EQ (pitch[i], 60.0f) << i;
    EXPECT_NEAR (pitch[101], 60.0f + 12.0f / 441.0f, 1e-4f);
    EXPECT_NEAR (pitch[100 + 441], 72.0f, 1e-4f);
    EXPECT_EQ (rig.voice().getTrigger()[0], 1.0f);
    EXPECT_EQ (rig.voice().getTrigger()[100], 1.0f);
}

TEST (AnalogVoice, AResetLeavesNoteSignalsSilentAcrossTheWholeCapacity)
{
    // A reset clears only the frames written since the last one; blocks of every length (the
    // longest the engine takes among them) and a routing into "Pitch" on an idle voice must
    // all be covered.
    VoiceRig rig (48000.0, 2);
    rig.set (P::Lfo1Destination1, (float) getModulationDestinationTable (1).indexOf ("Pitch"));
    rig.set (P::Lfo1Amount1, 80);
    rig.noteOn (60, 100);
    rig.renderChannels (4096, 4096);
    rig.renderChannels (1000, 37);
    rig.voices.reset();
    rig.renderChannels (512, 512); // voice 0 runs its routings even while idle
    rig.voices.reset();

    for (int v : { 0, 1 })
    {
        const MonoAnalog& voice = rig.voice (v);
        for (const float* signal : { voice.getPitch(), voice.getGate(), voice.getTrigger() })
            for (std::size_t i = 0; i < MonoSynth::blockCapacity; ++i)
                ASSERT_EQ (signal[i], 0.0f) << "voice " << v << " frame " << i;
        for (std::size_t i = 0; i < MonoSynth::blockCapacity; ++i)
            ASSERT_EQ (voice.getVelocity (i), 0.0f) << "voice " << v << " frame " << i;
    }
}

// A held note's frequency and a held drive are worked out once and then taken again while their
// inputs stay the same, block after block. A value that steps between blocks (held within each)
// must be heard at its new setting at once: after the step the voice must sound as one that had
// the new value from the start (the same pitch and, once the filters settle, the same level).
TEST (AnalogVoice, HeldValuesSteppingBetweenBlocksAreHeardAtTheirNewSetting)
{
    // One oscillator heard at a time ("OscMix" 0 or 100 %), so that a pitch reads as one.
    struct Case
    {
        const char* name;
        int parameter;
        float before, after, oscMix;
    };
    const Case cases[] {
        { "osc 1 tune", P::Osc1Tune, 0.0f, 7.0f, 0.0f },
        { "osc 1 fine", P::Osc1Fine, 0.0f, 50.0f, 0.0f },
        { "osc 2 octave", P::Osc2Octave, 0.0f, 1.0f, 100.0f },
        { "filter 1 drive", P::PreFilter1Drive, 0.0f, 18.0f, 50.0f },
    };
    for (const auto& c : cases)
    {
        VoiceRig stepped, steady;
        for (auto* rig : { &stepped, &steady })
        {
            rig->buffersSayHeld = true; // as the engine's smoothers at rest tell the voices
            rig->set (P::Filter1State, 1);
            rig->set (P::OscMix, c.oscMix);
            rig->noteOn (note220, 127);
        }
        stepped.set (c.parameter, c.before);
        steady.set (c.parameter, c.after);
        stepped.render (8192);
        steady.render (8192);
        stepped.set (c.parameter, c.after);
        const auto a = stepped.render (8192);
        const auto b = steady.render (8192);
        EXPECT_NEAR (zeroCrossingFrequency (a, 4096, 8192, stepped.sampleRate),
                     zeroCrossingFrequency (b, 4096, 8192, steady.sampleRate), 1.0)
            << c.name;
        EXPECT_NEAR (dbRatio (rms (a, 4096, 8192), rms (b, 4096, 8192)), 0.0f, 0.2f) << c.name;
    }
}

TEST (AnalogVoice, NoteEventsStepGateAndVelocityAtTheirFramesAndTheNextBlockHoldsTheLast)
{
    // Each event steps the gate and the velocity from its frame to the block's end, in the order
    // the voice was handed them; a block without events then holds the last values. Events at
    // one frame (the later wins), an event on the block's last edge (heard from the next block
    // on), events out of frame order and a release that keeps the velocity are all covered.
    struct Event
    {
        int offset, velocity;
    };
    struct Case
    {
        const char* name;
        std::vector<Event> events;
    };
    const std::size_t n = 64;
    const Case cases[] = {
        { "a note at frame 0", { { 0, 100 } } },
        { "a note and its release at frame 0", { { 0, 100 }, { 0, 0 } } },
        { "a release and a new note at frame 0", { { 0, 0 }, { 0, 90 } } },
        { "a note, a release and a note inside", { { 5, 100 }, { 40, 0 }, { 40, 64 } } },
        { "a release on the block's edge", { { 0, 100 }, { 64, 0 } } },
        { "frames out of order", { { 30, 100 }, { 10, 50 } } },
        { "a note and its equal inside", { { 0, 100 }, { 20, 100 } } },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        // The voice first holds a note (velocity 127) through a block and is released on its
        // last edge: the values before the events are a gate of 0 and a velocity of 1, while
        // the buffers still hold that block's gate of 1.
        const NoteEvent before[2] { noteEvent (48, 127, 0, 1), noteEvent (48, 0, (int) n, 1) };
        rig.voice().takeNoteEvents (before, 2);
        rig.render (n, n);

        std::vector<NoteEvent> events;
        for (const auto& e : c.events)
            events.push_back (noteEvent (60, e.velocity, e.offset, e.velocity != 0 ? 10 + events.size() : 0));
        rig.voice().takeNoteEvents (events.data(), (int) events.size());

        // Frame by frame, the last event in order at or before the frame decides; a release
        // keeps the velocity it finds.
        std::vector<float> gate (n, 0.0f), velocity (n, 1.0f);
        float gateAfter = 0.0f, velocityAfter = 1.0f;
        for (const auto& e : c.events)
        {
            const float v = e.velocity != 0 ? (float) e.velocity / 127.0f : velocityAfter;
            for (auto f = (std::size_t) e.offset; f < n; ++f)
            {
                gate[f] = e.velocity != 0 ? 1.0f : 0.0f;
                velocity[f] = v;
            }
            gateAfter = e.velocity != 0 ? 1.0f : 0.0f;
            velocityAfter = v;
        }
        rig.render (n, n);
        for (std::size_t f = 0; f < n; ++f)
        {
            ASSERT_EQ (rig.voice().getGate()[f], gate[f]) << c.name << ", frame " << f;
            ASSERT_EQ (rig.voice().getVelocity (f), velocity[f]) << c.name << ", frame " << f;
        }
        rig.render (n, n);
        for (std::size_t f = 0; f < n; ++f)
        {
            ASSERT_EQ (rig.voice().getGate()[f], gateAfter) << c.name << ", next block, frame " << f;
            ASSERT_EQ (rig.voice().getVelocity (f), velocityAfter) << c.name << ", next block, frame " << f;
        }
    }
}

TEST (AnalogVoice, HeldDriveScalesAsTheSameDriveWorkedOutPerFrame)
{
    // A drive held through a block takes one factor, worked out apart from the per-frame factors
    // a moving drive makes. Against a drive that moves only at the block's last frame, a note's
    // first block must come out the same bit for bit up to that frame, through both filters.
    constexpr std::size_t n = 64;
    for (const float db : { 0.0f, 6.0f, -9.5f, 30.0f })
    {
        VoiceRig held, moving;
        for (auto* rig : { &held, &moving })
        {
            rig->buffersSayHeld = true;
            rig->set (P::Filter2State, 1);
            rig->set (P::PreFilter2Drive, db * 0.5f);
            rig->noteOn (note220, 110);
        }
        moving.buffersSayHeld = false; // its drive buffer is looked at, and found moving
        held.set (P::PreFilter1Drive, db);
        moving.setMovingAtTheEnd (P::PreFilter1Drive, db, db + 1.0f, n);
        const auto a = held.render (n, n);
        const auto b = moving.render (n, n);
        ASSERT_GT (rms (a, 0, n), 1e-4f);
        EXPECT_EQ (std::memcmp (a.data(), b.data(), (n - 1) * sizeof (float)), 0) << db << " dB";
    }
}
