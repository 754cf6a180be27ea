#include "e2e/HostedPexis.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

/*
    The built module's editor as a host uses it: opened in a window of the host's and closed
    again, fifty times, while the host's audio thread renders blocks with notes and moves every
    parameter. Then the module is let go as a host lets go of it at the end (its exit entry point
    runs and the library is closed and unmapped), which only a process's last steps do, so the session runs in
    a process of its own: this binary started again for the disabled test below.

    Under the thread-sanitised build (scripts/tsan.sh) the same test is the race check: the
    sanitiser's report in the session's output, or its exit code, fails it.
*/

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

    // The threads of this process, by name.
juce::StringArray runningThreads()
{
    juce::StringArray names;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        names.add (task.getChildFile ("comm").loadFileAsString().trim());
    return names;
}

    // Whether a shared library of this name is mapped into this process.
bool libraryMapped (const juce::String& fileName)
{
    return juce::File ("/proc/self/maps").loadFileAsString().contains ("/" + fileName);
}

    // The editor in a frameless top-level window at the screen's origin, as a host embeds it;
    // it goes while still on the desktop, so the module's view leaves the window before the
    // window goes.
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
    {
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~HostWindow()
    {
        editor.reset();
        Gui::pumpMessages (10);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

    // The host's audio thread: every block moves every parameter of the module's own (each a
    // little further each block, so every one keeps changing) and plays a note on and off.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        const auto all = plugin.getParameters();
        for (int i = 0; i < HostedPexis::kOwnParameterCount && i < all.size(); ++i)
            parameters.push_back (all[i]);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        stopping.store (true);
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<float> loudest { 0.0f };
    std::vector<juce::AudioProcessorParameter*> parameters;

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int n = 0; ! stopping.load(); ++n)
        {
            for (size_t i = 0; i < parameters.size(); ++i)
                parameters[i]->setValue ((float) ((n + (int) i) % 11) / 10.0f);

            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 24, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n + 20) % 24), blockSize / 2);
            buffer.clear();
            plugin.processBlock (buffer, midi);

            const float peak = buffer.getMagnitude (0, blockSize);
            if (std::isfinite (peak) && peak > loudest.load())
                loudest.store (peak);
            blocks.fetch_add (1);
                // About the pace of a real device (a 256-frame block is 5.3 ms at 48 kHz), faster
                // than real time but leaving the message thread its share of a busy machine.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stopping { false };
    std::thread thread;
};
}

// The session, in the process the test below starts.
TEST (HostedEditorSession, DISABLED_OpensAndClosesWhileAnAudioThreadRendersAndAutomates)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    // A sanitiser starts a thread of its own with the first thread a process starts; one thread
    // started and ended first puts it among those counted before the module comes.
    std::thread ([] {}).join();
    const auto threadsBefore = runningThreads();
    const juce::String moduleFile = "VORNAK Pexis.so";
    ASSERT_FALSE (libraryMapped (moduleFile));

    {
        auto plugin = HostedPexis::create (rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());
        plugin->prepareToPlay (rate, blockSize);

        {
            AudioThread audio (*plugin);
            ASSERT_EQ ((int) audio.parameters.size(), HostedPexis::kOwnParameterCount);

            for (int i = 0; i < 50; ++i)
            {
                SCOPED_TRACE (::testing::Message() << "opening " << i);
                auto* editor = plugin->createEditorIfNeeded();
                ASSERT_NE (editor, nullptr);
                HostWindow window (editor);
                // The host window takes the size the module's view asks for once it is embedded.
                EXPECT_TRUE (
                    Gui::pumpUntil ([&] { return editor->getWidth() == 1400 && editor->getHeight() == 590; }, 5000))
                    << editor->getWidth() << " x " << editor->getHeight();
                Gui::pumpMessages (35); // two of the editor's ticks
            }

            audio.stop();
            EXPECT_GT (audio.blocks.load(), 50);
            EXPECT_GT (audio.loudest.load(), 0.0f) << "the notes sounded";
        }

        plugin->releaseResources();
    }

    // What a host does last: the framework lets go of its objects, among them the loaded
    // module, whose exit entry point runs before its library is closed. Every thread the module
    // started has ended by then.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_TRUE (Gui::pumpUntil ([&] { return runningThreads().size() <= threadsBefore.size(); }, 5000))
        << "running now: " << runningThreads().joinIntoString (", ")
        << "; before the module was loaded: " << threadsBefore.joinIntoString (", ");
    // Closed means gone: nothing in the module may pin its library in the host's memory.
    EXPECT_FALSE (libraryMapped (moduleFile)) << "the module's library is still mapped after the host let go of it";
}

TEST (UiWindowHostedEditor, OpensAndClosesFiftyTimesWhileAnAudioThreadRendersAndAutomates)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess session;
    ASSERT_TRUE (session.start (
        juce::StringArray { self, "--gtest_also_run_disabled_tests", "--gtest_filter=HostedEditorSession.*" }));
    const auto output = session.readAllProcessOutput();
    ASSERT_TRUE (session.waitForProcessToFinish (600000)) << output;

    // A crash, a failed check, a sanitiser's report (which also sets the exit code) or a module
    // that cannot be let go of all show here.
    const auto exitCode = session.getExitCode();
    const bool reported = output.contains ("ThreadSanitizer") || output.contains ("AddressSanitizer")
                          || output.contains ("runtime error");
    EXPECT_TRUE (exitCode == 0 && output.contains ("[  PASSED  ] 1 test") && ! reported)
        << "the session exited with " << exitCode << ":\n"
        << output;
}
