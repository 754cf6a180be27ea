// The lines a voice that starts from rest reads in its first block, fetched while the set works
// on the voices before it (MonoSynth::prefetchNoteWork fetches its note work).

#include "engine/voice/MonoAnalog.h"

#include <algorithm>

#include <hwy/cache_control.h>

void MonoAnalog::prefetchState (std::size_t n) const noexcept
{
    prefetchLines (this, slots.data());
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (reaches ((Slot) s))
            hwy::Prefetch (&slots[s]);
    prefetchLines (slots.data() + slots.size(), cutoffPoints.data());
    // The first frame's point and one a grid step.
    const auto points = std::min ((std::min (n, blockCapacity) + filterGrid - 1) / filterGrid + 1, cutoffPoints[0].size());
    for (const auto& filterPoints : cutoffPoints)
        prefetchLines (filterPoints.data(), filterPoints.data() + points);
    prefetchLines (cutoffPoints.data() + cutoffPoints.size(), &tables);
    prefetchLines (ampEnvelopeOut.data(), ampEnvelopeOut.data() + std::min (n, blockCapacity));
}
