#pragma once

#include "engine/dsp/BiquadFilter.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/ProcessBlock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

/*
    The voice's filter: a trapezoidal (topology-preserving) state-variable filter, one per
    channel, whose cutoff and resonance may move every few samples.

    Why not the biquad. A direct-form biquad stores its past in terms of its coefficients; when a
    resonant section's coefficients jump (an LFO square wave, a filter envelope restarted by fast
    notes) that stored past no longer fits them, and each jump can pump energy in: a +24 dB
    resonance swept this way grew to thousands of times full scale. This form keeps two
    integrator states, and its state update never enlarges them, whatever the coefficients do
    from one sample to the next (its update matrix has a spectral norm of at most 1 for every
    cutoff and resonance). Held still, it has exactly the biquad's responses: both are the
    bilinear transform of the same analog prototypes with the same prewarped cutoff
    K = tan (π f / fs) and Q = 10^(resonance / 20), and the same limits on both (see
    computeBiquadCoefficients). This filter forms K with its own tan (`tangent`), correctly
    rounded; the C library's, which the biquad uses, is a float step off for about one cutoff in
    ninety.

    Types: low-pass, high-pass, band-pass (0 dB at the centre) and notch, the codes of BiquadType;
    any other code filters as a low-pass.

    Coefficients are taken on a grid: every `subBlockLength` frames counted from an anchor the
    owner chooses (the voice counts from its note's start), not from the start of each call. A
    call that begins between two grid points carries on with the coefficients of the last one, so
    the output is the same whatever the calls' lengths. Values are read at the grid point: from the
    per-sample buffers when given, else the constants.

    What a change of coefficients keeps (`Retune`). The two states are the trapezoidal
    integrators' memories, each its integrator's output plus g times its input at the last frame.
    Kept as they are (`keepsMemory`, the default, and the sound every patch with one filter was
    made with), a large g's share of them is read by a smaller g as output: a resonance close to
    the Nyquist frequency, where that share is many times the output, comes out up to g times
    louder when the cutoff drops at once. An oscillator's band-limited signal puts little there; a
    filter fed by a full-scale signal that can (the second of a voice's filters, behind the first
    one's ringing and the drive) instead keeps its integrators' outputs (`keepsIntegratorOutputs`,
    an analog filter's capacitor voltages): its memories are formed anew from the last frame's
    outputs and input with the new g and 1 / Q. Each change is then one trapezoidal step of the
    same prototype over a longer or shorter stretch of its own time; with no input, the
    integrators' outputs never grow, whatever the cutoffs do (the memories may, by the input's
    larger share under a larger g).

    Non-finite input spoils only the run it arrives in: a memory that is no longer finite is
    cleared at the end of that run. `reset` clears every channel's memory; the coefficients are
    then taken afresh at the next run.
*/
class StateVariableFilter : public ProcessBlock
{
public:
    explicit StateVariableFilter (std::int32_t filterType = BiquadType::lowPass);

    // Fresh, zeroed state for every channel; at most maximumChannels of them (a voice uses two),
    // held in the filter itself.
    static constexpr std::size_t maximumChannels = 4;
    void prepare (int channels, double newSampleRate) override;
    void reset() override;

    /*
        Filters one channel's `frames` in place. `gridPosition` counts the frames from the grid's
        anchor to data[0]; coefficients are taken where it is a multiple of the sub-block length.
        A channel at or beyond the prepared count is left unchanged. A DC blocker's section given
        as `after` takes the output frame by frame in the same pass: its recursion hides in the
        filter's latency rather than costing a pass of its own.
    */
    void process (float* data, std::size_t frames, std::size_t channel, const BiquadFilterParameters& parameters,
                  std::uint64_t gridPosition, DcBlocker::Section* after = nullptr) noexcept;

    /*
        `first` then `second` over one channel's data, with between (data, n) applied to each run
        of the first's output before the second takes it, exactly as three whole-block passes
        would make it. The second filter's run k goes side by side with the first's run k + 1,
        which nearly halves the time of two serial recursions.
    */
    template <typename Between>
    static void processInSeries (StateVariableFilter& first, const BiquadFilterParameters& firstParameters,
                                 StateVariableFilter& second, const BiquadFilterParameters& secondParameters,
                                 float* data, std::size_t frames, std::size_t channel, std::uint64_t gridPosition,
                                 Between&& between, DcBlocker::Section* after = nullptr);

