#include "engine/synth/VornakAnalogDSPKernel.h"

#include "engine/seq/ArpStage.h"
#include "engine/fx/Effects.h"
#include "engine/seq/MotionSequencerStage.h"
#include "engine/dsp/Gain.h"
#include "foundation/LinearSmoother.h"
#include "engine/dsp/PeakMeter.h"
#include "engine/voice/PolyAnalog.h"
#include "parameters/Parameter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace P = ParameterIndex;

namespace
{
constexpr std::pair<const char*, const char*> parameterIdAliases[] = {
    { "Osc1Pitch", "Osc1Tune" },          { "Osc1Wave", "Osc1Waveform" }, { "Osc1PW", "Osc1SquareDuty" },
    { "Osc2Pitch", "Osc2Tune" },          { "Osc2Wave", "Osc2Waveform" }, { "Osc2PW", "Osc2SquareDuty" },
    { "Lfo2Rate", "Lfo2FreeRate" },       { "Lfo1Rate", "Lfo1FreeRate" }, { "Filter1Res", "Filter1Resonance" },
    { "Filter2Res", "Filter2Resonance" },
};

constexpr int kMaxNoteStampsPerCall = 256;
}

using namespace ParameterIndex;

VornakAnalogDSPKernel::VornakAnalogDSPKernel()
    : sequencerOutput (new float[(size_t) kMaxFrames]()), noteTriggers (new float[(size_t) kMaxFrames]()),
      fading { std::unique_ptr<float[]> (new float[(size_t) kMaxFrames]()),
               std::unique_ptr<float[]> (new float[(size_t) kMaxFrames]()) },
      fadeWork { std::unique_ptr<float[]> (new float[(size_t) kMaxFrames]()),
                 std::unique_ptr<float[]> (new float[(size_t) kMaxFrames]()) },
      fadeWindow (new float[(size_t) kMaxFrames]())
{
    newNoteStamps.reserve (kMaxNoteStampsPerCall);

    motionStage = std::make_unique<MotionSequencerStage>();
    motionStage->setRandomGenerator (&sequencerClockRandom);
    motionStage->sequencer->setRandomGenerator (&sequencerRandom);
    arpStage = std::make_unique<ArpStage>();
    arpStage->setRandomGenerator (&arpClockRandom);
    arpStage->arpeggiator->setRandomGenerator (&arpeggiatorRandom);
    peakMeter = std::make_unique<PeakMeter>();
    peakMeter->setOffset (true);
    effects = std::make_unique<Effects> (&bufferList);
    gain = std::make_unique<Gain>();

    bindParameterList (std::make_unique<VornakAnalogParameterList>());
    unrestingSmoothers.reserve (smoothedParameters.size());

    // A sync rate or a sequencer grid glided over would step the stage through the choices in
    // between; their stages take them at the start of the next call instead.
    alsoApplyAtOnce (ParameterIndex::ArpeggiatorSyncRate);
    alsoApplyAtOnce (ParameterIndex::MotionSeqStepsPerBeat);
    // Taken again, even unchanged, these have the held keys dealt out afresh: a preset load keeps
    // the notes held through it sounding.
    alwaysReapply (ParameterIndex::PolyMode);
    alwaysReapply (ParameterIndex::ArpeggiatorState);

    voices =
        std::make_unique<PolyAnalog> (&bufferList, static_cast<const VornakAnalogParameterList*> (parameterList.get()),
                                      [this] (const std::string& id) { return translateParameterId (id); });
    seedRandomSequences();

    // Every entry exists before audio starts, so the audio thread never grows the list.
    bufferList.ensureEntry (parameterList->size() - 1);
    std::vector<std::pair<int, bool>> displayed;
    for (int index : perVoiceParameters)
    {
        bufferList.makePerVoice (index, kVoices);
        displayed.emplace_back (index, true);
    }
    setDisplayedEntries (std::move (displayed));

    if (! defaultsApplied)
    {
        for (auto* p : parameterList->getHostParameters())
        {
            setParameter (p->index, p->defaultValue, rampSamples.load());
            if (auto& smoother = p->smoothedValue.smoother)
                smoother->snapToTarget();
        }
        applyPendingImmediateChanges();
        defaultsApplied = true;
    }
}

