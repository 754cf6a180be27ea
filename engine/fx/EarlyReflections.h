#pragma once

#include "engine/fx/DelayGroup.h"

/*
    A chain of early echoes on one channel. The first three taps form a cascade of sum and
    difference stages (running signal r, tap input u):
        delayed = tap(u);  u = r − delayed;  r = r + delayed
    so the running signal collects every echo while each tap hears the previous difference.
    The last tap then delays the final difference signal for a second, decorrelated output.

    Taps 19.392, 16.364, 7.645 and 4.2546 ms. A block read through the taps must not be longer
    than the shortest tap's delay plus 64 samples; the reverb keeps to that.
*/
class EarlyReflections : public DelayGroup<DelayLine>
{
public:
    EarlyReflections();

    void prepare (int channels, double rate) override;

    // mode 0: data becomes the running signal of the first three taps (input = data);
    // mode 1: data becomes the last tap's delay of the difference signal kept by mode 0.
    void process (float* data, std::size_t frames, int mode);
    // The same cascade with the running signal starting from `running` and the first tap fed
    // from `firstInput` (the stereo reverb feeds left and right this way).
    void runTaps (float* running, const float* firstInput, std::size_t frames);
    void runLastTap (float* out, std::size_t frames);

    // The longest block the taps can read without reaching unwritten samples, in frames.
    std::size_t getLongestCausalBlock() const noexcept;

private:
    VornakDSP::Vec::AlignedBuffer runningDifference, tapScratch;
};
