#include "parameters/ParameterMappings.h"

#include "foundation/PitchAndLevel.h"
#include "foundation/VectorOps.h"

#include <algorithm>

namespace Vec = VornakDSP::Vec;

namespace
{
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

const ExponentVectors& exponents() noexcept { return exponentVectors; }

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

void mapFrequencyFromNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, 0.0f, 1.0f);
    spanFromProportions (values, count, Pitch::frequencyToNote (minimum), Pitch::frequencyToNote (maximum));
    Pitch::notesToFrequencies (values, count);
}

void mapFrequencyToNormalised (float minimum, float maximum, float* values, unsigned int count) noexcept
{
    clampAll (values, count, minimum, maximum);
    Pitch::frequenciesToNotes (values, count);
    proportionsOfSpan (values, count, Pitch::frequencyToNote (minimum), Pitch::frequencyToNote (maximum));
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