    /*
        Several voices' filter chains at once, one voice per vector lane. A chain is one or two
        filters over the voice's data, each with its own parameters and all on the voice's channel
        and grid; before each filter the data may be saturated: × a gain, then tanh. Each chain
        comes out bit for bit as its own saturations and `process` calls one after the other
        would make it (the lanes do the step's operations in its order, in double, and each lane
        takes its coefficients and clears a poisoned memory at its own grid points), but the
        recursions of many voices run in the time of a few. Chains that cannot share the lanes
        (a channel not prepared, other sub-block lengths, another number of filters or of
        saturations than the first chain's), and fewer than two, run one by one.
    */
    struct Saturation
    {
        const float* gain = nullptr; // per frame, or gain[0] for every frame while held; null: none
        bool held = false;
    };
    struct SideBySideStage
    {
        StateVariableFilter* filter = nullptr; // null: no such stage
        const BiquadFilterParameters* parameters = nullptr;
        Saturation before;
    };
    struct SideBySideJob
    {
        float* data = nullptr;
        std::size_t channel = 0;
        std::uint64_t gridPosition = 0;
        std::array<SideBySideStage, 2> stages {};
        // The voice's DC blocker after the chain, or null. A job of no filter stages with one
        // runs in the lanes too.
        DcBlocker::Section* after = nullptr;
    };
    static constexpr std::size_t maximumSideBySide = 16;
    // Answers how many of the jobs ran in the lanes (the others, or all when fewer than two fit,
    // ran alone).
    static std::size_t processSideBySide (const SideBySideJob* jobs, std::size_t count, std::size_t frames) noexcept;
    // data × gain, then tanh, over `frames` frames that start `offset` frames into the block.
    static void saturate (float* data, std::size_t offset, std::size_t frames, const Saturation& saturation) noexcept;

    void setType (std::int32_t newType) noexcept { type = newType; }
    std::int32_t getType() const noexcept { return type; }

    enum class Retune
    {
        keepsMemory,
        keepsIntegratorOutputs
    };
    void setRetune (Retune newRetune) noexcept { retune = newRetune; }
    Retune getRetune() const noexcept { return retune; }

    // Whether two channels are in the same state bit for bit (memory and coefficients), so the
    // same input gives the same output.
    bool channelsMatch (std::size_t first, std::size_t second) const noexcept;
    // The damping (1 / Q) of the last resonance worked out, for filters that share it: the
    // filters of one place in a voice set's voices run at one resonance, and each worked out its
    // damping (a pow) at its first note. Given a shared answer, the first works it out for the
    // rest, which take it when their resonance matches bit for bit. Null: each its own.
    struct DampingAnswer
    {
        float resonance = 0.0f;
        double k = 1.0;
        bool taken = false;
    };
    void shareDamping (DampingAnswer* shared) noexcept { sharedDamping = shared; }
    // Gives channel `to` the state of channel `from`.
    void copyChannel (std::size_t from, std::size_t to) noexcept;

    // tan x rounded to float, for 0 <= x < π / 2 (the prewarp's angles): correctly rounded there,
    // the same on every processor and in every vector build.
    static float tangent (float angle) noexcept;

    // The two integrator states of a channel (for tests); zeros for a channel not prepared.
    double getMemory (std::size_t channel, int which) const noexcept;

    /*
        One channel's coefficients in force and its memory; the per-sample step.

        With g = tan (π f / fs), k = 1 / Q and d = 1 / (1 + g (g + k)), one step of the filter is
            band = d (s1 + g (x − s2)),  low = s2 + g band,
            s1' = 2 band − s1,           s2' = 2 low − s2,
        and the output mixes x, band and low by type. Written out, the new states and the output
        are each a fixed mix of s1, s2 and x; the step forms them that way, which keeps the
        recursion to one multiply and two adds per state.
    */
    struct Lane
    {
        double a11 = 0.0, a12 = 0.0, a21 = 0.0, a22 = 0.0; // states from states
        double b1 = 0.0, b2 = 0.0;                         // states from the input
        double c1 = 0.0, c2 = 0.0, c0 = 0.0;               // output from states and input
        double s1 = 0.0, s2 = 0.0;                         // the integrators' states
        // The states and the input one frame before the last (kept at the end of each run): the
        // integrators' outputs at the last frame are (s + p) / 2.
        double p1 = 0.0, p2 = 0.0, x1 = 0.0;

        float step (float input) noexcept
        {
            const double x = input;
            const double y = c1 * s1 + c2 * s2 + c0 * x;
            const double n1 = (b1 * x + a12 * s2) + a11 * s1;
            const double n2 = (b2 * x + a21 * s1) + a22 * s2;
            s1 = n1;
            s2 = n2;
            return (float) y;
        }

