#pragma once

#include <array>
#include <cmath>
#include <cstddef>

/*
    The voice's DC blocker: a fourth-order Butterworth high-pass at 5 Hz, one per channel, behind
    the voice's drives and filters and before its amp envelope.

    Why it is there. A pulse of narrow duty, hard sync, the ring product and a pulse width moved by
    an LFO each put an offset (or a wobble below the audible band) into the voice's signal; summed
    over a chord it pushed the output towards full scale while nothing could be heard of it. The
    offset is taken away where it arises, voice by voice, before the amp envelope multiplies it
    into a thump.

    Why 5 Hz and four poles. An LFO on pulse width moves the pulse's offset at the LFO's rate: at
    1 Hz a full chord swung by some -20 dBFS, so the blocker must take 40 dB or more there, while
    from 20 Hz up the level stays within 0.1 % (-60 dB) of what it was. A maximally flat fourth
    order at 5 Hz takes 56 dB at 1 Hz and bends 20 Hz by less than -100 dB. A second order could
    not do both (at 4 Hz it takes 24 dB at 1 Hz and is at the limit at 20 Hz); a third order would
    leave a couple of dB to spare at 1 Hz; a higher corner would turn the phase of a bass's lowest
    harmonics further (here a 41 Hz fundamental by some 18 degrees, which moves a waveform's peaks
    but not its spectrum).

    Why this form. Two second-order sections in transposed direct form, in double: eighteen
    operations a frame and recursions of two, so that they hide in the latency of the filter whose
    pass they share (a voice alone) and cost the voices' lanes little. Double, because the poles
    lie within 2e-4 of 1 at 192 kHz: the memories' rounding, amplified by some 1e8 there, stays
    below -140 dB, and a held offset cancels to the last bit. The same steps run alone
    (`Section::step`) and in vector lanes (`Lanes`), so a voice comes out bit for bit the same
    either way.

    Its coefficients depend only on the sample rate; `reset` clears the memory, `prepare` keeps it.
    A memory that a non-finite input has poisoned is cleared at the end of that run.
*/
class DcBlocker
{
public:
    static constexpr float cutoffHz = 5.0f;
    static constexpr std::size_t maximumChannels = 2;

    /*
        One second-order stage: (1 - z^-1)^2 / (1 + a1 z^-1 + a2 z^-2) in transposed direct form,
        its memories' update written from the memories rather than from the output (c = 2 + a1,
        e = 1 - a2): each memory then waits for a multiply and a subtraction only, not for the
        output first.
    */
    struct Stage
    {
        double a1 = 0.0, a2 = 0.0, c = 0.0, e = 0.0;
        double z1 = 0.0, z2 = 0.0;

        double step (double x) noexcept
        {
            const double y = x + z1;
            const double next1 = (z2 - c * x) - a1 * z1;
            z2 = e * x - a2 * z1;
            z1 = next1;
            return y;
        }
        bool finite() const noexcept { return std::isfinite (z1) && std::isfinite (z2); }
    };

    // One channel: the two stages' gains in one factor at the input, then the stages in turn.
    struct Section
    {
        double h = 0.0;
        std::array<Stage, 2> stages {};

        float step (float input) noexcept
        {
            const double x = h * (double) input;
            return (float) stages[1].step (stages[0].step (x));
        }
        void run (float* data, std::size_t n) noexcept
        {
            Section s = *this; // in a local: a member's memory would be stored every frame
            for (std::size_t i = 0; i < n; ++i)
                data[i] = s.step (data[i]);
            stages = s.stages;
        }
        void afterRun() noexcept
        {
            if (! (stages[0].finite() && stages[1].finite()))
                for (auto& stage : stages)
                    stage.z1 = stage.z2 = 0.0;
        }
    };

    // Coefficients for the rate; the memory is kept (a fresh blocker's is clear): a note held
    // through a prepare (the host re-activating) goes on without its offset coming back.
    void prepare (double sampleRate) noexcept;
    void reset() noexcept;

    // The channel's section, or null for a channel beyond the two.
    Section* channel (std::size_t ch) noexcept { return ch < maximumChannels ? &sections[ch] : nullptr; }

    // Filters one channel's frames in place (a channel beyond the two is left as it is).
    void process (float* data, std::size_t frames, std::size_t ch) noexcept;

    // Whether two channels hold the same memory bit for bit; gives channel `to` channel `from`'s.
    bool channelsMatch (std::size_t first, std::size_t second) const noexcept;
    void copyChannel (std::size_t from, std::size_t to) noexcept;

    /*
        Many sections side by side, one per vector lane, over the chunks of one call: the sections
        are read as it starts and written back (a poisoned memory cleared) as it ends. `run` takes
        n frames of `width` lanes (a multiple of 4, at most maximumLanes) frame by frame in
        `work`, in place; the lanes past the `used` sections run on zeros. Each lane comes out bit
        for bit as its section's `run`.
    */
    static constexpr std::size_t maximumLanes = 16;
    class Lanes
    {
    public:
        Lanes (Section* const* sections, std::size_t used, std::size_t width) noexcept;
        ~Lanes();
        void run (float* work, std::size_t n) noexcept;

        Lanes (const Lanes&) = delete;
        Lanes& operator= (const Lanes&) = delete;

    private:
        static constexpr std::size_t rowCount = 13; // h, then a1, a2, c, e, z1, z2 of each stage
        alignas (64) std::array<double, rowCount * maximumLanes> rows {};
        Section* const* sections;
        std::size_t used, width;
    };

private:
    std::array<Section, maximumChannels> sections {};
};
