#pragma once

#include "engine/sources/Lfo.h"
#include "engine/voice/MonoAnalog.h"
#include "engine/voice/PolySynth.h"

#include <array>
#include <cstdint>

class VornakAnalogParameterList;

/*
    The engine's twelve analog voices and what they share.

    Per block (`process`): the mod wheel ramps over 20 ms and the master bend over 45 ms; the
    master pitch (bend × range + "MasterDetune") and the vibrato LFO ("VibratoSpeed", ±1) are
    computed once; then each voice takes its note events, and each active voice (voice 0 always,
    since it runs the shared LFOs) applies its modulation, runs or copies its two LFOs and their
    routings, and computes its sources. `renderChannel` then sums the voices per output channel:
    every voice makes its signal up to its filters, the filters of all voices run together (one
    voice per vector lane, StateVariableFilter::processSideBySide), and each voice finishes.

    LFOs in "Free" or "Beat" mode are shared: voice 0 runs them and every other voice copies its
    block, so all voices move together. In "Trig" mode each voice runs its own, restarted by its
    own notes.

    The parameter setters apply a change to the voice set and every voice at once; they must be
    called on the audio thread (the engine hands message-thread changes over before the block).
*/
class PolyAnalog : public PolySynth<MonoAnalog>
{
public:
    PolyAnalog (ParameterBufferList* list, const VornakAnalogParameterList* parameters,
                MonoAnalog::IdTranslator translator);

    void prepare (int channels, double newSampleRate) override;
    void process (std::size_t n) override;
    void reset() override;
    void setTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset) override;

    // Renders every active voice for one output channel and sums them, × 0.501, as the voice
    // set's plain sum would, but with the voices' filters run side by side, a voice per lane.
    void renderChannel (float* out, std::size_t n, int channel);
    // Before the voices render a channel, the phase sums of their oscillators 1 and 2 at held
    // frequencies run side by side (MonoAnalog::listHeldPhaseSums), the unheard oscillators 3 moved
    // along in the same lanes. Off, each voice sums its own as it renders and the oscillators 3 move
    // at the end of `process`: the same bits, the plain path that tests compare with.
    void setSumsPhasesAhead (bool on) noexcept { sumsPhasesAhead = on; }
    // After the voices' control work, their filters' cutoff points are converted to Hz in one pass
    // (MonoAnalog::convertCutoffsTogether). Off, each voice converts its own: the same bits, the
    // plain path that tests compare with.
    void setConvertsCutoffsTogether (bool on) noexcept;
    // Off, a voice handed a routing takes all its routings' rows afresh, and a reset resets every
    // voice: the plain path that tests compare with.
    void setSkipsRepeats (bool on) noexcept { skipsRepeats = on; }

    // The immediate-change setters of the voice set, by parameter index; false for a parameter
    // the voice set does not handle.
    bool applyParameter (int index, float value);

    // `silent`: the buffer is known to hold zeros (the sequencer is off).
    void setSharedSequencer (const float* buffer, bool silent = false) noexcept
    {
        sharedSequencer = buffer;
        sharedSequencerSilent = silent;
    }
    // One generator for the "rand" shape of every LFO (null: each LFO's own).
    void setRandomGenerator (VornakDSP::RandomGenerator* generator) noexcept;
    // Gives every LFO (the vibrato and each voice's two) a sequence of its own, seeded from
    // `seeds`: an LFO's draws then never depend on when the others drew theirs, so the values it
    // gets do not change with the way the host splits its blocks.
    void seedLfoRandom (VornakDSP::RandomGenerator& seeds) noexcept;
    void setPerNoteSequencerFlags (bool on) noexcept;

    // How often the voice set's own shortcuts were taken since it was made (a voice's are its own,
    // MonoSynth::ShortcutCounts), for the tests that compare them with the plain paths.
    struct ShortcutCounts
    {
        uint64_t phaseSumsAhead = 0; // held phase sums run side by side ahead of a channel's render
        uint64_t cutoffPointsTogether = 0; // cutoff points converted in the voices' one pass
        uint64_t filtersInLanes = 0; // voices' channels whose filters ran in the lanes with others
        uint64_t voicesLeftAtReset = 0; // voices a reset left alone, having nothing to clear
    };
    const ShortcutCounts& getShortcutCounts() const noexcept { return shortcutCounts; }

    float getLfoDisplayValue (int lfo) const noexcept { return lfoDisplay[(std::size_t) (lfo & 1)]; }
    int getLfoSyncMode (int lfo) const noexcept { return lfoSyncModes[(std::size_t) (lfo & 1)]; }
    const float* getVibrato() const noexcept { return vibrato.data(); }
    Lfo& getVibratoLfo() noexcept { return vibratoLfo; }

