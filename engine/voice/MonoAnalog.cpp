// The voice's set-up: preparing and resetting it, its settings, and how it reads its parameters
// and envelope settings. The rest of the voice lies beside it, one idea a file:
//   MonoAnalogSources.cpp     the block's control work: note pitch, osc 3, noise, filter envelope, cutoffs
//   MonoAnalogRender.cpp      the signal path of each channel: oscillators, mixes, drives, filters, amp
//   MonoAnalogShortcuts.cpp   which work a block may skip (VoiceShortcuts.h describes the shortcuts)
//   MonoAnalogSideBySide.cpp  the voice's share of the work the set runs for all voices at once
//   MonoAnalogPrefetch.cpp    the lines a starting voice fetches ahead of its first block
//   MonoAnalogRouting.cpp     the routings that modulate it each block

#include "engine/voice/MonoAnalog.h"

#include "engine/kernel/DSPKernel.h"
#include "engine/kernel/ParameterBufferList.h"
#include "foundation/PitchAndLevel.h"
#include "foundation/VectorRoutines.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/VornakAnalogParameterList.h"

#include <algorithm>
#include <cmath>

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
constexpr float highestCutoffFraction = 0.97f; // of the Nyquist frequency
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
    ringWork = at (12);
    for (std::size_t k = 0; k < ringLimits.size(); ++k)
        ringLimits[k] = at (13 + k);
    // Two buffers end to end: room for a band (two floats) a frame.
    static_assert (2 * callWorkStride >= 2 * VornakDSP::Vec::workBufferSize
                   && sizeof (WaveOscillator::Band) == 2 * sizeof (float));
    auto* bands = reinterpret_cast<WaveOscillator::Band*> (at (16));
    for (auto* oscillator : { &osc1, &osc2, &osc3 })
        oscillator->shareBandWork (bands);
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
    highestCutoffNote = Pitch::frequencyToNote ((float) (sampleRate * 0.5 * highestCutoffFraction));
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
    dcBlocker.prepare (newSampleRate);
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
    // The mixer's gains among the kept controls are formed anew, and what was found from them
    // with them.
    keptControls.handOvers = 0;
    keptFilterControls.handOvers = 0;
    allCopiesHeld.handOvers = 0;
    morphsHeldAt = 0;
}

void MonoAnalog::reset()
{
    ampEnvelope.reset();
    filterEnvelope.reset();
    modEnvelope.reset();
    for (auto& f : filters)
        f.reset();
    dcBlocker.reset();
    framesSinceRest = 0;
    clearNoteState();
    active = updateActive();
    ranSinceReset = false;
}

bool MonoAnalog::isSilent() const { return ampEnvelope.getLevel() == 0.0f; }

void MonoAnalog::kill() { ampEnvelope.kill(); }

void MonoAnalog::setRetrigger()
{
    filterEnvelope.setRetrigger (retrigger);
    ampEnvelope.setRetrigger (retrigger);
    modEnvelope.setRetrigger (retrigger);
}

MonoAnalog::LfoTransport MonoAnalog::lfoTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset,
                                                   double rate) noexcept
{
    LfoTransport t;
    t.bpm = (float) tempo.tempo;
    t.beatOffset = (int) tempo.timeSignatureNumerator;
    t.playing = position.playing;
    const float secondsPerBeat = 60.0f / t.bpm;
    t.beats =
        (double) offset / rate * (1.0 / (double) secondsPerBeat) + tempo.positionInQuarterNotes + (double) t.beatOffset;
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

void MonoAnalog::restFromNote() noexcept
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
    dcBlocker.reset();
    framesSinceRest = 0;
    glideFromRest = true;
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
    heldFactorsKnown = false;
}

//==============================================================================
float* MonoAnalog::parameterBuffer (int index) noexcept
{
    return bufferList != nullptr ? bufferList->getBuffer (voiceIndex, index) : nullptr;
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
    for (std::size_t e = 0; e < settings.signals.size(); ++e)
    {
        auto& signals = settings.signals[e];
        for (std::size_t k = 0; k < 4; ++k)
            signals[k] = envelopeSetting (envelopeParameters[e][k]);
        const auto &decay = signals[1], &sustain = signals[2];
        settings.heldDecay[e] = { ! decay.moves() && ! sustain.moves(), sustain.at (0), decay.at (0),
                                  decay.isBuffered() };
    }
}

VornakDSP::ADSRParameters MonoAnalog::envelopeRunParameters (Envelope envelope, std::size_t n, bool outputUnread) noexcept
{
    const auto e = (std::size_t) envelope;
    const auto setting = [this, e] (std::size_t k)
    {
        return sharedEnvelopeSettings != nullptr ? sharedEnvelopeSettings->signals[e][k]
                                                 : envelopeSetting (envelopeParameters[e][k]);
    };
    // The velocity factors follow the velocity frame by frame, so they hold while it does.
    const bool gateHeld = signals.gate.holdsThrough (n);
    return { setting (0),
             setting (1),
             setting (2),
             setting (3),
             gateHeld,
             signals.velocity.holdsThrough (n),
             gateHeld ? signals.gate.heldValue : -1.0f, // a held gate's value is known without its frames
             outputUnread };
}

void MonoAnalog::runEnvelopeBlock (VornakDSP::ADSR& adsr, Envelope envelope, float* out, std::size_t n,
                                   const float* velocity, bool outputUnread) noexcept
{
    adsr.process (out, n, signals.gate.values, velocity, signals.trigger,
                  envelopeRunParameters (envelope, n, outputUnread));
}
