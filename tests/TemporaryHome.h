#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

/** Points HOME at a fresh folder for the test's lifetime, so the Documents folder and the
    settings file land there; each test gets its own, so parallel test processes never meet. */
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

        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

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

    /** Every file and folder below HOME with its size and contents, to show nothing changed. */
    std::map<juce::String, juce::String> snapshot() const
    {
        std::map<juce::String, juce::String> entries;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*",
                                                                juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();
            entries[file.getRelativePathFrom (folder)] =
                file.isDirectory() ? juce::String ("<dir>") : file.loadFileAsString();
        }
        return entries;
    }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("pexis-home-" + juce::Uuid().toString()) };
    std::map<std::string, std::optional<std::string>> saved;
};
