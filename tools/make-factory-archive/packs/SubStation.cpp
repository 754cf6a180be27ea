#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;

// A mono bass on oscillator 1 alone, struck at once, held and let go quickly; each sound lays its own
// waveforms, filter and movement over it.
std::vector<S> monoBass (std::initializer_list<S> sound)
{
    return over ({ S ("PolyMode", 0), S ("OscMix", 0), S ("AmpAttack", 2), S ("AmpDecay", 300), S ("AmpSustain", 0.9),
                   S ("AmpRelease", 120), S ("FilterSustain", 0.3), S ("VelocityAmpLevel", 15) },
                 sound);
}
} // namespace

FactoryPack makeSubStationPack()
{
    FactoryPack pack { "Sub Station", "Sub Station",
                       "Basses from the floor up: sine and triangle subs, round and plucked lows, unison and "
                       "detuned stacks, and growling, driven basses for the low end of a mix.",
                       PackMark::none };

    pack.sounds = {
        // ---- pure and round subs -------------------------------------------------------------
        { "Pure Sine Sub",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0), S ("Filter1Cutoff", 2000), S ("AmpRelease", 90) }) },

        { "Triangle Floor",
          { "bass" },
          monoBass ({ S ("Volume", -6), S ("Osc1Waveform", 0.333333), S ("Filter1Cutoff", 600),
                      S ("Filter1Resonance", -6), S ("PreFilter1Drive", 20) }) },

        // A sine an octave down under a quiet sine at pitch: a sub that still speaks on small speakers.
        { "Sine Octave Stack",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0), S ("Osc1Octave", -1), S ("Osc2Waveform", 0),
                      S ("Osc2Octave", 1), S ("OscMix", 35), S ("Filter1Cutoff", 3000) }) },

        // A square an octave down, filtered until only its round body is left.
        { "Deep Square Sub",
          { "bass" },
          monoBass ({ S ("Volume", 7), S ("Osc1Waveform", 1), S ("Filter1Cutoff", 180), S ("Filter1Resonance", -3),
                      S ("FilterSustain", 1) }) },

        { "Soft Saw Sub",
          { "bass" },
          monoBass ({ S ("Volume", 7), S ("Osc1Waveform", 0.666667), S ("Filter1Cutoff", 260),
                      S ("Filter1Resonance", -4), S ("Filter1Envelope", 10), S ("FilterDecay", 200) }) },

        // A short downward pitch blip on every note gives the sub a kick-like knock.
        { "Sub Thump",
          { "bass" },
          monoBass ({ S ("Volume", 0), S ("Osc1Waveform", 0), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", 100),
                      S ("EnvAttack", 0), S ("EnvDecay", 35), S ("DriveState", 1), S ("DriveGain", 16),
                      S ("DriveMix", 50), S ("EnvSustain", 0), S ("AmpDecay", 700), S ("AmpSustain", 0.6) }) },

        // A decaying sine with no sustain and a slight pitch drop: a long booming hit that follows the keys.
        { "Long Boom Bass",
          { "bass", "drum" },
          monoBass ({ S ("Volume", 3), S ("Osc1Waveform", 0.08), S ("EnvDestination1", "Pitch"), S ("EnvAmount1", 20),
                      S ("EnvAttack", 0), S ("EnvDecay", 160), S ("EnvSustain", 0), S ("AmpDecay", 1400),
                      S ("AmpSustain", 0), S ("AmpRelease", 600), S ("DriveState", 1), S ("DriveGain", 22),
                      S ("DriveMix", 60) }) },

        { "Sine Fifth Sub",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 7),
                      S ("OscMix", 30), S ("Filter1Cutoff", 1500) }) },

        // Triangle with a breath of noise and a soft attack, like a felt-hammered low string.
        { "Felt Sub",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0.333333), S ("NoiseLevel", 12), S ("Filter1Cutoff", 420),
                      S ("Filter1Resonance", 2), S ("AmpAttack", 14), S ("AmpRelease", 220) }) },

        // A pedal organ's bass: a sine over a loud sub an octave down, and the octave-up sine
        // struck at each note and fading in a quarter second, an organ's percussion.
        { "Organ Sub",
          { "bass", "keys" },
          monoBass ({ S ("Volume", -6), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0), S ("Osc2Octave", 1),
                      S ("OscMix", 5), S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 90),
                      S ("EnvDestination1", "OscMix"), S ("EnvAmount1", 50), S ("EnvAttack", 0), S ("EnvDecay", 250),
                      S ("EnvSustain", 0), S ("Filter1Cutoff", 5000), S ("AmpSustain", 1), S ("AmpRelease", 60) }) },

        { "Glide Sine Sub",
          { "bass" },
          monoBass ({ S ("Volume", -4), S ("Glide", 140), S ("Osc1Waveform", 0.2), S ("Filter1Cutoff", 600),
                      S ("Filter1Resonance", 6) }) },

        // Hard-clipped sine: the sub grows odd harmonics that carry it on small speakers.
        { "Clipped Sine Sub",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0), S ("DriveState", 1), S ("DriveShape", 1),
                      S ("DriveGain", 22), S ("DriveMix", 70), S ("DriveHighTone", -4), S ("Filter1Cutoff", 5000) }) },

        // ---- round and plucked ---------------------------------------------------------------
        { "Round Finger Bass",
          { "bass" },
          monoBass ({ S ("Volume", 7), S ("Osc1Waveform", 0.5), S ("Filter1Cutoff", 380), S ("Filter1Envelope", 30),
                      S ("FilterDecay", 260), S ("FilterSustain", 0.1), S ("AmpDecay", 600), S ("AmpSustain", 0.55) }) },

        { "Rubber Bass",
          { "bass" },
          monoBass ({ S ("Volume", -1), S ("Glide", 60), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1),
                      S ("Osc2Octave", 1), S ("OscMix", 25), S ("Filter1Cutoff", 220), S ("Filter1Resonance", 10),
                      S ("Filter1Envelope", 45), S ("FilterDecay", 180), S ("FilterSustain", 0) }) },

        { "Muted Pick Bass",
          { "bass" },
          monoBass ({ S ("Volume", 3), S ("Osc1Waveform", 0.666667), S ("NoiseLevel", 10), S ("Filter1Cutoff", 250),
                      S ("Filter1Resonance", 6), S ("Filter1Envelope", 50), S ("FilterDecay", 50),
                      S ("FilterSustain", 0), S ("AmpDecay", 260), S ("AmpSustain", 0), S ("AmpRelease", 60) }) },

        { "Hollow Pulse Bass",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.28), S ("Filter1Cutoff", 700),
                      S ("Filter1Resonance", 0), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30),
                      S ("Filter2Resonance", -6) }) },

        // The cutoff opens slowly on every note, so long notes bloom while short ones stay dark.
        { "Swelling Round Bass",
          { "bass" },
          monoBass ({ S ("Volume", -11), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 6),
                      S ("OscMix", 50), S ("Filter1Cutoff", 140), S ("Filter1Resonance", 14), S ("Filter1Envelope", 40),
                      S ("FilterAttack", 350), S ("FilterDecay", 800), S ("FilterSustain", 0.6) }) },

        // The amplitude fades in, so the bass rises under a beat like a reversed note.
        { "Reverse Swell Sub",
          { "bass" },
          monoBass ({ S ("Volume", 0), S ("Osc1Waveform", 0.4), S ("Filter1Cutoff", 500), S ("AmpAttack", 180),
                      S ("AmpRelease", 50) }) },

        { "Octave Pulse Bass",
          { "bass" },
          monoBass ({ S ("Volume", -9), S ("Osc1Waveform", 1), S ("Osc2Waveform", 1), S ("Osc2Octave", 2),
                      S ("Osc2SquareDuty", 0.5), S ("OscMix", 40), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 8),
                      S ("Filter1Envelope", 15), S ("FilterDecay", 300) }) },

        // Two squares two octaves apart, below and above the key: huge and hollow.
        { "Deep Square Octaves",
          { "bass" },
          monoBass ({ S ("Volume", -5), S ("Osc1Waveform", 1), S ("Osc1Octave", -1), S ("Osc2Waveform", 1),
                      S ("Osc2Octave", 1), S ("OscMix", 45), S ("Filter1Cutoff", 1600), S ("Filter1Resonance", 4) }) },

        { "Triangle Fifths",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0.333333), S ("Osc2Tune", 7),
                      S ("Osc2Octave", -1), S ("OscMix", 45), S ("Filter1Cutoff", 1200) }) },

        // A tube-like soft drive with the lows lifted: warm, thick and still round.
        { "Tube Warm Bass",
          { "bass" },
          monoBass ({ S ("Volume", -5), S ("Osc1Waveform", 0.6), S ("Filter1Cutoff", 650), S ("Filter1Resonance", -2),
                      S ("PreFilter1Drive", 12), S ("DriveState", 1), S ("DriveGain", 14), S ("DriveMix", 60),
                      S ("DriveLowTone", 6), S ("DriveHighTone", -6) }) },

        // ---- unison stacks -------------------------------------------------------------------
        { "Unison Saw Wall",
          { "bass" },
          monoBass ({ S ("Volume", 0), S ("UnisonVoiceCount", 4), S ("UnisonDetune", 18), S ("Osc1Waveform", 0.666667),
                      S ("Filter1Cutoff", 900), S ("Filter1Resonance", 0) }) },

        // Six detuned voices through a driven filter: a wide, heavy wall for drops.
        { "Six Voice Stack",
          { "bass" },
          monoBass ({ S ("Volume", -7), S ("UnisonVoiceCount", 6), S ("UnisonDetune", 45), S ("Osc1Waveform", 0.666667),
                      S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1), S ("OscMix", 40), S ("Filter1Cutoff", 4500),
                      S ("PreFilter1Drive", 10) }) },

        { "Unison Square Bass",
          { "bass" },
          monoBass ({ S ("Volume", -5), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 14), S ("Osc1Waveform", 1),
                      S ("Filter1Cutoff", 550), S ("Filter1Resonance", 6), S ("Filter1Envelope", 20),
                      S ("FilterDecay", 250) }) },

        { "Wide Triangle Unison",
          { "bass" },
          monoBass ({ S ("Volume", -1), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 40), S ("Osc1Waveform", 0.333333),
                      S ("Filter1Cutoff", 2500) }) },

        // ---- detuned pairs -------------------------------------------------------------------
        { "Detuned Saw Pair",
          { "bass" },
          monoBass ({ S ("Volume", -1), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 16),
                      S ("OscMix", 50), S ("Filter1Cutoff", 3500), S ("Filter1Resonance", -3) }) },

        // Two saws four cents apart beat slowly, so a held note swells and thins on its own.
        { "Slow Beat Bass",
          { "bass" },
          monoBass ({ S ("Volume", -6), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 4),
                      S ("OscMix", 50), S ("Filter1Cutoff", 420), S ("Filter1Resonance", 8) }) },

        { "Detuned Square Pair",
          { "bass" },
          monoBass ({ S ("Volume", -4), S ("Osc1Waveform", 1), S ("Osc2Waveform", 1), S ("Osc2Fine", -11),
                      S ("OscMix", 50), S ("Filter1Cutoff", 2200), S ("Filter1Resonance", -6) }) },

        // Saw against pulse, detuned and slowly swept: a darker, wider relative of the classic growl.
        { "Dark Reese",
          { "bass" },
          monoBass ({ S ("Volume", -10), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15),
                      S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Fine", -18), S ("OscMix", 50),
                      S ("Filter1Cutoff", 260), S ("Filter1Resonance", 9), S ("Lfo1FreeRate", 0.15),
                      S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 15) }) },

        // A notch swept by a slow LFO through a detuned pair: the phasing growl of rolling basslines.
        { "Phasing Reese",
          { "bass" },
          monoBass ({ S ("Volume", 1), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 22),
                      S ("OscMix", 50), S ("Filter1Type", 3), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 6),
                      S ("Lfo1FreeRate", 0.4), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Filter1Cutoff"),
                      S ("Lfo1Amount1", 40), S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 2500),
                      S ("Filter2Resonance", -3) }) },

        { "Fifth Detune Bass",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Tune", 7),
                      S ("Osc2Fine", 9), S ("OscMix", 35), S ("Filter1Cutoff", 2500), S ("Filter1Resonance", 0),
                      S ("Filter1Envelope", 20), S ("FilterDecay", 400) }) },

        // ---- growls and grit -----------------------------------------------------------------
        // A band-pass on a driven saw, its centre swung by an eighth-note LFO.
        { "Growl Bass",
          { "bass" },
          monoBass ({ S ("Volume", 1), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1),
                      S ("OscMix", 40), S ("Filter1Type", 2), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 10),
                      S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/8"), S ("Lfo1Destination1", "Filter1Cutoff"),
                      S ("Lfo1Amount1", 35), S ("PreFilter1Drive", 18), S ("Filter2State", 1), S ("Filter2Type", 1),
                      S ("Filter2Cutoff", 25) }) },

        { "Wobble Eighths",
          { "bass" },
          monoBass ({ S ("Volume", -4), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 12), S ("Osc1Waveform", 0.666667),
                      S ("Filter1Cutoff", 300), S ("Filter1Resonance", 12), S ("Lfo1SyncMode", 1),
                      S ("Lfo1SyncRate", "1/8"), S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 50),
                      S ("Lfo1SyncOffset", 25) }) },

        // The wobble in triplets, on a square, through a falling saw-shaped LFO.
        { "Triplet Wobble",
          { "bass" },
          monoBass ({ S ("Volume", 1), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1),
                      S ("OscMix", 40), S ("Filter1Type", 2), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 10),
                      S ("Lfo1SyncMode", 1), S ("Lfo1SyncRate", "1/12"), S ("Lfo1Waveform", 3),
                      S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 55), S ("PreFilter1Drive", 14) }) },

        // A slow half-note wobble on a sine and saw pair, with the sub left untouched by a second filter.
        { "Half Note Wobble",
          { "bass" },
          monoBass ({ S ("Volume", -11), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.666667), S ("OscMix", 55),
                      S ("Filter1Cutoff", 180), S ("Filter1Resonance", 14), S ("Lfo1SyncMode", 1),
                      S ("Lfo1SyncRate", "1/2"), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Filter1Cutoff"),
                      S ("Lfo1Amount1", 60) }) },

        // The ring modulator between a saw and a pulse a fifth apart, then drive: a snarling, metallic low.
        { "Snarl Bass",
          { "bass" },
          monoBass ({ S ("Volume", -6), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Tune", 7),
                      S ("RingLevel", 55), S ("OscMix", 45), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 3),
                      S ("PreFilter1Drive", 16), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 25),
                      S ("Filter2Resonance", -6) }) },

        { "Distorted Sub",
          { "bass" },
          monoBass ({ S ("Volume", -4), S ("Osc1Waveform", 0.25), S ("Filter1Cutoff", 800), S ("PreFilter1Drive", 30),
                      S ("DriveState", 1), S ("DriveGain", 20), S ("DriveMix", 80), S ("DriveLowTone", 3) }) },

        // A hard-clipped square: the buzz of an overdriven bass amplifier.
        { "Fuzz Bass",
          { "bass" },
          monoBass ({ S ("Volume", 0), S ("Osc1Waveform", 1), S ("Osc2Waveform", 1), S ("Osc2Fine", 7),
                      S ("OscMix", 50), S ("Filter1Cutoff", 1600), S ("Filter1Resonance", -3), S ("DriveState", 1),
                      S ("DriveShape", 1), S ("DriveGain", 28), S ("DriveMix", 100), S ("DriveHighTone", -8) }) },

        { "Crushed Bass",
          { "bass" },
          monoBass ({ S ("Volume", 1), S ("Osc1Waveform", 0.666667), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4),
                      S ("BitCrusherState", 1), S ("BitCrusherBitDepth", 5), S ("BitCrusherRate", 60) }) },

        // Oscillator 1 bends oscillator 2's pitch at audio rate: a gnarly, clangorous growl.
        { "Cross Mod Growl",
          { "bass" },
          monoBass ({ S ("Volume", 0), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.666667), S ("Osc2Octave", 0),
                      S ("OscXMod", 70), S ("OscMix", 100), S ("Filter1Cutoff", 2600), S ("Filter1Resonance", 5),
                      S ("Lfo1FreeRate", 0.7), S ("Lfo1Destination1", "OscXMod"), S ("Lfo1Amount1", 30) }) },

        // Oscillator 2 is hard-synced and swept down from two octaves above by the modulation envelope.
        { "Sync Growl Bass",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                      S ("OscHardSync", 1), S ("Osc2Octave", 1), S ("OscMix", 80), S ("EnvDestination1", "Osc2Pitch"),
                      S ("EnvAmount1", 60), S ("EnvAttack", 0), S ("EnvDecay", 350), S ("EnvSustain", 0.1),
                      S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 2) }) },

        // Ring modulation against a pulse a tritone up: clanging, bell-like lows for dark tracks.
        { "Ring Metal Bass",
          { "bass" },
          monoBass ({ S ("Volume", 4), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 1), S ("Osc2Tune", 6),
                      S ("Osc2Octave", 2), S ("RingLevel", 100), S ("OscMix", 60), S ("Filter1Cutoff", 2400),
                      S ("AmpDecay", 600), S ("AmpSustain", 0.5) }) },

        { "Noise Grit Bass",
          { "bass" },
          monoBass ({ S ("Volume", -9), S ("Osc1Waveform", 0.666667), S ("NoiseLevel", 35), S ("Filter1Cutoff", 500),
                      S ("Filter1Resonance", 6), S ("Filter1Envelope", 25), S ("FilterDecay", 220),
                      S ("PreFilter1Drive", 18) }) },

        // The band-pass opens slowly on each note, like a mouth saying "wow".
        { "Talking Bass",
          { "bass" },
          monoBass ({ S ("Volume", 1), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Fine", -8),
                      S ("OscMix", 50), S ("Filter1Type", 2), S ("Filter1Cutoff", 250), S ("Filter1Resonance", 12),
                      S ("Filter1Envelope", 40), S ("FilterAttack", 120), S ("FilterDecay", 300),
                      S ("FilterSustain", 0.2) }) },

        // Two band-passes in series a fifth apart make a vowel-like formant over a driven saw.
        { "Vowel Bass",
          { "bass" },
          monoBass ({ S ("Volume", 11), S ("Osc1Waveform", 0.666667), S ("Filter1Type", 2), S ("Filter1Cutoff", 700),
                      S ("Filter1Resonance", 8), S ("Filter2State", 1), S ("Filter2Type", 2), S ("Filter2Cutoff", 1100),
                      S ("Filter2Resonance", 6), S ("PreFilter1Drive", 12) }) },

        // Velocity decides almost everything: soft notes are a muted thud, hard ones a biting growl.
        { "Velocity Growl",
          { "bass" },
          monoBass ({ S ("Volume", -5), S ("Osc1Waveform", 1), S ("Osc2Waveform", 1), S ("Osc2Octave", 1),
                      S ("OscMix", 40), S ("Filter1Cutoff", 180), S ("Filter1Resonance", 9), S ("Filter1Envelope", 70),
                      S ("FilterDecay", 350), S ("FilterSustain", 0.25), S ("VelocityFiltersLevel", 100),
                      S ("DriveState", 1), S ("DriveGain", 12), S ("DriveMix", 50) }) },

        // A quick envelope turns the noise on only at the start of the note: a hard click over a sub.
        { "Click Sub",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0.1), S ("EnvDestination1", "NoiseLevel"),
                      S ("EnvAmount1", 80), S ("EnvAttack", 0), S ("EnvDecay", 25), S ("EnvSustain", 0),
                      S ("Filter1Cutoff", 3500), S ("Filter1Resonance", -6) }) },

        // A fast tremolo chops the held sub into sixteenths.
        { "Chopped Sub",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Octave", 1),
                      S ("OscMix", 25), S ("Filter1Cutoff", 2000), S ("TremoloState", 1), S ("TremoloRate", 8),
                      S ("TremoloAmount", 85) }) },

        { "Saw Slide Bass",
          { "bass" },
          monoBass ({ S ("Volume", -6), S ("Glide", 220), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                      S ("Osc2Octave", 1), S ("OscMix", 30), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 14),
                      S ("Filter1Envelope", 20), S ("FilterDecay", 500) }) },

        // The pulse width breathes with a slow triangle LFO: a moving, vocal square bass.
        { "Breathing Pulse Bass",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5), S ("Lfo1FreeRate", 0.8),
                      S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Osc1PW"), S ("Lfo1Amount1", 35),
                      S ("Filter1Cutoff", 1300), S ("Filter1Resonance", 1), S ("Filter2State", 1), S ("Filter2Type", 1),
                      S ("Filter2Cutoff", 30) }) },

        // Bright and nasal through a high-pass: a bass that sits above the kick instead of under it.
        { "Highpass Mid Bass",
          { "bass" },
          monoBass ({ S ("Volume", -1), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", 1),
                      S ("OscMix", 40), S ("Filter1Type", 1), S ("Filter1Cutoff", 180), S ("Filter1Resonance", 6),
                      S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 3000) }) },

        // A wave-shape envelope turns a saw into a triangle as the note holds: bright bite, round tail.
        { "Morphing Bass",
          { "bass" },
          monoBass ({ S ("Volume", -3), S ("Osc1Waveform", 0.333333), S ("EnvDestination1", "Osc1Wave"),
                      S ("EnvAmount1", 60), S ("EnvAttack", 0), S ("EnvDecay", 400), S ("EnvSustain", 0),
                      S ("Filter1Cutoff", 650), S ("Filter1Resonance", 11) }) },

        // Three saws a few cents apart, driven, the lows boosted: the thick, distorted stack of heavy styles.
        { "Heavy Saw Stack",
          { "bass" },
          monoBass ({ S ("Volume", -2), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 25), S ("Osc1Waveform", 0.666667),
                      S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 9), S ("OscMix", 50), S ("Filter1Cutoff", 1100),
                      S ("Filter1Resonance", 2), S ("DriveState", 1), S ("DriveGain", 24), S ("DriveMix", 70),
                      S ("DriveLowTone", 5) }) },

        // A sine sub with its pitch wound up by a slow vibrato: a seasick, detuned low end.
        { "Warped Sub",
          { "bass", "experimental" },
          monoBass ({ S ("Volume", -2), S ("Osc1Waveform", 0.15), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1),
                      S ("OscMix", 20), S ("Lfo1FreeRate", 3), S ("Lfo1Destination1", "Pitch"), S ("Lfo1Amount1", 8),
                      S ("Filter1Cutoff", 2000) }) },

        // A sixteenth-note square LFO gates the cutoff: the held note pumps like sidechained bass.
        { "Pumping Bass",
          { "bass" },
          monoBass ({ S ("Volume", -4), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 10),
                      S ("OscMix", 50), S ("Filter1Cutoff", 700), S ("Filter2State", 1), S ("Filter2Type", 1),
                      S ("Filter2Cutoff", 90), S ("Filter1Resonance", 12), S ("Lfo1SyncMode", 1),
                      S ("Lfo1SyncRate", "1/4"), S ("Lfo1Waveform", 3), S ("Lfo1Destination1", "Volume"),
                      S ("Lfo1Amount1", 60) }) },
    };

    return pack;
}
