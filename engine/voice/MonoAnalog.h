#pragma once

#include "engine/sources/ADSR.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/DryWet.h"
#include "engine/dsp/Gain.h"
#include "engine/kernel/ParameterBufferList.h"
#include "engine/sources/Lfo.h"
#include "engine/voice/ModulationSlot.h"
#include "engine/voice/MonoSynth.h"
#include "engine/sources/MultiWaveOscillator.h"
#include "engine/sources/Noise.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voice/CopyMix.h"
#include "engine/voice/VoiceShortcuts.h"
#include "foundation/FloatBits.h"
#include "foundation/FloatRounding.h"
#include "foundation/VectorRoutines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

class ModulationDestinationTable;
struct ModulationDestination;
class VornakAnalogParameterList;

/*
    The analog-style voice.

    Signal path, per output channel:

        osc1 ──┬──────────────── × g ─────────────────────────┐
               │ (pitch mod: xmod)                            ├─ mix "OscMix" ─ Σ unison ─┐
        osc2 ──┴─ × g ─ mix "RingLevel" with osc1 × osc2 ─────┘                            │
                                                                                           │
        mix "Osc3Level" with osc3, mix "NoiseLevel" with noise  ←─────────────────────────┘
        → [drive dB → tanh → filter 1] → [drive dB → tanh → filter 2] → × amp envelope
        → × balance → × level

    Unison runs 1..6 copies of oscillators 1 and 2, each with its own phase per channel, detuned
    by ±0.5, ±0.25, ±0.1667 × "UnisonDetune" semitones (an even count shifted by the offsets' mean,
    so that every count centres on the note played) and scaled by g = −3 dB − 1.5 dB per extra
    copy (0.708 for one copy, 0.298 for six). The ring product stays unscaled.

    The mixes are the centred dry/wet form: 50 % passes both inputs at full level, 0 % only the
    first, 100 % only the second, so "Osc3Level" or "NoiseLevel" at 100 % replace what came before.

    Pitches are note numbers throughout (69 = 440 Hz) until the oscillators convert them to Hz.
    Cutoff buffers carry note numbers too; the filter envelope adds up to ±97 semitones
    ("Filter1Envelope" × 0.97) and the result is held between note 22 (29.1 Hz) and 0.97 × Nyquist.

    Control work happens once per block in a fixed order set by the voice set: note events,
    modulation (`applyModulation`), the LFO routings, then `processSources` (vibrato, oscillator 3,
    noise, envelopes, cutoffs); `render` then runs once per output channel. Work that would come
    out the same bit for bit (held values, unheard sources, a second channel repeating the first)
    is skipped through the shortcuts of VoiceShortcuts.h.

    A voice at rest (its gate down and its amp envelope at 0) resets its envelopes, oscillator
    phases and filter memories before its next note, even when that note is already waiting, so
    the note starts exactly as a fresh voice's would. Its noise and its own LFOs stop at the frame
    it comes to rest. The filter coefficients and the oscillator morph step every 32 frames counted
    from the voice's last start from rest: nothing the voice does counts from a call's start, so a
    note sounds the same whatever the host's block size.
*/
class MonoAnalog final : public MonoSynth
{
public:
    // The eleven routings of a voice.
    enum Slot
    {
        lfo1Slot1,
        lfo1Slot2,
        lfo2Slot1,
        lfo2Slot2,
        envSlot1,
        envSlot2,
        sequencerSlot1,
        sequencerSlot2,
        modWheelSlot,
        timbreSlot,
        pressureSlot,
        slotCount
    };

    // Which destination-table variant each routing chooses from.
    static int tableVariantOf (Slot slot) noexcept;

    static constexpr int maximumUnison = 6;
    using IdTranslator = std::function<std::string (const std::string&)>;

    MonoAnalog();
    ~MonoAnalog() override;

    // The parameter table whose entries the destinations bind to, and the engine's translation of
    // older parameter IDs (set once, before the first prepare).
    void setParameterList (const VornakAnalogParameterList* list, IdTranslator translator);

