#pragma once

#include "ui/UrlLauncher.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*
    A hyperlink whose click opens its address through a UrlLauncher instead of the framework's
    own launch, which on Linux runs the address through a shell. It keeps the hyperlink's look and
    its tooltip (the address).
*/
class LaunchingLinkButton : public juce::HyperlinkButton
{
public:
    LaunchingLinkButton (const juce::String& linkText, const juce::String& addressIn, UrlLauncher& launcherIn)
        : juce::HyperlinkButton (linkText, juce::URL (addressIn)), address (addressIn), launcher (launcherIn)
    {}

    const juce::String& getAddress() const noexcept { return address; }

protected:
    void clicked() override { launcher.open (address); }

private:
    const juce::String address;
    UrlLauncher& launcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaunchingLinkButton)
};
