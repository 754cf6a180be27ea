// The voice's eleven routings: which destination table each chooses from, binding the tables'
// rows to the buffers they modulate, and applying the routings in every block's control work.
// The voice's sources and signal path are in MonoAnalogSources.cpp and MonoAnalogRender.cpp.

#include "engine/voice/MonoAnalog.h"

#include "engine/kernel/ParameterBufferList.h"
#include "foundation/VectorRoutines.h"
#include "parameters/ModulationDestinationTable.h"
#include "parameters/VornakAnalogParameterList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace Vec = VornakDSP::Vec;
namespace P = ParameterIndex;

int MonoAnalog::tableVariantOf (Slot slot) noexcept
{
    switch (slot)
    {
        case lfo1Slot1:
        case lfo1Slot2: return 1;
        case lfo2Slot1:
        case lfo2Slot2: return 0;
        case envSlot1:
        case envSlot2: return 2;
        case sequencerSlot1:
        case sequencerSlot2: return 3;
        case modWheelSlot:
        case timbreSlot:
        case pressureSlot:
        case slotCount: break;
    }
    return 4;
}

void MonoAnalog::setDestination (Slot slot, float value) noexcept
{
    if (slot < 0 || slot >= slotCount)
        return;
    const int rows = tables[(std::size_t) tableVariantOf (slot)]->size();
    const float r = std::isfinite (value) ? std::round (value) : 0.0f; // halves away from zero
    const int destination = (int) std::clamp (r, 0.0f, (float) (rows - 1));
    auto& s = slots[(std::size_t) slot];
    // The row's facts stay as kept while the row stays (a preset load posts every routing again).
    if (destination != s.destination)
        staleSlots = (uint16_t) (staleSlots | (1u << slot));
    s.destination = destination;
}

void MonoAnalog::keepDestinations() noexcept
{
    // Every routing pass asks for its destinations first: one that may reach the pitch may write
    // its frames, which the glide then forms again rather than keeping them.
    if (staleSlots == 0)
    {
        if (pitchSlots != 0)
            pitchOverwritten();
        return;
    }
    standingModWheel.handOvers = 0;
    standingSequencerRoutings.handOvers = 0;
    for (int s = 0; s < slotCount; ++s)
    {
        const auto bit = (uint16_t) (1u << s);
        if ((staleSlots & bit) == 0)
            continue;
        auto& slot = slots[(std::size_t) s];
        ModulationSlot::keep (slot, *tables[(std::size_t) tableVariantOf ((Slot) s)]);
        if (slot.kept.row != nullptr && ! slot.kept.reachesNothing)
            reachingSlots = (uint16_t) (reachingSlots | bit);
        else
            reachingSlots = (uint16_t) (reachingSlots & ~bit);
        if (slot.kept.row != nullptr && slot.kept.buffer == signals.pitch.data())
            pitchSlots = (uint16_t) (pitchSlots | bit);
        else
            pitchSlots = (uint16_t) (pitchSlots & ~bit);
    }
    staleSlots = 0;
    if (pitchSlots != 0)
        pitchOverwritten();
}

