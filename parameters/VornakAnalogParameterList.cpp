/*
 * Builds the product's parameter table. The constructor makes a heap-held ParameterRangeSet of
 * shared range templates, then registers each entry by its ParameterIndex through four helpers:
 * addParameter for ranges given inline, addRangedParameter for a template copied by value,
 * addSyncRateParameter for note-length choices and addDisplayParameter for display-only values.
 * The calls run in the order the host sees the entries, while the index alone decides how the
 * engine and presets address them. Moving a call therefore reorders the host's list without
 * renumbering anything. The templates are freed when the constructor returns.
 */
#include "parameters/VornakAnalogParameterList.h"

#include "parameters/ModulationDestinationTable.h"
#include "parameters/ParameterMappings.h"
#include "parameters/ParameterUI.h"

#include <array>
#include <cstdio>
#include <memory>

namespace
{
using Type = ParameterType;
constexpr int immediate = ParameterFlag::Immediate;

// Sets both directions in one step, so a template never carries a from-mapping without its
// matching to-mapping.
ParameterRange withMapping (ParameterRange range, MappingFunction from, MappingFunction to)
{
    range.fromNormalised = from;
    range.toNormalised = to;
    return range;
}

// The frequency curve is geometric in Hz. For filterCutoff (20..20000), a normalised 0.5 becomes
// about 632 Hz, the geometric middle, rather than 10010 Hz.
ParameterRange frequencyMapped (ParameterRange range)
{
    return withMapping (std::move (range), mapFrequencyFromNormalised, mapFrequencyToNormalised);
}

// The cubic curve gives plain = minimum + x^3 (maximum - minimum). For envelopeTime (0..16000 ms),
// a normalised 0.5 gives 0.125 x 16000 = 2000 ms.
ParameterRange cubicMapped (ParameterRange range)
{
    return withMapping (std::move (range), mapCubicFromNormalised, mapCubicToNormalised);
}

// The quadratic curve uses x^2. For vibratoRate (0.25..20), a normalised 0.5 gives 0.25 + 0.25 x
// 19.75 = 5.1875.
ParameterRange quadraticMapped (ParameterRange range)
{
    return withMapping (std::move (range), mapQuadraticFromNormalised, mapQuadraticToNormalised);
}

// Steps per beat of the motion sequencer, by rounded plain value 0..4.
std::string stepsPerBeatText (int value)
{
    // The array is built on the first call only and is indexed by the rounded plain value of
    // MotionSeqStepsPerBeat.
    static const std::array<std::string, 5> texts { "8th", "8th T.", "16th", "16th T.", "32nd" };
    // Out-of-range input is clamped to the ends: -3 reads as "8th" and 7 as "32nd", so the array
    // index stays within 0..4.
    const int clamped = value < 0 ? 0 : (value > 4 ? 4 : value);
    return texts[static_cast<size_t> (clamped)];
}

// The shared range templates, alive only while the table is built.
struct ParameterRangeSet
{
    // toggle is 0 or 1 shown as On/Off. It is Immediate, so a switch reaches the engine at once
    // instead of passing through values between 0 and 1.
    ParameterRange toggle { 0, 1, Type::Switch, { immediate }, 1 };
    ParameterRange unit { 0, 1, Type::Plain, {}, 1 };
    ParameterRange percent { 0, 100, Type::Percent, {}, 1 };
    ParameterRange percentImmediate { 0, 100, Type::Percent, { immediate }, 1 };
    ParameterRange bipolarPercent { -100, 100, Type::Percent, {}, 1 };
    // The AsFraction templates keep the host and text in percent but hand the engine plain x 0.01.
    // DelayFeedback's default of 20 reaches the engine as 0.2, and DelayStereo's 100 as 1.
    ParameterRange percentAsFraction { 0, 100, Type::Percent, {}, 0.01f };
    ParameterRange bipolarPercentAsFraction { -100, 100, Type::Percent, {}, 0.01f };
    ParameterRange detune { -0.5f, 0.5f, Type::Plain, {}, 1 };
    ParameterRange octave { -2, 2, Type::Integer, {}, 1 };
    ParameterRange semitones { -12, 12, Type::Integer, {}, 1 };
    ParameterRange fine { -50, 50, Type::Percent, {}, 1 };
    ParameterRange squareDuty { 0.01f, 0.99f, Type::Plain, {}, 1 };
    // With scale 1/360, a plain 90 degrees reaches the engine as 0.25 and -180 as -0.5.
    ParameterRange stereoPhase { -180, 180, Type::Degrees, {}, 1.0f / 360.0f }; // engine value in turns
    // PublishPlain makes the engine publish the cutoff in Hz and the resonance in dB instead of
    // 0..1.
    ParameterRange filterCutoff = frequencyMapped ({ 20, 20000, Type::Frequency, { ParameterFlag::PublishPlain }, 1 });
    ParameterRange filterResonance { -24, 24, Type::Decibels, { ParameterFlag::PublishPlain }, 1 };
    // The delay and reverb frequency templates use the cubic curve with LinearFrequency, so they
    // are smoothed and modulated in Hz. delayFilter at a normalised 0.5 is 20 + 0.125 x 19980 =
    // 2517.5 Hz.
    ParameterRange delayFilter = cubicMapped ({ 20, 20000, Type::Frequency, { ParameterFlag::LinearFrequency }, 1 });
    ParameterRange reverbLowCut = cubicMapped ({ 20, 4000, Type::Frequency, { ParameterFlag::LinearFrequency }, 1 });
    ParameterRange reverbColor = cubicMapped ({ 800, 18000, Type::Frequency, { ParameterFlag::LinearFrequency }, 1 });
    ParameterRange envelopeTime = cubicMapped ({ 0, 16000, Type::Milliseconds, {}, 1 });
    ParameterRange glideTime = cubicMapped ({ 0, 4000, Type::Milliseconds, {}, 1 });
    ParameterRange arpeggiatorTime = cubicMapped ({ 20, 4000, Type::Milliseconds, {}, 1 });
    ParameterRange delayTime = cubicMapped ({ 10, 2000, Type::Milliseconds, {}, 1 });
    // preDelay has no mapping, so its knob is linear: a normalised 0.5 is 105 ms.
    ParameterRange preDelay { 10, 200, Type::Milliseconds, {}, 1 };
    ParameterRange reverbLength = cubicMapped ({ 0.2f, 16, Type::Seconds, {}, 1 });
    ParameterRange lfoRate = cubicMapped ({ 0.0625f, 40, Type::Rate, {}, 1 });
    ParameterRange tremoloRate = cubicMapped ({ 1, 20, Type::Rate, {}, 1 });
    ParameterRange vibratoRate = quadraticMapped ({ 0.25f, 20, Type::Rate, {}, 1 });
    ParameterRange drive { 0, 36, Type::Decibels, {}, 1 };
    ParameterRange tone { -12, 12, Type::Decibels, {}, 1 };
    ParameterRange bitDepth { 1, 16, Type::Plain, {}, 1 };
    // These whole-number choices are Immediate, so the engine switches straight from one mode to
    // the next without reaching values in between.
    ParameterRange filterType { 0, 3, Type::Integer, { immediate }, 1 };
    ParameterRange arpeggiatorPlayMode { 0, 4, Type::Integer, { immediate }, 1 };
    ParameterRange arpeggiatorRepeat { 1, 8, Type::Integer, { immediate }, 1 };
    // A default member initializer may call makeStepsPerBeat even though it is declared further
    // down, because the class counts as complete inside such initializers.
    ParameterRange stepsPerBeat = makeStepsPerBeat();

