#include "e2e/HostedPexis.h"
#include "parameters/ModulationDestinationTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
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
    HostedPexis::restoreValues (*plugin, values);
    plugin->prepareToPlay (rate, 512);
    return plugin;
}

// Each note held for `held` frames, then `gap` frames of rest; the left channel of it all.
std::vector<float> playNotes (juce::AudioPluginInstance& plugin, const std::vector<int>& notes, int64_t held,
                              int64_t gap)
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

// In-place FFT of a power-of-two length (inverse without the 1 / n).
void fft (std::vector<std::complex<double>>& x, bool inverse)
{
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const auto step = std::polar (1.0, (inverse ? 2.0 : -2.0) * juce::MathConstants<double>::pi / (double) length);
        for (std::size_t i = 0; i < n; i += length)
        {
            std::complex<double> w (1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k, w *= step)
            {
                const auto u = x[i + k], v = x[i + k + length / 2] * w;
                x[i + k] = u + v;
                x[i + k + length / 2] = u - v;
            }
        }
    }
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
    fft (bins, false);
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
    double strongestHarmonicDbfs = -400.0; // the strongest peak on a harmonic of the note
};

// What of x[0, analysisFrames) lies off the harmonics of f: bins more than 10 away from every
// harmonic (the window's main lobe is 6.5 bins wide on each side), from 20 Hz up.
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
        // Below the audible band a fold is no fold a player hears, and there the voices' DC
        // blocker (a few hertz) is still settling from the note's start.
        if (hz < 20.0)
            continue;
        if (std::fabs (hz - std::round (hz / f) * f) <= 10.0 * binHz)
        {
            worst.strongestHarmonicDbfs = std::max (worst.strongestHarmonicDbfs, dbfs (magnitude[k]));
            continue;
        }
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
        result.push_back (foldedComponents (out.data() + (std::size_t) ((int64_t) i * (held + gap) + settle),
                                            hzOfNote (notes[i]), rate));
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
            const auto levelOf = [&] (int note)
            {
                const auto from = (std::size_t) ((int64_t) note * (held + gap) + held / 3);
                return levelDb (out.data() + from, (std::size_t) (held / 2));
            };
            const double middle = levelOf (60);
            EXPECT_GT (middle, -30.0) << shape.name << " at " << rate << " Hz";
            // A fundamental past half the rate has no place below it (those notes are silent:
            // NotesAboveHalfTheRateAreSilentOrAtTheirOwnPitch).
            for (int note : notes)
            {
                if (hzOfNote (note) < 0.5 * rate)
                {
                    EXPECT_NEAR (levelOf (note), middle, 6.0)
                        << shape.name << " note " << note << " at " << rate << " Hz";
                }
            }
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
// their band: the sums are formed from both read in bands that together end at half the rate,
// so none passes it. Oscillator 2 hard-synced, its restarts faded as in its own output (its
// restarts unfaded, a synced saw a fifth up folded at −19 dB at notes 111–115).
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
            const Settings settings { { "OscMix", 100.0f },
                                      { "RingLevel", 100.0f },
                                      { "Osc1Waveform", c.osc1Waveform },
                                      { "Osc2Waveform", c.osc2Waveform },
                                      { "Osc2SquareDuty", c.osc2Duty },
                                      { "OscHardSync", c.synced ? 1.0f : 0.0f },
                                      { "Osc2Tune", c.osc2Tune },
                                      { "Osc2Octave", c.osc2Octave } };
            const auto folding = foldingOfNotes (rate, settings, notes);
            ASSERT_EQ (folding.size(), notes.size());
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const auto where = std::string (c.name) + ", note " + std::to_string (notes[i]) + " at "
                                   + std::to_string ((int) rate) + " Hz: folded " + std::to_string (folding[i].worstDbfs)
                                   + " dBFS at " + std::to_string (folding[i].atHz) + " Hz, harmonics "
                                   + std::to_string (folding[i].strongestHarmonicDbfs) + " dBFS";
                // A synced oscillator 2 past the sync band keeps only its restarts' low part,
                // next to nothing a whole number of octaves up (or nearly: a fifth and an octave).
                const double osc2Hz = hzOfNote (notes[i]) * std::exp2 ((c.osc2Tune + 12.0 * c.osc2Octave) / 12.0);
                if (! c.synced || osc2Hz <= 0.34 * rate)
                {
                    EXPECT_GT (folding[i].strongestHarmonicDbfs, -40.0) << where;
                }
                EXPECT_LT (folding[i].worstDbfs, std::max (folding[i].strongestHarmonicDbfs, -30.0) - 50.0) << where;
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
    const Shape shapes[] { { "saw", 2.0f / 3.0f, 0.5f },
                           { "triangle", 1.0f / 3.0f, 0.5f },
                           { "pulse 50 %", 1.0f, 0.5f },
                           { "pulse 10 %", 1.0f, 0.1f },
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

namespace
{
// The analysed stretch of each listed note (analysisFrames from `settle` seconds after its
// start), each held alone, at `rate` with `settings`.
std::vector<std::vector<float>> stretchesOfNotes (double rate, const Settings& settings, const std::vector<int>& notes,
                                                  double settle = 0.1)
{
    auto plugin = instanceWith (rate, settings);
    if (plugin == nullptr)
        return {};
    const auto from = (int64_t) (settle * rate);
    const auto held = from + (int64_t) analysisFrames, gap = (int64_t) (0.05 * rate);
    const auto out = playNotes (*plugin, notes, held, gap);
    plugin->releaseResources();
    std::vector<std::vector<float>> result;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto* start = out.data() + (std::size_t) ((int64_t) i * (held + gap) + from);
        result.emplace_back (start, start + analysisFrames);
    }
    return result;
}

// The level (dB of the mean square) of the product of a and b (n frames each, n a power of two)
// as a continuous-time product would have it below half the rate: both taken to twice the rate
// by band-limited interpolation (their spectra padded with zeros), multiplied there, and what
// lies past the first rate's half dropped.
double bandLimitedProductDb (const float* a, const float* b, std::size_t n)
{
    const auto doubled = [n] (const float* x)
    {
        std::vector<std::complex<double>> spectrum (n);
        for (std::size_t i = 0; i < n; ++i)
            spectrum[i] = x[i];
        fft (spectrum, false);
        std::vector<std::complex<double>> padded (2 * n);
        for (std::size_t k = 0; k < n / 2; ++k)
        {
            padded[k] = spectrum[k];
            if (k > 0)
                padded[2 * n - k] = spectrum[n - k];
        }
        padded[n / 2] = padded[2 * n - n / 2] = spectrum[n / 2] * 0.5;
        fft (padded, true);
        for (auto& v : padded)
            v /= (double) n;
        return padded;
    };
    auto product = doubled (a);
    const auto other = doubled (b);
    for (std::size_t i = 0; i < 2 * n; ++i)
        product[i] = product[i].real() * other[i].real();
    fft (product, false);
    double sum = 0.0;
    for (std::size_t k = 0; k < 2 * n; ++k)
        if (k < n / 2 || 2 * n - k < n / 2)
            sum += std::norm (product[k]);
    return 10.0 * std::log10 (sum / ((double) (2 * n) * (double) (2 * n)) + 1.0e-30);
}

constexpr float sineShape = 0.0f, triangleShape = 1.0f / 3.0f, sawShape = 2.0f / 3.0f, pulseShape = 1.0f;
} // namespace

