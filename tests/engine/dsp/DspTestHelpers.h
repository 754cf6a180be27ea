/*
 * Small measuring tools for the DSP tests: a cosine generator, level and mean measures summed in
 * double, a decibel converter, a pitch estimate from zero crossings, and checks for non-finite and
 * peak values. None holds state, so tests call them in any order.
 */
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

// Measurement helpers shared by the DSP unit tests.
namespace DspTest
{
constexpr double pi = 3.141592653589793;

// A cosine of the given frequency (Hz) and amplitude; 0 Hz gives DC, fs/2 gives ±amplitude.
inline std::vector<float> cosine (double frequency, double sampleRate, std::size_t frames, double amplitude = 1.0)
{
    std::vector<float> v (frames);
    for (std::size_t i = 0; i < frames; ++i)
        v[i] = (float) (amplitude * std::cos (2.0 * pi * frequency * (double) i / sampleRate));
    return v;
}

inline double rms (const float* data, std::size_t n)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += (double) data[i] * data[i];
    // An empty range gives 0 rather than dividing by zero.
    return n > 0 ? std::sqrt (sum / (double) n) : 0.0;
}

inline double rms (const std::vector<float>& v, std::size_t from = 0) { return rms (v.data() + from, v.size() - from); }

// Clamped at 1e-12, so zero or negative input reads -240 dB instead of minus infinity.
inline double toDb (double linear) { return 20.0 * std::log10 (std::max (linear, 1.0e-12)); }

inline double mean (const std::vector<float>& v, std::size_t from = 0)
{
    double sum = 0.0;
    for (std::size_t i = from; i < v.size(); ++i)
        sum += v[i];
    return v.size() > from ? sum / (double) (v.size() - from) : 0.0;
}

// Fundamental estimated from upward zero crossings (mean removed), interpolated between samples.
inline double zeroCrossingFrequency (const std::vector<float>& v, double sampleRate, std::size_t from = 0)
{
    const double m = mean (v, from);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (std::size_t i = from + 1; i < v.size(); ++i)
    {
        const double a = v[i - 1] - m, b = v[i] - m;
        if (a < 0.0 && b >= 0.0)
        {
            // Linear interpolation of the crossing point: with a = -0.2 and b = 0.6 it lands a
            // quarter of the way past frame i - 1.
            const double t = (double) (i - 1) + a / (a - b);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    // Whole periods over the span from first to last crossing: three crossings at 10, 110 and 210
    // at 48 kHz give 48000 * 2 / 200 = 480 Hz.
    return sampleRate * (double) (crossings - 1) / (last - first);
}

inline bool allFinite (const float* data, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (! std::isfinite (data[i]))
            return false;
    return true;
}

inline float peakAbs (const float* data, std::size_t n)
{
    float p = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        p = std::max (p, std::fabs (data[i]));
    return p;
}
} // namespace DspTest
