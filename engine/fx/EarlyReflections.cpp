/*
 * Runs four single-channel delay lines as a cascade. runTaps drives the first three and leaves the
 * last difference signal in runningDifference, which runLastTap then delays, so runLastTap must
 * follow runTaps for each block.
 */
#include "engine/fx/EarlyReflections.h"

#include <algorithm>
#include <cmath>

using namespace VornakDSP;

EarlyReflections::EarlyReflections() : DelayGroup<DelayLine> (1000.0f, { 19.392f, 16.364f, 7.645f, 4.2546f }) {}

void EarlyReflections::prepare (int, double rate)
{
    DelayGroup<DelayLine>::prepare (1, rate);
    runningDifference.clear();
    tapScratch.clear();
}

std::size_t EarlyReflections::getLongestCausalBlock() const noexcept
{
    float shortest = lines[0].delayTime;
    for (const auto& record : lines)
        shortest = std::min (shortest, record.delayTime);
    // Example at 48000 Hz: the 4.2546 ms tap gives trunc(204.2) = 204 samples, which allows blocks
    // of up to 268 frames.
    const auto samples = std::trunc (shortest * 0.001f * static_cast<float> (sampleRate));
    return static_cast<std::size_t> (std::max (samples, 0.0f)) + 64;
}

void EarlyReflections::runTaps (float* running, const float* firstInput, std::size_t frames)
{
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    float* u = runningDifference;
    // u is copied first because running may be the same buffer as firstInput, as in process mode
    // 0. Each tap is read before its block is written, and u is computed before running changes,
    // so it uses the old running sum.
    Vec::copy (firstInput, u, frames);
    for (int k = 0; k < 3; ++k)
    {
        auto& record = lines[static_cast<std::size_t> (k)];
        record.line->readHeld (0, record.delaySeconds, tapScratch, frames);
        record.line->writeBlock (u, frames, 0);
        Vec::sub (running, tapScratch, u, frames);
        Vec::add (running, tapScratch, running, frames);
    }
}

void EarlyReflections::runLastTap (float* out, std::size_t frames)
{
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    auto& record = lines[3];
    record.line->readHeld (0, record.delaySeconds, out, frames);
    record.line->writeBlock (runningDifference, frames, 0);
}

void EarlyReflections::process (float* data, std::size_t frames, int mode)
{
    if (mode == 0)
        runTaps (data, data, frames);
    else
        runLastTap (data, frames);
}
