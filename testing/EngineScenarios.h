#pragma once

#include "PexisBinaryData.h"
#include "engine/voice/PolyAnalog.h"
#include "engine/synth/VornakAnalogDSPKernel.h"
#include "parameters/VornakAnalogParameterList.h"
#include "presets/PexisPresetParser.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

/*
    Whole-engine scenarios shared by the speed benchmark and the golden-statistics test.

    EngineRig plays the host's part the way the processor does: it prepares the engine at a
    sample rate, loads parameter values, advances the transport every block, cuts each block at
    note events and hands the events over before the part that starts at them. Everything the
    engine does is its own real work; the rig adds only the cutting and the buffer pointers.

    The scenarios:
      1. idle: table defaults, no notes;
      2. "Bass Sequence" (the default factory preset) playing a 4-bar eighth-note phrase at
         120 BPM with the transport running;
      3. a 12-note chord held: poly, unison 1, both filters, drive, delay and reverb on;
      4. worst case: unison 6, 12 keys held (the allocation keeps what it can sound), stereo
         oscillator phases, every effect on;
      5. scenario 3's chord released: its tail and then the silence after it;
      6. chord changes: the default factory preset played as chords with "PolyMode" on, the
         arpeggiator and motion sequencer off, both filters, delay and reverb on; 20 chords of
         12 notes, a new chord every 1.5 s held for 1.25 s at velocity 100, 31.5 s in all. Every
         chord starts and ends twelve voices, which the held chord of scenario 3 never does.
    Scenario 3 also runs on scenario 6's sound: a host starts the plug-in on the default preset,
    not on the table's defaults, and that sound costs more per block than the table's.
*/
namespace enginescenarios
{
struct NoteAt
{
    uint64_t frame; // from the start of the phrase
    uint8_t note;
    uint8_t velocity; // 0 = note off
};

class EngineRig
{
public:
    explicit EngineRig (double rate = 48000.0, int channelCount = 2) : sampleRate (rate)
    {
        kernel.channels = channelCount;
        kernel.sampleRate = (double) (float) rate;
        kernel.nyquist = (float) (rate * 0.5);
        kernel.inverseNyquist = 1.0f / kernel.nyquist;
        kernel.rampSamples = (uint64_t) std::floor (rate * (double) 0.02f);
        kernel.getParameterList().rampSamples = (int64_t) kernel.rampSamples.load();
        kernel.seedRandom (1234);
        kernel.prepare();
        left.assign (DSPKernel::kMaxFrames, 0.0f);
        right.assign (DSPKernel::kMaxFrames, 0.0f);
        channelPointers[0] = left.data();
        channelPointers[1] = right.data();
        kernel.outputs = channelPointers;
        kernel.tempoInfo.tempo = 120.0;
    }

    ~EngineRig() { kernel.outputs = nullptr; }

    void set (int index, float plainValue) { kernel.setParameter (index, plainValue, 0); }

    // A factory preset's values, applied as the processor applies a loaded state: every value
    // posted, then a reset so the next block starts clean without glides.
    bool loadFactoryPreset (const char* entryName)
    {
        juce::MemoryInputStream stream (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false);
        juce::ZipFile zip (stream);
        const int entry = zip.getIndexOfFileName (entryName);
        if (entry < 0)
            return false;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (entry));
        if (in == nullptr)
            return false;
        auto root = juce::parseXML (in->readEntireStreamAsString());
        if (root == nullptr)
            return false;

        auto& parameters = kernel.getParameterList();
        PexisPresetParser parser;
        auto state =
            parser.parse (PresetState { PresetParser::makeDefaultState (parameters), {} }, root.get(), &parameters).state;
        PresetParser::sanitiseValues (state, &parameters);
        for (const auto& child : state)
        {
            const auto* p = parameters.findParameter (child.getProperty ("id").toString().toStdString());
            if (p == nullptr)
                continue;
            double value = 0.0;
            PresetParser::readValue (child.getProperty ("value"), value);
            set (p->index, (float) value);
        }
        kernel.resetRequested = true;
        return true;
    }

