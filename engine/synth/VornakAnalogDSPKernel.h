#pragma once

#include "engine/synth/InstrumentDSPKernel.h"
#include "engine/kernel/ParameterBufferList.h"
#include "foundation/RandomGenerator.h"
#include "parameters/VornakAnalogParameterList.h"

class ArpStage;
class Effects;
class Gain;
class MotionSequencerStage;
class PeakMeter;
class PolyAnalog;

#include <array>
#include <memory>
#include <utility>
#include <vector>

class Parameter;

/*
    The product engine: twelve voices, the arpeggiator, the motion sequencer and the effect
    chain behind one parameter table.

    Each call (at most 4096 frames) runs in a fixed order: reset when asked, pending parameter
    changes, held notes to the voices or the arpeggiator, one sample buffer per parameter, the
    sequencers, the voices summed per channel, the effects, the output gain and the meter, then
    the display values. From the voices on, a call whose arpeggiator plays runs in parts, each
    starting at a frame where arpeggiator events fall. Units that have not joined the engine yet contribute silence; the frame
    around them (parameter buffers, per-voice copies, display slots) runs in full.

    A requested reset (a state restore, a preset load, a randomise) clears the sound at once, so
    that the MIDI and the values that come with it start clean. What sounded until then is not
    cut off: before the reset the voices and effects render kResetFadeSeconds of it ahead, as
    they stood, into a buffer of its own under a half-cosine from 1 to 0, and the calls that
    follow add it to their output frame by frame. The reset then leaves the engine exactly as a
    reset does; only the free-running LFOs and the ramps that no reset touches have moved on by
    the frames rendered ahead.
*/
class VornakAnalogDSPKernel : public InstrumentDSPKernel
{
public:
    static constexpr int kVoices = 12;

    // The parameters each voice modulates on its own: twelve buffers each.
    static constexpr std::array<int, 26> perVoiceParameters {
        ParameterIndex::VibratoAmount, ParameterIndex::Osc1Waveform,     ParameterIndex::Osc1Octave,
        ParameterIndex::Osc1Tune,      ParameterIndex::Osc1Fine,         ParameterIndex::Osc1SquareDuty,
        ParameterIndex::Osc2Waveform,  ParameterIndex::Osc2Octave,       ParameterIndex::Osc2Tune,
        ParameterIndex::Osc2Fine,      ParameterIndex::Osc2SquareDuty,   ParameterIndex::Osc3Level,
        ParameterIndex::RingLevel,     ParameterIndex::OscXMod,          ParameterIndex::OscMix,
        ParameterIndex::NoiseLevel,    ParameterIndex::Filter1Cutoff,    ParameterIndex::Filter1Resonance,
        ParameterIndex::Filter2Cutoff, ParameterIndex::Filter2Resonance, ParameterIndex::Lfo1FreeRate,
        ParameterIndex::Lfo1Amount1,   ParameterIndex::Lfo1Amount2,      ParameterIndex::Lfo2FreeRate,
        ParameterIndex::Lfo2Amount1,   ParameterIndex::Lfo2Amount2
    };

    VornakAnalogDSPKernel();
    ~VornakAnalogDSPKernel() override;

    void reset() override;
    void prepare() override;
    void process (uint64_t frames, uint64_t startFrame, int mode) override;
    void applyParameterChange (uint64_t index, float value, uint64_t ramp) override;
    float adjustRandomValue (const std::map<int, float>& drawnSoFar, int index, float value) override;
    std::string translateParameterId (const std::string& id) const override;
    // The current ID of an older one ("Osc1PW" -> "Osc1SquareDuty"); other IDs unchanged.
    static std::string translateOlderParameterId (const std::string& id);
    void notesChanged() override;
    void noteOnReceived (int64_t timeStamp) override;
    void masterPitchBendChanged() override;
    void channelPitchBendChanged() override;
    void timbreChanged() override;
    void pressureChanged() override;
    void modWheelChanged() override;

    /** Message thread: a new random sound as (parameter, plain value) pairs for the host
        parameters; the skip list's parameters are left alone. The caller posts the values and
        then requests the reset, so that no call between the two clears the sound and glides
        into the values still to come. */
    std::vector<std::pair<Parameter*, float>> randomiseParameters() override;

    /** Seeds the audio thread's random choices from the clock (prepare time). */
    void seedRandom() override;
    /** Seeds the audio thread's random choices from `seed`, for renders that repeat. */
    void seedRandom (std::uint64_t seed);