//==============================================================================
void MonoAnalog::bindModulationDestinations()
{
    if (bound)
        return;

    // Voice inputs that no parameter backs, and per-voice parameters the routings reach directly.
    auto voiceCopy = [this] (int index) -> float*
    {
        if (bufferList == nullptr)
            return nullptr;
        bufferList->ensureEntry (index);
        return bufferList->voiceCopyStorage (voiceIndex, index);
    };

    struct Input
    {
        float* buffer;
        int copyOf; // the parameter whose voice copy this is, or −1 for a voice-owned buffer
    };
    const auto copyOf = [&voiceCopy] (int index) { return Input { voiceCopy (index), index }; };
    const std::map<std::string, Input> internal {
        { "None", { nullptr, -1 } },
        { "Pitch", { signals.pitch.data(), -1 } },
        { "Osc1Pitch", copyOf (P::Osc1Tune) },
        { "Osc2Pitch", copyOf (P::Osc2Tune) },
        { "Volume", { level.data(), -1 } },
        { "Pan", { balance.data(), -1 } },
        { "Lfo1Amount1", copyOf (P::Lfo1Amount1) },
        { "Lfo1Amount2", copyOf (P::Lfo1Amount2) },
        { "Lfo2Amount1", copyOf (P::Lfo2Amount1) },
        { "Lfo2Amount2", copyOf (P::Lfo2Amount2) },
        { "Lfo1Rate", copyOf (P::Lfo1FreeRate) },
        { "Lfo2Rate", copyOf (P::Lfo2FreeRate) },
        { "Filter1Res", copyOf (P::Filter1Resonance) },
        { "Filter1Cutoff", copyOf (P::Filter1Cutoff) },
        { "Filter2Cutoff", copyOf (P::Filter2Cutoff) },
    };

    for (auto& table : tables)
    {
        for (std::size_t r = 0; r < table->destinations.size(); ++r)
        {
            const std::string name = table->destinations[r].name;
            const auto found = internal.find (name);
            if (found != internal.end())
            {
                for (auto& row : table->destinations)
                {
                    if (row.name == name)
                    {
                        row.buffer = found->second.buffer;
                        row.copyOf = row.buffer != nullptr ? found->second.copyOf : -1;
                        row.bufferList = bufferList;
                        row.voiceIndex = (uint64_t) voiceIndex;
                        row.perVoice = true;
                    }
                }
                continue;
            }

            if (parameterList == nullptr || bufferList == nullptr)
                continue;
            const std::string id = translateId ? translateId (name) : name;
            const Parameter* parameter = nullptr;
            for (const Parameter* p : parameterList->getHostParameters())
            {
                if (p->id == id)
                {
                    parameter = p;
                    break;
                }
            }
            if (parameter == nullptr)
                continue;

            const auto& entry = bufferList->ensureEntry (parameter->index);
            for (auto& row : table->destinations)
            {
                if (row.name == name)
                {
                    row.bufferList = bufferList;
                    row.voiceIndex = (uint64_t) voiceIndex;
                    row.perVoice = entry.perVoice;
                }
            }
            table->bindParameter (*parameter, name);
        }

        // A resonance routed through the drive must stay inside the parameter's own range
        // (±24 dB): at +48 dB the resonant peak exceeds full scale by some 30 dB.
        if (parameterList != nullptr)
        {
            if (const Parameter* res = parameterList->getParameter (P::Filter1Resonance))
            {
                for (auto& row : table->destinations)
                {
                    if (row.name == "Filter1Res")
                    {
                        row.minimum = res->minimum * res->scale;
                        row.maximum = res->maximum * res->scale;
                    }
                }
            }
        }
    }

    bound = true;
    staleSlots = allSlots; // "Volume" and "Pan" now have their buffers
}

//==============================================================================
bool MonoAnalog::applyExpression (std::size_t n, ModulationSlot& slot, const float* source, bool sourceHeld,
                                  bool allowCentring, bool doubleScale)
{
    const auto& kept = slot.kept;
    if (kept.row == nullptr || kept.reachesNothing)
        return false;
    const bool adds = source != nullptr && slot.amount != nullptr;
    const bool centred = allowCentring && kept.centred;
    const bool noteScaled = doubleScale && kept.noteScale;
    float scale = 2.0f * kept.amountScale;
    if (doubleScale)
        scale *= 2.0f;

    // A parameter at rest, moved by a source and an amount that hold too (a wheel and a knob at
    // rest, the usual case), comes out as one number: formed once, by the same operations the
    // block would take. When that is the parameter's own value (a routing that adds nothing, or
    // one the clamp undoes), the parameter is left uncopied.
    float rest = 0.0f;
    const bool oneValue =
        ! noteScaled && (! adds || (sourceHeld && slot.amountHeld)) && ModulationSlot::restingValue (slot, rest);
    float result = rest;
    if (oneValue)
    {
        if (adds)
            result = ((centred ? source[0] - 0.5f : source[0]) * slot.amount[0]) * scale + result;
        result = result < kept.minimum ? kept.minimum : result;
        result = result > kept.maximum ? kept.maximum : result;
        if (std::memcmp (&result, &rest, sizeof (float)) == 0)
            return true;
    }
    else
    {
        // A zero amount, or a zero source taken as it is (a controller at rest), adds zeros,
        // except through the round trip to notes and back.
        const auto addsZeros = [&]
        {
            return ! noteScaled
                   && (ModulationSlot::amountIsZero (slot, n)
                       || (! centred && ModulationMath::isZeroBuffer (source, n)));
        };
        if ((ModulationSlot::restsWithinRange (slot) || restsAtVoiceRest (kept))
            && (! adds || addsZeros())) // the cheap question first
            return false;
    }
    auto* row = kept.row;
    // One number overwrites the whole block: the voice's copy need not be filled first.
    const float* before = nullptr;
    float* dest =
        oneValue ? ModulationSlot::destinationToOverwrite (*row, n, before) : ModulationSlot::destinationBuffer (*row);
    if (dest == nullptr)
        return false;
    levelOrBalanceMoved = levelOrBalanceMoved || reachesLevelOrBalance (kept);
    if (oneValue)
    {
        Vec::fill (result, dest, n);
        return false;
    }

    if (adds)
    {
        float* work = modulationWork;
        if (centred)
            Vec::subC (source, 0.5f, work, n);
        else
            Vec::copy (source, work, n);
        Vec::mul (work, slot.amount, work, n);

        if (noteScaled)
            ModulationMath::frequenciesToNotes (dest, n);
        multiplyScalarAdd (work, scale, dest, dest, n);
        if (noteScaled)
            ModulationMath::notesToFrequencies (dest, n);
    }

    Vec::clamp (dest, row->minimum, row->maximum, dest, n);
    return false;
}

