#pragma once

#include <cstddef>

/*  Counts calls of the global operator new, and of operator delete with a pointer, made by the
    current thread while a ScopedCount is alive. The test binary replaces both once
    (AllocationCounter.cpp); outside a counting scope they cost one thread-local test. */
namespace AllocationCounter
{
class ScopedCount
{
public:
    ScopedCount();
    ~ScopedCount();
    size_t allocations() const;
    size_t deallocations() const;

private:
    size_t startCount;
    size_t startReleases;
};
}
