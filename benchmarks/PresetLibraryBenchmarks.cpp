#include <benchmark/benchmark.h>

#include "PexisBinaryData.h"
#include "parameters/VornakAnalogParameterList.h"
#include "presets/FactoryCategoryIndex.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"
#include "processor/PexisProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>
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
    calling thread's processor time, which waiting for a busy core does not inflate, and the
    first timed pass apart from the median of the others (cold and settled).

    How the same scales with the factory library: the preset manager built over the shipped
    archive, and over archives of 41 and 1,000 presets made from it (a selection, or its packs
    again under names of their own), each with and without the packs' category indexes,
    timing its construction with the initialisation that lists the archive and loads the
    starting sound, the browser's list of every preset, and a step to the next preset (what
    the editor's next arrow does). Compare the per-preset counters of the sizes.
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
                    presetFolder()
                        .getChildFile ("User Preset " + juce::String (i) + ".pexset")
                        .getFullPathName()
                        .toRawUTF8());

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
    UserLibrary::withPresets ((int) state.range (0));

    // Once untimed: what only the first instance of a process pays (tables built once, the
    // framework's first use of the file system) is no part of the library's cost.
    std::make_unique<PexisProcessor>().reset();
    double teardownMillis = 0.0;
    double threadMillis = 0.0;
    std::vector<double> passes;

    for (auto _ : state)
    {
        const auto threadStart = threadMilliseconds();
        const auto start = std::chrono::steady_clock::now();
        auto processor = std::make_unique<PexisProcessor>();
        passes.push_back (millisecondsSince (start));
        state.SetIterationTime (passes.back() / 1000.0);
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

    // The first timed pass is what a host's first instance of a library pays (its heap still
    // growing, fresh pages faulted in); the median of the others is an instance once settled.
    if (! passes.empty())
    {
        state.counters["coldMillis"] = passes.front();
        std::vector<double> settled (passes.begin() + 1, passes.end());
        std::sort (settled.begin(), settled.end());
        state.counters["settledMillis"] = settled.empty() ? passes.front() : settled[settled.size() / 2];
    }
}

void presetLibrarySave (benchmark::State& state)
{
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
/** A factory archive of `presetCount` presets made from the shipped one: its packs' presets
    taken in turn from each pack (the starting sound first), and past the shipped count copies
    of them in packs of their own (copy n of pack "P" is "P n", its presets "<name> n"). Every
    pack keeps its information and picture, and carries the category index the packer writes,
    unless `withCategoryIndex` is false: then the walk reads every preset's categories from the
    preset itself, as it does for an archive without an index. */
const juce::MemoryBlock& factoryArchiveOf (int presetCount, bool withCategoryIndex)
{
    static std::map<std::pair<int, bool>, juce::MemoryBlock> archives;
    auto& archive = archives[{ presetCount, withCategoryIndex }];
    if (archive.getSize() > 0)
        return archive;

    struct Pack
    {
        juce::String folder;
        std::map<juce::String, juce::MemoryBlock> files; // packInfo.plist, packImage.png
        std::vector<std::pair<juce::String, juce::MemoryBlock>> presets, taken;
    };

    juce::MemoryInputStream shippedStream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize,
                                           false);
    juce::ZipFile shipped (shippedStream);
    std::vector<Pack> packs;
    for (int i = 0; i < shipped.getNumEntries(); ++i)
    {
        const auto parts = juce::StringArray::fromTokens (shipped.getEntry (i)->filename, "/", {});
        if (parts.size() < 3)
            continue; // "Presets/"
        if (parts[2].isEmpty())
        {
            packs.push_back ({ parts[1], {}, {}, {} });
            continue;
        }
        juce::MemoryBlock bytes;
        if (std::unique_ptr<juce::InputStream> in { shipped.createStreamForEntry (i) })
            in->readIntoMemoryBlock (bytes);
        if (parts[2].endsWith (".pexset"))
            packs.back().presets.emplace_back (parts[2], std::move (bytes));
        else if (parts[2] != FactoryCategoryIndex::fileName)
            packs.back().files[parts[2]] = std::move (bytes);
    }

    // Copies take presets round the packs, the starting sound first, until there are enough.
    std::vector<Pack> written;
    int taken = 0;
    for (int copy = 0; taken < presetCount; ++copy)
    {
        const auto suffix = copy == 0 ? juce::String() : " " + juce::String (copy);
        std::vector<Pack> copies;
        for (const auto& pack : packs)
            copies.push_back ({ pack.folder + suffix, pack.files, {}, {} });
        for (std::size_t p = 0; p < packs.size() && copy == 0 && taken < presetCount; ++p)
            for (const auto& preset : packs[p].presets)
                if (preset.first == "Bass Sequence.pexset" && taken < presetCount)
                    copies[p].taken.push_back (preset), ++taken;
        for (std::size_t round = 0, more = 1; more != 0 && taken < presetCount; ++round)
        {
            more = 0;
            for (std::size_t p = 0; p < packs.size() && taken < presetCount; ++p)
            {
                if (round >= packs[p].presets.size())
                    continue;
                ++more;
                auto preset = packs[p].presets[round];
                if (copy == 0 && preset.first == "Bass Sequence.pexset")
                    continue;
                preset.first = preset.first.dropLastCharacters (7) + suffix + ".pexset";
                copies[p].taken.push_back (std::move (preset));
                ++taken;
            }
        }
        for (auto& pack : copies)
            if (! pack.taken.empty())
                written.push_back (std::move (pack));
    }
    std::sort (written.begin(), written.end(),
               [] (const Pack& a, const Pack& b) { return a.folder.compare (b.folder) < 0; });

    const juce::Time fixedTime (2026, 0, 1, 0, 0, 0, 0, true);
    juce::ZipFile::Builder builder;
    auto add = [&] (const juce::String& name, const void* data, size_t size)
    {
        builder.addEntry (new juce::MemoryInputStream (data, size, true), name.endsWithChar ('/') ? 0 : 9, name,
                          fixedTime);
    };
    add ("Presets/", nullptr, 0);
    for (auto& pack : written)
    {
        const auto folder = "Presets/" + pack.folder + "/";
        add (folder, nullptr, 0);
        std::sort (pack.taken.begin(), pack.taken.end(),
                   [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });
        std::vector<FactoryCategoryIndex::Line> index;
        for (const auto& [name, bytes] : pack.taken)
        {
            add (folder + name, bytes.getData(), bytes.getSize());
            const auto root = juce::parseXML (bytes.toString());
            index.push_back ({ name, (juce::int64) bytes.getSize(), readPresetCategories (root.get()) });
        }
        for (const auto& [name, bytes] : pack.files)
            add (folder + name, bytes.getData(), bytes.getSize());
        if (withCategoryIndex)
        {
            const auto text = FactoryCategoryIndex::write (index);
            add (folder + FactoryCategoryIndex::fileName, text.toRawUTF8(), text.getNumBytesAsUTF8());
        }
    }
    juce::MemoryOutputStream out (archive, false);
    builder.writeToStream (out, nullptr);
    return archive;
}

