// The voice's set-up, its sources and its signal path. The routings that modulate it each block
// are in MonoAnalogRouting.cpp, its shortcuts described in VoiceShortcuts.h.

#include "engine/voice/MonoAnalog.h"

#include "engine/voice/CopyMix.h"

#include "engine/kernel/DSPKernel.h"
#include "engine/kernel/ParameterBufferList.h"
#include "engine/vector/VectorRoutines.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/VornakAnalogParameterList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <hwy/cache_control.h>

namespace Vec = VornakDSP::Vec;
namespace P = ParameterIndex;

const std::array<MonoAnalog::FilterParameterSet, 2> MonoAnalog::filterParameters { {
    { P::PreFilter1Drive, P::Filter1Cutoff, P::Filter1Resonance, P::Filter1Envelope },
    { P::PreFilter2Drive, P::Filter2Cutoff, P::Filter2Resonance, P::Filter2Envelope },
} };

const std::array<std::array<int, 4>, 3> MonoAnalog::envelopeParameters { {
    { P::AmpAttack, P::AmpDecay, P::AmpSustain, P::AmpRelease },
    { P::FilterAttack, P::FilterDecay, P::FilterSustain, P::FilterRelease },
    { P::EnvAttack, P::EnvDecay, P::EnvSustain, P::EnvRelease },
} };

const std::array<MonoAnalog::OscillatorParameterSet, 2> MonoAnalog::oscillatorParameters { {
    { P::Osc1Octave, P::Osc1Fine, P::Osc1Tune, P::Osc1Waveform, P::Osc1SquareDuty, P::Osc1StereoPhase },
    { P::Osc2Octave, P::Osc2Fine, P::Osc2Tune, P::Osc2Waveform, P::Osc2SquareDuty, P::Osc2StereoPhase },
} };

namespace
{
constexpr float semitonesPerCrossModUnit = 0.24f; // per unit of osc 1 output and percent of "OscXMod"
constexpr float osc3Gain = 0.707f;
constexpr float noiseGain = 0.501f;
constexpr float envelopeCutoffRange = 0.97f; // semitones per percent of envelope amount
constexpr float lowestCutoffNote = 22.0f;    // about 29.1 Hz
constexpr float highestCutoffFraction = 0.97f; // of the Nyquist frequency

float unisonGain (int copies) noexcept
{
    // −3 dB for one copy, 1.5 dB less for each further copy.
    const float db = (float) (97.0 - 1.5 * (double) (copies - 1)) - 100.0f;
    return (float) std::exp ((double) db * 0.11512925464970002);
}

// Detune of unison copy u in units of "UnisonDetune": +0.5, −0.5, +0.25, −0.25, +0.1667.
float unisonDetuneFactor (int u, float spread) noexcept
{
    if (u <= 0)
        return 0.0f;
    const int k = (u + 1) / 2;
    return (u % 2 == 1 ? spread : -spread) / (float) k;
}

float roundHalfAway (float x) noexcept { return std::round (x); }

// Vec::clamp's rule for one number (a NaN passes through).
float clampedTo (float x, float low, float high) noexcept
{
    const float y = x < low ? low : x;
    return y > high ? high : y;
}
} // namespace

MonoAnalog::MonoAnalog()
{
    shareCallWork (nullptr);
    for (std::size_t j = 0; j < lfoOutputs.size(); ++j)
    {
        lfoOutputs[j] = std::make_unique<Buffer>();
        lfoSignals[j] = lfoOutputs[j]->data();
    }
    for (std::size_t k = 0; k < velocityFactors.size(); ++k)
        velocityInputs[k] = velocityFactors[k];
    for (auto& b : morphWork)
        b = std::make_unique<Buffer>();
    followFirstFilter();

    for (int v = 0; v < ModulationDestinationTable::variantCount; ++v)
    {
        tables[(std::size_t) v] = std::make_unique<ModulationDestinationTable>();
        buildModulationDestinationTable (*tables[(std::size_t) v], v);
    }
}

MonoAnalog::~MonoAnalog() = default;

void MonoAnalog::shareCallWork (float* work) noexcept
{
    float* base = work != nullptr ? work : ownCallWork.data();
    const auto at = [base] (std::size_t k) { return base + k * callWorkStride; };
    unisonWork = at (0);
    osc2Out = at (1);
    ringProduct = at (2);
    crossModWork = at (3);
    frequencyWork = at (4);
    modulationWork = at (5);
    filterEnvelopeOut = at (6);
    modEnvelopeOut = at (7);
    perNoteSequencerBuffer = at (8);
    for (std::size_t k = 0; k < velocityFactors.size(); ++k)
        velocityFactors[k] = at (9 + k);
    for (auto& l : lfos)
        l.setRampWork (work);
}

void MonoAnalog::setParameterList (const VornakAnalogParameterList* list, IdTranslator translator)
{
    parameterList = list;
    translateId = std::move (translator);
}

//==============================================================================
void MonoAnalog::prepare (int channels, double newSampleRate)
{
    MonoSynth::prepare (channels, newSampleRate);
    ranSinceReset = true;
    highestCutoffNote = 17.31234f * std::log (0.1223122f * (float) (sampleRate * 0.5 * highestCutoffFraction));
    channels = std::clamp (channels, 1, 2);
    // Channel 1's records written while they still stand as channel 0's: the oscillators keep
    // their slots' phases through a prepare, and a held note carries on from them.
    catchUpSecondChannel();
    channelCount = channels;

    for (auto& f : filters)
    {
        f.prepare (channels, newSampleRate);
        f.setSubBlockLength (filterGrid); // coefficients follow cutoff and resonance every 32 samples
    }
    framesSinceRest = 0;
    osc1.prepare (channels * maximumUnison, newSampleRate);
    osc2.prepare (channels * maximumUnison, newSampleRate);
    osc3.prepare (1, newSampleRate);
    filterEnvelope.prepare (1, newSampleRate);
    ampEnvelope.prepare (1, newSampleRate);
    modEnvelope.prepare (1, newSampleRate);
    mixer.prepare (1, newSampleRate);
    mixer.setCentred (true);
    mixer.setPower (false);
    noise.prepare (1, newSampleRate);
    drive.prepare (1, newSampleRate);
    for (auto& l : lfos)
    {
        l.prepare (1, newSampleRate);
        l.setSmoothing (true);
        l.setSquareAmount (false);
    }

    bindModulationDestinations();

    // Level and balance start at their rest values over the whole buffer: the first block of a
    // voice that never sounded then only reads them, as any block without a routing to them does,
    // instead of filling both (that block starts a note, and its memory is cold).
    Vec::fill (1.0f, level, blockCapacity);
    Vec::zero (balance, blockCapacity);
    restingLevelFrames = blockCapacity;
    levelOrBalanceMoved = false;

    // Fresh slots and filters (a new voice's) are the same on both channels: its first note
    // then starts out known to follow, as a note after a rest does, without comparing them.
    channelsFollow = channelStatesMatch();
}