    // Each source of modulation gets its own destination table: table 0 serves LFO 2, table 1
    // serves LFO 1, and tables 2 to 4 serve the envelope, the motion sequencer and the performance
    // controls. The table pointer outlives every entry, so entries can keep it after this set is
    // freed.
    ParameterRange lfo2Destination = makeDestinationChoiceRange (getModulationDestinationTable (0));
    ParameterRange lfo1Destination = makeDestinationChoiceRange (getModulationDestinationTable (1));
    ParameterRange envDestination = makeDestinationChoiceRange (getModulationDestinationTable (2));
    ParameterRange motionSeqDestination = makeDestinationChoiceRange (getModulationDestinationTable (3));
    ParameterRange performanceDestination = makeDestinationChoiceRange (getModulationDestinationTable (4));

    // Declared longest note first; the arpeggiator and delay lists are turned shortest first.
    // Laid out by hand, eight fractions a line (the formatter would give each its own line).
    // clang-format off
    FractionRange arpeggiatorRate =
        makeFractionRange ({ { 4, 1 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 3, 8 }, { 1, 3 }, { 5, 16 }, { 1, 4 },
                             { 3, 16 }, { 1, 6 }, { 1, 8 }, { 1, 12 }, { 1, 16 }, { 1, 24 }, { 1, 32 }, { 1, 64 } },
                           1, true, { ParameterFlag::SyncList });
    // The delay list has 13 fractions and is reversed, so position 0 is 1/32 and position 12 is
    // 1/1. syncMode 0 makes the choice Immediate, and the default 3/16 sits at position 6.
    FractionRange delayRate =
        makeFractionRange ({ { 1, 1 }, { 1, 2 }, { 3, 8 }, { 1, 3 }, { 5, 16 }, { 1, 4 }, { 3, 16 }, { 1, 6 },
                             { 1, 8 }, { 1, 12 }, { 1, 16 }, { 1, 24 }, { 1, 32 } },
                           0, true, { ParameterFlag::SyncList });
    // The LFO list is not reversed: position 0 is 4 bars, position 14 is 1/32, and the default 1/2
    // shared by both LFOs is position 3.
    FractionRange lfoSyncRate =
        makeFractionRange ({ { 4, 1 }, { 2, 1 }, { 1, 1 }, { 1, 2 }, { 3, 8 }, { 1, 3 }, { 5, 16 }, { 1, 4 },
                             { 3, 16 }, { 1, 6 }, { 1, 8 }, { 1, 12 }, { 1, 16 }, { 1, 24 }, { 1, 32 } },
                           0, false, { ParameterFlag::SyncList });
    // clang-format on

