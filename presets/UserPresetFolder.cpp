/*
 * Builds a per-user folder path under the documents location one level at a time. It creates each
 * missing level and returns the empty path as soon as any level cannot be made.
 */
#include "presets/UserPresetFolder.h"

namespace UserPresetFolder
{
bool ensureDirectoryExists (const juce::File& folder)
{
    if (folder == juce::File())
        return false;

    if (folder.exists())
        return true;

    return folder.createDirectory().wasOk();
}

juce::File userDocumentFolder (const juce::String& subFolder, const juce::File& documents)
{
    auto folder =
        documents != juce::File() ? documents : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    if (folder == juce::File())
        return {};

    juce::StringArray levels { "VORNAK", "VORNAK Pexis" };

    if (subFolder.isNotEmpty())
        levels.add (subFolder);

    for (const auto& level : levels)
    {
        folder = folder.getChildFile (level);

        // A failed level ends the walk with the empty path rather than a partly built one.
        if (! ensureDirectoryExists (folder))
            return {};
    }

    return folder;
}
} // namespace UserPresetFolder