void MonoAnalog::reset()
{
    ampEnvelope.reset();
    filterEnvelope.reset();
    modEnvelope.reset();
    for (auto& f : filters)
        f.reset();
    framesSinceRest = 0;
    clearNoteState();
    active = updateActive();
    ranSinceReset = false;
}

bool MonoAnalog::isSilent() const
{
    return ampEnvelope.getLevel() == 0.0f;
}

void MonoAnalog::kill()
{
    ampEnvelope.kill();
}

void MonoAnalog::setRetrigger()
{
    filterEnvelope.setRetrigger (retrigger);
    ampEnvelope.setRetrigger (retrigger);
    modEnvelope.setRetrigger (retrigger);
}

MonoAnalog::LfoTransport MonoAnalog::lfoTransport (const TempoInfo& tempo, const PlayState& position,
                                                   uint64_t offset, double rate) noexcept
{
    LfoTransport t;
    t.bpm = (float) tempo.tempo;
    t.beatOffset = (int) tempo.timeSignatureNumerator;
    t.playing = position.playing;
    const float secondsPerBeat = 60.0f / t.bpm;
    t.beats = (double) offset / rate * (1.0 / (double) secondsPerBeat) + tempo.positionInQuarterNotes
              + (double) t.beatOffset;
    if (! std::isfinite (t.beats))
        t.beats = 0.0;
    return t;
}

void MonoAnalog::setLfoTransport (const LfoTransport& transport) noexcept
{
    for (auto& l : lfos)
    {
        l.setTempo (transport.bpm);
        l.setBeatOffset (transport.beatOffset);
        l.setHostPlaying (transport.playing);
        l.setBeatPosition (transport.beats);
    }
}

void MonoAnalog::setTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset)
{
    setLfoTransport (lfoTransport (tempo, position, offset, sampleRate));
}

void MonoAnalog::prefetchState (std::size_t n) const noexcept
{
    prefetchLines (this, slots.data());
    for (std::size_t s = 0; s < slots.size(); ++s)
        if (reaches ((Slot) s))
            hwy::Prefetch (&slots[s]);
    prefetchLines (slots.data() + slots.size(), cutoffPoints.data());
    // The first frame's point and one a grid step.
    const auto points = std::min ((std::min (n, blockCapacity) + filterGrid - 1) / filterGrid + 1, cutoffPoints[0].size());
    for (const auto& filterPoints : cutoffPoints)
        prefetchLines (filterPoints.data(), filterPoints.data() + points);
    prefetchLines (cutoffPoints.data() + cutoffPoints.size(), &tables);
    prefetchLines (ampEnvelopeOut.data(), ampEnvelopeOut.data() + std::min (n, blockCapacity));
}

bool MonoAnalog::updateActive()
{
    // At rest: the last note's gate is down and its amp envelope has run out. A note just handed
    // to the voice and still waiting among its events does not count: a voice at rest starts it
    // as a fresh voice would (phase 0, empty filters, envelopes from 0, its own pitch), however
    // long ago the last note ended and wherever the engine's calls began.
    const bool atRest = ampEnvelope.getLevel() == 0.0f && signals.gate.current == 0.0f;
    if (atRest && ! rested)
    {
        filterEnvelope.reset();
        ampEnvelope.reset();
        modEnvelope.reset();
        osc1.reset();
        osc2.reset();
        osc3.reset();
        osc3Step.pending = false; // a step left pending would move it off its fresh start
        for (auto& f : filters)
            f.reset();
        framesSinceRest = 0;
        glideFromRest = true;
    }
    rested = atRest;
    sounding = ! atRest || pendingCount > 0;
    return sounding;
}

//==============================================================================
void MonoAnalog::setUnisonCount (int count) noexcept
{
    catchUpSecondChannel(); // the copies that followed, while they are still counted
    const int copies = std::clamp (count, 1, maximumUnison);
    // A copy brought back in was not followed; fewer copies, or the same again (a preset load
    // posts every value), leave those that followed as they were.
    if (copies > unisonCount)
        channelsFollow = false;
    unisonCount = copies;
}

void MonoAnalog::setFilterEnabled (int filter, bool on)
{
    // Switched back on, a filter starts empty rather than from the ringing it stopped in; an "On"
    // for a filter already running (automation repeating its value) leaves it alone.
    auto k = (std::size_t) (filter & 1);
    if (on && ! filterEnabled[k])
        filters[k].reset();
    filterEnabled[k] = on;
    if (k == 0)
        followFirstFilter();
}

void MonoAnalog::followFirstFilter() noexcept
{
    // Behind the first filter and the drive, the second takes a full-scale signal that can ring
    // at its own resonance close to the Nyquist frequency, which a cutoff drop that kept its
    // memory would bring out many times louder: it keeps its integrators' outputs instead. Alone,
    // it keeps its memory across a change, as the first filter does.
    filters[1].setRetune (filterEnabled[0] ? StateVariableFilter::Retune::keepsIntegratorOutputs
                                           : StateVariableFilter::Retune::keepsMemory);
}

