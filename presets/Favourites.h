#pragma once

#include "presets/Preset.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

/*  The favourites text and this instance's share of it.

    Favourites are stored as one text in the settings file, a "DIRECTORY/PRESET\n" line per
    favourite: the parent directory's name ("BANK A", "USER", "ALL" for DEFAULT) and the
    preset's. Every instance in every host shares that text, so an instance must never write
    back marks it merely read: closing one instance would undo what another changed since.
    This class therefore remembers the lines last read from or written to the store (the
    baseline) and the favourites of user presets deleted since, and a save writes only this
    instance's changes, laid over the store as it is now.

    It holds no lock and no list of its own: it works on the preset manager's list, and the
    manager makes every call on its object under its list lock (the two static helpers need
    none). Reading and writing the store is the manager's
    business too (through its delegate), so a save is three steps with the store read between
    them; see PresetManager::saveFavourites.
*/
class Favourites
{
public:
    using PresetList = std::vector<std::unique_ptr<Preset>>;

    /** The preset's line without its "\n": parent directory name, "/", preset name. */
    static juce::String lineFor (const Preset& preset);

    /** The lines this instance marked and unmarked since the baseline, deleted favourites
        included. */
    struct Changes
    {
        std::set<juce::String> added, removed;

        bool isEmpty() const { return added.empty() && removed.empty(); }
    };

    Changes findChanges (const PresetList& presets) const;

    /** Clears every mark and the baseline, before the store is read again. */
    void clearMarks (const PresetList& presets);

    /** Lays the changes over the marks just read from the store and returns the text to
        write: the list's favourites in list order, then stored lines of presets this instance
        does not list (another instance's user presets). That text becomes the baseline. */
    juce::String layOver (const Changes& changes, const PresetList& presets);

    /** (directory name, preset name) pairs of a stored text, in order: lines that do not split
        into exactly two parts at "/" are ignored. Needs no lock. */
    using Pairs = std::vector<std::pair<juce::String, juce::String>>;
    static Pairs parse (const juce::String& text);

    /** Marks exactly the presets the pairs name (names compare exactly) and takes the pairs
        as the baseline. */
    void apply (const Pairs& pairs, const PresetList& presets);

    /** A favourite user preset's file was deleted: its line goes at the next save. */
    void deletedFavourite (const juce::String& line);

private:
    std::set<juce::String> baseline;
    std::set<juce::String> pendingRemovals;
};
