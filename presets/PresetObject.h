#pragma once

#include "presets/PresetPath.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/*  Base of everything the preset browser lists: presets and the directories that group them.

    Names of presets and pack directories are upper case and compared exactly; `path` is the
    file on disk and stays empty for anything that has no file of its own (factory presets
    live inside the embedded archive, DEFAULT lives in memory, directories are labels).
*/
class PresetObject
{
public:
    enum ObjectType : int32_t
    {
        presetObject = 0,
        directoryObject = 1
    };

    explicit PresetObject (const juce::String& nameIn) : name (nameIn) {}
    virtual ~PresetObject() = default;

    juce::String name;
    int32_t objectType = presetObject;
    PresetPath path;

    JUCE_DECLARE_NON_COPYABLE (PresetObject)
};