    void prepare (int channels, double newSampleRate) override;
    void reset() override;
    // Set by the voice set in every block the voice works in (and by prepare), cleared by reset:
    // a voice that has not worked since its last reset, with no event waiting, holds what that
    // reset left, and a reset again need touch none of it.
    bool ranSinceReset = true;
    bool isSilent() const override;
    void render (float* out, std::size_t frames, int channel) override;
    void setTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset) override;
    // The transport as each LFO of a voice takes it, the same for every voice of a set at one
    // rate: a voice set works it out once for all its voices.
    struct LfoTransport
    {
        float bpm = 120.0f;
        int beatOffset = 0;
        bool playing = false;
        double beats = 0.0; // where the block starts
    };
    static LfoTransport lfoTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset,
                                      double rate) noexcept;
    void setLfoTransport (const LfoTransport& transport) noexcept;
    void setRetrigger() override;
    bool updateActive() override;
    void kill() override;

    /*
        `render` in steps, for a voice set that runs its voices' filters side by side:
        `renderUpToFilters` makes the channel's signal up to its filters (false when the channel
        repeats channel 0, whose output, filters and envelope included, `finishRender` takes); then either the
        set runs `filterJob`, the drives, tanh shapers and running filters, beside the other
        voices', or `runFilters` runs them in this voice alone; `finishRender` applies the amp
        envelope, balance and level. Every step takes the same frames, channel and buffer. Given
        a sum, `finishRender` adds the channel into it and the buffer may be left
        short of balance and level.
        A set that hands every channel of a block the same buffer of the voice's own, and leaves it
        as `finishRender` left it until the next channel, says so (`setOutputStays`): a channel that
        repeats channel 0 then reads channel 0's output there instead of from a copy.
    */
    void setOutputStays (bool on) noexcept { outputStays = on; }
    // Work buffers (callWorkSize floats) for what a call of the voice writes and reads before it
    // returns: the unison sum, oscillator 2's output, the ring product, its reads and their bands,
    // the oscillators' bands frame by frame, the cross-mod frequencies of a render, the balance
    // factors of its finish, the LFOs' ramps, the routings' products, the velocity factors, the
    // filter and mod envelopes' outputs and the per-note sequencer value in the control work.
    // A voice set that runs one voice's call at a time hands every voice the same ones, whose
    // lines then stay in the cache from voice to voice instead of each voice fetching its own
    // (a chord struck on voices that have not sounded for a while found each voice's own in
    // memory). Null: the voice's own.
    void shareCallWork (float* work) noexcept;
    // Each of the call's buffers lies a line more than a whole buffer after the one before: at a
    // power-of-two distance the first lines of all of them would fall in one cache set.
    static constexpr std::size_t callWorkStride = VornakDSP::Vec::workBufferSize + 16;
    static constexpr std::size_t callWorkBuffers = 18;
    static constexpr std::size_t callWorkSize = callWorkBuffers * callWorkStride;
    bool renderUpToFilters (float* out, std::size_t frames, int channel);
    // Before a voice set renders a channel: works out the channel's copy frequencies of
    // oscillators 1 and 2 now, for its render to take, and adds to `sums` (from sums[count], which
    // it moves on) each oscillator slot that render would sum at a held frequency, for the set to
    // sum them beside the other voices' (MultiWaveOscillator::sumHeldAhead). Nothing for a channel
    // that takes channel 0's frequencies. `sums` has room for 2 × maximumUnison more.
    // Inline: channel 1 mostly takes channel 0's frequencies of the block (what channel 0 worked
    // out went with its render), an answer that costs less than the call into the work.
    void listHeldPhaseSums (std::size_t frames, int channel, MultiWaveOscillator::HeldSum* sums,
                            std::size_t& count) noexcept
    {
        const std::size_t n = std::min (frames, blockCapacity);
        channel = clampChannel (channel);
        if (n == 0 || sharedWork.hasFirstChannelWork (channel, n))
        {
            frequenciesAheadFrames = 0;
            return;
        }
        listHeldPhaseSumsWorked (n, channel, sums, count);
    }
    // No stages when no filter runs.
    StateVariableFilter::SideBySideJob filterJob (float* data, int channel) noexcept;
    // Set by a voice set that turns its voices' cutoff points (note numbers) into Hz together once
    // all their control work is done, in one pass (convertCutoffsTogether), rather than each voice
    // converting its two or three points a filter at block 64 in passes of their own. Each point
    // comes out as the voice's own pass makes it: the conversion works element by element.
    void leaveCutoffsAsNotes (bool on) noexcept { cutoffsLeftAsNotes = on; }
    // Room for one voice's points of a block in `work`, which holds `workSize` floats.
    static constexpr std::size_t cutoffWorkSize = 2 * ((blockCapacity >> 5) + 2);
    // Answers how many points went through the one pass (0 when they did not fit and each voice
    // converted its own).
    static std::size_t convertCutoffsTogether (MonoAnalog* const* voices, std::size_t count, float* work,
                                               std::size_t workSize) noexcept;
    // The same, each voice's points of each filter in a pass of their own.
    static void convertCutoffsAlone (MonoAnalog* const* voices, std::size_t count) noexcept;
    void runFilters (float* out, std::size_t frames, int channel);
    void finishRender (float* out, std::size_t frames, int channel, float* sum = nullptr);
    // `finishRender` into a sum in two steps, for a set that adds every voice's channel in one
    // pass (scaleIntoSum over the voices' terms, in the voices' order): `ampTerm` is what the
    // voice adds, `termAdded` ends the channel once the sum holds it.
    ScaledTerm ampTerm (float* out, std::size_t frames, int channel);
    void termAdded (const ScaledTerm& term, std::size_t frames, int channel) noexcept;

    // Velocity factors and the envelope, sequencer, mod-wheel, timbre and pressure routings (these,
    // the LFO routings and the binding are in MonoAnalogRouting.cpp).
    void applyModulation (std::size_t n);
    // `sourceHeld`: the source is known to hold source[0] through the block. True when the
    // routing, held through the block, worked out the parameter's own resting value and so left
    // it as it was.
    bool applyExpression (std::size_t n, ModulationSlot& slot, const float* source, bool sourceHeld, bool allowCentring,
                          bool doubleScale);
    void processSources (std::size_t n);
    // An unheard oscillator 3 at a held frequency is moved along after processSources together with
    // the other voices' (MultiWaveOscillator::advanceHeldTogether): the engine takes that step here
    // (the oscillator, its frequency and the frames), or the voice takes it alone before it next
    // needs the oscillator.
    // Inline: the engine asks every voice on every channel's call, and the later channel's find
    // nothing waiting, an answer that costs less than the call.
    bool takeHeldOsc3Advance (MultiWaveOscillator*& oscillator, float& frequency, std::size_t& frames) noexcept
    {
        if (! osc3Step.pending)
            return false;
        oscillator = &osc3;
        frequency = osc3Step.frequency;
        frames = osc3Step.frames;
        osc3Step.pending = false;
        return true;
    }
    // Binds every row of the voice's five tables to the buffer it modulates; first call only.
    void bindModulationDestinations();
    // After a destination changed: every slot keeps its row's facts again, and the voice finds
    // whether a routing reaches "Volume" or "Pan". The voice's control work does it when it finds
    // a change; a voice set may do it sooner (nothing to do when nothing changed).
    void keepDestinations() noexcept;
    // Asks the cache for the voice's own lines that its first block works through: its units
    // and fields up to the cutoff points and the slots whose routings reach something (the note
    // work's lines are MonoSynth::prefetchNoteWork's). For the block in which a voice that
    // rested starts its note: its lines have gone cold meanwhile, and the block's work would
    // fetch them one at a time as it reaches them. The cutoff points, the fields after them and
    // the amp envelope's output are left to the work: asked for as well, they made a chord's
    // start no faster. Changes nothing.
    void prefetchState() const noexcept;
    // Has the next keepDestinations take every slot's row afresh, changed or not.
    void markDestinationsStale() noexcept { staleSlots = allSlots; }

    // LFO j (0 or 1): run the voice's LFO into its buffer for the shared block, run it as the
    // voice's own ("Trig"), or read a shared block (which must stay unchanged until the voice's
    // block is done).
    void runLfo (int lfo, std::size_t n);
    // LFO 2's rate is a routing target of LFO 1: LFO 2 runs only once LFO 1's routings are in.
    bool lfo2FollowsLfo1() noexcept;
    // Both LFOs at once (their smoothing side by side), where LFO 2 does not follow LFO 1.
    void runLfoPair (std::size_t n);
    void runOwnLfo (int lfo, std::size_t n);
    // runOwnLfo in two halves, for a voice set that smooths its voices' own LFOs side by side
    // (Lfo::smoothSideBySide) in between: the first renders up to where the voice comes to rest
    // and returns how many frames the LFO rendered into lfoBuffer; the second fills the rest.
    std::size_t startOwnLfo (int lfo, std::size_t n);
    void finishOwnLfo (int lfo, std::size_t n, std::size_t rendered) noexcept;
    float* lfoBuffer (int lfo) noexcept { return lfoOutputs[(std::size_t) (lfo & 1)]->data(); }
    // No note event in the block moves the velocity: the control work then leaves no velocity
    // factors in the shared call work for processSources to read.
    bool velocityHoldsThrough (std::size_t n) const noexcept { return signals.velocity.holdsThrough (n); }
    void useSharedLfo (int lfo, const float* shared) noexcept
    {
        // Read where it lies: a copy per voice and block would only repeat it.
        if (shared != nullptr)
            lfoSignals[(std::size_t) (lfo & 1)] = shared;
    }
    const float* getLfoOutput (int lfo) const noexcept { return lfoSignals[(std::size_t) (lfo & 1)]; }
    // Refreshes the amounts of LFO j's two routings and applies them. Most LFOs are routed to
    // nothing: that is one word of the voice, asked here rather than in a call for each voice's
    // two LFOs in every block.
    void applyLfoModulation (int lfo, std::size_t n)
    {
        const unsigned lfoSlots =
            (lfo & 1) == 0 ? (1u << lfo1Slot1) | (1u << lfo1Slot2) : (1u << lfo2Slot1) | (1u << lfo2Slot2);
        if (staleSlots != 0 || (reachingSlots & lfoSlots) != 0)
            applyLfoRoutings (lfo, n);
    }

    // Shared buffers of the voice set for this block (each may be null); `modWheelFlat`: the
    // mod wheel holds its first value through the block; `sequencerSilent`: the sequencer's
    // buffer holds zeros.
    void setSharedInputs (const float* sequencer, const float* vibrato, const float* modWheel,
                          bool modWheelFlat = false, bool sequencerSilent = false) noexcept
    {
        sharedSequencer = sequencer;
        sharedSequencerSilent = sequencerSilent && sequencer != nullptr;
        vibratoBuffer = vibrato;
        modWheelBuffer = modWheel;
        modWheelHeld = modWheelFlat && modWheel != nullptr;
    }
    void setPerNoteSequencer (bool on) noexcept { perNoteSequencer = on; }

    // The amp, filter and mod envelopes' attack, decay, sustain and release for this block, as
    // the voice reads them. None of them is a per-voice parameter, so every voice of a set reads
    // the same: the set may read them once and hand them to every voice (null: each reads its own).
    enum Envelope
    {
        ampEnvelopeSettings,
        filterEnvelopeSettings,
        modEnvelopeSettings
    };
    struct EnvelopeSettings
    {
        std::array<std::array<ParameterSignal, 4>, 3> signals;
        // What a held note's decay asks of each envelope's settings (its sustain and decay time
        // as ADSR::SlopeInputs takes them, and whether both hold), worked out once for every
        // voice's envelope of the block.
        struct HeldDecay
        {
            bool holds = false;
            float sustain = 0.0f, decayMs = 0.0f;
            bool decayBuffered = false;
        };
        std::array<HeldDecay, 3> heldDecay;
    };
    static const std::array<std::array<int, 4>, 3> envelopeParameters;
    void readEnvelopeSettings (EnvelopeSettings& settings) noexcept;
    void setSharedEnvelopeSettings (const EnvelopeSettings* settings) noexcept { sharedEnvelopeSettings = settings; }
    void setPerNoteSequencerValue (float value) noexcept { perNoteSequencerValue = value; }
    // The amp, filter and mod envelopes' decay answers shared by the voice set (ADSR::shareClearAnswer).
    void shareEnvelopeAnswers (std::array<VornakDSP::ADSR::ClearAnswer, 3>& answers) noexcept
    {
        ampEnvelope.shareClearAnswer (&answers[ampEnvelopeSettings]);
        filterEnvelope.shareClearAnswer (&answers[filterEnvelopeSettings]);
        modEnvelope.shareClearAnswer (&answers[modEnvelopeSettings]);
    }
    // Filter 1's and filter 2's damping shared by the voice set (StateVariableFilter::shareDamping).
    void shareFilterDamping (std::array<StateVariableFilter::DampingAnswer, 2>& answers) noexcept
    {
        for (std::size_t k = 0; k < 2; ++k)
            filters[k].shareDamping (&answers[k]);
    }

    // Settings of the voice set's setters.
    void setHardSync (bool on) noexcept { hardSync = on; }
    void setUnisonCount (int count) noexcept;
    void setFilterEnabled (int filter, bool on);
    void setFilterType (int filter, int type);
    void setVelocityLevel (int which, float percent) noexcept; // 0 amp, 1 filters, 2 mod envelope
    void setDestination (Slot slot, float value) noexcept;
    int getDestination (Slot slot) const noexcept { return slots[(std::size_t) slot].destination; }
    Lfo& getLfo (int lfo) noexcept { return lfos[(std::size_t) (lfo & 1)]; }

    int getUnisonCount() const noexcept { return unisonCount; }
    bool isFilterEnabled (int filter) const noexcept { return filterEnabled[(std::size_t) (filter & 1)]; }
    bool isSounding() const noexcept { return sounding; }
    bool isBound() const noexcept { return bound; }
    ModulationDestinationTable& getTable (int variant) noexcept { return *tables[(std::size_t) variant]; }
    ModulationSlot& getSlot (Slot slot) noexcept { return slots[(std::size_t) slot]; }

    const float* getLevel() const noexcept { return level.data(); }
    const float* getBalance() const noexcept { return balance.data(); }
    const float* getAmpEnvelope() const noexcept { return ampEnvelopeOut.data(); }
    // A running filter's cutoff (Hz) at a frame of the block it takes one at: a grid point (every
    // 32 frames from the voice's start) or the block's first frame.
    float getCutoff (int filter, std::size_t frame) const noexcept
    {
        return cutoffPoints[(std::size_t) (filter & 1)]
                           [std::min ((frame + filterGrid - 1) >> filterGridShift, cutoffPoints[0].size() - 1)];
    }