void MonoAnalog::setFilterType (int filter, int type)
{
    auto& f = filters[(std::size_t) (filter & 1)];
    const int t = (type >= 1 && type <= 3) ? type : 0;
    f.reset();
    if (t != f.getType())
    {
        f.setType (t);
        f.reset();
    }
}

void MonoAnalog::setVelocityLevel (int which, float percent) noexcept
{
    if (which >= 0 && which < 3)
        velocityLevels[(std::size_t) which] = std::isfinite (percent) ? std::clamp (percent, 0.0f, 100.0f) : 0.0f;
}

//==============================================================================
float* MonoAnalog::parameterBuffer (int index) noexcept
{
    return bufferList != nullptr ? bufferList->getBuffer (voiceIndex, index) : nullptr;
}

bool MonoAnalog::parameterHeld (int index, std::size_t n) noexcept
{
    bool holds = false;
    readParameter (index, n, holds);
    return holds;
}

const float* MonoAnalog::readParameter (int index, std::size_t n, bool& holds) noexcept
{
    // Most parameters rest most of the time, and their smoothers say so: no need to look.
    bool known = false;
    const float* values = readParameter (index, known);
    holds = known || ModulationMath::holdsOneValue (values, n);
    return values;
}

bool MonoAnalog::parameterIsZero (int index, std::size_t n) noexcept
{
    bool held = false;
    const float* values = readParameter (index, held);
    return held ? values[0] == 0.0f : ModulationMath::isZeroBuffer (values, n);
}

bool MonoAnalog::parameterIsPositiveZero (int index) noexcept
{
    bool held = false;
    const float v = readParameter (index, held)[0];
    return held && v == 0.0f && ! std::signbit (v);
}

const float* MonoAnalog::readParameter (int index) noexcept
{
    bool held = false;
    return readParameter (index, held);
}

const float* MonoAnalog::readParameter (int index, bool& held) noexcept
{
    // Reads take the shared block buffer until this voice has modulated the parameter: copying
    // every per-voice parameter for every voice and block only to read it costs more than the
    // sound it makes. Every reader here uses its pointer before the voice writes to it again.
    held = false;
    if (const float* b = bufferList != nullptr ? bufferList->readBuffer (voiceIndex, index, held) : nullptr)
        return b;
    return fallback.data(); // stays zero: only ever read through this path
}

//==============================================================================
ParameterSignal MonoAnalog::envelopeSetting (int index) noexcept
{
    ParameterSignal s;
    s.buffer = readParameter (index, s.held);
    s.useBuffer = true;
    return s;
}

void MonoAnalog::readEnvelopeSettings (EnvelopeSettings& settings) noexcept
{
    for (std::size_t e = 0; e < settings.size(); ++e)
        for (std::size_t k = 0; k < 4; ++k)
            settings[e][k] = envelopeSetting (envelopeParameters[e][k]);
}

void MonoAnalog::fillEnvelopeParameters (VornakDSP::ADSRParameters& p, Envelope envelope, std::size_t n) noexcept
{
    const auto e = (std::size_t) envelope;
    const auto setting = [this, e] (std::size_t k) {
        return sharedEnvelopeSettings != nullptr ? (*sharedEnvelopeSettings)[e][k] : envelopeSetting (envelopeParameters[e][k]);
    };
    p.attack = setting (0);
    p.decay = setting (1);
    p.sustain = setting (2);
    p.release = setting (3);
    // The velocity factors follow the velocity frame by frame, so they hold while it does.
    p.gateHeld = signals.gate.holdsThrough (n);
    p.velocityHeld = signals.velocity.holdsThrough (n);
    // A held gate's value is known without its frames.
    if (p.gateHeld)
        p.knownGate = signals.gate.heldValue;
}

//==============================================================================
bool MonoAnalog::takeHeldOsc3Advance (MultiWaveOscillator*& oscillator, float& frequency, std::size_t& frames) noexcept
{
    if (! osc3Step.pending)
        return false;
    oscillator = &osc3;
    frequency = osc3Step.frequency;
    frames = osc3Step.frames;
    osc3Step.pending = false;
    return true;
}

void MonoAnalog::settleOsc3() noexcept
{
    if (osc3Step.pending)
        osc3.advance (osc3Step.frames, 0, &osc3Step.frequency, true);
    osc3Step.pending = false;
}

