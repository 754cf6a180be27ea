/*
 * Stress tests that drive each DSP unit with controls drawn by a seeded Chaos generator and check
 * every output sample with finiteAndBounded against a bound chosen per unit. Each test draws a
 * fresh block length of 1 to 512 frames per iteration and keeps the same unit objects across
 * iterations. Most tests also loop over several sample rates, and the filter tests over filter
 * types. The fixed seeds make every run repeat the same sequence of values, so a failure can be
 * reproduced.
 */
#include <gtest/gtest.h>

#include "engine/sources/ADSR.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/fx/EffectsFilter.h"
#include "engine/dsp/DryWet.h"
#include "engine/dsp/Gain.h"
#include "engine/sources/Lfo.h"
#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/Noise.h"
#include "engine/dsp/PeakMeter.h"
#include "foundation/VectorRoutines.h"
#include "DspTestHelpers.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <functional>
#include <limits>
#include <random>
#include <string>

/*
    One harness over every DSP unit: extreme, random and non-finite control values in, finite
    and bounded audio out. Audio inputs stay in −1..1; only the controls go wild. Each unit runs
    many blocks of random lengths so that state carried between blocks is exercised too.
*/
namespace
{
// Sizes every buffer and caps frames(), so a drawn block length never exceeds a buffer.
constexpr std::size_t blockSize = 512;

// Every draw goes through the one mt19937 seeded in the constructor, so a given seed reproduces
// the whole sequence of block lengths, controls and audio.
class Chaos
{
public:
    explicit Chaos (unsigned seed) : rng (seed) {}

    // A control value: often special, sometimes huge, sometimes ordinary.
    float control()
    {
        // A static table shared by every Chaos instance: NaN, both infinities, huge and tiny
        // magnitudes, zero, and a few ordinary control values.
        static const float specials[] { std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity(),
                                        1.0e30f,
                                        -1.0e30f,
                                        0.0f,
                                        -1.0f,
                                        1.0e-30f,
                                        1.0f,
                                        0.5f,
                                        100.0f,
                                        20000.0f,
                                        1.0e6f,
                                        -440.0f };
        // Each of the four branches is taken a quarter of the time: a listed special, a uniform
        // draw in ±1e5, one in ±200, or one in ±2.
        switch (pick (4))
        {
            // The index range comes from the array's element count, so entries can be added to the
            // table without changing this line.
            case 0: return specials[pick (sizeof (specials) / sizeof (specials[0]))];
            case 1: return std::uniform_real_distribution<float> (-1.0e5f, 1.0e5f) (rng);
            case 2: return std::uniform_real_distribution<float> (-200.0f, 200.0f) (rng);
            default: return std::uniform_real_distribution<float> (-2.0f, 2.0f) (rng);
        }
    }

    // A control buffer: constant, or changing every sample or in steps.
    void fillControl (std::vector<float>& v)
    {
        // Style 0 holds one value for the whole buffer, style 1 draws a new value every sample,
        // and style 2 redraws with chance 1/64 per sample, giving steps.
        const int style = pick (3);
        float value = control();
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            if (style == 1 || (style == 2 && pick (64) == 0))
                value = control();
            v[i] = value;
        }
    }

    void fillAudio (std::vector<float>& v)
    {
        std::uniform_real_distribution<float> d (-1.0f, 1.0f);
        for (auto& x : v)
            x = d (rng);
    }

    // Uniform over 0..n-1; n must be at least 1.
    int pick (std::size_t n) { return (int) std::uniform_int_distribution<std::size_t> (0, n - 1) (rng); }
    // Between 1 and blockSize inclusive, so a block is never empty and never overruns a buffer.
    std::size_t frames() { return 1 + (std::size_t) pick (blockSize); }
    bool coin() { return pick (2) == 0; }

private:
    std::mt19937 rng;
};

::testing::AssertionResult finiteAndBounded (const float* data, std::size_t n, float bound, const std::string& unit)
{
    // Stops at the first sample that is not finite or whose magnitude exceeds the bound. A NaN is
    // caught by isfinite, since the magnitude comparison is false for it. The failure message
    // names the unit, the sample index, its value and the bound.
    for (std::size_t i = 0; i < n; ++i)
        if (! std::isfinite (data[i]) || std::fabs (data[i]) > bound)
            return ::testing::AssertionFailure()
                   << unit << ": sample " << i << " = " << data[i] << " (bound " << bound << ")";
    return ::testing::AssertionSuccess();
}

