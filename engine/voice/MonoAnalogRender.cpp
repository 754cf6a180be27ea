// The voice's signal path, once per output channel after the block's control work: the unison
// copies of oscillators 1 and 2 with cross-mod, sync and ring, the mixes, the drives and filters,
// then the amp envelope, balance and level.

#include "engine/voice/MonoAnalog.h"

#include "engine/voice/CopyMix.h"

#include "engine/sources/SyncStep.h"

#include "engine/kernel/ParameterBufferList.h"
#include "foundation/PitchAndLevel.h"
#include "foundation/VectorRoutines.h"
#include "parameters/VornakAnalogParameterList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vec = VornakDSP::Vec;
namespace P = ParameterIndex;

namespace
{
constexpr float semitonesPerCrossModUnit = 0.24f; // per unit of osc 1 output and percent of "OscXMod"

// −3 dB for one copy, 1.5 dB less for each further copy: formed once, not by an exp per block
// and voice.
const auto unisonGains = []
{
    std::array<float, MonoAnalog::maximumUnison> gains {};
    for (int copies = 1; copies <= MonoAnalog::maximumUnison; ++copies)
    {
        const float db = (float) (97.0 - 1.5 * (double) (copies - 1)) - 100.0f;
        gains[(std::size_t) copies - 1] = Level::gainOfDecibelsByExponent (db);
    }
    return gains;
}();

// Detune of unison copy u of `copies` in units of "UnisonDetune". After the first, the copies
// pair off around it: +0.5, −0.5, +0.25, −0.25, +0.1667 (for a spread of 0.5). An even count
// leaves the last one without its partner, so every copy moves down by the offsets' mean
// (exactly the unpaired one's share: each pair sums to 0), which centres them on the note
// played and leaves how far apart they lie, and so their beating, as it was. Two copies sit
// at −0.25 and +0.25.
float unisonDetuneFactor (int u, int copies, float spread) noexcept
{
    const float centre = copies % 2 == 0 ? spread / (float) (copies / 2) / (float) copies : 0.0f;
    if (u <= 0)
        return -centre;
    const int k = (u + 1) / 2;
    return (u % 2 == 1 ? spread : -spread) / (float) k - centre;
}

// Vec::clamp's rule for one number (a NaN passes through).
float clampedTo (float x, float low, float high) noexcept
{
    const float y = x < low ? low : x;
    return y > high ? high : y;
}
} // namespace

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
        ++shortcutCounts.repeatedChannels;
        followFirstChannel();
        return false;
    }
    chooseShortcuts (channel, n);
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
    if (! renderShortcuts.firstChannelWork && ! filterControlsStand())
        prepareFilters (n);
    return true;
}

void MonoAnalog::finishRender (float* out, std::size_t frames, int channel, float* sum)
{
    const std::size_t n = std::min (frames, blockCapacity);
    if (sum != nullptr)
    {
        const auto term = ampTerm (out, n, channel);
        scaleIntoSum (&term, 1, sum, n);
        termAdded (term, n, channel);
        return;
    }
    channel = clampChannel (channel);
    float levelFactor = 1.0f, balanceFactor = 1.0f;
    const bool factorsHeld = balanceAndLevelFactors (n, channel, levelFactor, balanceFactor);
    finishAlone (out, n, factorsHeld, levelFactor, balanceFactor);
    sharedWork.channelRendered (channel, n);
}

ScaledTerm MonoAnalog::ampTermOfFactors (float* out, std::size_t frames, int channel)
{
    const std::size_t n = std::min (frames, blockCapacity);
    channel = clampChannel (channel);
    float levelFactor = 1.0f, balanceFactor = 1.0f;
    if (! balanceAndLevelFactors (n, channel, levelFactor, balanceFactor))
    {
        // Balance or level moves: both applied to the buffer here, which the sum then adds as it
        // stands (× 1 × 1 leaves every value as it is).
        finishAlone (out, n, false, levelFactor, balanceFactor);
        return { out, nullptr, nullptr, 1.0f, 1.0f };
    }
    // Held (the usual block): the envelope, both factors and the add into the sum in its pass,
    // each product rounded as the separate passes round it. A repeated channel reads channel 0's
    // output where it is kept.
    if (renderedAnew)
        return { out, ampEnvelopeOut.data(), out, balanceFactor, levelFactor };
    return { sharedWork.firstChannelOutputData(), nullptr, nullptr, balanceFactor, levelFactor };
}

