#include "engine/voice/PolyAnalog.h"

#include "engine/sources/LfoSmoothingLanes.h"

#include "parameters/VornakAnalogParameterList.h"

#include <array>
#include <cmath>

namespace Vec = VornakDSP::Vec;
namespace P = ParameterIndex;

namespace
{
constexpr int trigSyncMode = 2; // "Trig": every voice runs its own LFO, restarted by its notes

bool isOn (float value) noexcept { return value != 0.0f; } // NaN counts as on

int roundToInt (float value) noexcept { return std::isfinite (value) ? (int) std::round (value) : 0; }
} // namespace

PolyAnalog::PolyAnalog (ParameterBufferList* list, const VornakAnalogParameterList* parameters,
                        MonoAnalog::IdTranslator translator)
    : PolySynth<MonoAnalog> (list)
{
    // Each voice renders into a buffer of its own here, left alone between the channels.
    for (auto& v : voices)
    {
        v->setParameterList (parameters, translator);
        v->setOutputStays (true);
        v->shareEnvelopeAnswers (envelopeAnswers);
        v->shareFilterDamping (filterDamping);
        v->shareCallWork (callWork.data());
        v->leaveCutoffsAsNotes (true);
    }
    // The first voice runs its control work at rest too (`process`), without its note events.
    voices.front()->setKeepsExpression (true);
}

void PolyAnalog::prepare (int channels, double newSampleRate)
{
    PolySynth<MonoAnalog>::prepare (channels, newSampleRate);
    vibratoLfo.prepare (1, newSampleRate);
    destinationsChanged = true;
}

void PolyAnalog::reset()
{
    // Most voices rest through most presets: only those that worked since their last reset, or
    // hold an event for the next block, have anything to clear.
    for (auto& v : voices)
        if (v->ranSinceReset || v->getPendingCount() > 0 || ! skipsRepeats)
            v->reset();
        else
            ++shortcutCounts.voicesLeftAtReset;
}

void PolyAnalog::setTransport (const TempoInfo& tempo, const PlayState& position, uint64_t offset)
{
    // Every voice runs at the set's rate: one transport for all of them, handed to each voice
    // whose control work runs (`process`); a voice that rests runs no LFO in the block.
    lfoTransport = MonoAnalog::lfoTransport (tempo, position, offset, sampleRate);
    lfoTransportGiven = true;
}

