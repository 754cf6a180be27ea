#pragma once

#include "processor/PexisProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

/*  What the fuzz targets share: a home of their own and the framework started once.

    Every target runs with HOME pointed at a fresh folder, so nothing a run writes (settings
    file, user presets) reaches the user's files and no file of the user's steers a run. The
    folder goes when the process exits normally; a crash leaves it under the temporary folder.
    The framework and the processor live for the whole process and are never destroyed: the
    fuzzer ends the process from inside its loop, after which nothing may run their destructors.
*/
namespace FuzzSupport
{
    inline juce::File& homeFolder()
    {
        static juce::File folder;
        return folder;
    }

    /** Points HOME at a fresh folder (once) and starts the framework's message manager. */
    inline void startOnce()
    {
        if (homeFolder() != juce::File())
            return;

        homeFolder() = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("pexis-fuzz-home-" + juce::Uuid().toString());
        homeFolder().createDirectory();
        setenv ("HOME", homeFolder().getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_CONFIG_HOME");
        unsetenv ("XDG_DOCUMENTS_DIR");
        std::atexit ([] { homeFolder().deleteRecursively(); });

        juce::MessageManager::getInstance();
    }

    /** The product's processor, as a host makes it; one per process. */
    inline PexisProcessor& processor()
    {
        startOnce();
        static auto* instance = new PexisProcessor();
        return *instance;
    }

    /** Ends the run with a message the fuzzer keeps beside the input: a broken promise of the
        code under test that no sanitizer would see. */
    [[noreturn]] inline void fail (const char* what)
    {
        std::fprintf (stderr, "==fuzz check failed== %s\n", what);
        std::abort();
    }
}