private:
    VornakDSP::Vec::AlignedBuffer sharedLfo1, sharedLfo2;
    std::array<float, 2> lfoDisplay {};
    Lfo vibratoLfo;
    std::array<int, 2> lfoSyncModes {};
    VornakDSP::Vec::AlignedBuffer vibrato;
    const float* sharedSequencer = nullptr;
    bool sharedSequencerSilent = false;
    // Set when a routing's destination changed (and by prepare, which binds them): the next block
    // has every voice, resting ones too, work out what its routings reach.
    bool destinationsChanged = true;
    bool skipsRepeats = true;
    ShortcutCounts shortcutCounts;
    MonoAnalog::LfoTransport lfoTransport; // the last one given, for the voices' LFOs
    // The envelopes' settings of the block, read once for every voice while none of them has a
    // copy per voice (then every voice's twelve look-ups would find the same buffers and flags).
    MonoAnalog::EnvelopeSettings envelopeSettings;
    bool envelopeSettingsShared() noexcept;
    // Whether none has a copy per voice depends only on the list's layout, set up before audio
    // starts: worked out again only when the layout changed (12 look-ups a block otherwise).
    uint64_t envelopeSharingLayout = 0;
    bool envelopeSharing = false;
    std::array<StateVariableFilter::DampingAnswer, 2> filterDamping; // filter 1's and filter 2's
    bool lfoTransportGiven = false;
    bool sumsPhasesAhead = true;
    // Moves along each voice's unheard oscillator 3 that waits to move through a held block
    // (MonoAnalog::takeHeldOsc3Advance), side by side. Given a list, one waiting to move n frames
    // is added to it instead (from sums[*count]), for MultiWaveOscillator::sumHeldAhead.
    // Whether the voices' own LFOs may run side by side in this block (see process).
    bool ownLfosSideBySide (std::size_t n) const noexcept;
    void moveUnheardOscillators (std::size_t n, MultiWaveOscillator::HeldSum* sums, std::size_t* count);
    // Each voice's channel on its way through the render steps, a work buffer per voice. The
    // buffers lie a cache line more than a whole buffer apart: at a power-of-two distance the
    // side-by-side filters' reads and writes of the same frame of every voice would all fall in
    // one cache set and evict each other.
    static constexpr std::size_t voiceOutputStride = VornakDSP::Vec::workBufferSize + 16;
    VornakDSP::Vec::AlignedBuffer voiceOutputs { kVoices * voiceOutputStride };
    // What a voice's call writes and reads before it returns, one set of buffers for every voice
    // (MonoAnalog::shareCallWork): the voices' calls run one at a time.
    VornakDSP::Vec::AlignedBuffer callWork { MonoAnalog::callWorkSize };
    static constexpr std::size_t cutoffWorkSize = kVoices * MonoAnalog::cutoffWorkSize;
    VornakDSP::Vec::AlignedBuffer cutoffWork { cutoffWorkSize };
    bool convertsCutoffsTogether = true;
    // What renderChannel lists for the voices, each entry written before it is read: kept here
    // rather than set up on the stack for every channel, where their initial values alone
    // (4 kB) cost a block at 64 frames more than its own work on them.
    struct RenderLists
    {
        std::array<MultiWaveOscillator::HeldSum, (std::size_t) (kVoices * (2 * MonoAnalog::maximumUnison + 1))> sums;
        std::array<StateVariableFilter::SideBySideJob, kVoices> jobs;
        std::array<ScaledTerm, kVoices> terms;
    } renderLists;
    // The envelopes' decay answers, one per envelope, shared by the voices (a chord's voices
    // decay alike), with the chord's kept starts: last, as they are large and read rarely, so
    // that the fields every block reads keep their lines and pages.
    std::array<VornakDSP::ADSR::ClearAnswer, 3> envelopeAnswers;
};
