#include "e2e/HostedPexis.h"
#include "e2e/PresetAudition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    - No two presets lie nearer than a set distance on time-resolved fingerprints of the same
      material: the held chord and a common line every preset plays, and the own phrase where
      two presets share it. What two sounds do over time (attack, decay, a sweep, steps) counts
      beside their colour; their level does not.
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
// Nearest allowed distance on the time-resolved fingerprints of the chord, the common line and
// the own phrase, dB (see PresetAudition::timeDistance: the RMS over the sounding frames and 24
// mel bands of two renders' level difference, each render's level taken from its loudest frame).
// A level trim lies at 0. One knob nudged on a shipped sound (cutoff 10 or 25 % up, reverb 30 % or
// delay 25 % on, release doubled, 30 ms more attack, 10 cents of detune) lies 0.2..7.4 dB from it,
// half of such nudges under 2.3: a resonant line moves most, a held pad least. A knob turned to
// another sound (the other oscillator shape, an octave up, the cutoff two octaves down, 400 ms more
// attack) lies 4.45 dB or more away. The nearest neighbours of the library's presets, when the
// gate was set, lay at least 2.28 dB apart, 1 % of them within 3.28, 5 % within 4.27, half within
// 6.9. The least distance lies under every other-sound change, over half the nudges, and takes
// the library's closest 1 %: pairs a player hears as one preset with a knob moved.
constexpr double kTimeDistanceDb = 3.3;

// The held chord every preset plays: long enough for the slowest pad's attack, then released
// into its tail. Stepping is judged on its held part, after the first half second.
constexpr double kChordHeldSeconds = 3.0;
const std::vector<int> kChordNotes { 48, 55, 60, 63 };
// Both hands, struck as hard as a keyboard strikes: the chord that asks most of the headroom.
// Its true peak, the phrase's and the chord's BS.1770 loudness are shown in the table.
const std::vector<int> kTwoHandNotes { 48, 52, 55, 60, 64, 67, 72 };
constexpr int kTwoHandVelocity = 127;
constexpr double kTwoHandHeldSeconds = 2.0;

struct Audition
{
    juce::File file;
    juce::String name; // "Pack/Preset"
    std::vector<juce::String> categories;
    bool steps = false; // an arpeggio or sequence
    PresetAudition::Levels chord, phrase;
    double twoHandTruePeakDb = -200.0, phraseTruePeakDb = -200.0;
    PresetAudition::Loudness chordLoudness;
    bool isShort = false; // a drum, or a sound whose level dies while its key is held
    juce::String loudnessGroup; // "sustained", or the short sound's first category
    double dcDb = -200.0;
    std::vector<double> fingerprint;
    double movementOn = 0.0, movementOff = 0.0;
    int nearest = -1;
    double nearestDistance = 1.0e9;
    // Time-resolved fingerprints on the held chord, the common line and the preset's own phrase;
    // two own phrases are the same material only where their keys match.
    PresetAudition::TimeFingerprint chordPrint, linePrint, phrasePrint;
    juce::String phraseKey;
    int nearestInTime = -1;
    double nearestTimeDistance = 1.0e9;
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
            (*static_cast<Callable*> (callable))();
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
        threads.emplace_back (
            [&]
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

std::vector<float> renderOn (juce::AudioPluginInstance& plugin, const juce::ValueTree& state,
                             const PresetAudition::Phrase& phrase)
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
    const auto hash =
        std::hash<std::string_view> {}(std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()));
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
    const auto key =
        std::hash<std::string> {}((module + digestOf (preset) + " with true peaks and BS.1770 loudness").toStdString());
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
    fields.addArray ({ juce::String (a.dcDb, 6), juce::String (a.movementOn, 6), juce::String (a.movementOff, 6),
                       juce::String (a.twoHandTruePeakDb, 6), juce::String (a.phraseTruePeakDb, 6),
                       juce::String (a.chordLoudness.integratedLufs, 6),
                       juce::String (a.chordLoudness.shortTermMaxLufs, 6) });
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
    if (fields.size() < 16)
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
    a.twoHandTruePeakDb = fields[i++].getDoubleValue();
    a.phraseTruePeakDb = fields[i++].getDoubleValue();
    a.chordLoudness.integratedLufs = fields[i++].getDoubleValue();
    a.chordLoudness.shortTermMaxLufs = fields[i++].getDoubleValue();
    a.fingerprint.clear();
    while (i < fields.size())
        a.fingerprint.push_back (fields[i++].getDoubleValue());
    return true;
}

// The time-resolved fingerprints beside an entry's figures, as the floats they are.
juce::File printsEntry (const juce::File& entry)
{
    return entry == juce::File() ? juce::File() : entry.withFileExtension ("prints");
}