void MonoAnalog::processSources (std::size_t n)
{
    sharedWork.forget();
    sourceAnswers.frames = 0;
    frequenciesAheadFrames = 0;
    pitchLook = {};
    settleOsc3();
    if (! sounding)
        return;
    n = std::min (n, blockCapacity);
    blockStartFrame = framesSinceRest;
    framesSinceRest += n;
    for (int k = 0; k < 2; ++k)
        oscillatorMorphs[(std::size_t) k] = morphOnGrid (k, oscillatorParameters[(std::size_t) k].waveform, n,
                                                         oscillatorMorphHeld[(std::size_t) k]);
    float* pitch = signals.pitch.data();

    // Vibrato: the shared vibrato LFO (±1) times the voice's amount, in semitones.
    if (vibratoBuffer != nullptr)
    {
        bool amountHeld = false;
        const float* restingAmount = readParameter (P::VibratoAmount, amountHeld);
        if (amountHeld)
        {
            // An amount at rest is one number: no voice copy to clamp it in. At 0 (no wheel, the
            // usual case) it adds a zero to every note, which leaves the note as it is (the LFO
            // is finite; a −0 note would become +0, the same pitch): no pass at all.
            float amount = restingAmount[0];
            Vec::clamp (&amount, 0.0f, 10.0f, &amount, 1);
            if (amount != 0.0f)
                multiplyScalarAdd (vibratoBuffer, amount, pitch, pitch, n);
        }
        else if (float* amount = parameterBuffer (P::VibratoAmount))
        {
            Vec::clamp (amount, 0.0f, 10.0f, amount, n);
            multiplyAdd (vibratoBuffer, amount, pitch, pitch, n);
        }
    }

    // The note pitch is final here; the oscillators ask whether it holds through the block.
    pitchLook = { n, ModulationMath::holdsOneValue (pitch, n) };

    // Oscillator 3: one phase, no unison, no stereo spread. It and the noise are mixed in by
    // level, and only keep their place while they are unheard.
    const bool osc3Held = osc3Frequencies (n);
    const auto& answers = sourceQuestions (n);
    if (answers.osc3Unheard)
    {
        // Held, the engine moves it along with the other voices' (takeHeldOsc3Advance).
        if (osc3Held)
            osc3Step = { true, osc3HeldFrequency, n };
        else
            osc3.advance (n, 0, frequencyWork);
    }
    else
    {
        MultiWaveOscillatorInputs in3;
        in3.frequency = osc3Held ? &osc3HeldFrequency : frequencyWork;
        in3.frequencyHeld = osc3Held;
        in3.waveform = morphOnGrid (2, P::Osc3Waveform, n, in3.waveformHeld);
        in3.duty = readParameter (P::Osc3SquareDuty);
        osc3.render (osc3Out, n, 0, in3, nullptr);
        Vec::mulC (osc3Out, osc3Gain, osc3Out, n);
    }

    // The noise sequence moves on only up to where the voice comes to rest (the amp envelope ran
    // with the modulation).
    const std::size_t heard = std::min (heardFrames, n);
    if (answers.noiseUnheard)
        noise.skip (heard);
    else
    {
        noise.generate (noiseOut, heard);
        Vec::mulC (noiseOut, noiseGain, noiseOut, heard);
        Vec::zero (noiseOut + heard, n - heard);
    }

    VornakDSP::ADSRParameters envelope;
    fillEnvelopeParameters (envelope, filterEnvelopeSettings, n);
    // Read below only by a filter whose envelope amount is not at rest at +0 (asked once for the
    // envelope and the cutoffs: no routing reaches either amount).
    const std::array<bool, 2> envelopeAmountAtRest { parameterIsPositiveZero (filterParameters[0].envelope),
                                                     parameterIsPositiveZero (filterParameters[1].envelope) };
    envelope.outputUnread = envelopeAmountAtRest[0] && envelopeAmountAtRest[1];
    filterEnvelope.process (filterEnvelopeOut, n, signals.gate.values, velocityInputs[1], signals.trigger,
                            envelope);

    for (std::size_t k = 0; k < 2; ++k)
    {
        const auto& fp = filterParameters[k];
        const float* voiceCutoff = nullptr;
        if (envelopeAmountAtRest[k])
        {
            // An envelope amount at rest at 0 adds +0 to every frame, which leaves every cutoff
            // a filter can take where it was (a −0 note becomes +0, below the lowest either
            // way): the parameter is read where it lies, without a copy or a pass.
            voiceCutoff = readParameter (fp.cutoff);
        }
        else
        {
            // The add reads the cutoff where it lies and writes the voice's copy in the same
            // pass, rather than filling the copy first and adding to it in place.
            const float* values = nullptr;
            float* copy = bufferList != nullptr ? bufferList->getBufferToOverwrite (voiceIndex, fp.cutoff, n, values)
                                                : nullptr;
            if (copy == nullptr)
            {
                copy = modulationWork;
                Vec::zero (copy, n);
                values = copy;
            }
            // The envelope's share goes through a work buffer the render writes before it reads.
            float* share = crossModWork;
            Vec::mul (filterEnvelopeOut, readParameter (fp.envelope), share, n);
            multiplyScalarAdd (share, envelopeCutoffRange, values, copy, n);
            voiceCutoff = copy;
        }
        if (! filterEnabled[k])
            continue; // it reads none; switched on again, it starts afresh in a later block

        // A filter takes its cutoff only at its grid points and, starting afresh, at the block's
        // first frame: only those frames are limited and converted to Hz (an exp each), in the
        // order the filter reads them (cutoffPoints). The grid is known here, not asked of the
        // filter: no trip to the filter's object and no division per filter and block.
        constexpr std::size_t step = filterGrid;
        const auto firstPoint = (std::size_t) ((step - blockStartFrame % step) % step);
        float* points = cutoffPoints[k].data();
        std::size_t count = 0;
        // Held between the lowest and the highest cutoff, and a NaN note (a broken modulation),
        // which a clamp would pass, at the lowest.
        const auto take = [&] (std::size_t i) {
            const float x = voiceCutoff[i] > lowestCutoffNote ? voiceCutoff[i] : lowestCutoffNote;
            points[count++] = x < highestCutoffNote ? x : highestCutoffNote;
        };
        if (firstPoint != 0)
            take (0);
        for (std::size_t i = firstPoint; i < n; i += step)
            take (i);
        ModulationMath::notesToFrequencies (points, count, cutoffConversions[k]);
    }
}

bool MonoAnalog::osc3Frequencies (std::size_t n) noexcept
{
    // A held note at a held octave (the usual block) gives every frame the first frame's
    // frequency: that one is formed, by the same steps, and the rest of the buffer is not written.
    const bool held = notePitchHolds (n) && parameterHeld (P::Osc3Octave, n);
    // That one lies in the voice beside the step that takes it, not in the work buffer, whose
    // first line a held block would otherwise touch for one number.
    float* frequencies = held ? &osc3HeldFrequency : frequencyWork;
    const std::size_t formed = held ? 1 : n;
    addPitchOffset (signals.pitch.data(), P::Osc3Octave, -1, frequencies, formed);
    ModulationMath::notesToFrequencies (frequencies, formed, osc3Conversion);
    return held;
}

bool MonoAnalog::notePitchHolds (std::size_t n) const noexcept
{
    return n == pitchLook.frames ? pitchLook.held : ModulationMath::holdsOneValue (signals.pitch, n);
}

