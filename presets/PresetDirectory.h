#pragma once

#include "presets/PresetObject.h"

#include <juce_core/juce_core.h>

#include <vector>

class Preset;

/** Which of the browser's directories this is; also the first key of the directory order. */
enum DirectoryKind : int32_t
{
    allDirectoryKind = 0,        // "ALL": every preset
    userDirectoryKind = 1,       // "USER": the user's own presets
    favouritesDirectoryKind = 2, // "FAVOURITES"
    packDirectoryKind = 3        // one factory pack, named by its upper-cased folder
};

/** What a pack's "packInfo.plist" says about it; the fixed directories keep the defaults
    (USER gets its texts from the manager). */
struct PackInfo
{
    int32_t kind = packDirectoryKind;
    juce::String packName;
    juce::String packDescription;
    juce::URL webURL;
    bool isVornakPack = false; // maker packs are listed ahead of all others
};

/*  A directory of the preset browser. It does not own its presets: `presets` lists, in order
    of creation, the presets whose parent it is, and each preset unlinks itself when deleted.
*/
class PresetDirectory : public PresetObject
{
public:
    /** Kinds 0..2 ignore `name` and take their fixed one; a pack takes `name` as given. */
    PresetDirectory (int32_t kind, const juce::String& name);
    ~PresetDirectory() override = default;

    int32_t getKind() const noexcept { return packInfo.kind; }

    /** Removes every occurrence of the preset, keeping the others in order. */
    void removePreset (const Preset* preset);

    /** Removes all these presets in one pass over the list (removing thousands one by one
        would pass over it once each) and unlinks those whose parent this is, so that their
        destructors find nothing left to remove. */
    void removePresets (std::vector<Preset*> leaving);

    PackInfo packInfo;

    /** The bytes of the directory's picture (a pack's "packImage.png", the USER picture), or
        none: the browser decodes them where it shows them. `pictureKey` names bytes that stay the
        same for as long as the process runs, the module's own, so that every instance shows them
        decoded once; other bytes (a test's, a fuzzer's) have none. */
    juce::MemoryBlock picture;
    juce::String pictureKey;
    std::vector<Preset*> presets;
};

/** Strict order of the directory list: ALL, USER, FAVOURITES, maker packs, other packs;
    names decide within a group by code point. */
bool compareDirectories (const PresetDirectory* a, const PresetDirectory* b);
