#include "testing/EngineScenarios.h"
#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <functional>
#include <string>
#include <vector>

/*
    The same MIDI at any host block size must give the same sound. The rig cuts each host block
    at its note events as the processor does, so the engine's calls begin wherever the blocks
    and the notes fall; nothing the engine does on a grid of its own (filter coefficients,
    parameter ramps, LFO phases, arpeggio steps, note starts) may count from a call's start.

    Each patch plays four seconds at 48 kHz in blocks of 1, 7, 64, 333, 512 and 4096 frames, the
    default preset's bass phrase or three held keys for the arpeggiator (whose steps then fall
    anywhere inside the calls); every render is compared with the 512-frame one.
*/
namespace
{
using namespace enginescenarios;
namespace P = ParameterIndex;

using Setup = std::function<void (EngineRig&)>;

struct Render
{
    std::vector<float> left, right;
};

enum class Play
{
    phrase,
    heldKeys,
    chords // scenario 3's chord struck twice, its keys let go one by one
};

// The chord at frame 0, its keys released 1237 frames apart from 1.25 s on (so the voices come to
// rest in different frames), struck again at 2.5 s.
std::vector<NoteAt> chordsStory()
{
    std::vector<NoteAt> events;
    for (const uint64_t start : { 0u, 120000u })
    {
        for (const int note : chordNotes)
            events.push_back ({ start, (uint8_t) note, 100 });
        if (start == 0)
            for (std::size_t k = 0; k < chordNotes.size(); ++k)
                events.push_back ({ 60000 + 1237 * k, (uint8_t) chordNotes[k], 0 });
    }
    return events;
}

// Posted after the first 4096 frames (a call boundary at every block size below that divides
// 4096), for ramps that run under the notes.
using Automation = std::function<void (EngineRig&)>;

Render render (const Setup& setup, Play play, uint64_t block, double seconds = 4.0, const Automation& automate = {})
{
    EngineRig rig (48000.0);
    rig.loadFactoryPreset (bassSequenceEntry);
    setup (rig);
    rig.setPlaying (true);
    PhrasePlayer player = play == Play::chords
                              ? PhrasePlayer (chordsStory(), (uint64_t) (seconds * rig.sampleRate), block)
                              : PhrasePlayer (rig.sampleRate, block);
    if (play == Play::heldKeys)
        for (int note : { 36, 43, 48 })
            rig.noteOn (note, 100);
    const auto frames = (std::size_t) (seconds * rig.sampleRate);
    Render r { std::vector<float> (frames), std::vector<float> (frames) };
    for (std::size_t done = 0; done < frames; done += block)
    {
        if (automate && done == 4096)
            automate (rig);
        if (play != Play::heldKeys)
            player.renderNext (rig);
        else
            rig.renderBlock (block);
        const auto n = std::min<std::size_t> (block, frames - done);
        std::copy_n (rig.left.data(), n, r.left.data() + done);
        std::copy_n (rig.right.data(), n, r.right.data() + done);
    }
    return r;
}

// Energy of the difference against the reference's energy, in dB (−inf when identical).
double differenceDb (const Render& reference, const Render& other)
{
    double difference = 0.0, energy = 0.0;
    const auto add = [&] (const std::vector<float>& x, const std::vector<float>& y)
    {
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            const double a = x[i], b = y[i];
            difference += (a - b) * (a - b);
            energy += a * a;
        }
    };
    add (reference.left, other.left);
    add (reference.right, other.right);
    return difference > 0.0 ? 10.0 * std::log10 (difference / energy) : -INFINITY;
}

int destinationRow (EngineRig& rig, int choiceParameter, const char* name)
{
    const auto* choice = rig.kernel.getParameterList().getParameter (choiceParameter);
    return choice != nullptr && choice->destinationTable != nullptr ? choice->destinationTable->indexOf (name) : -1;
}

void expectSameAtEveryBlockSize (const Setup& setup, Play play, const Automation& automate = {},
                                 std::initializer_list<uint64_t> blocks = { 1, 7, 64, 333, 4096 })
{
    const auto reference = render (setup, play, 512, 4.0, automate);
    double energy = 0.0;
    for (float x : reference.left)
        energy += (double) x * x;
    ASSERT_GT (energy, 1.0) << "the patch sounds";

    for (const uint64_t block : blocks)
    {
        const auto other = render (setup, play, block, 4.0, automate);
        const double db = differenceDb (reference, other);
        EXPECT_LT (db, -100.0) << "blocks of " << block << " against 512: " << db << " dB";
        ::testing::Test::RecordProperty ("differenceDbAtBlock" + std::to_string (block), std::to_string (db));
    }
}
} // namespace

TEST (BlockSizeIndependence, TheDefaultPresetsPhrase)
{
    expectSameAtEveryBlockSize ([] (EngineRig&) {}, Play::phrase);
}

