/*
 * Helpers audition a synth preset offline. They build MIDI phrases from a preset's categories and
 * parameter state, then render them block by block through a plugin instance. A fake 120 BPM
 * transport drives the render, and the result comes back as interleaved left/right floats. The
 * measures reduce such renders to numbers: peak, true peak, windowed and gated loudness, DC
 * offset, mel-band fingerprints and a movement score. Presets are read into a parameter ValueTree
 * and compared with the synth's default state to find groups of non-default settings. withDefaults
 * can then revert one group at a time before a new render is made.
 */
#include "e2e/PresetAudition.h"

#include "parameters/VornakAnalogParameterList.h"
#include "presets/PexisPresetParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numeric>

namespace PresetAudition
{
namespace
{
// Tempo shared by the transport, the eighth-note timing of line and exercisingPhrase, and the
// window length in movement, so changing it shifts all of them together.
constexpr double kBpm = 120.0;

// Play head that always reports playing at this tempo in 4/4; every time field is derived from the
// single samplePosition counter that play moves to each block's first frame.
class Transport : public juce::AudioPlayHead
{
public:
    explicit Transport (double rate) : sampleRate (rate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (kBpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / sampleRate);
        // Quarter notes elapsed are seconds times beats per second: frame 96000 at 48 kHz is 2 s,
        // so the position reads 4.0 at 120 BPM.
        info.setPpqPosition ((double) samplePosition / sampleRate * kBpm / 60.0);
        info.setIsPlaying (true);
        return info;
    }

    const double sampleRate;
    juce::int64 samplePosition = 0;
};

// Loads the whole file as text for the preset parser; a null result means it could not be read as
// a preset, which stateFor turns into an invalid tree.
std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
{
    return parsePresetDocument (file.loadFileAsString());
}

// Amplitude to dB, with zero or negative input mapped to the -200 floor this file uses for
// silence, so log10 never sees 0.
double decibels (double magnitude) { return magnitude > 0.0 ? 20.0 * std::log10 (magnitude) : -200.0; }

    // Mean squares of the 20 ms windows of an interleaved stereo render (both channels).
std::vector<double> windowMeanSquares (const std::vector<float>& interleaved, double sampleRate)
{
    // Window length in interleaved values: 20 ms of frames times two channels, e.g. 960 frames, so
    // 1920 values, at 48 kHz.
    const auto window = (std::size_t) (0.02 * sampleRate) * 2;
    std::vector<double> meanSquares;
    // A trailing partial window is dropped, so a render shorter than 20 ms yields no windows at
    // all.
    for (std::size_t start = 0; start + window <= interleaved.size(); start += window)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += (double) interleaved[i] * interleaved[i];
        // Dividing by the interleaved count averages the power of both channels together.
        meanSquares.push_back (sum / (double) window);
    }
    return meanSquares;
}

    // The sounding part: the windows within 20 dB of the loudest.
double soundingGate (const std::vector<double>& meanSquares)
{
    // One percent of the loudest mean square, i.e. 20 dB down in power; an empty list gives a gate
    // of 0.
    return meanSquares.empty() ? 0.0 : *std::max_element (meanSquares.begin(), meanSquares.end()) * 0.01;
}

    // Power spectrum (bins 0..size/2) of `size` Hann-windowed frames of a signal; `size` a power of two.
class Spectrum
{
public:
    // The periodic Hann window is computed once here; the complex buffer is reused, so each call
    // to power overwrites the previous frame.
    explicit Spectrum (int sizeIn) : size (sizeIn), window ((std::size_t) sizeIn), buffer ((std::size_t) sizeIn)
    {
        for (int i = 0; i < size; ++i)
            window[(std::size_t) i] = 0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / size);
    }

        // `read (i)` gives the frame's i-th sample.
    template <typename Read>
    void power (Read&& read, std::vector<double>& out)
    {
        for (int i = 0; i < size; ++i)
            buffer[(std::size_t) i] = { read (i) * window[(std::size_t) i], 0.0 };
        // After the in-place transform only bins 0 to size/2 are kept, since for real input the
        // rest mirror them; a 2048-point frame gives 1025 bins.
        transform();
        out.resize ((std::size_t) size / 2 + 1);
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = std::norm (buffer[k]);
    }

private:
    // In-place iterative radix-2 FFT: a bit-reversal reorder, then butterfly passes of doubling
    // length; it holds only when size is a power of two.
    void transform()
    {
        const auto n = (std::size_t) size;
        // j tracks the bit-reversed value of i: for n = 8, i = 1 gives j = 4 and i = 3 gives j =
        // 6; swapping only when i < j exchanges each pair once.
        for (std::size_t i = 1, j = 0; i < n; ++i)
        {
            auto bit = n >> 1;
            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (buffer[i], buffer[j]);
        }
        // Each pass merges pairs of transforms of length/2 into ones of length, rotating the odd
        // half by the twiddle w, which advances by e^(-2πi/length) per k.
        for (std::size_t length = 2; length <= n; length <<= 1)
        {
            const auto angle = -2.0 * juce::MathConstants<double>::pi / (double) length;
            const std::complex<double> step (std::cos (angle), std::sin (angle));
            for (std::size_t start = 0; start < n; start += length)
            {
                std::complex<double> w (1.0, 0.0);
                for (std::size_t k = 0; k < length / 2; ++k)
                {
                    const auto even = buffer[start + k];
                    const auto odd = buffer[start + k + length / 2] * w;
                    buffer[start + k] = even + odd;
                    buffer[start + k + length / 2] = even - odd;
                    w *= step;
                }
            }
        }
    }

    int size;
    std::vector<double> window;
    std::vector<std::complex<double>> buffer;
};

    // Triangular mel filters over the bins of a `size`-point spectrum.
