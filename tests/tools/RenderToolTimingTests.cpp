#include <gtest/gtest.h>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

/*
    pexis_render sends every MIDI event at its own frame, so a MIDI file whose bend, pedal,
    pressure and controllers keep moving renders the same samples at every block size. The file
    is the measurement a musician makes: two 6-note chords at 48 kHz, the first on the master
    channel under a pitch bend every 30 ms, the mod wheel, channel pressure and the sustain pedal
    (released after the note-offs); the second one note per member channel, each with its own
    bend, pressure and timbre. A host that moved every controller to its block's start made the
    renders at 4096 and 512 frames differ by several dB above full scale.
*/
namespace
{
constexpr double kRate = 48000.0;

// At 120 BPM and 960 ticks per quarter note: 1920 ticks a second.
juce::MidiFile movingControllers()
{
    juce::MidiMessageSequence track;
    const auto at = [&track] (double seconds, juce::MidiMessage m)
    { track.addEvent (m, std::round (seconds * 1920.0)); };
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);

    constexpr int chord[] { 48, 52, 56, 59, 63, 67 };
    at (0.001, juce::MidiMessage::controllerEvent (1, 64, 127));
    for (int note : chord)
        at (0.002, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
    for (int note : chord)
        at (0.5, juce::MidiMessage::noteOff (1, note));
    at (0.79, juce::MidiMessage::controllerEvent (1, 64, 0));
    for (int k = 0; k < 32; ++k)
    {
        const double t = 0.013 + k * 0.030;
        at (t, juce::MidiMessage::pitchWheel (1, (0x2000 + (k % 2 == 0 ? 1 : -1) * (k * 497 % 0x1fff)) & 0x3fff));
        at (t + 0.007, juce::MidiMessage::controllerEvent (1, 1, (k * 37) % 128));
        at (t + 0.011, juce::MidiMessage::channelPressureChange (1, (k * 53) % 128));
    }
    for (int channel = 2; channel <= 7; ++channel)
    {
        const double start = 1.0 + 0.0044 * channel;
        at (start, juce::MidiMessage::pitchWheel (channel, 0x2000 + 600 * (channel - 4)));
        at (start, juce::MidiMessage::noteOn (channel, 50 + 3 * channel, (juce::uint8) (70 + 7 * channel)));
        for (int k = 1; k < 12; ++k)
        {
            const double t = start + k * 0.036 + channel * 0.0004;
            at (t, juce::MidiMessage::pitchWheel (channel, 0x2000 + (k * 811 * channel) % 0x1800));
            at (t + 0.005, juce::MidiMessage::channelPressureChange (channel, (k * 23 + channel * 11) % 128));
            at (t + 0.012, juce::MidiMessage::controllerEvent (channel, 74, (k * 41 + channel) % 128));
        }
        at (start + 0.5 + channel * 0.002, juce::MidiMessage::noteOff (channel, 50 + 3 * channel));
    }
    track.updateMatchedPairs();

    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    file.addTrack (track);
    return file;
}

// Both channels of a float WAV, or an empty buffer when it cannot be read.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> samples;
    if (reader != nullptr)
    {
        samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    }
    return samples;
}

juce::AudioBuffer<float> render (const juce::File& midi, const juce::File& out, int block)
{
    juce::ChildProcess tool;
    // Poly, pressure on the level and timbre on filter 1, so that every controller is heard.
    const juce::StringArray command { PEXIS_RENDER,
                                      "--midi",
                                      midi.getFullPathName(),
                                      "--out",
                                      out.getFullPathName(),
                                      "--rate",
                                      "48000",
                                      "--bits",
                                      "32",
                                      "--seconds",
                                      "2",
                                      "--block",
                                      juce::String (block),
                                      "--set",
                                      "PolyMode=On",
                                      "--set",
                                      "PressureDestination=Volume",
                                      "--set",
                                      "PressureAmount=50",
                                      "--set",
                                      "TimbreDestination=Filter1Cutoff",
                                      "--set",
                                      "TimbreAmount=100",
                                      "--set",
                                      "PitchBend=12" };
    EXPECT_TRUE (tool.start (command));
    const auto log = tool.readAllProcessOutput();
    EXPECT_EQ (tool.getExitCode(), 0u) << log;
    return readWav (out);
}
} // namespace

TEST (RenderTool, MovingControllersRenderTheSameAtEveryBlockSize)
{
    const juce::File folder (PEXIS_TEST_ARTIFACTS_DIR);
    ASSERT_TRUE (folder.createDirectory());
    // Kept beside the renders, for rendering it again by hand.
    const auto midi = folder.getChildFile ("moving-controllers.mid");
    midi.deleteFile();
    {
        juce::FileOutputStream stream (midi);
        ASSERT_TRUE (stream.openedOk());
        ASSERT_TRUE (movingControllers().writeTo (stream));
    }

    const auto reference = render (midi, folder.getChildFile ("moving-controllers-512.wav"), 512);
    ASSERT_EQ (reference.getNumChannels(), 2);
    ASSERT_EQ (reference.getNumSamples(), (int) (2 * kRate));
    ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.01f) << "it sounds";

    for (int block : { 4096, 333, 7 })
    {
        const auto other =
            render (midi, folder.getChildFile ("moving-controllers-" + juce::String (block) + ".wav"), block);
        ASSERT_EQ (other.getNumSamples(), reference.getNumSamples()) << block;
        float peak = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < reference.getNumSamples(); ++i)
                peak = std::max (peak, std::abs (other.getSample (c, i) - reference.getSample (c, i)));
        EXPECT_EQ (peak, 0.0f) << "blocks of " << block << " against 512: peak difference "
                               << juce::Decibels::gainToDecibels (peak, -200.0f) << " dBFS";
    }
}