private:
    using Buffer = VornakDSP::Vec::AlignedBuffer;

    // The voice's copy (or the shared buffer) of a parameter for this block; null when missing.
    float* parameterBuffer (int index) noexcept;
    // The values parameterBuffer would show, for reading at once; never null (a missing buffer
    // reads as zeros).
    const float* readParameter (int index) noexcept;
    // The same, and whether the values are known to hold one number through the block (a
    // smoother at rest, not copied by the voice), from one look-up.
    const float* readParameter (int index, bool& held) noexcept;
    // LFO j's rate and phase offset, read for this block.
    LfoParameters lfoParameters (int j);
    // Whether what readParameter shows holds one number over the n frames, and whether that is 0
    // (NaN samples aside, as ModulationMath::isZeroBuffer counts them).
    bool parameterHeld (int index, std::size_t n) noexcept;
    // readParameter and parameterHeld from one look-up: the values, and in `holds` whether they
    // hold one number over the n frames.
    const float* readParameter (int index, std::size_t n, bool& holds) noexcept;
    bool parameterIsZero (int index, std::size_t n) noexcept;
    // Whether the parameter is known to rest at +0 through the block, without looking at it;
    // `values` where it lies, for a caller that reads it after all.
    bool parameterIsPositiveZero (int index, const float*& values) noexcept;
    // Every field written once, in place: a default-built set cleared first and then overwritten
    // costs a clearing pass per envelope and voice, every block.
    VornakDSP::ADSRParameters envelopeRunParameters (Envelope envelope, std::size_t n, bool outputUnread) noexcept;
    // One of the voice's envelopes over the block into out, its velocity factor from `velocity`.
    // `noteHeld`: what noteHeldThrough (n) answers, asked once for the block's envelopes.
    void runEnvelope (VornakDSP::ADSR& adsr, Envelope envelope, float* out, std::size_t n, const float* velocity,
                      bool outputUnread, bool noteHeld) noexcept;
    // Whether the note holds through the block (gate held up, velocity held) with the set's
    // envelope settings at hand: then an envelope may continue its held decay on its slope's inputs.
    bool noteHeldThrough (std::size_t n) const noexcept;
    void runEnvelopeBlock (VornakDSP::ADSR& adsr, Envelope envelope, float* out, std::size_t n, const float* velocity,
                           bool outputUnread) noexcept;
    ParameterSignal envelopeSetting (int index) noexcept;
    const EnvelopeSettings* sharedEnvelopeSettings = nullptr;
    void applyLfoRoutings (int lfo, std::size_t n);
    // Whether an envelope or sequencer routing leaves its destination as it is in this block
    // (`sourceSilent`: the source is known to hold zeros through the block), and the routing's
    // add for one that may not.
    bool envelopeRoutingAddsNothing (const ModulationSlot& slot, std::size_t n, const float* source,
                                     bool sourceSilent) const noexcept;
    void addEnvelopeRouting (Slot slot, std::size_t n, const float* source);
    // Whether a row modulates the voice's level or balance, and whether that row's buffer still
    // holds its rest value (1 or 0) inside the row's range, as this block's control work filled it.
    // Both ask the slot's kept facts, not the row itself (which lies apart, in its table).
    bool reachesLevelOrBalance (const ModulationSlot::Kept& kept) const noexcept;
    bool restsAtVoiceRest (const ModulationSlot::Kept& kept) const noexcept;
    // The slot's amount for this block: the parameter's values where they lie, and whether they
    // are known to hold.
    void takeAmount (Slot slot, int index) noexcept;

    int clampChannel (int channel) const noexcept { return std::clamp (channel, 0, channelCount - 1); }
    // listHeldPhaseSums for a channel that works out its own frequencies: n frames (1 to
    // blockCapacity), the channel clamped.
    void listHeldPhaseSumsWorked (std::size_t n, int channel, MultiWaveOscillator::HeldSum* sums,
                                  std::size_t& count) noexcept;
    // Oscillators 1 and 2, every unison copy mixed and summed into `sum`; `work` holds each copy
    // on its way.
    void renderOscillators (float* work, float* sum, std::size_t n, int channel, const RenderShortcuts& shortcuts);
    // The ring product of one unison copy's oscillators just rendered (osc1Out, osc2Out; the
    // same buffer where oscillator 2 repeats oscillator 1) into ringProduct.
    void formRingProduct (const float* osc1Out, const float* osc2Out, std::size_t n, std::size_t slot,
                          const std::array<MultiWaveOscillatorInputs, 2>& in, bool repeatsOsc1) noexcept;
    // Unison copy u's frequencies (Hz) for oscillator 1 or 2 (0 or 1), with osc 1's output of the
    // copy (for cross-mod) when it is oscillator 2's; gives them to `in`. `pitchHeld`: the note
    // pitch holds one value through the block.
    void setCopyFrequencies (MultiWaveOscillatorInputs& in, int oscillator, int u, std::size_t n,
                             const RenderShortcuts& shortcuts, const float* osc1Output, bool pitchHeld);
    // setCopyFrequencies' work where nothing kept from earlier in the block spares it: the
    // frequencies into `frequency`, or, where they hold, the one into the copy's heldPitches
    // (copyFrequencyHeld says which).
    void workOutCopyFrequencies (float* frequency, int oscillator, int u, std::size_t n, bool crossMod,
                                 const float* osc1Output, bool pitchHeld);
    // Whether copy u's frequencies of oscillator 1 (and 2, `withOsc2`, both without cross-mod)
    // stay as the last held block left them, which a held pitch and inputs known to rest at the
    // very same values show; then they are marked held as workOutCopyFrequencies would mark them.
    // False, changing nothing, otherwise.
    bool copyFrequenciesRepeat (int u, bool withOsc2) noexcept;
    // pitch + 12 × round (octave) + fine / 100 into out; fine < 0 for none. Per frame while they move.
    void addPitchOffset (const float* pitch, int octave, int fine, float* out, std::size_t n) noexcept;
    // The semitones addPitchOffset adds for one octave and fine value (0 for no fine).
    static float pitchOffset (float octave, float fine) noexcept
    {
        return 12.0f * roundHalfAway (octave) + fine / 100.0f;
    }
    // Oscillator 3's frequencies for the block into frequencyWork; true when they hold, and then
    // only the one is formed, into osc3HeldFrequency.
    bool osc3Frequencies (std::size_t n) noexcept;
    // Whether the note pitch holds one number through the block's first n frames (looked at once
    // per block, after the vibrato, by processSources).
    bool notePitchHolds (std::size_t n) const noexcept;
    // Oscillator k's (0..2) morph position for this block as steps on the voice's grid (below).
    // `held`: it holds one position through the block.
    const float* morphOnGrid (int oscillator, int index, std::size_t n, bool& held) noexcept;
    // The running filters' drive factors and coefficient inputs for the channel's render.
    void prepareFilters (std::size_t n);
    // Whether every read prepareFilters makes would show what it showed the last block
    // (keptFilterControls): a held chord asks it of every voice in every block.
    bool filterControlsStand() const noexcept;
    // How the second filter takes a change of coefficients, by whether the first runs before it.
    void followFirstFilter() noexcept;
    // The block's level (clamped) and the channel's balance factor (into modulationWork); true
    // when both hold, and then only the one factor of each is formed, into the two numbers.
    bool balanceAndLevelFactors (std::size_t n, int channel, float& levelFactor, float& balanceFactor) noexcept;
    // ampTerm once a routing may have moved level or balance: their buffers looked at.
    ScaledTerm ampTermOfFactors (float* out, std::size_t frames, int channel);
    // The amp envelope, balance and level applied to the channel in its buffer.
    void finishAlone (float* out, std::size_t n, bool factorsHeld, float levelFactor, float balanceFactor) noexcept;

    // The shortcuts the coming render of the channel takes (VoiceShortcuts.h), into
    // renderShortcuts.
    void chooseShortcuts (int channel, std::size_t n) noexcept;
    // Whether a source mixed in by `levelParameter` is silent through the block: held at 0 %.
    bool unheard (int levelParameter, std::size_t n) noexcept;
    // The answers every channel's render (and processSources) would otherwise ask of the same
    // parameters again: asked once per block, after its modulation, since nothing between there
    // and the renders writes those parameters (`sourceQuestions`).
    struct SourceAnswers
    {
        std::size_t frames = 0; // the block they answer for; 0 when not asked since the control work began
        bool osc3Unheard = false, noiseUnheard = false;
        bool stereoPhaseOff = false, crossModOff = false, ringOff = false;
    } sourceAnswers;
    const SourceAnswers& sourceQuestions (std::size_t n) noexcept;
    // sourceQuestions where this block has not asked them yet.
    const SourceAnswers& askSourceQuestions (std::size_t n) noexcept;
    // The oscillators' controls as a block that found every one of them held read them: what the
    // source questions, the morph grid, the copy frequencies, osc 3 and the render ask of the
    // parameter list. A held chord asks the very same of it block after block. While the list
    // hands nothing over anew (handOverCount) and the voice modulates none of them in its block,
    // every read would show what it showed then: the block takes them from here. They are read
    // in a block that follows one without a hand-over, so a knob moved block after block costs
    // no reads besides the block's own.
    struct OscillatorControls
    {
        const ParameterBufferList* list = nullptr; // read from, at its handOverCount below
        uint64_t handOvers = 0;                    // 0: none kept
        bool held = false;                         // every one held: kept (otherwise not)
        SourceAnswers answers;
        std::array<const float*, 2> waveform {}, duty {}, stereoPhase {};
        std::array<std::array<float, 3>, 2> tuning {}; // octave, fine (0 without one), tune
        float detune = 0.0f;
        const float* osc3Octave = nullptr;
        const float* vibratoAmount = nullptr;
        const float* oscMix = nullptr;
        const float* ringLevel = nullptr;
        // The mixes' gains, formed where both hold a number (`mixesHeld`); the ring's while it
        // is heard.
        CopyMixGains mixGains;
        bool mixesHeld = false;
        // Where the voice marks its copies of them.
        ParameterBufferList::KeptCopyMarks marks;
    } keptControls;
    uint64_t lastHandOvers = 0; // the list's handOverCount at the last block's control work

    // A mod wheel routing that left its parameter as it was (wheel, amount and parameter at rest,
    // the sum clamped back to the parameter's own value) leaves it so again while the wheel holds
    // the very same value, the list hands nothing over and the voice copies neither the amount
    // nor the parameter: every read would show the same. A held chord asked it of every voice in
    // every block. Forgotten whenever a slot takes its row afresh.
    struct StandingModWheel
    {
        const ParameterBufferList* list = nullptr; // read from, at its handOverCount below
        uint64_t handOvers = 0;                    // 0: none stands
        float wheel = 0.0f;
        // Where the voice marks its copies of the amount and the parameter.
        ParameterBufferList::KeptCopyMarks marks;
    } standingModWheel;
    bool modWheelStands() const noexcept;
    // After the routing ran: keeps what it found when it left its parameter `untouched`.
    void keepModWheelStanding (bool untouched) noexcept;
    // The sequencer's routings, found adding nothing (a switched-off sequencer's, block after
    // block), add nothing again in a block as long, from a source as silent and as present as it
    // was, while the list hands nothing over, the voice copies neither amount nor either
    // parameter at rest and nothing moved level or balance before them: every read would show the
    // same. A held chord asked both of every voice in every block. Forgotten whenever a slot takes
    // its row afresh.
    struct StandingSequencerRoutings
    {
        const ParameterBufferList* list = nullptr; // read from, at its handOverCount below
        uint64_t handOvers = 0;                    // 0: none stands
        std::size_t frames = 0;
        bool present = false, silent = false;
        // Where the voice marks its copies of the amounts and the parameters at rest.
        ParameterBufferList::KeptCopyMarks marks;
    } standingSequencerRoutings;
    bool sequencerRoutingsStand (std::size_t n, const float* source, bool sourceSilent) const noexcept;
    // After the routings ran: keeps what they found when both left their parameters `untouched`.
    void keepSequencerRoutingsStanding (bool untouched, std::size_t n, const float* source, bool sourceSilent) noexcept;
    // This block's control work found keptControls standing: its reads of them take them there.
    bool controlsKept = false;
    // At the start of a sounding block's control work: sets controlsKept, reading the controls
    // into keptControls where none stand and the list handed nothing over since the last block.
    void keepOscillatorControls() noexcept;
    // keepOscillatorControls where none stand at the list's count `handOvers`; `steady`: the
    // last block saw the same count.
    void takeOscillatorControls (uint64_t handOvers, bool steady) noexcept;
    // The mixes' gains for held OscMix and RingLevel values (RingLevel read only with `ring`);
    // false, leaving `gains` as it was, where either moves or is not a number.
    bool heldMixGains (const float* oscMix, bool mixHolds, const float* ringLevel, bool ringHolds, bool ring,
                       CopyMixGains& gains) const noexcept;
    // Whether channel 1 would repeat channel 0 sample for sample in the coming block: no stereo
    // phase and every oscillator slot and filter memory of the two channels bit-identical.
    bool channelsInLockstep (bool stereoPhaseOff) const noexcept;
    // Every oscillator slot and running filter memory of channel 1 bit-identical to channel 0's.
    bool channelStatesMatch() const noexcept;
    // Leaves channel 1's oscillators and filters where rendering channel 0's block again would:
    // channel 0's records then stand for both (see `secondChannelStale`).
    void followFirstChannel() noexcept;
    // Set when channel 1 followed channel 0 and nothing has rendered, reset or re-counted either
    // since: every oscillator slot and filter memory of the two is then a copy of the other's,
    // and channelsInLockstep need not compare them again (a held stereo note, block after block).
    bool channelsFollow = false;
    // Set while channel 1's oscillator slots and filter records were left unwritten because it
    // followed channel 0: its state is what channel 0's records hold. A repeating voice copied
    // them every block (lines of its own in each voice) only to repeat again; they are written
    // once, when channel 1 is to render on its own or the copies are re-counted. Every reset
    // clears both channels alike, which keeps this true.
    bool secondChannelStale = false;
    // Writes channel 0's oscillator slots and filter records into channel 1's while those are stale.
    void catchUpSecondChannel() noexcept;

    const VornakAnalogParameterList* parameterList = nullptr;

    std::array<std::unique_ptr<Buffer>, 2> lfoOutputs;
    std::array<const float*, 2> lfoSignals {}; // what each LFO routing reads: its own buffer or a shared one
    bool hardSync = false;
    const float* vibratoBuffer = nullptr;
    const float* modWheelBuffer = nullptr;
    bool modWheelHeld = false;
    const float* sharedSequencer = nullptr;
    bool sharedSequencerSilent = false;
    float perNoteSequencerValue = 0.0f;

    std::array<float, 3> velocityLevels { 100.0f, 100.0f, 0.0f };
    std::array<float*, 3> velocityFactors {}; // the call's work buffers (shareCallWork)
    std::array<float, 3> heldVelocityFactors {};
    // The held velocity heldVelocityFactors were formed from, while they stand for it (cleared
    // when a velocity level changes).
    float heldFactorsVelocity = 0.0f;
    bool heldFactorsKnown = false;
    std::array<const float*, 3> velocityInputs {}; // this block's factors: a buffer, or one held number

    int unisonCount = 1;
    float unisonSpread = 0.5f;
    bool perNoteSequencer = false;

    // One line per slot (ModulationSlot.h): the block's control work reads every one.
    alignas (64) std::array<ModulationSlot, slotCount> slots {};
    // Bit s set while slot s's row changed since it was last kept (a new row, or the rows bound).
    static constexpr uint16_t allSlots = (uint16_t) ((1u << slotCount) - 1);
    uint16_t staleSlots = allSlots;
    // Bit s set while slot s's row reaches something. Most routings of a patch rest at "None":
    // every block asks this one word of the voice before asking the slot, whose line would
    // otherwise be fetched (one per slot, cold after the other voices' blocks) only to answer no.
    uint16_t reachingSlots = 0;
    bool reaches (Slot s) const noexcept { return ((reachingSlots >> (int) s) & 1) != 0; }
    // Bit s set while slot s's row is the note pitch: its routing may move the pitch in a block.
    uint16_t pitchSlots = 0;
    // How many frames of level and balance hold their rest values, 1 and 0, from an earlier block.
    std::size_t restingLevelFrames = 0;
    // Cleared when this block's control work has level and balance at their rest values, set
    // when a routing may have moved either: while clear, both hold through the block, which
    // the finish then need not scan for, and the next block need not fill them again.
    bool levelOrBalanceMoved = true;

    MultiWaveOscillator osc1, osc2, osc3;
    VornakDSP::DryWet mixer;
    VornakDSP::Noise noise;
    // The LFOs and filters are held in the voice, not each behind a pointer: a block reaches them
    // without a load and a line more for each.
    std::array<Lfo, 2> lfos;
    Gain drive;
    std::array<StateVariableFilter, 2> filters { StateVariableFilter { BiquadType::lowPass },
                                                 StateVariableFilter { BiquadType::highPass } };
    std::array<bool, 2> filterEnabled { true, false };
    std::array<BiquadFilterParameters, 2> filterInputs;
    // Behind the drives and filters, before the amp envelope: the offset the sources put in goes
    // here, voice by voice. Cleared with the filters when the voice comes to rest; a note taken
    // over while the voice sounds (a retrigger, a steal) finds it running on the offset it
    // removes, as the oscillators run on.
    DcBlocker dcBlocker;
    // The render in steps: whether this channel's render made its signal anew (not a repeat of
    // channel 0), and the shortcuts it took.
    bool renderedAnew = false;
    bool outputStays = false; // see setOutputStays
    RenderShortcuts renderShortcuts;

    VornakDSP::ADSR filterEnvelope, ampEnvelope, modEnvelope;

    struct FilterParameterSet
    {
        int drive, cutoff, resonance, envelope;
    };
    static const std::array<FilterParameterSet, 2> filterParameters;

    struct OscillatorParameterSet
    {
        int octave, fine, tune, waveform, duty, stereoPhase;
    };
    static const std::array<OscillatorParameterSet, 2> oscillatorParameters; // oscillators 1 and 2

    Buffer ampEnvelopeOut;
    // Hz, per filter, only at the frames the filter takes them: the block's first frame, then its
    // grid points (the filter reads them as such, BiquadFilterParameters::cutoffGridShift). Kept
    // in the voice beside their conversions: in buffers of their own, a block found the page of
    // each out of the processor's address cache, and the write waited for it.
    static constexpr int filterGridShift = 5;
    std::array<std::array<float, (blockCapacity >> filterGridShift) + 2>, 2> cutoffPoints {};
    float highestCutoffNote = 0.0f; // 0.97 × Nyquist as a note, set by prepare
    // The last held cutoff of each filter and oscillator 3's last held note, converted to Hz.
    std::array<ModulationMath::KeptConversion, 2> cutoffConversions {};
    bool cutoffsLeftAsNotes = false; // see leaveCutoffsAsNotes
    // How many of each filter's points this block's control work left as notes (0 once converted).
    std::array<std::size_t, 2> cutoffsAsNotes {};
    ModulationMath::KeptConversion osc3Conversion;
    struct
    {
        std::size_t frames = 0; // 0: not looked at in this block
        bool held = false;
    } pitchLook;
    struct
    {
        bool pending = false;
        float frequency = 0.0f;
        std::size_t frames = 0;
    } osc3Step; // the held advance left by processSources (takeHeldOsc3Advance)
    float osc3HeldFrequency = 0.0f;
    void settleOsc3() noexcept;
    // The call's work buffers (shareCallWork): the voice's own, or the set's.
    float* unisonWork = nullptr;
    float* osc2Out = nullptr;
    float* ringProduct = nullptr;
    float* crossModWork = nullptr;
    float* ringWork = nullptr;
    // The ring product's bands frame by frame (Hz): oscillator 1's in the differences, each
    // oscillator's in the sums.
    std::array<float*, 3> ringLimits {};
    float* frequencyWork = nullptr;
    float* modulationWork = nullptr;
    float* filterEnvelopeOut = nullptr;
    float* modEnvelopeOut = nullptr;
    float* perNoteSequencerBuffer = nullptr;
    Buffer ownCallWork { callWorkSize };
    Buffer osc3Out, noiseOut, level, balance, fallback;

    VoiceShortcuts sharedWork { maximumUnison }; // what channel 0 of a block keeps for channel 1
    // Whether channel 0 found each copy's frequencies (oscillator 1 or 2, copy u) held through the
    // block: channel 1 reads the same buffers, and knows the same.
    std::array<std::array<bool, maximumUnison>, 2> copyFrequencyHeld {};
    // The frames and channel whose copy frequencies listHeldPhaseSums worked out (0 frames: none).
    std::size_t frequenciesAheadFrames = 0;
    int frequenciesAheadChannel = 0;
    // What listHeldPhaseSums found last: every copy of both oscillators (osc 1 alone through
    // cross-mod) held, its frequency kept in heldPitches, at this note and number of copies from
    // the controls kept at this count (handOvers 0: none such). A block with the same ones
    // finds the same frequencies, copy for copy, without asking each copy's inputs again. Any
    // other work on the copies' frequencies (workOutCopyFrequencies) drops it.
    struct
    {
        uint64_t handOvers = 0;
        float note = 0.0f;
        int copies = 0;
    } allCopiesHeld;
    // The inputs of each copy's last held frequency and the frequency they made: a note held
    // block after block (the usual case) makes the same one again, so it is taken as it was.
    struct HeldPitch
    {
        std::array<float, 6> inputs {}; // note, detune, octave, fine, tune, the copy's share of the detune
        float frequency = 0.0f;
        bool known = false;
    };
    std::array<std::array<HeldPitch, maximumUnison>, 2> heldPitches {};
    // Each filter's last held drive (dB) and the factor it made, likewise.
    struct HeldDrive
    {
        float db = 0.0f, factor = 1.0f;
        bool known = false;
    };
    std::array<HeldDrive, 2> heldDrives {};
    // What prepareFilters read for the running filters, standing while the list hands nothing
    // over anew and the voice modulates neither drive nor resonance (a held chord, block after
    // block): the drive factors and the filters' inputs are then as it left them. Kept only
    // where every running filter's drive was known to hold, its one factor being the block's.
    struct FilterControls
    {
        const ParameterBufferList* list = nullptr; // read from, at its handOverCount below
        uint64_t handOvers = 0;                    // 0: none kept
        int voice = -1;
        std::array<bool, 2> enabled {}; // the filters running when they were read
        // Where the voice marks its copies of the drives and resonances.
        ParameterBufferList::KeptCopyMarks marks;
    } keptFilterControls;
    // The filters' envelope amounts as parameterIsPositiveZero answered them, standing while the
    // list hands nothing over anew and the voice modulates neither: a held chord asked both of
    // every voice in every block.
    struct EnvelopeAmounts
    {
        const ParameterBufferList* list = nullptr; // read from, at its handOverCount below
        uint64_t handOvers = 0;                    // 0: none kept
        int voice = -1;
        std::array<bool, 2> atRest {};
        std::array<const float*, 2> values {};
        ParameterBufferList::KeptCopyMarks marks;
    } keptEnvelopeAmounts;
    const EnvelopeAmounts& filterEnvelopeAmounts() noexcept;

    bool bound = false;
    bool sounding = false;
    bool rested = false; // at rest, and reset for the next note, since the last updateActive
    // Resets what the next note starts afresh, once the voice comes to rest (updateActive).
    void restFromNote() noexcept;
    // Frames of this block before the voice comes to rest (all of them while it sounds on; none
    // while it rests): its noise and its own LFOs run up to there only, so where they stand when
    // the next note comes does not depend on how long the call it fell silent in ran on.
    std::size_t heardFrames = 0;

    // Frames rendered since the voice last started from rest, and that count at the start of this
    // block: the filters take their coefficients every 32 of these frames, so a note's filter
    // moves the same way wherever the engine's calls happen to begin.
    uint64_t framesSinceRest = 0;
    uint64_t blockStartFrame = 0;
    static constexpr std::size_t filterGrid = (std::size_t) 1 << filterGridShift; // 32

    // The oscillators' morph positions move in steps every 32 frames of the same count (a morph
    // change re-weights the waveforms: taken every frame it would cost a pass per frame), each
    // step holding the position at its first frame.
    static constexpr uint64_t morphGrid = 32;
    std::array<float, 3> morphKept {};
    std::array<std::unique_ptr<Buffer>, 3> morphWork;
    std::array<const float*, 2> oscillatorMorphs {}; // oscillators 1 and 2, this block
    std::array<bool, 2> oscillatorMorphHeld {};
    // The kept controls' count (keptControls.handOvers) at which both held their positions
    // through a block, each grid point taking the position it had (0: none such since).
    uint64_t morphsHeldAt = 0;

    std::array<std::unique_ptr<ModulationDestinationTable>, 5> tables;

    // Read only while binding, last: apart from what the blocks read.
    IdTranslator translateId;
};

