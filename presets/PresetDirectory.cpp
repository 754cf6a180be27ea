/*
 * Builds the browser's directories, with fixed names for the built-in kinds, takes presets out of
 * their lists, and orders the directories. A directory's kind is kept in its packInfo, which is
 * where getKind reads it.
 */
#include "presets/PresetDirectory.h"

#include "presets/Preset.h"

#include <algorithm>

namespace
{
juce::String fixedDirectoryName (int32_t kind, const juce::String& name)
{
    switch (kind)
    {
        case allDirectoryKind: return "ALL";
        case userDirectoryKind: return "USER";
        case favouritesDirectoryKind: return "FAVOURITES";
        default: return name;
    }
}
} // namespace

PresetDirectory::PresetDirectory (int32_t kind, const juce::String& nameIn)
    : PresetObject (fixedDirectoryName (kind, nameIn))
{
    objectType = directoryObject;
    packInfo.kind = kind;
}

void PresetDirectory::removePreset (const Preset* preset)
{
    presets.erase (std::remove (presets.begin(), presets.end(), preset), presets.end());
}

void PresetDirectory::removePresets (std::vector<Preset*> leaving)
{
    // Sorting this copy turns each membership test into a binary search, so removing k presets
    // from a list of n costs about n log k rather than n times k.
    std::sort (leaving.begin(), leaving.end());

    auto isLeaving = [&leaving] (const Preset* preset)
    { return std::binary_search (leaving.begin(), leaving.end(), preset); };

    presets.erase (std::remove_if (presets.begin(), presets.end(), isLeaving), presets.end());

    // Only presets whose parent is this directory are unlinked; a listed preset with another
    // parent keeps it.
    for (auto* preset : leaving)
        if (preset->parent == this)
            preset->parent = nullptr;
}

bool compareDirectories (const PresetDirectory* a, const PresetDirectory* b)
{
    // Kind decides first, for example ALL (0) before USER (1) before FAVOURITES (2) before any
    // pack (3).
    if (a->getKind() != b->getKind())
        return a->getKind() < b->getKind();

    if (a->packInfo.isVornakPack != b->packInfo.isVornakPack)
        return a->packInfo.isVornakPack;

    return a->name.compare (b->name) < 0;
}
