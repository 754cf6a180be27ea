/*
 * Builds the per-user settings store: create() sets where and how the file is kept, opens it and
 * stamps the product name, and favourites are then kept under favouritesKey().
 */
#include "processor/SettingsFile.h"

namespace SettingsFile
{
    juce::String favouritesKey() { return "favourites"; }

    std::unique_ptr<juce::PropertiesFile> create()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "VORNAK Pexis";
        options.folderName = juce::String ("VORNAK") + "/" + "VORNAK Pexis";
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.doNotSave = false;
        options.millisecondsBeforeSaving = 3000; // coalesces bursts of favourite toggles
        options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;

        auto file = std::make_unique<juce::PropertiesFile> (options);
        file->setValue ("productName", "VORNAK Pexis");
        // Writes the stamp now instead of waiting out the three-second delay, so a fresh file is
        // on disk at once.
        file->saveIfNeeded();
        return file;
    }
}
