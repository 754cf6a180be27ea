// A user preset file through the steps of a preset load: the file read and checked, the product's
// parser onto the default state, the values made safe, and the state applied to the processor.
// Whatever the file holds, every host parameter then has a finite value inside its range.
#include "FuzzSupport.h"

#include "parameters/ParameterList.h"
#include "presets/PexisPresetParser.h"
#include "presets/UserPresetFiles.h"

#include <cmath>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::deliverPendingMessages();
    auto& processor = FuzzSupport::processor();
    auto* parameters = processor.getParameterList();
    static PexisPresetParser parser;
    static const PresetState defaultState { PresetParser::makeDefaultState (*parameters), {} };

    static const auto file = FuzzSupport::homeFolder().getChildFile ("Fuzzed.pexset");
    FuzzSupport::writeFile (file, data, size);

    const auto root = UserPresetFiles::readPresetDocument (file);
    readPresetCategories (root.get());
    if (root == nullptr)
        return 0;

    auto loaded = parser.parse (defaultState, root.get(), parameters);
    PresetParser::sanitiseValues (loaded.state, parameters);
    processor.applyState (loaded.state);

    // Each table entry beside its host parameter, found once.
    static const auto hostParameters = [&]
    {
        std::vector<std::pair<const Parameter*, const juce::RangedAudioParameter*>> pairs;
        for (auto* parameter : parameters->getHostParameters())
        {
            const auto* host = processor.parameters.getParameter (juce::String (parameter->id));
            if (host == nullptr)
                FuzzSupport::fail ("a host parameter is missing from the tree state");
            pairs.emplace_back (parameter, host);
        }
        return pairs;
    }();

    for (const auto& [parameter, host] : hostParameters)
    {
        const auto value = host->convertFrom0to1 (host->getValue());
        if (! std::isfinite (value) || value < parameter->minimum || value > parameter->maximum)
            FuzzSupport::fail ("a loaded preset left a parameter non-finite or outside its range");
    }
    return 0;
}
