#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The per-user settings file: the favourites text and the product name.
namespace SettingsFile
{
    /** Key of the favourites text (one "DIRECTORY/PRESET" line per favourite). */
    juce::String favouritesKey();

    /** Opens (or creates) the file and stamps the product name into it. */
    std::unique_ptr<juce::PropertiesFile> create();
}