void storePrints (const Audition& a, const juce::File& entry)
{
    if (entry == juce::File())
        return;
    juce::MemoryOutputStream out;
    for (const auto* print : { &a.chordPrint, &a.linePrint, &a.phrasePrint })
    {
        out.writeInt ((int) print->levels.size());
        out.write (print->levels.data(), print->levels.size() * sizeof (float));
    }
    entry.replaceWithData (out.getData(), out.getDataSize());
}

bool recallPrints (Audition& a, const juce::File& entry)
{
    juce::MemoryBlock bytes;
    if (! entry.existsAsFile() || ! entry.loadFileAsData (bytes))
        return false;
    juce::MemoryInputStream in (bytes, false);
    for (auto* print : { &a.chordPrint, &a.linePrint, &a.phrasePrint })
    {
        const auto count = in.readInt();
        if (count <= 0 || (juce::int64) count * (juce::int64) sizeof (float) > in.getNumBytesRemaining())
            return false;
        print->levels.resize ((std::size_t) count);
        in.read (print->levels.data(), count * (int) sizeof (float));
    }
    return true;
}

// Presets whose own phrases are the same MIDI: the same line, the chord or none, MPE or plain.
juce::String phraseKeyOf (const std::vector<juce::String>& categories, bool mono)
{
    juce::String key;
    for (const auto note : PresetAudition::ownLineNotes (categories))
        key << note << " ";
    return key + (mono ? "mono" : "poly") + (has (categories, "mpe") ? " mpe" : "");
}

// How far apart two presets sound on the material they share: the held chord, the common line
// and, where their own phrases are the same MIDI, those. The largest of the distances counts:
// two sounds a player tells apart on any of them are two sounds.
double timeDistance (const Audition& a, const Audition& b, double within = 1.0e9)
{
    auto d = PresetAudition::timeDistance (a.chordPrint, b.chordPrint, within);
    if (d < within)
        d = std::max (d, PresetAudition::timeDistance (a.linePrint, b.linePrint, within));
    if (a.phraseKey == b.phraseKey && d < within)
        d = std::max (d, PresetAudition::timeDistance (a.phrasePrint, b.phrasePrint, within));
    return d;
}

