#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// The acid voice: one saw into a resonant low-pass that a fast envelope snaps open, sliding between
// overlapping notes; accents (hard notes) open the filter further.
std::vector<S> acid (std::initializer_list<S> sound)
{
    return over ({ S ("PolyMode", 0), S ("Glide", 50), S ("Osc1Waveform", 0.666667), S ("OscMix", 0),
                   S ("Filter1Cutoff", 250), S ("Filter1Resonance", 15), S ("Filter1Envelope", 55),
                   S ("FilterAttack", 0), S ("FilterDecay", 200), S ("FilterSustain", 0), S ("FilterRelease", 100),
                   S ("AmpAttack", 1), S ("AmpDecay", 300), S ("AmpSustain", 0.8), S ("AmpRelease", 60),
                   S ("VelocityFiltersLevel", 50), S ("VelocityAmpLevel", 15) },
                 sound);
}

// The acid voice run by the motion sequencer on the host's grid (sixteenths unless a sound says
// otherwise); `steps` are the sixteen step values.
std::vector<S> sequenced (std::initializer_list<S> sound, const std::vector<double>& steps)
{
    auto settings = over (acid ({ S ("MotionSeqState", 1), S ("MotionSeqMode", 1), S ("MotionSeqLength", 16),
                                  S ("MotionSeqStepsPerBeat", 2) }),
                          sound);
    return withSteps (settings, steps);
}

// The acid voice played by the arpeggiator in sixteenths over the held keys.
std::vector<S> arpeggiated (std::initializer_list<S> sound)
{
    return over (acid ({ S ("ArpeggiatorState", 1), S ("ArpeggiatorSyncMode", 2), S ("ArpeggiatorSyncRate", "1/16"),
                         S ("ArpeggiatorGate", 60) }),
                 sound);
}

// Pitch steps in semitones for a sequencer row of amount 50 on "Pitch" (one step unit is an octave).
constexpr double st (double semitones) { return semitones / 12.0; }
} // namespace

