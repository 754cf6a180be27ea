#pragma once

#include "presets/PresetParser.h"

/** The product's parser: the base rules plus the translation of destinations that older
    files store as numbers in the old, shorter destination lists. */
class PexisPresetParser : public PresetParser
{
public:
    using PresetParser::parse;

    PresetState parse (PresetState defaultState, const juce::XmlElement* root, const ParameterList* parameters) override;
};