    static ParameterRange makeStepsPerBeat()
    {
        // The rounded plain value 0..4 picks 2, 3, 4, 6 or 8 from discreteValues as the engine
        // value, while the text comes from stepsPerBeatText. The default of 2 gives an engine
        // value of 4, shown as "16th".
        ParameterRange range { 0, 4, Type::Integer, {}, 1 };
        range.discreteValues = { 2, 3, 4, 6, 8 };
        range.textFunction = stepsPerBeatText;
        return range;
    }
};
} // namespace

// The templates live on the heap only until the constructor ends. Each add call takes its range by
// value, so no entry refers back into the set.
VornakAnalogParameterList::VornakAnalogParameterList() : ParameterList (entryCount)
{
    using namespace ParameterIndex;
    const auto r = std::make_unique<ParameterRangeSet>();

    // Volume runs from -60 to 12 dB with a default of -3 and no Immediate flag.
    addParameter (Volume, "Volume", -60, 12, -3, Type::Decibels, {}, 1);
    // A display value of two published floats, registered apart from the host parameters.
    addDisplayParameter (Peak, "Peak", 2);
    addRangedParameter (PolyMode, "PolyMode", r->toggle, 0, 0);
    // PitchBend takes whole numbers from 1 to 12, defaults to 2 and is Immediate.
    addParameter (PitchBend, "PitchBend", 1, 12, 2, Type::Integer, { immediate }, 1);
    addRangedParameter (Glide, "Glide", r->glideTime, 0, 0);
    addRangedParameter (MasterDetune, "MasterDetune", r->detune, 0, 0);
    addRangedParameter (VibratoSpeed, "VibratoSpeed", r->vibratoRate, 8, 0);
    addRangedParameter (VibratoAmount, "VibratoAmount", r->percentAsFraction, 0, 0);

    // indexOf gives a negative row when the name is missing, and the default then falls back to
    // row 0 instead of a negative position.
    const int vibratoRow = r->performanceDestination.destinationTable->indexOf ("VibratoAmount");
    addRangedParameter (ModWheelDestination, "ModWheelDestination", r->performanceDestination,
                        static_cast<float> (vibratoRow < 0 ? 0 : vibratoRow), 0);
    // The controller amounts run from -100 to 100 and start at 100, while their destinations start
    // at row 0 unless set otherwise.
    addRangedParameter (ModWheelAmount, "ModWheelAmount", r->bipolarPercent, 100, 0);
    addRangedParameter (PressureDestination, "PressureDestination", r->performanceDestination, 0, 0);
    addRangedParameter (PressureAmount, "PressureAmount", r->bipolarPercent, 100, 0);
    addRangedParameter (TimbreDestination, "TimbreDestination", r->performanceDestination, 0, 0);
    addRangedParameter (TimbreAmount, "TimbreAmount", r->bipolarPercent, 100, 0);

    addRangedParameter (Retrigger, "Retrigger", r->toggle, 0, 0);
    addParameter (UnisonVoiceCount, "UnisonVoiceCount", 1, 6, 1, Type::Integer, { immediate }, 1);
    addRangedParameter (UnisonDetune, "UnisonDetune", r->percentAsFraction, 0, 0);

    addRangedParameter (ArpeggiatorState, "ArpeggiatorState", r->toggle, 0, 0);
    addRangedParameter (ArpeggiatorPlayMode, "ArpeggiatorPlayMode", r->arpeggiatorPlayMode, 0, 0);
    addParameter (ArpeggiatorSyncMode, "ArpeggiatorSyncMode", 0, 2, 0, Type::Integer, { immediate }, 1);
    addRangedParameter (ArpeggiatorFreeRate, "ArpeggiatorFreeRate", r->arpeggiatorTime, 250, 0);
    // The arpeggiator list is reversed and holds 16 fractions, so the default 1/16 is position 3,
    // after 1/64, 1/32 and 1/24. With syncMode 1 the choice is smoothed over discreteValues, where
    // position 3 is 0.0625.
    addSyncRateParameter (ArpeggiatorSyncRate, "ArpeggiatorSyncRate", r->arpeggiatorRate, { 1, 16 });
    addParameter (ArpeggiatorOctaveRange, "ArpeggiatorOctaveRange", 0, 5, 0, Type::Integer, { immediate }, 1);
    addRangedParameter (ArpeggiatorGate, "ArpeggiatorGate", r->percentImmediate, 50, 0);
    addRangedParameter (ArpeggiatorRepeat, "ArpeggiatorRepeat", r->arpeggiatorRepeat, 1, 0);

    // The waveforms use the unit template, a plain 0..1 value with one decimal, rather than a
    // whole-number choice.
    addRangedParameter (Osc1Waveform, "Osc1Waveform", r->unit, 0, 0);
    addRangedParameter (Osc1Octave, "Osc1Octave", r->octave, 0, 0);
    addRangedParameter (Osc1Tune, "Osc1Tune", r->semitones, 0, 0);
    addRangedParameter (Osc1Fine, "Osc1Fine", r->fine, 0, 0);
    addRangedParameter (Osc1StereoPhase, "Osc1StereoPhase", r->stereoPhase, 0, 0);
    // The duty cycles start at 0.5 within 0.01..0.99.
    addRangedParameter (Osc1SquareDuty, "Osc1SquareDuty", r->squareDuty, 0.5f, 0);
    addRangedParameter (Osc2Waveform, "Osc2Waveform", r->unit, 0, 0);
    addRangedParameter (Osc2Octave, "Osc2Octave", r->octave, 0, 0);
    addRangedParameter (Osc2Tune, "Osc2Tune", r->semitones, 0, 0);
    addRangedParameter (Osc2Fine, "Osc2Fine", r->fine, 0, 0);
    addRangedParameter (Osc2StereoPhase, "Osc2StereoPhase", r->stereoPhase, 0, 0);
    addRangedParameter (Osc2SquareDuty, "Osc2SquareDuty", r->squareDuty, 0.5f, 0);
    addRangedParameter (OscHardSync, "OscHardSync", r->toggle, 0, 0);
    addRangedParameter (RingLevel, "RingLevel", r->percent, 0, 0);
    addRangedParameter (OscXMod, "OscXMod", r->percent, 0, 0);
    addRangedParameter (Osc3Waveform, "Osc3Waveform", r->unit, 0, 0);
    addRangedParameter (Osc3SquareDuty, "Osc3SquareDuty", r->squareDuty, 0.5f, 0);
    addRangedParameter (Osc3Octave, "Osc3Octave", r->octave, 0, 0);
    addRangedParameter (Osc3Level, "Osc3Level", r->percent, 0, 0);
    addRangedParameter (OscMix, "OscMix", r->percent, 50, 0);
    addRangedParameter (NoiseLevel, "NoiseLevel", r->percent, 0, 0);

    addRangedParameter (PreFilter1Drive, "PreFilter1Drive", r->drive, 0, 0);
    addRangedParameter (PreFilter2Drive, "PreFilter2Drive", r->drive, 0, 0);
    // Filter 1 starts on and filter 2 off, with types 0 and 1 out of filterType's range 0..3.
    addRangedParameter (Filter1State, "Filter1State", r->toggle, 1, 0);
    addRangedParameter (Filter1Type, "Filter1Type", r->filterType, 0, 0);
    // Cutoff defaults are given in Hz (3500 here, 100 for filter 2) and resonance defaults in dB.
    // The frequency curve turns them into knob positions.
    addRangedParameter (Filter1Cutoff, "Filter1Cutoff", r->filterCutoff, 3500, 0);
    addRangedParameter (Filter1Resonance, "Filter1Resonance", r->filterResonance, -3, 0);
    addRangedParameter (Filter1Envelope, "Filter1Envelope", r->bipolarPercent, 0, 0);
    addRangedParameter (Filter2State, "Filter2State", r->toggle, 0, 0);
    addRangedParameter (Filter2Type, "Filter2Type", r->filterType, 1, 0);
    addRangedParameter (Filter2Cutoff, "Filter2Cutoff", r->filterCutoff, 100, 0);
    addRangedParameter (Filter2Resonance, "Filter2Resonance", r->filterResonance, -6, 0);
    addRangedParameter (Filter2Envelope, "Filter2Envelope", r->bipolarPercent, 0, 0);

    addRangedParameter (FilterAttack, "FilterAttack", r->envelopeTime, 0, 0);
    addRangedParameter (FilterDecay, "FilterDecay", r->envelopeTime, 250, 0);
    // Sustain levels use the unit range 0..1, not percent.
    addRangedParameter (FilterSustain, "FilterSustain", r->unit, 0.85f, 0);
    addRangedParameter (FilterRelease, "FilterRelease", r->envelopeTime, 500, 0);
    addRangedParameter (AmpAttack, "AmpAttack", r->envelopeTime, 20, 0);
    addRangedParameter (AmpDecay, "AmpDecay", r->envelopeTime, 100, 0);
    addRangedParameter (AmpSustain, "AmpSustain", r->unit, 0.85f, 0);
    addRangedParameter (AmpRelease, "AmpRelease", r->envelopeTime, 500, 0);

    addParameter (Lfo1SyncMode, "Lfo1SyncMode", 0, 2, 0, Type::Integer, { immediate }, 1);
    addSyncRateParameter (Lfo1SyncRate, "Lfo1SyncRate", r->lfoSyncRate, { 1, 2 });
    addRangedParameter (Lfo1SyncOffset, "Lfo1SyncOffset", r->percent, 0, 0);
    addRangedParameter (Lfo1FreeRate, "Lfo1FreeRate", r->lfoRate, 1, 0);
    addParameter (Lfo1Waveform, "Lfo1Waveform", 0, 5, 0, Type::Integer, { immediate }, 1);
    addRangedParameter (Lfo1Amount1, "Lfo1Amount1", r->bipolarPercent, 0, 0);
    addRangedParameter (Lfo1Destination1, "Lfo1Destination1", r->lfo1Destination, 0, 0);
    addRangedParameter (Lfo1Amount2, "Lfo1Amount2", r->bipolarPercent, 0, 0);
    addRangedParameter (Lfo1Destination2, "Lfo1Destination2", r->lfo1Destination, 0, 0);
    // The LFO scope publishes one float and is never a host parameter.
    addDisplayParameter (Lfo1Oscillo, "Lfo1Oscillo", 1);

    addParameter (Lfo2SyncMode, "Lfo2SyncMode", 0, 2, 0, Type::Integer, { immediate }, 1);
    addSyncRateParameter (Lfo2SyncRate, "Lfo2SyncRate", r->lfoSyncRate, { 1, 2 });
    addRangedParameter (Lfo2SyncOffset, "Lfo2SyncOffset", r->percent, 0, 0);
    addRangedParameter (Lfo2FreeRate, "Lfo2FreeRate", r->lfoRate, 1, 0);
    addParameter (Lfo2Waveform, "Lfo2Waveform", 0, 5, 0, Type::Integer, { immediate }, 1);
    addRangedParameter (Lfo2Amount1, "Lfo2Amount1", r->bipolarPercent, 0, 0);
    addRangedParameter (Lfo2Destination1, "Lfo2Destination1", r->lfo2Destination, 0, 0);
    addRangedParameter (Lfo2Amount2, "Lfo2Amount2", r->bipolarPercent, 0, 0);
    addRangedParameter (Lfo2Destination2, "Lfo2Destination2", r->lfo2Destination, 0, 0);
    addDisplayParameter (Lfo2Oscillo, "Lfo2Oscillo", 1);

    addRangedParameter (EnvAttack, "EnvAttack", r->envelopeTime, 20, 0);
    addRangedParameter (EnvDecay, "EnvDecay", r->envelopeTime, 100, 0);
    addRangedParameter (EnvSustain, "EnvSustain", r->unit, 0.5f, 0);
    addRangedParameter (EnvRelease, "EnvRelease", r->envelopeTime, 500, 0);
    addRangedParameter (EnvAmount1, "EnvAmount1", r->bipolarPercent, 0, 0);
    addRangedParameter (EnvDestination1, "EnvDestination1", r->envDestination, 0, 0);
    addRangedParameter (EnvAmount2, "EnvAmount2", r->bipolarPercent, 0, 0);
    addRangedParameter (EnvDestination2, "EnvDestination2", r->envDestination, 0, 0);

    addRangedParameter (BitCrusherState, "BitCrusherState", r->toggle, 0, 0);
    addRangedParameter (BitCrusherBitDepth, "BitCrusherBitDepth", r->bitDepth, 8, 0);
    addRangedParameter (BitCrusherRate, "BitCrusherRate", r->percent, 90, 0);
    addRangedParameter (TremoloState, "TremoloState", r->toggle, 0, 0);
    addRangedParameter (TremoloRate, "TremoloRate", r->tremoloRate, 4, 0);
    addRangedParameter (TremoloAmount, "TremoloAmount", r->percent, 50, 0);
    addRangedParameter (DriveState, "DriveState", r->toggle, 0, 0);
    addRangedParameter (DriveGain, "DriveGain", r->drive, 6, 0);
    addRangedParameter (DriveShape, "DriveShape", r->toggle, 0, 0);
    addRangedParameter (DriveMix, "DriveMix", r->percent, 50, 0);
    addRangedParameter (DriveLowTone, "DriveLowTone", r->tone, 0, 0);
    addRangedParameter (DriveHighTone, "DriveHighTone", r->tone, 0, 0);

    addRangedParameter (DelayState, "DelayState", r->toggle, 0, 0);
    addRangedParameter (DelayPingPong, "DelayPingPong", r->toggle, 1, 0);
    addRangedParameter (DelaySyncMode, "DelaySyncMode", r->toggle, 1, 0);
    addRangedParameter (DelayFreeTime, "DelayFreeTime", r->delayTime, 250, 0);
    // The default 3/16 is position 6 in the reversed delay list.
    addSyncRateParameter (DelaySyncTime, "DelaySyncTime", r->delayRate, { 3, 16 });
    addRangedParameter (DelayFeedback, "DelayFeedback", r->percentAsFraction, 20, 0);
    addRangedParameter (DelayMix, "DelayMix", r->percent, 50, 0);
    addRangedParameter (DelayLowPass, "DelayLowPass", r->delayFilter, 10000, 0);
    addRangedParameter (DelayHighPass, "DelayHighPass", r->delayFilter, 200, 0);
    addRangedParameter (DelayStereo, "DelayStereo", r->bipolarPercentAsFraction, 100, 0);

    addRangedParameter (ReverbState, "ReverbState", r->toggle, 0, 0);
    addRangedParameter (ReverbPreDelay, "ReverbPreDelay", r->preDelay, 10, 0);
    addRangedParameter (ReverbLowCut, "ReverbLowCut", r->reverbLowCut, 200, 0);
    addRangedParameter (ReverbLength, "ReverbLength", r->reverbLength, 2.3f, 0);
    addRangedParameter (ReverbColor, "ReverbColor", r->reverbColor, 3000, 0);
    addRangedParameter (ReverbMix, "ReverbMix", r->percent, 50, 0);

    addRangedParameter (MotionSeqState, "MotionSeqState", r->toggle, 0, 0);
    addRangedParameter (MotionSeqMode, "MotionSeqMode", r->toggle, 0, 0);
    addParameter (MotionSeqLength, "MotionSeqLength", 1, 16, 16, Type::Integer, { immediate }, 1);
    addRangedParameter (MotionSeqArpReset, "MotionSeqArpReset", r->toggle, 0, 0);
    addRangedParameter (MotionSeqDispatch, "MotionSeqDispatch", r->toggle, 0, 0);
    addRangedParameter (MotionSeqGridSnap, "MotionSeqGridSnap", r->toggle, 0, 0);
    addRangedParameter (MotionSeqRandomness, "MotionSeqRandomness", r->percentImmediate, 0, 0);
    // The default plain value of 2 is the third choice: an engine value of 4, shown as "16th".
    addRangedParameter (MotionSeqStepsPerBeat, "MotionSeqStepsPerBeat", r->stepsPerBeat, 2, 0);
    addParameter (MotionSeqTrigForSteps, "MotionSeqTrigForSteps", 1, 16, 1, Type::Integer, { immediate }, 1);

    // The sixteen step values are registered in a loop rather than by name.
    for (int step = 1; step <= 16; ++step)
    {
        char id[32];
        // %02d pads the step to two digits, so the ids match the enum names MotionSeqStep01 to
        // MotionSeqStep16. The 32-byte buffer holds those 15 characters and the terminator.
        std::snprintf (id, sizeof (id), "MotionSeqStep%02d", step);
        // MotionSeqRandomness + step gives 125 to 140, which are exactly the MotionSeqStep01..16
        // indices because those values follow MotionSeqRandomness one by one. Each step is -1..1,
        // defaults to 0 and is Immediate.
        addParameter (MotionSeqRandomness + step, id, -1, 1, 0, Type::Plain, { immediate }, 1);
    }
    // The current step is published as one float after the step values have been registered.
    addDisplayParameter (MotionSeqCurrentStep, "MotionSeqCurrentStep", 1);

    addRangedParameter (MotionSeqAmount1, "MotionSeqAmount1", r->bipolarPercent, 0, 0);
    addRangedParameter (MotionSeqDestination1, "MotionSeqDestination1", r->motionSeqDestination, 0, 0);
    addRangedParameter (MotionSeqAmount2, "MotionSeqAmount2", r->bipolarPercent, 0, 0);
    addRangedParameter (MotionSeqDestination2, "MotionSeqDestination2", r->motionSeqDestination, 0, 0);
    // The velocity levels use the Immediate percent template, so changes reach the engine at once.
    addRangedParameter (VelocityAmpLevel, "VelocityAmpLevel", r->percentImmediate, 20, 0);
    addRangedParameter (VelocityFiltersLevel, "VelocityFiltersLevel", r->percentImmediate, 20, 0);
    addRangedParameter (VelocityModEnvLevel, "VelocityModEnvLevel", r->percentImmediate, 0, 0);
}