void MonoAnalog::keepModWheelStanding (bool untouched) noexcept
{
    auto& s = standingModWheel;
    s.handOvers = 0;
    const auto& kept = slots[modWheelSlot].kept;
    if (! untouched || ! modWheelHeld || kept.list != readList || kept.voice != voiceIndex)
        return;
    const std::array<int, 2> indices { P::ModWheelAmount, kept.restIndex };
    s.list = readList;
    const auto& marks = s.marks.refresh (*readList, voiceIndex, indices.data(), indices.size(), { kept.restIndex, -1 });
    if (readList->copiedAny (marks))
        return; // read from the voice's copies, which the next block need not make
    s.wheel = modWheelBuffer[0];
    s.handOvers = readList->handOverCount();
}

void MonoAnalog::keepSequencerRoutingsStanding (bool untouched, std::size_t n, const float* source,
                                                bool sourceSilent) noexcept
{
    auto& s = standingSequencerRoutings;
    s.handOvers = 0;
    if (! untouched || levelOrBalanceMoved)
        return;
    // Each reaching routing read its amount and, at rest, its parameter: the marks cover both.
    std::array<int, 4> indices {};
    std::size_t count = 0;
    std::array<int, 2> parameters { -1, -1 };
    for (std::size_t k = 0; k < 2; ++k)
    {
        const auto slot = k == 0 ? sequencerSlot1 : sequencerSlot2;
        if (! reaches (slot))
            continue;
        const auto& kept = slots[(std::size_t) slot].kept;
        if (kept.restIndex >= 0 && (kept.list != readList || kept.voice != voiceIndex))
            return;
        indices[count++] = k == 0 ? P::MotionSeqAmount1 : P::MotionSeqAmount2;
        parameters[k] = kept.restIndex;
        if (kept.restIndex >= 0)
            indices[count++] = kept.restIndex;
    }
    s.list = readList;
    if (readList->copiedAny (s.marks.refresh (*readList, voiceIndex, indices.data(), count, parameters)))
        return; // read from the voice's copies, which the next block need not make
    s.frames = n;
    s.present = source != nullptr;
    s.silent = sourceSilent;
    s.handOvers = readList->handOverCount();
}

bool MonoAnalog::reachesLevelOrBalance (const ModulationSlot::Kept& kept) const noexcept
{
    return kept.row != nullptr && kept.buffer != nullptr
           && (kept.buffer == level.data() || kept.buffer == balance.data());
}

bool MonoAnalog::restsAtVoiceRest (const ModulationSlot::Kept& kept) const noexcept
{
    if (levelOrBalanceMoved || ! reachesLevelOrBalance (kept))
        return false;
    const float rest = kept.buffer == level.data() ? 1.0f : 0.0f;
    return rest >= kept.minimum && rest <= kept.maximum;
}