/** The shipped archive's presets. */
int shippedFactoryPresets()
{
    juce::MemoryInputStream stream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false);
    juce::ZipFile zip (stream);
    int count = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        count += zip.getEntry (i)->filename.endsWith (".pexset") ? 1 : 0;
    return count;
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
    UserLibrary::withPresets (0);
    // 0 presets stands for the shipped archive itself, as the module embeds it.
    const auto presetCount = (int) state.range (0);
    const bool withCategoryIndex = state.range (1) != 0;
    const auto* archiveData = static_cast<const void*> (PexisBinaryData::Presets_zip);
    auto archiveSize = (size_t) PexisBinaryData::Presets_zipSize;
    if (presetCount > 0 || ! withCategoryIndex)
    {
        const auto& archive =
            factoryArchiveOf (presetCount > 0 ? presetCount : shippedFactoryPresets(), withCategoryIndex);
        archiveData = archive.getData();
        archiveSize = archive.getSize();
    }
    double startMillis = 0.0, listMillis = 0.0, stepMillis = 0.0;
    std::size_t factoryPresets = 0;

    for (auto _ : state)
    {
        StateSink sink;
        auto start = std::chrono::steady_clock::now();
        PresetManager manager ("pexset", archiveData, archiveSize, "Bass Sequence",
                               std::make_unique<PexisPresetParser>());
        manager.initialise (&sink, nullptr, sink.current);
        const auto started = millisecondsSince (start);

        start = std::chrono::steady_clock::now();
        const auto listed = manager.getFilteredPresets();
        const auto list = millisecondsSince (start);

        // Twenty steps on from the starting sound, as the next arrow takes them.
        const auto from =
            (std::size_t) (std::find (listed.begin(), listed.end(), manager.loadedPreset.load()) - listed.begin());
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

// Presets (0: the shipped archive as embedded), then whether the packs carry their category index.
BENCHMARK (factoryLibrary)
    ->Args ({ 41, 1 })
    ->Args ({ 41, 0 })
    ->Args ({ 0, 1 })
    ->Args ({ 0, 0 })
    ->Args ({ 1000, 1 })
    ->Args ({ 1000, 0 })
    ->UseManualTime()
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (presetLibraryConstructor)
    ->Arg (0)
    ->Arg (1000)
    ->Arg (10000)
    ->UseManualTime()
    ->Iterations (7)
    ->Unit (benchmark::kMillisecond);
BENCHMARK (presetLibrarySave)
    ->Arg (0)
    ->Arg (1000)
    ->Arg (10000)
    ->UseManualTime()
    ->Iterations (10)
    ->Unit (benchmark::kMillisecond);
