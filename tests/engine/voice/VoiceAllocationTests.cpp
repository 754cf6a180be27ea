#include "VoiceRig.h"

#include <algorithm>
#include <array>
#include <functional>

#include <gtest/gtest.h>

using namespace VoiceTest;
namespace P = ParameterIndex;

namespace
{
// The product starts in mono; these rigs play polyphonically.
struct PolyRig : VoiceRig
{
    PolyRig() { set (P::PolyMode, 1); }
};

// The voice currently holding `note` with its key down, or -1.
int voiceHolding (VoiceRig& rig, int note)
{
    for (int i = 0; i < PolyAnalog::kVoices; ++i)
    {
        const auto& v = rig.voice (i);
        if (v.currentNote.note == note && v.currentNote.velocity != 0)
            return i;
    }
    return -1;
}
} // namespace

TEST (VoiceAllocation, ChordOverNineSoundingVoicesSoundsEveryNewNote)
{
    // Five ringing tails and four held keys: nine voices sound. A four-note chord then fills the
    // three free voices and takes the oldest tail for its fourth note; that voice must not be
    // the one stolen, although it still carries the old note's trigger stamp.
    PolyRig rig;
    rig.set (P::AmpRelease, 16000);
    for (int key = 40; key < 45; ++key)
        rig.noteOn (key);
    rig.render (512);
    for (int key = 40; key < 45; ++key)
        rig.noteOff (key);
    rig.render (512);
    for (int key = 50; key < 54; ++key)
        rig.noteOn (key);
    rig.render (512);
    ASSERT_EQ (rig.soundingVoices(), 9);

    const int chord[] = { 60, 64, 67, 71 };
    for (int key : chord)
        rig.noteOn (key);
    rig.render (2048);

    for (int key : chord)
    {
        EXPECT_TRUE (rig.notes.heldKeys.contains (key)) << key;
        const int v = voiceHolding (rig, key);
        ASSERT_GE (v, 0) << key;
        EXPECT_EQ (rig.voice (v).getGate()[255], 1.0f) << key;
        EXPECT_FALSE (rig.voice (v).isSilent()) << key;
    }
    for (int key = 50; key < 54; ++key)
        EXPECT_GE (voiceHolding (rig, key), 0) << key;
}

TEST (VoiceAllocation, TwelveHeldKeysKeepAtMostTenSoundingAndDropTheOldestForGood)
{
    PolyRig rig;
    rig.notes.setSustain (true);
    int mostSounding = 0;
    for (int k = 0; k < 12; ++k)
    {
        rig.noteOn (50 + k);
        for (int b = 0; b < 4; ++b)
        {
            rig.render (64, 64);
            mostSounding = std::max (mostSounding, rig.soundingVoices());
        }
    }
    // Nine sounding voices trigger a steal on the next key: nine plus the new one at most.
    EXPECT_LE (mostSounding, 10);
    EXPECT_EQ (rig.notes.heldKeys.size(), 9);
    for (int stolen : { 50, 51, 52 })
        EXPECT_FALSE (rig.notes.heldKeys.contains (stolen)) << stolen;

    // Lifting the pedal does not bring the stolen keys back.
    rig.notes.setSustain (false);
    rig.render (256);
    for (int stolen : { 50, 51, 52 })
        EXPECT_EQ (voiceHolding (rig, stolen), -1) << stolen;
    for (int kept = 53; kept < 62; ++kept)
        EXPECT_GE (voiceHolding (rig, kept), 0) << kept;
}

