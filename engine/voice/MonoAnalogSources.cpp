// The voice's control work of a block, before any channel renders: the note pitch with its
// vibrato, oscillator 3 and the noise, the filter envelope and the cutoffs the filters will take,
// and the oscillators' morph positions on their grid.

#include "engine/voice/MonoAnalog.h"

#include "engine/kernel/ParameterBufferList.h"
#include "foundation/FloatRounding.h"
#include "foundation/VectorRoutines.h"
#include "parameters/VornakAnalogParameterList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vec = VornakDSP::Vec;
namespace P = ParameterIndex;

namespace
{
constexpr float osc3Gain = 0.707f;
constexpr float noiseGain = 0.501f;
constexpr float envelopeCutoffRange = 0.97f; // semitones per percent of envelope amount
constexpr float lowestCutoffNote = 22.0f;    // about 29.1 Hz
} // namespace

void MonoAnalog::processSources (std::size_t n)
{
    sharedWork.forget();
    sourceAnswers.frames = 0;
    frequenciesAheadFrames = 0;
    pitchLook = {};
    cutoffsAsNotes = {};
    settleOsc3();
    // Taken for this block only: a block without note events leaves it clear.
    bool pitchFlat = pitchFormedFlat && pitchSlots == 0;
    pitchFormedFlat = false;
    controlsKept = false;
    if (! sounding)
        return;
    keepOscillatorControls();
    n = std::min (n, blockCapacity);
    blockStartFrame = framesSinceRest;
    framesSinceRest += n;
    // Both positions held through the last block at the controls kept still (a held chord) hold
    // through this one: the grid would take the very same position again.
    if (! controlsKept || morphsHeldAt != keptControls.handOvers)
    {
        for (int k = 0; k < 2; ++k)
            oscillatorMorphs[(std::size_t) k] = morphOnGrid (k, oscillatorParameters[(std::size_t) k].waveform, n,
                                                             oscillatorMorphHeld[(std::size_t) k]);
        const bool bothHeld = oscillatorMorphHeld[0] && oscillatorMorphHeld[1];
        morphsHeldAt = controlsKept && bothHeld && n > 0 ? keptControls.handOvers : 0;
    }
    float* pitch = signals.pitch.data();

    // Vibrato: the shared vibrato LFO (±1) times the voice's amount, in semitones.
    if (vibratoBuffer != nullptr)
    {
        bool amountHeld = controlsKept;
        const float* restingAmount =
            controlsKept ? keptControls.vibratoAmount : readParameter (P::VibratoAmount, amountHeld);
        if (amountHeld)
        {
            // An amount at rest is one number: no voice copy to clamp it in. At 0 (no wheel, the
            // usual case) it adds a zero to every note, which leaves the note as it is (the LFO
            // is finite; a −0 note would become +0, the same pitch): no pass at all.
            // Held between 0 and 10 as the clamp of a moving amount holds each frame (a NaN
            // stays one), without a call for one number.
            float amount = restingAmount[0] < 0.0f ? 0.0f : restingAmount[0];
            amount = amount > 10.0f ? 10.0f : amount;
            if (amount != 0.0f)
            {
                multiplyScalarAdd (vibratoBuffer, amount, pitch, pitch, n);
                pitchOverwritten();
                pitchFlat = false;
            }
        }
        else if (float* amount = parameterBuffer (P::VibratoAmount))
        {
            pitchFlat = false;
            Vec::clamp (amount, 0.0f, 10.0f, amount, n);
            multiplyAdd (vibratoBuffer, amount, pitch, pitch, n);
            pitchOverwritten();
        }
    }

    // The note pitch is final here; the oscillators ask whether it holds through the block. Formed
    // flat, its frames are equal bit for bit: one holds unless it is a NaN, which holds no value.
    pitchLook = { n, pitchFlat ? n > 0 && pitch[0] == pitch[0] : ModulationMath::holdsOneValue (pitch, n) };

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

    // Read below only by a filter whose envelope amount is not at rest at +0 (asked once for the
    // envelope and the cutoffs, and kept from block to block while they stand).
    const auto& amounts = filterEnvelopeAmounts();
    const auto& envelopeAmount = amounts.values;
    const auto& envelopeAmountAtRest = amounts.atRest;
    runEnvelope (filterEnvelope, filterEnvelopeSettings, filterEnvelopeOut, n, velocityInputs[1],
                 envelopeAmountAtRest[0] && envelopeAmountAtRest[1], noteHeldThrough (n));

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
            float* copy =
                bufferList != nullptr ? bufferList->getBufferToOverwrite (voiceIndex, fp.cutoff, n, values) : nullptr;
            if (copy == nullptr)
            {
                copy = modulationWork;
                Vec::zero (copy, n);
                values = copy;
            }
            // The envelope's share and its sum with the cutoff in one pass, without a buffer for
            // the share between them (the same roundings).
            multiplyTwiceAdd (filterEnvelopeOut, envelopeAmount[k], envelopeCutoffRange, values, copy, n);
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
        const auto take = [&] (std::size_t i)
        {
            const float x = voiceCutoff[i] > lowestCutoffNote ? voiceCutoff[i] : lowestCutoffNote;
            points[count++] = x < highestCutoffNote ? x : highestCutoffNote;
        };
        if (firstPoint != 0)
            take (0);
        for (std::size_t i = firstPoint; i < n; i += step)
            take (i);
        if (cutoffsLeftAsNotes)
            cutoffsAsNotes[k] = count; // the voice set converts them with the other voices' points
        else
            ModulationMath::notesToFrequencies (points, count, cutoffConversions[k]);
    }
}

