#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The module embeds the interface typeface, whose licence must travel with it.
TEST (BundleContents, CarriesTheTypefaceLicence)
{
    const auto licence = juce::File (PEXIS_VST3_BUNDLE).getChildFile ("Contents/Resources/OFL.txt");
    ASSERT_TRUE (licence.existsAsFile()) << licence.getFullPathName();

    const auto text = licence.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("Copyright 2016 The Oswald Project Authors"));
    EXPECT_TRUE (text.contains ("SIL OPEN FONT LICENSE Version 1.1"));
}
