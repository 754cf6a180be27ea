#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// What every lead here shares: one voice with a short glide, oscillator 1 alone, a fast attack,
// a filter envelope that falls to half and the mod wheel's vibrato at a singer's rate.
std::vector<S> lead (std::initializer_list<S> changes)
{
    return over (
        {
            S ("PolyMode", 0),
            S ("Glide", 40),
            S ("OscMix", 0),
            S ("AmpAttack", 3),
            S ("AmpDecay", 300),
            S ("AmpSustain", 0.9),
            S ("AmpRelease", 220),
            S ("FilterDecay", 400),
            S ("FilterSustain", 0.5),
            S ("VibratoSpeed", 5.5),
        },
        changes);
}

constexpr double sine = 0.0, triangle = 0.333333, saw = 0.666667, pulse = 1.0;
} // namespace

FactoryPack makeLeadLinesPack()
{
    FactoryPack pack {
        "Lead Lines", "Lead Lines",
        "Mono leads to play a melody on: saws, squares and sines, glide, hard sync, unison and solo voices.",
        PackMark::none
    };

    pack.sounds = {
        // Saws
        { "Classic Saw Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Osc1Waveform", saw), S ("Filter1Cutoff", 2600), S ("Filter1Resonance", 2),
                  S ("Filter1Envelope", 18) }) },

        { "Dark Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", saw), S ("Filter1Cutoff", 450), S ("Filter1Resonance", 14) }) },

        // A sharp filter spike on every note that falls to a dull sustain.
        { "Pluck Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("OscMix", 35), S ("Filter1Cutoff", 250), S ("Filter1Resonance", 6), S ("Filter1Envelope", 50),
                  S ("FilterDecay", 160), S ("FilterSustain", 0.15), S ("AmpDecay", 600), S ("AmpSustain", 0.7) }) },

        { "Resonant Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", saw), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 15),
                  S ("Filter1Envelope", 25), S ("FilterDecay", 300), S ("FilterSustain", 0.3) }) },

        // Oscillator 2 an octave above oscillator 1, both saws: a bright organ-like doubling.
        { "Octave Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("Osc2Fine", 4), S ("OscMix", 45), S ("Filter1Cutoff", 4200) }) },

        // Oscillator 2 a fifth above: every note plays its own power chord.
        { "Fifth Lead",
          { "lead" },
          lead ({ S ("Volume", -4), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Tune", 7),
                  S ("OscMix", 45), S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 6), S ("Filter1Envelope", 15) }) },

        { "Supersaw Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("UnisonVoiceCount", 6), S ("UnisonDetune", 40), S ("Osc1Waveform", saw),
                  S ("Osc1StereoPhase", 90), S ("Filter1Cutoff", 7000), S ("Filter1Resonance", -6),
                  S ("ReverbState", 1), S ("ReverbMix", 18) }) },

        // One saw under an octave-down saw, slightly detuned: a thick lead low in the register.
        { "Low Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", saw), S ("Osc1Octave", -1), S ("Osc2Waveform", saw),
                  S ("Osc2Octave", -1), S ("Osc2Fine", -9), S ("OscMix", 50), S ("Filter1Cutoff", 1600),
                  S ("Filter1Envelope", 20) }) },

        { "Driven Saw Lead",
          { "lead" },
          lead ({ S ("Volume", -8), S ("Osc1Waveform", saw), S ("PreFilter1Drive", 18), S ("Filter1Cutoff", 2200),
                  S ("Filter1Resonance", 8), S ("Filter1Envelope", 15) }) },

        // Squares and pulses
        { "Hollow Square Lead",
          { "lead" },
          lead ({ S ("Volume", -4), S ("Osc1Waveform", pulse), S ("Filter1Cutoff", 2400), S ("Filter1Resonance", 0) }) },

        { "Thin Pulse Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.2), S ("Filter1Cutoff", 6000),
                  S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 250) }) },

        // Both pulse widths swept by a slow triangle, out of step with each other.
        { "Pulse Width Solo",
          { "lead" },
          lead ({ S ("Volume", -4), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Fine", 6),
                  S ("OscMix", 50), S ("Filter1Cutoff", 3200), S ("Lfo1Waveform", 1), S ("Lfo1FreeRate", 0.7),
                  S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 35), S ("Lfo1Destination2", "Osc2PW"),
                  S ("Lfo1Amount2", -35) }) },

        // A bare eighth-wave pulse over a square an octave down, only their offset filtered out,
        // blipping down into each note, with a fast vibrato: a game console's two voices as one.
        { "Chip Solo",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 0), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.125),
                  S ("Osc2Waveform", pulse), S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 60), S ("AmpAttack", 1), S ("AmpRelease", 60), S ("EnvDestination1", "Pitch"),
                  S ("EnvAmount1", 25), S ("EnvAttack", 0), S ("EnvDecay", 50), S ("EnvSustain", 0),
                  S ("VibratoSpeed", 9), S ("VibratoAmount", 25) }) },

        { "Detuned Square Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 22), S ("Osc1Waveform", pulse), S ("Filter1Cutoff", 1100),
                  S ("Filter1Resonance", 8), S ("Filter1Envelope", 20) }) },

        // Two squares an octave apart with a little resonance: hollow and bright at once.
        { "Square Octave Lead",
          { "lead" },
          lead ({ S ("Volume", -4), S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 4) }) },

        // Sines and triangles
        { "Sine Whistle",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", sine), S ("Osc1Octave", 1), S ("Filter1State", 0),
                  S ("AmpAttack", 25), S ("VibratoSpeed", 6), S ("VibratoAmount", 18) }) },

        // A sine with a quieter sine an octave up, breath noise and a slow onset.
        { "Soft Flute",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", sine), S ("Osc2Waveform", sine), S ("Osc2Octave", 1),
                  S ("OscMix", 20), S ("NoiseLevel", 22), S ("Filter1Cutoff", 4500), S ("Filter1Resonance", -6),
                  S ("AmpAttack", 45), S ("AmpRelease", 160), S ("VibratoSpeed", 5), S ("EnvAttack", 700),
                  S ("EnvSustain", 1), S ("EnvDestination1", "VibratoAmount"), S ("EnvAmount1", 40) }) },

        // Sine and a lot of breath, with a short chiff of filter at each note: blown pipes.
        { "Pan Pipe",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", sine), S ("NoiseLevel", 35), S ("Filter1Cutoff", 1500),
                  S ("Filter1Resonance", 2), S ("Filter1Envelope", 12), S ("FilterDecay", 120), S ("FilterSustain", 0),
                  S ("AmpAttack", 18), S ("AmpRelease", 300), S ("ReverbState", 1), S ("ReverbMix", 25) }) },

        { "Ocarina",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Osc1Waveform", 0.15), S ("Osc2Waveform", sine), S ("Osc2Octave", 1),
                  S ("OscMix", 20), S ("Filter1Cutoff", 1800), S ("AmpAttack", 30), S ("VibratoSpeed", 4.5),
                  S ("VibratoAmount", 12) }) },

        // A pure sine with a long slide between notes and a deep, slow vibrato.
        { "Theremin",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 320), S ("Osc1Waveform", sine), S ("Filter1State", 0),
                  S ("AmpAttack", 80), S ("AmpRelease", 400), S ("VibratoSpeed", 6.5), S ("VibratoAmount", 35),
                  S ("ReverbState", 1), S ("ReverbMix", 22) }) },

        { "Triangle Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Glide", 60), S ("Osc1Waveform", triangle), S ("Osc2Waveform", triangle),
                  S ("Osc2Octave", -1), S ("OscMix", 35), S ("Filter1Cutoff", 5000), S ("DelayState", 1),
                  S ("DelaySyncTime", "1/8"), S ("DelayFeedback", 25), S ("DelayMix", 20) }) },

        // Hard sync, ring and cross modulation
        // Oscillator 2 synced to oscillator 1 an octave and a fourth above: a fixed, biting sync tone.
        { "Hard Sync Lead",
          { "lead" },
          lead ({ S ("Volume", 2), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", saw), S ("OscHardSync", 1), S ("Osc2Octave", 1), S ("Osc2Tune", 5),
                  S ("OscMix", 85), S ("Filter1Cutoff", 6000) }) },

        // A slow triangle LFO sweeps the synced oscillator's pitch: the tone talks while it holds.
        { "Sync Sweep Lead",
          { "lead" },
          lead ({ S ("Volume", 2), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", saw), S ("OscHardSync", 1), S ("Osc2Tune", 9), S ("OscMix", 100),
                  S ("Filter1Cutoff", 5000), S ("Lfo1Waveform", 1), S ("Lfo1FreeRate", 0.8),
                  S ("Lfo1Destination1", "Osc2Pitch"), S ("Lfo1Amount1", 60) }) },

        // The synced oscillator's pitch drops a fifth at each note's start: the classic sync "yelp".
        { "Sync Yelp",
          { "lead" },
          lead ({ S ("Volume", -4), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", pulse),
                  S ("Osc2Waveform", pulse), S ("OscHardSync", 1), S ("Osc2Tune", 3), S ("OscMix", 80),
                  S ("Filter1Cutoff", 4500), S ("Filter1Resonance", 3), S ("EnvAttack", 0), S ("EnvDecay", 250),
                  S ("EnvSustain", 0), S ("EnvDestination1", "Osc2Pitch"), S ("EnvAmount1", 70) }) },

        { "Ring Mod Lead",
          { "lead", "experimental" },
          lead ({ S ("Volume", 0), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", triangle),
                  S ("Osc2Waveform", sine), S ("Osc2Tune", 7), S ("Osc2Octave", 1), S ("RingLevel", 100),
                  S ("OscMix", 80), S ("Filter1Cutoff", 6000) }) },

        // Oscillator 1 bends oscillator 2's pitch at audio rate: a growling, bell-edged tone.
        { "Cross Mod Solo",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Osc1Waveform", sine), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscXMod", 45), S ("OscMix", 100), S ("Filter1Cutoff", 3000), S ("Filter1Envelope", 20) }) },

        // Sines in a ring with a falling cross modulation: glassy, struck and then singing.
        { "Glass Lead",
          { "lead" },
          lead ({ S ("Volume", -8), S ("Osc1Waveform", sine), S ("Osc2Waveform", sine), S ("Osc2Octave", 1),
                  S ("Osc2Tune", 7), S ("RingLevel", 40), S ("OscMix", 50), S ("Filter1State", 0), S ("EnvAttack", 0),
                  S ("EnvDecay", 400), S ("EnvSustain", 0.1), S ("EnvDestination1", "OscXMod"), S ("EnvAmount1", 60),
                  S ("DelayState", 1), S ("DelaySyncTime", "3/16"), S ("DelayFeedback", 30), S ("DelayMix", 20) }) },

        // Sync and ring together: a hard, metallic edge.
        { "Metal Sync Lead",
          { "lead", "experimental" },
          lead ({ S ("Volume", 0), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", pulse),
                  S ("Osc1SquareDuty", 0.3), S ("Osc2Waveform", saw), S ("OscHardSync", 1), S ("Osc2Octave", 1),
                  S ("Osc2Tune", 10), S ("RingLevel", 50), S ("OscMix", 70), S ("Filter1Cutoff", 3500),
                  S ("Filter1Resonance", 6) }) },

        // Unison and detuned
        { "Wide Unison Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("UnisonVoiceCount", 4), S ("UnisonDetune", 18), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", pulse), S ("Osc2Octave", -1), S ("OscMix", 35), S ("Osc1StereoPhase", 120),
                  S ("Osc2StereoPhase", -120), S ("Filter1Cutoff", 2800), S ("Filter1Resonance", 5),
                  S ("Filter1Envelope", 15) }) },

        { "Unison Sync Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("UnisonVoiceCount", 4),
                  S ("UnisonDetune", 25), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                  S ("Osc2Tune", 12), S ("OscMix", 90), S ("Filter1Cutoff", 4000), S ("EnvAttack", 0),
                  S ("EnvDecay", 600), S ("EnvSustain", 0.2), S ("EnvDestination1", "Osc2Pitch"),
                  S ("EnvAmount1", 25) }) },

        // Filter types
        // A resonant band-pass around the voice's vowel range.
        { "Vowel Solo",
          { "lead" },
          lead ({ S ("Volume", 6), S ("Osc1Waveform", saw), S ("PreFilter1Drive", 12), S ("Filter1Type", 2),
                  S ("Filter1Cutoff", 900), S ("Filter1Resonance", 10), S ("Lfo1Waveform", 0), S ("Lfo1FreeRate", 0.4),
                  S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 18), S ("VibratoAmount", 10) }) },

        // A notch sweeps through a bright saw: a phaser-like hollow that moves.
        { "Notch Sweep Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscMix", 30), S ("Filter1Type", 3), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 6),
                  S ("Lfo1Waveform", 1), S ("Lfo1FreeRate", 0.3), S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 40) }) },

        // High-pass only: the buzz of a thin reed without its body.
        { "Nasal Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.3), S ("Filter1Type", 1),
                  S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4), S ("DriveState", 1), S ("DriveGain", 10),
                  S ("DriveMix", 100) }) },

        // Low-pass into a high-pass: a narrow band that opens with each note.
        { "Telephone Lead",
          { "lead" },
          lead ({ S ("Volume", 2), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("OscMix", 40),
                  S ("PreFilter1Drive", 8), S ("Filter1Cutoff", 2600), S ("Filter1Resonance", 4), S ("Filter2State", 1),
                  S ("Filter2Type", 1), S ("Filter2Cutoff", 1100), S ("Filter2Resonance", 3), S ("DriveState", 1),
                  S ("DriveGain", 10), S ("DriveMix", 40) }) },

        // Glide
        { "Portamento Solo",
          { "lead" },
          lead ({ S ("Volume", 0), S ("Glide", 160), S ("Osc1Waveform", 0.8), S ("PreFilter1Drive", 10),
                  S ("Filter1Cutoff", 3300), S ("Filter1Resonance", 5), S ("VibratoAmount", 8) }) },

        // A long, slow slide on a saw and square an octave apart, with a wide echo.
        { "Long Slide Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 420), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse),
                  S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 9),
                  S ("DelayState", 1), S ("DelaySyncTime", "1/4"), S ("DelayFeedback", 35), S ("DelayMix", 25) }) },

        // Envelope shapes
        // The filter opens slowly and closes again on every note: an automatic wah.
        { "Wah Solo",
          { "lead" },
          lead ({ S ("Volume", -9), S ("Osc1Waveform", pulse), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 14),
                  S ("Filter1Envelope", 45), S ("FilterAttack", 90), S ("FilterDecay", 250), S ("FilterSustain", 0.1) }) },

        // The amp swells in over a quarter second.
        { "Swell Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Osc1Waveform", 0.5), S ("Osc2Waveform", saw), S ("Osc2Fine", 10),
                  S ("OscMix", 40), S ("AmpAttack", 260), S ("Filter1Cutoff", 1400), S ("Filter1Envelope", 30),
                  S ("FilterAttack", 300), S ("FilterSustain", 1), S ("ReverbState", 1), S ("ReverbMix", 25) }) },

        // Noise, drive and crushing
        { "Breathy Solo",
          { "lead" },
          lead ({ S ("Volume", 0), S ("Osc1Waveform", 0.45), S ("NoiseLevel", 40), S ("Filter1Cutoff", 2000),
                  S ("Filter1Resonance", 2), S ("AmpAttack", 20), S ("VibratoAmount", 8) }) },

        { "Fuzz Solo",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", pulse),
                  S ("Osc1SquareDuty", 0.45), S ("Osc2Waveform", saw), S ("Osc2Fine", -8), S ("OscMix", 40),
                  S ("PreFilter1Drive", 28), S ("Filter1Cutoff", 1200), S ("DriveState", 1), S ("DriveGain", 30),
                  S ("DriveShape", 1), S ("DriveMix", 80), S ("DriveLowTone", -6) }) },

        { "Lo-Fi Lead",
          { "lead" },
          lead ({ S ("Volume", 0), S ("Osc1Waveform", triangle), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("OscMix", 30), S ("Filter1Cutoff", 6000), S ("BitCrusherState", 1), S ("BitCrusherBitDepth", 4),
                  S ("BitCrusherRate", 35) }) },

        { "High Square Lead",
          { "lead" },
          lead ({ S ("Volume", -1), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Glide", 25),
                  S ("Osc1Waveform", pulse), S ("Osc1Octave", 1), S ("Osc1SquareDuty", 0.2), S ("Filter1Cutoff", 7000),
                  S ("Filter1Resonance", 2), S ("VibratoAmount", 6), S ("DelayState", 1), S ("DelaySyncTime", "3/16"),
                  S ("DelayFeedback", 40), S ("DelayMix", 28) }) },

        // Solo voices
        // A bowed string: a slow saw onset, a bright band and a vibrato that arrives once the note settles.
        { "Violin Solo",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Glide", 60), S ("Osc1Waveform", saw), S ("Osc2Waveform", 0.8), S ("Osc2Fine", 5),
                  S ("OscMix", 40), S ("Filter1Cutoff", 4500), S ("Filter1Resonance", 2), S ("AmpAttack", 70),
                  S ("AmpRelease", 260), S ("VibratoSpeed", 5.5), S ("EnvAttack", 600), S ("EnvSustain", 1),
                  S ("EnvDestination1", "VibratoAmount"), S ("EnvAmount1", 45), S ("ReverbState", 1),
                  S ("ReverbMix", 20) }) },

        // A square's odd harmonics through a soft filter, as a clarinet's.
        { "Clarinet Solo",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", pulse), S ("Filter1Cutoff", 1500), S ("Filter1Resonance", -3),
                  S ("NoiseLevel", 6), S ("AmpAttack", 35), S ("VibratoAmount", 5) }) },

        // A narrow pulse through a band around 1.2 kHz: a double reed.
        { "Oboe Solo",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.18), S ("PreFilter1Drive", 10),
                  S ("Filter1Type", 2), S ("Filter1Cutoff", 1250), S ("Filter1Resonance", 5), S ("AmpAttack", 30),
                  S ("VibratoSpeed", 5), S ("VibratoAmount", 12) }) },

        // A reedy pulse with a tremolo and a breath of noise.
        { "Harmonica",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.3), S ("Osc2Waveform", pulse),
                  S ("Osc2Fine", 9), S ("OscMix", 50), S ("NoiseLevel", 10), S ("Filter1Cutoff", 2500),
                  S ("Filter1Resonance", 6), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("AmpAttack", 15),
                  S ("TremoloState", 1), S ("TremoloRate", 6), S ("TremoloAmount", 20) }) },

        // Two band-passes in a row: a sung "ah".
        { "Vocal Solo",
          { "lead" },
          lead ({ S ("Volume", 6), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Fine", 6),
                  S ("OscMix", 40), S ("PreFilter1Drive", 14), S ("Filter1Type", 2), S ("Filter1Cutoff", 800),
                  S ("Filter1Resonance", 8), S ("Filter2State", 1), S ("Filter2Type", 2), S ("Filter2Cutoff", 1200),
                  S ("Filter2Resonance", 4), S ("AmpAttack", 50), S ("VibratoSpeed", 5), S ("VibratoAmount", 15),
                  S ("ReverbState", 1), S ("ReverbMix", 22) }) },

        // A saw drone a fourth below the tune's pulse, with a resonant nasal edge.
        { "Bagpipe Lead",
          { "lead" },
          lead ({ S ("Volume", -2), S ("Glide", 0), S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.25),
                  S ("Osc2Waveform", saw), S ("Osc2Tune", -5), S ("Osc2Octave", -1), S ("OscMix", 35),
                  S ("Filter1Cutoff", 3000), S ("Filter1Resonance", 9), S ("Filter2State", 1), S ("Filter2Cutoff", 40),
                  S ("AmpAttack", 8) }) },

        // A softly blown bottle: sine, a touch of triangle an octave up and filtered breath.
        { "Bottle Blow",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", sine), S ("Osc2Waveform", triangle), S ("Osc2Octave", 1),
                  S ("OscMix", 15), S ("NoiseLevel", 22), S ("Filter1Cutoff", 1100), S ("Filter1Resonance", 10),
                  S ("AmpAttack", 90), S ("AmpRelease", 200), S ("VibratoSpeed", 4), S ("VibratoAmount", 8) }) },

        // Movement
        // A square LFO flips the pitch by a whole tone: an automatic trill.
        { "Trill Lead",
          { "lead" },
          lead ({ S ("Volume", 2), S ("Osc1Waveform", triangle), S ("Osc2Waveform", pulse), S ("OscMix", 50),
                  S ("Filter1Cutoff", 4000), S ("Lfo1Waveform", 4), S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/32"),
                  S ("Lfo1Destination1", "Pitch"), S ("Lfo1Amount1", 8) }) },

        // The cutoff wobbles on the host's eighth notes.
        { "Wobble Lead",
          { "lead" },
          lead ({ S ("Volume", -6), S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", -1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 10), S ("Lfo1Waveform", 0),
                  S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/8"), S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 45) }) },

        // Random steps on the cutoff, twelve a second: a bubbling, nervous edge.
        { "Sample Hold Lead",
          { "lead", "experimental" },
          lead ({ S ("Volume", -4), S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1),
                  S ("OscMix", 40), S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 12), S ("Lfo1Waveform", 5),
                  S ("Lfo1FreeRate", 10), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 35) }) },

        // The wave morphs from triangle towards pulse and back under a slow LFO.
        { "Morphing Lead",
          { "lead" },
          lead ({ S ("Volume", 0), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 5000), S ("Lfo1Waveform", 1),
                  S ("Lfo1FreeRate", 0.5), S ("Lfo1Destination1", "Osc1Wave"), S ("Lfo1Amount1", 45),
                  S ("DelayState", 1), S ("DelaySyncTime", "1/4"), S ("DelayFeedback", 30), S ("DelayMix", 18) }) },

        // A pitch scoop up into each note from a semitone below.
        { "Scoop Lead",
          { "lead" },
          lead ({ S ("Volume", 1), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", saw),
                  S ("Osc2Waveform", pulse), S ("Osc2Octave", 1), S ("Osc2SquareDuty", 0.3), S ("OscMix", 25),
                  S ("Filter1Cutoff", 2400), S ("Filter1Resonance", 7), S ("EnvAttack", 0), S ("EnvDecay", 120),
                  S ("EnvSustain", 0), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", -8) }) },

        // Echoes and space
        // A clean triangle-saw blend thrown into a dotted echo: a lead for wide open mixes.
        { "Echo Solo",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Osc1Waveform", 0.55), S ("Osc2Waveform", sine), S ("Osc2Octave", -1),
                  S ("OscMix", 30), S ("Filter1Cutoff", 2000), S ("Filter1Envelope", 25), S ("DelayState", 1),
                  S ("DelaySyncTime", "3/16"), S ("DelayFeedback", 50), S ("DelayMix", 35) }) },

        // A sine and a quiet saw a twelfth above, in a long hall: a lead that floats.
        { "Space Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Glide", 120), S ("Osc1Waveform", sine), S ("Osc2Waveform", saw),
                  S ("Osc2Octave", 1), S ("Osc2Tune", 7), S ("OscMix", 25), S ("Filter1Cutoff", 3000),
                  S ("AmpAttack", 40), S ("AmpRelease", 600), S ("ReverbState", 1), S ("ReverbLength", 5),
                  S ("ReverbMix", 40) }) },

        // A mellow pulse lead with the mod wheel opening the filter instead of adding vibrato.
        { "Wheel Filter Lead",
          { "lead" },
          lead ({ S ("Volume", -3), S ("Filter2State", 1), S ("Filter2Cutoff", 40), S ("Osc1Waveform", pulse),
                  S ("Osc1SquareDuty", 0.4), S ("Osc2Waveform", triangle), S ("Osc2Octave", 1), S ("OscMix", 30),
                  S ("Filter1Cutoff", 900), S ("Filter1Resonance", 9), S ("ModWheelDestination", "Filter1Cutoff"),
                  S ("ModWheelAmount", 60) }) },
    };

    return pack;
}
