#include "engine/midi/NoteEvent.h"

std::atomic<uint64_t> noteAgeCounter { 1 };
