#include "packs/FactoryPacks.h"

#include <algorithm>

namespace
{
using S = FactorySetting;

// An expressive sound: every note its own voice (a member channel's pressure, slide and bend
// reach that note alone). A sound's own settings win.
std::vector<S> expressive (std::vector<S> own)
{
    if (std::none_of (own.begin(), own.end(), [] (const S& s) { return s.id == "PolyMode"; }))
        own.emplace_back ("PolyMode", 1);
    return own;
}
} // namespace

FactoryPack makeMpePack()
{
    FactoryPack pack { "MPE", "MPE",
                       "Sounds that answer slide, pressure and per-note pitch bend from an expressive controller.",
                       PackMark::maker };

    pack.sounds = {
        // Slide opens the filter (about 34 semitones at full slide), pressure adds vibrato.
        { "Slide Lead",
          { "mpe", "lead" },
          {
              S ("PolyMode", 1),
              S ("Volume", -6),
              S ("PitchBend", 12),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 1),
              S ("Osc2Fine", -6),
              S ("OscMix", 40),
              S ("Filter1Cutoff", 900),
              S ("Filter1Resonance", 5),
              S ("Filter1Envelope", 15),
              S ("AmpAttack", 10),
              S ("AmpDecay", 300),
              S ("AmpSustain", 0.85),
              S ("AmpRelease", 350),
              S ("TimbreDestination", "Filter1Cutoff"),
              S ("TimbreAmount", 14),
              S ("PressureDestination", "VibratoAmount"),
              S ("PressureAmount", 40),
          } },

        // Pressure opens the filter, slide brings in the octave-up triangle.
        { "Pressure Pad",
          { "mpe", "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -9),
              S ("UnisonVoiceCount", 2),
              S ("UnisonDetune", 25),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.333333),
              S ("Osc2Octave", 1),
              S ("OscMix", 40),
              S ("Filter1Cutoff", 700),
              S ("Filter1Resonance", 2),
              S ("AmpAttack", 300),
              S ("AmpDecay", 800),
              S ("AmpSustain", 0.9),
              S ("AmpRelease", 1600),
              S ("PressureDestination", "Filter1Cutoff"),
              S ("PressureAmount", 12),
              S ("TimbreDestination", "OscMix"),
              S ("TimbreAmount", 20),
              S ("ReverbState", 1),
              S ("ReverbMix", 30),
              S ("ReverbLength", 5),
          } },

        // Slide opens the filter; pressure pushes the level above and below its resting point.
        { "Expressive Bass",
          { "mpe", "bass" },
          {
              S ("PolyMode", 1),
              S ("Volume", -8),
              S ("PitchBend", 12),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 1),
              S ("Osc2Octave", -1),
              S ("OscMix", 45),
              S ("Filter1Cutoff", 300),
              S ("Filter1Resonance", 6),
              S ("Filter1Envelope", 30),
              S ("FilterDecay", 300),
              S ("FilterSustain", 0.3),
              S ("AmpRelease", 150),
              S ("TimbreDestination", "Filter1Cutoff"),
              S ("TimbreAmount", 10),
              S ("PressureDestination", "Volume"),
              S ("PressureAmount", 10),
          } },

        // Pressure opens the filter like breath; slide adds breath noise.
        { "Breath Brass",
          { "mpe", "lead" },
          {
              S ("PolyMode", 1),
              S ("Volume", -7),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Fine", 6),
              S ("OscMix", 50),
              S ("Filter1Cutoff", 500),
              S ("Filter1Resonance", 1),
              S ("Filter1Envelope", 20),
              S ("FilterAttack", 60),
              S ("FilterDecay", 400),
              S ("FilterSustain", 0.5),
              S ("AmpAttack", 40),
              S ("AmpSustain", 0.9),
              S ("AmpRelease", 200),
              S ("PressureDestination", "Filter1Cutoff"),
              S ("PressureAmount", 16),
              S ("TimbreDestination", "NoiseLevel"),
              S ("TimbreAmount", 10),
          } },

        { "Glass Harmonica",
          { "mpe", "keys" },
          {
              S ("PolyMode", 1),
              S ("Volume", -6),
              S ("Osc1Waveform", 0),
              S ("Osc2Waveform", 0.333333),
              S ("Osc2Octave", 1),
              S ("OscMix", 30),
              S ("AmpAttack", 150),
              S ("AmpDecay", 1000),
              S ("AmpSustain", 0.7),
              S ("AmpRelease", 900),
              S ("PressureDestination", "VibratoAmount"),
              S ("PressureAmount", 50),
              S ("TimbreDestination", "RingLevel"),
              S ("TimbreAmount", 15),
              S ("ReverbState", 1),
              S ("ReverbMix", 30),
              S ("ReverbLength", 3),
          } },

        // Leads: one destination for pressure and one for slide each, chosen so the two never fight.
        // Pressure opens a resonant low-pass; slide adds resonance on top.
        {
            "Pressure Saw Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -9), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667),
                          S ("Osc2Fine", 8), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 4), S ("AmpAttack", 8),
                          S ("AmpRelease", 300), S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 8),
                          S ("TimbreDestination", "Filter1Res"), S ("TimbreAmount", 12) }),
        },

        // A sine with breath: pressure deepens the vibrato, slide blows noise into the tone.
        {
            "Breath Whistle",
            { "mpe", "lead" },
            expressive ({ S ("Volume", 1), S ("Osc1Octave", 1), S ("OscMix", 0), S ("NoiseLevel", 6),
                          S ("Filter1Type", 2), S ("Filter1Cutoff", 2200), S ("Filter1Resonance", -6),
                          S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 6000), S ("AmpAttack", 60),
                          S ("AmpRelease", 250), S ("VibratoSpeed", 5.5), S ("PressureDestination", "VibratoAmount"),
                          S ("PressureAmount", 35), S ("TimbreDestination", "NoiseLevel"), S ("TimbreAmount", 10) }),
        },

        // Hard sync: slide raises the synced oscillator for the tearing sweep; pressure swells the level.
        {
            "Sync Slide Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -6), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("OscHardSync", 1),
                          S ("OscMix", 100), S ("Filter1Cutoff", 5000), S ("Filter2State", 1), S ("Filter2Cutoff", 30),
                          S ("AmpAttack", 5), S ("AmpRelease", 250), S ("PressureDestination", "Volume"),
                          S ("PressureAmount", 12), S ("TimbreDestination", "Osc2Pitch"), S ("TimbreAmount", 25) }),
        },

        // Slide morphs the wave from sine through triangle and saw to pulse; pressure opens the filter.
        {
            "Pressure Morph Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -7), S ("Osc1Waveform", 0), S ("OscMix", 0), S ("Filter1Cutoff", 1200),
                          S ("Filter1Resonance", 2), S ("AmpAttack", 6), S ("AmpRelease", 300),
                          S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 10),
                          S ("TimbreDestination", "Osc1Wave"), S ("TimbreAmount", 25) }),
        },

        // Slide narrows the pulse; pressure deepens a slow width sweep.
        {
            "Pressed Pulse Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -7), S ("Osc1Waveform", 1), S ("Osc1SquareDuty", 0.5),
                          S ("Osc2Waveform", 0.666667), S ("Osc2Octave", -1), S ("OscMix", 30), S ("Filter1Cutoff", 1800),
                          S ("Filter2State", 1), S ("Filter2Cutoff", 30), S ("Filter1Resonance", 4), S ("AmpAttack", 5),
                          S ("AmpRelease", 300), S ("Lfo1FreeRate", 0.8), S ("Lfo1Destination1", "Osc1PW"),
                          S ("Lfo1Amount1", 0), S ("PressureDestination", "Lfo1Amount1"), S ("PressureAmount", 40),
                          S ("TimbreDestination", "Osc1PW"), S ("TimbreAmount", -10) }),
        },

        // Slide brings in the ring product, bell-like and inharmonic; pressure brightens it.
        {
            "Ring Slide Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -6), S ("Osc1Waveform", 0.333333), S ("Osc2Waveform", 0), S ("Osc2Tune", 7),
                          S ("Osc2Fine", 14), S ("OscMix", 20), S ("Filter1Cutoff", 1600), S ("AmpAttack", 5),
                          S ("AmpRelease", 350), S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 10),
                          S ("TimbreDestination", "RingLevel"), S ("TimbreAmount", 25) }),
        },

        // Pressure drives cross-modulation into a snarl; slide opens the filter.
        {
            "Growl Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -5), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1),
                          S ("OscMix", 40), S ("Filter1Cutoff", 700), S ("Filter1Resonance", 3), S ("AmpAttack", 5),
                          S ("AmpRelease", 200), S ("DriveState", 1), S ("DriveGain", 8), S ("DriveMix", 50),
                          S ("PressureDestination", "OscXMod"), S ("PressureAmount", 20),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 10) }),
        },

        // A pure sine to bend freely: pressure adds a wide vibrato, slide blends in a triangle an octave up.
        {
            "Ether Sine",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -8), S ("Osc1Octave", 1), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1),
                          S ("OscMix", 0), S ("Filter1State", 0), S ("AmpAttack", 120), S ("AmpRelease", 500),
                          S ("VibratoSpeed", 6.5), S ("PressureDestination", "VibratoAmount"), S ("PressureAmount", 60),
                          S ("TimbreDestination", "OscMix"), S ("TimbreAmount", 10), S ("ReverbState", 1),
                          S ("ReverbMix", 25), S ("ReverbLength", 3) }),
        },

        // A saw-to-pulse blend with a little vibrato: a reed that brightens as it is pressed, and slide
        // pushes the wave toward a hollow pulse.
        {
            "Reed Pressure",
            { "mpe", "lead" },
            expressive ({ S ("Volume", 3), S ("Osc1Waveform", 0.8), S ("OscMix", 0), S ("Filter1Cutoff", 2600),
                          S ("Filter1Resonance", 2), S ("AmpAttack", 40), S ("AmpRelease", 150), S ("VibratoSpeed", 5),
                          S ("VibratoAmount", 0.15), S ("PressureDestination", "Filter1Cutoff"),
                          S ("PressureAmount", 4), S ("TimbreDestination", "Osc1Wave"), S ("TimbreAmount", 5) }),
        },

        // Driven into a screaming resonance that pressure raises and slide tunes.
        {
            "Scream Pressure",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -13), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("PreFilter1Drive", 12),
                          S ("Filter1Cutoff", 1100), S ("Filter1Resonance", 6), S ("AmpAttack", 5),
                          S ("AmpRelease", 250), S ("PressureDestination", "Filter1Res"), S ("PressureAmount", 25),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 8) }),
        },

        // Soft square an octave up over a sub: slide tilts the balance to the sub.
        {
            "Hollow Slide Lead",
            { "mpe", "lead" },
            expressive ({ S ("Volume", -8), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", -1),
                          S ("OscMix", 20), S ("Filter1Cutoff", 1400), S ("Filter1Resonance", 0), S ("AmpAttack", 10),
                          S ("AmpRelease", 300), S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 8),
                          S ("TimbreDestination", "OscMix"), S ("TimbreAmount", 15) }),
        },

        // Pads: slow attacks and long releases; expression shapes them while they sound.
        // Pressure deepens a slow LFO on the cutoff, so pressing harder makes the pad breathe.
        {
            "Pressure Breath Pad",
            { "mpe", "pads" },
            expressive ({ S ("Volume", -10),        S ("UnisonVoiceCount", 2),
                          S ("UnisonDetune", 20),   S ("Osc1Waveform", 0.666667),
                          S ("Osc2Waveform", 1),    S ("Osc2Fine", 7),
                          S ("Filter1Cutoff", 900), S ("Filter1Resonance", 3),
                          S ("AmpAttack", 500),     S ("AmpRelease", 1800),
                          S ("Lfo1FreeRate", 0.4),  S ("Lfo1Destination1", "Filter1Cutoff"),
                          S ("Lfo1Amount1", 5),     S ("PressureDestination", "Lfo1Amount1"),
                          S ("PressureAmount", 35), S ("TimbreDestination", "Filter1Cutoff"),
                          S ("TimbreAmount", 8),    S ("ReverbState", 1),
                          S ("ReverbMix", 30),      S ("ReverbLength", 4) }),
        },

        // Saw strings: slide brightens the section, pressure adds the players' vibrato.
        {
            "Slide Strings",
            { "mpe", "pads" },
            expressive ({ S ("Volume", -3), S ("UnisonVoiceCount", 3), S ("UnisonDetune", 30),
                          S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", -9),
                          S ("Filter1Cutoff", 1200), S ("Filter1Resonance", -3), S ("Filter2State", 1),
                          S ("Filter2Cutoff", 200), S ("AmpAttack", 350), S ("AmpRelease", 900),
                          S ("VibratoSpeed", 5.5), S ("PressureDestination", "VibratoAmount"), S ("PressureAmount", 25),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 10) }),
        },

        // Sine and triangle an octave apart: slide rings them together like glass; pressure swells.
        {
            "Glass Slide Pad",
            { "mpe", "pads" },
            expressive ({ S ("Volume", -6), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0.333333), S ("Osc2Octave", 1),
                          S ("Osc2Fine", 4), S ("OscMix", 40), S ("Filter1Cutoff", 6000), S ("AmpAttack", 400),
                          S ("AmpRelease", 1500), S ("PressureDestination", "Volume"), S ("PressureAmount", 12),
                          S ("TimbreDestination", "RingLevel"), S ("TimbreAmount", 20), S ("ReverbState", 1),
                          S ("ReverbMix", 35), S ("ReverbLength", 5) }),
        },

        // Slide crossfades from a dark saw to a hollow pulse; pressure opens both.
        {
            "Morph Pad",
            { "mpe", "pads" },
            expressive ({ S ("Volume", -4), S ("UnisonVoiceCount", 2), S ("UnisonDetune", 15),
                          S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2SquareDuty", 0.3),
                          S ("Osc2Octave", 1), S ("OscMix", 0), S ("Filter1Cutoff", 800), S ("Filter2State", 1),
                          S ("Filter2Cutoff", 30), S ("AmpAttack", 600), S ("AmpRelease", 1500),
                          S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 10),
                          S ("TimbreDestination", "OscMix"), S ("TimbreAmount", 25) }),
        },

        // Noise through a resonant band that pressure sweeps up: wind you play.
        {
            "Wind Pressure",
            { "mpe", "pads", "fxs" },
            expressive ({ S ("Volume", 8), S ("OscMix", 0), S ("Osc1Waveform", 0), S ("NoiseLevel", 100),
                          S ("Filter1Type", 2), S ("Filter1Cutoff", 500), S ("Filter1Resonance", 3),
                          S ("AmpAttack", 300), S ("AmpRelease", 1200), S ("PressureDestination", "Filter1Cutoff"),
                          S ("PressureAmount", 12), S ("TimbreDestination", "Filter1Res"), S ("TimbreAmount", 15) }),
        },

        // Two band-passes make a vowel; slide moves the upper one, as a mouth shapes "oo" to "ah".
        {
            "Pressed Vowel Choir",
            { "mpe", "pads" },
            expressive ({ S ("Volume", 4),           S ("UnisonVoiceCount", 3),
                          S ("UnisonDetune", 25),    S ("Osc1Waveform", 0.666667),
                          S ("OscMix", 0),           S ("Filter1Type", 2),
                          S ("Filter1Cutoff", 700),  S ("Filter1Resonance", 6),
                          S ("Filter2State", 1),     S ("Filter2Type", 0),
                          S ("Filter2Cutoff", 2500), S ("AmpAttack", 450),
                          S ("AmpRelease", 1200),    S ("VibratoSpeed", 5),
                          S ("VibratoAmount", 0.1),  S ("PressureDestination", "Volume"),
                          S ("PressureAmount", 10),  S ("TimbreDestination", "Filter1Cutoff"),
                          S ("TimbreAmount", 12),    S ("ReverbState", 1),
                          S ("ReverbMix", 30),       S ("ReverbLength", 4) }),
        },

        // A pad that is silent until pressed: pressure is its level.
        {
            "Swell Pad",
            { "mpe", "pads" },
            expressive ({ S ("Volume", -7), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.333333),
                          S ("Osc2Octave", -1), S ("Osc2Fine", 5), S ("Filter1Cutoff", 900), S ("Filter1Resonance", 4),
                          S ("UnisonVoiceCount", 3), S ("UnisonDetune", 40), S ("AmpAttack", 200),
                          S ("AmpRelease", 1400), S ("PressureDestination", "Volume"), S ("PressureAmount", 12),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 8) }),
        },

        // A slow wobble on the cutoff that pressure speeds up; slide deepens the resonance.
        {
            "Wobble Pressure",
            { "mpe", "bass" },
            expressive ({ S ("Volume", -11), S ("Osc1Waveform", 0.666667), S ("Osc1Octave", -1), S ("Osc2Waveform", 1),
                          S ("Osc2Octave", -1), S ("Osc2Fine", 10), S ("Filter1Cutoff", 350), S ("Filter1Resonance", 6),
                          S ("AmpAttack", 3), S ("AmpRelease", 150),
                          S ("Lfo1FreeRate", 2), // free-running: pressure moves its rate, which a synced LFO ignores
                          S ("Lfo1Destination1", "Filter1Cutoff"), S ("Lfo1Amount1", 40),
                          S ("PressureDestination", "Lfo1Rate"), S ("PressureAmount", 30),
                          S ("TimbreDestination", "Filter1Res"), S ("TimbreAmount", 15) }),
        },

        // A resonant acid-style bass: slide raises the resonance, pressure the cutoff.
        {
            "Squelch Pressure",
            { "mpe", "bass" },
            expressive ({ S ("Volume", -8), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("Osc1Octave", -1),
                          S ("Filter1Cutoff", 300), S ("Filter1Resonance", 10), S ("Filter1Envelope", 35),
                          S ("FilterDecay", 250), S ("FilterSustain", 0.2), S ("AmpAttack", 2), S ("AmpRelease", 120),
                          S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 12),
                          S ("TimbreDestination", "Filter1Res"), S ("TimbreAmount", 12) }),
        },

        // Slide drives cross-modulation into a fuzz; pressure lifts the level.
        {
            "Fuzz Slide Bass",
            { "mpe", "bass" },
            expressive ({ S ("Volume", -3), S ("Osc1Waveform", 1), S ("Osc1Octave", -1), S ("Osc2Waveform", 0.666667),
                          S ("Osc2Octave", -1), S ("Osc2Tune", 7), S ("OscMix", 40), S ("Filter1Cutoff", 900),
                          S ("AmpAttack", 2), S ("AmpRelease", 120), S ("DriveState", 1), S ("DriveGain", 14),
                          S ("DriveMix", 60), S ("PressureDestination", "Volume"), S ("PressureAmount", 10),
                          S ("TimbreDestination", "OscXMod"), S ("TimbreAmount", 20) }),
        },

        // Keys and mallets: struck sounds that pressure keeps alive after the strike.
        // A sine-and-triangle electric piano, its triangle tine two octaves up and bright at the
        // strike, settling quickly to a held level that pressure sets trembling, note by note.
        {
            "Tremolo Press Keys",
            { "mpe", "keys" },
            expressive ({ S ("Volume", -5),
                          S ("Osc1Waveform", 0),
                          S ("Osc2Waveform", 0.333333),
                          S ("Osc2Octave", 2),
                          S ("OscMix", 20),
                          S ("Filter1Cutoff", 2500),
                          S ("Filter1Envelope", 25),
                          S ("FilterDecay", 300),
                          S ("FilterSustain", 0),
                          S ("AmpAttack", 2),
                          S ("AmpDecay", 600),
                          S ("AmpSustain", 0.45),
                          S ("AmpRelease", 500),
                          S ("Lfo1FreeRate", 5),
                          S ("Lfo1Destination1", "Volume"),
                          S ("Lfo1Amount1", 0),
                          S ("PressureDestination", "Lfo1Amount1"),
                          S ("PressureAmount", 40),
                          S ("TimbreDestination", "Filter1Cutoff"),
                          S ("TimbreAmount", 6) }),
        },

        // A struck bell that pressure swells back up, as a bowed vibraphone bar.
        {
            "Bowed Bell",
            { "mpe", "keys" },
            expressive ({ S ("Volume", -3),
                          S ("Osc1Waveform", 0),
                          S ("Osc2Waveform", 0),
                          S ("Osc2Octave", 1),
                          S ("Osc2Tune", 7),
                          S ("Osc2Fine", 20),
                          S ("OscMix", 30),
                          S ("Filter1Cutoff", 7000),
                          S ("Filter2State", 1),
                          S ("Filter2Cutoff", 30),
                          S ("AmpAttack", 2),
                          S ("AmpDecay", 2500),
                          S ("AmpSustain", 0.3),
                          S ("AmpRelease", 1800),
                          S ("PressureDestination", "Volume"),
                          S ("PressureAmount", 10),
                          S ("TimbreDestination", "RingLevel"),
                          S ("TimbreAmount", 20),
                          S ("ReverbState", 1),
                          S ("ReverbMix", 30),
                          S ("ReverbLength", 4) }),
        },

        // A marimba-like bar: slide lets it ring longer and brighter through the filter.
        {
            "Slide Marimba",
            { "mpe", "keys" },
            expressive ({ S ("Volume", -4), S ("Osc1Waveform", 0), S ("Osc2Waveform", 0), S ("Osc2Octave", 2),
                          S ("OscMix", 20), S ("Filter1Cutoff", 1500), S ("Filter1Envelope", 30),
                          S ("FilterDecay", 120), S ("FilterSustain", 0), S ("AmpAttack", 1), S ("AmpDecay", 500),
                          S ("AmpSustain", 0), S ("AmpRelease", 400), S ("PressureDestination", "Filter1Cutoff"),
                          S ("PressureAmount", 12), S ("TimbreDestination", "Osc2Wave"), S ("TimbreAmount", 15) }),
        },

        // A pulse organ whose rotary speaker pressure speeds up.
        {
            "Rotary Press Organ",
            { "mpe", "keys" },
            expressive ({ S ("Volume", -9), S ("Osc1Waveform", 1), S ("Osc2Waveform", 0), S ("Osc2Octave", 1),
                          S ("OscMix", 50), S ("Osc3Waveform", 0), S ("Osc3Octave", -1), S ("Osc3Level", 40),
                          S ("Filter1Cutoff", 4000), S ("AmpAttack", 3), S ("AmpSustain", 1), S ("AmpRelease", 60),
                          S ("Lfo1FreeRate", 0.8), S ("Lfo1Destination1", "Pan"), S ("Lfo1Amount1", 40),
                          S ("PressureDestination", "Lfo1Rate"), S ("PressureAmount", 40),
                          S ("TimbreDestination", "Osc3Level"), S ("TimbreAmount", 15) }),
        },

        // A square and a saw an octave up through a plucked low-pass: slide narrows the square, as
        // picking nearer the bridge does.
        {
            "Slide Clav",
            { "mpe", "keys" },
            expressive ({ S ("Volume", -3),          S ("Osc1Waveform", 1),
                          S ("Osc1SquareDuty", 0.5), S ("Osc2Waveform", 0.666667),
                          S ("Osc2Octave", 1),       S ("OscMix", 25),
                          S ("Filter1Cutoff", 1400), S ("Filter2State", 1),
                          S ("Filter2Cutoff", 30),   S ("Filter1Resonance", 0),
                          S ("Filter1Envelope", 12), S ("FilterDecay", 150),
                          S ("FilterSustain", 0),    S ("AmpAttack", 6),
                          S ("AmpDecay", 600),       S ("AmpSustain", 0.5),
                          S ("AmpRelease", 100),     S ("PressureDestination", "Filter1Cutoff"),
                          S ("PressureAmount", 8),   S ("TimbreDestination", "Osc1PW"),
                          S ("TimbreAmount", 10) }),
        },

        // Experiments.
        // Random steps on the pitch that pressure deepens: a held note turns to a computer's chatter.
        {
            "Chatter Press",
            { "mpe", "experimental" },
            expressive ({ S ("Volume", -9), S ("Osc1Waveform", 1), S ("OscMix", 0), S ("Filter1Cutoff", 3000),
                          S ("Filter1Resonance", 4), S ("AmpAttack", 5), S ("AmpRelease", 300), S ("Lfo1Waveform", 5),
                          S ("Lfo1FreeRate", 9), S ("Lfo1Destination1", "Osc1Pitch"), S ("Lfo1Amount1", 0),
                          S ("PressureDestination", "Lfo1Amount1"), S ("PressureAmount", 30),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 8) }),
        },

        // A crushed, cross-modulated tone that slide tears apart and pressure opens.
        {
            "Broken Circuit",
            { "mpe", "experimental" },
            expressive ({ S ("Volume", -8), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Tune", 6),
                          S ("OscMix", 50), S ("Filter1Cutoff", 1500), S ("AmpAttack", 5), S ("AmpRelease", 250),
                          S ("BitCrusherState", 1), S ("BitCrusherBitDepth", 7), S ("BitCrusherRate", 50),
                          S ("PressureDestination", "Filter1Cutoff"), S ("PressureAmount", 10),
                          S ("TimbreDestination", "OscXMod"), S ("TimbreAmount", 25) }),
        },

        // A band-pass talking in formants: slide sweeps the mouth, pressure the second band.
        {
            "Alien Voice",
            { "mpe", "experimental" },
            expressive ({ S ("Volume", 0), S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Fine", 12),
                          S ("Filter1Type", 2), S ("Filter1Cutoff", 600), S ("Filter1Resonance", 5),
                          S ("Filter2State", 1), S ("Filter2Type", 0), S ("Filter2Cutoff", 2400),
                          S ("Filter2Resonance", 4), S ("AmpAttack", 20), S ("AmpRelease", 300),
                          S ("PressureDestination", "Filter2Cutoff"), S ("PressureAmount", 8),
                          S ("TimbreDestination", "Filter1Cutoff"), S ("TimbreAmount", 15) }),
        },
    };

    return pack;
}
