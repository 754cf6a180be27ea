#include "presets/Preset.h"

#include <algorithm>
#include <cstring>

namespace
{
// Shared, not made per preset: a library of thousands lists every one under these.
const juce::String allName ("ALL");
const juce::String favouritesName ("FAVOURITES");
const std::vector<juce::String> userMemberships { "USER" };
}

Preset::Preset (const PresetPath& pathIn, const juce::String& nameIn, PresetDirectory& parentIn,
                const std::vector<juce::String>& extraMemberships, const std::vector<juce::String>& categoriesIn)
    : PresetObject (nameIn), parent (&parentIn), categories (categoriesIn)
{
    objectType = presetObject;
    path = pathIn;
    memberships.reserve (extraMemberships.size() + 2);
    memberships.push_back (allName);
    memberships.insert (memberships.end(), extraMemberships.begin(), extraMemberships.end());
    parent->presets.push_back (this);
}

Preset::Preset (Unlisted, const juce::String& nameIn, PresetDirectory& parentIn)
    : PresetObject (nameIn), parent (&parentIn)
{
    objectType = presetObject;
    memberships.push_back (allName);
}

Preset::~Preset()
{
    if (parent != nullptr)
        parent->removePreset (this);
}

std::unique_ptr<Preset> Preset::makeFactoryPreset (const juce::String& name, PresetDirectory& pack,
                                                   const std::vector<juce::String>& categories,
                                                   int32_t archiveIndex)
{
    auto preset = std::make_unique<Preset> (juce::String(), name, pack, std::vector<juce::String> { pack.name },
                                            categories);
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

void Preset::setFavourite (bool on)
{
    favourite = on;

    // A second "on" from the star button must not list the preset twice under FAVOURITES.
    if (on)
    {
        if (! isMemberOf (favouritesName))
            memberships.push_back (favouritesName);
    }
    else
        memberships.erase (std::remove (memberships.begin(), memberships.end(), favouritesName), memberships.end());
}

bool Preset::isMemberOf (const juce::String& directoryName) const
{
    return std::find (memberships.begin(), memberships.end(), directoryName) != memberships.end();
}

std::unique_ptr<Preset> makeUserPreset (const PresetPath& path, const juce::String& name,
                                        PresetDirectory& userDirectory,
                                        const std::vector<juce::String>& categories,
                                        Preset::Block* block)
{
    std::unique_ptr<Preset> preset (block != nullptr ? new (*block) Preset (path, name, userDirectory, userMemberships, categories)
                                                     : new Preset (path, name, userDirectory, userMemberships, categories));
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
