#pragma once

#include <juce_core/juce_core.h>

#include <vector>

class Preset;
class PresetDirectory;

/*
    How the header reaches the editor: every preset request of the browser arrives at the header,
    which passes it on here (adding only the remembered save-as name and the choice between
    overwriting the loaded preset and saving under a name), together with the header's own
    randomise, undo and redo buttons and the closing of the browser. The editor carries each one
    out on the preset manager or the processor. Message thread only.
*/
class PluginHeaderDelegate
{
public:
    virtual ~PluginHeaderDelegate() = default;

    virtual void directorySelected (PresetDirectory* directory) = 0;
    virtual void presetSelected (Preset* preset) = 0;

    /** Overwrite the loaded preset with the current sound. */
    virtual void savePreset (Preset* preset) = 0;

    /** Save the current sound as a user preset of this name, in these categories. */
    virtual void savePresetAs (juce::String name, std::vector<juce::String> categories) = 0;

    virtual void deletePreset (Preset* preset) = 0;
    virtual void setCategoryFilter (std::vector<juce::String> categories) = 0;
    virtual void setSearchText (juce::String text) = 0;

    /** A preset's favourite mark changed; the favourites are to be stored. */
    virtual void favouritesChanged() = 0;

    virtual void randomiseParameters() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;

    /** The preset-name button closed the browser. */
    virtual void browserClosed() = 0;
};
