#pragma once

#include <cstddef>

/*
    Small block routines shared by several engine units and by the editor's waveform views.
*/

// Linear interpolation into a table of n entries at fractional positions: positions below 0 read
// the first entry, positions at or beyond n − 1 (and NaN) read the last; formed in float.
// With n == 0 the output is zero.
void interpolateTable (const float* positions, const float* table, std::size_t n, float* out,
                       std::size_t count) noexcept;

// The same at positions offset + scale × source[i] (the product and the sum rounded as written),
// formed in the pass that reads: a table and the positions' source without a buffer between.
void interpolateTableAt (const float* source, float scale, float offset, const float* table, std::size_t n, float* out,
                         std::size_t count) noexcept;

// out[i] = a[i] × b[i] + c[i]; out may be any of the inputs.
void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n) noexcept;

// out[i] = a[i] × k + c[i]; out may be a or c.
void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n) noexcept;

// out[i] = (a[i] × b[i]) × k + c[i], each product and the sum rounded as written (the bits of a
// multiply pass and multiplyScalarAdd), in one pass; out may be any of the inputs.
void multiplyTwiceAdd (const float* a, const float* b, float k, const float* c, float* out, std::size_t n) noexcept;

// One term of a sum: (x[i] × j) × k, where x[i] = data[i] × factors[i], also stored into
// products[i] (which may be data), or x[i] = data[i] without factors (products then unused).
struct ScaledTerm
{
    const float* data = nullptr;
    const float* factors = nullptr;
    float* products = nullptr;
    float j = 1.0f, k = 1.0f;
};

// sum[i] += each term in the order given, every product and sum rounded as written: the bits of
// adding one term after another, in one pass over the sum (a voice set's amp stages into its mix).
void scaleIntoSum (const ScaledTerm* terms, std::size_t count, float* sum, std::size_t n) noexcept;

// Elements below the level become −value, elements above level (by more than the smallest
// normal float) become value; the rest, NaN included, keep their own value. The LFO turns a
// phase in [0, 1) into a square wave with level 0.5, value 1.
void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count) noexcept;
