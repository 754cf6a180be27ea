/*
 * Keeps one channel's sample history in a flat buffer with four leading guard slots. computeLength
 * sizes it, write appends blocks and wraps them, and the silent and quiet run counters, updated on
 * each write, let owners skip or clear an empty ring. Clearing swaps in a pre-zeroed spare, and
 * later writes re-zero the swapped-out buffer a slice at a time.
 */
#include "engine/fx/DelayLineRing.h"

#include "engine/fx/EffectsSilence.h"

#include <algorithm>
#include <cmath>

int32_t DelayLineRing::computeLength (float sampleRate, float maximumDelayMs) noexcept
{
    // The product stays in single precision so lengths match across every owner of a ring.
    const float samples = sampleRate * maximumDelayMs * 0.001f;
    // A non-finite product falls back to one sample, and the clamp bounds the length. Example:
    // 48000 Hz and 1000 ms give 48000, already a multiple of 4, plus 64 = 48064.
    auto m = std::isfinite (samples) ? static_cast<int64_t> (std::trunc (samples)) : int64_t { 1 };
    m = std::clamp<int64_t> (m, 1, 1 << 28);
    return static_cast<int32_t> (((m + 3) / 4) * 4 + 64);
}

// A new ring starts all zero with both runs at full length, so it reports silent before any write.
DelayLineRing::DelayLineRing (float rate, float maximumDelayMs)
    : sampleRate (rate), maximumDelay (maximumDelayMs), length (computeLength (rate, maximumDelayMs)),
      allocatedSize (length + 4), buffer (static_cast<std::size_t> (length + 4), 0.0f), silentRun (length),
      quietRun (length), spare (buffer.size(), 0.0f), spareClean (spare.size())
{
    valid = true;
}

void DelayLineRing::write (const float* data, std::size_t frames) noexcept
{
    frames = std::min (frames, static_cast<std::size_t> (length));
    // Enough that the spare is clean again well within a second of blocks of any size.
    if (spareClean < spare.size())
        cleanSpare (std::max<std::size_t> (4 * frames, 2048));
    countQuietEnd (data, frames);
    const auto a = static_cast<std::size_t> (writePosition);
    const auto end = static_cast<std::size_t> (length) + 4;
    float* ring = buffer.data();

    if (a + frames <= end)
    {
        std::copy (data, data + frames, ring + a);
        writePosition = static_cast<int32_t> (a + frames);
        return;
    }

    // In a wrapping write with L = 100, position 98 and 10 frames, the block fills 98..103 and
    // then 4..7, and the position becomes 8. The samples at L..L+3 are then copied into the guard
    // slots.
    const auto first = std::min (end - a, frames);
    std::copy (data, data + first, ring + a);
    std::copy (data + first, data + frames, ring + 4);
    std::copy (ring + length, ring + length + 4, ring);
    writePosition = static_cast<int32_t> (a + frames - static_cast<std::size_t> (length));
}

void DelayLineRing::countQuietEnd (const float* data, std::size_t frames) noexcept
{
    // Most blocks end in sound: a newest sample above the floor (or NaN) ends both runs at
    // once, with no search of the block.
    if (frames > 0 && ! (std::fabs (data[frames - 1]) <= EffectsSilence::floorLevel))
    {
        silentRun = 0;
        quietRun = 0;
        return;
    }
    // A run that ends inside the block restarts at the trailing count, while a block that is
    // wholly silent or wholly quiet extends its run, capped at the length. A wholly silent block
    // is also wholly quiet, so the floor search is skipped for it.
    const auto silentEnd = EffectsSilence::trailingSilence (data, frames);
    if (silentEnd < frames)
        silentRun = static_cast<int32_t> (silentEnd);
    else
        silentRun = static_cast<int32_t> (std::min<int64_t> (silentRun + static_cast<int64_t> (frames), length));
    const auto quietEnd = silentEnd < frames ? EffectsSilence::trailingBelowFloor (data, frames) : frames;
    if (quietEnd < frames)
        quietRun = static_cast<int32_t> (quietEnd);
    else
        quietRun = static_cast<int32_t> (std::min<int64_t> (quietRun + static_cast<int64_t> (frames), length));
}

void DelayLineRing::clear() noexcept
{
    if (isSilent())
        return; // every sample is zero already
    // The spare must be fully zero before it becomes the ring. The swapped-out buffer becomes the
    // dirty spare with nothing cleaned, and the write position is left as it is.
    cleanSpare (spare.size());
    buffer.swap (spare);
    spareClean = 0;
    silentRun = length;
    quietRun = length;
}

void DelayLineRing::cleanSpare (std::size_t samples) noexcept
{
    const auto end = std::min (spare.size(), spareClean + samples);
    std::fill (spare.begin() + static_cast<std::ptrdiff_t> (spareClean),
               spare.begin() + static_cast<std::ptrdiff_t> (end), 0.0f);
    spareClean = end;
}