    void setPlaying (bool on) { kernel.playState.playing = on; }

    void midi (uint8_t status, uint8_t data1, uint8_t data2)
    {
        const uint8_t bytes[3] = { status, data1, data2 };
        kernel.handleMidiEvent (bytes, 3, (int64_t) framesRendered, 0);
    }

    void noteOn (int note, int velocity = 100) { midi (0x90, (uint8_t) note, (uint8_t) velocity); }
    void noteOff (int note) { midi (0x80, (uint8_t) note, 0); }

    // One host block of `frames`, cut at the given note events (offsets within the block).
    void renderBlock (uint64_t frames, const NoteAt* events = nullptr, int eventCount = 0)
    {
        uint64_t start = 0;
        int e = 0;
        while (start < frames)
        {
            while (e < eventCount && events[e].frame <= start)
            {
                if (events[e].velocity > 0)
                    noteOn (events[e].note, events[e].velocity);
                else
                    noteOff (events[e].note);
                ++e;
            }
            const uint64_t end = e < eventCount ? std::min<uint64_t> (frames, events[e].frame) : frames;
            kernel.process (end - start, start, 0);
            framesRendered += end - start;
            start = end;
        }

        const double beats = (double) frames / sampleRate * kernel.tempoInfo.tempo / 60.0;
        if (kernel.playState.playing)
        {
            kernel.tempoInfo.positionInQuarterNotes += beats;
            kernel.playState.positionInSamples += (double) frames;
        }
    }

    void renderSeconds (double seconds, uint64_t block)
    {
        const auto blocks = (uint64_t) std::ceil (seconds * sampleRate / (double) block);
        for (uint64_t b = 0; b < blocks; ++b)
            renderBlock (block);
    }

    bool anyVoiceActive()
    {
        for (int i = 0; i < VornakAnalogDSPKernel::kVoices; ++i)
            if (kernel.voices->getVoice (i).active)
                return true;
        return false;
    }

    VornakAnalogDSPKernel kernel;
    double sampleRate;
    std::vector<float> left, right;
    float* channelPointers[2] {};
    uint64_t framesRendered = 0;
};

// ---------------------------------------------------------------------------------------------
inline constexpr std::array<int, 12> chordNotes { 36, 43, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76 };

inline void setUpChordSound (EngineRig& rig)
{
    namespace P = ParameterIndex;
    rig.set (P::PolyMode, 1);
    rig.set (P::UnisonVoiceCount, 1);
    rig.set (P::Filter1State, 1);
    rig.set (P::Filter2State, 1);
    rig.set (P::DriveState, 1);
    rig.set (P::DelayState, 1);
    rig.set (P::ReverbState, 1);
}

inline void setUpWorstCase (EngineRig& rig)
{
    namespace P = ParameterIndex;
    setUpChordSound (rig);
    rig.set (P::UnisonVoiceCount, 6);
    rig.set (P::UnisonDetune, 50);
    rig.set (P::Osc1StereoPhase, 90);
    rig.set (P::Osc2StereoPhase, -90);
    rig.set (P::BitCrusherState, 1);
    rig.set (P::TremoloState, 1);
    rig.set (P::DelayPingPong, 1);
}

inline void holdChord (EngineRig& rig)
{
    for (const int note : chordNotes)
        rig.noteOn (note);
}

inline void releaseChord (EngineRig& rig)
{
    for (const int note : chordNotes)
        rig.noteOff (note);
}

// The 4-bar phrase at 120 BPM: 32 eighth notes, each held for a sixteenth.
inline std::vector<NoteAt> bassPhrase (double sampleRate)
{
    static constexpr uint8_t line[8] = { 36, 36, 48, 36, 39, 36, 43, 41 };
    const double eighth = sampleRate * 0.25; // 120 BPM: a beat is 0.5 s
    std::vector<NoteAt> events;
    for (int i = 0; i < 32; ++i)
    {
        const auto on = (uint64_t) std::llround (eighth * i);
        const auto off = (uint64_t) std::llround (eighth * i + eighth * 0.5);
        events.push_back ({ on, line[i % 8], 100 });
        events.push_back ({ off, line[i % 8], 0 });
    }
    return events;
}

