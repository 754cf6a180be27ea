#include "e2e/HostedPexis.h"
#include "e2e/PresetAudition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

/*
    The built module, driven as a host drives it, sounds the same at every block size: the same
    MIDI at the same frames and a transport that runs from bar 1 give the same samples whether
    the host asks for 1, 64, 333, 512 or 4096 frames at a time. The module starts on its default
    preset; the second case switches its arpeggiator on over three held keys, so that its steps
    fall anywhere inside the host's blocks. The third plays chords under moving controllers,
    sent as a DAW sends them to a VST3 module (DawHost): each acts at its own frame. The fourth
    plays hard-synced notes, whose restarts fade over frames that run into the next block.
*/
namespace
{
constexpr double kRate = 48000.0;

using Notes = std::vector<std::pair<int64_t, juce::MidiMessage>>;

// Both channels, interleaved, of `frames` frames played in host blocks of `block` over a running
// 120 BPM transport.
std::vector<float> play (int block, const Notes& notes, bool arpeggiate, int64_t frames)
{
    auto plugin = HostedPexis::create (kRate, block);
    if (plugin == nullptr)
        return {};
    if (arpeggiate)
        if (auto* p = HostedPexis::findParameter (*plugin, "ArpeggiatorState"))
            p->setValueNotifyingHost (1.0f);
    PresetAudition::Phrase phrase;
    for (const auto& [frame, message] : notes)
        phrase.events.push_back ({ frame, message });
    phrase.frames = frames;
    return PresetAudition::play (*plugin, phrase, kRate, block);
}

void expectSameAtEveryBlockSize (const Notes& notes, bool arpeggiate, int64_t frames)
{
    const auto reference = play (512, notes, arpeggiate, frames);
    ASSERT_FALSE (reference.empty());
    double energy = 0.0;
    for (float x : reference)
        energy += (double) x * x;
    ASSERT_GT (energy, 1.0) << "it sounds";

    for (const int block : { 1, 64, 333, 4096 })
    {
        const auto other = play (block, notes, arpeggiate, frames);
        double difference = 0.0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            difference += ((double) other[i] - reference[i]) * ((double) other[i] - reference[i]);
        EXPECT_EQ (difference, 0.0) << "blocks of " << block
                                    << " against 512: " << 10.0 * std::log10 (difference / energy) << " dB";
    }
}
} // namespace

TEST (HostedBlockSizes, TheDefaultPresetPlaysTheSameBassLineAtEveryBlockSize)
{
    // Sixteenths at 120 BPM (6000 frames), each held for 3600 frames.
    const int line[] { 36, 36, 48, 36, 39, 36, 46, 36, 36, 43, 36, 48, 41, 36, 39, 34 };
    Notes notes;
    for (int i = 0; i < 16; ++i)
    {
        notes.push_back ({ i * 6000, juce::MidiMessage::noteOn (1, line[i], (juce::uint8) (i % 4 == 0 ? 110 : 84)) });
        notes.push_back ({ i * 6000 + 3600, juce::MidiMessage::noteOff (1, line[i]) });
    }
    expectSameAtEveryBlockSize (notes, false, 110000);
}