namespace
{
// The waveforms of the morph at their pure positions, at phase u in [0, 1): shapes only (their
// levels are taken from the module, HardSyncCase::offsetDb).
double pureWaveform (float waveform, float duty, double u)
{
    if (waveform == sineShape)
        return std::sin (2.0 * juce::MathConstants<double>::pi * u);
    if (waveform == triangleShape)
        return u < 0.25 ? 4.0 * u : (u < 0.75 ? 2.0 - 4.0 * u : 4.0 * u - 4.0);
    if (waveform == sawShape)
        return 1.0 - 2.0 * u;
    return u >= 1.0 - (double) duty ? 1.0 : -1.0;
}

// The harmonics of a waveform hard-synced at `ratio` times its source's frequency, as a
// continuous-time oscillator plays them: its amplitude on harmonic n of the note at [n]
// (dB against the strongest of them all), from one cycle of the source drawn finely enough
// that the drawing's own error lies far below what is compared.
std::vector<double> syncedHarmonicsDb (float waveform, float duty, double ratio)
{
    constexpr std::size_t points = std::size_t (1) << 17;
    std::vector<std::complex<double>> cycle (points);
    for (std::size_t i = 0; i < points; ++i)
    {
        const double u = ratio * ((double) i + 0.5) / (double) points;
        cycle[i] = pureWaveform (waveform, duty, u - std::floor (u));
    }
    fft (cycle, false);
    std::vector<double> db (points / 8);
    double strongest = 0.0;
    for (std::size_t n = 1; n < db.size(); ++n)
        strongest = std::max (strongest, std::abs (cycle[n]));
    for (std::size_t n = 1; n < db.size(); ++n)
        db[n] = 20.0 * std::log10 (std::abs (cycle[n]) / strongest + 1.0e-30);
    db[0] = -400.0;
    return db;
}

// The strongest of those harmonics that can be heard at a note of `hz`: below half the rate and
// below 20 kHz. (Closer to half the rate a synced oscillator's restarts leave its fundamental
// next to no room: its band-limited steps grow too long for the fades they overlap.)
double strongestHeardDb (const std::vector<double>& harmonicsDb, double hz, double rate)
{
    const double top = std::min (0.5 * rate, 20000.0);
    double strongest = -400.0;
    for (std::size_t n = 1; n < harmonicsDb.size() && (double) n * hz < top; ++n)
        strongest = std::max (strongest, harmonicsDb[n]);
    return strongest;
}

struct SyncOffset
{
    const char* name;
    float octave, tune;
    // The modulation envelope's sustain, with 24 semitones at full level; the sustain's level is
    // its square, so 0.8 adds 15.36.
    float envelope;
    int wholeOctaves; // the ratio 2^wholeOctaves (0: no whole number)