// The braced list converts each of the nine indices to int64_t.
std::vector<int64_t> VornakAnalogParameterList::randomiseSkipList() const
{
    using namespace ParameterIndex;
    return { Volume,         PitchBend,           ModWheelAmount, ModWheelDestination, TimbreAmount, TimbreDestination,
             PressureAmount, PressureDestination, MasterDetune };
}

// Used for one-off entries whose range matches no template; the numbers go straight to the
// Parameter constructor.
void VornakAnalogParameterList::addParameter (int index, std::string id, float minimum, float maximum,
                                              float defaultValue, ParameterType type,
                                              std::initializer_list<int> flagList, float scale)
{
    registerParameter (
        std::make_unique<Parameter> (index, std::move (id), minimum, maximum, defaultValue, type, flagList, scale));
}

// Because range is taken by value, the template in the set never changes. Every call in this list
// passes outputSize 0.
void VornakAnalogParameterList::addRangedParameter (int index, std::string id, ParameterRange range, float defaultValue,
                                                    int outputSize)
{
    registerParameter (std::make_unique<Parameter> (index, std::move (id), range, defaultValue, outputSize));
}

// SyncRateParameter throws std::invalid_argument when defaultFraction is not in range.fractions,
// and that exception leaves the list's constructor.
void VornakAnalogParameterList::addSyncRateParameter (int index, std::string id, FractionRange range,
                                                      Fraction defaultFraction)
{
    registerParameter (std::make_unique<SyncRateParameter> (index, std::move (id), range, defaultFraction));
}

// Display entries go through registerDisplay, not registerParameter.
void VornakAnalogParameterList::addDisplayParameter (int index, std::string id, int outputSize)
{
    registerDisplay (std::make_unique<ParameterUI> (index, std::move (id), outputSize));
}