// The parameter reads, inline: a voice asks dozens of them in every block, most answered by a
// smoother at rest, and a call for each cost more than the answer.
inline const float* MonoAnalog::readParameter (int index, bool& held) noexcept
{
    // Reads take the shared block buffer until this voice has modulated the parameter: copying
    // every per-voice parameter for every voice and block only to read it costs more than the
    // sound it makes. Every reader here uses its pointer before the voice writes to it again.
    held = false;
    if (const float* b = readList->readBuffer (voiceIndex, index, held))
        return b;
    return fallback.data(); // stays zero: only ever read through this path
}

inline const float* MonoAnalog::readParameter (int index) noexcept
{
    bool held = false;
    return readParameter (index, held);
}

inline const float* MonoAnalog::readParameter (int index, std::size_t n, bool& holds) noexcept
{
    // Most parameters rest most of the time, and their smoothers say so: no need to look.
    bool known = false;
    const float* values = readParameter (index, known);
    holds = known || ModulationMath::holdsOneValue (values, n);
    return values;
}

inline bool MonoAnalog::parameterHeld (int index, std::size_t n) noexcept
{
    bool holds = false;
    readParameter (index, n, holds);
    return holds;
}

inline bool MonoAnalog::parameterIsZero (int index, std::size_t n) noexcept
{
    bool held = false;
    const float* values = readParameter (index, held);
    return held ? values[0] == 0.0f : ModulationMath::isZeroBuffer (values, n);
}

