#include "parameters/ParameterMappings.h"

#include "foundation/VectorOps.h"

#include <algorithm>
#include <cmath>

namespace Vec = VornakDSP::Vec;

namespace
{
// Single-precision constants: 1 / 8.175799 Hz (note 0), 12 / ln 2 and ln 2 / 12.
constexpr float inverseNoteZeroHz = 0.1223122f;
constexpr float noteZeroHz = 8.175799f;
constexpr float semitonesPerNeper = 17.31234f;
constexpr float nepersPerSemitone = 0.057762265f;

// Exponent vectors for the element-wise powers of the cubic pair, one work buffer long, built when
// the module loads (so the audio thread never allocates them) and never written again.
struct ExponentVectors
{
    ExponentVectors() : cube (Vec::workBufferSize), cubeRoot (Vec::workBufferSize)
    {
        Vec::fill (3.0f, cube, cube.size());
        Vec::fill (1.0f / 3.0f, cubeRoot, cubeRoot.size());
    }
    Vec::AlignedBuffer cube;
    Vec::AlignedBuffer cubeRoot;
};

const ExponentVectors exponentVectors;

const ExponentVectors& exponents() noexcept
{
    return exponentVectors;
}

// Lower bound first, then upper; the strict comparisons let NaN through.
inline void clampAll (float* values, unsigned int count, float low, float high) noexcept
{
    Vec::clampBelow (values, low, values, count);
    Vec::clampAbove (values, high, values, count);
}

// values := low + values × (high − low): proportions 0..1 onto the span low..high.
inline void spanFromProportions (float* values, unsigned int count, float low, float high) noexcept
{
    Vec::mulC (values, high - low, values, count);
    Vec::addC (values, low, values, count);
}

// values := (values − low) / (high − low): the span low..high as proportions 0..1.
inline void proportionsOfSpan (float* values, unsigned int count, float low, float high) noexcept
{
    Vec::addC (values, -low, values, count);
    Vec::divC (values, high - low, values, count);
}

// values := values ^ exponent, element-wise, in runs of at most one exponent vector.
void powerInPlace (float* values, unsigned int count, const Vec::AlignedBuffer& exponent) noexcept
{
    for (unsigned int done = 0; done < count;)
    {
        const auto run = static_cast<unsigned int> (std::min<std::size_t> (count - done, exponent.size()));
        Vec::pow (values + done, exponent.data(), values + done, run);
        done += run;
    }
}
} // namespace

float frequencyToNoteNumber (float hz) noexcept
{
    if (hz <= 0.0f)
        return -1500.0f;
    return semitonesPerNeper * std::log (hz * inverseNoteZeroHz);
}

void mapFrequencyFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, 0.0f, 1.0f);
    spanFromProportions (values, count, frequencyToNoteNumber (minimum), frequencyToNoteNumber (maximum));
    Vec::mulC (values, nepersPerSemitone, values, count);
    Vec::exp (values, values, count);
    Vec::mulC (values, noteZeroHz, values, count);
}

void mapFrequencyToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, minimum, maximum);
    Vec::mulC (values, inverseNoteZeroHz, values, count);
    Vec::ln (values, values, count);
    Vec::mulC (values, semitonesPerNeper, values, count);
    proportionsOfSpan (values, count, frequencyToNoteNumber (minimum), frequencyToNoteNumber (maximum));
}

void mapCubicFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, 0.0f, 1.0f);
    powerInPlace (values, count, exponents().cube);
    spanFromProportions (values, count, minimum, maximum);
}

void mapCubicToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, minimum, maximum);
    proportionsOfSpan (values, count, minimum, maximum);
    powerInPlace (values, count, exponents().cubeRoot);
}

void mapQuadraticFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, 0.0f, 1.0f);
    Vec::sqr (values, values, count);
    spanFromProportions (values, count, minimum, maximum);
}

void mapQuadraticToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, minimum, maximum);
    proportionsOfSpan (values, count, minimum, maximum);
    Vec::sqrt (values, values, count);
}
