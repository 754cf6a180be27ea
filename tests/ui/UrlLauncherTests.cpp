#include "ui/UrlLauncher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include <cstdlib>
#include <unistd.h>

namespace
{
    // Collects log lines from any thread (the launcher's reaper logs from its own).
struct RecordingLogger : juce::Logger
{
    RecordingLogger() { juce::Logger::setCurrentLogger (this); }
    ~RecordingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        lines.add (message);
    }

    juce::StringArray snapshot()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return lines;
    }

    std::mutex mutex;
    juce::StringArray lines;
};

    // Sets an environment variable for the life of the object.
struct ScopedEnvironment
{
    ScopedEnvironment (const char* nameIn, const juce::String& value) : name (nameIn)
    {
        if (const char* old = std::getenv (name))
            previous = old;
        hadPrevious = std::getenv (name) != nullptr;
        ::setenv (name, value.toRawUTF8(), 1);
    }
    ~ScopedEnvironment()
    {
        if (hadPrevious)
            ::setenv (name, previous.c_str(), 1);
        else
            ::unsetenv (name);
    }
    const char* name;
    std::string previous;
    bool hadPrevious = false;
};

struct ScopedWorkingDirectory
{
    explicit ScopedWorkingDirectory (const juce::File& directory) : previous (juce::File::getCurrentWorkingDirectory())
    {
        directory.setAsCurrentWorkingDirectory();
    }
    ~ScopedWorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }
    juce::File previous;
};

bool waitFor (const std::function<bool()>& done, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return true;
}

    // Processes whose parent is this one and that have finished but were never waited for.
int zombieChildren()
{
    int count = 0;
    const auto self = (int) ::getpid();
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        if (! entry.getFileName().containsOnly ("0123456789"))
            continue;
            // "pid (name) state ppid ...": the name may hold blanks, so read after its last ')'.
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", "");
        if (fields.size() >= 2 && fields[1].getIntValue() == self && fields[0] == "Z")
            ++count;
    }
    return count;
}

    // A fresh folder, removed with everything in it.
struct ScopedFolder
{
    ScopedFolder()
        : directory (juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("pexis-launcher", "", false))
    {
        directory.createDirectory();
    }
    ~ScopedFolder() { directory.deleteRecursively(); }
    juce::File directory;
};

    // An executable script named xdg-open in a fresh directory; `body` runs as sh.
juce::File writeStub (const juce::File& directory, const juce::String& body)
{
    const auto stub = directory.getChildFile ("xdg-open");
    stub.replaceWithText ("#!/bin/sh\n" + body, false, false, "\n");
    stub.setExecutePermission (true);
    return stub;
}
}

TEST (UiUrlLauncher, OnlyHttpAndHttpsAddressesWithAHostAndNoBlanksOrControlsAreOpened)
{
    struct Case
    {
        juce::String address;
        bool accepted;
    };
    const Case cases[] = {
        { "https://a.b/c?d=e", true },
        { "HTTP://a.b", true },
        { "hTtPs://vornak.example/pexis", true },
        { "https://a.b/$(touch${IFS}pwned)", true }, // harmless without a shell
        { "https://a.b/$(touch pwned)", false },      // the blank alone refuses it
        { "https://a.b:8080/x#y", true },
        { "http://[::1]:8080/", true },
        { "https://a.b?x", true },
        { "file:///x", false },
        { "javascript:x", false },
        { "/bin/sh", false }, // the path of an executable file
        { "", false },
        { "https://", false },
        { "https:///x", false },
        { "https://a.b/\nx", false },
        { "https://a.b/\rx", false },
        { "https://a.b/\tx", false },
        { "https://a b", false },
        { " https://a.b", false },
        { "https://a.b/ ", false },
        { juce::String::fromUTF8 ("https://a.b/\xc2\x85"), false },        // next line, U+0085
        { juce::String::fromUTF8 ("https://a.b/\xe2\x80\xae"
                                  "cba"),
          false }, // right-to-left override
        { juce::String::fromUTF8 ("http\xc5\xbf://a.b"), false },           // long s, whose upper case is S
        { "ftp://a.b", false },
        { "https:/a.b", false },
        { "-https://a.b", false },
        { "https://user@a.b", false },
        { "https://a.b\\@c.d", false }, // parsers disagree on where its host is
        { "https://a.b/c\\d", false },
        { "https://a.b:/x", false },
        { "https://a.b:80a/x", false },
        { "https://.../x", false },
        { "https://[zz]/", false },
        { "https://a%2eb/", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << '"' << c.address.replace ("\n", "\\n").replace ("\r", "\\r") << '"');
        EXPECT_EQ (UrlLauncher::isOpenableAddress (c.address), c.accepted);
    }
}

TEST (UiUrlLauncher, ARefusedAddressAnswersFalseAndLogsOneLine)
{
    const juce::String refused[] = { "file:///x", "javascript:x", "/bin/sh", "", "https://", "https://a.b/\nrm -rf x\n" };

    for (const auto& address : refused)
    {
        SCOPED_TRACE (address.replace ("\n", "\\n").toStdString());
        RecordingLogger logger;
        EXPECT_FALSE (getSystemUrlLauncher().open (address));
        const auto lines = logger.snapshot();
        ASSERT_EQ (lines.size(), 1);
        EXPECT_FALSE (lines[0].containsAnyOf ("\r\n")) << lines[0];
        EXPECT_TRUE (lines[0].startsWith ("UrlLauncher: refused")) << lines[0];
    }

    // The line keeps its length within reason, whatever the address.
    const auto long_ = "file://" + juce::String::repeatedString ("x", 5000);
    EXPECT_LT (UrlLauncher::refusalLogLine (long_, "why").length(), 300);
    EXPECT_TRUE (UrlLauncher::refusalLogLine ("a\nb", "why").contains ("a\\x0ab"));
}