inline bool MonoAnalog::parameterIsPositiveZero (int index, const float*& values) noexcept
{
    bool held = false;
    values = readParameter (index, held);
    return held && sameBits (values[0], 0.0f); // +0 alone has no bit set
}

inline bool MonoAnalog::noteHeldThrough (std::size_t n) const noexcept
{
    const auto& gate = signals.gate;
    return sharedEnvelopeSettings != nullptr && gate.holdsThrough (n) && gate.heldValue == 1.0f
           && signals.velocity.holdsThrough (n);
}

// A held chord's envelopes decay block after block with nothing new: a note held through the
// block whose decay time and sustain hold asks the envelope with its slope's inputs alone,
// without the full set of run parameters (four settings copied, the gate asked again). Inline,
// so that the question costs the voice's block no call of its own.
inline void MonoAnalog::runEnvelope (VornakDSP::ADSR& adsr, Envelope envelope, float* out, std::size_t n,
                                     const float* velocity, bool outputUnread, bool noteHeld) noexcept
{
    if (noteHeld)
    {
        const auto& held = sharedEnvelopeSettings->heldDecay[(std::size_t) envelope];
        if (held.holds
            && adsr.continuesHeldDecay (out, n, { held.sustain, velocity[0], held.decayMs, held.decayBuffered },
                                        ! outputUnread))
            return;
    }
    runEnvelopeBlock (adsr, envelope, out, n, velocity, outputUnread);
}

