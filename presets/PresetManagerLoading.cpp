// Reading a preset's document, loading a preset through the delegate, selecting one by name (a
// restored state's among them) and the names the header shows.

#include "presets/PresetManager.h"
#include "presets/SafeXml.h"
#include "presets/UnicodeCase.h"

std::unique_ptr<juce::XmlElement> PresetManager::readPresetDocument (const Preset& preset)
{
    // User presets are read from their file path and factory presets are inflated from the archive
    // by entry index. Any other kind, the default preset among them, has no document here and
    // gives null.
    if (preset.kind == userPresetKind)
        return UserPresetFiles::readPresetDocument (juce::File (preset.path));

    if (preset.kind == factoryPresetKind)
    {
        juce::MemoryBlock data;

        // This fails for a missing entry or one over maxInflatedEntryBytes, so an oversized entry
        // never reaches the parser.
        if (! inflateArchiveEntry (preset.archiveIndex, data))
            return nullptr;

        return parsePresetDocument (SafeXml::textFromBytes (data.getData(), data.getSize()));
    }

    return nullptr;
}

bool PresetManager::loadPreset (Preset* preset)
{
    if (preset == nullptr || delegate == nullptr)
        return false;

    // Choosing the already loaded preset only points the current preset back at it. The sound is
    // not applied again, and the call reports false.
    if (preset == loadedPreset.load())
    {
        currentPreset = preset;
        return false;
    }

    PresetState newState;
    auto* parameters = delegate->getParameterList();

    // The default preset has no document. Its state is a copy of the tree given to initialise, so
    // applying it never shares that stored tree.
    if (preset->kind == defaultPresetKind)
    {
        newState.state = defaultState.state.createCopy();
    }
    else
    {
        auto document = readPresetDocument (*preset);

        // Turning the current sound into the init patch under this preset's name would lose
        // the user's sound and mislabel it: an unreadable preset is simply not loaded.
        if (document == nullptr)
        {
            juce::Logger::writeToLog ("Preset \"" + preset->name + "\" could not be read; the current sound is kept.");
            return false;
        }

        newState = parser->parse (defaultState, document.get(), parameters);
    }

    // Both branches pass through sanitiseValues before applyState, so the default state and a
    // parsed one reach the processor alike.
    PresetParser::sanitiseValues (newState.state, parameters);

    delegate->applyState (newState.state);

    presetModified = false;
    presetNameChanged = true;

    presetLoaded (preset, newState);

    // The two pointers and restoredPresetName change together under listLock. A reader on another
    // thread therefore never sees a loaded preset alongside a restored name.
    const juce::ScopedLock sl (listLock);
    currentPreset = preset;
    loadedPreset = preset;
    restoredPresetName.clear();
    return true;
}

bool PresetManager::selectPresetByName (const juce::String& name, bool load)
{
    // Names are compared upper-cased, as the archive walk stores them. The first match in list
    // order wins when several presets share a name.
    const auto wanted = UnicodeCase::toUpperCase (name);
    Preset* found = nullptr;

    {
        const juce::ScopedLock sl (listLock);

        for (const auto& preset : presets)
        {
            if (preset->name == wanted)
            {
                found = preset.get();
                break;
            }
        }

        // Without load, only the pointers move, under the same lock as the search, so the list
        // cannot change between finding the preset and selecting it.
        if (found != nullptr && ! load)
        {
            loadedPreset = found;
            currentPreset = found;
            restoredPresetName.clear();
        }
    }

    // Loading calls out to the processor, which takes its own locks: never under ours.
    if (found != nullptr && load)
        loadPreset (found);

    return found != nullptr;
}

void PresetManager::selectRestoredPreset (const juce::String& name)
{
    {
        const juce::ScopedLock sl (listLock);

        // listLock is recursive, so selectPresetByName takes it again here. Holding it across the
        // lookup and the fallback keeps other threads from seeing the pointers in between.
        if (! selectPresetByName (name, false))
        {
            loadedPreset = nullptr;
            currentPreset = nullptr;
            restoredPresetName = name;
        }
    }

    // This flag is set in both outcomes, so the shown name is re-read either way.
    presetNameChanged = true;
}

Preset* PresetManager::findFactoryPreset (const juce::String& name) const
{
    if (name.isEmpty())
        return nullptr;

    const auto wanted = UnicodeCase::toUpperCase (name);
    const juce::ScopedLock sl (listLock);

    // Only factory presets are considered, so a user preset with the same name never stands in for
    // one.
    for (const auto& preset : presets)
        if (preset->kind == factoryPresetKind && preset->name == wanted)
            return preset.get();

    return nullptr;
}

juce::String PresetManager::getLoadedPresetName() const
{
    const juce::ScopedLock sl (listLock);
    const auto* preset = loadedPreset.load();
    return preset != nullptr ? preset->name : juce::String();
}

juce::String PresetManager::getShownPresetName() const
{
    const juce::ScopedLock sl (listLock);
    const auto* preset = loadedPreset.load();
    // restoredPresetName is empty while a preset is loaded, so the result is empty when neither is
    // set.
    return preset != nullptr ? preset->name : restoredPresetName;
}