TEST (UiUrlLauncher, XdgOpenGetsTheAddressAsOneArgumentWithNoShellAndIsReaped)
{
    const ScopedFolder folder;
    const auto directory = folder.directory;
    ASSERT_TRUE (directory.isDirectory());
    const auto work = directory.getChildFile ("work");
    ASSERT_TRUE (work.createDirectory());

    // Each call appends its argument count to "calls" and writes its arguments, each ended by a
    // zero byte, to "arguments"; it ends with exit code 3, which the launcher logs.
    writeStub (directory, "dir=$(dirname \"$0\")\n"
                          "echo \"$#\" >> \"$dir/calls\"\n"
                          "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$dir/arguments.tmp\"\n"
                          "mv \"$dir/arguments.tmp\" \"$dir/arguments\"\n"
                          "exit 3\n");

    const ScopedEnvironment path ("PATH", directory.getFullPathName() + ":"
                                              + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"));
    const ScopedWorkingDirectory cwd (work);
    RecordingLogger logger;

    // Blanks are refused, so the commands split their words with the shell's own $IFS: run by a
    // shell, each of the three would create its file.
    const juce::String address ("https://a.b/$(touch${IFS}pwned)`touch${IFS}pwned2`;touch${IFS}pwned3");
    EXPECT_FALSE (getSystemUrlLauncher().open ("file:///x"));
    EXPECT_FALSE (getSystemUrlLauncher().open ("https://a.b/$(touch pwned)"));
    EXPECT_TRUE (getSystemUrlLauncher().open (address));

    const auto arguments = directory.getChildFile ("arguments");
    ASSERT_TRUE (waitFor ([&] { return arguments.existsAsFile(); })) << "the stub was never run";

    juce::MemoryBlock recorded;
    ASSERT_TRUE (arguments.loadFileAsData (recorded));
    const auto expected = address.toStdString() + '\0';
    EXPECT_EQ (std::string (static_cast<const char*> (recorded.getData()), recorded.getSize()), expected);
    EXPECT_EQ (directory.getChildFile ("calls").loadFileAsString(), "1\n"); // the refused address started nothing

    for (const auto& folderToSearch : { work, directory })
        for (const auto* name : { "pwned", "pwned2", "pwned3" })
            EXPECT_FALSE (folderToSearch.getChildFile (name).exists()) << name;

    // The finished child is waited for, and its failure logged once.
    EXPECT_TRUE (waitFor ([] { return zombieChildren() == 0; }));
    EXPECT_TRUE (waitFor ([&] { return logger.snapshot().joinIntoString ("\n").contains ("exit code 3"); }));
}

TEST (UiUrlLauncher, WithoutXdgOpenOnThePathNothingStarts)
{
    const ScopedFolder folder;
    const auto directory = folder.directory;
    ASSERT_TRUE (directory.isDirectory());

    // A relative PATH entry (the working directory) is not searched, even when it holds one.
    writeStub (directory, "touch \"$(dirname \"$0\")/ran\"\n");
    const ScopedWorkingDirectory cwd (directory);
    const ScopedEnvironment path ("PATH", ".:" + directory.getChildFile ("empty").getFullPathName());
    RecordingLogger logger;

    EXPECT_FALSE (getSystemUrlLauncher().open ("https://a.b"));
    EXPECT_EQ (logger.snapshot().size(), 1);
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    EXPECT_FALSE (directory.getChildFile ("ran").exists());
}

TEST (UiUrlLauncher, LaunchesFromTwoThreadsAreEachStartedAndReaped)
{
    const ScopedFolder folder;
    const auto directory = folder.directory;
    // Some children end at once and some a little later, so launches meet the reaper both while
    // it waits and while it is ending.
    writeStub (directory, "case \"$1\" in *slow*) sleep 0.2 ;; esac\n"
                          "echo \"$1\" >> \"$(dirname \"$0\")/calls\"\n");
    const ScopedEnvironment path ("PATH", directory.getFullPathName() + ":"
                                              + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"));

    constexpr int perThread = 8;
    std::atomic<int> started { 0 };
    auto launch = [&] (const char* who)
    {
        for (int i = 0; i < perThread; ++i)
        {
            const auto kind = i % 2 == 0 ? "slow" : "quick";
            if (getSystemUrlLauncher().open ("https://a.b/" + juce::String (who) + "/" + kind + "/" + juce::String (i)))
                ++started;
            std::this_thread::sleep_for (std::chrono::milliseconds (i * 15));
        }
    };
    std::thread first (launch, "first");
    std::thread second (launch, "second");
    first.join();
    second.join();
    EXPECT_EQ (started.load(), 2 * perThread);

    const auto calls = directory.getChildFile ("calls");
    EXPECT_TRUE (
        waitFor ([&] { return juce::StringArray::fromLines (calls.loadFileAsString().trim()).size() == 2 * perThread; }))
        << calls.loadFileAsString();
    EXPECT_TRUE (waitFor ([] { return zombieChildren() == 0; }));
}
