#include "e2e/HostedPexis.h"
#include "e2e/PresetAudition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#if JUCE_LINUX
#include <sched.h>
#endif

/*
    The audition of the factory library: every factory preset, played through the built module
    at 48 kHz in blocks of 512 over a running 120 BPM transport, must earn its place.

    - It sounds, stays finite and below -1 dBFS both on a held four-note chord and on its own
      phrase (a line in its register, a chord where it is polyphonic, MPE expression for an "mpe"
      sound), so stepping through the library never clips the host's bus.
    - Its loudness on the chord lies within 4 dB of the library's median (a one-shot is judged on
      its sounding part), so switching presets never jumps the level by much.
    - It carries no DC.
    - No two presets lie nearer than a set distance on a spectral fingerprint of their phrases:
      a preset that is another with a different level, effect mix, release or a nudge of its
      cutoff does not earn a place of its own.
    - An arpeggio or sequence steps on a held chord, and holds still with its arpeggiator and
      motion sequencer switched off.

    The presets are rendered on as many threads as the process may run on (a fresh instance of
    the module for each preset), so the library can grow to a thousand sounds and still audition
    in minutes.
*/
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kPeakCeilingDb = -1.0;
constexpr double kLoudnessSpreadDb = 4.0;
constexpr double kSoundingFloorDb = -45.0; // loudness; -45 dBFS is clearly audible
constexpr double kDcCeilingDb = -40.0;
// Nearest allowed fingerprint distance, dB (RMS over the mel bands). The 41 sounds shipped when
// it was set lay 2.1 dB or more apart, but for two templates at 0.34; a level, reverb or delay
// mix, doubled release or 10 % cutoff variant of a shipped sound lies within 1.05 of it.
constexpr double kFingerprintDistanceDb = 1.5;
// Stepping on the held chord, dB (and semitones) a 32nd note. The arpeggios and sequences
// shipped then moved 1.55..10 (two moved less and did not step), and 0.02..1.15 with their
// arpeggiator and sequencer off.
constexpr double kSteppingMovement = 1.5;

// The held chord every preset plays: long enough for the slowest pad's attack, then released
// into its tail. Stepping is judged on its held part, after the first half second.
constexpr double kChordHeldSeconds = 3.0;
const std::vector<int> kChordNotes { 48, 55, 60, 63 };

struct Audition
{
    juce::File file;
    juce::String name; // "Pack/Preset"
    std::vector<juce::String> categories;
    bool steps = false; // an arpeggio or sequence
    PresetAudition::Levels chord, phrase;
    double dcDb = -200.0;
    std::vector<double> fingerprint;
    double movementOn = 0.0, movementOff = 0.0;
    int nearest = -1;
    double nearestDistance = 1.0e9;
};

std::vector<juce::File> factoryPresetFiles()
{
    std::vector<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File (PEXIS_FACTORY_PRESETS_DIR), true, "*.pexset",
                                                            juce::File::findFiles))
        files.push_back (entry.getFile());
    std::sort (files.begin(), files.end());
    return files;
}

bool has (const std::vector<juce::String>& categories, const char* category)
{
    return std::find (categories.begin(), categories.end(), category) != categories.end();
}

// The cores this process may run on (a CI runner's or a taskset's share), at least two.
int workerCount()
{
#if JUCE_LINUX
    cpu_set_t set;
    if (sched_getaffinity (0, sizeof (set), &set) == 0)
        return std::max (2, CPU_COUNT (&set));
#endif
    return (int) std::max (2u, std::thread::hardware_concurrency());
}

// Runs `fn` on the message thread and waits for it.
template <typename Fn>
void onMessageThread (Fn&& fn)
{
    using Callable = std::remove_reference_t<Fn>;
    juce::MessageManager::getInstance()->callFunctionOnMessageThread (
        [] (void* callable) -> void*
        {
            (*static_cast<Callable*> (callable)) ();
            return nullptr;
        },
        &fn);
}

