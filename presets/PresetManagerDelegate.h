#pragma once

#include <juce_data_structures/juce_data_structures.h>

class ParameterList;

/*  The preset manager's only way into the plug-in instance that owns it.

    The manager never touches the parameter tree, the engine or the settings file itself: it
    hands a finished parameter state over, asks for a copy of the current one when a user
    preset is written, and lets the owner store and re-read the favourites text. The
    processor implements this; tests implement it with a small recording stand-in.

    Every call comes from the message thread, except readFavourites, which the processor's
    own preset-list housekeeping may make from wherever that housekeeping runs.
*/
class PresetManagerDelegate
{
public:
    virtual ~PresetManagerDelegate() = default;

    /** The tree (one "PARAM" child per host parameter, "id" and "value") becomes the
        instance's parameter state; the engine takes its values and resets its voices. */
    virtual void applyState (juce::ValueTree state) = 0;

    /** Stores the favourites text (one "DIRECTORY/PRESET" line per favourite) and saves it. */
    virtual void writeFavourites (const juce::String& text) = 0;

    /** Re-reads the stored favourites text and, when it is not empty, hands it back to
        PresetManager::applyFavourites. */
    virtual void readFavourites() = 0;

    /** The engine's parameter table; the parser looks parameters up by ID in it. */
    virtual ParameterList* getParameterList() = 0;

    /** A deep copy of the current parameter state, up to date with every host parameter. */
    virtual juce::ValueTree copyState() = 0;
};