VornakAnalogDSPKernel::~VornakAnalogDSPKernel() = default;

void VornakAnalogDSPKernel::seedRandom()
{
    random.seedFromTime();
    randomiseRandom.seedFromTime();
    seedRandomSequences();
}

void VornakAnalogDSPKernel::seedRandom (std::uint64_t seed)
{
    random.seed (seed);
    seedRandomSequences();
}

void VornakAnalogDSPKernel::seedRandomSequences()
{
    const auto nextSeed = [this] { return ((std::uint64_t) random.next() << 15) ^ (std::uint64_t) random.next(); };
    arpClockRandom.seed (nextSeed());
    arpeggiatorRandom.seed (nextSeed());
    sequencerClockRandom.seed (nextSeed());
    sequencerRandom.seed (nextSeed());
    voices->seedLfoRandom (random);
}

void VornakAnalogDSPKernel::reset()
{
    // The keys down lose their voices here. After a host's restore they are let go; otherwise
    // (a preset load, randomise) they take voices again at once and play on in the new sound.
    // Left held without either, the next note would deal them out and they would come back
    // with new attacks long after the sound was cleared.
    if (resetEndsHeldKeys.exchange (false))
        forgetHeldKeys();
    else if (! notes.entries.empty())
    {
        notes.changed = true;
        midiChanged = true;
    }
    voices->reset();
    effects->reset();
    gain->reset();

    // A member channel's bend or pressure left standing would detune or swell the next note
    // played on that channel long after its keys are gone (all notes off, a preset load).
    channelPitchBend.fill (0.0f);
    channelPressure.fill (0.0f);
    voices->getMpeChannelBank().clearBendsAndPressures();
}

void VornakAnalogDSPKernel::prepare()
{
    // The held notes stay as they are.
    voices->prepare (channels, sampleRate);
    effects->prepare (channels, sampleRate);
    gain->prepare (channels, sampleRate);
    peakMeter->prepare (channels, sampleRate);
    arpStage->prepare (sampleRate);
    motionStage->prepare (sampleRate);

    // A half-cosine over the fade: it leaves the sound with no step of its own, its slope
    // steepest (pi / 2 per fade length) only where the sound has fallen to half.
    resetFadeFrames = std::clamp<uint64_t> ((uint64_t) (sampleRate * kResetFadeSeconds), 1, kMaxFrames);
    for (uint64_t i = 0; i < resetFadeFrames; ++i)
        fadeWindow[i] = (float) (0.5
                                 + 0.5
                                       * std::cos (juce::MathConstants<double>::pi * (double) (i + 1)
                                                   / (double) (resetFadeFrames + 1)));
    fadeLength = fadePosition = 0;
    prepared = true;
}

bool VornakAnalogDSPKernel::isSounding() const noexcept
{
    if (lastFrameSounded)
        return true;
    for (int i = 0; i < kVoices; ++i)
        if (voices->getVoice (i).active)
            return true;
    return false;
}

