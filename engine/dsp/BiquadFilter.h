#pragma once

#include "engine/dsp/ProcessBlock.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

/*
    The engine's second-order section for settings that hold or move slowly: one per channel.
    The drive's tone filters, the delay's and reverb's filters (through EffectsFilter) and the
    LFOs' smoothing use it, and the editor draws responses from its coefficients. The voice's
    filters, whose cutoff may jump every few samples, are a state-variable form with the same
    responses (StateVariableFilter.h).

    Coefficients follow cutoff (Hz), resonance (dB; the shelf gain for the shelving types) and
    gain (dB; peaking type only), each a constant or a per-sample buffer. They are recomputed at
    run boundaries only when a value or the type changed: a run is the whole call, or one
    sub-block when both cutoff and resonance come as buffers. The section's memory carries over
    unchanged across coefficient updates, so a sweeping cutoff does not click.

    The section runs in direct form I with double-precision memory (the last two inputs and
    outputs). That memory is plain signal history, so it stays valid when the coefficients change:
    a settled low-pass moved to another cutoff goes on without a transient, where the transposed
    form's coefficient-weighted memory would dip by a third on a DC input.

    The output is held within ±1e4 (80 dB above full scale: chaotic switching of a high-Q section
    between extreme settings can pump energy in), and a memory that becomes non-finite (a NaN or
    infinity fed in) or reaches that level is cleared at the end of the run, so one bad block can
    neither silence the filter for good nor grow without end; `reset` clears it as well.
*/

// One section's coefficients; y[n] = b0 x[n] + b1 x[n−1] + b2 x[n−2] − a1 y[n−1] − a2 y[n−2].
struct BiquadCoefficients
{
    float sampleRate = 44100.0f; // Hz, set by the owner before computing
    float a1 = 0.0f, a2 = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
};

namespace BiquadType
{
enum : std::int32_t
{
    lowPass = 0,
    highPass = 1,
    bandPass = 2, // 0 dB at the centre
    notch = 3,
    peaking = 4,
    lowShelf = 5,
    highShelf = 6,
    allPass = 7
};
}

/*
    Fills a1, a2, b0, b1, b2 for the record's sample rate; a type outside 0..7 (or a record with
    no positive sample rate) leaves them unchanged.

    For stability the frequency is held inside 0.0002 .. 0.49 × sample rate (above Nyquist the
    bilinear mapping puts a pole outside the unit circle, at or below 0 Hz likewise, and below
    about 0.0002 × fs the single-precision coefficients lose K² and leave a pole on the unit circle),
    and resonance and gain inside ±maximumDecibels. NaN values fall to the lowest frequency and to
    0 dB. A pure function of its arguments: the editor may call it on its own record.
*/
void computeBiquadCoefficients (BiquadCoefficients& coefficients, float frequency, float resonance, float gain,
                                std::int32_t type) noexcept;

// The part of a section's coefficients that follows resonance and gain alone (a Q and, for the
// peaking and shelving types, a level), so a filter whose cutoff sweeps computes it only when
// those move. The same clamps as above apply.
struct BiquadShape
{
    float q = 1.0f, v = 1.0f;
    bool boost = true;
};
BiquadShape computeBiquadShape (float resonance, float gain, std::int32_t type) noexcept;
void computeBiquadCoefficients (BiquadCoefficients& coefficients, float frequency, const BiquadShape& shape,
                                std::int32_t type) noexcept;

namespace BiquadLimits
{
constexpr float minimumFrequencyFraction = 0.0002f; // of the sample rate: 8.8 Hz at 44.1 kHz
constexpr float maximumFrequencyFraction = 0.49f;  // of the sample rate
constexpr float maximumDecibels = 48.0f;
// Outputs are held within ± this (80 dB above full scale); see the section's memory below.
constexpr double runawayLevel = 1.0e4;
} // namespace BiquadLimits

struct BiquadFilterParameters
{
    float cutoff = 1000.0f; // Hz
    const float* cutoffBuffer = nullptr;
    bool hasCutoffBuffer = false;
    // 0: the buffer holds a cutoff for every frame. n > 0, read by the state-variable filter only:
    // it holds just the cutoffs such a filter takes on a grid of 2^n frames, the block's first
    // frame's and each grid point's in order, frame t's at t / 2^n rounded up.
    int cutoffGridShift = 0;