void MonoAnalog::addPitchOffset (const float* pitch, int octave, int fine, float* out, std::size_t n) noexcept
{
    // 12 semitones per whole octave (rounded half away from zero) and a hundredth per cent. Held
    // (the usual case) they make one offset for the block; moving, each frame takes its own.
    bool octaveHolds = false, fineHolds = true;
    const float* o = readParameter (octave, n, octaveHolds);
    const float* f = fine >= 0 ? readParameter (fine, n, fineHolds) : nullptr;
    if (octaveHolds && fineHolds)
    {
        Vec::addC (pitch, 12.0f * roundHalfAway (o[0]) + (f != nullptr ? f[0] / 100.0f : 0.0f), out, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = pitch[i] + (12.0f * roundHalfAway (o[i]) + (f != nullptr ? f[i] / 100.0f : 0.0f));
}

const float* MonoAnalog::morphOnGrid (int oscillator, int index, std::size_t n, bool& held) noexcept
{
    // Frame i takes the position at the last grid point at or before it, which for the frames
    // before this block's first point is the one kept from the block before.
    const float* w = readParameter (index);
    float& kept = morphKept[(std::size_t) oscillator];
    const auto firstPoint = (std::size_t) ((morphGrid - blockStartFrame % morphGrid) % morphGrid);
    held = parameterHeld (index, n) && (firstPoint == 0 || std::memcmp (&kept, w, sizeof (float)) == 0);
    if (held)
    {
        if (firstPoint < n)
            kept = w[0];
        return w; // one position throughout, the same the grid gives
    }
    float* out = morphWork[(std::size_t) oscillator]->data();
    for (std::size_t i = 0; i < n; ++i)
    {
        if ((blockStartFrame + i) % morphGrid == 0)
            kept = w[i];
        out[i] = kept;
    }
    return out;
}

//==============================================================================
// The signal path, once per output channel after the block's control work.

void MonoAnalog::render (float* out, std::size_t frames, int channel)
{
    const std::size_t n = std::min (frames, blockCapacity);
    if (renderUpToFilters (out, n, channel))
        runFilters (out, n, channel);
    finishRender (out, n, channel);
}

bool MonoAnalog::renderUpToFilters (float* out, std::size_t frames, int channel)
{
    const std::size_t n = std::min (frames, blockCapacity);
    channel = clampChannel (channel);

    // Channel 1 may repeat channel 0 outright, and a render takes what shortcuts it can.
    renderedAnew = ! sharedWork.repeatsFirstChannel (channel, n);
    if (! renderedAnew)
    {
        // finishRender takes the output from where channel 0 left it.
        followFirstChannel();
        return false;
    }
    renderShortcuts = chooseShortcuts (channel, n);
    // Channel 1 left unwritten while it followed: before channel 0 moves on, unless channel 1
    // repeats it again. (Channel 1 rendering on its own after channel 0 chose the repeat, a
    // block of another length, comes only from a caller that renders channels unevenly; it then
    // starts from channel 0's state.)
    if (channel == 1 || ! renderShortcuts.secondChannelRepeats)
        catchUpSecondChannel();
    frequenciesAheadFrames = 0;
    channelsFollow = false; // the render moves this channel on alone
    // With osc 3 and noise held at 0 % (most patches) both mixes pass the unison sum through
    // unchanged: the copies sum straight into out, each working in the sum's buffer instead.
    const auto& answers = sourceQuestions (n);
    if (answers.osc3Unheard && answers.noiseUnheard)
        renderOscillators (unisonWork, out, n, channel, renderShortcuts);
    else
    {
        renderOscillators (out, unisonWork, n, channel, renderShortcuts);
        mixer.process (unisonWork, osc3Out, out, n, readParameter (P::Osc3Level));
        mixer.process (out, noiseOut, out, n, readParameter (P::NoiseLevel));
    }
    prepareFilters (n, renderShortcuts);
    return true;
}

void MonoAnalog::finishRender (float* out, std::size_t frames, int channel, float* sum)
{
    const std::size_t n = std::min (frames, blockCapacity);
    channel = clampChannel (channel);
    float levelFactor = 1.0f, balanceFactor = 1.0f;
    const bool factorsHeld = balanceAndLevelFactors (n, channel, levelFactor, balanceFactor);
    if (sum != nullptr && factorsHeld)
    {
        // Balance and level held (the usual block): envelope, both factors and the add into the
        // voices' sum in one pass, each product rounded as the separate passes round it. A
        // repeated channel reads channel 0's output where it is kept.
        if (renderedAnew)
        {
            scaleIntoSum (out, ampEnvelopeOut.data(), balanceFactor, levelFactor, sum, n);
            sharedWork.keepFirstChannelOutput (out, n, renderShortcuts, outputStays);
        }
        else
            scaleIntoSum (sharedWork.firstChannelOutputData(), balanceFactor, levelFactor, sum, n);
        sharedWork.channelRendered (channel, n);
        return;
    }
    if (renderedAnew)
    {
        Vec::mul (out, ampEnvelopeOut, out, n);
        sharedWork.keepFirstChannelOutput (out, n, renderShortcuts);
    }
    else
        sharedWork.takeFirstChannelOutput (out, n);
    applyFactors (out, factorsHeld ? &balanceFactor : modulationWork, factorsHeld, n);
    applyFactors (out, factorsHeld ? &levelFactor : level.data(), factorsHeld, n);
    if (sum != nullptr)
        Vec::add (sum, out, sum, n);
    sharedWork.channelRendered (channel, n);
}

void MonoAnalog::renderOscillators (float* work, float* sum, std::size_t n, int channel,
                                    const RenderShortcuts& shortcuts)
{
    const int copies = std::clamp (unisonCount, 1, maximumUnison);
    const float g = unisonGain (copies);

    std::array<MultiWaveOscillatorInputs, 2> in;
    for (std::size_t k = 0; k < 2; ++k)
    {
        const auto& op = oscillatorParameters[k];
        bool offsetHolds = false;
        in[k].stereoPhase = shortcuts.stereoPhaseOff ? nullptr : readParameter (op.stereoPhase, n, offsetHolds);
        in[k].stereoPhaseHeld = in[k].stereoPhase != nullptr && offsetHolds;
        in[k].waveform = oscillatorMorphs[k];
        in[k].waveformHeld = oscillatorMorphHeld[k];
        in[k].duty = readParameter (op.duty);
    }
    // A held note (the usual block) lets held detune and tuning make one frequency per copy.
    const bool pitchHeld = ! shortcuts.firstChannelWork && ! shortcuts.frequenciesAhead && notePitchHolds (n);

    // Mixes held through the block (the usual case) mix each copy into the sum in one pass.
    CopyMixGains gains;
    gains.unisonGain = g;
    gains.ring = ! shortcuts.ringOff;
    bool mixHolds = false, ringHolds = false;
    const float* oscMix = readParameter (P::OscMix, n, mixHolds);
    const float* ringLevel = gains.ring ? readParameter (P::RingLevel, n, ringHolds) : nullptr; // read with the ring only
    const bool mixesHeld = mixHolds && ! std::isnan (oscMix[0])
                           && (! gains.ring || (ringHolds && ! std::isnan (ringLevel[0])));
    if (mixesHeld)
    {
        mixer.heldGains (oscMix[0], gains.mixDry, gains.mixWet);
        gains.mixForm = CopyMixGains::formOf (gains.mixDry, gains.mixWet);
        if (gains.ring)
        {
            mixer.heldGains (ringLevel[0], gains.ringDry, gains.ringWet);
            gains.ringForm = CopyMixGains::formOf (gains.ringDry, gains.ringWet);
        }
    }

    for (int u = 0; u < copies; ++u)
    {
        const auto slot = (std::size_t) (u * channelCount + channel);
        setCopyFrequencies (in[0], 0, u, n, shortcuts, nullptr, pitchHeld);
        osc1.render (work, n, slot, in[0], nullptr);
        setCopyFrequencies (in[1], 1, u, n, shortcuts, work, pitchHeld);
        // Oscillator 2 tuned as oscillator 1 (the table's default) sums the very same phases:
        // it takes osc 1's of this copy when they started alike.
        in[1].twinOscillator = nullptr;
        if (in[0].frequencyHeld && in[1].frequencyHeld
            && std::memcmp (in[0].frequency, in[1].frequency, sizeof (float)) == 0)
        {
            in[1].twinOscillator = &osc1;
            in[1].twinSlot = slot;
        }
        // Shaped as osc 1 too, it would give osc 1's output bit for bit: read that instead.
        const bool repeatsOsc1 = in[1].twinOscillator != nullptr && ! hardSync && osc2.repeatTwin (n, slot, in[1], in[0]);
        if (! repeatsOsc1)
            osc2.render (osc2Out, n, slot, in[1], hardSync ? &osc1 : nullptr);

        if (gains.ring)
        {
            // The ring product of both oscillators each held to a quarter of the rate (less
            // with hard sync, whose faded restarts widen oscillator 2's band): no sum of two of
            // their harmonics passes half the rate and folds back.
            osc1.renderRingBand (ringProduct, n, slot, in[0], hardSync, nullptr);
            if (! repeatsOsc1)
                osc2.renderRingBand (crossModWork, n, slot, in[1], hardSync, hardSync ? &osc1 : nullptr);
            Vec::mul (ringProduct, repeatsOsc1 ? ringProduct : crossModWork, ringProduct, n);
        }
        if (mixesHeld)
        {
            mixUnisonCopy (work, repeatsOsc1 ? work : osc2Out, ringProduct, gains, u == 0, sum, n);
            continue;
        }
        if (repeatsOsc1)
            Vec::copy (work, osc2Out, n);

        // Osc 2 with the ring product by "RingLevel", then osc 1 with that by "OscMix"; the
        // unison gain scales the oscillators but not the ring product.
        Vec::mulC (osc2Out, g, osc2Out, n);
        Vec::mulC (work, g, work, n);
        if (gains.ring)
            mixer.process (osc2Out, ringProduct, osc2Out, n, ringLevel);
        // The first copy starts the sum: no cleared buffer to add it to.
        if (u == 0)
            mixer.process (work, osc2Out, sum, n, oscMix);
        else
        {
            mixer.process (work, osc2Out, work, n, oscMix);
            Vec::add (sum, work, sum, n);
        }
    }
}

void MonoAnalog::listHeldPhaseSums (std::size_t frames, int channel, MultiWaveOscillator::HeldSum* sums,
                                    std::size_t& count) noexcept
{
    frequenciesAheadFrames = 0;
    const std::size_t n = std::min (frames, blockCapacity);
    channel = clampChannel (channel);
    if (n == 0 || sharedWork.hasFirstChannelWork (channel, n))
        return; // channel 1's copies mostly take channel 0's phases as their twins'
    // What renderOscillators would ask, before the copy frequencies (it then asks no more).
    RenderShortcuts shortcuts;
    shortcuts.crossModOff = sourceQuestions (n).crossModOff;
    const bool pitchHeld = notePitchHolds (n);
    MultiWaveOscillatorInputs in;
    const int copies = std::clamp (unisonCount, 1, maximumUnison);
    for (int u = 0; u < copies; ++u)
    {
        const auto slot = (std::size_t) (u * channelCount + channel);
        setCopyFrequencies (in, 0, u, n, shortcuts, nullptr, pitchHeld);
        const float* osc1Frequency = in.frequency;
        const bool osc1Held = in.frequencyHeld;
        if (osc1Held)
            sums[count++] = { &osc1, slot, osc1Frequency[0] };
        // Through cross-mod oscillator 2's frequencies wait for osc 1's output.
        if (! shortcuts.crossModOff)
            continue;
        setCopyFrequencies (in, 1, u, n, shortcuts, nullptr, pitchHeld);
        // Synced, oscillator 2 scales osc 1's phases; at osc 1's very frequency it takes them as
        // its twin's.
        if (in.frequencyHeld && ! hardSync
            && ! (osc1Held && std::memcmp (osc1Frequency, in.frequency, sizeof (float)) == 0))
            sums[count++] = { &osc2, slot, in.frequency[0] };
    }
    frequenciesAheadFrames = n;
    frequenciesAheadChannel = channel;
}

void MonoAnalog::setCopyFrequencies (MultiWaveOscillatorInputs& in, int oscillator, int u, std::size_t n,
                                     const RenderShortcuts& shortcuts, const float* osc1Output, bool pitchHeld)
{
    // Through cross-mod, oscillator 2's pitch follows osc 1's output, which differs per channel;
    // otherwise channel 0 keeps the frequencies for channel 1 (VoiceShortcuts.h).
    const bool crossMod = oscillator == 1 && ! shortcuts.crossModOff;
    const bool kept = shortcuts.firstChannelWork && ! crossMod;
    const bool workedOut = kept || (shortcuts.frequenciesAhead && ! crossMod);
    float* frequency = crossMod ? frequencyWork : sharedWork.oscillatorFrequency (oscillator, u);
    bool& held = copyFrequencyHeld[(std::size_t) (oscillator & 1)][(std::size_t) u];
    auto& last = heldPitches[(std::size_t) (oscillator & 1)][(std::size_t) u];
    if (! workedOut)
    {
        // The note pitch, the copy's share of "UnisonDetune", cross-mod (semitones per unit of
        // osc 1's output and percent of "OscXMod"), then octave, fine and tune.
        const auto& op = oscillatorParameters[(std::size_t) oscillator];
        const float s = unisonDetuneFactor (u, unisonSpread);
        // Each input's first value, while every input so far holds: one look-up per parameter
        // (this runs for every copy of every voice and block).
        std::array<float, 6> inputs { signals.pitch[0], 0.0f, 0.0f, 0.0f, 0.0f, s };
        held = ! crossMod && pitchHeld;
        const auto holds = [this, n, &held] (int index, float& first) {
            if (held)
                first = readParameter (index, n, held)[0];
        };
        if (s != 0.0f)
            holds (P::UnisonDetune, inputs[1]);
        holds (op.octave, inputs[2]);
        if (op.fine >= 0)
            holds (op.fine, inputs[3]);
        holds (op.tune, inputs[4]);
        if (held)
        {
            // Every frame would come out as the first: work it out once, by the same steps, or
            // take it from the last held block when that had the very same inputs (bit for bit).
            if (! last.known || std::memcmp (inputs.data(), last.inputs.data(), sizeof (inputs)) != 0)
            {
                float note = inputs[0];
                if (s != 0.0f)
                    note = inputs[1] * s + note;
                addPitchOffset (&note, op.octave, op.fine, &note, 1);
                note = note + inputs[4];
                ModulationMath::notesToFrequencies (&note, 1);
                last = { inputs, note, true };
            }
        }
        else
        {
            // Without detune or cross-mod the offsets read the note pitch straight, not a copy of it.
            const float* notes = signals.pitch.data();
            if (s != 0.0f)
            {
                multiplyScalarAdd (readParameter (P::UnisonDetune), s, signals.pitch, frequency, n);
                notes = frequency;
            }
            if (crossMod)
            {
                Vec::mul (osc1Output, readParameter (P::OscXMod), crossModWork, n);
                multiplyScalarAdd (crossModWork, semitonesPerCrossModUnit, notes, frequency, n);
                notes = frequency;
            }
            addPitchOffset (notes, op.octave, op.fine, frequency, n);
            Vec::add (frequency, readParameter (op.tune), frequency, n);
            ModulationMath::notesToFrequencies (frequency, n);
        }
    }
    // The oscillators read only the first of a held block: the kept frequency, where it lies
    // beside its inputs (the block's buffer is a line further away for every copy and voice).
    in.frequency = held ? &last.frequency : frequency;
    in.frequencyHeld = held;
    in.twinSlot = kept ? (std::size_t) (u * channelCount) : MultiWaveOscillatorInputs::noTwin;
}

void MonoAnalog::prepareFilters (std::size_t n, const RenderShortcuts& shortcuts)
{
    // Each running filter takes its drive (dB → factor) and a tanh before it.
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        const auto& fp = filterParameters[k];
        if (! shortcuts.firstChannelWork)
        {
            // The gain unit applied to ones leaves exactly the factors it would multiply by; a
            // drive at rest needs one, the factor it multiplies a held block by.
            auto& factors = sharedWork.drive (k);
            GainParameters gain;
            gain.gainBuffer = readParameter (fp.drive);
            gain.hasBuffer = true;
            factors.held = parameterHeld (fp.drive, n);
            // A drive held at the last held block's value (the usual case) makes the same factor.
            auto& last = heldDrives[k];
            if (factors.held && last.known && std::memcmp (&last.db, gain.gainBuffer, sizeof (float)) == 0)
                factors.heldFactor = last.factor;
            else if (factors.held)
            {
                // Formed without the buffer of factors, whose lines a voice's first note would
                // find cold.
                factors.heldFactor = drive.heldFactor (gain.gainBuffer[0]);
                last = { gain.gainBuffer[0], factors.heldFactor, true };
            }
            else
            {
                Vec::fill (1.0f, factors.factors, n);
                drive.process (factors.factors, n, gain);
            }
        }
        auto& f = filterInputs[k];
        f.cutoffBuffer = cutoffPoints[k].data();
        f.hasCutoffBuffer = true;
        f.cutoffGridShift = filterGridShift;
        f.resonanceBuffer = readParameter (fp.resonance);
        f.hasResonanceBuffer = true;
    }
}

StateVariableFilter::SideBySideJob MonoAnalog::filterJob (float* data, int channel) noexcept
{
    StateVariableFilter::SideBySideJob job;
    job.data = data;
    job.channel = (std::size_t) clampChannel (channel);
    job.gridPosition = blockStartFrame;
    std::size_t stage = 0;
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        auto& s = job.stages[stage++];
        s.filter = &filters[k];
        s.parameters = &filterInputs[k];
        s.before = sharedWork.drive (k).saturation();
    }
    return job;
}

