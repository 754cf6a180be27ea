#pragma once

#include <cstddef>

/*
    Small block routines shared by several engine units and by the editor's waveform views.
*/

// Linear interpolation into a table of n entries at fractional positions: positions below 0 read
// the first entry, positions at or beyond n − 1 (and NaN) read the last; formed in float.
// With n == 0 the output is zero.
void interpolateTable (const float* positions, const float* table, std::size_t n, float* out, std::size_t count) noexcept;

// The same at positions offset + scale × source[i] (the product and the sum rounded as written),
// formed in the pass that reads: a table and the positions' source without a buffer between.
void interpolateTableAt (const float* source, float scale, float offset, const float* table, std::size_t n, float* out,
                         std::size_t count) noexcept;

// out[i] = a[i] × b[i] + c[i]; out may be any of the inputs.
void multiplyAdd (const float* a, const float* b, const float* c, float* out, std::size_t n) noexcept;

// out[i] = a[i] × k + c[i]; out may be a or c.
void multiplyScalarAdd (const float* a, float k, const float* c, float* out, std::size_t n) noexcept;

// sum[i] += (x[i] × j) × k, where x[i] = data[i] × factors[i] is also stored back into data. Each
// product is rounded as written.
void scaleIntoSum (float* data, const float* factors, float j, float k, float* sum, std::size_t n) noexcept;
// The same without factors: x[i] = data[i].
void scaleIntoSum (const float* data, float j, float k, float* sum, std::size_t n) noexcept;

// Elements below the level become −value, elements above level (by more than the smallest
// normal float) become value; the rest, NaN included, keep their own value. The LFO turns a
// phase in [0, 1) into a square wave with level 0.5, value 1.
void binariseAroundLevel (const float* source, float level, float value, float* out, std::size_t count) noexcept;