void VornakAnalogDSPKernel::fadeOutBeforeReset()
{
    const int outputChannels = std::clamp (channels, 0, 2);
    if (! prepared || ! fadesOutOnReset || outputChannels == 0)
        return;

    // What is left of a fade still running moves to the front; the new one adds to it.
    const uint64_t left = fadeLength - fadePosition;
    for (int c = 0; c < outputChannels; ++c)
        std::copy (fading[(size_t) c].get() + fadePosition, fading[(size_t) c].get() + fadeLength,
                   fading[(size_t) c].get());
    fadePosition = 0;
    fadeLength = left;
    if (! isSounding())
        return;

    // The voices and effects go on as they stand, for the fade's length: the values posted with
    // the request wait for the reset (no ramp takes them over), and the sequencer holds the value
    // it reached, since its own position must not move on.
    const uint64_t frames = resetFadeFrames;
    fillParameterBuffers (frames);
    std::fill_n (sequencerOutput.get(), frames, sequencerOutput[(size_t) (lastCallFrames > 0 ? lastCallFrames - 1 : 0)]);
    voices->setSharedSequencer (sequencerOutput.get(), ! motionStage->on);
    voices->setTransport (tempoInfo, playState, 0);
    voices->process ((size_t) frames);

    float* work[2] = { fadeWork[0].get(), fadeWork[1].get() };
    renderSound (work, outputChannels, frames);
    for (int c = 0; c < outputChannels; ++c)
    {
        float* out = fading[(size_t) c].get();
        std::fill (out + left, out + std::max (left, frames), 0.0f);
        for (uint64_t i = 0; i < frames; ++i)
            out[i] += work[c][i] * fadeWindow[i];
    }
    fadeLength = std::max (left, frames);
}

void VornakAnalogDSPKernel::addFadingSound (float* const* channelData, int outputChannels, uint64_t frames) noexcept
{
    if (fadeLength == 0)
        return;
    const uint64_t count = std::min (frames, fadeLength - fadePosition);
    for (int c = 0; c < outputChannels; ++c)
        if (channelData != nullptr && channelData[c] != nullptr)
        {
            const float* from = fading[(size_t) c].get() + fadePosition;
            for (uint64_t i = 0; i < count; ++i)
                channelData[c][i] += from[i];
        }
    fadePosition += count;
    if (fadePosition == fadeLength)
        fadeLength = fadePosition = 0;
}

void VornakAnalogDSPKernel::process (uint64_t frames, uint64_t startFrame, int mode)
{
    juce::ScopedNoDenormals noDenormals;
    frames = std::min (frames, kMaxFrames);

    MidiKernel::process (frames, startFrame, mode);

    fillParameterBuffers (frames);

    // Last frame of this call; a zero-frame call (the host may send an empty block) still
    // indexes frame 0, never frame -1.
    const auto lastFrame = (int32_t) std::max<uint64_t> (frames, 1) - 1;

    arpStage->setTransport (tempoInfo, playState);
    motionStage->setTransport (tempoInfo, playState);

    // The arpeggiator's notes of this call: their starts drive the motion sequencer's "Trig" mode
    // and the per-note sequencer values; the voices take them below, each at its own frame.
    arpStage->process (frames, startFrame, bufferList.getBuffer (0, ParameterIndex::ArpeggiatorFreeRate));
    auto& played = arpStage->arpeggiator->output;
    if (arpStage->on)
    {
        for (const auto& e : played.entries)
        {
            const auto offset = (size_t) std::clamp<int32_t> (e.offset, 0, lastFrame);
            if (e.velocity > 0)
                noteTriggers[offset] = 1.0f;
            if (e.stamp > lastNoteStamp)
            {
                if (newNoteStamps.size() < newNoteStamps.capacity())
                    newNoteStamps.push_back (e.stamp);
                lastNoteStamp = e.stamp;
            }
        }
    }

    motionStage->process (frames, startFrame, noteTriggers.get(), sequencerOutput.get());
    writeOutput (ParameterIndex::MotionSeqCurrentStep, 0, motionStage->displayStep());

    // The voices and everything after them run in parts cut at the frames where the
    // arpeggiator's events fall, as the processor cuts host blocks at note events: every event
    // reaches the voice allocation by itself, in order, and a note starts at the start of a part
    // exactly as a played one does, whatever the host's block size.
    const bool arpeggiating = arpStage->on && ! played.entries.empty();
    int nextEvent = 0;
    uint64_t partStart = 0;
    do
    {
        const uint64_t partEnd = arpeggiating ? dealArpeggioPart (partStart, frames, nextEvent) : frames;
        takePerNoteSequencerValues (partStart, frames);
        renderPart (partStart, partEnd - partStart, startFrame);
        partStart = partEnd;
    } while (partStart < frames);
    if (arpStage->on)
        played.consumeChanges();

    if (frames > 0)
        lastCallFrames = frames;
    newNoteStamps.clear();
    std::fill_n (noteTriggers.get(), frames, 0.0f);
    publishDisplayValues (bufferList);
}

