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

juce::String productNameKey() { return "productName"; }
juce::String favouritesKey() { return "favourites"; }

std::unique_ptr<juce::PropertiesFile> createSettingsFile()
{
    // The framework roots a per-user file at the home folder on Linux; per-user settings
    // belong in ~/.config there. Elsewhere it already roots at the application-data folder.
   #if JUCE_LINUX || JUCE_BSD
    const juce::String settingsFolderName = ".config/VORNAK";
   #else
    const juce::String settingsFolderName = "VORNAK";
   #endif

    juce::PropertiesFile::Options options;
    options.applicationName = "VORNAK Pexis";
    options.folderName = settingsFolderName + "/" + "VORNAK Pexis";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000; // coalesces bursts of favourite toggles
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;

    auto file = std::make_unique<juce::PropertiesFile> (options);
    file->setValue (productNameKey(), "VORNAK Pexis");
    file->saveIfNeeded();
    return file;
}
} // namespace UserPresetFolder
