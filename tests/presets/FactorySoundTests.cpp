#include "processor/PexisProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <cmath>

/*  Every shipped sound, rendered through the real processor and engine with a short phrase
    over a playing 120 BPM transport: it must be audible, finite and stay under the ceiling. */

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double bpm = 120.0;

// Peak ceiling for any shipped sound, in full-scale units: 0 dBFS, even with the phrase's
// four-note chord stacked on a unison pad.
constexpr float peakCeiling = 1.0f;
// Quietest acceptable level over the phrase: -45 dBFS RMS is clearly audible.
constexpr float rmsFloor = 0.0056f;

struct PlayingHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / sampleRate * bpm / 60.0);
        return info;
    }

    int64_t samples = 0;
};

struct Note
{
    double start, length; // seconds
    int note;
};

struct Rendered
{
    std::vector<float> left;
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};

Rendered render (PexisProcessor& processor, const std::vector<Note>& notes, double seconds)
{
    PlayingHead head;
    processor.setPlayHead (&head);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    Rendered result;
    double sum = 0.0;
    const auto total = (int64_t) (seconds * sampleRate);

    for (int64_t done = 0; done < total; done += blockSize)
    {
        midi.clear();

        for (const auto& n : notes)
        {
            const auto on = (int64_t) (n.start * sampleRate);
            const auto off = (int64_t) ((n.start + n.length) * sampleRate);
            if (on >= done && on < done + blockSize)
                midi.addEvent (juce::MidiMessage::noteOn (1, n.note, (juce::uint8) 100), (int) (on - done));
            if (off >= done && off < done + blockSize)
                midi.addEvent (juce::MidiMessage::noteOff (1, n.note), (int) (off - done));
        }

        buffer.clear();
        processor.processBlock (buffer, midi);
        head.samples += blockSize;

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* data = buffer.getReadPointer (ch);
            for (int i = 0; i < blockSize; ++i)
            {
                result.finite = result.finite && std::isfinite (data[i]);
                result.peak = std::max (result.peak, std::abs (data[i]));
                sum += (double) data[i] * data[i];
                if (ch == 0)
                    result.left.push_back (data[i]);
            }
        }
    }

    result.rms = std::sqrt (sum / (double) (2 * total));
    processor.setPlayHead (nullptr);
    return result;
}

// A bass-register riff, then a held chord: every kind of sound gets notes to play and a sustain.
const std::vector<Note> phrase { { 0.0, 0.2, 36 }, { 0.25, 0.2, 36 }, { 0.5, 0.2, 43 }, { 0.75, 0.2, 46 },
                                 { 1.0, 1.0, 48 }, { 1.0, 1.0, 55 },  { 1.0, 1.0, 60 }, { 1.0, 1.0, 63 } };
} // namespace

TEST (FactorySounds, EveryShippedSoundIsAudibleFiniteAndUnderTheCeiling)
{
    PexisProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    auto* manager = processor.getPresetManager();
    ASSERT_NE (manager, nullptr);

    std::vector<Preset*> factory;
    for (auto& preset : manager->presets)
        if (preset->kind == factoryPresetKind)
            factory.push_back (preset.get());
    ASSERT_FALSE (factory.empty());

    for (auto* preset : factory)
    {
        manager->loadPreset (preset);
        ASSERT_EQ (manager->loadedPreset.load(), preset);
        render (processor, {}, 0.1); // the reset the load asked for runs here

        const auto result = render (processor, phrase, 3.0);
        EXPECT_TRUE (result.finite) << preset->name;
        EXPECT_GT (result.rms, rmsFloor) << preset->name;
        EXPECT_LE (result.peak, peakCeiling) << preset->name;
    }
}

// The default sound is a motion-sequenced bass: one held note swells and dips sixteenth by
// sixteenth with the sequencer on, and holds steady with it off.
TEST (FactorySounds, BassSequenceMovesWithTheSequencer)
{
    PexisProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    auto* manager = processor.getPresetManager();
    ASSERT_EQ (manager->getLoadedPresetName(), "BASS SEQUENCE");

    // Level of each sixteenth (6000 samples at 120 BPM) of a note held for two bars, leaving
    // out the first beat, where the envelopes still move.
    auto sixteenthSpread = [&]
    {
        render (processor, {}, 0.1);
        const auto result = render (processor, { { 0.0, 4.0, 36 } }, 4.0);
        const int sixteenth = (int) (sampleRate * 60.0 / bpm / 4.0);
        double quietest = 1.0e9, loudest = 0.0;

        for (size_t start = (size_t) (4 * sixteenth); start + (size_t) sixteenth <= (size_t) (3.5 * sampleRate);
             start += (size_t) sixteenth)
        {
            double sum = 0.0;
            for (size_t i = start; i < start + (size_t) sixteenth; ++i)
                sum += (double) result.left[i] * result.left[i];
            const auto rms = std::sqrt (sum / sixteenth);
            quietest = std::min (quietest, rms);
            loudest = std::max (loudest, rms);
        }

        return loudest / std::max (quietest, 1.0e-9);
    };

    const auto sequenced = sixteenthSpread();

    auto* state = processor.parameters.getParameter ("MotionSeqState");
    ASSERT_NE (state, nullptr);
    state->setValueNotifyingHost (0.0f);
    const auto steady = sixteenthSpread();

    EXPECT_GT (sequenced, 1.6) << "loudest over quietest sixteenth with the sequencer on";
    EXPECT_LT (steady, 1.2) << "and with it off";
}