TEST (VoiceAllocation, ReleasingAKeyOrThePedalStealsNoOtherKey)
{
    // Nine held keys sound nine voices, the stealing threshold. A pass that only releases (a key
    // let go, the pedal lifted) gives no key a voice, so it must take none away.
    for (const bool pedal : { false, true })
    {
        PolyRig rig;
        rig.set (P::AmpRelease, 2000);
        const int keys[] { 48, 52, 55, 60, 64, 67, 72, 76, 79 };
        for (int key : keys)
        {
            rig.noteOn (key);
            rig.render (256);
        }
        ASSERT_EQ (rig.soundingVoices(), 9);
        if (pedal)
        {
            rig.notes.setSustain (true);
            rig.noteOff (76);
            rig.render (256);
            rig.notes.setSustain (false);
        }
        else
            rig.noteOff (76);
        rig.render (512);

        for (int key : keys)
        {
            if (key == 76)
                continue;
            EXPECT_TRUE (rig.notes.heldKeys.contains (key)) << key << (pedal ? " (pedal)" : "");
            const int v = voiceHolding (rig, key);
            ASSERT_GE (v, 0) << key << (pedal ? " (pedal)" : "");
            EXPECT_EQ (rig.voice (v).getGate()[255], 1.0f) << key;
            EXPECT_GT (rig.voice (v).getAmpEnvelope()[255], 0.1f) << key << " is not faded out";
        }
    }
}

TEST (VoiceAllocation, KeyPressedAgainInItsReleaseReturnsToItsVoice)
{
    PolyRig rig;
    rig.noteOn (60);
    rig.render (512);
    rig.noteOff (60);
    rig.render (512);
    rig.noteOn (62);
    rig.render (512);
    ASSERT_EQ (voiceHolding (rig, 62), 1);
    ASSERT_FALSE (rig.voice (0).isSilent());

    rig.noteOn (60);
    rig.render (512);
    EXPECT_EQ (voiceHolding (rig, 60), 0);
    EXPECT_EQ (rig.buffers.displayVoice, 0) << "the newest note is the display voice";
}

TEST (VoiceAllocation, ReleasingOneKeyReleasesOnlyItsVoice)
{
    PolyRig rig;
    rig.noteOn (60);
    rig.noteOn (64);
    rig.render (512);
    const int v60 = voiceHolding (rig, 60), v64 = voiceHolding (rig, 64);
    ASSERT_GE (v60, 0);
    ASSERT_GE (v64, 0);

    rig.noteOff (60);
    rig.render (512);
    EXPECT_EQ (rig.voice (v60).getGate()[511 % 256], 0.0f);
    EXPECT_EQ (rig.voice (v64).getGate()[255], 1.0f);
    EXPECT_GT (rig.voice (v64).releaseNumber + 1, 0u);
    EXPECT_EQ (rig.voice (v60).releaseNumber, 0u) << "the first release of this voice set takes number 0";
}

TEST (VoiceAllocation, MonoFallsBackToTheHeldKeyWithAGlideAndNoNewAttack)
{
    VoiceRig rig;
    rig.set (P::PolyMode, 0);
    rig.set (P::Glide, 20);
    rig.noteOn (60);
    rig.render (44100); // the decay (a 100 ms time constant) has settled on the sustain level
    rig.noteOn (64);
    rig.render (4096);
    EXPECT_FLOAT_EQ (rig.voice (0).getPitch()[255], 64.0f);
    EXPECT_EQ (voiceHolding (rig, 64), 0);
    for (int i = 1; i < PolyAnalog::kVoices; ++i)
        EXPECT_FALSE (rig.voice (i).active) << i;

    // Release 64: back to 60 over 20 ms (882 frames), gate held, envelope not restarted.
    rig.noteOff (64);
    const float sustainOut = 0.85f * 0.85f;
    std::vector<float> pitch, amp, gate;
    for (int b = 0; b < 8; ++b)
    {
        rig.render (256, 256);
        pitch.insert (pitch.end(), rig.voice (0).getPitch(), rig.voice (0).getPitch() + 256);
        amp.insert (amp.end(), rig.voice (0).getAmpEnvelope(), rig.voice (0).getAmpEnvelope() + 256);
        gate.insert (gate.end(), rig.voice (0).getGate(), rig.voice (0).getGate() + 256);
    }
    EXPECT_NEAR (pitch[441], 62.0f, 0.01f);
    EXPECT_FLOAT_EQ (pitch.back(), 60.0f);
    for (std::size_t i = 0; i < amp.size(); ++i)
    {
        ASSERT_EQ (gate[i], 1.0f) << i;
        ASSERT_LE (amp[i], sustainOut + 1e-4f) << i;
    }

    // Releasing the last key sends its release.
    rig.noteOff (60);
    rig.render (256, 256);
    EXPECT_EQ (rig.voice (0).getGate()[255], 0.0f);
    EXPECT_EQ (rig.voice (0).currentNote.note, 60);
    EXPECT_EQ (rig.voice (0).currentNote.velocity, 0);
}