// Asked inline by the control work: most routings end here, block after block (a held chord
// with the sequencer switched off), and a call for each cost more than the answer.
inline bool MonoAnalog::envelopeRoutingAddsNothing (const ModulationSlot& slot, std::size_t n, const float* source,
                                                    bool sourceSilent) const noexcept
{
    if (slot.kept.row == nullptr || slot.kept.reachesNothing)
        return true;
    const bool adds = source != nullptr && slot.amount != nullptr;
    // A silent source (the sequencer switched off) times a finite amount at rest adds zeros, as
    // a zero amount does: a target at rest inside its range, a parameter or the voice's level or
    // balance, stays as it is. The silent source is asked first: it needs no call, and with it
    // (every block of a switched-off sequencer) the amount's value need not be scanned.
    const bool addsZeros = ! adds || (sourceSilent && slot.amountHeld && std::isfinite (slot.amount[0]))
                           || ModulationSlot::amountIsZero (slot, n);
    return addsZeros && (ModulationSlot::restsWithinRange (slot) || restsAtVoiceRest (slot.kept));
}

void MonoAnalog::addEnvelopeRouting (Slot s, std::size_t n, const float* source)
{
    auto& slot = slots[(std::size_t) s];
    auto* row = slot.kept.row;
    const bool adds = source != nullptr && slot.amount != nullptr;
    levelOrBalanceMoved = levelOrBalanceMoved || reachesLevelOrBalance (slot.kept);
    // The add reads the parameter's values where they lie and writes the voice's copy in the
    // same pass, rather than filling the copy first and adding to it in place.
    const float* values = nullptr;
    float* dest =
        adds ? ModulationSlot::destinationToOverwrite (*row, n, values) : ModulationSlot::destinationBuffer (*row);
    if (dest == nullptr)
        return;
    if (adds)
    {
        Vec::mul (source, slot.amount, modulationWork, n);
        multiplyScalarAdd (modulationWork, 2.0f * row->amountScale, values, dest, n);
    }
    Vec::clamp (dest, row->minimum, row->maximum, dest, n);
}

