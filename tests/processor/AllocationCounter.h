#pragma once

#include <cstddef>

/*  Counts calls of the global operator new made by the current thread while a ScopedCount is
    alive. The test binary replaces operator new once (AllocationCounter.cpp); outside a counting
    scope it costs one thread-local test. */
namespace AllocationCounter
{
    class ScopedCount
    {
    public:
        ScopedCount();
        ~ScopedCount();
        size_t allocations() const;

    private:
        size_t startCount;
    };
}
