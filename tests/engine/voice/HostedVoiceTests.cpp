/*
 * Plays a freshly created hosted instance as a host would. dryInstance builds it at 44100 Hz with
 * 512-frame blocks, turns its listed effect and sequencer switches off and only then prepares it.
 * The test then demands exact zeros for twenty empty blocks, and for one note-on at frame 300 it
 * demands exact silence before that frame and sound after it.
 */
#include "tests/e2e/HostedPexis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void setSwitch (juce::AudioPluginInstance& plugin, const char* id, bool on)
{
    auto* p = HostedPexis::findParameter (plugin, id);
    // ASSERT_NE in a void helper returns from setSwitch alone, so a missing id fails the test
    // while dryInstance goes on with the other switches.
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

// A fresh instance as a host sees it, with the effects and the arpeggiator switched off.
std::unique_ptr<juce::AudioPluginInstance> dryInstance()
{
    auto plugin = HostedPexis::create (44100.0, 512);
    if (plugin == nullptr)
        return nullptr;
    for (const char* id : { "DriveState", "BitCrusherState", "TremoloState", "DelayState", "ReverbState",
                            "ArpeggiatorState", "MotionSeqState" })
        setSwitch (*plugin, id, false);
    plugin->prepareToPlay (44100.0, 512);
    return plugin;
}
} // namespace

TEST (HostedVoices, SilentWithoutNotesAndANoteSoundsFromItsFrame)
{
    auto plugin = dryInstance();
    ASSERT_NE (plugin, nullptr);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 20; ++b)
    {
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (c, i), 0.0f) << "block " << b;
    }

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 300);
    buffer.clear();
    plugin->processBlock (buffer, midi);
    // Only channel 0 is checked: frames 0 to 299 come before the note-on's offset and must hold
    // exact zeros.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 0.0f) << i;
    float loudest = 0.0f;
    for (int i = 300; i < 512; ++i)
        loudest = std::max (loudest, std::abs (buffer.getSample (0, i)));
    // Any single frame from 300 to 511 above 0.0001 in size counts as the note sounding.
    EXPECT_GT (loudest, 1.0e-4f);
    plugin->releaseResources();
}