// The filter tests run a quarter of this count and the oscillator and LFO tests half of it, per
// rate and type, since their outer loops multiply the work.
constexpr int iterations = 300;
// Every test that loops over these rates runs the same checks at each of the four rates.
constexpr double sampleRates[] { 44100.0, 48000.0, 32000.0, 96000.0 };
} // namespace

TEST (Robustness, GainDryWetAndMeterStayFiniteAndBounded)
{
    // Flushes denormals for the scope of the test; every test that runs audio through a unit sets
    // this first.
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (1);
    Gain gain;
    // The two low bits of m give all four combinations: 0 neither, 1 centred, 2 power, 3 both.
    VornakDSP::DryWet mixes[4];
    for (int m = 0; m < 4; ++m)
    {
        mixes[m].setCentred (m & 1);
        mixes[m].setPower (m & 2);
    }
    PeakMeter meter;
    meter.setOffset (true);
    std::vector<float> audio (blockSize), wet (blockSize), control (blockSize), out (blockSize);

    for (int it = 0; it < iterations; ++it)
    {
        const auto n = chaos.frames();
        chaos.fillAudio (audio);
        chaos.fillControl (control);
        GainParameters gp;
        // The constant gain and the gain buffer are both filled, and the coin picks which path
        // gain.process takes.
        gp.gainDb = chaos.control();
        gp.hasBuffer = chaos.coin();
        gp.gainBuffer = control.data();
        gain.process (audio.data(), n, gp);
        ASSERT_TRUE (finiteAndBounded (audio.data(), n, 1.0e6f, "Gain"));

        chaos.fillAudio (audio);
        chaos.fillAudio (wet);
        // One of the four mixes is picked at random each iteration, with the wild control buffer
        // as its amount.
        auto& mix = mixes[chaos.pick (4)];
        // In place half the time: the buffer checked is the one the mix wrote.
        auto* const mixed = chaos.coin() ? audio.data() : out.data();
        mix.process (audio.data(), wet.data(), mixed, n, control.data());
        ASSERT_TRUE (finiteAndBounded (mixed, n, 2.0f, "DryWet"));

        chaos.fillAudio (audio);
        // The channel index is drawn from 0 to 3, but only the readings of channels 0 and 1 are
        // checked, each against the 0 to 100 range.
        meter.process (audio.data(), n, (std::size_t) chaos.pick (4), {});
        for (std::size_t c = 0; c < 2; ++c)
            ASSERT_TRUE (meter.getReading (c) >= 0.0f && meter.getReading (c) <= 100.0f) << meter.getReading (c);
    }
}

// Wild settings drawn for one run of a voice filter.
BiquadFilterParameters wildFilterSettings (Chaos& chaos, std::vector<float>& cutoff, std::vector<float>& resonance)
{
    // Both buffers and both constants are always filled, and two independent coins pick buffered
    // or constant cutoff and resonance, so all four mixes occur.
    chaos.fillControl (cutoff);
    chaos.fillControl (resonance);
    BiquadFilterParameters p;
    p.cutoff = chaos.control();
    p.resonance = chaos.control();
    p.cutoffBuffer = cutoff.data();
    p.hasCutoffBuffer = chaos.coin();
    p.resonanceBuffer = resonance.data();
    p.hasResonanceBuffer = chaos.coin();
    return p;
}

