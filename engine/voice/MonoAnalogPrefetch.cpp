// The lines a voice that starts from rest reads in its first block, fetched while the set works
// on the voices before it (MonoSynth::prefetchNoteWork fetches its note work).

#include "engine/voice/MonoAnalog.h"

#include <hwy/cache_control.h>

void MonoAnalog::prefetchState() const noexcept
{
    prefetchLines (this, slots.data());
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (reaches ((Slot) s))
            hwy::Prefetch (&slots[s]);
    prefetchLines (slots.data() + slots.size(), cutoffPoints.data());
}
