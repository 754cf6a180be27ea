#include "e2e/HostedPexis.h"
#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

/*
    The offset a voice's sources put into its signal, as a host hears it through the built module:
    narrow pulses, hard sync, the ring product and a pulse width moved by an LFO, each a chord held
    for five seconds with filters, drive and effects off. The offset is the mean of the output from
    the first second on, in dBFS; the LFO's wobble, the level of the output's 1 Hz component.
*/
namespace
{
using Settings = std::map<std::string, float>;

constexpr float saw = 0.666667f, pulse = 1.0f; // the waveform morph's positions

// The module with every host parameter at its default but those given (plain values), restored
// as a host restores a project, prepared at `rate`.
std::unique_ptr<juce::AudioPluginInstance> instanceWith (double rate, const Settings& settings, int block)
{
    auto plugin = HostedPexis::create (rate, block);
    if (plugin == nullptr)
        return nullptr;
    Settings values { { "Filter1State", 0.0f }, { "Filter2State", 0.0f }, { "DriveState", 0.0f },
                      { "DelayState", 0.0f },   { "ReverbState", 0.0f },  { "MotionSeqState", 0.0f },
                      { "AmpAttack", 0.0f },    { "AmpSustain", 1.0f },   { "AmpRelease", 1.0f },
                      { "PolyMode", 1.0f } };
    for (const auto& [id, value] : settings)
        values[id] = value;
    HostedPexis::restoreValues (*plugin, values);
    plugin->prepareToPlay (rate, block);
    return plugin;
}

struct NoteEvent
{
    int64_t frame;
    int note;
    bool on;
};

// The left channel of `frames` frames in host blocks of `block`, the events at their frames.
std::vector<float> play (juce::AudioPluginInstance& plugin, const std::vector<NoteEvent>& events, int64_t frames,
                         int block)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int64_t position = 0; position < frames; position += block)
    {
        juce::MidiBuffer midi;
        for (const auto& e : events)
            if (e.frame >= position && e.frame < position + block)
                midi.addEvent (e.on ? juce::MidiMessage::noteOn (1, e.note, (juce::uint8) 100)
                                    : juce::MidiMessage::noteOff (1, e.note),
                               (int) (e.frame - position));
        buffer.clear();
        plugin.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    out.resize ((std::size_t) frames);
    return out;
}

std::vector<NoteEvent> chordHeld (std::initializer_list<int> notes)
{
    std::vector<NoteEvent> events;
    for (int note : notes)
        events.push_back ({ 0, note, true });
    return events;
}

double dbfs (double x) { return 20.0 * std::log10 (std::abs (x) + 1.0e-30); }

double meanOf (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += x[i];
    return sum / (double) (to - from);
}

double rmsOf (const std::vector<float>& x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}

// The amplitude of the component at `hz` over [from, to), through a Hann window.
double amplitudeAt (const std::vector<float>& x, double rate, double hz, std::size_t from, std::size_t to)
{
    const auto n = (double) (to - from);
    double re = 0.0, im = 0.0, weight = 0.0;
    for (std::size_t i = from; i < to; ++i)
    {
        const double k = (double) (i - from);
        const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * k / n);
        const double phase = 2.0 * M_PI * hz * k / rate;
        re += w * x[i] * std::cos (phase);
        im -= w * x[i] * std::sin (phase);
        weight += w;
    }
    return 2.0 * std::hypot (re, im) / weight;
}

struct Patch
{
    const char* name;
    Settings settings;
};

const std::vector<Patch>& offsetPatches()
{
    static const std::vector<Patch> patches {
        { "pulse 10 % duty",
          { { "Osc1Waveform", pulse }, { "Osc2Waveform", pulse }, { "Osc1SquareDuty", 0.1f }, { "Osc2SquareDuty", 0.1f } } },
        { "pulse 1 % duty",
          { { "Osc1Waveform", pulse },
            { "Osc2Waveform", pulse },
            { "Osc1SquareDuty", 0.01f },
            { "Osc2SquareDuty", 0.01f } } },
        { "hard sync +7",
          { { "Osc1Waveform", saw },
            { "Osc2Waveform", saw },
            { "OscHardSync", 1.0f },
            { "Osc2Tune", 7.0f },
            { "OscMix", 100.0f } } },
        { "ring saw x saw, octave",
          { { "Osc1Waveform", saw },
            { "Osc2Waveform", saw },
            { "RingLevel", 100.0f },
            { "OscMix", 100.0f },
            { "Osc2Tune", 12.0f } } },
        { "ring saw x saw, equal pitches",
          { { "Osc1Waveform", saw }, { "Osc2Waveform", saw }, { "RingLevel", 100.0f }, { "OscMix", 100.0f } } },
    };
    return patches;
}
} // namespace

TEST (HostedDcBlocking, NoPatchThatMakesAnOffsetLeavesItAtTheOutput)
{
    // Before, these chords carried from -16 to +4 dBFS of DC at the output. Each must now leave
    // less than -60 dBFS, and still sound; at two rates and at host blocks that do and do not
    // divide the frames.
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& patch : offsetPatches())
            for (const int block : { 512, 61 })
            {
                auto plugin = instanceWith (rate, patch.settings, block);
                ASSERT_NE (plugin, nullptr);
                const auto frames = (int64_t) (5.0 * rate);
                const auto out = play (*plugin, chordHeld ({ 48, 52, 55, 60 }), frames, block);
                const auto from = (std::size_t) rate, to = (std::size_t) frames;
                const double offset = dbfs (meanOf (out, from, to)), level = dbfs (rmsOf (out, from, to));
                EXPECT_LT (offset, -60.0) << patch.name << " at " << rate << " Hz, blocks of " << block;
                EXPECT_GT (level, -30.0) << patch.name << " at " << rate << " Hz, blocks of " << block;
                if (block == 512)
                    std::printf ("[ figures  ] %-30s %6.0f Hz: DC %6.1f dBFS, RMS %6.1f dBFS\n", patch.name, rate,
                                 offset, level);
            }
}