TEST (BlockSizeIndependence, FilterEnvelopeLfosNoiseAndTheArpeggiator)
{
    expectSameAtEveryBlockSize (
        [] (EngineRig& rig)
        {
            rig.set (P::ArpeggiatorState, 1.0f);
            rig.set (P::ArpeggiatorSyncMode, 0.0f); // "Free"
            rig.set (P::ArpeggiatorFreeRate, 97.0f); // steps of 4656 frames: anywhere in the calls
            rig.set (P::ArpeggiatorGate, 50.0f);
            rig.set (P::ArpeggiatorOctaveRange, 1.0f);
            rig.set (P::Filter1Envelope, 60.0f);
            rig.set (P::NoiseLevel, 20.0f);
            rig.set (P::Lfo1Destination1, (float) destinationRow (rig, P::Lfo1Destination1, "Filter1Cutoff"));
            rig.set (P::Lfo1Amount1, 40.0f);
            rig.set (P::Lfo1FreeRate, 3.0f);
            rig.set (P::Lfo1Waveform, 4.0f); // square
            rig.set (P::Lfo2Destination1, (float) destinationRow (rig, P::Lfo2Destination1, "Pan"));
            rig.set (P::Lfo2Amount1, 60.0f);
            rig.set (P::Lfo2FreeRate, 0.7f);
        },
        Play::heldKeys);
}

TEST (BlockSizeIndependence, ThePolyArpeggiatorWithEachVoicesOwnRandomLfo)
{
    expectSameAtEveryBlockSize (
        [] (EngineRig& rig)
        {
            rig.set (P::PolyMode, 1.0f);
            rig.set (P::ArpeggiatorState, 1.0f);
            rig.set (P::ArpeggiatorPlayMode, 4.0f); // "Random"
            rig.set (P::ArpeggiatorFreeRate, 97.0f);
            rig.set (P::ArpeggiatorGate, 60.0f);
            rig.set (P::NoiseLevel, 20.0f);
            rig.set (P::Lfo1SyncMode, 2.0f); // "Trig": each voice's own, restarted by its notes
            rig.set (P::Lfo1Waveform, 5.0f); // random steps
            rig.set (P::Lfo1Destination1, (float) destinationRow (rig, P::Lfo1Destination1, "Filter1Cutoff"));
            rig.set (P::Lfo1Amount1, 40.0f);
            rig.set (P::Lfo1FreeRate, 7.0f);
        },
        Play::heldKeys);
}

TEST (BlockSizeIndependence, TwelveVoicesEachWithItsOwnLfosRoutedIntoEachOther)
{
    // Both LFOs in "Trig" on every voice of a chord, LFO 1 moving LFO 2's rate: the voices' own
    // LFOs are smoothed side by side in the blocks where no note event moves a velocity, one voice
    // at a time in the others, and a voice coming to rest stops its LFOs mid-block. Where the
    // blocks fall decides which way each block goes; the sound must not change.
    expectSameAtEveryBlockSize (
        [] (EngineRig& rig)
        {
            rig.set (P::PolyMode, 1.0f);
            rig.set (P::ArpeggiatorState, 0.0f);
            rig.set (P::MotionSeqState, 0.0f);
            rig.set (P::Filter2State, 1.0f);
            rig.set (P::AmpRelease, 40.0f);
            for (const int mode : { P::Lfo1SyncMode, P::Lfo2SyncMode })
                rig.set (mode, 2.0f); // "Trig"
            rig.set (P::Lfo1Waveform, 5.0f); // random steps
            rig.set (P::Lfo1FreeRate, 9.0f);
            rig.set (P::Lfo1Destination1, (float) destinationRow (rig, P::Lfo1Destination1, "Filter1Cutoff"));
            rig.set (P::Lfo1Amount1, 50.0f);
            rig.set (P::Lfo1Destination2, (float) destinationRow (rig, P::Lfo1Destination2, "Lfo2Rate"));
            rig.set (P::Lfo1Amount2, 40.0f);
            rig.set (P::Lfo2Waveform, 1.0f); // triangle
            rig.set (P::Lfo2FreeRate, 4.0f);
            rig.set (P::Lfo2Destination1, (float) destinationRow (rig, P::Lfo2Destination1, "Filter2Cutoff"));
            rig.set (P::Lfo2Amount1, -70.0f);
        },
        Play::chords);
}

