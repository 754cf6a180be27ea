#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

/** Points HOME at a fresh folder for the test's lifetime, so the Documents folder and the
    settings file land there; each test gets its own, so parallel test processes never meet.

    Windows names the Documents and application data folders through the shell, whatever HOME
    says. There the run is in a throwaway profile (TestMain.cpp) and one test at a time: the
    product's folders in it are set aside into this folder for the test's lifetime, so each test
    starts as on a fresh machine all the same. */
struct TemporaryHome
{
    TemporaryHome()
    {
        folder.createDirectory();
        remember ("HOME");
        remember ("XDG_CONFIG_HOME");
        remember ("XDG_DOCUMENTS_DIR");
        setVariable ("HOME", folder.getFullPathName().toRawUTF8());
        unsetVariable ("XDG_CONFIG_HOME");
        unsetVariable ("XDG_DOCUMENTS_DIR");
#if JUCE_WINDOWS
        const auto products = productFolders();
        for (size_t i = 0; i < products.size(); ++i)
            if (products[i].exists() && setAside (i).getParentDirectory().createDirectory())
                products[i].moveFileTo (setAside (i));
#endif
    }

    ~TemporaryHome()
    {
        for (const auto& [name, value] : saved)
        {
            if (value.has_value())
                setVariable (name.c_str(), value->c_str());
            else
                unsetVariable (name.c_str());
        }

#if JUCE_WINDOWS
        const auto products = productFolders();
        for (size_t i = 0; i < products.size(); ++i)
        {
            products[i].setReadOnly (false, true);
            products[i].deleteRecursively();
            if (setAside (i).exists())
                setAside (i).moveFileTo (products[i]);
        }
#endif

        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    /** The folder the settings file's product folders go in: the XDG config folder of this HOME,
        or the roaming application data folder on Windows. */
    juce::File settingsRoot() const
    {
#if JUCE_WINDOWS
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#else
        return folder.getChildFile (".config");
#endif
    }

#if JUCE_WINDOWS
    static std::array<juce::File, 2> productFolders()
    {
        return { juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("VORNAK"),
                 juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("VORNAK") };
    }

    juce::File setAside (size_t productFolder) const
    {
        return folder.getChildFile ("set-aside").getChildFile (juce::String ((int) productFolder));
    }
#endif

    static void setVariable (const char* name, const char* value)
    {
#if JUCE_WINDOWS
        _putenv_s (name, value);
#else
        setenv (name, value, 1);
#endif
    }

    static void unsetVariable (const char* name)
    {
#if JUCE_WINDOWS
        _putenv_s (name, ""); // an empty value removes the variable there
#else
        unsetenv (name);
#endif
    }

    void remember (const char* name)
    {
        const char* value = getenv (name);
        saved[name] = value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    /** Every file and folder below HOME with its size and contents, to show nothing changed.
        The desktop libraries' session cache (~/.cache: the settings store, font lists) is left
        out: they fill it on their own schedule, and the product keeps nothing there. */
    std::map<juce::String, juce::String> snapshot() const
    {
        std::map<juce::String, juce::String> entries;
        const auto desktopCache = folder.getChildFile (".cache");
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            if (file == desktopCache || file.isAChildOf (desktopCache))
                continue;
            entries[file.getRelativePathFrom (folder)] =
                file.isDirectory() ? juce::String ("<dir>") : file.loadFileAsString();
        }
        return entries;
    }

    juce::File folder {
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("pexis-home-" + juce::Uuid().toString())
    };
    std::map<std::string, std::optional<std::string>> saved;
};