TEST (HostedDcBlocking, AnLfoOnPulseWidthLeavesLittleOfItsWobble)
{
    // LFO 1 at 1 Hz moving oscillator 1's pulse width by 10 %: the pulse's offset swings at 1 Hz,
    // which reached the output at -19 dBFS. What is left of that swing must be as far below
    // hearing as a held offset is: under -60 dBFS.
    const int destination = getModulationDestinationTable (1).indexOf ("Osc1PW");
    ASSERT_GE (destination, 0);
    const Settings settings {
        { "Osc1Waveform", pulse }, { "OscMix", 0.0f },       { "Lfo1Destination1", (float) destination },
        { "Lfo1Amount1", 10.0f },  { "Lfo1SyncMode", 1.0f }, { "Lfo1FreeRate", 1.0f }
    };
    for (const double rate : { 44100.0, 48000.0 })
    {
        auto plugin = instanceWith (rate, settings, 512);
        ASSERT_NE (plugin, nullptr);
        const auto frames = (int64_t) (5.0 * rate);
        const auto out = play (*plugin, chordHeld ({ 48, 52, 55, 60 }), frames, 512);
        const auto from = (std::size_t) rate, to = (std::size_t) frames;
        const double wobble = dbfs (amplitudeAt (out, rate, 1.0, from, to)), offset = dbfs (meanOf (out, from, to));
        EXPECT_LT (wobble, -60.0) << rate;
        EXPECT_LT (offset, -60.0) << rate;
        EXPECT_GT (dbfs (rmsOf (out, from, to)), -30.0) << rate;
        std::printf ("[ figures  ] LFO on pulse width %6.0f Hz: 1 Hz wobble %6.1f dBFS, DC %6.1f dBFS\n", rate, wobble,
                     offset);
    }
}

TEST (HostedDcBlocking, SinesFromTwentyHertzUpKeepTheirLevel)
{
    // The blocker bends nothing a listener hears: a sine's level at notes from 20.6 Hz up lies
    // within 0.1 % (-60 dB) of an A4's, through the module, at both rates.
    for (const double rate : { 44100.0, 48000.0 })
    {
        std::map<int, double> levels;
        for (const int note : { 16, 19, 24, 31, 36, 43, 69 })
        {
            auto plugin = instanceWith (rate, { { "OscMix", 0.0f } }, 512);
            ASSERT_NE (plugin, nullptr);
            const auto frames = (int64_t) (3.0 * rate);
            const auto out = play (*plugin, chordHeld ({ note }), frames, 512);
            // Over whole periods: a partial one would move a low note's RMS by more than 0.1 %.
            const double hz = 440.0 * std::pow (2.0, (note - 69) / 12.0);
            const auto length = (std::size_t) std::llround (std::floor (1.4 * hz) / hz * rate);
            levels[note] = rmsOf (out, (std::size_t) frames - length, (std::size_t) frames);
        }
        for (const auto& [note, level] : levels)
            EXPECT_NEAR (level / levels[69], 1.0, 1.0e-3) << "note " << note << " at " << rate;
    }
}

TEST (HostedDcBlocking, ARetriggeredVoiceGoesOnWithoutAThumpAndANoteFromRestStartsAfresh)
{
    // Mono, retrigger on, one pulse of 10 % duty: the voice's offset is -8 dBFS. A new key taken
    // over by the sounding voice keeps the blocker's memory, which holds that offset: no tenth of
    // a second around it carries more than -30 dBFS of DC (cleared there, the offset would come
    // back whole and fade, a thump). A poly voice's note played again after the voice came to
    // rest starts as its first did, bit for bit: nothing of the last note's offset is left.
    Settings settings { { "PolyMode", 0.0f }, { "Retrigger", 1.0f },      { "Osc1Waveform", pulse },
                        { "OscMix", 0.0f },   { "Osc1SquareDuty", 0.1f }, { "AmpRelease", 0.05f } };
    for (const double rate : { 44100.0, 48000.0 })
    {
        const auto at = [rate] (double seconds) { return (int64_t) (seconds * rate); };
        {
            auto plugin = instanceWith (rate, settings, 512);
            ASSERT_NE (plugin, nullptr);
            const std::vector<NoteEvent> events { { 0, 48, true }, { at (1.0), 55, true } };
            const auto out = play (*plugin, events, at (2.0), 512);
            const auto tenth = (std::size_t) at (0.1);
            for (std::size_t from = (std::size_t) at (0.5); from + tenth <= out.size(); from += tenth / 2)
                EXPECT_LT (dbfs (meanOf (out, from, from + tenth)), -30.0)
                    << "from " << (double) from / rate << " s at " << rate;
        }
        settings["PolyMode"] = 1.0f;
        auto plugin = instanceWith (rate, settings, 512);
        ASSERT_NE (plugin, nullptr);
        const std::vector<NoteEvent> events { { 0, 48, true }, { at (1.0), 48, false }, { at (2.0), 48, true } };
        const auto out = play (*plugin, events, at (2.5), 512);
        const auto start = (std::size_t) at (2.0), length = (std::size_t) at (0.5);
        EXPECT_EQ (std::memcmp (out.data(), out.data() + start, length * sizeof (float)), 0) << rate;
        EXPECT_GT (dbfs (rmsOf (out, start, start + length)), -30.0);
        settings["PolyMode"] = 0.0f;
    }
}
