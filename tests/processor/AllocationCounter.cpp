/*
 * Replaces the global allocation and deallocation operators for the whole test binary so each goes
 * through malloc and free, and bumps thread-local counters while the calling thread has at least
 * one ScopedCount open. A ScopedCount records both counters when it is built and reports the
 * differences, so nested scopes each see only what happened since they began.
 */
#include "processor/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local size_t allocationCount = 0;
thread_local size_t deallocationCount = 0;
// A depth rather than a flag, so nested scopes keep counting until the outermost one ends.
thread_local int countingDepth = 0;

void* allocate (std::size_t size)
{
    if (countingDepth > 0)
        ++allocationCount;
    // A zero-byte request still gets its own non-null block, as operator new requires.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    // Deleting null frees nothing, so it is not counted.
    if (countingDepth > 0 && p != nullptr)
        ++deallocationCount;
    std::free (p);
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The non-throwing forms too (std::stable_sort's temporary buffer, for one): their memory comes
// back through the plain deletes below, so it must come from the same malloc.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }

namespace AllocationCounter
{
ScopedCount::ScopedCount() : startCount (allocationCount), startReleases (deallocationCount) { ++countingDepth; }
ScopedCount::~ScopedCount() { --countingDepth; }
size_t ScopedCount::allocations() const { return allocationCount - startCount; }
size_t ScopedCount::deallocations() const { return deallocationCount - startReleases; }
}