void PolyAnalog::process (std::size_t n)
{
    n = std::min (n, Vec::workBufferSize);
    bank.beginCall();

    // Every voice works out what its routings reach in the block after they changed (a preset
    // load, mostly), while it rests: left to each voice's first active block, a chord struck
    // after the change would have all its voices do it in its first block, each over its own
    // tables gone cold while it rested.
    if (destinationsChanged)
    {
        for (auto& v : voices)
            v->keepDestinations();
        destinationsChanged = false;
    }

    // The voices that start a note in this block after resting (it waits among their events):
    // each one's state is asked for while the voice before it works, so that its lines, cold
    // after the rest, are on their way before its work reaches them.
    std::array<std::size_t, kVoices> starting {};
    std::size_t startingCount = 0;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (! voices[i]->active && voices[i]->getPendingCount() > 0)
        {
            voices[i]->prefetchNoteWork (n);
            starting[startingCount++] = i;
        }
    std::size_t prefetched = 0;
    if (startingCount > 0)
        voices[starting[prefetched++]]->prefetchState();

    bool changed = false;
    modWheel.startPendingRamp ((uint64_t) (sampleRate * 0.02));
    modWheelBuffer = modWheel.fillBlock (n, changed);

    masterBend.startPendingRamp ((uint64_t) (sampleRate * 0.045));
    Vec::mulC (masterBend.fillBlock (n, changed), bendRange, masterPitch, n);

    LfoParameters vibratoParameters;
    const float* speed = bufferList != nullptr ? bufferList->getBuffer (0, P::VibratoSpeed) : nullptr;
    if (speed != nullptr)
    {
        vibratoParameters.rate = speed;
        vibratoLfo.process (vibrato, n, 0, vibratoParameters, nullptr);
    }
    else
        Vec::zero (vibrato, n);
    const float* detune = bufferList != nullptr ? bufferList->getBuffer (0, P::MasterDetune) : nullptr;
    if (detune != nullptr)
        Vec::add (masterPitch, detune, masterPitch, n);
    // A bend and a detune that hold through the block hold their sum: one frame says whether
    // every frame is zero.
    masterPitchHeld = masterBend.isFlat() && (detune == nullptr || bufferList->isKnownHeld (0, P::MasterDetune));
    masterPitchZero = masterPitchHeld && masterPitch[0] == 0.0f;

    processVoiceNotes (n);

    const bool shareEnvelopes = envelopeSettingsShared();
    if (shareEnvelopes)
        voices.front()->readEnvelopeSettings (envelopeSettings);

    // Only a voice whose LFOs run in this block takes the transport: the first (it runs the
    // shared LFOs), or every voice while an LFO is in "Trig"; the others read the shared output.
    const bool ownLfos = lfoSyncModes[0] == trigSyncMode || lfoSyncModes[1] == trigSyncMode;
    const auto runs = [this] (int i) { return i == 0 || voices[(std::size_t) i]->active; };
    const auto startControlWork = [&] (int i)
    {
        auto& v = *voices[(std::size_t) i];
        if (prefetched < startingCount && starting[prefetched - 1] <= (std::size_t) i)
            voices[starting[prefetched++]]->prefetchState();
        v.ranSinceReset = true;

        if (lfoTransportGiven && (i == 0 || ownLfos))
            v.setLfoTransport (lfoTransport);
        v.setSharedInputs (sharedSequencer, vibrato.data(), modWheelBuffer, modWheel.isFlat(), sharedSequencerSilent);
        v.setSharedEnvelopeSettings (shareEnvelopes ? &envelopeSettings : nullptr);
        v.applyModulation (n);
    };
    const auto takeLfo = [&] (int i, int j)
    {
        auto& v = *voices[(std::size_t) i];
        lfoDisplay[(std::size_t) j] = v.getLfoOutput (j)[0];
        v.applyLfoModulation (j, n);
    };

    if (ownLfos && ownLfosSideBySide (n))
    {
        // The voices' own LFOs side by side: each stage for every voice before the next stage,
        // each voice's stages in the order below, so that what a voice computes is what it computes
        // one voice at a time; the smoothing of its own LFOs then runs in vector lanes.
        for (int i = 0; i < kVoices; ++i)
            if (runs (i))
                startControlWork (i);
        for (int j = 0; j < 2; ++j)
        {
            if (lfoSyncModes[(std::size_t) j] == trigSyncMode)
            {
                static_assert (kVoices <= (int) LfoSmoothingLanes::maximumSections);
                std::array<Lfo*, kVoices> lfos {};
                std::array<float*, kVoices> outs {};
                std::array<std::size_t, kVoices> rendered {};
                std::size_t count = 0;
                for (int i = 0; i < kVoices; ++i)
                    if (runs (i))
                    {
                        auto& v = *voices[(std::size_t) i];
                        rendered[count] = v.startOwnLfo (j, n);
                        lfos[count] = &v.getLfo (j);
                        outs[count++] = v.lfoBuffer (j);
                    }
                Lfo::smoothSideBySide (lfos.data(), outs.data(), rendered.data(), count);
                for (int i = 0, k = 0; i < kVoices; ++i)
                    if (runs (i))
                        voices[(std::size_t) i]->finishOwnLfo (j, n, rendered[(std::size_t) k++]);
            }
            else
            {
                auto& shared = j == 0 ? sharedLfo1 : sharedLfo2;
                voices.front()->runLfo (j, n);
                Vec::copy (voices.front()->getLfoOutput (j), shared, n);
                for (int i = 1; i < kVoices; ++i)
                    if (runs (i))
                        voices[(std::size_t) i]->useSharedLfo (j, shared);
            }
            for (int i = 0; i < kVoices; ++i)
                if (runs (i))
                    takeLfo (i, j);
        }
        for (int i = 0; i < kVoices; ++i)
            if (runs (i))
                voices[(std::size_t) i]->processSources (n);
    }
    else
        for (int i = 0; i < kVoices; ++i)
        {
            if (! runs (i))
                continue;
            startControlWork (i);
            auto& v = *voices[(std::size_t) i];

            // Voice 0 runs the shared LFOs, both at once unless LFO 2's rate follows LFO 1.
            const bool sharedPair = i == 0 && ! ownLfos && ! v.lfo2FollowsLfo1();
            if (sharedPair)
                v.runLfoPair (n);
            for (int j = 0; j < 2; ++j)
            {
                auto& shared = j == 0 ? sharedLfo1 : sharedLfo2;
                if (lfoSyncModes[(std::size_t) j] == trigSyncMode)
                    v.runOwnLfo (j, n);
                else if (i == 0)
                {
                    if (! sharedPair)
                        v.runLfo (j, n);
                    Vec::copy (v.getLfoOutput (j), shared, n);
                }
                else
                    v.useSharedLfo (j, shared);
                takeLfo (i, j);
            }

            v.processSources (n);
        }

    // The voices' unheard oscillators 3 move along side by side: here, or with the phase sums
    // ahead of the first channel's render (renderChannel), in the same lanes.
    if (! sumsPhasesAhead)
        moveUnheardOscillators (n, nullptr, nullptr);

    if (convertsCutoffsTogether)
    {
        std::array<MonoAnalog*, kVoices> all {};
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = voices[i].get();
        shortcutCounts.cutoffPointsTogether +=
            MonoAnalog::convertCutoffsTogether (all.data(), all.size(), cutoffWork.data(), cutoffWorkSize);
    }
}

