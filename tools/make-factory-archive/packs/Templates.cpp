#include "packs/FactoryPacks.h"

namespace
{
using S = FactorySetting;
} // namespace

FactoryPack makeTemplatesPack()
{
    FactoryPack pack { "TEMPLATES", "Templates",
                       "Plain starting points: one oscillator, two oscillators, a sequence and an arpeggio ready to shape.",
                       PackMark::maker };

    pack.sounds = {
        { "One Oscillator",
          {},
          { S ("Volume", 0), S ("Osc1Waveform", 0.666667), S ("OscMix", 0), S ("Filter1Cutoff", 8000) } },

        { "Two Oscillators",
          {},
          { S ("Osc1Waveform", 0.666667), S ("Osc2Waveform", 0.666667), S ("Osc2Fine", 5), S ("Filter1Cutoff", 8000) } },

        // A rising-and-falling cutoff row to draw over.
        { "Sequence Template",
          { "sequence" },
          withSteps ({ S ("Volume", 0),
                       S ("Osc1Waveform", 0.666667),
                       S ("OscMix", 0),
                       S ("Filter1Cutoff", 800),
                       S ("Filter1Resonance", 3),
                       S ("MotionSeqState", 1),
                       S ("MotionSeqMode", 1),
                       S ("MotionSeqDestination1", "Filter1Cutoff"),
                       S ("MotionSeqAmount1", 20) },
                     { -1, -0.75, -0.5, -0.25, 0, 0.25, 0.5, 0.75, 1, 0.75, 0.5, 0.25, 0, -0.25, -0.5, -0.75 }) },

        { "Arp Template",
          { "arpeggiator" },
          { S ("PolyMode", 1),
            S ("Volume", 0),
            S ("ArpeggiatorState", 1),
            S ("ArpeggiatorSyncMode", 2),
            S ("ArpeggiatorSyncRate", "1/8"),
            S ("Osc1Waveform", 0.666667),
            S ("OscMix", 0),
            S ("AmpDecay", 300),
            S ("AmpSustain", 0.4) } },

        { "Drum Template",
          { "drum" },
          { S ("PolyMode", 1),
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
            S ("EnvSustain", 0) } },

        { "MPE Template",
          { "mpe" },
          { S ("PolyMode", 1),
            S ("Osc1Waveform", 0.666667),
            S ("OscMix", 0),
            S ("Filter1Cutoff", 1500),
            S ("TimbreDestination", "Filter1Cutoff"),
            S ("TimbreAmount", 10),
            S ("PressureDestination", "Volume"),
            S ("PressureAmount", 15) } },
    };

    return pack;
}