        void run (float* data, std::size_t n) noexcept;
        // a over dataA beside b over dataB; `after` (or none) takes b's output frame by frame.
        static void runSideBySide (Lane& a, float* dataA, Lane& b, float* dataB, std::size_t n,
                                   DcBlocker::Section* after = nullptr) noexcept;
        // b, then `after` (or none) on its output frame by frame, as two runs would make it.
        static void runThen (Lane& b, DcBlocker::Section* after, float* data, std::size_t n) noexcept;
        // Clears a memory that a non-finite input has poisoned.
        void afterRun() noexcept;
        static void clearIfPoisoned (double& m1, double& m2, double& m1Before, double& m2Before,
                                     double& lastInput) noexcept
        {
            // A finite memory had finite memories and input a frame before.
            if (! (std::isfinite (m1) && std::isfinite (m2)))
                m1 = m2 = m1Before = m2Before = lastInput = 0.0;
        }
    };

private:
    DampingAnswer* sharedDamping = nullptr;

    // One channel's record, on lines of its own: a block reads a lane's coefficients, states and
    // last controls together.
    struct alignas (64) Channel
    {
        Lane lane;
        bool valid = false; // coefficients taken since the last reset
        float lastCutoff = 0.0f, lastResonance = 0.0f;
        std::int32_t lastType = 0;
        double k = 1.0; // 1 / Q of lastResonance, once dampingTaken
        bool dampingTaken = false; // kept through a reset
    };

    // The frames from `t` to the next grid point (or to `frames`).
    std::size_t runLength (std::size_t t, std::size_t frames, std::uint64_t gridPosition) const noexcept;
    // Where a filter's cutoff and resonance are read: a per-sample buffer, or the constant for
    // every frame; worked out once per call for the side-by-side lanes.
    struct ControlSource // set by controlsOf (left uninitialised, the lanes' table of them is not cleared)
    {
        // Frame t's value at (t + up) >> shift: a buffer of every frame shifts by 0, one of grid
        // points 2^s frames apart takes t / 2^s rounded up (up = 2^s − 1), and the constant's
        // every frame shifts down to 0.
        const float* values;
        std::size_t up;
        std::size_t shift;
        const float& at (std::size_t t) const noexcept { return values[(t + up) >> shift]; }
        // Frame 0's, the first value whatever the source: asked of every lane as a call starts.
        const float& atStart() const noexcept { return values[0]; }
    };
    struct Controls
    {
        ControlSource cutoff, resonance;
    };
    static Controls controlsOf (const BiquadFilterParameters& p) noexcept
    {
        Controls c;
        constexpr std::size_t constant = 63; // frames are far fewer than 2^63
        if (p.hasCutoffBuffer && p.cutoffBuffer != nullptr)
        {
            const auto shift = (std::size_t) std::clamp (p.cutoffGridShift, 0, 16);
            c.cutoff = { p.cutoffBuffer, ((std::size_t) 1 << shift) - 1, shift };
        }
        else
            c.cutoff = { &p.cutoff, 0, constant };
        if (p.hasResonanceBuffer && p.resonanceBuffer != nullptr)
            c.resonance = { p.resonanceBuffer, 0, 0 };
        else
            c.resonance = { &p.resonance, 0, constant };
        return c;
    }

