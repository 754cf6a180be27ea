#include "presets/SettingsFile.h"

namespace SettingsFile
{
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
} // namespace SettingsFile
