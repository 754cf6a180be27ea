// Where presets' memory comes from: the heap, or a Preset::Block shared by presets made together.
// Apart from the rest of Preset: a compiler that inlines both halves of an allocation into one
// caller takes the header in front of each preset for a mismatched delete.
#include "presets/Preset.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <utility>

// Each preset's memory starts with a header naming the block it lies in (none on the heap),
// so that deleting it, whichever way it was made, finds where the memory goes back to. The
// header is no wider than a preset's alignment needs: a block of ten thousand presets is
// memory a start touches for the first time.
namespace
{
constexpr size_t slotAlignment = alignof (Preset);
constexpr size_t headerBytes = std::max (sizeof (void*), slotAlignment);
constexpr size_t slotBytes = headerBytes + (sizeof (Preset) + slotAlignment - 1) / slotAlignment * slotAlignment;
static_assert (alignof (std::max_align_t) % slotAlignment == 0 && headerBytes % slotAlignment == 0);
} // namespace

struct Preset::Block::Storage
{
    // The holder's hold counts as one; so do all of the places, until the holder gives back
    // those it never used.
    Storage (size_t capacityIn, std::shared_ptr<const std::string> textIn)
        : capacity (capacityIn), holds (capacityIn + 1), text (std::move (textIn))
    {}

    static constexpr size_t placesOffset() noexcept
    {
        return (sizeof (Storage) + slotAlignment - 1) / slotAlignment * slotAlignment;
    }

    static Storage* create (size_t capacity, std::shared_ptr<const std::string> text)
    {
        return new (::operator new (placesOffset() + capacity * slotBytes)) Storage (capacity, std::move (text));
    }

    char* place (size_t index) noexcept { return reinterpret_cast<char*> (this) + placesOffset() + index * slotBytes; }

    // Presets are deleted on one thread at a time, yet not always the one that made them.
    void release (size_t count) noexcept
    {
        if (holds.fetch_sub (count, std::memory_order_acq_rel) == count)
        {
            this->~Storage();
            ::operator delete (this);
        }
    }

    const size_t capacity;
    size_t used = 0;
    std::atomic<size_t> holds;
    const std::shared_ptr<const std::string> text;
};

Preset::Block::Block (size_t capacity, std::shared_ptr<const std::string> text)
    : storage (capacity > 0 ? Storage::create (capacity, std::move (text)) : nullptr)
{}

Preset::Block::~Block()
{
    if (storage != nullptr)
        storage->release (storage->capacity - storage->used + 1);
}

void* Preset::operator new (size_t bytes)
{
    auto* memory = static_cast<char*> (::operator new (headerBytes + bytes));
    *reinterpret_cast<Block::Storage**> (memory) = nullptr;
    return memory + headerBytes;
}

void* Preset::operator new (size_t bytes, Block& block)
{
    auto* storage = block.storage;

    if (storage == nullptr || storage->used == storage->capacity || headerBytes + bytes > slotBytes)
        return Preset::operator new (bytes);

    auto* memory = storage->place (storage->used++);
    *reinterpret_cast<Block::Storage**> (memory) = storage;
    return memory + headerBytes;
}

void Preset::operator delete (void* memory) noexcept
{
    if (memory == nullptr)
        return;

    auto* header = static_cast<char*> (memory) - headerBytes;

    if (auto* storage = *reinterpret_cast<Block::Storage**> (header))
        storage->release (1);
    else
        ::operator delete (header);
}

void Preset::operator delete (void* memory, Block&) noexcept { Preset::operator delete (memory); }
