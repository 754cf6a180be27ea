#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
} // namespace

FactoryPack makeTemplatesPack()
{
    FactoryPack pack { "TEMPLATES", "Templates",
                       "Plain starting points: each oscillator shape, sync, ring and unison, each filter "
                       "type, envelopes, arpeggios, sequences, drums and MPE, ready to shape.",
                       PackMark::maker };

    pack.sounds = {
        { "One Oscillator",
          { "lead" },
          { S ("Volume", 0), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("Filter1Cutoff", 8000) } },

        { "Two Oscillators",
          { "lead" },
          { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 1), S ("Osc2Octave", -1), S ("Osc2Fine", 5),
            S ("Filter1Cutoff", 8000) } },

        // A rising-and-falling cutoff row to draw over.
        { "Sequence Template",
          { "sequence" },
          withSteps (
              {
                  S ("Volume", 0),
                  S ("Osc1Waveform", 0.666667),
                  S ("OscMix", 0),
                  S ("Filter1Cutoff", 800),
                  S ("Filter1Resonance", 6),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqDestination1", "Filter1Cutoff"),
                  S ("MotionSeqAmount1", 40),
              },
              { -1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, -0.25, -0.5, -0.75 }) },

        { "Arp Template",
          { "arpeggiator" },
          {
              S ("PolyMode", 1),
              S ("Volume", 0),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/8"),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("AmpDecay", 300),
              S ("AmpSustain", 0.4),
          } },

        { "Drum Template",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Osc1Waveform", 0),
              S ("OscMix", 0),
              S ("NoiseLevel", 20),
              S ("AmpAttack", 0),
              S ("AmpDecay", 250),
              S ("AmpSustain", 0),
              S ("AmpRelease", 150),
              S ("EnvDestination1", "Pitch"),
              S ("EnvAmount1", 60),
              S ("EnvAttack", 0),
              S ("EnvDecay", 50),
              S ("EnvSustain", 0),
          } },

        { "MPE Template",
          { "mpe" },
          {
              S ("PolyMode", 1),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 1500),
              S ("TimbreDestination", "Filter1Cutoff"),
              S ("TimbreAmount", 10),
              S ("PressureDestination", "Volume"),
              S ("PressureAmount", 15),
          } },

        // One oscillator of each shape, the filter open: the wave as it is.
        { "Sine Template",
          { "keys" },
          { S ("Volume", -2), S ("Osc1Waveform", 0), S ("OscMix", 0), S ("Filter1State", 0) } },

        { "Triangle Template",
          { "keys" },
          { S ("Volume", 1), S ("Osc1Waveform", 0.333333), S ("OscMix", 0), S ("Filter1Cutoff", 6000) } },

        { "Square Template",
          { "lead" },
          {
              S ("Volume", -2),
              S ("Osc1Waveform", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 3000),
              S ("Filter1Resonance", 0),
          } },

        // A saw with oscillator 3's square an octave down.
        { "Sub Oscillator Template",
          { "bass" },
          {
              S ("Volume", -2),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Osc3Waveform", 1),
              S ("Osc3Octave", -1),
              S ("Osc3Level", 60),
              S ("Filter1Cutoff", 1500),
          } },

        { "Noise Template",
          { "fxs" },
          {
              S ("Volume", 10),
              S ("OscMix", 0),
              S ("Osc1Waveform", 0),
              S ("NoiseLevel", 100),
              S ("Filter1Cutoff", 5000),
          } },

        // Oscillator 2 hard-synced to oscillator 1 and tuned up an octave and a fifth.
        { "Sync Template",
          { "lead" },
          {
              S ("Volume", 2),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Octave", 1),
              S ("Osc2Tune", 7),
              S ("OscHardSync", 1),
              S ("OscMix", 100),
              S ("Filter1Cutoff", 6000),
          } },

        // The ring product of two sines a fifth apart alone.
        { "Ring Template",
          { "experimental" },
          {
              S ("Volume", -5),
              S ("Osc2Tune", 7),
              S ("OscMix", 50),
              S ("RingLevel", 100),
              S ("Filter1State", 0),
          } },

        { "Cross Mod Template",
          { "experimental" },
          {
              S ("Volume", -1),
              S ("Osc1Waveform", 0.333333),
              S ("Osc2Octave", 1),
              S ("OscXMod", 50),
              S ("OscMix", 100),
              S ("Filter1Cutoff", 6000),
          } },

        // Six detuned saws on every note.
        { "Unison Template",
          { "lead", "pads" },
          {
              S ("Volume", 2),
              S ("UnisonVoiceCount", 6),
              S ("UnisonDetune", 50),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 5000),
          } },

        // One voice that glides between held notes.
        { "Mono Glide Template",
          { "lead" },
          {
              S ("Volume", -1),
              S ("PolyMode", 0),
              S ("Glide", 120),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 1),
              S ("Osc2Octave", -1),
              S ("OscMix", 35),
              S ("Filter1Cutoff", 1800),
              S ("Filter1Resonance", 3),
          } },

        // Filter types on a saw, each at a cutoff where its shape is heard.
        { "High-Pass Template",
          { "lead" },
          {
              S ("Volume", 5),
              S ("Osc1Waveform", 0.5),
              S ("OscMix", 0),
              S ("Filter1Type", 1),
              S ("Filter1Cutoff", 400),
          } },

        { "Band-Pass Template",
          { "lead" },
          {
              S ("Volume", 11),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Type", 2),
              S ("Filter1Cutoff", 1200),
              S ("Filter1Resonance", 6),
          } },

        { "Notch Template",
          { "lead" },
          {
              S ("Volume", 3),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Type", 3),
              S ("Filter1Cutoff", 900),
              S ("Filter1Resonance", 3),
          } },

        // The two filters in series: a low-pass and a high-pass make a band to move by hand.
        { "Two Filter Template",
          { "lead" },
          {
              S ("Volume", 4),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 2500),
              S ("Filter1Resonance", 3),
              S ("Filter2State", 1),
              S ("Filter2Cutoff", 250),
          } },

        // The filter envelope closes a resonant low-pass after every strike.
        { "Filter Envelope Template",
          { "bass" },
          {
              S ("Volume", 1),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 250),
              S ("Filter1Resonance", 6),
              S ("Filter1Envelope", 50),
              S ("FilterDecay", 300),
              S ("FilterSustain", 0.1),
              S ("AmpRelease", 200),
          } },

        // A slow LFO on the cutoff of a resonant low-pass.
        { "LFO Filter Template",
          { "pads" },
          {
              S ("Volume", -4),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 1),
              S ("Osc2Fine", 7),
              S ("Filter1Cutoff", 1100),
              S ("Filter1Resonance", 8),
              S ("Lfo1Waveform", 1),
              S ("Lfo1FreeRate", 1),
              S ("Lfo1Destination1", "Filter1Cutoff"),
              S ("Lfo1Amount1", 60),
          } },

        // Envelopes for a pad: slow in, long out.
        { "Pad Template",
          { "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -9),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.333333),
              S ("Osc2Fine", 8),
              S ("Filter1Cutoff", 1400),
              S ("AmpAttack", 600),
              S ("AmpSustain", 1),
              S ("AmpRelease", 1500),
          } },

        // Envelopes for a pluck: struck, decaying, no sustain.
        { "Pluck Template",
          { "keys" },
          {
              S ("PolyMode", 1),
              S ("Volume", -4),
              S ("Osc1Waveform", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 600),
              S ("Filter1Envelope", 40),
              S ("FilterDecay", 200),
              S ("FilterSustain", 0),
              S ("AmpAttack", 1),
              S ("AmpDecay", 400),
              S ("AmpSustain", 0),
              S ("AmpRelease", 300),
          } },

        // The arpeggiator in random order over two octaves.
        { "Random Arp Template",
          { "arpeggiator" },
          {
              S ("PolyMode", 1),
              S ("Volume", -3),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorPlayMode", 4),
              S ("ArpeggiatorOctaveRange", 1),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/16"),
              S ("Osc1Waveform", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 2500),
              S ("AmpDecay", 200),
              S ("AmpSustain", 0.3),
          } },

        // A pitch row for the motion sequencer, in semitones of a minor scale, to redraw.
        { "Pitch Sequence Template",
          { "sequence" },
          withSteps (
              {
                  S ("Volume", 3),
                  S ("Osc1Waveform", 0.666667),
                  S ("OscMix", 0),
                  S ("Filter1Cutoff", 2000),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqDestination1", "Pitch"),
                  S ("MotionSeqAmount1", 50),
              },
              { 0, 0, 0.25, 0, 0.583333, 0, 0.25, 0.5, 0, 0, 0.25, 0, 0.833333, 0.583333, 0.25, 0.5 }) },

        // Noise through a high band with a short decay: a hat to shape into any noise drum.
        { "Noise Drum Template",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", -5),
              S ("OscMix", 0),
              S ("NoiseLevel", 100),
              S ("Filter1Type", 1),
              S ("Filter1Cutoff", 3000),
              S ("AmpAttack", 0),
              S ("AmpDecay", 150),
              S ("AmpSustain", 0),
              S ("AmpRelease", 150),
          } },

        // An expressive pad: pressure opens the filter, slide brings in the second oscillator.
        { "MPE Pad Template",
          { "mpe", "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -4),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 1),
              S ("Osc2Octave", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 900),
              S ("AmpAttack", 300),
              S ("AmpRelease", 1200),
              S ("PressureDestination", "Filter1Cutoff"),
              S ("PressureAmount", 10),
              S ("TimbreDestination", "OscMix"),
              S ("TimbreAmount", 15),
          } },
        // A pulse at 15 % width: the thin, nasal end of the pulse oscillator.
        { "Narrow Pulse Template",
          { "keys" },
          {
              S ("PolyMode", 1),
              S ("Volume", -6),
              S ("Osc1Waveform", 1),
              S ("Osc1SquareDuty", 0.15),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 3000),
              S ("Filter2State", 1),
              S ("Filter2Cutoff", 30),
          } },

        // A low-pass at 1 kHz with a strong resonance: the peak to sweep by hand.
        { "Resonant Low-Pass Template",
          { "keys" },
          {
              S ("PolyMode", 1),
              S ("Volume", -8),
              S ("Osc1Waveform", 0.666667),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 1000),
              S ("Filter1Resonance", 10),
          } },

        // Both filters as low-passes in series: a steeper slope than either alone.
        { "Steep Low-Pass Template",
          { "bass" },
          {
              S ("Volume", 5),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Fine", 6),
              S ("Filter1Cutoff", 900),
              S ("Filter2State", 1),
              S ("Filter2Type", 0),
              S ("Filter2Cutoff", 500),
          } },

        // Three detuned squares on every note of a chord: unison for pads and stabs.
        { "Poly Unison Template",
          { "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -8),
              S ("UnisonVoiceCount", 3),
              S ("UnisonDetune", 25),
              S ("Osc1Waveform", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 3000),
              S ("AmpAttack", 200),
              S ("AmpRelease", 800),
          } },

        // A sine an octave down whose pitch falls fast after the strike: a kick to tune and shape.
        { "Kick Template",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", -4),
              S ("Osc1Waveform", 0),
              S ("Osc1Octave", -1),
              S ("OscMix", 0),
              S ("Filter1State", 0),
              S ("AmpAttack", 0),
              S ("AmpDecay", 350),
              S ("AmpSustain", 0),
              S ("AmpRelease", 200),
              S ("EnvDestination1", "Pitch"),
              S ("EnvAmount1", 80),
              S ("EnvAttack", 0),
              S ("EnvDecay", 60),
              S ("EnvSustain", 0),
          } },

        // Noise through a band around 1.8 kHz over a triangle's body: a snare to shape.
        { "Snare Template",
          { "drum" },
          {
              S ("PolyMode", 1),
              S ("Volume", 2),
              S ("Osc1Waveform", 0.333333),
              S ("Osc1Octave", 1),
              S ("OscMix", 0),
              S ("NoiseLevel", 70),
              S ("Filter1Type", 2),
              S ("Filter1Cutoff", 1800),
              S ("Filter1Resonance", 0),
              S ("AmpAttack", 0),
              S ("AmpDecay", 200),
              S ("AmpSustain", 0),
              S ("AmpRelease", 150),
          } },

        // The motion sequencer on the level, gating a held chord in sixteenths: redraw the rhythm.
        { "Gate Sequence Template",
          { "sequence" },
          withSteps (
              {
                  S ("PolyMode", 1),
                  S ("Volume", -7),
                  S ("Osc1Waveform", 1),
                  S ("Osc2Waveform", 0.333333),
                  S ("Osc2Fine", 8),
                  S ("Filter1Cutoff", 1200),
                  S ("AmpAttack", 2),
                  S ("MotionSeqState", 1),
                  S ("MotionSeqMode", 1),
                  S ("MotionSeqDestination1", "Volume"),
                  S ("MotionSeqAmount1", 50),
              },
              { 0, -1, 0, -1, 0, 0, -1, 0, 0, -1, 0, -1, 0, -1, 0, 0 }) },

        // The arpeggiator up and down over two octaves on the eighths, a pluck to replace.
        { "Up Down Arp Template",
          { "arpeggiator" },
          {
              S ("PolyMode", 1),
              S ("Volume", 3),
              S ("ArpeggiatorState", 1),
              S ("ArpeggiatorPlayMode", 2),
              S ("ArpeggiatorOctaveRange", 2),
              S ("ArpeggiatorSyncMode", 2),
              S ("ArpeggiatorSyncRate", "1/8"),
              S ("Osc1Waveform", 0.333333),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 5000),
              S ("AmpDecay", 250),
              S ("AmpSustain", 0),
          } },

        // An expressive lead: pressure brings in vibrato, slide opens the filter, each note bends on its own.
        { "MPE Lead Template",
          { "mpe", "lead" },
          {
              S ("PolyMode", 1),
              S ("Volume", -8),
              S ("Osc1Waveform", 1),
              S ("OscMix", 0),
              S ("Filter1Cutoff", 1200),
              S ("Filter1Resonance", 3),
              S ("PressureDestination", "VibratoAmount"),
              S ("PressureAmount", 30),
              S ("TimbreDestination", "Filter1Cutoff"),
              S ("TimbreAmount", 20),
              S ("Filter2State", 1),
              S ("Filter2Cutoff", 30),
          } },

        // A bass voice: mono, a saw and a square an octave down under a low cutoff.
        { "Bass Template",
          { "bass" },
          {
              S ("Volume", -3),
              S ("PolyMode", 0),
              S ("Osc1Waveform", 1),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Octave", -1),
              S ("OscMix", 40),
              S ("Filter1Cutoff", 700),
              S ("Filter1Resonance", 4),
              S ("AmpAttack", 2),
              S ("AmpRelease", 120),
          } },

        // A string section to start from: three detuned saws, a slow bow and vibrato.
        { "Strings Template",
          { "pads" },
          {
              S ("PolyMode", 1),
              S ("Volume", -10),
              S ("UnisonVoiceCount", 3),
              S ("UnisonDetune", 15),
              S ("Osc1Waveform", 0.666667),
              S ("Osc2Waveform", 0.666667),
              S ("Osc2Octave", 1),
              S ("OscMix", 30),
              S ("Filter1Cutoff", 4500),
              S ("AmpAttack", 350),
              S ("AmpSustain", 1),
              S ("AmpRelease", 900),
              S ("VibratoAmount", 8),
              S ("VibratoSpeed", 5.5),
          } },
    };

    return pack;
}
