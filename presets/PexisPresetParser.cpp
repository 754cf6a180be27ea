/*
 * Parses a preset by the base class's shared rules, passing true as their final argument.
 */
#include "presets/PexisPresetParser.h"

PresetState PexisPresetParser::parse (PresetState defaultState, const juce::XmlElement* root,
                                      const ParameterList* parameters)
{
    return parseWithRules (std::move (defaultState), root, parameters, true);
}
