#include "e2e/HostedPexis.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

/*
    Playing the built module as a host does, and judging only what comes out of it. Every
    parameter is set to its table default, and each voice is made a pure sine (oscillator 1 alone, filter, drive and effects off), so the pitch of a
    single voice can be read from its zero crossings and the presence of each of several notes
    from a windowed DFT at that note's frequency.
*/
namespace
{
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;

double hzOfNote (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
double noteOfHz (double hz) { return 69.0 + 12.0 * std::log2 (hz / 440.0); }

class HostedSession
{
public:
    explicit HostedSession (bool poly)
    {
        plugin = HostedPexis::create (kRate, kBlock);
        if (plugin == nullptr)
            return;
        // The module starts on a shipped sound; every parameter goes back to its table default.
        for (auto* p : table.getHostParameters())
            set (p->id.c_str(), p->defaultValue);
        for (const char* id : { "DriveState", "BitCrusherState", "TremoloState", "DelayState", "ReverbState",
                                "ArpeggiatorState", "MotionSeqState", "Filter1State" })
            set (id, 0.0f);
        set ("OscMix", 0.0f);
        set ("AmpDecay", 10.0f); // the level sits on the sustain within 0.1 s of a press
        set ("PolyMode", poly ? 1.0f : 0.0f);
        plugin->prepareToPlay (kRate, kBlock);
    }

    ~HostedSession()
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool ok() const { return plugin != nullptr; }

    // Sets a plain value the way a host does (its normalised value); returns the plain value the
    // module will actually use after the host's quantisation.
    float set (const char* id, float plain)
    {
        const Parameter* entry = nullptr;
        for (auto* p : table.getHostParameters())
            if (p->id == id)
                entry = p;
        auto* hosted = HostedPexis::findParameter (*plugin, id);
        EXPECT_TRUE (entry != nullptr && hosted != nullptr) << id;
        if (entry == nullptr || hosted == nullptr)
            return plain;

        float normalised;
        if (entry->type == ParameterType::Switch)
            normalised = plain != 0.0f ? 1.0f : 0.0f;
        else if (entry->hasMapping() && entry->type != ParameterType::Integer)
            normalised = entry->plainToHostNormalised (plain);
        else
            normalised = (plain - entry->minimum) / (entry->maximum - entry->minimum);
        hosted->setValueNotifyingHost (normalised);
        return entry->hasMapping() && entry->type != ParameterType::Integer
                   ? entry->hostNormalisedToPlain (hosted->getValue())
                   : plain;
    }

    // Queues a MIDI message at an absolute frame (at or after the current position).
    void at (int64_t frame, const juce::MidiMessage& m) { pending.push_back ({ frame, m }); }

    // Renders `frames` more frames of the left channel, in host blocks of kBlock.
    void render (int64_t frames)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        for (int64_t done = 0; done < frames; done += kBlock)
        {
            juce::MidiBuffer midi;
            for (auto& [frame, message] : pending)
                if (frame >= position && frame < position + kBlock)
                    midi.addEvent (message, (int) (frame - position));
            buffer.clear();
            plugin->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
            position += kBlock;
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    VornakAnalogParameterList table;
    std::vector<std::pair<int64_t, juce::MidiMessage>> pending;
    std::vector<float> out;
    int64_t position = 0;
};

// Amplitude of the sine at `hz` in out[from, from + length), through a 4-term Blackman-Harris
// window: its side lobes (−92 dB) keep eleven other tones from leaking into the reading.
double toneAmplitude (const std::vector<float>& out, int64_t from, int length, double hz)
{
    double re = 0.0, im = 0.0, windowSum = 0.0;
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / kRate;
    for (int i = 0; i < length; ++i)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * i / (length - 1);
        const double window = 0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        const double s = out[(std::size_t) (from + i)] * window;
        re += s * std::cos (w * i);
        im -= s * std::sin (w * i);
        windowSum += window;
    }
    return 2.0 * std::sqrt (re * re + im * im) / windowSum;
}

// One pitch reading (in notes) per period of a single sine, from its rising zero crossings;
// the period runs from frame `begin` to frame `end`.
struct PitchReading
{
    double begin, end, note;
};

// What a period reading of a sine whose pitch follows `ideal` (notes over frames) should show:
// the period's mean frequency.
template <typename Ideal>
double expectedReading (const PitchReading& r, Ideal ideal)
{
    double sum = 0.0;
    constexpr int steps = 64;
    for (int i = 0; i < steps; ++i)
        sum += hzOfNote (ideal (r.begin + (r.end - r.begin) * (i + 0.5) / steps));
    return noteOfHz (sum / steps);
}

std::vector<PitchReading> pitchTrack (const std::vector<float>& out, int64_t from, int64_t to)
{
    std::vector<PitchReading> track;
    double last = -1.0;
    for (int64_t i = from + 1; i < to; ++i)
    {
        const float a = out[(std::size_t) i - 1], b = out[(std::size_t) i];
        if (a < 0.0f && b >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) -a / (double) (b - a);
            if (last >= 0.0)
                track.push_back ({ last, t, noteOfHz (kRate / (t - last)) });
            last = t;
        }
    }
    return track;
}

double peakOf (const std::vector<float>& out, int64_t from, int64_t to)
{
    double p = 0.0;
    for (int64_t i = from; i < to; ++i)
        p = std::max (p, (double) std::abs (out[(std::size_t) i]));
    return p;
}

double rmsOf (const std::vector<float>& out, int64_t from, int64_t to)
{
    double sum = 0.0;
    for (int64_t i = from; i < to; ++i)
        sum += (double) out[(std::size_t) i] * out[(std::size_t) i];
    return std::sqrt (sum / (double) (to - from));
}
} // namespace

