#pragma once

#include <cstdint>

/*
    The engine's source of uniform integers 0..32767 (15 bits) for its random choices: clock
    probability, sequencer randomness, the arpeggiator's random mode, the LFO's random shape and
    parameter randomisation.

    Each engine owns one generator, so two instances never disturb each other's sequences and
    no call takes a lock (the C library's generator is process-wide, locked, and has a wider
    range). It is a 64-bit linear congruential generator whose top 15 bits form the result; the
    low bits of such a generator are poor, the top ones are not.

    Not thread-safe: the owner calls it from one thread at a time (the audio thread while
    processing).
*/
namespace VornakDSP
{
class RandomGenerator
{
public:
    static constexpr int maximum = 32767;

    explicit RandomGenerator (std::uint64_t seedValue = 1) noexcept { seed (seedValue); }

    // Restarts the sequence; equal seeds give equal sequences.
    void seed (std::uint64_t seedValue) noexcept;

    // Seeds from the wall clock and the object's address, so that instances started in the same
    // millisecond still differ.
    void seedFromTime() noexcept;

    // The next integer, uniform in 0..maximum.
    int next() noexcept;

    // The next value, uniform in [0, 1]: next() / maximum.
    float nextUnitFloat() noexcept { return (float) next() / (float) maximum; }

private:
    std::uint64_t state = 0;
};
} // namespace VornakDSP