    // How long the sound that a requested reset clears takes to fade out.
    static constexpr double kResetFadeSeconds = 0.01;
    // Off, a requested reset cuts the sound off in one sample: the plain path that tests compare with.
    void setFadesOutOnReset (bool on) noexcept { fadesOutOnReset = on; }

    ParameterBufferList bufferList;
    std::unique_ptr<PolyAnalog> voices;
    std::unique_ptr<MotionSequencerStage> motionStage;
    std::unique_ptr<ArpStage> arpStage;
    std::unique_ptr<Effects> effects;
    std::unique_ptr<Gain> gain;
    std::unique_ptr<PeakMeter> peakMeter;
    std::unique_ptr<float[]> sequencerOutput;
    std::unique_ptr<float[]> noteTriggers;
    uint64_t lastNoteOnStamp = 0;
    std::vector<uint64_t> newNoteStamps; // capacity reserved once; cleared each call
    uint64_t lastNoteStamp = 0;
    bool perNoteDispatch = false;
    bool prepared = false;
    bool restartOnNextNote = true;

    VornakDSP::RandomGenerator random;          // audio thread: seeds the sequences below
    VornakDSP::RandomGenerator randomiseRandom; // message thread (randomise)

protected:
    void fadeOutBeforeReset() override;

private:
    // Every voice's per-note sequencer flag: dispatch "Notes", mode "Trig" and poly mode.
    void updatePerNoteSequencerFlags();
    // Hands the arpeggiator's events at `partStart` of this call of `frames` to the voice
    // allocation (from `nextEvent` on, which it moves past them); returns where the part ends.
    uint64_t dealArpeggioPart (uint64_t partStart, uint64_t frames, int& nextEvent);
    // The per-note sequencer value of every voice whose note starts at `partStart` of this call.
    void takePerNoteSequencerValues (uint64_t partStart, uint64_t frames);
    // Fills every smoothed parameter's buffer for a call of `frames` and hands it to the buffer
    // list, or only those of the smoothers that did not rest when that is enough.
    void fillParameterBuffers (uint64_t frames);
    // Hands every smoothed parameter's buffer, from `offset` on, to the buffer list for a part of
    // `frames` frames of this call.
    void shareParameterBuffers (uint64_t offset, uint64_t frames);
    // The voices, the effects, the gain and the meter over frames [offset, offset + frames) of
    // this call; `startFrame` is the call's own offset in the host block.
    void renderPart (uint64_t offset, uint64_t frames, uint64_t startFrame);
    // The voices summed per channel, the effects, the reverb and the output gain over `frames`
    // frames into the channels (null ones skipped), once the voice set's block has run.
    void renderSound (float* const* channelData, int outputChannels, uint64_t frames);
    // Adds the next `frames` frames of the fading sound to the channels (null ones skipped) and
    // moves on by as many, heard or not.
    void addFadingSound (float* const* channelData, int outputChannels, uint64_t frames) noexcept;
    bool isSounding() const noexcept;

    // The arpeggiator's events of one part of the call, as the voice allocation takes them.
    NotesStateArpeggiatorOut arpeggioPart;

    // Every unit that draws random numbers on the audio thread has a sequence of its own, seeded
    // from `random`. Sharing one, the units' draws would interleave differently with every split
    // of the host's blocks (each unit runs a whole call before the next), and so would the values
    // each one gets. The LFOs' sequences are the voice set's.
    void seedRandomSequences();
    VornakDSP::RandomGenerator arpClockRandom, arpeggiatorRandom, sequencerClockRandom, sequencerRandom;

    // The smoothers (positions in smoothedParameters) not known to rest over the length of the
    // last full pass, that length, and whether the last call's buffers were handed over whole
    // (no part of the call started later than its first frame). Capacity reserved once.
    std::vector<std::size_t> unrestingSmoothers;
    uint64_t filledFrames = 0;
    bool buffersHandedOverWhole = false;
    std::array<int, 2> appliedFilterTypes { -1, -1 }; // last "Filter1Type"/"Filter2Type" given to the voices

    // The sound a reset cleared, faded, waiting to be added to the output: frames
    // [fadePosition, fadeLength) of `fading` are still to come. kMaxFrames per channel.
    std::array<std::unique_ptr<float[]>, 2> fading, fadeWork;
    std::unique_ptr<float[]> fadeWindow; // resetFadeFrames frames from just below 1 to just above 0
    uint64_t resetFadeFrames = 1;
    uint64_t fadeLength = 0, fadePosition = 0;
    uint64_t lastCallFrames = 0;
    bool lastFrameSounded = false; // the last frame rendered was not silence in some channel
    bool fadesOutOnReset = true;
};