TEST (VoiceAllocation, LeavingPolyModeReleasesVoicesOneToEleven)
{
    PolyRig rig;
    rig.noteOn (60);
    rig.noteOn (64);
    rig.noteOn (67);
    rig.render (512);
    rig.set (P::PolyMode, 0);
    rig.render (512);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ (rig.voice (i).currentNote.velocity, 0) << i;
}

TEST (VoiceSet, MasterBendReachesTheBendRangeAfter45Milliseconds)
{
    VoiceRig rig;
    rig.set (P::PitchBend, 12);
    rig.noteOn (60);
    rig.render (1024);
    rig.voices.postMasterBend (1.0f);
    std::vector<float> pitch;
    for (int b = 0; b < 10; ++b)
    {
        rig.render (256, 256);
        pitch.insert (pitch.end(), rig.voice().getPitch(), rig.voice().getPitch() + 256);
    }
    const std::size_t ramp = (std::size_t) (44100 * 0.045); // 1984 frames
    EXPECT_NEAR (pitch[ramp / 2], 66.0f, 0.01f);
    EXPECT_LT (pitch[ramp - 2], 72.0f);
    EXPECT_FLOAT_EQ (pitch[ramp], 72.0f);
}

TEST (VoiceSet, MasterBendAndDetuneReachTheNoteWhetherOrNotTheyHold)
{
    // Bend and detune at rest or moving, summing to zero or not: every frame of the note's pitch
    // is the note plus their sum (a master pitch known to be zero throughout is not added).
    struct Case
    {
        const char* name;
        float bend, detune,
            lastDetune; // bend as posted (× range 12), detune (plain) from frame 0, on the block's last frame
        bool buffersSayHeld;
    };
    const Case cases[] {
        { "nothing", 0.0f, 0.0f, 0.0f, true },
        { "held bend", 0.5f, 0.0f, 0.0f, true },
        { "held detune", 0.0f, 0.25f, 0.25f, true },
        { "bend and detune that cancel", 0.5f, -6.0f, -6.0f, true },
        { "detune moving on the last frame from 0", 0.0f, 0.0f, 0.5f, false },
    };
    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.buffersSayHeld = c.buffersSayHeld;
        rig.set (P::PitchBend, 12);
        rig.noteOn (60);
        rig.voices.postMasterBend (c.bend);
        rig.render (4096); // the bend's 45 ms ramp arrives
        rig.setMovingAtTheEnd (P::MasterDetune, c.detune, c.lastDetune, 256);
        rig.render (256, 256);
        const auto* detune = rig.parameters.getParameter (P::MasterDetune);
        const float bend = c.bend * 12.0f;
        const float first = 60.0f + (bend + VoiceRig::engineValue (*detune, c.detune));
        const float last = 60.0f + (bend + VoiceRig::engineValue (*detune, c.lastDetune));
        const float* pitch = rig.voice().getPitch();
        EXPECT_EQ (pitch[0], first) << c.name;
        EXPECT_EQ (pitch[254], first) << c.name;
        EXPECT_EQ (pitch[255], last) << c.name;
    }
}