    double semitones() const { return 12.0 * octave + tune + 24.0 * envelope * envelope; }
};

struct SyncShape
{
    const char* name;
    float waveform, duty;
};

const SyncOffset syncOffsets[] { { "+7", 0.0f, 7.0f, 0.0f, 0 },
                                 { "+12", 1.0f, 0.0f, 0.0f, 1 },
                                 { "+24", 2.0f, 0.0f, 0.0f, 2 },
                                 { "+31", 2.0f, 7.0f, 0.0f, 0 },
                                 { "+36", 2.0f, 12.0f, 0.0f, 3 },
                                 { "+36 and the envelope's +24", 2.0f, 12.0f, 1.0f, 5 },
                                 { "+36 and the envelope's +15.36", 2.0f, 12.0f, 0.8f, 0 } };

const SyncShape syncShapes[] { { "saw", sawShape, 0.5f },
                               { "triangle", triangleShape, 0.5f },
                               { "pulse 50 %", pulseShape, 0.5f },
                               { "pulse 10 %", pulseShape, 0.1f },
                               { "sine", sineShape, 0.5f } };

// Oscillator 2 alone, hard-synced, shaped and offset as given (the envelope full at once and held
// at its sustain through the analysis).
Settings syncedSettings (const SyncShape& shape, const SyncOffset& offset)
{
    Settings settings { { "OscMix", 100.0f },
                        { "OscHardSync", 1.0f },
                        { "Osc2Octave", offset.octave },
                        { "Osc2Tune", offset.tune },
                        { "Osc2Waveform", shape.waveform },
                        { "Osc2SquareDuty", shape.duty } };
    if (offset.envelope > 0.0f)
    {
        settings["EnvDestination1"] = (float) getModulationDestinationTable (2).indexOf ("Osc2Pitch");
        settings["EnvAmount1"] = 100.0f;
        settings["EnvAttack"] = 0.0f;
        settings["EnvDecay"] = 0.0f;
        settings["EnvSustain"] = offset.envelope;
    }
    return settings;
}

// How far a hard-synced note may fall short of the continuous-time oscillator's strongest
// harmonic below half the rate: the restarts' steps narrow its band as it nears half the rate,
// and the lone fundamental's last stretch below it plays through its restarts only.
constexpr double harmonicsShortfallDb = 30.0;

// Each note of `notes` for one shape and offset at `rate`: folded no higher than 60 dB under
// the note's strongest harmonic, and the harmonics heard where the continuous-time oscillator
// has them.
// Every component of a synced oscillator lies on a harmonic of the note (it repeats with
// oscillator 1's cycle); whatever lies off them folded back from past half the rate. Where the
// continuous-time oscillator itself has next to nothing below half the rate (40 dB under its
// strongest harmonic: a whole number of octaves up, or nearly, its own cycle above it), the
// folding is read against −20 dBFS instead. The
// module's level is taken from note 43 (every offset's harmonics there lie low). Prints the
// case's worst figures.
void expectSyncedNotesBandLimited (double rate, const SyncShape& shape, const SyncOffset& offset,
                                   const std::vector<int>& notes)
{
    const auto harmonics = syncedHarmonicsDb (shape.waveform, shape.duty, std::exp2 (offset.semitones() / 12.0));
    std::vector<int> played { 43 };
    played.insert (played.end(), notes.begin(), notes.end());
    const auto folding = foldingOfNotes (rate, syncedSettings (shape, offset), played);
    ASSERT_EQ (folding.size(), played.size());
    const double levelDbfs = folding[0].strongestHarmonicDbfs - strongestHeardDb (harmonics, hzOfNote (43), rate);
    double worst = -400.0, shortest = -400.0;
    int worstNote = 0, shortestNote = 0;
    for (std::size_t i = 1; i < played.size(); ++i)
    {
        const auto& f = folding[i];
        const int note = played[i];
        const double ideal = levelDbfs + strongestHeardDb (harmonics, hzOfNote (note), rate);
        const bool sounds = ideal > levelDbfs - 40.0;
        const double against = sounds ? f.strongestHarmonicDbfs : std::max (f.strongestHarmonicDbfs, -20.0);
        const auto where = std::string (shape.name) + " " + offset.name + ", note " + std::to_string (note) + " at "
                           + std::to_string ((int) rate) + " Hz: harmonics " + std::to_string (f.strongestHarmonicDbfs)
                           + " dBFS (continuous " + std::to_string (ideal) + "), folded " + std::to_string (f.worstDbfs)
                           + " dBFS at " + std::to_string (f.atHz) + " Hz";
        EXPECT_LT (f.worstDbfs, against - 60.0) << where;
        if (sounds)
        {
            EXPECT_GT (f.strongestHarmonicDbfs, ideal - harmonicsShortfallDb) << where;
            if (ideal - f.strongestHarmonicDbfs > shortest)
            {
                shortest = ideal - f.strongestHarmonicDbfs;
                shortestNote = note;
            }
        }
        if (offset.wholeOctaves > 0 && hzOfNote (note) * std::exp2 (offset.wholeOctaves) < 0.5 * rate)
        {
            EXPECT_GT (f.strongestHarmonicDbfs, -30.0) << where << ": its own cycle, a harmonic of the note";
        }
        if (f.worstDbfs - against > worst)
        {
            worst = f.worstDbfs - against;
            worstNote = note;
        }
    }
    std::printf ("%-10s %-30s %6d Hz: folded at most %6.1f dB (note %3d), harmonics short of the continuous at most "
                 "%5.1f dB (note %3d)\n",
                 shape.name, offset.name, (int) rate, worst, worstNote, shortest, shortestNote);
}
} // namespace