void MonoAnalog::applyModulation (std::size_t n)
{
    n = std::min (n, blockCapacity);
    markSignalFrames (n); // the routings below may reach the pitch
    sharedWork.forget();
    sourceAnswers.frames = 0;

    // Level and balance rest at 1 and 0 unless a routing moves them: they are filled again only
    // after a block whose routings may have moved them (a routing that reaches them but adds
    // nothing, such as a switched-off sequencer's, leaves them be), or for frames beyond those
    // they hold.
    keepDestinations();
    if (levelOrBalanceMoved)
        restingLevelFrames = 0;
    if (restingLevelFrames < n)
    {
        Vec::fill (1.0f, level, n);
        Vec::zero (balance, n);
        restingLevelFrames = n;
    }
    levelOrBalanceMoved = false;

    // Velocity factors: level L % of the velocity's effect; 0 % ignores velocity, 100 % uses it as is.
    // A velocity that holds through the block (no note event in it) gives one factor each, which
    // the envelopes, told the velocity holds, read at the first frame alone: kept in the voice
    // itself, beside what the control work touches anyway, rather than in a buffer of its own.
    // A held note's blocks hold the velocity its factors were last formed from: they stand.
    const bool velocityHeld = signals.velocity.holdsThrough (n);
    const float heldVelocity = signals.velocity.heldValue;
    const bool factorsStand =
        velocityHeld && heldFactorsKnown && std::memcmp (&heldVelocity, &heldFactorsVelocity, sizeof (float)) == 0;
    heldFactorsKnown = velocityHeld;
    heldFactorsVelocity = heldVelocity;
    for (std::size_t k = 0; k < 3 && factorsStand; ++k)
        velocityInputs[k] = &heldVelocityFactors[k];
    for (std::size_t k = 0; k < 3 && ! factorsStand; ++k)
    {
        const float c = 127.0f - 1.27f * velocityLevels[k];
        if (velocityHeld) // the same three roundings without three block calls for one number
        {
            heldVelocityFactors[k] = (heldVelocity * (127.0f - c) + c) * (1.0f / 127.0f);
            velocityInputs[k] = &heldVelocityFactors[k];
        }
        else
        {
            float* f = velocityFactors[k];
            Vec::mulC (signals.velocity.values, 127.0f - c, f, n);
            Vec::addC (f, c, f, n);
            Vec::mulC (f, 1.0f / 127.0f, f, n);
            velocityInputs[k] = f;
        }
    }

    // The amp envelope (no routing reaches it) tells where in this block the voice comes to rest:
    // what the voice's own LFOs and its noise run through stops there (see `heardFrames`).
    heardFrames = 0;
    const bool noteHeld = noteHeldThrough (n); // asked once for the amp and mod envelopes
    if (sounding)
    {
        runEnvelope (ampEnvelope, ampEnvelopeSettings, ampEnvelopeOut, n, velocityInputs[0], false, noteHeld);
        heardFrames = std::min (ampEnvelope.getRestFrame(), n);
    }

    // A slot that reaches nothing is not asked at all (`reachingSlots`): its amount goes unread.
    if (reaches (modWheelSlot) && ! modWheelStands())
    {
        takeAmount (modWheelSlot, P::ModWheelAmount);
        keepModWheelStanding (applyExpression (n, slots[modWheelSlot], modWheelBuffer, modWheelHeld, true, false));
    }
    if (reaches (timbreSlot))
    {
        takeAmount (timbreSlot, P::TimbreAmount);
        applyExpression (n, slots[timbreSlot], timbreSource, false, false, true);
    }
    if (reaches (pressureSlot))
    {
        takeAmount (pressureSlot, P::PressureAmount);
        applyExpression (n, slots[pressureSlot], pressureSource, false, true, true);
    }

    const float* sequencer = sharedSequencer;
    bool sequencerSilent = sharedSequencerSilent;
    if (perNoteSequencer)
    {
        Vec::fill (perNoteSequencerValue, perNoteSequencerBuffer, n);
        sequencer = perNoteSequencerBuffer;
        sequencerSilent = perNoteSequencerValue == 0.0f;
    }
    const auto addRouting = [this, n] (Slot s, const float* source, bool sourceSilent)
    {
        if (envelopeRoutingAddsNothing (slots[(std::size_t) s], n, source, sourceSilent))
            return false;
        addEnvelopeRouting (s, n, source);
        return true;
    };
    // Amounts are read where they lie (no voice copy just to read them), each as its routing
    // runs: the first routing of a pair may modulate the second's amount.
    constexpr unsigned sequencerSlots = (1u << sequencerSlot1) | (1u << sequencerSlot2);
    if ((reachingSlots & sequencerSlots) != 0 && ! sequencerRoutingsStand (n, sequencer, sequencerSilent))
    {
        bool added = false;
        if (reaches (sequencerSlot1))
        {
            takeAmount (sequencerSlot1, P::MotionSeqAmount1);
            added = addRouting (sequencerSlot1, sequencer, sequencerSilent);
        }
        if (reaches (sequencerSlot2))
        {
            takeAmount (sequencerSlot2, P::MotionSeqAmount2);
            added = addRouting (sequencerSlot2, sequencer, sequencerSilent) || added;
        }
        keepSequencerRoutingsStanding (! added, n, sequencer, sequencerSilent);
    }

    // The envelope's amounts cannot be reached by its own routings: they are taken up front, to
    // know whether the envelope's levels are read at all.
    const bool reaches1 = reaches (envSlot1), reaches2 = reaches (envSlot2);
    if (reaches1)
        takeAmount (envSlot1, P::EnvAmount1);
    if (reaches2)
        takeAmount (envSlot2, P::EnvAmount2);
    const bool unread = (! reaches1 || ModulationSlot::leavesSourceUnread (slots[envSlot1], n))
                        && (! reaches2 || ModulationSlot::leavesSourceUnread (slots[envSlot2], n));
    runEnvelope (modEnvelope, modEnvelopeSettings, modEnvelopeOut, n, velocityInputs[2], unread, noteHeld);

    if (reaches1)
        addRouting (envSlot1, modEnvelopeOut, false);
    if (reaches2)
        addRouting (envSlot2, modEnvelopeOut, false);
}

//==============================================================================
void MonoAnalog::runLfo (int lfo, std::size_t n)
{
    const int j = lfo & 1;
    float* out = lfoOutputs[(std::size_t) j]->data();
    lfos[(std::size_t) j].process (out, n, 0, lfoParameters (j), signals.trigger);
    lfoSignals[(std::size_t) j] = out;
}