FactoryPack makeAcidWorksPack()
{
    FactoryPack pack { "Acid Works", "Acid Works",
                       "Acid lines and squelching resonance: sliding, accented basses and lines stepped by the "
                       "motion sequencer and the arpeggiator in time with the host.",
                       PackMark::none };

    pack.sounds = {
        // ---- played acid voices ----------------------------------------------------------------
        { "Squelch Saw",
          { "bass" },
          acid ({ S ("Volume", -2), S ("Filter1Resonance", 16), S ("Filter1Envelope", 60), S ("FilterDecay", 180) }) },

        { "Squelch Square",
          { "bass" },
          acid ({ S ("Volume", -16), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 300), S ("Filter1Resonance", 17),
                  S ("Filter1Envelope", 50), S ("FilterDecay", 220) }) },

        // A long filter decay: each note opens and closes slowly, like a rubber band.
        { "Rubber Acid",
          { "bass" },
          acid ({ S ("Volume", -6), S ("Filter1Cutoff", 180), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1),
                  S ("OscMix", 40), S ("Filter1Resonance", 18), S ("Filter1Envelope", 45), S ("FilterDecay", 600),
                  S ("Glide", 90) }) },

        // A very short, deep envelope: the filter only blips open at the start of the note.
        { "Snappy Acid",
          { "bass" },
          acid ({ S ("Volume", 4), S ("Osc1Waveform", 0.8), S ("Filter1Cutoff", 140), S ("Filter1Resonance", 16),
                  S ("Filter1Envelope", 75), S ("FilterDecay", 60), S ("AmpDecay", 250), S ("AmpSustain", 0.5) }) },

        // Near self-oscillating resonance with the filter driven hard: a loud, piercing line.
        { "Screaming Acid",
          { "bass", "lead" },
          acid ({ S ("Volume", -6), S ("Filter1Cutoff", 420), S ("Filter1Resonance", 21), S ("Filter1Envelope", 50),
                  S ("FilterDecay", 300), S ("PreFilter1Drive", 24), S ("Filter2State", 1), S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 25) }) },

        // A resonant band-pass in place of the low-pass: hollow and quacking, with no low end under it.
        { "Bandpass Quack",
          { "bass" },
          acid ({ S ("Volume", 11), S ("Filter1Type", 2), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 14),
                  S ("Filter1Envelope", 50), S ("FilterDecay", 250) }) },

        // A high-pass after the acid filter leaves only the squelch: for layering over a sub.
        { "Thin Acid",
          { "bass" },
          acid ({ S ("Volume", 2), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5), S ("Filter1Cutoff", 500),
                  S ("Filter1Resonance", 12), S ("Filter1Envelope", 45), S ("Filter2State", 1), S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 500), S ("Filter2Resonance", 0) }) },

        // A sine sub oscillator an octave down keeps the floor under the squelch.
        { "Sub Acid",
          { "bass" },
          acid ({ S ("Volume", -2), S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 80),
                  S ("Filter1Cutoff", 450), S ("Filter1Resonance", 13), S ("Filter1Envelope", 50) }) },

        { "Unison Acid",
          { "bass" },
          acid ({ S ("Volume", -1), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 20), S ("Filter1Cutoff", 800),
                  S ("Filter1Resonance", 8), S ("Filter1Envelope", 30), S ("FilterDecay", 300) }) },

        { "Detuned Acid",
          { "bass" },
          acid ({ S ("Volume", -6), S ("Osc2Waveform", 1), S ("Osc2Octave", -1), S ("Osc2Fine", 25), S ("OscMix", 50),
                  S ("Filter1Cutoff", 260), S ("Filter1Resonance", 14), S ("Filter1Envelope", 50) }) },

        // A square an octave up on oscillator 2 makes the squelch whistle.
        { "Octave Acid",
          { "bass" },
          acid ({ S ("Volume", -5), S ("Osc2Waveform", 1), S ("Osc2Octave", 2), S ("OscMix", 35),
                  S ("Filter1Cutoff", 350), S ("Filter1Resonance", 14), S ("Filter1Envelope", 45) }) },

        { "Fifth Acid",
          { "bass" },
          acid ({ S ("Volume", -6), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Tune", 7),
                  S ("Osc2Octave", 1), S ("OscMix", 40), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 10),
                  S ("Filter1Envelope", 30), S ("FilterDecay", 280) }) },

        // Oscillator 2 is hard-synced and its pitch falls with the modulation envelope: a tearing acid.
        { "Sync Acid",
          { "bass" },
          acid ({ S ("Volume", -9), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1), S ("Osc2Octave", 1),
                  S ("OscMix", 75), S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 45), S ("EnvAttack", 0),
                  S ("EnvDecay", 200), S ("EnvSustain", 0), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 12),
                  S ("Filter1Envelope", 35) }) },

        // The ring modulator against a detuned pulse: a metallic, talking acid.
        { "Ring Acid",
          { "bass" },
          acid ({ S ("Volume", -5), S ("Osc2Waveform", 1), S ("Osc2Tune", 5), S ("RingLevel", 70), S ("OscMix", 55),
                  S ("Filter1Cutoff", 400), S ("Filter1Resonance", 15), S ("Filter1Envelope", 40),
                  S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 25) }) },

        { "Crushed Acid",
          { "bass" },
          acid ({ S ("Volume", -9), S ("Filter1Cutoff", 300), S ("Filter1Resonance", 16), S ("BitCrusherState", 1),
                  S ("BitCrusherBitDepth", 4), S ("BitCrusherRate", 45) }) },

        // A dark, low-resonance acid with a dotted-eighth echo for dub-leaning grooves.
        { "Dub Acid",
          { "bass" },
          acid ({ S ("Volume", 1), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 150), S ("Filter1Resonance", 6),
                  S ("Filter1Envelope", 40), S ("FilterDecay", 350), S ("DelayState", 1), S ("DelaySyncTime", "3/16"),
                  S ("DelayFeedback", 35), S ("DelayMix", 22), S ("DelayLowPass", 2500) }) },

        // A bar-long LFO sweeps the cutoff under the envelope, so a repeated riff breathes over four beats.
        { "Slow Sweep Acid",
          { "bass" },
          acid ({ S ("Volume", 1), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 500), S ("Filter2State", 1),
                  S ("Filter2Type", 1), S ("Filter2Cutoff", 150), S ("Filter1Resonance", 17), S ("Filter1Envelope", 30),
                  S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1bar"), S ("Lfo1Waveform", 1),
                  S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 40) }) },

        { "Triplet Wobble Acid",
          { "bass" },
          acid ({ S ("Volume", -5), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 11),
                  S ("Filter1Envelope", 20), S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/12"),
                  S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 45) }) },

        { "Dark Acid",
          { "bass" },
          acid ({ S ("Volume", -10), S ("Filter1Cutoff", 80), S ("Filter1Resonance", 19), S ("Filter1Envelope", 40),
                  S ("FilterDecay", 400) }) },

        // The filter stays high and the envelope small: a bright, buzzing acid for busy mixes.
        { "Bright Acid",
          { "bass" },
          acid ({ S ("Volume", 0), S ("Filter1Cutoff", 2500), S ("Filter1Resonance", 14), S ("Filter1Envelope", 15),
                  S ("FilterDecay", 150) }) },

        // A narrow pulse whose width a slow LFO widens and narrows under the squelch.
        { "Pulse Width Acid",
          { "bass" },
          acid ({ S ("Volume", -3), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.2), S ("Lfo1FreeRate", 0.5),
                  S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 40),
                  S ("Filter1Cutoff", 280), S ("Filter1Resonance", 15), S ("Filter2State", 1), S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 25) }) },

        { "Noisy Acid",
          { "bass" },
          acid ({ S ("Volume", -8), S ("NoiseLevel", 30), S ("Filter1Cutoff", 350), S ("Filter1Resonance", 18),
                  S ("Filter1Envelope", 50), S ("FilterDecay", 160) }) },

        // A long slide between every pair of notes: the line bends rather than steps.
        { "Long Slide Acid",
          { "bass" },
          acid ({ S ("Volume", -7), S ("Glide", 320), S ("Osc1Waveform", 0.666667), S ("Filter1Cutoff", 350),
                  S ("Filter1Resonance", 18), S ("Filter1Envelope", 35), S ("FilterDecay", 450) }) },

        // Velocity alone opens the filter: soft notes are muffled, accents scream.
        { "Accent Acid",
          { "bass" },
          acid ({ S ("Volume", -9), S ("Filter1Cutoff", 110), S ("Osc1Waveform", 0.5), S ("Filter1Resonance", 19),
                  S ("Filter1Envelope", 70), S ("FilterDecay", 220), S ("VelocityFiltersLevel", 100),
                  S ("VelocityAmpLevel", 35) }) },

        // The filter envelope rises over 80 ms before it falls: every note says "wow".
        { "Wah Acid",
          { "bass" },
          acid ({ S ("Volume", -5), S ("Filter1Cutoff", 160), S ("Filter1Resonance", 16), S ("Filter1Envelope", 55),
                  S ("FilterAttack", 80), S ("FilterDecay", 300), S ("FilterSustain", 0.1) }) },

        // Two resonant low-passes in series, the second a fifth above the first: a thicker, vocal squelch.
        { "Double Filter Acid",
          { "bass" },
          acid ({ S ("Volume", -4), S ("Filter1Cutoff", 280), S ("Filter1Resonance", 12), S ("Filter2State", 1),
                  S ("Filter2Type", 0), S ("Filter2Cutoff", 900), S ("Filter2Resonance", 12),
                  S ("Filter2Envelope", 40) }) },

        // ---- motion sequencer lines ------------------------------------------------------------
        // A sixteen-step cutoff pattern on the sixteenth grid under a held note.
        { "Sixteenth Cutoff Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -3), S ("Filter1Cutoff", 220), S ("Filter1Resonance", 16),
                       S ("MotionSeqDestination1", "Filter1Cutoff"), S ("MotionSeqAmount1", 30) },
                     { 1, -0.6, 0.2, -0.8, 0.7, -0.4, 0.0, -0.9, 1, -0.3, 0.5, -0.7, 0.3, 0.8, -0.5, -0.2 }) },

        // The sequencer throws every few sixteenths up an octave, with the cutoff following.
        { "Octave Jumper",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -12), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 300), S ("Filter1Resonance", 14),
                       S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 15) },
                     { 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1 }) },

        // A minor riff from a single held key: root, minor third, fifth, seventh and octave.
        { "Minor Riff Sequence",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -5), S ("Glide", 30), S ("Filter1Cutoff", 260), S ("Filter1Resonance", 15),
                       S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 20) },
                     { st (0), st (0), st (12), st (0), st (3), st (0), st (7), st (10), st (0), st (0), st (12),
                       st (7), st (3), st (0), st (-2), st (12) }) },

        // Root, fifth and octave in a rolling pattern, square wave, with slides.
        { "Fifths Sequence",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -8), S ("Osc1Waveform", 1), S ("Glide", 70), S ("Filter1Cutoff", 200),
                       S ("Filter1Resonance", 13), S ("Filter1Envelope", 45), S ("MotionSeqDestination1", "Pitch"),
                       S ("MotionSeqAmount1", 50), S ("MotionSeqDestination2", "Filter1Cutoff"),
                       S ("MotionSeqAmount2", 15) },
                     { st (0), st (7), st (12), st (7), st (0), st (7), st (0), st (12), st (0), st (7), st (12),
                       st (-12), st (12), st (7), st (0), st (-5) }) },

        // Twelve steps on sixteenth triplets against the beat.
        { "Triplet Acid Sequence",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -2), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 350), S ("Filter1Resonance", 15),
                       S ("Filter1Envelope", 40), S ("FilterDecay", 120), S ("MotionSeqStepsPerBeat", 3),
                       S ("MotionSeqLength", 12), S ("MotionSeqDestination1", "Filter1Cutoff"),
                       S ("MotionSeqAmount1", 35), S ("MotionSeqDestination2", "Pitch"), S ("MotionSeqAmount2", 50) },
                     { 0.8, -0.5, -0.5, 0.4, -0.5, 0.9, -0.5, 0.2, -0.5, 1, 0.3, -0.5 }) },

        // Thirty-second steps on the level: the held note rolls and stutters.
        { "Stutter Rolls",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -4), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 10),
                       S ("Filter1Envelope", 20), S ("MotionSeqStepsPerBeat", 4), S ("MotionSeqDestination1", "Volume"),
                       S ("MotionSeqAmount1", 50), S ("MotionSeqDestination2", "Filter1Cutoff"),
                       S ("MotionSeqAmount2", 12) },
                     { 1, -1, 1, -1, 0.5, -1, -1, -1, 1, -1, 1, -1, 1, -1, 0.5, -1 }) },

        // The resonance, not the cutoff, is stepped: the squelch comes and goes on the grid.
        { "Resonance Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -4), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 8),
                       S ("Filter1Envelope", 30), S ("MotionSeqDestination1", "Filter1Res"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 10) },
                     { 1, 0, -0.5, 0.8, 0, -0.5, 1, 0, -0.5, 0.6, 0, 1, -0.5, 0.4, 0, 0.9 }) },

        // Cutoff steps with each sixteenth thrown left or right.
        { "Panned Acid Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -1), S ("Osc2Waveform", 1), S ("Osc2Octave", 1), S ("OscMix", 30),
                       S ("Filter1Cutoff", 300), S ("Filter1Resonance", 13), S ("Filter1Envelope", 35),
                       S ("MotionSeqDestination1", "Pan"), S ("MotionSeqAmount1", 70),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 25) },
                     { -1, 1, -0.5, 0.5, -1, 1, 0, 0.8, -1, 1, -0.5, 0.5, -0.8, 0.3, 1, -1 }) },

        // A three-step accent cycle against the sixteen-step bar: the accent drifts across the beat.
        { "Three Step Accents",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -2), S ("Osc1Octave", 1), S ("Filter1Cutoff", 300), S ("Filter1Resonance", 12),
                       S ("VelocityFiltersLevel", 20), S ("MotionSeqLength", 3),
                       S ("MotionSeqDestination1", "Filter1Cutoff"), S ("MotionSeqAmount1", 40),
                       S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 25) },
                     { 1, -0.6, -0.6 }) },

        // Eighth-note octave steps, up, home, down, home, with the cutoff following the register.
        { "Eighth Octave Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", 1), S ("Osc1Waveform", 1), S ("Filter2State", 1), S ("Filter2Type", 1),
                       S ("Filter2Cutoff", 200), S ("Filter1Cutoff", 800), S ("Filter1Resonance", 8),
                       S ("MotionSeqStepsPerBeat", 0), S ("MotionSeqLength", 4), S ("MotionSeqDestination1", "Pitch"),
                       S ("MotionSeqAmount1", 50), S ("MotionSeqDestination2", "Filter1Cutoff"),
                       S ("MotionSeqAmount2", 25) },
                     { 0, 1, 0, -1 }) },

        // The sequencer steps the waveform between sine-like and pulse, so the tone changes each sixteenth.
        { "Waveform Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -3), S ("Osc1Waveform", 0.333333), S ("Filter1Cutoff", 900),
                       S ("Filter1Resonance", 10), S ("Filter1Envelope", 25), S ("MotionSeqDestination1", "Osc1Wave"),
                       S ("MotionSeqAmount1", 65), S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 25) },
                     { 1, -0.5, 0.5, -0.5, 1, 0, -0.5, 0.5, 1, -0.5, 0.5, -0.5, 0.8, 0.2, -0.5, 0.6 }) },

        // Noise on the offbeats of the held bass, like a closed hat riding along.
        { "Noise Tick Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -2), S ("Filter1Cutoff", 260), S ("Filter1Resonance", 14),
                       S ("MotionSeqDestination1", "NoiseLevel"), S ("MotionSeqAmount1", 45),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 30) },
                     { 0, 0, 1, 0, 0, 0, 1, 0.3, 0, 0, 1, 0, 0, 0.3, 1, 0 }) },

        // The mix steps between the saw and a square an octave up, some steps silent: a two-register riff.
        { "Register Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -6), S ("Osc2Waveform", 1), S ("Osc2Octave", 1), S ("OscMix", 10),
                       S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 8), S ("VelocityFiltersLevel", 25),
                       S ("VelocityAmpLevel", 0), S ("MotionSeqDestination1", "OscMix"), S ("MotionSeqAmount1", 45),
                       S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 40) },
                     { 0, -1, 1, -1, 1, 0, -1, 1, 0, 1, -1, 0, 1, -1, 1, 1 }) },

        // A hard-synced oscillator 2 whose pitch the sequencer steps: tearing, vocal sixteenths.
        { "Sync Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -1), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1), S ("OscMix", 100),
                       S ("Filter1Cutoff", 5000), S ("Filter1Resonance", 4), S ("Filter2State", 1), S ("Filter2Type", 1),
                       S ("Filter2Cutoff", 25), S ("VelocityAmpLevel", 0), S ("VelocityFiltersLevel", 20),
                       S ("Filter1Envelope", 30), S ("MotionSeqDestination1", "Osc2Pitch"), S ("MotionSeqAmount1", 60),
                       S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 40) },
                     { 0, 0.6, 0.2, 1, 0, 0.8, 0.4, 0.1, 0, 1, 0.3, 0.7, 0, 0.5, 0.9, 0.2 }) },

        // A cutoff that climbs a bar long in sixteenths and then drops back.
        { "Rising Sixteenths",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", 6), S ("Osc1Waveform", 0.75), S ("Filter1Cutoff", 150), S ("Filter1Resonance", 14),
                       S ("VelocityFiltersLevel", 25), S ("Filter1Envelope", 35), S ("FilterDecay", 100),
                       S ("MotionSeqDestination1", "Filter1Cutoff"), S ("MotionSeqAmount1", 35) },
                     { -1, -0.85, -0.7, -0.55, -0.4, -0.25, -0.1, 0.05, 0.2, 0.35, 0.5, 0.65, 0.8, 0.95, 1, -1 }) },

        // Only the offbeat sixteenths sound: a pushing, syncopated line from one held key.
        { "Offbeat Gate",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -10), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1),
                       S ("OscMix", 45), S ("Filter1Cutoff", 450), S ("Filter1Resonance", 9),
                       S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50) },
                     { -1, -1, 1, -1, -1, 1, 1, -1, -1, -1, 1, -1, -1, 1, -1, 1 }) },

        // Eighth-note pitch steps in a major pattern, with the delay answering each step.
        { "Major Bounce Sequence",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -8), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 10),
                       S ("MotionSeqStepsPerBeat", 0), S ("MotionSeqLength", 8), S ("MotionSeqDestination1", "Pitch"),
                       S ("MotionSeqAmount1", 50), S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 30),
                       S ("DelayState", 1), S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 25), S ("DelayMix", 20) },
                     { st (0), st (12), st (4), st (7), st (0), st (12), st (9), st (7) }) },

        // A squelch that the sequencer climbs in semitones, opening as it rises: chromatic and tense.
        { "Chromatic Climb",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -4), S ("Filter1Cutoff", 280), S ("Filter1Resonance", 19), S ("Filter1Envelope", 40),
                       S ("MotionSeqLength", 8), S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 60) },
                     { st (0), st (1), st (2), st (3), st (4), st (3), st (2), st (1) }) },

        // Dotted-eighth cutoff accents against straight sixteenths on a square.
        { "Dotted Accent Steps",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -7), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 300), S ("Filter1Resonance", 14),
                       S ("VelocityFiltersLevel", 25), S ("MotionSeqDestination1", "Filter1Cutoff"),
                       S ("MotionSeqAmount1", 35), S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 25) },
                     { 1, -0.7, -0.7, 1, -0.7, -0.7, 1, -0.7, -0.7, 1, -0.7, -0.7, 1, -0.7, 0.4, -0.7 }) },

        // A driven band-pass sequence that only opens on the downbeats.
        { "Driven Downbeats",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", 5), S ("Filter1Type", 2), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 6),
                       S ("PreFilter1Drive", 22), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30),
                       S ("VelocityFiltersLevel", 20), S ("VelocityAmpLevel", 0),

                       S ("MotionSeqDestination1", "Filter1Cutoff"), S ("MotionSeqAmount1", 40) },
                     { 1, -0.4, -0.4, -0.4, 1, -0.4, -0.4, -0.4, 1, -0.4, -0.4, -0.4, 1, -0.4, 0.5, -0.4 }) },

        // Eighth-note triplet steps between two octaves, sub-heavy.
        { "Triplet Octave Bounce",
          { "bass", "sequence" },
          sequenced ({ S ("Volume", -11), S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 60),
                       S ("Filter1Cutoff", 320), S ("Filter1Resonance", 11), S ("MotionSeqStepsPerBeat", 1),
                       S ("MotionSeqLength", 6), S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 30) },
                     { 0, 1, 0, 0, 1, -1 }) },

        // ---- arpeggiated acid ------------------------------------------------------------------
        // Held chords become a rising sixteenth-note acid line.
        { "Acid Arp Up",
          { "arpeggiator", "bass" },
          arpeggiated ({ S ("Volume", -5), S ("ArpeggiatorPlayMode", 1), S ("ArpeggiatorOctaveRange", 2),
                         S ("Filter1Cutoff", 200), S ("Filter1Resonance", 16) }) },

        // Random order over two octaves, a square wave and long slides.
        { "Acid Arp Random",
          { "arpeggiator", "bass" },
          arpeggiated ({ S ("Volume", -8), S ("ArpeggiatorPlayMode", 4), S ("ArpeggiatorOctaveRange", 2),
                         S ("Osc1Waveform", 1), S ("Glide", 90), S ("Filter1Cutoff", 200), S ("Filter1Resonance", 14),
                         S ("Filter1Envelope", 60) }) },

        // Falling through the chord and the octave below in eighth-note triplets.
        { "Acid Arp Down",
          { "arpeggiator", "bass" },
          arpeggiated ({ S ("Volume", 2), S ("ArpeggiatorPlayMode", 2), S ("ArpeggiatorSyncRate", "1/12"),
                         S ("ArpeggiatorOctaveRange", 1), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 8),
                         S ("VelocityFiltersLevel", 25), S ("Filter2State", 1), S ("Filter2Type", 1),
                         S ("Filter2Cutoff", 300) }) },

        // Up and down with every note repeated: a rolling, doubled line.
        { "Acid Arp Doubles",
          { "arpeggiator", "bass" },
          arpeggiated ({ S ("Volume", -2), S ("ArpeggiatorPlayMode", 3), S ("ArpeggiatorRepeat", 2),
                         S ("ArpeggiatorGate", 35), S ("Osc2Waveform", 1), S ("Osc2Octave", 1), S ("OscMix", 35),
                         S ("Filter1Cutoff", 330), S ("Filter1Resonance", 15), S ("FilterDecay", 120) }) },

        // The chord in the order played, thirty-second notes, a quick bright squelch.
        { "Acid Arp Rapid",
          { "arpeggiator", "lead" },
          arpeggiated ({ S ("Volume", -1), S ("ArpeggiatorPlayMode", 0), S ("ArpeggiatorSyncRate", "1/32"),
                         S ("ArpeggiatorOctaveRange", 2), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 10),
                         S ("FilterDecay", 90), S ("DelayState", 1), S ("DelaySyncTime", "3/16"),
                         S ("DelayFeedback", 30), S ("DelayMix", 18) }) },

        // ---- chords and stabs ------------------------------------------------------------------
        // The acid filter on a polyphonic detuned pair: resonant chord stabs.
        { "Acid Chord Stab",
          { "keys" },
          acid ({ S ("Volume", -8), S ("PolyMode", 1), S ("Glide", 0), S ("Osc1Waveform", 1),
                  S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 9), S ("OscMix", 25), S ("Filter1Cutoff", 650),
                  S ("Filter1Resonance", 4), S ("VelocityFiltersLevel", 20), S ("Filter1Envelope", 12),
                  S ("FilterDecay", 250), S ("FilterSustain", 0.35), S ("AmpAttack", 6), S ("AmpDecay", 600),
                  S ("AmpSustain", 0.7), S ("AmpRelease", 200) }) },

        // Chords gated in sixteenths with the cutoff stepping: a resonant rhythm from one held chord.
        { "Acid Chord Steps",
          { "sequence", "keys" },
          sequenced ({ S ("Volume", -14), S ("PolyMode", 1), S ("Glide", 0), S ("Osc1Waveform", 1),
                       S ("Filter1Cutoff", 500), S ("Filter1Resonance", 13), S ("Filter1Envelope", 20),
                       S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50),
                       S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 25) },
                     { 1, -1, 0.5, 1, -1, 0.5, -1, 1, 1, -1, 0.5, 1, -1, 0.5, 1, -1 }) },

        // A squelching lead an octave up with vibrato on the mod wheel.
        { "Acid Lead",
          { "lead" },
          acid ({ S ("Volume", -4), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 7), S ("OscMix", 50),
                  S ("Filter1Cutoff", 700), S ("Filter1Resonance", 16), S ("Filter1Envelope", 40),
                  S ("FilterDecay", 400), S ("FilterSustain", 0.3), S ("Glide", 80), S ("VibratoSpeed", 5) }) },
    };

    return pack;
}