bool MonoAnalog::osc3Frequencies (std::size_t n) noexcept
{
    // A held note at a held octave (the usual block) gives every frame the first frame's
    // frequency: that one is formed, by the same steps, and the rest of the buffer is not written.
    bool octaveHolds = controlsKept;
    const float* octave = controlsKept ? keptControls.osc3Octave : readParameter (P::Osc3Octave, n, octaveHolds);
    const bool held = octaveHolds && notePitchHolds (n);
    if (held)
    {
        // That one lies in the voice beside the step that takes it, not in the work buffer, whose
        // first line a held block would otherwise touch for one number. The offset as
        // addPitchOffset forms it (no fine: + 0), added here rather than by a call for one frame.
        const float note = signals.pitch[0] + (12.0f * roundHalfAway (octave[0]) + 0.0f);
        // The note the last held block converted (a held key, block after block) is taken from
        // the kept conversion here, as the conversion itself would take it, without the calls it
        // makes to find that out for one number. A kept note is never a NaN (no NaN holds), so a
        // match is a held note.
        if (osc3Conversion.valid && std::memcmp (&osc3Conversion.note, &note, sizeof (float)) == 0)
        {
            osc3HeldFrequency = osc3Conversion.hz;
            return true;
        }
        osc3HeldFrequency = note;
        ModulationMath::notesToFrequencies (&osc3HeldFrequency, 1, osc3Conversion);
        return true;
    }
    addPitchOffset (signals.pitch.data(), P::Osc3Octave, -1, frequencyWork, n);
    ModulationMath::notesToFrequencies (frequencyWork, n, osc3Conversion);
    return false;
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
        Vec::addC (pitch, pitchOffset (o[0], f != nullptr ? f[0] : 0.0f), out, n);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = pitch[i] + (12.0f * roundHalfAway (o[i]) + (f != nullptr ? f[i] / 100.0f : 0.0f));
}

const float* MonoAnalog::morphOnGrid (int oscillator, int index, std::size_t n, bool& held) noexcept
{
    // Frame i takes the position at the last grid point at or before it, which for the frames
    // before this block's first point is the one kept from the block before.
    const bool keptPosition = controlsKept && oscillator < 2;
    bool holds = keptPosition;
    const float* w = keptPosition ? keptControls.waveform[(std::size_t) oscillator] : readParameter (index, n, holds);
    float& kept = morphKept[(std::size_t) oscillator];
    const auto firstPoint = (std::size_t) ((morphGrid - blockStartFrame % morphGrid) % morphGrid);
    held = holds && (firstPoint == 0 || std::memcmp (&kept, w, sizeof (float)) == 0);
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
