// The frames of several channels side by side in vector lanes and back, built once per processor
// family (the widest is chosen at the first call, VectorOps.h) on the lanes kit (LanesKit.h).

#include "foundation/Lanes.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "foundation/Lanes.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "foundation/VectorDispatch.h"

#include "foundation/LanesKit.h"

HWY_BEFORE_NAMESPACE();
namespace VornakDSP::Vec::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET != HWY_SCALAR
// Vectors of eight where the build has them: a group's four voices by eight frames go through
// one transpose, each vector holding frame f in its low block and frame f + 4 in its high one;
// the moves per frame are half those of four by four.
using EightFrames = hn::CappedTag<float, 8>;
constexpr bool eightAtOnce = hn::MaxLanes (EightFrames()) == 8;
#endif

// Frames [from, from + m) of `used` voices' data into `work`, frame by frame with `width` lanes
// to a frame (a multiple of 4; the lanes beyond `used` zero): four voices by eight or four frames
// at a time, where one by one cost more than the filters' set-up.
void gatherLanes (float* const* data, std::size_t used, std::size_t width, std::size_t from, std::size_t m, float* work)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::Full128<float> d;
    const std::size_t whole = m / 4 * 4;
    // Group by group, each of four voices' frames in turn: a group's voices stay in registers. A
    // group of four voices (all but the last, if any) reads each without asking whether it is there.
    for (std::size_t v = 0; v < width; v += 4)
    {
        const float* from4[4];
        for (std::size_t j = 0; j < 4; ++j)
            from4[j] = v + j < used ? data[v + j] + from : nullptr;
        const auto group = [&] (auto read) HWY_ATTR
        {
            std::size_t f = 0;
            if constexpr (eightAtOnce)
            {
                const EightFrames d8;
                const hn::Half<EightFrames> dh;
                for (; f + 8 <= m; f += 8)
                {
                    hn::Vec<EightFrames> x[4];
                    for (std::size_t j = 0; j < 4; ++j)
                        x[j] = read (d8, j, f);
                    transposeFour (d8, x);
                    for (std::size_t j = 0; j < 4; ++j)
                    {
                        hn::StoreU (hn::LowerHalf (dh, x[j]), dh, work + (f + j) * width + v);
                        hn::StoreU (hn::UpperHalf (dh, x[j]), dh, work + (f + 4 + j) * width + v);
                    }
                }
            }
            for (; f < whole; f += 4)
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = read (d, j, f);
                transposeFour (d, x);
                for (std::size_t j = 0; j < 4; ++j)
                    hn::StoreU (x[j], d, work + (f + j) * width + v);
            }
        };
        if (v + 4 <= used)
            group ([&] (auto dr, std::size_t j, std::size_t f) HWY_ATTR { return hn::LoadU (dr, from4[j] + f); });
        else
            group ([&] (auto dr, std::size_t j, std::size_t f) HWY_ATTR
                   { return from4[j] != nullptr ? hn::LoadU (dr, from4[j] + f) : hn::Zero (dr); });
    }
    i = whole;
#endif
    for (; i < m; ++i)
        for (std::size_t v = 0; v < width; ++v)
            work[i * width + v] = v < used ? data[v][from + i] : 0.0f;
}

// The other way: `work`'s frames back into the voices' data.
void scatterLanes (const float* work, std::size_t used, std::size_t width, std::size_t from, std::size_t m,
                   float* const* data)
{
    std::size_t i = 0;
#if HWY_TARGET != HWY_SCALAR
    const hn::Full128<float> d;
    const std::size_t whole = m / 4 * 4;
    for (std::size_t v = 0; v < used; v += 4)
    {
        const std::size_t voices = std::min<std::size_t> (used - v, 4);
        float* to[4];
        for (std::size_t j = 0; j < voices; ++j)
            to[j] = data[v + j] + from;
        const auto group = [&] (auto voicesThere) HWY_ATTR
        {
            std::size_t f = 0;
            if constexpr (eightAtOnce)
            {
                const EightFrames d8;
                const hn::Half<EightFrames> dh;
                for (; f + 8 <= m; f += 8)
                {
                    hn::Vec<EightFrames> x[4];
                    for (std::size_t j = 0; j < 4; ++j)
                        x[j] = hn::Combine (d8, hn::LoadU (dh, work + (f + 4 + j) * width + v),
                                            hn::LoadU (dh, work + (f + j) * width + v));
                    transposeFour (d8, x);
                    for (std::size_t j = 0; j < voicesThere(); ++j)
                        hn::StoreU (x[j], d8, to[j] + f);
                }
            }
            for (; f < whole; f += 4)
            {
                hn::Vec<decltype (d)> x[4];
                for (std::size_t j = 0; j < 4; ++j)
                    x[j] = hn::LoadU (d, work + (f + j) * width + v);
                transposeFour (d, x);
                for (std::size_t j = 0; j < voicesThere(); ++j)
                    hn::StoreU (x[j], d, to[j] + f);
            }
        };
        if (voices == 4)
            group ([] { return std::size_t { 4 }; });
        else
            group ([voices] { return voices; });
    }
    i = whole;
#endif
    for (; i < m; ++i)
        for (std::size_t v = 0; v < used; ++v)
            data[v][from + i] = work[i * width + v];
}

} // namespace VornakDSP::Vec::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace VornakDSP::Vec
{
HWY_EXPORT (gatherLanes);
HWY_EXPORT (scatterLanes);

void gatherLanes (float* const* data, std::size_t used, std::size_t width, std::size_t from, std::size_t m,
                  float* work) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (gatherLanes) (data, used, width, from, m, work);
}

void scatterLanes (const float* work, std::size_t used, std::size_t width, std::size_t from, std::size_t m,
                   float* const* data) noexcept
{
    PEXIS_DYNAMIC_DISPATCH (scatterLanes) (work, used, width, from, m, data);
}
} // namespace VornakDSP::Vec
#endif