void MonoAnalog::runFilters (float* out, std::size_t frames, int channel)
{
    const std::size_t n = std::min (frames, blockCapacity);
    const auto ch = (std::size_t) clampChannel (channel);
    if (filterEnabled[0] && filterEnabled[1])
    {
        sharedWork.drive (0).driveAndShape (out, 0, n);
        StateVariableFilter::processInSeries (filters[0], filterInputs[0], filters[1], filterInputs[1], out, n, ch,
                                              blockStartFrame, [this, out] (float* data, std::size_t m) {
                                                  sharedWork.drive (1).driveAndShape (data, (std::size_t) (data - out), m);
                                              });
        return;
    }
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        sharedWork.drive (k).driveAndShape (out, 0, n);
        filters[k].process (out, n, ch, filterInputs[k], blockStartFrame);
    }
}

bool MonoAnalog::balanceAndLevelFactors (std::size_t n, int channel, float& levelFactor, float& balanceFactor) noexcept
{
    // Neither moves in the usual block (only a routing to "Pan" or "Volume" moves them): then one
    // factor each stands for the block. Without such a routing the control work knows it
    // already, and both buffers hold their rest values, 1 and 0, whose factors are 1 on either
    // channel (the clamps leave 1 and 1 ± 0 as they are): nothing need be read. With one, the
    // buffers are looked at.
    if (! levelOrBalanceMoved)
    {
        levelFactor = balanceFactor = 1.0f;
        return true;
    }
    if (ModulationMath::holdsOneValue (level, n) && ModulationMath::holdsOneValue (balance, n))
    {
        // One number each, formed here by the expressions the block routines below apply to every
        // element (the same bits), rather than by calls for one element each.
        const float unclamped = level[0];
        level[0] = clampedTo (unclamped, 0.0f, 2.0f);
        if (level[0] != unclamped)
            Vec::fill (level[0], level + 1, n - 1); // the whole block reads clamped, as without the shortcut
        levelFactor = level[0];
        balanceFactor = clampedTo (channel == 0 ? 1.0f - balance[0] : balance[0] + 1.0f, 0.0f, 1.0f);
        return true;
    }
    float* balanceGain = modulationWork;
    Vec::clamp (level, 0.0f, 2.0f, level, n);
    if (channel == 0)
        Vec::subCRev (balance, 1.0f, balanceGain, n);
    else
        Vec::addC (balance, 1.0f, balanceGain, n);
    Vec::clamp (balanceGain, 0.0f, 1.0f, balanceGain, n);
    return false;
}

