#pragma once

#include <array>
#include <cmath>
#include <cstddef>

// Every x86-64 processor has SSE2; elsewhere the stages step one after the other.
#if defined(__SSE2__) || defined(_M_X64)
#define PEXIS_DC_BLOCKER_SSE 1
#include <emmintrin.h>
#else
#define PEXIS_DC_BLOCKER_SSE 0
#endif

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

    Why this form. The bilinear transform of that prototype, as two second-order sections, each
    realised as a state-variable loop of two integrators: a low memory that follows the input's
    slow part and a band memory b that steers it,
        high = (x - low) - r b,   b' = b + f high,   low' = low + f b,
    with f^2 = 1 + a1 + a2 and (r - f) f = 1 - a2 for the section's denominator
    1 + a1 z^-1 + a2 z^-2, and its numerator (1 - z^-1)^2: the direct form's response. The band
    memory is kept as the low memory's rise per frame, u = f b, and its update written out:
        high = gap - (r / f) u,   u' = (1 - f r) u + f^2 gap,   low' = low + u,   gap = x - low,
    seven operations a section, each memory waiting one multiply and one add for the last frame's
    (the filter's recursion, beside which it runs, waits as long). Its memories move by small
    steps (f is some 7e-4 at 48 kHz) and hold the signal's own scale, so float keeps it within
    -100 dB of the exact filter at rates up to 192 kHz, and a held offset comes out as zero: the
    low memory settles a rounding step from the offset and the rise takes up the rest. A direct
    form in float would not do: its poles lie within 2e-4 of 1, where its memories' rounding is
    amplified some 1e7 times. Float, because the voices' lanes then hold twice the sections to a
    vector and the filter's output goes in as it is.

    The same steps run alone (`Section::step`) and in vector lanes (`Lanes`), so a voice comes out
    bit for bit the same either way. Its coefficients depend only on the sample rate; `reset`
    clears the memory, `prepare` keeps it. A memory that a non-finite input has poisoned is cleared
    at the end of that run.
*/
class DcBlocker
{
public:
    static constexpr float cutoffHz = 5.0f;
    static constexpr std::size_t maximumChannels = 2;

    // One second-order section (without its gain): the band's weight in the output (r / f), the
    // share of the rise kept (1 - f r) and the gap's pull on it (f^2); the memories.
    struct Stage
    {
        float weight = 0.0f, keep = 0.0f, pull = 0.0f;
        float low = 0.0f, rise = 0.0f;

        float step (float x) noexcept
        {
            const float gap = x - low;
            const float high = gap - weight * rise;
            const float next = keep * rise + pull * gap;
            low = low + rise;
            rise = next;
            return high;
        }
        bool finite() const noexcept { return std::isfinite (low) && std::isfinite (rise); }
    };

    // One channel: the two sections' gains in one factor at the input, then the sections in turn.
    struct Section
    {
        float h = 0.0f;
        std::array<Stage, 2> stages {};

        float step (float input) noexcept { return stages[1].step (stages[0].step (h * input)); }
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
                    stage.low = stage.rise = 0.0f;
        }
    };

    /*
        One channel's two stages a frame apart, side by side in a vector: the first takes frame i
        while the second takes the first's output of frame i − 1. Each stage waits on its own last
        frame only, so this is Section::step's operations in its order, a lane a stage, and the
        same bits; a voice running alone does a stage's work in one pass for both instead of two.
        `begin` takes the first frame; each `next` the next frame, giving the frame before it;
        `end` gives the last frame's and writes the memories back to the section.
    */
    class Skewed
    {
    public:
        explicit Skewed (Section& s) noexcept : section (s) {}
        void begin (float input) noexcept;
        float next (float input) noexcept;
        float end() noexcept;

    private:
        Section& section;
#if PEXIS_DC_BLOCKER_SSE
        __m128 weight {}, keep {}, pull {}, low {}, rise {}, high {};
#else
        float pending = 0.0f;
#endif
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
    // The lanes' rows, each `maximumLanes` floats, one per lane: the gain, then each stage's four.
    enum LaneField : std::size_t
    {
        laneWeight,
        laneKeep,
        lanePull,
        laneLow,
        laneRise,
        laneFieldCount
    };
    static constexpr std::size_t laneGainRow = 0, laneRowCount = 1 + 2 * laneFieldCount;
    static constexpr std::size_t laneRow (std::size_t stage, LaneField field) noexcept
    {
        return 1 + stage * laneFieldCount + field;
    }
    class Lanes
    {
    public:
        Lanes (Section* const* sections, std::size_t used, std::size_t width) noexcept;
        ~Lanes();
        void run (float* work, std::size_t n) noexcept;

        // The rows, for a filter's lanes whose pass the sections ride in (null when none is used);
        // and a copy of the memories to go back to (a pass run again from its start).
        float* rowsInUse() noexcept { return used > 0 ? rows.data() : nullptr; }
        using Memories = std::array<float, 2 * 2 * maximumLanes>;
        void keepMemories (Memories& into) const noexcept;
        void restoreMemories (const Memories& from) noexcept;

        Lanes (const Lanes&) = delete;
        Lanes& operator= (const Lanes&) = delete;

    private:
        alignas (64) std::array<float, laneRowCount * maximumLanes> rows {};
        Section* const* sections;
        std::size_t used, width;
    };

private:
    std::array<Section, maximumChannels> sections {};
};

#if PEXIS_DC_BLOCKER_SSE
// Lanes 0 and 1 are the stages; lanes 2 and 3 run on zero coefficients and stay at zero.
inline void DcBlocker::Skewed::begin (float input) noexcept
{
    auto& st = section.stages;
    high = _mm_set_ss (st[0].step (section.h * input));
    weight = _mm_setr_ps (st[0].weight, st[1].weight, 0.0f, 0.0f);
    keep = _mm_setr_ps (st[0].keep, st[1].keep, 0.0f, 0.0f);
    pull = _mm_setr_ps (st[0].pull, st[1].pull, 0.0f, 0.0f);
    low = _mm_setr_ps (st[0].low, st[1].low, 0.0f, 0.0f);
    rise = _mm_setr_ps (st[0].rise, st[1].rise, 0.0f, 0.0f);
}

inline float DcBlocker::Skewed::next (float input) noexcept
{
    // [h × input, the first stage's last output, 0, …]
    const __m128 x = _mm_unpacklo_ps (_mm_set_ss (section.h * input), high);
    const __m128 gap = _mm_sub_ps (x, low);
    high = _mm_sub_ps (gap, _mm_mul_ps (weight, rise));
    const __m128 following = _mm_add_ps (_mm_mul_ps (keep, rise), _mm_mul_ps (pull, gap));
    low = _mm_add_ps (low, rise);
    rise = following;
    return _mm_cvtss_f32 (_mm_shuffle_ps (high, high, _MM_SHUFFLE (1, 1, 1, 1)));
}

inline float DcBlocker::Skewed::end() noexcept
{
    alignas (16) float lows[4], rises[4];
    _mm_store_ps (lows, low);
    _mm_store_ps (rises, rise);
    auto& st = section.stages;
    for (std::size_t i = 0; i < 2; ++i)
    {
        st[i].low = lows[i];
        st[i].rise = rises[i];
    }
    return st[1].step (_mm_cvtss_f32 (high));
}
#else
inline void DcBlocker::Skewed::begin (float input) noexcept { pending = section.stages[0].step (section.h * input); }

inline float DcBlocker::Skewed::next (float input) noexcept
{
    const float out = section.stages[1].step (pending);
    pending = section.stages[0].step (section.h * input);
    return out;
}

inline float DcBlocker::Skewed::end() noexcept { return section.stages[1].step (pending); }
#endif
