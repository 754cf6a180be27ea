#pragma once

#include "ui/UrlLauncher.h"

#include <vector>

/** A launcher that opens nothing and records every address it was asked to open, answering
    as the real one would about whether the address may be opened. */
struct RecordingUrlLauncher : UrlLauncher
{
    bool open (const juce::String& address) override
    {
        addresses.push_back (address);
        return isOpenableAddress (address);
    }

    std::vector<juce::String> addresses;
};