    // Whether frame t of a call whose data[0] is `gridPosition` frames from the anchor is a grid point.
    bool onGrid (std::size_t t, std::uint64_t gridPosition) const noexcept;
    // Whether the channel takes new coefficients at grid point t (its controls or type moved, or
    // none were taken since the last reset); if so, the cutoff within the limits, and its last
    // cutoff, resonance, type and 1 / Q move on.
    bool controlsChanged (Channel& c, std::size_t t, const Controls& controls, float& limited) noexcept;
    // controlsChanged past its check, on the controls read at the grid point. Inline: the lanes
    // take them for every voice at every grid point while a cutoff moves; the damping's pow, only
    // when the resonance moved, is not.
    void takeControls (Channel& c, float cutoff, float resonance, float& limited) noexcept
    {
        // The damping is a function of the resonance's bits alone and outlives a reset: a voice
        // whose note starts on the resonance its last note had (chord after chord) skips the pow.
        if (! c.dampingTaken || std::memcmp (&resonance, &c.lastResonance, sizeof (float)) != 0)
            takeDamping (c, resonance);

        limited = cutoffLimits().limit (cutoff);

        c.lastCutoff = cutoff;
        c.lastResonance = resonance;
        c.lastType = type;
        c.valid = true;
    }
    // The biquad's limits, so that a held filter answers as it would (the prewarp's tan is our own).
    struct CutoffLimits
    {
        float lowest, highest;
        float limit (float cutoff) const noexcept
        {
            float f = cutoff;
            if (! (f > lowest)) // NaN lands here
                f = lowest;
            return std::min (f, highest);
        }
    };
    CutoffLimits cutoffLimits() const noexcept
    {
        const auto fs = (float) sampleRate;
        return { BiquadLimits::minimumFrequencyFraction * fs, BiquadLimits::maximumFrequencyFraction * fs };
    }
    // 1 / Q of a resonance in dB (within the limits), from the shared answer where it matches.
    void takeDamping (Channel& c, float resonance) noexcept;
    // Whether the channel's coefficients stand as they are under these controls (controlsChanged
    // would take none). Bitwise, so that a NaN control value does not force a recompute at every
    // grid point.
    // Inline: the lanes ask it of every voice at every grid point, and in the usual block it holds.
    bool holds (const Channel& c, float cutoff, float resonance) const noexcept
    {
        return c.valid && c.dampingTaken && type == c.lastType
               && std::memcmp (&cutoff, &c.lastCutoff, sizeof (float)) == 0
               && std::memcmp (&resonance, &c.lastResonance, sizeof (float)) == 0;
    }
    bool controlsHold (const Channel& c, std::size_t t, const Controls& controls) const noexcept
    {
        return holds (c, controls.cutoff.at (t), controls.resonance.at (t));
    }
    // Whether they hold at every grid point from t on, `step` frames apart, before `frames`: the
    // channel's flags asked once, then only the controls' bits.
    bool controlsHoldFrom (const Channel& c, std::size_t t, std::size_t frames, std::size_t step,
                           const Controls& controls) const noexcept
    {
        if (t >= frames)
            return true;
        if (! (c.valid && c.dampingTaken && type == c.lastType))
            return false;
        for (; t < frames; t += step)
        {
            const float cutoff = controls.cutoff.at (t), resonance = controls.resonance.at (t);
            if (std::memcmp (&cutoff, &c.lastCutoff, sizeof (float)) != 0
                || std::memcmp (&resonance, &c.lastResonance, sizeof (float)) != 0)
                return false;
        }
        return true;
    }
    // Brings the channel's coefficients up to date for the run that starts at frame t.
    void beginRun (Channel& c, std::size_t t, const BiquadFilterParameters& p, std::uint64_t gridPosition) noexcept;
    Channel* channelState (std::size_t channel) noexcept
    {
        return channel < preparedChannels && channel < (std::size_t) std::max (channelCount, 0) ? &channels[channel]
                                                                                                : nullptr;
    }

    std::int32_t type;
    Retune retune = Retune::keepsMemory;
    std::size_t preparedChannels = 0;
    // In the filter, not behind a pointer: its owner's block reaches them without another load.
    std::array<Channel, maximumChannels> channels {};
};

template <typename Between>
void StateVariableFilter::processInSeries (StateVariableFilter& first, const BiquadFilterParameters& firstParameters,
                                           StateVariableFilter& second, const BiquadFilterParameters& secondParameters,
                                           float* data, std::size_t frames, std::size_t channel,
                                           std::uint64_t gridPosition, Between&& between, DcBlocker::Section* after)
{
    Channel* a = first.channelState (channel);
    Channel* b = second.channelState (channel);
    if (a == nullptr || b == nullptr || first.subBlockLength != second.subBlockLength || frames == 0)
    {
        first.process (data, frames, channel, firstParameters, gridPosition);
        between (data, frames);
        second.process (data, frames, channel, secondParameters, gridPosition, after);
        return;
    }
    const auto afterRun = [after]
    {
        if (after != nullptr)
            after->afterRun();
    };

    // Run k of the first filter, then the first's run k + 1 beside the second's run k.
    std::size_t n = first.runLength (0, frames, gridPosition);
    first.beginRun (*a, 0, firstParameters, gridPosition);
    a->lane.run (data, n);
    a->lane.afterRun();
    between (data, n);
    for (std::size_t t = 0; t < frames;)
    {
        const std::size_t next = t + n;
        second.beginRun (*b, t, secondParameters, gridPosition);
        if (next < frames)
        {
            const std::size_t m = first.runLength (next, frames, gridPosition);
            first.beginRun (*a, next, firstParameters, gridPosition);
            if (m == n)
                Lane::runSideBySide (a->lane, data + next, b->lane, data + t, n, after);
            else
            {
                a->lane.run (data + next, m);
                Lane::runThen (b->lane, after, data + t, n);
            }
            a->lane.afterRun();
            b->lane.afterRun();
            afterRun();
            between (data + next, m);
            t = next;
            n = m;
        }
        else
        {
            Lane::runThen (b->lane, after, data + t, n);
            b->lane.afterRun();
            afterRun();
            t = next;
        }
    }
}
