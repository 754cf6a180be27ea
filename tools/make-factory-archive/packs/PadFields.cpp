#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
using Settings = std::vector<FactorySetting>;
using FactoryParts::reverb;

// The field's pad voice: twelve voices, half a second in, full sustain, a release of 1.2 s and a
// room of 3.5 s; `changes` shape it from there.
Settings pad (int volume, const Settings& changes)
{
    return over (join ({ { S ("PolyMode", 1), S ("Volume", volume), S ("AmpAttack", 500), S ("AmpDecay", 1500),
                           S ("AmpSustain", 1), S ("AmpRelease", 1200) },
                         reverb (35, 3.5) }),
                 changes);
}

// The second filter as a high-pass at 30 Hz: no offset from pulses, sync, ring or cross-modulation.
const Settings dcBlock { S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 30) };

constexpr double sine = 0.0, triangle = 0.333333, saw = 0.666667, pulse = 1.0;
} // namespace

FactoryPack makePadFieldsPack()
{
    FactoryPack pack {
        "Pad Fields", "Pad Fields",
        "Pads and strings: warm beds, bright washes, slow swells, choirs and bowed ensembles to hold a chord.",
        PackMark::none
    };

    // A second filter set as a high-pass at 30 Hz keeps the offset of lopsided pulses and of
    // synced, rung or cross-modulated waves out of the output.
    pack.sounds = {
        // Three detuned saw voices with a gentle vibrato: a small string section.
        { "Chamber Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -11),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 2800),
                  S ("AmpAttack", 300),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
              },
              reverb (30, 2.5)) },

        // Saws an octave down under a low cutoff: the warm lower strings.
        { "Cello Section",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -11),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 1100),
                  S ("AmpAttack", 200),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 6),
                  S ("VibratoSpeed", 5.5),
                  S ("Osc1Octave", -1),
                  S ("Osc2Octave", -1),
              },
              reverb (25, 2.5)) },

        // Saws an octave up, bright and airy: violins playing high and soft.
        { "High Violins",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -11),
                  S ("UnisonVoiceCount", 4),
                  S ("UnisonDetune", 12),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 6000),
                  S ("AmpAttack", 400),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
                  S ("Osc1Octave", 1),
                  S ("Osc2Octave", 1),
              },
              reverb (35, 3.0)) },

        // A slow bow: the level and the filter rise over two seconds.
        { "Slow Bowed Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 700),
                  S ("AmpAttack", 1500),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
                  S ("Filter1Envelope", 30),
                  S ("FilterAttack", 2000),
                  S ("FilterDecay", 2000),
                  S ("FilterSustain", 0.8),
                  S ("FilterRelease", 1000),
              },
              reverb (35, 3.5)) },

        // Soft bowed strings with their upper octave in a fast, even tremolo.
        { "Tremolo Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),       S ("Volume", -10),         S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),  S ("Osc1Waveform", 0.5),   S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),       S ("Filter1Cutoff", 3000), S ("Osc2Octave", 1),
                  S ("OscMix", 30),        S ("AmpAttack", 150),      S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),     S ("AmpRelease", 900),     S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5), S ("TremoloState", 1),     S ("TremoloRate", 8),
                  S ("TremoloAmount", 45),
              },
              reverb (25, 2.0)) },

        // Five voices of a saw and a swept pulse: the ensemble box of the seventies.
        { "Analog String Machine",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -4),
                  S ("UnisonVoiceCount", 5),
                  S ("UnisonDetune", 25),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 4000),
                  S ("AmpAttack", 300),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 0),
                  S ("VibratoSpeed", 5.5),
                  S ("OscMix", 40),
                  S ("Lfo1FreeRate", 0.5),
                  S ("Lfo1Waveform", 1),
                  S ("Lfo1Destination1", "Osc2PW"),
                  S ("Lfo1Amount1", 30),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (30, 3.0)) },

        // A low, slightly resonant cutoff: strings for a tense scene.
        { "Dark Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -12),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 600),
                  S ("AmpAttack", 600),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
                  S ("Filter1Resonance", 5),
              },
              reverb (40, 4.0)) },

        // Saws doubled an octave down by a square: full, orchestral unison.
        { "Octave Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Fine", 4),
                  S ("Filter1Cutoff", 2200),
                  S ("AmpAttack", 300),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
                  S ("Osc2Octave", -1),
                  S ("OscMix", 45),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (30, 3.0)) },

        // A saw-triangle blend under a low cutoff: strings with mutes on.
        { "Muted Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.5),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 1000),
                  S ("AmpAttack", 250),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 4),
                  S ("VibratoSpeed", 5.5),
              },
              reverb (25, 2.0)) },

        // A saw over a triangle an octave down, closed right down: the soft bed under a song.
        { "Warm Blanket",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -9),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 550),
                  S ("AmpAttack", 700),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", -1),
              },
              reverb (35, 4.0)) },

        // Four detuned saws with their upper octave and an open filter: a wide, bright wash.
        { "Bright Horizon",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 7000),
                  S ("AmpAttack", 600),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("UnisonVoiceCount", 4),
                  S ("UnisonDetune", 22),
                  S ("Osc2Octave", 1),
                  S ("OscMix", 35),
              },
              reverb (40, 4.5)) },

        // A resonant cutoff swept by a slow triangle every twelve seconds.
        { "Evolving Sweep",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -13),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 700),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Filter1Resonance", 9),
                  S ("Lfo1FreeRate", 0.08),
                  S ("Lfo1Waveform", 1),
                  S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 45),
              },
              reverb (35, 4.0)) },

        // The level takes two and a half seconds to arrive, the filter longer still.
        { "Long Swell",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -9),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 400),
                  S ("AmpAttack", 2500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Filter1Envelope", 40),
                  S ("FilterAttack", 3500),
                  S ("FilterDecay", 3000),
                  S ("FilterSustain", 0.9),
                  S ("FilterRelease", 1200),
              },
              reverb (40, 5.0)) },

        // Saw and triangle through a band at an open vowel, with vibrato: a synthetic choir singing "ah".
        { "Vowel Choir",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -6),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 650),
                  S ("AmpAttack", 600),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 1),
                  S ("OscMix", 30),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 20),
                  S ("Filter1Type", 2),
                  S ("Filter1Resonance", 3),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 0),
                  S ("Filter2Cutoff", 2600),
                  S ("VibratoAmount", 10),
                  S ("VibratoSpeed", 5),
              },
              reverb (45, 5.0)) },

        // Triangles under a low, resonant cutoff with a slow vibrato: voices humming with closed mouths.
        { "Humming Choir",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -12),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 12),
                  S ("Filter1Cutoff", 1200),
                  S ("Filter1Resonance", 6),
                  S ("AmpAttack", 800),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 18),
                  S ("VibratoAmount", 12),
                  S ("VibratoSpeed", 4.5),
              },
              reverb (45, 5.0)) },

        // A triangle and a saw a fourth above in each voice: chords turn open and unresolved.
        { "Fourths Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 2200),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Tune", 5),
                  S ("OscMix", 40),
              },
              reverb (35, 3.5)) },

        // A sine and a sine two octaves up, their cross-modulation breathing slowly.
        { "Crystal Field",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),       S ("Volume", -10),        S ("Osc1Waveform", 0),
                  S ("Osc2Waveform", 0),   S ("Osc2Fine", 0),        S ("Filter1Cutoff", 9000),
                  S ("AmpAttack", 500),    S ("AmpDecay", 1500),     S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),  S ("Osc2Octave", 2),      S ("OscMix", 30),
                  S ("OscXMod", 20),       S ("Lfo1FreeRate", 0.15), S ("Lfo1Destination1", "OscXMod"),
                  S ("Lfo1Amount1", 20),   S ("Filter2State", 1),    S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (45, 5.0)) },

        // Two square waves whose widths two LFOs sweep apart: a chorused, hollow pad.
        { "Pulse Width Ensemble",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),         S ("Volume", -11),
                  S ("Osc1Waveform", 1),     S ("Osc2Waveform", 1),
                  S ("Osc2Fine", 6),         S ("Filter1Cutoff", 1800),
                  S ("Filter1Resonance", 3), S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),      S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),    S ("UnisonVoiceCount", 2),
                  S ("UnisonDetune", 15),    S ("Lfo1FreeRate", 0.6),
                  S ("Lfo1Waveform", 1),     S ("Lfo1Destination1", "Osc1PW"),
                  S ("Lfo1Amount1", 30),     S ("Lfo2FreeRate", 0.45),
                  S ("Lfo2Waveform", 1),     S ("Lfo2Destination1", "Osc2PW"),
                  S ("Lfo2Amount1", 30),     S ("Filter2State", 1),
                  S ("Filter2Type", 1),      S ("Filter2Cutoff", 30),
              },
              reverb (30, 3.0)) },

        // Oscillator 2 synced and slowly swept by an LFO: a pad whose overtones drift.
        { "Sync Field",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 3500),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("OscHardSync", 1),
                  S ("Osc2Tune", 7),
                  S ("OscMix", 65),
                  S ("Lfo1FreeRate", 0.12),
                  S ("Lfo1Waveform", 0),
                  S ("Lfo1Destination1", "Osc2Pitch"),
                  S ("Lfo1Amount1", 25),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (35, 3.5)) },

        // Saws with a notch carved at 800 Hz: hollow and evening-dark.
        { "Dusk Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 800),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Filter1Type", 3),
                  S ("Filter1Resonance", 2),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 0),
                  S ("Filter2Cutoff", 2500),
              },
              reverb (40, 4.0)) },

        // A triangle with a sub an octave down; the filter blooms open after the attack.
        { "Sub Bloom",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -11),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 500),
                  S ("AmpAttack", 200),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("OscMix", 30),
                  S ("Osc3Waveform", 0),
                  S ("Osc3Octave", -1),
                  S ("Osc3Level", 70),
                  S ("Filter1Envelope", 35),
                  S ("FilterAttack", 900),
                  S ("FilterDecay", 2500),
                  S ("FilterSustain", 0.4),
              },
              reverb (30, 3.0)) },

        // Saws driven into a resonant filter: a pad with edge for heavier tracks.
        { "Grit Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -16),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 1600),
                  S ("AmpAttack", 250),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("PreFilter1Drive", 12),
                  S ("Filter1Resonance", 5),
              },
              reverb (25, 2.5)) },

        // Sixteenth-note steps ripple the cutoff under a held chord.
        { "Ripple Pad",
          { "pads", "sequence" },
          withSteps (join (
                         {
                             S ("PolyMode", 1),
                             S ("Volume", -14),
                             S ("Osc1Waveform", 0.666667),
                             S ("Osc2Waveform", 0.666667),
                             S ("Osc2Octave", -1),
                             S ("Filter1Cutoff", 900),
                             S ("AmpAttack", 200),
                             S ("AmpDecay", 1500),
                             S ("AmpSustain", 1),
                             S ("AmpRelease", 1200),
                             S ("Filter1Resonance", 10),
                             S ("MotionSeqState", 1),
                             S ("MotionSeqMode", 1),
                             S ("MotionSeqStepsPerBeat", 2),
                             S ("MotionSeqLength", 8),
                             S ("MotionSeqDestination1", "Filter1Cutoff"),
                             S ("MotionSeqAmount1", 45),
                         },
                         reverb (30, 3.0)),
                     { 1, 0.2, 0.6, -0.2, 0.8, 0, 0.4, -0.4 }) },

        // Saws with a breath of noise under a soft cutoff.
        { "Airy Noise Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 2600),
                  S ("AmpAttack", 700),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 1),
                  S ("NoiseLevel", 18),
              },
              reverb (45, 5.0)) },

        // Four triangle voices with a sine an octave up and a quick, light vibrato: a high, pure choir.
        { "Angel Choir",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -12),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 4000),
                  S ("AmpAttack", 700),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 1),
                  S ("OscMix", 35),
                  S ("UnisonVoiceCount", 4),
                  S ("UnisonDetune", 20),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 6),
              },
              reverb (50, 5.0)) },

        // A triangle rung against a sine an octave up, fading in slowly: a glass rim being bowed.
        { "Bowed Glass",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 6000),
                  S ("AmpAttack", 1200),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 1),
                  S ("RingLevel", 35),
                  S ("OscMix", 20),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (45, 5.0)) },

        // Six saw voices spread far apart over their lower octave: a thick, restless wall.
        { "Wide Detune Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 1800),
                  S ("AmpAttack", 400),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("UnisonVoiceCount", 6),
                  S ("UnisonDetune", 45),
                  S ("Osc2Octave", -1),
                  S ("OscMix", 35),
              },
              reverb (30, 3.0)) },

        // A slow, uneven pitch wobble, as from a worn tape.
        { "Warble Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -10),
                  S ("Osc1Waveform", 0.5),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 1800),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Lfo1FreeRate", 0.7),
                  S ("Lfo1Waveform", 0),
                  S ("Lfo1Destination1", "Pitch"),
                  S ("Lfo1Amount1", 3),
                  S ("Lfo2FreeRate", 0.23),
                  S ("Lfo2Destination1", "Pitch"),
                  S ("Lfo2Amount1", 2),
              },
              reverb (30, 3.0)) },

        // A strong resonance held still at 1.2 kHz: a pad with a singing peak.
        { "Resonant Glow",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -12),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 1200),
                  S ("AmpAttack", 400),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Filter1Resonance", 12),
              },
              reverb (35, 3.5)) },

        // Square waves an octave down under a soft cutoff: a hollow, woody pad.
        { "Hollow Square Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -9),
                  S ("Osc1Waveform", 1),
                  S ("Osc2Waveform", 1),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 1400),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc1Octave", -1),
                  S ("Osc2Octave", -1),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (30, 3.0)) },

        // A triangle cross-modulated by a sine two octaves up: cold and glassy.
        { "Frozen Lake",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.333333),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 6000),
                  S ("AmpAttack", 900),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 2),
                  S ("OscXMod", 45),
                  S ("OscMix", 20),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (50, 6.0)) },

        // Strings whose cutoff rises and falls every five seconds.
        { "Sweeping Strings",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -13),
                  S ("UnisonVoiceCount", 3),
                  S ("UnisonDetune", 15),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 1000),
                  S ("AmpAttack", 300),
                  S ("AmpDecay", 1000),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 900),
                  S ("VibratoAmount", 8),
                  S ("VibratoSpeed", 5.5),
                  S ("Filter1Resonance", 8),
                  S ("Lfo1FreeRate", 0.2),
                  S ("Lfo1Waveform", 1),
                  S ("Lfo1Destination1", "Filter1Cutoff"),
                  S ("Lfo1Amount1", 30),
              },
              reverb (30, 3.0)) },

        // A soft saw-triangle pad circling slowly between the speakers.
        { "Pan Drift Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -7),
                  S ("Osc1Waveform", 0.5),
                  S ("Osc2Waveform", 0.5),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 2200),
                  S ("AmpAttack", 500),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 1),
                  S ("OscMix", 30),
                  S ("Lfo1FreeRate", 0.25),
                  S ("Lfo1Destination1", "Pan"),
                  S ("Lfo1Amount1", 70),
              },
              reverb (35, 3.5)) },

        // A ringing bell at the strike that melts into a warm saw pad.
        { "Bell Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -9),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0),
                  S ("Osc2Fine", 0),
                  S ("Filter1Cutoff", 2000),
                  S ("AmpAttack", 5),
                  S ("AmpDecay", 1500),
                  S ("AmpSustain", 1),
                  S ("AmpRelease", 1200),
                  S ("Osc2Octave", 2),
                  S ("OscMix", 30),
                  S ("EnvDestination1", "RingLevel"),
                  S ("EnvAmount1", 60),
                  S ("EnvAttack", 0),
                  S ("EnvDecay", 900),
                  S ("EnvSustain", 0),
                  S ("Filter2State", 1),
                  S ("Filter2Type", 1),
                  S ("Filter2Cutoff", 30),
              },
              reverb (35, 3.5)) },

        // A bright pluck at the start that settles into a soft sustain.
        { "Plucked Pad",
          { "pads" },
          join (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -8),
                  S ("Osc1Waveform", 0.666667),
                  S ("Osc2Waveform", 0.666667),
                  S ("Osc2Fine", 10),
                  S ("Filter1Cutoff", 600),
                  S ("Filter1Resonance", 6),
                  S ("AmpAttack", 3),
                  S ("AmpDecay", 600),
                  S ("AmpSustain", 0.7),
                  S ("AmpRelease", 1200),
                  S ("Filter1Envelope", 45),
                  S ("FilterDecay", 450),
                  S ("FilterSustain", 0.3),
              },
              reverb (30, 3.0)) },

        // ---- Choirs: a band-pass placed on a vowel's first formant ----
        // Oo: a narrow band low down, a slow vibrato.
        { "Ooh Choir",
          { "pads" },
          pad (-5, { S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("OscMix", 30), S ("UnisonVoiceCount", 3),
                     S ("UnisonDetune", 15), S ("Filter1Type", 2), S ("Filter1Cutoff", 420), S ("Filter1Resonance", 5),
                     S ("VibratoAmount", 10), S ("VibratoSpeed", 4.8), S ("AmpAttack", 700) }) },

        // Ee: the band high, where the voice's second formant sits.
        { "Eeh Choir",
          { "pads" },
          pad (1, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 9), S ("UnisonVoiceCount", 3),
                    S ("UnisonDetune", 15), S ("Filter1Type", 2), S ("Filter1Cutoff", 2400), S ("Filter1Resonance", 7),
                    S ("VibratoAmount", 10), S ("VibratoSpeed", 5.2), S ("AmpAttack", 600) }) },

        // Saws an octave down through a low band: a men's section holding an "oh".
        { "Low Male Choir",
          { "pads" },
          pad (-1, { S ("Osc1Waveform", saw), S ("Osc2Waveform", triangle), S ("Osc1Octave", -1), S ("Osc2Octave", -1),
                     S ("Osc2Fine", 12), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 18), S ("Filter1Type", 2),
                     S ("Filter1Cutoff", 600), S ("Filter1Resonance", 4), S ("VibratoAmount", 8),
                     S ("VibratoSpeed", 4.5) }) },

        // Breath through a resonant band with only a trace of tone: a choir whispering.
        { "Whisper Choir",
          { "pads" },
          pad (2, { S ("Osc1Waveform", saw), S ("OscMix", 0), S ("NoiseLevel", 55), S ("Filter1Type", 2),
                    S ("Filter1Cutoff", 1500), S ("Filter1Resonance", 9), S ("AmpAttack", 800) }) },

        // Triangles and a breath of noise under a low cutoff, fading in slowly: a choir heard from the back of the hall.
        { "Breath Choir",
          { "pads" },
          pad (-10, { S ("Osc1Waveform", triangle), S ("Osc2Waveform", triangle), S ("Osc2Octave", 1), S ("Osc2Fine", 8),
                      S ("OscMix", 35), S ("NoiseLevel", 25), S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 3),
                      S ("VibratoAmount", 9), S ("VibratoSpeed", 4.6), S ("AmpAttack", 1000) }) },

        // ---- Strings and ensembles ----
        // Five wide saws with the low end cut away by the second filter: a bright, airy section.
        { "Bright Ensemble",
          { "pads" },
          pad (-3, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 10), S ("UnisonVoiceCount", 5),
                     S ("UnisonDetune", 30), S ("Filter1Cutoff", 9000), S ("Filter2State", 1), S ("Filter2Type", 1),
                     S ("Filter2Cutoff", 700), S ("AmpAttack", 300) }) },

        // Saws two octaves down under a low cutoff: basses of the orchestra, felt more than heard.
        { "Contrabass Section",
          { "pads" },
          pad (-11, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc1Octave", -2), S ("Osc2Octave", -2),
                      S ("Osc2Fine", 8), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 15), S ("Filter1Cutoff", 900),
                      S ("AmpAttack", 250), S ("VibratoAmount", 5), S ("VibratoSpeed", 5) }) },

        // A soft saw-triangle blend an octave up, its low end thinned: strings played far off the bridge.
        { "Silk Strings",
          { "pads" },
          pad (-6, { S ("Osc1Waveform", 0.5), S ("Osc2Waveform", 0.5), S ("Osc1Octave", 1), S ("Osc2Octave", 1),
                     S ("Osc2Fine", 9), S ("UnisonVoiceCount", 4), S ("UnisonDetune", 18), S ("Filter1Cutoff", 3500),
                     S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 400), S ("VibratoAmount", 6),
                     S ("VibratoSpeed", 5.8) }) },

        // Strings heard through a wall: the second filter's high-pass and a low cutoff leave a narrow band.
        { "Distant Strings",
          { "pads" },
          over (pad (-1, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 8),
                           S ("UnisonVoiceCount", 3), S ("UnisonDetune", 15), S ("Filter1Cutoff", 1300),
                           S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 550), S ("AmpAttack", 600) }),
                reverb (55, 6.0)) },

        // Six pulses whose widths swing at two rates: a shimmering ensemble.
        { "Pulse Ensemble",
          { "pads" },
          join ({ pad (-11, { S ("Osc1Waveform", pulse), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1), S ("OscMix", 35),
                              S ("UnisonVoiceCount", 5), S ("UnisonDetune", 30), S ("Filter1Cutoff", 3200),
                              S ("Lfo1FreeRate", 0.4), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Osc1PW"),
                              S ("Lfo1Amount1", 35), S ("Lfo1Destination2", "Osc2PW"), S ("Lfo1Amount2", -35) }),
                  dcBlock }) },

        // ---- Swells ----
        // The level takes two seconds, the resonant filter three to open from 250 Hz.
        { "Rising Tide",
          { "pads" },
          join ({ pad (-9, { S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Fine", -8),
                             S ("Filter1Cutoff", 250), S ("Filter1Resonance", 7), S ("Filter1Envelope", 55),
                             S ("FilterAttack", 3000), S ("FilterDecay", 2000), S ("FilterSustain", 1),
                             S ("AmpAttack", 1800) }),
                  dcBlock }) },

        // Each chord blooms bright and sinks back to a dark hold within two seconds.
        { "Bloom and Fade",
          { "pads" },
          pad (-10,
               { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", 1), S ("OscMix", 35),
                 S ("Osc2Fine", 6), S ("Filter1Cutoff", 450), S ("Filter1Resonance", 4), S ("Filter1Envelope", 50),
                 S ("FilterAttack", 600), S ("FilterDecay", 1500), S ("FilterSustain", 0.1), S ("AmpAttack", 400) }) },

        // ---- Slowly moving ----
        // A band-pass on the second filter wanders over two octaves every seven seconds.
        { "Wandering Band",
          { "pads" },
          pad (-3, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 10), S ("UnisonVoiceCount", 2),
                     S ("UnisonDetune", 15), S ("Filter1Cutoff", 5000), S ("Filter2State", 1), S ("Filter2Type", 2),
                     S ("Filter2Cutoff", 900), S ("Filter2Resonance", 4), S ("Lfo1FreeRate", 0.14),
                     S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Filter2Cutoff"), S ("Lfo1Amount1", 40) }) },

        // A slow LFO morphs the first oscillator from triangle to saw and back.
        { "Shape Shifter Pad",
          { "pads" },
          pad (-9, { S ("Osc1Waveform", 0.4), S ("Osc2Waveform", triangle), S ("Osc2Octave", -1), S ("Osc2Fine", 6),
                     S ("OscMix", 35), S ("Filter1Cutoff", 2600), S ("Lfo1FreeRate", 0.18), S ("Lfo1Waveform", 0),
                     S ("Lfo1Destination1", "Osc1Wave"), S ("Lfo1Amount1", 30) }) },

        // The motion sequencer lifts and drops the cutoff on every sixteenth: a held chord that ripples in waves.
        { "Tide Steps Pad",
          { "pads", "sequence" },
          withSteps (pad (-11, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Octave", -1),
                                 S ("Osc2Fine", 5), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 5),
                                 S ("AmpAttack", 200), S ("MotionSeqState", 1), S ("MotionSeqMode", 1),
                                 S ("MotionSeqStepsPerBeat", 2), S ("MotionSeqLength", 16),
                                 S ("MotionSeqDestination1", "Filter1Cutoff"), S ("MotionSeqAmount1", 60) }),
                     { 1, 0, 0.6, 0, 0.9, 0.2, 0.5, 0, 1, 0.3, 0.7, 0, 0.8, 0, 0.4, 0.1 }) },

        // The sequencer trades the saw for the octave-up pulse and back, a louder step on each change.
        { "Colour Step Pad",
          { "pads", "sequence" },
          withSteps (join ({ pad (-11, { S ("Osc1Waveform", saw), S ("Osc2Waveform", pulse), S ("Osc2Octave", 1),
                                         S ("OscMix", 40), S ("Filter1Cutoff", 3000), S ("AmpAttack", 200),
                                         S ("MotionSeqState", 1), S ("MotionSeqMode", 1),
                                         S ("MotionSeqStepsPerBeat", 2), S ("MotionSeqLength", 12),
                                         S ("MotionSeqDestination1", "OscMix"), S ("MotionSeqAmount1", 50),
                                         S ("MotionSeqDestination2", "Volume"), S ("MotionSeqAmount2", 40) }),
                             dcBlock }),
                     { -1, 1, -0.5, 0.6, -1, 0.2, 1, -0.6, 0.4, -1, 0.8, -0.2 }) },

        // ---- Colours ----
        // A pulse an octave down and a saw an octave up, a notch between them: wide and hollow in the middle.
        { "Hollow Octaves Pad",
          { "pads" },
          join ({ pad (-8, { S ("Osc1Waveform", pulse), S ("Osc1Octave", -1), S ("Osc2Waveform", saw),
                             S ("Osc2Octave", 1), S ("Osc2Fine", 7), S ("OscMix", 45), S ("Filter1Type", 3),
                             S ("Filter1Cutoff", 1000), S ("Filter1Resonance", 3) }),
                  dcBlock }) },

        // Triangles with a sub an octave down, under a singing resonance at 900 Hz.
        { "Amber Pad",
          { "pads" },
          pad (-11, { S ("Osc1Waveform", triangle), S ("Osc2Waveform", saw), S ("Osc2Octave", -1), S ("Osc2Fine", 8),
                      S ("Filter1Cutoff", 900), S ("Filter1Resonance", 9) }) },

        // Thin pulses two octaves up and high-passed hard: a cold, glassy sheen.
        { "Glacier Sheen",
          { "pads" },
          pad (-3,
               { S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.15), S ("Osc2Waveform", pulse),
                 S ("Osc2SquareDuty", 0.2), S ("Osc1Octave", 1), S ("Osc2Octave", 2), S ("Osc2Fine", 7),
                 S ("Filter1Cutoff", 6000), S ("Filter2State", 1), S ("Filter2Type", 1), S ("Filter2Cutoff", 1500) }) },

        // Noise and saws through a resonant band that drifts slowly: wind over a chord.
        { "Solar Wind",
          { "pads" },
          pad (0, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 12), S ("NoiseLevel", 40),
                    S ("Filter1Type", 2), S ("Filter1Cutoff", 1800), S ("Filter1Resonance", 10),
                    S ("Lfo1FreeRate", 0.09), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Filter1Cutoff"),
                    S ("Lfo1Amount1", 35), S ("AmpAttack", 900) }) },

        // Narrow and square pulses an octave apart under a mid cutoff: a reed organ's pad.
        { "Reed Pad",
          { "pads" },
          join ({ pad (-10, { S ("Osc1Waveform", pulse), S ("Osc1SquareDuty", 0.15), S ("Osc2Waveform", pulse),
                              S ("Osc2Octave", -1), S ("Osc2Fine", 5), S ("Filter1Cutoff", 2800),
                              S ("Filter1Resonance", 3) }),
                  dcBlock }) },

        // A saw with oscillator 3's sine two octaves down: a pad with a floor under it.
        { "Deep Floor Pad",
          { "pads" },
          pad (-9, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Fine", 9), S ("Filter1Cutoff", 1500),
                     S ("Osc3Waveform", sine), S ("Osc3Octave", -2), S ("Osc3Level", 100) }) },

        // Saws a fifth apart with a little of their ring product: a brassy, metallic sheen.
        { "Bronze Pad",
          { "pads" },
          join ({ pad (-10, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc2Tune", 7), S ("RingLevel", 30),
                              S ("Filter1Cutoff", 2500) }),
                  dcBlock }) },

        // Triangles a semitone apart: a tense, beating cluster for suspense.
        { "Cluster Pad",
          { "pads" },
          pad (-10, { S ("Osc1Waveform", triangle), S ("Osc2Waveform", triangle), S ("Osc2Tune", 1), S ("OscMix", 50),
                      S ("Filter1Cutoff", 3000), S ("AmpAttack", 900) }) },

        // A sine with a quiet saw two octaves above it: a pure tone with a shimmer on top.
        { "Shimmer Veil",
          { "pads" },
          pad (-11, { S ("Osc1Waveform", sine), S ("Osc2Waveform", saw), S ("Osc2Octave", 2), S ("Osc2Fine", 8),
                      S ("OscMix", 25), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 20), S ("Filter1Cutoff", 8000) }) },

        // Saws two octaves down through a notch that sweeps slowly: a dark drone that breathes.
        { "Deep Drone Pad",
          { "pads" },
          pad (-9, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("Osc1Octave", -2), S ("Osc2Octave", -1),
                     S ("Osc2Fine", 6), S ("Filter1Type", 3), S ("Filter1Cutoff", 400), S ("Filter1Resonance", 5),
                     S ("Lfo1FreeRate", 0.1), S ("Lfo1Waveform", 1), S ("Lfo1Destination1", "Filter1Cutoff"),
                     S ("Lfo1Amount1", 40), S ("AmpRelease", 2500) }) },

        // Triangles with a triangle sub, closed low: soft and round.
        { "Plush Pad",
          { "pads" },
          pad (-11, { S ("Osc1Waveform", triangle), S ("Osc2Waveform", triangle), S ("Osc2Fine", 10),
                      S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15), S ("Filter1Cutoff", 700),
                      S ("Osc3Waveform", triangle), S ("Osc3Octave", -1), S ("Osc3Level", 60) }) },

        // Oscillator 2 synced an octave and a minor third up through a band: a pad that sings a vowel.
        { "Vocal Sync Pad",
          { "pads" },
          join ({ pad (-1, { S ("Osc1Waveform", saw), S ("Osc2Waveform", saw), S ("OscHardSync", 1),
                             S ("Osc2Octave", 1), S ("Osc2Tune", 3), S ("OscMix", 70), S ("Filter1Type", 2),
                             S ("Filter1Cutoff", 1200), S ("Filter1Resonance", 4), S ("Lfo1FreeRate", 0.2),
                             S ("Lfo1Destination1", "Osc2Pitch"), S ("Lfo1Amount1", 15) }),
                  dcBlock }) },
    };

    return pack;
}