TEST (HostedBlockSizes, TheArpeggiatorOverHeldKeysPlaysTheSameAtEveryBlockSize)
{
    Notes notes;
    for (int note : { 36, 43, 48 })
        notes.push_back ({ 100, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    expectSameAtEveryBlockSize (notes, true, 110000);
}

namespace
{
// Both channels, interleaved, of `frames` frames played through DawHost in blocks whose lengths
// `nextBlock` gives, with the parameters set (by their texts) in the first block.
std::vector<float> playAsDaw (const std::function<int()>& nextBlock, int maximumBlock, const Notes& events,
                              const std::vector<std::pair<juce::String, juce::String>>& settings, int64_t frames)
{
    auto plugin = HostedPexis::create (kRate, maximumBlock);
    if (plugin == nullptr)
        return {};
    plugin->setNonRealtime (true);
    plugin->prepareToPlay (kRate, maximumBlock);
    DawHost host (*plugin, kRate);
    EXPECT_TRUE (host.isValid());
    for (const auto& [id, text] : settings)
        EXPECT_TRUE (host.setParameterText (id, text)) << id;

    std::vector<float> out;
    out.reserve ((std::size_t) frames * 2);
    juce::AudioBuffer<float> buffer (2, maximumBlock);
    for (int64_t position = 0; position < frames;)
    {
        const int block = (int) std::min<int64_t> (nextBlock(), frames - position);
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : events)
            if (frame >= position && frame < position + block)
                midi.addEvent (message, (int) (frame - position));
        buffer.setSize (2, block, false, false, true);
        buffer.clear();
        host.process (buffer, midi, position);
        for (int i = 0; i < block; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
        position += block;
    }
    plugin->releaseResources();
    return out;
}

using Settings = std::vector<std::pair<juce::String, juce::String>>;

// Plays the events in blocks of 512, then in blocks of each listed length and of random lengths
// 1..1500 (from `seed`); every other blocking must give the first one's output bit for bit.
void expectBitIdenticalToBlocksOf512 (const Notes& events, const Settings& settings, int64_t frames,
                                      std::initializer_list<int> lengths, unsigned seed)
{
    const auto reference = playAsDaw ([] { return 512; }, 512, events, settings, frames);
    ASSERT_EQ (reference.size(), (std::size_t) frames * 2);
    double energy = 0.0;
    for (float x : reference)
        energy += (double) x * x;
    ASSERT_GT (energy, 1.0) << "it sounds";

    std::mt19937 random (seed);
    std::vector<std::pair<juce::String, std::function<int()>>> blockings;
    for (const int length : lengths)
        blockings.push_back ({ juce::String (length), [length] { return length; } });
    blockings.push_back ({ "random 1..1500", [&random] { return 1 + (int) (random() % 1500); } });
    for (const auto& [name, blocking] : blockings)
    {
        const auto other = playAsDaw (blocking, 4096, events, settings, frames);
        ASSERT_EQ (other.size(), reference.size()) << name;
        double difference = 0.0, peak = 0.0;
        for (std::size_t i = 0; i < reference.size(); ++i)
        {
            const double d = (double) other[i] - reference[i];
            difference += d * d;
            peak = std::max (peak, std::abs (d));
        }
        EXPECT_EQ (difference, 0.0) << "blocks of " << name << " against 512: difference "
                                    << 10.0 * std::log10 (difference / energy) << " dB, peak "
                                    << 20.0 * std::log10 (peak) << " dBFS";
    }
}
} // namespace

TEST (HostedBlockSizes, ControllersMovingUnderChordsPlayTheSameAtEveryBlockSize)
{
    // Two 6-note chords, 1 s each at 48 kHz: the first on the master channel under the pitch
    // bend (every 30 ms, fine byte included), the mod wheel, channel pressure, controllers 113
    // and 114 and the sustain pedal, which holds it past its note-offs; the second one note per
    // member channel, each with its own bend, pressure, timbre and controller 75. Nothing falls
    // on a block boundary of any size played.
    Notes events;
    const auto at = [&events] (int64_t frame, juce::MidiMessage m) { events.push_back ({ frame, m }); };
    at (37, juce::MidiMessage::controllerEvent (1, 64, 127));
    for (int k = 0; k < 6; ++k)
        at (101, juce::MidiMessage::noteOn (1, 48 + 4 * k - (k > 2 ? 1 : 0), (juce::uint8) 100));
    for (int k = 0; k < 6; ++k)
        at (24011, juce::MidiMessage::noteOff (1, 48 + 4 * k - (k > 2 ? 1 : 0)));
    at (38123, juce::MidiMessage::controllerEvent (1, 64, 0));
    for (int k = 0; k < 32; ++k)
    {
        const int64_t frame = 613 + k * 1440 + (k * 7) % 13;
        at (frame, juce::MidiMessage::pitchWheel (1, (0x2000 + (k % 2 == 0 ? 1 : -1) * (k * 497 % 0x1fff)) & 0x3fff));
        at (frame + 331, juce::MidiMessage::controllerEvent (1, 1, (k * 37) % 128));
        at (frame + 517, juce::MidiMessage::channelPressureChange (1, (k * 53) % 128));
        at (frame + 719, juce::MidiMessage::controllerEvent (1, k % 2 == 0 ? 113 : 114, (k * 29) % 128));
    }
    for (int ch = 2; ch <= 7; ++ch)
    {
        const int64_t start = 48000 + 211 * ch;
        at (start, juce::MidiMessage::pitchWheel (ch, 0x2000 + 600 * (ch - 4)));
        at (start, juce::MidiMessage::noteOn (ch, 50 + 3 * ch, (juce::uint8) (70 + 7 * ch)));
        for (int k = 1; k < 12; ++k)
        {
            const int64_t frame = start + k * 1733 + ch * 19;
            at (frame, juce::MidiMessage::pitchWheel (ch, 0x2000 + (k * 811 * ch) % 0x1800));
            at (frame + 241, juce::MidiMessage::channelPressureChange (ch, (k * 23 + ch * 11) % 128));
            at (frame + 577, juce::MidiMessage::controllerEvent (ch, 74, (k * 41 + ch) % 128));
            at (frame + 901, juce::MidiMessage::controllerEvent (ch, 75, (k * 13 + ch * 5) % 128));
        }
        at (start + 24000 + ch * 97, juce::MidiMessage::noteOff (ch, 50 + 3 * ch));
    }
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    // Poly, with pressure on the level and timbre on filter 1, so that every controller is heard.
    const Settings settings {
        { "PolyMode", "On" },       { "PressureDestination", "Volume" },
        { "PressureAmount", "50" }, { "TimbreDestination", "Filter1Cutoff" },
        { "TimbreAmount", "100" },  { "PitchBend", "12" },
    };
    constexpr int64_t frames = 2 * 48000;

    expectBitIdenticalToBlocksOf512 (events, settings, frames, { 1, 7, 64, 333, 4096 }, 45);
}

// A bend on every frame, the mod wheel every 5 frames and pressure every 7 under a 6-note
// chord, with notes struck and released inside the stream: the processor takes such a stream in
// batches at the engine's controller spacing, and where each batch acts must not depend on where
// the host's blocks end.
TEST (HostedBlockSizes, ADenseControllerStreamPlaysTheSameAtEveryBlockSize)
{
    Notes events;
    const auto at = [&events] (int64_t frame, juce::MidiMessage m) { events.push_back ({ frame, m }); };
    for (int k = 0; k < 6; ++k)
        at (101 + 3 * k, juce::MidiMessage::noteOn (1, 48 + 4 * k - (k > 2 ? 1 : 0), (juce::uint8) 100));
    for (int64_t frame = 200; frame < 30000; ++frame)
    {
        at (frame, juce::MidiMessage::pitchWheel (1, (int) (0x2000 + 3000.0 * std::sin ((double) frame * 0.0007))));
        if (frame % 5 == 0)
            at (frame, juce::MidiMessage::controllerEvent (1, 1, (int) ((frame / 5) % 128)));
        if (frame % 7 == 3)
            at (frame, juce::MidiMessage::channelPressureChange (1, (int) ((frame / 7 * 3) % 128)));
    }
    at (9001, juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90));
    at (17003, juce::MidiMessage::noteOff (1, 72));
    for (int k = 0; k < 6; ++k)
        at (24011 + k, juce::MidiMessage::noteOff (1, 48 + 4 * k - (k > 2 ? 1 : 0)));
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    const Settings settings {
        { "PolyMode", "On" },
        { "PressureDestination", "Volume" },
        { "PressureAmount", "50" },
        { "PitchBend", "12" },
    };
    expectBitIdenticalToBlocksOf512 (events, settings, 36000, { 1, 7, 64, 333, 4096 }, 47);
}

// Hard-synced oscillator 2 fades each restart in over 24 frames, carried across the host's
// blocks: high notes (restarts closer than the fade is long) under a moving bend, in unison with
// a stereo phase, so every slot keeps its own fades, cut anywhere. Half of it is the ring
// product, whose read of oscillator 2 fades the same restarts from the same fades.
TEST (HostedBlockSizes, HardSyncPlaysTheSameAtEveryBlockSize)
{
    Notes events;
    const auto at = [&events] (int64_t frame, juce::MidiMessage m) { events.push_back ({ frame, m }); };
    const int chord[] { 45, 79, 98, 112 };
    for (int k = 0; k < 4; ++k)
    {
        at (101 + 977 * k, juce::MidiMessage::noteOn (1, chord[k], (juce::uint8) 100));
        at (30011 + 1013 * k, juce::MidiMessage::noteOff (1, chord[k]));
    }
    for (int k = 0; k < 40; ++k)
        at (613 + k * 1117,
            juce::MidiMessage::pitchWheel (1, (0x2000 + (k % 2 == 0 ? 1 : -1) * (k * 497 % 0x1fff)) & 0x3fff));
    std::stable_sort (events.begin(), events.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    const Settings settings {
        { "PolyMode", "On" },        { "OscHardSync", "On" }, { "Osc2Tune", "7" },   { "UnisonVoiceCount", "2" },
        { "Osc2StereoPhase", "90" }, { "PitchBend", "12" },   { "RingLevel", "50" },
    };
    constexpr int64_t frames = 48000;

    expectBitIdenticalToBlocksOf512 (events, settings, frames, { 1, 7, 333, 4096 }, 46);
}

// A mono patch rests between its phrases, and what it hears while it rests (a pedal lifted with
// no key down, a bend, the mod wheel) must not leave its voice somewhere that depends on how the
// host cut those blocks: its next note starts as a fresh voice's would. Each sound plays a short
// phrase after 0.1 s of silence: legato steps under a glide, a retriggered note, controllers
// and a pedal worked in the rests between notes; the start-up sound plays notes alone. The same
// phrase in poly mode is the check that the two modes keep the same promise.
TEST (HostedBlockSizes, MonoAndPolyPatchesPlayTheSameAtEveryBlockSizeAfterRests)
{
    Notes phrase;
    const auto at = [&phrase] (int64_t frame, juce::MidiMessage m) { phrase.push_back ({ frame, m }); };
    at (4801, juce::MidiMessage::noteOn (1, 45, (juce::uint8) 100));
    at (9377, juce::MidiMessage::noteOn (1, 52, (juce::uint8) 90)); // legato: glides, no new attack
    at (11003, juce::MidiMessage::noteOff (1, 45));
    at (15511, juce::MidiMessage::noteOn (1, 57, (juce::uint8) 80));
    at (17123, juce::MidiMessage::noteOff (1, 57)); // back to 52, gliding
    at (21337, juce::MidiMessage::noteOff (1, 52));
    // A rest worked with a pedal, a bend and the wheel, no key down.
    at (26171, juce::MidiMessage::controllerEvent (1, 64, 127));
    at (27919, juce::MidiMessage::pitchWheel (1, 0x2400));
    at (29333, juce::MidiMessage::controllerEvent (1, 1, 70));
    at (31007, juce::MidiMessage::controllerEvent (1, 64, 0));
    at (33301, juce::MidiMessage::pitchWheel (1, 0x2000));
    at (37777, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110));
    at (40009, juce::MidiMessage::noteOff (1, 48));
    at (40009, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 70)); // struck again at once
    at (46203, juce::MidiMessage::noteOff (1, 48));
    at (52999, juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100));
    at (56011, juce::MidiMessage::noteOff (1, 40));
    std::stable_sort (phrase.begin(), phrase.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    Notes notesOnly;
    for (const auto& e : phrase)
        if (e.second.isNoteOnOrOff())
            notesOnly.push_back (e);

    const Settings saw { { "Osc1Waveform", "0.6667" }, { "OscMix", "0" },     { "Glide", "80ms" },
                         { "Retrigger", "On" },        { "PitchBend", "12" }, { "VibratoAmount", "0" } };
    struct Case
    {
        const char* name;
        const Notes* events;
        Settings settings;
    };
    const auto with = [] (Settings s, const char* mode)
    {
        s.push_back ({ "PolyMode", mode });
        return s;
    };
    const Case cases[] {
        { "the start-up sound, notes only", &notesOnly, {} },
        { "a plain saw, mono", &phrase, with (saw, "Off") },
        { "a plain saw, poly", &phrase, with (saw, "On") },
        { "the start-up sound, poly", &phrase, { { "PolyMode", "On" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectBitIdenticalToBlocksOf512 (*c.events, c.settings, 60000, { 1, 7, 64, 333, 4096 }, 48);
    }
}

// The ring product's bands follow both oscillators' frequencies frame by frame: cross-mod moves
// oscillator 2's every frame, and bands taken from each block's first frame put a product
// 23 dB apart between blocks of 512 and any other (the free pair; 12 dB synced).
TEST (HostedBlockSizes, RingModulationUnderCrossModulationPlaysTheSameAtEveryBlockSize)
{
    Notes events;
    const auto at = [&events] (int64_t frame, juce::MidiMessage m) { events.push_back ({ frame, m }); };
    const int line[] { 57, 93, 69, 105 };
    for (int k = 0; k < 4; ++k)
    {
        at (101 + 9001 * k, juce::MidiMessage::noteOn (1, line[k], (juce::uint8) 100));
        at (8201 + 9001 * k, juce::MidiMessage::noteOff (1, line[k]));
    }
    for (const char* sync : { "Off", "On" })
    {
        const Settings settings {
            { "OscHardSync", sync }, { "Osc2Octave", "1" }, { "Osc2Tune", "7" },
            { "RingLevel", "100" },  { "OscMix", "100" },   { "OscXMod", "80" },
        };
        expectBitIdenticalToBlocksOf512 (events, settings, 40000, { 1, 7, 333, 4096 }, 46);
    }
}