// A hard-synced oscillator 2 is tuned and modulated far above oscillator 1: a lead's envelope
// takes it three to five octaves up. Its restarts are faded and its waveform read no higher
// than the fade leaves room for, the fade's band narrowing as its fundamental nears half the
// rate; past that only the restarts' own low content is kept (a synced saw two octaves up at
// note 120 played a lone 14.5 kHz tone, 48 kHz less its 33.5 kHz, at −12 dBFS; a fundamental
// between 0.34 of the rate and half of it fell silent, so +31 semitones up at note 123 kept
// −73 dBFS). Below half the rate a whole number of octaves up plays its own cycle, a harmonic
// of the note, as the free oscillator would: its restarts change nothing there (read as the
// rest of the synced band, a saw an octave up at note 123 and 44.1 kHz, 19.9 kHz, fell silent).
TEST (HostedOscillators, HardSyncStaysBandLimitedAtEveryPitchItReaches)
{
    std::vector<int> notes;
    for (int note = 43; note <= 123; note += 4)
        notes.push_back (note);
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& shape : syncShapes)
            for (const auto& offset : syncOffsets)
                expectSyncedNotesBandLimited (rate, shape, offset, notes);
}

// Note by note where a synced oscillator 2 at a fraction of a harmonic passes 0.3 of the rate
// and half of it: its fundamental alone in its read, faded by ever slower steps, then gone
// (at +36 semitones and 15.36 more, note 79 at 48 kHz folded at −64 dB, its step's band
// reaching past half the rate).
TEST (HostedOscillators, HardSyncStaysBandLimitedNoteByNoteNearHalfTheRate)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& shape : syncShapes)
            for (const auto& offset : syncOffsets)
            {
                if (offset.wholeOctaves > 0)
                    continue;
                const double ratio = std::exp2 (offset.semitones() / 12.0);
                std::vector<int> notes;
                for (int note = 43; note <= 123; ++note)
                {
                    const double osc2Hz = hzOfNote (note) * ratio;
                    if (osc2Hz > 0.28 * rate && osc2Hz < 0.55 * rate)
                        notes.push_back (note);
                }
                expectSyncedNotesBandLimited (rate, shape, offset, notes);
            }
}