TEST (BlockSizeIndependence, TwoFiltersInSeriesWithBothCutoffsJumping)
{
    // The second filter, behind the first and the drive, carries its integrators' outputs into
    // each new cutoff from the frame before its grid point, wherever the calls end; three voices
    // side by side.
    expectSameAtEveryBlockSize (
        [] (EngineRig& rig)
        {
            rig.set (P::PolyMode, 1.0f);
            rig.set (P::MotionSeqState, 0.0f);
            rig.set (P::Filter1Type, 1.0f); // high-pass
            rig.set (P::Filter1Resonance, 24.0f);
            rig.set (P::Filter2State, 1.0f);
            rig.set (P::Filter2Resonance, 24.0f);
            rig.set (P::PreFilter2Drive, 36.0f);
            rig.set (P::Filter2Envelope, 80.0f);
            rig.set (P::FilterDecay, 30.0f);
            rig.set (P::FilterSustain, 0.0f);
            rig.set (P::Lfo1Destination1, (float) destinationRow (rig, P::Lfo1Destination1, "Filter1Cutoff"));
            rig.set (P::Lfo2Destination1, (float) destinationRow (rig, P::Lfo2Destination1, "Filter2Cutoff"));
            for (const int amount : { P::Lfo1Amount1, P::Lfo2Amount1 })
                rig.set (amount, 100.0f);
            for (const int rate : { P::Lfo1FreeRate, P::Lfo2FreeRate })
                rig.set (rate, 10.0f);
            for (const int waveform : { P::Lfo1Waveform, P::Lfo2Waveform })
                rig.set (waveform, 4.0f); // square
        },
        Play::heldKeys);
}

TEST (BlockSizeIndependence, RampsAndRoutingsMovingTheOscillatorsAndTheEnvelopes)
{
    // An LFO sweeping oscillator 1's morph, and ramps posted under the phrase: oscillator 2's
    // morph and octave and the amp attack time, each over a quarter of a second, through notes
    // that start while they move.
    expectSameAtEveryBlockSize (
        [] (EngineRig& rig)
        {
            rig.set (P::Lfo1Destination1, (float) destinationRow (rig, P::Lfo1Destination1, "Osc1Wave"));
            rig.set (P::Lfo1Amount1, 60.0f);
            rig.set (P::Lfo1FreeRate, 3.0f);
            rig.set (P::OscMix, 50.0f);
        },
        Play::phrase,
        [] (EngineRig& rig)
        {
            rig.kernel.setParameter (P::Osc2Waveform, 1.0f, 12000);
            rig.kernel.setParameter (P::Osc2Octave, 2.0f, 12000);
            rig.kernel.setParameter (P::AmpAttack, 60.0f, 12000);
        },
        { 1, 64, 4096 });
}

TEST (BlockSizeIndependence, EnvelopeTimesAndSustainsRampingUnderThePhrase)
{
    // The envelopes skip scanning a time or sustain that holds through the block: ramps that
    // start under sounding notes and end a quarter of a second later must still be followed
    // frame by frame, whatever the calls.
    expectSameAtEveryBlockSize ([] (EngineRig& rig) { rig.set (P::AmpRelease, 300.0f); }, Play::phrase,
                                [] (EngineRig& rig)
                                {
                                    rig.kernel.setParameter (P::AmpDecay, 900.0f, 12000);
                                    rig.kernel.setParameter (P::AmpSustain, 0.2f, 12000);
                                    rig.kernel.setParameter (P::AmpRelease, 40.0f, 12000);
                                    rig.kernel.setParameter (P::FilterDecay, 30.0f, 12000);
                                    rig.kernel.setParameter (P::FilterSustain, 0.9f, 12000);
                                },
                                { 1, 64, 4096 });
}

TEST (BlockSizeIndependence, BendsGlidesAndRoutingsArrivingAtANoteThatHeldItsPitch)
{
    // A voice takes its note pitch as one number through a block while nothing can move it: each
    // way a pitch starts moving under sounding notes must still be followed frame by frame, or
    // the calls that cover its start would hold the note where it was at their first frame.
    struct Case
    {
        const char* name;
        Play play;
        std::function<void (EngineRig&)> setup;
        Automation automate;
    };
    const Case cases[] {
        { "the pitch wheel", Play::heldKeys, [] (EngineRig& rig) { rig.set (P::PitchBend, 12.0f); },
          [] (EngineRig& rig) { rig.midi (0xe0, 0x00, 0x70); } },
        { "a master detune ramp", Play::heldKeys, [] (EngineRig&) {},
          [] (EngineRig& rig) { rig.kernel.setParameter (P::MasterDetune, 0.9f, 12000); } },
        { "a glide to a new key", Play::heldKeys,
          [] (EngineRig& rig)
          {
              rig.set (P::PolyMode, 0.0f);
              rig.set (P::Glide, 80.0f);
          },
          [] (EngineRig& rig) { rig.noteOn (55); } },
        { "an LFO routed into the pitch",
          Play::heldKeys,
          [] (EngineRig& rig)
          {
              const int row = destinationRow (rig, P::Lfo1Destination1, "Pitch");
              ASSERT_GE (row, 0);
              rig.set (P::Lfo1Destination1, (float) row);
              rig.set (P::Lfo1Amount1, 30.0f);
              rig.set (P::Lfo1FreeRate, 3.0f);
          },
          {} },
        { "a vibrato amount ramp", Play::heldKeys, [] (EngineRig&) {},
          [] (EngineRig& rig) { rig.kernel.setParameter (P::VibratoAmount, 3.0f, 12000); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectSameAtEveryBlockSize (c.setup, c.play, c.automate, { 64, 4096 });
    }
}
