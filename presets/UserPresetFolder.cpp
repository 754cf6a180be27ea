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
    auto folder = documents != juce::File() ? documents
                                            : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);

    if (folder == juce::File())
        return {};

    juce::StringArray levels { "VORNAK", "VORNAK Pexis" };

    if (subFolder.isNotEmpty())
        levels.add (subFolder);

    for (const auto& level : levels)
    {
        folder = folder.getChildFile (level);

        if (! ensureDirectoryExists (folder))
            return {};
    }

    return folder;
}

bool isSafePresetName (const juce::String& name)
{
    if (name.isEmpty() || name.startsWithChar ('.') || (int) name.getNumBytesAsUTF8() > maxNameBytes)
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }

    // Nothing that trims to nothing: a file named by spaces is invisible in every browser.
    return name.trim().isNotEmpty();
}
} // namespace UserPresetFolder
