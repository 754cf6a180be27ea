#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// A mono lead: sliding between overlapping notes, a quick attack, held at full level while the key is down.
std::vector<S> lead (std::initializer_list<S> sound)
{
    return over ({ S ("PolyMode", 0), S ("Glide", 40), S ("AmpAttack", 4), S ("AmpDecay", 200), S ("AmpSustain", 0.9),
                   S ("AmpRelease", 220), S ("FilterSustain", 0.5), S ("VelocityAmpLevel", 15) },
                 sound);
}

// A mono bass on oscillator 1, struck at once and let go quickly.
std::vector<S> bass (std::initializer_list<S> sound)
{
    return over ({ S ("PolyMode", 0), S ("OscMix", 0), S ("AmpAttack", 2), S ("AmpDecay", 300), S ("AmpSustain", 0.9),
                   S ("AmpRelease", 120), S ("FilterSustain", 0.3), S ("VelocityAmpLevel", 15) },
                 sound);
}

// Held chords stepped by the motion sequencer on the host's sixteenth grid; `steps` are the step values.
std::vector<S> steppedChords (std::initializer_list<S> sound, const std::vector<double>& steps)
{
    return withSteps (over ({ S ("PolyMode", 1), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 150),
                              S ("MotionSeqState", 1), S ("MotionSeqMode", 1), S ("MotionSeqLength", 16),
                              S ("MotionSeqStepsPerBeat", 2) },
                            sound),
                      steps);
}

// Held keys played by the arpeggiator on the host's grid as short, plucked notes.
std::vector<S> arpeggio (std::initializer_list<S> sound)
{
    return over ({ S ("PolyMode", 1), S ("ArpeggiatorState", 1), S ("ArpeggiatorSyncMode", 2),
                   S ("ArpeggiatorSyncRate", "1/16"), S ("ArpeggiatorGate", 60), S ("AmpAttack", 1),
                   S ("AmpDecay", 250), S ("AmpSustain", 0.3), S ("AmpRelease", 160), S ("FilterSustain", 0.2) },
                 sound);
}

// Pitch steps in semitones for a sequencer row of amount 50 on "Pitch" (one step unit is an octave).
constexpr double st (double semitones) { return semitones / 12.0; }
} // namespace