inline uint64_t phraseLength (double sampleRate) { return (uint64_t) std::llround (sampleRate * 8.0); }

inline constexpr const char* bassSequenceEntry = "Presets/BANK A/Bass sequence.pexset";

// Scenario 6's story: chord c (0..19) is scenario 3's chord moved by a step of a short round
// of intervals, so consecutive chords share some keys and differ in others, as a progression does.
inline constexpr int chordChangeCount = 20;
inline constexpr double chordChangeSeconds = 1.5, chordHoldSeconds = 1.25;

inline uint64_t chordChangesLength (double sampleRate)
{
    return (uint64_t) std::llround (sampleRate * chordChangeSeconds * (chordChangeCount + 1));
}

inline uint64_t chordChangeStart (double sampleRate, int chord)
{
    return (uint64_t) std::llround (sampleRate * chordChangeSeconds * chord);
}

inline uint64_t chordChangeRelease (double sampleRate, int chord)
{
    return chordChangeStart (sampleRate, chord) + (uint64_t) std::llround (sampleRate * chordHoldSeconds);
}

inline std::vector<NoteAt> chordChangesStory (double sampleRate)
{
    static constexpr int shifts[4] = { 0, 5, -3, 2 };
    std::vector<NoteAt> events;
    for (int c = 0; c < chordChangeCount; ++c)
    {
        const int shift = shifts[c % 4];
        for (const int note : chordNotes)
            events.push_back ({ chordChangeStart (sampleRate, c), (uint8_t) (note + shift), 100 });
        for (const int note : chordNotes)
            events.push_back ({ chordChangeRelease (sampleRate, c), (uint8_t) (note + shift), 0 });
    }
    return events;
}

// The default factory preset as the preset manager applies it when the plug-in starts, made a
// chord sound: the sound of scenario 6 and of scenario 3 on the default preset.
inline bool setUpChordChanges (EngineRig& rig)
{
    namespace P = ParameterIndex;
    if (! rig.loadFactoryPreset (bassSequenceEntry))
        return false;
    rig.set (P::PolyMode, 1);
    rig.set (P::ArpeggiatorState, 0);
    rig.set (P::MotionSeqState, 0);
    rig.set (P::Filter1State, 1);
    rig.set (P::Filter2State, 1);
    rig.set (P::DelayState, 1);
    rig.set (P::ReverbState, 1);
    rig.setPlaying (true);
    return true;
}

// A story of note events cut into host blocks; `renderNext` plays the next block and wraps at
// the end.
class PhrasePlayer
{
public:
    // Scenario 2's phrase.
    PhrasePlayer (double sampleRate, uint64_t blockSize)
        : PhrasePlayer (bassPhrase (sampleRate), phraseLength (sampleRate), blockSize)
    {}

    PhrasePlayer (const std::vector<NoteAt>& events, uint64_t length, uint64_t blockSize) : block (blockSize)
    {
        std::size_t next = 0;
        for (uint64_t start = 0; start < length; start += block)
        {
            firstEvent.push_back (blockEvents.size());
            for (; next < events.size() && events[next].frame < start + block; ++next)
            {
                auto e = events[next];
                e.frame -= start;
                blockEvents.push_back (e);
            }
        }
        firstEvent.push_back (blockEvents.size());
    }

    std::size_t blocksPerPhrase() const noexcept { return firstEvent.size() - 1; }

    void renderNext (EngineRig& rig)
    {
        const auto first = firstEvent[cursor];
        const auto count = (int) (firstEvent[cursor + 1] - first);
        rig.renderBlock (block, blockEvents.data() + first, count);
        cursor = (cursor + 1) % blocksPerPhrase();
    }

private:
    uint64_t block;
    std::vector<NoteAt> blockEvents;
    std::vector<std::size_t> firstEvent;
    std::size_t cursor = 0;
};
} // namespace enginescenarios