// The ring product of two band-limited oscillators holds their harmonics' sums and
// differences; the sums that pass half the rate are left out, the differences kept, so the
// product sounds wherever both oscillators do (taking each up to a quarter of the rate silenced
// every note whose oscillator 2 lay past it: notes 113–123 an octave up at 44.1 kHz, 101–123
// two octaves up). Its level is held against the product of what the two oscillators play
// alone, formed here at twice the rate and band-limited; the ring alone (ring level 100, the
// mix all on oscillator 2's side) is scaled by the mix, so the ratio at the lowest note stands
// for all.
TEST (HostedOscillators, RingModulationSoundsAtEveryNoteAtTheProductsLevel)
{
    std::vector<int> notes;
    for (int note = 43; note <= 123; note += 4)
        notes.push_back (note);
    struct Case
    {
        const char* name;
        float osc1Waveform, osc2Waveform, octave;
        bool synced;
    };
    const Case cases[] {
        { "saws in unison", sawShape, sawShape, 0.0f, false },
        { "saws an octave apart", sawShape, sawShape, 1.0f, false },
        { "saws two octaves apart", sawShape, sawShape, 2.0f, false },
        { "saw and square two octaves apart", sawShape, pulseShape, 2.0f, false },
        { "saw, synced saw in unison", sawShape, sawShape, 0.0f, true },
        { "saw, synced saw an octave up", sawShape, sawShape, 1.0f, true },
        { "saw, synced saw two octaves up", sawShape, sawShape, 2.0f, true },
        { "sine, synced triangle two octaves up", sineShape, triangleShape, 2.0f, true },
    };
    constexpr std::size_t levelFrames = std::size_t (1) << 16;
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& c : cases)
        {
            Settings settings { { "Osc1Waveform", c.osc1Waveform },
                                { "Osc2Waveform", c.osc2Waveform },
                                { "Osc2Octave", c.octave },
                                { "OscHardSync", c.synced ? 1.0f : 0.0f } };
            settings["OscMix"] = 0.0f;
            const auto osc1 = stretchesOfNotes (rate, settings, notes);
            settings["OscMix"] = 100.0f;
            const auto osc2 = stretchesOfNotes (rate, settings, notes);
            settings["RingLevel"] = 100.0f;
            const auto ring = stretchesOfNotes (rate, settings, notes);
            ASSERT_EQ (ring.size(), notes.size());
            double scale = 0.0, lowest = 0.0, highest = 0.0, worstFolded = -400.0;
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const double expected = bandLimitedProductDb (osc1[i].data(), osc2[i].data(), levelFrames);
                const double heard = levelDb (ring[i].data(), levelFrames);
                if (i == 0)
                    scale = heard - expected;
                const auto folding = foldedComponents (ring[i].data(), hzOfNote (notes[i]), rate);
                const auto where = std::string (c.name) + ", note " + std::to_string (notes[i]) + " at "
                                   + std::to_string ((int) rate) + " Hz: product " + std::to_string (expected + scale)
                                   + " dB, ring " + std::to_string (heard) + " dB, folded "
                                   + std::to_string (folding.worstDbfs) + " dBFS at " + std::to_string (folding.atHz)
                                   + " Hz";
                // Synced a whole number of octaves up (every synced case here), the restarts
                // spread nothing and the sums need no room below half the rate for the sync
                // step: with it, a saw two octaves up lost its fundamentals' sum from note 103
                // at 44.1 kHz and stood 3 dB under the product.
                if (expected + scale > -80.0)
                {
                    EXPECT_NEAR (heard, expected + scale, 3.0) << where;
                }
                else
                {
                    EXPECT_LT (heard, -77.0) << where;
                }
                EXPECT_LT (folding.worstDbfs, std::max (folding.strongestHarmonicDbfs, -30.0) - 50.0) << where;
                if (expected + scale > -80.0)
                {
                    lowest = std::min (lowest, heard - expected - scale);
                    highest = std::max (highest, heard - expected - scale);
                }
                worstFolded =
                    std::max (worstFolded, folding.worstDbfs - std::max (folding.strongestHarmonicDbfs, -30.0));
            }
            std::printf ("%-40s %6d Hz: ring against the product %+.2f .. %+.2f dB, folded %.1f dB\n", c.name,
                         (int) rate, lowest, highest, worstFolded);
        }
}

