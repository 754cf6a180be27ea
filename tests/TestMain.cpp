#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// One message manager for the whole run: parameter states, timers and hosted modules need it.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
