// The host's state block through the processor, as a host restores a project: restore the
// bytes, save, restore what was saved and save again. Whatever the bytes, the restore never
// crashes, and the processor's own state restores to exactly itself.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::deliverPendingMessages();
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& processor = FuzzSupport::processor();
    processor.setStateInformation (data, (int) size);

    juce::MemoryBlock first;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), (int) first.getSize());

    juce::MemoryBlock second;
    processor.getStateInformation (second);

    if (first != second)
        FuzzSupport::fail ("a saved state did not restore to itself");
    return 0;
}