void VornakAnalogDSPKernel::fillParameterBuffers (uint64_t frames)
{
    // One sample buffer per smoothed parameter for this call; every voice copy goes stale. Most
    // knobs rest: a smoother that rested through the calls since the last full pass, with no
    // target taken over since, holds its value over that pass's length; for a call no longer
    // (a host block cut at a note event makes shorter ones) it would hand over the same buffer
    // with the same flags, so only the others are asked.
    const bool restingKept = ! smoothersRestarted && buffersHandedOverWhole && frames <= filledFrames;
    bufferList.beginCall ((int64_t) frames, restingKept);
    const auto fill = [this, frames, restingKept] (std::size_t k)
    {
        const auto& s = smoothedParameters[k];
        bool changed = false;
        const float* b = s.smoother->fillBlock (frames, changed);
        bufferList.setBlockBuffer (s.index, b, changed, s.smoother->isFlat());
        return s.smoother->restsOver (restingKept ? filledFrames : frames);
    };
    if (restingKept)
    {
        std::size_t kept = 0;
        for (const auto k : unrestingSmoothers)
            if (! fill (k))
                unrestingSmoothers[kept++] = k;
        unrestingSmoothers.resize (kept);
    }
    else
    {
        unrestingSmoothers.clear();
        for (std::size_t k = 0; k < smoothedParameters.size(); ++k)
            if (! fill (k))
                unrestingSmoothers.push_back (k);
    }
    smoothersRestarted = false;
    if (! restingKept)
        filledFrames = frames;
    buffersHandedOverWhole = true;
}

uint64_t VornakAnalogDSPKernel::dealArpeggioPart (uint64_t partStart, uint64_t frames, int& nextEvent)
{
    // The arpeggiator's events at partStart go to the voice allocation, counted from the part's
    // first frame; the part ends where the next event falls.
    const auto& played = arpStage->arpeggiator->output;
    const auto lastFrame = (int32_t) std::max<uint64_t> (frames, 1) - 1;
    uint64_t partEnd = frames;
    arpeggioPart.entries.clear();
    arpeggioPart.heldKeys.clear();
    for (; nextEvent < played.entries.size(); ++nextEvent)
    {
        NoteEvent e = played.entries[nextEvent];
        const auto offset = (uint64_t) std::clamp<int32_t> (e.offset, 0, lastFrame);
        if (offset > partStart)
        {
            partEnd = offset;
            break;
        }
        e.offset = 0;
        arpeggioPart.appendEvent (e);
        if (e.velocity > 0)
            arpeggioPart.heldKeys.insert (e.note);
    }
    if (! arpeggioPart.entries.empty())
    {
        arpeggioPart.changed = true;
        voices->allocateVoices (arpeggioPart);
    }
    return partEnd;
}

void VornakAnalogDSPKernel::takePerNoteSequencerValues (uint64_t partStart, uint64_t frames)
{
    // A voice whose note starts here takes the sequencer's value at the note's frame: the played
    // notes of the call's first frame, then each part's arpeggio notes.
    // Most calls start no note: then no voice need be looked at.
    if (partStart == 0 ? newNoteStamps.empty() : arpeggioPart.entries.empty())
        return;
    const auto lastFrame = (int32_t) std::max<uint64_t> (frames, 1) - 1;
    for (int i = 0; i < kVoices; ++i)
    {
        auto& v = voices->getVoice (i);
        if (partStart == 0)
        {
            // Any later stamp that matched would set the same value again.
            for (const auto stamp : newNoteStamps)
                if (v.currentNote.stamp == stamp)
                {
                    v.setPerNoteSequencerValue (
                        sequencerOutput[(size_t) std::clamp<int32_t> (v.currentNote.offset, 0, lastFrame)]);
                    break;
                }
        }
        else
        {
            for (const auto& e : arpeggioPart.entries)
                if (e.velocity > 0 && v.currentNote.stamp == e.stamp)
                    v.setPerNoteSequencerValue (sequencerOutput[(size_t) partStart]);
        }
    }
}