void PolyAnalog::setConvertsCutoffsTogether (bool on) noexcept
{
    convertsCutoffsTogether = on;
    for (auto& v : voices)
        v->leaveCutoffsAsNotes (on);
}

void PolyAnalog::moveUnheardOscillators (std::size_t n, MultiWaveOscillator::HeldSum* sums, std::size_t* count)
{
    // Only the first `together` of each are written and read: no clearing pass on every call.
    std::array<MultiWaveOscillator*, kVoices> unheard;
    std::array<float, kVoices> frequencies;
    std::size_t together = 0, frames = 0;
    for (auto& voice : voices)
    {
        MultiWaveOscillator* osc = nullptr;
        float frequency = 0.0f;
        std::size_t length = 0;
        if (! voice->takeHeldOsc3Advance (osc, frequency, length))
            continue;
        if (sums != nullptr && length == n)
        {
            sums[(*count)++] = { osc, 0, frequency, true };
            continue;
        }
        if (together > 0 && length != frames) // never within one call: each goes alone
        {
            MultiWaveOscillator::advanceHeldTogether (&osc, &frequency, 1, length);
            continue;
        }
        frames = length;
        unheard[together] = osc;
        frequencies[together++] = frequency;
    }
    if (together > 0)
        MultiWaveOscillator::advanceHeldTogether (unheard.data(), frequencies.data(), together, frames);
}

bool PolyAnalog::ownLfosSideBySide (std::size_t n) const noexcept
{
    // A velocity that moves within the block leaves each voice's velocity factors in the call
    // work the voices share, from its control work for its sources: there the voices go one at a
    // time.
    for (int i = 0; i < kVoices; ++i)
    {
        const auto& v = *voices[(std::size_t) i];
        if ((i == 0 || v.active) && ! v.velocityHoldsThrough (n))
            return false;
    }
    return true;
}

bool PolyAnalog::envelopeSettingsShared() noexcept
{
    if (bufferList == nullptr)
        return false;
    if (const auto layout = bufferList->layoutVersion(); layout != envelopeSharingLayout)
    {
        envelopeSharingLayout = layout;
        envelopeSharing = true;
        for (const auto& envelope : MonoAnalog::envelopeParameters)
            for (const int index : envelope)
                if (const auto* e = bufferList->getEntry (index); e == nullptr || e->perVoice)
                    envelopeSharing = false;
    }
    return envelopeSharing;
}