inline void MonoAnalog::takeAmount (Slot s, int index) noexcept
{
    auto& slot = slots[(std::size_t) s];
    slot.amount = readParameter (index, slot.amountHeld);
}

inline const MonoAnalog::SourceAnswers& MonoAnalog::sourceQuestions (std::size_t n) noexcept
{
    // Each of a voice's channels asked these of the same buffers again (and processSources the
    // levels before them); the block's modulation is in by processSources, which forgets the
    // last block's answers. Inline: most asks find them answered.
    return sourceAnswers.frames == n ? sourceAnswers : askSourceQuestions (n);
}

// Inline: asked of every voice's every channel, it gathers answers mostly kept already.
inline void MonoAnalog::chooseShortcuts (int channel, std::size_t n) noexcept
{
    auto& s = renderShortcuts;
    const auto& answers = sourceQuestions (n);
    s.stereoPhaseOff = answers.stereoPhaseOff;
    s.firstChannelWork = sharedWork.hasFirstChannelWork (channel, n);
    s.frequenciesAhead = frequenciesAheadFrames == n && frequenciesAheadChannel == channel;
    s.crossModOff = answers.crossModOff;
    s.ringOff = answers.ringOff;
    s.secondChannelRepeats = channel == 0 && channelsInLockstep (s.stereoPhaseOff);
}