FactoryPack makeBankAPack()
{
    FactoryPack pack { "BANK A", "Bank A",
                       "The first maker bank: basses, leads and sequences that show the engine at work.",
                       PackMark::maker };

    pack.sounds = {
        // The sound every instance starts with: a mono saw-and-sub bass whose cutoff and level
        // follow a sixteen-step accent pattern on the host's sixteenth grid. The sub stays a
        // square: an off-centre pulse an octave down carries an offset that only a high-pass in
        // the sub's own band would take out.
        { "Bass sequence",
          { "bass", "sequence" },
          withSteps (
              {
                  S ("PolyMode", 0),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Octave", -1),
                  S ("OscMix", 25),
                  S ("PreFilter1Drive", 2),
                  S ("Filter1Cutoff", 380),
                  S ("Filter1Resonance", 6),
                  S ("Filter1Envelope", 40),
                  S ("FilterAttack", 0),
                  S ("FilterDecay", 170),
                  S ("FilterSustain", 0.12),
                  S ("FilterRelease", 140),
                  S ("AmpAttack", 1),
                  S ("AmpDecay", 450),
                  S ("AmpSustain", 0.8),
                  S ("AmpRelease", 90),
                  S ("VelocityFiltersLevel", 35),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqLength", 16),
                  S ("MotionSeqStepsPerBeat", 2),
                  S ("MotionSeqDestination1", "Filter1Cutoff"),
                  S ("MotionSeqAmount1", 25),
                  S ("MotionSeqDestination2", "Volume"),
                  S ("MotionSeqAmount2", 30),
              },
              { 0.6, -0.5, 0.1, -0.2, 0.45, -0.6, 0.25, 0.0, 0.7, -0.5, 0.15, -0.3, 0.5, 0.2, -0.6, 0.35 }) },

        { "Round Sub",
          { "bass" },
          {
              S ("PolyMode", 0),
              S ("Glide", 35),
              S ("Osc1Waveform", 0.12),
              S ("Osc1Octave", -1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 1200),
              S ("Filter1Resonance", -6),
              S ("Filter1Envelope", 12),
              S ("FilterDecay", 300),
              S ("FilterSustain", 0.5),
              S ("AmpAttack", 4),
              S ("AmpDecay", 250),
              S ("AmpSustain", 1),
              S ("AmpRelease", 140),
              S ("VelocityAmpLevel", 10),
              S ("Volume", -1),
          } },

        // Five cutoff offsets stepped on the sixteenth grid, so a riff of any other length shifts against them.
        { "Acid Line",
          { "bass", "sequence" },
          withSteps (
              {
                  S ("PolyMode", 0),
                  S ("Volume", -8),
                  S ("Glide", 70),
                  S ("Osc1Waveform", 1),
                  S ("OscMix", 0),
                  S ("Filter1Cutoff", 260),
                  S ("Filter1Resonance", 16),
                  S ("Filter1Envelope", 55),
                  S ("FilterDecay", 230),
                  S ("FilterSustain", 0),
                  S ("FilterRelease", 100),
                  S ("AmpAttack", 1),
                  S ("AmpDecay", 300),
                  S ("AmpSustain", 0.7),
                  S ("AmpRelease", 60),
                  S ("DriveState", 1),
                  S ("DriveGain", 14),
                  S ("DriveMix", 45),
                  S ("VelocityFiltersLevel", 60),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqLength", 5),
                  S ("MotionSeqDestination1", "Filter1Cutoff"),
                  S ("MotionSeqAmount1", 18),
              },
              { 0.2, 0.9, -0.3, 0.5, -0.1 }) },

        // Oscillator 2 is hard-synced; its pitch starts an octave up and falls as the modulation envelope decays.
        { "Sync Scream",
          { "lead" },
          {
              S ("PolyMode", 0),
              S ("Glide", 25),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.666667),
              S ("OscHardSync", 1),
              S ("Osc2Octave", 1),
              S ("Osc2Tune", 5),
              S ("OscMix", 70),
              S ("EnvDestination1", "Osc2Pitch"),
              S ("EnvAmount1", 50),
              S ("EnvAttack", 0),
              S ("EnvDecay", 700),
              S ("EnvSustain", 0.2),
              S ("EnvRelease", 300),
              S ("Filter1Cutoff", 6500),
              S ("Filter1Resonance", 0),
              S ("Filter1Envelope", 10),
              S ("AmpAttack", 3),
              S ("AmpDecay", 200),
              S ("AmpSustain", 0.9),
              S ("AmpRelease", 250),
              S ("DelayState", 1),
              S ("DelaySyncTime", "3/16"),
              S ("DelayFeedback", 30),
              S ("DelayMix", 22),
          } },

        { "Pulse Arp",
          { "arpeggiator" },
          {
              S ("PolyMode", 1),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/16"),
              S ("ArpeggiatorOctaveRange", 1),
              S ("ArpeggiatorGate", 55),
              S ("Osc1Waveform", 1),
              S ("Osc1SquareDuty", 0.3),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Fine", 8),
              S ("OscMix", 30),
              S ("Filter1Cutoff", 2000),
              S ("Filter1Resonance", 3),
              S ("Filter2State", 1),
              S ("Filter2Type", 1),
              S ("Filter2Cutoff", 30),
              S ("Filter1Envelope", 30),
              S ("FilterDecay", 180),
              S ("FilterSustain", 0.2),
              S ("AmpAttack", 1),
              S ("AmpDecay", 220),
              S ("AmpSustain", 0.35),
              S ("AmpRelease", 160),
              S ("DelayState", 1),
              S ("DelaySyncTime", "3/16"),
              S ("DelayFeedback", 35),
              S ("DelayMix", 25),
          } },

        { "Reese Growl",
          { "bass" },
          {
              S ("PolyMode", 0),
              S ("Volume", -2),
              S ("UnisonVoiceCount", 2),
              S ("UnisonDetune", 25),
              S ("Osc1Waveform", 0.666667),
              S ("Osc1Octave", -1),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Octave", -1),
              S ("Osc2Fine", -12),
              S ("OscMix", 50),
              S ("Filter1Cutoff", 600),
              S ("Filter1Resonance", 4),
              S ("Lfo1FreeRate", 0.3),
              S ("Lfo1Destination1", "Filter1Cutoff"),
              S ("Lfo1Amount1", 10),
              S ("DriveState", 1),
              S ("DriveGain", 8),
              S ("DriveMix", 30),
              S ("AmpAttack", 3),
              S ("AmpDecay", 500),
              S ("AmpSustain", 0.9),
              S ("AmpRelease", 120),
          } },

        { "Square Lead",
          { "lead" },
          {
              S ("PolyMode", 0),         S ("Volume", -4),           S ("Glide", 40),         S ("Osc1Waveform", 1),
              S ("Osc2Waveform", 1),     S ("Osc2SquareDuty", 0.3),  S ("Osc2Fine", 10),      S ("OscMix", 45),
              S ("Filter1Cutoff", 3500), S ("Filter1Resonance", 2),  S ("Filter2State", 1),   S ("Filter2Type", 1),
              S ("Filter2Cutoff", 30),   S ("AmpAttack", 5),         S ("AmpSustain", 0.9),   S ("AmpRelease", 200),
              S ("DelayState", 1),       S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 25), S ("DelayMix", 18),
          } },

        // Every other sixteenth drops the level to nothing: a rhythmic gate over held chords.
        { "Gated Chords",
          { "sequence", "keys" },
          withSteps (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 1),
                  S ("OscMix", 45),
                  S ("Filter1Cutoff", 2500),
                  S ("AmpAttack", 2),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 150),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqLength", 16),
                  S ("MotionSeqDestination1", "Volume"),
                  S ("MotionSeqAmount1", 50),
                  S ("MotionSeqDestination2", "Filter1Cutoff"),
                  S ("MotionSeqAmount2", 10),
              },
              { 0.6, -1, 0.3, -1, 0.6, -1, 0.3, 0.3, 0.6, -1, 0.3, -1, 0.6, 0.3, -1, 0.3 }) },

        // ---- leads -------------------------------------------------------------------------------
        { "Detuned Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 12),
                  S ("OscMix", 50), S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 6), S ("Filter1Envelope", 15),
                  S ("FilterDecay", 400) }) },

        // A near-sine with delayed vibrato: the modulation envelope fades the vibrato in on long notes.
        { "Whistle Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.1), S ("OscMix", 0), S ("Filter1Cutoff", 6000),
                  S ("VibratoSpeed", 5.5), S ("EnvDestination1", "VibratoAmount"), S ("EnvAmount1", 60),
                  S ("EnvAttack", 600), S ("EnvDecay", 100), S ("EnvSustain", 1), S ("Glide", 80) }) },

        // The pulse width swept by a slow triangle: a hollow, animated square lead.
        { "Pulse Width Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5), S ("OscMix", 0),
                  S ("Lfo1FreeRate", 1.2), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Osc1PW"),
                  S ("Lfo1Amount1", 40), S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 2), S ("Filter2State", 1),
                  S ("Filter2Type", 1), S ("Filter2Cutoff", 30) }) },

        // Ring modulation between two saws a fifth and an octave apart: a bell-edged, metallic lead.
        { "Ring Lead",
          { "lead" },
          lead ({ S ("Volume", 4), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 7),
                  S ("Osc2Fine", 35), S ("Osc2Octave", 1), S ("RingLevel", 80), S ("OscMix", 55),
                  S ("Filter1Cutoff", 5000), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30),
                  S ("AmpDecay", 800), S ("AmpSustain", 0.6) }) },

        // A long portamento between every note: the line slides like a theremin.
        { "Portamento Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 280), S ("Osc1Waveform", 0.5), S ("Osc2Waveform", 1),
                  S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 2200), S ("Filter1Resonance", 5),
                  S ("VibratoAmount", 15), S ("VibratoSpeed", 6) }) },

        { "Fifth Stack Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Tune", 7),
                  S ("OscMix", 45), S ("Filter1Cutoff", 2600), S ("Filter1Resonance", 6), S ("Filter1Envelope", 25),
                  S ("FilterDecay", 350) }) },

        // A square an octave over a saw: bright and reedy, cutting through a mix.
        { "Octave Square Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", 1),
                  S ("OscMix", 50), S ("Filter1Cutoff", 5000), S ("Filter1Resonance", -2) }) },

        // A narrow pulse through a band-pass: nasal, like a reed played hard.
        { "Nasal Reed Lead",
          { "lead" },
          lead ({ S ("Volume", 7), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.15), S ("OscMix", 0),
                  S ("Filter1Type", 2), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 5), S ("Filter1Envelope", 12),
                  S ("FilterDecay", 300), S ("AmpAttack", 12) }) },

        // A resonant low-pass snapped open on every note: the classic squealing solo voice.
        { "Resonant Solo",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("Filter1Cutoff", 900),
                  S ("Filter1Resonance", 14), S ("Filter1Envelope", 45), S ("FilterDecay", 500),
                  S ("FilterSustain", 0.3) }) },

        // A breathy triangle with noise and a soft attack, played like a flute.
        { "Breathy Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", 0.333333), S ("OscMix", 0), S ("NoiseLevel", 25),
                  S ("Filter1Cutoff", 2400), S ("Filter1Resonance", 3), S ("AmpAttack", 45), S ("AmpRelease", 300),
                  S ("VibratoAmount", 10), S ("VibratoSpeed", 5) }) },

        // The filter opens slowly after each attack: a brassy swell that rewards long notes.
        { "Brassy Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 7),
                  S ("OscMix", 50), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 2), S ("Filter1Envelope", 45),
                  S ("FilterAttack", 90), S ("FilterDecay", 600), S ("FilterSustain", 0.5), S ("AmpAttack", 20) }) },

        // Oscillator 1 bends oscillator 2 at audio rate, with an LFO moving the depth.
        { "Cross Mod Lead",
          { "lead", "experimental" },
          lead ({ S ("Volume", 0), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.666667), S ("OscXMod", 35),
                  S ("OscMix", 100), S ("Filter1Cutoff", 3500), S ("Filter1Resonance", 3), S ("Lfo1FreeRate", 0.4),
                  S ("Lfo1Destination1", "OscXMod"), S ("Lfo1Amount1", 25) }) },

        // A hard-clipped square-and-saw pair: a fuzzed guitar-like solo voice.
        { "Fuzz Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", -9),
                  S ("OscMix", 50), S ("Filter1Cutoff", 2000), S ("Filter1Resonance", 2), S ("DriveState", 1),
                  S ("DriveShape", 1), S ("DriveGain", 26), S ("DriveMix", 100), S ("DriveHighTone", -6),
                  S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 40) }) },

        // A band-pass swept by an eighth-note LFO: an automatic wah on every held note.
        { "Wah Lead",
          { "lead" },
          lead ({ S ("Volume", 5), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Fine", 6),
                  S ("OscMix", 50), S ("Filter1Type", 2), S ("Filter1Cutoff", 1100), S ("Filter1Resonance", 7),
                  S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/8"), S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 30) }) },

        // A quarter-width pulse with a fast, shallow vibrato: the bleep of an old game console.
        { "Chip Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 0), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.25), S ("OscMix", 0),
                  S ("Filter1Cutoff", 12000), S ("VibratoAmount", 20), S ("VibratoSpeed", 12), S ("Filter2State", 1),
                  S ("Filter2Type", 1), S ("Filter2Cutoff", 60), S ("AmpRelease", 80) }) },

        // The pitch falls a fifth into every note from above, like a bent string.
        { "Bent Note Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1),
                  S ("OscMix", 35), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", -30), S ("EnvAttack", 0),
                  S ("EnvDecay", 180), S ("EnvSustain", 0), S ("Filter1Cutoff", 3200), S ("Filter1Resonance", 4) }) },

        // A triangle-to-saw blend with a dotted echo: a soft lead for melodies in space.
        { "Echo Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", 0.45), S ("OscMix", 0), S ("Filter1Cutoff", 3000),
                  S ("DelayState", 1), S ("DelaySyncTime", "3/16"), S ("DelayFeedback", 45), S ("DelayMix", 35),
                  S ("ReverbState", 1), S ("ReverbMix", 20) }) },

        // A saw and a breath of noise through a band-pass: a sung, whistled vowel.
        { "Vowel Lead",
          { "lead" },
          lead ({ S ("Volume", 11), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("NoiseLevel", 15),
                  S ("Filter1Type", 2), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 7) }) },

        // ---- basses ------------------------------------------------------------------------------
        // A saw and a square an octave down through a driven, resonant low-pass: the fat, all-round analog
        // bass.
        { "Big Analog Bass",
          { "bass" },
          bass ({ S ("Volume", -10), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1),
                  S ("OscMix", 45), S ("Filter1Cutoff", 250), S ("Filter1Resonance", 10), S ("Filter1Envelope", 45),
                  S ("FilterDecay", 300), S ("PreFilter1Drive", 16) }) },

        // A short, resonant low-pass pluck that pops on every sixteenth.
        { "Funk Pluck Bass",
          { "bass" },
          bass ({ S ("Volume", 0), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("OscMix", 40),
                  S ("Filter1Cutoff", 300), S ("Filter1Resonance", 7), S ("Filter1Envelope", 40),
                  S ("FilterDecay", 110), S ("FilterSustain", 0), S ("AmpDecay", 400), S ("AmpSustain", 0.6) }) },

        // Oscillator 2 is synced and its pitch dives with the modulation envelope: a zapping electro bass.
        { "Electro Zap Bass",
          { "bass" },
          bass ({ S ("Volume", 0), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1),
                  S ("Osc2Octave", 2), S ("OscMix", 80), S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", -60),
                  S ("EnvAttack", 0), S ("EnvDecay", 120), S ("EnvSustain", 0), S ("Filter1Cutoff", 6000),
                  S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30) }) },

        // Detuned saws whose pitch swoops up into each note and whose width wobbles: a whirling rave bass.
        { "Whirling Bass",
          { "bass" },
          bass ({ S ("Volume", -2), S ("UnisonVoiceCount", 5), S ("UnisonDetune", 40), S ("Osc1Waveform", 0.8),
                  S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 2), S ("OscMix", 30), S ("EnvDestination1", "Pitch"),
                  S ("EnvAmount1", -25), S ("EnvAttack", 0), S ("EnvDecay", 90), S ("EnvSustain", 0),
                  S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 8), S ("Lfo1FreeRate", 5),
                  S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 30) }) },

        // A band-pass swells open over a quarter of a second: a bass that breathes in on long notes.
        { "Sweeping Bass",
          { "bass" },
          bass ({ S ("Volume", 6), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", -10),
                  S ("OscMix", 50), S ("Filter1Type", 2), S ("Filter1Cutoff", 110), S ("Filter1Resonance", 10),
                  S ("Filter1Envelope", 50), S ("FilterAttack", 250), S ("FilterDecay", 500),
                  S ("FilterSustain", 0.5) }) },

        // Two triangle voices spread across the stereo field by their phase: wide, chorused and soft.
        { "Chorus Bass",
          { "bass" },
          bass ({ S ("Volume", -2), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 12), S ("Osc1Waveform", 0.333333),
                  S ("Osc1StereoPhase", 90), S ("Filter1Cutoff", 5000), S ("Filter1Resonance", -3),
                  S ("Filter1Envelope", 15), S ("FilterDecay", 250) }) },

        // A plucked square whose partner two octaves up dies faster than the body: a stringy bass.
        { "Picked Octave Bass",
          { "bass" },
          bass ({ S ("Volume", 2), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 2),
                  S ("OscMix", 45), S ("EnvDestination1", "OscMix"), S ("EnvAmount1", -45), S ("EnvAttack", 0),
                  S ("EnvDecay", 150), S ("EnvSustain", 0), S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 3),
                  S ("AmpDecay", 500), S ("AmpSustain", 0.35) }) },

        // A notched saw with the notch tracking slowly down: a hollow, phased mid-bass.
        { "Hollow Notch Bass",
          { "bass" },
          bass ({ S ("Volume", 2), S ("Osc1Waveform", 0.666667), S ("Filter1Type", 3), S ("Filter1Cutoff", 900),
                  S ("Filter1Resonance", 4), S ("Filter1Envelope", -30), S ("FilterDecay", 700),
                  S ("FilterSustain", 0.2) }) },

        // ---- sequences and arpeggios ---------------------------------------------------------------
        // A syncopated volume pattern and a stepped filter over held chords: a pumping trance gate.
        { "Trance Gate",
          { "sequence", "pads" },
          steppedChords ({ S ("Volume", -17), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                           S ("Osc2Octave", 1), S ("OscMix", 50), S ("Filter1Cutoff", 3000),
                           S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50),
                           S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 12) },
                         { 1, 1, -1, 1, -1, 1, 1, -1, 1, -1, 1, 1, -1, 1, -1, -1 }) },

        // Chords chopped into thirty-second stutters with rests: a glitchy rhythm from one held chord.
        { "Stutter Chords",
          { "sequence", "keys" },
          steppedChords ({ S ("Volume", -17), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 1),
                           S ("OscMix", 35), S ("Filter1Cutoff", 2200), S ("Filter1Resonance", 4),
                           S ("MotionSeqStepsPerBeat", 4), S ("MotionSeqDestination1", "Volume"),
                           S ("MotionSeqAmount1", 50) },
                         { 1, -1, 1, -1, 1, -1, -1, -1, 1, 1, 1, 1, -1, -1, 1, -1 }) },

        // Eighth-note triplet gates with a falling cutoff: a shuffled pulse under held chords.
        { "Triplet Gate Chords",
          { "sequence", "keys" },
          steppedChords ({ S ("Volume", -16), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1), S ("Osc2Fine", 6),
                           S ("OscMix", 45), S ("Filter1Cutoff", 1600), S ("MotionSeqStepsPerBeat", 1),
                           S ("MotionSeqLength", 6), S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50),
                           S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 20) },
                         { 1, -1, 0.4, 1, 0.4, -1 }) },

        // The cutoff climbs in eighths over a two-bar cycle under a resonant chord.
        { "Filter Step Chords",
          { "sequence", "pads" },
          steppedChords ({ S ("Volume", -13), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                           S ("Osc2Fine", -8), S ("OscMix", 50), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 9),
                           S ("MotionSeqStepsPerBeat", 0), S ("MotionSeqDestination1", "Filter1Cutoff"),
                           S ("MotionSeqAmount1", 30) },
                         { -1, -0.5, 0, 0.5, 1, 0.5, 0, -0.5, -1, 0, 1, 0, -1, 0.5, 1, -0.5 }) },

        // Each sixteenth thrown to a side, with short decays so the chord ticks across the stereo field.
        { "Pan Step Chords",
          { "sequence", "keys" },
          steppedChords ({ S ("Volume", -6), S ("Osc1Waveform", 0.5), S ("OscMix", 0), S ("Filter1Cutoff", 2800),
                           S ("MotionSeqDestination1", "Pan"), S ("MotionSeqAmount1", 80),
                           S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 35) },
                         { -1, 1, -0.5, 0.5, -1, 1, 0, -0.3, 1, -1, 0.5, -0.5, 1, -1, 0.3, 0 }) },

        // A held note turned into a sequenced riff in fifths and octaves, on a sync-edged lead.
        { "Step Riff Lead",
          { "lead", "sequence" },
          withSteps (lead ({ S ("Volume", -2), S ("Glide", 20), S ("Osc1Waveform", 0.666667),
                             S ("Osc2Waveform", 0.666667), S ("OscHardSync", 1), S ("Osc2Tune", 7), S ("OscMix", 60),
                             S ("Filter1Cutoff", 3500), S ("Filter2State", 1), S ("Filter2Type", 1),
                             S ("Filter2Cutoff", 30), S ("MotionSeqState", 1), S ("MotionSeqMode", 1),
                             S ("MotionSeqLength", 8), S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 30) }),
                     { st (0), st (12), st (7), st (0), st (12), st (7), st (10), st (-12) }) },

        // The sequencer's randomness redraws a bright bleep pattern on every pass.
        { "Random Bleeps",
          { "sequence", "experimental" },
          withSteps (lead ({ S ("Volume", -7), S ("Glide", 0), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5),
                             S ("OscMix", 0), S ("Filter1Cutoff", 5000), S ("MotionSeqState", 1),
                             S ("MotionSeqMode", 1), S ("MotionSeqLength", 16), S ("MotionSeqRandomness", 60),
                             S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 50) }),
                     { st (0), -1, st (12), -1, st (7), st (0), -1, st (12), st (5), -1, st (0), st (7), -1, st (12),
                       st (3), -1 }) },

        // Oscillator 2's synced pitch stepped each sixteenth: a tearing, talking sequence from one note.
        { "Sync Step Sequence",
          { "sequence" },
          withSteps (lead ({ S ("Volume", 0), S ("Glide", 0), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                             S ("OscHardSync", 1), S ("OscMix", 100), S ("Filter1Cutoff", 4000), S ("Filter2State", 1),
                             S ("Filter2Type", 1), S ("Filter2Cutoff", 30), S ("MotionSeqState", 1),
                             S ("MotionSeqMode", 1), S ("MotionSeqLength", 16),
                             S ("MotionSeqDestination1", "Osc2Pitch"), S ("MotionSeqAmount1", 70),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 35) }),
                     { 0, 0.5, 0.9, 0.2, 0.7, -0.8, 0.4, 1, 0, 0.6, -0.8, 0.3, 0.9, 0.1, 0.5, -0.8 }) },

        // A mono bass riff from one held key: root, octave and minor seventh in rolling sixteenths.
        { "Rolling Octave Bass",
          { "bass", "sequence" },
          withSteps (bass ({ S ("Volume", -7), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1),
                             S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 700),
                             S ("Filter1Resonance", 5), S ("MotionSeqState", 1), S ("MotionSeqMode", 1),
                             S ("MotionSeqLength", 16), S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 40) }),
                     { st (0), st (12), st (0), -1, st (0), st (12), st (10), -1, st (0), st (12), st (0), st (7), -1,
                       st (12), st (10), st (7) }) },

        // Sixteenth notes up through the chord and the octave above, on a clean pluck.
        { "Rising Pluck Arp",
          { "arpeggiator" },
          arpeggio ({ S ("Volume", 2), S ("ArpeggiatorPlayMode", 1), S ("ArpeggiatorOctaveRange", 1),
                      S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("Filter1Cutoff", 1200),
                      S ("Filter1Resonance", 4), S ("Filter1Envelope", 35), S ("FilterDecay", 150) }) },

        // Falling through the chord in eighth-note triplets over two octaves, a soft triangle.
        { "Falling Triplet Arp",
          { "arpeggiator" },
          arpeggio ({ S ("Volume", 1), S ("ArpeggiatorPlayMode", 2), S ("ArpeggiatorSyncRate", "1/12"),
                      S ("ArpeggiatorOctaveRange", 2), S ("Osc1Waveform", 0.333333), S ("OscMix", 0),
                      S ("Filter1Cutoff", 5000), S ("AmpDecay", 400), S ("AmpSustain", 0.2) }) },

        // Random notes of the chord as ringing bells, with a long echo.
        { "Random Bell Arp",
          { "arpeggiator", "keys" },
          arpeggio ({ S ("Volume", -4), S ("ArpeggiatorPlayMode", 4), S ("ArpeggiatorOctaveRange", 1),
                      S ("Osc1Waveform", 0), S ("Osc2Waveform", 0), S ("Osc2Tune", 7), S ("Osc2Octave", 1),
                      S ("RingLevel", 90), S ("OscMix", 50), S ("Filter1Cutoff", 9000), S ("AmpDecay", 600),
                      S ("AmpSustain", 0), S ("AmpRelease", 500), S ("DelayState", 1), S ("DelaySyncTime", "3/16"),
                      S ("DelayFeedback", 40), S ("DelayMix", 28) }) },

        // Up and down the chord in eighths on a resonant saw: a sequencer-style line from a held chord.
        { "Up Down Saw Arp",
          { "arpeggiator" },
          arpeggio ({ S ("Volume", -3), S ("ArpeggiatorPlayMode", 3), S ("ArpeggiatorSyncRate", "1/8"),
                      S ("ArpeggiatorOctaveRange", 1), S ("ArpeggiatorGate", 80), S ("Osc1Waveform", 0.666667),
                      S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1), S ("OscMix", 40), S ("Filter1Cutoff", 500),
                      S ("Filter1Resonance", 12), S ("Filter1Envelope", 40), S ("FilterDecay", 220) }) },

        // The chord in the order played, each note struck twice, a narrow pulse with echoes.
        { "Double Tap Arp",
          { "arpeggiator" },
          arpeggio ({ S ("Volume", 1), S ("ArpeggiatorPlayMode", 0), S ("ArpeggiatorRepeat", 2),
                      S ("ArpeggiatorGate", 40), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.3), S ("OscMix", 0),
                      S ("Filter1Cutoff", 3000), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 80),
                      S ("DelayState", 1), S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 30), S ("DelayMix", 22) }) },

        // A mono sixteenth arpeggio over three octaves that slides between its notes.
        { "Gliding Mono Arp",
          { "arpeggiator", "lead" },
          arpeggio ({ S ("Volume", -4), S ("PolyMode", 0), S ("Glide", 45), S ("ArpeggiatorPlayMode", 1),
                      S ("ArpeggiatorOctaveRange", 2), S ("ArpeggiatorGate", 95), S ("Osc1Waveform", 1),
                      S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1), S ("OscMix", 50), S ("Filter1Cutoff", 1800),
                      S ("Filter1Resonance", 6), S ("AmpSustain", 0.8) }) },

        // Thirty-second notes up through the chord, bright and short: a shimmering run.
        { "Fast Glass Arp",
          { "arpeggiator", "keys" },
          arpeggio ({ S ("Volume", -1), S ("ArpeggiatorPlayMode", 1), S ("ArpeggiatorSyncRate", "1/32"),
                      S ("ArpeggiatorOctaveRange", 2), S ("ArpeggiatorGate", 45), S ("Osc1Waveform", 0.2),
                      S ("Osc2Waveform", 0), S ("Osc2Octave", 2), S ("OscMix", 30), S ("Filter1Cutoff", 8000),
                      S ("AmpDecay", 120), S ("AmpSustain", 0), S ("ReverbState", 1), S ("ReverbMix", 25) }) },

        // Noise bursts on the offbeats over a held bass note: a built-in hat pattern.
        { "Noise Step Groove",
          { "sequence", "bass" },
          withSteps (bass ({ S ("Volume", 1), S ("Osc1Waveform", 0.333333), S ("Filter1Cutoff", 4000),
                             S ("MotionSeqState", 1), S ("MotionSeqMode", 1), S ("MotionSeqLength", 8),
                             S ("MotionSeqDestination1", "NoiseLevel"), S ("MotionSeqAmount1", 70),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 30) }),
                     { -1, 0, 1, 0, -1, 0, 1, 0.5 }) },

        // Chords with no sustain retriggered by a volume pattern: plucked stabs on the grid.
        { "Pluck Step Chords",
          { "sequence", "keys" },
          steppedChords ({ S ("Volume", -11), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", 1),
                           S ("OscMix", 30), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 6),
                           S ("MotionSeqDestination1", "Volume"), S ("MotionSeqAmount1", 50),
                           S ("MotionSeqDestination2", "Filter1Cutoff"), S ("MotionSeqAmount2", 30) },
                         { 1, -1, -1, 0.6, -1, -1, 1, -1, -1, 0.6, -1, 1, -1, -1, 0.6, -1 }) },

        // Two triangles an octave and a fifth apart: a pure, organ-like solo voice.
        { "Octave Fifth Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 7),
                  S ("Osc2Octave", 1), S ("OscMix", 40), S ("Filter1Cutoff", 8000), S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5) }) },

        // A sine an octave up that glides slowly and echoes: a high, floating line.
        { "Sine Glide Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Glide", 160), S ("Osc1Waveform", 0), S ("Osc1Octave", 1), S ("OscMix", 0),
                  S ("Filter1Cutoff", 6000), S ("AmpAttack", 10), S ("DelayState", 1), S ("DelaySyncTime", "1/4"),
                  S ("DelayFeedback", 35), S ("DelayMix", 25) }) },

        // Ring-modulated pitch steps in fourths and fifths: a clanging, metallic riff from one held key.
        { "Ring Step Sequence",
          { "sequence", "experimental" },
          withSteps (lead ({ S ("Volume", -3), S ("Glide", 0), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1),
                             S ("Osc2Tune", 5), S ("RingLevel", 90), S ("OscMix", 60), S ("Filter1Cutoff", 6000),
                             S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30),
                             S ("MotionSeqState", 1), S ("MotionSeqMode", 1), S ("MotionSeqLength", 8),
                             S ("MotionSeqDestination1", "Pitch"), S ("MotionSeqAmount1", 50),
                             S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 40) }),
                     { st (0), -1, st (5), st (7), -1, st (12), st (7), -1 }) },

        // Sixteenth-note triplets up and down three octaves of the chord on a hollow square.
        { "Triplet Square Arp",
          { "arpeggiator" },
          arpeggio ({ S ("Volume", -3), S ("ArpeggiatorPlayMode", 3), S ("ArpeggiatorSyncRate", "1/24"),
                      S ("ArpeggiatorOctaveRange", 3), S ("Osc1Waveform", 1), S ("OscMix", 0), S ("Filter1Cutoff", 2500),
                      S ("Filter1Resonance", 3), S ("AmpDecay", 150), S ("AmpSustain", 0.1) }) },
    };

    return pack;
}
