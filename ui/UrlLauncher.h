#pragma once

#include <juce_core/juce_core.h>

/*
    Opens a web page in the user's default web browser. Every button and link of the editor that
    opens a page goes through a UrlLauncher, never through juce::URL::launchInDefaultBrowser: on
    Linux the framework hands the address to `/bin/sh -c 'xdg-open "<address>" || …'`, so `$(…)` or
    backticks inside an address run as commands, a path to an executable runs that program, and
    success only means that the shell could be forked. Some addresses come from pack data, which
    is not ours to trust.

    So only http and https addresses are opened (scheme in any case, a host, no blanks, control
    characters or backslashes anywhere), and on Linux `xdg-open` is started directly with the
    address as its one argument: no shell, its output not piped, and the finished child reaped in
    the background; on Windows the shell's launcher (ShellExecute) gets the checked text as it is.
    A refused address answers false and writes one line to the log.

    Components take a UrlLauncher& so that tests can hand them a fake that records the addresses.
*/
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    /** Opens the address; false when it was refused or the browser could not be started. */
    virtual bool open (const juce::String& address) = 0;

    /** Whether the address may be opened: "http" or "https" in any case, then "://", a host of
        letters, digits, '-', '.' and '_' (or a bracketed IPv6 literal), an optional numeric port,
        then anything; no user name part, and no blank, control character or backslash anywhere. */
    static bool isOpenableAddress (const juce::String& address);

    /** The line a refused address leaves in the log: the address with its control characters
        escaped and cut to a readable length, so it stays one line whatever it holds. */
    static juce::String refusalLogLine (const juce::String& address, const juce::String& reason);
};

/** The launcher of the running system (xdg-open on Linux), shared by the whole process. */
UrlLauncher& getSystemUrlLauncher();
