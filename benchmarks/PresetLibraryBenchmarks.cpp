#include <benchmark/benchmark.h>

#include "PexisBinaryData.h"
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

    How the same scales with the factory library: the preset manager built over the shipped
    archive and over one holding that archive's packs many times over (copies under names of
    their own, about a thousand presets at 25 copies), timing its construction with the
    initialisation that lists the archive and loads the starting sound, the browser's list of
    every preset, and a step to the next preset (what the editor's next arrow does). Compare
    the per-preset counters of the two sizes.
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
/** The shipped factory archive with its packs repeated `copies` times: copy n > 0 of pack "P"
    is "P n", its presets named "<name> n". */
const juce::MemoryBlock& factoryArchiveOfCopies (int copies)
{
    static std::map<int, juce::MemoryBlock> archives;
    auto& archive = archives[copies];
    if (archive.getSize() > 0)
        return archive;

    juce::MemoryInputStream shippedStream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false);
    juce::ZipFile shipped (shippedStream);
    const juce::Time fixedTime (2026, 0, 1, 0, 0, 0, 0, true);
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, "Presets/", fixedTime);
    for (int copy = 0; copy < copies; ++copy)
    {
        const auto suffix = copy == 0 ? juce::String() : " " + juce::String (copy);
        for (int i = 0; i < shipped.getNumEntries(); ++i)
        {
            const auto parts = juce::StringArray::fromTokens (shipped.getEntry (i)->filename, "/", {});
            if (parts.size() < 3)
                continue; // "Presets/" and its siblings
            const auto folder = "Presets/" + parts[1] + suffix + "/";
            if (parts[2].isEmpty())
            {
                builder.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, folder, fixedTime);
                continue;
            }
            const auto file = parts[2].endsWith (".pexset") ? parts[2].dropLastCharacters (7) + suffix + ".pexset" : parts[2];
            juce::MemoryBlock bytes;
            if (std::unique_ptr<juce::InputStream> in { shipped.createStreamForEntry (i) })
                in->readIntoMemoryBlock (bytes);
            builder.addEntry (new juce::MemoryInputStream (bytes, true), 9, folder + file, fixedTime);
        }
    }
    juce::MemoryOutputStream out (archive, false);
    builder.writeToStream (out, nullptr);
    return archive;
}

/** Stands in for the processor: takes what the manager applies, nothing more. */
class StateSink : public PresetManagerDelegate
{
public:
    void applyState (juce::ValueTree state) override { current = state; }
    void writeFavourites (const juce::String&) override {}
    void readFavourites() override {}
    ParameterList* getParameterList() override { return &parameters; }
    juce::ValueTree copyState() override { return current.createCopy(); }

    VornakAnalogParameterList parameters;
    juce::ValueTree current { PresetParser::makeDefaultState (parameters) };
};

void factoryLibrary (benchmark::State& state)
{
    initialiseFramework();
    UserLibrary::withPresets (0);
    const auto& archive = factoryArchiveOfCopies ((int) state.range (0));
    double startMillis = 0.0, listMillis = 0.0, stepMillis = 0.0;
    std::size_t factoryPresets = 0;

    for (auto _ : state)
    {
        StateSink sink;
        auto start = std::chrono::steady_clock::now();
        PresetManager manager ("pexset", archive.getData(), archive.getSize(), "Bass Sequence", std::make_unique<PexisPresetParser>());
        manager.initialise (&sink, nullptr, sink.current);
        const auto started = millisecondsSince (start);

        start = std::chrono::steady_clock::now();
        const auto listed = manager.getFilteredPresets();
        const auto list = millisecondsSince (start);

        // Twenty steps on from the starting sound, as the next arrow takes them.
        const auto from = (std::size_t) (std::find (listed.begin(), listed.end(), manager.loadedPreset.load()) - listed.begin());
        start = std::chrono::steady_clock::now();
        for (std::size_t step = 1; step <= 20; ++step)
            manager.loadPreset (listed[(from + step) % listed.size()]);
        const auto step = millisecondsSince (start) / 20.0;

        state.SetIterationTime ((started + list + step) / 1000.0);
        startMillis += started;
        listMillis += list;
        stepMillis += step;
        factoryPresets = 0;
        for (const auto& preset : manager.presets)
            factoryPresets += preset->kind == factoryPresetKind ? 1 : 0;
    }

    const auto iterations = (double) std::max<benchmark::IterationCount> (1, state.iterations());
    const auto presets = (double) std::max<std::size_t> (1, factoryPresets);
    state.counters["presets"] = (double) factoryPresets;
    state.counters["startMillis"] = startMillis / iterations;
    state.counters["startMicrosPerPreset"] = startMillis / iterations / presets * 1000.0;
    state.counters["listMillis"] = listMillis / iterations;
    state.counters["stepMillis"] = stepMillis / iterations;
}
} // namespace

BENCHMARK (factoryLibrary)->Arg (1)->Arg (25)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (presetLibraryConstructor)->Arg (0)->Arg (1000)->Arg (10000)->UseManualTime()->Iterations (5)->Unit (benchmark::kMillisecond);
BENCHMARK (presetLibrarySave)->Arg (0)->Arg (1000)->Arg (10000)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