// The voice's filters, one at a time and side by side in lanes as the voice set runs them, with
// both ways of carrying the memory across a change of coefficients.
TEST (Robustness, VoiceFilterEveryTypeStaysFiniteAndBounded)
{
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (2);
    constexpr std::size_t voices = 4;
    // cutoff and resonance are copied from audio's shape: four buffers of blockSize each.
    std::vector<std::vector<float>> audio (voices, std::vector<float> (blockSize)), cutoff = audio, resonance = audio;
    float loudest = 0.0f;
    // Besides the four named types, the raw value 9 is run as well.
    for (double fs : sampleRates)
        for (const std::int32_t type : { (std::int32_t) BiquadType::lowPass, (std::int32_t) BiquadType::highPass,
                                         (std::int32_t) BiquadType::bandPass, (std::int32_t) BiquadType::notch, 9 })
        {
            // Fresh filters for each rate and type, so no state crosses from one combination to
            // the next.
            std::vector<StateVariableFilter> filters (voices, StateVariableFilter (type));
            // One sub-block length is drawn per rate and type and shared by all four filters,
            // while each filter draws its own way of taking a coefficient change.
            const auto subBlock = chaos.coin() ? 32 : 64;
            for (auto& filter : filters)
            {
                filter.prepare (2, fs);
                filter.setSubBlockLength (subBlock);
                filter.setRetune (chaos.coin() ? StateVariableFilter::Retune::keepsMemory
                                               : StateVariableFilter::Retune::keepsIntegratorOutputs);
            }
            // Counts the frames run so far and is passed as the grid position, so each call
            // continues the grid where the last one ended; it advances by n after each call.
            std::uint64_t grid = 0;
            for (int it = 0; it < iterations / 4; ++it)
            {
                const auto n = chaos.frames();
                // Drawn from 0 to 2 while the filters are prepared for two channels, so channel 2
                // lies beyond them.
                const auto channel = (std::size_t) chaos.pick (3);
                std::array<BiquadFilterParameters, voices> settings;
                std::array<StateVariableFilter::SideBySideJob, voices> jobs;
                for (std::size_t v = 0; v < voices; ++v)
                {
                    chaos.fillAudio (audio[v]);
                    settings[v] = wildFilterSettings (chaos, cutoff[v], resonance[v]);
                    jobs[v].data = audio[v].data();
                    jobs[v].channel = channel;
                    jobs[v].gridPosition = grid;
                    jobs[v].stages[0].filter = &filters[v];
                    jobs[v].stages[0].parameters = &settings[v];
                }
                // Either one side-by-side call takes all four single-stage jobs, or each filter
                // runs its own process with the same settings and grid position.
                if (chaos.coin())
                    StateVariableFilter::processSideBySide (jobs.data(), voices, n);
                else
                    for (std::size_t v = 0; v < voices; ++v)
                        filters[v].process (audio[v].data(), n, channel, settings[v], grid);
                grid += n;

                for (std::size_t v = 0; v < voices; ++v)
                {
                    // Held within 80 dB above full scale, however wildly the settings jump.
                    ASSERT_TRUE (finiteAndBounded (audio[v].data(), n, 1.0e4f,
                                                   "StateVariableFilter type " + std::to_string (type)));
                    // The largest peak over every rate, type and block is recorded as a test
                    // property, showing how far below the 1e4 bound the filters stay.
                    loudest = std::max (loudest, DspTest::peakAbs (audio[v].data(), n));
                }
                // About one iteration in fifty resets one randomly chosen filter, so freshly
                // cleared state also meets the wild settings.
                if (chaos.pick (50) == 0)
                    filters[(size_t) chaos.pick (voices)].reset();
            }
        }
    RecordProperty ("LoudestVoiceFilterSample", std::to_string (loudest));
}

// The effects' filters, alone and side by side, every type including the shelves and peaks.
TEST (Robustness, EffectsFilterEveryTypeStaysFiniteAndBounded)
{
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (3);
    constexpr std::size_t runs = 3;
    std::vector<std::vector<float>> audio (runs, std::vector<float> (blockSize));
    float loudest = 0.0f;
    for (double fs : sampleRates)
        for (std::int32_t type = 0; type < 9; ++type)
        {
            // Types 0 to 8 are each run on three filters, prepared for two channels at each rate.
            std::vector<EffectsFilter> filters (runs, EffectsFilter (type));
            for (auto& filter : filters)
                filter.prepare (2, fs);
            for (int it = 0; it < iterations / 4; ++it)
            {
                const auto n = chaos.frames();
                std::array<EffectsFilter::Run, runs> jobs {};
                for (std::size_t r = 0; r < runs; ++r)
                {
                    chaos.fillAudio (audio[r]);
                    // Filter, channel (0 to 2), data, then cutoff, resonance and gain constants,
                    // each drawn by control(), in the order the else branch reads them.
                    jobs[r] = { &filters[r],     (std::size_t) chaos.pick (3),
                                audio[r].data(), chaos.control(),
                                chaos.control(), chaos.control() };
                }
                if (chaos.coin())
                    EffectsFilter::processSideBySide (jobs.data(), runs, n);
                else
                    for (const auto& run : jobs)
                        run.filter->process (run.data, n, run.channel, run.cutoff, run.resonance, run.gain);

                for (std::size_t r = 0; r < runs; ++r)
                {
                    ASSERT_TRUE (
                        finiteAndBounded (audio[r].data(), n, 1.0e4f, "EffectsFilter type " + std::to_string (type)));
                    loudest = std::max (loudest, DspTest::peakAbs (audio[r].data(), n));
                }
                if (chaos.pick (50) == 0)
                    filters[(size_t) chaos.pick (runs)].reset();
            }
        }
    RecordProperty ("LoudestEffectsFilterSample", std::to_string (loudest));
}