    float resonance = 0.0f; // dB; the shelf gain for the shelving types
    const float* resonanceBuffer = nullptr;
    bool hasResonanceBuffer = false;

    float gain = 0.0f; // dB, peaking type only
    const float* gainBuffer = nullptr;
    bool hasGainBuffer = false;
};

// One section's memory.
class BiquadState
{
public:
    virtual ~BiquadState() = default;
    virtual void reset() noexcept = 0;
    virtual void afterRun() noexcept = 0;
};

class BiquadSectionState;

// One section's coefficients and memory as doubles, for the loops that step one or several
// sections: every run of a section, in this filter or elsewhere, steps through here, so they
// all form the same products, summed in the same order, under the same ceiling.
struct BiquadLane
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    BiquadLane() = default;
    BiquadLane (const BiquadCoefficients& c, const BiquadSectionState& s) noexcept;

    float step (float input) noexcept
    {
        const double x = input;
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        y = y > BiquadLimits::runawayLevel ? BiquadLimits::runawayLevel
                                           : (y < -BiquadLimits::runawayLevel ? -BiquadLimits::runawayLevel : y);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return (float) y;
    }

    // Writes the memory back (the section's run-end check is the owner's to call).
    void store (BiquadSectionState& s) const noexcept;
};

// Direct form I memory: the last two inputs and outputs.
class BiquadSectionState final : public BiquadState
{
public:
    void reset() noexcept override { x1 = x2 = y1 = y2 = 0.0; }
    // Clears a memory that a non-finite input has poisoned or that has run away.
    void afterRun() noexcept override;

    void run (const BiquadCoefficients& c, float* data, std::size_t n) noexcept;

    bool operator== (const BiquadSectionState& other) const noexcept;

    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// Inline: the effects move several sections into and out of their lanes every block, where the
// calls cost more than the moves.
inline BiquadLane::BiquadLane (const BiquadCoefficients& c, const BiquadSectionState& s) noexcept
    : b0 (c.b0), b1 (c.b1), b2 (c.b2), a1 (c.a1), a2 (c.a2), x1 (s.x1), x2 (s.x2), y1 (s.y1), y2 (s.y2)
{}

inline void BiquadLane::store (BiquadSectionState& s) const noexcept
{
    s.x1 = x1;
    s.x2 = x2;
    s.y1 = y1;
    s.y2 = y2;
}

inline void BiquadSectionState::afterRun() noexcept
{
    constexpr double level = BiquadLimits::runawayLevel;
    if (! (std::fabs (y1) < level && std::fabs (y2) < level && std::fabs (x1) < level && std::fabs (x2) < level))
        reset();
}

class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    explicit BiquadFilter (std::int32_t filterType = BiquadType::lowPass);

    // Creates fresh, zeroed state for every channel.
    void prepare (int channels, double newSampleRate) override;
    // Clears every channel's memory.
    void reset() override;

    // Channels at or beyond the prepared count are left unchanged.
    void process (float* data, std::size_t frames, std::size_t channel,
                  const BiquadFilterParameters& parameters) override;

    void setType (std::int32_t newType) noexcept { type = newType; }
    std::int32_t getType() const noexcept { return type; }

    const BiquadCoefficients& getCoefficients() const noexcept { return coefficients; }

private:
    // The length of the runs a call of `frames` is cut into: one coefficient set each.
    std::size_t runLength (std::size_t frames, const BiquadFilterParameters& p) const noexcept;
    // Brings the coefficients up to date for the run starting at frame t.
    void beginRun (std::size_t t, const BiquadFilterParameters& p) noexcept;
    std::vector<std::unique_ptr<BiquadSectionState>> states;
    std::int32_t type;
    std::int32_t sectionsPerRun = 1;
    std::int32_t statesPerChannel = 1;
    float lastCutoff = 0.0f, lastResonance = 0.0f, lastGain = 0.0f;
    bool dirty = false;
    std::int32_t lastType = 0;
    BiquadCoefficients coefficients;
    BiquadShape shape;
};
