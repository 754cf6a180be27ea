/*
 * Counts write() calls per thread while a ScopedCount lives there: outside ThreadSanitizer builds,
 * a replacement write() bumps a thread-local counter and passes every call on to the next write().
 */
#include "processor/SystemWriteCounter.h"

#include <dlfcn.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
#define PEXIS_COUNT_WRITES 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PEXIS_COUNT_WRITES 0
#endif
#endif
#ifndef PEXIS_COUNT_WRITES
#define PEXIS_COUNT_WRITES 1
#endif

namespace
{
thread_local size_t writeCount = 0;
thread_local int countingDepth = 0;
}

#if PEXIS_COUNT_WRITES
extern "C" ssize_t write (int fd, const void* data, size_t size)
{
    using Write = ssize_t (*) (int, const void*, size_t);
    // Resolved once, on the first call from any thread.
    static const auto next = reinterpret_cast<Write> (dlsym (RTLD_NEXT, "write"));

    if (countingDepth > 0)
        ++writeCount;
    return next (fd, data, size);
}
#endif

namespace SystemWriteCounter
{
bool isAvailable() { return PEXIS_COUNT_WRITES != 0; }

// Nested scopes share one counter; each reports only the writes since its own start.
ScopedCount::ScopedCount() : startCount (writeCount) { ++countingDepth; }
ScopedCount::~ScopedCount() { --countingDepth; }
size_t ScopedCount::writes() const { return writeCount - startCount; }
}
