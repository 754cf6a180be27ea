#include "e2e/HostedPexis.h"
#include "parameters/VornakAnalogParameterList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

/*
    The oscillators as a musician hears them through the built module: one held note at a time,
    every other parameter at its table default, filters, drive and effects off. Whether a note
    sounds is read from its level; whether it folds, from its spectrum: a Kaiser-windowed FFT
    (side lobes far below −150 dB) of 2^17 frames, and the strongest peak lying away from every
    harmonic of the note, relative to the fundamental.
*/
namespace
{
using Settings = std::map<std::string, float>;

double hzOfNote (int note) { return 8.175799 * std::exp (0.057762265 * note); }

// The module with every host parameter at its default but those given (plain values), restored
// as a host restores a project, prepared at `rate`.
std::unique_ptr<juce::AudioPluginInstance> instanceWith (double rate, const Settings& settings)
{
    auto plugin = HostedPexis::create (rate, 512);
    if (plugin == nullptr)
        return nullptr;
    Settings values { { "Filter1State", 0.0f }, { "Filter2State", 0.0f }, { "DriveState", 0.0f },
                      { "DelayState", 0.0f },   { "ReverbState", 0.0f },  { "MotionSeqState", 0.0f },
                      { "AmpAttack", 0.0f },    { "AmpSustain", 1.0f },   { "AmpRelease", 1.0f } };
    for (const auto& [id, value] : settings)
        values[id] = value;
    VornakAnalogParameterList table;
    juce::XmlElement state ("Parameters");
    for (const auto* p : table.getHostParameters())
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", juce::String (p->id));
        const auto given = values.find (p->id);
        param->setAttribute ("value", given != values.end() ? given->second : p->defaultValue);
    }
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    HostedPexis::restoreComponentState (*plugin, block);
    plugin->prepareToPlay (rate, 512);
    return plugin;
}

// Each note held for `held` frames, then `gap` frames of rest; the left channel of it all.
std::vector<float> playNotes (juce::AudioPluginInstance& plugin, const std::vector<int>& notes, int64_t held, int64_t gap)
{
    constexpr int block = 512;
    std::vector<std::pair<int64_t, juce::MidiMessage>> events;
    int64_t at = 0;
    for (int note : notes)
    {
        events.push_back ({ at, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
        events.push_back ({ at + held, juce::MidiMessage::noteOff (1, note) });
        at += held + gap;
    }
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int64_t position = 0; position < at; position += block)
    {
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : events)
            if (frame >= position && frame < position + block)
                midi.addEvent (message, (int) (frame - position));
        buffer.clear();
        plugin.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    return out;
}

double levelDb (const float* x, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return 10.0 * std::log10 (sum / (double) n + 1.0e-30);
}

// Zeroth-order modified Bessel function of the first kind, for the Kaiser window.
double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 60; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Magnitudes of bins 0..n/2 of x (n a power of two) through a Kaiser window of beta 20.
std::vector<double> kaiserSpectrum (const float* x, std::size_t n)
{
    std::vector<std::complex<double>> bins (n);
    const double beta = 20.0, norm = besselI0 (beta);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double r = 2.0 * (double) i / (double) (n - 1) - 1.0;
        bins[i] = { x[i] * besselI0 (beta * std::sqrt (std::max (0.0, 1.0 - r * r))) / norm, 0.0 };
    }
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (bins[i], bins[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi / (double) length);
        for (std::size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const auto u = bins[i + k], v = bins[i + k + length / 2] * w;
                bins[i + k] = u + v;
                bins[i + k + length / 2] = u - v;
            }
        }
    }
    std::vector<double> magnitude (n / 2 + 1);
    for (std::size_t k = 0; k <= n / 2; ++k)
        magnitude[k] = std::abs (bins[k]);
    return magnitude;
}

constexpr std::size_t analysisFrames = std::size_t (1) << 17;

struct Folding
{
    double worstDb; // the strongest peak off the harmonics, relative to the fundamental
    double atHz;
    double fundamentalDbfs, worstDbfs; // the same two as amplitudes
};

// What of x[0, analysisFrames) lies off the harmonics of f: bins more than 10 away from every
// harmonic (the window's main lobe is 6.5 bins wide on each side).
Folding foldedComponents (const float* x, double f, double rate)
{
    const auto magnitude = kaiserSpectrum (x, analysisFrames);
    const double binHz = rate / (double) analysisFrames;
    const auto fundamentalBin = (std::size_t) std::lround (f / binHz);
    double fundamental = 0.0;
    for (std::size_t k = fundamentalBin - std::min<std::size_t> (fundamentalBin, 8); k <= fundamentalBin + 8; ++k)
        fundamental = std::max (fundamental, magnitude[k]);
    // A sine of amplitude a peaks at a × (the window's sum) / 2.
    double windowSum = 0.0;
    {
        std::vector<float> ones (analysisFrames, 1.0f);
        windowSum = kaiserSpectrum (ones.data(), analysisFrames)[0];
    }
    const auto dbfs = [windowSum] (double m) { return 20.0 * std::log10 (2.0 * m / windowSum + 1.0e-30); };
    Folding worst { -400.0, 0.0, dbfs (fundamental), -400.0 };
    for (std::size_t k = 1; k < magnitude.size(); ++k)
    {
        const double hz = (double) k * binHz;
        if (std::fabs (hz - std::round (hz / f) * f) <= 10.0 * binHz || hz < 5.0)
            continue;
        const double db = 20.0 * std::log10 (magnitude[k] / fundamental + 1.0e-30);
        if (db > worst.worstDb)
        {
            worst.worstDb = db;
            worst.atHz = hz;
            worst.worstDbfs = dbfs (magnitude[k]);
        }
    }
    return worst;
}