// Runs `work (plugin, index)` for every index below `count` on several threads, each index on a
// fresh instance of the module. A voice's noise and phases run on across a state restore, so on
// an instance that had played other presets before, a chord's noise would be more or less
// correlated depending on which presets its thread happened to take first, and a noisy preset's
// loudness would change from run to run. The instances are made and deleted on the message
// thread, as a host does, and the message loop runs here meanwhile: a host's state restore locks
// the message thread, as the format asks of a host calling from elsewhere.
template <typename Work>
void onWorkers (std::size_t count, Work&& work)
{
    const auto workers = std::min<std::size_t> ((std::size_t) workerCount(), std::max<std::size_t> (1, count));
    std::atomic<std::size_t> next { 0 };
    std::atomic<std::size_t> running { workers };
    std::atomic<bool> created { true };
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back ([&]
        {
            for (auto index = next++; index < count; index = next++)
            {
                std::unique_ptr<juce::AudioPluginInstance> plugin;
                onMessageThread ([&] { plugin = HostedPexis::create (kRate, kBlock); });
                if (plugin == nullptr)
                {
                    created = false;
                    break;
                }
                work (*plugin, index);
                onMessageThread ([&] { plugin.reset(); });
            }
            --running;
        });
    while (running > 0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE (created.load()) << "the module could not be loaded";
}

std::vector<float> renderOn (juce::AudioPluginInstance& plugin, const juce::ValueTree& state, const PresetAudition::Phrase& phrase)
{
    HostedPexis::restoreComponentState (plugin, PresetAudition::stateBlockOf (state));
    return PresetAudition::play (plugin, phrase, kRate, kBlock);
}

juce::ValueTree withValue (const juce::ValueTree& state, const juce::String& id, double value)
{
    auto copy = state.createCopy();
    copy.getChildWithProperty ("id", id).setProperty ("value", value, nullptr);
    return copy;
}

juce::ValueTree withoutSteps (const juce::ValueTree& state)
{
    return withValue (withValue (state, "ArpeggiatorState", 0.0), "MotionSeqState", 0.0);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double quantile (std::vector<double> values, double q)
{
    std::sort (values.begin(), values.end());
    const auto position = q * (double) (values.size() - 1);
    const auto below = (std::size_t) position;
    const auto above = std::min (below + 1, values.size() - 1);
    return values[below] + (position - (double) below) * (values[above] - values[below]);
}

/*  A sound designer's shortcut, never used in CI: with PEXIS_AUDITION_CACHE naming a folder, each
    preset's measurements are kept there under the digest of its file and of the built module, so
    a run after changing a few presets renders only those. (A preset whose random sources make it
    measure differently each play keeps the figures of its first play until it or the module
    changes.) */
juce::File auditionCache()
{
    const auto* folder = std::getenv ("PEXIS_AUDITION_CACHE");
    return folder != nullptr && *folder != 0 ? juce::File (folder) : juce::File();
}

juce::String digestOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto hash = std::hash<std::string_view> {} (std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
    return juce::String::toHexString ((juce::int64) hash) + "-" + juce::String ((juce::int64) bytes.getSize());
}

juce::String moduleDigest()
{
    juce::String digests;
    for (const auto& binary : juce::File (PEXIS_VST3_BUNDLE).findChildFiles (juce::File::findFiles, true, "*.so;*.vst3"))
        digests << digestOf (binary) << " ";
    return digests;
}

// No file when no cache is asked for.
juce::File cacheEntry (const juce::File& cache, const juce::String& module, const juce::File& preset)
{
    if (cache == juce::File())
        return {};
    const auto key = std::hash<std::string> {} ((module + digestOf (preset)).toStdString());
    return cache.getChildFile (juce::String::toHexString ((juce::int64) key) + ".txt");
}

void store (const Audition& a, const juce::File& entry)
{
    if (entry == juce::File())
        return;
    juce::StringArray fields;
    for (const auto& levels : { a.chord, a.phrase })
        fields.addArray ({ juce::String (levels.peakDb, 6), juce::String (levels.loudnessDb, 6),
                           juce::String (levels.clipped), juce::String ((int) levels.finite) });
    fields.addArray ({ juce::String (a.dcDb, 6), juce::String (a.movementOn, 6), juce::String (a.movementOff, 6) });
    for (auto band : a.fingerprint)
        fields.add (juce::String (band, 9));
    entry.replaceWithText (fields.joinIntoString (" "));
}

bool recall (Audition& a, const juce::File& entry)
{
    if (! entry.existsAsFile())
        return false;
    juce::StringArray fields;
    fields.addTokens (entry.loadFileAsString(), " ", "");
    if (fields.size() < 12)
        return false;
    int i = 0;
    for (auto* levels : { &a.chord, &a.phrase })
    {
        levels->peakDb = fields[i++].getDoubleValue();
        levels->loudnessDb = fields[i++].getDoubleValue();
        levels->clipped = fields[i++].getLargeIntValue();
        levels->finite = fields[i++].getIntValue() != 0;
    }
    a.dcDb = fields[i++].getDoubleValue();
    a.movementOn = fields[i++].getDoubleValue();
    a.movementOff = fields[i++].getDoubleValue();
    a.fingerprint.clear();
    while (i < fields.size())
        a.fingerprint.push_back (fields[i++].getDoubleValue());
    return true;
}

void auditionAll (std::vector<Audition>& auditions)
{
    const auto cache = auditionCache();
    const auto module = cache == juce::File() ? juce::String() : moduleDigest();
    if (cache != juce::File())
        cache.createDirectory();

    std::vector<std::size_t> toRender;
    for (std::size_t index = 0; index < auditions.size(); ++index)
    {
        auto& a = auditions[index];
        const auto state = PresetAudition::stateFor (a.file);
        if (! state.isValid())
            continue;
        a.categories = PresetAudition::categoriesOf (a.file);
        a.steps = has (a.categories, "arpeggiator") || has (a.categories, "sequence")
               || PresetAudition::valueOf (state, "ArpeggiatorState") != 0.0
               || PresetAudition::valueOf (state, "MotionSeqState") != 0.0;
        if (! recall (a, cacheEntry (cache, module, a.file)))
            toRender.push_back (index);
    }

    const auto chord = PresetAudition::heldChord (kChordNotes, kChordHeldSeconds, 1.0, kRate);
    onWorkers (toRender.size(), [&] (juce::AudioPluginInstance& plugin, std::size_t job)
    {
        auto& a = auditions[toRender[job]];
        const auto state = PresetAudition::stateFor (a.file);
        const auto chordOut = renderOn (plugin, state, chord);
        const auto phraseOut = renderOn (plugin, state, PresetAudition::ownPhrase (a.categories, PresetAudition::isMono (state), kRate));
        a.chord = PresetAudition::measure (chordOut, kRate);
        a.phrase = PresetAudition::measure (phraseOut, kRate);
        a.dcDb = std::max (PresetAudition::dcDb (chordOut, kRate), PresetAudition::dcDb (phraseOut, kRate));
        a.fingerprint = PresetAudition::fingerprint (phraseOut, kRate);
        if (a.steps)
        {
            a.movementOn = PresetAudition::movement (chordOut, kRate, 0.5, kChordHeldSeconds);
            a.movementOff = PresetAudition::movement (renderOn (plugin, withoutSteps (state), chord), kRate, 0.5, kChordHeldSeconds);
        }
        store (a, cacheEntry (cache, module, a.file));
    });

    for (std::size_t a = 0; a < auditions.size(); ++a)
        for (std::size_t b = a + 1; b < auditions.size(); ++b)
        {
            const auto d = PresetAudition::distance (auditions[a].fingerprint, auditions[b].fingerprint);
            for (auto [self, other] : { std::pair { a, b }, std::pair { b, a } })
                if (d < auditions[self].nearestDistance)
                {
                    auditions[self].nearestDistance = d;
                    auditions[self].nearest = (int) other;
                }
        }
}

void printTable (const std::vector<Audition>& auditions, double libraryMedian)
{
    std::printf ("%-40s %7s %7s %7s %7s %6s %6s  %s\n", "preset", "chordpk", "phrspk", "loud", "dc", "stepOn", "stepOff",
                 "nearest (distance, dB)");
    for (const auto& a : auditions)
        std::printf ("%-40s %7.1f %7.1f %7.1f %7.1f %6.2f %6.2f  %s (%.2f)\n", a.name.toRawUTF8(), a.chord.peakDb,
                     a.phrase.peakDb, a.chord.loudnessDb, a.dcDb, a.movementOn, a.movementOff,
                     a.nearest >= 0 ? auditions[(std::size_t) a.nearest].name.toRawUTF8() : "-", a.nearestDistance);

    std::map<juce::String, int> counts;
    for (const auto& a : auditions)
        for (const auto& category : a.categories)
            ++counts[category];
    std::printf ("\n%zu presets; per category:", auditions.size());
    for (const auto& [category, count] : counts)
        std::printf (" %s %d,", category.toRawUTF8(), count);

    std::vector<double> loudness;
    for (const auto& a : auditions)
        loudness.push_back (a.chord.loudnessDb);
    std::printf ("\nloudness on the chord: median %.1f dBFS, interquartile range %.1f ... %.1f (%.1f dB)\n", libraryMedian,
                 quantile (loudness, 0.25), quantile (loudness, 0.75), quantile (loudness, 0.75) - quantile (loudness, 0.25));

    const auto closest = std::min_element (auditions.begin(), auditions.end(),
                                           [] (const auto& x, const auto& y) { return x.nearestDistance < y.nearestDistance; });
    if (closest != auditions.end() && closest->nearest >= 0)
        std::printf ("closest pair: %s and %s, %.2f dB apart (the least allowed is %.2f)\n", closest->name.toRawUTF8(),
                     auditions[(std::size_t) closest->nearest].name.toRawUTF8(), closest->nearestDistance, kFingerprintDistanceDb);
}
} // namespace

TEST (FactoryAudition, EveryFactoryPresetEarnsItsPlace)
{
    const auto files = factoryPresetFiles();
    ASSERT_GE (files.size(), 41u);

    std::vector<Audition> auditions;
    for (const auto& file : files)
    {
        auditions.emplace_back();
        auditions.back().file = file;
        auditions.back().name = file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension();
    }
    auditionAll (auditions);

    std::vector<double> loudness;
    for (const auto& a : auditions)
        loudness.push_back (a.chord.loudnessDb);
    const auto libraryMedian = median (loudness);
    printTable (auditions, libraryMedian);

    for (const auto& a : auditions)
    {
        ASSERT_FALSE (a.fingerprint.empty()) << a.name << ": unreadable or not rendered";
        EXPECT_TRUE (a.chord.finite && a.phrase.finite) << a.name << ": not finite";
        EXPECT_GE (a.chord.loudnessDb, kSoundingFloorDb) << a.name << ": loudness on the chord, dBFS";
        EXPECT_GE (a.phrase.loudnessDb, kSoundingFloorDb) << a.name << ": loudness on its phrase, dBFS";
        EXPECT_LE (a.chord.peakDb, kPeakCeilingDb) << a.name << ": peak on the chord, dBFS";
        EXPECT_LE (a.phrase.peakDb, kPeakCeilingDb) << a.name << ": peak on its phrase, dBFS";
        EXPECT_NEAR (a.chord.loudnessDb, libraryMedian, kLoudnessSpreadDb)
            << a.name << ": loudness on the chord, dBFS (the library's median is " << libraryMedian << ")";
        EXPECT_LT (a.dcDb, kDcCeilingDb) << a.name << ": DC over the sounding part, dBFS";
        if (a.nearest >= 0)
        {
            EXPECT_GE (a.nearestDistance, kFingerprintDistanceDb)
                << a.name << " sounds too like " << auditions[(std::size_t) a.nearest].name << ": fingerprint distance, dB";
        }
        if (a.steps)
        {
            EXPECT_GE (a.movementOn, kSteppingMovement) << a.name << ": movement on the held chord, dB a 32nd note";
            EXPECT_LT (a.movementOff, kSteppingMovement)
                << a.name << ": movement on the held chord with its arpeggiator and sequencer off, dB a 32nd note";
        }
    }
}

// The fingerprint's distance tells sounds apart by timbre, not by the things a preset's user
// turns in passing: a shipped sound with only its level, an effect's mix, its release or a
// nudge of its cutoff changed lies nearer to it than the library lets two presets lie.
TEST (FactoryAudition, TrivialVariantsLieWithinTheLeastDistance)
{
    struct Variant
    {
        const char* what;
        std::function<juce::ValueTree (const juce::ValueTree&)> make;
    };
    const std::vector<Variant> variants {
        { "Volume 4 dB up", [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") + 4.0); } },
        { "Volume 6 dB down", [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") - 6.0); } },
        { "reverb on at 30 %", [] (const auto& s) { return withValue (withValue (s, "ReverbState", 1.0), "ReverbMix", 30.0); } },
        { "delay on at 25 %", [] (const auto& s) { return withValue (withValue (s, "DelayState", 1.0), "DelayMix", 25.0); } },
        { "release doubled", [] (const auto& s) { return withValue (s, "AmpRelease", PresetAudition::valueOf (s, "AmpRelease") * 2.0); } },
        { "cutoff 10 % up", [] (const auto& s) { return withValue (s, "Filter1Cutoff", PresetAudition::valueOf (s, "Filter1Cutoff") * 1.1); } },
    };
    // A pad, a bass line, a lead, keys and a drum: the kinds whose phrases differ most.
    const std::vector<juce::String> originals { "BANK B/Warm Pad", "BANK A/Acid Line", "BANK A/Square Lead",
                                                "BANK B/Electric Piano", "Night Circuits/Noise Snare" };

    struct Case
    {
        juce::String name;
        juce::ValueTree state;
        std::vector<juce::String> categories;
        std::vector<double> fingerprint;
    };
    std::vector<Case> cases;
    for (const auto& original : originals)
    {
        const auto file = juce::File (PEXIS_FACTORY_PRESETS_DIR).getChildFile (original + ".pexset");
        const auto state = PresetAudition::stateFor (file);
        ASSERT_TRUE (state.isValid()) << original;
        cases.push_back ({ original, state, PresetAudition::categoriesOf (file), {} });
        for (const auto& variant : variants)
            cases.push_back ({ original + ", " + variant.what, variant.make (state), cases.back().categories, {} });
    }

    onWorkers (cases.size(), [&] (juce::AudioPluginInstance& plugin, std::size_t index)
    {
        auto& c = cases[index];
        const auto phrase = PresetAudition::ownPhrase (c.categories, PresetAudition::isMono (c.state), kRate);
        c.fingerprint = PresetAudition::fingerprint (renderOn (plugin, c.state, phrase), kRate);
    });

    const auto stride = variants.size() + 1;
    for (std::size_t o = 0; o < cases.size(); o += stride)
        for (std::size_t v = o + 1; v < o + stride; ++v)
        {
            const auto d = PresetAudition::distance (cases[o].fingerprint, cases[v].fingerprint);
            std::printf ("%-50s %.2f dB\n", cases[v].name.toRawUTF8(), d);
            EXPECT_LT (d, kFingerprintDistanceDb) << cases[v].name << ": fingerprint distance from the original, dB";
        }
}
