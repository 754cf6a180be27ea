// The host's state block through the processor, as a host restores a project: restore the
// bytes, save, restore what was saved and save again. Whatever the bytes, the restore never
// crashes, and the processor's own state restores to exactly itself.
#include "FuzzSupport.h"

#include "parameters/ParameterList.h"

#include <vector>

namespace
{
    // What a save writes, read without writing it: every host parameter's value, the name the
    // sound goes by and whether it was changed since.
struct SavedContent
{
    std::vector<float> values;
    juce::String name;
    bool modified = false;

    bool operator== (const SavedContent& other) const
    {
        return values == other.values && name == other.name && modified == other.modified;
    }
};

SavedContent savedContent (PexisProcessor& processor)
{
    static const auto values = [&processor]
    {
        std::vector<const std::atomic<float>*> found;
        for (const auto* parameter : processor.getParameterList()->getHostParameters())
            found.push_back (processor.parameters.getRawParameterValue (juce::String (parameter->id)));
        return found;
    }();

    SavedContent content;
    for (const auto* value : values)
        content.values.push_back (value != nullptr ? value->load() : 0.0f);
    const auto* manager = processor.getPresetManager();
    content.name = manager->getShownPresetName();
    content.modified = manager->presetModified.load();
    return content;
}
}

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

    // A saved state is a function of what it writes, and its round trip of the state: once a
    // content is known to restore to itself, a restore that left the same content (bytes that
    // are refused, or that restore the sound already there) has nothing new to check.
    static SavedContent checked;
    auto content = savedContent (processor);
    if (content == checked)
        return 0;

    juce::MemoryBlock first;
    processor.getStateInformation (first);
    processor.setStateInformation (first.getData(), (int) first.getSize());

    juce::MemoryBlock second;
    processor.getStateInformation (second);

    if (first != second)
        FuzzSupport::fail ("a saved state did not restore to itself");
    checked = std::move (content);
    return 0;
}