// The worst folding of each listed note, each held alone long enough for one analysis after
// its attack, at `rate` with `settings`.
std::vector<Folding> foldingOfNotes (double rate, const Settings& settings, const std::vector<int>& notes)
{
    auto plugin = instanceWith (rate, settings);
    if (plugin == nullptr)
        return {};
    const auto settle = (int64_t) (0.1 * rate);
    const auto held = settle + (int64_t) analysisFrames, gap = (int64_t) (0.05 * rate);
    const auto out = playNotes (*plugin, notes, held, gap);
    plugin->releaseResources();
    std::vector<Folding> result;
    for (std::size_t i = 0; i < notes.size(); ++i)
        result.push_back (
            foldedComponents (out.data() + (std::size_t) ((int64_t) i * (held + gap) + settle), hzOfNote (notes[i]), rate));
    return result;
}

const Settings sawAlone { { "OscMix", 0.0f }, { "Osc1Waveform", 2.0f / 3.0f } };
const Settings pulseAlone { { "OscMix", 0.0f }, { "Osc1Waveform", 1.0f } };
const Settings triangleAlone { { "OscMix", 0.0f }, { "Osc1Waveform", 1.0f / 3.0f } };
} // namespace

// Every note from the lowest to the highest keeps its level: a table row is never silent, at
// the low rates (where half the rate is the band limit) as at the high ones.
TEST (HostedOscillators, EveryNoteOfEveryTableWaveformSoundsAtEveryRate)
{
    struct Shape
    {
        const char* name;
        const Settings* settings;
    };
    const Shape shapes[] { { "saw", &sawAlone }, { "triangle", &triangleAlone }, { "pulse", &pulseAlone } };
    std::vector<int> notes;
    for (int note = 0; note < 128; ++note)
        notes.push_back (note);
    for (const double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto& shape : shapes)
        {
            auto plugin = instanceWith (rate, *shape.settings);
            ASSERT_NE (plugin, nullptr);
            const auto held = (int64_t) (0.25 * rate), gap = (int64_t) (0.02 * rate);
            const auto out = playNotes (*plugin, notes, held, gap);
            plugin->releaseResources();
            // The middle of each note, past its attack (a whole cycle of note 0 and more).
            const auto levelOf = [&] (int note) {
                const auto from = (std::size_t) ((int64_t) note * (held + gap) + held / 3);
                return levelDb (out.data() + from, (std::size_t) (held / 2));
            };
            const double middle = levelOf (60);
            EXPECT_GT (middle, -30.0) << shape.name << " at " << rate << " Hz";
            for (int note : notes)
                EXPECT_NEAR (levelOf (note), middle, 6.0) << shape.name << " note " << note << " at " << rate << " Hz";
        }
}

// Read by linear interpolation, a row of k harmonics leaves images about k / L² below the
// fundamental, which fold back above half the rate: long rows keep the plain saw and pulse
// clean at every note (through 1024-sample rows the saw folded at −74 dB near 139 Hz). The
// phase must also move evenly through the cycle: a phase that ran faster in some parts of it
// spread the top harmonic onto one past half the rate (the 10 % pulse at note 24, 44.1 kHz:
// −87.5 dB, halfway between two harmonics).
TEST (HostedOscillators, PlainSawAndPulseFoldNoHigherThanMinus90dBAtAnyNote)
{
    std::vector<int> notes;
    for (int note = 16; note < 128; ++note)
        notes.push_back (note);
    struct Shape
    {
        const char* name;
        Settings settings;
    };
    Settings pulse10 = pulseAlone;
    pulse10["Osc1SquareDuty"] = 0.1f;
    const Shape shapes[] { { "saw", sawAlone }, { "pulse 50 %", pulseAlone }, { "pulse 10 %", pulse10 } };
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& shape : shapes)
        {
            const auto folding = foldingOfNotes (rate, shape.settings, notes);
            ASSERT_EQ (folding.size(), notes.size());
            for (std::size_t i = 0; i < notes.size(); ++i)
                EXPECT_LT (folding[i].worstDb, -90.0) << shape.name << " note " << notes[i] << " at " << rate
                                                      << " Hz: folded at " << folding[i].atHz << " Hz";
        }
}