TEST (HostedPlaying, TwelveHeldKeysKeepTheNewestNineAndTheStolenNeverReturn)
{
    // Minor thirds from 48: at least 25 Hz between neighbours, well apart for a 16384-frame window.
    HostedSession s (true);
    ASSERT_TRUE (s.ok());
    constexpr int64_t slot = 20480, window = 16384;
    auto key = [] (int k) { return 48 + 3 * k; };
    for (int k = 0; k < 12; ++k)
        s.at (k * slot, juce::MidiMessage::noteOn (1, key (k), (juce::uint8) 127));
    s.render (12 * slot + 44100);

    auto present = [&s, window] (int64_t from, int k)
    { return toneAmplitude (s.out, from, (int) window, hzOfNote (48 + 3 * k)); };
    std::vector<bool> stolen (12, false);
    for (int k = 0; k < 12; ++k)
    {
        const int64_t from = k * slot + 4096;
        int sounding = 0;
        for (int j = 0; j < 12; ++j)
        {
            const double a = present (from, j);
            const bool expected = j <= k && j > k - 9; // the newest nine
            if (a > 0.02)
                ++sounding;
            if (expected)
                EXPECT_GT (a, 0.1) << "key " << key (j) << " after " << k + 1 << " keys";
            else
                EXPECT_LT (a, 1e-3) << "key " << key (j) << " after " << k + 1 << " keys";
            if (j <= k && ! expected)
                stolen[(std::size_t) j] = true;
        }
        EXPECT_LE (sounding, 9) << "after " << k + 1 << " keys";
    }
    EXPECT_EQ (std::count (stolen.begin(), stolen.end(), true), 3);

    // A second later: the stolen keys have not come back, the newest nine still sound.
    const int64_t last = (int64_t) s.out.size() - window;
    for (int j = 0; j < 3; ++j)
        EXPECT_LT (present (last, j), 1e-3) << key (j);
    for (int j = 3; j < 12; ++j)
        EXPECT_GT (present (last, j), 0.1) << key (j);
}

