#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/*  The per-user settings file: the product name and the favourites text, nothing else.

    One file per user, shared by every instance in every host: each instance reloads it before
    reading the favourites and saves right after writing them, so instances see each other's
    changes. The processor owns one object for its lifetime; the preset manager never touches
    it, only the processor's favourites calls do.

    The keys, folder and suffix are fixed for good: a changed one loses what users stored.
*/
namespace SettingsFile
{
    /** Keys of the settings file. */
    juce::String productNameKey();
    juce::String favouritesKey();

    /** The per-user settings file (compressed binary, saved 3000 ms after the last change),
        created or loaded, with the product name stamped in and saved if that changed it. On
        Linux it is ~/.config/VORNAK/VORNAK Pexis/VORNAK Pexis.settings. */
    std::unique_ptr<juce::PropertiesFile> createSettingsFile();
}
