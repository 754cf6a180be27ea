#pragma once

#include <juce_core/juce_core.h>

/*  Where the user's own presets live on disk.

    The user preset folder is Documents / "VORNAK" / "VORNAK Pexis" / "Presets"; the product
    folder above it is where older versions saved presets, so it is still read. Documents is
    the framework's user documents location (on Linux the XDG documents folder, else
    ~/Documents). Every level is created on demand and never removed. What is done with the
    files there is UserPresetFiles' business.
*/
namespace UserPresetFolder
{
    /** True when something exists at the path, otherwise creates the folder and its parents
        and says whether that worked; false for the empty path. */
bool ensureDirectoryExists (const juce::File& folder);

    /** The product folder under `documents` (the user's Documents folder when that is the
        empty path), or its child of that name when `subFolder` is not empty; every level is
        created. The empty path when there is no Documents folder or a level cannot be made. */
juce::File userDocumentFolder (const juce::String& subFolder, const juce::File& documents = {});
}
