// The favourites: this instance's changes laid over what the settings store holds, and the
// stored text applied to the list.

#include "presets/PresetManager.h"
#include "presets/SettingsFile.h"

void PresetManager::saveFavourites()
{
    Favourites::Changes changes;

    {
        const juce::ScopedLock sl (listLock);
        changes = favourites.findChanges (presets);
    }

    // Untouched favourites are not written: closing one instance must not put back what
    // another instance has changed meanwhile.
    if (changes.isEmpty())
        return;

    // Read, merge and write as one step against every other instance on this machine, in this
    // process or another: one that wrote between this read and this write would lose its change.
    const SettingsFile::ScopedStoreLock storeLock;

    {
        const juce::ScopedLock sl (listLock);
        favourites.clearMarks (presets);
    }

    // What the store holds now (another instance may have written since), with this
    // instance's changes laid over it.
    if (delegate != nullptr)
        delegate->readFavourites();

    juce::String text;

    {
        const juce::ScopedLock sl (listLock);
        text = favourites.layOver (changes, presets);
    }

    if (delegate != nullptr)
        delegate->writeFavourites (text);
}

void PresetManager::applyFavourites (const juce::String& text)
{
    const auto pairs = Favourites::parse (text);

    const juce::ScopedLock sl (listLock);
    favourites.apply (pairs, presets);
}