TEST (VoiceSet, ChannelBendMovesOnlyItsChannelOncePerCall)
{
    // Two voices on channel 3 and one on channel 0: the channel-3 ramp (12.5 ms = 551 frames)
    // advances once per call however many voices read it.
    PolyRig rig;
    rig.noteOn (60, 100, 0, 3);
    rig.noteOn (64, 100, 0, 3);
    rig.noteOn (67, 100, 0, 0);
    rig.render (512);
    float bends[16] {};
    bends[3] = 2.0f;
    rig.voices.getMpeChannelBank().postPitchBends (bends);

    rig.render (256, 256);
    const float expected = 2.0f * 255.0f / 551.0f;
    EXPECT_NEAR (rig.voice (voiceHolding (rig, 60)).getPitch()[255], 60.0f + expected, 1e-3f);
    EXPECT_NEAR (rig.voice (voiceHolding (rig, 64)).getPitch()[255], 64.0f + expected, 1e-3f);
    EXPECT_FLOAT_EQ (rig.voice (voiceHolding (rig, 67)).getPitch()[255], 67.0f);

    rig.render (512, 256);
    EXPECT_FLOAT_EQ (rig.voice (voiceHolding (rig, 60)).getPitch()[255], 62.0f);
    EXPECT_FLOAT_EQ (rig.voice (voiceHolding (rig, 67)).getPitch()[255], 67.0f);
}

TEST (VoiceSet, AChannelsBendRampsOnInTimeWhileNoVoiceReadsIt)
{
    // Channel 3 is bent while no voice plays on it, bent again long after that ramp ran out,
    // and a note starts on it halfway through the second ramp: from its first frame it must
    // carry the very bend of a voice that listened all along.
    for (const std::size_t block : { 64, 100 })
    {
        PolyRig listening, late;
        listening.noteOn (60, 100, 0, 3);
        late.noteOn (72, 100, 0, 0); // keeps the set busy on another channel
        const auto bend = [] (PolyRig& r, float semitones)
        {
            float bends[16] {};
            bends[3] = semitones;
            r.voices.getMpeChannelBank().postPitchBends (bends);
        };
        std::size_t frame = 0;
        const auto play = [&] (std::size_t frames)
        {
            for (std::size_t end = frame + frames; frame < end; frame += block)
            {
                listening.render (block, block);
                late.render (block, block);
            }
        };
        play (block);
        bend (listening, 2.0f);
        bend (late, 2.0f);
        play (2048); // the 551-frame ramp runs out while nobody reads channel 3 in `late`
        bend (listening, -1.0f);
        bend (late, -1.0f);
        play (300);
        late.noteOn (60, 100, 0, 3);
        late.render (block, block);
        listening.render (block, block);
        for (int b = 0; b < 8; ++b)
        {
            const float* heard = late.voice (voiceHolding (late, 60)).getPitch();
            const float* expected = listening.voice (voiceHolding (listening, 60)).getPitch();
            for (std::size_t i = 0; i < block; ++i)
                ASSERT_EQ (heard[i], expected[i]) << "block " << block << ", call " << b << ", frame " << i;
            late.render (block, block);
            listening.render (block, block);
        }
        EXPECT_FLOAT_EQ (listening.voice (voiceHolding (listening, 60)).getPitch()[0], 59.0f) << "the ramp ran out";
    }
}

