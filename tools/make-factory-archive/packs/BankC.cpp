#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// The bank's polysynth: twelve voices, both oscillators at full level, a quick onset and a
// release that lets a chord ring a little after the keys come up.
std::vector<S> poly (std::initializer_list<S> changes)
{
    return over ({ S ("PolyMode", 1), S ("OscMix", 50), S ("AmpAttack", 5), S ("AmpRelease", 400) }, changes);
}

constexpr double sine = 0.0, triangle = 0.333333, saw = 0.666667, pulse = 1.0;
} // namespace

FactoryPack makeBankCPack()
{
    FactoryPack pack {
        "BANK C", "Bank C",
        "The maker's polysynth bank: chords and stabs, filter sweeps, string machines and strings-and-brass layers.",
        PackMark::maker
    };

    pack.sounds = {

        { "Organ Stab",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 4000), S ("AmpAttack", 2), S ("AmpDecay", 250),
                  S ("AmpSustain", 0.2), S ("AmpRelease", 120) }) },

        { "Square Chords",
          { "keys" },
          poly ({ S ("Volume", -10), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Fine", 9),
                  S ("Filter1Cutoff", 1300), S ("Filter1Resonance", 3) }) },

        // A saw with a triangle an octave up, bright at the strike and mellowing as it holds.
        { "Bright Poly Keys",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", triangle), S ("Osc2Octave", 1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 900), S ("Filter1Envelope", 45), S ("FilterDecay", 700),
                  S ("FilterSustain", 0.3), S ("AmpDecay", 1200), S ("AmpSustain", 0.6) }) },

        { "Resonant Chords",
          { "keys" },
          poly ({ S ("Volume", -12), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", -6),
                  S ("Filter1Cutoff", 500), S ("Filter1Resonance", 14), S ("Filter1Envelope", 35),
                  S ("FilterDecay", 600), S ("FilterSustain", 0.2) }) },

        // Oscillator 2 synced a fifth and an octave up: chords with a hard, vocal edge.
        { "Sync Chords",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                  S ("Osc2Octave", 1), S ("Osc2Tune", 7), S ("OscMix", 70), S ("Filter1Cutoff", 3000),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // The ring product of two pulses a tritone apart: clangorous chords.
        { "Ring Chords",
          { "keys", "experimental" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Tune", 6),
                  S ("RingLevel", 60), S ("OscMix", 60), S ("Filter1Cutoff", 2200), S ("Filter2State", 1),
                  S ("Filter2Cutoff", 40) }) },

        { "Detuned Poly",
          { "keys" },
          poly ({ S ("Volume", -6), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 25), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", pulse), S ("Osc2Octave", -1), S ("OscMix", 35), S ("Filter1Cutoff", 1800),
                  S ("Filter1Resonance", 2), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Soft Poly",
          { "keys" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", triangle), S ("Osc2Waveform", triangle), S ("Osc2Fine", 6),
                  S ("Filter1Cutoff", 1200), S ("AmpAttack", 12) }) },

        // A notch through two saws: the middle of the chord scooped out.
        { "Hollow Poly",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscMix", 40), S ("Filter1Type", 3), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 5),
                  S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 5000) }) },

        // Saws a fifth apart, driven and short: the stab of old rave records.
        { "Rave Stab",
          { "keys" },
          poly ({ S ("Volume", -12), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Tune", 7),
                  S ("PreFilter1Drive", 14), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 5),
                  S ("Filter1Envelope", 30), S ("FilterDecay", 250), S ("FilterSustain", 0.2), S ("AmpDecay", 450),
                  S ("AmpSustain", 0.1), S ("AmpRelease", 200), S ("ReverbState", 1), S ("ReverbMix", 20) }) },

        { "Pulse Width Chords",
          { "keys" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("Filter1Cutoff", 2200), S ("Lfo1Waveform", 1), S ("Lfo1FreeRate", 0.9),
                  S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 35), S ("Lfo1Destination2", "Osc2PW"),
                  S ("Lfo1Amount2", 35), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Cross Mod Keys",
          { "keys" },
          poly ({ S ("Volume", -2), S ("Osc1Waveform", sine), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscXMod", 35), S ("OscMix", 100), S ("Filter1Cutoff", 1800), S ("Filter1Envelope", 30),
                  S ("FilterDecay", 500), S ("FilterSustain", 0.2), S ("AmpDecay", 1500), S ("AmpSustain", 0.4) }) },

        // A resonant low-pass swept up and down over eight seconds.
        { "Slow Filter Sweep",
          { "pads" },
          poly ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 900), S ("Filter1Resonance", 10), S ("Lfo1Waveform", 1),
                  S ("Lfo1FreeRate", 0.125), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 50),
                  S ("AmpAttack", 200), S ("AmpRelease", 1500) }) },

        // The filter takes three seconds to open on every chord.
        { "Sweep Pad",
          { "pads" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Fine", -7),
                  S ("Filter1Cutoff", 150), S ("Filter1Resonance", 6), S ("Filter1Envelope", 70),
                  S ("FilterAttack", 3000), S ("FilterSustain", 1), S ("AmpAttack", 300), S ("AmpRelease", 1500),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Phaser Chords",
          { "pads" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 5),
                  S ("Filter1Type", 3), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 8), S ("Lfo1Waveform", 0),
                  S ("Lfo1FreeRate", 0.3), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 45),
                  S ("AmpAttack", 80) }) },

        // The cutoff rises and falls once every two bars of the host.
        { "Bar Sweep",
          { "pads" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", pulse), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscMix", 35), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 12), S ("Lfo1Waveform", 1),
                  S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "2bars"), S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 40), S ("AmpAttack", 60), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A negative filter envelope: each chord starts dull and opens as it is let go of, bright in the middle.
        { "Closing Sweep",
          { "pads" },
          poly ({ S ("Volume", -9), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("Filter1Cutoff", 5000), S ("Filter1Resonance", 5), S ("Filter1Envelope", -45),
                  S ("FilterAttack", 1200), S ("FilterDecay", 2000), S ("FilterSustain", 0.5), S ("AmpAttack", 150),
                  S ("AmpRelease", 1200) }) },

        // Detuned saws with a wide stereo spread and a soft onset, as the old string ensembles.
        { "String Machine",
          { "pads" },
          poly ({ S ("Volume", -4), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 22), S ("Osc1Waveform", saw),
                  S ("Osc1StereoPhase", 120), S ("Osc2Waveform", saw), S ("Osc2Octave", 1), S ("OscMix", 35),
                  S ("Filter1Cutoff", 3800), S ("Filter1Resonance", -6), S ("AmpAttack", 180), S ("AmpRelease", 900),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Poly Strings",
          { "pads" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 2200), S ("AmpAttack", 300), S ("AmpRelease", 1000), S ("VibratoSpeed", 5.5),
                  S ("VibratoAmount", 8) }) },

        // Open and airy: the low end high-passed away, the top left on.
        { "Bright Strings",
          { "pads" },
          poly ({ S ("Volume", -4), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", -9),
                  S ("Osc2Octave", 1), S ("Filter1Cutoff", 9000), S ("Filter2State", 1), S ("Filter2Cutoff", 350),
                  S ("AmpAttack", 250), S ("AmpRelease", 900), S ("ReverbState", 1), S ("ReverbMix", 25) }) },

        { "Pizzicato Strings",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", triangle), S ("Filter1Cutoff", 600),
                  S ("Filter1Envelope", 40), S ("FilterDecay", 120), S ("FilterSustain", 0), S ("AmpAttack", 1),
                  S ("AmpDecay", 260), S ("AmpSustain", 0), S ("AmpRelease", 200), S ("ReverbState", 1),
                  S ("ReverbMix", 25) }) },

        { "Ensemble Strings",
          { "pads" },
          poly ({ S ("UnisonVoiceCount", 4), S ("UnisonDetune", 30), S ("Osc1Waveform", 0.8), S ("Osc2Waveform", pulse),
                  S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 1600), S ("Filter1Resonance", 2),
                  S ("AmpAttack", 350), S ("AmpRelease", 1200), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Tremolo String Section",
          { "pads" },
          poly ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 6),
                  S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 4), S ("AmpAttack", 120), S ("TremoloState", 1),
                  S ("TremoloRate", 7), S ("TremoloAmount", 60) }) },

        { "Brass over Strings",
          { "pads" },
          poly ({ S ("Volume", -9), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 20), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", triangle), S ("Osc2Octave", 1), S ("OscMix", 35), S ("Filter1Cutoff", 800),
                  S ("Filter1Resonance", 4), S ("Filter1Envelope", 35), S ("FilterAttack", 150), S ("FilterDecay", 900),
                  S ("AmpAttack", 90), S ("AmpRelease", 1000), S ("ReverbState", 1), S ("ReverbMix", 22) }) },

        // Strings a fifth above the brass: each chord a full orchestral fanfare.
        { "Layered Fanfare",
          { "keys" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Tune", 7),
                  S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 1000), S ("Filter1Envelope", 40),
                  S ("FilterAttack", 40), S ("FilterDecay", 500), S ("FilterSustain", 0.4), S ("AmpAttack", 20),
                  S ("ReverbState", 1), S ("ReverbMix", 30) }) },

        { "Soft Layer",
          { "pads" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 600), S ("Filter1Resonance", -6), S ("Filter1Envelope", 20),
                  S ("FilterAttack", 400), S ("AmpAttack", 500), S ("AmpRelease", 1500) }) },

        // A bell of ring modulation at each chord's start fading into a string layer.
        { "Strings and Bells",
          { "pads", "keys" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", sine), S ("Osc2Octave", 2),
                  S ("Osc2Tune", 7), S ("Filter1Cutoff", 2500), S ("EnvAttack", 0), S ("EnvDecay", 900),
                  S ("EnvSustain", 0), S ("EnvDestination1", "RingLevel"), S ("EnvAmount1", 80), S ("AmpAttack", 5),
                  S ("AmpRelease", 1200), S ("ReverbState", 1), S ("ReverbMix", 25), S ("Filter2State", 1),
                  S ("Filter2Cutoff", 40) }) },

        // Up through the chord over three octaves on a square and a detuned saw, each step
        // opened by the filter envelope: the climbing, brassy arpeggio of a polysynth.
        { "Poly Arp Up",
          { "arpeggiator" },
          poly ({ S ("Volume", 1),
                  S ("ArpeggiatorState", 1),
                  S ("ArpeggiatorPlayMode", 1),
                  S ("ArpeggiatorSyncMode", 2),
                  S ("ArpeggiatorSyncRate", "1/16"),
                  S ("ArpeggiatorOctaveRange", 2),
                  S ("ArpeggiatorGate", 75),
                  S ("Osc1Waveform", pulse),
                  S ("Osc2Waveform", saw),
                  S ("Osc2Fine", 7),
                  S ("OscMix", 50),
                  S ("Filter1Cutoff", 900),
                  S ("Filter1Resonance", 3),
                  S ("Filter1Envelope", 45),
                  S ("FilterDecay", 200),
                  S ("FilterSustain", 0.2),
                  S ("AmpAttack", 1),
                  S ("AmpRelease", 150),
                  S ("Filter2State", 1),
                  S ("Filter2Cutoff", 40) }) },

        // The held chord's notes in random order over two octaves, on the eighths.
        { "Random Chord Arp",
          { "arpeggiator" },
          poly ({ S ("Volume", -1), S ("ArpeggiatorState", 1), S ("ArpeggiatorPlayMode", 4), S ("ArpeggiatorSyncMode", 2),
                  S ("ArpeggiatorSyncRate", "1/8"), S ("ArpeggiatorOctaveRange", 2), S ("ArpeggiatorGate", 40),
                  S ("Osc1Waveform", triangle), S ("Osc2Waveform", sine), S ("Osc2Octave", 1), S ("Filter1Cutoff", 4000),
                  S ("AmpAttack", 1), S ("AmpDecay", 300), S ("AmpSustain", 0.3), S ("AmpRelease", 300),
                  S ("DelayState", 1), S ("DelaySyncTime", "3/16"), S ("DelayFeedback", 40), S ("DelayMix", 25) }) },

        // A string layer chopped into a dotted rhythm by the sequencer's level steps.
        { "Gated Strings",
          { "sequence", "pads" },
          withSteps (poly ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse),
                             S ("Osc2Octave", -1), S ("Filter1Cutoff", 2000), S ("AmpAttack", 20),
                             S ("MotionSeqState", 1), S ("MotionSeqMode", 1), S ("MotionSeqLength", 16),
                             S ("MotionSeqStepsPerBeat", 2), S ("MotionSeqDestination1", "Volume"),
                             S ("MotionSeqAmount1", 50), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }),
                     { 0.6, -1, -1, 0.6, -1, -1, 0.6, -1, 0.6, -1, -1, 0.6, -1, -1, 0.6, -1 }) },

        { "Lush Poly Pad",
          { "pads" },
          poly ({ S ("Volume", -8), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 28), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", sine), S ("Osc2Octave", -1), S ("OscMix", 35), S ("Filter1Cutoff", 1800),
                  S ("Filter1Resonance", -3), S ("AmpAttack", 600), S ("AmpRelease", 2000), S ("ReverbState", 1),
                  S ("ReverbLength", 5), S ("ReverbMix", 40) }) },

        // Every voice drifts a little in pitch on a slow random LFO, as an old polysynth out of tune.
        { "Vintage Poly",
          { "keys" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.4), S ("Osc2Waveform", saw),
                  S ("Osc2Fine", -5), S ("Filter1Cutoff", 1700), S ("Filter1Resonance", 6), S ("Filter1Envelope", 15),
                  S ("Lfo1Waveform", 5), S ("Lfo1FreeRate", 0.8), S ("Lfo1Destination1", "Pitch"), S ("Lfo1Amount1", 2),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Wide Poly Saw",
          { "keys" },
          poly ({ S ("Volume", -7), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 12), S ("Osc1Waveform", saw),
                  S ("Osc1StereoPhase", 180), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("Osc2StereoPhase", -180), S ("OscMix", 40), S ("Filter1Cutoff", 5000), S ("Filter1Resonance", 0),
                  S ("DelayState", 1), S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 30), S ("DelayMix", 18) }) },

        { "Fuzz Chords",
          { "keys" },
          poly ({ S ("Volume", -4), S ("Osc1Waveform", pulse), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("PreFilter1Drive", 24), S ("Filter1Cutoff", 1200), S ("DriveState", 1), S ("DriveGain", 18),
                  S ("DriveMix", 70), S ("DriveLowTone", -4), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        { "Lo-Fi Chords",
          { "keys" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("Filter1Cutoff", 3000),
                  S ("BitCrusherState", 1), S ("BitCrusherBitDepth", 6), S ("BitCrusherRate", 45),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Played softly a mellow triangle, played hard a bright saw: velocity opens the filter far.
        { "Velocity Keys",
          { "keys" },
          poly ({ S ("Volume", -4), S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("OscMix", 40),
                  S ("Filter1Cutoff", 400), S ("Filter1Envelope", 45), S ("FilterDecay", 900),
                  S ("FilterSustain", 0.25), S ("VelocityFiltersLevel", 90), S ("VelocityAmpLevel", 50),
                  S ("AmpDecay", 1800), S ("AmpSustain", 0.3) }) },

        // ---- Stabs: the filter envelope shuts each chord quickly ----
        // Pulses a fourth apart, short and dry: chords that stack into open fourths.
        { "Fourths Stab",
          { "keys" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Tune", 5),
                  S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 2), S ("Filter1Envelope", 20),
                  S ("FilterDecay", 180), S ("FilterSustain", 0.1), S ("AmpDecay", 300), S ("AmpSustain", 0.8),
                  S ("AmpRelease", 150), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Saws two octaves apart, the filter snapping shut to a thin hold: a hollow, octave-wide hit.
        { "Octave Stab",
          { "keys" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc1Octave", 1), S ("Osc2Waveform", saw),
                  S ("Osc2Octave", -1), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4), S ("Filter1Envelope", 30),
                  S ("FilterDecay", 250), S ("FilterSustain", 0.2), S ("AmpDecay", 400), S ("AmpSustain", 0.7),
                  S ("AmpRelease", 200) }) },

        // A sine cross-modulating a saw an octave up, the modulation decaying: a metallic bite that softens.
        { "Cross Mod Stab",
          { "keys" },
          poly ({ S ("Osc1Waveform", sine), S ("Osc2Waveform", saw), S ("Osc2Octave", 1), S ("OscMix", 70),
                  S ("OscXMod", 10), S ("EnvDestination1", "OscXMod"), S ("EnvAmount1", 60), S ("EnvAttack", 0),
                  S ("EnvDecay", 350), S ("EnvSustain", 0), S ("Filter1Cutoff", 3500), S ("AmpDecay", 400),
                  S ("AmpSustain", 0.7), S ("AmpRelease", 200), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A saw plucked shut in 180 ms, with nothing held: chords that pluck.
        { "Poly Pluck Chords",
          { "keys" },
          poly ({ S ("Volume", -7), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", -5),
                  S ("Filter1Cutoff", 350), S ("Filter1Resonance", 3), S ("Filter1Envelope", 60),
                  S ("FilterDecay", 180), S ("FilterSustain", 0), S ("AmpAttack", 1), S ("AmpDecay", 500),
                  S ("AmpSustain", 0), S ("AmpRelease", 300) }) },

        // Oscillator 2 synced and its pitch swept down by the modulation envelope at every chord.
        { "Sync Sweep Chords",
          { "keys" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                  S ("Osc2Octave", 1), S ("OscMix", 75), S ("Filter1Cutoff", 4000), S ("EnvDestination1", "Osc2Pitch"),
                  S ("EnvAmount1", 60), S ("EnvAttack", 0), S ("EnvDecay", 700), S ("EnvSustain", 0.1),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // ---- Brass and layers ----
        // The filter needs 80 ms to open and settles at a bright hold: the classic synth horn section.
        { "Synth Horns",
          { "pads" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("Osc2Fine", 6), S ("OscMix", 40), S ("Filter1Cutoff", 700), S ("Filter1Envelope", 45),
                  S ("FilterAttack", 80), S ("FilterDecay", 600), S ("FilterSustain", 0.6), S ("AmpAttack", 30),
                  S ("VibratoAmount", 3), S ("VibratoSpeed", 5), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A brass layer that takes its time: level and filter both swell over most of a second.
        { "Slow Brass Layer",
          { "pads" },
          poly ({ S ("Volume", -2), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", pulse), S ("OscMix", 40), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 3),
                  S ("Filter1Envelope", 50), S ("FilterAttack", 900), S ("FilterDecay", 1500), S ("FilterSustain", 0.7),
                  S ("AmpAttack", 600), S ("AmpRelease", 900), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // A saw over a pulse an octave down, a soft resonance; the filter opens in a third of a second: horns for ballads.
        { "Soft Horn Chords",
          { "pads" },
          poly ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("OscMix", 45), S ("Filter1Cutoff", 450), S ("Filter1Resonance", 5), S ("Filter1Envelope", 50),
                  S ("FilterAttack", 300), S ("FilterDecay", 900), S ("FilterSustain", 0.5), S ("AmpAttack", 60),
                  S ("AmpRelease", 600), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Three detuned saws for the strings, a pulse an octave down for the horns, one filter shaping both.
        { "Strings and Horns",
          { "pads" },
          poly ({ S ("Volume", -5), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 20), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", pulse), S ("Osc2Octave", -1), S ("OscMix", 40), S ("Filter1Cutoff", 1200),
                  S ("Filter1Envelope", 25), S ("FilterAttack", 200), S ("FilterDecay", 1200), S ("FilterSustain", 0.5),
                  S ("AmpAttack", 120), S ("AmpRelease", 1000), S ("VibratoAmount", 5), S ("VibratoSpeed", 5.5),
                  S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Saws an octave up over oscillator 3's square an octave down, in a long hall.
        { "Cathedral Chords",
          { "pads" },
          poly ({ S ("Volume", -10), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc1Octave", 1),
                  S ("Osc2Octave", 1), S ("Osc2Fine", 8), S ("Osc3Waveform", pulse), S ("Osc3Octave", -1),
                  S ("Osc3Level", 70), S ("Filter1Cutoff", 5000), S ("AmpAttack", 150), S ("AmpRelease", 2000),
                  S ("ReverbState", 1), S ("ReverbMix", 45), S ("ReverbLength", 6) }) },

        // ---- Sweeps ----
        // A high-pass swept up and down every six seconds: chords that thin out and fill again.
        { "High-Pass Sweep",
          { "pads" },
          poly ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 9),
                  S ("Filter1Type", 1), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 2), S ("Lfo1Waveform", 1),
                  S ("Lfo1FreeRate", 0.16), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 40),
                  S ("AmpAttack", 100), S ("AmpRelease", 1200) }) },

        // A slow filter envelope from a low, squelchy resonance to wide open, and back on release.
        { "Resonant Rise",
          { "pads" },
          poly ({ S ("Volume", -12), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                  S ("Filter1Cutoff", 200), S ("Filter1Resonance", 13), S ("Filter1Envelope", 70),
                  S ("FilterAttack", 1800), S ("FilterDecay", 2000), S ("FilterSustain", 0.6),
                  S ("FilterRelease", 1200), S ("AmpAttack", 80), S ("AmpRelease", 1200) }) },

        // ---- Keys ----
        // A triangle and a sine two octaves up, cross-modulated: bright glassy chords.
        { "Glass Chords",
          { "keys" },
          poly ({ S ("Osc1Waveform", triangle), S ("Osc2Waveform", sine), S ("Osc2Octave", 2), S ("OscXMod", 30),
                  S ("OscMix", 30), S ("Filter1Cutoff", 7000), S ("AmpDecay", 1500), S ("AmpSustain", 0.4),
                  S ("AmpRelease", 800), S ("Filter2State", 1), S ("Filter2Cutoff", 40) }) },

        // Two triangles and a saw, gently detuned and closed half way: chords for a ballad.
        { "Warm Poly Chords",
          { "keys" },
          poly ({ S ("Volume", -10), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 12), S ("Osc1Waveform", triangle),
                  S ("Osc2Waveform", saw), S ("OscMix", 35), S ("Filter1Cutoff", 1100), S ("Filter1Resonance", 3),
                  S ("AmpAttack", 8), S ("AmpDecay", 2000), S ("AmpSustain", 0.7), S ("AmpRelease", 700) }) },
    };

    return pack;
}