LfoParameters MonoAnalog::lfoParameters (int j)
{
    LfoParameters p;
    p.rate = readParameter (j == 0 ? P::Lfo1FreeRate : P::Lfo2FreeRate);
    p.phaseOffset = readParameter (j == 0 ? P::Lfo1SyncOffset : P::Lfo2SyncOffset);
    return p;
}

bool MonoAnalog::lfo2FollowsLfo1() noexcept
{
    keepDestinations();
    for (const Slot s : { lfo1Slot1, lfo1Slot2 })
    {
        if (! reaches (s)) // a row with a buffer of its own reaches it
            continue;
        const auto* row = slots[(std::size_t) s].kept.row;
        if (row != nullptr && row->buffer != nullptr && row->copyOf == P::Lfo2FreeRate)
            return true;
    }
    return false;
}

void MonoAnalog::runLfoPair (std::size_t n)
{
    // As runLfo (0) and runLfo (1) one after the other: LFO 2 reads nothing LFO 1 writes.
    const LfoParameters p[2] { lfoParameters (0), lfoParameters (1) };
    Lfo::processPair (lfos[0], lfoOutputs[0]->data(), p[0], lfos[1], lfoOutputs[1]->data(), p[1], n, signals.trigger);
    for (std::size_t j = 0; j < 2; ++j)
        lfoSignals[j] = lfoOutputs[j]->data();
}

void MonoAnalog::runOwnLfo (int lfo, std::size_t n)
{
    // Only up to where the voice comes to rest: the LFO's phase, random draws and smoothing then
    // stand where its note left them, wherever the call that the voice fell silent in ended. Its
    // next note restarts it; what it would show after the rest is never heard.
    const std::size_t m = std::min (heardFrames, n);
    float* out = lfoOutputs[(std::size_t) (lfo & 1)]->data();
    if (m > 0)
        runLfo (lfo, m);
    Vec::fill (m > 0 ? out[m - 1] : 0.0f, out + m, n - m);
    lfoSignals[(std::size_t) (lfo & 1)] = out;
}

std::size_t MonoAnalog::startOwnLfo (int lfo, std::size_t n)
{
    // As runOwnLfo, up to its smoothing.
    const int j = lfo & 1;
    const std::size_t m = std::min (heardFrames, n);
    if (m == 0)
        return 0;
    return lfos[(std::size_t) j].processUnsmoothed (lfoBuffer (j), m, lfoParameters (j), signals.trigger);
}

void MonoAnalog::finishOwnLfo (int lfo, std::size_t n, std::size_t rendered) noexcept
{
    float* out = lfoBuffer (lfo);
    Vec::fill (rendered > 0 ? out[rendered - 1] : 0.0f, out + rendered, n - rendered);
    lfoSignals[(std::size_t) (lfo & 1)] = out;
}

void MonoAnalog::applyLfoRoutings (int lfo, std::size_t n)
{
    const int j = lfo & 1;
    const Slot first = j == 0 ? lfo1Slot1 : lfo2Slot1;
    const Slot second = j == 0 ? lfo1Slot2 : lfo2Slot2;
    keepDestinations();
    if (! reaches (first) && ! reaches (second))
        return; // the usual LFO: routed to nothing, it moves nothing
    auto& table = *tables[(std::size_t) tableVariantOf (first)];
    const float* source = lfoSignals[(std::size_t) j];
    // Whether an LFO routing moved level or balance is not asked: one that reaches them counts.
    // A slot that reaches nothing (`reachingSlots`) reaches neither, and applying it adds nothing.
    levelOrBalanceMoved = levelOrBalanceMoved || (reaches (first) && reachesLevelOrBalance (slots[first].kept))
                          || (reaches (second) && reachesLevelOrBalance (slots[second].kept));

    // An amount is read as its routing runs, after every routing that may have modulated it
    // (LFO 1 reaches LFO 2's amounts).
    if (reaches (first))
    {
        takeAmount (first, j == 0 ? P::Lfo1Amount1 : P::Lfo2Amount1);
        ModulationSlot::apply (slots[first], n, source, modulationWork, table, 1.0f, parameterList);
    }
    if (reaches (second))
    {
        takeAmount (second, j == 0 ? P::Lfo1Amount2 : P::Lfo2Amount2);
        ModulationSlot::apply (slots[second], n, source, modulationWork, table, 1.0f, parameterList);
    }
}