// Each table row holds as many harmonics as the note leaves room for, so the rows switch as
// a note rises: a row kept at its own peak level stepped the saw's level by 0.9 dB (notes
// 112–113) and 1.3 dB (124–125), its top notes 3 dB over the rest, the square's 4.3 dB. Every
// row sounds at the level of the full waveform; so does the square built from them.
TEST (HostedOscillators, LevelHoldsAcrossTableRows)
{
    std::vector<int> notes;
    for (int note = 24; note < 128; ++note)
        notes.push_back (note);
    struct Shape
    {
        const char* name;
        Settings settings;
    };
    const Shape shapes[] { { "saw", sawAlone }, { "square", pulseAlone }, { "triangle", triangleAlone } };
    for (const double rate : { 44100.0, 48000.0 })
        for (const auto& shape : shapes)
        {
            auto plugin = instanceWith (rate, shape.settings);
            ASSERT_NE (plugin, nullptr);
            const auto held = (int64_t) (0.2 * rate), gap = (int64_t) (0.02 * rate);
            const auto out = playNotes (*plugin, notes, held, gap);
            plugin->releaseResources();
            // Over whole cycles of the note, so that a low note's level does not depend on where the
            // stretch ends.
            std::vector<double> levels;
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const double f = hzOfNote (notes[i]), cycles = std::floor (0.5 * (double) held / rate * f);
                levels.push_back (levelDb (out.data() + (std::size_t) ((int64_t) i * (held + gap) + held / 3),
                                           (std::size_t) std::lround (cycles * rate / f)));
            }
            auto sorted = levels;
            std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
            const double median = sorted[sorted.size() / 2];
            double largestStep = 0.0, farthestTop = 0.0;
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                if (i > 0)
                    largestStep = std::max (largestStep, std::fabs (levels[i] - levels[i - 1]));
                if (notes[i] >= 96)
                    farthestTop = std::max (farthestTop, std::fabs (levels[i] - median));
                const auto where = std::string (shape.name) + " note " + std::to_string (notes[i]) + " at "
                                   + std::to_string ((int) rate) + " Hz";
                if (i > 0)
                {
                    EXPECT_NEAR (levels[i], levels[i - 1], 0.2) << where << ": step from the note below";
                }
                if (notes[i] >= 96)
                {
                    EXPECT_NEAR (levels[i], median, 1.0) << where << ": against the median";
                }
            }
            std::printf ("%-8s %6d Hz: largest step %.3f dB, notes 96-127 within %.3f dB of the median\n", shape.name,
                         (int) rate, largestStep, farthestTop);
        }
}

