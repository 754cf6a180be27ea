#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/ProcessBlock.h"
#include "foundation/RandomGenerator.h"
#include "foundation/VectorOps.h"

#include <cstdint>
#include <vector>

// The per-call buffers of an Lfo; only the rate is required (except on the beat path).
struct LfoParameters
{
    const float* rate = nullptr;        // Hz, per sample
    const float* phaseOffset = nullptr; // percent of a period, beat path only
    const float* stereoPhase = nullptr; // fraction of a cycle, −1..1; first sample decides the channel
    const float* amount = nullptr;      // percent; null means 100 %
};

/*
    The low-frequency oscillator: control values in [−1, 1] (times the amount) from six shapes
    ("sin", "tri", "saw", "isaw", "sqr", "rand"), at a free rate (0.01..80 Hz), locked to the host
    position ("Beat" while the host plays), or restarted by note triggers ("Trig").

    Block path (free, trig, and beat while the host is stopped): a phase in cycles that steps
    sample by sample, each sample by its own rate, then shaped; a trigger restarts it at 0. The
    values do not depend on how the frames are split into calls. Channel 1 reuses channel 0's
    ramp and random values, so run channel 0 first on each block.
    Beat path: every sample is computed from the host position in beats, with a floored modulo
    so that negative positions (pre-roll, count-in) stay inside the period.

    "rand" holds a value per half period, changing at the sample where it is drawn. The hold
    timer is wrapped rather than drained when a value is drawn, so one value is drawn per half
    period from the very first block. Values come
    from the owner's random generator (the engine's), or the LFO's own when none is given.

    After the shape: the amount (percent, optionally squared; limited to ±1000 %, NaN reads as 0)
    and optionally a 100 Hz low-pass to round the steps of "sqr", "saw" and "rand".

    A call renders at most 4096 frames; frames beyond repeat the last value.
*/
class Lfo : public ProcessBlock
{
public:
    enum Waveform
    {
        sine = 0,
        triangle = 1,
        saw = 2,
        inverseSaw = 3,
        square = 4,
        randomSteps = 5
    };

    enum SyncMode
    {
        freeMode = 0,
        beatMode = 1,
        triggerMode = 2
    };

    Lfo();

    void prepare (int channels, double newSampleRate) override;
    // Clears the phase only: random values and timers carry on.
    void reset() override;

    void process (float* out, std::size_t frames, std::size_t channel, const LfoParameters& parameters,
                  const float* triggers);

    // Channel 0 of two LFOs, each as `process` gives it. Their smoothing filters, each a chain
    // in which every sample waits on the one before, step side by side in one loop, so the
    // processor runs the two chains at once. `second`'s inputs must not depend on `first`'s
    // output.
    static void processPair (Lfo& first, float* firstOut, const LfoParameters& firstParameters, Lfo& second,
                             float* secondOut, const LfoParameters& secondParameters, std::size_t frames,
                             const float* triggers);

    // `process` for channel 0 in two halves, for an owner that runs many LFOs at once (a voice
    // set's own LFOs): `processUnsmoothed` renders `frames` frames unsmoothed and returns how many
    // it rendered (at most 4096: the rest are the owner's to fill with the last); then
    // `smoothSideBySide` runs the smoothing of every LFO given over the frames each rendered, one
    // LFO a vector lane. Together they give what `process` gives, bit for bit. No LFO's inputs may
    // depend on another's output.
    std::size_t processUnsmoothed (float* out, std::size_t frames, const LfoParameters& parameters,
                                   const float* triggers);
    static void smoothSideBySide (Lfo* const* lfos, float* const* outs, const std::size_t* rendered,
                                  std::size_t count) noexcept;

    // Settings the owners store between blocks.
    void setWaveform (int newWaveform) noexcept { waveform = newWaveform; }
    void setSyncMode (int newMode) noexcept { syncMode = newMode; }
    void setSyncFraction (float fractionOfWholeNote) noexcept { syncFraction = fractionOfWholeNote; }
    void setTempo (float beatsPerMinute) noexcept { tempo = beatsPerMinute; }
    void setBeatPosition (double beats) noexcept { beatPosition = beats; }
    void setBeatOffset (std::int32_t beats) noexcept { beatOffset = beats; }
    void setHostPlaying (bool playing) noexcept { hostPlaying = playing; }
    void setSmoothing (bool on) noexcept { smoothingOn = on; }
    void setSquareAmount (bool on) noexcept { squareAmount = on; }
    void setRandomEnabled (bool on) noexcept { randomEnabled = on; }
    void setRandomGenerator (VornakDSP::RandomGenerator* generator) noexcept { randomSource = generator; }
    // Draws from the LFO's own sequence from now on, restarted from `seed`.
    void seedOwnRandom (std::uint64_t seed) noexcept
    {
        ownRandom.seed (seed);
        randomSource = nullptr;
    }

    float getPhase() const noexcept { return (float) phase; }

    // Where channel 0's ramp is written, for an LFO that renders channel 0 only: a call reads it
    // before it returns, so every such LFO of a voice set that runs one at a time may write into
    // the same buffer (at least 4096 floats), which stays in the cache from one to the next.
    // Null: the LFO's own, which channel 1 reads after channel 0.
    void setRampWork (float* work) noexcept { rampData = work != nullptr ? work : savedRamp.data(); }

    static constexpr float minimumRate = 0.01f; // Hz
    static constexpr float maximumRate = 80.0f; // Hz

private:
    float nextRandomValue() noexcept;
    // Everything `process` does but the smoothing and the frames beyond the first 4096; returns
    // how many frames it rendered.
    std::size_t renderUnsmoothed (float* out, std::size_t frames, std::size_t channel, const LfoParameters& p,
                                  const float* triggers);
    bool smooths (std::size_t channel) const noexcept { return smoothingOn && channel < smoothingMemory.size(); }
    // The smoothing of one channel over n frames of out, in place.
    void smoothAlongTime (std::size_t channel, float* out, std::size_t n) noexcept;
    void renderBeat (float* out, std::size_t n, std::size_t channel, const LfoParameters& p, float stereo);
    void renderBlock (float* out, std::size_t n, std::size_t channel, const LfoParameters& p, const float* triggers,
                      float stereo);

    double phase = 0.0; // cycles; summed in double, so that a slow rate's tiny steps keep their size
    VornakDSP::Vec::AlignedBuffer savedRamp, amountGains;
    float* rampData = savedRamp.data(); // see setRampWork
    VornakDSP::Vec::AlignedBuffer savedRandom[2]; // each sample's held random value, per channel
    float holdTimer = 99999.0f; // ms
    float randomValues[2] {};
    double beatPosition = 0.0;
    bool edgeFlags[2] {};
    float heldValues[2] {};
    bool hostPlaying = false;
    float tempo = 120.0f;
    float beatsPerWholeNote = 4.0f;
    float syncFraction = 1.0f;
    std::int32_t beatOffset = 4;
    // The 100 Hz low-pass (−3 dB: Q ≈ 0.708, no overshoot to speak of) and its memory per channel.
    BiquadCoefficients smoothing;
    std::vector<BiquadSectionState> smoothingMemory;
    int waveform = sine;
    int syncMode = freeMode;
    bool smoothingOn = false;
    bool squareAmount = true;
    bool randomEnabled = true;

    VornakDSP::RandomGenerator ownRandom;
    VornakDSP::RandomGenerator* randomSource = nullptr;
};