void PolyAnalog::renderChannel (float* out, std::size_t n, int channel)
{
    n = std::min (n, Vec::workBufferSize);
    const auto outputOf = [this] (int i) { return voiceOutputs.data() + (std::size_t) i * voiceOutputStride; };

    // The voices' held phase sums of oscillators 1 and 2 run side by side, one a vector lane,
    // before any voice renders: alone, each voice's sum is a serial chain.
    auto& sums = renderLists.sums;
    std::size_t sumCount = 0;
    if (sumsPhasesAhead)
    {
        for (auto& v : voices)
            if (v->active)
                v->listHeldPhaseSums (n, channel, sums.data(), sumCount);
        // The unheard oscillators 3 still to move through the block (the first channel's call)
        // go in the same lanes: their steps overlap the sums'.
        moveUnheardOscillators (n, sums.data(), &sumCount);
        shortcutCounts.phaseSumsAhead += sumCount;
    }
    MultiWaveOscillator::sumHeldAhead (sums.data(), sumCount, n);

    std::array<int, kVoices> anew;
    std::size_t count = 0;
    for (int i = 0; i < kVoices; ++i)
    {
        auto& v = *voices[(std::size_t) i];
        if (v.active && v.renderUpToFilters (outputOf (i), n, channel))
            anew[count++] = i;
    }

    // Alone, a voice runs its two filters in series side by side; together, the voices do.
    if (count < 2)
    {
        for (std::size_t r = 0; r < count; ++r)
            voices[(std::size_t) anew[r]]->runFilters (outputOf (anew[r]), n, channel);
    }
    else
    {
        auto& jobs = renderLists.jobs;
        for (std::size_t r = 0; r < count; ++r)
            jobs[r] = voices[(std::size_t) anew[r]]->filterJob (outputOf (anew[r]), channel);
        shortcutCounts.filtersInLanes += StateVariableFilter::processSideBySide (jobs.data(), count, n);
    }

    // Every voice's amp stage added into the mix in one pass over it, in the voices' order.
    auto& terms = renderLists.terms;
    std::array<int, kVoices> summed;
    std::size_t termCount = 0;
    for (int i = 0; i < kVoices; ++i)
        if (voices[(std::size_t) i]->active)
        {
            terms[termCount] = voices[(std::size_t) i]->ampTerm (outputOf (i), n, channel);
            summed[termCount++] = i;
        }
    Vec::zero (out, n);
    scaleIntoSum (terms.data(), termCount, out, n);
    for (std::size_t r = 0; r < termCount; ++r)
        voices[(std::size_t) summed[r]]->termAdded (terms[r], n, channel);
    Vec::mulC (out, voiceSumGain, out, n);
}

void PolyAnalog::setRandomGenerator (VornakDSP::RandomGenerator* generator) noexcept
{
    vibratoLfo.setRandomGenerator (generator);
    for (auto& v : voices)
        for (int j = 0; j < 2; ++j)
            v->getLfo (j).setRandomGenerator (generator);
}

void PolyAnalog::seedLfoRandom (VornakDSP::RandomGenerator& seeds) noexcept
{
    const auto nextSeed = [&seeds] { return ((std::uint64_t) seeds.next() << 15) ^ (std::uint64_t) seeds.next(); };
    vibratoLfo.seedOwnRandom (nextSeed());
    for (auto& v : voices)
        for (int j = 0; j < 2; ++j)
            v->getLfo (j).seedOwnRandom (nextSeed());
}

void PolyAnalog::setPerNoteSequencerFlags (bool on) noexcept
{
    for (auto& v : voices)
        v->setPerNoteSequencer (on);
}