void VornakAnalogDSPKernel::shareParameterBuffers (uint64_t offset, uint64_t frames)
{
    // A later part of the call: the same buffers from its first frame on, fresh voice copies.
    bufferList.beginCall ((int64_t) frames);
    buffersHandedOverWhole = false;
    for (const auto& s : smoothedParameters)
        bufferList.setBlockBuffer (s.index, s.smoother->getBuffer() + offset, true, s.smoother->isFlat());
}

void VornakAnalogDSPKernel::renderPart (uint64_t offset, uint64_t frames, uint64_t startFrame)
{
    if (offset > 0)
        shareParameterBuffers (offset, frames);

    voices->setSharedSequencer (sequencerOutput.get() + offset, ! motionStage->on); // switched off, it writes zeros

    voices->setTransport (tempoInfo, playState, startFrame + offset);
    effects->setTempo ((float) tempoInfo.tempo);
    voices->process ((size_t) frames);

    writeOutput (ParameterIndex::Lfo1Oscillo, 0, voices->getLfoDisplayValue (0));
    writeOutput (ParameterIndex::Lfo2Oscillo, 0, voices->getLfoDisplayValue (1));

    const int outputChannels = std::clamp (channels, 0, 2);
    if (outputs == nullptr)
    {
        addFadingSound (nullptr, outputChannels, frames);
        return;
    }

    float* channelData[2] {};
    for (int c = 0; c < outputChannels; ++c)
        channelData[c] = outputs[c] != nullptr ? outputs[c] + startFrame + offset : nullptr;

    renderSound (channelData, outputChannels, frames);
    addFadingSound (channelData, outputChannels, frames);

    bool sounded = false;
    for (int c = 0; c < outputChannels; ++c)
    {
        if (channelData[c] == nullptr)
            continue;
        peakMeter->process (channelData[c], (size_t) frames, (size_t) c, ProcessBlockParameters {});
        writeOutput (ParameterIndex::Peak, c, peakMeter->getReading ((size_t) c));
        sounded = sounded || (frames > 0 && channelData[c][frames - 1] != 0.0f);
    }
    if (frames > 0)
        lastFrameSounded = sounded;
}

void VornakAnalogDSPKernel::renderSound (float* const* channelData, int outputChannels, uint64_t frames)
{
    for (int c = 0; c < outputChannels; ++c)
        if (channelData[c] != nullptr)
            voices->renderChannel (channelData[c], (size_t) frames, c);
    if (channelData[0] != nullptr)
        effects->processChain (channelData[0], outputChannels > 1 ? channelData[1] : nullptr, (size_t) frames);
    else
        effects->processStereo (channelData[0], outputChannels > 1 ? channelData[1] : nullptr, (size_t) frames);

    GainParameters volume;
    volume.gainBuffer = bufferList.readBuffer (0, ParameterIndex::Volume, volume.knownHeld);
    volume.hasBuffer = volume.gainBuffer != nullptr;
    for (int c = 0; c < outputChannels; ++c)
        if (channelData[c] != nullptr)
            gain->process (channelData[c], (size_t) frames, volume);
}

void VornakAnalogDSPKernel::notesChanged()
{
    if (! prepared)
        return;
    if (arpStage->on)
    {
        auto& arpeggiator = *arpStage->arpeggiator;
        arpeggiator.input = &notes;
        arpeggiator.buildPattern();
        if (restartOnNextNote)
        {
            arpStage->restart();
            motionStage->arpeggiatorRestarted();
            restartOnNextNote = false;
        }
        voices->allocateVoices (arpeggiator.output);
    }
    else
        voices->allocateVoices (notes);

    if (notes.entries.empty())
        restartOnNextNote = true;
}

