#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/*
    How every action of the preset browser leaves it: the browser holds no preset data and decides
    nothing about presets, so each click, toggle or typed character becomes exactly one of these
    calls on the header, which passes it on to the editor. The results come back to the browser as
    new lists and as the preset to show. Message thread only.
*/
class PresetBrowserDelegate
{
public:
    virtual ~PresetBrowserDelegate() = default;

    /** A directory row became selected (the preset selection was cleared first). */
    virtual void directorySelected (PresetDirectory* directory) = 0;

    /** A preset row became selected, by mouse, keyboard or the browser's own showPreset. */
    virtual void presetSelected (Preset* preset) = 0;

    /** The overwrite question was answered "SAVE". */
    virtual void saveRequested() = 0;

    /** The save-as dialog was accepted: the name exactly as typed, the categories lower-case in
        the order they were clicked. */
    virtual void saveAsRequested (juce::String name, std::vector<juce::String> categories) = 0;

    /** The delete question was answered "DELETE". */
    virtual void deleteRequested() = 0;

    /** A category toggle was clicked: every selected category, lower-case, in click order. */
    virtual void categoriesChanged (std::vector<juce::String> categories) = 0;

    /** The search text changed: the whole text as typed. */
    virtual void searchTextChanged (juce::String text) = 0;

    /** A preset's star was clicked; its favourite flag is already flipped. */
    virtual void favouritesChanged (Preset* preset) = 0;
};