bool PolyAnalog::applyParameter (int index, float value)
{
    auto forEachVoice = [this] (auto&& f)
    {
        for (auto& v : voices)
            f (*v);
    };

    switch (index)
    {
        case P::PolyMode: setPolyMode (isOn (value)); return true;
        case P::PitchBend: setPitchBendRange (value); return true;
        case P::Retrigger: setRetriggerSetting (isOn (value)); return true;
        case P::UnisonVoiceCount:
            forEachVoice ([&] (MonoAnalog& v) { v.setUnisonCount (roundToInt (value)); });
            return true;
        case P::OscHardSync: forEachVoice ([&] (MonoAnalog& v) { v.setHardSync (isOn (value)); }); return true;
        case P::Filter1State: forEachVoice ([&] (MonoAnalog& v) { v.setFilterEnabled (0, isOn (value)); }); return true;
        case P::Filter2State: forEachVoice ([&] (MonoAnalog& v) { v.setFilterEnabled (1, isOn (value)); }); return true;
        case P::Filter1Type:
            forEachVoice ([&] (MonoAnalog& v) { v.setFilterType (0, roundToInt (value)); });
            return true;
        case P::Filter2Type:
            forEachVoice ([&] (MonoAnalog& v) { v.setFilterType (1, roundToInt (value)); });
            return true;
        case P::Lfo1SyncMode:
        case P::Lfo2SyncMode:
        {
            const int j = index == P::Lfo1SyncMode ? 0 : 1;
            lfoSyncModes[(std::size_t) j] = std::clamp (roundToInt (value), 0, 2);
            forEachVoice ([&] (MonoAnalog& v) { v.getLfo (j).setSyncMode (lfoSyncModes[(std::size_t) j]); });
            return true;
        }
        case P::Lfo1SyncRate:
        case P::Lfo2SyncRate:
        {
            const int j = index == P::Lfo1SyncRate ? 0 : 1;
            forEachVoice ([&] (MonoAnalog& v) { v.getLfo (j).setSyncFraction (value); });
            return true;
        }
        case P::Lfo1Waveform:
        case P::Lfo2Waveform:
        {
            const int j = index == P::Lfo1Waveform ? 0 : 1;
            const int w = std::isfinite (value) ? (int) value : 0;
            forEachVoice ([&] (MonoAnalog& v) { v.getLfo (j).setWaveform (w >= 1 && w <= 5 ? w : 0); });
            return true;
        }
        case P::VelocityAmpLevel: forEachVoice ([&] (MonoAnalog& v) { v.setVelocityLevel (0, value); }); return true;
        case P::VelocityFiltersLevel:
            forEachVoice ([&] (MonoAnalog& v) { v.setVelocityLevel (1, value); });
            return true;
        case P::VelocityModEnvLevel: forEachVoice ([&] (MonoAnalog& v) { v.setVelocityLevel (2, value); }); return true;
        default: break;
    }

    MonoAnalog::Slot slot = MonoAnalog::slotCount;
    switch (index)
    {
        case P::Lfo1Destination1: slot = MonoAnalog::lfo1Slot1; break;
        case P::Lfo1Destination2: slot = MonoAnalog::lfo1Slot2; break;
        case P::Lfo2Destination1: slot = MonoAnalog::lfo2Slot1; break;
        case P::Lfo2Destination2: slot = MonoAnalog::lfo2Slot2; break;
        case P::EnvDestination1: slot = MonoAnalog::envSlot1; break;
        case P::EnvDestination2: slot = MonoAnalog::envSlot2; break;
        case P::MotionSeqDestination1: slot = MonoAnalog::sequencerSlot1; break;
        case P::MotionSeqDestination2: slot = MonoAnalog::sequencerSlot2; break;
        case P::ModWheelDestination: slot = MonoAnalog::modWheelSlot; break;
        case P::TimbreDestination: slot = MonoAnalog::timbreSlot; break;
        case P::PressureDestination: slot = MonoAnalog::pressureSlot; break;
        default: return false;
    }
    forEachVoice (
        [&] (MonoAnalog& v)
        {
            v.setDestination (slot, value);
            if (! skipsRepeats)
                v.markDestinationsStale();
        });
    destinationsChanged = true;
    return true;
}