//==============================================================================
// The shortcuts' checks (VoiceShortcuts.h).

RenderShortcuts MonoAnalog::chooseShortcuts (int channel, std::size_t n) noexcept
{
    RenderShortcuts s;
    const auto& answers = sourceQuestions (n);
    s.stereoPhaseOff = answers.stereoPhaseOff;
    s.firstChannelWork = sharedWork.hasFirstChannelWork (channel, n);
    s.frequenciesAhead = frequenciesAheadFrames == n && frequenciesAheadChannel == channel;
    s.crossModOff = answers.crossModOff;
    s.ringOff = answers.ringOff;
    s.secondChannelRepeats = channel == 0 && channelsInLockstep (s.stereoPhaseOff);
    return s;
}

const MonoAnalog::SourceAnswers& MonoAnalog::sourceQuestions (std::size_t n) noexcept
{
    // Each of a voice's channels asked these of the same buffers again (and processSources the
    // levels before them); the block's modulation is in by processSources, which forgets the
    // last block's answers.
    if (sourceAnswers.frames == n)
        return sourceAnswers;
    auto& a = sourceAnswers;
    a.frames = n;
    a.osc3Unheard = unheard (P::Osc3Level, n);
    a.noiseUnheard = unheard (P::NoiseLevel, n);
    // A zero stereo phase is no shift at all: passing none keeps the phases exact, where adding
    // 0 and wrapping would round small phases and part the channels for nothing.
    a.stereoPhaseOff = parameterIsZero (P::Osc1StereoPhase, n) && parameterIsZero (P::Osc2StereoPhase, n);
    a.crossModOff = parameterIsZero (P::OscXMod, n);
    a.ringOff = parameterIsZero (P::RingLevel, n);
    return a;
}