TEST (Robustness, OscillatorsStayFiniteAndBounded)
{
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (3);
    std::vector<float> frequency (blockSize), stereo (blockSize), waveform (blockSize), duty (blockSize),
        out (blockSize);
    for (double fs : sampleRates)
    {
        MultiWaveOscillator master, slave;
        // Prepared for four slots while the slot is drawn from 0 to 4, so slot 4 lies beyond them.
        master.prepare (4, fs);
        slave.prepare (4, fs);
        for (int it = 0; it < iterations / 2; ++it)
        {
            const auto n = chaos.frames();
            const auto slot = (std::size_t) chaos.pick (5);
            MultiWaveOscillatorInputs in;
            for (auto* v : { &frequency, &stereo, &waveform, &duty })
                chaos.fillControl (*v);
            in.frequency = frequency.data();
            // Frequency and waveform are always buffers; stereo phase and duty are null half the
            // time each.
            in.stereoPhase = chaos.coin() ? stereo.data() : nullptr;
            in.waveform = waveform.data();
            in.duty = chaos.coin() ? duty.data() : nullptr;
            master.render (out.data(), n, slot, in, nullptr);
            ASSERT_TRUE (finiteAndBounded (out.data(), n, 3.0f, "MultiWaveOscillator"));
            // The frequency buffer is refilled first, so the slave runs at other frequencies than
            // the master, and the master is passed for sync only half the time.
            chaos.fillControl (frequency);
            slave.render (out.data(), n, slot, in, chaos.coin() ? &master : nullptr);
            ASSERT_TRUE (finiteAndBounded (out.data(), n, 3.0f, "MultiWaveOscillator synced"));
            // After each iteration, every slot's master phase must lie in [0, 1), slot 4 included
            // only if getNumSlots counts it.
            for (std::size_t s = 0; s < master.getNumSlots(); ++s)
                ASSERT_TRUE (master.getMasterPhase (s) >= 0.0f && master.getMasterPhase (s) < 1.0f);
        }
    }
}

TEST (Robustness, EnvelopeAndNoiseStayFiniteAndBounded)
{
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (4);
    std::vector<float> gate (blockSize), velocity (blockSize), trigger (blockSize), out (blockSize);
    std::vector<float> times[4];
    for (auto& t : times)
        t.resize (blockSize);

    for (double fs : sampleRates)
    {
        VornakDSP::ADSR env;
        env.prepare (1, fs);
        for (int it = 0; it < iterations; ++it)
        {
            const auto n = chaos.frames();
            // One gate value is held for the whole block: a wild control a third of the time,
            // otherwise 0 or 1.
            const float held = chaos.pick (3) == 0 ? chaos.control() : (float) chaos.pick (2);
            std::fill (gate.begin(), gate.end(), held);
            chaos.fillControl (velocity);
            chaos.fillControl (trigger);
            VornakDSP::ADSRParameters p;
            // Attack, decay, sustain and release each get their own buffer and constant, and a
            // coin picks which one each stage uses.
            ParameterSignal* signals[] { &p.attack, &p.decay, &p.sustain, &p.release };
            for (int s = 0; s < 4; ++s)
            {
                chaos.fillControl (times[s]);
                signals[s]->constant = chaos.control();
                signals[s]->buffer = times[s].data();
                signals[s]->useBuffer = chaos.coin();
            }
            env.setRetrigger (chaos.coin());
            // About one block in twenty kills the envelope before it processes.
            if (chaos.pick (20) == 0)
                env.kill();
            // The trigger buffer is passed only half the time. The two checks below require every
            // output sample to lie between 0 and 1.
            env.process (out.data(), n, gate.data(), velocity.data(), chaos.coin() ? trigger.data() : nullptr, p);
            ASSERT_TRUE (finiteAndBounded (out.data(), n, 1.0f, "ADSR"));
            ASSERT_GE (*std::min_element (out.begin(), out.begin() + (std::ptrdiff_t) n), 0.0f);
        }
    }

    // The noise takes no controls; one hundred blocks of random length must each stay within ±1.
    VornakDSP::Noise noise;
    for (int it = 0; it < 100; ++it)
    {
        const auto n = chaos.frames();
        noise.generate (out.data(), n);
        ASSERT_TRUE (finiteAndBounded (out.data(), n, 1.0f, "Noise"));
    }
}