TEST (VoiceSet, EventsOnOtherChannelsSpliceTheirBendsInAtTheirFrames)
{
    // Channel 3 bent +2, channel 5 bent -1, both settled; voice 0 is handed note 60 several times
    // at once on both channels, every event inside one block. Its channel is the last event's,
    // which holds until the first event's frame; from each event's frame on, that event's channel
    // holds (an event on the channel already running changes nothing; of two at one frame, the
    // later in the list wins).
    struct Event
    {
        int32_t offset, channel;
    };
    struct Case
    {
        std::size_t blockSize;
        std::vector<Event> events;
        std::vector<std::pair<std::size_t, float>> bends; // from this frame on, this bend
    };
    const Case cases[] = {
        { 256, { { 100, 3 }, { 200, 5 } }, { { 0, -1.0f }, { 100, 2.0f }, { 200, -1.0f } } },
        { 64, { { 10, 3 }, { 40, 5 } }, { { 0, -1.0f }, { 10, 2.0f }, { 40, -1.0f } } },
        { 256, { { 100, 3 }, { 150, 3 }, { 200, 5 }, { 220, 5 } }, { { 0, -1.0f }, { 100, 2.0f }, { 200, -1.0f } } },
        { 256, { { 100, 5 }, { 120, 3 }, { 120, 5 } }, { { 0, -1.0f } } },
        { 256, { { 0, 3 }, { 30, 3 }, { 80, 5 }, { 80, 3 } }, { { 0, 2.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "block " << c.blockSize << ", case " << (&c - cases));
        VoiceRig rig;
        float bends[16] {};
        bends[3] = 2.0f;
        bends[5] = -1.0f;
        rig.voices.getMpeChannelBank().postPitchBends (bends);
        rig.render (2048, c.blockSize); // the bends' ramps run out

        std::vector<NoteEvent> events;
        for (const auto& e : c.events)
        {
            NoteEvent n;
            n.note = 60;
            n.velocity = 100;
            n.stamp = 9;
            n.offset = e.offset;
            n.channel = e.channel;
            events.push_back (n);
        }
        rig.voice (0).takeNoteEvents (events.data(), (int) events.size());

        std::vector<float> pitch, trigger;
        for (std::size_t b = 0; b < 512 / c.blockSize; ++b)
        {
            rig.render (c.blockSize, c.blockSize);
            pitch.insert (pitch.end(), rig.voice (0).getPitch(), rig.voice (0).getPitch() + c.blockSize);
            trigger.insert (trigger.end(), rig.voice (0).getTrigger(), rig.voice (0).getTrigger() + c.blockSize);
        }
        // The note's pitch from the first event's frame on (before it, the glide rests at 0).
        const auto first = (std::size_t) std::min_element (c.events.begin(), c.events.end(),
                                                           [] (auto& a, auto& b) { return a.offset < b.offset; })
                               ->offset;
        float bend = 0.0f;
        for (std::size_t i = 0, k = 0; i < pitch.size(); ++i)
        {
            for (; k < c.bends.size() && c.bends[k].first == i; ++k)
                bend = c.bends[k].second;
            ASSERT_FLOAT_EQ (pitch[i], (i >= first ? 60.0f : 0.0f) + bend) << i;
            // One trigger, at the note's first frame; none left over in the blocks after it.
            ASSERT_EQ (trigger[i], i == first ? 1.0f : 0.0f) << i;
        }
    }
}

TEST (VoiceSet, TwoIdenticalVoicesSumToTwiceTheScaledVoice)
{
    auto render = [] (int voiceCount)
    {
        VoiceRig rig;
        NoteEvent e;
        e.note = 57;
        e.velocity = 127;
        e.stamp = 5;
        for (int i = 0; i < voiceCount; ++i)
            rig.voice (i).takeNoteEvent (e);
        return rig.render (4096);
    };
    const auto one = render (1), two = render (2);
    ASSERT_GT (peak (one, 2048, 4096), 0.1f);
    for (std::size_t i = 0; i < one.size(); ++i)
        ASSERT_FLOAT_EQ (two[i], 2.0f * one[i]) << i;
}

TEST (VoiceSet, LfoSharingFollowsTheSyncMode)
{
    // Free: every voice copies voice 0's LFO; Trig: each restarts with its own note.
    for (const float mode : { 0.0f, 2.0f })
    {
        PolyRig rig;
        rig.set (P::Lfo1SyncMode, mode);
        rig.set (P::Lfo1FreeRate, 3);
        rig.noteOn (60);
        rig.render (5000);
        rig.noteOn (64);
        rig.render (1000);
        const float* a = rig.voice (0).getLfoOutput (0);
        const float* b = rig.voice (1).getLfoOutput (0);
        float largestDifference = 0.0f;
        for (int i = 0; i < 256; ++i)
            largestDifference = std::max (largestDifference, std::abs (a[i] - b[i]));
        if (mode == 0.0f)
            EXPECT_EQ (largestDifference, 0.0f);
        else
            EXPECT_GT (largestDifference, 0.1f);
    }
}

TEST (VoiceSet, LegatoRestartsTheEnvelopesOnlyInMonoWithRetrigger)
{
    // A legato note in mono: with "Retrigger" the amp envelope climbs back from the sustain
    // level towards the velocity; without it stays at sustain.
    for (const bool retrigger : { false, true })
    {
        VoiceRig rig;
        rig.set (P::Retrigger, retrigger ? 1.0f : 0.0f);
        rig.noteOn (60);
        rig.render (44100);
        rig.noteOn (64);
        float highest = 0.0f;
        for (int b = 0; b < 8; ++b)
        {
            rig.render (256, 256);
            for (int i = 0; i < 256; ++i)
                highest = std::max (highest, rig.voice().getAmpEnvelope()[i]);
        }
        if (retrigger)
            EXPECT_GT (highest, 0.95f);
        else
            EXPECT_LT (highest, 0.85f * 0.85f + 1e-3f);
    }
}

TEST (VoiceSet, FilterTypeAndHardSyncSettingsReachEveryVoice)
{
    auto loudness = [] (auto configure)
    {
        PolyRig rig;
        configure (rig);
        rig.noteOn (45);
        rig.noteOn (52);
        const auto out = rig.render (8192);
        return rms (out, 4096, 8192);
    };
    const float lowPass = loudness ([] (VoiceRig& r) { r.set (P::Filter1Cutoff, 300); });
    const float highPass = loudness (
        [] (VoiceRig& r)
        {
            r.set (P::Filter1Cutoff, 300);
            r.set (P::Filter1Type, 1);
        });
    EXPECT_LT (highPass, 0.5f * lowPass) << "a high-pass at 300 Hz removes most of two notes near 110 Hz";

    // Hard sync: oscillator 2 a fifth up follows oscillator 1's period and so changes the sound.
    auto synced = [] (bool on)
    {
        VoiceRig rig;
        rig.set (P::Osc2Tune, 7);
        rig.set (P::OscHardSync, on ? 1.0f : 0.0f);
        rig.noteOn (57);
        return rig.render (4096);
    };
    const auto free = synced (false), hard = synced (true);
    float largestDifference = 0.0f;
    for (std::size_t i = 0; i < free.size(); ++i)
        largestDifference = std::max (largestDifference, std::abs (free[i] - hard[i]));
    EXPECT_GT (largestDifference, 0.05f);
    // Synced, the sum of both oscillators repeats with oscillator 1's period (220 Hz, 200.45
    // frames): of the lags from 100 to 300 frames, 200 matches it best. (Its zero crossings are
    // no measure: the fade across each restart may cross zero twice more.)
    const auto mismatch = [&hard] (std::size_t lag)
    {
        double sum = 0.0;
        for (std::size_t i = 2048; i + lag < hard.size(); ++i)
            sum += ((double) hard[i + lag] - hard[i]) * ((double) hard[i + lag] - hard[i]);
        return sum / (double) (hard.size() - 2048 - lag);
    };
    std::size_t period = 100;
    for (std::size_t lag = 101; lag <= 300; ++lag)
        period = mismatch (lag) < mismatch (period) ? lag : period;
    EXPECT_EQ (period, 200u);
}

TEST (VoiceAllocation, ArpeggiatedReleaseEndsTheNoteAtItsOwnFrame)
{
    // The arpeggiator's note starts at frame 400 of one call and its release comes at frame 100
    // of the next; the voice's gate must fall at 100, not at the note's old frame 400.
    PolyRig rig;
    NotesStateArpeggiatorOut played;
    played.addNote (60, 100, 0, 400);
    const uint64_t stamp = played.entries[0].stamp;
    rig.voices.allocateVoices (played);
    rig.render (512, 512);
    const int v = voiceHolding (rig, 60);
    ASSERT_GE (v, 0);
    EXPECT_EQ (rig.voice (v).getGate()[399], 0.0f);
    EXPECT_EQ (rig.voice (v).getGate()[400], 1.0f);

    NoteEvent release;
    release.note = 60;
    release.velocity = 0;
    release.offset = 100;
    release.stamp = stamp;
    played.appendEvent (release);
    rig.voices.allocateVoices (played);
    rig.render (512, 512);
    EXPECT_EQ (rig.voice (v).getGate()[99], 1.0f);
    EXPECT_EQ (rig.voice (v).getGate()[100], 0.0f);
}

TEST (VoiceSet, HeldGatesAndVelocitiesLeftUnwrittenSoundAsWrittenEveryBlock)
{
    // A block in which a voice's gate or velocity holds one value leaves its buffer unwritten:
    // the envelopes take the value, or a shared block of 0 or 1. Against voices that write every
    // block's frames, bit for bit on both channels: a chord struck on a block's first frame
    // (velocity 127 too, a held 1), notes and releases inside blocks, retrigger (its envelopes
    // read the gate frame by frame), velocity reaching every envelope, unison with stereo phase,
    // calls growing longer while the first voice rests (its control work runs without events,
    // past the frames it last took them over), and a mono voice retriggered by legato notes.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> settings;
        bool poly = true;
    };
    const Case cases[] {
        { "table defaults", {} },
        { "mono, retrigger, legato notes at new velocities",
          { { P::Retrigger, 1 }, { P::VelocityAmpLevel, 60 }, { P::VelocityModEnvLevel, 100 } },
          false },
        { "retrigger, velocity to every envelope",
          { { P::Retrigger, 1 },
            { P::VelocityAmpLevel, 60 },
            { P::VelocityFiltersLevel, 100 },
            { P::VelocityModEnvLevel, 100 },
            { P::Filter1Envelope, 40 },
            { P::EnvAttack, 30 } } },
        { "unison 3, stereo phase", { { P::UnisonVoiceCount, 3 }, { P::Osc1StereoPhase, 90 }, { P::AmpRelease, 20 } } },
    };
    for (const std::size_t block : { 64, 37, 512 })
        for (const auto& c : cases)
        {
            VoiceRig unwritten (48000.0, 2), written (48000.0, 2);
            for (int v = 0; v < PolyAnalog::kVoices; ++v)
                written.voice (v).setPlainSignals (true);
            const int inside = (int) std::min<std::size_t> (20, block - 1);
            const auto outputs =
                renderBoth (unwritten, written,
                            [&] (VoiceRig& rig, const auto& keep)
                            {
                                rig.set (P::PolyMode, c.poly ? 1.0f : 0.0f);
                                for (const auto& [index, value] : c.settings)
                                    rig.set (index, value);
                                keep (rig.renderChannels (3 * block, block)); // the first voice rests
                                for (int k = 0; k < 6; ++k)
                                    rig.noteOn (48 + 5 * k, k == 2 ? 127 : 70 + 9 * k);
                                keep (rig.renderChannels (4 * block, block));
                                rig.noteOn (84, 127, inside);
                                rig.noteOff (53);
                                keep (rig.renderChannels (block, block));
                                rig.noteOn (53, 40, inside);
                                keep (rig.renderChannels (3 * block, block));
                                for (const int note : { 48, 53, 58, 63, 68, 73, 84 })
                                    rig.noteOff (note);
                                keep (rig.renderChannels (6000, block));
                                keep (rig.renderChannels (2 * block,
                                                          std::max<std::size_t> (block / 4, 1))); // silence, short calls
                                keep (rig.renderChannels (4096, 4096)); // then one long one
                                rig.noteOn (60, 127);
                                keep (rig.renderChannels (4 * block, block));
                            });
            ASSERT_GT (rms (outputs[0][0], 0, outputs[0][0].size()), 0.01f) << c.name;
            ASSERT_TRUE (sameChannels (outputs[0], outputs[1])) << c.name << ", block " << block;
            EXPECT_GT (unwritten.voicesTook (&MonoSynth::ShortcutCounts::heldSignalBlocks), 0u)
                << c.name << ", block " << block;
            EXPECT_EQ (written.voicesTook (&MonoSynth::ShortcutCounts::heldSignalBlocks), 0u)
                << c.name << ", block " << block;
        }
}

TEST (VoiceSet, AGlideHoldingOneNoteGivesThePitchItsSmoothersBufferWould)
{
    // A glide that holds its note (no ramp running) is added to the bend without going through
    // its smoother's buffer. Against voices that always take the buffer, bit for bit: notes that
    // jump, glide (mono legato) and arrive inside a call, events inside calls, a channel bend
    // moving underneath, a release and a note after silence.
    struct Case
    {
        bool poly;
        float glideMs;
        std::size_t block;
    };
    const Case cases[] = { { true, 0.0f, 64 },  { true, 5.0f, 37 },   { false, 0.0f, 512 },
                           { false, 3.0f, 64 }, { false, 20.0f, 37 }, { false, 3.0f, 512 } };
    for (const auto& c : cases)
    {
        VoiceRig shortcut, plain;
        for (auto* r : { &shortcut, &plain })
        {
            r->set (P::PolyMode, c.poly ? 1.0f : 0.0f);
            r->set (P::Glide, c.glideMs);
            r->set (P::AmpRelease, 5);
        }
        for (int v = 0; v < PolyAnalog::kVoices; ++v)
            plain.voice (v).setPlainGlide (true);

        const std::size_t at = std::min<std::size_t> (10, c.block - 1);
        const auto bend = [] (VoiceRig& r, float semitones)
        {
            float bends[16] {};
            bends[0] = semitones;
            r.voices.getMpeChannelBank().postPitchBends (bends);
        };
        // Each step plays the same events in both rigs, then compares a few calls.
        const std::function<void (VoiceRig&)> steps[] = {
            [&] (VoiceRig& r) { r.noteOn (60, 100, (int) at); },
            [&] (VoiceRig& r) { r.noteOn (67, 90, (int) at); },
            [&] (VoiceRig& r) { bend (r, 1.5f); },
            [&] (VoiceRig& r) { r.noteOff (67); },
            [&] (VoiceRig& r) { r.noteOn (55, 80); },
            [&] (VoiceRig& r)
            {
                r.noteOff (60);
                r.noteOff (55);
            },
            [] (VoiceRig&) {}, // silence: the next note starts at its own pitch
            [&] (VoiceRig& r)
            {
                bend (r, -0.5f);
                r.noteOn (72, 100, (int) at);
            },
        };
        int call = 0;
        for (const auto& step : steps)
        {
            step (shortcut);
            step (plain);
            for (int k = 0; k < 12; ++k, ++call)
            {
                const auto heard = shortcut.render (c.block, c.block);
                const auto expected = plain.render (c.block, c.block);
                ASSERT_EQ (heard, expected) << "poly " << c.poly << ", glide " << c.glideMs << ", call " << call;
                for (int v = 0; v < PolyAnalog::kVoices; ++v)
                    for (std::size_t i = 0; i < c.block; ++i)
                        ASSERT_EQ (shortcut.voice (v).getPitch()[i], plain.voice (v).getPitch()[i])
                            << "poly " << c.poly << ", glide " << c.glideMs << ", block " << c.block << ", call "
                            << call << ", voice " << v << ", frame " << i;
            }
        }
        EXPECT_GT (shortcut.voicesTook (&MonoSynth::ShortcutCounts::heldGlideSpans), 0u)
            << "poly " << c.poly << ", glide " << c.glideMs;
        EXPECT_EQ (plain.voicesTook (&MonoSynth::ShortcutCounts::heldGlideSpans), 0u)
            << "poly " << c.poly << ", glide " << c.glideMs;
    }
}