// Each preset's nearest other on the time-resolved fingerprints, on as many threads as the
// process may run on.
void findNearestInTime (std::vector<Audition>& auditions)
{
    std::atomic<std::size_t> next { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < workerCount(); ++w)
        threads.emplace_back (
            [&]
            {
                for (auto i = next++; i < auditions.size(); i = next++)
                {
                    auto& a = auditions[i];
                    for (std::size_t j = 0; j < auditions.size(); ++j)
                    {
                        if (j == i)
                            continue;
                        const auto d = timeDistance (a, auditions[j], a.nearestTimeDistance);
                        if (d < a.nearestTimeDistance)
                        {
                            a.nearestTimeDistance = d;
                            a.nearestInTime = (int) j;
                        }
                    }
                }
            });
    for (auto& thread : threads)
        thread.join();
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
        a.isShort = has (a.categories, "drum") || PresetAudition::valueOf (state, "AmpSustain") == 0.0;
        a.loudnessGroup = ! a.isShort            ? juce::String ("sustained")
                          : a.categories.empty() ? juce::String ("none")
                                                 : a.categories.front();
        a.steps = has (a.categories, "arpeggiator") || has (a.categories, "sequence")
                  || PresetAudition::valueOf (state, "ArpeggiatorState") != 0.0
                  || PresetAudition::valueOf (state, "MotionSeqState") != 0.0;
        a.phraseKey = phraseKeyOf (a.categories, PresetAudition::isMono (state));
        const auto entry = cacheEntry (cache, module, a.file);
        if (! recall (a, entry) || ! recallPrints (a, printsEntry (entry)))
            toRender.push_back (index);
    }

    const auto chord = PresetAudition::heldChord (kChordNotes, kChordHeldSeconds, 1.0, kRate);
    const auto twoHands = PresetAudition::heldChord (kTwoHandNotes, kTwoHandHeldSeconds, 1.0, kRate, kTwoHandVelocity);
    const auto commonLine = PresetAudition::commonLine (kRate);
    onWorkers (toRender.size(),
               [&] (juce::AudioPluginInstance& plugin, std::size_t job)
               {
                   auto& a = auditions[toRender[job]];
                   const auto state = PresetAudition::stateFor (a.file);
                   const auto chordOut = renderOn (plugin, state, chord);
                   const auto phraseOut =
                       renderOn (plugin, state,
                                 PresetAudition::ownPhrase (a.categories, PresetAudition::isMono (state), kRate));
                   a.chord = PresetAudition::measure (chordOut, kRate);
                   a.chordLoudness = PresetAudition::loudness (chordOut, kRate);
                   a.phrase = PresetAudition::measure (phraseOut, kRate);
                   a.dcDb = std::max (PresetAudition::dcDb (chordOut, kRate), PresetAudition::dcDb (phraseOut, kRate));
                   a.fingerprint = PresetAudition::fingerprint (phraseOut, kRate);
                   a.chordPrint = PresetAudition::timeFingerprint (chordOut, kRate);
                   a.phrasePrint = PresetAudition::timeFingerprint (phraseOut, kRate);
                   a.linePrint = PresetAudition::timeFingerprint (renderOn (plugin, state, commonLine), kRate);
                   a.phraseTruePeakDb = PresetAudition::truePeakDb (phraseOut);
                   a.twoHandTruePeakDb = PresetAudition::truePeakDb (renderOn (plugin, state, twoHands));
                   if (a.steps)
                   {
                       a.movementOn = PresetAudition::movement (chordOut, kRate, 0.5, kChordHeldSeconds);
                       a.movementOff = PresetAudition::movement (renderOn (plugin, withoutSteps (state), chord), kRate,
                                                                 0.5, kChordHeldSeconds);
                   }
                   store (a, cacheEntry (cache, module, a.file));
                   storePrints (a, printsEntry (cacheEntry (cache, module, a.file)));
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
    findNearestInTime (auditions);
}

// The loudness a preset is judged by: integrated over the chord for a sustained sound, its
// loudest 3 s for a short one.
double judgedLoudness (const Audition& a)
{
    return a.isShort ? a.chordLoudness.shortTermMaxLufs : a.chordLoudness.integratedLufs;
}

std::map<juce::String, double> loudnessMedians (const std::vector<Audition>& auditions)
{
    std::map<juce::String, std::vector<double>> groups;
    for (const auto& a : auditions)
        groups[a.loudnessGroup].push_back (judgedLoudness (a));
    std::map<juce::String, double> medians;
    for (const auto& [group, values] : groups)
        medians[group] = median (values);
    return medians;
}

void printTable (const std::vector<Audition>& auditions, double libraryMedian,
                 const std::map<juce::String, double>& medians)
{
    std::printf ("%-40s %7s %7s %7s %7s %7s %7s %7s %6s %6s  %s\n", "preset", "chordpk", "phrspk", "2handTP", "phrsTP",
                 "loud", "LUFS", "dc", "stepOn", "stepOff", "nearest (distance, dB)");
    for (const auto& a : auditions)
        std::printf ("%-40s %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %7.1f %6.2f %6.2f  %s (%.2f)\n", a.name.toRawUTF8(),
                     a.chord.peakDb, a.phrase.peakDb, a.twoHandTruePeakDb, a.phraseTruePeakDb, a.chord.loudnessDb,
                     judgedLoudness (a), a.dcDb, a.movementOn, a.movementOff,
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
    std::printf ("\nloudness on the chord: median %.1f dBFS, interquartile range %.1f ... %.1f (%.1f dB)",
                 libraryMedian, quantile (loudness, 0.25), quantile (loudness, 0.75),
                 quantile (loudness, 0.75) - quantile (loudness, 0.25));
    for (const auto& [group, groupMedian] : medians)
    {
        std::vector<double> groupLoudness;
        for (const auto& a : auditions)
            if (a.loudnessGroup == group)
                groupLoudness.push_back (judgedLoudness (a));
        std::printf ("\nBS.1770 loudness on the chord, %s (%zu): median %.1f LUFS, interquartile range %.1f ... %.1f, "
                     "all %.1f ... %.1f",
                     group.toRawUTF8(), groupLoudness.size(), groupMedian, quantile (groupLoudness, 0.25),
                     quantile (groupLoudness, 0.75), quantile (groupLoudness, 0.0), quantile (groupLoudness, 1.0));
    }
    std::printf ("\n");

    const auto closest =
        std::min_element (auditions.begin(), auditions.end(),
                          [] (const auto& x, const auto& y) { return x.nearestDistance < y.nearestDistance; });
    if (closest != auditions.end() && closest->nearest >= 0)
        std::printf ("closest pair: %s and %s, %.2f dB apart (the least allowed is %.2f)\n", closest->name.toRawUTF8(),
                     auditions[(std::size_t) closest->nearest].name.toRawUTF8(), closest->nearestDistance,
                     kFingerprintDistanceDb);
}
// The low tail of the nearest distances on the time-resolved fingerprints, and every pair
// nearer than `shownBelow`.
void printDistinctness (const std::vector<Audition>& auditions, double shownBelow)
{
    std::vector<double> nearest;
    for (const auto& a : auditions)
        nearest.push_back (a.nearestTimeDistance);
    std::printf ("\nnearest other preset on the time-resolved fingerprints, dB: least %.2f, 1 %% %.2f, 5 %% %.2f, "
                 "10 %% %.2f, 25 %% %.2f, median %.2f\n",
                 quantile (nearest, 0.0), quantile (nearest, 0.01), quantile (nearest, 0.05), quantile (nearest, 0.1),
                 quantile (nearest, 0.25), quantile (nearest, 0.5));
    for (const auto below : { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 })
        std::printf ("  %zu presets with a neighbour nearer than %.0f dB\n",
                     (std::size_t) std::count_if (nearest.begin(), nearest.end(), [&] (double d) { return d < below; }),
                     below);
    std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pairs;
    for (std::size_t i = 0; i < auditions.size(); ++i)
    {
        const auto j = auditions[i].nearestInTime;
        if (j >= 0 && auditions[i].nearestTimeDistance < shownBelow
            && (auditions[(std::size_t) j].nearestInTime != (int) i || (std::size_t) j > i))
            pairs.push_back ({ auditions[i].nearestTimeDistance, { i, (std::size_t) j } });
    }
    std::sort (pairs.begin(), pairs.end());
    for (const auto& [d, pair] : pairs)
    {
        const auto& a = auditions[pair.first];
        const auto& b = auditions[pair.second];
        std::printf ("  %.2f dB  %s ~ %s (chord %.2f, line %.2f, own phrase %s)\n", d, a.name.toRawUTF8(),
                     b.name.toRawUTF8(), PresetAudition::timeDistance (a.chordPrint, b.chordPrint),
                     PresetAudition::timeDistance (a.linePrint, b.linePrint),
                     a.phraseKey == b.phraseKey
                         ? juce::String (PresetAudition::timeDistance (a.phrasePrint, b.phrasePrint), 2).toRawUTF8()
                         : "not shared");
    }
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
    printTable (auditions, libraryMedian, loudnessMedians (auditions));
    printDistinctness (auditions, 2.0 * kTimeDistanceDb);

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
                << a.name << " sounds too like " << auditions[(std::size_t) a.nearest].name
                << ": fingerprint distance, dB";
        }
        if (a.steps)
        {
            EXPECT_GE (a.movementOn, kSteppingMovement) << a.name << ": movement on the held chord, dB a 32nd note";
            EXPECT_LT (a.movementOff, kSteppingMovement)
                << a.name << ": movement on the held chord with its arpeggiator and sequencer off, dB a 32nd note";
        }
    }

    for (const auto& a : auditions)
        if (a.nearestInTime >= 0)
        {
            EXPECT_GE (a.nearestTimeDistance, kTimeDistanceDb)
                << a.name << " sounds like " << auditions[(std::size_t) a.nearestInTime].name
                << " on the same chord and phrases: time-resolved fingerprint distance, dB";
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
        { "Volume 4 dB up",
          [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") + 4.0); } },
        { "Volume 6 dB down",
          [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") - 6.0); } },
        { "reverb on at 30 %",
          [] (const auto& s) { return withValue (withValue (s, "ReverbState", 1.0), "ReverbMix", 30.0); } },
        { "delay on at 25 %",
          [] (const auto& s) { return withValue (withValue (s, "DelayState", 1.0), "DelayMix", 25.0); } },
        { "release doubled",
          [] (const auto& s) { return withValue (s, "AmpRelease", PresetAudition::valueOf (s, "AmpRelease") * 2.0); } },
        { "cutoff 10 % up", [] (const auto& s)
          { return withValue (s, "Filter1Cutoff", PresetAudition::valueOf (s, "Filter1Cutoff") * 1.1); } },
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

    onWorkers (cases.size(),
               [&] (juce::AudioPluginInstance& plugin, std::size_t index)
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

// On the time-resolved fingerprints, a shipped sound trimmed in level is the same sound (the
// distance is nil), and one knob turned far enough that a player hears another sound lies beyond
// the least distance: another oscillator shape, an octave up, a slow attack, a dark filter.
TEST (FactoryAudition, TimeFingerprintSeparatesOtherSoundsNotLevels)
{
    struct Variant
    {
        const char* what;
        std::function<juce::ValueTree (const juce::ValueTree&)> make;
        bool sameSound;
    };
    auto octaveUp = [] (const juce::ValueTree& s)
    {
        auto copy = s;
        for (const char* id : { "Osc1Octave", "Osc2Octave", "Osc3Octave" })
            copy = withValue (copy, id, std::min (2.0, PresetAudition::valueOf (s, id) + 1.0));
        return copy;
    };
    const std::vector<Variant> variants {
        { "Volume 6 dB down",
          [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") - 6.0); }, true },
        { "Volume 4 dB up",
          [] (const auto& s) { return withValue (s, "Volume", PresetAudition::valueOf (s, "Volume") + 4.0); }, true },
        { "both oscillators another shape",
          [] (const auto& s)
          {
              auto copy = s;
              for (const char* id : { "Osc1Waveform", "Osc2Waveform" })
              {
                  const auto w = PresetAudition::valueOf (s, id);
                  copy = withValue (copy, id, w < 0.5 ? 1.0 : 0.0);
              }
              return copy;
          },
          false },
        { "an octave up", octaveUp, false },
        { "attack 400 ms slower",
          [] (const auto& s) { return withValue (s, "AmpAttack", PresetAudition::valueOf (s, "AmpAttack") + 400.0); },
          false },
        { "cutoff two octaves down",
          [] (const auto& s)
          { return withValue (s, "Filter1Cutoff", PresetAudition::valueOf (s, "Filter1Cutoff") / 4.0); },
          false },
    };
    const std::vector<juce::String> originals { "BANK B/Warm Pad", "BANK A/Acid Line", "BANK A/Square Lead",
                                                "BANK B/Electric Piano" };

    struct Case
    {
        juce::String name;
        juce::ValueTree state;
        Audition prints;
        bool sameSound = true;
    };
    std::vector<Case> cases;
    for (const auto& original : originals)
    {
        const auto file = juce::File (PEXIS_FACTORY_PRESETS_DIR).getChildFile (original + ".pexset");
        const auto state = PresetAudition::stateFor (file);
        ASSERT_TRUE (state.isValid()) << original;
        Audition prints;
        prints.categories = PresetAudition::categoriesOf (file);
        prints.phraseKey = phraseKeyOf (prints.categories, PresetAudition::isMono (state));
        cases.push_back ({ original, state, prints });
        for (const auto& variant : variants)
            cases.push_back ({ original + ", " + variant.what, variant.make (state), prints, variant.sameSound });
    }

    const auto chord = PresetAudition::heldChord (kChordNotes, kChordHeldSeconds, 1.0, kRate);
    const auto commonLine = PresetAudition::commonLine (kRate);
    onWorkers (cases.size(),
               [&] (juce::AudioPluginInstance& plugin, std::size_t index)
               {
                   auto& c = cases[index];
                   const auto own =
                       PresetAudition::ownPhrase (c.prints.categories, PresetAudition::isMono (c.state), kRate);
                   c.prints.chordPrint = PresetAudition::timeFingerprint (renderOn (plugin, c.state, chord), kRate);
                   c.prints.linePrint = PresetAudition::timeFingerprint (renderOn (plugin, c.state, commonLine), kRate);
                   c.prints.phrasePrint = PresetAudition::timeFingerprint (renderOn (plugin, c.state, own), kRate);
               });

    const auto stride = variants.size() + 1;
    for (std::size_t o = 0; o < cases.size(); o += stride)
        for (std::size_t v = o + 1; v < o + stride; ++v)
        {
            const auto d = timeDistance (cases[o].prints, cases[v].prints);
            std::printf ("%-55s %.2f dB\n", cases[v].name.toRawUTF8(), d);
            if (cases[v].sameSound)
                EXPECT_LT (d, 0.05) << cases[v].name << ": time-resolved distance from the original, dB";
            else
                EXPECT_GE (d, kTimeDistanceDb) << cases[v].name << ": time-resolved distance from the original, dB";
        }
}

namespace
{
// A setting is heard when putting it back to its default changes the render by at least this
// much: the difference's energy against the whole render's, on the phrase or on the chord.
constexpr double kHeardDb = -60.0;

struct SettingsAudition
{
    juce::String name;
    juce::ValueTree state;
    PresetAudition::Phrase material[2]; // the exercising phrase, the held chord
    std::vector<float> reference[2];
    double referenceEnergy[2] = { 0.0, 0.0 };
    std::vector<PresetAudition::SettingGroup> groups;
    std::vector<double> heardDb; // per group: the larger of the two materials' changes
    double repeatDb = -200.0;    // the phrase played twice on fresh instances
};

double relativeDb (double difference, double reference)
{
    return difference > 0.0 && reference > 0.0 ? 10.0 * std::log10 (difference / reference) : -200.0;
}

// The settings check's presets: with PEXIS_AUDITION_EVERY_PRESET set, the whole library (a sound
// designer's run: about half an hour on four cores, as every render needs an instance of its
// own); otherwise `named` and, with a `stride`, every `stride`-th preset of the sorted library
// (so every pack).
std::vector<juce::File> settingsCheckPresets (std::size_t stride, const std::vector<juce::String>& named)
{
    const auto all = factoryPresetFiles();
    const auto* every = std::getenv ("PEXIS_AUDITION_EVERY_PRESET");
    if (every != nullptr && *every != 0)
        return all;
    std::vector<juce::File> chosen;
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        const auto name = all[i].getParentDirectory().getFileName() + "/" + all[i].getFileNameWithoutExtension();
        if ((stride > 0 && i % stride == 0) || std::find (named.begin(), named.end(), name) != named.end())
            chosen.push_back (all[i]);
    }
    return chosen;
}
} // namespace

// Every setting a preset holds away from the default is heard: the preset played with that
// setting (or that route, or its sequencer's steps) put back to the default sounds different, on
// material that reaches it (pressure and slide for a route of theirs, the mod wheel, a bend).
// Each render runs on a fresh instance, so two plays of the same state are bit for bit the same,
// and a change shows however small; a render ends as soon as its change is plainly heard.
TEST (FactoryAudition, EverySettingIsHeard)
{
    // The presets whose ring, ring route or pressure route once did nothing.
    const std::vector<juce::String> mended { "Pressure Points/Ring Press Lead",     "Pressure Points/Bent Ring Bell",
                                             "Pressure Points/Struck Pipe Ring",    "Pressure Points/Pressed Gong",
                                             "Pressure Points/Tritone Chime Press", "Pressure Points/Held Bell Pad",
                                             "Plucks and Mallets/Thumb Kalimba",    "Plucks and Mallets/Kalimba Bass",
                                             "Plucks and Mallets/Kalimba Ripple",   "MPE/Wobble Pressure" };
    // CI hears the mended presets; PEXIS_SETTINGS_STRIDE=12 adds every twelfth of the library.
    const auto* stride = std::getenv ("PEXIS_SETTINGS_STRIDE");
    const auto files = settingsCheckPresets (stride != nullptr ? (std::size_t) std::atoi (stride) : 0, mended);

    std::vector<SettingsAudition> auditions;
    for (const auto& file : files)
    {
        auto& a = auditions.emplace_back();
        a.name = file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension();
        a.state = PresetAudition::stateFor (file);
        ASSERT_TRUE (a.state.isValid()) << a.name;
        a.material[0] = PresetAudition::exercisingPhrase (PresetAudition::categoriesOf (file), a.state, kRate);
        a.material[1] = PresetAudition::heldChord (kChordNotes, kChordHeldSeconds, 1.0, kRate);
        a.groups = PresetAudition::nonDefaultSettings (a.state);
        a.heardDb.assign (a.groups.size(), -200.0);
    }

    // The references, and the phrase once more to show that a play repeats bit for bit.
    onWorkers (auditions.size() * 2,
               [&] (juce::AudioPluginInstance& plugin, std::size_t job)
               {
                   auto& a = auditions[job / 2];
                   const auto m = job % 2;
                   a.reference[m] = renderOn (plugin, a.state, a.material[m]);
                   a.referenceEnergy[m] =
                       PresetAudition::differenceOf (a.reference[m], std::vector<float> (a.reference[m].size())).difference;
               });
    onWorkers (auditions.size(),
               [&] (juce::AudioPluginInstance& plugin, std::size_t job)
               {
                   auto& a = auditions[job];
                   const auto d =
                       PresetAudition::differenceOf (renderOn (plugin, a.state, a.material[0]), a.reference[0]);
                   a.repeatDb = relativeDb (d.difference, d.reference);
               });

    // A preset with a random source (a random LFO, a random arpeggio or sequence) seeds it anew in
    // each instance, so no two plays of it match; it is left out here, and listed.
    for (const auto& a : auditions)
        if (a.repeatDb > -200.0)
            std::printf ("left out, two plays differ by %.1f dB: %s\n", a.repeatDb, a.name.toRawUTF8());

    // Each group against each material, the chord only where the phrase did not hear it.
    struct Job
    {
        std::size_t audition, group;
    };
    for (int m = 0; m < 2; ++m)
    {
        std::vector<Job> jobs;
        for (std::size_t i = 0; i < auditions.size(); ++i)
            for (std::size_t g = 0; g < auditions[i].groups.size(); ++g)
                if (auditions[i].heardDb[g] < kHeardDb && auditions[i].repeatDb == -200.0)
                    jobs.push_back ({ i, g });
        onWorkers (jobs.size(),
                   [&] (juce::AudioPluginInstance& plugin, std::size_t index)
                   {
                       auto& a = auditions[jobs[index].audition];
                       const auto& reference = a.reference[m];
                       const auto heardEnergy = a.referenceEnergy[m] * std::pow (10.0, kHeardDb / 10.0);
                       double difference = 0.0;
                       std::size_t compared = 0;
                       HostedPexis::restoreComponentState (
                           plugin, PresetAudition::stateBlockOf (
                                       PresetAudition::withDefaults (a.state, a.groups[jobs[index].group])));
                       PresetAudition::play (plugin, a.material[m], kRate, kBlock,
                                             [&] (const std::vector<float>& out)
                                             {
                                                 for (; compared < std::min (out.size(), reference.size()); ++compared)
                                                 {
                                                     const auto x =
                                                         (double) out[compared] - (double) reference[compared];
                                                     difference += x * x;
                                                 }
                                                 return difference >= heardEnergy && heardEnergy > 0.0;
                                             });
                       auto& heard = a.heardDb[jobs[index].group];
                       heard = std::max (heard, relativeDb (difference, a.referenceEnergy[m]));
                   });
    }

    std::size_t groupCount = 0;
    for (const auto& a : auditions)
    {
        if (a.repeatDb > -200.0)
            continue;
        groupCount += a.groups.size();
        for (std::size_t g = 0; g < a.groups.size(); ++g)
        {
            if (a.heardDb[g] < kHeardDb)
                std::printf ("unheard: %-40s %-24s %7.1f dB\n", a.name.toRawUTF8(), a.groups[g].name.toRawUTF8(),
                             a.heardDb[g]);
            EXPECT_GE (a.heardDb[g], kHeardDb)
                << a.name << ": " << a.groups[g].name << " put back to its default changes the render by this much, dB";
        }
    }
    std::printf ("%zu presets, %zu settings checked\n", auditions.size(), groupCount);
}

// A drum hit rings for as long as its amp envelope lets it: nothing after the voice (a crusher's
// last step, a gate) cuts it down to its first milliseconds, a click. Each drum is struck once
// and its ring measured from its loudest 5 ms down to 40 dB under it.
TEST (FactoryAudition, EveryDrumHitRingsOut)
{
    struct Drum
    {
        juce::String name;
        juce::ValueTree state;
        double decayMs = 0.0, ringMs = 0.0;
    };
    std::vector<Drum> drums;
    for (const auto& file : factoryPresetFiles())
        if (has (PresetAudition::categoriesOf (file), "drum"))
        {
            const auto state = PresetAudition::stateFor (file);
            drums.push_back ({ file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension(),
                               state, PresetAudition::valueOf (state, "AmpDecay") });
        }
    ASSERT_GE (drums.size(), 40u);

    PresetAudition::Phrase hit;
    hit.events.push_back ({ 0, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127) });
    hit.events.push_back ({ (int64_t) (0.2 * kRate), juce::MidiMessage::noteOff (1, 38) });
    hit.frames = (int64_t) (1.5 * kRate);

    onWorkers (drums.size(),
               [&] (juce::AudioPluginInstance& plugin, std::size_t index)
               {
                   auto& d = drums[index];
                   const auto out = renderOn (plugin, d.state, hit);
                   const auto window = (std::size_t) (0.005 * kRate);
                   std::vector<double> levels;
                   for (std::size_t start = 0; start + window <= out.size() / 2; start += window)
                   {
                       double sum = 0.0;
                       for (auto i = 2 * start; i < 2 * (start + window); ++i)
                           sum += (double) out[i] * out[i];
                       levels.push_back (sum);
                   }
                   const auto loudest = std::max_element (levels.begin(), levels.end());
                   const auto last =
                       std::find_if (levels.rbegin(), levels.rend(), [&] (double l) { return l >= *loudest * 1.0e-4; });
                   d.ringMs = (double) ((levels.rend() - last) - (loudest - levels.begin())) * 5.0;
               });

    for (const auto& d : drums)
    {
        std::printf ("%-40s decay %6.0f ms, rings %6.0f ms\n", d.name.toRawUTF8(), d.decayMs, d.ringMs);
        EXPECT_GE (d.ringMs, 0.5 * std::min (d.decayMs, 400.0)) << d.name << ": ring after the loudest 5 ms, ms";
    }
}

// The true-peak reading finds the peak between the samples: a sine at a quarter of the rate
// sampled 45 degrees off its crests reads 3 dB under its true peak sample by sample.
TEST (FactoryAudition, TruePeakReadsBetweenTheSamples)
{
    struct Case
    {
        double hz, phase, amplitude, truePeakDb;
    };
    for (const auto& c :
         { Case { kRate / 4.0, juce::MathConstants<double>::pi / 4.0, 1.0, 0.0 }, Case { kRate / 4.0, 0.0, 0.5, -6.02 },
           Case { 997.0, 0.3, 0.25, -12.04 }, Case { 15000.0, 1.0, 0.8, -1.94 } })
    {
        // Faded in and out over 10 ms, as a played note is.
        std::vector<float> interleaved;
        constexpr int length = 4800, fade = 480;
        for (int i = 0; i < length; ++i)
        {
            const auto edge = std::min (1.0, (double) std::min (i, length - 1 - i) / fade);
            const auto x = (float) (edge * c.amplitude
                                    * std::sin (2.0 * juce::MathConstants<double>::pi * c.hz * i / kRate + c.phase));
            interleaved.push_back (x);
            interleaved.push_back (0.5f * x);
        }
        EXPECT_NEAR (PresetAudition::truePeakDb (interleaved), c.truePeakDb, 0.15) << c.hz << " Hz";
    }
}

// The loudness reading follows BS.1770: a 1 kHz tone at -20 dBFS in both channels reads -20 LUFS,
// in one channel 3 dB less, at 40 Hz 6.3 dB less (the high-pass at 38 Hz, and the 0.69 dB the
// shelf adds at 1 kHz that the reading takes back everywhere). A one-second
// tone in six seconds of silence: the silence is gated out of the integrated reading, but the six
// 400 ms blocks that straddle the tone's ends pass the gate and pull it down 1.14 LU; the 3 s
// window holding the tone reads it 4.77 LU down.
TEST (FactoryAudition, LoudnessFollowsBs1770)
{
    struct Case
    {
        double hz, rightGain, fromSeconds, toSeconds, integratedLufs, shortTermMaxLufs;
    };
    for (const auto& c :
         { Case { 1000.0, 1.0, 0.0, 6.0, -20.0, -20.0 }, Case { 1000.0, 0.0, 0.0, 6.0, -23.01, -23.01 },
           Case { 40.0, 1.0, 0.0, 6.0, -26.26, -26.26 }, Case { 1000.0, 1.0, 1.0, 2.0, -21.14, -24.77 } })
    {
        std::vector<float> interleaved;
        for (int i = 0; i < (int) (6.0 * kRate); ++i)
        {
            const auto t = (double) i / kRate;
            const auto x = t >= c.fromSeconds && t < c.toSeconds
                               ? (float) (0.1 * std::sin (2.0 * juce::MathConstants<double>::pi * c.hz * t))
                               : 0.0f;
            interleaved.push_back (x);
            interleaved.push_back ((float) c.rightGain * x);
        }
        const auto reading = PresetAudition::loudness (interleaved, kRate);
        EXPECT_NEAR (reading.integratedLufs, c.integratedLufs, 0.05) << c.hz << " Hz from " << c.fromSeconds << " s";
        EXPECT_NEAR (reading.shortTermMaxLufs, c.shortTermMaxLufs, 0.05) << c.hz << " Hz from " << c.fromSeconds << " s";
    }
}

// The time-resolved fingerprint's distance ignores level and what lies far under the sound, and
// hears colour, envelope and register: a line of eight decaying harmonic notes against variants
// of it. The figures are the distance's own on these signals, so a change of its frames, bands,
// floor or normalisation shows.
TEST (FactoryAudition, TimeFingerprintHearsColourEnvelopeAndRegisterNotLevel)
{
    struct Tone
    {
        double gain = 0.3, rolloff = 1.0, decaySeconds = 0.15, transpose = 1.0, hissDb = -200.0;
    };
    auto render = [] (const Tone& t)
    {
        const double pitches[] = { 220.0, 261.6, 329.6, 392.0, 440.0, 392.0, 329.6, 261.6 };
        const auto noteFrames = (int) (0.25 * kRate);
        juce::Random random (7);
        std::vector<float> interleaved;
        for (const auto hz : pitches)
            for (int i = 0; i < noteFrames; ++i)
            {
                const auto time = (double) i / kRate;
                double x = 0.0;
                for (int h = 1; h * hz * t.transpose < 0.45 * kRate && h <= 40; ++h)
                    x += std::sin (2.0 * juce::MathConstants<double>::pi * h * hz * t.transpose * time)
                         / std::pow ((double) h, t.rolloff);
                const auto envelope = std::min (1.0, time / 0.003) * std::exp (-time / t.decaySeconds);
                const auto sample = (float) (t.gain * envelope * x
                                             + std::pow (10.0, t.hissDb / 20.0) * (random.nextDouble() * 2.0 - 1.0));
                interleaved.push_back (sample);
                interleaved.push_back (sample);
            }
        return interleaved;
    };

    struct Case
    {
        const char* what;
        Tone tone;
        double atLeastDb, belowDb;
    };
    const auto reference = PresetAudition::timeFingerprint (render ({}), kRate);
    for (const auto& c : { Case { "12 dB down", { 0.075 }, 0.0, 0.01 }, Case { "6 dB up", { 0.6 }, 0.0, 0.01 },
                           Case { "hiss 80 dB under it", { 0.3, 1.0, 0.15, 1.0, -80.0 }, 0.0, 0.5 },
                           Case { "darker (harmonics falling as 1/n^2)", { 0.3, 2.0 }, 4.0, 100.0 },
                           Case { "held (no decay)", { 0.3, 1.0, 100.0 }, 4.0, 100.0 },
                           Case { "an octave up", { 0.3, 1.0, 0.15, 2.0 }, 4.0, 100.0 } })
    {
        const auto d =
            PresetAudition::timeDistance (reference, PresetAudition::timeFingerprint (render (c.tone), kRate));
        std::printf ("%-40s %.2f dB\n", c.what, d);
        EXPECT_GE (d, c.atLeastDb) << c.what;
        EXPECT_LT (d, c.belowDb) << c.what;
    }
}