TEST (HostedPlaying, KeyPressedAgainInItsReleaseContinuesOnItsOwnVoice)
{
    // The key comes back half a period out of phase with where its voice's oscillator started.
    // Its own voice carries on from where it is and settles on the same sustain as before; a
    // second voice would start in antiphase against the ringing tail and come out quieter.
    HostedSession s (true);
    ASSERT_TRUE (s.ok());
    s.set ("AmpRelease", 2000);
    s.render (4096); // parameter ramps settle

    const int64_t start = s.position;
    const double period = kRate / hzOfNote (60);
    const int64_t release = start + 22050;
    const int64_t again = start + (int64_t) std::lround ((std::floor (26460.0 / period) + 0.5) * period);
    s.at (start, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
    s.at (release, juce::MidiMessage::noteOff (1, 60));
    s.at (again, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
    s.render (again - start + 16384);

    const double held = toneAmplitude (s.out, release - 8192, 8192, hzOfNote (60));
    const double tail = toneAmplitude (s.out, again - 2048, 2048, hzOfNote (60));
    ASSERT_GT (held, 0.1);
    ASSERT_GT (tail, 0.2 * held) << "the release is still ringing at the new press";
    ASSERT_LT (tail, 0.98 * held);

    const double settled = toneAmplitude (s.out, again + 4410, 8192, hzOfNote (60));
    EXPECT_NEAR (settled / held, 1.0, 0.005);
    // The level never dips at the new press: the envelope starts again from the tail's level.
    const double before = rmsOf (s.out, again - 600, again);
    for (int64_t i = again; i < again + 2048; i += 150)
        EXPECT_GT (rmsOf (s.out, i, i + 300), 0.97 * before) << "frame " << i - again;
}

TEST (HostedPlaying, MonoFallsBackToTheHeldKeyWithAGlideAndNoNewAttack)
{
    HostedSession s (false);
    ASSERT_TRUE (s.ok());
    const float glideMs = s.set ("Glide", 100);
    s.render (4096);
    const double glideFrames = glideMs * 0.001 * kRate;
    ASSERT_NEAR (glideFrames, 4410.0, 200.0);

    const int64_t start = s.position;
    const int64_t second = start + 44100, release = second + 22050;
    s.at (start, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
    s.at (second, juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127));
    s.at (release, juce::MidiMessage::noteOff (1, 64));
    s.render (release - start + 22050);

    // Settled on 64 before the release.
    for (const auto& r : pitchTrack (s.out, release - 4096, release))
        ASSERT_NEAR (r.note, 64.0, 0.01) << r.begin;

    // Linear in notes from 64 down to 60 over the glide time, then on 60.
    const auto track = pitchTrack (s.out, release, release + 22050);
    ASSERT_GT (track.size(), 100u);
    auto ideal = [release, glideFrames] (double frame)
    {
        const double t = frame - (double) release;
        return t <= 0.0 ? 64.0 : t >= glideFrames ? 60.0 : 64.0 - 4.0 * t / glideFrames;
    };
    for (const auto& r : track)
        EXPECT_NEAR (r.note, expectedReading (r, ideal), 0.01) << "frame " << r.begin - (double) release;

    // No new attack: the sine's peak stays on the held sustain through the whole fall back.
    const double sustain = peakOf (s.out, release - 8192, release);
    for (int64_t i = release; i < release + 16384; i += 1024)
        EXPECT_NEAR (peakOf (s.out, i, i + 1024) / sustain, 1.0, 0.002) << "frame " << i - release;
}

TEST (HostedPlaying, MasterBendOfTwelveReachesAnOctaveAfter45Milliseconds)
{
    HostedSession s (false);
    ASSERT_TRUE (s.ok());
    s.set ("PitchBend", 12);
    s.render (4096);

    const int64_t start = s.position;
    const int64_t bend = start + 22016; // a block start
    s.at (start, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
    s.at (bend, juce::MidiMessage::pitchWheel (1, 16383));
    s.render (bend - start + 8192);

    const double ramp = 0.045 * kRate; // 1984.5 frames
    auto ideal = [bend, ramp] (double frame)
    {
        const double t = frame - (double) bend;
        return t <= 0.0 ? 60.0 : t >= ramp ? 72.0 : 60.0 + 12.0 * t / ramp;
    };
    for (const auto& r : pitchTrack (s.out, bend - 2048, bend + 8192))
        EXPECT_NEAR (r.note, expectedReading (r, ideal), 0.01) << "frame " << r.begin - (double) bend;
}

TEST (HostedPlaying, ChannelBendMovesOnlyItsNoteWithA12Point5MillisecondRamp)
{
    // Engine channel 3 is the host's MIDI channel 4. +12 semitones of the ±48 member range:
    // 14-bit value (12 / 96 + 0.5) × 16384 = 10240.
    constexpr int bendValue = 10240;

    // Alone on its channel, the note's pitch ramps from 67 to 79 over 551 frames.
    {
        HostedSession s (true);
        ASSERT_TRUE (s.ok());
        s.render (4096);
        const int64_t start = s.position, bend = start + 11264;
        s.at (start, juce::MidiMessage::noteOn (4, 67, (juce::uint8) 127));
        s.at (bend, juce::MidiMessage::pitchWheel (4, bendValue));
        s.render (bend - start + 4096);

        // 551.25 frames; a reading may see the ramp up to a frame early (0.022 notes per frame).
        const double ramp = 0.0125 * kRate;
        auto ideal = [bend, ramp] (double frame)
        {
            const double t = frame - (double) bend;
            return t <= 0.0 ? 67.0 : t >= ramp ? 79.0 : 67.0 + 12.0 * t / ramp;
        };
        for (const auto& r : pitchTrack (s.out, bend - 1024, bend + 4096))
            EXPECT_NEAR (r.note, expectedReading (r, ideal), 0.025) << "frame " << r.begin - (double) bend;
    }

    // With a note on channel 1 beside it, only the channel-4 note moves.
    {
        HostedSession s (true);
        ASSERT_TRUE (s.ok());
        s.render (4096);
        const int64_t start = s.position, bend = start + 11264;
        s.at (start, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 127));
        s.at (start, juce::MidiMessage::noteOn (4, 67, (juce::uint8) 127));
        s.at (bend, juce::MidiMessage::pitchWheel (4, bendValue));
        s.render (bend - start + 16384);

        const int64_t before = bend - 8192, after = bend + 4096;
        const double low = toneAmplitude (s.out, before, 8192, hzOfNote (60));
        ASSERT_GT (low, 0.1);
        EXPECT_NEAR (toneAmplitude (s.out, after, 8192, hzOfNote (60)) / low, 1.0, 0.005);
        EXPECT_GT (toneAmplitude (s.out, before, 8192, hzOfNote (67)), 0.1);
        EXPECT_LT (toneAmplitude (s.out, after, 8192, hzOfNote (67)), 1e-3);
        EXPECT_NEAR (toneAmplitude (s.out, after, 8192, hzOfNote (79)) / low, 1.0, 0.005);
    }
}

// A host restores the module's state (a project reopened, an undo in the host, a preset load
// through the host) while keys are down: the restore clears the sound, and the keys held through
// it stay silent. The next note (played, then let go), the releases of the old keys and the
// pedal coming up afterwards sound only what is played after the restore, in poly and in mono
// (where the old keys would otherwise come back as the note to fall back to).
TEST (HostedPlaying, KeysHeldAcrossAStateRestoreStaySilentWhenTheNextNotesCome)
{
    const int oldKeys[] { 48, 55, 62 };
    for (const bool poly : { true, false })
        for (const bool pedal : { false, true })
        {
            SCOPED_TRACE (std::string (poly ? "poly" : "mono") + (pedal ? ", pedal held" : ""));
            HostedSession s (poly);
            ASSERT_TRUE (s.ok());
            const auto saved = HostedPexis::componentState (*s.plugin);
            s.render (4096);

            const int64_t start = s.position, restore = start + 16384, next = restore + 8192;
            const int64_t nextOff = next + 16384, oldOff = nextOff + 4096, after = oldOff + 4096;
            if (pedal)
                s.at (start, juce::MidiMessage::controllerEvent (1, 64, 127));
            for (const int key : oldKeys)
                s.at (start + 3 * key, juce::MidiMessage::noteOn (1, key, (juce::uint8) 100));
            s.render (restore - start);
            for (const int key : oldKeys)
                ASSERT_GT (toneAmplitude (s.out, restore - 8192, 8192, hzOfNote (key)), poly || key == 62 ? 0.05 : -1.0)
                    << key;

            HostedPexis::restoreComponentState (*s.plugin, saved);
            s.at (next, juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100));
            s.at (nextOff, juce::MidiMessage::noteOff (1, 67));
            for (const int key : oldKeys)
                s.at (oldOff, juce::MidiMessage::noteOff (1, key));
            if (pedal)
                s.at (after, juce::MidiMessage::controllerEvent (1, 64, 0));
            s.render (after + 16384 - restore);

            // Through the restore's fade the old keys leave; from then on only 67 may sound.
            EXPECT_LT (peakOf (s.out, restore + 2048, next), 1e-6) << "silent until the next note";
            const double played = toneAmplitude (s.out, next + 4096, 8192, hzOfNote (67));
            EXPECT_GT (played, 0.05) << "the note played after the restore sounds";
            for (const int key : oldKeys)
            {
                EXPECT_LT (toneAmplitude (s.out, next + 4096, 8192, hzOfNote (key)), 1e-4)
                    << key << " beside the new note";
                EXPECT_LT (toneAmplitude (s.out, nextOff + 1024, 2048, hzOfNote (key)), 1e-4)
                    << key << " once it is let go";
                EXPECT_LT (toneAmplitude (s.out, after, 8192, hzOfNote (key)), 1e-4)
                    << key << " after its key and the pedal went up";
            }
        }
}

namespace
{
// The pitches (in cents from `note`) of the sines that sound in out[from, from + length): the
// peaks of a Blackman-Harris-windowed spectrum scanned cent by cent over ±80 cents, each
// refined by a parabola through its three scan points, where it stands within 12 dB of the
// strongest.
std::vector<double> sinePitchesInCents (const std::vector<float>& out, int64_t from, int length, double note)
{
    std::vector<double> windowed ((std::size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * i / (length - 1);
        windowed[(std::size_t) i] =
            out[(std::size_t) (from + i)]
            * (0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x));
    }
    std::vector<double> level;
    for (int c = -80; c <= 80; ++c)
    {
        // The DFT at one frequency by a turning phasor, renormalised now and then.
        const double w = 2.0 * juce::MathConstants<double>::pi * hzOfNote (note + c * 0.01) / kRate;
        const std::complex<double> step (std::cos (w), -std::sin (w));
        std::complex<double> phasor (1.0, 0.0), sum (0.0, 0.0);
        for (int i = 0; i < length; ++i)
        {
            sum += windowed[(std::size_t) i] * phasor;
            phasor *= step;
            if ((i & 1023) == 1023)
                phasor /= std::abs (phasor);
        }
        level.push_back (20.0 * std::log10 (std::abs (sum) + 1e-12));
    }
    const double top = *std::max_element (level.begin(), level.end());
    std::vector<double> cents;
    for (std::size_t i = 1; i + 1 < level.size(); ++i)
        if (level[i] > level[i - 1] && level[i] >= level[i + 1] && level[i] > top - 12.0)
        {
            const double a = level[i - 1], b = level[i], c = level[i + 1];
            cents.push_back ((double) i + 0.5 * (a - c) / (a - 2.0 * b + c) - 80.0);
        }
    return cents;
}
} // namespace

// Unison copies spread around the note played, whatever their count: at full detune each copy is
// a sine of its own pitch, and the copies' pitches average to the note within a tenth of a cent,
// spanning a semitone (two copies a half, as the first pair has always been apart) for every count
// from 2 to 6.
TEST (HostedPlaying, UnisonCopiesCentreOnThePlayedNoteForEveryCount)
{
    for (int copies = 2; copies <= 6; ++copies)
    {
        SCOPED_TRACE (std::to_string (copies) + " copies");
        HostedSession s (true);
        ASSERT_TRUE (s.ok());
        s.set ("UnisonVoiceCount", (float) copies);
        s.set ("UnisonDetune", 100.0f);
        s.render (4096);
        const int64_t start = s.position;
        s.at (start, juce::MidiMessage::noteOn (1, 93, (juce::uint8) 100));
        s.render (2 * 44100 + 22050);

        const auto cents = sinePitchesInCents (s.out, start + 22050, 2 * 44100, 93.0);
        ASSERT_EQ ((int) cents.size(), copies);
        double sum = 0.0;
        for (const double c : cents)
            sum += c;
        EXPECT_NEAR (sum / copies, 0.0, 0.1) << "centre in cents";
        EXPECT_NEAR (cents.back() - cents.front(), copies == 2 ? 50.0 : 100.0, 0.2) << "span in cents";
    }
}