bool MonoAnalog::unheard (int levelParameter, std::size_t n) noexcept
{
    // At a level held at 0 % the centred mix passes the signal before it alone.
    return parameterHeld (levelParameter, n) && readParameter (levelParameter)[0] == 0.0f;
}

bool MonoAnalog::channelsInLockstep (bool stereoPhaseOff) const noexcept
{
    if (channelCount < 2 || ! stereoPhaseOff)
        return false;
    return channelsFollow || channelStatesMatch();
}

bool MonoAnalog::channelStatesMatch() const noexcept
{
    if (channelCount < 2)
        return false;
    for (int u = 0; u < unisonCount; ++u)
    {
        const auto first = (std::size_t) (u * channelCount);
        for (const auto* osc : { &osc1, &osc2 })
        {
            const float a = osc->getMasterPhase (first), b = osc->getMasterPhase (first + 1);
            if (std::memcmp (&a, &b, sizeof (float)) != 0)
                return false;
        }
        if (! osc2.syncFadesMatch (first, first + 1))
            return false;
    }
    // A filter switched off is cleared when it comes back on, so only the running ones count.
    for (std::size_t k = 0; k < 2; ++k)
        if (filterEnabled[k] && ! filters[k].channelsMatch (0, 1))
            return false;
    return true;
}

void MonoAnalog::followFirstChannel() noexcept
{
    secondChannelStale = true;
    channelsFollow = true;
}

void MonoAnalog::catchUpSecondChannel() noexcept
{
    if (! secondChannelStale)
        return;
    secondChannelStale = false;
    for (int u = 0; u < unisonCount; ++u)
    {
        const auto first = (std::size_t) (u * channelCount);
        osc1.copySlot (first, first + 1);
        osc2.copySlot (first, first + 1);
    }
    for (auto& f : filters)
        f.copyChannel (0, 1);
}
