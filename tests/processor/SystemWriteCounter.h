#pragma once

#include <cstddef>

/*  Counts calls of the C library's write() made by the current thread while a ScopedCount is
    alive. The test binary replaces write() once (SystemWriteCounter.cpp) and passes every call
    on unchanged.

    Why write(): on this platform the framework's message queue wakes the message thread by
    writing a byte to a socket for every message posted to an empty queue. A count of 0 on the
    audio thread, with the queue drained beforehand, so shows that the thread posted nothing
    (and did no other file or console output). The count is taken below the framework, so it
    holds whatever object does the posting.

    ThreadSanitizer intercepts write() itself; a replacement would hide the calls from it, so in
    that build nothing is replaced and isAvailable() answers false. */
namespace SystemWriteCounter
{
bool isAvailable();

class ScopedCount
{
public:
    ScopedCount();
    ~ScopedCount();
    size_t writes() const;

private:
    size_t startCount;
};
}