void VornakAnalogDSPKernel::noteOnReceived (int64_t timeStamp)
{
    // A note-on marks the first frame of the call it starts; a chord (one stamp) marks it once.
    // While the arpeggiator plays, its own note-ons are marked by the per-call step instead.
    if (arpStage->on)
        return;
    const auto stamp = (uint64_t) timeStamp;
    if (stamp != lastNoteOnStamp)
    {
        noteTriggers[0] = 1.0f;
        lastNoteOnStamp = stamp;
    }

    for (int i = notes.entries.size(); --i >= 0;)
    {
        const auto age = notes.entries[i].stamp;
        if (age == 0)
            continue;
        // The storage is reserved once; a call with more note starts keeps the first ones.
        if (newNoteStamps.size() < newNoteStamps.capacity())
            newNoteStamps.push_back (age);
        lastNoteStamp = age;
        break;
    }
}

void VornakAnalogDSPKernel::masterPitchBendChanged() { voices->postMasterBend (masterPitchBend); }
void VornakAnalogDSPKernel::modWheelChanged() { voices->postModWheel (modWheel); }
void VornakAnalogDSPKernel::channelPitchBendChanged()
{
    voices->getMpeChannelBank().postPitchBends (channelPitchBend.data());
}
void VornakAnalogDSPKernel::timbreChanged() { voices->getMpeChannelBank().postTimbres (channelTimbre.data()); }
void VornakAnalogDSPKernel::pressureChanged() { voices->getMpeChannelBank().postPressures (channelPressure.data()); }

void VornakAnalogDSPKernel::updatePerNoteSequencerFlags()
{
    const bool triggerMode = motionStage->mode == 0;
    voices->setPerNoteSequencerFlags (perNoteDispatch && triggerMode && voices->isPoly());
}

void VornakAnalogDSPKernel::applyParameterChange (uint64_t index, float value, uint64_t)
{
    // Audio thread only: message-thread changes arrive here through the pending list that
    // process() drains first, so the voices, stages and effects have a single writer.
    const auto rounded = [value] { return std::isfinite (value) ? (long) std::lround (value) : 0L; };

    // 1. Engine settings.
    switch (index)
    {
        case P::PolyMode:
            // Leaving or entering poly releases voices 1..11. The held keys are then dealt out
            // again in the new mode even though none changed, so voice 0 takes the newest held
            // key when the others fall silent.
            voices->applyParameter (P::PolyMode, value);
            notes.changed = true;
            midiChanged = true;
            updatePerNoteSequencerFlags();
            break;
        case P::PitchBend:
        case P::Retrigger:
        case P::UnisonVoiceCount: voices->applyParameter ((int) index, value); break;
        case P::ArpeggiatorState:
        {
            // The next call rebuilds the arpeggio or returns to direct voice allocation. Switched
            // on, the arpeggio starts afresh from the keys held then: neither the step it was
            // repeating nor a note it started before it was switched off may come back.
            const bool on = rounded() != 0;
            if (on && ! arpStage->on)
            {
                arpStage->arpeggiator->forgetNotes();
                restartOnNextNote = true;
            }
            arpStage->on = on;
            midiChanged = true;
            break;
        }
        case P::MotionSeqDispatch:
            perNoteDispatch = rounded() != 0;
            updatePerNoteSequencerFlags();
            break;
        default:
            if (index >= (uint64_t) P::MotionSeqStep01 && index <= (uint64_t) P::MotionSeqStep16)
                motionStage->setStepValue (index - (uint64_t) P::MotionSeqStep01, value);
            break;
    }

    // 2. and 3. The stages map the indices they know onto their own settings.
    motionStage->applyParameter (index, value);
    if (index == (uint64_t) P::MotionSeqMode)
        updatePerNoteSequencerFlags();
    arpStage->applyParameter (index, value);

    // 4. Voice and effect settings.
    switch (index)
    {
        case P::PolyMode:
        case P::PitchBend:
        case P::Retrigger:
        case P::UnisonVoiceCount: break; // stage 1
        case P::Filter1Type:
        case P::Filter2Type:
        {
            // Automation that repeats a type must not clear the filters (a click in every
            // sounding voice); only a new type resets them.
            const int filter = index == (uint64_t) P::Filter1Type ? 0 : 1;
            const long t = rounded();
            const int type = t >= 1 && t <= 3 ? (int) t : 0;
            if (type != appliedFilterTypes[(size_t) filter])
            {
                appliedFilterTypes[(size_t) filter] = type;
                voices->applyParameter ((int) index, (float) type);
            }
            break;
        }
        default:
            if (index < (uint64_t) P::count && ! voices->applyParameter ((int) index, value))
                effects->setImmediateParameter ((int) index, value);
            break;
    }
}