// Inline, as termAdded: neither level nor balance moves in the usual block (only a routing to
// "Pan" or "Volume" moves them), and the term then takes both factors at 1 (balanceAndLevelFactors).
inline ScaledTerm MonoAnalog::ampTerm (float* out, std::size_t frames, int channel)
{
    if (levelOrBalanceMoved)
        return ampTermOfFactors (out, frames, channel);
    // The envelope and the add into the sum in its pass; a repeated channel reads channel 0's
    // output where it is kept.
    if (renderedAnew)
        return { out, ampEnvelopeOut.data(), out, 1.0f, 1.0f };
    return { sharedWork.firstChannelOutputData(), nullptr, nullptr, 1.0f, 1.0f };
}

// Inline: every voice set asks it of every voice in every block, and a sounding voice's answer is
// a few words of its own.
inline bool MonoAnalog::updateActive()
{
    // At rest: the last note's gate is down and its amp envelope has run out. A note just handed
    // to the voice and still waiting among its events does not count: a voice at rest starts it
    // as a fresh voice would (phase 0, empty filters, envelopes from 0, its own pitch), however
    // long ago the last note ended and wherever the engine's calls began.
    const bool atRest = ampEnvelope.getLevel() == 0.0f && signals.gate.current == 0.0f;
    if (atRest && ! rested)
        restFromNote();
    sounding = ! atRest || pendingCount > 0;
    // A voice at rest that still runs this block (an event waits: in mono, the release a lifted
    // pedal or a last key sends to a voice already silent) moves its oscillators and filters on
    // by the block's length, so it counts as rested only once it is reset again: otherwise its
    // next note would start wherever the host's block lengths left it.
    rested = atRest && ! sounding;
    return sounding;
}

