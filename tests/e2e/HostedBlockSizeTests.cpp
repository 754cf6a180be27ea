#include "e2e/HostedPexis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

/*
    The built module, driven as a host drives it, sounds the same at every block size: the same
    MIDI at the same frames and a transport that runs from bar 1 give the same samples whether
    the host asks for 1, 64, 333, 512 or 4096 frames at a time. The module starts on its default
    preset; the second case switches its arpeggiator on over three held keys, so that its steps
    fall anywhere inside the host's blocks.
*/
namespace
{
constexpr double kRate = 48000.0;

class Transport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / kRate);
        info.setPpqPosition ((double) samplePosition / kRate * 2.0);
        info.setIsPlaying (true);
        return info;
    }

    juce::int64 samplePosition = 0;
};

using Notes = std::vector<std::pair<int64_t, juce::MidiMessage>>;

// Both channels, interleaved, of `frames` frames played in host blocks of `block`.
std::vector<float> play (int block, const Notes& notes, bool arpeggiate, int64_t frames)
{
    auto plugin = HostedPexis::create (kRate, block);
    if (plugin == nullptr)
        return {};
    if (arpeggiate)
        if (auto* p = HostedPexis::findParameter (*plugin, "ArpeggiatorState"))
            p->setValueNotifyingHost (1.0f);
    Transport transport;
    plugin->setPlayHead (&transport);
    plugin->setNonRealtime (true);
    plugin->prepareToPlay (kRate, block);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    for (int64_t position = 0; position < frames; position += block)
    {
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : notes)
            if (frame >= position && frame < position + block)
                midi.addEvent (message, (int) (frame - position));
        buffer.clear();
        transport.samplePosition = position;
        plugin->processBlock (buffer, midi);
        for (int i = 0; i < block; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
    }
    plugin->releaseResources();
    out.resize ((std::size_t) frames * 2);
    return out;
}

void expectSameAtEveryBlockSize (const Notes& notes, bool arpeggiate, int64_t frames)
{
    const auto reference = play (512, notes, arpeggiate, frames);
    ASSERT_FALSE (reference.empty());
    double energy = 0.0;
    for (float x : reference)
        energy += (double) x * x;
    ASSERT_GT (energy, 1.0) << "it sounds";

    for (const int block : { 1, 64, 333, 4096 })
    {
        const auto other = play (block, notes, arpeggiate, frames);
        double difference = 0.0;
        for (std::size_t i = 0; i < reference.size(); ++i)
            difference += ((double) other[i] - reference[i]) * ((double) other[i] - reference[i]);
        EXPECT_EQ (difference, 0.0) << "blocks of " << block << " against 512: "
                                    << 10.0 * std::log10 (difference / energy) << " dB";
    }
}
} // namespace

TEST (HostedBlockSizes, TheDefaultPresetPlaysTheSameBassLineAtEveryBlockSize)
{
    // Sixteenths at 120 BPM (6000 frames), each held for 3600 frames.
    const int line[] { 36, 36, 48, 36, 39, 36, 46, 36, 36, 43, 36, 48, 41, 36, 39, 34 };
    Notes notes;
    for (int i = 0; i < 16; ++i)
    {
        notes.push_back ({ i * 6000, juce::MidiMessage::noteOn (1, line[i], (juce::uint8) (i % 4 == 0 ? 110 : 84)) });
        notes.push_back ({ i * 6000 + 3600, juce::MidiMessage::noteOff (1, line[i]) });
    }
    expectSameAtEveryBlockSize (notes, false, 110000);
}

TEST (HostedBlockSizes, TheArpeggiatorOverHeldKeysPlaysTheSameAtEveryBlockSize)
{
    Notes notes;
    for (int note : { 36, 43, 48 })
        notes.push_back ({ 100, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
    expectSameAtEveryBlockSize (notes, true, 110000);
}