struct MelBands
{
    // Bands are evenly spaced on the mel scale between lowHz and highHz: band b rises from mel
    // point b to b + 1 and falls to b + 2, so neighbours overlap by half and bandCount + 2 points
    // are used.
    MelBands (int bandCount, double lowHz, double highHz, int size, double sampleRate)
    {
        auto mel = [] (double hz) { return 2595.0 * std::log10 (1.0 + hz / 700.0); };
        auto hz = [] (double m) { return 700.0 * (std::pow (10.0, m / 2595.0) - 1.0); };
        const auto bins = size / 2 + 1;
        weights.assign ((std::size_t) bandCount, std::vector<double> ((std::size_t) bins, 0.0));
        for (int band = 0; band < bandCount; ++band)
        {
            // The same for every band: 40 bands over 40 to 16000 Hz split the mel range into 41
            // equal steps.
            const auto step = (mel (highHz) - mel (lowHz)) / (bandCount + 1);
            const auto lo = hz (mel (lowHz) + step * band);
            const auto mid = hz (mel (lowHz) + step * (band + 1));
            const auto hi = hz (mel (lowHz) + step * (band + 2));
            for (int k = 0; k < bins; ++k)
            {
                // Frequency of bin k, e.g. bin 10 of a 2048-point spectrum at 48 kHz is about 234
                // Hz.
                const auto f = k * sampleRate / size;
                auto& w = weights[(std::size_t) band][(std::size_t) k];
                // The weight rises from 0 to 1 over (lo, mid] and falls back over (mid, hi); bins
                // outside keep 0.
                if (f > lo && f <= mid)
                    w = (f - lo) / (mid - lo);
                else if (f > mid && f < hi)
                    w = (hi - f) / (hi - mid);
            }
            const auto& row = weights[(std::size_t) band];
            // first is the first bin with positive weight and last one past the last such bin; a
            // band with none, narrower than a bin or above Nyquist, gets first = bins, and the max
            // keeps its span empty so apply gives it 0.
            const auto first =
                (std::size_t) (std::find_if (row.begin(), row.end(), [] (double w) { return w > 0.0; }) - row.begin());
            const auto last =
                (std::size_t) (row.rend() - std::find_if (row.rbegin(), row.rend(), [] (double w) { return w > 0.0; }));
            spans.emplace_back (first, std::max (first, last));
        }
    }

    // Weighted sum of power over each band's span only; power must come from a Spectrum of the
    // same size so its length matches the weight rows.
    void apply (const std::vector<double>& power, std::vector<double>& out) const
    {
        out.resize (weights.size());
        for (std::size_t band = 0; band < weights.size(); ++band)
        {
            const auto& [first, last] = spans[band];
            out[band] =
                std::inner_product (power.begin() + (std::ptrdiff_t) first, power.begin() + (std::ptrdiff_t) last,
                                    weights[band].begin() + (std::ptrdiff_t) first, 0.0);
        }
    }

    std::vector<std::vector<double>> weights;
    std::vector<std::pair<std::size_t, std::size_t>> spans; // each band's bins with a weight
};
}

// Every note starts at frame 0 and stops at release, and tailSeconds of silence then lets the
// release ring; holding 2 s with a 1 s tail at 48 kHz gives release 96000 and 144000 frames, all
// on channel 1.
Phrase heldChord (const std::vector<int>& notes, double holdSeconds, double tailSeconds, double sampleRate, int velocity)
{
    Phrase phrase;
    const auto release = (int64_t) std::llround (holdSeconds * sampleRate);
    for (const int note : notes)
    {
        phrase.events.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity) });
        phrase.events.push_back ({ release, juce::MidiMessage::noteOff (1, note) });
    }
    phrase.frames = release + (int64_t) std::llround (tailSeconds * sampleRate);
    return phrase;
}

Phrase line (const std::vector<int>& notes, double tailSeconds, double sampleRate)
{
    Phrase phrase;
    // An eighth note at 120 BPM is 0.25 s, 12000 frames at 48 kHz; held is 80% of it, 9600,
    // leaving a gap before the next note.
    const auto eighth = (int64_t) std::llround (sampleRate * 60.0 / kBpm / 2.0);
    const auto held = eighth * 4 / 5;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto start = (int64_t) i * eighth;
        // Every fourth eighth, i.e. each half bar, is accented at full velocity.
        const auto velocity = (juce::uint8) (i % 4 == 0 ? 127 : 96);
        // Each note's on and off are pushed together, so events stay in on/off pairs at 2i and 2i
        // + 1; phraseIn's expression pass depends on this order.
        phrase.events.push_back ({ start, juce::MidiMessage::noteOn (1, notes[i], velocity) });
        phrase.events.push_back ({ start + held, juce::MidiMessage::noteOff (1, notes[i]) });
    }
    // The length runs to the end of the last eighth slot, not the last note-off, plus the tail: 16
    // notes at 48 kHz give 192000 frames before the tail.
    phrase.frames = (int64_t) notes.size() * eighth + (int64_t) std::llround (tailSeconds * sampleRate);
    return phrase;
}

// The parse starts from the synth's default state; an unreadable file gives an invalid ValueTree.
juce::ValueTree stateFor (const juce::File& presetFile)
{
    const auto document = readDocument (presetFile);
    if (document == nullptr)
        return {};

    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    return parser.parse ({ PresetParser::makeDefaultState (parameters), {} }, document.get(), &parameters).state;
}

double valueOf (const juce::ValueTree& state, const juce::String& id)
{
    // The child is found by its "id" property and its "value" property is read as a number.
    return (double) state.getChildWithProperty ("id", id).getProperty ("value");
}

