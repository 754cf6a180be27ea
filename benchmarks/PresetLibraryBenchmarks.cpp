#include <benchmark/benchmark.h>

#include "parameters/VornakAnalogParameterList.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"
#include "processor/PexisProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <unistd.h>

/*  How an instance's start and a preset save scale with the user's own presets: the
    processor's constructor (what a host waits for with every instance it loads, and for each
    plug-in it scans) and one save of a new user preset (message-thread time, with the list
    the editor then shows), with 0, 1,000 and 10,000 user presets in the Documents folder. The
    constructor's case also reports the destructor's time (what a host waits for when it closes
    an instance) as a counter.

    Each library lives in a home folder of its own, made once per run and removed at exit;
    its presets are hard links to one written preset, so they cost no disk space yet are as
    many files as a user's. The figures are wall-clock times of single runs on a busy machine:
    compare them interleaved, pinned to one core, each case in a process of its own (the first
    case of a process pays for growing its heap). The constructor's case also reports the
    calling thread's processor time, which waiting for a busy core does not inflate.
*/
namespace
{
class UserLibrary
{
public:
    static UserLibrary& withPresets (int count)
    {
        static std::map<int, std::unique_ptr<UserLibrary>> libraries;
        auto& library = libraries[count];
        if (library == nullptr)
            library.reset (new UserLibrary (count));
        library->use();
        return *library;
    }

    ~UserLibrary() { home.deleteRecursively(); }

    juce::File presetFolder() const { return home.getChildFile ("Documents/VORNAK/VORNAK Pexis/Presets"); }

private:
    explicit UserLibrary (int count)
    {
        presetFolder().createDirectory();
        home.getChildFile (".config").createDirectory();

        VornakAnalogParameterList parameters;
        PexisPresetParser parser;
        const auto original = presetFolder().getChildFile ("User Preset 0.pexset");
        auto document = parser.write (PresetParser::makeDefaultState (parameters), &parameters, { "bass", "lead" });
        original.replaceWithText (document->toString());

        for (int i = 1; i < count; ++i)
            ::link (original.getFullPathName().toRawUTF8(),
                    presetFolder().getChildFile ("User Preset " + juce::String (i) + ".pexset").getFullPathName().toRawUTF8());

        if (count == 0)
            original.deleteFile();
    }

    void use() const
    {
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_DOCUMENTS_DIR");
    }

    juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("pexis-bench-home-" + juce::Uuid().toString()) };
};

void initialiseFramework()
{
    // Timers, the tree state and the preset manager expect the framework's message manager.
    static juce::ScopedJuceInitialiser_GUI framework;
}

double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

double threadMilliseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}

void presetLibraryConstructor (benchmark::State& state)
{
    initialiseFramework();
    UserLibrary::withPresets ((int) state.range (0));

    // Once untimed: what only the first instance of a process pays (tables built once, the
    // framework's first use of the file system) is no part of the library's cost.
    std::make_unique<PexisProcessor>().reset();
    double teardownMillis = 0.0;
    double threadMillis = 0.0;

    for (auto _ : state)
    {
        const auto threadStart = threadMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<PexisProcessor>();
        state.SetIterationTime (millisecondsSince (start) / 1000.0);
        threadMillis += threadMilliseconds() - threadStart;
        benchmark::DoNotOptimize (processor.get());

        // What a host waits for when it closes the instance, untimed: the library's teardown.
        const auto teardownStart = std::chrono::steady_clock::now();
        processor.reset();
        teardownMillis += millisecondsSince (teardownStart);
    }

    const auto iterations = (double) std::max<benchmark::IterationCount> (1, state.iterations());
    state.counters["threadMillis"] = threadMillis / iterations;
    state.counters["teardownMillis"] = teardownMillis / iterations;
}

void presetLibrarySave (benchmark::State& state)
{
    initialiseFramework();
    auto& library = UserLibrary::withPresets ((int) state.range (0));
    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();
    int saves = 0;
    double refreshMillis = 0.0;

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = manager.saveUserPreset ("Bench Save " + juce::String (saves++), { "bass" });
        state.SetIterationTime (millisecondsSince (start) / 1000.0);

        // What the editor does next on the message thread: the browser's new list.
        const auto refreshStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (manager.getFilteredPresets());
        refreshMillis += millisecondsSince (refreshStart);

        if (! saved)
            state.SkipWithError ("the save failed");
    }

    state.counters["listRefreshMillis"] = refreshMillis / std::max (1, saves);

    for (const auto& file : library.presetFolder().findChildFiles (juce::File::findFiles, false, "Bench Save *.pexset"))
        file.deleteFile();
}
} // namespace

BENCHMARK (presetLibraryConstructor)->Arg (0)->Arg (1000)->Arg (10000)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (presetLibrarySave)->Arg (0)->Arg (1000)->Arg (10000)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
