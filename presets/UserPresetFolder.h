#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Where the user's own presets live on disk, and which typed names may become files there.

    The user preset folder is Documents / "VORNAK" / "VORNAK Pexis" / "Presets"; the product
    folder above it is where older versions saved presets, so it is still read. Documents is
    the framework's user documents location (on Linux the XDG documents folder, else
    ~/Documents). Every level is created on demand and never removed.

    A preset's name becomes a file name as typed, so a name is checked before any path is
    built from it: the save command passes a name without a dialog, and a name such as
    "../x" would otherwise write or delete outside the folder.
*/
namespace UserPresetFolder
{
    /** Longest preset name accepted, in UTF-8 bytes: with ".pexset" it stays well inside the
        255-byte file-name limit of common file systems. */
    constexpr int maxNameBytes = 200;

    /** True when something exists at the path, otherwise creates the folder and its parents
        and says whether that worked; false for the empty path. */
    bool ensureDirectoryExists (const juce::File& folder);

    /** The product folder under `documents` (the user's Documents folder when that is the
        empty path), or its child of that name when `subFolder` is not empty; every level is
        created. The empty path when there is no Documents folder or a level cannot be made. */
    juce::File userDocumentFolder (const juce::String& subFolder, const juce::File& documents = {});

    /** Whether a typed name can name a file inside the folder and nothing else: not empty,
        not "." or "..", no leading dot (hidden, or a relative path), no path separator or
        control character, not longer than `maxNameBytes`. */
    bool isSafePresetName (const juce::String& name);
}
