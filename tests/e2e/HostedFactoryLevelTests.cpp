#include "e2e/PresetAudition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

/*
    Every factory preset, played through the built module, sits in level with the library: a
    held four-note chord and a line in the preset's own range (over a running transport, so
    sequencer and arpeggiator presets step) stay below -1 dBFS, and the chord's loudness lies
    within 4 dB of the library's median, so switching presets never jumps the level by much or
    clips the host's bus.
*/
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kPeakCeilingDb = -1.0;
constexpr double kLoudnessSpreadDb = 4.0;

struct Audition
{
    juce::String name;
    PresetAudition::Levels chord, phrase;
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

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}
} // namespace

TEST (HostedFactoryLevels, EveryFactoryPresetStaysBelowFullScaleAndNearTheLibrarysLoudness)
{
    const auto files = factoryPresetFiles();
    ASSERT_GE (files.size(), 41u);

    // Held long enough for the slowest pad's attack, then released into its tail.
    const auto chord = PresetAudition::heldChord ({ 48, 55, 60, 63 }, 3.0, 1.0, kRate);

    std::vector<Audition> auditions;
    for (const auto& file : files)
    {
        const auto state = PresetAudition::stateBlockFor (file);
        ASSERT_GT (state.getSize(), 0u) << file.getFullPathName();
        const auto phrase = PresetAudition::line (PresetAudition::ownLineNotes (PresetAudition::categoriesOf (file)), 1.0, kRate);

        Audition audition { file.getParentDirectory().getFileName() + "/" + file.getFileNameWithoutExtension(), {}, {} };
        const auto chordOut = PresetAudition::render (state, chord, kRate, kBlock);
        const auto phraseOut = PresetAudition::render (state, phrase, kRate, kBlock);
        ASSERT_FALSE (chordOut.empty() || phraseOut.empty());
        audition.chord = PresetAudition::measure (chordOut, kRate);
        audition.phrase = PresetAudition::measure (phraseOut, kRate);
        auditions.push_back (audition);
    }

    std::vector<double> loudness;
    for (const auto& a : auditions)
        loudness.push_back (a.chord.loudnessDb);
    const auto libraryMedian = median (loudness);

    std::printf ("%-36s %12s %12s %12s %10s\n", "preset", "chord peak", "phrase peak", "loudness", "clipped");
    for (const auto& a : auditions)
        std::printf ("%-36s %12.1f %12.1f %12.1f %10lld\n", a.name.toRawUTF8(), a.chord.peakDb, a.phrase.peakDb,
                     a.chord.loudnessDb, (long long) (a.chord.clipped + a.phrase.clipped));
    std::sort (loudness.begin(), loudness.end());
    std::printf ("median loudness %.1f dBFS, interquartile %.1f ... %.1f\n", libraryMedian,
                 loudness[loudness.size() / 4], loudness[loudness.size() * 3 / 4]);

    for (const auto& a : auditions)
    {
        EXPECT_TRUE (a.chord.finite && a.phrase.finite) << a.name;
        EXPECT_LE (a.chord.peakDb, kPeakCeilingDb) << a.name << ": peak on the chord, dBFS";
        EXPECT_LE (a.phrase.peakDb, kPeakCeilingDb) << a.name << ": peak on its phrase, dBFS";
        EXPECT_NEAR (a.chord.loudnessDb, libraryMedian, kLoudnessSpreadDb) << a.name << ": loudness on the chord, dBFS";
    }
}