// Serialises the state's XML in the binary form AudioProcessor uses for state blocks, as a
// plugin's setStateInformation takes; if no XML can be made the block stays empty.
juce::MemoryBlock stateBlockOf (const juce::ValueTree& state)
{
    juce::MemoryBlock block;
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

std::vector<juce::String> categoriesOf (const juce::File& presetFile)
{
    const auto document = readDocument (presetFile);
    return readPresetCategories (document.get());
}

// A PolyMode of exactly 0 counts as one-voice; this decides both whether phraseIn adds its chord
// and whether exercisingPhrase ties its legato section.
bool isMono (const juce::ValueTree& state) { return valueOf (state, "PolyMode") == 0.0; }

// Renders a phrase offline in whole blocks and returns it interleaved left, right; enough is asked
// after each block, with everything rendered so far, and can end the render early.
std::vector<float> play (juce::AudioPluginInstance& plugin, const Phrase& phrase, double sampleRate, int blockSize,
                         const std::function<bool (const std::vector<float>&)>& enough)
{
    Transport transport (sampleRate);
    plugin.setPlayHead (&transport);
    plugin.setNonRealtime (true);
    // Preparing on each call makes every render start from prepareToPlay with the transport at
    // frame 0.
    plugin.prepareToPlay (sampleRate, blockSize);

    std::vector<float> out;
    // Room for one extra block, since the last block may run past phrase.frames before the trim
    // below.
    out.reserve ((std::size_t) (phrase.frames + blockSize) * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int64_t position = 0; position < phrase.frames; position += blockSize)
    {
        juce::MidiBuffer midi;
        for (const auto& event : phrase.events)
            if (event.frame >= position && event.frame < position + blockSize)
                midi.addEvent (event.message, (int) (event.frame - position));
        // processBlock renders into this same buffer, so clearing it keeps the last block's output
        // from leaking into a synth that adds to its input.
        buffer.clear();
        // Set before processBlock so getPosition reports this block's first frame.
        transport.samplePosition = position;
        plugin.processBlock (buffer, midi);
        // Only the first two channels are read.
        for (int i = 0; i < blockSize; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
        if (enough && enough (out))
            break;
    }
    // The transport lives on this stack frame, so the play head is detached before it goes away.
    plugin.setPlayHead (nullptr);
    plugin.releaseResources();
    // Trims the overrun of the last block; a render ended early by enough is already shorter and
    // stays as is.
    out.resize (std::min (out.size(), (std::size_t) phrase.frames * 2));
    return out;
}

// Peak, clip count and finiteness look at every sample; loudness is the mean power of the 20 ms
// windows that sound, in dB.
Levels measure (const std::vector<float>& interleaved, double sampleRate)
{
    Levels levels;
    float peak = 0.0f;
    for (const float x : interleaved)
    {
        levels.finite = levels.finite && std::isfinite (x);
        peak = std::max (peak, std::abs (x));
        // Counts samples, not frames, beyond full scale; a sample of exactly 1.0 is not counted.
        levels.clipped += std::abs (x) > 1.0f ? 1 : 0;
    }
    levels.peakDb = decibels (peak);

    const auto meanSquares = windowMeanSquares (interleaved, sampleRate);
    if (meanSquares.empty())
        return levels;

    // Windows of 0.1, 0.0005 and 0.05 give a gate of 0.001, so the middle one is left out and the
    // loudness is 10·log10(0.075) ≈ -11.2 dB.
    const auto gate = soundingGate (meanSquares);
    double sum = 0.0;
    int counted = 0;
    for (const double meanSquare : meanSquares)
        if (meanSquare >= gate && meanSquare > 0.0)
        {
            sum += meanSquare;
            ++counted;
        }
    // When every window is silent the gate is 0 and the > 0 test counts nothing, so loudnessDb
    // keeps its default.
    if (counted > 0)
        levels.loudnessDb = 10.0 * std::log10 (sum / counted);
    return levels;
}

// Estimates inter-sample peaks by 4x oversampling each channel with a polyphase windowed-sinc
// filter, and returns the larger of the sample and interpolated peaks in dB; an empty render gives
// -200.
double truePeakDb (const std::vector<float>& interleaved)
{
    // Four phases of a 48-tap low-pass at the original Nyquist (12 taps each), Hann-windowed
    // sinc; phase 0 is the sample itself.
    constexpr int factor = 4, tapsPerPhase = 12, half = tapsPerPhase / 2;
    // Built once on first use and shared by all later calls.
    static const auto phases = []
    {
        std::array<std::array<double, tapsPerPhase>, factor> taps {};
        for (int p = 0; p < factor; ++p)
            for (int k = 0; k < tapsPerPhase; ++k)
            {
                // The tap for sample n + half - k, seen from the point p / factor past sample n.
                const auto t = (double) (k - half) + (double) p / factor;
                // At p = 0 every t is a whole number, so the sinc is 1 at k = half and 0
                // elsewhere: that phase copies the sample, which is why the scan below starts at p
                // = 1 and reads the sample itself.
                const auto sinc =
                    t == 0.0 ? 1.0
                             : std::sin (juce::MathConstants<double>::pi * t) / (juce::MathConstants<double>::pi * t);
                // A Hann window that reaches zero at ±(half + 1), just beyond the outermost taps,
                // so the edge taps are small but not zero.
                const auto w = 0.5 + 0.5 * std::cos (juce::MathConstants<double>::pi * t / (double) (half + 1));
                taps[(std::size_t) p][(std::size_t) k] = sinc * w;
            }
        // Each phase passes a constant unchanged.
        for (auto& phase : taps)
        {
            const auto sum = std::accumulate (phase.begin(), phase.end(), 0.0);
            for (auto& tap : phase)
                tap /= sum;
        }
        return taps;
    }();

    const auto frames = interleaved.size() / 2;
    double peak = 0.0;
    for (std::size_t channel = 0; channel < 2; ++channel)
    {
        // Beyond its ends a render holds its first and last samples: a render cut off while it
        // sounds has no step there to ring.
        auto at = [&] (std::ptrdiff_t i)
        {
            return (double)
                interleaved[2 * (std::size_t) std::clamp<std::ptrdiff_t> (i, 0, (std::ptrdiff_t) frames - 1) + channel];
        };
        for (std::size_t n = 0; n < frames; ++n)
        {
            peak = std::max (peak, std::abs (at ((std::ptrdiff_t) n)));
            for (int p = 1; p < factor; ++p)
            {
                // Between sample n and n + 1.
                double sum = 0.0;
                for (int k = 0; k < tapsPerPhase; ++k)
                    sum += phases[(std::size_t) p][(std::size_t) k] * at ((std::ptrdiff_t) n + half - k);
                peak = std::max (peak, std::abs (sum));
            }
        }
    }
    return decibels (peak);
}

// Gated loudness in LUFS: both channels are K-weighted and their powers summed in 100 ms steps;
// the steps are combined into overlapping 400 ms blocks for integrated loudness and into 3 s
// windows for the short-term maximum.
Loudness loudness (const std::vector<float>& interleaved, double sampleRate)
{
    // The two K-weighting stages from their analog prototypes, by the bilinear transform.
    struct Biquad
    {
        // Transposed direct form II: z1 and z2 carry state from sample to sample, so each channel
        // needs its own instances, as stages gives.
        double b0, b1, b2, a1, a2, z1 = 0.0, z2 = 0.0;
        double run (double x)
        {
            const auto y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    auto shelf = [&]
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        // The bilinear prewarp k = tan(π·f0/sampleRate) makes the coefficients follow the sample
        // rate passed in.
        const auto k = std::tan (juce::MathConstants<double>::pi * f0 / sampleRate);
        const auto vh = std::pow (10.0, gainDb / 20.0), vb = std::pow (vh, 0.4996667741545416);
        const auto a0 = 1.0 + k / q + k * k;
        return Biquad { (vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                        2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    };
    auto highPass = [&]
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const auto k = std::tan (juce::MathConstants<double>::pi * f0 / sampleRate);
        const auto a0 = 1.0 + k / q + k * k;
        return Biquad { 1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0 };
    };

    // Sum of both channels' K-weighted squares per 100 ms step.
    const auto frames = interleaved.size() / 2;
    // 4800 frames at 48 kHz.
    const auto step = (std::size_t) std::llround (0.1 * sampleRate);
    std::vector<double> steps;
    // Per channel, a shelf feeds a high-pass, each starting at rest for this render.
    Biquad stages[2][2] = { { shelf(), highPass() }, { shelf(), highPass() } };
    double sum = 0.0;
    for (std::size_t n = 0; n < frames; ++n)
    {
        for (std::size_t c = 0; c < 2; ++c)
        {
            const auto y = stages[c][1].run (stages[c][0].run ((double) interleaved[2 * n + c]));
            sum += y * y;
        }
        // A trailing part of a step is dropped, so up to the last 100 ms add nothing.
        if ((n + 1) % step == 0)
        {
            steps.push_back (sum);
            sum = 0.0;
        }
    }

    auto lufs = [] (double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10 (meanSquare) : -200.0; };
    // Windows of length steps, moved one step at a time; dividing by length·step frames gives the
    // mean of the summed channel powers, and with length 4 neighbouring 400 ms blocks overlap by
    // 300 ms.
    auto windows = [&] (std::size_t length)
    {
        std::vector<double> meanSquares;
        for (std::size_t i = 0; i + length <= steps.size(); ++i)
            meanSquares.push_back (
                std::accumulate (steps.begin() + (std::ptrdiff_t) i, steps.begin() + (std::ptrdiff_t) (i + length), 0.0)
                / (double) (length * step));
        return meanSquares;
    };

    Loudness result;
    const auto blocks = windows (4);
    // Mean power of the blocks louder than gateLufs, or 0 if none pass.
    auto gatedMean = [&] (double gateLufs)
    {
        double total = 0.0;
        int count = 0;
        for (const auto z : blocks)
            if (lufs (z) > gateLufs)
            {
                total += z;
                ++count;
            }
        return count > 0 ? total / count : 0.0;
    };
    // An absolute gate at -70 LUFS comes first, then a relative gate 10 LU under what passed it:
    // if those blocks average -20 LUFS, only blocks above -30 LUFS form the result; if none pass
    // -70, integratedLufs keeps its default.
    const auto absolute = gatedMean (-70.0);
    if (absolute > 0.0)
        result.integratedLufs = lufs (gatedMean (lufs (absolute) - 10.0));

    // Thirty steps make 3 s windows; a render shorter than 3 s leaves shortTermMaxLufs at its
    // default.
    for (const auto z : windows (30))
        result.shortTermMaxLufs = std::max (result.shortTermMaxLufs, lufs (z));
    return result;
}

// Picks a 16-note line by the first category that matches exactly, in the order bass, drum, lead;
// any other list, empty included, gets the last line.
std::vector<int> ownLineNotes (const std::vector<juce::String>& categories)
{
    auto has = [&] (const char* category)
    { return std::find (categories.begin(), categories.end(), category) != categories.end(); };

    if (has ("bass"))
        return { 36, 36, 43, 46, 48, 36, 41, 39, 34, 36, 43, 48, 31, 36, 39, 41 };
    if (has ("drum"))
        return { 36, 36, 38, 36, 42, 36, 38, 42, 36, 36, 38, 36, 42, 38, 36, 42 };
    if (has ("lead"))
        return { 67, 70, 72, 74, 72, 70, 67, 65, 63, 65, 67, 72, 79, 77, 75, 72 };
    return { 60, 63, 67, 70, 72, 70, 67, 65, 63, 60, 55, 58, 60, 67, 72, 75 };
}

namespace
{
// Builds the audition phrase: the category's line, then, unless mono, a held four-note chord, then
// a second of tail; an expressive phrase also moves each note to a member channel and adds
// per-note pressure, CC 74 and bend.
Phrase phraseIn (const std::vector<juce::String>& categories, bool mono, bool expressive, double sampleRate)
{
    const auto notes = ownLineNotes (categories);
    auto phrase = line (notes, 0.0, sampleRate);

    // Every note on a member channel of its own, so each carries its own expression.
    auto channelOf = [] (std::size_t i) { return 2 + (int) (i % 15); };
    if (expressive)
        for (std::size_t i = 0; i < phrase.events.size(); ++i)
            phrase.events[i].message.setChannel (channelOf (i / 2));

    // A beat's rest, then a chord a fifth and an octave above the line's first note (a lead's an
    // octave lower).
    const auto chordStart = phrase.frames + (int64_t) std::llround (0.5 * sampleRate);
    const auto chordFrames = (int64_t) std::llround (2.0 * sampleRate);
    if (! mono)
    {
        // The fallback line starts on 60, giving the chord 60, 67, 72, 75; the lead line starts on
        // 67, giving 55, 62, 67, 70.
        const auto root =
            notes.front() - (std::find (categories.begin(), categories.end(), "lead") != categories.end() ? 12 : 0);
        const int chord[] = { root, root + 7, root + 12, root + 15 };
        for (std::size_t i = 0; i < 4; ++i)
        {
            // Chord notes continue the channel rotation after the line's: after 16 notes they take
            // channels 3 to 6.
            const auto channel = expressive ? channelOf (notes.size() + i) : 1;
            phrase.events.push_back ({ chordStart, juce::MidiMessage::noteOn (channel, chord[i], (juce::uint8) 100) });
            phrase.events.push_back ({ chordStart + chordFrames, juce::MidiMessage::noteOff (channel, chord[i]) });
        }
        phrase.frames = chordStart + chordFrames;
    }
    // For a mono sound frames is just the line plus this second.
    phrase.frames += (int64_t) std::llround (1.0 * sampleRate);

    if (expressive)
    {
        // As an MPE controller sends it: each note's channel starts from rest just before the
        // note, then while the key is down its pressure swells, its slide rises and every other
        // note bends up by two semitones (member bends span 48 semitones over the 14-bit range).
        std::vector<Event> expression;
        // Curves are sampled every 10 ms, 480 frames at 48 kHz.
        const auto step = (int64_t) std::llround (0.01 * sampleRate);
        std::vector<std::pair<int64_t, int64_t>> held; // note-on and note-off frames, per note
        // Pairs each on with its off by position, which holds because until now events were only
        // appended as on/off pairs.
        for (std::size_t i = 0; i + 1 < phrase.events.size(); i += 2)
        {
            const auto& on = phrase.events[i];
            const auto& off = phrase.events[i + 1];
            const auto channel = on.message.getChannel();
            // Odd-indexed notes bend, the chord's second and fourth notes among them.
            const auto bends = (i / 2) % 2 == 1;
            // Bend, pressure and CC 74 are reset at the note-on frame, so each note starts from
            // rest whatever its channel last carried.
            expression.push_back ({ on.frame, juce::MidiMessage::pitchWheel (channel, 8192) });
            expression.push_back ({ on.frame, juce::MidiMessage::channelPressureChange (channel, 0) });
            expression.push_back ({ on.frame, juce::MidiMessage::controllerEvent (channel, 74, 32) });
            const auto length = off.frame - on.frame;
            // Points strictly inside the note: at fraction x, pressure is 127·sin(πx), peaking at
            // mid-note, while CC 74 climbs from 32 toward 112.
            for (int64_t t = step; t < length; t += step)
            {
                const auto x = (double) t / (double) length;
                expression.push_back (
                    { on.frame + t,
                      juce::MidiMessage::channelPressureChange (
                          channel, (int) std::lround (127.0 * std::sin (x * juce::MathConstants<double>::pi))) });
                expression.push_back (
                    { on.frame + t,
                      juce::MidiMessage::controllerEvent (channel, 74, 32 + (int) std::lround (80.0 * x)) });
                // The bend starts at the midpoint and reaches its full two semitones by three
                // quarters: 8191·2/48 ≈ 341 above centre, i.e. 8533.
                if (bends && x > 0.5)
                    expression.push_back (
                        { on.frame + t,
                          juce::MidiMessage::pitchWheel (channel,
                                                         8192
                                                             + (int) std::lround (8191.0 * 2.0 / 48.0
                                                                                  * std::min (1.0, (x - 0.5) * 4.0))) });
            }
        }
        // Controllers sent with a note precede it in the same frame.
        for (auto& event : phrase.events)
            expression.push_back (event);
        // A stable sort by frame only keeps insertion order within a frame, and the expression
        // events were appended first, so a note's resets precede its note-on.
        std::stable_sort (expression.begin(), expression.end(),
                          [] (const Event& a, const Event& b) { return a.frame < b.frame; });
        phrase.events = std::move (expression);
    }
    return phrase;
}
} // namespace

// Only an "mpe" category makes this phrase expressive.
Phrase ownPhrase (const std::vector<juce::String>& categories, bool mono, double sampleRate)
{
    return phraseIn (categories, mono, std::find (categories.begin(), categories.end(), "mpe") != categories.end(),
                     sampleRate);
}

// Lists parameters whose value differs from the synth's default, gathered into groups that are
// reverted together; groups keep the order in which their first member appears in state.
std::vector<SettingGroup> nonDefaultSettings (const juce::ValueTree& state)
{
    VornakAnalogParameterList parameters;
    const auto defaults = PresetParser::makeDefaultState (parameters);

    // A route's destination and amount act only together; so do the sequencer's steps.
    auto groupOf = [] (const juce::String& id) -> juce::String
    {
        // e.g. "MotionSeqStep3" joins the steps group; an id with no trailing number reads 0 and
        // stays on its own.
        if (id.startsWith ("MotionSeqStep") && id.getTrailingIntValue() > 0)
            return "MotionSeqSteps";
        for (const char* route : { "ModWheel", "Pressure", "Timbre" })
            if (id == juce::String (route) + "Destination" || id == juce::String (route) + "Amount")
                return juce::String (route) + " route";
        for (const char* source : { "Lfo1", "Lfo2", "Env", "MotionSeq" })
            for (const char* slot : { "1", "2" })
                if (id == juce::String (source) + "Destination" + slot || id == juce::String (source) + "Amount" + slot)
                    return juce::String (source) + " route " + slot;
        // An ungrouped id is its own group name, which is how the completion loop below tells a
        // single parameter from a real group.
        return id;
    };

    std::vector<SettingGroup> groups;
    for (const auto& child : state)
    {
        const auto id = child.getProperty ("id").toString();
        const auto fallback = defaults.getChildWithProperty ("id", id);
        // Parameters hold single precision: a file's 0.85 is the default's 0.85f.
        if (! fallback.isValid()
            || (float) (double) child.getProperty ("value") == (float) (double) fallback.getProperty ("value"))
            continue;
        const auto name = groupOf (id);
        const auto group =
            std::find_if (groups.begin(), groups.end(), [&] (const SettingGroup& g) { return g.name == name; });
        if (group == groups.end())
            groups.push_back ({ name, { id } });
        else
            group->ids.push_back (id);
    }

    // Every member of a group goes back together, also those that happen to lie at the default.
    for (auto& group : groups)
        if (group.name != group.ids.front())
            for (const auto& child : defaults)
            {
                const auto id = child.getProperty ("id").toString();
                if (groupOf (id) == group.name && std::find (group.ids.begin(), group.ids.end(), id) == group.ids.end())
                    group.ids.push_back (id);
            }
    return groups;
}

// Returns a copy of state with each id of the group set back to its default value; the tree passed
// in is left unchanged.
juce::ValueTree withDefaults (const juce::ValueTree& state, const SettingGroup& group)
{
    VornakAnalogParameterList parameters;
    const auto defaults = PresetParser::makeDefaultState (parameters);
    auto copy = state.createCopy();
    for (const auto& id : group.ids)
        copy.getChildWithProperty ("id", id)
            .setProperty ("value", defaults.getChildWithProperty ("id", id).getProperty ("value"), nullptr);
    return copy;
}

// True if the pressure or timbre route's destination differs from its default, compared in single
// precision as nonDefaultSettings does.
bool routesExpression (const juce::ValueTree& state)
{
    VornakAnalogParameterList parameters;
    const auto defaults = PresetParser::makeDefaultState (parameters);
    for (const char* id : { "PressureDestination", "TimbreDestination" })
        if ((float) valueOf (state, id) != (float) valueOf (defaults, id))
            return true;
    return false;
}

// Builds a phrase that exercises the preset's controls: phraseIn's phrase, expressive if the
// preset is tagged "mpe" or routes pressure or timbre, plus a mod-wheel sweep, a bend on plain
// phrases and a legato passage for mono sounds.
Phrase exercisingPhrase (const std::vector<juce::String>& categories, const juce::ValueTree& state, double sampleRate)
{
    const auto expressive =
        std::find (categories.begin(), categories.end(), "mpe") != categories.end() || routesExpression (state);
    auto phrase = phraseIn (categories, isMono (state), expressive, sampleRate);

    const auto eighth = (int64_t) std::llround (sampleRate * 60.0 / kBpm / 2.0);
    // Computed the same way line does, so these gestures line up with its notes.
    const auto lineFrames = eighth * (int64_t) ownLineNotes (categories).size();
    const auto step = (int64_t) std::llround (0.01 * sampleRate);
    std::vector<Event> gestures;

    // The wheel rises over the line's second half and is back at rest before the chord.
    for (auto t = lineFrames / 2; t < lineFrames; t += step)
        gestures.push_back (
            { t, juce::MidiMessage::controllerEvent (1, 1,
                                                     (int) std::lround (127.0 * (double) (t - lineFrames / 2)
                                                                        / (double) (lineFrames / 2))) });
    // With 16 notes at 48 kHz the wheel ramps from frame 96000 toward 127 in 480-frame steps, then
    // drops to 0 at 192000, the line's end, half a second before any chord.
    gestures.push_back ({ lineFrames, juce::MidiMessage::controllerEvent (1, 1, 0) });

    // A plain phrase's seventh note bends up two semitones (of the default two-semitone range)
    // and back before the next.
    if (! expressive)
    {
        const auto start = 6 * eighth;
        for (auto t = start; t < start + eighth; t += step)
        {
            const auto x = (double) (t - start) / (double) eighth;
            // A half-sine over one eighth that peaks at the top of the wheel's range, 16383,
            // mid-note.
            gestures.push_back (
                { t, juce::MidiMessage::pitchWheel (
                         1, 8192 + (int) std::lround (8191.0 * std::sin (x * juce::MathConstants<double>::pi))) });
        }
        gestures.push_back ({ start + eighth, juce::MidiMessage::pitchWheel (1, 8192) });
    }

    // A one-voice sound plays its line's third quarter legato, each key let go just after the
    // next is struck, so what it does on tied notes (retrigger, glide) is heard.
    const auto legatoFrom = 8 * eighth, legatoTo = 12 * eighth;
    for (auto& event : phrase.events)
    {
        if (isMono (state) && event.message.isNoteOff() && event.frame >= legatoFrom && event.frame < legatoTo)
            event.frame = (event.frame / eighth + 1) * eighth + (int64_t) std::llround (0.01 * sampleRate);
        gestures.push_back (event);
    }
    // Gestures were pushed before the notes, so at equal frames the stable sort keeps controllers
    // first.
    std::stable_sort (gestures.begin(), gestures.end(),
                      [] (const Event& a, const Event& b) { return a.frame < b.frame; });
    phrase.events = std::move (gestures);
    return phrase;
}

// Sums of squared difference and of squared reference over the common length, kept separate so the
// caller can form a ratio; samples beyond the shorter render are ignored.
Difference differenceOf (const std::vector<float>& render, const std::vector<float>& reference)
{
    Difference d;
    for (std::size_t i = 0; i < std::min (render.size(), reference.size()); ++i)
    {
        const auto x = (double) render[i] - (double) reference[i];
        d.difference += x * x;
        d.reference += (double) reference[i] * reference[i];
    }
    return d;
}

// Mean of each channel over the sounding span, taking the larger magnitude, in dB of full scale;
// -200 if no window sounds.
double dcDb (const std::vector<float>& interleaved, double sampleRate)
{
    // Over the whole span from the first sounding window to the last, gaps included: the first
    // cycles of a short low note are lopsided, but a true offset stays one way all along.
    const auto meanSquares = windowMeanSquares (interleaved, sampleRate);
    const auto gate = soundingGate (meanSquares);
    auto sounding = [&] (double meanSquare) { return meanSquare >= gate && meanSquare > 0.0; };
    const auto first = std::find_if (meanSquares.begin(), meanSquares.end(), sounding);
    if (first == meanSquares.end())
        return -200.0;
    // base() turns the reverse iterator into one past the last sounding window, so the span
    // includes that window.
    const auto last = std::find_if (meanSquares.rbegin(), meanSquares.rend(), sounding).base();

    const auto window = (std::size_t) (0.02 * sampleRate) * 2;
    // Window indices times the interleaved window length give offsets into the render: windows 2
    // to 5 at 48 kHz cover values 3840 up to 11520.
    const auto begin = (std::size_t) (first - meanSquares.begin()) * window;
    const auto end = (std::size_t) (last - meanSquares.begin()) * window;
    double sums[2] = { 0.0, 0.0 };
    for (auto i = begin; i < end; i += 2)
    {
        sums[0] += interleaved[i];
        sums[1] += interleaved[i + 1];
    }
    // Dividing by the frame count turns each sum into a mean offset; the span holds at least one
    // window, so the count is never 0.
    return decibels (std::max (std::abs (sums[0]), std::abs (sums[1])) / (double) ((end - begin) / 2));
}

// Spectral shape of a render: the mono mix is cut into 2048-point frames with 50% overlap, each
// frame is reduced to 40 mel-band energies from 40 Hz to 16 kHz, and the frames are averaged and
// normalised so overall level drops out.
std::vector<double> fingerprint (const std::vector<float>& interleaved, double sampleRate)
{
    constexpr int size = 2048, hop = 1024, bandCount = 40;
    const MelBands bands (bandCount, 40.0, 16000.0, size, sampleRate);

    Spectrum spectrum (size);
    std::vector<double> power, energies;
    std::vector<std::vector<double>> frames;
    std::vector<double> frameTotals;
    const auto length = interleaved.size() / 2;
    for (std::size_t start = 0; start + size <= length; start += hop)
    {
        spectrum.power (
            [&] (int i)
            {
                // Averages left and right, so content in opposite phase between the channels
                // cancels here.
                return 0.5
                       * ((double) interleaved[2 * (start + (std::size_t) i)]
                          + interleaved[2 * (start + (std::size_t) i) + 1]);
            },
            power);
        bands.apply (power, energies);
        frames.push_back (energies);
        frameTotals.push_back (std::accumulate (energies.begin(), energies.end(), 0.0));
    }

    std::vector<double> print ((std::size_t) bandCount, 0.0);
    if (frames.empty())
        return print;

    // Each band's mean energy over the sounding frames (within 30 dB of the loudest), in dB
    // under the loudest frame: the loud part of each note weighs most, so a tail lengthened by a
    // release or an effect's mix barely moves it. A band is floored 90 dB under the loudest
    // frame, so a band with nothing in it reads the same whatever the preset's level.
    const auto loudest = *std::max_element (frameTotals.begin(), frameTotals.end());
    if (loudest <= 0.0)
        return print;
    int counted = 0;
    for (std::size_t f = 0; f < frames.size(); ++f)
    {
        // 1e-3 is 30 dB under the loudest frame's total; the loudest frame always passes, so
        // counted is at least 1.
        if (frameTotals[f] < loudest * 1.0e-3)
            continue;
        for (std::size_t band = 0; band < print.size(); ++band)
            print[band] += frames[f][band];
        ++counted;
    }
    for (auto& band : print)
        band = 10.0 * std::log10 (std::max (band / counted, loudest * 1.0e-9) / loudest);
    const auto mean = std::accumulate (print.begin(), print.end(), 0.0) / (double) print.size();
    // Subtracting the mean over bands leaves only the shape, so a uniformly louder or quieter
    // preset gets the same fingerprint.
    for (auto& band : print)
        band -= mean;
    return print;
}

// The fallback line, which no categories pick, with a one-second tail: the same notes whatever the
// preset.
Phrase commonLine (double sampleRate) { return line (ownLineNotes ({}), 1.0, sampleRate); }

// Per-frame mel levels in time order, every 40 ms, each in dB under the loudest frame's total and
// floored at -100; frames are stored one after another with bands contiguous, as timeDistance
// indexes them.
TimeFingerprint timeFingerprint (const std::vector<float>& interleaved, double sampleRate)
{
    constexpr int size = 2048;
    // 1920 frames at 48 kHz, shorter than the 2048-point frame, so frames overlap slightly.
    const auto hop = (std::size_t) std::llround (0.04 * sampleRate);
    const MelBands bands (TimeFingerprint::bands, 40.0, 16000.0, size, sampleRate);

    Spectrum spectrum (size);
    std::vector<double> power, energies, all;
    const auto length = interleaved.size() / 2;
    double loudest = 0.0;
    for (std::size_t start = 0; start + size <= length; start += hop)
    {
        spectrum.power (
            [&] (int i)
            {
                const auto at = 2 * (start + (std::size_t) i);
                return 0.5 * ((double) interleaved[at] + interleaved[at + 1]);
            },
            power);
        bands.apply (power, energies);
        all.insert (all.end(), energies.begin(), energies.end());
        loudest = std::max (loudest, std::accumulate (energies.begin(), energies.end(), 0.0));
    }

    TimeFingerprint print;
    print.levels.reserve (all.size());
    for (const auto energy : all)
        print.levels.push_back (loudest > 0.0
                                    ? (float) std::max (-100.0, 10.0 * std::log10 (std::max (energy, 1.0e-30) / loudest))
                                    : -100.0f);
    return print;
}

// RMS dB difference per band over the two fingerprints' common frames, with levels floored at -60
// and frames silent in both skipped; once the result must reach within, it stops and returns a
// value at least within rather than the full distance.
double timeDistance (const TimeFingerprint& a, const TimeFingerprint& b, double within)
{
    constexpr float floorDb = -60.0f;
    constexpr auto bands = (std::size_t) TimeFingerprint::bands;
    const auto frames = std::min (a.frames(), b.frames());
    if (frames == 0)
        return 0.0;
    // The sum can only stop early against the most frames that could count.
    const auto stopAt = within * within * (double) (frames * bands);
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t f = 0; f < frames; ++f)
    {
        const auto* x = a.levels.data() + f * bands;
        const auto* y = b.levels.data() + f * bands;
        float frameSum = 0.0f;
        bool sounds = false;
        for (std::size_t band = 0; band < bands; ++band)
        {
            const auto u = std::max (x[band], floorDb), v = std::max (y[band], floorDb);
            // A frame counts if either side has any band above the floor.
            sounds = sounds || u > floorDb || v > floorDb;
            frameSum += (u - v) * (u - v);
        }
        if (! sounds)
            continue;
        ++counted;
        sum += (double) frameSum;
        if (sum >= stopAt)
            return std::sqrt (sum / (double) (counted * bands));
    }
    // Gives 0 when every common frame is silent in both.
    return counted > 0 ? std::sqrt (sum / (double) (counted * bands)) : 0.0;
}

// RMS of element differences over the common length; empty input gives 0, since the divisor is
// kept at least 1.
double distance (const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt (sum / (double) std::max<std::size_t> (1, std::min (a.size(), b.size())));
}

// Mean size of the change between successive short windows of the given span; each change combines
// per-channel level rises in dB with the shift of spectral centroid in semitones, so a steady
// sound scores near 0.
double movement (const std::vector<float>& interleaved, double sampleRate, double fromSeconds, double toSeconds)
{
    // Windows of a 32nd note at 120 BPM: the finest step the arpeggiator and the sequencer take,
    // and long enough to hold several cycles of a low note, so a steady chord reads steady.
    const auto size = (std::size_t) std::llround (sampleRate * 60.0 / kBpm / 8.0);
    constexpr int fftSize = 4096;
    const auto length = interleaved.size() / 2;
    const auto first = (std::size_t) (fromSeconds * sampleRate);
    // The span is clipped to the render, and windows that would cross its end are dropped.
    const auto last = std::min (length, (std::size_t) (toSeconds * sampleRate));

    // Per window: each channel's mean square and the spectral centroid of their sum.
    struct Frame
    {
        double left, right, centroid;
    };
    Spectrum spectrum (fftSize);
    std::vector<double> power;
    std::vector<Frame> frames;
    double loudest = 0.0;
    for (auto start = first; start + size <= last; start += size)
    {
        Frame frame {};
        for (std::size_t i = start; i < start + size; ++i)
        {
            frame.left += (double) interleaved[2 * i] * interleaved[2 * i];
            frame.right += (double) interleaved[2 * i + 1] * interleaved[2 * i + 1];
        }
        frame.left /= (double) size;
        frame.right /= (double) size;
        spectrum.power (
            [&] (int i)
            {
                // Each window is zero-padded up to the 4096-point transform.
                if ((std::size_t) i >= size)
                    return 0.0;
                const auto at = 2 * (start + (std::size_t) i);
                return 0.5 * ((double) interleaved[at] + interleaved[at + 1]) * (double) fftSize / (double) size;
            },
            power);
        double weighted = 0.0, total = 0.0;
        for (std::size_t k = 1; k < power.size(); ++k)
        {
            // Bin 0 is skipped since log2(0) is undefined; each bin's frequency in octaves is
            // weighted by its power.
            weighted += power[k] * std::log2 ((double) k * sampleRate / fftSize);
            total += power[k];
        }
        // Times 12 turns octaves into semitones: all power at 440 Hz gives about 105.4.
        frame.centroid = total > 0.0 ? 12.0 * weighted / total : 0.0;
        loudest = std::max ({ loudest, frame.left, frame.right });
        frames.push_back (frame);
    }
    // Fewer than two windows, or a silent span, scores 0.
    if (frames.size() < 2 || loudest <= 0.0)
        return 0.0;

    // Only rises in level count (each step strikes anew; a fade is no step), floored 40 dB under
    // the loudest window; the centroid counts only where both windows sound within 30 dB of it,
    // as a faint tail's colour is mostly noise.
    auto level = [&] (double meanSquare) { return 10.0 * std::log10 (std::max (meanSquare, loudest * 1.0e-4)); };
    auto colourful = [&] (const Frame& frame) { return std::max (frame.left, frame.right) >= loudest * 1.0e-3; };
    double sum = 0.0;
    for (std::size_t f = 1; f < frames.size(); ++f)
    {
        const auto& a = frames[f - 1];
        const auto& b = frames[f];
        // Both channels rising from -20 to -14 dB with the centroid unchanged add √(36 + 36) ≈ 8.5
        // to the sum.
        const auto dl = std::max (0.0, level (b.left) - level (a.left));
        const auto dr = std::max (0.0, level (b.right) - level (a.right));
        const auto dc = colourful (a) && colourful (b) ? b.centroid - a.centroid : 0.0;
        sum += std::sqrt (dl * dl + dr * dr + dc * dc);
    }
    // Averaged over the number of window pairs.
    return sum / (double) (frames.size() - 1);
}
}
