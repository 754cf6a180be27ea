// The factory archive as the preset manager meets it at start-up: a manager made over the
// bytes walks the archive (packs, presets' categories, pack information and pictures) and
// loads the starting sound into the processor; then every listed preset is loaded, as a user
// clicking down the list would. Damaged archives list less, never crash.
#include "FuzzSupport.h"

#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();
    static const auto defaultState = PresetParser::makeDefaultState (*processor.getParameterList());

    PresetManager manager ("pexset", data, size, "Bass Sequence", std::make_unique<PexisPresetParser>());
    manager.initialise (&processor, &processor.getKernel(), defaultState);

    std::vector<Preset*> listed;
    {
        const juce::ScopedLock sl (manager.listLock);
        for (const auto& preset : manager.presets)
            listed.push_back (preset.get());
    }
    for (auto* preset : listed)
        manager.loadPreset (preset);
    return 0;
}