float VornakAnalogDSPKernel::adjustRandomValue (const std::map<int, float>& drawn, int index, float v)
{
    auto uniform = [this] (float a, float b) { return randomiseRandom.nextUnitFloat() * (b - a) + a; };
    auto drawnAt = [&drawn] (int k)
    {
        const auto it = drawn.find (k);
        return it != drawn.end() ? it->second : 0.0f;
    };
    auto limitCutoff = [&] (float type)
    {
        switch (std::lround (type))
        {
            case 0: return std::clamp (v, 1500.0f, 20000.0f);
            case 1: return std::clamp (v, 20.0f, 300.0f);
            default: return std::clamp (v, 400.0f, 16000.0f);
        }
    };

    switch (index)
    {
        case ArpeggiatorGate: return uniform (50.0f, 100.0f);
        case Osc1Tune:
        case Osc2Tune: return 0.0f;
        case NoiseLevel: return uniform (0.0f, 20.0f);
        case PreFilter1Drive:
        case PreFilter2Drive: return uniform (0.0f, 10.0f);
        case Filter1Type:
        case Filter2Type: return std::round (randomiseRandom.nextUnitFloat()); // low- or high-pass
        case Filter1Cutoff: return limitCutoff (drawnAt (Filter1Type));
        case Filter2Cutoff: return limitCutoff (drawnAt (Filter2Type));
        case Filter1Resonance:
        case Filter2Resonance: return uniform (-10.0f, 3.0f);
        case AmpAttack:
            // An attack longer than half an arpeggio step would swallow the step.
            return uniform (2.0f,
                            drawnAt (ArpeggiatorState) != 0.0f ? getParameter (ArpeggiatorFreeRate) * 0.5f : 2000.0f);
        case AmpRelease: return uniform (2.0f, 2500.0f);
        case BitCrusherBitDepth: return uniform (12.0f, 16.0f);
        case BitCrusherRate: return uniform (80.0f, 100.0f);
        default: return v;
    }
}

std::vector<std::pair<Parameter*, float>> VornakAnalogDSPKernel::randomiseParameters()
{
    const auto skip = parameterList->randomiseSkipList();
    std::map<int, float> drawn;
    std::vector<std::pair<Parameter*, float>> result;

    for (auto* p : parameterList->getHostParameters())
    {
        if (std::find (skip.begin(), skip.end(), (int64_t) p->index) != skip.end())
            continue;

        float v;
        if (p->type == ParameterType::Switch)
        {
            v = randomiseRandom.next() % 1000 > 500 ? 1.0f : 0.0f;
        }
        else
        {
            const float u = randomiseRandom.nextUnitFloat();
            v = p->hasMapping() ? p->normalisedToPlain (u) : p->minimum + (p->maximum - p->minimum) * u;
        }
        if (p->type == ParameterType::Integer)
            v = std::round (v);

        v = adjustRandomValue (drawn, p->index, v);
        drawn[p->index] = v;
        result.emplace_back (p, v);
    }
    return result;
}

std::string VornakAnalogDSPKernel::translateParameterId (const std::string& id) const
{
    return translateOlderParameterId (id);
}

std::string VornakAnalogDSPKernel::translateOlderParameterId (const std::string& id)
{
    for (const auto& [stored, current] : parameterIdAliases)
        if (id == stored)
            return current;
    return id;
}