TEST (Robustness, LfoEveryShapeAndModeStaysFiniteAndBounded)
{
    juce::ScopedNoDenormals noDenormals;
    Chaos chaos (5);
    // Declared outside the loops and handed to each LFO by pointer, so it outlives every LFO that
    // uses it.
    VornakDSP::RandomGenerator generator (9);
    std::vector<float> rate (blockSize), offset (blockSize), stereo (blockSize), amount (blockSize),
        triggers (blockSize), out (blockSize);
    for (double fs : sampleRates)
        for (int channels : { 1, 2 })
        {
            Lfo lfo;
            // The inner loop processes only the channels prepared here, one or two.
            lfo.prepare (channels, fs);
            lfo.setRandomGenerator (&generator);
            for (int it = 0; it < iterations / 2; ++it)
            {
                const auto n = chaos.frames();
                lfo.setWaveform (chaos.pick (7)); // one beyond the last shape as well
                lfo.setSyncMode (chaos.pick (4));
                lfo.setHostPlaying (chaos.coin());
                lfo.setTempo (chaos.control());
                lfo.setSyncFraction (chaos.control());
                lfo.setBeatPosition ((double) chaos.control());
                // A whole beat offset from −4 to 4.
                lfo.setBeatOffset (chaos.pick (9) - 4);
                lfo.setSmoothing (chaos.coin());
                lfo.setSquareAmount (chaos.coin());
                for (auto* v : { &rate, &offset, &stereo, &amount, &triggers })
                    chaos.fillControl (*v);
                LfoParameters p;
                p.rate = rate.data();
                p.phaseOffset = chaos.coin() ? offset.data() : nullptr;
                p.stereoPhase = chaos.coin() ? stereo.data() : nullptr;
                // The rate is always a buffer; phase offset, stereo phase and amount are each null
                // half the time.
                p.amount = chaos.coin() ? amount.data() : nullptr;
                for (int c = 0; c < channels; ++c)
                {
                    lfo.process (out.data(), n, (std::size_t) c, p, chaos.coin() ? triggers.data() : nullptr);
                    // Amounts are limited to ±1000 %, squared at most 100; smoothing overshoots a little.
                    ASSERT_TRUE (finiteAndBounded (out.data(), n, 110.0f, "Lfo"));
                }
                // After each iteration the phase must lie in [0, 1).
                ASSERT_TRUE (lfo.getPhase() >= 0.0f && lfo.getPhase() < 1.0f);
            }
        }
}

TEST (Robustness, TableReadsStayInsideTheTable)
{
    Chaos chaos (6);
    // Every entry lies within ±1, so a read between neighbouring entries stays within ±1 too,
    // while the positions include NaN, infinities, negatives and huge values.
    const std::vector<float> table { -0.5f, 1.0f, 0.25f, -1.0f, 0.75f };
    std::vector<float> positions (blockSize), out (blockSize);
    for (int it = 0; it < 50; ++it)
    {
        chaos.fillControl (positions);
        // Every iteration reads and checks the whole block of blockSize positions.
        interpolateTable (positions.data(), table.data(), table.size(), out.data(), blockSize);
        ASSERT_TRUE (finiteAndBounded (out.data(), blockSize, 1.0f, "interpolateTable"));
    }
}
