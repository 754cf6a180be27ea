#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// The module embeds the interface typefaces, whose licences must travel with it.
TEST (BundleContents, CarriesTheTypefaceLicence)
{
    const auto licence = juce::File (PEXIS_VST3_BUNDLE).getChildFile ("Contents/Resources/OFL.txt");
    ASSERT_TRUE (licence.existsAsFile()) << licence.getFullPathName();

    const auto text = licence.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("Copyright 2016 The Oswald Project Authors"));
    EXPECT_TRUE (text.contains ("SIL OPEN FONT LICENSE Version 1.1"));
}

// The fallback face for the scripts Oswald lacks is embedded too, under its own licence.
TEST (BundleContents, CarriesTheFallbackFacesLicence)
{
    const auto licence = juce::File (PEXIS_VST3_BUNDLE).getChildFile ("Contents/Resources/WqyMicroHei-LICENSE.txt");
    ASSERT_TRUE (licence.existsAsFile()) << licence.getFullPathName();

    const auto text = licence.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("WqyMicroHeiSubset.ttf is a subset of WenQuanYi Micro Hei"));
    EXPECT_TRUE (text.contains ("The WenQuanYi Project Board of Trustees"));
    EXPECT_TRUE (text.contains ("Apache License") && text.contains ("Version 2.0, January 2004"));
}
