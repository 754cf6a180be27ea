#include "e2e/PresetAudition.h"
#include "e2e/HostedPexis.h"

#include "parameters/VornakAnalogParameterList.h"
#include "presets/PexisPresetParser.h"

#include <algorithm>
#include <cmath>

namespace PresetAudition
{
namespace
{
    constexpr double kBpm = 120.0;

    class Transport : public juce::AudioPlayHead
    {
    public:
        explicit Transport (double rate) : sampleRate (rate) {}

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (kBpm);
            info.setTimeSignature (TimeSignature { 4, 4 });
            info.setTimeInSamples (samplePosition);
            info.setTimeInSeconds ((double) samplePosition / sampleRate);
            info.setPpqPosition ((double) samplePosition / sampleRate * kBpm / 60.0);
            info.setIsPlaying (true);
            return info;
        }

        const double sampleRate;
        juce::int64 samplePosition = 0;
    };

    std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file)
    {
        return parsePresetDocument (file.loadFileAsString());
    }

    double decibels (double magnitude) { return magnitude > 0.0 ? 20.0 * std::log10 (magnitude) : -200.0; }
}

Phrase heldChord (const std::vector<int>& notes, double holdSeconds, double tailSeconds, double sampleRate)
{
    Phrase phrase;
    const auto release = (int64_t) std::llround (holdSeconds * sampleRate);
    for (const int note : notes)
    {
        phrase.events.push_back ({ 0, juce::MidiMessage::noteOn (1, note, (juce::uint8) 100) });
        phrase.events.push_back ({ release, juce::MidiMessage::noteOff (1, note) });
    }
    phrase.frames = release + (int64_t) std::llround (tailSeconds * sampleRate);
    return phrase;
}

Phrase line (const std::vector<int>& notes, double tailSeconds, double sampleRate)
{
    Phrase phrase;
    const auto eighth = (int64_t) std::llround (sampleRate * 60.0 / kBpm / 2.0);
    const auto held = eighth * 4 / 5;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto start = (int64_t) i * eighth;
        const auto velocity = (juce::uint8) (i % 4 == 0 ? 127 : 96);
        phrase.events.push_back ({ start, juce::MidiMessage::noteOn (1, notes[i], velocity) });
        phrase.events.push_back ({ start + held, juce::MidiMessage::noteOff (1, notes[i]) });
    }
    phrase.frames = (int64_t) notes.size() * eighth + (int64_t) std::llround (tailSeconds * sampleRate);
    return phrase;
}

juce::MemoryBlock stateBlockFor (const juce::File& presetFile)
{
    const auto document = readDocument (presetFile);
    if (document == nullptr)
        return {};

    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    auto state = parser.parse ({ PresetParser::makeDefaultState (parameters), {} }, document.get(), &parameters).state;

    juce::MemoryBlock block;
    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

std::vector<juce::String> categoriesOf (const juce::File& presetFile)
{
    const auto document = readDocument (presetFile);
    return readPresetCategories (document.get());
}

bool isMono (const juce::File& presetFile)
{
    const auto document = readDocument (presetFile);
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    const auto state = parser.parse ({ PresetParser::makeDefaultState (parameters), {} }, document.get(), &parameters).state;
    return (double) state.getChildWithProperty ("id", "PolyMode").getProperty ("value") == 0.0;
}

std::vector<float> render (const juce::MemoryBlock& state, const Phrase& phrase, double sampleRate, int blockSize)
{
    auto plugin = HostedPexis::create (sampleRate, blockSize);
    if (plugin == nullptr)
        return {};

    HostedPexis::restoreComponentState (*plugin, state);
    return play (*plugin, phrase, sampleRate, blockSize);
}

std::vector<float> play (juce::AudioPluginInstance& plugin, const Phrase& phrase, double sampleRate, int blockSize)
{
    Transport transport (sampleRate);
    plugin.setPlayHead (&transport);
    plugin.setNonRealtime (true);
    plugin.prepareToPlay (sampleRate, blockSize);

    std::vector<float> out;
    out.reserve ((std::size_t) (phrase.frames + blockSize) * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int64_t position = 0; position < phrase.frames; position += blockSize)
    {
        juce::MidiBuffer midi;
        for (const auto& event : phrase.events)
            if (event.frame >= position && event.frame < position + blockSize)
                midi.addEvent (event.message, (int) (event.frame - position));
        buffer.clear();
        transport.samplePosition = position;
        plugin.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            out.push_back (buffer.getSample (0, i));
            out.push_back (buffer.getSample (1, i));
        }
    }
    plugin.setPlayHead (nullptr);
    plugin.releaseResources();
    out.resize ((std::size_t) phrase.frames * 2);
    return out;
}

Levels measure (const std::vector<float>& interleaved, double sampleRate)
{
    Levels levels;
    float peak = 0.0f;
    for (const float x : interleaved)
    {
        levels.finite = levels.finite && std::isfinite (x);
        peak = std::max (peak, std::abs (x));
        levels.clipped += std::abs (x) > 1.0f ? 1 : 0;
    }
    levels.peakDb = decibels (peak);

    // Mean squares of 20 ms windows; the sounding part is every window within 20 dB of the
    // loudest.
    const auto window = (std::size_t) (0.02 * sampleRate) * 2;
    std::vector<double> meanSquares;
    for (std::size_t start = 0; start + window <= interleaved.size(); start += window)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += (double) interleaved[i] * interleaved[i];
        meanSquares.push_back (sum / (double) window);
    }
    if (meanSquares.empty())
        return levels;

    const auto gate = *std::max_element (meanSquares.begin(), meanSquares.end()) * 0.01;
    double sum = 0.0;
    int counted = 0;
    for (const double meanSquare : meanSquares)
        if (meanSquare >= gate && meanSquare > 0.0)
        {
            sum += meanSquare;
            ++counted;
        }
    if (counted > 0)
        levels.loudnessDb = 10.0 * std::log10 (sum / counted);
    return levels;
}

std::vector<int> ownLineNotes (const std::vector<juce::String>& categories)
{
    auto has = [&] (const char* category) { return std::find (categories.begin(), categories.end(), category) != categories.end(); };

    if (has ("bass"))
        return { 36, 36, 43, 46, 48, 36, 41, 39, 34, 36, 43, 48, 31, 36, 39, 41 };
    if (has ("drum"))
        return { 36, 36, 38, 36, 42, 36, 38, 42, 36, 36, 38, 36, 42, 38, 36, 42 };
    if (has ("lead"))
        return { 67, 70, 72, 74, 72, 70, 67, 65, 63, 65, 67, 72, 79, 77, 75, 72 };
    return { 60, 63, 67, 70, 72, 70, 67, 65, 63, 60, 55, 58, 60, 67, 72, 75 };
}
}
