/*
 * Builds, on each call, a new map from parameter index to the description the editor uses to
 * choose and configure that parameter's control. Lists that several entries share are built once
 * as locals and copied into each entry that names them. Grouped controls sit under their first
 * parameter and name the others through linkedParameters, in the order the control takes them.
 */
#include "editor/design/PexisDesign.h"

#include "parameters/VornakAnalogParameterList.h"
#include "ui/controls/ControlType.h"

using namespace ParameterIndex;

/*
    One description per parameter the editor shows, each by the control builder's type
    (ControlType): knobs, waveform knobs, switches, filter pads, radio buttons, meters, menus
    (dropdown), the curve sequencer and envelopes. Entries driven by another control (a pad's
    resonance, an envelope's later stages, the sequencer's later steps) have none of their own.

    Menus carry no labels: the editor fills them from the parameters' own choice texts. A rate or
    step knob carries its value texts as labels, so it shows "1/16" rather than a number. Each
    modulation pair faces each other: the menu's stub on its right, the amount knob's on its left.
*/
std::map<int, ControlDescription> PexisDesign::getControlDescriptions() const
{
    using namespace ControlType;

    // Stub edges in the connectors field's order, left then right.
    const std::vector<bool> left { true, false }, right { false, true };
    // One label that is given to every waveform knob.
    const std::vector<std::string> waveform { "waveform" };
    // Both filters' type radios share this list, so both show the same texts in the same order.
    const std::vector<std::string> filterTypes { "lowpass", "hipass", "bandpass", "notch" };
    const std::vector<std::string> lfoWaves { "sin", "tri", "saw", "isaw", "sqr", "rand" };
    const std::vector<std::string> lfoModes { "Free", "Beat", "Trig" };
    // These rates run from slowest to fastest, the reverse of the arpeggiator's list below. The
    // two lists also differ in content: this one has 15 texts, with no 1/64, and ends at 1/32.
    const std::vector<std::string> lfoRates { "4bars", "2bars", "1bar", "1/2",  "3/8",  "1/3",  "5/16", "1/4",
                                              "3/16",  "1/6",   "1/8",  "1/12", "1/16", "1/24", "1/32" };

    // Collects the 15 indices from step 2 to step 16, which requires MotionSeqStep02 to
    // MotionSeqStep16 to be consecutive in ParameterIndex. Step 1 is the control's own index.
    std::vector<int> sequencerSteps;
    for (int step = MotionSeqStep02; step <= MotionSeqStep16; ++step)
        sequencerSteps.push_back (step);

    // A std::map keeps its entries sorted by index, so the order of the assignments below does not
    // matter. A second assignment to the same index would replace the first.
    std::map<int, ControlDescription> d;

    // Each brace list feeds the ControlDescription constructor in order: label, type, then the
    // optional linked parameters, labels and connectors. Anything left out takes the constructor's
    // default, so plain knobs get no stub on either edge.
    d[Volume] = { "VOLUME", knob };
    d[Peak] = { "", meter };
    d[PolyMode] = { "POLY", onOff };
    d[Glide] = { "GLIDE", knob };
    d[PitchBend] = { "PITCHBEND", knob };
    d[Retrigger] = { "RETRIG", onOff };
    d[UnisonVoiceCount] = { "UNISON", knob };
    d[UnisonDetune] = { "DETUNE", knob };
    d[MasterDetune] = { "MASTER DETUNE", knob };
    d[VibratoSpeed] = { "VIB SPEED", knob };
    d[VibratoAmount] = { "VIB AMOUNT", knob };

    d[ArpeggiatorState] = { "STATE", onOff };
    // Radios, unlike menus, get their texts from this list.
    d[ArpeggiatorSyncMode] = { "MODE", radio, {}, { "Free", "Sync", "Beat" } };
    // Sixteen value texts, from 1/64 up to 4bars.
    d[ArpeggiatorSyncRate] = { "RATE",
                               knob,
                               {},
                               { "1/64", "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16", "1/3",
                                 "3/8", "1/2", "1bar", "2bars", "4bars" } };
    // With no labels, the free rate knob shows a number rather than a note value.
    d[ArpeggiatorFreeRate] = { "RATE", knob };
    d[ArpeggiatorPlayMode] = { "MODE", radio, {}, { "Normal", "Up", "Down", "Up & Down", "Random" } };
    d[ArpeggiatorOctaveRange] = { "OCTAVE", knob };
    d[ArpeggiatorGate] = { "GATE", knob };
    d[ArpeggiatorRepeat] = { "REPEAT", knob };

    // All three oscillators' wave knobs get the same single label.
    d[Osc1Waveform] = { "WAVE", waveformKnob, {}, waveform };
    d[Osc1Octave] = { "OCTAVE", knob };
    d[Osc1Tune] = { "TUNE", knob };
    d[Osc1Fine] = { "FINE", knob };
    d[Osc1StereoPhase] = { "STEREO", knob };
    d[Osc1SquareDuty] = { "PW", knob };
    d[Osc2Waveform] = { "WAVE", waveformKnob, {}, waveform };
    d[Osc2Octave] = { "OCTAVE", knob };
    d[Osc2Tune] = { "TUNE", knob };
    d[Osc2Fine] = { "FINE", knob };
    d[Osc2StereoPhase] = { "STEREO", knob };
    d[Osc2SquareDuty] = { "PW", knob };
    d[Osc3Waveform] = { "WAVE", waveformKnob, {}, waveform };
    d[Osc3Octave] = { "OCTAVE", knob };
    d[Osc3SquareDuty] = { "PW", knob };
    d[Osc3Level] = { "OSC3", knob };
    d[OscHardSync] = { "H. SYNC", onOff };
    d[RingLevel] = { "+/\xc3\x97", knob }; // U+00D7, the multiplication sign, in UTF-8
    d[OscXMod] = { "X MOD", knob };
    d[OscMix] = { "OSC1/OSC2", knob };
    d[NoiseLevel] = { "NOISE", knob };

    d[PreFilter1Drive] = { "PREDRIVE", knob };
    d[PreFilter2Drive] = { "PREDRIVE", knob };
    d[Filter1State] = { "STATE", onOff };
    d[Filter1Type] = { "", radio, {}, filterTypes };
    // The pad binds the cutoff under this index and Filter1Resonance as its one linked parameter.
    d[Filter1Cutoff] = { "", filterPad, { Filter1Resonance } };
    d[Filter1Envelope] = { "ENV", knob };
    d[Filter2State] = { "STATE", onOff };
    d[Filter2Type] = { "", radio, {}, filterTypes };
    d[Filter2Cutoff] = { "", filterPad, { Filter2Resonance } };
    d[Filter2Envelope] = { "ENV", knob };
    // Attack is the envelope's own index; decay, sustain and release follow as linked parameters,
    // in that order.
    d[FilterAttack] = { "", envelope, { FilterDecay, FilterSustain, FilterRelease } };
    d[AmpAttack] = { "", envelope, { AmpDecay, AmpSustain, AmpRelease } };

    d[Lfo1SyncMode] = { "MODE", radio, {}, lfoModes };
    d[Lfo1SyncRate] = { "RATE", knob, {}, lfoRates };
    d[Lfo1SyncOffset] = { "OFFSET", knob };
    d[Lfo1FreeRate] = { "RATE", knob };
    d[Lfo1Waveform] = { "", radio, {}, lfoWaves };
    d[Lfo1Amount1] = { "AMOUNT", knob, {}, {}, left };
    d[Lfo1Destination1] = { "DESTINATION", dropdown, {}, {}, right };
    d[Lfo1Amount2] = { "AMOUNT", knob, {}, {}, left };
    d[Lfo1Destination2] = { "DESTINATION", dropdown, {}, {}, right };
    d[Lfo1Oscillo] = { "", meter };
    d[Lfo2SyncMode] = { "MODE", radio, {}, lfoModes };
    d[Lfo2SyncRate] = { "RATE", knob, {}, lfoRates };
    d[Lfo2SyncOffset] = { "OFFSET", knob };
    d[Lfo2FreeRate] = { "RATE", knob };
    d[Lfo2Waveform] = { "", radio, {}, lfoWaves };
    d[Lfo2Amount1] = { "AMOUNT", knob, {}, {}, left };
    d[Lfo2Destination1] = { "DESTINATION", dropdown, {}, {}, right };
    d[Lfo2Amount2] = { "AMOUNT", knob, {}, {}, left };
    d[Lfo2Destination2] = { "DESTINATION", dropdown, {}, {}, right };
    d[Lfo2Oscillo] = { "", meter };

    d[EnvAttack] = { "", envelope, { EnvDecay, EnvSustain, EnvRelease } };
    d[EnvAmount1] = { "AMOUNT", knob, {}, {}, left };
    d[EnvDestination1] = { "DESTINATION", dropdown, {}, {}, right };
    d[EnvAmount2] = { "AMOUNT", knob, {}, {}, left };
    d[EnvDestination2] = { "DESTINATION", dropdown, {}, {}, right };

    d[BitCrusherState] = { "STATE", onOff };
    d[BitCrusherBitDepth] = { "DEPTH", knob };
    d[BitCrusherRate] = { "RATE", knob };
    d[TremoloState] = { "STATE", onOff };
    d[TremoloRate] = { "RATE", knob };
    d[TremoloAmount] = { "AMOUNT", knob };
    d[DriveState] = { "STATE", onOff };
    d[DriveGain] = { "GAIN", knob };
    d[DriveShape] = { "H. SHAPE", onOff };
    d[DriveLowTone] = { "LOW", knob };
    d[DriveHighTone] = { "HIGH", knob };
    d[DriveMix] = { "MIX", knob };
    d[DelayState] = { "STATE", onOff };
    d[DelayPingPong] = { "PING PONG", onOff };
    // The delay has only two modes; the arpeggiator's Beat has no counterpart here.
    d[DelaySyncMode] = { "MODE", radio, {}, { "Free", "Sync" } };
    d[DelayLowPass] = { "LOW PASS", knob };
    d[DelayHighPass] = { "HIGH PASS", knob };
    d[DelayStereo] = { "STEREO", knob };
    d[DelayFreeTime] = { "TIME", knob };
    // Thirteen texts, from 1/32 up to 1bar, in the same direction as the arpeggiator's list.
    d[DelaySyncTime] = { "TIME",
                         knob,
                         {},
                         { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "3/16", "1/4", "5/16", "1/3", "3/8", "1/2",
                           "1bar" } };
    d[DelayFeedback] = { "FEEDBACK", knob };
    d[DelayMix] = { "MIX", knob };
    d[ReverbState] = { "STATE", onOff };
    d[ReverbPreDelay] = { "PRE", knob };
    d[ReverbLowCut] = { "LOW CUT", knob };
    d[ReverbLength] = { "LENGTH", knob };
    d[ReverbColor] = { "COLOR", knob };
    d[ReverbMix] = { "MIX", knob };

    d[MotionSeqState] = { "STATE", onOff };
    d[MotionSeqMode] = { "MODE", radio, {}, { "Trig", "Beat" } };
    d[MotionSeqLength] = { "LENGTH", knob };
    d[MotionSeqArpReset] = { "ARP RESET", onOff };
    d[MotionSeqDispatch] = { "DISPATCH", radio, {}, { "Global", "Notes" } };
    d[MotionSeqGridSnap] = { "SNAP", onOff };
    // Five step-size texts, whereas the trigger step count below shows a plain number.
    d[MotionSeqStepsPerBeat] = { "STEPS", knob, {}, { "8th", "8th T.", "16th", "16th T.", "32nd" } };
    d[MotionSeqTrigForSteps] = { "STEPS", knob };
    d[MotionSeqRandomness] = { "RANDOMNESS", knob };
    // The curve sequencer is built on step 1 and binds the 15 collected steps, so steps 2 to 16
    // need no entries of their own.
    d[MotionSeqStep01] = { "Sequencer", curveSequencer, sequencerSteps };
    // Built and bound, but placed in no section.
    d[MotionSeqCurrentStep] = { "PEAK", meter };
    // Unlike the LFO and envelope slots, the sequencer's two slots carry their number in the
    // label.
    d[MotionSeqAmount1] = { "AMOUNT 1", knob, {}, {}, left };
    d[MotionSeqDestination1] = { "DESTINATION 1", dropdown, {}, {}, right };
    d[MotionSeqAmount2] = { "AMOUNT 2", knob, {}, {}, left };
    d[MotionSeqDestination2] = { "DESTINATION 2", dropdown, {}, {}, right };

    d[VelocityAmpLevel] = { "AMP", knob };
    d[VelocityFiltersLevel] = { "FILTERS", knob };
    d[VelocityModEnvLevel] = { "ENVELOPE", knob };
    // Each performance source puts its own name on the menu, where the other modulation slots say
    // DESTINATION.
    d[ModWheelDestination] = { "MOD. WHEEL", dropdown, {}, {}, right };
    d[ModWheelAmount] = { "AMOUNT", knob, {}, {}, left };
    d[TimbreDestination] = { "SLIDE", dropdown, {}, {}, right };
    d[TimbreAmount] = { "AMOUNT", knob, {}, {}, left };
    d[PressureDestination] = { "PRESSURE", dropdown, {}, {}, right };
    d[PressureAmount] = { "AMOUNT", knob, {}, {}, left };

    // Returned by value, so each caller gets its own map and later edits by the editor, such as
    // colour, never reach another call's result.
    return d;
}