// The ring product multiplies two band-limited oscillators, whose sums of harmonics reach twice
// their band: each is taken in the ring band (harmonics up to a quarter of the rate), so none
// passes half the rate. Where oscillator 2's fundamental itself lies past that band (notes from
// 113 up with it an octave higher at 44.1 kHz) the product is silent rather than folded.
// Oscillator 2 hard-synced, its restarts faded as in its own output, widens its band by the
// sync step's: both are then taken up to 0.15 of the rate (its restarts unfaded and both up to a
// quarter of the rate, a synced saw a fifth up folded at −19 dB at notes 111–115).
// Ring level 100 with the mix all on oscillator 2's side: the ring product alone.
TEST (HostedOscillators, RingModulationFoldsNoHigherThanMinus50dB)
{
    std::vector<int> notes;
    for (int note = 43; note <= 123; note += 4)
        notes.push_back (note);
    constexpr float sine = 0.0f, triangle = 1.0f / 3.0f, saw = 2.0f / 3.0f, pulse = 1.0f;
    struct Case
    {
        const char* name;
        float osc1Waveform, osc2Waveform, osc2Duty;
        bool synced;
        float osc2Tune, osc2Octave;
    };
    const Case cases[] {
        { "sines an octave apart", sine, sine, 0.5f, false, 0.0f, 1.0f },
        { "saws an octave apart", saw, saw, 0.5f, false, 0.0f, 1.0f },
        { "saw, synced saw a fifth up", saw, saw, 0.5f, true, 7.0f, 0.0f },
        { "saw, synced triangle a fifth up", saw, triangle, 0.5f, true, 7.0f, 0.0f },
        { "saw, synced pulse 50 % a fifth up", saw, pulse, 0.5f, true, 7.0f, 0.0f },
        { "saw, synced pulse 10 % a fifth up", saw, pulse, 0.1f, true, 7.0f, 0.0f },
        { "saw, synced sine a fifth up", saw, sine, 0.5f, true, 7.0f, 0.0f },
        { "saw, synced saw an octave and a fifth up", saw, saw, 0.5f, true, 7.0f, 1.0f },
        { "saw, synced saw an octave up", saw, saw, 0.5f, true, 0.0f, 1.0f },
    };
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            const Settings settings { { "OscMix", 100.0f },           { "RingLevel", 100.0f },
                                      { "Osc1Waveform", c.osc1Waveform }, { "Osc2Waveform", c.osc2Waveform },
                                      { "Osc2SquareDuty", c.osc2Duty },   { "OscHardSync", c.synced ? 1.0f : 0.0f },
                                      { "Osc2Tune", c.osc2Tune },         { "Osc2Octave", c.osc2Octave } };
            const auto folding = foldingOfNotes (rate, settings, notes);
            ASSERT_EQ (folding.size(), notes.size());
            const double osc2Ratio = std::exp2 ((c.osc2Tune + 12.0 * c.osc2Octave) / 12.0);
            const double band = (c.synced ? 0.15 : 0.25) * rate;
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const auto where = std::string (c.name) + ", note " + std::to_string (notes[i]) + " at "
                                   + std::to_string ((int) rate) + " Hz: folded at "
                                   + std::to_string (folding[i].atHz) + " Hz";
                if (osc2Ratio * hzOfNote (notes[i]) <= band)
                {
                    EXPECT_GT (folding[i].fundamentalDbfs, -40.0) << where;
                    EXPECT_LT (folding[i].worstDb, -50.0) << where;
                }
                else
                    EXPECT_LT (folding[i].worstDbfs, -100.0) << where;
            }
        }
}

// Hard sync restarts oscillator 2 with every cycle of oscillator 1: a jump in its waveform,
// whose spectrum falls only as 1 / frequency past half the rate and folded back (−14 dB at the
// top notes). Each restart fades in over a band-limited step, and the synced oscillator keeps
// its harmonics low enough that the fade's product with them stays below half the rate.
// Oscillator 2 alone, tuned 7 semitones up, each table waveform and the sine.
TEST (HostedOscillators, HardSyncFoldsNoHigherThanMinus60dB)
{
    std::vector<int> notes;
    for (int note = 43; note <= 123; note += 4)
        notes.push_back (note);
    const Settings synced { { "OscMix", 100.0f }, { "OscHardSync", 1.0f }, { "Osc2Tune", 7.0f } };
    struct Shape
    {
        const char* name;
        float waveform, duty;
    };
    const Shape shapes[] { { "saw", 2.0f / 3.0f, 0.5f }, { "triangle", 1.0f / 3.0f, 0.5f },
                           { "pulse 50 %", 1.0f, 0.5f }, { "pulse 10 %", 1.0f, 0.1f },
                           { "sine", 0.0f, 0.5f } };
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& shape : shapes)
        {
            Settings settings = synced;
            settings["Osc2Waveform"] = shape.waveform;
            settings["Osc2SquareDuty"] = shape.duty;
            const auto folding = foldingOfNotes (rate, settings, notes);
            ASSERT_EQ (folding.size(), notes.size());
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                EXPECT_GT (folding[i].fundamentalDbfs, -40.0) << shape.name << " note " << notes[i] << " at " << rate;
                EXPECT_LT (folding[i].worstDb, -60.0) << shape.name << " note " << notes[i] << " at " << rate
                                                      << " Hz: folded at " << folding[i].atHz << " Hz";
            }
        }
}
