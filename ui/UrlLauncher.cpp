#include "ui/UrlLauncher.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
#include <unistd.h>
#endif

namespace
{
    // Blanks and control characters of every kind, and the invisible marks that make an address
    // read differently from what it is (zero-width characters, direction overrides).
bool isRefusedCharacter (juce::juce_wchar c)
{
    return c <= 0x20 || (c >= 0x7f && c <= 0xa0) || juce::CharacterFunctions::isWhitespace (c)
           || (c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069)
           || c == 0xfeff;
}

bool isPort (const juce::String& text)
{
    return text.isNotEmpty() && text.length() <= 5 && text.containsOnly ("0123456789");
}

bool isAuthorityWithHost (const juce::String& authority)
{
        // A user name before the host only ever serves to make one host look like another.
    if (authority.containsChar ('@'))
        return false;

    if (authority.startsWithChar ('['))
    {
        const auto close = authority.indexOfChar (']');
        const auto literal = authority.substring (1, close);
        const auto after = authority.substring (close + 1);
        return close > 1 && literal.containsChar (':') && literal.containsOnly ("0123456789abcdefABCDEF:.")
               && (after.isEmpty() || (after.startsWithChar (':') && isPort (after.substring (1))));
    }

    auto host = authority;
    if (const auto colon = authority.indexOfChar (':'); colon >= 0)
    {
        if (! isPort (authority.substring (colon + 1)))
            return false;
        host = authority.substring (0, colon);
    }

    bool hasName = false;
    for (auto c : host)
    {
        if (c == '-' || c == '.' || c == '_')
            continue;
        if (! juce::CharacterFunctions::isLetterOrDigit (c))
            return false;
        hasName = true;
    }
    return hasName;
}

#if JUCE_LINUX || JUCE_BSD
    // The first executable file of this name in a directory named by PATH. Relative entries (an
    // empty one means the working directory) are skipped: the host's working directory is no place
    // to pick a program from.
juce::File findOnPath (const juce::String& name)
{
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const auto& directory : juce::StringArray::fromTokens (path, ":", ""))
    {
        if (! juce::File::isAbsolutePath (directory))
            continue;
        const auto candidate = juce::File (directory).getChildFile (name);
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }
    return {};
}

    /*
        Keeps the started xdg-open processes until they have finished and reaps them, so none is
        left behind as a zombie of the host. A background thread looks at them every 100 ms while
        there are any and ends when the last has gone; the next launch starts it again. A child
        still running when the module unloads is left to the system.
    */
class ChildReaper
{
public:
    ~ChildReaper()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable())
            worker.join();
    }

    void adopt (std::unique_ptr<juce::ChildProcess> child)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        children.push_back (std::move (child));
        if (! running)
        {
                // A worker that saw an empty list has let go of the lock and is only ending.
            if (worker.joinable())
                worker.join();
            running = true;
            worker = std::thread ([this] { run(); });
        }
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            for (auto it = children.begin(); it != children.end();)
            {
                    // isRunning reaps a finished child; asked again it would report exit code 0.
                if ((*it)->isRunning())
                {
                    ++it;
                    continue;
                }
                if (const auto code = (*it)->getExitCode(); code != 0)
                    juce::Logger::writeToLog ("UrlLauncher: xdg-open ended with exit code " + juce::String (code));
                it = children.erase (it);
            }

            if (children.empty() || stopping)
            {
                running = false;
                return;
            }
            wake.wait_for (lock, std::chrono::milliseconds (100), [this] { return stopping; });
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::vector<std::unique_ptr<juce::ChildProcess>> children;
    std::thread worker;
    bool running = false;
    bool stopping = false;
};
#endif

class SystemUrlLauncher final : public UrlLauncher
{
public:
    bool open (const juce::String& address) override
    {
        if (! isOpenableAddress (address))
        {
            juce::Logger::writeToLog (refusalLogLine (address, "not an http or https address with a host"));
            return false;
        }

#if JUCE_LINUX || JUCE_BSD
        const auto opener = findOnPath ("xdg-open");
        if (opener == juce::File())
        {
            juce::Logger::writeToLog (refusalLogLine (address, "no xdg-open on the PATH"));
            return false;
        }

            // An argument list: the address reaches xdg-open as one argument, byte for byte, with
            // no shell in between. Flags 0: its output goes nowhere rather than into a pipe nobody
            // reads.
        auto child = std::make_unique<juce::ChildProcess>();
        if (! child->start (juce::StringArray { opener.getFullPathName(), address }, 0))
        {
            juce::Logger::writeToLog (refusalLogLine (address, "xdg-open could not be started"));
            return false;
        }
        reaper.adopt (std::move (child));
        return true;
#elif JUCE_WINDOWS
            // The shell's own launcher (ShellExecute) opens the address with the browser the user
            // chose; no command interpreter reads it. The checked text is passed as it is, not
            // re-encoded through juce::URL.
        if (! juce::Process::openDocument (address, {}))
        {
            juce::Logger::writeToLog (refusalLogLine (address, "the shell could not open it"));
            return false;
        }
        return true;
#else
            // The other systems' framework calls hand the address to the system as a URL, not to
            // a shell.
        return juce::URL (address).launchInDefaultBrowser();
#endif
    }

private:
#if JUCE_LINUX || JUCE_BSD
    ChildReaper reaper;
#endif
};
}

bool UrlLauncher::isOpenableAddress (const juce::String& address)
{
    for (auto c : address)
        if (isRefusedCharacter (c))
            return false;

    // The scheme is compared in ASCII only: a case-insensitive compare would also match letters
    // such as U+017F, whose upper case is 'S'.
    const auto separator = address.indexOf ("://");
    const auto scheme = address.substring (0, separator).toLowerCase();
    if (separator <= 0 || ! scheme.containsOnly ("abcdefghijklmnopqrstuvwxyz")
        || (scheme != "http" && scheme != "https"))
        return false;

    // A backslash is no address character, and parsers disagree on whether it ends the host
    // (browsers read it as '/', others as part of a user name), so it is refused outright.
    if (address.containsChar ('\\'))
        return false;

    // The host runs up to the path, query or fragment.
    const auto rest = address.substring (separator + 3);
    const auto end = rest.indexOfAnyOf ("/?#");
    return isAuthorityWithHost (end < 0 ? rest : rest.substring (0, end));
}

juce::String UrlLauncher::refusalLogLine (const juce::String& address, const juce::String& reason)
{
    constexpr int maximumLength = 200;

    juce::String shown;
    int count = 0;
    for (auto c : address)
    {
        if (++count > maximumLength)
        {
            shown << "...";
            break;
        }
        if (isRefusedCharacter (c) && c != ' ')
            shown << (c < 0x100 ? "\\x" + juce::String::toHexString ((int) c).paddedLeft ('0', 2)
                                : "\\u" + juce::String::toHexString ((int) c).paddedLeft ('0', 4));
        else
            shown << juce::String::charToString (c);
    }
    return "UrlLauncher: refused to open \"" + shown + "\": " + reason;
}

UrlLauncher& getSystemUrlLauncher()
{
    static SystemUrlLauncher launcher;
    return launcher;
}