// A note whose fundamental lies past half the rate has nothing to play below it: it is silent,
// never folded back to a tone that falls as the note rises (notes 125–127 at 22.05 kHz, or
// oscillator 1 two octaves up at 44.1 kHz). Below half the rate every note sounds at its own
// pitch, the sine's as the tables'.
TEST (HostedOscillators, NotesAboveHalfTheRateAreSilentOrAtTheirOwnPitch)
{
    struct Shape
    {
        const char* name;
        float waveform;
    };
    const Shape shapes[] {
        { "sine", sineShape }, { "triangle", triangleShape }, { "saw", sawShape }, { "square", pulseShape }
    };
    struct Setting
    {
        double rate;
        float octave;
        int lowest;
    };
    const Setting settings[] { { 22050.0, 0.0f, 116 }, { 44100.0, 2.0f, 104 }, { 48000.0, 2.0f, 104 } };
    for (const auto& setting : settings)
        for (const auto& shape : shapes)
        {
            std::vector<int> notes;
            for (int note = setting.lowest; note < 128; ++note)
                notes.push_back (note);
            const Settings values { { "OscMix", 0.0f },
                                    { "Osc1Waveform", shape.waveform },
                                    { "Osc1Octave", setting.octave } };
            const double ratio = std::exp2 ((double) setting.octave);
            const auto stretches = stretchesOfNotes (setting.rate, values, notes);
            ASSERT_EQ (stretches.size(), notes.size());
            for (std::size_t i = 0; i < notes.size(); ++i)
            {
                const double f = ratio * hzOfNote (notes[i]);
                const auto where = std::string (shape.name) + " note " + std::to_string (notes[i]) + " at "
                                   + std::to_string ((int) setting.rate) + " Hz (" + std::to_string (f) + " Hz)";
                if (f < 0.5 * setting.rate)
                {
                    const auto folding = foldedComponents (stretches[i].data(), f, setting.rate);
                    EXPECT_GT (folding.fundamentalDbfs, -30.0) << where;
                    EXPECT_LT (folding.worstDbfs, folding.fundamentalDbfs - 60.0)
                        << where << ": folded " << folding.worstDbfs << " dBFS at " << folding.atHz << " Hz";
                }
                else
                {
                    EXPECT_LT (levelDb (stretches[i].data(), analysisFrames), -100.0) << where;
                }
            }
        }
}
