#include "e2e/HostedPexis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

/*
    Two filters in series through the built module, as a sound designer sets them up: filter 1
    high-pass, filter 2 low-pass with 36 dB of drive before it, +24 dB of resonance on both, and
    both cutoffs thrown about by 10 Hz square LFOs and a 30 ms filter envelope that fast notes
    restart. However the cutoffs move, the loudest peak stays within 2× (+6 dB) of the loudest
    the same patch makes with its cutoffs held still anywhere on an 8 × 8 grid, at every rate,
    for one key and for twelve.
*/
namespace
{
using Notes = std::vector<std::pair<int64_t, juce::MidiMessage>>;

const std::vector<std::pair<const char*, const char*>>& seriesPatch()
{
    static const std::vector<std::pair<const char*, const char*>> patch {
        { "PolyMode", "1" },          { "MotionSeqState", "0" },   { "Filter1Type", "1" },
        { "Filter1Resonance", "24" }, { "Filter2State", "1" },     { "Filter2Type", "0" },
        { "Filter2Resonance", "24" }, { "Filter2Cutoff", "1000" }, { "PreFilter2Drive", "36" },
        { "Lfo1Waveform", "4" },      { "Lfo1FreeRate", "10" },    { "Lfo1Destination1", "16" },
        { "Lfo2Waveform", "4" },      { "Lfo2FreeRate", "10" },    { "Lfo2Destination1", "18" },
        { "FilterAttack", "0" },      { "FilterDecay", "30" },     { "FilterSustain", "0" },
        { "FilterRelease", "0" },
    };
    return patch;
}

struct Motion
{
    const char* lfoAmount;      // both LFOs' first amount
    const char* envelopeAmount; // both filters' envelope amount
    juce::String cutoff1 = "3500", cutoff2 = "1000";
};

// The loudest sample of either channel over `frames`, the module set as a host sets it (each
// value given as the parameter's own text) and played in blocks of 512.
float peakOf (double rate, const Notes& notes, const Motion& motion, int64_t frames)
{
    constexpr int block = 512;
    auto plugin = HostedPexis::create (rate, block);
    if (plugin == nullptr)
        return NAN;
    const auto set = [&] (const char* id, const juce::String& text)
    {
        auto* p = HostedPexis::findParameter (*plugin, id);
        EXPECT_NE (p, nullptr) << id;
        if (p == nullptr)
            return;
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->getValueForText (text));
        p->endChangeGesture();
    };
    for (const auto& [id, text] : seriesPatch())
        set (id, text);
    set ("Lfo1Amount1", motion.lfoAmount);
    set ("Lfo2Amount1", motion.lfoAmount);
    set ("Filter1Envelope", motion.envelopeAmount);
    set ("Filter2Envelope", motion.envelopeAmount);
    set ("Filter1Cutoff", motion.cutoff1);
    set ("Filter2Cutoff", motion.cutoff2);
    plugin->setNonRealtime (true);
    plugin->prepareToPlay (rate, block);

    float peak = 0.0f;
    juce::AudioBuffer<float> buffer (2, block);
    for (int64_t position = 0; position < frames; position += block)
    {
        juce::MidiBuffer midi;
        for (const auto& [frame, message] : notes)
            if (frame >= position && frame < position + block)
                midi.addEvent (message, (int) (frame - position));
        buffer.clear();
        plugin->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
        {
            const float* d = buffer.getReadPointer (c);
            for (int i = 0; i < block; ++i)
                peak = std::isfinite (d[i]) ? std::max (peak, std::abs (d[i])) : INFINITY;
        }
    }
    plugin->releaseResources();
    return peak;
}

// Keys struck at velocity 127 every 50 ms and let go 45 ms later (sixty times), or held.
Notes keys (double rate, const std::vector<int>& chord, bool retriggered)
{
    Notes notes;
    const auto frame = [rate] (double ms) { return (int64_t) std::floor (ms * 0.001 * rate); };
    for (int i = 0; i < (retriggered ? 60 : 1); ++i)
        for (const int key : chord)
        {
            notes.push_back ({ frame (50.0 * i), juce::MidiMessage::noteOn (1, key, (juce::uint8) 127) });
            if (retriggered)
                notes.push_back ({ frame (50.0 * i + 45.0), juce::MidiMessage::noteOff (1, key) });
        }
    return notes;
}

double decibels (double gain) { return 20.0 * std::log10 (gain); }

class HostedFilterSeries : public ::testing::TestWithParam<double>
{};

TEST_P (HostedFilterSeries, PeakUnderModulationStaysWithinTwiceTheLoudestHeldCutoffs)
{
    const double rate = GetParam();
    const std::vector<int> oneKey { 60 }, twelveKeys { 36, 43, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76 };
    struct Case
    {
        const char* name;
        const std::vector<int>& chord;
        bool retriggered;
        const char* envelopeAmount; // the LFOs move the cutoffs in every case
    };
    const Case cases[] {
        { "one key struck every 50 ms", oneKey, true, "100" },
        { "one key held, LFOs alone", oneKey, false, "0" },
        { "twelve keys struck every 50 ms", twelveKeys, true, "100" },
        { "twelve keys held, LFOs alone", twelveKeys, false, "0" },
    };
    // Eight cutoffs per filter over the whole range, 20 Hz to 20 kHz (even steps in pitch).
    std::vector<juce::String> grid;
    for (int i = 0; i < 8; ++i)
        grid.push_back (juce::String (20.0 * std::pow (1000.0, i / 7.0), 1));

    for (const auto& c : cases)
    {
        const Notes notes = keys (rate, c.chord, c.retriggered);
        const float moving = peakOf (rate, notes, { "100", c.envelopeAmount }, (int64_t) (3.2 * rate));
        // Held, the loudest peaks come within the first notes: a shorter render finds them.
        float held = 0.0f;
        for (const auto& cutoff1 : grid)
            for (const auto& cutoff2 : grid)
                held = std::max (held, peakOf (rate, notes, { "0", "0", cutoff1, cutoff2 }, (int64_t) (0.25 * rate)));
        std::cout << rate << " Hz, " << c.name << ": peak " << decibels (moving) << " dBFS, held at most "
                  << decibels (held) << " dBFS\n";
        ASSERT_GT (held, 0.1f) << c.name;
        EXPECT_LE (moving, 2.0f * held) << rate << " Hz, " << c.name << ": " << decibels (moving) << " dBFS against "
                                        << decibels (held) << " dBFS held";
    }
}

INSTANTIATE_TEST_SUITE_P (Rates, HostedFilterSeries, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& info) { return std::to_string ((int) info.param); });
} // namespace
