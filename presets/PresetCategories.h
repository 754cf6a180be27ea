#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The categories of a preset document (its "plist" root element), lower-cased, in order;
    none when unreadable. The one rule for them: the preset manager reads presets with it and
    the factory archive's packer writes the archive's category index with it, so the index
    says what reading each preset would. Needs nothing beyond the framework's core. */
std::vector<juce::String> readPresetCategories (const juce::XmlElement* root);
