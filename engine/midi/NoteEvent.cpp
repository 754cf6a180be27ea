#include "engine/NoteEvent.h"

std::atomic<uint64_t> noteAgeCounter { 1 };