// Inline: every voice's every channel ends here, mostly with a word or two to set.
inline void MonoAnalog::termAdded (const ScaledTerm& term, std::size_t frames, int channel) noexcept
{
    const std::size_t n = std::min (frames, blockCapacity);
    // Only a held channel rendered anew has its envelope applied in the sum's pass (the factors):
    // what channel 1 is to repeat is in its buffer only now.
    if (term.factors != nullptr)
        sharedWork.keepFirstChannelOutput (term.products, n, renderShortcuts, outputStays);
    sharedWork.channelRendered (clampChannel (channel), n);
}

inline void MonoAnalog::keepOscillatorControls() noexcept
{
    // Inline: a held chord asks it of every voice in every block, and the answer is a few words.
    const uint64_t handOvers = readList->handOverCount();
    const bool steady = handOvers == lastHandOvers;
    lastHandOvers = handOvers;
    if (handOvers == keptControls.handOvers && readList == keptControls.list)
        controlsKept = keptControls.held && ! readList->copiedAny (keptControls.marks);
    else
        takeOscillatorControls (handOvers, steady);
}

inline const MonoAnalog::EnvelopeAmounts& MonoAnalog::filterEnvelopeAmounts() noexcept
{
    // Inline: every sounding voice asks it in every block, and a standing answer is a few words.
    auto& kept = keptEnvelopeAmounts;
    const uint64_t handOvers = readList->handOverCount();
    if (handOvers == kept.handOvers && readList == kept.list && voiceIndex == kept.voice
        && ! readList->copiedAny (kept.marks))
        return kept;
    for (std::size_t k = 0; k < 2; ++k)
        kept.atRest[k] = parameterIsPositiveZero (filterParameters[k].envelope, kept.values[k]);
    const std::array<int, 2> indices { filterParameters[0].envelope, filterParameters[1].envelope };
    kept.list = readList;
    kept.voice = voiceIndex;
    const bool copied = readList->copiedAny (kept.marks.refresh (*readList, voiceIndex, indices.data(), indices.size()));
    kept.handOvers = copied ? 0 : handOvers;
    return kept;
}

inline bool MonoAnalog::filterControlsStand() const noexcept
{
    const auto& kept = keptFilterControls;
    return readList->handOverCount() == kept.handOvers && readList == kept.list && voiceIndex == kept.voice
           && filterEnabled == kept.enabled && ! readList->copiedAny (kept.marks);
}

inline bool MonoAnalog::modWheelStands() const noexcept
{
    // Inline: the answer is a few words of the voice, asked in every block of a held chord.
    const auto& s = standingModWheel;
    return s.handOvers != 0 && modWheelHeld && s.list == readList && s.handOvers == readList->handOverCount()
           && std::memcmp (modWheelBuffer, &s.wheel, sizeof (float)) == 0 && ! readList->copiedAny (s.marks);
}

inline bool MonoAnalog::sequencerRoutingsStand (std::size_t n, const float* source, bool sourceSilent) const noexcept
{
    // Inline: the answer is a few words of the voice, asked in every block of a held chord.
    const auto& s = standingSequencerRoutings;
    return s.handOvers != 0 && s.list == readList && s.handOvers == readList->handOverCount() && s.frames == n
           && s.present == (source != nullptr) && s.silent == sourceSilent && ! levelOrBalanceMoved
           && ! readList->copiedAny (s.marks);
}

inline bool MonoAnalog::unheard (int levelParameter, std::size_t n) noexcept
{
    // At a level held at 0 % the centred mix passes the signal before it alone.
    bool held = false;
    const float* level = readParameter (levelParameter, n, held);
    return held && level[0] == 0.0f;
}
