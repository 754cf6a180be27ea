#include "presets/Preset.h"

#include <cstring>

namespace
{
const juce::String allName ("ALL");
const juce::String favouritesName ("FAVOURITES");
}

Preset::Preset (const PresetPath& pathIn, const juce::String& nameIn, PresetDirectory& parentIn,
                const std::vector<juce::String>& categoriesIn)
    : PresetObject (nameIn), parent (&parentIn), categories (categoriesIn)
{
    objectType = presetObject;
    path = pathIn;
    parent->presets.push_back (this);
}

Preset::Preset (Unlisted, const juce::String& nameIn, PresetDirectory& parentIn)
    : PresetObject (nameIn), parent (&parentIn)
{
    objectType = presetObject;
}

Preset::~Preset()
{
    if (parent != nullptr)
        parent->removePreset (this);
}

std::unique_ptr<Preset> Preset::makeFactoryPreset (const juce::String& name, PresetDirectory& pack,
                                                   const std::vector<juce::String>& categories, int32_t archiveIndex)
{
    auto preset = std::make_unique<Preset> (juce::String(), name, pack, categories);
    preset->kind = factoryPresetKind;
    preset->archiveIndex = archiveIndex;
    return preset;
}

std::unique_ptr<Preset> Preset::makeDefaultPreset (PresetDirectory& allDirectory)
{
    std::unique_ptr<Preset> preset (new Preset (Unlisted {}, "DEFAULT", allDirectory));
    preset->kind = defaultPresetKind;
    return preset;
}

void Preset::setFavourite (bool on) { favourite = on; }

bool Preset::isMemberOf (const juce::String& directoryName) const
{
    // DEFAULT's parent is the ALL directory, which names no membership of its own.
    return directoryName == allName || (kind != defaultPresetKind && directoryName == parent->name)
           || (favourite && directoryName == favouritesName);
}

std::vector<juce::String> Preset::memberships() const
{
    std::vector<juce::String> names { allName };

    if (kind != defaultPresetKind)
        names.push_back (parent->name);

    if (favourite)
        names.push_back (favouritesName);

    return names;
}

std::unique_ptr<Preset> makeUserPreset (const PresetPath& path, const juce::String& name, PresetDirectory& userDirectory,
                                        const std::vector<juce::String>& categories, Preset::Block* block)
{
    std::unique_ptr<Preset> preset (block != nullptr ? new (*block) Preset (path, name, userDirectory, categories)
                                                     : new Preset (path, name, userDirectory, categories));
    preset->kind = userPresetKind;
    return preset;
}

namespace
{
// By code point: the byte order of UTF-8 is that order, without decoding a character.
int compareText (const juce::String& a, const juce::String& b) noexcept
{
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8());
}
} // namespace

bool comparePresets (const Preset* a, const Preset* b)
{
    const bool aDefault = a->kind == defaultPresetKind;
    const bool bDefault = b->kind == defaultPresetKind;

    if (aDefault != bDefault)
        return aDefault;

    if (const auto byName = compareText (a->name, b->name); byName != 0)
        return byName < 0;

    // Equal names (a user file named like a factory preset, or two user files that differ only
    // in case) in a fixed order: factory presets first, then by path. Lookups by name and the
    // browser's favourite marks then find the same preset after every sort.
    if (a->kind != b->kind)
        return a->kind == factoryPresetKind;

    return a->path.compare (b->path) < 0;
}
