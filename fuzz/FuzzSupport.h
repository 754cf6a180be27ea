#pragma once

#include "processor/PexisProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

    /** The product's processor, as a host makes it; one per process. It runs no timer: what it
        posts for the message thread (the list's first sort, what a restore held back from the
        host) runs where a target delivers the pending messages, never in the middle of an input. */
inline PexisProcessor& processor()
{
    startOnce();
    static auto* instance = new PexisProcessor();
    return *instance;
}

    /** Runs what the framework posted to the message thread since the last call, as a host's
        message loop does between two events. The fuzzer's loop is no message loop: without this,
        every post (a scroll bar's or a timer's update, say) stays in the message queue for the
        rest of the run, and the queue grows with every input. */
inline void deliverPendingMessages()
{
        // Messages are delivered in the order they were posted, so once this one has run, so has
        // everything posted before it.
    auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    while (! *delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}

    /** Ends the run with a message the fuzzer keeps beside the input: a broken promise of the
        code under test that no sanitizer would see. */
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "==fuzz check failed== %s\n", what);
    std::abort();
}

    /** Writes the bytes as the whole of `file`, in place: what the product reads is the file's
        content. The product's own writes (a temporary file, renamed over the old one) and the
        framework's file stream (which syncs the disk at every flush) would cost each input
        more than its parse. */
inline void writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    auto* out = std::fopen (file.getFullPathName().toRawUTF8(), "wb");
    const bool written = out != nullptr && (size == 0 || std::fwrite (data, 1, size, out) == size);
    if (out == nullptr || std::fclose (out) != 0 || ! written)
        fail ("the input could not be written to its file");
}
}
