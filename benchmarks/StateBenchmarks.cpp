#include <benchmark/benchmark.h>

#include "presets/PresetManager.h"
#include "processor/PexisProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <vector>

/*  What a host and a user wait for on the message thread, per call, once an instance is up:
    a state restore (a project opened, a host's undo of a plug-in change, a preset from the
    host's own menu) and a state save (every project save, and the hosts that ask after each
    edit to see whether anything changed), a factory preset loaded from the browser, and the
    favourites read back from the settings file (before every favourites change, and after the
    list is sorted). Each runs in a processor made once in a home folder of its own, removed
    at exit; the restores and loads alternate between two sounds, so every call changes the
    parameters as a real one does. Compare the figures interleaved, pinned to one core.
*/
namespace
{
class BenchmarkHome
{
public:
    static BenchmarkHome& use()
    {
        static BenchmarkHome home;
        setenv ("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_DOCUMENTS_DIR");
        return home;
    }

    ~BenchmarkHome() { folder.deleteRecursively(); }

    juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("pexis-state-bench-home-" + juce::Uuid().toString()) };

private:
    BenchmarkHome() { folder.getChildFile (".config").createDirectory(); }
};

// The first `count` factory presets of the browser's list, the starting sound excluded.
std::vector<Preset*> factoryPresets (PresetManager& manager, std::size_t count)
{
    std::vector<Preset*> chosen;
    for (const auto& preset : manager.presets)
        if (preset->kind == factoryPresetKind && preset.get() != manager.loadedPreset.load() && chosen.size() < count)
            chosen.push_back (preset.get());
    return chosen;
}

juce::MemoryBlock savedState (PexisProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void stateRestore (benchmark::State& state)
{
    BenchmarkHome::use();
    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto presets = factoryPresets (manager, 2);
    manager.loadPreset (presets[0]);
    const auto first = savedState (processor);
    manager.loadPreset (presets[1]);
    const auto second = savedState (processor);

    bool odd = false;
    for (auto _ : state)
    {
        const auto& block = (odd = ! odd) ? first : second;
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
}

void stateSave (benchmark::State& state)
{
    BenchmarkHome::use();
    PexisProcessor processor;
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}

void presetLoad (benchmark::State& state)
{
    BenchmarkHome::use();
    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();
    const auto presets = factoryPresets (manager, 16);

    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize (manager.loadPreset (presets[next++ % presets.size()]));
}

// The favourites text of `lines` favourites: every factory preset's line, then lines of
// presets this instance does not list (another instance's user presets).
void favouritesRead (benchmark::State& state)
{
    BenchmarkHome::use();
    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();

    juce::String text;
    const auto lines = (int) state.range (0);
    int written = 0;
    for (const auto& preset : manager.presets)
        if (written < lines && preset->kind == factoryPresetKind)
            text << Favourites::lineFor (*preset) << "\n", ++written;
    for (; written < lines; ++written)
        text << "USER/ANOTHER INSTANCE'S PRESET " << written << "\n";
    processor.writeFavourites (text);

    for (auto _ : state)
        processor.readFavourites();

    state.counters["presets"] = (double) manager.presets.size();
}
} // namespace

BENCHMARK (stateRestore)->Unit (benchmark::kMicrosecond);
BENCHMARK (stateSave)->Unit (benchmark::kMicrosecond);
BENCHMARK (presetLoad)->Unit (benchmark::kMicrosecond);
BENCHMARK (favouritesRead)->Arg (100)->Arg (2000)->Unit (benchmark::kMicrosecond);
