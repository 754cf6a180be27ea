/*
 * A four-line feedback delay network with damped lines, optionally fed through early reflections.
 * processStereo cuts each block into chunks no longer than the shortest delay plus 64 samples.
 * Each chunk ramps the feedback gain, then reads and damps every line and mixes the lines through
 * two sum-and-difference stages. It then writes the result back into the lines. The network always
 * runs on one channel of line; mono only changes how the input is split and whether the right
 * output is written.
 */
#include "engine/Reverb.h"

#include <algorithm>
#include <cmath>

namespace VornakDSP
{
// Delay times are in ms: getChunkLength and feedbackTarget scale them by 0.001.
Reverb::Reverb() : DelayGroup<DelayLineDamped> (400.0f, { 58.6435f, 69.4325f, 74.5234f, 86.1244f }) {}

void Reverb::prepare (int channels, double rate)
{
    // The lines are prepared for one channel whatever the count; left and right come from separate
    // lines of the same network.
    DelayGroup<DelayLineDamped>::prepare (1, rate);
    mono = channels == 1;
    earlyReflections.prepare (channels, rate);
}

void Reverb::reset()
{
    DelayGroup<DelayLineDamped>::reset();
    // The early reflections hold up to 20 ms of the previous sound; a reset must not leak it.
    earlyReflections.reset();
}

void Reverb::setMinimumDelay (float samples)
{
    DelayGroup<DelayLineDamped>::setMinimumDelay (samples);
    earlyReflections.setMinimumDelay (samples);
}

void Reverb::writeLine (int index, const float* data, std::size_t frames)
{
    lines[static_cast<std::size_t> (index)].line->writeBlock (data, frames, 0);
}

std::size_t Reverb::getChunkLength() const noexcept
{
    float shortest = lines[0].delayTime;
    for (const auto& record : lines)
        shortest = std::min (shortest, record.delayTime);
    const auto samples = std::max (std::trunc (shortest * 0.001f * static_cast<float> (sampleRate)), 0.0f);
    // Example: a shortest delay of 58.6435 ms at 48 kHz gives trunc(2814.888) = 2814, plus 64 =
    // 2878, then capped by maximumChunk.
    auto chunk = std::min<std::size_t> (maximumChunk, static_cast<std::size_t> (samples) + 64);
    if (earlyReflectionsOn)
        chunk = std::min (chunk, earlyReflections.getLongestCausalBlock());
    return std::max<std::size_t> (chunk, 1);
}

float Reverb::feedbackTarget (float decaySeconds) const noexcept
{
    // With hold on, 0.5 cancels the 2× growth of the mixing stages, so the loop gain is one and
    // the tail neither grows nor decays.
    if (hold)
        return 0.5f;
    if (! (decaySeconds > 0.0f))   // NaN and non-positive decays silence the tail
        return 0.0f;
    const float longest = lines[3].delayTime * 0.001f;
    // The longest line's loop falls by 60 dB over decaySeconds, halved for the unnormalised mix.
    // Example: 86.1244 ms with a 2 s decay gives 0.001^0.0431 ≈ 0.743, then 0.371.
    return static_cast<float> (0.5 * static_cast<double> (std::pow (0.001f, longest / decaySeconds)));
}

bool Reverb::isSilent() const noexcept
{
    for (const auto& record : lines)
        if (! record.line->isSilent (0))
            return false;
    if (earlyReflectionsOn)
        for (int i = 0; i < EarlyReflections::lineCount; ++i)
            if (! earlyReflections.getLine (i).isSilent (0))
                return false;
    return true;
}

void Reverb::skipSilentBlock (std::size_t frames, const float* decaySeconds) noexcept
{
    if (frames == 0 || ! getLine (0).isPrepared())
        return;
    // Each chunk ends with the gain at its target; only the last chunk's target survives.
    const auto chunk = getChunkLength();
    // Example: 300 frames in chunks of 128 give (299 / 128) × 128 = 256, the first frame of the
    // last chunk, where processStereo would have read the decay.
    feedbackGain = feedbackTarget (decaySeconds[((frames - 1) / chunk) * chunk]);
}

void Reverb::updateFeedbackGain (float decaySeconds, std::size_t frames)
{
    frames = std::min<std::size_t> (frames, Vec::workBufferSize);
    const float target = feedbackTarget (decaySeconds);

    // Equal targets give a flat ramp; an empty chunk only jumps to the target.
    if (target == feedbackGain || frames == 0)
    {
        Vec::fill (feedbackGain, gainRamp, frames);
        feedbackGain = target;
        return;
    }
    // The gain glides over the chunk so a decay change never clicks.
    Vec::ramp (feedbackGain, (target - feedbackGain) / static_cast<float> (frames), gainRamp, frames);
    feedbackGain = target;
}

void Reverb::runNetwork (std::size_t n, const float* cutoffHz, const float* dampingPercent)
{
    for (std::size_t j = 0; j < 4; ++j)
    {
        auto& record = lines[j];
        auto& line = *record.line;
        // Each line gets this chunk's cutoff and its damping percent as a 0..1 amount. It is read
        // at its own per-sample times, damped, then scaled by the feedback ramp.
        Vec::copy (cutoffHz, line.getCutoffBuffer(), n);
        Vec::mulC (dampingPercent, 0.01f, line.getAmountBuffer(), n);
        line.read (0, record.timesSeconds, d[j], n);
        line.damp (d[j], n, 0);
        Vec::mul (d[j], gainRamp, d[j], n);
    }

    Vec::add (d[0], inputLeft, d[0], n);
    Vec::add (d[1], inputRight, d[1], n);

    // The first mixing stage has to use d before d is rescaled below for output.
    Vec::add (d[0], d[1], e[0], n);
    Vec::sub (d[0], d[1], e[1], n);
    Vec::add (d[2], d[3], e[2], n);
    Vec::sub (d[2], d[3], e[3], n);

    for (auto& x : d)
        Vec::mulC (x, outputScale, x, n);
    // Left output is scaled d0 + d2, right is scaled d1 + d3.
    Vec::add (d[0], d[2], d[0], n);
    Vec::add (d[1], d[3], d[1], n);

    // The second stage completes an unnormalised 4×4 sum/difference mix, whose gain is 2.
    Vec::add (e[0], e[2], f[0], n);
    Vec::add (e[1], e[3], f[1], n);
    Vec::sub (e[0], e[2], f[2], n);
    Vec::sub (e[1], e[3], f[3], n);
    for (int j = 0; j < 4; ++j)
    {
        // A NaN or infinity fed in once would circulate for ever; it never enters a line.
        float* x = f[static_cast<std::size_t> (j)];
        for (std::size_t i = 0; i < n; ++i)
            if (! std::isfinite (x[i]))
                x[i] = 0.0f;
        writeLine (j, x, n);
    }
}

void Reverb::processChunk (float* left, float* right, std::size_t n, float decaySeconds,
                           const float* cutoffHz, const float* dampingPercent)
{
    updateFeedbackGain (decaySeconds, n);

    if (mono)
    {
        Vec::copy (left, inputLeft, n);
        if (earlyReflectionsOn)
        {
            earlyReflections.process (inputLeft, n, 0);
            earlyReflections.process (inputRight, n, 1);
        }
        else
        {
            Vec::copy (left, inputRight, n);
        }
    }
    else if (earlyReflectionsOn)
    {
        Vec::copy (left, inputLeft, n);
        earlyReflections.runTaps (inputLeft, right, n);
        earlyReflections.runLastTap (inputRight, n);
    }
    else
    {
        Vec::copy (left, inputLeft, n);
        Vec::copy (right, inputRight, n);
    }

    runNetwork (n, cutoffHz, dampingPercent);

    Vec::copy (d[0], left, n);
    if (! mono)
        Vec::copy (d[1], right, n);
}

void Reverb::processStereo (float* left, float* right, std::size_t frames,
                            const float* decaySeconds, const float* cutoffHz, const float* dampingPercent)
{
    if (! getLine (0).isPrepared())
        return;
    const auto chunk = getChunkLength();
    for (std::size_t start = 0; start < frames; start += chunk)
    {
        const auto n = std::min (chunk, frames - start);
        // Decay is sampled once per chunk at its first frame; cutoff and damping go in per sample.
        // Mono passes no right pointer, so the right channel is never touched.
        processChunk (left + start, mono ? nullptr : right + start, n, decaySeconds[start],
                      cutoffHz + start, dampingPercent + start);
    }
}
} // namespace VornakDSP
