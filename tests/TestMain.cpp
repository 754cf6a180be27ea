#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#if JUCE_WINDOWS
#include <iostream>

// Windows finds the Documents and application data folders through the shell, not through the
// environment, so the run cannot be given folders of its own: it writes into the profile it runs
// in, and runs only where that profile is a throwaway one (scripts/check-windows.sh makes a fresh
// Wine prefix for it).
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (std::getenv ("PEXIS_TESTS_THROWAWAY_PROFILE") == nullptr)
    {
        std::cerr << "These tests write presets and settings into this user's Documents and application data folders.\n"
                     "Run them in a throwaway profile with PEXIS_TESTS_THROWAWAY_PROFILE=1 (scripts/check-windows.sh "
                     "does).\n";
        return 2;
    }
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
#else
#include "tools/snapshot/XScreen.h"

#include <csignal>

// The run gets a home folder of its own, so no test (nor the module a test loads) ever reads or
// writes the user's real presets and settings. Parallel test processes each get their own.
static juce::File makeIsolatedHome()
{
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("pexis-test-home-" + juce::Uuid().toString());
    home.getChildFile ("Documents").createDirectory();
    home.getChildFile (".config").createDirectory();

    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
    return home;
}

// One message manager for the whole run: parameter states, timers and hosted modules need it.
// A test that starts this binary again as a second plug-in process sets PEXIS_TEST_SHARED_HOME:
// the child then keeps the HOME it was given, so both processes share one settings file.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // A write into a socket whose reader has gone (the framework's message queue closes its
    // reading end first as it shuts down) then fails with an error the writer sees instead of
    // ending the process with a signal and no word: under heavy parallel load a few runs died
    // of SIGPIPE before their output was flushed.
    std::signal (SIGPIPE, SIG_IGN);
    const bool sharedHome = std::getenv ("PEXIS_TEST_SHARED_HOME") != nullptr;
    const auto home = sharedHome ? juce::File() : makeIsolatedHome();
    // Before the framework's first contact with the X server, so the window tests' top-level
    // windows can open on a bare virtual screen.
    const XScreen::ScopedWindowManagerAtoms windowManagerAtoms;
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    if (! sharedHome)
        home.deleteRecursively();
    return result;
}
#endif