void MonoAnalog::finishAlone (float* out, std::size_t n, bool factorsHeld, float levelFactor,
                              float balanceFactor) noexcept
{
    if (renderedAnew)
    {
        Vec::mul (out, ampEnvelopeOut, out, n);
        sharedWork.keepFirstChannelOutput (out, n, renderShortcuts);
    }
    else
        sharedWork.takeFirstChannelOutput (out, n);
    applyFactors (out, factorsHeld ? &balanceFactor : modulationWork, factorsHeld, n);
    applyFactors (out, factorsHeld ? &levelFactor : level.data(), factorsHeld, n);
}

void MonoAnalog::renderOscillators (float* work, float* sum, std::size_t n, int channel,
                                    const RenderShortcuts& shortcuts)
{
    const int copies = std::clamp (unisonCount, 1, maximumUnison);
    const float g = unisonGains[(std::size_t) copies - 1];

    // Each field written once, in place: a default-built pair cleared first and then overwritten
    // costs a clearing pass per voice, every block. The frequencies are set per copy below.
    const auto inputsOf = [&] (std::size_t k)
    {
        const auto& op = oscillatorParameters[k];
        bool offsetHolds = controlsKept;
        const float* stereoPhase = shortcuts.stereoPhaseOff ? nullptr
                                   : controlsKept           ? keptControls.stereoPhase[k]
                                                            : readParameter (op.stereoPhase, n, offsetHolds);
        const float* duty = controlsKept ? keptControls.duty[k] : readParameter (op.duty);
        return MultiWaveOscillatorInputs { nullptr,
                                           false,
                                           stereoPhase,
                                           stereoPhase != nullptr && offsetHolds,
                                           oscillatorMorphs[k],
                                           oscillatorMorphHeld[k],
                                           duty,
                                           MultiWaveOscillatorInputs::noTwin,
                                           nullptr };
    };
    std::array<MultiWaveOscillatorInputs, 2> in { inputsOf (0), inputsOf (1) };
    // A held note (the usual block) lets held detune and tuning make one frequency per copy.
    const bool pitchHeld = ! shortcuts.firstChannelWork && ! shortcuts.frequenciesAhead && notePitchHolds (n);

    // Mixes held through the block (the usual case) mix each copy into the sum in one pass.
    CopyMixGains gains;
    gains.unisonGain = g;
    gains.ring = ! shortcuts.ringOff;
    const float* oscMix = nullptr;
    const float* ringLevel = nullptr; // read with the ring only
    bool mixesHeld = false;
    if (controlsKept)
    {
        // Formed by heldMixGains from these very values, the ring heard or not as now, when they
        // were kept.
        const auto& k = keptControls;
        oscMix = k.oscMix;
        ringLevel = gains.ring ? k.ringLevel : nullptr;
        mixesHeld = k.mixesHeld;
        if (mixesHeld)
        {
            gains.mixForm = k.mixGains.mixForm;
            gains.mixDry = k.mixGains.mixDry;
            gains.mixWet = k.mixGains.mixWet;
            if (gains.ring)
            {
                gains.ringForm = k.mixGains.ringForm;
                gains.ringDry = k.mixGains.ringDry;
                gains.ringWet = k.mixGains.ringWet;
            }
        }
    }
    else
    {
        bool mixHolds = false, ringHolds = false;
        oscMix = readParameter (P::OscMix, n, mixHolds);
        ringLevel = gains.ring ? readParameter (P::RingLevel, n, ringHolds) : nullptr;
        mixesHeld = heldMixGains (oscMix, mixHolds, ringLevel, ringHolds, gains.ring, gains);
    }

    // A copy's held blocks (the usual ones) list their table reads, made in one call for both
    // oscillators before anything reads their outputs.
    MultiWaveOscillator::HeldReads reads;
    for (int u = 0; u < copies; ++u)
    {
        const auto slot = (std::size_t) (u * channelCount + channel);
        setCopyFrequencies (in[0], 0, u, n, shortcuts, nullptr, pitchHeld);
        if (! osc1.listHeldReads (work, n, slot, in[0], reads))
            osc1.render (work, n, slot, in[0], nullptr);
        // Through cross-mod, oscillator 2's pitch follows osc 1's output.
        if (! shortcuts.crossModOff)
            reads.make();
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
        const bool repeatsOsc1 =
            in[1].twinOscillator != nullptr && ! hardSync && osc2.repeatTwin (n, slot, in[1], in[0]);
        if (! repeatsOsc1 && (hardSync || ! osc2.listHeldReads (osc2Out, n, slot, in[1], reads)))
            osc2.render (osc2Out, n, slot, in[1], hardSync ? &osc1 : nullptr);
        reads.make();

        if (gains.ring)
            formRingProduct (work, repeatsOsc1 ? work : osc2Out, n, slot, in, repeatsOsc1);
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

void MonoAnalog::formRingProduct (const float* osc1Out, const float* osc2Out, std::size_t n, std::size_t slot,
                                  const std::array<MultiWaveOscillatorInputs, 2>& in, bool repeatsOsc1) noexcept
{
    /*
        x × y = ½ (Σ a b cos (difference) − Σ a b cos (sum)) over the harmonics a of x and b of
        y. With x̂, ŷ the oscillators read in quadrature (each sine a cosine), the differences
        are x y + x̂ ŷ, which lie no higher than either oscillator's band and are kept whole;
        the sums are x̂ ŷ − x y, taken from both read again in bands that split half the rate
        between them by their frequencies (x', y'), so that none passes it and folds back. So
        the product keeps its level at every note where both oscillators sound, where reading
        each up to a quarter of the rate silenced it once a fundamental passed that.
        A synced oscillator 2 is no sum of steady harmonics: its faded restarts spread it by the
        sync step's band, and its quadrature read is only nearly that of its output. Its
        differences take oscillator 1 read that much below half the rate, its sums leave that
        much room, and its own output is read again with its restarts' impulses held to the
        step's band (SyncStep.h). Tuned a whole number of times oscillator 1's frequency, it
        restarts where its own cycle ends: nothing jumps, nothing spreads, and it needs no room
        (with it, the sum of the fundamentals of a pair two octaves apart fell out past note 103
        at 44.1 kHz and the product stood 3 dB low).
    */
    const MultiWaveOscillator* source = hardSync ? &osc1 : nullptr;
    float* sum = ringProduct;
    float* a = crossModWork;
    float* b = ringWork;
    float* differences = ringLimits[0];
    float* limit1 = ringLimits[1];
    float* limit2 = ringLimits[2];
    // The bands frame by frame, from each frame's frequencies: no cut of the blocks moves them.
    const float half = (float) (sampleRate * 0.5);
    const float spread = (float) sampleRate * SyncStep::spread, syncBand = (float) sampleRate * SyncStep::signalBand;
    const float* frequency1 = in[0].frequency;
    const float* frequency2 = in[1].frequency;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float f1 = std::fabs (frequency1[in[0].frequencyHeld ? 0 : i]);
        const float f2 = std::fabs (frequency2[in[1].frequencyHeld ? 0 : i]);
        const bool spreads = hardSync && ! (f1 > 0.0f && SyncStep::onWholeCycles (f2 / f1));
        const float sums = spreads ? half - spread : half;
        const float share = f1 + f2 > 0.0f && std::isfinite (f1 + f2) ? f1 / (f1 + f2) : 0.5f;
        differences[i] = sums;
        limit1[i] = sums * share;
        limit2[i] = spreads ? std::min (sums - sums * share, syncBand) : sums - sums * share;
    }
    if (hardSync)
    {
        osc1.renderRingRead (a, n, slot, in[0], nullptr, differences, false);
        osc2.renderRingRead (b, n, slot, in[1], source, nullptr, false);
        Vec::mul (a, b, sum, n);
        osc1.renderRingRead (a, n, slot, in[0], nullptr, differences, true);
        osc2.renderRingRead (b, n, slot, in[1], source, nullptr, true);
        for (std::size_t i = 0; i < n; ++i)
            sum[i] += a[i] * b[i];
    }
    else
    {
        osc1.renderRingRead (a, n, slot, in[0], nullptr, nullptr, true);
        if (! repeatsOsc1)
            osc2.renderRingRead (b, n, slot, in[1], nullptr, nullptr, true);
        const float* bHat = repeatsOsc1 ? a : b;
        for (std::size_t i = 0; i < n; ++i)
            sum[i] = osc1Out[i] * osc2Out[i] + a[i] * bHat[i];
    }

    for (const bool quadrature : { false, true })
    {
        osc1.renderRingRead (a, n, slot, in[0], nullptr, limit1, quadrature);
        if (! repeatsOsc1)
            osc2.renderRingRead (b, n, slot, in[1], source, limit2, quadrature);
        const float* second = repeatsOsc1 ? a : b;
        const float sign = quadrature ? -1.0f : 1.0f;
        for (std::size_t i = 0; i < n; ++i)
            sum[i] += sign * (a[i] * second[i]);
    }
    Vec::mulC (sum, 0.5f, sum, n);
}

void MonoAnalog::setCopyFrequencies (MultiWaveOscillatorInputs& in, int oscillator, int u, std::size_t n,
                                     const RenderShortcuts& shortcuts, const float* osc1Output, bool pitchHeld)
{
    // Through cross-mod, oscillator 2's pitch follows osc 1's output, which differs per channel;
    // otherwise channel 0 keeps the frequencies for channel 1 (VoiceShortcuts.h), and a render
    // after listHeldPhaseSums takes the frequencies it worked out: a few loads for every copy of
    // every voice and block, which the work itself is not.
    const bool crossMod = oscillator == 1 && ! shortcuts.crossModOff;
    const bool kept = shortcuts.firstChannelWork && ! crossMod;
    const bool workedOut = kept || (shortcuts.frequenciesAhead && ! crossMod);
    float* frequency = crossMod ? frequencyWork : sharedWork.oscillatorFrequency (oscillator, u);
    if (! workedOut)
        workOutCopyFrequencies (frequency, oscillator, u, n, crossMod, osc1Output, pitchHeld);
    // The oscillators read only the first of a held block: the kept frequency, where it lies
    // beside its inputs (the block's buffer is a line further away for every copy and voice).
    const bool held = copyFrequencyHeld[(std::size_t) (oscillator & 1)][(std::size_t) u];
    in.frequency = held ? &heldPitches[(std::size_t) (oscillator & 1)][(std::size_t) u].frequency : frequency;
    in.frequencyHeld = held;
    in.twinSlot = kept ? (std::size_t) (u * channelCount) : MultiWaveOscillatorInputs::noTwin;
}

bool MonoAnalog::copyFrequenciesRepeat (int u, bool withOsc2) noexcept
{
    // workOutCopyFrequencies' inputs of a held block, each known to rest without a look at its
    // frames (a smoother at rest): equal bit for bit to the last held block's, that block's
    // frequency stands, as workOutCopyFrequencies would find. Asked here for both oscillators at
    // once with no call in the way; anything else (a moving or modulated input, a new note or
    // value) is left to workOutCopyFrequencies, which asks it all again. A block whose controls
    // stand as kept (keepOscillatorControls) takes them there, each known to rest. A new note
    // (a pitch that osc 1's last held frequency was not made from) is told first.
    if (std::memcmp (&heldPitches[0][(std::size_t) u].inputs[0], signals.pitch.data(), sizeof (float)) != 0)
        return false;
    const float s = unisonDetuneFactor (u, std::clamp (unisonCount, 1, maximumUnison), unisonSpread);
    bool detuneKnown = true;
    const float detune = s == 0.0f      ? 0.0f
                         : controlsKept ? keptControls.detune
                                        : readParameter (P::UnisonDetune, detuneKnown)[0];
    const auto repeats = [this, u, s, detune] (std::size_t k)
    {
        const auto& op = oscillatorParameters[k];
        bool octaveKnown = controlsKept, fineKnown = true, tuneKnown = controlsKept;
        std::array<float, 6> inputs { signals.pitch[0], detune, 0.0f, 0.0f, 0.0f, s };
        if (controlsKept)
        {
            inputs[2] = keptControls.tuning[k][0];
            inputs[3] = keptControls.tuning[k][1];
            inputs[4] = keptControls.tuning[k][2];
        }
        else
        {
            inputs[2] = readParameter (op.octave, octaveKnown)[0];
            if (op.fine >= 0)
                inputs[3] = readParameter (op.fine, fineKnown)[0];
            inputs[4] = readParameter (op.tune, tuneKnown)[0];
        }
        const auto& last = heldPitches[k][(std::size_t) u];
        return octaveKnown && fineKnown && tuneKnown && last.known
               && std::memcmp (inputs.data(), last.inputs.data(), sizeof (inputs)) == 0;
    };
    if (! detuneKnown || ! repeats (0) || (withOsc2 && ! repeats (1)))
        return false;
    copyFrequencyHeld[0][(std::size_t) u] = true;
    if (withOsc2)
        copyFrequencyHeld[1][(std::size_t) u] = true;
    return true;
}

void MonoAnalog::workOutCopyFrequencies (float* frequency, int oscillator, int u, std::size_t n, bool crossMod,
                                         const float* osc1Output, bool pitchHeld)
{
    bool& held = copyFrequencyHeld[(std::size_t) (oscillator & 1)][(std::size_t) u];
    allCopiesHeld.handOvers = 0;
    // The note pitch, the copy's share of "UnisonDetune", cross-mod (semitones per unit of
    // osc 1's output and percent of "OscXMod"), then octave, fine and tune.
    const auto& op = oscillatorParameters[(std::size_t) oscillator];
    const float s = unisonDetuneFactor (u, std::clamp (unisonCount, 1, maximumUnison), unisonSpread);
    if (! crossMod && pitchHeld)
    {
        // Each input's first value, while every input so far holds: one look-up per parameter
        // (this runs for every copy of every voice and block). Asked into a local flag, not into
        // `held`, which the compiler would otherwise write back after every look-up.
        // Controls that stand as kept (keepOscillatorControls) are taken there, each known to
        // rest: a new note finds them so, and would otherwise look every one up again.
        bool holds = true;
        std::array<float, 6> inputs { signals.pitch[0], 0.0f, 0.0f, 0.0f, 0.0f, s };
        if (controlsKept)
        {
            const auto& tuning = keptControls.tuning[(std::size_t) (oscillator & 1)];
            if (s != 0.0f)
                inputs[1] = keptControls.detune;
            inputs[2] = tuning[0];
            inputs[3] = tuning[1];
            inputs[4] = tuning[2];
        }
        else
        {
            if (s != 0.0f)
                inputs[1] = readParameter (P::UnisonDetune, n, holds)[0];
            if (holds)
                inputs[2] = readParameter (op.octave, n, holds)[0];
            if (holds && op.fine >= 0)
                inputs[3] = readParameter (op.fine, n, holds)[0];
            if (holds)
                inputs[4] = readParameter (op.tune, n, holds)[0];
        }
        held = holds;
        if (holds)
        {
            // Every frame would come out as the first: work it out once, by the same steps, or
            // take it from the last held block when that had the very same inputs (bit for bit).
            auto& last = heldPitches[(std::size_t) (oscillator & 1)][(std::size_t) u];
            if (last.known && std::memcmp (inputs.data(), last.inputs.data(), sizeof (inputs)) == 0)
                return;
            // One note of a chord's start: the offset from the values just read, and the
            // conversion without the block's questions (each a call for a single float).
            float note = inputs[0];
            if (s != 0.0f)
                note = inputs[1] * s + note;
            note = note + pitchOffset (inputs[2], inputs[3]);
            note = note + inputs[4];
            note = Pitch::noteToFrequencyOfBlocks (note);
            last = { inputs, note, true };
            return;
        }
    }
    held = false;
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

void MonoAnalog::prepareFilters (std::size_t n)
{
    // Channel 0 of this block left the drive factors and every input below as channel 1 would
    // take them: nothing writes a parameter between the channels' renders, so the resonance
    // read gives the same buffer again.
    if (renderShortcuts.firstChannelWork)
        return;
    // Its caller asks first whether every read below would show what it showed the last block
    // (filterControlsStand).
    auto& kept = keptFilterControls;
    const uint64_t handOvers = readList->handOverCount();
    bool drivesKnown = true;
    // Each running filter takes its drive (dB → factor) and a tanh before it.
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        const auto& fp = filterParameters[k];
        // The gain unit applied to ones leaves exactly the factors it would multiply by; a drive
        // at rest needs one, the factor it multiplies a held block by.
        auto& factors = sharedWork.drive (k);
        GainParameters gain;
        bool known = false;
        gain.gainBuffer = readParameter (fp.drive, known);
        factors.held = known || ModulationMath::holdsOneValue (gain.gainBuffer, n);
        drivesKnown = drivesKnown && known;
        gain.hasBuffer = true;
        // A drive held at the last held block's value (the usual case) makes the same factor.
        auto& last = heldDrives[k];
        if (factors.held && last.known && std::memcmp (&last.db, gain.gainBuffer, sizeof (float)) == 0)
            factors.heldFactor = last.factor;
        else if (factors.held)
        {
            // Formed without the buffer of factors, whose lines a voice's first note would find
            // cold.
            factors.heldFactor = drive.heldFactor (gain.gainBuffer[0]);
            last = { gain.gainBuffer[0], factors.heldFactor, true };
        }
        else
        {
            Vec::fill (1.0f, factors.factors, n);
            drive.process (factors.factors, n, gain);
        }
        auto& f = filterInputs[k];
        f.cutoffBuffer = cutoffPoints[k].data();
        f.hasCutoffBuffer = true;
        f.cutoffGridShift = filterGridShift;
        f.resonanceBuffer = readParameter (fp.resonance);
        f.hasResonanceBuffer = true;
    }
    kept.handOvers = 0;
    if (! drivesKnown)
        return;
    const std::array<int, 4> indices { filterParameters[0].drive, filterParameters[0].resonance,
                                       filterParameters[1].drive, filterParameters[1].resonance };
    kept.list = readList;
    kept.voice = voiceIndex;
    if (readList->copiedAny (kept.marks.refresh (*readList, voiceIndex, indices.data(), indices.size())))
        return; // modulated in this block: read again in the next
    kept.enabled = filterEnabled;
    kept.handOvers = handOvers;
}

void MonoAnalog::runFilters (float* out, std::size_t frames, int channel)
{
    const std::size_t n = std::min (frames, blockCapacity);
    const auto ch = (std::size_t) clampChannel (channel);
    // The DC blocker runs in the last filter's pass, or alone without a filter.
    auto* blocker = dcBlocker.channel (ch);
    if (filterEnabled[0] && filterEnabled[1])
    {
        sharedWork.drive (0).driveAndShape (out, 0, n);
        StateVariableFilter::processInSeries (
            filters[0], filterInputs[0], filters[1], filterInputs[1], out, n, ch, blockStartFrame,
            [this, out] (float* data, std::size_t m)
            { sharedWork.drive (1).driveAndShape (data, (std::size_t) (data - out), m); },
            blocker);
        return;
    }
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (! filterEnabled[k])
            continue;
        sharedWork.drive (k).driveAndShape (out, 0, n);
        filters[k].process (out, n, ch, filterInputs[k], blockStartFrame, blocker);
        return;
    }
    dcBlocker.process (out, n, ch);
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
